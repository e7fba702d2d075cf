// The front-end window: the screens the game opens on, before and between games. This file has
// the window, what every screen shares (hover, click, typing, painting, the frame step) and the
// main and exit screens; the roster and campaign screens are in GameMenuRoster.cpp, the options
// screen in OptionsScreen.cpp, the network screens in GameMenuNetwork.cpp.
#include "frontend/GameMenuWnd.h"

#include <algorithm>

#include "core/Game.h"
#include "frontend/GameMenuLayout.h"
#include "platform/Keys.h"
#include "platform/System.h"

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr uint32_t kBackgroundFrames = std::size(menu::kBackgrounds);

// The pictures the window draws besides its backgrounds: every lit picture and button of its
// screens.
constexpr std::string_view kPictures[] = {
    "main_single_lit.bmp",    "main_single_lit2.bmp",   "main_multi_lit.bmp",     "main_options_lit.bmp",
    "main_exit_lit.bmp",      "exit_yes_lit.bmp",       "exit_no_lit.bmp",        "single1_main_lit.BMP",
    "single1_select_lit.BMP", "single1_delete_lit.BMP", "single1_add.BMP",        "single1_add_lit.BMP",
    "single1_create.BMP",     "single1_create_lit.BMP", "single2_np.BMP",         "single2_sp.BMP",
    "single2_back_lit.BMP",   "single2_select_lit.BMP", "single2_button.BMP",     "single2_button_lit.BMP",
    "options_main_lit.BMP",   "Play_Intro_lit.bmp",     "Play_Credits_lit.bmp",   "multi1_main_lit.BMP",
};

// --- Typing ------------------------------------------------------------------------------------

// Bit 6 of a key's scan code: the numeric keypad and the cursor block.
constexpr uint32_t kKeypadScanBit = 0x40;
// Their key numbers lie this far above the characters the keypad's digits type.
constexpr int32_t kKeypadShift = 48;
constexpr uint32_t kBackspace = 8;
constexpr uint32_t kEnter = 13;
// The keypad's operators and the function keys, whose key numbers are letters and signs.
constexpr uint32_t kFirstKeyWithoutCharacter = plat::vk::Multiply;
constexpr uint32_t kLastKeyWithoutCharacter = 0x87;  // F24

bool Printable(int32_t c) { return c >= 0x20 && c <= 0x7E; }

// A pressed key as the character it types: its key number, the letters in lower case unless
// Shift is held. Kept quirk: Caps Lock changes nothing, and Shift changes only the letters.
// Mended: the keypad's operators and the function keys type nothing (their key numbers read as
// letters and signs, so F1 typed "p").
uint32_t CharacterOfKey(uint32_t key, bool shift) {
  if (key >= kFirstKeyWithoutCharacter && key <= kLastKeyWithoutCharacter) return 0;
  if (key >= 'A' && key <= 'Z' && !shift) return key + ('a' - 'A');
  return key;
}

}  // namespace

CGameMenuWnd::CGameMenuWnd(CGame& game, CaptainRoster& roster, bool multiplayerStart)
    : game_(game), roster_(roster), multiplayerStart_(multiplayerStart) {
  LoadPictures();
}

CGameMenuWnd::~CGameMenuWnd() { DestroyBeforeDelete(); }

void CGameMenuWnd::LoadPictures() {
  const std::string folder = game_.DataFolder() + std::string(menu::kFolder);
  // Mended: a background that cannot be loaded keeps its place in the strip as an empty frame,
  // so that the screens after it still show their own.
  backgrounds_.Create(kWidth, kHeight, kBackgroundFrames);
  for (uint32_t i = 0; i < kBackgroundFrames; ++i) {
    std::string_view name = menu::kBackgrounds[i];
    if (i == kMainScreen && multiplayerStart_) name = menu::kMainBackgroundWithMultiplayer;
    if (backgrounds_.AddFrameFromFile(folder + std::string(name), false)) continue;
    CDib empty;
    if (empty.Create(kWidth, kHeight)) backgrounds_.AddFrame(empty, false);
  }
  // A missing picture stays an empty one, which draws nothing.
  for (std::string_view name : kPictures)
    pictures_[std::string(name)].LoadFromBaggage(folder + std::string(name), false);
  LoadNetworkPictures();
}

