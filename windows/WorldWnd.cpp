// The chart window: its pictures, the chart's drawing and its painter, the coordinates, the
// commands and the mouse.
#include "windows/WorldWnd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/Game.h"
#include "platform/DeviceContext.h"
#include "platform/Surface.h"
#include "platform/System.h"
#include "sim/Iceberg.h"
#include "sim/Land.h"
#include "sim/MobileArray.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/MobileWithSails.h"
#include "sim/Port.h"
#include "sim/Whale.h"
#include "sim/World.h"
#include "windows/PlayScreenLayout.h"
#include "windows/RadarWnd.h"

namespace {

// Draws the chart and the radar square into a frame and turns mouse input into scrolling, zooming
// and a marker. The mouse handlers change the zoom at once but only record scrolls and marker
// moves; DrawChart applies these at the next frame, then paints picture, marker, objects and zoom
// button in that order. One mapping between world and screen, which splits the view where the
// world wraps from east to west, serves painting, tips and clicks alike. DrawChartArea also draws
// the radar square, which it knows by the area's edges.
constexpr const char* kChartPictureFile = "land\\chartbig.bmp";
constexpr const char* kZoomButtonsFile = "MagnifyButtons.bmp";
constexpr const char* kFontFace = "Arial";

// The 8-pixel and the 16-pixel file of each icon pair, in pair order.
constexpr std::array<std::array<const char*, 2>, CWorldWnd::kIconPairs> kIconFiles = {{
    {"chart_ship8_icon.bmp", "chart_ship16_icon.bmp"},
    {"chart_shiplarge8_icon.bmp", "chart_shiplarge16_icon.bmp"},
    {"chart_shipmerch8_icon.bmp", "chart_shipmerch16_icon.bmp"},
    {"chart_friendlyship8_icon.BMP", "chart_friendlyship16_icon.BMP"},
    {"chart_friendlyshiplarge8_icon.BMP", "chart_friendlyshiplarge16_icon.BMP"},
    {"chart_friendlyshipmerch8_icon.BMP", "chart_friendlyshipmerch16_icon.BMP"},
    {"chart_neutralship8_icon.BMP", "chart_neutralship16_icon.BMP"},
    {"chart_neutralshiplarge8_icon.BMP", "chart_neutralshiplarge16_icon.BMP"},
    {"chart_neutralshipmerch8_icon.BMP", "chart_neutralshipmerch16_icon.BMP"},
    {"chart_enemyship8_icon.BMP", "chart_enemyship16_icon.BMP"},
    {"chart_enemyshiplarge8_icon.BMP", "chart_enemyshiplarge16_icon.BMP"},
    {"chart_enemyshipmerch8_icon.BMP", "chart_enemyshipmerch16_icon.BMP"},
    {"MultiWHTsmll.BMP", "MultiWHTlrg.BMP"},
    {"LrgShipGHOST8.BMP", "LrgShipGHOST16.BMP"},
    {"MultiPINKsmll.BMP", "MultiPINKlrg.BMP"},
    {"chart_friendlyport8_icon.bmp", "chart_friendlyport16_icon.bmp"},
    {"chart_neutralport8_icon.bmp", "chart_neutralport16_icon.bmp"},
    {"chart_enemyport8_icon.bmp", "chart_enemyport16_icon.bmp"},
    {"chart_iceberg8_icon.bmp", "chart_iceberg16_icon.bmp"},
    {"chart_whale8_icon.bmp", "chart_whale16_icon.bmp"},
}};
// The order north, south, east, west is the one the letter positions in DrawRadarSquare follow.
constexpr std::array<const char*, 4> kCompassFiles = {"radar\\north.bmp", "radar\\south.bmp", "radar\\east.bmp",
                                                      "radar\\west.bmp"};
// Level 3 shows the same "X" as level 2.
constexpr std::array<const char*, CWorldWnd::kZoomLevels> kMarkerFiles = {
    "chart_XMarksTheSpot1.bmp", "chart_XMarksTheSpot2.bmp", "chart_XMarksTheSpot3.bmp", "chart_XMarksTheSpot3.bmp"};
constexpr const char* kNightFrameFile = "radar\\framenight.BMP";

// The night frame's bands: rows 0..35 and 92..127 whole, then the sides of rows 36..91.
constexpr std::array<plat::Rect, 4> kNightBands = {
    {{0, 0, 128, 36}, {0, 92, 128, 128}, {0, 36, 32, 92}, {96, 36, 128, 92}}};

// The icon pair of a ship by its kind and relation code; -1 for none.
int32_t ShipIconPair(CWorldWnd::IconKind kind, int32_t code) {
  using Kind = CWorldWnd::IconKind;
  if (kind == Kind::kWhale) return 19;
  if (kind == Kind::kIceberg) return 18;
  // Columns: codes 255, -1, 0, 1, 2, 3.
  static constexpr int32_t kOrdinary[6] = {0, 9, 6, 3, 12, 14};
  static constexpr int32_t kLarge[6] = {1, 10, 7, 4, 13, 14};
  static constexpr int32_t kMerchant[6] = {2, 11, 8, 5, -1, -1};
  // The table entries are indices into kIconFiles. A large ship with code -1 uses column 1, which
  // holds 10, the large enemy pair; an ordinary ship with code 0 uses column 2, which holds 6, the
  // neutral pair. Merchants have no pair for codes 2 and 3, and the -1 there tells the caller to
  // draw nothing.
  int32_t column = -1;
  switch (code) {
    case 255: column = 0; break;
    case -1: column = 1; break;
    case 0: column = 2; break;
    case 1: column = 3; break;
    case 2: column = 4; break;
    case 3: column = 5; break;
    default: return -1;
  }
  if (kind == Kind::kLarge) return kLarge[column];
  if (kind == Kind::kMerchant) return kMerchant[column];
  return kOrdinary[column];
}

// True when the whole square icon lies in the clip; one that sticks out by a single pixel is left
// out rather than cut.
bool InsideClip(const plat::Rect& clip, int32_t left, int32_t top, int32_t size) {
  return left >= clip.left && top >= clip.top && left + size <= clip.right && top + size <= clip.bottom;
}

bool CopyWhole(const CDib& icon, CDib& frame, int32_t left, int32_t top) {
  // Tested before the casts, where a negative corner would turn into a huge unsigned one.
  if (left < 0 || top < 0) return false;
  return icon.CopyKeyedToRgb(frame, kKeyRgb, icon.width(), icon.rows(), 0, 0, static_cast<uint32_t>(left),
                             static_cast<uint32_t>(top));
}

// One screen part of a view and the world rectangle it shows.
struct ViewPart {
  plat::Rect world;
  plat::Rect screen;
};

// What the chart shows beyond the world's north and south edges, and where it has no picture.
constexpr uint16_t kOffChartColour = plat::rgb565(20, 28, 44);

// The area is first cut to the frame, so pixels outside it are not written, and the fill count is
// held at zero when no width is left.
void FillOffChart(CDib& frame, const plat::Rect& area) {
  const plat::Rect r{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, static_cast<int32_t>(frame.width())),
                     std::min(area.bottom, static_cast<int32_t>(frame.rows()))};
  for (int32_t y = r.top; y < r.bottom; ++y) std::fill_n(frame.GetPixelAddress(r.left, y), std::max(r.width(), 0), kOffChartColour);
}

