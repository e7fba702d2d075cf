// The options commands: each flips its bit, writes its setting back and shows its check mark;
// full screen follows the display; the debug, multiplayer set-up and spectator commands, and
// the debug toggles refused in a network game; the font scale.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "core/Game.h"
#include "core/Mission.h"
#include "core/VeyraApp.h"
#include "frontend/GameWindows.h"
#include "graphics/Viewport.h"
#include "platform/DeviceContext.h"
#include "platform/Files.h"
#include "platform/Font.h"
#include "platform/Settings.h"
#include "platform/Surface.h"
#include "platform/System.h"
#include "platform/headless/HeadlessBackend.h"
#include "resources/Resources.h"
#include "sim/MobileContainer.h"
#include "sim/MobileShip.h"
#include "tests/harness/GameHarness.h"
#include "windows/HighSeaWnd.h"

namespace {

// Sends option commands to a headless game through CGame::OnCommand and compares, as each case
// needs, the state in memory, the settings file read back from disk and the check mark from
// CommandChecked. The base fixture starts the whole game windowed and in single player; the
// spectator fixture builds on it with a world and three other players' ships. Network play is only
// a flag in the rules here, so no peer or transport takes part. The font scale test at the end
// uses no fixture and measures on a small picture of its own.
struct OptionsFixture : ::testing::Test {
  harness::GameHarness h;
  CGame& game = h.game();

  OptionsFixture() {
    // The program starts windowed, whatever the start step makes of the other settings.
    const std::string title = res::LoadString(res::kStringTitle);
    // This must be written before Start, which reads the settings; the title serves as both folder
    // and file name.
    plat::SettingsStore(plat::SettingsStore::pathFor(title, title)).set("Defaults", "Full Screen Mode", "FALSE");
    EXPECT_TRUE(h.Start());
    game.Rules().networkGame = false;
  }

  // The value as the file holds it now.
  std::optional<std::string> OnDisk(const char* name) {
    // A new store is opened on the same path for each call, so the answer comes from the file and
    // not from values the running program holds in memory.
    return plat::SettingsStore(h.app().Settings().filePath()).get("Defaults", name);
  }
  bool Bit(uint16_t bit) const { return (game.options.word & bit) != 0; }
};

TEST_F(OptionsFixture, EachOptionCommandFlipsItsBitWritesItsSettingAndShowsItsCheckMark) {
  EXPECT_EQ(h.app().Settings().filePath(), plat::configHome() + "/Saltreach/Saltreach.ini");
  const struct Case {
    uint32_t id;  // 0: the front end's options page, which has no command
    uint16_t bit;
    const char* setting;
  } cases[] = {
      {33008, 0x0002, "Alpha Blending"},     {33009, 0x0004, "Alpha Blending Textures"},
      {33011, 0x0008, "Show Clouds"},        {33012, 0x0010, "Show Ship Smoke And Fire"},
      {33013, 0x0020, "Show Cannon Fire"},   {33016, 0x0040, "Show Water Ripple"},
      {33020, 0x0080, "Ship Wake"},          {33014, 0x0200, "Play Ocean Sound"},
      {33018, 0x0400, "Play Redbook Audio"}, {0, 0x0800, "Play Sound FX"},
      {33017, 0x1000, "Show REM Bars"},      {33047, 0x4000, "Show Tool Tipping"},
  };
  // These options work the same in a network game, unlike the debug toggles tested further down.
  for (bool network : {false, true}) {
    game.Rules().networkGame = network;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.setting) + (network ? " in a network game" : ""));
      const uint16_t before = game.options.word;
      // Flipping twice writes both TRUE and FALSE whatever the option's default, and leaves the
      // word as the next case found it.
      for (int flip = 1; flip <= 2; ++flip) {
        if (c.id != 0) {
          EXPECT_TRUE(game.OnCommand(c.id)) << "the game takes it";
        } else {
          game.options.OnToggleSoundFX();
        }
        const bool on = Bit(c.bit);
        // Comparing the whole word also catches a change to a neighbouring bit: from 0x0006, the
        // command for 0x0002 must give 0x0004 and then 0x0006 again.
        EXPECT_EQ(game.options.word, flip == 1 ? before ^ c.bit : before) << "only its own bit, flip " << flip;
        EXPECT_EQ(OnDisk(c.setting), on ? "TRUE" : "FALSE") << "written back, flip " << flip;
        if (c.id != 0) {
          EXPECT_EQ(game.options.CommandChecked(c.id), on);
        }
      }
    }
  }
}

