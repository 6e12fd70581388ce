// The sample videos and the front end's sounds: a title intro (MPEG, full
// and half size) with a fanfare, a map fly-over in the block codec for the
// campaign page, the first briefing in the palette codec with its radio
// talk, the menu music and the hover, click and radio sounds of the pages.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "formats/sound_writers.h"
#include "formats/video_writers.h"

namespace {

constexpr float kPi = 3.14159265f;

// Packs a colour into 15 bits, red in bits 10 to 14, green in 5 to 9, blue in 0 to 4. Each channel
// is held to 0..255 first, so callers may add light or subtract depth freely without one channel
// spilling into the next. Rgb(255, 210, 120) gives the channels 31, 26 and 15.
uint16_t Rgb(int r, int g, int b) {
  auto c = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
  return static_cast<uint16_t>((c(r) >> 3) << 10 | (c(g) >> 3) << 5 | (c(b) >> 3));
}

// The fraction t is not held to 0..1 here, and the step is cut towards zero: Mix(8, 150, 0.5) is 8
// + 71 = 79.
int Mix(int a, int b, float t) { return a + static_cast<int>((b - a) * t); }

// Smooth start and stop between 0 and 1. The clamp lets callers pass a time that is scaled or
// shifted out of range: a negative one means not started, one above 1 means finished. Ease(0.25)
// is 0.0625 * 2.5, about 0.16.
float Ease(float t) {
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  return t * t * (3 - 2 * t);
}

// A blocky 5 x 7 face for the titles: each row's five bits, high bit left.
const uint8_t* Glyph(char c) {
  static const struct {
    char c;
    uint8_t rows[7];
  } kGlyphs[] = {
      {'A', {14, 17, 17, 31, 17, 17, 17}}, {'C', {14, 17, 16, 16, 16, 17, 14}}, {'D', {30, 17, 17, 17, 17, 17, 30}},
      {'E', {31, 16, 16, 30, 16, 16, 31}}, {'G', {14, 17, 16, 23, 17, 17, 15}}, {'I', {14, 4, 4, 4, 4, 4, 14}},
      {'K', {17, 18, 20, 24, 20, 18, 17}}, {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 25, 21, 19, 17, 17, 17}},
      {'O', {14, 17, 17, 17, 17, 17, 14}}, {'R', {30, 17, 17, 30, 20, 18, 17}}, {'S', {15, 16, 16, 14, 1, 1, 30}},
      {'T', {31, 4, 4, 4, 4, 4, 4}},       {'V', {17, 17, 17, 17, 17, 10, 4}},  {'B', {30, 17, 17, 30, 17, 17, 30}},
      {'F', {31, 16, 16, 30, 16, 16, 16}}, {'H', {17, 17, 17, 31, 17, 17, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
      {'P', {30, 17, 17, 30, 16, 16, 16}}, {'U', {17, 17, 17, 17, 17, 17, 14}}, {'W', {17, 17, 17, 21, 21, 21, 10}},
      {'Y', {17, 17, 10, 4, 4, 4, 4}},     {'1', {4, 12, 4, 4, 4, 4, 14}},
  };
  for (const auto& g : kGlyphs)
    if (g.c == c) return g.rows;
  // Null for a character without a glyph, the space among them; Text relies on this to leave a
  // gap.
  return nullptr;
}

// A picture of w x h pixels stored row by row; px must hold w * h entries before anything is
// drawn. Set drops points outside, so Box and Text may run over the edges.
struct Canvas {
  int32_t w, h;
  std::vector<uint16_t> px;
  void Set(int32_t x, int32_t y, uint16_t c) {
    if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y) * w + x] = c;
  }
  void Box(int32_t x, int32_t y, int32_t bw, int32_t bh, uint16_t c) {
    for (int32_t j = 0; j < bh; ++j)
      for (int32_t i = 0; i < bw; ++i) Set(x + i, y + j, c);
  }
  // Text in the block face, each dot scale x scale pixels with a dark shadow.
  void Text(const char* text, int32_t x, int32_t y, int32_t scale, uint16_t c, uint16_t shadow) {
    // The shadow of the whole string goes down before its face, so that no letter's shadow falls
    // on its neighbour. At scale 14 the shadow sits 14 / 3 + 1 = 5 pixels right and down.
    for (int32_t pass = 0; pass < 2; ++pass) {
      int32_t cx = x + (pass ? 0 : scale / 3 + 1), cy = y + (pass ? 0 : scale / 3 + 1);
      // A letter takes six dots of width, five for the glyph and one for the gap. The step is in
      // the loop header, so a character without a glyph still moves the pen.
      for (const char* p = text; *p; ++p, cx += 6 * scale) {
        const uint8_t* g = Glyph(*p);
        if (!g) continue;
        for (int32_t row = 0; row < 7; ++row)
          for (int32_t col = 0; col < 5; ++col)
            if (g[row] & (16 >> col)) Box(cx + col * scale, cy + row * scale, scale, scale, pass ? c : shadow);
      }
    }
  }
};

