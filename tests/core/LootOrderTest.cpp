// The loot's orders carried out on every peer: from fixed seeds, random holds on both ships (full
// ones, empty purses and purses near their limit among them) and random loots (some asking for
// crates that are not there, or room that is not); each is carried out whole, every crate, man
// and coin where the loot says, or changes nothing at all.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>

#include "base/VeyraMessage.h"
#include "core/Game.h"
#include "core/LootOrders.h"
#include "sim/Cargo.h"
#include "sim/CrewMobileObject.h"
#include "sim/MobileContainer.h"
#include "sim/MobileShip.h"
#include "tests/harness/GameHarness.h"

namespace {

constexpr uint32_t kKinds = kLastGoodsKind + 1;
constexpr uint32_t kSailors = 28;
constexpr uint32_t kLandLubbers = 29;

// What a ship holds: crates and men by kind, its crew, its gold.
struct Holding {
  std::array<uint64_t, kKinds> crates{};
  std::array<uint64_t, kKinds> men{};
  std::array<uint32_t, CCargo::kLists> listUnits{};
  uint32_t crew = 0;
  uint32_t gold = 0;
  friend bool operator==(const Holding&, const Holding&) = default;
};

Holding Read(const CMobileObject& ship) {
  Holding h;
  const CCargo& cargo = *ship.GetCargo();
  for (int list = 0; list < CCargo::kLists; ++list) {
    for (const CSupplyBox& box : cargo.GetList(list).GetBoxes()) {
      h.crates[box.kind] += box.count;
      h.men[box.kind] += uint64_t{box.count} * box.contents;
      h.listUnits[static_cast<size_t>(list)] += box.count;
    }
  }
  h.crew = ship.GetCrew()->GetMen();
  h.gold = cargo.GetGold();
  return h;
}

struct LootOrders : ::testing::Test {
  harness::GameHarness h;
  CMobileShip* player = nullptr;
  CMobileShip* prize = nullptr;
  void SetUp() override {
    player = harness::StartGameWithPlayerShip(h, {4000, 4000}, true);
    ASSERT_NE(player, nullptr);
    CGame& game = h.game();
    prize = new CMobileShip("Captain Test", "Gannet", game.Mobiles()->NewId(), kClass10Gunner, 1, 2, false, 1);
    prize->SetPosition({4060, 4000});
    ASSERT_TRUE(game.Mobiles()->AddMobile(prize));
    prize->SetFlags(mobileflag::kAlwaysAwake);
    ASSERT_TRUE(prize->SetActiveByDistance(0));
    ASSERT_NE(prize->GetCargo(), nullptr);
    prize->GetCrew()->SetMen(0);
  }
  void TearDown() override { h.game().DestroyWorld(); }
};

TEST_F(LootOrders, PropertyEveryLootWholeOrNotAtAllAndNothingMadeOrLost) {
  int applied = 0;
  int refused = 0;
  for (uint32_t seed = 1; seed <= 2000; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    auto below = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };
    // Random holds: a few kinds each, now and then filled to the brim, sailors and land lubbers
    // among them.
    for (CMobileShip* ship : {player, prize}) {
      CCargo& cargo = *ship->GetCargo();
      for (int list = 0; list < CCargo::kLists; ++list) cargo.GetList(list).RemoveAll();
      const uint32_t kinds = below(8);
      for (uint32_t i = 0; i < kinds; ++i) {
        const uint32_t kind = below(5) == 0 ? kSailors + below(2) : below(30);
        const auto count = static_cast<uint16_t>(below(4) == 0 ? 255 : 1 + below(12));
        ship->AddCargoItem(kind, static_cast<float>(below(900)), static_cast<uint16_t>(1 + below(6)), count, false);
      }
      const uint32_t purses[] = {0, 1, 500, 0xFFFFFFFFu, 0xFFFFFFFFu - 300, static_cast<uint32_t>(random())};
      cargo.SetGold(purses[below(6)]);
    }
    CCrewMobileObject& crew = *player->GetCrew();
    crew.SetMen(below(3) == 0 ? crew.GetCapacity() - below(4) : below(crew.GetCapacity() + 1));
    if (below(10) == 0) prize->ClearFlags(mobileflag::kRemoveWhenAsleep);
    else prize->SetFlags(mobileflag::kRemoveWhenAsleep);
    // A random loot: crates of kinds from either hold, or of kinds not there.
    loot::Plan plan;
    plan.looted = prize->GetId();
    const uint32_t steps = below(6);
    for (uint32_t i = 0; i < steps; ++i)
      plan.Add({static_cast<uint8_t>(below(4) == 0 ? kSailors + below(2) : below(31)), static_cast<uint8_t>(1 + below(8)),
                below(3) == 0});
    const Holding ours = Read(*player);
    const Holding theirs = Read(*prize);
    const loot::Refusal checked = loot::Check(*player, prize, plan);
    const loot::Refusal made = loot::Apply(*player, prize, plan);
    EXPECT_EQ(made, checked) << "the check foretells the loot";
    const Holding oursNow = Read(*player);
    const Holding theirsNow = Read(*prize);
    if (made != loot::Refusal::kNone) {
      ++refused;
      EXPECT_EQ(oursNow, ours) << "refused whole";
      EXPECT_EQ(theirsNow, theirs);
      continue;
    }
    ++applied;
    EXPECT_EQ(oursNow.gold, ours.gold + theirs.gold) << "all of its gold, with no wrap";
    EXPECT_EQ(theirsNow.gold, 0u);
    uint64_t menTaken = 0;
    for (uint32_t kind = 0; kind < kKinds; ++kind) {
      SCOPED_TRACE(kind);
      const bool people = kind == kSailors || kind == kLandLubbers;
      // Every crate is where the loot says; the men taken join the crew, not the hold.
      EXPECT_EQ(theirsNow.crates[kind], theirs.crates[kind] - plan.taken[kind] + plan.left[kind]);
      EXPECT_EQ(oursNow.crates[kind], ours.crates[kind] - plan.left[kind] + (people ? 0 : plan.taken[kind]));
      if (people) menTaken += theirs.men[kind] - theirsNow.men[kind] + (oursNow.men[kind] - ours.men[kind]);
    }
    EXPECT_EQ(uint64_t{oursNow.crew}, ours.crew + menTaken) << "no man lost";
    EXPECT_LE(oursNow.crew, crew.GetCapacity());
    for (int list = 0; list < CCargo::kLists; ++list) {
      EXPECT_LE(oursNow.listUnits[static_cast<size_t>(list)], player->GetCargo()->GetCapacity());
      EXPECT_LE(theirsNow.listUnits[static_cast<size_t>(list)], prize->GetCargo()->GetCapacity());
    }
  }
  EXPECT_GT(applied, 150) << "the seeds reach loots carried out";
  EXPECT_GT(refused, 200) << "and loots refused";
}

}  // namespace
