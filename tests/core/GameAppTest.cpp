// What the game asks of its application through the interfaces it is handed, and what the frame
// asks of its owner: the pirate campaigns a finished campaign or a desertion opens, the options'
// settings read at the start and written at each toggle, the movies switched off, and the frame's
// commands and start-up continuation. The game here runs alone, without an application.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/Game.h"
#include "core/MainFrame.h"
#include "core/ProcessState.h"
#include "core/VeyraApp.h"
#include "core/WorldFile.h"
#include "platform/Display.h"
#include "platform/Messages.h"
#include "platform/System.h"
#include "platform/headless/HeadlessBackend.h"
#include "resources/Resources.h"
#include "sim/MobileContainer.h"
#include "sim/MobileFactoryShips.h"
#include "sim/MobileShip.h"
#include "sim/OutlineMgr.h"
#include "tests/core/RecordingApp.h"

namespace {

using Strings = std::vector<std::string>;

struct GameAlone : ::testing::Test {
  ProcessState process;
  ScopedProcessState scope{process};
  plat::HeadlessBackend backend{plat::HeadlessOptions{}};
  plat::System system{backend};
  RecordingCaptainRecords records;
  RecordingPlayerSettings stored;
  CGame game;

  GameAlone() {
    system.setDebugOutputToStderr(false);
    system.captureDebugOutput(true);
    GameApp app{.captains = records, .settings = stored};
    game.SetApp(app);
    game.Rules().networkGame = false;
  }
};

TEST_F(GameAlone, AFinishedNationsCampaignOpensItsHalfsPirateCampaignInTheHandedRecords) {
  const struct Case {
    int32_t side;
    uint32_t mission;
    Strings north, south;
  } cases[] = {
      {0, worldfile::kCampaignMissions[0], {"Anne"}, {}},
      {1, worldfile::kCampaignMissions[1], {}, {"Anne"}},
      {0, worldfile::kCampaignMissions[0] - 1, {}, {}},  // not yet the last mission
      {2, worldfile::kCampaignMissions[2], {}, {}},      // a pirate campaign opens none
      {3, worldfile::kCampaignMissions[3], {}, {}},
  };
  stored.showMovies = false;  // the credits are passed over
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.side) + "/" + std::to_string(c.mission));
    records.northOpened.clear();
    records.southOpened.clear();
    ASSERT_TRUE(game.StartCampaign("Anne", c.side, c.mission));
    game.AdvanceToNextMission();
    EXPECT_EQ(records.northOpened, c.north);
    EXPECT_EQ(records.southOpened, c.south);
    EXPECT_EQ(game.session.missionNumber, c.mission + 1);
    EXPECT_EQ(game.flow.state, kStateFrontEnd);
  }
}

TEST_F(GameAlone, DesertingOpensThePirateCampaignOfTheSidesHalfForThePlayersShip) {
  COutlineMgr::BuildOutlines();
  for (int32_t side = 0; side < 4; ++side) {
    SCOPED_TRACE(side);
    records.northOpened.clear();
    records.southOpened.clear();
    ASSERT_TRUE(game.StartCampaign("Anne", side, 5));
    game.CreateWorld();
    CMobileShip* ship = CreateShip(*game.Mobiles(), "Rover", "Resolute", kClass38Gunner, side, 1, 2, false);
    ASSERT_NE(ship, nullptr);
    game.SetPlayerShipPointers(ship, nullptr, ship);
    game.GoPirate();
    const bool north = side % 2 == 0;
    // Under the name the player's ship carries, not the game's captain.
    EXPECT_EQ(records.northOpened, north ? Strings{"Rover"} : Strings{});
    EXPECT_EQ(records.southOpened, north ? Strings{} : Strings{"Rover"});
    EXPECT_EQ(game.session.side, north ? 2 : 3);
    EXPECT_EQ(game.session.missionNumber, 1u);
    EXPECT_EQ(game.Mobiles(), nullptr) << "the mission is gone";
  }
  // Without a ship nobody deserts.
  records.northOpened.clear();
  game.session.side = 0;
  game.GoPirate();
  EXPECT_TRUE(records.northOpened.empty());
  EXPECT_EQ(game.session.side, 0);
}

