// The loading screen, the briefing and the result pages of the chart window: what each draws
// and where, the button's pages and ways on, clicks beside it, a missing picture, the score
// table's rankings, and a campaign played from the briefing to the next mission, a retry and
// the front end.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/Game.h"
#include "core/Mission.h"
#include "core/VeyraApp.h"
#include "frontend/GameWindows.h"
#include "graphics/Dib.h"
#include "net/NetHandler.h"
#include "platform/DeviceContext.h"
#include "platform/Font.h"
#include "platform/System.h"
#include "tests/harness/CampaignFixture.h"
#include "tests/harness/GameHarness.h"
#include "windows/WorldWnd.h"

namespace {

// The screens draw in 16-bit colour, so these are packed the same way and can be compared with a
// frame's pixels by plain equality.
constexpr uint16_t kLightYellow = plat::rgb565(230, 220, 50);
constexpr uint16_t kLoadingGold = plat::rgb565(135, 128, 10);
constexpr uint16_t kLeaderRed = plat::rgb565(255, 0, 0);
// Near the middle of the button, whose clickable pixels run from 514 to 619 across and from 440 to
// 461 down, as the click test below pins.
constexpr plat::Point kButton{567, 451};

using Pixels = std::set<std::pair<int32_t, int32_t>>;

// Checks what is on the screen by reading the back buffer: pictures are compared pixel by pixel
// with the file they come from, and texts with the same text drawn on a blank image. A test must
// call Draw after a change before it reads the frame.
struct Screens : harness::CampaignFixture {
  CWorldWnd& Chart() { return *h.windows().Chart(); }
  CDib& Frame() { return *game.BackBuffer(); }
  // A campaign mission loaded and on its briefing.
  void Play(int32_t side, uint32_t mission) {
    // A fatal failure in the base's Play leaves only that function, so the wrapper is needed to
    // stop here too before the chart is looked up.
    ASSERT_NO_FATAL_FAILURE(CampaignFixture::Play(side, mission));
    ASSERT_NE(h.windows().Chart(), nullptr);
  }
  // The mission's entry read from our own text instead of the sample's.
  void UseMissionText(const std::string& text) {
    // The new text takes effect only through SetUpMission, which builds the briefing again from
    // it. The chart must exist already, so Play comes first.
    ASSERT_TRUE(Chart().MissionText().LoadFromBytes({text.begin(), text.end()}));
    Chart().SetUpMission();
  }
  void Draw() { game.Render(false, {-1, -1}); }
  void Save(const std::string& name) {
    const std::string path = harness::MakeTempFolder("mission-screens") + "/" + name;
    EXPECT_TRUE(h.SaveScreen(path)) << path;
  }
  // Reads from the data folder set at the time of the call, so a test that changes the folder must
  // fetch its pictures beforehand. The reference stays good when more pictures are added, since
  // the vector moves only the pointers.
  const CDib& Picture(const std::string& name) {
    pictures.push_back(std::make_unique<CDib>());
    EXPECT_TRUE(pictures.back()->LoadFromBaggage(game.DataFolder() + name, false)) << name;
    return *pictures.back();
  }
  std::vector<std::unique_ptr<CDib>> pictures;
  // Whether the frame shows the keyed image at a place: most of its own pixels are there.
  bool Shows(const CDib& image, plat::Point at) {
    // Pixels of the key colour 0x07E0 are left out, as the frame shows through them. Eight tenths
    // of the rest must match, which leaves room for a label drawn over the image: of 100 own
    // pixels 80 are enough and 79 are not. An image of nothing but key colour never counts as
    // shown.
    uint32_t own = 0, same = 0;
    for (uint32_t y = 0; y < image.rows(); ++y)
      for (uint32_t x = 0; x < image.width(); ++x) {
        const uint16_t p = *image.GetPixelAddress(static_cast<int32_t>(x), static_cast<int32_t>(y));
        if (p == 0x07E0) continue;
        ++own;
        same += *Frame().GetPixelAddress(at.x + static_cast<int32_t>(x), at.y + static_cast<int32_t>(y)) == p;
      }
    return own > 0 && same * 10 >= own * 8;
  }
  // Right and bottom are exclusive. The coordinates are those of the whole image and not of the
  // rectangle, so sets taken from two images of the same layout can be compared directly.
  Pixels Coloured(const CDib& dib, const plat::Rect& r, uint16_t colour) {
    Pixels out;
    for (int32_t y = r.top; y < r.bottom; ++y)
      for (int32_t x = r.left; x < r.right; ++x)
        if (*dib.GetPixelAddress(x, y) == colour) out.insert({x, y});
    return out;
  }
  // The pixels a text in a colour sets in a rectangle of a blank frame, with the screens' font.
  Pixels Rendered(const std::string& text, const plat::Rect& rect, uint32_t format, uint16_t colour,
                  const plat::Rect& within) {
    CDib blank;
    // The same size as the screen, so that a text laid out in the same rectangle falls on the same
    // pixels.
    EXPECT_TRUE(blank.Create(640, 480) && blank.SelectIntoMemoryDC());
    plat::DeviceContext& dc = blank.memoryDC();
    // Size and face must be those the screens use, scaled by the same setting; any other glyph
    // shape would make the exact comparison in ShowsText fail.
    const plat::Font font =
        plat::Font::createPointFont(static_cast<int32_t>(game.settings.fontScale * 100), "Arial");
    dc.selectFont(font);
    dc.setBkMode(plat::BkMode::Transparent);
    // Widens the 5, 6 and 5 bit fields back to bytes with the low bits zero, so that packing them
    // again gives the same colour: full red is 31, becomes 248, and its top five bits are 31
    // again. Coloured looks for equality, so a colour off by one step would find nothing.
    const plat::ColorRef ref = plat::rgb(static_cast<uint8_t>((colour >> 11) << 3),
                                         static_cast<uint8_t>(((colour >> 5) & 0x3F) << 2),
                                         static_cast<uint8_t>((colour & 0x1F) << 3));
    dc.setTextColor(ref);
    dc.drawText(text, rect, format);
    return Coloured(blank, within, colour);
  }
  // Whether the frame shows exactly this text, in this colour, within the band.
  bool ShowsText(const std::string& text, const plat::Rect& rect, uint32_t format, uint16_t colour,
                 const plat::Rect& band) {
    // The rectangle lays the text out and the band limits what is compared. The sets must be
    // equal, so a neighbouring text of the same colour inside the band fails the check. An empty
    // wanted set is refused, or a text lying outside the band would match a bare frame.
    const Pixels want = Rendered(text, rect, format, colour, band);
    return !want.empty() && Coloured(Frame(), band, colour) == want;
  }
};

// A mission text of our own: one section with a page break or not, and a number of lines.
std::string MissionText(bool twoPages, int lines, const std::string& success = "Well done.") {
  // The section name is the one looked up for side 0, mission 1; a test that plays another mission
  // of that side has to replace it.
  std::string t = "[Header]\nVersion = 0\n[A01]\nMission_Name = Our Test\nMission_Text\n{\nFirst page.\n";
  if (twoPages) t += "<PAGE BREAK>\nSecond page.\n";
  t += "}\nMission_Success\n{\n" + success + "\n}\nMission_Failure\n{\nLost.\n}\n";
  t += "Number = " + std::to_string(lines) + "\n";
  // The key is a single character counted up from '0', so goals 1 to 9 have their digit and the
  // tenth has ':', the character after '9'.
  for (int n = 1; n <= lines; ++n) t += std::string(1, static_cast<char>('0' + n)) + " = Goal " + std::to_string(n) + "\n";
  return t;
}

TEST_F(Screens, TheLoadingScreenShowsTheNewestTextAndIsDrawnAgainOnlyForANewOne) {
  for (const bool network : {false, true}) {
    // Set before the world is created, because the first progress text already depends on it.
    game.Rules().networkGame = network;
    game.CreateWorld();
    ASSERT_EQ(game.flow.state, kStateLoading);
    EXPECT_EQ(game.flow.loadingProgress.front(), network ? "Waiting for server to launch..." : "Starting Load");
    Draw();
    const CDib& loading = Picture("GameMenus\\front\\loading.bmp");
    EXPECT_TRUE(Shows(loading, {0, 0}));
    const plat::Rect line{109, 458, 530, 479};
    const Pixels first = Coloured(Frame(), line, kLoadingGold);
    EXPECT_FALSE(first.empty()) << "the newest text, in gold";
    if (!network) Save("loading.bmp");
    // Between texts nothing is drawn: the frame keeps what it holds.
    *Frame().GetPixelAddress(5, 5) = 0x1234;
    Draw();
    EXPECT_EQ(*Frame().GetPixelAddress(5, 5), 0x1234);
    // Draws by itself: the marker pixel is checked with no call to Draw in between.
    game.ShowLoadingProgress("Loading...Mission ships");
    EXPECT_EQ(*Frame().GetPixelAddress(5, 5), *loading.GetPixelAddress(5, 5)) << "a new text draws it again";
    EXPECT_NE(Coloured(Frame(), line, kLoadingGold), first);
    game.DestroyWorld();
  }
}

// The three objectives end at row 400, so a bullet there tells whether the shown page carries
// them. With two pages the first click only turns the page and the state stays at loading; the
// click on the last page puts to sea.
TEST_F(Screens, ABriefingOfOneOrTwoPagesStartsTheMissionFromItsLastPage) {
  const CDib& bullet = Picture("ShipInterface\\Mission_Bullet.bmp");
  const CDib& box = Picture("ShipInterface\\Mission_LargeBox.bmp");
  const struct Case {
    bool twoPages;
    const char* firstLabel;
  } cases[] = {{false, "Start"}, {true, "Next Page"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.twoPages ? "two pages" : "one page");
    Play(0, 1);
    UseMissionText(MissionText(c.twoPages, 3));
    EXPECT_EQ(Chart().BriefingTexts().title, "Our Test");
    Draw();
    EXPECT_TRUE(Shows(box, {534, 431}));
    EXPECT_TRUE(ShowsText(c.firstLabel, CWorldWnd::kButtonRect, plat::dt::Center | plat::dt::VCenter | plat::dt::SingleLine,
                          kLightYellow, CWorldWnd::kButtonRect));
    EXPECT_EQ(Shows(bullet, {20, 400}), !c.twoPages) << "the objectives stand on the last page";
    if (c.twoPages) {
      Save("briefing-page1.bmp");
      h.Click(kButton);
      EXPECT_EQ(game.flow.state, kStateLoading);
      EXPECT_EQ(Chart().PageShown(), 1);
      Draw();
      Save("briefing-page2.bmp");
      EXPECT_TRUE(Shows(bullet, {20, 400}));
      EXPECT_TRUE(ShowsText("Start", CWorldWnd::kButtonRect, plat::dt::Center | plat::dt::VCenter | plat::dt::SingleLine,
                            kLightYellow, CWorldWnd::kButtonRect));
    }
    h.Click(kButton);
    EXPECT_EQ(game.flow.state, kStateSeaView);
    EXPECT_FALSE(Chart().HasBriefingPicture()) << "gone once the mission starts";
    game.DestroyWorld();
  }
}

TEST_F(Screens, TheObjectiveLinesEndAtRow400AndGrowUpward) {
  const CDib& bullet = Picture("ShipInterface\\Mission_Bullet.bmp");
  Play(0, 1);
  const struct Case {
    int lines;
    int firstRow;
  } cases[] = {{10, 220}, {1, 400}, {0, 420}};
  // The first row is 420 - 20 * lines: 220 for ten, 400 for one, and 420, below the last row, for
  // none. The cases go from most to fewest, so a bullet left over from the case before would be
  // caught.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    UseMissionText(MissionText(false, c.lines));
    ASSERT_EQ(Chart().BriefingTexts().objectives.size(), static_cast<size_t>(c.lines));
    Draw();
    // Starts two rows above the highest expected bullet, so that lines growing too far upward are
    // noticed as well.
    for (int y = 180; y <= 400; y += 20) EXPECT_EQ(Shows(bullet, {20, y}), y >= c.firstRow) << "row " << y;
    if (c.lines > 0) {
      const int y = c.firstRow;
      // The rectangle reaches to the bottom of the screen but the band is one row of 20 high,
      // which keeps the goals below it out of the comparison.
      EXPECT_TRUE(ShowsText("Goal 1", {49, y, 530, 480}, plat::dt::SingleLine, kLightYellow, {40, y, 530, y + 20}));
    }
  }
}

