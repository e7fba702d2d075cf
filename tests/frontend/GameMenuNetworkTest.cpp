// The front end's network screens as a player meets them: their hot spots with their edges, the
// host's settings wrapping and holding, the choices a joiner sends, a join that fails, and the
// map previews of the settings and the lobby.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Game.h"
#include "frontend/GameMenuWnd.h"
#include "frontend/GameWindows.h"
#include "graphics/Dib.h"
#include "net/NetHandler.h"
#include "net/NetRouterFactory.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "platform/headless/LoopbackNetwork.h"
#include "tests/harness/GameHarness.h"

namespace {

using Menu = CGameMenuWnd;

// Plays the network screens through simulated mouse input and checks what comes out: the screen
// number, the session's settings, the records sent and the pixels drawn. Start has to run first in
// each test, since menu() and game() reach the program through the harness it creates. From there
// a test clicks its way along, each click relying on the screen the last one left, with
// ToHostSettings as the shared route for a host. The hot spot test instead sets the screen number
// directly and asks HitTest.
struct NetworkScreens : ::testing::Test {
  // Starts the program with the multiplayer entry on the given network, at the front end.
  void Start(plat::NetTransport* network = nullptr) {
    h = std::make_unique<harness::GameHarness>(harness::GameHarness::Options{.network = network});
    // The harness is made first because it supplies the folder, but the file must be in place
    // before h->Start() runs the program.
    const std::string text = "Multiplayer start (1 = yes)\r\n1\r\n";
    ASSERT_TRUE(plat::writeFileAtomic(h->baggageFolder() + "/Editor Files/Multiplayer.dat",
                                      std::vector<uint8_t>(text.begin(), text.end())));
    ASSERT_TRUE(h->Start());
    h->Advance(5000);
    ASSERT_NE(menu(), nullptr);
  }
  Menu* menu() { return h->windows().FrontEndWindow(); }
  CGame& game() { return h->game(); }
  void Click(plat::Point p) {
    // The move is pumped through on its own, so the menu has handled the pointer's new place
    // before the button goes down.
    h->system().inputMouseMove(p);
    h->Pump();
    h->Click(p);
  }
  // From the main screen through create, a ship and a nation, to the host's settings.
  void ToHostSettings() {
    Click({400, 280});
    Click({300, 450});
    Click({250, 200});
    Click({290, 170});
    ASSERT_EQ(menu()->screen, Menu::kHostScreen);
  }

