// The first Anglish and Darn missions of the sample campaign, played by the whole program: a
// hostile warship starts a few minutes' sail from the player's ship, comes for it, fires on it
// through the game's own order path and can sink it.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "core/Game.h"
#include "core/MainFrame.h"
#include "base/VeyraMessage.h"
#include "platform/System.h"
#include "sim/Behavior.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/MobileWithSails.h"
#include "sim/World.h"
#include "tests/harness/CampaignFixture.h"

namespace {

constexpr uint32_t kTickMs = CMainFrame::kTickDelayMs;
constexpr plat::Point kBriefingButton{567, 451};
// A few minutes' sail: the hunter starts within this of the player.
constexpr double kFewMinutesSail = 1200.0;
constexpr int kMostTicks = 6000;

struct FirstMission : harness::CampaignFixture {
  std::set<uint16_t> firing;  // the ships whose fire orders reached the frame

  void Start(int32_t side) {
    Play(side, 1);
    if (HasFatalFailure()) return;
    h.Advance(4 * kTickMs);
    for (int page = 0; page < 2 && game.flow.state == kStateLoading; ++page) h.Click(kBriefingButton);
    ASSERT_EQ(game.flow.state, kStateSeaView);
    h.system().setDispatchObserver([this](const plat::Message& m) {
      if (m.id == REQ_GUNFIRE) firing.insert(MobileIdOf(m.w));
    });
  }
  void TearDown() override {
    h.system().setDispatchObserver(nullptr);
    CampaignFixture::TearDown();
  }
};

TEST_F(FirstMission, TheAnglishAndDarnFirstMissionsEnemyComesForThePlayerFiresAndCanSinkIt) {
  for (int32_t side : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "side " << side);
    firing.clear();
    ASSERT_NO_FATAL_FAILURE(Start(side));
    CMobileObject* player = game.PlayerMobile();
    ASSERT_NE(player, nullptr);
    const uint16_t playerId = player->GetId();
    CMobileObject* hunter = harness::NearestHostileWarship(game, *player);
    ASSERT_NE(hunter, nullptr);
    const uint16_t hunterId = hunter->GetId();
    EXPECT_LT(GetWrappedDistance(hunter->GetPrecisePosition(), player->GetPrecisePosition()), kFewMinutesSail);
    const double startIntegrity = player->GetHull()->MeanIntegrity();
    bool hunted = false;
    bool sunk = false;
    for (int tick = 0; tick < kMostTicks && !sunk; ++tick) {
      h.Advance(kTickMs);
      player = game.Mobiles()->GetMobile(playerId);
      const auto* sailing = player != nullptr ? player->AsSailingShip() : nullptr;
      sunk = player == nullptr || (sailing != nullptr && sailing->IsSinking());
      hunter = game.Mobiles()->GetMobile(hunterId);
      const CBehavior* behaviour = hunter != nullptr ? hunter->GetBehavior() : nullptr;
      if (behaviour != nullptr && behaviour->GetTargetId() == playerId && behaviour->GetMode() == Hunt) hunted = true;
      if (game.flow.state != kStateSeaView) break;  // the mission is over
    }
    EXPECT_TRUE(hunted) << "the hunter made the player its target and hunted it";
    EXPECT_NE(firing.count(hunterId), 0u) << "its fire orders reached the game";
    const CMobileObject* after = game.Mobiles() != nullptr ? game.Mobiles()->GetMobile(playerId) : nullptr;
    EXPECT_TRUE(sunk || (after != nullptr && after->GetHull()->MeanIntegrity() < startIntegrity - 0.3))
        << "the player's ship sank or lost much of its hull";
    game.DestroyWorld();
  }
}

}  // namespace
