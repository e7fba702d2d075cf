// The chart window: zoom by corner clicks and commands, the marker by clicks and drags, right
// drags and keypad scrolls with their wrap, the drag's every way out, the filters by relation,
// coordinates and tips, icon clipping and a drawn frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "core/MainFrame.h"
#include "platform/Files.h"
#include "resources/Resources.h"
#include "sim/Land.h"
#include "sim/MobileFactory.h"
#include "sim/Launch.h"
#include "sim/Whale.h"
#include "sim/World.h"
#include "tests/windows/PlayWindowsFixture.h"
#include "tools/sample/SampleLand.h"
#include "windows/HighSeaWnd.h"
#include "windows/PlayScreenLayout.h"

namespace {

// Puts the player's ship in the middle of an all-sea world, opens the chart on it and checks the
// followed point, the marker and the pixels drawn. Mouse input is queued, delivered by a pump and
// often takes effect only in the next draw, so tests run input, Pump, Draw and then check. Whether
// an icon shows is found by comparing one pixel with the object in place and with it moved off the
// chart. The chart area begins at x = 128 and is 512 by 480 pixels, and the zoom figure is the
// number of world units to a pixel.
struct Chart : playtest::PlayWindows {
  // In world units and not tiles. LoadSea sets it, so a copy taken earlier is stale after another
  // LoadSea.
  int32_t landWidth = 0;

  void SetUp() override {
    PlayWindows::SetUp();
    game.DestroyFrontEnd();  // as a game's start does: it would take the mouse back on activation
    // A world wider than the chart's default view: 1024 x 768 tiles of sea.
    ASSERT_NO_FATAL_FAILURE(LoadSea(1024, 768));
    // The player's ship in the world's middle, so the chart's view needs no split there.
    ship->SetPosition({landWidth / 2, game.Land()->GetWorldHeight() / 2});
    // The ship was moved by hand, so the active set is rebuilt around its new place before
    // anything is drawn.
    ASSERT_TRUE(game.Mobiles()->RebuildActiveSet());
    for (CViewport* view : {&radar->view, game.MainViewport(), &chart->ChartViewport()})
      view->SetPosition(ship->GetPosition());
    // This is a toggle, so the state is checked afterwards to be sure that it opened the chart and
    // did not leave it.
    game.ToggleChartView();
    ASSERT_EQ(game.flow.state, kStateChart);
  }

