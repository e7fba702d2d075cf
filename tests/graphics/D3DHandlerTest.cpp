// The 3-D handler: the fixed view onto its 144 x 144 surface, the keyed and additive copies
// into the frame, the material a set draws in, the cut at the water line, and a handler or a
// draw that fails leaving the frame as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/D3DHandler.h"
#include "graphics/D3DPolySet.h"
#include "graphics/Dib.h"
#include "tests/graphics/DibTestSupport.h"

namespace {

using dibtest::At;

// Red 1, green 2, blue 2 in 5-6-5. It differs from black, from both key colours and from the
// colours the sets draw in, so a wrongly copied pixel shows up.
constexpr uint16_t kBackground = 0x0842;
const D3DCOLORVALUE kNone{0.0f, 0.0f, 0.0f, 0.0f};
const D3DCOLORVALUE kRed{1.0f, 0.0f, 0.0f, 0.0f};
const D3DCOLORVALUE kBlue{0.0f, 0.0f, 1.0f, 0.0f};
const D3DCOLORVALUE kGreen{0.0f, 1.0f, 0.0f, 0.0f};

D3DVERTEX At3(float x, float y, float z) { return D3DVERTEX{x, y, z}; }

// In the handler's view a model point (x, y, z) lands on the surface at about
// (72 + 144 x, 72 - 144 (0.423 y + 0.906 z)): x runs right and z up the surface.
// A level triangle a little above the water, wound clockwise as seen; it covers surface pixel
// (60, 60) and not (10, 10).
const D3DVERTEX kDeck[3] = {At3(-0.2f, 0.1f, 0.2f), At3(0.2f, 0.1f, 0.2f), At3(-0.2f, 0.1f, -0.2f)};
// An upright triangle across the water line: above it covers pixel (40, 60); its part below
// would cover (40, 80).
const D3DVERTEX kUpright[3] = {At3(-0.3f, 0.3f, 0.0f), At3(0.3f, 0.3f, 0.0f), At3(-0.3f, -0.3f, 0.0f)};

// Tests add sets, then render. Each set is built into the list, the list makes the queue, and the
// handler draws it on its own surface before copying a block into the frame. Surface and frame can
// therefore be checked separately.
struct HandlerFixture : ::testing::Test {
  CD3DHandler handler{plat::Rect{0, 0, 144, 144}};
  CDib frame;
  std::vector<std::unique_ptr<CD3DPolySet>> sets;
  CD3DPolySetList list;
  // Start at -1, the answer AddMaterial gives on failure, so an index that was never set cannot
  // pass for a real material.
  int32_t red = -1, blue = -1, green = -1;
  // The whole surface onto the frame at (200, 100).
  const plat::Point origin{0, 0};
  // Right and bottom are exclusive, so this is 144 x 144, the size of the surface, and nothing is
  // scaled: surface pixel (60, 60) lands on frame pixel (260, 160).
  const plat::Rect whole{200, 100, 344, 244};

  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a handler that
    // did not start.
    ASSERT_TRUE(handler.Init());
    // Must come before the materials are added: the night tint is applied to the diffuse colour as
    // a material is made, and the tests expect the pure colours.
    handler.SetNight(false);
    ASSERT_TRUE(frame.Create(640, 480));
    dibtest::Fill(frame, kBackground);
    // The arguments are ambient, diffuse, specular and texture path. With only the diffuse colour
    // set, a lit face comes out in that colour alone.
    red = handler.MaterialSet()->AddMaterial(kNone, kRed, kNone, "");
    blue = handler.MaterialSet()->AddMaterial(kNone, kBlue, kNone, "");
    green = handler.MaterialSet()->AddMaterial(kNone, kGreen, kNone, "");
    // Index 2 means that three separate entries exist and that the last one was realised. It also
    // leaves index 7 unused, which a later test relies on as a material that cannot be found.
    ASSERT_EQ(green, 2);
  }
  // The fixture keeps ownership in sets. The returned pointer stays valid when more sets are
  // added, because the vector moves only the unique_ptrs. Passing false swaps the last two
  // corners, which reverses the winding.
  CD3DPolySet* Add(const D3DVERTEX (&corners)[3], int32_t material, bool clockwise = true) {
    auto set = std::make_unique<CD3DPolySet>("PART", material, 0);
    set->AddPoly(clockwise ? std::make_unique<CD3DPoly>(corners[0], corners[1], corners[2])
                           : std::make_unique<CD3DPoly>(corners[0], corners[2], corners[1]));
    sets.push_back(std::move(set));
    return sets.back().get();
  }
  // Builds all sets into the shared list each time it is called, so a test that renders more than
  // once calls it once and keeps the reference.
  const CD3DRenderQueue& Queue() {
    for (auto& set : sets) set->Build(&list);
    list.BuildQueue();
    return list.Queue();
  }
  bool Render(bool additive = false) { return handler.RenderQueue(Queue(), frame, origin, whole, additive, false, true); }
  // Reads the handler's own surface as the last render left it, before any keying or blending into
  // the frame.
  uint16_t Surface(int32_t x, int32_t y) { return handler.RenderSurface().view().at(x, y); }
  // Whether every frame pixel is still the background.
  bool FrameUntouched() const {
    for (int32_t y = 0; y < 480; ++y)
      for (int32_t x = 0; x < 640; ++x)
        if (At(frame, x, y) != kBackground) return false;
    return true;
  }
};

