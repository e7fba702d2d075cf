// A stand-in for the game above the simulation: it records what the simulation tells it and
// answers what a test sets.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/VeyraMessage.h"
#include "sim/MobileObject.h"
#include "scene/LandView.h"
#include "sim/SimHost.h"

namespace simtest {

// It records what the land's view tells the status line with the simulation's messages.
class RecordingSimHost final : public SimHost, public LandViewHost {
 public:
  struct Sound {
    std::string file;
    bool placed = false;
    DoublePoint at;
    int32_t volume = 0;
    bool loop = false;
  };

  // --- What the test sets ---
  uint32_t missionTick = 0;
  uint16_t viewedId = kNoMobile;
  plat::Rect viewRect;
  bool soundAvailable = false;
  // A status line still showing a text drops the texts that wait for it to be idle.
  bool statusLineBusy = false;
  int32_t campaignMission = -1;  // the running campaign mission's index; -1 none
  bool missionInPlay = false;  // no mission runs unless a test says so
  bool smokeAndFire = false;

  // --- What the simulation told ---
  std::vector<Sound> sounds;
  std::vector<std::pair<std::string, uint16_t>> messages;
  uint32_t expiredMessages = 0;  // times the status line's time was ended
  uint32_t chartDiscoveryRequests = 0;
  std::vector<std::pair<SeaEffect, IntPoint>> effects;
  std::vector<uint32_t> shotsCounted;  // the player slot of each shot counted
  std::vector<std::pair<DoublePoint, double>> muzzleSmoke;  // where and along which bearing
  std::vector<uint32_t> postedTypes;
  std::vector<MessageWords> postedWords;  // the words of each posted message, in order
  uint32_t computedOrders = 0;            // of them, the orders every peer computes alike
  std::vector<uint16_t> followed;
  std::vector<uint16_t> released;
  std::vector<uint16_t> removed;
  std::set<std::string> looping;
  std::vector<std::string> stopped;
  uint32_t crewLost = 0;
  uint32_t crewKilled = 0;
  struct MovingEffect {
    SeaEffect effect;
    IntPoint at;
    C2dVector velocity;
  };
  std::vector<MovingEffect> movingEffects;
  // By player slot: shots that hit, ships sunk and port buildings emptied.
  std::array<uint32_t, 8> shotsHit{};
  std::array<uint32_t, 8> shipsSunk{};
  std::array<uint32_t, 8> garrisonsEmptied{};
  std::array<uint32_t, 8> portsOccupied{};
  std::vector<uint32_t> shotsHitSlots;  // the slot of each shot that hit, in order
  // The classes the player's ship was put back into play as.
  std::vector<int32_t> playerRespawns;
  // The player's grappling line: the reel states shown, the mobiles it took hold of, its snaps.
  std::vector<uint16_t> reelStates;
  std::vector<uint16_t> linesHeld;
  uint32_t linesSnapped = 0;

  uint32_t MissionTick() const override { return missionTick; }
  uint16_t ViewedMobileId() const override { return viewedId; }
  plat::Rect MainViewRect() const override { return viewRect; }
  bool SoundAvailable() const override { return soundAvailable; }
  bool IsSoundPlaying(std::string_view file) const override { return looping.count(std::string(file)) != 0; }
  int32_t RunningCampaignMission() const override { return campaignMission; }
  int PlaySound(const SoundCue& cue) override {
    sounds.push_back({std::string(cue.file), cue.at != nullptr, cue.at != nullptr ? *cue.at : DoublePoint{}, cue.volume,
                      cue.loop});
    if (cue.loop) looping.insert(std::string(cue.file));
    return 1;
  }
  int PlayOneOf(std::span<const char* const> files, const DoublePoint* at) override {
    return files.empty() ? 0 : PlaySound({files.front(), at});
  }
  void StopSound(std::string_view file) override {
    stopped.emplace_back(file);
    looping.erase(std::string(file));
  }
  void ShowStatusMessage(const std::string& text, uint16_t baseTicks) override { messages.emplace_back(text, baseTicks); }
  void ShowStatusMessageWhenIdle(const std::string& text, uint16_t baseTicks) override {
    if (!statusLineBusy) ShowStatusMessage(text, baseTicks);
  }
  void ExpireStatusMessage() override { ++expiredMessages; }
  void RequestChartDiscovery() override { ++chartDiscoveryRequests; }
  void AddEffect(SeaEffect effect, const IntPoint& at) override { effects.emplace_back(effect, at); }
  void AddMuzzleSmoke(const DoublePoint& at, double bearing) override { muzzleSmoke.emplace_back(at, bearing); }
  bool PostGameMessage(const CVeyraMessage& message) override {
    postedTypes.push_back(message.GetMessageType());
    postedWords.push_back(message.Words());
    return true;
  }
  // Orders every peer computes are recorded with the rest, and counted on their own.
  bool PostComputedOrder(const CVeyraMessage& message) override {
    ++computedOrders;
    return PostGameMessage(message);
  }
  void FollowMobile(uint16_t id) override { followed.push_back(id); }
  void ReleaseImage(CMobileObject& mobile) override { released.push_back(mobile.GetId()); }
  void MobileRemoved(CMobileObject& mobile) override { removed.push_back(mobile.GetId()); }
  void AddCrewLosses(uint32_t ownLost, uint32_t hostileKilled) override {
    crewLost += ownLost;
    crewKilled += hostileKilled;
  }
  bool MissionInPlay() const override { return missionInPlay; }
  bool ShowsShipSmokeAndFire() const override { return smokeAndFire; }
  void AddMovingEffect(SeaEffect effect, const IntPoint& at, const C2dVector& velocity) override {
    movingEffects.push_back({effect, at, velocity});
  }
  void AddToPlayerTally(uint32_t slot, PlayerTally tally) override {
    if (tally == PlayerTally::kShotsFired) {
      shotsCounted.push_back(slot);
      return;
    }
    if (tally == PlayerTally::kShotsHit) shotsHitSlots.push_back(slot);
    if (slot >= shotsHit.size()) return;
    ++(tally == PlayerTally::kShotsHit           ? shotsHit
       : tally == PlayerTally::kGarrisonsEmptied ? garrisonsEmptied
       : tally == PlayerTally::kPortsOccupied    ? portsOccupied
                                                 : shipsSunk)[slot];
  }
  void PlayersShipRespawned(int32_t classCode) override { playerRespawns.push_back(classCode); }
  void ShowPlayersReelState(uint16_t state) override { reelStates.push_back(state); }
  void PlayersLineTookHold(uint16_t targetId) override { linesHeld.push_back(targetId); }
  void PlayersLineSnapped() override { ++linesSnapped; }

  // The files played so far, in order.
  std::vector<std::string> SoundFiles() const {
    std::vector<std::string> files;
    for (const Sound& s : sounds) files.push_back(s.file);
    return files;
  }
};

}  // namespace simtest
