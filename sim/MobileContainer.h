// The one registry of every mobile object of a game: ids, the active set, and the tick's passes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "sim/MobileArray.h"
#include "sim/SailingTables.h"
#include "sim/SimMath.h"

class CMobileObject;
class CMobileShip;
class COutlineMgr;
class CProjectile;
struct AddMobileRequest;
namespace words {
struct Spawn;
}

// The hittable active mobiles whose outline bounds meet a stretch of a projectile's path, slot 47
// down: the points of that stretch need ask no other.
struct MobileHitCandidates {
  std::array<int8_t, 48> slots{};
  int count = 0;
};

// Owns every mobile through its entry list. Ids index the look-up table and are handed out in
// creation order, never reused within a game. The active set holds at most 48 entries (the
// player's ship first): only those are updated and tested for contacts each tick.
//
// Lock-step: the passes walk the active slots in a fixed order (update 0..47, land 47..0,
// pairs i < j), and nothing in them depends on which peer runs them. A mobile may leave the
// container in the middle of any pass (a whale falling asleep, a launch picked up, a canoe's
// raid), and one may join it (the survivors' boat of a ship deleted): every pass reads its
// slots afresh and never keeps a pointer across a call that can remove one.
class CMobileContainer {
 public:
  static constexpr int kActiveSlots = 48;
  // An entry whose key is this or more lies outside the near radius.
  static constexpr uint32_t kNearRadius = 4097;
  static constexpr int kEffectSounds = 14;
  static constexpr int kEffectGroups = 10;
  static constexpr int kWindModRecords = sailing::kWindModRecords;
  // Contacts keep being resolved at most this many repeats after the first pass.
  static constexpr int kMaxContactRepeats = 20;

  using WindMod = ::WindMod;

  CMobileContainer();
  ~CMobileContainer();
  CMobileContainer(const CMobileContainer&) = delete;
  CMobileContainer& operator=(const CMobileContainer&) = delete;

  // --- Life cycle -----------------------------------------------------------------------------
  // Creates the entry list (unless registration made it already) and prepares the effect
  // sounds; then the sailing tables from the text archive, which the game has opened. False
  // when the archive is not open or a table is missing.
  bool Initialize();

  // --- Ids and registration -------------------------------------------------------------------
  uint16_t NewId() { return nextId_++; }
  uint16_t GetIdCount() const { return nextId_; }
  // Skips an id, keeping its place null, so that later ids keep their numbers.
  void ReserveId();
  // Grows the entry list by n null places and the look-up table to the same size.
  void ReserveSlots(uint32_t n);
  // Registers a mobile under its id; the container owns it from now on. In a network game a
  // launch also takes the first free active slot. False (and the mobile stays the caller's)
  // for a mobile without an id or with the id of one already registered, and while the
  // container is being destroyed.
  bool AddMobile(CMobileObject* mobile);
  // The mobile of the low 16 bits of id, or null.
  CMobileObject* GetMobile(uint32_t id) const;
  // The same, when it is a ship (class 0..8); null for none, 0xFFFF and other mobiles.
  CMobileObject* GetShip(uint32_t id) const;
  // Removes and deletes the mobile, telling the game object first; a network game without
  // removal rules respawns it instead. False when no entry holds the id.
  bool RemoveMobile(uint32_t id);
  // The same removal without any notice.
  bool DeleteMobile(uint32_t id);
  // Takes the mobile out of the active set, the look-up table and the entry list without
  // deleting it.
  bool UnregisterMobile(uint32_t id);
  // Nulls the active slot that holds the id (searched from slot 47 down).
  bool ClearActiveSlot(uint32_t id);

  // --- Active set -----------------------------------------------------------------------------
  // Once after loading: entry 0 becomes the player's ship, then sort and fill.
  bool RebuildActiveSet();
  // Re-keys entries 1.. by their distance from the player's ship and sorts them, stably.
  bool SortActiveEntries();
  // Wakes or puts to sleep each entry by its key and admits the woken ones, in entry order.
  bool FillActiveSet();