// The gap after the last letter is taken off so that centring comes out even: six letters at scale
// 14 are 6 * 6 * 14 - 14 = 490 pixels. The text must not be empty, or the width is negative.
int32_t TextWidth(const char* text, int32_t scale) { return static_cast<int32_t>(std::strlen(text)) * 6 * scale - scale; }

// The title intro at 640 x 480: dusk over a ridge, the sun rising, a sweep of
// searchlights, the name falling in letter by letter, the line under it. The
// still parts are drawn once; each frame adds what moves.
VideoFrames TitleFrames(int32_t frames) {
  // Takes at least two frames, since the time t divides by frames - 1 to run from 0 on the first
  // to exactly 1 on the last.
  const int32_t w = 640, h = 480, horizon = 340;
  std::vector<uint16_t> sky(static_cast<size_t>(w) * h);
  std::vector<float> ridge(w);
  // The ridge's height above the horizon at each column, between 5 and 55 pixels.
  for (int32_t x = 0; x < w; ++x) ridge[x] = 30 + 16 * std::sin(x * 0.013f) + 9 * std::sin(x * 0.041f + 1.0f);
  for (int32_t y = horizon; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      int depth = y - horizon;
      int r = 30 - depth / 8, g = 40 - depth / 9, b = 28 - depth / 10;
      // One over the depth gives the perspective: the cross lines of the ground grid crowd
      // together at the horizon and spread out towards the viewer.
      float z = 1.0f / (depth + 4.0f);
      bool line = std::fmod(900.0f * z, 1.0f) < 0.08f;
      bool column = std::fmod((x - 320) * z * 5.0f + 50.0f, 6.0f) < 0.1f + depth * 0.001f;
      if (line || column) g += 40, r += 10, b += 12;
      sky[static_cast<size_t>(y) * w + x] = Rgb(r, g, b);
    }
  VideoFrames out;
  for (int32_t f = 0; f < frames; ++f) {
    const float t = static_cast<float>(f) / (frames - 1);
    // Each frame starts from a copy of the still picture. The loop below repaints just the rows
    // above the horizon, so the ground comes through unchanged.
    Canvas c{w, h, sky};
    // The sun's centre climbs from row 380 to row 260 and stops at about t = 0.71. At the start
    // its disc of radius 38 lies wholly below the horizon at 340, and only the glow shows.
    const float sunY = horizon + 40 - 120 * Ease(t * 1.4f);
    float lightCos[2], lightSin[2], lightBase[2] = {520.0f, 150.0f};
    for (int32_t s = 0; s < 2; ++s) {
      float angle = (s ? -0.5f : 0.6f) + std::sin(t * 5 + s * 2.0f) * 0.5f;
      lightCos[s] = std::cos(angle), lightSin[s] = std::sin(angle);
    }
    for (int32_t y = 0; y < horizon; ++y) {
      float k = static_cast<float>(y) / horizon;
      const int r0 = Mix(8, 150, k * (0.5f + 0.5f * t)), g0 = Mix(10, 80, k * (0.4f + 0.6f * t)), b0 = Mix(40, 70, k);
      const float along = static_cast<float>(horizon - y), dy = y - sunY;
      for (int32_t x = 0; x < w; ++x) {
        int r = r0, g = g0, b = b0;
        float dx = x - 470.0f, d2 = dx * dx + dy * dy;
        if (d2 < 180.0f * 180.0f) {
          float d = std::sqrt(d2);
          r += static_cast<int>(100 * (1 - d / 180)), g += static_cast<int>(50 * (1 - d / 180));
          if (d < 38) r = 255, g = 210, b = 120;
        }
        for (int32_t s = 0; s < 2; ++s) {
          // The distance of the pixel from the beam's centre line, which starts at lightBase on
          // the horizon and leans by the angle from upright. The half width grows with height,
          // from 4 pixels to 21 at the top row. Where the beams cross, both add their light.
          float across = (x - lightBase[s]) * lightCos[s] - along * lightSin[s];
          if (std::fabs(across) < 4 + along * 0.05f) r += 40, g += 40, b += 30;
        }
        // The ridge comes after the sun and the beams so that it hides them: it keeps a tenth of
        // the light behind it, as a faint tint on a dark shape.
        if (y > horizon - ridge[x]) r = 18 + r / 10, g = 22 + g / 10, b = 30 + b / 10;
        // The remainder picks about one pixel in 997 as a star, the same ones in every frame. A
        // star goes dark for 3 frames out of 15, at a moment that depends on its column.
        if (y < 160 && ((x * 7919 + y * 104729) % 997) == 0 && (f / 3 + x) % 5) r = g = b = 230;
        c.px[static_cast<size_t>(y) * w + x] = Rgb(r, g, b);
      }
    }
    // The name, one letter after another, falling into place.
    const char* title = "DOVRAK";
    const int32_t scale = 14, left = (w - TextWidth(title, scale)) / 2, top = 120;
    for (int32_t i = 0; i < 6; ++i) {
      // Letter i starts at t = 0.08 * i and falls for a third of the clip: the last one starts at
      // 0.4 and lands at about 0.73. It drops 160 pixels, from row -40 to row 120, and the canvas
      // cuts off what is above the top edge.
      float k = Ease((t - 0.08f * i) * 3.0f);
      if (k <= 0) continue;
      char letter[2] = {title[i], 0};
      int32_t y = static_cast<int32_t>(top - (1 - k) * 160);
      c.Text(letter, left + i * 6 * scale, y, scale, Rgb(Mix(120, 255, k), Mix(90, 205, k), Mix(40, 90, k)),
             Rgb(10, 8, 20));
    }
    if (t > 0.6f) {
      const char* line = "LAND SEA AIR";
      float k = Ease((t - 0.6f) * 3.0f);
      c.Text(line, (w - TextWidth(line, 4)) / 2, 250, 4, Rgb(Mix(40, 180, k), Mix(50, 210, k), Mix(70, 240, k)),
             Rgb(6, 6, 12));
    }
    out.push_back(std::move(c.px));
  }
  return out;
}

