// The officers' remarks files: one per campaign side, a topic of remark lines per officer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat {
class CrtRandom;
}

namespace remarks {

// Officer topics, in the order of the panel's officer titles.
inline constexpr uint8_t kTopics = 8;

// The member of the text archive for a campaign 0..3; empty for another.
std::string FileOfCampaign(int32_t campaign);

// What a pick found: whether a remark was drawn (and consumed a number from the generator) and
// the remark itself, which may be empty.
struct Pick {
  bool drawn = false;
  std::string remark;
};

// Reads the file's text line by line: the topic count, a spare line, one line count per topic, a
// spare line, then each topic's lines followed by a separator. For the topic asked for, one of
// its lines is drawn with the cosmetic generator. The counts are trusted as the file states them,
// but never past the text's end: a file whose counts promise more lines than it holds shows
// nothing, and a topic of count 0 draws nothing. Numbers are read as atoi reads them.
Pick PickRemark(std::string_view text, uint8_t topic, plat::CrtRandom& random);

}  // namespace remarks
