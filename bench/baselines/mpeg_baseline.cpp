// FFmpeg decoding an MPEG-1 file on its own: the demuxer and decoder opened
// as any FFmpeg program opens them, each picture decoded and left as it is
// (planar YUV), no conversion.
#include "bench/baselines/baselines.h"
#include "os/os_ffmpeg.h"

namespace {

AVFormatContext* gFormat = nullptr;
AVCodecContext* gCodec = nullptr;
AVFrame* gFrame = nullptr;
AVPacket* gPacket = nullptr;
int gStream = -1;

}  // namespace

bool BaselineMpegOpen(const char* path) {
  BaselineMpegClose();
  if (avformat_open_input(&gFormat, path, nullptr, nullptr) < 0) return false;
  if (avformat_find_stream_info(gFormat, nullptr) < 0) return false;
  gStream = av_find_best_stream(gFormat, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (gStream < 0) return false;
  const AVCodec* decoder = avcodec_find_decoder(gFormat->streams[gStream]->codecpar->codec_id);
  gCodec = decoder ? avcodec_alloc_context3(decoder) : nullptr;
  if (!gCodec || avcodec_parameters_to_context(gCodec, gFormat->streams[gStream]->codecpar) < 0) return false;
  gCodec->thread_count = 1;
  if (avcodec_open2(gCodec, decoder, nullptr) < 0) return false;
  gFrame = av_frame_alloc();
  gPacket = av_packet_alloc();
  return gFrame && gPacket;
}

bool BaselineMpegNextFrame() {
  for (int tries = 0; tries < 100000; ++tries) {
    if (avcodec_receive_frame(gCodec, gFrame) == 0) {
      av_frame_unref(gFrame);
      return true;
    }
    if (av_read_frame(gFormat, gPacket) < 0) {
      // At the end: from the start again, so every call yields a picture.
      av_seek_frame(gFormat, gStream, 0, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_BYTE);
      avcodec_flush_buffers(gCodec);
      continue;
    }
    if (gPacket->stream_index == gStream) avcodec_send_packet(gCodec, gPacket);
    av_packet_unref(gPacket);
  }
  return false;
}

void BaselineMpegClose() {
  av_frame_free(&gFrame);
  av_packet_free(&gPacket);
  avcodec_free_context(&gCodec);
  if (gFormat) avformat_close_input(&gFormat);
  gStream = -1;
}
