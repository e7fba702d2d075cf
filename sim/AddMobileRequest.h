// The developer's request for a new mobile, as the "Adding A Mobile" dialog fills it in.
#pragma once

#include <cstdint>

struct AddMobileRequest {
  // The nation's top bit alone: none chosen.
  static constexpr int32_t kNoNation = INT32_MIN;

  int32_t nation = kNoNation;
  // 0..10, 13 and 14 the class codes (whales, 11 and 12, make nothing); 15..17 the ghost kinds
  // 0..2.
  int32_t type = 2;
  uint16_t headingIndex = 0;  // 0..7, the compass directions in steps of 45 degrees
  uint16_t furling = 0;       // 0..14
  // Percentages of the crew capacity aboard, and of each job.
  uint8_t totalMen = 100;
  uint8_t portGuns = 35;
  uint8_t starboardGuns = 35;
  uint8_t sailors = 5;
  uint8_t repair = 0;
  uint8_t marines = 0;
};
