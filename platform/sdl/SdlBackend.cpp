// The SDL2 backend: a real window, keyboard and mouse, message boxes.
#include "platform/sdl/SdlBackend.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <thread>

#include "platform/Keys.h"
#include "platform/Process.h"
#include "platform/System.h"
#include "platform/Termination.h"

namespace plat {
namespace {

// SDL draws an X11 message box in a process it forks (and elsewhere in a helper program it
// starts), and waits for it without end. On the thread showing a box, the fork handler hands
// each child's id back through this pipe, so the box can be taken down when the program is
// asked to end.
thread_local int tBoxHelperIds = -1;
thread_local pid_t tBoxParent = 0;

void onForkInChild() {
  if (tBoxHelperIds < 0) return;
  // The helper dies with the program, and a signal to it is not the program's request.
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  ::sigaction(SIGTERM, &standard, nullptr);
  ::sigaction(SIGINT, &standard, nullptr);
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != tBoxParent) ::_exit(1);
  pid_t self = ::getpid();
  [[maybe_unused]] ssize_t written = ::write(tBoxHelperIds, &self, sizeof self);
}

void installBoxForkHandler() {
  static std::once_flag once;
  std::call_once(once, [] { ::pthread_atfork(nullptr, nullptr, onForkInChild); });
}

uint32_t translateKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<uint32_t>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<uint32_t>('0' + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return vk::F1 + static_cast<uint32_t>(key - SDLK_F1);
  switch (key) {
    case SDLK_BACKSPACE: return vk::Back;
    case SDLK_TAB: return vk::Tab;
    case SDLK_RETURN: return vk::Return;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return vk::Shift;
    case SDLK_LCTRL: case SDLK_RCTRL: return vk::Control;
    case SDLK_LALT: case SDLK_RALT: return vk::Menu;
    case SDLK_PAUSE: return vk::Pause;
    case SDLK_ESCAPE: return vk::Escape;
    case SDLK_SPACE: return vk::Space;
    case SDLK_PAGEUP: return vk::Prior;
    case SDLK_PAGEDOWN: return vk::Next;
    case SDLK_END: return vk::End;
    case SDLK_HOME: return vk::Home;
    case SDLK_LEFT: return vk::Left;
    case SDLK_UP: return vk::Up;
    case SDLK_RIGHT: return vk::Right;
    case SDLK_DOWN: return vk::Down;
    case SDLK_INSERT: return vk::Insert;
    case SDLK_DELETE: return vk::Delete;
    case SDLK_KP_0: return vk::Numpad0;
    case SDLK_KP_MULTIPLY: return vk::Multiply;
    case SDLK_KP_PLUS: return vk::Add;
    case SDLK_KP_MINUS: return vk::Subtract;
    case SDLK_KP_PERIOD: return vk::Decimal;
    case SDLK_KP_DIVIDE: return vk::Divide;
    case SDLK_COMMA: return vk::OemComma;
    case SDLK_MINUS: return vk::OemMinus;
    case SDLK_PERIOD: return vk::OemPeriod;
    default: break;
  }
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return vk::Numpad0 + 1 + static_cast<uint32_t>(key - SDLK_KP_1);
  return 0;
}

// A key press as the desktop reports it: its key number and the keyboard's own number. Without
// Num Lock the keypad's digits and point are the cursor block's keys, though with the keypad's
// own (not extended) numbers; its Enter is the extended one.
struct KeyPress {
  uint32_t key = 0;
  uint32_t scanCode = 0;
};

KeyPress translateKeyPress(const SDL_Keysym& keysym) {
  static constexpr uint32_t kKeypadCursor[10] = {vk::Insert, vk::End,  vk::Down,  vk::Next, vk::Left,
                                                 vk::Clear,  vk::Right, vk::Home, vk::Up,   vk::Prior};
  const SDL_Keycode sym = keysym.sym;
  const bool numLock = (keysym.mod & KMOD_NUM) != 0;
  if (!numLock && (sym == SDLK_KP_0 || (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) || sym == SDLK_KP_PERIOD)) {
    const uint32_t digit =
        sym == SDLK_KP_0 ? 0u : sym == SDLK_KP_PERIOD ? 10u : 1u + static_cast<uint32_t>(sym - SDLK_KP_1);
    const uint32_t key = digit == 10 ? vk::Delete : kKeypadCursor[digit];
    return {key, scan::ofKey(key) & ~scan::kExtended};
  }
  if (sym == SDLK_KP_ENTER) return {vk::Return, scan::ofKey(vk::Return) | scan::kExtended};
  if (sym == SDLK_CAPSLOCK) return {vk::Capital, scan::ofKey(vk::Capital)};
  const uint32_t key = translateKey(sym);
  return {key, scan::ofKey(key)};
}

}  // namespace

