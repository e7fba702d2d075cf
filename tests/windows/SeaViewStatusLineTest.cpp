// The status line: how many drawn frames a text stands for, the texts it refuses, a new text in
// place of the old, the idle test other subsystems ask, and the band and text it draws.
#include <gtest/gtest.h>

#include <string>

#include "tests/windows/SeaViewTestSupport.h"

namespace {

using seaviewtest::Count;
using seaviewtest::kWater;
constexpr uint16_t kPaleYellow = plat::rgb565(230, 220, 50);

struct StatusLine : seaviewtest::SeaViewFrames {
  void SetUp() override {
    SeaViewFrames::SetUp();
    game.options.word = 0;  // no meters or clouds over the band
  }
  // Draws sea-view frames until the line is hidden; the frames it stood for.
  int FramesShown() {
    int frames = 0;
    while (view->messageTicksLeft != 0 && frames < 100000) {
      DrawFrame();
      ++frames;
    }
    return frames;
  }
};

TEST_F(StatusLine, ATextStandsForThirtyTwoFramesMoreForEveryFortyCharacters) {
  struct Case {
    size_t length;
    uint16_t base;
    int frames;
  };
  const Case cases[] = {{1, 32, 32}, {39, 32, 32}, {40, 32, 64}, {79, 32, 64}, {80, 32, 96}, {10, 1, 1}, {120, 5, 101}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + " characters");
    ASSERT_TRUE(view->SetMessage(std::string(c.length, 'x'), c.base));
    EXPECT_FALSE(view->IsIdle());
    EXPECT_EQ(FramesShown(), c.frames);
    EXPECT_EQ(view->messageText, "") << "after the last frame the line is free";
    EXPECT_TRUE(view->IsIdle());
  }
  // The land's chart notice: the longest time, kept in 16 bits.
  ASSERT_TRUE(view->SetMessage("Updating our charts, Sir.", 65535));
  EXPECT_EQ(view->messageTicksLeft, 65535);
  ASSERT_TRUE(view->SetMessage(std::string(40, 'x'), 65535));
  EXPECT_EQ(view->messageTicksLeft, 31) << "wraps as the 16-bit count always did";
}

TEST_F(StatusLine, AnEmptyTextOrNoTimeIsRefusedAndANewTextReplacesTheOld) {
  ASSERT_TRUE(view->SetMessage("Land ho!", 32));
  DrawFrame();
  EXPECT_FALSE(view->SetMessage("", 32));
  EXPECT_FALSE(view->SetMessage("Ignored", 0));
  EXPECT_EQ(view->messageText, "Land ho!");
  EXPECT_EQ(view->messageTicksLeft, 31) << "a refusal leaves the count running as it was";
  ASSERT_TRUE(view->SetMessage("Sail on the horizon, Captain!", 32));
  EXPECT_EQ(view->messageText, "Sail on the horizon, Captain!");
  EXPECT_EQ(view->messageTicksLeft, 32) << "the count starts again from the new text's";

  // The game's idle test: a waiting text is dropped while another shows, taken once it is gone.
  ui.Real().ShowStatusMessageWhenIdle("We've run out of rum, sir", 32);
  EXPECT_EQ(view->messageText, "Sail on the horizon, Captain!");
  EXPECT_EQ(FramesShown(), 32);
  ui.Real().ShowStatusMessageWhenIdle("We've run out of rum, sir", 32);
  EXPECT_EQ(view->messageText, "We've run out of rum, sir");
}

TEST_F(StatusLine, TheBandDarkensEveryOtherPixelAndTheTextStandsOverItsShadow) {
  // A hidden line draws nothing.
  DrawFrame();
  EXPECT_EQ(Count(frame, {128, 0, 640, 80}, kWater), 512 * 80);

  ASSERT_TRUE(view->SetMessage("The city is ours, Captain.", 32));
  DrawFrame();
  // Away from the text the band is a checkerboard of black over the water.
  for (int32_t y : {0, 1, 70, 79})
    for (int32_t x : {128, 129, 150, 639}) {
      SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
      EXPECT_EQ(seaviewtest::At(frame, x, y), (x + y) % 2 == 0 ? 0x0000 : kWater);
    }
  // The text is centred in its rectangle from row 8 down, pale yellow over a black shadow.
  const int yellow = Count(frame, {160, 8, 592, 40}, kPaleYellow);
  EXPECT_GT(yellow, 100);
  EXPECT_EQ(Count(frame, {128, 8, 300, 40}, kPaleYellow), 0) << "a short text stays in the middle";
  EXPECT_EQ(Count(frame, {128, 80, 640, kTaskBarTop}, kWater), 512 * (kTaskBarTop - 80)) << "nothing below the band";
  EXPECT_EQ(Count(frame, {0, 0, 128, 480}, kWater), 128 * 480) << "nothing outside the sea view";
  // The black shadow shows where the stipple left the water.
  int shadow = 0;
  for (int32_t y = 8; y < 40; ++y)
    for (int32_t x = 160; x < 592; ++x) shadow += (x + y) % 2 == 1 && seaviewtest::At(frame, x, y) == 0x0000;
  EXPECT_GT(shadow, yellow / 8);
}

}  // namespace