TEST_F(Screens, ClicksBesideTheButtonDoNothingOnTheBriefingAndTheResult) {
  // The first four lie one pixel outside the left, right, bottom and top edges; the last two are
  // far away.
  const plat::Point beside[] = {{513, 450}, {620, 450}, {567, 462}, {567, 439}, {300, 300}, {5, 5}};
  Play(0, 1);
  UseMissionText(MissionText(true, 2));
  for (const plat::Point p : beside) h.Click(p);
  EXPECT_EQ(game.flow.state, kStateLoading);
  EXPECT_EQ(Chart().PageShown(), 0);
  h.Click({514, 440});  // the top-left corner belongs to it
  EXPECT_EQ(Chart().PageShown(), 1);
  // The bottom-right pixel still belongs to the button. The briefing is on its second and last
  // page by now, so this click starts the mission.
  h.Click({619, 461});
  ASSERT_EQ(game.flow.state, kStateSeaView);
  game.EndMission(false);
  for (const plat::Point p : beside) h.Click(p);
  EXPECT_EQ(game.flow.state, kStateMissionOver);
  EXPECT_EQ(Chart().ScreenCode(), CWorldWnd::kScreenLost);
}

TEST_F(Screens, TheLoadingScreenTakesNoClick) {
  game.CreateWorld();
  ASSERT_EQ(game.flow.loading, 1);
  // The chart window is brought up by hand while loading is still pending, so the button's place
  // is clicked with the window there.
  h.windows().ShowPlayWindow(PlayWindowsUi::PlayWindow::World, true);
  h.Click(kButton);
  EXPECT_EQ(game.flow.state, kStateLoading) << "no mission goes to sea before it is loaded";
}

