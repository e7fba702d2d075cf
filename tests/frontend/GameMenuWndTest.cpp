// The front end as a player meets it: hot spots and lit pictures screen by screen, typing a
// captain's name, adding, deleting and picking captains, the campaign panels, starting a mission
// and leaving the program, all through the platform's input queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/Game.h"
#include "core/Mission.h"
#include "core/Roster.h"
#include "core/SaveFolder.h"
#include "core/VeyraApp.h"
#include "base/VeyraMessage.h"
#include "frontend/GameMenuWnd.h"
#include "frontend/GameWindows.h"
#include "graphics/Dib.h"
#include "platform/Files.h"
#include "platform/Keys.h"
#include "platform/System.h"
#include "tests/harness/GameHarness.h"
#include "tools/sample/ArchiveWriter.h"
#include "tools/sample/SampleBaggage.h"

namespace {

using Menu = CGameMenuWnd;
namespace vk = plat::vk;

// Inside the single-player button with or without the multiplayer entry beside it.
constexpr plat::Point kSinglePlayer{280, 280};
constexpr plat::Point kOptions{300, 350};
constexpr plat::Point kExit{300, 420};
// This point and the one for No also lie inside the main screen's exit button, so a click here on
// the main screen opens the exit screen with the pointer already over one of its answers.
constexpr plat::Point kExitYes{280, 420};
constexpr plat::Point kExitNo{350, 420};
constexpr plat::Point kRosterBack{60, 450};
constexpr plat::Point kPick{550, 450};
constexpr plat::Point kDelete{550, 150};
constexpr plat::Point kCreate{550, 400};
constexpr plat::Point kNameBox{200, 405};
// The same point as the roster's back button, so repeated clicks here lead from the campaign
// panels through the roster to the main screen.
constexpr plat::Point kCampaignBack{60, 450};
// The same point as kPick. A click that opens the campaign panels therefore leaves the pointer
// where the next click would start a mission.
constexpr plat::Point kStart{550, 450};
// Lies outside the hot spots tested here, so moving the pointer to it puts out whatever button was
// lit.
constexpr plat::Point kNowhere{5, 5};

// A captain's row in the roster list.
plat::Point Row(int32_t r) { return {250, 158 + 25 * r}; }
// A mission cell of a campaign panel, by campaign and mission index.
plat::Point Cell(int32_t campaign, int32_t i) {
  // The panels stand two by two: even campaigns on the left, the first two on top, each with four
  // missions to a row, 70 pixels apart across and 25 down. Cell(1, 5), the sixth mission of the
  // upper right panel, gives x = 327 + 40 + 70 = 437 and y = 126 + 35 + 25 = 186.
  const int32_t left = campaign % 2 == 0 ? 22 : 327;
  const int32_t top = campaign < 2 ? 126 : 319;
  return {left + 40 + 70 * (i % 4), top + 35 + 25 * (i / 4)};
}

// A captain of the roster file the program starts with.
struct Captain {
  std::string name;
  // Best mission per campaign, in the order Anglish, Darn, North Pirate, South Pirate. A best of 3
  // lets the captain play missions 1 to 4; a pirate campaign also needs its flag below.
  std::array<uint32_t, 4> best{};
  bool northPirate = false;
  bool southPirate = false;
};

// GoogleTest builds a new fixture for each test, so each test has its own program. Nothing is
// started on construction, which leaves a test room to change the archive or the files before it
// calls Start.
struct FrontEnd : ::testing::Test {
  harness::GameHarness h;
  // Bound from h, so it has to stay declared after it: members are initialised in the order of
  // their declaration.
  CGame& game = h.game();

  // Starts the program with these captains in its roster file, and the multiplayer entry when
  // asked, and goes on to the front end.
  void Start(const std::vector<Captain>& captains = {}, bool multiplayer = false) {
    // With no captains no roster file is written, and the program comes up with an empty roster.
    // Otherwise the file is built with the roster's own Add and Write, so a captain's place in the
    // vector is his index in the program and his row in the list.
    if (!captains.empty()) {
      CCaptainRoster roster;
      for (uint32_t i = 0; i < captains.size(); ++i) {
        ASSERT_EQ(roster.Add(captains[i].name), CCaptainRoster::kAdded);
        // Added captains are found by index i, which holds because Add puts them in one after
        // another and the assertion above stops at the first one it refuses.
        for (int32_t c = 0; c < 4; ++c) roster.RaiseBestMission(i, c, captains[i].best[static_cast<size_t>(c)]);
        if (captains[i].northPirate) roster.OpenNorthPirate(i);
        if (captains[i].southPirate) roster.OpenSouthPirate(i);
      }
      ASSERT_FALSE(GetSaveFolder().empty());
      ASSERT_TRUE(plat::writeFileAtomic(SaveFolder() + "players.slt", roster.Write()));
    }
    // The main screen's layout depends on the flag, so it is written either way.
    const std::string text = std::string("Multiplayer start (1 = yes)\r\n") + (multiplayer ? "1" : "0") + "\r\n";
    ASSERT_TRUE(plat::writeFileAtomic(h.baggageFolder() + "/Editor Files/Multiplayer.dat",
                                      std::vector<uint8_t>(text.begin(), text.end())));
    // Both files have to be in place by now: the roster and the multiplayer flag are what this
    // start is meant to find.
    ASSERT_TRUE(h.Start());
    h.Advance(5000);  // the splash, then the front end
    // The tests use menu() without asking again whether it is null, so a front end that did not
    // come up has to be reported here.
    ASSERT_NE(menu(), nullptr);
  }
  // Writes the image archive again without one picture; before Start.
  void DropPicture(const std::string& name) {
    sample::BaggageContents contents = sample::BuildSampleBaggage();
    // The name is compared exactly, with its folder, backslashes and case, as the archive holds
    // it. A name that matches no member leaves the archive as it was.
    std::erase_if(contents.bag2, [&](const sample::Member& m) { return m.name == name; });
    std::string error;
    ASSERT_TRUE(sample::writeArchive(h.baggageFolder() + "/Bag2.slt", contents.bag2, &error)) << error;
  }

