// The ship control panel: its set-up for every class and nation, its cells, its painting and
// tips, and the orders its mouse sends, driven through the platform's event queue.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Game.h"
#include "core/HudToolTip.h"
#include "core/MainFrame.h"
#include "core/Mission.h"
#include "base/VeyraMessage.h"
#include "frontend/GameWindows.h"
#include "graphics/Dib.h"
#include "graphics/Viewport.h"
#include "platform/BmpFile.h"
#include "platform/Messages.h"
#include "platform/System.h"
#include "sim/GunLayouts.h"
#include "sim/Launch.h"
#include "sim/MobileContainer.h"
#include "sim/MobileShip.h"
#include "sim/ProjectileLauncher.h"
#include "sim/RigLayouts.h"
#include "tests/harness/GameHarness.h"
#include "windows/ShipControlWnd.h"

namespace {

using shippanel::kShipPanelRect;

// Blue, green, red: the tests build the panel's pixel with rgb565(kDay[2], kDay[1], kDay[0]), so
// this is red 48, green 64, blue 128. Swapping the order here would make each background check
// compare the wrong colour.
constexpr std::array<uint8_t, 3> kDay = {128, 64, 48};
// Frame row of the panel's top edge. Client and frame x agree because the panel starts at column
// 0, so turning client points into frame points needs this offset on y alone.
constexpr int kTop = 128;

// A running single-player game at sea with the panel over the frame, the player's ship
// followed by the main view, and every game message the panel sends recorded as it reaches
// the frame.
struct PanelFixture : ::testing::Test {
  // One observed order: the message id and its packed l parameter. The defaulted equality lets a
  // test compare a whole recorded sequence, so a missing, extra or reordered order fails as well
  // as a wrong word.
  struct Sent {
    uint32_t type;
    uint32_t word;
    bool operator==(const Sent&) const = default;
  };

  // Declared before game, which is a reference into it, and before panel, so that members are
  // built in a working order and the harness is destroyed after the panel.
  harness::GameHarness h;
  CGame& game = h.game();
  CMobileShip* ship = nullptr;
  std::unique_ptr<CShipControlWnd> panel;
  std::vector<Sent> sent;

  // Brings the game from start-up to the sea view by hand: the front end is closed, then router,
  // world and mission are made, and the flags that mark loading, network play and waiting for a
  // start are cleared. Panel and ship are left to Board, because some tests need neither.
  void SetUp() override {
    ASSERT_TRUE(h.Start());
    h.Advance(5000);  // into the front end
    h.windows().DestroyFrontEnd();
    game.CreateRouter(false);
    game.CreateWorld();
    game.Sim().worldSize = {4096, 4096};
    game.NewMission().StartMultiplayerMission();
    game.Mission()->tickCounter = 1;
    game.flow.loading = 0;
    game.flow.state = kStateSeaView;
    game.Rules().networkGame = false;
    game.session.waitingForStart = 0;
    // Draws and mouse moves look at this flag: with it at 0 they end a drag, which is how the
    // pause cases later in the file work. It has to be on for a drag to last.
    h.process().ticking = 1;
    // Records at dispatch, so an order shows up in sent after the queue has been pumped and not at
    // the moment the panel posts it. Ids outside this list are ignored; a new kind of panel order
    // must be added here before a test can see it.
    h.system().setDispatchObserver([this](const plat::Message& m) {
      if (m.id == REQ_NEW_FURLING || m.id == REQ_GUNFIRE || m.id == SET_RUDDER || m.id == CHANGE_SHOT_TYPE ||
          m.id == LAUNCH_RECALL)
        sent.push_back({m.id, m.l});
    });
  }

  // The observer goes first because it captures this fixture. The panel is destroyed while the
  // world still stands, since it was built on the game whose world the next line takes down.
  void TearDown() override {
    h.system().setDispatchObserver(nullptr);
    panel.reset();
    game.DestroyWorld();
  }

  // The player's ship of a class and nation, followed, with the panel set up for it.
  void Board(int32_t classCode, int32_t nation = 0) {
    // Can be called again within one test, as the loop over classes does: ship and panel are
    // replaced, and the earlier ships stay in the container. A failed ASSERT in here leaves this
    // helper and not the calling test.
    CMobileContainer* container = game.Mobiles();
    ship = new CMobileShip("Captain Test", "Test", container->NewId(), classCode, 1, 2, false, nation);
    ship->SetPosition({1000, 1000});
    container->AddMobile(ship);
    ship->SetActiveByDistance(0);
    game.SetPlayerShipPointers(ship, nullptr, nullptr);
    // The panel obeys the mouse while the main view follows the player's own ship, so without this
    // line the clicks of the tests would be ignored.
    game.MainViewport()->SetTrackedId(ship->GetId());
    // The new panel is constructed before the assignment destroys the old one, so for a moment two
    // exist when Board is called again.
    panel = std::make_unique<CShipControlWnd>(game);
    ASSERT_TRUE(panel->CreatePanel(h.frame()));
    panel->show(true);
    panel->bringToTop();
    panel->SetUpShip(nation, classCode, kDay);
  }

