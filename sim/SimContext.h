// The running game's simulation as its objects reach it: the per-game objects, the rules, the
// random table and the host, each of which may be absent.
#pragma once

#include <cstdint>

#include "base/Geometry.h"
#include "base/RandomTable.h"
#include "sim/SimHost.h"

class CLand;
class CMobileContainer;
class CMobileObject;
class CMobileShip;
class CMobileWithSails;
class CProjectileList;
class CWorld;

// The cheat flag bits (SimRules::cheatFlags), which the cheat keys toggle.
namespace cheat {
inline constexpr uint8_t kInstantReload = 0x01;
inline constexpr uint8_t kRakeShots = 0x02;
inline constexpr uint8_t kLandAndShipCollision = 0x04;
inline constexpr uint8_t kShotCollision = 0x08;
inline constexpr uint8_t kOutboardMotor = 0x10;
inline constexpr uint8_t kDebugInfo = 0x20;
}  // namespace cheat

// What the game decides for a whole game and the simulation obeys.
struct SimRules {
  bool networkGame = false;
  // A network game's removal rules: 0 respawns a sunk player's ship.
  uint32_t removalRules = 0;
  // The cheat bits; only a single-player game acts on them.
  uint8_t cheatFlags = 0;
};

// The local player's ship, held as each kind the game asks for it by. Lock-step: it differs from
// peer to peer, so the simulation uses it for sounds, messages and the rules of single-player
// games only.
struct PlayerShip {
  CMobileShip* gunShip = nullptr;
  CMobileWithSails* sailShip = nullptr;
  CMobileObject* mobile = nullptr;
};

// One per running game (or test fixture), made the thread's current by its owner. The owner
// keeps the per-game objects; the context only points at them. Thread-local so that peers can
// run side by side in one process, one thread each; the mobiles' contract takes no context of
// its own, so this is how a mobile finds its world.
struct SimContext {
  SimContext(SimHost& simHost, CRandomTable& randomTable) : host(&simHost), random(&randomTable) {}

  SimHost* host;
  CRandomTable* random;
  CMobileContainer* container = nullptr;
  CWorld* world = nullptr;
  CLand* land = nullptr;
  CProjectileList* projectiles = nullptr;
  // Set by the world from the land when a game's land is read.
  WorldSize worldSize;
  SimRules rules;
  PlayerShip player;
};

// The calling thread's simulation, or null.
SimContext* CurrentSim();

class ScopedSimContext {
 public:
  explicit ScopedSimContext(SimContext& context);
  ~ScopedSimContext();
  ScopedSimContext(const ScopedSimContext&) = delete;
  ScopedSimContext& operator=(const ScopedSimContext&) = delete;

 private:
  SimContext* previous_;
};

// Player slots 0..7: in a network game the ship of slot i has the id i.
inline constexpr int kPlayerSlots = 8;

// --- The current simulation's parts; null, 0 or false without one --------------------------
SimHost& Host();  // a host that does nothing without a simulation
CMobileContainer* SimContainer();
CWorld* SimWorld();
CLand* SimLand();
CProjectileList* SimProjectiles();
CMobileObject* SimPlayerMobile();
uint32_t SimMissionTick();
bool SimNetworkGame();
// The player slot a shot, hit or sinking by a mobile counts for; false when it counts for none.
// In a single-player game the player's ship counts, for slot 0. Mended: in a network game only a
// player's ship (an id below 8, its slot's number) counts, for its own slot; any other shooter
// counted for slot 0 by its id's low byte.
bool CreditedPlayerSlot(uint16_t mobileId, uint32_t& slot);
const SimRules& SimGameRules();
WorldSize SimWorldSize();
int32_t SimWorldWidth();

// Draws from the current game's random table; 0 without one.
uint8_t GameRandomByte();
uint16_t GameRandomWord();

// --- The wrapped geometry of the current world ----------------------------------------------
inline C2dVector GetWrappedDelta(double dx, double dy) { return GetWrappedDelta(dx, dy, SimWorldWidth()); }
inline int32_t GetWrappedDistanceRounded(const IntPoint& a, const IntPoint& b) {
  return GetWrappedDistanceRounded(a, b, SimWorldWidth());
}
inline double GetWrappedDistance(const DoublePoint& a, const DoublePoint& b) {
  return GetWrappedDistance(a, b, SimWorldWidth());
}
inline bool IsWithinRange(const IntPoint& a, const IntPoint& b, uint32_t r) { return IsWithinRange(a, b, r, SimWorldWidth()); }
inline bool IsWithinRangeOfPoint(const IntPoint& a, const DoublePoint& b, double r) {
  return IsWithinRangeOfPoint(a, b, r, SimWorldWidth());
}
