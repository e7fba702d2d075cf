// The sea view's task bar: the crew on each job in six columns, dragged to move men between jobs,
// the five officers' icons and the three damage indicators.
#include <algorithm>
#include <cmath>

#include "core/Game.h"
#include "base/VeyraMessage.h"
#include "graphics/Viewport.h"
#include "platform/System.h"
#include "sim/CrewMobileObject.h"
#include "sim/MobileClassTables.h"
#include "sim/MobileObject.h"
#include "sim/MobileWithSails.h"
#include "windows/HighSeaWnd.h"
#include "windows/PlayScreenLayout.h"

namespace {

constexpr int32_t kReserve = 5;  // the last column: the men held in reserve
constexpr int32_t kTaskBarTypes = 10;

// Hit codes.
constexpr uint32_t kFirstIconCode = 1;
constexpr uint32_t kLastIconCode = 5;
constexpr uint32_t kFirstColumnCode = 6;
constexpr uint32_t kReserveCode = 11;
constexpr uint32_t kFirstDamageCode = 12;
constexpr uint32_t kLastDamageCode = 14;
// The officers' pages follow the panel's first three.
constexpr int32_t kFirstOfficerPage = 4;

// Tips by hit code 1..14 (three keep the blanks they were written with).
constexpr const char* kTips[] = {"Gunnery   ",
                                 "Sailing   ",
                                 "Repair/ Damage Control",
                                 "Marines   ",
                                 "Reserves/ Men Below",
                                 "Men on Port Guns",
                                 "Men on Starboard Guns",
                                 "Men on Sails and Rigging",
                                 "Men on Repair",
                                 "Men on Marines",
                                 "Men held in Reserve",
                                 "Damage to Guns",
                                 "Damage to Sails",
                                 "Damage to Hull"};
constexpr const char* kDamageNames[3] = {"Gun Damage", "Sail Damage", "Hull Damage"};

// Colour bands of a column's rows: its end rows, the empty rows, the filled rows, the row of a
// requested move.
constexpr int32_t kBandEnd = 0;
constexpr int32_t kBandEmpty = 1;
constexpr int32_t kBandFilled = 2;
constexpr int32_t kBandRequested = 4;

// The count over a column: glyphs 5 pixels apart, centred by their number; the reserve column's
// offsets are 8 more. Counts of 1000 men and more are not shown.
constexpr int32_t kDigitAdvance = 5;
constexpr int32_t kDigitOffsets[3] = {5, 3, 0};
constexpr int32_t kWideDigitShift = 8;
constexpr uint32_t kMostShownCount = 999;
constexpr int32_t kCountGap = 3;  // rows between the count's bottom and the column's top
constexpr uint32_t kNormalGlyphRow = 0;
constexpr uint32_t kDraggedGlyphRow = 2;

// Icon frames: selected, hovered and plain; the marines' icon animates while the line holds.
constexpr uint32_t kIconSelected = 0;
constexpr uint32_t kIconHovered = 3;
constexpr uint32_t kIconPlain = 2;
constexpr uint32_t kMarinesIcon = 4;
constexpr uint32_t kReelFrames[10] = {0, 0, 0, 1, 1, 2, 2, 2, 1, 1};
constexpr uint32_t kLineHolds = 1;

// Damage frames 0..11 from the guns', the sails' and the hull's state.
constexpr int32_t kDamageSteps = 12;
constexpr double kSailDamageScale = 11.99999988;
constexpr double kHullDamageScale = 11.0;

// The damage menu's look: a grey box with its one item greyed out.
constexpr plat::ColorRef kPopupFace = plat::rgb(192, 192, 192);
constexpr plat::ColorRef kPopupEdge = plat::rgb(0, 0, 0);
constexpr plat::ColorRef kPopupText = plat::rgb(128, 128, 128);
constexpr int32_t kPopupPadding = 4;

// Whether a value lies strictly between two bounds, as every hit test of the task bar asks.
bool Between(int32_t v, int32_t low, int32_t high) { return v > low && v < high; }

int32_t DamageFrame(double v) { return std::clamp(static_cast<int32_t>(std::isnan(v) ? 0.0 : v), 0, kDamageSteps - 1); }

}  // namespace

bool CHighSeaWnd::SetTaskBarShipType(int32_t type) {
  if (type < 0 || type >= kTaskBarTypes || Followed() == nullptr) return false;
  for (int32_t j = 0; j < kColumns; ++j) {
    const CrewTableRecord record = GetCrewTableRecord(type, j);
    columnScale[static_cast<size_t>(j)] = record.men;
    columnHeight[static_cast<size_t>(j)] = record.barWidth;
    if (j != kReserve) crewSliders[static_cast<size_t>(j)] = 0;
  }
  taskBarReady = 1;
  return true;
}

