// The cheats the keys complete: a flag of the game's rules, the player's ship's collision flags
// or the sea's picture.
#include "core/Game.h"
#include "graphics/SeaRenderer.h"
#include "platform/System.h"
#include "sim/MobileObject.h"

namespace {

// The status line's time for the cheat keys' words.
constexpr uint16_t kCheatMessageTicks = 32;

}  // namespace

void CGame::ApplyCheat() {
  // Mended: the keys are this machine's alone, so a network game polls none; a cheat there
  // would put the peers out of step.
  if (IsNetworkGame()) return;
  const CCheatKeys::Poll poll = cheatKeys_.PollKeys(plat::System::current().keyboard());
  if (!poll.debugText.empty()) plat::debugOutput(poll.debugText);
  if (!poll.statusText.empty()) ShowStatusMessage(poll.statusText, kCheatMessageTicks);
  uint8_t& flags = sim_.rules.cheatFlags;
  auto toggle = [&flags](uint8_t bit) { flags = static_cast<uint8_t>(flags ^ bit); };
  auto togglePlayerFlag = [this](uint8_t bit) {
    CMobileObject* player = PlayerMobile();
    if (player == nullptr) return;
    if ((player->GetFlags() & bit) != 0)
      player->ClearFlags(bit);
    else
      player->SetFlags(bit);
  };
  switch (poll.cheat) {
    case CCheatKeys::kInstantReloadCheat: toggle(cheat::kInstantReload); break;
    case CCheatKeys::kRakeShotsCheat: toggle(cheat::kRakeShots); break;
    case CCheatKeys::kLandAndShipCollisionCheat:
      toggle(cheat::kLandAndShipCollision);
      togglePlayerFlag(mobileflag::kCollides);
      break;
    case CCheatKeys::kShotCollisionCheat:
      toggle(cheat::kShotCollision);
      togglePlayerFlag(mobileflag::kHittable);
      break;
    case CCheatKeys::kOutboardMotorCheat: toggle(cheat::kOutboardMotor); break;
    case CCheatKeys::kDebugInfoCheat: toggle(cheat::kDebugInfo); break;
    case CCheatKeys::kChangeSeaTextureCheat:
      if (sea_ != nullptr && sea_->Texture() != nullptr) {
        CSeaTexture& texture = *sea_->Texture();
        texture.current = static_cast<uint32_t>((texture.current + 1) % CSeaTexture::kPictureFiles.size());
      }
      break;
    default: break;
  }
}
