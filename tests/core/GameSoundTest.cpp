// The game's sounds on the headless backend's mixer: a broadside heard by its distance, a
// sinking, the interface clicks, and the volume controls kept across a restart.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/Sound.h"
#include "audio/SoundManager.h"
#include "core/Game.h"
#include "core/VeyraApp.h"
#include "graphics/Viewport.h"
#include "platform/Files.h"
#include "platform/Settings.h"
#include "platform/SoundMixer.h"
#include "platform/System.h"
#include "sim/CrewMobileObject.h"
#include "sim/MobileContainer.h"
#include "sim/MobileShip.h"
#include "sim/Projectile.h"
#include "tests/harness/GameHarness.h"

namespace {

using Kind = plat::MixEvent::Kind;

// Filters the mixer's log down to the play events whose name contains the given part, in the order
// they were logged. The log runs from the last clearEvents, so a test clears it just before the
// act it listens to. The matches are copied out and stay valid after the next clear.
std::vector<plat::MixEvent> Played(const std::string& part) {
  std::vector<plat::MixEvent> out;
  for (const plat::MixEvent& e : CSound::Mixer().events())
    if (e.kind == Kind::kPlay && e.name.find(part) != std::string::npos) out.push_back(e);
  return out;
}

// The expected volume falls by 3.125 for each unit between the sound and the listener, in
// hundredths of a decibel: 1000 units give -3125, 800 units give -2500.
int32_t VolumeAt(const DoublePoint& at, const IntPoint& listener) {
  return static_cast<int32_t>(-std::lround(std::hypot(at.x - listener.x, at.y - listener.y) * 3.125));
}

// The player's ship starts at (2000, 2000) and the main viewport follows it, so the ship positions
// in the tests read as offsets from the listener.
struct GameSoundFixture : ::testing::Test {
  harness::GameHarness h;
  CMobileShip* player = nullptr;

  void SetUp() override {
    player = harness::StartGameWithPlayerShip(h, {2000, 2000}, true);
    ASSERT_NE(player, nullptr);
    h.game().Mobiles()->Initialize();  // the effect sounds, as a mission's load readies them
    ASSERT_TRUE(CSound::SoundAvailable()) << "the program started the sound manager";
    ASSERT_NE(h.game().options.word & GameOptions::kSoundEffects, 0) << "sound effects are on by default";
    h.game().MainViewport()->Follow(player->GetId());
    h.process().ticking = 1;
    Ticks(2);
    // Drops whatever the start and the first two ticks played, so a test counts from an empty log.
    CSound::Mixer().clearEvents();
  }
  void TearDown() override { h.game().DestroyWorld(); }

  // Each tick is followed by 62 ms of clock time, so 60 ticks make 3720 ms.
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) {
      h.game().ProcessTick(0);
      h.clock().advance(62);
    }
  }
  // The game's container takes the new ship and the tear-down deletes it, so the returned pointer
  // is good until then. The flag, the distance of 0 and the rebuilt active set let a ship far from
  // the player take part in the ticks.
  CMobileShip* Warship(IntPoint at) {
    CGame& game = h.game();
    auto* ship = new CMobileShip("Captain Vane", "Heron", game.Mobiles()->NewId(), kClass38Gunner, 1, 2, true, 1);
    ship->SetPosition(at);
    EXPECT_TRUE(game.Mobiles()->AddMobile(ship));
    ship->SetFlags(mobileflag::kAlwaysAwake);
    EXPECT_TRUE(ship->SetActiveByDistance(0));
    EXPECT_TRUE(game.Mobiles()->RebuildActiveSet());
    return ship;
  }
  // The crew goes to the guns of both sides.
  void ManGuns(CMobileShip* ship) {
    ship->GetCrew()->SetJobTarget(kJobPortGuns, 0.5);
    ship->GetCrew()->SetJobTarget(kJobStarboardGuns, 0.5);
  }
  void Broadside(CMobileShip* ship) {
    ship->ReadyAllGuns();
    // Both sides' guns, every gun at once.
    h.game().ApplyGunFire(ship->GetId(), 2, 41, 3, 0, 0, 0, 0, -1);
  }
  // Ticks until the guns have sounded (the crews readying them first), at most ten seconds.
  std::vector<plat::MixEvent> TicksUntilGunsSound() {
    // The log must hold no cannon sounds on entry, or the loop ends at once and older shots are
    // returned. 160 ticks of 62 ms are 9920 ms; silence through all of them gives an empty vector,
    // which the callers assert against.
    for (int i = 0; i < 160 && Played("Cannon_eff_").empty(); ++i) Ticks(1);
    return Played("Cannon_eff_");
  }
  IntPoint Listener() { return h.game().MainViewport()->Followed(); }
};

