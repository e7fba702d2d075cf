// The main frame's handlers of the developer's commands: the instant reload, the spawns, the
// add-mobile dialog's record and the land collision damage toggle. Each runs inside the tick's
// message stream like any order, so a game given the same messages makes the same world; each
// is refused in a network game, where only one peer's developer asked.
#include <cstdint>

#include "base/VeyraMessage.h"
#include "core/AddMobileWords.h"
#include "core/Game.h"
#include "core/MainFrame.h"
#include "resources/Resources.h"
#include "sim/MobileContainer.h"
#include "sim/MobileShip.h"
#include "sim/SimContext.h"

namespace {
// The add-mobile command's point, off the world: the container takes a sea point near the
// player's ship instead.
constexpr int32_t kOffTheWorld = -1;
}  // namespace

intptr_t CMainFrame::OnDebugReloadAllGuns(uint32_t first, uint32_t) {
  if (game_ == nullptr || game_->IsNetworkGame()) return 0;
  auto* ship = dynamic_cast<CMobileShip*>(game_->GetShipById(MobileIdOf(first)));
  if (ship != nullptr) ship->GetGuns().LoadAllAtOnce();
  return 0;
}

intptr_t CMainFrame::OnDebugSpawn(uint32_t, uint32_t second) {
  if (game_ == nullptr || game_->IsNetworkGame() || game_->Mobiles() == nullptr) return 0;
  game_->Mobiles()->ApplySpawn(words::DecodeSpawn(second));
  return 0;
}

intptr_t CMainFrame::OnDebugAddMobileCrew(uint32_t, uint32_t second) {
  if (game_ == nullptr || game_->IsNetworkGame()) return 0;
  pendingAddMobileCrew_ = second;
  return 0;
}

intptr_t CMainFrame::OnDebugAddMobile(uint32_t first, uint32_t second) {
  // The crew's word goes with this message whatever becomes of it; without one the record's
  // own spread stands.
  const uint32_t crew = pendingAddMobileCrew_.value_or(words::EncodeAddMobile(addmobile::ToWords({})).crew.second);
  pendingAddMobileCrew_.reset();
  if (game_ == nullptr || game_->IsNetworkGame() || game_->Mobiles() == nullptr) return 0;
  const AddMobileRequest request = addmobile::FromWords(words::DecodeAddMobile(crew, {first, second}));
  game_->Mobiles()->AddRequestedMobile(request, kOffTheWorld, kOffTheWorld);
  return 0;
}

intptr_t CMainFrame::OnDebugLandCollisionDamage(uint32_t, uint32_t second) {
  if (game_ == nullptr || game_->IsNetworkGame() || game_->Mobiles() == nullptr) return 0;
  game_->Mobiles()->landCollisionDamage = second != 0 ? 1 : 0;
  return 0;
}

bool CMainFrame::TranslateDeveloperKey(uint32_t key) {
  if (game_ == nullptr || game_->IsNetworkGame() || (game_->Rules().cheatFlags & cheat::kDebugInfo) == 0) return false;
  for (const res::Accelerator& a : res::kDeveloperKeys) {
    if (a.key != key) continue;
    send(plat::msg::Command, a.command, 0);
    return true;
  }
  return false;
}
