// The movie window: one movie file played over the whole 640 x 480 picture until it ends or the
// player presses Space, the intro's cover-up picture laid over it for a while.
#include "frontend/MovieWnd.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "audio/MixerStreams.h"
#include "core/ProcessState.h"
#include "frontend/VeyraSplashWnd.h"
#include "platform/DeviceContext.h"
#include "platform/System.h"
#include "platform/Timers.h"
#include "platform/media/MovieDecoder.h"

namespace {

constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 480;
constexpr int32_t kBandHeight = 256;
// The movies shown at their own size, by a part of their file name.
constexpr std::array<std::string_view, 3> kOwnSizeMovies = {"np_Night", "a_Falling", "np_PirateCove"};
// The cover-up timer's message, posted to the movie window from the timer's thread.
constexpr uint32_t kMsgCoverUpTimer = 0x8090;
constexpr uint16_t kBlack = 0;
// The loop looks at the movie this often, well inside a picture's time.
constexpr uint32_t kPictureWaitMs = 20;

}  // namespace

CMovieWnd::CMovieWnd() {
  if (plat::System* sys = plat::System::currentOrNull(); sys != nullptr) sys->showCursor(false);
}

CMovieWnd::~CMovieWnd() {
  CloseCoverUp();
  Window::destroyWindow();
  if (plat::System* sys = plat::System::currentOrNull(); sys != nullptr) sys->showCursor(true);
}

const plat::MessageMap* CMovieWnd::messageMap() const {
  static const plat::MessageMapEntry kEntries[] = {
      plat::on<&CMovieWnd::OnCreate>(plat::msg::Create),       plat::on<&CMovieWnd::OnPaint>(plat::msg::Paint),
      plat::on<&CMovieWnd::OnIgnored>(plat::msg::LButtonDown), plat::on<&CMovieWnd::OnIgnored>(plat::msg::KeyDown),
      plat::on<&CMovieWnd::OnCoverUpTimer>(kMsgCoverUpTimer),
  };
  static const plat::MessageMap kMap{nullptr, kEntries};
  return &kMap;
}

plat::Rect CMovieWnd::Placement(const std::string& path, int32_t sourceWidth, int32_t sourceHeight) {
  int32_t w = kScreenWidth;
  int32_t h = kBandHeight;
  for (std::string_view name : kOwnSizeMovies)
    if (path.find(name) != std::string::npos) {
      w = sourceWidth;
      h = sourceHeight;
    }
  const int32_t x = (kScreenWidth - w) / 2;
  const int32_t y = (kScreenHeight - h) / 2;
  return {x, y, x + w, y + h};
}

bool CMovieWnd::Play(const std::string& path, plat::Window* parent, const std::string& coverUpPicture) {
  if (!create(parent, {0, 0, kScreenWidth, kScreenHeight},
              plat::style::Child | plat::style::ClipChildren | plat::style::Visible, "MovieWnd"))
    return false;
  system_ = &system();
  invalidate();
  update();
  const bool played = PlayFile(path, coverUpPicture);
  showPicture_ = false;
  invalidate();
  update();
  return played;
}

intptr_t CMovieWnd::OnCreate(uint32_t, uint32_t) { return 0; }

intptr_t CMovieWnd::OnIgnored(uint32_t, uint32_t) { return 0; }

intptr_t CMovieWnd::OnPaint(uint32_t, uint32_t) {
  plat::DeviceContext dc = getDC();
  dc.fillRect(clientRect(), kBlack);
  if (showPicture_)
    dc.blit(picture_.view(), 0, 0, picture_.width(), picture_.height(), placement_.left, placement_.top);
  validate();
  // The cover-up lies over the pictures: drawn again after each.
  if (coverUp_ != nullptr && coverUp_->exists()) {
    coverUp_->invalidate();
    coverUp_->update();
  }
  return 0;
}

