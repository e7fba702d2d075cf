// A label of the game dialogs that composes its text over the dialog's picture off the screen.
#include "windows/FlickerFreeLabel.h"

#include <cstdio>

bool CStaticNoFlicker::Create(plat::Window& dialog, const plat::Rect& rect, uint32_t id) {
  return create(&dialog, rect, plat::style::Child | plat::style::Visible, {}, id);
}

const plat::MessageMap* CStaticNoFlicker::messageMap() const {
  static const plat::MessageMapEntry kEntries[] = {
      plat::on<&CStaticNoFlicker::OnPaint>(plat::msg::Paint),
      plat::on<&CStaticNoFlicker::OnEraseBackground>(plat::msg::EraseBackground),
  };
  static const plat::MessageMap kMap{nullptr, kEntries};
  return &kMap;
}

bool CStaticNoFlicker::Attach(const CDib* background, const plat::Rect& source, plat::ColorRef colour,
                              uint32_t alignment) {
  // Create() must have run first, since the buffer takes its size from the client rectangle. The
  // picture is borrowed and has to outlive the label's use of it.
  background_ = background;
  source_ = source;
  const plat::Rect client = clientRect();
  if (client.width() <= 0 || client.height() <= 0) return false;
  if (!backBuffer_.Create(static_cast<uint32_t>(client.width()), client.height()) || !backBuffer_.SelectIntoMemoryDC())
    return false;
  plat::DeviceContext& dc = backBuffer_.memoryDC();
  // Mode and colour stay set in the buffer's DC for every later SetText(); only the font is chosen
  // anew each time.
  dc.setBkMode(plat::BkMode::Transparent);
  dc.setTextColor(colour);
  alignment_ = alignment;
  return true;
}

void CStaticNoFlicker::SetText(const std::string& text) {
  if (background_ == nullptr || !backBuffer_.isSelected()) return;
  plat::DeviceContext& dc = backBuffer_.memoryDC();
  // Copying the picture piece also wipes the former text, so texts do not pile up.
  background_->BltRectToDC(dc, source_, 0, 0);
  const plat::Font previous = dc.selectFont(font_);
  plat::Rect area = clientRect();
  area = {area.left + 1, area.top + 1, area.right - 1, area.bottom - 1};
  const uint32_t align = alignment_ == kCentre ? plat::dt::Center : alignment_ == kRight ? plat::dt::Right : plat::dt::Left;
  dc.drawText(text, area, plat::dt::WordBreak | plat::dt::VCenter | align);
  dc.selectFont(previous);
  invalidate();
}

void CStaticNoFlicker::SetNumber(const int32_t* value) {
  // Null leaves the label showing what it had.
  if (value == nullptr) return;
  // The longest 32-bit number, -2147483648, takes 11 characters and the terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%li", static_cast<long>(*value));
  SetText(text);
}

intptr_t CStaticNoFlicker::OnPaint(uint32_t, uint32_t) {
  // Without a buffer nothing is drawn, but the area is still validated so that the paint does not
  // repeat.
  if (backBuffer_.bits() != nullptr) {
    plat::DeviceContext dc = getDC();
    backBuffer_.BltToDC(dc, static_cast<int32_t>(backBuffer_.width()), static_cast<int32_t>(backBuffer_.rows()), 0, 0, 0, 0);
  }
  validate();
  return 0;
}

// A result of 1 says the background is dealt with, so no blank fill shows before the buffer is
// copied.
intptr_t CStaticNoFlicker::OnEraseBackground(uint32_t, uint32_t) { return 1; }
