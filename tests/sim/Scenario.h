// A scripted lock-step scenario: the mobiles of a game, a command stream by tick, and a run that
// records the state checksum after every tick. Later subsystems add their mobiles and commands.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/VeyraMessage.h"
#include "scene/LandView.h"
#include "platform/Files.h"
#include "sim/CrewMobileObject.h"
#include "sim/Land.h"
#include "sim/WaypointRoute.h"
#include "tests/sim/OrderStream.h"
#include "tests/sim/SimTestWorld.h"
#include "tools/sample/SampleLand.h"

namespace simtest {

// Golden runs print their lists instead of checking them under SLT_PRINT_GOLDEN=1.
inline bool PrintingGolden() {
  const char* value = std::getenv("SLT_PRINT_GOLDEN");
  return value != nullptr && std::string(value) == "1";
}

// Open sea with one port: its harbour at tile (64, 64), one building of a garrison south of it.
inline sample::SampleLand OnePortLand(uint32_t garrison) {
  namespace lc = sample::landcode;
  sample::SampleLand d = sample::SampleLand::Sea(128, 128);
  d.At(64, 64) = lc::Harbour(sample::SampleCoastRegions()[0], 1, 1);
  d.At(64, 65) = lc::Building(sample::SampleBuildingSets()[0], 1, 0);
  sample::SamplePort port;
  port.name = "Gull Rock";
  port.harbourColumn = 64;
  port.harbourRow = 64;
  port.extraGarrison = garrison;
  port.nationCode = 2;
  port.buildings.push_back({64, 65});
  d.ports.push_back(port);
  return d;
}

struct ScenarioResult {
  std::vector<uint32_t> checksums;  // after each tick, in order
  int damagedShips = 0;             // ships whose hull took a ram, at the end
  int mobilesLeft = 0;
  std::string error;  // why the scenario could not start (its land was refused)
  // The ship orders this peer sent into the stream: the host's peer sends the AI's, the others none.
  uint32_t ordersSent = 0;
};

// A mobile of a scenario: a self-sailing ship with the options the short form leaves out, a
// sailing ship of a full crew, or a drifter.
struct ShipSpec {
  int32_t classCode = kClass38Gunner;
  IntPoint at;
  double heading = 0.0;
  double speed = 0.0;
  int32_t nation = 0;
  bool ai = false;
  int playerSlot = -1;
  int16_t heldRudder = 0;          // a helm set again on every update, awake after awake
  double heldCourse = -1.0;        // a course steered for instead (negative: none)
  bool keepsLane = false;          // that course along its line through the starting point
  CDrivenShip::Circuit circuit{};  // a circuit sailed instead of any course
  double landProbe = 0.0;          // the probe factor of the look for land ahead; 0: none
  bool alwaysAwake = false;        // awake wherever the players are (a battle far from them)
  bool sinks = false;              // goes down once its hull is gone, as a sailing ship does
  // A sailing ship of a full crew under all sail instead, sailed by the sailing physics under
  // the world's wind; its crew's helm is ordered for `steerFor` every `steerPeriod` ticks.
  bool sails = false;
  DoublePoint steerFor{};
  uint32_t steerPeriod = 0;  // 0: the helm is left alone
  // A sailing ship's AI level and reach nibble (for an AI ship, the engage range's index + 1).
  uint8_t aiLevel = 2;
  uint32_t reach = 1;
  // The route a sailing ship is given (two points or more), with a wait at each point.
  std::vector<IntPoint> route{};
  uint16_t routeWait = 0;
};

class ScenarioBuilder {
 public:
  // A command applied at the start of its tick to the mobile of an id (or to nothing when the id
  // names none, as a peer's command for a sunk ship does).
  using Command = std::function<void(CMobileObject&)>;
  // Called after every tick with its number, to watch what the tick did.
  using Observer = std::function<void(uint32_t tick, const SimWorld& world)>;

