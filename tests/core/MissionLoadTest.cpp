// Mission loading from the generated world files, and the refusal of bad ones: each named, nothing left, back at the front end.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/Game.h"
#include "core/Mission.h"
#include "core/WorldFile.h"
#include "frontend/GameWindows.h"
#include "graphics/Viewport.h"
#include "platform/CrtRandom.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "sim/Land.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/MobileWithSails.h"
#include "sim/RigLayouts.h"
#include "sim/WaypointRoute.h"
#include "sim/World.h"
#include "tests/harness/GameHarness.h"
#include "tools/sample/SampleLand.h"
#include "tools/sample/SampleWorldFile.h"
#include "windows/HighSeaWnd.h"
#include "windows/ShipControlWnd.h"

namespace {

using worldfile::Section;

// The game as the mission-start handler leaves it: the per-game objects made, the front end
// gone, the single-player router in place.
struct LoadFixture : ::testing::Test {
  harness::GameHarness h;
  // Bound to the harness above, so the harness must stay declared first: members are initialised
  // in order of declaration.
  CGame& game = h.game();

  void SetUp() override {
    ASSERT_TRUE(h.Start());
    h.Advance(5000);
    // Whatever start-up wrote is dropped, so that the error texts searched for later come from the
    // load.
    h.system().clearCapturedDebugOutput();
  }
  // This also runs after tests that have destroyed their world already and after refused loads, so
  // DestroyWorld has to accept a game without one.
  void TearDown() override { game.DestroyWorld(); }

  // The network rule is set before the world and the router are made, and the router gets the same
  // choice. The session's values are left to the callers, which set them before they load.
  void BeginGame(bool network) {
    game.DestroyFrontEnd();
    game.Rules().networkGame = network ? 1 : 0;
    game.CreateWorld();
    game.CreateRouter(network);
  }
  // The side and the mission go into the session as well as into the arguments, and the two must
  // agree. Missions count from 1. On failure the game is back at the front end, so the next call
  // can begin again from there.
  bool LoadCampaign(uint32_t side, uint32_t mission) {
    BeginGame(false);
    game.session.side = static_cast<int32_t>(side);
    game.session.missionNumber = mission;
    return game.LoadMission(true, false, side, mission, mission, side);
  }
  // Player slots 0..players-1 in use, the local player in slot 0, each sailing a choice.
  bool LoadMap(uint32_t map, uint32_t players) {
    BeginGame(true);
    for (uint32_t i = 0; i < players; ++i) {
      // The info byte carries the ship choice in its high four bits and the nation in its low
      // four: player 1 gets 0x31, choice 3 and nation 1.
      game.SetPlayerSlot(i, 100 + i, i == 0, static_cast<uint8_t>((3u << 4) | i));
      game.players.slots[i].name = "Player " + std::to_string(i);
    }
    game.session.mapNumber = static_cast<uint16_t>(map);
    return game.LoadMission(true, true, players, map, map, players);
  }
  std::string DebugOutput() { return h.system().capturedDebugOutput(); }
  // The load reads its world files from this folder, so a test changes what is loaded by writing
  // or removing a file here before it starts the mission.
  std::string WorldFilePath(const std::string& name) { return h.baggageFolder() + "/Editor Files/" + name; }
};

TEST_F(LoadFixture, EveryCampaignMissionOfTheGeneratedWorldFileLoads) {
  for (uint32_t side = 0; side < 4; ++side) {
    for (uint32_t m = 1; m <= worldfile::kCampaignMissions[side]; ++m) {
      SCOPED_TRACE("side " + std::to_string(side) + " mission " + std::to_string(m));
      ASSERT_TRUE(LoadCampaign(side, m)) << DebugOutput();
      // The loading flag is down but the state stays on loading: a finished load does not enter
      // the sea view by itself. Tests that tick a mission set that state by hand.
      EXPECT_EQ(game.flow.state, kStateLoading);
      EXPECT_EQ(game.flow.loading, 0);
      ASSERT_NE(game.PlayerMobile(), nullptr);
      EXPECT_EQ(game.PlayerMobile()->GetNation(), static_cast<int32_t>(side)) << "the player sails for the side";
      EXPECT_TRUE(game.Land()->IsLoaded());
      EXPECT_FALSE(game.Mission()->winList.empty());
      // The next round makes its own world, so this one has to go first.
      game.DestroyWorld();
    }
  }
}

TEST_F(LoadFixture, TheShipPanelIsSetUpForThePlayersShipAndTheChartOpensOnIt) {
  for (const bool night : {false, true}) {
    SCOPED_TRACE(night ? "night" : "day");
    // Must be set before the load, because the panel takes its colours while the mission is being
    // set up.
    game.settings.nightRequested = night ? 1 : 0;
    ASSERT_TRUE(LoadCampaign(0, 1));
    const CMobileObject* player = game.PlayerMobile();
    ASSERT_NE(player, nullptr);
    const CShipControlWnd* panel = h.windows().ShipControl();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsSetUp());
    // By night the panel has a third of its daytime colour, rounded down: 128, 64 and 48 become
    // 42, 21 and 16.
    EXPECT_EQ(panel->panelColour(), night ? (std::array<uint8_t, 3>{42, 21, 16}) : (std::array<uint8_t, 3>{128, 64, 48}));
    EXPECT_EQ(panel->layout(), static_cast<uint32_t>(GetRigLayoutNumber(player->GetNation(), player->GetClassCode())));
    const CViewport* chart = h.windows().ChartView();
    ASSERT_NE(chart, nullptr);
    // The chart has to follow the ship by id and already stand at its position, or it would open
    // on some other piece of sea.
    EXPECT_EQ(chart->TrackedId(), player->GetId());
    EXPECT_EQ(chart->Followed(), player->GetPosition());
    game.DestroyWorld();
  }
  game.settings.nightRequested = 0;
}