TEST_F(OptionsFixture, FullScreenIsSetOnlyOnceTheDisplaySwitchedAndClearedOnLeaving) {
  plat::HeadlessDisplay& display = h.display();
  EXPECT_FALSE(Bit(GameOptions::kFullScreen));
  EXPECT_EQ(game.options.CommandChecked(33021), false);
  EXPECT_TRUE(game.OnCommand(33021));
  EXPECT_TRUE(Bit(GameOptions::kFullScreen));
  EXPECT_EQ(game.options.CommandChecked(33021), true);
  EXPECT_EQ(OnDisk("Full Screen Mode"), "TRUE");
  EXPECT_TRUE(display.fullScreen());
  EXPECT_EQ(display.currentMode().width, 640);
  EXPECT_EQ(display.currentMode().height, 480);
  EXPECT_EQ(display.currentMode().bitsPerPixel, 16);

  EXPECT_TRUE(game.OnCommand(33021));
  EXPECT_FALSE(Bit(GameOptions::kFullScreen));
  EXPECT_EQ(game.options.CommandChecked(33021), false);
  EXPECT_EQ(OnDisk("Full Screen Mode"), "FALSE");
  EXPECT_FALSE(display.fullScreen());
  // Fatal, because back() on an empty list is undefined.
  ASSERT_FALSE(display.modeChanges().empty());
  // A recorded width of 0 stands for the return to the user's mode, not for a size.
  EXPECT_EQ(display.modeChanges().back().width, 0) << "the user's own mode is restored";

  // A display that can be switched to neither colour depth stays as it is, and so does all else.
  display.setModeTestResult(16, plat::ModeTest::Failed);
  // The switch above used 16 bits; 8 has to fail as well, or the display could still be switched
  // at the other depth.
  display.setModeTestResult(8, plat::ModeTest::Failed);
  // The result is true even though the switch fails: it says that the game took the command, not
  // that anything changed.
  EXPECT_TRUE(game.OnCommand(33021));
  EXPECT_FALSE(Bit(GameOptions::kFullScreen));
  EXPECT_EQ(OnDisk("Full Screen Mode"), "FALSE");
  EXPECT_FALSE(display.fullScreen());
}

TEST_F(OptionsFixture, TheDebugItemsShowTheCheatFlagsAndChangeNothing) {
  const struct Item {
    uint32_t id;
    uint8_t flag;
  } items[] = {{32956, 0x20}, {32989, 0x10}, {33024, 0x04}, {33025, 0x08}, {33026, 0x02}};
  for (bool network : {false, true}) {
    game.Rules().networkGame = network;
    for (const Item& shown : items) {
      SCOPED_TRACE(std::to_string(shown.id) + (network ? " in a network game" : ""));
      // The extra bit must light no item: for the first item the flags are 0x21, and only 32956
      // may be checked.
      game.Rules().cheatFlags = static_cast<uint8_t>(shown.flag | 0x01);  // with Instant Reload, which no item shows
      for (const Item& item : items) EXPECT_EQ(game.options.CommandChecked(item.id), item.id == shown.id) << item.id;
      const uint16_t options = game.options.word;
      EXPECT_TRUE(game.OnCommand(shown.id));
      EXPECT_EQ(game.Rules().cheatFlags, shown.flag | 0x01) << "the cheat keys set the flags, not the menu";
      EXPECT_EQ(game.options.word, options);
    }
  }
  EXPECT_TRUE(game.OnCommand(33063)) << "no ship has an image to blend yet";
  EXPECT_EQ(game.options.CommandChecked(33063), false);
}

// The command flips a request, while the check mark follows the mission being played; starting a
// mission carries the one over to the other. So the request goes 1, then 0, and the mark changes
// only after each StartCampaignMission.
TEST_F(OptionsFixture, ANightMissionIsCheckedOnlyOnceTheNextMissionStartsAtNight) {
  EXPECT_TRUE(game.OnCommand(33048));
  EXPECT_EQ(game.settings.nightRequested, 1);
  EXPECT_EQ(game.options.CommandChecked(33048), false) << "the mission there is stays by day";
  // Since this mission is by day itself, night can only come from the request.
  game.NewMission().StartCampaignMission(0, 1);  // a day mission of its own
  EXPECT_EQ(game.options.CommandChecked(33048), true);
  EXPECT_TRUE(game.OnCommand(33048));
  EXPECT_EQ(game.settings.nightRequested, 0);
  EXPECT_EQ(game.options.CommandChecked(33048), true) << "still the night mission there is";
  game.NewMission().StartCampaignMission(0, 1);
  EXPECT_EQ(game.options.CommandChecked(33048), false);
}

// Unlike the night request, this flag shows in its check mark at once, with no new mission needed.
TEST_F(OptionsFixture, ShowAllShipsFlipsItsFlag) {
  for (uint8_t expected : {1, 0}) {
    EXPECT_TRUE(game.OnCommand(33064));
    EXPECT_EQ(game.settings.showAllShips, expected);
    EXPECT_EQ(game.options.CommandChecked(33064), expected != 0);
  }
}

