// The resource panel's ship and port pages through the event queue: a click on a ship or a port
// in the sea view opens its page, the buttons that are live for it, the exact game message
// each sends and what the simulation then does, the grapple that opens the grappled ship's
// page, the pictures' files, and a picture of each page.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/MainFrame.h"
#include "sim/Boarding.h"
#include "sim/CrewMobileObject.h"
#include "sim/Grappling.h"
#include "sim/Land.h"
#include "sim/Launch.h"
#include "sim/MobileWithSails.h"
#include "sim/Port.h"
#include "sim/Projectile.h"
#include "sim/World.h"
#include "tests/windows/PlayWindowsFixture.h"
#include "tests/sim/SimTestWorld.h"
#include "tests/windows/SeaViewTestSupport.h"
#include "tools/sample/SampleLand.h"
#include "windows/HighSeaWnd.h"
#include "windows/ResourceWnd.h"

namespace {

using namespace resource;
using seaviewtest::Posted;

// Panel y of each button's middle, and of a point on the picture above them.
constexpr int kLargeY = 280;
// Panel rows, to which PanelPoint adds the panel's top. The hit-test cases below give the first
// small button rows 295 to 322, so 308 lies well inside it.
constexpr int kFirstSmallY = 308;
constexpr int kSecondSmallY = 337;
// Above the buttons, so nothing lights here. A click on this row can still act, though: it casts
// off on a ship page and trades on a friendly port's page.
constexpr int kPictureY = 100;
constexpr int kAssaultY = 286;
constexpr int kTradeY = 330;

// Puts the player's ship at sea with the sea view and resource panel up, and records the orders
// that a click causes. Tests go through the platform's input, then compare the recorded messages,
// the panel's page and button frames, and what the simulation did.
struct InfoPages : playtest::PlayWindows {
  CResourceWnd* panel = nullptr;
  CHighSeaWnd* view = nullptr;
  std::vector<Posted> sent;  // every game message of the ships' orders that reached the frame

  // The player's pointers and the main viewport are set before the windows are used, because
  // ScreenOf turns world points into clicks through that viewport.
  void SetUp() override {
    playtest::PlayWindows::SetUp();
    game.DestroyFrontEnd();
    game.SetPlayerShipPointers(ship, ship, ship);
    CViewport& main = *game.MainViewport();
    main.SetSize(512, 480, 1);
    main.Follow(ship->GetId());
    main.SetPosition(ship->GetPosition());
    view = h.windows().SeaView();
    panel = h.windows().Resource();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(panel, nullptr);
    Show(PlayWindowsUi::PlayWindow::SeaView);
    ASSERT_TRUE(view->SetUpForMission(ship->GetClassCode()));
    // The grapple and cut tests fire and cast off through this turret, so a ship class without one
    // would fail there for the wrong reason.
    ASSERT_NE(ship->GetGrapplingTurret(), nullptr) << "the 38-gunner carries a grappling turret";
    h.system().setDispatchObserver([this](const plat::Message& m) {
      // Ticks are left out because they arrive while a test waits and would spoil the exact list
      // comparisons. Messages outside the range are not recorded at all.
      if (m.id >= REQ_NEW_FURLING && m.id <= 0x804F && m.id != CMD_TICK && m.id != NET_TICK) sent.push_back({m.id, m.w, m.l});
    });
  }

