// The game's side of the simulation's and the views' interfaces.
#include "core/GameHosts.h"

#include <cmath>

#include "core/Game.h"
#include "core/GameUi.h"
#include "core/MessageRouter.h"
#include "core/Mission.h"
#include "graphics/SeaRenderer.h"
#include "scene/LandView.h"
#include "scene/MobileGraphicMgr.h"
#include "platform/System.h"
#include "sim/Land.h"
#include "sim/MobileObject.h"
#include "sim/World.h"

// --- The simulation's host -----------------------------------------------------------------------

uint32_t CGameSimHost::MissionTick() const {
  const CMission* mission = game_.Mission();
  // A caller cannot tell a missing mission from one whose counter stands at 0.
  return mission != nullptr ? mission->tickCounter : 0;
}

uint16_t CGameSimHost::ViewedMobileId() const {
  const CViewport* view = game_.MainViewport();
  return view != nullptr ? view->TrackedId() : kNoMobile;
}

plat::Rect CGameSimHost::MainViewRect() const {
  const CViewport* view = game_.MainViewport();
  return view != nullptr ? view->ViewRect() : plat::Rect{};
}

bool CGameSimHost::SoundAvailable() const { return CSound::SoundAvailable(); }

bool CGameSimHost::IsSoundPlaying(std::string_view file) const {
  // The key must be built just as in SoundOf, data folder first, or the lookup misses. Asking
  // never loads a sound: one that was not played before simply counts as not playing.
  const auto found = sounds_.find(game_.DataFolder() + std::string(file));
  return found != sounds_.end() && found->second->IsPlaying();
}

int32_t CGameSimHost::RunningCampaignMission() const {
  const CMission* mission = game_.Mission();
  // Index 0 is a real campaign mission, so -1 has to stand for "none"; it covers both no mission
  // at all and a mission outside a campaign.
  return mission != nullptr && mission->campaignMission != 0 ? static_cast<int32_t>(mission->missionIndex) : -1;
}

CSound& CGameSimHost::SoundOf(std::string_view file) {
  const std::string path = game_.DataFolder() + std::string(file);
  auto found = sounds_.find(path);
  // The map owns the sound, and nothing here erases an entry, so the reference handed out outlives
  // the call and the next cue for the same file reuses the object.
  if (found == sounds_.end()) found = sounds_.emplace(path, std::make_unique<CSound>(path, false)).first;
  return *found->second;
}

int CGameSimHost::PlaySound(const SoundCue& cue) {
  CSound& sound = SoundOf(cue.file);
  // Volume 0 means "leave it as it is", not silence. As the sound object is shared by all cues for
  // its file, a cue without a volume does not reset what an earlier one set.
  if (cue.volume != 0) sound.SetVolume(cue.volume);
  // A looping cue leaves here, before any position is looked at, so its point has no effect and
  // the listener stays where it was.
  if (cue.loop) return sound.PlaySoundContinuously();
  // The listener is the main view's followed point as the sound is asked for.
  if (const CViewport* view = game_.MainViewport(); view != nullptr && cue.at != nullptr)
    CSound::SetListener(view->Followed().x, view->Followed().y);
  return cue.at != nullptr ? sound.PlayPositionalSound(&cue.at->x, &cue.at->y) : sound.PlaySoundOnce();
}

int CGameSimHost::PlayOneOf(std::span<const char* const> files, const DoublePoint* at) {
  // This must come before the pick: an empty list has no files[0] to fall back on.
  if (files.empty()) return 0;
  // Which of them plays is cosmetic: the cosmetic generator picks, never the game table.
  size_t pick = 0;
  if (files.size() > 1) {
    plat::System* system = plat::System::currentOrNull();
    // The remainder keeps the pick inside the list: with 3 files a draw of 7 gives 7 % 3 = 1, the
    // second file. Without a system the first one plays.
    pick = system != nullptr ? static_cast<size_t>(system->cosmeticRandom().next()) % files.size() : 0;
  }
  return PlaySound({files[pick], at});
}

void CGameSimHost::StopSound(std::string_view file) {
  const auto found = sounds_.find(game_.DataFolder() + std::string(file));
  if (found != sounds_.end() && found->second->IsPlaying()) found->second->Stop();
}

void CGameSimHost::ShowStatusMessage(const std::string& text, uint16_t baseTicks) {
  game_.ShowStatusMessage(text, baseTicks);
}

void CGameSimHost::ShowStatusMessageWhenIdle(const std::string& text, uint16_t baseTicks) {
  game_.ShowStatusMessageWhenIdle(text, baseTicks);
}

void CGameSimHost::ExpireStatusMessage() {
  game_.Ui().seaView.ExpireStatusMessage();
}

void CGameSimHost::RequestChartDiscovery() {
  game_.Ui().chart.RequestChartDiscovery();
}

// A splash falls on the sea, a shot's mark on the land (the land's picture, never its state);
// the sea view takes the effects it shows.
void CGameSimHost::AddEffect(SeaEffect effect, const IntPoint& at) {
  // A splash goes on to the sea view below as well, whereas a land hit marker ends in its own
  // branch and never reaches that view, even when there is no land view to mark.
  if (effect == SeaEffect::kSplash && game_.Sea() != nullptr) game_.Sea()->AddSplash(at);
  if (effect == SeaEffect::kLandHitMarker) {
    if (CLandView* view = game_.LandView()) view->MarkHitAt(at);
    return;
  }
  game_.Ui().seaView.AddSeaViewEffect(effect, at, {});
}

