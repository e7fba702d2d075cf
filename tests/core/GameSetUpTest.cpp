// The per-game set-up and tear-down: what a game is made of, the fixed order it goes in, and a
// second game that starts as the first did.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Game.h"
#include "core/HudToolTip.h"
#include "core/MainFrame.h"
#include "core/MessageRouter.h"
#include "core/Mission.h"
#include "frontend/GameWindows.h"
#include "graphics/Dib.h"
#include "platform/DeviceContext.h"
#include "platform/Font.h"
#include "platform/System.h"
#include "platform/headless/HeadlessBackend.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/Projectile.h"
#include "tests/harness/GameHarness.h"

namespace {

struct GameSetUp : ::testing::Test {
  harness::GameHarness h;
  CGame& game = h.game();

  void SetUp() override {
    ASSERT_TRUE(h.Start());
    h.Advance(5000);  // past the splash, into the front end
  }
  void TearDown() override { game.DestroyWorld(); }
};

TEST_F(GameSetUp, MakesEveryObjectOfTheGameAndEntersTheLoadingState) {
  const int cursor = h.system().cursorShowCount();
  game.CreateWorld();
  EXPECT_EQ(h.system().cursorShowCount(), cursor - 1) << "hidden until the mission is loaded";
  EXPECT_NE(game.Mobiles(), nullptr);
  EXPECT_NE(game.MainViewport(), nullptr);
  EXPECT_NE(game.SecondViewport(), nullptr);
  EXPECT_NE(game.Land(), nullptr);
  EXPECT_NE(game.World(), nullptr);
  EXPECT_NE(game.Projectiles(), nullptr);
  EXPECT_NE(game.MobileGraphics(), nullptr);
  ASSERT_NE(game.ToolTip(), nullptr);
  EXPECT_EQ(game.ToolTip()->claimed, 0);
  EXPECT_TRUE(game.ToolTip()->text.empty());
  EXPECT_NE(h.windows().Radar(), nullptr);
  EXPECT_NE(h.windows().ShipControl(), nullptr);
  EXPECT_NE(h.windows().SeaView(), nullptr);
  EXPECT_EQ(game.Mission(), nullptr) << "the loader makes the mission";
  EXPECT_EQ(game.flow.state, kStateLoading);
  EXPECT_EQ(game.flow.previousState, kStateLoading);

  CDib* buffer = game.BackBuffer();
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer->width(), 640u);
  EXPECT_EQ(buffer->height(), 480);
  ASSERT_TRUE(buffer->isSelected());
  EXPECT_EQ(buffer->memoryDC().bkColor(), plat::rgb(0, 0, 129));
  EXPECT_EQ(buffer->memoryDC().textColor(), plat::rgb(223, 168, 63));

