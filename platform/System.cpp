// One user-interface thread's window system: message queue, window tree, input, cursor,
// timers, dialogs and debugger output, over one backend.
#include "platform/System.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "platform/BmpFile.h"
#include "platform/Display.h"
#include "platform/Timers.h"
#include "platform/Window.h"

namespace plat {
namespace {
// Runs the windows of one thread. The backend's events enter through the input functions, which
// update keyboard, button and cursor state and post messages; get and peek hand these out, and
// dispatch passes them to the window's procedure. Quit and paint are made from state when the
// queue is empty, not queued. Windows are named by handles and looked up again after any call that
// may destroy them. Two mutexes guard the queue and the window timers, because timer callbacks
// post messages too.
thread_local System* tCurrent = nullptr;
}

// The newest System made on a thread becomes its current one.
System::System(Backend& backend) : backend_(backend) { tCurrent = this; }

System::~System() {
  // Stop the window timers before anything they post to goes away.
  std::vector<uint32_t> pending;
  {
    std::lock_guard lock(timerMutex_);
    for (auto& [key, id] : windowTimers_) pending.push_back(id);
    windowTimers_.clear();
  }
  // The ids are gathered under the lock and cancelled after it is released, as the timer callback
  // takes that lock itself. A callback that gets it now finds its entry gone and posts nothing.
  for (uint32_t id : pending) timers().cancel(id);
  // Windows still in the tree are taken out without messages: their objects may be half gone.
  for (auto& [handle, window] : windows_) {
    // With its system, handle and links cleared, a window that outlives this object no longer
    // points back into it.
    window->system_ = nullptr;
    window->handle_ = kNoWindow;
    window->parent_ = nullptr;
    window->children_.clear();
  }
  if (tCurrent == this) tCurrent = nullptr;
}

// There must be a System on this thread, as the pointer is not checked; currentOrNull is for
// callers that cannot be sure.
System& System::current() { return *tCurrent; }
System* System::currentOrNull() { return tCurrent; }

Display& System::display() { return backend_.display(); }
Timers& System::timers() { return backend_.timers(); }

// --- Message queue -------------------------------------------------------------------------

void System::post(const Message& message) {
  {
    std::lock_guard lock(queueMutex_);
    // The lock is released before the backend is woken, so a thread that wakes can take the queue
    // at once.
    queue_.push_back(message);
  }
  backend_.wake();
}

void System::postQuit(int exitCode) {
  {
    std::lock_guard lock(queueMutex_);
    // Quit is a flag and not a queued message, so everything already posted is delivered ahead of
    // it. A second call before delivery replaces the exit code.
    quitPosted_ = true;
    exitCode_ = exitCode;
  }
  backend_.wake();
}

void System::noticeTermination() {
  // The latch makes a termination request post quit once, though this runs at each call of next()
  // and the request may go on being reported.
  if (terminationNoticed_ || !terminationRequested()) return;
  terminationNoticed_ = true;
  postQuit(terminationExitCode());
}

// Finds the next message in a fixed order: queued messages, then quit, then paint. Without remove,
// the queue and the quit flag stay as they are and the same message can be had again.
bool System::next(Message& out, bool remove) {
  backend_.pumpEvents(*this);
  noticeTermination();
  {
    std::lock_guard lock(queueMutex_);
    if (!queue_.empty()) {
      out = queue_.front();
      if (remove) queue_.pop_front();
      return true;
    }
    if (quitPosted_) {
      if (remove) quitPosted_ = false;
      out = Message{kNoWindow, msg::Quit, static_cast<uint32_t>(exitCode_), 0};
      return true;
    }
  }
  // A window waiting to be painted makes a paint message, which is never queued.
  if (Window* w = findInvalid()) {
    out = Message{w->handle(), msg::Paint, 0, 0};
    return true;
  }
  return false;
}

bool System::peek(Message& out) { return next(out, false); }

bool System::get(Message& out) { return next(out, true); }

intptr_t System::dispatch(const Message& message) {
  Window* window = find(message.window);
  if (window == nullptr) return 0;
  if (dispatchObserver_) dispatchObserver_(message);
  // The observer may have destroyed the window, so the handle is looked up again before the
  // pointer is used.
  window = find(message.window);
  if (window == nullptr) return 0;
  intptr_t result = window->windowProc(message.id, message.w, message.l);
  // A paint handler that left its window invalid would be asked again for ever.
  if (message.id == msg::Paint) {
    // The handler may have destroyed its own window, hence another lookup in place of the old
    // pointer.
    if (Window* again = find(message.window)) again->validate();
  }
  return result;
}

bool System::preTranslate(const Message& message) {
  // The framework offers the message to the target window and then to each of its parents,
  // ending at the main window.
  for (Window* w = find(message.window); w != nullptr; w = w->parent()) {
    // The handle is kept because the pointer may dangle after the call. When the window is gone
    // the answer is true, so the caller does not dispatch, and the loop never asks a dead window
    // for its parent.
    WindowHandle h = w->handle();
    if (w->preTranslateMessage(message)) return true;
    if (find(h) == nullptr) return true;  // the window went away while looking
  }
  // A message addressed to no window is offered to the main window alone.
  if (mainWindow_ != nullptr && find(message.window) == nullptr && message.window == kNoWindow)
    return mainWindow_->preTranslateMessage(message);
  return false;
}

bool System::isIdleStartingMessage(const Message& message) {
  if (message.id == msg::MouseMove || message.id == msg::NcMouseMove) {
    Point p = unpackPoint(message.l);
    // A mouse message at the position last seen does not count as activity, so repeated moves on
    // the spot start no new round of idle work. Paint and system timer messages never do.
    if (p == lastIdleMouse_) return false;
    lastIdleMouse_ = p;
    return true;
  }
  return message.id != msg::Paint && message.id != msg::SysTimer;
}

void System::waitForWork(int32_t maxMs) {
  // The screen is brought up to date before sleeping, so that what was just drawn does not wait
  // for the next event.
  display().presentIfDirty();
  if (terminationRequested()) return;
  {
    // Work that is already there ends the call without sleeping: a termination request, a queued
    // message, a quit or a window to paint.
    std::lock_guard lock(queueMutex_);
    if (!queue_.empty() || quitPosted_) return;
  }
  if (findInvalid() != nullptr) return;
  backend_.waitEvents(maxMs);
}

void System::dispatchAll() {
  Message m;
  while (get(m)) {
    if (m.id == msg::Quit) {
      // get() has cleared the quit flag, so it is set again with the same code for the loop
      // further out to see.
      postQuit(static_cast<int>(m.w));
      return;
    }
    dispatch(m);
  }
}

// Runs messages until done() holds, and then returns true. done() is asked before each message, so
// a handler that ends the dialog leaves later messages to the outer loop. False means a quit
// arrived first; it is posted again so the outer loop ends too.
bool System::runModalLoop(const std::function<bool()>& done) {
  Message m;
  while (!done()) {
    if (!get(m)) {
      waitForWork(-1);
      continue;
    }
    if (m.id == msg::Quit) {
      postQuit(static_cast<int>(m.w));
      return false;
    }
    if (!preTranslate(m)) dispatch(m);
  }
  return true;
}

// --- Windows -------------------------------------------------------------------------------

Window* System::find(WindowHandle handle) const {
  // A destroyed window's handle finds nothing and gives null, which is what lets callers keep
  // handles across calls and test them afterwards.
  if (handle == kNoWindow) return nullptr;
  auto it = windows_.find(handle);
  return it == windows_.end() ? nullptr : it->second;
}

WindowHandle System::registerWindow(Window* window) {
  WindowHandle h = nextHandle_++;
  // On wrapping round, the value that means no window is skipped.
  if (nextHandle_ == kNoWindow) nextHandle_ = 1;
  windows_[h] = window;
  // The newest top-level window goes to the front; findInvalid and windowAt walk from there, so it
  // counts as topmost.
  if (window->parent() == nullptr) topLevels_.insert(topLevels_.begin(), window);
  return h;
}

void System::unregisterWindow(Window* window) {
  WindowHandle h = window->handle();
  windows_.erase(h);
  topLevels_.erase(std::remove(topLevels_.begin(), topLevels_.end(), window), topLevels_.end());
  // Focus, capture and activation are dropped without messages, so none of them is left naming a
  // dead handle.
  if (focus_ == h) focus_ = kNoWindow;
  if (capture_ == h) capture_ = kNoWindow;
  if (active_ == h) active_ = kNoWindow;
  std::vector<uint32_t> pending;
  {
    std::lock_guard lock(timerMutex_);
    for (auto it = windowTimers_.begin(); it != windowTimers_.end();) {
      // Timers are keyed by window and id, so the first half of the key picks out this window's
      // timers.
      if (it->first.first == h) {
        pending.push_back(it->second);
        it = windowTimers_.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (uint32_t id : pending) timers().cancel(id);
  // Losing the main window ends the program: quit is posted with code 0 and the message loops see
  // it in turn.
  if (window == mainWindow_) {
    mainWindow_ = nullptr;
    postQuit(0);
  }
}

Window* System::findInvalid() const {
  // Parents before children, topmost siblings first.
  std::function<Window*(Window*)> walk = [&](Window* w) -> Window* {
    // A hidden window hides its whole branch, so its children are not painted either, whatever
    // their own state.
    if ((w->style() & style::Visible) == 0) return nullptr;
    if (w->invalid()) return w;
    for (Window* child : w->children())
      if (Window* found = walk(child)) return found;
    return nullptr;
  };
  for (Window* top : topLevels_)
    if (Window* found = walk(top)) return found;
  return nullptr;
}

Window* System::windowAt(Point screen) const {
  std::function<Window*(Window*)> walk = [&](Window* w) -> Window* {
    // A child is looked at only where its parent contains the point, so a part that sticks out of
    // the parent cannot be hit. When no child matches, the parent itself is the answer.
    if ((w->style() & style::Visible) == 0 || !w->screenRect().contains(screen)) return nullptr;
    for (Window* child : w->children())
      if (Window* found = walk(child)) return found;
    return w;
  };
  // The first top-level window hit settles it: a disabled window there gives null and does not let
  // the point through to what lies behind.
  for (Window* top : topLevels_)
    if (Window* found = walk(top)) return found->isEnabled() ? found : nullptr;
  return nullptr;
}

void System::setFocusTo(Window* window) {
  WindowHandle next = window != nullptr ? window->handle() : kNoWindow;
  if (next == focus_) return;
  WindowHandle old = focus_;
  // The new focus is stored before either message goes out, so handlers that ask already see it.
  // The new window is looked up only after the old one has handled KillFocus, which may have
  // destroyed it.
  focus_ = next;
  if (Window* w = find(old)) w->send(msg::KillFocus, next, 0);
  if (Window* w = find(next)) w->send(msg::SetFocus, old, 0);
}

void System::activate(Window* window) {
  WindowHandle next = window != nullptr ? window->handle() : kNoWindow;
  if (next == active_) return;
  WindowHandle old = active_;
  // Stored first and looked up late, for the same reasons as the focus.
  active_ = next;
  if (Window* w = find(old)) w->send(msg::Activate, activate::Inactive, next);
  if (Window* w = find(next)) w->send(msg::Activate, activate::Active, old);
}

void System::setCaptureTo(Window* window) {
  WindowHandle next = window != nullptr ? window->handle() : kNoWindow;
  if (next == capture_) return;
  WindowHandle old = capture_;
  capture_ = next;
  // Only the window that loses the capture is told. From now on routeMouse sends mouse messages to
  // the new holder, wherever the pointer is.
  if (Window* w = find(old)) w->send(msg::CaptureChanged, 0, next);
}

void System::releaseCapture() { setCaptureTo(nullptr); }

// --- Cursor --------------------------------------------------------------------------------

uint32_t System::setCursor(uint32_t cursor) {
  uint32_t old = cursor_;
  cursor_ = cursor;
  // The pointer shows only while the show count is not negative and a cursor is set; 0 means none.
  if (old != cursor) backend_.cursorChanged(cursor_, cursorCount_ >= 0 && cursor_ != 0);
  return old;
}

bool System::defineCursor(uint32_t cursor, const PixelView& picture, Point hotSpot, std::string* error) {
  if (!picture.valid() || picture.width > kMostCursorSide || picture.height > kMostCursorSide) {
    if (error != nullptr) *error = "a cursor picture must have from 1 to " + std::to_string(kMostCursorSide) + " pixels a side";
    return false;
  }
  // Magenta marks the see-through pixels. It packs to 0xF81F, and any shade that packs to the same
  // value is see-through as well.
  constexpr uint16_t kSeeThrough = rgb565(255, 0, 255);
  std::vector<uint32_t> argb;
  argb.reserve(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
  for (int32_t y = 0; y < picture.height; ++y)
    for (int32_t x = 0; x < picture.width; ++x) {
      const uint16_t p = picture.at(x, y);
      // A see-through pixel becomes 0, with no alpha; the others are widened to opaque colours.
      argb.push_back(p == kSeeThrough ? 0u : widen565(p, RedByte::High));
    }
  // The hot spot is held inside the picture: x of 40 in a picture 32 wide becomes 31.
  const Point spot{std::clamp(hotSpot.x, 0, picture.width - 1), std::clamp(hotSpot.y, 0, picture.height - 1)};
  backend_.defineCursor(cursor, argb, picture.width, picture.height, spot);
  // The cursor showing now takes its new picture at once.
  if (cursor == cursor_) backend_.cursorChanged(cursor_, cursorCount_ >= 0 && cursor_ != 0);
  return true;
}

bool System::defineCursorFromBmp(uint32_t cursor, std::span<const uint8_t> bmp, Point hotSpot, std::string* error) {
  BmpImage picture;
  if (!decodeBmp(bmp, picture, error)) return false;
  return defineCursor(cursor, picture.view(), hotSpot, error);
}

int System::showCursor(bool show) {
  // Calls are counted, not remembered as a yes or no: from 0, two hides reach -2 and it takes two
  // shows before the pointer is seen again.
  cursorCount_ += show ? 1 : -1;
  backend_.cursorChanged(cursor_, cursorCount_ >= 0 && cursor_ != 0);
  return cursorCount_;
}

Rect System::cursorClip() const {
  if (clipped_) return clip_;
  return {0, 0, Display::kWidth, Display::kHeight};
}

void System::clipCursor(const Rect* screen) {
  if (screen == nullptr) {
    clipped_ = false;
    backend_.clipMouse(nullptr);
    return;
  }
  // Only the part on the screen counts. clipped_ is true only with a rectangle that is not empty,
  // which the clamps in setCursorPos and inputMouseMove rely on.
  clip_ = screen->intersect({0, 0, Display::kWidth, Display::kHeight});
  clipped_ = !clip_.empty();
  if (!clipped_) return;
  backend_.clipMouse(&clip_);
  Point p = cursorPos_;
  // A pointer already outside is pulled in at once; a recorded position with a negative x is left
  // alone.
  if (p.x >= 0 && !clip_.contains(p)) setCursorPos(p);
}

void System::setCursorPos(Point screen) {
  if (clipped_) {
    // The right and bottom edges lie outside the rectangle: with right at 640 the largest x is
    // 639.
    screen.x = std::clamp(screen.x, clip_.left, clip_.right - 1);
    screen.y = std::clamp(screen.y, clip_.top, clip_.bottom - 1);
  }
  cursorPos_ = screen;
  backend_.warpMouse(screen);
}

// --- Input ---------------------------------------------------------------------------------

uint32_t System::mouseKeyFlags() const {
  uint32_t flags = 0;
  if (buttons_[0]) flags |= mk::LButton;
  if (buttons_[1]) flags |= mk::RButton;
  if (buttons_[2]) flags |= mk::MButton;
  if (keyboard_.isDown(vk::Shift)) flags |= mk::Shift;
  if (keyboard_.isDown(vk::Control)) flags |= mk::Control;
  return flags;
}

void System::routeMouse(uint32_t id, Point screen) {
  // A window with the capture gets the mouse even when the pointer is elsewhere, so its client
  // coordinates may be negative or beyond its size. Without one, the window under the pointer gets
  // it, or nobody does.
  Window* target = capture();
  if (target == nullptr) target = windowAt(screen);
  if (target == nullptr) return;
  Point client = target->screenToClient(screen);
  target->post(id, mouseKeyFlags(), packPoint(client));
}

void System::inputMouseMove(Point screen) {
  if (clipped_) {
    screen.x = std::clamp(screen.x, clip_.left, clip_.right - 1);
    screen.y = std::clamp(screen.y, clip_.top, clip_.bottom - 1);
  }
  cursorPos_ = screen;
  routeMouse(msg::MouseMove, screen);
}

void System::inputMouseButton(int button, bool down, Point screen) {
  if (button < 0 || button > 2) return;
  // The move goes first, so the window learns the position before the click, and the click then
  // uses cursorPos_, which the move has held inside the clip.
  inputMouseMove(screen);
  // The state changes before the button message is built: a press carries its own button among the
  // flags and a release does not. Buttons are numbered left 0, right 1, middle 2, as the tables
  // below are.
  buttons_[button] = down;
  static constexpr uint32_t kDown[3] = {msg::LButtonDown, msg::RButtonDown, msg::MButtonDown};
  static constexpr uint32_t kUp[3] = {msg::LButtonUp, msg::RButtonUp, msg::MButtonUp};
  static constexpr uint32_t kKeys[3] = {vk::LButton, vk::RButton, vk::MButton};
  if (down) keyboard_.press(kKeys[button]);
  else keyboard_.release(kKeys[button]);
  routeMouse(down ? kDown[button] : kUp[button], cursorPos_);
}

Window* System::keyTarget() const {
  // Keys go to the focus, else to the active window, else to the main window, which may be null;
  // the message is then dropped.
  if (Window* w = focus()) return w;
  if (Window* w = active()) return w;
  return mainWindow_;
}

void System::inputKey(uint32_t key, bool down) { inputKey(key, down, scan::ofKey(key)); }

void System::inputKey(uint32_t key, bool down, uint32_t scanCode) {
  // The key state is kept up to date even when no window takes the message.
  if (down) keyboard_.press(key);
  else keyboard_.release(key);
  if (Window* w = keyTarget()) w->post(down ? msg::KeyDown : msg::KeyUp, key, scan::keyMessageWord(scanCode, down));
}

void System::inputChar(uint32_t character) {
  if (Window* w = keyTarget()) w->post(msg::Char, character, 1);
}

void System::inputCloseRequest() {
  // Only asks: no quit is posted here, so the main window decides what closing does.
  if (mainWindow_ != nullptr) mainWindow_->post(msg::Close);
}

void System::inputActivation(bool active) {
  // Keys let go while another program has the input are not reported here and would otherwise seem
  // held down on return.
  if (!active) keyboard_.releaseAll();
  if (mainWindow_ == nullptr) return;
  uint32_t minimised = display().minimized() ? 1u : 0u;
  if (active) {
    // Set directly and announced by a posted message, unlike activate(), which sends; the window
    // hears of it in turn with the other input.
    active_ = mainWindow_->handle();
    // The upper half of the word tells whether the window is minimised: 1 there adds 0x10000.
    mainWindow_->post(msg::Activate, activate::Active | (minimised << 16), 0);
  } else {
    if (active_ == mainWindow_->handle()) active_ = kNoWindow;
    mainWindow_->post(msg::Activate, activate::Inactive | (minimised << 16), 0);
  }
}

// --- Dialogs and debugger output -------------------------------------------------------------

namespace {

// In UTF-8 every byte after a character's first has the form 10xxxxxx, so counting the other bytes
// counts characters.
bool continuesCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Characters of UTF-8 text.
size_t characters(std::string_view text) {
  size_t n = 0;
  for (char c : text) n += continuesCharacter(c) ? 0 : 1;
  return n;
}

// The bytes of the first columns characters of a word too long for a line, ended after its
// last path separator among them when there is one.
size_t firstPiece(std::string_view word, size_t columns) {
  size_t end = 0;
  for (size_t seen = 0; end < word.size() && seen < columns; ++seen) {
    // One character at a time: its first byte here, then its continuation bytes, so that a cut
    // never falls inside a character.
    ++end;
    while (end < word.size() && continuesCharacter(word[end])) ++end;
  }
  const size_t separator = word.substr(0, end).find_last_of("/\\");
  // For "C:/games/saves" and 10 columns the first ten characters are "C:/games/s", and the piece
  // ends after the second slash, at 9. A separator at the very start is passed over, as it would
  // leave a piece of one character.
  return separator != std::string_view::npos && separator > 0 && separator + 1 < end ? separator + 1 : end;
}

}  // namespace

std::string mb::wrapText(std::string_view text, size_t columns) {
  // At least one column, so each piece of a long word takes a character and the loop below ends.
  columns = std::max<size_t>(columns, 1);
  std::string out;
  std::string line;
  size_t lineColumns = 0;
  auto endLine = [&] {
    out += line;
    out += '\n';
    line.clear();
    lineColumns = 0;
  };
  size_t start = 0;
  for (;;) {
    const size_t newline = text.find('\n', start);
    // Line breaks in the text are kept, and each paragraph between them is wrapped by itself.
    std::string_view paragraph = text.substr(start, newline == std::string_view::npos ? std::string_view::npos : newline - start);
    while (!paragraph.empty()) {
      const size_t space = paragraph.find(' ');
      std::string_view word = paragraph.substr(0, space);
      paragraph = space == std::string_view::npos ? std::string_view{} : paragraph.substr(space + 1);
      // Empty words come from repeated or leading spaces, which are thus dropped.
      if (word.empty()) continue;
      size_t wordColumns = characters(word);
      // The 1 is the joining space: at 10 columns "save the" takes 8, and "game" would make it 13,
      // so a new line begins.
      if (lineColumns > 0 && lineColumns + 1 + wordColumns > columns) endLine();
      // What is left of a long word is never empty: a piece is at most a line.
      while (wordColumns > columns) {
        if (lineColumns > 0) endLine();
        const size_t piece = firstPiece(word, columns);
        line.assign(word.substr(0, piece));
        endLine();
        word.remove_prefix(piece);
        wordColumns = characters(word);
      }
      if (lineColumns > 0) {
        line += ' ';
        ++lineColumns;
      }
      // The rest of a long word lands here too and may share its line with the words after it.
      line += word;
      lineColumns += wordColumns;
    }
    out += line;
    line.clear();
    lineColumns = 0;
    // The last line gets no line break of its own, so the result ends in one only if the text did.
    if (newline == std::string_view::npos) return out;
    out += '\n';
    start = newline + 1;
  }
}

int System::messageBox(const std::string& text, const std::string& caption, uint32_t flags) {
  // Once the program has been told to end, no box is opened that could hold it up; the caller gets
  // the answer for escaping the box.
  if (terminationRequested()) return mb::escapeAnswer(flags);
  return backend_.messageBox(text, caption, flags);
}

void System::debugOutput(std::string_view text) {
  if (capturing_) captured_.append(text);
  if (toStderr_) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
  }
}

void debugOutput(std::string_view text) {
  // Works before a System exists and on threads without one, where the text goes straight to
  // stderr.
  if (System* s = System::currentOrNull()) {
    s->debugOutput(text);
  } else {
    std::fwrite(text.data(), 1, text.size(), stderr);
  }
}

// --- Window timers -------------------------------------------------------------------------

void System::armWindowTimer(WindowHandle window, uint32_t id, uint32_t periodMs) {
  // Runs with timerMutex_ held.
  uint32_t timer = timers().setOneShot(periodMs, [this, window, id, periodMs](uint32_t fired) {
    std::lock_guard lock(timerMutex_);
    auto it = windowTimers_.find({window, id});
    // The timer may have been killed or set anew while this callback waited for the lock. Then its
    // entry is gone or holds another id, and it neither posts nor arms again.
    if (it == windowTimers_.end() || it->second != fired) return;
    post(Message{window, msg::Timer, id, 0});
    // Each timer fires once and arms the next, so the period counts from the handling of the last
    // firing.
    armWindowTimer(window, id, periodMs);
  });
  // Stored before the caller lets go of the lock, so a callback on another thread that fires at
  // once waits and then finds its own id.
  windowTimers_[{window, id}] = timer;
}

bool System::setWindowTimer(WindowHandle window, uint32_t id, uint32_t periodMs) {
  if (find(window) == nullptr) return false;
  // A window has one timer for each id, so an earlier one is ended first. This comes ahead of the
  // lock because killWindowTimer takes it too.
  killWindowTimer(window, id);
  std::lock_guard lock(timerMutex_);
  armWindowTimer(window, id, periodMs);
  return true;
}

bool System::killWindowTimer(WindowHandle window, uint32_t id) {
  uint32_t timer = 0;
  {
    std::lock_guard lock(timerMutex_);
    auto it = windowTimers_.find({window, id});
    if (it == windowTimers_.end()) return false;
    timer = it->second;
    // Erased before the cancel, so a callback already under way finds no entry and gives up. A
    // timer message already in the queue is still delivered.
    windowTimers_.erase(it);
  }
  timers().cancel(timer);
  return true;
}

}  // namespace plat
