// The trade and loot dialogs as the main frame opens them.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/Dib.h"
#include "windows/DialogBase.h"
#include "windows/PictureButton.h"
#include "windows/TradeWithPort.h"
#include "windows/TradeWithShip.h"

class CGame;
class CLaunch;
class CMobileObject;
class CMobileWithSails;
class CPort;

// Stand-in until Loot dialog lands: each dialog shows its picture and one
// way out, and its set-up only notes what it was opened for.
class CStandInDialog : public CDialogBase {
 public:
  CStandInDialog(CGame& game, std::string picture);
  const CDib& Picture() const { return picture_; }
  CPictureButton& ExitButton() { return exit_; }
  void OnButtonEvent(CPictureButton& button, CPictureButton::Event event, int32_t x, int32_t y) override;

 protected:
  bool OnInitDialog() override;
  void PaintDialog(plat::DeviceContext& dc) override;
  // Leaving: back to the sea view.
  virtual void Leave();
  CGame& game_;

 private:
  std::string picturePath_;
  CDib picture_;
  CPictureButton exit_;
};

class CDlgLoot final : public CStandInDialog {
 public:
  explicit CDlgLoot(CGame& game);
  void SetUp(CMobileWithSails* /*looter*/, CMobileObject* /*looted*/) {}
};

// End of stand-in.
