// The main frame's game flow: single-player and network starts, mission starts, the player slots
// that the network's notifications keep, the host's leaving and the out-of-sync report.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/DesyncReport.h"
#include "core/Game.h"
#include "core/MainFrame.h"
#include "core/MessageRouter.h"
#include "core/Mission.h"
#include "core/OutOfSyncReport.h"
#include "base/RandomTable.h"
#include "base/VeyraMessage.h"
#include "frontend/GameMenuWnd.h"
#include "frontend/GameWindows.h"
#include "net/NetHandler.h"
#include "net/NetRouterFactory.h"
#include "platform/CrtRandom.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "platform/Timers.h"
#include "sim/MobileArray.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "tests/harness/GameHarness.h"
#include "windows/HighSeaWnd.h"

namespace {

using harness::NetRecord;
using harness::RecordsOf;

// The table a seed fills, as every peer fills it.
bool TableIsSeededWith(const CRandomTable& table, uint32_t seed) {
  // The expected table is built from a new generator and a new, empty table, so the comparison
  // depends on the seed alone and not on numbers drawn earlier by the game. The first differing
  // entry ends it.
  plat::CrtRandom generator;
  CRandomTable expected;
  expected.Seed(seed, generator);
  for (int i = 0; i < CRandomTable::kSize; ++i)
    if (table.Entry(i) != expected.Entry(i)) return false;
  return true;
}

// INIT_MISSION words: mission start (bit 10), network (bit 9), nation or players (bits 5-8),
// mission or map (bits 0-4).
constexpr uint32_t kDarnMission5 = 0x0400 | (1u << 5) | 5;
// Worked out, this word is 0x0643: 0x0400 and 0x0200 for the two flags, 0x40 for two players and 3
// for the map. The mission word above comes to 0x0425, with bit 9 clear.
constexpr uint32_t kMap3ForTwo = 0x0400 | 0x0200 | (2u << 5) | 3;

// Each test gets its own started harness, standing in the front end with the captured output
// emptied. Messages go in either through Post and Pump, by way of the queue, or through Send,
// which calls the frame at once and gives back its answer.
struct Flow : ::testing::Test {
  harness::GameHarness h;
  CGame& game = h.game();

  // A failed start ends SetUp with a fatal failure, so the test body does not run on a
  // half-started game.
  void SetUp() override {
    ASSERT_TRUE(h.Start());
    h.Advance(5000);  // past the splash, into the front end
    // Cleared last, after the start and the splash, so that the tests which count message boxes or
    // search the debug text see only what they caused themselves.
    h.system().clearCapturedDebugOutput();
    h.backend().clearMessageBoxes();
  }
  // The world goes while the harness that holds the game still lives. Some tests have destroyed it
  // already by then, so DestroyWorld must bear being called with no world left.
  void TearDown() override { game.DestroyWorld(); }

  CMainFrame& frame() { return *h.frame(); }
  // The handler's answer to a message sent straight to the frame.
  intptr_t Send(uint32_t id, uint32_t first, uint32_t second) { return frame().send(id, first, second); }
  // Null as soon as a plain router has replaced the network handler, so tests that depend on it
  // assert it before use.
  CNetHandler* Net() { return h.routers().Handler(); }
  // Cut to 32 bits because the seed travels in a 32-bit message word and is compared with this
  // value.
  uint32_t Now() { return static_cast<uint32_t>(h.system().timers().wallClockSeconds()); }
  std::string DebugOutput() { return h.system().capturedDebugOutput(); }

  void StartCampaign(int32_t side, uint32_t mission) { harness::StartCampaign(h, side, mission); }
  CNetHandler& HostLobby() {
    CNetHandler* net = harness::HostLobby(h, 3);
    EXPECT_NE(net, nullptr) << "the start-up makes the network handler";
    return *net;
  }
  void Relay(const std::vector<NetRecord>& records) { harness::Relay(h, records); }
  std::vector<NetRecord> StartHostedGame(CNetHandler& net) { return harness::StartHostedGame(h, net); }
};

TEST_F(Flow, ASinglePlayerStartSeedsTheTableBeforeTheMissionLoadsAndStartsTheTicks) {
  std::vector<plat::Message> seen;
  // CMD_TICK is in the filter only to prove its absence: a tick dispatched during the start would
  // be a fourth entry and break the count of three below.
  h.system().setDispatchObserver([&](const plat::Message& m) {
    if (m.id == START_SINGLE_PLAYER_GAME || m.id == RANDOM_SEED || m.id == INIT_MISSION || m.id == CMD_TICK)
      seen.push_back(m);
  });
  // Zeroed first, so that the 1 found after the load can only have been set by this start.
  h.process().ticking = 0;
  StartCampaign(1, 5);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].id, START_SINGLE_PLAYER_GAME);
  EXPECT_EQ(seen[1].id, RANDOM_SEED) << "the table is filled first";
  EXPECT_EQ(seen[1].l, Now()) << "seeded from the time";
  EXPECT_EQ(seen[2].id, INIT_MISSION);
  EXPECT_EQ(seen[2].l, kDarnMission5);
  EXPECT_TRUE(TableIsSeededWith(game.Random(), Now()));

  ASSERT_NE(game.GetRouter(), nullptr);
  EXPECT_FALSE(game.GetRouter()->IsNetworkHandler()) << "the start-up's network handler is replaced";
  ASSERT_NE(game.Mission(), nullptr) << DebugOutput();
  EXPECT_EQ(game.Mission()->campaign, 1);
  // The message counts missions from 1 and the mission object from 0, so mission 5 is index 4.
  EXPECT_EQ(game.Mission()->missionIndex, 4u);
  ASSERT_NE(game.PlayerMobile(), nullptr);
  EXPECT_EQ(game.PlayerMobile()->GetNation(), 1);
  EXPECT_EQ(game.flow.state, kStateLoading) << "on the briefing";
  EXPECT_EQ(game.flow.loading, 0);
  EXPECT_EQ(frame().networkGameStarted, 0);
  EXPECT_EQ(h.process().ticking.load(), 1);
  EXPECT_NE(frame().TickTimerId(), 0u);
  EXPECT_GE(h.system().cursorShowCount(), 0) << "shown again after the load";
  EXPECT_TRUE(h.backend().messageBoxes().empty());
}

