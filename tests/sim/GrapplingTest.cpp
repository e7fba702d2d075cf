// Grappling hooks and lines: the throw, the hold, the pull by mass share, the reel, the snaps and
// the cut; and boarding: its odds by the ratio of boarders to defenders and what a carried or a
// repelled boarding leaves of both ships.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "graphics/Dib.h"
#include "platform/Surface.h"
#include "scene/ShotDrawing.h"
#include "sim/Boarding.h"
#include "sim/Cargo.h"
#include "sim/CrewWithSails.h"
#include "sim/Grappling.h"
#include "sim/GrapplingTurret.h"
#include "sim/MobileShip.h"
#include "sim/Projectile.h"
#include "sim/Rudder.h"
#include "tests/sim/SimTestWorld.h"

namespace {

using simtest::SimFixture;

// Two ships at rest heading north, the target abeam to starboard of the thrower.
struct Grapple {
  // The fixture holds the world, and the two ship pointers below point into it, so deleting a ship
  // through f.mobiles leaves its pointer dangling unless the caller clears it.
  SimFixture f;
  CMobileShip* thrower = nullptr;
  CMobileShip* target = nullptr;

  // The gap is measured between the ships' positions along x, not between their hulls. With the
  // default of 70 the target sits at (1070, 1000), due east of a thrower that heads north, and a
  // throw to starboard flies straight at it.
  explicit Grapple(int32_t throwerClass = kClass38Gunner, int32_t targetClass = kClass38Gunner, int32_t gap = 70) {
    thrower = f.AddShip(throwerClass, {1000, 1000}, 0.0, 0, true);
    target = f.AddShip(targetClass, {1000 + gap, 1000}, 0.0, 1, true);
    // Both flags are set before the active set is rebuilt, so the rebuild already sees them.
    thrower->SetFlags(mobileflag::kAlwaysAwake);
    target->SetFlags(mobileflag::kAlwaysAwake);
    f.mobiles.RebuildActiveSet();
  }

