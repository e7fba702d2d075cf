// The front end's network screens: the game list with the player's name, finding, creating and
// joining games; the ship and the nation; the host's map and rules; and the lobby, from which
// each player launches into the game.
#include <algorithm>
#include <cstdio>

#include "audio/Sound.h"
#include "core/Game.h"
#include "core/MainFrame.h"
#include "frontend/GameMenuNetworkLayout.h"
#include "frontend/GameMenuWnd.h"
#include "frontend/NationNames.h"
#include "platform/Keys.h"
#include "platform/NetSession.h"
#include "platform/Process.h"
#include "platform/System.h"

namespace {

// The names that make a hosted game's name are read into buffers this long.
constexpr size_t kNameBuffer = 42;
// The launched state of a player. Launch() sends it in the low four bits of the status word, and
// the lobby rows compare a slot's status with it.
constexpr uint8_t kLaunched = 1;

// The network screens' pictures, loaded together by LoadNetworkPictures. The layout tables refer
// to them by these same bare file names, so a picture renamed or added in a table must be changed
// here too.
constexpr std::string_view kNetworkPictures[] = {
    "multi1_main_lit.BMP",   "multi1_create_lit.BMP",  "multi1_join_lit.BMP",    "multi2_back_lit.BMP",
    "multi2_120gun_lit.BMP", "multi2_100gun_lit.BMP",  "multi2_74gun_lit.BMP",   "multi2_38gun_lit.BMP",
    "multi2_18gun_lit.BMP",  "multi2_12gun_lit.BMP",   "multi2_10gun_lit.BMP",   "multi3_back_lit.BMP",
    "multi3_ang_lit.BMP",    "multi3_np_lit.BMP",      "multi3_satch_lit.BMP",   "multi3_darn_lit.BMP",
    "multi3_sp_lit.BMP",     "multi3_bossian_lit.BMP", "multi4_back_lit.BMP",    "multi4_launch_lit.BMP",
    "multi4_done.BMP",       "multi4_done_lit.BMP",
};

// A point on the edge itself is a miss: a button from 198 to 310 takes x from 199 to 309.
bool StrictlyInside(const menu::PictureButton& b, plat::Point p) {
  return p.x > b.left && p.x < b.right && p.y > b.top && p.y < b.bottom;
}

// Map numbers count from 1 and the table from 0, so map 1 reads entry 0. Map 6 is not below kMaps
// and takes the last entry, which is its own name; a number out of range, such as 0 or 9, shows
// that last name too.
std::string_view MapName(int32_t map) {
  return map >= 1 && map < menu::kMaps ? menu::kMapNames[static_cast<size_t>(map - 1)] : menu::kMapNames.back();
}

// The ship may come from four bits of a player's info byte, which can hold 0 to 15 while only 0 to
// 6 have names. The rest give "?" instead of reading past the table.
std::string_view ShipClassName(int32_t ship) {
  return ship >= 0 && ship < static_cast<int32_t>(menu::kShipClassNames.size()) ? menu::kShipClassNames[static_cast<size_t>(ship)]
                                                                                : std::string_view("?");
}

// A name as the desktop gave it, or "Unknown" when it cannot be read.
std::string OrUnknown(std::string name) { return name.empty() ? "Unknown" : name; }

}  // namespace

// --- Pictures ------------------------------------------------------------------------------------

void CGameMenuWnd::LoadNetworkPictures() {
  // The folder is used only to find the file; the key in pictures_ stays the bare name.
  const std::string folder = game_.DataFolder() + std::string(menu::kFolder);
  for (std::string_view name : kNetworkPictures)
    pictures_[std::string(name)].LoadFromBaggage(folder + std::string(name), false);
}

// Fills the two strips the settings and the lobby draw from. Frames are found by position, so map
// m must end up at frame m - 1 and the arrows in the order of ArrowFrame.
void CGameMenuWnd::LoadNetworkStrips() {
  // Mended as the backgrounds are: a preview that cannot be loaded keeps its place as an empty
  // frame, so that the maps after it show their own.
  mapPreviews_.Create(menu::kPreviewSize, menu::kPreviewSize, menu::kMaps);
  for (int32_t map = 1; map <= menu::kMaps; ++map) {
    char name[64];
    // The map number is padded to two digits, so map 3 reads dmatch03_map.bmp. The format is
    // copied into a std::string because snprintf needs a terminated string.
    std::snprintf(name, sizeof name, std::string(menu::kMapPreviewFormat).c_str(), map);
    if (mapPreviews_.AddFrameFromFile(game_.DataFolder() + name, false)) continue;
    CDib empty;
    if (empty.Create(menu::kPreviewSize, menu::kPreviewSize)) mapPreviews_.AddFrame(empty, false);
  }
  arrows_.Create(menu::kArrowSize, menu::kArrowSize, 4);
  // One picture holds all four arrows: left, right, lit left, lit right.
  arrows_.AddStripFromFile(game_.DataFolder() + std::string(menu::kArrowStrip), 4, false);
  listed_.clear();
}

