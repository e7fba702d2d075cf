// RIFF WAVE files: the reader the sound manager loads from, its writer, and the conversion of
// what it read to the mixer's own format.
#include "audio/Wav.h"

#include <algorithm>
#include <cstring>

#include "platform/AudioStream.h"
#include "platform/Files.h"
#include "platform/System.h"

namespace {

// The rates and the length this reader takes: beyond them a file is refused, so that no file
// can make the mixer's copy of it unbounded.
constexpr uint32_t kMinRate = 1000;
constexpr uint32_t kMaxRate = 192000;
constexpr uint64_t kMaxSeconds = 600;
// The format is read as 18 bytes, the 16 of a PCM format and the two that follow.
constexpr size_t kFormatBytes = 18;
constexpr size_t kPcmFormatBytes = 16;

uint32_t U32At(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 | static_cast<uint32_t>(b[at + 2]) << 16 |
         static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t U16At(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
bool IdAt(std::span<const uint8_t> b, size_t at, const char* id) { return std::memcmp(b.data() + at, id, 4) == 0; }

// A chunk found by a forward search: where its data starts and how long it is.
struct Chunk {
  size_t data = 0;
  size_t size = 0;
  size_t end = 0;  // past the data and its pad byte, never past the enclosing chunk
};

// Searches forward from `from` for the chunk `id` inside [from, limit); each chunk's size is
// checked against the limit before the search steps over it. False when none is found or a
// size runs past the limit.
bool FindChunk(std::span<const uint8_t> b, size_t from, size_t limit, const char* id, Chunk& out, std::string& why) {
  size_t at = from;
  while (at + 8 <= limit) {
    const size_t size = U32At(b, at + 4);
    if (size > limit - at - 8) {
      why = "a chunk runs past the end of the file";
      return false;
    }
    const size_t end = std::min(limit, at + 8 + size + (size & 1));
    if (IdAt(b, at, id)) {
      out = {at + 8, size, end};
      return true;
    }
    at = end;
  }
  why = std::string("no \"") + id + "\" chunk";
  return false;
}

}  // namespace

bool CWav::Fail(std::string why) {
  format_ = {};
  data_.clear();
  error_ = std::move(why);
  return false;
}

bool CWav::Read(const std::string& fileName) {
  plat::File file;
  const std::optional<std::string> path = plat::resolvePath(fileName);
  if (!path || !file.open(*path)) return Fail(fileName + ": cannot be opened");
  if (file.size() > kMaxFileBytes) return Fail(fileName + ": larger than a sound can be");
  std::vector<uint8_t> bytes(static_cast<size_t>(file.size()));
  if (file.read(bytes.data(), bytes.size()) != bytes.size()) return Fail(fileName + ": cannot be read");
  if (!ReadBytes(bytes)) {
    error_ = fileName + ": " + error_;
    plat::debugOutput(error_ + "\n");
    return false;
  }
  return true;
}

bool CWav::ReadBytes(std::span<const uint8_t> b) {
  std::string why;
  // The RIFF chunk of form "WAVE", among the file's top-level chunks.
  size_t at = 0;
  Chunk riff;
  for (;;) {
    if (!FindChunk(b, at, b.size(), "RIFF", riff, why)) return Fail(why);
    if (riff.size >= 4 && IdAt(b, riff.data, "WAVE")) break;
    at = riff.end;
  }
  const size_t riffEnd = riff.data + riff.size;
  Chunk fmt;
  if (!FindChunk(b, riff.data + 4, riffEnd, "fmt ", fmt, why)) return Fail(why);
  // Kept quirk: 18 bytes are read from a format chunk of 16, the two after it taken as the
  // extra size; only the file's end stops that read.
  if (fmt.size < kPcmFormatBytes || b.size() - fmt.data < kFormatBytes) return Fail("the format is cut short");
  WavFormat f;
  f.formatTag = U16At(b, fmt.data);
  f.channels = U16At(b, fmt.data + 2);
  f.samplesPerSec = U32At(b, fmt.data + 4);
  f.avgBytesPerSec = U32At(b, fmt.data + 8);
  f.blockAlign = U16At(b, fmt.data + 12);
  f.bitsPerSample = U16At(b, fmt.data + 14);
  f.extraSize = U16At(b, fmt.data + 16);
  // The data chunk is searched from the end of the format chunk on: one before it is not seen.
  Chunk data;
  if (!FindChunk(b, fmt.end, riffEnd, "data", data, why)) return Fail(why);

  if (f.formatTag != kPcm) return Fail("not PCM sound");
  if (f.channels != 1 && f.channels != 2) return Fail("neither mono nor stereo");
  if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return Fail("neither 8 nor 16 bits a sample");
  if (f.blockAlign != f.channels * f.bitsPerSample / 8) return Fail("the block size does not match the format");
  if (f.samplesPerSec < kMinRate || f.samplesPerSec > kMaxRate) return Fail("a sample rate out of range");
  const size_t frames = data.size / f.blockAlign;
  if (frames == 0) return Fail("no sound data");
  if (frames > kMaxSeconds * f.samplesPerSec) return Fail("longer than a sound can be");
  format_ = f;
  data_.assign(b.begin() + static_cast<std::ptrdiff_t>(data.data),
               b.begin() + static_cast<std::ptrdiff_t>(data.data + frames * f.blockAlign));
  error_.clear();
  return true;
}

WavFormat PcmFormat(uint16_t channels, uint32_t samplesPerSec, uint16_t bitsPerSample) {
  WavFormat f;
  f.formatTag = CWav::kPcm;
  f.channels = channels;
  f.samplesPerSec = samplesPerSec;
  f.blockAlign = static_cast<uint16_t>(channels * bitsPerSample / 8);
  f.avgBytesPerSec = samplesPerSec * f.blockAlign;
  f.bitsPerSample = bitsPerSample;
  return f;
}

std::vector<uint8_t> EncodeWav(const WavFormat& format, std::span<const uint8_t> data) {
  plat::ByteWriter w;
  w.string("RIFF");
  w.u32(static_cast<uint32_t>(4 + 8 + kPcmFormatBytes + 8 + data.size() + (data.size() & 1)));
  w.string("WAVE");
  w.string("fmt ");
  w.u32(kPcmFormatBytes);
  w.u16(format.formatTag);
  w.u16(format.channels);
  w.u32(format.samplesPerSec);
  w.u32(format.avgBytesPerSec);
  w.u16(format.blockAlign);
  w.u16(format.bitsPerSample);
  w.string("data");
  w.u32(static_cast<uint32_t>(data.size()));
  w.bytes(data.data(), data.size());
  if ((data.size() & 1) != 0) w.u8(0);
  return std::move(w.data());
}

std::vector<int16_t> ToMixFormat(const CWav& wav) {
  const WavFormat& f = wav.GetFormat();
  if (f.blockAlign == 0 || f.samplesPerSec == 0) return {};
  const std::span<const uint8_t> in = wav.Data();
  const size_t frames = in.size() / f.blockAlign;
  if (frames == 0) return {};
  auto sample = [&](size_t frame, int channel) -> int32_t {
    const size_t c = f.channels == 2 ? static_cast<size_t>(channel) : 0;
    if (f.bitsPerSample == 8) return (static_cast<int32_t>(in[frame * f.blockAlign + c]) - 128) << 8;
    const size_t at = frame * f.blockAlign + c * 2;
    return static_cast<int16_t>(in[at] | in[at + 1] << 8);
  };
  const uint64_t rate = f.samplesPerSec;
  const uint64_t outFrames = (static_cast<uint64_t>(frames) * plat::kMixRate + rate - 1) / rate;
  std::vector<int16_t> out(static_cast<size_t>(outFrames) * plat::kMixChannels);
  for (uint64_t j = 0; j < outFrames; ++j) {
    // Source position j x rate / mix rate, as a frame and a fraction in mix-rate units.
    const uint64_t position = j * rate;
    const size_t i = static_cast<size_t>(position / plat::kMixRate);
    const int64_t fraction = static_cast<int64_t>(position % plat::kMixRate);
    const size_t next = std::min(i + 1, frames - 1);
    for (int c = 0; c < plat::kMixChannels; ++c) {
      const int64_t a = sample(i, c);
      const int64_t b = sample(next, c);
      out[static_cast<size_t>(j) * plat::kMixChannels + static_cast<size_t>(c)] =
          static_cast<int16_t>(a + (b - a) * fraction / plat::kMixRate);
    }
  }
  return out;
}