// Here w and h are the size of the source frames. Each new pixel is the mean of a 2 x 2 block.
VideoFrames HalfSize(const VideoFrames& frames, int32_t w, int32_t h) {
  VideoFrames out;
  for (const auto& f : frames) {
    std::vector<uint16_t> px(static_cast<size_t>(w / 2) * (h / 2));
    for (int32_t y = 0; y < h / 2; ++y)
      for (int32_t x = 0; x < w / 2; ++x) {
        int r = 0, g = 0, b = 0;
        // Bit 1 of k picks the row and bit 0 the column. The channels are summed apart, as adding
        // packed pixels would carry from one channel into the next.
        for (int32_t k = 0; k < 4; ++k) {
          uint16_t p = f[static_cast<size_t>(2 * y + (k >> 1)) * w + 2 * x + (k & 1)];
          r += (p >> 10) & 31, g += (p >> 5) & 31, b += p & 31;
        }
        px[static_cast<size_t>(y) * (w / 2) + x] = static_cast<uint16_t>((r / 4) << 10 | (g / 4) << 5 | (b / 4));
      }
    out.push_back(std::move(px));
  }
  return out;
}

// The ground the fly-over crosses: fields, a river, roads, woods, two bases.
uint16_t Terrain(float x, float y) {
  // The first test that matches wins, so the order is the layering: the river and its banks cut
  // the roads, the roads cut the bases, and woods and fields fill what is left.
  float river = 200 + 60 * std::sin(y * 0.012f) + 20 * std::sin(y * 0.05f);
  if (std::fabs(x - river) < 12) return Rgb(40, 80, 170);
  if (std::fabs(x - river) < 15) return Rgb(150, 140, 100);
  if (std::fabs(y - 300 - 0.3f * x) < 3 || std::fabs(x - 520) < 2.5f) return Rgb(120, 110, 90);
  for (int32_t b = 0; b < 2; ++b) {
    float bx = b ? 620.0f : 110.0f, by = b ? 120.0f : 560.0f;
    if (std::fabs(x - bx) < 26 && std::fabs(y - by) < 20)
      return (std::fabs(x - bx) < 22 && std::fabs(y - by) < 16) ? (b ? Rgb(210, 60, 50) : Rgb(60, 120, 230))
                                                                 : Rgb(200, 200, 190);
  }
  float wood = std::sin(x * 0.03f) * std::sin(y * 0.027f) + 0.5f * std::sin(x * 0.11f + y * 0.07f);
  if (wood > 0.8f) return Rgb(30, 80, 30);
  // The sum must not be negative, or the index falls outside the table. The fly-over's lowest x is
  // about 140 - 96 * 1.6 = -13.6, which the cast cuts to column 0. At (100, 100) the sum is 2 * 7
  // + 2 * 3 = 20, field 0.
  int field = (static_cast<int>(x / 48) * 7 + static_cast<int>(y / 40) * 3) % 4;
  static const int kFields[4][3] = {{90, 130, 60}, {120, 140, 70}, {80, 110, 50}, {140, 130, 80}};
  return Rgb(kFields[field][0], kFields[field][1], kFields[field][2]);
}

