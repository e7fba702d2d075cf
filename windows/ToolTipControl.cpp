// The small text box that names what lies under a resting pointer in the game dialogs.
#include "windows/ToolTipControl.h"

#include <algorithm>

#include "platform/DeviceContext.h"
#include "platform/System.h"

namespace {

// Shows a tool's text in a small box once the pointer has rested, driven by relayed mouse messages
// and two timers. RelayEvent finds the tool under the pointer, keeps its index in current_ and
// arms the initial timer; OnTimer then checks the pointer again, shows the box and starts the pop
// timer. Hide is the common way back and stops both timers. Moves are followed even while the
// control is inactive, so Activate can arm the tool that is current by then.
constexpr plat::ColorRef kBoxColour = plat::rgb(255, 255, 225);
constexpr plat::ColorRef kInkColour = plat::rgb(0, 0, 0);
constexpr uint32_t kTextFormat = plat::dt::WordBreak | plat::dt::NoPrefix;

// The text's size laid out no wider than the box allows, the padding and border included.
plat::Point BoxSize(plat::DeviceContext& dc, const std::string& text) {
  // CalcRect measures without drawing and fits the rectangle to the wrapped text. A text of 100 by
  // 16 gives a box of 106 by 22 with 3 pixels of padding on each side.
  plat::Rect r{0, 0, CToolTipControl::kMostTextWidth, 0};
  dc.drawText(text, r, kTextFormat | plat::dt::CalcRect);
  return {r.width() + 2 * CToolTipControl::kPadding, r.height() + 2 * CToolTipControl::kPadding};
}

}  // namespace

// The window goes while this class's members and message map still exist; in the base's destructor
// they would be gone already.
CToolTipControl::~CToolTipControl() { destroyWindow(); }

bool CToolTipControl::Create(plat::Window& owner) {
  // The one-pixel size is a placeholder until ShowTool sets the real one. Without the Visible
  // style, Shown() is false from the start.
  return create(&owner, {0, 0, 1, 1}, plat::style::Child | plat::style::Disabled);
}

const plat::MessageMap* CToolTipControl::messageMap() const {
  static const plat::MessageMapEntry kEntries[] = {
      plat::on<&CToolTipControl::OnPaint>(plat::msg::Paint),
      plat::on<&CToolTipControl::OnEraseBackground>(plat::msg::EraseBackground),
      plat::on<&CToolTipControl::OnTimer>(plat::msg::Timer),
      plat::on<&CToolTipControl::OnMouse>(plat::msg::MouseMove, plat::msg::MButtonUp),
  };
  static const plat::MessageMap kMap{nullptr, kEntries};
  return &kMap;
}

// --- Tools -----------------------------------------------------------------------------------

void CToolTipControl::AddTool(const plat::Window& window, uint32_t id, const plat::Rect& rect, const std::string& text) {
  // The same window and id again changes the tool in place, so its index stays the same. Tools are
  // never removed, which keeps current_ valid as the vector grows.
  if (Tool* tool = Find(window.handle(), id)) {
    tool->rect = rect;
    tool->text = text;
    return;
  }
  tools_.push_back({window.handle(), id, rect, text});
}

void CToolTipControl::UpdateTipText(const plat::Window& window, uint32_t id, const std::string& text) {
  Tool* tool = Find(window.handle(), id);
  if (tool == nullptr) return;
  tool->text = text;
  // A box already up was measured for the old text, so it is laid out again; otherwise the new
  // text waits for the timer.
  if (Shown() && current_ >= 0 && &tools_[static_cast<size_t>(current_)] == tool) ShowTool();
}

CToolTipControl::Tool* CToolTipControl::Find(plat::WindowHandle window, uint32_t id) {
  for (Tool& tool : tools_)
    if (tool.window == window && tool.id == id) return &tool;
  return nullptr;
}

int32_t CToolTipControl::ToolAt(plat::WindowHandle window, plat::Point client) const {
  const plat::Window* w = exists() ? system().find(window) : nullptr;
  if (w == nullptr) return kNoTool;
  // Where tools overlap, the one added first wins.
  for (size_t i = 0; i < tools_.size(); ++i) {
    const Tool& tool = tools_[i];
    if (tool.window != window) continue;
    const plat::Rect area = tool.id == kWholeWindow ? w->clientRect() : tool.rect;
    if (area.contains(client)) return static_cast<int32_t>(i);
  }
  return kNoTool;
}

bool CToolTipControl::ScreenRectOf(const Tool& tool, plat::Rect& out) const {
  const plat::Window* w = system().find(tool.window);
  if (w == nullptr) return false;
  if (tool.id == kWholeWindow) {
    out = w->screenRect();
    return true;
  }
  // The place is worked out at each call, so a window that has moved since the tool was added is
  // still found.
  const plat::Point origin = w->clientToScreen({0, 0});
  out = tool.rect.offset(origin.x, origin.y);
  return true;
}

// --- The pointer -----------------------------------------------------------------------------

void CToolTipControl::Activate(bool active) {
  // A repeated call changes nothing, so it does not restart a running delay.
  if (active == active_) return;
  active_ = active;
  if (!active) Hide();
  else if (current_ != kNoTool) Arm();
}

void CToolTipControl::SetAutomaticDelay(uint32_t ms) {
  initialMs_ = ms;
  // A delay of 1000 ms leaves the box up for 10000 ms. Timers already running keep their old time.
  popMs_ = 10 * ms;
}

