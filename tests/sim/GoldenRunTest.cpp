// The golden lock-step run: a scenario that keeps the simulation busy for 5000 ticks (rams and
// scrapes all through, shore bounces and groundings, far ships that wake and fall asleep,
// whales and icebergs, and sailing ships of full crews pressing together under a changing
// wind, warships exchanging broadsides across the east-west seam on their orders until one
// sinks, and two squadrons of computer captains hunting and fighting on their own orders), played
// in single player and on two peers whose local players differ, the host's peer alone sending the
// captains' orders into the stream both peers apply.
// The test watches that all of it happens, that the peers agree on every tick, and that every
// 250th checksum matches a short golden list, which catches a rule changed by accident.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "sim/Behavior.h"
#include "tests/sim/Scenario.h"

namespace {

namespace lc = sample::landcode;
using simtest::CDrivenShip;
using simtest::OrderStream;
using simtest::PrintingGolden;
using simtest::ScenarioBuilder;
using simtest::ScenarioResult;
using simtest::SimWorld;

constexpr uint32_t kTicks = 5000;
constexpr uint32_t kGoldenSpacing = 250;
constexpr size_t kGoldenCount = kTicks / kGoldenSpacing;
constexpr int kFifths = 5;
constexpr uint32_t kFifth = kTicks / kFifths;

// The state checksum after ticks 250, 500, ..., 5000 of the single-player run and of the network
// run. Renew them only in the commit that changes a rule on purpose, and name the rule in its
// message: SLT_PRINT_GOLDEN=1 build/sim_tests --gtest_filter='GoldenRun.*' prints both lists.
constexpr std::array<uint32_t, kGoldenCount> kSinglePlayerGolden = {
    0xDF9E32AA, 0x19EEEB3B, 0xCC814EE9, 0x730471A5, 0xE6BCB840,
    0xAAC22838, 0x8A4E7397, 0x051EF022, 0xE6DE215A, 0x5D3797AC,
    0xE55343E9, 0xC1703D26, 0x5DFA4199, 0x575D3CF2, 0xF70C12BC,
    0x3808E6B4, 0x05DE1655, 0x435857D8, 0x7E0AAC24, 0xF425545B,
};
constexpr std::array<uint32_t, kGoldenCount> kNetworkGolden = {
    0x323BCF9A, 0x40878B48, 0xF8882515, 0x23025D42, 0xC554EFF7,
    0xC70E495A, 0x90133B33, 0xD307082C, 0x34F947BF, 0xAF3BA9A1,
    0x7FE6E847, 0x93502893, 0x83FCAF6E, 0x976FBF95, 0x8001BFA4,
    0xF865BBE9, 0x3DC59553, 0xBBF2A423, 0x240C103A, 0xDBF4B6F6,
};

// The mobiles, in the order of their ids, and the player slots of eight of them.
enum : uint16_t {
  kPlayer,           // slot 0: sails east along a lane round the world, past the far ships
  kLagoonFollowerA,  // slot 1, peer B's own; the three followers keep to the lagoon's walls,
  kLagoonFollowerB,  // clockwise at three speeds, probing for land ahead
  kLagoonFollowerC,
  kLagoonCirclerA,  // two ships circling in the lagoon in opposite senses
  kLagoonCirclerB,
  kShoreWest,    // slot 2: a circuit across the island's west coast
  kShoreCorner,  // slot 3: a faster one across its south-east corner
  kFarAnchored,  // an AI ship at anchor by the lane
  kFarCircling,  // slot 4: an AI ship that circles while it is awake
  kFarPatrol,    // slot 5: an AI ship that sails beside the lane, slower: long awake, it tires
  kWhaleLarge,
  kIcebergSmall,
  kWhaleSmall,
  kIcebergLarge,
  kFirstDuel,  // six pairs on circuits that set sail between ticks 1 and 4000 (slot 6)
  kDuels = 6,
  // Four sailing ships of full crews, their helms ordered for one point of open sea, so they
  // sail through each other's water under the changing wind (the first in slot 7).
  kFirstSailer = kFirstDuel + 2 * kDuels,
  kSailers = 4,
  // Two pairs of warships hove to across the east-west seam, each west ship's starboard facing
  // its east ship's port, firing on orders between kBattleStart and kBattleEnd, until ships
  // sink.
  kFirstBattler = kFirstSailer + kSailers,
  kBattlers = 4,
  // Two squadrons of computer captains south of the island, Anglish and Darn, and a Darn merchant
  // on a route beside them: they choose their targets, hunt, and fight on their own orders,
  // which only the host's peer sends into the stream.
  kFirstCaptain = kFirstBattler + kBattlers,
  kCaptains = 4,
  kCaptainsMerchant = kFirstCaptain + kCaptains,
  kMobileCount = kCaptainsMerchant + 1,
};
constexpr uint32_t kBattleStart = 1500, kBattleEnd = 4000, kBattleOrderSpacing = 40;

// A square island (x 1024..3263, y 512..2751) with a walled lagoon in it: coasts facing the open
// sea outside, coasts facing the lagoon inside, plain land between. The island and every meeting
// keep away from the east-west seam.
sample::SampleLand Island() {
  sample::SampleLand d = sample::SampleLand::Sea(128, 128);
  const uint32_t c0 = 16, c1 = 50, r0 = 8, r1 = 42;
  for (uint32_t c = c0; c <= c1; ++c)
    for (uint32_t r = r0; r <= r1; ++r) d.At(c, r) = lc::Land(5);
  // A ring of coast tiles: the shapes of its north, south, west and east sides, then of its
  // north-west, north-east, south-west and south-east corners.
  auto ring = [&d](uint32_t left, uint32_t top, uint32_t right, uint32_t bottom, const std::array<uint32_t, 8>& shape) {
    for (uint32_t c = left + 1; c < right; ++c) {
      d.At(c, top) = lc::Coast(5, shape[0], 1);
      d.At(c, bottom) = lc::Coast(5, shape[1], 1);
    }
    for (uint32_t r = top + 1; r < bottom; ++r) {
      d.At(left, r) = lc::Coast(5, shape[2], 1);
      d.At(right, r) = lc::Coast(5, shape[3], 1);
    }
    d.At(left, top) = lc::Coast(5, shape[4], 1);
    d.At(right, top) = lc::Coast(5, shape[5], 1);
    d.At(left, bottom) = lc::Coast(5, shape[6], 1);
    d.At(right, bottom) = lc::Coast(5, shape[7], 1);
  };
  ring(c0, r0, c1, r1, {5, 8, 10, 23, 2, 15, 3, 16});  // facing out
  // The lagoon: x 1216..3071, y 704..2559.
  const uint32_t w0 = c0 + 3, w1 = c1 - 3, h0 = r0 + 3, h1 = r1 - 3;
  for (uint32_t c = w0; c <= w1; ++c)
    for (uint32_t r = h0; r <= h1; ++r) d.At(c, r) = lc::OpenSea();
  ring(w0 - 1, h0 - 1, w1 + 1, h1 + 1, {8, 5, 23, 10, 16, 3, 15, 2});  // facing in
  return d;
}

CDrivenShip::Circuit CircuitRound(IntPoint centre, int32_t radius, int sense) {
  return {{static_cast<double>(centre.x), static_cast<double>(centre.y)}, static_cast<double>(radius), sense};
}

// Two ships on circuits round one centre, `gap` apart, sailed in opposite senses: they set sail
// at a tick from the north and south points and pass each other twice a round, sides scraping.
struct Duel {
  int32_t classA, classB;
  IntPoint centre;
  int32_t radius, gap;
  double speed;
  uint32_t sailTick;
  int slotA;  // the first ship's player slot, or -1

