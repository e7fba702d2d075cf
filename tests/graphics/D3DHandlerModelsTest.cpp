// Every generated model drawn through the two 3-D handlers, built into its hull and parts
// lists as a mobile's image builds them: every material and texture realised, something of
// the hull (and of a warship's sails) seen from the fixed view and nothing outside the
// model's rectangle; a sheet of them saved as a BMP for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "graphics/D3DHandler.h"
#include "graphics/D3DPolySet.h"
#include "graphics/Dib.h"
#include "graphics/ShipModel.h"
#include "platform/BmpFile.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/graphics/DibTestSupport.h"
#include "tools/sample/SampleBaggage.h"
#include "tools/sample/SampleModels.h"

namespace {

constexpr int32_t kNations = CRTGFileParser::kNations;
constexpr int32_t kModelTypes = CRTGFileParser::kModelTypes;
constexpr int32_t kCell = 144;
constexpr uint16_t kSheet = 0x2945;

bool IsHull(const std::string& name) {
  return name.size() == 4 && (name[0] | 0x20) == 'h' && (name[1] | 0x20) == 'u' && (name[2] | 0x20) == 'l' &&
         (name[3] | 0x20) == 'l';
}

// The generated models and textures, written once for the suite.
struct HandlerModels : ::testing::Test {
  static std::string& DataFolder() {
    static std::string folder;
    return folder;
  }
  static void SetUpTestSuite() {
    DataFolder() = harness::MakeTempFolder("handler-models") + "/";
    sample::BaggageContents contents;
    sample::AddModelContent(contents);
    for (const sample::Member& file : contents.files) {
      std::string path = DataFolder() + file.name;
      for (char& c : path)
        if (c == '\\') c = '/';
      plat::createDirectories(plat::parentFolder(path));
      std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.bytes.data()),
                                                  static_cast<std::streamsize>(file.bytes.size()));
    }
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    std::filesystem::remove_all(DataFolder(), ignored);
  }

  plat::HeadlessBackend backend{plat::HeadlessOptions{}};
  plat::System system{backend};
  CD3DHandler hull{plat::Rect{0, 0, kCell, kCell}};
  CD3DHandler parts{plat::Rect{0, 0, kCell, kCell}};
  CRTGFileParser::CModelCache cache;

  void SetUp() override {
    system.setDebugOutputToStderr(false);
    system.captureDebugOutput(true);
    ASSERT_TRUE(hull.Init());
    ASSERT_TRUE(parts.Init());
    hull.SetNight(false);
    parts.SetNight(false);
  }

  static ModelMaterialAdder Adder(CD3DHandler& handler) {
    return [&handler](const D3DCOLORVALUE& a, const D3DCOLORVALUE& d, const D3DCOLORVALUE& s, const std::string& path) {
      return handler.MaterialSet()->AddMaterial(a, d, s, path);
    };
  }

  // The pixels of the handler's surface that are not the key; every one inside the rectangle.
  static int32_t Drawn(CD3DHandler& handler, const sample::ModelRectangle& r) {
    int32_t drawn = 0;
    const plat::PixelView v = handler.RenderSurface().view();
    for (int32_t y = 0; y < v.height; ++y)
      for (int32_t x = 0; x < v.width; ++x) {
        if (v.at(x, y) == handler.KeyColour()) continue;
        ++drawn;
        EXPECT_TRUE(x >= r.left && x < r.right && y >= r.top && y < r.bottom) << x << "," << y;
      }
    return drawn;
  }

  static void ExpectMaterials(const CD3DPolySetList& list, CD3DHandler& handler) {
    for (const CD3DPolySet* set : list) {
      EXPECT_NE(handler.MaterialSet()->Find(set->Material()), nullptr) << set->Name();
      if (set->DamagedMaterial() != -1) {
        EXPECT_NE(handler.MaterialSet()->Find(set->DamagedMaterial()), nullptr) << set->Name();
      }
    }
  }
};

