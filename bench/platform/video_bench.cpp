// Video frames at 640 x 480: the .dod codecs decoding into the 16-bit
// picture, and MPEG-1 through the decoder adapter with the conversion to
// X1R5G5B5, each beside FFmpeg's own decoding of the same MPEG file with no
// conversion at all, in the same run (bench_pair.h: "ratio" is ours / FFmpeg's).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/baselines/baselines.h"
#include "bench_pair.h"
#include "os/os_mpeg.h"
#include "os/os_paths.h"
#include "src/platform/video/dod_codec.h"
#include "src/platform/video/video.h"
#include "tools/formats/video_writers.h"

namespace {

constexpr int32_t W = 640, H = 480, FRAMES = 48;

// A moving scene: a sky gradient, rolling ground, a bright disc crossing it.
VideoFrames Scene(bool fewColours) {
  // Each frame moves the ground by 6 pixels and the disc by 10. The disc's centre goes from x = 80
  // to 550 with a radius of 40, so it stays whole inside the picture.
  VideoFrames frames;
  for (int32_t f = 0; f < FRAMES; ++f) {
    std::vector<uint16_t> px(static_cast<size_t>(W) * H);
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) {
        int r, g, b;
        float ground = 300 + 30 * std::sin((x + f * 6) * 0.02f);
        // The ground line lies between rows 270 and 330, which keeps every channel within 0 to 31:
        // at row 329 the sky is r = 17, g = 16, b = 12. The packing below relies on that, as it
        // masks nothing.
        if (y < ground) r = 4 + y / 24, g = 6 + y / 30, b = 20 - y / 40;
        else r = 6, g = 14 + ((x + f * 6) / 40 + y / 30) % 4, b = 5;
        float dx = x - (80.0f + f * 10), dy = y - 180.0f;
        if (dx * dx + dy * dy < 40 * 40) r = 31, g = 28, b = 10;
        // Dropping the lowest bit of each channel leaves fewer distinct colours for the palette
        // codec, whose frames have 256 entries.
        if (fewColours) r &= ~1, g &= ~1, b &= ~1;
        px[static_cast<size_t>(y) * W + x] = static_cast<uint16_t>(r << 10 | g << 5 | b);
      }
    frames.push_back(std::move(px));
  }
  return frames;
}

struct Clip {
  // Doubles as the mark that the clip has been built: empty means not yet.
  std::string mpegPath;
  std::vector<std::vector<uint8_t>> paletteFrames, blockFrames;  // each frame's stored bytes after its head
};

// The stored frames of a .dod file, split (palette frames keep their palette in front).
std::vector<std::vector<uint8_t>> SplitDod(const std::vector<uint8_t>& file, bool block) {
  std::vector<std::vector<uint8_t>> out;
  // The first frame follows an 8-byte file header.
  size_t at = 8;
  while (at < file.size()) {
    // A block frame starts with its 4-byte length; a palette frame has 256 two-byte colours before
    // the length, 512 + 4 = 516 bytes. The head stays in each split frame, so the decoding code
    // has to step over it.
    size_t head = block ? 4 : 516;
    // The length is little-endian and does not count the head: bytes 10 27 00 00 mean 10,000, so a
    // palette frame at offset 8 is followed by one at 8 + 516 + 10,000 = 10,524. The top byte is
    // made unsigned before the shift so that it cannot run into the sign bit.
    uint32_t n = file[at + head - 4] | file[at + head - 3] << 8 | file[at + head - 2] << 16 | uint32_t(file[at + head - 1]) << 24;
    out.emplace_back(file.begin() + at, file.begin() + at + head + n);
    at += head + n;
  }
  return out;
}

// Encoding is slow next to decoding, so the clips are made on the first call and shared by all
// three benchmarks.
Clip& TheClip() {
  static Clip clip;
  if (!clip.mpegPath.empty()) return clip;
  // In the working folder: the game's path resolver keeps files below it.
  clip.mpegPath = "dovrak-bench-video.mpg";
  std::string error;
  // A failed write is only printed here; the benchmarks skip themselves when the file then does
  // not open.
  if (!WriteMpegVideo(clip.mpegPath, W, H, Scene(false), 24, &error)) std::fprintf(stderr, "%s\n", error.c_str());
  DodOptions options;
  options.codec = DodCodec::Palette;
  clip.paletteFrames = SplitDod(MakeDodVideo(W, H, Scene(true), options), false);
  options.codec = DodCodec::Block;
  clip.blockFrames = SplitDod(MakeDodVideo(W, H, Scene(false), options), true);
  return clip;
}

