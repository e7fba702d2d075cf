// The plain controls of a standard dialog, drawn by the game itself.
#include "windows/DialogFields.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "platform/DeviceContext.h"
#include "platform/Font.h"
#include "platform/Keys.h"
#include "platform/System.h"

namespace {

// Fills take a 16-bit pixel, while pens, brushes and text take a ColorRef; a ColorRef used for a
// fill goes through pixel() first.
constexpr uint16_t kBlack = 0x0000;
constexpr plat::ColorRef kText = plat::rgb(250, 250, 250);
constexpr plat::ColorRef kEdge = plat::rgb(160, 160, 160);
constexpr plat::ColorRef kFocusEdge = plat::rgb(255, 255, 0);
constexpr uint16_t kPressedFill = plat::rgb565(64, 64, 64);
constexpr uint32_t kBackspace = 0x08;
constexpr int32_t kMark = 10;  // a radio button's mark, square

// A mouse message packs its point in l; the handlers test it against clientRect() and the arrow
// rectangles, so it counts from the control's own corner.
plat::Point PointOf(uint32_t l) { return plat::unpackPoint(l); }

// A small triangle pointing up or down within a rectangle.
void Arrow(plat::DeviceContext& dc, const plat::Rect& r, bool up) {
  // The triangle has a fixed size and only its centre follows the rectangle: for {86, 0, 100, 10}
  // the centre is (93, 5), and the up arrow runs through (90, 7), (96, 7) and (93, 3).
  const int32_t cx = (r.left + r.right) / 2;
  const int32_t cy = (r.top + r.bottom) / 2;
  const std::array<plat::Point, 3> points =
      up ? std::array<plat::Point, 3>{{{cx - 3, cy + 2}, {cx + 3, cy + 2}, {cx, cy - 2}}}
         : std::array<plat::Point, 3>{{{cx - 3, cy - 2}, {cx + 3, cy - 2}, {cx, cy + 2}}};
  dc.selectPen(plat::Pen::solid(kText));
  dc.selectBrush(plat::Brush::solid(kText));
  dc.polygon(points);
}

}  // namespace

namespace dialogfield {
// The paint handlers that show text call this after their fills and just before drawText. The
// transparent mode keeps the fill visible between the letters instead of a box in the background
// colour.
void PrepareText(plat::DeviceContext& dc) {
  dc.selectFont(plat::Font::createPointFont(80, "Arial"));
  dc.setTextColor(kText);
  dc.setBkMode(plat::BkMode::Transparent);
}
}  // namespace dialogfield

// The text is stored before the window is made, so a paint that comes during creation already
// finds it.
bool CTextControl::Create(plat::Window& dialog, const plat::Rect& rect, uint32_t id, std::string text) {
  text_ = std::move(text);
  return create(&dialog, rect, plat::style::Child | plat::style::Visible, text_, id);
}

// --- Push button --------------------------------------------------------------------------------

const plat::MessageMap* CPushButton::messageMap() const {
  // The tables are static because the caller gets a pointer to them that must outlive this call.
  static const plat::MessageMapEntry kEntries[] = {
      plat::on<&CPushButton::OnPaint>(plat::msg::Paint),
      plat::on<&CPushButton::OnLButtonDown>(plat::msg::LButtonDown),
      plat::on<&CPushButton::OnLButtonUp>(plat::msg::LButtonUp),
  };
  static const plat::MessageMap kMap{nullptr, kEntries};
  return &kMap;
}

intptr_t CPushButton::OnPaint(uint32_t, uint32_t) {
  plat::DeviceContext dc = getDC();
  dc.fillRect(clientRect(), pressed_ ? kPressedFill : kBlack);
  dc.frameRect(clientRect(), plat::Brush::solid(kText));
  dialogfield::PrepareText(dc);
  dc.drawText(text_, clientRect(), plat::dt::Center | plat::dt::VCenter | plat::dt::SingleLine);
  // The drawing goes through getDC(), so the area has to be marked as painted here; otherwise the
  // paint message would keep coming back.
  validate();
  return 0;
}

intptr_t CPushButton::OnLButtonDown(uint32_t, uint32_t) {
  pressed_ = true;
  // With the capture the release reaches this button even when the pointer has left it, so
  // pressed_ cannot stay set after a drag away.
  setCapture();
  invalidate();
  return 0;
}