TEST_F(HandlerModels, EveryModelDrawsTexturedThroughBothHandlersInsideItsRectangle) {
  CDib sheet, scratch;
  ASSERT_TRUE(sheet.Create(kModelTypes * kCell, 2 * kCell));
  ASSERT_TRUE(scratch.Create(kCell, kCell));
  dibtest::Fill(sheet, kSheet);
  for (int32_t nation = 0; nation < kNations; ++nation)
    for (int32_t type = 0; type < kModelTypes; ++type) {
      SCOPED_TRACE(std::to_string(nation) + " " + std::to_string(type));
      std::unique_ptr<CD3DPolySet> root;
      ASSERT_TRUE(ParseRTGFile(DataFolder(), nation, type, false, root, Adder(hull), Adder(parts), &cache));
      CD3DPolySetList hullList, partsList;
      for (size_t i = 0; i < root->ChildCount(); ++i) {
        CD3DPolySet& child = root->Child(i);
        if (IsHull(child.Name())) {
          child.Build(&hullList);
        } else {
          child.Build(&partsList);
          child.FindMastPivots();
        }
      }
      partsList.BuildQueue();
      hullList.BuildQueue();
      ASSERT_GT(hullList.Count(), 0);
      ExpectMaterials(hullList, hull);
      ExpectMaterials(partsList, parts);

      // Nations 0 and 1 go onto the sheet, a row each; the others onto a scratch picture.
      CDib& target = nation < 2 ? sheet : scratch;
      const plat::Rect cell = nation < 2 ? plat::Rect{type * kCell, nation * kCell, (type + 1) * kCell, (nation + 1) * kCell}
                                         : plat::Rect{0, 0, kCell, kCell};
      const sample::ModelRectangle r = sample::ModelRectangleOf(nation, type);
      ASSERT_TRUE(hull.RenderQueue(hullList.Queue(), target, plat::Point{}, cell, false, false, true));
      EXPECT_GT(Drawn(hull, r), 0) << "the hull is seen";
      ASSERT_TRUE(parts.RenderQueue(partsList.Queue(), target, plat::Point{}, cell, false, true, false));
      const int32_t partsDrawn = Drawn(parts, r);
      // A warship's square sails face the view; a merchant's fore-and-aft sails, untrimmed,
      // stand edge-on to it.
      if (type <= 6) {
        EXPECT_GT(partsDrawn, 20) << "the sails are seen";
      }
    }
  EXPECT_EQ(system.capturedDebugOutput(), "") << "every file parsed and every texture loaded";
  const std::string path = harness::MakeTempFolder("handler-models-sheet") + "/models.bmp";
  EXPECT_TRUE(plat::writeBmp24(path, sheet.view()));
}

// The area, in surface pixels, of the box around what a posed hull shows above the water: its
// corners above it and where its edges cross it, placed as the handlers' view places them
// (turned 65 degrees about x, 144 pixels a model unit, the origin at (72, 72)).
double ShownHullBox(const CD3DPolySetList& hullList) {
  const double view = 65.0 * 3.14159265358979323846 / 180.0;
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  const auto add = [&](double x, double y, double z) {
    const double sx = 72.0 + 144.0 * x;
    const double sy = 72.0 - 144.0 * (y * std::cos(view) + z * std::sin(view));
    minX = std::min(minX, sx), maxX = std::max(maxX, sx), minY = std::min(minY, sy), maxY = std::max(maxY, sy);
  };
  for (const CD3DPolySet* set : hullList) {
    const D3DLVERTEX* v = set->Vertices();
    for (size_t i = 0; i + 2 < set->VertexCount(); i += 3)
      for (int e = 0; e < 3; ++e) {
        const D3DLVERTEX& a = v[i + e];
        const D3DLVERTEX& b = v[i + (e + 1) % 3];
        if (a.y > 0) add(a.x, a.y, a.z);
        if ((a.y > 0) != (b.y > 0)) {
          const float t = -a.y / (b.y - a.y);
          add(a.x + (b.x - a.x) * t, 0.0, a.z + (b.z - a.z) * t);
        }
      }
  }
  return maxX > minX && maxY > minY ? (maxX - minX) * (maxY - minY) : 0.0;
}

// Mended: the launch's and the canoe's open hulls were wound so that every face was turned away
// from the view; only their thwarts were drawn.
TEST_F(HandlerModels, EveryModelShowsAHullsWorthOfPixelsAtEveryHeading) {
  constexpr int kHeadings[] = {0, 30, 45, 90, 135, 180, 200, 270, 315};
  // A hull seen at a slant fills a good part of the box around it; a canoe at 45 degrees, a thin
  // diagonal, the least.
  constexpr double kLeastShare = 0.25;
  std::vector<std::string> seen;
  CDib frame;
  ASSERT_TRUE(frame.Create(kCell, kCell));
  for (int32_t nation = 0; nation < kNations; ++nation)
    for (int32_t type = 0; type < kModelTypes; ++type) {
      const std::string path = CRTGFileParser::BuildModelPath("", nation, type);
      if (std::find(seen.begin(), seen.end(), path) != seen.end()) continue;
      seen.push_back(path);
      std::unique_ptr<CD3DPolySet> root;
      ASSERT_TRUE(ParseRTGFile(DataFolder(), nation, type, false, root, Adder(hull), Adder(parts), &cache)) << path;
      CD3DPolySetList hullList, partsList;
      for (size_t i = 0; i < root->ChildCount(); ++i) {
        CD3DPolySet& child = root->Child(i);
        child.Build(IsHull(child.Name()) ? &hullList : &partsList);
      }
      hullList.BuildQueue();
      const sample::ModelRectangle r = sample::ModelRectangleOf(nation, type);
      for (int heading : kHeadings) {
        SCOPED_TRACE(path + " heading " + std::to_string(heading));
        D3DMATRIX turn;
        root->LocalMatrix() = RotateYMatrix(turn, -static_cast<float>(heading) * 3.14159265f / 180.0f);
        CD3DMatrixStack stack;
        root->Transform(stack);
        ASSERT_TRUE(hull.RenderQueue(hullList.Queue(), frame, plat::Point{}, plat::Rect{0, 0, kCell, kCell}, false,
                                     false, true));
        const double box = ShownHullBox(hullList);
        ASSERT_GT(box, 0.0);
        const int32_t drawn = Drawn(hull, r);
        EXPECT_GE(drawn, kLeastShare * box) << drawn << " of a box of " << box;
      }
    }
}

}  // namespace
