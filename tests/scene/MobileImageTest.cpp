// The mobile image: its model rectangle, height ranges and sinking depth, the draw-order bytes,
// the pose it takes from the simulation every tick, and how its two passes are laid.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>

#include "scene/MobileImage.h"
#include "scene/MobileModelRects.h"
#include "sim/MobileFactory.h"
#include "sim/MobileShip.h"
#include "sim/Whale.h"
#include "tests/scene/SceneTestSupport.h"

namespace {

using scenetest::SceneFixture;

constexpr double kRadians = 3.14159265358979323846 / 180.0;

// A warship the ghost ship's own class will be: the images only ask whether it is one.
class GhostShip final : public CMobileShip {
 public:
  GhostShip(uint16_t id, int32_t classCode) : CMobileShip("Captain Test", "Test", id, classCode, 1, 2, true, 0) {}
  bool IsGhost() const override { return true; }
};

// The highest and lowest y of a list's transformed vertices.
struct Heights {
  float low = FLT_MAX;
  float high = -FLT_MAX;
};
Heights HeightsOf(const CD3DPolySetList& list) {
  Heights h;
  for (const CD3DPolySet* set : list)
    for (size_t i = 0; i < set->VertexCount(); ++i) {
      h.low = std::min(h.low, set->Vertices()[i].y);
      h.high = std::max(h.high, set->Vertices()[i].y);
    }
  return h;
}

TEST(MobileModelRects, NationAndTypeChooseTheRectangle) {
  struct Case {
    int32_t nation, type;
    plat::Rect rect;
  };
  const Case cases[] = {
      {4, 3, {42, 30, 96, 92}},    // rectangle 18
      {0, 0, {2, 0, 128, 112}},    // rectangle 0
      {8, 7, {36, 30, 104, 96}},   // rectangle 31
      {13, 14, {40, 44, 102, 100}},
      {5, 11, {0, 2, 144, 136}},   // a whale of any nation: the whole width
      {9, 12, {28, 30, 114, 110}},
      {-1, 0, {0, 0, 144, 144}},   // outside the table: the whole surface
      {14, 0, {0, 0, 144, 144}},
      {0, 15, {0, 0, 144, 144}},
  };
  for (const Case& c : cases) EXPECT_EQ(modelrects::Of(c.nation, c.type), c.rect) << c.nation << " " << c.type;
  for (int32_t nation = 0; nation < 14; ++nation) EXPECT_EQ(modelrects::Of(nation, 11), (plat::Rect{0, 2, 144, 136}));
}

TEST(MobileImageDrawOrder, HeadingAndSailTurnChooseTheWalks) {
  struct Case {
    double heading, turn;
    bool reverse, mastFirst;
  };
  const Case cases[] = {
      {0, 0, true, false},      // north
      {180, 0, false, true},    // south
      {260, 26, true, false},   // 270 - h = 10 and t - 15 = 11 > 10: the heading's 0 flips; s = 286
      {260, 20, false, false},  // t - 15 = 5: no flip; s = 280
      {280, -30, false, true},  // h >= 270 and t + 15 = -15 < -10: flipped; s = 250
      {80, 30, false, true},    // h <= 90 and t - 15 = 15 > 10: flipped; s = 110
      {100, -30, true, false},  // h > 90 and t + 15 = -15 < -10: flipped; s = 70
      {350, 20, true, false},   // s = 370 - 360 = 10
      {90, 0, false, true},
      {270, 0, true, false},
  };
  for (const Case& c : cases) {
    const CMobileImage::DrawOrder order = CMobileImage::DrawOrderOf(c.heading, c.turn);
    EXPECT_EQ(order.reversePartsWalk, c.reverse) << c.heading << " " << c.turn;
    EXPECT_EQ(order.mastFirst, c.mastFirst) << c.heading << " " << c.turn;
  }
}

TEST(MobileImageDrawing, TheBlockIsNarrowedToTheModelRectangle) {
  struct Case {
    plat::Point source;
    plat::Rect destination;
    plat::Point narrowedSource;
    plat::Rect narrowedDestination;
  };
  const plat::Rect model{40, 30, 100, 110};
  const Case cases[] = {
      // The whole box: moved onto the rectangle, cut to its size.
      {{0, 0}, {200, 100, 344, 244}, {40, 30}, {240, 130, 300, 210}},
      // A box clipped on the left, its source already inside the rectangle.
      {{60, 0}, {128, 100, 212, 244}, {60, 30}, {128, 130, 188, 210}},
      // Clipped on the left past the rectangle: nothing of the model is left but the width.
      {{134, 0}, {128, 0, 138, 144}, {134, 30}, {128, 30, 138, 110}},
      // Clipped at the bottom.
      {{0, 0}, {300, 400, 444, 480}, {40, 30}, {340, 430, 400, 480}},
  };
  for (const Case& c : cases) {
    plat::Point source = c.source;
    plat::Rect destination = c.destination;
    CMobileImage::NarrowToModelRect(model, source, destination);
    EXPECT_EQ(source, c.narrowedSource);
    EXPECT_EQ(destination, c.narrowedDestination);
  }
}

struct MobileImageFixture : SceneFixture {
  std::unique_ptr<CMobileImage> Bound(CMobileObject* mobile) {
    auto image = std::make_unique<CMobileImage>(manager.Context());
    EXPECT_TRUE(image->Bind(*mobile));
    return image;
  }
};

TEST_F(MobileImageFixture, BindingLoadsTheModelAndBecomesTheMobilesImage) {
  CMobileShip* ship = AddShip(kClass38Gunner, {1000, 1000}, 0.0, 4);
  auto image = Bound(ship);
  EXPECT_EQ(ship->GetImage(), image.get());
  EXPECT_EQ(image->GetMobile(), ship);
  EXPECT_EQ(image->ModelRect(), (plat::Rect{42, 30, 96, 92})) << "nation 4, model type 3: rectangle 18";
  ASSERT_NE(image->HullList(), nullptr);
  EXPECT_GT(image->HullList()->Count(), 0);
  EXPECT_GT(image->PartsList()->Count(), 0);
  EXPECT_GT(image->SailList().Count(), 0) << "a warship's sails are classified";
  EXPECT_FALSE(image->IsWhale());
  EXPECT_FALSE(image->IsGhost());

  // The hull ends where the sails begin, and the heights are measured from the ranges.
  EXPECT_FLOAT_EQ(image->HullMaxY(), image->SailsMinY());
  EXPECT_FLOAT_EQ(image->HullHeight(), image->HullMaxY() - image->HullMinY() + FLT_EPSILON);
  EXPECT_FLOAT_EQ(image->SailsHeight(), image->SailsMaxY() - image->SailsMinY() + FLT_EPSILON);
  EXPECT_GT(image->SailsHeight(), image->HullHeight());
  // Half sunk lowers by half the hull; one and a half by the sails' foot and half the sails.
  EXPECT_FLOAT_EQ(image->SinkOffset(0.5f), image->HullHeight() * 0.5f);
  EXPECT_FLOAT_EQ(image->SinkOffset(1.5f), image->SailsMinY() + image->SailsHeight() * 0.5f);
  EXPECT_FLOAT_EQ(image->SinkOffset(0.0f), 0.0f);

  image.reset();
  EXPECT_EQ(ship->GetImage(), nullptr) << "a deleted image lets go of its mobile";
}

TEST_F(MobileImageFixture, WhalesAndGhostsAreKnownByTypeAndClass) {
  CMobileObject* whale = AddMobile(kClassWhaleLarge, {1000, 1000});
  auto ghost = new GhostShip(mobiles.NewId(), kClass74Gunner);
  Register(ghost, {1200, 1000});
  auto whaleImage = Bound(whale);
  auto ghostImage = Bound(ghost);
  EXPECT_TRUE(whaleImage->IsWhale());
  EXPECT_EQ(whaleImage->ModelRect(), (plat::Rect{0, 2, 144, 136}));
  EXPECT_TRUE(ghostImage->IsGhost());
}

// The whale's flukes swing with its wobble, and its depth lowers it.
TEST_F(MobileImageFixture, AWhaleSwingsItsTailWithItsWobbleAndSinksByItsDepth) {
  auto* whale = dynamic_cast<CWhale*>(CreateWhale(mobiles, kClassWhaleLarge, {1000, 1000}, 0.0));
  ASSERT_NE(whale, nullptr);
  whale->SetActiveByDistance(0);
  auto image = Bound(whale);
  ASSERT_TRUE(image->IsWhale());
  ASSERT_GT(image->SailList().Count(), 0) << "the flukes turn as a sail does";
  // The flukes' mean x across the whale, where the swing moves them.
  const auto flukesX = [&] {
    double sum = 0.0;
    size_t n = 0;
    for (const CD3DPolySet* set : image->SailList())
      for (size_t i = 0; i < set->VertexCount(); ++i, ++n) sum += set->Vertices()[i].x;
    return n != 0 ? sum / static_cast<double>(n) : 0.0;
  };
  whale->Update(0);
  image->Prepare();
  EXPECT_EQ(image->SailTurn(), 0.0f) << "no swing at the start of the period";
  const double straight = flukesX();
  // A quarter of the wobble's period on, it swings its whole amplitude one way; half a period
  // later the other way.
  double swung[2] = {0.0, 0.0};
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < (side == 0 ? 8 : 16); ++i) whale->Move();
    whale->Update(0);
    image->Prepare();
    EXPECT_EQ(image->SailTurn(), whale->GetWobble());
    EXPECT_GT(std::fabs(image->SailTurn()), 0.19f);
    swung[side] = flukesX();
    EXPECT_GT(std::fabs(swung[side] - straight), 1e-3) << "the flukes moved";
  }
  EXPECT_LT((swung[0] - straight) * (swung[1] - straight), 0.0) << "to either side";
  EXPECT_EQ(image->SinkValue(), static_cast<float>(whale->GetDamage())) << "lowered by its depth value";
}