SdlDisplay::SdlDisplay() = default;

SdlDisplay::~SdlDisplay() { closeWindow(); }

void SdlDisplay::openWindow(const std::string& caption) {
  if (window_ != nullptr) {
    setCaption(caption);
    SDL_ShowWindow(window_);
    return;
  }
  window_ = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                             SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) {
    std::fprintf(stderr, "Cannot open the game window: %s\n", SDL_GetError());
    return;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) {
    std::fprintf(stderr, "Cannot draw into the game window: %s\n", SDL_GetError());
    return;
  }
  // Scaled with the aspect ratio kept: the renderer letterboxes the logical 640 x 480 picture
  // and maps mouse positions back into it.
  SDL_RenderSetLogicalSize(renderer_, kWidth, kHeight);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
  // Nearest-pixel scaling whatever the hint's reader made of it: blurred pixels would smear
  // the panels' one-pixel lines and texts.
  if (texture_ != nullptr) SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  if (fullScreen_) applyFullScreen();
  present();
}

void SdlDisplay::setCaption(const std::string& caption) {
  if (window_ != nullptr) SDL_SetWindowTitle(window_, caption.c_str());
}

void SdlDisplay::closeWindow() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
}

void SdlDisplay::setFullScreen(bool fullScreen) {
  fullScreen_ = fullScreen;
  if (window_ != nullptr) applyFullScreen();
}

// Full screen is asked of the window manager, after the window itself has been made to cover
// its display without a border: with no window manager nobody acts on the request, and SDL,
// which takes the window to have the display's size all the same, would scale the picture for
// the whole display into a window still 640 x 480 and show only a part of it. Back in a window
// it has its own size again, centred, with its border.
void SdlDisplay::applyFullScreen() {
  const bool now = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (now == fullScreen_) return;
  if (fullScreen_) {
    const int index = SDL_GetWindowDisplayIndex(window_);
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &bounds) == 0) {
      SDL_SetWindowBordered(window_, SDL_FALSE);
      SDL_SetWindowPosition(window_, bounds.x, bounds.y);
      SDL_SetWindowSize(window_, bounds.w, bounds.h);
    }
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, kWidth, kHeight);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  markDirty();
}

void SdlDisplay::minimize() {
  if (window_ != nullptr) SDL_MinimizeWindow(window_);
}

void SdlDisplay::restore() {
  if (window_ != nullptr) {
    SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
  }
}

bool SdlDisplay::minimized() const {
  return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
}

// The window manager draws the caption and the border outside SDL's window, whose size is the
// client area's.
FrameMetrics SdlDisplay::frameMetrics() const { return {}; }

DisplayMode SdlDisplay::currentMode() const {
  if (modeSwitched_) return {kWidth, kHeight, 16};
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return {kWidth, kHeight, 16};
  return {mode.w, mode.h, static_cast<int32_t>(SDL_BITSPERPIXEL(mode.format)), mode.refresh_rate};
}

// The picture is converted and scaled when presented, so every 640 x 480 mode the game asks
// for is available without touching the user's desktop.
ModeTest SdlDisplay::testMode(const DisplayMode& mode) const {
  return (mode.width == kWidth && mode.height == kHeight) ? ModeTest::Success : ModeTest::Failed;
}

