// The land's drawing: its picture strips with every frame in place, the loading policy and its
// status message, each class of tile, the view's clipping and wrap, fire over damage, the shots'
// marks, and a whole view of the sample land saved for a person to look at.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "scene/LandView.h"
#include "platform/BmpFile.h"
#include "sim/Land.h"
#include "sim/Port.h"
#include "tests/sim/LandTestSupport.h"
#include "tests/sim/Scenario.h"
#include "tests/sim/SimTestWorld.h"

namespace {

using namespace landtable;
namespace lc = sample::landcode;

constexpr uint32_t kNa = 2;
constexpr uint32_t kSe = 5;
constexpr uint32_t kDrn = 13;  // "sebdrn": every kind, three fortresses
// A colour no land picture holds: where it stays, nothing was drawn.
constexpr uint8_t kMarkRgb[3] = {8, 16, 200};
constexpr uint16_t kMark = plat::rgb565(8, 16, 200);
constexpr plat::Point kOrigin{128, 0};

std::string ArchivePath(const std::string& name) { return "C:\\Game\\Baggage\\" + name; }

// One picture of a strip drawn over what lies below: a strip of the land's pictures, its frame,
// where the tile's part lies in the picture, and whether the key lets the layer below show.
struct Layer {
  std::function<const CLandStrip*(const CLandPictures&)> strip;
  uint32_t frame = 0;
  uint32_t offsetX = 0;
  uint32_t offsetY = 0;
  bool keyed = false;
};

Layer RegionLayer(uint32_t region, uint32_t frame, bool keyed) {
  return {[region](const CLandPictures& p) { return p.Region(region); }, frame, 0, 0, keyed};
}
Layer BuildingLayer(uint32_t set, uint32_t sizeClass, uint32_t frame, uint32_t ox = 0, uint32_t oy = 0) {
  return {[set, sizeClass](const CLandPictures& p) { return p.Building(set, sizeClass); }, frame, ox, oy, false};
}
Layer ObjectLayer(uint32_t frame) { return {[](const CLandPictures& p) { return p.Objects(); }, frame, 0, 0, true}; }
Layer EffectLayer(uint32_t strip, uint32_t frame, uint32_t ox = 0, uint32_t oy = 0) {
  return {[strip](const CLandPictures& p) { return p.Effect(strip); }, frame, ox, oy, true};
}

uint16_t FramePixel(const CLandStrip& strip, uint32_t frame, uint32_t x, uint32_t y) {
  const uint16_t* p = strip.Frames().GetFramePixelAddress(frame, x, y);
  return p != nullptr ? *p : 0;
}

// Pixel (x, y) of a tile drawn as the layers over a pixel of the colour under.
uint16_t Compose(const CLandPictures& pictures, const std::vector<Layer>& layers, uint32_t x, uint32_t y,
                 uint16_t under) {
  for (const Layer& layer : layers) {
    const CLandStrip* strip = layer.strip(pictures);
    const uint16_t p = strip != nullptr ? FramePixel(*strip, layer.frame, layer.offsetX + x, layer.offsetY + y) : 0;
    if (!layer.keyed || p != kColourKey) under = p;
  }
  return under;
}

// A land of region "se" with one port: a row of one tile of every class, a 2 x 2 yard at (0, 2),
// a fortress at (10, 20) and below row 3 land whose details change with column and row.
sample::SampleLand Plot() {
  sample::SampleLand d = sample::SampleLand::Sea(16, 24);
  for (uint32_t c = 0; c < 16; ++c)
    for (uint32_t r = 4; r < 24; ++r) d.At(c, r) = lc::LandDetail(kSe, (3 * c + r) % 8 + 1);
  d.At(1, 0) = lc::Land(kSe);
  d.At(2, 0) = lc::LandDetail(kSe, 3);
  d.At(3, 0) = lc::Coast(kSe, 3, 2);
  d.At(4, 0) = lc::Coast(kSe, 16, 1);  // the mirror of shape 3
  d.At(5, 0) = lc::Harbour(kSe, 2, 3);
  d.At(6, 0) = lc::Battery(kSe, 2, 3);
  d.At(7, 0) = lc::Building(kDrn, 1, 2);
  d.At(8, 0) = lc::Building(kDrn, 7, 1);
  d.At(9, 0) = 0x7000;                   // class 7
  d.At(10, 0) = 0x2300;                  // sea of type 3
  d.At(11, 0) = lc::BuildingCover();     // of no building
  d.At(12, 0) = 0x5020;                  // land of sub-kind 2
  d.At(0, 2) = lc::Building(kDrn, 4, 3);
  d.At(0, 3) = d.At(1, 2) = d.At(1, 3) = lc::BuildingCover();
  for (uint32_t c = 10; c < 14; ++c)
    for (uint32_t r = 20; r < 23; ++r) d.At(c, r) = lc::BuildingCover();
  d.At(10, 20) = lc::Building(kDrn, 6, 2);
  sample::SamplePort port;
  port.name = "Plotford";
  port.harbourColumn = 5;
  port.harbourRow = 0;
  port.buildings = {{6, 0}, {7, 0}, {0, 2}, {10, 20}};
  d.ports.push_back(port);
  d.buildingTileCountHint = 1 + 1 + 4 + 12;
  return d;
}
// The port's buildings, in the order of their records.
constexpr uint32_t kBattery = 0, kHut = 1, kYard = 2, kFortress = 3;

struct LandDrawing : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(landtest::OpenLandPictures());
    ASSERT_TRUE(frame.Create(640, 480));
    Clear();
  }

  // Reads the land, then its view loads the pictures, as a mission load does.
  CLandView& Read(const sample::SampleLand& d, bool preload = true, bool night = false) {
    landView.SetPictureSettings({preload, night});
    std::string error;
    EXPECT_NE(f.ReadLand(sample::EncodeLandSection(d), &error), nullptr) << error;
    landView.LoadPictures(f.sim.rules.networkGame);
    return landView;
  }
  void Clear() { ASSERT_TRUE(frame.FillRectRgb(0, 0, 640, 480, kMarkRgb)); }
  uint16_t At(int32_t x, int32_t y) const { return *frame.GetPixelAddress(x, y); }
  // A building's damage percent, by its garrison left of 100.
  void Damage(uint32_t building, int16_t percent) {
    CPort::CPortBuilding* b = f.theLand.GetPort(0)->GetBuilding(building);
    b->fullGarrison = 100;
    b->garrison = static_cast<int16_t>(100 - percent);
    b->destroyed = percent >= 100 ? 1 : 0;
  }
  // Draws a tile whole at (200, 100) and checks every pixel of it and the ring round it against
  // the layers drawn over the mark.
  void ExpectTile(uint32_t column, uint32_t row, bool answer, const std::vector<Layer>& layers) {
    Clear();
    EXPECT_EQ(landView.DrawTile(column, row, frame, {200, 100, 0, 0, 64, 64}), answer);
    const CLandPictures& pictures = landView.GetPictures();
    for (const Layer& layer : layers) {
      const CLandStrip* strip = layer.strip(pictures);
      ASSERT_NE(strip, nullptr);
      ASSERT_TRUE(strip->HasPicture(layer.frame)) << layer.frame;
    }
    for (int32_t y = -1; y <= 64; ++y) {
      for (int32_t x = -1; x <= 64; ++x) {
        const bool inside = x >= 0 && y >= 0 && x < 64 && y < 64;
        const uint16_t expected = inside ? Compose(pictures, layers, uint32_t(x), uint32_t(y), kMark) : kMark;
        ASSERT_EQ(At(200 + x, 100 + y), expected) << "tile (" << column << ", " << row << ") at " << x << ", " << y;
      }
    }
  }
  // The drawn 64 x 64 block at (200, 100).
  std::vector<uint16_t> Block() const {
    std::vector<uint16_t> out;
    for (int32_t y = 0; y < 64; ++y)
      for (int32_t x = 0; x < 64; ++x) out.push_back(At(200 + x, 100 + y));
    return out;
  }
  void DrawFrames(uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) landView.DrawTiles(frame, {0, 64 * 10, 64, 64 * 11}, {0, 0});
  }

  // The simulation alone has no process of its own: the image archive is opened into these.
  BaggageArchives archives;
  ScopedArchives currentArchives{archives};
  simtest::SimFixture f;
  CLandView landView{f.theLand, f.host};
  CDib frame;
};