  ScenarioBuilder& Seed(uint32_t seed) {
    seed_ = seed;
    return *this;
  }
  ScenarioBuilder& Network(bool network) {
    network_ = network;
    return *this;
  }
  // The player slot whose ship is this peer's own: the game's local player and the player's
  // ship pointers name it (slot 0 unless said).
  ScenarioBuilder& LocalPlayer(int slot) {
    localSlot_ = slot;
    return *this;
  }
  // The stream of ship orders the peers share, and whether this peer hosts the game: the host's
  // peer publishes what it sends each tick, and every peer applies a tick's orders at the start of
  // the next. Without one the run keeps a stream of its own and hosts it.
  ScenarioBuilder& Stream(OrderStream* stream, bool host) {
    stream_ = stream;
    host_ = host;
    return *this;
  }
  // The land the game is played on, read as a land section is.
  ScenarioBuilder& Land(sample::SampleLand land) {
    land_ = std::move(land);
    return *this;
  }
  // A self-sailing gunned ship; with a player slot it is that player's.
  ScenarioBuilder& Ship(int32_t classCode, IntPoint at, double heading, double speed, int32_t nation, bool ai,
                        int playerSlot = -1) {
    return Ship({classCode, at, heading, speed, nation, ai, playerSlot});
  }
  ScenarioBuilder& Ship(const ShipSpec& spec) {
    mobiles_.push_back(spec);
    return *this;
  }
  // A mobile of any class that does not sail itself (whales, icebergs, canoes).
  ScenarioBuilder& Drifter(int32_t classCode, IntPoint at) {
    mobiles_.push_back({classCode, at, 0.0, 0.0, 13, true, -1});
    return *this;
  }
  ScenarioBuilder& At(uint32_t tick, uint16_t id, Command command) {
    commands_.push_back({tick, id, std::move(command)});
    return *this;
  }
  // The world's wind from the start of a tick: strength 0..12 from a compass point 0..15.
  ScenarioBuilder& Wind(uint32_t tick, int32_t strength, int32_t direction) {
    winds_.push_back({tick, strength, direction});
    return *this;
  }
  ScenarioBuilder& Rudder(uint32_t tick, uint16_t id, int16_t angle) {
    return At(tick, id, [angle](CMobileObject& m) { m.SetRudder(angle); });
  }
  // A new speed for a self-sailing ship (0 heaves to).
  ScenarioBuilder& Sail(uint32_t tick, uint16_t id, double speed) {
    return At(tick, id, [speed](CMobileObject& m) {
      if (auto* ship = dynamic_cast<CDrivenShip*>(&m)) ship->speed_ = speed;
    });
  }
  // A new held helm for a self-sailing ship, instead of any held course; 0 centres the rudder
  // and holds nothing.
  ScenarioBuilder& Helm(uint32_t tick, uint16_t id, int16_t angle) {
    return At(tick, id, [angle](CMobileObject& m) {
      if (auto* ship = dynamic_cast<CDrivenShip*>(&m)) {
        ship->heldRudder_ = angle;
        ship->heldCourse_ = -1.0;
      }
      m.SetRudder(angle);
    });
  }

  // A fire order of a ship, the second word of REQ_GUNFIRE, applied as the game's handler
  // applies it on every peer.
  ScenarioBuilder& Fire(uint32_t tick, uint16_t id, const words::GunFire& order) {
    orders_.push_back({tick, id, REQ_GUNFIRE, words::EncodeGunFire(order)});
    return *this;
  }
  // A share of a ship's men ordered to a job, as CHANGE_MEN_ON_JOB orders it.
  ScenarioBuilder& MenOnJob(uint32_t tick, uint16_t id, uint32_t job, uint32_t sixtieths) {
    orders_.push_back({tick, id, CHANGE_MEN_ON_JOB, words::EncodeMenOnJob(sixtieths, 60, job)});
    return *this;
  }

  // The scenario's game in a world made for it: its land, its mobiles and their player slots,
  // and the router, of the host's peer or not. False, with the error, when its land is refused.
  bool SetUp(SimWorld& w, bool host, std::string& error) const {
    w.game.Rules().networkGame = network_;
    // The game runs and has started: fire orders are taken.
    w.process.ticking = 1;
    w.game.session.waitingForStart = 0;
    if (land_.has_value()) {
      const std::vector<uint8_t> bytes = sample::EncodeLandSection(*land_);
      plat::ByteReader in(bytes);
      if (!w.game.Land()->Load(in, error, network_, nullptr)) return false;
      if (CLandView* view = w.game.LandView()) view->LoadPictures(network_);
    }
    for (const ShipSpec& s : mobiles_) {
      CMobileObject* m = nullptr;
      if (s.sails) {
        if (s.classCode >= kClassMerchantLarge)
          m = w.AddSailingMerchant(s.classCode, s.at, s.heading, s.nation, s.ai, s.aiLevel, s.reach);
        else
          m = w.AddSailingShip(s.classCode, s.at, s.heading, s.nation, s.ai, s.aiLevel, s.reach);
        if (s.route.size() >= 2) {
          WaypointRouteRecord record;
          record.count = static_cast<uint8_t>(std::min<size_t>(s.route.size(), WaypointRouteRecord::kMaxPoints));
          for (size_t i = 0; i < record.count; ++i) {
            record.points[i] = s.route[i];
            record.waits[i] = s.routeWait;
          }
          m->SetRoute(record, true);
        }
      } else if (s.classCode <= kClassMerchantSmall) {
        auto* ship = new CDrivenShip(w.container->NewId(), s.classCode, s.nation, s.ai, s.speed);
        ship->heldRudder_ = s.heldRudder;
        ship->heldCourse_ = s.heldCourse;
        ship->keepsLane_ = s.keepsLane;
        ship->circuit_ = s.circuit;
        ship->lane_ = {static_cast<double>(s.at.x), static_cast<double>(s.at.y)};
        ship->landProbe_ = s.landProbe;
        w.Register(ship, s.at);
        if (s.alwaysAwake) ship->SetFlags(mobileflag::kAlwaysAwake);
        ship->sinks_ = s.sinks;
        ship->SetActiveByDistance(0);
        SimWorld::Turn(*ship, s.heading);
        m = ship;
      } else {
        m = w.AddMobile(s.classCode, s.at);
      }
      if (s.playerSlot == localSlot_) w.MakePlayer(m, static_cast<uint32_t>(localSlot_));
      if (s.playerSlot >= 0) {
        w.game.players.slots[static_cast<size_t>(s.playerSlot)].inUse = 1;
        w.game.players.slots[static_cast<size_t>(s.playerSlot)].mobileId = m->GetId();
      }
    }
    w.container->RebuildActiveSet();
    w.routers.host = host;
    w.game.CreateRouter(network_);
    return true;
  }