bool SdlDisplay::changeMode(const DisplayMode* mode) {
  if (mode == nullptr) {
    modeSwitched_ = false;
    return true;
  }
  if (testMode(*mode) != ModeTest::Success) return false;
  modeSwitched_ = true;
  return true;
}

void SdlDisplay::present() {
  if (renderer_ == nullptr || texture_ == nullptr) return;
  SDL_UpdateTexture(texture_, nullptr, screen().data(), kWidth * 2);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

// ---------------------------------------------------------------------------------------------

// A box waits on a thread of its own, so that the caller can stop waiting when the program is
// asked to end: SDL's own wait cannot be interrupted.
struct SdlBackend::PendingBox {
  std::string text;
  std::string caption;
  SDL_MessageBoxData data{};
  int helperIds[2] = {-1, -1};  // the helper processes' ids, written by the fork handler
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  int result = 0;
  int answer = mb::AnswerOk;
  std::string error;

  ~PendingBox() {
    for (int fd : helperIds)
      if (fd >= 0) ::close(fd);
  }

  // Kills the helpers as they appear until the showing thread returns or the bound passes; a
  // box drawn inside this process cannot be taken down, and is left to go with the process.
  void takeDown(std::unique_lock<std::mutex>& lock) {
    for (int round = 0; round < 50 && !done; ++round) {
      pid_t helper = 0;
      while (helperIds[0] >= 0 && ::read(helperIds[0], &helper, sizeof helper) == sizeof helper)
        ::kill(helper, SIGKILL);
      finished.wait_for(lock, std::chrono::milliseconds(10), [&] { return done; });
    }
  }
};

SdlBackend::SdlBackend() {
  // SIGTERM and SIGINT are ours (termination_): SDL's handlers would only queue a quit event,
  // which no message box sees.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) std::fprintf(stderr, "SDL cannot start: %s\n", SDL_GetError());
  wakeEvent_ = SDL_RegisterEvents(1);
  display_ = std::make_unique<SdlDisplay>();
}

SdlBackend::~SdlBackend() {
  display_.reset();
  // A box left showing on its thread still runs inside SDL; the process is ending anyway.
  if (!boxAbandoned_) SDL_Quit();
}

void SdlBackend::pumpEvents(System& system) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        system.inputCloseRequest();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) system.inputActivation(true);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) system.inputActivation(false);
        // A new size (full screen on or off, the user's resize) needs the frame scaled afresh.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          display_->markDirty();
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) system.inputCloseRequest();
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (const KeyPress press = translateKeyPress(e.key.keysym); press.key != 0)
          system.inputKey(press.key, e.type == SDL_KEYDOWN, press.scanCode);
        break;
      case SDL_TEXTINPUT:
        for (const char* c = e.text.text; *c != 0; ++c) {
          auto ch = static_cast<unsigned char>(*c);
          if (ch < 0x80) system.inputChar(ch);
        }
        break;
      case SDL_MOUSEMOTION:
        system.inputMouseMove({e.motion.x, e.motion.y});
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        system.inputMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN, {e.button.x, e.button.y});
        break;
      }
      default:
        break;
    }
  }
}

void SdlBackend::waitEvents(int32_t timeoutMs) {
  // Leaves the event queued; pumpEvents takes it.
  SDL_WaitEventTimeout(nullptr, timeoutMs < 0 ? 1000 : timeoutMs);
}

void SdlBackend::wake() {
  SDL_Event e{};
  e.type = wakeEvent_;
  SDL_PushEvent(&e);
  std::shared_ptr<PendingBox> box;
  {
    std::lock_guard lock(boxMutex_);
    box = box_;
  }
  if (box != nullptr) {
    std::lock_guard lock(box->mutex);
    box->finished.notify_all();
  }
}

