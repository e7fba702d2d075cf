// The play screen's keys through the platform's event queue and the frame's accelerators: the
// ship orders that read or drive the ship control panel, and the chart's keypad, zoom and
// centring in the chart state.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/HudToolTip.h"
#include "core/Mission.h"
#include "platform/Keys.h"
#include "sim/MastSail.h"
#include "sim/Rudder.h"
#include "sim/ShipControlState.h"
#include "tests/windows/PlayWindowsFixture.h"
#include "windows/PlayScreenLayout.h"
#include "windows/ShipControlWnd.h"

namespace {

// An order as it was posted: the message's id and its l parameter, into which all details of the
// order are packed.
struct Sent {
  uint32_t type;
  uint32_t word;
  bool operator==(const Sent&) const = default;
};

// A key of the frame's table: a virtual key, or a typed character.
struct Key {
  // For a virtual key this is its code, which for letters is the capital's character, so {'W'} is
  // the W key. {'-', true} is a typed character and goes in by another path.
  uint32_t code;
  bool character = false;
};

struct PlayKeys : playtest::PlayWindows {
  CShipControlWnd* panel = nullptr;

  void SetUp() override {
    PlayWindows::SetUp();
    game.DestroyFrontEnd();  // as a game's start does: the keys go to the frame
    // The orders these tests compare. The wheel test adds REQ_NEW_HEADING for its clicks.
    recorded = {REQ_GUNFIRE, CHANGE_SHOT_TYPE, SET_RUDDER, REQ_NEW_FURLING};
    panel = h.windows().ShipControl();
    ASSERT_NE(panel, nullptr);
    h.windows().SetUpShipPanel(0, kClass38Gunner, false);
    game.Mission()->tickCounter = 1;
  }

