// The per-tick state checksum: its exact byte sequence on a fixed state, the rounding of each
// item, and the cases without guns, sails or components.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/CyclicRedundancyCheck.h"
#include "sim/Launch.h"
#include "sim/ProjectileLauncher.h"
#include "tests/sim/SimTestWorld.h"

namespace {

using simtest::SimWorld;

// The bytes the checksum is expected to see, built field by field, lowest byte first.
struct Bytes {
  std::vector<uint8_t> data;
  void Word(uint16_t v) {
    data.push_back(static_cast<uint8_t>(v));
    data.push_back(static_cast<uint8_t>(v >> 8));
  }
  void Dword(uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) data.push_back(static_cast<uint8_t>(v >> shift));
  }
};

// A plain bitwise CRC-32 (IEEE 802.3), independent of the game's table-driven one.
uint32_t ReferenceChecksum(const std::vector<uint8_t>& bytes) {
  uint32_t r = 0xFFFFFFFFu;
  for (uint8_t b : bytes) {
    r ^= b;
    for (int i = 0; i < 8; ++i) r = (r & 1u) != 0 ? (r >> 1) ^ 0xEDB88320u : r >> 1;
  }
  return ~r;
}

// Commits a precise position and a step-start heading through the movement step itself.
void Pose(CMobileObject& m, double x, double y, double heading) {
  AttitudeRecord& a = *m.GetAttitude();
  a.newX = x;
  a.newY = y;
  a.heading = heading;
  m.GetKinematics()->turnRate = 0.0;
  m.Move();
}

void Occupy(CGame& game, int slot, uint16_t id) {
  game.players.slots[static_cast<size_t>(slot)].inUse = 1;
  game.players.slots[static_cast<size_t>(slot)].mobileId = id;
}

