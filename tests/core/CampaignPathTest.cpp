// The whole campaign path as a player walks it, through the platform's input queue alone: the
// start-up and its splash, the front end, a captain typed in and picked, a Darn mission chosen,
// its loading screen and briefing, the sea, the mission won by sinking the ship it names, the
// next mission with the ship and the chart carried into it, that mission lost and retried, the
// way back to the front end and the exit screen that ends the program.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Game.h"
#include "core/MainFrame.h"
#include "core/Mission.h"
#include "core/VeyraApp.h"
#include "base/VeyraMessage.h"
#include "frontend/GameMenuWnd.h"
#include "frontend/GameWindows.h"
#include "graphics/Dib.h"
#include "platform/Files.h"
#include "platform/Keys.h"
#include "platform/Surface.h"
#include "platform/System.h"
#include "sim/Cargo.h"
#include "sim/CrewMobileObject.h"
#include "sim/Land.h"
#include "sim/MobileContainer.h"
#include "sim/MobileShip.h"
#include "sim/Port.h"
#include "tests/harness/GameHarness.h"
#include "windows/WorldWnd.h"

namespace {

using Menu = CGameMenuWnd;
namespace vk = plat::vk;

// Where the player clicks: the front end's buttons, a captain's row, a mission cell, the chart
// window's one button and the radar's "Quit to Main Menu" corner.
// Inside the single-player button with or without the multiplayer entry beside it.
constexpr plat::Point kSinglePlayer{280, 280};
constexpr plat::Point kExit{300, 420};
constexpr plat::Point kExitYes{280, 420};
constexpr plat::Point kCreate{550, 400};
constexpr plat::Point kPick{550, 450};
constexpr plat::Point kStart{550, 450};
constexpr plat::Point kFirstRow{250, 158};
constexpr plat::Point kDarnFirstMission{327 + 40, 126 + 35};
constexpr plat::Point kButton{567, 451};
constexpr plat::Point kChartCorner{5, 5};
constexpr plat::Point kQuitCorner{5, 120};
// The yes/no dialog's Yes button, over the sea view.
constexpr plat::Point kAbandonYes{312, 336};

constexpr const char* kCaptain = "Mary Read";
constexpr int32_t kDarn = 1;
constexpr uint32_t kTamsworth = 4;  // a port of the sample campaign world
constexpr uint32_t kTickMs = CMainFrame::kTickDelayMs;
const std::string kFront = "GameMenus\\Front\\";
constexpr const char* kFirstBriefing = "GameMenus\\MISSION\\BRIEF\\blockade.bmp";

struct CampaignPath : ::testing::Test {
  harness::GameHarness h;
  CGame& game = h.game();
  std::string folder;

  void SetUp() override {
    const char* base = std::getenv("SLT_TEST_TMP");
    folder = (base != nullptr && base[0] != 0 ? std::string(base) + "/.." : h.root()) + "/campaign-path-screens";
    ASSERT_TRUE(plat::createDirectories(folder));
  }
  void TearDown() override { game.DestroyWorld(); }

  Menu* menu() { return h.windows().FrontEndWindow(); }
  CWorldWnd* chart() { return h.windows().Chart(); }
  CMobileShip* player() { return game.PlayerGunShip(); }
  // Writes the screen into the build folder, for a person to look at, and checks the picture it
  // shows, when one is given.
  void Save(const std::string& name, const std::string& picture = {}) {
    EXPECT_TRUE(h.SaveScreen(folder + "/" + name + ".bmp")) << name;
    if (!picture.empty()) {
      EXPECT_TRUE(Shows(picture)) << name << " shows " << picture;
    }
  }
  // Whether the screen shows a full-screen picture of the data folder under what is drawn over
  // it: nearly all its pixels stand on the screen as they are (the sample's main and exit
  // backgrounds share nine in ten).
  bool Shows(const std::string& picture) {
    CDib dib;
    if (!dib.LoadFromBaggage(game.DataFolder() + picture, false) || dib.width() != 640 || dib.rows() != 480) return false;
    const plat::Surface& screen = h.Screen();
    uint32_t same = 0;
    for (int32_t y = 0; y < 480; ++y)
      for (int32_t x = 0; x < 640; ++x) same += screen.pixel(x, y) == *dib.GetPixelAddress(x, y);
    return same * 100 >= 640u * 480u * 93;
  }