TEST_F(MobileImageFixture, PreparingPosesTheModelFromTheSimulation) {
  CMobileShip* ship = AddShip(kClass74Gunner, {1000, 1000}, 0.0, 0);
  auto image = Bound(ship);
  ASSERT_EQ(image->Prepare(), 1);
  const Heights upright = HeightsOf(*image->HullList());
  EXPECT_FLOAT_EQ(image->Heading(), 0.0f);
  EXPECT_TRUE(image->ReversePartsWalk()) << "heading north";

  // The heading turns the model and sets the draw-order bytes.
  Turn(*ship, 180.0);
  image->Prepare();
  EXPECT_FLOAT_EQ(image->Heading(), static_cast<float>(180.0 * kRadians));
  EXPECT_FALSE(image->ReversePartsWalk());

  // The sails' trim is the sail turn.
  ship->GetSails().AdjustTrim(30.0);
  image->Prepare();
  EXPECT_NEAR(image->SailTurn(), 30.0 * kRadians, 1e-6);

  // A heel lifts one side and dips the other.
  ship->GetHull()->sections.fill(1.0);
  ship->GetAttitude()->heel = 10.0;
  image->Prepare();
  const Heights heeled = HeightsOf(*image->HullList());
  EXPECT_LT(heeled.low, upright.low - 0.01f);
  EXPECT_GT(heeled.high, upright.high + 0.01f);
}