TEST_F(Flow, ANetworkGameLoadsTheHostsStartAndRunsOnceTheHostStartsTheTicking) {
  CNetHandler& net = HostLobby();
  ASSERT_TRUE(net.HostsGame());
  // In a hosted session the same start message loads nothing. It makes the world and leaves a seed
  // and a mission start among the handler's records; the mission loads only when Relay brings the
  // host's broadcast back to the frame.
  h.Post(START_SINGLE_PLAYER_GAME);
  h.Pump();
  EXPECT_EQ(Net(), &net) << "the handler of the session stays";
  EXPECT_NE(game.Mobiles(), nullptr);
  EXPECT_EQ(game.Mission(), nullptr) << "the peer's own start went to the host, not to its frame";
  std::vector<NetRecord> own = RecordsOf(net);
  ASSERT_EQ(own.size(), 2u);
  EXPECT_EQ(own[0].type, RANDOM_SEED);
  EXPECT_EQ(own[1].type, INIT_MISSION);
  EXPECT_EQ(own[1].second, kMap3ForTwo);

  ASSERT_TRUE(frame().StartMultiplayerMission());
  EXPECT_EQ(frame().networkGameStarted, 1);
  EXPECT_EQ(h.process().ticking.load(), 1);
  // Still the two records from before, so the host's own client has not sent the start a second
  // time.
  EXPECT_EQ(RecordsOf(net).size(), 2u) << "the host's start goes out from its server player, not its client";
  // The host's server player sends the seed of now and the mission of the game's settings.
  const std::vector<NetRecord> broadcast{{RANDOM_SEED, 0, Now()}, {INIT_MISSION, 0, kMap3ForTwo}};
  // The seed stands before the mission in the broadcast, the same order the single-player start
  // keeps, and the table is checked below against the seed in this broadcast rather than the one
  // in the peer's own record.
  Relay(broadcast);

  ASSERT_NE(game.Mission(), nullptr) << DebugOutput();
  EXPECT_EQ(game.Mission()->campaignMission, 0);
  EXPECT_TRUE(TableIsSeededWith(game.Random(), broadcast[0].second));
  EXPECT_EQ(game.players.slots[0].mobileId, 0) << "player i sails mobile i";
  EXPECT_EQ(game.players.slots[1].mobileId, 1);
  EXPECT_EQ(game.PlayerMobileId(), 0);
  // Set by hand so that the wait for the host is the one thing left that can hold the game back;
  // otherwise the false below could come from the briefing.
  game.flow.state = kStateSeaView;  // the briefing is over
  EXPECT_FALSE(game.IsGameRunning(true)) << "not before the host starts the ticking";

  EXPECT_EQ(Send(START_GAME_TICKING, 0, 0xFFFFFFFF), 0);
  EXPECT_TRUE(game.IsGameRunning(true));
  // The count before the tick is also the index of the first record the tick adds, which is how
  // the order of the new records is checked.
  const size_t sent = RecordsOf(net).size();
  h.Post(NET_TICK, 0, 1);
  h.Pump();
  // The counter reads 1 after the first tick while the report carries 0: a tick is reported under
  // the value the counter had when it began.
  EXPECT_EQ(game.Mission()->tickCounter, 1u);
  const std::vector<NetRecord> after = RecordsOf(net);
  ASSERT_GT(after.size(), sent);
  EXPECT_EQ(after[sent].type, NET_TICK_PROCESSED) << "the tick reports its checksum first";
  EXPECT_EQ(after[sent].second, 0u);
}

