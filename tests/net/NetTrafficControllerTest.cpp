// The host's traffic controller on the in-process network: seating and introductions, the relay
// with the host's checks of what it relays, and the tick step.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "net/NetTrafficController.h"
#include "platform/headless/LoopbackNetwork.h"
#include "tests/net/NetRecords.h"

namespace {

using nettest::Rec;

// The host's game as the controller reads it: slot i's player sails ship 10 + i.
struct FakeGame final : NetHostGame {
  // Slots below this count are in use, so 2 gives slots 0 and 1 with ships 10 and 11. The test of
  // the seventh player raises it to 6.
  uint32_t players = 2;
  // Whether the host's own game has taken the players' choices yet.
  bool choicesKnown = true;
  // Indexed by slot. Ticking starts in StartTwo once the entries of both seated slots are 2; slots
  // past the six read as -1.
  std::array<int32_t, 6> status{};
  // Moved by hand in the tests, since no game runs here. The controller issues the tick one past
  // it: with 1 here, GenerateTick sends NET_TICK 2 and nextTick becomes 2.
  uint32_t tick = 0;
  uint32_t NumberOfPlayers() const override { return players; }
  bool SlotInUse(uint32_t slot) const override { return slot < players; }
  // 0xFF stands for a choice not taken yet. Slot 1's known choice is 0x31, which shows up in the
  // low byte of the second word of its NET_CONN_OPENED.
  uint8_t SlotInfo(uint32_t slot) const override { return choicesKnown ? static_cast<uint8_t>(0x30 + slot) : 0xFF; }
  int32_t SlotStatus(uint32_t slot) const override { return slot < 6 ? status[slot] : -1; }
  // A slot without a player answers 0xFFFF, the same value a record naming no ship carries, so the
  // host's ownership check must not take the two for a match.
  uint16_t SlotMobile(uint32_t slot) const override { return slot < players ? static_cast<uint16_t>(10 + slot) : 0xFFFF; }
  uint32_t HostPlayerIndex() const override { return 0; }
  uint32_t TimeLimit() const override { return 1; }
  uint32_t RemovalRules() const override { return 2; }
  uint32_t Map() const override { return 3; }
  uint32_t MissionStartByte() const override { return 1; }
  uint32_t MissionTick() const override { return tick; }
};

// One joined peer and what its player posted. The player works on a raw pointer to the session, so
// the session is declared first and destroyed after it.
struct Client {
  std::unique_ptr<plat::NetSession> session;
  std::unique_ptr<CNetPlayer> player;
  std::vector<Rec> posted;
  std::vector<uint32_t> types() const {
    std::vector<uint32_t> t;
    for (const Rec& r : posted) t.push_back(r.type);
    return t;
  }
};

// A host with its controller and the clients that joined it, all in one thread. Nothing moves
// unless a test calls Pump, and no tick is issued unless it calls GenerateTick, so each test
// decides exactly what has arrived when it checks.
struct ControllerFixture : ::testing::Test {
  void SetUp() override { ASSERT_TRUE(controller.Create()); }
  Client& Join() {
    // Allocated on its own because the callback below keeps the client's address. Held by value in
    // the vector, a client would move when the vector grows and the callback would write to the
    // old place.
    auto c = std::make_unique<Client>();
    c->session = network.join();
    c->player = std::make_unique<CNetPlayer>(c->session.get());
    // Taken before c is moved into the vector; after the move c is null.
    Client* self = c.get();
    EXPECT_TRUE(c->player->Create([self](uint32_t t, uint32_t a, uint32_t b) { self->posted.push_back({t, a, b}); },
                                  {}, "Captain", {}));
    clients.push_back(std::move(c));
    // The reference stays good through later joins, as only the pointers in the vector move. It
    // dies with clients.clear() or pop_back().
    return *clients.back();
  }
  // One network pump of the host, then of every client still in.
  void Pump(int times = 1) {
    // The host goes first, so a message queued on a client leaves at the end of the first round
    // and is relayed and posted in the second. That is why most tests pump twice after
    // QueueMessage, while bytes sent before the call need one round.
    for (int i = 0; i < times; ++i) {
      ASSERT_TRUE(controller.Pump());
      for (auto& c : clients)
        if (c->session->leaveReason() == plat::NetLeaveReason::None) c->player->Pump();
    }
  }
  // Sends on the session itself, past the player's queue, so that a test can deliver torn bytes
  // and records the host must refuse. It goes out at once, ahead of anything the player still has
  // queued.
  void RawSend(Client& c, std::vector<uint8_t> bytes) {
    ASSERT_TRUE(c.session->send(c.player->playerId(), plat::kServerPlayer, true, bytes));
  }
  // Both seated and introduced, ready, ticking started.
  void StartTwo() {
    // The first Pump seats both clients while their statuses are still 0; only then are the
    // statuses raised to 2, and the next pumps let the controller see them and start.
    Join();
    Join();
    Pump(2);
    game.status = {2, 2, 0, 0, 0, 0};
    Pump(2);
    ASSERT_TRUE(controller.started());
  }