  // One tick as the mission runs it: the projectiles, then the mobiles.
  void Tick() {
    f.theProjectiles.StepAll();
    f.mobiles.UpdateMobiles();
    // The tick number advances last, so projectiles and mobiles work within the same tick.
    ++f.host.missionTick;
  }
  // Searches the live projectiles afresh on each call and returns the first hook, or null once the
  // hook has fallen, snapped or been cut. One ship throws in these tests and it may have one hook
  // out, so the first hook is the hook.
  CGrapplingHook* Hook() const {
    for (size_t i = 0; i < f.theProjectiles.GetCount(); ++i)
      if (auto* hook = dynamic_cast<CGrapplingHook*>(f.theProjectiles.GetAt(i))) return hook;
    return nullptr;
  }
  // The kinematics are dereferenced unchecked, so the object passed must still have them.
  uint8_t LinesOn(const CMobileObject& m) const { return m.GetKinematics()->grappleCount; }
  // Throws to starboard and ticks until the line holds; false when it never did.
  bool Hold(int ticks = 30) {
    if (!thrower->FireGrapplingHook(grappling::kStarboard)) return false;
    for (int t = 0; t < ticks; ++t) {
      Tick();
      // The hook is looked up again after each tick because a tick can remove it, which would
      // leave a kept pointer dangling.
      if (Hook() != nullptr && Hook()->IsHolding()) return true;
    }
    return false;
  }
};

TEST(Grappling, AHookThrownAbeamCatchesTheShipThereAndItsLineHolds) {
  Grapple g;
  CGrapplingTurret* turret = g.thrower->GetGrapplingTurret();
  ASSERT_NE(turret, nullptr) << "a warship carries a turret";
  ASSERT_TRUE(g.thrower->FireGrapplingHook(grappling::kStarboard));
  CGrapplingHook* hook = g.Hook();
  ASSERT_NE(hook, nullptr);
  EXPECT_NEAR(hook->GetHeading(), 90.0 * kDegreesToRadians, 1e-12) << "starboard is the heading + 90 degrees";
  EXPECT_GT(hook->GetVelocity().x, 12.0) << "it flies east";
  EXPECT_FALSE(turret->IsSupplied()) << "the turret waits for its hook";
  EXPECT_FALSE(g.thrower->FireGrapplingHook(grappling::kStarboard)) << "one hook at a time";
  for (int t = 0; t < 20 && !hook->IsHolding(); ++t) g.Tick();
  // The hook that flew is the same object that now holds the line; nothing replaces it on the
  // catch.
  ASSERT_EQ(g.Hook(), hook);
  ASSERT_TRUE(hook->IsHolding());
  EXPECT_EQ(hook->GetTargetId(), g.target->GetId());
  EXPECT_EQ(g.LinesOn(*g.target), 1);
  EXPECT_EQ(g.thrower->GetGrapplingLineState(), grappling::kHolds);
  // The line runs from the thrower's starboard side to the target's port side.
  const std::array<int32_t, 2> edge = hook->GetAttachEdge();
  // An edge is a pair of neighbouring indices, so a first index of 1 to 4 goes with a second of 2
  // to 5.
  EXPECT_TRUE(edge[0] >= 1 && edge[0] <= 4 && edge[1] == edge[0] + 1) << edge[0] << "-" << edge[1];
  EXPECT_GT(hook->GetLineLength(), 20.0);
  // The positions are 70 apart, but the line runs from side to side, so it must come out shorter
  // than that.
  EXPECT_LT(hook->GetLineLength(), 70.0);
  for (int t = 0; t < 200; ++t) g.Tick();
  EXPECT_EQ(g.Hook(), hook) << "a line between ships at rest holds";
  const double readiness = turret->GetReadiness();
  EXPECT_LT(readiness, 0.001) << "no reload while the hook is out";
}

TEST(Grappling, AHookThatFlewItsRangeFallsAndChangesNoLineCount) {
  Grapple g(kClass38Gunner, kClass38Gunner, 400);  // out of the hook's reach of 150
  ASSERT_TRUE(g.thrower->FireGrapplingHook(grappling::kStarboard));
  for (int t = 0; t < 20; ++t) g.Tick();
  EXPECT_EQ(g.Hook(), nullptr);
  EXPECT_EQ(g.LinesOn(*g.target), 0);
  EXPECT_EQ(g.thrower->GetGrapplingLineState(), grappling::kNoLine);
  EXPECT_FALSE(g.f.host.effects.empty()) << "it splashed";
  CGrapplingTurret* turret = g.thrower->GetGrapplingTurret();
  // Two conditions gate a throw: the turret must have its hook back and it must be reloaded. The
  // fallen hook restores the first at once, which is why the next throw is still refused.
  EXPECT_TRUE(turret->IsSupplied());
  EXPECT_FALSE(g.thrower->FireGrapplingHook(grappling::kStarboard)) << "not reloaded yet";
  // Reloads the turret directly, without running the world: 100 steps of 1/64 add up to 1.5625.
  for (int t = 0; t < 100; ++t) turret->Reload(0.015625);
  EXPECT_TRUE(g.thrower->FireGrapplingHook(grappling::kStarboard)) << "reloaded";
}

TEST(Grappling, AHeldPairMovesWithOneVelocityAndTheLighterTakesMoreOfTheReel) {
  struct Case {
    const char* what;
    int32_t thrower, target;
    uint32_t state;
  };
  const Case cases[] = {
      {"equal masses, holding", kClass38Gunner, kClass38Gunner, grappling::kHolds},
      {"equal masses, reeling in", kClass38Gunner, kClass38Gunner, grappling::kReelingIn},
      {"a 120-gunner reels in a 10-gunner", kClass120Gunner, kClass10Gunner, grappling::kReelingIn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Grapple g(c.thrower, c.target, 80);
    ASSERT_TRUE(g.Hold());
    g.thrower->SetGrapplingLineState(c.state);
    // The velocities are overwritten after the catch, so the result depends on these known values
    // and not on what the flight and the catch left behind. Negative y is north.
    g.thrower->GetKinematics()->velocity = C2dVector(0.0, -0.4);
    g.target->GetKinematics()->velocity = C2dVector(0.0, 0.0);
    // Updates the lines alone instead of running a whole tick, so no other movement of the ships
    // blurs the velocities checked below.
    g.f.theProjectiles.UpdateGrapplingLines();
    // The thrower's share of the pair's total mass. The common velocity weights each ship's own by
    // its share, and since the target starts at rest it comes to -0.4 * wF: -0.2 for equal masses,
    // about -0.308 for the 120-gunner with its 10-gunner.
    const double wF = grappling::MassShare(*g.thrower, *g.target);
    const double wT = 1.0 - wF;
    const C2dVector vf = g.thrower->GetKinematics()->velocity;
    const C2dVector vt = g.target->GetKinematics()->velocity;
    // Along the line (east-west) only the reel pulls; north-south both share the common velocity.
    EXPECT_NEAR(vf.y, -0.4 * wF, 0.02);
    EXPECT_NEAR(vt.y, -0.4 * wF, 0.02);
    if (c.state == grappling::kHolds) {
      EXPECT_NEAR(vf.x, 0.0, 1e-12);
      EXPECT_NEAR(vt.x, 0.0, 1e-12);
    } else {
      // The target is pulled west toward the thrower by the thrower's share, and the other way.
      EXPECT_NEAR(-vt.x, 0.2 * wF, 0.01);
      // The shares cross over: a ship moves by the other's share of the reel speed of 0.2. With
      // the 120-gunner pulling, the target gets about 0.154 and the thrower about 0.046; equal
      // ships get 0.1 apiece.
      EXPECT_NEAR(vf.x, 0.2 * wT, 0.01);
    }
    if (c.thrower == kClass120Gunner) {
      // Pins the share itself, as the checks above would follow a wrong wF. The masses stand at
      // 100 to 30, so the share is about 0.769.
      EXPECT_DOUBLE_EQ(wF, 100.0 / 130.0);
    }
  }
}

TEST(Grappling, ReelingInBringsTheShipsAlongsideAndThenHolds) {
  Grapple g(kClass38Gunner, kClass38Gunner, 100);
  ASSERT_TRUE(g.Hold());
  ASSERT_TRUE(g.thrower->SetGrapplingLineState(grappling::kReelingIn));
  EXPECT_TRUE(g.f.host.looping.count(grappling::kReelSound)) << "the reel's sound loops";
  // Sets the state it already has, which must not start the sound a second time.
  g.thrower->SetGrapplingLineState(grappling::kReelingIn);
  int reelSounds = 0;
  for (const auto& s : g.f.host.sounds) reelSounds += s.file == grappling::kReelSound ? 1 : 0;
  EXPECT_EQ(reelSounds, 1) << "reeling in twice starts the sound once";
  const double before = GetWrappedDistance(g.thrower->GetPrecisePosition(), g.target->GetPrecisePosition());
  int t = 0;
  // The limit of 2000 ticks ends the loop if the reel never stops; the assertion after it then
  // fails instead of the test hanging.
  for (; t < 2000 && g.thrower->GetGrapplingLineState() == grappling::kReelingIn; ++t) g.Tick();
  ASSERT_EQ(g.thrower->GetGrapplingLineState(), grappling::kHolds) << "the reel stops alongside";
  EXPECT_FALSE(g.f.host.looping.count(grappling::kReelSound)) << "and so does its sound";
  const double after = GetWrappedDistance(g.thrower->GetPrecisePosition(), g.target->GetPrecisePosition());
  EXPECT_LT(after, before - 30.0);
  // Alongside is judged between the ships' positions, so the bound grows with the hull's width:
  // one and a half widths plus 2.
  EXPECT_LE(after, 1.5 * g.thrower->GetOutlineSize().width + 2.0);
  EXPECT_NE(g.Hook(), nullptr) << "the line still holds";
}

TEST(Grappling, ALineSnapsWhenAShipIsGoneSinksOrItLiesAlongAHull) {
  struct Case {
    const char* what;
    std::function<void(Grapple&)> act;
  };
  const Case cases[] = {
      {"the target is deleted", [](Grapple& g) { g.f.mobiles.DeleteMobile(g.target->GetId()); }},
      {"the thrower is deleted",
       [](Grapple& g) {
         g.f.mobiles.DeleteMobile(g.thrower->GetId());
         // Clears the pointer to the deleted ship; the checks after the ticks use null to skip the
         // thrower's line state and turret.
         g.thrower = nullptr;
       }},
      {"the target sinks", [](Grapple& g) { g.target->Destroy(g.thrower->GetId()); }},
      {"the target turns until the line lies along its side",
       [](Grapple& g) { SimFixture::Turn(*g.target, 90.0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Far enough apart that the target's beam hardly turns the line off its heading.
    Grapple g(kClass38Gunner, kClass38Gunner, 120);
    ASSERT_TRUE(g.Hold());
    // The id is taken before the act, since the act may delete the target and its pointer could
    // not be read afterwards.
    const uint16_t targetId = g.target->GetId();
    // Marks where the sounds of the throw and the catch end, so that the search below considers
    // just those that follow the act.
    const size_t soundsBefore = g.f.host.sounds.size();
    c.act(g);
    for (int t = 0; t < 3; ++t) g.Tick();
    EXPECT_EQ(g.Hook(), nullptr) << "the line snapped";
    bool snapped = false;
    for (size_t i = soundsBefore; i < g.f.host.sounds.size(); ++i)
      snapped = snapped || g.f.host.sounds[i].file == grappling::kSnapSound;
    EXPECT_TRUE(snapped);
    if (g.thrower != nullptr) {
      EXPECT_EQ(g.thrower->GetGrapplingLineState(), grappling::kNoLine);
      EXPECT_TRUE(g.thrower->GetGrapplingTurret()->IsSupplied());
    }
    // A deleted target may no longer be found by its id, and one that is found may have no
    // kinematics; the count is checked where both exist.
    if (const CMobileObject* t = g.f.mobiles.GetMobile(targetId); t != nullptr && t->GetKinematics() != nullptr) {
      EXPECT_EQ(t->GetKinematics()->grappleCount, 0);
    }
  }
}

TEST(Grappling, ASixthLineOnOneTargetSnapsAtOnceAndTheCountStaysFive) {
  Grapple g;
  // Fills the count by hand, which saves setting up a ship for every line already on the target.
  g.target->GetKinematics()->grappleCount = grappling::kMostLinesOnOne;
  ASSERT_TRUE(g.thrower->FireGrapplingHook(grappling::kStarboard));
  for (int t = 0; t < 20; ++t) g.Tick();
  EXPECT_EQ(g.Hook(), nullptr) << "it struck and fell away";
  // The refused line was never counted, so its snap must not lower the count either.
  EXPECT_EQ(g.LinesOn(*g.target), grappling::kMostLinesOnOne);
  EXPECT_EQ(g.thrower->GetGrapplingLineState(), grappling::kNoLine);
  const std::vector<std::string> sounds = g.f.host.SoundFiles();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), grappling::kSnapSound), sounds.end());
}

TEST(Grappling, CuttingTheLineFreesTheTargetAndTheTurret) {
  Grapple g;
  // The thrower becomes the player's ship before the throw, because the panel and sea view reports
  // checked below concern the player's line.
  g.f.MakePlayer(g.thrower);
  ASSERT_TRUE(g.Hold());
  EXPECT_EQ(g.f.host.linesHeld, std::vector<uint16_t>{g.target->GetId()}) << "the player's panel shows the target";
  EXPECT_TRUE(g.f.theProjectiles.CutGrapplingLine(*g.thrower));
  EXPECT_EQ(g.f.theProjectiles.GetHookCount(), 0u);
  EXPECT_EQ(g.LinesOn(*g.target), 0);
  EXPECT_EQ(g.thrower->GetGrapplingLineState(), grappling::kNoLine);
  EXPECT_TRUE(g.thrower->GetGrapplingTurret()->IsSupplied());
  // One report per change: 1 when the line takes hold and 0 when it is cut, with nothing repeated
  // for the ticks between.
  EXPECT_EQ(g.f.host.reelStates, (std::vector<uint16_t>{1, 0})) << "the sea view showed the line hold and go";
  // With no line left there is nothing to cut, and the call says so by returning false.
  EXPECT_FALSE(g.f.theProjectiles.CutGrapplingLine(*g.thrower));
}

TEST(Grappling, ARamWhileThePlayersHookIsOutShowsItsLineHolding) {
  struct Case {
    const char* what;
    bool player, hookOut;
    size_t shown;
  };
  const Case cases[] = {
      {"the player's ship, its hook out", true, true, 1},
      {"the player's ship, its turret loaded", true, false, 0},
      {"another ship, its hook out", false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // At 400 apart the target is beyond the hook's reach, and no tick is run, so a line shown as
    // holding can come from the ram alone.
    Grapple g(kClass38Gunner, kClass38Gunner, 400);
    if (c.player) g.f.MakePlayer(g.thrower);
    if (c.hookOut) {
      ASSERT_TRUE(g.thrower->FireGrapplingHook(grappling::kAhead));
    }
    // The collision is applied directly; the ships themselves do not touch.
    g.thrower->ApplyCollision(g.target->GetId(), 0.0, C2dVector(0.0, 0.0), 0, 0);
    EXPECT_EQ(g.f.host.reelStates.size(), c.shown);
    if (c.shown != 0) {
      EXPECT_EQ(g.f.host.reelStates.back(), grappling::kHolds);
    }
  }
}

TEST(Grappling, TheSeaViewDrawsTheFlyingHookWithItsBarbsAndThenTheLineItHolds) {
  // A gap of 120 keeps the hook in the air after the first tick, so the flying picture can be
  // taken before the catch.
  Grapple g(kClass38Gunner, kClass38Gunner, 120);
  ASSERT_TRUE(g.thrower->FireGrapplingHook(grappling::kStarboard));
  g.Tick();
  CGrapplingHook* hook = g.Hook();
  ASSERT_NE(hook, nullptr);
  ASSERT_FALSE(hook->IsHolding());
  CDib image;
  // By the usual bitmap convention a negative height means the rows run from the top down.
  ASSERT_TRUE(image.Create(640, -480));
  const plat::Rect clip{128, 0, 640, 480};
  const IntPoint viewTopLeft{800, 800};  // world (800, 800) at the clip's corner
  const auto count = [&image](uint16_t colour) {
    int n = 0;
    for (int32_t y = 0; y < 480; ++y)
      for (int32_t x = 0; x < 640; ++x) n += *image.GetPixelAddress(x, y) == colour ? 1 : 0;
    return n;
  };
  scene::DrawProjectiles(g.f.theProjectiles, image, viewTopLeft, clip);
  // The line and the hook share one colour.
  const uint16_t colour = plat::rgb565(128, 96, 32);
  // In 565 format the channels keep 5, 6 and 5 bits: 128 / 8 = 16, 96 / 4 = 24 and 32 / 8 = 4,
  // which pack to 0x8000 + 0x0300 + 0x0004.
  ASSERT_EQ(colour, 0x8304);
  // Subtracting this offset turns a world point into a pixel. It is (800 - 128, 800 - 0) = (672,
  // 800), so the thrower at (1000, 1000) falls on pixel (328, 200).
  const IntPoint offset{viewTopLeft.x - clip.left, viewTopLeft.y - clip.top};
  const DoublePoint at = hook->GetPosition();
  // Adding a half and taking the floor rounds to the nearest whole unit; the offset comes off
  // after the rounding.
  const int32_t hx = static_cast<int32_t>(std::floor(at.x + 0.5)) - offset.x;
  const int32_t hy = static_cast<int32_t>(std::floor(at.y + 0.5)) - offset.y;
  EXPECT_EQ(*image.GetPixelAddress(hx, hy), colour) << "the hook";
  // Heading east, the barbs trail it to the north-west and the south-west.
  EXPECT_EQ(*image.GetPixelAddress(hx - 1, hy - 1), colour);
  EXPECT_EQ(*image.GetPixelAddress(hx - 1, hy + 1), colour);
  const int flying = count(colour);
  // The hook's pixel and its two barbs make three, so a fourth must belong to the line.
  EXPECT_GT(flying, 3) << "its line trails it";
  for (int t = 0; t < 20 && !hook->IsHolding(); ++t) g.Tick();
  ASSERT_TRUE(hook->IsHolding());
  // Clears the first picture, or its pixels would be counted again with the second.
  image.FillRect(0, 0, 640, 480, 0, 0, 0);
  scene::DrawProjectiles(g.f.theProjectiles, image, viewTopLeft, clip);
  // A nearly level line paints about one pixel per column, so the count comes close to its length;
  // 4 pixels are allowed for the ends and rounding.
  EXPECT_GT(count(colour), static_cast<int>(hook->GetLineLength()) - 4) << "the line it holds";
  EXPECT_EQ(*image.GetPixelAddress(hx - 1, hy - 1) == colour && *image.GetPixelAddress(hx - 1, hy + 1) == colour, false)
      << "no barbs once it holds";
}

// --- Boarding ------------------------------------------------------------------------------------

TEST(Boarding, TheOddsFollowTheRatioOfBoardersToDefenders) {
  struct Case {
    uint32_t attackers, defenders;
    bool stronger;
    // Rows are counted separately for the stronger and the weaker side, starting from even
    // strength. Row 0 therefore occurs with both values of stronger, carrying 0.45 in one case and
    // 0.42 in the other.
    int row;
    float carry;
  };
  const Case cases[] = {
      {24, 24, true, 0, 0.45f},    // equal: just below 1 but above the threshold
      {24, 25, false, 0, 0.42f},   // one fewer
      {9, 19, false, 12, 0.05f},   // just below a half
      {17, 8, true, 1, 0.6f},      // a ratio of 2
      {99, 9, true, 17, 1.0f},     // 10 and more: the last row
      {500, 1, true, 17, 1.0f},
      {0, 30, false, 19, 0.0f},    // below 0.2: never carried
      {0, 0, true, 0, 0.45f},      // nobody on either side still boards
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.attackers << " against " << c.defenders);
    bool stronger = false;
    // Starts at a value that no case expects, so a row left unwritten shows up as a failure.
    int row = -1;
    const boarding::Odds& odds = boarding::OddsOf(boarding::StrengthRatio(c.attackers, c.defenders), &stronger, &row);
    EXPECT_EQ(stronger, c.stronger);
    EXPECT_EQ(row, c.row);
    EXPECT_EQ(odds.carry, c.carry);
  }
  // The two outputs can be left out when just the odds are wanted. The losses mirror each other: 1
  // per cent of the attackers at ten to one, 99 per cent at one to ten.
  EXPECT_EQ(boarding::OddsOf(10.0).attackerLoss, 0.01f);
  EXPECT_EQ(boarding::OddsOf(0.1).attackerLoss, 0.99f);
}

struct Boarders {
  Grapple g;
  // The thrower's men all at the marines; the target's as an AI crew has them.
  explicit Boarders(double marinesShare) {
    CCrewMobileObject* crew = g.thrower->GetCrew();
    crew->SetJobTargets({0.0, 0.0, 0.0, 0.0, marinesShare});
    for (int t = 0; t < 300; ++t) crew->Tick();
  }
};

TEST(Boarding, ACarriedShipIsLeftCrewlessStoppedAndDriftingWithItsCargo) {
  Boarders b(1.0);
  Grapple& g = b.g;
  g.f.MakePlayer(g.thrower);
  g.target->GetCrew()->SetMen(10);
  CCrewMobileObject* crew = g.thrower->GetCrew();
  const uint32_t marines = crew->GetMenOnJob(kJobMarines);
  // About half the target's crew defends. Of 10 men that is 5, and one more is added as a margin,
  // so more than 60 marines are required. That puts the ratio above 10, where the chance to carry
  // is 1.0 and the draw cannot matter.
  ASSERT_GT(marines, 10u * (g.target->GetCrew()->GetMen() / 2 + 1)) << "ten times the defenders: sure to carry";
  // Rudder and sails are given values other than zero first, so the zeros found afterwards must
  // come from the boarding.
  g.target->SetRudder(20);
  g.target->GetSails().SetSailSetting(0.8);
  const uint32_t gold = g.target->GetCargo()->GetGold();
  const int32_t nation = g.target->GetNation();
  const uint16_t cursor = g.f.random.Cursor();
  g.thrower->ResolveBoarding(*g.target);
  // The sum is computed as an int; the cast brings it back to the cursor's 16 bits.
  EXPECT_EQ(g.f.random.Cursor(), static_cast<uint16_t>(cursor + 1)) << "one draw";
  EXPECT_EQ(g.target->GetCrew()->GetMen(), 0u);
  EXPECT_EQ(g.target->GetRudder()->GetAngle(), 0.0);
  EXPECT_EQ(g.target->GetSails().GetSailSetting(), 0.0);
  // The furl target is kept apart from the present sail setting, so it is checked as well. The
  // cast relies on the target's crew being of the kind that works sails.
  EXPECT_EQ(static_cast<CCrewWithSails*>(g.target->GetCrew())->GetFurlTarget(), 0.0);
  EXPECT_NE(g.target->GetFlags() & mobileflag::kRemoveWhenAsleep, 0);
  EXPECT_EQ(g.target->GetCargo()->GetGold(), gold) << "the cargo waits for the captor";
  EXPECT_EQ(g.target->GetNation(), nation);
  EXPECT_LT(crew->GetMenOnJob(kJobMarines), marines) << "the boarders lost a man or more";
  ASSERT_FALSE(g.f.host.messages.empty());
  EXPECT_EQ(g.f.host.messages.back().first, boarding::kCarriedText);
}

TEST(Boarding, RepelledBoardersLoseMostAndCastOff) {
  Boarders b(0.02);
  Grapple& g = b.g;
  g.f.MakePlayer(g.thrower);
  ASSERT_TRUE(g.Hold());
  CCrewMobileObject* crew = g.thrower->GetCrew();
  // Both head counts are read after the hold, since the ticks it runs could alter them.
  const uint32_t marines = crew->GetMenOnJob(kJobMarines);
  const uint32_t defenders = g.target->GetCrew()->GetMen();
  ASSERT_LT(boarding::StrengthRatio(marines, defenders / 2), 0.2) << "a hopeless boarding";
  // Never carried unless the draw is 0.
  ASSERT_NE(g.f.random.Entry((g.f.random.Cursor() + 1) % 2048), 0);
  g.thrower->ResolveBoarding(*g.target);
  EXPECT_GT(g.target->GetCrew()->GetMen(), 0u);
  EXPECT_LT(g.target->GetCrew()->GetMen(), defenders) << "the defenders lost some";
  // The loose bound also suits small numbers, where 99 per cent cannot be met exactly: of 5
  // boarders at most 2 may be left, of 1 none.
  EXPECT_LT(crew->GetMenOnJob(kJobMarines), marines / 2 + 1) << "99 per cent of the boarders fell";
  // No tick runs after the boarding, so the boarding itself must have removed the hook.
  EXPECT_EQ(g.Hook(), nullptr) << "the line is cut";
  EXPECT_EQ(g.f.host.messages.back().first, boarding::kRepelledText);
}

}  // namespace
