// The radar: heading orders from clicks (their exact words), the corner buttons, the tips, the
// wind gauge's moves and a drawn frame.
#include <gtest/gtest.h>

#include <cmath>

#include "core/MainFrame.h"
#include "platform/Files.h"
#include "sim/Land.h"
#include "sim/World.h"
#include "tests/windows/PlayWindowsFixture.h"
#include "tools/sample/SampleLand.h"
#include "windows/PlayScreenLayout.h"

namespace {

using playtest::PlayWindows;
using Radar = PlayWindows;

// Each click goes through the platform's input, and the order's second word is then read whole.
// The low nine bits hold the bearing, 0x200 marks a turn to port, and 0x400 is set in each order
// sent here. A click at (57, 25) is 7 left of and 39 above the centre (64, 64), which is bearing
// 349.8; the fraction is dropped, giving 349. A click at (72, 25) gives 11.6, only 1.6 from the
// held 10, so nothing may be sent.
TEST_F(Radar, ClicksInsideSendTheBearingWithItsTurnFlagThroughTheGame) {
  Show(PlayWindowsUi::PlayWindow::Radar);
  // The ship heads 10 degrees; its crew holds 10 too. The threshold is 4 degrees.
  const struct Case {
    plat::Point at;
    bool sent;
    uint32_t second;
    const char* why;
  } cases[] = {
      {{64, 20}, true, 0 | 0x200 | 0x400, "due north: the shorter way from 10 is to port"},
      {{108, 64}, true, 90 | 0x400, "due east, to starboard"},
      {{64, 64}, true, 90 | 0x400, "the centre itself gives bearing 90"},
      {{57, 25}, true, 349 | 0x200 | 0x400, "bearing 349.8 is sent as 349, to port across north"},
      {{84, 29}, true, 29 | 0x400, "bearing 29.7 from 10 turns to starboard"},
      {{72, 25}, false, 0, "bearing 11.6 is within the threshold of the held heading"},
  };
  // The cases share one ship and one record, so each starts with an empty record and a heading of
  // 10. A refused click needs no reset, as it leaves the heading alone.
  for (const Case& c : cases) {
    posted.clear();
    Click(c.at);
    if (!c.sent) {
      EXPECT_TRUE(posted.empty()) << c.why;
      continue;
    }
    // This has to be an assertion, because the lines after it index posted[0].
    ASSERT_EQ(posted.size(), 1u) << c.why;
    EXPECT_EQ(posted[0].id, static_cast<uint32_t>(REQ_NEW_HEADING)) << c.why;
    EXPECT_EQ(posted[0].w, First()) << c.why;
    EXPECT_EQ(posted[0].l, c.second) << c.why;
    ship->SetHeading(10.0);  // the order reached the crew: back to the case's start
  }
}

// From heading 180 both targets are about half a circle away, so the threshold for small changes
// can't swallow either order.
TEST_F(Radar, HeadingOrdersRoundDownAndNeverSend360) {
  // A bearing of 359.6 degrees; a computed 360 wraps to 0 before it is sent.
  ship->SetHeading(180.0);
  const IntPoint at = ship->GetPosition();
  const double r = 1000.0;
  const double a = 359.6 * 3.14159265358979323846 / 180.0;
  // At 1000 units the offset rounds to 7 west and 1000 north, which still works out at about 359.6
  // degrees. Rounding to the nearest degree would give 360 here, so the expected 359 shows that
  // the fraction is cut off.
  ASSERT_TRUE(radar->OrderHeadingTo(ship, {at.x + static_cast<int32_t>(std::lround(std::sin(a) * r)),
                                           at.y - static_cast<int32_t>(std::lround(std::cos(a) * r))}));
  ASSERT_TRUE(radar->OrderHeadingTo(ship, {at.x, at.y - 1000}));
  // The observer records messages as they are dispatched, so the queue is run before the record is
  // read.
  h.Pump();
  ASSERT_EQ(posted.size(), 2u);
  // The mask 0x1FF keeps the nine bearing bits and drops the turn flags, which start at 0x200.
  EXPECT_EQ(posted[0].l & 0x1FF, 359u);
  EXPECT_EQ(posted[1].l & 0x1FF, 0u);
  EXPECT_FALSE(radar->OrderHeadingTo(nullptr, at)) << "no mobile, no order";
}

// The regions are first checked as plain coordinates, then the corners are clicked. The edge
// points fix the size of the triangles: (0, 31) is still the chart corner and (32, 0) is not, and
// on the right x = 96 is already outside, 32 short of 128.
TEST_F(Radar, CornersSwitchToTheChartOpenOptionsQuitAndPause) {
  Show(PlayWindowsUi::PlayWindow::Radar);
  EXPECT_EQ(CRadarWnd::ClickRegion(5, 5), CRadarWnd::kChartCorner);
  EXPECT_EQ(CRadarWnd::ClickRegion(123, 5), CRadarWnd::kOptionsCorner);
  EXPECT_EQ(CRadarWnd::ClickRegion(5, 123), CRadarWnd::kQuitCorner);
  EXPECT_EQ(CRadarWnd::ClickRegion(123, 123), CRadarWnd::kPauseCorner);
  EXPECT_EQ(CRadarWnd::ClickRegion(0, 31), CRadarWnd::kChartCorner);
  EXPECT_EQ(CRadarWnd::ClickRegion(32, 0), CRadarWnd::kCrowsNest) << "the corners' legs are 32 pixels";
  EXPECT_EQ(CRadarWnd::ClickRegion(96, 0), CRadarWnd::kCrowsNest);

  Click({5, 5});
  EXPECT_EQ(game.flow.state, kStateChart);
  EXPECT_TRUE(posted.empty()) << "the chart corner sends no order";
  // The chart corner left the game in the chart state, so the test goes back to the sea view and
  // shows the radar again before the next corner is clicked.
  game.ToggleChartView();
  ASSERT_EQ(game.flow.state, kStateSeaView);
  Show(PlayWindowsUi::PlayWindow::Radar);
  Click({123, 5});
  EXPECT_EQ(game.flow.state, kStatePanelView) << "the options page";
  Click({123, 123});
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].id, static_cast<uint32_t>(PAUSE_GAME));
  // Sets the process ticking again and empties the record, so that the PAUSE_GAME expected below
  // can only come from the quit corner.
  h.process().ticking = 1;
  posted.clear();
  Click({5, 123});
  EXPECT_NE(h.frame()->yesNoDlg, nullptr) << "the quit asks first, as Escape does";
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].id, static_cast<uint32_t>(PAUSE_GAME)) << "the question stops the game";
  EXPECT_NE(h.windows().Radar(), nullptr) << "the game goes on under the question";
}

