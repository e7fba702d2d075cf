// Windows of the game's window tree, their handler tables, and their painting targets.
#include "platform/Window.h"

#include <algorithm>

#include "platform/DeviceContext.h"
#include "platform/Display.h"
#include "platform/System.h"

namespace plat {

// Links windows into a tree through raw parent and child pointers and carries messages to their
// handlers. create() registers a window for a handle, links it and sends Create; destroyWindow()
// sends Destroy, takes the children down, then unregisters. send() runs a handler at once through
// windowProc, while post() queues. Changes to place or visibility set an invalid flag, which
// update() turns into Paint.
Window::Window() = default;

// By now the derived parts are gone, so virtual calls end in Window's own versions: a derived
// handler table gets no Destroy and a derived postNcDestroy() does not run. A class needing either
// must call destroyWindow() earlier.
Window::~Window() {
  if (exists()) destroyWindow();
}

System& Window::system() const { return system_ != nullptr ? *system_ : System::current(); }

bool Window::create(Window* parent, const Rect& rect, uint32_t style, const std::string& title, uint32_t id) {
  if (exists()) return false;
  System& sys = parent != nullptr ? parent->system() : System::current();
  system_ = &sys;
  parent_ = parent;
  rect_ = rect;
  style_ = style;
  title_ = title;
  controlId_ = id;
  handle_ = sys.registerWindow(this);
  if (parent_ != nullptr) parent_->children_.insert(parent_->children_.begin(), this);
  // The window is already registered and linked, so a Create handler can make children of it.
  // After -1, destroyWindow() undoes both steps, sending Destroy too.
  if (send(msg::Create) == -1) {
    destroyWindow();
    return false;
  }
  if (style_ & style::Visible) invalidate();
  return exists();
}

void Window::detachFromTree() {
  if (parent_ != nullptr) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  system_->unregisterWindow(this);
  handle_ = kNoWindow;
  parent_ = nullptr;
  ownDC_.reset();  // a window made again gets a context in its first state
}

bool Window::destroyWindow() {
  if (!exists()) return false;
  // Kept in locals because a handler may destroy the window and postNcDestroy() may delete it;
  // looking up the handle through sys then touches no member.
  System* sys = system_;
  WindowHandle self = handle_;
  send(msg::Destroy);
  // Children go after their parent has heard of its destruction, as on the desktop.
  while (sys->find(self) != nullptr && !children_.empty()) {
    Window* child = children_.front();
    if (!child->destroyWindow()) {
      // A child that refused still leaves the tree.
      children_.erase(children_.begin());
    }
  }
  if (sys->find(self) == nullptr) return true;  // destroyed from its own Destroy handler
  if (parent_ != nullptr && isVisible()) parent_->invalidate();
  detachFromTree();
  // Last, since an override may delete this object.
  postNcDestroy();
  return true;
}

Rect Window::screenRect() const {
  Rect r = rect_;
  for (const Window* p = parent_; p != nullptr; p = p->parent_) r = r.offset(p->rect_.left, p->rect_.top);
  return r;
}

Point Window::clientToScreen(Point p) const {
  Rect s = screenRect();
  return {p.x + s.left, p.y + s.top};
}

Point Window::screenToClient(Point p) const {
  Rect s = screenRect();
  return {p.x - s.left, p.y - s.top};
}

void Window::move(const Rect& rect) {
  if (rect == rect_) return;
  if (parent_ != nullptr && isVisible()) parent_->invalidate();
  rect_ = rect;
  if (exists()) {
    invalidate();
    // Height goes in the high 16 bits and width in the low: 640 by 480 gives 0x01E00280. The
    // uint16_t cast keeps an oversized width out of the height half.
    send(msg::Size, 0, (static_cast<uint32_t>(rect.height()) << 16) | static_cast<uint16_t>(rect.width()));
  }
}

void Window::setZOrder(ZOrder order) {
  if (!exists()) return;
  // The front of the list is the top. With three siblings of which only the first is top-most, Top
  // on the third puts it second; a window that is itself top-most goes to the very front.
  std::vector<Window*>& siblings = parent_ != nullptr ? parent_->children_ : system_->topLevels_;
  auto it = std::find(siblings.begin(), siblings.end(), this);
  if (it == siblings.end()) return;
  siblings.erase(it);
  if (order == ZOrder::TopMost) topMost_ = true;
  if (order == ZOrder::NoTopMost) topMost_ = false;
  if (order == ZOrder::Bottom) {
    siblings.push_back(this);
  } else if (order == ZOrder::Top && !topMost_) {
    // Below the top-most siblings.
    auto pos = std::find_if(siblings.begin(), siblings.end(), [](Window* w) { return !w->topMost_; });
    siblings.insert(pos, this);
  } else {
    siblings.insert(siblings.begin(), this);
  }
  invalidate();
}

void Window::show(bool visible) {
  bool was = (style_ & style::Visible) != 0;
  if (was == visible) return;
  if (visible) style_ |= style::Visible;
  else style_ &= ~style::Visible;
  if (exists()) {
    send(msg::ShowWindow, visible ? 1 : 0, 0);
    if (visible) invalidate();
    else if (parent_ != nullptr) parent_->invalidate();
  }
}

bool Window::isVisible() const {
  for (const Window* w = this; w != nullptr; w = w->parent_)
    if ((w->style_ & style::Visible) == 0) return false;
  return exists();
}

void Window::enable(bool enabled) {
  if (enabled) style_ &= ~style::Disabled;
  else style_ |= style::Disabled;
}

void Window::setTitle(const std::string& title) {
  title_ = title;
  if (exists() && system_->mainWindow() == this) system_->display().setCaption(title);
}

void Window::setFocus() {
  if (exists()) system_->setFocusTo(this);
}

void Window::setActive() {
  if (exists()) system_->activate(this);
}

void Window::setCapture() {
  if (exists()) system_->setCaptureTo(this);
}

void Window::invalidate() {
  if (exists()) invalid_ = true;
}

void Window::update() {
  if (exists() && invalid_ && isVisible()) {
    send(msg::Paint);
    // Clears the flag even when the handler did not, so the next update() sends no second Paint.
    // An invalidate() made during Paint is cleared as well.
    validate();
  }
}

DeviceContext Window::getDC() const {
  if (!exists()) return {};
  Display& display = system_->display();
  Rect screen = screenRect();
  Rect clip = screen;
  // Each ancestor cuts the clip further: a child spanning x 80 to 150 in a parent spanning 0 to
  // 100 draws only from 80 to 100.
  for (const Window* p = parent_; p != nullptr; p = p->parent_) clip = clip.intersect(p->screenRect());
  if (ownDC_ == nullptr) {
    ownDC_ = std::make_unique<DeviceContext>(display.screen().view(), Point{screen.left, screen.top}, clip, &display);
  } else {
    ownDC_->setTarget(display.screen().view(), {screen.left, screen.top}, clip, &display);
  }
  return *ownDC_;
}

bool Window::setTimer(uint32_t id, uint32_t periodMs) {
  return exists() && system_->setWindowTimer(handle_, id, periodMs);
}

bool Window::killTimer(uint32_t id) { return exists() && system_->killWindowTimer(handle_, id); }

intptr_t Window::send(uint32_t id, uint32_t w, uint32_t l) {
  if (!exists()) return 0;
  return windowProc(id, w, l);
}

bool Window::post(uint32_t id, uint32_t w, uint32_t l) const {
  if (!exists()) return false;
  system_->post(Message{handle_, id, w, l});
  return true;
}

intptr_t Window::windowProc(uint32_t id, uint32_t w, uint32_t l) {
  // The class's own table is searched before its base's, and the first row whose inclusive range
  // holds the id ends the search, whatever it returns. A handler that also wants the default must
  // call defaultProc itself.
  for (const MessageMap* map = messageMap(); map != nullptr; map = map->base) {
    for (const MessageMapEntry& entry : map->entries) {
      if (id >= entry.first && id <= entry.last) return entry.call(*this, id, w, l);
    }
  }
  return defaultProc(id, w, l);
}

intptr_t Window::defaultProc(uint32_t id, uint32_t /*w*/, uint32_t /*l*/) {
  switch (id) {
    case msg::Close:
      destroyWindow();
      return 0;
    case msg::Paint:
      // Without this, a window with no Paint handler would stay invalid if Paint came through
      // send() alone.
      validate();
      return 0;
    case msg::EraseBackground:
      return 1;
    default:
      return 0;
  }
}

bool Window::preTranslateMessage(const Message& /*message*/) { return false; }

}  // namespace plat