  // Asked for anew on each use and not kept, because the window goes away when a mission starts or
  // the program ends; tests then expect null here.
  Menu* menu() { return h.windows().FrontEndWindow(); }
  std::string SaveFolder() const { return h.root() + "/data/Marrowgate/Saltreach/Save/"; }
  CVeyraApp& app() { return h.app(); }

  void Point(plat::Point p) {
    // Moving only queues the input. The pump makes the window handle it, so HotId and the screen's
    // pixels are up to date when this returns.
    h.system().inputMouseMove(p);
    h.Pump();
  }
  void Click(plat::Point p) { h.Click(p); }
  // Types text as a player does: capitals with Shift held.
  void Type(std::string_view text) {
    // Works in key codes, not characters: 'r' is sent as the key 'R' without Shift, 'R' as the
    // same key with Shift down around it. Digits and the space have key codes equal to their
    // characters. Other signs would press whatever key has that code, so keep to letters, digits
    // and spaces.
    for (char c : text) {
      if (c >= 'A' && c <= 'Z') {
        h.system().inputKey(vk::Shift, true);
        h.PressKey(static_cast<uint32_t>(c));
        h.system().inputKey(vk::Shift, false);
      } else if (c >= 'a' && c <= 'z') {
        h.PressKey(static_cast<uint32_t>(c - 'a' + 'A'));
      } else {
        h.PressKey(static_cast<uint32_t>(c));
      }
    }
    h.Pump();
  }
  void AddCaptain(std::string_view name) {
    // Call it while no typing is going on. This click starts typing, but during typing the same
    // button finishes the name, and the text would then go nowhere.
    Click(kCreate);
    Type(name);
    h.PressKey(vk::Return);
  }
  std::vector<std::string> Roster() {
    std::vector<std::string> names;
    for (uint32_t i = 0; i < app().GetPlayerCount(); ++i) names.push_back(app().GetPlayerName(i));
    return names;
  }
};

// --- Hot spots and lit pictures ----------------------------------------------------------------

struct HotCase {
  int32_t screen;  // reached by clicks from the main screen
  plat::Point at;
  // The expected hot spot, 0 for none. Main and exit screen buttons count from 1; on the roster
  // and campaign screens 0xF0 is back and 0xFF select. Rows are 0x1100 + row, missions 0x1100 +
  // 0x100 * campaign + index, so Darn's fourth mission is 0x1203.
  int32_t hot;
};

// Clicks from the main screen to a screen; the roster has captains for its rows.
void GoTo(FrontEnd& f, int32_t screen) {
  // Has to be called on the main screen, since each path begins with one of its buttons. The main
  // screen itself needs no click and falls to the default.
  switch (screen) {
    case Menu::kExitScreen: f.Click(kExit); break;
    case Menu::kRosterScreen: f.Click(kSinglePlayer); break;
    case Menu::kCampaignScreen:
      f.Click(kSinglePlayer);
      // Select opens the campaign panels only for a chosen captain, so the first row is clicked
      // before it. The roster therefore needs at least one captain.
      f.Click(Row(0));
      f.Click(kPick);
      break;
    case Menu::kOptionsScreen: f.Click(kOptions); break;
    default: break;
  }
  ASSERT_EQ(f.menu()->screen, screen);
}

// Reed's 23 opens all 24 Anglish missions and his 3 opens four Darn ones, so one captain gives
// both a full panel and a partly filled one. Vane is there for the second row.
const std::vector<Captain> kTwoCaptains = {{"Reed", {23, 3, 0, 0}}, {"Vane"}};

// The cases sit on the edges: left and top pixels belong to a spot, right and bottom ones do not.
// Roster rows overlap, being 30 pixels high but 25 apart: row 0 takes y 143 to 172 and row 1 would
// begin at 168, so y 172 gives row 0 and 173 gives row 1.
TEST_F(FrontEnd, EachScreenFindsItsHotSpotsFirstMatchFirstRightAndBottomEdgesOut) {
  Start(kTwoCaptains);
  const HotCase cases[] = {
      // Main screen without the multiplayer entry.
      {Menu::kMainScreen, {300, 280}, 1}, {Menu::kMainScreen, {256, 256}, 1}, {Menu::kMainScreen, {384, 300}, 0},
      {Menu::kMainScreen, {400, 280}, 0}, {Menu::kMainScreen, {248, 377}, 3}, {Menu::kMainScreen, {375, 436}, 4},
      {Menu::kMainScreen, {300, 437}, 0},
      // Exit.
      {Menu::kExitScreen, {269, 411}, 1}, {Menu::kExitScreen, {303, 420}, 0}, {Menu::kExitScreen, {369, 430}, 2},
      // Roster: buttons first, then the rows shown (two captains).
      {Menu::kRosterScreen, {40, 439}, 0xF0}, {Menu::kRosterScreen, {148, 450}, 0},
      {Menu::kRosterScreen, {619, 459}, 0xFF}, {Menu::kRosterScreen, {484, 133}, 0x13},
      {Menu::kRosterScreen, {482, 387}, 0x2F}, {Menu::kRosterScreen, {479, 414}, 0x21},
      {Menu::kRosterScreen, {38, 143}, 0x1100}, {Menu::kRosterScreen, {466, 172}, 0x1100},
      {Menu::kRosterScreen, {100, 173}, 0x1101}, {Menu::kRosterScreen, {100, 198}, 0},
      {Menu::kRosterScreen, {467, 150}, 0},
      // Campaign: Reed reached Anglish mission 23 and Darn mission 3; no pirate campaign.
      {Menu::kCampaignScreen, {20, 440}, 0xF0}, {Menu::kCampaignScreen, {480, 440}, 0xFF},
      {Menu::kCampaignScreen, {30, 126}, 0}, {Menu::kCampaignScreen, {30, 127}, 0x1100},
      {Menu::kCampaignScreen, {23, 140}, 0x1100}, {Menu::kCampaignScreen, {315, 298}, 0x1100 + 23},
      {Menu::kCampaignScreen, {96, 151}, 0x1100}, {Menu::kCampaignScreen, {97, 151}, 0x1101},
      {Menu::kCampaignScreen, {340, 160}, 0x1200}, {Menu::kCampaignScreen, {560, 160}, 0x1203},
      {Menu::kCampaignScreen, {340, 176}, 0}, {Menu::kCampaignScreen, {30, 330}, 0},
      {Menu::kCampaignScreen, {400, 400}, 0},
      // The options screen leads back.
      {Menu::kOptionsScreen, {20, 440}, 0xF0}, {Menu::kOptionsScreen, {160, 450}, 0},
  };
  for (const HotCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "screen " << c.screen << " at " << c.at.x << ", " << c.at.y);
    // Moves off whatever the last case lit, so a hot spot found below comes from this case's own
    // point.
    Point(kNowhere);
    GoTo(*this, c.screen);
    Point(c.at);
    EXPECT_EQ(menu()->HotId(), c.hot);
    // Back to the main screen by the screens' back buttons.
    while (menu()->screen != Menu::kMainScreen) {
      // The exit screen goes back by its No; the others share a back button position. From the
      // campaign panels this takes two rounds, first to the roster and then to the main screen.
      if (menu()->screen == Menu::kExitScreen) Click(kExitNo);
      else Click(menu()->screen == Menu::kRosterScreen ? kRosterBack : plat::Point{60, 450});
    }
  }
}