  // The order of these members matters: the controller is built from the host session and the
  // game, and the clients' sessions come from the network. Destruction runs backwards, so the
  // clients go first and the network last.
  plat::LoopbackNetwork network;
  std::unique_ptr<plat::NetSession> host = network.host();
  FakeGame game;
  CNetTrafficController controller{host.get(), game, 3};
  std::vector<std::unique_ptr<Client>> clients;
};

// Both clients join before the host pumps, so one pump meets two newcomers. Each must hear of its
// own seat before anything else.
TEST_F(ControllerFixture, NewcomersAreSeatedAndIntroducedInTheOrderTheyCame) {
  Client& a = Join();
  Client& b = Join();
  Pump(2);
  EXPECT_EQ(controller.players(), 2u);
  // Works out to 0x2603: 2, 1 and 2 packed two bits apart give 0x26, which moves up a byte to make
  // room for the 3.
  const uint32_t setup = ((((2u << 2) | 1u) << 2 | 2u) << 8) | 3u;
  // The second word of NET_CONN_OPENED holds the choice in the low byte, the slot in the next, and
  // 0x10000 when the seat is the receiver's own. So 0x100FF is a's own seat, slot 0, no choice
  // yet. b is announced to a twice, first with the choice the game reports, 0x31, and then with
  // 0xFF.
  EXPECT_EQ(a.posted, (std::vector<Rec>{{NET_CONN_OPENED, a.player->playerId(), 0x100FF},
                                        {NET_CONN_OPENED, b.player->playerId(), (1u << 8) | 0x31},
                                        {NET_MULTI_SETUP, 0, setup},
                                        {NET_CONN_OPENED, b.player->playerId(), (1u << 8) | 0xFF}}));
  EXPECT_EQ(b.posted.front(), (Rec{NET_CONN_OPENED, b.player->playerId(), 0x101FF}));
  EXPECT_EQ(b.posted.size(), 4u);
}

// A newcomer learns an earlier player's choice even when the host's own game has not taken it
// yet: the host introduces him with the choice it relayed last.
TEST_F(ControllerFixture, ANewcomerLearnsTheChoiceRelayedJustBeforeHim) {
  // Makes SlotInfo answer 0xFF for each slot, so the choice b hears of below can't have come from
  // the game.
  game.choicesKnown = false;
  Client& a = Join();
  Pump(2);
  a.player->QueueMessage(CVM_NetPlayerInfo(MessageWords{0, words::EncodePlayerInfo({.nation = 4, .ship = 2, .slot = 255})}));
  Pump(2);
  Client& b = Join();
  Pump(2);
  ASSERT_GE(b.posted.size(), 2u);
  // 0x24 is ship 2 in the upper four bits and nation 4 in the lower; the slot byte above them is
  // 0, a's real slot, although a sent 255.
  EXPECT_EQ(b.posted[1], (Rec{NET_CONN_OPENED, a.player->playerId(), 0x24}));
}

// With six slots the seventh client gets a single record, the refusal, and no seat or setup record
// before it.
TEST_F(ControllerFixture, ASeventhPlayerIsRefused) {
  game.players = 6;
  for (int i = 0; i < 7; ++i) Join();
  Pump();
  EXPECT_EQ(controller.players(), 6u);
  EXPECT_EQ(clients[6]->posted, (std::vector<Rec>{{NET_CONN_OPEN_FAILED, 0, 1}}));
  // The refused player's leave finds no slot and stops nothing.
  clients.pop_back();
  Pump(2);
  EXPECT_EQ(controller.players(), 6u);
}

// The slot in a client's record is only a claim. The host writes in the slot it seated the sender
// at and leaves the other fields alone, then sends the record to all clients, the sender included.
TEST_F(ControllerFixture, RecordsCarryTheSenderTheHostKnows) {
  Client& a = Join();
  Client& b = Join();
  Pump(2);
  // b claims to speak for slot 0.
  b.player->QueueMessage(CVM_NetPlayerInfo(MessageWords{0, words::EncodePlayerInfo({.nation = 4, .ship = 2, .slot = 0})}));
  b.player->QueueMessage(CVM_NetConnectStatusUpdate(MessageWords{0, words::EncodeConnectStatus({.status = 2, .slot = 0})}));
  Pump(3);
  for (Client* c : {&a, &b}) {
    ASSERT_GE(c->posted.size(), 2u);
    // The two records were queued in this order, so the player info is the last but one and the
    // status the last.
    const Rec& info = c->posted[c->posted.size() - 2];
    EXPECT_EQ(info.type, static_cast<uint32_t>(NET_PLAYER_INFO));
    EXPECT_EQ(words::DecodePlayerInfo(info.second).slot, 1);
    EXPECT_EQ(words::DecodePlayerInfo(info.second).nation, 4);
    EXPECT_EQ(words::DecodeConnectStatus(c->posted.back().second).slot, 1);
  }
}

// Each refused record must raise the counter of its own reason by exactly one, reach no other
// client, and leave the sender connected.
TEST_F(ControllerFixture, RecordsAClientMayNotSendAreDroppedAndCounted) {
  StartTwo();
  Client& a = *clients[0];
  Client& b = *clients[1];
  const size_t before = a.posted.size();
  struct Case {
    const char* name;
    Rec record;
    NetDrop why;
  };
  // b sails ship 11, so a ship number of 10 in the upper half of the first word is a's. Tick 1000
  // is refused because no tick that high has been issued.
  const Case cases[] = {
      {"a tick", {NET_TICK, 0, 99}, NetDrop::Type},
      {"a seed", {RANDOM_SEED, 0, 5}, NetDrop::Type},
      {"a dump", {NET_DUMP_STATE, 0, 0xFFFFFFFFu}, NetDrop::Type},
      {"another's ship", {SET_RUDDER, 10u << 16, 40}, NetDrop::NotOwnShip},
      {"no ship", {SET_RUDDER, 0xFFFFu << 16, 40}, NetDrop::NotOwnShip},
      {"a report of a tick not issued", {NET_TICK_PROCESSED, 0, 1000}, NetDrop::Words},
      {"player info once started", {NET_PLAYER_INFO, 0, 0x130}, NetDrop::State},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint64_t count = controller.dropped(c.why);
    // Sent by b's own Pump before the raw packet, so a good record and a bad one from the same
    // client meet in one host pump. It shows that a drop costs only the bad record.
    b.player->QueueMessage(CVM_SetRudder(11, 7));  // b's own ship goes through
    CNetPacket p;
    p.AppendRecord(c.record.type, c.record.first, c.record.second);
    b.player->Pump();
    RawSend(b, p.Bytes());
    Pump();
    EXPECT_EQ(controller.dropped(c.why), count + 1);
  }
  // Everything a posted since the start: one rudder for each case and nothing else. The size check
  // catches a lost good record, the type check a bad one let through.
  std::vector<Rec> relayed(a.posted.begin() + static_cast<std::ptrdiff_t>(before), a.posted.end());
  EXPECT_EQ(relayed.size(), std::size(cases));
  for (const Rec& r : relayed) EXPECT_EQ(r.type, static_cast<uint32_t>(SET_RUDDER)) << std::hex << r.type;
  EXPECT_EQ(b.session->leaveReason(), plat::NetLeaveReason::None);
}

// Ship 10 is a's own, so the missing start is the only ground for the drop and the State counter
// must be the one to rise.
TEST_F(ControllerFixture, ShipCommandsBeforeTheStartAreDropped) {
  Client& a = Join();
  Pump(2);
  a.player->QueueMessage(CVM_SetRudder(10, 7));
  Pump(2);
  EXPECT_EQ(controller.dropped(NetDrop::State), 1u);
}

// After SetHostPlayer, the named client may steer ships that belong to no player's slot, such as
// 40. Ship 11 is slot 1's and stays refused, so exactly one of the two commands is dropped.
TEST_F(ControllerFixture, TheHostsOwnPeerCommandsTheComputersShipsButNoPlayers) {
  StartTwo();
  controller.SetHostPlayer(clients[0]->player->playerId());
  clients[0]->player->QueueMessage(CVM_SetRudder(40, 7));  // a computer's captain
  clients[0]->player->QueueMessage(CVM_SetRudder(11, 7));  // the other player's
  Pump(2);
  EXPECT_EQ(controller.dropped(NetDrop::NotOwnShip), 1u);
  EXPECT_EQ(clients[1]->posted.back().first >> 16, 40u);
}

TEST_F(ControllerFixture, AHostileClientIsSentAwayWithItsReasonAndTheOthersGoOn) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    plat::NetLeaveReason reason;
  };
  CNetPacket flood;
  // The <= makes one record more than the limit, the smallest flood that must be refused.
  for (size_t i = 0; i <= CNetTrafficController::kMaxRecordsPerTick; ++i) flood.AppendRecord(NET_CONNECT_STATUS_UPDATE, 0, 0);
  CNetPacket ahead;
  // The second word asks for number 5000, far past anything the host has sent b in two pumps.
  ahead.AppendRecord(NET_RESEND_MESSAGE_REQUEST, 1u << 16, 5000);
  const Case cases[] = {
      {"a torn record", {0x16, 1, 2, 3}, plat::NetLeaveReason::BadPacket},
      {"a flood", flood.Bytes(), plat::NetLeaveReason::Flood},
      {"a sequence far ahead", ahead.Bytes(), plat::NetLeaveReason::SequenceAhead},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clients.clear();
    Client& a = Join();
    Client& b = Join();
    Pump(2);
    // Read after both are seated, so the check below measures only b's leaving.
    const uint32_t seated = controller.players();
    // a's record reaches the host in the same pump, and would be relayed to b.
    a.player->QueueMessage(CVM_NetConnectStatusUpdate(MessageWords{0, 0}));
    // Puts a's record on the way before b's bytes. The host then has a record to relay in the very
    // pump in which it sends b away, and must still finish with a.
    a.player->Pump();
    RawSend(b, c.bytes);
    Pump(2);
    EXPECT_EQ(b.session->leaveReason(), c.reason);
    EXPECT_EQ(controller.players(), seated - 1);
    EXPECT_EQ(a.session->leaveReason(), plat::NetLeaveReason::None);
    EXPECT_EQ(a.posted.back().type, static_cast<uint32_t>(NET_CONN_CLOSED));
    a.player->QueueMessage(CVM_NetConnectStatusUpdate(MessageWords{0, 0}));
    Pump(2);
    EXPECT_EQ(a.posted.back().type, static_cast<uint32_t>(NET_CONNECT_STATUS_UPDATE)) << "the relay goes on";
    // Closes both sessions and lets the host see them go, so that their slots are free when the
    // next case joins two new clients.
    clients.clear();
    Pump();
  }
}

