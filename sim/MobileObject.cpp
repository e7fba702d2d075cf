// Base of every object that lives on the sea: ships, launches, canoes, whales and icebergs.
#include "sim/MobileObject.h"

CMobileObject::CMobileObject(uint16_t id, int32_t classCode, int32_t nation, bool aiControlled)
    : id_(id), nation_(nation), classCode_(classCode) {
  flags_ = static_cast<uint8_t>(flags_ | (aiControlled ? mobileflag::kAiControlled : mobileflag::kAlwaysAwake));
}
