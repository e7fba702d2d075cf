// The splash window: one picture centred on the screen, closed by its timer or a click.
#pragma once

#include <string>

#include "windows/SelfDeletingWnd.h"
#include "graphics/Dib.h"

class CVeyraSplashWnd : public CSelfDeletingWnd {
 public:
  static constexpr uint32_t kTimerId = 112;
  static constexpr uint32_t kShowMs = 4000;

  explicit CVeyraSplashWnd(bool startUpSplash);
  ~CVeyraSplashWnd() override;

  // Loads the picture and opens the window centred in 640 x 480; false (no window) when the
  // picture cannot be loaded.
  bool Open(plat::Window* parent, const std::string& path);
  // Destroys the window; the start-up splash then lets the start-up go on, by a message to the
  // main frame. A splash that has closed already is left alone, so start-up goes on once.
  void Close();
  bool StartUpSplash() const { return startUpSplash_; }

 protected:
  const plat::MessageMap* messageMap() const override;

 private:
  intptr_t OnCreate(uint32_t w, uint32_t l);
  intptr_t OnPaint(uint32_t w, uint32_t l);
  // The timer, every mouse button and the frame's close request (Space): the splash closes,
  // and goes once the handler has returned.
  intptr_t OnCloseEvent(uint32_t w, uint32_t l);

  bool startUpSplash_;
  CDib picture_;
};