// --- The game list -------------------------------------------------------------------------------

CNetHandler* CGameMenuWnd::Network() const { return dynamic_cast<CNetHandler*>(game_.GetRouter()); }

// Rebuilds listed_ from the network handler. A null router makes the game create one first, so a
// caller may pass whatever GetRouter() gives. sessionIndex is left as it was, even if the new list
// is shorter; JoinGame checks it against the list's size before using it.
void CGameMenuWnd::RefreshSessionList(CMessageRouter* router) {
  ++sessionListRefreshes;
  sessionListReady_ = false;
  if (router == nullptr) {
    game_.CreateRouter(true);
    router = game_.GetRouter();
  }
  // The cast gives null for a missing router and for one of another kind; the list then simply
  // stays empty.
  auto* net = dynamic_cast<CNetHandler*>(router);
  // Cleared before the handler is tested, so that old games do not stay on the screen when there
  // is no network.
  listed_.clear();
  if (net != nullptr) {
    // The address typed by the player goes along as one more place to ask; an empty box adds
    // nothing.
    std::vector<std::string> typed;
    if (!hostAddress_.empty()) typed.push_back(hostAddress_);
    const size_t count = net->EnumSessions(typed);
    // Mended: the list kept pointers to the handler's records, which its next listing frees;
    // it keeps copies.
    for (size_t i = 0; i < count && i < net->Sessions().size() && i < kSessionRows; ++i) listed_.push_back(net->Sessions()[i]);
    // Why the last game ended under this peer, when it did.
    if (!net->IsSessionOpen())
      if (const plat::NetLeaveReason why = net->TakeLostReason(); why != plat::NetLeaveReason::None)
        status_ = plat::NetLeaveReasonText(why);
  }
  sessionListReady_ = true;
}

// Turns a point into the code of what lies under it on the current screen, or kHotNone. The codes
// have a meaning only together with the screen: kFirstChoiceHot is the first ship on one and the
// first nation on the next, so a code must not be carried over when the screen changes.
int32_t CGameMenuWnd::NetworkHitTest(plat::Point p) const {
  switch (screen) {
    case kNetworkGameListScreen: {
      if (int32_t hot = menu::HitButtons(menu::kGameListButtons, p); hot != kHotNone) return hot;
      // Rows are 15 pixels high from y 190, so y 205 gives 15 / 15 + 1 = 2, the second row. The 1
      // added keeps the first row's code at kFirstSessionRowHot.
      if (menu::kSessionList.contains(p)) return (p.y - menu::kSessionList.top) / menu::kSessionRowPitch + menu::kFirstSessionRowHot;
      return kHotNone;
    }
    case kShipScreen: {
      if (menu::kShipBack.rect.contains(p)) return kHotBack;
      for (size_t i = 0; i < menu::kShipButtons.size(); ++i)
        if (StrictlyInside(menu::kShipButtons[i], p)) return menu::kFirstChoiceHot + static_cast<int32_t>(i);
      return kHotNone;
    }
    case kNationScreen: {
      if (menu::kNationBack.rect.contains(p)) return kHotBack;
      for (size_t i = 0; i < menu::kNationButtons.size(); ++i)
        if (StrictlyInside(menu::kNationButtons[i].button, p)) return menu::kFirstChoiceHot + static_cast<int32_t>(i);
      return kHotNone;
    }
    case kHostScreen: {
      if (menu::kSettingsBack.contains(p)) return kHotBack;
      if (menu::kHostButton.contains(p)) return kHotForward;
      // Only the two ends of the map row react: x from 288 to 302 is the previous map, 601 to 615
      // the next. The name between them falls through to the tests below and matches none of the
      // value rows, which lie lower.
      if (p.y > menu::kMapRowTop && p.y < menu::kMapRowBottom && p.x > menu::kMapRowLeft && p.x < menu::kMapRowRight) {
        if (p.x < menu::kMapPreviousBefore) return menu::hot::kPreviousMap;
        if (p.x > menu::kMapNextAfter) return menu::hot::kNextMap;
      }
      if (p.x > menu::kValueLeft && p.x < menu::kValueRight)
        for (const menu::ValueRow& row : menu::kValueRows) {
          // Both bounds are exclusive and the rows have gaps between them, so y 384, between the
          // rules and the ships, belongs to neither.
          if (p.y <= row.top || p.y >= row.bottom) continue;
          if (p.x < menu::kValueLeftArrowBefore) return row.leftHot;
          if (p.x > menu::kValueRightArrowAfter) return row.rightHot;
        }
      if (menu::kSettingsBack.contains(p)) return kHotBack;
      return menu::kLaunchButton.contains(p) ? kHotForward : kHotNone;
    }
    case kLobbyScreen:
      if (menu::kSettingsBack.contains(p)) return kHotBack;
      return menu::kLaunchButton.contains(p) ? kHotForward : kHotNone;
    default: return kHotNone;
  }
}