// The host holds the next tick until each seated client has reported the current one, then
// compares the reports. Differing checksums give an out-of-sync text and a dump order.
TEST_F(ControllerFixture, ATickIsIssuedOnlyWhenEveryClientHasReportedAndAMismatchDumpsOnce) {
  StartTwo();
  Client& a = *clients[0];
  Client& b = *clients[1];
  controller.BroadcastStart(77);
  Pump();
  auto report = [&](Client& c, uint32_t crc, uint32_t tick) {
    c.player->QueueMessage(CVM_NetTickProcessed(MessageWords{crc, tick}));
  };
  report(a, 5, 0);
  Pump(3);
  // With only a's report in, repeated calls must not move nextTick, however often the step runs.
  for (int i = 0; i < 4; ++i) controller.GenerateTick();
  EXPECT_EQ(controller.nextTick(), 0u) << "b has not reported";
  report(b, 5, 0);
  Pump(2);
  game.tick = 1;
  controller.GenerateTick();
  EXPECT_EQ(controller.nextTick(), 2u);
  Pump(2);
  // The first word holds the sequence number and is compared with itself, so only the type and the
  // tick number are tested.
  EXPECT_EQ(a.posted.back(), (Rec{NET_TICK, a.posted.back().first, 2}));
  report(a, 5, 1);
  // The same tick with checksum 6 against a's 5: this is the mismatch the next GenerateTick finds.
  report(b, 6, 1);
  Pump(2);
  controller.GenerateTick();
  EXPECT_NE(controller.outOfSyncText().find("Out-of-Sync - Player #i = 0"), std::string::npos);
  Pump(2);
  // The dump order reaches a alone; the last record b posted is still a tick.
  EXPECT_EQ(a.posted.back().type, static_cast<uint32_t>(NET_DUMP_STATE));
  EXPECT_EQ(b.posted.back().type, static_cast<uint32_t>(NET_TICK));
}

