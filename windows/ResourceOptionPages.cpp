// The resource panel's chart menu (the chart window's switches, its port filters and a short
// briefing) and its options page (the game's option word and the mixer's three volumes). Both
// change only what their owners keep, and read it back on every paint.
#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/Game.h"
#include "core/GameOptions.h"
#include "sim/MobileObject.h"
#include "sim/World.h"
#include "windows/ResourceWnd.h"
#include "windows/WorldWnd.h"

using namespace resource;

namespace {

constexpr int kWidth = 128;
constexpr int kButtonHeight = 32;
constexpr int kFirstPageRow = 4;
constexpr int kLastRow = 21;
constexpr int kPortraitTop = 192;

// --- The chart menu ----------------------------------------------------------------------------

// Sub-pages of page 11.
enum ChartSubPage : uint32_t { kMenu = 0, kPortFilters = 1, kBriefing = 2 };

// One button per pair of rows from row 4; its frame is the base plus the switch it shows.
enum class ChartButton { kTitle, kFollow, kMarkerOnShip, kShowMarker, kShipNames, kPortNames, kFilters, kCargo,
                         kBriefing };
struct ChartMenuRow {
  ChartButton button;
  uint32_t frame;
};
constexpr std::array<ChartMenuRow, 9> kChartMenuRows = {{{ChartButton::kTitle, 13},
                                                     {ChartButton::kFollow, 0},
                                                     {ChartButton::kMarkerOnShip, 2},
                                                     {ChartButton::kShowMarker, 4},
                                                     {ChartButton::kShipNames, 6},
                                                     {ChartButton::kPortNames, 8},
                                                     {ChartButton::kFilters, 10},
                                                     {ChartButton::kCargo, 11},
                                                     {ChartButton::kBriefing, 12}}};
// Frames 0..9 (each switch off and on) come from the first strip, 10..13 from the second.
constexpr uint32_t kSwitchFrames = 10;
constexpr uint32_t kPlainFrames = 4;

// The port filter rows (sub-page 1).
constexpr int kFilterBackRow = 4;
constexpr int kShowAllRow = 5;
constexpr int kFirstNationRow = 6;
constexpr int kHideAllRow = 18;
constexpr int kFriendlyRow = 19;
constexpr int kEnemyRow = 20;
constexpr int kPortNamesRow = 21;
// Nations 12 and 13 have no row of their own.
constexpr std::array<const char*, 12> kNationRows = {"Anglish", "Darn",  "Northern Pirate", "Southern Pirate",
                                                     "Ionacian", "Vandal", "Zu",            "Native",
                                                     "Panton",  "Bossian", "Satch",         "Bengal"};
constexpr uint32_t kHostile = 2;

// The briefing (sub-page 2): its picture's place and the colour without it, its title lines and
// the column of objectives.
constexpr int kBriefingHeight = 288;
constexpr int kBriefingBackRows[] = {4, 5};
constexpr plat::Rect kTitleName{16, 224, 112, 256};
constexpr plat::Rect kTitleAct{16, 240, 112, 272};
constexpr plat::Rect kObjectives{8, 272, 120, 472};
constexpr size_t kObjectiveLineChars = 26;
constexpr int kObjectiveLinePixels = 16;
constexpr int kObjectiveGap = 24;

// --- The options page -------------------------------------------------------------------------

// Frame i of the option strips stands at row 6 + i for the option bit of the same place.
constexpr int kFirstOptionRow = 6;
constexpr std::array<uint16_t, 13> kOptionRows = {
    GameOptions::kFullScreen,    GameOptions::kAlphaBlending, GameOptions::kAlphaBlendingTextures,
    GameOptions::kClouds,        GameOptions::kShipSmokeAndFire, GameOptions::kCannonFire,
    GameOptions::kWaterRipple,   GameOptions::kShipWake,      GameOptions::kOceanSound,
    GameOptions::kCdAudio,       GameOptions::kSoundEffects,  GameOptions::kRemBars,
    GameOptions::kToolTips};
constexpr int kOptionsTitleHeight = 32;
// The volume rows: mixer lines 0..2 at rows 19..21.
constexpr int kFirstVolumeRow = 19;
constexpr std::array<const char*, 3> kVolumeLabels = {"Master", "SFX", "Music"};
constexpr uint32_t kVolumeBackgrounds = 4;
// Level n of ten shows n bars; a click picks the level under it, 8 pixels a level from x 35.
constexpr int kBarsLeft = 35;
constexpr int kBarsRight = 125;
constexpr int kBarPitch = 9;
constexpr int kLevelPixelsShift = 3;
constexpr uint32_t kNoLevel = 11;
constexpr int kLevelBase = 5;
constexpr int kLevelStep = 25;

}  // namespace