void CGameSimHost::AddMuzzleSmoke(const DoublePoint& at, double bearing) {
  if ((game_.options.word & GameOptions::kCannonFire) == 0) return;
  const double radians = bearing * kDegreesToRadians;
  const CWorld* world = game_.World();
  // The bearing in degrees becomes a unit vector that turns clockwise from negative y: 0 gives (0,
  // -1), 90 gives (1, 0) and 180 gives (0, 1). Without a world the smoke gets a default wind.
  game_.Ui().seaView.AddCannonSmoke(at, world != nullptr ? world->GetWindVector() : C2dVector{},
                                    {std::sin(radians), -std::cos(radians)});
}

bool CGameSimHost::PostGameMessage(const CVeyraMessage& message) { return game_.PostGameMessage(message); }

bool CGameSimHost::PostComputedOrder(const CVeyraMessage& message) {
  const CMessageRouter* router = game_.GetRouter();
  // In a network game only the hosting machine may post a computed order; a peer, or a machine
  // without a router, gets false and nothing is sent. Outside a network game the order is posted
  // directly.
  if (game_.IsNetworkGame() && (router == nullptr || !router->HostsGame())) return false;
  return game_.PostGameMessage(message);
}

void CGameSimHost::FollowMobile(uint16_t id) {
  // The list may hold empty places, hence the null check. The sea view keeps a followed id of its
  // own and has to be told separately, or it would go on following the old mobile.
  for (CViewport* view : game_.FollowingViews())
    if (view != nullptr) view->SetTrackedId(id);
  game_.Ui().seaView.SetSeaViewFollowedId(id);
}

void CGameSimHost::ReleaseImage(CMobileObject& mobile) {
  if (CMobileGraphicMgr* graphics = game_.MobileGraphics()) graphics->RemoveImage(&mobile);
}

void CGameSimHost::MobileRemoved(CMobileObject& mobile) { game_.OnMobileRemoved(&mobile); }

void CGameSimHost::AddCrewLosses(uint32_t ownLost, uint32_t hostileKilled) {
  // With no valid local slot the losses are dropped, which also keeps the index below inside the
  // slots.
  if (game_.players.local >= game_.players.slots.size()) return;
  PlayerSlot& slot = game_.players.slots[game_.players.local];
  slot.ownCrewKilled = static_cast<uint16_t>(slot.ownCrewKilled + ownLost);
  slot.hostileCrewKilled += hostileKilled;
}

// LoadMission holds flow.loading at 1 while land and ships are read and clears it after a
// successful load, so a half-built mission does not count as in play.
bool CGameSimHost::MissionInPlay() const { return !game_.IsMissionHalted() && game_.flow.loading == 0; }

bool CGameSimHost::ShowsShipSmokeAndFire() const {
  return (game_.options.word & GameOptions::kShipSmokeAndFire) != 0;
}

void CGameSimHost::AddMovingEffect(SeaEffect effect, const IntPoint& at, const C2dVector& velocity) {
  game_.Ui().seaView.AddSeaViewEffect(effect, at, velocity);
}

void CGameSimHost::AddToPlayerTally(uint32_t slot, PlayerTally tally) {
  PlayerSlot* player = game_.GetPlayerSlot(slot);
  if (player == nullptr) return;
  // The reference picks the one counter to raise. The last branch takes every tally not named
  // above it, so a new PlayerTally value would count as a hostile ship sunk until it gets a branch
  // of its own.
  uint16_t& count = tally == PlayerTally::kShotsFired        ? player->shotsFired
                    : tally == PlayerTally::kShotsHit         ? player->shotsHit
                    : tally == PlayerTally::kGarrisonsEmptied ? player->garrisonsEmptied
                    : tally == PlayerTally::kPortsOccupied    ? player->portsOccupied
                                                              : player->hostileShipsSunk;
  // The count is cut back to 16 bits, so one more after 65535 gives 0.
  count = static_cast<uint16_t>(count + 1);
}

void CGameSimHost::PlayersShipRespawned(int32_t classCode) {
  game_.Ui().seaView.SetSeaViewTaskBarShipType(classCode);
  game_.Ui().shipPanel.SyncShipPanel();
}

// The sea view sends its reel state on as the game message itself while it follows the player's
// ship; the state it sends is the one the simulation has already set on every peer. A state it
// shows already is not sent again: a ram tells it on every contact pass.
void CGameSimHost::ShowPlayersReelState(uint16_t state) {
  SeaViewUi& seaView = game_.Ui().seaView;
  if (seaView.SeaViewReelState() != state) seaView.SetSeaViewReelState(state);
}

void CGameSimHost::PlayersLineTookHold(uint16_t targetId) {
  // Mended: the panel's ship page opened without its ship; it shows the grappled one.
  game_.Ui().playWindows.ShowShipInfo(targetId);
  game_.Ui().shipPanel.ReleaseWheelHold();
}

// Only the panel's page changes here; the wheel hold released in PlayersLineTookHold is left
// alone.
void CGameSimHost::PlayersLineSnapped() { game_.Ui().playWindows.SetResourcePage(0); }

// --- The views' host -----------------------------------------------------------------------------

bool CGameViewHost::ViewsSplitAtWrap() const { return game_.IsMissionRunning(); }

WorldSize CGameViewHost::ViewedWorldSize() const { return game_.Sim().worldSize; }

// The result may be null, and the views get a plain pointer they do not own.
CMobileObject* CGameViewHost::FindViewedMobile(uint16_t id) const { return game_.GetMobileById(id); }

bool CGameViewHost::ViewedMobilePosition(uint16_t id, IntPoint& at) const {
  const CMobileObject* mobile = game_.GetMobileById(id);
  // On false the caller's point is left untouched, so it must not be read as a position unless the
  // result is true.
  if (mobile == nullptr) return false;
  at = mobile->GetPosition();
  return true;
}