// Two players leave some of a map's starts unused and six fill them, so both ends of the range are
// loaded.
TEST_F(LoadFixture, EveryMultiplayerMapLoadsForTwoAndForSixPlayers) {
  for (uint32_t map = 1; map <= 10; ++map) {
    for (uint32_t players : {2u, 6u}) {
      SCOPED_TRACE("map " + std::to_string(map) + ", " + std::to_string(players) + " players");
      ASSERT_TRUE(LoadMap(map, players)) << DebugOutput();
      for (uint32_t i = 0; i < players; ++i) {
        const CMobileObject* ship = game.GetMobileById(game.players.slots[i].mobileId);
        ASSERT_NE(ship, nullptr);
        // Player ships are created first and in slot order, which lets peers agree on ids without
        // exchanging them.
        EXPECT_EQ(ship->GetId(), i) << "player i sails mobile i";
        EXPECT_FALSE(ship->IsAiControlled());
      }
      EXPECT_EQ(game.PlayerMobile(), game.GetMobileById(0)) << "the local player is slot 0";
      game.DestroyWorld();
    }
  }
}

// A generated mission must be played, not decided by its own set-up: every campaign mission of
// the sample world file and every map, with the last-ship and time-limit rules, is still
// undecided after its first second of ticks.
TEST_F(LoadFixture, EveryGeneratedMissionIsUndecidedAfterItsFirstTicks) {
  constexpr int kTicks = 16;
  auto runUndecided = [&](const std::string& what) {
    SCOPED_TRACE(what);
    // The loop stops as soon as the mission is decided, so the counter in the failure text names
    // the tick at which that happened.
    for (int t = 0; t < kTicks && game.flow.state != kStateMissionOver; ++t) game.Mission()->MissionTick();
    EXPECT_NE(game.flow.state, kStateMissionOver) << (game.flow.missionWon != 0 ? "won" : "lost") << " at tick "
                                             << game.Mission()->tickCounter;
    // Catches ticks that ran without being counted, which would leave the mission undecided for
    // the wrong reason.
    EXPECT_EQ(game.Mission()->tickCounter, static_cast<uint32_t>(kTicks));
    game.DestroyWorld();
  };
  for (uint32_t side = 0; side < 4; ++side) {
    for (uint32_t m = 1; m <= worldfile::kCampaignMissions[side]; ++m) {
      ASSERT_TRUE(LoadCampaign(side, m)) << DebugOutput();
      game.flow.state = kStateSeaView;  // the briefing is over
      runUndecided("side " + std::to_string(side) + " mission " + std::to_string(m));
    }
  }
  // The load turns these two rules into conditions for losing, so they are set before the maps are
  // loaded, and after the campaigns, which are to run without them.
  game.Rules().removalRules = 1;
  game.session.timeLimit = 1;
  for (uint32_t map = 1; map <= 10; ++map) {
    for (uint32_t players : {2u, 6u}) {
      ASSERT_TRUE(LoadMap(map, players)) << DebugOutput();
      game.flow.state = kStateSeaView;
      runUndecided("map " + std::to_string(map) + ", " + std::to_string(players) + " players");
    }
  }
}