// Passes a click to the handler of the current screen. The one handler that can return kClosed is
// the lobby's, after Launch() has closed the window; the others change the screen or a setting and
// return kDone.
CGameMenuWnd::Outcome CGameMenuWnd::NetworkScreenClick() {
  switch (screen) {
    case kNetworkGameListScreen: return GameListClick();
    case kShipScreen: return ShipClick();
    case kNationScreen: return NationClick();
    case kHostScreen: return HostSettingsClick();
    case kLobbyScreen: return LobbyClick();
    default: return Outcome::kDone;
  }
}

CGameMenuWnd::Outcome CGameMenuWnd::GameListClick() {
  switch (hot_) {
    case kHotBack:
      screen = kMainScreen;
      // Typing ends with the screen, as the boxes that show it are on the game list.
      EndTyping();
      break;
    case menu::hot::kPlayerNameBox: StartTyping(TypingTarget::kPlayerName); break;
    case menu::hot::kHostAddressBox: StartTyping(TypingTarget::kHostAddress); break;
    case menu::hot::kFindGame: RefreshSessionList(game_.GetRouter()); break;
    case menu::hot::kCreateGame: BeginCreateGame(); break;
    case menu::hot::kJoinGame: JoinGame(); break;
    default:
      // Codes 1 to 8 become indexes 0 to 7, and the ninth row's code, 9, is ignored. A row with no
      // game in it can still be chosen here; JoinGame refuses it.
      if (hot_ >= menu::kFirstSessionRowHot && hot_ < menu::kFirstSessionRowHot + menu::kSessionRows)
        sessionIndex = hot_ - menu::kFirstSessionRowHot;
      break;
  }
  return Outcome::kDone;
}

// Starts the way to a hosted game: ship, nation, then settings. No session is hosted yet, as that
// waits for HostSession in HostSettingsClick. Without a router the screen stays where it is, but
// typing still ends.
void CGameMenuWnd::BeginCreateGame() {
  CMessageRouter* router = game_.GetRouter();
  if (router != nullptr) {
    // Remembered through the screens that follow: it sends the nation screen on to the settings
    // instead of the lobby, and decides what going back and launching do in the lobby.
    host_ = true;
    screen = kShipScreen;
    // Straight to the router, not through the game's sender: before a session it goes nowhere.
    router->Route(CVM_NetConnOpenRequest(MessageWords{0, game_.session.playerCount}));
  }
  // A half-typed player name is kept, since HostSession is given the name later; typing in the
  // other box just stops.
  if (typing_ && typingTarget_ == TypingTarget::kPlayerName) CommitPlayerName();
  else if (typing_) EndTyping();
}

// Joins the chosen game and goes on to the ship screen. Unlike the host's request, which carries
// the number of players, this one opens the connection with 0.
void CGameMenuWnd::JoinGame() {
  CMessageRouter* router = game_.GetRouter();
  if (router != nullptr) router->Route(CVM_NetConnOpenRequest(MessageWords{0, 0}));
  CNetHandler* net = Network();
  // Mended: a row that lists no game is no game to join.
  const bool listed = sessionIndex >= 0 && static_cast<size_t>(sessionIndex) < listed_.size();
  // The tests run in this order, so the handler is not asked to join without a valid row. The
  // index can be passed on as it is because row i of listed_ was copied from the handler's session
  // i. On failure a sound plays and the player stays on the list, with host_ unchanged.
  if (net == nullptr || !listed || !net->JoinSession(sessionIndex, emptyName_, playerName_)) {
    CSound unavailable(game_.DataFolder() + "Sounds\\Interface\\Menu Unavail.wav", false);
    unavailable.PlaySoundOnce();
    return;
  }
  host_ = false;
  screen = kShipScreen;
  if (typing_ && typingTarget_ == TypingTarget::kPlayerName) CommitPlayerName();
  else if (typing_) EndTyping();
}