// A part of the view from the chart picture, nearest pixel by pixel: x wraps at the world's
// width; rows beyond the world's north and south edges, and anything past the picture, are off
// the chart.
void SampleChartPicture(const CDib& picture, CDib& frame, const ViewPart& part, const WorldSize& world) {
  const plat::Rect& r = part.world;
  const plat::Rect s{std::max(part.screen.left, 0), std::max(part.screen.top, 0),
                     std::min(part.screen.right, static_cast<int32_t>(frame.width())),
                     std::min(part.screen.bottom, static_cast<int32_t>(frame.rows()))};
  // Turns away an empty part of the screen and a world without width, which would divide by zero
  // below.
  if (s.empty() || part.screen.width() <= 0 || part.screen.height() <= 0 || world.width <= 0) return;
  const auto pictureWidth = static_cast<int64_t>(picture.width());
  const auto pictureRows = static_cast<int64_t>(picture.rows());
  // The picture's column of each screen column, -1 past the picture.
  std::vector<int32_t> columns(static_cast<size_t>(s.width()));
  // The picture columns are the same for all rows, so they are worked out once and the row loop
  // only looks them up.
  for (int32_t x = s.left; x < s.right; ++x) {
    // The offset is measured from the uncut part's left edge, so a part that begins outside the
    // frame still shows the right columns.
    const int64_t wx = r.left + static_cast<int64_t>(x - part.screen.left) * r.width() / part.screen.width();
    // In C++ the remainder of a negative number is not positive, so the width is added before the
    // second %: at width 1000, -10 gives 990 and 1010 gives 10.
    const int64_t wrapped = (wx % world.width + world.width) % world.width;
    const int64_t px = wrapped * CWorldWnd::kChartPictureWidth / world.width;
    columns[static_cast<size_t>(x - s.left)] = px < pictureWidth ? static_cast<int32_t>(px) : -1;
  }
  for (int32_t y = s.top; y < s.bottom; ++y) {
    uint16_t* out = frame.GetPixelAddress(s.left, y);
    const int64_t wy = r.top + static_cast<int64_t>(y - part.screen.top) * r.height() / part.screen.height();
    // Rows are scaled by the world's width, not its height, so the picture has one scale in both
    // directions.
    const int64_t py = wy * CWorldWnd::kChartPictureWidth / world.width;
    const uint16_t* row = wy >= 0 && wy < world.height && py < pictureRows
                              ? picture.GetPixelAddress(0, static_cast<int32_t>(py))
                              : nullptr;
    for (int32_t x = 0; x < s.width(); ++x) {
      const int32_t px = columns[static_cast<size_t>(x)];
      out[x] = row != nullptr && px >= 0 ? row[px] : kOffChartColour;
    }
  }
}

// One part, or two when the view is split at the wrap: the rectangle with the larger left edge
// (the world's east end) takes the area's left side, in proportion to the world widths. The
// part drawn first comes first.
int32_t ViewParts(const plat::Rect& area, const CViewport& viewport, std::array<ViewPart, 2>& parts) {
  plat::Rect first, second;
  if (!viewport.GetRects(first, second)) {
    parts[0] = {first, area};
    return 1;
  }
  const int64_t fw = first.width();
  const int64_t sw = second.width();
  // Held at 1 or more, so two empty rectangles do not divide by zero.
  const int64_t total = std::max<int64_t>(fw + sw, 1);
  const bool firstLeft = first.left > second.left;
  // The world widths divide the area between them. With an area from 128 to 640, a first rectangle
  // 100 wide at the east end and a second 300 wide, the split is 128 + 512 * 100 / 400 = 256: the
  // first fills 128 to 256 and the second the rest.
  const auto split = static_cast<int32_t>(area.left + area.width() * (firstLeft ? fw : sw) / total);
  const plat::Rect leftPart{area.left, area.top, split, area.bottom};
  const plat::Rect rightPart{split, area.top, area.right, area.bottom};
  // The second rectangle is stored at index 0, which is why the two coordinate methods count down
  // from the end.
  parts[0] = {second, firstLeft ? rightPart : leftPart};
  parts[1] = {first, firstLeft ? leftPart : rightPart};
  return 2;
}

// Moves the point from world to screen, and leaves it untouched when it returns false so the
// caller can try the same point on the other part. A world part 400 wide on 100 pixels puts a
// point 40 from its left edge 10 pixels into the screen part.
bool MapOnto(plat::Point& point, const ViewPart& part) {
  const plat::Rect& r = part.world;
  if (r.width() <= 0 || r.height() <= 0 || !r.contains(point)) return false;
  point.x = static_cast<int32_t>(part.screen.left +
                                 static_cast<double>(point.x - r.left) * part.screen.width() / r.width());
  point.y = static_cast<int32_t>(part.screen.top +
                                 static_cast<double>(point.y - r.top) * part.screen.height() / r.height());
  return true;
}

// The reverse of MapOnto, which also leaves the point alone on failure. The division drops the
// rest, so a round trip may lose a little: with 4 units to a pixel, an offset of 43 goes to pixel
// 10 and comes back as 40.
bool MapBack(plat::Point& point, const ViewPart& part) {
  const plat::Rect& s = part.screen;
  if (s.width() <= 0 || s.height() <= 0 || !s.contains(point)) return false;
  point.x = static_cast<int32_t>(part.world.left + static_cast<int64_t>(point.x - s.left) * part.world.width() / s.width());
  point.y = static_cast<int32_t>(part.world.top + static_cast<int64_t>(point.y - s.top) * part.world.height() / s.height());
  return true;
}