// A lost tick that nothing follows, and a lost tick report: neither leaves the game waiting.
TEST_F(ControllerFixture, ALostTickAndALostReportAreSentAgain) {
  StartTwo();
  Client& a = *clients[0];
  Client& b = *clients[1];
  controller.BroadcastStart(77);
  Pump();
  for (Client* c : {&a, &b}) c->player->QueueMessage(CVM_NetTickProcessed(MessageWords{5, 0}));
  Pump(2);
  game.tick = 1;
  // The tick is lost on its way to both.
  network.setFaults({.dropPerMille = 1000});
  controller.GenerateTick();
  Pump();
  network.setFaults({});
  ASSERT_NE(a.posted.back(), (Rec{NET_TICK, a.posted.back().first, 2}));
  // No client can report a tick it never got, so each of these calls finds the host still waiting.
  // After kOverdueTickSteps of them the host must have sent the tick again.
  for (uint32_t step = 0; step < CNetTrafficController::kOverdueTickSteps; ++step) {
    controller.GenerateTick();
    Pump(2);
  }
  for (Client* c : {&a, &b}) EXPECT_EQ(c->posted.back(), (Rec{NET_TICK, c->posted.back().first, 2})) << "sent again";
  // a's report of tick 1 is lost; b's arrives.
  network.setFaults({.dropPerMille = 1000});
  a.player->QueueMessage(CVM_NetTickProcessed(MessageWords{6, 1}));
  // Only a pumps while everything is dropped, so its report is lost and b's, queued after the
  // faults are cleared, gets through.
  a.player->Pump();
  network.setFaults({});
  b.player->QueueMessage(CVM_NetTickProcessed(MessageWords{6, 1}));
  Pump(2);
  EXPECT_FALSE(controller.slot(0).reported);
  EXPECT_TRUE(controller.slot(1).reported);
  // Nothing is queued here: the player repeats its last report by itself after kReportRepeatPumps
  // pumps without a new tick. The loop ends as soon as the host has it.
  for (uint32_t i = 0; i < CNetPlayer::kReportRepeatPumps && !controller.slot(0).reported; ++i) Pump();
  EXPECT_TRUE(controller.slot(0).reported) << "a sent its report again";
  EXPECT_EQ(controller.slot(0).crc2, 1);
  game.tick = 2;
  controller.GenerateTick();
  EXPECT_EQ(controller.nextTick(), 3u);
}

