// The software device on small surfaces whose pixels are counted by hand: the fill rule,
// culling, cutting to the surface, colours and textures, transforms and the viewport, and
// every call refused when asked to fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "device/SoftDevice.h"
#include "tests/device/DeviceTestSupport.h"

namespace {

using dev::Colour;
using dev::Vertex;
using devicetest::Corners;
using devicetest::PixelViewport;

constexpr uint16_t kBlank = 0x0001;  // what the surface holds before a draw
constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kWhite = 0xFFFF;

dev::Matrix Translation(float x, float y, float z) {
  dev::Matrix m;
  m.m[3][0] = x;
  m.m[3][1] = y;
  m.m[3][2] = z;
  return m;
}

// A device on an 8 x 8 surface of the pixel viewport, with one red material current.
struct DeviceFixture : ::testing::Test {
  D3DSurface16 surface;
  dev::SoftDevice device;
  uint32_t red = 0;

  void SetUp() override {
    constexpr uint32_t w = 8, h = 8;
    ASSERT_TRUE(surface.Create(w, h));
    ASSERT_TRUE(device.Create(surface));
    ASSERT_TRUE(device.SetViewport(PixelViewport(w, h)));
    red = device.CreateMaterial({{}, {1.0f, 0.0f, 0.0f, 1.0f}, {}});
    ASSERT_NE(red, 0u);
    ASSERT_TRUE(device.SetMaterial(red));
    ASSERT_TRUE(surface.Fill(kBlank));
  }