TEST_F(Radar, TipsNameTheCornersAndTheWindButHideNetworkOnlyCorners) {
  game.World()->windStrength = 7;
  game.World()->windDirection = 4;
  HudToolTip tip;
  // A gauge move takes 45 draws. Only after them does gaugeAt hold still, and the mouse point
  // below is taken from it.
  for (int i = 0; i < 45; ++i) ASSERT_TRUE(radar->Draw(frame, nullptr, &tip));  // the gauge in place
  // One pixel inside the gauge's top-left. With the wind in sector 4 this is at the circle's east
  // side, clear of the corner triangles, so the text expected is the wind's name and not a
  // corner's.
  const plat::Point gauge{radar->gaugeAt.x + 1, radar->gaugeAt.y + 1};
  const struct Case {
    plat::Point mouse;
    bool network;
    const char* text;
  } cases[] = {
      {{64, 64}, false, "View from Crow's Nest"}, {{3, 3}, false, "Switch to Chart Mode"},
      {{125, 3}, false, "Toggle Options Menu"},   {{3, 125}, false, "Quit to Main Menu"},
      {{125, 125}, false, "Pause the Game"},      {gauge, false, "Near Gale"},
      {{3, 3}, true, nullptr},                    {{125, 125}, true, nullptr},
      {{125, 3}, true, "Toggle Options Menu"},    {{3, 125}, true, "Quit to Main Menu"},
  };
  for (const Case& c : cases) {
    game.Rules().networkGame = c.network;
    // A new tip for each case, so that claimed tells of this draw alone and not of an earlier
    // case.
    HudToolTip t;
    radar->Draw(frame, &c.mouse, &t);
    if (c.text == nullptr) {
      EXPECT_EQ(t.claimed, 0) << c.mouse.x << "," << c.mouse.y;
      continue;
    }
    EXPECT_EQ(t.claimed, 1);
    EXPECT_EQ(t.text, c.text);
    EXPECT_EQ(t.rect, RadarTipRect(c.mouse, t.text.size()));
  }
  game.Rules().networkGame = false;
  const struct Force {
    int32_t force;
    const char* name;
    uint32_t frame;
  } forces[] = {{0, "Calm", 0}, {1, "Light Air", 0}, {2, "Light Breeze", 1}, {10, "Storm", 3},
                {11, "Violent Storm", 4}, {12, "Hurricane", 4}, {13, "No Wind", 4}, {-1, "No Wind", 0}};
  // Forces outside 0 to 12 are handled in two ways: the name becomes "No Wind", while the picture
  // is held at the nearer end, frame 4 for 13 and frame 0 for -1.
  for (const Force& f : forces) {
    EXPECT_STREQ(CRadarWnd::WindName(f.force), f.name);
    EXPECT_EQ(CRadarWnd::GaugeFrame(f.force), f.frame) << f.force;
  }
}

