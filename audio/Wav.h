// RIFF WAVE files: the reader the sound manager loads from, its writer, and the conversion of
// what it read to the mixer's own format.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The format record as the file holds it (the 18 bytes read from its "fmt " chunk).
struct WavFormat {
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  uint16_t extraSize = 0;  // the field after a 16-byte format, whatever the file has there
};

// One WAV file read into memory.
class CWav {
 public:
  static constexpr uint16_t kPcm = 1;
  // Larger files are refused before anything is read: no game sound comes near it.
  static constexpr uint64_t kMaxFileBytes = 64ull << 20;

  // Reads a file (a path of the data folder, any case, either separator); false, holding
  // nothing, when it cannot be read or is no PCM WAVE file this mixer plays (8 or 16 bits,
  // mono or stereo), with the reason in Error().
  bool Read(const std::string& fileName);
  // The same rules for bytes in memory.
  bool ReadBytes(std::span<const uint8_t> bytes);

  uint32_t GetSize() const { return static_cast<uint32_t>(data_.size()); }
  const WavFormat& GetFormat() const { return format_; }
  const uint8_t* GetData() const { return data_.data(); }
  std::span<const uint8_t> Data() const { return data_; }
  const std::string& Error() const { return error_; }

 private:
  bool Fail(std::string why);

  WavFormat format_;
  std::vector<uint8_t> data_;
  std::string error_;
};

// A PCM WAVE file of the format and the data: "RIFF", "WAVE", a 16-byte "fmt " chunk, "data".
std::vector<uint8_t> EncodeWav(const WavFormat& format, std::span<const uint8_t> data);
// A PCM format record for the channels, rate and sample size.
WavFormat PcmFormat(uint16_t channels, uint32_t samplesPerSec, uint16_t bitsPerSample);

// What was read as interleaved stereo 16-bit frames at the mixer's rate: mono doubled, 8-bit
// widened, any other rate resampled (linear between neighbouring frames).
std::vector<int16_t> ToMixFormat(const CWav& wav);