  // What the scenario does at the start of a tick, before the game's tick runs: the wind, the
  // crews' helms, its commands and its orders (the shared stream's orders are the caller's).
  void BeforeTick(SimWorld& w, uint32_t t) const {
    for (const WindChange& c : winds_) {
      if (c.tick != t) continue;
      w.world->windStrength = c.strength;
      w.world->windDirection = c.direction;
    }
    for (size_t i = 0; i < mobiles_.size(); ++i) {
      const ShipSpec& s = mobiles_[i];
      if (!s.sails || s.steerPeriod == 0 || t % s.steerPeriod != 1) continue;
      if (CMobileObject* m = w.container->GetMobile(static_cast<uint32_t>(i))) SimWorld::SteerFor(*m, s.steerFor);
    }
    for (const ScheduledCommand& c : commands_) {
      if (c.tick != t) continue;
      if (CMobileObject* m = w.container->GetMobile(c.id)) c.command(*m);
    }
    for (const Order& o : orders_)
      if (o.tick == t) Apply(w, o);
  }

  ScenarioResult Run(uint32_t ticks, const Observer& observe = {}) const {
    SimWorld w(seed_);
    ScenarioResult result;
    OrderStream ownStream;
    OrderStream& stream = stream_ != nullptr ? *stream_ : ownStream;
    const bool host = stream_ == nullptr || host_;
    if (!SetUp(w, host, result.error)) return result;
    for (uint32_t t = 1; t <= ticks; ++t) {
      if (t > 1)
        for (const StreamOrder& o : stream.Read(t - 1)) w.game.ApplyShipOrder(o.type, o.first, o.second);
      BeforeTick(w, t);
      w.game.ProcessTick(network_ ? w.mission->tickCounter + 1 : 0);
      std::vector<StreamOrder> sent = w.routers.last != nullptr ? w.routers.last->TakeSent() : std::vector<StreamOrder>{};
      result.ordersSent += static_cast<uint32_t>(sent.size());
      if (host) stream.Publish(t, std::move(sent));
      result.checksums.push_back(w.game.ComputeStateChecksum());
      if (observe) observe(t, w);
    }
    for (uint32_t id = 0; id < w.container->GetIdCount(); ++id) {
      const CMobileObject* m = w.container->GetMobile(id);
      if (m == nullptr) continue;
      ++result.mobilesLeft;
      if (m->GetHull() != nullptr && m->GetHull()->lastHitter != kNoMobile) ++result.damagedShips;
    }
    // The player's ship pointers must not outlive the container.
    w.game.SetPlayerShipPointers(nullptr, nullptr, nullptr);
    return result;
  }

  uint32_t seed() const { return seed_; }

 private:
  struct ScheduledCommand {
    uint32_t tick;
    uint16_t id;
    Command command;
  };

  struct Order {
    uint32_t tick;
    uint16_t id;
    uint32_t type;
    uint32_t second;
  };

  // Decoded as the main frame's handlers decode the message.
  static void Apply(SimWorld& w, const Order& o) {
    if (o.type == REQ_GUNFIRE) {
      const words::GunFire f = words::DecodeGunFire(o.second);
      w.game.ApplyGunFire(o.id, f.selectionA, o.second, f.mode, f.pattern, f.chaser, f.extraGun1 ? 1 : 0,
                          f.extraGun2 ? 1 : 0, f.grappleSide);
      return;
    }
    const words::MenOnJob men = words::DecodeMenOnJob(o.second);
    CMobileObject* m = w.container->GetMobile(o.id);
    if (m != nullptr && m->GetCrew() != nullptr)
      m->GetCrew()->SetJobTarget(static_cast<int32_t>(men.job), static_cast<double>(men.position) / men.length);
  }

  struct WindChange {
    uint32_t tick;
    int32_t strength, direction;
  };

  uint32_t seed_ = 1;
  bool network_ = false;
  OrderStream* stream_ = nullptr;
  bool host_ = true;
  int localSlot_ = 0;
  std::optional<sample::SampleLand> land_;
  std::vector<ShipSpec> mobiles_;
  std::vector<ScheduledCommand> commands_;
  std::vector<Order> orders_;
  std::vector<WindChange> winds_;
};

}  // namespace simtest