  // Encodes a sample sea in memory and loads it through the land's own reader. It may be called
  // again within a test, but it moves neither the ship nor the views, so the caller has to place
  // them.
  void LoadSea(uint32_t across, uint32_t down) {
    const std::vector<uint8_t> section = sample::EncodeLandSection(sample::SampleLand::Sea(across, down));
    plat::ByteReader in(section);
    std::string error;
    ASSERT_TRUE(game.Land()->Load(in, error, false, nullptr)) << error;
    landWidth = game.Land()->GetWorldWidth();
    // Kept equal to the loaded land, so the simulation and the chart agree on where the world
    // ends.
    game.Sim().worldSize = {landWidth, game.Land()->GetWorldHeight()};
  }
  // The chart area's pixels, row by row.
  std::vector<uint16_t> AreaPixels() const {
    std::vector<uint16_t> pixels;
    for (int32_t y = SeaViewRect.top; y < SeaViewRect.bottom; ++y)
      for (int32_t x = SeaViewRect.left; x < SeaViewRect.right; ++x) pixels.push_back(*frame.GetPixelAddress(x, y));
    return pixels;
  }
  // Draws one frame and so also applies a waiting click or drag. A caller that does not care about
  // the tip gets a throwaway one.
  void Draw(const plat::Point* mouse = nullptr, HudToolTip* tip = nullptr) {
    HudToolTip own;
    ASSERT_TRUE(chart->DrawChart(frame, SeaViewRect, mouse, tip != nullptr ? tip : &own));
  }
  IntPoint Followed() const { return chart->ChartViewport().Followed(); }
  // The ship is handed to the mobile list, so tests take it out by id and do not delete it.
  // Distance 0 makes it active as if it lay beside the player. Callers that move it rebuild the
  // active set themselves.
  CMobileShip* AddShip(int32_t classCode, int32_t nation, IntPoint at) {
    auto* other = new CMobileShip("Captain Other", "Gull", game.Mobiles()->NewId(), classCode, 1, 2, false, nation);
    other->SetPosition(at);
    EXPECT_TRUE(game.Mobiles()->AddMobile(other));
    other->SetActiveByDistance(0);
    return other;
  }
};

TEST_F(Chart, ZoomStepsWrapAndTheCornerTakesBothButtons) {
  EXPECT_EQ(chart->ChartViewport().Zoom(), 70u);
  const struct Step {
    int32_t step;
    uint32_t scale;
  } steps[] = {{-1, 35}, {-1, 10}, {-1, 140}, {-1, 70}, {1, 140}, {1, 10}};
  // The scales in rising order are 10, 35, 70 and 140. These six steps go down past 10 to 140 and
  // up past 140 to 10, so both wraps are covered.
  for (const Step& s : steps) {
    h.windows().CycleChartZoom(s.step);
    EXPECT_EQ(chart->ChartViewport().Zoom(), s.scale);
  }
  // From level 0: a left click in the corner steps down, a right click up.
  const struct Press {
    plat::Point at;
    int button;
    uint32_t scale;
    bool markerMoves;
  } clicks[] = {{{620, 5}, 0, 140, false},  // x - y = 615 > 608
                {{620, 5}, 1, 10, false},
                {{612, 20}, 0, 10, true}};  // x - y = 592: a marker click
  for (const Press& c : clicks) {
    // The first draw places the marker on the ship. Without it here, the first case would take
    // that for a move caused by the click.
    Draw();
    const IntPoint before = chart->Marker();
    Click(c.at, c.button);
    Draw();
    EXPECT_EQ(chart->ChartViewport().Zoom(), c.scale) << c.at.x << "," << c.at.y;
    EXPECT_EQ(chart->Marker() != before, c.markerMoves) << c.at.x << "," << c.at.y;
  }
}

TEST_F(Chart, TheMarkerStartsOnTheShipAndFollowsClicksAndLeftDrags) {
  Draw();
  EXPECT_EQ(chart->Marker(), ship->GetPosition()) << "the first draw puts it on the player's ship";
  const plat::Rect view = chart->ChartViewport().ViewRect();
  // Maps the chart area linearly onto the view. At 70 units a pixel, x = 300 is 172 pixels in, so
  // 12040 units from the view's left edge. This holds while the view is one rectangle, not split
  // at the seam.
  auto worldAt = [&](plat::Point p) {
    return IntPoint{view.left + (p.x - 128) * view.width() / 512, view.top + p.y * view.height() / 480};
  };
  Click({300, 200});
  EXPECT_EQ(chart->Marker(), ship->GetPosition()) << "the click waits for the next draw";
  Draw();
  EXPECT_EQ(chart->Marker(), worldAt({300, 200}));
  h.system().inputMouseButton(0, true, {400, 100});
  h.system().inputMouseMove({450, 300});
  h.Pump();
  Draw();
  EXPECT_EQ(chart->Marker(), worldAt({450, 300})) << "the marker follows the held left button";
  h.system().inputMouseButton(0, false, {450, 300});
  h.Pump();
  // Makes sure the marker is away from the ship, or the command below would prove nothing.
  ASSERT_NE(chart->Marker(), ship->GetPosition());
  h.windows().PutChartMarkerOnPlayerShip();
  EXPECT_EQ(chart->Marker(), ship->GetPosition());
}

TEST_F(Chart, RightDragsMoveTheViewByItsScaleAndWrapAtTheSeam) {
  chart->ChartViewport().SetPosition({landWidth / 2, 20000});
  h.system().inputMouseButton(1, true, {300, 240});
  h.system().inputMouseMove({400, 240});
  h.Pump();
  // While the button is held the chart has the mouse captured and the cursor clipped, and both
  // must be undone when it is released.
  EXPECT_EQ(h.system().capture(), chart);
  EXPECT_TRUE(h.system().cursorClipped());
  Draw();
  // The sea follows the hand, so the view goes the other way: 100 pixels x 70 = 7000 units to the
  // west.
  EXPECT_EQ(Followed(), (IntPoint{landWidth / 2 - 7000, 20000})) << "100 pixels right at 70 units a pixel";
  h.system().inputMouseMove({400, 300});
  h.Pump();
  Draw();
  // 60 pixels down, 60 x 70 = 4200 units less in y. The sideways part stays as it was.
  EXPECT_EQ(Followed(), (IntPoint{landWidth / 2 - 7000, 20000 - 4200}));
  h.system().inputMouseButton(1, false, {400, 300});
  h.Pump();
  EXPECT_FALSE(chart->Dragging());
  EXPECT_EQ(h.system().capture(), nullptr);
  EXPECT_FALSE(h.system().cursorClipped());

  // Across the west edge: the followed point wraps into [0, land width).
  chart->ChartViewport().SetPosition({1000, 20000});
  h.system().inputMouseButton(1, true, {200, 240});
  h.system().inputMouseMove({300, 240});
  h.Pump();
  Draw();
  // 1000 - 7000 = -6000, which wraps to the land width less 6000.
  EXPECT_EQ(Followed().x, landWidth - 6000);
  // The view is split at the seam now; a vertical drag moves it as many units per pixel.
  plat::Rect first, second;
  ASSERT_TRUE(chart->ChartViewport().GetRects(first, second));
  h.system().inputMouseMove({300, 340});
  h.Pump();
  Draw();
  // 100 pixels down is still 7000 units, although the view now consists of two parts.
  EXPECT_EQ(Followed().y, 20000 - 7000);
  h.system().inputMouseButton(1, false, {300, 340});
  h.Pump();
}

TEST_F(Chart, EveryWayOutOfADragLetsGoOfTheMouse) {
  // Each function ends the drag in its own way. They capture nothing, so they convert to plain
  // function pointers and are given the fixture as an argument. The one that destroys the world
  // must stay last, since no drag can be started after it.
  const struct Way {
    const char* name;
    void (*leave)(Chart&);
  } ways[] = {
      {"button up", [](Chart& t) { t.h.system().inputMouseButton(1, false, {350, 200}); }},
      {"focus lost", [](Chart& t) { t.h.system().inputActivation(false); }},
      {"paused", [](Chart& t) { t.h.process().ticking = 0; }},
      {"chart left", [](Chart& t) { t.game.ToggleChartView(); }},
      // The cursor is held over the chart, so the pause comes from the keyboard's command.
      {"pause command", [](Chart& t) { t.h.frame()->send(plat::msg::Command, res::kCommandGameTimer, 0); }},
      {"game ended", [](Chart& t) { t.game.DestroyWorld(); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    if (h.windows().Chart() == nullptr) break;
    // These lines undo what the way before may have left behind: the clock stopped, the chart
    // closed or the window inactive.
    h.process().ticking = 1;
    if (game.flow.state != kStateChart) game.ToggleChartView();
    h.system().inputActivation(true);
    h.system().inputMouseButton(1, true, {300, 200});
    h.Pump();
    ASSERT_TRUE(chart->Dragging());
    ASSERT_TRUE(h.system().cursorClipped());
    way.leave(*this);
    h.Pump();
    if (h.windows().Chart() != nullptr) {
      // Clearing the ticking flag sends no message, so the chart gets a draw in which to notice
      // that the game has stopped.
      Draw();
      EXPECT_FALSE(chart->Dragging());
    }
    // Checked even when the chart window is gone, because a lost window must not leave the mouse
    // held.
    EXPECT_EQ(h.system().capture(), nullptr);
    EXPECT_FALSE(h.system().cursorClipped());
    // Lets the button up for the ways that did not, so the next press is a fresh one.
    h.system().inputMouseButton(1, false, {300, 200});
    h.Pump();
  }
}

TEST_F(Chart, KeypadScrollsMove240PixelsTowardTheirCompassPoint) {
  // Entry 0 is north and the even entries go round clockwise by eighths of a turn, so keypad 6 is
  // entry 4, east.
  const struct Key {
    int key;
    int entry;
  } keys[] = {{8, 0}, {9, 2}, {6, 4}, {3, 6}, {2, 8}, {1, 10}, {4, 12}, {7, 14}};
  for (const Key& k : keys) {
    const IntPoint start{landWidth / 2, 40000};
    chart->ChartViewport().SetPosition(start);
    const C2dVector d = CompassTable()[static_cast<size_t>(k.entry)];
    h.windows().ScrollChart(d);
    Draw();
    // The distance is rounded to whole pixels before it is scaled: a diagonal unit vector gives
    // 169.7, so 170 pixels and 11900 units.
    const IntPoint expected{start.x + 70 * static_cast<int32_t>(std::lround(240 * d.x)),
                            start.y + 70 * static_cast<int32_t>(std::lround(240 * d.y))};
    EXPECT_EQ(Followed(), expected) << "keypad " << k.key;
  }
  chart->ChartViewport().SetPosition({landWidth / 2, 40000});
  h.windows().ScrollChart(CompassTable()[4]);
  Draw();
  // The loop takes its expected values from the same table it tests with, so this check ties entry
  // 4 to east by a plain number: 240 x 70.
  EXPECT_EQ(Followed().x, landWidth / 2 + 16800) << "keypad 6: 240 pixels east at zoom 70";
  h.windows().CentreChartOnPlayerShip();
  EXPECT_EQ(Followed(), ship->GetPosition());
}

TEST_F(Chart, ShipsShowByRelationAndFilterWithinTheirDistance) {
  // The ships stand 600 units from the player's, under 9 pixels at zoom 70, so a marker drawn
  // there could cover the pixel compared.
  chart->showMarker = 0;
  CWorld& world = *game.World();
  const IntPoint at = ship->GetPosition();
  h.windows().CentreChartOnPlayerShip();
  // A ship far off the chart, as a sea has: the list then marks where its near entries end.
  AddShip(kClass10Gunner, 6, {at.x + 20000, at.y});
  // Relation 1 is a friend, 2 an enemy and 0 a neutral. A null filter leaves all three switches
  // off. The last two rows differ only in showAll, so they show that it lifts the distance limit,
  // which lies somewhere between 600 and 1251.
  const struct Case {
    const char* what;
    int32_t classCode;
    int32_t nation;
    uint32_t relation;  // of the nation toward the player's
    int dx;
    bool showAll;
    uint8_t CWorldWnd::*filter;
    bool shown;
  } cases[] = {
      {"a friend", kClass38Gunner, 4, 1, 600, false, &CWorldWnd::showFriendlyShips, true},
      {"a friend, filtered", kClass38Gunner, 4, 1, 600, false, nullptr, false},
      {"an enemy", kClass74Gunner, 5, 2, 600, false, &CWorldWnd::showEnemyShips, true},
      {"an enemy, filtered", kClass74Gunner, 5, 2, 600, false, nullptr, false},
      {"a neutral merchant", kClassMerchantLarge, 6, 0, 600, false, &CWorldWnd::showNeutralShips, true},
      {"a neutral, filtered", kClassMerchantLarge, 6, 0, 600, false, nullptr, false},
      {"1251 units away", kClass38Gunner, 4, 1, 1251, false, &CWorldWnd::showFriendlyShips, false},
      {"1251 units away, all shown", kClass38Gunner, 4, 1, 1251, true, &CWorldWnd::showFriendlyShips, true},
  };
  for (const Case& c : cases) {
    // Set in both directions, so the result does not hang on which nation's view of the other the
    // chart reads.
    world.SetRelation(c.nation, ship->GetNation(), c.relation);
    world.SetRelation(ship->GetNation(), c.nation, c.relation);
    game.settings.showAllShips = c.showAll ? 1 : 0;
    chart->showFriendlyShips = chart->showEnemyShips = chart->showNeutralShips = 0;
    if (c.filter != nullptr) chart->*c.filter = 1;
    CMobileShip* other = AddShip(c.classCode, c.nation, {at.x + c.dx, at.y});
    ASSERT_TRUE(game.Mobiles()->RebuildActiveSet());
    // Holds world coordinates until WorldToScreen overwrites them with the screen point.
    plat::Point s{at.x + c.dx, at.y};
    ASSERT_TRUE(CWorldWnd::WorldToScreen(s, SeaViewRect, chart->ChartViewport()));
    Draw();
    const uint16_t with = *frame.GetPixelAddress(s.x, s.y);
    // 30000 units is some 428 pixels at zoom 70, well beyond the 240 from the chart's centre to
    // its lower edge, so the second picture is without the icon.
    other->SetPosition({at.x + c.dx, at.y + 30000});
    ASSERT_TRUE(game.Mobiles()->RebuildActiveSet());
    Draw();
    EXPECT_EQ(with != *frame.GetPixelAddress(s.x, s.y), c.shown)
        << c.what;
    // Taken out again so that the next case does not find this ship on the chart.
    game.Mobiles()->RemoveMobile(other->GetId());
  }
  // A launch is never on the chart, whatever the filters.
  chart->showFriendlyShips = chart->showEnemyShips = chart->showNeutralShips = 1;
  auto* launch = new CLaunch("Boat", game.Mobiles()->NewId(), false, 0);
  launch->SetPosition({at.x + 600, at.y});
  ASSERT_TRUE(game.Mobiles()->AddMobile(launch));
  launch->SetActiveByDistance(0);
  ASSERT_TRUE(game.Mobiles()->RebuildActiveSet());
  // showAllShips is still 1 from the last case, so the launch is tested with nothing else to hide
  // it.
  Draw();
  plat::Point s{at.x + 600, at.y};
  ASSERT_TRUE(CWorldWnd::WorldToScreen(s, SeaViewRect, chart->ChartViewport()));
  const uint16_t with = *frame.GetPixelAddress(s.x, s.y);
  launch->SetPosition({at.x + 600, at.y + 30000});
  Draw();
  EXPECT_EQ(with, *frame.GetPixelAddress(s.x, s.y)) << "a launch";
  game.settings.showAllShips = 0;
  // A launch belongs to its ship, so the list never deletes one; this one has no ship.
  ASSERT_TRUE(game.Mobiles()->UnregisterMobile(launch->GetId()));
  delete launch;
}

// A whale is on the chart only while it is at the surface; an iceberg always.
TEST_F(Chart, WhalesShowOnlyAtTheSurface) {
  chart->showMarker = 0;
  chart->showNeutralShips = 1;
  const IntPoint at = ship->GetPosition();
  h.windows().CentreChartOnPlayerShip();
  const IntPoint place{at.x + 600, at.y};
  plat::Point s{place.x, place.y};
  ASSERT_TRUE(CWorldWnd::WorldToScreen(s, SeaViewRect, chart->ChartViewport()));
  // Whether the mobile's icon shows at its place: the pixel there with it and without it.
  const auto shows = [&](CMobileObject& m) {
    m.SetPosition(place);
    EXPECT_TRUE(game.Mobiles()->RebuildActiveSet());
    Draw();
    const uint16_t with = *frame.GetPixelAddress(s.x, s.y);
    // (Not re-sorted: asleep so far off, a whale or an iceberg would leave the game.)
    m.SetPosition({place.x, place.y + 20000});
    Draw();
    return with != *frame.GetPixelAddress(s.x, s.y);
  };
  auto* whale = dynamic_cast<CWhale*>(CreateWhale(*game.Mobiles(), kClassWhaleSmall, place, 0.0));
  ASSERT_NE(whale, nullptr);
  whale->SetActiveByDistance(0);
  // Steps the whale alone and not the whole game, so nothing else on the chart changes between the
  // pictures. It may swim off meanwhile, which does no harm because shows() puts it back.
  const auto step = [&] {
    whale->Update(0);
    whale->Move();
  };
  EXPECT_FALSE(shows(*whale)) << "rising";
  while (whale->GetDiveStep() != 0) step();
  EXPECT_TRUE(shows(*whale)) << "at the surface";
  while (whale->GetDiveStep() == 0) step();
  // The loop stops at the first step of the dive. One more is taken, and the check below makes
  // sure that the whale no longer counts as surfaced before the icon is looked for.
  step();
  ASSERT_FALSE(whale->IsSurfaced());
  EXPECT_FALSE(shows(*whale)) << "gone below";
  game.Mobiles()->RemoveMobile(whale->GetId());
  CMobileObject* berg = CreateIceberg(*game.Mobiles(), kClassIcebergSmall, place, 0.0);
  ASSERT_NE(berg, nullptr);
  berg->SetActiveByDistance(0);
  EXPECT_TRUE(shows(*berg)) << "an iceberg";
  // Icebergs go by the neutral ships' switch.
  chart->showNeutralShips = 0;
  EXPECT_FALSE(shows(*berg)) << "an iceberg, filtered";
  game.Mobiles()->RemoveMobile(berg->GetId());
}

TEST_F(Chart, RelationCodesByGameKind) {
  CMobileShip* other = AddShip(kClass38Gunner, 0, ship->GetPosition());
  // 255 marks the player's own ship, apart from the codes for other ships.
  EXPECT_EQ(chart->RelationCode(*ship), 255);
  EXPECT_EQ(chart->RelationCode(*other), 1) << "the player's own nation is friendly";
  game.Rules().networkGame = true;
  // A network game colours by slot: the id is the slot.
  EXPECT_EQ(chart->RelationCode(*other), static_cast<int32_t>(other->GetId()) - 2);
  game.Rules().networkGame = false;
}

TEST_F(Chart, CoordinatesReadFromTheWorldsEdgesAndTheMouseTip) {
  const int32_t w = landWidth, hgt = game.Land()->GetWorldHeight();
  const struct Case {
    int32_t x, y;
    const char* longitude;
    const char* latitude;
  } cases[] = {{0, 0, "180W", "90N"}, {w / 2, hgt / 2, "0W", "0N"}, {w - 1, hgt - 1, "179E", "89S"}};
  // Degrees are cut to whole numbers, so the last unit before the east edge reads 179E and not
  // 180E, and the last before the south edge 89S. Zero in the middle reads as west and north.
  for (const Case& c : cases) {
    EXPECT_EQ(CWorldWnd::Longitude(c.x, w), c.longitude);
    EXPECT_EQ(CWorldWnd::Latitude(c.y, hgt), c.latitude);
  }
  EXPECT_EQ(CWorldWnd::Longitude(5, 0), "") << "no size, no divisor";

  // Over empty sea the tip shows the mouse's chart position.
  chart->ChartViewport().SetPosition({w / 2, hgt / 2});
  const plat::Point mouse{500, 400};
  HudToolTip tip;
  Draw(&mouse, &tip);
  plat::Point p = mouse;
  ASSERT_TRUE(CWorldWnd::ScreenToWorld(p, SeaViewRect, chart->ChartViewport()));
  EXPECT_EQ(tip.claimed, 1);
  EXPECT_EQ(tip.text, CWorldWnd::Longitude(p.x, w) + ", " + CWorldWnd::Latitude(p.y, hgt));
  // A text of 10 characters gives 10 / 20 + 2 = 2 lines, a width of 50 / 2 + 8 = 33 and a height
  // of 24. With the mouse right of and below the centre, that box runs from (467, 376) to (500,
  // 400).
  const int32_t n = static_cast<int32_t>(tip.text.size()), lines = n / 20 + 2;
  const int32_t width = 5 * n / lines + 4 * lines;
  EXPECT_EQ(tip.rect, (plat::Rect{500 - width, 400 - 12 * lines, 500, 400})) << "it opens toward the centre";

  // Over the player's ship the tip names it.
  plat::Point s{ship->GetPosition().x, ship->GetPosition().y};
  // With the view on the ship, its icon is at the chart's centre and the mouse is put exactly
  // there. A fresh tip is used because the first one is already claimed.
  chart->ChartViewport().SetPosition(ship->GetPosition());
  ASSERT_TRUE(CWorldWnd::WorldToScreen(s, SeaViewRect, chart->ChartViewport()));
  HudToolTip shipTip;
  Draw(&s, &shipTip);
  EXPECT_EQ(shipTip.text, "Captain Reed (Anglish) of theTern ");
}

TEST_F(Chart, IconsOutsideTheirClipAreNotDrawn) {
  const uint16_t before = *frame.GetPixelAddress(130, 100);
  // An icon that would cross the edge is refused whole and not cut: at x = 131 its left side would
  // be 127, while at 132 it is 128 and just fits.
  EXPECT_FALSE(chart->DrawShipIcon(frame, SeaViewRect, {131, 100}, CWorldWnd::IconKind::kOrdinary, false, 255))
      << "131 - 4 < 128";
  EXPECT_EQ(*frame.GetPixelAddress(130, 100), before);
  EXPECT_TRUE(chart->DrawShipIcon(frame, SeaViewRect, {132, 100}, CWorldWnd::IconKind::kOrdinary, false, 255));
  EXPECT_FALSE(chart->DrawShipIcon(frame, SeaViewRect, {300, 100}, CWorldWnd::IconKind::kMerchant, false, 2))
      << "no merchant icon for code 2";
  // The port icon reaches 8 pixels above its point, so y = 7 is refused and y = 8 is the first
  // that fits.
  EXPECT_FALSE(chart->DrawPortIcon(frame, SeaViewRect, {300, 7}, 1, false)) << "its top would be at -1";
  EXPECT_TRUE(chart->DrawPortIcon(frame, SeaViewRect, {300, 8}, 1, false));
}

TEST_F(Chart, TheWorldsTickAsksTheChartToDiscoverPortsAndTheNextDrawClearsTheRequest) {
  CWorld* world = game.World();
  ASSERT_NE(world, nullptr);
  // Clears a request left from setting up, so the 1 seen below can come only from the tick.
  Draw();
  ASSERT_EQ(chart->discoveryRequest, 0);
  world->chartX = world->chartY = 0;  // the ship is far from where the chart last asked
  // One past the due time, so the check is sure to run.
  world->Tick(world->nextChartTick + 1, false);
  EXPECT_EQ(chart->discoveryRequest, 1);
  Draw();
  EXPECT_EQ(chart->discoveryRequest, 0);
  // nextChartTick is read again here, so the check is due once more and only the unmoved ship
  // holds the request back.
  world->Tick(world->nextChartTick + 1, false);
  EXPECT_EQ(chart->discoveryRequest, 0) << "the ship has not moved since";
}

TEST_F(Chart, EachTickOfTheChartStateKeepsItOnTheShipOnlyWhileItFollows) {
  const IntPoint at = ship->GetPosition();
  struct Case {
    uint8_t follow;
    IntPoint expected;
  };
  // The view starts 3000 units east of the ship: without following it stays there, and with
  // following the tick brings it back.
  const Case cases[] = {{0, {at.x + 3000, at.y}}, {1, at}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.follow));
    chart->followPlayer = c.follow;
    chart->ChartViewport().SetPosition({at.x + 3000, at.y});
    game.ProcessTick(0);
    EXPECT_EQ(Followed(), c.expected);
  }
  chart->followPlayer = 0;
}

TEST_F(Chart, TheStatusLineStaysInSightOverTheChartAndItsTimeRunsOn) {
  CHighSeaWnd* seaView = h.windows().SeaView();
  ASSERT_NE(seaView, nullptr);
  const plat::Point inBand{SeaViewRect.left + 2, kStatusBandRect.top + 2};
  auto bandPixels = [&] {
    std::vector<uint16_t> pixels;
    for (int x = inBand.x; x < inBand.x + 4; ++x) pixels.push_back(*frame.GetPixelAddress(x, inBand.y));
    return pixels;
  };
  // Goes through the windows object and not the fixture's Draw(), which calls the chart window
  // alone, because the status band is part of what is tested.
  ASSERT_TRUE(h.windows().DrawChart(frame, nullptr, nullptr));
  const std::vector<uint16_t> plain = bandPixels();
  game.ShowStatusMessage("Land ho!", 32);
  const uint16_t ticks = seaView->messageTicksLeft;
  // More than one tick must be left, or the next draw would already end the message and the band
  // could not be compared.
  ASSERT_GT(ticks, 1);
  ASSERT_TRUE(h.windows().DrawChart(frame, nullptr, nullptr));
  // Each chart frame drawn here uses up one tick of the message.
  EXPECT_EQ(seaView->messageTicksLeft, ticks - 1);
  const std::vector<uint16_t> shown = bandPixels();
  EXPECT_NE(shown, plain) << "the band is drawn over the chart";
  EXPECT_NE(std::count(shown.begin(), shown.end(), uint16_t{0}), 0);
  // Cut to the last tick, so a single draw has to end the message and clear its text.
  seaView->messageTicksLeft = 1;
  ASSERT_TRUE(h.windows().DrawChart(frame, nullptr, nullptr));
  EXPECT_TRUE(seaView->messageText.empty()) << "its time ran out over the chart";
}

TEST_F(Chart, EveryFramePaintsTheWholeAreaAndEachZoomShowsItsOwnPicture) {
  // A colour no picture of the chart has: whatever keeps it was not painted this frame.
  constexpr uint16_t kUnpainted = 0xF81F;
  const struct World {
    uint32_t across, down;
    const char* what;
  } worlds[] = {{64, 48, "a world smaller than every view"}, {1024, 768, "a world larger than the nearest views"}};
  for (const World& w : worlds) {
    ASSERT_NO_FATAL_FAILURE(LoadSea(w.across, w.down));
    const int32_t width = landWidth, height = game.Land()->GetWorldHeight();
    // The middle, the west seam, the corner by the east seam and the top edge, and a place by the
    // bottom edge, so both the wrap and the ends of the world come into view.
    const IntPoint places[] = {{width / 2, height / 2}, {10, height / 2}, {width - 10, 10}, {width / 3, height - 10}};
    for (const IntPoint& at : places) {
      // Started anew for each place, so a picture is compared with the other zooms of the same
      // spot and not with other spots.
      std::vector<std::vector<uint16_t>> pictures;
      for (int32_t level = 0; level < CWorldWnd::kZoomLevels; ++level) {
        SCOPED_TRACE(std::string(w.what) + ", at " + std::to_string(at.x) + "," + std::to_string(at.y) +
                     ", zoom level " + std::to_string(level));
        while (chart->ZoomLevel() != level) h.windows().CycleChartZoom(1);
        chart->ChartViewport().SetPosition(at);
        ASSERT_TRUE(frame.FillRect(0, 0, 640, 480, 0xFF, 0x00, 0xFF));
        ASSERT_EQ(*frame.GetPixelAddress(300, 200), kUnpainted);
        Draw();
        const std::vector<uint16_t> pixels = AreaPixels();
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), kUnpainted), 0);
        for (const std::vector<uint16_t>& other : pictures) EXPECT_NE(pixels, other) << "another zoom, another picture";
        pictures.push_back(pixels);
      }
    }
  }
}

