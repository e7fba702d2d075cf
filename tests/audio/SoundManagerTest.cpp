// The sound manager and its handles: slots, the limits, overlapping and positional playback,
// the end of sounds on the clock, and the groups.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/CrtRandom.h"
#include "tests/audio/SoundFixture.h"

namespace {

using soundtest::SoundFixture;
using Kind = plat::MixEvent::Kind;
using M = CSound::CDirSoundMngr;

// The two kinds of play answer differently over the limit. A single play returns 1 and raises the
// handle's play count though nothing sounds; a loop returns 0. The mixer's events, not the return
// values, show what really started.
TEST_F(SoundFixture, TheLimitOfSoundsPlayingRefusesTheNextButCountsIt) {
  std::vector<std::unique_ptr<CSound>> sounds;
  // The false leaves the reading of the file to the first play, so making 21 handles takes no
  // slots yet.
  for (int i = 0; i < 21; ++i) sounds.push_back(std::make_unique<CSound>(Path("long.wav"), false));
  for (int i = 0; i < 20; ++i) ASSERT_EQ(sounds[static_cast<size_t>(i)]->PlaySoundOnce(), 1);
  EXPECT_EQ(manager.PlayingCount(), 20);
  // Emptied here so that the message looked for below can only come from the 21st request.
  system.clearCapturedDebugOutput();
  CSound& last = *sounds[20];
  EXPECT_EQ(last.PlaySoundOnce(), 1) << "refused, and answered as played";
  EXPECT_FALSE(last.IsPlaying());
  EXPECT_EQ(last.GetPlayCount(), 1u);
  EXPECT_NE(Debug().find("Sound requested to play but max sounds already playing\n"), std::string::npos);
  EXPECT_EQ(last.PlaySoundContinuously(), 0) << "a loop over the limit fails";
  EXPECT_EQ(Events(Kind::kPlay).size(), 20u);
  // Once the sounds have ended on the clock, the next request finds room again.
  Wait(1100);
  // 1100 ms outlasts the 1000 ms of long.wav. The request first clears the twenty ended sounds and
  // then starts its own, so the count is 1.
  EXPECT_EQ(last.PlaySoundOnce(), 1);
  EXPECT_TRUE(last.IsPlaying());
  EXPECT_EQ(manager.PlayingCount(), 1);
}

// The second play comes at 50 ms, while the 100 ms sound still holds its slot, so the manager
// starts a copy in another slot. A mix event's voice is the slot number, which is how the test
// finds the copy.
TEST_F(SoundFixture, ASoundPlayedAgainWhilePlayingOverlapsWithACopyFreedWhenItEnds) {
  CSound shot(Path("short.wav"), false);
  ASSERT_EQ(shot.PlaySoundOnce(), 1);
  Wait(50);
  ASSERT_EQ(shot.PlaySoundOnce(), 1);
  const std::vector<plat::MixEvent> plays = Events(Kind::kPlay);
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_NE(plays[0].voice, plays[1].voice);
  const auto copy = static_cast<uint16_t>(plays[1].voice);
  EXPECT_EQ(manager.StateOf(shot.slot()), M::kPlayingOnce);
  EXPECT_EQ(manager.StateOf(copy), M::kOrphanCopyPlaying) << "the copy's handle went at once";
  EXPECT_EQ(manager.PlayingCount(), 2);
  // The first sound ends at 100 ms and the copy at 150 ms; the clock now stands at 170.
  Wait(120);  // both have ended
  EXPECT_FALSE(shot.IsPlaying());
  // Slot states and the playing count change in this pass and not by the clock alone. It returns
  // the handle's slot to loaded, and frees the copy's, which no handle holds.
  manager.EndOfSoundPass();  // as the next request runs it
  EXPECT_EQ(manager.StateOf(shot.slot()), M::kLoaded);
  EXPECT_EQ(manager.StateOf(copy), M::kFree);
  EXPECT_FALSE(mixer.hasData(copy));
  EXPECT_EQ(manager.PlayingCount(), 0);
  CSound other(Path("short.wav"), true);
  EXPECT_EQ(other.slot(), copy) << "the freed slot is the next one taken";
}

TEST_F(SoundFixture, APositionalSoundTakesVolumeAndPanFromItsDistance) {
  // Offsets from the listener. The volume falls in a straight line by 10000 over 3200 units and is
  // rounded to the nearest: 51 gives 159.375 and so -159, 0.2 gives 0.625 and so -1, 0.1 gives
  // 0.3125 and so 0. The pan has no steps between: 50 units to the side is still the centre, 51 is
  // the full 8000.
  const struct {
    double x, y;
    bool plays;
    int32_t volume, pan;
  } cases[] = {
      {1000, 0, true, -3125, 8000},     {0, 3200, true, -10000, 0},   {0, 3201, false, 0, 0},
      {-51, 0, true, -159, -8000},      {50, 0, true, -156, 0},       {51, 0, true, -159, 8000},
      {-30, -40, true, -156, 0},        {0, 0.2, true, -1, 0},        {0, 0.1, true, 0, 0},
  };
  // Kept away from the origin, so that a distance measured from 0, 0 instead of from the listener
  // would fail the cases.
  CSound::SetListener(100.0, 200.0);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    CSound sound(Path("short.wav"), false);
    // No case computes -777, so finding it in the event proves that the handle's own volume was
    // used.
    ASSERT_EQ(sound.SetVolume(-777), 1);
    mixer.clearEvents();
    const double x = 100.0 + c.x, y = 200.0 + c.y;
    // Out of range also answers 1; only the absence of a play event tells the two apart.
    EXPECT_EQ(sound.PlayPositionalSound(&x, &y), 1);
    const std::vector<plat::MixEvent> plays = Events(Kind::kPlay);
    ASSERT_EQ(plays.size(), c.plays ? 1u : 0u);
    if (!c.plays) continue;
    // At the listener the sound keeps the volume it had.
    EXPECT_EQ(plays[0].volume, c.volume == 0 ? -777 : c.volume);
    EXPECT_EQ(plays[0].pan, c.pan);
    // Without the stop the handle would go while its sound plays, and leave an orphan in the slot
    // during the next case.
    sound.Stop();
  }
}