  void AddTo(ScenarioBuilder& b, uint16_t firstId) const {
    b.Ship({.classCode = classA, .at = {centre.x, centre.y - radius}, .heading = 90, .playerSlot = slotA,
            .circuit = CircuitRound(centre, radius, 1)});
    b.Ship({.classCode = classB, .at = {centre.x, centre.y + radius + gap}, .heading = 90,
            .circuit = CircuitRound(centre, radius + gap, -1)});
    b.Sail(sailTick, firstId, speed).Sail(sailTick, static_cast<uint16_t>(firstId + 1), speed);
  }
};

constexpr Duel kDuelPlans[kDuels] = {
    {kClass38Gunner, kClass38Gunner, {6000, 4400}, 400, 12, 0.5, 1, 6},
    {kClass74Gunner, kClass12Gunner, {4200, 3900}, 380, 11, 0.55, 1, -1},
    {kClass18Gunner, kClass74Gunner, {6000, 7300}, 450, 10, 0.55, 500, -1},
    {kClass120Gunner, kClass10Gunner, {2000, 4600}, 350, 14, 0.45, 2000, -1},
    {kClass38Gunner, kClass18Gunner, {6700, 2000}, 400, 9, 0.6, 3000, -1},
    {kClass100Gunner, kClassMerchantLarge, {3200, 7400}, 420, 12, 0.5, 4000, -1},
};

ScenarioBuilder Golden(bool network, int localSlot) {
  ScenarioBuilder b;
  b.Seed(20250301).Network(network).LocalPlayer(localSlot).Land(Island());
  b.Ship({.classCode = kClass100Gunner, .at = {1000, 6000}, .heading = 90, .speed = 0.5, .playerSlot = 0,
          .heldCourse = 90, .keepsLane = true});
  // In the lagoon: the followers meet its walls at their first heading and turn along them.
  b.Ship({.classCode = kClass74Gunner, .at = {1700, 900}, .heading = 45, .speed = 0.6, .playerSlot = 1,
          .landProbe = 1.0});
  b.Ship({.classCode = kClass100Gunner, .at = {2400, 2100}, .heading = 225, .speed = 0.45, .landProbe = 2.0});
  b.Ship({.classCode = kClass120Gunner, .at = {1500, 1800}, .heading = 315, .speed = 0.5, .landProbe = 1.5});
  b.Ship({.classCode = kClass74Gunner, .at = {1900, 1500}, .heading = 90, .speed = 0.6, .heldRudder = 30});
  b.Ship({.classCode = kClass74Gunner, .at = {2300, 1500}, .heading = 270, .speed = 0.6, .heldRudder = -30});
  // Outside the island; the corner ship is fast enough to ground.
  b.Ship({.classCode = kClass120Gunner, .at = {740, 1500}, .heading = 90, .speed = 0.5, .playerSlot = 2,
          .circuit = CircuitRound({740, 1700}, 150, 1)});
  b.Ship({.classCode = kClass18Gunner, .at = {3360, 2860}, .heading = 270, .speed = 0.75, .playerSlot = 3,
          .circuit = CircuitRound({3360, 2960}, 100, -1)});
  // By the player's lane (y 6000): asleep until the player comes by, in single player.
  // Moving while they are awake, the last two show in the checksum when they woke and slept.
  b.Ship({.classCode = kClass38Gunner, .at = {2600, 6028}, .heading = 90, .nation = 1, .ai = true});
  b.Ship({.classCode = kClass18Gunner, .at = {4600, 5900}, .speed = 0.3, .nation = 2, .ai = true, .playerSlot = 4,
          .heldRudder = 25});
  b.Ship({.classCode = kClass12Gunner, .at = {6400, 6030}, .heading = 90, .speed = 0.25, .nation = 1, .ai = true,
          .playerSlot = 5, .heldCourse = 90, .keepsLane = true});
  b.Drifter(kClassWhaleLarge, {3500, 5800});
  b.Drifter(kClassIcebergSmall, {5400, 6030});
  b.Drifter(kClassWhaleSmall, {6900, 5982});
  b.Drifter(kClassIcebergLarge, {1800, 6080});
  for (int i = 0; i < kDuels; ++i) kDuelPlans[i].AddTo(b, static_cast<uint16_t>(kFirstDuel + 2 * i));
  // North of the lane, clear of the island and the duels.
  const DoublePoint meeting{4900.0, 1200.0};
  const auto sailer = [&](int32_t classCode, IntPoint at, double heading, int32_t nation, int slot) {
    b.Ship({.classCode = classCode, .at = at, .heading = heading, .nation = nation, .playerSlot = slot,
            .sails = true, .steerFor = meeting, .steerPeriod = 16});
  };
  sailer(kClass38Gunner, {4500, 1200}, 90, 0, 7);
  sailer(kClass74Gunner, {5300, 1210}, 270, 1, -1);
  sailer(kClass18Gunner, {4900, 800}, 180, 0, -1);
  sailer(kClass12Gunner, {4910, 1600}, 0, 1, -1);
  // Across the seam (x 0 and 8192), far south of the island and north of the lane.
  const auto battler = [&](int32_t classCode, int32_t x, int32_t y, int32_t nation) {
    b.Ship({.classCode = classCode, .at = {x, y}, .nation = nation, .ai = true, .alwaysAwake = true, .sinks = true});
  };
  battler(kClass74Gunner, SimWorld::kWidth - 80, 3300, 0);
  battler(kClass12Gunner, 80, 3300, 1);
  battler(kClass38Gunner, SimWorld::kWidth - 80, 3700, 0);
  battler(kClass38Gunner, 80, 3700, 1);
  for (uint16_t i = 0; i < kBattlers; ++i) {
    const bool west = i % 2 == 0;
    const auto id = static_cast<uint16_t>(kFirstBattler + i);
    b.MenOnJob(kBattleStart - 100, id, west ? kJobStarboardGuns : kJobPortGuns, 60);
    b.MenOnJob(kBattleStart - 100, id, kJobRepair, i == 1 ? 0 : 6);  // the small one mends nothing
    for (uint32_t t = kBattleStart, k = 0; t <= kBattleEnd; t += kBattleOrderSpacing, ++k)
      b.Fire(t, id, {2, 41, static_cast<uint8_t>(west ? 2 : 1), false, false, static_cast<uint8_t>(k % 4), 0, -1});
  }
  const auto captain = [&](int32_t classCode, IntPoint at, double heading, int32_t nation, uint8_t level) {
    b.Ship({.classCode = classCode, .at = at, .heading = heading, .nation = nation, .ai = true, .sails = true,
            .aiLevel = level, .reach = 0});
  };
  captain(kClass74Gunner, {2500, 3300}, 90, 0, 3);
  captain(kClass38Gunner, {2500, 3450}, 90, 0, 4);
  captain(kClass74Gunner, {3200, 3350}, 270, 1, 2);
  captain(kClass38Gunner, {3200, 3500}, 270, 1, 6);
  b.Ship({.classCode = kClassMerchantSmall, .at = {2300, 3050}, .heading = 90, .nation = 1, .ai = true, .sails = true,
          .reach = 0, .route = {{2300, 3050}, {3500, 3050}}, .routeWait = 40});
  // The wind veers and freshens, then falls light and backs.
  const int32_t winds[][2] = {{6, 15}, {8, 1}, {9, 3}, {5, 4}, {3, 2}, {7, 0}, {10, 13}, {6, 11}, {4, 12}, {8, 14}};
  for (uint32_t i = 0; i < std::size(winds); ++i) b.Wind(1 + 500 * i, winds[i][0], winds[i][1]);
  // The lagoon's circlers change their helms now and then.
  b.Helm(1400, kLagoonCirclerA, 20).Helm(2200, kLagoonCirclerB, -38).Helm(3000, kLagoonCirclerA, 34);
  b.Helm(3900, kLagoonCirclerB, -24).Helm(4500, kLagoonCirclerA, 26);
  return b;
}

// What the test sees of a run after each tick, read from the state alone.
struct Activity {
  // Ticks on which a contact began: a contact starts the collision sound's countdown of 64,
  // and the tick's movement pass counts it down once.
  std::array<int, kFifths> contactTicks{};
  // Ticks on which the hull of a mobile out at sea (no land is near) took a ram.
  std::array<int, kFifths> ramTicks{};
  // Ticks on which a shore ship bounced off the land loudly enough to be heard (at most once
  // in 33 ticks: its scrape tick moves), and on which its hull took a grounding.
  std::array<int, kFifths> bounceTicks{};
  std::array<int, kFifths> groundingTicks{};
  // Ticks on which a sailing ship began a contact.
  std::array<int, kFifths> sailerContactTicks{};
  // The sailing ships: how many stood under all sail at some tick, and the least way any of
  // them made over the run (summed tick by tick).
  int sailersUnderAllSail = 0;
  double leastSailed = 0.0;
  int shipWakes = 0;
  int shipSleeps = 0;
  int lastShipWake = 0;
  int lastShipSleep = 0;
  int ambientSeen = 0;     // whales and icebergs present at the first tick
  int ambientAwake = 0;    // whales and icebergs that were awake at some tick
  int ambientRemoved = 0;  // whales and icebergs gone, deleted when they fell asleep
  int ambientLeft = 0;     // whales and icebergs present and awake at the last tick
  // The battle: the most shots in flight at once, the last tick any flew, the ticks on which a
  // warship's hull took a shot, and the warships that began to sink.
  int mostShotsInFlight = 0;
  int lastShotTick = 0;
  int battleHitTicks = 0;
  int sinkings = 0;
  // The computer's captains: how many hunted, the ticks on which one's hull took a shot or a ram,
  // how many began to sink, and the orders they sent into the stream.
  int captainsHunting = 0;
  int captainHitTicks = 0;
  int captainSinkings = 0;
  uint32_t captainOrders = 0;
  // Every mobile's flags, position, heading and hull after every tick, folded (FNV-1a): the
  // checksum holds only the players' ships.
  uint64_t digest = 14695981039346656037ull;

