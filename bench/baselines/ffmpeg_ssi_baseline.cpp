extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cstring>

#include "bench/baselines/baselines.h"

namespace {

AVCodecContext* gContext = nullptr;
AVPacket* gPacket = nullptr;
AVFrame* gFrame = nullptr;

}  // namespace

// The channel count and rate must be set before avcodec_open2, since no container is there to
// supply them.
bool BaselineSsiOpen(int32_t channels, int32_t rate) {
  const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_ADPCM_IMA_SSI);
  if (!codec) return false;
  gContext = avcodec_alloc_context3(codec);
  if (!gContext) return false;
  av_channel_layout_default(&gContext->ch_layout, channels);
  gContext->sample_rate = rate;
  if (avcodec_open2(gContext, codec, nullptr) < 0) return false;
  gPacket = av_packet_alloc();
  gFrame = av_frame_alloc();
  return gPacket && gFrame;
}

// The flush drops whatever the last call left in the decoder. The packet gets its own copy of data
// because av_new_packet adds the padding the decoder may read past the end.
int64_t BaselineSsiDecode(const uint8_t* data, size_t bytes, int16_t* out, size_t capacity) {
  avcodec_flush_buffers(gContext);
  if (av_new_packet(gPacket, static_cast<int>(bytes)) < 0) return -1;
  std::memcpy(gPacket->data, data, bytes);
  int sent = avcodec_send_packet(gContext, gPacket);
  av_packet_unref(gPacket);
  if (sent < 0) return -1;
  int64_t written = 0;
  while (avcodec_receive_frame(gContext, gFrame) == 0) {
    // nb_samples counts one channel: 1,000 in stereo make 2,000 values, or 4,000 bytes. capacity
    // counts values too, and is checked before each copy.
    size_t n = static_cast<size_t>(gFrame->nb_samples) * static_cast<size_t>(gContext->ch_layout.nb_channels);
    if (written + static_cast<int64_t>(n) > static_cast<int64_t>(capacity)) return -1;
    std::memcpy(out + written, gFrame->data[0], n * sizeof(int16_t));
    written += static_cast<int64_t>(n);
    av_frame_unref(gFrame);
  }
  return written;
}

// FFmpeg's free calls accept null, so this also clears up after an open that failed halfway.
void BaselineSsiClose() {
  av_frame_free(&gFrame);
  av_packet_free(&gPacket);
  avcodec_free_context(&gContext);
}
