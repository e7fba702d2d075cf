// The two sailing-performance tables of the text archive: wind modifiers and base sailing factors.
#include "sim/SailingTables.h"

#include <cstdint>
#include <string>
#include <vector>

#include "base/Baggage.h"
#include "platform/System.h"

namespace {

using namespace sailing;

// The lines of a member's text: "\n" or "\r\n" ends a line; a last line without an end counts.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}

  bool Next(std::string_view& line) {
    if (position_ >= text_.size()) return false;
    size_t end = text_.find('\n', position_);
    if (end == std::string_view::npos) end = text_.size();
    line = text_.substr(position_, end - position_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    position_ = end + 1;
    ++number_;
    return true;
  }
  int Number() const { return number_; }

 private:
  std::string_view text_;
  size_t position_ = 0;
  int number_ = 0;
};

std::string Lowered(std::string_view line) {
  std::string out(line);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n'; }

// Collects the problems of one member, each on one debugger line.
class Problems {
 public:
  explicit Problems(std::string_view source) : source_(source) {}

  void AtLine(int line, const std::string& what) {
    plat::debugOutput(std::string(source_) + ": line " + std::to_string(line) + ": " + what + "\n");
    ++count_;
  }
  void InFile(const std::string& what) {
    plat::debugOutput(std::string(source_) + ": " + what + "\n");
    ++count_;
  }
  int Count() const { return count_; }

 private:
  std::string_view source_;
  int count_ = 0;
};

// The value of a value line: the text after the first "=", leading white space skipped, then
// what the game's integer conversion makes of it: an optional sign and decimal digits, the
// digits' value, 0 when there are none (an empty line too). Text the conversion stops at is
// reported; so is a line without digits. Our own bounds: a number beyond 32 bits or an
// over-long line is reported and gives nothing, so the record keeps what it held.
bool ReadValue(std::string_view line, int lineNumber, Problems& problems, int32_t& value) {
  if (line.size() > kMaxLineLength) {
    problems.AtLine(lineNumber, "longer than " + std::to_string(kMaxLineLength) + " characters; its value is not read");
    return false;
  }
  const size_t equals = line.find('=');
  std::string_view text = equals == std::string_view::npos ? line : line.substr(equals + 1);
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  if (text.empty()) {
    problems.AtLine(lineNumber, "has no value; read as 0");
    value = 0;
    return true;
  }
  size_t at = 0;
  const bool negative = text[at] == '-';
  if (text[at] == '+' || text[at] == '-') ++at;
  const size_t firstDigit = at;
  int64_t parsed = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    parsed = parsed * 10 + (text[at] - '0');
    ++at;
    if (parsed > int64_t{INT32_MAX} + 1) break;
  }
  if (at == firstDigit) {
    problems.AtLine(lineNumber, "\"" + std::string(text) + "\" is not a number; read as 0");
    value = 0;
    return true;
  }
  if (negative) parsed = -parsed;
  if (parsed > INT32_MAX || parsed < INT32_MIN || (at < text.size() && text[at] >= '0' && text[at] <= '9')) {
    problems.AtLine(lineNumber, "\"" + std::string(text) + "\" is out of range; the value is not read");
    return false;
  }
  std::string_view rest = text.substr(at);
  while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
  if (!rest.empty())
    problems.AtLine(lineNumber, "text after the number (\"" + std::string(rest) + "\") is ignored; read as " +
                                    std::to_string(parsed));
  value = static_cast<int32_t>(parsed);
  return true;
}

// The whole member as text, or false after the archive's not-found line (or a short read).
bool ReadMemberText(const char* name, std::string& text) {
  if (FindBaggageFile(name) == nullptr) return false;
  std::vector<uint8_t> bytes;
  if (!ReadBag1Member(name, bytes)) {
    plat::debugOutput(std::string(name) + ": cannot be read from the text archive\n");
    return false;
  }
  text.assign(bytes.begin(), bytes.end());
  return true;
}

const char* const kFactorNames[3] = {"manoeuvre", "speed", "acceleration"};

}  // namespace

const WindMod* FindWindMod(const WindModTable& table, int32_t sector, int32_t strength) {
  if (sector < 0 || sector >= kWindSectors || strength < 0 || strength >= kWindStrengths) return nullptr;
  return &table[static_cast<size_t>(sector * kWindStrengths + strength)];
}