  void Point(plat::Point p) {
    h.system().inputMouseMove(p);
    h.Pump();
  }
  // Types text as a player does: capitals with Shift held, the rest as their own keys.
  void Type(std::string_view text) {
    for (const char c : text) {
      const bool capital = c >= 'A' && c <= 'Z';
      if (capital) h.system().inputKey(vk::Shift, true);
      h.PressKey(static_cast<uint32_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
      if (capital) h.system().inputKey(vk::Shift, false);
    }
    h.Pump();
  }
  // The clock run on, one tick period at a time, until a condition holds; false when it never
  // did within a number of periods.
  bool RunUntil(const std::function<bool()>& done, uint32_t periods) {
    for (uint32_t n = 0; n < periods && !done(); ++n) h.Advance(kTickMs);
    return done();
  }
  // The mission's briefing read to its end and its Start pressed: the sea view.
  void GoToSea(const std::string& briefingName) {
    ASSERT_EQ(game.flow.state, kStateLoading);
    ASSERT_NE(chart(), nullptr);
    h.Advance(4 * kTickMs);  // the frame's own timer draws the briefing
    if (!briefingName.empty()) Save(briefingName);
    EXPECT_TRUE(Shows(kFirstBriefing)) << "the picture of a campaign's first two missions";
    if (chart()->BriefingTexts().twoPages) {
      h.Click(kButton);
      ASSERT_EQ(chart()->PageShown(), 1) << "Next Page";
      h.Advance(4 * kTickMs);
      if (!briefingName.empty()) Save(briefingName + "-page2");
    }
    h.Click(kButton);
    ASSERT_EQ(game.flow.state, kStateSeaView);
    const uint32_t ticks = game.Mission()->tickCounter;
    ASSERT_TRUE(RunUntil([&] { return game.Mission()->tickCounter >= ticks + 8; }, 40)) << "the mission runs";
  }
  // Ticks on until the mission's end test has decided.
  void RunToTheResult() {
    ASSERT_TRUE(RunUntil([&] { return game.flow.state == kStateMissionOver; }, 2000))
        << "still in state " << game.flow.state;
    h.Advance(4 * kTickMs);
  }
};

TEST_F(CampaignPath, AWonMissionCarriesItsShipAndChartIntoTheNextWhichIsLostRetriedAndLeftForTheExit) {
  // --- Start-up, the splash and the front end ---------------------------------------------------
  ASSERT_TRUE(h.Start());
  EXPECT_NE(h.process().currentSplash, nullptr);
  Save("0-splash");
  h.Advance(5000);
  ASSERT_EQ(game.flow.state, kStateFrontEnd);
  ASSERT_NE(menu(), nullptr);
  ASSERT_EQ(menu()->screen, Menu::kMainScreen);
  Point(kSinglePlayer);
  // The sample data shows the multiplayer entry, on the main screen's second background.
  Save("1-front-end", kFront + "mainbackground2.BMP");

  // --- A new captain, typed and created, then picked --------------------------------------------
  h.Click(kSinglePlayer);
  ASSERT_EQ(menu()->screen, Menu::kRosterScreen);
  h.Click(kCreate);
  Type(kCaptain);
  h.PressKey(vk::Return);
  ASSERT_EQ(h.app().GetPlayerCount(), 1u);
  EXPECT_EQ(h.app().GetPlayerName(0), kCaptain) << "typed through the key translation";
  h.Click(kFirstRow);
  Save("2-roster", kFront + "single1background.BMP");
  h.Click(kPick);
  ASSERT_EQ(menu()->screen, Menu::kCampaignScreen);
  Point(kDarnFirstMission);
  Save("3-campaigns", kFront + "single2background.BMP");

  // --- The Darn campaign's first mission: loading, briefing, the sea ----------------------------
  h.Click(kDarnFirstMission);
  // The loading screen as the loader left it, seen as the next message comes.
  bool loaded = false, loadingSaved = false;
  h.system().setDispatchObserver([&](const plat::Message& m) {
    if (loaded && !loadingSaved) {
      loadingSaved = true;
      EXPECT_EQ(game.flow.state, kStateLoading);
      Save("4-loading", "GameMenus\\front\\loading.bmp");
    }
    loaded = loaded || m.id == INIT_MISSION;
  });
  h.Click(kStart);
  h.Advance(kTickMs);
  h.system().setDispatchObserver(nullptr);
  EXPECT_TRUE(loadingSaved) << "the mission was loaded from its posted start";
  EXPECT_EQ(menu(), nullptr);
  ASSERT_NE(game.Mission(), nullptr) << h.system().capturedDebugOutput();
  EXPECT_EQ(game.settings.captainName, kCaptain);
  EXPECT_EQ(game.Mission()->campaign, kDarn);
  EXPECT_EQ(game.Mission()->missionIndex, 0u);
  GoToSea("5-briefing");
  Save("6-sea-view");

  // --- A port found on the chart, the mission won by sinking the ship it names -------------------
  CLand& land = *game.Land();
  ASSERT_FALSE(land.IsPortDiscovered(kTamsworth)) << "a port the Darn chart does not know at the start";
  // The ship comes within sight of the port (a stand-in for sailing there), and the chart,
  // opened and closed by the radar's corner, marks it found.
  const IntPoint dock = land.GetPort(kTamsworth)->GetDockPoint();
  player()->SetPosition({dock.x + 385, dock.y - 1012});  // at sea, 1083 units from its harbour
  ASSERT_TRUE(RunUntil([&] { return game.Mission()->tickCounter >= 20; }, 40));
  h.Click(kChartCorner);
  ASSERT_EQ(game.flow.state, kStateChart);
  h.Advance(4 * kTickMs);
  h.Click(kChartCorner);
  ASSERT_EQ(game.flow.state, kStateSeaView);
  EXPECT_TRUE(land.IsPortDiscovered(kTamsworth));
  // The men the fight cost; fewer than the next mission's ship holds, so that its own crew
  // cannot pass for them.
  const uint32_t men = GetCrewCapacityOfClass(kClass18Gunner) - 7;
  player()->GetCrew()->SetMen(men);
  const uint32_t gold = player()->GetCargo()->GetGold();
  ASSERT_FALSE(game.Mission()->winList.empty());
  for (const CMission::CMissionObjective& o : game.Mission()->winList) {
    ASSERT_EQ(o.type, CMission::kShipGone) << "the first mission's orders are to sink";
    CMobileObject* target = game.GetMobileById(static_cast<uint16_t>(o.subject));
    ASSERT_NE(target, nullptr);
    target->Destroy(game.PlayerMobileId());
  }
  RunToTheResult();
  ASSERT_EQ(game.flow.missionWon, 1);
  ASSERT_EQ(chart()->ScreenCode(), CWorldWnd::kScreenWon);
  EXPECT_EQ(game.players.slots[0].hostileShipsSunk, 1u) << "sunk by the player";
  EXPECT_EQ(h.app().GetBestMission(0, kDarn), 1u);
  Save("7-won", "GameMenus\\MISSION\\SUCCESS\\darn_onesail.bmp");  // the Darn side's success
  // The carry-over file the win wrote, kept beside the screens for a person to look at.
  {
    const std::string carried = h.app().GetCampaignSaveName(kCaptain, kDarn, 1);
    const std::optional<std::vector<uint8_t>> bytes = plat::readWholeFile(carried);
    ASSERT_TRUE(bytes.has_value()) << "the win wrote " << carried;
    EXPECT_TRUE(plat::writeFileAtomic(folder + "/7-won-carry-over.slt", *bytes));
  }

  // --- Okay: the next mission, with the ship and the chart of the first ---------------------------
  h.Click(kButton);
  ASSERT_EQ(game.flow.state, kStateLoading) << "the next mission's briefing";
  ASSERT_NE(game.Mission(), nullptr) << h.system().capturedDebugOutput();
  EXPECT_EQ(game.session.missionNumber, 2u);
  EXPECT_EQ(game.Mission()->missionIndex, 1u);
  const auto expectCarried = [&] {
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(player()->GetClassCode(), kClass18Gunner) << "the second mission sails another ship";
    EXPECT_EQ(player()->GetCrew()->GetMen(), men);
    EXPECT_EQ(player()->GetCargo()->GetGold(), gold + 1000 + 1000) << "kept, a ship sunk, the mission's bonus";
    EXPECT_TRUE(game.Land()->IsPortDiscovered(kTamsworth)) << "the port found in the first mission";
  };
  expectCarried();
  GoToSea("");

  // --- The second mission lost: the player's ship sunk --------------------------------------------
  player()->Destroy(kNoMobile);
  RunToTheResult();
  ASSERT_EQ(game.flow.missionWon, 0);
  ASSERT_EQ(chart()->ScreenCode(), CWorldWnd::kScreenLost);
  Save("8-failed");
  EXPECT_TRUE(Shows("GameMenus\\MISSION\\FAILURE\\adrift.bmp") || Shows("GameMenus\\MISSION\\FAILURE\\angland_defeat.bmp") ||
              Shows("GameMenus\\MISSION\\FAILURE\\pirate_shark.bmp"))
      << "one of the failure pictures";

  // --- Okay: the same mission again, from the same carry-over --------------------------------------
  h.Click(kButton);
  ASSERT_EQ(game.flow.state, kStateLoading);
  ASSERT_NE(game.Mission(), nullptr);
  EXPECT_EQ(game.session.missionNumber, 2u);
  EXPECT_EQ(game.Mission()->missionIndex, 1u);
  expectCarried();
  GoToSea("");

  // --- The radar's quit corner asks first, Yes goes back to the front end, its exit screen ends
  // the program ------------------------------------------------------------------------------------
  h.Click(kQuitCorner);
  ASSERT_NE(h.frame()->yesNoDlg, nullptr) << "the quit asks whether to abandon ship";
  Save("9-abandon-ship");
  h.Click(kAbandonYes);
  ASSERT_EQ(game.flow.state, kStateFrontEnd);
  EXPECT_EQ(h.frame()->yesNoDlg, nullptr);
  EXPECT_EQ(game.Mission(), nullptr);
  ASSERT_NE(menu(), nullptr);
  EXPECT_EQ(menu()->screen, Menu::kMainScreen);
  h.Click(kExit);
  ASSERT_EQ(menu()->screen, Menu::kExitScreen);
  Point(kExitYes);
  Save("10-exit", kFront + "exitbackground.BMP");
  h.Click(kExitYes);
  EXPECT_TRUE(h.Finished());
}

}  // namespace
