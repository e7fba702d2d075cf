// The campaign's chain of missions as the debriefing and the desertion drive it: which mission
// comes next, when a campaign is finished, which pirate campaign opens, and what starts.
#include <gtest/gtest.h>

#include <string>

#include "core/Game.h"
#include "core/MainFrame.h"
#include "core/Mission.h"
#include "core/VeyraApp.h"
#include "tests/harness/CampaignFixture.h"
#include "tests/harness/GameHarness.h"

namespace {

// The pirate campaigns are opened per captain, so both questions look the captain up by name at
// each call. That lets a test ask about a captain it added itself.
struct Campaign : harness::CampaignFixture {
  bool NorthOpen(const std::string& name = kCaptain) {
    return h.app().IsNorthPirateOpen(static_cast<uint32_t>(h.app().FindPlayer(name)));
  }
  bool SouthOpen(const std::string& name = kCaptain) {
    return h.app().IsSouthPirateOpen(static_cast<uint32_t>(h.app().FindPlayer(name)));
  }
};

// All calls act on one game, so each check also shows what the earlier calls left behind. Sides
// run from 0 to 3; side 4 returns false, but its values are in the session already, so a caller
// must go by the result.
TEST(CampaignStart, StoresTheSideAndMissionAndKeepsTheNameWhenNoneIsGiven) {
  harness::GameHarness h;
  ASSERT_TRUE(h.Start());
  CGame& game = h.game();
  EXPECT_TRUE(game.StartCampaign("Jack", 1, 7));
  EXPECT_EQ(game.settings.captainName, "Jack");
  EXPECT_TRUE(game.StartCampaign("", 3, 2));
  EXPECT_EQ(game.settings.captainName, "Jack") << "an empty name keeps the last";
  EXPECT_FALSE(game.StartCampaign("Jack", 4, 1)) << "no fifth campaign";
  EXPECT_EQ(game.session.side, 4) << "stored all the same";
  EXPECT_EQ(game.session.missionStart, 1);
  EXPECT_FALSE(game.IsNetworkGame());
}

TEST(CampaignLength, IsTwentyFourForTheNationsAndTwelveForThePirates) {
  harness::GameHarness h;
  ASSERT_TRUE(h.Start());
  CGame& game = h.game();
  struct Case {
    int32_t side;
    uint32_t mission;
    bool finished;
  };
  // The mission number counts from 1 and has to reach the length: 23 of 24 is unfinished, 24 is
  // finished, and 25 still is. Sides 4 and -1 have no length, so even 99 does not finish them.
  for (const Case c : {Case{0, 23, false}, Case{0, 24, true}, Case{1, 24, true}, Case{1, 25, true}, Case{2, 11, false},
                       Case{2, 12, true}, Case{3, 12, true}, Case{4, 99, false}, Case{-1, 99, false}}) {
    game.session.side = c.side;
    game.session.missionNumber = c.mission;
    EXPECT_EQ(game.IsCampaignFinished(), c.finished) << "side " << c.side << " mission " << c.mission;
  }
}

TEST_F(Campaign, AWonMissionLeadsToTheNextOfTheSameCampaign) {
  Play(1, 23);
  game.EndMission(true);
  EXPECT_EQ(game.flow.state, kStateMissionOver);
  // This removes the old mission and only posts the start of the next, so there is no mission
  // until Pump delivers the message.
  game.AdvanceToNextMission();
  EXPECT_EQ(game.Mission(), nullptr) << "the old game is gone before the next starts";
  h.Pump();
  ASSERT_NE(game.Mission(), nullptr) << "mission 24 starts from the posted start";
  EXPECT_EQ(game.session.missionNumber, 24u);
  EXPECT_EQ(game.Mission()->missionIndex, 23u) << "counted from 0";
  EXPECT_EQ(game.flow.state, kStateLoading);
  EXPECT_FALSE(SouthOpen());
}

TEST_F(Campaign, TheLastMissionOfACampaignOpensItsPirateCampaignAndReturnsToTheFrontEnd) {
  struct Case {
    int32_t side;
    uint32_t last;
    bool north, south;
  };
  // Side 0 opens the north pirates and side 1 the south; a pirate campaign, side 2, opens neither.
  // The mission number still moves one past the end, to 25 or 13.
  for (const Case c : {Case{0, 24, true, false}, Case{1, 24, false, true}, Case{2, 12, false, false}}) {
    SCOPED_TRACE(c.side);
    // A captain of each campaign's own, so that each opens from nothing.
    const std::string name = "Captain " + std::to_string(c.side);
    ASSERT_EQ(h.app().AddPlayer(name), 0);
    Play(c.side, c.last, name);
    game.EndMission(true);
    game.AdvanceToNextMission();
    h.Pump();
    EXPECT_EQ(game.Mission(), nullptr) << "no mission starts after the last";
    EXPECT_EQ(game.session.missionNumber, c.last + 1);
    EXPECT_EQ(game.flow.state, kStateFrontEnd);
    EXPECT_NE(game.FrontEnd(), nullptr);
    EXPECT_EQ(NorthOpen(name), c.north);
    EXPECT_EQ(SouthOpen(name), c.south);
    // The cases share one game, so the front end reached here is removed before the next case
    // plays its mission.
    game.DestroyFrontEnd();
  }
}

TEST_F(Campaign, ARetryStartsTheSameMissionAgainAndTheFrontEndEndsTheGame) {
  Play(0, 5);
  game.EndMission(false);
  // A retry keeps the mission number, so mission 5 comes back as index 4. Like the advance, it
  // needs the message queue to run before the mission exists.
  game.RetryMission();
  h.Pump();
  ASSERT_NE(game.Mission(), nullptr);
  EXPECT_EQ(game.Mission()->missionIndex, 4u);
  EXPECT_EQ(game.flow.state, kStateLoading);

  game.EndMission(false);
  EXPECT_TRUE(game.ReturnToFrontEnd());
  h.Pump();
  EXPECT_EQ(game.Mission(), nullptr);
  EXPECT_EQ(game.flow.state, kStateFrontEnd);
  EXPECT_NE(game.FrontEnd(), nullptr);
}

// Deserting from side 1 leads to side 3 and opens the south pirates at once, though mission 7 is
// far from the campaign's last.
TEST_F(Campaign, DesertionStartsTheFirstMissionOfThePiratesOfTheSidesHalf) {
  Play(1, 7);
  game.ShowSeaView();
  game.GoPirate();
  h.Pump();
  EXPECT_EQ(game.session.side, 3);
  EXPECT_TRUE(SouthOpen());
  EXPECT_FALSE(NorthOpen());
  ASSERT_NE(game.Mission(), nullptr);
  EXPECT_EQ(game.Mission()->campaign, 3);
  EXPECT_EQ(game.Mission()->missionIndex, 0u);
}

TEST_F(Campaign, DesertionWithoutAShipOnlyClosesTheDialog) {
  // Nothing is played here, so there is no ship. Side and mission are set by hand to show that the
  // refused desertion changes neither.
  game.session.side = 0;
  game.session.missionNumber = 9;
  game.GoPirate();
  h.Pump();
  EXPECT_EQ(game.session.side, 0);
  EXPECT_EQ(game.session.missionNumber, 9u);
  EXPECT_FALSE(NorthOpen());
  EXPECT_EQ(game.Mission(), nullptr);
}

}  // namespace