// The world point of a waypoint: the centre of its 64-unit tile.
IntPoint PointOf(const worldfile::TilePoint& p) { return {p.column * 64 + 32, p.row * 64 + 32}; }

TEST_F(LoadFixture, DarnMission5ReadsSection28AndThenTheSharedSection) {
  const sample::SampleLand land = sample::MakeCampaignLand();
  // The sections are made from the same land that the generated file holds, so their ports and
  // waypoints can be compared with what the load produced.
  const auto sections = sample::MakeCampaignWorldSections(sample::ScenarioLand::Of(land));
  // The first campaign's 24 missions take sections 0 to 23, so the fifth mission of the second is
  // section 24 + 4 = 28. The last one, 73, is shared by the campaigns.
  const Section& own = sections[28];
  const Section& shared = sections[73];
  ASSERT_TRUE(LoadCampaign(1, 5)) << DebugOutput();
  const CMission& m = *game.Mission();
  EXPECT_EQ(game.Land()->GetPortCount(), land.ports.size());
  EXPECT_EQ(m.sectionText1, "Darn Campaign, Mission 5");
  EXPECT_EQ(m.sectionText2, own.text2);
  EXPECT_EQ(m.campaign, 1);
  // Counted from zero here, though the player and the session call it mission 5.
  EXPECT_EQ(m.missionIndex, 4u);
  EXPECT_EQ(m.sectionValue, static_cast<int32_t>(own.objectives.size()));
  // The section's objective names the merchant's nation by file index 4, the Darn code 1.
  ASSERT_EQ(own.objectives[0].type, 5);
  ASSERT_EQ(own.objectives[0].parameter, 4u);
  ASSERT_EQ(m.winList.size(), 1u);
  EXPECT_EQ(m.winList[0].parameter, 1u);
  ASSERT_EQ(m.loseList.size(), 1u) << "no time limit; the player's ship must stay";
  EXPECT_EQ(m.loseList[0].type, CMission::kShipGone);
  EXPECT_EQ(m.loseList[0].subject, game.PlayerMobile()->GetId());
  // Records that make no ship are counted too, since an id is set aside for each record.
  EXPECT_EQ(m.reservedShipIds, own.ships.size() + shared.ships.size());

  // Ids follow the records: the mission's own first, the shared ones after them.
  EXPECT_EQ(game.PlayerMobile()->GetId(), 0);
  EXPECT_EQ(game.PlayerMobile()->GetPosition(), PointOf(own.ships[0].waypoints[0]));
  const auto* enemy = dynamic_cast<const CMobileWithSails*>(game.GetMobileById(1));
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(enemy->GetShipName(), own.ships[1].shipName);
  EXPECT_EQ(enemy->GetNation(), 0) << "file index 1 is the Anglish code 0";
  EXPECT_EQ(enemy->GetDescription(), own.ships[1].note);
  EXPECT_EQ(game.GetMobileById(3), nullptr) << "the help record keeps its id and makes no ship";
  // The first shared ship's id is the number of the mission's own records, help records included.
  // If skipped records gave up their ids, each later ship would move down and orders naming a ship
  // by its record would reach the wrong one.
  const uint16_t firstShared = static_cast<uint16_t>(own.ships.size());
  const auto* laden = dynamic_cast<const CMobileWithSails*>(game.GetMobileById(firstShared));
  ASSERT_NE(laden, nullptr);
  EXPECT_EQ(laden->GetShipName(), shared.ships[0].shipName);
  EXPECT_EQ(game.GetMobileById(static_cast<uint16_t>(firstShared + shared.ships.size() - 1)), nullptr)
      << "a native merchant keeps its id and makes no ship";
  // The help record became a marker instead of a ship: its note is the message and its first
  // waypoint the place.
  ASSERT_EQ(m.helpList.size(), 1u);
  EXPECT_EQ(m.helpList.front().text, own.ships[3].note);
  EXPECT_EQ((IntPoint{m.helpList.front().x, m.helpList.front().y}), PointOf(own.ships[3].waypoints[0]));

  // The views follow the player's ship, sized for the sea view and the whole screen.
  EXPECT_EQ(game.MainViewport()->TrackedId(), 0);
  EXPECT_EQ(game.MainViewport()->Width(), 512u);
  EXPECT_EQ(game.SecondViewport()->Width(), 640u);
  EXPECT_EQ(game.MainViewport()->Followed(), game.PlayerMobile()->GetPosition());
  EXPECT_EQ(game.flow.loadingProgress.front(), "Setting up your ship");
  // With more than four steps reported the oldest fall off the front, so the first line kept is
  // not the first step of the load.
  EXPECT_EQ(game.flow.loadingProgress.size(), 4u) << "the loading screen keeps the last four steps";
}

