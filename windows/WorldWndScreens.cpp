// The chart window's other screens: the loading screen, the mission's briefing, the won, failed
// and score pages at its end, and their one button.
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "core/Game.h"
#include "core/Mission.h"
#include "base/VeyraMessage.h"
#include "platform/DeviceContext.h"
#include "platform/System.h"
#include "windows/PlayScreenLayout.h"
#include "windows/WorldWnd.h"

namespace {

constexpr const char* kFontFace = "Arial";

constexpr const char* kLoadingPictureFile = "GameMenus\\front\\loading.bmp";
constexpr const char* kBulletFile = "Mission_Bullet.bmp";
constexpr const char* kSmallBoxFile = "Mission_SmallBox.bmp";
constexpr const char* kLargeBoxFile = "Mission_LargeBox.bmp";
constexpr const char* kBriefFolder = "GameMenus\\MISSION\\BRIEF\\";
// By mission index / 2, so two missions share each picture.
constexpr std::array<const char*, 12> kBriefingPictures = {
    "blockade.bmp", "explosion.bmp", "gundeck.bmp",  "gunroom.bmp",  "line_of_battle.bmp", "night.bmp",
    "night1.bmp",   "night2.bmp",    "sail.bmp",     "shore.bmp",    "surrender.bmp",      "water.bmp"};
// By campaign side.
constexpr std::array<const char*, 4> kSuccessPictures = {
    "GameMenus\\MISSION\\SUCCESS\\angland_sun.bmp", "GameMenus\\MISSION\\SUCCESS\\darn_onesail.bmp",
    "GameMenus\\MISSION\\SUCCESS\\north_pirate.bmp", "GameMenus\\MISSION\\SUCCESS\\south_pirate.bmp"};
constexpr std::array<const char*, 3> kFailurePictures = {"GameMenus\\MISSION\\FAILURE\\adrift.bmp",
                                                         "GameMenus\\MISSION\\FAILURE\\angland_defeat.bmp",
                                                         "GameMenus\\MISSION\\FAILURE\\pirate_shark.bmp"};
constexpr const char* kScoreBackground = "GameMenus\\Front\\multi5background.BMP";
// Rows 2 to 5 of the score table stand on these strips, frames 0 to 3.
constexpr const char* kScoreStripFormat = "GameMenus\\Front\\multi5_strip%u.BMP";
constexpr uint32_t kStripWidth = 450;
constexpr uint32_t kStripHeight = 38;
constexpr uint32_t kStrips = 4;

constexpr const char* kStartText = "Starting Load";
constexpr const char* kNetworkStartText = "Waiting for server to launch...";
constexpr const char* kFirstPageWhileLoading = "Please wait.. loading";

const plat::ColorRef kShadow = plat::rgb(0, 0, 0);
const plat::ColorRef kLightYellow = plat::rgb(230, 220, 50);
const plat::ColorRef kLoadingGold = plat::rgb(135, 128, 10);
const plat::ColorRef kLeaderRed = plat::rgb(255, 0, 0);

constexpr uint32_t kCentredLine = plat::dt::Center | plat::dt::SingleLine;
constexpr uint32_t kCentredMiddle = plat::dt::Center | plat::dt::VCenter | plat::dt::SingleLine;

// The texts that stand in the same place on every page: the title and the instruction line,
// the rectangle of the black pass (the light one lies a pixel up and left of it).
constexpr plat::Rect kTitleRect{110, 10, 530, 40};
constexpr plat::Rect kInstructionRect{110, 430, 530, 479};
constexpr plat::Rect kLoadingLineRect{110, 459, 530, 479};
constexpr plat::Rect kPageRect{20, 60, 404, 420};
// The objective lines end at this row, 20 pixels apart, and grow upward.
constexpr int32_t kObjectiveStep = 20;
constexpr int32_t kLastObjectiveRow = 21;

// The won page's statistics: label column, value boxes, rows 30 pixels apart.
constexpr int32_t kStatsTop = 100;
constexpr int32_t kStatsStep = 30;
constexpr int32_t kShipsSunkBonus = 100;
constexpr size_t kMissionBonusRow = 8;
// Crew of a sunk ship counted as killed beside those shot down.
constexpr uint32_t kCrewPerShipSunk = 57;
// The wider success text of a finished campaign, which shows no statistics.
constexpr int32_t kFinishedTextRight = 560;
constexpr int32_t kTextRight = 320;

// The score table: four columns, 118 pixels apart, rows 72 apart, each a value and a name.
constexpr int32_t kScoreColumns = 4;
constexpr int32_t kScoreRows = 6;  // slots 0..5 play
constexpr uint32_t kPointsPerShipSunk = 250;

plat::DeviceContext* FrameDC(CDib& frame) {
  if (!frame.isSelected() && !frame.SelectIntoMemoryDC()) return nullptr;
  return &frame.memoryDC();
}

// One pass of a text in a colour, the screen font, a transparent background.
void DrawOnce(CDib& frame, const plat::Font& font, const std::string& text, const plat::Rect& rect, uint32_t format,
              plat::ColorRef colour) {
  plat::DeviceContext* dc = FrameDC(frame);
  if (dc == nullptr || text.empty()) return;
  const plat::Font previousFont = dc->selectFont(font);
  const plat::BkMode previousMode = dc->setBkMode(plat::BkMode::Transparent);
  const plat::ColorRef previousColour = dc->setTextColor(colour);
  dc->drawText(text, rect, format);
  dc->setTextColor(previousColour);
  dc->setBkMode(previousMode);
  dc->selectFont(previousFont);
}

// Black in the rectangle, then the colour one pixel up and left.
void DrawShadowed(CDib& frame, const plat::Font& font, const std::string& text, const plat::Rect& rect,
                  uint32_t format, plat::ColorRef colour = kLightYellow) {
  DrawOnce(frame, font, text, rect, format, kShadow);
  DrawOnce(frame, font, text, rect.offset(-1, -1), format, colour);
}

bool CopyKeyed(const CDib& image, CDib& frame, int32_t left, int32_t top) {
  if (left < 0 || top < 0) return false;
  return image.CopyKeyedToRgb(frame, kKeyRgb, image.width(), image.rows(), 0, 0, static_cast<uint32_t>(left),
                              static_cast<uint32_t>(top));
}

bool CopyWholeScreen(const CDib& picture, CDib& frame) {
  return picture.CopyTo(frame, kScreenWidth, kScreenHeight, 0, 0, 0, 0);
}

std::string Unsigned(uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(value));
  return text;
}