intptr_t CPushButton::OnLButtonUp(uint32_t, uint32_t l) {
  // A release whose press began elsewhere is no click.
  if (!pressed_) return 0;
  // The button's own state, capture and repaint are settled before the handler runs, since the
  // handler may close the dialog or open another window.
  pressed_ = false;
  system().releaseCapture();
  invalidate();
  // The click may close the dialog; the button's handler holds it until it returns.
  if (clientRect().contains(PointOf(l)) && onClick_) onClick_();
  return 0;
}

// --- Radio button -------------------------------------------------------------------------------

const plat::MessageMap* CRadioButton::messageMap() const {
  static const plat::MessageMapEntry kEntries[] = {
      plat::on<&CRadioButton::OnPaint>(plat::msg::Paint),
      plat::on<&CRadioButton::OnLButtonDown>(plat::msg::LButtonDown),
  };
  static const plat::MessageMap kMap{nullptr, kEntries};
  return &kMap;
}

void CRadioButton::SetChecked(bool checked) {
  // Only a real change repaints. onPick_ is not called from here, so the group's owner can check
  // and uncheck buttons inside its pick handler without calling itself again.
  if (checked_ == checked) return;
  checked_ = checked;
  invalidate();
}

intptr_t CRadioButton::OnPaint(uint32_t, uint32_t) {
  plat::DeviceContext dc = getDC();
  const plat::Rect all = clientRect();
  dc.fillRect(all, kBlack);
  // The mark is centred by height: in a control 20 high, top is 5 and the mark covers {1, 5, 11,
  // 15}; the checked fill, three pixels in, is {4, 8, 8, 12}.
  const int32_t top = (all.height() - kMark) / 2;
  const plat::Rect mark{1, top, 1 + kMark, top + kMark};
  dc.frameRect(mark, plat::Brush::solid(kEdge));
  if (checked_) dc.fillRect({mark.left + 3, mark.top + 3, mark.right - 3, mark.bottom - 3}, kText.pixel());
  dialogfield::PrepareText(dc);
  // The text starts four pixels right of the mark. NoPrefix shows an ampersand as it is, where the
  // push button's text takes it as an underline mark.
  dc.drawText(text_, plat::Rect{mark.right + 4, 0, all.right, all.bottom},
              plat::dt::Left | plat::dt::VCenter | plat::dt::SingleLine | plat::dt::NoPrefix);
  validate();
  return 0;
}

intptr_t CRadioButton::OnLButtonDown(uint32_t, uint32_t) {
  // The press only reports the pick; checked_ stays as it was until the owner calls SetChecked().
  if (onPick_) onPick_();
  return 0;
}

// --- Number edit with spin ----------------------------------------------------------------------

bool CSpinEdit::Create(plat::Window& dialog, const plat::Rect& rect, uint32_t id) {
  return create(&dialog, rect, plat::style::Child | plat::style::Visible, {}, id);
}

const plat::MessageMap* CSpinEdit::messageMap() const {
  // Gaining and losing the focus share one handler, as both only call for a repaint.
  static const plat::MessageMapEntry kEntries[] = {
      plat::on<&CSpinEdit::OnPaint>(plat::msg::Paint),
      plat::on<&CSpinEdit::OnLButtonDown>(plat::msg::LButtonDown),
      plat::on<&CSpinEdit::OnChar>(plat::msg::Char),
      plat::on<&CSpinEdit::OnFocus>(plat::msg::SetFocus),
      plat::on<&CSpinEdit::OnFocus>(plat::msg::KillFocus),
  };
  static const plat::MessageMap kMap{nullptr, kEntries};
  return &kMap;
}

void CSpinEdit::SetSpinRange(int32_t lowest, int32_t highest) {
  // The bounds may come in either order: (10, 1) gives 1 to 10. A number already shown is left
  // alone, because the range is applied only when an arrow is pressed.
  lowest_ = std::min(lowest, highest);
  highest_ = std::max(lowest, highest);
}

// The value is not held to the spin range here. One longer than kMostDigits characters, such as
// 123456, is shown, but Number() then gives none.
void CSpinEdit::SetNumber(int32_t value) { SetText(std::to_string(value)); }