// Being taken and having an effect are separate here: OnCommand returns true while both settings
// stay 0. Repeating the commands with networkGame cleared shows that this flag alone held them
// back.
TEST_F(OptionsFixture, InANetworkGameTheDebugTogglesAreTakenButRefused) {
  game.Rules().networkGame = true;
  for (uint32_t id : {33048u, 33064u}) {
    EXPECT_TRUE(game.OnCommand(id)) << id << " goes no further";
    EXPECT_EQ(game.options.CommandChecked(id), false) << id;
  }
  EXPECT_EQ(game.settings.nightRequested, 0);
  EXPECT_EQ(game.settings.showAllShips, 0);
  game.NewMission().StartMultiplayerMission();
  EXPECT_EQ(game.flow.night, 0) << "every peer's mission by day";
  game.Rules().networkGame = false;
  EXPECT_TRUE(game.OnCommand(33048));
  EXPECT_TRUE(game.OnCommand(33064));
  EXPECT_EQ(game.settings.nightRequested, 1) << "in single player they work";
  EXPECT_EQ(game.settings.showAllShips, 1);
}

TEST_F(OptionsFixture, TheMultiplayerSetUpCommandsSetTheMapAndTheShipsAndCheckTheirOwn) {
  for (uint16_t map = 1; map <= 9; ++map) {
    // Commands 33035 to 33043 stand for maps 1 to 9, so the map number is the id less 33034.
    EXPECT_TRUE(game.OnCommand(33034u + map));
    EXPECT_EQ(game.session.mapNumber, map);
    for (uint32_t other = 1; other <= 9; ++other) EXPECT_EQ(game.options.CommandChecked(33034u + other), other == map);
  }
  game.session.mapNumber = 10;  // a map of the host's list that no command sets
  for (uint32_t id = 33035; id <= 33043; ++id) EXPECT_EQ(game.options.CommandChecked(id), false) << id;

  // What a command sets and the count at which it is checked are kept apart because the first row
  // differs: 33045 sets 2 ships but is checked at 1, so after it runs the mark is on 33027.
  const struct Ships {
    uint32_t id;
    uint8_t sets;
    uint8_t checkedAt;
  } ships[] = {{33045, 2, 1}, {33027, 2, 2}, {33028, 3, 3}, {33029, 4, 4}, {33030, 5, 5}, {33031, 6, 6}};
  for (const Ships& s : ships) {
    SCOPED_TRACE(s.id);
    // No command sets 0, so a command that did nothing would be noticed.
    game.session.playerCount = 0;
    EXPECT_TRUE(game.OnCommand(s.id));
    EXPECT_EQ(game.session.playerCount, s.sets);
    for (uint8_t count = 1; count <= 6; ++count) {
      game.session.playerCount = count;
      EXPECT_EQ(game.options.CommandChecked(s.id), count == s.checkedAt) << int{count} << " ships";
    }
  }
  // These two are taken but leave both the ship count and the map alone, and no count from 0 to 6
  // checks them.
  for (uint32_t id : {33032u, 33033u}) {
    game.session.playerCount = 3;
    game.session.mapNumber = 4;
    EXPECT_TRUE(game.OnCommand(id));
    EXPECT_EQ(game.session.playerCount, 3);
    EXPECT_EQ(game.session.mapNumber, 4);
    for (uint8_t count = 0; count <= 6; ++count) {
      game.session.playerCount = count;
      EXPECT_EQ(game.options.CommandChecked(id), false) << id << " is never checked";
    }
  }
  // CommandChecked has three answers: true, false for an unchecked item, and nullopt for an id it
  // keeps no mark for.
  for (uint32_t id : {33000u, 33046u, 32964u}) EXPECT_EQ(game.options.CommandChecked(id), std::nullopt) << id << " has no item";
}

// An elimination game seen by a player without a ship. Slots 1, 4 and 6 are filled with gaps
// between them, so a search has to skip empty slots. The other entries of ships stay null, so Id
// may be called for those three slots only.
struct SpectatorFixture : OptionsFixture {
  CMobileShip* ships[kPlayerSlots] = {};

  SpectatorFixture() {
    game.CreateWorld();
    game.Rules().networkGame = true;
    game.Rules().removalRules = 1;
    CMobileContainer& container = *game.Mobiles();
    for (int slot : {1, 4, 6}) {
      ships[slot] = new CMobileShip("Player " + std::to_string(slot), "Ship", container.NewId(), kClass18Gunner, 0, 0,
                                    false, 0);
      ships[slot]->SetName("Player " + std::to_string(slot));
      container.AddMobile(ships[slot]);
      game.SetPlayerSlot(slot, 10 + slot, false, 0);
      game.SetPlayerSlotMobileId(slot, ships[slot]->GetId());
    }
    // The local player in slot 0 has lost its ship and watches.
    game.SetPlayerSlot(0, 10, true, 0);
  }
  uint16_t Id(int slot) const { return ships[slot]->GetId(); }
};

