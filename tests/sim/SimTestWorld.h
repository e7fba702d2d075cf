// The fixtures of simulation tests and benchmarks: a headless game made the game's way, and the
// simulation alone with a recording host, with helpers to place mobiles.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Trig.h"
#include "core/Game.h"
#include "core/Mission.h"
#include "core/ProcessState.h"
#include "frontend/GameWindows.h"
#include "scene/LandView.h"
#include "platform/CrtRandom.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "platform/headless/HeadlessBackend.h"
#include "sim/CrewMobileObject.h"
#include "sim/CrewWithSails.h"
#include "sim/Land.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/MobileShip.h"
#include "sim/MobileWithSails.h"
#include "sim/OutlineMgr.h"
#include "sim/Projectile.h"
#include "sim/World.h"
#include "tests/sim/OrderStream.h"
#include "tests/sim/RecordingSimHost.h"
#include "windows/HighSeaWnd.h"

namespace simtest {

// A gunned ship that sails itself: each update sets its drive along its heading at a fixed
// speed, then turns and integrates with the base steps, as every class's movement code does.
// It stands in for the sailing physics in tests of the container and of lock-step, so it skips
// the sailing ship's own update (supplies, the sailing drive, its look for land) for the
// base's. Its helm, like a helmsman's, is set again on every update, so that it outlasts a
// sleep (which takes the rudder away): a held rudder angle, a held course (optionally along a
// lane: the line of that course through a point), or a circuit round a centre. Pushed off its
// lane or circuit, the ship heads back onto it. With a land probe it looks ahead for land
// before it integrates, as a class's update does.
class CDrivenShip : public CMobileShip {
 public:
  static constexpr double kMostRudder = 30.0;  // the most rudder a course or circuit puts on
  static constexpr double kRudderPerDegree = 2.0;
  static constexpr double kTrackDegreesPerUnit = 0.1;  // the turn back onto a lane or circuit
  static constexpr double kTrackMostDegrees = 30.0;

  // A circle round a centre, sailed clockwise (sense 1) or anticlockwise (sense -1).
  struct Circuit {
    DoublePoint centre{};
    double radius = 0.0;
    int sense = 0;  // 0: no circuit
  };

  CDrivenShip(uint16_t id, int32_t classCode, int32_t nation, bool ai, double speed)
      : CMobileShip("Captain Test", "Test", id, classCode, 1, 2, ai, nation), speed_(speed) {}

  bool Update(int32_t flag) override {
    // The test ship steers itself: it holds the wheel, as a captain at the helm does.
    if (CCrewMobileObject* crew = GetCrew()) crew->SetManualHelm(true);
    KinematicsRecord* k = GetKinematics();
    const AttitudeRecord* a = GetAttitude();
    if (k != nullptr && a != nullptr) {
      const double h = a->stepStartHeading * kDegreesToRadians;
      k->drive = C2dVector(trig::Sin(h) * speed_, -trig::Cos(h) * speed_);
      if (heldCourse_ >= 0.0 || circuit_.sense != 0) SetRudder(CourseRudder(*a));
      else if (heldRudder_ != 0) SetRudder(heldRudder_);
      if (landProbe_ > 0.0) IsLandAhead(landProbe_);
      CMobileObject::ComputeTurnRate();
      CMobileObject::Integrate(1.0);
    }
    if (sinks_) UpdateSinking();
    return CMobileObject::Update(flag);
  }

  double speed_;
  int16_t heldRudder_ = 0;
  double heldCourse_ = -1.0;  // negative: none
  bool keepsLane_ = false;
  DoublePoint lane_{};  // a point of the lane
  Circuit circuit_{};
  double landProbe_ = 0.0;  // the probe factor; 0 looks for no land
  bool sinks_ = false;      // goes down as a sailing ship does once its hull is gone

 private:
  static double TrackCorrection(double offset) {
    return std::clamp(kTrackDegreesPerUnit * offset, -kTrackMostDegrees, kTrackMostDegrees);
  }

