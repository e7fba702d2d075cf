// The sea view's task bar: the columns a ship type gives, what a point hits, the columns filled
// by the crew with the marker of a requested move, the counts over them, the icons' flash,
// selection, hover and reel animation, and the damage indicators.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sim/CrewMobileObject.h"
#include "sim/MobileClassTables.h"
#include "tests/windows/SeaViewTestSupport.h"

namespace {

using seaviewtest::At;
using seaviewtest::kWater;

struct TaskBar : seaviewtest::SeaViewFrames {
  // The colour of a band in the middle of its block of the (small or large) band picture.
  uint16_t Band(int32_t band, bool large) {
    const CDib& bands = Picture(large ? "TaskBar\\ColorBand_ForMeters_Lrg.bmp" : "TaskBar\\ColorBand_ForMeters.bmp");
    const int32_t width = large ? 32 : 16;
    return At(bands, band * width + width / 2, static_cast<int32_t>(bands.rows()) - 1);
  }
  // The middle pixel of a column's row r (0 on the baseline).
  uint16_t ColumnRow(int32_t column, int32_t r) {
    const size_t c = static_cast<size_t>(column);
    return At(frame, SeaViewRect.left + kCrewColumnX[c] + kCrewColumnWidth[c] / 2, 467 - r);
  }
  // Whether glyph g of a row of the digit font stands at a play-screen point.
  bool Glyph(uint32_t g, uint32_t row, plat::Point at) {
    const int32_t x = static_cast<int32_t>(g) * 6, y = static_cast<int32_t>(row) * 7;
    return Shows(Picture("TaskBar\\AlphaNumbericFont.bmp"), at, {x, y, x + 6, y + 7});
  }
  // The crew's share of a job moves toward its target by a hundredth a tick.
  void CrewTo(int32_t job, double share) {
    CCrewMobileObject& crew = *ship->GetCrew();
    ASSERT_TRUE(crew.SetJobTarget(job, share));
    for (int t = 0; t < 200; ++t) crew.Tick();
  }
};

TEST_F(TaskBar, AShipTypeTakesItsColumnsFromTheCrewTable) {
  for (int32_t type = 0; type <= 9; ++type) {
    SCOPED_TRACE(type);
    view->crewSliders = {5, 5, 5, 5, 5, 9};
    ASSERT_TRUE(view->SetTaskBarShipType(type));
    for (int32_t j = 0; j < 6; ++j) {
      const CrewTableRecord record = GetCrewTableRecord(type, j);
      EXPECT_EQ(view->columnHeight[static_cast<size_t>(j)], record.barWidth) << j;
      EXPECT_EQ(view->columnScale[static_cast<size_t>(j)], record.men) << j;
      EXPECT_EQ(view->crewSliders[static_cast<size_t>(j)], j < 5 ? 0u : 9u) << "the reserve's value stays";
    }
  }
  EXPECT_FALSE(view->SetTaskBarShipType(10)) << "a canoe has no task bar";
  EXPECT_FALSE(view->SetTaskBarShipType(-1));
  CHighSeaWnd fresh(game, nullptr);
  Main().SetTrackedId(kNoMobile);
  EXPECT_FALSE(fresh.SetTaskBarShipType(3)) << "only while the view follows a mobile";
  EXPECT_EQ(fresh.taskBarReady, 0);
  EXPECT_FALSE(fresh.SetUpForMission(3));
}

TEST_F(TaskBar, ThePlayersShipBackInPlaySetsTheTaskBarForItsClass) {
  ASSERT_TRUE(view->SetTaskBarShipType(kClassLaunch));
  view->crewSliders = {5, 5, 5, 5, 5, 9};
  CMobileShip* other = AddShip(kClass10Gunner, {kShipAt.x + 300, kShipAt.y});
  other->Respawn({kShipAt.x + 400, kShipAt.y});
  EXPECT_EQ(view->columnHeight[0], 0) << "another ship leaves the task bar alone";
  ship->Respawn({kShipAt.x + 10, kShipAt.y});
  for (int32_t j = 0; j < 6; ++j) {
    EXPECT_EQ(view->columnHeight[static_cast<size_t>(j)], GetCrewTableRecord(kClass38Gunner, j).barWidth) << j;
    EXPECT_EQ(view->crewSliders[static_cast<size_t>(j)], j < 5 ? 0u : 9u) << j;
  }
}

TEST_F(TaskBar, APointHitsTheItemItLiesStrictlyInside) {
  // A 38-gunner: columns of 33, 33, 40, 33, 40 and 66 pixels.
  struct Case {
    plat::Point local;
    uint32_t code;
  };
  const Case cases[] = {
      {{34, 443}, 1},   {{33, 443}, 0},   {{56, 442}, 1},   {{56, 441}, 12}, {{56, 435}, 12}, {{56, 434}, 0},
      {{150, 450}, 2},  {{172, 441}, 13}, {{173, 441}, 0},  {{256, 440}, 14}, {{278, 460}, 3}, {{364, 436}, 4},
      {{386, 479}, 4},  {{480, 470}, 5},  {{502, 470}, 5},  {{503, 470}, 0},  {{16, 467}, 6},  {{30, 436}, 6},
      {{31, 467}, 0},   {{16, 435}, 0},   {{60, 450}, 7},   {{132, 429}, 8}, {{132, 428}, 0}, {{238, 450}, 9},
      {{346, 429}, 10}, {{361, 450}, 0},  {{446, 402}, 11}, {{446, 0}, 11},  {{476, 200}, 11}, {{477, 200}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(view->HitTestTaskBar(c.local), c.code) << c.local.x << ", " << c.local.y;
  EXPECT_EQ(CHighSeaWnd::TaskBarTip(0), "");
  EXPECT_EQ(CHighSeaWnd::TaskBarTip(15), "");
  EXPECT_EQ(CHighSeaWnd::TaskBarTip(8), "Men on Sails and Rigging");
}

TEST_F(TaskBar, AColumnFillsWithTheMenOnItsJobAndMarksARequestedMove) {
  // As the order that sent the men would have it: the sails' slider at the 20 rows they fill.
  CrewTo(kJobSailors, 0.3);
  view->SetCrewSlider(2, 20);
  const double idle = ship->GetCrew()->GetJobFraction(kJobIdle);
  DrawFrame();
  // Sails: 40 rows over the baseline; 0.3 of the reserve's 66 rows is 20 rows filled.
  const uint16_t end = Band(0, false), empty = Band(1, false), filled = Band(2, false), marker = Band(4, false);
  EXPECT_EQ(ColumnRow(2, 0), end);
  EXPECT_EQ(ColumnRow(2, 1), filled);
  EXPECT_EQ(ColumnRow(2, 20), filled);
  EXPECT_EQ(ColumnRow(2, 21), empty);
  EXPECT_EQ(ColumnRow(2, 39), empty);
  EXPECT_EQ(ColumnRow(2, 40), end);
  EXPECT_EQ(ColumnRow(2, 41), kWater);
  EXPECT_EQ(ColumnRow(0, 1), empty) << "nobody at the guns";
  // The reserve in the large bands, by the same pixels per man.
  const int32_t idleRows = static_cast<int32_t>(std::floor(idle * 66 + 0.5));
  EXPECT_EQ(ColumnRow(5, idleRows), Band(2, true));
  EXPECT_EQ(ColumnRow(5, idleRows + 1), Band(1, true));
  EXPECT_EQ(ColumnRow(5, 66), Band(0, true));
  // A set value other than the filled rows shows as the marker; at the filled rows it does not.
  view->SetCrewSlider(2, 10);
  DrawFrame();
  EXPECT_EQ(ColumnRow(2, 10), marker);
  EXPECT_EQ(ColumnRow(2, 11), filled);
  view->SetCrewSlider(2, 0);
  DrawFrame();
  EXPECT_EQ(ColumnRow(2, 0), marker) << "a request for nobody marks the baseline row";
  EXPECT_EQ(ColumnRow(2, 10), filled);
}

TEST_F(TaskBar, ShipsWithoutAJobDrawNoColumnForIt) {
  struct Case {
    int32_t type;
    bool drawn[6];
  };
  const Case cases[] = {{kClassLaunch, {false, false, false, false, true, true}},
                        {kClassMerchantLarge, {false, false, true, true, true, true}},
                        {kClassMerchantSmall, {false, false, true, true, true, true}},
                        {kClass10Gunner, {true, true, true, true, true, true}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    seaviewtest::MakeFrame(frame, kWater);
    ASSERT_TRUE(view->SetTaskBarShipType(c.type));
    DrawFrame();
    for (int32_t k = 0; k < 6; ++k) {
      const size_t i = static_cast<size_t>(k);
      EXPECT_EQ(ColumnRow(k, 0) != kWater, c.drawn[i]) << k;
      // Neither a column nor its count.
      if (c.drawn[i]) continue;
      const int32_t x = SeaViewRect.left + kCrewColumnX[i];
      EXPECT_EQ(seaviewtest::Count(frame, {x, 395, x + 16, 468}, kWater), 16 * 73) << k;
    }
  }
}

TEST_F(TaskBar, TheCountsOverTheColumnsReadTheMenAndADraggedColumnsRequest) {
  CrewTo(kJobSailors, 0.3);
  const uint32_t men = ship->GetCrew()->GetMen();
  ASSERT_EQ(men, 250u) << "a full crew of a 38-gunner";
  DrawFrame();
  // 0.3 of the reserve's 250 men: "75", two digits 3 and 8 pixels in, bottom row 3 above the top.
  const int32_t sails = SeaViewRect.left + kCrewColumnX[2];
  EXPECT_TRUE(Glyph(7, 0, {sails + 3, 424 - 6}));
  EXPECT_TRUE(Glyph(5, 0, {sails + 8, 424 - 6}));
  EXPECT_TRUE(Glyph(0, 0, {SeaViewRect.left + kCrewColumnX[0] + 5, 434 - 3 - 6})) << "one digit 5 pixels in";
  // The reserve shows the men not counted on a job: three digits 8 pixels in (wide column).
  const int32_t reserve = SeaViewRect.left + kCrewColumnX[5];
  EXPECT_TRUE(Glyph(1, 0, {reserve + 8, 401 - 3 - 6}));
  EXPECT_TRUE(Glyph(7, 0, {reserve + 13, 401 - 3 - 6}));
  EXPECT_TRUE(Glyph(5, 0, {reserve + 18, 401 - 3 - 6}));
  // While a column is dragged its count is the request, in the font's third row.
  Press({sails + 8, 460});
  Move({sails + 8, 467 - 8});
  ASSERT_EQ(view->crewSliders[2], 8u);
  seaviewtest::MakeFrame(frame, kWater);
  DrawFrame();
  EXPECT_TRUE(Glyph(3, 2, {sails + 3, 424 - 6})) << "8 of 40 rows of 150 men: 30";
  EXPECT_TRUE(Glyph(0, 2, {sails + 8, 424 - 6}));
  EXPECT_TRUE(Glyph(1, 0, {reserve + 8, 401 - 3 - 6})) << "the reserve counts the men, not the request";
  Release({sails + 8, 467 - 8});
}

TEST_F(TaskBar, TheIconsFlashWhenTheirPageOpensAndShowSelectionHoverAndTheReel) {
  // The sample icons' borders are drawn in one ink a frame: brass, white, black, grey.
  static constexpr const char* kNames[5] = {"Gunnery", "Sailors", "Repairers", "Marines", "Reserves"};
  auto frameOf = [this](uint32_t icon) {
    const plat::Point corner{SeaViewRect.left + kIconX[icon - 1], kIconRowTop};
    const CDib& strip = Picture(std::string("TaskBar\\Icon") + kNames[icon - 1] + ".bmp");
    for (int32_t f = 0; f < 4; ++f)
      if (At(frame, corner.x, corner.y) == At(strip, 24 * f, 0) && Shows(strip, corner, {24 * f, 0, 24 * f + 24, 24})) return f;
    return -1;
  };
  DrawFrame();
  EXPECT_EQ(frameOf(1), 2) << "plain";
  view->iconFlash[0] = 3;
  view->selectedIcon = 1;
  for (int expected : {3, 2, 1, 0}) {
    DrawFrame();
    EXPECT_EQ(frameOf(1), expected);
  }
  EXPECT_EQ(view->iconFlash[0], 0);
  Move({SeaViewRect.left + kIconX[2] + 10, 450});
  EXPECT_EQ(view->hoveredIcon, 3u);
  DrawFrame();
  EXPECT_EQ(frameOf(3), 3) << "hovered";
  Move({SeaViewRect.left + 200, 300});
  EXPECT_EQ(view->hoveredIcon, 0u) << "off the task bar";
  // While the line holds the marines' icon reels: frames 0 0 0 1 1 2 2 2 1 1 by the tick.
  view->reelState = 1;
  for (const auto& [pass, expected] : {std::pair{0, 0}, std::pair{3, 1}, std::pair{5, 2}, std::pair{8, 1}, std::pair{19, 1}}) {
    view->passCounter = static_cast<uint16_t>(pass);
    DrawFrame();
    EXPECT_EQ(frameOf(4), expected) << pass;
  }
}

TEST_F(TaskBar, TheIndicatorsShowTheDamageOfTheGunsTheSailsAndTheHull) {
  auto shows = [this](int indicator, int damage) {
    return Shows(Picture("TaskBar\\DamageForIcon_" + std::to_string(damage) + ".bmp"),
                 {SeaViewRect.left + kIconX[static_cast<size_t>(indicator)], kDamageLineTop});
  };
  DrawFrame();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(shows(i, 0)) << i;
  for (double& section : ship->GetHull()->sections) section = 0.5;
  CMastSail& sails = ship->GetSails();
  ASSERT_GT(sails.GetSailCount(), 0u);
  for (uint32_t i = 0; i < sails.GetSailCount(); ++i) sails.SetCondition(static_cast<int>(i), 0.5);
  DrawFrame();
  EXPECT_TRUE(shows(0, ship->GunDamageSteps(12)));
  EXPECT_TRUE(shows(1, 5)) << "half the sails: floor(0.5 x 11.99999988)";
  EXPECT_TRUE(shows(2, 6)) << "half the hull: floor(0.5 x 11 + 0.5)";
  for (double& section : ship->GetHull()->sections) section = 0.0;
  DrawFrame();
  EXPECT_TRUE(shows(2, 11));
}

}  // namespace
