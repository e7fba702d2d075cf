// The viewport: sizing, following its mobile, placing and panning in 4-unit steps, the moved
// countdown, and the split of the view at the world's east-west wrap.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "graphics/Viewport.h"
#include "sim/MobileObject.h"

namespace {

// The seam of these tests lies here: a view whose right side passes x 4000 goes on at x 0, while y
// has no seam and is held within 0 to 3000.
constexpr int32_t kWorldWidth = 4000;
constexpr int32_t kWorldHeight = 3000;

// What the views ask of the game, answered for one mobile in a 4000 x 3000 world.
class FakeViews final : public ViewportHost {
 public:
  bool splitting = true;
  WorldSize size{kWorldWidth, kWorldHeight};
  CMobileObject* mobile = nullptr;

  bool ViewsSplitAtWrap() const override { return splitting; }
  WorldSize ViewedWorldSize() const override { return size; }
  // Null stands for both "no mobile set" and "another id", and the pointer is checked before GetId
  // is called on it.
  CMobileObject* FindViewedMobile(uint16_t id) const override {
    return mobile != nullptr && mobile->GetId() == id ? mobile : nullptr;
  }
  // On false, at keeps whatever the caller had in it.
  bool ViewedMobilePosition(uint16_t id, IntPoint& at) const override {
    const CMobileObject* m = FindViewedMobile(id);
    if (m == nullptr) return false;
    at = m->GetPosition();
    return true;
  }
};

// A running mission in a 4000 x 3000 world, with one ship to follow.
struct ViewportFixture : ::testing::Test {
  // The order of these members matters: ship takes the address of shipObject and view takes that
  // of views, so each must be constructed after what it points to.
  CMobileObject shipObject{7, kClass38Gunner, 0, 0, false};
  CMobileObject* ship = &shipObject;
  FakeViews views;
  CViewport view{&views};

