// The radar: its pictures, its per-frame drawing, its land cells, its buttons and heading orders.
#include "windows/RadarWnd.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Game.h"
#include "core/MainFrame.h"
#include "base/VeyraMessage.h"
#include "resources/Resources.h"
#include "sim/CrewMobileObject.h"
#include "sim/MobileObject.h"
#include "sim/MobileRecords.h"
#include "sim/World.h"
#include "windows/PlayScreenLayout.h"
#include "windows/WorldWnd.h"

namespace {

// These paths are appended to the data folder as plain text, so the folder string passed to
// LoadImages has to end with its own separator.
constexpr const char* kRadarFolder = "ShipInterface\\Radar\\";
constexpr const char* kMarkerFile = "ShipInterface\\Heading.bmp";
constexpr const char* kGaugeFile = "ShipInterface\\HeadingWind.bmp";
constexpr const char* kSeaCellFile = "Sea.bmp";
constexpr const char* kLandCellFile = "ralv101.BMP";

// The coast tiles' frames of the tile strip, in frame order.
constexpr std::array<const char*, CRadarWnd::kTileFrames> kTileFiles = {
    "ralv102.bmp", "ralv114.bmp", "ralv103.bmp", "ralv115.bmp", "ralv104.bmp", "ralv116.bmp",
    "ralv105.bmp", "ralv106.bmp", "ralv118.bmp", "ralv107.bmp", "ralv119.bmp", "ralv108.bmp",
    "ralv109.bmp", "ralv121.bmp", "ralv110.bmp", "ralv122.bmp", "ralv111.bmp", "ralv123.bmp",
    "ralv112.bmp", "ralv124.bmp", "ralv113.bmp", "ralv125.bmp"};

// The strip frame of each coast shape; 255 is none. Kept quirk: values past the strip's last
// frame (22..25) name no frame and draw nothing.
constexpr uint8_t kNoFrame = 255;
// Indexed by the shape that DecodeCoastTile gives. The strip interleaves two runs of files, so
// neighbouring shapes are not neighbouring frames: shape 2 takes frame 0, ralv102.bmp, while shape
// 15 takes frame 1, ralv114.bmp. Reordering kTileFiles means renumbering this table.
constexpr std::array<uint8_t, 31> kCoastFrame = {255, 255, 0,  2,  4,  6,   7,  9,  11, 12, 14,
                                                 16,  18,  20, 255, 1, 3,   5,  255, 8,  10, 255,
                                                 13,  15,  17, 19,  21, 22, 23, 24,  25};

constexpr std::array<const char*, 13> kWindNames = {
    "Calm",        "Light Air",    "Light Breeze", "Gentle Breeze", "Moderate Breeze", "Fresh Breeze", "Strong Breeze",
    "Near Gale",   "Gale",         "Strong Gale",  "Storm",         "Violent Storm",   "Hurricane"};

// Indexed by Region, so the order has to match that enum.
constexpr std::array<const char*, 5> kRegionTips = {"View from Crow's Nest", "Switch to Chart Mode",
                                                    "Toggle Options Menu", "Quit to Main Menu", "Pause the Game"};

constexpr int32_t kOptionsPage = 12;
constexpr int32_t kNightRadiusCut = CRadarWnd::kGaugeSize;  // a night mission's frame is wider

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }
int32_t Nearest(double v) { return static_cast<int32_t>(std::lround(v)); }

// The heading the crew holds, when the mobile has a crew; else the mobile's own.
double CurrentHeading(const CMobileObject& m) { return m.GetAttitude() != nullptr ? m.GetAttitude()->heading : 0.0; }

}  // namespace

CRadarWnd::CRadarWnd(const ViewportHost* views, CGame* game) : view(views), game_(game) {}

// The window goes while the object is still a CRadarWnd, so virtual calls made during its
// destruction still reach this class's overrides; in a base destructor they no longer would.
CRadarWnd::~CRadarWnd() { destroyWindow(); }

bool CRadarWnd::Create(plat::Window* parent) { return create(parent, RadarRect, plat::style::Child, "Radar", 0); }

// Both tables are function statics, so the returned pointer stays valid after the call and is
// shared by all radar windows.
const plat::MessageMap* CRadarWnd::messageMap() const {
  static const plat::MessageMapEntry kEntries[] = {
      plat::on<&CRadarWnd::OnLButtonDown>(plat::msg::LButtonDown),
      plat::on<&CRadarWnd::OnEraseBackground>(plat::msg::EraseBackground),
  };
  static const plat::MessageMap kMap{nullptr, kEntries};
  return &kMap;
}