std::string Degrees(int32_t value, char letter) {
  char text[24];
  std::snprintf(text, sizeof text, "%i%c", value < 0 ? -value : value, letter);
  return text;
}

// Text drawn twice through the frame's device context: black moved by the offset, then white.
void DrawShadowedText(CDib& frame, const plat::Font& font, const std::string& text, const plat::Rect& rect,
                      plat::Point shadow, uint32_t format) {
  // The text goes through the frame's device context, so the frame must be selected into it; when
  // that fails nothing is drawn.
  if (!frame.isSelected() && !frame.SelectIntoMemoryDC()) return;
  plat::DeviceContext& dc = frame.memoryDC();
  const plat::Font previousFont = dc.selectFont(font);
  const plat::BkMode previousMode = dc.setBkMode(plat::BkMode::Transparent);
  const plat::ColorRef previousColour = dc.setTextColor(plat::rgb(0, 0, 0));
  dc.drawText(text, rect.offset(shadow.x, shadow.y), format);
  dc.setTextColor(plat::rgb(255, 255, 255));
  dc.drawText(text, rect, format);
  // DrawLabel and the stretched picture copy use the same context, so its colour, mode and font
  // are put back.
  dc.setTextColor(previousColour);
  dc.setBkMode(previousMode);
  dc.selectFont(previousFont);
}

}  // namespace

CWorldWnd::CWorldWnd(const ViewportHost* views, CGame* game, std::function<std::string(int32_t)> nationName)
    : game_(game), nationName_(std::move(nationName)), chartView_(views) {
  // The mission text is loaded at the first campaign mission's set-up (its read loads it), once
  // the text archive is open.
  chartView_.SetSize(kSeaViewWidth, kSeaViewHeight, kZoomScales[3]);
  chartView_.SetZoom(kZoomScales[kFirstZoomLevel]);
  // Without a game the fonts are made at a scale of 1. Font 0 serves the labels at zoom level 0,
  // font 1 those at level 1 and the marker's coordinates.
  const float scale = game_ != nullptr ? game_->settings.fontScale : 1.0f;
  labelFonts_[0] = plat::Font::createPointFont(static_cast<int32_t>(scale * 80), kFontFace);
  labelFonts_[1] = plat::Font::createPointFont(static_cast<int32_t>(scale * 70), kFontFace);
  StartLoadingTexts();
}

CWorldWnd::~CWorldWnd() {
  // Comes before the window is destroyed, because EndDrag frees the cursor only while the window
  // exists; later, the clip would stay in force.
  EndDrag();
  destroyWindow();
}

bool CWorldWnd::Create(plat::Window* parent) {
  return create(parent, {0, 0, 640, 480}, plat::style::Child, "Chart", 0);
}

// A picture that fails to load does not stop the others, and the result is true either way.
bool CWorldWnd::LoadImages(const std::string& dataFolder) {
  const std::string folder = dataFolder + kInterfaceFolder;
  chartPicture_.LoadFromBaggage(dataFolder + kChartPictureFile, false);
  if (zoomButtons_.Create(kZoomButtonSize, kZoomButtonSize, kZoomLevels))
    zoomButtons_.AddStripFromFile(folder + kZoomButtonsFile, kZoomLevels, false);
  for (size_t i = 0; i < icons_.size(); ++i)
    for (size_t size = 0; size < 2; ++size) icons_[i][size].LoadFromBaggage(folder + kIconFiles[i][size], false);
  for (size_t i = 0; i < markers_.size(); ++i) markers_[i].LoadFromBaggage(folder + kMarkerFiles[i], false);
  for (size_t i = 0; i < compassLetters_.size(); ++i)
    compassLetters_[i].LoadFromBaggage(folder + kCompassFiles[i], false);
  LoadScreenArt(dataFolder);
  return true;
}

// Leaves one of the two frames in place. DrawRadarSquare takes the presence of nightFrame_ as the
// sign of night, so both are dropped before either is made. By day, a piece marked as variant
// takes an M in its name outside a campaign, so a first piece so marked would load
// radar\frame1M.bmp.
void CWorldWnd::LoadRadarFrame(const std::string& dataFolder, bool night, bool campaign) {
  const std::string folder = dataFolder + kInterfaceFolder;
  nightFrame_.reset();
  dayFrame_.reset();
  if (night) {
    nightFrame_ = std::make_unique<CDib>();
    nightFrame_->LoadFromBaggage(folder + kNightFrameFile, false);
    return;
  }
  dayFrame_ = std::make_unique<std::array<CDib, 8>>();
  for (size_t i = 0; i < kRadarFramePieces.size(); ++i) {
    const std::string name = "radar\\frame" + std::to_string(i + 1) + (kRadarFramePieces[i].variant && !campaign ? "M" : "");
    (*dayFrame_)[i].LoadFromBaggage(folder + name + ".bmp", false);
  }
}

// --- Drawing ---------------------------------------------------------------------------------

bool CWorldWnd::DrawChart(CDib& frame, const plat::Rect& area, const plat::Point* mouse, HudToolTip* tip) {
  const CMobileObject* player = game_ != nullptr ? game_->PlayerMobile() : nullptr;
  // The marker is put on the player's ship at the first frame that has one, unless
  // PutMarkerOnPlayerShip has placed it already; later frames leave it alone.
  if (markerSet_ == 0 && player != nullptr) {
    marker_ = player->GetPosition();
    markerSet_ = 1;
  }
  // A drag that may not go on is ended first, but a scroll already recorded by the last mouse move
  // still counts, since EndDrag does not clear scrollPending_.
  if (dragging_ != 0 && !DragMayContinue()) EndDrag();
  // Applied before the drawing, so the picture, the marker and the objects of this frame share the
  // moved view.
  ApplyPendingInput(area);
  DrawChartArea(frame, area, chartView_, mouse, tip);
  zoomButtons_.CopyFrameKeyedToRgb(static_cast<uint32_t>(zoomLevel_), frame, kKeyRgb, kZoomButtonSize,
                                   kZoomButtonSize, 0, 0, 640 - kZoomButtonSize, 0);
  // The sea view's status line is drawn over the chart next, by the play windows.
  return true;
}