  void Press(Key key) {
    if (key.character) {
      h.system().inputChar(key.code);
      h.Pump();
    } else {
      h.PressKey(key.code);
    }
  }
  // Empties the record as it reads it, so each comparison sees only what was sent since the last
  // call.
  std::vector<Sent> TakeSent() {
    std::vector<Sent> out;
    for (const plat::Message& m : posted) out.push_back({m.id, m.l});
    posted.clear();
    return out;
  }
  // Moves the counter alone; the simulation does not run, so ship and panel stay as the test set
  // them.
  void NextTick() { ++game.Mission()->tickCounter; }
  // The chart's picture, which applies its queued scroll.
  void DrawChart() {
    HudToolTip tip;
    ASSERT_TRUE(chart->DrawChart(frame, SeaViewRect, nullptr, &tip));
  }
};

constexpr uint32_t kFireMode3 = 3u << 16;
constexpr uint32_t kShotMode3 = 3u << 16;

// The firing pattern sits in bits 20 and 21 above the rest of the word. Fore is 0x47EA9 with
// pattern 0 and 0x247EA9 with pattern 2; port goes from 0x41027C to 0x71027C with pattern 3.
TEST_F(PlayKeys, FireKeysSendTheirVolleysWithThePanelsPattern) {
  struct Case {
    const char* what;
    uint32_t pattern;
    Key key;
    uint32_t word;
  };
  const Case cases[] = {
      {"fire all", 0, {plat::vk::Space}, kFireMode3},
      {"fore", 0, {plat::vk::Up}, 0x47EA9},
      {"aft", 0, {plat::vk::Down}, 0x87EA9},
      {"port", 0, {plat::vk::Left}, 0x41027C},
      {"starboard", 0, {plat::vk::Right}, 0x825729},
      {"fore, pattern 2", 2, {plat::vk::Up}, 0x247EA9},
      {"port, pattern 3", 3, {plat::vk::Left}, 0x71027C},
      {"starboard, pattern 1", 1, {plat::vk::Right}, 0x925729},
      {"fire all, pattern 3", 3, {plat::vk::Space}, kFireMode3 | 3u << 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The pattern belongs to the panel and outlasts a key press, so every case sets its own.
    panel->Orders().SetFiringPattern(c.pattern);
    Press(c.key);
    EXPECT_EQ(TakeSent(), (std::vector<Sent>{{REQ_GUNFIRE, c.word}}));
  }
}

TEST_F(PlayKeys, ShotTypeKeysCycleAndFlashTheShotTypes) {
  // The panel's selection goes with the order: all port guns.
  panel->Orders().allPort = 1;
  // Carries the toggle set above over to the guns selected, which the shot-type order then names.
  panel->Orders().ApplySideToggles();
  // This is 0x27C, the low part of each expected word. The mode adds 3 << 16 and the shot type
  // goes in from bit 18, so chain, type 2, gives 0xB027C.
  const uint32_t corners = 2u << 8 | 124u;
  struct Case {
    Key key;
    uint32_t shotType;
  };
  // "-" three times from ball gives chain, grape, ball; "=" goes the other way.
  const Case cases[] = {{{'-', true}, 2}, {{'-', true}, 1}, {{'-', true}, 0}, {{'=', true}, 1}, {{'=', true}, 2},
                        {{'=', true}, 0}};
  // The cases depend on their order: each key steps on from the type the previous one left, and
  // both directions wrap around between 0 and 2.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shotType);
    // The display is switched off first; otherwise the check below could pass on what the previous
    // key had left showing.
    if (panel->showShotType()) panel->ToggleShowShotType();
    Press(c.key);
    EXPECT_EQ(TakeSent(), (std::vector<Sent>{{CHANGE_SHOT_TYPE, corners | kShotMode3 | c.shotType << 18}}));
    EXPECT_TRUE(panel->showShotType()) << "the shot types flash";
  }
  // S toggles the shot-type display, while the game runs only.
  const bool before = panel->showShotType();
  Press({'S'});
  EXPECT_NE(panel->showShotType(), before);
  // Pausing is only a flag here. It is set back before the checks, so a failed one can't leave the
  // game paused.
  h.process().ticking = 0;
  Press({'S'});
  Press({'-', true});
  h.process().ticking = 1;
  EXPECT_NE(panel->showShotType(), before) << "paused: nothing";
  EXPECT_TRUE(TakeSent().empty());
}

// A rudder word is 128 plus the angle, so one degree to starboard is 129 and -11 is 117. The wheel
// keys add a flag to the centred 128: 0x100 for the grab and 0x200 for letting go. The rudder
// stops at 48 degrees either way, and a key at the stop sends nothing.
TEST_F(PlayKeys, HelmKeysGrabTheWheelTurnTheRudderAndSetTheSails) {
  struct Step {
    const char* what;
    std::function<void(PlayKeys&)> before;
    Key key;
    std::vector<Sent> sent;
  };
  const auto rudder = [](int16_t angle) { return [angle](PlayKeys& t) { t.ship->SetRudder(angle); }; };
  // The setting is a fraction of all sail, while orders count levels from 0 to 13. That is why the
  // steps use thirteenths such as 5.0 / 13.0.
  const auto sails = [](double setting) { return [setting](PlayKeys& t) { t.ship->GetSails().SetSailSetting(setting); }; };
  // The two W steps belong together and in this order, since the second lets go of what the first
  // grabbed. The other steps set the rudder or sails they start from.
  const std::vector<Step> steps = {
      {"W grabs the wheel", nullptr, {'W'}, {{SET_RUDDER, 0x180}}},
      {"W lets it go", nullptr, {'W'}, {{SET_RUDDER, 0x280}}},
      {"X: one degree to starboard", rudder(0), {'X'}, {{SET_RUDDER, 128 + 1}}},
      {"Z: one to port", rudder(-10), {'Z'}, {{SET_RUDDER, 128 - 11}}},
      {"X at the stop", rudder(48), {'X'}, {}},
      {"Z at the stop", rudder(-48), {'Z'}, {}},
      {"X short of the stop", rudder(47), {'X'}, {{SET_RUDDER, 128 + 48}}},
      {"Page Down: a level more sail", sails(0.0), {plat::vk::Next}, {{REQ_NEW_FURLING, 1}}},
      {"End: all sail", sails(5.0 / 13.0), {plat::vk::End}, {{REQ_NEW_FURLING, 13}}},
      {"Page Down at all sail", sails(1.0), {plat::vk::Next}, {}},
      {"Page Up: a level less", sails(1.0), {plat::vk::Prior}, {{REQ_NEW_FURLING, 12}}},
      {"Home: none", sails(6.0 / 13.0), {plat::vk::Home}, {{REQ_NEW_FURLING, 0}}},
      {"Page Up with none set", sails(0.0), {plat::vk::Prior}, {}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    NextTick();  // a rudder order a tick at most
    if (s.before) s.before(*this);
    Press(s.key);
    EXPECT_EQ(TakeSent(), s.sent);
  }
  // Paused, the helm keys do nothing.
  h.process().ticking = 0;
  // A new tick and a centred rudder leave room for an order, so the silence can only come from the
  // pause and not from the limit of one a tick or the stop.
  NextTick();
  ship->SetRudder(0);
  for (Key k : {Key{'W'}, Key{'X'}, Key{plat::vk::Next}}) Press(k);
  h.process().ticking = 1;
  EXPECT_TRUE(TakeSent().empty());
  EXPECT_EQ(panel->dragState(), CShipControlWnd::kDragWheelLetGo) << "the wheel stays let go";
}

// Each click lands where it would normally do something else: set a heading, change the shot, open
// a page or arm guns. While the wheel is held, the click must be used up by letting go, whichever
// way the wheel was grabbed.
TEST_F(PlayKeys, TheFirstClickAfterTheWheelOpensOnlyLetsGoOfIt) {
  // Added so that a click that also ordered a new heading would appear among the orders sent.
  recorded.push_back(REQ_NEW_HEADING);
  Show(PlayWindowsUi::PlayWindow::ShipControl);
  Show(PlayWindowsUi::PlayWindow::SeaView);
  Show(PlayWindowsUi::PlayWindow::Radar);
  constexpr plat::Point kWheelCell{64, 128 + 16 * 19 + 8};  // layout 3's wheel row
  struct Case {
    const char* what;
    plat::Point click;
  } cases[] = {
      {"on the sea", {400, 300}},
      {"on the shot-type button", {56, 128 + 16 * 5 + 8}},
      {"on the captain's menu", {56, 128 + 16 * 15 + 8}},
      {"on the radar", {64, 64}},
      {"on the aft chasers beside the wheel", {56, 128 + 16 * 21 + 8}},
  };
  for (const bool byKey : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (byKey ? ", the wheel grabbed by W" : ", the wheel grabbed by a click"));
      // Grabbing and letting go each send a rudder order, and only one is allowed a tick, so the
      // counter moves before both.
      NextTick();
      if (byKey) Press({'W'});
      else Click(kWheelCell);
      // Either state counts as grabbed, because the key and the click need not leave the wheel in
      // the same one.
      ASSERT_TRUE(panel->dragState() == CShipControlWnd::kDragWheelGrab ||
                  panel->dragState() == CShipControlWnd::kDragWheelHeld);
      NextTick();
      // Drops the orders from the grab, leaving only those the click causes.
      TakeSent();
      Click(c.click);
      EXPECT_EQ(panel->dragState(), CShipControlWnd::kDragWheelLetGo);
      const std::vector<Sent> sent = TakeSent();
      ASSERT_FALSE(sent.empty());
      EXPECT_EQ(sent.back(), (Sent{SET_RUDDER, 0x280})) << "let go";
      for (const Sent& m : sent) EXPECT_EQ(m.type, static_cast<uint32_t>(SET_RUDDER)) << "and nothing else";
      EXPECT_EQ(game.flow.state, kStateSeaView) << "no page opened";
      // The side cells are stored two to a row, so this is the first cell of row 21, the one under
      // the aft chasers' click.
      const bool armed = panel->Orders().PanelSelection().selected[CShipControlState::kSideCells + 2 * 21] != 0;
      EXPECT_FALSE(armed) << "nothing armed";
      Click({5, 300});  // no wheel now: a click on the panel's edge, to settle
      TakeSent();
    }
  }
}

