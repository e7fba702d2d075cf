// The network handler in the whole program on the in-process network: finding, hosting and
// joining games, the router's drop before a session, and the 16 ms pump's cadence and end.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/Game.h"
#include "core/MainFrame.h"
#include "frontend/GameMenuWnd.h"
#include "frontend/GameWindows.h"
#include "net/NetHandler.h"
#include "net/NetRouterFactory.h"
#include "platform/headless/LoopbackNetwork.h"
#include "tests/harness/GameHarness.h"

namespace {

struct Handler : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(h.Start());
    h.Advance(5000);  // the splash, then the front end and its network handler
    net = h.routers().Handler();
    ASSERT_NE(net, nullptr);
  }
  // One pump period of the handler's clock.
  void Pump(int times = 1) {
    for (int i = 0; i < times; ++i) h.Advance(CNetHandler::kPumpMs);
  }

  plat::LoopbackNetwork network;
  plat::LoopbackTransport transport{network};
  harness::GameHarness h{{.network = &transport}};
  CNetHandler* net = nullptr;
};

TEST_F(Handler, BeforeASessionMessagesAreDroppedAndNothingIsListedOrOpen) {
  EXPECT_FALSE(net->Route(CVM_NetConnOpenRequest(MessageWords{0, 2}))) << "no client to queue it";
  EXPECT_EQ(net->Player(), nullptr);
  EXPECT_EQ(net->EnumSessions(), 0u);
  EXPECT_EQ(net->EnumPlayers(0), nullptr) << "an index equal to the count";
  EXPECT_TRUE(net->CloseSession()) << "nothing open";
  EXPECT_FALSE(net->PumpArmed());
  EXPECT_FALSE(net->JoinSession(0, {}, "Captain "));
}

TEST_F(Handler, AHostedGameIsFoundWithItsNameAndCountsAndSeatsWhoJoins) {
  ASSERT_TRUE(net->HostSession("Game started on deck by bosun", 2, {}, "Captain Host"));
  EXPECT_TRUE(net->HostsGame());
  EXPECT_TRUE(net->PumpArmed());
  std::vector<plat::NetGameListing> games = transport.findGames({});
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games[0].name, "Game started on deck by bosun");
  EXPECT_EQ(games[0].maximum, 3) << "two captains and the server player";
  EXPECT_EQ(games[0].current, 2) << "the server player and the host's own client";

  // Another peer joins: it is seated and told so, and the list counts it.
  std::unique_ptr<plat::NetSession> joined = transport.joinGame(games[0].address);
  ASSERT_NE(joined, nullptr);
  std::vector<uint32_t> posted;
  CNetPlayer guest(joined.get());
  ASSERT_TRUE(guest.Create([&](uint32_t type, uint32_t, uint32_t) { posted.push_back(type); }, {}, {}, "Captain Guest"));
  for (int i = 0; i < 4; ++i) {
    Pump();
    guest.Pump();
  }
  ASSERT_FALSE(posted.empty());
  EXPECT_EQ(posted.front(), static_cast<uint32_t>(NET_CONN_OPENED));
  EXPECT_EQ(transport.findGames({}).at(0).current, 3);
  EXPECT_EQ(net->Controller()->players(), 2u);
  // The host names the players it knows.
  std::string name;
  EXPECT_TRUE(net->FindSessionPlayerName(0, guest.playerId(), name));
  EXPECT_EQ(name, "Captain Guest");
}

TEST_F(Handler, TicksAreGeneratedOnEverySecondPumpOnceTicking) {
  ASSERT_TRUE(net->HostSession("Game", 1, {}, "Captain "));
  Pump(2);  // the host's client seated and introduced
  ASSERT_TRUE(net->BroadcastMissionStart(7, 0));
  Pump();
  ASSERT_TRUE(net->Route(CVM_NetTickProcessed(MessageWords{1, 0})));
  net->StartTicking();
  Pump();
  EXPECT_EQ(net->Controller()->nextTick(), 0u) << "the first pump generates none";
  Pump();
  EXPECT_EQ(net->Controller()->nextTick(), 1u) << "the second does";
}

TEST_F(Handler, APumpThatFailsIsTheLast) {
  std::unique_ptr<plat::NetSession> host = network.host();
  host->setListing("Elsewhere", 3);
  ASSERT_EQ(net->EnumSessions({"typed.example"}), 1u);
  EXPECT_EQ(net->Sessions()[0].name, "Elsewhere");
  ASSERT_TRUE(net->JoinSession(0, {}, "Captain "));
  EXPECT_FALSE(net->HostsGame());
  Pump(3);
  EXPECT_TRUE(net->PumpArmed());
  network.cut(net->Player()->playerId());
  ASSERT_TRUE(net->Route(CVM_SetRudder(0, 1)));
  CGameMenuWnd* menu = h.windows().FrontEndWindow();
  ASSERT_NE(menu, nullptr);
  menu->screen = CGameMenuWnd::kLobbyScreen;
  Pump(2);
  EXPECT_FALSE(net->PumpArmed()) << "the send failed: no pump is armed again";
  // The peer goes back to the game list, which says why.
  EXPECT_FALSE(net->IsSessionOpen());
  EXPECT_EQ(menu->screen, CGameMenuWnd::kNetworkGameListScreen);
  EXPECT_EQ(menu->StatusText(), plat::NetLeaveReasonText(plat::NetLeaveReason::Left));
  EXPECT_EQ(net->TakeLostReason(), plat::NetLeaveReason::None) << "told once";
  EXPECT_TRUE(net->CloseSession());
}

}  // namespace
