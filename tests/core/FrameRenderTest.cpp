// The frame by game state on the headless display: a generated mission's frames composed and
// presented (saved as BMPs in the test folder), with its ships, land, effects, status line and a
// tip on the game's own windows; the sea drawn only after a tick, the window the cursor goes to,
// the hover tip when claimed, and a network game's waiting picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/Game.h"
#include "core/HudToolTip.h"
#include "core/MainFrame.h"
#include "core/Mission.h"
#include "base/VeyraMessage.h"
#include "frontend/GameWindows.h"
#include "graphics/Dib.h"
#include "graphics/SeaRenderer.h"
#include "graphics/Viewport.h"
#include "net/NetHandler.h"
#include "platform/Surface.h"
#include "platform/System.h"
#include "platform/Window.h"
#include "sim/CrewMobileObject.h"
#include "sim/Land.h"
#include "sim/Port.h"
#include "sim/MobileObject.h"
#include "sim/MobileRecords.h"
#include "tests/core/RecordingGameUi.h"
#include "tests/harness/GameHarness.h"
#include "tests/sim/SimTestWorld.h"
#include "windows/HighSeaWnd.h"
#include "windows/PlayScreenLayout.h"

namespace {

using coretest::RecordingGameUi;

constexpr uint32_t kTickMs = CMainFrame::kTickDelayMs;
constexpr uint16_t kTipYellow = plat::rgb565(255, 247, 17);
// The sample waiting picture's paper.
constexpr uint16_t kWaitingPaper = plat::rgb565(232, 216, 168);

uint32_t MissionTicks(CGame& game) { return game.Mission() != nullptr ? game.Mission()->tickCounter : 0; }

bool IsCheckerboard(uint16_t p) {
  for (const uint16_t c : {CSea::kDayColours[0], CSea::kDayColours[1], CSea::kNightColours[0], CSea::kNightColours[1]})
    if (p == c) return true;
  return false;
}

// The share of a rectangle's pixels in the checkerboard's colours, by day or night.
double SeaShare(const plat::Surface& screen, const plat::Rect& r) {
  uint32_t sea = 0;
  uint32_t all = 0;
  for (int32_t y = r.top; y < r.bottom; y += 4) {
    for (int32_t x = r.left; x < r.right; x += 4) {
      sea += IsCheckerboard(screen.pixel(x, y)) ? 1 : 0;
      ++all;
    }
  }
  return static_cast<double>(sea) / all;
}

uint32_t CountColour(const plat::Surface& screen, const plat::Rect& r, uint16_t colour) {
  uint32_t n = 0;
  for (int32_t y = r.top; y < r.bottom; ++y)
    for (int32_t x = r.left; x < r.right; ++x) n += screen.pixel(x, y) == colour ? 1 : 0;
  return n;
}

struct FrameRender : ::testing::Test {
  RecordingGameUi ui;
  harness::GameHarness h{{.ui = ui.Ui()}};
  CGame& game = h.game();
  std::string frames = harness::MakeTempFolder("frames");

  void SetUp() override {
    ASSERT_TRUE(h.Start());
    h.Advance(5000);
    ASSERT_EQ(game.flow.state, kStateFrontEnd);
  }
  void TearDown() override { game.DestroyWorld(); }

