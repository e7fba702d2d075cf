// One music track's file (OGG Vorbis, FLAC or WAV), read as the mixer's stereo at its rate.
#include "platform/media/MusicFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/AudioStream.h"
#include "platform/Files.h"
#include "platform/PcmRing.h"

namespace plat {
namespace {

// What a track may claim before we believe it: the rates and channels real music has.
constexpr int kMinRate = 4000;
constexpr int kMaxRate = 192000;
constexpr int kMaxChannels = 8;
// Source frames read at a time.
constexpr size_t kChunkFrames = 1024;

// The mask strips the sample encoding and byte order, so the container alone decides here.
bool kindWeRead(int format) {
  switch (format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
    case SF_FORMAT_FLAC:
    case SF_FORMAT_OGG: return true;
    default: return false;
  }
}

// The bytes of a file opened from memory, for libsndfile's virtual reads.
struct MemoryFile {
  std::vector<uint8_t> bytes;
  // Stays between 0 and the size: memSeek refuses anything outside, and memRead moves on by no
  // more than is left.
  sf_count_t at = 0;
};

// libsndfile hands each of these callbacks the pointer given to sf_open_virtual, here the
// MemoryFile.
sf_count_t memLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size()); }
sf_count_t memSeek(sf_count_t offset, int whence, void* user) {
  auto* m = static_cast<MemoryFile*>(user);
  const sf_count_t size = static_cast<sf_count_t>(m->bytes.size());
  // From the end the offset is normally negative: -10 in 100 bytes leads to 90. The end itself is
  // a valid position, and a refused seek leaves the old one in place.
  sf_count_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? m->at + offset : size + offset;
  if (to < 0 || to > size) return -1;
  m->at = to;
  return to;
}
sf_count_t memRead(void* out, sf_count_t count, void* user) {
  auto* m = static_cast<MemoryFile*>(user);
  const sf_count_t size = static_cast<sf_count_t>(m->bytes.size());
  // Clipped to what is left: 64 bytes asked for at position 90 of 100 give 10, and at the end 0.
  const sf_count_t n = std::max<sf_count_t>(0, std::min(count, size - m->at));
  if (n > 0) std::memcpy(out, m->bytes.data() + m->at, static_cast<size_t>(n));
  m->at += n;
  return n;
}
// Fills the table's write slot; these files are opened for reading.
sf_count_t memWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t memTell(void* user) { return static_cast<MemoryFile*>(user)->at; }

}  // namespace

// Source frames go from the file into `chunk`, through the converter into `made`, and from there
// to the caller of read() in pieces of whatever size it asks for.
struct MusicFile::Impl {
  SNDFILE* file = nullptr;
  SF_INFO info{};
  std::unique_ptr<MemoryFile> memory;
  RateConverter converter;
  std::vector<int16_t> chunk;  // source frames
  std::vector<int16_t> made;   // converted frames not handed out yet
  size_t madeAt = 0;           // frames of `made` handed out
  bool ended = false;

  // This body runs before the members are destroyed, so the bytes in `memory` are still there
  // while libsndfile closes the file.
  ~Impl() {
    if (file != nullptr) sf_close(file);
  }
};

MusicFile::MusicFile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
MusicFile::~MusicFile() = default;

namespace {

// The checks and buffer setup that open and openBytes share. It takes the Impl over, so a refusal
// also closes the file.
std::unique_ptr<MusicFile::Impl> checked(std::unique_ptr<MusicFile::Impl> impl, const std::string& name,
                                         std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = name + ": " + why;
    return nullptr;
  };
  // Without a handle, libsndfile keeps the reason of the failed open under the null one. This test
  // comes first because `info` means nothing unless the open succeeded.
  if (impl->file == nullptr) return fail(sf_strerror(nullptr));
  const SF_INFO& info = impl->info;
  if (!kindWeRead(info.format)) return fail("not an OGG Vorbis, FLAC or WAV file");
  if (info.samplerate < kMinRate || info.samplerate > kMaxRate) return fail("a sample rate we do not play");
  if (info.channels < 1 || info.channels > kMaxChannels) return fail("a channel count we do not play");
  impl->converter.setSource(info.samplerate, info.channels);
  impl->chunk.resize(kChunkFrames * static_cast<size_t>(info.channels));
  // Reserved once, so that reading never grows it.
  impl->made.reserve(impl->converter.outputBound(kChunkFrames) * kMixChannels);
  return impl;
}

}  // namespace

