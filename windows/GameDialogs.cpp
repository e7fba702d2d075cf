// The trade and loot dialogs as the main frame opens them.
#include "windows/GameDialogs.h"

#include "core/Game.h"
#include "platform/DeviceContext.h"
#include "resources/Resources.h"

namespace {

// Stand-in until Loot dialog lands: the way out sits in the top right
// corner of each picture.
constexpr const char* kExitButton = "Port\\Trade\\ButExit";
constexpr int32_t kExitWidth = 64;
constexpr int32_t kExitHeight = 24;

}  // namespace

CStandInDialog::CStandInDialog(CGame& game, std::string picture)
    : CDialogBase(game.DataFolder()), game_(game), picturePath_(std::move(picture)) {}

bool CStandInDialog::OnInitDialog() {
  CDialogBase::OnInitDialog();
  const int32_t right = rect().width();
  exit_.Create(*this, {right - kExitWidth, 0, right, kExitHeight}, res::kControlStandInExit);
  ScaleControls();
  picture_.LoadFromBaggage(DataFolder() + picturePath_, false);
  const std::string exit = DataFolder() + kExitButton;
  SetButtonPictures(exit_, exit + ".bmp", exit + "Foc.bmp", exit + "Dep.bmp");
  return true;
}

void CStandInDialog::PaintDialog(plat::DeviceContext& dc) {
  if (picture_.bits() != nullptr) picture_.BltToDC(dc, rect().width(), rect().height(), 0, 0, 0, 0);
}

void CStandInDialog::OnButtonEvent(CPictureButton& button, CPictureButton::Event event, int32_t x, int32_t y) {
  switch (event) {
    case CPictureButton::Event::MouseMove: TrackButtonHover(button, x, y); break;
    case CPictureButton::Event::MouseDown:
      button.SetState(CPictureButton::kPressed);
      PlayClickSound(false);
      break;
    case CPictureButton::Event::Click: Leave(); break;
  }
}

void CStandInDialog::Leave() { game_.ShowSeaView(); }

CDlgLoot::CDlgLoot(CGame& game) : CStandInDialog(game, "Ship\\LootingShip.bmp") {}
// End of stand-in.
