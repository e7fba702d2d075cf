// The mission text file: every campaign mission's title, briefing, won and failed texts and
// objective lines, read with four small searches over the raw text. They are not a general
// parser: a section is a name after "[", a key is found anywhere after the section's start (and
// on into later sections), and those tolerances and blind spots are the file's format.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace missiontext {

// The member of the text archive.
inline constexpr const char* kFileName = "Data Files\\missions.txt";
// A value is read through a working buffer of this many bytes with its terminating zero, so a
// longer value is cut to one byte less.
inline constexpr size_t kWorkingBufferBytes = 10240;
inline constexpr int32_t kMostObjectives = 10;
inline constexpr const char* kObjectivesError = "Error parsing mission items. [WorldWnd]";
inline constexpr const char* kPageBreak = "<PAGE BREAK>";

// The offset just after the name of the first "[" + name (the name compared ignoring case, as a
// prefix of what follows the bracket); 0 when there is none, when the text or the name is null
// or empty, or when the text is not longer than the name.
int32_t FindTextSection(const uint8_t* text, int32_t length, const char* name);
// The line-form value (key, at most one blank, "=", at most one blank, the rest of the line) as
// a decimal number; 0 when the key is not found, the value is empty, or text or key is empty.
int32_t ReadTextKeyInt(const uint8_t* text, int32_t length, int32_t start, const char* key);
// The line-form value as text; empty when it is not found or empty.
void ReadTextKeyString(const uint8_t* text, int32_t length, int32_t start, const char* key, std::string& out);
// The block-form value (key, optional CR, optional LF, "{", optional CR, optional LF, the text up
// to the next "}" less the one character before it); empty when it is not found or has no "}".
void ReadTextKeyList(const uint8_t* text, int32_t length, int32_t start, const char* key, std::string& out);

// The section of a campaign mission: the side's prefix ("A", "D", "NP", "SP"; any other side
// "A") and the 1-based mission number in at least two digits.
std::string SectionName(int32_t side, uint32_t missionIndex);

// What the briefing, won and failed pages show of one mission.
struct MissionEntry {
  std::string title;
  std::string firstPage;
  std::string secondPage;
  bool twoPages = false;
  std::string success;
  std::string failure;
  std::vector<std::string> objectives;
};

// The file as the chart window keeps it for the whole game: loaded once, kept whole.
class CMissionText {
 public:
  // Loads the file from the text archive unless it is in memory already; false when the member
  // is missing or its "Version" is not 0 (a rejected file is not kept, so the next call tries
  // again).
  bool LoadMissionList();
  // Takes the text as given (for tests and for a caller that read it itself); the same checks.
  bool LoadFromBytes(std::vector<uint8_t> bytes);
  bool IsLoaded() const { return loaded_; }

  // One campaign mission's entry (loading the file first when it is not in memory). Without the
  // file every text is empty and there are no objective lines.
  MissionEntry ReadMission(int32_t side, uint32_t missionIndex);

  int32_t SectionOffset() const { return sectionOffset_; }
  // "Count_A", "Count_D", "Count_NP", "Count_SP" of the header: kept, not used further.
  const std::array<int32_t, 4>& CampaignCounts() const { return campaignCounts_; }

 private:
  const uint8_t* Text() const { return loaded_ ? text_.data() : nullptr; }
  int32_t Size() const { return static_cast<int32_t>(text_.size()); }

  std::vector<uint8_t> text_;
  bool loaded_ = false;
  int32_t sectionOffset_ = 0;
  std::array<int32_t, 4> campaignCounts_{};
};

}  // namespace missiontext