TEST_F(FrontEnd, WithTheMultiplayerEntryTheMainScreenHasItsButtonAndTheGameList) {
  // With the entry the main screen has another layout: the single-player button no longer reaches
  // x 300, where it was hit in the layout without it. kSinglePlayer at x 280 works in both.
  Start({}, true);
  Point({400, 280});
  EXPECT_EQ(menu()->HotId(), 2) << "the multiplayer button";
  Point({100, 280});
  EXPECT_EQ(menu()->HotId(), 1) << "the single-player button moves left";
  Point({300, 280});
  EXPECT_EQ(menu()->HotId(), 0) << "between the two";
  // Taken just before the click, so the check below counts the refreshes this one click causes and
  // not any made earlier.
  const uint32_t refreshes = menu()->sessionListRefreshes;
  Click({400, 280});
  EXPECT_EQ(menu()->screen, Menu::kNetworkGameListScreen);
  EXPECT_EQ(menu()->sessionIndex, 0);
  EXPECT_EQ(menu()->sessionListRefreshes, refreshes + 1) << "the list is asked for through the router";
  Point({60, 450});
  EXPECT_EQ(menu()->HotId(), Menu::kHotBack);
  Click({60, 450});
  EXPECT_EQ(menu()->screen, Menu::kMainScreen);
}

// The picture of the baggage under the front end's folder.
bool LoadPicture(const CGame& game, const std::string& name, CDib& dib) {
  return dib.LoadFromBaggage(game.DataFolder() + "GameMenus\\Front\\" + name, false);
}

// True when the screen shows the picture at the point, pixel for pixel (only its first rows,
// when what is drawn over it leaves only those).
bool ShowsPicture(harness::GameHarness& h, const CDib& picture, plat::Point at, uint32_t rows = 0xFFFF) {
  // Stops at the first pixel that differs. A picture without rows would count as shown, so callers
  // assert first that it loaded.
  const plat::Surface& screen = h.Screen();
  for (uint32_t y = 0; y < std::min(rows, picture.rows()); ++y)
    for (uint32_t x = 0; x < picture.width(); ++x)
      if (screen.pixel(at.x + static_cast<int32_t>(x), at.y + static_cast<int32_t>(y)) !=
          *picture.GetPixelAddress(static_cast<int32_t>(x), static_cast<int32_t>(y)))
        return false;
  return true;
}

TEST_F(FrontEnd, TheButtonUnderThePointerShowsItsLitPictureInItsPlace) {
  Start(kTwoCaptains);
  struct Lit {
    int32_t screen;
    plat::Point at;
    const char* picture;
    plat::Point litAt;
  };
  // The pointer need not be on the lit picture. Select is pointed at with x 490 while its picture
  // is drawn from x 539, because the hot spot reaches further left than the picture.
  const Lit cases[] = {
      {Menu::kMainScreen, {300, 280}, "main_single_lit.bmp", {256, 256}},
      {Menu::kMainScreen, {300, 350}, "main_options_lit.bmp", {248, 328}},
      {Menu::kMainScreen, {300, 420}, "main_exit_lit.bmp", {262, 393}},
      {Menu::kExitScreen, {280, 420}, "exit_yes_lit.bmp", {269, 411}},
      {Menu::kExitScreen, {350, 420}, "exit_no_lit.bmp", {336, 411}},
      {Menu::kRosterScreen, {60, 450}, "single1_main_lit.BMP", {40, 439}},
      {Menu::kRosterScreen, {490, 450}, "single1_select_lit.BMP", {539, 436}},
      {Menu::kRosterScreen, {550, 150}, "single1_delete_lit.BMP", {484, 133}},
      {Menu::kRosterScreen, {550, 400}, "single1_create_lit.BMP", {482, 387}},
      {Menu::kCampaignScreen, {60, 450}, "single2_back_lit.BMP", {40, 436}},
      {Menu::kCampaignScreen, {490, 450}, "single2_select_lit.BMP", {539, 439}},
      {Menu::kOptionsScreen, {60, 450}, "options_main_lit.BMP", {40, 435}},
  };
  for (const Lit& c : cases) {
    SCOPED_TRACE(c.picture);
    CDib picture;
    ASSERT_TRUE(LoadPicture(h.game(), c.picture, picture));
    Point(kNowhere);
    GoTo(*this, c.screen);
    // GoTo leaves the pointer where it last clicked, so it is moved off once more before the unlit
    // state is checked.
    Point(kNowhere);
    // Without this check a lit picture that looked just like the background would pass the next
    // one with no lighting at all.
    EXPECT_FALSE(ShowsPicture(h, picture, c.litAt)) << "unlit while the pointer is elsewhere";
    Point(c.at);
    EXPECT_TRUE(ShowsPicture(h, picture, c.litAt));
    while (menu()->screen != Menu::kMainScreen) {
      if (menu()->screen == Menu::kExitScreen) Click(kExitNo);
      else Click({60, 450});
    }
  }
}

