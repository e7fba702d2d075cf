// Fuzz target: a world file's land section (tile runs, coast masks, ports and their buildings),
// then a discovered-ports block as the carry-over file of a won mission holds it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Baggage.h"
#include "graphics/Dib.h"
#include "scene/LandView.h"
#include "platform/Files.h"
#include "sim/Land.h"
#include "sim/Port.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The coast masks are built from the sample data's land pictures.
  FUZZ_CHECK(OpenBag2Archive(fuzz::Program().baggageFolder() + "/"));
  return 0;
}

namespace {

// Everything a loaded land answers must come from what it read.
void AskTheLoadedLand(CLand& land) {
  const uint32_t across = land.GetTilesAcross();
  const uint32_t down = land.GetTilesDown();
  const uint64_t tiles = uint64_t{across} * down;
  FUZZ_CHECK(across > 0 && down > 0);
  FUZZ_CHECK(land.GetWorldWidth() == static_cast<int32_t>(across) * CLand::kTileSize);
  for (const auto& [tile, value] : land.GetBuildingTiles()) {
    FUZZ_CHECK(tile < tiles);
    FUZZ_CHECK((value >> 16) < land.GetPortCount());
  }
  // A spread of tiles across the grid, the corners among them.
  const uint64_t step = tiles / 512 + 1;
  for (uint64_t i = 0; i < tiles; i += step) {
    const uint32_t x = static_cast<uint32_t>(i / down);
    const uint32_t y = static_cast<uint32_t>(i % down);
    CLand::CheckTileCode(land.GetTileCode(x, y));
    land.IsSeaAt({static_cast<int32_t>(x) * CLand::kTileSize + 17, static_cast<int32_t>(y) * CLand::kTileSize + 40}, 1);
  }
  land.GetTileCode(across - 1, down - 1);
  for (uint32_t i = 0; i < land.GetPortCount(); ++i) {
    CPort* port = land.GetPort(i);
    FUZZ_CHECK(port != nullptr);
    const IntPoint dock = port->GetDockPoint();
    IntPoint centre;
    land.GetShoreFacing(dock, centre);
    land.GetPortAtPoint(dock);
    land.IsSeaAt(dock, 1);
    land.DiscoverPort(i, dock, 1);
    for (uint32_t b = 0; b < port->GetBuildingCount(); ++b) port->GetBuildingDamage(b);
  }
  FUZZ_CHECK(land.GetPort(land.GetPortCount()) == nullptr);

  // Drawn from any view to any place, whatever its tiles say, the land writes inside the frame
  // only (the sanitizers watch the rest) and never into the panel left of the sea view.
  NullLandViewHost quiet;
  CLandView view(land, quiet);
  view.LoadPictures(false);
  CDib frame;
  FUZZ_CHECK(frame.Create(640, 480));
  frame.FillRect(0, 0, 640, 480, 0, 0, 0xFF);
  const int32_t w = land.GetWorldWidth(), h = land.GetWorldHeight();
  const plat::Rect views[] = {{0, 0, 512, 480}, {w - 100, h - 100, w + 412, h + 380}, {-300, -300, 212, 180}};
  view.MarkHitAt({w / 2, h / 2});
  for (const plat::Rect& shown : views) view.DrawTiles(frame, shown, {128, 0});
  view.DrawTiles(frame, views[0], {600, 450});
  view.DrawTiles(frame, views[0], {-600, -450});
  for (int32_t y = 0; y < 480; y += 7) FUZZ_CHECK(*frame.GetPixelAddress(127, y) == 0x001F);
}

// The block straight from the bytes, then as the carried block of a later mission.
void ReadTheDiscoveryBlock(CLand& land, std::span<const uint8_t> block) {
  const std::vector<uint8_t> before = land.GetDiscoveryBits();
  plat::ByteReader in(block);
  if (!land.ReadPortDiscovery(in)) FUZZ_CHECK(land.GetDiscoveryBits() == before);
  FUZZ_CHECK(land.GetDiscoveryByteCount() == before.size());

  PortDiscoveryOrigin origin;
  origin.campaign = 1;
  origin.missionIndex = 1;
  origin.carriedBlock.assign(block.begin(), block.end());
  land.LoadPortDiscovery(origin);
  FUZZ_CHECK(land.GetDiscoveryByteCount() == before.size());

  // What the land writes it reads back as it was.
  const std::vector<uint8_t> bits = land.GetDiscoveryBits();
  const std::vector<uint8_t> saved = land.EncodePortDiscovery();
  plat::ByteReader again(saved);
  FUZZ_CHECK(land.ReadPortDiscovery(again));
  FUZZ_CHECK(land.GetDiscoveryBits() == bits);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plat::ByteReader in(fuzz::Bytes(data, size));
  CLand land;
  std::string error;
  // The first mission of a campaign: its default discovery bits.
  const PortDiscoveryOrigin origin;
  const bool loaded = land.Load(in, error, false, &origin);
  FUZZ_CHECK(loaded == land.IsLoaded());
  FUZZ_CHECK(loaded == error.empty());
  if (!loaded) return 0;
  AskTheLoadedLand(land);
  ReadTheDiscoveryBlock(land, in.rest());
  return 0;
}
