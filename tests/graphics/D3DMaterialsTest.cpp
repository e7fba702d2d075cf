// Materials and textures: shared equal materials, the night tint, the texture format chosen
// for a bitmap, textures from BMP files of several depths, and every failure costing only its
// material.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/D3DMaterials.h"
#include "platform/BmpFile.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/device/DeviceTestSupport.h"
#include "tests/harness/GameHarness.h"

namespace {

using dev::TextureFormat;
namespace tf = dev::texfmt;

const D3DCOLORVALUE kGrey{0.5f, 0.5f, 0.5f, 0.0f};
const D3DCOLORVALUE kRed{1.0f, 0.0f, 0.0f, 0.0f};
const D3DCOLORVALUE kWhite{1.0f, 1.0f, 1.0f, 0.0f};

// A BMP of 1, 4 or 8 bits: palette entries (r, g, b) and one index per pixel, top row first.
std::vector<uint8_t> PaletteBmp(int32_t w, int32_t h, uint16_t bits, const std::vector<plat::BmpColour>& palette,
                                const std::vector<uint8_t>& indices) {
  // Rows are padded to whole groups of four bytes: two pixels of 8 bits are 16 bits, and (16 + 31)
  // / 32 = 1 group, so 4 bytes.
  const uint32_t rowBytes = ((static_cast<uint32_t>(w) * bits + 31) / 32) * 4;
  // The pixels follow the 14-byte file header, the 40-byte info header and four bytes per palette
  // entry: byte 70 with 4 entries, byte 1078 with 256.
  const uint32_t offset = 14 + 40 + static_cast<uint32_t>(palette.size()) * 4;
  plat::ByteWriter out;
  out.u8('B');
  out.u8('M');
  out.u32(offset + rowBytes * static_cast<uint32_t>(h));
  out.u32(0);
  out.u32(offset);
  out.u32(40);
  out.i32(w);
  // A positive height means that the rows are stored from the bottom up, which is why the loop
  // below runs backwards.
  out.i32(h);
  out.u16(1);
  out.u16(bits);
  out.u32(0);
  out.u32(rowBytes * static_cast<uint32_t>(h));
  out.u32(0);
  out.u32(0);
  // The number of palette entries is stated because it may be smaller than the depth allows, such
  // as 4 entries in a 4-bit file that could have 16.
  out.u32(static_cast<uint32_t>(palette.size()));
  out.u32(0);
  // Palette entries are stored as blue, green, red and an unused byte.
  for (const plat::BmpColour& c : palette) {
    out.u8(c.blue);
    out.u8(c.green);
    out.u8(c.red);
    out.u8(0);
  }
  for (int32_t y = h - 1; y >= 0; --y) {  // bottom row first
    std::vector<uint8_t> row(rowBytes, 0);
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t bit = static_cast<uint32_t>(x) * bits;
      const uint8_t index = indices[static_cast<size_t>(y * w + x)];
      // The leftmost pixel takes the highest bits. At 4 bits, indices 0 and 1 are shifted by 4 and
      // by 0 and give the byte 0x01; indices 2 and 3 give 0x23. An index must fit in the given
      // bits, or it would run into its neighbour.
      row[bit / 8] |= static_cast<uint8_t>(index << (8 - bits - bit % 8));
    }
    out.bytes(row.data(), row.size());
  }
  return out.data();
}

// A device on a small surface, a material set on it, and a folder of bitmaps.
struct MaterialFixture : ::testing::Test {
  // Order matters here: the system is built on the backend, and as members are destroyed in
  // reverse, the device goes before the surface it draws on.
  plat::HeadlessBackend backend{plat::HeadlessOptions{}};
  plat::System system{backend};
  D3DSurface16 surface;
  dev::SoftDevice device;
  std::string folder;

  void SetUp() override {
    system.setDebugOutputToStderr(false);
    // Captured so that a test can check that a failed load names its file.
    system.captureDebugOutput(true);
    ASSERT_TRUE(surface.Create(8, 8));
    ASSERT_TRUE(device.Create(surface));
    folder = harness::MakeTempFolder("materials");
  }
  void TearDown() override {
    // Passing an error code keeps a failed removal from throwing during teardown.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = folder + "/" + name;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can be used only in functions that
    // return void.
    EXPECT_TRUE(plat::writeFileAtomic(path, bytes));
    return path;
  }
  // A 2 x 2 picture of four colours written as a 16-bit BMP.
  std::string WriteQuad(const std::string& name) {
    std::vector<uint16_t> pixels = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    return Write(name, plat::encodeBmp16({pixels.data(), 2, 2, 2}));
  }
};

using Materials = MaterialFixture;

