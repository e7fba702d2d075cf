// The small text box that names what lies under a resting pointer in the game dialogs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Messages.h"
#include "platform/Window.h"

// A tool is a window, or a rectangle of one, with its text. The control sees the pointer only
// through the mouse messages relayed to it: once the pointer has rested over one tool for the
// initial delay, the text shows in a box near the pointer, inside the screen; it goes on a
// press, when the pointer leaves the tool, or after the pop delay. After a press the same tool
// stays quiet until the pointer has left it.
//
// The box is a hidden child of its owner (a dialog), which paints it over its other children;
// it never sits under the pointer, so it takes no clicks.
class CToolTipControl : public plat::Window {
 public:
  // A tool that covers its whole window.
  static constexpr uint32_t kWholeWindow = 0xFFFFFFFF;
  static constexpr uint32_t kAutomaticDelayMs = 1000;
  // The screen the box keeps inside.
  static constexpr plat::Rect kScreen{0, 0, 640, 480};
  // How far below the pointer's hot spot the box goes (the height of the pointer's picture).
  static constexpr int32_t kBelowPointer = 20;
  static constexpr int32_t kPadding = 3;
  static constexpr int32_t kMostTextWidth = 300;

  ~CToolTipControl() override;

  // Creates the hidden box on its owner; inactive until Activate.
  bool Create(plat::Window& owner);
  void AddTool(const plat::Window& window, const std::string& text) { AddTool(window, kWholeWindow, {}, text); }
  // A rectangle of the window's client area as a tool of its own id.
  void AddTool(const plat::Window& window, uint32_t id, const plat::Rect& rect, const std::string& text);
  // The text of a tool; shown at once when its box is up.
  void UpdateTipText(const plat::Window& window, uint32_t id, const std::string& text);
  size_t ToolCount() const { return tools_.size(); }
  // An inactive control hides its box and shows none; activated again, it shows the tool under
  // the pointer after the initial delay.
  void Activate(bool active);
  bool Active() const { return active_; }
  // The automatic delays from one time: the initial delay, and ten times it until the box pops.
  void SetAutomaticDelay(uint32_t ms);
  uint32_t InitialDelay() const { return initialMs_; }
  uint32_t PopDelay() const { return popMs_; }
  // A mouse message of a tool's window (or of any other window, which is no tool) for the
  // control to watch; others are ignored.
  void RelayEvent(const plat::Message& message);

  bool Shown() const { return exists() && (style() & plat::style::Visible) != 0; }
  // The text of the tool the box shows; empty when hidden.
  std::string ShownText() const;
  // Where the box goes for a text at a pointer, both in screen pixels: below the pointer, or
  // above it when there is no room below, always inside the screen.
  static plat::Rect PlaceBox(plat::Point pointer, plat::Point size);

 protected:
  const plat::MessageMap* messageMap() const override;

 private:
  struct Tool {
    plat::WindowHandle window;
    uint32_t id;
    plat::Rect rect;  // in the window's client pixels; unused for a whole-window tool
    std::string text;
  };
  static constexpr uint32_t kInitialTimer = 1;
  static constexpr uint32_t kPopTimer = 2;
  static constexpr int32_t kNoTool = -1;

  intptr_t OnPaint(uint32_t w, uint32_t l);
  intptr_t OnEraseBackground(uint32_t w, uint32_t l);
  intptr_t OnTimer(uint32_t w, uint32_t l);
  intptr_t OnMouse(uint32_t id, uint32_t w, uint32_t l);
  int32_t ToolAt(plat::WindowHandle window, plat::Point client) const;
  bool ScreenRectOf(const Tool& tool, plat::Rect& out) const;
  Tool* Find(plat::WindowHandle window, uint32_t id);
  void Arm();
  void Hide();
  void ShowTool();

  std::vector<Tool> tools_;
  bool active_ = false;
  uint32_t initialMs_ = kAutomaticDelayMs;
  uint32_t popMs_ = 10 * kAutomaticDelayMs;
  int32_t current_ = kNoTool;  // the tool under the pointer, by its index
  plat::Point pointer_;        // screen pixels, at the last relayed move
};