// The campaign side's index into the tables of four.
size_t SideIndex(int32_t side) { return static_cast<size_t>(((side % 4) + 4) % 4); }

// One player's row of the score table.
struct ScoreEntry {
  uint32_t slot;
  std::array<uint32_t, kScoreColumns> keys;  // ships sunk, shots fired, shots hit, score
};

// 1 when at least half the shots hit, else 0. Kept quirk: the sum is taken in single
// precision, where the small epsilon vanishes beside any count of shots, so exactly half
// counts. Made safe: more hits than shots (no game records them) count no more than 1.
uint32_t AccuracyTerm(uint16_t hits, uint16_t fired) {
  const float ratio = static_cast<float>(hits) / (static_cast<float>(fired) + FLT_EPSILON);
  return std::floor(ratio + 0.5f) >= 1.0f ? 1 : 0;
}

}  // namespace

// --- Set-up ----------------------------------------------------------------------------------

void CWorldWnd::StartLoadingTexts() {
  briefing_.firstPage = kFirstPageWhileLoading;
  // The game keeps the loading texts, newest first; a new game's list begins with this window.
  if (game_ != nullptr) game_->flow.loadingProgress.assign(1, game_->IsNetworkGame() ? kNetworkStartText : kStartText);
}

void CWorldWnd::LoadScreenArt(const std::string& dataFolder) {
  const std::string folder = dataFolder + kInterfaceFolder;
  loadingPicture_.LoadFromBaggage(dataFolder + kLoadingPictureFile, false);
  objectiveBullet_.LoadFromBaggage(folder + kBulletFile, false);
  smallBox_.LoadFromBaggage(folder + kSmallBoxFile, false);
  largeBox_.LoadFromBaggage(folder + kLargeBoxFile, false);
}

