// The first Anglish mission played by the whole program, its enemy taken by hand: the player's
// marines manned, a grapple thrown, and the line reeled in and the enemy boarded through the
// resource panel's ship page, every click through the platform's input and every tick run by
// the game's own loop.
#include <gtest/gtest.h>

#include <cstdint>

#include "base/VeyraMessage.h"
#include "core/MainFrame.h"
#include "sim/Boarding.h"
#include "sim/CrewMobileObject.h"
#include "sim/Grappling.h"
#include "sim/MobileWithSails.h"
#include "tests/harness/CampaignFixture.h"
#include "tests/sim/SimTestWorld.h"
#include "windows/HighSeaWnd.h"
#include "frontend/GameWindows.h"
#include "windows/ResourceWnd.h"

namespace {

using namespace resource;

constexpr uint32_t kTickMs = CMainFrame::kTickDelayMs;
constexpr plat::Point kBriefingButton{567, 451};
constexpr plat::Point kLargeButton{64, kPanelRect.top + 280};
constexpr plat::Point kFirstSmallButton{64, kPanelRect.top + 308};
// Off the player's starboard beam, this far beyond where a reeled-in line stops (1.5 of the
// player ship's outline widths), where a hook thrown that way holds.
constexpr int32_t kBeyondReelEnd = 10;
constexpr int kMostAttempts = 6;

struct BoardFirstEnemy : harness::CampaignFixture {
  // Runs the game's loop until the test holds, at most `most` ticks.
  template <class Test>
  bool AdvanceUntil(Test test, int most) {
    for (int t = 0; t < most && !test(); ++t) h.Advance(kTickMs);
    return test();
  }
};

TEST_F(BoardFirstEnemy, ThePlayerGrapplesReelsInAndBoardsTheFirstMissionsEnemyThroughTheShipPage) {
  ASSERT_NO_FATAL_FAILURE(Play(0, 1));
  h.Advance(4 * kTickMs);
  for (int page = 0; page < 2 && game.flow.state == kStateLoading; ++page) h.Click(kBriefingButton);
  ASSERT_EQ(game.flow.state, kStateSeaView);
  CMobileWithSails* player = game.PlayerSailShip();
  ASSERT_NE(player, nullptr);
  CMobileObject* enemy = harness::NearestHostileWarship(game, *player);
  ASSERT_NE(enemy, nullptr);
  const uint16_t enemyId = enemy->GetId();
  const uint32_t first = static_cast<uint32_t>(player->GetId()) << 16;
  CResourceWnd* panel = h.windows().Resource();
  ASSERT_NE(panel, nullptr);

  // All hands to the marines, as the crew slider sends it.
  h.Post(CHANGE_MEN_ON_JOB, first, words::EncodeMenOnJob(60, 60, kJobMarines));
  ASSERT_TRUE(AdvanceUntil([&] { return game.PlayerSailShip() != player || player->GetCrew()->GetMenOnJob(kJobMarines) > 100; }, 600));
  ASSERT_EQ(game.PlayerSailShip(), player);

  bool taken = false;
  for (int attempt = 0; attempt < kMostAttempts && !taken; ++attempt) {
    SCOPED_TRACE(testing::Message() << "attempt " << attempt);
    player = game.PlayerSailShip();
    enemy = game.GetMobileById(enemyId);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(enemy, nullptr) << "the enemy is still afloat";
    // The chase is the hunt test's: here the enemy is brought off the player's starboard beam,
    // both heading north, and the hook thrown that way.
    simtest::MobilePlacing::Turn(*player, 0.0);
    simtest::MobilePlacing::Turn(*enemy, 0.0);
    const int32_t abeam = player->GetOutlineSize().width * 3 / 2 + kBeyondReelEnd;
    simtest::MobilePlacing::Place(*enemy, {player->GetPosition().x + abeam, player->GetPosition().y});
    h.Post(REQ_GUNFIRE, first, words::EncodeGunFire({0, 0, 0, false, false, 0, 0, grappling::kStarboard}));
    if (!AdvanceUntil([&] { return player->GetGrapplingLineState() == grappling::kHolds; }, 40)) continue;
    // The line holds: the panel shows the grappled ship, whose first small button reels in.
    ASSERT_EQ(panel->page(), kShipInfo);
    ASSERT_EQ(panel->infoShipId(), enemyId);
    ASSERT_EQ(panel->ShipInfoButtons().firstSmall, 1u);
    h.Click(kFirstSmallButton);
    h.Advance(kTickMs);
    EXPECT_EQ(player->GetGrapplingLineState(), grappling::kReelingIn);
    // Reeled in until she lies alongside, where the large button boards.
    ASSERT_TRUE(AdvanceUntil([&] { return player->GetGrapplingLineState() != grappling::kReelingIn; }, 600));
    if (player->GetGrapplingLineState() != grappling::kHolds) continue;  // the line snapped
    ASSERT_EQ(game.PlayerSailShip(), player);
    ASSERT_EQ(panel->ShipInfoButtons().large, 3u) << "alongside: board";
    const uint16_t cursor = game.Random().Cursor();
    h.Click(kLargeButton);
    h.Advance(kTickMs);
    EXPECT_NE(game.Random().Cursor(), cursor) << "the boarding drew from the game's table in the tick";
    taken = (enemy->GetFlags() & mobileflag::kRemoveWhenAsleep) != 0;
    // Repelled, the line is cast off and the next attempt throws again.
  }
  ASSERT_TRUE(taken) << "the enemy was carried";
  EXPECT_EQ(enemy->GetCrew()->GetMen(), 0u) << "crewless";
  EXPECT_EQ(h.windows().SeaView()->messageText, boarding::kCarriedText);
  // Her page now offers the loot and the scuttle.
  h.system().inputMouseMove({64, kPanelRect.top + 100});
  h.Pump();
  EXPECT_EQ(panel->ShipInfoButtons().large, 5u);
  EXPECT_EQ(panel->ShipInfoButtons().firstSmall, 5u);
}

}  // namespace
