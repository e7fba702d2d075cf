// The backend without screen, sound device or OS events: tests, benchmarks and headless runs.
#include "platform/headless/HeadlessBackend.h"

#include <chrono>

#include "platform/BmpFile.h"
#include "platform/Termination.h"

namespace plat {

// Stands in for screen, sleep and user by recording calls and giving preset answers. The display
// copies the screen at each present() and logs mode changes. The backend picks virtual or real
// timers once, at construction, and hands them to the audio. waitEvents(), wake() and held message
// boxes share one mutex and condition variable, so other threads can wake or answer a sleeper.
void HeadlessDisplay::openWindow(const std::string& caption) {
  open_ = true;
  caption_ = caption;
}

ModeTest HeadlessDisplay::testMode(const DisplayMode& mode) const {
  return mode.bitsPerPixel == 8 ? test8_ : test16_;
}

void HeadlessDisplay::setModeTestResult(int32_t bitsPerPixel, ModeTest result) {
  (bitsPerPixel == 8 ? test8_ : test16_) = result;
}

bool HeadlessDisplay::changeMode(const DisplayMode* mode) {
  if (mode == nullptr) {
    mode_ = userMode_;
    modeChanges_.push_back({0, 0, 0});
    return true;
  }
  if (testMode(*mode) != ModeTest::Success) return false;
  mode_ = *mode;
  // Reached only by a mode that passed the test; a refused one leaves both the current mode and
  // the log as they were.
  modeChanges_.push_back(*mode);
  return true;
}

void HeadlessDisplay::present() {
  ++presents_;
  presented_ = screen();
}

bool HeadlessDisplay::savePresented(const std::string& path) const {
  Surface copy = presented_;
  return writeBmp24(path, copy.view());
}

HeadlessBackend::HeadlessBackend(HeadlessOptions options) : options_(std::move(options)) {
  if (options_.virtualTime) {
    auto timers = std::make_unique<VirtualTimers>(options_.wallClockStart);
    // A plain pointer taken before the move; timers_ owns the object.
    virtual_ = timers.get();
    timers_ = std::move(timers);
  } else {
    timers_ = std::make_unique<RealTimers>();
  }
  audio_ = std::make_unique<HeadlessAudio>(*timers_);
}

HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::pumpEvents(System& /*system*/) {}

void HeadlessBackend::waitEvents(int32_t timeoutMs) {
  if (virtual_ != nullptr) {
    // On the virtual clock, sleeping is the clock jumping to the next timer: a loop that waits
    // (the program's own, a modal one) goes on at once, in the order real time would give.
    {
      // A wake() that came before the wait ends it at once, with the clock left where it was.
      std::lock_guard lock(wakeMutex_);
      if (woken_) {
        woken_ = false;
        return;
      }
    }
    // Called with wakeMutex_ free, because a timer callback may call wake(), which locks it. With
    // no timer pending, the clock moves by the timeout, and a negative or zero timeout leaves it
    // still.
    if (!virtual_->advanceToNext() && timeoutMs > 0) virtual_->advance(static_cast<uint64_t>(timeoutMs));
    std::lock_guard lock(wakeMutex_);
    woken_ = false;
    return;
  }
  std::unique_lock lock(wakeMutex_);
  ++sleepers_;
  if (timeoutMs < 0) {
    // A negative timeout sleeps until wake(). Testing woken_ catches a wake() made before the lock
    // was taken and ignores spurious wake-ups.
    wakeCv_.wait(lock, [&] { return woken_; });
  } else {
    wakeCv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return woken_; });
  }
  --sleepers_;
  woken_ = false;
}

void HeadlessBackend::wake() {
  {
    std::lock_guard lock(wakeMutex_);
    woken_ = true;
  }
  wakeCv_.notify_all();
}

int HeadlessBackend::messageBox(const std::string& text, const std::string& caption, uint32_t flags) {
  std::unique_lock lock(wakeMutex_);
  boxes_.push_back({text, caption, flags, mb::wrapText(text)});
  if (!holdBoxes_) return options_.messageBoxAnswer;
  ++sleepers_;
  // Comparing counts means an answer given before this box opened does not close it, and one
  // answer releases all the boxes held at that moment.
  uint64_t answersBefore = answers_;
  // Termination is looked at again only when wakeCv_ wakes the thread, so a request to end needs a
  // notification, such as wake() gives, to be noticed promptly.
  wakeCv_.wait(lock, [&] { return answers_ != answersBefore || terminationRequested(); });
  --sleepers_;
  return answers_ != answersBefore ? heldAnswer_ : mb::escapeAnswer(flags);
}

void HeadlessBackend::holdMessageBoxes(bool hold) {
  std::lock_guard lock(wakeMutex_);
  holdBoxes_ = hold;
}

void HeadlessBackend::answerHeldBoxes(int answer) {
  {
    std::lock_guard lock(wakeMutex_);
    heldAnswer_ = answer;
    ++answers_;
  }
  wakeCv_.notify_all();
}

int HeadlessBackend::sleepers() const {
  std::lock_guard lock(wakeMutex_);
  return sleepers_;
}

void HeadlessBackend::defineCursor(uint32_t cursorId, std::span<const uint32_t> argb, int32_t width, int32_t height,
                                   Point hotSpot) {
  cursorPictures_[cursorId] = {width, height, hotSpot, {argb.begin(), argb.end()}};
}

void HeadlessBackend::cursorChanged(uint32_t cursorId, bool visible) {
  cursor_ = cursorId;
  cursorVisible_ = visible;
}

}  // namespace plat
