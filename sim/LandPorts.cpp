// The land's ports: look-ups by tile, the port tick, shots on buildings and chart discovery.
#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/Files.h"
#include "platform/System.h"
#include "sim/Land.h"
#include "sim/Port.h"
#include "sim/SimContext.h"

namespace {

constexpr size_t kDefaultDiscoveryBytes = 26;
// The ports a campaign starts with on the chart, by the lowest bit of the campaign number.
constexpr std::array<std::array<uint8_t, kDefaultDiscoveryBytes>, 2> kDefaultDiscovery = {{
    {0xff, 0xff, 0xfd, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x15,
     0x00, 0x00, 0x00, 0x00, 0x00, 0x0c, 0x00, 0x21, 0x01, 0x00, 0x11, 0x03, 0x00},
    {0x00, 0x08, 0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x30,
     0x04, 0x00, 0x00, 0x00, 0x40, 0xf0, 0xff, 0xff, 0xff, 0x39, 0x00, 0x88, 0x01},
}};
constexpr uint8_t kDestroyedDamage = 100;

std::string TileKey(int32_t column, int32_t row) {
  char key[32];
  std::snprintf(key, sizeof key, "%d,%d", column, row);
  return key;
}

}  // namespace

void CLand::ClearPorts() {
  portsByTileKey_.clear();
  buildingTiles_.clear();
  ports_.clear();
}

CPort* CLand::GetPort(uint32_t index) const { return index < ports_.size() ? ports_[index].get() : nullptr; }

CPort* CLand::GetPortAtPoint(const IntPoint& p) const {
  const int32_t column = p.x / kTileSize;
  const int32_t row = p.y / kTileSize;
  if (auto it = portsByTileKey_.find(TileKey(column, row)); it != portsByTileKey_.end()) return it->second;
  const uint32_t index = static_cast<uint32_t>(column) * tilesDown_ + static_cast<uint32_t>(row);
  if (auto it = buildingTiles_.find(index); it != buildingTiles_.end()) return GetPort(it->second >> 16);
  return nullptr;
}

CPort* CLand::GetOnlyPortInRect(const plat::Rect& view) const {
  const int64_t right = int64_t{view.right} - 1;
  const int64_t bottom = int64_t{view.bottom} - 1;
  CPort* found = nullptr;
  for (int64_t column = view.left / kTileSize; column <= right / kTileSize; ++column) {
    for (int64_t row = view.top / kTileSize; row <= bottom / kTileSize; ++row) {
      auto it = portsByTileKey_.find(TileKey(static_cast<int32_t>(column), static_cast<int32_t>(row)));
      if (it == portsByTileKey_.end()) continue;
      if (found != nullptr && found != it->second) return nullptr;
      found = it->second;
    }
  }
  return found;
}


void CLand::UpdatePorts() {
  if (!IsLoaded()) return;
  for (const auto& port : ports_) port->Tick();
}

uint32_t CLand::HitBuildingAt(CProjectile* projectile, const IntPoint& point) {
  if (!IsLoaded() || buildingTiles_.empty()) return 0;
  // Mended: the point is brought into the map as the land test that sent it here saw it, so a
  // shot just off an edge never names the tile of another column or row.
  IntPoint p = point;
  CodeAtWorldPoint(p);
  const uint32_t index =
      static_cast<uint32_t>(p.x / kTileSize) * tilesDown_ + static_cast<uint32_t>(p.y / kTileSize);
  auto it = buildingTiles_.find(index);
  if (it == buildingTiles_.end()) return 0;
  CPort* port = GetPort(it->second >> 16);
  if (port == nullptr) return 0;
  const uint32_t building = it->second & 0xFFFF;
  const uint8_t damage = port->GetBuildingDamage(building);
  if (damage >= kDestroyedDamage) return damage;
  return port->HitBuilding(building, projectile);
}

bool CLand::MayHoldBuilding(const plat::Rect& area) const {
  if (!IsLoaded() || buildingTiles_.empty()) return false;
  if (area.left < 0 || area.top < 0 || area.right > worldWidth_ || area.bottom > worldHeight_) return true;
  for (int32_t column = area.left / kTileSize; column <= (area.right - 1) / kTileSize; ++column)
    for (int32_t row = area.top / kTileSize; row <= (area.bottom - 1) / kTileSize; ++row)
      if (buildingTiles_.count(static_cast<uint32_t>(column) * tilesDown_ + static_cast<uint32_t>(row)) != 0) return true;
  return false;
}

// --- Discovery -----------------------------------------------------------------------------------

void CLand::LoadPortDiscovery(const PortDiscoveryOrigin& origin) {
  if (!discoveryKept_) return;
  std::fill(discoveryBits_.begin(), discoveryBits_.end(), 0);
  if (origin.missionIndex != 0 && !origin.carriedBlock.empty()) {
    plat::ByteReader reader(origin.carriedBlock);
    if (ReadPortDiscovery(reader)) return;
    plat::debugOutput("The carried discovered-ports block is cut short; the defaults are used.\n");
  }
  const auto& defaults = kDefaultDiscovery[origin.campaign & 1u];
  std::copy_n(defaults.begin(), std::min(defaults.size(), discoveryBits_.size()), discoveryBits_.begin());
}

std::vector<uint8_t> CLand::EncodePortDiscovery() const {
  plat::ByteWriter out;
  out.u32(static_cast<uint32_t>(discoveryBits_.size()));
  out.bytes(discoveryBits_.data(), discoveryBits_.size());
  return std::move(out.data());
}

bool CLand::ReadPortDiscovery(plat::ByteReader& in) {
  if (in.remaining() < 4) return false;
  // The stored count is the writing land's; this land reads its own count of bytes.
  const uint32_t stored = in.u32();
  // Mended: a block shorter than this land's bytes fills only its own bytes (the rest clear);
  // the game read on into the ship record behind it.
  const size_t take = std::min<size_t>(stored, discoveryBits_.size());
  if (in.remaining() < take) return false;
  std::vector<uint8_t> bits(discoveryBits_.size(), 0);
  in.bytes(bits.data(), take);
  discoveryBits_ = std::move(bits);
  return true;
}

bool CLand::IsPortDiscovered(uint32_t index) const {
  // A network game keeps no discovery bits: its chart knows every port of the map.
  if (!discoveryKept_) return index < ports_.size();
  const size_t byte = index >> 3;
  return byte < discoveryBits_.size() && ((discoveryBits_[byte] >> (index & 7u)) & 1u) != 0;
}

CPort* CLand::DiscoverPort(uint32_t index, const IntPoint& point, uint8_t mayDiscover) {
  CPort* port = GetPort(index);
  if (port == nullptr) return nullptr;
  if (IsPortDiscovered(index)) return port;
  if (mayDiscover == 0 || !IsWithinRange(point, port->GetDockPoint(), kDiscoveryRadius)) return nullptr;
  const size_t byte = index >> 3;
  if (byte >= discoveryBits_.size()) return nullptr;
  discoveryBits_[byte] = static_cast<uint8_t>(discoveryBits_[byte] | (1u << (index & 7u)));
  return port;
}