  // A campaign mission past its briefing, on the open checkerboard sea.
  void StartMission() {
    game.options.word = static_cast<uint16_t>(game.options.word & ~GameOptions::kWaterRipple);
    harness::StartCampaign(h, 0, 4);
    ASSERT_NE(game.Mission(), nullptr) << h.system().capturedDebugOutput();
    game.flow.loading = 0;
    game.ShowSeaView();
    ASSERT_EQ(game.flow.state, kStateSeaView);
  }
  void RunTicks(uint32_t ticks) {
    const uint32_t target = MissionTicks(game) + ticks;
    for (uint32_t i = 0; i < 2 * ticks && MissionTicks(game) < target; ++i) h.Advance(kTickMs);
    ASSERT_EQ(MissionTicks(game), target);
  }
  // One frame drawn by hand, after a tick or not, and presented.
  const plat::Surface& Frame(bool afterTick, bool tipDue = false, plat::Point cursor = {-1, -1}) {
    ui.draws.clear();
    game.flow.tickDone = afterTick ? 1 : 0;
    game.Render(tipDue, cursor);
    return h.Screen();
  }
  std::vector<std::string> Drawn(bool withCursorOnly = false) const {
    std::vector<std::string> names;
    for (const RecordingGameUi::Draw& d : ui.draws)
      if (!withCursorOnly || d.cursor) names.push_back(d.window);
    return names;
  }
};

TEST_F(FrameRender, AMissionsFramesShowTheSeaInTheSeaViewAtEveryMoment) {
  StartMission();
  for (const uint32_t moment : {1u, 100u, 300u}) {
    RunTicks(moment - MissionTicks(game));
    const int presents = h.display().presentCount();
    const plat::Surface& screen = Frame(true);
    EXPECT_GT(h.display().presentCount(), presents) << "tick " << moment;
    ASSERT_TRUE(h.SaveScreen(frames + "/sea-view-tick-" + std::to_string(moment) + ".bmp"));
    EXPECT_GT(SeaShare(screen, {seaframe::kSeaLeft, 0, 640, 480}), 0.25) << "tick " << moment << ": the sea fills the sea view";
    EXPECT_EQ(SeaShare(screen, {0, 0, seaframe::kSeaLeft, 480}), 0.0) << "the sea stays right of the panels";
  }
  EXPECT_GT(h.frame()->FramesDrawn(), 300u) << "the frame's own timer drew frames all along";
}

TEST_F(FrameRender, TheSeaAndTheMovingPictureAreDrawnOnlyInTheFrameAfterATick) {
  StartMission();
  RunTicks(2);
  game.Sea()->Texture()->phase = 0;
  game.options.word |= GameOptions::kWaterRipple;
  Frame(true);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"sea view", "radar", "ship control"}));
  const uint32_t phase = game.Sea()->Texture()->phase;
  EXPECT_EQ(game.flow.tickDone, 0) << "the frame clears the tick's flag";
  Frame(false);
  EXPECT_EQ(Drawn(), std::vector<std::string>{"ship control"}) << "between ticks only the panel";
  EXPECT_EQ(game.Sea()->Texture()->phase, phase) << "the sea is not drawn again";

  // Without a view yet, nothing at all.
  game.MainViewport()->SetSize(0, 0, 1);
  ASSERT_EQ(game.MainViewport()->ViewRect(), plat::Rect{});
  const int presents = h.display().presentCount();
  Frame(true);
  EXPECT_TRUE(Drawn().empty());
  EXPECT_EQ(h.display().presentCount(), presents);
}

TEST_F(FrameRender, TheCursorGoesOnlyToTheWindowUnderIt) {
  StartMission();
  RunTicks(1);
  struct Case {
    int32_t state;
    plat::Point cursor;
    std::vector<std::string> withCursor;
  };
  const Case cases[] = {
      {kStateSeaView, {127, 127}, {"radar"}},
      {kStateSeaView, {127, 128}, {"ship control"}},
      {kStateSeaView, {128, 0}, {"sea view"}},
      {kStatePanelView, {127, 128}, {"resource"}},
      {kStatePanelView, {639, 479}, {"sea view"}},
  };
  for (const Case& c : cases) {
    game.flow.state = c.state;
    Frame(true, true, c.cursor);
    EXPECT_EQ(Drawn(true), c.withCursor) << "state " << c.state << " at " << c.cursor.x << ", " << c.cursor.y;
    Frame(true, false, c.cursor);
    EXPECT_TRUE(Drawn(true).empty()) << "no tip due, no cursor";
  }
  // The cargo dialog lies over the ship control panel: the panel gets no cursor.
  game.flow.state = kStateSeaView;
  plat::Window cargo;
  h.frame()->cargoDlg = &cargo;
  Frame(true, true, {20, 300});
  h.frame()->cargoDlg = nullptr;
  EXPECT_TRUE(Drawn(true).empty());
}

