// The image manager: images made and dropped by the active set's distance keys, refused models,
// the north-first order, where each box lands, the boats' pass, and the game's wiring.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Game.h"
#include "scene/MobileGraphicMgr.h"
#include "sim/MobileContainer.h"
#include "sim/MobileShip.h"
#include "tests/scene/SceneTestSupport.h"

namespace {

using scenetest::SceneFixture;

// PlaceBox centres a 144 by 144 box on the mobile, moves it from world to frame by adding the clip
// corner and taking off the origin, then cuts it to the clip. What is cut from the left or top
// becomes the source point, which keeps source and destination aligned; a cut on the right or
// bottom only shrinks the destination.
TEST(MobileGraphicMgrBox, TheBoxIsCentredOnTheMobileAndClippedToTheView) {
  struct Case {
    const char* what;
    IntPoint at;
    bool meets;
    plat::Point source;
    plat::Rect destination;
  };
  // The view shows world (1000, 2000) at the clip rectangle's corner (128, 0).
  const plat::Point origin{1000, 2000};
  const plat::Rect clip{128, 0, 640, 480};
  // In the left edge row the mobile is at x 938, so the box starts at 128 + 938 - 1000 - 72 = -6
  // and ends at 138. The clip starts at 128, which skips 134 source columns and leaves 10. In the
  // wholly left row the box ends exactly on 128: touching the edge does not count as meeting the
  // view.
  const Case cases[] = {
      {"inside", {1200, 2200}, true, {0, 0}, {256, 128, 400, 272}},
      {"over the left edge by 10", {1000 - 62, 2200}, true, {134, 0}, {128, 128, 138, 272}},
      {"over the top edge by 20", {1200, 2000 - 52}, true, {0, 124}, {256, 0, 400, 20}},
      {"over the bottom right corner", {1000 + 512, 2000 + 480}, true, {0, 0}, {568, 408, 640, 480}},
      {"wholly left", {1000 - 72, 2200}, false, {}, {}},
      {"wholly below", {1200, 2000 + 480 + 72}, false, {}, {}},
      {"far off, no wrap into the view", {2000000000, -2000000000}, false, {}, {}},
  };
  for (const Case& c : cases) {
    plat::Point source;
    plat::Rect destination;
    ASSERT_EQ(CMobileGraphicMgr::PlaceBox(c.at, origin, clip, source, destination), c.meets) << c.what;
    // The outputs are compared only for boxes that meet the view, so the empty values in the last
    // three rows are placeholders.
    if (!c.meets) continue;
    EXPECT_EQ(source, c.source) << c.what;
    EXPECT_EQ(destination, c.destination) << c.what;
  }
}

// Given the world's width, PlaceBox measures x the short way round the seam. In the first row 4046
// + 256 = 4302, less 4096 is 206, and 128 + 206 - 72 = 262. In the second 40 - 3896 = -3856, plus
// 4096 is 240, which gives 296.
TEST(MobileGraphicMgrBox, AViewAcrossTheSeamPlacesEachMobileAtItsNearestCopy) {
  constexpr int32_t kWorld = 4096;
  const plat::Rect clip{128, 0, 640, 480};
  struct Case {
    const char* what;
    plat::Point origin;
    IntPoint at;
    plat::Rect destination;
  } cases[] = {
      {"the view west of 0, the ship just west of the seam", {-256, 0}, {kWorld - 50, 240}, {262, 168, 406, 312}},
      {"the view past the width, the ship just east of it", {kWorld - 200, 0}, {40, 240}, {296, 168, 440, 312}},
      {"the same copy", {1000, 0}, {1256, 240}, {312, 168, 456, 312}},
  };
  for (const Case& c : cases) {
    plat::Point source;
    plat::Rect destination;
    ASSERT_TRUE(CMobileGraphicMgr::PlaceBox(c.at, c.origin, clip, source, destination, kWorld)) << c.what;
    EXPECT_EQ(destination, c.destination) << c.what;
  }
  plat::Point source;
  plat::Rect destination;
  // Unwrapped, the difference stays 4302 and the box would start at 4358, far right of the clip's
  // edge at 640.
  EXPECT_FALSE(CMobileGraphicMgr::PlaceBox({kWorld - 50, 240}, {-256, 0}, clip, source, destination))
      << "without the width the far copy is all there is";
}

// The player at (2000, 2000) is the centre the distances are measured from, so a ship placed at
// 2000 + 900 is 900 away.
struct ManagerFixture : SceneFixture {
  CMobileShip* player = nullptr;
  void SetUp() override {
    player = AddShip(kClass38Gunner, {2000, 2000}, 0.0, 0);
    StartAround(player);
  }
};

// Two limits keep a ship that hovers near one distance from gaining and losing its image tick
// after tick. An image is made at 800, neither made nor dropped at 900, and dropped at 950.
TEST_F(ManagerFixture, ImagesComeWithinTheNearKeyAndGoBeyondTheFarKey) {
  // The largest class stays awake (and in the active set) out to 1024.
  CMobileShip* edge = AddShip(kClass120Gunner, {2000 + 900, 2000}, 0.0, 1);
  CMobileShip* leaving = AddShip(kClass120Gunner, {2000, 2000 + 800}, 0.0, 1);
  Rekey();
  // With this wake range the ship is still active at 950, so a loss there comes from the far key
  // and not from falling asleep.
  ASSERT_EQ(edge->GetWakeRange(), 1024);
  ASSERT_EQ(manager.UpdateImages(), 1);
  EXPECT_NE(player->GetImage(), nullptr);
  EXPECT_EQ(edge->GetImage(), nullptr) << "900 lies between the two keys: no new image";
  ASSERT_NE(leaving->GetImage(), nullptr) << "800 is near";
  EXPECT_EQ(manager.Images().size(), 2u);

  // Between the keys an image is kept; past the far key it goes on that tick.
  Place(*leaving, {2000, 2000 + 900});
  Rekey();
  manager.UpdateImages();
  EXPECT_NE(leaving->GetImage(), nullptr) << "900 with an image keeps it";
  Place(*leaving, {2000, 2000 + 950});
  Rekey();
  manager.UpdateImages();
  EXPECT_EQ(leaving->GetImage(), nullptr);
  EXPECT_EQ(manager.FindImage(leaving), nullptr);
  EXPECT_EQ(manager.Images().size(), 1u);

  // From 800 to 950 in one tick.
  Place(*edge, {2000 + 800, 2000});
  Rekey();
  manager.UpdateImages();
  ASSERT_NE(edge->GetImage(), nullptr);
  Place(*edge, {2000 + 950, 2000});
  Rekey();
  manager.UpdateImages();
  EXPECT_EQ(edge->GetImage(), nullptr);
}

TEST_F(ManagerFixture, AMobileThatFallsAsleepLosesItsImage) {
  // Awake out to 868: past it the ship leaves the active set, where no key would drop it.
  CMobileShip* ship = AddShip(kClass38Gunner, {2000 + 800, 2000}, 0.0, 1);
  Rekey();
  manager.UpdateImages();
  ASSERT_NE(ship->GetImage(), nullptr);
  // At 900 an active ship would keep its image, so the loss below can only come from leaving the
  // active set.
  Place(*ship, {2000 + 900, 2000});
  Rekey();
  ASSERT_FALSE(ship->HasComponents());
  manager.UpdateImages();
  EXPECT_EQ(ship->GetImage(), nullptr);
  EXPECT_EQ(manager.Images().size(), 1u);
}

TEST_F(ManagerFixture, AnActiveEntryWithoutAMobileStopsTheTick) {
  manager.UpdateImages();
  CMobileArrayEntry* entry = mobiles.GetActiveEntry(0);
  ASSERT_NE(entry, nullptr);
  CMobileObject* kept = entry->mobile;
  // The entry stays in the active set with no mobile behind it, and UpdateImages must answer 0
  // instead of passing over it.
  entry->mobile = nullptr;
  EXPECT_EQ(manager.UpdateImages(), 0);
  // With the pointer back, a result of 1 shows that the stopped tick left the manager usable.
  entry->mobile = kept;
  EXPECT_EQ(manager.UpdateImages(), 1);
}

TEST_F(ManagerFixture, ImagesAreKeptNorthFirstAndDropWhenTheirMobileGoes) {
  // The southern ship is made first and is also nearer the player, about 141 against 304, so
  // neither creation order nor distance would give the order expected below.
  CMobileShip* south = AddShip(kClass38Gunner, {2100, 2100}, 0.0, 1);
  CMobileShip* north = AddShip(kClass38Gunner, {2300, 2050}, 0.0, 1);
  Rekey();
  manager.UpdateImages();
  ASSERT_EQ(manager.Images().size(), 3u);
  EXPECT_EQ(manager.Images()[0]->GetMobile(), player);
  EXPECT_EQ(manager.Images()[1]->GetMobile(), north) << "y 50 before y 100";
  EXPECT_EQ(manager.Images()[2]->GetMobile(), south);

  // Removed through the manager: the image goes and the mobile lets go of it.
  manager.RemoveImage(north);
  EXPECT_EQ(north->GetImage(), nullptr);
  EXPECT_EQ(manager.Images().size(), 2u);
  // A second removal and a null mobile both change nothing.
  manager.RemoveImage(north);
  manager.RemoveImage(nullptr);
  EXPECT_EQ(manager.Images().size(), 2u);

  // Deleted without a word to the manager: the next sort drops its image untouched.
  ASSERT_TRUE(mobiles.DeleteMobile(south->GetId()));
  // Sorting is called directly, without UpdateImages, so the drop has to come from the sort
  // itself.
  manager.SortImages();
  EXPECT_EQ(manager.Images().size(), 1u);
}

TEST_F(ManagerFixture, TheLaunchGoesUnderEveryShipAndHasNoPartsPass) {
  // The launch lies south of the ship, so it follows it in the array, yet draws first.
  CMobileObject* launch = AddMobile(kClassLaunch, {2000, 2004});
  launch->SetActiveByDistance(0);
  Rekey();
  manager.UpdateImages();
  ASSERT_NE(launch->GetImage(), nullptr);
  // The launch must be last in the array, or drawing in plain array order would also put it under
  // the ship and prove nothing.
  ASSERT_EQ(manager.Images().back()->GetMobile(), launch);

  CDib together, shipAlone;
  ASSERT_TRUE(together.Create(640, 480));
  ASSERT_TRUE(shipAlone.Create(640, 480));
  const plat::Rect clip{128, 0, 640, 480};
  // This origin puts the ship at the middle of the 512 by 480 view, frame point (384, 240), so no
  // box is clipped.
  const plat::Point origin{2000 - 256, 2000 - 240};
  EXPECT_EQ(manager.DrawImages(together, true, origin, clip), 2);
  // The parts get a frame of their own, since drawing them into the first one would spoil the hull
  // comparison.
  CDib partsFrame;
  ASSERT_TRUE(partsFrame.Create(640, 480));
  EXPECT_EQ(manager.DrawImages(partsFrame, false, origin, clip), 1) << "the ship's parts alone";
  manager.RemoveImage(launch);
  EXPECT_EQ(manager.DrawImages(shipAlone, true, origin, clip), 1);
  // Wherever the ship's hull is, the launch is under it.
  const plat::PixelView a = together.view(), b = shipAlone.view();
  int32_t hullPixels = 0;
  for (int32_t y = 0; y < 480; ++y)
    for (int32_t x = 0; x < 640; ++x) {
      // Zero counts as background the ship did not touch; the launch may show there in the other
      // frame.
      if (b.at(x, y) == 0) continue;
      ++hullPixels;
      ASSERT_EQ(a.at(x, y), b.at(x, y)) << x << "," << y;
    }
  EXPECT_GT(hullPixels, 0);
}

TEST_F(ManagerFixture, AHandlerThatDidNotStartDrawsNothing) {
  manager.UpdateImages();
  CD3DHandler unstarted{plat::Rect{0, 0, CMobileGraphicMgr::kBox, CMobileGraphicMgr::kBox}};
  manager.Context().hullHandler = &unstarted;
  manager.Context().partsHandler = &unstarted;
  CDib frame;
  ASSERT_TRUE(frame.Create(640, 480));
  const std::vector<uint16_t> before = scenetest::Snapshot(frame);
  const plat::Point origin{2000 - 256, 2000 - 240};
  EXPECT_EQ(manager.DrawImages(frame, true, origin, {128, 0, 640, 480}), 0);
  EXPECT_EQ(manager.DrawImages(frame, false, origin, {128, 0, 640, 480}), 0);
  EXPECT_EQ(scenetest::Changed(frame, before), 0);
  // The unstarted handler is a local and the manager outlives it, so the context must not keep its
  // address.
  manager.Context().hullHandler = &hull;
  manager.Context().partsHandler = &parts;
}

// Model files that cannot be read: every ship of the fixture's nation 0 class 3 is refused.
struct RefusedModelFixture : SceneFixture {
  // Static because the path is needed as an argument to the base constructor, before the fixture
  // exists. The folder is written once and shared by later calls.
  static std::string BadFolder() {
    static const std::string folder = [] {
      const std::string path = harness::MakeTempFolder("scene-bad-models") + "/";
      const std::string model = CRTGFileParser::BuildModelPath("", 0, kClass38Gunner);
      const std::string text = "OBJECT_START Hull 3 0 1\nVERTEX 0 0 0\n";  // cut short
      scenetest::WriteMember(path, model, std::vector<uint8_t>(text.begin(), text.end()));
      return path;
    }();
    return folder;
  }
  RefusedModelFixture() : SceneFixture(BadFolder()) {}
};

// Both ships have the same nation and class and so share one model file. Three ticks with two
// ships give six chances to try it, yet one debug line is allowed, so the failure has to be
// remembered in the model cache.
TEST_F(RefusedModelFixture, AModelThatCannotBeReadCostsTheImageOnceAndIsNotRetried) {
  CMobileShip* player = AddShip(kClass38Gunner, {2000, 2000}, 0.0, 0);
  CMobileShip* other = AddShip(kClass38Gunner, {2100, 2000}, 0.0, 0);
  StartAround(player);
  // Output from the setup is discarded so that the line count covers the ticks alone.
  system.clearCapturedDebugOutput();
  // A refused model does not fail the tick: the result stays 1.
  for (int tick = 0; tick < 3; ++tick) EXPECT_EQ(manager.UpdateImages(), 1);
  EXPECT_EQ(player->GetImage(), nullptr) << "the refused image is freed and let go of";
  EXPECT_EQ(other->GetImage(), nullptr);
  EXPECT_TRUE(manager.Images().empty());
  const std::string said = system.capturedDebugOutput();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_EQ(manager.Context().models.Size(), 1u) << "one model file, tried once";
}

TEST(MobileGraphicMgrInGame, TheGameMakesTheHandlersAndTicksTheImages) {
  simtest::SimWorld w;
  CMobileGraphicMgr* manager = w.game.MobileGraphics();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(w.game.HullHandler(), nullptr);
  ASSERT_NE(w.game.PartsHandler(), nullptr);
  EXPECT_TRUE(w.game.HullHandler()->IsReady());
  EXPECT_TRUE(w.game.PartsHandler()->IsReady());
  // Addresses are compared because the manager must work on the game's own handlers, mobiles and
  // world, not on separate instances.
  EXPECT_EQ(manager->Context().hullHandler, w.game.HullHandler());
  EXPECT_EQ(manager->Context().mobiles, w.game.Mobiles());
  EXPECT_EQ(manager->Context().world, w.game.World());
}

}  // namespace
