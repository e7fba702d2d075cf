// The sea view's effects, clouds and meters: the cull rectangle, a sprite's life and frames,
// cannon and damage smoke, clouds entering up-wind, every sprite and cloud cut to the frame at
// every edge wherever it is, the bubbles' tint, the REM meters and the network countdown.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "sim/CrewConditions.h"
#include "sim/World.h"
#include "tests/windows/SeaViewTestSupport.h"

namespace {

using seaviewtest::At;
using seaviewtest::Count;
using seaviewtest::SeaViewGame;

using seaviewtest::kWater;

struct Effects : seaviewtest::SeaViewFrames {};

TEST_F(Effects, ASpriteOutsideTheCullRectangleIsRefused) {
  const plat::Rect cull = view->CullRect();
  EXPECT_LT(cull.left, SeaViewRect.left) << "grown by the widest cloud";
  EXPECT_GT(cull.bottom, SeaViewRect.bottom) << "and the highest";
  struct Case {
    const char* what;
    plat::Point screen;
    bool added;
  };
  const Case cases[] = {
      {"the left edge", {cull.left, 200}, true},      {"left of it", {cull.left - 1, 200}, false},
      {"the right edge", {cull.right - 1, 200}, true}, {"right of it", {cull.right, 200}, false},
      {"the top edge", {300, cull.top}, true},        {"above it", {300, cull.top - 1}, false},
      {"the bottom edge", {300, cull.bottom - 1}, true}, {"below it", {300, cull.bottom}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t before = view->effects.size();
    EXPECT_EQ(view->AddEffect(seasprite::kExplosion, WorldOf(c.screen), {}), c.added);
    EXPECT_EQ(view->effects.size(), before + (c.added ? 1 : 0));
  }
  EXPECT_FALSE(view->AddEffect(seasprite::kKinds, kShipAt, {})) << "a kind without a strip";
}

TEST_F(Effects, AnExplosionOfFourteenTicksShowsFrameFourteenFirstAndFrameTwentyEightLast) {
  const IntPoint at{kShipAt.x + 100, kShipAt.y - 100};
  ASSERT_TRUE(view->AddEffect(seasprite::kExplosion, at, {}));
  CHighSeaWnd::CEffectObject& sprite = *view->effects.back();
  EXPECT_EQ(sprite.frameStep, 1u);
  EXPECT_GE(sprite.particle.lifetime, 14u);
  EXPECT_LT(sprite.particle.lifetime, 28u) << "14 + a cosmetic 0..13";
  sprite.particle.lifetime = 14;
  const plat::Point corner{ScreenOf(at).x - 32, ScreenOf(at).y - 32};
  DrawFrame();
  EXPECT_TRUE(Shows(Picture("Ship\\Explosions\\explosion1_16.bmp"), corner)) << "frame 14 is the strip's 15th file";
  for (int i = 0; i < 14; ++i) view->TickEffects();
  ASSERT_EQ(view->effects.size(), 1u);
  seaviewtest::MakeFrame(frame, kWater);
  DrawFrame();
  EXPECT_TRUE(Shows(Picture("Ship\\Explosions\\explosion1_30.bmp"), corner));
  view->TickEffects();
  EXPECT_TRUE(view->effects.empty()) << "its life spent";

  // Small explosions and bubbles animate every fourth tick; a sprite leaving the rectangle goes.
  ASSERT_TRUE(view->AddEffect(seasprite::kSmallExplosion, at, {}));
  EXPECT_EQ(view->effects.back()->frameStep, 4u);
  ASSERT_TRUE(view->AddEffect(seasprite::kBubbles, at, {1000.0, 0.0}));
  EXPECT_EQ(view->effects.back()->frameStep, 4u);
  view->TickEffects();
  EXPECT_EQ(view->effects.size(), 1u) << "the bubbles drifted out";
}

TEST_F(Effects, CannonSmokeIsFourPuffsAlongTheFiringDirectionRisingWithAnEighthOfTheDrift) {
  const DoublePoint gun{kShipAt.x + 20.4, kShipAt.y + 10.6};
  ASSERT_TRUE(view->AddCannonSmoke(gun, {8.0, 16.0}, {0.0, 0.0}));
  ASSERT_EQ(view->effects.size(), 4u);
  const uint32_t kinds[4] = {5, 4, 3, 2}, lives[4] = {14, 16, 18, 20};
  int i = 0;
  for (const auto& puff : view->effects) {
    SCOPED_TRACE(i);
    EXPECT_EQ(puff->kind, kinds[i]);
    EXPECT_EQ(puff->particle.lifetime, lives[i]);
    EXPECT_EQ(puff->particle.position.x, kShipAt.x + 20 + 128.0) << "a zero direction puts every puff on the gun";
    EXPECT_EQ(puff->particle.position.y, kShipAt.y + 11.0);
    EXPECT_EQ(puff->particle.velocity, (C2dVector{1.0, 1.875}));
    ++i;
  }
  view->effects.clear();
  ASSERT_TRUE(view->AddCannonSmoke(gun, {}, {3.0, 0.0}));
  double previous = kShipAt.x + 20 + 128.0;
  for (const auto& puff : view->effects) {
    const double step = puff->particle.position.x - previous;
    EXPECT_GE(step, 1.85);
    EXPECT_LE(step, 3.85);
    previous = puff->particle.position.x;
  }
  // The nearest puff shows after one tick, the next two ticks later: a frame below 0 waits.
  const DoublePoint shown{kShipAt.x + 128.0, static_cast<double>(kShipAt.y)};
  EXPECT_FALSE(view->DrawEffectSprite(frame, 5, shown, Origin(), 14));
  EXPECT_TRUE(view->DrawEffectSprite(frame, 5, shown, Origin(), 13));
  EXPECT_FALSE(view->DrawEffectSprite(frame, 5, shown, Origin(), 0xFFFFFFFFu)) << "past the strip's last frame";
  EXPECT_FALSE(view->AddCannonSmoke({-50000.0, 0.0}, {}, {1.0, 0.0})) << "off the view";
}

TEST_F(Effects, DamageSmokeRisesOnSomeOfTheShipsTicksByItsLevel) {
  game.World()->windDirection = 4;
  game.World()->windStrength = 8;
  struct Case {
    uint32_t level;
    uint16_t tick;
    bool smokes;
  };
  const Case cases[] = {{0, 0, true},   {0, 8, true},   {0, 9, false},  {1, 8, false},  {1, 16, true},
                        {1, 24, true},  {2, 16, false}, {2, 48, true},  {2, 56, true},  {2, 40, false},
                        {3, 0, false},  {3, 48, false}, {7, 48, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " at tick " + std::to_string(c.tick));
    view->effects.clear();
    EXPECT_EQ(view->AddDamageSmoke(c.level, kShipAt, c.tick), c.smokes);
    ASSERT_EQ(view->effects.size(), c.smokes ? 1u : 0u);
    if (!c.smokes) continue;
    EXPECT_EQ(view->effects.back()->kind, seasprite::kShipSmoke);
    EXPECT_EQ(view->effects.back()->particle.velocity, game.World()->GetWindVector()) << "drifting with the wind";
    EXPECT_GE(view->effects.back()->particle.lifetime, 15u);
    EXPECT_LT(view->effects.back()->particle.lifetime, 30u);
  }
}

// Through the simulation's pass and back: a damaged ship smokes on some of its ticks by its
// hull's damage and burns in the two worst quarters, only with the smoke-and-fire option.
TEST_F(Effects, ADamagedShipSmokesOnItsTicksAndBurnsInTheFrameWithTheSmokeAndFireOption) {
  struct Case {
    double integrity;
    uint16_t options;
    int smokes;  // in 64 of the ship's ticks
    bool burns;
  };
  const Case cases[] = {
      {0.2, GameOptions::kShipSmokeAndFire, 8, true}, {0.4, GameOptions::kShipSmokeAndFire, 4, true},
      {0.6, GameOptions::kShipSmokeAndFire, 2, false}, {0.9, GameOptions::kShipSmokeAndFire, 0, false},
      {0.2, 0, 0, false},
  };
  const CDib& fire = Picture("Ship\\FireAndSmoke\\FireEffect.bmp");
  CDib plain;
  // The frame drawn without the option, then with the case's: the number of pixels that
  // differ, and of those the ones that are not the fire's frame of the tick in its 16 x 16 box
  // over the ship's middle.
  auto drawBoth = [&](uint16_t options, int& changed, int& notFire) {
    game.options.word = 0;
    seaviewtest::MakeFrame(plain, kWater);
    ui.Real().DrawSeaView(plain, Main(), nullptr, tip);
    game.options.word = options;
    seaviewtest::MakeFrame(frame, kWater);
    DrawFrame();
    const plat::Point middle = ScreenOf(ship->GetPosition());
    const plat::Rect box{middle.x - 8, middle.y - 8, middle.x + 8, middle.y + 8};
    const int32_t fireFrame = view->passCounter % 3;
    changed = notFire = 0;
    for (int32_t y = 0; y < 480; ++y)
      for (int32_t x = 0; x < 640; ++x) {
        if (At(frame, x, y) == At(plain, x, y)) continue;
        ++changed;
        if (!box.contains({x, y}) || At(frame, x, y) != At(fire, fireFrame * 16 + x - box.left, y - box.top)) ++notFire;
      }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.integrity) + (c.options != 0 ? " with the option" : " without it"));
    ship->GetHull()->sections.fill(c.integrity);
    int smokes = 0;
    for (int t = 0; t < 64; ++t) {
      view->effects.clear();
      int changed = 0, notFire = 0;
      drawBoth(c.options, changed, notFire);
      smokes += static_cast<int>(view->effects.size());
      // The smoke is drawn in the frame that adds it, over the fire: the fire alone is looked at
      // in the frames without smoke.
      if (view->effects.empty()) {
        EXPECT_EQ(changed > 0, c.burns) << "tick " << t;
        EXPECT_EQ(notFire, 0) << "tick " << t;
      }
      ship->Move();
      view->TickEffects();
    }
    EXPECT_EQ(smokes, c.smokes);
  }
  view->effects.clear();
}

