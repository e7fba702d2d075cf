// The mission: its start, objectives and end test, the tick's pipeline, help markers, scripts and events, and its ships.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/Game.h"
#include "core/Mission.h"
#include "core/ProcessState.h"
#include "frontend/GameWindows.h"
#include "graphics/Viewport.h"
#include "platform/CrtRandom.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "platform/headless/HeadlessBackend.h"
#include "sim/Behavior.h"
#include "sim/Land.h"
#include "sim/Launch.h"
#include "sim/MobileContainer.h"
#include "sim/MobileFactoryShips.h"
#include "sim/MobileObject.h"
#include "sim/MobileShip.h"
#include "sim/MobileWithSails.h"
#include "sim/OutlineMgr.h"
#include "sim/Port.h"
#include "sim/WaypointRoute.h"
#include "sim/World.h"
#include "tests/core/RecordingApp.h"
#include "tests/harness/GameHarness.h"
#include "tools/sample/SampleLand.h"
#include "windows/HighSeaWnd.h"

namespace {

using Stage = CMission::Stage;

// Points are stored in list order and count rises with each one, so count doubles as the next free
// index. The list must fit the record's points array.
WaypointRouteRecord Route(std::initializer_list<IntPoint> points) {
  WaypointRouteRecord r;
  for (const IntPoint& p : points) r.points[r.count++] = p;
  return r;
}

// A headless game with its per-game objects and the sample compact land (ports 0..5 owned by
// nations 0..5), without a window system or files.
struct MissionFixture : ::testing::Test {
  // Declaration order matters here: the scope takes process, system takes backend and game takes
  // windows.Ui(), so each member is built after the one it refers to and destroyed before it.
  ProcessState process;
  ScopedProcessState scope{process};
  plat::HeadlessBackend backend{plat::HeadlessOptions{}};
  plat::System system{backend};
  CGameWindows windows;
  CGame game{windows.Ui()};

  // The random table is seeded before the world is made, and the land is loaded before
  // World()->Init(). A failed ASSERT ends SetUp early; the test body is then skipped, but TearDown
  // still runs.
  void SetUp() override {
    system.setDebugOutputToStderr(false);
    system.captureDebugOutput(true);
    plat::CrtRandom generator;
    game.Random().Seed(7, generator);
    COutlineMgr::BuildOutlines();
    game.Rules().networkGame = false;
    game.CreateWorld();
    const std::vector<uint8_t> section = sample::EncodeLandSection(sample::MakeCompactLand());
    plat::ByteReader in(section);
    std::string error;
    ASSERT_TRUE(game.LoadLandSection(in, error)) << error;
    game.World()->Init();
    // Ticks in these tests need both values: with loading set a tick runs just the pipeline, and
    // the end tests check that the state leaves kStateSeaView.
    game.flow.loading = 0;
    game.flow.state = kStateSeaView;
  }
  void TearDown() override { game.DestroyWorld(); }

  // A new mission in the game's place (the one before is deleted).
  CMission& Campaign(int32_t c, uint32_t m) {
    // A reference from an earlier Campaign or Multiplayer call dangles after this. Ships belong to
    // the game, not to the mission, so pointers to them stay good across the change.
    CMission& mission = game.NewMission();
    EXPECT_TRUE(mission.StartCampaignMission(c, m));
    return mission;
  }
  CMission& Multiplayer() {
    // The rule is switched on before the mission is made, and no helper here switches it off
    // again, so it holds for the rest of the test.
    game.Rules().networkGame = true;
    CMission& mission = game.NewMission();
    mission.StartMultiplayerMission();
    return mission;
  }
  // Makes a 38-gunner and wakes it: the distance of 0 counts as near enough to be active. A test
  // that needs a sleeping ship calls CreateShip itself and leaves that step out.
  CMobileShip* Warship(int32_t nation, IntPoint at, bool ai = true, const std::string& name = "Test") {
    CMobileShip* ship = CreateShip(*game.Mobiles(), "Captain Test", name, kClass38Gunner, nation, 1, 2, ai);
    ship->SetPosition(at);
    ship->SetActiveByDistance(0);
    return ship;
  }
  // A human ship of nation 0. The other two player pointers stay null, which is enough for tests
  // that reach the ship as the plain player mobile.
  CMobileShip* Player(IntPoint at) {
    CMobileShip* ship = Warship(0, at, false, "Resolute");
    game.SetPlayerShipPointers(ship, nullptr, nullptr);
    return ship;
  }
  IntPoint Dock(uint32_t port) const { return game.Land()->GetPort(port)->GetDockPoint(); }
  // The stages one mission tick ran.
  std::vector<Stage> Tick() {
    std::vector<Stage> stages;
    // The observer holds a reference to the local list, so it must be detached before the return.
    // The mission is looked up again after the tick because the tick may have ended with no
    // mission in the game.
    game.Mission()->stageObserver = [&](Stage s) { stages.push_back(s); };
    game.Mission()->MissionTick();
    if (game.Mission() != nullptr) game.Mission()->stageObserver = nullptr;
    return stages;
  }
};

// --- Start ------------------------------------------------------------------------------------

TEST_F(MissionFixture, ACampaignStartsOnlyWithinItsMissionsAndSetsTheNightMissions) {
  struct Case {
    int32_t campaign;
    uint32_t mission;
    bool accepted;
    bool night;
  };
  // The accepted numbers run from 1 to the campaign's last mission: 24 in campaign 0, 12 in
  // campaign 2. Campaigns 4, 6 and -1 are refused outright, while 5 is accepted.
  const Case cases[] = {{0, 1, true, false}, {0, 4, true, true},   {0, 24, true, false}, {0, 25, false, false},
                        {1, 5, true, true},  {1, 6, true, false},  {2, 12, true, true},  {2, 13, false, false},
                        {3, 11, true, true}, {5, 6, true, true},   {4, 1, false, false}, {6, 1, false, false},
                        {-1, 1, false, false}, {0, 0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.campaign) + "/" + std::to_string(c.mission));
    // This mission stands alone and is not installed in the game; starting it still writes the
    // game's flow flags. Night is cleared first, so a 1 left by the case before cannot pass for
    // this one's result.
    CMission m(game);
    game.flow.night = 0;
    EXPECT_EQ(m.StartCampaignMission(c.campaign, c.mission), c.accepted);
    if (!c.accepted) continue;
    EXPECT_EQ(game.flow.night, c.night ? 1 : 0);
    EXPECT_EQ(m.missionIndex, c.mission - 1);
    EXPECT_EQ(game.flow.missionHalted, 0);
  }
  // Mission 0/1 is a day mission in the table above, so a night flag of 1 here can come from the
  // setting alone.
  game.settings.nightRequested = 1;
  CMission day(game);
  day.StartCampaignMission(0, 1);
  EXPECT_EQ(game.flow.night, 1) << "the night-mission debug flag forces it";
}