int SdlBackend::messageBox(const std::string& text, const std::string& caption, uint32_t flags) {
  // Static: a box left showing on its thread still reads them.
  static const SDL_MessageBoxButtonData okButtons[] = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, mb::AnswerOk, "OK"}};
  static const SDL_MessageBoxButtonData yesNo[] = {{SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, mb::AnswerNo, "No"},
                                                   {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, mb::AnswerYes, "Yes"}};
  static const SDL_MessageBoxButtonData okCancel[] = {{SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, mb::AnswerCancel, "Cancel"},
                                                      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, mb::AnswerOk, "OK"}};
  auto box = std::make_shared<PendingBox>();
  // The system's box breaks lines only where the text does; a long one ran off the screen.
  box->text = mb::wrapText(text);
  box->caption = caption;
  SDL_MessageBoxData& data = box->data;
  uint32_t icon = flags & 0xF0;
  data.flags = icon == mb::IconStop ? SDL_MESSAGEBOX_ERROR
               : icon == mb::IconExclamation ? SDL_MESSAGEBOX_WARNING
                                             : SDL_MESSAGEBOX_INFORMATION;
  data.window = display_->window();
  data.title = box->caption.c_str();
  data.message = box->text.c_str();
  switch (flags & 0x0F) {
    case mb::YesNo: data.buttons = yesNo; data.numbuttons = 2; break;
    case mb::OkCancel: data.buttons = okCancel; data.numbuttons = 2; break;
    default: data.buttons = okButtons; data.numbuttons = 1; break;
  }
  if (::pipe2(box->helperIds, O_CLOEXEC | O_NONBLOCK) != 0) box->helperIds[0] = box->helperIds[1] = -1;
  installBoxForkHandler();

  {
    std::lock_guard lock(boxMutex_);
    box_ = box;
  }
  std::thread shower([box] {
    tBoxHelperIds = box->helperIds[1];
    tBoxParent = ::getpid();
    int answer = mb::AnswerOk;
    int result = SDL_ShowMessageBox(&box->data, &answer);
    tBoxHelperIds = -1;
    std::lock_guard lock(box->mutex);
    box->result = result;
    box->answer = answer;
    if (result != 0) box->error = SDL_GetError();
    box->done = true;
    box->finished.notify_all();
  });
  std::unique_lock lock(box->mutex);
  box->finished.wait(lock, [&] { return box->done || terminationRequested(); });
  if (!box->done) box->takeDown(lock);
  bool done = box->done;
  lock.unlock();
  {
    std::lock_guard boxLock(boxMutex_);
    box_.reset();
  }
  if (done) {
    shower.join();
  } else {
    shower.detach();
    boxAbandoned_ = true;
  }
  if (terminationRequested()) return mb::escapeAnswer(flags);
  if (box->result != 0) {
    // No message box can be shown (no display server): the text goes to stderr instead.
    std::fprintf(stderr, "%s\n(%s)\n", text.c_str(), box->error.c_str());
    return mb::AnswerOk;
  }
  return box->answer;
}

std::string SdlBackend::executablePath() const { return currentExecutablePath(); }

// No movie decoder is among our libraries: every movie is skipped.
bool SdlBackend::playMovie(const std::string& /*path*/) { return false; }
uint64_t SdlBackend::totalPhysicalMemory() const { return physicalMemoryTotal(); }
uint64_t SdlBackend::availablePhysicalMemory() const { return physicalMemoryAvailable(); }

void SdlBackend::cursorChanged(uint32_t /*cursorId*/, bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

bool SdlBackend::setClipboardText(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

void SdlBackend::warpMouse(Point screen) {
  SDL_Window* window = display_->window();
  SDL_Renderer* renderer = display_->renderer();
  if (window == nullptr || renderer == nullptr) return;
  int wx = 0, wy = 0;
  SDL_RenderLogicalToWindow(renderer, static_cast<float>(screen.x), static_cast<float>(screen.y), &wx, &wy);
  SDL_WarpMouseInWindow(window, wx, wy);
}

void SdlBackend::clipMouse(const Rect* screen) {
  SDL_Window* window = display_->window();
  if (window == nullptr) return;
  // The system clamps the reported position to the rectangle; keeping the pointer inside the
  // window stops it wandering off while a drag is clipped.
  SDL_SetWindowGrab(window, screen != nullptr ? SDL_TRUE : SDL_FALSE);
}

}  // namespace plat