// The last n frames darken to black: the player ends a page video with dark
// frames before the page hides it, and the picture fades into them.
void FadeOut(VideoFrames* frames, int32_t n) {
  const int32_t count = static_cast<int32_t>(frames->size());
  for (int32_t k = 0; k < n && k < count; ++k) {
    const int32_t f = count - n + k;
    if (f < 0) continue;
    const int32_t keep = n - 1 - k;  // of n: n - 1 on the first faded frame, 0 on the last
    for (uint16_t& p : (*frames)[static_cast<size_t>(f)]) {
      // Each channel is scaled by itself in whole numbers. With n = 6 a full channel of 31 goes to
      // 25 on the first faded frame and to 0 on the last.
      const int r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
      p = static_cast<uint16_t>((r * keep / n) << 10 | (g * keep / n) << 5 | (b * keep / n));
    }
  }
}

VideoFrames FlyoverFrames(int32_t w, int32_t h, int32_t frames) {
  VideoFrames out;
  for (int32_t f = 0; f < frames; ++f) {
    float t = static_cast<float>(f) / (frames - 1);
    // The zoom is ground units per pixel: going from 1.6 to 1.0 it shows less ground in more
    // detail, like a descent. The centre moves from beside the blue base to beside the red one. As
    // t divides by frames - 1, two frames are the least.
    float zoom = 1.6f - 0.6f * t, cx = 140 + 420 * t, cy = 520 - 380 * t;
    std::vector<uint16_t> px(static_cast<size_t>(w) * h);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        px[static_cast<size_t>(y) * w + x] = Terrain(cx + (x - w / 2) * zoom, cy + (y - h / 2) * zoom);
    // The aircraft's sight in the middle.
    Canvas c{w, h, std::move(px)};
    // The four strokes reach from 4 to 10 pixels off the centre on each side and leave the middle
    // open.
    c.Box(w / 2 - 10, h / 2, 7, 1, Rgb(255, 240, 120));
    c.Box(w / 2 + 4, h / 2, 7, 1, Rgb(255, 240, 120));
    c.Box(w / 2, h / 2 - 10, 1, 7, Rgb(255, 240, 120));
    c.Box(w / 2, h / 2 + 4, 1, 7, Rgb(255, 240, 120));
    out.push_back(std::move(c.px));
  }
  FadeOut(&out, 6);
  return out;
}

