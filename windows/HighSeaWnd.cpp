// The sea view window: its life, its pictures, the order it paints a frame in, the hover tips and
// the status line.
#include "windows/HighSeaWnd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/Game.h"
#include "core/HudToolTip.h"
#include "core/Mission.h"
#include "base/VeyraMessage.h"
#include "graphics/Viewport.h"
#include "scene/LandView.h"
#include "scene/MobileGraphicMgr.h"
#include "scene/MobileOverlay.h"
#include "scene/ShipDamageShows.h"
#include "scene/ShotDrawing.h"
#include "platform/System.h"
#include "sim/CrewMobileObject.h"
#include "sim/Land.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/MobileWithSails.h"
#include "sim/Port.h"
#include "sim/Projectile.h"
#include "sim/SimContext.h"
#include "sim/World.h"
#include "windows/PlayScreenLayout.h"

namespace {

constexpr const char* kFontFace = "Arial";
// The constructor multiplies this by the game's font scale and cuts it to a whole number: a scale
// of 1.5 asks for 150.
constexpr float kFontTenths = 100.0f;
// Clouds dimmed for night, as every night picture is.
constexpr float kNightDim = 0.333333f;

// The status line: a stippled dark band, then the text twice, a black shadow and pale yellow.
constexpr uint32_t kStatusFormat = plat::dt::Center | plat::dt::VCenter | plat::dt::WordBreak;
constexpr plat::ColorRef kStatusColour = plat::rgb(230, 220, 50);
constexpr plat::ColorRef kShadow = plat::rgb(0, 0, 0);
constexpr uint32_t kCharsPerStatusStep = 40;
constexpr uint32_t kFramesPerStatusStep = 32;

// The debug overlay: three columns of mobile names, the clock, the player's motion, the line
// above which the task bar lets clicks through.
constexpr int32_t kDebugColumnX = 130;
constexpr int32_t kDebugColumnWidth = 170;
constexpr int32_t kDebugRowHeight = 16;
constexpr int32_t kDebugFirstRow = 24;
constexpr plat::Point kDebugClockAt{136, 4};
constexpr plat::Point kDebugMotionAt{136, 378};
constexpr uint32_t kTicksPerSecond = 16;

// The REM meters' tips stand over x 607..638, rows 9..29.
constexpr int32_t kMeterTipTop = 8;
constexpr int32_t kMeterTipBottom = 30;
// The last column of each meter. FillHoverTip() takes the first one not left of the pointer, so
// the values must rise: x 614 gives Crew Readiness and 615 gives Crew Efficiency.
constexpr int32_t kMeterTipRights[3] = {614, 626, 638};
constexpr const char* kMeterTips[3] = {"Crew Readiness", "Crew Efficiency", "Crew Morale"};

// Relations of the world's table.
constexpr uint32_t kFriendly = 1;
constexpr uint32_t kHostile = 2;

// A result longer than 255 characters is cut there. The values reach snprintf unchecked, so each
// must match its format mark, and strings go in as c_str().
std::string Format(const char* format, auto... values) {
  char text[256];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

}  // namespace

// --- Clipping ------------------------------------------------------------------------------------

bool ClipBlock(SpriteBlock& b, const plat::Rect& clip) {
  // One axis: the part before the low edge is cut from the source's start, the part past the
  // high edge from its end.
  auto cut = [](int64_t& source, int64_t& size, int64_t& at, int64_t low, int64_t high) {
    // Source and target move together, so the block is taken as unscaled. With at -5, size 20 and
    // limits 0 to 10, the source moves on by 5, the size drops to 15, and the high edge then cuts
    // it to 10.
    if (at < low) {
      size -= low - at;
      source += low - at;
      at = low;
    }
    if (at + size > high) size -= at + size - high;
  };
  cut(b.sx, b.w, b.dx, clip.left, clip.right);
  cut(b.sy, b.h, b.dy, clip.top, clip.bottom);
  // A block wholly outside ends with a size of zero or less, such as -10 for size 20 at -30; it
  // must not be drawn.
  return b.w > 0 && b.h > 0;
}

plat::Rect SeaViewClipOf(const CDib& frame) {
  // The sizes are capped before the cast, so a huge unsigned one cannot turn negative.
  return SeaViewRect.intersect({0, 0, static_cast<int32_t>(std::min<uint32_t>(frame.width(), INT32_MAX)),
                                static_cast<int32_t>(std::min<uint32_t>(frame.rows(), INT32_MAX))});
}

int64_t PixelOf(double v) {
  // Far enough that no block reaches back into a picture, near enough that sums stay in range.
  constexpr double kFar = 1e12;
  // Written as a negated comparison so that a NaN, which fails every comparison, is caught here
  // too and lands far outside the view.
  if (!(v > -kFar)) return static_cast<int64_t>(-kFar);
  if (!(v < kFar)) return static_cast<int64_t>(kFar);
  // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
  return static_cast<int64_t>(std::round(v));
}

// --- Life ----------------------------------------------------------------------------------------

CHighSeaWnd::CHighSeaWnd(CGame& game, NationNameOf nationName)
    : game_(game),
      nationName_(nationName),
      // Kept quirk: the font takes the scale the game holds now, which the game measures only
      // after its windows are made (so a first game's font is the nominal size).
      font_(plat::Font::createPointFont(static_cast<int32_t>(kFontTenths * game.settings.fontScale), kFontFace)) {
  for (int i = 0; i < kClouds; ++i) clouds[static_cast<size_t>(i)].picture = static_cast<uint8_t>(i);
}

// Called here because a base destructor could no longer reach this class's destroyWindow(), which
// lets go of the capture.
CHighSeaWnd::~CHighSeaWnd() { destroyWindow(); }

bool CHighSeaWnd::Create(plat::Window* frame) {
  if (frame == nullptr || !frame->exists()) return false;
  // Unlike the dialog controls, the view is made without the Visible style, so it stays hidden
  // until it is shown.
  return create(frame, SeaViewRect, plat::style::Child);
}

bool CHighSeaWnd::destroyWindow() {
  // A second call, such as the destructor's after an explicit one, does nothing and returns false.
  if (!exists()) return false;
  // Mended: only the view's own capture and cursor clip are let go, not another window's.
  if (system().capture() == this) {
    system().releaseCapture();
    system().clipCursor(nullptr);
  }
  return plat::Window::destroyWindow();
}

bool CHighSeaWnd::LoadImages() {
  const std::string& data = game_.DataFolder();
  // One success among the pictures joined with |= is enough for true. The operator does not stop
  // early, so each of those files is tried; the strips and the bubbles do not count towards the
  // result.
  bool loaded = false;
  loaded |= colourBand_.LoadFromBaggage(data + "TaskBar\\ColorBand_ForMeters.bmp", false);
  loaded |= largeColourBand_.LoadFromBaggage(data + "TaskBar\\ColorBand_ForMeters_Lrg.bmp", false);
  loaded |= digitFont_.LoadFromBaggage(data + "TaskBar\\AlphaNumbericFont.bmp", false);
  loaded |= remMeter_.LoadFromBaggage(data + "TaskBar\\emrMter.bmp", false);

  static constexpr const char* kIconNames[kOfficers] = {"Gunnery", "Sailors", "Repairers", "Marines", "Reserves"};
  for (int i = 0; i < kOfficers; ++i) {
    CImagelistDib& strip = iconStrips_[static_cast<size_t>(i)];
    // The four frames of an officer's icon come from a single file, while the damage strip below
    // takes one file for each frame.
    if (strip.Create(kOfficerIconSize, kOfficerIconSize, 4))
      strip.AddStripFromFile(data + "TaskBar\\Icon" + kIconNames[i] + ".bmp", 4, false);
  }
  if (damageStrip_.Create(kDamageIndicatorWidth, kDamageIndicatorHeight, kDamageFrames))
    for (int i = 0; i < kDamageFrames; ++i)
      damageStrip_.AddFrameFromFile(data + Format("TaskBar\\DamageForIcon_%d.bmp", i), false);

  int32_t widest = 0, highest = 0;
  for (int i = 0; i < kCloudPictures; ++i) {
    CDib& keyed = cloudPictures_[static_cast<size_t>(i)];
    CDib& blended = blendedCloudPictures_[static_cast<size_t>(i)];
    loaded |= keyed.LoadFromBaggage(data + Format("Sea\\Cloud_%02d.bmp", i), false);
    loaded |= blended.LoadFromBaggage(data + Format("Blend\\Cloud_%02d.bmp", i), false);
    for (const CDib* picture : {&keyed, &blended}) {
      // The cap keeps the sums for the cull rectangle small whatever size a picture reports.
      widest = std::max(widest, static_cast<int32_t>(std::min<uint32_t>(picture->width(), 4096)));
      highest = std::max(highest, static_cast<int32_t>(std::min<uint32_t>(picture->rows(), 4096)));
    }
  }
  // The sea view grown on every side by the largest cloud size: a cloud picture with any part in
  // the view has its top left corner inside this rectangle. If no cloud picture loaded it equals
  // the view.
  cullRect_ = {SeaViewRect.left - widest, SeaViewRect.top - highest, SeaViewRect.right + widest,
               SeaViewRect.bottom + highest};

  // Fills a strip from one file for each frame, pathOf turning the frame's index into a path below
  // the data folder. A strip that cannot be created is left without frames.
  auto frames = [&](CImagelistDib& strip, const EffectFrameSize& size, int count, auto pathOf) {
    if (!strip.Create(static_cast<uint32_t>(size.width), static_cast<uint32_t>(size.height), static_cast<uint32_t>(count)))
      return;
    for (int i = 0; i < count; ++i) strip.AddFrameFromFile(data + pathOf(i), false);
  };
  // The files are numbered from 02, so frames 0 to 28 read explosion1_02 to explosion1_30.
  frames(explosionStrip_, kExplosionFrame, 29, [](int i) { return Format("Ship\\Explosions\\explosion1_%.2d.bmp", i + 2); });
  frames(smallExplosionStrip_, kSmallExplosionFrame, 11,
         [](int i) { return Format("Ship\\Explosions_Small\\Smk100%.2d.bmp", i); });
  // One strip for each of four renderings, taking every second file: frames 0 to 13 read numbers
  // 101, 103 and so on up to 127.
  for (int k = 0; k < 4; ++k)
    frames(cannonSmokeStrips_[static_cast<size_t>(k)], kCannonSmokeFrame, 14,
           [k](int i) { return Format("Ship\\CannonSmoke\\cannonrender%d.1%02d.BMP", k, 2 * i + 1); });
  frames(shipSmokeStrip_, kShipSmokeFrame, 30, [](int i) { return Format("Ship\\FireAndSmoke\\shipsmoke1.%02d.bmp", i + 1); });
  if (fireStrip_.Create(kFireFrame.width, kFireFrame.height, 3))
    fireStrip_.AddStripFromFile(data + "Ship\\FireAndSmoke\\FireEffect.bmp", 3, false);
  // Only blue is kept: the bubbles are added onto the water, brightening it.
  if (bubbles_.LoadFromBaggage(data + "Sea\\Bubbles.BMP", false)) bubbles_.ScaleColors(0.0f, 0.0f, 1.0f);

  // Without a running platform system there is no cursor to load, and the rest of the loading
  // still counts.
  if (plat::System* system = plat::System::currentOrNull()) grabCursor_ = system->loadCursor(kGrabCursor);
  countAccumulator = 0.0;
  return loaded;
}

bool CHighSeaWnd::SetUpForMission(int32_t shipType) {
  // This goes first because the result reports taskBarReady, whatever the night does to the
  // clouds.
  SetTaskBarShipType(shipType);
  if (game_.flow.night != 0) {
    // The keyed copies get their dimmed key back, so they stay transparent.
    for (CDib& picture : cloudPictures_) picture.DimForNight();
    for (CDib& picture : blendedCloudPictures_) picture.ScaleColors(kNightDim, kNightDim, kNightDim);
  }
  return taskBarReady != 0;
}

void CHighSeaWnd::SetReelState(uint32_t state) {
  // The state is noted even when no message goes out, so the view's own record follows each call.
  reelState = state;
  if (state == 1) passCounter = 0;
  // The order goes to the simulation only while the mission runs and the view follows the player's
  // own ship. That test also fails when there is no player's ship, so the id below is read only
  // when there is one.
  if (game_.IsMissionHalted() || !FollowsPlayersShip()) return;
  game_.PostGameMessage(CVM_GrapplingLineChangeReelingState(game_.PlayerMobileId(), state));
}

bool CHighSeaWnd::PlaceFollowedShip(uint32_t anchor) {
  CViewport* view = game_.MainViewport();
  // The anchor indexes a fixed table, so one past its end is refused before the lookup.
  if (view == nullptr || anchor >= ViewAnchorTable.size()) return false;
  return view->StartPan(CViewport::kPlaceAtOnce, ViewAnchorTable[anchor]);
}

IntPoint CHighSeaWnd::ViewOrigin() const {
  const CViewport* view = game_.MainViewport();
  // Without a viewport the origin is (0, 0), which lets the callers go on without a check of their
  // own.
  return view != nullptr ? view->DrawOrigin() : IntPoint{};
}

int64_t CHighSeaWnd::ViewX(int64_t x, const IntPoint& origin) const {
  const CViewport* view = game_.MainViewport();
  // The world joins up from east to west, so an x has copies one wrap width apart, and the one
  // nearest the view's middle is taken. With a width of 10000 and the middle at 10200, x 50
  // becomes 10050.
  return NearestCopyX(x, int64_t{origin.x} + SeaViewRect.width() / 2, view != nullptr ? view->WrapWidth() : 0);
}

int64_t CHighSeaWnd::SpriteX(double x, const IntPoint& origin) const {
  // An effect's x already includes the view's left edge on the screen, as the fire in Draw() does.
  // The edge is taken off to choose the copy in world terms and then put back.
  return ViewX(PixelOf(x) - SeaViewRect.left, origin) + SeaViewRect.left;
}

IntPoint CHighSeaWnd::WorldPointAt(plat::Point local, const IntPoint& origin) const {
  const CViewport* view = game_.MainViewport();
  // Only x wraps; y is passed on as it falls, even beyond the top or bottom of the world.
  return {WrapIntoWorld(int64_t{origin.x} + local.x, view != nullptr ? view->WrapWidth() : 0), origin.y + local.y};
}

CMobileObject* CHighSeaWnd::Followed() const {
  const CViewport* view = game_.MainViewport();
  return view != nullptr ? view->GetTrackedObject() : nullptr;
}

bool CHighSeaWnd::FollowsPlayersShip() const {
  const CMobileObject* followed = Followed();
  // The null test matters: with neither a followed object nor a player's ship, two null pointers
  // would compare equal.
  return followed != nullptr && followed == game_.PlayerMobile();
}

// --- The frame -----------------------------------------------------------------------------------

bool CHighSeaWnd::Draw(CDib& frame, const CViewport& viewport, const plat::Point* mouse, HudToolTip& tip) {
  // The view as drawn follows the ship across the seam; the land wraps its columns and every
  // mobile is drawn at its copy nearest the view.
  const IntPoint origin = viewport.DrawOrigin();
  const plat::Rect& whole = viewport.WholeRect();
  // The viewport's size placed at the drawing origin, so it may reach past the world's seam. It
  // stays empty when the viewport has no size, and then no clouds are drawn.
  const plat::Rect view = whole.empty()
                              ? plat::Rect{}
                              : plat::Rect{origin.x, origin.y, origin.x + whole.width(), origin.y + whole.height()};
  const int32_t wrap = viewport.WrapWidth();
  const uint16_t options = game_.options.word;
  const bool debugInfo = (game_.Rules().cheatFlags & cheat::kDebugInfo) != 0;
  // The frame is painted from back to front: land, mobiles and effects, clouds, then the task bar
  // and texts. Each layer covers those before it, so moving a call changes what hides what.
  if (CLandView* land = game_.LandView()) land->DrawTiles(frame, view, {SeaViewRect.left, SeaViewRect.top});
  CMobileGraphicMgr* images = game_.MobileGraphics();
  const plat::Point viewOrigin{origin.x, origin.y};
  // The mobile pictures come in two passes, true here and false after the effects, so shots, smoke
  // and fire lie over the first pass and under the second.
  if (images != nullptr) images->DrawImages(frame, true, viewOrigin, SeaViewRect, wrap);
  if (const CProjectileList* shots = game_.Projectiles()) scene::DrawProjectiles(*shots, frame, origin, SeaViewRect);
  if ((options & GameOptions::kShipSmokeAndFire) != 0 && game_.Mobiles() != nullptr)
    scene::ForEachShipDamageShow(*game_.Mobiles(), [&](const scene::ShipDamageShow& ship) {
      AddDamageSmoke(ship.quarter, ship.at, ship.shipTicks);
      // The fire stands at the ship's point shifted by the view's top-left on the screen.
      if (ship.burns)
        DrawEffectSprite(frame, seasprite::kFire,
                         {static_cast<double>(ship.at.x) + SeaViewRect.left, static_cast<double>(ship.at.y) + SeaViewRect.top},
                         origin, 0);
    });
  DrawEffects(frame, origin);
  if (images != nullptr) images->DrawImages(frame, false, viewOrigin, SeaViewRect, wrap);
  if (!view.empty() && (options & GameOptions::kClouds) != 0) DrawClouds(frame, origin);
  if (taskBarReady != 0) DrawTaskBar(frame);
  if (messageTicksLeft != 0) DrawStatusLine(frame);
  // A network game shows the countdown, if it has a time limit, and not the crew meters; any other
  // game shows the meters if the option is on.
  if (game_.IsNetworkGame()) {
    if (game_.session.timeLimit != 0) DrawCountdown(frame);
  } else if ((options & GameOptions::kRemBars) != 0) {
    DrawRemBars(frame);
  }
  if (debugInfo) {
    if (frame.isSelected() && game_.Mobiles() != nullptr) {
      plat::DeviceContext dc = frame.memoryDC();
      scene::DrawMobileOverlays(*game_.Mobiles(), game_.PlayerMobile(), dc, origin, {SeaViewRect.left, SeaViewRect.top});
    }
    DrawDebugOverlay(frame);
  }
  DrawDamagePopup(frame);
  // A tip claimed before this point is kept. Without a mouse position nothing is looked up.
  if (mouse != nullptr && tip.claimed == 0 && FillHoverTip(*mouse, origin, tip)) {
    tip.rect = SeaViewTipRect(*mouse, tip.text.size());
    if (TaskBarCodeUnder(*mouse) != 0) tip.rect = ClearOfCrewCounts(tip.rect);
  }
  return true;
}

void CHighSeaWnd::DrawDebugOverlay(CDib& frame) {
  if (!frame.isSelected()) return;
  plat::DeviceContext dc = frame.memoryDC();
  if (const CMobileContainer* mobiles = game_.Mobiles()) {
    // Slots fill the columns row by row: slot 4 stands in column 1, row 1, at x 300 and y 40. An
    // empty slot leaves its place blank, so a name does not shift when another mobile goes.
    for (int i = 0; i < CMobileContainer::kActiveSlots; ++i) {
      const CMobileObject* m = mobiles->GetActiveMobile(i);
      if (m == nullptr) continue;
      dc.textOut(kDebugColumnX + (i % 3) * kDebugColumnWidth, (i / 3) * kDebugRowHeight + kDebugFirstRow,
                 Format("%s #%d", m->GetName().c_str(), static_cast<int>(m->GetId())));
    }
  }
  const uint32_t ticks = game_.Mission() != nullptr ? game_.Mission()->tickCounter : 0;
  const uint32_t seconds = ticks / kTicksPerSecond;
  // One tick is 100 / 16 = 6.25 hundredths. Tick 24 gives 150, shown as 50 beside one full second.
  // The last tick of a second rounds to 94, so the rounding cannot reach the next second.
  const auto hundredths = static_cast<uint32_t>(std::fmod(std::floor(ticks * 6.25 + 0.5), 100.0));
  dc.textOut(kDebugClockAt.x, kDebugClockAt.y,
             Format("Game Clock  (Time %2u:%.2u:%.2u)  (Ticks %6d)", seconds / 60, seconds % 60, hundredths,
                    static_cast<int>(ticks)));
  if (const CMobileObject* player = game_.PlayerMobile()) {
    // A player's mobile without a kinematics record is shown with zero speed and turn.
    const KinematicsRecord* k = player->GetKinematics();
    const double velocity = k != nullptr ? Length(k->velocity) : 0.0;
    const double turn = k != nullptr ? k->turnRate : 0.0;
    dc.textOut(kDebugMotionAt.x, kDebugMotionAt.y,
               Format("Player's Velocity = %6.4f   Turn Rate = %6.4f", velocity, turn));
  }
  const plat::Rect clip = SeaViewClipOf(frame);
  // The line is drawn only when its row lies above the lower edge of the visible part.
  if (!clip.empty() && kTaskBarClickLine < clip.bottom)
    frame.DrawHLine(static_cast<uint32_t>(clip.left), kTaskBarClickLine, static_cast<uint32_t>(clip.right), 128, 128, 128);
}

// --- Hover tips ----------------------------------------------------------------------------------

bool CHighSeaWnd::FillHoverTip(plat::Point screen, const IntPoint& origin, HudToolTip& tip) {
  // Two spaces are in use: the task bar and the meters are tested with the screen point, land and
  // ships with this one, counted from the view's corner.
  const plat::Point p{screen.x - SeaViewRect.left, screen.y - SeaViewRect.top};
  auto claim = [&tip](std::string text) {
    tip.claimed = 1;
    tip.text = std::move(text);
    return true;
  };
  // The tests go from the front layer to the back, and the first match ends the search, so a ship
  // behind the task bar gets no tip.
  if (const uint32_t code = TaskBarCodeUnder(screen)) return claim(TaskBarTip(code));
  if ((game_.options.word & GameOptions::kRemBars) != 0 && screen.x > kRemAnchor.x && screen.y > kMeterTipTop &&
      screen.y < kMeterTipBottom) {
    for (int i = 0; i < 3; ++i)
      if (screen.x <= kMeterTipRights[i]) return claim(kMeterTips[i]);
    // Right of the last meter the strip still counts as covered, so neither a port nor a ship is
    // looked up there.
    return false;
  }
  const CLand* land = game_.Land();
  if (land == nullptr) return false;
  const IntPoint world = WorldPointAt(p, origin);
  // A point on land ends here either way: it names a port or gives no tip, and ships are looked
  // for only over sea.
  if (!land->IsSeaAt(world, 1)) {
    const CPort* port = land->GetPortAtPoint(world);
    const CMobileObject* player = game_.PlayerMobile();
    if (port == nullptr || game_.World() == nullptr || player == nullptr) return false;
    return claim(DescribePort(*port, *player));
  }
  const CMobileObject* ship = FindShipAt(p, origin);
  if (ship == nullptr) return false;
  return claim(DescribeShip(*ship));
}

std::string CHighSeaWnd::DescribePort(const CPort& port, const CMobileObject& player) const {
  const CWorld* world = game_.World();
  // Without a world the relation is 0, which reads as Neutral like any value other than the two
  // named above.
  const uint32_t relation = world != nullptr ? world->GetRelation(port.GetNation(), player.GetNation()) : 0;
  const char* attitude = relation == kFriendly ? "Friendly" : relation == kHostile ? "Hostile" : "Neutral";
  // The men in the port now against the full strength of its garrisoned buildings. Mended: a
  // port without a garrison to count divided by zero; it shows 0 per cent.
  const uint32_t full = port.GetGarrison();
  // Rounded to the nearest whole per cent: 45 men of 60 give 75, and 2 of 3 give 67. The 100.0
  // makes the sum a floating one, so no part is lost to whole division.
  const auto percent =
      full == 0 ? 0u : static_cast<unsigned>(std::floor(100.0 * port.GetGarrisonNow() / static_cast<double>(full) + 0.5));
  const std::string nation = nationName_ != nullptr ? nationName_(port.GetNation()) : std::string();
  return Format("The %s (%s) port of %s, %u%% Garrisoned", nation.c_str(), attitude, port.GetName().c_str(), percent);
}

std::string CHighSeaWnd::DescribeShip(const CMobileObject& ship) const {
  const std::string nation = nationName_ != nullptr ? nationName_(ship.GetNation()) : std::string();
  // Kept quirk: "of the" runs straight into the vessel's name.
  const CMobileWithSails* sailing = ship.IsShip() ? ship.AsSailingShip() : nullptr;
  const std::string vessel = sailing != nullptr ? "of the" + sailing->GetShipName() : std::string();
  std::string text = Format("%s (%s) %s, ", ship.GetName().c_str(), nation.c_str(), vessel.c_str());
  // Crew numbers are given for the player's own ship only, such as "80 / 120 crew"; the tip of any
  // other ship ends after its vessel.
  if (&ship == game_.PlayerMobile()) {
    const CCrewMobileObject* crew = ship.GetCrew();
    const uint32_t men = crew != nullptr ? crew->GetMen() : 0;
    const uint32_t complement = crew != nullptr ? crew->GetCapacity() : 0;
    text += Format("%d / %d crew", static_cast<int>(men), static_cast<int>(complement));
  }
  return text;
}

CMobileObject* CHighSeaWnd::FindShipAt(plat::Point local, const IntPoint& origin) const {
  const CMobileContainer* mobiles = game_.Mobiles();
  if (mobiles == nullptr) return nullptr;
  // The search runs from the last slot down and stops at the first hit, so where outlines overlap
  // the higher slot wins.
  for (int i = CMobileContainer::kActiveSlots - 1; i >= 0; --i) {
    CMobileObject* m = mobiles->GetActiveMobile(i);
    if (m == nullptr) continue;
    const OutlineSize size = m->GetOutlineSize();
    const IntPoint at = m->GetPosition();
    // The outline is centred on the position: 40 wide at view column 100, it covers 80 to 119.
    // ViewX() moves the ship to its copy near the view, so one across the seam is found where it
    // is drawn.
    const int64_t left = ViewX(at.x, origin) - origin.x - size.width / 2;
    const int64_t top = int64_t{at.y} - origin.y - size.height / 2;
    if (local.x >= left && local.x < left + size.width && local.y >= top && local.y < top + size.height) return m;
  }
  return nullptr;
}

// --- The status line -----------------------------------------------------------------------------

bool CHighSeaWnd::SetMessage(const std::string& text, uint16_t baseFrames) {
  // A refused call leaves the message on show untouched. Otherwise the new text replaces it and
  // lasts 32 frames more for each full 40 characters: 90 characters with a base of 100 last 164
  // frames.
  if (text.empty() || baseFrames == 0) return false;
  messageText = text;
  // Stored in 16 bits: a text long enough to pass them wraps, as the count always did.
  messageTicksLeft = static_cast<uint16_t>((text.size() / kCharsPerStatusStep) * kFramesPerStatusStep + baseFrames);
  return true;
}

void CHighSeaWnd::DrawStatusLine(CDib& frame) {
  // The band is written straight into the frame and needs no DC, so it appears even when the frame
  // is not selected and the text is left out.
  frame.FillRectStippled(static_cast<uint32_t>(kStatusBandRect.left), static_cast<uint32_t>(kStatusBandRect.top),
                         static_cast<uint32_t>(kStatusBandRect.width()), static_cast<uint32_t>(kStatusBandRect.height()),
                         0, 0, 0);
  if (frame.isSelected()) {
    plat::DeviceContext dc = frame.memoryDC();
    // Font, mode and colour are saved and put back at the end, as other drawing also uses the
    // frame's memory DC.
    const plat::Font previousFont = dc.selectFont(font_);
    const plat::BkMode previousMode = dc.setBkMode(plat::BkMode::Transparent);
    const plat::ColorRef previousColour = dc.setTextColor(kShadow);
    // The shadow goes first, one pixel right and down, so that the pale text lies on top of it.
    dc.drawText(messageText, kStatusTextRect.offset(1, 1), kStatusFormat);
    dc.setTextColor(kStatusColour);
    dc.drawText(messageText, kStatusTextRect, kStatusFormat);
    dc.setTextColor(previousColour);
    dc.setBkMode(previousMode);
    dc.selectFont(previousFont);
  }
  // The message's life is counted in frames drawn, not in time. The test for zero keeps the
  // unsigned count from wrapping round, and the text is dropped with its last frame.
  if (messageTicksLeft != 0 && --messageTicksLeft == 0) messageText.clear();
}
