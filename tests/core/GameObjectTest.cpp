// The game object: mobile look-ups, player slots, the player's ship pointers, tracking the
// next player, network settings, and the router's replacement.
#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

#include "core/Game.h"
#include "core/MainFrame.h"
#include "core/MessageRouter.h"
#include "core/ProcessState.h"
#include "frontend/GameWindows.h"
#include "graphics/Viewport.h"
#include "net/NetHandler.h"
#include "net/NetRouterFactory.h"
#include "platform/headless/LoopbackNetwork.h"
#include "platform/System.h"
#include "platform/headless/HeadlessBackend.h"
#include "sim/Cargo.h"
#include "sim/CrewWithGuns.h"
#include "sim/Launch.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/MobileShip.h"
#include "sim/MobileWithSails.h"
#include "tests/harness/GameHarness.h"
#include "windows/HighSeaWnd.h"
#include "windows/RadarWnd.h"
#include "windows/ShipControlWnd.h"

namespace {

// A game made the way every game is: its per-game objects and play windows from CreateWorld.
struct GameFixture : ::testing::Test {
  harness::GameHarness h;
  CGame& game = h.game();
  // Members are initialised in the order they are declared, so the harness and the game exist by
  // the time MakeWorld runs here. This line must stay below them.
  CMobileContainer& container = MakeWorld();

  CMobileContainer& MakeWorld() {
    game.CreateWorld();
    return *game.Mobiles();
  }