  // The scale is measured on the frame's own device context, whose font is given back.
  const plat::Font letters = plat::Font::createPointFont(100, "Arial");
  const float scale = CGame::FontScaleOf(letters.textExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZ").width);
  EXPECT_EQ(game.settings.fontScale, scale);
  EXPECT_EQ(h.frame()->getDC().selectFont(plat::Font::stockSystemFont()), plat::Font::stockSystemFont());
  ASSERT_NE(game.TipFont(), nullptr);
  const plat::Font tip = plat::Font::createPointFont(CGame::TipFontTenths(scale), "Arial");
  EXPECT_EQ(game.TipFont()->request().height, tip.request().height);
  EXPECT_EQ(game.TipFont()->request().face, "Arial");
  EXPECT_TRUE(game.CreateInGameWindows(0)) << "every window, the back buffer and a main window";
}

TEST(FontScale, IsTheLettersWidthAgainst225AndScalesTheTipFontFrom72Tenths) {
  struct Case {
    int32_t width;
    float scale;
    int32_t tipTenths;
  };
  const Case cases[] = {
      {200, 1.125f, 81},
      {225, 1.0f, 72},
      {250, 0.9f, 64},  // 64.8, truncated
      {0, 1.0f, 72},    // a font without its face measures nothing: no division by zero
      {-3, 1.0f, 72},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(CGame::FontScaleOf(c.width), c.scale);
    EXPECT_EQ(CGame::TipFontTenths(CGame::FontScaleOf(c.width)), c.tipTenths);
  }
}

TEST_F(GameSetUp, ASecondGameLoadsNoVoicesAgainAndCountsItsStatisticsFromZero) {
  const int members[] = {2, 2, 3, 3};  // men to the guns (Anglish, Darn), fire (Anglish, Darn)
  for (int g = 0; g < 2; ++g) {
    SCOPED_TRACE("game " + std::to_string(g + 1));
    game.CreateWorld();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(game.VoiceGroup(i).count(), members[i]);
    for (const PlayerSlot& slot : game.players.slots) {
      EXPECT_EQ(slot.hostileShipsSunk + slot.garrisonsEmptied + slot.portsOccupied + slot.shotsFired + slot.shotsHit +
                    slot.ownCrewKilled + slot.moneyEarned + slot.missionBonus,
                0);
      EXPECT_EQ(slot.hostileCrewKilled, 0u);
    }
    PlayerSlot& s = game.players.slots[3];
    s.name = "Player 3";
    s.hostileShipsSunk = s.garrisonsEmptied = s.portsOccupied = s.shotsFired = s.shotsHit = 4;
    s.ownCrewKilled = s.moneyEarned = s.missionBonus = 5;
    s.hostileCrewKilled = 70000;
    game.DestroyWorld();
    EXPECT_EQ(s.shotsFired, 4) << "the debriefing reads them after the game";
  }
  EXPECT_EQ(game.players.slots[3].name, "Player 3") << "names outlive games";
}

TEST_F(GameSetUp, ANetworkGameTurnsInstantReloadOffAndLeavesTheOtherCheats) {
  constexpr uint8_t kInstantReloadAndDebugInfo = 0x21;
  for (bool network : {true, false}) {
    game.Rules().networkGame = network;
    game.Rules().cheatFlags = kInstantReloadAndDebugInfo;
    game.CreateWorld();
    EXPECT_EQ(game.Rules().cheatFlags, network ? 0x20 : kInstantReloadAndDebugInfo) << (network ? "network" : "single");
    game.DestroyWorld();
  }
}

TEST_F(GameSetUp, EveryGameStartsFromWhatAFreshProgramStartsFrom) {
  // What a finished game leaves in the game object, and what the simulation reads of it.
  game.Rules().networkGame = true;
  game.CreateWorld();
  game.Sim().worldSize = {4096, 2048};
  game.flow.loading = 0;
  game.session.waitingForStart = 0;
  game.DestroyWorld();
  game.session.waitingForStart = 0;

  game.CreateWorld();
  EXPECT_EQ(game.Sim().worldSize.width, 0) << "the size comes with the next land";
  EXPECT_EQ(game.flow.loading, 1);
  EXPECT_NE(game.session.waitingForStart, 0) << "a network game runs only once its host starts the ticking";
  EXPECT_FALSE(game.IsGameRunning(false));
  EXPECT_EQ(game.PlayerMobile(), nullptr);
}

TEST_F(GameSetUp, TearDownTwiceInARowOnlyResetsTheSlotsTheSecondTime) {
  game.CreateWorld();
  game.CreateRouter(false);
  game.NewMission();
  EXPECT_TRUE(game.DestroyWorld());
  EXPECT_EQ(game.GetRouter(), nullptr);
  EXPECT_EQ(game.Mission(), nullptr);
  EXPECT_EQ(game.Mobiles(), nullptr);
  EXPECT_EQ(game.BackBuffer(), nullptr);
  EXPECT_EQ(game.ToolTip(), nullptr);
  EXPECT_EQ(game.TipFont(), nullptr);
  EXPECT_EQ(h.windows().SeaView(), nullptr);

  game.SetPlayerSlot(4, 7, true, 0x12);
  game.session.waitingForStart = 0;
  const int32_t state = game.flow.state;
  EXPECT_TRUE(game.DestroyWorld());
  EXPECT_EQ(game.players.slots[4].inUse, 0);
  EXPECT_EQ(game.players.slots[4].playerInfo, 0xFF);
  EXPECT_EQ(game.players.slots[4].status, -1);
  EXPECT_EQ(game.players.local, 0u);
  EXPECT_EQ(game.session.waitingForStart, 1);
  EXPECT_EQ(game.flow.state, state);
  EXPECT_NE(game.FrontEnd(), nullptr) << "the front end is none of the game's objects";
}

TEST_F(GameSetUp, TheEndOfAGameClosesTheFramesInGameDialogs) {
  game.CreateWorld();
  CMainFrame& frame = *h.frame();
  plat::Window dialogs[6];
  plat::Window** slots[6] = {&frame.tradeWithPortDlg, &frame.tradeWithShipDlg, &frame.lootDlg,
                             &frame.shipYardDlg,      &frame.cargoDlg,         &frame.yesNoDlg};
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(dialogs[i].create(&frame, {0, 0, 100, 100}, plat::style::Child));
    *slots[i] = &dialogs[i];
  }
  game.DestroyWorld();
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(*slots[i], nullptr) << i;
    EXPECT_FALSE(dialogs[i].exists()) << i << ": the trade with a ship goes too, for its ships are gone";
  }
}