  bool operator==(const Activity&) const = default;

  void Observe(uint32_t tick, const SimWorld& w) {
    const size_t fifth = static_cast<size_t>((tick - 1) / kFifth);
    bool contact = false, ram = false, bounce = false, grounding = false, sailerContact = false, battleHit = false;
    bool captainHit = false;
    for (uint16_t id = 0; id < kMobileCount; ++id) {
      Seen& was = seen_[id];
      const CMobileObject* m = w.container->GetMobile(id);
      const bool ambient = id >= kWhaleLarge && id <= kIcebergLarge;
      if (m == nullptr) {
        if (was.present && ambient) ++ambientRemoved;
        was = Seen{};
        continue;
      }
      const bool awake = (m->GetFlags() & mobileflag::kAwake) != 0;
      if (tick == 1 && ambient) ++ambientSeen;
      if (was.present && was.awake != awake && !ambient) {
        (awake ? shipWakes : shipSleeps) += 1;
        (awake ? lastShipWake : lastShipSleep) = static_cast<int>(tick);
      }
      if (ambient && awake && !was.everAwake) ++ambientAwake;
      const KinematicsRecord* k = m->GetKinematics();
      const HullRecord* hull = m->GetHull();
      const double integrity = hull != nullptr ? hull->MeanIntegrity() : 1.0;
      const bool hullFell = was.present && was.awake && awake && integrity < was.integrity;
      const bool fresh = k != nullptr && k->collisionCountdown == kFreshContactCountdown;
      contact = contact || fresh;
      const DoublePoint p = m->GetPrecisePosition();
      if (id >= kFirstSailer && id < kFirstBattler) {
        sailerContact = sailerContact || fresh;
        if (was.present) was.sailed += std::hypot(p.x - was.at.x, p.y - was.at.y);
        if (!was.allSail && m->GetSailSetting() >= 0.99) {
          was.allSail = true;
          ++sailersUnderAllSail;
        }
      }
      if (id == kPlayer || (id >= kFarAnchored && id < kFirstBattler)) ram = ram || hullFell;
      if (id >= kFirstCaptain) {
        const CBehavior* behaviour = m->GetBehavior();
        if (behaviour != nullptr && behaviour->GetMode() == Hunt && !was.hunted) {
          was.hunted = true;
          ++captainsHunting;
        }
        captainHit = captainHit || hullFell;
        const auto* ship = dynamic_cast<const CMobileWithSails*>(m);
        if (ship != nullptr && ship->IsSinking() && !was.sinking) ++captainSinkings;
        was.sinking = ship != nullptr && ship->IsSinking();
      } else if (id >= kFirstBattler) {
        battleHit = battleHit || hullFell;
        const auto* ship = dynamic_cast<const CMobileWithSails*>(m);
        if (ship != nullptr && ship->IsSinking() && !was.sinking) ++sinkings;
        was.sinking = ship != nullptr && ship->IsSinking();
      }
      if (id == kShoreWest || id == kShoreCorner) {
        bounce = bounce || (was.present && k != nullptr && k->lastScrapeTick != was.scrapeTick);
        grounding = grounding || hullFell;
      }
      was = {true,        awake, was.everAwake || awake, integrity, k != nullptr ? k->lastScrapeTick : uint16_t{0},
             was.allSail, p,     was.sailed,           was.sinking,  was.hunted};
      const AttitudeRecord* attitude = m->GetAttitude();
      Fold(m->GetFlags());
      Fold(m->GetSailSetting());
      Fold(m->GetPrecisePosition().x);
      Fold(m->GetPrecisePosition().y);
      Fold(attitude != nullptr ? attitude->heading : -1.0);
      Fold(integrity);
    }
    contactTicks[fifth] += contact ? 1 : 0;
    ramTicks[fifth] += ram ? 1 : 0;
    bounceTicks[fifth] += bounce ? 1 : 0;
    groundingTicks[fifth] += grounding ? 1 : 0;
    sailerContactTicks[fifth] += sailerContact ? 1 : 0;
    battleHitTicks += battleHit ? 1 : 0;
    captainHitTicks += captainHit ? 1 : 0;
    const size_t flying = w.game.Projectiles()->GetCount();
    mostShotsInFlight = std::max(mostShotsInFlight, static_cast<int>(flying));
    if (flying != 0) lastShotTick = static_cast<int>(tick);
    if (tick == kTicks) {
      leastSailed = seen_[kFirstSailer].sailed;
      for (uint16_t id = kFirstSailer; id < kFirstBattler; ++id) leastSailed = std::min(leastSailed, seen_[id].sailed);
      for (uint16_t id = kWhaleLarge; id <= kIcebergLarge; ++id) {
        const CMobileObject* m = w.container->GetMobile(id);
        if (m != nullptr && (m->GetFlags() & mobileflag::kAwake) != 0) ++ambientLeft;
      }
    }
  }