  // Makes a mobile of the given type with the next free id and puts it into the container. A
  // sailing type also takes a ship's name, which falls back to the first name if none is given.
  template <class T>
  T* Add(int32_t classCode, const std::string& name = "Nameless", const std::string& shipName = "") {
    T* m;
    // The two kinds of constructor take different arguments, so the choice is made at compile
    // time; with an ordinary if, both calls would have to compile for every type.
    if constexpr (std::is_base_of_v<CMobileWithSails, T>)
      m = new T(name, shipName.empty() ? name : shipName, container.NewId(), classCode, 0, 0, true, 0);
    else
      m = new T(container.NewId(), classCode, 0, 0, true);
    // The shorter constructor takes no name, so it is set here for both kinds.
    m->SetName(name);
    container.AddMobile(m);
    return m;
  }
};

TEST_F(GameFixture, LookUpsByIdAndByName) {
  CMobileObject* whale = Add<CMobileObject>(kClassWhaleLarge);
  CMobileShip* ship = Add<CMobileShip>(kClass38Gunner, "Captain Harrow");
  CMobileWithSails* merchant = Add<CMobileWithSails>(kClassMerchantSmall, "Captain Tull");
  EXPECT_EQ(game.GetMobileById(kNoMobile), nullptr) << "0xFFFF is none even when mobiles exist";
  EXPECT_EQ(game.GetMobileById(whale->GetId()), whale);
  EXPECT_EQ(game.GetShipById(whale->GetId()), nullptr) << "a whale is no ship";
  EXPECT_EQ(game.GetShipById(ship->GetId()), ship);
  EXPECT_EQ(game.GetMobileById(99), nullptr);
  // Part of the name is enough: Tull finds Captain Tull. Captain fits both ships and gives the one
  // with the lower id, which was added first.
  EXPECT_EQ(game.FindShipByName("Tull"), merchant);
  EXPECT_EQ(game.FindShipByName("Captain"), ship) << "the first in id order";
  EXPECT_EQ(game.FindShipByName("Moby"), nullptr);
  CMobileWithSails* nautilus = Add<CMobileWithSails>(kClassMerchantLarge, "Captain Nemo", "Nautilus");
  EXPECT_EQ(game.FindShipByName("Nautilus"), nautilus) << "ships are found by their ship's name";
  EXPECT_EQ(game.FindShipByName("Nemo"), nullptr) << "not by their captain's";
  // The container reference and the pointers above refer to this world, so nothing after this line
  // may use them or call Add.
  game.DestroyWorld();
  EXPECT_EQ(game.GetMobileById(0), nullptr) << "no container, no mobiles";
}

TEST_F(GameFixture, PlayerSlotIndexesFromMessagesAreRangeChecked) {
  EXPECT_EQ(game.GetPlayerSlot(8), nullptr);
  EXPECT_EQ(game.GetPlayerSlot(255), nullptr);
  // These calls carry slots 9, 200 and 8, all out of range, and must be dropped without writing
  // anywhere. Slot 9 also claims to be local, so the local index has to stay at 0 as well.
  game.SetPlayerSlot(9, 1, true, 0x12);
  game.SetPlayerSlotShipChoice(200, 0x34);
  game.SetPlayerSlotMobileId(8, 3);
  for (int i = 0; i < kPlayerSlots; ++i) EXPECT_EQ(game.GetPlayerSlot(i)->inUse, 0);
  EXPECT_EQ(game.players.local, 0u);
}

TEST_F(GameFixture, TheLocalSlotTakesTheCaptainsNameAndResetKeepsNamesAndStatistics) {
  game.settings.captainName = "Captain Wren";
  // The name is copied when the slot is set, so the captain's name must be in the settings before
  // this call.
  game.SetPlayerSlot(5, 42, true, 0x35);
  PlayerSlot* slot = game.GetPlayerSlot(5);
  EXPECT_EQ(slot->inUse, 1);
  EXPECT_EQ(slot->playerInfo, 0x35);
  EXPECT_EQ(slot->status, 0);
  EXPECT_EQ(slot->name, "Captain Wren");
  EXPECT_EQ(game.LocalPlayerIndex(), 5);
  slot->shotsFired = 12;
  // The slot is reset in place, so the pointer taken above still shows it. Use, info, mobile and
  // status are cleared; the name and the shots fired survive.
  game.ResetPlayerSlots();
  EXPECT_EQ(slot->inUse, 0);
  EXPECT_EQ(slot->playerInfo, 0xFF);
  EXPECT_EQ(slot->mobileId, kNoMobile);
  EXPECT_EQ(slot->status, -1);
  EXPECT_EQ(slot->name, "Captain Wren");
  EXPECT_EQ(slot->shotsFired, 12);
  EXPECT_EQ(game.LocalPlayerIndex(), kNoLocalIndex) << "the local slot is not in use";
}

TEST_F(GameFixture, NetworkSettingsFromTheLocalPlayerChangeNothing) {
  game.SetPlayerSlot(0, 1, true, 0);
  // The first argument is the sender's slot. Slot 0 is local here, so these settings are taken as
  // the player's own coming back; the same values from slot 1 are applied below.
  game.ApplyMultiplayerSettings(0, 7, 1, 2, 4);
  EXPECT_EQ(game.session.mapNumber, 1);
  EXPECT_EQ(game.Rules().removalRules, 0u);
  game.ApplyMultiplayerSettings(1, 7, 1, 2, 4);
  EXPECT_EQ(game.session.mapNumber, 7);
  EXPECT_EQ(game.Rules().removalRules, 1u);
  EXPECT_EQ(game.session.timeLimit, 2);
  EXPECT_EQ(game.session.playerCount, 4);
  game.ResetPlayerSlots();
  // After the reset no local slot is in use, so LocalPlayerIndex gives kNoLocalIndex, and a
  // message carrying that index counts as the player's own.
  game.ApplyMultiplayerSettings(kNoLocalIndex, 3, 0, 0, 2);
  EXPECT_EQ(game.session.mapNumber, 7) << "255 is the local player while its slot is not in use";
}

TEST_F(GameFixture, PlayerShipPointersFollowTheKindOfMobile) {
  CMobileShip* gun = Add<CMobileShip>(kClass74Gunner);
  CMobileWithSails* merchant = Add<CMobileWithSails>(kClassMerchantLarge);
  CMobileObject* launch = Add<CMobileObject>(kClassLaunch);
  // The arguments run from the most special kind to the most general, and a ship with guns fills
  // the more general pointers as well.
  game.SetPlayerShipPointers(gun, nullptr, nullptr);
  EXPECT_EQ(game.PlayerGunShip(), gun);
  EXPECT_EQ(game.PlayerSailShip(), gun);
  EXPECT_EQ(game.PlayerMobile(), gun);
  // With both a sailing ship and a launch given, the sailing ship is the player's mobile; the
  // launch counts only when it stands alone, as in the next call.
  game.SetPlayerShipPointers(nullptr, merchant, launch);
  EXPECT_EQ(game.PlayerGunShip(), nullptr);
  EXPECT_EQ(game.PlayerSailShip(), merchant);
  EXPECT_EQ(game.PlayerMobile(), merchant);
  game.SetPlayerShipPointers(nullptr, nullptr, launch);
  EXPECT_EQ(game.PlayerSailShip(), nullptr);
  EXPECT_EQ(game.PlayerMobile(), launch);
  game.SetPlayerShipPointers(nullptr, nullptr, nullptr);
  EXPECT_EQ(game.PlayerMobile(), nullptr);
  EXPECT_EQ(game.PlayerMobileId(), kNoMobile);
}

TEST_F(GameFixture, TrackingMovesToTheNextLivePlayerWhenATrackedShipSinks) {
  game.Rules().networkGame = true;
  CViewport& mainView = *game.MainViewport();
  CViewport& secondView = *game.SecondViewport();
  CRadarWnd& radar = *h.windows().Radar();
  CHighSeaWnd& seaView = *h.windows().SeaView();
  // Indexed by player slot, with null in the slots not used. The gaps between 1, 4 and 6 make the
  // search step over empty slots.
  CMobileShip* ships[kPlayerSlots] = {};
  for (int slot : {1, 4, 6}) {
    ships[slot] = Add<CMobileShip>(kClass18Gunner, "Player " + std::to_string(slot));
    game.SetPlayerSlot(slot, 10 + slot, slot == 1, 0);
    game.SetPlayerSlotMobileId(slot, ships[slot]->GetId());
  }
  // Each case after the first removes the ship that the one before left tracked. After 6 the
  // search wraps round to 1, and after 1 it comes to 4 again, because OnMobileRemoved is called
  // directly and the ship's object is still there.
  struct Case {
    int sinking;
    int next;
  } cases[] = {{4, 6}, {6, 1}, {1, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sinking);
    game.OnMobileRemoved(ships[c.sinking]);
    EXPECT_EQ(mainView.TrackedId(), ships[c.next]->GetId());
    EXPECT_EQ(secondView.TrackedId(), ships[c.next]->GetId());
    EXPECT_EQ(radar.view.TrackedId(), ships[c.next]->GetId());
    EXPECT_EQ(seaView.messageText, "Now tracking player Player " + std::to_string(c.next));
  }
}

TEST_F(GameFixture, OutsideANetworkGameViewsStopFollowingARemovedMobile) {
  game.Rules().networkGame = false;
  CMobileShip* followed = Add<CMobileShip>(kClass12Gunner);
  CMobileShip* other = Add<CMobileShip>(kClass12Gunner);
  CViewport& mainView = *game.MainViewport();
  CViewport& secondView = *game.SecondViewport();
  CViewport& radarView = *h.windows().RadarView();
  radarView.Follow(followed->GetId());
  mainView.Follow(followed->GetId());
  // The second view follows another ship, to show that only the views on the removed mobile let
  // go.
  secondView.Follow(other->GetId());
  game.OnMobileRemoved(followed);
  EXPECT_FALSE(mainView.Enabled());
  EXPECT_EQ(mainView.TrackedId(), kNoMobile);
  EXPECT_TRUE(secondView.Enabled());
  EXPECT_EQ(secondView.TrackedId(), other->GetId());
  EXPECT_FALSE(radarView.Enabled()) << "the radar's own view lets go too";
  EXPECT_EQ(radarView.TrackedId(), kNoMobile);
}

TEST_F(GameFixture, ReplacingTheRouterDeletesTheOldOne) {
  ASSERT_TRUE(h.Start());
  CMessageRouter* first = game.GetRouter();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsNetworkHandler()) << "start-up creates the network form";
  // The window handle is kept because the router object is deleted by the next CreateRouter. A
  // look-up by handle can still be made then, and finding nothing shows that the window went with
  // it.
  plat::WindowHandle firstWindow = first->handle();
  game.CreateRouter(false);
  EXPECT_FALSE(game.GetRouter()->IsNetworkHandler());
  EXPECT_EQ(h.system().find(firstWindow), nullptr);
  plat::WindowHandle second = game.GetRouter()->handle();
  game.CreateRouter(true);
  EXPECT_EQ(h.system().find(second), nullptr);
}

