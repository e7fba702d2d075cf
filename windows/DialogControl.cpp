// The base of a game dialog's controls: a handler of a control holds the dialog it sits on.
#include "windows/DialogControl.h"

#include "windows/SelfDeletingWnd.h"

intptr_t CDialogControl::windowProc(uint32_t id, uint32_t w, uint32_t l) {
  CSelfDeletingWnd* owner = nullptr;
  for (plat::Window* p = parent(); p != nullptr && owner == nullptr; p = p->parent()) owner = dynamic_cast<CSelfDeletingWnd*>(p);
  if (owner == nullptr) return plat::Window::windowProc(id, w, l);
  intptr_t result = 0;
  {
    CSelfDeletingWnd::Busy hold(*owner);
    result = plat::Window::windowProc(id, w, l);
  }
  return result;
}