TEST_F(FrameRender, TheSeaAndChartStatesShowThePanelTheRadarAndTheChart) {
  StartMission();
  RunTicks(1);
  const uint16_t panelColour = plat::rgb565(48, 64, 128);
  const plat::Rect panel{0, 128, 128, 480};
  const uint32_t panelArea = 128 * 352;
  const plat::Surface& screen = Frame(true);
  ASSERT_TRUE(h.SaveScreen(frames + "/sea-view-with-panel.bmp"));
  EXPECT_LT(CountColour(screen, panel, panelColour), panelArea / 2) << "the panel shows the ship set up at the load";
  EXPECT_LT(SeaShare(screen, {0, 0, 128, 128}), 0.01) << "the radar";
  const uint16_t zoomCorner = screen.pixel(630, 16);

  game.ToggleChartView();
  ASSERT_EQ(game.flow.state, kStateChart);
  Frame(true);
  ASSERT_TRUE(h.SaveScreen(frames + "/chart-state.bmp"));
  // (The sample world is narrower than the chart's view, so its picture has no part to show.)
  EXPECT_NE(screen.pixel(630, 16), zoomCorner) << "the chart's zoom button";
  EXPECT_LT(SeaShare(screen, {0, 0, 128, 128}), 0.01) << "the radar";
  game.ToggleChartView();
}

TEST_F(FrameRender, AClaimedTipIsDrawnOverItsShadow) {
  StartMission();
  RunTicks(1);
  const plat::Rect tipRect{300, 200, 460, 240};
  ui.seaViewTip = HudToolTip{0, tipRect, "Wind from the north"};
  const plat::Surface& tipped = Frame(true, true, {400, 220});
  ASSERT_EQ(game.ToolTip()->claimed, 1);
  ASSERT_TRUE(h.SaveScreen(frames + "/tool-tip.bmp"));
  const uint32_t yellow = CountColour(tipped, {tipRect.left, tipRect.top - 1, tipRect.right + 1, tipRect.bottom}, kTipYellow);
  EXPECT_GT(yellow, 20u) << "the tip's text";
  EXPECT_GT(CountColour(tipped, tipRect, 0x0000), 0u) << "its shadow";

  // A frame whose windows claim nothing draws no tip: after the next tick the sea covers it.
  const plat::Surface& plain = Frame(true, false, {400, 220});
  EXPECT_EQ(game.ToolTip()->claimed, 0);
  EXPECT_EQ(CountColour(plain, tipRect, kTipYellow), 0u);
}

TEST(FrameRenderNetwork, ANetworkGameShowsTheWaitingPictureUntilItsSecondTickInEveryGame) {
  harness::GameHarness h;
  ASSERT_TRUE(h.Start());
  h.Advance(5000);
  CGame& game = h.game();
  const std::string frames = harness::MakeTempFolder("frames");
  const auto Frame = [&]() -> const plat::Surface& {
    game.flow.tickDone = 1;
    game.Render(false, {-1, -1});
    return h.Screen();
  };
  for (int round = 0; round < 2; ++round) {
    // A later game's front end makes its network handler afresh.
    if (round > 0) game.CreateRouter(true);
    CNetHandler* net = harness::HostLobby(h, 3);
    ASSERT_NE(net, nullptr);
    ASSERT_FALSE(harness::StartHostedGame(h, *net).empty());
    ASSERT_NE(game.Mission(), nullptr) << h.system().capturedDebugOutput();
    game.flow.loading = 0;
    game.ShowSeaView();
    h.frame()->send(START_GAME_TICKING, 0, 0xFFFFFFFF);
    const plat::Rect middle{300, 230, 340, 250};
    for (uint32_t tick = 0; tick <= 2; ++tick) {
      if (tick > 0) {
        h.Post(NET_TICK, 0, MissionTicks(game) + 1);
        h.Pump();
      }
      ASSERT_EQ(MissionTicks(game), tick);
      const plat::Surface& screen = Frame();
      if (round == 0) {
        ASSERT_TRUE(h.SaveScreen(frames + "/waiting-tick-" + std::to_string(tick) + ".bmp"));
      }
      const uint32_t paper = CountColour(screen, middle, kWaitingPaper);
      if (tick < 2) EXPECT_GT(paper, 400u) << "game " << round << ", tick " << tick << ": the picture covers the middle";
      else EXPECT_EQ(paper, 0u) << "game " << round << ": gone from the second tick";
    }
    game.PostGameMessage(CVM_AbandonShip(game.PlayerMobileId(), 0x7FFFFFFF));
    harness::Relay(h, {harness::RecordsOf(*net).back()});
    game.ReturnToFrontEnd();
    ASSERT_EQ(game.flow.state, kStateFrontEnd);
  }
}

