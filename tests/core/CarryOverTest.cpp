// The campaign carry-over file in the whole program: a won mission writes it under the next
// mission's name, the next mission reads the player's ship and the chart back from it, and a
// missing, cut, lying or oversized file leaves that mission exactly as it starts without one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/CarryOverFile.h"
#include "core/Game.h"
#include "core/Mission.h"
#include "core/VeyraApp.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "sim/Cargo.h"
#include "sim/CrewMobileObject.h"
#include "sim/Land.h"
#include "sim/MobileContainer.h"
#include "sim/MobileMissionRecord.h"
#include "sim/MobileShip.h"
#include "sim/Port.h"
#include "tests/harness/CampaignFixture.h"
#include "tests/harness/GameHarness.h"

namespace {

// The Darn campaign: its chart starts without the sample land's ports.
constexpr int32_t kDarn = 1;
constexpr uint32_t kLuxuryKind = 19;

// What the carry-over file may give a mission.
struct MissionStart {
  uint32_t men = 0;
  uint32_t gold = 0;
  uint32_t value = 0;
  uint32_t boxes = 0;
  std::vector<uint8_t> discovered;
  friend bool operator==(const MissionStart&, const MissionStart&) = default;
};

struct CarryOver : harness::CampaignFixture {
  // A mission of the campaign loaded, its briefing over.
  void Play(uint32_t mission) {
    game.DestroyWorld();
    game.flow.state = kStateFrontEnd;
    h.system().clearCapturedDebugOutput();
    ASSERT_TRUE(game.StartCampaign(kCaptain, kDarn, mission));
    harness::StartCampaign(h, kDarn, mission);
    ASSERT_NE(game.Mission(), nullptr) << h.system().capturedDebugOutput();
    ASSERT_EQ(game.Mission()->missionIndex, mission - 1);
    game.flow.state = kStateSeaView;
  }
  CMobileShip& Player() { return *game.PlayerGunShip(); }
  // Wins the mission by its scripted objective: every ship it is to sink is gone.
  void Win() {
    for (const CMission::CMissionObjective& o : game.Mission()->winList) {
      ASSERT_EQ(o.type, CMission::kShipGone) << "the first mission's orders are to sink";
      game.Mobiles()->DeleteMobile(static_cast<uint16_t>(o.subject));
    }
    game.Mission()->MissionTick();
    ASSERT_EQ(game.flow.state, kStateMissionOver);
    ASSERT_EQ(game.flow.missionWon, 1);
  }
  std::string FileOf(uint32_t mission) { return h.app().GetCampaignSaveName(kCaptain, kDarn, mission); }
  MissionStart Start() {
    MissionStart s;
    s.men = Player().GetCrew()->GetMen();
    s.gold = Player().GetCargo()->GetGold();
    s.value = Player().GetValue();
    s.boxes = Player().GetCargo()->GetBoxCount();
    s.discovered = game.Land()->GetDiscoveryBits();
    return s;
  }
  std::string DebugOutput() { return h.system().capturedDebugOutput(); }
};

TEST_F(CarryOver, TheShipAndTheChartOfAWonMissionComeIntoTheNext) {
  Play(1);
  CLand& land = *game.Land();
  uint32_t port = 0;
  while (port < land.GetPortCount() && land.IsPortDiscovered(port)) ++port;
  ASSERT_LT(port, land.GetPortCount()) << "a port the chart does not know at the start";
  ASSERT_NE(land.DiscoverPort(port, land.GetPort(port)->GetDockPoint(), 1), nullptr);

  CMobileShip& ship = Player();
  const uint32_t men = std::min<uint32_t>(ship.GetCrew()->GetCapacity(), GetCrewCapacityOfClass(kClass18Gunner)) - 7;
  ship.GetCrew()->SetMen(men);
  ship.SetUpgradeLevel(CMobileWithSails::kNavigationUpgrade, 3);
  ship.SetSurgeon(true);
  ship.GetGuns().SetPowderUpgrade(true);
  ship.GetCargo()->SetGold(777);
  ship.GetCargo()->AddItem(CSupplyBox(kLuxuryKind, 80.0f, 50, 3));
  game.players.slots[0].hostileShipsSunk = 3;
  Win();
  EXPECT_NE(plat::resolvePath(FileOf(1)), std::nullopt) << "written under the next mission's number";
  EXPECT_EQ(plat::listFiles(plat::parentFolder(*plat::resolvePath(FileOf(1)))).size(), 2u)
      << "the roster and the carry-over file; no temporary file is left";
  EXPECT_EQ(h.app().GetBestMission(0, kDarn), 1u) << "the captain's best mission is raised";

  game.AdvanceToNextMission();
  h.Pump();
  ASSERT_NE(game.Mission(), nullptr);
  ASSERT_EQ(game.Mission()->missionIndex, 1u);
  EXPECT_EQ(DebugOutput().find("carry-over"), std::string::npos) << DebugOutput();
  CMobileShip& next = Player();
  EXPECT_EQ(next.GetClassCode(), kClass18Gunner) << "the second mission sails another ship";
  EXPECT_EQ(next.GetCrew()->GetMen(), men);
  EXPECT_EQ(next.GetUpgradeLevel(CMobileWithSails::kNavigationUpgrade), 3);
  EXPECT_TRUE(next.HasSurgeon());
  EXPECT_TRUE(next.GetGuns().GetPowderUpgrade());
  EXPECT_EQ(next.GetCargo()->GetGold(), 777u + 3 * 1000 + 1000) << "kept, three ships sunk, the second mission's bonus";
  EXPECT_TRUE(next.GetCargo()->HasKind(kLuxuryKind));
  EXPECT_TRUE(game.Land()->IsPortDiscovered(port)) << "the port found in the first mission";
}

TEST_F(CarryOver, AMissingCutLyingOrOversizedFileLeavesTheMissionAsItStartsWithoutOne) {
  Play(1);
  // A port found, so that a file whose chart were read would show.
  ASSERT_FALSE(game.Land()->IsPortDiscovered(0));
  ASSERT_NE(game.Land()->DiscoverPort(0, game.Land()->GetPort(0)->GetDockPoint(), 1), nullptr);
  Player().GetCargo()->SetGold(1234);
  Player().SetSurgeon(true);
  game.players.slots[0].hostileShipsSunk = 2;
  Win();
  const std::string path = FileOf(1);
  const std::optional<std::vector<uint8_t>> written = plat::readWholeFile(path);
  ASSERT_TRUE(written.has_value());
  const std::vector<uint8_t> good = *written;
  ASSERT_TRUE(plat::removeFile(*plat::resolvePath(path)));

  Play(2);
  const MissionStart defaults = Start();
  EXPECT_NE(DebugOutput().find("There is no carry-over file"), std::string::npos) << DebugOutput();

  const size_t n = good[0] | good[1] << 8;  // the discovered-ports bytes
  const size_t ship = 4 + n;
  const size_t cargo = ship + missionrecord::kFixedBytes;
  ASSERT_GT(good.size(), cargo + cargorecord::kHeaderBytes) << "the hold carried goods";
  auto cut = [&](size_t at) { return std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(at)); };
  auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
    std::vector<uint8_t> b = good;
    std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
    return b;
  };
  std::vector<uint8_t> padded = good;
  padded.resize(missionrecord::kMostFileBytes + 1);
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> fixtures = {
      {"cut in the discovered-ports count", cut(2)},
      {"cut in the discovered ports", cut(4 + n / 2)},
      {"cut in the crew", cut(ship + 1)},
      {"cut in the ships sunk", cut(ship + 3)},
      {"cut in the gun levels", cut(ship + 4 + 5)},
      {"cut in the ship levels", cut(ship + 14 + 4)},
      {"cut in the hold's gold", cut(cargo + 2)},
      {"cut in a box of the hold", cut(cargo + cargorecord::kHeaderBytes + 3)},
      {"empty", {}},
      {"a discovered-ports count one short", patched(0, {static_cast<uint8_t>(n - 1)})},
      {"a discovered-ports count one over", patched(0, {static_cast<uint8_t>(n + 1)})},
      {"a discovered-ports count past the file", patched(0, {0xFF, 0xFF, 0xFF, 0xFF})},
      {"more boxes than the file holds", patched(cargo + 4, {0xFF})},
      {"a byte after the hold", [&] {
         std::vector<uint8_t> b = good;
         b.push_back(0);
         return b;
       }()},
      {"larger than any file the game writes", padded},
  };
  for (const auto& [what, bytes] : fixtures) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(plat::writeFileAtomic(path, bytes));
    Play(2);
    EXPECT_EQ(Start(), defaults);
    EXPECT_NE(DebugOutput().find("The mission starts with its own ship and chart."), std::string::npos) << DebugOutput();
  }

  ASSERT_TRUE(plat::writeFileAtomic(path, good));
  Play(2);
  EXPECT_EQ(Player().GetCargo()->GetGold(), 1234u + 2 * 1000 + 1000) << "the good file reads";
  EXPECT_TRUE(Player().HasSurgeon());
  EXPECT_TRUE(game.Land()->IsPortDiscovered(0));
}

