// The game's side of the simulation's and the views' interfaces.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "audio/Sound.h"
#include "graphics/Viewport.h"
#include "scene/LandView.h"
#include "sim/SimHost.h"

class CGame;

// Answers the simulation from the game and carries out what it tells: sounds through the sound
// manager, messages on the status line, images through the mobile graphics, views through the
// game's viewports and windows. The land's view tells the status line through it too.
class CGameSimHost final : public SimHost, public LandViewHost {
 public:
  explicit CGameSimHost(CGame& game) : game_(game) {}

  uint32_t MissionTick() const override;
  uint16_t ViewedMobileId() const override;
  plat::Rect MainViewRect() const override;
  bool SoundAvailable() const override;
  bool IsSoundPlaying(std::string_view file) const override;
  int32_t RunningCampaignMission() const override;
  int PlaySound(const SoundCue& cue) override;
  int PlayOneOf(std::span<const char* const> files, const DoublePoint* at) override;
  void StopSound(std::string_view file) override;
  void ShowStatusMessage(const std::string& text, uint16_t baseTicks) override;
  void ShowStatusMessageWhenIdle(const std::string& text, uint16_t baseTicks) override;
  void ExpireStatusMessage() override;
  void RequestChartDiscovery() override;
  void AddEffect(SeaEffect effect, const IntPoint& at) override;
  void AddMuzzleSmoke(const DoublePoint& at, double bearing) override;
  bool PostGameMessage(const CVeyraMessage& message) override;
  bool PostComputedOrder(const CVeyraMessage& message) override;
  void FollowMobile(uint16_t id) override;
  void ReleaseImage(CMobileObject& mobile) override;
  void MobileRemoved(CMobileObject& mobile) override;
  void AddCrewLosses(uint32_t ownLost, uint32_t hostileKilled) override;
  bool MissionInPlay() const override;
  bool ShowsShipSmokeAndFire() const override;
  void AddMovingEffect(SeaEffect effect, const IntPoint& at, const C2dVector& velocity) override;
  void AddToPlayerTally(uint32_t slot, PlayerTally tally) override;
  // The sea view's damage smoke and fire, and the player's ship back in play.
  void PlayersShipRespawned(int32_t classCode) override;
  // The sea view's reel state, the resource panel's page and the ship control panel's wheel.
  void ShowPlayersReelState(uint16_t state) override;
  void PlayersLineTookHold(uint16_t targetId) override;
  void PlayersLineSnapped() override;

 private:
  // The sound of a file below the data folder, loaded once and kept by its full path.
  CSound& SoundOf(std::string_view file);

  CGame& game_;
  std::map<std::string, std::unique_ptr<CSound>, std::less<>> sounds_;
};

// Answers the views from the game: the mission's state, the world's size and the mobiles.
class CGameViewHost final : public ViewportHost {
 public:
  explicit CGameViewHost(CGame& game) : game_(game) {}

  bool ViewsSplitAtWrap() const override;
  WorldSize ViewedWorldSize() const override;
  CMobileObject* FindViewedMobile(uint16_t id) const override;
  bool ViewedMobilePosition(uint16_t id, IntPoint& at) const override;

 private:
  CGame& game_;
};