  int16_t CourseRudder(const AttitudeRecord& a) const {
    const DoublePoint p = GetPrecisePosition();
    double course = heldCourse_;
    if (circuit_.sense != 0) {
      // Along the circle, turned inward by the distance outside it.
      const double rx = p.x - circuit_.centre.x;
      const double ry = p.y - circuit_.centre.y;
      const double bearing = trig::Atan2(rx, -ry) / kDegreesToRadians;
      course = bearing + circuit_.sense * (90.0 + TrackCorrection(std::sqrt(rx * rx + ry * ry) - circuit_.radius));
    } else if (keepsLane_) {
      // Turned to starboard by the distance to port of the lane's line.
      const double c = heldCourse_ * kDegreesToRadians;
      course += TrackCorrection((p.x - lane_.x) * -trig::Cos(c) - (p.y - lane_.y) * trig::Sin(c));
    }
    // The error is taken in [-180, 180): a reversed course turns to port. (The course lies
    // within 300 degrees of 0, so the sum is positive.)
    const double error = std::fmod(course - a.heading + 900.0, 360.0) - 180.0;
    return static_cast<int16_t>(std::lround(std::clamp(kRudderPerDegree * error, -kMostRudder, kMostRudder)));
  }
};

// Reads a land section into a land; null, with the error, when the land refuses it.
inline CLand* ReadLandInto(CLand& land, const std::vector<uint8_t>& section, bool network, std::string* error) {
  plat::ByteReader in(section);
  std::string why;
  if (land.Load(in, why, network, nullptr)) return &land;
  if (error != nullptr) *error = why;
  return nullptr;
}

// The helpers that place mobiles in a fixture's container.
struct MobilePlacing {
  CMobileContainer* container = nullptr;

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

  // A sailing ship of a full crew of the container's next id, awake always, at a point and
  // heading: the most men its class allows on the sails, a fifth at each battery, a tenth at
  // repairs, and ordered to set all sail.
  CMobileShip* AddSailingShip(int32_t classCode, IntPoint at, double heading, int32_t nation = 0, bool ai = false,
                              uint8_t aiLevel = 2, uint32_t reach = 1) {
    return CrewUp(new CMobileShip("Captain Test", "Test", container->NewId(), classCode, reach, aiLevel, ai, nation), at,
                  heading);
  }
  // The same for a merchant, which is a sailing ship without the warship's guns and AI step.
  CMobileWithSails* AddSailingMerchant(int32_t classCode, IntPoint at, double heading, int32_t nation = 0,
                                       bool ai = false, uint8_t aiLevel = 2, uint32_t reach = 1) {
    return CrewUp(new CMobileWithSails("Captain Test", "Test", container->NewId(), classCode, reach, aiLevel, ai, nation),
                  at, heading);
  }

  template <class T>
  T* CrewUp(T* ship, IntPoint at, double heading) {
    Register(ship, at);
    ship->SetFlags(mobileflag::kAlwaysAwake);
    ship->SetActiveByDistance(0);
    Turn(*ship, heading);
    if (auto* crew = dynamic_cast<CCrewWithSails*>(ship->GetCrew())) {
      crew->SetJobTarget(kJobSailors, 1.0);
      crew->SetJobTarget(kJobPortGuns, 0.2);
      crew->SetJobTarget(kJobStarboardGuns, 0.2);
      crew->SetJobTarget(kJobRepair, 0.1);
      crew->SetFurlingLevel(13);
    }
    return ship;
  }

  // Orders a crew's helm onto the bearing of a point (headings run clockwise from north, and y
  // grows southwards).
  static void SteerFor(CMobileObject& m, DoublePoint target) {
    CCrewMobileObject* crew = m.GetCrew();
    if (crew == nullptr) return;
    const DoublePoint p = m.GetPrecisePosition();
    double bearing = trig::Atan2(target.x - p.x, p.y - target.y) / kDegreesToRadians;
    if (bearing < 0.0) bearing += 360.0;
    crew->SetHelmOrder(bearing, 0, false);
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
};

// A headless game made the way the game makes one (its per-game objects from CreateWorld), in
// single-player mode, with a started mission and a world of 8192 x 8192 open sea. The game's
// windows are there for the status line.
struct SimWorld : MobilePlacing {
  static constexpr int32_t kWidth = 8192;
  static constexpr int32_t kHeight = 8192;