  std::string Summary() const {
    std::ostringstream out;
    auto list = [&out](const char* name, const std::array<int, kFifths>& v) {
      out << name << " per fifth:";
      for (int n : v) out << ' ' << n;
      out << "; ";
    };
    list("contact ticks", contactTicks);
    list("ram ticks", ramTicks);
    list("bounce ticks", bounceTicks);
    list("grounding ticks", groundingTicks);
    list("sailing ships' contact ticks", sailerContactTicks);
    out << "sailing ships: " << sailersUnderAllSail << " under all sail, the least sailed "
        << static_cast<int>(leastSailed) << " units; ";
    out << "far ships: " << shipWakes << " wakes (last at " << lastShipWake << "), " << shipSleeps
        << " sleeps (last at " << lastShipSleep << "); whales and icebergs: " << ambientSeen << " placed, "
        << ambientAwake << " woke, " << ambientRemoved << " removed asleep, " << ambientLeft << " left awake; ";
    out << "battle: at most " << mostShotsInFlight << " shots in flight (the last at " << lastShotTick << "), "
        << battleHitTicks << " hit ticks, " << sinkings << " sinkings; captains: " << captainsHunting << " hunting, "
        << captainHitTicks << " hit ticks, " << captainSinkings << " sinkings, " << captainOrders << " orders";
    return out.str();
  }