TEST_F(Effects, ACloudEntersAtTheUpWindEdgeOfTheCullRectangle) {
  enum Edge { kLeft, kRight, kTop, kBottom };
  struct Case {
    int32_t sector;
    Edge odd;
    Edge even;
  };
  const Case cases[] = {{0, kBottom, kBottom}, {2, kLeft, kBottom}, {4, kLeft, kLeft},   {6, kLeft, kTop},
                        {8, kTop, kTop},       {10, kRight, kTop},  {12, kRight, kRight}, {14, kRight, kBottom},
                        {1, kLeft, kBottom},   {15, kRight, kBottom}};
  const plat::Rect cull = view->CullRect();
  game.World()->windStrength = 9;  // (9 + 3) / 4 = 3 units a tick
  CHighSeaWnd::Cloud& cloud = view->clouds[0];
  for (const Case& c : cases) {
    for (bool odd : {true, false}) {
      SCOPED_TRACE(std::to_string(c.sector) + (odd ? " odd" : " even"));
      game.World()->windDirection = c.sector;
      game.Mission()->tickCounter = odd ? 7 : 8;
      const uint8_t picture = view->cloudPictureCounter;
      view->RespawnCloud(cloud, Origin());
      EXPECT_EQ(cloud.picture, picture);
      EXPECT_EQ(view->cloudPictureCounter, picture == 17 ? 0 : picture + 1) << "pictures are handed out in turn";
      const double x = cloud.particle.position.x - Origin().x, y = cloud.particle.position.y - Origin().y;
      switch (odd ? c.odd : c.even) {
        case kLeft: EXPECT_EQ(x, cull.left); break;
        case kRight: EXPECT_EQ(x, cull.right - 1); break;
        case kTop: EXPECT_EQ(y, cull.top); break;
        case kBottom: EXPECT_EQ(y, cull.bottom - 1); break;
      }
      EXPECT_GE(x, cull.left);
      EXPECT_LT(x, cull.right);
      EXPECT_GE(y, cull.top);
      EXPECT_LT(y, cull.bottom);
      const double speed = picture < 10 ? 4.5 : 3.0;
      const C2dVector& toward = CompassTable()[static_cast<size_t>(c.sector)];
      EXPECT_NEAR(cloud.particle.velocity.x, toward.x * speed, 1e-12);
      EXPECT_NEAR(cloud.particle.velocity.y, toward.y * speed, 1e-12);
      EXPECT_GE(cloud.particle.lifetime, 4800u);
      EXPECT_LT(cloud.particle.lifetime, 4864u);
    }
  }
  // Clouds not yet started enter at the first tick; one that drifts out enters again.
  CHighSeaWnd fresh(game, nullptr);
  EXPECT_EQ(fresh.clouds[4].picture, 4);
  EXPECT_EQ(fresh.cloudPictureCounter, 5);
  fresh.TickEffects();
  for (const CHighSeaWnd::Cloud& c : fresh.clouds) EXPECT_LT(c.particle.lifetime, 4864u);
  EXPECT_EQ(fresh.cloudPictureCounter, 10);
  EXPECT_EQ(fresh.passCounter, 1);
}