TEST_F(Chart, AFrameOfTheChartAndOfItsRadarSquare) {
  chart->LoadRadarFrame(game.DataFolder(), false, true);
  chart->showPortNames = chart->showShipNames = 1;
  // From 70 to 35 units a pixel, so the second ship, 400 units east and 200 south, shows about 11
  // pixels right of and 5 below the player's.
  h.windows().CycleChartZoom(-1);
  const IntPoint at{ship->GetPosition().x + 400, ship->GetPosition().y + 200};
  CMobileShip* other = AddShip(kClass74Gunner, 5, at);
  ASSERT_TRUE(game.Mobiles()->RebuildActiveSet());
  h.windows().CentreChartOnPlayerShip();
  const plat::Point mouse{200, 300};
  HudToolTip tip;
  plat::Point s{at.x, at.y};
  ASSERT_TRUE(CWorldWnd::WorldToScreen(s, SeaViewRect, chart->ChartViewport()));
  // The picture without the ship is drawn first here, so that the frame saved at the end has the
  // ship in it.
  other->SetPosition({at.x, at.y + 30000});
  ASSERT_TRUE(game.Mobiles()->RebuildActiveSet());
  Draw(&mouse, &tip);
  const uint16_t without = *frame.GetPixelAddress(s.x, s.y);
  other->SetPosition(at);
  ASSERT_TRUE(game.Mobiles()->RebuildActiveSet());
  // The first draw may have claimed the tip, so it is emptied before it is used again.
  tip = {};
  Draw(&mouse, &tip);
  EXPECT_NE(*frame.GetPixelAddress(s.x, s.y), without) << "the second ship's icon";
  ASSERT_TRUE(h.windows().DrawRadar(frame, nullptr, &tip));
  // 620 - 10 = 610 is more than 608, so this pixel lies inside the zoom corner.
  EXPECT_NE(*frame.GetPixelAddress(620, 10), 0u) << "the zoom button";
  Save("chart.bmp");
}

}  // namespace