std::unique_ptr<MusicFile> MusicFile::open(const std::string& path, std::string* error) {
  const std::optional<std::string> native = resolvePath(path);
  if (!native) {
    if (error != nullptr) *error = path + ": no such file";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->file = sf_open(native->c_str(), SFM_READ, &impl->info);
  impl = checked(std::move(impl), path, error);
  if (impl == nullptr) return nullptr;
  return std::unique_ptr<MusicFile>(new MusicFile(std::move(impl)));
}

std::unique_ptr<MusicFile> MusicFile::openBytes(std::vector<uint8_t> bytes, std::string* error) {
  // One table serves all files, as what differs between them travels in the user pointer.
  static SF_VIRTUAL_IO io{memLength, memSeek, memRead, memWrite, memTell};
  auto impl = std::make_unique<Impl>();
  impl->memory = std::make_unique<MemoryFile>();
  // The bytes must be in place before the open, which already reads the header through the
  // callbacks.
  impl->memory->bytes = std::move(bytes);
  impl->file = sf_open_virtual(&io, SFM_READ, &impl->info, impl->memory.get());
  impl = checked(std::move(impl), "the music", error);
  if (impl == nullptr) return nullptr;
  return std::unique_ptr<MusicFile>(new MusicFile(std::move(impl)));
}

uint64_t MusicFile::lengthFrames() const {
  const SF_INFO& info = impl_->info;
  if (info.frames <= 0) return 0;
  // A file of 22050 frames at 22050 Hz lasts one second and so gives kMixRate frames. Fractions
  // are cut off.
  return static_cast<uint64_t>(static_cast<double>(info.frames) * kMixRate / info.samplerate);
}

size_t MusicFile::read(int16_t* out, size_t frames) {
  Impl& m = *impl_;
  size_t given = 0;
  // Hands out converted frames first and decodes another chunk when they are used up. With 1100
  // frames ready, calls for 512 take 512, then 512, then the last 76 plus 436 from the next chunk.
  while (given < frames) {
    const size_t ready = m.made.size() / kMixChannels - m.madeAt;
    if (ready > 0) {
      const size_t n = std::min(ready, frames - given);
      std::memcpy(out + given * kMixChannels, m.made.data() + m.madeAt * kMixChannels,
                  n * kMixChannels * sizeof(int16_t));
      m.madeAt += n;
      given += n;
      continue;
    }
    if (m.ended) break;
    const sf_count_t got = sf_readf_short(m.file, m.chunk.data(), static_cast<sf_count_t>(kChunkFrames));
    if (got <= 0) {
      // The end and a damaged file both stop the reading here, and sf_error tells them apart.
      // Later reads give 0 until seek() clears the flag.
      m.ended = true;
      if (sf_error(m.file) != SF_ERR_NO_ERROR) error_ = sf_strerror(m.file);
      break;
    }
    // Opened to the most the converter can make, then cut to what it made. If that is nothing, the
    // loop simply reads another chunk.
    m.made.resize(m.converter.outputBound(kChunkFrames) * kMixChannels);
    const size_t made =
        m.converter.convert(m.chunk.data(), static_cast<size_t>(got), m.made.data(), m.made.size() / kMixChannels);
    m.made.resize(made * kMixChannels);
    m.madeAt = 0;
  }
  return given;
}

bool MusicFile::seek(uint64_t frame) {
  Impl& m = *impl_;
  // The reverse of lengthFrames: frame kMixRate, one second in, is source frame 22050 of a 22050
  // Hz file.
  const auto source = static_cast<sf_count_t>(static_cast<double>(frame) * m.info.samplerate / kMixRate);
  if (sf_seek(m.file, source, SEEK_SET) < 0) return false;
  // Sound from the old place, both in the converter and in `made`, must not run into the new one.
  // A failed seek returns earlier and leaves all of it as it was.
  m.converter.reset();
  m.made.clear();
  m.madeAt = 0;
  m.ended = false;
  return true;
}

bool writeMusicFile(const std::string& path, const std::vector<int16_t>& samples, int rate, int channels,
                    std::string* error) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  // The match is exact, lower case included. A path no longer than the ending does not match,
  // which also keeps the subtraction from wrapping below zero.
  auto endsWith = [&](std::string_view end) {
    return path.size() > end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0;
  };
  info.format = endsWith(".flac")  ? SF_FORMAT_FLAC | SF_FORMAT_PCM_16
                : endsWith(".ogg") ? SF_FORMAT_OGG | SF_FORMAT_VORBIS
                                   : SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(resolvePathForWrite(path).c_str(), SFM_WRITE, &info);
  if (file == nullptr) {
    if (error != nullptr) *error = path + ": " + sf_strerror(nullptr);
    return false;
  }
  // A frame is one sample for each channel: 10 stereo samples make 5 frames.
  const auto frames = static_cast<sf_count_t>(samples.size() / static_cast<size_t>(channels));
  const bool written = sf_writef_short(file, samples.data(), frames) == frames;
  // Closed even after a short write, to free the handle. Its result counts as well, because
  // closing can still write buffered data and the final header.
  const bool closed = sf_close(file) == 0;
  if ((!written || !closed) && error != nullptr) *error = path + ": cannot write the file";
  return written && closed;
}

}  // namespace plat