// The game's own commands (launch, crew, hold, yard) go as the ship commands go: the host takes
// them from the ship's own player only, with words their layout holds, once the game has
// started, and stamps them into every stream's sequence.
TEST_F(ControllerFixture, OwnCommandsAreCheckedLikeShipCommandsAndRelayedInSequence) {
  StartTwo();
  Client& a = *clients[0];
  Client& b = *clients[1];
  struct Case {
    const char* name;
    Rec record;
    bool relayed;
    NetDrop why;
  };
  // The ship sits in the upper 16 bits of the first word; the lower 16 are left for the sequence
  // number.
  constexpr uint32_t kOwn = 11u << 16;    // b's ship
  constexpr uint32_t kOther = 10u << 16;  // a's ship
  // Several refused words sit just past a limit. 0x1000A, for one, has 10 in its low 16 bits,
  // which is a real ship, so a check that first cut the word to 16 bits would let it through.
  const Case cases[] = {
      {"cargo for the launch", {LAUNCH_CARGO, kOwn, words::EncodeLaunchCargo({.kind = 3, .crates = 2})}, true, {}},
      {"gold for the launch", {LAUNCH_GOLD, kOwn, 500}, true, {}},
      {"the launch to a port", {LAUNCH_TO_PORT, kOwn, 2}, true, {}},
      {"the launch to a ship", {LAUNCH_TO_SHIP, kOwn, 10}, true, {}},
      {"marines to a port", {LAUNCH_MARINES, kOwn, words::kNoPortTarget}, true, {}},
      {"the launch recalled", {LAUNCH_RECALL, kOwn, words::kLaunchRecallWord}, true, {}},
      {"a crew order", {CREW_ORDER, kOwn, words::EncodeCrewOrder({.order = 8, .level = 1})}, true, {}},
      {"cargo overboard", {CARGO_THROW_OVERBOARD, kOwn, words::EncodeCargoThrow({.category = 4, .cells = 5})}, true, {}},
      {"a yard order", {SHIPYARD_ORDER, kOwn, words::EncodeShipYardOrder({.page = 2})}, true, {}},
      {"a loot begun", {LOOT_BEGIN, kOwn, 10}, true, {}},
      {"crates looted", {LOOT_CRATES, kOwn, words::EncodeLootCrates({.kind = 3, .crates = 2})}, true, {}},
      {"a loot carried out", {LOOT_COMPLETE, kOwn, 10}, true, {}},
      {"a hidden port's trade left", {TRADE_LEFT, kOwn, 1}, true, {}},
      {"another's launch", {LAUNCH_GOLD, kOther, 500}, false, NetDrop::NotOwnShip},
      {"another's crew", {CREW_ORDER, kOther, 0}, false, NetDrop::NotOwnShip},
      {"another's yard", {SHIPYARD_ORDER, kOther, 0}, false, NetDrop::NotOwnShip},
      {"no ship's cargo", {CARGO_THROW_OVERBOARD, 0xFFFFu << 16, 0}, false, NetDrop::NotOwnShip},
      {"a kind past the goods", {LAUNCH_CARGO, kOwn, words::EncodeLaunchCargo({.kind = 200, .crates = 1})}, false, NetDrop::Words},
      {"cargo bits past the layout", {LAUNCH_CARGO, kOwn, 1u << 20}, false, NetDrop::Words},
      {"a port past 16 bits", {LAUNCH_TO_PORT, kOwn, 0x10000}, false, NetDrop::Words},
      {"a ship past 16 bits", {LAUNCH_TO_SHIP, kOwn, 0x1000A}, false, NetDrop::Words},
      {"a recall of another word", {LAUNCH_RECALL, kOwn, 5}, false, NetDrop::Words},
      {"an order past the last", {CREW_ORDER, kOwn, 9}, false, NetDrop::Words},
      {"a list past the lists", {CARGO_THROW_OVERBOARD, kOwn, 5}, false, NetDrop::Words},
      {"a throw past the cells", {CARGO_THROW_OVERBOARD, kOwn, 1u << 31}, false, NetDrop::Words},
      {"a page past the yard's", {SHIPYARD_ORDER, kOwn, 3}, false, NetDrop::Words},
      {"another's loot", {LOOT_COMPLETE, kOther, 10}, false, NetDrop::NotOwnShip},
      {"a looted kind past the goods", {LOOT_CRATES, kOwn, words::EncodeLootCrates({.kind = 200, .crates = 1})}, false, NetDrop::Words},
      {"a looted ship past 16 bits", {LOOT_BEGIN, kOwn, 0x1000A}, false, NetDrop::Words},
      {"a developer's spawn", {DEBUG_SPAWN, kOwn, 0}, false, NetDrop::Type},
      {"an id of the range that names no command", {0x8050, kOwn, 0}, false, NetDrop::Type},
  };
  // Counted for a only. b is read from its first record below, since records under
  // kFirstLaunchMessage are skipped anyway.
  const size_t before = a.posted.size();
  std::vector<uint32_t> relayedTypes;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint64_t count = c.relayed ? 0 : controller.dropped(c.why);
    CNetPacket p;
    // Each record claims number 0x1234. If the host passed that on, the second relayed command
    // would carry the same number as the first and fail the rising check below.
    p.AppendRecord(c.record.type, c.record.first | 0x1234, c.record.second);  // a number of its own choosing
    ASSERT_EQ(p.RecordCount(), 1u);
    RawSend(b, p.Bytes());
    Pump();
    if (c.relayed) relayedTypes.push_back(c.record.type);
    else EXPECT_EQ(controller.dropped(c.why), count + 1);
  }
  Pump(2);
  for (Client* c : {&a, &b}) {
    std::vector<uint32_t> types;
    uint16_t last = 0;
    for (size_t i = c == &a ? before : 0; i < c->posted.size(); ++i) {
      const Rec& r = c->posted[i];
      if (r.type < kFirstLaunchMessage) continue;
      types.push_back(r.type);
      EXPECT_EQ(r.first >> 16, 11u);
      const uint16_t number = static_cast<uint16_t>(r.first);
      EXPECT_GT(number, last) << "stamped by the host in the stream's order";
      last = number;
    }
    // Same types in the same order on both clients, so the sender too gets its command back
    // through the host's stream.
    EXPECT_EQ(types, relayedTypes);
  }
  EXPECT_EQ(b.session->leaveReason(), plat::NetLeaveReason::None);
}