// A campaign that cannot be kept is told at the win, and the captain's best mission stays
// where it was: a folder stands where the file would go, so the write cannot replace it.
TEST_F(CarryOver, AWinWhoseFileCannotBeWrittenIsToldAndRaisesNoMission) {
  Play(1);
  const std::string path = plat::resolvePathForWrite(FileOf(1));
  ASSERT_TRUE(plat::createDirectories(path));
  ASSERT_TRUE(plat::writeFileAtomic(path + "/inside", std::string_view("keeps the folder full")));
  const size_t boxes = h.backend().messageBoxes().size();
  Win();
  ASSERT_EQ(h.backend().messageBoxes().size(), boxes + 1);
  const std::string& told = h.backend().messageBoxes().back().text;
  EXPECT_NE(told.find("cannot be written"), std::string::npos) << told;
  EXPECT_NE(told.find(FileOf(1)), std::string::npos) << told;
  EXPECT_EQ(h.app().GetBestMission(0, kDarn), 0u) << "no mission on without its file";
  EXPECT_TRUE(plat::isDirectory(path)) << "nothing of the folder was touched";

  // Once the file can be written, the same win raises the best mission and tells nothing.
  ASSERT_EQ(std::filesystem::remove_all(path), 2u);
  Play(1);
  const size_t before = h.backend().messageBoxes().size();
  Win();
  EXPECT_EQ(h.backend().messageBoxes().size(), before);
  EXPECT_EQ(h.app().GetBestMission(0, kDarn), 1u);
  EXPECT_TRUE(plat::isRegularFile(path));
}

