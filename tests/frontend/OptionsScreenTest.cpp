// The front end's options screen through the platform's input queue: its rows switch the display
// and sound options and step the three volumes, what it shows is read back on every paint, what
// it changed is read back after a restart, its movie buttons play their movies, and a picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Game.h"
#include "core/VeyraApp.h"
#include "frontend/GameMenuWnd.h"
#include "frontend/GameWindows.h"
#include "platform/Files.h"
#include "platform/Settings.h"
#include "platform/System.h"
#include "tests/harness/GameHarness.h"

namespace {

using Menu = CGameMenuWnd;

// Clicked on the main screen to reach the options; the three points below are clicked on the
// options screen itself.
constexpr plat::Point kOptions{300, 350};
constexpr plat::Point kBack{60, 450};
constexpr plat::Point kIntro{280, 450};
constexpr plat::Point kCredits{500, 450};
// The rows' value rectangles, and the two halves of a volume row.
constexpr plat::Rect kFullScreenRow{368, 146, 488, 160};
constexpr plat::Rect kAlphaRow{368, 166, 488, 180};
constexpr plat::Rect kTexturesRow{368, 186, 488, 200};
constexpr plat::Rect kSoundRow{368, 318, 488, 332};
constexpr plat::Rect kMusicRow{368, 358, 488, 372};
constexpr plat::Rect kVolumeRows[] = {{368, 298, 488, 312}, {368, 338, 488, 352}, {368, 378, 488, 392}};
// Halves by integer division: the alpha row gives ((368 + 488) / 2, (166 + 180) / 2) = (428, 173).
plat::Point Middle(const plat::Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
// Down and Up click two neighbouring columns, 427 and 428 for a row starting at 368, so the volume
// test pins the exact border between the halves.
plat::Point Down(const plat::Rect& r) { return {r.left + 59, r.top + 5}; }
plat::Point Up(const plat::Rect& r) { return {r.left + 60, r.top + 5}; }

// The game reference is bound to the harness's game, so h has to stay declared before it: members
// are initialised in declaration order.
struct OptionsScreen : ::testing::Test {
  harness::GameHarness h;
  CGame& game = h.game();

  // Called by each test rather than from SetUp, so that a test can put files in place before the
  // game starts, as the movie test does.
  void Start() {
    // Windowed, whatever else the settings say.
    plat::SettingsStore(plat::SettingsStore::pathFor("Saltreach", "Saltreach")).set("Defaults", "Full Screen Mode", "FALSE");
    ASSERT_TRUE(h.Start());
    // Lets the splash run out on its timer, since the menu window exists only once the front end
    // has opened.
    h.Advance(5000);
    ASSERT_NE(menu(), nullptr);
    Click(kOptions);
    ASSERT_EQ(menu()->screen, Menu::kOptionsScreen);
  }
  Menu* menu() { return h.windows().FrontEndWindow(); }
  void Click(plat::Point p) { h.Click(p); }
  // Pumps first, so that paints caused by the last input have reached the back buffer, then copies
  // the pixels row by row. The right and bottom edges are excluded: a row's rectangle gives 120 x
  // 14 = 1680 values.
  std::vector<uint16_t> Shown(const plat::Rect& r) {
    h.Pump();
    const CDib& back = menu()->BackBuffer();
    std::vector<uint16_t> out;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) out.push_back(*back.GetPixelAddress(x, y));
    return out;
  }
  // Opens a store of its own on the app's settings file, so a test compares what was written there
  // and not what the running game holds in memory.
  std::optional<std::string> OnDisk(const char* name) {
    return plat::SettingsStore(h.app().Settings().filePath()).get("Defaults", name);
  }
};

TEST_F(OptionsScreen, EachRowSwitchesItsOptionKeepsItsSettingAndShowsTheNewValue) {
  Start();
  const struct Case {
    const char* what;
    plat::Rect row;
    uint16_t bit;
    const char* setting;
  } cases[] = {
      {"alpha blending", kAlphaRow, 0x0002, "Alpha Blending"},
      {"alpha textures", kTexturesRow, 0x0004, "Alpha Blending Textures"},
      {"sound effects", kSoundRow, 0x0800, "Play Sound FX"},
      {"CD music", kMusicRow, 0x0400, "Play Redbook Audio"},
      {"full screen", kFullScreenRow, 0x0001, "Full Screen Mode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Two rounds switch the option there and back, which checks both directions and leaves it as
    // it was for the next row.
    for (int round = 0; round < 2; ++round) {
      const std::vector<uint16_t> before = Shown(c.row);
      const bool was = (game.options.word & c.bit) != 0;
      Click(Middle(c.row));
      const bool now = (game.options.word & c.bit) != 0;
      EXPECT_NE(now, was);
      // Read straight after the click, with the game still running: the setting has to be written
      // at the change, not at exit.
      EXPECT_EQ(OnDisk(c.setting), std::optional<std::string>(now ? "TRUE" : "FALSE"));
      EXPECT_NE(Shown(c.row), before) << "Yes / No, On / Off read back";
    }
  }
  // A value changed elsewhere shows at the next paint.
  const std::vector<uint16_t> before = Shown(kAlphaRow);
  // Toggled in the game's word without a click, so the row can show it only by reading the option
  // again when it paints.
  game.options.Toggle(0x0002);
  menu()->OnFrame(true);
  EXPECT_NE(Shown(kAlphaRow), before);
  // The spare bit has no row: nothing there is hot, nothing changes.
  const uint16_t word = game.options.word;
  // The rows above start at 146, 166 and 186; this point is the middle of where a fourth, 206 to
  // 220, would be.
  Click({420, 213});
  EXPECT_EQ(game.options.word, word);
  EXPECT_EQ(menu()->screen, Menu::kOptionsScreen);
}

// The steps lie at 5 + 25 * tenth, from 5 (0%) to 255 (100%), except that a step down from 5 ends
// at 0. Level 100 is in tenth (100 - 5) / 25 = 3, so up goes to tenth 4, which is 5 + 100 = 105.
TEST_F(OptionsScreen, TheVolumeRowsStepByTenthsEachHalfItsWay) {
  Start();
  const struct Case {
    const char* what;
    bool up;
    uint8_t before;
    uint8_t after;
  } cases[] = {
      {"100% down gives 90%", false, 255, 230},
      {"0% at 5 down gives 0", false, 5, 0},
      {"0 up gives 10%", true, 0, 30},
      {"100% up stays", true, 255, 255},
      {"a level between steps goes to the step above its tenth", true, 100, 105},
  };
  for (int line = 0; line < 3; ++line) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "line " << line << ": " << c.what);
      game.mixer.SetVolume(line, c.before);
      // Paints the level just set, so that the picture taken before the click isn't the one left
      // by the previous case.
      menu()->OnFrame(true);
      const std::vector<uint16_t> before = Shown(kVolumeRows[line]);
      Click(c.up ? Up(kVolumeRows[line]) : Down(kVolumeRows[line]));
      EXPECT_EQ(game.mixer.GetVolume(line), c.after);
      // 5 and 0 both show 0%, and 255 stays 100%.
      if ((c.before - 5) / 25 != (c.after - 5) / 25) {
        // From 255 to 230 the tenth goes from 10 to 9, and from 100 to 105 it goes from 3 to 4, so
        // the text must change.
        EXPECT_NE(Shown(kVolumeRows[line]), before);
      } else {
        // Integer division truncates towards zero, so (0 - 5) / 25 is 0, the same tenth as level
        // 5.
        EXPECT_EQ(Shown(kVolumeRows[line]), before);
      }
    }
    game.mixer.SetVolume(line, 255);
  }
}