// The game's routers come from the factory it is handed, which knows the network handler among
// them while it lives; a game handed none makes the plain router for a network game too.
TEST_F(GameFixture, TheRoutersComeFromTheFactoryWhichKnowsTheLiveNetworkHandler) {
  ASSERT_TRUE(h.Start());
  CNetRouterFactory& routers = h.routers();
  EXPECT_EQ(routers.Handler(), game.GetRouter()) << "the start-up's network handler";
  // A plain router is not reported as a handler, so the factory's answer drops to null here and
  // comes back with the next network router.
  game.CreateRouter(false);
  EXPECT_EQ(routers.Handler(), nullptr) << "the network handler went with its game's router";
  game.CreateRouter(true);
  ASSERT_NE(routers.Handler(), nullptr);
  EXPECT_EQ(routers.Handler(), game.GetRouter());
  EXPECT_TRUE(routers.Handler()->IsNetworkHandler());
  game.DestroyWorld();
  EXPECT_EQ(routers.Handler(), nullptr);
}

TEST(GameRouters, AGameHandedNoFactoryMakesThePlainRouterForANetworkGame) {
  ProcessState process;
  // Process state, backend, system and game are declared in the order they build on each other, so
  // they go in reverse, the game first.
  ScopedProcessState scope{process};
  plat::HeadlessBackend backend;
  plat::System system{backend};
  CGame game;
  game.CreateRouter(true);
  ASSERT_NE(game.GetRouter(), nullptr);
  EXPECT_FALSE(game.GetRouter()->IsNetworkHandler());
}