TEST_F(Screens, TheWonPageShowsTheStatisticsUnlessTheCampaignIsFinished) {
  const CDib& box = Picture("ShipInterface\\Mission_SmallBox.bmp");
  constexpr uint32_t kRight = plat::dt::Right | plat::dt::SingleLine;
  // With no space to break at, it would run on into the number column if it were not kept to its
  // rectangle, and the finished case expects that column empty.
  const std::string longText(60, 'w');  // one word, wider than the text's rectangle
  const struct Case {
    int32_t side;
    uint32_t mission;
    uint16_t bonus;
    bool finished;
    const char* file;
  } cases[] = {{0, 1, 250, false, "won.bmp"}, {0, 1, 0, false, nullptr}, {2, 12, 250, true, "won-finished.bmp"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mission) + " bonus " + std::to_string(c.bonus));
    Play(c.side, c.mission);
    // A pirate mission finds no section of its own and takes the file's first keys.
    UseMissionText(MissionText(false, 1, std::string("Long ") + longText));
    // The counters below are filled in only once the mission is at sea, and before EndMission,
    // which brings up the result page.
    h.Click(kButton);
    ASSERT_EQ(game.flow.state, kStateSeaView);
    PlayerSlot& p = game.players.slots[0];
    p.hostileShipsSunk = 3;
    p.hostileCrewKilled = 10;
    p.moneyEarned = 500;
    p.missionBonus = c.bonus;
    game.EndMission(true);
    ASSERT_EQ(Chart().ScreenCode(), CWorldWnd::kScreenWon);
    Draw();
    if (c.file != nullptr) Save(c.file);
    // Ten rows, 30 apart: row 0 at 100, row 8 with the bonus at 340 and row 9 with the total at
    // 370. The boxes start 4 pixels above their row.
    const auto row = [](int r) { return 100 + 30 * r; };
    const auto band = [&](int r) { return plat::Rect{390, row(r) - 4, 630, row(r) + 26}; };
    EXPECT_EQ(Shows(box, {576, row(0) - 4}), !c.finished);
    EXPECT_EQ(Shows(box, {576, row(8) - 4}), !c.finished && c.bonus != 0) << "no bonus: an empty row";
    if (!c.finished) {
      // Three ships at 57 make 171, and the 10 crew killed beside them bring it to 181.
      EXPECT_TRUE(ShowsText("181", {576, row(1), 620, 480}, kRight, kLightYellow, {570, row(1), 630, row(1) + 26}))
          << "57 a ship sunk beside the crew killed";
      // The two totals differ by exactly the bonus of 250, so it is counted once and leaves no
      // trace when it is zero.
      const std::string total = c.bonus != 0 ? "1050" : "800";
      EXPECT_TRUE(ShowsText(total, {576, row(9), 620, 480}, kRight, kLightYellow, {570, row(9), 630, row(9) + 26}));
      EXPECT_TRUE(ShowsText("Total paid", {400, row(9), 565, 580}, kRight, kLightYellow, {390, row(9), 570, row(9) + 26}));
      if (c.bonus == 0) {
        EXPECT_TRUE(Coloured(Frame(), band(8), kLightYellow).empty());
      }
    } else {
      for (int r = 0; r < 10; ++r) EXPECT_TRUE(Coloured(Frame(), {566, row(r), 630, row(r) + 26}, kLightYellow).empty());
    }
    game.ReturnToFrontEnd();
  }
}

