// The sound manager started on the headless backend's silent mixer, with a folder of sounds.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "audio/Sound.h"
#include "audio/SoundManager.h"
#include "audio/Wav.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "platform/headless/HeadlessBackend.h"

namespace soundtest {

// A sound of constant amplitude, `ms` long, 16-bit mono at the mixer's rate.
inline std::vector<uint8_t> ToneWav(uint32_t ms, int16_t amplitude = 10000) {
  // Multiplying before dividing keeps the precision: 100 ms gives 2205 frames, and a fraction of a
  // frame is dropped.
  const size_t frames = static_cast<size_t>(ms) * 22050 / 1000;
  std::vector<uint8_t> data;
  for (size_t i = 0; i < frames; ++i) {
    // Low byte first, as WAV stores samples: 10000 is 0x2710 and goes out as 0x10, 0x27.
    data.push_back(static_cast<uint8_t>(amplitude & 0xFF));
    data.push_back(static_cast<uint8_t>((amplitude >> 8) & 0xFF));
  }
  return EncodeWav(PcmFormat(1, 22050, 16), data);
}

// Members are built in the order written, so backend must stay above system and clock, which are
// made from it.
struct SoundFixture : ::testing::Test {
  plat::HeadlessBackend backend;
  plat::System system{backend};
  plat::VirtualTimers& clock = *backend.virtualTimers();
  plat::SoundMixer& mixer = CSound::Mixer();
  CSound::CDirSoundMngr& manager = CSound::Manager();
  std::string folder;
  uint16_t options = CSound::kSoundEffectsBit;

  void SetUp() override {
    system.setDebugOutputToStderr(false);
    system.captureDebugOutput(true);
    const char* tmp = std::getenv("SLT_TEST_TMP");
    // The test's own name ends the path, so a test that removes a file does not disturb another's.
    folder = std::string(tmp != nullptr ? tmp : "/tmp") + "/sounds-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    ASSERT_TRUE(plat::createDirectories(folder));
    Write("long.wav", ToneWav(1000));
    Write("short.wav", ToneWav(100));
    CSound::WatchOptionWord(&options);
    // The 20 is the limit on sounds playing at once.
    ASSERT_TRUE(CSound::InitSound(nullptr, 0, 20));
    CSound::SetListener(0.0, 0.0);
    // Cleared last, so that a test counts only the events it causes itself.
    mixer.clearEvents();
  }
  void TearDown() override {
    CSound::ShutdownSound();
    // The word is a member and goes with the fixture, so the watch on its address must end first.
    CSound::ForgetOptionWord(&options);
    for (int line = 0; line < 3; ++line) mixer.setLineGain(static_cast<plat::SoundMixer::Line>(line), 1.0f);
  }

  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(plat::writeFileAtomic(folder + "/" + name, bytes));
  }
  // Joined with a backslash, as the game's own paths are, though Write uses a slash on disk.
  std::string Path(const std::string& name) const { return folder + "\\" + name; }
  // The clock moves on, and the manager's next request sees what ended meanwhile.
  void Wait(uint64_t ms) { clock.advance(ms); }
  std::vector<plat::MixEvent> Events(plat::MixEvent::Kind kind) const {
    std::vector<plat::MixEvent> out;
    for (const plat::MixEvent& e : mixer.events())
      if (e.kind == kind) out.push_back(e);
    return out;
  }
  std::string Debug() const { return system.capturedDebugOutput(); }
};

}  // namespace soundtest
