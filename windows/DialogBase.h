// Base of every modeless in-game dialog: owned through one pointer slot, deleted once it is
// gone; its sounds, the hover rule of its picture buttons and the rescaling of its controls.
#pragma once

#include <cstdint>
#include <string>

#include "audio/Sound.h"
#include "platform/Window.h"
#include "windows/PictureButton.h"
#include "windows/SelfDeletingWnd.h"
#include "windows/ToolTipControl.h"

namespace plat {
class DeviceContext;
}

// A game dialog is always made with new and closed only by destroying its window: the owner's
// pointer to it is cleared as the window goes, and the object is deleted once none of its
// handlers (nor those of its controls) runs, so a button may close its own dialog. Enter and
// Escape never close one: its keys go on to the frame's accelerators.
class CDialogBase : public CSelfDeletingWnd {
 public:
  // The screen the dialogs are laid out for, and the largest size that still counts as it (a
  // template of 427 x 296 dialog units comes out 640 x 481 pixels at the dialogs' font).
  static constexpr int32_t kLaidOutWidth = 640;
  static constexpr int32_t kLaidOutHeight = 480;
  static constexpr int32_t kMostUnscaledWidth = 642;
  static constexpr int32_t kMostUnscaledHeight = 482;

  // The data folder (ending in a backslash) names the interface sounds; each loads at its first
  // play.
  explicit CDialogBase(const std::string& dataFolder = {});
  ~CDialogBase() override;

  // Creates the modeless dialog over the parent at its template's size (the parent's client
  // area for a template of no known size) and runs OnInitDialog; on success remembers the
  // owner's pointer, which is cleared when the window goes. On failure nothing is remembered
  // and the caller deletes the object.
  bool Create(uint32_t templateId, plat::Window* parent, plat::Window** ownerSlot);
  uint32_t TemplateId() const { return templateId_; }
  // The font scale the templates come out at (1.0: their own size); set before Create.
  void SetTemplateScale(double scale) { templateScale_ = scale; }
  // Moves the dialog over the parent's whole client area.
  void FitToParentClient();

  virtual void OnOK() {}
  virtual void OnCancel() {}

  // --- Scale ---------------------------------------------------------------------------------
  // Once, from a subclass's OnInitDialog: when the dialog came out larger than the screen it
  // was laid out for, every control (nested ones too) shrinks by the two factors.
  void ScaleControls();
  // A length (a font size) by the mean of the two factors, truncated toward zero.
  int32_t ScaleLength(int16_t length);
  // Computes both factors again from the dialog's size.
  void ComputeScale();
  double XFactor() const { return xFactor_; }
  double YFactor() const { return yFactor_; }

  // --- Sounds --------------------------------------------------------------------------------
  // The unavailable sound or the selection sound, once; true when it played.
  bool PlayClickSound(bool unavailable);
  bool PlayUnavailableSound();

  // --- Picture buttons -----------------------------------------------------------------------
  // Loads the button's pictures from the image archive (full paths; an empty second or third
  // path gives none, a missing image an empty picture) and shows the first.
  void SetButtonPictures(CPictureButton& button, const std::string& first, const std::string& second,
                         const std::string& third);
  // The hover rule of every picture button, from its pointer moves (x, y in the button's
  // client pixels): over it, the button takes the capture, the focus and its hover picture and
  // the hover sound plays; off it, the capture goes and the normal picture comes back.
  void TrackButtonHover(CPictureButton& button, int32_t x, int32_t y);
  // Latches a button (state 3). A latched button tracks no hover, so one latched while its hover
  // held the capture would keep it and take every later press: the capture and the focus it
  // took are given back.
  void LatchButton(CPictureButton& button);
  // Whether a point of a control's client area lies within the control.
  static bool IsPointInControl(const plat::Window& control, int32_t x, int32_t y);

  // What a picture button of this dialog tells it.
  virtual void OnButtonEvent(CPictureButton& /*button*/, CPictureButton::Event /*event*/, int32_t /*x*/,
                             int32_t /*y*/) {}

  // Paints the dialog and then its controls over it.
  void PaintAll();

  // --- Tool tips -----------------------------------------------------------------------------
  // The dialog's tip, active with the automatic delay once the window exists; subclasses add
  // their tools (a picture button as a whole-window tool).
  CToolTipControl& ToolTip() { return toolTip_; }
  // A mouse message of a control that the dialog's own look never sees as its own: every
  // picture button relays its moves and presses through this, so tips show over buttons.
  void RelayToolTipEvent(const plat::Message& message);

 protected:
  // Runs once the window exists: subclasses make their controls here (at TemplateRect of their
  // places), then call ScaleControls.
  // The base's part makes the tool tip; every subclass calls it first.
  virtual bool OnInitDialog();
  // The dialog's own picture; its controls are painted over it after.
  virtual void PaintDialog(plat::DeviceContext& /*dc*/) {}
  // A rectangle of the template as the dialog's font scale lays it out.
  plat::Rect TemplateRect(const plat::Rect& place) const;
  const plat::MessageMap* messageMap() const override;
  // Relays the dialog's own mouse moves and presses (not its controls') to the tool tip, and
  // gives the pointer the dialogs' cursor over the dialog (its picture given at start-up).
  bool PreTranslate(const plat::Message& message) override;
  const std::string& DataFolder() const { return dataFolder_; }

 private:
  intptr_t OnPaint(uint32_t w, uint32_t l);
  intptr_t OnEraseBackground(uint32_t w, uint32_t l);
  void SetUpToolTip();

  std::string dataFolder_;
  plat::Window** ownerSlot_ = nullptr;
  uint32_t templateId_ = 0;
  double templateScale_ = 1.0;
  CSound selectionSound_;
  CSound hoverSound_;
  CSound unavailableSound_;
  double xFactor_ = -1.0;
  double yFactor_ = -1.0;
  // The window that had the focus when a picture button took the capture; held by its handle,
  // since it may be gone when the focus goes back.
  plat::WindowHandle savedFocus_ = plat::kNoWindow;
  CToolTipControl toolTip_;
};
