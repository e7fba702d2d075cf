// The front end's way into a single-player game: the captain roster, where captains are added,
// deleted and picked, and the campaign choice, whose mission buttons start a mission.
#include <algorithm>
#include <string>

#include "core/Game.h"
#include "core/GameApp.h"
#include "core/Roster.h"
#include "base/VeyraMessage.h"
#include "frontend/GameMenuLayout.h"
#include "frontend/GameMenuWnd.h"
#include "platform/System.h"

namespace {

const char* const kTypeNameText = "Hit Enter/Return to finish creating player";
const char* const kNoNameText = "Please type in a name when adding. Create Player Canceled.";
const char* const kRosterFullText = "Max number of players is 10. Please delete a player before creating a new one.";
const char* const kNameTakenText = "Name already in use, please try another.";
const char* const kDeckHandText = "It was such a better name than Saltreach... :)";
// Mended: these buttons did nothing without a word when nothing was chosen.
const char* const kChooseCaptainToPickText = "Choose a captain from the list, then press Select.";
const char* const kChooseCaptainToDeleteText = "Choose a captain from the list, then press Delete.";
const char* const kChooseMissionText = "Choose a mission, then press Select.";

// The captain whose every campaign is open.
constexpr std::string_view kDeckHand = "Deck Hand";

// Where the pointer finds a mission cell: the cells' grid starts this far into a panel.
constexpr int32_t kCellHitLeft = 5;
constexpr int32_t kCellHitTop = 25;

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; };
    return lower(x) == lower(y);
  });
}

bool IsCaptainRow(int32_t hot) { return (hot & 0xFF00) == menu::hot::kCaptainRow; }
bool IsMissionCell(int32_t hot) { return hot >= menu::kFirstMissionHot && hot < menu::kEndMissionHot; }

}  // namespace

// --- The roster ----------------------------------------------------------------------------------

void CGameMenuWnd::ReloadRosterView() {
  rosterCount_ = static_cast<int32_t>(roster_.GetPlayerCount());
  firstRow_ = 0;
  endRow_ = std::min(firstRow_ + menu::kRosterRowsShown, rosterCount_);
  rosterLoaded_ = true;
}

int32_t CGameMenuWnd::RosterHitTest(plat::Point p) const {
  if (const int32_t hot = menu::HitButtons(menu::kRosterButtons, p)) return hot;
  if (!menu::kRosterRows.contains(p)) return kHotNone;
  // Truncated toward zero: the list's five pixel rows above the first name count as its row.
  const int32_t row = (p.y - menu::kRosterRowTop) / menu::kRosterRowPitch;
  return row < endRow_ - firstRow_ ? menu::hot::kCaptainRow + row : kHotNone;
}

CGameMenuWnd::Outcome CGameMenuWnd::RosterScreenClick() {
  const int32_t asked = deleteAsked_;
  deleteAsked_ = -1;
  if (IsCaptainRow(hot_)) {
    selection_ = hot_;
    return Outcome::kStored;
  }
  const bool rowSelected = IsCaptainRow(selection_);
  const int32_t index = (selection_ & 0xFF) + firstRow_;
  switch (hot_) {
    case menu::hot::kDeleteCaptain: {
      if (!rowSelected) {
        status_ = kChooseCaptainToDeleteText;
        break;
      }
      EndTyping();
      const std::string name = roster_.GetPlayerName(static_cast<uint32_t>(index));
      // Mended: a captain and every campaign saved for him went at one click; the first click
      // asks, and only the very next click on the button deletes.
      if (asked != index) {
        deleteAsked_ = index;
        status_ = "Delete " + name + " and the campaigns saved for that captain? Click Delete again to confirm.";
        break;
      }
      roster_.DeletePlayer(name);
      rosterLoaded_ = false;
      selection_ = 0;
      selectedCaptain_ = -1;
      break;
    }
    case menu::hot::kNameBox:
    case menu::hot::kCreate:
      if (!typing_) {
        StartTyping(TypingTarget::kNewCaptain);
        status_ = kTypeNameText;
        selection_ = hot_;
      } else if (hot_ == menu::hot::kCreate) {
        AddCaptain();
      } else {
        EndTyping();
      }
      break;
    case kHotBack:
      // Mended: typing went on with the screen gone, so Enter on the main screen added a captain.
      EndTyping();
      selection_ = 0;
      screen = kMainScreen;
      break;
    case kHotForward:
      // Mended: Select was ignored while typing, which a refused name leaves on; it ends typing.
      EndTyping();
      if (rowSelected) PickCaptain(index);
      else status_ = kChooseCaptainToPickText;
      break;
    default: break;
  }
  return Outcome::kDone;
}

