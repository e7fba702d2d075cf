// The add-mobile dialog's record as the two game messages carry it, and back.
#pragma once

#include "base/VeyraMessage.h"
#include "sim/AddMobileRequest.h"

namespace addmobile {

// A field the words cannot hold (a nation not chosen or out of range, a type past the dialog's)
// travels as its field's largest value, which the handler takes as the record does: a nation
// not chosen, a type that makes nothing.
words::AddMobile ToWords(const AddMobileRequest& request);
AddMobileRequest FromWords(const words::AddMobile& fields);

}  // namespace addmobile