void CHighSeaWnd::SetCrewSlider(uint32_t column, uint32_t value) {
  if (column < crewSliders.size()) crewSliders[column] = value;
}

uint32_t CHighSeaWnd::HitTestTaskBar(plat::Point p) const {
  auto overIcon = [&p](int i) { return Between(p.x, kIconX[static_cast<size_t>(i)], kIconX[static_cast<size_t>(i)] + kOfficerIconSize); };
  if (p.y > kDamageLineTop) {
    if (p.x < kIconX[3]) {
      for (int i = 0; i < 3; ++i)
        if (overIcon(i))
          return p.y < kIconDamageSplit ? kFirstDamageCode + static_cast<uint32_t>(i) : kFirstIconCode + static_cast<uint32_t>(i);
    } else {
      for (int i = 3; i < kOfficers; ++i)
        if (overIcon(i)) return kFirstIconCode + static_cast<uint32_t>(i);
    }
  }
  auto overColumn = [&](int c) {
    const size_t i = static_cast<size_t>(c);
    return Between(p.x, kCrewColumnX[i], kCrewColumnX[i] + kCrewColumnWidth[i]) &&
           (c == kReserve || p.y > kCrewColumnBaseline - columnHeight[i]);
  };
  const int first = p.x < kCrewColumnX[4] ? 0 : 4;
  const int last = p.x < kCrewColumnX[4] ? 3 : kReserve;
  for (int c = first; c <= last; ++c)
    if (overColumn(c)) return kFirstColumnCode + static_cast<uint32_t>(c);
  return 0;
}

uint32_t CHighSeaWnd::TaskBarCodeUnder(plat::Point screen) const {
  const plat::Point p{screen.x - SeaViewRect.left, screen.y - SeaViewRect.top};
  return p.y > kTaskBarTop && p.y < kCrewColumnBaseline ? HitTestTaskBar(p) : 0;
}

plat::Rect CHighSeaWnd::ClearOfCrewCounts(const plat::Rect& tip) const {
  // Mended: a task-bar tip opened over the count it names; it stands above the highest count,
  // so that widened to fit its text it covers none either.
  int32_t top = tip.bottom;
  for (size_t k = 0; k < columnHeight.size(); ++k) {
    if (columnHeight[k] <= 0) continue;
    const int32_t countBottom = kCrewColumnBaseline - 1 - columnHeight[k] - kCountGap;
    top = std::min(top, countBottom - (kDigitGlyphHeight - 1));
  }
  return tip.offset(0, std::min(top - tip.bottom, 0));
}

std::string CHighSeaWnd::TaskBarTip(uint32_t code) {
  if (code < kFirstIconCode || code > kLastDamageCode) return {};
  return kTips[code - kFirstIconCode];
}

// --- Drawing -------------------------------------------------------------------------------------

void CHighSeaWnd::DrawTaskBar(CDib& frame) {
  const CMobileObject* followed = Followed();
  const CCrewMobileObject* crew = followed != nullptr ? followed->GetCrew() : nullptr;
  if (crew == nullptr) return;
  for (int32_t k = 0; k < kColumns; ++k) {
    const double fraction = crew->GetJobFraction(k);
    DrawCrewColumn(frame, k, fraction);
    DrawCrewCount(frame, k, fraction, crew->GetMen());
  }
  DrawIconsAndDamage(frame, *followed);
}

void CHighSeaWnd::DrawCrewColumn(CDib& frame, int32_t column, double fraction) {
  const size_t k = static_cast<size_t>(column);
  const int32_t height = columnHeight[k];
  if (height <= 0) return;
  // One pixels-per-man ratio for every column: the fraction is of the reserve's full scale.
  const double filled = std::floor(fraction * columnHeight[kReserve] + 0.5);
  const bool reserve = column == kReserve;
  const CDib& bands = reserve ? largeColourBand_ : colourBand_;
  const int32_t width = kCrewColumnWidth[k];
  const int32_t x = SeaViewRect.left + kCrewColumnX[k];
  const int32_t bandRow = static_cast<int32_t>(bands.rows()) - 1;
  for (int32_t r = 0; r <= height; ++r) {
    int32_t band = r == 0 || r == height ? kBandEnd : r <= filled ? kBandFilled : kBandEmpty;
    if (!reserve && crewSliders[k] != filled && static_cast<uint32_t>(r) == crewSliders[k]) band = kBandRequested;
    if (bands.width() < static_cast<uint32_t>((band + 1) * width)) continue;
    const uint16_t* src = bands.GetPixelAddress(band * width, bandRow);
    for (int32_t c = 0; c < width && src != nullptr; ++c)
      if (uint16_t* dst = frame.GetPixelAddress(x + c, kCrewColumnBaseline - 1 - r)) *dst = src[c];
  }
}

