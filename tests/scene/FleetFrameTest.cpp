// A small fleet in one 640 x 480 frame over the sea: several headings, heels and sinking
// stages, every ship inside its model rectangle with the sea showing through the key, a night
// frame darker than the day's and a ghost added onto the water; saved as a BMP to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/Dib.h"
#include "graphics/SeaRenderer.h"
#include "platform/BmpFile.h"
#include "sim/MobileShip.h"
#include "tests/graphics/SeaTestSupport.h"
#include "tests/scene/SceneTestSupport.h"

namespace {

using scenetest::SceneFixture;

const plat::Rect kClip{seaframe::kSeaLeft, 0, seaframe::kWidth, seaframe::kRows};

class GhostShip final : public CMobileShip {
 public:
  GhostShip(uint16_t id, int32_t classCode) : CMobileShip("Captain Test", "Test", id, classCode, 1, 2, true, 0) {}
  bool IsGhost() const override { return true; }
};

struct FleetFixture : SceneFixture {
  seatest::SeaScene scene;
  plat::Point origin;

  void SetUp() override {
    origin = {scene.view.WholeRect().left, scene.view.WholeRect().top};
    CMobileShip* player = AddShip(kClass74Gunner, {origin.x + 256, origin.y + 240}, 30.0, 0);
    StartAround(player);
  }
  // A ship at a frame point of the sea view (x from its left edge), heading and heel.
  CMobileShip* Ship(int32_t classCode, int32_t nation, plat::Point at, double heading, double heel = 0.0) {
    CMobileShip* ship = AddShip(classCode, {origin.x + at.x, origin.y + at.y}, heading, nation);
    ship->GetAttitude()->heel = heel;
    return ship;
  }
  void Tick() {
    Rekey();
    ASSERT_EQ(manager.UpdateImages(), 1);
  }
  void DrawSea() { ASSERT_TRUE(scene.sea.FillCheckerboard(scene.frame, {origin.x, origin.y})); }
  // One image's two passes alone, as the manager lays them.
  void DrawOne(CMobileImage& image) {
    plat::Point source;
    plat::Rect destination;
    ASSERT_TRUE(CMobileGraphicMgr::PlaceBox(image.GetMobile()->GetPosition(), origin, kClip, source, destination));
    image.DrawHull(scene.frame, source, destination);
    image.DrawParts(scene.frame, source, destination);
  }
  // The frame rectangle an image's model rectangle covers.
  plat::Rect ModelArea(const CMobileImage& image) const {
    const IntPoint at = image.GetMobile()->GetPosition();
    const int32_t left = kClip.left + at.x - origin.x - CMobileGraphicMgr::kBox / 2;
    const int32_t top = kClip.top + at.y - origin.y - CMobileGraphicMgr::kBox / 2;
    return image.ModelRect().offset(left, top);
  }
};

// Red plus green plus blue of the pixels that changed.
int64_t Brightness(const CDib& frame, const std::vector<uint16_t>& before) {
  int64_t sum = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    const uint16_t p = frame.bits()[i];
    if (p != before[i]) sum += (p >> 11) * 2 + ((p >> 5) & 63) + (p & 31) * 2;
  }
  return sum;
}

TEST_F(FleetFixture, AFleetIsDrawnOverTheSeaInsideItsRectangles) {
  // Headings all round, heeled either way, and three stages of going down.
  Ship(kClass120Gunner, 1, {90, 90}, 0.0);
  Ship(kClass38Gunner, 4, {250, 80}, 45.0, 10.0);
  Ship(kClass18Gunner, 2, {400, 100}, 135.0, -10.0);
  Ship(kClassMerchantLarge, 8, {100, 380}, 225.0);
  Ship(kClass10Gunner, 5, {410, 390}, 300.0, 5.0);
  CMobileShip* halfSunk = Ship(kClass74Gunner, 1, {170, 250}, 90.0);
  CMobileShip* awash = Ship(kClass100Gunner, 0, {380, 250}, 200.0);
  CMobileObject* launch = AddMobile(kClassLaunch, {origin.x + 300, origin.y + 330});
  launch->SetActiveByDistance(0);
  Tick();
  halfSunk->GetHull()->sections.fill(0.5);
  awash->GetHull()->sections.fill(0.05);
  Tick();
  ASSERT_EQ(manager.Images().size(), 9u);

  // Each alone over the sea: drawn only inside its model rectangle, and no key left behind.
  for (const auto& image : manager.Images()) {
    SCOPED_TRACE(image->MobileId());
    DrawSea();
    const std::vector<uint16_t> sea = scenetest::Snapshot(scene.frame);
    DrawOne(*image);
    const plat::Rect area = ModelArea(*image);
    const plat::PixelView v = scene.frame.view();
    const plat::PixelView s{const_cast<uint16_t*>(sea.data()) + (sea.size() - seaframe::kWidth), -seaframe::kWidth,
                            seaframe::kWidth, seaframe::kRows};
    int32_t drawn = 0;
    for (int32_t y = 0; y < seaframe::kRows; ++y)
      for (int32_t x = 0; x < seaframe::kWidth; ++x) {
        ASSERT_NE(v.at(x, y), hull.KeyColour()) << x << "," << y;
        if (v.at(x, y) == s.at(x, y)) continue;
        ++drawn;
        ASSERT_TRUE(area.contains({x, y})) << x << "," << y;
      }
    EXPECT_GT(drawn, 0);
  }

  // The sinking stages sit lower in the water: less of them shows.
  const auto shown = [&](const CMobileObject* m) {
    DrawSea();
    const std::vector<uint16_t> sea = scenetest::Snapshot(scene.frame);
    DrawOne(*m->GetImage());
    return scenetest::Changed(scene.frame, sea);
  };
  const int32_t halfShown = shown(halfSunk);
  halfSunk->GetHull()->sections.fill(1.0);
  Tick();
  EXPECT_LT(halfShown, shown(halfSunk));
  EXPECT_LT(shown(awash), halfShown);

  // The whole frame in the sea view's order: sea, hulls, (shots and effects), parts.
  DrawSea();
  EXPECT_EQ(manager.DrawImages(scene.frame, true, origin, kClip), 9);
  EXPECT_EQ(manager.DrawImages(scene.frame, false, origin, kClip), 8) << "the launch has no parts";
  const std::string path = harness::MakeTempFolder("fleet-frame") + "/fleet.bmp";
  EXPECT_TRUE(plat::writeBmp24(path, scene.frame.view()));
}