const plat::MessageMap* CGameMenuWnd::messageMap() const {
  static const plat::MessageMapEntry kEntries[] = {
      plat::on<&CGameMenuWnd::OnCreate>(plat::msg::Create),
      plat::on<&CGameMenuWnd::OnPaint>(plat::msg::Paint),
      plat::on<&CGameMenuWnd::OnEraseBackground>(plat::msg::EraseBackground),
      plat::on<&CGameMenuWnd::OnMouseMove>(plat::msg::MouseMove),
      plat::on<&CGameMenuWnd::OnLButtonDown>(plat::msg::LButtonDown),
  };
  static const plat::MessageMap kMap{nullptr, kEntries};
  return &kMap;
}

// --- Life ----------------------------------------------------------------------------------------

bool CGameMenuWnd::PreTranslate(const plat::Message& message) {
  bool eaten = false;
  if (typing_ && typingTarget_ == TypingTarget::kHostAddress) return TypeHostAddress(message);
  if (message.id == plat::msg::KeyDown) {
    // Every key press is the front end's: Shift is only noted, any other key types.
    if (message.w == plat::vk::Shift) shiftDown_ = true;
    else OnChar(CharacterOfKey(message.w, shiftDown_), message.l & 0xFFFF, message.l >> 16);
    eaten = true;
  } else if (message.id == plat::msg::KeyUp && message.w == plat::vk::Shift) {
    shiftDown_ = false;
  } else if (message.id == plat::msg::Char) {
    // The platform reports a typed character beside its key press; the front end types from
    // the key press alone, and no character reaches the frame's accelerators.
    eaten = true;
  }
  return eaten;
}

void CGameMenuWnd::Close() {
  game_.DestroyFrontEnd();
  destroyWindow();
}

intptr_t CGameMenuWnd::OnCreate(uint32_t, uint32_t) {
  backBuffer_.Create(kWidth, kHeight);
  backBuffer_.SelectIntoMemoryDC();
  backgrounds_.SelectIntoMemoryDC();
  LoadNetworkStrips();
  return 0;
}

intptr_t CGameMenuWnd::OnEraseBackground(uint32_t, uint32_t) { return 1; }

// --- The frame step and the network list ---------------------------------------------------------

void CGameMenuWnd::OnFrame(bool force) {
  ++frameCounter_;
  bool redraw = force;
  if (typing_) {
    const bool caret = (frameCounter_ & 0x04) == 0;
    if (caret != caretOn_) redraw = true;
    caretOn_ = caret;
  } else if (screen == kLobbyScreen && (frameCounter_ & 0x07) == 0) {
    redraw = true;
  }
  if (redraw) Redraw();
}

// --- Pointer -------------------------------------------------------------------------------------

int32_t CGameMenuWnd::HitTest(plat::Point p) const {
  switch (screen) {
    case kMainScreen:
      return multiplayerStart_ ? menu::HitButtons(menu::kMainButtonsWithMultiplayer, p)
                               : menu::HitButtons(menu::kMainButtons, p);
    case kExitScreen: return menu::HitButtons(menu::kExitButtons, p);
    case kRosterScreen: return RosterHitTest(p);
    case kCampaignScreen: return CampaignHitTest(p);
    case kOptionsScreen: return OptionsHitTest(p);
    case kNetworkGameListScreen:
    case kShipScreen:
    case kNationScreen:
    case kHostScreen:
    case kLobbyScreen: return NetworkHitTest(p);
    default: return kHotNone;
  }
}

void CGameMenuWnd::Hover(plat::Point p) {
  const int32_t before = hot_;
  hot_ = HitTest(p);
  if (hot_ != before) Redraw();
}