// The briefing: the sample mission's ground in small, the advance drawn as an
// arrow from the blue base to the crossing, the target ringed.
VideoFrames BriefingFrames(int32_t w, int32_t h, int32_t frames) {
  VideoFrames out;
  for (int32_t f = 0; f < frames; ++f) {
    float t = static_cast<float>(f) / (frames - 1);
    Canvas c{w, h, std::vector<uint16_t>(static_cast<size_t>(w) * h)};
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        uint16_t col = Rgb(70 + (x / 10 % 2) * 8, 110 + (y / 10 % 2) * 6, 50);
        if (std::abs(x - 80 - static_cast<int>(8 * std::sin(y * 0.06))) < 6) col = Rgb(40, 80, 170);
        // The map grid is tested after the river, so its lines run across the water.
        if (x % 25 == 0 || y % 25 == 0) col = Rgb(50, 80, 40);
        c.px[static_cast<size_t>(y) * w + x] = col;
      }
    c.Box(20, h - 34, 16, 14, Rgb(60, 120, 230));
    c.Box(w - 40, 16, 16, 14, Rgb(220, 60, 50));
    // The arrow grows along its path.
    const float x0 = 36, y0 = h - 28.0f, x1 = 80, y1 = h / 2.0f;
    float k = Ease(t * 1.5f);
    // The line is made of overlapping 5 x 5 boxes about a third of a pixel apart at 200 x 150,
    // close enough to look solid. On the first frame k is 0 and nothing is drawn.
    for (float s = 0; s < k; s += 0.005f) {
      float x = x0 + (x1 - x0) * s, y = y0 + (y1 - y0) * s;
      c.Box(static_cast<int32_t>(x) - 2, static_cast<int32_t>(y) - 2, 5, 5, Rgb(250, 210, 60));
    }
    // The target rings pulse once the arrow is there.
    if (t > 0.6f) {
      // The radius swings between 4 and 16 pixels. At t = 0.6 the arrow has covered about 97
      // percent of its way.
      float r = 10 + 6 * std::sin(t * 30);
      for (float a = 0; a < 2 * kPi; a += 0.02f)
        c.Set(static_cast<int32_t>(x1 + r * std::cos(a)), static_cast<int32_t>(y1 + r * std::sin(a)), Rgb(255, 80, 60));
    }
    c.Text("BRIEFING", 8, 6, 2, Rgb(240, 240, 240), Rgb(10, 10, 10));
    out.push_back(std::move(c.px));
  }
  FadeOut(&out, 6);
  return out;
}

// Holds the mix to -1..1 before scaling, so that loud sums flatten instead of wrapping round in 16
// bits. Full level is 28000, a little under the format's limit.
int16_t Sample(float v) {
  v = v > 1 ? 1 : v < -1 ? -1 : v;
  return static_cast<int16_t>(std::lround(v * 28000));
}