// What the game still held when a recording double was deleted.
struct Held {
  bool router, mission, projectiles, graphics, mobiles, owner, views, land, world, toolTip, backBuffer, windows;
  friend bool operator==(const Held&, const Held&) = default;
};

struct DeletionLog {
  CGame& game;
  CGameWindows& windows;
  std::vector<std::pair<std::string, Held>> entries;

  void Record(const std::string& what, uint16_t ownerId) {
    entries.push_back({what, Held{game.GetRouter() != nullptr, game.Mission() != nullptr, game.Projectiles() != nullptr,
                                  game.MobileGraphics() != nullptr, game.Mobiles() != nullptr,
                                  game.GetMobileById(ownerId) != nullptr,
                                  game.MainViewport() != nullptr && game.SecondViewport() != nullptr,
                                  game.Land() != nullptr, game.World() != nullptr, game.ToolTip() != nullptr,
                                  game.BackBuffer() != nullptr, windows.Radar() != nullptr && windows.SeaView() != nullptr}});
  }
};

// A hook in flight asks for its ship while it goes; a mobile asks the views, the land and the
// world while it goes.
class RecordingProjectile final : public CProjectile {
 public:
  RecordingProjectile(uint16_t owner, DeletionLog& log) : CProjectile(owner), log_(log) {}
  ~RecordingProjectile() override { log_.Record("projectile", ownerId_); }

 private:
  DeletionLog& log_;
};

class RecordingMobile final : public CMobileObject {
 public:
  RecordingMobile(uint16_t id, DeletionLog& log) : CMobileObject(id, kClassWhaleLarge, 0, 0, false), log_(log) {}
  ~RecordingMobile() override { log_.Record("mobile", GetId()); }

 private:
  DeletionLog& log_;
};

// A ship with a hook in flight, of a game with its mission and router.
void AddRecordedShipAndHook(CGame& game, DeletionLog& log) {
  auto* ship = new RecordingMobile(game.Mobiles()->NewId(), log);
  ASSERT_TRUE(game.Mobiles()->AddMobile(ship));
  game.Projectiles()->Append(std::make_unique<RecordingProjectile>(ship->GetId(), log));
}

// The order of the tear-down: router and mission first; the projectiles while their ships are
// there; the mobiles after the projectiles and images and before the views, the land, the
// world, the tool tip, the windows and the back buffer.
const std::vector<std::pair<std::string, Held>> kFixedOrder = {
    {"projectile", {false, false, false, true, true, true, true, true, true, true, true, true}},
    {"mobile", {false, false, false, false, false, false, true, true, true, true, true, true}},
};

TEST_F(GameSetUp, TheTearDownDeletesInTheFixedOrder) {
  DeletionLog log{game, h.windows(), {}};
  game.CreateWorld();
  game.CreateRouter(false);
  game.NewMission();
  AddRecordedShipAndHook(game, log);
  EXPECT_TRUE(game.DestroyWorld());
  EXPECT_EQ(log.entries, kFixedOrder);
}

TEST_F(GameSetUp, ASecondSetUpWithoutATearDownEndsTheFirstGameInTheFixedOrder) {
  DeletionLog log{game, h.windows(), {}};
  game.CreateWorld();
  game.CreateRouter(false);
  game.NewMission();
  AddRecordedShipAndHook(game, log);
  game.CreateWorld();
  EXPECT_EQ(log.entries, kFixedOrder);
  EXPECT_EQ(game.Mission(), nullptr) << "the next mission start loads a mission of its own";
  EXPECT_NE(game.Mobiles(), nullptr);
  EXPECT_EQ(game.Mobiles()->GetIdCount(), 0u);
  EXPECT_EQ(game.Projectiles()->GetCount(), 0u);
}

// A game object without a main frame (a test of the game alone): the windows' set-up says so,
// and the back buffer it made still goes with the game.
TEST(SetUpWithoutAFrame, ReportsTheWindowsUnmadeAndStillFreesTheBackBuffer) {
  ProcessState process;
  ScopedProcessState scope{process};
  plat::HeadlessBackend backend;
  plat::System system{backend};
  system.setDebugOutputToStderr(false);
  CGameWindows windows;
  CGame game{windows.Ui()};
  game.CreateWorld();
  ASSERT_NE(game.BackBuffer(), nullptr);
  EXPECT_EQ(game.settings.fontScale, 1.0f) << "nothing to measure on";
  EXPECT_FALSE(game.CreateInGameWindows(0));
  EXPECT_TRUE(game.DestroyWorld());
  EXPECT_EQ(game.BackBuffer(), nullptr);
}

}  // namespace
