// The simulation's one door to the running game and the windows: what it asks and what it tells.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/Geometry.h"
#include "platform/Geometry.h"

class CMobileObject;
class CVeyraMessage;

// A sound the simulation asks for: a file below the data folder ("Sounds\Seagull.wav"), at a
// world position or not placed, at a volume in hundredths of a decibel (0 as recorded), once
// or looping.
struct SoundCue {
  std::string_view file;
  const DoublePoint* at = nullptr;
  int32_t volume = 0;
  bool loop = false;
};

// The sea view's effects that the simulation starts.
enum class SeaEffect : uint8_t {
  kSplash,         // a projectile's flight ends over sea
  kLandHitMarker,  // a gun shot falls on land
  // The damage model's effects.
  kSplinters,  // a heavy hit on a hull, flying on with the shot
  kShipSunk,   // a ship has gone down
};

// The debriefing tallies of a player slot that the damage model and the ports raise.
enum class PlayerTally : uint8_t { kShotsFired, kShotsHit, kShipsSunk, kGarrisonsEmptied, kPortsOccupied };

// The game layer implements this; tests use a recording stand-in. Lock-step: nothing called
// through it may change simulation state, and no answer it gives may steer the simulation, so
// that every peer computes the same whatever its view, its windows and its sound device do.
// The answers are for sounds, messages and views only, except the running mission's own facts
// (its tick, which campaign mission it is), which every peer shares.
// The base of a status text's showing time that nearly every text of the game is shown with.
constexpr uint16_t kStatusTextBase = 32;

class SimHost {
 public:
  virtual ~SimHost() = default;

  // --- What the simulation asks -----------------------------------------------------------
  // The running mission's tick counter; 0 without a mission.
  virtual uint32_t MissionTick() const = 0;
  // The mobile the local main view follows; 0xFFFF when it follows none.
  virtual uint16_t ViewedMobileId() const = 0;
  // The world rectangle the local main view shows; empty without one.
  virtual plat::Rect MainViewRect() const = 0;
  // Whether sounds can be heard at all (a sound device and the sound option).
  virtual bool SoundAvailable() const = 0;
  virtual bool IsSoundPlaying(std::string_view file) const = 0;
  // The running campaign mission's index counted from 0; -1 when the running mission is no
  // campaign mission, or none runs.
  virtual int32_t RunningCampaignMission() const = 0;

  // --- What the simulation tells ----------------------------------------------------------
  // Plays a sound; the sound manager's answer (1 when it played or had nothing to play).
  virtual int PlaySound(const SoundCue& cue) = 0;
  // Plays one of the files, picked at random by the cosmetic generator.
  virtual int PlayOneOf(std::span<const char* const> files, const DoublePoint* at) = 0;
  // Stops a sound of that file that plays; nothing when none does.
  virtual void StopSound(std::string_view file) = 0;
  // Shows a text on the sea view's status line for a time that grows with its length.
  virtual void ShowStatusMessage(const std::string& text, uint16_t baseTicks) = 0;
  // The same, only when the status line is idle (no text, or its time is up); otherwise the
  // text shown stays and this one is dropped.
  virtual void ShowStatusMessageWhenIdle(const std::string& text, uint16_t baseTicks) = 0;
  // The status line keeps its text but its time is up, so the line counts as idle (the land's
  // chart message once its pictures have loaded).
  virtual void ExpireStatusMessage() = 0;
  // The player's ship has moved far enough for the chart to let the land discover the ports near
  // it when the chart is next drawn.
  virtual void RequestChartDiscovery() = 0;
  virtual void AddEffect(SeaEffect effect, const IntPoint& at) = 0;
  // The sea view's muzzle smoke at a gun's muzzle along its bearing in degrees (shown with the
  // cannon-fire option), for a ship's gun or a battery.
  virtual void AddMuzzleSmoke(const DoublePoint& at, double bearing) = 0;
  // Hands a command to the game's router, like every command of the game.
  virtual bool PostGameMessage(const CVeyraMessage& message) = 0;
  // An order every peer computes alike from the shared state (a computer captain's order for its
  // own mobile, the heading asked for again after a push), routed as the player's orders are. In
  // a network game only the host's peer puts it into the stream and the others drop it (false);
  // otherwise each peer's copy would arrive, and a volley or a furl step would apply once per peer.
  virtual bool PostComputedOrder(const CVeyraMessage& message) = 0;
  // The local views follow another mobile (a sunk ship's sinker).
  virtual void FollowMobile(uint16_t id) = 0;
  // A mobile leaves the sea (removed, asleep or hoisted aboard): its picture goes.
  virtual void ReleaseImage(CMobileObject& mobile) = 0;
  // A mobile is removed from the game: the views stop following it.
  virtual void MobileRemoved(CMobileObject& mobile) = 0;
  // The single-player debriefing's tally: men lost from the player's own crew, and men of
  // hostile ships killed by the player's ship.
  virtual void AddCrewLosses(uint32_t ownLost, uint32_t hostileKilled) = 0;

