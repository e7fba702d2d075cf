// The projectile list: a cut grappling line takes the ship's first hook out of the list.
#include <gtest/gtest.h>

#include <memory>

#include "sim/MobileShip.h"
#include "sim/Projectile.h"
#include "tests/sim/SimTestWorld.h"

namespace {

// A projectile of a kind the tests choose (the hooks and shots come with their Parts).
class CTestProjectile final : public CProjectile {
 public:
  CTestProjectile(uint16_t owner, uint32_t kind) : CProjectile(owner) { kind_ = kind; }
};

TEST(ProjectileList, CuttingALineTakesTheShipsFirstHookFromTheHead) {
  simtest::SimFixture f;
  CMobileShip* a = f.AddShip(kClass38Gunner, {1000, 1000}, 0.0);
  CMobileShip* b = f.AddShip(kClass38Gunner, {2000, 1000}, 0.0);
  CMobileObject* whale = f.AddMobile(kClassWhaleLarge, {3000, 1000});
  CProjectileList& list = f.theProjectiles;
  list.Append(std::make_unique<CTestProjectile>(a->GetId(), 0));                        // a shot of a
  list.Append(std::make_unique<CTestProjectile>(b->GetId(), CProjectile::kHookKind));   // b's hook
  list.Append(std::make_unique<CTestProjectile>(a->GetId(), CProjectile::kHookKind));   // a's first hook
  list.Append(std::make_unique<CTestProjectile>(a->GetId(), CProjectile::kHookKind));   // a's second
  list.Append(std::make_unique<CTestProjectile>(whale->GetId(), CProjectile::kHookKind));
  EXPECT_TRUE(list.CutGrapplingLine(*a));
  EXPECT_EQ(list.GetCount(), 4u);
  EXPECT_TRUE(list.CutGrapplingLine(*a));
  EXPECT_FALSE(list.CutGrapplingLine(*a)) << "the shot is no hook";
  EXPECT_EQ(list.GetCount(), 3u);
  EXPECT_FALSE(list.CutGrapplingLine(*whale)) << "an owner that is no ship names nobody";
  EXPECT_TRUE(list.CutGrapplingLine(*b));
  EXPECT_EQ(list.GetCount(), 2u);
}

}  // namespace
