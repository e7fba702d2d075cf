// Base of every modeless in-game dialog: owned through one pointer slot, deletes itself.
#pragma once

#include <cstdint>

#include "platform/Window.h"

// A game dialog is always made with new and closed only by destroying its window, which
// deletes the object and clears the owner's pointer to it. Enter and Escape never close one.
class CDialogBase : public plat::Window {
 public:
  CDialogBase() = default;
  ~CDialogBase() override;

  // Creates the modeless dialog over the parent; on success remembers the owner's pointer,
  // which the dialog clears when it goes away. The template's controls and look arrive with
  // the dialogs themselves.
  bool Create(uint32_t templateId, plat::Window* parent, plat::Window** ownerSlot);
  // Moves the dialog over the parent's whole client area.
  void FitToParentClient();
  uint32_t TemplateId() const { return templateId_; }

  virtual void OnOK() {}
  virtual void OnCancel() {}

 protected:
  void postNcDestroy() override;

 private:
  plat::Window** ownerSlot_ = nullptr;
  uint32_t templateId_ = 0;
};
