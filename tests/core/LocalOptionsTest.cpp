// Options that change only this player's picture and sound: "Blend blit your ship" flips the
// player's image's blend flag and shows it as its check mark, and switching the sound effects
// off silences the loops that play on, the sea's loop coming back with them.
#include <gtest/gtest.h>

#include <string>

#include "audio/Sound.h"
#include "core/Game.h"
#include "platform/Messages.h"
#include "platform/SoundMixer.h"
#include "scene/MobileGraphicMgr.h"
#include "scene/MobileImage.h"
#include "sim/MobileShip.h"
#include "sim/World.h"
#include "tests/harness/GameHarness.h"

namespace {

constexpr uint32_t kCommandBlendBlit = 33063;

struct LocalOptions : ::testing::Test {
  harness::GameHarness h;
  CMobileShip* ship = nullptr;

  void SetUp() override {
    ship = harness::StartGameWithPlayerShip(h, {2000, 2000}, true);
    ASSERT_NE(ship, nullptr);
  }
  void TearDown() override { h.game().DestroyWorld(); }
  bool Checked() { return h.game().options.CommandChecked(kCommandBlendBlit).value_or(false); }
  bool OceanPlays() const {
    for (const plat::MixEvent& e : CSound::Mixer().events())
      if (e.name.find("Ocean") != std::string::npos) return CSound::Mixer().isPlaying(e.voice);
    return false;
  }
};

TEST_F(LocalOptions, BlendBlitFlipsThePlayersImageAndShowsItAsItsCheckMark) {
  // Without an image the command has nothing to flip.
  ASSERT_EQ(ship->GetImage(), nullptr);
  h.Post(plat::msg::Command, kCommandBlendBlit);
  h.Pump();
  EXPECT_FALSE(Checked());
  ASSERT_NE(h.game().MobileGraphics(), nullptr);
  h.game().MobileGraphics()->CreateImage(ship);
  CMobileImage* image = ship->GetImage();
  ASSERT_NE(image, nullptr);
  EXPECT_FALSE(image->IsBlended());
  for (const bool expected : {true, false}) {
    SCOPED_TRACE(expected);
    h.Post(plat::msg::Command, kCommandBlendBlit);
    h.Pump();
    EXPECT_EQ(image->IsBlended(), expected);
    EXPECT_EQ(Checked(), expected);
  }
}

TEST_F(LocalOptions, SoundEffectsOffSilenceTheLoopsThatPlayAndOnBringTheSeaBack) {
  CGame& game = h.game();
  ASSERT_TRUE(CSound::SoundAvailable());
  ASSERT_NE(game.options.word & GameOptions::kOceanSound, 0);
  CSound::Mixer().clearEvents();
  ASSERT_TRUE(game.World()->StartAmbientSound(true));
  ASSERT_TRUE(OceanPlays());
  game.options.OnToggleSoundFX();
  EXPECT_FALSE(OceanPlays());
  CSound::Mixer().clearEvents();
  game.options.OnToggleSoundFX();
  EXPECT_TRUE(OceanPlays()) << "at sea the sea's loop plays again";
  // In the chart the sea is not heard, and the effects coming back do not change that.
  game.options.OnToggleSoundFX();
  game.flow.state = kStateChart;
  CSound::Mixer().clearEvents();
  game.options.OnToggleSoundFX();
  EXPECT_FALSE(OceanPlays());
}

}  // namespace