TEST_F(LoadFixture, AMultiplayerMapMakesShipsForThePlayersOnlyWithTheGamesRules) {
  game.Rules().removalRules = 1;
  game.session.timeLimit = 2;
  ASSERT_TRUE(LoadMap(4, 2)) << DebugOutput();
  const CMission& m = *game.Mission();
  EXPECT_EQ(m.campaignMission, 0);
  ASSERT_EQ(m.loseList.size(), 2u);
  EXPECT_EQ(m.loseList[0].type, CMission::kTimeLimit);
  // The limit is held in ticks, 4800 for each unit of the session's setting, so 2 gives 9600. At
  // sixteen ticks a second one unit is five minutes.
  EXPECT_EQ(m.loseList[0].parameter, 2u * 4800u);
  EXPECT_EQ(m.loseList[1].type, CMission::kLastShipStanding);
  EXPECT_TRUE(m.winList.empty());
  // Six starts, two players: ships 0 and 1 are theirs, the AI ships follow at once.
  const auto* remote = dynamic_cast<const CMobileWithSails*>(game.GetMobileById(1));
  ASSERT_NE(remote, nullptr);
  EXPECT_EQ(remote->GetName(), "Player 1");
  EXPECT_EQ(remote->GetNation(), 1) << "the nation of the slot's info byte";
  EXPECT_EQ(remote->GetClassCode(), kClass38Gunner) << "the ship choice 3 of the info byte: 8 - 3 = 5, the 38-gunner";
  // Unlike the help record of a campaign, the four starts without a player set no ids aside, so
  // the first AI ship gets id 2 and not 6.
  const CMobileObject* firstAi = game.GetMobileById(2);
  ASSERT_NE(firstAi, nullptr);
  EXPECT_TRUE(firstAi->IsAiControlled());
  EXPECT_EQ(game.players.slots[1].mobileId, 1);
  EXPECT_EQ(game.MainViewport()->TrackedId(), 0) << "this peer's views follow its own ship only";
}

TEST_F(LoadFixture, ALoadedMissionTicksItsPipelineInOrderAndATimeLimitedOneIsLostAtItsLimit) {
  // The third mission of a campaign has the sample's time limit; its win needs a cargo the
  // player does not carry.
  ASSERT_TRUE(LoadCampaign(0, 3)) << DebugOutput();
  CMission& m = *game.Mission();
  // The clock comes first and the loss of the player's ship second, so the loss at the end of the
  // test must be told apart from a sunk ship.
  ASSERT_EQ(m.loseList.size(), 2u);
  EXPECT_EQ(m.loseList[0].type, CMission::kTimeLimit);
  EXPECT_EQ(m.loseList[0].parameter, sample::kSampleTimeLimit);
  game.flow.state = kStateSeaView;  // the briefing is over
  std::vector<CMission::Stage> stages;
  // The mission reports each stage as it enters it. The observer fills a local vector and is
  // removed after one tick, before the long run to the limit.
  m.stageObserver = [&](CMission::Stage s) { stages.push_back(s); };
  game.ProcessTick(0);
  using S = CMission::Stage;
  // The order is part of the rules: the counter rises before the end test, so that test sees the
  // number of the current tick, and a mission is judged before the world and the ships move.
  EXPECT_EQ(stages, (std::vector<S>{S::kEvents, S::kCount, S::kEndTest, S::kWorld, S::kProjectiles, S::kMobiles,
                                     S::kSeaViewEffects, S::kMainViewport, S::kRadarViewport, S::kLandPorts}));
  m.stageObserver = nullptr;
  EXPECT_EQ(h.windows().SeaView()->messageText, "Captain, the enemy was sighted to the east.") << "the help marker near the start";
  // A marker is used up when its message is shown, so the captain does not repeat it.
  EXPECT_TRUE(m.helpList.empty());
  while (game.flow.state == kStateSeaView && m.tickCounter < sample::kSampleTimeLimit) game.ProcessTick(0);
  EXPECT_EQ(game.flow.state, kStateSeaView) << "tick " << m.tickCounter << " is not past the limit";
  // The limit itself still belongs to the mission: with the counter equal to the limit play goes
  // on, and the tick that takes it one past the limit loses.
  game.ProcessTick(0);
  EXPECT_EQ(m.tickCounter, sample::kSampleTimeLimit + 1);
  EXPECT_EQ(game.flow.state, kStateMissionOver);
  EXPECT_EQ(game.flow.missionWon, 0);
  EXPECT_NE(game.PlayerMobile(), nullptr) << "lost by the clock, not by the ship";
}

