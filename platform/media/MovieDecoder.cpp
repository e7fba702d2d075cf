// One movie file (AVI) decoded picture by picture into 16-bit pixels, its sound into the mixer's
// format.
#include "platform/media/MovieDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <deque>
#include <optional>

#include "platform/Files.h"
#include "platform/PcmRing.h"

namespace plat {
namespace {

// The sound decoded ahead of the listener: the pictures lead the sound by little in an AVI.
constexpr size_t kSoundRingFrames = 2 * kMixRate;
// How long a picture shows when the file does not say.
constexpr double kDefaultPictureSeconds = 1.0 / 15.0;

// av_strerror writes a generic text even for a code it does not know, so its result needs no
// check.
std::string avError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// The library's free functions take the address of a pointer and set it to null; here that is the
// parameter's own copy. A context with AVFMT_FLAG_CUSTOM_IO keeps its pb open, which is why
// openBytes() gives the io an owner of its own.
struct FormatDeleter {
  void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecDeleter {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameDeleter {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwrDeleter {
  void operator()(SwrContext* s) const { swr_free(&s); }
};
struct SwsDeleter {
  void operator()(SwsContext* s) const { sws_freeContext(s); }
};
struct IoDeleter {
  void operator()(AVIOContext* io) const {
    // avio_context_free does not free the buffer. It is taken from the context because the library
    // may have replaced the one handed over at the start.
    if (io != nullptr) av_freep(&io->buffer);
    avio_context_free(&io);
  }
};

// The bytes of a movie opened from memory.
struct MemoryInput {
  std::vector<uint8_t> bytes;
  // Never beyond bytes.size(): memRead() adds at most what is left and memSeek() refuses more, so
  // the subtraction in memRead() cannot wrap.
  size_t at = 0;
};

int memRead(void* user, uint8_t* out, int size) {
  auto* m = static_cast<MemoryInput*>(user);
  const size_t n = std::min(static_cast<size_t>(size), m->bytes.size() - m->at);
  // The end must be reported as AVERROR_EOF, not as 0 bytes. With 100 bytes and `at` at 90, a
  // request for 4096 gives 10, and the next one ends.
  if (n == 0) return AVERROR_EOF;
  std::memcpy(out, m->bytes.data() + m->at, n);
  m->at += n;
  return static_cast<int>(n);
}

int64_t memSeek(void* user, int64_t offset, int whence) {
  auto* m = static_cast<MemoryInput*>(user);
  const auto size = static_cast<int64_t>(m->bytes.size());
  // A question about the size only: the position must not move.
  if ((whence & AVSEEK_SIZE) != 0) return size;
  int64_t to = 0;
  switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET: to = offset; break;
    case SEEK_CUR: to = static_cast<int64_t>(m->at) + offset; break;
    case SEEK_END: to = size + offset; break;
    default: return -1;
  }
  // The very end is a valid place, where the next read reports the end. In 100 bytes, SEEK_END
  // with -8 goes to 92.
  if (to < 0 || to > size) return -1;
  m->at = static_cast<size_t>(to);
  return to;
}

// The movie's sound as the mixer pulls it.
class SoundTrack final : public PcmStream {
 public:
  SoundTrack() : ring_(kSoundRingFrames) {}
  size_t Pull(int16_t* out, size_t frames) override { return ring_.read(out, frames); }
  PcmRing& ring() { return ring_; }

 private:
  PcmRing ring_;
};

}  // namespace

// Packets read from `format` go to the video or the sound decoder; a decoded picture waits in
// `pending` with its time until convertPending() writes it into `picture`. The order of the first
// three members matters: they are destroyed in reverse, so the format is closed before the io and
// the bytes it reads through.
struct MovieDecoder::Impl {
  std::unique_ptr<MemoryInput> memory;
  std::unique_ptr<AVIOContext, IoDeleter> io;
  std::unique_ptr<AVFormatContext, FormatDeleter> format;
  std::unique_ptr<AVCodecContext, CodecDeleter> video;
  std::unique_ptr<AVCodecContext, CodecDeleter> audio;
  std::unique_ptr<SwrContext, SwrDeleter> resampler;
  std::unique_ptr<SwsContext, SwsDeleter> scaler;
  std::unique_ptr<AVFrame, FrameDeleter> frame;
  std::unique_ptr<AVFrame, FrameDeleter> pending;  // a picture decoded but not due yet
  // Set by receivePicture() and cleared by convertPending(). While it is set nextPicture() decodes
  // nothing, so the waiting frame is not overwritten.
  bool hasPending = false;
  double pendingTime = 0.0;
  std::unique_ptr<AVPacket, PacketDeleter> packet;
  int videoIndex = -1;
  // -1 when the movie is silent or its sound cannot be decoded.
  int audioIndex = -1;
  // Seconds in one unit of the stream's timestamps.
  double videoTimeBase = 0.0;
  double pictureSeconds = kDefaultPictureSeconds;
  int width = 0;
  int height = 0;
  int outWidth = 0;
  int outHeight = 0;
  std::vector<uint16_t> picture;
  uint64_t pictures = 0;
  // The time of the last converted picture; negative until there is one, which receivePicture()
  // uses to tell the first picture.
  double lastTime = -1.0;
  bool inputEnded = false;  // no more packets
  bool videoEnded = false;  // the video decoder gave its last picture
  // Once this is set, nextPicture() and advanceTo() decode no more.
  std::string error;
  SoundTrack sound;
  std::vector<int16_t> soundChunk;