// A handler outliving its factory lets it be when it goes.
TEST_F(GameFixture, ANetworkHandlerOutlivingItsFactoryGoesWithoutIt) {
  ASSERT_TRUE(h.Start());
  plat::LoopbackNetwork network;
  plat::LoopbackTransport transport(network);
  // Held by pointer so that the test can end the factory's life before that of the routers it
  // made.
  auto routers = std::make_unique<CNetRouterFactory>(transport);
  std::unique_ptr<CMessageRouter> kept = routers->CreateRouter(true, h.frame(), game);
  // Making a plain router leaves the known network handler as it is, which the Handler check below
  // shows.
  std::unique_ptr<CMessageRouter> plain = routers->CreateRouter(false, h.frame(), game);
  EXPECT_FALSE(plain->IsNetworkHandler());
  EXPECT_EQ(routers->Handler(), kept.get());
  // The order is the point of the test: the factory goes first, and the handler's destructor must
  // then not reach back into it.
  routers.reset();
  kept.reset();
}

TEST_F(GameFixture, CutGrapplingLineNeedsAPlayerSailShip) {
  ASSERT_TRUE(h.Start());
  game.CreateRouter(false);
  std::vector<plat::Message> seen;
  h.system().setDispatchObserver([&](const plat::Message& m) { seen.push_back(m); });
  game.OnCutGrapplingLine();
  h.Pump();
  // Other messages may pass during the Pump, so the test looks for this one message instead of
  // expecting silence.
  for (const auto& m : seen) EXPECT_NE(m.id, static_cast<uint32_t>(CUT_GRAPPLING_LINE));
  CMobileWithSails* ship = Add<CMobileWithSails>(kClassMerchantSmall);
  game.SetPlayerShipPointers(nullptr, ship, nullptr);
  game.OnCutGrapplingLine();
  h.Pump();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().id, static_cast<uint32_t>(CUT_GRAPPLING_LINE));
  // The ship's id travels in the upper half of the first word, so the order names the player's own
  // ship.
  EXPECT_EQ(seen.back().w, static_cast<uint32_t>(ship->GetId()) << 16);
  EXPECT_EQ(seen.back().l, 0x7FFFFFFFu);
}

}  // namespace