// A generated campaign mission on the game's own windows, run for 300 ticks with two of its ships
// brought near the player's, whose frames are saved as BMPs at three moments: the mission's
// message on the status line over the land at its start, the broadside's smoke and a burning
// ship after the guns are manned, and the tip of the ship under the mouse at its end.
struct MissionFrames : ::testing::Test {
  harness::GameHarness h;
  CGame& game = h.game();
  std::string frames = harness::MakeTempFolder("mission-frames");

  void SetUp() override {
    ASSERT_TRUE(h.Start());
    h.Advance(5000);
    // The checkerboard sea, against which anything drawn over it shows.
    game.options.word = static_cast<uint16_t>((game.options.word & ~GameOptions::kWaterRipple) |
                                                  GameOptions::kClouds | GameOptions::kShipSmokeAndFire |
                                                  GameOptions::kCannonFire);
    harness::StartCampaign(h, 0, 4);
    ASSERT_NE(game.Mission(), nullptr) << h.system().capturedDebugOutput();
    game.flow.loading = 0;
    game.ShowSeaView();
    ASSERT_NE(game.PlayerMobile(), nullptr);
    ASSERT_TRUE(harness::BringPlayerOffFirstPortIsland(game));
  }
  void TearDown() override { game.DestroyWorld(); }

  void RunTo(uint32_t tick) {
    for (uint32_t i = 0; i < 4 * tick && MissionTicks(game) < tick; ++i) h.Advance(kTickMs);
    ASSERT_EQ(MissionTicks(game), tick);
  }
  const plat::Surface& Frame(const std::string& name, bool tipDue = false, plat::Point cursor = {-1, -1}) {
    game.flow.tickDone = 1;
    game.Render(tipDue, cursor);
    EXPECT_TRUE(h.SaveScreen(frames + "/" + name + ".bmp"));
    return h.Screen();
  }
  IntPoint Origin() const { return {game.MainViewport()->WholeRect().left, game.MainViewport()->WholeRect().top}; }
  plat::Point ScreenOf(IntPoint world) const {
    return {world.x - Origin().x + SeaViewRect.left, world.y - Origin().y + SeaViewRect.top};
  }
  // Pixels of a box that are not the sea's checkerboard: something was drawn there.
  static uint32_t Drawn(const plat::Surface& screen, const plat::Rect& r) {
    uint32_t n = 0;
    for (int32_t y = std::max(r.top, 0); y < std::min(r.bottom, 480); ++y)
      for (int32_t x = std::max(r.left, SeaViewRect.left); x < std::min(r.right, 640); ++x)
        n += IsCheckerboard(screen.pixel(x, y)) ? 0 : 1;
    return n;
  }
  uint32_t ShipDrawn(const plat::Surface& screen, const CMobileObject& ship) const {
    const plat::Point at = ScreenOf(ship.GetPosition());
    return Drawn(screen, {at.x - 12, at.y - 12, at.x + 12, at.y + 12});
  }
  // Of the sea view's points over land (every eighth pixel above the task bar), how many there
  // are and how many show a picture.
  std::pair<uint32_t, uint32_t> LandShown(const plat::Surface& screen) const {
    uint32_t land = 0, shown = 0;
    for (int32_t y = 0; y < kTaskBarTop; y += 8)
      for (int32_t x = SeaViewRect.left; x < SeaViewRect.right; x += 8) {
        if (game.Land()->IsSeaAt({Origin().x + x - SeaViewRect.left, Origin().y + y}, 1)) continue;
        ++land;
        shown += IsCheckerboard(screen.pixel(x, y)) ? 0 : 1;
      }
    return {land, shown};
  }
};

