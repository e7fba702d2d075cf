// Writing a small movie: MPEG-4 pictures and PCM sound in an AVI file (sample data and tests).
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/Files.h"
#include "platform/media/MovieDecoder.h"

namespace plat {
namespace {

// Holds what the FFmpeg calls below allocate, so that an early return from writeMovieFile frees
// whatever was made by then. Each pointer stays null until its step succeeds, and the free
// functions accept null.
struct Writer {
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* videoStream = nullptr;
  AVStream* audioStream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;
  bool fileOpen = false;

  // The file handle hangs off the format context, so it is closed before that context is freed.
  // The streams belong to the context too and go with it.
  ~Writer() {
    sws_freeContext(scaler);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    if (fileOpen) avio_closep(&format->pb);
    avformat_free_context(format);
  }

  // Sends a frame (null: the end) and writes every packet the encoder gives back.
  bool encode(AVCodecContext* codec, AVStream* stream, AVFrame* in) {
    if (avcodec_send_frame(codec, in) < 0) return false;
    // One frame in may give no packet or several. EAGAIN means the encoder wants another frame,
    // EOF that it is drained after the null frame; both end this call well.
    for (;;) {
      const int r = avcodec_receive_packet(codec, packet);
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) return false;
      // The encoder stamps packets in its own ticks, while the stream's time base may have been
      // changed by avformat_write_header. Picture 3 at 1/10 s becomes 300 if the stream counts
      // milliseconds.
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      // The muxer takes over the packet's data and leaves the packet blank, so the same one serves
      // the next round.
      if (av_interleaved_write_frame(format, packet) < 0) return false;
    }
  }
};

}  // namespace