void CResourceWnd::LoadOptionPageImages() {
  // Mended: the two strips are kept apart, so that a missing first one leaves its rows empty
  // rather than moving the second one's frames onto them.
  chartMenuButtons_.Create(kWidth, kButtonHeight, kSwitchFrames);
  chartMenuButtons_.AddStripFromFile(MenuPath("Resource\\ChartPanel.BMP"), kSwitchFrames, false);
  chartMenuPlainButtons_.Create(kWidth, kButtonHeight, kPlainFrames);
  chartMenuPlainButtons_.AddStripFromFile(MenuPath("Resource\\ChartPanel_NonDepressed.BMP"), kPlainFrames, false);
  volumeRowBackgrounds_.Create(kWidth, kRowHeight, kVolumeBackgrounds);
  volumeRowBackgrounds_.AddStripFromFile(MenuPath("Resource\\GameOptions_Blanks.BMP"), kVolumeBackgrounds, false);
  const auto options = static_cast<uint32_t>(kOptionRows.size());
  optionButtons_.Create(kWidth, kRowHeight, options);
  optionButtons_.AddStripFromFile(MenuPath("Resource\\GameOptions.BMP"), options, false);
  optionButtonsDown_.Create(kWidth, kRowHeight, options);
  optionButtonsDown_.AddStripFromFile(MenuPath("Resource\\GameOptions_Depressed.BMP"), options, false);
  optionsTitle_.LoadFromBaggage(MenuPath("Resource\\GameOptions_Label.BMP"), false);
}

// --- Page 11: the chart menu ---------------------------------------------------------------------

void CResourceWnd::DrawChartMenuPage(CDib& frame) {
  if (chartSubPage_ == kPortFilters) {
    DrawPortFilterRows(frame);
    return;
  }
  if (chartSubPage_ == kBriefing) {
    DrawBriefingPage(frame);
    return;
  }
  for (size_t i = 0; i < kChartMenuRows.size(); ++i) {
    uint32_t index = kChartMenuRows[i].frame;
    if (chart_ != nullptr) {
      switch (kChartMenuRows[i].button) {
        case ChartButton::kFollow: index += chart_->followPlayer != 0 ? 1 : 0; break;
        case ChartButton::kShowMarker: index += chart_->showMarker != 0 ? 1 : 0; break;
        case ChartButton::kShipNames: index += chart_->showShipNames != 0 ? 1 : 0; break;
        case ChartButton::kPortNames: index += chart_->showPortNames != 0 ? 1 : 0; break;
        default: break;
      }
    }
    const auto y = static_cast<uint32_t>(kPortraitTop + kButtonHeight * static_cast<int>(i));
    if (index < kSwitchFrames) chartMenuButtons_.CopyFrameTo(index, frame, kWidth, kButtonHeight, 0, 0, 0, y);
    else chartMenuPlainButtons_.CopyFrameTo(index - kSwitchFrames, frame, kWidth, kButtonHeight, 0, 0, 0, y);
  }
}

void CResourceWnd::DrawPortFilterRows(CDib& frame) {
  DrawButtonRow(frame, kFilterBackRow, "Back to chart menu", kLit, plat::dt::Center);
  DrawButtonRow(frame, kShowAllRow, "Show all ports", kNormal, plat::dt::Center);
  for (size_t n = 0; n < kNationRows.size(); ++n) {
    const bool shown = chart_ != nullptr && chart_->portFilter[n] != 0;
    DrawButtonRow(frame, kFirstNationRow + static_cast<int>(n), kNationRows[n], shown ? kDown : kNormal,
                  plat::dt::Center);
  }
  DrawButtonRow(frame, kHideAllRow, "Hide all ports", kNormal, plat::dt::Center);
  DrawButtonRow(frame, kFriendlyRow, "All friendly", kNormal, plat::dt::Center);
  DrawButtonRow(frame, kEnemyRow, "All enemy", kNormal, plat::dt::Center);
  const bool names = chart_ != nullptr && chart_->showPortNames != 0;
  DrawButtonRow(frame, kPortNamesRow, "Port names", names ? kDown : kNormal, plat::dt::Center);
}

