/*
 * Plays MPEG-1 video through FFmpeg, whose libraries are loaded at the first open and called
 * through a table of function pointers. Opening builds a chain in one shared decoder: the caller's
 * file feeds a custom I/O context, the demuxer cuts that into packets, the decoder turns packets
 * into YUV pictures, and the scaler writes them into one RGBA buffer. That buffer stays at the
 * same address until the close, so the caller keeps one pointer and finds new pixels there after a
 * successful step. Nothing here locks, so calls must not overlap.
 */
#include "os/os_mpeg.h"

#include "os/os_ffmpeg.h"

#include <dlfcn.h>

#include <cstring>

namespace {

// FFmpeg's libraries and the codecs they pull in are well over a hundred
// shared objects: loading them at start-up cost more than the rest of the
// program's start. They are opened when the first video is, by the major
// version the headers were built against, so the layouts read here match.
#define DOVRAK_FFMPEG_CALLS(X)                                                                           \
  X(Util, av_frame_alloc) X(Util, av_frame_free) X(Util, av_frame_unref) X(Util, av_free) X(Util, av_freep) \
  X(Util, av_log_set_level) X(Util, av_malloc) X(Util, av_mallocz) X(Util, av_strdup)                      \
  X(Codec, av_packet_alloc) X(Codec, av_packet_free) X(Codec, av_packet_unref)                             \
  X(Codec, avcodec_find_decoder) X(Codec, avcodec_flush_buffers) X(Codec, avcodec_free_context)            \
  X(Codec, avcodec_parameters_to_context) X(Codec, avcodec_receive_frame) X(Codec, avcodec_send_packet)    \
  X(Codec, avcodec_alloc_context3) X(Codec, avcodec_open2)                                                 \
  X(Format, av_find_input_format) X(Format, av_read_frame) X(Format, av_seek_frame)                        \
  X(Format, avformat_alloc_context) X(Format, avformat_close_input) X(Format, avformat_find_stream_info)    \
  X(Format, avformat_open_input) X(Format, avio_alloc_context) X(Format, avio_context_free)                 \
  X(Scale, sws_getContext) X(Scale, sws_scale) X(Scale, sws_freeContext)

// Holds one pointer per listed call, typed after the header's own declaration. The leading ::
// matters: inside the struct the plain name would be the member itself.
struct FfmpegCalls {
#define DOVRAK_FFMPEG_POINTER(lib, name) decltype(&::name) name = nullptr;
  DOVRAK_FFMPEG_CALLS(DOVRAK_FFMPEG_POINTER)
#undef DOVRAK_FFMPEG_POINTER
};

FfmpegCalls ff;
// Tried is set before loading starts, so a failure is remembered and not repeated; loaded also
// tells OsMpegClose whether the pointers may be called.
bool gFfmpegTried = false, gFfmpegLoaded = false;

#define DOVRAK_SONAME(lib, major) "lib" lib ".so." AV_STRINGIFY(major)

// Opens the four libraries once; false (for the whole run) when any of them
// or any entry point is missing.
bool LoadFfmpeg() {
  if (gFfmpegTried) return gFfmpegLoaded;
  gFfmpegTried = true;
  // The four handles are named after the first column of the call list, because the lookup below
  // passes that column to dlsym as the handle.
  void* Util = dlopen(DOVRAK_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
  void* Codec = dlopen(DOVRAK_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
  void* Format = dlopen(DOVRAK_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
  void* Scale = dlopen(DOVRAK_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
  if (!Util || !Codec || !Format || !Scale) return false;
  bool all = true;
#define DOVRAK_FFMPEG_LOOKUP(lib, name)                                \
  ff.name = reinterpret_cast<decltype(&::name)>(dlsym(lib, #name)); \
  all = all && ff.name != nullptr;
  DOVRAK_FFMPEG_CALLS(DOVRAK_FFMPEG_LOOKUP)
#undef DOVRAK_FFMPEG_LOOKUP
  gFfmpegLoaded = all;
  return all;
}

constexpr int32_t IO_BUFFER_BYTES = 32768;
// A damaged stream may yield packets that never make a picture; give up
// after this many in a row rather than read the whole file for one frame.
constexpr int32_t PACKETS_PER_PICTURE_LIMIT = 4096;

// Everything but file is owned here and freed by OsMpegClose; the file stays the caller's. A
// default-built value is the closed state.
struct MpegDecoder {
  FILE* file = nullptr;
  int64_t size = 0;
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwsContext* scale = nullptr;
  AVFrame* picture = nullptr;
  AVPacket* packet = nullptr;
  int32_t stream = -1;
  int32_t width = 0, height = 0;
  uint8_t* rgba = nullptr;
  bool drained = false;
};

MpegDecoder gMpeg;

// FFmpeg expects an error code at the end, not 0 bytes. A read error ends the stream the same way.
int ReadPacket(void* opaque, uint8_t* buffer, int size) {
  auto* d = static_cast<MpegDecoder*>(opaque);
  size_t n = std::fread(buffer, 1, static_cast<size_t>(size), d->file);
  return n == 0 ? AVERROR_EOF : static_cast<int>(n);
}

int64_t SeekStream(void* opaque, int64_t offset, int whence) {
  auto* d = static_cast<MpegDecoder*>(opaque);
  // With AVSEEK_SIZE FFmpeg asks for the length, and the file must not move. The force flag has to
  // be stripped, as fseek takes the bare SEEK_ value.
  if (whence == AVSEEK_SIZE) return d->size;
  whence &= ~AVSEEK_FORCE;
  if (std::fseek(d->file, static_cast<long>(offset), whence) != 0) return -1;
  return std::ftell(d->file);
}

// Sends packets of the video stream until a picture comes out.
bool DecodePicture(MpegDecoder* d) {
  for (int32_t packets = 0; packets < PACKETS_PER_PICTURE_LIMIT; ++packets) {
    // Pictures are taken before more data is fed: a packet may complete none or leave one waiting,
    // and EAGAIN is the decoder's way to ask for input.
    int r = ff.avcodec_receive_frame(d->codec, d->picture);
    if (r == 0) {
      // The scaler and the RGBA buffer were sized at the open, so a picture of another size ends
      // playback instead of being written past them.
      if (d->picture->width != d->width || d->picture->height != d->height) return false;
      return true;
    }
    if (r != AVERROR(EAGAIN)) return false;  // drained, or broken past use
    if (d->drained) return false;
    r = ff.av_read_frame(d->format, d->packet);
    // A null packet tells the decoder that no more input comes, so it hands out the pictures it
    // still holds back for reordering before it reports the end.
    if (r < 0) {
      d->drained = true;
      ff.avcodec_send_packet(d->codec, nullptr);
      continue;
    }
    if (d->packet->stream_index == d->stream) {
      r = ff.avcodec_send_packet(d->codec, d->packet);
      // A damaged packet is dropped; the decoder resynchronises at the next picture.
      (void)r;
    }
    ff.av_packet_unref(d->packet);
  }
  return false;
}

void ConvertPicture(MpegDecoder* d) {
  uint8_t* planes[4] = {d->rgba, nullptr, nullptr, nullptr};
  // Rows are packed without padding: a picture 320 wide has rows of 1280 bytes.
  int pitches[4] = {d->width * 4, 0, 0, 0};
  ff.sws_scale(d->scale, d->picture->data, d->picture->linesize, 0, d->height, planes, pitches);
}

// A failure may leave the decoder half built; OsMpegOpen then calls OsMpegClose, which frees
// whatever was set.
bool OpenStreams(MpegDecoder* d) {
  const AVInputFormat* demuxer = ff.av_find_input_format("mpeg");
  if (!demuxer) return false;
  auto* buffer = static_cast<uint8_t*>(ff.av_malloc(IO_BUFFER_BYTES));
  if (!buffer) return false;
  d->io = ff.avio_alloc_context(buffer, IO_BUFFER_BYTES, 0, d, ReadPacket, nullptr, SeekStream);
  if (!d->io) {
    // No context has taken the buffer over yet, so it is freed here; afterwards it goes with
    // d->io.
    ff.av_free(buffer);
    return false;
  }
  d->format = ff.avformat_alloc_context();
  if (!d->format) return false;
  d->format->pb = d->io;
  d->format->flags |= AVFMT_FLAG_CUSTOM_IO;
  // Nothing but these two is ever opened for this file.
  d->format->format_whitelist = ff.av_strdup("mpeg");
  d->format->codec_whitelist = ff.av_strdup("mpeg1video");
  if (ff.avformat_open_input(&d->format, nullptr, demuxer, nullptr) < 0) return false;  // frees format on failure
  if (ff.avformat_find_stream_info(d->format, nullptr) < 0) return false;
  for (unsigned i = 0; i < d->format->nb_streams; ++i) {
    const AVCodecParameters* p = d->format->streams[i]->codecpar;
    if (p->codec_type == AVMEDIA_TYPE_VIDEO && p->codec_id == AV_CODEC_ID_MPEG1VIDEO) {
      d->stream = static_cast<int32_t>(i);
      break;
    }
  }
  if (d->stream < 0) return false;
  const AVCodec* decoder = ff.avcodec_find_decoder(AV_CODEC_ID_MPEG1VIDEO);
  if (!decoder) return false;
  d->codec = ff.avcodec_alloc_context3(decoder);
  if (!d->codec) return false;
  if (ff.avcodec_parameters_to_context(d->codec, d->format->streams[d->stream]->codecpar) < 0) return false;
  d->codec->thread_count = 1;
  d->codec->codec_whitelist = ff.av_strdup("mpeg1video");
  if (ff.avcodec_open2(d->codec, decoder, nullptr) < 0) return false;
  d->width = d->codec->width;
  d->height = d->codec->height;
  // Checked before the buffer is sized, which bounds it to 2048 x 2048 x 4 bytes, 16 MiB.
  if (d->width <= 0 || d->height <= 0 || d->width > OS_MPEG_MAX_SIDE || d->height > OS_MPEG_MAX_SIDE) return false;
  d->picture = ff.av_frame_alloc();
  d->packet = ff.av_packet_alloc();
  if (!d->picture || !d->packet) return false;
  d->scale = ff.sws_getContext(d->width, d->height, AV_PIX_FMT_YUV420P, d->width, d->height, AV_PIX_FMT_RGBA,
                            SWS_POINT, nullptr, nullptr, nullptr);
  if (!d->scale) return false;
  d->rgba = static_cast<uint8_t*>(ff.av_mallocz(static_cast<size_t>(d->width) * d->height * 4));
  return d->rgba != nullptr;
}

}  // namespace

int32_t OsMpegOpen(FILE* file, int64_t size, int32_t* width, int32_t* height, const uint8_t** frame) {
  // There is a single decoder, so a new open ends the video that was playing, and its frame
  // pointer dies.
  OsMpegClose();
  if (!file || !LoadFfmpeg()) return 0;
  ff.av_log_set_level(AV_LOG_QUIET);
  gMpeg.file = file;
  gMpeg.size = size;
  if (!OpenStreams(&gMpeg)) {
    OsMpegClose();
    return 0;
  }
  *width = gMpeg.width;
  *height = gMpeg.height;
  *frame = gMpeg.rgba;
  return 1;
}

void OsMpegSetOption(int32_t, int32_t) {}

int32_t OsMpegNextFrame() {
  if (!gMpeg.codec) return 0;
  if (!DecodePicture(&gMpeg)) return 0;
  if (gMpeg.picture->format != AV_PIX_FMT_YUV420P) return 0;
  ConvertPicture(&gMpeg);
  ff.av_frame_unref(gMpeg.picture);
  return 1;
}

void OsMpegRewind() {
  if (!gMpeg.format) return;
  // Seeks to byte 0, which needs no timestamps. The flush must follow, or the decoder would keep
  // old reference pictures and, once drained, refuse new packets.
  ff.av_seek_frame(gMpeg.format, gMpeg.stream, 0, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_BYTE);
  ff.avcodec_flush_buffers(gMpeg.codec);
  gMpeg.drained = false;
}

void OsMpegClose() {
  MpegDecoder& d = gMpeg;
  if (!gFfmpegLoaded) return;  // nothing was ever opened
  if (d.scale) ff.sws_freeContext(d.scale);
  ff.av_frame_free(&d.picture);
  ff.av_packet_free(&d.packet);
  ff.avcodec_free_context(&d.codec);
  // The demuxer goes before the I/O context it reads through. avformat_close_input leaves custom
  // I/O alone, and the buffer is freed through the context because FFmpeg may have replaced the
  // one given at the open.
  if (d.format) ff.avformat_close_input(&d.format);
  if (d.io) {
    ff.av_freep(&d.io->buffer);
    ff.avio_context_free(&d.io);
  }
  ff.av_freep(&d.rgba);
  d = MpegDecoder{};
}

int32_t OsMpegIsOpen() { return gMpeg.codec != nullptr; }