void CHighSeaWnd::DrawCrewCount(CDib& frame, int32_t column, double fraction, uint32_t men) {
  const size_t k = static_cast<size_t>(column);
  const int32_t height = columnHeight[k];
  const double reserveScale = columnScale[kReserve];
  const bool dragged = draggedColumn == column;
  uint32_t count = 0;
  if (column != kReserve) {
    const double shown = dragged && height > 0 ? crewSliders[k] / static_cast<double>(height) * columnScale[k]
                                               : fraction * reserveScale;
    count = static_cast<uint32_t>(std::max(std::floor(shown + 0.5), 0.0));
    countAccumulator += fraction * reserveScale;
  } else {
    // The reserve shows the men not counted in a job column, never fewer than none.
    const double placed = std::floor(countAccumulator + 0.5);
    count = placed > men ? men : men - static_cast<uint32_t>(placed);
    countAccumulator = 0.0;
  }
  // Settled: a column that is not drawn shows no count either.
  if (height <= 0 || count > kMostShownCount) return;
  const int32_t top = kCrewColumnBaseline - 1 - height;
  DrawDigits(frame, count, SeaViewRect.left + kCrewColumnX[k], top - kCountGap, kCrewColumnWidth[k],
             dragged ? kDraggedGlyphRow : kNormalGlyphRow);
}

void CHighSeaWnd::DrawDigits(CDib& frame, uint32_t count, int32_t x, int32_t bottom, int32_t width,
                             uint32_t glyphRow) {
  const int digits = count < 10 ? 1 : count < 100 ? 2 : 3;
  int32_t at = x + kDigitOffsets[digits - 1] + (width > kCrewColumnWidth[0] ? kWideDigitShift : 0);
  uint32_t divisor = digits == 1 ? 1 : digits == 2 ? 10 : 100;
  for (int i = 0; i < digits; ++i, at += kDigitAdvance, divisor /= 10)
    DrawGlyph(frame, count / divisor % 10, glyphRow, at, bottom - (kDigitGlyphHeight - 1));
}

void CHighSeaWnd::DrawGlyph(CDib& frame, uint32_t glyph, uint32_t glyphRow, int32_t x, int32_t y) {
  SpriteBlock block{int64_t{glyph} * kDigitGlyphWidth, int64_t{glyphRow} * kDigitGlyphHeight, kDigitGlyphWidth,
                    kDigitGlyphHeight, x, y};
  if (block.sx + block.w > digitFont_.width() || block.sy + block.h > digitFont_.rows()) return;
  if (!ClipBlock(block, SeaViewClipOf(frame))) return;
  digitFont_.CopyKeyedTo(frame, 0, 0xFF, 0, static_cast<uint32_t>(block.w), static_cast<uint32_t>(block.h),
                         static_cast<uint32_t>(block.sx), static_cast<uint32_t>(block.sy),
                         static_cast<uint32_t>(block.dx), static_cast<uint32_t>(block.dy));
}

void CHighSeaWnd::DrawIconsAndDamage(CDib& frame, const CMobileObject& followed) {
  for (uint32_t k = 1; k <= kOfficers; ++k) {
    uint8_t& flash = iconFlash[k - 1];
    uint32_t index = kIconPlain;
    if (flash > 0) {
      index = flash--;
    } else if (k == kMarinesIcon && reelState == kLineHolds) {
      index = kReelFrames[passCounter % 10];
    } else if (k == selectedIcon) {
      index = kIconSelected;
    } else if (k == hoveredIcon) {
      index = kIconHovered;
    }
    iconStrips_[k - 1].CopyFrameKeyedTo(index, frame, 0, 0xFF, 0, kOfficerIconSize, kOfficerIconSize, 0, 0,
                                        static_cast<uint32_t>(SeaViewRect.left + kIconX[k - 1]), kIconRowTop);
  }
  const CMobileWithSails* ship = followed.IsShip() ? followed.AsSailingShip() : nullptr;
  const HullRecord* hull = followed.GetHull();
  const int32_t damage[3] = {
      ship != nullptr ? DamageFrame(ship->GunDamageSteps(kDamageSteps)) : 0,
      ship != nullptr && ship->GetSails().GetSailCount() != 0
          ? DamageFrame(std::floor((1.0 - ship->GetSails().GetMeanCondition()) * kSailDamageScale))
          : 0,
      hull != nullptr ? DamageFrame(std::floor((1.0 - hull->MeanIntegrity()) * kHullDamageScale + 0.5)) : 0};
  for (size_t k = 0; k < 3; ++k)
    damageStrip_.CopyFrameKeyedTo(static_cast<uint32_t>(damage[k]), frame, 0, 0xFF, 0, kDamageIndicatorWidth,
                                  kDamageIndicatorHeight, 0, 0, static_cast<uint32_t>(SeaViewRect.left + kIconX[k]),
                                  kDamageLineTop);
}

