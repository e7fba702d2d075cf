// Windows of the game's window tree, their handler tables, and their painting targets.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Messages.h"

namespace plat {

class System;
class DeviceContext;

// Window style bits; the values follow the classic numbering so the game's style words read
// as they always did (0xCF8000 is an overlapped frame with caption, menu, sizing border and boxes).
namespace style {
constexpr uint32_t Popup = 0x80000000;
constexpr uint32_t Child = 0x40000000;
constexpr uint32_t Minimize = 0x20000000;
constexpr uint32_t Visible = 0x10000000;
constexpr uint32_t Disabled = 0x08000000;
constexpr uint32_t ClipChildren = 0x02000000;
constexpr uint32_t Maximize = 0x01000000;
constexpr uint32_t Caption = 0x00C00000;
constexpr uint32_t SysMenu = 0x00080000;
constexpr uint32_t ThickFrame = 0x00040000;
constexpr uint32_t MinimizeBox = 0x00020000;
constexpr uint32_t MaximizeBox = 0x00010000;
}  // namespace style

class Window;

// One row of a window class's handler table: a message number range and the member to call.
struct MessageMapEntry {
  uint32_t first;
  uint32_t last;
  intptr_t (*call)(Window& window, uint32_t id, uint32_t w, uint32_t l);
};

// A window class's handler table, chained to its base class's table.
struct MessageMap {
  const MessageMap* base;
  std::span<const MessageMapEntry> entries;
};

namespace detail {
template <class T>
struct MemberClass;
template <class C, class R, class... A>
struct MemberClass<R (C::*)(A...)> {
  using type = C;
};
}  // namespace detail

// Builds a handler-table row for a member function. The member takes (w, l) or (id, w, l) and
// returns an integer result or nothing:
//   plat::on<&CMainFrame::onCmdTick>(kCmdTick)
template <auto Fn>
constexpr MessageMapEntry on(uint32_t first, uint32_t last = 0) {
  using C = typename detail::MemberClass<decltype(Fn)>::type;
  return {first, last == 0 ? first : last, [](Window& window, uint32_t id, uint32_t w, uint32_t l) -> intptr_t {
            C& self = static_cast<C&>(window);
            if constexpr (std::is_invocable_v<decltype(Fn), C&, uint32_t, uint32_t, uint32_t>) {
              using R = std::invoke_result_t<decltype(Fn), C&, uint32_t, uint32_t, uint32_t>;
              if constexpr (std::is_void_v<R>) {
                (self.*Fn)(id, w, l);
                return 0;
              } else {
                return static_cast<intptr_t>((self.*Fn)(id, w, l));
              }
            } else {
              using R = std::invoke_result_t<decltype(Fn), C&, uint32_t, uint32_t>;
              (void)id;
              if constexpr (std::is_void_v<R>) {
                (self.*Fn)(w, l);
                return 0;
              } else {
                return static_cast<intptr_t>((self.*Fn)(w, l));
              }
            }
          }};
}

// Where a window sits in the z-order of its siblings.
enum class ZOrder { Top, Bottom, TopMost, NoTopMost };

// A window of the tree. A window object is created empty and becomes a window with create();
// destroyWindow() (or the destructor) takes it out of the tree. Messages reach it through
// windowProc, which walks its class's handler table and falls back to defaultProc.
class Window {
 public:
  Window();
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Creates the window as a child of parent (or a top-level window when parent is null), at
  // rect in the parent's client coordinates. Sends Create; a handler answering -1 fails it.
  bool create(Window* parent, const Rect& rect, uint32_t style, const std::string& title = {}, uint32_t id = 0);
  // Sends Destroy to the window and its children, takes them out of the tree, then calls
  // postNcDestroy. Safe to call on a window that does not exist.
  virtual bool destroyWindow();

  bool exists() const { return handle_ != kNoWindow; }
  WindowHandle handle() const { return handle_; }
  uint32_t controlId() const { return controlId_; }
  Window* parent() const { return parent_; }
  // Children in z-order, topmost first.
  const std::vector<Window*>& children() const { return children_; }
  System& system() const;

  // Geometry. The window rectangle is in the parent's client coordinates; windows have no
  // non-client area of their own (the backend draws the frame's caption and border).
  Rect rect() const { return rect_; }
  Rect clientRect() const { return {0, 0, rect_.width(), rect_.height()}; }
  Rect screenRect() const;
  Point clientToScreen(Point p) const;
  Point screenToClient(Point p) const;
  void move(const Rect& rect);
  void setZOrder(ZOrder order);
  bool topMost() const { return topMost_; }

  // State.
  uint32_t style() const { return style_; }
  void setStyle(uint32_t style) { style_ = style; }
  void show(bool visible);
  bool isVisible() const;  // this window and every parent visible
  void enable(bool enabled);
  bool isEnabled() const { return (style_ & style::Disabled) == 0; }
  const std::string& title() const { return title_; }
  void setTitle(const std::string& title);
  void bringToTop() { setZOrder(ZOrder::Top); }
  void setFocus();
  void setActive();
  void setCapture();

  // Painting: an invalid visible window receives Paint when its queue has nothing else.
  void invalidate();
  void validate() { invalid_ = false; }
  bool invalid() const { return invalid_; }
  // Sends Paint at once when the window is invalid.
  void update();
  // A drawing target on the screen at this window's client area, clipped to it. The window
  // keeps one context for its life, as a class with its own DC did: the font, colours, modes,
  // pen, brush and origin set through one getDC() are there at the next (each call follows the
  // window's current place on the screen). Copies of the result share that state.
  DeviceContext getDC() const;

  // Window timers post Timer with the timer's id every period until killed.
  bool setTimer(uint32_t id, uint32_t periodMs);
  bool killTimer(uint32_t id);

  // Messages.
  intptr_t send(uint32_t id, uint32_t w = 0, uint32_t l = 0);
  bool post(uint32_t id, uint32_t w = 0, uint32_t l = 0) const;
  virtual intptr_t windowProc(uint32_t id, uint32_t w, uint32_t l);
  virtual intptr_t defaultProc(uint32_t id, uint32_t w, uint32_t l);
  // Gives a window the first look at a message the loop is about to dispatch; true consumes it.
  virtual bool preTranslateMessage(const Message& message);

 protected:
  virtual const MessageMap* messageMap() const { return nullptr; }
  // Called after the window has left the tree; the object may delete itself here.
  virtual void postNcDestroy() {}

 private:
  friend class System;
  void detachFromTree();

  System* system_ = nullptr;
  WindowHandle handle_ = kNoWindow;
  Window* parent_ = nullptr;
  std::vector<Window*> children_;
  Rect rect_;
  uint32_t style_ = 0;
  uint32_t controlId_ = 0;
  std::string title_;
  bool invalid_ = false;
  bool topMost_ = false;
  mutable std::unique_ptr<DeviceContext> ownDC_;  // made by the first getDC()
};

}  // namespace plat
