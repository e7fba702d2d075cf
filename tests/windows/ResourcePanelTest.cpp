// The resource panel through the event queue: its page switch and back band, the captain's menu,
// the officer pages' figures and standing orders, the officers' remarks, and a picture of every
// page.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/Baggage.h"
#include "core/HudToolTip.h"
#include "core/Mission.h"
#include "platform/CrtRandom.h"
#include "resources/Resources.h"
#include "sim/Cargo.h"
#include "sim/CrewConditions.h"
#include "sim/MobileRecords.h"
#include "tests/windows/PlayWindowsFixture.h"
#include "windows/HighSeaWnd.h"
#include "windows/OfficerRemarks.h"
#include "windows/ResourceWnd.h"

namespace {

using namespace resource;

// A play window fixture with the resource panel and the ship's crew conditions at hand. Tests open
// a page with Open, click its rows through the platform's input, and then look at the panel's
// page, the crew conditions record, the posted messages or the pixels of a row after DrawPanel.
// The panel reaches the ship through the game's player pointers, so a test can take the ship away
// by setting those to null while orders stays readable.
struct ResourcePanel : playtest::PlayWindows {
  CResourceWnd* panel = nullptr;
  CCrewConditions* orders = nullptr;

  void SetUp() override {
    playtest::PlayWindows::SetUp();
    game.SetPlayerShipPointers(ship, ship, ship);
    ASSERT_NE(game.Mission(), nullptr);
    // The campaign decides which file the officers' remarks are read from, so the remark texts
    // expected below hold for campaign 0.
    game.Mission()->campaign = 0;
    // The text archive opens with a mission's load, which this game skipped.
    if (!IsBag1Open()) {
      ASSERT_TRUE(OpenBaggage(game.DataFolder()));
    }
    panel = h.windows().Resource();
    ASSERT_NE(panel, nullptr);
    orders = ship->GetCrewConditions();
    ASSERT_NE(orders, nullptr);
    // The observer set by the base fixture walks this list at each message, so types added now are
    // recorded without setting it again.
    recorded.push_back(REPAIR_CREW_EMPHASIS);
    recorded.push_back(CREW_ORDER);
    recorded.push_back(plat::msg::Command);
  }
  // A click on a panel row (at x within the panel) through the platform's input.
  void ClickRow(int row, int x = 64) { Click({x, kPanelRect.top + kRowHeight * row + 8}); }
  void Open(int32_t page) {
    // Asking for the page that is already open closes it, so the panel is closed first and the
    // request below opens the page in every case.
    if (panel->page() != kClosed) panel->SetPage(kClosed);
    game.ShowPanelPage(page);
    // A failed assertion leaves only this helper; the calling test runs on.
    ASSERT_EQ(panel->page(), page);
  }
  void DrawPanel() {
    // Clears what an earlier draw left, so two captures of a row differ only through what the
    // panel draws.
    frame.FillRect(0, 0, 640, 480, 0, 0, 0);
    h.windows().DrawResource(frame, nullptr, *game.ToolTip());
  }
  // The pixels of a panel row as drawn.
  std::vector<uint16_t> RowPixels(int row) {
    std::vector<uint16_t> pixels;
    for (int y = 0; y < kRowHeight; ++y)
      for (int x = 0; x < kPanelRect.width(); ++x) pixels.push_back(*frame.GetPixelAddress(x, kPanelRect.top + kRowHeight * row + y));
    return pixels;
  }
};

TEST_F(ResourcePanel, AskingForTheOpenPageClosesItAndTheBackBandLeadsToTheMenuOnlyFromIt) {
  Open(kCaptainsMenu);
  EXPECT_EQ(game.flow.state, kStatePanelView);
  // The menu has two columns of cells, each four rows high from row 4 on. Row 5 at x = 100 is
  // therefore the right cell of the first pair.
  ClickRow(5, 100);  // cell 1: the master's repair page
  EXPECT_EQ(panel->page(), kRepair);
  EXPECT_EQ(panel->previousPage(), kCaptainsMenu);
  ClickRow(2);  // the back band
  EXPECT_EQ(panel->page(), kCaptainsMenu);
  ClickRow(8, 10);  // cell 2: the boatswain's sailing page
  // The sailing page was reached from the menu, but this page was not. The back band therefore
  // closes the panel here, where it led back to the menu from the repair page.
  game.ShowPanelPage(kMarines);  // opened from outside
  ClickRow(1);
  EXPECT_EQ(panel->page(), kClosed);
  EXPECT_EQ(game.flow.state, kStateSeaView);
  // Row 0 is the page's, not the band's.
  Open(kSailing);
  ClickRow(0);
  EXPECT_EQ(panel->page(), kSailing);
  game.ShowPanelPage(kSailing);
  EXPECT_EQ(panel->page(), kClosed);
  EXPECT_EQ(game.flow.state, kStateSeaView);
}

TEST_F(ResourcePanel, TheSeaViewsOfficerIconFollowsThePageAndANetworkGameOpensOnlyTheRepairPage) {
  CHighSeaWnd* seaView = h.windows().SeaView();
  ASSERT_NE(seaView, nullptr);
  Open(kRepair);
  // selectedIcon counts from 1 and 0 stands for none, while iconFlash is indexed from 0. Icon 3
  // thus flashes at index 2.
  EXPECT_EQ(seaView->selectedIcon, 3u);
  EXPECT_EQ(seaView->iconFlash[2], 3);
  panel->SetPage(kCaptainsMenu);
  EXPECT_EQ(seaView->selectedIcon, 0u);
  panel->SetPage(kClosed);
  game.Rules().networkGame = true;
  for (int32_t page : {kCaptainsMenu, kProvisions, kPay}) {
    SCOPED_TRACE(page);
    // In a network game the request is turned into the repair page before it is compared with the
    // open one. That is why the second request for, say, the pay page finds the repair page open
    // and closes it.
    game.ShowPanelPage(page);
    EXPECT_EQ(panel->page(), kRepair);
    game.ShowPanelPage(page);
    EXPECT_EQ(panel->page(), kClosed);
  }
  game.Rules().networkGame = false;
}

TEST_F(ResourcePanel, EachCellOfTheCaptainsMenuOpensItsOfficersPage) {
  for (int cell = 0; cell < kOfficers; ++cell) {
    SCOPED_TRACE(cell);
    Open(kCaptainsMenu);
    // Cell 5, for example, is the right one of the third pair: row 4 + 4 * 2 + 1 = 13 and x = 64 +
    // 20 = 84.
    ClickRow(4 + 4 * (cell / 2) + 1, 64 * (cell % 2) + 20);
    EXPECT_EQ(panel->page(), kMenuCells[static_cast<size_t>(cell)].page);
  }
  Open(kCaptainsMenu);
  posted.clear();
  ClickRow(20);
  EXPECT_EQ(game.flow.state, kStateSeaView);
  // Row 20 left the menu for the sea view, so the menu is opened again for row 21.
  Open(kCaptainsMenu);
  ClickRow(21);
  // Runs the queue so that both commands have been dispatched, and so recorded, before they are
  // looked for.
  h.Pump();
  std::vector<uint32_t> commands;
  for (const plat::Message& m : posted)
    if (m.id == plat::msg::Command) commands.push_back(m.w);
  EXPECT_NE(std::find(commands.begin(), commands.end(), res::kCommandCargo), commands.end());
  EXPECT_NE(std::find(commands.begin(), commands.end(), res::kCommandAbandonShip), commands.end());
}

TEST_F(ResourcePanel, TheHoveredCellOfTheCaptainsMenuIsLitAndItsTitleTipOpensAboveTheMouse) {
  Open(kCaptainsMenu);
  struct Case {
    plat::Point at;  // in the panel
    const char* tip;  // none when null
  };
  // The points at y = 319 and y = 320 lie on either side of the cells' lower end, and y = 40 lies
  // above the first cell.
  const Case cases[] = {{{10, 70}, "1st Lt."}, {{70, 100}, "Master"}, {{100, 319}, "Cook"}, {{10, 320}, nullptr},
                        {{10, 40}, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at.y);
    const plat::Point mouse{kPanelRect.left + c.at.x, kPanelRect.top + c.at.y};
    // The system's cursor and the mouse point passed to the draw are kept the same, so the result
    // does not depend on which of them is read.
    h.system().setCursorPos(mouse);
    HudToolTip& tip = *game.ToolTip();
    // The game's tip is one object used by all cases. Without this reset, a claim from the case
    // before would still stand in a case that expects none.
    tip.claimed = 0;
    tip.text.clear();
    frame.FillRect(0, 0, 640, 480, 0, 0, 0);
    h.windows().DrawResource(frame, &mouse, tip);
    if (c.tip == nullptr) {
      EXPECT_EQ(tip.claimed, 0);
      continue;
    }
    EXPECT_EQ(tip.claimed, 1);
    EXPECT_EQ(tip.text, c.tip);
    const int n = static_cast<int>(std::string(c.tip).size());
    // The tip has its lower left corner at the mouse, is 12 pixels high and 5 wide per character:
    // "Master" takes 30.
    EXPECT_EQ(tip.rect, (plat::Rect{mouse.x, mouse.y - 12, mouse.x + 5 * n, mouse.y}));
  }
}

// A click on an order row stores the row's distance from the first choice. On the provisions and
// pay pages row 12 is 0, so row 16 gives 4; the marines' choices start a row lower, so row 17
// gives 4 there.
TEST_F(ResourcePanel, TheOfficersOrdersChangeTheCrewsConditionsRecord) {
  struct Case {
    const char* what;
    int32_t page;
    int viewRow;  // a tab clicked first, 0 for none
    int row;
    // Reads one value back from the record. The lambdas in the table capture nothing, which lets
    // them convert to this plain function pointer.
    uint8_t (*read)(const CCrewConditions&);
    uint8_t expected;
  };
  const Case cases[] = {
      {"luxuries", kProvisions, 10, 16, [](const CCrewConditions& c) { return c.GetLuxuries(); }, 4},
      {"rations", kProvisions, 11, 12, [](const CCrewConditions& c) { return c.GetRations(); }, 0},
      {"sail type", kSailing, 0, 17, [](const CCrewConditions& c) { return c.GetSailType(); }, 2},
      {"sail type row 18 ignored", kSailing, 0, 18, [](const CCrewConditions& c) { return c.GetSailType(); }, 2},
      {"repair priority", kRepair, 0, 18, [](const CCrewConditions& c) { return c.GetRepairPriority(); }, 3},
      {"discipline", kMarines, 9, 17, [](const CCrewConditions& c) { return c.GetDiscipline(); }, 4},
      {"patrol", kMarines, 10, 14, [](const CCrewConditions& c) { return c.GetPatrolFrequency(); }, 1},
      {"duty hours", kMarines, 11, 13, [](const CCrewConditions& c) { return c.GetDutyHours(); }, 0},
      {"starting", kMarines, 12, 16, [](const CCrewConditions& c) { return c.GetStarting(); }, 3},
      {"wages", kPay, 10, 16, [](const CCrewConditions& c) { return c.GetWages(); }, 4},
      {"prize money", kPay, 11, 13, [](const CCrewConditions& c) { return c.GetPrizeMoney(); }, 1},
  };
  // All cases work on the same record in the order of the table. The ignored sail type row relies
  // on this: it expects the 2 that the case before it set.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(c.page);
    if (c.viewRow != 0) ClickRow(c.viewRow);
    ClickRow(c.row);
    EXPECT_EQ(c.read(*orders), c.expected);
  }
  // Every order but the repair priority is a crew order for the ship, one a click (the refused
  // sail type too); the repair priority sends the repair emphasis with the ship's id.
  const auto crewOrders = std::count_if(posted.begin(), posted.end(), [&](const plat::Message& m) {
    return m.id == CREW_ORDER && m.w == First();
  });
  EXPECT_EQ(crewOrders, 10);
  const auto emphasis = std::find_if(posted.begin(), posted.end(), [](const plat::Message& m) { return m.id == REPAIR_CREW_EMPHASIS; });
  ASSERT_NE(emphasis, posted.end());
  EXPECT_EQ(emphasis->l, 3u);
}

