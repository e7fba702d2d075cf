// The SDL2 backend: a real window, keyboard and mouse, message boxes.
#pragma once

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/Backend.h"
#include "platform/Display.h"
#include "platform/Surface.h"
#include "platform/Termination.h"
#include "platform/Timers.h"
#include "platform/sdl/SdlAudio.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace plat {

class SdlDisplay final : public Display {
 public:
  SdlDisplay();
  ~SdlDisplay() override;
  void openWindow(const std::string& caption) override;
  void setCaption(const std::string& caption) override;
  void closeWindow() override;
  void setFullScreen(bool fullScreen) override;
  bool fullScreen() const override { return fullScreen_; }
  void minimize() override;
  void restore() override;
  bool minimized() const override;
  FrameMetrics frameMetrics() const override;
  DisplayMode currentMode() const override;
  ModeTest testMode(const DisplayMode& mode) const override;
  bool changeMode(const DisplayMode* mode) override;

  // The window was shown anew or resized: the frame is presented again, the bars beside it
  // cleared first.
  void windowChanged();
  // The bars beside the frame are cleared at the next present.
  void invalidateBorders() { bordersStale_ = true; }

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }

 protected:
  void present() override;

 private:
  // Puts the window into the presentation asked for, when it is not in it.
  void applyFullScreen();

  // The texture the screen is copied into for the renderer to scale: in the window's own
  // 32-bit format where the renderer takes it, so that the copy widens the pixels once and the
  // renderer's scaling converts nothing (SDL's software renderer scales across formats pixel
  // by pixel through its slowest blitter); else in the screen's 565. Also learns whether the
  // renderer keeps the window's frame buffer.
  void createTexture();
  void uploadScreen();
  // Writes a line for the frame just presented, when SLT_FRAME_LOG names a file.
  void logFrame();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool textureWide_ = false;  // the texture is 32-bit
  RedByte textureRed_ = RedByte::High;
  std::FILE* frameLog_ = nullptr;
  bool keepsFrameBuffer_ = false;  // the renderer draws into the window's own, lasting frame buffer
  bool bordersStale_ = true;
  bool fullScreen_ = false;
  // Full screen shown by the window itself, borderless over the whole display: no window
  // manager runs to be asked.
  bool coversDisplay_ = false;
  bool modeSwitched_ = false;  // the game asked for its 640 x 480 x 16 mode
};

class SdlBackend final : public Backend {
 public:
  SdlBackend();
  ~SdlBackend() override;

  Display& display() override { return *display_; }
  Timers& timers() override { return timers_; }
  void pumpEvents(System& system) override;
  void waitEvents(int32_t timeoutMs) override;
  void wake() override;
  // Shown from a thread of its own; when the program is asked to end, the box is taken down and
  // the Escape button's answer returned.
  int messageBox(const std::string& text, const std::string& caption, uint32_t flags) override;
  std::string executablePath() const override;
  uint64_t totalPhysicalMemory() const override;
  uint64_t availablePhysicalMemory() const override;
  void cursorChanged(uint32_t cursorId, bool visible) override;
  void defineCursor(uint32_t cursorId, std::span<const uint32_t> argb, int32_t width, int32_t height,
                    Point hotSpot) override;
  void warpMouse(Point screen) override;
  void clipMouse(const Rect* screen) override;
  bool setClipboardText(const std::string& text) override;
  AudioOutput* audioOutput() override { return audio_.get(); }

 private:
  struct PendingBox;

  // First in, last out: SIGTERM and SIGINT end the program cleanly from SDL's start to its end.
  TerminationHandlers termination_;
  RealTimers timers_;
  std::unique_ptr<SdlDisplay> display_;
  std::unique_ptr<SdlAudio> audio_;
  // The colour cursors made from the pictures given, by cursor (SDL_Cursor, freed at the end).
  std::map<uint32_t, void*> cursors_;
  uint32_t wakeEvent_ = 0;
  std::mutex boxMutex_;
  std::shared_ptr<PendingBox> box_;  // the box being waited for, which wake() stops waiting for
  bool boxAbandoned_ = false;
};

}  // namespace plat