  explicit SimWorld(uint32_t seed = 1) {
    system.setDebugOutputToStderr(false);
    system.captureDebugOutput(true);
    COutlineMgr::BuildOutlines();
    game.Rules().networkGame = false;
    game.CreateWorld();
    game.Sim().worldSize = {kWidth, kHeight};
    plat::CrtRandom generator;
    game.Random().Seed(seed, generator);
    container = game.Mobiles();
    world = game.World();
    mission = &game.NewMission();
    mission->StartMultiplayerMission();
    game.flow.loading = 0;
    game.flow.state = kStateSeaView;
  }

  SimWorld(const SimWorld&) = delete;
  SimWorld& operator=(const SimWorld&) = delete;

  // Reads a land section into the game's land, as a mission load does: no discovery origin;
  // then the land's view loads its pictures. Null, with the error, when the land refuses it.
  CLand* ReadLand(const std::vector<uint8_t>& section, std::string* error = nullptr) {
    CLand* land = ReadLandInto(*game.Land(), section, game.IsNetworkGame(), error);
    if (land != nullptr && game.LandView() != nullptr) game.LandView()->LoadPictures(game.IsNetworkGame());
    return land;
  }

  // The status line's text, empty while none is shown.
  const std::string& StatusText() const { return windows.SeaView()->messageText; }

  // Makes a mobile the local player's ship, in a player slot (0 unless said).
  void MakePlayer(CMobileObject* m, uint32_t slot = 0) {
    if (auto* gun = dynamic_cast<CMobileShip*>(m)) game.SetPlayerShipPointers(gun, nullptr, nullptr);
    else if (auto* sails = dynamic_cast<CMobileWithSails*>(m)) game.SetPlayerShipPointers(nullptr, sails, nullptr);
    else game.SetPlayerShipPointers(nullptr, nullptr, m);
    game.players.local = slot;
    game.players.slots[slot].inUse = 1;
    game.players.slots[slot].mobileId = m->GetId();
  }

  ProcessState process;
  ScopedProcessState scope{process};
  plat::HeadlessBackend backend{plat::HeadlessOptions{}};
  plat::System system{backend};
  CGameWindows windows;
  // The game's routers take what it sends into a scenario's order stream, once a scenario asks
  // the game for a router.
  StreamRouters routers;
  CGame game{windows.Ui(), routers};
  CWorld* world = nullptr;
  CMission* mission = nullptr;
};


// The simulation alone: its per-game objects, a recording host and the random table, made the
// thread's current simulation, in single-player mode on 8192 x 8192 units of open sea. No
// game object and no window takes part.
struct SimFixture : MobilePlacing {
  static constexpr int32_t kWidth = 8192;
  static constexpr int32_t kHeight = 8192;

  explicit SimFixture(uint32_t seed = 1) {
    system.setDebugOutputToStderr(false);
    system.captureDebugOutput(true);
    COutlineMgr::BuildOutlines();
    plat::CrtRandom generator;
    random.Seed(seed, generator);
    sim.worldSize = {kWidth, kHeight};
    sim.container = &mobiles;
    sim.world = &theWorld;
    sim.land = &theLand;
    sim.projectiles = &theProjectiles;
    container = &mobiles;
    world = &theWorld;
    land = &theLand;
  }
  ~SimFixture() { sim.player = {}; }

  SimFixture(const SimFixture&) = delete;
  SimFixture& operator=(const SimFixture&) = delete;

  // Makes a mobile the local player's ship.
  void MakePlayer(CMobileObject* m) {
    if (auto* gun = dynamic_cast<CMobileShip*>(m)) sim.player = {gun, gun, gun};
    else if (auto* sails = dynamic_cast<CMobileWithSails*>(m)) sim.player = {nullptr, sails, sails};
    else sim.player = {nullptr, nullptr, m};
  }

  // Reads a land section into the land, as a mission load does: no discovery origin.
  CLand* ReadLand(const std::vector<uint8_t>& section, std::string* error = nullptr) {
    return ReadLandInto(theLand, section, sim.rules.networkGame, error);
  }

  plat::HeadlessBackend backend{plat::HeadlessOptions{}};
  plat::System system{backend};
  RecordingSimHost host;
  CRandomTable random;
  SimContext sim{host, random};
  ScopedSimContext scope{sim};
  // Declared in the order the game deletes them: the mobiles before the land and the world.
  CWorld theWorld;
  CLand theLand;
  CMobileContainer mobiles;
  CProjectileList theProjectiles;
  CWorld* world = nullptr;
  CLand* land = nullptr;
};

}  // namespace simtest