  void SetUp() override {
    ship->SetPosition({1000, 800});
    views.mobile = ship;
  }
  // No tick runs here, so a test that needs the rectangle around the ship must call Tick first.
  // The size gives an offset of {-256, -240}, from which the pan tests count.
  void Follow() {
    view.SetSize(512, 480, 1);
    view.Follow(ship->GetId());
  }
};

using ViewportFollow = ViewportFixture;

TEST_F(ViewportFollow, StartsDisabledWithNothingToFollow) {
  CViewport fresh;
  EXPECT_FALSE(fresh.Enabled());
  EXPECT_FALSE(fresh.Moved());
  EXPECT_EQ(fresh.TrackedId(), 0xFFFF);
  EXPECT_EQ(fresh.Zoom(), 1u);
  EXPECT_EQ(fresh.ViewRect(), plat::Rect{});
  EXPECT_EQ(fresh.WrapRect(), plat::Rect{});
  EXPECT_EQ(fresh.WholeRect(), plat::Rect{});
  EXPECT_EQ(fresh.GetTrackedObject(), nullptr);
  EXPECT_FALSE(fresh.Tick()) << "not enabled";
}

TEST_F(ViewportFollow, SizingCentresTheOffsetAndPlacesTheView) {
  // The offset is minus half the size in whole numbers, before zoom: 321 / 2 gives 160. The
  // rectangle takes the zoom in, 321 x 2 = 642, and starts at the world's corner, as nothing is
  // followed yet.
  struct Case {
    uint32_t w, h, zoom;
    plat::Point offset;
    plat::Rect rect;
  } cases[] = {{512, 480, 1, {-256, -240}, {0, 0, 512, 480}},
               {640, 480, 1, {-320, -240}, {0, 0, 640, 480}},
               {321, 240, 2, {-160, -120}, {0, 0, 642, 480}}};
  for (const Case& c : cases) {
    CViewport v(&views);
    EXPECT_TRUE(v.SetSize(c.w, c.h, c.zoom));
    EXPECT_EQ(v.Offset(), c.offset);
    EXPECT_EQ(v.ViewRect(), c.rect);
    EXPECT_FALSE(v.Moved()) << "sizing alone does not set moved";
  }
}

TEST_F(ViewportFollow, EachTickRecentresOnTheTrackedMobile) {
  Follow();
  ASSERT_EQ(view.GetTrackedObject(), ship);
  // The second point lies 3 units from the first, which shows that following is exact and not
  // bound to the 4-unit steps of a pan. All three views fit inside the world, so neither clamp nor
  // split changes the expected figures.
  struct Step {
    int32_t x, y;
  } steps[] = {{1000, 800}, {1003, 797}, {2500, 1500}};
  for (const Step& s : steps) {
    ship->SetPosition({s.x, s.y});
    EXPECT_TRUE(view.Tick());
    EXPECT_EQ(view.Followed(), (IntPoint{s.x, s.y}));
    EXPECT_EQ(view.ViewRect(), (plat::Rect{s.x - 256, s.y - 240, s.x + 256, s.y + 240}));
  }
  view.StopFollowing();
  ship->SetPosition({10, 10});
  EXPECT_FALSE(view.Tick());
  EXPECT_EQ(view.Followed(), (IntPoint{2500, 1500})) << "a disabled view stays";
}

TEST_F(ViewportFollow, ZoomPlacesTheViewAgainAroundTheFollowedPoint) {
  Follow();
  // This tick takes the ship's position into the followed point, around which the zoom then places
  // the view.
  ASSERT_TRUE(view.Tick());
  // Zoom doubles the half size as well, 256 x 240 becoming 512 x 480, and the rectangle changes
  // without another tick.
  view.SetZoom(2);
  EXPECT_EQ(view.ViewRect(), (plat::Rect{1000 - 512, 800 - 480, 1000 + 512, 800 + 480}));
}

// --- Placing and panning ---------------------------------------------------------------------

using ViewportPan = ViewportFixture;

TEST_F(ViewportPan, PlacingAtOnceSetsTheOffsetAndTheTwoTickCountdown) {
  Follow();
  // With kPlaceAtOnce the point is the offset itself, negative as it stands. The pans below pass a
  // positive point instead, and its negation is the target.
  ASSERT_TRUE(view.StartPan(CViewport::kPlaceAtOnce, {-128, -120}));
  EXPECT_EQ(view.Offset(), (plat::Point{-128, -120}));
  EXPECT_TRUE(view.Moved());
  EXPECT_FALSE(view.Panning());
  ASSERT_TRUE(view.Tick());
  EXPECT_EQ(view.ViewRect().left, 1000 - 128);
  EXPECT_EQ(view.ViewRect().top, 800 - 120);
  EXPECT_TRUE(view.Moved()) << "one tick after the placement";
  ASSERT_TRUE(view.Tick());
  EXPECT_FALSE(view.Moved()) << "cleared on the second tick";
}

TEST_F(ViewportPan, APanStepsFourUnitsPerTickAlongItsMajorAxis) {
  Follow();
  ASSERT_EQ(view.Offset(), (plat::Point{-256, -240}));
  // From -256 to -100 x has 156 units to go, which is 39 steps of 4, and y has 192, which is 48.
  // The pan lasts as long as the longer axis, so x must stand still on some ticks.
  ASSERT_TRUE(view.StartPan(3, {100, 50}));
  // dy = 190 is rounded up to 192, the target moving south to -48; y is the major axis.
  int ticks = 0;
  // The limit of 100 keeps a pan that never ends from hanging the test; the tick count after the
  // loop then fails.
  while (view.Panning() && ticks < 100) {
    const plat::Point before = view.Offset();
    ASSERT_TRUE(view.Tick());
    ++ticks;
    EXPECT_TRUE(view.Moved());
    // The tick that ends the pan is left out of the step checks; the final offset is compared
    // after the loop instead.
    if (view.Panning()) {
      EXPECT_EQ(view.Offset().y - before.y, 4) << "tick " << ticks;
      const int32_t stepX = view.Offset().x - before.x;
      EXPECT_TRUE(stepX == 0 || stepX == 4) << "tick " << ticks;
    }
    EXPECT_EQ(view.ViewRect().left, 1000 + view.Offset().x) << "the view follows the offset";
  }
  EXPECT_EQ(ticks, 48);
  EXPECT_EQ(view.Offset(), (plat::Point{-100, -48}));
  // The end of a pan is followed by the same countdown as a placement: still moved after one tick,
  // cleared after the second.
  ASSERT_TRUE(view.Tick());
  EXPECT_TRUE(view.Moved());
  ASSERT_TRUE(view.Tick());
  EXPECT_FALSE(view.Moved());
}

TEST_F(ViewportPan, DistancesAreRoundedUpTowardEastAndSouth) {
  // The distance is the negated point less the starting offset, taken up to a multiple of 4: -261
  // + 256 = -5 gives -4, and -250 + 256 = 6 gives 8. Ticks are the longer distance over 4, so 12
  // takes 3. In the case with no distance no tick runs and xMajor decides nothing.
  struct Case {
    const char* what;
    plat::Point point;
    plat::Point target;
    plat::Point distance;
    uint8_t xMajor;
    int ticks;
  } cases[] = {
      {"dx = -5 becomes -4, not -8", {261, 240}, {-260, -240}, {-4, 0}, 1, 1},
      {"dx = 6 becomes 8", {250, 240}, {-248, -240}, {8, 0}, 1, 2},
      {"dy = -3 becomes 0: nothing to pan", {256, 243}, {-256, -240}, {0, 0}, 0, 0},
      {"equal distances go along y", {244, 228}, {-244, -228}, {12, 12}, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new view for each case, because the distances are counted from the offset that SetSize
    // gives and an earlier pan would have shifted it.
    CViewport v(&views);
    v.SetSize(512, 480, 1);
    v.Follow(ship->GetId());
    const plat::Point start = v.Offset();
    ASSERT_TRUE(v.StartPan(3, c.point));
    int ticks = 0;
    bool majorEveryTick = true;  // the major axis steps on every tick of the pan
    while (v.Panning() && ticks < 100) {
      const plat::Point before = v.Offset();
      v.Tick();
      ++ticks;
      majorEveryTick = majorEveryTick && (c.xMajor != 0 ? v.Offset().x != before.x : v.Offset().y != before.y);
    }
    EXPECT_EQ(ticks, c.ticks);
    EXPECT_TRUE(majorEveryTick);
    EXPECT_EQ(v.Offset(), c.target);
    EXPECT_EQ((plat::Point{v.Offset().x - start.x, v.Offset().y - start.y}), c.distance);
  }
}

TEST_F(ViewportPan, APanToTheCurrentOffsetEndsAtOnce) {
  Follow();
  // {256, 240} negates to the offset the view already has. StartPan still returns true, and goes
  // straight to the countdown in place of a pan.
  ASSERT_TRUE(view.StartPan(3, {256, 240}));
  EXPECT_FALSE(view.Panning());
  EXPECT_TRUE(view.Moved());
  view.Tick();
  EXPECT_TRUE(view.Moved()) << "the two-tick countdown runs";
  view.Tick();
  EXPECT_FALSE(view.Moved());
  EXPECT_EQ(view.Offset(), (plat::Point{-256, -240}));
}

TEST_F(ViewportPan, WithoutATrackedObjectTheTickNeitherPansNorCountsDown) {
  Follow();
  // The view stays enabled with no mobile behind it, so Tick goes on returning true although pan
  // and countdown both stand still.
  view.SetTrackedId(kNoMobile);
  ASSERT_TRUE(view.StartPan(3, {100, 50}));
  const plat::Point before = view.Offset();
  EXPECT_TRUE(view.Tick());
  EXPECT_EQ(view.Offset(), before);
  EXPECT_TRUE(view.Panning());
  view.StartPan(CViewport::kPlaceAtOnce, {-10, -10});
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(view.Tick());
  EXPECT_TRUE(view.Moved());
  // Had the five ticks above counted, Moved would already be clear; with the ship back, the full
  // two ticks have yet to run.
  view.SetTrackedId(ship->GetId());
  ASSERT_TRUE(view.Tick());
  EXPECT_TRUE(view.Moved()) << "the countdown stood still: two ticks remain";
  ASSERT_TRUE(view.Tick());
  EXPECT_FALSE(view.Moved());
}

// --- The split at the wrap -------------------------------------------------------------------

using ViewportWrap = ViewportFixture;

TEST_F(ViewportWrap, ViewsAreClampedVerticallyAndSplitAtTheWrap) {
  const plat::Rect kEmpty{};
  // The result is true whenever the view was changed, by clamp or by split, so true with an empty
  // wrap means one rectangle. Across the east edge, 3800..4312 leaves 3800..4000 in wrap and the
  // 312 units beyond in view as 0..312, while whole is shifted back by 312 to 3488..4000. A clamp
  // shifts too, keeping the height: -50..430 becomes 0..480.
  struct Case {
    const char* what;
    plat::Rect in;
    bool result;
    plat::Rect view, wrap, whole;
  } cases[] = {
      {"inside", {100, 100, 612, 580}, false, {100, 100, 612, 580}, kEmpty, {100, 100, 612, 580}},
      {"ending exactly at the east edge",
       {3488, 0, 4000, 480},
       false,
       {3488, 0, 4000, 480},
       kEmpty,
       {3488, 0, 4000, 480}},
      {"across the east edge",
       {3800, 100, 4312, 580},
       true,
       {0, 100, 312, 580},
       {3800, 100, 4000, 580},
       {3488, 100, 4000, 580}},
      {"across the west edge: 0..90 and W - 10..W",
       {-10, 0, 90, 100},
       true,
       {3990, 0, 4000, 100},
       {0, 0, 90, 100},
       {0, 0, 100, 100}},
      {"above the top", {100, -50, 612, 430}, true, {100, 0, 612, 480}, kEmpty, {100, 0, 612, 480}},
      {"below the bottom", {100, 2800, 612, 3280}, true, {100, 2520, 612, 3000}, kEmpty, {100, 2520, 612, 3000}},
      {"above the top and across the west edge",
       {-12, -8, 500, 472},
       true,
       {3988, 0, 4000, 480},
       {0, 0, 500, 480},
       {0, 0, 512, 480}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The view is both input and output. The wrap starts out filled, so the cases that expect
    // kEmpty prove that it is cleared and not just left alone.
    plat::Rect view = c.in, wrap{1, 2, 3, 4}, whole;
    EXPECT_EQ(SplitAtWrap(view, wrap, whole, {kWorldWidth, kWorldHeight}), c.result);
    EXPECT_EQ(view, c.view);
    EXPECT_EQ(wrap, c.wrap);
    EXPECT_EQ(whole, c.whole);
  }
}

TEST_F(ViewportWrap, AViewAcrossTheEdgeYieldsTwoRectanglesOfTheViewsWidth) {
  Follow();
  // The view would span 3644..4156. The first 356 units stay at the east edge and the other 156
  // come in at x 0, together 512.
  ship->SetPosition({3900, 1000});
  ASSERT_TRUE(view.Tick());
  plat::Rect first, second;
  ASSERT_TRUE(view.GetRects(first, second));
  EXPECT_EQ(first.width() + second.width(), 512);
  EXPECT_EQ(second, (plat::Rect{3644, 760, 4000, 1240}));
  EXPECT_EQ(first, (plat::Rect{0, 760, 156, 1240}));
  EXPECT_EQ(view.WholeRect(), (plat::Rect{3488, 760, 4000, 1240}));

  ship->SetPosition({2000, 1000});
  ASSERT_TRUE(view.Tick());
  EXPECT_FALSE(view.GetRects(first, second)) << "inside the world: one rectangle";
  // Even when GetRects returns false it fills first with the whole view, so a caller can use first
  // in both cases.
  EXPECT_EQ(first, view.ViewRect());
}

TEST_F(ViewportWrap, NoSplitWhileTheGameSaysTheViewsDoNotSplit) {
  Follow();
  ship->SetPosition({3900, 10});
  // SetPosition places the view directly, with no tick. Here it both splits at x 4000 and clamps,
  // as 10 - 240 is above the top.
  ASSERT_TRUE(view.SetPosition({3900, 10}));
  // A copy, since it is compared after the view has been placed again.
  const plat::Rect lastSplit = view.WrapRect();
  ASSERT_FALSE(lastSplit.empty());
  views.splitting = false;
  EXPECT_FALSE(view.SetPosition({3900, 10}));
  EXPECT_EQ(view.ViewRect(), (plat::Rect{3644, -230, 4156, 250})) << "neither split nor clamped";
  // A filled WrapRect is therefore no proof that the present view is split; the result of the call
  // tells that.
  EXPECT_EQ(view.WrapRect(), lastSplit) << "the last split's second part is left as it was";
  views.splitting = true;
  EXPECT_TRUE(view.SetPosition({3900, 10}));
  EXPECT_EQ(view.ViewRect(), (plat::Rect{0, 0, 156, 480}));
  CViewport alone;
  EXPECT_FALSE(alone.SetPosition({3900, 10})) << "a view without a game never splits";
  // Follow enables the view even though no mobile can be found for the id, which is why the tick
  // below returns true.
  alone.Follow(ship->GetId());
  EXPECT_EQ(alone.GetTrackedObject(), nullptr);
  EXPECT_TRUE(alone.Tick()) << "and follows nothing";
  EXPECT_EQ(alone.Followed(), (IntPoint{3900, 10}));
}

}  // namespace

namespace {

TEST_F(ViewportWrap, TheDrawnViewFollowsItsShipAcrossTheSeamAndToTheEdgesWhereTheWholeViewStands) {
  Follow();
  // The origin is neither wrapped nor clamped: 10 - 256 stays -246. The whole view is shifted
  // inside instead: at 3990 the view would end at 4246, so it moves back 246 to 3488. At the south
  // edge 3240 is 240 too far, which puts its top at 2520.
  struct Case {
    const char* what;
    IntPoint ship;
    IntPoint origin;  // the drawn view's corner: always the ship less half the view
    int32_t wholeLeft, wholeTop;  // the whole view, shifted inside the world
  } cases[] = {
      {"inside", {1000, 800}, {744, 560}, 744, 560},
      {"just west of the seam", {3990, 800}, {3734, 560}, 3488, 560},
      {"just east of it", {10, 800}, {-246, 560}, 0, 560},
      {"on the north edge", {1000, 0}, {744, -240}, 744, 0},
      {"on the south edge", {1000, kWorldHeight}, {744, kWorldHeight - 240}, 744, kWorldHeight - 480},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ship->SetPosition(c.ship);
    ASSERT_TRUE(view.Tick());
    EXPECT_EQ(view.DrawOrigin().x, c.origin.x);
    EXPECT_EQ(view.DrawOrigin().y, c.origin.y);
    EXPECT_EQ(view.WholeRect().left, c.wholeLeft) << "what the radar, the chart and the sounds read";
    EXPECT_EQ(view.WholeRect().top, c.wholeTop);
  }
  EXPECT_EQ(view.WrapWidth(), kWorldWidth);
  // The width is asked of the host at each call, so the change shows without a tick or a new
  // placement.
  views.splitting = false;
  EXPECT_EQ(view.WrapWidth(), 0) << "no mission, nothing to wrap at";
}

}  // namespace