using D3DHandler = HandlerFixture;

TEST_F(D3DHandler, ASetIsDrawnThroughTheFixedViewAndCopiedWithoutTheKey) {
  // Pixel (60, 60) corresponds to about x = -0.083, z = 0.045 at the deck's height of 0.1. The
  // slanted edge runs along z = x, and the covered side is z > x, so the pixel is inside.
  Add(kDeck, red);
  ASSERT_TRUE(Render());
  EXPECT_EQ(Surface(60, 60), 0xF800);
  // The corners (-0.2, 0.1, +-0.2) land near (43.2, 39.8) and (43.2, 92.0).
  EXPECT_EQ(Surface(43, 40), 0xF800);
  // Neighbouring pixels pin the view down to one pixel. The left edge at 43.2 lies between the
  // centres 42.5 and 43.5, the top at 39.8 between 39.5 and 40.5, and the bottom at 92.0 between
  // 91.5 and 92.5.
  EXPECT_EQ(Surface(42, 40), 0x07E0);
  EXPECT_EQ(Surface(43, 39), 0x07E0);
  EXPECT_EQ(Surface(43, 91), 0xF800);
  EXPECT_EQ(Surface(43, 92), 0x07E0);
  EXPECT_EQ(Surface(10, 10), 0x07E0) << "cleared to the key";
  EXPECT_EQ(At(frame, 260, 160), 0xF800);
  EXPECT_EQ(At(frame, 210, 110), kBackground) << "the key is not copied";
  EXPECT_EQ(handler.Device().stats().triangles, 1u);
}

TEST_F(D3DHandler, TheKeyIsBrightGreenByDayAndDarkGreenAtNight) {
  // A set drawn in pure green: the day's key, so it is not copied by day but is at night.
  Add(kDeck, green);
  // Going day, night, day shows that the switch works in both directions on a running handler.
  struct Case {
    bool night;
    uint16_t key;
    uint16_t copied;
  } cases[] = {{false, 0x07E0, kBackground}, {true, 0x02A0, 0x07E0}, {false, 0x07E0, kBackground}};
  // The queue and its material date from the day and are reused for all three renders. SetNight
  // does not retint them, so the deck is still 0x07E0 at night, which no longer equals the key and
  // is copied.
  const CD3DRenderQueue& queue = Queue();
  for (const Case& c : cases) {
    handler.SetNight(c.night);
    EXPECT_EQ(handler.KeyColour(), c.key);
    // Needed in each pass: the keyed copy leaves frame pixels alone where it meets the key, so the
    // green copied at night would otherwise still be there in the last day case.
    dibtest::Fill(frame, kBackground);
    ASSERT_TRUE(handler.RenderQueue(queue, frame, origin, whole, false, false, true));
    EXPECT_EQ(Surface(10, 10), c.key);
    EXPECT_EQ(At(frame, 210, 110), kBackground);
    EXPECT_EQ(At(frame, 260, 160), c.copied) << c.night;
    EXPECT_EQ(handler.MaterialSet()->IsNight(), c.night) << "materials made from now on are tinted";
  }
  // Night set before start-up reaches the material set made there.
  CD3DHandler early(plat::Rect{0, 0, 144, 144});
  early.SetNight(true);
  ASSERT_TRUE(early.Init());
  EXPECT_TRUE(early.MaterialSet()->IsNight());
  EXPECT_EQ(early.KeyColour(), 0x02A0);
}