void CResourceWnd::DrawBriefingPage(CDib& frame) {
  if (HasBriefingPicture())
    briefingPicture_->CopyTo(frame, kWidth, kBriefingHeight, 0, 0, 0, kPortraitTop);
  else
    frame.FillRect(0, kPortraitTop, kWidth, kBriefingHeight, 0, 0, 64);
  if (chart_ == nullptr) return;
  const missiontext::MissionEntry& mission = chart_->BriefingTexts();
  plat::DeviceContext& dc = frame.memoryDC();
  const plat::Font font = dc.selectFont(font_);
  const plat::ColorRef colour = dc.setTextColor(kTextColour);
  constexpr uint32_t kTitleFormat = plat::dt::Center | plat::dt::VCenter | plat::dt::SingleLine;
  // A title that ends in "Act" and its number stands as two lines, the name above the act.
  // Without "Act" (where the cut is not defined) the whole title breaks into the two lines' room.
  const std::string_view title = mission.title;
  const size_t act = title.find("Act");
  if (act == std::string_view::npos) {
    dc.drawText(title, plat::Rect{kTitleName.left, kTitleName.top, kTitleAct.right, kTitleAct.bottom},
                plat::dt::Center | plat::dt::WordBreak);
  } else {
    // The character before "Act", the space between the two, belongs to neither line.
    dc.drawText(title.substr(0, act > 0 ? act - 1 : 0), kTitleName, kTitleFormat);
    dc.drawText(title.substr(act), kTitleAct, kTitleFormat);
  }
  plat::Rect r = kObjectives;
  for (const std::string& line : mission.objectives) {
    dc.drawText(line, r, plat::dt::WordBreak);
    r.top += static_cast<int32_t>(line.size() / kObjectiveLineChars) * kObjectiveLinePixels + kObjectiveGap;
  }
  dc.setTextColor(colour);
  dc.selectFont(font);
}

void CResourceWnd::ClickChartMenuPage(int row) {
  if (row < kFirstPageRow || row > kLastRow) return;
  if (chartSubPage_ == kPortFilters) {
    ClickPortFilterRow(row);
    return;
  }
  if (chartSubPage_ == kBriefing) {
    for (int back : kBriefingBackRows) {
      if (row != back) continue;
      chartSubPage_ = kMenu;
      if (briefingPicture_ != nullptr) briefingPicture_->Destroy();
    }
    return;
  }
  const CMobileObject* player = game_.PlayerMobile();
  switch (kChartMenuRows[static_cast<size_t>((row - kFirstPageRow) / 2)].button) {
    case ChartButton::kTitle: break;
    case ChartButton::kFollow:
      if (player != nullptr && chart_ != nullptr) chart_->followPlayer = chart_->followPlayer != 0 ? 0 : 1;
      break;
    case ChartButton::kMarkerOnShip:
      if (chart_ != nullptr) chart_->PutMarkerOnPlayerShip();
      break;
    case ChartButton::kShowMarker:
      if (chart_ != nullptr) chart_->showMarker = chart_->showMarker != 0 ? 0 : 1;
      break;
    case ChartButton::kShipNames:
      if (chart_ != nullptr) chart_->showShipNames = chart_->showShipNames != 0 ? 0 : 1;
      break;
    case ChartButton::kPortNames:
      if (chart_ != nullptr) chart_->showPortNames = chart_->showPortNames != 0 ? 0 : 1;
      break;
    case ChartButton::kFilters: chartSubPage_ = kPortFilters; break;
    case ChartButton::kCargo: ViewCargo(); break;
    case ChartButton::kBriefing: OpenBriefing(); break;
  }
}

void CResourceWnd::OpenBriefing() {
  chartSubPage_ = kBriefing;
  if (briefingPicture_ == nullptr) briefingPicture_ = std::make_unique<CDib>();
  briefingPicture_->LoadFromBaggage(MenuPath("Resource\\Briefing_screen.BMP"), false);
}