  bool Draw(const std::vector<Vertex>& vertices) {
    if (!device.BeginScene()) return false;
    const bool drawn = device.DrawTriangles(vertices.data(), vertices.size());
    return device.EndScene() && drawn;
  }
  uint16_t At(int32_t x, int32_t y) const { return surface.view().at(x, y); }
  // The surface as rows of '#' (the colour) and '.' (anything else).
  std::vector<std::string> Picture(uint16_t colour) const {
    std::vector<std::string> rows;
    const plat::PixelView v = surface.view();
    for (int32_t y = 0; y < v.height; ++y) {
      std::string row;
      for (int32_t x = 0; x < v.width; ++x) row += v.at(x, y) == colour ? '#' : '.';
      rows.push_back(row);
    }
    return rows;
  }
  size_t Count(uint16_t colour) const {
    size_t n = 0;
    for (const std::string& row : Picture(colour)) n += static_cast<size_t>(std::count(row.begin(), row.end(), '#'));
    return n;
  }
};

using SoftDeviceFill = DeviceFixture;

TEST_F(SoftDeviceFill, PixelsWhoseCentresLieInsideAreWrittenAndTheLongEdgeKeepsItsCentres) {
  // Clockwise on the screen (y down): right along the top, then down to the left.
  ASSERT_TRUE(Draw(Corners({{0, 0}, {4, 0}, {0, 4}})));
  // Centres (x + 0.5, y + 0.5) with x + y + 1 < 4; those on the long edge (x + y = 3) lie on a
  // right-hand edge and stay out.
  const std::vector<std::string> expected = {"###.....", "##......", "#.......", "........",
                                             "........", "........", "........", "........"};
  EXPECT_EQ(Picture(kRed), expected);
  EXPECT_EQ(device.stats().pixels, 6u);
  EXPECT_EQ(device.stats().triangles, 1u);
}

TEST_F(SoftDeviceFill, TrianglesSharingAnEdgeWriteEachPixelOnce) {
  const uint32_t white = device.CreateMaterial({{}, {1.0f, 1.0f, 1.0f, 0.0f}, {}});
  ASSERT_TRUE(device.BeginScene());
  const auto first = Corners({{0, 0}, {4, 0}, {0, 4}});
  const auto second = Corners({{4, 0}, {4, 4}, {0, 4}});
  ASSERT_TRUE(device.DrawTriangles(first.data(), 3));
  ASSERT_TRUE(device.SetMaterial(white));
  ASSERT_TRUE(device.DrawTriangles(second.data(), 3));
  ASSERT_TRUE(device.EndScene());
  // The shared diagonal's four centres go to the second triangle, whose edge it is on the left.
  EXPECT_EQ(Count(kRed), 6u);
  EXPECT_EQ(Count(kWhite), 10u);
  EXPECT_EQ(Count(kBlank), 64u - 16u);
  EXPECT_EQ(device.stats().pixels, 16u);  // nothing written twice

  // Pixel-aligned edges: the top and left edges of a square take their row and column, the
  // bottom and right edges do not, so a 3 x 2 rectangle is exactly 6 pixels.
  ASSERT_TRUE(surface.Fill(kBlank));
  ASSERT_TRUE(device.SetMaterial(red));
  ASSERT_TRUE(Draw(Corners({{2, 5}, {5, 5}, {5, 7}, {2, 5}, {5, 7}, {2, 7}})));
  const std::vector<std::string> expected = {"........", "........", "........", "........",
                                             "........", "..###...", "..###...", "........"};
  EXPECT_EQ(Picture(kRed), expected);
}

TEST_F(SoftDeviceFill, CounterClockwiseAndFlatTrianglesAreNotDrawn) {
  ASSERT_TRUE(Draw(Corners({{0, 0}, {0, 4}, {4, 0}, {0, 0}, {2, 2}, {4, 4}})));
  EXPECT_EQ(Count(kBlank), 64u);
  EXPECT_EQ(device.stats().culled, 2u);
  EXPECT_EQ(device.stats().triangles, 0u);
}

TEST(SoftDeviceCut, TrianglesAreCutToTheSurfaceAndNeverWriteItsRowPadding) {
  // A surface of 8 x 8 pixels in rows of 12: the last four of each row are not the surface's.
  D3DSurface16 surface;
  ASSERT_TRUE(surface.Create(8, 8, 12));
  uint16_t* memory = surface.view().top;
  std::fill(memory, memory + 12 * 8, kBlank);
  dev::SoftDevice device;
  ASSERT_TRUE(device.Create(surface));
  ASSERT_TRUE(device.SetViewport(PixelViewport(8, 8)));
  ASSERT_TRUE(device.SetMaterial(device.CreateMaterial({{}, {1.0f, 0.0f, 0.0f, 0.0f}, {}})));
  const auto huge = Corners({{-1000, -1000}, {3000, -1000}, {-1000, 3000}});
  ASSERT_TRUE(device.BeginScene());
  ASSERT_TRUE(device.DrawTriangles(huge.data(), 3));
  ASSERT_TRUE(device.EndScene());
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 12; ++x) ASSERT_EQ(memory[y * 12 + x], x < 8 ? kRed : kBlank) << x << "," << y;
  EXPECT_EQ(device.stats().pixels, 64u);
}

TEST_F(SoftDeviceFill, ViewportSmallerThanTheSurfaceCutsTheTrianglesToIt) {
  dev::Viewport inner = PixelViewport(3, 2);
  inner.left = 2;
  inner.top = 3;
  ASSERT_TRUE(device.SetViewport(inner));
  // (0, 0) now lands on pixel point (2, 3); the triangle covers far more than the viewport.
  ASSERT_TRUE(Draw(Corners({{-50, -50}, {150, -50}, {-50, 150}})));
  const std::vector<std::string> expected = {"........", "........", "........", "..###...",
                                             "..###...", "........", "........", "........"};
  EXPECT_EQ(Picture(kRed), expected);
}

TEST_F(SoftDeviceFill, CornersThatAreNotNumbersOrFarOffAreRefusedWithoutWriting) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  ASSERT_TRUE(Draw(Corners({{nan, 0}, {4, 0}, {0, 4}, {0, 0}, {inf, 0}, {0, 4}, {0, 0}, {4e9f, 0}, {0, 4}})));
  EXPECT_EQ(Count(kBlank), 64u);
  EXPECT_EQ(device.stats().refused, 3u);
  // A point behind the eye (w <= 0) refuses its triangle too.
  dev::Matrix flat;
  flat.m[3][3] = 0.0f;
  ASSERT_TRUE(device.SetTransform(dev::TransformKind::kProjection, flat));
  ASSERT_TRUE(Draw(Corners({{0, 0}, {4, 0}, {0, 4}})));
  EXPECT_EQ(Count(kBlank), 64u);
  EXPECT_EQ(device.stats().refused, 4u);
}

