// The sea: the checkerboard and the textured fill at known pixels, their wrapping and view
// offsets, the splashes and their clip at every edge, the water height and the world-to-frame
// bounds, and how a frame and a tick drive the ripple.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "graphics/WaterRipple.h"
#include "platform/BmpFile.h"
#include "tests/graphics/DibTestSupport.h"
#include "tests/graphics/SeaTestSupport.h"

namespace {

using seaframe::kRows;
using seaframe::kSeaLeft;
using seaframe::kWidth;
using seatest::kShipAt;

constexpr uint16_t kDay0 = CSea::kDayColours[0], kDay1 = CSea::kDayColours[1];
constexpr uint16_t kNight0 = CSea::kNightColours[0], kNight1 = CSea::kNightColours[1];
constexpr uint16_t kMarker = 0x1234;  // what the frame held before the sea was drawn

const std::string kDataFolder = dibtest::BaggagePath("");

struct SeaTest : dibtest::ArchiveFixture, seatest::SeaScene {
  // Every pixel west of the sea view still holds the marker.
  void ExpectPanelUntouched() {
    for (int32_t row = 0; row < kRows; ++row)
      for (int32_t column = 0; column < kSeaLeft; ++column)
        ASSERT_EQ(Pixel(column, row), kMarker) << column << ", " << row;
  }
};

// --- The checkerboard --------------------------------------------------------------------------

using SeaCheckerboard = SeaTest;

TEST_F(SeaCheckerboard, CellsOf96PixelsAndBandsOf97RowsFollowTheOrigin) {
  struct Case {
    IntPoint origin;
    int32_t column, row;
    uint16_t colour;
    const char* what;
  } cases[] = {
      {{0, 0}, 128, 0, kDay0, "the first cell starts the view"},
      {{0, 0}, 223, 0, kDay0, "and is 96 pixels wide"},
      {{0, 0}, 224, 0, kDay1, ""},
      {{0, 0}, 319, 0, kDay1, ""},
      {{0, 0}, 320, 0, kDay0, ""},
      {{0, 0}, 607, 0, kDay0, ""},
      {{0, 0}, 608, 0, kDay1, "the last run"},
      {{0, 0}, 639, 0, kDay1, ""},
      {{0, 0}, 128, 96, kDay0, "a band is 97 rows high"},
      {{0, 0}, 128, 97, kDay1, ""},
      {{0, 0}, 224, 97, kDay0, ""},
      {{0, 0}, 128, 194, kDay0, "the third band"},
      {{1, 0}, 221, 0, kDay0, "one unit east moves the cells two pixels west"},
      {{1, 0}, 222, 0, kDay1, ""},
      {{48, 0}, 128, 0, kDay1, "a whole cell east swaps the colours"},
      {{40, 0}, 143, 0, kDay0, "a short first run leaves room for five cells"},
      {{40, 0}, 144, 0, kDay1, ""},
      {{40, 0}, 623, 0, kDay1, ""},
      {{40, 0}, 624, 0, kDay0, ""},
      {{0, 1}, 128, 0, kDay1, "one unit south moves the bands up a row"},
      {{0, 1}, 128, 1, kDay0, ""},
      {{0, 1}, 128, 97, kDay0, ""},
      {{0, 1}, 128, 98, kDay1, ""},
      {{-1, -1}, 128, 0, kDay1, "an origin west and north of 0 keeps its cells"},
      {{-1, -1}, 129, 0, kDay1, ""},
      {{-1, -1}, 130, 0, kDay0, ""},
      {{-1, -1}, 225, 0, kDay0, ""},
      {{-1, -1}, 226, 0, kDay1, ""},
  };
  sea.Init(kDataFolder, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.origin.x << ", " << c.origin.y << ": " << c.what);
    Fill(kMarker);
    ASSERT_TRUE(sea.FillCheckerboard(frame, c.origin));
    EXPECT_EQ(Pixel(c.column, c.row), c.colour) << c.column << ", " << c.row;
    ExpectPanelUntouched();
    for (int32_t row = 0; row < kRows; ++row)
      for (int32_t column = kSeaLeft; column < kWidth; ++column)
        ASSERT_TRUE(Pixel(column, row) == kDay0 || Pixel(column, row) == kDay1) << column << ", " << row;
  }
}