TEST_F(MissionFixture, MoviesOpenTheOddCampaignMissionsAndCloseTheLastOnes) {
  struct Case {
    int32_t campaign;
    uint32_t mission;
    int32_t movie;  // -1 none
  };
  // The opening movie is the campaign's first plus half the mission index. Mission 0/23 gives 2 +
  // 22 / 2 = 13, and 2/11 gives 28 + 10 / 2 = 33. Even missions have none, nor does 2/13, which is
  // odd but past the campaign's end.
  const Case cases[] = {{0, 1, 2},   {0, 23, 13}, {0, 2, -1},  {1, 1, 15}, {1, 23, 26},
                        {2, 1, 28},  {2, 11, 33}, {2, 13, -1}, {3, 1, 35}, {3, 11, 40}, {4, 1, -1}};
  for (const Case& c : cases) {
    int32_t movie = -1;
    EXPECT_EQ(CMission::GetMissionMovie(c.campaign, c.mission, movie), c.movie >= 0) << c.campaign << "/" << c.mission;
    if (c.movie >= 0) {
      EXPECT_EQ(movie, c.movie);
    }
  }
  struct End {
    int32_t campaign;
    uint32_t mission;
    int32_t movie;
  };
  // Each end movie is the number after the campaign's last opening one: 13 is followed by 14, 26
  // by 27, 33 by 34 and 40 by 41. Mission 0/23 is one short of the last and so has none.
  for (const End& e : {End{0, 24, 14}, End{1, 24, 27}, End{2, 12, 34}, End{3, 12, 41}, End{0, 23, -1}, End{5, 12, -1}}) {
    CMission m(game);
    m.StartCampaignMission(e.campaign, e.mission);
    int32_t movie = -1;
    EXPECT_EQ(m.GetCampaignEndMovie(movie), e.movie >= 0) << e.campaign << "/" << e.mission;
    if (e.movie >= 0) {
      EXPECT_EQ(movie, e.movie);
    }
  }
}

// --- Objectives and the end test ----------------------------------------------------------------

