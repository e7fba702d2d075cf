// One user-interface thread's window system: message queue, window tree, input, cursor,
// timers, dialogs and debugger output, over one backend.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Backend.h"
#include "platform/CrtRandom.h"
#include "platform/Geometry.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "platform/Surface.h"
#include "platform/Termination.h"

namespace plat {

class Display;
class Timers;
class Window;

// A system belongs to the thread that created it: that thread's windows, queue and input.
// Several systems may live in one process (one per peer in network tests), each on its own
// thread; System::current() answers the calling thread's.
class System {
 public:
  explicit System(Backend& backend);
  ~System();
  System(const System&) = delete;
  System& operator=(const System&) = delete;

  static System& current();
  static System* currentOrNull();

  Backend& backend() { return backend_; }
  Display& display();
  Timers& timers();
  Keyboard& keyboard() { return keyboard_; }
  // Two instances of the C runtime generator: one that only the game's random table may draw
  // from, and one for cosmetic chance (sounds, effects, picture choices), so that drawing code
  // can never move the table's sequence.
  CrtRandom& tableRandom() { return tableRandom_; }
  CrtRandom& cosmeticRandom() { return cosmeticRandom_; }

  // --- Message queue ---------------------------------------------------------------------
  // Thread-safe and strictly first in, first out.
  void post(const Message& message);
  void postQuit(int exitCode);
  // Looks at the next message without removing it: posted messages first, then the quit
  // message, then a Paint for an invalid window. Pumps the backend's input first. A SIGTERM or
  // SIGINT posts the quit message once, with the exit code 128 + the signal's number.
  bool peek(Message& out);
  // Removes the next message; false when nothing waits.
  bool get(Message& out);
  // Calls the target window's handler; a message for a window that no longer exists is dropped.
  intptr_t dispatch(const Message& message);
  // Gives the target window and its parents the pre-translation look; true consumes it.
  bool preTranslate(const Message& message);
  // Whether a message restarts the framework's idle processing (mouse moves that did not move,
  // paints and system timers do not).
  bool isIdleStartingMessage(const Message& message);
  // Presents the screen when it changed, then sleeps until a message is posted, input arrives,
  // the program is asked to end or maxMs passes (-1: no limit).
  void waitForWork(int32_t maxMs);
  bool quitPosted() const { return quitPosted_; }
  int exitCode() const { return exitCode_; }

  // Dispatches every waiting message, Paint included, until the queue is empty; used by modal
  // loops and tests.
  void dispatchAll();
  // A modal loop: translates and dispatches every message (draw messages included) until done()
  // answers true, sleeping while nothing waits. A quit message ends it and is posted again for
  // the outer loop. Returns false when it ended by the quit message.
  bool runModalLoop(const std::function<bool()>& done);
  // Called before every dispatch, for tracing and for tests that stand in for slow handlers.
  void setDispatchObserver(std::function<void(const Message&)> observer) { dispatchObserver_ = std::move(observer); }

  // --- Windows -----------------------------------------------------------------------------
  Window* find(WindowHandle handle) const;
  // The application's main window: destroying it posts the quit message.
  Window* mainWindow() const { return mainWindow_; }
  void setMainWindow(Window* window) { mainWindow_ = window; }
  Window* focus() const { return find(focus_); }
  Window* capture() const { return find(capture_); }
  Window* active() const { return find(active_); }
  void releaseCapture();
  const std::vector<Window*>& topLevels() const { return topLevels_; }
  // The deepest visible, enabled window under a screen point, or null.
  Window* windowAt(Point screen) const;

  // --- Cursor ------------------------------------------------------------------------------
  // Cursors are named by resource number; 0 is no cursor.
  uint32_t loadCursor(uint32_t resourceId) const { return resourceId; }
  // Returns the previous cursor.
  uint32_t setCursor(uint32_t cursor);
  // Gives a cursor a colour picture of 565 pixels, magenta (255, 0, 255) transparent, its hot
  // spot kept inside it. An empty picture, or one larger than kMostCursorSide a side, defines
  // nothing: false, and error (when given) says why.
  static constexpr int32_t kMostCursorSide = 256;
  bool defineCursor(uint32_t cursor, const PixelView& picture, Point hotSpot, std::string* error = nullptr);
  // The same from a BMP's bytes; a damaged file defines nothing.
  bool defineCursorFromBmp(uint32_t cursor, std::span<const uint8_t> bmp, Point hotSpot, std::string* error = nullptr);
  uint32_t cursor() const { return cursor_; }
  // The display counter: the cursor shows while it is 0 or more. Returns the new count.
  int showCursor(bool show);
  int cursorShowCount() const { return cursorCount_; }
  Point cursorPos() const { return cursorPos_; }
  void setCursorPos(Point screen);
  // Confines the cursor to a screen rectangle; null frees it.
  void clipCursor(const Rect* screen);
  Rect cursorClip() const;  // the whole screen when not clipped
  bool cursorClipped() const { return clipped_; }

