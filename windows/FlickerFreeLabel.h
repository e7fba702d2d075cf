// A label of the game dialogs that composes its text over the piece of the dialog's picture
// beneath it and shows the result in one copy, so a changing text never flickers.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/Dib.h"
#include "platform/DeviceContext.h"
#include "platform/Font.h"
#include "windows/DialogControl.h"

class CStaticNoFlicker : public CDialogControl {
 public:
  enum Alignment : uint32_t { kLeft = 0, kCentre = 1, kRight = 2 };

  // Creates the label on its dialog, visible, at a rectangle of the dialog's client area.
  bool Create(plat::Window& dialog, const plat::Rect& rect, uint32_t id);
  // The label's font (the dialog's choice); the stock font until set.
  void SetFont(const plat::Font& font) { font_ = font; }
  // Once the window and the dialog's picture exist: the picture (the dialog's, borrowed), the
  // piece of it under the label, the text colour and the alignment (any other draws as left).
  bool Attach(const CDib* background, const plat::Rect& source, plat::ColorRef colour, uint32_t alignment);
  // The picture piece first, then the text wrapped at words within the label less a pixel on
  // every side; shown at the next paint. Nothing before Attach.
  void SetText(const std::string& text);
  void SetNumber(const int32_t* value);
  const CDib& BackBuffer() const { return backBuffer_; }

 protected:
  const plat::MessageMap* messageMap() const override;

 private:
  intptr_t OnPaint(uint32_t w, uint32_t l);
  intptr_t OnEraseBackground(uint32_t w, uint32_t l);

  uint32_t alignment_ = kLeft;
  CDib backBuffer_;
  plat::Rect source_;
  const CDib* background_ = nullptr;
  plat::Font font_ = plat::Font::stockSystemFont();
};