bool OpenOurs(const Clip& clip, FILE** file, const uint8_t** frame) {
  *file = OsOpenFile(clip.mpegPath.c_str(), "rb");
  if (!*file) return false;
  int32_t w = 0, h = 0;
  // The size must match exactly, because the picture buffer and the conversion are fixed at W x H.
  return OsMpegOpen(*file, static_cast<int64_t>(std::filesystem::file_size(clip.mpegPath)), &w, &h, frame) &&
         w == W && h == H;
}

void BM_MpegFrameTo555BesideFfmpeg(benchmark::State& state) {
  Clip& clip = TheClip();
  FILE* file = nullptr;
  const uint8_t* frame = nullptr;
  if (!OpenOurs(clip, &file, &frame) || !BaselineMpegOpen(clip.mpegPath.c_str())) {
    state.SkipWithError("the MPEG file does not open");
    return;
  }
  std::vector<uint16_t> picture(static_cast<size_t>(W) * H);
  RunBesideBaseline(
      state,
      [&] {
        // At the end of the clip it rewinds and decodes the first frame, so the iteration still
        // has a new picture to convert. The frame pointer comes from the open call and is used for
        // every picture.
        if (OsMpegNextFrame() <= 0) {
          OsMpegRewind();
          OsMpegNextFrame();
        }
        ConvertBgrx32To555(frame, picture.data(), W, H);
        benchmark::DoNotOptimize(picture.data());
      },
      [&] { benchmark::DoNotOptimize(BaselineMpegNextFrame()); });
  OsMpegClose();
  std::fclose(file);
  BaselineMpegClose();
}

template <bool Block>
void DodBesideFfmpeg(benchmark::State& state) {
  Clip& clip = TheClip();
  if (!BaselineMpegOpen(clip.mpegPath.c_str())) {
    state.SkipWithError("the MPEG file does not open");
    return;
  }
  const auto& frames = Block ? clip.blockFrames : clip.paletteFrames;
  std::vector<uint16_t> picture(static_cast<size_t>(W) * H), palette(256);
  // Kept for the whole run and handed to each block frame in turn, then freed once after the
  // timing.
  DodPlanes planes{};
  DodError error{};
  size_t next = 0;
  bool good = true;
  RunBesideBaseline(
      state,
      [&] {
        const std::vector<uint8_t>& f = frames[next];
        next = (next + 1) % frames.size();
        // A failure sticks in good while the loop goes on, and is reported after the run.
        if (Block) {
          good &= DecodeDodBlockFrame(f.data() + 4, uint32_t(f.size() - 4), &planes, picture.data(), W, H, &error);
        } else {
          // Unpacking the palette is part of the measured time: bytes 1F 7C become colour 0x7C1F.
          for (int i = 0; i < 256; ++i) palette[i] = uint16_t(f[2 * i] | f[2 * i + 1] << 8);
          good &= DecodeDodPaletteFrame(f.data() + 516, uint32_t(f.size() - 516), palette.data(), picture.data(),
                                        W * H, &error);
        }
        benchmark::DoNotOptimize(picture.data());
      },
      [&] { benchmark::DoNotOptimize(BaselineMpegNextFrame()); });
  if (!good) state.SkipWithError(error.text);
  FreeDodPlanes(&planes);
  BaselineMpegClose();
}

void BM_DodPaletteFrameBesideFfmpeg(benchmark::State& state) { DodBesideFfmpeg<false>(state); }
void BM_DodBlockFrameBesideFfmpeg(benchmark::State& state) { DodBesideFfmpeg<true>(state); }

}  // namespace

BENCHMARK(BM_MpegFrameTo555BesideFfmpeg)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DodPaletteFrameBesideFfmpeg)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DodBlockFrameBesideFfmpeg)->Unit(benchmark::kMicrosecond);
