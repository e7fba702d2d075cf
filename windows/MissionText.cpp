// The mission text file's searches and the chart window's copy of the file.
#include "windows/MissionText.h"

#include <cstdio>
#include <cstring>
#include <limits>

#include "base/Baggage.h"
#include "platform/System.h"

namespace missiontext {

namespace {

constexpr uint8_t kCr = 13;
constexpr uint8_t kLf = 10;

uint8_t Lower(uint8_t c) { return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c - 'A' + 'a') : c; }

bool Usable(const uint8_t* text, int32_t length, const char* key) {
  return text != nullptr && length > 0 && key != nullptr && key[0] != 0;
}

enum class Form { kLine, kBlock };

// The offset where the value of the first key of that form at or after start begins; -1 when
// there is none. The punctuation after the key is looked for only inside the text.
int32_t FindValue(const uint8_t* text, int32_t length, int32_t start, const char* key, Form form) {
  if (!Usable(text, length, key)) return -1;
  const int32_t keyLength = static_cast<int32_t>(std::strlen(key));
  auto at = [&](int32_t i) -> int32_t { return i < length ? text[i] : -1; };
  int32_t i = start < 0 ? 0 : start;
  while (i < length - keyLength) {
    if (text[i] != static_cast<uint8_t>(key[0]) || std::memcmp(text + i, key, static_cast<size_t>(keyLength)) != 0) {
      ++i;
      continue;
    }
    int32_t j = i + keyLength;
    if (form == Form::kLine) {
      if (at(j) == ' ') ++j;
      if (at(j) == '=') {
        ++j;
        if (at(j) == ' ') ++j;
        return j;
      }
    } else {
      if (at(j) == kCr) ++j;
      if (at(j) == kLf) ++j;
      if (at(j) == '{') {
        ++j;
        if (at(j) == kCr) ++j;
        if (at(j) == kLf) ++j;
        return j;
      }
    }
    // Not this form: the search goes on after the compared text.
    i += keyLength;
  }
  return -1;
}

// The value through the working buffer: a longer one is cut, never overflowed.
std::string Cut(const uint8_t* from, int32_t count) {
  if (count <= 0) return {};
  const size_t most = kWorkingBufferBytes - 1;
  return std::string(reinterpret_cast<const char*>(from), static_cast<size_t>(count) < most ? static_cast<size_t>(count) : most);
}

// The line-form value's bytes; a last line without a line feed runs to the end of the text.
int32_t LineValueLength(const uint8_t* text, int32_t length, int32_t from) {
  int32_t end = from;
  while (end < length && text[end] != kLf) ++end;
  return end - from;
}

// The C library's decimal conversion over the value alone: leading blanks, a sign, digits, kept
// within 32 bits.
int32_t DecimalOf(const std::string& value) {
  size_t i = 0;
  while (i < value.size() && (value[i] == ' ' || value[i] == '\t' || value[i] == '\r' || value[i] == '\v' || value[i] == '\f'))
    ++i;
  bool negative = false;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
  int64_t n = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    n = n * 10 + (value[i] - '0');
    if (n > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1) break;
  }
  n = negative ? -n : n;
  if (n > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (n < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(n);
}

}  // namespace

int32_t FindTextSection(const uint8_t* text, int32_t length, const char* name) {
  if (!Usable(text, length, name)) return 0;
  const int32_t nameLength = static_cast<int32_t>(std::strlen(name));
  if (length <= nameLength) return 0;
  int32_t i = 0;
  while (i < length - nameLength) {
    if (text[i] != '[') {
      ++i;
      continue;
    }
    bool same = true;
    for (int32_t k = 0; k < nameLength && same; ++k) same = Lower(text[i + 1 + k]) == Lower(static_cast<uint8_t>(name[k]));
    if (same) return i + 1 + nameLength;
    // The character right after a bracket that did not match is not looked at as a bracket.
    i += 2;
  }
  return 0;
}

int32_t ReadTextKeyInt(const uint8_t* text, int32_t length, int32_t start, const char* key) {
  std::string value;
  ReadTextKeyString(text, length, start, key, value);
  return value.empty() ? 0 : DecimalOf(value);
}

void ReadTextKeyString(const uint8_t* text, int32_t length, int32_t start, const char* key, std::string& out) {
  out.clear();
  const int32_t from = FindValue(text, length, start, key, Form::kLine);
  if (from < 0 || from >= length) return;
  out = Cut(text + from, LineValueLength(text, length, from));
}

void ReadTextKeyList(const uint8_t* text, int32_t length, int32_t start, const char* key, std::string& out) {
  out.clear();
  const int32_t from = FindValue(text, length, start, key, Form::kBlock);
  if (from < 0 || from >= length) return;
  int32_t close = from;
  while (close < length && text[close] != '}') ++close;
  // A block without its "}" yields nothing rather than the rest of the file.
  if (close >= length) return;
  // Kept quirk: the character right before the "}" is dropped, whatever it is.
  out = Cut(text + from, close - from - 1);
}

std::string SectionName(int32_t side, uint32_t missionIndex) {
  static const char* const kPrefixes[4] = {"A", "D", "NP", "SP"};
  const char* prefix = side >= 0 && side < 4 ? kPrefixes[side] : kPrefixes[0];
  char name[32];
  std::snprintf(name, sizeof name, "%s%02u", prefix, missionIndex + 1);
  return name;
}

bool CMissionText::LoadFromBytes(std::vector<uint8_t> bytes) {
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return false;
  const auto length = static_cast<int32_t>(bytes.size());
  const int32_t header = FindTextSection(bytes.data(), length, "Header");
  if (ReadTextKeyInt(bytes.data(), length, header, "Version") != 0) return false;
  text_ = std::move(bytes);
  loaded_ = true;
  sectionOffset_ = header;
  static const char* const kCounts[4] = {"Count_A", "Count_D", "Count_NP", "Count_SP"};
  for (size_t k = 0; k < campaignCounts_.size(); ++k) campaignCounts_[k] = ReadTextKeyInt(Text(), Size(), header, kCounts[k]);
  return true;
}

bool CMissionText::LoadMissionList() {
  if (loaded_) return true;
  if (FindBaggageFile(kFileName) == nullptr) return false;
  std::vector<uint8_t> bytes;
  if (!ReadBag1Member(kFileName, bytes)) {
    plat::debugOutput(std::string(kFileName) + ": cannot be read from the text archive\n");
    return false;
  }
  if (!LoadFromBytes(std::move(bytes))) {
    plat::debugOutput(std::string(kFileName) + ": its Version is not 0; the file is not used\n");
    return false;
  }
  return true;
}

MissionEntry CMissionText::ReadMission(int32_t side, uint32_t missionIndex) {
  MissionEntry entry;
  if (!loaded_) LoadMissionList();
  const uint8_t* text = Text();
  const int32_t size = Size();
  sectionOffset_ = FindTextSection(text, size, SectionName(side, missionIndex).c_str());
  ReadTextKeyString(text, size, sectionOffset_, "Mission_Name", entry.title);
  ReadTextKeyList(text, size, sectionOffset_, "Mission_Text", entry.firstPage);
  const size_t mark = entry.firstPage.find(kPageBreak);
  if (mark != std::string::npos) {
    entry.secondPage = entry.firstPage.substr(mark + std::strlen(kPageBreak));
    // The character just before the marker goes with it.
    entry.firstPage.resize(mark > 0 ? mark - 1 : 0);
    entry.twoPages = true;
  }
  ReadTextKeyList(text, size, sectionOffset_, "Mission_Success", entry.success);
  ReadTextKeyList(text, size, sectionOffset_, "Mission_Failure", entry.failure);
  const int32_t number = ReadTextKeyInt(text, size, sectionOffset_, "Number");
  if (number > kMostObjectives) {
    entry.objectives.push_back(kObjectivesError);
    return entry;
  }
  for (int32_t n = 1; n <= number; ++n) {
    const char key[2] = {static_cast<char>('0' + n), 0};
    std::string line;
    ReadTextKeyString(text, size, sectionOffset_, key, line);
    entry.objectives.push_back(line);
  }
  return entry;
}

}  // namespace missiontext