TEST_F(OptionsScreen, WhatTheScreenChangedIsReadBackAfterARestart) {
  Start();
  Click(Middle(kSoundRow));     // sound effects off
  Click(Middle(kAlphaRow));     // alpha blending on
  Click(Down(kVolumeRows[0]));  // master 230
  Click(Down(kVolumeRows[0]));  // master 205
  Click(Down(kVolumeRows[2]));  // music 230
  // The clicks toggle, so this also confirms the starting point they need: bit 0x0800 (sound) was
  // on and is now off, bit 0x0002 (alpha) was off and is now on.
  ASSERT_EQ(game.options.word & 0x0802, 0x0002);
  harness::GameHarness again;
  ASSERT_TRUE(harness::StartAgainWithSettingsOf(h, again));
  EXPECT_EQ(again.game().options.word & 0x0802, 0x0002);
  EXPECT_EQ(again.game().mixer.GetVolume(CMixer::kMaster), 205);
  // The middle volume row was never clicked, so its level must come through the restart unchanged.
  EXPECT_EQ(again.game().mixer.GetVolume(CMixer::kWave), 255);
  EXPECT_EQ(again.game().mixer.GetVolume(CMixer::kCd), 230);
  for (int line = 0; line < 3; ++line) again.game().mixer.SetVolume(line, 255);
}

TEST_F(OptionsScreen, TheMovieButtonsPlayTheirMoviesAndTheBackButtonLeads) {
  for (const char* name : {"intro.avi", "credits.avi"})
    harness::WriteFlatMovie(h.baggageFolder() + "/Movies/" + name, 1.0, 0x001F);
  Start();
  for (const plat::Point at : {kIntro, kCredits}) {
    SCOPED_TRACE(at.x);
    // A new watch for each button, made before the click, so each count starts at nothing and
    // covers one movie only.
    harness::MovieWatch watch(h);
    Click(at);
    EXPECT_EQ(watch.movies(), 1);
    EXPECT_EQ(menu()->screen, Menu::kOptionsScreen);
  }
  Click(kBack);
  EXPECT_EQ(menu()->screen, Menu::kMainScreen);
}

TEST_F(OptionsScreen, IsDrawnToAPicture) {
  Start();
  // Tenth (130 - 5) / 25 = 5, so one volume in the picture differs from the full ones.
  game.mixer.SetVolume(CMixer::kWave, 130);
  h.system().inputMouseMove(kIntro);
  h.Pump();
  const std::string path = harness::MakeTempFolder("frames") + "/front-end-options.bmp";
  // Only the saving is checked; the picture itself is for a person to look at.
  EXPECT_TRUE(h.SaveScreen(path)) << path;
  game.mixer.SetVolume(CMixer::kWave, 255);
}

}  // namespace