TEST_F(MissionFrames, ShipsLandEffectsTheStatusLineAndATipShowAsTheMissionRuns) {
  CMobileObject& player = *game.PlayerMobile();
  CHighSeaWnd& view = *h.windows().SeaView();

  // The start: the player's ship by the coast, the mission's first message over it.
  RunTo(1);
  const plat::Surface& start = Frame("mission-tick-1");
  ASSERT_FALSE(view.messageText.empty());
  EXPECT_GT(CountColour(start, kStatusTextRect, plat::rgb565(230, 220, 50)), 100u) << view.messageText;
  const auto [land, landShown] = LandShown(start);
  EXPECT_GT(land, 200u) << "land in view";
  EXPECT_GE(landShown, land * 95 / 100) << "and drawn where it lies";
  EXPECT_GT(ShipDrawn(start, player), 150u);

  // The mission's warship and a merchant sail near, the warship badly holed; the player's men
  // go to the guns, and fire a broadside.
  CMobileObject* warship = game.GetMobileById(1);
  CMobileObject* merchant = game.GetMobileById(2);
  ASSERT_NE(warship, nullptr);
  ASSERT_NE(merchant, nullptr);
  ASSERT_EQ(warship->GetName(), "Captain Blackmoor");
  const IntPoint home = player.GetPosition();
  simtest::MobilePlacing::Place(*warship, {home.x + 130, home.y + 90});
  simtest::MobilePlacing::Place(*merchant, {home.x - 170, home.y + 100});
  ASSERT_TRUE(player.GetCrew()->SetJobTarget(kJobPortGuns, 0.3));
  ASSERT_TRUE(player.GetCrew()->SetJobTarget(kJobStarboardGuns, 0.3));
  RunTo(100);
  ASSERT_NE(warship->GetHull(), nullptr) << "awake near the player's ship";
  warship->GetHull()->sections.fill(0.3);
  game.PostGameMessage(CVM_RequestGunFire(player.GetId(), words::EncodeGunFire({2, 41, 3, false, false, 0, 0, -1})));
  RunTo(108);
  const plat::Surface& battle = Frame("mission-tick-108");
  for (const CMobileObject* ship : {&player, warship, merchant}) EXPECT_GT(ShipDrawn(battle, *ship), 100u) << ship->GetName();
  // The puffs that show now, in the sea view.
  int puffs = 0, puffsSeen = 0;
  for (const auto& sprite : view.effects) {
    if (sprite->kind < seasprite::kCannonSmokeFirst || sprite->kind > seasprite::kCannonSmokeLast ||
        sprite->particle.lifetime > 13)
      continue;
    const plat::Point at{static_cast<int32_t>(std::lround(sprite->particle.position.x)) - Origin().x,
                         static_cast<int32_t>(std::lround(sprite->particle.position.y)) - Origin().y};
    if (!SeaViewRect.contains(at)) continue;
    ++puffs;
    puffsSeen += Drawn(battle, {at.x - 4, at.y - 4, at.x + 4, at.y + 4}) > 0 ? 1 : 0;
  }
  EXPECT_GE(puffs, 8) << "a broadside's smoke; live sprites " << view.effects.size();
  EXPECT_EQ(puffsSeen, puffs);
  // The warship burns: the fire's frame of this frame over its middle.
  CDib fire;
  ASSERT_TRUE(fire.LoadFromBaggage(game.DataFolder() + "Ship\\FireAndSmoke\\FireEffect.bmp", false));
  const plat::Point burning = ScreenOf(warship->GetPosition());
  const uint32_t fireFrame = view.passCounter % 3u;
  int firePixels = 0, fireShown = 0;
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x) {
      const uint16_t p = *fire.GetPixelAddress(static_cast<int32_t>(fireFrame * 16) + x, y);
      if (p == kColourKey) continue;
      ++firePixels;
      fireShown += battle.pixel(burning.x - 8 + x, burning.y - 8 + y) == p ? 1 : 0;
    }
  EXPECT_GT(fireShown, firePixels / 2) << "the masts may cross it";

  // The end: the tip of the warship under the mouse.
  RunTo(300);
  const plat::Point mouse = ScreenOf(warship->GetPosition());
  const plat::Surface& end = Frame("mission-tick-300", true, mouse);
  ASSERT_EQ(game.ToolTip()->claimed, 1);
  EXPECT_EQ(game.ToolTip()->text.rfind("Captain Blackmoor (", 0), 0u) << game.ToolTip()->text;
  EXPECT_GT(CountColour(end, game.ToolTip()->rect, kTipYellow), 20u) << "the tip's text";
  EXPECT_GT(LandShown(end).second, 200u);
  EXPECT_GT(ShipDrawn(end, *warship), 50u);
}

}  // namespace