// Turns recorded input into a new view position or a new marker position. A scroll goes first, and
// a click waiting beside it stays pending for the next call. Without a land the width is -1 and
// the position is not wrapped.
void CWorldWnd::ApplyPendingInput(const plat::Rect& area) {
  const CLand* land = game_ != nullptr ? game_->Land() : nullptr;
  const int32_t landWidth = land != nullptr ? land->GetWorldWidth() : -1;
  if (scrollPending_ != 0) {
    const plat::Point d{dragPoint_.x - dragStart_.x, dragPoint_.y - dragStart_.y};
    plat::Rect first, second;
    const bool split = chartView_.GetRects(first, second);
    // A view split at the wrap has its width in two rectangles, which are added. The units below
    // are whole world units to a pixel: 2048 units over 512 pixels make 4, so a drag of 10 pixels
    // to the right moves the view 40 units west and the chart follows the hand.
    const int32_t viewWidth = first.width() + (split ? second.width() : 0);
    const int32_t unitsX = area.width() > 0 ? viewWidth / area.width() : 0;
    const int32_t unitsY = area.height() > 0 ? first.height() / area.height() : 0;
    IntPoint scrollTarget{dragOrigin_.x - unitsX * d.x, dragOrigin_.y - unitsY * d.y};
    if (landWidth > 0) scrollTarget.x = (scrollTarget.x % landWidth + landWidth) % landWidth;
    chartView_.SetPosition(scrollTarget);
    scrollPending_ = 0;
  } else if (clickPending_ != 0) {
    // Mended: a click outside the chart's view leaves the marker where it was (the screen point
    // itself became the marker's world point).
    plat::Point p = clickPoint_;
    if (ScreenToWorld(p, area, chartView_)) marker_ = {p.x, p.y};
    clickPending_ = 0;
  }
}

bool CWorldWnd::DrawChartArea(CDib& frame, const plat::Rect& area, const CViewport& viewport,
                              const plat::Point* mouse, HudToolTip* tip) {
  // The radar square is known by an area that runs from 0 to the radar's width. DrawChartObjects
  // makes the same test, so the two must change together.
  if (area.left == 0 && area.right == RadarRect.width()) return DrawRadarSquare(frame, area, viewport);
  const CLand* land = game_ != nullptr ? game_->Land() : nullptr;
  // Mended: a land of no width is no divisor; the chart then shows nothing of its own, over an
  // area painted off the chart rather than the last frame.
  if (land == nullptr || land->GetWorldWidth() <= 0 || land->GetWorldHeight() <= 0) {
    FillOffChart(frame, area);
    return true;
  }
  DrawChartPicture(frame, area, viewport);
  // The marker lies over the picture but under the ships and ports drawn next.
  if (showMarker != 0) DrawChartMarker(frame, area, viewport);
  DrawChartObjects(frame, area, viewport, mouse, tip);
  return true;
}

bool CWorldWnd::DrawRadarSquare(CDib& frame, const plat::Rect& area, const CViewport& viewport) {
  if (radar_ != nullptr) radar_->DrawLandMap(frame);
  const bool night = nightFrame_ != nullptr;
  // Three numbers place all four letters. By day north stands at (60,11), south at (60,109), east
  // at (109,60) and west at (11,60); by night they move inward, north to (62,24).
  const int32_t a = night ? 24 : 11, b = night ? 62 : 60, c = night ? 97 : 109;
  const std::array<plat::Point, 4> letters = {{{b, a}, {b, c}, {c, b}, {a, b}}};
  for (size_t i = 0; i < letters.size(); ++i) CopyWhole(compassLetters_[i], frame, letters[i].x, letters[i].y);
  // The objects go in before the frame, so the frame covers icons that reach its rim.
  DrawChartObjects(frame, area, viewport, nullptr, nullptr);
  if (night) {
    for (const plat::Rect& band : kNightBands)
      nightFrame_->CopyRectKeyedToRgb(frame, kKeyRgb, band, static_cast<uint32_t>(band.left),
                                      static_cast<uint32_t>(band.top));
  } else if (dayFrame_ != nullptr) {
    for (size_t i = 0; i < kRadarFramePieces.size(); ++i) CopyWhole((*dayFrame_)[i], frame, kRadarFramePieces[i].x, kRadarFramePieces[i].y);
  }
  return true;
}

// Paints each part of the view with one of the picture's own copies where the part allows it, and
// samples it pixel by pixel otherwise or when the copy reports failure. The world's width is a
// divisor here; DrawChartArea has already turned away a land without one.
void CWorldWnd::DrawChartPicture(CDib& frame, const plat::Rect& area, const CViewport& viewport) {
  const WorldSize world{game_->Land()->GetWorldWidth(), game_->Land()->GetWorldHeight()};
  // Takes a world x or y to a picture pixel; the 64-bit product keeps large coordinates from
  // overflowing.
  auto picture = [&](int32_t c) { return static_cast<int32_t>(static_cast<int64_t>(c) * kChartPictureWidth / world.width); };
  const auto pictureWidth = static_cast<int32_t>(chartPicture_.width());
  const auto pictureRows = static_cast<int32_t>(chartPicture_.rows());
  std::array<ViewPart, 2> parts;
  const int32_t count = ViewParts(area, viewport, parts);
  for (int32_t i = 0; i < count; ++i) {
    const ViewPart& part = parts[static_cast<size_t>(i)];
    const plat::Rect& r = part.world;
    const plat::Rect& s = part.screen;
    const plat::Rect block{picture(r.left), picture(r.top), picture(r.right), picture(r.bottom)};
    const int32_t w = s.width(), h = area.height();
    // The picture's own copies serve a part that lies inside the world and the picture.
    const bool inside = r.left >= 0 && r.top >= 0 && r.right <= world.width && r.bottom <= world.height &&
                        block.right <= pictureWidth && block.bottom <= pictureRows && s.left >= 0 && area.top >= 0 &&
                        w > 0 && h > 0 && !block.empty();
    bool drawn = false;
    if (inside) {
      const auto bx = static_cast<uint32_t>(block.left), by = static_cast<uint32_t>(block.top);
      const auto sx = static_cast<uint32_t>(s.left), sy = static_cast<uint32_t>(area.top);
      // The sizes choose the copy: one to one when they match, half size when the block has twice
      // the rows, such as 768 for a screen part of 384, and a stretch through the frame's device
      // context for the rest.
      if (block.width() == w && block.height() == h) {
        drawn = chartPicture_.CopyTo(frame, static_cast<uint32_t>(w), static_cast<uint32_t>(h), bx, by, sx, sy);
      } else if (block.height() == 2 * h) {
        drawn = chartPicture_.CopyHalfSizeTo(frame, static_cast<uint32_t>(w), static_cast<uint32_t>(h), bx, by, sx, sy);
      } else if (frame.isSelected() || frame.SelectIntoMemoryDC()) {
        drawn = chartPicture_.StretchBltToDC(frame.memoryDC(), block.width(), block.height(), w, h, block.left,
                                             block.top, s.left, area.top, rop::kSrcCopy);
      }
    }
    // Mended: a part reaching past the world (a world smaller than the view, or a view clamped
    // at its north or south edge) was skipped, so the last frame stayed under icons drawn anew
    // each tick. Every part is painted: x wraps with the world, and rows beyond it are off the chart.
    if (!drawn) SampleChartPicture(chartPicture_, frame, {part.world, {s.left, area.top, s.right, area.bottom}}, world);
  }
}