  IntPoint Origin() { return {game.MainViewport()->WholeRect().left, game.MainViewport()->WholeRect().top}; }
  // Plain subtraction with no wrap at the east-west seam, so the world point has to lie near the
  // view. Only x gets the view's offset; y counts from screen row 0.
  plat::Point ScreenOf(IntPoint world) { return {world.x - Origin().x + SeaViewRect.left, world.y - Origin().y}; }
  // A ship of a nation (not sailed by a captain of its own), awake, in the active set.
  CMobileShip* AddShip(IntPoint at, int32_t nation, int32_t classCode = kClass18Gunner) {
    auto* other = new CMobileShip("Captain Other", "Gannet", game.Mobiles()->NewId(), classCode, 1, 2, false, nation);
    other->SetPosition(at);
    EXPECT_TRUE(game.Mobiles()->AddMobile(other));
    // The flag goes on before activity is worked out and the active set is rebuilt last, so the
    // new ship is in the set when the function returns, even one placed far from the player, as at
    // (100, 100) in the picture test.
    other->SetFlags(mobileflag::kAlwaysAwake);
    EXPECT_TRUE(other->SetActiveByDistance(0));
    EXPECT_TRUE(game.Mobiles()->RebuildActiveSet());
    return other;
  }
  // Alongside: east of the player's ship, well within its boarding reach.
  IntPoint Alongside() const {
    return {ship->GetPosition().x + ship->GetOutlineSize().width, ship->GetPosition().y};
  }
  // A relation is held for an ordered pair of nations, so both directions are set; otherwise one
  // side could still see the other as it was before.
  void Hostile(int32_t nation) {
    game.World()->SetRelation(nation, ship->GetNation(), CWorld::kHostile);
    game.World()->SetRelation(ship->GetNation(), nation, CWorld::kHostile);
  }
  // The panel's point at a panel y, moved over and clicked through the platform's input.
  plat::Point PanelPoint(int y) const { return {64, kPanelRect.top + y}; }
  // The pump delivers the move, so a test can read the lit button straight afterwards.
  void MoveTo(int y) {
    h.system().inputMouseMove(PanelPoint(y));
    h.Pump();
  }
  // The list is emptied first, so afterwards it holds just what this one click caused. Clicks in
  // the sea view go through Click and do not clear it.
  void ClickPanel(int y) {
    sent.clear();
    Click(PanelPoint(y));
  }
  // All hands to the marines, and the ticks that bring them there.
  void ManTheMarines() {
    h.Post(CHANGE_MEN_ON_JOB, First(), words::EncodeMenOnJob(60, 60, kJobMarines));
    h.Pump();
    // The order only starts the men moving. The wait ends once more than 110 are marines, and
    // fails the test after 400 ticks; callers wrap this in ASSERT_NO_FATAL_FAILURE because an
    // ASSERT leaves just this function.
    ASSERT_TRUE(h.TickUntil([&] { return ship->GetCrew()->GetMenOnJob(kJobMarines) > 110; }, 400));
  }
  void DrawPanel() {
    // Blacking the frame keeps pixels of an earlier page from satisfying a later check. Drawing
    // also has an effect of its own: it is where a page finds that its ship is gone or its port
    // too far away, and closes.
    frame.FillRect(0, 0, 640, 480, 0, 0, 0);
    h.windows().DrawResource(frame, nullptr, *game.ToolTip());
  }
};

TEST_F(InfoPages, AClickOnAShipInTheSeaViewOpensItsPageAndOnThePlayersOwnOnlyTheScuttleButtonIsLive) {
  CMobileShip* enemy = AddShip({ship->GetPosition().x + 200, ship->GetPosition().y - 120}, 1);
  Hostile(1);
  Click(ScreenOf(enemy->GetPosition()));
  EXPECT_EQ(panel->page(), kShipInfo);
  EXPECT_EQ(panel->infoShipId(), enemy->GetId());
  EXPECT_EQ(game.flow.state, kStatePanelView);
  // The three frames stand for the large, first small and second small button, and 0 is a dead
  // button.
  EXPECT_EQ(panel->ShipInfoButtons(), (ShipButtonFrames{0, 0, 3})) << "far off: only the cut is live";
  // The page of another ship opens for it, even while a ship page is open.
  Click(ScreenOf(ship->GetPosition()));
  EXPECT_EQ(panel->page(), kShipInfo);
  EXPECT_EQ(panel->infoShipId(), ship->GetId());
  EXPECT_EQ(panel->ShipInfoButtons(), (ShipButtonFrames{0, 5, 0}));
  MoveTo(kFirstSmallY);
  // The lit picture of a button is the frame after its plain one, here 5 to 6.
  EXPECT_EQ(panel->ShipInfoButtons(), (ShipButtonFrames{0, 6, 0})) << "lit";
  ClickPanel(kLargeY);
  EXPECT_TRUE(sent.empty()) << "the dead buttons of one's own ship send nothing";
  ClickPanel(kFirstSmallY);
  EXPECT_EQ(sent, (std::vector<Posted>{{SCUTTLE_ENEMY_SHIP, First(), ship->GetId()}}));
  EXPECT_TRUE(ship->IsSinking()) << "the handler scuttled the ship";
}

// Each case builds a fresh ship in one state and reads the frames. Being carried outranks the
// other states when alongside: the board frame 3 becomes loot 5, and the reel frame 1 gives way to
// scuttle 5 although a line holds.
TEST_F(InfoPages, TheButtonsThatAreLiveFollowTheViewedShipsRelationDistanceAndState) {
  struct Case {
    const char* what;
    bool hostile;
    bool alongside;
    bool taken;
    bool network;
    uint16_t reel;
    ShipButtonFrames frames;
  };
  const Case cases[] = {
      {"a friend far off: trade", false, false, false, false, 0, {1, 0, 3}},
      {"a friend alongside is no boarding", false, true, false, false, 0, {1, 0, 3}},
      {"an enemy far off", true, false, false, false, 0, {0, 0, 3}},
      {"an enemy far off, a line holding: reel", true, false, false, false, 1, {0, 1, 3}},
      {"an enemy alongside: board", true, true, false, false, 0, {3, 0, 3}},
      {"a carried enemy alongside: loot and scuttle", true, true, true, false, 1, {5, 5, 3}},
      {"a carried enemy far off", true, false, true, false, 0, {0, 0, 3}},
      {"a network game: no friend, none near", false, true, false, true, 0, {0, 0, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.Rules().networkGame = c.network;
    CMobileShip* other = AddShip(c.alongside ? Alongside() : IntPoint{ship->GetPosition().x + 400, ship->GetPosition().y}, 4);
    // Both directions are written in every case, because the relation set by the case before would
    // otherwise carry over.
    game.World()->SetRelation(4, ship->GetNation(), c.hostile ? CWorld::kHostile : CWorld::kNeutral);
    game.World()->SetRelation(ship->GetNation(), 4, c.hostile ? CWorld::kHostile : CWorld::kNeutral);
    // This flag is how the game marks a carried ship; the boarding test sees the handler set it.
    if (c.taken) other->SetFlags(mobileflag::kRemoveWhenAsleep);
    // Written straight into the view, so the reel button can be tested without firing a hook.
    view->reelState = c.reel;
    h.windows().ShowShipInfo(other->GetId());
    ASSERT_EQ(panel->infoShipId(), other->GetId());
    // The mouse must be off the buttons, or one of them would report its lit frame instead of the
    // plain one in the table.
    MoveTo(kPictureY);  // nothing lit
    EXPECT_EQ(panel->ShipInfoButtons(), c.frames);
    game.Rules().networkGame = false;
    view->reelState = 0;
    // Unregistering takes the ship out of the container without freeing it, so the test deletes
    // it. Left in place, it would still be lying alongside in the next case.
    ASSERT_TRUE(game.Mobiles()->UnregisterMobile(other->GetId()));
    delete other;
  }
}

TEST_F(InfoPages, TheMouseLightsOneButtonAndPanelY294LightsTheSecondSmallOne) {
  CMobileShip* enemy = AddShip(Alongside(), 1);
  h.windows().ShowShipInfo(enemy->GetId());
  struct Case {
    int y;
    bool large, first, second;
  };
  // The rows come out as 265 to 293 for the large button, 295 to 322 for the first small one and
  // 323 to 351 for the second. Row 294, between the first two, belongs to the second small one.
  const Case cases[] = {{264, false, false, false}, {265, true, false, false}, {293, true, false, false},
                        {294, false, false, true},  {295, false, true, false}, {322, false, true, false},
                        {323, false, false, true},  {351, false, false, true}, {200, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    MoveTo(c.y);
    EXPECT_EQ(panel->shipButtonLit(0), c.large);
    // Lighting follows the row alone: no line holds and the ship is not carried, so this button is
    // dead, yet it still counts as lit.
    EXPECT_EQ(panel->shipButtonLit(1), c.first);
    EXPECT_EQ(panel->shipButtonLit(2), c.second);
  }
}

TEST_F(InfoPages, BoardLootAndScuttleAnEnemyAlongsideEachAsItsMessageAndTheHandlerActs) {
  ASSERT_NO_FATAL_FAILURE(ManTheMarines());
  CMobileShip* enemy = AddShip(Alongside(), 1);
  // A small crew against the more than 110 marines just assembled, since the test needs the ship
  // to be carried.
  enemy->GetCrew()->SetMen(20);
  Hostile(1);
  h.windows().ShowShipInfo(enemy->GetId());
  ASSERT_EQ(panel->ShipInfoButtons(), (ShipButtonFrames{3, 0, 3}));

  // Board: one draw in the handler, and the ship is carried.
  const uint16_t cursor = game.Random().Cursor();
  ClickPanel(kLargeY);
  ASSERT_EQ(sent, (std::vector<Posted>{{START_BOARDING, First(), enemy->GetId()}}));
  // The sum is an int, so it is cast back to the cursor's width; a cursor of 65535 must be
  // followed by 0, not 65536.
  EXPECT_EQ(game.Random().Cursor(), static_cast<uint16_t>(cursor + 1));
  EXPECT_EQ(view->messageText, boarding::kCarriedText);
  EXPECT_NE(enemy->GetFlags() & mobileflag::kRemoveWhenAsleep, 0);
  EXPECT_EQ(enemy->GetCrew()->GetMen(), 0u);

  // Carried: the large button loots (the line stops reeling, the loot screen opens) ...
  view->reelState = 2;
  MoveTo(kLargeY);
  EXPECT_EQ(panel->ShipInfoButtons(), (ShipButtonFrames{6, 5, 3}));
  ClickPanel(kLargeY);
  // The view was set to 2, reeling in, and the click sends 1, which holds the line without
  // reeling.
  EXPECT_EQ(sent, (std::vector<Posted>{{GRAPPLING_LINE_REEL_STATE, First(), 1}}));
  EXPECT_EQ(game.flow.state, kStateTradeWithShip);
  EXPECT_NE(h.frame()->GetLootDialog(), nullptr);
  game.ShowSeaView();

  // ... and the first small one casts off and scuttles her.
  h.windows().ShowShipInfo(enemy->GetId());
  ClickPanel(kFirstSmallY);
  // The comparison includes order: the line is cut before the ship is scuttled.
  EXPECT_EQ(sent, (std::vector<Posted>{{CUT_GRAPPLING_LINE, First(), 0x7FFFFFFF}, {SCUTTLE_ENEMY_SHIP, First(), enemy->GetId()}}));
  EXPECT_TRUE(enemy->IsSinking());
}

TEST_F(InfoPages, AGrappleThatHoldsOpensTheGrappledShipsPageWhoseButtonsReelInAndCastOff) {
  CMobileShip* enemy = AddShip({ship->GetPosition().x + 80, ship->GetPosition().y}, 1);
  Hostile(1);
  // With both ships heading north and the enemy 80 to the east, she lies on the starboard side,
  // the side the grapple is fired from.
  simtest::MobilePlacing::Turn(*ship, 0.0);
  simtest::MobilePlacing::Turn(*enemy, 0.0);
  // The grapple travels as an ordinary gunfire order; its last field picks the grappling side.
  h.Post(REQ_GUNFIRE, First(), words::EncodeGunFire({0, 0, 0, false, false, 0, 0, grappling::kStarboard}));
  h.Pump();
  // The hook needs some ticks to land. Nothing is clicked here, so the page checked next was
  // opened by the line taking hold.
  ASSERT_TRUE(h.TickUntil([&] { return ship->GetGrapplingLineState() == grappling::kHolds; }, 40)) << "the hook holds";
  EXPECT_EQ(panel->page(), kShipInfo);
  EXPECT_EQ(panel->infoShipId(), enemy->GetId()) << "the page of the ship the line holds";
  EXPECT_EQ(panel->ShipInfoButtons().firstSmall, 1u) << "reel in";

  // The same button toggles: the first click sends 2 to reel in, the second sends 1 to stop.
  ClickPanel(kFirstSmallY);
  EXPECT_EQ(sent, (std::vector<Posted>{{GRAPPLING_LINE_REEL_STATE, First(), 2}}));
  EXPECT_EQ(ship->GetGrapplingLineState(), grappling::kReelingIn) << "the handler reels in";
  ClickPanel(kFirstSmallY);
  EXPECT_EQ(sent, (std::vector<Posted>{{GRAPPLING_LINE_REEL_STATE, First(), 1}}));
  EXPECT_EQ(ship->GetGrapplingLineState(), grappling::kHolds) << "and stops";

  ClickPanel(kSecondSmallY);
  EXPECT_EQ(sent, (std::vector<Posted>{{CUT_GRAPPLING_LINE, First(), 0x7FFFFFFF}, {GRAPPLING_LINE_REEL_STATE, First(), 0}}))
      << "the sea view hears the line gone and sends it on";
  EXPECT_EQ(ship->GetGrapplingLineState(), grappling::kNoLine) << "cast off";
  // Kept quirk: a click on the picture casts off too while the turret is ready.
  ClickPanel(kPictureY);
  // No reel state 0 follows this time, unlike the cut above, because the line was already gone.
  EXPECT_EQ(sent, (std::vector<Posted>{{CUT_GRAPPLING_LINE, First(), 0x7FFFFFFF}}));
  // The band's rows are the band's.
  ClickPanel(40);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(panel->page(), kClosed);
}

// The limit is strict: a sail setting of 0.24 opens the trade screen, while 0.25 is refused with a
// message.
TEST_F(InfoPages, TradeWithAFriendlyShipOpensTheTradeScreenOnlyUnderShortenedSail) {
  CMobileShip* friendly = AddShip({ship->GetPosition().x + 300, ship->GetPosition().y}, 4);
  for (double setting : {0.24, 0.25}) {
    SCOPED_TRACE(setting);
    ship->GetSails().SetSailSetting(setting);
    // Cleared so that the refusal text can only come from this pass.
    view->messageText.clear();
    h.windows().ShowShipInfo(friendly->GetId());
    ClickPanel(kLargeY);
    EXPECT_TRUE(sent.empty()) << "the trade screen's deal sends the launches";
    if (setting < 0.25) {
      EXPECT_EQ(game.flow.state, kStateTradeWithShip);
      EXPECT_NE(h.frame()->GetTradeWithShipDialog(), nullptr);
      game.ShowSeaView();
    } else {
      EXPECT_EQ(view->messageText, "Sir we have to slow down the ship if we want to trade.");
      EXPECT_EQ(game.flow.state, kStatePanelView);
    }
  }
  // In a network game no ship is a friend: the large button is dead and does nothing.
  game.Rules().networkGame = true;
  h.windows().ShowShipInfo(friendly->GetId());
  ClickPanel(kLargeY);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(game.flow.state, kStatePanelView);
  game.Rules().networkGame = false;
}

TEST_F(InfoPages, AShipPageWhoseMobileIsGoneClosesAndANonShipShowsItsTypeOnTheBlank) {
  // Opening a page does not look the id up, so an unknown one is accepted and the page closes at
  // the next draw.
  h.windows().ShowShipInfo(0x7777);
  EXPECT_EQ(panel->page(), kShipInfo);
  DrawPanel();
  EXPECT_EQ(panel->page(), kClosed);
  EXPECT_EQ(game.flow.state, kStateSeaView);
  auto* whale = new CMobileObject(game.Mobiles()->NewId(), kClassWhaleLarge, 1, 1, true);
  whale->SetPosition({ship->GetPosition().x + 200, ship->GetPosition().y});
  ASSERT_TRUE(game.Mobiles()->AddMobile(whale));
  whale->SetFlags(mobileflag::kAlwaysAwake);
  ASSERT_TRUE(whale->SetActiveByDistance(0));
  h.windows().ShowShipInfo(whale->GetId());
  DrawPanel();
  EXPECT_EQ(panel->page(), kShipInfo);
  EXPECT_EQ(*frame.GetPixelAddress(64, 330), plat::rgb565(25, 40, 180)) << "the blue below the blank picture";
  Save("ship-page-whale.bmp");
}

// --- The port page --------------------------------------------------------------------------------

struct PortPage : InfoPages {
  CPort* port = nullptr;
  IntPoint building{};

  // Runs the base set-up first, then replaces the land. An ASSERT in the base leaves only the base
  // function, hence the check before going on.
  void SetUp() override {
    InfoPages::SetUp();
    if (HasFatalFailure()) return;
    // A port whose building stands two tiles north-west of the ship at (4000, 4000).
    std::string error;
    ASSERT_TRUE(seaviewtest::LoadOnePortLand(game, "Kestrel Bay", 60, 60, 2, error)) << error;
    ASSERT_EQ(game.Land()->GetPortCount(), 1u);
    port = game.Land()->GetPort(0);
    // The middle of tile (60, 60) with 64-unit tiles: 60 * 64 + 32 = 3872 on both axes, which is
    // 128, or two tiles, short of 4000.
    building = {60 * 64 + 32, 60 * 64 + 32};
    ASSERT_EQ(game.Land()->GetPortAtPoint(building), port);
  }
};

TEST_F(PortPage, AClickOnAPortOpensItsPageWhoseButtonsFollowTheRelation) {
  Click(ScreenOf(building));
  EXPECT_EQ(panel->page(), kPortInfo);
  EXPECT_EQ(panel->infoPort(), port);
  EXPECT_EQ(game.flow.state, kStatePanelView);
  struct Case {
    uint32_t relation;
    int y;  // the mouse
    PortButtonFrames frames;
  };
  // The frames are assault, then trade. Assault is dead (0) unless the port is hostile, when it
  // shows 1, or 2 under the mouse. Trade goes from 4 to 5 when lit, but on a hostile port it stays
  // at the dead frame 3 even with the mouse on it.
  const Case cases[] = {{CWorld::kFriendly, kPictureY, {0, 4}}, {CWorld::kNeutral, kTradeY, {0, 5}},
                        {CWorld::kHostile, kPictureY, {1, 3}}, {CWorld::kHostile, kAssaultY, {2, 3}},
                        {CWorld::kHostile, kTradeY, {1, 3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.relation << " at " << c.y);
    // Only the port's relation towards the ship's nation is set; the page's buttons follow that
    // direction.
    game.World()->SetRelation(port->GetNation(), ship->GetNation(), c.relation);
    MoveTo(c.y);
    EXPECT_EQ(panel->PortInfoButtons(), c.frames);
  }
}

TEST_F(PortPage, AHostilePortsAssaultSendsTheMarinesAndAFriendlyPortsTradeOpensTheTradeScreen) {
  // The assault sends marines away in the launch, so they have to be at their post first.
  ASSERT_NO_FATAL_FAILURE(ManTheMarines());
  game.World()->SetRelation(port->GetNation(), ship->GetNation(), CWorld::kHostile);
  Click(ScreenOf(building));
  ASSERT_EQ(panel->page(), kPortInfo);
  ClickPanel(kTradeY);
  EXPECT_TRUE(sent.empty()) << "no trade with a hostile port";
  ClickPanel(kAssaultY);
  EXPECT_EQ(sent, (std::vector<Posted>{{LAUNCH_MARINES, First(), 0}})) << "the port's number in the land";
  EXPECT_TRUE(ship->GetLaunch()->IsAway()) << "the handler sent the marines";

  game.World()->SetRelation(port->GetNation(), ship->GetNation(), CWorld::kFriendly);
  ClickPanel(kAssaultY);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(game.flow.state, kStatePanelView) << "no assault on a friendly port";
  ClickPanel(kTradeY);
  EXPECT_EQ(game.flow.state, kStatePanelView) << "no trade while the launch is away with the marines";
  // With the launch back, the one thing that blocked trade is gone, and the next click succeeds
  // under the same relation.
  ship->GetLaunch()->ComeAboard();
  ClickPanel(kPictureY);
  EXPECT_EQ(game.flow.state, kStateTradeWithPort) << "a click off the buttons trades (kept quirk)";
  game.ShowSeaView();
  // The port's page, still the panel's while the dialog covered it, opens again.
  Click(ScreenOf(building));
  ASSERT_EQ(panel->page(), kPortInfo);
  ClickPanel(kTradeY);
  EXPECT_EQ(game.flow.state, kStateTradeWithPort);
  EXPECT_NE(h.frame()->GetTradeWithPortDialog(), nullptr);
}

TEST_F(PortPage, ThePageClosesWithin33FramesOnceTheFollowedShipIsMoreThan640Away) {
  Click(ScreenOf(building));
  ASSERT_EQ(panel->page(), kPortInfo);
  // Forty draws are more than the 33 within which a distance check must fall, so the page has
  // passed at least one check while near.
  for (int i = 0; i < 40; ++i) DrawPanel();
  EXPECT_EQ(panel->page(), kPortInfo) << "near the port it stays";
  // From (1000, 1000) the building at (3872, 3872) is 2872 away on each axis, far beyond 640.
  ship->SetPosition({1000, 1000});
  // Up to 32 draws here and one after the loop make 33, the most the page may take to close.
  for (int i = 0; i < 32 && panel->page() == kPortInfo; ++i) DrawPanel();
  DrawPanel();
  EXPECT_EQ(panel->page(), kClosed);
  EXPECT_EQ(game.flow.state, kStateSeaView);
}

TEST_F(PortPage, ThePicturesFilesAreNamedByNationClassAndGarrison) {
  const std::string data = game.DataFolder();
  CMobileShip* seventyFour = AddShip({100, 100}, 0, kClass74Gunner);
  EXPECT_EQ(panel->ShipPicturePath(*seventyFour), data + "Ship\\Info_Panel\\ang74.BMP");
  struct Case {
    int32_t nation;
    uint16_t garrison;
    const char* file;
  };
  // The garrison picks between a nation's 0 and 1 pictures, and the step differs by nation: nation
  // 6 still shows 0 at 4 men and changes at 5, while nation 10 already shows 1 at 3. The files for
  // nations 1 and 13 carry no number.
  const Case cases[] = {{6, 4, "Zu0.BMP"}, {6, 5, "Zu1.BMP"}, {1, 5, "Darn.BMP"}, {10, 3, "Satch1.BMP"},
                        {13, 2, "Neutral.BMP"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CPort other("Pale Rock", 0, 0, 2, 640, 320, 0, c.nation, -1);
    // The garrison belongs to a building, so the port needs one before its picture can be chosen.
    other.AddBuilding(1, c.garrison);
    EXPECT_EQ(panel->PortPicturePath(other), data + "Port\\Info\\" + c.file);
    CDib picture;
    EXPECT_TRUE(picture.LoadFromBaggage(panel->PortPicturePath(other), false)) << "the sample data holds it";
  }
  CDib picture;
  EXPECT_TRUE(picture.LoadFromBaggage(panel->ShipPicturePath(*seventyFour), false));
}

TEST_F(PortPage, EachPageIsDrawnToAPicture) {
  CMobileShip* enemy = AddShip(Alongside(), 1);
  Hostile(1);
  // The ship page: its picture with the statistics strip set into it, and its buttons.
  h.windows().ShowShipInfo(enemy->GetId());
  DrawPanel();
  CDib picture;
  ASSERT_TRUE(picture.LoadFromBaggage(panel->ShipPicturePath(*enemy), false));
  EXPECT_EQ(*frame.GetPixelAddress(5, 192 + 5), *picture.GetPixelAddress(5, 5)) << "the picture's top";
  // The strip is inserted, not laid over the picture. The picture starts at frame row 192 and its
  // first 46 rows end at 238; the strip takes 80 rows, and picture row 46 resumes at 318. Frame
  // row 328 therefore shows picture row 56.
  EXPECT_EQ(*frame.GetPixelAddress(5, 238 + 80 + 10), *picture.GetPixelAddress(5, 46 + 10)) << "its rest below the strip";
  Save("ship-page.bmp");
  h.windows().ShowShipInfo(ship->GetId());
  DrawPanel();
  Save("ship-page-own.bmp");
  Click(ScreenOf(building));
  DrawPanel();
  CDib portPicture;
  ASSERT_TRUE(portPicture.LoadFromBaggage(panel->PortPicturePath(*port), false));
  // The port's picture starts at the same frame row, 192, as a ship's.
  EXPECT_EQ(*frame.GetPixelAddress(5, 192 + 5), *portPicture.GetPixelAddress(5, 5));
  Save("port-page.bmp");
}

}  // namespace