// The gauge's angle counts 45 steps to a sector and 720 to the full circle of 16 sectors, one step
// a draw. shownWindSector takes the new direction on the first draw, while gaugeAngle follows over
// the 45 draws.
TEST_F(Radar, TheGaugeMovesOneSectorsWidthPerChangeAndJumpsOnAChangeMidway) {
  CWorld& world = *game.World();
  world.windDirection = 4;
  HudToolTip tip;
  radar->Draw(frame, nullptr, &tip);
  EXPECT_EQ(radar->shownWindSector, 4);
  EXPECT_EQ(radar->gaugeTurn, 1) << "from sector 3 the shorter way to 4 is clockwise";
  // Starts at 1 because the draw above already made the first of the 45 steps.
  for (int i = 1; i < 45; ++i) radar->Draw(frame, nullptr, &tip);
  EXPECT_EQ(radar->gaugeAngle, 4 * 45);
  EXPECT_EQ(radar->gaugeFramesLeft, 0u);
  // Due east on the day circle: the gauge's top-left is 13 / 2 = 6 left of and above the point.
  EXPECT_EQ(radar->gaugeAt, (plat::Point{64 + 48 - 6, 64 - 6}));

  world.windDirection = 6;  // two sectors at once: one sector's move only
  // The angle goes from 180 to 225, which is sector 5, although shownWindSector already says 6. A
  // wide change is not caught up within one move.
  for (int i = 0; i < 45; ++i) radar->Draw(frame, nullptr, &tip);
  EXPECT_EQ(radar->gaugeAngle, 5 * 45);
  EXPECT_EQ(radar->shownWindSector, 6);

  world.windDirection = 2;
  // Ten draws leave this move unfinished. A new direction now makes the gauge jump to the sector
  // it was heading for, 2 * 45 = 90, and step on from there: the shorter way to 15 leads back
  // through 0, so the angle is 89.
  for (int i = 0; i < 10; ++i) radar->Draw(frame, nullptr, &tip);
  world.windDirection = 15;
  radar->Draw(frame, nullptr, &tip);
  EXPECT_EQ(radar->gaugeAngle, 2 * 45 - 1) << "jumped to sector 2, then one step toward 15";
  EXPECT_EQ(radar->gaugeTurn, -1);

  world.windDirection = 0;
  // A hundred draws are more than one move needs, so the gauge rests at angle 0 before the wind
  // turns to 15.
  for (int i = 0; i < 100; ++i) radar->Draw(frame, nullptr, &tip);
  world.windDirection = 15;
  radar->Draw(frame, nullptr, &tip);
  EXPECT_EQ(radar->gaugeAngle, 719) << "below 0 wraps to 719";
}

TEST_F(Radar, AFrameShowsTheLandCellsFrameLettersMarkerAndGauge) {
  game.World()->windDirection = 2;
  game.World()->windStrength = 5;
  chart->LoadRadarFrame(game.DataFolder(), false, true);
  // The land map alone: black edges round the cells; open sea here.
  ASSERT_TRUE(radar->DrawLandMap(frame));
  for (const plat::Point p : {plat::Point{0, 64}, plat::Point{127, 64}, plat::Point{64, 0}, plat::Point{64, 127}})
    EXPECT_EQ(*frame.GetPixelAddress(p.x, p.y), 0u) << p.x << "," << p.y;
  HudToolTip tip;
  // Fifty draws outlast the 45 of a gauge move, so the picture is taken with the gauge at rest.
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(radar->Draw(frame, nullptr, &tip));
  // The day frame's wood covers the corners; the sea shows through the circle.
  const uint16_t wood = *frame.GetPixelAddress(3, 3);
  EXPECT_NE(wood, 0u);
  EXPECT_NE(wood, 0x07E0u);
  EXPECT_EQ(*frame.GetPixelAddress(0, 64), wood) << "the left piece";
  EXPECT_NE(*frame.GetPixelAddress(40, 64), wood) << "inside the circle";
  // With heading 10 the marker stands just right of the circle's top.
  const double h = (10.0 - 90.0) * 3.14159265358979323846 / 180.0;
  const plat::Point marker{static_cast<int32_t>(std::lround(std::cos(h) * 48 + 64)),
                           static_cast<int32_t>(std::lround(std::sin(h) * 48 + 64))};
  EXPECT_NE(*frame.GetPixelAddress(marker.x, marker.y), 0x07E0u);
  Save("radar.bmp");
}

