// The mobiles' debug overlay on the sea view: what it draws, where it stops, and that drawing it
// leaves the simulation as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/CyclicRedundancyCheck.h"
#include "core/Game.h"
#include "core/MainFrame.h"
#include "core/Mission.h"
#include "graphics/Dib.h"
#include "scene/MobileOverlay.h"
#include "sim/Behavior.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/SimContext.h"
#include "tests/harness/CampaignFixture.h"
#include "tests/harness/GameHarness.h"

namespace {

// The integrity scales each channel of the section's full colour, rounded to the nearest value: at
// 0.5, 255, 255, 64 becomes 128, 128, 32, since 127.5 goes up. At 0 any hue ends as black.
TEST(MobileOverlay, SectionColoursFollowTheirIntegrity) {
  struct Case {
    int section;
    double integrity;
    plat::ColorRef colour;
  };
  const Case cases[] = {
      {0, 1.0, plat::rgb(255, 255, 64)}, {0, 0.5, plat::rgb(128, 128, 32)}, {3, 0.0, plat::rgb(0, 0, 0)},
      {4, 1.0, plat::rgb(64, 255, 64)},  {5, 1.0, plat::rgb(255, 64, 64)},  {7, 1.0, plat::rgb(192, 64, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    EXPECT_EQ(scene::SectionColour(c.section, c.integrity), c.colour);
  }
}

// The reach is measured from the view's origin and both ends count: 0 to 640 across and 0 to 480
// down. One pixel more, or one less than the origin, is outside.
TEST(MobileOverlay, AMobileIsDrawnUpToTheViewsFarCornerIncluded) {
  const IntPoint origin{1000, 2000};
  EXPECT_TRUE(scene::OverlayReaches({1000 + 640, 2000 + 480}, origin));
  EXPECT_TRUE(scene::OverlayReaches({1000, 2000}, origin));
  EXPECT_FALSE(scene::OverlayReaches({1000 + 641, 2000}, origin));
  EXPECT_FALSE(scene::OverlayReaches({999, 2000}, origin));
  EXPECT_FALSE(scene::OverlayReaches({1000, 2000 + 481}, origin));
}

// Takes the campaign fixture on to the sea view of a running mission, with the loading flag
// cleared, so the tests find live mobiles with behaviours.
struct OverlayAtSea : harness::CampaignFixture {
  void SetUp() override {
    CampaignFixture::SetUp();
    Play(0, 1);
    game.flow.loading = 0;
    game.ShowSeaView();
  }
};

TEST_F(OverlayAtSea, AnAiMobileSaysWhatItsBehaviourIsDoing) {
  CMobileObject* ai = nullptr;
  // Slots can be empty and a mobile can lack a behaviour, so both are checked before the first AI
  // mobile is taken.
  for (int slot = 0; slot < CMobileContainer::kActiveSlots && ai == nullptr; ++slot) {
    CMobileObject* m = game.Mobiles()->GetActiveMobile(slot);
    if (m != nullptr && m->IsAiControlled() && m->GetBehavior() != nullptr) ai = m;
  }
  ASSERT_NE(ai, nullptr) << "the mission has an AI ship";
  CBehavior& behaviour = *ai->GetBehavior();
  // The level counts from zero and is shown plus one. It is read from the ship found, so the test
  // does not depend on the mission's difficulty.
  const std::string hard = "I'm " + std::to_string(ai->GetLevel() + 1) + " Hard!, ";
  struct Case {
    uint32_t mode;
    uint32_t action;
    std::string text;
  };
  // Mode 7 and action 9 stand for values without a text of their own. An unknown mode only changes
  // the end of the sentence, while an unknown action replaces the whole part behind the level.
  const Case cases[] = {
      {Route, Status, hard + "and I'm On a route"},
      {Evade, Status, hard + "and I'm Evading"},
      {7, Status, hard + "and I'm Unknown behavior"},
      {Route, 9, hard + "ERROR! Unknown Action State"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    behaviour.SetModeAndAction(c.mode, c.action);
    const scene::BehaviourLines lines = scene::DescribeBehaviour(*ai, *game.Mobiles());
    EXPECT_EQ(lines.action, c.text);
    EXPECT_EQ(lines.shot, "");
  }
  // A target that is not there (never made, or sunk and gone).
  ASSERT_EQ(game.Mobiles()->GetMobile(0xFFF0), nullptr);
  behaviour.SetModeAndAction(Hunt, Target);
  // The id was just shown to belong to no mobile, so the description must handle a failed lookup:
  // it names the target "None" and gives a distance of 0.0.
  ASSERT_TRUE(behaviour.SetTarget(0xFFF0, false, 0));
  const scene::BehaviourLines target = scene::DescribeBehaviour(*ai, *game.Mobiles());
  // rfind with position 0 tests only the beginning, as the text goes on after "w/ " with details
  // that are not compared.
  EXPECT_EQ(target.action.rfind(hard + "Targeting None w/ ", 0), 0u) << target.action;
  EXPECT_NE(target.shot.find("At    0.0pix dist"), std::string::npos) << target.shot;
  behaviour.SetModeAndAction(Hunt, Flee);
  EXPECT_EQ(scene::DescribeBehaviour(*ai, *game.Mobiles()).action, hard + "Fleeing from ship that just went down");
}

// The state of every active mobile and the game random table.
uint32_t WholeChecksum(CGame& game) {
  // The random table's word comes first, so one extra random draw shows at once, even before it
  // has moved a ship. The mobiles follow in slot order, which must be the same in both runs
  // because the checksum depends on order.
  CCyclicRedundancyCheck checksum;
  checksum.AddWord(game.Random().StateWord());
  for (int slot = 0; slot < CMobileContainer::kActiveSlots; ++slot)
    if (const CMobileObject* mobile = game.Mobiles()->GetActiveMobile(slot)) mobile->AddStateToChecksum(checksum);
  return checksum.Register();
}

// A campaign mission at sea on the program's own ticks and frames, with the overlay drawn on
// every frame or never; the cheat bit is the drawing's alone.
std::vector<uint32_t> RunMission(bool drawOverlay, bool* overlayShowed) {
  // Each run builds its own harness and takes the same steps, so drawing is the only difference.
  // The checks here are EXPECT because ASSERT can't be used in a function that returns a value.
  harness::GameHarness h;
  EXPECT_TRUE(h.Start());
  h.Advance(5000);
  CGame& game = h.game();
  EXPECT_EQ(h.app().AddPlayer(harness::CampaignFixture::kCaptain), 0);
  EXPECT_TRUE(game.StartCampaign(harness::CampaignFixture::kCaptain, 0, 1));
  harness::StartCampaign(h, 0, 1);
  std::vector<uint32_t> checksums;
  // Without a mission the list stays empty, and the caller's check for 400 entries reports it.
  if (game.Mission() == nullptr) return checksums;
  game.flow.loading = 0;
  game.ShowSeaView();
  for (int t = 0; t < 20; ++t) h.Advance(CMainFrame::kTickDelayMs);
  if (drawOverlay) {
    // The sea view is drawn in the frame after a tick.
    EXPECT_EQ(game.flow.state, kStateSeaView);
    // The view draws only when a tick is marked as done, so the flag is set again before each of
    // the two frames drawn by hand.
    game.flow.tickDone = 1;
    game.Render(false, {-1, -1});
    const CDib& frame = *game.BackBuffer();
    const size_t pixels = frame.width() * static_cast<size_t>(frame.height());
    // The damage texts stand on the overlay's own dark blue.
    const uint16_t textBackground = plat::ColorRef{0x400000}.pixel();
    // Counts the pixels in the back buffer at the moment of the call. The sea picture may hold
    // this colour already, so the count without the overlay serves as the base.
    auto count = [&] { return std::count(frame.bits(), frame.bits() + pixels, textBackground); };
    const auto plain = count();
    // The bit is added to the flags already set and stays on, so the overlay is also drawn during
    // the 400 ticks compared below.
    game.Rules().cheatFlags = static_cast<uint8_t>(game.Rules().cheatFlags | cheat::kDebugInfo);
    game.flow.tickDone = 1;
    game.Render(false, {-1, -1});
    *overlayShowed = count() > plain + 100;
  }
  const uint32_t before = game.Mission()->tickCounter;
  for (int t = 0; t < 400; ++t) {
    // A checksum is taken after every step, so a difference shows the step where the runs part,
    // not only that they end apart.
    h.Advance(CMainFrame::kTickDelayMs);
    checksums.push_back(WholeChecksum(game));
  }
  EXPECT_GT(game.Mission()->tickCounter, before + 300) << "the mission ran";
  game.DestroyWorld();
  return checksums;
}

TEST(MobileOverlay, AGameDrawnWithItEveryTickComputesTheSameChecksums) {
  bool showed = false;
  const std::vector<uint32_t> drawn = RunMission(true, &showed);
  EXPECT_TRUE(showed) << "the overlay drew something";
  // The null pointer is allowed because the flag is written only when the overlay is drawn.
  const std::vector<uint32_t> undrawn = RunMission(false, nullptr);
  // Two empty lists would be equal too, so the length is checked before the comparison.
  ASSERT_EQ(drawn.size(), 400u);
  EXPECT_EQ(drawn, undrawn);
  EXPECT_NE(drawn.front(), drawn.back()) << "the run changed the state it compares";
}

}  // namespace
