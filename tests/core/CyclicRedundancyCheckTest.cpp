// The checksum CRC: the standard check values and the byte order of words and double words.
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/CyclicRedundancyCheck.h"

namespace {

uint32_t ChecksumOf(const std::vector<uint8_t>& bytes) {
  CCyclicRedundancyCheck crc;
  crc.AddBytes(bytes.data(), static_cast<int>(bytes.size()));
  return ~crc.Register();
}

uint32_t ChecksumOf(std::string_view text) { return ChecksumOf(std::vector<uint8_t>(text.begin(), text.end())); }

TEST(CyclicRedundancyCheckTest, StandardCheckValues) {
  EXPECT_EQ(ChecksumOf("123456789"), 0xCBF43926u);
  EXPECT_EQ(ChecksumOf("abc"), 0x352441C2u);
  EXPECT_EQ(ChecksumOf(std::vector<uint8_t>(32, 0x00)), 0x190A55ADu);
  EXPECT_EQ(ChecksumOf(std::vector<uint8_t>(32, 0xFF)), 0xFF6CAB0Bu);
  EXPECT_EQ(ChecksumOf(""), 0u);
}

TEST(CyclicRedundancyCheckTest, FreshRegisterAndEmptyFeeds) {
  CCyclicRedundancyCheck crc;
  EXPECT_EQ(crc.Register(), 0xFFFFFFFFu);
  const uint8_t byte = 0x5A;
  crc.AddBytes(&byte, 0);
  crc.AddBytes(&byte, -3);
  EXPECT_EQ(crc.Register(), 0xFFFFFFFFu);
}

TEST(CyclicRedundancyCheckTest, FeedingInPiecesEqualsFeedingAtOnce) {
  const std::string_view text = "123456789";
  CCyclicRedundancyCheck crc;
  crc.AddBytes(text.data(), 4);
  crc.AddBytes(text.data() + 4, 5);
  EXPECT_EQ(~crc.Register(), 0xCBF43926u);
}

TEST(CyclicRedundancyCheckTest, WordsAndDoubleWordsGoInLowestByteFirst) {
  struct Case {
    const char* what;
    void (*feed)(CCyclicRedundancyCheck&);
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"word 0x1234", [](CCyclicRedundancyCheck& c) { c.AddWord(uint16_t{0x1234}); }, {0x34, 0x12}},
      {"signed word -2", [](CCyclicRedundancyCheck& c) { c.AddWord(int16_t{-2}); }, {0xFE, 0xFF}},
      {"dword 0x12345678", [](CCyclicRedundancyCheck& c) { c.AddDword(uint32_t{0x12345678}); }, {0x78, 0x56, 0x34, 0x12}},
      {"signed dword -1", [](CCyclicRedundancyCheck& c) { c.AddDword(int32_t{-1}); }, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"signed dword -65536", [](CCyclicRedundancyCheck& c) { c.AddDword(int32_t{-65536}); }, {0x00, 0x00, 0xFF, 0xFF}},
      {"word then dword",
       [](CCyclicRedundancyCheck& c) {
         c.AddWord(uint16_t{0xBEEF});
         c.AddDword(uint32_t{0x01020304});
       },
       {0xEF, 0xBE, 0x04, 0x03, 0x02, 0x01}},
  };
  for (const Case& c : cases) {
    CCyclicRedundancyCheck fed;
    c.feed(fed);
    CCyclicRedundancyCheck reference;
    reference.AddBytes(c.bytes.data(), static_cast<int>(c.bytes.size()));
    EXPECT_EQ(fed.Register(), reference.Register()) << c.what;
  }
}

}  // namespace