TEST_F(MobileImageFixture, DamageLowersTheModel) {
  // An iceberg takes neither heel nor wave bob: its damage alone moves it.
  CMobileObject* berg = AddMobile(kClassIcebergLarge, {1000, 1000});
  berg->SetActiveByDistance(0);
  auto image = Bound(berg);
  image->Prepare();
  const Heights whole = HeightsOf(*image->HullList());
  for (const double integrity : {0.5, 0.0}) {
    berg->GetHull()->sections.fill(integrity);
    image->Prepare();
    EXPECT_FLOAT_EQ(image->SinkValue(), static_cast<float>(1.0 - integrity));
    const Heights lowered = HeightsOf(*image->HullList());
    EXPECT_NEAR(whole.low - lowered.low, image->SinkOffset(image->SinkValue()), 1e-5) << integrity;
    EXPECT_GT(whole.low - lowered.low, 0.0f);
  }
}

TEST_F(MobileImageFixture, TornSailsShortenTheirSets) {
  CMobileShip* ship = AddShip(kClass74Gunner, {1000, 1000}, 0.0, 0);
  auto image = Bound(ship);
  image->Prepare();
  const auto levels = [&] {
    int32_t torn = 0;
    for (const CD3DPolySet* set : image->PartsByKind())
      if (set->PartKind() >= partkind::kSailMast1 && set->PartKind() <= partkind::kSailMast4 && set->Level() > 0) ++torn;
    return torn;
  };
  EXPECT_EQ(levels(), 0) << "whole sails";
  ASSERT_EQ(ship->GetSails().GetSailCount(), 3u);
  ship->GetSails().SetCondition(0, 0.0);
  image->Prepare();
  const int32_t foreTorn = levels();
  EXPECT_GT(foreTorn, 0) << "the fore mast's sails tear";
  ship->GetSails().SetCondition(1, 0.0);
  ship->GetSails().SetCondition(2, 0.0);
  image->Prepare();
  EXPECT_GT(levels(), foreTorn);
}