// The ship is a's own and the words are ones the host accepts once started, so both drops can only
// be for the state.
TEST_F(ControllerFixture, OwnCommandsBeforeTheStartAreDropped) {
  Client& a = Join();
  Pump(2);
  a.player->QueueMessage(CVM_LaunchRecall(10, words::kLaunchRecallWord));
  a.player->QueueMessage(CVM_CrewOrder(10, 0));
  Pump(2);
  EXPECT_EQ(controller.dropped(NetDrop::State), 2u);
}

// A command that arrives ahead of the tick it was sent after waits for it, so that every peer
// runs it after the same tick; an unsequenced record would have passed the waiting tick.
TEST_F(ControllerFixture, OwnCommandsKeepTheirPlaceAmongTheTicksOnEveryPeer) {
  StartTwo();
  controller.BroadcastStart(1);  // the report of tick 0 counts from here
  network.setFaults({.dropPerMille = 50, .duplicatePerMille = 50, .reorderPerMille = 200, .reorderSteps = 3, .seed = 5});
  // Each client's posts: the ticks and the commands, in the order the game would run them.
  auto stream = [](const Client& c) {
    std::vector<Rec> kept;
    for (const Rec& r : c.posted)
      if (r.type == NET_TICK || r.type == CREW_ORDER || r.type == LAUNCH_GOLD)
        kept.push_back({r.type, r.type == NET_TICK ? 0 : r.first >> 16, r.second});
    return kept;
  };
  // Each client reports the tick before the last one it posted, and the host issues the next
  // only when both have, as the game does; the report goes again each pump, as one lost would
  // otherwise hold the game.
  std::array<uint32_t, 2> reported{};
  auto report = [&] {
    for (size_t c = 0; c < 2; ++c) {
      uint32_t last = 0;
      for (const Rec& r : clients[c]->posted)
        if (r.type == NET_TICK) last = r.second;
      reported[c] = last;
      // Without a tick yet there is nothing to report, and last - 1 would wrap round to the
      // largest number.
      if (last == 0) continue;
      // Both clients always report checksum 1, so the host never finds a mismatch and only the
      // order of the records is under test.
      clients[c]->player->QueueMessage(CVM_NetTickProcessed(MessageWords{1, last - 1}));
    }
  };
  uint32_t issued = 1;
  for (uint32_t k = 0; k < 600; ++k) {
    Client& c = *clients[k % 2];
    const uint16_t ship = static_cast<uint16_t>(10 + k % 2);
    if (k % 3 == 0) c.player->QueueMessage(CVM_CrewOrder(ship, words::EncodeCrewOrder({.order = 1, .level = static_cast<uint8_t>(k % 3)})));
    else c.player->QueueMessage(CVM_LaunchGold(ship, k));
    report();
    Pump();
    network.advance();
    if (k % 4 == 0) {
      game.tick = issued;
      controller.GenerateTick();
      // nextTick moves only when both reports are in. Until then issued stays, and the same
      // mission tick is offered again four rounds later.
      if (controller.nextTick() > issued) issued = controller.nextTick();
    }
  }
  // The faults stop; what is missing is asked for again and comes.
  network.setFaults({});
  for (int i = 0; i < 400; ++i) {
    Pump();
    network.advance();
  }
  EXPECT_GT(issued, 40u);
  const std::vector<Rec> a = stream(*clients[0]);
  const std::vector<Rec> b = stream(*clients[1]);
  // Must come first, as the loop below reads b up to a's length.
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "record " << i << " type " << std::hex << a[i].type << " " << b[i].type;
  EXPECT_GT(a.size(), 300u);
  // Without a packet really overtaken on the way, equal streams would prove nothing about the
  // waiting.
  EXPECT_GT(network.faultReordered(), 0u);
}

