// The mission's ships: the player's ship and the mission ships of the world file, their ids and special items.
#include <array>

#include "core/Game.h"
#include "core/Mission.h"
#include "base/Nations.h"
#include "base/RandomTable.h"
#include "graphics/Viewport.h"
#include "sim/Launch.h"
#include "sim/MobileContainer.h"
#include "sim/MobileFactoryShips.h"
#include "sim/MobileShip.h"
#include "sim/MobileWithSails.h"
#include "sim/SpecialItems.h"
#include "sim/WaypointRoute.h"

namespace {

// The player's ship choice 1..10 to its class code: the launch, the warships from the
// smallest up, then the small and the large merchant.
constexpr std::array<int32_t, 10> kPlayerChoiceClasses = {kClassLaunch,     kClass10Gunner,      kClass12Gunner,
                                                          kClass18Gunner,   kClass38Gunner,      kClass74Gunner,
                                                          kClass100Gunner,  kClass120Gunner,     kClassMerchantSmall,
                                                          kClassMerchantLarge};

// A mission ship's kind 0..14 to its class code: canoes, the warships from the smallest up,
// the two merchants, the whales and the icebergs.
constexpr std::array<int32_t, 15> kMissionKindClasses = {
    kClassCanoe,          kClassCanoe,      kClass10Gunner,     kClass12Gunner,   kClass18Gunner,
    kClass38Gunner,       kClass74Gunner,   kClass100Gunner,    kClass120Gunner,  kClassMerchantSmall,
    kClassMerchantLarge,  kClassWhaleSmall, kClassWhaleLarge,   kClassIcebergSmall, kClassIcebergLarge};

// The creation settings of every player's ship: reach, AI level, not AI-controlled.
constexpr uint32_t kPlayerShipQuality = 2;
constexpr uint8_t kPlayerShipSetting = 2;

constexpr const char* kUnnamedShip = "I HAVE NO NAME YET";
constexpr const char* kHelpCaptain = "crewhelp";
constexpr const char* kEscortPrefix = "P ";
constexpr const char* kGhostShipName = "Ghost Ship";
constexpr int32_t kGhostNation = 0;
constexpr uint32_t kWorldFileGhostKind = 2;

bool IsNativeNation(int32_t nation) { return nation == 6 || nation == 7; }

}  // namespace

void CMission::ReserveShipIds(uint32_t n) {
  reservedShipIds += n;
  if (game_.Mobiles() != nullptr) game_.Mobiles()->ReserveSlots(n);
}

bool CMission::GiveSpecialItem(uint16_t id, uint32_t item) {
  if (id >= reservedShipIds || item >= 16) return false;
  // Mended: item 0 names no entry of the table; it is refused like the numbers above 15.
  const MissionSpecialItem* entry = GetMissionSpecialItem(static_cast<int32_t>(item));
  CMobileObject* ship = game_.GetMobileById(id);
  if (entry == nullptr || ship == nullptr) return false;
  // The ship is woken (and kept awake) so that it has a hold to take the crate.
  ship->AddCargoItem(entry->kind, entry->value, entry->contents, entry->count, true);
  return true;
}

bool CMission::CreatePlayerShip(int32_t nation, int32_t choice, const std::string& shipName,
                                const std::string& captainName, const WaypointRouteRecord& route) {
  if (game_.Mobiles() == nullptr) return false;
  CMobileContainer& container = *game_.Mobiles();
  std::string ship = shipName;
  std::string captain = captainName;
  uint32_t slotIndex = 0;
  if (campaignMission == 0) {
    // Player i's ship takes mobile id i: the slot is the one of the next id.
    slotIndex = container.GetIdCount();
    const PlayerSlot* slot = game_.GetPlayerSlot(slotIndex);
    if (slot == nullptr) return false;  // mended: an id beyond the eight slots has no player
    nation = slot->playerInfo & 0x0F;
    choice = 8 - (slot->playerInfo >> 4);
    ship = kUnnamedShip;
    captain = slot->name;
  }
  // Mended: a peer's nation beyond the fourteen would index past the relation table.
  if (choice < 1 || choice > static_cast<int32_t>(kPlayerChoiceClasses.size()) || !nations::IsNation(nation)) return false;
  const int32_t classCode = kPlayerChoiceClasses[static_cast<size_t>(choice - 1)];
  CMobileObject* mobile = nullptr;
  CMobileShip* gunShip = nullptr;
  CMobileWithSails* sailShip = nullptr;
  if (classCode == kClassLaunch) {
    mobile = CreateLaunch(container, captain, 0, route.count > 0 ? route.points[0] : IntPoint{}, 0.0, false, nation);
  } else if (classCode >= kClassMerchantLarge) {
    mobile = sailShip = CreateSailingShip(container, captain, ship, classCode, nation, kPlayerShipQuality, kPlayerShipSetting, false);
  } else {
    mobile = sailShip = gunShip = CreateShip(container, captain, ship, classCode, nation, kPlayerShipQuality, kPlayerShipSetting, false);
  }
  if (mobile == nullptr) return false;
  bool own = true;
  if (campaignMission == 0) {
    game_.SetPlayerSlotMobileId(slotIndex, mobile->GetId());
    // Only the local player's ship is followed by this peer's views; the ships themselves are
    // the same on every peer.
    own = slotIndex == game_.LocalPlayerIndex();
  }
  if (own) {
    game_.SetPlayerShipPointers(gunShip, sailShip, mobile);
    for (CViewport* view : game_.FollowingViews()) {
      if (view == nullptr) continue;
      view->Follow(mobile->GetId());
    }
    // The chart window follows it too, once it exists.
  }
  if (sailShip != nullptr) sailShip->GetSails().SetSailSetting(0.0);
  mobile->SetRoute(route, true);
  return true;
}

