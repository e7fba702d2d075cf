// The damage model on known draws of the random table: what a shot at a point strikes and does
// there, by kind and location; the spreading of a section's deficit; crew hits and the share a
// surgeon spares; who may hit whom; raking shots; the credit of a hit; the sound, heel and
// splinters of a hull hit; and the warning when the hull repair's wood runs out.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "sim/Cargo.h"
#include "sim/CrewConditions.h"
#include "sim/CrewMobileObject.h"
#include "sim/MobileRecords.h"
#include "tests/sim/DamageTestSupport.h"

namespace {

using damagetest::AddMerchant;
using damagetest::CTestShot;
using damagetest::PointInSection;
using damagetest::SteerDraw20;
using damagetest::SteerNextByte;
using simtest::SimFixture;

// What one shot did to a mobile: 'H' a hull section gave, 'C' the crew lost a man or its spirit,
// 'S' a sail tore, '-' nothing (and the shot answered false).
char Outcome(CMobileObject& m, CProjectile& shot, int section) {
  m.GetHull()->sections.fill(1.0);
  CMobileWithSails* ship = m.AsSailingShip();
  if (ship != nullptr)
    for (int i = 0; i < 3; ++i) ship->GetSails().SetCondition(i, 1.0);
  m.GetCrew()->ResetJobs();
  m.GetCrewConditions()->SetRating(0, 1.0f, false);
  const uint32_t men = m.GetCrew()->GetMen();
  const bool struck = m.ShotToSection(section, &shot, m.GetPrecisePosition());
  double hull = 0.0;
  for (double s : m.GetHull()->sections) hull += s;
  if (hull < 8.0) return struck ? 'H' : '?';
  if (m.GetCrew()->GetMen() < men || m.GetCrewConditions()->GetRating(0) < 1.0f) return struck ? 'C' : '?';
  if (ship != nullptr && ship->GetSails().GetMeanCondition() < 1.0) return struck ? 'S' : '?';
  return struck ? '?' : '-';
}

// The outcomes of the twenty draws 0..19 of the shot's row, in order.
std::string Row(SimFixture& f, CMobileObject& m, uint32_t kind) {
  CTestShot shot(kNoMobile, kind, 10);
  std::string row;
  for (int k = 0; k < 20; ++k) {
    if (!SteerDraw20(f.random, k)) return "no draw of " + std::to_string(k);
    row += Outcome(m, shot, 3);
  }
  return row;
}

// A sailing ship whose hull, crew and gun hits only say that they came, so that the location
// alone is seen: the crew's own draws (spared or where the casualty falls) have their own tests,
// and the guns are the gunned ship's.
class CLocationShip final : public CMobileWithSails {
 public:
  explicit CLocationShip(uint16_t id)
      : CMobileWithSails("Captain Spot", "Spot", id, kClassMerchantLarge, 1, 2, true, 0) {}
  bool DamageSection(int32_t /*section*/, uint16_t /*damage*/, const DoublePoint& /*point*/) override {
    struck = 'H';
    return true;
  }
  bool HitCrew(int32_t /*section*/, CProjectile* /*projectile*/, const DoublePoint& /*point*/) override {
    struck = 'C';
    return true;
  }
  bool HitGun(int32_t /*section*/, const CProjectile& /*projectile*/, const DoublePoint& /*point*/) override {
    struck = 'G';
    return true;
  }
  char struck = '-';
};

TEST(ShotEffects, APlainMobileTakesTheTwentyDrawsOfEachKindAsItsRowSays) {
  SimFixture f;
  CMobileObject* m = f.AddMobile(kClass38Gunner, {1000, 1000});
  ASSERT_TRUE(m->SetActiveByDistance(0));
  SimFixture::Turn(*m, 0.0);
  // Codes 0 and 4 hull, 1 crew; 2 (guns) and 3 (sails) miss a mobile that has neither.
  EXPECT_EQ(Row(f, *m, 0), "HHHHHHHHHHHHHCCC----");
  EXPECT_EQ(Row(f, *m, 1), "-CCCCCCCCCCCCCCCCCC-");
  EXPECT_EQ(Row(f, *m, 2), "----------------CCC-");
  // A kind without a row (a hook) strikes nothing and draws nothing.
  CTestShot hook(kNoMobile, CProjectile::kHookKind, 10);
  const uint16_t cursor = f.random.Cursor();
  EXPECT_EQ(Outcome(*m, hook, 3), '-');
  EXPECT_EQ(f.random.Cursor(), cursor);
}

TEST(HitLocations, ASailingShipTakesTheTwentyDrawsOfEachShotTypeAsItsRowSays) {
  SimFixture f;
  auto* ship = f.Register(new CLocationShip(f.mobiles.NewId()), IntPoint{1000, 1000});
  ship->SetActiveByDistance(0);
  SimFixture::Turn(*ship, 0.0);
  ASSERT_GT(ship->GetSails().GetSailCount(), 0u);
  // A ball hits the hull 13 times in 20, the crew 3 times, the guns 4 times and never the
  // sails; chain shot hits the sails 16 times in 20.
  const std::array<const char*, 7> rows = {
      "HHHHHHHHHHHHHCCCGGGG", "SCCCCCCCCCCCCCCCCCCG", "SSSSSSSSSSSSSSSSCCCG", "HHHHHHHHCGGGGGGGGSHH",
      "HHHHHCCCCGSSSSSSSSHH", "HCCCCCCCCCCCCCCGGGSH", "HHHHHHHHHHHHHHHHH---",
  };
  auto at = [&](uint32_t type) {
    CTestShot shot(kNoMobile, type, 10);
    std::string row;
    for (int k = 0; k < 20; ++k) {
      if (!SteerDraw20(f.random, k)) return std::string("no draw");
      for (int i = 0; i < 3; ++i) ship->GetSails().SetCondition(i, 1.0);
      ship->struck = '-';
      const bool answer = ship->ShotToSection(3, &shot, ship->GetPrecisePosition());
      if (ship->GetSails().GetMeanCondition() < 1.0) ship->struck = 'S';
      row += answer == (ship->struck != '-') ? ship->struck : '?';
    }
    return row;
  };
  for (uint32_t type = 0; type < rows.size(); ++type) EXPECT_EQ(at(type), rows[type]) << "shot type " << type;
  CTestShot beyond(kNoMobile, 7, 10);
  const uint16_t cursor = f.random.Cursor();
  EXPECT_FALSE(ship->ShotToSection(3, &beyond, ship->GetPrecisePosition())) << "a shot type without a row";
  EXPECT_EQ(ship->struck, '-');
  EXPECT_EQ(f.random.Cursor(), cursor) << "draws nothing";
  CMobileWithSails* merchant = AddMerchant(f, {3000, 1000});
  CTestShot ball(kNoMobile, 0, 10);
  ASSERT_TRUE(SteerDraw20(f.random, 16));
  EXPECT_FALSE(merchant->ShotToSection(3, &ball, merchant->GetPrecisePosition())) << "a merchant has no guns";
}

// Which crew location lost a man: 'g' the guns of the side, 's' sails, 'r' repair, 'm' marines,
// 'i' the idle men; 'p' the guns of the other side.
char CasualtyAt(CMobileShip& ship, CProjectile& shot, int section) {
  CCrewMobileObject& crew = *ship.GetCrew();
  // A fresh crew each time, with some idle men too, so that every location has men to lose.
  crew.ResetJobs();
  if (!crew.TakeMen(kAtMarines, 20, 0, kNoMobile) || !crew.AddMen(20)) return '?';
  const int32_t guns = section % 2 == 0 ? kJobStarboardGuns : kJobPortGuns;
  const int32_t otherGuns = guns == kJobPortGuns ? kJobStarboardGuns : kJobPortGuns;
  std::array<double, 6> before{};
  for (int j = 0; j < 5; ++j) before[static_cast<size_t>(j)] = crew.GetJobFraction(j);
  before[5] = crew.GetIdleShare();
  if (!ship.CMobileObject::HitCrew(section, &shot, ship.GetPrecisePosition())) return '-';
  if (crew.GetJobFraction(guns) < before[static_cast<size_t>(guns)]) return 'g';
  if (crew.GetJobFraction(otherGuns) < before[static_cast<size_t>(otherGuns)]) return 'p';
  if (crew.GetJobFraction(kJobSailors) < before[kJobSailors]) return 's';
  if (crew.GetJobFraction(kJobRepair) < before[kJobRepair]) return 'r';
  if (crew.GetJobFraction(kJobMarines) < before[kJobMarines]) return 'm';
  return crew.GetIdleShare() < before[5] ? 'i' : '?';
}

TEST(CrewHits, TheCasualtyFallsWhereTheKindsRowSaysOnTheSideOfTheSection) {
  SimFixture f;
  CMobileShip* ship = f.AddShip(kClass38Gunner, {1000, 1000}, 0.0);
  struct Case {
    uint32_t kind;
    int section;
    const char* row;
  } cases[] = {
      {0, 2, "ggggggggsrrrrrrrrmii"},
      {1, 2, "gggggssssrmmmmmmmmii"},
      {2, 2, "gssssssssssssssrrrmi"},
      {0, 5, "ggggggggsrrrrrrrrmii"},  // an odd section's casualty is the port side's
  };
  for (const Case& c : cases) {
    CTestShot shot(kNoMobile, c.kind, 10);
    std::string row;
    for (int k = 0; k < 20; ++k) {
      ASSERT_TRUE(SteerDraw20(f.random, k));
      row += CasualtyAt(*ship, shot, c.section);
    }
    EXPECT_EQ(row, c.row) << "kind " << c.kind << ", section " << c.section;
  }
  CTestShot hook(kNoMobile, CProjectile::kHookKind, 10);
  const uint16_t cursor = f.random.Cursor();
  EXPECT_EQ(CasualtyAt(*ship, hook, 2), '-') << "a kind without a row takes nobody";
  EXPECT_EQ(f.random.Cursor(), cursor);
  ship->GetCrew()->KillAll();
  CTestShot shot(kNoMobile, 0, 10);
  EXPECT_FALSE(ship->CMobileObject::HitCrew(2, &shot, ship->GetPrecisePosition())) << "nobody left to take it";
}

TEST(SectionDamage, TheDeficitOfASectionRunsAlongItsNeighbourRow) {
  using Sections = std::array<double, 8>;
  constexpr Sections kWhole = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
  struct Case {
    const char* what;
    int32_t classCode;
    int32_t nation;
    int32_t hullLevel;
    Sections before;
    int32_t section;
    uint16_t damage;
    Sections after;
    bool holds;
  } cases[] = {
      // A whale of nation 0 has strength 50: a damage of 10 takes 1.3 x 10 / 50 at level 0.
      {"level 0", kClassWhaleLarge, 0, 0, kWhole, 2, 10, {1, 1, 0.74, 1, 1, 1, 1, 1}, true},
      {"level 2", kClassWhaleLarge, 0, 2, kWhole, 2, 10, {1, 1, 0.8, 1, 1, 1, 1, 1}, true},
      {"level 4", kClassWhaleLarge, 0, 4, kWhole, 2, 10, {1, 1, 0.86, 1, 1, 1, 1, 1}, true},
      // From here on level 2 (factor 1.0): a damage of 15 takes 0.3.
      {"into the first neighbour", kClassWhaleLarge, 0, 2, {0.1, 0.5, 1, 1, 1, 1, 1, 1}, 0, 15,
       {0, 0.3, 1, 1, 1, 1, 1, 1}, true},
      {"past two gone", kClassWhaleLarge, 0, 2, {0.1, 0, 0, 0.5, 1, 1, 1, 1}, 0, 15, {0, 0, 0, 0.3, 1, 1, 1, 1}, true},
      {"on through a neighbour it breaks", kClassWhaleLarge, 0, 2, {0.1, 0.1, 1, 1, 1, 1, 1, 1}, 0, 15,
       {0, 0, 0.9, 1, 1, 1, 1, 1}, true},
      {"a gone one after the head is taken in turn", kClassWhaleLarge, 0, 2, {0.1, 0.05, 0, 0.5, 1, 1, 1, 1}, 0, 15,
       {0, 0, 0, 0.35, 1, 1, 1, 1}, true},
      {"the row of the stern", kClassWhaleLarge, 0, 2, {1, 1, 1, 1, 1, 0.5, 0, 0.1}, 7, 15,
       {1, 1, 1, 1, 1, 0.3, 0, 0}, true},
      {"the seventh entry alone", kClassWhaleLarge, 0, 2, {0.1, 0, 0, 0, 0, 0, 0, 0.5}, 0, 15,
       {0, 0, 0, 0, 0, 0, 0, 0.3}, true},
      {"the seventh entry used up", kClassWhaleLarge, 0, 2, {0.1, 0, 0, 0, 0, 0, 0, 0.1}, 0, 15,
       {0, 0, 0, 0, 0, 0, 0, 0}, false},
      {"all gone", kClassWhaleLarge, 0, 2, {0, 0, 0, 0, 0, 0, 0, 0}, 4, 1, {0, 0, 0, 0, 0, 0, 0, 0}, false},
      {"no ninth section", kClassWhaleLarge, 0, 2, kWhole, 8, 15, kWhole, false},
      {"no section -1", kClassWhaleLarge, 0, 2, kWhole, -1, 15, kWhole, false},
      // Mended: a Darn boat's strength of 260 counts whole, not as its low byte 4.
      {"a Darn boat", kClassLaunch, 1, 2, kWhole, 3, 26, {1, 1, 1, 0.9, 1, 1, 1, 1}, true},
  };
  for (const Case& c : cases) {
    SimFixture f;
    CMobileObject* m = f.AddMobile(c.classCode, {1000, 1000});
    m->SetNation(c.nation);
    ASSERT_TRUE(m->SetActiveByDistance(0));
    m->SetHullLevel(c.hullLevel);
    m->GetHull()->sections = c.before;
    EXPECT_EQ(m->DamageSection(c.section, c.damage, m->GetPrecisePosition()), c.holds) << c.what;
    for (size_t i = 0; i < 8; ++i)
      EXPECT_NEAR(m->GetHull()->sections[i], c.after[i], 1e-12) << c.what << ", section " << i;
  }
  SimFixture f;
  CMobileObject* asleep = f.AddMobile(kClassWhaleLarge, {1000, 1000});
  EXPECT_FALSE(asleep->DamageSection(0, 10, {})) << "no hull while asleep";
}

TEST(CrewHits, ASurgeonSparesTenMoreInAHundred) {
  struct Case {
    bool surgeon;
    uint8_t draw;
    bool spared;
  } cases[] = {
      {false, 14, true}, {false, 15, false}, {true, 24, true},
      {true, 25, false}, {false, 114, true}, {false, 115, false},
  };
  for (const Case& c : cases) {
    SimFixture f;
    f.mobiles.Initialize();  // the effect groups play, although no archive is there
    CMobileWithSails* ship = AddMerchant(f, {1000, 1000});
    ship->SetSurgeon(c.surgeon);
    ship->GetCrewConditions()->SetRating(0, 1.0f, false);
    const uint32_t men = ship->GetCrew()->GetMen();
    ASSERT_TRUE(SteerNextByte(f.random, [&](uint8_t b) { return b == c.draw; }));
    const uint16_t cursor = f.random.Cursor();
    CTestShot shot(kNoMobile, 0, 10);
    f.host.sounds.clear();
    EXPECT_TRUE(ship->HitCrew(3, &shot, {1000.0, 1000.0})) << int{c.draw};
    const float fall = 2.0f / ship->GetCrew()->GetCapacity();
    if (c.spared) {
      EXPECT_EQ(ship->GetCrew()->GetMen(), men) << int{c.draw};
      EXPECT_FLOAT_EQ(ship->GetCrewConditions()->GetRating(0), 1.0f - fall);
      EXPECT_EQ(f.random.Cursor(), static_cast<uint16_t>(cursor + 1)) << "one draw";
    } else {
      EXPECT_EQ(ship->GetCrew()->GetMen(), men - 1) << int{c.draw};
      EXPECT_EQ(f.random.Cursor(), static_cast<uint16_t>(cursor + 2)) << "and the location's";
    }
    EXPECT_EQ(f.host.SoundFiles(), std::vector<std::string>{"Sounds\\Cannon_Fire_Hitting_Ship3.wav"}) << "once";
  }
}

TEST(HitTest, AShoreBatteryHitsOnlyTheEnemiesOfItsPort) {
  struct Case {
    int32_t battery;  // -1: a ship's shot
    uint32_t relation;
    bool hits;
  } cases[] = {{4, 0, false}, {4, 1, false}, {4, 2, true}, {-1, 0, true}};
  for (const Case& c : cases) {
    SimFixture f;
    CMobileWithSails* ship = AddMerchant(f, {1000, 1000}, 3);
    f.theWorld.SetRelation(4, 3, c.relation);
    f.theWorld.SetRelation(3, 4, 2);  // the ship's own view of the port does not count
    CMobileShip* gunner = f.AddShip(kClass38Gunner, {3000, 1000}, 0.0);
    CTestShot shot =
        c.battery < 0 ? CTestShot(gunner->GetId(), 0, 10) : CTestShot(CGunShot::BatteryNation{c.battery}, 10);
    ASSERT_TRUE(SteerDraw20(f.random, 0));  // the hull, when the shot gets that far
    const uint16_t cursor = f.random.Cursor();
    EXPECT_EQ(ship->HitTestPoint(&shot, PointInSection(*ship, 3)), c.hits) << c.battery << " " << c.relation;
    EXPECT_EQ(ship->GetHull()->hits, c.hits ? 1 : 0);
    EXPECT_EQ(ship->GetHull()->lastHitter, c.hits ? shot.GetOwnerId() : kNoMobile);
    if (!c.hits) {
      EXPECT_EQ(f.random.Cursor(), cursor) << "a shot that passes draws nothing";
    }
  }
}

TEST(HitTest, AShipsOwnShotPassesThroughItAndOnlyTheHullsPolygonIsHit) {
  SimFixture f;
  CMobileWithSails* ship = AddMerchant(f, {1000, 1000});
  CMobileWithSails* other = AddMerchant(f, {3000, 1000});
  const IntPoint inside = PointInSection(*ship, 3);
  CTestShot own(ship->GetId(), 0, 10);
  CTestShot foreign(other->GetId(), 0, 10);
  ASSERT_TRUE(SteerDraw20(f.random, 0));
  EXPECT_FALSE(ship->HitTestPoint(&own, inside));
  const plat::Rect& bounds = ship->GetCommittedOutline()->GetBounds();
  EXPECT_FALSE(ship->HitTestPoint(&foreign, {bounds.left - 1, bounds.top})) << "outside the bounds";
  EXPECT_FALSE(ship->HitTestPoint(&foreign, {bounds.left, bounds.top})) << "a corner of the bounds, off the hull";
  EXPECT_EQ(ship->GetHull()->hits, 0);
  EXPECT_TRUE(ship->HitTestPoint(&foreign, inside));
  EXPECT_EQ(ship->GetHull()->hits, 1);
  EXPECT_EQ(ship->GetHull()->lastHitter, other->GetId());
  CMobileWithSails* asleep = AddMerchant(f, {5000, 1000});
  const IntPoint asleepPoint = PointInSection(*asleep, 3);
  ASSERT_FALSE(asleep->SetActiveByDistance(0xFFFFFFFFu));
  EXPECT_FALSE(asleep->HitTestPoint(&foreign, asleepPoint));
}

// A sailing ship that notes the sections a shot is put to, and answers for section 4 as told.
class CNotingShip final : public CMobileWithSails {
 public:
  explicit CNotingShip(uint16_t id)
      : CMobileWithSails("Captain Note", "Note", id, kClassMerchantLarge, 1, 2, true, 0) {}
  bool ShotToSection(int32_t section, CProjectile* /*projectile*/, const DoublePoint& /*point*/) override {
    asked.push_back(section);
    return section != 4 || fourHolds;
  }
  std::vector<int32_t> asked;
  bool fourHolds = true;
};

TEST(HitTest, ARakingShotRunsAlongTheHullAndTheFifthSectionDecides) {
  struct Case {
    int32_t entered;
    bool cheat;
    bool byPlayer;
    bool network;
    bool fourHolds;
    std::vector<int32_t> asked;
  } cases[] = {
      {0, false, false, false, true, {0, 1, 2, 3, 4}},
      {7, false, false, false, true, {0, 1, 2, 3, 4}},
      {7, false, false, false, false, {0, 1, 2, 3, 4}},
      {3, false, true, false, true, {3}},
      {3, true, true, false, true, {0, 1, 2, 3, 4}},
      {5, true, true, false, false, {0, 1, 2, 3, 4}},
      {3, true, false, false, true, {3}},  // the cheat is the player's alone
      {3, true, true, true, true, {3}},    // and works in single player only
  };
  for (const Case& c : cases) {
    SimFixture f;
    f.sim.rules.networkGame = c.network;
    f.sim.rules.cheatFlags = c.cheat ? 0x02 : 0;
    CMobileShip* shooter = f.AddShip(kClass38Gunner, {3000, 1000}, 0.0);
    if (c.byPlayer) f.MakePlayer(shooter);
    auto* ship = f.Register(new CNotingShip(f.mobiles.NewId()), IntPoint{1000, 1000});
    ship->SetActiveByDistance(0);
    SimFixture::Turn(*ship, 30.0);  // headed north the stern's sliver holds no whole point
    ship->fourHolds = c.fourHolds;
    CTestShot shot(shooter->GetId(), 0, 10);
    const IntPoint at = PointInSection(*ship, c.entered);
    ASSERT_GE(at.x, 0) << c.entered;
    const bool answer = c.asked.size() == 1 || c.fourHolds;
    EXPECT_EQ(ship->OnProjectileHit(&shot, at), answer) << c.entered;
    EXPECT_EQ(ship->asked, c.asked) << c.entered << (c.cheat ? " cheat" : "") << (c.network ? " network" : "");
    EXPECT_EQ(ship->GetHull()->hits, answer ? 1 : 0);
    EXPECT_EQ(ship->GetHull()->lastHitter, answer ? shooter->GetId() : kNoMobile);
  }
}

TEST(HitTest, AHitCountsOnlyForThePlayerSlotOfItsShooter) {
  constexpr int kNone = -1;
  struct Case {
    bool network;
    uint16_t shooter;  // the id of the ship that fired, 10 the player's ship in single player
    int slot;
  } cases[] = {
      {false, 10, 0}, {false, 3, kNone}, {false, 500, kNone},
      // Mended: only a player's ship (an id below 8) counts, for its own slot; an id of 8 or
      // more is credited to nobody (not to slot 0), and an id that names nothing neither.
      {true, 3, 3}, {true, 0, 0}, {true, 9, kNone}, {true, 5, kNone},
  };
  for (const Case& c : cases) {
    SimFixture f;
    f.sim.rules.networkGame = c.network;
    for (int i = 0; i < 11; ++i) f.AddShip(kClass38Gunner, {500 + 300 * i, 3000}, 0.0);
    f.MakePlayer(f.mobiles.GetMobile(10));
    f.mobiles.DeleteMobile(5);
    CMobileWithSails* target = AddMerchant(f, {1000, 1000});
    CTestShot shot(c.shooter, 0, 10);
    ASSERT_TRUE(SteerDraw20(f.random, 0));
    ASSERT_TRUE(target->HitTestPoint(&shot, PointInSection(*target, 3)));
    for (int slot = 0; slot < 8; ++slot)
      EXPECT_EQ(f.host.shotsHit[static_cast<size_t>(slot)], slot == c.slot ? 1u : 0u)
          << (c.network ? "network, " : "single, ") << c.shooter << " slot " << slot;
  }
}

TEST(HullHits, TheHitSoundsAndHeelsTheShipToTheSideOfTheSection) {
  struct Case {
    bool player;
    int32_t section;
    uint16_t damage;
    float heelBefore;
    float heelAfter;
    const char* sound;  // empty: none
    bool placed;
  } cases[] = {
      // A large merchant of nation 0 has strength 80: a damage of 16 heels it by 1 degree.
      {false, 3, 16, 0.0f, 1.0f, "Sounds\\Cannon_Fire_Hitting_Ship2.wav", true},
      {false, 4, 16, 0.0f, -1.0f, "Sounds\\Cannon_Fire_Hitting_Ship2.wav", true},
      {false, 1, 16, 12.0f, 12.5f, "Sounds\\Cannon_Fire_Hitting_Ship2.wav", true},
      {false, 6, 16, -12.0f, -12.5f, "Sounds\\Cannon_Fire_Hitting_Ship2.wav", true},
      {false, 3, 0, 2.0f, 2.0f, "Sounds\\Harpoon_Ship_Hit.wav", true},  // a hit of no damage
      {true, 3, 16, 0.0f, 1.0f, "Sounds\\Cannon_Fire_Hitting_Ship3.wav", false},
      {true, 3, 0, 0.0f, 0.0f, "", false},
  };
  for (const Case& c : cases) {
    SimFixture f;
    f.mobiles.Initialize();
    CMobileWithSails* ship = AddMerchant(f, {1000, 1000}, 0, !c.player);
    if (c.player) f.MakePlayer(ship);
    ship->GetAttitude()->targetHeel = c.heelBefore;
    const DoublePoint at{1003.0, 1004.0};
    EXPECT_TRUE(ship->DamageSection(c.section, c.damage, at));
    EXPECT_FLOAT_EQ(ship->GetAttitude()->targetHeel, c.heelAfter) << c.section << " " << c.heelBefore;
    if (c.sound[0] == '\0') {
      EXPECT_TRUE(f.host.sounds.empty());
    } else {
      ASSERT_EQ(f.host.sounds.size(), 1u);
      EXPECT_EQ(f.host.sounds[0].file, c.sound);
      EXPECT_EQ(f.host.sounds[0].placed, c.placed);
      if (c.placed) {
        EXPECT_EQ(f.host.sounds[0].at.x, at.x);
      }
    }
  }
  SimFixture f;
  CMobileWithSails* wreck = AddMerchant(f, {1000, 1000});
  wreck->GetHull()->sections.fill(0.0);
  EXPECT_FALSE(wreck->DamageSection(3, 16, {1000.0, 1000.0}));
  EXPECT_TRUE(f.host.sounds.empty()) << "a hull already gone neither sounds nor heels";
  EXPECT_EQ(wreck->GetAttitude()->targetHeel, 0.0f);
}

TEST(HullHits, AHeavyHitThrowsSplintersOnAlongTheShotWhenSmokeAndFireIsOn) {
  struct Case {
    bool option;
    uint16_t damage;
    bool splinters;
  } cases[] = {{true, 8, true}, {true, 7, false}, {false, 8, false}};
  for (const Case& c : cases) {
    SimFixture f;
    f.host.smokeAndFire = c.option;
    CMobileWithSails* ship = AddMerchant(f, {1000, 1000});
    CTestShot shot(kNoMobile, 0, c.damage, C2dVector(6.0, 8.0));
    ASSERT_TRUE(SteerDraw20(f.random, 0));
    const DoublePoint at{1000.0, 1010.0};
    EXPECT_TRUE(ship->ShotToSection(3, &shot, at));
    ASSERT_EQ(f.host.movingEffects.size(), c.splinters ? 1u : 0u) << c.option << " " << c.damage;
    if (!c.splinters) continue;
    const OutlineSize size = ship->GetOutlineSize();
    const auto& e = f.host.movingEffects[0];
    EXPECT_EQ(e.effect, SeaEffect::kSplinters);
    EXPECT_EQ(e.at.x, RoundToPosition(at.x + 0.6 * 0.15625 * size.width));
    EXPECT_EQ(e.at.y, RoundToPosition(at.y + 0.8 * 0.15625 * size.height));
    EXPECT_DOUBLE_EQ(e.velocity.x, 0.6);
    EXPECT_EQ(f.host.SoundFiles().front(), "Sounds\\Building_Hit1.wav");
  }
}

TEST(HullRepair, EachBandStopsAtItsCapAndUsesOnlyTheWoodItNeeds) {
  struct Case {
    double before, amount, after, wood;
  } cases[] = {
      {0.2, 0.1, 0.25, 0.05},  {0.25, 0.1, 0.35, 0.1},  {0.49, 0.5, 0.75, 0.26}, {0.5, 0.5, 0.95, 0.45},
      {0.89, 0.1, 0.95, 0.06}, {0.9, 0.2, 1.0, 0.1},    {0.95, 0.1, 1.0, 0.05},  {1.0, 0.1, 1.0, 0.0},
  };
  for (const Case& c : cases) {
    SimFixture f;
    CMobileShip* ship = f.AddShip(kClass38Gunner, {1000, 1000}, 0.0, 0, false);
    ship->GetHull()->sections[5] = c.before;
    EXPECT_TRUE(ship->RepairHullWithWood(c.amount));
    EXPECT_NEAR(ship->GetHull()->sections[5], c.after, 1e-12) << c.before;
    EXPECT_NEAR(ship->GetSupplyUsage()->values[SupplyUsage::kWood], c.wood, 1e-6) << c.before;
  }
}

TEST(HullRepair, ThePlayerIsToldOnceWhenTheLastWoodGoes) {
  struct Case {
    bool player;
    bool busy;
    std::vector<size_t> messages;  // after each of three repairs that pass 8.0 of wood
  } cases[] = {
      {true, false, {0, 1, 1}},
      {false, false, {0, 0, 0}},  // another human-controlled ship
      {true, true, {0, 0, 0}},    // the status line is showing something
  };
  for (const Case& c : cases) {
    SimFixture f;
    CMobileShip* ship = f.AddShip(kClass38Gunner, {1000, 1000}, 0.0, 0, false);
    if (c.player) f.MakePlayer(ship);
    f.host.statusLineBusy = c.busy;
    ship->GetCargo()->Empty();  // the hold was stocked with wood of its own
    ship->AddCargoItem(14, 500.0f, 100, 2, false);
    std::vector<size_t> seen;
    for (int round = 0; round < 3; ++round) {
      ship->GetSupplyUsage()->values[SupplyUsage::kWood] = 7.95f;
      ship->GetHull()->sections[2] = 0.5;
      ship->RepairHullWithWood(0.1);
      seen.push_back(f.host.messages.size());
    }
    EXPECT_EQ(seen, c.messages) << c.player << " " << c.busy;
    EXPECT_FALSE(ship->HasCargoItem(14));
    if (!f.host.messages.empty()) {
      EXPECT_EQ(f.host.messages[0], std::make_pair(std::string("Ran out of wood for hull repair"), uint16_t{32}));
    }
  }
}

}  // namespace
