// The network session on both transports: players made and told, messages carried whole, a
// player sent away with its reason; and the in-process network's faults.
#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <atomic>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "platform/NetSession.h"
#include "platform/headless/LoopbackNetwork.h"

namespace {

using plat::NetPlayerId;
using plat::NetReceive;
using plat::NetSession;
using plat::NetSystemMessage;
using Bytes = std::vector<uint8_t>;

// A host and two joined peers on one transport, and a way to let messages travel.
struct Peers {
  std::unique_ptr<NetSession> host;
  // An entry may be null when a join failed, so settle tests each one before pumping it.
  std::vector<std::unique_ptr<NetSession>> clients;
  plat::LoopbackNetwork* network = nullptr;  // null over UDP
  // Lets what was sent arrive.
  void settle() {
    if (network != nullptr) {
      // One step is enough here, as the tests that use this path set no faults on the network.
      network->advance();
      return;
    }
    // UDP has no step to take, so both ends are pumped in turns. Twenty rounds with 2 ms pauses
    // give messages and their replies at least 40 ms to cross.
    for (int round = 0; round < 20; ++round) {
      host->service();
      for (auto& c : clients)
        if (c) c->service();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
};

Peers LoopbackPeers(plat::LoopbackNetwork& network) {
  Peers p;
  p.host = network.host();
  for (int i = 0; i < 2; ++i) p.clients.push_back(network.join());
  // This pointer makes settle step the network instead of pumping the sessions, so the network
  // must outlive the Peers.
  p.network = &network;
  return p;
}

Peers UdpPeers() {
  Peers p;
  std::mt19937 pick(std::random_device{}());
  uint16_t port = 0;
  // A port may already be taken on this machine, so up to 20 random ones from 30000 to 49999 are
  // tried until a host comes up.
  for (int attempt = 0; attempt < 20 && p.host == nullptr; ++attempt) {
    port = static_cast<uint16_t>(30000 + pick() % 20000);
    p.host = plat::hostUdpSession(port);
  }
  // Returns without clients; SetUp then stops at its check of the host.
  if (p.host == nullptr) return p;
  NetSession* host = p.host.get();
  // The host answers the joiners' handshakes while they wait, as its own pump would.
  std::atomic<bool> joining{true};
  // The thread holds references to locals of this function, so it must be joined before the
  // return.
  std::thread serve([&] {
    while (joining) {
      host->service();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  // Each join blocks this thread until the host has answered, which is why the host has to be
  // served from another one.
  for (int i = 0; i < 2; ++i) p.clients.push_back(plat::joinUdpSession("127.0.0.1", port, 3000));
  // The flag must fall before the join, or the serving loop would never end and the join would
  // wait for ever.
  joining = false;
  serve.join();
  return p;
}

// Creates a joined peer's player while the host keeps answering.
NetPlayerId CreateClientPlayer(Peers& p, NetSession& client, const std::string& name) {
  std::atomic<bool> waiting{true};
  std::thread serve([&] {
    while (waiting) {
      p.host->service();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  // Only the helper thread touches the host during this call. Once it has been joined, the caller
  // may use the host again from its own thread.
  NetPlayerId id = client.createPlayer(name, false);
  waiting = false;
  serve.join();
  return id;
}

// Empties the host's queue of system messages, so a second call returns only what has happened
// since the first. Tests also call it just to throw away the join messages.
std::vector<NetSystemMessage> SystemMessages(NetSession& host) {
  std::vector<NetSystemMessage> all;
  NetSystemMessage m;
  while (host.receiveSystem(m)) all.push_back(m);
  return all;
}

// Takes the messages for one sender and receiver until receive returns something other than
// Message. An empty queue and a failed read both end the loop, so a test that must tell them apart
// calls receive itself.
std::vector<Bytes> Drain(NetSession& s, NetPlayerId from, NetPlayerId to) {
  std::vector<Bytes> all;
  Bytes b;
  while (s.receive(from, to, b) == NetReceive::Message) all.push_back(b);
  return all;
}

// The parameter picks the transport: false for the in-process network, true for UDP.
class NetSessionTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    peers = GetParam() ? UdpPeers() : LoopbackPeers(network);
    ASSERT_NE(peers.host, nullptr);
    for (auto& c : peers.clients) ASSERT_NE(c, nullptr);
  }
  // Declared before the peers so that it is destroyed after the sessions that run on it. Over UDP
  // it exists but is not used.
  plat::LoopbackNetwork network;
  Peers peers;
};

TEST_P(NetSessionTest, PlayersAreToldAndMessagesArriveWholeAndInOrder) {
  NetSession& host = *peers.host;
  ASSERT_EQ(host.createPlayer({}, true), plat::kServerPlayer);
  // A refused player is reported as id 0, so 0 is never a valid player in these tests.
  EXPECT_EQ(host.createPlayer({}, true), 0u) << "one server player a session";
  const NetPlayerId own = host.createPlayer("Host", false);
  ASSERT_NE(own, 0u);
  const NetPlayerId a = CreateClientPlayer(peers, *peers.clients[0], "Anne");
  const NetPlayerId b = CreateClientPlayer(peers, *peers.clients[1], "Bart");
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_EQ(peers.clients[0]->createPlayer("Again", false), 0u) << "one client player a joined peer";
  peers.settle();
  std::vector<NetSystemMessage> joined = SystemMessages(host);
  // Own player, Anne and Bart make three. The server player was created too but is not announced,
  // or there would be four.
  ASSERT_EQ(joined.size(), 3u);
  EXPECT_EQ(joined[0].player, own);
  EXPECT_EQ(joined[1].player, a);
  EXPECT_EQ(joined[1].name, "Anne");
  EXPECT_EQ(joined[2].name, "Bart");
  for (const auto& m : joined) EXPECT_EQ(m.kind, NetSystemMessage::Kind::PlayerJoined);

  // At 3000 bytes this is larger than the 1500 bytes a usual Ethernet frame carries, yet it must
  // still arrive as one message.
  const Bytes big(3000, 0x5A);
  for (uint8_t i = 0; i < 10; ++i) ASSERT_TRUE(peers.clients[0]->send(a, plat::kServerPlayer, true, Bytes{i, 1, 2}));
  ASSERT_TRUE(peers.clients[0]->send(a, plat::kServerPlayer, true, big));
  // Sender and receiver both live in the host here, so the message goes out and comes back through
  // the same session.
  ASSERT_TRUE(host.send(own, plat::kServerPlayer, true, Bytes{7}));
  ASSERT_TRUE(host.send(plat::kServerPlayer, b, true, Bytes{9, 9}));
  peers.settle();
  std::vector<Bytes> fromA = Drain(host, a, plat::kServerPlayer);
  // Ten small messages and the big one, which was sent last and so must be at index 10.
  ASSERT_EQ(fromA.size(), 11u);
  for (uint8_t i = 0; i < 10; ++i) EXPECT_EQ(fromA[i], (Bytes{i, 1, 2}));
  EXPECT_EQ(fromA[10], big);
  EXPECT_EQ(Drain(host, own, plat::kServerPlayer), std::vector<Bytes>{Bytes{7}});
  EXPECT_EQ(Drain(*peers.clients[1], plat::kServerPlayer, b), std::vector<Bytes>{(Bytes{9, 9})});
  // The server player wrote only to b, so nothing may turn up at a's session.
  EXPECT_TRUE(Drain(*peers.clients[0], plat::kServerPlayer, a).empty());

  // What a peer may not send: from a player not its own, nothing, or too much.
  EXPECT_FALSE(peers.clients[0]->send(b, plat::kServerPlayer, true, Bytes{1}));
  EXPECT_FALSE(peers.clients[0]->send(a, plat::kServerPlayer, true, Bytes{}));
  // One byte over the limit, the smallest size that must be refused for its length.
  EXPECT_FALSE(peers.clients[0]->send(a, plat::kServerPlayer, true, Bytes(plat::kMaxNetMessageBytes + 1)));
  Bytes none;
  EXPECT_EQ(host.receive(a, b, none), NetReceive::Failed) << "b is not the host's player";
}

TEST_P(NetSessionTest, APlayerSentAwayLearnsWhyAndTheOthersGoOn) {
  NetSession& host = *peers.host;
  ASSERT_EQ(host.createPlayer({}, true), plat::kServerPlayer);
  const NetPlayerId a = CreateClientPlayer(peers, *peers.clients[0], "Anne");
  const NetPlayerId b = CreateClientPlayer(peers, *peers.clients[1], "Bart");
  peers.settle();
  // Throws away the join messages, so that the later read holds only what the disconnect caused.
  SystemMessages(host);
  host.disconnect(a, plat::NetLeaveReason::Flood);
  peers.settle();
  EXPECT_EQ(peers.clients[0]->leaveReason(), plat::NetLeaveReason::Flood);
  EXPECT_STRNE(plat::NetLeaveReasonText(plat::NetLeaveReason::Flood), "");
  // Once a is gone, sending fails in both directions: from its own session and from the host
  // towards it.
  EXPECT_FALSE(peers.clients[0]->send(a, plat::kServerPlayer, true, Bytes{1}));
  EXPECT_FALSE(host.send(plat::kServerPlayer, a, true, Bytes{1}));
  std::vector<NetSystemMessage> left = SystemMessages(host);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].kind, NetSystemMessage::Kind::PlayerLeft);
  EXPECT_EQ(left[0].player, a);
  // The other peer keeps the reason None and can still be written to, so sending one player away
  // does not end the session.
  EXPECT_EQ(peers.clients[1]->leaveReason(), plat::NetLeaveReason::None);
  ASSERT_TRUE(host.send(plat::kServerPlayer, b, true, Bytes{3}));
  peers.settle();
  EXPECT_EQ(Drain(*peers.clients[1], plat::kServerPlayer, b), std::vector<Bytes>{Bytes{3}});
}

// Runs every NetSessionTest once on each transport and names the runs InProcess and Udp instead of
// by index.
INSTANTIATE_TEST_SUITE_P(Transports, NetSessionTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Udp" : "InProcess"; });

// The in-process network's faults touch only the unguaranteed messages.
TEST(LoopbackNetworkTest, FaultsBefallOnlyUnguaranteedMessages) {
  struct Case {
    const char* name;
    plat::NetFaults faults;
    size_t atOnce;      // unguaranteed copies there before any step
    size_t afterSteps;  // and after a few steps
  };
  // A rate of 1000 per mille hits every unguaranteed message, so the counts are exact and owe
  // nothing to chance: of 100 sent, dropping leaves 0 and doubling makes 200. Delayed and held
  // back messages are missing at first and complete after the steps.
  const Case cases[] = {
      {"none", {}, 100, 100},
      {"all dropped", {.dropPerMille = 1000}, 0, 0},
      {"all doubled", {.duplicatePerMille = 1000}, 200, 200},
      {"all delayed", {.delaySteps = 2}, 0, 100},
      {"all held back", {.reorderPerMille = 1000, .reorderSteps = 3}, 0, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::LoopbackNetwork network(c.faults);
    auto host = network.host();
    auto client = network.join();
    ASSERT_EQ(host->createPlayer({}, true), plat::kServerPlayer);
    const NetPlayerId a = client->createPlayer("Anne", false);
    // Both kinds are sent in turn between the same two players, so they share one queue at the
    // host. Length tells them apart: one byte for unguaranteed, two for guaranteed.
    for (uint8_t i = 0; i < 100; ++i) {
      ASSERT_TRUE(client->send(a, plat::kServerPlayer, false, Bytes{i}));
      ASSERT_TRUE(client->send(a, plat::kServerPlayer, true, Bytes{i, 0xFF}));
    }
    // Drained before the first advance, so this holds only what arrived at once.
    std::vector<Bytes> got = Drain(*host, a, plat::kServerPlayer);
    size_t guaranteed = 0;
    // Counts a guaranteed message only if its number equals the count so far. Were number 5
    // missing, the count would stay at 5 and the check for 100 would fail, so it proves order as
    // well as number.
    for (const Bytes& m : got) guaranteed += m.size() == 2 && m[0] == guaranteed;
    EXPECT_EQ(guaranteed, 100u) << "every guaranteed message, at once and in order";
    EXPECT_EQ(got.size() - guaranteed, c.atOnce);
    // Five steps are more than the longest wait in the table, which is 3.
    for (int step = 0; step < 5; ++step) network.advance();
    // Adds what came late to the unguaranteed messages already drained. The guaranteed ones are
    // taken off, having all arrived in the first drain.
    EXPECT_EQ(Drain(*host, a, plat::kServerPlayer).size() + got.size() - guaranteed, c.afterSteps);
  }
}

TEST(LoopbackNetworkTest, HeldBackMessagesArriveOutOfOrder) {
  // At 500 per mille some messages are held back and others pass them. Holding back all of them
  // alike, as the table above does, would not show a change of order.
  plat::LoopbackNetwork network({.reorderPerMille = 500, .reorderSteps = 4, .seed = 7});
  auto host = network.host();
  auto client = network.join();
  host->createPlayer({}, true);
  const NetPlayerId a = client->createPlayer("Anne", false);
  for (uint8_t i = 0; i < 50; ++i) client->send(a, plat::kServerPlayer, false, Bytes{i});
  // One step more than the 4 a message is held back, so all 50 are in before the drain.
  for (int step = 0; step < 5; ++step) network.advance();
  std::vector<Bytes> got = Drain(*host, a, plat::kServerPlayer);
  ASSERT_EQ(got.size(), 50u);
  EXPECT_GT(network.faultReordered(), 0u);
  // Each message is one byte counting upwards, so comparing the vectors compares the sending
  // order.
  EXPECT_FALSE(std::is_sorted(got.begin(), got.end()));
}

TEST(LoopbackNetworkTest, ACutPeerLeavesAndTheHostHearsIt) {
  plat::LoopbackNetwork network;
  auto host = network.host();
  auto first = network.join();
  auto second = network.join();
  host->createPlayer({}, true);
  const NetPlayerId a = first->createPlayer("Anne", false);
  const NetPlayerId b = second->createPlayer("Bart", false);
  // Clears the two join messages, so that the next read shows the departure alone.
  SystemMessages(*host);
  network.cut(a);
  // No advance is needed: both the cut peer and the host know at once.
  EXPECT_EQ(first->leaveReason(), plat::NetLeaveReason::Left);
  EXPECT_FALSE(first->send(a, plat::kServerPlayer, true, Bytes{1}));
  std::vector<NetSystemMessage> left = SystemMessages(*host);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].player, a);
  EXPECT_TRUE(second->send(b, plat::kServerPlayer, true, Bytes{1}));
  EXPECT_EQ(Drain(*host, b, plat::kServerPlayer).size(), 1u);
  // The host gone, the others learn it.
  host.reset();
  EXPECT_EQ(second->leaveReason(), plat::NetLeaveReason::HostGone);
  // With its host gone the network has nothing to join and returns null.
  EXPECT_EQ(network.join(), nullptr);
}

TEST(LoopbackNetworkTest, AReaderThatFallsBehindLosesTheExcessNotItsMemory) {
  plat::LoopbackNetwork network;
  auto host = network.host();
  auto client = network.join();
  host->createPlayer({}, true);
  const NetPlayerId a = client->createPlayer("Anne", false);
  // Nothing is read while this loop runs, so the queue fills to its limit and the 10 messages
  // beyond it are dropped, although they were sent as guaranteed.
  for (size_t i = 0; i < plat::kMaxWaitingNetMessages + 10; ++i) client->send(a, plat::kServerPlayer, true, Bytes{1});
  EXPECT_EQ(host->droppedMessages(), 10u);
  EXPECT_EQ(Drain(*host, a, plat::kServerPlayer).size(), plat::kMaxWaitingNetMessages);
}

// Games over UDP on this machine: a hosted game answers the query with its name and counts, at
// the broadcast and at a typed address alike, and is joined by the address it answered with.
TEST(UdpTransportTest, AHostedGameAnswersTheQueryAndIsJoinedByItsAddress) {
  std::mt19937 pick(std::random_device{}());
  const uint16_t queryPort = static_cast<uint16_t>(30000 + pick() % 15000);
  // The query port lies between 30000 and 44999 and the game port is 1000 above it, so the two
  // never clash with each other.
  const uint16_t gamePort = static_cast<uint16_t>(queryPort + 1000);
  std::unique_ptr<plat::NetTransport> hosting = plat::makeUdpTransport(gamePort, queryPort, 300);
  std::unique_ptr<plat::NetTransport> looking = plat::makeUdpTransport(gamePort, queryPort, 300);
  std::unique_ptr<NetSession> host = hosting->hostGame("Game started on deck by bosun", 3);
  ASSERT_NE(host, nullptr);
  ASSERT_NE(host->createPlayer({}, true), 0u);
  // The host answers while it is pumped, as its network pump does.
  std::atomic<bool> serving{true};
  // Both searches and the join run on the test's thread while this one pumps the host, so the host
  // must not be used elsewhere until the thread has been joined.
  std::thread serve([&] {
    while (serving) {
      host->service();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  const std::vector<plat::NetGameListing> found = looking->findGames({});
  // The second address cannot be resolved, since .invalid is a reserved domain. It must neither
  // fail the search nor add an entry.
  const std::vector<plat::NetGameListing> typed = looking->findGames({"127.0.0.1", "no such host.invalid"});
  // Joins while the host is still being served. The guard for an empty list is needed because the
  // size is checked only further down.
  std::unique_ptr<NetSession> joined = found.empty() ? nullptr : looking->joinGame(found[0].address);
  serving = false;
  serve.join();
  // The assertions wait until the thread has been joined: a failed ASSERT returns from the test,
  // and destroying a running std::thread ends the whole process.
  ASSERT_EQ(found.size(), 1u) << "each game once, however many ways it answered";
  EXPECT_EQ(found[0].name, "Game started on deck by bosun");
  EXPECT_EQ(found[0].maximum, 3);
  EXPECT_EQ(found[0].current, 1) << "the server player";
  EXPECT_TRUE(found[0].address.ends_with(":" + std::to_string(gamePort))) << found[0].address;
  ASSERT_EQ(typed.size(), 1u);
  EXPECT_NE(joined, nullptr);
  EXPECT_EQ(looking->joinGame("127.0.0.1:0"), nullptr) << "no port 0";
}

}  // namespace