// Feeds the keyboard to the host address box. True means the message was a key message and has
// been dealt with; anything else gives false.
bool CGameMenuWnd::TypeHostAddress(const plat::Message& message) {
  if (message.id == plat::msg::KeyDown) {
    // Backspace and Return act on the key press and are passed over below when they arrive as
    // characters, so that each acts once. Other keys do the reverse: a "7" is swallowed here and
    // typed when its character comes.
    if (message.w == plat::vk::Back || message.w == plat::vk::Return) OnChar(message.w, 1, 0);
    return true;
  }
  if (message.id == plat::msg::Char) {
    if (message.w != plat::vk::Back && message.w != plat::vk::Return) OnChar(message.w, 1, 0);
    return true;
  }
  return message.id == plat::msg::KeyUp;
}

// --- Ship and nation -----------------------------------------------------------------------------

CGameMenuWnd::Outcome CGameMenuWnd::ShipClick() {
  // Codes 0x100 to 0x106 stand for ship classes 0 to 6. The choice is only stored here; the other
  // peers learn of it from PostPlayerInfo.
  if (hot_ >= menu::kFirstChoiceHot && hot_ < menu::kFirstChoiceHot + static_cast<int32_t>(menu::kShipButtons.size())) {
    shipChoice_ = hot_ - menu::kFirstChoiceHot;
    screen = kNationScreen;
  } else if (hot_ == kHotBack) {
    // Going back gives up the connection opened for creating or joining before the games are
    // looked for again.
    if (CMessageRouter* router = game_.GetRouter()) router->CloseSession();
    screen = kNetworkGameListScreen;
    RefreshSessionList(game_.GetRouter());
  }
  return Outcome::kDone;
}

// Tells the game this player's ship and nation, packed in one word: the slot from bit 8 up, the
// ship in bits 4 to 7, the nation in bits 0 to 3. Slot 2 with ship 1 and nation 10 gives 0x21A.
// Both choices must stay below 16 or they would spill into the field above; DrawPlayerRows takes
// the lower byte apart the same way.
void CGameMenuWnd::PostPlayerInfo(uint32_t slotByte) {
  const uint32_t word = slotByte << 8 | static_cast<uint32_t>(shipChoice_) << 4 | static_cast<uint32_t>(nationCode_);
  game_.PostGameMessage(CVM_NetPlayerInfo(MessageWords{0, word}));
}

CGameMenuWnd::Outcome CGameMenuWnd::NationClick() {
  if (hot_ >= menu::kFirstChoiceHot && hot_ < menu::kFirstChoiceHot + static_cast<int32_t>(menu::kNationButtons.size())) {
    // The nation's code comes from the table, as it is not the button's position: the third
    // button, 0x102, is nation 10.
    nationCode_ = menu::kNationButtons[static_cast<size_t>(hot_ - menu::kFirstChoiceHot)].nation;
    screen = host_ ? kHostScreen : kLobbyScreen;
  } else if (hot_ == kHotBack) {
    screen = kShipScreen;
  }
  // True only when a joining player has just chosen a nation. A host goes to the settings first
  // and sends its choice once the session is hosted.
  if (screen == kLobbyScreen) PostPlayerInfo(game_.LocalPlayerIndex());
  return Outcome::kDone;
}

// --- Host settings ---------------------------------------------------------------------------------

CGameMenuWnd::Outcome CGameMenuWnd::HostSettingsClick() {
  // The arrows change the game's own session and rules directly, so the next drawing shows the new
  // values and hosting uses them; nothing needs to be applied when the screen is left.
  GameSession& s = game_.session;
  switch (hot_) {
    // Maps go round in both directions: left from map 1 gives map 6, right from 6 gives 1.
    case menu::hot::kPreviousMap: s.mapNumber = static_cast<uint16_t>(s.mapNumber <= 1 ? menu::kMaps : s.mapNumber - 1); break;
    case menu::hot::kNextMap: s.mapNumber = static_cast<uint16_t>(s.mapNumber >= menu::kMaps ? 1 : s.mapNumber + 1); break;
    case menu::hot::kRulesLeft:
    // With two rules either arrow does the same, switching between 0 and 1; any value other than 0
    // goes back to 0.
    case menu::hot::kRulesRight: game_.Rules().removalRules = game_.Rules().removalRules == 0 ? 1 : 0; break;
    case menu::hot::kShipsLeft:
      // The left arrow stops at 2 ships, while the right one goes round from 6 to 2.
      s.playerCount = static_cast<uint8_t>(std::max<int32_t>(menu::kFewestShips, s.playerCount - 1));
      break;
    case menu::hot::kShipsRight:
      s.playerCount = static_cast<uint8_t>(s.playerCount >= menu::kMostShips ? menu::kFewestShips : s.playerCount + 1);
      break;
    // The time limit runs through 0 to 3 and round, so left from Off gives Long.
    case menu::hot::kTimeLeft: s.timeLimit = static_cast<uint8_t>(s.timeLimit == 0 ? 3 : s.timeLimit - 1); break;
    case menu::hot::kTimeRight: s.timeLimit = static_cast<uint8_t>(s.timeLimit >= 3 ? 0 : s.timeLimit + 1); break;
    case kHotBack: screen = kNationScreen; break;
    case kHotForward: {
      const std::string name = "Game started on " + OrUnknown(plat::computerName(kNameBuffer - 1)) + " by " +
                               OrUnknown(plat::userName(kNameBuffer - 1));
      CNetHandler* net = Network();
      // If the session cannot be hosted, the settings stay on the screen and no player info is
      // sent.
      if (net == nullptr || !net->HostSession(name, s.playerCount, emptyName_, playerName_)) break;
      screen = kLobbyScreen;
      PostPlayerInfo(0);  // the host is slot 0
      break;
    }
    default: break;
  }
  return Outcome::kDone;
}