void CHighSeaWnd::DrawDamagePopup(CDib& frame) {
  if (damagePopup.empty() || !frame.isSelected()) return;
  plat::DeviceContext dc = frame.memoryDC();
  const plat::TextExtent extent = dc.textExtent(damagePopup);
  const int32_t w = extent.width + 2 * kPopupPadding, h = extent.height + kPopupPadding;
  // Centred on the indicator, kept inside the sea view.
  const int32_t left = std::clamp(damagePopupAt.x - w / 2, SeaViewRect.left, SeaViewRect.right - w);
  const int32_t top = std::clamp(damagePopupAt.y, SeaViewRect.top, SeaViewRect.bottom - h);
  const plat::Rect box{left, top, left + w, top + h};
  dc.fillRect(box, kPopupFace.pixel());
  dc.frameRect(box, plat::Brush::solid(kPopupEdge));
  const plat::BkMode mode = dc.setBkMode(plat::BkMode::Transparent);
  const plat::ColorRef colour = dc.setTextColor(kPopupText);
  dc.drawText(damagePopup, box, plat::dt::Center | plat::dt::VCenter | plat::dt::SingleLine);
  dc.setTextColor(colour);
  dc.setBkMode(mode);
}

// --- Clicks and the drag -------------------------------------------------------------------------

bool CHighSeaWnd::HandleTaskBarClick(plat::Point p) {
  if (!Between(p.y, kTaskBarTop, kCrewColumnBaseline)) return p.y > kTaskBarClickLine;
  const uint32_t code = HitTestTaskBar(p);
  if (code >= kFirstIconCode && code <= kLastIconCode) {
    game_.ShowPanelPage(kFirstOfficerPage + static_cast<int32_t>(code - kFirstIconCode));
    return true;
  }
  if (code >= kFirstColumnCode && code < kReserveCode) {
    StartDrag(static_cast<int32_t>(code - kFirstColumnCode), p);
    return true;
  }
  if (code >= kFirstDamageCode && code <= kLastDamageCode) {
    ShowDamagePopup(code);
    return true;
  }
  return p.y > kTaskBarClickLine;
}

void CHighSeaWnd::ShowDamagePopup(uint32_t code) {
  if (code < kFirstDamageCode || code > kLastDamageCode) return;
  const uint32_t i = code - kFirstDamageCode;
  // Settled: the platform has no popup menus; the one disabled item is drawn over the
  // indicator's centre until the next click, which closes it as a menu's would.
  damagePopup = kDamageNames[i];
  damagePopupAt = {SeaViewRect.left + kIconX[i] + kOfficerIconSize / 2, kTaskBarClickLine};
}

uint32_t CHighSeaWnd::SliderValueAt(int32_t column, int32_t y) const {
  const int32_t height = columnHeight[static_cast<size_t>(column)];
  return static_cast<uint32_t>(std::clamp(kCrewColumnBaseline - y - 1, 0, std::max(height, 0)));
}

void CHighSeaWnd::StartDrag(int32_t column, plat::Point p) {
  const int32_t height = columnHeight[static_cast<size_t>(column)];
  if (exists()) {
    setCapture();
    // The cursor runs up and down the middle of the column only.
    const plat::Point top = clientToScreen({kCrewColumnX[static_cast<size_t>(column)] + 8, kCrewColumnBaseline - height - 1});
    const plat::Rect strip{top.x, top.y, top.x + 1, top.y + height + 1};
    system().clipCursor(&strip);
  }
  draggedColumn = column;
  crewSliders[static_cast<size_t>(column)] = SliderValueAt(column, p.y);
}

void CHighSeaWnd::EndDrag(plat::Point p) {
  const int32_t column = draggedColumn;
  if (column < 0) return;
  draggedColumn = -1;
  if (exists() && system().capture() == this) system().releaseCapture();
  if (plat::System* system = plat::System::currentOrNull()) system->clipCursor(nullptr);
  // The value stays as the last move left it until the game's handler sets the slider; the
  // reserve column's height tells the receiver the pixel scale.
  const uint32_t value = SliderValueAt(column, p.y);
  if (FollowsPlayersShip())
    game_.PostGameMessage(CVM_ChangeMenOnJob(
        game_.PlayerMobileId(), words::EncodeMenOnJob(value, static_cast<uint32_t>(columnHeight[kReserve]) & 0xFF,
                                                      static_cast<uint32_t>(column))));
}