// A peer in its second game of a session must start where a peer in its first game does: the
// same seed gives the same initial wind and the same random state.
TEST_F(LoadFixture, TheSameSeedGivesTheSameInitialWindInASecondGame) {
  struct Start {
    int32_t windStrength;
    int32_t windDirection;
    uint16_t randomState;
  };
  std::vector<Start> starts;
  for (int g = 0; g < 2; ++g) {
    // Seeding again before each game puts the table and its cursor back. The second load then
    // differs from the first just by what the earlier game left behind, which is what the
    // comparison looks for.
    h.Post(RANDOM_SEED, 0, 1);
    h.Pump();
    ASSERT_TRUE(LoadMap(3, 2)) << DebugOutput();
    starts.push_back({game.World()->windStrength, game.World()->windDirection, h.game().Random().StateWord()});
    game.DestroyWorld();
  }
  EXPECT_EQ(starts[1].windStrength, starts[0].windStrength);
  EXPECT_EQ(starts[1].windDirection, starts[0].windDirection);
  EXPECT_EQ(starts[1].randomState, starts[0].randomState);
  // If the load drew nothing, equal states would prove little, so this shows that random numbers
  // were really used.
  EXPECT_NE(starts[0].randomState & 0x0800, 0) << "the load drew from the table";
}

// A world file put together from the sample's land and sections, to be spoiled by a test.
struct WorldFileParts {
  sample::SampleLand land;
  std::vector<Section> sections;
  // Kept as a member so that a test can write a file of another version with otherwise good
  // contents.
  uint32_t version = worldfile::kVersion;

  static WorldFileParts Campaign() {
    WorldFileParts p{sample::MakeCampaignLand(), {}, worldfile::kVersion};
    // Made after the land, because the scenario takes its places from it. A test that spoils the
    // land afterwards leaves the sections as they were.
    p.sections = sample::MakeCampaignWorldSections(sample::ScenarioLand::Of(p.land));
    return p;
  }
  static WorldFileParts Deathmatch(int map) {
    WorldFileParts p{sample::MakeDeathmatchLand(map), {}, worldfile::kVersion};
    p.sections = sample::MakeDeathmatchWorldSections(map, sample::ScenarioLand::Of(p.land));
    return p;
  }
  // Sections are encoded one by one because their lengths vary, and the place of a section in the
  // file follows from the lengths of those before it.
  std::vector<std::vector<uint8_t>> Bodies() const {
    std::vector<std::vector<uint8_t>> bodies;
    for (const Section& s : sections) bodies.push_back(sample::EncodeMissionSection(s));
    return bodies;
  }
  std::vector<uint8_t> Encode() const { return sample::EncodeWorldFile(sample::EncodeLandSection(land), Bodies(), version); }
  // The file cut short n bytes into section i (at its length word when n is 0).
  std::vector<uint8_t> CutInSection(size_t i, size_t n) const {
    std::vector<uint8_t> bytes = Encode();
    // The bytes kept must be fewer than those the file has, since resize would otherwise pad it
    // with zeros. With n = 2 the file ends inside the section's length word; with n = 10 in
    // section 40 the length can be read but claims more than is left.
    bytes.resize(sample::SectionOffset(sample::EncodeLandSection(land).size(), Bodies(), i) + n);
    return bytes;
  }
};

TEST_F(LoadFixture, AWaypointBecomesTheCentreOfItsTileAndRoutesKeepTenPoints) {
  WorldFileParts p = WorldFileParts::Campaign();
  std::vector<worldfile::TilePoint>& route = p.sections[0].ships[1].waypoints;
  // Replaces the sample's route: one point at column 3, row 5, then nineteen more in row 20,
  // twenty in total.
  route = {{3, 5}};
  for (uint16_t k = 1; k < 20; ++k) route.push_back({static_cast<uint16_t>(10 + k), 20});
  ASSERT_TRUE(plat::writeFileAtomic(WorldFilePath("veyra.vyd"), p.Encode()));
  ASSERT_TRUE(LoadCampaign(0, 1)) << DebugOutput();
  const CMobileObject* enemy = game.GetMobileById(1);
  ASSERT_NE(enemy, nullptr);
  // Column 3 gives 3 * 64 + 32 = 224 and row 5 gives 5 * 64 + 32 = 352. The ship starts at its
  // first waypoint.
  EXPECT_EQ(enemy->GetPosition(), (IntPoint{224, 352}));
  ASSERT_NE(enemy->GetRoute(), nullptr);
  EXPECT_EQ(enemy->GetRoute()->GetCount(), 10) << "twenty waypoints, of which a route keeps ten";
}