  // Client to frame coordinates, needed both for mouse input and for the mouse point given to
  // Draw. For example the shot button at (56, 88) becomes (56, 216).
  plat::Point Screen(plat::Point client) const { return {client.x, client.y + kTop}; }
  // Queues the button event and pumps at once, so the panel's handler has run and the orders it
  // posted have been dispatched by the time this returns. Button 0 is the left one, and the tests
  // pass 1 for a right click.
  void Press(plat::Point client, int button = 0) {
    h.system().inputMouseButton(button, true, Screen(client));
    h.Pump();
  }
  void Release(plat::Point client, int button = 0) {
    h.system().inputMouseButton(button, false, Screen(client));
    h.Pump();
  }
  // A full press and release. A drag of the mast or a band needs Press, Move and Release apart,
  // while the wheel is taken by one click and let go by the next.
  void Click(plat::Point client, int button = 0) {
    Press(client, button);
    Release(client, button);
  }
  void Move(plat::Point client) {
    h.system().inputMouseMove(Screen(client));
    h.Pump();
  }
  // Moves the mission's tick by hand. The wheel sends at most one new angle per tick, so a test
  // must call this between moves that should each send.
  void NextTick() { ++game.Mission()->tickCounter; }
  // Hands over the recorded orders and leaves the list empty, so each check covers just what was
  // sent since the one before.
  std::vector<Sent> TakeSent() { return std::exchange(sent, {}); }
};

// The 38-gunner of nation 0 (layout 3): fore chasers row 0, carronades rows 1, 3, 10, 14, 18
// and 20, launch 4, shot type 5, pattern 6, aim 8-9, mast 11-13, captain 15-16, wheel 19.
constexpr plat::Point kForeChasers{56, 8};
// Cells of the centre column are 16 pixels high, so y / 16 gives the row: 24 is row 1. Port is
// left of x 64 and starboard right of it, hence 56 and 72 for the two halves.
constexpr plat::Point kPortCarronades{56, 24};
constexpr plat::Point kStarboardCarronades{72, 24};
constexpr plat::Point kLaunch{56, 72};
constexpr plat::Point kShotButton{56, 88};
constexpr plat::Point kPatternButton{56, 104};
// Lies on the border between rows 8 and 9, the middle of the two-row aiming cell. Clicks away from
// it choose a direction, while a click at or close to it arms the aim.
constexpr plat::Point kAimCentre{64, 144};
// The mast's first pixel row, 16 * 11, which stands for furl level 0.
constexpr plat::Point kMastTop{64, 176};
// The wheel is grabbed at its centre, where the rudder stays amidships.
constexpr plat::Point kWheel{64, 312};
// The headers sit in row 0 of the upper deck's strips: (20 - 12) / 16 = 0. Guns start in row 1.
constexpr plat::Point kPortHeader{30, 20};
constexpr plat::Point kStarboardHeader{100, 20};
constexpr plat::Point kAftChasers{56, 340};  // row 21

// The 3 in bits 16 and 17 that each expected fire word carries. The other fields are added to it:
// corners in the low two bytes, fore and aft chasers in bits 18 and 19, pattern from bit 20, port
// and starboard carronades in 22 and 23, aim from 24, and the armed flag in 26.
constexpr uint32_t kFireMode3 = 3u << 16;

// A cell code is 42 * deck + 2 * row + side, with starboard as side 1, and the centre column
// starts at 126. So (30, 95) on a three-decker is deck 2, row (95 - 12) / 16 = 5, port: 84 + 10 =
// 94. These codes are not gun slots, which count 40 to a deck and begin at row 1.
TEST(ShipPanelGeometry, CellCodesFollowColumnsAndRows) {
  struct Case {
    plat::Point p;
    int decks;
    uint8_t code;
  };
  // The same point can mean another deck on another ship: (14, 40) is in deck 1's strip on a
  // three-decker, code 44, but in deck 0's on a two-decker, code 2. Points outside are pulled to
  // the nearest edge, so (500, 500) counts as y 351, row 20, code 41.
  const Case cases[] = {
      {{10, 17}, 3, 0},    {{10, 33}, 3, 2},    {{10, 350}, 3, 42 - 2 + 0},  // row 20 of deck 0's port
      {{14, 40}, 3, 44},   {{14, 40}, 2, 2},    {{30, 95}, 3, 94},    {{120, 165}, 3, 19},
      {{56, 8}, 1, 126},   {{72, 8}, 1, 127},   {{56, 340}, 1, 126 + 42}, {{110, 40}, 3, 45},
      {{110, 40}, 2, 3},   {{-5, -5}, 3, 0},    {{500, 500}, 3, 1 + 2 * ((351 - 16) / 16)},
  };
  for (const Case& c : cases) {
    CGame game;
    CShipPanelOrders orders(game);
    const int32_t classCode = c.decks == 3 ? kClass120Gunner : c.decks == 2 ? kClass74Gunner : kClass38Gunner;
    // Hit testing needs the class for its deck count but no mast position, so none is given.
    orders.SetShip(0, static_cast<uint32_t>(classCode), CShipPanelOrders::kNoMast);
    EXPECT_EQ(orders.HitTestSlot({0, 0, 128, 352}, c.p), c.code) << c.p.x << "," << c.p.y << " decks " << c.decks;
  }
}

TEST(ShipPanelGeometry, MouseToHelmAndFrames) {
  CGame game;
  CShipPanelOrders orders(game);
  // Gives 176 as the top of the mast, the value from which the furl levels below are measured.
  orders.SetShip(3, kClass38Gunner, 176);
  // The values fit 14 levels spread over the mast's 48 pixels, rounded down: y 179 gives 3 * 14 /
  // 48 = 0, y 180 gives 1 and y 223 gives 13. Above and below the mast the level stays at 0 or 13.
  const std::pair<int, uint8_t> furl[] = {{100, 0}, {176, 0}, {179, 0}, {180, 1}, {223, 13}, {300, 13}};
  for (auto [y, level] : furl) EXPECT_EQ(orders.FurlLevelFromPoint({64, y}), level) << y;
  // Amidships is x 64 and the 64 pixels to either side cover 48 steps, cut towards zero: x 65 is
  // still 0 and x 127 gives 63 * 48 / 64 = 47. The full 48 to the right needs a point beyond the
  // panel's last column.
  const std::pair<int, int16_t> rudder[] = {{0, -48}, {64, 0}, {65, 0}, {127, 47}, {200, 48}};
  for (auto [x, angle] : rudder) EXPECT_EQ(CShipPanelOrders::RudderFromPoint({x, 0}), angle) << x;
  // The picture turns one frame for two steps of rudder, in opposite directions by sign. The
  // values fit a turn of ten frames: -48 gives 24 mod 10 = 4, while a positive angle counts down
  // from 9, so 20 gives 9 - 10 mod 10 = 9.
  const std::pair<int16_t, uint32_t> wheel[] = {{0, 0}, {1, 9}, {2, 8}, {20, 9}, {-1, 0}, {-2, 1}, {-48, 4}};
  for (auto [a, frame] : wheel) {
    orders.SetDisplay(0, a);
    EXPECT_EQ(orders.GetWheelFrame(), frame) << a;
  }
}

TEST_F(PanelFixture, SetsItselfUpForEveryClassAndNationFromTheSharedLayouts) {
  for (int32_t classCode = 0; classCode <= 14; ++classCode) {
    for (int32_t nation = 0; nation < kRigNations; ++nation) {
      SCOPED_TRACE(::testing::Message() << "class " << classCode << " nation " << nation);
      // The panel is set up here without CreatePanel, so preparing the pictures must not depend on
      // a window being there.
      CShipControlWnd p(game);
      p.SetUpShip(nation, classCode, kDay);
      ASSERT_TRUE(p.IsSetUp());
      const int32_t number = GetRigLayoutNumber(nation, classCode);
      // A class and nation without a layout number of their own, marked by a negative result, fall
      // back to layout 22.
      EXPECT_EQ(p.layout(), number < 0 ? 22u : static_cast<uint32_t>(number));
      EXPECT_EQ(p.decks(), GetShipClassRecord(classCode).deckCount);
      // Frames 0 to 23 are the port pictures and the same states for starboard follow 24 later, so
      // a ready gun is frame 1 to port and 25 to starboard.
      for (int list = 0; list < shippanel::kGunLists; ++list) EXPECT_EQ(p.GunList(list).GetFrameCount(), 48u);
      EXPECT_EQ(p.LargeIcons().GetFrameCount(), 17u);
      // One picture for each furl level from 0 to 13.
      EXPECT_EQ(p.SailMast().GetFrameCount(), 14u);
      // The tops of the decks the ship has, both bottoms always.
      const int decks = p.decks();
      // Indexed by deck number, which does not follow the order in which decks are added. Deck 2,
      // the upper deck, is there from one deck on, deck 0 joins it on a two-decker, and deck 1
      // appears on a three-decker.
      const std::array<bool, 3> hasTop = {decks >= 2, decks >= 3, decks >= 1};
      for (int level = 0; level < 4; ++level) {
        EXPECT_EQ(p.DeckEnds(CShipControlWnd::kBottomDeck1, level).GetFrameCount(), 2u);
        EXPECT_EQ(p.DeckEnds(CShipControlWnd::kBottomDeck2, level).GetFrameCount(), 2u);
        for (int d = 0; d < 3; ++d)
          EXPECT_EQ(p.DeckEnds(CShipControlWnd::kTopDeck0 + d, level).GetFrameCount(), hasTop[static_cast<size_t>(d)] ? 2u : 0u);
      }
    }
  }
}

// Compares one hull pixel across picture lists, because the lists share their shapes and differ by
// tint. If two damage levels came out alike, the player could not tell them apart.
TEST_F(PanelFixture, VariantsCarryDamageDeckOutAndNationTints) {
  CShipControlWnd plain(game);
  plain.SetUpShip(0, kClass38Gunner, kDay);
  CShipControlWnd pirate(game);
  pirate.SetUpShip(2, kClass38Gunner, kDay);
  // The hull colour of a ready gun (list 8 level + 2 size + tint, frame 1) in each variant.
  auto pixel = [](const CShipControlWnd& p, int list, uint32_t frame, uint32_t x, uint32_t y) {
    return *p.GunList(list).GetFramePixelAddress(frame, x, y);
  };
  std::vector<uint16_t> levels;
  // Steps of 8 go from one damage level to the next, since a level holds four sizes with two tints
  // each. Size and tint stay at 0 here, so damage is the one thing that differs.
  for (int level = 0; level < 4; ++level) levels.push_back(pixel(plain, 8 * level, 1, 12, 2));
  // Compares each pair once, six in all, and not just neighbours, so level 0 matching level 3
  // would also fail.
  for (size_t a = 0; a < levels.size(); ++a)
    for (size_t b = a + 1; b < levels.size(); ++b) EXPECT_NE(levels[a], levels[b]) << "levels " << a << " and " << b;
  EXPECT_NE(pixel(plain, 0, 1, 12, 2), pixel(plain, 1, 1, 12, 2)) << "the deck-out tint";
  EXPECT_NE(pixel(plain, 0, 1, 12, 2), pixel(pirate, 0, 1, 12, 2)) << "the nation tint";
  // A top piece's background takes the panel colour.
  const uint16_t panelColour = plat::rgb565(kDay[2], kDay[1], kDay[0]);
  EXPECT_EQ(*plain.DeckEnds(CShipControlWnd::kTopDeck2, 0).GetFramePixelAddress(0, 0, 0), panelColour);
}

// Draw must cope with a panel that has had no SetUpShip and no followed ship. It fills its area
// with the colour it starts with, the same as kDay, and claims no tip although the mouse point
// lies inside it.
TEST_F(PanelFixture, DrawsFlatBeforeSetUpAndWithoutAShip) {
  CDib frame;
  ASSERT_TRUE(frame.Create(640, 480));
  HudToolTip tip;
  CShipControlWnd p(game);
  const plat::Point mouse{60, 200};
  p.Draw(frame, &mouse, tip);
  const uint16_t panelColour = plat::rgb565(kDay[2], kDay[1], kDay[0]);
  for (plat::Point at : {plat::Point{0, 128}, plat::Point{127, 479}, plat::Point{60, 300}})
    EXPECT_EQ(*frame.GetPixelAddress(at.x, at.y), panelColour);
  // A newly created frame is expected to hold 0, so this shows that row 127, just above the panel,
  // was not written.
  EXPECT_EQ(*frame.GetPixelAddress(0, 127), 0) << "nothing outside the panel";
  EXPECT_EQ(tip.claimed, 0);
}

TEST_F(PanelFixture, PaintsAOneDeckerWithPlainOuterStripsAndGivesTips) {
  Board(kClass38Gunner);
  CDib frame;
  ASSERT_TRUE(frame.Create(640, 480));
  HudToolTip tip;
  panel->Draw(frame, nullptr, tip);
  const uint16_t panelColour = plat::rgb565(kDay[2], kDay[1], kDay[0]);
  // Columns 5 and 120 lie in the strips of the lower decks, which a one-decker leaves empty. They
  // must still be filled with the panel colour.
  for (int y : {130, 300, 479}) {
    EXPECT_EQ(*frame.GetPixelAddress(5, y), panelColour);
    EXPECT_EQ(*frame.GetPixelAddress(120, y), panelColour);
  }
  EXPECT_NE(*frame.GetPixelAddress(30, kTop + 12 + 16 * 5 + 8), panelColour) << "a gun of the upper deck";
  plat::writeBmp24(harness::MakeTempFolder("ship-panel") + "/panel.bmp", frame.view());

  // Draw also works out the tip: given a mouse point in frame coordinates, it writes text and
  // rectangle to the HudToolTip and sets claimed.
  struct TipCase {
    plat::Point client;
    std::string text;
  };
  const TipCase tips[] = {
      {kPortHeader, "Toggle All Port Guns"},
      {{100, 20}, "Toggle All Starboard Guns"},
      {kShotButton, "Change selected guns shot type"},
      {kPatternButton, "Change shot pattern"},
      {kWheel, "Rudder is 0 degrees over"},
      {kLaunch, "Launch is waiting orders"},
      {{56, 248}, "Captain's Menu - Talk with officers"},
  };
  // A new tip for each case, so that a claim left from the one before cannot make this one pass.
  for (const TipCase& c : tips) {
    HudToolTip t;
    const plat::Point at = Screen(c.client);
    panel->Draw(frame, &at, t);
    EXPECT_EQ(t.claimed, 1) << c.text;
    EXPECT_EQ(t.text, c.text);
    const int n = static_cast<int>(c.text.size());
    // Twenty characters already take a second line. "Toggle All Port Guns" has 20, so lines is 20
    // / 20 + 1 = 2, the top lies 24 above the mouse and the right edge 5 * 20 / 2 + 4 = 54 beyond
    // it. "Change shot pattern" has 19 and stays on one line.
    const int lines = n / 20 + 1;
    EXPECT_EQ(t.rect.top, at.y - 12 * lines);
    EXPECT_EQ(t.rect.right, at.x + 5 * n / lines + 4);
  }
  // A gun's tip: pounds by size, shot and level letter.
  const CProjectileLauncher* gun = ship->GetGuns().GetGun(40 * 2 + 2 * 4);
  ASSERT_NE(gun, nullptr);
  HudToolTip t;
  const plat::Point at = Screen({30, 12 + 16 * 5 + 4});
  panel->Draw(frame, &at, t);
  // The letter runs backwards from E: level 0 is shown as E and level 4 would be A.
  const std::string level(1, static_cast<char>('E' - gun->GetUpgradeLevel()));
  EXPECT_EQ(t.text, std::string(gun->GetSize() == 1 ? "18" : "12") + "lb Cannon (Ball) - Level " + level);
}

// Mended: a ship without gun decks (the merchants, the launch, canoes, whales and icebergs)
// left the upper deck's strips, x 24-47 and 80-103, as the last frame drew them.
TEST_F(PanelFixture, EveryClassPaintsThePanelsWholeArea) {
  // Two frames under two marker colours: a pixel that keeps its marker in both was never
  // painted (a picture may hold one of the markers, never both in one place).
  constexpr uint16_t kMarkers[2] = {0xF81F, 0x0421};
  // Each class's frame under the first marker, for a person to look at.
  const std::string folder = harness::MakeTempFolder("ship-panel-classes");
  // Runs on past the warships to the last class code, so that ships without gun decks are painted
  // too. Board makes a new ship and panel for each class.
  for (int32_t classCode = 0; classCode <= kClassIcebergSmall; ++classCode) {
    SCOPED_TRACE(::testing::Message() << "class " << classCode);
    Board(classCode);
    std::array<CDib, 2> frames;
    for (size_t m = 0; m < 2; ++m) {
      ASSERT_TRUE(frames[m].Create(640, 480));
      const uint16_t c = kMarkers[m];
      // Splits the 565 marker into 8-bit channels: 0x0421 gives red 0, green 33 << 2 = 132 and
      // blue 1 << 3 = 8. The ASSERT that follows makes sure the fill packs back to the very same
      // value; otherwise no pixel would match its marker and the test would pass without checking
      // anything.
      frames[m].FillRect(0, 0, 640, 480, static_cast<uint8_t>((c >> 11) << 3), static_cast<uint8_t>(((c >> 5) & 63) << 2),
                         static_cast<uint8_t>((c & 31) << 3));
      ASSERT_EQ(*frames[m].GetPixelAddress(0, 0), kMarkers[m]);
      HudToolTip tip;
      panel->Draw(frames[m], nullptr, tip);
    }
    int stale = 0;
    plat::Point first{-1, -1};
    // A pixel is stale when both frames still hold their own marker there. The first one is kept
    // for the failure message, since its place tells which strip or cell was missed.
    for (int y = kShipPanelRect.top; y < kShipPanelRect.bottom; ++y)
      for (int x = kShipPanelRect.left; x < kShipPanelRect.right; ++x)
        if (*frames[0].GetPixelAddress(x, y) == kMarkers[0] && *frames[1].GetPixelAddress(x, y) == kMarkers[1]) {
          if (stale++ == 0) first = {x, y};
        }
    EXPECT_EQ(stale, 0) << "the first at " << first.x << "," << first.y;
    plat::writeBmp24(folder + "/class-" + std::to_string(classCode) + ".bmp", frames[0].view());
    EXPECT_EQ(*frames[0].GetPixelAddress(0, kShipPanelRect.top - 1), kMarkers[0]) << "nothing above the panel";
  }
}

// With no decks the gun columns have neither tips, headers nor cells to select, while the centre
// column works as usual with the places of layout 22.
TEST_F(PanelFixture, AShipWithoutGunDecksHasItsHelmAndCaptainButNoGuns) {
  Board(kClassLaunch);
  ASSERT_EQ(panel->decks(), 0);
  ASSERT_EQ(panel->layout(), 22u);
  // Layout 22: the mast in rows 9-11, the captain's menu in 12-13 and the wheel in row 14.
  CDib frame;
  ASSERT_TRUE(frame.Create(640, 480));
  // Text is a plain pointer here so that nullptr can stand for a point where no tip may be
  // claimed.
  struct TipCase {
    plat::Point client;
    const char* text;  // none: no tip
  };
  const TipCase tips[] = {
      {{56, 16 * 12 + 4}, "Captain's Menu - Talk with officers"},
      {{56, 16 * 14 + 4}, "Rudder is 0 degrees over"},
      {{10, 100}, nullptr},
      {{30, 20}, nullptr},
      {{100, 200}, nullptr},
      {{56, 16 * 2 + 4}, nullptr},
  };
  for (const TipCase& c : tips) {
    SCOPED_TRACE(::testing::Message() << c.client.x << "," << c.client.y);
    HudToolTip t;
    const plat::Point at = Screen(c.client);
    panel->Draw(frame, &at, t);
    EXPECT_EQ(t.claimed, c.text != nullptr ? 1 : 0);
    if (c.text != nullptr) {
      EXPECT_EQ(t.text, c.text);
    }
  }
  // A band over the gun columns selects nothing and no header toggles a side.
  Click({30, 20});
  // Dragged from the left strips right across to the far side, a band that would select guns on a
  // ship that has them.
  Press({10, 40});
  Move({110, 300});
  Release({110, 300});
  const GunSelection& selection = panel->Orders().PanelSelection();
  for (uint8_t b : selection.selected) EXPECT_EQ(b, 0);
  // The wheel still steers, and the next click lets it go.
  Click({64, 16 * 14 + 8});
  EXPECT_EQ(panel->dragState(), CShipControlWnd::kDragWheelGrab);
  Click({64, 16 * 14 + 8});
  EXPECT_EQ(panel->dragState(), CShipControlWnd::kDragWheelLetGo);
  // Rudder words carry the angle plus 128. Taking the wheel adds 0x100 and letting it go adds
  // 0x200, so both of these hold 128, amidships, because the clicks are at x 64.
  EXPECT_EQ(TakeSent(), (std::vector<Sent>{{SET_RUDDER, 0x180}, {SET_RUDDER, 0x280}}));
}

// Whether the frame shows w x 16 pixels of a gun list's frame (from column srcX) at (x, y).
bool ShowsGunFrame(const CDib& frame, const CImagelistDib& list, uint32_t index, uint32_t srcX, uint32_t w, int x, int y) {
  // Compares pixel for pixel with the list's own picture and stops at the first difference, so it
  // also fails when the right gun is drawn in the wrong place or with another tint.
  for (uint32_t row = 0; row < 16; ++row)
    for (uint32_t col = 0; col < w; ++col)
      if (*frame.GetPixelAddress(x + static_cast<int>(col), y + static_cast<int>(row)) !=
          *list.GetFramePixelAddress(index, srcX + col, row))
        return false;
  return true;
}

TEST_F(PanelFixture, AFiredGunPlaysThreeFramesThenReloadsAndTheShotFlashLastsSixteen) {
  Board(kClass38Gunner);
  CProjectileLauncher* gun = ship->GetGuns().GetGun(88);  // deck 2, row 5, port
  ASSERT_NE(gun, nullptr);
  // The list is 8 * level + 2 * size + tint, and level and tint are 0 for this gun, which leaves 2
  // * size.
  const int list = 2 * gun->GetSize();  // undamaged, in action
  const int x = 24;
  const int y = kTop + 12 + 16 * 5;
  CDib frame;
  ASSERT_TRUE(frame.Create(640, 480));
  HudToolTip tip;
  struct Step {
    double readiness;
    uint32_t shown;
  };
  // Ready, a shot (three firing frames), reloading by sevenths, ready again.
  const Step steps[] = {{1.0, 1}, {0.0, 2}, {0.1, 3}, {0.2, 4}, {0.3, 1 + 4 + 2}, {0.99, 1 + 4 + 6}, {1.0, 1}};
  for (const Step& step : steps) {
    gun->SetReadiness(step.readiness);
    panel->Draw(frame, nullptr, tip);
    EXPECT_TRUE(ShowsGunFrame(frame, panel->GunList(list), step.shown, 0, 24, x, y)) << step.readiness;
  }
  panel->FlashShotType();
  // The flash is counted in draws and not in time: the flag is still up after the fifteenth Draw
  // and down after the sixteenth.
  for (int f = 1; f <= 16; ++f) {
    panel->Draw(frame, nullptr, tip);
    EXPECT_EQ(panel->showShotType(), f < 16) << "frame " << f;
  }
}

TEST_F(PanelFixture, AThreeDeckerShowsHalfPicturesOnItsOuterDecks) {
  Board(kClass120Gunner);
  const int row = 3;
  // Slots 4, 5 and 44: both sides of deck 0 and the port side of deck 1 in row 3. They are made
  // ready so that frame 1, or 25 to starboard, is the one to expect.
  for (int slot : {2 * (row - 1), 2 * (row - 1) + 1, 40 + 2 * (row - 1)}) ship->GetGuns().GetGun(slot)->SetReadiness(1.0);
  CDib frame;
  ASSERT_TRUE(frame.Create(640, 480));
  HudToolTip tip;
  panel->Draw(frame, nullptr, tip);
  // Sizes are read from the first slot of each deck but used for the guns of row 3, so this relies
  // on a deck having one size throughout.
  const int size0 = ship->GetGuns().GetGun(0)->GetSize();
  const int size1 = ship->GetGuns().GetGun(40)->GetSize();
  // The strips overlap by half. Deck 0 shows columns 0-11 of its picture at x 0 to port and
  // columns 12-23 at x 116 to starboard, so the outer half stays visible on both sides. Decks are
  // also shifted by 2 pixels in height, 16 for deck 0 against 14 for deck 1.
  EXPECT_TRUE(ShowsGunFrame(frame, panel->GunList(2 * size0), 1, 0, 12, 0, kTop + 16 + 16 * row)) << "deck 0, port: left half";
  EXPECT_TRUE(ShowsGunFrame(frame, panel->GunList(2 * size0), 25, 12, 12, 116, kTop + 16 + 16 * row))
      << "deck 0, starboard: right half";
  EXPECT_TRUE(ShowsGunFrame(frame, panel->GunList(2 * size1), 1, 0, 12, 12, kTop + 14 + 16 * row)) << "deck 1, port";
}

TEST_F(PanelFixture, ABandSelectsBetweenItsCornersAndTheWheelFiresIt) {
  Board(kClass120Gunner);
  // Begins in cell 94, deck 2, row 5, port, and ends in cell 19, deck 0, row 9, starboard. The
  // stop at (80, 130) shows that the last point decides the corner.
  Press({30, 95});
  Move({80, 130});
  Move({120, 165});
  Release({120, 165});
  const GunSelection& s = panel->Orders().PanelSelection();
  EXPECT_EQ(s.corner1, 94);
  EXPECT_EQ(s.corner2, 19);
  EXPECT_EQ(h.system().capture(), nullptr) << "the band lets the mouse go";
  // Selection goes by place on the panel and not by code. Between the corners lie rows 5 to 9 of
  // deck 2 on both sides and of decks 1 and 0 to starboard, so 95, 53 and 11 are in. Cells 10 and
  // 52 are port cells left of the band, 92 is row 4 and 21 is row 10.
  const std::pair<int, uint8_t> cells[] = {{94, 1}, {95, 1}, {11, 1}, {19, 1}, {10, 0}, {52, 0}, {53, 1}, {21, 0}, {92, 0}};
  for (auto [cell, selected] : cells) EXPECT_EQ(s.selected[static_cast<size_t>(cell)], selected) << cell;
  EXPECT_TRUE(TakeSent().empty()) << "a band sends nothing";

  Click({64, 19 * 16 + 4});  // the wheel of layout 0
  // With the wheel in hand a right click fires and keeps the wheel. At x 64 the pointer stays
  // amidships, so no extra rudder order gets between the expected ones.
  Click({64, 340}, 1);
  Click({64, 340});  // lets go of the wheel
  const std::vector<Sent> expected = {
      {SET_RUDDER, 0x180}, {REQ_GUNFIRE, kFireMode3 | 94u << 8 | 19u}, {SET_RUDDER, 0x280}};
  EXPECT_EQ(TakeSent(), expected);
}

TEST_F(PanelFixture, ClicksArmAndAimAndTheFireWordCarriesThem) {
  Board(kClass38Gunner);
  struct Case {
    const char* what;
    std::vector<plat::Point> clicks;
    uint32_t word;
  };
  // The corners of a header span a whole side. Port runs from 2, deck 0, row 1, to 124, deck 2,
  // row 20; starboard from 87 to 41; both together from 2 to 41. A header also takes its side's
  // carronades with it. An aim click chooses a direction without arming, unless it is as near the
  // centre as (69, 149), which arms with direction 0.
  const Case cases[] = {
      {"nothing armed", {}, kFireMode3},
      {"all port guns", {kPortHeader}, kFireMode3 | 2u << 8 | 124u | 1u << 22},
      {"all starboard guns", {kStarboardHeader}, kFireMode3 | 87u << 8 | 41u | 1u << 23},
      {"every gun", {kPortHeader, kStarboardHeader}, kFireMode3 | 2u << 8 | 41u | 3u << 22},
      {"port toggled twice", {kPortHeader, kPortHeader}, kFireMode3},
      {"port carronades", {kPortCarronades}, kFireMode3 | 1u << 22},
      {"both carronades", {kPortCarronades, kStarboardCarronades}, kFireMode3 | 3u << 22},
      {"fore chasers", {kForeChasers}, kFireMode3 | 1u << 18},
      {"aft chasers", {kAftChasers}, kFireMode3 | 1u << 19},
      {"fore chasers twice", {kForeChasers, kForeChasers}, kFireMode3},
      {"aim to port, armed", {{58, 144}, kAimCentre}, kFireMode3 | 3u << 24 | 1u << 26},
      {"aim astern, armed", {{64, 152}, kAimCentre}, kFireMode3 | 2u << 24 | 1u << 26},
      {"aim 5 off the centre arms", {{69, 149}}, kFireMode3 | 0u << 24 | 1u << 26},
      {"pattern 2", {kPatternButton, {56, 16 * 8 + 4}}, kFireMode3 | 2u << 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Armed guns, aim and pattern would otherwise carry over from the case before, since all cases
    // share one panel. Both calls are made so that each case starts with nothing armed.
    panel->SetUpShip(0, kClass38Gunner, kDay);
    panel->Orders().ResetSelections();
    for (plat::Point p : c.clicks) Click(p);
    // Firing needs the wheel in hand, so each case takes it, fires with the right button and lets
    // it go. That is why the fire word stands between two rudder words.
    Click(kWheel);
    Click({64, 340}, 1);
    Click({64, 340});
    const std::vector<Sent> expected = {{SET_RUDDER, 0x180}, {REQ_GUNFIRE, c.word}, {SET_RUDDER, 0x280}};
    EXPECT_EQ(TakeSent(), expected);
  }
}

TEST_F(PanelFixture, TheShotTypePopUpSendsTheChoiceAndFlashes) {
  Board(kClass38Gunner);
  Click(kPortHeader);
  // The pop-up opens over the button's own row, so its items are rows 5, 6 and 7, and row 6 is
  // item 1, grape.
  Click(kShotButton);
  EXPECT_EQ(panel->dragState(), CShipControlWnd::kDragShotPopup);
  EXPECT_TRUE(panel->showShotType()) << "opening shows the shot types";
  EXPECT_EQ(h.system().capture(), panel.get());
  Move({56, 16 * 6 + 4});
  EXPECT_EQ(panel->hoveredShotItem(), 1);
  Click({56, 16 * 6 + 4});  // grape
  // The low two bytes are the corners of the port side, 2 and 124, the same as in a fire word
  // after the port header was clicked.
  EXPECT_EQ(TakeSent(), (std::vector<Sent>{{CHANGE_SHOT_TYPE, 3u << 16 | 1u << 18 | 2u << 8 | 124u}}));
  EXPECT_EQ(h.system().capture(), nullptr);
  EXPECT_FALSE(h.system().cursorClipped());

  // A right click closes the pop-up without a choice; the display stays toggled.
  Click(kShotButton);
  Click({56, 16 * 6 + 4}, 1);
  EXPECT_EQ(panel->dragState(), CShipControlWnd::kDragDone);
  EXPECT_TRUE(TakeSent().empty());
  EXPECT_FALSE(h.system().cursorClipped());
}

// Mended: the closed shot-type button always showed ball, whatever the guns were given.
TEST_F(PanelFixture, TheShotTypeButtonShowsWhatTheSelectedGunsLoad) {
  Board(kClass38Gunner);
  CDib frame;
  ASSERT_TRUE(frame.Create(640, 480));
  // The centre icon the button's cell shows: 0 ball, 1 grape, 2 chain; -1 none of them.
  const auto button = [&] {
    HudToolTip tip;
    panel->Draw(frame, nullptr, tip);
    // The division rounds down to the top of the button's row: 88 / 16 * 16 = 80, which is frame
    // row 208.
    const int top = kTop + kShotButton.y / 16 * 16;
    for (uint32_t icon = 0; icon < 3; ++icon) {
      bool same = true;
      for (uint32_t y = 0; y < 16 && same; ++y)
        for (uint32_t x = 0; x < 32 && same; ++x)
          same = *frame.GetPixelAddress(48 + static_cast<int>(x), top + static_cast<int>(y)) ==
                 *panel->CentreIcons().GetFramePixelAddress(icon, x, y);
      if (same) return static_cast<int>(icon);
    }
    return -1;
  };
  EXPECT_EQ(button(), 0) << "ball, as the guns are loaded";
  // Selected once for all three choices: the port guns must stay selected after an order is sent,
  // or the later ones would not reach gun 88.
  Click(kPortHeader);
  struct Choice {
    int item;
    const char* what;
  } choices[] = {{2, "chain"}, {1, "grape"}, {0, "ball"}};
  for (const Choice& c : choices) {
    SCOPED_TRACE(c.what);
    Click(kShotButton);
    // Item n lies n rows below the button, so chain, item 2, is clicked at y 88 + 32 = 120, row 7.
    Click({56, kShotButton.y + 16 * c.item});
    ASSERT_EQ(TakeSent().size(), 1u);
    ASSERT_EQ(ship->GetGuns().GetGun(88)->GetSelectedShotType(), c.item) << "the order reached the guns";
    EXPECT_EQ(button(), c.item);
  }
}

TEST_F(PanelFixture, ThePatternPopUpHighlightsTheHoveredPatternAndTakesTheClickedOne) {
  Board(kClass38Gunner);  // the pattern button in row 6, its pop-up rows 6..9
  Click(kPatternButton);
  EXPECT_EQ(panel->dragState(), CShipControlWnd::kDragPatternPopup);
  EXPECT_EQ(h.system().capture(), panel.get());
  EXPECT_TRUE(h.system().cursorClipped());
  EXPECT_FALSE(panel->showShotType()) << "only the shot-type pop-up shows the shot types";
  Move({56, 16 * 8 + 4});
  EXPECT_EQ(panel->hoveredPatternItem(), 2);
  // Row 9 is the pop-up's fourth item, pattern 3. The hover was on item 2, so this also shows that
  // the clicked row decides and not the one last hovered.
  Click({56, 16 * 9 + 4});
  EXPECT_EQ(panel->Orders().firingPattern(), 3u);
  EXPECT_EQ(panel->dragState(), CShipControlWnd::kDragDone);
  EXPECT_EQ(h.system().capture(), nullptr);
  EXPECT_FALSE(h.system().cursorClipped());
  // A right click closes it without a choice.
  Click(kPatternButton);
  // Over row 7, item 1, so a right click wrongly taken as a choice would change the pattern from 3
  // to 1.
  Click({56, 16 * 7 + 4}, 1);
  EXPECT_EQ(panel->Orders().firingPattern(), 3u);
  EXPECT_EQ(panel->dragState(), CShipControlWnd::kDragDone);
  EXPECT_FALSE(h.system().cursorClipped());
  EXPECT_TRUE(TakeSent().empty()) << "a pattern is no order of its own";
}

TEST_F(PanelFixture, TheMastDragSetsTheSailsWithinTheMast) {
  Board(kClass38Gunner);
  Press(kMastTop);
  EXPECT_TRUE(h.system().cursorClipped());
  Move({64, 200});
  Move({64, 400});  // clipped to the mast's last row
  Release({64, 400});
  EXPECT_FALSE(h.system().cursorClipped());
  EXPECT_EQ(h.system().capture(), nullptr);
  // Taking the mast at its top sends nothing by itself. The move to y 200 gives 24 * 14 / 48 = 7,
  // and the one to y 400 is held at the mast's last row, level 13. The release adds no order.
  EXPECT_EQ(TakeSent(), (std::vector<Sent>{{REQ_NEW_FURLING, 7}, {REQ_NEW_FURLING, 13}}));
  EXPECT_EQ(panel->Orders().shownFurlLevel(), 13);

  // A level above 13 is shown and sent as 13.
  panel->Orders().SendFurlLevel(2);
  panel->Orders().SendFurlLevel(20);
  // These orders were sent by direct call, without a mouse helper to pump the queue, so they are
  // dispatched here.
  h.Pump();
  EXPECT_EQ(TakeSent(), (std::vector<Sent>{{REQ_NEW_FURLING, 2}, {REQ_NEW_FURLING, 13}}));
}

TEST_F(PanelFixture, TheWheelSendsOneRudderPerTick) {
  Board(kClass38Gunner);
  // The grab sends its own word and does not use up the tick, since the first move below still
  // sends in the same one.
  Click(kWheel);
  Move({0, 330});
  Move({127, 330});  // the same tick: held back
  NextTick();
  // An angle held back is kept as pending, and a move in the next tick sends it. If it were
  // dropped because it equals the last one asked for, the ship would stay on the old rudder while
  // the pointer stands still.
  Move({127, 331});  // sends even though it was the last angle asked
  NextTick();
  Move({127, 332});  // the same angle, nothing pending: nothing
  NextTick();
  Click({64, 340});  // the pointer goes amidships, then the click lets go
  // The angles are offset by 128: x 0 gives 128 - 48 = 80 and x 127 gives 175. The plain 128 comes
  // from the pointer returning to x 64, and the letting go follows as an order of its own.
  const std::vector<Sent> expected = {{SET_RUDDER, 0x180}, {SET_RUDDER, 128 - 48}, {SET_RUDDER, 128 + 47},
                                      {SET_RUDDER, 128}, {SET_RUDDER, 0x280}};
  EXPECT_EQ(TakeSent(), expected);
}

// A drag holds the mouse capture and clips the cursor. Whatever ends it must give both back, or
// the player's pointer would stay locked to the panel.
TEST_F(PanelFixture, EveryWayOutOfADragLetsTheMouseGo) {
  using End = void (*)(PanelFixture&);
  // The ways are plain function pointers, so the lambdas capture nothing and get the fixture as an
  // argument.
  const End buttonUp = [](PanelFixture& f) { f.Release({64, 200}); };
  const End nextClick = [](PanelFixture& f) { f.Click({64, 340}); };
  const End focusLost = [](PanelFixture& f) { f.panel->send(plat::msg::KillFocus); };
  const End captureTaken = [](PanelFixture& f) { f.h.system().releaseCapture(); };
  // Here the Draw notices that the game has stopped ticking and ends the drag, with no mouse event
  // at all. The flag is set back so that the next way starts in a running game.
  const End pause = [](PanelFixture& f) {
    f.h.process().ticking = 0;
    CDib frame;
    frame.Create(640, 480);
    HudToolTip tip;
    f.panel->Draw(frame, nullptr, tip);
    f.h.process().ticking = 1;
  };
  // The same stop, but noticed by a mouse move before any Draw has taken place.
  const End pauseThenMove = [](PanelFixture& f) {
    f.h.process().ticking = 0;
    f.Move({64, 330});
    f.h.process().ticking = 1;
  };
  // Destroys the panel in the middle of a drag, so its destruction has to release capture and
  // clip. The loop builds a new one before the next way.
  const End gameEnd = [](PanelFixture& f) { f.panel.reset(); };
  struct Way {
    const char* what;
    plat::Point start;
    End end;
  };
  const Way ways[] = {
      {"mast, button up", kMastTop, buttonUp},     {"mast, focus lost", kMastTop, focusLost},
      {"mast, capture taken", kMastTop, captureTaken}, {"mast, pause", kMastTop, pause},
      {"mast, game end", kMastTop, gameEnd},       {"wheel, next click", kWheel, nextClick},
      {"wheel, focus lost", kWheel, focusLost},    {"wheel, capture taken", kWheel, captureTaken},
      {"wheel, pause", kWheel, pause},             {"wheel, game end", kWheel, gameEnd},
      {"mast, pause and a move", kMastTop, pauseThenMove}, {"wheel, pause and a move", kWheel, pauseThenMove},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    if (panel == nullptr) Board(kClass38Gunner);
    Press(way.start);
    EXPECT_TRUE(h.system().cursorClipped());
    EXPECT_EQ(h.system().capture(), panel.get());
    way.end(*this);
    EXPECT_FALSE(h.system().cursorClipped());
    EXPECT_EQ(h.system().capture(), nullptr);
    // Two end states are allowed because letting go of the wheel by a click has a state of its
    // own, while the other ways end in kDragDone.
    if (panel != nullptr && panel->dragState() != CShipControlWnd::kDragDone &&
        panel->dragState() != CShipControlWnd::kDragWheelLetGo)
      ADD_FAILURE() << "the drag is over, state " << panel->dragState();
    // Press left the button down, so it is let up again before the next way begins. The orders
    // sent on the way are dropped, as this test is about the mouse alone.
    if (panel != nullptr) Release(way.start);
    TakeSent();
  }
}

TEST_F(PanelFixture, TheGameReachesThePanelThroughItsUserInterface) {
  Board(kClass38Gunner);
  // The game's own route: CreatePlayWindows makes a second panel owned by the windows object,
  // separate from the fixture's, and the calls below go through the interface to that one.
  const GameUi ui = h.windows().Ui();
  ASSERT_TRUE(ui.playWindows.CreatePlayWindows(game, game.ViewHost(), 0));
  CShipControlWnd* shown = h.windows().ShipControl();
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->exists());
  ui.shipPanel.SetUpShipPanel(0, kClass38Gunner, true);
  // Night divides each channel of the day colour by 3 in whole numbers: 128, 64 and 48 become 42,
  // 21 and 16, still in blue, green, red order.
  EXPECT_EQ(shown->panelColour(), (std::array<uint8_t, 3>{42, 21, 16})) << "the night colour";
  CDib frame;
  ASSERT_TRUE(frame.Create(640, 480));
  HudToolTip tip;
  const plat::Point at = Screen(kShotButton);
  ui.shipPanel.DrawShipPanel(frame, &at, tip);
  EXPECT_EQ(tip.text, "Change selected guns shot type");
  ui.playWindows.ShowPlayWindow(PlayWindowsUi::PlayWindow::ShipControl, true);
  EXPECT_NE(shown->style() & plat::style::Visible, 0u);
  ui.playWindows.ShowPlayWindow(PlayWindowsUi::PlayWindow::ShipControl, false);
  EXPECT_EQ(shown->style() & plat::style::Visible, 0u);
  ui.playWindows.DestroyPlayWindows();
  // Asks the windows object anew, because shown must not be used once the play windows are
  // destroyed.
  EXPECT_EQ(h.windows().ShipControl(), nullptr);
}

// Board gives the ship no launch at sea, so there is nothing to recall: the click plays the
// apology and sends no order.
TEST_F(PanelFixture, ALaunchAboardOnlyApologises) {
  Board(kClass38Gunner);
  Click(kLaunch);
  EXPECT_EQ(panel->Orders().lastSound(), "Sounds\\Darn Dialog\\Sorry_captain2.wav");
  EXPECT_TRUE(TakeSent().empty());
}

TEST_F(PanelFixture, TheLaunchButtonSendsTheRecallWhichEveryPeerCarriesOut) {
  Board(kClass38Gunner);
  // The ship owns the launch through the unique_ptr, while the container is handed a plain pointer
  // to the same object. It must therefore be taken out of the container before the world is
  // destroyed.
  ship->SetLaunch(std::make_unique<CLaunch>("Captain Test", game.Mobiles()->NewId(), true, 0));
  CLaunch* launch = ship->GetLaunch();
  launch->SetPosition({1000, 1200});
  ASSERT_TRUE(game.Mobiles()->AddMobile(launch));
  launch->SetActiveByDistance(0);
  struct Case {
    const char* what;
    bool network;
    uint32_t state;
    uint32_t after;
    bool apology;
  };
  const Case cases[] = {
      {"outward to a port", false, kLaunchToPort, kLaunchReturning, false},
      {"at a meeting", false, kLaunchWaiting, kLaunchReturningFromMeeting, false},
      // The recall is a game message, which every peer carries out alike.
      {"in a network game", true, kLaunchToPort, kLaunchReturning, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.Rules().networkGame = c.network;
    // Set anew for each case, since the recall of the case before has already changed the state.
    launch->SetLaunchState(c.state);
    Click(kLaunch);
    EXPECT_EQ(TakeSent().size(), 1u) << "the recall order";
    // Click pumps the queue, so the recall has been dispatched and carried out by now. The state
    // is changed by the message and not by the button itself.
    EXPECT_EQ(launch->GetLaunchState(), c.after);
    EXPECT_EQ(panel->Orders().lastSound(), c.apology ? "Sounds\\Darn Dialog\\Sorry_captain2.wav" : "");
  }
  game.Rules().networkGame = false;
  // Ends the container's hold on the launch, which the ship still owns, before TearDown destroys
  // the world.
  game.Mobiles()->UnregisterMobile(launch->GetId());
}

TEST_F(PanelFixture, DebugInfoDrawsTheSailSpeedAndRudderLines) {
  Board(kClass38Gunner);  // layout 3: the mast in rows 11..13, the wheel in row 19
  const int mastY = kTop + 16 * 11;
  const int wheelY = kTop + 16 * 19 + 8;
  const uint16_t red = plat::rgb565(255, 0, 0), yellow = plat::rgb565(255, 255, 0), green = plat::rgb565(0, 255, 0);
  struct Case {
    double setting;
    double speed;
    int16_t rudder;
    int redRows, yellowRows;  // the bars' lengths down the mast
    int greenColumns;         // the rudder line's length from the wheel's centre, signed by side
  };
  // Full sail and a speed of 1.0 each fill the mast's 48 rows, so 0.25 gives 12. The rudder line
  // is a third of the angle: 48 gives 16 columns and -24 gives 8 to the left.
  const Case cases[] = {
      {1.0, 1.0, 48, 48, 48, 16},
      {0.5, 0.25, -24, 24, 12, -8},
      {0.0, 0.0, 0, 0, 0, 0},  // nothing at nothing
  };
  CDib frame;
  ASSERT_TRUE(frame.Create(640, 480));
  HudToolTip tip;
  auto at = [&](int x, int y) { return *frame.GetPixelAddress(x, y); };
  // The line's pixels have its colour, and the one past its end has not.
  auto line = [&](int x, int y, int dx, int dy, int length, uint16_t colour) {
    for (int i = 0; i < length; ++i) EXPECT_EQ(at(x + dx * i, y + dy * i), colour) << "pixel " << i;
    EXPECT_NE(at(x + dx * length, y + dy * length), colour) << "past the end";
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    ship->GetSails().SetSailSetting(c.setting);
    // The factors 0.6 and 0.8 make a vector of length 1, so the ship's speed is c.speed although
    // neither component equals it.
    ship->GetKinematics()->velocity = {0.6 * c.speed, 0.8 * c.speed};
    ship->SetRudder(c.rudder);
    // Draws without the flag first, on the frame that still shows the last case's lines. This
    // proves both that the lines need the flag and that a normal Draw wipes old ones.
    game.Rules().cheatFlags = 0;
    panel->Draw(frame, nullptr, tip);
    line(48, mastY, 0, 1, 0, red);  // no lines without the flag
    line(79, mastY, 0, 1, 0, yellow);
    line(64, wheelY, 1, 0, 0, green);
    game.Rules().cheatFlags = 0x20;
    panel->Draw(frame, nullptr, tip);
    line(48, mastY, 0, 1, c.redRows, red);
    line(79, mastY, 0, 1, c.yellowRows, yellow);
    line(64, wheelY, c.greenColumns < 0 ? -1 : 1, 0, std::abs(c.greenColumns), green);
    if (c.setting == 1.0) plat::writeBmp24(harness::MakeTempFolder("ship-panel") + "/panel-debug.bmp", frame.view());
  }
  game.Rules().cheatFlags = 0;
}

TEST_F(PanelFixture, ClicksDoNothingWhileTheViewFollowsAnotherShip) {
  Board(kClass38Gunner);
  CMobileContainer* container = game.Mobiles();
  auto* other = new CMobileShip("Captain Other", "Other", container->NewId(), kClass38Gunner, 1, 2, true, 1);
  other->SetPosition({2000, 2000});
  container->AddMobile(other);
  // The player's ship stays the same and just the followed one changes, so it is the view that
  // shuts the panel off.
  game.MainViewport()->SetTrackedId(other->GetId());
  Click(kWheel);
  Click(kMastTop);
  Click(kPortHeader);
  EXPECT_TRUE(TakeSent().empty());
  // The state is still the one from before any click, so no drag was begun and then cancelled.
  EXPECT_EQ(panel->dragState(), CShipControlWnd::kDragNone);
}

}  // namespace
