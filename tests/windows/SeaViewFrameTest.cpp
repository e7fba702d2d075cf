// One whole frame of the sea view over open water: the status line, the task bar, the meters,
// clouds and a few effects drawn in their order, saved as a BMP in the build's test folder for a
// person to look at, and checked at a few places.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/BmpFile.h"
#include "platform/Files.h"
#include "sim/CrewMobileObject.h"
#include "sim/CrewConditions.h"
#include "tests/windows/SeaViewTestSupport.h"

namespace {

using seaviewtest::At;
using seaviewtest::Count;
using seaviewtest::kWater;

struct SeaViewFrame : seaviewtest::SeaViewFrames {};

TEST_F(SeaViewFrame, AFrameOfTheSeaViewDrawsEveryLayerInItsPlace) {
  game.options.word = GameOptions::kClouds | GameOptions::kRemBars;
  CCrewMobileObject& crew = *ship->GetCrew();
  ASSERT_TRUE(crew.SetJobTarget(kJobSailors, 0.4));
  ASSERT_TRUE(crew.SetJobTarget(kJobPortGuns, 0.2));
  for (int t = 0; t < 100; ++t) crew.Tick();
  view->SetCrewSlider(2, 26);
  view->SetCrewSlider(0, 20);
  ship->GetCrewConditions()->SetRating(0, 0.8f, false);
  ship->GetCrewConditions()->SetRating(2, 0.4f, false);
  for (double& section : ship->GetHull()->sections) section = 0.7;
  ASSERT_TRUE(view->SetMessage("Captain, the enemy was sighted to the east.", 32));

  // Two clouds over the view (a cloud's point less the view's origin is its top-left on the
  // screen), an explosion and a small one off the bow, ship smoke, cannon smoke from the side
  // and the bubbles where a ship went down.
  const IntPoint origin = Origin();
  view->clouds[0].picture = 12;
  view->clouds[0].particle.Init({origin.x + 180.0, origin.y + 120.0}, {}, 100);
  view->clouds[1].picture = 3;
  view->clouds[1].particle.Init({origin.x + 520.0, origin.y + 300.0}, {}, 100);
  const IntPoint bang{kShipAt.x + 120, kShipAt.y - 60};
  ASSERT_TRUE(view->AddEffect(seasprite::kExplosion, bang, {}));
  view->effects.back()->particle.lifetime = 20;
  ASSERT_TRUE(view->AddEffect(seasprite::kSmallExplosion, {kShipAt.x - 90, kShipAt.y + 40}, {}));
  ASSERT_TRUE(view->AddEffect(seasprite::kShipSmoke, {kShipAt.x + 10, kShipAt.y - 20}, {}));
  ASSERT_TRUE(view->AddCannonSmoke({kShipAt.x + 30.0, kShipAt.y + 0.0}, {}, {1.0, 0.0}));
  for (auto& puff : view->effects)
    if (puff->kind >= seasprite::kCannonSmokeFirst && puff->kind <= seasprite::kCannonSmokeLast) puff->particle.lifetime = 8;
  ASSERT_TRUE(view->AddEffect(seasprite::kBubbles, {kShipAt.x - 150, kShipAt.y + 150}, {}));

  HudToolTip frameTip;
  const plat::Point mouse = ScreenOf(kShipAt);
  ASSERT_TRUE(ui.Real().DrawSeaView(frame, Main(), &mouse, frameTip));

  const std::string path = harness::MakeTempFolder("seaview-frame") + "/seaview.bmp";
  ASSERT_TRUE(plat::writeBmp24(path, frame.view()));
  const auto bytes = plat::readWholeFile(path);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(bytes->size(), 54u + 640u * 480u * 3u);

  EXPECT_EQ(Count(frame, {0, 0, 128, 480}, kWater), 128 * 480) << "the sea view keeps to its rectangle";
  EXPECT_EQ(At(frame, 600, 70), 0x0000) << "the status band's stipple";
  EXPECT_EQ(At(frame, 601, 70), kWater);
  EXPECT_GT(Count(frame, {160, 8, 592, 60}, plat::rgb565(230, 220, 50)), 100) << "the message";
  // The explosion's frame 8, the strip's tenth file, off the bow.
  const plat::Point bangAt = ScreenOf(bang);
  EXPECT_TRUE(Shows(Picture("Ship\\Explosions\\explosion1_10.bmp"), {bangAt.x - 32, bangAt.y - 32}));
  // The large cloud, keyed, over the water near the view's top-left.
  EXPECT_TRUE(Shows(Picture("Sea\\Cloud_12.bmp"), {180 + 40, 120 + 30}, {40, 30, 110, 50}));
  // The meters: readiness filled to row 18, morale to row 9.
  const CDib& meter = Picture("TaskBar\\emrMter.bmp");
  const uint16_t full = At(meter, 19, 0), empty = At(meter, 11, 0);
  EXPECT_EQ(At(frame, 609, 29 - 18), full);
  EXPECT_EQ(At(frame, 609, 29 - 19), empty);
  EXPECT_EQ(At(frame, 629, 29 - 9), full);
  // The task bar's icons and the hull's damage of 0.3: floor(0.3 x 11 + 0.5) = 3.
  EXPECT_TRUE(Shows(Picture("TaskBar\\DamageForIcon_3.bmp"), {SeaViewRect.left + kIconX[2], kDamageLineTop}));
  EXPECT_NE(At(frame, SeaViewRect.left + kIconX[0], kIconRowTop), kWater);
  EXPECT_NE(At(frame, SeaViewRect.left + kCrewColumnX[5] + 16, 466), kWater) << "the reserve column";
  // The player's ship under the mouse names itself.
  EXPECT_EQ(frameTip.claimed, 1);
  EXPECT_NE(frameTip.text.find("of theTern"), std::string::npos);
}

// The sample pictures the sea view loads: every one there, every strip whole, and the key only
// where a picture is meant to show through (the digit font, the keyed clouds).
TEST_F(SeaViewFrame, TheSamplePicturesAreWholeAndShowThroughOnlyWhereMeantTo) {
  h.system().clearCapturedDebugOutput();
  CHighSeaWnd fresh(game, nullptr);
  EXPECT_TRUE(fresh.LoadImages());
  const std::string log = h.system().capturedDebugOutput();
  EXPECT_EQ(log.find("not found"), std::string::npos) << log;
  EXPECT_EQ(log.find("image record"), std::string::npos) << log;

  auto keyed = [this](const std::string& member) {
    const CDib& picture = Picture(member);
    return Count(picture, {0, 0, static_cast<int32_t>(picture.width()), static_cast<int32_t>(picture.rows())}, kColourKey);
  };
  std::vector<std::string> opaque = {"TaskBar\\ColorBand_ForMeters.bmp", "TaskBar\\ColorBand_ForMeters_Lrg.bmp",
                                     "TaskBar\\emrMter.bmp", "Sea\\Bubbles.BMP"};
  for (const char* officer : {"Gunnery", "Sailors", "Repairers", "Marines", "Reserves"})
    opaque.push_back(std::string("TaskBar\\Icon") + officer + ".bmp");
  for (int i = 0; i < 12; ++i) opaque.push_back("TaskBar\\DamageForIcon_" + std::to_string(i) + ".bmp");
  char name[32];
  for (int i = 0; i < CHighSeaWnd::kCloudPictures; ++i) {
    std::snprintf(name, sizeof name, "Blend\\Cloud_%02d.bmp", i);
    opaque.push_back(name);
    std::snprintf(name, sizeof name, "Sea\\Cloud_%02d.bmp", i);
    EXPECT_GT(keyed(name), 0) << name << " shows the water around its cloud";
  }
  for (const std::string& member : opaque) EXPECT_EQ(keyed(member), 0) << member;
  EXPECT_GT(keyed("TaskBar\\AlphaNumbericFont.bmp"), 0) << "the glyphs stand on the key";
  // The strips hold every frame the sea view draws from.
  EXPECT_EQ(Picture("TaskBar\\AlphaNumbericFont.bmp").width(), 13u * kDigitGlyphWidth);
  EXPECT_EQ(Picture("TaskBar\\AlphaNumbericFont.bmp").rows(), 3u * kDigitGlyphHeight);
  EXPECT_GE(Picture("TaskBar\\ColorBand_ForMeters.bmp").width(), 5u * 16);
  EXPECT_GE(Picture("TaskBar\\ColorBand_ForMeters_Lrg.bmp").width(), 5u * 32);
  EXPECT_EQ(Picture("TaskBar\\emrMter.bmp").width(), 24u);
  EXPECT_EQ(Picture("Sea\\Bubbles.BMP").width(), 4u * 64);
}

}  // namespace