// One way a world file or a mission start can be bad.
struct BadLoad {
  // Becomes the ending of the test's name, so it must be unique in the table and made of letters,
  // digits and underscores.
  const char* name;
  bool network;
  // Read as the side for a campaign and as the number of players for a network game; the next
  // field is likewise a mission or a map.
  uint32_t sideOrPlayers;
  uint32_t missionOrMap;
  // Writes the file the load will read (or removes it); empty: the generated one stays.
  std::function<std::vector<uint8_t>()> file;
  // A piece of the debug output, not the whole line, so it should be long enough to tell this
  // error from its neighbours.
  const char* error;
};

// Takes the fixture's loading helpers and gets one bad case per run from the table below.
class LoadRefusal : public LoadFixture, public ::testing::WithParamInterface<BadLoad> {};

// Returns a recipe and not the bytes, so a file is built when its test runs rather than when the
// table is set up. A good file is made first and one thing in it spoiled, which leaves a single
// reason for the refusal.
std::function<std::vector<uint8_t>()> Campaign(std::function<void(WorldFileParts&)> spoil) {
  return [spoil] {
    WorldFileParts p = WorldFileParts::Campaign();
    spoil(p);
    return p.Encode();
  };
}
// The same for a multiplayer file. It builds map 3, and the test writes it under that map's name,
// so a case using it must load map 3.
std::function<std::vector<uint8_t>()> Map3(std::function<void(WorldFileParts&)> spoil) {
  return [spoil] {
    WorldFileParts p = WorldFileParts::Deathmatch(3);
    spoil(p);
    return p.Encode();
  };
}

TEST_P(LoadRefusal, NamesWhatWasWrongLeavesNothingAndGoesBackToTheFrontEnd) {
  const BadLoad& c = GetParam();
  // The fixed map name matters just for cases that bring a file. Those for map 11 and for seven
  // players bring none and are refused for their numbers.
  const std::string name = c.network ? "dmatch03.vyd" : "veyra.vyd";
  if (c.file) {
    const std::vector<uint8_t> bytes = c.file();
    // An empty result asks for the file to be removed; a missing function, tested above, leaves
    // the generated file alone.
    if (bytes.empty()) ASSERT_TRUE(plat::removeFile(WorldFilePath(name)));
    else ASSERT_TRUE(plat::writeFileAtomic(WorldFilePath(name), bytes));
  }
  const bool loaded = c.network ? LoadMap(c.missionOrMap, c.sideOrPlayers) : LoadCampaign(c.sideOrPlayers, c.missionOrMap);
  EXPECT_FALSE(loaded);
  const std::string out = DebugOutput();
  EXPECT_NE(out.find("Couldn't open/create mission file: "), std::string::npos) << out;
  EXPECT_NE(out.find(c.error), std::string::npos) << out;
  EXPECT_EQ(game.flow.state, kStateFrontEnd) << "not left on the loading screen";
  // The load helper closed the front end and made the per-game objects before it called the load,
  // so the refusal had to undo that work for these checks to hold.
  EXPECT_NE(game.FrontEnd(), nullptr);
  EXPECT_EQ(game.Mission(), nullptr);
  EXPECT_EQ(game.Mobiles(), nullptr);
  EXPECT_EQ(game.Land(), nullptr);
  EXPECT_EQ(game.World(), nullptr);
  EXPECT_EQ(game.PlayerMobile(), nullptr);
  EXPECT_EQ(game.MainViewport(), nullptr);
  EXPECT_NE(game.flow.missionHalted, 0) << "no tick runs a mission";
}

// No bytes at all stands for no file. The case of an empty file therefore returns one byte, which
// is too little to hold a version.
std::vector<uint8_t> NoFile() { return {}; }

