// The sea-world state of a game: wind, nation relations, ambient sounds and spawns, sea tests.
#pragma once

#include <array>
#include <cstdint>

#include "base/Geometry.h"
#include "base/Nations.h"
#include "platform/Geometry.h"

class CMobileObject;
class CProjectile;
struct MobileHitCandidates;

// One per game, created with the other per-game objects; Init runs once the land map is read,
// Tick once per game tick before the projectiles and the mobiles.
//
// Lock-step: the wind and the whale and iceberg spawns draw from the game random table, always
// in the same order within a tick (whale timer, whale place and heading, iceberg timer, iceberg
// place and heading, wind period, wind change). The chart trigger and the ambient sounds follow
// the local player's ship and the local view; they only ever draw cosmetic chance.
class CWorld {
 public:
  static constexpr int kNations = nations::kCount;
  static constexpr uint32_t kNeutral = 0;
  static constexpr uint32_t kFriendly = 1;
  static constexpr uint32_t kHostile = 2;
  static constexpr int32_t kMaxWindStrength = 12;
  static constexpr int32_t kCompassPoints = 16;
  // The spawn rule keeps at most this many whales, and as many icebergs, about at once.
  static constexpr uint8_t kMaxAmbientMobiles = 3;

  using RelationTable = std::array<std::array<uint32_t, kNations>, kNations>;
  // Row = own nation, column = the other nation.
  static const RelationTable& DefaultRelations();

  CWorld();
  virtual ~CWorld() = default;
  CWorld(const CWorld&) = delete;
  CWorld& operator=(const CWorld&) = delete;

  // --- Life cycle -----------------------------------------------------------------------------
  // Default relations; the world size from the land map, published for every wrap; the first
  // wind (strength 2..9, any direction) from the game random table; the iceberg band. The
  // result is whether the ambient sounds can be heard.
  bool Init();
  // Starts the ocean loop when the ocean-sound option is on and it is not playing; the play
  // result then, otherwise true.
  bool StartAmbientSound(bool oceanSoundOption);
  // Stops the ocean loop when it plays.
  void StopAmbientSound();
  // One game tick t (the mission's tick counter). With a player's ship: the chart trigger, the
  // seagull or shore sound and, when spawnsAllowed, whales and icebergs near the ship. The wind
  // changes also without one.
  void Tick(uint32_t t, bool spawnsAllowed);

  // --- Sea questions --------------------------------------------------------------------------
  // The land map's sea test; without a land every point is sea. With exact set the coast
  // picture's pixel decides.
  bool IsSeaAt(const IntPoint& point, bool exact) const;
  // A sea point at the radius around a centre, at a bearing drawn from the game random table
  // and then turned in 5-degree steps; (-1, -1), with a debugger line, when none of 71 is sea.
  IntPoint FindSeaNear(const IntPoint& centre, double radius) const;
  // The compass vector of the wind's direction times 1, 2 or 3 by strength; (0, 0) in a calm.
  C2dVector GetWindVector() const;
  // A projectile in flight at a point: over sea it is tested against the active mobiles (only
  // those near the traced stretch when they were found beforehand); a gun shot over land hits
  // the port building on that tile, if any.
  void ProjectileAtPoint(CProjectile* projectile, const IntPoint& point, const MobileHitCandidates* near = nullptr);
  // A projectile's flight ends at a point: a splash over sea, a hit marker where a gun shot
  // falls on land.
  void ProjectileEnds(CProjectile* projectile, const IntPoint& point);
  // True when the rectangle's right edge lies beyond the world's width.
  bool IsPastEastEdge(const plat::Rect& rect) const;
  // Splits a rectangle at the east-west wrap of the running world (see the geometry helpers).
  static bool SplitAtWrap(plat::Rect& r0, plat::Rect& r1, plat::Rect& r2);

  // --- Relations ------------------------------------------------------------------------------
  // The relation of nation a towards nation b (2 hostile, 1 friendly, 0 neutral); 0 for a
  // nation outside 0..13.
  uint32_t GetRelation(int32_t a, int32_t b) const;
  // Ignored for a nation outside 0..13.
  void SetRelation(int32_t a, int32_t b, uint32_t value);

  // --- Counts of the spawn rule ---------------------------------------------------------------
  // Called when any whale or iceberg is destroyed, also one a mission placed; never below 0.
  void OnWhaleDestroyed();
  void OnIcebergDestroyed();

  // --- State ----------------------------------------------------------------------------------
  uint8_t seagullWaiting = 1;  // 1 while waiting for land ahead, 0 after a first cry
  uint32_t nextSeagullTick = 160;
  uint32_t nextShoreTick = 64;
  uint32_t nextWhaleTick = 8400;
  uint32_t nextIcebergTick = 1920;
  uint32_t nextWindTick = 960;
  uint8_t whaleCount = 0;
  uint8_t icebergCount = 0;
  int32_t icebergBand = 0;  // icebergs appear only this near the southern edge
  int32_t chartX = 0;       // the player's ship at the last chart redraw request
  int32_t chartY = 0;
  uint32_t nextChartTick = 0;
  int32_t windStrength = 6;    // 0..12
  int32_t windDirection = 15;  // compass point 0..15
  RelationTable relations;

 private:
  void TickChartTrigger(uint32_t t, const CMobileObject& ship);
  // True when the seagull's timer ran out this tick.
  bool TickSeagull(uint32_t t, const CMobileObject& ship);
  void TickShoreSound(uint32_t t, const CMobileObject& ship);
  void TickSpawns(uint32_t t, const CMobileObject& ship);
  void TickWind(uint32_t t);
  // Whether land lies ahead of the ship, on the line through its bow out to reach units beyond
  // half its outline's height (in units of the bow's distance, as the game measures it).
  bool IsLandAhead(const CMobileObject& ship, double reach) const;
};