intptr_t CGameMenuWnd::OnMouseMove(uint32_t, uint32_t l) {
  // The platform reports a move with every button, moved or not; the desktop reported only
  // moves, so a click that changes the screen lights nothing until the pointer moves.
  const plat::Point p = plat::unpackPoint(l);
  if (p == pointer_) return 0;
  pointer_ = p;
  Hover(p);
  return 0;
}

intptr_t CGameMenuWnd::OnLButtonDown(uint32_t, uint32_t l) {
  pointer_ = plat::unpackPoint(l);
  Hover(pointer_);
  OnFrontEndClick();
  return 0;
}

void CGameMenuWnd::OnFrontEndClick() {
  if (hot_ == kHotNone) return;
  status_.clear();
  if (screen < 0 || screen >= kScreenCount) screen = kMainScreen;
  const int32_t screenBefore = screen;
  const int32_t hotBefore = hot_;
  Outcome outcome = Outcome::kDone;
  switch (screen) {
    case kMainScreen: outcome = MainScreenClick(); break;
    case kExitScreen: outcome = ExitScreenClick(); break;
    case kRosterScreen: outcome = RosterScreenClick(); break;
    case kCampaignScreen: outcome = CampaignScreenClick(); break;
    case kOptionsScreen: outcome = OptionsScreenClick(); break;
    case kNetworkGameListScreen:
    case kShipScreen:
    case kNationScreen:
    case kHostScreen:
    case kLobbyScreen: outcome = NetworkScreenClick(); break;
    default: outcome = BackOnlyScreenClick(); break;
  }
  if (outcome != Outcome::kDone) return;
  if (screen != screenBefore || hot_ != hotBefore) hot_ = kHotNone;
  Redraw();
}

CGameMenuWnd::Outcome CGameMenuWnd::MainScreenClick() {
  switch (hot_) {
    case menu::hot::kSinglePlayer: screen = kRosterScreen; break;
    case menu::hot::kMultiplayer: {
      if (!multiplayerStart_) break;
      screen = kNetworkGameListScreen;
      sessionIndex = 0;
      Redraw();
      RefreshSessionList(game_.GetRouter());
      break;
    }
    case menu::hot::kOptions: screen = kOptionsScreen; break;
    case menu::hot::kExit: screen = kExitScreen; break;
    default: break;
  }
  return Outcome::kDone;
}

CGameMenuWnd::Outcome CGameMenuWnd::ExitScreenClick() {
  switch (hot_) {
    case menu::hot::kYes:
      // The program ends by the frame's close, which comes after this click.
      if (plat::Window* main = system().mainWindow()) main->post(plat::msg::Close);
      Close();
      return Outcome::kClosed;
    case menu::hot::kNo: screen = kMainScreen; break;
    default: break;
  }
  return Outcome::kDone;
}

// A screen of no other kind: only its way back to the main screen.
CGameMenuWnd::Outcome CGameMenuWnd::BackOnlyScreenClick() {
  if (hot_ == kHotBack) {
    EndTyping();
    screen = kMainScreen;
  }
  return Outcome::kDone;
}

// --- Typing --------------------------------------------------------------------------------------

void CGameMenuWnd::StartTyping(TypingTarget target) {
  typing_ = true;
  typingTarget_ = target;
}

void CGameMenuWnd::OnChar(uint32_t character, uint32_t /*repeat*/, uint32_t flags) {
  if (!typing_) return;
  std::string* name = typingTarget_ == TypingTarget::kNewCaptain    ? &newCaptain_
                      : typingTarget_ == TypingTarget::kPlayerName  ? &playerName_
                      : typingTarget_ == TypingTarget::kHostAddress ? &hostAddress_
                                                                    : nullptr;
  if (name == nullptr) {
    EndTyping();
    return;
  }
  if (character == kBackspace) {
    if (!name->empty()) name->pop_back();
  } else if (character == kEnter) {
    if (typingTarget_ == TypingTarget::kNewCaptain) AddCaptain();
    else if (typingTarget_ == TypingTarget::kHostAddress) EndTyping();
    else CommitPlayerName();
  } else {
    int32_t c = static_cast<int32_t>(character);
    if ((flags & kKeypadScanBit) != 0) c -= kKeypadShift;
    if (Printable(c) && name->size() < kMaxTypedName) name->push_back(static_cast<char>(c));
  }
  Redraw();
}