TEST_F(Screens, TheSuccessTextRunsWideOnlyOnAFinishedCampaign) {
  const std::string words = "The squadron is taken and the sea lanes are ours again after a long and hard campaign.";
  for (const bool finished : {false, true}) {
    Play(0, finished ? 24 : 23);
    const std::string section = finished ? "A24" : "A23";
    std::string text = MissionText(false, 1, words);
    // The entry is found by its section name, so the five characters of "[A01]" give way to the
    // section of the mission being played.
    text.replace(text.find("[A01]"), 5, "[" + section + "]");
    UseMissionText(text);
    h.Click(kButton);
    game.EndMission(true);
    Draw();
    // Right of the narrow text and left of the statistics' labels.
    const bool wide = !Coloured(Frame(), {325, 160, 395, 400}, kLightYellow).empty();
    EXPECT_EQ(wide, finished) << "550 pixels wide after the last mission, else 310";
    game.DestroyWorld();
    game.ReturnToFrontEnd();
  }
}

TEST_F(Screens, AMissingPictureStillLeavesTheTextsAndTheButton) {
  // Fetched while the data folder still holds the pictures; after the change below it could not be
  // loaded.
  const CDib& largeBox = Picture("ShipInterface\\Mission_LargeBox.bmp");
  Play(0, 1);
  UseMissionText(MissionText(false, 1));
  // A data folder without the pictures: the briefing's and the result's do not load.
  const std::string data = game.DataFolder();
  game.SetDataFolder(h.root() + "/no-pictures");
  EXPECT_FALSE(Chart().SetUpMission());
  // One flat colour under everything, so that a single pixel away from the texts tells whether a
  // background was painted. It is read back from the frame to have it in the frame's own 16-bit
  // form.
  Frame().FillRect(0, 0, 640, 480, 10, 20, 30);
  const uint16_t ground = *Frame().GetPixelAddress(300, 200);
  Draw();
  EXPECT_EQ(*Frame().GetPixelAddress(300, 200), ground) << "the frame as it stood";
  EXPECT_FALSE(Coloured(Frame(), {100, 0, 540, 45}, kLightYellow).empty()) << "the title";
  // Still drawn though the folder now has no such file, so the chart uses the box it loaded
  // earlier.
  EXPECT_TRUE(Shows(largeBox, {534, 431}));
  h.Click(kButton);
  ASSERT_EQ(game.flow.state, kStateSeaView);
  game.EndMission(false);
  // Painted over again to wipe out the briefing, or its texts could pass for those of the result.
  Frame().FillRect(0, 0, 640, 480, 10, 20, 30);
  Draw();
  EXPECT_EQ(*Frame().GetPixelAddress(300, 200), ground);
  EXPECT_FALSE(Coloured(Frame(), {0, 110, 330, 160}, kLightYellow).empty()) << "You Failed!";
  EXPECT_TRUE(Shows(largeBox, {534, 431}));
  // DataFolder ends in a separator, as names are appended to it directly, while SetDataFolder is
  // given a path without one; the last character is therefore dropped.
  game.SetDataFolder(data.substr(0, data.size() - 1));
}