bool CWorldWnd::DrawChartMarker(CDib& frame, const plat::Rect& area, const CViewport& viewport) {
  plat::Point s{marker_.x, marker_.y};
  if (!WorldToScreen(s, area, viewport)) return false;
  const CDib& image = markers_[static_cast<size_t>(zoomLevel_)];
  const auto w = static_cast<int32_t>(image.width()), h = static_cast<int32_t>(image.rows());
  const int32_t left = s.x - w / 2, top = s.y - h / 2;
  // Clipped to the area: a part outside on the left or top moves the source offset.
  const int32_t dstX = std::max(left, area.left), dstY = std::max(top, area.top);
  const int32_t cw = std::min(left + w, area.right) - dstX, ch = std::min(top + h, area.bottom) - dstY;
  if (cw > 0 && ch > 0 && dstX >= 0 && dstY >= 0)
    image.CopyKeyedToRgb(frame, kKeyRgb, static_cast<uint32_t>(cw), static_cast<uint32_t>(ch),
                         static_cast<uint32_t>(dstX - left), static_cast<uint32_t>(dstY - top),
                         static_cast<uint32_t>(dstX), static_cast<uint32_t>(dstY));
  // The text is placed by the part of the image that shows, with a negative size taken as zero.
  DrawMarkerCoordinates(frame, s, {dstX, dstY, dstX + std::max(cw, 0), dstY + std::max(ch, 0)}, std::max(ch, 0));
  return true;
}

// Writes the longitude centred above the image and the latitude to its left, halfway down. The
// land is used without a test, because DrawChartArea draws the marker only when there is a land
// with a width and a height.
void CWorldWnd::DrawMarkerCoordinates(CDib& frame, const plat::Point& s, const plat::Rect& image, int32_t height) {
  const CLand* land = game_->Land();
  const std::string longitude = Longitude(marker_.x, land->GetWorldWidth());
  const std::string latitude = Latitude(marker_.y, land->GetWorldHeight());
  const plat::Font& font = labelFonts_[1];
  DrawShadowedText(frame, font, longitude, {s.x - 100, image.top - 16, s.x + 100, image.top}, {1, 1},
                   plat::dt::Center | plat::dt::VCenter | plat::dt::SingleLine);
  const int32_t middle = image.top + height / 2;
  DrawShadowedText(frame, font, latitude, {image.left - 102, middle - 8, image.left - 2, middle + 8}, {1, 1},
                   plat::dt::Right | plat::dt::VCenter | plat::dt::SingleLine);
}

// The order of the tests matters. In a network game the id alone decides: 0 gives 255, 1 gives -1,
// 2 gives 0 and 3 gives 1. Otherwise the player's ship is 255, a ghost is 2 even if it is also an
// enemy, an enemy is -1, and for the rest the relation between the two nations is used, or 0
// without a world.
int32_t CWorldWnd::RelationCode(const CMobileObject& mobile) const {
  if (game_ == nullptr) return 0;
  if (game_->IsNetworkGame()) return mobile.GetId() == 0 ? 255 : static_cast<int32_t>(mobile.GetId()) - 2;
  const CMobileObject* player = game_->PlayerMobile();
  if (player == nullptr) return 0;
  if (&mobile == player) return 255;
  if (mobile.IsGhost()) return 2;
  if (mobile.IsEnemy(*player)) return -1;
  const CWorld* world = game_->World();
  return world != nullptr ? static_cast<int32_t>(world->GetRelation(mobile.GetNation(), player->GetNation())) : 0;
}