TEST_F(D3DHandler, AdditiveRenderingClearsToBlackAndAddsWithSaturation) {
  Add(kDeck, red);
  ASSERT_TRUE(Render(true));
  // Black, not the key, because this copy adds every pixel of the block: a green clear would
  // brighten the frame all around the set.
  EXPECT_EQ(Surface(10, 10), 0x0000);
  // Red saturates (to 30: the frame's blend drops the lowest bit of a saturated channel);
  // green and blue keep the background's.
  EXPECT_EQ(At(frame, 260, 160), 0xF042);
  EXPECT_EQ(At(frame, 210, 110), kBackground) << "black adds nothing";
}

TEST_F(D3DHandler, TheBlockAtTheSourceOffsetLandsAtTheDestination) {
  Add(kDeck, red);
  // Both blocks are 44 x 44, so surface columns and rows 40 to 83 are shown. Pixel (60, 60) is 20
  // in from the source corner and lands at (300 + 20, 200 + 20).
  ASSERT_TRUE(handler.RenderQueue(Queue(), frame, plat::Point{40, 40}, plat::Rect{300, 200, 344, 244}, false, false,
                                  true));
  EXPECT_EQ(At(frame, 320, 220), 0xF800) << "surface pixel (60, 60)";
  // The whole frame is scanned, because the deck reaches beyond the source block, down to about
  // row 92, and that part must not spill past the destination.
  int32_t changed = 0;
  for (int32_t y = 0; y < 480; ++y)
    for (int32_t x = 0; x < 640; ++x)
      if (At(frame, x, y) != kBackground) {
        ++changed;
        EXPECT_TRUE(x >= 300 && x < 344 && y >= 200 && y < 244) << x << "," << y;
      }
  EXPECT_GT(changed, 0);
}

TEST_F(D3DHandler, FacesWoundCounterClockwiseAsSeenAreNotDrawn) {
  Add(kDeck, red, false);
  // A culled face is not a failure: the render succeeds, the surface holds nothing but the key,
  // and the keyed copy therefore changes no frame pixel.
  ASSERT_TRUE(Render());
  EXPECT_EQ(Surface(60, 60), 0x07E0);
  EXPECT_EQ(handler.Device().stats().culled, 1u);
  EXPECT_TRUE(FrameUntouched());
}

TEST_F(D3DHandler, EverythingAtOrBelowTheWaterIsCutAway) {
  // At z = 0 the water line falls on surface row 72. Pixel (40, 60) corresponds to y of about 0.20
  // and is kept, while (40, 80) corresponds to about -0.13 and is cut.
  Add(kUpright, red);
  // Faces the viewer and would cover rows of about 20 to 56, so neither culling nor the surface's
  // edge can hide it. Only the cut at the water does.
  const D3DVERTEX sunk[3] = {At3(-0.3f, -0.01f, 0.4f), At3(0.3f, -0.01f, 0.4f), At3(-0.3f, -0.6f, 0.4f)};
  Add(sunk, blue);
  // Lies exactly at height 0, which counts as below the water, so the whole triangle goes.
  const D3DVERTEX awash[3] = {At3(-0.3f, 0.0f, 0.4f), At3(0.3f, 0.0f, 0.4f), At3(-0.3f, 0.0f, -0.4f)};
  Add(awash, blue);
  ASSERT_TRUE(Render());
  EXPECT_EQ(Surface(40, 60), 0xF800);
  EXPECT_EQ(Surface(40, 80), 0x07E0) << "below the water line";
  // The two blue sets must leave no pixel anywhere, so the whole surface is searched, not just
  // sample points.
  for (int32_t y = 0; y < 144; ++y)
    for (int32_t x = 0; x < 144; ++x) ASSERT_NE(Surface(x, y), 0x001F) << x << "," << y;
}

