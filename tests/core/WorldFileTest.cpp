// The world file's mission sections: what the writer writes the reader reads back, and every bad or cut record is refused by name.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/WorldFile.h"
#include "platform/Files.h"
#include "tools/sample/SampleWorldFile.h"

namespace {

using worldfile::ItemRecord;
using worldfile::Section;
using worldfile::ShipRecord;

// Fills a ship record that the reader accepts as it stands, so a test that changes one field knows
// that field is the cause of a refusal. The names are not empty because most nations must have
// them, and two waypoints lie well inside the allowed 1..20.
ShipRecord Ship(uint8_t nation, uint8_t type, uint8_t player = 0) {
  ShipRecord r;
  r.nation = nation;
  r.shipType = type;
  r.playerFlag = player;
  r.shipName = "Swallow";
  r.captainName = "Captain Amos";
  r.note = "A note";
  r.waypoints = {{3, 5}, {7, 9}};
  r.reach = 2;
  r.skill = 3;
  return r;
}

// A campaign section with a record of every kind.
Section CampaignSection() {
  Section s;
  s.kind = worldfile::kKindDarn;
  s.text1 = "Title";
  s.timeLimit = 960;
  s.text2 = "Briefing";
  s.text3 = "Debriefing";
  // The second objective has type 5, whose parameter is a nation index. It holds 12, the highest
  // one accepted; the ObjectiveNation13 row goes one above it.
  s.objectives = {{2, 1, 0}, {5, 2, 12}, {7, 3, 4}};
  // Tests address these ships by position: ship 0 carries the player flag, ship 1 is of nation 1,
  // which may not go without a name, and ship 2 is the one whose waypoints get resized. Reordering
  // them changes what the bad-record rows test.
  s.ships = {Ship(4, 5, 1), Ship(1, 3), Ship(7, 10)};
  s.items = {{3, "The Anglish Traitor", ItemRecord::kOnShip, 2}, {9, "Ghost Ship Gold", ItemRecord::kInPort, 4}};
  s.portTexts = {{4, "Rumour has it"}, {300, "The last port"}};
  return s;
}

// Holds only what the shared section may hold: no time limit, no objective and no ship flagged as
// the player's. The Shared rows each put one of these back and expect a refusal.
Section SharedSection() {
  Section s;
  s.kind = worldfile::kKindShared;
  s.ships = {Ship(8, 9)};
  s.portTexts = {{1, "Rumour"}};
  return s;
}

// Decodes a body that starts at its kind byte, without the container's length in front. The kind
// argument is the one the caller expects at that place, and a body that states another is refused.
bool Read(const std::vector<uint8_t>& body, uint8_t kind, Section& out, std::string& error) {
  plat::ByteReader in(body);
  return worldfile::ReadSection(in, kind, out, error);
}

TEST(WorldFileSection, TheReaderReadsBackWhatTheWriterWrote) {
  const Section written = CampaignSection();
  Section read;
  std::string error;
  ASSERT_TRUE(Read(sample::EncodeMissionSection(written), worldfile::kKindDarn, read, error)) << error;
  EXPECT_EQ(read.text1, "Title");
  EXPECT_EQ(read.timeLimit, 960u);
  EXPECT_EQ(read.text3, "Debriefing");
  ASSERT_EQ(read.objectives.size(), 3u);
  // The checks pick records from the middle and end of each list as well as the start, since a
  // record of variable length read wrongly would shift whatever follows it.
  EXPECT_EQ(read.objectives[1].type, 5);
  EXPECT_EQ(read.objectives[1].parameter, 12u);
  ASSERT_EQ(read.ships.size(), 3u);
  EXPECT_EQ(read.ships[0].playerFlag, 1);
  EXPECT_EQ(read.ships[2].nation, 7);
  EXPECT_EQ(read.ships[1].waypoints, (std::vector<worldfile::TilePoint>{{3, 5}, {7, 9}}));
  EXPECT_EQ(read.ships[1].skill, 3);
  ASSERT_EQ(read.items.size(), 2u);
  EXPECT_EQ(read.items[1].place, ItemRecord::kInPort);
  EXPECT_EQ(read.items[1].target, 4u);
  ASSERT_EQ(read.portTexts.size(), 2u);
  EXPECT_EQ(read.portTexts[1].port, 300u);
}

TEST(WorldFileSection, TheSampleScenariosAreValidSections) {
  const auto land = sample::ScenarioLand{64, 48, 6, nullptr};
  const auto sections = sample::MakeCampaignWorldSections(land);
  ASSERT_EQ(sections.size(), worldfile::kSectionCount);
  for (size_t i = 0; i < sections.size(); ++i) {
    // The kind follows from the position: 0..23 is kind 2, 24..47 kind 3, 48..59 kind 4, 60..71
    // kind 5, 72 kind 6 and 73 kind 1, the shared one. For i = 50 the first two comparisons hold,
    // giving 2 + 1 + 1 = 4.
    const uint8_t kind = i < 72 ? static_cast<uint8_t>(2 + (i >= 24) + (i >= 48) + (i >= 60)) : i == 72 ? 6 : 1;
    Section read;
    std::string error;
    EXPECT_TRUE(Read(sample::EncodeMissionSection(sections[i]), kind, read, error)) << "section " << i << ": " << error;
  }
}

// One bad field each: the section is refused and the error names the record and the field.
struct BadRecord {
  // Becomes the last part of the test's name, so it must be unique among the rows and hold only
  // letters, digits and underscores.
  const char* name;
  // Both picks the valid section to start from and is the kind the reader is told to expect.
  uint8_t kind;
  std::function<void(Section&)> spoil;
  // Matched as a substring, so a row may give only the start of the message, as long as it still
  // names the record and the field.
  const char* error;
};

class WorldFileBadRecord : public ::testing::TestWithParam<BadRecord> {};

TEST_P(WorldFileBadRecord, IsRefusedByName) {
  const BadRecord& c = GetParam();
  // Every kind but the shared one starts from the campaign section, which is marked kKindDarn.
  // That is how WrongKind works without spoiling anything: the body says kind 3 while the reader
  // is told to expect kind 2.
  Section s = c.kind == worldfile::kKindShared ? SharedSection() : CampaignSection();
  // A multiplayer section may hold no objective, so the campaign's three go first; otherwise each
  // multiplayer row would be refused for them and not for its own fault.
  if (c.kind == worldfile::kKindMultiplayer) {
    s.kind = worldfile::kKindMultiplayer;
    s.objectives.clear();
  }
  // Runs after the clearing above, or the objective that MultiplayerObjective puts in would be
  // wiped again.
  c.spoil(s);
  Section read;
  std::string error;
  EXPECT_FALSE(Read(sample::EncodeMissionSection(s), c.kind, read, error));
  EXPECT_NE(error.find(c.error), std::string::npos) << "error: " << error;
}

// At namespace scope the lambdas below can use it without a capture. They read it only when a test
// runs, after it has been constructed.
const std::string k31(31, 'x');

// Where a field has a range, the rows sit just outside it, such as objective types 0 and 8 around
// 1..7. Rows that exceed a count fill up with copies of a valid record, so that the count is the
// only thing wrong.
INSTANTIATE_TEST_SUITE_P(
    Records, WorldFileBadRecord,
    ::testing::Values(
        BadRecord{"WrongKind", worldfile::kKindAnglish, [](Section&) {}, "kind 3 where kind 2 belongs"},
        BadRecord{"SharedTimeLimit", worldfile::kKindShared, [](Section& s) { s.timeLimit = 1; }, "shared section has a time limit"},
        BadRecord{"SharedObjective", worldfile::kKindShared, [](Section& s) { s.objectives = {{1, 0, 0}}; }, "may hold no objective"},
        BadRecord{"SharedPlayerShip", worldfile::kKindShared, [](Section& s) { s.ships[0].playerFlag = 1; }, "ship 0: the shared section holds no player"},
        BadRecord{"MultiplayerObjective", worldfile::kKindMultiplayer, [](Section& s) { s.objectives = {{1, 0, 0}}; }, "may hold no objective"},
        BadRecord{"CampaignWithoutObjective", worldfile::kKindDarn, [](Section& s) { s.objectives.clear(); }, "needs at least one objective"},
        BadRecord{"ObjectiveType0", worldfile::kKindDarn, [](Section& s) { s.objectives[0].type = 0; }, "objective 0: type 0 is not 1..7"},
        BadRecord{"ObjectiveType8", worldfile::kKindDarn, [](Section& s) { s.objectives[2].type = 8; }, "objective 2: type 8 is not 1..7"},
        BadRecord{"ObjectiveNation13", worldfile::kKindDarn, [](Section& s) { s.objectives[1].parameter = 13; }, "objective 1: nation index 13"},
        BadRecord{"ShipMarker", worldfile::kKindDarn, [](Section& s) { s.ships[1].marker = 2; }, "ship 1: marker 2 is not 1"},
        BadRecord{"ShipNation0", worldfile::kKindDarn, [](Section& s) { s.ships[1].nation = 0; }, "ship 1: nation index 0 is not 1..12"},
        BadRecord{"ShipNation13", worldfile::kKindDarn, [](Section& s) { s.ships[2].nation = 13; }, "ship 2: nation index 13"},
        BadRecord{"ShipType0", worldfile::kKindDarn, [](Section& s) { s.ships[0].shipType = 0; }, "ship 0: ship type 0 is not 1..10"},
        BadRecord{"ShipType11", worldfile::kKindDarn, [](Section& s) { s.ships[1].shipType = 11; }, "ship 1: ship type 11"},
        BadRecord{"ShipName31", worldfile::kKindDarn, [](Section& s) { s.ships[1].shipName = k31; }, "ship 1: ship name has 31 characters"},
        BadRecord{"CaptainName31", worldfile::kKindDarn, [](Section& s) { s.ships[1].captainName = k31; }, "ship 1: captain name has 31"},
        BadRecord{"EmptyNameOfAnglish", worldfile::kKindDarn, [](Section& s) { s.ships[1].shipName.clear(); }, "ship 1: ship name has 0 characters"},
        BadRecord{"NoWaypoint", worldfile::kKindDarn, [](Section& s) { s.ships[2].waypoints.clear(); }, "ship 2: waypoint count 0 is not 1..20"},
        BadRecord{"Waypoints21", worldfile::kKindDarn, [](Section& s) { s.ships[2].waypoints.resize(21); }, "ship 2: waypoint count 21"},
        BadRecord{"Reach6", worldfile::kKindDarn, [](Section& s) { s.ships[1].reach = 6; }, "ship 1: reach 6 is not 0..5"},
        BadRecord{"Skill8", worldfile::kKindDarn, [](Section& s) { s.ships[1].skill = 8; }, "ship 1: skill 8 is not 0..7"},
        BadRecord{"Ships2001", worldfile::kKindDarn, [](Section& s) { s.ships.resize(2001, s.ships[1]); }, "ship count 2001 is above 2000"},
        BadRecord{"Items100", worldfile::kKindDarn, [](Section& s) { s.items.resize(100, s.items[0]); }, "item count 100 is above 99"},
        BadRecord{"ItemNumber100", worldfile::kKindDarn, [](Section& s) { s.items[1].number = 100; }, "item 1: item number 100 is not below 100"},
        BadRecord{"ItemNameEmpty", worldfile::kKindDarn, [](Section& s) { s.items[0].name.clear(); }, "item 0: name has 0 characters"},
        BadRecord{"ItemName51", worldfile::kKindDarn, [](Section& s) { s.items[0].name = std::string(51, 'n'); }, "item 0: name has 51"},
        BadRecord{"ItemPlace2", worldfile::kKindDarn, [](Section& s) { s.items[1].place = 2; }, "item 1: place 2 is not 0 or 1"},
        BadRecord{"PortTexts301", worldfile::kKindDarn, [](Section& s) { s.portTexts.resize(301, s.portTexts[0]); }, "port text count 301 is above 300"},
        BadRecord{"PortNumber301", worldfile::kKindDarn, [](Section& s) { s.portTexts[0].port = 301; }, "port text 0: port number 301"},
        BadRecord{"PortTextEmpty", worldfile::kKindDarn, [](Section& s) { s.portTexts[1].text.clear(); }, "port text 1: text has 0 characters"},
        BadRecord{"PortText1537", worldfile::kKindDarn, [](Section& s) { s.portTexts[1].text = std::string(1537, 't'); }, "port text 1: text has 1537"}),
    [](const ::testing::TestParamInfo<BadRecord>& info) { return std::string(info.param.name); });

TEST(WorldFileSection, NativeShipsMayGoWithoutNamesAndTwentyWaypointsAreAccepted) {
  for (uint8_t nation : {6, 12}) {  // codes 7 (North Native) and 6 (Zu)
    Section s = CampaignSection();
    // With its usual nation 1 this ship would be refused for an empty name, as EmptyNameOfAnglish
    // shows, so the nation alone makes the difference. The record holds the index, 6 or 12, not
    // the code.
    s.ships[1].nation = nation;
    s.ships[1].shipName.clear();
    s.ships[1].captainName.clear();
    // Twenty is the upper end of 1..20. The resize keeps the two points already there and adds 18
    // default ones; the Waypoints21 row shows that one more is refused.
    s.ships[2].waypoints.resize(20);
    Section read;
    std::string error;
    EXPECT_TRUE(Read(sample::EncodeMissionSection(s), worldfile::kKindDarn, read, error)) << error;
  }
}

TEST(WorldFileSection, ABodyCutAnywhereIsRefusedWithoutReadingPastIt) {
  const std::vector<uint8_t> whole = sample::EncodeMissionSection(CampaignSection());
  // Starts with an empty body and stops one byte short of the whole, which would be accepted.
  for (size_t n = 0; n < whole.size(); ++n) {
    // A copy of exactly n bytes: reading past it is a fault the sanitizers see.
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
    Section read;
    std::string error;
    EXPECT_FALSE(Read(cut, worldfile::kKindDarn, read, error)) << n << " bytes";
    // The string is new in each pass, so a text in it can only come from this refusal.
    EXPECT_FALSE(error.empty());
  }
}

TEST(WorldFileSection, ACountThatTheBodyCannotHoldIsRefusedBeforeAnythingIsMade) {
  plat::ByteWriter w;
  // The zeros that follow leave the section without a time limit or objectives, both of which a
  // shared section must lack, so the reader gets as far as the ship count.
  w.u8(worldfile::kKindShared);
  w.u16(0);
  w.u32(0);
  w.u16(0);
  w.u16(0);
  w.u32(0);     // objectives
  // 2000 is still within the limit on ships, so the refusal must come from comparing the count
  // with the bytes left, which are none.
  w.u32(2000);  // ships, and no record follows
  Section read;
  std::string error;
  EXPECT_FALSE(Read(w.data(), worldfile::kKindShared, read, error));
  EXPECT_NE(error.find("ship count 2000 runs past the end of its section"), std::string::npos) << error;
  EXPECT_TRUE(read.ships.empty());
}

TEST(WorldFileContainer, SectionsAreFoundByTheirLengthsAndNoneClaimsMoreThanIsLeft) {
  std::vector<std::vector<uint8_t>> bodies = {{1, 2, 3}, {}, {4, 5}};
  const std::vector<uint8_t> land = {9, 9};
  std::vector<uint8_t> file = sample::EncodeWorldFile(land, bodies);
  plat::ByteReader in(file);
  // Skips the land data, leaving the reader at the length in front of section 0. The reader's
  // position and next must agree, as next says which section the reader stands before.
  in.skip(sample::SectionOffset(land.size(), bodies, 0));
  uint32_t next = 0;
  std::span<const uint8_t> body;
  std::string error;
  // Passes over section 0 and the empty section 1 by their lengths, and leaves next at 3, one past
  // the section found.
  ASSERT_TRUE(worldfile::FindSection(in, next, 2, body, error)) << error;
  EXPECT_EQ(std::vector<uint8_t>(body.begin(), body.end()), (std::vector<uint8_t>{4, 5}));
  EXPECT_EQ(next, 3u);
  // The search only moves forward: next is already 3, so section 1 can't be reached again with
  // this reader.
  EXPECT_FALSE(worldfile::FindSection(in, next, 1, body, error)) << "a section behind the reader";
  EXPECT_FALSE(worldfile::FindSection(in, next, 74, body, error)) << "no section 74";

  // Section 1 claims more bytes than the file holds.
  file[sample::SectionOffset(land.size(), bodies, 1)] = 50;
  // The changed byte is the lowest of section 1's length, which was 0 and now reads 50. A new
  // reader has to start again at section 0, and next goes back to 0 with it.
  plat::ByteReader bad(file);
  bad.skip(sample::SectionOffset(land.size(), bodies, 0));
  next = 0;
  EXPECT_FALSE(worldfile::FindSection(bad, next, 2, body, error));
  // Section 2 was asked for, but the search fails while passing section 1. After that section's
  // length, 6 bytes remain: the 4 of section 2's length and its 2 bytes of body.
  EXPECT_NE(error.find("section 1 claims 50 bytes where 6 are left"), std::string::npos) << error;
}

}  // namespace
