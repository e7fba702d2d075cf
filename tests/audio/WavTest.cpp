// The WAV reader against the files its writer makes, cut and lying files, and the conversion
// to the mixer's format.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "audio/Wav.h"
#include "platform/AudioStream.h"
#include "platform/Files.h"

namespace {

// Each sample becomes two bytes, low byte first: -100 is 0xFF9C and gives 0x9C, 0xFF.
std::vector<uint8_t> Bytes16(std::initializer_list<int16_t> samples) {
  std::vector<uint8_t> out;
  for (int16_t s : samples) {
    out.push_back(static_cast<uint8_t>(s & 0xFF));
    out.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
  }
  return out;
}

// Overwrites four bytes in place, low byte first. The vector is not grown, so at + 4 must not pass
// its size. In a file from EncodeWav the RIFF size stands at 4, the format chunk's size at 16 and
// the data chunk's at 40.
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// A file of chunks as given, in a RIFF of form WAVE whose size is right.
std::vector<uint8_t> Riff(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& chunks) {
  // The four zeros hold the place of the RIFF size, which is known only after the last chunk is
  // in.
  std::vector<uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  for (const auto& [id, body] : chunks) {
    b.insert(b.end(), id.begin(), id.end());
    const size_t at = b.size();
    b.resize(b.size() + 4);
    PutU32(b, at, static_cast<uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    // Chunks start on even offsets. The pad byte is not counted in the chunk's own size: a body of
    // 3 bytes stores 3 and takes up 4.
    if (body.size() & 1) b.push_back(0);
  }
  // The RIFF size leaves out the first eight bytes, which are the identifier and the size field
  // itself.
  PutU32(b, 4, static_cast<uint32_t>(b.size() - 8));
  return b;
}

// Lets the writer lay out the fields and cuts its format body out. The body starts at 20, after 12
// bytes of RIFF header and 8 of chunk header. A length of 14 cuts the last field off; 18 or 40
// adds zeros behind it.
std::vector<uint8_t> FormatBody(const WavFormat& f, size_t bytes = 16) {
  std::vector<uint8_t> b = EncodeWav(f, std::vector<uint8_t>(2, 0));
  std::vector<uint8_t> body(b.begin() + 20, b.begin() + 36);
  body.resize(bytes, 0);
  return body;
}

TEST(Wav, ReadsWhatTheWriterWritesInEveryFormatItPlays) {
  const struct {
    uint16_t channels;
    uint32_t rate;
    uint16_t bits;
  } cases[] = {{1, 11025, 8}, {2, 11025, 8}, {1, 22050, 16}, {2, 44100, 16}, {1, 1000, 8}, {2, 192000, 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.channels) + " channels " + std::to_string(c.rate) + " Hz " + std::to_string(c.bits));
    const WavFormat f = PcmFormat(c.channels, c.rate, c.bits);
    // Seven whole frames, so the reader has no part of a frame to drop and must return every byte.
    std::vector<uint8_t> data(static_cast<size_t>(f.blockAlign) * 7);
    // 37 is odd, so the values do not repeat within the 28 bytes of the largest case, and a
    // shifted or swapped byte shows up in the comparison.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 37 + 1);
    CWav wav;
    ASSERT_TRUE(wav.ReadBytes(EncodeWav(f, data))) << wav.Error();
    EXPECT_EQ(wav.GetFormat().channels, c.channels);
    EXPECT_EQ(wav.GetFormat().samplesPerSec, c.rate);
    EXPECT_EQ(wav.GetFormat().bitsPerSample, c.bits);
    EXPECT_EQ(wav.GetFormat().blockAlign, f.blockAlign);
    EXPECT_EQ(wav.GetFormat().avgBytesPerSec, c.rate * f.blockAlign);
    ASSERT_EQ(wav.GetSize(), data.size());
    EXPECT_EQ(std::memcmp(wav.GetData(), data.data(), data.size()), 0);
  }
}

TEST(Wav, RefusesBadFilesAndHoldsNothing) {
  const WavFormat mono16 = PcmFormat(1, 22050, 16);
  const std::vector<uint8_t> data = Bytes16({1, 2, 3, 4});
  const std::vector<uint8_t> good = EncodeWav(mono16, data);
  using Edit = std::function<std::vector<uint8_t>()>;
  // Each case builds its bytes when its turn comes, mostly by one change to a good file, so that a
  // refusal has a single cause. The length case is one frame over: 600001 frames at 1000 Hz last
  // 600.001 seconds.
  const struct {
    const char* what;
    Edit make;
  } cases[] = {
      {"empty", [] { return std::vector<uint8_t>{}; }},
      {"only the RIFF header", [&] { return std::vector<uint8_t>(good.begin(), good.begin() + 12); }},
      {"cut inside the data", [&] { return std::vector<uint8_t>(good.begin(), good.end() - 3); }},
      {"RIFF size past the file", [&] { auto b = good; PutU32(b, 4, 0xFFFFFFF0u); return b; }},
      {"data size past the RIFF", [&] { auto b = good; PutU32(b, 40, 0x7FFFFFFFu); return b; }},
      {"format size past the RIFF", [&] { auto b = good; PutU32(b, 16, 0xFFFFFFFFu); return b; }},
      {"not WAVE", [&] { auto b = good; b[8] = 'A'; return b; }},
      {"not RIFF", [&] { auto b = good; b[0] = 'X'; return b; }},
      {"no fmt chunk", [&] { return Riff({{"data", data}}); }},
      {"data before fmt", [&] { return Riff({{"data", data}, {"fmt ", FormatBody(mono16)}}); }},
      {"no data chunk", [&] { return Riff({{"fmt ", FormatBody(mono16)}, {"LIST", {1, 2, 3, 4}}}); }},
      {"empty data", [&] { return Riff({{"fmt ", FormatBody(mono16)}, {"data", {}}}); }},
      {"format of 14 bytes", [&] { return Riff({{"fmt ", FormatBody(mono16, 14)}, {"data", data}}); }},
      {"not PCM", [&] { WavFormat f = mono16; f.formatTag = 3; return EncodeWav(f, data); }},
      {"three channels", [&] { return EncodeWav(PcmFormat(3, 22050, 16), Bytes16({1, 2, 3})); }},
      {"24 bits", [&] { return EncodeWav(PcmFormat(1, 22050, 24), std::vector<uint8_t>{1, 2, 3}); }},
      {"a block size that lies", [&] { WavFormat f = mono16; f.blockAlign = 4000; return EncodeWav(f, data); }},
      {"a rate of 0", [&] { WavFormat f = mono16; f.samplesPerSec = 0; return EncodeWav(f, data); }},
      {"a rate past the top", [&] { return EncodeWav(PcmFormat(1, 400000, 16), data); }},
      {"longer than ten minutes", [&] { return EncodeWav(PcmFormat(1, 1000, 8), std::vector<uint8_t>(600001, 128)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CWav wav;
    // A good file goes in first, so that the reader holds something. The refused read must then
    // drop it, rather than leave the old sound behind an error.
    ASSERT_TRUE(wav.ReadBytes(good));
    EXPECT_FALSE(wav.ReadBytes(c.make()));
    EXPECT_FALSE(wav.Error().empty());
    EXPECT_EQ(wav.GetSize(), 0u);
    // The format is cleared along with the data, so a failed reader does not describe a sound it
    // no longer has.
    EXPECT_EQ(wav.GetFormat().channels, 0);
  }
}

TEST(Wav, TakesTheChunksAFileMayHaveAroundItsOwn) {
  const WavFormat mono16 = PcmFormat(1, 22050, 16);
  const std::vector<uint8_t> data = Bytes16({100, -100, 200});
  // The list chunk stores a size of 3 but fills 4 bytes; a reader stepping by the stored size
  // alone would look for the format one byte too early. The longer formats carry bytes after the
  // first 16 that have to be stepped over in the same way.
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"a list chunk of odd size before fmt", Riff({{"LIST", {1, 2, 3}}, {"fmt ", FormatBody(mono16)}, {"data", data}})},
      {"a fact chunk between fmt and data", Riff({{"fmt ", FormatBody(mono16)}, {"fact", {4, 0, 0, 0}}, {"data", data}})},
      {"a format of 18 bytes", Riff({{"fmt ", FormatBody(mono16, 18)}, {"data", data}})},
      {"a format of 40 bytes", Riff({{"fmt ", FormatBody(mono16, 40)}, {"data", data}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CWav wav;
    ASSERT_TRUE(wav.ReadBytes(c.bytes)) << wav.Error();
    ASSERT_EQ(wav.GetSize(), data.size());
    EXPECT_EQ(std::memcmp(wav.GetData(), data.data(), data.size()), 0);
  }
  // A data chunk whose size is not a whole number of frames keeps its whole frames.
  CWav odd;
  // Three samples are six bytes against a stereo frame of four, so one frame stays and two bytes
  // are dropped.
  ASSERT_TRUE(odd.ReadBytes(Riff({{"fmt ", FormatBody(PcmFormat(2, 22050, 16))}, {"data", Bytes16({1, 2, 3})}})));
  EXPECT_EQ(odd.GetSize(), 4u);
}

TEST(Wav, ConvertsToStereoSixteenBitsAtTheMixRate) {
  // Mono is doubled; 8 bits are widened about 128.
  CWav mono8;
  // Eight-bit samples are unsigned with silence at 128: 255 becomes 127 * 256 = 32512 and 0
  // becomes -128 * 256 = -32768. Each value appears twice, once for the left and once for the
  // right.
  ASSERT_TRUE(mono8.ReadBytes(EncodeWav(PcmFormat(1, plat::kMixRate, 8), std::vector<uint8_t>{128, 255, 0})));
  EXPECT_EQ(ToMixFormat(mono8), (std::vector<int16_t>{0, 0, 127 << 8, 127 << 8, -32768, -32768}));
  // Stereo at the mix rate passes as it is.
  CWav stereo;
  ASSERT_TRUE(stereo.ReadBytes(EncodeWav(PcmFormat(2, plat::kMixRate, 16), Bytes16({1, -1, 300, -300}))));
  EXPECT_EQ(ToMixFormat(stereo), (std::vector<int16_t>{1, -1, 300, -300}));
  // Half the rate: twice the frames, the new ones between their neighbours; the last frame holds.
  CWav half;
  // 500 lies midway between 0 and 1000, and 2000 between 1000 and 3000. Nothing follows 3000, so
  // it is repeated to fill the sixth frame.
  ASSERT_TRUE(half.ReadBytes(EncodeWav(PcmFormat(1, plat::kMixRate / 2, 16), Bytes16({0, 1000, 3000}))));
  EXPECT_EQ(ToMixFormat(half), (std::vector<int16_t>{0, 0, 500, 500, 1000, 1000, 2000, 2000, 3000, 3000, 3000, 3000}));
  // Twice the rate: every second frame.
  CWav twice;
  // Four frames become two. 20 and 40 are skipped and not averaged in, or the result would not be
  // 10 and 30.
  ASSERT_TRUE(twice.ReadBytes(EncodeWav(PcmFormat(1, plat::kMixRate * 2, 16), Bytes16({10, 20, 30, 40}))));
  EXPECT_EQ(ToMixFormat(twice), (std::vector<int16_t>{10, 10, 30, 30}));
  // One second at any rate is one second at the mix rate.
  CWav second;
  // The size compared counts samples and not frames, hence the factor of the channels.
  ASSERT_TRUE(second.ReadBytes(EncodeWav(PcmFormat(1, 11025, 8), std::vector<uint8_t>(11025, 128))));
  EXPECT_EQ(ToMixFormat(second).size(), static_cast<size_t>(plat::kMixRate * plat::kMixChannels));
}

TEST(Wav, ReadsAFileByItsDataFolderPathInAnyCase) {
  const std::string folder = std::string(std::getenv("SLT_TEST_TMP") ? std::getenv("SLT_TEST_TMP") : "/tmp") + "/wav-read";
  ASSERT_TRUE(plat::createDirectories(folder + "/Sounds"));
  const std::vector<uint8_t> file = EncodeWav(PcmFormat(1, 11025, 8), std::vector<uint8_t>{1, 2, 3});
  ASSERT_TRUE(plat::writeFileAtomic(folder + "/Sounds/Boom.wav", file));
  CWav wav;
  // The folder on disk is Sounds and the file Boom.wav. Both case and separators differ here, so
  // the reader has to find the real names, even where the file system tells case apart.
  EXPECT_TRUE(wav.Read(folder + "\\SOUNDS\\boom.WAV")) << wav.Error();
  EXPECT_EQ(wav.GetSize(), 3u);
  CWav missing;
  EXPECT_FALSE(missing.Read(folder + "\\Sounds\\None.wav"));
  // The error must name the file, since a failed read otherwise leaves nothing to tell which sound
  // is missing.
  EXPECT_NE(missing.Error().find("None.wav"), std::string::npos);
}

}  // namespace
