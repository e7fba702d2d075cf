// One movie file (AVI) decoded picture by picture into 16-bit pixels, its sound into the mixer's
// format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioStream.h"

namespace plat {

class MovieDecoder {
 public:
  // The largest side we decode; a header that claims more is refused.
  static constexpr int kMaxSide = 4096;

  // Opens the file and decodes its first picture; null with a reason when the file is missing,
  // not an AVI, has no pictures we can decode, or is damaged before its first picture.
  static std::unique_ptr<MovieDecoder> open(const std::string& path, std::string* error);
  // The same from bytes in memory (the fuzz target's and the benchmark's way in).
  static std::unique_ptr<MovieDecoder> openBytes(std::vector<uint8_t> bytes, std::string* error);
  ~MovieDecoder();
  MovieDecoder(const MovieDecoder&) = delete;
  MovieDecoder& operator=(const MovieDecoder&) = delete;

  int sourceWidth() const;
  int sourceHeight() const;
  // The size pictures are scaled to: the source size until this is called.
  bool setPictureSize(int width, int height);
  int pictureWidth() const;
  int pictureHeight() const;

  // Decodes on until the current picture is the one due `seconds` after the start, or the last
  // one; the sound on the way goes to sound(). False once the data turned out damaged (error()).
  bool advanceTo(double seconds);
  // Every picture has been decoded.
  bool ended() const;
  // When the last picture decoded stops showing, in seconds from the start.
  double pictureEnd() const;
  // RGB565 pixels, pictureWidth() a row, of the current picture; black before the first advance.
  const std::vector<uint16_t>& picture() const;
  uint64_t picturesDecoded() const;

  bool hasSound() const;
  // The sound track at the mixer's rate and channels; silence when there is none.
  PcmStream& sound();
  const std::string& error() const;

  struct Impl;

 private:
  explicit MovieDecoder(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// A movie the sample generator and the tests make: pictures of width x height RGB565 pixels at
// `fps`, and mono 16-bit sound at `soundRate` (none when empty), as MPEG-4 video and PCM sound
// in an AVI file. False with a reason.
struct MovieContent {
  int width = 0;
  int height = 0;
  int fps = 10;
  std::vector<std::vector<uint16_t>> pictures;
  int soundRate = 22050;
  std::vector<int16_t> sound;
};
bool writeMovieFile(const std::string& path, const MovieContent& content, std::string* error);

}  // namespace plat