// Every sprite of every kind, and both kinds of cloud, drawn across each edge of the sea view,
// at its corners and far from it, into the full frame and into a frame smaller than the view:
// nothing lands outside the sea view or the frame (the sanitizers watch the writes).
TEST_F(Effects, EverySpriteAndCloudIsCutToTheSeaViewAtEveryEdgeWhereverItIs) {
  constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const double places[][2] = {{128 - 10, 200}, {640 - 10, 200}, {300, -10}, {300, 470},  {128, 0},
                              {639, 479},      {100, -40},      {700, 520}, {1e9, 1e9}, {-1e18, 50},
                              {kNan, 200},     {300, kInf},     {-kInf, -kInf}};
  const IntPoint origin = Origin();
  for (const auto& [width, height] : {std::pair{640u, 480}, std::pair{200u, 100}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    seaviewtest::MakeFrame(frame, kWater, width, height);
    int drawn = 0;
    for (const auto& p : places) {
      // Sprite positions are the world's shifted by the sea view's left edge.
      const DoublePoint at{p[0] + origin.x, p[1] + origin.y};
      for (uint32_t kind = 0; kind < seasprite::kBubbles; ++kind) drawn += view->DrawEffectSprite(frame, kind, at, origin, 5);
      view->effects.clear();
      view->effects.push_back(std::make_unique<CHighSeaWnd::CEffectObject>(seasprite::kBubbles, 4));
      view->effects.back()->particle.Init({at.x, at.y}, {}, 8);
      view->DrawEffects(frame, origin);
      for (bool blend : {false, true}) {
        game.options.word = static_cast<uint16_t>(blend ? GameOptions::kAlphaBlending : 0);
        for (CHighSeaWnd::Cloud& cloud : view->clouds) cloud.particle.Init({p[0] + origin.x - 60, p[1] + origin.y - 30}, {}, 10);
        view->DrawClouds(frame, origin);
      }
    }
    view->effects.clear();
    EXPECT_GT(drawn, 0) << "the parts inside are drawn";
    EXPECT_EQ(Count(frame, {0, 0, 128, height}, kWater), 128 * height) << "left of the sea view nothing changed";
    if (width == 640u) {
      EXPECT_LT(Count(frame, {128, 0, 640, 480}, kWater), 512 * 480);
    }
  }
}

TEST_F(Effects, BubblesBrightenTheWaterButHoldItsGreenAndRedLow) {
  constexpr uint16_t kBright = plat::rgb565(160, 200, 40);  // red 20, green 50, blue 5
  seaviewtest::MakeFrame(frame, kBright);
  const DoublePoint at{kShipAt.x + 128.0, static_cast<double>(kShipAt.y)};
  view->effects.push_back(std::make_unique<CHighSeaWnd::CEffectObject>(seasprite::kBubbles, 4));
  view->effects.back()->particle.Init({at.x, at.y}, {}, 8);  // counter 2, the third frame
  view->DrawEffects(frame, Origin());
  const plat::Point centre = ScreenOf(kShipAt);
  // The sample's foam (blue 31 of the picture) adds 13 to blue, caps green and red at 15.
  const uint16_t foam = static_cast<uint16_t>(15 << 11 | 15 << 5 | 18);
  EXPECT_EQ(At(frame, centre.x, centre.y), foam) << "the foam's middle";
  EXPECT_EQ(At(frame, centre.x + 10, centre.y + 10), kBright) << "dark source pixels leave the water";
  EXPECT_EQ(At(frame, centre.x - 40, centre.y), kBright) << "outside the 64 x 64 frame";
  EXPECT_GT(Count(frame, {centre.x - 32, centre.y - 32, centre.x + 32, centre.y + 32}, foam), 20);
}

TEST_F(Effects, TheMetersShowTheCrewsReadinessEfficiencyAndMorale) {
  game.options.word = GameOptions::kRemBars;
  CCrewConditions* conditions = ship->GetCrewConditions();
  ASSERT_NE(conditions, nullptr);
  conditions->SetRating(0, 0.5f, false);
  conditions->SetRating(1, 1.0f, false);
  conditions->SetRating(2, 0.0f, false);
  DrawFrame();
  const CDib& meter = Picture("TaskBar\\emrMter.bmp");
  const int32_t bottom = static_cast<int32_t>(meter.rows()) - 1;
  const uint16_t end = At(meter, 3, bottom), empty = At(meter, 8 + 3, bottom), full = At(meter, 16 + 3, bottom);
  const int32_t filled[3] = {11, 22, 0};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const int32_t x = 606 + 10 * i + 3;
    EXPECT_EQ(At(frame, x, 29), end);
    EXPECT_EQ(At(frame, x, 8), end);
    for (int32_t r = 1; r < 21; ++r) EXPECT_EQ(At(frame, x, 29 - r), r <= filled[i] ? full : empty) << r;
    EXPECT_EQ(At(frame, x, 7), kWater) << "22 rows only";
  }
  // The letters below, from the font's second row.
  EXPECT_GT(seaviewtest::CountNot(frame, {607, 30, 613, 37}, kWater), 5);
  // A network game shows no meters.
  seaviewtest::MakeFrame(frame, kWater);
  game.Rules().networkGame = true;
  DrawFrame();
  EXPECT_EQ(Count(frame, {600, 0, 640, 40}, kWater), 40 * 40);
}