// A click that HandleClick refuses goes on to the default handling with its point still packed.
intptr_t CRadarWnd::OnLButtonDown(uint32_t flags, uint32_t point) {
  const plat::Point p = plat::unpackPoint(point);
  if (HandleClick(flags, p.x, p.y)) return 0;
  return defaultProc(plat::msg::LButtonDown, flags, point);
}

// Answers that the background is already erased: Draw repaints the square as part of the frame,
// and a separate erase would only flicker.
intptr_t CRadarWnd::OnEraseBackground(uint32_t, uint32_t) { return 1; }

bool CRadarWnd::LoadImages(const std::string& dataFolder) {
  // The gauge and the tiles count for nothing in the result; a missing one draws nothing.
  const bool marker = marker_.LoadFromBaggage(dataFolder + kMarkerFile, false);
  // DrawHeadingAndWind centres the marker by this size, so it has to be read again whenever the
  // picture is loaded anew.
  markerSize_ = {static_cast<int32_t>(marker_.width()), static_cast<int32_t>(marker_.rows())};
  if (gauge_.Create(kGaugeSize, kGaugeSize, kGaugeFrames))
    gauge_.AddStripFromFile(dataFolder + kGaugeFile, kGaugeFrames, false);
  const std::string folder = dataFolder + kRadarFolder;
  bool cells = seaCell_.LoadFromBaggage(folder + kSeaCellFile, false);
  // The load stands before the && so that it runs even when the sea cell failed; the other way
  // round, one missing file would skip the next. The tile loop below keeps the same order, and a
  // tile that fails clears the result too.
  cells = landCell_.LoadFromBaggage(folder + kLandCellFile, false) && cells;
  if (tiles_.Create(kCellSize, kCellSize, kTileFrames))
    for (const char* file : kTileFiles) cells = tiles_.AddFrameFromFile(folder + file, false) && cells;
  view.SetSize(RadarRect.width(), RadarRect.height(), kViewZoom);
  return marker && cells;
}

// Each corner is a triangle cut off by a diagonal, and points exactly on a diagonal belong to the
// crow's nest. Nothing checks that the point lies in the square: one outside still gets a region,
// so callers have to pass points over the radar.
CRadarWnd::Region CRadarWnd::ClickRegion(int32_t x, int32_t y) {
  const int32_t far = RadarRect.width() - kRadarCornerSize;  // 96
  if (x < kRadarCornerSize) {
    if (x + y < kRadarCornerSize) return kChartCorner;
    // With far at 96, the point (0, 100) gives 100 and is in the corner, while (10, 100) gives 90
    // and is not. The options corner is the same test with x and y exchanged.
    if (y - x > far) return kQuitCorner;
  } else if (x > far) {
    if (x - y > far) return kOptionsCorner;
    if (x + y > far + RadarRect.width()) return kPauseCorner;
  }
  return kCrowsNest;
}

const char* CRadarWnd::WindName(int32_t force) {
  return force >= 0 && force < static_cast<int32_t>(kWindNames.size()) ? kWindNames[static_cast<size_t>(force)]
                                                                         : "No Wind";
}

// Forces up to 1 share frame 0, then every three forces share one: 2 to 4 give 1, 5 to 7 give 2, 8
// to 10 give 3. From 11 up it is 4, the strip's last frame.
uint32_t CRadarWnd::GaugeFrame(int32_t force) {
  if (force <= 1) return 0;
  if (force < 11) return static_cast<uint32_t>(force + 1) / 3;
  return 4;
}