  // --- The per-tick update and its passes -----------------------------------------------------
  // Update pass, re-sort, contact passes until nothing moves (at most 21), movement pass; false
  // (nothing done) without an entry list.
  bool UpdateMobiles();
  // Grapple pull, then land, line and ship passes until nothing moves any more.
  void ResolveCollisions();
  // One land pass, slots 47 down to 0; with refresh every mobile first recomputes its trial
  // position. True when any mobile touched land.
  bool CheckLandCollisions(bool refresh) { return LandPass(refresh, 0); }
  // One ship-pair pass; true when any pair collided.
  bool CheckShipCollisions() { return ShipPass(0); }
  // The ticks on which a hostile ship alongside fires muskets: t & ((t & 7) + 2) is 0, which
  // holds for t mod 16 in {0, 2, 6, 8, 10}.
  static bool IsMusketTick(uint32_t tick) { return (tick & ((tick & 7u) + 2u)) == 0; }
  // Contact test and response for the mobiles of two active slots.
  bool CollidePair(int slotA, int slotB);
  // The contact test alone, which changes nothing; it answers as FindOutlineContact.
  int FindPairContact(int slotA, int slotB, int& pointIndex) const;
  // 0 no contact; 1 point index of A's hull lies in B's; 2 point index of B's lies in A's.
  int FindOutlineContact(const COutlineMgr* a, const COutlineMgr* b, int& pointIndex) const;
  // The section code of A's contact point and the index of B's section polygon that holds it
  // (8 when none does).
  void ClassifyContact(int& sectionA, int& sectionB, const DoublePoint& contact, const COutlineMgr& outlineB,
                       int pointIndex) const;
  // The response to A's hull point k inside B's hull; true when it rammed.
  bool ApplyRam(CMobileObject* a, CMobileObject* b, int pointIndex);
  // Contacts with a canoe or a launch; true when settled without a ram.
  bool HandleBoatContact(CMobileObject* a, CMobileObject* b, int unused);

  // --- Commands -------------------------------------------------------------------------------
  // A menu or accelerator command that reached the container; true when it took it. The
  // developer's commands here (the spawns, the instant reload with its cheat on, the land
  // collision damage toggle) leave as game messages, none of them in a network game; the ship
  // orders that read or drive the ship control panel, which stands above the simulation, and the
  // add-mobile command, whose dialog is a window's, are the game's to send.
  bool OnCommand(uint32_t id);
  // The spawn message's handler: a ghost ship of its kind or a mobile of its class near the
  // player's ship; false when nothing was made, always in a network game.
  bool ApplySpawn(const words::Spawn& spawn);
  // Posts the repair emphasis (the crew's repair priority) for a ship; without one, for the
  // player's ship when the main view follows it. 0x80000000 travels as 0.
  void SendRepairEmphasis(uint32_t value, CMobileObject* ship);

  // --- Queries --------------------------------------------------------------------------------
  // Entries among the first 48 whose mobile is a sailing ship.
  uint32_t CountSailingShips() const;
  // Makes the mobile follow the nearest merchant of its nation (never id 0).
  bool FollowNearestMerchant(uint16_t id);
  // Asks the hittable active mobiles, slot 47 down, whether the probe hits them at the point; the
  // first that answers yes stops the scan. A mobile whose outline bounds do not hold the point
  // is passed by unasked (its hit test would answer no before anything else).
  void HitTestMobiles(CProjectile* probe, const IntPoint& point);
  // The same among the candidates found for the stretch the point lies on.
  void HitTestMobiles(CProjectile* probe, const IntPoint& point, const MobileHitCandidates& near);
  // The candidates for the points of an area (right and bottom exclusive). Within a projectile
  // pass they are read from the hittable mobiles' bounds gathered once for the pass.
  void FindHitCandidates(const plat::Rect& area, MobileHitCandidates& out) const;
  // The projectile list's pass over its shots: between the two calls the bounds of the
  // hittable mobiles are gathered once and kept until anything may have changed a mobile (a
  // mobile asked about a point, a building struck). Calls do not nest.
  void BeginProjectilePass();
  void EndProjectilePass();
  // Something may have changed a mobile's flags, components or outline, or the active set.
  void ForgetHitBounds() { hitBounds_.valid = false; }

