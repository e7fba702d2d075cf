// A window that deletes itself once it has left the tree and none of its handlers runs.
#include "windows/SelfDeletingWnd.h"

CSelfDeletingWnd::Busy::~Busy() {
  if (--window_.busy_ == 0 && window_.gone_ && !window_.deleting_) delete &window_;
}

void CSelfDeletingWnd::DestroyBeforeDelete() {
  deleting_ = true;
  destroyWindow();
}

intptr_t CSelfDeletingWnd::windowProc(uint32_t id, uint32_t w, uint32_t l) {
  intptr_t result = 0;
  {
    Busy busy(*this);
    result = plat::Window::windowProc(id, w, l);
  }
  return result;
}

bool CSelfDeletingWnd::preTranslateMessage(const plat::Message& message) {
  bool eaten = false;
  {
    Busy busy(*this);
    eaten = PreTranslate(message);
  }
  return eaten;
}

void CSelfDeletingWnd::postNcDestroy() {
  if (!onGone_) return;
  auto onGone = std::move(onGone_);
  onGone_ = nullptr;
  onGone(*this);
  gone_ = true;
  // Closed from outside any of its handlers: nothing runs on the object any more.
  if (busy_ == 0 && !deleting_) delete this;
}
