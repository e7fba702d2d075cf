// Every generated model drawn through the two 3-D handlers, built into its hull and parts
// lists as a mobile's image builds them: every material and texture realised, something of
// the hull (and of a warship's sails) seen from the fixed view and nothing outside the
// model's rectangle; a sheet of them saved as a BMP for a person to look at.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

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

}  // namespace
