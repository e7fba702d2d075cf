// A warship grapples an enemy, reels it in, boards and takes it, and casts off with K: every order
// sent as the game sends it, through the router to the main frame's handlers, and every tick run
// as the game runs it.
#include <gtest/gtest.h>

#include "core/Game.h"
#include "core/Mission.h"
#include "core/WorldFile.h"
#include "base/VeyraMessage.h"
#include "frontend/GameWindows.h"
#include "graphics/Viewport.h"
#include "resources/Resources.h"
#include "sim/Boarding.h"
#include "sim/Cargo.h"
#include "sim/CrewWithSails.h"
#include "sim/Grappling.h"
#include "sim/MobileContainer.h"
#include "sim/MobileShip.h"
#include "sim/Projectile.h"
#include "sim/Rudder.h"
#include "sim/World.h"
#include "tests/harness/GameHarness.h"
#include "tests/sim/SimTestWorld.h"
#include "tools/sample/SampleWorldFile.h"
#include "windows/HighSeaWnd.h"

namespace {

struct GrappleAndBoard : ::testing::Test {
  harness::GameHarness h;
  CGame& game = h.game();
  CMobileShip* player = nullptr;
  CMobileShip* enemy = nullptr;

  void SetUp() override {
    player = harness::StartGameWithPlayerShip(h, {1000, 1000}, true);
    ASSERT_NE(player, nullptr);
    simtest::MobilePlacing::Turn(*player, 0.0);
    // A Darn 10-gunner at rest 80 units off the player's starboard beam, most of its men lost, with
    // no captain of its own to sail it away.
    enemy = new CMobileShip("Captain Test", "Gannet", game.Mobiles()->NewId(), kClass10Gunner, 1, 2, false, 1);
    enemy->SetPosition({1080, 1000});
    ASSERT_TRUE(game.Mobiles()->AddMobile(enemy));
    enemy->SetFlags(mobileflag::kAlwaysAwake);
    ASSERT_TRUE(enemy->SetActiveByDistance(0));
    simtest::MobilePlacing::Turn(*enemy, 0.0);
    enemy->GetCrew()->SetMen(20);
    game.World()->SetRelation(0, 1, CWorld::kHostile);
    game.World()->SetRelation(1, 0, CWorld::kHostile);
    ASSERT_TRUE(game.Mobiles()->RebuildActiveSet());
    h.process().ticking = 1;
    game.MainViewport()->SetTrackedId(player->GetId());
  }
  void TearDown() override { h.process().ticking = 0; }

