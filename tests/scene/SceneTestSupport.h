// Helpers of the scene tests: the generated models written once, and the simulation alone with
// the two 3-D handlers and an image manager reading it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>
#include <filesystem>
#include <fstream>
#include <string>

#include "graphics/D3DHandler.h"
#include "graphics/Dib.h"
#include "scene/MobileGraphicMgr.h"
#include "platform/Files.h"
#include "tests/harness/GameHarness.h"
#include "tests/sim/SimTestWorld.h"
#include "tools/sample/SampleBaggage.h"
#include "tools/sample/SampleModels.h"

namespace scenetest {

// Writes one sample file below a folder, its backslashes turned into the platform's.
inline void WriteMember(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
  std::string path = folder + name;
  for (char& c : path)
    if (c == '\\') c = '/';
  plat::createDirectories(plat::parentFolder(path));
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// The generated models and textures, written once for the test program and removed at its end.
inline const std::string& ModelFolder() {
  struct Folder {
    std::string path;
    Folder() : path(harness::MakeTempFolder("scene-models") + "/") {
      sample::BaggageContents contents;
      sample::AddModelContent(contents);
      for (const sample::Member& file : contents.files) WriteMember(path, file.name, file.bytes);
    }
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static const Folder folder;
  return folder.path;
}

// The simulation alone, the two handlers started by day, and a manager over them. Members go
// before the simulation, the manager before the handlers it draws through.
struct SceneFixture : ::testing::Test, simtest::SimFixture {
  CD3DHandler hull{plat::Rect{0, 0, CMobileGraphicMgr::kBox, CMobileGraphicMgr::kBox}};
  CD3DHandler parts{plat::Rect{0, 0, CMobileGraphicMgr::kBox, CMobileGraphicMgr::kBox}};
  uint16_t options = 0;
  CMobileGraphicMgr manager;

  explicit SceneFixture(const std::string& dataFolder = ModelFolder()) {
    EXPECT_TRUE(hull.Init());
    EXPECT_TRUE(parts.Init());
    hull.SetNight(false);
    parts.SetNight(false);
    manager.Context().Attach(&mobiles, &theWorld, &hull, &parts, &options, dataFolder);
  }

  // The player's ship, then the active set built around it as a mission start builds it.
  void StartAround(CMobileObject* player) {
    MakePlayer(player);
    ASSERT_TRUE(mobiles.RebuildActiveSet());
  }
  // The keys re-measured after ships moved, as the container's update does.
  void Rekey() {
    ASSERT_TRUE(mobiles.SortActiveEntries());
    ASSERT_TRUE(mobiles.FillActiveSet());
  }
};

// The pixels of a frame that differ from a snapshot of it.
inline int32_t Changed(const CDib& frame, const std::vector<uint16_t>& before) {
  int32_t n = 0;
  for (size_t i = 0; i < before.size(); ++i) n += frame.bits()[i] != before[i] ? 1 : 0;
  return n;
}
inline std::vector<uint16_t> Snapshot(const CDib& frame) {
  const size_t pixels = static_cast<size_t>(frame.width()) * static_cast<size_t>(std::abs(frame.height()));
  return std::vector<uint16_t>(frame.bits(), frame.bits() + pixels);
}

}  // namespace scenetest