TEST_F(Flow, TheTicksStartOnlyInANetworkGameItsHostStarted) {
  // The rule is set before CreateWorld, and the new world then waits for the start.
  // START_GAME_TICKING ends that wait only if StartMultiplayerMission was called before it for
  // this game.
  game.Rules().networkGame = true;
  game.CreateWorld();
  EXPECT_EQ(Send(START_GAME_TICKING, 0, 0xFFFFFFFF), 0);
  EXPECT_EQ(game.session.waitingForStart, 1) << "no network game was started";

  CNetHandler* net = Net();
  ASSERT_NE(net, nullptr);
  ASSERT_TRUE(harness::JoinAsClient(*net));  // joined, not hosting
  // A joined peer also succeeds here, and this call is what lets the next START_GAME_TICKING
  // through, although nothing goes out on the network.
  EXPECT_TRUE(frame().StartMultiplayerMission());
  EXPECT_TRUE(RecordsOf(*net).empty()) << "only the host sends the start";
  Send(START_GAME_TICKING, 0, 0xFFFFFFFF);
  EXPECT_EQ(game.session.waitingForStart, 0);

  // A new start clears networkGameStarted, so the start of the previous game cannot release this
  // one: the same ticking message that worked a moment ago now leaves waitingForStart at 1.
  h.Post(START_SINGLE_PLAYER_GAME);  // the next game
  h.Pump();
  EXPECT_EQ(frame().networkGameStarted, 0);
  EXPECT_EQ(game.session.waitingForStart, 1);
  Send(START_GAME_TICKING, 0, 0xFFFFFFFF);
  EXPECT_EQ(game.session.waitingForStart, 1);
}

TEST_F(Flow, OrdersEveryPeerComputesGoOutFromTheHostsPeerOnly) {
  // The computer's captains run on every peer alike; one copy of each order is enough.
  const CVM_RequestNewFurling order(7, 5);
  game.Rules().networkGame = true;
  game.CreateWorld();
  CNetHandler* net = Net();
  ASSERT_NE(net, nullptr);
  ASSERT_TRUE(harness::JoinAsClient(*net));  // joined, not hosting
  // False tells the caller that the order was not sent. PostGameMessage below takes the very same
  // order and sends it, so the difference lies in the way it is posted and not in the order.
  EXPECT_FALSE(game.Sim().host->PostComputedOrder(order));
  EXPECT_TRUE(RecordsOf(*net).empty()) << "a joined peer drops it";
  EXPECT_TRUE(game.Sim().host->PostGameMessage(order)) << "the player's own orders still go";
  ASSERT_EQ(RecordsOf(*net).size(), 1u);
  // The same handler changes from joined to hosting, which needs the old session closed first. The
  // count is 1 again afterwards, so the record sent while joined is no longer among those read.
  ASSERT_TRUE(net->CloseSession());
  ASSERT_TRUE(net->HostSession("Hosted", 2, {}, "Captain "));  // hosting
  EXPECT_TRUE(game.Sim().host->PostComputedOrder(order));
  const std::vector<NetRecord> sent = RecordsOf(*net);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type, REQ_NEW_FURLING);
  // The order's first argument travels in the upper half of the first word, so 7 becomes
  // 0x00070000, and its second argument fills the second word.
  EXPECT_EQ(sent[0].first, 7u << 16);
  EXPECT_EQ(sent[0].second, 5u);
}

TEST_F(Flow, AMultiplayerStartWithoutANetworkHandlerAbandonsTheGame) {
  game.Rules().networkGame = false;
  game.CreateWorld();
  // CreateRouter(false) puts a plain router in place of the network handler, which is the
  // condition under test; the sea view state below makes the return to the front end visible.
  game.CreateRouter(false);
  game.flow.state = kStateSeaView;
  EXPECT_FALSE(frame().StartMultiplayerMission());
  EXPECT_EQ(frame().networkGameStarted, 0);
  EXPECT_EQ(game.flow.state, kStateFrontEnd);
  EXPECT_EQ(game.Mobiles(), nullptr);
  EXPECT_NE(game.FrontEnd(), nullptr);
}