bool CRadarWnd::Draw(CDib& frame, const plat::Point* mouse, HudToolTip* tip) {
  const CWorld* world = game_ != nullptr ? game_->World() : nullptr;
  const int32_t sector = world != nullptr ? world->windDirection : 0;
  const int32_t force = world != nullptr ? world->windStrength : 0;
  // On the first frame the shown sector is set one behind the real one, wrapping below 0, so that
  // DrawHeadingAndWind sees a change and starts a move. Only a move computes gaugeAt, so without
  // this the gauge would have no place until the wind first turned.
  if (++frameCounter == 1) shownWindSector = sector - 1 < 0 ? kCompassPoints - 1 : sector - 1;
  if (view.ViewRect() == plat::Rect{}) return true;
  if (chart_ != nullptr) chart_->DrawChartArea(frame, RadarRect, view, nullptr, nullptr);
  else DrawLandMap(frame);
  bool result = true;
  // The marker belongs to the object the main view follows, not to the one the radar's own view
  // follows.
  const CViewport* main = game_ != nullptr ? game_->MainViewport() : nullptr;
  if (const CMobileObject* followed = main != nullptr ? main->GetTrackedObject() : nullptr) {
    const CCrewMobileObject* crew = followed->GetCrew();
    // With a crew steering to orders the marker shows the heading ordered, so it jumps there at
    // once while the ship is still turning. Under manual helm, or without a crew, it shows the
    // actual heading.
    const double heading = crew != nullptr && !crew->IsManualHelm() ? crew->GetOrderedHeading() : CurrentHeading(*followed);
    result = DrawHeadingAndWind(frame, heading, force, sector);
  }
  // An earlier claim on the tip wins, and FillTip is not even called then, so the text already
  // there survives. The rectangle is sized from the new text and so has to come after it.
  if (mouse != nullptr && tip != nullptr && tip->claimed == 0 && FillTip(*mouse, *tip)) {
    tip->claimed = 1;
    tip->rect = RadarTipRect(*mouse, tip->text.size());
  }
  return result;
}

bool CRadarWnd::FillTip(const plat::Point& mouse, HudToolTip& tip) const {
  // The gauge is tested first because ClickRegion gives a region for every point, which would
  // otherwise hide the wind's name.
  if (gaugeAt.x < mouse.x && mouse.x <= gaugeAt.x + kGaugeSize && gaugeAt.y < mouse.y &&
      mouse.y <= gaugeAt.y + kGaugeSize) {
    const CWorld* world = game_ != nullptr ? game_->World() : nullptr;
    tip.text = WindName(world != nullptr ? world->windStrength : -1);
    return true;
  }
  const Region region = ClickRegion(mouse.x, mouse.y);
  const bool network = game_ != nullptr && game_->IsNetworkGame();
  // HandleClick ignores these two corners in a network game, so no tip offers them.
  if (network && (region == kChartCorner || region == kPauseCorner)) return false;
  tip.text = kRegionTips[static_cast<size_t>(region)];
  return true;
}

bool CRadarWnd::DrawHeadingAndWind(CDib& frame, double heading, int32_t windForce, int32_t windSector) {
  const bool night = game_ != nullptr && game_->flow.night != 0;
  const double r = night ? kGaugeRadius - kNightRadiusCut : kGaugeRadius;
  if (shownWindSector != windSector) {
    // A change during a move jumps to the sector it was moving to and moves on from there.
    gaugeFramesLeft = kGaugeMoveFrames;
    // Adding 1 to gaugeAngle moves the gauge clockwise on the screen, subtracting 1 moves it
    // counter-clockwise.
    gaugeTurn = IsCounterClockwiseTurn(windSector * 22.5, shownWindSector * 22.5) ? 1 : -1;
    // The 45 frames of a move are also one sector's width in half-degrees: sector 4 starts at 180,
    // which is 90 degrees, the right-hand side.
    gaugeAngle = shownWindSector * static_cast<int32_t>(kGaugeMoveFrames);
    // Recorded at the start of the move, so the next frame finds no change and lets the move run
    // on; otherwise every frame would start it again.
    shownWindSector = windSector;
  }
  if (gaugeFramesLeft > 0) {
    --gaugeFramesLeft;
    gaugeAngle += gaugeTurn;
    // The angle changes by one step a frame, so it can pass either end only by one. A clockwise
    // move from sector 15 starts at 675 and its 45th step reaches 720, which becomes 0, the top.
    if (gaugeAngle >= 720) gaugeAngle = 0;
    if (gaugeAngle < 0) gaugeAngle = 719;
    const double a = Radians(gaugeAngle / 2.0);
    // Angle 0 is at the top and grows clockwise, hence sine for x and minus cosine for y, as y
    // runs downward. The result is kept between moves, for later frames and for FillTip.
    gaugeAt = {Nearest(std::sin(a) * r - kGaugeSize / 2 + kRadarCentre.x),
               Nearest(-std::cos(a) * r - kGaugeSize / 2 + kRadarCentre.y)};
  }
  // The sign is tested before the casts, since a negative position would turn into a huge unsigned
  // one. A gauge that is not drawn makes the result false but does not stop the marker.
  const bool gauge = gaugeAt.x >= 0 && gaugeAt.y >= 0 &&
                     gauge_.CopyFrameKeyedToRgb(GaugeFrame(windForce), frame, kKeyRgb, kGaugeSize, kGaugeSize, 0, 0,
                                                static_cast<uint32_t>(gaugeAt.x), static_cast<uint32_t>(gaugeAt.y));
  // Turns a compass heading into an angle measured from the right: heading 0 becomes -90, whose
  // cosine 0 and sine -1 put the marker at the top.
  const double h = Radians(heading - 90.0);
  const plat::Point at{Nearest(std::cos(h) * r - markerSize_.x / 2 + kRadarCentre.x),
                       Nearest(std::sin(h) * r - markerSize_.y / 2 + kRadarCentre.y)};
  const bool marker = at.x >= 0 && at.y >= 0 &&
                      marker_.CopyKeyedToRgb(frame, kKeyRgb, static_cast<uint32_t>(markerSize_.x),
                                             static_cast<uint32_t>(markerSize_.y), 0, 0, static_cast<uint32_t>(at.x),
                                             static_cast<uint32_t>(at.y));
  return gauge && marker;
}