TEST_F(SoundFixture, AReleasedSoundPlaysToItsEndAndItsSlotIsFreedThen) {
  auto sound = std::make_unique<CSound>(Path("short.wav"), true);
  // Taken by value now, because the handle that knows the slot is destroyed before the slot is
  // looked at.
  const uint16_t slot = sound->slot();
  ASSERT_EQ(sound->PlaySoundOnce(), 1);
  sound.reset();
  EXPECT_EQ(manager.StateOf(slot), M::kOrphanPlayingOnce);
  EXPECT_TRUE(mixer.isPlaying(slot)) << "destroying the handle did not stop it";
  // Read while the orphan still plays: its data stays in the count until the pass frees the slot.
  const uint32_t bytes = manager.GetBytesLoaded();
  Wait(150);
  manager.EndOfSoundPass();
  EXPECT_EQ(manager.StateOf(slot), M::kFree);
  EXPECT_FALSE(mixer.hasData(slot));
  EXPECT_LT(manager.GetBytesLoaded(), bytes) << "its bytes left the count";
  // A looping source let go is freed at once, and its bytes leave the count too (mended: only
  // an idle source's did).
  auto loop = std::make_unique<CSound>(Path("short.wav"), true);
  ASSERT_EQ(loop->PlaySoundContinuously(), 1);
  const uint32_t withLoop = manager.GetBytesLoaded();
  loop.reset();
  // 100 * 22050 / 1000 is 2205 frames of two bytes, so exactly 4410 bytes must leave the count.
  EXPECT_EQ(manager.GetBytesLoaded(), withLoop - 100 * 22050 / 1000 * 2);
}