  // --- Effects --------------------------------------------------------------------------------
  // The single sound or a random member of the group of an effect id, at a world position; 0
  // when the id plays nothing.
  int PlayEffect(uint32_t effectId, const DoublePoint& position);
  int PlayGunEffect(uint32_t effectId, double fraction, bool unplaced, const DoublePoint& position);
  int PlayEffectUnplaced(uint32_t effectId);

  // --- Tables ---------------------------------------------------------------------------------
  // The mass of a class in the ram response and the grappling pull.
  static uint8_t GetClassMass(int32_t classCode);
  // The hull strength of a class and nation: the class's base and the nation's adjustment,
  // which may pass 255 (a Darn or Vandal boat); 0 outside the table.
  static int32_t GetHullStrength(int32_t classCode, int32_t nation);
  // The base manoeuvre (0), speed (1) or acceleration (2) factor of a nation's family and a
  // class; the tolerance for another selector.
  // Inline: every ship asks for three each tick.
  float GetBaseFactor(int32_t nation, int32_t classCode, int which) const {
    if (which < 0 || which > 2 || classCode < 0 || classCode >= sailing::kBaseClasses)
      return static_cast<float>(kSimTolerance);
    const BaseFactors& record = baseFactors_[static_cast<size_t>(GetBaseFamily(nation) * sailing::kBaseClasses + classCode)];
    return which == 0 ? record.manoeuvre : which == 1 ? record.speed : record.acceleration;
  }
  // The wind modifier of a relative-wind sector 0..8 and a wind strength 0..12; neutral (1.0,
  // 1.0) outside the table.
  const WindMod& GetWindMod(int32_t sector, int32_t strength) const;
  // Reads the wind modifiers afresh (neutral where the files say nothing); false when a file is
  // missing.
  bool LoadWindMods();
  // Reads the five base-factor files over the table; false when one is missing.
  bool LoadBaseSAM();

  // --- Spawns ---------------------------------------------------------------------------------
  // Every draw of a spawn comes from the game random table. The spawns around the player's ship
  // (ghost ships, whales, icebergs, cashcows) and the developer's add-mobile command are made
  // only in a single-player game: that ship, like the dialog, is this peer's own.
  static constexpr double kGhostDistance = 1256.0;
  static constexpr double kWhaleSpawnRadius = 320.0;
  static constexpr double kIcebergSpawnRadius = 960.0;
  static constexpr double kMerchantSpawnRadius = 213.33312;

  // A ghost ship of kind 0, 1 or 2, for the debug commands and a mission's events: 1256 units
  // from the player's ship (from (0, 0) without one) on a drawn bearing, which kind 2 turns by
  // 5 degrees at a time until the point is sea. Registered, placed and woken, it hunts the
  // player's ship. Null for another kind, in a network game, or when kind 2 finds no sea all
  // round the circle.
  CMobileShip* SpawnGhostShip(uint32_t kind);
  // A whale (11, 12), an iceberg (13, 14) or a cashcow merchant (7, 8) at a random sea point
  // around the player's ship; null, creating nothing, for another class, without a player's
  // ship or when no sea point is found.
  CMobileObject* SpawnNearPlayer(int32_t classCode);
  // The developer's add-mobile message's handler: creates the mobile that the dialog's record
  // asks for at the point, woken; null when it asks for nothing, and in a network game. A point
  // off the world (the command passes (-1, -1)) takes a sea point near the player's ship.
  CMobileObject* AddRequestedMobile(const AddMobileRequest& request, int32_t x, int32_t y);
  // Respawns a sunk player's ship of a network game at a free sea point near the world centre.
  void RespawnInNetworkGame(CMobileObject* mobile);

  // --- Inspection -----------------------------------------------------------------------------
  CMobileArrayEntry* GetActiveEntry(int slot) const {
    return slot >= 0 && slot < kActiveSlots ? active_[static_cast<std::size_t>(slot)] : nullptr;
  }
  // Inline: the contact pass asks for two slots per pair, over a thousand pairs a pass.
  CMobileObject* GetActiveMobile(int slot) const {
    const CMobileArrayEntry* entry = GetActiveEntry(slot);
    return entry != nullptr ? entry->mobile : nullptr;
  }
  const CMobileArray* GetEntries() const { return entries_.get(); }
  int32_t GetLastNearIndex() const { return entries_ != nullptr ? entries_->GetLastNearIndex() : 0; }