bool CWorldWnd::DrawChartObjects(CDib& frame, const plat::Rect& area, const CViewport& viewport,
                                 const plat::Point* mouse, HudToolTip* tip) {
  const CMobileContainer* container = game_ != nullptr ? game_->Mobiles() : nullptr;
  const CMobileArray* list = container != nullptr ? container->GetEntries() : nullptr;
  if (list == nullptr) return false;
  const bool radarMode = area.left == 0 && area.right == RadarRect.width();
  // Names and the 16-pixel icons belong to zoom levels 0 and 1 of the chart; the radar gets the
  // 8-pixel icons whatever the level.
  const bool labelMode = !radarMode && zoomLevel_ <= 1;
  const plat::Rect clip = radarMode ? RadarRect : SeaViewRect;
  CWorld* world = game_->World();
  const CMobileObject* player = game_->PlayerMobile();
  const bool showAll = game_->settings.showAllShips != 0;
  const bool night = game_->flow.night != 0;
  bool mayTip = mouse != nullptr && tip != nullptr && world != nullptr && tip->claimed == 0;
  bool claimedHere = false;
  auto nameOf = [&](int32_t nation) { return nationName_ ? nationName_(nation) : std::string(); };
  auto claimTip = [&](const plat::Point& s, const std::string& text) {
    // The first object found near the mouse takes the tip; mayTip is then false, so later ones
    // cannot replace it.
    if (!mayTip || !IsWithinRange({s.x, s.y}, {mouse->x, mouse->y}, kTipRange, 0)) return false;
    tip->claimed = 1;
    tip->text = text;
    mayTip = false;
    claimedHere = true;
    return true;
  };

  // Mended: the walk stopped at the list's last near index, which keeps an earlier value when
  // every entry lies near (the container's rule), so a chart of near ships showed the player's
  // alone. Every entry is walked; unless all are shown, the distance key below keeps the near ones.
  for (int32_t i = list->GetSize() - 1; i >= 0; --i) {
    // Counting down draws the front of the list last, so its icons lie on top of the others.
    const CMobileArrayEntry* entry = list->GetAt(i);
    if (entry == nullptr || entry->mobile == nullptr || (!showAll && entry->key > kShownDistance)) continue;
    const CMobileObject& mobile = *entry->mobile;
    const IntPoint at = mobile.GetPosition();
    plat::Point s{at.x, at.y};
    bool visible = WorldToScreen(s, area, viewport);
    // Night takes the objects of nations 2 and 3 off both the chart and the radar, but not the
    // player's own ship.
    if (night && (mobile.GetNation() == 2 || mobile.GetNation() == 3) && &mobile != player) visible = false;
    const int32_t code = RelationCode(mobile);
    const int32_t cls = mobile.GetClassCode();
    bool shown = false;
    IconKind kind = IconKind::kOrdinary;
    const bool isShip = cls >= 0 && cls <= 8;
    if (isShip) {
      // The radar takes a visible ship of any code. On the chart the player's ship needs no
      // filter, and codes 1, 0 and -1 follow the three show settings; a ship with another code is
      // not drawn there.
      shown = visible && (radarMode || code == 255 || (code == 1 && showFriendlyShips != 0) ||
                          (code == 0 && showNeutralShips != 0) || (code == -1 && showEnemyShips != 0));
      // Classes 0 to 2 count as large, 3 to 6 as ordinary, and 7 and 8 as merchants.
      kind = cls <= 2 ? IconKind::kLarge : cls >= 7 ? IconKind::kMerchant : IconKind::kOrdinary;
    } else if (CWhale::IsWhaleClass(cls)) {
      // A whale rising or gone below is not on the chart.
      const auto* whale = dynamic_cast<const CWhale*>(&mobile);
      shown = visible && whale != nullptr && whale->IsSurfaced() && (showNeutralShips != 0 || radarMode);
      kind = IconKind::kWhale;
    } else if (CIceberg::IsIcebergClass(cls)) {
      shown = visible && (showNeutralShips != 0 || radarMode);
      kind = IconKind::kIceberg;
    }
    // Settled: only a shown object takes the tip or a label; hidden ones are not on the chart.
    if (!shown) continue;
    DrawShipIcon(frame, clip, s, kind, labelMode, code);
    const auto* sails = isShip ? dynamic_cast<const CMobileWithSails*>(&mobile) : nullptr;
    const std::string vessel = sails != nullptr ? sails->GetShipName() : std::string();
    // An object that takes the tip gets no label, since the tip already carries its name.
    if (claimTip(s, mobile.GetName() + " (" + nameOf(mobile.GetNation()) + ") " + (isShip ? "of the" + vessel : "") +
                        " "))
      continue;
    if (labelMode && showShipNames != 0 && isShip) DrawLabel(frame, area, s, vessel, {-1, 1}, -1);
  }

  CLand* land = game_->Land();
  if (world != nullptr && player != nullptr && land != nullptr) {
    for (uint32_t i = 0; i < land->GetPortCount(); ++i) {
      const CPort* port = land->DiscoverPort(i, player->GetPosition(), discoveryRequest);
      if (port == nullptr) continue;
      const int32_t nation = port->GetNation();
      // The range test comes first because the nation is the index into portFilter.
      if (nation < 0 || nation >= kNations || portFilter[static_cast<size_t>(nation)] == 0) continue;
      const IntPoint dock = port->GetDockPoint();
      plat::Point s{dock.x, dock.y};
      if (!WorldToScreen(s, area, viewport)) continue;
      const uint32_t relation = world->GetRelation(nation, player->GetNation());
      DrawPortIcon(frame, clip, s, relation, labelMode);
      if (claimTip(s, port->Describe(relation, nameOf(nation)))) continue;
      if (labelMode && showPortNames != 0) DrawLabel(frame, area, s, port->GetName(), {1, 1}, 1);
    }
    // Cleared after the loop, so one request is passed on for all the ports. It stays set when
    // there was no world, player or land to try them with.
    discoveryRequest = 0;
  }

  if (mouse != nullptr && tip != nullptr) {
    if (tip->claimed == 0) {
      plat::Point p = *mouse;
      ScreenToWorld(p, area, chartView_);
      const int32_t width = land != nullptr ? land->GetWorldWidth() : 0;
      const int32_t height = land != nullptr ? land->GetWorldHeight() : 0;
      tip->claimed = 1;
      tip->text = Longitude(p.x, width) + ", " + Latitude(p.y, height);
      claimedHere = true;
    }
    // Mended: a tip another window claimed keeps its own rectangle.
    if (claimedHere) tip->rect = ChartTipRect(*mouse, tip->text.size());
  }
  return true;
}

void CWorldWnd::DrawLabel(CDib& frame, const plat::Rect& area, const plat::Point& s, const std::string& text,
                          plat::Point shadow, int32_t rightMargin) {
  if (text.empty() || (!frame.isSelected() && !frame.SelectIntoMemoryDC())) return;
  const plat::Font& font = labelFonts_[zoomLevel_ == 0 ? 0 : 1];
  plat::DeviceContext& dc = frame.memoryDC();
  const plat::Font previous = dc.selectFont(font);
  // The extent depends on the font in the context, so the label's font is selected while its text
  // is measured.
  const plat::TextExtent size = dc.textExtent(text);
  dc.selectFont(previous);
  const plat::Rect r{s.x - size.width / 2, s.y, s.x + size.width / 2, s.y + size.height};
  // The right margin allows for the shadow: 1 where it falls to the right, -1 where it falls to
  // the left. A label that does not fit the area is left out, not cut.
  if (area.left < r.left && r.right + rightMargin < area.right && area.top < r.top && r.bottom + 1 < area.bottom)
    DrawShadowedText(frame, font, text, r, shadow, plat::dt::Center | plat::dt::VCenter | plat::dt::SingleLine);
}

bool CWorldWnd::DrawShipIcon(CDib& frame, const plat::Rect& clip, const plat::Point& s, IconKind kind, bool large,
                             int32_t code) {
  // The icon is centred on its point: a large one at (300,200) has its corner at (292,192).
  const int32_t half = large ? 8 : 4;
  if (!InsideClip(clip, s.x - half, s.y - half, 2 * half)) return false;
  const int32_t pair = ShipIconPair(kind, code);
  if (pair < 0) return false;
  return CopyWhole(icons_[static_cast<size_t>(pair)][large ? 1 : 0], frame, s.x - half, s.y - half);
}

bool CWorldWnd::DrawPortIcon(CDib& frame, const plat::Rect& clip, const plat::Point& s, uint32_t relation,
                             bool large) {
  // Relation 0 takes the neutral pair and 2 the enemy pair; other values take the friendly one.
  const size_t pair = relation == 0 ? 16 : relation == 2 ? 17 : 15;
  const int32_t size = large ? 16 : 8;
  // Unlike a ship's icon, a port's stands above its point: at (300,200) the large one has its
  // corner at (298,184) and the small one at (299,192).
  const int32_t left = s.x - 1 - (large ? 1 : 0), top = s.y - size;
  if (!InsideClip(clip, left, top, size)) return false;
  return CopyWhole(icons_[pair][large ? 1 : 0], frame, left, top);
}