// --- Lobby ---------------------------------------------------------------------------------------

CGameMenuWnd::Outcome CGameMenuWnd::LobbyClick() {
  // A joined player goes back to the nation screen with the session still open; choosing a nation
  // returns to the lobby and sends the new choice.
  if (hot_ == kHotBack) {
    if (!host_) {
      screen = kNationScreen;
      EndTyping();
      return Outcome::kDone;
    }
    screen = kNetworkGameListScreen;
    // Cleared so that a result from this lobby cannot let the host launch in a later one before
    // its rows are drawn.
    allLaunched_ = false;
    // Every peer falls back to the game list, this one too, when the message comes back.
    game_.PostGameMessage(CVM_NetServerWentDown(MessageWords{0, 0}));
    return Outcome::kDone;
  }
  if (hot_ != kHotForward) return Outcome::kDone;
  // The last of the places the host set: with 4 players, slot 3. The count is taken as at least 1,
  // because 0 - 1 turned into an unsigned index would be huge.
  const PlayerSlot* last = game_.GetPlayerSlot(static_cast<uint32_t>(std::max<int32_t>(game_.session.playerCount, 1) - 1));
  // Only the host has to wait. allLaunched_ is worked out by DrawPlayerRows each time the lobby is
  // drawn and passes over empty slots, so it can be true in a lobby with nobody else in it; the
  // test that the last slot is in use stops the host then.
  if (host_ && !(last != nullptr && last->inUse != 0 && allLaunched_)) {
    status_ = "Still waiting for all other players to launch";
    return Outcome::kDone;
  }
  Launch();
  // Launch() has closed the window by now, and kClosed tells the caller so.
  return Outcome::kClosed;
}

// Enters the game: the world is created before the mission starts, the menu is closed, and then
// the launch is announced.
void CGameMenuWnd::Launch() {
  // The game and, below, the slot are kept in locals so that nothing after Close() reads a member
  // of this window.
  CGame& game = game_;
  game.CreateWorld();
  if (CMainFrame* frame = game.MainFrame()) frame->StartMultiplayerMission();
  const uint32_t slot = game.LocalPlayerIndex();
  Close();
  // The slot sits above the four bits of the status: slot 3 sends 3 << 4 | 1 = 0x31.
  game.PostGameMessage(CVM_NetConnectStatusUpdate(MessageWords{0, (slot & 0xFF) << 4 | kLaunched}));
  plat::debugOutput("RoutingMessage that I've launched...\n");
}

// --- Drawing -------------------------------------------------------------------------------------

void CGameMenuWnd::DrawMultiplayerScreens(plat::DeviceContext& dc) {
  switch (screen) {
    case kNetworkGameListScreen: DrawGameList(dc); break;
    // The ship and nation screens add nothing but the lit picture of the button under the pointer,
    // found from its code as the click handlers find the choice.
    case kShipScreen:
      if (hot_ == kHotBack) DrawPicture(dc, menu::kShipBack.lit, menu::kShipBack.litAt);
      if (hot_ >= menu::kFirstChoiceHot && hot_ < menu::kFirstChoiceHot + static_cast<int32_t>(menu::kShipButtons.size())) {
        const menu::PictureButton& b = menu::kShipButtons[static_cast<size_t>(hot_ - menu::kFirstChoiceHot)];
        DrawPicture(dc, b.lit, {b.left, b.top});
      }
      break;
    case kNationScreen:
      if (hot_ == kHotBack) DrawPicture(dc, menu::kNationBack.lit, menu::kNationBack.litAt);
      if (hot_ >= menu::kFirstChoiceHot && hot_ < menu::kFirstChoiceHot + static_cast<int32_t>(menu::kNationButtons.size())) {
        const menu::PictureButton& b = menu::kNationButtons[static_cast<size_t>(hot_ - menu::kFirstChoiceHot)].button;
        DrawPicture(dc, b.lit, {b.left, b.top});
      }
      break;
    case kHostScreen:
    case kLobbyScreen: DrawSettingsAndLobby(dc); break;
    default: break;
  }
}