TEST_F(PlayKeys, TheKeypadScrollsAndCentresTheChartInTheChartState) {
  game.ToggleChartView();
  ASSERT_EQ(game.flow.state, kStateChart);
  CViewport& view = chart->ChartViewport();
  const IntPoint at = ship->GetPosition();
  // Makes sure that the marker is elsewhere beforehand, so that Enter is what moves it.
  ASSERT_NE(chart->Marker(), at) << "no draw has put the marker anywhere yet";
  Press({plat::vk::Return});
  EXPECT_EQ(chart->Marker(), at) << "Enter puts the chart's marker on the ship";
  EXPECT_EQ(game.flow.state, kStateChart);

  struct Case {
    uint32_t digit;
    plat::Point drag;  // the queued drag from the screen's centre
  };
  // A step of 240 pixels toward the key's compass point: the drag goes the other way.
  const Case cases[] = {{8, {0, 240}}, {9, {-170, 170}}, {6, {-240, 0}}, {3, {-170, -170}},
                        {2, {0, -240}}, {1, {170, -170}}, {4, {240, 0}}, {7, {170, 170}}};
  // Drags are in screen pixels and positions in world units, so the zoom converts one to the
  // other. The diagonal drags use 170 each way because 240 divided by the root of 2 is about
  // 169.7, which keeps the step the same length in all directions.
  const int32_t units = static_cast<int32_t>(view.Zoom());  // world units per chart pixel
  const IntPoint start = view.Followed();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digit);
    // Every key starts from the same place, so the scrolls do not add up from case to case.
    view.SetPosition(start);
    Press({plat::vk::Numpad0 + c.digit});
    EXPECT_EQ(view.Followed(), start) << "the scroll waits for the next draw";
    DrawChart();
    // The view moves against the drag: key 6 drags by -240 and so raises x by 240 chart pixels,
    // and key 8 drags by +240 and lowers y.
    EXPECT_EQ(view.Followed(), (IntPoint{start.x - units * c.drag.x, start.y - units * c.drag.y}));
  }
  // Moves the view off the ship first, since centring would otherwise change nothing.
  view.SetPosition({at.x + 5000, at.y});
  Press({plat::vk::Numpad0 + 5});
  EXPECT_EQ(view.Followed(), at) << "keypad 5 centres on the ship";
  view.SetPosition({at.x + 5000, at.y});
  Press({0x79});  // F10
  EXPECT_EQ(view.Followed(), at) << "so does F10";

  Press({plat::vk::Add});
  // One press is one level: 3 after a single Add and 1 after two Subtracts, so the chart started
  // at level 2.
  EXPECT_EQ(chart->ZoomLevel(), 3);
  Press({plat::vk::Subtract});
  Press({plat::vk::Subtract});
  EXPECT_EQ(chart->ZoomLevel(), 1);

  // Back at sea the keypad places the ship in the sea view, and leaves the chart alone.
  game.ToggleChartView();
  ASSERT_EQ(game.flow.state, kStateSeaView);
  view.SetPosition({at.x + 5000, at.y});
  Press({plat::vk::Numpad0 + 6});
  Press({plat::vk::Add});
  // Drawing would carry out a queued scroll, so without it the check below would pass even if the
  // key had queued one.
  DrawChart();
  EXPECT_EQ(view.Followed(), (IntPoint{at.x + 5000, at.y})) << "no scroll was queued";
  EXPECT_EQ(chart->ZoomLevel(), 1);
}