  // Null until Start. As a fixture member it outlives a test body's locals, which matters when a
  // test passes in its own network.
  std::unique_ptr<harness::GameHarness> h;
};

TEST_F(NetworkScreens, EachScreenFindsItsHotSpotsWithTheirEdges) {
  Start();
  struct Case {
    int32_t screen;
    plat::Point p;
    int32_t hot;
  };
  // Neighbouring points pin the edges. The list's rows are 15 pixels high: 190 to 204 is row 1,
  // 205 starts row 2, and seven rows on, 310 starts row 9, which is cut short, as 312 already hits
  // nothing. Zero means no hot spot. The same point can differ by screen: (290, 280) is 0x10 for
  // the host and 0 in the lobby.
  const Case cases[] = {
      {Menu::kNetworkGameListScreen, {20, 440}, 0xF0},  {Menu::kNetworkGameListScreen, {160, 450}, 0},
      {Menu::kNetworkGameListScreen, {128, 80}, 0xFC},  {Menu::kNetworkGameListScreen, {250, 160}, 0xFD},
      {Menu::kNetworkGameListScreen, {300, 450}, 0xFE}, {Menu::kNetworkGameListScreen, {480, 440}, 0xFF},
      {Menu::kNetworkGameListScreen, {500, 90}, 0xFB},  {Menu::kNetworkGameListScreen, {100, 190}, 1},
      {Menu::kNetworkGameListScreen, {399, 204}, 1},    {Menu::kNetworkGameListScreen, {200, 205}, 2},
      {Menu::kNetworkGameListScreen, {200, 309}, 8},    {Menu::kNetworkGameListScreen, {200, 310}, 9},
      {Menu::kNetworkGameListScreen, {400, 200}, 0},    {Menu::kNetworkGameListScreen, {200, 312}, 0},
      {Menu::kShipScreen, {198, 200}, 0},               {Menu::kShipScreen, {199, 200}, 0x100},
      {Menu::kShipScreen, {250, 146}, 0},               {Menu::kShipScreen, {592, 269}, 0x102},
      {Menu::kShipScreen, {250, 320}, 0x103},           {Menu::kShipScreen, {300, 330}, 0},
      {Menu::kShipScreen, {590, 400}, 0x106},           {Menu::kShipScreen, {30, 450}, 0xF0},
      {Menu::kNationScreen, {245, 121}, 0x100},         {Menu::kNationScreen, {244, 121}, 0},
      {Menu::kNationScreen, {600, 200}, 0x102},         {Menu::kNationScreen, {300, 400}, 0x103},
      {Menu::kNationScreen, {600, 411}, 0x105},         {Menu::kNationScreen, {600, 412}, 0},
      {Menu::kHostScreen, {290, 280}, 0x10},            {Menu::kHostScreen, {610, 280}, 0x11},
      {Menu::kHostScreen, {400, 280}, 0},               {Menu::kHostScreen, {290, 272}, 0},
      {Menu::kHostScreen, {140, 370}, 0x20},            {Menu::kHostScreen, {250, 370}, 0x21},
      {Menu::kHostScreen, {200, 370}, 0},               {Menu::kHostScreen, {140, 390}, 0x30},
      {Menu::kHostScreen, {255, 410}, 0x41},            {Menu::kHostScreen, {140, 384}, 0},
      {Menu::kHostScreen, {50, 450}, 0xF0},             {Menu::kHostScreen, {500, 450}, 0xFF},
      {Menu::kLobbyScreen, {500, 450}, 0},              {Menu::kLobbyScreen, {520, 450}, 0xFF},
      {Menu::kLobbyScreen, {93, 463}, 0xF0},            {Menu::kLobbyScreen, {290, 280}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "screen " << c.screen << " at " << c.p.x << "," << c.p.y);
    menu()->screen = c.screen;
    EXPECT_EQ(menu()->HitTest(c.p), c.hot);
  }
}

TEST_F(NetworkScreens, TheHostsSettingsWrapAndTheNumberOfShipsHoldsAtTwo) {
  Start();
  ToHostSettings();
  GameSession& s = game().session;
  // Each case lists all three settings before and after, so an arrow that also disturbs another
  // setting fails.
  struct Case {
    const char* name;
    plat::Point arrow;
    uint16_t map;
    uint8_t ships;
    uint8_t time;
    uint16_t mapAfter;
    uint8_t shipsAfter;
    uint8_t timeAfter;
  };
  // Maps wrap between 1 and 6 and time between 0 and 3, both ways. Ships are lopsided: going up
  // wraps from 6 to 2, but going down stops at 2.
  const Case cases[] = {
      {"fewer ships at 2", {140, 394}, 3, 2, 0, 3, 2, 0},   {"fewer ships at 4", {140, 394}, 3, 4, 0, 3, 3, 0},
      {"more ships at 6", {256, 394}, 3, 6, 0, 3, 2, 0},    {"more ships at 5", {256, 394}, 3, 5, 0, 3, 6, 0},
      {"the map before the first", {290, 283}, 1, 2, 0, 6, 2, 0}, {"the map after the last", {608, 283}, 6, 2, 0, 1, 2, 0},
      {"less time at off", {140, 414}, 1, 2, 0, 1, 2, 3},   {"more time at long", {256, 414}, 1, 2, 3, 1, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.mapNumber = c.map;
    s.playerCount = c.ships;
    s.timeLimit = c.time;
    Click(c.arrow);
    EXPECT_EQ(s.mapNumber, c.mapAfter);
    EXPECT_EQ(s.playerCount, c.shipsAfter);
    EXPECT_EQ(s.timeLimit, c.timeAfter);
  }
  // The starting value is read, not assumed, but it must be 0 or 1 for two flips to restore it:
  // from 1, the left arrow gives 0 and the right gives 1 again.
  const uint32_t rules = game().Rules().removalRules;
  Click({140, 374});
  EXPECT_EQ(game().Rules().removalRules, rules == 0 ? 1u : 0u) << "either arrow flips the rules";
  Click({256, 374});
  EXPECT_EQ(game().Rules().removalRules, rules);
}

TEST_F(NetworkScreens, AJoinerChoosingSatchSendsItsShipAndNation) {
  Start();  // a network that lists one game and keeps what is sent
  Click({400, 280});
  ASSERT_EQ(menu()->ListedSessions().size(), 1u);
  // y 195 falls in the list's first row (190 to 204), which holds the only game.
  Click({200, 195});
  Click({550, 450});
  ASSERT_EQ(menu()->screen, Menu::kShipScreen);
  EXPECT_FALSE(menu()->Hosting());
  Click({250, 370});  // the 38-gunner, class 3
  Click({580, 170});  // Satch
  ASSERT_EQ(menu()->screen, Menu::kLobbyScreen);
  CNetHandler* net = h->routers().Handler();
  ASSERT_NE(net, nullptr);
  // Other records may come before it, so only the last one is checked.
  const std::vector<harness::NetRecord> sent = harness::RecordsOf(*net);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back().type, static_cast<uint32_t>(NET_PLAYER_INFO));
  // Slot, ship class and nation share one number: 255 in the bits from 8 up, class 3 from bit 4
  // and nation 10 in the low four, giving 0xFF3A.
  EXPECT_EQ(sent.back().second, 255u << 8 | 3u << 4 | 10u) << "no slot is held yet";
  // Back from the lobby, a joiner chooses again.
  Click({60, 450});
  EXPECT_EQ(menu()->screen, Menu::kNationScreen);
}

TEST_F(NetworkScreens, AJoinThatFindsNoGameStaysOnTheList) {
  // Nobody hosts on this network yet, so the first listing comes back empty.
  plat::LoopbackNetwork network;
  plat::LoopbackTransport transport(network);
  Start(&transport);
  Click({400, 280});
  EXPECT_TRUE(menu()->ListedSessions().empty());
  Click({550, 450});
  EXPECT_EQ(menu()->screen, Menu::kNetworkGameListScreen);
  CNetHandler* net = h->routers().Handler();
  ASSERT_NE(net, nullptr);
  EXPECT_FALSE(net->IsSessionOpen());
  // A game hosted meanwhile is found by the find button.
  std::unique_ptr<plat::NetSession> host = network.host();
  host->setListing("Game started on deck by bosun", 3);
  Click({300, 170});
  ASSERT_EQ(menu()->ListedSessions().size(), 1u);
  EXPECT_EQ(menu()->ListedSessions()[0].name, "Game started on deck by bosun");
  // The locals die when the body ends but h only with the fixture, so the harness has to be taken
  // down here, front end first.
  h->game().DestroyFrontEnd();
  h.reset();  // before the network it plays on
}

// The settings show slices of the neighbouring maps beside the current one; the lobby only the
// current one.
TEST_F(NetworkScreens, TheSettingsShowTheNeighbouringMapsAndTheLobbyOnlyItsOwn) {
  Start();
  ToHostSettings();
  // Map 1 is the wrapping case: its left neighbour is map 6.
  game().session.mapNumber = 1;
  h->system().inputMouseMove({10, 10});
  h->Advance(100);
  CDib previous, current;
  ASSERT_TRUE(previous.LoadFromBaggage(game().DataFolder() + "GameMenus\\Front\\Maps\\dmatch06_map.bmp", false));
  ASSERT_TRUE(current.LoadFromBaggage(game().DataFolder() + "GameMenus\\Front\\Maps\\dmatch01_map.bmp", false));
  // Compares a grid of samples, every fifth column and seventh row, and fails on the first
  // difference. Picture column fromX is expected at at.x, and picture row 0 at at.y.
  auto shows = [&](const CDib& picture, int32_t fromX, plat::Point at, int32_t width) {
    const plat::Surface& screen = h->Screen();
    for (int32_t y = 2; y < 120; y += 7)
      for (int32_t x = 0; x < width; x += 5)
        if (screen.pixel(at.x + x, at.y + y) != *picture.GetPixelAddress(fromX + x, y)) return false;
    return true;
  };
  EXPECT_TRUE(shows(current, 2, {389, 293}, 120));
  // The slice starts at picture column 52 and the 70 columns compared stay within its 76.
  EXPECT_TRUE(shows(previous, 128 - 76, {284, 293}, 70)) << "the right 76 pixels of map 6";
  Click({550, 450});  // host
  ASSERT_EQ(menu()->screen, Menu::kLobbyScreen);
  // The click on host left the pointer at (550, 450), so it is parked in the corner again before
  // the redraw.
  h->system().inputMouseMove({10, 10});
  h->Advance(100);
  EXPECT_TRUE(shows(current, 2, {389, 293}, 120));
  // One differing sample is enough here: it shows the slice is no longer there intact, not that
  // the area is blank.
  EXPECT_FALSE(shows(previous, 128 - 76, {284, 293}, 70));
}

}  // namespace