// Draws the status, the two boxes to type in, the buttons and the listed games. It reads the
// copies in listed_, so drawing does not search the network.
void CGameMenuWnd::DrawGameList(plat::DeviceContext& dc) {
  using plat::dt::Center;
  using plat::dt::SingleLine;
  using plat::dt::VCenter;
  if (!status_.empty()) dc.drawText(status_, menu::kGameListStatus, Center | SingleLine | VCenter);
  for (const menu::Button& b : menu::kGameListButtons)
    if (b.hot == hot_ && !b.lit.empty()) DrawPicture(dc, b.lit, b.litAt);
  dc.drawText("Player Name", menu::kPlayerNameLabel, Center | SingleLine | VCenter);
  // While the player types, only the box being typed in can light, blinking with the caret, and
  // the pointer over the other box has no effect. Otherwise the box under the pointer lights.
  auto boxBrush = [&](TypingTarget target, int32_t hot) {
    const bool lit = typing_ ? typingTarget_ == target && caretOn_ : hot_ == hot;
    return lit ? menu::kHighlight : menu::kPlainBox;
  };
  DrawFramedText(dc, playerName_, menu::kPlayerNameBox, SingleLine | VCenter,
                 boxBrush(TypingTarget::kPlayerName, menu::hot::kPlayerNameBox));
  dc.drawText("Host Address", menu::kHostAddressLabel, Center | SingleLine | VCenter);
  DrawFramedText(dc, hostAddress_, menu::kHostAddressBox, SingleLine | VCenter,
                 boxBrush(TypingTarget::kHostAddress, menu::hot::kHostAddressBox));
  dc.frameRect(menu::kFindGameButton, hot_ == menu::hot::kFindGame ? menu::kHighlight : menu::kPlainBox);
  dc.drawText("Find Game", menu::kFindGameButton, Center | SingleLine | VCenter);
  // Moves down a row for each game. With no games it is still at the top, which puts "None" in the
  // first row.
  int32_t y = menu::kSessionList.top;
  for (size_t i = 0; i < listed_.size(); ++i, y += menu::kSessionRowPitch) {
    const CNetHandler::CSession& s = listed_[i];
    if (static_cast<int32_t>(i) == sessionIndex)
      dc.frameRect({menu::kSessionNameLeft, y, menu::kSessionNameRight, y + menu::kSessionRowPitch}, menu::kHighlight);
    dc.drawText(s.name, {menu::kSessionNameLeft, y, menu::kSessionNameRight, y + menu::kSessionRowPitch}, Center | SingleLine | VCenter);
    // The counts leave out the host's server player; a session of no places shows 0/0.
    char counts[64];
    // Three of five players read "2/4 Players  -  Open". Full or open is judged on the counts
    // before the 1 is taken off, which does not change the answer unless both are 0 or 1. The
    // tests for 0 keep the unsigned subtraction from wrapping.
    std::snprintf(counts, sizeof counts, "%u/%u Players  -  %s", s.current > 0 ? s.current - 1u : 0u,
                  s.maximum > 0 ? s.maximum - 1u : 0u, s.current == s.maximum ? "FULL" : "Open");
    dc.drawText(counts, {menu::kSessionCountsLeft, y, menu::kSessionCountsRight, y + menu::kSessionRowPitch},
                Center | SingleLine | VCenter);
  }
  if (listed_.empty())
    dc.drawText("None", {menu::kSessionNameLeft, y, menu::kSessionNameRight, y + menu::kSessionRowPitch}, Center | SingleLine | VCenter);
}