TEST_F(SoundFixture, AFullTableRefusesTheNextLoadAndNamesTheFile) {
  std::vector<std::unique_ptr<CSound>> sounds;
  // Handles naming the same file do not share a slot, so one small file is enough to fill the
  // table.
  for (int i = 0; i < M::kSlots; ++i) {
    sounds.push_back(std::make_unique<CSound>(Path("short.wav"), true));
    ASSERT_TRUE(sounds.back()->IsLoaded()) << i;
  }
  // One past the last index is the answer for no free slot, so a caller must compare before using
  // it as an index.
  EXPECT_EQ(manager.NextFree(), M::kSlots);
  system.clearCapturedDebugOutput();
  CSound more(Path("short.wav"), true);
  EXPECT_FALSE(more.IsLoaded());
  EXPECT_NE(Debug().find("Error in CreateSoundBuffer() - " + Path("short.wav")), std::string::npos);
  // A slot let go in the middle is the next one taken.
  sounds[40].reset();
  // A refused load does not spoil the handle: the same object tries again and gets the slot just
  // freed.
  EXPECT_TRUE(more.LoadToCache());
  EXPECT_EQ(more.slot(), 40);
}

TEST_F(SoundFixture, TheSoundEffectsOptionSilencesPlaysWithoutReadingTheFile) {
  // The manager holds the address of this word, so the change acts on the next request without a
  // call.
  options = 0;
  CSound sound(Path("long.wav"), false);
  // Both kinds of play answer 1 here, so a caller cannot tell silence by option from a sound that
  // started.
  EXPECT_EQ(sound.PlaySoundOnce(), 1);
  EXPECT_EQ(sound.PlaySoundContinuously(), 1);
  EXPECT_FALSE(sound.IsLoaded()) << "the file is not even read";
  EXPECT_EQ(sound.SetVolume(-100), 1);
  EXPECT_TRUE(sound.IsLoaded()) << "a volume loads it all the same";
  EXPECT_TRUE(Events(Kind::kPlay).empty());
}

TEST_F(SoundFixture, AHandleReadsItsFileOnItsFirstPlayAndNeverAgainWhileCached) {
  CSound sound(Path("short.wav"), false);
  EXPECT_FALSE(sound.IsLoaded());
  ASSERT_EQ(sound.PlaySoundOnce(), 1);
  EXPECT_TRUE(sound.IsLoaded());
  // With the file gone, a second play can only succeed from the data already in memory.
  ASSERT_TRUE(plat::removeFile(folder + "/short.wav"));
  Wait(200);
  EXPECT_EQ(sound.PlaySoundOnce(), 1) << "played from the cache";
  // The cached data belongs to the first handle's slot. A new handle on the same path goes to the
  // disk and fails.
  CSound missing(Path("short.wav"), false);
  system.clearCapturedDebugOutput();
  EXPECT_EQ(missing.PlaySoundOnce(), 0);
  EXPECT_NE(Debug().find("Error in PlaySoundOnce() - " + Path("short.wav")), std::string::npos);
  EXPECT_FALSE(missing.IsPlaying());
  EXPECT_NE(Debug().find("Error in IsPlaying() - "), std::string::npos);
}

TEST_F(SoundFixture, UnderAMemoryLimitTheLeastPlayedIdleSoundIsEvicted) {
  // 4410 bytes each, so the limit below is 13230 and a fourth load has to push one out.
  const uint32_t each = static_cast<uint32_t>(100 * 22050 / 1000 * 2);  // short.wav's data
  manager.SetMemoryLimit(3 * each);
  CSound a(Path("short.wav"), true), b(Path("short.wav"), true), c(Path("short.wav"), true);
  ASSERT_TRUE(a.IsLoaded() && b.IsLoaded() && c.IsLoaded());
  EXPECT_EQ(manager.GetBytesLoaded(), 3 * each);
  // The plays end as two for a, one for b and two for c. Each sound is left to end and is passed
  // over before the next play, since playing a again while it still sounds would start a copy.
  for (CSound* s : {&a, &a, &b, &c, &c}) {
    ASSERT_EQ(s->PlaySoundOnce(), 1);
    Wait(150);
    manager.EndOfSoundPass();
  }
  CSound d(Path("short.wav"), true);
  EXPECT_TRUE(d.IsLoaded());
  EXPECT_FALSE(b.IsLoaded()) << "b played least";
  EXPECT_TRUE(a.IsLoaded() && c.IsLoaded());
  // d has no plays against two each for a and c, so it is the one to make room, though it was
  // loaded last.
  CSound e(Path("short.wav"), true);
  EXPECT_FALSE(d.IsLoaded()) << "an unplayed sound goes first";
  EXPECT_LE(manager.GetBytesLoaded(), 3 * each);
  // A sound playing is never evicted: with all three playing there is no room.
  for (CSound* s : {&a, &c, &e}) ASSERT_EQ(s->PlaySoundOnce(), 1);
  CSound f(Path("short.wav"), true);
  EXPECT_FALSE(f.IsLoaded());
  // The manager is not a member of the fixture and TearDown does not touch the limit, so the test
  // sets it back itself.
  manager.SetMemoryLimit(0);
}

