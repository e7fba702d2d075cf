// The whole program started into its front end with one captain, and campaign missions started
// as the front end starts them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/Game.h"
#include "core/VeyraApp.h"
#include "platform/System.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/SimContext.h"
#include "sim/World.h"
#include "tests/harness/GameHarness.h"

namespace harness {

// The nearest AI warship of a nation hostile to the player's; null when there is none.
inline CMobileObject* NearestHostileWarship(const CGame& game, const CMobileObject& player) {
  CMobileObject* nearest = nullptr;
  double best = 0.0;
  for (uint32_t id = 0; id < game.Mobiles()->GetIdCount(); ++id) {
    CMobileObject* m = game.Mobiles()->GetMobile(id);
    if (m == nullptr || !m->IsAiControlled() || m->GetClassCode() > kClass10Gunner) continue;
    if (game.World()->GetRelation(m->GetNation(), player.GetNation()) != CWorld::kHostile) continue;
    const double d = GetWrappedDistance(m->GetPrecisePosition(), player.GetPrecisePosition());
    if (nearest == nullptr || d < best) {
      nearest = m;
      best = d;
    }
  }
  return nearest;
}

struct CampaignFixture : ::testing::Test {
  static constexpr const char* kCaptain = "Hornblower";
  GameHarness h;
  CGame& game = h.game();

  void SetUp() override {
    ASSERT_TRUE(h.Start());
    h.Advance(5000);  // past the splash, into the front end
    ASSERT_EQ(h.app().AddPlayer(kCaptain), 0);
  }
  void TearDown() override { game.DestroyWorld(); }

  // A mission of the campaign loaded and on its briefing.
  void Play(int32_t side, uint32_t mission, const std::string& name = kCaptain) {
    ASSERT_TRUE(game.StartCampaign(name, side, mission));
    StartCampaign(h, side, mission);
    ASSERT_NE(game.Mission(), nullptr) << h.system().capturedDebugOutput();
    ASSERT_EQ(game.flow.state, kStateLoading);
  }
};

}  // namespace harness
