// The cheat keys: the hidden sequence, its time-out, the cheat key after it, and what each
// cheat changes in a game at sea.
#include <gtest/gtest.h>

#include <string>

#include "core/CheatKeys.h"
#include "core/MainFrame.h"
#include "core/Mission.h"
#include "frontend/GameWindows.h"
#include "graphics/SeaRenderer.h"
#include "platform/Keys.h"
#include "sim/MobileObject.h"
#include "tests/harness/CampaignFixture.h"
#include "windows/HighSeaWnd.h"

namespace {

// Drives the key reader straight from a plat::Keyboard, with no game, window or clock, so a test
// decides exactly how many polls pass.
struct Keys {
  plat::Keyboard keyboard;
  CCheatKeys cheats;
  // One poll with the key down (pressed just now), then released.
  CCheatKeys::Poll Press(char key) {
    // The release after the poll lets the same key count as newly pressed on the next call; a key
    // left down would not.
    keyboard.press(static_cast<uint8_t>(key));
    CCheatKeys::Poll poll = cheats.PollKeys(keyboard);
    keyboard.release(static_cast<uint8_t>(key));
    return poll;
  }
  void TypeSequence() {
    for (char key : CCheatKeys::kSequence) Press(key);
  }
};

TEST(CheatKeys, TheSequenceThenACheatKeyCompletesTheCheat) {
  Keys k;
  std::string statusLines;
  for (size_t i = 0; i < CCheatKeys::kSequence.size(); ++i) {
    const CCheatKeys::Poll poll = k.Press(CCheatKeys::kSequence[i]);
    EXPECT_EQ(poll.cheat, CCheatKeys::kNone);
    // The first five keys answer in the debug text, numbered from one, so Q gives "Got key-code #1
    // - Q". From the sixth on, the status text shows the sequence typed so far, six letters at i =
    // 5.
    if (i < 5) {
      EXPECT_EQ(poll.debugText, "Got key-code #" + std::to_string(i + 1) + " - " + CCheatKeys::kSequence[i] + " \n");
    } else {
      EXPECT_EQ(poll.statusText, std::string(CCheatKeys::kSequence.substr(0, i + 1)));
    }
  }
  EXPECT_EQ(k.cheats.progress(), CCheatKeys::kComplete);
  // A poll with no key down must not lose the completed sequence, or K below would do nothing.
  EXPECT_EQ(k.cheats.PollKeys(k.keyboard).cheat, CCheatKeys::kNone) << "no cheat key yet";
  const CCheatKeys::Poll poll = k.Press('K');
  EXPECT_EQ(poll.cheat, CCheatKeys::kDebugInfoCheat);
  EXPECT_EQ(poll.statusText, "Completed cheat-code  - Debug Info");
  EXPECT_EQ(k.cheats.progress(), 0) << "the next cheat needs the whole sequence again";
  EXPECT_EQ(k.Press('K').cheat, CCheatKeys::kNone);
}

TEST(CheatKeys, OnlyTheAwaitedKeyCountsAndOnlyWhenNewlyPressed) {
  Keys k;
  k.Press('W');  // out of order: a miss
  EXPECT_EQ(k.cheats.progress(), 0);
  k.keyboard.press('Q');
  k.cheats.PollKeys(k.keyboard);
  EXPECT_EQ(k.cheats.progress(), 1);
  // Q is still down here, so a held key does not block the next awaited one. Progress is not a
  // count of keys: it goes from 1 to 3 with the second.
  k.keyboard.press('W');
  k.cheats.PollKeys(k.keyboard);
  EXPECT_EQ(k.cheats.progress(), 3);
  k.cheats.PollKeys(k.keyboard);  // 'O' awaited; 'W' still held does not count twice
  EXPECT_EQ(k.cheats.progress(), 3);
}

TEST(CheatKeys, TheMissesRunOutAfterTenSecondsEvenWithKeysTaken) {
  Keys k;
  k.Press('Q');
  // The time-out is reached by number of polls. After Q, this loop makes kMissLimit - 2 of them,
  // W's poll is number kMissLimit - 1, the next is still quiet at kMissLimit, and the one after it
  // resets.
  for (uint32_t i = 1; i < CCheatKeys::kMissLimit - 1; ++i) k.cheats.PollKeys(k.keyboard);
  k.Press('W');  // taken, but the misses go on counting
  EXPECT_EQ(k.cheats.progress(), 3);
  EXPECT_TRUE(k.cheats.PollKeys(k.keyboard).debugText.empty()) << "miss 160";
  EXPECT_EQ(k.cheats.PollKeys(k.keyboard).debugText, "It's been 10 seconds, Resetting cheat code state\n");
  EXPECT_EQ(k.cheats.progress(), 0);
}

// A mission at sea, keys typed through the window system's input.
struct CheatsAtSea : harness::CampaignFixture {
  void SetUp() override {
    CampaignFixture::SetUp();
    Play(0, 1);
    game.flow.loading = 0;
    game.ShowSeaView();
  }
  void Tick() { h.Advance(CMainFrame::kTickDelayMs); }
  // Held over one tick, then let go.
  void Type(char key) {
    // Keys are polled on the tick, so the press has to span one. The release is pumped before
    // returning, so that a key typed again later counts as a new press.
    h.system().inputKey(static_cast<uint8_t>(key), true);
    Tick();
    h.system().inputKey(static_cast<uint8_t>(key), false);
    h.Pump();
  }
  void Cheat(char key) {
    // The whole sequence goes before each cheat key, because completing a cheat sets the progress
    // back to 0.
    for (char k : CCheatKeys::kSequence) Type(k);
    Type(key);
  }
};

TEST_F(CheatsAtSea, EachCheatChangesOnlyWhatItNames) {
  CMobileObject* player = game.PlayerMobile();
  ASSERT_NE(player, nullptr);
  struct Case {
    char key;
    uint8_t flag;
    uint8_t mobileFlag;
  };
  const Case cases[] = {{'5', cheat::kInstantReload, 0},
                        {'8', cheat::kRakeShots, 0},
                        {'R', cheat::kLandAndShipCollision, mobileflag::kCollides},
                        {'V', cheat::kShotCollision, mobileflag::kHittable},
                        {'X', cheat::kOutboardMotor, 0},
                        {'K', cheat::kDebugInfo, 0}};
  // Flags stay switched on from one case to the next, so each case compares with the value just
  // before it. With kInstantReload left on by '5', '8' must flip kRakeShots and keep that bit. A
  // mobileFlag of 0 demands that both masked bits of the player stay as they were.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const uint8_t flagsBefore = game.Rules().cheatFlags;
    const uint8_t mobileBefore = player->GetFlags() & (mobileflag::kCollides | mobileflag::kHittable);
    Cheat(c.key);
    EXPECT_EQ(game.Rules().cheatFlags, flagsBefore ^ c.flag);
    EXPECT_EQ(player->GetFlags() & (mobileflag::kCollides | mobileflag::kHittable), mobileBefore ^ c.mobileFlag);
    // kNames runs parallel to kCheatKeys, so a key added to the cases must be in kCheatKeys for
    // its name to be found.
    EXPECT_EQ(h.windows().SeaView()->messageText,
              std::string("Completed cheat-code  - ") + CCheatKeys::kNames[static_cast<size_t>(
                                                            CCheatKeys::kCheatKeys.find(c.key))]);
  }
  ASSERT_NE(game.Sea(), nullptr);
  ASSERT_NE(game.Sea()->Texture(), nullptr);
  // This cheat steps through values instead of flipping a flag: three uses give 1, 2 and then 0
  // again.
  for (uint32_t expected : {1u, 2u, 0u}) {
    Cheat('7');
    EXPECT_EQ(game.Sea()->Texture()->current, expected);
  }
}

TEST_F(CheatsAtSea, ANetworkGameReadsNoCheatKeys) {
  // Set once the mission is already at sea, so this field is what differs from the case above
  // where K flips kDebugInfo.
  game.Rules().networkGame = true;
  // The network gate drops the local timer's ticks; the keys are never read all the same.
  Cheat('K');
  EXPECT_EQ(game.Rules().cheatFlags & cheat::kDebugInfo, 0);
  game.Rules().networkGame = false;
}

}  // namespace