bool CRadarWnd::DrawLandMap(CDib& frame) {
  const int32_t side = RadarRect.width();
  bool drawn = frame.DrawHLine(0, 0, side, 0, 0, 0) && frame.DrawHLine(0, side - 1, side, 0, 0, 0);
  drawn = frame.DrawVLine(0, 0, side, 0, 0, 0) && frame.DrawVLine(side - 1, 0, side, 0, 0, 0) && drawn;
  const CLand* land = game_ != nullptr ? game_->Land() : nullptr;
  // Without land only the border is drawn. The test for zero tiles also protects the remainder by
  // across below, which would divide by zero.
  if (land == nullptr || land->GetTilesAcross() == 0 || land->GetTilesDown() == 0) return drawn;
  plat::Rect first, second;
  const bool split = view.GetRects(first, second);
  // When the view crosses the world's seam it comes as two rectangles. The one with the greater
  // left edge holds the view's western part, so counting starts there and the columns wrap round.
  const int32_t left = split ? std::max(first.left, second.left) : first.left;
  const auto across = static_cast<int32_t>(land->GetTilesAcross());
  const auto down = static_cast<int32_t>(land->GetTilesDown());
  // Floor division, so a view just west of the seam starts at the world's last column.
  auto tileOf = [](int32_t units) { return units >= 0 ? units / CLand::kTileSize : (units + 1) / CLand::kTileSize - 1; };
  const int32_t column0 = tileOf(left);
  const int32_t row0 = tileOf(first.top);
  for (int32_t i = 0; i < kRadarTileSpan; ++i) {
    // The remainder of a negative number is negative in C++, hence the added width: with 100
    // columns, column -1 gives 99 and column 100 gives 0.
    const int32_t column = ((column0 + i) % across + across) % across;
    for (int32_t j = 0; j < kRadarTileSpan; ++j) {
      const int32_t row = row0 + j;
      // Mended: rows outside the grid draw nothing (the run list would answer with the next
      // column's tiles, or with a harbour past the last run).
      if (row < 0 || row >= down) continue;
      // Cells start one pixel in, inside the border: i = 2 is drawn at x = 7.
      DrawCell(frame, land->GetTileCode(static_cast<uint32_t>(column), static_cast<uint32_t>(row)),
               static_cast<uint32_t>(1 + kCellSize * i), static_cast<uint32_t>(1 + kCellSize * j));
    }
  }
  return drawn;
}