int ReadWindModText(std::string_view text, WindModColumn column, std::string_view source, WindModTable& table) {
  Problems problems(source);
  int block = -1;
  int count = 0;  // values seen in the current block
  auto closeBlock = [&](int lineNumber) {
    if (block >= 0 && block < kWindSectors && count < kWindStrengths)
      problems.AtLine(lineNumber, "block " + std::to_string(block) + " has " + std::to_string(count) + " of " +
                                      std::to_string(kWindStrengths) + " values; the others keep what they held");
  };
  LineReader lines(text);
  std::string_view raw;
  while (lines.Next(raw)) {
    const std::string line = Lowered(raw);
    if (line.find('#') != std::string::npos) continue;
    if (line.find("name") != std::string::npos) {
      closeBlock(lines.Number());
      ++block;
      count = 0;
      if (block == kWindSectors)
        problems.AtLine(lines.Number(), "more than " + std::to_string(kWindSectors) + " blocks; the rest is ignored");
      continue;
    }
    // Every other line is a value line, an empty one too: it takes its place in the block, so
    // the values after it keep their strengths.
    if (block < 0) {
      problems.AtLine(lines.Number(), "a value before the first \"name\" line is ignored");
      continue;
    }
    if (block >= kWindSectors) continue;  // reported once at the extra block
    const int strength = count++;
    if (strength >= kWindStrengths) {
      problems.AtLine(lines.Number(), "block " + std::to_string(block) + " has more than " +
                                          std::to_string(kWindStrengths) + " values; this one is ignored");
      continue;
    }
    int32_t value = 0;
    if (!ReadValue(line, lines.Number(), problems, value)) continue;
    WindMod& record = table[static_cast<size_t>(block * kWindStrengths + strength)];
    if (column == WindModColumn::kSpeed) record.speed = value / kWindSpeedDivisor;
    else record.acceleration = value * kWindAccelScale;
  }
  closeBlock(lines.Number());
  if (block < kWindSectors - 1)
    problems.InFile("has " + std::to_string(block + 1) + " of " + std::to_string(kWindSectors) +
                    " blocks; the others keep what they held");
  return problems.Count();
}

int ReadBaseFactorText(std::string_view text, int32_t family, std::string_view source, BaseFactorTable& table) {
  Problems problems(source);
  if (family < 0 || family >= kBaseFamilies) {
    problems.InFile("family " + std::to_string(family) + " does not exist; nothing is read");
    return problems.Count();
  }
  int row = -1;
  std::array<bool, 3> seen{};
  auto closeRow = [&](int lineNumber) {
    if (row < 0 || row >= kBaseClasses) return;
    for (int which = 0; which < 3; ++which)
      if (!seen[static_cast<size_t>(which)])
        problems.AtLine(lineNumber, "class " + std::to_string(row) + " has no " + kFactorNames[which] +
                                        " line; it keeps what it held");
  };
  LineReader lines(text);
  std::string_view raw;
  while (lines.Next(raw)) {
    const std::string line = Lowered(raw);
    if (line.find('#') != std::string::npos || line.empty()) continue;
    const char first = line.front();
    if (first == 'n') {
      closeRow(lines.Number());
      ++row;
      seen = {};
      if (row == kBaseClasses)
        problems.AtLine(lines.Number(), "more than " + std::to_string(kBaseClasses) + " classes; the rest is ignored");
      continue;
    }
    const int which = first == 'm' ? 0 : first == 's' ? 1 : first == 'a' ? 2 : -1;
    if (which < 0) {
      problems.AtLine(lines.Number(), "starts with none of \"n\", \"m\", \"s\" and \"a\"; ignored");
      continue;
    }
    if (row < 0) {
      problems.AtLine(lines.Number(), "a value before the first class line is ignored");
      continue;
    }
    if (row >= kBaseClasses) continue;  // reported once at the extra class
    if (seen[static_cast<size_t>(which)])
      problems.AtLine(lines.Number(), std::string("a second ") + kFactorNames[which] + " line for class " +
                                          std::to_string(row) + " replaces the first");
    seen[static_cast<size_t>(which)] = true;
    int32_t value = 0;
    if (!ReadValue(line, lines.Number(), problems, value)) continue;
    BaseFactors& record = table[static_cast<size_t>(family * kBaseClasses + row)];
    const float factor = static_cast<float>(value * kBaseFactorScale);
    if (which == 0) record.manoeuvre = factor;
    else if (which == 1) record.speed = factor;
    else record.acceleration = factor;
  }
  closeRow(lines.Number());
  if (row < kBaseClasses - 1)
    problems.InFile("has " + std::to_string(row + 1) + " of " + std::to_string(kBaseClasses) +
                    " classes; the others keep what they held");
  return problems.Count();
}

// Mended: the member is read whole by its stored size, so a last line without a line end never
// runs on into the next member of the archive.
bool LoadWindModTable(WindModTable& table) {
  for (const auto& [name, column] : {std::pair{kWindModSpeedFile, WindModColumn::kSpeed},
                                     std::pair{kWindModAccelFile, WindModColumn::kAcceleration}}) {
    std::string text;
    if (!ReadMemberText(name, text)) return false;
    ReadWindModText(text, column, name, table);
  }
  return true;
}

bool LoadBaseFactorTable(BaseFactorTable& table) {
  for (int32_t family = 0; family < kBaseFamilies; ++family) {
    const char* name = kBaseFactorFiles[static_cast<size_t>(family)];
    std::string text;
    if (!ReadMemberText(name, text)) return false;
    ReadBaseFactorText(text, family, name, table);
  }
  return true;
}
