// Helpers of the picture tests: patterned images, snapshots and archives to load from.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Baggage.h"
#include "graphics/Dib.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "tests/harness/GameHarness.h"
#include "tools/sample/ArchiveWriter.h"

namespace dibtest {

// A pixel value that names its position: never 0, never the key.
inline uint16_t Pattern(uint32_t x, uint32_t y) { return static_cast<uint16_t>(0x8000 | (y << 7) | (x + 1)); }

inline void FillPattern(CDib& image) {
  for (uint32_t y = 0; y < image.rows(); ++y)
    for (uint32_t x = 0; x < image.width(); ++x)
      *image.GetPixelAddress(static_cast<int32_t>(x), static_cast<int32_t>(y)) = Pattern(x, y);
}

inline void Fill(CDib& image, uint16_t colour) {
  for (uint32_t y = 0; y < image.rows(); ++y)
    for (uint32_t x = 0; x < image.width(); ++x)
      *image.GetPixelAddress(static_cast<int32_t>(x), static_cast<int32_t>(y)) = colour;
}

inline uint16_t At(const CDib& image, int32_t x, int32_t y) { return *image.GetPixelAddress(x, y); }

// Every pixel of the section's memory, padding included, bottom row first.
inline std::vector<uint16_t> Memory(const CDib& image) {
  if (image.bits() == nullptr) return {};
  return std::vector<uint16_t>(image.bits(), image.bits() + image.imageBytes() / 2);
}

inline CDib* Make(CDib& image, uint32_t w, int32_t h, uint16_t colour) {
  EXPECT_TRUE(image.Create(w, h));
  Fill(image, colour);
  return &image;
}

// The image archive path of a member, as the game forms it: data folder, then member.
inline std::string BaggagePath(const std::string& member) { return "C:\\Game\\Baggage\\" + member; }

// An image record of a top-down picture, as the archive stores it.
inline std::vector<uint8_t> Record(uint16_t w, uint16_t h, const std::vector<uint16_t>& topDown) {
  auto record = sample::encodeImageRecord(w, h, topDown);
  EXPECT_TRUE(record.has_value());
  return record.value_or(std::vector<uint8_t>{});
}

// The whole game on the headless backend with the sample archive open, or with an archive of
// the test's own members.
struct ArchiveFixture : ::testing::Test {
  harness::GameHarness h;

  void SetUp() override { ASSERT_TRUE(OpenBag2Archive(h.baggageFolder() + "/")); }

  void UseArchive(const std::vector<sample::ArchiveMember>& members) {
    const std::string folder = TempFolder("bag2");
    std::string error;
    ASSERT_TRUE(sample::writeArchive(folder + "/Bag2.slt", members, &error)) << error;
    ASSERT_TRUE(OpenBag2Archive(folder + "/"));
  }

  // A folder of the test's own, removed when the test ends.
  std::string TempFolder(const std::string& label) {
    folders_.push_back(harness::MakeTempFolder(label));
    return folders_.back();
  }
  void TearDown() override {
    std::error_code ignored;
    for (const std::string& folder : folders_) std::filesystem::remove_all(folder, ignored);
  }

  std::string DebugOutput() { return h.system().capturedDebugOutput(); }
  void ClearDebugOutput() { h.system().clearCapturedDebugOutput(); }

 private:
  std::vector<std::string> folders_;
};

}  // namespace dibtest
