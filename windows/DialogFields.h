// The plain controls of a standard dialog, drawn by the game itself: a push button, a radio
// button, an edit for a whole number with its spin arrows, and a slider.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "windows/DialogControl.h"

namespace plat {
class DeviceContext;
}

// What every field draws with: light text on the dialogs' black, as the About box.
namespace dialogfield {
void PrepareText(plat::DeviceContext& dc);
}

// A control that shows a text of its own.
class CTextControl : public CDialogControl {
 public:
  bool Create(plat::Window& dialog, const plat::Rect& rect, uint32_t id, std::string text);
  const std::string& Text() const { return text_; }

 protected:
  std::string text_;
};

// A push button with a text; a press and release over it click it.
class CPushButton : public CTextControl {
 public:
  void SetOnClick(std::function<void()> onClick) { onClick_ = std::move(onClick); }

 protected:
  const plat::MessageMap* messageMap() const override;

 private:
  intptr_t OnPaint(uint32_t w, uint32_t l);
  intptr_t OnLButtonDown(uint32_t w, uint32_t l);
  intptr_t OnLButtonUp(uint32_t w, uint32_t l);

  bool pressed_ = false;
  std::function<void()> onClick_;
};

// One button of a radio group; a press over it picks it. The group's owner keeps which one is
// checked and checks the buttons.
class CRadioButton : public CTextControl {
 public:
  void SetOnPick(std::function<void()> onPick) { onPick_ = std::move(onPick); }
  bool IsChecked() const { return checked_; }
  void SetChecked(bool checked);

 protected:
  const plat::MessageMap* messageMap() const override;

 private:
  intptr_t OnPaint(uint32_t w, uint32_t l);
  intptr_t OnLButtonDown(uint32_t w, uint32_t l);

  bool checked_ = false;
  std::function<void()> onPick_;
};

// An edit for a whole number with its spin arrows at the right (the spin is the edit's buddy:
// an arrow sets the edit's number one up or down within the spin's range). A press on the text
// gives it the focus; digits typed are added (at most kMostDigits), Backspace takes the last.
class CSpinEdit : public CDialogControl {
 public:
  static constexpr int32_t kArrowWidth = 14;
  static constexpr size_t kMostDigits = 5;

  bool Create(plat::Window& dialog, const plat::Rect& rect, uint32_t id);
  void SetSpinRange(int32_t lowest, int32_t highest);
  void SetNumber(int32_t value);
  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  // The text's number; none when it is not a whole number.
  std::optional<int32_t> Number() const;
  // The arrows' places in the control.
  plat::Rect UpArrowRect() const;
  plat::Rect DownArrowRect() const;

 protected:
  const plat::MessageMap* messageMap() const override;

 private:
  intptr_t OnPaint(uint32_t w, uint32_t l);
  intptr_t OnLButtonDown(uint32_t w, uint32_t l);
  intptr_t OnChar(uint32_t character, uint32_t l);
  intptr_t OnFocus(uint32_t w, uint32_t l);

  std::string text_;
  int32_t lowest_ = 0;
  int32_t highest_ = 100;
};

// A vertical slider: its lowest position at the top. A press or a drag on the track moves the
// thumb to the nearest position.
class CSliderCtrl : public CDialogControl {
 public:
  static constexpr int32_t kThumbHeight = 8;

  bool Create(plat::Window& dialog, const plat::Rect& rect, uint32_t id);
  // The range, the position kept within it; with redraw the slider shows it at once.
  void SetRange(int32_t lowest, int32_t highest, bool redraw);
  void SetPos(int32_t position);
  int32_t GetPos() const { return position_; }
  // The client row of a position's thumb centre.
  int32_t RowOf(int32_t position) const;

 protected:
  const plat::MessageMap* messageMap() const override;

 private:
  intptr_t OnPaint(uint32_t w, uint32_t l);
  intptr_t OnLButtonDown(uint32_t w, uint32_t l);
  intptr_t OnMouseMove(uint32_t w, uint32_t l);
  intptr_t OnLButtonUp(uint32_t w, uint32_t l);
  void MoveTo(int32_t row);

  int32_t lowest_ = 0;
  int32_t highest_ = 100;
  int32_t position_ = 0;
  bool dragging_ = false;
};