TEST(SoftDeviceColour, ComponentsAreClampedScaledAndRoundedHalfUp) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Colour colour;
    uint16_t packed;
  } cases[] = {
      {{1.0f, 1.0f, 1.0f, 0.0f}, 0xFFFF},
      {{0.0f, 0.0f, 0.0f, 1.0f}, 0x0000},
      {{0.5f, 0.5f, 0.5f, 0.0f}, (16 << 11) | (32 << 5) | 16},  // 15.5 and 31.5 round up
      {{0.48f, 0.49f, 0.01f, 0.0f}, (15 << 11) | (31 << 5) | 0},
      {{2.0f, -1.0f, nan, 0.0f}, 0xF800},
  };
  for (const Case& c : cases) EXPECT_EQ(dev::PackColour(c.colour), c.packed) << c.colour.r << " " << c.colour.g;
}

using SoftDeviceTexture = DeviceFixture;

TEST_F(SoftDeviceTexture, NearestTexelWrapsAndVZeroIsTheImageTop) {
  // A 2 x 2 texture, top row first: top-left, top-right, bottom-left, bottom-right.
  const std::vector<uint16_t> texels = {0x0001, 0x0002, 0x0003, 0x0004};
  const uint32_t texture = device.CreateTexture(2, 2, texels, 1, 0);
  ASSERT_NE(texture, 0u);
  ASSERT_TRUE(device.SetMaterial(device.CreateMaterial({{}, {1.0f, 1.0f, 1.0f, 0.0f}, {}})));
  ASSERT_TRUE(device.SetTexture(texture));
  // An 8 x 4 rectangle whose u runs 0..2 (the texture twice across) and v 0..1 top to bottom.
  ASSERT_TRUE(Draw(Corners({{0, 0, 0, 0}, {8, 0, 2, 0}, {8, 4, 2, 1}, {0, 0, 0, 0}, {8, 4, 2, 1}, {0, 4, 0, 1}})));
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 8; ++x) {
      const uint16_t expected = static_cast<uint16_t>(1 + (x / 2) % 2 + 2 * (y / 2));
      ASSERT_EQ(At(x, y), expected) << x << "," << y;
    }
  // Negative coordinates wrap the same way: u -1..0 is the texture once.
  ASSERT_TRUE(surface.Fill(kBlank));
  ASSERT_TRUE(Draw(Corners({{0, 4, -1, 0}, {8, 4, 0, 0}, {8, 8, 0, 1}, {0, 4, -1, 0}, {8, 8, 0, 1}, {0, 8, -1, 1}})));
  EXPECT_EQ(At(0, 4), 0x0001);
  EXPECT_EQ(At(7, 4), 0x0002);
  EXPECT_EQ(At(0, 7), 0x0003);
  EXPECT_EQ(At(7, 7), 0x0004);
  // Coordinates that are not numbers, or too far out to tell one texel from the next, take
  // the first texel.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  ASSERT_TRUE(surface.Fill(kBlank));
  ASSERT_TRUE(Draw(Corners({{0, 0, nan, 0}, {8, 0, 3e9f, 0}, {0, 8, 0, 1}})));
  EXPECT_EQ(At(0, 0), 0x0001);
  EXPECT_EQ(At(6, 0), 0x0001);
}

