// The play screen's hover tips as a player meets them at sea, with the pointer resting on the
// windows through the platform's input and the frame drawing at its own pace: every tip holds
// its whole text inside the screen, and the task bar's stand clear of the crew counts.
#include <gtest/gtest.h>

#include <string>

#include "core/HudToolTip.h"
#include "core/MainFrame.h"
#include "core/Mission.h"
#include "graphics/Dib.h"
#include "platform/DeviceContext.h"
#include "tests/windows/PlayWindowsFixture.h"
#include "windows/HighSeaWnd.h"
#include "windows/PlayScreenLayout.h"

namespace {

struct PlayScreenTips : playtest::PlayWindows {
  CHighSeaWnd* view = nullptr;

  void SetUp() override {
    PlayWindows::SetUp();
    game.DestroyFrontEnd();  // as a game's start does
    h.windows().SetUpShipPanel(0, kClass38Gunner, false);
    view = h.windows().SeaView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->SetTaskBarShipType(kClass38Gunner));
    game.options.word |= GameOptions::kToolTips;
    game.Mission()->tickCounter = 1;
    using W = PlayWindowsUi::PlayWindow;
    for (W w : {W::SeaView, W::Radar, W::ShipControl}) Show(w);
  }

  // The pointer rests on a point until the tip is due; the tip of a frame drawn after a tick
  // (the sea view draws only then).
  const HudToolTip& RestAt(plat::Point p) {
    h.system().inputMouseMove(p);
    h.Pump();
    h.Advance(1000);
    game.flow.tickDone = 1;
    const uint32_t frames = h.frame()->FramesDrawn();
    for (int i = 0; i < 20 && h.frame()->FramesDrawn() == frames; ++i) h.Advance(10);
    return *game.ToolTip();
  }

  // How tall the text is, laid out in the tip font within the tip's width (less the shadow's
  // pixel, as the game draws it).
  int32_t TextHeightWithin(const HudToolTip& tip) {
    CDib scratch;
    EXPECT_TRUE(scratch.Create(640, 480));
    scratch.SelectIntoMemoryDC();
    plat::DeviceContext& dc = scratch.memoryDC();
    if (game.TipFont() != nullptr) dc.selectFont(*game.TipFont());
    plat::Rect probe{0, 0, tip.rect.width() - 1, 0};
    dc.drawText(tip.text, probe, plat::dt::WordBreak | plat::dt::VCenter | plat::dt::CalcRect);
    EXPECT_LE(probe.right, tip.rect.width() - 1) << "no line is wider than the tip";
    return probe.bottom + 1;
  }
};

TEST_F(PlayScreenTips, EveryTipHoldsItsWholeTextInsideTheScreenAndTheTaskBarsClearTheCounts) {
  struct Case {
    const char* where;
    plat::Point at;
    std::string text;
    bool taskBar;
  } cases[] = {
      {"the panel's shot-type button", {56, 128 + 16 * 5 + 8}, "Change selected guns shot type", false},
      {"the panel's captain's menu", {56, 128 + 16 * 15 + 8}, "Captain's Menu - Talk with officers", false},
      {"the panel's starboard header", {100, 128 + 4}, "Toggle All Starboard Guns", false},
      {"the reserve column", {128 + 445 + 16, 440}, "Men held in Reserve", true},
      {"the starboard guns' column", {128 + 59 + 8, 455}, "Men on Starboard Guns", true},
      {"the gunnery officer", {128 + 33 + 12, 456}, "Gunnery   ", true},
      {"the hull's damage", {128 + 255 + 12, 438}, "Damage to Hull", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const HudToolTip& tip = RestAt(c.at);
    ASSERT_EQ(tip.claimed, 1);
    EXPECT_EQ(tip.text, c.text);
    const plat::Rect& r = tip.rect;
    EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= 640 && r.bottom <= 480)
        << r.left << "," << r.top << " - " << r.right << "," << r.bottom;
    EXPECT_LE(TextHeightWithin(tip), r.height()) << "the whole text, no line cut off";
    if (!c.taskBar) continue;
    for (size_t k = 0; k < view->columnHeight.size(); ++k) {
      const int32_t height = view->columnHeight[k];
      if (height <= 0) continue;
      // The count's glyphs stand three rows above the column's top row.
      const int32_t bottom = kCrewColumnBaseline - 1 - height - 3 + 1;
      const plat::Rect count{SeaViewRect.left + kCrewColumnX[k], bottom - kDigitGlyphHeight,
                             SeaViewRect.left + kCrewColumnX[k] + kCrewColumnWidth[k], bottom};
      EXPECT_TRUE(r.intersect(count).empty()) << "covers the count of column " << k;
    }
  }
}

}  // namespace