TEST_F(FrontEnd, AMissingBackgroundLeavesItsScreenEmptyAndTheOthersTheirOwn) {
  // Has to come before Start, so that the program opens the archive already without the picture.
  DropPicture("GameMenus\\Front\\exitbackground.BMP");
  Start();
  CDib roster;
  ASSERT_TRUE(LoadPicture(h.game(), "single1background.BMP", roster));
  Click(kExit);
  ASSERT_EQ(menu()->screen, Menu::kExitScreen);
  EXPECT_EQ(h.Screen().pixel(320, 40), 0) << "nothing of a picture";
  Click(kExitNo);
  Click(kSinglePlayer);
  // With the pointer away no button is lit. The 120 rows compared below end above the first button
  // at y 133 and the first captain's row at y 143, so the list and its buttons do not disturb
  // them.
  Point(kNowhere);
  // The roster's own picture, not the one after it in the strip: its title shows.
  for (int32_t y = 0; y < 120; ++y)
    for (int32_t x = 0; x < 640; ++x)
      ASSERT_EQ(h.Screen().pixel(x, y), *roster.GetPixelAddress(x, y)) << x << ", " << y;
}

TEST_F(FrontEnd, AClickThatChangesTheScreenLeavesNoButtonLitUntilThePointerMoves) {
  Start();
  // The main screen's exit button lies over the exit screen's yes.
  Point(kExitYes);
  Click(kExitYes);
  ASSERT_EQ(menu()->screen, Menu::kExitScreen);
  // The pointer already lies inside the yes button, so 0 here means that the click cleared the hot
  // spot and that a new one is looked up on movement, not when the screen changes.
  EXPECT_EQ(menu()->HotId(), 0);
  CDib yes;
  ASSERT_TRUE(LoadPicture(h.game(), "exit_yes_lit.bmp", yes));
  EXPECT_FALSE(ShowsPicture(h, yes, {269, 411}));
  // One pixel is movement enough, and the new point is still inside the yes button.
  Point({kExitYes.x + 1, kExitYes.y});
  EXPECT_EQ(menu()->HotId(), 1);
  EXPECT_TRUE(ShowsPicture(h, yes, {269, 411}));
  Click(kExitNo);
  EXPECT_EQ(menu()->screen, Menu::kMainScreen);
}

// --- Typing ------------------------------------------------------------------------------------

