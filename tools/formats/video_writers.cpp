/*
 * Turns lists of X1R5G5B5 pictures into two kinds of video: DOD data built in memory, and an
 * MPEG-1 file written through FFmpeg. The DOD path writes a head, then one stored record per
 * picture, reduced either to one palette of 256 colours or to 16 colours per block. Both codecs
 * code against the picture before, so frames must be made in order: the screen contents, or the
 * last two block planes, are carried from call to call. The MPEG path converts each picture to
 * planar YCbCr, sends it to the encoder and drains the finished packets into the muxer before the
 * next one.
 */
#include "video_writers.h"

#include "os/os_ffmpeg.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "platform/files/byte_writer.h"

namespace {

void PutU16(std::vector<uint8_t>* out, uint32_t v) {
  out->push_back(static_cast<uint8_t>(v));
  out->push_back(static_cast<uint8_t>(v >> 8));
}

// Low half first, so the result is little-endian: 0x12345678 gives 78 56 34 12.
void PutU32(std::vector<uint8_t>* out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

// Squared distance over the three 5-bit channels, unweighted; bit 15 is ignored. Black to white is
// 3 * 31 * 31 = 2883.
int32_t Distance(uint16_t a, uint16_t b) {
  int32_t dr = ((a >> 10) & 31) - ((b >> 10) & 31), dg = ((a >> 5) & 31) - ((b >> 5) & 31), db = (a & 31) - (b & 31);
  return dr * dr + dg * dg + db * db;
}

// The most common colours (at most limit), and each pixel's nearest of them.
std::vector<uint16_t> ChooseColours(const uint16_t* pixels, size_t n, size_t limit, std::vector<uint8_t>* indexes) {
  std::unordered_map<uint16_t, uint32_t> counts;
  // Bit 15 carries no colour, so it is masked off here and again in the lookup below; otherwise
  // one colour could take two palette places.
  for (size_t i = 0; i < n; ++i) ++counts[pixels[i] & 0x7FFF];
  std::vector<std::pair<uint32_t, uint16_t>> byCount;
  for (const auto& [colour, count] : counts) byCount.push_back({count, colour});
  // Equal counts are ordered by colour value, because the hash map's order is not fixed and the
  // same picture should give the same palette.
  std::sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  std::vector<uint16_t> palette;
  std::unordered_map<uint16_t, uint8_t> nearest;
  for (size_t i = 0; i < byCount.size() && palette.size() < limit; ++i) {
    // The place is kept in a byte, so limit must not exceed 256.
    nearest[byCount[i].second] = static_cast<uint8_t>(palette.size());
    palette.push_back(byCount[i].second);
  }
  indexes->resize(n);
  for (size_t i = 0; i < n; ++i) {
    uint16_t c = pixels[i] & 0x7FFF;
    auto it = nearest.find(c);
    // A colour that missed the palette is searched for once and then remembered, so later pixels
    // of that colour cost one lookup. On equal distance the earlier, more common entry wins.
    if (it == nearest.end()) {
      size_t best = 0;
      for (size_t k = 1; k < palette.size(); ++k)
        if (Distance(palette[k], c) < Distance(palette[best], c)) best = k;
      it = nearest.emplace(c, static_cast<uint8_t>(best)).first;
    }
    (*indexes)[i] = it->second;
  }
  return palette;
}

// One palette frame's data against what the player shows now (shown is
// updated to what this frame leaves on the screen).
std::vector<uint8_t> EncodePaletteData(const std::vector<uint16_t>& palette, const std::vector<uint8_t>& index,
                                       std::vector<uint16_t>* shown, bool first, bool co2, uint32_t width) {
  const uint32_t n = static_cast<uint32_t>(index.size());
  // The short form keeps count and code in one byte: 1 to 127 is a run, 0x80 plus 1 to 125 a
  // literal, which ends at 0xFD and leaves 0xFE and 0xFF for copy and skip. The CO2 form has a
  // code byte of its own and 16-bit counts.
  const uint32_t skipMax = co2 ? 65535 : 255, runMax = co2 ? 65535 : 127, literalMax = co2 ? 65535 : 125;
  std::vector<uint8_t> out;
  if (co2) out = {'C', 'O', '2'};
  // Colours are compared, not indexes, since the palette may change from frame to frame. On the
  // first frame nothing counts as unchanged, so it is coded in full.
  auto same = [&](uint32_t p) { return !first && (*shown)[p] == palette[index[p]]; };
  // The caller has already found p changed, so the length is at least 1. The run ends early at an
  // unchanged pixel, which a skip can take over.
  auto runLength = [&](uint32_t p) {
    uint32_t k = 1;
    while (p + k < n && k < runMax && index[p + k] == index[p] && !same(p + k)) ++k;
    return k;
  };
  auto copyLength = [&](uint32_t p) {
    uint32_t k = 0;
    // The first row has no row above it, and a width over 65535 would not fit the 16-bit distance
    // written with the copy.
    if (p < width || width > 65535) return k;
    while (p + k < n && k < 255 && palette[index[p + k]] == (*shown)[p + k - width]) ++k;
    return k;
  };
  uint32_t p = 0;
  while (p < n) {
    // The choice goes in a fixed order: skip, copy from the row above, run, literal. Each branch
    // moves p on by at least one pixel.
    if (same(p)) {
      uint32_t k = 1;
      while (p + k < n && k < skipMax && same(p + k)) ++k;
      out.push_back(0xFF);
      if (co2) PutU16(&out, k); else out.push_back(static_cast<uint8_t>(k));
      p += k;
      continue;
    }
    uint32_t copy = copyLength(p), run = runLength(p);
    // A copy takes four bytes, so it must cover at least 8 pixels and beat the run that starts at
    // the same place.
    if (copy >= 8 && copy > run) {
      out.push_back(0xFE);
      out.push_back(static_cast<uint8_t>(copy));
      PutU16(&out, width);
      // shown has to follow every coded pixel, as later copies in this frame and the skips of the
      // next one read it.
      for (uint32_t i = 0; i < copy; ++i) (*shown)[p + i] = (*shown)[p + i - width];
      p += copy;
      continue;
    }
    if (run >= 3) {
      if (co2) {
        out.push_back(0x01);
        PutU16(&out, run);
      } else {
        out.push_back(static_cast<uint8_t>(run));
      }
      out.push_back(index[p]);
      for (uint32_t i = 0; i < run; ++i) (*shown)[p + i] = palette[index[p]];
      p += run;
      continue;
    }
    // The first pixel is taken without a run test, because the branches above have ruled out a run
    // of three; this keeps k above zero. Five literal pixels give 0x85 and five indexes in the
    // short form, or 0x80, 05 00 and the indexes in the CO2 form.
    uint32_t k = 0;
    while (p + k < n && k < literalMax && !same(p + k) && (k == 0 || runLength(p + k) < 3)) ++k;
    if (co2) {
      out.push_back(0x80);
      PutU16(&out, k);
    } else {
      out.push_back(static_cast<uint8_t>(0x80 + k));
    }
    for (uint32_t i = 0; i < k; ++i) {
      out.push_back(index[p + i]);
      (*shown)[p + i] = palette[index[p + i]];
    }
    p += k;
  }
  // A skip of zero pixels marks the end; the loop above writes skips of at least one, so the two
  // cannot be confused.
  if (co2) {
    out.push_back(0xFF);
    PutU16(&out, 0);
  } else {
    out.push_back(0xFF);
    out.push_back(0x00);
  }
  return out;
}

// Builds two planes, a dictionary of 16 colours per block and a 4-bit index per pixel, and packs
// both against those of the previous frame. dictionary and index hold the previous planes on entry
// and this frame's on return; on the first frame they are empty.
std::vector<uint8_t> EncodeBlockData(int32_t width, int32_t height, int32_t block, const std::vector<uint16_t>& frame,
                                     std::vector<uint8_t>* dictionary, std::vector<uint8_t>* index) {
  // Rounded up, so the right and bottom blocks may be partial: a width of 20 with blocks of 8
  // gives 3 across. block must be above zero.
  const int32_t across = (width + block - 1) / block, down = (height + block - 1) / block, colours = 16;
  // Two pixels share a byte and each row starts on a new byte, so an odd width leaves the last low
  // half at zero.
  const int32_t rowBytes = (width + 1) / 2;
  std::vector<uint8_t> newDictionary(static_cast<size_t>(across) * down * colours * 2, 0);
  std::vector<uint8_t> newIndex(static_cast<size_t>(rowBytes) * height, 0);
  std::vector<uint16_t> pixels;
  std::vector<uint8_t> picked;
  for (int32_t by = 0; by < down; ++by)
    for (int32_t bx = 0; bx < across; ++bx) {
      pixels.clear();
      for (int32_t y = by * block; y < std::min(height, (by + 1) * block); ++y)
        for (int32_t x = bx * block; x < std::min(width, (bx + 1) * block); ++x)
          pixels.push_back(frame[static_cast<size_t>(y) * width + x]);
      std::vector<uint16_t> palette = ChooseColours(pixels.data(), pixels.size(), colours, &picked);
      // Every block owns 32 bytes of dictionary, even with fewer than 16 colours; the unused
      // places stay zero. The fixed size lets a block's place follow from its number.
      const size_t at = (static_cast<size_t>(by) * across + bx) * colours * 2;
      for (size_t k = 0; k < palette.size(); ++k) {
        newDictionary[at + 2 * k] = static_cast<uint8_t>(palette[k]);
        newDictionary[at + 2 * k + 1] = static_cast<uint8_t>(palette[k] >> 8);
      }
      // i walks the block in the same order in which pixels was gathered, so picked[i] belongs to
      // (x, y).
      size_t i = 0;
      for (int32_t y = by * block; y < std::min(height, (by + 1) * block); ++y)
        for (int32_t x = bx * block; x < std::min(width, (bx + 1) * block); ++x, ++i) {
          uint8_t& pair = newIndex[static_cast<size_t>(y) * rowBytes + x / 2];
          // The even pixel goes in the high half and the odd one in the low half: indexes 3 then
          // 10 make 0x3A.
          pair = static_cast<uint8_t>((x & 1) ? (pair & 0xF0) | picked[i] : (pair & 0x0F) | picked[i] << 4);
        }
    }
  std::vector<uint8_t> packedDictionary = PackDodPlane(newDictionary, *dictionary);
  std::vector<uint8_t> packedIndex = PackDodPlane(newIndex, *index);
  std::vector<uint8_t> out;
  PutU16(&out, static_cast<uint32_t>(width));
  PutU16(&out, static_cast<uint32_t>(height));
  PutU16(&out, static_cast<uint32_t>(block));
  PutU16(&out, static_cast<uint32_t>(colours));
  // Both unpacked sizes and the packed dictionary's size are stored. The packed index plane gets
  // no size of its own: it is what remains of the frame's data.
  PutU32(&out, static_cast<uint32_t>(newDictionary.size()));
  PutU32(&out, static_cast<uint32_t>(newIndex.size()));
  PutU32(&out, static_cast<uint32_t>(packedDictionary.size()));
  out.insert(out.end(), packedDictionary.begin(), packedDictionary.end());
  out.insert(out.end(), packedIndex.begin(), packedIndex.end());
  *dictionary = std::move(newDictionary);
  *index = std::move(newIndex);
  return out;
}

}  // namespace

// The two flags share a word with the width, which must therefore stay below 2^30.
std::vector<uint8_t> DodHead(uint32_t width, uint32_t height, bool blockCodec, bool everyFrame) {
  std::vector<uint8_t> out;
  PutU32(&out, width | (blockCodec ? 1u << 30 : 0) | (everyFrame ? 1u << 31 : 0));
  PutU32(&out, height);
  return out;
}

// The palette always takes 512 bytes, padded with zero, so the data size sits at a fixed place in
// the record.
std::vector<uint8_t> DodPaletteFrame(const std::vector<uint16_t>& palette, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < 256; ++i) PutU16(&out, i < palette.size() ? palette[i] : 0);
  PutU32(&out, static_cast<uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

std::vector<uint8_t> DodBlockFrame(const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out;
  PutU32(&out, static_cast<uint32_t>(data.size()));
  out.resize(4 + data.size());
  std::copy(data.begin(), data.end(), out.begin() + 4);
  return out;
}

// Packs a byte plane as skips (0x7E, count), fills (0x7F, value, count) and literals (0x80 plus
// count, bytes), closed by an empty literal. With no previous plane, 5 5 5 5 5 9 becomes 7F 05 05
// 00 81 09 80 00.
std::vector<uint8_t> PackDodPlane(const std::vector<uint8_t>& plane, const std::vector<uint8_t>& previous) {
  const size_t n = plane.size();
  // A previous plane of another size, such as the empty one before the first frame, turns skips
  // off.
  const bool compare = previous.size() == n;
  auto same = [&](size_t p) { return compare && previous[p] == plane[p]; };
  std::vector<uint8_t> out;
  size_t p = 0;
  while (p < n) {
    size_t k = 0;
    while (p + k < n && k < 65535 && same(p + k)) ++k;
    if (k >= 4) {
      out.push_back(0x7E);
      PutU16(&out, static_cast<uint32_t>(k));
      p += k;
      continue;
    }
    k = 1;
    while (p + k < n && k < 65535 && plane[p + k] == plane[p]) ++k;
    if (k >= 4) {
      out.push_back(0x7F);
      out.push_back(plane[p]);
      PutU16(&out, static_cast<uint32_t>(k));
      p += k;
      continue;
    }
    // Literal bytes up to where a skip or a fill of four would start.
    k = 0;
    // Tests the same threshold of four as the two branches above; fewer than four bytes before the
    // end cannot start a repeat.
    auto startsRepeat = [&](size_t q) {
      if (q + 4 > n) return false;
      bool skip = same(q) && same(q + 1) && same(q + 2) && same(q + 3);
      bool fill = plane[q] == plane[q + 1] && plane[q] == plane[q + 2] && plane[q] == plane[q + 3];
      return skip || fill;
    };
    while (p + k < n && k < 127 && (k == 0 || !startsRepeat(p + k))) ++k;
    out.push_back(static_cast<uint8_t>(0x80 + k));
    out.insert(out.end(), plane.begin() + static_cast<std::ptrdiff_t>(p),
               plane.begin() + static_cast<std::ptrdiff_t>(p + k));
    p += k;
  }
  out.push_back(0x80);
  out.push_back(0x00);
  return out;
}

// Each frame must hold at least width * height pixels, since that many are read without a check.
// everyFrame does no more than set its bit in the head.
std::vector<uint8_t> MakeDodVideo(int32_t width, int32_t height, const VideoFrames& frames, const DodOptions& options) {
  const bool block = options.codec == DodCodec::Block;
  std::vector<uint8_t> out =
      DodHead(static_cast<uint32_t>(width), static_cast<uint32_t>(height), block, options.everyFrame);
  const size_t pixels = static_cast<size_t>(width) * height;
  // The state carried between frames: shown serves the palette codecs, dictionary and index the
  // block codec.
  std::vector<uint16_t> shown(pixels, 0);
  std::vector<uint8_t> dictionary, index;
  for (size_t f = 0; f < frames.size(); ++f) {
    if (block) {
      std::vector<uint8_t> data = EncodeBlockData(width, height, options.blockSize, frames[f], &dictionary, &index);
      std::vector<uint8_t> stored = DodBlockFrame(data);
      out.insert(out.end(), stored.begin(), stored.end());
      continue;
    }
    std::vector<uint8_t> indexes;
    std::vector<uint16_t> palette = ChooseColours(frames[f].data(), pixels, 256, &indexes);
    std::vector<uint8_t> data = EncodePaletteData(palette, indexes, &shown, f == 0,
                                                  options.codec == DodCodec::PaletteCO2, static_cast<uint32_t>(width));
    std::vector<uint8_t> stored = DodPaletteFrame(palette, data);
    out.insert(out.end(), stored.begin(), stored.end());
  }
  return out;
}

namespace {

// Owns the FFmpeg objects, so WriteMpegVideo can return at any step and what was made so far is
// released. Members not yet made are null, which the free calls accept.
struct MpegWriter {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  ~MpegWriter() {
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    if (format) {
      // Freeing the format context does not close its file, so that comes first.
      if (format->pb) avio_closep(&format->pb);
      avformat_free_context(format);
    }
  }
};

// Moves the packets that are ready from encoder to muxer. False means a real encoding or writing
// error.
bool Drain(MpegWriter* w) {
  for (;;) {
    int r = avcodec_receive_packet(w->codec, w->packet);
    // EAGAIN means the encoder wants another picture, EOF that it is empty after the flush; both
    // end the drain normally.
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
    if (r < 0) return false;
    // The encoder counts in frames, but the muxer may have chosen another time base for the stream
    // when the head was written.
    av_packet_rescale_ts(w->packet, w->codec->time_base, w->stream->time_base);
    w->packet->stream_index = w->stream->index;
    if (av_interleaved_write_frame(w->format, w->packet) < 0) return false;
  }
}

// X1R5G5B5 to the encoder's Y, Cb, Cr planes (BT.601, studio range).
void FillPicture(AVFrame* picture, const std::vector<uint16_t>& pixels, int32_t width, int32_t height) {
  auto rgb = [&](int32_t x, int32_t y, int32_t* r, int32_t* g, int32_t* b) {
    uint16_t p = pixels[static_cast<size_t>(y) * width + x];
    *r = ((p >> 10) & 31) * 255 / 31;
    *g = ((p >> 5) & 31) * 255 / 31;
    *b = (p & 31) * 255 / 31;
  };
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      int32_t r, g, b;
      rgb(x, y, &r, &g, &b);
      // Rows are placed by linesize, which may be wider than the picture because of padding. White
      // gives 56228 / 256 + 16 = 235, black 16.
      picture->data[0][y * picture->linesize[0] + x] = static_cast<uint8_t>((66 * r + 129 * g + 25 * b + 128) / 256 + 16);
    }
  // Chroma has half the size both ways, so each sample averages a 2 x 2 square; k's low bit steps
  // right and its high bit down. An odd last row or column would get no sample, hence the even
  // size asked for by WriteMpegVideo.
  for (int32_t y = 0; y < height / 2; ++y)
    for (int32_t x = 0; x < width / 2; ++x) {
      int32_t sr = 0, sg = 0, sb = 0;
      for (int32_t k = 0; k < 4; ++k) {
        int32_t r, g, b;
        rgb(2 * x + (k & 1), 2 * y + (k >> 1), &r, &g, &b);
        sr += r, sg += g, sb += b;
      }
      int32_t r = sr / 4, g = sg / 4, b = sb / 4;
      // The weights of each chroma sum add up to zero, so any grey lands on 128.
      picture->data[1][y * picture->linesize[1] + x] = static_cast<uint8_t>((-38 * r - 74 * g + 112 * b + 128) / 256 + 128);
      picture->data[2][y * picture->linesize[2] + x] = static_cast<uint8_t>((112 * r - 94 * g - 18 * b + 128) / 256 + 128);
    }
}

}  // namespace

// Returns false with *error set at the first step that fails. A failure after the file is opened
// leaves a partial file behind.
bool WriteMpegVideo(const std::string& path, int32_t width, int32_t height, const VideoFrames& frames, int32_t fps,
                    std::string* error) {
  // This setting holds for the whole process, not just for this call.
  av_log_set_level(AV_LOG_ERROR);
  MpegWriter w;
  auto fail = [&](const std::string& what) {
    *error = "MPEG writer: " + what + " (" + path + ")";
    return false;
  };
  if (width <= 0 || height <= 0 || (width & 1) || (height & 1)) return fail("the picture size must be even");
  if (avformat_alloc_output_context2(&w.format, nullptr, "mpeg", path.c_str()) < 0 || !w.format)
    return fail("no MPEG muxer");
  const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO);
  if (!encoder) return fail("no MPEG-1 encoder");
  w.stream = avformat_new_stream(w.format, nullptr);
  w.codec = avcodec_alloc_context3(encoder);
  if (!w.stream || !w.codec) return fail("out of memory");
  w.codec->width = width;
  w.codec->height = height;
  // One tick is one frame, which lets the picture number serve as its time stamp: at 25 fps,
  // picture 50 shows at 2 seconds.
  w.codec->time_base = AVRational{1, fps};
  w.codec->framerate = AVRational{fps, 1};
  w.codec->pix_fmt = AV_PIX_FMT_YUV420P;
  w.codec->gop_size = 12;
  // Without B frames, packets leave in picture order.
  w.codec->max_b_frames = 0;
  w.codec->thread_count = 1;
  // Fixed quantiser 3 instead of a target bit rate; the quality is given in FFmpeg's lambda units,
  // hence the factor.
  w.codec->flags |= AV_CODEC_FLAG_QSCALE;
  w.codec->global_quality = FF_QP2LAMBDA * 3;
  w.codec->bit_rate = 0;
  w.codec->rc_max_rate = 0;
  // Must be set before the encoder opens, as it decides where the stream headers go.
  if (w.format->oformat->flags & AVFMT_GLOBALHEADER) w.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(w.codec, encoder, nullptr) < 0) return fail("the encoder will not open");
  // Copied after opening, when the encoder has settled its final parameters.
  if (avcodec_parameters_from_context(w.stream->codecpar, w.codec) < 0) return fail("stream parameters");
  w.stream->time_base = w.codec->time_base;
  if (avio_open(&w.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return fail("cannot create the file");
  if (avformat_write_header(w.format, nullptr) < 0) return fail("cannot write the head");
  w.frame = av_frame_alloc();
  w.packet = av_packet_alloc();
  if (!w.frame || !w.packet) return fail("out of memory");
  w.frame->format = AV_PIX_FMT_YUV420P;
  w.frame->width = width;
  w.frame->height = height;
  if (av_frame_get_buffer(w.frame, 0) < 0) return fail("out of memory");
  for (size_t i = 0; i < frames.size(); ++i) {
    // The encoder may still hold a reference to the last picture's buffer; this gives a private
    // one before it is overwritten.
    if (av_frame_make_writable(w.frame) < 0) return fail("frame buffer");
    FillPicture(w.frame, frames[i], width, height);
    w.frame->pts = static_cast<int64_t>(i);
    if (avcodec_send_frame(w.codec, w.frame) < 0 || !Drain(&w)) return fail("encoding failed");
  }
  // A null frame tells the encoder that no more will come, so the pictures it still holds are
  // written before the trailer.
  if (avcodec_send_frame(w.codec, nullptr) < 0 || !Drain(&w)) return fail("flushing failed");
  if (av_write_trailer(w.format) < 0) return fail("cannot write the end");
  return true;
}