TEST_F(Materials, EqualColoursAndPathShareOneMaterialWhateverTheSpecular) {
  CD3DMaterialSet set(&device);
  const std::string quad = WriteQuad("quad.bmp");
  EXPECT_EQ(set.AddMaterial(kGrey, kRed, kGrey, ""), 0);
  EXPECT_EQ(set.AddMaterial(kGrey, kRed, kWhite, ""), 0) << "specular is not compared";
  EXPECT_EQ(set.AddMaterial(kWhite, kRed, kGrey, ""), 1) << "another ambient";
  EXPECT_EQ(set.AddMaterial(kGrey, kWhite, kGrey, ""), 2) << "another diffuse";
  // The two compare equal as floats, so getting separate entries shows that the bits are compared
  // and not the values.
  const D3DCOLORVALUE negativeZero{-0.0f, 0.0f, 0.0f, 0.0f}, zero{0.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_EQ(set.AddMaterial(zero, kRed, kGrey, ""), 3);
  EXPECT_EQ(set.AddMaterial(negativeZero, kRed, kGrey, ""), 4) << "compared to the bit";
  EXPECT_EQ(set.AddMaterial(kGrey, kRed, kGrey, quad), 5) << "textured";
  EXPECT_EQ(set.AddMaterial(kGrey, kRed, kWhite, quad), 5);
  // Replaces the eight characters of the file name and leaves the folder as it is.
  const std::string upper = quad.substr(0, quad.size() - 8) + "QUAD.BMP";
  EXPECT_EQ(set.AddMaterial(kGrey, kRed, kGrey, upper), 6) << "the path's case counts, though it finds the same file";
  // Ten calls made seven entries, 0 to 6; the three repeats added none. Index 7 below is therefore
  // the first one past the end.
  EXPECT_EQ(set.Count(), 7);
  ASSERT_NE(set.Find(5), nullptr);
  EXPECT_NE(set.Find(5)->textureHandle, 0u);
  // A texture handle of 0 marks a material without a texture.
  EXPECT_EQ(set.Find(0)->textureHandle, 0u);
  EXPECT_EQ(set.Find(-1), nullptr);
  EXPECT_EQ(set.Find(7), nullptr);
}

TEST_F(Materials, AtNightTheDiffuseColourTakesABlueTintAndMakesAnotherMaterial) {
  CD3DMaterialSet set(&device);
  const D3DCOLORVALUE file{0.9f, 0.6f, 0.3f, 0.0f};
  EXPECT_EQ(set.AddMaterial(kGrey, file, kGrey, ""), 0);
  set.SetNight(true);
  EXPECT_EQ(set.AddMaterial(kGrey, file, kGrey, ""), 1);
  // The search compares the tinted colour, so asking again at night with the same file colour
  // finds entry 1 instead of making a third.
  EXPECT_EQ(set.AddMaterial(kGrey, file, kWhite, ""), 1);
  const CD3DMaterial& night = *set.Find(1);
  // Red and green keep a third and blue two thirds, which turns (0.9, 0.6, 0.3) into about (0.3,
  // 0.2, 0.2). The comparison is exact, so the factors must match to the digit.
  EXPECT_EQ(night.diffuse.r, 0.9f * 0.333333f);
  EXPECT_EQ(night.diffuse.g, 0.6f * 0.333333f);
  EXPECT_EQ(night.diffuse.b, 0.3f * 0.666666f);
  EXPECT_EQ(night.ambient.r, kGrey.r) << "only the diffuse colour is tinted";
  const dev::Material* onDevice = device.FindMaterial(night.materialHandle);
  ASSERT_NE(onDevice, nullptr);
  EXPECT_EQ(onDevice->diffuse.b, night.diffuse.b);
  set.SetNight(false);
  // Turning night off leaves entry 1 in the set, but the untinted colour matches entry 0 again.
  EXPECT_EQ(set.AddMaterial(kGrey, file, kGrey, ""), 0);
}

TEST(TextureFormats, TheShallowestFormatAtLeastAsDeepAsTheBitmapWins) {
  const TextureFormat pal8{8, tf::kPalette8}, pal4{4, tf::kPalette4}, rgb8{8, tf::kRgb};
  const TextureFormat rgb16{16, tf::kRgb}, rgb24{24, tf::kRgb}, rgb32{32, tf::kRgb};
  const TextureFormat alpha16{16, tf::kRgb | tf::kAlphaPixels}, alpha8{8, tf::kAlphaOnly | tf::kPalette8};
  // Acceptable are 8-bit palette formats and deeper RGB formats without alpha. Among those at
  // least as deep as the bitmap the shallowest wins, wherever it stands in the list. If none is
  // deep enough, the first acceptable one is taken, so 32 bits from 16, 8 and 24 gives index 0,
  // not the closer 24. With none acceptable the answer is -1.
  struct Case {
    const char* what;
    std::vector<TextureFormat> formats;
    uint32_t bits;
    int32_t chosen;
  } cases[] = {
      {"24 bits from 16 and 32", {rgb16, rgb32}, 24, 1},
      {"24 bits from 32 and 16", {rgb32, rgb16}, 24, 0},
      {"24 bits with 24 listed", {rgb16, rgb32, rgb24}, 24, 2},
      {"24 bits with 24 listed first", {rgb24, rgb32, rgb16}, 24, 0},
      {"8 bits takes the palette", {pal8, rgb16, rgb32}, 8, 0},
      {"4 bits takes the 8-bit palette", {rgb16, pal8}, 4, 1},
      {"16 bits passes a palette over", {pal8, rgb32, rgb16}, 16, 2},
      {"formats with alpha are passed over", {alpha16, alpha8, rgb32}, 16, 2},
      {"a palette must have 8 bits, an 8-bit format a palette", {pal4, rgb8, rgb16}, 8, 2},
      {"none deep enough: the first acceptable", {rgb16, pal8, rgb24}, 32, 0},
      {"none acceptable", {pal4, alpha16}, 16, -1},
      {"none listed", {}, 16, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseTextureFormat(c.formats, c.bits), c.chosen) << c.what;
}

TEST_F(Materials, TexturesLoadFromBitmapsOfEveryDepthWithTheTopRowAtVZero) {
  // Each picture is 2 x 2: red, green on top; blue, white below.
  const std::vector<plat::BmpColour> palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  const std::vector<uint8_t> indices = {0, 1, 2, 3};
  // The 8-bit file carries a full palette of 256 entries. Only the first four are used by the
  // picture; the rest keep their default colour.
  std::vector<plat::BmpColour> big(256, plat::BmpColour{});
  std::copy(palette.begin(), palette.end(), big.begin());
  std::vector<uint16_t> quad = {0xF800, 0x07E0, 0x001F, 0xFFFF};
  // The 4-bit file still gets an 8-bit palette texture, but with a palette of 4 bits. The files
  // without a palette expect 0 there.
  struct Case {
    const char* file;
    std::vector<uint8_t> bytes;
    TextureFormat format;
    uint32_t paletteBits;
  } cases[] = {
      {"eight.bmp", PaletteBmp(2, 2, 8, big, indices), {8, tf::kPalette8}, 8},
      {"four.bmp", PaletteBmp(2, 2, 4, palette, indices), {8, tf::kPalette8}, 4},
      {"sixteen.bmp", plat::encodeBmp16({quad.data(), 2, 2, 2}), {16, tf::kRgb}, 0},
      {"twentyfour.bmp", plat::encodeBmp24({quad.data(), 2, 2, 2}), {24, tf::kRgb}, 0},
  };
  ASSERT_TRUE(device.SetViewport(devicetest::PixelViewport(8, 8)));
  CD3DMaterialSet set(&device);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const int32_t index = set.AddMaterial(kWhite, kWhite, kWhite, Write(c.file, c.bytes));
    ASSERT_GE(index, 0);
    const CD3DMaterial& material = *set.Find(index);
    const dev::TextureInfo* info = device.FindTexture(material.textureHandle);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->format, c.format);
    EXPECT_EQ(info->paletteBits, c.paletteBits);
    // Drawn over the whole 8 x 8 surface in white, the texture shows as it is, top row on top.
    const auto square = devicetest::Corners(
        {{0, 0, 0, 0}, {8, 0, 1, 0}, {8, 8, 1, 1}, {0, 0, 0, 0}, {8, 8, 1, 1}, {0, 8, 0, 1}});
    // The white material leaves the texture's colours unchanged, so the surface can be compared
    // directly with the picture.
    ASSERT_TRUE(device.SetMaterial(material.materialHandle));
    ASSERT_TRUE(device.SetTexture(material.textureHandle));
    ASSERT_TRUE(device.BeginScene());
    ASSERT_TRUE(device.DrawTriangles(square.data(), square.size()));
    ASSERT_TRUE(device.EndScene());
    // The 2 x 2 picture is stretched to 8 x 8, four pixels to a texel, so each corner pixel lies
    // well inside a different texel. An upside-down load would swap red with blue.
    EXPECT_EQ(surface.view().at(0, 0), 0xF800);
    EXPECT_EQ(surface.view().at(7, 0), 0x07E0);
    EXPECT_EQ(surface.view().at(0, 7), 0x001F);
    EXPECT_EQ(surface.view().at(7, 7), 0xFFFF);
  }
}