void CWorldWnd::TrackPlayerShip() {
  if (followPlayer != 0) CentreOnPlayerShip();
}

// --- Coordinates -----------------------------------------------------------------------------

bool CWorldWnd::WorldToScreen(plat::Point& point, const plat::Rect& area, const CViewport& viewport) {
  std::array<ViewPart, 2> parts;
  const int32_t count = ViewParts(area, viewport, parts);
  // The first rectangle is tried first.
  for (int32_t i = count - 1; i >= 0; --i)
    if (MapOnto(point, parts[static_cast<size_t>(i)])) return true;
  return false;
}

// Uses the same parts as WorldToScreen, so a click finds the world position that was drawn under
// it, on either side of a split.
bool CWorldWnd::ScreenToWorld(plat::Point& point, const plat::Rect& area, const CViewport& viewport) {
  std::array<ViewPart, 2> parts;
  const int32_t count = ViewParts(area, viewport, parts);
  for (int32_t i = count - 1; i >= 0; --i)
    if (MapBack(point, parts[static_cast<size_t>(i)])) return true;
  return false;
}

// Runs from 180 west at x 0 to 180 east, with zero in the middle. At width 1000, x 750 gives 270 -
// 180 = 90, which reads 90E, and x 250 reads 90W; the middle itself reads 0W. A world without
// width gives an empty text.
std::string CWorldWnd::Longitude(int32_t x, int32_t worldWidth) {
  if (worldWidth <= 0) return {};
  const auto value = static_cast<int32_t>(static_cast<int64_t>(x) * 360 / worldWidth - 180);
  return Degrees(value, value <= 0 ? 'W' : 'E');
}

// At height 900, y 0 reads 90N and y 675 gives 135 - 90 = 45, which reads 45S; the middle reads
// 0N.
std::string CWorldWnd::Latitude(int32_t y, int32_t worldHeight) {
  if (worldHeight <= 0) return {};
  const auto value = static_cast<int32_t>(static_cast<int64_t>(y) * 180 / worldHeight - 90);
  return Degrees(value, value <= 0 ? 'N' : 'S');
}

// Sizes the tip from the text's length and opens it towards the middle of the screen. Forty
// characters make 40 / 20 + 2 = 4 lines, a width of 200 / 4 + 16 = 66 and a height of 48; with the
// mouse at (100,100) it lies from (100,108) to (166,156). The length is capped so that neither the
// cast nor the product 5 * n overflows.
plat::Rect CWorldWnd::ChartTipRect(plat::Point mouse, size_t textLength) {
  const auto n = static_cast<int32_t>(std::min<size_t>(textLength, 1u << 20));
  const int32_t lines = n / 20 + 2;
  const int32_t width = 5 * n / lines + 4 * lines;
  const int32_t height = 12 * lines;
  plat::Rect r;
  r.left = mouse.x < 320 ? mouse.x : mouse.x - width;
  r.right = r.left + width;
  r.top = mouse.y < 240 ? mouse.y + 8 : mouse.y - height;
  r.bottom = r.top + height;
  return r;
}

// --- Commands --------------------------------------------------------------------------------

void CWorldWnd::CycleZoom(int32_t step) {
  zoomLevel_ += step;
  // The level wraps at both ends: a step of 1 from the last level becomes 0, and a step of -1 from
  // 0 becomes the last. It indexes the zoom scales, the marker pictures and the button's frames,
  // so it must be back in range before it is used.
  if (zoomLevel_ > kZoomLevels || zoomLevel_ < 0) zoomLevel_ = kZoomLevels - 1;
  if (zoomLevel_ == kZoomLevels) zoomLevel_ = 0;
  chartView_.SetZoom(kZoomScales[static_cast<size_t>(zoomLevel_)]);
}

// Scrolls by acting out a drag. The drag point is moved against the direction, and as
// ApplyPendingInput subtracts the drag, the view moves along it: for direction (1,0) the drag is
// -kScrollPixels across and the view goes east.
void CWorldWnd::ScrollInDirection(const C2dVector& direction) {
  dragOrigin_ = chartView_.Followed();
  dragStart_ = dragPoint_ = {320, 240};
  dragPoint_.x -= static_cast<int32_t>(std::lround(kScrollPixels * direction.x));
  dragPoint_.y -= static_cast<int32_t>(std::lround(kScrollPixels * direction.y));
  scrollPending_ = 1;
}

void CWorldWnd::CentreOnPlayerShip() {
  if (const CMobileObject* player = game_ != nullptr ? game_->PlayerMobile() : nullptr)
    chartView_.SetPosition(player->GetPosition());
}

void CWorldWnd::PutMarkerOnPlayerShip() {
  if (const CMobileObject* player = game_ != nullptr ? game_->PlayerMobile() : nullptr) {
    marker_ = player->GetPosition();
    markerSet_ = 1;
  }
}

void CWorldWnd::EnterChartMode() {
  // The cursor in use until now is kept, so RestoreCursor can put it back.
  if (exists()) savedCursor_ = system().setCursor(system().loadCursor(161));
  if (followPlayer != 0) CentreOnPlayerShip();
}

void CWorldWnd::RestoreCursor() {
  // The drag ends first, because its cursor clip would otherwise outlast the chart.
  EndDrag();
  if (exists()) savedCursor_ = system().setCursor(savedCursor_);
}

// --- Mouse -----------------------------------------------------------------------------------

namespace {
// The top-right corner triangle of the zoom button.
bool InZoomCorner(int32_t x, int32_t y) {
  // The diagonal cuts the button's square in two. If the edge were at 600, (630,10) would give 620
  // and lie inside, while (630,35) would give 595 and lie outside.
  const int32_t edge = kScreenWidth - CWorldWnd::kZoomButtonSize;
  return y < CWorldWnd::kZoomButtonSize && x > edge && x - y > edge;
}
bool InChartArea(int32_t x, int32_t y) {
  return x > SeaViewRect.left && x < kScreenWidth && y > 0 && y < kScreenHeight;
}
}  // namespace