// A tick report travels unguaranteed; one lost goes again while no tick comes, so the host's
// next tick is not held for good.
TEST_F(ControllerFixture, ALostTickReportGoesAgainWhileNoTickComes) {
  StartTwo();
  controller.BroadcastStart(1);
  Pump();
  network.setFaults({.dropPerMille = 1000});
  // Both reports go out in the first pump below and are lost, so the host has none at all and
  // nextTick stays 0.
  for (auto& c : clients) c->player->QueueMessage(CVM_NetTickProcessed(MessageWords{5, 0}));
  Pump(2);
  controller.GenerateTick();
  EXPECT_EQ(controller.nextTick(), 0u) << "both reports lost";
  network.setFaults({});
  // Enough rounds for the repeat to fall due, leave the client and reach the host. The mission
  // tick is still 0, so the tick then issued makes nextTick 1.
  Pump(CNetPlayer::kReportRepeatPumps + 2);
  controller.GenerateTick();
  EXPECT_EQ(controller.nextTick(), 1u) << "the reports came again";
  EXPECT_EQ(controller.outOfSyncText(), "");
}

// Lost, doubled and late packets: every client still posts the same commands in the same
// order, asking the host again for what it missed.
TEST_F(ControllerFixture, FaultsOnTheWayLeaveEveryClientPostingTheSameStream) {
  StartTwo();
  network.setFaults({.dropPerMille = 50, .duplicatePerMille = 50, .reorderPerMille = 100, .reorderSteps = 3, .seed = 11});
  // Compares rudder commands by ship and value only, leaving out the sequence number. The limit
  // selects the commands queued before a given round, since the value is the round's k.
  auto commands = [](const Client& c, uint32_t below) {
    std::vector<Rec> ship;
    for (const Rec& r : c.posted)
      if (r.type == SET_RUDDER && r.second < below) ship.push_back({r.type, r.first >> 16, r.second});
    return ship;
  };
  for (uint32_t k = 0; k < 400; ++k) {
    clients[k % 2]->player->QueueMessage(CVM_SetRudder(static_cast<uint16_t>(10 + k % 2), k));
    Pump();
    network.advance();
  }
  // The faults never stop in this test, so the newest commands may still be missing somewhere.
  // Only those of the first 200 rounds are compared; the 200 rounds after them give time for lost
  // ones to be asked for and sent again.
  const std::vector<Rec> a = commands(*clients[0], 200);
  EXPECT_EQ(a, commands(*clients[1], 200));
  // Guards against two streams that agree because both are nearly empty: more than 180 of the 200
  // must have arrived.
  EXPECT_GT(a.size(), 180u);
  EXPECT_GT(network.faultDropped(), 0u);
  EXPECT_GT(network.faultDuplicated(), 0u);
  EXPECT_GT(network.faultReordered(), 0u);
}

}  // namespace