TEST_F(Materials, AFailureCostsOnlyItsMaterialAndLeavesNothingOnTheDevice) {
  const std::string quad = WriteQuad("quad.bmp");
  // Has the right signature but ends inside the file header, so the file opens and then fails to
  // load.
  const std::string damaged = Write("damaged.bmp", std::vector<uint8_t>{'B', 'M', 1, 2, 3});
  {
    CD3DMaterialSet set(&device);
    system.clearCapturedDebugOutput();
    EXPECT_EQ(set.AddMaterial(kGrey, kRed, kGrey, folder + "/missing.bmp"), -1);
    EXPECT_NE(system.capturedDebugOutput().find("missing.bmp"), std::string::npos) << system.capturedDebugOutput();
    EXPECT_EQ(set.AddMaterial(kGrey, kRed, kGrey, damaged), -1);
    EXPECT_NE(system.capturedDebugOutput().find("damaged.bmp"), std::string::npos);
    device.FailCall(dev::Call::kCreateTexture);
    EXPECT_EQ(set.AddMaterial(kGrey, kWhite, kGrey, quad), -1) << "the device refused the texture";
    device.FailCall(dev::Call::kCreateTexture, false);
    // The device would accept the texture now, but the failed entry still matches the same colours
    // and path, so it answers and nothing is tried again.
    EXPECT_EQ(set.AddMaterial(kGrey, kWhite, kGrey, quad), -1) << "a failed material answers -1 for good";
    device.FailCall(dev::Call::kCreateMaterial);
    EXPECT_EQ(set.AddMaterial(kWhite, kWhite, kGrey, ""), -1) << "the device refused the material";
    device.FailCall(dev::Call::kCreateMaterial, false);
    // The missing file, the damaged file, the refused texture and the refused material hold places
    // 0 to 3. The repeated request added none, so this one gets 4.
    EXPECT_EQ(set.AddMaterial(kGrey, kGrey, kGrey, ""), 4) << "later materials keep their places";
    // A failed entry counts as a place but is not handed out: Find answers null, as it does for an
    // index out of range.
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(set.Find(i), nullptr) << i;
    // Nothing of the failed ones stayed on the device: the only material there is the last.
    for (uint32_t handle = 1; handle < 8; ++handle)
      EXPECT_EQ(device.FindMaterial(handle) != nullptr, handle == set.Find(4)->materialHandle) << handle;
    for (uint32_t handle = 1; handle < 8; ++handle) EXPECT_EQ(device.FindTexture(handle), nullptr) << handle;
  }
  // A set without a device realises nothing.
  CD3DMaterialSet none(nullptr);
  EXPECT_EQ(none.AddMaterial(kGrey, kRed, kGrey, ""), -1);
}