// A game that is no campaign mission ends on the score table.
struct ScoreTable : Screens {
  // Only prepares the ending: it starts a campaign mission, turns it into a network game while at
  // sea and names the players. The test sets its counters afterwards and calls EndMission itself.
  // There are names for at most six players.
  void EndAsNetworkGame(uint8_t players) {
    Play(0, 1);
    h.Click(kButton);
    game.Mission()->campaignMission = 0;
    game.Rules().networkGame = true;
    game.session.playerCount = players;
    const char* names[] = {"Ann", "Ben", "Cat", "Dan", "Eve", "Fay"};
    for (uint8_t i = 0; i < players; ++i) game.players.slots[i].name = names[i];
  }
  // Cells are 96 wide and 36 high, with columns 118 and rows 72 apart: column 3, row 0 is 388 to
  // 484 across and 60 to 96 down. The player's name fills the 36 pixels right under the value.
  plat::Rect Value(int c, int r) { return {34 + 118 * c, 60 + 72 * r, 130 + 118 * c, 96 + 72 * r}; }
  bool NameAt(int c, int r, const std::string& name, uint16_t colour) {
    const plat::Rect v = Value(c, r);
    const plat::Rect n = v.offset(0, 36);
    return ShowsText(name, n, plat::dt::Center | plat::dt::WordBreak | plat::dt::NoPrefix, colour, n);
  }
  bool ValueAt(int c, int r, const std::string& value, uint16_t colour) {
    const plat::Rect v = Value(c, r);
    return ShowsText(value, v, plat::dt::Center | plat::dt::VCenter | plat::dt::SingleLine, colour, v);
  }
};