namespace {

// The same seating and relay over UDP on this machine.
TEST(ControllerOverUdpTest, TwoClientsAreSeatedAndHearEachOther) {
  uint16_t port = 0;
  std::unique_ptr<plat::NetSession> host = nettest::HostUdpOnSomePort(port);
  ASSERT_NE(host, nullptr);
  FakeGame game;
  CNetTrafficController controller(host.get(), game, 3);
  ASSERT_TRUE(controller.Create());
  std::vector<std::unique_ptr<Client>> clients;
  {
    // The host answers the handshakes while each joiner waits for them.
    std::atomic<bool> joining{true};
    // joinUdpSession blocks until the host answers, and nothing else services the host here, so a
    // second thread must do it or the join would run out of time.
    std::thread serve([&] {
      while (joining) {
        host->service();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
    for (int i = 0; i < 2; ++i) {
      auto c = std::make_unique<Client>();
      c->session = plat::joinUdpSession("127.0.0.1", port, 3000);
      ASSERT_NE(c->session, nullptr);
      c->player = std::make_unique<CNetPlayer>(c->session.get());
      Client* self = c.get();
      ASSERT_TRUE(c->player->Create([self](uint32_t t, uint32_t a, uint32_t b) { self->posted.push_back({t, a, b}); },
                                    {}, "Captain", {}));
      clients.push_back(std::move(c));
    }
    joining = false;
    // The thread must have ended before the controller pumps, so that from here on one thread
    // alone uses the host session.
    serve.join();
  }
  auto pump = [&](int times) {
    for (int i = 0; i < times; ++i) {
      ASSERT_TRUE(controller.Pump());
      for (auto& c : clients) ASSERT_TRUE(c->player->Pump());
      // Datagrams need a moment to cross even on one machine, unlike the in-process network, where
      // a sent packet is there for the next pump.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  };
  pump(10);
  EXPECT_EQ(controller.players(), 2u);
  // Claims slot 5, which nobody holds; the host must put in 1, the slot of the second client to
  // join.
  clients[1]->player->QueueMessage(CVM_NetConnectStatusUpdate(MessageWords{0, words::EncodeConnectStatus({.status = 1, .slot = 5})}));
  pump(10);
  for (auto& c : clients) {
    // The four seating records, as on the in-process network, and the one relayed status.
    ASSERT_EQ(c->posted.size(), 5u);
    EXPECT_EQ(c->posted[0].second & 0x10000, 0x10000u) << "its own seat first";
    EXPECT_EQ(c->posted.back().type, static_cast<uint32_t>(NET_CONNECT_STATUS_UPDATE));
    EXPECT_EQ(words::DecodeConnectStatus(c->posted.back().second).slot, 1);
  }
}

}  // namespace