void CGameMenuWnd::CommitPlayerName() {
  if (playerName_.empty()) playerName_ = "Captain ";
  game_.settings.captainName = playerName_;
  EndTyping();
}

// --- Painting ------------------------------------------------------------------------------------

void CGameMenuWnd::Redraw() {
  invalidate();
  update();
}

intptr_t CGameMenuWnd::OnPaint(uint32_t, uint32_t) {
  Compose();
  plat::DeviceContext dc = getDC();
  backBuffer_.BltToDC(dc, kWidth, kHeight, 0, 0, 0, 0);
  validate();
  return 0;
}

void CGameMenuWnd::Compose() {
  if (!backBuffer_.isSelected()) return;
  if (!fontsCreated_) {
    const int32_t tenths = static_cast<int32_t>(game_.settings.fontScale * 100.0f);
    fontA_ = plat::Font::createPointFont(tenths, "Arial", plat::fontWeight::Bold);
    fontB_ = plat::Font::createPointFont(tenths, "Arial", plat::fontWeight::Normal);
    fontsCreated_ = true;
  }
  if (!rosterLoaded_) ReloadRosterView();
  plat::DeviceContext& dc = backBuffer_.memoryDC();
  const plat::Font oldFont = dc.selectFont(fontA_);
  const plat::BkMode oldMode = dc.setBkMode(plat::BkMode::Transparent);
  const plat::ColorRef oldColour = dc.setTextColor(menu::kYellow);
  const uint32_t frame = screen == kLobbyScreen ? menu::kLobbyFrame : static_cast<uint32_t>(std::clamp(screen, 0, 8));
  backgrounds_.CopyFrameTo(frame, backBuffer_, kWidth, kHeight, 0, 0, 0, 0);
  switch (screen) {
    case kMainScreen:
    case kExitScreen: DrawMainScreens(dc); break;
    case kRosterScreen:
    case kCampaignScreen: DrawRosterScreens(dc); break;
    case kOptionsScreen: DrawOptionsScreen(dc); break;
    default:
      if (sessionListReady_) DrawMultiplayerScreens(dc);
      break;
  }
  dc.setTextColor(oldColour);
  dc.setBkMode(oldMode);
  dc.selectFont(oldFont);
}

void CGameMenuWnd::DrawPicture(plat::DeviceContext& dc, std::string_view name, plat::Point at) {
  auto it = pictures_.find(name);
  if (it == pictures_.end() || it->second.bits() == nullptr) return;
  const CDib& picture = it->second;
  picture.BltToDC(dc, static_cast<int32_t>(picture.width()), static_cast<int32_t>(picture.rows()), 0, 0, at.x, at.y);
}

void CGameMenuWnd::DrawFramedText(plat::DeviceContext& dc, std::string_view text, const plat::Rect& rect,
                                  uint32_t format, const plat::Brush& brush) {
  dc.drawText(text, rect, format);
  dc.frameRect(rect, brush);
}

void CGameMenuWnd::DrawMainScreens(plat::DeviceContext& dc) {
  std::span<const menu::Button> buttons = menu::kExitButtons;
  if (screen == kMainScreen)
    buttons = multiplayerStart_ ? std::span<const menu::Button>(menu::kMainButtonsWithMultiplayer)
                                : std::span<const menu::Button>(menu::kMainButtons);
  plat::Point at;
  if (std::string_view lit = menu::LitPictureOf(buttons, hot_, at); !lit.empty()) DrawPicture(dc, lit, at);
}
