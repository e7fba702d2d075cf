// A push button of the game dialogs that shows one of its pictures.
#include "windows/PictureButton.h"

#include "graphics/Dib.h"
#include "platform/DeviceContext.h"
#include "windows/DialogBase.h"

namespace {

// The halves are read as signed 16-bit values, so a point left of or above the button stays
// negative: 0x0010FFFB gives x = -5 and y = 16, where an unsigned read would give x = 65531.
int32_t XOf(uint32_t point) { return static_cast<int16_t>(point & 0xFFFF); }
int32_t YOf(uint32_t point) { return static_cast<int16_t>(point >> 16); }

}  // namespace

bool CPictureButton::Create(plat::Window& dialog, const plat::Rect& rect, uint32_t id) {
  return create(&dialog, rect, plat::style::Child | plat::style::Visible, {}, id);
}

const plat::MessageMap* CPictureButton::messageMap() const {
  static const plat::MessageMapEntry kEntries[] = {
      plat::on<&CPictureButton::OnPaint>(plat::msg::Paint),
      plat::on<&CPictureButton::OnMouseMove>(plat::msg::MouseMove),
      plat::on<&CPictureButton::OnLButtonDown>(plat::msg::LButtonDown),
      plat::on<&CPictureButton::OnLButtonUp>(plat::msg::LButtonUp),
  };
  static const plat::MessageMap kMap{nullptr, kEntries};
  return &kMap;
}

// Copies the state's picture into shown_, the only one OnPaint draws. Pressed and disabled share
// the third picture and differ only in the flag, which the mouse handlers do not consult: events
// still reach the dialog while the button is disabled.
void CPictureButton::SetState(uint32_t state) {
  switch (state) {
    case kHover: disabled_ = false; shown_ = second_; break;
    case kNormal: disabled_ = false; shown_ = first_; break;
    case kPressed: disabled_ = false; shown_ = third_; break;
    case kDisabled: disabled_ = true; shown_ = third_; break;
    default: break;
  }
  invalidate();
}

// Leaves shown_ alone and asks for no repaint, so the old picture stays up, kept alive by its
// shared pointer, until SetState picks from the new set.
void CPictureButton::SetPictures(std::shared_ptr<const CDib> first, std::shared_ptr<const CDib> second,
                                 std::shared_ptr<const CDib> third) {
  first_ = std::move(first);
  second_ = std::move(second);
  third_ = std::move(third);
}

const CDib* CPictureButton::Picture(uint32_t index) const {
  switch (index) {
    case 0: return first_.get();
    case 1: return second_.get();
    case 2: return third_.get();
    default: return nullptr;
  }
}

intptr_t CPictureButton::OnPaint(uint32_t, uint32_t) {
  if (const CDib* picture = shown_.get(); picture != nullptr && picture->bits() != nullptr) {
    plat::DeviceContext dc = getDC();
    picture->BltToDC(dc, rect().width(), rect().height(), 0, 0, 0, 0);
  }
  // Done even when nothing was drawn, since an area left invalid would keep bringing paint
  // messages.
  validate();
  return 0;
}

void CPictureButton::Tell(Event event, uint32_t point) {
  // With a parent that is not a CDialogBase, or none, the event is dropped.
  if (auto* dialog = dynamic_cast<CDialogBase*>(parent())) dialog->OnButtonEvent(*this, event, XOf(point), YOf(point));
}

void CPictureButton::Relay(uint32_t id, uint32_t w, uint32_t point) {
  if (auto* dialog = dynamic_cast<CDialogBase*>(parent())) dialog->RelayToolTipEvent({handle(), id, w, point});
}

intptr_t CPictureButton::OnMouseMove(uint32_t w, uint32_t point) {
  Relay(plat::msg::MouseMove, w, point);
  Tell(Event::MouseMove, point);
  return 0;
}

intptr_t CPictureButton::OnLButtonDown(uint32_t w, uint32_t point) {
  pressed_ = true;
  Relay(plat::msg::LButtonDown, w, point);
  Tell(Event::MouseDown, point);
  return 0;
}

intptr_t CPictureButton::OnLButtonUp(uint32_t w, uint32_t point) {
  // A click is a press and a release over the button.
  const bool click = pressed_ && clientRect().contains({XOf(point), YOf(point)});
  // Cleared after click is worked out but before the dialog hears of it, so each click needs a new
  // press.
  pressed_ = false;
  Relay(plat::msg::LButtonUp, w, point);
  if (click) Tell(Event::Click, point);
  return 0;
}
