// The base of a game dialog's controls: a handler of a control holds the dialog it sits on.
#pragma once

#include <cstdint>

#include "platform/Window.h"

// A control's handler may close its dialog (the No button of the yes/no dialog): the dialog,
// and the control inside it, are deleted only once that handler has returned.
class CDialogControl : public plat::Window {
 protected:
  intptr_t windowProc(uint32_t id, uint32_t w, uint32_t l) override;
};