TEST_F(Materials, TwoHandlersSetsKeepAgreeingWhenOnlyOneOfThemFails) {
  D3DSurface16 otherSurface;
  ASSERT_TRUE(otherSurface.Create(8, 8));
  dev::SoftDevice other;
  ASSERT_TRUE(other.Create(otherSurface));
  // The sets are declared after their devices so that they are destroyed first: a set gives its
  // handles back to its device as it goes.
  CD3DMaterialSet hull(&device), parts(&other);
  const std::string quad = WriteQuad("quad.bmp");
  device.FailCall(dev::Call::kCreateTexture);
  EXPECT_EQ(hull.AddMaterial(kGrey, kWhite, kGrey, quad), -1);
  // The same requests go to both sets in the same order. Had the failed entry been dropped, the
  // next material would be 0 in one set and 1 in the other, and one index could no longer serve
  // both.
  EXPECT_EQ(parts.AddMaterial(kGrey, kWhite, kGrey, quad), 0);
  device.FailCall(dev::Call::kCreateTexture, false);
  EXPECT_EQ(hull.AddMaterial(kGrey, kRed, kGrey, ""), 1);
  EXPECT_EQ(parts.AddMaterial(kGrey, kRed, kGrey, ""), 1);
}

TEST_F(Materials, DeletingTheSetGivesEveryHandleBack) {
  const std::string quad = WriteQuad("quad.bmp");
  // Kept outside the block because the handles have to be looked up on the device after the set,
  // and its entries with it, is gone.
  uint32_t material = 0, texture = 0;
  {
    CD3DMaterialSet set(&device);
    const int32_t index = set.AddMaterial(kGrey, kWhite, kGrey, quad);
    ASSERT_EQ(index, 0);
    material = set.Find(0)->materialHandle;
    texture = set.Find(0)->textureHandle;
    EXPECT_NE(device.FindMaterial(material), nullptr);
    EXPECT_NE(device.FindTexture(texture), nullptr);
  }
  EXPECT_EQ(device.FindMaterial(material), nullptr);
  EXPECT_EQ(device.FindTexture(texture), nullptr);
}

}  // namespace