// --- The strips ------------------------------------------------------------------------------------

TEST_F(LandDrawing, PreloadingFillsEveryFrameOfTheSampleStripsWithItsOwnPicture) {
  CLandView& land = Read(sample::MakeCompactLand());
  const CLandPictures& p = land.GetPictures();
  EXPECT_TRUE(p.Missing().empty()) << *p.Missing().begin();
  for (uint32_t region : sample::SampleCoastRegions()) {
    ASSERT_NE(p.Region(region), nullptr) << region;
    EXPECT_EQ(p.Region(region)->GetFrameCount(), kRegionStripFrames);
    EXPECT_EQ(p.Region(region)->GetPictureCount(), kRegionStripFrames);
  }
  // The compact land uses "sebang", "sebdrn" and "nabnat"; the others load on demand.
  for (uint32_t set : {4u, 12u, 13u}) {
    ASSERT_TRUE(p.IsBuildingSetLoaded(set)) << set;
    for (uint32_t sizeClass = 0; sizeClass < kSizeClasses; ++sizeClass) {
      uint32_t variants = 0;
      for (uint32_t kind = 1; kind <= 6; ++kind)
        if (kKindSizeClass[kind] == static_cast<int32_t>(sizeClass)) variants += kBuildingPictureCounts[set][kind - 1];
      const CLandStrip* strip = p.Building(set, sizeClass);
      ASSERT_NE(strip, nullptr);
      EXPECT_EQ(strip->GetPictureCount(), 2 * variants);
      EXPECT_EQ(strip->GetFrameSize().width, kSizeClassPictures[sizeClass].width);
    }
  }
  EXPECT_FALSE(p.IsBuildingSetLoaded(14));
  EXPECT_EQ(p.Region(0), nullptr);
  // "arbvan" has no kinds 4..6: no strips of those classes, so its kind-4 tiles draw nothing.
  ASSERT_TRUE(land.LoadBuildingPictures(3));
  EXPECT_EQ(p.Building(3, 0)->GetFrameCount(), 2u * (2 + 3 + 4));
  EXPECT_EQ(p.Building(3, 1), nullptr);
  EXPECT_EQ(p.Building(3, 2), nullptr);
  EXPECT_EQ(land.GetBuildingPictures(3, 4), nullptr);
  ASSERT_NE(p.Objects(), nullptr);
  EXPECT_EQ(p.Objects()->GetPictureCount(), 48u);
  for (uint32_t i = 0; i < kEffectStrips; ++i) EXPECT_EQ(p.Effect(i)->GetPictureCount(), 5u);

  // Frames hold the pictures the layout names: a coast and its mirror, a harbour, plain land,
  // a detail, a building and its destroyed twin, a battery.
  struct Case {
    const CLandStrip* strip;
    uint32_t frame;
    std::string picture;
    bool mirrored;
  } cases[] = {
      {p.Region(kSe), 22 + 2, CoastPictureName(kSe, 2, 3), false},
      {p.Region(kSe), 22 + 3, CoastPictureName(kSe, 2, 3), true},
      {p.Region(kSe), 66 + 11, CoastPictureName(kSe, 4, 8), false},
      {p.Region(kNa), 83 + 4 * 2 + 3, HarbourPictureName(kNa, 2, 3), false},
      {p.Region(kNa), 100, PlainLandPictureName(kNa), false},
      {p.Region(kNa), 108, DetailPictureName(kNa, 8), false},
      {p.Building(kDrn, 1), 2 * (8 + 4 - 1), BuildingPictureName(kDrn, 5, 4, false), false},
      {p.Building(kDrn, 1), 2 * (8 + 4 - 1) + 1, BuildingPictureName(kDrn, 5, 4, true), false},
      {p.Building(kDrn, 0), 2 * (3 + 5 + 2 - 1), BuildingPictureName(kDrn, 3, 2, false), false},
      {p.Objects(), 2 * (8 + 5 - 1) + 1, BatteryPictureName(2, 5, true), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    CDib picture;
    ASSERT_TRUE(picture.LoadFromBaggage(ArchivePath(c.picture), false));
    if (c.mirrored) {
      ASSERT_TRUE(picture.FlipHorizontal());
    }
    for (uint32_t y = 0; y < picture.rows(); y += 3)
      for (uint32_t x = 0; x < picture.width(); ++x)
        ASSERT_EQ(FramePixel(*c.strip, c.frame, x, y), *picture.GetPixelAddress(int32_t(x), int32_t(y))) << x << ", " << y;
  }
}

TEST_F(LandDrawing, ANightMissionsPicturesAreDimmedAndKeepTheirKey) {
  CLandView& land = Read(Plot(), true, true);
  const CLandPictures& p = land.GetPictures();
  struct Case {
    const CLandStrip* strip;
    uint32_t frame;
    std::string picture;
    bool keyed;
  } cases[] = {
      {p.Region(kSe), 100, PlainLandPictureName(kSe), false},
      {p.Region(kSe), 2, CoastPictureName(kSe, 1, 3), true},
      {p.Objects(), 0, BatteryPictureName(1, 1, false), true},
      {p.Building(kDrn, 2), 0, BuildingPictureName(kDrn, 6, 1, false), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    CDib day, night;
    ASSERT_TRUE(day.LoadFromBaggage(ArchivePath(c.picture), false));
    ASSERT_TRUE(night.LoadFromBaggage(ArchivePath(c.picture), true));
    uint32_t keys = 0, darker = 0;
    for (uint32_t y = 0; y < day.rows(); y += 2)
      for (uint32_t x = 0; x < day.width(); x += 2) {
        const uint16_t was = *day.GetPixelAddress(int32_t(x), int32_t(y));
        const uint16_t drawn = FramePixel(*c.strip, c.frame, x, y);
        ASSERT_EQ(drawn, *night.GetPixelAddress(int32_t(x), int32_t(y))) << x << ", " << y;
        keys += was == kColourKey && drawn == kColourKey;
        darker += was != kColourKey && drawn != was;
      }
    EXPECT_GT(darker, 0u);
    if (c.keyed) {
      EXPECT_GT(keys, 0u) << "the key stays the key";
    }
  }
}

TEST_F(LandDrawing, AMissingPictureLeavesABlankFrameNamedOnceAndTheLaterFramesInPlace) {
  const std::string coast = CoastPictureName(kSe, 1, 3);                 // frames 2 and 3
  const std::string ruin = BuildingPictureName(kDrn, 1, 2, true);        // frame 3 of the small strip
  std::vector<sample::ArchiveMember> kept;
  for (sample::ArchiveMember& m : landtest::LandPictureMembers())
    if (m.name != coast && m.name != ruin) kept.push_back(m);
  ASSERT_TRUE(landtest::OpenPictureArchive(kept));
  f.system.clearCapturedDebugOutput();
  CLandView& land = Read(Plot(), false);
  ASSERT_TRUE(land.LoadRegionPictures(kSe));
  ASSERT_TRUE(land.LoadBuildingPictures(kDrn));
  const CLandPictures& p = land.GetPictures();
  const CLandStrip& region = *p.Region(kSe);
  EXPECT_EQ(region.GetFrameCount(), kRegionStripFrames);
  EXPECT_EQ(region.GetPictureCount(), kRegionStripFrames - 2);
  EXPECT_FALSE(region.HasPicture(2));
  EXPECT_FALSE(region.HasPicture(3));
  EXPECT_TRUE(region.HasPicture(4));
  CDib next;
  ASSERT_TRUE(next.LoadFromBaggage(ArchivePath(CoastPictureName(kSe, 1, 4)), false));
  EXPECT_EQ(FramePixel(region, 4, 40, 40), *next.GetPixelAddress(40, 40)) << "the next picture keeps its frame";
  EXPECT_FALSE(p.Building(kDrn, 0)->HasPicture(3));
  EXPECT_TRUE(p.Building(kDrn, 0)->HasPicture(4));
  EXPECT_EQ(p.Missing(), (std::set<std::string>{coast, ruin}));

  // Loaded again, the strips are the same and nothing more is said.
  const std::string first = f.system.capturedDebugOutput();
  EXPECT_NE(first.find(coast + ": a land picture is missing; its frame is left blank."), std::string::npos) << first;
  f.system.clearCapturedDebugOutput();
  ASSERT_TRUE(land.LoadRegionPictures(kSe));
  land.FreeBuildingPictures(kDrn);
  ASSERT_TRUE(land.LoadBuildingPictures(kDrn));
  EXPECT_EQ(f.system.capturedDebugOutput(), "");
  EXPECT_EQ(p.Region(kSe)->GetPictureCount(), kRegionStripFrames - 2);

  // A tile of the missing picture draws nothing; the destroyed hut shows nothing either.
  Clear();
  EXPECT_FALSE(land.DrawTile(4, 0, frame, {200, 100, 0, 0, 64, 64}));
  EXPECT_EQ(At(230, 130), kMark);
  Damage(kHut, 100);
  EXPECT_FALSE(land.DrawTile(7, 0, frame, {200, 100, 0, 0, 64, 64}));
  EXPECT_EQ(At(230, 130), kMark);
}

TEST_F(LandDrawing, TheSampleLandPicturesAreOpaqueWhereTheyAreDrawnOpaque) {
  std::vector<std::string> opaque, keyed;
  for (uint32_t region : sample::SampleCoastRegions()) {
    opaque.push_back(PlainLandPictureName(region));
    for (uint32_t d = 1; d <= kDetailCount; ++d) opaque.push_back(DetailPictureName(region, d));
  }
  for (uint32_t set : sample::SampleBuildingSets())
    for (uint32_t kind = 1; kind <= 6; ++kind)
      for (uint32_t v = 1; v <= kBuildingPictureCounts[set][kind - 1]; ++v)
        for (bool destroyed : {false, true}) opaque.push_back(BuildingPictureName(set, kind, v, destroyed));
  for (uint32_t size = 1; size <= 3; ++size)
    for (uint32_t facing = 1; facing <= 8; ++facing)
      for (bool destroyed : {false, true}) keyed.push_back(BatteryPictureName(size, facing, destroyed));
  for (uint32_t strip = 0; strip < kEffectStrips; ++strip) keyed.push_back(EffectPictureName(strip));
  EXPECT_EQ(opaque.size(), 2u * 9 + 2 * (13 + 30 + 32 + 17 + 15));
  for (const std::vector<std::string>* names : {&opaque, &keyed}) {
    for (const std::string& name : *names) {
      SCOPED_TRACE(name);
      CDib picture;
      ASSERT_TRUE(picture.LoadFromBaggage(ArchivePath(name), false));
      uint32_t key = 0;
      for (uint32_t y = 0; y < picture.rows(); ++y)
        for (uint32_t x = 0; x < picture.width(); ++x) key += *picture.GetPixelAddress(int32_t(x), int32_t(y)) == kColourKey;
      if (names == &opaque) {
        EXPECT_EQ(key, 0u);
      } else {
        EXPECT_GT(key, 0u);
        EXPECT_LT(key, picture.width() * picture.rows());
      }
    }
  }
}

// --- Tiles -----------------------------------------------------------------------------------------

TEST_F(LandDrawing, EachClassOfTileDrawsItsPicturesAndNothingRoundThem) {
  CLandView& land = Read(Plot());
  struct Case {
    uint32_t column, row;
    bool answer;
    std::vector<Layer> layers;
  };
  const std::vector<Case> cases = {
      {0, 0, true, {}},  // open sea
      {1, 0, true, {RegionLayer(kSe, 100, false)}},
      {2, 0, true, {RegionLayer(kSe, 103, false)}},
      {3, 0, true, {RegionLayer(kSe, 2 + 22, true)}},
      {4, 0, true, {RegionLayer(kSe, 3, true)}},
      {5, 0, true, {RegionLayer(kSe, 83 + 8 + 3, true)}},
      {6, 0, true, {RegionLayer(kSe, 100, false), ObjectLayer(2 * (8 + 3 - 1))}},
      {7, 0, true, {BuildingLayer(kDrn, 0, 2)}},
      {0, 2, true, {BuildingLayer(kDrn, 1, 4)}},
      {0, 3, true, {BuildingLayer(kDrn, 1, 4, 0, 64)}},
      {1, 2, true, {BuildingLayer(kDrn, 1, 4, 64, 0)}},
      {1, 3, true, {BuildingLayer(kDrn, 1, 4, 64, 64)}},
      {10, 20, true, {BuildingLayer(kDrn, 2, 2)}},
      {13, 22, true, {BuildingLayer(kDrn, 2, 2, 192, 128)}},
      {11, 21, true, {BuildingLayer(kDrn, 2, 2, 64, 64)}},
      // Kind 7, class 7, sea of another type, a cover of no building, another sub-kind of land.
      {8, 0, false, {}},
      {9, 0, false, {}},
      {10, 0, false, {}},
      {11, 0, false, {}},
      {12, 0, false, {}},
  };
  for (const Case& c : cases) ExpectTile(c.column, c.row, c.answer, c.layers);
  EXPECT_FALSE(land.DrawTile(16, 0, frame, {200, 100, 0, 0, 64, 64})) << "a column past the grid";
  EXPECT_FALSE(land.DrawTile(0, 24, frame, {200, 100, 0, 0, 64, 64})) << "a row past the grid";
}

TEST_F(LandDrawing, DamageShowsFireAtItsPaceAndTheDestroyedPictureWithoutFire) {
  Read(Plot());
  struct Case {
    uint32_t building, column, row;
    int16_t damage;
    uint32_t phaseEvery;  // 0: no fire
    std::vector<Layer> under;
    uint32_t fireStrip, offsetX, offsetY;
  };
  const std::vector<Case> cases = {
      {kHut, 7, 0, 80, 1, {BuildingLayer(kDrn, 0, 2)}, 1, 0, 0},
      {kHut, 7, 0, 60, 2, {BuildingLayer(kDrn, 0, 2)}, 1, 0, 0},
      {kHut, 7, 0, 30, 3, {BuildingLayer(kDrn, 0, 2)}, 1, 0, 0},
      {kHut, 7, 0, 10, 4, {BuildingLayer(kDrn, 0, 2)}, 1, 0, 0},
      {kHut, 7, 0, 100, 0, {BuildingLayer(kDrn, 0, 3)}, 0, 0, 0},
      {kYard, 1, 3, 80, 1, {BuildingLayer(kDrn, 1, 4, 64, 64)}, 2, 64, 64},
      {kYard, 1, 3, 100, 0, {BuildingLayer(kDrn, 1, 5, 64, 64)}, 0, 0, 0},
      {kFortress, 13, 22, 50, 2, {BuildingLayer(kDrn, 2, 2, 192, 128)}, 3, 192, 128},
      {kBattery, 6, 0, 90, 1, {RegionLayer(kSe, 100, false), ObjectLayer(2 * (8 + 3 - 1))}, 1, 0, 0},
      {kBattery, 6, 0, 100, 0, {RegionLayer(kSe, 100, false), ObjectLayer(2 * (8 + 3 - 1) + 1)}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "building " << c.building << " at " << c.damage << "%");
    Damage(c.building, c.damage);
    std::vector<std::vector<uint16_t>> seen;
    std::vector<uint32_t> phases;
    for (uint32_t n = 0; n < 12; ++n) {
      const uint32_t counter = landView.GetAnimation().frameCounter;
      std::vector<Layer> layers = c.under;
      phases.push_back(c.phaseEvery != 0 ? counter / c.phaseEvery % 5 : 0);
      if (c.phaseEvery != 0) layers.push_back(EffectLayer(c.fireStrip, phases.back(), c.offsetX, c.offsetY));
      ExpectTile(c.column, c.row, true, layers);
      seen.push_back(Block());
      DrawFrames(1);
    }
    // The fire changes every phaseEvery frames; destroyed, the picture stays.
    for (uint32_t n = 1; n < seen.size(); ++n) EXPECT_EQ(seen[n] != seen[n - 1], phases[n] != phases[n - 1]) << n;
    if (c.phaseEvery == 0) {
      EXPECT_EQ(seen.front(), seen.back());
    }
    Damage(c.building, 0);
  }
}

TEST_F(LandDrawing, AShotsMarkShowsForFiveDrawnFramesAndTheEleventhPushesOneOut) {
  CLandView& land = Read(Plot());
  DrawFrames(100);
  ASSERT_EQ(land.GetAnimation().frameCounter, 100u);
  land.MarkHitAt({2 * 64 + 10, 5 * 64 + 10});  // a detail
  land.MarkHitAt({7 * 64 + 3, 60});            // the hut
  land.MarkHitAt({-64 + 5, 6 * 64});           // past the west edge: the last column
  land.MarkHitAt({0, 0});                      // open sea: marked but never drawn
  EXPECT_EQ(land.GetAnimation().hitMarkers.count(15 * 24 + 6), 1u);
  for (uint32_t age = 0; age < 5; ++age) {
    SCOPED_TRACE(age);
    ExpectTile(2, 5, true, {RegionLayer(kSe, 101 + (3 * 2 + 5) % 8, false), EffectLayer(0, age)});
    ExpectTile(7, 0, true, {BuildingLayer(kDrn, 0, 2), EffectLayer(0, age)});
    DrawFrames(1);
  }
  ExpectTile(2, 5, true, {RegionLayer(kSe, 101 + (3 * 2 + 5) % 8, false)});
  EXPECT_EQ(land.GetAnimation().hitMarkers.count(2 * 24 + 5), 0u) << "gone once drawn at 105";
  EXPECT_EQ(land.GetAnimation().hitMarkers.count(0), 1u) << "a tile never drawn keeps its mark";

  // Ten marks held; an eleventh takes one's place, a mark again on a held tile takes none.
  for (uint32_t i = 0; i < 12; ++i) land.MarkHitAt({static_cast<int32_t>(i) * 64, 8 * 64});
  EXPECT_EQ(land.GetAnimation().hitMarkers.size(), 10u);
  EXPECT_EQ(land.GetAnimation().hitMarkers.count(11 * 24 + 8), 1u) << "the newest is held";
  const auto before = land.GetAnimation().hitMarkers;
  land.MarkHitAt({11 * 64 + 30, 8 * 64 + 30});
  EXPECT_EQ(land.GetAnimation().hitMarkers.size(), 10u);
  for (const auto& [tile, at] : before) EXPECT_EQ(land.GetAnimation().hitMarkers.count(tile), 1u) << tile;
}

// --- The view --------------------------------------------------------------------------------------

TEST_F(LandDrawing, AViewDrawsItsTilesIntoTheAreaClippedToTheImageAndWrappedEastWest) {
  CLandView& land = Read(Plot());
  const CLandStrip& se = *land.GetPictures().Region(kSe);
  const int32_t width = land.Land().GetWorldWidth(), height = land.Land().GetWorldHeight();
  const sample::SampleLand d = Plot();
  struct Case {
    plat::Rect view;
    plat::Point origin;
  } cases[] = {
      {{0, 256, 512, 736}, kOrigin},                                   // 8 columns, none clipped
      {{20, 300, 532, 780}, kOrigin},                                  // the first column's last 44
      {{-138, 300, 374, 780}, kOrigin},                                // past the west edge
      {{width - 100, 700, width + 412, 1180}, kOrigin},                // past the east edge
      {{100, -200, 612, 280}, kOrigin},                                // above the world
      {{300, height - 200, 812, height + 280}, kOrigin},               // below it
      {{40, 300, 552, 780}, {600, 420}},                               // the area mostly off the image
      {{40, 300, 552, 780}, {-300, -200}},
      {{40, 300, 300, 500}, kOrigin},                                  // a small view
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "view " << c.view.left << ", " << c.view.top << " at " << c.origin.x << ", "
                                    << c.origin.y);
    Clear();
    land.DrawTiles(frame, c.view, c.origin);
    uint32_t drawn = 0;
    for (int32_t y = 0; y < 480; ++y) {
      for (int32_t x = 0; x < 640; ++x) {
        const int64_t wx = int64_t{c.view.left} + x - c.origin.x, wy = int64_t{c.view.top} + y - c.origin.y;
        const bool inArea = x >= c.origin.x && x < c.origin.x + 512 && y >= c.origin.y && y < c.origin.y + 480;
        const bool inView = wx < c.view.right && wy < c.view.bottom && wy >= 0 && wy < height;
        uint16_t expected = kMark;
        if (inArea && inView) {
          const int64_t column = ((wx % width) + width) % width / 64, row = wy / 64;
          const uint16_t code = d.At(static_cast<uint32_t>(column), static_cast<uint32_t>(row));
          if (code != lc::LandDetail(kSe, code & 15u)) continue;  // other tiles have tests of their own
          const uint32_t px = static_cast<uint32_t>(((wx % 64) + 64) % 64), py = static_cast<uint32_t>(wy % 64);
          expected = FramePixel(se, 100 + (code & 15u), px, py);
          ++drawn;
        }
        ASSERT_EQ(At(x, y), expected) << x << ", " << y;
      }
    }
    EXPECT_GT(drawn, 0u);
  }
  // An empty view draws nothing and leaves the animation.
  const uint32_t frames = land.GetAnimation().frameCounter;
  Clear();
  land.DrawTiles(frame, {0, 0, 0, 0}, kOrigin);
  EXPECT_EQ(land.GetAnimation().frameCounter, frames);
  EXPECT_EQ(At(128, 0), kMark);
  land.DrawTiles(frame, {0, 0, 1, 1}, kOrigin);
  EXPECT_EQ(land.GetAnimation().frameCounter, frames + 1);
}

TEST_F(LandDrawing, TheAnimationStepsEachPhaseAtItsOwnPace) {
  CLandView& land = Read(Plot());
  for (uint32_t n = 0; n < 60; ++n) {
    const LandAnimation& a = land.GetAnimation();
    ASSERT_EQ(a.frameCounter, n);
    for (uint32_t i = 0; i < 4; ++i) ASSERT_EQ(a.fxPhase[i], n / (i + 1) % 5) << n << ", phase " << i;
    DrawFrames(1);
  }
}

// --- Loading on demand -----------------------------------------------------------------------------

// Ten columns of "na" land, then ten of "se", with a hut of each sample "se" set in the south.
sample::SampleLand TwoRegions() {
  sample::SampleLand d = sample::SampleLand::Sea(20, 12);
  for (uint32_t c = 0; c < 20; ++c)
    for (uint32_t r = 0; r < 8; ++r) d.At(c, r) = lc::Land(c < 10 ? kNa : kSe);
  for (uint32_t set = 12; set < 16; ++set) d.At(10 + 2 * (set - 12), 10) = lc::Building(set, 1, 1);
  return d;
}

TEST_F(LandDrawing, OnDemandARegionLoadsWithTheChartsMessageAndAnotherRegionReplacesIt) {
  CLandView& land = Read(TwoRegions(), false);
  const CLandPictures& p = land.GetPictures();
  EXPECT_EQ(p.Region(kNa), nullptr);
  EXPECT_NE(p.Objects(), nullptr) << "the batteries and effects load with every land";
  auto messages = [&] { return f.host.messages.size(); };
  struct Step {
    int32_t left;
    size_t newMessages;
    bool na, se;
  } steps[] = {
      {0, 1, true, false},        // "na" alone: loaded
      {0, 0, true, false},        // again: nothing to load
      {10 * 64, 1, false, true},  // "se" alone: "na" freed
      {6 * 64, 2, true, true},    // both in one view: "na" loads in place of "se", "se" beside it
      {6 * 64, 0, true, true},    // and from then on neither loads again
      {6 * 64, 0, true, true},
      {11 * 64, 0, true, true},   // "se" alone: nothing loads, so nothing is freed
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.left);
    const size_t before = messages();
    land.DrawTiles(frame, {s.left, 0, s.left + 512, 480}, kOrigin);
    EXPECT_EQ(messages() - before, s.newMessages);
    EXPECT_EQ(p.Region(kNa) != nullptr, s.na);
    EXPECT_EQ(p.Region(kSe) != nullptr, s.se);
  }
  for (const auto& [text, ticks] : f.host.messages) {
    EXPECT_EQ(text, "Updating our charts, Sir.");
    EXPECT_EQ(ticks, 65535);
  }
  EXPECT_EQ(f.host.expiredMessages, f.host.messages.size()) << "each load ends the message's time";

  // Building sets likewise: one set in view loads alone and replaces the one before.
  const size_t before = messages();
  land.DrawTiles(frame, {10 * 64, 10 * 64, 10 * 64 + 64, 11 * 64}, kOrigin);
  land.DrawTiles(frame, {12 * 64, 10 * 64, 12 * 64 + 64, 11 * 64}, kOrigin);
  EXPECT_EQ(messages() - before, 2u);
  EXPECT_FALSE(p.IsBuildingSetLoaded(12));
  EXPECT_TRUE(p.IsBuildingSetLoaded(13));
  land.DrawTiles(frame, {10 * 64, 10 * 64, 17 * 64, 11 * 64}, kOrigin);
  EXPECT_EQ(messages() - before, 6u) << "12 and 13 again, 14 and 15";
  land.DrawTiles(frame, {10 * 64, 10 * 64, 17 * 64, 11 * 64}, kOrigin);
  for (uint32_t set = 12; set < 16; ++set) EXPECT_TRUE(p.IsBuildingSetLoaded(set)) << set;
  EXPECT_EQ(messages() - before, 6u);
}