TEST_F(GameSoundFixture, ABroadsideSoundsAtThePanAndVolumeOfItsDistance) {
  CMobileShip* far = Warship({3000, 2000});
  ManGuns(far);
  ManGuns(player);
  // Both crews get time to reach their guns here, since the player's ship fires in the second half
  // of the test.
  Ticks(60);
  CSound::Mixer().clearEvents();
  Broadside(far);
  const std::vector<plat::MixEvent> far_guns = TicksUntilGunsSound();
  ASSERT_FALSE(far_guns.empty()) << "the broadside sounded";
  for (const plat::MixEvent& e : far_guns) {
    // The ship may have moved between the shot and this reading; a tolerance of 20 allows for 20 /
    // 3.125 = 6.4 units.
    EXPECT_NEAR(e.volume, VolumeAt(far->GetPrecisePosition(), Listener()), 20) << "1000 units off: about 31 dB down";
    EXPECT_EQ(e.pan, 8000) << "to the east";
  }
  // Without this clear the wait for the player's guns would end at once on the far ship's shots.
  CSound::Mixer().clearEvents();
  h.game().SetPlayerShipPointers(player, player, player);
  Broadside(player);
  // The captain's order is heard at once, in the voice of the ship's nation.
  const std::vector<plat::MixEvent> order = Played("Anglish Dialog\\");
  // No tick has run since the broadside, so the order must have been spoken within that call.
  ASSERT_EQ(order.size(), 1u);
  EXPECT_TRUE(order[0].name.find("Fire") != std::string::npos || order[0].name.find("Men_to_guns") != std::string::npos)
      << order[0].name;
  const std::vector<plat::MixEvent> own = TicksUntilGunsSound();
  ASSERT_FALSE(own.empty());
  // By the 3.125 rule -100 is reached at 32 units, so the guns must sound from the listener's own
  // ship.
  EXPECT_GT(own.front().volume, -100) << "aboard";
  EXPECT_EQ(own.front().pan, 0);
}

TEST_F(GameSoundFixture, ASinkingShipIsHeardGoingDown) {
  CMobileShip* west = Warship({1200, 2000});
  Ticks(1);
  CSound::Mixer().clearEvents();
  west->Destroy(player->GetId());
  // No tick follows Destroy, so the sound has to start within that call.
  const std::vector<plat::MixEvent> sinking = Played("Ship_Sinking");
  ASSERT_EQ(sinking.size(), 1u);
  EXPECT_NEAR(sinking[0].volume, VolumeAt(west->GetPrecisePosition(), Listener()), 5);
  EXPECT_EQ(sinking[0].pan, -8000) << "to the west";
}

TEST_F(GameSoundFixture, WithSoundEffectsOffNothingPlays) {
  h.game().options.Toggle(GameOptions::kSoundEffects);
  ManGuns(player);
  Ticks(60);
  Broadside(player);
  // With no sound to wait for, the projectile count tells that the guns fired. Without it, a
  // broadside that did not go off would pass for silence.
  for (int i = 0; i < 160 && h.game().Projectiles()->GetCount() == 0; ++i) Ticks(1);
  ASSERT_GT(h.game().Projectiles()->GetCount(), 0u) << "the guns fired";
  EXPECT_TRUE(Played(".wav").empty());
  h.game().options.Toggle(GameOptions::kSoundEffects);
}

