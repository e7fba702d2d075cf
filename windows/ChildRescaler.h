// Walks the child windows of a window; the rescaler among such walks moves and resizes each
// window by a horizontal and a vertical factor.
#pragma once

#include "platform/Window.h"

class CChildWindowEnumerator {
 public:
  virtual ~CChildWindowEnumerator() = default;
  // Visits the parent's children (with allDescendants, their children too, each after its
  // parent), topmost first; ends early when OnWindow answers false, which it returns then.
  bool Enumerate(plat::Window* parent, bool allDescendants);

 protected:
  // True goes on to the next window.
  virtual bool OnWindow(plat::Window& window) = 0;

 private:
  bool allDescendants_ = false;
  const plat::Window* parent_ = nullptr;
};

// Scales every window's corners (not its size) in its own parent's client coordinates, each
// product truncated toward zero, so a control keeps its place in the scaled dialog.
class CChildSizeWndEnumerator final : public CChildWindowEnumerator {
 public:
  CChildSizeWndEnumerator(const double& xFactor, const double& yFactor) : yFactor_(yFactor), xFactor_(xFactor) {}

 protected:
  bool OnWindow(plat::Window& window) override;

 private:
  double yFactor_;
  double xFactor_;
};