bool CWorldWnd::SetUpMission() {
  const CMission* mission = game_ != nullptr ? game_->Mission() : nullptr;
  if (mission == nullptr) return false;
  const std::string& data = game_->DataFolder();
  const bool campaign = mission->campaignMission != 0;
  LoadRadarFrame(data, game_->flow.night != 0, campaign);
  if (!campaign) {
    // No briefing: the button is pressed at once, and the peers learn this player is ready.
    PressScreenButton();
    const uint32_t slot = game_->LocalPlayerIndex();
    game_->PostGameMessage(CVM_NetConnectStatusUpdate(
        MessageWords{0, words::EncodeConnectStatus({2, static_cast<uint8_t>(slot)})}));
    return true;
  }
  loadingMode = 0;
  briefing_ = missionText_.ReadMission(mission->campaign, mission->missionIndex);
  pageShown_ = 0;
  briefingReady_ = 1;
  screenCode_ = kScreenBriefing;
  // An index past the table gives the folder alone, which does not load.
  const size_t picture = mission->missionIndex / 2;
  briefingPicture_ = std::make_unique<CDib>();
  return briefingPicture_->LoadFromBaggage(
      data + kBriefFolder + (picture < kBriefingPictures.size() ? kBriefingPictures[picture] : ""), false);
}

bool CWorldWnd::LoadDebriefingArt(bool won) {
  if (resultPicture_ != nullptr) resultPicture_->Destroy();
  const CMission* mission = game_ != nullptr ? game_->Mission() : nullptr;
  const std::string data = game_ != nullptr ? game_->DataFolder() : std::string();
  if (resultPicture_ == nullptr) resultPicture_ = std::make_unique<CDib>();
  if (mission != nullptr && mission->campaignMission != 0) {
    int32_t movie = 0;
    if (won && mission->GetCampaignEndMovie(movie)) game_->PlayMovie(movie, this);
    if (won) {
      screenCode_ = kScreenWon;
      resultPicture_->LoadFromBaggage(data + kSuccessPictures[SideIndex(mission->campaign)], false);
    } else {
      screenCode_ = kScreenLost;
      // A cosmetic choice: three failed attempts may show three different pictures.
      const auto pick = static_cast<size_t>(plat::System::current().cosmeticRandom().next()) % kFailurePictures.size();
      resultPicture_->LoadFromBaggage(data + kFailurePictures[pick], false);
    }
  } else {
    screenCode_ = kScreenScores;
    resultPicture_->LoadFromBaggage(data + kScoreBackground, false);
    if (scoreStrips_ == nullptr) {
      scoreStrips_ = std::make_unique<CImagelistDib>();
      scoreStrips_->Create(kStripWidth, kStripHeight, kStrips);
      for (uint32_t strip = 2; strip < 2 + kStrips; ++strip) {
        char name[64];
        std::snprintf(name, sizeof name, kScoreStripFormat, strip);
        scoreStrips_->AddFrameFromFile(data + name, false);
      }
    }
  }
  // A later state 8 of this window would show the loading screen again.
  loadingMode = 1;
  return true;
}

// --- Drawing ---------------------------------------------------------------------------------

const plat::Font& CWorldWnd::ScreenFont() {
  // Settled: the loading screen makes it first in the game's order of states; any screen that
  // comes first makes it the same way.
  if (screenFont_ == nullptr) {
    const float scale = game_ != nullptr ? game_->settings.fontScale : 1.0f;
    screenFont_ = std::make_unique<plat::Font>(plat::Font::createPointFont(static_cast<int32_t>(scale * 100), kFontFace));
  }
  return *screenFont_;
}

bool CWorldWnd::DrawLoadingScreen(CDib& frame) {
  const plat::Font& font = ScreenFont();
  // Between new texts the frame keeps the last loading screen.
  if (loadingScreenDirty == 0) return true;
  CopyWholeScreen(loadingPicture_, frame);
  if (game_ != nullptr && !game_->flow.loadingProgress.empty()) {
    const std::string& text = game_->flow.loadingProgress.front();
    DrawOnce(frame, font, text, kLoadingLineRect, kCentredLine, kShadow);
    DrawOnce(frame, font, text, kLoadingLineRect.offset(-1, -1), kCentredLine, kLoadingGold);
  }
  loadingScreenDirty = 0;
  return true;
}