const plat::MessageMap* CWorldWnd::messageMap() const {
  static const plat::MessageMapEntry kEntries[] = {
      plat::on<&CWorldWnd::OnLButtonDown>(plat::msg::LButtonDown),
      plat::on<&CWorldWnd::OnLButtonUp>(plat::msg::LButtonUp),
      plat::on<&CWorldWnd::OnRButtonDown>(plat::msg::RButtonDown),
      plat::on<&CWorldWnd::OnRButtonUp>(plat::msg::RButtonUp),
      plat::on<&CWorldWnd::OnMouseMove>(plat::msg::MouseMove),
      plat::on<&CWorldWnd::OnCaptureChanged>(plat::msg::CaptureChanged),
      plat::on<&CWorldWnd::OnKillFocus>(plat::msg::KillFocus),
      plat::on<&CWorldWnd::OnShowWindow>(plat::msg::ShowWindow),
  };
  static const plat::MessageMap kMap{nullptr, kEntries};
  return &kMap;
}

// The order of the tests gives a click to one taker: the briefing and result screens, then the
// radar square, the corner, the zoom button and the chart. A click on the chart is just recorded,
// and markerHeld_ tells OnMouseMove that the press began there.
intptr_t CWorldWnd::OnLButtonDown(uint32_t flags, uint32_t point) {
  const plat::Point p = plat::unpackPoint(point);
  const bool chart = game_ != nullptr && game_->flow.state == kStateChart;
  // The briefing and result screens take their own clicks in their states.
  if (game_ != nullptr && (game_->flow.state == kStateLoading || game_->flow.state == kStateMissionOver))
    return OnScreenButtonDown(p);
  if (chart && p.x > 0 && p.x < RadarRect.right && p.y > 0 && p.y < RadarRect.bottom) {
    // A corner may pause the game or leave the chart: a drag ends first.
    EndDrag();
    if (radar_ != nullptr) radar_->HandleClick(0, p.x, p.y);
    return 0;
  }
  if (p.x + p.y < kRadarCornerSize) {
    if (chart) {
      EndDrag();
      game_->ToggleChartView();
    }
    return 0;
  }
  if (InZoomCorner(p.x, p.y)) {
    CycleZoom(-1);
    return 0;
  }
  if (InChartArea(p.x, p.y)) {
    clickPoint_ = p;
    clickPending_ = 1;
    markerHeld_ = 1;
  }
  return defaultProc(plat::msg::LButtonDown, flags, point);
}

intptr_t CWorldWnd::OnLButtonUp(uint32_t flags, uint32_t point) {
  markerHeld_ = 0;
  return defaultProc(plat::msg::LButtonUp, flags, point);
}

intptr_t CWorldWnd::OnRButtonDown(uint32_t flags, uint32_t point) {
  const plat::Point p = plat::unpackPoint(point);
  if (game_ == nullptr || game_->flow.state != kStateChart) return defaultProc(plat::msg::RButtonDown, flags, point);
  if (InZoomCorner(p.x, p.y)) {
    CycleZoom(1);
    return 0;
  }
  if (InChartArea(p.x, p.y)) {
    dragStart_ = dragPoint_ = p;
    setCapture();
    // The cursor stays over the chart until the drag ends.
    const plat::Point topLeft = clientToScreen({SeaViewRect.left, SeaViewRect.top});
    const plat::Rect clip{topLeft.x, topLeft.y, topLeft.x + kSeaViewWidth, topLeft.y + kSeaViewHeight};
    system().clipCursor(&clip);
    // Set after the capture is taken: OnCaptureChanged acts only while a drag is on, so a message
    // raised by taking the capture finds nothing to end.
    dragging_ = 1;
    // Scrolls are measured from the view's position at the start of the drag, not from the move
    // before, so rounding does not add up.
    dragOrigin_ = chartView_.Followed();
  }
  return defaultProc(plat::msg::RButtonDown, flags, point);
}

intptr_t CWorldWnd::OnRButtonUp(uint32_t flags, uint32_t point) {
  if (dragging_ != 0) {
    EndDrag();
    return 0;
  }
  return defaultProc(plat::msg::RButtonUp, flags, point);
}

intptr_t CWorldWnd::OnMouseMove(uint32_t flags, uint32_t point) {
  const plat::Point p = plat::unpackPoint(point);
  if (p.x >= SeaViewRect.left + 1 && p.x < kScreenWidth && p.y >= 1 && p.y < kScreenHeight) {
    // Mended: a drag whose button came up unseen (released over another window, or the focus
    // lost) ends at the next move instead of scrolling on.
    if (dragging_ != 0 && (flags & plat::mk::RButton) == 0) {
      EndDrag();
      return 0;
    }
    if (dragging_ != 0) {
      // Several moves between two frames overwrite one another, and the last point alone is
      // applied.
      dragPoint_ = p;
      scrollPending_ = 1;
      return 0;
    }
    // Mended: only a press that began on the chart drags the marker, so a corner click, or a
    // press elsewhere moved over the chart, leaves it.
    if ((flags & plat::mk::LButton) != 0 && markerHeld_ != 0) {
      clickPoint_ = p;
      clickPending_ = 1;
      return 0;
    }
  }
  return defaultProc(plat::msg::MouseMove, flags, point);
}

// Releases no capture, since this window has already lost it. When EndDrag itself gives up the
// capture, dragging_ is already 0 and nothing happens here.
intptr_t CWorldWnd::OnCaptureChanged(uint32_t, uint32_t) {
  // The capture went elsewhere: the drag is over, and so is its cursor clip.
  if (dragging_ != 0) {
    dragging_ = 0;
    system().clipCursor(nullptr);
  }
  return 0;
}

intptr_t CWorldWnd::OnKillFocus(uint32_t, uint32_t) {
  EndDrag();
  return 0;
}

intptr_t CWorldWnd::OnShowWindow(uint32_t shown, uint32_t) {
  if (shown == 0) EndDrag();
  return 0;
}

bool CWorldWnd::DragMayContinue() const {
  if (!exists()) return false;
  // Asks the keyboard state directly, because the button may come up without a message reaching
  // this window.
  if (!system().keyboard().isDown(plat::vk::RButton)) return false;
  return game_ == nullptr || game_->IsGameRunning(true);
}

// Does nothing when no drag is on, so callers need not test first. dragging_ is cleared before the
// capture is released, because the release brings OnCaptureChanged, which must find the drag over.
// The capture is released only if this window holds it, which leaves another window's capture
// alone.
void CWorldWnd::EndDrag() {
  if (dragging_ == 0) return;
  dragging_ = 0;
  if (!exists()) return;
  system().clipCursor(nullptr);
  if (system().capture() == this) system().releaseCapture();
}
