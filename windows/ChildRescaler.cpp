// Walks the child windows of a window, and the rescaler among such walks.
#include "windows/ChildRescaler.h"

#include <vector>

namespace {

void Collect(plat::Window& window, bool deep, std::vector<plat::Window*>& out) {
  for (plat::Window* child : window.children()) {
    out.push_back(child);
    if (deep) Collect(*child, deep, out);
  }
}

}  // namespace

bool CChildWindowEnumerator::Enumerate(plat::Window* parent, bool allDescendants) {
  allDescendants_ = allDescendants;
  parent_ = parent;
  if (parent == nullptr) return false;
  // The windows are listed first: a visit may move them, which keeps the tree but not the
  // order of siblings.
  std::vector<plat::Window*> windows;
  Collect(*parent, allDescendants, windows);
  for (plat::Window* window : windows) {
    if (!allDescendants_ && window->parent() != parent_) continue;
    if (!OnWindow(*window)) return false;
  }
  return true;
}

bool CChildSizeWndEnumerator::OnWindow(plat::Window& window) {
  const plat::Rect r = window.rect();
  const int32_t left = static_cast<int32_t>(r.left * xFactor_);
  const int32_t right = static_cast<int32_t>(r.right * xFactor_);
  const int32_t top = static_cast<int32_t>(r.top * yFactor_);
  const int32_t bottom = static_cast<int32_t>(r.bottom * yFactor_);
  window.move({left, top, right, bottom});
  return true;
}