TEST_F(ScoreTable, EachColumnRanksThePlayersByItsKeyTheLeaderInRed) {
  EndAsNetworkGame(3);
  // Given in slot order to Ann, Ben and Cat, so the ranking Ben, Cat, Ann differs from the slot
  // order and cannot come out by chance.
  const uint16_t sunk[] = {1, 3, 2};
  for (int i = 0; i < 3; ++i) game.players.slots[static_cast<size_t>(i)].hostileShipsSunk = sunk[i];
  game.EndMission(true);
  ASSERT_EQ(Chart().ScreenCode(), CWorldWnd::kScreenScores);
  Draw();
  Save("score.bmp");
  EXPECT_TRUE(NameAt(0, 0, "Ben", kLeaderRed));
  EXPECT_TRUE(ValueAt(0, 0, "3", kLeaderRed));
  EXPECT_TRUE(NameAt(0, 1, "Cat", kLightYellow));
  EXPECT_TRUE(NameAt(0, 2, "Ann", kLightYellow));
  // Ben's 3 ships at 250 make 750; with no shots fired the accuracy term adds nothing.
  EXPECT_TRUE(ValueAt(3, 0, "750", kLeaderRed)) << "250 points a ship";
  EXPECT_TRUE(NameAt(1, 0, "Ann", kLeaderRed)) << "no shots fired by anyone: slot order";
  EXPECT_TRUE(Shows(Picture("GameMenus\\Front\\multi5_strip2.BMP"), {34, 58 + 72 * 2}));
  h.Click(kButton);
  EXPECT_EQ(game.flow.state, kStateFrontEnd) << "the score table leads back to the front end";
}

