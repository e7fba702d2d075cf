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
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include "platform/GraphicsDevice.h"
#include "platform/Keys.h"
#include "platform/Process.h"
#include "platform/System.h"
#include "platform/Termination.h"
#include "platform/sdl/WindowManager.h"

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

// GL_RENDERER of the GL context current on this thread; empty when there is none.
std::string currentGlRenderer() {
  if (SDL_GL_GetCurrentContext() == nullptr) return {};
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
  return name != nullptr ? reinterpret_cast<const char*>(name) : std::string();
}

// The window's renderer: SDL's own choice when the user named one (SDL_RENDER_DRIVER); an
// accelerated one where a graphics device drives it; else SDL's software renderer straight into
// the window's frame buffer. A GL driver that rasterises on the CPU (the only GL a machine
// without a graphics device has) costs some 90 MB, thirty-odd threads, a tenth of a second at
// start-up and more CPU at sea than the game, for the one scaled copy a frame that the software
// renderer makes on the game's own thread.
SDL_Renderer* createRenderer(SDL_Window* window) {
  if (const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER); asked != nullptr && asked[0] != 0) {
    if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0)) return renderer;
  } else if (hasGraphicsDevice()) {
    if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) {
      if (!isSoftwareRasteriser(currentGlRenderer())) return renderer;
      SDL_DestroyRenderer(renderer);
    }
  }
  // Without this SDL would find out whether to back the window's frame buffer by GL, by
  // loading GL.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

SdlDisplay::SdlDisplay() {
  if (const char* path = std::getenv("SLT_FRAME_LOG"); path != nullptr && path[0] != 0) {
    frameLog_ = std::fopen(path, "we");
    if (frameLog_ == nullptr) std::fprintf(stderr, "Cannot write the frame log %s\n", path);
  }
}

SdlDisplay::~SdlDisplay() {
  closeWindow();
  if (frameLog_ != nullptr) std::fclose(frameLog_);
}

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
  renderer_ = createRenderer(window_);
  if (renderer_ == nullptr) {
    std::fprintf(stderr, "Cannot draw into the game window: %s\n", SDL_GetError());
    return;
  }
  // Scaled with the aspect ratio kept: the renderer letterboxes the logical 640 x 480 picture
  // and maps mouse positions back into it.
  SDL_RenderSetLogicalSize(renderer_, kWidth, kHeight);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  bordersStale_ = true;
  createTexture();
  if (fullScreen_) applyFullScreen();
  present();
}

void SdlDisplay::windowChanged() {
  bordersStale_ = true;
  markDirty();
}

void SdlDisplay::createTexture() {
  SDL_RendererInfo info{};
  const uint32_t windowFormat = SDL_GetWindowPixelFormat(window_);
  bool taken = false;
  keepsFrameBuffer_ = false;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    for (uint32_t i = 0; i < info.num_texture_formats; ++i) taken = taken || info.texture_formats[i] == windowFormat;
    keepsFrameBuffer_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }
  textureWide_ = false;
  if (taken && (windowFormat == SDL_PIXELFORMAT_XRGB8888 || windowFormat == SDL_PIXELFORMAT_ARGB8888)) {
    textureWide_ = true;
    textureRed_ = RedByte::High;
  } else if (taken && (windowFormat == SDL_PIXELFORMAT_XBGR8888 || windowFormat == SDL_PIXELFORMAT_ABGR8888)) {
    textureWide_ = true;
    textureRed_ = RedByte::Low;
  }
  const uint32_t format = textureWide_ ? windowFormat : static_cast<uint32_t>(SDL_PIXELFORMAT_RGB565);
  texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
  // Nearest-pixel scaling whatever the hint's reader made of it: blurred pixels would smear
  // the panels' one-pixel lines and texts.
  if (texture_ != nullptr) SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
}

