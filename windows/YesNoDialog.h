// The yes/no dialog: whether to abandon the ship, or whether to turn pirate (four variants of
// the question), asked with two picture buttons over the sea view.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/Dib.h"
#include "windows/DialogBase.h"
#include "windows/PictureButton.h"

class CGame;

// While it is open the single-player game stands still: it pauses the game when it is made and
// resumes it when it goes. In a network game it stops nothing. Its answers leave as a game
// message (abandon ship) or as the frame's own message (the desertion), never as a change made
// from inside its handlers.
class CDlgYesNo final : public CDialogBase {
 public:
  static constexpr uint32_t kAbandonShip = 0;
  static constexpr uint32_t kLastMode = 4;
  static constexpr int32_t kSize = 288;
  // The buttons' places in the dialog: Yes on the left of the bottom third, No on the right.
  static constexpr plat::Rect kYesRect{0, 192, 144, 288};
  static constexpr plat::Rect kNoRect{144, 192, 288, 288};

  CDlgYesNo(CGame& game, uint32_t mode);
  ~CDlgYesNo() override;

  uint32_t Mode() const { return mode_; }
  bool StillOpen() const { return stillOpen_; }
  CPictureButton& YesButton() { return yes_; }
  CPictureButton& NoButton() { return no_; }
  const CDib& Background() const { return background_; }

  // The question's picture and a button's name ("Yes" or "No" and the mode's suffix), below
  // "GameMenus\Resource\" of the data folder.
  static std::string BackgroundOf(uint32_t mode);
  static std::string ButtonNameOf(bool yes, uint32_t mode);

  void OnButtonEvent(CPictureButton& button, CPictureButton::Event event, int32_t x, int32_t y) override;

 protected:
  bool OnInitDialog() override;
  void PaintDialog(plat::DeviceContext& dc) override;

 private:
  void OnMouseDownYes();
  void OnMouseDownNo();
  // The pause's and the resume's word 2: the tick and draw timers in single player, nothing in
  // a network game.
  uint32_t PauseFlags() const;

  CGame& game_;
  CPictureButton no_;
  CPictureButton yes_;
  int32_t width_ = kSize;
  int32_t height_ = kSize;
  bool stillOpen_ = true;
  CDib background_;
  uint32_t mode_;
};
