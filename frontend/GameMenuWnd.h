// The front-end window: the screens the game opens on, before and between games.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "windows/SelfDeletingWnd.h"
#include "graphics/Dib.h"
#include "graphics/ImagelistDib.h"
#include "net/NetHandler.h"
#include "platform/DeviceContext.h"
#include "platform/Font.h"

class CaptainRoster;
class CMessageRouter;
class CGame;

// One 640 x 480 window over the frame showing one screen at a time: a full-screen picture, the
// lit picture of the button under the pointer, and the screen's own text. The pointer picks a
// hot spot, a click acts on it, and two screens take typed names.
class CGameMenuWnd : public CSelfDeletingWnd {
 public:
  enum Screen : int32_t {
    kMainScreen = 0,
    kExitScreen = 1,
    kRosterScreen = 2,
    kCampaignScreen = 3,
    kOptionsScreen = 4,
    kNetworkGameListScreen = 5,
    kShipScreen = 6,
    kNationScreen = 7,
    kHostScreen = 8,
    kLobbyScreen = 9,
  };
  static constexpr int32_t kScreenCount = 10;
  // The hot ids the screens share: nothing, the back button, the forward button.
  static constexpr int32_t kHotNone = 0;
  static constexpr int32_t kHotBack = 0xF0;
  static constexpr int32_t kHotForward = 0xFF;
  // A typed name holds at most this many characters.
  static constexpr size_t kMaxTypedName = 24;

  // The front end of the game, showing the roster's captains; both outlive it.
  CGameMenuWnd(CGame& game, CaptainRoster& roster, bool multiplayerStart);
  ~CGameMenuWnd() override;

  // One frame step of the front end: the caret's blink and the lobby's player panel; force
  // redraws in any case.
  void OnFrame(bool force);
  bool MultiplayerStart() const { return multiplayerStart_; }

  // Lists the open network games through the router when it is the network handler (made when
  // none is given), the first eight of them; the refreshes are counted.
  void RefreshSessionList(CMessageRouter* router);
  uint32_t sessionListRefreshes = 0;
  static constexpr size_t kSessionRows = 8;

  // The screen shown (set by the game to the network game list when a host goes away) and the
  // network game chosen in that list.
  int32_t screen = kMainScreen;
  int32_t sessionIndex = 0;

  // --- What the screens show, for the tests -------------------------------------------------
  int32_t HotId() const { return hot_; }
  int32_t Selection() const { return selection_; }
  const std::string& StatusText() const { return status_; }
  bool Typing() const { return typing_; }
  bool CaretOn() const { return caretOn_; }
  const std::string& NewCaptainName() const { return newCaptain_; }
  const std::string& CaptainName() const { return captainName_; }
  const std::string& PlayerName() const { return playerName_; }
  const std::string& HostAddress() const { return hostAddress_; }
  // The network screens' choices: this peer hosts, the ship class, the nation.
  bool Hosting() const { return host_; }
  int32_t ShipChoice() const { return shipChoice_; }
  int32_t NationCode() const { return nationCode_; }
  bool AllLaunched() const { return allLaunched_; }
  // The games the list shows, at most eight.
  const std::vector<CNetHandler::CSession>& ListedSessions() const { return listed_; }
  // Missions of the Anglish, Darn, North Pirate and South Pirate campaigns the picked captain
  // may play; -1 for a closed campaign.
  const std::array<int32_t, 4>& CampaignProgress() const { return progress_; }
  // The composed screen as last painted.
  const CDib& BackBuffer() const { return backBuffer_; }

  // The hot id under a point of the screen shown, as the pointer would find it.
  int32_t HitTest(plat::Point p) const;

 protected:
  const plat::MessageMap* messageMap() const override;
  bool PreTranslate(const plat::Message& message) override;

 private:
  // What a click's action left to do.
  enum class Outcome {
    kDone,       // the window is redrawn, with no button lit on a screen it changed to
    kStored,     // only the selection changed: nothing is redrawn
    kClosed,     // the front end is gone
  };
  enum class TypingTarget { kNone, kNewCaptain, kPlayerName, kHostAddress };

  intptr_t OnCreate(uint32_t w, uint32_t l);
  intptr_t OnPaint(uint32_t w, uint32_t l);
  intptr_t OnEraseBackground(uint32_t w, uint32_t l);
  intptr_t OnMouseMove(uint32_t w, uint32_t l);
  intptr_t OnLButtonDown(uint32_t w, uint32_t l);
  // A typed character with the repeat count and the key's flags (its scan code in the low byte).
  void OnChar(uint32_t character, uint32_t repeat, uint32_t flags);