  // Keeps only the first reason, and returns false so that a caller can fail and return in one
  // statement.
  bool fail(const std::string& why) {
    if (error.empty()) error = why;
    return false;
  }

  bool openStreams();
  bool convertPending();
  bool readPacket();
  bool decodeSound();
  bool receivePicture();
  bool nextPicture();
};

bool MovieDecoder::Impl::openStreams() {
  AVFormatContext* f = format.get();
  int found = avformat_find_stream_info(f, nullptr);
  if (found < 0) return fail("cannot read the streams: " + avError(found));
  const AVCodec* codec = nullptr;
  videoIndex = av_find_best_stream(f, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (videoIndex < 0 || codec == nullptr) return fail("holds no pictures we can decode");
  AVStream* stream = f->streams[videoIndex];
  const AVCodecParameters* par = stream->codecpar;
  // Checked before the decoder is opened and the picture buffer is sized from these numbers.
  if (par->width < 1 || par->height < 1 || par->width > kMaxSide || par->height > kMaxSide)
    return fail("pictures of a size we do not play");
  video.reset(avcodec_alloc_context3(codec));
  if (video == nullptr || avcodec_parameters_to_context(video.get(), par) < 0)
    return fail("cannot decode its pictures");
  // Keeps the decoding on the caller's thread.
  video->thread_count = 1;
  if (int r = avcodec_open2(video.get(), codec, nullptr); r < 0)
    return fail("cannot decode its pictures: " + avError(r));
  width = par->width;
  height = par->height;
  videoTimeBase = av_q2d(stream->time_base);
  const AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
  // A rate outside 1 to 240 is not believed and the default stays: 25 a second gives 0.04 s, while
  // 1000 leaves 1/15 s.
  if (rate.num > 0 && rate.den > 0 && av_q2d(rate) >= 1.0 && av_q2d(rate) <= 240.0) pictureSeconds = 1.0 / av_q2d(rate);

  const AVCodec* soundCodec = nullptr;
  // Passing videoIndex prefers a sound stream that belongs with the chosen pictures.
  audioIndex = av_find_best_stream(f, AVMEDIA_TYPE_AUDIO, -1, videoIndex, &soundCodec, 0);
  if (audioIndex >= 0 && soundCodec != nullptr) {
    const AVCodecParameters* apar = f->streams[audioIndex]->codecpar;
    audio.reset(avcodec_alloc_context3(soundCodec));
    // Each step runs only if the ones before it worked, so the resampler is never set up from a
    // sound decoder that failed to open.
    bool ok = audio != nullptr && avcodec_parameters_to_context(audio.get(), apar) >= 0 &&
              avcodec_open2(audio.get(), soundCodec, nullptr) >= 0 && audio->sample_rate > 0 &&
              audio->ch_layout.nb_channels > 0;
    SwrContext* swr = nullptr;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    ok = ok && swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_S16, kMixRate, &audio->ch_layout, audio->sample_fmt,
                                   audio->sample_rate, 0, nullptr) >= 0;
    // Takes ownership before swr_init, so the context is freed even if that fails; it is null when
    // an earlier step failed.
    resampler.reset(swr);
    ok = ok && swr_init(swr) >= 0;
    // A sound track we cannot decode leaves the movie silent, not unplayable.
    if (!ok) {
      audio.reset();
      resampler.reset();
      // With -1 here readPacket() passes over the sound packets and hasSound() is false.
      audioIndex = -1;
    }
  } else {
    // Turns the library's negative error code into the plain "no sound" value.
    audioIndex = -1;
  }
  frame.reset(av_frame_alloc());
  pending.reset(av_frame_alloc());
  packet.reset(av_packet_alloc());
  if (frame == nullptr || pending == nullptr || packet == nullptr) return fail("out of memory");
  outWidth = width;
  outHeight = height;
  // Zero is black in this pixel format, so the picture is black until the first conversion.
  picture.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  return true;
}

// Sound frames decoded from the packet in hand go to the ring; what does not fit is dropped (no
// one is listening fast enough).
bool MovieDecoder::Impl::decodeSound() {
  if (avcodec_send_packet(audio.get(), packet.get()) < 0) return true;  // a bad sound packet is a gap
  // One packet may give several frames or none, so the decoder is asked until it has no more.
  while (avcodec_receive_frame(audio.get(), frame.get()) >= 0) {
    // An upper bound that counts samples still held in the resampler, so the chunk is large
    // enough; swr_convert then says how many it really made.
    const int most = swr_get_out_samples(resampler.get(), frame->nb_samples);
    if (most > 0) {
      soundChunk.resize(static_cast<size_t>(most) * kMixChannels);
      uint8_t* out[1] = {reinterpret_cast<uint8_t*>(soundChunk.data())};
      const int made =
          swr_convert(resampler.get(), out, most, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
      if (made > 0) sound.ring().write(soundChunk.data(), static_cast<size_t>(made));
    }
    av_frame_unref(frame.get());
  }
  return true;
}

// A picture from the video decoder into `pending`; false when it has none for now.
bool MovieDecoder::Impl::receivePicture() {
  const int r = avcodec_receive_frame(video.get(), pending.get());
  // Not an error: the decoder needs another packet first.
  if (r == AVERROR(EAGAIN)) return false;
  if (r == AVERROR_EOF) {
    // Comes only after readPacket() has sent the null packet and the held pictures are out.
    videoEnded = true;
    return false;
  }
  if (r < 0) {
    fail("damaged pictures: " + avError(r));
    videoEnded = true;
    return false;
  }
  // The scaler is set up for the size in the stream's header; a smaller frame would be read beyond
  // its edges.
  if (pending->width != width || pending->height != height) {
    fail("pictures that change their size");
    videoEnded = true;
    return false;
  }
  const int64_t stamp = pending->best_effort_timestamp;
  // Without a timestamp the picture follows the last one by one picture's length.
  double t = stamp != AV_NOPTS_VALUE ? static_cast<double>(stamp) * videoTimeBase : lastTime + pictureSeconds;
  // A time that runs backwards or jumps far ahead is taken as the next picture's.
  if (lastTime >= 0.0 && (t <= lastTime || t > lastTime + 10.0)) t = lastTime + pictureSeconds;
  // The first picture keeps a time from 0 to 10 seconds; others become 0. That also covers a first
  // picture without a timestamp, whose time above comes out as -1 + 1/15, about -0.93.
  if (lastTime < 0.0 && (t < 0.0 || t > 10.0)) t = 0.0;
  pendingTime = t;
  hasPending = true;
  return true;
}

// Reads and hands on one packet; false at the end of the input.
bool MovieDecoder::Impl::readPacket() {
  const int r = av_read_frame(format.get(), packet.get());
  if (r < 0) {
    // A read error counts as the end of the input, like a true end, so what was decoded up to
    // there still plays; other codes are kept as damage.
    if (r != AVERROR_EOF && r != AVERROR(EIO)) fail("damaged data: " + avError(r));
    inputEnded = true;
    avcodec_send_packet(video.get(), nullptr);  // drains what the decoder holds
    return false;
  }
  if (packet->stream_index == videoIndex) {
    // nextPicture() asks the decoder for a picture before it reads a packet, so the decoder has
    // room for this one.
    const int s = avcodec_send_packet(video.get(), packet.get());
    if (s < 0 && s != AVERROR(EAGAIN)) fail("damaged pictures: " + avError(s));
  } else if (packet->stream_index == audioIndex) {
    decodeSound();
  }
  // Each packet read holds a reference that must be given back before the next read; packets of
  // other streams are simply let go here.
  av_packet_unref(packet.get());
  return true;
}

// The next picture into `pending`; false at the end or on damage.
bool MovieDecoder::Impl::nextPicture() {
  // A picture already waiting ends the loop before it starts, so repeated calls without a
  // conversion do not skip any.
  while (!hasPending && !videoEnded && error.empty()) {
    if (receivePicture()) return true;
    if (videoEnded || !error.empty()) break;
    if (inputEnded) {
      // The decoder was drained at the end of the input and gave no more.
      if (!receivePicture()) videoEnded = true;
      continue;
    }
    // The result can be ignored: the end of the input is in inputEnded and damage is in `error`,
    // and both are looked at on the next pass.
    readPacket();
  }
  return hasPending;
}

bool MovieDecoder::Impl::convertPending() {
  const auto format = static_cast<AVPixelFormat>(pending->format);
  // sws_getCachedContext either returns the old context or frees it and makes a new one, so
  // ownership is released to it and taken back with the result.
  scaler.reset(sws_getCachedContext(scaler.release(), width, height, format, outWidth, outHeight, AV_PIX_FMT_RGB565LE,
                                    SWS_BILINEAR, nullptr, nullptr, nullptr));
  if (scaler == nullptr) return fail("pictures of a kind we cannot convert");
  uint8_t* planes[1] = {reinterpret_cast<uint8_t*>(picture.data())};
  // Bytes in a row, at two a pixel: 640 pixels wide is 1280.
  int strides[1] = {outWidth * 2};
  sws_scale(scaler.get(), pending->data, pending->linesize, 0, height, planes, strides);
  // The next picture's time is checked against this one, so it is set only once the picture is
  // really converted.
  lastTime = pendingTime;
  ++pictures;
  hasPending = false;
  av_frame_unref(pending.get());
  return true;
}

MovieDecoder::MovieDecoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here, where Impl is complete, since destroying its unique_ptr needs the whole type.
MovieDecoder::~MovieDecoder() = default;

namespace {

// Takes over the half-built Impl and gives it back ready to play; on a refusal it is destroyed,
// and the reason goes to the caller with the movie's name before it.
std::unique_ptr<MovieDecoder::Impl> startImpl(std::unique_ptr<MovieDecoder::Impl> impl, const char* url,
                                              const std::string& name, std::string* error) {
  auto refuse = [&](const std::string& why) {
    if (error != nullptr) *error = name + ": " + why;
    return nullptr;
  };
  // The library's own notes on damaged data would go to stderr; our reason goes to the caller.
  av_log_set_level(AV_LOG_QUIET);
  // Only AVI files from the disk: no other container and no protocol that reaches elsewhere.
  const AVInputFormat* avi = av_find_input_format("avi");
  if (avi == nullptr) return refuse("this system cannot read AVI files");
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  av_dict_set(&options, "format_whitelist", "avi", 0);
  // avformat_open_input frees the context itself when it fails, so the unique_ptr must let go
  // first and takes it back only on success. For a file on disk this is null and the library makes
  // the context.
  AVFormatContext* raw = impl->format.release();
  const int r = avformat_open_input(&raw, url, avi, &options);
  // The dictionary must be freed on success and on failure, with whatever options the library left
  // in it.
  av_dict_free(&options);
  if (r < 0) return refuse(avError(r));
  impl->format.reset(raw);
  if (!impl->openStreams()) return refuse(impl->error);
  // The first picture is decoded now, so a file that cannot show one fails at once; it is
  // converted at the first advance, at the size the caller chose by then.
  if (!impl->nextPicture()) return refuse(impl->error.empty() ? "holds no picture" : impl->error);
  return impl;
}

}  // namespace

std::unique_ptr<MovieDecoder> MovieDecoder::open(const std::string& path, std::string* error) {
  const std::optional<std::string> native = resolvePath(path);
  if (!native) {
    if (error != nullptr) *error = path + ": no such file";
    return nullptr;
  }
  // The resolved path is opened, but messages name the path the caller gave.
  auto impl = startImpl(std::make_unique<Impl>(), native->c_str(), path, error);
  if (impl == nullptr) return nullptr;
  return std::unique_ptr<MovieDecoder>(new MovieDecoder(std::move(impl)));
}

std::unique_ptr<MovieDecoder> MovieDecoder::openBytes(std::vector<uint8_t> bytes, std::string* error) {
  constexpr int kIoBuffer = 4096;
  auto impl = std::make_unique<Impl>();
  // On the heap, so the address given to the read and seek callbacks stays good while the Impl
  // changes hands.
  impl->memory = std::make_unique<MemoryInput>();
  impl->memory->bytes = std::move(bytes);
  auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBuffer));
  if (buffer == nullptr) return nullptr;
  // From here the buffer belongs to the io context; only if making that fails is it freed by hand
  // below.
  impl->io.reset(avio_alloc_context(buffer, kIoBuffer, 0, impl->memory.get(), memRead, nullptr, memSeek));
  if (impl->io == nullptr) {
    av_free(buffer);
    return nullptr;
  }
  impl->format.reset(avformat_alloc_context());
  if (impl->format == nullptr) return nullptr;
  // Set before startImpl() opens the input, which then reads through these callbacks and needs no
  // url.
  impl->format->pb = impl->io.get();
  impl->format->flags |= AVFMT_FLAG_CUSTOM_IO;
  impl = startImpl(std::move(impl), nullptr, "the movie", error);
  if (impl == nullptr) return nullptr;
  return std::unique_ptr<MovieDecoder>(new MovieDecoder(std::move(impl)));
}

int MovieDecoder::sourceWidth() const { return impl_->width; }
int MovieDecoder::sourceHeight() const { return impl_->height; }
int MovieDecoder::pictureWidth() const { return impl_->outWidth; }
int MovieDecoder::pictureHeight() const { return impl_->outHeight; }

// A refused size changes nothing. An accepted one leaves the picture black until the next
// conversion, and a picture already waiting is converted at the new size.
bool MovieDecoder::setPictureSize(int width, int height) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
  impl_->outWidth = width;
  impl_->outHeight = height;
  impl_->picture.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  impl_->scaler.reset();
  return true;
}

// Converts each picture that is due, so `picture` ends as the latest one. With pictures at 0,
// 0.067 and 0.133, advanceTo(0.1) converts the first two and keeps the third waiting. A time
// earlier than before converts nothing. Sound packets met on the way go to the ring, so the sound
// is filled by these calls too.
bool MovieDecoder::advanceTo(double seconds) {
  Impl& m = *impl_;
  while (m.error.empty() && m.nextPicture() && m.pendingTime <= seconds) m.convertPending();
  return m.error.empty();
}

// A last picture that is decoded but not yet due still counts as to come.
bool MovieDecoder::ended() const { return impl_->videoEnded && !impl_->hasPending; }
// A picture at 2.0 s in a movie of 25 a second ends at 2.04.
double MovieDecoder::pictureEnd() const { return impl_->lastTime + impl_->pictureSeconds; }
const std::vector<uint16_t>& MovieDecoder::picture() const { return impl_->picture; }
uint64_t MovieDecoder::picturesDecoded() const { return impl_->pictures; }
bool MovieDecoder::hasSound() const { return impl_->audioIndex >= 0; }
PcmStream& MovieDecoder::sound() { return impl_->sound; }
const std::string& MovieDecoder::error() const { return impl_->error; }

}  // namespace plat