// No ships are sunk here, so column 3 shows the accuracy term alone. It is a whole number: 5 of 10
// gives 1, 4 of 10 gives 0, and no shots at all gives 0 as well. Where both players have 0, Ann
// leads by slot order.
TEST_F(ScoreTable, TheAccuracyTermIsOneWhenAtLeastHalfTheShotsHit) {
  const struct Case {
    uint16_t fired, hit;
    const char* term;
  } cases[] = {{10, 5, "1"}, {10, 4, "0"}, {0, 0, "0"}, {3, 3, "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fired) + " fired, " + std::to_string(c.hit) + " hit");
    EndAsNetworkGame(2);
    game.players.slots[0].shotsFired = c.fired;
    game.players.slots[0].shotsHit = c.hit;
    game.EndMission(true);
    Draw();
    EXPECT_TRUE(NameAt(3, 0, "Ann", kLeaderRed));
    EXPECT_TRUE(ValueAt(3, 0, c.term, kLeaderRed));
    // EndAsNetworkGame switched this on, and the next round has to start as a campaign mission
    // again.
    game.Rules().networkGame = false;
    game.DestroyWorld();
    game.ReturnToFrontEnd();
  }
}

TEST_F(Screens, ACampaignRunsFromItsBriefingToTheNextMissionARetryAndTheFrontEnd) {
  Play(0, 1);
  Draw();
  Save("briefing.bmp");
  h.Click(kButton);
  ASSERT_EQ(game.flow.state, kStateSeaView);
  game.EndMission(true);
  ASSERT_EQ(game.flow.state, kStateMissionOver);
  Draw();
  h.Click(kButton);
  // The queue is emptied before the state is read, so that whatever the click posted has been
  // handled.
  h.Pump();
  ASSERT_EQ(game.flow.state, kStateLoading) << "the next mission's briefing";
  EXPECT_EQ(game.session.missionNumber, 2u);
  ASSERT_NE(h.windows().Chart(), nullptr);
  EXPECT_EQ(Chart().BriefingReady(), 1);
  h.Click(kButton);
  ASSERT_EQ(game.flow.state, kStateSeaView);
  game.EndMission(false);
  Draw();
  Save("failed.bmp");
  h.Click(kButton);
  h.Pump();
  ASSERT_EQ(game.flow.state, kStateLoading) << "the same mission again";
  // Winning moved the number from 1 to 2 and losing leaves it there. The mission's own index
  // counts from zero, so number 2 has index 1.
  EXPECT_EQ(game.session.missionNumber, 2u);
  EXPECT_EQ(game.Mission()->missionIndex, 1u);
}

TEST(MissionScreensNetwork, AMultiplayerGameGoesToSeaAtOnceAndTellsThePeersItIsReady) {
  harness::GameHarness h;
  ASSERT_TRUE(h.Start());
  h.Advance(5000);
  CNetHandler* net = harness::HostLobby(h, 3);
  ASSERT_NE(net, nullptr);
  ASSERT_FALSE(harness::StartHostedGame(h, *net).empty());
  ASSERT_NE(h.game().Mission(), nullptr) << h.system().capturedDebugOutput();
  EXPECT_EQ(h.game().flow.state, kStateSeaView) << "no briefing";
  bool ready = false;
  // All records are searched, since others may go out around the one wanted. Its second value
  // holds the slot above the low four bits and the status 2 within them: slot 0 gives 2, where
  // slot 1 would give 18.
  for (const harness::NetRecord& r : harness::RecordsOf(*net))
    ready = ready || (r.type == NET_CONNECT_STATUS_UPDATE && r.second == ((0u << 4) | 2));
  EXPECT_TRUE(ready) << "slot 0's readiness went to the peers";
  h.game().ReturnToFrontEnd();
}

}  // namespace