TEST_F(LandDrawing, ANetworkGameNeverPreloadsAndAPreloadedLandNeverSaysItLoads) {
  f.sim.rules.networkGame = true;
  CLandView& network = Read(TwoRegions(), true);
  EXPECT_FALSE(network.GetPictures().IsPreloading());
  EXPECT_EQ(network.GetPictures().Region(kSe), nullptr);

  f.sim.rules.networkGame = false;
  CLandView& single = Read(TwoRegions(), true);
  EXPECT_NE(single.GetPictures().Region(kNa), nullptr);
  EXPECT_NE(single.GetPictures().Region(kSe), nullptr);
  f.host.messages.clear();
  single.DrawTiles(frame, {6 * 64, 0, 6 * 64 + 512, 480}, kOrigin);
  single.DrawTiles(frame, {10 * 64, 10 * 64, 16 * 64, 11 * 64}, kOrigin);
  EXPECT_TRUE(f.host.messages.empty());
}

// Lock-step: a game whose land is drawn every tick, loaded on demand region after region and
// marked by shots computes exactly what a game never drawn computes.
TEST(LandDrawingInTheGame, DrawingTheLandChangesNothingTheSimulationComputes) {
  simtest::ScenarioBuilder b;
  b.Seed(77).Land(sample::MakeCompactLand());
  // Ships sailing onto the "se" island's shores, some looking ahead for land.
  b.Ship({.classCode = kClass38Gunner, .at = {900, 150}, .heading = 180, .speed = 0.5, .playerSlot = 0});
  b.Ship({.classCode = kClass74Gunner, .at = {200, 700}, .heading = 90, .speed = 0.5});
  b.Ship({.classCode = kClass18Gunner, .at = {1600, 700}, .heading = 270, .speed = 0.6, .landProbe = 1.0});
  b.Ship({.classCode = kClass12Gunner, .at = {900, 1300}, .heading = 0, .speed = 0.6, .landProbe = 2.0});
  constexpr uint32_t kTicks = 400;
  const simtest::ScenarioResult quiet = b.Run(kTicks);
  ASSERT_EQ(quiet.error, "");

  CDib frame;
  ASSERT_TRUE(frame.Create(640, 480));
  std::set<uint32_t> regionsLoaded;
  uint32_t marks = 0;
  const simtest::ScenarioResult drawn = b.Run(kTicks, [&](uint32_t tick, const simtest::SimWorld& w) {
    // The image archive opens after the land was read, so both games' coasts are alike.
    if (tick == 1) {
      ASSERT_TRUE(landtest::OpenLandPictures());
    }
    CLandView& land = *w.game.LandView();
    const IntPoint at = w.container->GetMobile(0)->GetPosition();
    land.DrawTiles(frame, {at.x - 256, at.y - 240, at.x + 256, at.y + 240}, kOrigin);
    // Now and then a look at the "na" island, which loads its region in place of "se".
    if (tick % 50 == 0) land.DrawTiles(frame, {36 * 64, 26 * 64, 36 * 64 + 512, 26 * 64 + 480}, kOrigin);
    if (tick % 7 == 0) land.MarkHitAt({600 + static_cast<int32_t>(tick), 700});
    marks += static_cast<uint32_t>(land.GetAnimation().hitMarkers.size());
    for (uint32_t r : {kNa, kSe})
      if (land.GetPictures().Region(r) != nullptr) regionsLoaded.insert(r);
  });
  EXPECT_EQ(drawn.checksums, quiet.checksums);
  EXPECT_EQ(regionsLoaded, (std::set<uint32_t>{kNa, kSe}));
  EXPECT_GT(marks, 0u);
}

