#include "os/os_mpeg.h"

#include "os/os_ffmpeg.h"

#include <cstring>

namespace {

constexpr int32_t IO_BUFFER_BYTES = 32768;
// A damaged stream may yield packets that never make a picture; give up
// after this many in a row rather than read the whole file for one frame.
constexpr int32_t PACKETS_PER_PICTURE_LIMIT = 4096;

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

int ReadPacket(void* opaque, uint8_t* buffer, int size) {
  auto* d = static_cast<MpegDecoder*>(opaque);
  size_t n = std::fread(buffer, 1, static_cast<size_t>(size), d->file);
  return n == 0 ? AVERROR_EOF : static_cast<int>(n);
}

int64_t SeekStream(void* opaque, int64_t offset, int whence) {
  auto* d = static_cast<MpegDecoder*>(opaque);
  if (whence == AVSEEK_SIZE) return d->size;
  whence &= ~AVSEEK_FORCE;
  if (std::fseek(d->file, static_cast<long>(offset), whence) != 0) return -1;
  return std::ftell(d->file);
}

// Sends packets of the video stream until a picture comes out.
bool DecodePicture(MpegDecoder* d) {
  for (int32_t packets = 0; packets < PACKETS_PER_PICTURE_LIMIT; ++packets) {
    int r = avcodec_receive_frame(d->codec, d->picture);
    if (r == 0) {
      if (d->picture->width != d->width || d->picture->height != d->height) return false;
      return true;
    }
    if (r != AVERROR(EAGAIN)) return false;  // drained, or broken past use
    if (d->drained) return false;
    r = av_read_frame(d->format, d->packet);
    if (r < 0) {
      d->drained = true;
      avcodec_send_packet(d->codec, nullptr);
      continue;
    }
    if (d->packet->stream_index == d->stream) {
      r = avcodec_send_packet(d->codec, d->packet);
      // A damaged packet is dropped; the decoder resynchronises at the next picture.
      (void)r;
    }
    av_packet_unref(d->packet);
  }
  return false;
}

void ConvertPicture(MpegDecoder* d) {
  uint8_t* planes[4] = {d->rgba, nullptr, nullptr, nullptr};
  int pitches[4] = {d->width * 4, 0, 0, 0};
  sws_scale(d->scale, d->picture->data, d->picture->linesize, 0, d->height, planes, pitches);
}

bool OpenStreams(MpegDecoder* d) {
  const AVInputFormat* demuxer = av_find_input_format("mpeg");
  if (!demuxer) return false;
  auto* buffer = static_cast<uint8_t*>(av_malloc(IO_BUFFER_BYTES));
  if (!buffer) return false;
  d->io = avio_alloc_context(buffer, IO_BUFFER_BYTES, 0, d, ReadPacket, nullptr, SeekStream);
  if (!d->io) {
    av_free(buffer);
    return false;
  }
  d->format = avformat_alloc_context();
  if (!d->format) return false;
  d->format->pb = d->io;
  d->format->flags |= AVFMT_FLAG_CUSTOM_IO;
  // Nothing but these two is ever opened for this file.
  d->format->format_whitelist = av_strdup("mpeg");
  d->format->codec_whitelist = av_strdup("mpeg1video");
  if (avformat_open_input(&d->format, nullptr, demuxer, nullptr) < 0) return false;  // frees format on failure
  if (avformat_find_stream_info(d->format, nullptr) < 0) return false;
  for (unsigned i = 0; i < d->format->nb_streams; ++i) {
    const AVCodecParameters* p = d->format->streams[i]->codecpar;
    if (p->codec_type == AVMEDIA_TYPE_VIDEO && p->codec_id == AV_CODEC_ID_MPEG1VIDEO) {
      d->stream = static_cast<int32_t>(i);
      break;
    }
  }
  if (d->stream < 0) return false;
  const AVCodec* decoder = avcodec_find_decoder(AV_CODEC_ID_MPEG1VIDEO);
  if (!decoder) return false;
  d->codec = avcodec_alloc_context3(decoder);
  if (!d->codec) return false;
  if (avcodec_parameters_to_context(d->codec, d->format->streams[d->stream]->codecpar) < 0) return false;
  d->codec->thread_count = 1;
  d->codec->codec_whitelist = av_strdup("mpeg1video");
  if (avcodec_open2(d->codec, decoder, nullptr) < 0) return false;
  d->width = d->codec->width;
  d->height = d->codec->height;
  if (d->width <= 0 || d->height <= 0 || d->width > OS_MPEG_MAX_SIDE || d->height > OS_MPEG_MAX_SIDE) return false;
  d->picture = av_frame_alloc();
  d->packet = av_packet_alloc();
  if (!d->picture || !d->packet) return false;
  d->scale = sws_getContext(d->width, d->height, AV_PIX_FMT_YUV420P, d->width, d->height, AV_PIX_FMT_RGBA,
                            SWS_POINT, nullptr, nullptr, nullptr);
  if (!d->scale) return false;
  d->rgba = static_cast<uint8_t*>(av_mallocz(static_cast<size_t>(d->width) * d->height * 4));
  return d->rgba != nullptr;
}

}  // namespace

int32_t OsMpegOpen(FILE* file, int64_t size, int32_t* width, int32_t* height, const uint8_t** frame) {
  OsMpegClose();
  if (!file) return 0;
  av_log_set_level(AV_LOG_QUIET);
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
  av_frame_unref(gMpeg.picture);
  return 1;
}

void OsMpegRewind() {
  if (!gMpeg.format) return;
  av_seek_frame(gMpeg.format, gMpeg.stream, 0, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_BYTE);
  avcodec_flush_buffers(gMpeg.codec);
  gMpeg.drained = false;
}

void OsMpegClose() {
  MpegDecoder& d = gMpeg;
  if (d.scale) sws_freeContext(d.scale);
  av_frame_free(&d.picture);
  av_packet_free(&d.packet);
  avcodec_free_context(&d.codec);
  if (d.format) avformat_close_input(&d.format);
  if (d.io) {
    av_freep(&d.io->buffer);
    avio_context_free(&d.io);
  }
  av_freep(&d.rgba);
  d = MpegDecoder{};
}

int32_t OsMpegIsOpen() { return gMpeg.codec != nullptr; }