bool CWorldWnd::DrawBriefing(CDib& frame, const plat::Rect& /*area*/) {
  if (loadingMode != 0) return DrawLoadingScreen(frame);
  const plat::Font& font = ScreenFont();
  if (briefingPicture_ != nullptr) CopyWholeScreen(*briefingPicture_, frame);
  DrawShadowed(frame, font, briefing_.title, kTitleRect, kCentredLine);
  const bool firstOfTwo = briefing_.twoPages && pageShown_ == 0;
  DrawShadowed(frame, font, pageShown_ == 0 ? briefing_.firstPage : briefing_.secondPage, kPageRect,
               plat::dt::WordBreak);
  const char* instruction = briefingReady_ == 0 ? "Top-right: toggle map view; Top-left: return."
                            : firstOfTwo        ? "Click \"Next Page\" for more mission text."
                                                : "Click \"Start\" to begin.";
  DrawShadowed(frame, font, instruction, kInstructionRect, kCentredMiddle);
  if (!firstOfTwo) {
    const auto count = static_cast<int32_t>(briefing_.objectives.size());
    for (int32_t i = 0; i < count; ++i) {
      const int32_t y = (i - count + kLastObjectiveRow) * kObjectiveStep;
      const std::string& line = briefing_.objectives[static_cast<size_t>(i)];
      // The light pass moves left only: the bullet's row is the text's.
      DrawOnce(frame, font, line, {50, y, 530, 480}, plat::dt::SingleLine, kShadow);
      CopyKeyed(objectiveBullet_, frame, 20, y);
      DrawOnce(frame, font, line, {49, y, 530, 480}, plat::dt::SingleLine, kLightYellow);
    }
  }
  DrawButton(frame, firstOfTwo ? "Next Page" : "Start");
  return true;
}

void CWorldWnd::DrawButton(CDib& frame, const char* label) {
  const int32_t cx = (kButtonRect.left + kButtonRect.right) / 2;
  const int32_t cy = (kButtonRect.top + kButtonRect.bottom) / 2;
  CopyKeyed(largeBox_, frame, cx - 33, cy - 20);
  DrawOnce(frame, ScreenFont(), label, kButtonRect, kCentredMiddle, kLightYellow);
}

bool CWorldWnd::DrawDebriefing(CDib& frame, const plat::Rect& area) {
  // Mended: a result picture that failed to load left its page blank, with no button to go on;
  // the page and its button are drawn over the frame as it stands.
  if (resultPicture_ != nullptr) CopyWholeScreen(*resultPicture_, frame);
  switch (screenCode_) {
    case kScreenWon: return DrawWonPage(frame, area);
    case kScreenLost: return DrawFailedPage(frame, area);
    case kScreenScores: return DrawScorePage(frame, area);
    default: return true;
  }
}

bool CWorldWnd::DrawWonPage(CDib& frame, const plat::Rect& /*area*/) {
  const plat::Font& font = ScreenFont();
  const bool finished = game_ != nullptr && game_->IsCampaignFinished();
  const int32_t right = finished ? kFinishedTextRight : kTextRight;
  DrawShadowed(frame, font, briefing_.title, kTitleRect, kCentredMiddle);
  DrawShadowed(frame, font, briefing_.success, {10, 170, right, 400}, plat::dt::WordBreak);
  DrawShadowed(frame, font, "Click \"Okay\" to continue.", kInstructionRect, kCentredMiddle);
  DrawShadowed(frame, font, "You Won!", {10, 90, 320, 120}, kCentredLine);
  if (!finished && game_ != nullptr) {
    const PlayerSlot& p = game_->players.slots[0];
    const uint32_t shipBonus = kShipsSunkBonus * p.hostileShipsSunk;
    struct Row {
      const char* label;
      uint64_t value;
    };
    const std::array<Row, 10> rows = {{
        {"Hostile Ships Sunk", p.hostileShipsSunk},
        {"Hostile Crew Killed", static_cast<uint32_t>(kCrewPerShipSunk * p.hostileShipsSunk + p.hostileCrewKilled)},
        {"Ports Occupied", p.portsOccupied},
        {"Shots Fired", p.shotsFired},
        {"Shots Hit", p.shotsHit},
        {"Your Crew Killed", p.ownCrewKilled},
        {"Money Earned", p.moneyEarned},
        {"Bonus for ships sunk", shipBonus},
        {"Mission Bonus", p.missionBonus},
        {"Total paid", static_cast<uint32_t>(p.missionBonus + shipBonus + p.moneyEarned)},
    }};
    for (size_t r = 0; r < rows.size(); ++r) {
      // No mission bonus leaves its row empty; the total keeps the tenth row.
      if (r == kMissionBonusRow && p.missionBonus == 0) continue;
      const int32_t top = kStatsTop + kStatsStep * static_cast<int32_t>(r);
      DrawOnce(frame, font, rows[r].label, {400, top, 565, 580}, plat::dt::Right | plat::dt::SingleLine, kLightYellow);
      CopyKeyed(smallBox_, frame, 576, top - 4);
      DrawOnce(frame, font, Unsigned(rows[r].value), {576, top, 620, 480}, plat::dt::Right | plat::dt::SingleLine,
               kLightYellow);
    }
  }
  DrawButton(frame, "Okay");
  return true;
}