TEST_F(FrontEnd, TypingTakesLettersDigitsAndTheKeypadAsTheKeysTranslateAndRefusesTheRest) {
  Start();
  struct Keys {
    const char* what;
    // Presses and releases are listed apart, so that a case can hold Shift down across another
    // key.
    std::vector<std::pair<uint32_t, bool>> events;  // key, down
    std::string name;
  };
  auto press = [](uint32_t key) { return std::vector<std::pair<uint32_t, bool>>{{key, true}, {key, false}}; };
  auto join = [](std::vector<std::vector<std::pair<uint32_t, bool>>> parts) {
    std::vector<std::pair<uint32_t, bool>> all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  // Home, the cursor keys, Insert and Delete are what the keypad sends with Num Lock off. The same
  // physical key thus types a 7 as Numpad0 + 7 and nothing as Home.
  const Keys cases[] = {
      {"a letter is lower case", press('A'), "a"},
      {"with Shift held it is a capital", join({{{vk::Shift, true}}, press('A'), {{vk::Shift, false}}}), "A"},
      {"Shift let go", join({{{vk::Shift, true}, {vk::Shift, false}}, press('A')}), "a"},
      {"Caps Lock changes nothing", join({press(vk::Capital), press('A')}), "a"},
      {"Shift changes no digit", join({{{vk::Shift, true}}, press('1'), {{vk::Shift, false}}}), "1"},
      {"the keypad's 7 is a 7", press(vk::Numpad0 + 7), "7"},
      {"the keypad's 0", press(vk::Numpad0), "0"},
      {"Home adds nothing", press(vk::Home), ""},
      {"nor the cursor keys", join({press(vk::Left), press(vk::Up), press(vk::Insert), press(vk::Delete)}), ""},
      {"a space", join({press('A'), press(vk::Space), press('B')}), "a b"},
      {"signs are refused", join({press(vk::OemComma), press(vk::OemMinus), press(vk::OemPeriod)}), ""},
      {"function keys type nothing", join({press(vk::F1), press(vk::F1 + 5), press(vk::F12)}), ""},
      {"nor the keypad's operators",
       join({press(vk::Multiply), press(vk::Add), press(vk::Subtract), press(vk::Decimal), press(vk::Divide)}), ""},
      {"Tab and Escape", join({press(vk::Tab), press(vk::Escape)}), ""},
      {"Backspace takes the last", join({press('A'), press('B'), press(vk::Back)}), "a"},
      {"Backspace on an empty name leaves it empty", join({press(vk::Back), press(vk::Back), press('C')}), "c"},
  };
  Click(kSinglePlayer);
  for (const Keys& c : cases) {
    SCOPED_TRACE(c.what);
    // The name box switches typing on and off: this click starts it and the one at the end of the
    // round stops it. Each round also empties the name with Backspace, so every case starts from
    // an empty name with typing off.
    Click(kNameBox);
    ASSERT_TRUE(menu()->Typing());
    // The whole sequence is queued before the one pump. The capital then depends on Shift being
    // down at that place in the queue, not on the keyboard's state after the last event, when
    // Shift is up again.
    for (auto [key, down] : c.events) h.system().inputKey(key, down);
    h.Pump();
    EXPECT_EQ(menu()->NewCaptainName(), c.name);
    while (!menu()->NewCaptainName().empty()) h.PressKey(vk::Back);
    Click(kNameBox);  // typing ends
    ASSERT_FALSE(menu()->Typing());
  }
}

TEST_F(FrontEnd, ANameTakesTwentyFourCharactersAndThePlatformsTypedCharactersAreNotTypedAgain) {
  Start();
  Click(kSinglePlayer);
  Click(kNameBox);
  Type("Abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(menu()->NewCaptainName(), "Abcdefghijklmnopqrstuvwx") << "the 25th is not accepted";
  // Takes the name down to 23 characters. With room for one more, the 'Q' that follows can be
  // refused only for coming without a key press, not for the length.
  h.PressKey(vk::Back);
  h.system().inputChar('Q');
  h.Pump();
  EXPECT_EQ(menu()->NewCaptainName(), "Abcdefghijklmnopqrstuvw") << "a character comes with its key press only";
  // Keys reach nothing else while the front end is open: Space, Enter and the keypad's plus
  // are accelerators of the frame.
  std::vector<uint32_t> commands;
  // The observer writes to a local vector, so it is taken off again before the test returns.
  h.system().setDispatchObserver([&](const plat::Message& m) {
    if (m.id == plat::msg::Command) commands.push_back(m.w);
  });
  // Typing was still on, so this click ends it. The keys below are then tried with no name box to
  // take them, when they would be most likely to get through to the frame.
  Click(kNameBox);
  for (uint32_t key : {vk::Space, vk::Return, vk::Add, static_cast<uint32_t>('K')}) h.PressKey(key);
  h.system().inputChar('-');
  h.Pump();
  h.system().setDispatchObserver(nullptr);
  EXPECT_TRUE(commands.empty());
}

TEST_F(FrontEnd, TheNameBoxBlinksWhileTyping) {
  Start();
  Click(kSinglePlayer);
  Click(kNameBox);
  // The caret's runs: every one between the first and the last is four frames long.
  std::vector<int> runs{0};
  // The first frame only gives the state to compare with. Frames are handed to the window
  // directly, without moving the clock, so the blink is measured in frames.
  menu()->OnFrame(false);
  bool last = menu()->CaretOn();
  for (int frame = 0; frame < 40; ++frame) {
    menu()->OnFrame(false);
    // A change of state opens a new count, and each frame is then added to the newest one.
    // Starting on the third frame of a run would give 1, nine times 4, then 3, which makes the 40
    // frames.
    if (menu()->CaretOn() != last) runs.push_back(0);
    last = menu()->CaretOn();
    ++runs.back();
  }
  // The first and last runs may be cut short and are not checked. Four runs make sure that at
  // least two whole ones are.
  ASSERT_GE(runs.size(), 4u);
  for (size_t i = 1; i + 1 < runs.size(); ++i) EXPECT_EQ(runs[i], 4) << testing::PrintToString(runs);
}

// --- Adding, deleting, picking -------------------------------------------------------------------

TEST_F(FrontEnd, AddingACaptainByTypingHisNameKeepsHimInTheRosterFile) {
  Start();
  Click(kSinglePlayer);
  Click(kCreate);
  EXPECT_TRUE(menu()->Typing());
  EXPECT_EQ(menu()->StatusText(), "Hit Enter/Return to finish creating player");
  Type("Jack Reed");
  // The create button has two uses: it starts typing when none is going on, and during typing it
  // finishes the name just as Enter does.
  Click(kCreate);  // the add button while typing
  EXPECT_FALSE(menu()->Typing());
  EXPECT_EQ(menu()->NewCaptainName(), "");
  EXPECT_EQ(Roster(), (std::vector<std::string>{"Jack Reed"}));
  Point(Row(0));
  EXPECT_EQ(menu()->HotId(), 0x1100) << "his row is shown";

  AddCaptain("Vane");
  EXPECT_EQ(Roster(), (std::vector<std::string>{"Jack Reed", "Vane"}));
  CCaptainRoster onDisk;
  std::string error;
  // The file is read and parsed anew instead of asking the running program, so a captain kept only
  // in memory would fail here.
  auto bytes = plat::readWholeFile(SaveFolder() + "players.slt");
  ASSERT_TRUE(bytes.has_value());
  ASSERT_TRUE(CCaptainRoster::Read(*bytes, onDisk, error)) << error;
  EXPECT_EQ(onDisk.Count(), 2u);
  EXPECT_EQ(onDisk.At(1)->name, "Vane");
}

TEST_F(FrontEnd, AddingIsRefusedWithItsReasonForNoNameATakenNameAndAFullRoster) {
  Start();
  Click(kSinglePlayer);
  Click(kCreate);
  // Enter on an empty name cancels and ends typing, unlike the taken name further down, which
  // clears the box and lets typing go on.
  h.PressKey(vk::Return);
  EXPECT_EQ(menu()->StatusText(), "Please type in a name when adding. Create Player Canceled.");
  EXPECT_FALSE(menu()->Typing());

  AddCaptain("Reed");
  AddCaptain("Reed");
  EXPECT_EQ(menu()->StatusText(), "Name already in use, please try another.");
  EXPECT_TRUE(menu()->Typing()) << "typing goes on";
  EXPECT_EQ(menu()->NewCaptainName(), "");
  // Typed without another click on create: typing is still on, and the click would hand in the
  // empty name and cancel.
  Type("Vane");
  h.PressKey(vk::Return);
  EXPECT_EQ(Roster(), (std::vector<std::string>{"Reed", "Vane"}));

  // Eight names, C to J, on top of Reed and Vane fill the roster to its limit of ten and put
  // Captain J in the last row, row 9.
  for (char c = 'C'; c <= 'J'; ++c) AddCaptain(std::string("Captain ") + c);
  ASSERT_EQ(app().GetPlayerCount(), 10u);
  AddCaptain("Eleventh");
  EXPECT_EQ(menu()->StatusText(), "Max number of players is 10. Please delete a player before creating a new one.");
  EXPECT_FALSE(menu()->Typing());
  EXPECT_EQ(app().GetPlayerCount(), 10u);
  for (int32_t r = 0; r < 10; ++r) {
    Point(Row(r));
    EXPECT_EQ(menu()->HotId(), 0x1100 + r) << "ten rows are shown";
  }
  // The tenth lies below the list's frame, and is picked as any other.
  Click(Row(9));
  Click(kPick);
  EXPECT_EQ(menu()->CaptainName(), "Captain J");
}

// Mended: after a refused name typing went on and Select was ignored while typing, without a
// word; a button that does nothing now says why.
TEST_F(FrontEnd, SelectAfterARefusedNamePicksTheCaptainAndAButtonThatDoesNothingSaysWhy) {
  Start({{"Reed", {3, 0, 0, 0}}});
  Click(kSinglePlayer);
  AddCaptain("Reed");
  ASSERT_EQ(menu()->StatusText(), "Name already in use, please try another.");
  // Pressed while typing is still on and no row is chosen. Typing has to end even though the
  // button itself can do nothing more than ask for a captain.
  Click(kPick);
  EXPECT_FALSE(menu()->Typing()) << "Select ends typing";
  EXPECT_EQ(menu()->screen, Menu::kRosterScreen);
  EXPECT_EQ(menu()->StatusText(), "Choose a captain from the list, then press Select.");

  AddCaptain("Reed");
  Click(Row(0));
  Click(kPick);
  EXPECT_FALSE(menu()->Typing());
  ASSERT_EQ(menu()->screen, Menu::kCampaignScreen) << "the chosen captain is picked";
  EXPECT_EQ(menu()->CaptainName(), "Reed");

  Click(kStart);
  EXPECT_EQ(menu()->screen, Menu::kCampaignScreen);
  EXPECT_EQ(menu()->StatusText(), "Choose a mission, then press Select.");
  Click(kCampaignBack);
  // Reed was chosen before the campaign panels opened, but coming back leaves no row chosen, so
  // Delete asks for a captain and does not start its own question.
  Click(kDelete);
  EXPECT_EQ(menu()->StatusText(), "Choose a captain from the list, then press Delete.");
  EXPECT_EQ(Roster().size(), 1u);
}

TEST_F(FrontEnd, TheDeckHandHasHisOwnWelcome) {
  Start();
  Click(kSinglePlayer);
  // The name is recognised whatever its capitals; the test of the open missions spells it in yet
  // another way.
  AddCaptain("deck HAND");
  EXPECT_EQ(menu()->StatusText(), "It was such a better name than Saltreach... :)");
}

TEST_F(FrontEnd, LeavingTheRosterEndsTypingSoEnterOnTheMainScreenAddsNoCaptain) {
  Start();
  Click(kSinglePlayer);
  Click(kNameBox);
  Type("Reed");
  Click(kRosterBack);
  ASSERT_EQ(menu()->screen, Menu::kMainScreen);
  EXPECT_FALSE(menu()->Typing());
  // Reed's name had been typed but not entered. Had typing survived the change of screen, this
  // Enter would have added him.
  h.PressKey(vk::Return);
  EXPECT_EQ(app().GetPlayerCount(), 0u);
}

TEST_F(FrontEnd, DeletingACaptainAsksFirstAndRemovesOnlyHisFiles) {
  Start({{"Reed", {3, 0, 0, 0}}, {"Vane", {2, 0, 0, 0}}});
  // Each captain's carry-over of the Anglish campaign.
  auto write = [&](const std::string& name, const std::string& text) {
    return plat::writeFileAtomic(SaveFolder() + name, std::vector<uint8_t>(text.begin(), text.end()));
  };
  // The arguments are captain index, campaign and mission. Files go by the captain's index and not
  // his name, so deleting captain 0 means that the files of those after him have to be renamed.
  // The missions differ, 3 and 2, so Vane's file cannot land on Reed's and hide one that was never
  // deleted.
  ASSERT_TRUE(write(savefiles::CarryOverFileName(0, 0, 3), "Reed's"));
  ASSERT_TRUE(write(savefiles::CarryOverFileName(1, 0, 2), "Vane's"));
  Click(kSinglePlayer);

  Click(kDelete);
  EXPECT_EQ(Roster().size(), 2u) << "without a captain chosen, nothing";
  Click(Row(0));
  Click(kDelete);
  EXPECT_EQ(Roster().size(), 2u) << "the first click asks";
  EXPECT_NE(menu()->StatusText().find("Delete Reed"), std::string::npos) << menu()->StatusText();
  // Choosing a row takes back the pending question, even when it is the same row. The deletion
  // needs two clicks on Delete with nothing between them.
  Click(Row(0));
  Click(kDelete);
  EXPECT_EQ(Roster().size(), 2u) << "another click between asks again";
  Click(kDelete);
  EXPECT_EQ(Roster(), (std::vector<std::string>{"Vane"}));
  // The choice stays at row 0, which is now Vane's.
  EXPECT_EQ(menu()->Selection(), 0);
  EXPECT_FALSE(plat::readWholeFile(SaveFolder() + savefiles::CarryOverFileName(0, 0, 3)).has_value())
      << "his save is gone";
  auto vanes = plat::readWholeFile(SaveFolder() + savefiles::CarryOverFileName(0, 0, 2));
  ASSERT_TRUE(vanes.has_value()) << "the next captain's save moved down with him";
  EXPECT_EQ(std::string(vanes->begin(), vanes->end()), "Vane's");
  Point(Row(1));
  EXPECT_EQ(menu()->HotId(), 0) << "one row is left";
}

TEST_F(FrontEnd, ARefusedDeletionIsToldEveryTime) {
  Start({{"Reed", {3, 0, 0, 0}}, {"Vane", {2, 0, 0, 0}}});
  ASSERT_TRUE(plat::writeFileAtomic(SaveFolder() + savefiles::CarryOverFileName(0, 0, 3), std::string_view("Reed's")));
  Click(kSinglePlayer);
  const size_t boxes = h.backend().messageBoxes().size();
  // Nothing can be written from here on, as on a full disk.
  plat::setFileFault(1, plat::FileFault::kFailsFromThenOn);
  for (size_t attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE(attempt);
    // Both rounds go through the whole sequence, row, question and confirmation, because a message
    // shown for the first failure must not keep the second from being told.
    Click(Row(0));
    Click(kDelete);
    Click(kDelete);
    EXPECT_EQ(Roster(), (std::vector<std::string>{"Reed", "Vane"}));
    ASSERT_EQ(h.backend().messageBoxes().size(), boxes + attempt);
    // Finding the text at position 0 means the message starts with it. The reason after the colon
    // is left open.
    EXPECT_EQ(h.backend().messageBoxes().back().text.rfind("Reed cannot be deleted: ", 0), 0u)
        << h.backend().messageBoxes().back().text;
  }
  // The fault is set for the platform's file functions as a whole and not for this harness, so it
  // is lifted before anything else uses them.
  plat::clearFileFault();
  EXPECT_EQ(plat::readWholeFile(SaveFolder() + savefiles::CarryOverFileName(0, 0, 3)), (std::vector<uint8_t>{'R', 'e', 'e', 'd', '\'', 's'}));
}

struct Progress {
  Captain captain;
  // How many missions each campaign offers, or -1 for a pirate campaign that is not open. It is
  // the best mission plus one, held at the campaign's size: best 3 gives 4, best 24 stays 24, and
  // 12 stays 12 in a pirate campaign.
  std::array<int32_t, 4> progress;
};

TEST_F(FrontEnd, PickingACaptainOpensTheMissionsHeMayPlay) {
  // The rows cover a campaign at its limit, a beginner, each pirate campaign open without the
  // other, and the deck hand, for whom everything is open with no mission won and no pirate flag
  // set.
  const Progress cases[] = {
      {{"Reed", {24, 3, 0, 0}}, {24, 4, -1, -1}},
      {{"New", {0, 0, 0, 0}}, {1, 1, -1, -1}},
      {{"Rover", {5, 2, 4, 0}, true, false}, {6, 3, 5, -1}},
      {{"Darnish", {0, 24, 0, 12}, false, true}, {1, 24, -1, 12}},
      {{"dEcK hAnD", {0, 0, 0, 0}}, {24, 24, 12, 12}},
  };
  std::vector<Captain> captains;
  for (const Progress& c : cases) captains.push_back(c.captain);
  Start(captains);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].captain.name);
    Click(kSinglePlayer);
    Click(Row(static_cast<int32_t>(i)));
    Click(kPick);
    ASSERT_EQ(menu()->screen, Menu::kCampaignScreen);
    EXPECT_EQ(menu()->CampaignProgress(), cases[i].progress);
    EXPECT_EQ(menu()->CaptainName(), cases[i].captain.name);
    EXPECT_EQ(app().GetCurrentPlayer(), i) << "he is the current captain";
    // Every playable mission has its cell, and the one after the last has none.
    for (int32_t c = 0; c < 4; ++c) {
      const int32_t n = cases[i].progress[static_cast<size_t>(c)];
      if (n > 0) {
        // The last playable mission has index n - 1. Reed's 4 in Darn gives Cell(1, 3) and the id
        // 0x1100 + 0x100 + 3 = 0x1203.
        Point(Cell(c, n - 1));
        EXPECT_EQ(menu()->HotId(), 0x1100 + 0x100 * c + n - 1);
      }
      // Index n is the first mission not open, which exists only while the panel is not full. A
      // closed campaign has -1, so its first cell is tried instead.
      if (n < (c < 2 ? 24 : 12)) {
        Point(Cell(c, std::max(n, 0)));
        EXPECT_EQ(menu()->HotId(), 0) << "campaign " << c;
      }
    }
    Click(kCampaignBack);
    EXPECT_EQ(menu()->screen, Menu::kRosterScreen);
    EXPECT_EQ(menu()->NewCaptainName(), "") << "the way back clears the name";
    // Ends the round on the main screen, where the next captain's clicks begin.
    Click(kRosterBack);
  }
}