  // --- Input from the backend (and from tests) ---------------------------------------------
  void inputMouseMove(Point screen);
  // button: 0 left, 1 right, 2 middle.
  void inputMouseButton(int button, bool down, Point screen);
  // A key by its key number; the keyboard's own number (scan::) goes with it in the message,
  // the desktop's for that key unless the backend knows better (the keypad without Num Lock).
  void inputKey(uint32_t key, bool down);
  void inputKey(uint32_t key, bool down, uint32_t scanCode);
  void inputChar(uint32_t character);
  void inputCloseRequest();
  void inputActivation(bool active);

  // --- Dialogs and debugger output ---------------------------------------------------------
  // Once the program is asked to end, answers at once with the box's Escape button.
  int messageBox(const std::string& text, const std::string& caption, uint32_t flags);
  // The debugger output: stderr, and a copy kept for tests while capturing.
  void debugOutput(std::string_view text);
  void captureDebugOutput(bool capture) { capturing_ = capture; }
  void setDebugOutputToStderr(bool on) { toStderr_ = on; }
  const std::string& capturedDebugOutput() const { return captured_; }
  void clearCapturedDebugOutput() { captured_.clear(); }
  // The clipboard, as plain text; false when the backend has none.
  bool setClipboardText(const std::string& text) { return backend_.setClipboardText(text); }

  // --- Window timers -----------------------------------------------------------------------
  bool setWindowTimer(WindowHandle window, uint32_t id, uint32_t periodMs);
  bool killWindowTimer(WindowHandle window, uint32_t id);

 private:
  // The next message for peek (remove false) and get (remove true).
  bool next(Message& out, bool remove);
  friend class Window;
  WindowHandle registerWindow(Window* window);
  void unregisterWindow(Window* window);
  void setFocusTo(Window* window);
  void activate(Window* window);
  void setCaptureTo(Window* window);
  Window* findInvalid() const;
  Window* keyTarget() const;
  void routeMouse(uint32_t id, Point screen);
  uint32_t mouseKeyFlags() const;
  void armWindowTimer(WindowHandle window, uint32_t id, uint32_t periodMs);
  void noticeTermination();

  Backend& backend_;
  Keyboard keyboard_;
  CrtRandom tableRandom_;
  CrtRandom cosmeticRandom_;

  mutable std::mutex queueMutex_;
  std::deque<Message> queue_;
  bool quitPosted_ = false;
  int exitCode_ = 0;
  bool terminationNoticed_ = false;
  TerminationWake terminationWake_{[this] { backend_.wake(); }};

  std::unordered_map<WindowHandle, Window*> windows_;
  std::vector<Window*> topLevels_;
  WindowHandle nextHandle_ = 1;
  Window* mainWindow_ = nullptr;
  WindowHandle focus_ = kNoWindow;
  WindowHandle capture_ = kNoWindow;
  WindowHandle active_ = kNoWindow;

  uint32_t cursor_ = 0;
  int cursorCount_ = 0;
  Point cursorPos_{-1, -1};
  Point lastIdleMouse_{-1, -1};
  Rect clip_;
  bool clipped_ = false;
  bool buttons_[3] = {false, false, false};

  bool capturing_ = false;
  bool toStderr_ = true;
  std::string captured_;

  std::function<void(const Message&)> dispatchObserver_;

  std::mutex timerMutex_;
  std::map<std::pair<WindowHandle, uint32_t>, uint32_t> windowTimers_;  // -> pending timer id
};

// The calling thread's debugger output; stderr when no system exists on this thread.
void debugOutput(std::string_view text);

}  // namespace plat