TEST_F(ResourcePanel, TheClerksWagesReachTheCrewsMoraleInTheTicks) {
  Open(kPay);
  float targets[2] = {};
  for (int i = 0; i < 2; ++i) {
    // Rows 12 and 16 are the lowest and the highest of the five wage choices, 0 and 4.
    ClickRow(i == 0 ? 12 : 16);  // "Slave", then "Princely"
    // The ship's ticks: the targets are worked out anew on every eighth.
    for (int tick = 0; tick < 8; ++tick) orders->UpdateRatings();
    targets[i] = orders->GetTarget(2);
  }
  // Only the order of the two targets is checked, not their figures.
  EXPECT_LT(targets[0], targets[1]);
}

TEST_F(ResourcePanel, OrderClicksWithoutASailingShipDoNothing) {
  // Only the game's pointers are cleared. The ship itself stays, so its record can still be read
  // below to see that the click left the luxuries at 2.
  game.SetPlayerShipPointers(nullptr, nullptr, nullptr);
  Open(kProvisions);
  ClickRow(16);
  EXPECT_EQ(orders->GetLuxuries(), 2);
  DrawPanel();  // draws its "None" rows without a ship
}

TEST_F(ResourcePanel, EachOfficerPageShowsTheShipsStateAsItIsNow) {
  struct Case {
    const char* what;
    int32_t page;
    int row;
    std::function<void()> change;
  };
  // The changes are stored as functions and run only after the first picture is taken. The surgeon
  // and the powder upgrade are flipped instead of set, so that they differ from before whatever
  // the ship started with.
  const Case cases[] = {
      {"readiness", kCrewCondition, 8, [&] { orders->SetRating(0, 0.25f, false); }},
      {"hull integrity", kSailing, 8, [&] { ship->GetHull()->sections[0] = 0.2; }},
      {"sail integrity", kRepair, 9, [&] { ship->GetSails().SetCondition(0, 0.1); }},
      {"captain's wealth", kPay, 8, [&] { ship->GetCargo()->SetGold(12345); }},
      {"surgeon", kProvisions, 9, [&] { ship->SetSurgeon(!ship->HasSurgeon()); }},
      {"powder upgrade", kGunnery, 10, [&] { ship->GetGuns().SetPowderUpgrade(!ship->GetGuns().GetPowderUpgrade()); }},
      {"discipline", kMarines, 13, [&] { orders->SetDiscipline(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(c.page);
    DrawPanel();
    const std::vector<uint16_t> before = RowPixels(c.row);
    c.change();
    // The page is not opened again in between, so the new picture shows that the panel reads the
    // ship's state at each draw.
    DrawPanel();
    EXPECT_NE(RowPixels(c.row), before);
  }
}

TEST_F(ResourcePanel, APortraitClickPutsOneOfTheOfficersRemarksOnTheStatusLine) {
  CHighSeaWnd* seaView = h.windows().SeaView();
  ASSERT_NE(seaView, nullptr);
  struct Case {
    int32_t page;
    int row;
    const char* remarks[3];
  };
  const Case cases[] = {
      {kGunnery, 5, {"Guns run out and ready, sir.", "Powder's dry, Captain.", "We'll give them a broadside, sir."}},
      {kProvisions, 18, {"The galley fire is lit, sir.", "Stew again tonight, Captain.", "The biscuit has weevils, sir."}},
      {kPay, 4, {"The pay book is in order, sir.", "The men ask after their prize money.", "Wages are counted, Captain."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    Open(c.page);
    // Empties the line so that a remark left by an earlier case can't pass for this one's.
    seaView->messageText.clear();
    ClickRow(c.row);
    // The remark is drawn at random, so any of the officer's three lines will do.
    EXPECT_TRUE(std::find(std::begin(c.remarks), std::end(c.remarks), seaView->messageText) != std::end(c.remarks))
        << seaView->messageText;
  }
  // A campaign without a file says nothing.
  game.Mission()->campaign = 5;
  EXPECT_FALSE(panel->SayOfficerText(0));
}

// The text starts with the number of topics, then gives one count per topic, then the remarks,
// each topic's block closed by "--". Topics count from 0, so topic 1 has the count 1 and the block
// "only". The text promises eight topics but holds three blocks. No game is needed, hence the
// plain TEST.
TEST(OfficerRemarks, TheCountsLeadToTheRemarkAndNothingPastTheTextIsShown) {
  const std::string file =
      "8\n\n3\n1\n2\n2\n2\n2\n2\n1\n\n"
      "a0\na1\na2\n--\nonly\n--\nc0\nc1\n--\n";
  plat::CrtRandom random;
  // With a count of 1 there is one possible remark, so repeated draws have to agree.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(remarks::PickRemark(file, 1, random).remark, "only");
  // Topic 2 has its two lines; topic 3 is promised past the text's end.
  const remarks::Pick two = remarks::PickRemark(file, 2, random);
  EXPECT_TRUE(two.remark == "c0" || two.remark == "c1") << two.remark;
  // Topic 3 has a count of 2 but no block, and the result is an empty remark.
  EXPECT_TRUE(remarks::PickRemark(file, 3, random).remark.empty());
  // A topic the file does not hold, and one of count 0, draw nothing from the generator.
  const uint32_t before = random.state();
  EXPECT_FALSE(remarks::PickRemark(file, 8, random).drawn);
  EXPECT_FALSE(remarks::PickRemark("2\n\n0\n1\n\n--\nx\n--\n", 0, random).drawn);
  EXPECT_EQ(random.state(), before);
  // Lines end with CR LF as well.
  EXPECT_EQ(remarks::PickRemark("1\r\n\r\n1\r\n\r\nhello\r\n", 0, random).remark, "hello");
  EXPECT_EQ(remarks::FileOfCampaign(3), "Data Files\\SPirate_Officer_Text.dat");
  EXPECT_TRUE(remarks::FileOfCampaign(4).empty());
}

TEST_F(ResourcePanel, EveryPageIsDrawnToAPicture) {
  const std::string folder = harness::MakeTempFolder("resource-panel");
  // Walks the page ids as consecutive numbers from the menu to the pay page. The assertion in Open
  // reports a number that does not open as a page.
  for (int32_t page = kCaptainsMenu; page <= kPay; ++page) {
    SCOPED_TRACE(page);
    Open(page);
    DrawPanel();
    EXPECT_TRUE(plat::writeBmp24(folder + "/page-" + std::to_string(page) + ".bmp", frame.view()));
  }
}

}  // namespace
