// The movie window: one movie file played over the whole 640 x 480 picture until it ends or the
// player presses Space, the intro's cover-up picture laid over it for a while.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Surface.h"
#include "platform/Window.h"

class CVeyraSplashWnd;
namespace plat {
class MovieDecoder;
}

class CMovieWnd : public plat::Window {
 public:
  static constexpr uint32_t kCoverUpAfterMs = 13000;
  static constexpr uint32_t kCoverUpForMs = 5000;
  // The movie's end is seen this long after its last picture's time is over.
  static constexpr int32_t kEventWaitMs = 64;

  // Hides the cursor for the window's life.
  CMovieWnd();
  ~CMovieWnd() override;

  // Creates the window as a child of the parent (top level without one) and plays the file;
  // false when the file cannot be opened or decoded (told on the debugger output). The caller
  // destroys the window.
  bool Play(const std::string& path, plat::Window* parent, const std::string& coverUpPicture);
  // Also tells a cover-up still to come that the movie is over.
  bool destroyWindow() override;

  // Where a movie's pictures go on the 640 x 480 screen: the letter-box band, or for the movies
  // that keep their own size, that size centred.
  static plat::Rect Placement(const std::string& path, int32_t sourceWidth, int32_t sourceHeight);

 protected:
  const plat::MessageMap* messageMap() const override;

 private:
  bool PlayFile(const std::string& path, const std::string& coverUpPicture);
  intptr_t OnCreate(uint32_t w, uint32_t l);
  intptr_t OnPaint(uint32_t w, uint32_t l);
  intptr_t OnIgnored(uint32_t w, uint32_t l);
  // The cover-up's timer, handed over from the timer's thread as a message.
  intptr_t OnCoverUpTimer(uint32_t w, uint32_t l);
  void ArmCoverUpTimer(uint32_t delayMs);
  void CloseCoverUp();

  plat::System* system_ = nullptr;
  plat::Surface picture_{1, 1};
  plat::Rect placement_{};
  bool showPicture_ = false;
  bool closing_ = false;
  bool coverUpShown_ = false;
  uint32_t coverUpTimer_ = 0;
  std::string coverUpPath_;
  std::unique_ptr<CVeyraSplashWnd> coverUp_;
};
