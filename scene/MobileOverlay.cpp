// The debug overlay of the mobiles on the sea view.
#include "scene/MobileOverlay.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "scene/RouteDrawing.h"
#include "sim/Behavior.h"
#include "sim/Launch.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/MobileRecords.h"
#include "sim/OutlineMgr.h"
#include "sim/SimContext.h"
#include "sim/WaypointRoute.h"

namespace scene {
namespace {

// The full-integrity colours of the sections: the bow, the port and starboard pairs, the stern.
constexpr std::array<std::array<uint8_t, 3>, HullRecord::kSections> kSectionColours = {{
    {255, 255, 64}, {255, 64, 64}, {64, 255, 64}, {255, 64, 64},
    {64, 255, 64},  {255, 64, 64}, {64, 255, 64}, {192, 64, 255},
}};
constexpr plat::ColorRef kOutlineColour = plat::rgb(255, 255, 255);
constexpr plat::ColorRef kRouteColour{0x90F0F0};
constexpr plat::ColorRef kTextBackground{0x400000};
constexpr plat::ColorRef kOldestTrailColour{0x80106A};
constexpr plat::ColorRef kNewestTrailColour{0x1E3AFE};
constexpr int32_t kViewWidth = 640;
constexpr int32_t kViewHeight = 480;
// The most points of the hull polygon joined into the white outline.
constexpr int kOutlinePoints = 10;
constexpr plat::ColorRef kSailLineColour = plat::rgb(64, 96, 255);
struct SailLine {
  uint32_t point;  // of the hull outline
  double perSail;  // how far out, per unit of sail set
};
// Under full sail (1.0) the line from point 0 ends at 2.5 times that point's distance from the
// ship's centre, and the one from point 5 at 1.5 times.
constexpr std::array<SailLine, 6> kSailLines = {{{0, 1.5}, {1, 0.75}, {9, 0.75}, {4, 0.25}, {6, 0.25}, {5, 0.5}}};
constexpr plat::Point kSpeedAt{416, 360};
constexpr plat::Point kAccelAt{416, 340};
constexpr plat::Point kManoeuvreAt{416, 320};
constexpr plat::Point kLocationAt{8, 400};
constexpr int32_t kTextShift = 16;

// Half away from zero, and bounded so that a stray value never overflows.
int32_t Round(double v) {
  const double r = std::round(v);
  return static_cast<int32_t>(r < -1e9 ? -1e9 : r > 1e9 ? 1e9 : r);
}

// Subtracts before rounding, so the fraction of the position counts: 1000.6 seen from 990 gives
// 11.
plat::Point Relative(const DoublePoint& p, const IntPoint& origin) {
  return {Round(p.x - origin.x), Round(p.y - origin.y)};
}

std::string Printf(const char* format, auto... args) {
  // Text beyond 159 characters, as with a very long ship name, is cut by snprintf, which still
  // ends the string.
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

}  // namespace

plat::ColorRef SectionColour(int section, double integrity) {
  const auto& c = kSectionColours[static_cast<size_t>(section) % kSectionColours.size()];
  auto channel = [integrity](uint8_t v) {
    // Rounds to the nearest step, so 255 at half integrity gives 128. The clamp below keeps an
    // integrity outside 0..1 from wrapping round in the byte.
    const double scaled = std::floor(v * integrity + 0.5);
    return static_cast<uint8_t>(scaled < 0 ? 0 : scaled > 255 ? 255 : scaled);
  };
  return plat::rgb(channel(c[0]), channel(c[1]), channel(c[2]));
}

bool OverlayReaches(const IntPoint& position, const IntPoint& origin) {
  // Widened to 64 bits before subtracting, so that distant coordinates cannot overflow. Only the
  // mobile's position is tested, edges included: a ship centred just outside the view is left out
  // even if its hull would reach in.
  const int64_t x = static_cast<int64_t>(position.x) - origin.x;
  const int64_t y = static_cast<int64_t>(position.y) - origin.y;
  return x >= 0 && x <= kViewWidth && y >= 0 && y <= kViewHeight;
}

BehaviourLines DescribeBehaviour(const CMobileObject& mobile, const CMobileContainer& mobiles) {
  BehaviourLines lines;
  const CBehavior* behaviour = mobile.GetBehavior();
  // Both lines stay empty without a behaviour, and the caller skips empty lines.
  if (behaviour == nullptr) return lines;
  // Levels count from 0 inside and are shown from 1.
  const int hard = static_cast<int>(mobile.GetLevel()) + 1;
  auto shipName = [&mobiles](uint16_t id, const char* gone) -> std::string {
    // A ship waiting for removal is treated as already gone, so its name is replaced by the
    // caller's fallback text.
    const CMobileObject* ship = mobiles.GetMobile(id);
    return ship != nullptr && (ship->GetFlags() & mobileflag::kPendingRemoval) == 0 ? ship->GetName() : gone;
  };
  constexpr const char* kGone = "ship that just went down";
  switch (behaviour->GetAction()) {
    case Status: {
      static constexpr std::array<const char*, 5> kModes = {"On a route", "following someone", "Hunting", "Evading",
                                                            "Ambient"};
      // The mode indexes the table, so it is checked against the table's size first; being
      // unsigned, it needs no lower check.
      const uint32_t mode = behaviour->GetMode();
      lines.action = Printf("I'm %d Hard!, and I'm %s", hard, mode < kModes.size() ? kModes[mode] : "Unknown behavior");
      break;
    }
    // The temporary name lives until the end of the whole statement, so its c_str() is still valid
    // while Printf runs.
    case Defend: lines.action = Printf("I'm %d Hard!, Defending %s", hard, shipName(behaviour->GetFollowedId(), kGone).c_str()); break;
    case Flee: lines.action = Printf("I'm %d Hard!, Fleeing from %s", hard, shipName(behaviour->GetTargetId(), kGone).c_str()); break;
    case Target: {
      static constexpr std::array<const char*, 4> kTactics = {"Rake Tactic", "Veyra Tactic", "Ramming Tactic",
                                                              "LineOfBattle Tactic"};
      const uint32_t tactic = behaviour->GetTactic();
      lines.action = Printf("I'm %d Hard!, Targeting %s w/ %s", hard, shipName(behaviour->GetTargetId(), "None").c_str(),
                            tactic < kTactics.size() ? kTactics[tactic] : "CircleJerk Tactic");
      const int32_t shot = CBehavior::ShotSequenceEntry(CBehavior::TableLevel(mobile), behaviour->GetShotSequenceIndex());
      const CMobileObject* target = mobiles.GetMobile(behaviour->GetTargetId());
      const double distance =
          target != nullptr ? GetWrappedDistance(mobile.GetPrecisePosition(), target->GetPrecisePosition()) : 0.0;
      // Entry 0 is ball and 2 is chain; any other value reads as grape. This is the only action
      // that fills the second line.
      lines.shot = Printf("with %s  At %6.1fpix dist (%s)", shot == 0 ? "Ball" : shot == 2 ? "Chain" : "Grape", distance,
                          distance < behaviour->GetFiringRange(1) ? "WITHIN RANGE" : "Not in range");
      break;
    }
    default: lines.action = Printf("I'm %d Hard!, ERROR! Unknown Action State", hard); break;
  }
  return lines;
}

void DrawMobileOverlay(const CMobileObject& mobile, const CMobileContainer& mobiles, bool isPlayer,
                       plat::DeviceContext& dc, const IntPoint& origin, const plat::Point& offset) {
  // All the early returns come before the device context is touched, so none of them has anything
  // to restore.
  if (!mobile.HasComponents() || (mobile.GetFlags() & mobileflag::kPendingRemoval) != 0) return;
  // A launch aboard its ship is not drawn.
  if (const CLaunch* launch = mobile.AsLaunch(); launch != nullptr && !launch->IsAway()) return;
  if (!OverlayReaches(mobile.GetPosition(), origin)) return;
  const COutlineMgr* outline = mobile.GetCommittedOutline();
  if (outline == nullptr) return;
  // Negating the offset moves the drawing by it: with offset (10, 20) the origin becomes (-10,
  // -20) and view point (0, 0) lands at (10, 20). Everything below, the fixed text places
  // included, moves along.
  const plat::Point oldOrg = dc.setWindowOrg({-offset.x, -offset.y});
  const plat::Pen oldPen = dc.pen();

  // A sailing ship's sail lines: from six outline points outward, the longer the more sail.
  if (mobile.AsSailingShip() != nullptr) {
    const CPolygon2D& hull = outline->GetHullPolygon();
    const double s = mobile.GetSailSetting();
    const DoublePoint centre = mobile.GetPrecisePosition();
    dc.selectPen(plat::Pen::solid(kSailLineColour));
    for (const SailLine& sail : kSailLines) {
      // An outline with fewer points loses only the lines whose point it lacks.
      if (sail.point >= hull.GetCount()) continue;
      const DoublePoint& p = hull.GetPoint(sail.point);
      // Scales the point's distance from the centre. Half sail at point 0 gives 1 + 1.5 x 0.5 =
      // 1.75, and no sail gives 1, so the stroke shrinks to nothing on the outline.
      const double factor = 1.0 + sail.perSail * s;
      const DoublePoint end{centre.x + (p.x - centre.x) * factor, centre.y + (p.y - centre.y) * factor};
      const std::array<plat::Point, 2> stroke = {Relative(p, origin), Relative(end, origin)};
      dc.polyline(stroke);
    }
    // Put back here so that the section polygons are not edged in the sail lines' colour.
    dc.selectPen(oldPen);
  }

  if (const HullRecord* hull = mobile.GetHull()) {
    for (int s = 0; s < HullRecord::kSections; ++s) {
      const CPolygon2D& section = outline->GetSectionPolygon(s);
      std::vector<plat::Point> corners;
      for (uint32_t i = 0; i < section.GetCount(); ++i) corners.push_back(Relative(section.GetPoint(i), origin));
      // The section's colour darkens towards black as its integrity falls. The old brush goes back
      // after each section, so no brush made here stays selected.
      const plat::Brush oldBrush = dc.selectBrush(plat::Brush::solid(SectionColour(s, hull->sections[static_cast<size_t>(s)])));
      if (!corners.empty()) dc.polygon(corners);
      dc.selectBrush(oldBrush);
    }
  }
  const CPolygon2D& hullLine = outline->GetHullPolygon();
  std::vector<plat::Point> line;
  // Stops at ten points or at the polygon's own count, whichever is lower, and does not join the
  // last point to the first.
  for (uint32_t i = 0; i < kOutlinePoints && i < hullLine.GetCount(); ++i) line.push_back(Relative(hullLine.GetPoint(i), origin));
  dc.selectPen(plat::Pen::solid(kOutlineColour));
  if (!line.empty()) dc.polyline(line);
  if (const CWaypointRoute* route = mobile.GetRoute()) {
    dc.selectPen(plat::Pen::solid(kRouteColour));
    DrawRoute(*route, dc, origin);
  }

  // Drawn before the text background is changed below, so these figures keep the caller's
  // background and mode.
  if (isPlayer) {
    dc.textOut(kSpeedAt.x, kSpeedAt.y, Printf("S(%d) =%6.2f", mobile.GetClassCode(), mobile.GetSpeedFactor() * 100.0));
    dc.textOut(kAccelAt.x, kAccelAt.y, Printf("A(%d) =%6.2f", mobile.GetClassCode(), mobile.GetAccelFactor() * 100.0));
    dc.textOut(kManoeuvreAt.x, kManoeuvreAt.y,
               Printf("M(%d) =%6.2f", mobile.GetClassCode(), mobile.GetManoeuvreFactor() * 100.0));
    dc.textOut(kLocationAt.x, kLocationAt.y, Printf("Loc(%d, %d)", mobile.GetPosition().x, mobile.GetPosition().y));
  }
  // Opaque text on a plain background keeps the labels readable over the coloured sections. Both
  // settings are saved for the caller.
  const plat::ColorRef oldBk = dc.setBkColor(kTextBackground);
  const plat::BkMode oldMode = dc.setBkMode(plat::BkMode::Opaque);
  // The label hangs on the outline's first point, and front() must not be called on an empty line.
  if (!line.empty())
    dc.textOut(line.front().x - kTextShift, line.front().y - kTextShift, Printf("%7.3f%%", mobile.GetDamage() * 100.0));
  if (mobile.IsAiControlled()) {
    const BehaviourLines lines = DescribeBehaviour(mobile, mobiles);
    // The two lines stand 16 units above and below the ship's position, so they do not cover each
    // other.
    const plat::Point at = Relative(mobile.GetPrecisePosition(), origin);
    if (!lines.shot.empty()) dc.textOut(at.x - kTextShift, at.y + kTextShift, lines.shot);
    if (!lines.action.empty()) dc.textOut(at.x - kTextShift, at.y - kTextShift, lines.action);
  }
  // Restored before the trail, which therefore starts from the caller's background colour.
  dc.setBkColor(oldBk);
  dc.setBkMode(oldMode);

  // The trail is drawn only for mobiles the computer does not steer; the behaviour text above is
  // only for those it does.
  if (!mobile.IsAiControlled()) {
    if (const TrailRecord* trail = mobile.GetTrail()) {
      // The stored count is capped at the record's capacity, so the loop cannot read past its
      // points.
      const int count = std::min<int>(trail->count, TrailRecord::kPoints);
      std::vector<plat::Point> points;
      for (int i = 0; i < count; ++i)
        points.push_back(Relative({static_cast<double>(trail->points[static_cast<size_t>(i)].x),
                                   static_cast<double>(trail->points[static_cast<size_t>(i)].y)},
                                  origin));
      // Saved around the marks and set back after them, so that a change of background colour
      // while marking does not reach the caller.
      const plat::ColorRef background = dc.bkColor();
      // Point 0 is the newest and the last one the oldest. A single point gets only the newest
      // mark, as there is no line to draw and both ends are the same.
      if (points.size() > 1) {
        dc.polyline(points);
        DrawMark(dc, points.back(), kOldestTrailColour);
      }
      if (!points.empty()) DrawMark(dc, points.front(), kNewestTrailColour);
      dc.setBkColor(background);
    }
  }
  // The pen and origin saved at the start go back last, so the next mobile begins from the
  // caller's state instead of adding to this one's shift.
  dc.selectPen(oldPen);
  dc.setWindowOrg(oldOrg);
}

void DrawMobileOverlays(const CMobileContainer& mobiles, const CMobileObject* player, plat::DeviceContext& dc,
                        const IntPoint& origin, const plat::Point& offset) {
  // Counts down, so the mobile in slot 0 is drawn last and lies on top where overlays overlap.
  // Empty slots are skipped, and a null player matches no mobile, so the player's figures are then
  // left out.
  for (int slot = CMobileContainer::kActiveSlots - 1; slot >= 0; --slot)
    if (const CMobileObject* mobile = mobiles.GetActiveMobile(slot))
      DrawMobileOverlay(*mobile, mobiles, mobile == player, dc, origin, offset);
}

}  // namespace scene