TEST(StateChecksum, TheByteSequenceOfAFixedState) {
  SimWorld w(7);
  w.game.Random().Byte();  // the first draw: the flag is set, the cursor stays
  w.game.Random().Word();
  w.game.Random().Word();
  ASSERT_EQ(w.game.Random().StateWord(), (1u << 11) | 2u);

  // Slot 0: a gunned ship with two guns, two sails and a damaged hull.
  CMobileShip* gun = w.AddShip(kClass38Gunner, {1234, 2000}, 0.0, 0, false);
  Pose(*gun, 1234.567, 2000.125, 359.9996);
  gun->GetGuns().shotsFired = 123456789;
  gun->GetGuns().Reset();
  gun->GetGuns().AddLauncher(0, std::make_unique<CProjectileLauncher>(0, 0, 0, 1.0));
  gun->GetGuns().AddLauncher(7, std::make_unique<CProjectileLauncher>(0, 0, 0, 0.5));
  const uint32_t groups[2] = {126, 128};
  const uint32_t strengths[2] = {100, 140};
  gun->GetSails().SetUp(2, groups, strengths);
  gun->GetSails().SetCondition(1, 0.5);
  gun->GetSails().SetSailSetting(0.5);
  gun->GetHull()->sections[2] = 0.5;
  gun->GetHull()->hits = 3;
  Occupy(w.game, 0, gun->GetId());
  // Slot 1: a merchant without sails; slot 2: a whale asleep; slot 6: a warship without guns.
  auto* merchant = w.Register(new CMobileWithSails("c", "s", w.container->NewId(), kClassMerchantSmall, 1, 2, false, 0),
                              IntPoint{500, 600});
  merchant->SetActiveByDistance(0);
  SimWorld::Turn(*merchant, 45.0);
  Occupy(w.game, 1, merchant->GetId());
  CMobileObject* whale = w.AddMobile(kClassWhaleLarge, {300, 400});
  Occupy(w.game, 2, whale->GetId());
  Occupy(w.game, 3, kNoMobile);  // a player without a ship yet
  w.game.players.slots[4].mobileId = merchant->GetId();  // not in use: adds nothing
  CMobileShip* sunk = w.AddShip(kClass38Gunner, {900, 900}, 0.0, 0, false);
  Occupy(w.game, 5, sunk->GetId());
  sunk->SetLaunch(nullptr);  // no survivors' boat, which would draw from the table as it wakes
  w.container->RemoveMobile(sunk->GetId());  // a player's ship that is gone adds nothing
  CMobileShip* unarmed = w.AddShip(kClass10Gunner, {700, 800}, 0.0, 0, false);
  unarmed->GetGuns().Reset();
  Occupy(w.game, 6, unarmed->GetId());
  // Each of the four players' ships drew its hold's five stocks and its heading.
  ASSERT_EQ(w.game.Random().StateWord(), (1u << 11) | 26u);

  Bytes expected;
  expected.Word((1u << 11) | 26u);
  // The gunned ship: shots, mean gun damage (0 and 0.5: 0.25), sails (mean 0.75, set 0.5), base.
  expected.Dword(123456789);
  expected.Word(2500);
  expected.Word(7500);
  expected.Word(5000);
  expected.Dword(123457);  // 1234.567 x 100 = 123456.7, rounded
  expected.Dword(200013);  // 2000.125 x 100 = 200012.5, halves up
  expected.Word(0x7E40);   // 359.9996 x 1000 rounds to 360000 = 0x57E40; its low 16 bits
  expected.Word(9375);     // seven sections at 1.0 and one at 0.5
  expected.Word(3);
  // The merchant: a ship without sails counts 1.0 for them; furled.
  expected.Word(10000);
  expected.Word(0);
  expected.Dword(50000);
  expected.Dword(60000);
  expected.Word(45000);
  expected.Word(10000);
  expected.Word(0);
  // The whale asleep: no attitude and no hull record, so heading and hits count 0.
  expected.Dword(30000);
  expected.Dword(40000);
  expected.Word(0);
  expected.Word(10000);
  expected.Word(0);
  // The warship without guns: its mean gun damage counts 0.
  expected.Dword(0);
  expected.Word(0);
  expected.Word(10000);
  expected.Word(0);
  expected.Dword(70000);
  expected.Dword(80000);
  expected.Word(0);
  expected.Word(10000);
  expected.Word(0);

  ASSERT_EQ(w.game.Random().StateWord(), (1u << 11) | 26u) << "setting the state up drew nothing more";
  EXPECT_EQ(w.game.ComputeStateChecksum(), ReferenceChecksum(expected.data));
}

TEST(StateChecksum, EmptySlotsAddNothingButTheRandomTableState) {
  SimWorld w(3);
  Bytes expected;
  expected.Word(w.game.Random().StateWord());
  EXPECT_EQ(w.game.ComputeStateChecksum(), ReferenceChecksum(expected.data));
  w.AddMobile(kClassCanoe, {0, 0});
  w.game.DestroyWorld();
  Occupy(w.game, 0, 0);
  EXPECT_EQ(w.game.ComputeStateChecksum(), ReferenceChecksum(expected.data)) << "no container: no mobiles";
}

TEST(StateChecksum, EveryItemIsRoundedHalfUpAndCutToItsWidth) {
  SimWorld w;
  CMobileObject* m = w.AddMobile(kClassCanoe, {0, 0});
  ASSERT_TRUE(m->SetActiveByDistance(0));
  Occupy(w.game, 0, m->GetId());
  struct Case {
    double x, y, heading;
    uint32_t dx, dy;
    uint16_t wh;
  } cases[] = {
      {-0.125, 2.5, 100.0, 0xFFFFFFF4u, 250, 34464},  // -12.5 rounds to -12; 100000 keeps its low word
      {0.125, 10.375, 0.0625, 13, 1038, 63},          // every half rounds up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    Pose(*m, c.x, c.y, c.heading);
    Bytes expected;
    expected.Word(w.game.Random().StateWord());
    expected.Dword(c.dx);
    expected.Dword(c.dy);
    expected.Word(c.wh);
    expected.Word(10000);
    expected.Word(0);
    EXPECT_EQ(w.game.ComputeStateChecksum(), ReferenceChecksum(expected.data));
  }
}

}  // namespace