void SdlDisplay::uploadScreen() {
  if (!textureWide_) {
    SDL_UpdateTexture(texture_, nullptr, screen().data(), kWidth * 2);
    return;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
  const uint16_t* from = screen().data();
  auto* to = static_cast<uint8_t*>(pixels);
  for (int32_t y = 0; y < kHeight; ++y, from += kWidth, to += pitch)
    widen565Row(from, reinterpret_cast<uint32_t*>(to), kWidth, textureRed_);
  SDL_UnlockTexture(texture_);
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
  coversDisplay_ = false;
}

void SdlDisplay::setFullScreen(bool fullScreen) {
  fullScreen_ = fullScreen;
  if (window_ != nullptr) applyFullScreen();
}

// Full screen is asked of the window manager, which makes the window cover its display. With no
// window manager nobody acts on the request (and SDL would wait a tenth of a second for the
// window to change, then scale the picture for the whole display into a window still 640 x 480
// and show only a part of it), so the window is made to cover its display, without a border,
// by itself. Back in a window it has its own size again, centred, with its border.
void SdlDisplay::applyFullScreen() {
  const bool now = coversDisplay_ ||
                   (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (now == fullScreen_) return;
  if (fullScreen_) {
    const int index = SDL_GetWindowDisplayIndex(window_);
    SDL_Rect bounds{};
    if (!windowManagerRuns(window_) && SDL_GetDisplayBounds(index < 0 ? 0 : index, &bounds) == 0) {
      SDL_SetWindowBordered(window_, SDL_FALSE);
      SDL_SetWindowPosition(window_, bounds.x, bounds.y);
      SDL_SetWindowSize(window_, bounds.w, bounds.h);
      coversDisplay_ = true;
    } else {
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
  } else {
    if (!coversDisplay_) SDL_SetWindowFullscreen(window_, 0);
    coversDisplay_ = false;
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, kWidth, kHeight);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  windowChanged();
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
  uploadScreen();
  // The bars beside the picture are cleared black. The software renderer draws into the window's
  // own frame buffer, which keeps them from frame to frame until the window changes; any other
  // renderer's back buffer is undefined after each present.
  if (bordersStale_ || !keepsFrameBuffer_) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    bordersStale_ = false;
  }
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  if (frameLog_ != nullptr) logFrame();
}

// For measuring from outside (scripts/measure): the wall-clock time in nanoseconds once the frame
// was handed to the window, and a hash of its picture, so that the first frame of a new picture
// can be told from a repeat of the last one.
void SdlDisplay::logFrame() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  // FNV-1a over the picture's 64-bit words (four pixels each, in memory order).
  uint64_t hash = 14695981039346656037ull;
  const uint16_t* pixels = screen().data();
  for (size_t i = 0, n = static_cast<size_t>(kWidth) * kHeight; i < n; i += 4) {
    uint64_t word = 0;
    std::memcpy(&word, pixels + i, sizeof word);
    hash = (hash ^ word) * 1099511628211ull;
  }
  std::fprintf(frameLog_, "%lld %016llx\n", static_cast<long long>(now.tv_sec) * 1000000000ll + now.tv_nsec,
               static_cast<unsigned long long>(hash));
  std::fflush(frameLog_);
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
  audio_ = std::make_unique<SdlAudio>();
}

SdlBackend::~SdlBackend() {
  SDL_SetCursor(SDL_GetDefaultCursor());
  for (auto& [id, cursor] : cursors_) SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor));
  cursors_.clear();
  audio_.reset();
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
        // A new size (full screen on or off, the user's resize) needs the frame scaled afresh,
        // and any change of the window may have lost the bars beside it.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          display_->windowChanged();
        else
          display_->invalidateBorders();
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
uint64_t SdlBackend::totalPhysicalMemory() const { return physicalMemoryTotal(); }
uint64_t SdlBackend::availablePhysicalMemory() const { return physicalMemoryAvailable(); }

void SdlBackend::cursorChanged(uint32_t cursorId, bool visible) {
  const auto found = cursors_.find(cursorId);
  SDL_SetCursor(found != cursors_.end() ? static_cast<SDL_Cursor*>(found->second) : SDL_GetDefaultCursor());
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SdlBackend::defineCursor(uint32_t cursorId, std::span<const uint32_t> argb, int32_t width, int32_t height,
                              Point hotSpot) {
  if (width <= 0 || height <= 0 || argb.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) return;
  // SDL copies the pixels into the cursor; the surface only lends them for the call.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb.data()), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return;
  SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotSpot.x, hotSpot.y);
  SDL_FreeSurface(surface);
  if (cursor == nullptr) return;
  auto& slot = cursors_[cursorId];
  if (slot != nullptr) {
    SDL_SetCursor(SDL_GetDefaultCursor());
    SDL_FreeCursor(static_cast<SDL_Cursor*>(slot));
  }
  slot = cursor;
}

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