TEST_F(Effects, TheCountdownTurnsDarkRedForItsLastThirtySeconds) {
  constexpr uint16_t kYellow = plat::rgb565(255, 247, 17), kDarkRed = plat::rgb565(176, 32, 0);
  game.Rules().networkGame = true;
  game.session.timeLimit = 1;
  struct Case {
    uint32_t ticksLeft;
    bool late;
  };
  for (const Case& c : {Case{480, false}, Case{479, true}, Case{4800, false}}) {
    SCOPED_TRACE(c.ticksLeft);
    seaviewtest::MakeFrame(frame, kWater);
    game.Mission()->tickCounter = 4800 - c.ticksLeft;
    DrawFrame();
    const plat::Rect at{560, 25, 640, 60};
    EXPECT_EQ(Count(frame, at, kYellow) > 0, !c.late);
    EXPECT_EQ(Count(frame, at, kDarkRed) > 0, c.late);
  }
  // Once the limit has passed the time stands at nought.
  seaviewtest::MakeFrame(frame, kWater);
  game.Mission()->tickCounter = 4800;
  DrawFrame();
  CDib atLimit;
  seaviewtest::MakeFrame(atLimit, kWater);
  game.Mission()->tickCounter = 9000;
  ui.Real().DrawSeaView(atLimit, Main(), nullptr, tip);
  for (int32_t y = 25; y < 60; ++y)
    for (int32_t x = 560; x < 640; ++x) ASSERT_EQ(At(frame, x, y), At(atLimit, x, y)) << x << ", " << y;
  // Without a time limit there is none.
  game.session.timeLimit = 0;
  seaviewtest::MakeFrame(frame, kWater);
  DrawFrame();
  EXPECT_EQ(Count(frame, {560, 25, 640, 60}, kWater), 80 * 35);
}

}  // namespace