TEST_F(SoftDeviceTexture, TexelsAreMultipliedByTheClampedDiffuseColour) {
  struct Case {
    Colour diffuse;
    uint16_t texel;
    uint16_t pixel;
  } cases[] = {
      {{1.0f, 1.0f, 1.0f, 0.0f}, 0x1234, 0x1234},  // white shows the texture as it is
      {{0.5f, 1.0f, 0.0f, 0.0f}, 0xFFFF, (16 << 11) | (63 << 5)},
      {{0.5f, 0.5f, 0.5f, 0.0f}, (3 << 11) | (5 << 5) | 7, (2 << 11) | (3 << 5) | 4},  // halves round up
      {{4.0f, -2.0f, 1.0f, 0.0f}, 0x8410, 0x8010},
  };
  for (const Case& c : cases) {
    const std::vector<uint16_t> texel = {c.texel};
    const uint32_t texture = device.CreateTexture(1, 1, texel, 1, 0);
    ASSERT_TRUE(device.SetTexture(texture));
    ASSERT_TRUE(device.SetMaterial(device.CreateMaterial({{}, c.diffuse, {}})));
    ASSERT_TRUE(Draw(Corners({{0, 0, 0, 0}, {2, 0, 1, 0}, {0, 2, 0, 1}})));
    EXPECT_EQ(At(0, 0), c.pixel) << std::hex << c.texel;
  }
}

TEST_F(SoftDeviceTexture, FormatsHandlesAndPalettesAreChecked) {
  const auto formats = device.TextureFormats();
  ASSERT_EQ(formats.size(), 4u);
  EXPECT_EQ(formats[0], (dev::TextureFormat{8, dev::texfmt::kPalette8}));
  EXPECT_EQ(formats[1], (dev::TextureFormat{16, dev::texfmt::kRgb}));
  const std::vector<uint16_t> texels(6, 0x1234);
  EXPECT_EQ(device.CreateTexture(3, 2, texels, 0, 0), 0u) << "a palette format needs its palette";
  EXPECT_EQ(device.CreateTexture(3, 2, texels, 1, 8), 0u) << "an RGB format takes none";
  EXPECT_EQ(device.CreateTexture(3, 2, texels, 9, 0), 0u) << "a format the device does not list";
  EXPECT_EQ(device.CreateTexture(3, 3, texels, 1, 0), 0u) << "fewer texels than the size";
  EXPECT_EQ(device.CreateTexture(0, 2, texels, 1, 0), 0u);
  const uint32_t palette = device.CreateTexture(3, 2, texels, 0, 8);
  ASSERT_NE(palette, 0u);
  EXPECT_EQ(device.FindTexture(palette)->paletteBits, 8u);
  EXPECT_EQ(device.FindTexture(palette)->width, 3u);

  // A released handle is refused and never handed out again.
  EXPECT_TRUE(device.SetTexture(palette));
  EXPECT_TRUE(device.ReleaseTexture(palette));
  EXPECT_FALSE(device.SetTexture(palette));
  EXPECT_FALSE(device.ReleaseTexture(palette));
  EXPECT_NE(device.CreateTexture(3, 2, texels, 1, 0), palette);
  EXPECT_TRUE(device.ReleaseMaterial(red));
  EXPECT_FALSE(device.SetMaterial(red));
  EXPECT_TRUE(device.SetMaterial(0));
  // With no material a draw succeeds and writes nothing.
  ASSERT_TRUE(Draw(Corners({{0, 0}, {4, 0}, {0, 4}})));
  EXPECT_EQ(Count(kBlank), 64u);
}