TEST_F(PlayKeys, TheKeypadPlacesTheShipOnTheSeaViewsThreeByThreeGrid) {
  ASSERT_EQ(game.flow.state, kStateSeaView);
  CViewport* view = game.MainViewport();
  ASSERT_NE(view, nullptr);
  // The ship stands at minus the view's offset: keys 7, 8, 9 the top third, 1, 2, 3 the bottom,
  // 7, 4, 1 the left third.
  int32_t shipY[10] = {};
  // Indexed by the digit itself, so element 0 is not used.
  for (uint32_t digit = 1; digit <= 9; ++digit) {
    SCOPED_TRACE(digit);
    // Puts the view at a fixed offset at once, so that each key is tested from the same start and
    // not from where the last one left the ship.
    view->StartPan(CViewport::kPlaceAtOnce, {1, 1});
    Press({plat::vk::Numpad0 + digit});
    // Multiplying by 3 before dividing gives the third, 0 to 2, in whole numbers. Key 7 expects
    // column 0 and row 0, and key 3 column 2 and row 2, because the keypad's rows count upward and
    // the screen's downward.
    const int32_t column = -view->Offset().x * 3 / kSeaViewWidth;
    const int32_t row = -view->Offset().y * 3 / kSeaViewHeight;
    EXPECT_EQ(column, static_cast<int32_t>((digit - 1) % 3));
    EXPECT_EQ(row, static_cast<int32_t>(2 - (digit - 1) / 3));
    shipY[digit] = -view->Offset().y;
  }
  EXPECT_EQ(shipY[5], kSeaViewHeight / 2) << "key 5: the middle of the view";
  EXPECT_EQ(shipY[4], shipY[6]);
  EXPECT_GT(shipY[4], shipY[5]) << "Kept quirk: keys 4 and 6 stand a little below the middle";
}

}  // namespace