bool CWorldWnd::DrawFailedPage(CDib& frame, const plat::Rect& /*area*/) {
  const plat::Font& font = ScreenFont();
  DrawShadowed(frame, font, briefing_.failure, {10, 170, 320, 400}, plat::dt::WordBreak);
  DrawShadowed(frame, font, "Click \"Okay\" to retry mission.", kInstructionRect, kCentredMiddle);
  DrawShadowed(frame, font, "You Failed!", {10, 120, 320, 150}, kCentredLine);
  DrawButton(frame, "Okay");
  return true;
}

bool CWorldWnd::DrawScorePage(CDib& frame, const plat::Rect& /*area*/) {
  if (game_ == nullptr) return true;
  const plat::Font& font = ScreenFont();
  // Made safe: the table has rows for the six slots that play, whatever the count says.
  const auto players = std::min<int32_t>(game_->session.playerCount, kScoreRows);
  const bool network = game_->IsNetworkGame();
  std::array<ScoreEntry, kScoreRows> entries{};
  for (int32_t i = 0; i < players; ++i) {
    // Outside a network game every row shows slot 0's statistics.
    const PlayerSlot& s = game_->players.slots[network ? static_cast<size_t>(i) : 0];
    entries[static_cast<size_t>(i)] = {
        static_cast<uint32_t>(i),
        {s.hostileShipsSunk, s.shotsFired, s.shotsHit,
         s.hostileShipsSunk * kPointsPerShipSunk + AccuracyTerm(s.shotsHit, s.shotsFired)}};
  }
  for (int32_t c = 0; c < kScoreColumns; ++c) {
    std::array<ScoreEntry, kScoreRows> ranked = entries;
    // Equal keys keep their slot order.
    std::stable_sort(ranked.begin(), ranked.begin() + players, [c](const ScoreEntry& a, const ScoreEntry& b) {
      return a.keys[static_cast<size_t>(c)] > b.keys[static_cast<size_t>(c)];
    });
    for (int32_t r = 0; r < players; ++r) {
      const ScoreEntry& e = ranked[static_cast<size_t>(r)];
      if (c == 0 && r >= 2 && scoreStrips_ != nullptr)
        scoreStrips_->CopyFrameTo(static_cast<uint32_t>(r - 2), frame, kStripWidth, kStripHeight, 0, 0, 34,
                                  static_cast<uint32_t>(58 + 72 * r));
      const plat::ColorRef colour = r == 0 ? kLeaderRed : kLightYellow;
      const plat::Rect value{34 + 118 * c, 60 + 72 * r, 130 + 118 * c, 96 + 72 * r};
      DrawOnce(frame, font, game_->players.slots[e.slot].name, value.offset(0, 36),
               plat::dt::Center | plat::dt::WordBreak | plat::dt::NoPrefix, colour);
      DrawOnce(frame, font, Unsigned(e.keys[static_cast<size_t>(c)]), value, kCentredMiddle, colour);
    }
  }
  return true;
}

// --- The button ------------------------------------------------------------------------------

intptr_t CWorldWnd::OnScreenButtonDown(plat::Point p) {
  if (kButtonRect.contains(p)) PressScreenButton();
  // The window may be gone now: nothing of it is touched after the press.
  return 0;
}

void CWorldWnd::PressScreenButton() {
  CGame* game = game_;
  if (game == nullptr) return;
  if (game->flow.state == kStateLoading) {
    // Made safe: on the loading screen, before the mission is loaded, the button does nothing
    // (it would have put a half-loaded mission to sea).
    if (game->flow.loading != 0) return;
    if (briefing_.twoPages && pageShown_ == 0) {
      pageShown_ = 1;
      return;
    }
    briefingPicture_.reset();
    game->ShowSeaView();
    return;
  }
  if (game->flow.state != kStateMissionOver) return;
  // Each way on ends this window's game, and the window with it.
  if (screenCode_ == kScreenScores) {
    game->ReturnToFrontEnd();
    return;
  }
  resultPicture_.reset();
  if (screenCode_ == kScreenWon) game->AdvanceToNextMission();
  else game->RetryMission();
}