bool writeMovieFile(const std::string& path, const MovieContent& content, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = path + ": " + why;
    return false;
  };
  // YUV420P keeps one colour sample for each 2x2 pixels, hence the even sides. The rate is a
  // divisor further down, so 0 must stop here.
  if (content.width < 2 || content.height < 2 || content.width % 2 != 0 || content.height % 2 != 0 || content.fps < 1)
    return fail("a movie needs an even size and a picture rate");
  const std::string native = resolvePathForWrite(path);
  Writer w;
  if (avformat_alloc_output_context2(&w.format, nullptr, "avi", native.c_str()) < 0) return fail("no AVI writer");

  const AVCodec* mpeg4 = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (mpeg4 == nullptr) return fail("no MPEG-4 encoder");
  w.videoStream = avformat_new_stream(w.format, nullptr);
  w.video = avcodec_alloc_context3(mpeg4);
  if (w.videoStream == nullptr || w.video == nullptr) return fail("out of memory");
  w.video->width = content.width;
  w.video->height = content.height;
  // One tick is one picture, so a picture's index is its time stamp: at 10 a second, picture 25
  // shows at 2.5 s.
  w.video->time_base = AVRational{1, content.fps};
  w.video->framerate = AVRational{content.fps, 1};
  w.video->pix_fmt = AV_PIX_FMT_YUV420P;
  w.video->gop_size = 2 * content.fps;
  w.video->bit_rate = 200000;
  w.video->thread_count = 1;
  // Some containers want the codec's header once in the stream's parameters and not within the
  // pictures. The encoder must know this before it is opened.
  if ((w.format->oformat->flags & AVFMT_GLOBALHEADER) != 0) w.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(w.video, mpeg4, nullptr) < 0) return fail("cannot start the MPEG-4 encoder");
  // Copied after opening, since opening the encoder may fill in header data that the muxer needs.
  avcodec_parameters_from_context(w.videoStream->codecpar, w.video);
  w.videoStream->time_base = w.video->time_base;

  if (!content.sound.empty()) {
    const AVCodec* pcm = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
    if (pcm == nullptr) return fail("no PCM encoder");
    w.audioStream = avformat_new_stream(w.format, nullptr);
    w.audio = avcodec_alloc_context3(pcm);
    if (w.audioStream == nullptr || w.audio == nullptr) return fail("out of memory");
    w.audio->sample_fmt = AV_SAMPLE_FMT_S16;
    w.audio->sample_rate = content.soundRate;
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    av_channel_layout_copy(&w.audio->ch_layout, &mono);
    // One tick is one sample, so soundAt can serve as the time stamp of a sound frame.
    w.audio->time_base = AVRational{1, content.soundRate};
    if (avcodec_open2(w.audio, pcm, nullptr) < 0) return fail("cannot start the PCM encoder");
    avcodec_parameters_from_context(w.audioStream->codecpar, w.audio);
    w.audioStream->time_base = w.audio->time_base;
  }

  // Created after both encoders have started, so a failure before this point leaves no new file
  // behind.
  if (avio_open(&w.format->pb, native.c_str(), AVIO_FLAG_WRITE) < 0) return fail("cannot create the file");
  w.fileOpen = true;
  if (avformat_write_header(w.format, nullptr) < 0) return fail("cannot write the header");

  w.frame = av_frame_alloc();
  w.packet = av_packet_alloc();
  if (w.frame == nullptr || w.packet == nullptr) return fail("out of memory");
  // Source and target have the same size: this converts the pixel format and scales nothing.
  w.scaler = sws_getContext(content.width, content.height, AV_PIX_FMT_RGB565LE, content.width, content.height,
                            AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (w.scaler == nullptr) return fail("cannot convert the pictures");

  // Sound and pictures go in turns, a picture's worth of sound before each picture.
  const size_t soundPerPicture = static_cast<size_t>(content.soundRate / content.fps);
  // The first sample not yet sent to the encoder.
  size_t soundAt = 0;
  int64_t pts = 0;
  for (const std::vector<uint16_t>& picture : content.pictures) {
    if (picture.size() != static_cast<size_t>(content.width) * static_cast<size_t>(content.height))
      return fail("a picture of the wrong size");
    // The last piece may be short: with 2205 samples a picture and 5000 in all, the pieces are
    // 2205, 2205 and 590. After that the pictures go alone.
    if (w.audio != nullptr && soundAt < content.sound.size()) {
      const size_t n = std::min(soundPerPicture, content.sound.size() - soundAt);
      // Dropping the old buffer and fields lets one frame carry sound and pictures in turn. The
      // format and size must be set again before av_frame_get_buffer, which works out the
      // allocation from them.
      av_frame_unref(w.frame);
      w.frame->format = AV_SAMPLE_FMT_S16;
      w.frame->sample_rate = content.soundRate;
      w.frame->nb_samples = static_cast<int>(n);
      av_channel_layout_copy(&w.frame->ch_layout, &w.audio->ch_layout);
      if (av_frame_get_buffer(w.frame, 0) < 0) return fail("out of memory");
      std::memcpy(w.frame->data[0], content.sound.data() + soundAt, n * sizeof(int16_t));
      w.frame->pts = static_cast<int64_t>(soundAt);
      soundAt += n;
      if (!w.encode(w.audio, w.audioStream, w.frame)) return fail("cannot encode the sound");
    }
    av_frame_unref(w.frame);
    w.frame->format = AV_PIX_FMT_YUV420P;
    w.frame->width = content.width;
    w.frame->height = content.height;
    if (av_frame_get_buffer(w.frame, 0) < 0) return fail("out of memory");
    // RGB565 is packed into a single plane of two bytes a pixel, so a row 320 pixels wide has a
    // stride of 640 bytes.
    const uint8_t* source[1] = {reinterpret_cast<const uint8_t*>(picture.data())};
    const int strides[1] = {content.width * 2};
    sws_scale(w.scaler, source, strides, 0, content.height, w.frame->data, w.frame->linesize);
    w.frame->pts = pts++;
    if (!w.encode(w.video, w.videoStream, w.frame)) return fail("cannot encode the pictures");
  }
  // The null frame makes the encoder give up packets it still holds. Both encoders are drained
  // before the trailer, after which no packet may follow.
  if (!w.encode(w.video, w.videoStream, nullptr)) return fail("cannot encode the pictures");
  if (w.audio != nullptr && !w.encode(w.audio, w.audioStream, nullptr)) return fail("cannot encode the sound");
  if (av_write_trailer(w.format) < 0) return fail("cannot finish the file");
  return true;
}

}  // namespace plat