TEST_F(SpectatorFixture, TabFollowsTheNextPlayersShipInSlotOrder) {
  CViewport& mainView = *game.MainViewport();
  CViewport& secondView = *game.SecondViewport();
  mainView.SetTrackedId(Id(4));
  if (CViewport* chart = h.windows().ChartView()) chart->SetTrackedId(Id(4));  // the chart's view decides
  // From slot 4 the search goes on to 6, wraps round past the shipless slot 0 to 1, then skips 2
  // and 3 to reach 4 again.
  const struct Step {
    int next;
  } steps[] = {{6}, {1}, {4}};
  for (const Step& s : steps) {
    EXPECT_TRUE(game.OnCommand(33046));
    EXPECT_EQ(mainView.TrackedId(), Id(s.next));
    EXPECT_EQ(secondView.TrackedId(), Id(s.next));
    // The word appears twice because the ship's player is itself named "Player 6" and so on.
    EXPECT_EQ(h.windows().SeaView()->messageText, "Now tracking player Player " + std::to_string(s.next));
  }
  CMobileContainer& container = *game.Mobiles();
  // This ship is in the container but in no player slot, so its id gives the search no slot to go
  // on from.
  auto* stranger = new CMobileShip("Captain Nobody", "Drifter", container.NewId(), kClass18Gunner, 0, 0, true, 0);
  container.AddMobile(stranger);
  mainView.SetTrackedId(stranger->GetId());
  if (CViewport* chart = h.windows().ChartView()) chart->SetTrackedId(stranger->GetId());
  game.OnCommand(33046);
  EXPECT_EQ(mainView.TrackedId(), Id(1)) << "a ship of no player: the search starts from the first slot";
}

TEST_F(SpectatorFixture, TabDoesNothingOutsideAnEliminationGameOrForAPlayerWithAShip) {
  CViewport& mainView = *game.MainViewport();
  // Each row departs in one respect from the state in which the command works (network game, rules
  // 1, no own ship), so each condition must be enough to stop it.
  const struct Case {
    bool network;
    uint32_t rules;
    bool ownShip;
    const char* what;
  } cases[] = {
      {false, 1, false, "a single-player game"},
      {true, 0, false, "the deathmatch rules"},
      {true, 2, false, "other rules"},
      {true, 1, true, "a player who still has a ship"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.Rules().networkGame = c.network;
    game.Rules().removalRules = c.rules;
    // Called for every row, with null as well, so that a ship given in one row cannot carry over
    // to another.
    game.SetPlayerShipPointers(c.ownShip ? ships[4] : nullptr, nullptr, nullptr);
    mainView.SetTrackedId(Id(4));
    EXPECT_TRUE(game.OnCommand(33046));
    EXPECT_EQ(mainView.TrackedId(), Id(4));
  }
}

TEST(FontScale, IsTheNominalWidthOverTheCapitalsOfTenPointArialAndLeavesTheFontAsItWas) {
  plat::HeadlessBackend backend;
  plat::System system(backend);
  system.setDebugOutputToStderr(false);
  // Captured so that the message about the missing face file can be looked for at the end.
  system.captureDebugOutput(true);
  CGame game;
  plat::Surface picture(64, 16);
  plat::DeviceContext dc = plat::DeviceContext::forPicture(picture.view());
  // Measuring needs a font of its own in the context; the caller's must be back in place
  // afterwards.
  const plat::Font before = dc.font();
  game.MeasureFontScale(dc);
  EXPECT_TRUE(dc.font() == before);
  // Liberation Sans, which draws Arial, has Arial's widths: the scale is near its nominal 1.
  EXPECT_GT(game.settings.fontScale, 0.9f);
  EXPECT_LT(game.settings.fontScale, 1.1f);

  // Without its face file the font measures nothing; the scale stays as it was.
  const std::string empty = harness::MakeTempFolder("no-fonts");
  ::setenv("SLT_FONT_DIR", empty.c_str(), 1);
  // 1.25 lies outside the band of 0.9 to 1.1 accepted above, so a fresh measurement could not pass
  // for the old value.
  game.settings.fontScale = 1.25f;
  game.MeasureFontScale(dc);
  ::unsetenv("SLT_FONT_DIR");
  // remove deletes a folder only when it is empty and throws otherwise, so nothing may have been
  // written there.
  std::filesystem::remove(empty);
  EXPECT_EQ(game.settings.fontScale, 1.25f);
  EXPECT_NE(system.capturedDebugOutput().find("cannot be opened"), std::string::npos);
}

}  // namespace
