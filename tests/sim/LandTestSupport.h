// Helpers of the land tests: lands read from sample descriptions or hand-made bytes, and an image
// archive holding only the sample land pictures.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Baggage.h"
#include "platform/Files.h"
#include "sim/Land.h"
#include "tests/harness/GameHarness.h"
#include "tools/sample/ArchiveWriter.h"
#include "tools/sample/SampleBaggage.h"
#include "tools/sample/SampleLand.h"

namespace landtest {

// The land pictures of the sample data, as the image archive's members.
inline std::vector<sample::ArchiveMember> LandPictureMembers() {
  sample::BaggageContents contents;
  sample::AddLandContent(contents);
  return contents.bag2;
}

// Writes an image archive of the given members into a fresh folder and opens it as the calling
// thread's image archive.
inline bool OpenPictureArchive(const std::vector<sample::ArchiveMember>& members) {
  const std::string folder = harness::MakeTempFolder("land-pictures");
  std::string error;
  if (!sample::writeArchive(folder + "/Bag2.slt", members, &error)) {
    ADD_FAILURE() << error;
    return false;
  }
  return OpenBag2Archive(folder + "/");
}

// The sample land pictures, written once per test process.
inline bool OpenLandPictures() {
  static const std::string folder = [] {
    const std::string f = harness::MakeTempFolder("land-pictures");
    std::string error;
    if (!sample::writeArchive(f + "/Bag2.slt", LandPictureMembers(), &error)) ADD_FAILURE() << error;
    return f;
  }();
  return OpenBag2Archive(folder + "/");
}

// A land read from bytes; the error of a refusal in error.
inline std::unique_ptr<CLand> Read(const std::vector<uint8_t>& bytes, std::string& error, bool network = false,
                                   const PortDiscoveryOrigin* origin = nullptr) {
  auto land = std::make_unique<CLand>();
  plat::ByteReader in(bytes);
  if (!land->Load(in, error, network, origin)) return nullptr;
  return land;
}

inline std::unique_ptr<CLand> Read(const sample::SampleLand& description, bool network = false) {
  std::string error;
  auto land = Read(sample::EncodeLandSection(description), error, network);
  EXPECT_NE(land, nullptr) << error;
  return land;
}

// A land section put together field by field, for layouts the sample encoder never writes.
struct RawSection {
  uint32_t across = 4;
  uint32_t down = 4;
  uint32_t reserved = 0;
  std::vector<std::pair<uint32_t, uint16_t>> runs;  // last tile index, code
  uint32_t portCount = 0;
  uint32_t hint = 0;
  std::vector<uint8_t> ports;  // the port records' bytes

  std::vector<uint8_t> Bytes() const {
    plat::ByteWriter out;
    out.u32(across);
    out.u32(down);
    out.u32(static_cast<uint32_t>(runs.size()));
    out.u32(reserved);
    out.u16(static_cast<uint16_t>(runs.size() * 5));
    for (const auto& [last, code] : runs) {
      out.u8(static_cast<uint8_t>(last >> 16));
      out.u8(static_cast<uint8_t>(last >> 8));
      out.u8(static_cast<uint8_t>(last));
      out.u8(static_cast<uint8_t>(code >> 8));
      out.u8(static_cast<uint8_t>(code));
    }
    out.u32(portCount);
    out.u32(hint);
    out.bytes(ports.data(), ports.size());
    return std::move(out.data());
  }
};

inline TileCode Code(uint16_t value) { return {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)}; }

}  // namespace landtest