INSTANTIATE_TEST_SUITE_P(
    Files, LoadRefusal,
    ::testing::Values(
        BadLoad{"MissingFile", false, 0, 1, NoFile, "the file is missing"},
        BadLoad{"Version6", false, 0, 1, Campaign([](WorldFileParts& p) { p.version = 6; }), "version 6 is not 7"},
        BadLoad{"EmptyFile", false, 0, 1, [] { return std::vector<uint8_t>{0x07}; }, "the file is empty"},
        BadLoad{"CutInTheLand", false, 0, 1,
                [] {
                  // A good file cut after 200 bytes ends within the land section. The expected
                  // text stops at the section's name, so the exact complaint of the land reader is
                  // left open.
                  std::vector<uint8_t> bytes = WorldFileParts::Campaign().Encode();
                  bytes.resize(200);
                  return bytes;
                },
                "land section: "},
        BadLoad{"BadPortNationInTheLand", false, 0, 1, Campaign([](WorldFileParts& p) { p.land.ports[0].nationCode = 13; }),
                "land section: port 0 (Kestrel Bay) has nation code 13"},
        BadLoad{"SectionCount73", false, 0, 1, Campaign([](WorldFileParts& p) { p.sections.pop_back(); }),
                "section count 73 is not 74"},
        BadLoad{"CutInASkippedSection", false, 0, 1, [] { return WorldFileParts::Campaign().CutInSection(40, 10); },
                "section 40 claims"},
        BadLoad{"CutAtASectionLength", false, 0, 1, [] { return WorldFileParts::Campaign().CutInSection(73, 2); },
                "the length of section 73 runs past the end of the file"},
        BadLoad{"BadShipInTheMission", false, 0, 1, Campaign([](WorldFileParts& p) { p.sections[0].ships[1].nation = 0; }),
                "section 0: ship 1: nation index 0 is not 1..12"},
        BadLoad{"PlayerShipInTheSharedSection", false, 0, 1,
                Campaign([](WorldFileParts& p) { p.sections[73].ships[0].playerFlag = 1; }),
                "section 73: ship 0: the shared section holds no player's ship"},
        BadLoad{"DarnMission5OfTheWrongKind", false, 1, 5, Campaign([](WorldFileParts& p) { p.sections[28].kind = 2; }),
                "section 28: kind 2 where kind 3 belongs"},
        BadLoad{"NoPlayersShip", false, 0, 1, Campaign([](WorldFileParts& p) { p.sections[0].ships[0].playerFlag = 0; }),
                "no ship of the section is the player's"},
        BadLoad{"PortTextOfNoPort", false, 0, 1,
                Campaign([](WorldFileParts& p) { p.sections[0].portTexts.push_back({99, "Nowhere"}); }),
                "the land has no port 99"},
        BadLoad{"ItemInNoPort", false, 0, 1,
                Campaign([](WorldFileParts& p) { p.sections[0].items.push_back({2, "Gold", 1, 6}); }),
                "the land has no port 6"},
        BadLoad{"ItemForAShipOutsideTheMission", false, 0, 1,
                Campaign([](WorldFileParts& p) { p.sections[0].items.push_back({3, "Traitor", 0, 50}); }),
                "item 3 cannot go to ship 50"},
        BadLoad{"ItemZero", false, 0, 1, Campaign([](WorldFileParts& p) { p.sections[0].items.push_back({0, "Nothing", 0, 1}); }),
                "item 0 cannot go to ship 1"},
        BadLoad{"WaypointOffTheLand", false, 0, 1,
                Campaign([](WorldFileParts& p) { p.sections[0].ships[1].waypoints[0] = {1024, 10}; }),
                "waypoint (1024, 10) lies off the 1024 x 768 tiles of the land"},
        BadLoad{"Side4", false, 4, 1, nullptr, "side 4 has no campaign"},
        BadLoad{"AnglishMission25", false, 0, 25, nullptr, "campaign 0 has no mission 25"},
        BadLoad{"PirateMission13", false, 2, 13, nullptr, "campaign 2 has no mission 13"},
        BadLoad{"MissionZero", false, 0, 0, nullptr, "campaign 0 has no mission 0"},
        BadLoad{"MapWithAnObjective", true, 2, 3,
                Map3([](WorldFileParts& p) { p.sections[72].objectives = {{1, 0, 0}}; }),
                "section 72: a section of kind 6 may hold no objective"},
        BadLoad{"Map11", true, 2, 11, nullptr, "no mission to start"},
        BadLoad{"SevenPlayers", true, 7, 3, nullptr, "no mission to start"}),
    [](const ::testing::TestParamInfo<BadLoad>& info) { return std::string(info.param.name); });

TEST_F(LoadFixture, APlayerWhoseSlotIsNotInUseHasNoShipAndTheMapIsRefused) {
  BeginGame(true);
  game.SetPlayerSlot(0, 100, true, 0x30);  // only slot 0 in use; the start names three players
  // The three players asked for do not match the one slot in use. Start 2 is ship 1, counted from
  // zero, and it has no player to sail it, so the whole map is refused and not loaded short of a
  // ship.
  EXPECT_FALSE(game.LoadMission(true, true, 3, 3, 3, 3));
  EXPECT_NE(DebugOutput().find("section 72: ship 1 (\"Start 2\") cannot be created"), std::string::npos) << DebugOutput();
  EXPECT_EQ(game.flow.state, kStateFrontEnd);
}