  void Send(uint32_t type, uint32_t second) {
    h.Post(type, static_cast<uint32_t>(player->GetId()) << 16, second);
    h.Pump();
  }
  CGrapplingHook* Hook() const {
    const CProjectileList* list = game.Projectiles();
    for (size_t i = 0; i < list->GetCount(); ++i)
      if (auto* hook = dynamic_cast<CGrapplingHook*>(list->GetAt(i))) return hook;
    return nullptr;
  }
  // Runs ticks, with the messages they post handled between them, until the condition holds.
  template <class F>
  bool TickUntil(int most, F done) {
    return h.TickUntil(done, static_cast<uint32_t>(most));
  }
};

TEST_F(GrappleAndBoard, AWarshipGrapplesReelsInBoardsAndTakesAnEnemyThenCastsOff) {
  // All hands to the marines.
  Send(CHANGE_MEN_ON_JOB, words::EncodeMenOnJob(60, 60, kJobMarines));
  ASSERT_TRUE(TickUntil(400, [&] { return player->GetCrew()->GetMenOnJob(kJobMarines) > 110; }));

  // The grapple thrown to starboard with an order that fires no gun.
  Send(REQ_GUNFIRE, words::EncodeGunFire({0, 0, 0, false, false, 0, 0, grappling::kStarboard}));
  ASSERT_NE(Hook(), nullptr) << "the hook flies";
  ASSERT_TRUE(TickUntil(20, [&] { return Hook() != nullptr && Hook()->IsHolding(); })) << "and holds";
  EXPECT_EQ(Hook()->GetTargetId(), enemy->GetId());
  EXPECT_EQ(player->GetGrapplingLineState(), grappling::kHolds);
  EXPECT_EQ(h.windows().SeaViewReelState(), grappling::kHolds) << "the sea view shows the line";
  EXPECT_EQ(enemy->GetKinematics()->grappleCount, 1);

  // Reeled in, as the resource panel orders it, until the ships lie alongside.
  const double apart = GetWrappedDistance(player->GetPrecisePosition(), enemy->GetPrecisePosition(), 8192);
  h.windows().SetSeaViewReelState(grappling::kReelingIn);
  h.Pump();
  ASSERT_EQ(player->GetGrapplingLineState(), grappling::kReelingIn);
  ASSERT_TRUE(TickUntil(3000, [&] { return player->GetGrapplingLineState() == grappling::kHolds; }));
  EXPECT_LT(GetWrappedDistance(player->GetPrecisePosition(), enemy->GetPrecisePosition(), 8192), apart - 20.0);
  ASSERT_NE(Hook(), nullptr);

  // Boarded: one draw, and ten boarders to a defender carry the ship.
  const uint32_t gold = enemy->GetCargo()->GetGold();
  const uint16_t cursor = game.Random().Cursor();
  Send(START_BOARDING, enemy->GetId());
  EXPECT_EQ(game.Random().Cursor(), static_cast<uint16_t>(cursor + 1));
  EXPECT_EQ(h.windows().SeaView()->messageText, boarding::kCarriedText);
  EXPECT_EQ(enemy->GetCrew()->GetMen(), 0u) << "crewless";
  EXPECT_EQ(enemy->GetRudder()->GetAngle(), 0.0);
  EXPECT_EQ(enemy->GetSails().GetSailSetting(), 0.0) << "stopped";
  EXPECT_NE(enemy->GetFlags() & mobileflag::kRemoveWhenAsleep, 0) << "drifting until it falls out of range";
  EXPECT_EQ(enemy->GetCargo()->GetGold(), gold) << "its cargo kept for looting";
  EXPECT_EQ(enemy->GetNation(), 1);

  // K casts off.
  ASSERT_TRUE(game.OnCommand(res::kCommandCutGrapplingLine));
  h.Pump();
  EXPECT_EQ(Hook(), nullptr);
  EXPECT_EQ(player->GetGrapplingLineState(), grappling::kNoLine);
  EXPECT_EQ(enemy->GetKinematics()->grappleCount, 0);
  EXPECT_TRUE(TickUntil(200, [&] { return player->GetGrapplingTurret()->GetReadiness() >= 1.0; }))
      << "the turret reloads once its hook is gone";
}

TEST_F(GrappleAndBoard, BoardingAShipNotThereOrNoShipChangesNothing) {
  Send(CHANGE_MEN_ON_JOB, words::EncodeMenOnJob(60, 60, kJobMarines));
  ASSERT_TRUE(TickUntil(400, [&] { return player->GetCrew()->GetMenOnJob(kJobMarines) > 110; }));
  const uint32_t men = player->GetCrew()->GetMen();
  const uint16_t cursor = game.Random().Cursor();
  for (uint32_t target : {0x7777u, static_cast<uint32_t>(player->GetId())}) {
    SCOPED_TRACE(target);
    Send(START_BOARDING, target);
    EXPECT_EQ(game.Random().Cursor(), cursor) << "no draw";
    EXPECT_EQ(player->GetCrew()->GetMen(), men);
  }
}

// A sample mission whose enemy must be taken, not sunk: her item is to come aboard the player's
// ship, and she must still be afloat.
TEST(SampleMissions, OneAsksForTheEnemyToBeBoardedAndTaken) {
  const auto land = sample::ScenarioLand{64, 48, 6, nullptr};
  int taking = 0;
  for (const worldfile::Section& s : sample::MakeCampaignWorldSections(land)) {
    bool carriesHers = false, keepsHer = false, sinksHer = false;
    for (const worldfile::Objective& o : s.objectives) {
      for (const worldfile::ItemRecord& item : s.items)
        carriesHers = carriesHers || (o.type == CMission::kShipCarries && o.subject == 0 && item.number == o.parameter &&
                                      item.place == worldfile::ItemRecord::kOnShip && item.target == 1);
      keepsHer = keepsHer || (o.type == CMission::kShipExists && o.subject == 1);
      sinksHer = sinksHer || (o.type == CMission::kShipGone && o.subject == 1);
    }
    if (carriesHers && keepsHer && !sinksHer) {
      ++taking;
      EXPECT_NE(s.text2.find("board"), std::string::npos) << s.text2;
    }
  }
  EXPECT_EQ(taking, 1);
}

}  // namespace
