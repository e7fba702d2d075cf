// The play screen's geometry: derived values, view anchors, the compass, who gets the mouse,
// and where hover tips open.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/base/Geometry.h"
#include "windows/PlayScreenLayout.h"

namespace {

TEST(PlayScreenLayout, DerivedSeaViewValuesAreTheScreensNumbers) {
  EXPECT_EQ(SeaViewRect, (plat::Rect{128, 0, 640, 480}));
  EXPECT_EQ(kSeaViewWidth, 512);
  EXPECT_EQ(kSeaViewHeight, 480);
  EXPECT_EQ(kStatusBandRect, (plat::Rect{128, 0, 640, 80}));
  EXPECT_EQ(kStatusTextRect, (plat::Rect{160, 8, 592, 472}));
  struct Case {
    const char* what;
    int32_t value, expected;
  } rows[] = {{"task-bar top", kTaskBarTop, 390},
              {"task-bar click line", kTaskBarClickLine, 426},
              {"crew column baseline", kCrewColumnBaseline, 468},
              {"icon/damage split", kIconDamageSplit, 442},
              {"icon row", kIconRowTop, 444},
              {"damage line", kDamageLineTop, 434},
              {"damage indicator", kDamageIndicatorWidth * 100 + kDamageIndicatorHeight, 2408},
              {"digit glyph", kDigitGlyphWidth * 100 + kDigitGlyphHeight, 607}};
  for (const Case& c : rows) EXPECT_EQ(c.value, c.expected) << c.what;
  EXPECT_EQ(kIconX, (std::array<int32_t, 5>{33, 149, 255, 363, 479}));
  for (size_t i = 0; i < kIconX.size(); ++i)
    EXPECT_EQ(SeaViewRect.left + kIconX[i], (std::array{161, 277, 383, 491, 607})[i]);
  EXPECT_EQ(kCrewColumnX, (std::array<int32_t, 6>{15, 59, 131, 237, 345, 445}));
  EXPECT_EQ(kCrewColumnWidth[5], 32);
  EXPECT_EQ(kRemAnchor, (plat::Point{606, 30}));
  EXPECT_EQ(kNetworkCountdownAt, (plat::Point{574, 30}));
  EXPECT_EQ(kExplosionFrame.width, 64);
  EXPECT_EQ(kCannonSmokeFrame.height, 8);
}

TEST(PlayScreenLayout, RadarGeometry) {
  EXPECT_EQ(RadarRect, (plat::Rect{0, 0, 128, 128}));
  EXPECT_EQ(kRadarInnerRect, (plat::Rect{16, 16, 112, 112}));
  EXPECT_EQ(kRadarCentre, (plat::Point{64, 64}));
  EXPECT_EQ(kGaugeRadius, 48.0);
  EXPECT_EQ(kRadarTileSpan, 42);
  EXPECT_EQ(kRadarCornerSize, 32);
}

TEST(PlayScreenLayout, ViewAnchorsPlaceTheShipOnAThreeByThreeGrid) {
  const plat::Point expected[9] = {{-128, -120}, {-256, -120}, {-384, -120}, {-128, -256}, {-256, -240},
                                   {-384, -256}, {-128, -360}, {-256, -360}, {-384, -360}};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(ViewAnchorTable[i], expected[i]) << i;
}

TEST(PlayScreenLayout, TheMouseGoesToTheWindowUnderIt) {
  struct Case {
    plat::Point p;
    PlayScreenArea area;
  } cases[] = {{{128, 0}, PlayScreenArea::kSeaView},     {{639, 479}, PlayScreenArea::kSeaView},
               {{127, 127}, PlayScreenArea::kRadar},     {{0, 0}, PlayScreenArea::kRadar},
               {{127, 128}, PlayScreenArea::kSidePanel}, {{5, 400}, PlayScreenArea::kSidePanel}};
  for (const Case& c : cases) EXPECT_EQ(PlayScreenAreaAt(c.p), c.area) << c.p.x << "," << c.p.y;
}

TEST(PlayScreenLayout, TipsOpenTowardTheScreensCentre) {
  struct Case {
    const char* what;
    plat::Point mouse;
    size_t length;
    plat::Rect sea, radar;
  } cases[] = {
      {"empty text at the top left", {10, 20}, 0, {10, 28, 22, 52}, {10, 28, 10, 40}},
      {"at the centre: left and up", {320, 240}, 0, {308, 216, 320, 240}, {320, 248, 320, 260}},
      {"19 characters", {400, 100}, 19, {400 - 59, 108, 400, 132}, {400, 108, 495, 120}},
      {"45 characters", {100, 300}, 45, {100, 252, 100 + 80, 300}, {100, 308, 175, 344}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SeaViewTipRect(c.mouse, c.length), c.sea);
    EXPECT_EQ(RadarTipRect(c.mouse, c.length), c.radar);
  }
  HudToolTip tip;
  EXPECT_EQ(tip.claimed, 0);
  EXPECT_TRUE(tip.text.empty());
}

}  // namespace