TEST(SoftDeviceTransforms, PointsGoThroughWorldViewAndProjectionAsRowVectors) {
  // The 3-D handler's viewport on a 16-pixel surface: x -1..0 and y 1..0 across it.
  D3DSurface16 square;
  dev::SoftDevice d;
  ASSERT_TRUE(square.Create(16, 16));
  ASSERT_TRUE(d.Create(square));
  dev::Viewport handler;
  handler.width = 16;
  handler.height = 16;
  handler.clipX = -1.0f;
  handler.clipY = 1.0f;
  handler.clipWidth = 1.0f;
  handler.clipHeight = 1.0f;
  handler.minZ = -1.0f;
  ASSERT_TRUE(d.SetViewport(handler));
  ASSERT_TRUE(d.SetMaterial(d.CreateMaterial({{}, {1.0f, 0.0f, 0.0f, 0.0f}, {}})));
  // World: a quarter turn about z (x goes to -y); view: the handler's move to the centre;
  // projection: depth flattened. Row vectors apply them left to right.
  dev::Matrix turn;
  turn.m[0][0] = 0.0f;
  turn.m[0][1] = -1.0f;
  turn.m[1][0] = 1.0f;
  turn.m[1][1] = 0.0f;
  dev::Matrix flatten;
  flatten.m[2][2] = 0.0f;
  ASSERT_TRUE(d.SetTransform(dev::TransformKind::kWorld, turn));
  ASSERT_TRUE(d.SetTransform(dev::TransformKind::kView, Translation(-0.5f, 0.5f, 1.0f)));
  ASSERT_TRUE(d.SetTransform(dev::TransformKind::kProjection, flatten));
  // The triangle (0, 0), (0, 0.25), (0.25, 0) turns to (0, 0), (0.25, 0), (0, -0.25), which
  // is clockwise on the screen: the pixel triangle (8, 8), (12, 8), (8, 12). Depth is ignored.
  std::vector<Vertex> corners(3);
  corners[1].y = 0.25f;
  corners[2].x = 0.25f;
  corners[0].z = 5.0f;
  corners[2].z = -3.0f;
  ASSERT_TRUE(square.Fill(kBlank));
  ASSERT_TRUE(d.BeginScene());
  ASSERT_TRUE(d.DrawTriangles(corners.data(), 3));
  ASSERT_TRUE(d.EndScene());
  std::vector<std::pair<int, int>> written;
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x)
      if (square.view().at(x, y) == kRed) written.emplace_back(x, y);
  const std::vector<std::pair<int, int>> expected = {{8, 8}, {9, 8}, {10, 8}, {8, 9}, {9, 9}, {8, 10}};
  EXPECT_EQ(written, expected);
}

TEST(SoftDeviceCalls, EveryCallCanBeMadeToFail) {
  using dev::Call;
  struct Case {
    Call call;
    const char* name;
  } cases[] = {
      {Call::kCreate, "create"},           {Call::kSetViewport, "viewport"}, {Call::kSetTransform, "transform"},
      {Call::kSetRenderState, "state"},    {Call::kCreateMaterial, "material"}, {Call::kCreateTexture, "texture"},
      {Call::kSetMaterial, "set material"}, {Call::kSetTexture, "set texture"}, {Call::kBeginScene, "begin"},
      {Call::kEndScene, "end"},            {Call::kDraw, "draw"},
  };
  const std::vector<uint16_t> texel = {0x1234};
  const Vertex none[3] = {};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    D3DSurface16 surface;
    ASSERT_TRUE(surface.Create(4, 4));
    dev::SoftDevice device;
    device.FailCall(c.call);
    const bool created = device.Create(surface);
    ASSERT_EQ(created, c.call != Call::kCreate);
    if (!created) {
      EXPECT_EQ(surface.RefCount(), 1u);
      continue;
    }
    dev::Viewport viewport;
    viewport.width = 4;
    viewport.height = 4;
    EXPECT_EQ(device.SetViewport(viewport), c.call != Call::kSetViewport);
    EXPECT_EQ(device.SetTransform(dev::TransformKind::kView, {}), c.call != Call::kSetTransform);
    EXPECT_EQ(device.SetShadeMode(dev::ShadeMode::kFlat), c.call != Call::kSetRenderState);
    EXPECT_EQ(device.SetTextureBlend(dev::TextureBlend::kModulate), c.call != Call::kSetRenderState);
    const uint32_t material = device.CreateMaterial({});
    EXPECT_EQ(material != 0, c.call != Call::kCreateMaterial);
    const uint32_t texture = device.CreateTexture(1, 1, texel, 1, 0);
    EXPECT_EQ(texture != 0, c.call != Call::kCreateTexture);
    if (material != 0) {
      EXPECT_EQ(device.SetMaterial(material), c.call != Call::kSetMaterial);
    }
    if (texture != 0) {
      EXPECT_EQ(device.SetTexture(texture), c.call != Call::kSetTexture);
    }
    const bool began = device.BeginScene();
    EXPECT_EQ(began, c.call != Call::kBeginScene);
    if (began) {
      EXPECT_EQ(device.DrawTriangles(none, 3), c.call != Call::kDraw && c.call != Call::kSetViewport);
      EXPECT_EQ(device.EndScene(), c.call != Call::kEndScene);
    }
    device.FailCall(c.call, false);
  }
}

