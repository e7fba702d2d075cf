// The yes/no dialog: whether to abandon the ship, or whether to turn pirate.
#include "windows/YesNoDialog.h"

#include <array>

#include "base/VeyraMessage.h"
#include "core/Game.h"
#include "core/MainFrame.h"
#include "platform/DeviceContext.h"
#include "resources/Resources.h"

namespace {

constexpr const char* kPictures = "GameMenus\\Resource\\";
// The mode's picture suffix; mode 0 asks about abandoning the ship.
constexpr std::array<const char*, 5> kSuffixes = {"AB", "", "2", "3", "4"};
constexpr uint32_t kPlayerCannotBeNamed = 255;
constexpr uint32_t kAbandonWord = 0x7FFFFFFF;
// The resume's word 2 gains this while the dialog was left by No: the capture and the cursor's
// clip the pause took come back.
constexpr uint32_t kStillOpenShift = 2;

}  // namespace

std::string CDlgYesNo::BackgroundOf(uint32_t mode) {
  if (mode == kAbandonShip) return "Abandonoption.BMP";
  return std::string("pirateoption") + kSuffixes[mode <= kLastMode ? mode : 1] + ".BMP";
}

std::string CDlgYesNo::ButtonNameOf(bool yes, uint32_t mode) {
  return std::string(yes ? "Yes" : "No") + kSuffixes[mode <= kLastMode ? mode : 1];
}

CDlgYesNo::CDlgYesNo(CGame& game, uint32_t mode) : CDialogBase(game.DataFolder()), game_(game), mode_(mode) {
  if (game_.PlayerMobile() != nullptr) game_.PostGameMessage(CVM_PauseGame(game_.PlayerMobileId(), PauseFlags()));
}

CDlgYesNo::~CDlgYesNo() {
  if (game_.PlayerMobile() != nullptr) {
    const uint32_t flags = (static_cast<uint32_t>(stillOpen_) << kStillOpenShift) | PauseFlags();
    game_.PostGameMessage(CVM_ResumeGame(game_.PlayerMobileId(), flags));
  }
}

uint32_t CDlgYesNo::PauseFlags() const {
  return game_.IsNetworkGame() ? 0 : words::kPauseTicking | words::kPauseDrawing;
}

bool CDlgYesNo::OnInitDialog() {
  CDialogBase::OnInitDialog();
  yes_.Create(*this, TemplateRect(kYesRect), res::kControlYes);
  no_.Create(*this, TemplateRect(kNoRect), res::kControlNo);
  ScaleControls();
  // Centred over the part of the frame right of its 128-pixel column: over the sea view.
  if (plat::Window* frame = parent()) {
    const plat::Rect client = frame->clientRect();
    const int32_t x = (client.left + client.right) / 2 + (128 - width_) / 2;
    const int32_t y = (client.top + client.bottom) / 2 - height_ / 2;
    move({x, y, x + width_, y + height_});
  }
  const std::string folder = DataFolder() + kPictures;
  background_.LoadFromBaggage(folder + BackgroundOf(mode_), false);
  background_.SelectIntoMemoryDC();
  yes_.move(kYesRect);
  no_.move(kNoRect);
  for (const bool yes : {true, false}) {
    const std::string name = folder + ButtonNameOf(yes, mode_);
    SetButtonPictures(yes ? yes_ : no_, name + ".bmp", name + "Foc.bmp", name + ".bmp");
  }
  return true;
}

void CDlgYesNo::PaintDialog(plat::DeviceContext& dc) {
  if (background_.bits() != nullptr) background_.BltToDC(dc, kSize, kSize, 0, 0, 0, 0);
}

void CDlgYesNo::OnButtonEvent(CPictureButton& button, CPictureButton::Event event, int32_t x, int32_t y) {
  // The buttons act on the press, not on the release.
  switch (event) {
    case CPictureButton::Event::MouseMove: TrackButtonHover(button, x, y); break;
    case CPictureButton::Event::MouseDown:
      if (&button == &yes_) OnMouseDownYes();
      else if (&button == &no_) OnMouseDownNo();
      break;
    case CPictureButton::Event::Click: break;
  }
}

void CDlgYesNo::OnMouseDownYes() {
  // Mended: a second press before the answer was handled sent the answer twice.
  if (!stillOpen_) return;
  stillOpen_ = false;
  if (mode_ != kAbandonShip) {
    // The desertion ends this game and starts the pirates' first mission; the frame does it
    // once this press has returned.
    if (CMainFrame* frame = game_.MainFrame()) frame->PostGoPirate();
    return;
  }
  uint32_t named = kPlayerCannotBeNamed;
  if (game_.PlayerMobile() != nullptr) {
    named = game_.PlayerMobileId();
  } else {
    const uint8_t local = game_.LocalPlayerIndex();
    const PlayerSlot* slot = game_.GetPlayerSlot(local);
    if (slot != nullptr && slot->inUse != 0) named = local;
  }
  // The frame's handler of the message closes this dialog.
  game_.PostGameMessage(CVM_AbandonShip(static_cast<uint16_t>(named), kAbandonWord));
}

void CDlgYesNo::OnMouseDownNo() {
  if (CMainFrame* frame = game_.MainFrame()) frame->CloseYesNoDialog();
}