// A rising brass-like chord over a drum roll, stereo, seconds long.
std::vector<int16_t> Fanfare(uint32_t rate, float seconds) {
  const uint32_t n = static_cast<uint32_t>(rate * seconds);
  std::vector<int16_t> pcm(n * 2);
  static const float kNotes[4] = {196.0f, 261.6f, 329.6f, 392.0f};
  uint32_t noise = 12345;
  for (uint32_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / rate, v = 0;
    for (int32_t k = 0; k < 4; ++k) {
      // The four notes enter 0.35 seconds apart, the last at 1.05. Each swells for an eighth of a
      // second, then dies away slowly.
      float start = 0.35f * k;
      if (t < start) continue;
      float env = std::min(1.0f, (t - start) * 8) * std::exp(-(t - start) * 0.6f);
      for (int32_t harmonic = 1; harmonic <= 3; ++harmonic)
        v += env * 0.12f / harmonic * std::sin(2 * kPi * kNotes[k] * harmonic * t);
    }
    // The unsigned arithmetic wraps by design, and the fixed seed gives the same noise on every
    // run. The upper bits are taken and mapped to about -1..1.
    noise = noise * 1103515245u + 12345u;
    float drum = static_cast<float>((noise >> 16) & 0x7FFF) / 16384.0f - 1.0f;
    // Eight drum strokes a second, each loud for 30 milliseconds over a quiet rustle.
    float roll = std::fmod(t, 0.125f) < 0.03f ? 0.15f : 0.03f;
    float fade = t > seconds - 0.4f ? (seconds - t) / 0.4f : 1.0f;
    pcm[2 * i] = Sample((v + drum * roll * (t < 1.5f ? 1 : 0.3f)) * fade);
    pcm[2 * i + 1] = Sample((v * 0.9f + drum * roll * 0.8f) * fade);
  }
  return pcm;
}

// A calm minor arpeggio over a soft pad: the menu music, made to loop.
std::vector<int16_t> MenuTune(uint32_t rate, float seconds) {
  const uint32_t n = static_cast<uint32_t>(rate * seconds);
  std::vector<int16_t> pcm(n);
  static const float kArp[8] = {220.0f, 261.6f, 329.6f, 392.0f, 329.6f, 261.6f, 246.9f, 293.7f};
  const float step = 0.25f;
  for (uint32_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / rate;
    // Eight notes of a quarter second make a pattern of 2 seconds, so the length should be a
    // multiple of 2 for the loop to end on a whole pattern; 8 seconds hold four.
    int32_t note = static_cast<int32_t>(t / step) % 8;
    float local = std::fmod(t, step);
    float v = 0.22f * std::sin(2 * kPi * kArp[note] * t) * std::exp(-local * 6);
    // The pad drops from 110 to 98 Hz halfway. In an 8 second tune both tones and their fifths
    // complete whole cycles by 4 and by 8 seconds, so neither the change nor the loop makes the
    // pad jump.
    float chord = t < seconds / 2 ? 110.0f : 98.0f;
    v += 0.10f * std::sin(2 * kPi * chord * t) + 0.06f * std::sin(2 * kPi * chord * 1.5f * t);
    pcm[i] = Sample(v);
  }
  return pcm;
}

// Radio talk: bursts of band-limited noise between beeps.
std::vector<int16_t> RadioTalk(uint32_t rate, float seconds) {
  const uint32_t n = static_cast<uint32_t>(rate * seconds);
  std::vector<int16_t> pcm(n);
  uint32_t noise = 777;
  float low = 0;
  for (uint32_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / rate, v = 0;
    if (std::fmod(t, 1.0f) < 0.08f) {
      v = 0.3f * std::sin(2 * kPi * 1200 * t);
    } else {
      noise = noise * 1103515245u + 12345u;
      float white = static_cast<float>((noise >> 16) & 0x7FFF) / 16384.0f - 1.0f;
      // A simple low-pass filter: low moves a quarter of the way to each new noise value, which
      // dulls the hiss. It must keep its value from one sample to the next.
      low += 0.25f * (white - low);
      float syllable = 0.5f + 0.5f * std::sin(2 * kPi * 4.0f * t);
      // Each second is a beep of 0.08 seconds, speech-like noise swelling four times a second, and
      // silence from 0.85 on.
      v = 0.5f * low * syllable * (std::fmod(t, 1.0f) < 0.85f ? 1 : 0);
    }
    pcm[i] = Sample(v);
  }
  return pcm;
}