void CGameMenuWnd::AddCaptain() {
  if (newCaptain_.empty()) {
    status_ = kNoNameText;
    EndTyping();
    return;
  }
  switch (roster_.AddPlayer(newCaptain_)) {
    case CCaptainRoster::kAdded:
      if (EqualsIgnoringCase(newCaptain_, kDeckHand)) status_ = kDeckHandText;
      rosterLoaded_ = false;
      newCaptain_.clear();
      EndTyping();
      break;
    case CCaptainRoster::kFull:
      EndTyping();
      status_ = kRosterFullText;
      break;
    case CCaptainRoster::kNameTaken:
      status_ = kNameTakenText;
      newCaptain_.clear();
      break;
    default:
      // A name the roster cannot keep is refused as an empty one is (typing gives none).
      status_ = kNoNameText;
      EndTyping();
      break;
  }
}

void CGameMenuWnd::PickCaptain(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(roster_.GetPlayerCount())) return;
  const auto captain = static_cast<uint32_t>(index);
  selectedCaptain_ = index;
  captainName_ = roster_.GetPlayerName(captain);
  newCaptain_ = captainName_;
  const bool deckHand = EqualsIgnoringCase(captainName_, kDeckHand);
  for (int32_t c = 0; c < menu::kCampaigns; ++c) {
    const int32_t length = menu::kCampaignPanels[c].length;
    const bool open = c == 2 ? roster_.IsNorthPirateOpen(captain) : c == 3 ? roster_.IsSouthPirateOpen(captain) : true;
    // The roster keeps a best mission within its campaign.
    const int32_t next = static_cast<int32_t>(roster_.GetBestMission(captain, c)) + 1;
    progress_[static_cast<size_t>(c)] = deckHand ? length : open ? std::min(next, length) : -1;
  }
  roster_.SetCurrentPlayer(captain);
  selection_ = 0;
  screen = kCampaignScreen;
}

// --- The campaign choice -------------------------------------------------------------------------

int32_t CGameMenuWnd::CampaignHitTest(plat::Point p) const {
  if (const int32_t hot = menu::HitButtons(menu::kCampaignButtons, p)) return hot;
  for (int32_t c = 0; c < menu::kCampaigns; ++c) {
    const menu::CampaignPanel& panel = menu::kCampaignPanels[c];
    if (!panel.rect.contains(p)) continue;
    // Truncated toward zero, so the band at the panel's top is row 0 and only its top pixel
    // row is row -1, which holds no cell.
    const int32_t column = std::min((p.x - panel.rect.left - kCellHitLeft) / menu::kMissionCellWidth,
                                    menu::kMissionColumns - 1);
    const int32_t row = std::min((p.y - panel.rect.top - kCellHitTop) / menu::kMissionCellPitch, panel.rows - 1);
    const int32_t i = column + menu::kMissionColumns * row;
    return i >= 0 && i < progress_[static_cast<size_t>(c)] ? panel.firstHot + i : kHotNone;
  }
  return kHotNone;
}

CGameMenuWnd::Outcome CGameMenuWnd::CampaignScreenClick() {
  if (IsMissionCell(hot_)) {
    selection_ = hot_;
    return Outcome::kStored;
  }
  switch (hot_) {
    case kHotBack:
      selection_ = 0;
      screen = kRosterScreen;
      newCaptain_.clear();
      break;
    case kHotForward:
      if (!IsMissionCell(selection_)) {
        status_ = kChooseMissionText;
        break;
      }
      StartMission((selection_ >> 8) - (menu::kFirstMissionHot >> 8), static_cast<uint32_t>(selection_ & 0xFF) + 1);
      return Outcome::kClosed;
    default:
      EndTyping();
      break;
  }
  return Outcome::kDone;
}

