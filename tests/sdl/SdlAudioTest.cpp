// The SDL audio output on SDL's disk driver: a broadside played through the sound manager is
// found in the file the driver writes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "audio/Sound.h"
#include "platform/Files.h"
#include "platform/sdl/SdlAudio.h"
#include "tools/sample/SampleBaggage.h"

namespace {

std::string TempFolder(const std::string& name) {
  const char* tmp = std::getenv("SLT_TEST_TMP");
  return std::string(tmp != nullptr ? tmp : "/tmp") + "/" + name;
}

TEST(SdlAudio, ABroadsideOnTheDiskDriverLandsInItsFile) {
  const std::string folder = TempFolder("sdl-audio");
  const std::string baggage = folder + "/Baggage";
  const std::string file = folder + "/broadside.raw";
  ASSERT_TRUE(plat::createDirectories(folder));
  plat::removeFile(file);
  std::string why;
  ASSERT_TRUE(sample::WriteSampleBaggage(baggage, &why)) << why;
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);

  plat::SdlAudio output;
  if (!CSound::InitSoundOn(&output, 0, 20)) GTEST_SKIP() << "SDL audio cannot start here: " << output.error();
  CSound::SetListener(0.0, 0.0);
  {
    std::vector<CSound> guns;
    guns.reserve(4);
    for (int i = 1; i <= 4; ++i) guns.emplace_back(baggage + "\\Sounds\\Cannon" + std::to_string(i) + ".wav", false);
    // A broadside 400 units to the east: four guns one after another.
    const double x = 400.0, y = 0.0;
    for (CSound& gun : guns) {
      ASSERT_EQ(gun.PlayPositionalSound(&x, &y), 1);
      std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
  }
  CSound::ShutdownSound();

  const auto bytes = plat::readWholeFile(file);
  ASSERT_TRUE(bytes.has_value()) << "the driver wrote no file";
  ASSERT_GT(bytes->size(), 4000u);
  // Signed 16-bit samples, the left channel first: the guns are to the east, so the right
  // channel carries them and the left hardly at all.
  const size_t samples = bytes->size() / 2;
  int32_t peakLeft = 0, peakRight = 0;
  for (size_t i = 0; i + 1 < samples; i += 2) {
    const auto left = static_cast<int16_t>((*bytes)[2 * i] | (*bytes)[2 * i + 1] << 8);
    const auto right = static_cast<int16_t>((*bytes)[2 * i + 2] | (*bytes)[2 * i + 3] << 8);
    peakLeft = std::max(peakLeft, std::abs(static_cast<int32_t>(left)));
    peakRight = std::max(peakRight, std::abs(static_cast<int32_t>(right)));
  }
  EXPECT_GT(peakRight, 1000) << "the guns are heard";
  EXPECT_LT(peakLeft, peakRight / 10) << "and heard to the right";
}

}  // namespace