// Draws both the host's settings and the lobby, which share their panels. The settings add the
// arrows, the neighbouring maps and the host button; the lobby shows the same values without means
// to change them.
void CGameMenuWnd::DrawSettingsAndLobby(plat::DeviceContext& dc) {
  using plat::dt::Center;
  using plat::dt::Left;
  using plat::dt::Right;
  using plat::dt::SingleLine;
  using plat::dt::VCenter;
  using plat::dt::WordBreak;
  const bool settings = screen == kHostScreen;
  if (!status_.empty()) dc.drawText(status_, menu::kSettingsStatus, Right | WordBreak);
  if (hot_ == kHotBack) DrawPicture(dc, menu::kSettingsBackLit, menu::kSettingsBackLitAt);
  dc.frameRect(menu::kPlayerPanel, menu::kPanelFrame);
  dc.drawText("Players", menu::kPlayersHeader, Left | SingleLine);
  dc.drawText("Ship", menu::kShipHeader, Left | SingleLine);
  dc.drawText("Launch Status", menu::kLaunchHeader, Right | SingleLine);
  dc.drawText("Game Settings", menu::kGameSettingsTitle, Left | SingleLine);
  dc.drawText("Player Settings", menu::kPlayerSettingsTitle, Left | SingleLine);

  // Despite its name this holds what selectFont returns, the font in use before, which the last
  // line puts back. Everything between is drawn in fontB_, the map panel and the player rows
  // included.
  const plat::Font bold = dc.selectFont(fontB_);
  dc.frameRect(menu::kPlayerSettingsFrame, menu::kPanelFrame);
  const std::string labels[] = {"Captain Name", "Nation", "Ship Type"};
  // These are this peer's own choices, shown at once; the rows of the player panel come from the
  // game's slots instead.
  const std::string values[] = {playerName_, GetNationName(nationCode_), std::string(ShipClassName(shipChoice_)) + " gunner"};
  for (size_t i = 0; i < 3; ++i) {
    dc.drawText(labels[i], menu::kPlayerSettingLabels[i], Right | SingleLine);
    dc.drawText(values[i], menu::kPlayerSettingValues[i], Center | SingleLine);
  }
  dc.frameRect(menu::kGameSettingsFrame, menu::kPanelFrame);
  const GameSession& s = game_.session;
  const uint32_t rules = game_.Rules().removalRules;
  // A rule or a time limit outside its table shows the first entry, "Deathmatch" or "Off", so a
  // bad value cannot read past the names.
  const std::string settingValues[] = {std::string(menu::kRulesNames[rules < 2 ? rules : 0]), std::to_string(s.playerCount),
                                       std::string(menu::kTimeLimitNames[s.timeLimit < 4 ? s.timeLimit : 0])};
  for (size_t i = 0; i < 3; ++i) {
    dc.drawText(menu::kValueRows[i].label, menu::kGameSettingLabels[i], Right | SingleLine);
    dc.drawText(settingValues[i], menu::kGameSettingValues[i], Center | SingleLine);
  }
  DrawMapPanel(dc);
  if (settings) {
    auto arrow = [&](plat::Point p, bool right, int32_t hot) {
      const uint32_t frame = right ? (hot_ == hot ? menu::kArrowRightLit : menu::kArrowRight)
                                   : (hot_ == hot ? menu::kArrowLeftLit : menu::kArrowLeft);
      // The arrows and the map previews are copied straight to the back buffer, not drawn through
      // dc.
      arrows_.CopyFrameTo(frame, backBuffer_, menu::kArrowSize, menu::kArrowSize, 0, 0, static_cast<uint32_t>(p.x),
                          static_cast<uint32_t>(p.y));
    };
    arrow(menu::kMapLeftArrowAt, false, menu::hot::kPreviousMap);
    arrow(menu::kMapRightArrowAt, true, menu::hot::kNextMap);
    for (const menu::ValueRow& row : menu::kValueRows) {
      arrow({menu::kValueLeft, row.top}, false, row.leftHot);
      // The right arrow starts at 264 - 16 = 248, the same x beyond which NetworkHitTest takes a
      // click as the right arrow.
      arrow({menu::kValueRight - menu::kArrowSize, row.top}, true, row.rightHot);
    }
  }
  // The boxes are framed after the arrows, which reach to the ends of the value boxes and would
  // otherwise cover their edges.
  for (const plat::Rect& box : menu::kPlayerSettingValues) dc.frameRect(box, menu::kPlainBox);
  for (const plat::Rect& box : menu::kGameSettingValues) dc.frameRect(box, menu::kPlainBox);
  // The host button is drawn in both states, but the lobby's launch button only when the pointer
  // is on it.
  if (settings) DrawPicture(dc, hot_ == kHotForward ? menu::kHostLitPicture : menu::kHostPicture, menu::kHostAt);
  else if (hot_ == kHotForward) DrawPicture(dc, menu::kLaunchLit, {menu::kLaunchButton.left, menu::kLaunchButton.top});
  DrawPlayerRows(dc);
  dc.selectFont(bold);
}