TEST_F(FrontEnd, ThePanelsShowAButtonPerPlayableMissionAndThePirateCampaignsOnlyWhenOpen) {
  Start({{"Reed", {24, 3, 0, 0}}, {"Rover", {0, 0, 11, 0}, true}});
  CDib button;
  CDib pirates;
  ASSERT_TRUE(LoadPicture(h.game(), "single2_button.BMP", button));
  ASSERT_TRUE(LoadPicture(h.game(), "single2_np.BMP", pirates));
  // The button of mission i of a panel lies one pixel right of its label box.
  auto at = [](int32_t campaign, int32_t i) {
    const int32_t left = campaign % 2 == 0 ? 22 : 327;
    const int32_t x = left + (campaign == 3 ? 11 : 10) + 70 * (i % 4);
    const int32_t y = campaign < 2 ? 126 + 25 * (i / 4 + 1) : 319 + 26 + 25 * (i / 4);
    return plat::Point{x + 1, y};
  };
  // The label is drawn over the button, so its top rows show it.
  auto ShowsButton = [&](const CDib& picture, plat::Point p) { return ShowsPicture(h, picture, p, 2); };
  Click(kSinglePlayer);
  Click(Row(0));
  Click(kPick);
  Point(kNowhere);
  EXPECT_TRUE(ShowsButton(button, at(0, 0)));
  EXPECT_TRUE(ShowsButton(button, at(0, 23)));
  EXPECT_TRUE(ShowsButton(button, at(1, 3)));
  EXPECT_FALSE(ShowsButton(button, at(1, 4)));
  // Twenty rows from y 322 end at 341, above the first row of the lower panels' buttons at 345, so
  // no button can spoil the comparison.
  EXPECT_FALSE(ShowsPicture(h, pirates, {25, 322}, 20)) << "closed";
  EXPECT_FALSE(ShowsButton(button, at(2, 0)));
  CDib lit;
  ASSERT_TRUE(LoadPicture(h.game(), "single2_button_lit.BMP", lit));
  Click(Cell(0, 23));  // mission 24, labelled A12- 2
  // Moved away so that the lit button can come only from the mission being chosen, not from the
  // pointer lying on it.
  Point(kNowhere);
  EXPECT_TRUE(ShowsButton(lit, at(0, 23))) << "the chosen mission stays lit";

  Click(kCampaignBack);
  Click(Row(1));
  Click(kPick);
  Point(kNowhere);
  EXPECT_TRUE(ShowsPicture(h, pirates, {25, 322}, 20));
  // Rover's best of 11 opens the twelfth North Pirate mission, index 11, the last of that panel.
  // The South Pirate panel stays without buttons.
  EXPECT_TRUE(ShowsButton(button, at(2, 11)));
  EXPECT_FALSE(ShowsButton(button, at(3, 0)));
}

