// What the damage model's tests share: shots of any kind, the next draws of the random table
// steered to a wanted value, merchants, and points inside a chosen hull section.
#pragma once

#include <cstdint>
#include <functional>

#include "base/RandomTable.h"
#include "sim/GunShot.h"
#include "sim/MobileWithSails.h"
#include "sim/OutlineMgr.h"
#include "sim/SimMath.h"
#include "tests/sim/SimTestWorld.h"

namespace damagetest {

// A gun shot of any kind (0 ball, 1 grape, 2 chain, and the kinds beyond) and damage, flying
// along a velocity, as the gun's fire would leave it.
class CTestShot final : public CGunShot {
 public:
  CTestShot(uint16_t owner, uint32_t kind, uint16_t damage, C2dVector velocity = {0.0, -18.75}) : CGunShot(owner) {
    Set(kind, damage, velocity);
  }
  // A shore battery's ball.
  CTestShot(CGunShot::BatteryNation battery, uint16_t damage) : CGunShot(battery) { Set(0, damage, {0.0, -18.75}); }

 private:
  void Set(uint32_t kind, uint16_t damage, C2dVector velocity) {
    kind_ = kind;
    velocity_ = velocity;
    SetDamage(damage);
  }
};

// The byte the table's next byte draw returns, once its first draw is done.
inline uint8_t NextByte(const CRandomTable& random) {
  return static_cast<uint8_t>(random.Entry((random.Cursor() + 1) % CRandomTable::kSize) >> 8);
}

// Moves the cursor on until the next byte draw returns a wanted byte; false when no entry of
// the table gives one.
inline bool SteerNextByte(CRandomTable& random, const std::function<bool(uint8_t)>& wanted) {
  if ((random.StateWord() & (1u << 11)) == 0) random.Byte();  // the first draw does not advance
  for (int i = 0; i < CRandomTable::kSize; ++i) {
    if (wanted(NextByte(random))) return true;
    random.Word();
  }
  return false;
}

// The next byte draw's remainder mod 20 becomes k.
inline bool SteerDraw20(CRandomTable& random, int k) {
  return SteerNextByte(random, [k](uint8_t b) { return b % 20 == k; });
}

// A merchant of the container's next id, awake, at a point and heading.
inline CMobileWithSails* AddMerchant(simtest::MobilePlacing& place, IntPoint at, int32_t nation = 0, bool ai = true,
                                     int32_t classCode = kClassMerchantLarge) {
  auto* ship = new CMobileWithSails("Captain Trader", "Trader", place.container->NewId(), classCode, 1, 2, ai, nation);
  place.Register(ship, at);
  ship->SetActiveByDistance(0);
  simtest::MobilePlacing::Turn(*ship, 0.0);
  return ship;
}

// An integer point inside section s of the committed outline, (-1, -1) when none is: the
// first of the bounds, row by row, that the section search gives to s.
inline IntPoint PointInSection(const CMobileObject& m, int s) {
  const COutlineMgr* outline = m.GetCommittedOutline();
  if (outline == nullptr) return {-1, -1};
  const plat::Rect& bounds = outline->GetBounds();
  for (int32_t y = bounds.top; y < bounds.bottom; ++y)
    for (int32_t x = bounds.left; x < bounds.right; ++x)
      if (outline->FindSectionContaining({static_cast<double>(x), static_cast<double>(y)}) == s) return {x, y};
  return {-1, -1};
}

}  // namespace damagetest
