// The client player on the in-process network: what it sends the host, what it posts of the
// host's records, and when it asks for a record again.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "net/NetConnection.h"
#include "platform/headless/LoopbackNetwork.h"
#include "tests/net/NetRecords.h"

namespace {

using nettest::Rec;
using nettest::RecordsOf;

// A host session with its server player, and a joined peer's client player.
struct ClientFixture : ::testing::Test {
  void SetUp() override {
    ASSERT_EQ(host->createPlayer({}, true), plat::kServerPlayer);
    ASSERT_TRUE(player.Create([this](uint32_t t, uint32_t a, uint32_t b) { posted.push_back({t, a, b}); },
                              [] { return 2u; }, "Anne", "Anne Bonny"));
  }
  // The host sends one packet of these records to the client.
  void HostSends(std::vector<Rec> records, bool guaranteed = true) {
    CNetPacket p;
    for (const Rec& r : records) p.AppendRecord(r.type, r.first, r.second);
    ASSERT_TRUE(host->send(plat::kServerPlayer, player.playerId(), guaranteed, p.Bytes()));
  }
  // What the host received from the client, one packet a message.
  std::vector<CNetPacket> HostReceives() {
    std::vector<CNetPacket> all;
    std::vector<uint8_t> bytes;
    while (host->receive(player.playerId(), plat::kServerPlayer, bytes) == plat::NetReceive::Message) {
      all.emplace_back();
      EXPECT_TRUE(all.back().Assign(bytes));
    }
    return all;
  }

  plat::LoopbackNetwork network;
  std::unique_ptr<plat::NetSession> host = network.host();
  std::unique_ptr<plat::NetSession> client = network.join();
  CNetPlayer player{client.get()};
  std::vector<Rec> posted;
};

TEST_F(ClientFixture, QueuedCommandsLeaveAtThePumpAndTheHostsRecordsArePosted) {
  player.QueueMessage(CVM_SetRudder(3, 40));
  player.QueueMessage(CVM_NetPlayerInfo(MessageWords{0, 0x130}));
  HostSends({{NET_CONN_OPENED, 0x100, 0x100FF}});
  // Two packets waiting from the host, and one of them long, go out as one run of records.
  std::vector<Rec> many;
  for (uint32_t i = 1; i <= 200; ++i) many.push_back({SET_RUDDER, 0x00030000u | i, i});
  HostSends(many, false);
  ASSERT_TRUE(player.Pump());
  EXPECT_TRUE(player.outgoing().IsEmpty());
  std::vector<CNetPacket> sent = HostReceives();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(RecordsOf(sent[0]), (std::vector<Rec>{{SET_RUDDER, 3u << 16, 40}, {NET_PLAYER_INFO, 0, 0x130}}));
  ASSERT_EQ(posted.size(), 201u);
  EXPECT_EQ(posted[0], (Rec{NET_CONN_OPENED, 0x100, 0x100FF}));
  EXPECT_EQ(posted[200], (Rec{SET_RUDDER, 0x000300C8u, 200}));
}

TEST_F(ClientFixture, AMissingRecordIsAskedForAfterFiveWaitingPumpsBehindEarlierCommands) {
  HostSends({{NET_TICK, 2, 5}}, false);  // number 1 lost
  for (int pump = 0; pump < 4; ++pump) {
    ASSERT_TRUE(player.Pump());
    EXPECT_TRUE(player.outgoing().IsEmpty());
  }
  player.QueueMessage(CVM_SetRudder(3, 10));
  HostReceives();
  ASSERT_TRUE(player.Pump());  // sends the rudder, then the fifth dispatch finds 1 missing
  EXPECT_EQ(RecordsOf(player.outgoing()), (std::vector<Rec>{{NET_RESEND_MESSAGE_REQUEST, 2u << 16, 1}}));
  ASSERT_TRUE(player.Pump());
  std::vector<CNetPacket> sent = HostReceives();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(RecordsOf(sent[0]).front().type, static_cast<uint32_t>(SET_RUDDER));
  EXPECT_EQ(RecordsOf(sent[1]), (std::vector<Rec>{{NET_RESEND_MESSAGE_REQUEST, 2u << 16, 1}}));
  EXPECT_FALSE(sent[1].IsGuaranteed());
  // The host's copy arrives behind the waiting tick and both are posted in order.
  HostSends({{SET_RUDDER, 0x00030001u, 9}});
  ASSERT_TRUE(player.Pump());
  ASSERT_TRUE(player.Pump());
  EXPECT_EQ(posted, (std::vector<Rec>{{SET_RUDDER, 0x00030001u, 9}, {NET_TICK, 2, 5}}));
}

TEST_F(ClientFixture, AFailedSendOrBytesThatAreNotRecordsEndThePumping) {
  player.QueueMessage(CVM_SetRudder(3, 10));
  network.cut(player.playerId());
  EXPECT_FALSE(player.Pump());
  EXPECT_EQ(player.outgoing().RecordCount(), 1u) << "the unsent records stay";

  plat::LoopbackNetwork other;
  auto host2 = other.host();
  auto client2 = other.join();
  host2->createPlayer({}, true);
  CNetPlayer second(client2.get());
  ASSERT_TRUE(second.Create([](uint32_t, uint32_t, uint32_t) { FAIL() << "nothing is posted"; }, {}, "Bart", {}));
  const std::vector<uint8_t> torn{0x16, 1, 2, 3};
  ASSERT_TRUE(host2->send(plat::kServerPlayer, second.playerId(), true, torn));
  EXPECT_FALSE(second.Pump());
}

}  // namespace
