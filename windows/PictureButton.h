// A push button of the game dialogs that shows one of its pictures: normal, hover, and a third
// look for a pressed or disabled button.
#pragma once

#include <cstdint>
#include <memory>

#include "windows/DialogControl.h"

class CDib;

// The button tells its dialog of the pointer's moves and presses over it and of a click
// (press and release on it); the dialog decides what its pictures show. A button with no
// picture for its state shows nothing of its own.
class CPictureButton : public CDialogControl {
 public:
  // What the button tells its dialog (x and y in the button's client pixels).
  enum class Event : uint8_t { MouseMove, MouseDown, Click };
  // The states by their pictures: 0 hover, 1 normal, 2 the third look, 3 the third look and
  // disabled. Any other state only repaints.
  static constexpr uint32_t kHover = 0;
  static constexpr uint32_t kNormal = 1;
  static constexpr uint32_t kPressed = 2;
  static constexpr uint32_t kDisabled = 3;

  // Creates the button on its dialog, visible, at a rectangle of the dialog's client area.
  bool Create(plat::Window& dialog, const plat::Rect& rect, uint32_t id);

  // Whether the button is disabled (state 3).
  bool GetState() const { return disabled_; }
  void SetState(uint32_t state);
  // The pictures the button keeps: first normal, second hover, third pressed or disabled; the
  // second and third may be none. The button shares them with whoever else holds them.
  void SetPictures(std::shared_ptr<const CDib> first, std::shared_ptr<const CDib> second,
                   std::shared_ptr<const CDib> third);
  // The picture shown now; null for none.
  const CDib* Shown() const { return shown_.get(); }
  const CDib* Picture(uint32_t index) const;

 protected:
  const plat::MessageMap* messageMap() const override;

 private:
  intptr_t OnPaint(uint32_t w, uint32_t l);
  intptr_t OnMouseMove(uint32_t w, uint32_t l);
  intptr_t OnLButtonDown(uint32_t w, uint32_t l);
  intptr_t OnLButtonUp(uint32_t w, uint32_t l);
  void Tell(Event event, uint32_t point);
  // The tip hears of the pointer first, whatever the dialog then does with the event.
  void Relay(uint32_t id, uint32_t w, uint32_t point);

  bool disabled_ = false;
  bool pressed_ = false;
  std::shared_ptr<const CDib> first_;
  std::shared_ptr<const CDib> second_;
  std::shared_ptr<const CDib> third_;
  std::shared_ptr<const CDib> shown_;
};
