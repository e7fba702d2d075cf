// The add-mobile dialog's record as the two game messages carry it, and back.
#include "core/AddMobileWords.h"

#include <algorithm>

#include "base/Nations.h"

namespace addmobile {

namespace {
// Past the type field's range: the handler makes nothing of it.
constexpr int32_t kNoType = 31;
}  // namespace

words::AddMobile ToWords(const AddMobileRequest& r) {
  words::AddMobile f;
  f.nation = nations::IsNation(r.nation) ? static_cast<uint8_t>(r.nation) : words::kNoNationField;
  f.type = static_cast<uint8_t>(r.type >= 0 && r.type < kNoType ? r.type : kNoType);
  f.heading = static_cast<uint8_t>(r.headingIndex % 8);
  f.furling = static_cast<uint8_t>(std::min<uint16_t>(r.furling, 15));
  f.crew = {r.totalMen, r.portGuns, r.starboardGuns, r.sailors, r.repair, r.marines};
  return f;
}

AddMobileRequest FromWords(const words::AddMobile& f) {
  AddMobileRequest r;
  r.nation = f.nation == words::kNoNationField ? AddMobileRequest::kNoNation : f.nation;
  r.type = f.type;
  r.headingIndex = f.heading;
  r.furling = f.furling;
  r.totalMen = f.crew[0];
  r.portGuns = f.crew[1];
  r.starboardGuns = f.crew[2];
  r.sailors = f.crew[3];
  r.repair = f.crew[4];
  r.marines = f.crew[5];
  return r;
}

}  // namespace addmobile