void CSpinEdit::SetText(std::string text) {
  text_ = std::move(text);
  invalidate();
}

std::optional<int32_t> CSpinEdit::Number() const {
  // Five characters at most cannot overflow an int32_t.
  if (text_.empty() || text_.size() > kMostDigits) return std::nullopt;
  int32_t value = 0;
  const char* end = text_.data() + text_.size();
  const auto [at, error] = std::from_chars(text_.data(), end, value);
  // The whole text must be used up: "12a" stops at the letter and gives none, while "007" gives 7.
  if (error != std::errc{} || at != end) return std::nullopt;
  return value;
}

plat::Rect CSpinEdit::UpArrowRect() const {
  const plat::Rect all = clientRect();
  // The arrows split the height, an odd row going to the lower one: a control 100 by 21 has {86,
  // 0, 100, 10} above and {86, 10, 100, 21} below.
  return {all.right - kArrowWidth, 0, all.right, all.height() / 2};
}

plat::Rect CSpinEdit::DownArrowRect() const {
  const plat::Rect all = clientRect();
  return {all.right - kArrowWidth, all.height() / 2, all.right, all.bottom};
}

intptr_t CSpinEdit::OnPaint(uint32_t, uint32_t) {
  plat::DeviceContext dc = getDC();
  const plat::Rect all = clientRect();
  dc.fillRect(all, kBlack);
  const plat::Rect box{0, 0, all.right - kArrowWidth, all.bottom};
  // The focus is asked for at each paint rather than stored, so OnFocus only needs to invalidate.
  const bool focused = system().focus() == this;
  dc.frameRect(box, plat::Brush::solid(focused ? kFocusEdge : kEdge));
  for (const bool up : {true, false}) {
    const plat::Rect arrow = up ? UpArrowRect() : DownArrowRect();
    dc.frameRect(arrow, plat::Brush::solid(kEdge));
    Arrow(dc, arrow, up);
  }
  dialogfield::PrepareText(dc);
  // The bar stands for the caret and is added to the drawn copy only; text_ keeps just what was
  // typed or set.
  dc.drawText(focused ? text_ + "|" : text_, plat::Rect{box.left + 3, 0, box.right - 2, box.bottom},
              plat::dt::Left | plat::dt::VCenter | plat::dt::SingleLine | plat::dt::NoPrefix);
  validate();
  return 0;
}

intptr_t CSpinEdit::OnLButtonDown(uint32_t, uint32_t l) {
  const plat::Point at = PointOf(l);
  const bool up = UpArrowRect().contains(at);
  if (up || DownArrowRect().contains(at)) {
    // The spin sets its buddy's number from the number it shows, within its range.
    const int32_t shown = std::clamp(Number().value_or(lowest_), lowest_, highest_);
    // With a range of 1 to 10, an empty text counts as 1, so up gives 2; a typed 500 counts as 10,
    // so down gives 9; up from 10 stays at 10. The focus does not move to the edit.
    SetNumber(std::clamp(shown + (up ? 1 : -1), lowest_, highest_));
    return 0;
  }
  setFocus();
  invalidate();
  return 0;
}

intptr_t CSpinEdit::OnChar(uint32_t character, uint32_t) {
  if (character == kBackspace) {
    // Typing works at the end of the text only, and the range is not applied to it. A sixth digit
    // or any other character leaves the text unchanged.
    if (!text_.empty()) text_.pop_back();
  } else if (std::isdigit(static_cast<unsigned char>(character)) != 0 && text_.size() < kMostDigits) {
    text_.push_back(static_cast<char>(character));
  }
  invalidate();
  return 0;
}

intptr_t CSpinEdit::OnFocus(uint32_t, uint32_t) {
  invalidate();
  return 0;
}

// --- Slider -------------------------------------------------------------------------------------

bool CSliderCtrl::Create(plat::Window& dialog, const plat::Rect& rect, uint32_t id) {
  return create(&dialog, rect, plat::style::Child | plat::style::Visible, {}, id);
}