TEST_F(SoundFixture, StoppingEverySoundFreesTheSlotsOfGoneOwners) {
  auto gone = std::make_unique<CSound>(Path("long.wav"), true);
  const uint16_t slot = gone->slot();
  ASSERT_EQ(gone->PlaySoundOnce(), 1);
  gone.reset();
  CSound kept(Path("long.wav"), true);
  ASSERT_EQ(kept.PlaySoundContinuously(), 1);
  // One call, two outcomes: the slot whose handle is gone is freed, since nothing else would ask
  // for it again, while the slot with a living handle goes back to loaded and keeps its data.
  EXPECT_TRUE(CSound::StopAll());
  EXPECT_EQ(manager.StateOf(slot), M::kFree) << "mended: it stayed held for an owner that was gone";
  EXPECT_EQ(manager.StateOf(kept.slot()), M::kLoaded);
  EXPECT_FALSE(kept.IsPlaying());
}

TEST_F(SoundFixture, NamingAnotherFileLetsTheHeldSlotGo) {
  CSound sound(Path("long.wav"), true);
  const uint16_t slot = sound.slot();
  // With false the new file is not read yet, but the old slot must go at once: the handle no
  // longer names the sound in it.
  ASSERT_TRUE(sound.SetFile(Path("short.wav"), false));
  EXPECT_FALSE(sound.IsLoaded());
  EXPECT_EQ(manager.StateOf(slot), M::kFree) << "mended: the slot stayed with this handle as owner";
  EXPECT_TRUE(sound.SetFile(Path("short.wav"), true));
  EXPECT_TRUE(sound.IsLoaded());
}

TEST_F(SoundFixture, ALoopPlaysUntilStoppedAndAStopCountsDown) {
  CSound loop(Path("short.wav"), false);
  ASSERT_EQ(loop.PlaySoundContinuously(), 1);
  EXPECT_EQ(manager.StateOf(loop.slot()), M::kLooping);
  Wait(1000);
  EXPECT_TRUE(loop.IsPlaying()) << "ten times its length later";
  EXPECT_TRUE(loop.Stop());
  EXPECT_FALSE(loop.IsPlaying());
  EXPECT_EQ(manager.PlayingCount(), 0);
  // Starting again at the end of the data records nothing, so ten lengths of looping still leave
  // the single event of the start.
  EXPECT_EQ(Events(Kind::kLoop).size(), 1u);
}

TEST_F(SoundFixture, WhileThePassIsHeldEndedSoundsStayCounted) {
  CSound sound(Path("short.wav"), true);
  ASSERT_EQ(sound.PlaySoundOnce(), 1);
  // Holds are counted. Suspend answers true only for the first, and Resume only for the one that
  // lets the pass run again, so two suspends need two resumes.
  EXPECT_TRUE(SuspendSoundThread());
  EXPECT_FALSE(SuspendSoundThread()) << "already held";
  Wait(200);
  // The pass is called but does nothing while held, so the sound that ended at 100 ms still counts
  // as playing.
  manager.EndOfSoundPass();
  EXPECT_EQ(manager.PlayingCount(), 1);
  EXPECT_FALSE(ResumeSoundThread()) << "still held once";
  EXPECT_TRUE(ResumeSoundThread());
  manager.EndOfSoundPass();
  EXPECT_EQ(manager.PlayingCount(), 0);
}