// A damaged file is told once and kept aside as it was; the next win writes a new one beside it.
TEST_F(CarryOver, ADamagedFileIsToldOnceAndKeptAsideNotOverwritten) {
  Play(1);
  Win();
  const std::string path = *plat::resolvePath(FileOf(1));
  std::vector<uint8_t> damaged = *plat::readWholeFile(path);
  damaged.resize(damaged.size() - 3);  // cut in the hold
  ASSERT_TRUE(plat::writeFileAtomic(path, damaged));

  const size_t boxes = h.backend().messageBoxes().size();
  Play(2);
  ASSERT_EQ(h.backend().messageBoxes().size(), boxes + 1) << "told once";
  const std::string& told = h.backend().messageBoxes().back().text;
  EXPECT_NE(told.find("is damaged"), std::string::npos) << told;
  EXPECT_NE(told.find(path + ".damaged"), std::string::npos) << told;
  EXPECT_FALSE(plat::isRegularFile(path)) << "no mission reads it again";
  EXPECT_EQ(plat::readWholeFile(path + ".damaged"), damaged) << "kept as it was";

  Play(2);
  EXPECT_EQ(h.backend().messageBoxes().size(), boxes + 1) << "a retry tells nothing more";

  // The second damaged file of the same name is kept beside the first.
  ASSERT_TRUE(plat::writeFileAtomic(path, std::string_view("not a carry-over file")));
  Play(2);
  ASSERT_EQ(h.backend().messageBoxes().size(), boxes + 2);
  EXPECT_EQ(plat::readWholeFile(path + ".damaged"), damaged);
  EXPECT_NE(plat::readWholeFile(path + ".damaged 2"), std::nullopt);

  // A missing file is the first mission's way and tells nothing.
  Play(2);
  EXPECT_EQ(h.backend().messageBoxes().size(), boxes + 2);
}

// The file on its own: written whole from its two parts, read back split where the block ends,
// and a write that cannot be made says why and leaves nothing.
TEST(CarryOverFileParts, TheFileIsItsBlockThenItsShipRecordAndAFailedWriteLeavesNothing) {
  const std::string folder = harness::MakeTempFolder("carry-over-file");
  const std::vector<uint8_t> block = {2, 0, 0, 0, 0x05, 0x80};
  missionrecord::ShipRecord ship;
  ship.crew = 41;
  ship.cargo = std::vector<uint8_t>(cargorecord::kHeaderBytes, 0);  // no gold, no boxes
  plat::ByteWriter record;
  missionrecord::Encode(ship, record);
  const std::string path = folder + "/m0ang2.slt";
  std::string error;
  ASSERT_TRUE(CarryOverFile::Write(path, block, record.data(), error)) << error;
  std::vector<uint8_t> whole = block;
  whole.insert(whole.end(), record.data().begin(), record.data().end());
  EXPECT_EQ(plat::readWholeFile(path), whole);

  const CarryOverFile read = CarryOverFile::Read(path);
  ASSERT_TRUE(read.IsRead()) << read.Error();
  EXPECT_EQ(std::vector<uint8_t>(read.DiscoveryBlock().begin(), read.DiscoveryBlock().end()), block);
  EXPECT_EQ(std::vector<uint8_t>(read.ShipRecord().begin(), read.ShipRecord().end()), record.data());

  const CarryOverFile missing = CarryOverFile::Read(folder + "/m0ang3.slt");
  EXPECT_FALSE(missing.IsRead());
  EXPECT_TRUE(missing.DiscoveryBlock().empty() && missing.ShipRecord().empty());
  EXPECT_NE(missing.Error().find("There is no carry-over file " + folder + "/m0ang3.slt"), std::string::npos) << missing.Error();

  ASSERT_TRUE(plat::writeFileAtomic(folder + "/file", std::string_view("not a folder")));
  error.clear();
  EXPECT_FALSE(CarryOverFile::Write(folder + "/file/m0ang2.slt", block, record.data(), error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(CarryOverFile::Write("", block, record.data(), error)) << "no save folder";
  EXPECT_EQ(plat::listFiles(folder).size(), 2u) << "the written file and the plain file; nothing else";
}

}  // namespace