// The pixels a drawing changed, each of which must only have brightened the sea: the blend adds
// whole pixel pairs with each channel's lowest bit given up for the carry.
int32_t AddedOnto(const CDib& frame, const std::vector<uint16_t>& sea) {
  int32_t brighter = 0;
  for (size_t i = 0; i < sea.size(); ++i) {
    const uint16_t p = frame.bits()[i], w = sea[i];
    if (p == w) continue;
    ++brighter;
    const bool added =
        (p >> 11) >= ((w >> 11) & ~1) && ((p >> 5) & 63) >= (((w >> 5) & 63) & ~1) && (p & 31) >= ((w & 31) & ~1);
    if (!added) {
      ADD_FAILURE() << std::hex << p << " over " << w;
      return 0;
    }
  }
  return brighter;
}

TEST_F(FleetFixture, TheNightTintsTheShipsAndAGhostIsAddedOntoTheWater) {
  CMobileShip* ship = Ship(kClass74Gunner, 0, {300, 240}, 60.0);
  Tick();
  DrawSea();
  std::vector<uint16_t> sea = scenetest::Snapshot(scene.frame);
  DrawOne(*ship->GetImage());
  const int64_t day = Brightness(scene.frame, sea);
  ASSERT_GT(day, 0);

  // A night mission's handlers tint the materials of the images made after them.
  manager.RemoveImage(ship);
  manager.RemoveImage(mobiles.GetActiveMobile(0));
  hull.SetNight(true);
  parts.SetNight(true);
  Tick();
  ASSERT_NE(ship->GetImage(), nullptr);
  DrawSea();
  sea = scenetest::Snapshot(scene.frame);
  DrawOne(*ship->GetImage());
  EXPECT_LT(Brightness(scene.frame, sea), day / 2);
  EXPECT_EQ(std::count(scene.frame.bits(), scene.frame.bits() + sea.size(), hull.KeyColour()), 0);

  // With the blending option a ghost only brightens the sea under it.
  hull.SetNight(false);
  parts.SetNight(false);
  options = sceneoptions::kAlphaBlendingTextures;
  auto* ghost = new GhostShip(mobiles.NewId(), kClass38Gunner);
  Register(ghost, {origin.x + 150, origin.y + 240});
  ghost->SetActiveByDistance(0);
  Tick();
  ASSERT_NE(ghost->GetImage(), nullptr);
  DrawSea();
  sea = scenetest::Snapshot(scene.frame);
  DrawOne(*ghost->GetImage());
  EXPECT_GT(AddedOnto(scene.frame, sea), 20);
}

TEST_F(FleetFixture, ABlendedShipIsAddedOntoTheWaterAsAGhostIs) {
  CMobileShip* ship = Ship(kClass38Gunner, 0, {300, 240}, 60.0);
  Tick();
  DrawSea();
  const std::vector<uint16_t> sea = scenetest::Snapshot(scene.frame);
  DrawOne(*ship->GetImage());
  const std::vector<uint16_t> keyed = scenetest::Snapshot(scene.frame);
  ship->GetImage()->ToggleBlend();
  ASSERT_TRUE(ship->GetImage()->IsBlended());
  DrawSea();
  DrawOne(*ship->GetImage());
  EXPECT_NE(scenetest::Snapshot(scene.frame), keyed);
  EXPECT_GT(AddedOnto(scene.frame, sea), 20);
  ship->GetImage()->ToggleBlend();
}

}  // namespace