TEST_F(DeviceFixture, ScenesSurfacesAndListsAreChecked) {
  const auto one = Corners({{0, 0}, {4, 0}, {0, 4}});
  EXPECT_FALSE(device.DrawTriangles(one.data(), 3)) << "outside a scene";
  EXPECT_FALSE(device.EndScene()) << "no scene to end";
  ASSERT_TRUE(device.BeginScene());
  EXPECT_FALSE(device.BeginScene()) << "a scene is already open";
  EXPECT_FALSE(device.DrawTriangles(one.data(), 2)) << "not whole triangles";
  EXPECT_FALSE(device.DrawTriangles(nullptr, 3));
  EXPECT_TRUE(device.DrawTriangles(nullptr, 0));
  surface.SetLost(true);
  EXPECT_FALSE(device.DrawTriangles(one.data(), 3)) << "a lost surface";
  EXPECT_FALSE(surface.Fill(kWhite));
  surface.SetLost(false);
  D3DSurfaceDesc desc;
  ASSERT_TRUE(surface.Lock(ddlock::kWait, desc));
  EXPECT_FALSE(device.DrawTriangles(one.data(), 3)) << "a locked surface";
  EXPECT_FALSE(surface.Fill(kWhite));
  ASSERT_TRUE(surface.Unlock());
  ASSERT_TRUE(device.EndScene());
  EXPECT_EQ(Count(kBlank), 64u);

  EXPECT_FALSE(device.SetShadeMode(dev::ShadeMode::kGouraud));
  EXPECT_FALSE(device.SetTextureBlend(dev::TextureBlend::kDecal));
  dev::Viewport empty;
  EXPECT_FALSE(device.SetViewport(empty));
  EXPECT_FALSE(device.Create(surface)) << "already created";
}

TEST(SoftDeviceStartUp, OnlyASixteenBitRgb565SurfaceWithPixelsTakesADevice) {
  struct Case {
    const char* what;
    uint32_t bits, red, green, blue;
    bool created;
  } cases[] = {
      {"RGB565", 16, 0xF800, 0x07E0, 0x001F, true},
      {"RGB555", 16, 0x7C00, 0x03E0, 0x001F, false},
      {"32 bits", 32, 0xF800, 0x07E0, 0x001F, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    D3DSurface16 surface;
    ASSERT_TRUE(surface.Create(4, 4));
    surface.SetPixelFormat(c.bits, c.red, c.green, c.blue);
    {
      dev::SoftDevice device;
      EXPECT_EQ(device.Create(surface), c.created);
      EXPECT_EQ(device.IsCreated(), c.created);
      EXPECT_EQ(surface.RefCount(), c.created ? 2u : 1u);
      EXPECT_FALSE(surface.IsLocked());
    }
    EXPECT_EQ(surface.RefCount(), 1u) << "the device gives its reference back";
  }
  D3DSurface16 empty;
  dev::SoftDevice device;
  EXPECT_FALSE(device.Create(empty));
  D3DSurface16 lost;
  ASSERT_TRUE(lost.Create(4, 4));
  lost.SetLost(true);
  EXPECT_FALSE(device.Create(lost));
  EXPECT_FALSE(device.SetViewport({})) << "nothing works before start-up";
  EXPECT_EQ(device.CreateMaterial({}), 0u);
  EXPECT_FALSE(device.BeginScene());
}

}  // namespace