// --- Starting a mission, leaving the program ----------------------------------------------------

TEST_F(FrontEnd, StartingAMissionClosesTheFrontEndAndTheFrameStartsItAfterTheClick) {
  Start({{"Vane"}, {"Reed", {3, 0, 0, 0}}});
  Click(kSinglePlayer);
  Click(Row(1));
  Click(kPick);
  Click(kStart);
  EXPECT_EQ(menu()->screen, Menu::kCampaignScreen) << "no mission chosen: nothing";
  Click(Cell(0, 2));  // Anglish mission 3
  // Points the program at Vane on purpose. Reed is at index 1, so finding 1 after the start shows
  // that he was looked up by name and not left over from the roster screen.
  app().SetCurrentPlayer(0);
  std::vector<plat::Message> handled;
  bool frontEndGoneAtStart = false;
  // Notes the messages in the order they are handled and, at the moment the start message comes,
  // whether the front end is already gone. Afterwards that moment could no longer be told apart.
  h.system().setDispatchObserver([&](const plat::Message& m) {
    handled.push_back(m);
    if (m.id == START_SINGLE_PLAYER_GAME) frontEndGoneAtStart = game.FrontEnd() == nullptr;
  });
  Click(kStart);
  h.system().setDispatchObserver(nullptr);
  EXPECT_EQ(game.FrontEnd(), nullptr);
  EXPECT_EQ(menu(), nullptr);
  // The size stands for not found. The loop keeps the first button press and the last start
  // message, and the assertion below fails if no start message was seen.
  size_t click = handled.size();
  size_t start = handled.size();
  for (size_t i = 0; i < handled.size(); ++i) {
    if (handled[i].id == plat::msg::LButtonDown && click == handled.size()) click = i;
    if (handled[i].id == START_SINGLE_PLAYER_GAME) start = i;
  }
  ASSERT_LT(start, handled.size()) << "the start was posted";
  EXPECT_LT(click, start) << "and handled after the click";
  EXPECT_TRUE(frontEndGoneAtStart);
  EXPECT_FALSE(game.IsNetworkGame());
  EXPECT_EQ(game.session.side, 0);
  EXPECT_EQ(game.session.missionNumber, 3u);
  EXPECT_EQ(game.settings.captainName, "Reed");
  EXPECT_EQ(app().GetCurrentPlayer(), 1u) << "found again by his name";
  ASSERT_NE(game.Mission(), nullptr) << h.system().capturedDebugOutput();
  EXPECT_EQ(game.flow.state, kStateLoading);
}