void CRadarWnd::DrawCell(CDib& frame, TileCode code, uint32_t x, uint32_t y) const {
  constexpr uint32_t kCell = kCellSize;
  if (CLand::IsOpenSeaTile(code)) {
    seaCell_.CopyTo(frame, kCell, kCell, 0, 0, x, y);
    return;
  }
  switch (code.Class()) {
    case landtable::kBuilding:
    case landtable::kBuildingCover:
    case landtable::kBattery:
    case landtable::kLand:
      landCell_.CopyTo(frame, kCell, kCell, 0, 0, x, y);
      return;
    case landtable::kSettlement:
      frame.FillRect(x, y, kCell, kCell, 255, 255, 0);
      return;
    case landtable::kCoast: {
      uint32_t region = 0, shape = 0, variant = 0;
      CLand::DecodeCoastTile(code, region, shape, variant);
      const uint8_t strip = shape < kCoastFrame.size() ? kCoastFrame[shape] : kNoFrame;
      // This one comparison turns away both kNoFrame and the values 22 to 25; the cell then keeps
      // whatever the frame already held.
      if (strip < kTileFrames) tiles_.CopyFrameTo(strip, frame, kCell, kCell, 0, 0, x, y);
      return;
    }
    default:
      return;
  }
}

// The sound plays before the region is known, so clicks that achieve nothing are heard too. A
// corner click returns true even when the game's state keeps its button from acting.
bool CRadarWnd::HandleClick(uint32_t /*flags*/, int32_t x, int32_t y) {
  if (game_ == nullptr) return false;
  game_->PlayCursorMoveSound(false);
  CMainFrame* frame = game_->MainFrame();
  switch (ClickRegion(x, y)) {
    case kCrowsNest: {
      CMobileObject* ship = game_->PlayerMobile();
      // The click is measured from the radar's centre, which stands for the ship only while the
      // radar's view follows it.
      if (!game_->IsGameRunning(true) || ship == nullptr || view.GetTrackedObject() != ship) return false;
      const IntPoint at = ship->GetPosition();
      // The pixel offset is added to the position without scaling by the zoom: OrderHeadingTo uses
      // only the direction, which scaling would not change.
      OrderHeadingTo(ship, {at.x + x - kRadarCentre.x, at.y + y - kRadarCentre.y});
      return true;
    }
    case kChartCorner:
      if (!game_->IsNetworkGame() && game_->IsGameRunning(true)) game_->ToggleChartView();
      return true;
    case kOptionsCorner:
      if (game_->IsGameRunning(true)) game_->ShowPanelPage(kOptionsPage);
      return true;
    case kQuitCorner:
      // The frame's Abandon Ship command asks first, as Escape does; it arrives after this click.
      if (game_->IsGameRunning(true) && frame != nullptr) frame->post(plat::msg::Command, res::kCommandAbandonShip, 0);
      return true;
    case kPauseCorner:
      if (!game_->IsNetworkGame() && game_->IsGameRunning(false) && frame != nullptr) frame->send(plat::msg::Command, res::kCommandGameTimer, 0);
      return true;
  }
  return false;
}

bool CRadarWnd::OrderHeadingTo(CMobileObject* mobile, const IntPoint& target) {
  if (mobile == nullptr || game_ == nullptr) return false;
  const IntPoint at = mobile->GetPosition();
  // atan2 measures from east, and clockwise because y runs downward; adding 90 makes it a compass
  // bearing from -90 to 270. A target as far left as up gives -135, then -45, and 315 after the
  // correction below.
  double bearing = std::atan2(static_cast<double>(target.y - at.y), static_cast<double>(target.x - at.x)) * 180.0 /
                       std::numbers::pi +
                   90.0;
  if (bearing < 0.0) bearing += 360.0;
  while (bearing >= 360.0) bearing -= 360.0;
  const CCrewMobileObject* crew = mobile->GetCrew();
  // Compared with the heading already ordered rather than the current one, so a second click on
  // the same bearing is not sent again while the ship is still turning.
  const double reference = crew != nullptr ? crew->GetOrderedHeading() : CurrentHeading(*mobile);
  if (std::max(bearing, reference) - std::min(bearing, reference) <= clickThreshold) return false;
  const double current = CurrentHeading(*mobile);
  words::Heading order;
  const auto degrees = static_cast<uint16_t>(std::floor(bearing));
  order.degrees = degrees >= 360 ? 0 : degrees;
  // Picks the shorter way round from the actual heading. From 10 to 90 the bearing is greater and
  // the gap under 180, so the turn is to starboard; from 10 to 350 the gap is 340, so it is to
  // port.
  order.toPort = (bearing > current) != (std::fabs(bearing - current) < 180.0);
  order.extra = true;
  // The mobile itself is not changed here; true means that the order was posted, not that the ship
  // has begun to turn.
  game_->PostGameMessage(CVM_RequestNewHeading(mobile->GetId(), words::EncodeHeading(order)));
  return true;
}
