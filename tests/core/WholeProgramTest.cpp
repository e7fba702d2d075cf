// The whole program on the headless backend, driven as a player drives it: a campaign mission and
// a network map started through the game-flow messages the front end sends, thousands of ticks
// paced by the virtual clock, a pause, the end of each game back in the front end, and a later
// game in the same process that computes what a fresh process computes, and a game without
// windows that computes what a game with them computes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Game.h"
#include "core/GameUi.h"
#include "core/MainFrame.h"
#include "core/Mission.h"
#include "base/VeyraMessage.h"
#include "frontend/GameWindows.h"
#include "net/NetHandler.h"
#include "platform/System.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "tests/harness/GameHarness.h"

namespace {

constexpr uint32_t kTickMs = CMainFrame::kTickDelayMs;
constexpr uint32_t kPauseKey = 0x13;

uint32_t MissionTicks(CGame& game) { return game.Mission() != nullptr ? game.Mission()->tickCounter : 0; }

// The briefing over: the sea view, whose ticks run the simulation.
void LeaveTheBriefing(CGame& game) {
  game.flow.loading = 0;
  game.ShowSeaView();
}

// The state of every mobile of a game, its random table and its checksum.
std::string StateOf(const CGame& game) {
  std::string state = std::to_string(game.Random().StateWord()) + " " + std::to_string(game.ComputeStateChecksum()) + "\n";
  const CMobileContainer& mobiles = *game.Mobiles();
  for (uint32_t id = 0; id < mobiles.GetIdCount(); ++id)
    if (const CMobileObject* m = mobiles.GetMobile(id)) state += m->FormatStateDump();
  return state;
}

// Moves the clock on, one tick period at a time, until the mission has run a number of ticks
// more; the frame's own timer paces them. Every 20th tick's state goes into states, when given.
// False when the ticks stopped coming.
bool RunTicks(harness::GameHarness& h, uint32_t ticks, std::vector<std::string>* states = nullptr) {
  CGame& game = h.game();
  const uint32_t target = MissionTicks(game) + ticks;
  for (uint32_t period = 0; period < 2 * ticks && MissionTicks(game) < target; ++period) {
    const uint32_t before = MissionTicks(game);
    h.Advance(kTickMs);
    if (states != nullptr && MissionTicks(game) != before && MissionTicks(game) % 20 == 0) states->push_back(StateOf(game));
  }
  return MissionTicks(game) == target;
}

// The host's pace of a network game: a NET_TICK each period, numbered as the host numbers them.
bool RunHostTicks(harness::GameHarness& h, uint32_t ticks) {
  CGame& game = h.game();
  const uint32_t target = MissionTicks(game) + ticks;
  for (uint32_t n = 1; n <= ticks; ++n) {
    h.Advance(kTickMs);
    h.Post(NET_TICK, 0, MissionTicks(game) + 1);
    h.Pump();
  }
  return MissionTicks(game) == target;
}

void ExpectAtTheFrontEnd(harness::GameHarness& h) {
  CGame& game = h.game();
  EXPECT_EQ(game.flow.state, kStateFrontEnd);
  EXPECT_NE(game.FrontEnd(), nullptr);
  EXPECT_EQ(game.Mobiles(), nullptr) << "the game's objects went with it";
  EXPECT_EQ(game.Mission(), nullptr);
  EXPECT_GE(h.system().cursorShowCount(), 0) << "the cursor is shown";
}

struct WholeProgram : ::testing::Test {
  harness::GameHarness h;
  CGame& game = h.game();

  void SetUp() override {
    ASSERT_TRUE(h.Start());
    h.Advance(5000);  // the splash, then the front end
    ASSERT_EQ(game.flow.state, kStateFrontEnd);
  }
  void TearDown() override { game.DestroyWorld(); }
  std::string DebugOutput() { return h.system().capturedDebugOutput(); }