 private:
  static constexpr uint16_t kFreshContactCountdown = 63;

  struct Seen {
    bool present = false;
    bool awake = false;
    bool everAwake = false;
    double integrity = 1.0;
    uint16_t scrapeTick = 0;
    bool allSail = false;
    DoublePoint at{};
    double sailed = 0.0;
    bool sinking = false;
    bool hunted = false;

    bool operator==(const Seen&) const = default;
  };

  template <class T>
  void Fold(T value) {
    unsigned char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    for (unsigned char b : bytes) digest = (digest ^ b) * 1099511628211ull;
  }

  std::array<Seen, kMobileCount> seen_{};
};

struct Played {
  ScenarioResult result;
  Activity activity;
  uint32_t localPlayer = 0;
  uint16_t localShip = kNoMobile;
};

Played Play(bool network, int localSlot, OrderStream* stream = nullptr, bool host = true) {
  Played run;
  ScenarioBuilder b = Golden(network, localSlot);
  if (stream != nullptr) b.Stream(stream, host);
  run.result = b.Run(kTicks, [&run](uint32_t tick, const SimWorld& w) {
    if (tick == 1) {
      run.localPlayer = w.game.players.local;
      run.localShip = w.game.PlayerMobileId();
    }
    run.activity.Observe(tick, w);
  });
  run.activity.captainOrders = run.result.ordersSent;
  return run;
}

std::string SourceList(const char* name, const std::vector<uint32_t>& checksums) {
  std::ostringstream out;
  out << "constexpr std::array<uint32_t, kGoldenCount> " << name << " = {";
  for (size_t i = 0; i < kGoldenCount; ++i) {
    char word[16];
    std::snprintf(word, sizeof word, "0x%08X", checksums[(i + 1) * kGoldenSpacing - 1]);
    out << (i % 5 == 0 ? "\n    " : " ") << word << ",";
  }
  out << "\n};\n";
  return out.str();
}

void ExpectGolden(const char* name, const std::array<uint32_t, kGoldenCount>& golden, const Played& run) {
  ASSERT_EQ(run.result.checksums.size(), kTicks);
  if (PrintingGolden()) {
    std::printf("%s// %s\n", SourceList(name, run.result.checksums).c_str(), run.activity.Summary().c_str());
    return;
  }
  for (size_t i = 0; i < kGoldenCount; ++i) {
    const uint32_t tick = static_cast<uint32_t>((i + 1) * kGoldenSpacing);
    ASSERT_EQ(run.result.checksums[tick - 1], golden[i])
        << name << " moved at tick " << tick << ": a rule of the simulation changed. If it changed on purpose, renew "
        << "both lists in the commit that changes the rule, and name the rule in its message: run "
        << "SLT_PRINT_GOLDEN=1 build/sim_tests --gtest_filter='GoldenRun.*' and paste the printed lists over the old. "
        << "If not, this change broke the simulation's rules by accident.";
  }
}

// What both kinds of game must show, in every fifth of the run: ships meeting, rams out at sea,
// and the shore ships bouncing and grounding.
void ExpectBusy(const Activity& a) {
  SCOPED_TRACE(a.Summary());
  for (int f = 0; f < kFifths; ++f) {
    SCOPED_TRACE(testing::Message() << "ticks " << f * kFifth + 1 << " to " << (f + 1) * kFifth);
    const size_t i = static_cast<size_t>(f);
    EXPECT_GE(a.contactTicks[i], 5) << "contacts begin";
    EXPECT_GE(a.ramTicks[i], 10) << "hulls out at sea take rams";
    EXPECT_GE(a.bounceTicks[i], 3) << "a shore ship bounces off the land";
    EXPECT_GE(a.groundingTicks[i], 5) << "a shore ship grounds";
    EXPECT_GE(a.sailerContactTicks[i], 1) << "the sailing ships meet";
  }
  EXPECT_EQ(a.sailersUnderAllSail, kSailers) << "every sailing ship stood under all sail";
  EXPECT_GT(a.leastSailed, 3000.0) << "and every one of them sailed on";
  EXPECT_EQ(a.ambientSeen, 4) << "two whales and two icebergs are placed";
  EXPECT_GE(a.mostShotsInFlight, 30) << "broadsides in flight";
  EXPECT_GT(a.lastShotTick, static_cast<int>(kBattleEnd)) << "the battle's shots fly to its end";
  EXPECT_GE(a.battleHitTicks, 20) << "the warships' hulls take their shots";
  EXPECT_GE(a.sinkings, 1) << "a warship sinks";
  EXPECT_GE(a.captainsHunting, kCaptains) << "every computer captain hunts";
  EXPECT_GE(a.captainHitTicks, 20) << "the captains' hulls take their shots";
  EXPECT_GE(a.captainSinkings, 1) << "a captain's ship goes down";
}

TEST(GoldenRun, SinglePlayerStaysBusyAndMatchesItsGoldenList) {
  // A network game played first on this thread must leave nothing behind for the next game.
  ASSERT_EQ(Golden(true, 1).Run(kGoldenSpacing).error, "");
  const Played run = Play(false, 0);
  ASSERT_EQ(run.result.error, "");
  const Activity& a = run.activity;
  ExpectBusy(a);
  SCOPED_TRACE(a.Summary());
  // The far ships wake as the player comes by and fall asleep when it has gone, lap after lap.
  EXPECT_GE(a.shipWakes, 6);
  EXPECT_GE(a.shipSleeps, 6);
  EXPECT_GT(a.lastShipWake, static_cast<int>(4 * kFifth)) << "a far ship still wakes late in the run";
  EXPECT_GT(a.lastShipSleep, static_cast<int>(4 * kFifth)) << "and falls asleep again";
  EXPECT_EQ(a.ambientAwake, 4) << "whales and icebergs wake as the player passes";
  EXPECT_EQ(a.ambientRemoved, 4) << "a whale or iceberg that falls asleep leaves the game";
  ExpectGolden("kSinglePlayerGolden", kSinglePlayerGolden, run);
}

TEST(GoldenRun, PeersWithDifferentLocalPlayersAgreeOnEveryTickAndMatchTheirGoldenList) {
  Played a, b;
  OrderStream stream;
  std::thread peerA([&a, &stream] { a = Play(true, 0, &stream, true); });
  std::thread peerB([&b, &stream] { b = Play(true, 1, &stream, false); });
  peerA.join();
  peerB.join();
  ASSERT_EQ(a.result.error, "");
  ASSERT_EQ(b.result.error, "");
  EXPECT_EQ(a.localPlayer, 0u);
  EXPECT_EQ(b.localPlayer, 1u);
  EXPECT_EQ(a.localShip, kPlayer);
  EXPECT_EQ(b.localShip, kLagoonFollowerA);
  ASSERT_EQ(a.result.checksums.size(), b.result.checksums.size());
  for (size_t i = 0; i < a.result.checksums.size(); ++i)
    ASSERT_EQ(a.result.checksums[i], b.result.checksums[i]) << "the peers part at tick " << i + 1;
  // The host's peer alone sent the captains' orders, each once.
  EXPECT_EQ(a.result.ordersSent, stream.All().size());
  EXPECT_GT(a.result.ordersSent, 0u);
  EXPECT_EQ(b.result.ordersSent, 0u);
  b.activity.captainOrders = a.activity.captainOrders;
  // Beyond the players' ships in the checksum, the peers saw the same of every other mobile.
  EXPECT_EQ(a.activity, b.activity) << a.activity.Summary() << "\n" << b.activity.Summary();
  ExpectBusy(a.activity);
  // In a network game the active set goes by id: nothing wakes or falls asleep by distance, so
  // the whales and icebergs stay in the game all through.
  EXPECT_EQ(a.activity.shipWakes, 0);
  EXPECT_EQ(a.activity.shipSleeps, 0);
  EXPECT_EQ(a.activity.ambientLeft, 4);
  ExpectGolden("kNetworkGolden", kNetworkGolden, a);
}

}  // namespace