TEST_F(Flow, AMissionStartPassesItsBitsAsTheyAreWhateverTheLocalGame) {
  // The local setting and the word are given separately so that they can contradict each other,
  // and the check runs while the world of its case still exists.
  struct Case {
    const char* name;
    bool networkGame;
    uint32_t word;
    std::function<void(Flow&)> check;
  };
  // The word alone decides. 0x0425 has bit 9 clear and loads campaign 1 although the game is set
  // for the network. 0x0217 is 0x0200 plus 0x17, so bit 10 is clear, the players are 0 and the map
  // is 23, just as the debug text reports them.
  const Case cases[] = {
      {"Darn mission 5 in a game object set for the network", true, kDarnMission5,
       [](Flow& t) {
         ASSERT_NE(t.game.Mission(), nullptr) << t.DebugOutput();
         EXPECT_EQ(t.game.Mission()->campaign, 1);
         EXPECT_EQ(t.game.Mission()->missionIndex, 4u);
       }},
      {"map 3 for two players", true, kMap3ForTwo,
       [](Flow& t) {
         ASSERT_NE(t.game.Mission(), nullptr) << t.DebugOutput();
         EXPECT_EQ(t.game.Mission()->campaignMission, 0);
         // Two players in the word make two ships, with ids 0 and 1, so finding id 1 shows that
         // the second player got one.
         EXPECT_NE(t.game.GetMobileById(1), nullptr);
       }},
      {"0x0217: mission 23 of nation 0 with the network bit and no start flag", false, 0x0217,
       [](Flow& t) {
         EXPECT_NE(t.DebugOutput().find("no mission to start (start flag 0, map 23, 0 players)"), std::string::npos)
             << t.DebugOutput();
         EXPECT_EQ(t.game.flow.state, kStateFrontEnd);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.Rules().networkGame = c.networkGame;
    game.CreateWorld();
    game.CreateRouter(false);
    // Two slots are filled, the first one local, because the two-player map needs players to give
    // its ships to. They are set after CreateWorld and the router, just before the message.
    for (uint32_t i = 0; i < 2; ++i) game.SetPlayerSlot(i, 100 + i, i == 0, static_cast<uint8_t>(0x30 | i));
    h.system().clearCapturedDebugOutput();
    EXPECT_EQ(Send(INIT_MISSION, 0, c.word), 0);
    c.check(*this);
    // Without this the next case would find a mission loaded and its INIT_MISSION would be
    // dropped.
    game.DestroyWorld();
  }
}

TEST_F(Flow, AMissionStartWithoutAGameOrForALoadedMissionIsDropped) {
  // Sent from the front end, before any world exists. The message is answered with 0 and leaves
  // only a debug line: no box, and no change of state.
  EXPECT_EQ(Send(INIT_MISSION, 0, kDarnMission5), 0);
  EXPECT_EQ(game.Mission(), nullptr);
  EXPECT_EQ(game.flow.state, kStateFrontEnd);
  EXPECT_TRUE(h.backend().messageBoxes().empty());
  EXPECT_NE(DebugOutput().find("INIT_MISSION dropped: no game is set up"), std::string::npos);

  StartCampaign(0, 1);
  ASSERT_NE(game.Mission(), nullptr) << DebugOutput();
  const CMission* mission = game.Mission();
  // The pointer shows that the mission was not replaced and the id count that no further ships
  // were added to it; either check alone would miss the other case.
  const uint16_t ids = game.Mobiles()->GetIdCount();
  Send(INIT_MISSION, 0, kDarnMission5);  // a record sent twice
  EXPECT_EQ(game.Mission(), mission);
  EXPECT_EQ(game.Mobiles()->GetIdCount(), ids) << "no ship made twice";
  EXPECT_NE(DebugOutput().find("INIT_MISSION dropped: the mission is loaded"), std::string::npos);
}

TEST_F(Flow, AWorldFileThatCannotBeLoadedIsShownByNameAndThePlayerIsBackAtTheFrontEnd) {
  // The file holds nothing but these four bytes, the version 6 with its low byte first, so the
  // refusal must come from the version and not from anything later in the file.
  const std::string file = h.baggageFolder() + "/Editor Files/veyra.vyd";
  ASSERT_TRUE(plat::writeFileAtomic(file, std::vector<uint8_t>{6, 0, 0, 0}));
  StartCampaign(0, 1);
  ASSERT_EQ(h.backend().messageBoxes().size(), 1u);
  // The box shows the path as the game writes it, from DataFolder with backslashes, while the test
  // wrote the file through the host's path with forward slashes.
  EXPECT_EQ(h.backend().messageBoxes()[0].text,
            "The world file " + game.DataFolder() + "Editor Files\\veyra.vyd cannot be loaded: version 6 is not 7.");
  EXPECT_EQ(game.flow.state, kStateFrontEnd);
  EXPECT_NE(game.FrontEnd(), nullptr);
  EXPECT_EQ(game.Mobiles(), nullptr);
  // A cursor is visible while its show count is zero or more, so a hide left over from the
  // broken-off load would show up here as a negative count.
  EXPECT_GE(h.system().cursorShowCount(), 0) << "the cursor is shown";

  // Starting again straight from the front end also proves that the first failure left the game
  // able to start. The boxes add up, so 2 means exactly one new box.
  ASSERT_TRUE(plat::removeFile(file));
  StartCampaign(0, 1);
  ASSERT_EQ(h.backend().messageBoxes().size(), 2u) << "a missing file is told once, by its own box";
  EXPECT_EQ(h.backend().messageBoxes()[1].text, "Missing world file: " + game.DataFolder() + "Editor Files\\veyra.vyd");
  EXPECT_EQ(game.flow.state, kStateFrontEnd);
  EXPECT_GE(h.system().cursorShowCount(), 0);
}

// What the notifications may change: the slots, the local index and the network settings.
struct SlotView {
  uint8_t inUse;
  uint8_t playerInfo;
  std::string name;
  int32_t status;
  friend bool operator==(const SlotView&, const SlotView&) = default;
};
// Whole views are compared instead of single fields, so a notification that also touches another
// slot or setting is caught, even in the cases that expect no change.
struct Notified {
  std::array<SlotView, kPlayerSlots> slots;
  uint32_t local;
  uint16_t map;
  uint32_t rules;
  uint8_t timeLimit;
  uint8_t playerCount;
  friend bool operator==(const Notified&, const Notified&) = default;
};
// The result is a copy, names included, so a view taken before a message keeps the old state for
// comparison.
Notified NotifiedOf(const CGame& game) {
  Notified n{{}, game.players.local, game.session.mapNumber, game.Rules().removalRules, game.session.timeLimit,
             game.session.playerCount};
  for (int i = 0; i < kPlayerSlots; ++i) {
    const PlayerSlot& s = game.players.slots[static_cast<size_t>(i)];
    n.slots[static_cast<size_t>(i)] = {s.inUse, s.playerInfo, s.name, s.status};
  }
  return n;
}
// The test framework uses this to print both views when they differ. The byte fields are cast to
// int because they would otherwise come out as characters.
std::ostream& operator<<(std::ostream& out, const Notified& n) {
  for (const SlotView& s : n.slots) out << "[" << int(s.inUse) << " " << int(s.playerInfo) << " " << s.name << " " << s.status << "] ";
  return out << "local " << n.local << " map " << n.map << " rules " << n.rules << " time " << int(n.timeLimit) << " players "
             << int(n.playerCount);
}

TEST_F(Flow, EachNotificationKeepsThePlayerSlotsAndAnswersOne) {
  // The last member describes the difference a message should make to the view taken before it;
  // everything it leaves alone must stay as it was.
  struct Case {
    const char* name;
    uint32_t type;
    uint32_t first;
    uint32_t second;
    std::function<void(Notified&)> change;
  };
  const auto nothing = [](Notified&) {};
  // Where the words carry a slot, it sits above the value. An opened connection has it in bits 8
  // to 15: 0x10335 is slot 3 with info 0x35, and the bit at 16 marks the local player. Player info
  // 0x0235 is slot 2 with 0x35, and status word 0x23 is slot 2 with status 3.
  const Case cases[] = {
      {"opened: the local player's own connection", NET_CONN_OPENED, 7, 0x10000 | (3u << 8) | 0x35,
       [](Notified& n) {
         // The name comes from the settings because this slot is the local player's. Slot 1, which
         // was local before, stays in use; only the local index moves.
         n.slots[3] = {1, 0x35, "Captain Wren", 0};
         n.local = 3;
       }},
      {"opened: any bit from 16 up is the local player's", NET_CONN_OPENED, 7, 0x20000 | (3u << 8) | 0x35,
       [](Notified& n) {
         n.slots[3] = {1, 0x35, "Captain Wren", 0};
         n.local = 3;
       }},
      {"opened: another player's keeps the slot's name", NET_CONN_OPENED, 8, (4u << 8) | 0x35,
       [](Notified& n) { n.slots[4] = {1, 0x35, "Old Name", 0}; }},
      {"opened: slot 8", NET_CONN_OPENED, 9, 0x10000 | (8u << 8) | 0x35, nothing},
      {"player info 0x0235", NET_PLAYER_INFO, 0, 0x0235, [](Notified& n) { n.slots[2].playerInfo = 0x35; }},
      {"player info for a slot not in use", NET_PLAYER_INFO, 0, 0x0535, nothing},
      {"player info from a local slot not in use (255)", NET_PLAYER_INFO, 0, 0xFF35, nothing},
      {"status 2", NET_CONNECT_STATUS_UPDATE, 0, (2u << 4) | 2, [](Notified& n) { n.slots[2].status = 2; }},
      {"status 0", NET_CONNECT_STATUS_UPDATE, 0, (2u << 4) | 0, [](Notified& n) { n.slots[2].status = 0; }},
      {"status 3 is stored as -1", NET_CONNECT_STATUS_UPDATE, 0, (2u << 4) | 3, [](Notified& n) { n.slots[2].status = -1; }},
      {"status 5 is stored as -1", NET_CONNECT_STATUS_UPDATE, 0, (2u << 4) | 5, [](Notified& n) { n.slots[2].status = -1; }},
      {"status of a slot not in use", NET_CONNECT_STATUS_UPDATE, 0, (5u << 4) | 2, nothing},
      {"status from a local slot not in use (255)", NET_CONNECT_STATUS_UPDATE, 0, (255u << 4) | 2, nothing},
      {"open failed", NET_CONN_OPEN_FAILED, 0, 0x80004005, nothing},
      {"closed", NET_CONN_CLOSED, 0, (2u << 8) | 0x80, nothing},
      {"settings of the local host itself", NET_MULTI_SETUP, 1u << 16, 7 | (1u << 8) | (2u << 10) | (4u << 12), nothing},
      {"settings of another host", NET_MULTI_SETUP, 2u << 16, 7 | (1u << 8) | (2u << 10) | (4u << 12),
       [](Notified& n) {
         // The second word is 0x4907: map 7 in the low bits, then 1 from bit 8, 2 from bit 10 and
         // 4 from bit 12. The sender is in the upper half of the first word, and sender 1, the
         // local slot, changes nothing in the case before.
         n.map = 7;
         n.rules = 1;
         n.timeLimit = 2;
         n.playerCount = 4;
       }},
  };
  game.settings.captainName = "Captain Wren";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from the same state: slot 1 local, slot 2 in use by another player, and
    // the rest empty.
    game.ResetPlayerSlots();
    game.SetPlayerSlot(1, 101, true, 0x21);
    game.SetPlayerSlot(2, 102, false, 0x10);
    // SetPlayerSlot leaves the status at 0, so without this the case for status 0 would pass even
    // if the message did nothing.
    game.players.slots[2].status = 1;
    // Names are written after the slots are set, since setting the local slot copies the captain's
    // name into it, and in every case anew, since a reset keeps names.
    for (int i = 0; i < kPlayerSlots; ++i) game.players.slots[static_cast<size_t>(i)].name = "Player " + std::to_string(i);
    game.players.slots[4].name = "Old Name";
    // These four values all differ from the 7, 1, 2 and 4 in the settings messages, so each field
    // that is taken over shows.
    game.session.mapNumber = 3;
    game.Rules().removalRules = 0;
    game.session.timeLimit = 0;
    game.session.playerCount = 2;
    Notified expected = NotifiedOf(game);
    c.change(expected);
    // The answer is 1 even for a message that is ignored, such as one for a slot out of range or
    // not in use.
    EXPECT_EQ(Send(c.type, c.first, c.second), 1);
    EXPECT_EQ(NotifiedOf(game), expected);
  }
}

TEST_F(Flow, WhenTheHostGoesAwayTheFrontEndListsTheGamesAgainAndTheSlotsEmpty) {
  CNetHandler* net = Net();
  ASSERT_NE(net, nullptr);
  ASSERT_TRUE(harness::JoinAsClient(*net));
  game.SetPlayerSlot(0, 100, false, 0x30);
  game.SetPlayerSlot(1, 101, true, 0x31);
  CGameMenuWnd* menu = h.windows().FrontEndWindow();
  ASSERT_NE(menu, nullptr);
  // Any screen other than the game list will do here; it makes the change of screen visible.
  menu->screen = 2;
  EXPECT_EQ(Send(NET_SERVER_WENT_DOWN, 0, 0), 1);
  EXPECT_EQ(menu->screen, CGameMenuWnd::kNetworkGameListScreen);
  EXPECT_EQ(menu->sessionListRefreshes, 1u);
  EXPECT_FALSE(net->IsSessionOpen());
  // In the front end the session closes but its handler stays. When the host leaves during a game,
  // as in the next test, the router goes too.
  EXPECT_EQ(game.GetRouter(), net) << "the front end lists the games through it";
  EXPECT_EQ(game.FrontEnd(), menu);
  for (const PlayerSlot& slot : game.players.slots) EXPECT_EQ(slot.inUse, 0);
  EXPECT_EQ(game.players.local, 0u);
}

TEST_F(Flow, WhenTheHostGoesAwayDuringAGameThePlayerIsBackAtTheFrontEndWithTheCursorShown) {
  CNetHandler& net = HostLobby();
  StartHostedGame(net);
  ASSERT_NE(game.Mission(), nullptr) << DebugOutput();
  game.flow.state = kStateSeaView;
  // Every show raises the count by one, so a second show would leave it above this value although
  // the cursor looks the same.
  const int shown = h.system().cursorShowCount();
  ASSERT_GE(shown, 0);
  EXPECT_EQ(Send(NET_SERVER_WENT_DOWN, 0, 0), 1);
  EXPECT_EQ(game.flow.state, kStateFrontEnd);
  EXPECT_NE(game.FrontEnd(), nullptr);
  EXPECT_EQ(game.Mobiles(), nullptr);
  EXPECT_EQ(game.GetRouter(), nullptr) << "gone with the game";
  EXPECT_EQ(h.system().cursorShowCount(), shown) << "shown, not shown twice";
  for (const PlayerSlot& slot : game.players.slots) EXPECT_EQ(slot.inUse, 0);

  // While the next game waits for the host's start the cursor is hidden; the host leaving then
  // shows it.
  game.CreateRouter(true);  // as the front end does to list the games
  HostLobby();
  // The front end is taken down before the start, and no broadcast is relayed afterwards, so the
  // game stays in its wait for the host with the cursor hidden.
  game.DestroyFrontEnd();
  h.Post(START_SINGLE_PLAYER_GAME);
  h.Pump();
  ASSERT_LT(h.system().cursorShowCount(), 0);
  Send(NET_SERVER_WENT_DOWN, 0, 0);
  EXPECT_EQ(h.system().cursorShowCount(), 0);
  EXPECT_EQ(game.flow.state, kStateFrontEnd);
}

// --- The out-of-sync report ----------------------------------------------------------------

std::string ReportFolderOf(harness::GameHarness& h) { return h.root() + "/data/Marrowgate/Saltreach"; }

TEST_F(Flow, TheOutOfSyncReportGoesToTheStatusLineTheClipboardAndAFileOncePerRun) {
  CNetHandler& net = HostLobby();
  StartHostedGame(net);
  ASSERT_NE(game.Mission(), nullptr) << DebugOutput();
  game.flow.state = kStateSeaView;
  Send(START_GAME_TICKING, 0, 0xFFFFFFFF);
  // The ticks are numbered from 1 and posted in order, then handled in one Pump, which leaves the
  // counter at 3 and three tick reports, for 0, 1 and 2.
  for (uint32_t t = 1; t <= 3; ++t) h.Post(NET_TICK, 0, t);
  h.Pump();
  ASSERT_EQ(game.Mission()->tickCounter, 3u);
  // This becomes the last UI message named in the report, while the last other message is still
  // the third tick's report. No Pump follows, so the expected text and the report describe the
  // same ships.
  game.PostGameMessage(CVM_SetRudder(0, words::EncodeRudder(0, 0)));
  h.system().clearCapturedDebugOutput();

  char head[200];
  std::snprintf(head, sizeof head,
                "SLT out-of-sync, attempting to re-sync.LocalTick#      3L   Rand = %04Xh\n"
                "Last UI Message = SET_RUDDER\nLast Non-UI Message = NET_TICK_PROCESSED\n\n",
                game.Random().StateWord());
  std::string expected = head;
  const CMobileContainer& mobiles = *game.Mobiles();
  // The report lists the mobiles from the highest active slot down, and the expected text has to
  // be built in the same order to match as one string.
  for (int slot = CMobileContainer::kActiveSlots - 1; slot >= 0; --slot) {
    const CMobileArrayEntry* entry = mobiles.GetActiveEntry(slot);
    // A slot without an entry is passed over, but an entry without a mobile ends the list.
    if (entry == nullptr) continue;
    if (entry->mobile == nullptr) break;
    expected += entry->mobile->FormatStateDump();
  }
  ASSERT_NE(expected.find("Mobile #0, "), std::string::npos) << "the players' ships are in it";
  ASSERT_NE(expected.find("Mobile #1, "), std::string::npos);

  EXPECT_EQ(Send(NET_DUMP_STATE, 0, 0xFFFFFFFF), 1);
  EXPECT_EQ(h.windows().SeaView()->messageText, "SLT out-of-sync, attempting to re-sync.");
  EXPECT_EQ(h.backend().clipboardText(), expected);
  EXPECT_NE(DebugOutput().find(expected), std::string::npos) << "and to the debugger output";
  std::vector<std::string> files = plat::listFiles(ReportFolderOf(h));
  // Sorted so that the comparison does not depend on the order in which the folder is listed.
  std::sort(files.begin(), files.end());
  const std::string name = outofsync::ReportFileName(Now());
  // Beside it the desync report: the checksums of the ticks reported so far and every mobile.
  EXPECT_EQ(files, (std::vector<std::string>{desync::PathBeside(name), name}));
  const auto written = plat::readWholeFile(ReportFolderOf(h) + "/" + name);
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(std::string(written->begin(), written->end()), expected);
  const auto beside = plat::readWholeFile(ReportFolderOf(h) + "/" + desync::PathBeside(name));
  ASSERT_TRUE(beside.has_value());
  std::string error;
  // The file is read back through the report's own parser, so this checks that what the game
  // writes can be parsed as well as the values in it.
  const auto parsed = desync::ParseReport(std::string(beside->begin(), beside->end()), &error);
  ASSERT_TRUE(parsed.has_value()) << error;
  EXPECT_FALSE(parsed->namedTick.has_value()) << "the host named no tick";
  EXPECT_EQ(parsed->localTick, 3u);
  ASSERT_EQ(parsed->ring.size(), 3u);
  EXPECT_EQ(parsed->ring.front().tick, 0u) << "the reports of ticks 0, 1 and 2";
  // The newest tick report covers as many mobiles as the dump itself, so each has a counterpart
  // when two peers' files are compared.
  EXPECT_EQ(parsed->ring.back().mobiles.size(), parsed->mobiles.size());
  EXPECT_EQ(desync::Compare(*parsed, *parsed), desync::kAgree);
  EXPECT_EQ(h.process().ticking.load(), 1) << "ticking again after the report";

  // The status line and the clipboard get other texts first; if a second report were made, it
  // would overwrite them.
  game.ShowStatusMessage("Land ho!", 32);
  h.system().setClipboardText("elsewhere");
  EXPECT_EQ(Send(NET_DUMP_STATE, 0, 0xFFFFFFFF), 1);
  EXPECT_EQ(h.backend().clipboardText(), "elsewhere") << "one report per run";
  EXPECT_EQ(h.windows().SeaView()->messageText, "Land ho!");
  EXPECT_EQ(plat::listFiles(ReportFolderOf(h)).size(), 2u);
}

TEST_F(Flow, WithoutARouterTheReportNamesNoCodes) {
  // DestroyWorld removes the router along with the game. The report must still be made, with tick
  // 0, no mobiles, and a placeholder for both message names.
  game.DestroyWorld();  // no game and no router: the front end's was the start-up's
  ASSERT_EQ(game.GetRouter(), nullptr);
  EXPECT_EQ(Send(NET_DUMP_STATE, 0, 0xFFFFFFFF), 1);
  EXPECT_EQ(h.backend().clipboardText(),
            "SLT out-of-sync, attempting to re-sync.LocalTick#      0L   Rand = 0800h\n"
            "Last UI Message = Unknown <no router>\nLast Non-UI Message = Unknown <no router>\n\n");
}

TEST(OutOfSyncReportFile, IsNamedByTheTimeAndNeverReplacesAnEarlierReport) {
  // The number is in seconds since the Unix epoch and the name gives it as UTC, so the same time
  // gives the same name in every time zone.
  EXPECT_EQ(outofsync::ReportFileName(946684800), "OutOfSync-20000101-000000.txt");
  EXPECT_EQ(outofsync::ReportFileName(1700000000), "OutOfSync-20231114-221320.txt");
  // The Reports folder is not made here, so WriteReport has to make it before it can write the
  // first file.
  const std::string folder = harness::MakeTempFolder("report") + "/Reports";
  std::string error;
  const std::string first = outofsync::WriteReport(folder, 1700000000, "first", &error);
  ASSERT_FALSE(first.empty()) << error;
  // The same second gives the same name, which is taken by now. The second report gets -2 before
  // its extension, and the first keeps its text.
  const std::string second = outofsync::WriteReport(folder, 1700000000, "second", &error);
  EXPECT_EQ(second, folder + "/OutOfSync-20231114-221320-2.txt");
  const auto kept = plat::readWholeFile(first);
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(std::string(kept->begin(), kept->end()), "first");

  // A plain file stands where the folder should be, so making the folder cannot succeed. The empty
  // path is the sign of failure, and the reason comes back in the error text.
  const std::string blocked = harness::MakeTempFolder("report") + "/file";
  ASSERT_TRUE(plat::writeFileAtomic(blocked, std::string_view("not a folder")));
  EXPECT_TRUE(outofsync::WriteReport(blocked, 1700000000, "third", &error).empty());
  EXPECT_NE(error.find("cannot be made"), std::string::npos) << error;
}

// --- Games one after another ---------------------------------------------------------------

// The state of every mobile of a game and of its random table.
std::string StateOf(const CGame& game) {
  std::string state = std::to_string(game.Random().StateWord()) + "\n";
  const CMobileContainer& mobiles = *game.Mobiles();
  // Ids whose mobile is gone give null and are skipped, so the text covers the mobiles left, in id
  // order, after the random table's state word on the first line.
  for (uint32_t id = 0; id < mobiles.GetIdCount(); ++id)
    if (const CMobileObject* m = mobiles.GetMobile(id)) state += m->FormatStateDump();
  return state;
}

// A campaign mission started as the front end starts it and played for a number of ticks, each
// followed by the commands its ships sent; the state every 20 ticks, and the seed it started from.
struct Played {
  // Entry i is the state after tick (i + 1) * 20, so entry 0 belongs to tick 20.
  std::vector<std::string> states;
  uint32_t seed = 0;
};
Played PlayCampaign(harness::GameHarness& h, int32_t side, uint32_t mission, int ticks) {
  CGame& game = h.game();
  Played played;
  h.system().setDispatchObserver([&](const plat::Message& m) {
    if (m.id == RANDOM_SEED) played.seed = m.l;
  });
  // The rule, side and mission number are in place before the message is posted, because the start
  // builds its mission from them.
  game.Rules().networkGame = false;
  game.session.side = side;
  game.session.missionNumber = mission;
  game.DestroyFrontEnd();
  h.Post(START_SINGLE_PLAYER_GAME);
  h.Pump();
  // The observer holds a reference to the local result, so it must be taken out before this
  // function returns.
  h.system().setDispatchObserver({});
  // A start that failed gives back no states, which the caller notices by their number.
  if (game.Mission() == nullptr) return played;
  game.flow.state = kStateSeaView;  // the briefing is over
  for (int t = 1; t <= ticks; ++t) {
    // Ticks are called directly and the queue is emptied after each, so a ship's orders arrive
    // between the same two ticks in both programs.
    game.ProcessTick(0);
    h.Pump();
    if (t % 20 == 0) played.states.push_back(StateOf(game));
  }
  return played;
}

TEST(GamesInARow, ASecondGameComputesWhatAFreshProgramComputes) {
  constexpr int kTicks = 400;
  harness::GameHarness veteran;
  ASSERT_TRUE(veteran.Start());
  veteran.Advance(5000);
  // A first game of another campaign, ended by abandoning the ship in the middle of it.
  const Played first = PlayCampaign(veteran, 1, 5, 240);
  // 240 ticks at one state every 20 make 12; fewer mean that the first game never loaded.
  ASSERT_EQ(first.states.size(), 12u) << veteran.system().capturedDebugOutput();
  veteran.game().PostGameMessage(CVM_AbandonShip(veteran.game().PlayerMobileId(), 0x7FFFFFFF));
  veteran.Pump();
  ASSERT_EQ(veteran.game().flow.state, kStateFrontEnd);
  const Played second = PlayCampaign(veteran, 0, 3, kTicks);

  harness::GameHarness fresh;
  ASSERT_TRUE(fresh.Start());
  fresh.Advance(5000);
  const Played only = PlayCampaign(fresh, 0, 3, kTicks);

  // A seed comes from the clock. With different seeds the states would differ for that reason
  // alone and say nothing about leftovers from the first game, so this is asserted before they are
  // compared.
  ASSERT_EQ(second.seed, only.seed) << "both started in the same second";
  ASSERT_EQ(only.states.size(), static_cast<size_t>(kTicks / 20));
  for (size_t i = 0; i < only.states.size(); ++i) EXPECT_EQ(second.states[i], only.states[i]) << "tick " << (i + 1) * 20;
  EXPECT_NE(only.states.front(), only.states.back()) << "the run changed the state it compares";
  veteran.game().DestroyWorld();
  fresh.game().DestroyWorld();
}

}  // namespace