void CGameMenuWnd::StartMission(int32_t campaign, uint32_t mission) {
  EndTyping();
  const int32_t captain = roster_.FindPlayer(captainName_);
  if (captain >= 0) roster_.SetCurrentPlayer(static_cast<uint32_t>(captain));
  game_.StartCampaign(captainName_, campaign, mission);
  // The mission starts from the frame's handler of the message, after this click.
  plat::Window* main = system().mainWindow();
  Close();
  if (main != nullptr) main->post(START_SINGLE_PLAYER_GAME);
}

// --- Drawing -------------------------------------------------------------------------------------

void CGameMenuWnd::DrawRosterScreens(plat::DeviceContext& dc) {
  if (!status_.empty()) {
    plat::Rect status{20, 70, 440, 106};
    dc.drawText(status_, status, plat::dt::Right | plat::dt::WordBreak);
  }
  if (screen == kRosterScreen) DrawRosterScreen(dc);
  else DrawCampaignScreen(dc);
}

void CGameMenuWnd::DrawRosterScreen(plat::DeviceContext& dc) {
  for (const menu::Button& b : menu::kRosterButtons)
    if (b.hot == hot_ && !b.lit.empty()) DrawPicture(dc, b.lit, b.litAt);
  dc.frameRect(menu::kRosterPanel, menu::kPanelFrame);
  dc.frameRect(menu::kRosterList, menu::kPanelFrame);
  const bool createHot = hot_ == menu::hot::kCreate;
  if (typing_) DrawPicture(dc, createHot ? menu::kAddLitPicture : menu::kAddPicture, menu::kAddAt);
  else DrawPicture(dc, createHot ? menu::kCreateLitPicture : menu::kCreatePicture, menu::kCreateAt);
  DrawFramedText(dc, newCaptain_, menu::kNameBox, plat::dt::Left | plat::dt::VCenter | plat::dt::SingleLine,
                 typing_ && caretOn_ ? menu::kHighlight : menu::kPlainBox);
  for (int32_t i = firstRow_; i < endRow_; ++i) {
    const int32_t row = i - firstRow_;
    const int32_t hot = menu::hot::kCaptainRow + row;
    DrawFramedText(dc, roster_.GetPlayerName(static_cast<uint32_t>(i)), menu::RosterRow(row),
                   plat::dt::Center | plat::dt::VCenter | plat::dt::SingleLine,
                   selection_ == hot || hot_ == hot ? menu::kHighlight : menu::kPlainBox);
  }
}

void CGameMenuWnd::DrawCampaignScreen(plat::DeviceContext& dc) {
  for (const menu::Button& b : menu::kCampaignButtons)
    if (b.hot == hot_) DrawPicture(dc, b.lit, b.litAt);
  for (int32_t c = 0; c < menu::kCampaigns; ++c) {
    const menu::CampaignPanel& panel = menu::kCampaignPanels[c];
    const int32_t progress = progress_[static_cast<size_t>(c)];
    if (!panel.openPicture.empty()) {
      // A pirate campaign's panel shows only while it is open.
      if (progress <= 0) continue;
      DrawPicture(dc, panel.openPicture, panel.openAt);
    }
    dc.frameRect(panel.rect, menu::kPanelFrame);
  }
  for (int32_t c = 0; c < menu::kCampaigns; ++c) {
    const menu::CampaignPanel& panel = menu::kCampaignPanels[c];
    for (int32_t i = 0; i < progress_[static_cast<size_t>(c)]; ++i) {
      const int32_t x = panel.rect.left + panel.cellOffset.x + menu::kMissionCellWidth * (i % menu::kMissionColumns);
      const int32_t y = panel.rect.top + panel.cellOffset.y + menu::kMissionCellPitch * (i / menu::kMissionColumns);
      const int32_t hot = panel.firstHot + i;
      const bool lit = selection_ == hot || hot_ == hot;
      DrawPicture(dc, lit ? menu::kMissionButtonLit : menu::kMissionButton, {x + 1, y});
      // Missions are labelled in pairs: A1- 1, A1- 2, A2- 1...
      const std::string label =
          std::string(panel.label) + std::to_string(i / 2 + 1) + "- " + std::to_string(i % 2 + 1);
      dc.drawText(label, plat::Rect{x, y, x + menu::kMissionLabelWidth, y + menu::kMissionLabelHeight},
                  plat::dt::Center | plat::dt::VCenter | plat::dt::SingleLine);
    }
  }
}
