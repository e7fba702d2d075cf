// The backend without screen, sound device or OS events: tests, benchmarks and headless runs.
#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Display.h"
#include "platform/Timers.h"
#include "platform/headless/HeadlessAudio.h"

namespace plat {

// Keeps the presented picture in memory and can save it as an image file.
class HeadlessDisplay final : public Display {
 public:
  void openWindow(const std::string& caption) override;
  void setCaption(const std::string& caption) override { caption_ = caption; }
  void closeWindow() override { open_ = false; }
  void setFullScreen(bool fullScreen) override { fullScreen_ = fullScreen; }
  bool fullScreen() const override { return fullScreen_; }
  void minimize() override { minimized_ = true; }
  void restore() override { minimized_ = false; }
  bool minimized() const override { return minimized_; }
  FrameMetrics frameMetrics() const override { return frameMetrics_; }
  DisplayMode currentMode() const override { return mode_; }
  ModeTest testMode(const DisplayMode& mode) const override;
  bool changeMode(const DisplayMode* mode) override;

  // What tests set and read.
  bool open() const { return open_; }
  const std::string& caption() const { return caption_; }
  int presentCount() const { return presents_; }
  // The picture as last presented.
  const Surface& presented() const { return presented_; }
  bool savePresented(const std::string& path) const;
  void setCurrentMode(DisplayMode mode) { mode_ = mode; }
  void setModeTestResult(int32_t bitsPerPixel, ModeTest result);
  const std::vector<DisplayMode>& modeChanges() const { return modeChanges_; }
  // No frame around the client area unless a test sets one.
  void setFrameMetrics(FrameMetrics metrics) { frameMetrics_ = metrics; }

 protected:
  void present() override;

 private:
  std::string caption_;
  bool open_ = false;
  bool fullScreen_ = false;
  bool minimized_ = false;
  int presents_ = 0;
  Surface presented_{kWidth, kHeight};
  DisplayMode mode_{1024, 768, 16};
  DisplayMode userMode_{1024, 768, 16};
  ModeTest test16_ = ModeTest::Success;
  ModeTest test8_ = ModeTest::Success;
  std::vector<DisplayMode> modeChanges_;  // {0, 0, 0} marks a restore
  FrameMetrics frameMetrics_;
};

struct HeadlessOptions {
  bool virtualTime = true;
  std::string executablePath = "/opt/saltreach/slt";
  uint32_t platformFamily = osfamily::Tested;
  int messageBoxAnswer = mb::AnswerOk;
  uint64_t wallClockStart = 946684800;
  uint64_t totalPhysicalMemory = 64ull << 20;
};

class HeadlessBackend final : public Backend {
 public:
  struct Box {
    std::string text;
    std::string caption;
    uint32_t flags;
    std::string shown;  // the text as the box lays it out in its lines
  };

  explicit HeadlessBackend(HeadlessOptions options = {});
  ~HeadlessBackend() override;

  Display& display() override { return display_; }
  Timers& timers() override { return *timers_; }
  void pumpEvents(System& system) override;
  // On the virtual clock: moves the clock to the next timer instead of sleeping.
  void waitEvents(int32_t timeoutMs) override;
  void wake() override;
  int messageBox(const std::string& text, const std::string& caption, uint32_t flags) override;
  std::string executablePath() const override { return options_.executablePath; }
  uint32_t platformFamily() const override { return options_.platformFamily; }
  uint64_t totalPhysicalMemory() const override { return options_.totalPhysicalMemory; }
  uint64_t availablePhysicalMemory() const override { return 32ull << 20; }
  void cursorChanged(uint32_t cursorId, bool visible) override;
  void defineCursor(uint32_t cursorId, std::span<const uint32_t> argb, int32_t width, int32_t height,
                    Point hotSpot) override;
  AudioOutput* audioOutput() override { return audio_.get(); }
  HeadlessAudio& headlessAudio() { return *audio_; }
  bool setClipboardText(const std::string& text) override {
    clipboard_ = text;
    return true;
  }

  HeadlessDisplay& headlessDisplay() { return display_; }
  // Null when the backend runs on real time.
  VirtualTimers* virtualTimers() { return virtual_; }
  const std::vector<Box>& messageBoxes() const { return boxes_; }
  void clearMessageBoxes() { boxes_.clear(); }
  void setMessageBoxAnswer(int answer) { options_.messageBoxAnswer = answer; }
  // Held boxes wait, as a box on screen waits for its user, until answerHeldBoxes() or until
  // the program is asked to end. Thread-safe, like sleepers().
  void holdMessageBoxes(bool hold);
  void answerHeldBoxes(int answer);
  // The threads asleep in waitEvents on real time or in a held box.
  int sleepers() const;
  void setExecutablePath(std::string path) { options_.executablePath = std::move(path); }
  void setPlatformFamily(uint32_t family) { options_.platformFamily = family; }
  void setTotalPhysicalMemory(uint64_t bytes) { options_.totalPhysicalMemory = bytes; }
  uint32_t shownCursor() const { return cursor_; }
  // The pictures the cursors were given, by cursor.
  struct CursorPicture {
    int32_t width = 0;
    int32_t height = 0;
    Point hotSpot;
    std::vector<uint32_t> argb;
  };
  const CursorPicture* definedCursor(uint32_t cursorId) const {
    const auto found = cursorPictures_.find(cursorId);
    return found != cursorPictures_.end() ? &found->second : nullptr;
  }
  bool cursorVisible() const { return cursorVisible_; }
  const std::string& clipboardText() const { return clipboard_; }

 private:
  HeadlessOptions options_;
  HeadlessDisplay display_;
  std::unique_ptr<Timers> timers_;
  VirtualTimers* virtual_ = nullptr;
  std::vector<Box> boxes_;
  mutable std::mutex wakeMutex_;  // also guards the boxes while one is held, and the answers
  std::condition_variable wakeCv_;
  bool woken_ = false;
  bool holdBoxes_ = false;
  int sleepers_ = 0;
  uint64_t answers_ = 0;  // answers given to held boxes so far
  int heldAnswer_ = mb::AnswerOk;
  uint32_t cursor_ = 0;
  bool cursorVisible_ = false;
  std::map<uint32_t, CursorPicture> cursorPictures_;
  std::string clipboard_;
  // Last: it stops pulling the mixer before the clock it reads goes.
  std::unique_ptr<HeadlessAudio> audio_;
};

}  // namespace plat