TEST_F(GameAlone, EachToggledOptionIsWrittenThroughTheHandedSettings) {
  for (const uint16_t bit : {GameOptions::kAlphaBlending, GameOptions::kClouds, GameOptions::kShipWake,
                             GameOptions::kSoundEffects, GameOptions::kRemBars, GameOptions::kToolTips}) {
    SCOPED_TRACE(bit);
    stored.written.clear();
    EXPECT_TRUE(game.options.Toggle(bit));
    EXPECT_FALSE(game.options.Toggle(bit));
    EXPECT_EQ(stored.written, (std::vector<std::pair<uint16_t, bool>>{{bit, true}, {bit, false}}));
  }
  // Full screen is written as the display follows: set once switched, cleared on leaving, and not
  // at all when the display cannot be switched.
  stored.written.clear();
  game.options.OnToggleFullScreen();
  game.options.OnToggleFullScreen();
  backend.headlessDisplay().setModeTestResult(16, plat::ModeTest::Failed);
  backend.headlessDisplay().setModeTestResult(8, plat::ModeTest::Failed);
  game.options.OnToggleFullScreen();
  EXPECT_EQ(stored.written, (std::vector<std::pair<uint16_t, bool>>{{GameOptions::kFullScreen, true},
                                                                     {GameOptions::kFullScreen, false}}));
  EXPECT_EQ(game.options.word & GameOptions::kFullScreen, 0);
}

TEST_F(GameAlone, TheStartStepSetsTheBitsTheHandedSettingsHold) {
  stored.stored = GameOptions::kFullScreen | GameOptions::kClouds | GameOptions::kCdAudio | GameOptions::kToolTips;
  game.StartUp();
  EXPECT_EQ(game.options.word, stored.stored);
  EXPECT_EQ(backend.headlessDisplay().currentMode().width, 640) << "the display switched";
  EXPECT_EQ(stored.written, (std::vector<std::pair<uint16_t, bool>>{{GameOptions::kFullScreen, true}}));

  // A game handed no settings starts with every option clear and the display as it is.
  plat::HeadlessBackend otherBackend{plat::HeadlessOptions{}};
  plat::System otherSystem{otherBackend};
  CGame alone;
  alone.StartUp();
  EXPECT_EQ(alone.options.word, 0);
  EXPECT_TRUE(otherBackend.headlessDisplay().modeChanges().empty());
}

TEST_F(GameAlone, MoviesSwitchedOffInTheHandedSettingsArePassedOver) {
  game.settings.movieSourceAvailable[0] = 0;
  game.settings.movieSourceAvailable[1] = 0;
  stored.showMovies = true;
  EXPECT_FALSE(game.PlayMovie(1, nullptr)) << "switched on, a movie without its source cannot play";
  stored.showMovies = false;
  EXPECT_TRUE(game.PlayMovie(1, nullptr)) << "switched off, it is passed over as played";
}

// The application's part the frame asks for, recorded.
struct RecordingOwner final : FrameOwner {
  std::vector<uint32_t> commands;
  int continued = 0;
  bool OnCommand(uint32_t id) override {
    commands.push_back(id);
    return true;
  }
  void ContinueStartUp() override { ++continued; }
};

TEST(MainFrameOwner, TheFrameHandsItsOwnerTheCommandsItDoesNotHandleAndTheStartUpsContinuation) {
  ProcessState process;
  ScopedProcessState scope{process};
  plat::HeadlessBackend backend{plat::HeadlessOptions{}};
  plat::System system{backend};
  RecordingOwner owner;
  CMainFrame frame(nullptr, owner, 0);
  ASSERT_TRUE(frame.LoadFrame(res::kMainFrame, 0));
  frame.send(plat::msg::Command, res::kCommandAppAbout);
  EXPECT_EQ(owner.commands, std::vector<uint32_t>{res::kCommandAppAbout});
  frame.send(kMsgContinueStartUp);
  EXPECT_EQ(owner.continued, 1);
}

}  // namespace
