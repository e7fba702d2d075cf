// A headless game for simulation tests and benchmarks: process state, window system, game
// object, container, world and a started mission, with helpers to place mobiles.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "core/Game.h"
#include "core/Mission.h"
#include "core/ProcessState.h"
#include "platform/CrtRandom.h"
#include "platform/System.h"
#include "platform/headless/HeadlessBackend.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/MobileShip.h"
#include "sim/OutlineMgr.h"
#include "sim/World.h"
#include "windows/HighSeaWnd.h"

namespace simtest {

// A gunned ship that sails itself: each update sets its drive along its heading at a fixed
// speed, then turns and integrates as every class's movement code does. It stands in for the
// sailing physics in tests of the container and of lock-step.
class CDrivenShip : public CMobileShip {
 public:
  CDrivenShip(uint16_t id, int32_t classCode, int32_t nation, bool ai, double speed)
      : CMobileShip("Captain Test", "Test", id, classCode, 1, 2, ai, nation), speed_(speed) {}

  bool Update(int32_t flag) override {
    KinematicsRecord* k = GetKinematics();
    const AttitudeRecord* a = GetAttitude();
    if (k != nullptr && a != nullptr) {
      const double h = a->stepStartHeading * kDegreesToRadians;
      k->drive = C2dVector(std::sin(h) * speed_, -std::cos(h) * speed_);
      ComputeTurnRate();
      Integrate(1.0);
    }
    return CMobileShip::Update(flag);
  }

  double speed_;
};

// Constructs everything a tick reaches, in single-player mode; the destructor tears it down
// in the reverse order.
struct SimWorld {
  static constexpr int32_t kWidth = 8192;
  static constexpr int32_t kHeight = 8192;

  explicit SimWorld(uint32_t seed = 1) {
    system.setDebugOutputToStderr(false);
    system.captureDebugOutput(true);
    process.world = {kWidth, kHeight};
    plat::CrtRandom generator;
    process.random.Seed(seed, generator);
    COutlineMgr::BuildOutlines();
    game.networkGame = 0;
    game.loading = 0;
    game.mobiles = container.get();
    game.world = world.get();
    game.highSeaWnd = &seaView;
    game.mission = mission.get();
    mission->StartMultiplayerMission();
    game.state = kStateSeaView;
  }

  ~SimWorld() {
    game.SetPlayerShipPointers(nullptr, nullptr, nullptr);
    game.mission = nullptr;
    mission.reset();
    game.mobiles = nullptr;
    container.reset();
    game.world = nullptr;
    game.highSeaWnd = nullptr;
  }

  SimWorld(const SimWorld&) = delete;
  SimWorld& operator=(const SimWorld&) = delete;

  // Registers a mobile built by the caller; it is not woken.
  template <class T>
  T* Register(T* mobile, IntPoint at) {
    mobile->SetPosition(at);
    container->AddMobile(mobile);
    return mobile;
  }

  // A ship of the container's next id, awake, at a point and heading.
  CMobileShip* AddShip(int32_t classCode, IntPoint at, double heading, int32_t nation = 0, bool ai = true) {
    auto* ship = new CMobileShip("Captain Test", "Test", container->NewId(), classCode, 1, 2, ai, nation);
    Register(ship, at);
    ship->SetActiveByDistance(0);
    Turn(*ship, heading);
    return ship;
  }

  CDrivenShip* AddDrivenShip(int32_t classCode, IntPoint at, double heading, double speed, int32_t nation = 0,
                             bool ai = true) {
    auto* ship = new CDrivenShip(container->NewId(), classCode, nation, ai, speed);
    Register(ship, at);
    ship->SetFlags(mobileflag::kAlwaysAwake);
    ship->SetActiveByDistance(0);
    Turn(*ship, heading);
    return ship;
  }

  // A plain mobile of any class (whales, icebergs, canoes, boats), not woken.
  CMobileObject* AddMobile(int32_t classCode, IntPoint at, bool ai = true) {
    return Register(new CMobileObject(container->NewId(), classCode, 1, 1, ai), at);
  }

  // Sets heading and step-start heading and places both outlines there.
  static void Turn(CMobileObject& m, double heading) {
    m.SetHeading(heading);
    if (m.GetTrialOutline() == nullptr) return;
    m.GetTrialOutline()->Update();
    m.GetCommittedOutline()->CopyFrom(*m.GetTrialOutline());
  }

  // Moves a mobile, awake or asleep, to a point: position, the pose being tried and outlines.
  static void Place(CMobileObject& m, IntPoint at) {
    m.SetPosition(at);
    if (AttitudeRecord* a = m.GetAttitude()) {
      a->newX = at.x;
      a->newY = at.y;
    }
    if (m.GetTrialOutline() == nullptr) return;
    m.GetTrialOutline()->Update();
    m.GetCommittedOutline()->CopyFrom(*m.GetTrialOutline());
  }

  // Makes a mobile the player's ship, in player slot 0.
  void MakePlayer(CMobileObject* m) {
    if (auto* gun = dynamic_cast<CMobileShip*>(m)) game.SetPlayerShipPointers(gun, nullptr, nullptr);
    else if (auto* sails = dynamic_cast<CMobileWithSails*>(m)) game.SetPlayerShipPointers(nullptr, sails, nullptr);
    else game.SetPlayerShipPointers(nullptr, nullptr, m);
    game.playerSlots[0].inUse = 1;
    game.playerSlots[0].mobileId = m->GetId();
  }

  ProcessState process;
  ScopedProcessState scope{process};
  plat::HeadlessBackend backend{plat::HeadlessOptions{}};
  plat::System system{backend};
  CGame game;
  CHighSeaWnd seaView;
  std::unique_ptr<CMobileContainer> container = std::make_unique<CMobileContainer>();
  std::unique_ptr<CWorld> world = std::make_unique<CWorld>();
  std::unique_ptr<CMission> mission = std::make_unique<CMission>();
};

}  // namespace simtest