TEST_F(D3DHandler, ADamagedSetDrawsInItsDamagedMaterialAndOneWithoutAMaterialDrawsNothing) {
  // At level 3 the damaged material is used if there is one, otherwise the normal one. At levels 0
  // and -1 the damaged material is ignored, even when the normal one is missing. Index 7 was never
  // added, so it finds no material.
  struct Case {
    const char* what;
    int32_t level;
    int32_t material;
    int32_t damaged;
    uint16_t pixel;
  } cases[] = {
      {"damaged", 3, red, blue, 0x001F},
      {"whole", 0, red, blue, 0xF800},
      {"not a part", -1, red, blue, 0xF800},
      {"damaged without a damaged material", 3, red, -1, 0xF800},
      {"no material", 0, -1, blue, 0x07E0},
      {"a failed material", 0, 7, -1, 0x07E0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CD3DPolySet set("PART", c.material, 0);
    set.AddPoly(std::make_unique<CD3DPoly>(kDeck[0], kDeck[1], kDeck[2]));
    set.SetDamagedMaterial(c.damaged, nullptr);
    set.SetLevel(c.level);
    // A fresh list for each case keeps the previous case's set, which is destroyed at the end of
    // the pass, out of the queue.
    CD3DPolySetList one;
    set.Build(&one);
    one.BuildQueue();
    ASSERT_TRUE(handler.RenderQueue(one.Queue(), frame, origin, whole, false, false, true));
    // Read from the surface, which each render clears to the key. The frame is not refilled
    // between cases and would still show an earlier case's colour where nothing was drawn.
    EXPECT_EQ(Surface(60, 60), c.pixel);
  }
}

TEST_F(D3DHandler, SetsLargerThanTheClipBufferAreDrawnWhole) {
  // 300 small triangles above the water, and 200 across it that each cut into two: both need
  // far more than the 400 vertices of the clip buffer.
  auto above = std::make_unique<CD3DPolySet>("ABOVE", red, 0);
  // A grid of 20 columns and 15 rows. The triangles are 0.03 wide at a spacing of 0.04, and the
  // lowest corner is at y = 0.05, so none is cut.
  for (int i = 0; i < 300; ++i) {
    const float x = -0.4f + static_cast<float>(i % 20) * 0.04f, y = 0.05f + static_cast<float>(i / 20) * 0.02f;
    above->AddPoly(std::make_unique<CD3DPoly>(At3(x, y + 0.015f, 0), At3(x + 0.03f, y + 0.015f, 0), At3(x, y, 0)));
  }
  auto across = std::make_unique<CD3DPolySet>("ACROSS", blue, 0);
  // Each has two corners at y = 0.1 and one at -0.1. The part above the water has four corners and
  // becomes two triangles.
  for (int i = 0; i < 200; ++i) {
    const float x = -0.4f + static_cast<float>(i % 20) * 0.04f, z = -0.2f + static_cast<float>(i / 20) * 0.04f;
    across->AddPoly(std::make_unique<CD3DPoly>(At3(x, 0.1f, z), At3(x + 0.03f, 0.1f, z), At3(x, -0.1f, z)));
  }
  sets.push_back(std::move(above));
  sets.push_back(std::move(across));
  ASSERT_TRUE(Render());
  // 300 uncut triangles and 200 x 2 cut ones, which is 900 + 1200 vertices. The exact total shows
  // that none is lost or drawn twice when the buffer has to be emptied and refilled.
  EXPECT_EQ(handler.Device().stats().triangles, 300u + 400u);
  EXPECT_EQ(handler.Device().stats().culled, 0u);
}

TEST(D3DHandlerClip, TrianglesAreCutAtTheWaterLineKeepingTheirWinding) {
  // The colour is a small number that marks a corner, so the results show which corner a cut point
  // took its colour from.
  auto v = [](float x, float y, float z, float u, uint32_t colour) {
    D3DLVERTEX out;
    out.x = x;
    out.y = y;
    out.z = z;
    out.tu = u;
    out.color = colour;
    return out;
  };
  struct Point {
    float x, y, z, u;
    uint32_t colour;
  };
  // A cut point's position and u are interpolated, but its colour is that of the corner where the
  // edge starts. With one corner above, the edge from corner 1 at y 0.5 to corner 2 at y -0.5
  // crosses halfway and gives (0.5, 0, 0), u 0.5, colour 1; the edge from corner 3 back to corner
  // 1 gives colour 3.
  struct Case {
    const char* what;
    D3DLVERTEX in[3];
    std::vector<Point> out;
  } cases[] = {
      {"wholly above", {v(0, 1, 0, 0, 1), v(1, 1, 0, 1, 2), v(0, 2, 1, 0, 3)},
       {{0, 1, 0, 0, 1}, {1, 1, 0, 1, 2}, {0, 2, 1, 0, 3}}},
      {"wholly below", {v(0, -1, 0, 0, 1), v(1, -1, 0, 1, 2), v(0, -2, 1, 0, 3)}, {}},
      {"on the water", {v(0, 0, 0, 0, 1), v(1, 0, 0, 1, 2), v(0, 0, 1, 0, 3)}, {}},
      {"one corner above",
       {v(0, 0.5f, 0, 0, 1), v(1, -0.5f, 0, 1, 2), v(0, -0.5f, 1, 0, 3)},
       {{0, 0.5f, 0, 0, 1}, {0.5f, 0, 0, 0.5f, 1}, {0, 0, 0.5f, 0, 3}}},
      {"two corners above",
       {v(0, 1, 0, 0, 1), v(1, 1, 0, 1, 2), v(0, -1, 0, 0, 3)},
       {{0, 1, 0, 0, 1}, {1, 1, 0, 1, 2}, {0.5f, 0, 0, 0.5f, 2}, {0, 1, 0, 0, 1}, {0.5f, 0, 0, 0.5f, 2}, {0, 0, 0, 0, 3}}},
      {"a corner on the water counts as below",
       {v(0, 1, 0, 0, 1), v(1, 0, 0, 1, 2), v(0, -1, 0, 0, 3)},
       {{0, 1, 0, 0, 1}, {1, 0, 0, 1, 1}, {0, 0, 0, 0, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One triangle yields at most a four-cornered piece, written as two triangles, so six vertices
    // are always enough.
    dev::Vertex clip[6];
    const auto r = CD3DHandler::ClipAtWaterline(3, c.in, clip, 6);
    // Input counts as consumed even if nothing of it is written, so a caller working through a
    // large set also gets past triangles that lie wholly below the water.
    EXPECT_EQ(r.consumed, 3u);
    ASSERT_EQ(r.written, c.out.size());
    for (size_t i = 0; i < c.out.size(); ++i) {
      EXPECT_FLOAT_EQ(clip[i].x, c.out[i].x) << i;
      EXPECT_FLOAT_EQ(clip[i].y, c.out[i].y) << i;
      EXPECT_FLOAT_EQ(clip[i].z, c.out[i].z) << i;
      EXPECT_FLOAT_EQ(clip[i].u, c.out[i].u) << i;
      EXPECT_EQ(clip[i].colour, c.out[i].colour) << i;
    }
  }
  // Only whole triangles that surely fit are taken.
  const D3DLVERTEX three[9] = {v(0, 1, 0, 0, 0), v(1, 1, 0, 0, 0), v(0, 2, 0, 0, 0),
                               v(0, 1, 0, 0, 0), v(1, 1, 0, 0, 0), v(0, 2, 0, 0, 0),
                               v(0, 1, 0, 0, 0), v(1, 1, 0, 0, 0), v(0, 2, 0, 0, 0)};
  dev::Vertex room[10];
  // Room is kept for the worst case of six vertices per triangle. The first leaves 7 of 10 free,
  // the second 4, and the third is refused although it is uncut and would need only three.
  const auto part = CD3DHandler::ClipAtWaterline(9, three, room, 10);
  EXPECT_EQ(part.consumed, 6u);
  EXPECT_EQ(part.written, 6u);
  // Five free places are fewer than six, so not even the first triangle is taken. A buffer this
  // small would never make progress.
  EXPECT_EQ(CD3DHandler::ClipAtWaterline(9, three, room, 5).consumed, 0u);
}

TEST_F(D3DHandler, ARefusedClearSceneOrDrawAbandonsTheImageAndTheNextFrameTriesAgain) {
  Add(kDeck, red);
  const CD3DRenderQueue& queue = Queue();
  // Each case makes a different stage of the render fail. kCount stands for no refused call and is
  // used where the surface is lost instead.
  struct Case {
    const char* what;
    dev::Call call;
    bool lose;
  } cases[] = {
      {"lost surface", dev::Call::kCount, true},
      {"scene refused", dev::Call::kBeginScene, false},
      {"draw refused", dev::Call::kDraw, false},
      {"material refused", dev::Call::kSetMaterial, false},
      {"scene end refused", dev::Call::kEndScene, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dibtest::Fill(frame, kBackground);
    if (c.lose) handler.RenderSurface().SetLost(true);
    if (c.call != dev::Call::kCount) handler.Device().FailCall(c.call);
    EXPECT_FALSE(handler.RenderQueue(queue, frame, origin, whole, false, false, true));
    EXPECT_TRUE(FrameUntouched());
    // Holds whichever stage failed, even when ending the scene was itself refused.
    EXPECT_FALSE(handler.Device().InScene());
    handler.RenderSurface().SetLost(false);
    if (c.call != dev::Call::kCount) handler.Device().FailCall(c.call, false);
    // The same queue succeeds once the fault is lifted, so neither the handler nor the queue keeps
    // any trace of the failed render.
    ASSERT_TRUE(handler.RenderQueue(queue, frame, origin, whole, false, false, true));
    EXPECT_EQ(At(frame, 260, 160), 0xF800);
  }
}

TEST(D3DHandlerStartUp, AHandlerWhoseStartUpFailedDrawsNothing) {
  struct Case {
    const char* what;
    dev::Call call;
  } cases[] = {
      {"device", dev::Call::kCreate},
      {"viewport", dev::Call::kSetViewport},
      {"transforms", dev::Call::kSetTransform},
      {"render states", dev::Call::kSetRenderState},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CD3DHandler handler(plat::Rect{0, 0, 144, 144});
    // Set before Init, so that start-up itself meets the refusal.
    handler.Device().FailCall(c.call);
    EXPECT_FALSE(handler.Init());
    EXPECT_FALSE(handler.IsReady());
    // The device obeys again from here on, so the refusals below come from the handler remembering
    // its failed start and not from the device.
    handler.Device().FailCall(c.call, false);
    ASSERT_NE(handler.MaterialSet(), nullptr) << "made whatever went before";
    const int32_t material = handler.MaterialSet()->AddMaterial(kNone, kRed, kNone, "");
    // Only the failed creation leaves no device to make materials on. In the other cases the
    // material is real, and yet nothing may be drawn with it.
    EXPECT_EQ(material >= 0, c.call != dev::Call::kCreate) << "a device that never started realises nothing";
    CD3DPolySet set("PART", material, 0);
    set.AddPoly(std::make_unique<CD3DPoly>(kDeck[0], kDeck[1], kDeck[2]));
    CD3DPolySetList list;
    set.Build(&list);
    list.BuildQueue();
    CDib frame;
    ASSERT_TRUE(frame.Create(640, 480));
    dibtest::Fill(frame, kBackground);
    EXPECT_FALSE(handler.RenderQueue(list.Queue(), frame, plat::Point{}, plat::Rect{200, 100, 344, 244}, false, false,
                                     true));
    EXPECT_FALSE(handler.DrawSet(set));
    // This is the pixel the deck paints when the handler works.
    EXPECT_EQ(At(frame, 260, 160), kBackground);
  }
  // A view without width is refused even though no device call fails.
  CD3DHandler empty(plat::Rect{0, 0, 0, 144});
  EXPECT_FALSE(empty.Init());
}

}  // namespace
