// One music track's file (OGG Vorbis, FLAC or WAV), read as the mixer's stereo at its rate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

class MusicFile {
 public:
  // The file's kinds we read, in the order a track's name is tried.
  static constexpr const char* kExtensions[] = {".ogg", ".flac", ".wav"};

  // Null with a reason when the file is missing, of another kind, or damaged in its header.
  static std::unique_ptr<MusicFile> open(const std::string& path, std::string* error);
  // The same from bytes in memory (the fuzz target's way in).
  static std::unique_ptr<MusicFile> openBytes(std::vector<uint8_t> bytes, std::string* error);
  ~MusicFile();
  MusicFile(const MusicFile&) = delete;
  MusicFile& operator=(const MusicFile&) = delete;

  // The length as the header gives it, in frames of the mixer's rate.
  uint64_t lengthFrames() const;
  // Up to `frames` stereo frames at the mixer's rate; fewer at the end, 0 after it or once the
  // data turned out damaged (error() then says how).
  size_t read(int16_t* out, size_t frames);
  // To a frame of the mixer's rate from the start; false when the file cannot seek.
  bool seek(uint64_t frame);
  const std::string& error() const { return error_; }

  struct Impl;

 private:
  explicit MusicFile(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  std::string error_;
};

// Writes a mono or stereo 16-bit track as FLAC or OGG Vorbis (by the name's ".flac" or ".ogg")
// or else WAV; the sample generator's and the tests' way to make music. False with a reason.
bool writeMusicFile(const std::string& path, const std::vector<int16_t>& samples, int rate, int channels,
                    std::string* error);

}  // namespace plat