TEST_F(SeaCheckerboard, IsDarkerAtNightAndRefusesAFrameOfAnotherSize) {
  sea.Init(kDataFolder, true);
  ASSERT_TRUE(sea.FillCheckerboard(frame, {0, 0}));
  EXPECT_EQ(Pixel(128, 0), kNight0);
  EXPECT_EQ(Pixel(224, 0), kNight1);

  CDib small, topDown;
  ASSERT_TRUE(small.Create(320, 240));
  ASSERT_TRUE(topDown.Create(640, -480));
  EXPECT_FALSE(sea.FillCheckerboard(small, {0, 0}));
  EXPECT_FALSE(sea.FillCheckerboard(topDown, {0, 0}));
  EXPECT_FALSE(sea.Draw(small)) << "not started by a frame it cannot draw into";
}

// --- The texture ---------------------------------------------------------------------------------

// A picture whose pixel names its column and its memory row (counted from the bottom).
uint16_t Named(uint32_t column, uint32_t memoryRow) { return static_cast<uint16_t>(column | memoryRow << 8); }

std::vector<uint16_t> NamedPicture() {
  std::vector<uint16_t> topDown(256 * 256);
  for (uint32_t y = 0; y < 256; ++y)
    for (uint32_t x = 0; x < 256; ++x) topDown[y * 256 + x] = Named(x, 255 - y);
  return topDown;
}

struct SeaTextureTest : SeaTest {
  void UsePictures(const std::vector<uint16_t>& topDown, uint16_t w = 256, uint16_t h = 256) {
    std::vector<sample::ArchiveMember> members;
    for (const char* name : CSeaTexture::kPictureFiles) members.push_back({name, dibtest::Record(w, h, topDown)});
    UseArchive(members);
  }
};