// A short decaying beep. The decay is fixed, so the length decides how much is left at the cut:
// about 9 percent at 0.06 seconds, under 1 percent at 0.12.
std::vector<int16_t> Tick(uint32_t rate, float hz, float seconds) {
  const uint32_t n = static_cast<uint32_t>(rate * seconds);
  std::vector<int16_t> pcm(n);
  for (uint32_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / rate;
    pcm[i] = Sample(0.5f * std::sin(2 * kPi * hz * t) * std::exp(-t * 40));
  }
  return pcm;
}

// An empty result from the encoder counts as failure and gets its message here, so error must not
// be null. Stereo samples come interleaved.
bool WriteSound(const std::string& path, const std::vector<int16_t>& pcm, uint16_t channels, uint32_t rate,
                std::string* error) {
  std::vector<uint8_t> bytes = BuildZeruBytes(pcm, channels, rate);
  if (bytes.empty()) return (*error = "cannot encode " + path), false;
  return WriteBytesFile(path, bytes, error);
}

}  // namespace

// Renders the title afresh and shrinks it. It does not make the vids folder itself, as
// WriteSampleVideos does.
bool WriteHalfSizeIntro(const std::string& root, std::string* error) {
  return WriteMpegVideo(root + "/vids/intro.mpl", 320, 240, HalfSize(TitleFrames(60), 640, 480), 24, error);
}

bool WriteSampleVideos(const std::string& root, std::string* error) {
  // With ec given, a folder that cannot be made throws no filesystem exception, and one that
  // already exists is no error.
  std::error_code ec;
  std::filesystem::create_directories(root + "/vids", ec);
  std::filesystem::create_directories(root + "/data/idc/sounds", ec);
  const std::string vids = root + "/vids/";
  const VideoFrames title = TitleFrames(60);
  // Only the full-size intro: a machine that asks for the half-size twin (a
  // processor score of 600 or less, as the scripted test runs pin) opens the
  // menu without it. WriteHalfSizeIntro adds the twin where it is wanted.
  if (!WriteMpegVideo(vids + "intro.MPG", 640, 480, title, 24, error)) return false;
  DodOptions block;
  block.codec = DodCodec::Block;
  if (!WriteBytesFile(vids + "flyover.dod", MakeDodVideo(192, 144, FlyoverFrames(192, 144, 48), block), error))
    return false;
  DodOptions palette;
  palette.codec = DodCodec::PaletteCO2;
  if (!WriteBytesFile(vids + "brief01.dod", MakeDodVideo(200, 150, BriefingFrames(200, 150, 60), palette), error))
    return false;
  // Each video's sound has the video's name with another ending. The chain stops at the first
  // failure, keeping that error's text and leaving the files already written. Channel count and
  // rate must match what the generator was given: only Fanfare is stereo.
  return WriteSound(vids + "intro.vag", Fanfare(22050, 3.2f), 2, 22050, error) &&
         WriteSound(vids + "flyover.vag", RadioTalk(22050, 2.5f), 1, 22050, error) &&
         WriteSound(vids + "brief01.vag", RadioTalk(22050, 3.0f), 1, 22050, error) &&
         WriteSound(root + "/data/idc/sounds/menu.vag", MenuTune(22050, 8.0f), 1, 22050, error) &&
         WriteSound(root + "/data/idc/sounds/hover.vag", Tick(11025, 1800.0f, 0.06f), 1, 11025, error) &&
         WriteSound(root + "/data/idc/sounds/click.vag", Tick(11025, 700.0f, 0.12f), 1, 11025, error) &&
         WriteSound(root + "/data/idc/sounds/radio.vag", RadioTalk(11025, 1.2f), 1, 11025, error);
}