const plat::MessageMap* CSliderCtrl::messageMap() const {
  static const plat::MessageMapEntry kEntries[] = {
      plat::on<&CSliderCtrl::OnPaint>(plat::msg::Paint),
      plat::on<&CSliderCtrl::OnLButtonDown>(plat::msg::LButtonDown),
      plat::on<&CSliderCtrl::OnMouseMove>(plat::msg::MouseMove),
      plat::on<&CSliderCtrl::OnLButtonUp>(plat::msg::LButtonUp),
  };
  static const plat::MessageMap kMap{nullptr, kEntries};
  return &kMap;
}

void CSliderCtrl::SetRange(int32_t lowest, int32_t highest, bool redraw) {
  lowest_ = std::min(lowest, highest);
  highest_ = std::max(lowest, highest);
  // RowOf() and MoveTo() count from lowest_, so the position is pulled into the new range at once.
  // Without redraw the old picture stays until something else repaints the slider.
  position_ = std::clamp(position_, lowest_, highest_);
  if (redraw) invalidate();
}

void CSliderCtrl::SetPos(int32_t position) {
  // Positions from callers and from the mouse both pass through this clamp. No one is told of the
  // change; the owner reads it with GetPos().
  position_ = std::clamp(position, lowest_, highest_);
  invalidate();
}

int32_t CSliderCtrl::RowOf(int32_t position) const {
  const int32_t track = clientRect().height() - kThumbHeight;
  const int32_t span = highest_ - lowest_;
  // An empty range or a control no taller than the thumb puts the thumb at the top and avoids a
  // division by zero.
  if (span <= 0 || track <= 0) return kThumbHeight / 2;
  // The centre travels the height less one thumb: at height 108 the track is 100, and with a range
  // of 0 to 10 position 3 lies at row 4 + 30 = 34.
  return kThumbHeight / 2 + (position - lowest_) * track / span;
}

void CSliderCtrl::MoveTo(int32_t row) {
  const int32_t track = clientRect().height() - kThumbHeight;
  const int32_t span = highest_ - lowest_;
  if (span <= 0 || track <= 0) return;
  // A drag past either end stays at that end.
  const int32_t along = std::clamp(row - kThumbHeight / 2, 0, track);
  // Doubling both sides rounds to the nearest in whole numbers. With a track of 100 and a range of
  // 0 to 10, row 38 gives 780 / 200 = 3 and row 39 gives 800 / 200 = 4.
  SetPos(lowest_ + (along * span * 2 + track) / (track * 2));  // the nearest position
}

intptr_t CSliderCtrl::OnPaint(uint32_t, uint32_t) {
  plat::DeviceContext dc = getDC();
  const plat::Rect all = clientRect();
  dc.fillRect(all, kBlack);
  const int32_t cx = all.width() / 2;
  // The line joins the thumb's centre at the lowest position to its centre at the highest.
  dc.fillRect({cx - 1, kThumbHeight / 2, cx + 1, all.bottom - kThumbHeight / 2}, kEdge.pixel());
  // There is one tick for each position, so the work of a paint grows with the range. The ticks
  // stand right of the thumb, which does not cover them.
  for (int32_t p = lowest_; p <= highest_; ++p) dc.fillRect({cx + 6, RowOf(p), cx + 10, RowOf(p) + 1}, kEdge.pixel());
  const int32_t row = RowOf(position_);
  dc.fillRect({cx - 8, row - kThumbHeight / 2, cx + 4, row + kThumbHeight / 2}, kText.pixel());
  validate();
  return 0;
}

intptr_t CSliderCtrl::OnLButtonDown(uint32_t, uint32_t l) {
  dragging_ = true;
  // The capture keeps the moves and the release coming while the pointer is outside the slider.
  setCapture();
  MoveTo(PointOf(l).y);
  return 0;
}

intptr_t CSliderCtrl::OnMouseMove(uint32_t, uint32_t l) {
  if (dragging_) MoveTo(PointOf(l).y);
  return 0;
}

intptr_t CSliderCtrl::OnLButtonUp(uint32_t, uint32_t l) {
  if (!dragging_) return 0;
  dragging_ = false;
  system().releaseCapture();
  // The release sets the position once more, for the pointer may have moved since the last move
  // message.
  MoveTo(PointOf(l).y);
  return 0;
}
