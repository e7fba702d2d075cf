// The mixer's sums: a voice's volume and pan, the three line gains, loops, streams, clipping;
// and the volume controls kept in the settings.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "audio/Mixer.h"
#include "platform/Settings.h"
#include "platform/SoundMixer.h"
#include "tests/audio/SoundFixture.h"

namespace {

// Every sample in both channels has the same value, so any output frame shows the applied gain
// directly. The length is in frames; the vector holds frames times the channel count.
plat::SoundData Constant(int16_t value, size_t frames) {
  return std::make_shared<const std::vector<int16_t>>(frames * plat::kMixChannels, value);
}

// The first frame of a mix of `frames`.
std::pair<int, int> FirstFrame(plat::SoundMixer& mixer, size_t frames = 4) {
  // At least one frame must be asked for, since two samples are read back. The buffer starts at 1,
  // so a 0 in the result was written by the mix.
  std::vector<int16_t> out(frames * plat::kMixChannels, 1);
  mixer.mix(out.data(), frames);
  return {out[0], out[1]};
}

TEST(SoundMixer, AVoiceSoundsAtItsVolumeAndPanUnderTheLineGains) {
  const struct {
    const char* what;
    // Both are in hundredths of a decibel: -2000 is 20 dB down, a factor of 0.1, so 10000 becomes
    // 1000. Pan turns down the opposite side by the same scale, so -4000 leaves the right at 10000
    // * 0.01 = 100.
    int32_t volume, pan;
    // The gains are plain factors that multiply with the voice's own volume: the last row gives
    // 10000 * 0.1 * 0.5 * 0.5 = 250.
    float master, effects;
    int left, right;
  } cases[] = {
      {"full", 0, 0, 1.0f, 1.0f, 10000, 10000},
      {"20 dB down", -2000, 0, 1.0f, 1.0f, 1000, 1000},
      {"silent", -10000, 0, 1.0f, 1.0f, 0, 0},
      {"panned right quiets the left only", 0, 2000, 1.0f, 1.0f, 1000, 10000},
      {"panned left quiets the right only", 0, -4000, 1.0f, 1.0f, 10000, 100},
      {"the side pan", 0, 8000, 1.0f, 1.0f, 0, 10000},
      {"the effects line at half", 0, 0, 1.0f, 0.5f, 5000, 5000},
      {"the master at a quarter", 0, 0, 0.25f, 1.0f, 2500, 2500},
      {"both", -2000, 0, 0.5f, 0.5f, 250, 250},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new mixer for each row keeps one row's gains and pan out of the next.
    plat::SoundMixer mixer;
    mixer.setVoice(3, Constant(10000, 100), "tone");
    mixer.setVolume(3, c.volume);
    mixer.setPan(3, c.pan);
    mixer.setLineGain(plat::SoundMixer::Line::kMaster, c.master);
    mixer.setLineGain(plat::SoundMixer::Line::kEffects, c.effects);
    ASSERT_TRUE(mixer.play(3, false));
    const auto [left, right] = FirstFrame(mixer);
    // The tolerance covers rounding and tiny remainders: a pan of 8000 is 80 dB, which leaves
    // 10000 * 0.0001 = 1 where the row asks for 0.
    EXPECT_NEAR(left, c.left, 1);
    EXPECT_NEAR(right, c.right, 1);
  }
}

TEST(SoundMixer, ASoundEndsAtItsLengthALoopWrapsAndSumsClip) {
  plat::SoundMixer mixer;
  EXPECT_FALSE(mixer.play(0, false)) << "no data";
  mixer.setVoice(0, Constant(20000, 10), "a");
  mixer.setVoice(1, Constant(20000, 10), "b");
  // Three frames are far fewer than the 12 mixed, so the loop has to wrap several times within one
  // call.
  mixer.setVoice(2, Constant(-3000, 3), "loop");
  ASSERT_TRUE(mixer.play(0, false));
  ASSERT_TRUE(mixer.play(1, false));
  std::vector<int16_t> out(12 * plat::kMixChannels);
  mixer.mix(out.data(), 12);
  // The sum is 40000, beyond the 16-bit range; it must stop at the maximum and not wrap to a
  // negative sample.
  EXPECT_EQ(out[0], 32767) << "two loud voices clip";
  // Samples are interleaved, so index 2 * 10 is the left side of frame 10, the first one after the
  // ten-frame voices.
  EXPECT_EQ(out[2 * 10], 0) << "silence after their end";
  EXPECT_FALSE(mixer.isPlaying(0));
  ASSERT_TRUE(mixer.play(2, true));
  mixer.mix(out.data(), 12);
  EXPECT_EQ(out[2 * 11], -3000) << "a loop runs on";
  // Advancing moves the voices on without an output buffer; a loop has no end to reach, however
  // many frames pass.
  mixer.advance(1000001);
  EXPECT_TRUE(mixer.isPlaying(2));
  mixer.stop(2);
  EXPECT_FALSE(mixer.isPlaying(2));
  // Mixed and advanced frames count alike: two mixes of 12 and the advance.
  EXPECT_EQ(mixer.framesMixed(), 24u + 1000001u);
}

// Despite its name it delivers a constant level, so a mixed sample is 4000 times the line's gain.
// The pull count shows whether the mixer still asks it for data.
struct Ramp final : plat::PcmStream {
  int pulls = 0;
  size_t Pull(int16_t* out, size_t frames) override {
    ++pulls;
    // The whole buffer is filled, also the half not reported as delivered, so a mixer that ignored
    // the returned count would let 4000s through there.
    for (size_t i = 0; i < frames * plat::kMixChannels; ++i) out[i] = 4000;
    return frames / 2;  // half of what is asked: the rest is silence
  }
};

TEST(SoundMixer, StreamsMixUnderTheirLineUntilDetached) {
  plat::SoundMixer mixer;
  Ramp music, movie;
  ASSERT_TRUE(mixer.attachStream(&music, plat::StreamLine::kMusic));
  EXPECT_FALSE(mixer.attachStream(&music, plat::StreamLine::kMusic)) << "once only";
  ASSERT_TRUE(mixer.attachStream(&movie, plat::StreamLine::kEffects));
  mixer.setLineGain(plat::SoundMixer::Line::kMusic, 0.25f);
  mixer.setLineGain(plat::SoundMixer::Line::kEffects, 0.5f);
  std::vector<int16_t> out(8 * plat::kMixChannels);
  mixer.mix(out.data(), 8);
  // Each stream follows its own line: 4000 * 0.25 for the music plus 4000 * 0.5 for the movie.
  EXPECT_EQ(out[0], 1000 + 2000);
  // Of the 8 frames asked for, each stream reports 4, so frame 7 lies in the undelivered half.
  EXPECT_EQ(out[2 * 7], 0) << "what a stream did not deliver is silence";
  mixer.detachStream(&music);
  const int pulls = music.pulls;
  mixer.mix(out.data(), 8);
  // A detached stream must not be pulled again, since its owner may destroy it afterwards.
  EXPECT_EQ(music.pulls, pulls);
  EXPECT_EQ(out[0], 2000);
}

TEST(SoundMixer, AStreamAttachedThroughItsHeaderPlaysOnTheSoundManagersMixer) {
  Ramp music;
  ASSERT_TRUE(plat::attachStream(&music, plat::StreamLine::kMusic));
  // The free functions and the sound manager have to share one mixer, or the attached stream would
  // never be heard.
  EXPECT_EQ(&CSound::Mixer(), &plat::processMixer());
  std::vector<int16_t> out(4 * plat::kMixChannels);
  CSound::Mixer().mix(out.data(), 4);
  EXPECT_EQ(out[0], 4000);
  EXPECT_EQ(music.pulls, 1);
  // The shared mixer outlives this local stream, so it must let go of the pointer before the test
  // returns.
  plat::detachStream(&music);
  CSound::Mixer().mix(out.data(), 4);
  EXPECT_EQ(music.pulls, 1);
}

TEST(VolumeControls, LevelsSetTheMixersGainsAndSurviveInTheSettings) {
  EXPECT_FLOAT_EQ(CMixer::GainOf(255), 1.0f);
  EXPECT_FLOAT_EQ(CMixer::GainOf(0), 0.0f);
  // The curve is not a straight line: 130 of 255 would then give about 0.51.
  EXPECT_LT(CMixer::GainOf(130), 0.5f);
  const char* tmp = std::getenv("SLT_TEST_TMP");
  const std::string file = std::string(tmp != nullptr ? tmp : "/tmp") + "/volumes.ini";
  // A file left by an earlier run would hide the defaults checked below.
  plat::removeFile(file);
  {
    // This mixer and its store end with the block, so the levels loaded afterwards can only come
    // from the file.
    CMixer mixer;
    plat::SettingsStore settings(file);
    EXPECT_EQ(mixer.GetVolume(CMixer::kWave), 255) << "a new player hears everything";
    ASSERT_TRUE(mixer.SetVolume(CMixer::kWave, 55));
    ASSERT_TRUE(mixer.SetVolume(CMixer::kCd, 0));
    EXPECT_TRUE(mixer.Save(settings, CMixer::kWave));
    EXPECT_TRUE(mixer.Save(settings, CMixer::kCd));
    // An unknown control is refused when set and reads as 0.
    EXPECT_FALSE(mixer.SetVolume(3, 1));
    EXPECT_EQ(mixer.GetVolume(3), 0);
    EXPECT_FLOAT_EQ(CSound::Mixer().lineGain(plat::SoundMixer::Line::kEffects), CMixer::GainOf(55));
  }
  plat::SettingsStore again(file);
  again.set("Defaults", "Master Volume", "loud");  // unreadable: stays as it was
  CMixer mixer;
  // The fresh mixer starts at full volume; loading replaces the two saved levels, while the text
  // that is no number leaves the master at 255.
  mixer.Load(again);
  EXPECT_EQ(mixer.GetVolume(CMixer::kMaster), 255);
  EXPECT_EQ(mixer.GetVolume(CMixer::kWave), 55);
  EXPECT_EQ(mixer.GetVolume(CMixer::kCd), 0);
  EXPECT_FLOAT_EQ(CSound::Mixer().lineGain(plat::SoundMixer::Line::kMusic), 0.0f);
  EXPECT_EQ(again.get("Defaults", "Sound FX Volume"), std::optional<std::string>("55"));
  // The line gains belong to the mixer shared by the whole process, so they are put back to full
  // for the tests that follow.
  mixer.SetVolume(CMixer::kWave, 255);
  mixer.SetVolume(CMixer::kCd, 255);
}

using soundtest::SoundFixture;

TEST_F(SoundFixture, TheVolumesChangeWhatTheHeadlessMixerHears) {
  // Samples must be kept from before the first sound, as the checks below index them from its
  // start.
  backend.headlessAudio().keepSamples(22050);
  CSound tone(Path("long.wav"), true);
  ASSERT_EQ(tone.PlaySoundOnce(), 1);
  Wait(10);
  CMixer volumes;
  volumes.SetVolume(CMixer::kWave, 130);
  Wait(10);
  volumes.SetVolume(CMixer::kMaster, 0);
  Wait(10);
  manager.IsPlaying(tone.slot());  // catches up with the clock
  const std::vector<int16_t>& heard = backend.headlessAudio().samples();
  // Each wait yields about 220 stereo frames. Frame 300 thus falls in the second stretch, after
  // the wave change, and frame 600 in the third, after the master is muted; this size check also
  // covers those indexes.
  ASSERT_GE(heard.size(), 3u * 220 * 2);
  EXPECT_EQ(heard[0], 10000);
  EXPECT_NEAR(heard[2 * 300], 10000 * CMixer::GainOf(130), 1.0);
  EXPECT_EQ(heard[2 * 600], 0);
  volumes.SetVolume(CMixer::kMaster, 255);
  volumes.SetVolume(CMixer::kWave, 255);
}

}  // namespace