  void Hover(plat::Point p);
  void OnFrontEndClick();
  Outcome MainScreenClick();
  Outcome ExitScreenClick();
  Outcome RosterScreenClick();
  Outcome CampaignScreenClick();
  Outcome BackOnlyScreenClick();
  // The options screen (OptionsScreen.cpp).
  int32_t OptionsHitTest(plat::Point p) const;
  Outcome OptionsScreenClick();
  void DrawOptionsScreen(plat::DeviceContext& dc);

  // --- The network screens (GameMenuNetwork.cpp) ------------------------------------------
  void LoadNetworkPictures();
  void LoadNetworkStrips();
  int32_t NetworkHitTest(plat::Point p) const;
  Outcome NetworkScreenClick();
  Outcome GameListClick();
  Outcome ShipClick();
  Outcome NationClick();
  Outcome HostSettingsClick();
  Outcome LobbyClick();
  void BeginCreateGame();
  void JoinGame();
  void Launch();
  // The network handler the game routes through, or null.
  CNetHandler* Network() const;
  void PostPlayerInfo(uint32_t slotByte);
  // The address box types the platform's characters (dots and colons among them).
  bool TypeHostAddress(const plat::Message& message);
  void DrawMultiplayerScreens(plat::DeviceContext& dc);
  void DrawGameList(plat::DeviceContext& dc);
  void DrawSettingsAndLobby(plat::DeviceContext& dc);
  void DrawPlayerRows(plat::DeviceContext& dc);
  void DrawMapPanel(plat::DeviceContext& dc);

  int32_t RosterHitTest(plat::Point p) const;
  int32_t CampaignHitTest(plat::Point p) const;
  void AddCaptain();
  void PickCaptain(int32_t index);
  void StartMission(int32_t campaign, uint32_t mission);
  void CommitPlayerName();
  void StartTyping(TypingTarget target);
  void EndTyping() { typing_ = false; }
  // Destroys the front end at the end of a click that closes it; the object goes after the
  // click's handler has returned.
  void Close();

  // Painting: the screen composed in the back buffer, then copied to the window.
  void Redraw();
  void Compose();
  void DrawMainScreens(plat::DeviceContext& dc);
  void DrawRosterScreens(plat::DeviceContext& dc);
  void DrawRosterScreen(plat::DeviceContext& dc);
  void DrawCampaignScreen(plat::DeviceContext& dc);
  void DrawFramedText(plat::DeviceContext& dc, std::string_view text, const plat::Rect& rect, uint32_t format,
                      const plat::Brush& brush);
  // A lit or button picture of the front end, drawn opaque at its own size.
  void DrawPicture(plat::DeviceContext& dc, std::string_view name, plat::Point at);
  void LoadPictures();
  void ReloadRosterView();

  CGame& game_;
  CaptainRoster& roster_;
  bool multiplayerStart_;
  bool fontsCreated_ = false;
  bool caretOn_ = false;
  bool shiftDown_ = false;
  bool sessionListReady_ = false;
  uint8_t frameCounter_ = 0;

  CDib backBuffer_;
  CImagelistDib backgrounds_;
  std::map<std::string, CDib, std::less<>> pictures_;
  plat::Font fontA_;
  plat::Font fontB_;

  // Where the pointer was last seen.
  plat::Point pointer_{-1, -1};
  int32_t hot_ = kHotNone;
  int32_t selection_ = 0;
  std::string status_;

  // The names: the picked captain, the one being typed, and a network game's player name.
  std::string captainName_ = "Captain";
  std::string newCaptain_;
  std::string playerName_ = "Captain ";
  bool typing_ = false;
  TypingTarget typingTarget_ = TypingTarget::kNone;

  // The roster as the screen shows it, read again at the paint after it changed.
  bool rosterLoaded_ = false;
  int32_t rosterCount_ = 0;
  int32_t firstRow_ = 0;
  int32_t endRow_ = 0;
  int32_t selectedCaptain_ = -1;
  // The captain whose deletion was asked about by the last click, or -1.
  int32_t deleteAsked_ = -1;
  std::array<int32_t, 4> progress_{-1, -1, -1, -1};

  // The network screens: the games listed, this peer's choices, the host's address typed, and
  // whether every joined captain has launched (each lobby paint finds out anew).
  std::vector<CNetHandler::CSession> listed_;
  bool host_ = false;
  int32_t shipChoice_ = 0;
  int32_t nationCode_ = 0;
  bool allLaunched_ = false;
  std::string emptyName_;
  std::string hostAddress_;
  CImagelistDib mapPreviews_;
  CImagelistDib arrows_;
};
