// The sea view's mouse and keys, through the platform's input: heading orders, gunfire, the grab
// that pans the view, the keypad's anchors, ship and port pages, the task bar's icons and crew
// drags with the exact game messages they send, the reel state, and the hover tips.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/VeyraMessage.h"
#include "frontend/NationNames.h"
#include "platform/Keys.h"
#include "platform/System.h"
#include "sim/CrewMobileObject.h"
#include "sim/Land.h"
#include "sim/Port.h"
#include "sim/World.h"
#include "tests/windows/SeaViewTestSupport.h"
#include "windows/ResourceWnd.h"
#include "tools/sample/SampleLand.h"

namespace {

using seaviewtest::Posted;
using seaviewtest::SeaViewGame;

// Drives the sea view with synthetic mouse and key input and checks both what it sends and what it
// holds. A helper such as Click feeds the platform's input; the view answers by changing its own
// state or by sending game messages, which the fixture's observer appends to posted as they are
// dispatched. posted is never emptied by itself, so a test that acts several times clears it
// between steps or counts on from what is there. The game clock stands still, so ships stay where
// they were placed and only explicit Main().Tick() calls move the view. The tip tests instead draw
// one frame with a mouse point and read the tip that frame claimed.
constexpr uint32_t kToPort = 0x200;
// Both flags lie above the degrees: a heading of 0 to 359 fits in the nine bits below 0x200, so it
// can be OR-ed with them without a clash.
constexpr uint32_t kHeadingFlag = 0x400;

// Two headings matter here. Whether a click is worth an order is judged against the heading the
// crew already holds: (200, 5) is about 91.4 degrees, too near the held 90. The side of the turn
// is judged from the ship's own heading, which stays north because no tick runs. So 45 after 90
// carries no port flag, and 180, equally far both ways, goes to port.
TEST_F(SeaViewGame, AClickOnTheSeaTurnsThePlayersShipTowardItByTheShorterWay) {
  struct Case {
    const char* what;
    IntPoint offset;  // from the ship
    std::vector<Posted> sent;
  };
  // The ship heads north; each order becomes the crew's held heading, which the next click is
  // measured against.
  const Case cases[] = {
      {"east", {100, 0}, {{REQ_NEW_HEADING, 0, 90 | kHeadingFlag}}},
      {"east again, within the threshold of the held heading", {200, 5}, {}},
      {"north-east", {100, -100}, {{REQ_NEW_HEADING, 0, 45 | kHeadingFlag}}},
      {"south, the turn to port from north", {0, 150}, {{REQ_NEW_HEADING, 0, 180 | kToPort | kHeadingFlag}}},
      {"west", {-100, 0}, {{REQ_NEW_HEADING, 0, 270 | kToPort | kHeadingFlag}}},
      {"north-west, 359.6 rounds down", {-1, -143}, {{REQ_NEW_HEADING, 0, 359 | kToPort | kHeadingFlag}}},
  };
  // North has to be set explicitly, since the expected port flags in the table hold only for a
  // ship heading 0.
  ship->SetHeading(0.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    posted.clear();
    Click(ScreenOf({kShipAt.x + c.offset.x, kShipAt.y + c.offset.y}));
    std::vector<Posted> expected = c.sent;
    // The table leaves the first word 0; the ship's id, shifted into the high half, is filled in
    // here for each expected message.
    for (Posted& p : expected) p.first = ShipWord();
    EXPECT_EQ(posted, expected);
  }
  // Shows that the messages were handled as well as seen: the crew holds the last case's 359, the
  // whole degrees of about 359.6.
  EXPECT_EQ(ship->GetCrew()->GetOrderedHeading(), 359.0) << "the last order reached the crew";
}

TEST_F(SeaViewGame, NoOrderGoesForAShipTheViewDoesNotFollowNorWhileThePlayerWaits) {
  CMobileShip* other = AddShip(kClass38Gunner, {kShipAt.x + 150, kShipAt.y + 150});
  const plat::Point sea = ScreenOf({kShipAt.x + 100, kShipAt.y - 50});
  // The view now follows a ship that is not the player's, so the left and right clicks below must
  // both stay silent.
  Main().SetTrackedId(other->GetId());
  Click(sea);
  Click(sea, 1);
  EXPECT_TRUE(posted.empty()) << "neither a heading nor a broadside for another ship";
  Main().SetTrackedId(ship->GetId());
  h.process().ticking = 0;  // paused
  Click(sea);
  EXPECT_TRUE(posted.empty());
  h.process().ticking = 1;
  // The same point that gave nothing while paused now gives one order, which proves that the
  // pause, and not the place clicked, held it back.
  Click(sea);
  EXPECT_EQ(posted.size(), 1u);
}

TEST_F(SeaViewGame, TheRightButtonFiresABroadsideAndEndsAGrabInstead) {
  const plat::Point sea = ScreenOf({kShipAt.x + 100, kShipAt.y - 50});
  Click(sea, 1);
  EXPECT_EQ(posted, (std::vector<Posted>{{REQ_GUNFIRE, ShipWord(), 3u << 16}})) << "fire all, the panel's selection";
  posted.clear();
  // The grab has to be in force before the second right click, because the same button at the same
  // point fired a broadside a moment ago.
  ControlClick(ScreenOf(kShipAt));
  ASSERT_EQ(view->grabState, CHighSeaWnd::kGrabbed);
  Click(sea, 1);
  EXPECT_EQ(view->grabState, CHighSeaWnd::kNotGrabbed);
  EXPECT_EQ(h.system().capture(), nullptr);
  EXPECT_FALSE(h.system().cursorClipped());
  EXPECT_TRUE(posted.empty()) << "the grab's end fires nothing";
}

TEST_F(SeaViewGame, AControlClickGrabsTheFollowedShipAndTheNextClickGlidesItThere) {
  // A known cursor is set first so that the end of the grab can be seen to restore it rather than
  // some default.
  h.system().setCursor(156);
  ControlClick(ScreenOf(kShipAt));
  ASSERT_EQ(view->grabState, CHighSeaWnd::kGrabbed);
  EXPECT_EQ(h.system().capture(), view);
  EXPECT_EQ(h.system().cursor(), CHighSeaWnd::kGrabCursor);
  // The cursor is kept this far inside the sea view's edges, columns 128 to 640 and rows 0 to 480.
  // The margin grows with the ship's outline, so it is computed from the ship and not written as a
  // number.
  const int32_t margin = ship->GetOutlineSize().height + 12;
  EXPECT_EQ(h.system().cursorClip(), (plat::Rect{128 + margin, margin, 640 - margin, 480 - margin}));
  EXPECT_TRUE(posted.empty()) << "no page, no order";

  const plat::Point target{300, 200};
  Click(target);
  EXPECT_EQ(view->grabState, CHighSeaWnd::kGrabReleased);
  EXPECT_EQ(h.system().capture(), nullptr);
  EXPECT_EQ(h.system().cursor(), 156u) << "the cursor it replaced";
  EXPECT_FALSE(h.system().cursorClipped());
  EXPECT_TRUE(posted.empty());
  ASSERT_TRUE(Main().Panning());
  // The glide is spread over ticks of the view. The limit of 200 turns a pan that never ends into
  // a failed check below instead of a hang.
  for (int tick = 0; tick < 200 && Main().Panning(); ++tick) Main().Tick();
  // The ship has not moved in the world; ScreenOf reads the view's present origin, so this
  // measures how far the view slid beneath it.
  EXPECT_EQ(ScreenOf(ship->GetPosition()), target) << "the ship stands where the second click was";

  // A control-click on another ship takes the click and does nothing else.
  CMobileShip* other = AddShip(kClass18Gunner, WorldOf({450, 300}));
  ControlClick(ScreenOf(other->GetPosition()));
  // The state is still the one the finished grab left behind; a new grab would have made it
  // kGrabbed.
  EXPECT_EQ(view->grabState, CHighSeaWnd::kGrabReleased);
  EXPECT_TRUE(posted.empty());
  EXPECT_EQ(game.flow.state, kStateSeaView);
}

// The offset runs from the ship to the view's top-left corner, so it is minus the ship's place in
// the 512 x 480 view: key 5 gives (-256, -240), the exact middle. Keys 4 and 6 put the ship on row
// 256 rather than 240, so the middle row of the grid is not level.
TEST_F(SeaViewGame, TheKeypadPlacesTheFollowedShipOnTheViewsGrid) {
  struct Case {
    uint32_t key;
    plat::Point offset;
  };
  const Case cases[] = {{7, {-128, -120}}, {8, {-256, -120}}, {9, {-384, -120}}, {4, {-128, -256}}, {5, {-256, -240}},
                        {6, {-384, -256}}, {1, {-128, -360}}, {2, {-256, -360}}, {3, {-384, -360}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Lets the moved mark of the previous placement run out first; otherwise the check after the
    // key press could pass on the old mark.
    for (int tick = 0; tick < 4 && Main().Moved(); ++tick) Main().Tick();
    ASSERT_FALSE(Main().Moved());
    h.PressKey(plat::vk::Numpad0 + c.key);
    EXPECT_EQ(Main().Offset(), c.offset);
    EXPECT_TRUE(Main().Moved()) << "placed at once";
    EXPECT_FALSE(Main().Panning());
  }
  // In the chart the keys are the chart's.
  game.flow.state = kStateChart;
  h.PressKey(plat::vk::Numpad0 + 7);
  // Still the offset of key 3, the last case of the loop, so the 7 pressed in the chart did not
  // reach the view.
  EXPECT_EQ(Main().Offset(), (plat::Point{-384, -360}));
  EXPECT_TRUE(posted.empty());
}

TEST_F(SeaViewGame, AClickOnAShipOpensItsPageAndShowsItsText) {
  CMobileShip* other = AddShip(kClassMerchantLarge, {kShipAt.x + 150, kShipAt.y + 100});
  other->SetDescription("She rides low with Darn silver.");
  ui.ClearRecords();
  Click(ScreenOf(other->GetPosition()));
  EXPECT_EQ(ui.pages, (std::vector<int32_t>{9})) << "the ship's page of the resource panel";
  EXPECT_EQ(ui.Real().Resource()->infoShipId(), other->GetId());
  EXPECT_EQ(game.flow.state, kStatePanelView);
  EXPECT_EQ(view->messageText, "She rides low with Darn silver.");
  // The text has 31 characters, under the forty that would add more time, and no frame has been
  // drawn since to count it down.
  EXPECT_EQ(view->messageTicksLeft, 32);
  EXPECT_TRUE(posted.empty()) << "a click on a ship gives no heading";

  // Launches and canoes have no page; the click is still taken.
  game.ShowSeaView();
  for (int32_t classCode : {kClassLaunch, kClassCanoe}) {
    SCOPED_TRACE(classCode);
    // The class code also picks the row, so the second boat does not stand on the first, which is
    // still in play.
    CMobileObject* boat = AddMobile(classCode, {kShipAt.x - 120, kShipAt.y + 60 * (classCode - 8)});
    ui.ClearRecords();
    Click(ScreenOf(boat->GetPosition()));
    EXPECT_TRUE(ui.pages.empty());
    EXPECT_EQ(game.flow.state, kStateSeaView);
    EXPECT_TRUE(posted.empty());
  }
}

TEST_F(SeaViewGame, TheOfficersIconsOpenTheirPagesAndTheTaskBarTakesItsClicks) {
  for (uint32_t icon = 0; icon < 5; ++icon) {
    SCOPED_TRACE(icon);
    // Opening a page leaves the game in the panel view, so each round has to return to the sea
    // view before its click.
    game.ShowSeaView();
    ui.ClearRecords();
    Click({SeaViewRect.left + kIconX[icon] + 5, 450});
    // Pages 4 to 8 belong to the icons in order, from 4 for the first icon to 8 for the fifth.
    EXPECT_EQ(ui.pages, (std::vector<int32_t>{static_cast<int32_t>(4 + icon)}));
    EXPECT_EQ(game.flow.state, kStatePanelView);
  }
  game.ShowSeaView();
  // Below row 426 the bar takes a click that hits nothing; at row 426 it falls through to the
  // sea and turns the ship.
  const int32_t emptyX = SeaViewRect.left + 100;
  Click({emptyX, 427});
  EXPECT_TRUE(posted.empty());
  Click({emptyX, 426});
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].type, static_cast<uint32_t>(REQ_NEW_HEADING));
  posted.clear();