TEST_F(MobileImageFixture, NothingIsPreparedForAMobileAsleepOrLeaving) {
  CMobileShip* ship = AddShip(kClass74Gunner, {1000, 1000}, 0.0, 0);
  auto image = Bound(ship);
  image->Prepare();
  ship->SetFlags(mobileflag::kPendingRemoval);
  Turn(*ship, 90.0);
  image->Prepare();
  EXPECT_FLOAT_EQ(image->Heading(), 0.0f) << "to be removed";
  ship->ClearFlags(mobileflag::kPendingRemoval);
  ship->ClearFlags(mobileflag::kComponents);
  image->Prepare();
  EXPECT_FLOAT_EQ(image->Heading(), 0.0f) << "no hull model in use";
  ship->SetFlags(mobileflag::kComponents);
  image->Prepare();
  EXPECT_FLOAT_EQ(image->Heading(), static_cast<float>(90.0 * kRadians));
}

TEST_F(MobileImageFixture, AGhostIsAddedOnlyWhileTheBlendingOptionIsSet) {
  auto ghost = new GhostShip(mobiles.NewId(), kClass74Gunner);
  Register(ghost, {1000, 1000});
  ghost->SetActiveByDistance(0);
  auto image = Bound(ghost);
  image->Prepare();
  CDib frame;
  ASSERT_TRUE(frame.Create(640, 480));
  constexpr uint16_t kGrey = 0x8410;
  const auto draw = [&] {
    std::fill_n(frame.bits(), 640 * 480, kGrey);
    EXPECT_TRUE(image->DrawHull(frame, {0, 0}, {200, 100, 344, 244}));
    int32_t changed = 0, darker = 0;
    const plat::PixelView v = frame.view();
    for (int32_t y = 0; y < 480; ++y)
      for (int32_t x = 0; x < 640; ++x) {
        const uint16_t p = v.at(x, y);
        if (p == kGrey) continue;
        ++changed;
        if ((p >> 11) < (kGrey >> 11) || ((p >> 5) & 63) < ((kGrey >> 5) & 63) || (p & 31) < (kGrey & 31)) ++darker;
      }
    return std::pair{changed, darker};
  };
  const auto [keyedChanged, keyedDarker] = draw();
  EXPECT_GT(keyedChanged, 0);
  EXPECT_GT(keyedDarker, 0) << "keyed: the ship's own colours replace the frame's";
  options = sceneoptions::kAlphaBlendingTextures;
  const auto [addedChanged, addedDarker] = draw();
  EXPECT_GT(addedChanged, 0);
  EXPECT_EQ(addedDarker, 0) << "added: no channel goes down";
}

}  // namespace
