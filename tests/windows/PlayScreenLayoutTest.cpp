// The play screen's geometry: who gets the mouse, and where hover tips open.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/Geometry.h"
#include "windows/PlayScreenLayout.h"

namespace {

// The points lie on both sides of each border. The radar covers 0 to 127 both ways, x = 128
// already belongs to the sea view at any height, and below the radar the left strip is the side
// panel.
TEST(PlayScreenLayout, TheMouseGoesToTheWindowUnderIt) {
  struct Case {
    plat::Point p;
    PlayScreenArea area;
  } cases[] = {{{128, 0}, PlayScreenArea::kSeaView},     {{639, 479}, PlayScreenArea::kSeaView},
               {{127, 127}, PlayScreenArea::kRadar},     {{0, 0}, PlayScreenArea::kRadar},
               {{127, 128}, PlayScreenArea::kSidePanel}, {{5, 400}, PlayScreenArea::kSidePanel}};
  for (const Case& c : cases) EXPECT_EQ(PlayScreenAreaAt(c.p), c.area) << c.p.x << "," << c.p.y;
}

// A tip below the mouse leaves a gap of 8 pixels; one above it ends at the mouse. The sea view's
// tip also turns left from the centre on, while the radar's opens right and down in all these
// cases. 45 characters on the radar take 75 by 36 pixels, three times the 12 of a short text.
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
  // A new tip is unclaimed and has no text, so nothing is shown until a window claims it.
  HudToolTip tip;
  EXPECT_EQ(tip.claimed, 0);
  EXPECT_TRUE(tip.text.empty());
}

}  // namespace
