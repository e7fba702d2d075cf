// A window that deletes itself once it has left the tree and none of its handlers runs.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/Window.h"

// The front end and the splash close themselves from their own handlers. Their owner lets
// them go with SetOnGone: it hears once that the window has left the tree (and drops its hold
// on the object), and the object deletes itself as soon as no handler of its is running, so a
// handler may destroy its own window and return. What follows such a close is posted, never
// called from inside the handler. Without the owner's callback the maker keeps the object.
class CSelfDeletingWnd : public plat::Window {
 public:
  void SetOnGone(std::function<void(plat::Window&)> onGone) { onGone_ = std::move(onGone); }

  // Counts a handler in and out; the last one out deletes a window that is gone. A control's
  // handler holds its dialog this way too (windows/DialogControl.h).
  class Busy {
   public:
    explicit Busy(CSelfDeletingWnd& window) : window_(window) { ++window_.busy_; }
    ~Busy();
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

   private:
    CSelfDeletingWnd& window_;
  };

 protected:
  CSelfDeletingWnd() = default;
  // A derived destructor calls this in place of destroyWindow(): the object is going already.
  void DestroyBeforeDelete();

  intptr_t windowProc(uint32_t id, uint32_t w, uint32_t l) override;
  bool preTranslateMessage(const plat::Message& message) final;
  // The window's own look at a message before it is dispatched, inside the same guard.
  virtual bool PreTranslate(const plat::Message& /*message*/) { return false; }
  void postNcDestroy() override;

 private:
  std::function<void(plat::Window&)> onGone_;
  int32_t busy_ = 0;
  bool gone_ = false;
  bool deleting_ = false;
};