void CResourceWnd::ClickPortFilterRow(int row) {
  if (row == kFilterBackRow) {
    chartSubPage_ = kMenu;
    return;
  }
  if (chart_ == nullptr) return;
  auto& filters = chart_->portFilter;
  const CMobileObject* player = game_.PlayerMobile();
  const CWorld* world = game_.World();
  if (row == kShowAllRow || row == kHideAllRow) {
    filters.fill(row == kShowAllRow ? 1 : 0);
  } else if (row >= kFirstNationRow && row < kFirstNationRow + static_cast<int>(kNationRows.size())) {
    uint8_t& filter = filters[static_cast<size_t>(row - kFirstNationRow)];
    filter = filter != 0 ? 0 : 1;
  } else if ((row == kFriendlyRow || row == kEnemyRow) && player != nullptr) {
    // Relations are the world's, read as they stand; a game without a world shows every nation
    // at peace with the player.
    for (size_t n = 0; n < filters.size(); ++n) {
      const uint32_t relation =
          world != nullptr ? world->GetRelation(static_cast<int32_t>(n), player->GetNation()) : 0;
      filters[n] = (relation == kHostile) == (row == kEnemyRow) ? 1 : 0;
    }
  } else if (row == kPortNamesRow) {
    chart_->showPortNames = chart_->showPortNames != 0 ? 0 : 1;
  }
}

// --- Page 12: the options -------------------------------------------------------------------------

void CResourceWnd::DrawOptionsPage(CDib& frame) {
  optionsTitle_.CopyTo(frame, kWidth, kOptionsTitleHeight, 0, 0, 0, kPortraitTop);
  const uint16_t word = game_.options.word;
  for (size_t i = 0; i < kOptionRows.size(); ++i) {
    const CImagelistDib& strip = (word & kOptionRows[i]) != 0 ? optionButtonsDown_ : optionButtons_;
    const auto y = static_cast<uint32_t>(RowTop(kFirstOptionRow + static_cast<int>(i)));
    strip.CopyFrameTo(static_cast<uint32_t>(i), frame, kWidth, kRowHeight, 0, 0, 0, y);
  }
  for (size_t line = 0; line < kVolumeLabels.size(); ++line) {
    const int y = RowTop(kFirstVolumeRow + static_cast<int>(line));
    volumeRowBackgrounds_.CopyFrameTo(static_cast<uint32_t>(line), frame, kWidth, kRowHeight, 0, 0, 0,
                                      static_cast<uint32_t>(y));
    DrawPanelText(frame, kVolumeLabels[line], y, plat::dt::VCenter | plat::dt::SingleLine, 1);
    // Truncated toward zero: volumes below 30 show no bar.
    const int level = (static_cast<int>(game_.mixer.GetVolume(static_cast<int>(line))) - kLevelBase) / kLevelStep;
    DrawVolumeBars(frame, y, level);
  }
}

void CResourceWnd::DrawVolumeBars(CDib& frame, int y, int n) {
  for (int i = 1; i <= n; ++i) {
    const int red = i < 4 ? 0 : 192 - 16 * std::abs(i - 6);
    const int green = i < 8 ? 64 + 16 * (i - 1) : 0;
    const auto r = static_cast<uint8_t>(red), g = static_cast<uint8_t>(green);
    const auto left = static_cast<uint32_t>(kBarsLeft + kBarPitch * (i - 1));
    const auto top = static_cast<uint32_t>(y + 3);
    frame.FillRect(left, top, 4, 10, r, g, 0);
    frame.FillRect(left + 5, top, 3, 10, r, g, 0);
  }
}

void CResourceWnd::ClickOptionsPage(int row, int x) {
  if (row >= kFirstOptionRow && row < kFirstOptionRow + static_cast<int>(kOptionRows.size())) {
    // Full screen switches the display (leaving it when it is on); every other option flips
    // its bit and keeps it in the settings.
    game_.options.Toggle(kOptionRows[static_cast<size_t>(row - kFirstOptionRow)]);
    return;
  }
  if (row >= kFirstVolumeRow && row < kFirstVolumeRow + static_cast<int>(kVolumeLabels.size())) {
    const uint32_t level = x > kBarsLeft && x < kBarsRight ? static_cast<uint32_t>((x - kBarsLeft) >> kLevelPixelsShift)
                                                           : kNoLevel;
    game_.SetMixerVolume(row - kFirstVolumeRow, level);
  }
}