bool CMovieWnd::PlayFile(const std::string& path, const std::string& coverUpPicture) {
  plat::System& sys = *system_;
  // A press of Space before the movie does not skip it.
  sys.keyboard().asyncState(plat::vk::Space);
  std::string error;
  std::unique_ptr<plat::MovieDecoder> movie = plat::MovieDecoder::open(path, &error);
  if (movie == nullptr) {
    sys.debugOutput("Cannot play the movie " + error + "\n");
    return false;
  }
  placement_ = Placement(path, movie->sourceWidth(), movie->sourceHeight());
  if (!movie->setPictureSize(placement_.width(), placement_.height())) {
    sys.debugOutput("Cannot play the movie " + path + ": pictures of a size we do not play\n");
    return false;
  }
  picture_ = plat::Surface(placement_.width(), placement_.height());
  AttachToMixer(&movie->sound(), plat::StreamLine::kEffects);

  if (!coverUpPicture.empty()) {
    CloseCoverUp();
    coverUpPath_ = coverUpPicture;
    coverUp_ = std::make_unique<CVeyraSplashWnd>(false);
    ArmCoverUpTimer(kCoverUpAfterMs);
  }

  plat::Timers& timers = sys.timers();
  const uint64_t start = timers.nowMs();
  uint64_t shown = 0;
  bool played = true;
  bool done = false;
  while (!done) {
    const double seconds = static_cast<double>(timers.nowMs() - start) / 1000.0;
    if (!movie->advanceTo(seconds)) {
      sys.debugOutput("The movie " + path + " stopped: " + movie->error() + "\n");
      played = false;
      break;
    }
    if (movie->picturesDecoded() != shown) {
      shown = movie->picturesDecoded();
      std::memcpy(picture_.view().top, movie->picture().data(), movie->picture().size() * sizeof(uint16_t));
      showPicture_ = true;
      invalidate();
    }
    // The end is seen one wait after the last picture's time is over.
    if (movie->ended() && seconds * 1000.0 >= movie->pictureEnd() * 1000.0 + kEventWaitMs) break;
    if ((sys.keyboard().asyncState(plat::vk::Space) & plat::Keyboard::kPressedSinceLastQuery) != 0) break;
    // Only this window's own messages are handled meanwhile (its pictures, its cover-up); any
    // other window's paint is put off, the rest are dropped, and the game restarts its timers
    // after. The quit message (the program asked to end) ends the movie and goes on outward.
    plat::Message m;
    while (sys.get(m)) {
      if (m.id == plat::msg::Quit) {
        sys.postQuit(static_cast<int>(m.w));
        done = true;
        break;
      }
      plat::Window* target = sys.find(m.window);
      // The cover-up's own timer is dropped too: the movie's timer closes it.
      const bool ours = target == this || (m.id == plat::msg::Paint && coverUp_ != nullptr && target == coverUp_.get());
      if (ours) sys.dispatch(m);
      else if (m.id == plat::msg::Paint && target != nullptr) target->validate();
    }
    if (done) break;
    // A timer of our own bounds the wait: on the virtual clock a wait jumps to the next timer,
    // which could lie far past the next picture.
    const uint32_t wake = timers.setOneShot(kPictureWaitMs, [](uint32_t) {});
    sys.waitForWork(kPictureWaitMs);
    timers.cancel(wake);
  }
  DetachFromMixer(&movie->sound());
  // Mended: a cover-up still on the screen at the end was left to its timer, which could act
  // on it while the movie went away; it goes with the movie.
  CloseCoverUp();
  return played;
}

bool CMovieWnd::destroyWindow() {
  closing_ = true;
  CloseCoverUp();
  return Window::destroyWindow();
}

void CMovieWnd::ArmCoverUpTimer(uint32_t delayMs) {
  plat::System* sys = system_;
  const plat::WindowHandle self = handle();
  coverUpTimer_ = sys->timers().setOneShot(delayMs, [sys, self](uint32_t) {
    sys->post({self, kMsgCoverUpTimer, 0, 0});
  });
}

intptr_t CMovieWnd::OnCoverUpTimer(uint32_t, uint32_t) {
  coverUpTimer_ = 0;
  if (closing_ || coverUpShown_ || coverUp_ == nullptr) {
    CloseCoverUp();
    return 0;
  }
  coverUpShown_ = true;
  ProcessState* process = ProcOrNull();
  if (coverUp_->Open(this, coverUpPath_)) {
    if (process != nullptr) process->currentSplash = coverUp_.get();
    coverUp_->bringToTop();
    coverUp_->invalidate();
    coverUp_->update();
  } else {
    coverUp_.reset();
  }
  ArmCoverUpTimer(kCoverUpForMs);
  return 0;
}

void CMovieWnd::CloseCoverUp() {
  if (coverUpTimer_ != 0 && system_ != nullptr) system_->timers().cancel(coverUpTimer_);
  coverUpTimer_ = 0;
  coverUpShown_ = false;
  if (coverUp_ == nullptr) return;
  if (coverUp_->exists() && system_ != nullptr) system_->debugOutput("Closing splash wnd...\n");
  if (ProcessState* process = ProcOrNull(); process != nullptr && process->currentSplash == coverUp_.get())
    process->currentSplash = nullptr;
  coverUp_->Close();
  coverUp_.reset();
  // What lay under it shows again.
  if (exists()) invalidate();
}