TEST_F(GameSoundFixture, TheVolumeControlsMoveByLevelsAndClick) {
  CGame& game = h.game();
  const struct {
    const char* what;
    int line;
    uint8_t before;
    bool set;  // SetMixerVolume, else AdjustMixerVolume
    // The level to set for SetMixerVolume; the number of levels to move for AdjustMixerVolume,
    // down when negative.
    int32_t by;
    uint8_t after;
  } cases[] = {
      {"255 is level 10; up stays", 0, 255, false, 1, 255},
      {"down from 255", 0, 255, false, -1, 230},
      {"3 is level 0; down gives 0", 1, 3, false, -1, 0},
      {"up from 0", 1, 0, false, 1, 30},
      {"level 4 on 105 changes nothing", 2, 105, true, 4, 105},
      {"level 0", 2, 105, true, 0, 0},
      {"a volume below 10 is level 0", 2, 7, true, 0, 7},
      {"level 10", 2, 7, true, 10, 255},
      {"a level above 10 only clicks", 2, 55, true, 11, 55},
  };
  // The volumes reached by a level change follow 25 x level + 5, with level 0 as 0: level 1 is 30,
  // level 9 is 230, level 10 is 255. A level the volume already stands for is not written back, so
  // 7 stays 7 at level 0 while 105 drops to 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Sets the raw volume past the level steps, so that a start between levels, such as 3 or 7,
    // can be tried.
    game.mixer.SetVolume(c.line, c.before);
    CSound::Mixer().clearEvents();
    h.clock().advance(500);  // the last click has ended
    if (c.set) game.SetMixerVolume(c.line, static_cast<uint32_t>(c.by));
    else game.AdjustMixerVolume(c.line, c.by);
    EXPECT_EQ(game.mixer.GetVolume(c.line), c.after);
    EXPECT_EQ(Played("Cursor_Move.wav").size(), 1u) << "the click";
  }
}

TEST(GameVolumes, AreKeptInTheSettingsAndHeardAfterARestart) {
  std::string settingsFile, settingsText;
  {
    harness::GameHarness h;
    ASSERT_TRUE(h.Start());
    h.Advance(5000);
    // Three levels down from 255 is level 7, and 25 x 7 + 5 = 180. Level 2 on the CD line gives 55
    // in the same way.
    h.game().AdjustMixerVolume(CMixer::kWave, -3);
    h.game().SetMixerVolume(CMixer::kCd, 2);
    EXPECT_EQ(h.game().mixer.GetVolume(CMixer::kWave), 180);
    settingsFile = h.app().Settings().filePath();
    // The file is read while the first program still exists, so the volumes must be saved when
    // they change and not at its end.
    const auto bytes = plat::readWholeFile(settingsFile);
    ASSERT_TRUE(bytes.has_value());
    settingsText.assign(bytes->begin(), bytes->end());
  }
  harness::GameHarness again;
  const std::string file = plat::SettingsStore::pathFor("Saltreach", "Saltreach");
  ASSERT_TRUE(plat::createDirectories(plat::parentFolder(file)));
  ASSERT_TRUE(plat::writeFileAtomic(file, settingsText));
  ASSERT_TRUE(again.Start());
  EXPECT_EQ(again.game().mixer.GetVolume(CMixer::kWave), 180);
  EXPECT_EQ(again.game().mixer.GetVolume(CMixer::kCd), 55);
  EXPECT_EQ(again.game().mixer.GetVolume(CMixer::kMaster), 255);
  // The stored number alone would not show that the loaded volume reached the mixer, so the gain
  // of its line is compared too.
  EXPECT_FLOAT_EQ(CSound::Mixer().lineGain(plat::SoundMixer::Line::kEffects), CMixer::GainOf(180));
  again.game().mixer.SetVolume(CMixer::kWave, 255);
  again.game().mixer.SetVolume(CMixer::kCd, 255);
}

}  // namespace