TEST_F(LoadFixture, AMissingFileIsShownToThePlayerByItsPath) {
  ASSERT_TRUE(plat::removeFile(WorldFilePath("dmatch07.vyd")));
  // Boxes shown earlier are forgotten, so the counts below are those of the two failed loads.
  h.backend().clearMessageBoxes();
  EXPECT_FALSE(LoadMap(7, 2));
  ASSERT_EQ(h.backend().messageBoxes().size(), 1u);
  // The player sees the game's own form of the path, with backslashes, not the path the test used
  // to remove the file.
  EXPECT_EQ(h.backend().messageBoxes()[0].text, "Missing multiplayer file: " + game.DataFolder() + "Editor Files\\dmatch07.vyd");
  ASSERT_TRUE(plat::removeFile(WorldFilePath("veyra.vyd")));
  // The second failure follows the first in the same game and must add exactly one box, with the
  // wording for a campaign's world file.
  EXPECT_FALSE(LoadCampaign(0, 1));
  ASSERT_EQ(h.backend().messageBoxes().size(), 2u);
  EXPECT_EQ(h.backend().messageBoxes()[1].text, "Missing world file: " + game.DataFolder() + "Editor Files\\veyra.vyd");
}

TEST_F(LoadFixture, AfterARefusedLoadTheNextGameLoads) {
  // The file ends just before section 30, while mission 1 is section 0 and intact. It is refused
  // all the same, because the load has to pass the later sections to reach the shared one at the
  // end.
  ASSERT_TRUE(plat::writeFileAtomic(WorldFilePath("veyra.vyd"), WorldFileParts::Campaign().CutInSection(30, 0)));
  EXPECT_FALSE(LoadCampaign(0, 1));
  ASSERT_TRUE(plat::writeFileAtomic(WorldFilePath("veyra.vyd"), WorldFileParts::Campaign().Encode()));
  EXPECT_TRUE(LoadCampaign(0, 1)) << DebugOutput();
  EXPECT_NE(game.PlayerMobile(), nullptr);
}

// Every peer runs the same ships whichever slot is its own: the state checksums of two peers
// with different local players agree tick by tick.
TEST(MissionLockStep, PeersWithDifferentLocalPlayersRunTheSameMap) {
  std::vector<std::vector<uint32_t>> runs;
  for (uint32_t local : {0u, 1u}) {
    // A harness of its own for each peer, so nothing can carry over from the first run to the
    // second.
    harness::GameHarness h;
    ASSERT_TRUE(h.Start());
    h.Advance(5000);
    CGame& game = h.game();
    plat::CrtRandom generator;
    // Both peers fill their tables from the same seed with a fresh generator, as a shared start
    // would have them do.
    h.game().Random().Seed(4321, generator);
    game.DestroyFrontEnd();
    game.Rules().networkGame = true;
    game.Rules().removalRules = 1;
    game.CreateWorld();
    game.CreateRouter(true);
    for (uint32_t i = 0; i < 3; ++i) {
      // The slots are the same on both peers except for the flag that marks the local one. Ship
      // choices 2, 3 and 4 and nations 0, 1 and 2 give the players different ships, so a mix-up of
      // slots would change the checksums.
      game.SetPlayerSlot(i, 100 + i, i == local, static_cast<uint8_t>(((2 + i) << 4) | i));
      game.players.slots[i].name = "Player " + std::to_string(i);
    }
    ASSERT_TRUE(game.LoadMission(true, true, 3, 5, 5, 3)) << h.system().capturedDebugOutput();
    // Makes sure the two runs really differ in whose ship is the local one; otherwise the
    // comparison would be of a run with itself.
    ASSERT_EQ(game.PlayerMobileId(), local);
    std::vector<uint32_t> checksums;
    // Past the first change of the wind, which draws from the game random table.
    for (int t = 0; t < 1000; ++t) {
      game.Mission()->MissionTick();
      // Taken after each tick, so the first differing entry tells at which tick the peers parted.
      checksums.push_back(game.ComputeStateChecksum());
    }
    runs.push_back(checksums);
    game.DestroyWorld();
  }
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_NE(runs[0].front(), runs[0].back()) << "the run changed the state it compares";
}

}  // namespace