TEST_F(FrontEnd, TheDarnCampaignStartsOnItsSide) {
  Start({{"Reed", {0, 5, 0, 0}}});
  Click(kSinglePlayer);
  Click(Row(0));
  Click(kPick);
  // A best of 5 opens six Darn missions. Index 5 is the last of them and becomes mission number 6,
  // since numbers count from 1.
  Click(Cell(1, 5));
  Click(kStart);
  EXPECT_EQ(game.FrontEnd(), nullptr);
  EXPECT_EQ(game.session.side, 1);
  EXPECT_EQ(game.session.missionNumber, 6u);
}

TEST_F(FrontEnd, TheExitScreenEndsTheProgramAndItsNoLeadsBack) {
  Start();
  Click(kExit);
  ASSERT_EQ(menu()->screen, Menu::kExitScreen);
  Click(kExitNo);
  EXPECT_EQ(menu()->screen, Menu::kMainScreen);
  Click(kExit);
  Click(kExitYes);
  EXPECT_EQ(menu(), nullptr);
  EXPECT_TRUE(h.Finished()) << "the frame's close ended the program";
}

TEST_F(FrontEnd, ClosingTheFrameTakesTheFrontEndWithIt) {
  Start();
  Click(kSinglePlayer);
  // Closes the frame while the roster is open, without going through the exit screen, so the
  // window has to be taken down by its owner.
  h.RequestClose();
  EXPECT_TRUE(h.Finished());
  EXPECT_EQ(menu(), nullptr);
  EXPECT_EQ(game.FrontEnd(), nullptr);
}

// --- The screens as pictures ---------------------------------------------------------------------

// Writes a frame of each screen into the build folder, for a person to look at.
TEST_F(FrontEnd, EveryScreenSavesAFrame) {
  Start({{"Reed", {24, 3, 0, 0}}, {"Rover", {4, 6, 5, 0}, true, true}, {"Vane"}});
  const char* base = std::getenv("SLT_TEST_TMP");
  const std::string folder =
      (base != nullptr && base[0] != 0 ? std::string(base) + "/.." : h.root()) + "/front-end-screens";
  ASSERT_TRUE(plat::createDirectories(folder));
  auto save = [&](const std::string& name) {
    // Handles what is still queued first, so the last pointer movement shows in the saved picture.
    h.Pump();
    EXPECT_TRUE(h.SaveScreen(folder + "/" + name + ".bmp")) << name;
  };
  Point({300, 280});
  save("0-main");
  Click(kExit);
  Point(kExitYes);
  save("1-exit");
  Click(kExitNo);
  Click(kSinglePlayer);
  Click(Row(1));
  Click(kNameBox);
  Type("Mary Read");
  Point(Row(1));
  save("2-roster");
  // Ends typing without adding the name, so that the row and Select work on Rover and not on a
  // half-made captain.
  Click(kNameBox);
  Click(Row(1));
  Click(kPick);
  Click(Cell(2, 3));
  // Rests on an Anglish mission after a North Pirate one was chosen, so the picture shows a chosen
  // button and one under the pointer together.
  Point(Cell(0, 3));
  save("3-campaign");
  Click(kCampaignBack);
  Click(kRosterBack);
  Click(kOptions);
  save("4-options");
  for (int32_t s = Menu::kNetworkGameListScreen; s < Menu::kScreenCount; ++s) {
    // This program was started without the multiplayer entry, so no click leads to these screens.
    // The screen is set directly, and the list and a frame are asked for by hand.
    menu()->screen = s;
    menu()->RefreshSessionList(nullptr);
    menu()->OnFrame(true);
    save(std::to_string(s) + "-network");
  }
}

}  // namespace