  uint8_t landCollisionDamage = 1;
  // The number the next cashcow ship of this game takes; a game's container starts at 1.
  uint8_t nextCashcowNumber = 1;
  WindModTable windMods{};
  int32_t shotTypeCycle = 0;

 private:
  // The sort centre: the player's ship's position, or the middle of the world.
  IntPoint SortCentre() const;
  int32_t FindEntryIndex(uint32_t id) const;
  // Null slot, null look-up, entry out of the list; deletes the entry, and the mobile when
  // deleteMobile is set.
  void RemoveEntry(int32_t index, uint16_t id, bool deleteMobile);
  // The land pass of a round of contact passes (0 for none). The sea test reads the land's
  // tiles and coast masks, which only a load writes, never the passes; so within a round a trial
  // outline whose polygons have not moved since its last test gives the same answer, and the
  // pass recalls it from the outline instead of testing again.
  bool LandPass(bool refresh, uint64_t round);
  // The ship pass of a round of contact passes (0 for none), which remembers from pass to pass
  // of the round the pairs that found no contact.
  bool ShipPass(uint64_t round);
  // The response to a contact that FindPairContact found; true when it rammed.
  bool RespondToContact(int slotA, int slotB, int contact, int pointIndex);
  // The update pass; true when a mobile flagged to go was removed.
  bool UpdatePass(uint32_t tick);
  void MovementPass();

  // The effect groups play only once Initialize has prepared them.
  bool effectGroupsReady_ = false;
  // Set while the destructor deletes the mobiles: nothing new is registered.
  bool closing_ = false;
  uint16_t nextId_ = 0;
  std::vector<CMobileObject*> mobileById_;
  std::unique_ptr<CMobileArray> entries_;
  std::array<CMobileArrayEntry*, kActiveSlots> active_{};
  // The base sailing factors of five nation families and fifteen classes.
  BaseFactorTable baseFactors_{};
  // What the contact test of a pair reads of one slot: the mobile, its flags and position, and
  // the placings of its outlines (which change with their bounds and hull).
  struct SlotView {
    const CMobileObject* mobile = nullptr;
    const COutlineMgr* trial = nullptr;
    const COutlineMgr* committed = nullptr;
    uint64_t trialPlacing = 0;
    uint64_t committedPlacing = 0;
    IntPoint position{};
    uint8_t flags = 0;
    friend bool operator==(const SlotView&, const SlotView&) = default;
  };
  // The ship pass's memory within a round: each slot's view when last read; the pairs (bit j of
  // entry i, i < j) whose trial bounds met then, once a sweep found them; and the pairs that
  // found no contact and whose views have not changed since.
  struct ShipPassState {
    uint64_t round = 0;
    std::array<SlotView, kActiveSlots> views{};
    bool meetsKept = false;
    std::array<uint64_t, kActiveSlots> meets{};
    std::array<uint64_t, kActiveSlots> quiet{};
  };
  ShipPassState shipPass_;
  // The hittable active mobiles' bounds, slot 47 down, gathered for a projectile pass.
  struct HitBoundsCache {
    struct Entry {
      plat::Rect bounds;
      int8_t slot;
    };
    bool passRunning = false;
    bool valid = false;
    int count = 0;
    std::array<Entry, kActiveSlots> entries{};
  };
  void GatherHitBounds() const;
  mutable HitBoundsCache hitBounds_;
  // The active slots in the order of the ship pass's last sweep; it decides nothing but how
  // long the next sweep's sort takes.
  std::array<uint8_t, kActiveSlots> sweepOrder_ = [] {
    std::array<uint8_t, kActiveSlots> order{};
    for (size_t slot = 0; slot < order.size(); ++slot) order[slot] = static_cast<uint8_t>(slot);
    return order;
  }();
};