TEST_F(Radar, LandCellsDrawByTileClassAndCoastShape) {
  // A sea of 64 x 48 tiles with one tile of each kind along the top row.
  sample::SampleLand land = sample::SampleLand::Sea(64, 48);
  land.At(1, 0) = sample::landcode::Land(0);
  land.At(2, 0) = sample::landcode::Harbour(0, 1, 1);
  land.At(3, 0) = sample::landcode::Coast(0, 2, 1);   // strip frame 0
  land.At(4, 0) = sample::landcode::Coast(0, 0, 1);   // no frame
  land.At(5, 0) = sample::landcode::Coast(0, 14, 1);  // no frame either
  land.At(6, 0) = sample::landcode::Coast(0, 26, 1);  // the strip's last frame
  land.At(63, 0) = sample::landcode::Harbour(0, 1, 1);
  const std::vector<uint8_t> section = sample::EncodeLandSection(land);
  plat::ByteReader in(section);
  std::string error;
  ASSERT_TRUE(game.Land()->Load(in, error, false, nullptr)) << error;
  // The world's size has to follow the land just loaded, or it would still describe the earlier
  // one.
  game.Sim().worldSize = {game.Land()->GetWorldWidth(), game.Land()->GetWorldHeight()};
  // The view's top-left on tile (0, 0): 64 pixels of 21 units each from the followed point.
  radar->view.SetPosition({64 * 21, 64 * 21});
  ASSERT_EQ(radar->view.ViewRect().left, 0);
  // A marker colour laid over the whole map area. A cell for which nothing is drawn keeps it,
  // which tells "no frame" apart from a cell drawn as sea.
  const uint16_t untouched = 0x1234;
  for (uint32_t y = 0; y < 128; ++y)
    for (uint32_t x = 0; x < 128; ++x) *frame.GetPixelAddress(static_cast<int32_t>(x), static_cast<int32_t>(y)) = untouched;
  ASSERT_TRUE(radar->DrawLandMap(frame));
  // Reads the middle pixel of a cell. Cells are 3 pixels wide and start after a 1-pixel edge, so
  // cell (2, 0) is read at (8, 2).
  auto cell = [&](int i, int j) { return *frame.GetPixelAddress(1 + 3 * i + 1, 1 + 3 * j + 1); };
  const uint16_t sea = cell(0, 0);
  EXPECT_NE(sea, untouched) << "open sea: the sea cell";
  EXPECT_NE(cell(1, 0), sea) << "land: the land cell";
  EXPECT_NE(cell(1, 0), untouched);
  EXPECT_EQ(cell(2, 0), 0xFFE0) << "a settlement: yellow";
  EXPECT_NE(cell(3, 0), untouched) << "a coast of shape 2: a strip frame";
  EXPECT_EQ(cell(4, 0), untouched) << "shape 0 names no frame";
  EXPECT_EQ(cell(5, 0), untouched) << "shape 14 names no frame";
  EXPECT_NE(cell(6, 0), untouched) << "shape 26: frame 21";
  EXPECT_EQ(cell(0, 1), sea);
  // West of the seam the columns wrap to the world's east end: column 63 stands one cell left of
  // column 0.
  radar->view.SetPosition({64 * 21 - 64, 64 * 21});
  // The frame is not refilled, so it still holds the first map. Cell (0, 0) was sea there, and its
  // yellow must come from this draw. The view moved 64 units west, one tile, so column 2 now
  // stands in cell 3.
  ASSERT_TRUE(radar->DrawLandMap(frame));
  EXPECT_EQ(cell(0, 0), 0xFFE0) << "column 63";
  EXPECT_EQ(cell(3, 0), 0xFFE0) << "column 2";
}

}  // namespace
