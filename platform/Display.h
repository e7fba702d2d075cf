// The screen the game draws into: a 640 x 480 RGB565 picture, presented by a backend.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Surface.h"

namespace plat {

struct DisplayMode {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bitsPerPixel = 0;
  int32_t refreshRate = 0;  // hertz; 0 when unknown or not asked for
};

// What the window system adds around a framed window's client area, as its system metrics give
// them: the 3-D edge and the border on each side, and the caption above.
struct FrameMetrics {
  int32_t edgeWidth = 0;
  int32_t edgeHeight = 0;
  int32_t borderWidth = 0;
  int32_t borderHeight = 0;
  int32_t captionHeight = 0;
};

enum class ModeTest { Success, RestartNeeded, Failed };

class Display {
 public:
  static constexpr int32_t kWidth = 640;
  static constexpr int32_t kHeight = 480;

  virtual ~Display() = default;
  // The picture that windows paint into; top-down, kWidth x kHeight.
  Surface& screen() { return screen_; }
  // Marks the screen as changed; the system presents it before it next waits.
  void markDirty() { dirty_ = true; }
  bool dirty() const { return dirty_; }
  void presentIfDirty() {
    if (dirty_) {
      dirty_ = false;
      present();
    }
  }

  // The top-level frame was created, shown, renamed or closed.
  virtual void openWindow(const std::string& caption) = 0;
  virtual void setCaption(const std::string& caption) = 0;
  virtual void closeWindow() = 0;
  // Full screen fills the desktop with the picture scaled, aspect ratio kept; windowed shows it
  // at its own size with a caption.
  virtual void setFullScreen(bool fullScreen) = 0;
  virtual bool fullScreen() const = 0;
  virtual void minimize() = 0;
  virtual void restore() = 0;
  virtual bool minimized() const = 0;
  virtual FrameMetrics frameMetrics() const = 0;

  // Display-mode queries as the game asks them. Our presentation is always 16-bit colour.
  virtual DisplayMode currentMode() const = 0;
  virtual ModeTest testMode(const DisplayMode& mode) const = 0;
  // Switches the mode; a null mode restores the user's own.
  virtual bool changeMode(const DisplayMode* mode) = 0;

 protected:
  Display() : screen_(kWidth, kHeight) {}
  virtual void present() = 0;

 private:
  Surface screen_;
  bool dirty_ = false;
};

}  // namespace plat