void CGameMenuWnd::DrawMapPanel(plat::DeviceContext& dc) {
  dc.frameRect(menu::kMapFrame, menu::kPanelFrame);
  // Held to 1 to 6, so that a map number of 0 cannot give frame -1.
  const int32_t map = std::clamp<int32_t>(game_.session.mapNumber, 1, menu::kMaps);
  const auto frameOf = [](int32_t m) { return static_cast<uint32_t>(m - 1); };
  if (screen == kHostScreen) {
    // The neighbours go round as the arrows do: beside map 1 stand maps 6 and 2. The previous
    // map's strip is read from column 128 - 76 = 52, so that both strips show the side nearer the
    // current map.
    const int32_t previous = map == 1 ? menu::kMaps : map - 1;
    const int32_t next = map == menu::kMaps ? 1 : map + 1;
    // The right 76 pixels of the previous map, the left 76 of the next.
    mapPreviews_.CopyFrameTo(frameOf(previous), backBuffer_, menu::kPreviewSliver, menu::kPreviewSize,
                             menu::kPreviewSize - menu::kPreviewSliver, 0, menu::kPreviousPreviewAt.x, menu::kPreviousPreviewAt.y);
    mapPreviews_.CopyFrameTo(frameOf(next), backBuffer_, menu::kPreviewSliver, menu::kPreviewSize, 0, 0,
                             menu::kNextPreviewAt.x, menu::kNextPreviewAt.y);
  }
  mapPreviews_.CopyFrameTo(frameOf(map), backBuffer_, menu::kPreviewSize, menu::kPreviewSize, 0, 0, menu::kPreviewAt.x,
                           menu::kPreviewAt.y);
  dc.frameRect({menu::kPreviewAt.x, menu::kPreviewAt.y, menu::kPreviewAt.x + menu::kPreviewSize, menu::kPreviewAt.y + menu::kPreviewSize},
               menu::kPanelFrame);
  dc.drawText(MapName(game_.session.mapNumber), menu::kMapName, plat::dt::Center | plat::dt::SingleLine | plat::dt::VCenter);
}

// Draws a row for each place in the game and, on the way, works out allLaunched_ for LobbyClick.
// The host's launch therefore depends on this having run since the slots last changed.
void CGameMenuWnd::DrawPlayerRows(plat::DeviceContext& dc) {
  // Taken as true until a row below shows a player who has not launched.
  allLaunched_ = true;
  const uint32_t local = game_.LocalPlayerIndex();
  for (uint32_t i = 0; i < game_.session.playerCount && i < kPlayerSlots; ++i) {
    // Six rows fill the panel exactly: the last starts at 100 + 22 * 5 = 210 and ends at 230, the
    // panel's bottom.
    const int32_t y = menu::kPlayerRowTop + menu::kPlayerRowPitch * static_cast<int32_t>(i);
    const plat::Rect first{menu::kPlayerColumn1Left, y, menu::kPlayerColumn1Right, y + menu::kPlayerRowHeight};
    const PlayerSlot* slot = game_.GetPlayerSlot(i);
    // An info byte of 0xFF marks a player whose ship and nation are not known yet. No real choice
    // makes that value, as the highest the buttons allow is 0x6A. Such a row, like an empty one,
    // leaves allLaunched_ alone.
    if (slot == nullptr || slot->inUse == 0 || slot->playerInfo == 0xFF) {
      dc.drawText("Waiting for Player", first, plat::dt::Left | plat::dt::SingleLine);
      continue;
    }
    // The star marks this peer's own row; the two spaces keep the other names roughly in line.
    dc.drawText((i == local ? "* " : "  ") + slot->name, first, plat::dt::Left | plat::dt::SingleLine);
    // Undoes the packing of PostPlayerInfo: 0x1A is nation 10 with ship 1, a "100 gunner".
    const std::string ship = GetNationName(slot->playerInfo & 0x0F) + " " +
                             std::string(ShipClassName(slot->playerInfo >> 4)) + " gunner";
    dc.drawText(ship, {menu::kPlayerColumn2Left, y, menu::kPlayerColumn2Right, y + menu::kPlayerRowHeight},
                plat::dt::Left | plat::dt::SingleLine);
    const char* status = i == 0 ? "Server" : slot->status == kLaunched ? "Launched" : "Not Launched";
    dc.drawText(status, {menu::kPlayerColumn3Left, y, menu::kPlayerColumn3Right, y + menu::kPlayerRowHeight},
                plat::dt::Right | plat::dt::SingleLine);
    // Slot 0 is the host, who launches last and so must not be waited for.
    if (i != 0 && slot->status != kLaunched) allLaunched_ = false;
  }
}