// The message reaches the game's status line, and the shot's mark the game's land, through the
// game's own host.
TEST(LandDrawingInTheGame, TheChartsMessageEndsOnTheStatusLineAndTheHostMarksTheLand) {
  simtest::SimWorld w;
  ASSERT_TRUE(landtest::OpenLandPictures());
  w.game.LandView()->SetPictureSettings({false, false});
  ASSERT_NE(w.ReadLand(sample::EncodeLandSection(TwoRegions())), nullptr);
  CDib frame;
  ASSERT_TRUE(frame.Create(640, 480));
  w.game.LandView()->DrawTiles(frame, {0, 0, 512, 480}, kOrigin);
  EXPECT_EQ(w.StatusText(), "Updating our charts, Sir.");
  EXPECT_EQ(w.windows.SeaView()->messageTicksLeft, 0);
  EXPECT_TRUE(w.windows.SeaView()->IsIdle());
  Host().AddEffect(SeaEffect::kLandHitMarker, {3 * 64 + 5, 2 * 64 + 5});
  EXPECT_EQ(w.game.LandView()->GetAnimation().hitMarkers.count(3 * 12 + 2), 1u);
}

// --- A whole view ----------------------------------------------------------------------------------

// A view of the sample compact land round its first port, with a burning house, a yard, a
// damaged battery and a shot's mark, saved for a person to look at.
TEST_F(LandDrawing, AViewOfTheSampleLandIsSavedForAPersonToLookAt) {
  CLandView& land = Read(sample::MakeCompactLand(), false);
  // Kestrel Bay: harbour (10, 5); a house at (10, 6), a battery at (11, 6), a yard at (8, 7).
  ASSERT_EQ(land.Land().GetPort(0)->GetName(), "Kestrel Bay");
  Damage(0, 80);  // the house burns
  Damage(1, 40);  // the battery smoulders
  land.MarkHitAt({12 * 64 + 20, 9 * 64 + 20});
  const plat::Rect view{5 * 64 + 10, 3 * 64 + 5, 5 * 64 + 10 + 512, 3 * 64 + 5 + 480};
  land.DrawTiles(frame, view, kOrigin);
  EXPECT_EQ(land.GetAnimation().frameCounter, 1u);
  const std::string path = harness::MakeTempFolder("land-frame") + "/land.bmp";
  ASSERT_TRUE(plat::writeBmp24(path, frame.view()));

  const CLandPictures& p = land.GetPictures();
  auto screen = [&](int32_t wx, int32_t wy) { return At(kOrigin.x + wx - view.left, kOrigin.y + wy - view.top); };
  // Open sea north of the island stays as it was; so does the panel left of the view.
  EXPECT_EQ(screen(6 * 64 + 30, 3 * 64 + 30), kMark);
  EXPECT_EQ(At(100, 200), kMark);
  // Plain land inside the island, and the harbour's sea left untouched.
  const sample::SampleLand d = sample::MakeCompactLand();
  uint32_t plain = 0;
  for (uint32_t c = 7; c < 12; ++c)
    for (uint32_t r = 9; r < 10; ++r)
      if (d.At(c, r) == lc::Land(kSe)) {
        EXPECT_EQ(screen(int32_t(c) * 64 + 33, int32_t(r) * 64 + 7), FramePixel(*p.Region(kSe), 100, 33, 7));
        ++plain;
      }
  EXPECT_GT(plain, 0u);
  EXPECT_TRUE(land.Land().IsSeaAt({10 * 64 + 2, 5 * 64 + 2}, 1));
  EXPECT_EQ(screen(10 * 64 + 2, 5 * 64 + 2), kMark);
  EXPECT_NE(screen(10 * 64 + 32, 5 * 64 + 60), kMark) << "the harbour's land";
  // The burning house: fire where the flames are, the house elsewhere.
  const CLandStrip& houses = *p.Building(12, 0);
  const CLandStrip& fire = *p.Effect(1);
  uint32_t flames = 0;
  for (uint32_t y = 0; y < 64; ++y)
    for (uint32_t x = 0; x < 64; ++x) {
      const uint16_t flame = FramePixel(fire, 0, x, y);
      const uint16_t expected = flame != kColourKey ? flame : FramePixel(houses, 6, x, y);
      flames += flame != kColourKey;
      ASSERT_EQ(screen(10 * 64 + int32_t(x), 6 * 64 + int32_t(y)), expected) << x << ", " << y;
    }
  EXPECT_GT(flames, 100u);
  // The battery over plain land with its slower fire, the yard's last tile, the shot's crater.
  const std::vector<Layer> battery = {RegionLayer(kSe, 100, false), ObjectLayer(2 * (8 + 1 - 1)), EffectLayer(1, 0)};
  for (uint32_t y = 0; y < 64; y += 7)
    for (uint32_t x = 0; x < 64; x += 5)
      ASSERT_EQ(screen(11 * 64 + int32_t(x), 6 * 64 + int32_t(y)), Compose(p, battery, x, y, kMark)) << x << ", " << y;
  EXPECT_EQ(screen(9 * 64 + 40, 8 * 64 + 40), FramePixel(*p.Building(12, 1), 2, 64 + 40, 64 + 40));
  EXPECT_EQ(screen(12 * 64 + 32, 9 * 64 + 32), FramePixel(*p.Effect(0), 0, 32, 32));

  plat::BmpImage saved;
  ASSERT_TRUE(plat::readBmp(path, saved));
  EXPECT_EQ(saved.width, 640);
}

}  // namespace