  // A campaign mission played as the player plays it, ended by abandoning the ship; the state
  // every 20 ticks.
  std::vector<std::string> PlayCampaign(int32_t side, uint32_t mission, uint32_t ticks) {
    std::vector<std::string> states;
    harness::StartCampaign(h, side, mission);
    EXPECT_NE(game.Mission(), nullptr) << DebugOutput();
    if (game.Mission() == nullptr) return states;
    LeaveTheBriefing(game);
    EXPECT_TRUE(RunTicks(h, ticks, &states)) << "ran " << MissionTicks(game);
    game.PostGameMessage(CVM_AbandonShip(game.PlayerMobileId(), 0x7FFFFFFF));
    h.Pump();
    return states;
  }

  // A two-player network map hosted here, run on the host's ticks, ended by abandoning the ship.
  void PlayNetworkMap(uint32_t map, uint32_t ticks) {
    CNetHandler* net = harness::HostLobby(h, map);
    ASSERT_NE(net, nullptr);
    ASSERT_FALSE(harness::StartHostedGame(h, *net).empty());
    ASSERT_NE(game.Mission(), nullptr) << DebugOutput();
    LeaveTheBriefing(game);
    h.frame()->send(START_GAME_TICKING, 0, 0xFFFFFFFF);
    ASSERT_TRUE(game.IsGameRunning(true));
    ASSERT_TRUE(RunHostTicks(h, ticks)) << "ran " << MissionTicks(game);
    const size_t before = harness::RecordsOf(*net).size();
    game.PostGameMessage(CVM_AbandonShip(game.PlayerMobileId(), 0x7FFFFFFF));
    std::vector<harness::NetRecord> sent = harness::RecordsOf(*net);
    sent.erase(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(before));
    ASSERT_EQ(sent.size(), 1u) << "the abandoning goes to the host first";
    harness::Relay(h, sent);
    EXPECT_EQ(game.flow.state, kStateMissionOver) << "the mission's result is shown";
    EXPECT_EQ(h.process().ticking.load(), 0);
    game.ReturnToFrontEnd();  // as the result screen does when the player leaves it
  }
};

TEST_F(WholeProgram, ACampaignMissionRunsOnTheFramesTimerPausesResumesAndEndsInTheFrontEnd) {
  harness::StartCampaign(h, 0, 4);
  ASSERT_NE(game.Mission(), nullptr) << DebugOutput();
  EXPECT_TRUE(h.backend().messageBoxes().empty());
  h.Advance(10 * kTickMs);
  EXPECT_EQ(MissionTicks(game), 0u) << "the briefing holds the mission";
  LeaveTheBriefing(game);

  const uint32_t briefingTicks = game.TicksProcessed();
  ASSERT_TRUE(RunTicks(h, 1000));
  const uint32_t framesBefore = h.frame()->FramesDrawn();
  h.PressKey(kPauseKey);
  EXPECT_EQ(h.process().ticking.load(), 0);
  h.Advance(200 * kTickMs);
  EXPECT_EQ(MissionTicks(game), 1000u) << "no tick while paused";
  EXPECT_EQ(h.frame()->FramesDrawn(), framesBefore) << "no frame while paused";
  h.PressKey(kPauseKey);
  EXPECT_EQ(h.process().ticking.load(), 1);
  ASSERT_TRUE(RunTicks(h, 1000)) << "ran " << MissionTicks(game) << " in state " << game.flow.state;
  EXPECT_GT(h.frame()->FramesDrawn(), framesBefore);
  EXPECT_EQ(game.TicksProcessed() - briefingTicks, 2000u) << "one tick a period, none doubled by the pause";

  game.PostGameMessage(CVM_AbandonShip(game.PlayerMobileId(), 0x7FFFFFFF));
  h.Pump();
  ExpectAtTheFrontEnd(h);
  h.Advance(100 * kTickMs);
  EXPECT_EQ(game.Mission(), nullptr);
}

TEST_F(WholeProgram, ANetworkMapRunsOnTheHostsTicksAndEndsInTheFrontEnd) {
  PlayNetworkMap(3, 2000);
  ExpectAtTheFrontEnd(h);
}

TEST_F(WholeProgram, AGameAfterOthersInOneProcessComputesWhatAFreshProcessComputes) {
  constexpr uint32_t kTicks = 2000;
  PlayNetworkMap(3, kTicks);
  ExpectAtTheFrontEnd(h);
  const std::vector<std::string> first = PlayCampaign(1, 5, 600);
  ASSERT_EQ(first.size(), 30u);
  ExpectAtTheFrontEnd(h);
  const uint64_t elapsed = h.system().timers().nowMs();
  const std::vector<std::string> later = PlayCampaign(0, 4, kTicks);

  harness::GameHarness fresh;
  ASSERT_TRUE(fresh.Start());
  fresh.Advance(elapsed);  // started at the same moment, so that both draw the same seed
  ASSERT_EQ(fresh.game().flow.state, kStateFrontEnd);
  std::vector<std::string> only;
  harness::StartCampaign(fresh, 0, 4);
  ASSERT_NE(fresh.game().Mission(), nullptr);
  LeaveTheBriefing(fresh.game());
  ASSERT_TRUE(RunTicks(fresh, kTicks, &only));

  ASSERT_EQ(only.size(), kTicks / 20);
  ASSERT_EQ(later.size(), only.size());
  for (size_t i = 0; i < only.size(); ++i) ASSERT_EQ(later[i], only[i]) << "tick " << (i + 1) * 20;
  EXPECT_NE(only.front(), only.back()) << "the run changed the state it compares";
  fresh.game().DestroyWorld();
}

// A game handed no windows runs on the null ones: the start-up goes on without its splash or
// front end, and a campaign mission ticks on the frame's timer, computing what it computes with
// every window open, and ends back in the front end's state.
TEST(WithoutWindows, ACampaignMissionTicksAndComputesWhatItComputesWithTheWindows) {
  constexpr uint32_t kTicks = 600;
  auto play = [&](harness::GameHarness& h, std::vector<std::string>& states) {
    ASSERT_TRUE(h.Start());
    h.Advance(5000);  // both at the same moment, so that both draw the same seed
    ASSERT_EQ(h.game().flow.state, kStateFrontEnd);
    harness::StartCampaign(h, 0, 4);
    ASSERT_NE(h.game().Mission(), nullptr) << h.system().capturedDebugOutput();
    LeaveTheBriefing(h.game());
    ASSERT_TRUE(RunTicks(h, kTicks, &states)) << "ran " << MissionTicks(h.game());
  };
  std::vector<std::string> without;
  {
    // The harnesses take the process in turn, so this one ends before the next begins.
    harness::GameHarness windowless{{.ui = GameUi{}}};
    play(windowless, without);
    CGame& game = windowless.game();
    EXPECT_EQ(game.FrontEnd(), nullptr) << "no front end was opened";
    EXPECT_EQ(windowless.windows().SeaView(), nullptr) << "the real windows stayed unmade";
    EXPECT_TRUE(windowless.backend().messageBoxes().empty());
    game.PostGameMessage(CVM_AbandonShip(game.PlayerMobileId(), 0x7FFFFFFF));
    windowless.Pump();
    EXPECT_EQ(game.flow.state, kStateFrontEnd);
    EXPECT_EQ(game.Mission(), nullptr) << "the game's objects went with it";
  }

  harness::GameHarness windowed;
  std::vector<std::string> with;
  play(windowed, with);
  ASSERT_EQ(without.size(), kTicks / 20);
  ASSERT_EQ(with.size(), without.size());
  for (size_t i = 0; i < without.size(); ++i) ASSERT_EQ(without[i], with[i]) << "tick " << (i + 1) * 20;
  EXPECT_NE(without.front(), without.back()) << "the run changed the state it compares";
  windowed.game().DestroyWorld();
}

}  // namespace