TEST_F(SoundFixture, ACopyPlaysOnItsOwnAndGoesWhenItEnds) {
  CSound sound(Path("short.wav"), true);
  // The copy is an orphan from its start and the handle's own slot stays idle, so a later play of
  // the handle does not find it busy.
  EXPECT_EQ(sound.PlayCopyOnce(), 1);
  const std::vector<plat::MixEvent> plays = Events(Kind::kPlay);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_NE(plays[0].voice, sound.slot());
  EXPECT_EQ(manager.StateOf(static_cast<uint16_t>(plays[0].voice)), M::kOrphanCopyPlaying);
  EXPECT_EQ(manager.StateOf(sound.slot()), M::kLoaded);
}

TEST_F(SoundFixture, AGroupHoldsTenAndPicksByTheCosmeticGenerator) {
  CSoundGroup empty;
  EXPECT_EQ(empty.GetRandom(), nullptr);
  EXPECT_FALSE(empty.PlayRandom());
  CSoundGroup one;
  ASSERT_EQ(one.Add(Path("short.wav")), 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(one.GetRandom(), one.member(0));
  CSoundGroup group;
  // Add answers the new number of members, 1 to 10, which leaves 0 free to mean refused.
  for (int i = 0; i < CSoundGroup::kMaxMembers; ++i) ASSERT_EQ(group.Add(Path(i % 2 ? "short.wav" : "long.wav")), i + 1);
  EXPECT_EQ(group.Add(Path("short.wav")), 0) << "an eleventh is refused";
  EXPECT_EQ(group.count(), 10);
  // Members are numbered 0 to 9, so 10 is the first index out of range.
  EXPECT_FALSE(group.Play(10));
  // The picks follow the cosmetic generator's draws, and the game's table generator never moves.
  system.cosmeticRandom().seed(77);
  // A second generator with the same seed foretells the picks. Each GetRandom must take exactly
  // one draw, modulo the ten members, or the two drift apart.
  plat::CrtRandom expected;
  expected.seed(77);
  // The draw is made on a copy, so looking at the table generator's next number does not use it
  // up.
  const int tableBefore = plat::CrtRandom(system.tableRandom()).next();
  for (int i = 0; i < 8; ++i) {
    const int pick = expected.next() % 10;
    EXPECT_EQ(group.GetRandom(), group.member(pick)) << i;
  }
  EXPECT_EQ(plat::CrtRandom(system.tableRandom()).next(), tableBefore);
  mixer.clearEvents();
  // Again a copy: it shows the coming draw while leaving it for PlayRandom to take.
  const int pick = plat::CrtRandom(system.cosmeticRandom()).next() % 10;
  EXPECT_TRUE(group.PlayRandom());
  ASSERT_EQ(Events(Kind::kPlay).size(), 1u);
  EXPECT_EQ(Events(Kind::kPlay)[0].voice, group.member(pick)->slot());
}

// Written without the fixture, whose SetUp demands that the sound starts; here the device has to
// be made unavailable before InitSound.
TEST(SoundWithoutDevice, StartsSilentWithOneBoxAndPlaysSucceedSilently) {
  plat::HeadlessBackend backend;
  plat::System system{backend};
  system.setDebugOutputToStderr(false);
  backend.headlessAudio().setAvailable(false);
  EXPECT_FALSE(CSound::InitSound(nullptr, 0, 20));
  ASSERT_EQ(backend.messageBoxes().size(), 1u);
  EXPECT_NE(backend.messageBoxes()[0].text.find("unable to setup properly"), std::string::npos);
  EXPECT_FALSE(CSound::SoundAvailable());
  // No such file is there, so an answer of 1 shows that silence is decided before the file is
  // looked for.
  CSound sound("/nowhere/none.wav", false);
  EXPECT_EQ(sound.PlaySoundOnce(), 1);
  EXPECT_EQ(sound.PlayPositionalSound(nullptr, nullptr), 1) << "not even the point is read";
  EXPECT_EQ(backend.messageBoxes().size(), 1u) << "no further boxes";
}

}  // namespace