TEST_F(MissionFixture, EachObjectiveTypeTestsItsSubject) {
  CMission& m = Campaign(0, 1);
  CMobileShip* player = Player(Dock(0));  // human, at port 0's dock
  // The two other ships sit at different distances on purpose. The human one, 200 units off its
  // dock, is too far to count as near, while the AI one counts at 300, so the limit depends on who
  // steers.
  CMobileShip* ai = Warship(8, {Dock(1).x + 300, Dock(1).y});
  CMobileShip* far = Warship(3, {Dock(2).x + 200, Dock(2).y}, false);
  player->AddCargoItem(33, 2000.0f, 1, 1, false);
  m.tickCounter = 10;
  const uint16_t gone = 99;
  struct Case {
    int32_t type;
    uint32_t subject;
    uint32_t parameter;  // as the world file gives it
    bool holds;
    const char* what;
  };
  // What a missing subject means depends on the type. A missing ship fails types 1, 3 and 4 but
  // satisfies 2 and 5; a missing port satisfies 4, 6 and 7. For type 3 the file's item number is
  // turned into a cargo kind, so parameter 3 finds the kind 33 loaded above.
  const Case cases[] = {
      {1, player->GetId(), 0, true, "the ship exists"},
      {1, gone, 0, false, "a missing ship does not"},
      {2, gone, 0, true, "a missing ship is gone"},
      {2, ai->GetId(), 0, false, "an existing one is not"},
      {3, player->GetId(), 3, true, "item 3 is kind 33"},
      {3, player->GetId(), 4, false, "item 4 is not aboard"},
      {3, gone, 3, false, "a missing ship carries nothing"},
      {4, player->GetId(), 0, true, "a human ship at the dock"},
      {4, far->GetId(), 2, false, "a human ship 200 units off is not near"},
      {4, ai->GetId(), 1, true, "an AI ship 300 units off is"},
      {4, ai->GetId(), 99, true, "no such port"},
      {4, gone, 0, false, "no such ship"},
      {5, ai->GetId(), 8, true, "the nation matches"},
      {5, ai->GetId(), 0, false, "it does not"},
      {5, gone, 0, true, "a missing ship counts as taken"},
      {6, 0, 9, false, "a port holds no item"},
      {6, 99, 9, true, "no such port"},
      {7, 2, 2, true, "port 2 belongs to nation 2"},
      {7, 2, 3, false, "not to nation 3"},
      {7, 200, 0, true, "no such port"},
      {8, 0, 10, false, "tick 10 is not past 10"},
      {8, 0, 9, true, "tick 10 is past 9"},
      {9, 0, 0, false, "three sailing ships are left"},
      {0, 0, 0, false, "no type 0"},
      {10, 0, 0, false, "no type 10"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CMission::CMissionObjective(c.type, c.subject, c.parameter).TestObjective(game, m.tickCounter), c.holds) << c.what;
  // With both others deleted the player's ship is the last one sailing. Type 9 failed with three
  // ships and holds with one, whatever its subject and parameter.
  game.Mobiles()->DeleteMobile(far->GetId());
  game.Mobiles()->DeleteMobile(ai->GetId());
  EXPECT_TRUE(CMission::CMissionObjective(9, 0, 0).TestObjective(game, 0)) << "one sailing ship left";
}

// Both lists hold at tick 1: ship 50 does not exist, and 1 is past the limit of 0. TestMissionEnd
// returns true to say that the mission ended, and the separate result of 0 says that it was lost.
TEST_F(MissionFixture, ALoseObjectiveBeatsAWinOneInTheSameTick) {
  CMission& m = Campaign(0, 1);
  m.AddWinObjective(CMission::kShipGone, 50, 0);  // holds: no ship 50
  m.AddTimeLimitObjective(0);                       // holds from tick 1
  m.tickCounter = 1;
  int32_t result = -1;
  EXPECT_TRUE(m.TestMissionEnd(result));
  EXPECT_EQ(result, 0);
}

// An empty win list counts as won in a campaign. Set-up adds one lose objective for the player's
// ship, which still exists, so the first end test finds a win and pays the reward into slot 0.
TEST_F(MissionFixture, ACampaignMissionWithNothingToWinIsWonOnItsFirstTick) {
  CMission& m = Campaign(0, 1);
  Player({2000, 600});
  ASSERT_TRUE(m.SetupMissionObjectives());
  EXPECT_EQ(m.loseList.size(), 1u) << "only the player's ship must stay";
  Tick();
  EXPECT_EQ(game.flow.state, kStateMissionOver);
  EXPECT_EQ(game.flow.missionWon, 1);
  EXPECT_EQ(game.players.slots[0].moneyEarned, 1000) << "the reward of the first Anglish mission";
}

TEST_F(MissionFixture, AMultiplayerTimeLimitOf4800EndsTheGameWhenTheCountReaches4801) {
  CMission& m = Multiplayer();
  // One unit of the time limit is 4800 ticks. The comparison is strict, so the tick that reaches
  // 4800 plays on and the next one ends the game.
  m.AddTimeLimitObjective(1 * CMission::kTicksPerTimeLimitUnit);
  int32_t result = -1;
  m.tickCounter = 100;
  EXPECT_FALSE(m.TestMissionEnd(result)) << "a multiplayer mission is never won";
  // The count rises before the end test within a tick. Starting from 4799, this tick tests 4800
  // and the following one tests 4801.
  m.tickCounter = 4799;
  Tick();
  EXPECT_EQ(game.flow.state, kStateSeaView) << "tick 4800 is not past the limit";
  const std::vector<Stage> last = Tick();
  EXPECT_EQ(m.tickCounter, 4801u);
  EXPECT_EQ(game.flow.state, kStateMissionOver);
  EXPECT_EQ(game.flow.missionWon, 0);
  EXPECT_EQ(last, (std::vector<Stage>{Stage::kCount, Stage::kEndTest})) << "the last tick runs no pipeline";
}

// Mission 16 of campaign 0 has index 15, and there AddWinObjective discards kShipGone but keeps
// kShipExists, leaving one entry. Its neighbour 0/15 and the same number in campaign 1 keep both,
// so campaign and index must both match.
TEST_F(MissionFixture, TheFifteenthAnglishIndexDropsItsSinkingObjectives) {
  for (const auto& [campaign, number, kept] : {std::tuple{0, 16u, false}, std::tuple{0, 15u, true}, std::tuple{1, 16u, true}}) {
    CMission m(game);
    m.StartCampaignMission(campaign, number);
    m.AddWinObjective(CMission::kShipGone, 3, 0);
    m.AddWinObjective(CMission::kShipExists, 3, 0);
    EXPECT_EQ(m.winList.size(), kept ? 2u : 1u) << campaign << "/" << number;
  }
}

// --- The tick -----------------------------------------------------------------------------------

TEST_F(MissionFixture, TheTickRunsItsStagesInOrderAndOnlyThePipelineWhileLoading) {
  CMission& m = Campaign(0, 1);
  Player({2000, 600});
  // Without an unmet win objective the empty list would win the mission on the first tick, and the
  // pipeline would not run. The player's ship is the first mobile made, so it has id 0.
  m.AddWinObjective(CMission::kShipGone, 0, 0);  // the player's ship: not yet
  const std::vector<Stage> pipeline = {Stage::kWorld,          Stage::kProjectiles,  Stage::kMobiles,
                                       Stage::kSeaViewEffects, Stage::kMainViewport, Stage::kRadarViewport,
                                       Stage::kLandPorts};
  // Events come before the count and the count before the end test, so a time limit is judged on
  // the tick just counted. The pipeline follows if the mission goes on.
  std::vector<Stage> full = {Stage::kEvents, Stage::kCount, Stage::kEndTest};
  full.insert(full.end(), pipeline.begin(), pipeline.end());
  EXPECT_EQ(Tick(), full);
  EXPECT_EQ(m.tickCounter, 1u);
  // Loading skips the events, the count and the end test together, so a mission can neither run
  // out of time nor be won while it is being built.
  game.flow.loading = 1;
  EXPECT_EQ(Tick(), pipeline) << "while a mission loads the clock stands still";
  EXPECT_EQ(m.tickCounter, 1u);
  game.flow.loading = 0;
  m.campaignMission = 0;
  EXPECT_EQ(Tick().front(), Stage::kCount) << "no scripted events outside a campaign";
  // Stages whose object is gone do not run: a mission in a game whose objects were deleted.
  game.DestroyWorld();
  // A multiplayer mission suits this step: it has no scripted events and is not won by an empty
  // win list. The tick therefore gets past the end test and reaches the pipeline, where no stage
  // finds its object.
  game.NewMission().StartMultiplayerMission();
  game.flow.loading = 0;
  EXPECT_EQ(Tick(), (std::vector<Stage>{Stage::kCount, Stage::kEndTest}));
}

TEST_F(MissionFixture, AWonCampaignMissionRecordsTheRewardAndTheShipsValueByTheCarryOverMask) {
  struct Case {
    int32_t campaign;
    uint32_t mission;
    int32_t nation;
    uint16_t reward;
    bool valueReported;
  };
  // Mask bit i + 1 reports the value after index i: Anglish 0xC67255 has bit 2, not bit 1.
  const Case cases[] = {{0, 1, 0, 1000, false}, {0, 2, 0, 1000, true}, {2, 1, 2, 2500, false}, {3, 2, 3, 2000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.campaign) + "/" + std::to_string(c.mission));
    // The case before left the state at kStateMissionOver, so it is put back to make the assertion
    // after the tick mean something.
    game.flow.state = kStateSeaView;
    Campaign(c.campaign, c.mission);
    CMobileShip* ship = Warship(c.nation, {3000, 600}, false);
    // The cargo gives the ship a value above zero. A bonus of 0 then shows that the value was held
    // back, not that there was nothing to report.
    ship->AddCargoItem(24, 500.0f, 1, 4, false);
    game.SetPlayerShipPointers(ship, nullptr, nullptr);
    Tick();
    ASSERT_EQ(game.flow.state, kStateMissionOver);
    EXPECT_EQ(game.players.slots[0].moneyEarned, c.reward);
    EXPECT_EQ(game.players.slots[0].missionBonus, c.valueReported ? ship->GetValue() : 0u);
    EXPECT_GT(ship->GetValue(), 0u);
    // The game lets go of the ship before it is deleted; otherwise its player pointers would
    // dangle into the next case.
    game.SetPlayerShipPointers(nullptr, nullptr, nullptr);
    game.Mobiles()->DeleteMobile(ship->GetId());
  }
}