namespace {

struct CommandFixture : GameFixture {
  // The world is made by the base fixture, which is complete before this member is initialised.
  CShipControlState& fireControl = game.FireControl();
  // Unlike Add, this also calls CreateComponents, after the ship is in the container, which gives
  // it the crew and guns these tests work on.
  CMobileShip* Warship(bool ai) {
    auto* ship = new CMobileShip("Captain Vane", "Heron", container.NewId(), kClass38Gunner, 0, 0, ai, 0);
    container.AddMobile(ship);
    ship->CreateComponents(0);
    return ship;
  }
};

TEST_F(CommandFixture, AFireOrderNeedsARunningGameAndStoresTheSelection) {
  CMobileShip* ship = Warship(true);
  ASSERT_NE(dynamic_cast<CCrewWithGuns*>(ship->GetCrew()), nullptr) << "a warship's crew mans guns";
  game.Rules().networkGame = false;
  game.flow.state = kStateFrontEnd;
  // The ship and the values are good, so only the front end state can be the reason that nothing
  // is stored.
  game.ApplyGunFire(ship->GetId(), 0x21, 0x43, 2, 1, 0, 1, 0, -1);
  EXPECT_EQ(fireControl.OrderSelection().corner1, 0) << "no game is running";
  game.flow.state = kStateSeaView;
  // A running game needs ticking as well as the sea view state; both are set by hand because no
  // mission is loaded.
  h.process().ticking = 1;
  game.ApplyGunFire(ship->GetId(), 0x21, 0x43, 2, 1, 3, 1, 0, -1);
  EXPECT_EQ(fireControl.OrderSelection().corner1, 0x21);
  EXPECT_EQ(fireControl.OrderSelection().corner2, 0x43);
  EXPECT_TRUE(fireControl.OrderSelection().portCarronades && fireControl.OrderSelection().starboardCarronades)
      << "chaser selection 3";
  EXPECT_EQ(fireControl.SlotBytes()[124], 0) << "mode 2 keeps the starboard guns only";
  EXPECT_EQ(fireControl.SlotBytes()[125], 1);
  // 0x55 is a corner no earlier order used, so it would show up in the selection if this order
  // were taken.
  game.ApplyGunFire(kNoMobile, 0x55, 0, 0, 0, 0, 0, 0, -1);
  EXPECT_EQ(fireControl.OrderSelection().corner1, 0x21) << "an id that names no ship changes nothing";
  h.process().ticking = 0;
}

TEST_F(CommandFixture, AShotTypeChangeIsAvailableToHumanCaptainsAndToShipsCarryingTheShot) {
  CMobileShip* human = Warship(false);
  CMobileShip* ai = Warship(true);
  // Corners 0 and 125 with mode 3: every side gun.
  game.ApplyShotTypeChange(human->GetId(), 0, 125, 3, kShotChain);
  ASSERT_NE(human->GetGuns().GetGun(80), nullptr);
  EXPECT_EQ(human->GetGuns().GetGun(80)->GetSelectedShotType(), kShotChain);
  EXPECT_TRUE(human->GetGuns().GetGun(80)->IsSupplied()) << "a human captain's guns count as supplied";
  // With the hold empty, the order still changes the selected shot on the guns; what it cannot do
  // is mark them as supplied. The human captain's ship gets that mark without a look at its cargo.
  ai->GetCargo()->Empty();
  game.ApplyShotTypeChange(ai->GetId(), 0, 125, 3, kShotChain);
  ASSERT_NE(ai->GetGuns().GetGun(80), nullptr);
  EXPECT_EQ(ai->GetGuns().GetGun(80)->GetSelectedShotType(), kShotChain);
  EXPECT_FALSE(ai->GetGuns().GetGun(80)->IsSupplied()) << "no chain shot aboard";
}

TEST_F(CommandFixture, TheTrackedSailingShipNeedsItsLaunchAway) {
  CViewport& view = *game.MainViewport();
  CMobileShip* ship = Warship(false);
  view.SetTrackedId(ship->GetId());
  EXPECT_EQ(game.GetTrackedSailingShip(), nullptr) << "a ship without a launch";
  // The ship takes over ownership of the launch, which is then reached through the ship and is not
  // added to the container.
  ship->SetLaunch(std::make_unique<CLaunch>("Boat", container.NewId(), false, 0));
  CLaunch& launch = *ship->GetLaunch();
  EXPECT_EQ(launch.GetMotherShip(), ship);
  // Only a launch that is aboard leaves the ship unreported; the other states listed here all
  // count as away, the lifeboat included.
  struct Case {
    uint32_t state;
    bool tracked;
  } cases[] = {{kLaunchAboard, false},  {kLaunchToPort, true},   {kLaunchDocked, true},
               {kLaunchReturning, true}, {kLaunchToMeeting, true}, {kLaunchLifeboat, true}};
  for (const Case& c : cases) {
    launch.SetLaunchState(c.state);
    EXPECT_EQ(game.GetTrackedSailingShip(), c.tracked ? ship : nullptr) << "launch state " << c.state;
  }
  view.SetTrackedId(Add<CMobileObject>(kClassWhaleSmall)->GetId());
  EXPECT_EQ(game.GetTrackedSailingShip(), nullptr) << "a whale is no sailing ship";
  view.SetTrackedId(kNoMobile);
  EXPECT_EQ(game.GetTrackedSailingShip(), nullptr) << "the view follows nothing";
}

}  // namespace