TEST_F(SeaTextureTest, SamplesThePictureThroughTheSineMapAndRepeatsTheTile) {
  UsePictures(NamedPicture());
  ASSERT_TRUE(sea.Init(kDataFolder, false));
  // The sine map shifts a sample by 0 at 0 to 2, 1 at 3 and 4, 3 on the crest (9 to 23) and 0
  // over the troughs (32 to 63, 93 to 127).
  struct Case {
    IntPoint origin;  // texture offsets: x mod 256, and 255 - (y mod 256)
    int32_t column, row;
    uint32_t sourceColumn, sourceRow;
    const char* what;
  } cases[] = {
      {{1024, 1023}, 128, 0, 0, 0, "offsets (0, 0): the tile's corner"},
      {{1024, 1023}, 128 + 3, 3, 4, 4, "shifted by one"},
      {{1024, 1023}, 128 + 16, 16, 19, 19, "on the crest, by three"},
      {{1024, 1023}, 128 + 40, 40, 40, 40, "in a trough, not at all"},
      {{1024, 1023}, 256 + 16, 16, 19, 19, "the tile repeats across"},
      {{1024, 1023}, 512 + 16, 400, 19, 19, "and up"},
      {{1024, 1023}, 639, 479, 127, 95, "the top copy holds the tile's first 96 rows"},
      {{250, 1023}, 128 + 10, 0, 5, 0, "columns wrap at 256"},
      {{0, 1023 - 200}, 128, 100, 0, 44, "rows wrap at 256"},
      {{-6, 1023}, 128 + 10, 0, 5, 0, "a negative origin is taken mod 256"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSeaTexture& texture = *sea.Texture();
    texture.phase = 0;
    ASSERT_TRUE(sea.FillSea(frame, c.origin, true));
    EXPECT_EQ(Pixel(c.column, c.row), Named(c.sourceColumn, c.sourceRow)) << c.column << ", " << c.row;
    EXPECT_EQ(texture.phase, 1u);
  }
}

TEST_F(SeaTextureTest, RipplesOnePhaseStepPerFrameWhileTheViewStandsStill) {
  UsePictures(NamedPicture());
  ASSERT_TRUE(sea.Init(kDataFolder, false));
  ASSERT_TRUE(sea.FillSea(frame, {1024, 1023}, true));
  EXPECT_EQ(Pixel(128 + 3, 0), Named(4, 0));
  ASSERT_TRUE(sea.FillSea(frame, {1024, 1023}, true));
  EXPECT_EQ(Pixel(128 + 3, 0), Named(3, 0)) << "the map moved on one step";
  EXPECT_EQ(Pixel(128 + 24, 0), Named(27, 0));
}

TEST_F(SeaTextureTest, AtNightThePicturesAreDimmedAndTheirBlueDeepened) {
  // A blue that dims to (0x1F, 0x28, 0x40), which night turns into twice as bright a blue.
  UsePictures(std::vector<uint16_t>(256 * 256, plat::rgb565(0x5D, 0x78, 0xC0)));
  ASSERT_TRUE(sea.Init(kDataFolder, true));
  ASSERT_TRUE(sea.FillSea(frame, {0, 0}, true));
  EXPECT_EQ(Pixel(300, 200), plat::rgb565(0x3E, 0x50, 0x80));
  ASSERT_TRUE(sea.Init(kDataFolder, false));
  ASSERT_TRUE(sea.FillSea(frame, {0, 0}, true));
  EXPECT_EQ(Pixel(300, 200), plat::rgb565(0x5D, 0x78, 0xC0));
}

TEST_F(SeaTextureTest, WithoutItsPictureTheSeaIsTheCheckerboard) {
  struct Case {
    uint16_t w, h;
    const char* line;
  } cases[] = {{255, 256, "sea picture of 255 x 256 pixels, not 256 x 256"},
               {256, 128, "sea picture of 256 x 128 pixels, not 256 x 256"}};
  for (const Case& c : cases) {
    UsePictures(std::vector<uint16_t>(static_cast<size_t>(c.w) * c.h, 0x001F), c.w, c.h);
    ClearDebugOutput();
    EXPECT_FALSE(sea.Init(kDataFolder, false));
    EXPECT_NE(DebugOutput().find(c.line), std::string::npos) << DebugOutput();
    EXPECT_FALSE(sea.Texture()->HasPicture());
    ASSERT_TRUE(sea.FillSea(frame, {0, 0}, true));
    EXPECT_EQ(Pixel(128, 0), kDay0);
  }
  UseArchive({});
  ClearDebugOutput();
  EXPECT_FALSE(sea.Init(kDataFolder, false));
  EXPECT_NE(DebugOutput().find("sea_normal.bmp file not found in slt baggage."), std::string::npos);
  ASSERT_TRUE(sea.FillSea(frame, {0, 0}, true));
  EXPECT_EQ(Pixel(224, 0), kDay1);
}

TEST_F(SeaTest, TheGeneratedSeaPicturesRepeatEvery128PixelsAndNeverShowTheKey) {
  for (const bool night : {false, true}) {
    for (const char* name : CSeaTexture::kPictureFiles) {
      SCOPED_TRACE(testing::Message() << name << (night ? " at night" : ""));
      CDib picture;
      ASSERT_TRUE(picture.LoadFromBaggage(kDataFolder + name, night));
      ASSERT_EQ(picture.width(), 256u);
      ASSERT_EQ(picture.height(), 256);
      std::set<uint16_t> colours;
      for (int32_t y = 0; y < 256; ++y) {
        for (int32_t x = 0; x < 256; ++x) {
          const uint16_t p = dibtest::At(picture, x, y);
          ASSERT_NE(p, kColourKey) << x << ", " << y;
          ASSERT_EQ(p, dibtest::At(picture, (x + 128) % 256, y)) << x << ", " << y;
          ASSERT_EQ(p, dibtest::At(picture, x, (y + 128) % 256)) << x << ", " << y;
          colours.insert(p);
        }
      }
      EXPECT_GE(colours.size(), 8u) << "water, not a flat colour";
    }
  }
}

// --- Splashes ------------------------------------------------------------------------------------

using SeaSplash = SeaTest;

// The splash point whose sprite's bottom-left pixel lies at a frame column and memory row.
IntPoint SplashAt(const seatest::SeaScene& s, int32_t left, int32_t bottom) { return s.WorldAt(left + 3, bottom + 8); }

TEST_F(SeaSplash, IsClippedToTheSeaViewAtEveryEdge) {
  // On white every pixel of the 6 x 16 box turns 0x79FF, where the sprite is 0 as well: red
  // and green are capped at 15 and blue saturates.
  constexpr uint16_t kWhite = 0xFFFF, kTinted = 0x79FF;
  struct Case {
    int32_t left, bottom;
    const char* what;
  } cases[] = {
      // First, so that under the sanitizers a write before the frame's memory stops the test.
      {-200, 0, "west of the frame on its first row: nothing, and nothing before the frame"},
      {300, 200, "inside"},
      {125, 200, "straddling the west edge: the view's columns only"},
      {60, 200, "over the panel west of the view: nothing"},
      {-3, 0, "just west of the frame"},
      {634, 200, "inside against the east edge"},
      {637, 200, "straddling the east edge"},
      {640, 200, "just beyond the east edge: nothing"},
      {300, -1, "below the frame: nothing"},
      {300, 0, "on the bottom row"},
      {300, 470, "straddling the top"},
      {300, 479, "on the top row"},
      {300, 480, "above the frame: nothing"},
      {-2000000000, -2000000000, "far away: nothing"},
      {2000000000, 2000000000, "far away the other way: nothing"},
  };
  sea.Init(kDataFolder, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fill(kWhite);
    sea.newestSplash = 0;
    sea.splashLife[0] = 4;
    sea.splashPos[0] = SplashAt(*this, c.left, c.bottom);
    const bool drawn = c.left < kWidth && c.bottom >= 0 && c.bottom < kRows;
    EXPECT_EQ(sea.DrawSplash(0, frame), drawn);
    for (int32_t row = 0; row < kRows; ++row) {
      for (int32_t column = 0; column < kWidth; ++column) {
        const bool inBox = drawn && column >= c.left && column < c.left + 6 && row >= c.bottom && row < c.bottom + 16;
        const bool tinted = inBox && column >= kSeaLeft;
        ASSERT_EQ(Pixel(column, row), tinted ? kTinted : kWhite) << column << ", " << row;
      }
    }
  }
}

TEST_F(SeaSplash, TintsTowardBlueAndCapsRedAndGreen) {
  sea.Init(kDataFolder, false);
  Fill(0x0000);
  sea.newestSplash = 0;
  sea.splashLife[0] = 5;  // the highest frame; its row 9 is 0 7 11 9 5 0
  sea.splashPos[0] = SplashAt(*this, 300, 200);
  ASSERT_TRUE(sea.DrawSplash(0, frame));
  EXPECT_EQ(Pixel(300, 209), 0x0000);
  EXPECT_EQ(Pixel(301, 209), 7 | 1 << 5);
  EXPECT_EQ(Pixel(302, 209), 11 | 2 << 5);
  EXPECT_EQ(Pixel(303, 209), 9 | 2 << 5);
  EXPECT_EQ(Pixel(304, 209), 5 | 1 << 5);
  EXPECT_EQ(Pixel(302, 214), 15 | 3 << 5) << "row 14: the brightest value";

  // A pixel of red 20, green 40, blue 30: blue saturates, red and green fall to their cap.
  Fill(static_cast<uint16_t>(20 << 11 | 40 << 5 | 30));
  ASSERT_TRUE(sea.DrawSplash(0, frame));
  EXPECT_EQ(Pixel(302, 209), 15 << 11 | 15 << 5 | 31);
  EXPECT_EQ(Pixel(305, 203), 15 << 11 | 15 << 5 | 30) << "where the sprite is 0 too";

  sea.splashLife[0] = 12;
  EXPECT_FALSE(sea.DrawSplash(0, frame)) << "life 12 is no frame";
  EXPECT_FALSE(sea.DrawSplash(-1, frame));
  EXPECT_FALSE(sea.DrawSplash(256, frame));
}

TEST_F(SeaSplash, LivesTwelveFramesAndTheListEndsWithItsNewest) {
  sea.Init(kDataFolder, false);
  ASSERT_TRUE(sea.Draw(frame));  // starts
  const IntPoint at = SplashAt(*this, 300, 200);
  EXPECT_EQ(sea.AddSplash(at), 1);
  ASSERT_EQ(host.sounds.size(), 1u);
  EXPECT_EQ(host.sounds[0], at);
  CDib reference;
  ASSERT_TRUE(reference.Create(640, 480));
  ASSERT_TRUE(sea.FillCheckerboard(reference, {view.WholeRect().left, view.WholeRect().top}));
  const uint16_t water = dibtest::At(reference, 302, kRows - 1 - 205);

  ASSERT_TRUE(sea.Draw(frame));
  EXPECT_EQ(Pixel(302, 205), water) << "a new splash shows from the next frame";
  ASSERT_TRUE(sea.Tick());
  ASSERT_TRUE(sea.Draw(frame));
  EXPECT_EQ(Pixel(302, 205), water + 2) << "life 11: the first ring, 2 at its row 5";
  for (int i = 0; i < 9; ++i) sea.Tick();
  EXPECT_EQ(sea.splashLife[0], 2);
  sea.AddSplash(at);  // a second, younger splash
  EXPECT_EQ(sea.newestSplash, 1);
  for (int i = 0; i < 11; ++i) sea.Tick();
  EXPECT_EQ(sea.splashLife[1], 1);
  ASSERT_TRUE(sea.Draw(frame));
  EXPECT_EQ(sea.newestSplash, CSea::kNoSplash) << "drawn at life 1, then the list is empty";
  sea.AddSplash(at);
  sea.Tick();
  sea.Tick();
  EXPECT_EQ(sea.newestSplash, 0);
  for (int i = 0; i < 9; ++i) sea.Tick();
  EXPECT_EQ(sea.newestSplash, 0);
  sea.Tick();
  EXPECT_EQ(sea.newestSplash, CSea::kNoSplash) << "a tick at life 1 empties it too";
}

TEST_F(SeaSplash, AFullListTakesNoNewSplashButStillPlaysItsSound) {
  sea.Init(kDataFolder, false);
  for (int i = 0; i < 256; ++i) sea.AddSplash({i, 0});
  EXPECT_EQ(sea.newestSplash, 255);
  EXPECT_EQ(sea.AddSplash({999, 999}), 1);
  EXPECT_EQ(sea.newestSplash, 255);
  EXPECT_EQ(sea.splashPos[255], (IntPoint{255, 0}));
  ASSERT_EQ(host.sounds.size(), 257u);
  EXPECT_EQ(host.sounds.back(), (IntPoint{999, 999}));
}

// --- Water height and world-to-frame -------------------------------------------------------------

using SeaHeight = SeaTest;

TEST_F(SeaHeight, ComesFromTheSineUnderTheRowAndIsZeroOutsideTheSeaView) {
  EXPECT_EQ(sea.GetWaveHeight(kShipAt), 0.0) << "no texture before the mission";
  sea.Init(kDataFolder, false);
  // Row 0 at phase 240 reads the sine 16 rows up the table (a negative row mod 256): its crest.
  sea.Texture()->phase = 240;
  const double crest = 3 * (1.0 / 255.0) * CSea::kWaveHeightScale;
  struct Case {
    int32_t column, row;
    double height;
  } cases[] = {{128, 0, crest}, {639, 0, crest}, {127, 0, 0.0},  {640, 0, 0.0},    {300, -1, 0.0},
               {300, 480, 0.0}, {300, 479, 0.0}, {300, 32, 0.0}, {300, 256, crest}};
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(sea.GetWaveHeight(WorldAt(c.column, c.row)), c.height) << c.column << ", " << c.row;
  EXPECT_EQ(sea.GetWaveHeight({INT32_MIN, INT32_MAX}), 0.0);
  EXPECT_EQ(sea.GetWaveHeight({INT32_MAX, INT32_MIN}), 0.0);
}

TEST_F(SeaHeight, WorldToFrameTestsBothBoundsOfBothAxes) {
  struct Case {
    int32_t column, row;
    bool inside;
  } cases[] = {{128, 0, true},    {639, 479, true}, {384, 240, true}, {127, 240, false},
               {640, 240, false}, {384, -1, false}, {384, 480, false}};
  for (const Case& c : cases) {
    const IntPoint at = WorldAt(c.column, c.row);
    int32_t x = at.x, y = at.y;
    EXPECT_EQ(sea.WorldToFrame(x, y), c.inside) << c.column << ", " << c.row;
    EXPECT_EQ(x, c.column);
    EXPECT_EQ(y, c.row);
  }
  int32_t x = kShipAt.x, y = kShipAt.y;
  EXPECT_TRUE(sea.WorldToFrame(x, y));
  EXPECT_EQ(x, 384) << "the followed ship is in the middle of the view";
  EXPECT_EQ(y, 240);
}

// --- Frames and ticks ----------------------------------------------------------------------------

using SeaFrames = SeaTest;

TEST_F(SeaFrames, StartOnTheFirstFrameWithAViewThenFollowIt) {
  seatest::FollowedPoint views;
  CViewport idle{&views};
  CSea fresh{idle, host};
  fresh.Init(kDataFolder, false);
  Fill(kMarker);
  EXPECT_FALSE(fresh.Draw(frame));
  EXPECT_EQ(Pixel(300, 200), kMarker) << "no view yet: nothing drawn";

  idle.SetSize(512, 480, 1);
  idle.Follow(seatest::kShipId);
  idle.Tick();
  EXPECT_TRUE(fresh.Draw(frame));
  EXPECT_EQ(Pixel(128, 0), kDay0) << "the first frame is drawn at the world's corner";
  EXPECT_EQ(fresh.lastFollowed, kShipAt);
  EXPECT_TRUE(fresh.Draw(frame));
  // The view at (744, 560): 15 cells east, 5 bands south and 80 rows into the sixth.
  EXPECT_EQ(Pixel(128, 0), kDay1);
  EXPECT_EQ(Pixel(128 + 47, 0), kDay1);
  EXPECT_EQ(Pixel(128 + 47, 1), kDay1);
  EXPECT_EQ(Pixel(128 + 48, 0), kDay0) << "a first run of 24 pairs";
  ExpectPanelUntouched();

  views.hasShip = false;
  Fill(kMarker);
  EXPECT_TRUE(fresh.Draw(frame));
  EXPECT_EQ(Pixel(300, 200), kMarker) << "nothing is followed: nothing drawn";
}

TEST_F(SeaFrames, TheOptionChoosesTheTextureWhichRepeatsItsTile) {
  sea.Init(kDataFolder, false);
  host.options = seaoptions::kWaterRipple;
  ASSERT_TRUE(sea.Draw(frame));
  ASSERT_TRUE(sea.Draw(frame));
  EXPECT_EQ(sea.Texture()->phase, 2u);
  uint32_t water = 0;
  for (int32_t row = 0; row < 96; ++row) {
    for (int32_t x = 0; x < 128; ++x) {
      const uint16_t p = Pixel(kSeaLeft + x, row);
      if (p != kDay0 && p != kDay1) ++water;
      for (int32_t across = 0; across < 4; ++across)
        for (int32_t up = 0; up < 4; ++up)
          ASSERT_EQ(Pixel(kSeaLeft + x + 128 * across, row + 128 * up), p) << x << ", " << row;
    }
  }
  EXPECT_GT(water, 12000u) << "the sample picture, not the checkerboard";
}

TEST_F(SeaFrames, TheWakeIsSteppedAndDrawnByDayOnly) {
  struct Case {
    bool night;
    uint16_t options;
    bool wake;
  } cases[] = {{false, seaoptions::kShipWake, true}, {true, seaoptions::kShipWake, false}, {false, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.night ? "night" : "day") << ", options " << c.options);
    host.options = c.options;
    sea.Init(kDataFolder, c.night);
    ASSERT_TRUE(sea.Draw(frame));
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(sea.Tick());
    const CWave& wave = *sea.Wave();
    EXPECT_EQ(wave.drops, c.wake ? 4u : 0u);
    ASSERT_TRUE(sea.Draw(frame));
    CDib reference;
    ASSERT_TRUE(reference.Create(640, 480));
    ASSERT_TRUE(sea.FillCheckerboard(reference, {view.WholeRect().left, view.WholeRect().top}));
    uint32_t changed = 0;
    for (int32_t row = 0; row < kRows; ++row)
      for (int32_t column = kSeaLeft; column < kWidth; ++column)
        if (Pixel(column, row) != dibtest::At(reference, column, kRows - 1 - row)) ++changed;
    if (c.wake)
      EXPECT_GT(changed, 16u) << "rings around the ship";
    else
      EXPECT_EQ(changed, 0u);
  }
}

// A sailing ship's frame, saved as a BMP for a person to look at: the textured sea, the wake
// behind a ship sailing east and splashes at every stage.
TEST_F(SeaFrames, ASailingShipsFrameIsSavedForAPersonToLookAt) {
  host.options = seaoptions::kWaterRipple | seaoptions::kShipWake;
  ASSERT_TRUE(sea.Init(kDataFolder, false));
  Fill(kMarker);
  for (int tick = 0; tick < 60; ++tick) {
    MoveShip({kShipAt.x + tick, kShipAt.y});
    ASSERT_TRUE(sea.Tick());
    if (tick % 4 == 0) sea.AddSplash(WorldAt(200 + 4 * tick, 120 + tick));
    ASSERT_TRUE(sea.Draw(frame));
  }
  ExpectPanelUntouched();
  const std::string path = harness::MakeTempFolder("sea-frame") + "/sea.bmp";
  ASSERT_TRUE(plat::writeBmp24(path, frame.view()));
  plat::BmpImage saved;
  ASSERT_TRUE(plat::readBmp(path, saved));
  EXPECT_EQ(saved.width, 640);
}

}  // namespace