// Winning mission 1 asks the captain records where the next mission's carry-over goes. They may
// give a path, answer that no file can be kept, or keep no campaign at all. The last two both
// write nothing, but just the first of them warns the player.
TEST_F(MissionFixture, AWonCampaignMissionIsWrittenWhereTheRecordsSayAndRecordedOnlyOnceWritten) {
  const std::string file = harness::MakeTempFolder("carry-over") + "/m0eng1.slt";
  const struct Case {
    const char* name;
    std::optional<std::string> path;
    bool written;
    bool told;  // the player is told that the campaign cannot be kept
  } cases[] = {
      {"a file", file, true, false},
      {"no file can be kept", std::string{}, false, true},
      {"no campaign is kept", std::nullopt, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The records object lives for one pass of the loop, which is why the game gets a default app
    // again at the end of the pass.
    RecordingCaptainRecords records;
    records.carryOverFile = c.path;
    game.SetApp({.captains = records});
    game.settings.captainName = "Anne";
    backend.clearMessageBoxes();
    game.flow.state = kStateSeaView;
    Campaign(0, 1);
    CMobileShip* ship = Warship(0, {3000, 600}, false);
    ship->AddCargoItem(24, 500.0f, 1, 4, false);
    game.SetPlayerShipPointers(ship, nullptr, nullptr);
    Tick();
    ASSERT_EQ(game.flow.state, kStateMissionOver);
    using Asked = std::vector<std::tuple<std::string, int32_t, uint32_t>>;
    // The mission won has index 0 and the one that reads the file has index 1, hence the tuple of
    // captain Anne, campaign 0 and index 1. The name is asked for in all three cases.
    EXPECT_EQ(records.named, (Asked{{"Anne", 0, 1}})) << "named after the mission that reads it, by its index";
    // Recording depends on the file having been written, so the records do not point to a
    // carry-over that is not on disk.
    EXPECT_EQ(records.recorded, (c.written ? Asked{{"Anne", 0, 1}} : Asked{}));
    EXPECT_EQ(plat::resolvePath(file).has_value(), c.written);
    EXPECT_EQ(backend.messageBoxes().size(), c.told ? 1u : 0u);
    // The file is removed after each case, so a later case that must not write one cannot find
    // this one's.
    plat::removeFile(file);
    game.SetPlayerShipPointers(nullptr, nullptr, nullptr);
    game.Mobiles()->DeleteMobile(ship->GetId());
    game.SetApp({});
  }
}

// --- Help markers and events --------------------------------------------------------------------

TEST_F(MissionFixture, AHelpMarkerCloserThan640IsShownOnceAndRemoved) {
  CMission& m = Campaign(0, 1);
  CMobileShip* player = Player({2000, 600});
  // Marker and ship share the same y, so the distance is the x difference. The limit is strict:
  // 639 is shown, while 640 stays in the list for later.
  m.AddHelp(2000 + 639, 600, "Near");
  m.AddHelp(2000 + 640, 600, "Far");
  m.ProcessEvents(player);
  EXPECT_EQ(windows.SeaView()->messageText, "Near");
  ASSERT_EQ(m.helpList.size(), 1u);
  EXPECT_EQ(m.helpList.front().text, "Far");
  // The text is cleared so that a second showing would be seen. The near marker has left the list
  // and the far one is still out of range, so the text stays blank.
  windows.SeaView()->messageText.clear();
  m.ProcessEvents(player);
  EXPECT_EQ(windows.SeaView()->messageText, "") << "shown once";
  m.ProcessEvents(nullptr);
  EXPECT_EQ(m.helpList.size(), 1u) << "nothing happens without a player's ship";
}

// Each script is chosen by campaign and mission index, tests its own condition and leaves a flag
// once it has fired. The flags belong to the mission, so a new mission starts with them clear.
TEST_F(MissionFixture, ScriptedEventsFireOnceAndOnlyWhenTheirConditionHolds) {
  CMission& m = Campaign(0, 8);  // index 7: carrying the Darn gold offers the pirate's life
  CMobileShip* player = Player({2000, 600});
  // The first call has no gold aboard and must leave the flag at 0. Loading kind 32 is the one
  // change before the second call, so the cargo is what sets the offer off.
  m.ProcessEvents(player);
  EXPECT_EQ(m.pirateOfferMade, 0);
  player->AddCargoItem(32, 10000.0f, 1, 1, false);
  m.ProcessEvents(player);
  EXPECT_EQ(m.pirateOfferMade, 1);
  EXPECT_EQ(m.ghostShipSent, 0);

  // The earlier mission is deleted here and m must not be used again. The player's ship stays,
  // with its kind 32 cargo still aboard, and the ghost ship answers to kind 39 instead.
  CMission& pirates = Campaign(2, 8);  // index 7: the ghost ship's gold calls the ghost ship
  player->AddCargoItem(39, 1.0f, 1, 1, false);
  pirates.ProcessEvents(player);
  EXPECT_EQ(pirates.ghostShipSent, 1);

  // Index 15 asks whether port 76 is Anglish; this land has six ports, so nothing happens.
  CMission& missing = Campaign(0, 16);
  missing.ProcessEvents(player);
  EXPECT_EQ(missing.pirateOfferMade, 0);
}

// --- World set-up and scripts -------------------------------------------------------------------

TEST_F(MissionFixture, TheMissionWorldChangesTheRelationsOfItsCampaignAndMission) {
  struct Change {
    int32_t campaign;
    uint32_t mission;
    int32_t row;
    int32_t column;
    uint32_t value;
  };
  const Change changes[] = {
      {0, 1, 0, 3, 2},  {0, 1, 3, 0, 2},   {0, 17, 0, 8, 2}, {0, 17, 8, 0, 2},  {1, 3, 1, 10, 2}, {1, 24, 0, 1, 1},
      {2, 3, 2, 1, 0},  {2, 9, 1, 2, 1},   {2, 9, 2, 6, 1},  {3, 6, 7, 3, 2},   {3, 11, 3, 3, 2}, {3, 11, 6, 3, 2},
      {3, 11, 7, 3, 2}, {3, 11, 3, 7, 2},
  };
  for (const Change& c : changes) {
    // The table is reset for each case, so a relation set by an earlier mission cannot satisfy a
    // later row.
    game.World()->relations = CWorld::DefaultRelations();
    Campaign(c.campaign, c.mission).SetUpMissionWorld();
    EXPECT_EQ(game.World()->GetRelation(c.row, c.column), c.value)
        << c.campaign << "/" << c.mission << " (" << c.row << ", " << c.column << ")";
  }
  game.World()->relations = CWorld::DefaultRelations();
  // Relations have a direction: row 2, column 6 is changed to 1 by this mission, as the table
  // above checks, while row 6, column 2 keeps its default. War between 0 and 3 in mission 0/1
  // therefore takes two entries.
  Campaign(2, 9).SetUpMissionWorld();
  EXPECT_EQ(game.World()->GetRelation(6, 2), CWorld::DefaultRelations()[6][2]) << "one way only";
  Campaign(0, 18).SetUpMissionWorld();
  EXPECT_EQ(game.Mission()->tradingShipName, "Windsor Night");
  Campaign(1, 16).SetUpMissionWorld();
  EXPECT_EQ(game.Land()->GetPort(0)->GetNation(), 5) << "the Darn campaign hands port 0 to nation 5";
  // Port 116 of the fifth Anglish mission is not in this land: nothing changes, nothing fails.
  Campaign(0, 5).SetUpMissionWorld();
  Multiplayer();
  // The earlier campaign set-ups changed the table, so it is reset before the call; what is
  // compared is the effect of the multiplayer set-up alone.
  game.World()->relations = CWorld::DefaultRelations();
  game.Mission()->SetUpMissionWorld();
  EXPECT_EQ(game.World()->relations, CWorld::DefaultRelations()) << "a multiplayer mission keeps the defaults";
}

// Set-up looks ships up by name, adds objectives that carry their ids, and changes their waits or
// flags. A ship that is not there adds no objective, and set-up still returns true.
TEST_F(MissionFixture, ScriptsFindTheirShipsByNameAndSkipTheMissingOnes) {
  CMission& m = Campaign(0, 10);  // index 9: "Cricket" and six ships kept awake
  Player({2000, 600});
  CMobileShip* cricket = CreateShip(*game.Mobiles(), "Captain Cricket", "Cricket", kClass18Gunner, 1, 1, 1, true);
  // With three points the last one is index 2, the stop whose wait the script changes. A shorter
  // route would have no such point to check.
  cricket->SetRoute(Route({{2500, 600}, {2800, 600}, {3100, 700}}), true);
  CMobileShip* avenger = CreateShip(*game.Mobiles(), "Captain Test", "Avenger", kClass74Gunner, 1, 1, 1, true);
  ASSERT_TRUE(m.SetupMissionObjectives());
  ASSERT_EQ(m.winList.size(), 1u);
  EXPECT_EQ(m.winList[0].type, CMission::kShipGone);
  EXPECT_EQ(m.winList[0].subject, cricket->GetId());
  // Kept quirk: 57600 first, then the usual 30000 over it.
  EXPECT_EQ(cricket->GetRoute()->GetWait(2), 30000);
  EXPECT_NE(avenger->GetFlags() & mobileflag::kAlwaysAwake, 0);

  CMission& darn = Campaign(1, 4);  // index 3: "Graun" to port 106, with a late start
  CMobileWithSails* graun = CreateSailingShip(*game.Mobiles(), "Captain Test", "Graun", kClassMerchantLarge, 1, 1, 1, true);
  graun->SetRoute(Route({{4000, 600}, {4400, 600}}), true);
  ASSERT_TRUE(darn.SetupMissionObjectives());
  ASSERT_EQ(darn.winList.size(), 1u);
  EXPECT_EQ(darn.winList[0].type, CMission::kShipNearPort);
  // The objective keeps port 106 as given although this land ends at port 5. Whether the port
  // exists matters when the objective is tested, not when it is added.
  EXPECT_EQ(darn.winList[0].parameter, 106u);
  ASSERT_NE(graun->GetBehavior(), nullptr);
  EXPECT_EQ(graun->GetBehavior()->GetWaypointWait(), 2000);

  // The ships of the earlier scripts are still in the game, but their names do not match this
  // mission's, so the win list stays empty.
  CMission& lonely = Campaign(0, 20);  // index 19: none of its ships is here
  ASSERT_TRUE(lonely.SetupMissionObjectives());
  EXPECT_TRUE(lonely.winList.empty());
  // Ports 25 and 123 of the pirates' scripts are not in this land: the steps do nothing.
  EXPECT_TRUE(Campaign(2, 9).SetupMissionObjectives());
  EXPECT_TRUE(Campaign(3, 11).SetupMissionObjectives());
}

// A campaign set-up without a player's ship fails. The multiplayer one also returns true with a
// ship, but stops once it is awake, so it adds no lose objective for that ship as a campaign does.
TEST_F(MissionFixture, TheSetUpNeedsThePlayersShipAndAMultiplayerOneStopsAfterWakingIt) {
  CMission& m = Campaign(0, 1);
  EXPECT_FALSE(m.SetupMissionObjectives());
  CMission& net = Multiplayer();
  Player({2000, 600});
  EXPECT_TRUE(net.SetupMissionObjectives());
  EXPECT_TRUE(net.loseList.empty());
  EXPECT_NE(game.PlayerMobile()->GetFlags() & mobileflag::kAwake, 0);
}

// --- Ships --------------------------------------------------------------------------------------

TEST_F(MissionFixture, MissionShipKindsBecomeTheirClasses) {
  CMission& m = Campaign(0, 1);
  const int32_t classes[] = {kClassCanoe,     kClass10Gunner, kClass12Gunner,      kClass18Gunner,     kClass38Gunner,
                             kClass74Gunner,  kClass100Gunner, kClass120Gunner,    kClassMerchantSmall, kClassMerchantLarge};
  // Kind n takes entry n - 1: kind 1 is the canoe and kind 10 the large merchant. Nation 9 is used
  // because kinds 9 and 10 can be skipped for native nations. Starts lie 100 units apart, since a
  // record on an occupied start would remove the ship there.
  for (int32_t kind = 1; kind <= 10; ++kind) {
    // GetIdCount gives the id the next mobile will get, so it must be read before the ship is
    // made.
    const uint16_t id = game.Mobiles()->GetIdCount();
    ASSERT_TRUE(m.CreateMissionShip(9, kind, "Ship", "Captain", "", Route({{100 * kind, 900}}), 1, 1)) << kind;
    ASSERT_NE(game.GetMobileById(id), nullptr);
    EXPECT_EQ(game.GetMobileById(id)->GetClassCode(), classes[kind - 1]) << kind;
    EXPECT_TRUE(game.GetMobileById(id)->IsAiControlled());
  }
  // Each refused kind has a free start of its own, so the refusal comes from the kind and not from
  // a ship already in that place.
  for (int32_t kind : {11, 12, 13, 14, 15, -1})
    EXPECT_FALSE(m.CreateMissionShip(9, kind, "Ship", "Captain", "", Route({{5000, 900 + kind}}), 1, 1)) << kind;
}

TEST_F(MissionFixture, AShipRecordOnAnotherMobilesStartRemovesItInsteadOfMakingAShip) {
  CMission& m = Campaign(0, 1);
  // The mission counts three ship ids as its own. Removing a ship in place of making one lowers
  // that count by one, hence the 2 checked below.
  m.ReserveShipIds(3);
  CMobileShip* player = Player({2000, 600});
  CMobileShip* other = Warship(1, {2400, 600});
  const uint16_t otherId = other->GetId();
  const uint16_t next = game.Mobiles()->GetIdCount();
  game.flow.loading = 1;  // as while a world file loads: the ship leaves no survivors
  // The start matches the other ship's position exactly. The call returns true although no ship
  // was made, so success means that the record was dealt with.
  EXPECT_TRUE(m.CreateMissionShip(1, 5, "Twin", "Captain", "", Route({{2400, 600}}), 1, 1));
  game.flow.loading = 0;
  EXPECT_EQ(game.GetMobileById(otherId), nullptr);
  EXPECT_EQ(game.Mobiles()->GetIdCount(), next) << "nothing was created";
  EXPECT_EQ(m.reservedShipIds, 2u);
  // Mended: the player's ship goes the same way, and the game lets go of it.
  game.MainViewport()->Follow(player->GetId());
  EXPECT_TRUE(m.CreateMissionShip(1, 5, "Twin", "Captain", "", Route({{2000, 600}}), 1, 1));
  EXPECT_EQ(game.PlayerMobile(), nullptr);
  EXPECT_EQ(game.MainViewport()->TrackedId(), kNoMobile);
}

// The records take ids first to first + 3 in order, and the first three leave theirs without a
// mobile. Using up an id for each keeps the ids of later ships in step with their records. The
// help marker takes its place from the route point and its text from the description.
TEST_F(MissionFixture, HelpRecordsAndNativeMerchantsKeepTheirIdsWithoutAShip) {
  CMission& m = Campaign(0, 1);
  const uint16_t first = game.Mobiles()->GetIdCount();
  EXPECT_TRUE(m.CreateMissionShip(0, 1, "Help", "a crewhelp record", "Turn to port!", Route({{640, 320}}), 0, 0));
  EXPECT_TRUE(m.CreateMissionShip(7, 9, "", "", "", Route({{700, 320}}), 0, 0));
  EXPECT_TRUE(m.CreateMissionShip(6, 10, "", "", "", Route({{760, 320}}), 0, 0));
  EXPECT_TRUE(m.CreateMissionShip(7, 1, "", "", "", Route({{820, 320}}), 0, 0)) << "a native canoe is made";
  EXPECT_EQ(game.Mobiles()->GetIdCount(), first + 4);
  for (uint16_t id = first; id < first + 3; ++id) EXPECT_EQ(game.GetMobileById(id), nullptr);
  ASSERT_NE(game.GetMobileById(static_cast<uint16_t>(first + 3)), nullptr);
  EXPECT_EQ(game.GetMobileById(static_cast<uint16_t>(first + 3))->GetClassCode(), kClassCanoe);
  ASSERT_EQ(m.helpList.size(), 1u);
  EXPECT_EQ(m.helpList.front().text, "Turn to port!");
  EXPECT_EQ(m.helpList.front().x, 640);
}

TEST_F(MissionFixture, MissionShipNamesSkillsAndEscorts) {
  CMission& m = Campaign(1, 1);
  // The copy is taken before the first ship is made, so its next byte is the one the game will
  // draw for the level. Any draw added in between would break the prediction.
  CRandomTable copy = game.Random();
  const int32_t drawn = copy.Byte() % 3;
  // The leading "P " marks an escort: it is cut from the ship's name and the id is noted in
  // escortIds. The last two arguments are reach 2 and skill 0.
  ASSERT_TRUE(m.CreateMissionShip(1, 5, "P Guardian", "Jean-Baptiste Rocque", "Escorts the convoy",
                                  Route({{1000, 600}}), 2, 0));
  ASSERT_TRUE(m.CreateMissionShip(1, 9, "Convoy", "Captain Meek", "", Route({{1300, 600}, {1600, 600}}), 1, 6));
  ASSERT_TRUE(m.CreateMissionShip(1, 6, "Other", "Jean-Baptiste", "", Route({{1900, 600}}), 1, 8));
  auto* guardian = dynamic_cast<CMobileShip*>(game.GetMobileById(0));
  auto* convoy = dynamic_cast<CMobileWithSails*>(game.GetMobileById(1));
  auto* other = dynamic_cast<CMobileShip*>(game.GetMobileById(2));
  ASSERT_TRUE(guardian != nullptr && convoy != nullptr && other != nullptr);
  EXPECT_EQ(guardian->GetShipName(), "Guardian") << "the escort mark is dropped";
  EXPECT_EQ(guardian->GetName(), "Jean-Mitt") << "on a 38-gunner";
  EXPECT_EQ(other->GetName().find("Jean-Mitt"), std::string::npos) << "not on a 74-gunner";
  EXPECT_EQ(guardian->GetDescription(), "Escorts the convoy");
  EXPECT_EQ(guardian->GetLevel(), drawn) << "skill 0 draws 0..2 from the game's table";
  EXPECT_EQ(convoy->GetLevel(), 5) << "skill 6 is level 5";
  // The reach is kept one lower than the record gives it, 2 becoming 1, just as skill 6 becomes
  // level 5. Skill 0 is the exception and is drawn at random.
  EXPECT_EQ(guardian->GetReach(), 1) << "the record's reach is the wake-range quality";
  ASSERT_NE(m.escortIds, nullptr);
  EXPECT_EQ(*m.escortIds, std::vector<uint16_t>{0});
  EXPECT_NE(convoy->GetFlags() & mobileflag::kAlwaysAwake, 0) << "a ship with a route sails it";
  ASSERT_NE(convoy->GetRoute(), nullptr);
  EXPECT_EQ(convoy->GetRoute()->GetWait(0), CWaypointRoute::kWaitFloor);
  EXPECT_EQ(other->GetRoute(), nullptr) << "one point places the ship and makes no route";

  // Set-up refuses to run without a player's ship, so one is added now. It comes last to leave ids
  // 0 to 2 to the three ships above.
  Player({3000, 600});
  ASSERT_TRUE(m.SetupMissionObjectives());
  EXPECT_EQ(m.escortIds, nullptr);
  // Set-up uses the noted escorts once and drops the list. The guardian at x 1000 then follows the
  // convoy at 1300, which is the one merchant of nation 1 here.
  EXPECT_EQ(guardian->GetFollowId(), convoy->GetId()) << "the escort follows the nearest merchant of its nation";
}

// Choices are numbered 1 to 10 like mission ship kinds, but choice 1 is a launch where kind 1 is a
// canoe. The ship is human, becomes the player mobile and is followed by both viewports.
TEST_F(MissionFixture, ThePlayersShipChoiceGivesItsClassAndTheViewsFollowIt) {
  const int32_t classes[] = {kClassLaunch,   kClass10Gunner,  kClass12Gunner,      kClass18Gunner,     kClass38Gunner,
                             kClass74Gunner, kClass100Gunner, kClass120Gunner,     kClassMerchantSmall, kClassMerchantLarge};
  for (int32_t choice = 1; choice <= 10; ++choice) {
    SCOPED_TRACE(choice);
    CMission& m = Campaign(0, 1);
    const uint16_t id = game.Mobiles()->GetIdCount();
    ASSERT_TRUE(m.CreatePlayerShip(0, choice, "Resolute", "Captain Amos", Route({{600 + 100 * choice, 2000}})));
    CMobileObject* mobile = game.GetMobileById(id);
    ASSERT_NE(mobile, nullptr);
    EXPECT_EQ(mobile->GetClassCode(), classes[choice - 1]);
    EXPECT_FALSE(mobile->IsAiControlled());
    EXPECT_EQ(game.PlayerMobile(), mobile);
    // The gun-ship and sail-ship pointers are checked by comparing class codes, so these lines
    // depend on the numeric order of the class constants.
    EXPECT_EQ(game.PlayerGunShip() != nullptr, classes[choice - 1] <= kClass10Gunner);
    EXPECT_EQ(game.PlayerSailShip() != nullptr, classes[choice - 1] <= kClassMerchantSmall);
    // A choice whose object has no sails skips this check; the others must start with a sail
    // setting of 0.
    if (auto* ship = dynamic_cast<CMobileWithSails*>(mobile)) {
      EXPECT_EQ(ship->GetSails().GetSailSetting(), 0.0);
    }
    EXPECT_EQ(game.MainViewport()->TrackedId(), id);
    EXPECT_EQ(game.SecondViewport()->TrackedId(), id);
    EXPECT_EQ(mobile->GetPosition(), (IntPoint{600 + 100 * choice, 2000}));
  }
  CMission& m = Campaign(0, 1);
  for (int32_t choice : {0, 11}) EXPECT_FALSE(m.CreatePlayerShip(0, choice, "Resolute", "Captain", Route({{100, 100}})));
}

TEST_F(MissionFixture, AMultiplayerPlayersShipComesFromTheSlotOfTheNextId) {
  CMission& m = Multiplayer();
  // The low digit of the info byte is the nation and the high one is taken from 8 to give the
  // choice. 0x52 is nation 2 and 8 - 5 = 3; 0x19 is nation 9 and 8 - 1 = 7.
  game.SetPlayerSlot(0, 11, false, 0x52);  // nation 2, choice 8 - 5 = 3: the 12-gunner
  game.SetPlayerSlot(1, 12, true, 0x19);   // the local player: nation 9, choice 7, the 100-gunner
  game.players.slots[0].name = "Remote";
  // The unnamed ship takes a stand-by name from the game's table, the same on every peer.
  CRandomTable copy = game.Random();
  const char* const standBy[] = {"Valdo", "Numero", "Huevo", "Gorda", "Mackinaw", "Borscha"};
  const std::string named = standBy[copy.Word() % 6];
  // The next id is 0, so slot 0 decides everything but the start. The nation, choice and both
  // names passed here go unused, and the slot gets the new mobile's id.
  ASSERT_TRUE(m.CreatePlayerShip(0, 1, "ignored", "ignored", Route({{1000, 1000}})));
  auto* remote = dynamic_cast<CMobileShip*>(game.GetMobileById(0));
  ASSERT_NE(remote, nullptr);
  EXPECT_EQ(remote->GetClassCode(), kClass12Gunner);
  EXPECT_EQ(remote->GetNation(), 2);
  EXPECT_EQ(remote->GetName(), "Remote");
  EXPECT_EQ(remote->GetShipName(), named);
  EXPECT_EQ(game.players.slots[0].mobileId, 0);
  EXPECT_EQ(game.PlayerMobile(), nullptr) << "another peer's ship is not ours to follow";
  ASSERT_TRUE(m.CreatePlayerShip(0, 1, "ignored", "ignored", Route({{1400, 1000}})));
  // Slot 1 is marked as local, so this ship becomes the player mobile and the main viewport
  // follows it, unlike the remote one before it.
  EXPECT_EQ(game.PlayerMobile(), game.GetMobileById(1));
  EXPECT_EQ(game.PlayerMobile()->GetClassCode(), kClass100Gunner);
  EXPECT_EQ(game.MainViewport()->TrackedId(), 1);
  // Slot 2 is not in use (info 0xFF: no ship choice), and ids from 8 on have no slot.
  EXPECT_FALSE(m.CreatePlayerShip(0, 1, "", "", Route({{1800, 1000}})));
  while (game.Mobiles()->GetIdCount() < kPlayerSlots) game.Mobiles()->ReserveId();
  // The loop has used up the ids below kPlayerSlots, so the next one lies past the last slot and
  // the call is refused without a slot to read.
  EXPECT_FALSE(m.CreatePlayerShip(0, 1, "", "", Route({{2200, 1000}})));
}

TEST_F(MissionFixture, SpecialItemsGoOnlyToTheMissionsShipsAndOnlyForTheTwelveItems) {
  CMission& m = Campaign(0, 1);
  // Two ids are the mission's, 0 and 1. A special item needs an id within that count, a ship that
  // has that id and an item number that names an item.
  m.ReserveShipIds(2);
  CMobileShip* asleep = CreateShip(*game.Mobiles(), "Captain", "Far", kClass18Gunner, 1, 1, 1, true);
  asleep->SetPosition({6000, 2000});
  CMobileShip* outside = Warship(1, {5000, 2000});
  ASSERT_EQ(outside->GetId(), 1);
  // Item 3 arrives as cargo kind 33, the same mapping the carrying objective uses. The ship is
  // also flagged to stay awake.
  EXPECT_TRUE(m.GiveSpecialItem(0, 3));
  EXPECT_TRUE(asleep->HasCargoItem(33)) << "the ship is woken to take it";
  EXPECT_NE(asleep->GetFlags() & mobileflag::kAlwaysAwake, 0);
  EXPECT_FALSE(m.GiveSpecialItem(0, 0)) << "item 0 names no item";
  EXPECT_FALSE(m.GiveSpecialItem(0, 16));
  EXPECT_FALSE(m.GiveSpecialItem(2, 3)) << "id 2 is not one of the mission's";
  // The count grows to three, so id 2 now falls within it. The refusal that follows has a
  // different cause from the one before: there is no mobile with that id.
  m.ReserveShipIds(1);
  EXPECT_FALSE(m.GiveSpecialItem(2, 3)) << "no ship has id 2";
}

}  // namespace
