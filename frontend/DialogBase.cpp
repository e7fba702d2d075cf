// Base of every modeless in-game dialog: owned through one pointer slot, deletes itself.
#include "frontend/DialogBase.h"

CDialogBase::~CDialogBase() {
  // Cleared only while it still names this dialog, so another one stored there since is kept.
  if (ownerSlot_ != nullptr && *ownerSlot_ == this) *ownerSlot_ = nullptr;
  destroyWindow();
}

bool CDialogBase::Create(uint32_t templateId, plat::Window* parent, plat::Window** ownerSlot) {
  templateId_ = templateId & 0xFFFF;
  plat::Rect area = parent != nullptr ? parent->clientRect() : plat::Rect{0, 0, 640, 480};
  if (!create(parent, area, plat::style::Popup | plat::style::Visible)) return false;
  // Stored only on success, so a failed create leaves the owner's pointer alone.
  ownerSlot_ = ownerSlot;
  return true;
}

void CDialogBase::FitToParentClient() {
  if (parent() != nullptr) move(parent()->clientRect());
}

// Nothing may touch the object after this.
void CDialogBase::postNcDestroy() { delete this; }
