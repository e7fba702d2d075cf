// A scripted lock-step scenario: the mobiles of a game, a command stream by tick, and a run that
// records the state checksum after every tick. Later subsystems add their mobiles and commands.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tests/sim/SimTestWorld.h"

namespace simtest {

struct ScenarioResult {
  std::vector<uint32_t> checksums;  // after each tick, in order
  int damagedShips = 0;             // ships whose hull took a ram, at the end
  int mobilesLeft = 0;
};

class ScenarioBuilder {
 public:
  // A command applied at the start of its tick to the mobile of an id (or to nothing when the id
  // names none, as a peer's command for a sunk ship does).
  using Command = std::function<void(CMobileObject&)>;

  ScenarioBuilder& Seed(uint32_t seed) {
    seed_ = seed;
    return *this;
  }
  ScenarioBuilder& Network(bool network) {
    network_ = network;
    return *this;
  }
  // A self-sailing gunned ship; with a player slot it is that player's (slot 0: the local one).
  ScenarioBuilder& Ship(int32_t classCode, IntPoint at, double heading, double speed, int32_t nation, bool ai,
                        int playerSlot = -1) {
    mobiles_.push_back({classCode, at, heading, speed, nation, ai, playerSlot});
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
  ScenarioBuilder& Rudder(uint32_t tick, uint16_t id, int16_t angle) {
    return At(tick, id, [angle](CMobileObject& m) { m.SetRudder(angle); });
  }

  ScenarioResult Run(uint32_t ticks) const {
    SimWorld w(seed_);
    w.game.networkGame = network_ ? 1 : 0;
    for (const MobileSpec& s : mobiles_) {
      CMobileObject* m = nullptr;
      if (s.classCode <= kClassMerchantSmall) {
        auto* ship = new CDrivenShip(w.container->NewId(), s.classCode, s.nation, s.ai, s.speed);
        w.Register(ship, s.at);
        ship->SetActiveByDistance(0);
        SimWorld::Turn(*ship, s.heading);
        m = ship;
      } else {
        m = w.AddMobile(s.classCode, s.at);
      }
      if (s.playerSlot == 0) w.MakePlayer(m);
      if (s.playerSlot >= 0) {
        w.game.playerSlots[static_cast<size_t>(s.playerSlot)].inUse = 1;
        w.game.playerSlots[static_cast<size_t>(s.playerSlot)].mobileId = m->GetId();
      }
    }
    w.container->RebuildActiveSet();
    ScenarioResult result;
    for (uint32_t t = 1; t <= ticks; ++t) {
      for (const ScheduledCommand& c : commands_) {
        if (c.tick != t) continue;
        if (CMobileObject* m = w.container->GetMobile(c.id)) c.command(*m);
      }
      w.game.ProcessTick(network_ ? w.mission->tickCounter + 1 : 0);
      result.checksums.push_back(w.game.ComputeStateChecksum());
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

 private:
  struct MobileSpec {
    int32_t classCode;
    IntPoint at;
    double heading;
    double speed;
    int32_t nation;
    bool ai;
    int playerSlot;
  };
  struct ScheduledCommand {
    uint32_t tick;
    uint16_t id;
    Command command;
  };

  uint32_t seed_ = 1;
  bool network_ = false;
  std::vector<MobileSpec> mobiles_;
  std::vector<ScheduledCommand> commands_;
};

}  // namespace simtest