  // --- Hits, sinkings and survivors ---------------------------------------------------------
  // A mission runs and none is loading: a ship that leaves the world now puts out its
  // survivors. A fact of the running mission, which every peer shares.
  virtual bool MissionInPlay() const = 0;
  // The ship smoke-and-fire option: a heavy hit on a hull throws splinters.
  virtual bool ShowsShipSmokeAndFire() const = 0;
  // An effect that flies on with a velocity in world units a tick.
  virtual void AddMovingEffect(SeaEffect effect, const IntPoint& at, const C2dVector& velocity) = 0;
  // A player slot's tally grows by one.
  virtual void AddToPlayerTally(uint32_t slot, PlayerTally tally) = 0;

  // --- The player's ship ----------------------------------------------------------------------
  // The local player's ship is back in play as a class: the sea view's task bar takes that
  // ship type and the ship control panel reads the ship again.
  virtual void PlayersShipRespawned(int32_t classCode) = 0;

  // --- The player's grappling line ----------------------------------------------------------
  // What the local views show of the line the player's ship threw; the line itself is the
  // simulation's, the same on every peer. The sea view's reel state (0 none, 1 holds, 2 reeling
  // in).
  virtual void ShowPlayersReelState(uint16_t state) = 0;
  // The line took hold of a mobile: the resource panel shows that mobile and a held wheel is
  // let go.
  virtual void PlayersLineTookHold(uint16_t targetId) = 0;
  // The line snapped: the resource panel goes back to its first page.
  virtual void PlayersLineSnapped() = 0;
};

// A host that hears nothing and answers "none": the simulation runs on it where no game is.
class NullSimHost final : public SimHost {
 public:
  uint32_t MissionTick() const override { return 0; }
  uint16_t ViewedMobileId() const override { return 0xFFFF; }
  plat::Rect MainViewRect() const override { return {}; }
  bool SoundAvailable() const override { return false; }
  bool IsSoundPlaying(std::string_view) const override { return false; }
  int32_t RunningCampaignMission() const override { return -1; }
  int PlaySound(const SoundCue&) override { return 1; }
  int PlayOneOf(std::span<const char* const>, const DoublePoint*) override { return 1; }
  void StopSound(std::string_view) override {}
  void ShowStatusMessage(const std::string&, uint16_t) override {}
  void ShowStatusMessageWhenIdle(const std::string&, uint16_t) override {}
  void ExpireStatusMessage() override {}
  void RequestChartDiscovery() override {}
  void AddEffect(SeaEffect, const IntPoint&) override {}
  void AddMuzzleSmoke(const DoublePoint&, double) override {}
  bool PostGameMessage(const CVeyraMessage&) override { return false; }
  bool PostComputedOrder(const CVeyraMessage&) override { return false; }
  void FollowMobile(uint16_t) override {}
  void ReleaseImage(CMobileObject&) override {}
  void MobileRemoved(CMobileObject&) override {}
  void AddCrewLosses(uint32_t, uint32_t) override {}
  bool MissionInPlay() const override { return false; }
  bool ShowsShipSmokeAndFire() const override { return false; }
  void AddMovingEffect(SeaEffect, const IntPoint&, const C2dVector&) override {}
  void AddToPlayerTally(uint32_t, PlayerTally) override {}
  void PlayersShipRespawned(int32_t) override {}
  void ShowPlayersReelState(uint16_t) override {}
  void PlayersLineTookHold(uint16_t) override {}
  void PlayersLineSnapped() override {}
};