  // A damage indicator shows its one-item menu until the next click, which does nothing more.
  Click({SeaViewRect.left + kIconX[2] + 5, 438});
  EXPECT_EQ(view->damagePopup, "Hull Damage");
  // This point would otherwise turn the ship: it lies due east, while the order from the click at
  // row 426 was for roughly 220 degrees. Silence therefore shows that closing the menu used up the
  // click.
  Click(ScreenOf({kShipAt.x + 100, kShipAt.y}));
  EXPECT_EQ(view->damagePopup, "");
  EXPECT_TRUE(posted.empty());
}

// A column's value is its height above the baseline, 467 minus the cursor's row, held between 0
// and the column's height. Row 447 gives 20, row 100 would give 367 but stops at 33, and row 479
// stops at 0. The message packs the value in bits 0 to 5, the reserve's 66 from bit 6 and the
// column from bit 13, so the sails' case is 20 + 4224 + 16384 = 20628.
TEST_F(SeaViewGame, DraggingACrewColumnAsksForThatManyMenOnItsJob) {
  struct Case {
    const char* what;
    int32_t column;
    int32_t releaseY;
    uint32_t value;
  };
  // A 38-gunner's columns stand 33, 33, 40, 33 and 40 pixels high over the reserve's 66; the
  // cursor keeps to the column while it drags.
  const Case cases[] = {
      {"sails, half way", 2, 467 - 20, 20},
      {"port guns, above the column's top", 0, 100, 33},
      {"repair, below the baseline", 3, 479, 0},
      {"marines, a few", 4, 467 - 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    posted.clear();
    const int32_t x = SeaViewRect.left + kCrewColumnX[static_cast<size_t>(c.column)] + 8;
    Press({x, 466});
    EXPECT_EQ(view->draggedColumn, c.column);
    EXPECT_EQ(h.system().capture(), view);
    const int32_t height = view->columnHeight[static_cast<size_t>(c.column)];
    // The clip is one pixel wide and its bottom is exclusive, so the cursor can stand on height +
    // 1 rows, one for each value from 0 to the full column.
    EXPECT_EQ(h.system().cursorClip(), (plat::Rect{x, 467 - height, x + 1, 468}));
    // The move strays 30 pixels sideways on purpose; only its row may count.
    Move({x + 30, c.releaseY});
    EXPECT_EQ(view->crewSliders[static_cast<size_t>(c.column)], c.value) << "the column follows the cursor";
    Release({x + 30, c.releaseY});
    EXPECT_EQ(view->draggedColumn, -1);
    EXPECT_FALSE(h.system().cursorClipped());
    EXPECT_EQ(posted, (std::vector<Posted>{{CHANGE_MEN_ON_JOB, ShipWord(),
                                            c.value | 66u << 6 | static_cast<uint32_t>(c.column) << 13}}));
    EXPECT_EQ(view->crewSliders[static_cast<size_t>(c.column)], c.value) << "the handler set the slider";
  }
  // The reserve column cannot be dragged; the click is the task bar's.
  posted.clear();
  Press({SeaViewRect.left + kCrewColumnX[5] + 8, 460});
  EXPECT_EQ(view->draggedColumn, -1);
  Release({SeaViewRect.left + kCrewColumnX[5] + 8, 460});
  EXPECT_TRUE(posted.empty());
}

TEST_F(SeaViewGame, LeavingTheSeaViewStatesEndsADragAsTheReleaseWould) {
  const int32_t x = SeaViewRect.left + kCrewColumnX[1] + 8;
  Press({x, 460});
  ASSERT_EQ(view->draggedColumn, 1);
  game.flow.state = kStateChart;
  // The state changed without any input, so the drag ends on this next mouse move. The move's own
  // row is what gets sent: 467 - 450 = 17, not the 7 of the press at row 460.
  Move({x, 450});
  EXPECT_EQ(view->draggedColumn, -1);
  EXPECT_EQ(h.system().capture(), nullptr);
  EXPECT_EQ(posted, (std::vector<Posted>{{CHANGE_MEN_ON_JOB, ShipWord(), 17u | 66u << 6 | 1u << 13}}));
  Release({x, 450});
  EXPECT_EQ(posted.size(), 1u) << "the later release does nothing more";
}

TEST_F(SeaViewGame, TheReelStateGoesOutForThePlayersShipInARunningMissionOnly) {
  // Any value but 0 will do; it makes the restart of the counter visible.
  view->passCounter = 7;
  ui.Real().SetSeaViewReelState(1);
  h.Pump();
  EXPECT_EQ(view->passCounter, 0) << "the marines' icon starts its reel again";
  ui.Real().SetSeaViewReelState(2);
  h.Pump();
  EXPECT_EQ(posted, (std::vector<Posted>{{GRAPPLING_LINE_REEL_STATE, ShipWord(), 1},
                                         {GRAPPLING_LINE_REEL_STATE, ShipWord(), 2}}));
  EXPECT_EQ(ui.Real().SeaViewReelState(), 2);
  posted.clear();
  CMobileShip* other = AddShip(kClass38Gunner, {kShipAt.x + 300, kShipAt.y});
  Main().SetTrackedId(other->GetId());
  // The view follows another ship for this call and the mission is halted for the next one, so
  // each call tests a single reason for silence. One pump after both is enough, because posted is
  // filled only when messages are dispatched.
  ui.Real().SetSeaViewReelState(1);
  Main().SetTrackedId(ship->GetId());
  game.flow.missionHalted = 1;
  ui.Real().SetSeaViewReelState(0);
  h.Pump();
  EXPECT_TRUE(posted.empty());
  EXPECT_EQ(ui.Real().SeaViewReelState(), 0) << "stored all the same";
}

// --- Hover tips ----------------------------------------------------------------------------------

struct SeaViewTips : seaviewtest::SeaViewFrames {

  // The tip the sea view claims for a play-screen point in one frame; empty when it claims none.
  std::string TipAt(plat::Point at) {
    // The tip must start unclaimed, since drawing leaves a tip alone once it has been claimed.
    tip = {};
    EXPECT_TRUE(ui.Real().DrawSeaView(frame, Main(), &at, tip));
    if (tip.claimed == 0) return {};
    // A task-bar tip stands above the crew counts.
    const plat::Rect opened = SeaViewTipRect(at, tip.text.size());
    EXPECT_EQ(tip.rect, view->TaskBarCodeUnder(at) != 0 ? view->ClearOfCrewCounts(opened) : opened);
    return tip.text;
  }
  void SetUp() override {
    SeaViewFrames::SetUp();
    // Added to the word rather than assigned, so the other options keep the values the game
    // started with.
    game.options.word |= GameOptions::kRemBars;
  }
};

TEST_F(SeaViewTips, TheTaskBarTheMetersAndTheShipsNameThemselves) {
  CMobileShip* other = AddShip(kClass18Gunner, {kShipAt.x + 150, kShipAt.y - 100}, 1);
  const CCrewMobileObject& crew = *ship->GetCrew();
  struct Case {
    plat::Point at;
    std::string tip;
  };
  // The points sit on either side of the edges. An icon's left edge itself gives nothing, while 1
  // and 23 pixels in both hit. The sails' column is 40 high, so row 427, which is 467 - 40, is
  // already outside. The padding blanks in the icon names are part of the text compared. The
  // player's ship shows its crew numbers; another ship's tip stops after the comma.
  const int32_t left = SeaViewRect.left;
  const Case cases[] = {
      {{left + kIconX[0] + 1, 450}, "Gunnery   "},
      {{left + kIconX[1] + 23, 467}, "Sailing   "},
      {{left + kIconX[3] + 12, 440}, "Marines   "},
      {{left + kIconX[4] + 12, 450}, "Reserves/ Men Below"},
      {{left + kIconX[0] + 1, 438}, "Damage to Guns"},
      {{left + kIconX[1] + 5, 435}, "Damage to Sails"},
      {{left + kIconX[2] + 5, 441}, "Damage to Hull"},
      {{left + kIconX[0], 450}, ""},  // the bounds are exclusive
      {{left + kCrewColumnX[0] + 5, 466}, "Men on Port Guns"},
      {{left + kCrewColumnX[2] + 5, 430}, "Men on Sails and Rigging"},
      {{left + kCrewColumnX[2] + 5, 427}, ""},  // above the 40-pixel column
      {{left + kCrewColumnX[5] + 5, 395}, "Men held in Reserve"},
      {{610, 20}, "Crew Readiness"},
      {{626, 9}, "Crew Efficiency"},
      {{638, 29}, "Crew Morale"},
      {{639, 20}, ""},
      {ScreenOf(kShipAt), ship->GetName() + " (Anglish) of theTern, " + std::to_string(crew.GetMen()) + " / " +
                              std::to_string(crew.GetCapacity()) + " crew"},
      {ScreenOf(other->GetPosition()), other->GetName() + " (Darn) of theGannet, "},
      {ScreenOf({kShipAt.x - 150, kShipAt.y - 150}), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tip);
    EXPECT_EQ(TipAt(c.at), c.tip) << c.at.x << ", " << c.at.y;
  }
  // A tip another window claimed first stays its own; no mouse, no tip.
  tip = {};
  tip.claimed = 1;
  tip.text = "Radar";
  const plat::Point over = ScreenOf(kShipAt);
  ui.Real().DrawSeaView(frame, Main(), &over, tip);
  EXPECT_EQ(tip.text, "Radar");
  tip = {};
  ui.Real().DrawSeaView(frame, Main(), nullptr, tip);
  EXPECT_EQ(tip.claimed, 0);
}

TEST_F(SeaViewTips, APortOnLandNamesItsNationItsRelationAndItsGarrison) {
  // A port of the Darn whose building stands two tiles north-east of the ship.
  std::string error;
  ASSERT_TRUE(seaviewtest::LoadOnePortLand(game, "Kestrel Bay", 33, 29, 2, error)) << error;
  // Tiles are 64 units wide, so this is the middle of the building's tile, (2144, 1888). The ship
  // at (2000, 2000) stands in tile 31, 31.
  const IntPoint onBuilding{33 * 64 + 32, 29 * 64 + 32};
  ASSERT_FALSE(game.Land()->IsSeaAt(onBuilding, 1));
  const CPort* found = game.Land()->GetPortAtPoint(onBuilding);
  ASSERT_NE(found, nullptr);
  // Indexed directly by the result of GetRelation, so the order of these words must match its
  // codes 0, 1 and 2.
  const std::string relation[] = {"Neutral", "Friendly", "Hostile"};
  const uint32_t r = game.World()->GetRelation(found->GetNation(), ship->GetNation());
  EXPECT_EQ(TipAt(ScreenOf(onBuilding)), "The " + GetNationName(found->GetNation()) + " (" + relation[r] +
                                             ") port of Kestrel Bay, " +
                                             std::to_string(found->GetGarrison() == 0 ? 0 : 100) + "% Garrisoned");
  // A port with nothing to garrison counts 0 per cent, not a division by zero.
  CPort empty("Pale Rock", 0, 0, 2, 640, 320, 0, 3, -1);
  // This port is not part of the loaded land and cannot be pointed at, so its description is asked
  // for directly.
  EXPECT_EQ(view->DescribePort(empty, *ship), "The South Pirate (" +
                                                  relation[game.World()->GetRelation(3, ship->GetNation())] +
                                                  ") port of Pale Rock, 0% Garrisoned");
  // With a building but still no garrison the share must stay at 0 per cent; only the ending is
  // checked, as the rest of the text was compared above.
  empty.AddBuilding(1, 0);
  EXPECT_EQ(empty.GetGarrison(), 0u);
  EXPECT_NE(view->DescribePort(empty, *ship).find(", 0% Garrisoned"), std::string::npos);
}

}  // namespace
