// The officers' remarks files: one per campaign side, a topic of remark lines per officer.
#include "windows/OfficerRemarks.h"

#include <cstdlib>
#include <string>

#include "platform/CrtRandom.h"

namespace remarks {
namespace {

constexpr const char* kFiles[4] = {"Anglish_Officer_Text.dat", "Darn_Officer_Text.dat", "NPirate_Officer_Text.dat",
                                   "SPirate_Officer_Text.dat"};

// Lines of a text as the framework's ReadString hands them: without their end-of-line characters
// ("\n", "\r\n").
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}
  std::optional<std::string_view> Next() {
    if (at_ >= text_.size()) return std::nullopt;
    const size_t end = text_.find('\n', at_);
    std::string_view line = text_.substr(at_, end == std::string_view::npos ? std::string_view::npos : end - at_);
    at_ = end == std::string_view::npos ? text_.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  }
  bool Skip(uint64_t lines) {
    for (uint64_t i = 0; i < lines; ++i)
      if (!Next()) return false;
    return true;
  }
  bool AtEnd() const { return at_ >= text_.size(); }

 private:
  std::string_view text_;
  size_t at_ = 0;
};

// atoi: leading blanks, a sign, decimal digits; anything else ends the number. Held within the
// int range rather than overflowing.
int64_t AtoI(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || (line[i] >= '\t' && line[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < line.size() && (line[i] == '-' || line[i] == '+')) negative = line[i++] == '-';
  int64_t value = 0;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
    value = value * 10 + (line[i] - '0');
    if (value > 0x7FFFFFFF) value = 0x7FFFFFFF;
  }
  return negative ? -value : value;
}

}  // namespace

std::string FileOfCampaign(int32_t campaign) {
  if (campaign < 0 || campaign > 3) return {};
  return std::string("Data Files\\") + kFiles[campaign];
}

Pick PickRemark(std::string_view text, uint8_t topic, plat::CrtRandom& random) {
  LineReader lines(text);
  const auto first = lines.Next();
  if (!first) return {};
  const int64_t topics = AtoI(*first);
  if (!lines.Skip(1)) return {};
  // Mended: the counts array was sized by the file's topic count; only the counts up to the
  // asked topic matter, and no more lines are read than the text holds.
  int64_t before = 0;  // lines of the topics ahead of the asked one, with their separators
  int64_t chosen = -1;
  for (int64_t i = 0; i < topics; ++i) {
    const auto line = lines.Next();
    if (!line) return {};
    const int64_t count = AtoI(*line);
    // Kept quirk: a topic that is skipped reads at least one line, also for a count of 0 or less.
    if (i < topic) before += (count < 1 ? 1 : count) + 1;
    else if (i == topic) chosen = count;
  }
  if (chosen < 0 || !lines.Skip(1) || !lines.Skip(static_cast<uint64_t>(before))) return {};
  if (chosen == 0) return {};
  const int64_t r = random.next() % chosen;
  Pick pick{.drawn = true, .remark = {}};
  if (!lines.Skip(static_cast<uint64_t>(r))) return pick;
  if (const auto line = lines.Next()) pick.remark = std::string(*line);
  return pick;
}

}  // namespace remarks