void CToolTipControl::RelayEvent(const plat::Message& message) {
  if (!exists()) return;
  switch (message.id) {
    case plat::msg::MouseMove: {
      const plat::Window* w = system().find(message.window);
      if (w == nullptr) return;
      const plat::Point client = plat::unpackPoint(message.l);
      // Noted before the test for the same tool, so the box opens where the pointer came to rest
      // and not where it entered.
      pointer_ = w->clientToScreen(client);
      const int32_t tool = ToolAt(message.window, client);
      // Resting or moving within one tool changes nothing: its box is due or up already.
      if (tool == current_) return;
      // This stops the old tool's timers too, so its text cannot appear over the new one.
      Hide();
      current_ = tool;
      if (active_ && current_ != kNoTool) Arm();
      return;
    }
    case plat::msg::LButtonDown:
    case plat::msg::LButtonUp:
    case plat::msg::RButtonDown:
    case plat::msg::RButtonUp:
    case plat::msg::MButtonDown:
    case plat::msg::MButtonUp:
      // The tool under the pointer stays current, so it stays quiet until the pointer leaves.
      Hide();
      return;
    default: return;
  }
}

void CToolTipControl::Arm() {
  // A pop timer left from an earlier box would otherwise take the next one away too soon.
  killTimer(kPopTimer);
  setTimer(kInitialTimer, initialMs_);
}

void CToolTipControl::Hide() {
  // The timers stop even when no box is up, which cancels one that is still due.
  killTimer(kInitialTimer);
  killTimer(kPopTimer);
  if (!Shown()) return;
  show(false);
  // What lay beneath the box is the owner's to paint again.
  if (parent() != nullptr) parent()->invalidate();
}

intptr_t CToolTipControl::OnTimer(uint32_t id, uint32_t) {
  // Timers repeat until they are killed, so this makes each of them fire once.
  killTimer(id);
  if (id == kPopTimer) {
    Hide();
    return 0;
  }
  if (id != kInitialTimer || !active_ || current_ == kNoTool) return 0;
  // A pointer that left without a relayed move (another window took it) shows nothing.
  plat::Rect area;
  const Tool& tool = tools_[static_cast<size_t>(current_)];
  if (!ScreenRectOf(tool, area) || !area.contains(system().cursorPos())) {
    // Forgetting the tool makes the next move onto it count as an entry, which arms the delay
    // again.
    current_ = kNoTool;
    return 0;
  }
  ShowTool();
  setTimer(kPopTimer, popMs_);
  return 0;
}

// The box over the pointer would take its moves; whatever reaches it means the pointer left.
intptr_t CToolTipControl::OnMouse(uint32_t, uint32_t, uint32_t) {
  Hide();
  return 0;
}

// --- The box ---------------------------------------------------------------------------------

std::string CToolTipControl::ShownText() const {
  if (!Shown() || current_ == kNoTool) return {};
  return tools_[static_cast<size_t>(current_)].text;
}

plat::Rect CToolTipControl::PlaceBox(plat::Point pointer, plat::Point size) {
  // The size is cut to the screen first, because std::clamp needs its lower bound to be no greater
  // than its upper one.
  const int32_t w = std::min(size.x, kScreen.width());
  const int32_t h = std::min(size.y, kScreen.height());
  const int32_t left = std::clamp(pointer.x, kScreen.left, kScreen.right - w);
  int32_t top = pointer.y + kBelowPointer;
  // With the pointer at (600, 470) and a box of 106 by 22, the top of 490 would end at 512, so the
  // box goes above, at 448. Its left edge is drawn back to 534, and it ends at 640 and 470.
  if (top + h > kScreen.bottom) top = pointer.y - h;
  top = std::clamp(top, kScreen.top, kScreen.bottom - h);
  return {left, top, left + w, top + h};
}

void CToolTipControl::ShowTool() {
  if (current_ == kNoTool || parent() == nullptr) return;
  const std::string& text = tools_[static_cast<size_t>(current_)].text;
  // An empty text also takes down a box that still shows the text before it.
  if (text.empty()) {
    Hide();
    return;
  }
  plat::DeviceContext dc = getDC();
  const plat::Rect box = PlaceBox(pointer_, BoxSize(dc, text));
  // PlaceBox works in screen pixels, but a child window is moved in its parent's client pixels.
  const plat::Point at = parent()->screenToClient({box.left, box.top});
  // Read before the move, since a box that was already up leaves its old place for the owner to
  // repaint.
  const bool wasShown = Shown();
  move({at.x, at.y, at.x + box.width(), at.y + box.height()});
  if (wasShown) parent()->invalidate();
  show(true);
  bringToTop();
  invalidate();
  update();
}

intptr_t CToolTipControl::OnEraseBackground(uint32_t, uint32_t) { return 1; }

intptr_t CToolTipControl::OnPaint(uint32_t, uint32_t) {
  validate();
  if (current_ == kNoTool) return 0;
  plat::DeviceContext dc = getDC();
  const plat::Rect all = clientRect();
  dc.fillSolidRect(all, kBoxColour);
  dc.frameRect(all, plat::Brush::solid(kInkColour));
  const plat::BkMode oldMode = dc.setBkMode(plat::BkMode::Transparent);
  const plat::ColorRef oldInk = dc.setTextColor(kInkColour);
  // The same padding as in BoxSize leaves exactly the measured area, 106 - 6 = 100 pixels wide, so
  // the lines break as they were measured.
  plat::Rect text{kPadding, kPadding, all.right - kPadding, all.bottom - kPadding};
  dc.drawText(tools_[static_cast<size_t>(current_)].text, text, kTextFormat);
  // The ink and the background mode are put back, so the device context leaves here as it came.
  dc.setTextColor(oldInk);
  dc.setBkMode(oldMode);
  return 0;
}