bool CMission::CreateMissionShip(int32_t nation, int32_t kind, const std::string& shipName, const std::string& captainName,
                                 const std::string& description, const WaypointRouteRecord& route, int32_t extra,
                                 int32_t skill) {
  if (game_.Mobiles() == nullptr) return false;
  CMobileContainer& container = *game_.Mobiles();
  const IntPoint first = route.count > 0 ? route.points[0] : IntPoint{};
  // A record that starts exactly where a mobile already lies removes that mobile instead.
  if (const CMobileArray* entries = container.GetEntries()) {
    for (int32_t i = 0; i < entries->GetSize(); ++i) {
      const CMobileArrayEntry* entry = entries->GetAt(i);
      if (entry == nullptr) break;
      CMobileObject* mobile = entry->mobile;
      if (mobile == nullptr) return false;
      if (mobile->GetPosition() != first) continue;
      const uint16_t id = mobile->GetId();
      // Mended: removing the player's ship without a word left the game pointing at it; the
      // views and the game let go of it first.
      if (mobile == game_.PlayerMobile()) {
        game_.OnMobileRemoved(mobile);
        game_.SetPlayerShipPointers(nullptr, nullptr, nullptr);
      }
      for (PlayerSlot& slot : game_.players.slots)
        if (slot.mobileId == id) slot.mobileId = kNoMobile;
      container.DeleteMobile(id);
      if (reservedShipIds > 0) --reservedShipIds;
      return true;
    }
  }
  const bool boatKind = kind == 0 || kind == 1;
  const bool nativeMerchant = IsNativeNation(nation) && (kind == 9 || kind == 10);
  if ((boatKind && captainName.find(kHelpCaptain) != std::string::npos) || nativeMerchant) {
    if (boatKind) AddHelp(first.x, first.y, description);
    // The record keeps its id, so that the later ships keep their numbers.
    container.ReserveId();
    return true;
  }
  if (kind < 0 || kind >= static_cast<int32_t>(kMissionKindClasses.size())) return false;
  const int32_t classCode = kMissionKindClasses[static_cast<size_t>(kind)];
  // Whales and icebergs come only from the world's spawns.
  if (classCode >= kClassWhaleLarge) return false;
  const int32_t level = skill == 0 ? GameRandomByte() % 3 : skill - 1;
  std::string captain = captainName;
  std::string ship = shipName;
  if (classCode == kClass38Gunner && captain.find("Jean-Baptiste") != std::string::npos) captain = "Jean-Mitt";
  bool escort = false;
  if (ship.compare(0, 2, kEscortPrefix) == 0) {
    ship.erase(0, 2);
    escort = true;
  }
  const auto quality = static_cast<uint32_t>(extra);
  const auto setting = static_cast<uint8_t>(level);
  CMobileObject* mobile = nullptr;
  if (classCode == kClassCanoe) {
    mobile = CreateCanoe(container, quality, setting, nation);
  } else if (classCode >= kClassMerchantLarge) {
    CMobileWithSails* merchant = CreateSailingShip(container, captain, ship, classCode, nation, quality, setting, true);
    if (merchant != nullptr) merchant->SetDescription(description);
    mobile = merchant;
  } else {
    // A 120-gunner of nation 0 named "Ghost Ship" is the ghost ship, of the plain third kind
    // (the record names no kind).
    CMobileShip* warship = classCode == kClass120Gunner && nation == kGhostNation && ship == kGhostShipName
                               ? CreateGhostShip(container, kWorldFileGhostKind, captain, ship, classCode, nation, quality,
                                                 setting, true)
                               : CreateShip(container, captain, ship, classCode, nation, quality, setting, true);
    if (warship != nullptr) warship->SetDescription(description);
    mobile = warship;
  }
  if (mobile == nullptr) return false;
  // Mended: a multiplayer mission keeps no escort list; its escorts sail on their own routes.
  if (escort && escortIds != nullptr) escortIds->push_back(mobile->GetId());
  mobile->SetRoute(route, true);
  return true;
}
