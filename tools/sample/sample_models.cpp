/*
 * Builds the sample models from simple solids, paints a texture and a team mask for each, and
 * writes them all to disk with the pictures a mission needs beside them. Each model function
 * collects faces in a ModelBuilder and points them at shared regions of a 128 by 128 texture,
 * which is why one painter serves every model. WriteSampleModels is the way in for writing: it
 * makes the folders first, then the models, the same shapes in other source formats, the menu
 * picture, the camouflage patterns and the shadows. It stops at the first write that fails.
 */
#include "sample_models.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <system_error>

#include "formats/image_writers.h"
#include "formats/model_builder.h"
#include "formats/source_model_writers.h"

namespace {

constexpr int32_t kTex = 128;
// The models are authored at scale 1 and stored as the viewer stores a model
// loaded at scale 1.0.
constexpr float kStoredScale = 1.35f;

// An opaque 15-bit colour from 8-bit channels (texel 0 is transparent).
uint16_t Colour(int32_t r, int32_t g, int32_t b) {
  // Each channel keeps its top five bits, so the inputs must lie in 0 to 255 or they spill into
  // the neighbouring channel. Colour(96, 112, 56) packs 12, 14 and 7. Pure black would pack to 0
  // and vanish, so it becomes 1, the darkest blue.
  uint16_t p = static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
  return p == 0 ? 1 : p;
}

// Delta counts in five-bit steps, not in 8-bit ones. Each channel is held between 1 and 31, so
// shading cannot carry into the next channel or end at the transparent value 0: a channel of 5
// shaded by -6 becomes 1.
uint16_t Shade(uint16_t p, int32_t delta) {
  auto c = [&](int32_t v) { return v + delta < 1 ? 1 : v + delta > 31 ? 31 : v + delta; };
  return static_cast<uint16_t>((c((p >> 10) & 31) << 10) | (c((p >> 5) & 31) << 5) | c(p & 31));
}

struct Canvas {
  // Texels start as 1, which is opaque and nearly black, so a spot no fill reaches does not turn
  // into a hole. PaintMask needs the opposite and clears the canvas to 0 first.
  std::vector<uint16_t> px = std::vector<uint16_t>(kTex * kTex, 1);
  // Both corners are included, so Fill(0, 0, 63, 63, c) covers 64 by 64 texels. Parts outside the
  // canvas are clipped, and a rectangle whose end lies before its start paints nothing.
  void Fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t c) {
    for (int32_t y = y0; y <= y1; ++y)
      for (int32_t x = x0; x <= x1; ++x)
        if (x >= 0 && x < kTex && y >= 0 && y < kTex) px[y * kTex + x] = c;
  }
  void Frame(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t c) {
    Fill(x0, y0, x1, y0, c);
    Fill(x0, y1, x1, y1, c);
    Fill(x0, y0, x0, y1, c);
    Fill(x1, y0, x1, y1, c);
  }
};

// The six texture regions every sample model uses.
const TexRect kBody{2, 2, 61, 61};
// The regions sit two texels inside the cells PaintTexture fills: this one is 66 to 125 by 2 to 29
// in a cell of 64 to 127 by 0 to 31. Sampling slightly past a face's edge therefore still meets
// the same paint. Move a region and its cell together.
const TexRect kTrack{66, 2, 125, 29};
const TexRect kGlass{66, 34, 125, 61};
const TexRect kDeck{2, 66, 61, 125};
const TexRect kMark{66, 66, 125, 93};
const TexRect kMetal{66, 98, 125, 125};

struct Palette {
  uint16_t body, deck, track, glass, mark, metal;
};

enum class Look { Vehicle, Building };

// Panels with seams on the body, a grid on the deck, treads, two-tone glass,
// a white marking and bright metal; buildings get windows and a door instead
// of seams, and roof tiles on the deck.
std::vector<uint16_t> PaintTexture(const Palette& p, Look look) {
  Canvas c;
  c.Fill(0, 0, 63, 63, p.body);
  if (look == Look::Vehicle) {
    c.Frame(1, 1, 62, 62, Shade(p.body, -6));
    c.Fill(1, 30, 62, 32, Shade(p.body, -4));
    for (int32_t x = 8; x < 62; x += 14) c.Fill(x, 36, x + 1, 37, Shade(p.body, 5));
  } else {
    // Gives three rows of windows starting at y 6, 20 and 34, with four in each starting at x 6,
    // 19, 32 and 45. The lowest row ends at y 42, just above the door's top at 44.
    for (int32_t y = 6; y < 40; y += 14)
      for (int32_t x = 6; x < 58; x += 13) c.Fill(x, y, x + 7, y + 8, p.glass);
    c.Fill(24, 44, 39, 63, Shade(p.body, -9));
    c.Fill(1, 60, 62, 62, Shade(p.body, -5));
  }
  c.Fill(0, 64, 63, 127, p.deck);
  for (int32_t k = 64; k < 128; k += (look == Look::Building ? 6 : 16)) c.Fill(0, k, 63, k, Shade(p.deck, -5));
  if (look == Look::Vehicle)
    for (int32_t k = 0; k < 64; k += 16) c.Fill(k, 64, k, 127, Shade(p.deck, -5));
  c.Fill(64, 0, 127, 31, p.track);
  for (int32_t x = 64; x < 128; x += 5) c.Fill(x, 0, x + 1, 31, Shade(p.track, 5));
  c.Fill(64, 32, 127, 47, p.glass);
  c.Fill(64, 48, 127, 63, Shade(p.glass, -6));
  c.Fill(64, 64, 127, 95, p.body);
  // A white diamond marking.
  for (int32_t dy = -10; dy <= 10; ++dy) {
    // The row's half width grows as it nears the middle: 0 at dy -10, 10 at dy 0, so the diamond
    // spans x 86 to 106 at its widest and stays inside the marking cell.
    int32_t half = 10 - (dy < 0 ? -dy : dy);
    c.Fill(96 - half, 80 + dy, 96 + half, 80 + dy, p.mark);
  }
  c.Fill(64, 96, 127, 127, p.metal);
  c.Fill(64, 104, 127, 105, Shade(p.metal, 6));
  return c.px;
}

// Team-pattern weight 18 of 31 (red) through colour-table entry 1 (blue 1)
// on the regions listed; zero (untouched) elsewhere.
std::vector<uint16_t> PaintMask(std::initializer_list<TexRect> regions) {
  Canvas c;
  c.px.assign(kTex * kTex, 0);
  // Widens each region by the two texels it was inset, so the mask covers the whole painted cell
  // and no unmasked rim shows at a face's edge. kBody, 2 to 61, becomes 0 to 63.
  for (const TexRect& r : regions)
    c.Fill(static_cast<int32_t>(r.u0) - 2, static_cast<int32_t>(r.v0) - 2, static_cast<int32_t>(r.u1) + 2,
           static_cast<int32_t>(r.v1) + 2, static_cast<uint16_t>(18 << 10 | 1));
  return c.px;
}

FaceStyle Style(const TexRect& r) { return FaceStyle{r}; }

// Here and in the other models x runs forward, z = 0 is the ground and up is negative z, so the
// tracks reach from -2.6 down to 0 and the hull's top lies at -3.4.
SampleModel Tank() {
  ModelBuilder b;
  b.Box(-7, 7, -4, -2.6f, -2.6f, 0, Style(kTrack), Style(kTrack));
  b.Box(-7, 7, 2.6f, 4, -2.6f, 0, Style(kTrack), Style(kTrack));
  b.Frustum(-6.5f, 6.5f, -2.6f, 2.6f, -5.5f, 4.5f, -2.5f, 2.5f, -3.4f, -0.6f, Style(kBody), Style(kDeck));
  b.Box(-6.8f, -5.6f, -1.8f, 1.8f, -3.0f, -1.2f, Style(kMetal), Style(kMetal));
  return {"tank", b.Finish(kStoredScale),
          PaintTexture({Colour(96, 112, 56), Colour(120, 132, 72), Colour(40, 40, 36), Colour(80, 120, 150),
                        Colour(240, 240, 232), Colour(150, 150, 140)},
                       Look::Vehicle),
          PaintMask({kBody, kDeck})};
}

// Kept apart from the hull because missions attach it as a child model. It is authored in the
// hull's own coordinates, with its underside at z = -3.4 where the hull ends, so a change to the
// hull's height has to be made here too.
SampleModel TankTurret() {
  ModelBuilder b;
  b.Frustum(-3, 2.5f, -2.2f, 2.2f, -2.4f, 1.6f, -1.7f, 1.7f, -5.0f, -3.4f, Style(kBody), Style(kDeck));
  b.PrismX(2.2f, 8.5f, 0, -4.2f, 0.4f, 0.32f, 6, Style(kMetal));
  b.Box(-1.6f, -0.4f, 0.4f, 1.4f, -5.5f, -5.0f, Style(kMetal), Style(kMetal));
  // Borrows the hull's texture so both parts show the same paint; this builds a whole tank just to
  // take its picture.
  return {"tankturret", b.Finish(kStoredScale), Tank().texture, PaintMask({kBody, kDeck})};
}

void Wheels(ModelBuilder& b, std::initializer_list<float> xs, float halfWidth, float radius) {
  for (float x : xs) {
    for (float side : {-1.0f, 1.0f}) {
      // y0 is the outer face and y1 lies 0.9 further in. On the right side the outer value is the
      // larger, so the two are swapped below to hand Box its lower bound first: with half width
      // 2.3 the sides give -2.3 to -1.4 and 1.4 to 2.3.
      float y0 = side * halfWidth, y1 = side * (halfWidth - 0.9f);
      b.Box(x - radius, x + radius, y0 < y1 ? y0 : y1, y0 < y1 ? y1 : y0, -2 * radius, 0, Style(kTrack),
            Style(kTrack));
    }
  }
}

SampleModel Jeep() {
  ModelBuilder b;
  Wheels(b, {-2.6f, 2.6f}, 2.3f, 0.8f);
  b.Box(-4, 1, -2.0f, 2.0f, -2.4f, -0.9f, Style(kBody), Style(kDeck));
  b.Frustum(1, 4, -2.0f, 2.0f, 1, 3.8f, -1.8f, 1.8f, -2.0f, -0.9f, Style(kBody), Style(kBody));
  // The windscreen is one sheet seen from both sides, so the same four corners are added twice.
  // The last point tells which side counts as the inside: here it lies behind the glass, in the
  // next call in front of it.
  b.Quad({1.0f, -1.9f, -2.4f}, {1.0f, 1.9f, -2.4f}, {0.6f, 1.9f, -3.8f}, {0.6f, -1.9f, -3.8f}, {-1, 0, -3},
         Style(kGlass));
  b.Quad({1.0f, -1.9f, -2.4f}, {1.0f, 1.9f, -2.4f}, {0.6f, 1.9f, -3.8f}, {0.6f, -1.9f, -3.8f}, {3, 0, -2.5f},
         Style(kGlass));
  b.Box(-3.4f, -3.0f, -1.9f, 1.9f, -4.0f, -2.4f, Style(kMetal), Style(kMetal));
  return {"jeep", b.Finish(kStoredScale),
          PaintTexture({Colour(104, 120, 64), Colour(88, 100, 56), Colour(32, 32, 32), Colour(110, 150, 190),
                        Colour(240, 240, 232), Colour(160, 160, 150)},
                       Look::Vehicle),
          PaintMask({kBody})};
}

SampleModel Truck() {
  ModelBuilder b;
  Wheels(b, {-4.5f, -2.2f, 4.2f}, 2.5f, 0.9f);
  b.Box(3, 6.5f, -2.3f, 2.3f, -4.2f, -1.2f, Style(kBody), Style(kDeck));
  // The glass stands at x = 6.55, a little ahead of the cab's front at 6.5. In the same plane the
  // two faces would fight for the same pixels.
  b.Quad({6.55f, -2.0f, -3.9f}, {6.55f, 2.0f, -3.9f}, {6.55f, 2.0f, -2.8f}, {6.55f, -2.0f, -2.8f}, {5, 0, -3},
         Style(kGlass));
  b.Box(-6.5f, 2.8f, -2.5f, 2.5f, -5.2f, -1.4f, Style(kMark), Style(kDeck));
  return {"truck", b.Finish(kStoredScale),
          PaintTexture({Colour(112, 104, 64), Colour(128, 120, 80), Colour(32, 32, 32), Colour(110, 150, 190),
                        Colour(240, 240, 232), Colour(150, 150, 140)},
                       Look::Vehicle),
          PaintMask({kBody})};
}

SampleModel Ship() {
  ModelBuilder b;
  // The hull: a pointed bow at +x, the deck at z = -2.2, the waterline at 0.
  const std::vector<Vec3> deck = {{-10, -3, -2.2f}, {6, -3, -2.2f}, {11, 0, -2.6f}, {6, 3, -2.2f}, {-10, 3, -2.2f}};
  const std::vector<Vec3> keel = {{-9.5f, -2.2f, 0}, {6, -2.2f, 0}, {10, 0, 0}, {6, 2.2f, 0}, {-9.5f, 2.2f, 0}};
  const Vec3 inside{0, 0, -1.1f};
  // Joins each deck edge to the keel edge below it. The index wraps, so the last pass, from corner
  // 4 back to 0, closes the stern. Both outlines need the same number of corners in the same
  // order.
  for (size_t k = 0; k < deck.size(); ++k) {
    size_t n = (k + 1) % deck.size();
    b.Quad(deck[k], deck[n], keel[n], keel[k], inside, Style(kBody));
  }
  FaceStyle top = Style(kDeck);
  // Covers the five-cornered outline with a fan of three triangles from corner 0, which works
  // because the outline is convex. The trailing numbers are texel positions within kDeck. The keel
  // is closed the same way, and the shared inside point makes the two faces look in opposite
  // directions.
  for (size_t k = 1; k + 1 < deck.size(); ++k)
    b.Triangle(deck[0], deck[k], deck[k + 1], inside, top, 4, 68, 60, 68, 60, 124);
  for (size_t k = 1; k + 1 < keel.size(); ++k)
    b.Triangle(keel[0], keel[k], keel[k + 1], inside, top, 4, 68, 60, 68, 60, 124);
  b.Box(-6, 0.5f, -1.8f, 1.8f, -4.6f, -2.2f, Style(kMark), Style(kDeck));
  b.Box(-3.5f, 0.0f, -1.4f, 1.4f, -6.2f, -4.6f, Style(kGlass), Style(kDeck));
  b.Box(-2.2f, -1.8f, -0.2f, 0.2f, -10.0f, -6.2f, Style(kMetal), Style(kMetal));
  b.Box(3.5f, 5.5f, -1.0f, 1.0f, -3.2f, -2.2f, Style(kMetal), Style(kMetal));
  b.PrismX(5.5f, 9.5f, 0, -2.8f, 0.25f, 0.2f, 5, Style(kMetal));
  return {"gunboat", b.Finish(kStoredScale),
          PaintTexture({Colour(120, 128, 136), Colour(150, 140, 120), Colour(40, 40, 48), Colour(90, 130, 170),
                        Colour(236, 236, 236), Colour(170, 170, 176)},
                       Look::Vehicle),
          PaintMask({kBody})};
}

SampleModel Helicopter() {
  ModelBuilder b;
  b.Frustum(-3.2f, 3.2f, -1.7f, 1.7f, -2.6f, 2.0f, -1.4f, 1.4f, -4.2f, -1.2f, Style(kBody), Style(kDeck));
  b.Quad({3.25f, -1.5f, -3.9f}, {3.25f, 1.5f, -3.9f}, {3.25f, 1.5f, -2.0f}, {3.25f, -1.5f, -2.0f}, {2, 0, -3},
         Style(kGlass));
  b.PrismX(-11, -3.0f, 0, -3.4f, 0.35f, 0.8f, 5, Style(kBody));
  b.Plate({{-11, 0, -3.4f}, {-9.6f, 0, -3.4f}, {-10.4f, 0, -6.0f}, {-11.4f, 0, -6.0f}}, Style(kBody));
  b.Box(-0.4f, 0.4f, -0.4f, 0.4f, -4.9f, -4.2f, Style(kMetal), Style(kMetal));
  // The rotor is two long strips crossing at the origin, at z = -5.0, just clear of the hub's top
  // at -4.9.
  b.Plate({{-9, -0.35f, -5.0f}, {9, -0.35f, -5.0f}, {9, 0.35f, -5.0f}, {-9, 0.35f, -5.0f}}, Style(kTrack));
  b.Plate({{-0.35f, -9, -5.0f}, {0.35f, -9, -5.0f}, {0.35f, 9, -5.0f}, {-0.35f, 9, -5.0f}}, Style(kTrack));
  for (float y : {-1.8f, 1.8f}) b.Box(-3.2f, 3.4f, y - 0.15f, y + 0.15f, -0.3f, 0, Style(kMetal), Style(kMetal));
  return {"chopper", b.Finish(kStoredScale),
          PaintTexture({Colour(88, 104, 72), Colour(100, 116, 80), Colour(28, 28, 28), Colour(120, 170, 210),
                        Colour(240, 240, 232), Colour(150, 150, 150)},
                       Look::Vehicle),
          PaintMask({kBody, kDeck})};
}

SampleModel Plane() {
  ModelBuilder b;
  b.PrismX(-7, 6, 0, -2.0f, 0.9f, 1.1f, 6, Style(kBody));
  // The nose starts at x = 6 with radius 1.1, exactly where and as wide as the fuselage ends;
  // change one call and the other must follow or a step appears.
  b.PrismX(6, 9.5f, 0, -2.0f, 1.1f, 0.1f, 6, Style(kMetal));
  b.Frustum(1.5f, 4.8f, -0.6f, 0.6f, 2.2f, 4.2f, -0.4f, 0.4f, -3.6f, -2.8f, Style(kGlass), Style(kGlass));
  b.Plate({{3.5f, -1.0f, -1.9f}, {-2.5f, -7.5f, -1.9f}, {-4.0f, -7.5f, -1.9f}, {-3.0f, -1.0f, -1.9f}},
          Style(kDeck));
  // The mirror image of the wing before it. Mirroring reverses the direction in which corners run
  // round a face, so they are also listed in the opposite order to keep both wings facing the same
  // way. The tailplanes follow the same rule.
  b.Plate({{3.5f, 1.0f, -1.9f}, {-3.0f, 1.0f, -1.9f}, {-4.0f, 7.5f, -1.9f}, {-2.5f, 7.5f, -1.9f}},
          Style(kDeck));
  b.Plate({{-4.5f, 0, -2.9f}, {-7, 0, -2.9f}, {-7.5f, 0, -5.6f}, {-6.5f, 0, -5.6f}}, Style(kBody));
  b.Plate({{-5, -0.5f, -2.0f}, {-7, -0.5f, -2.0f}, {-7.5f, -3.2f, -2.0f}, {-6.6f, -3.2f, -2.0f}}, Style(kDeck));
  b.Plate({{-5, 0.5f, -2.0f}, {-6.6f, 3.2f, -2.0f}, {-7.5f, 3.2f, -2.0f}, {-7, 0.5f, -2.0f}}, Style(kDeck));
  return {"fighter", b.Finish(kStoredScale),
          PaintTexture({Colour(136, 144, 152), Colour(112, 120, 128), Colour(40, 40, 40), Colour(60, 80, 110),
                        Colour(250, 250, 250), Colour(180, 180, 186)},
                       Look::Vehicle),
          PaintMask({kDeck})};
}

Palette BuildingPalette() {
  return {Colour(184, 168, 136), Colour(150, 60, 44), Colour(60, 56, 52), Colour(70, 90, 120),
          Colour(240, 240, 232), Colour(160, 160, 160)};
}

SampleModel Depot() {
  ModelBuilder b;
  b.Box(-9, 9, -7, 7, -7, 0, Style(kBody), Style(kDeck));
  // The roof starts at the walls' top, z = -7, rises to -11 and overhangs the walls by 0.5 on each
  // side.
  b.Roof(-9.5f, 9.5f, -7.5f, 7.5f, -7, -11, Style(kDeck), Style(kBody));
  return {"depot", b.Finish(kStoredScale), PaintTexture(BuildingPalette(), Look::Building), PaintMask({kMark})};
}

SampleModel Headquarters() {
  ModelBuilder b;
  b.Box(-11, 11, -10, 10, -8, 0, Style(kBody), Style(kDeck));
  b.Box(-4, 4, -4, 4, -16, -8, Style(kBody), Style(kDeck));
  b.Box(-0.3f, 0.3f, -0.3f, 0.3f, -22, -16, Style(kMetal), Style(kMetal));
  b.Plate({{0, 0, -22}, {-3.5f, 0, -22}, {-3.5f, 0, -19.8f}, {0, 0, -19.8f}}, Style(kMark));
  return {"headquarters", b.Finish(kStoredScale), PaintTexture(BuildingPalette(), Look::Building),
          PaintMask({kMark})};
}

SampleModel Wall() {
  ModelBuilder b;
  b.Box(-10, 10, -1.2f, 1.2f, -4, 0, Style(kMetal), Style(kMetal));
  for (float x = -9; x <= 9; x += 3) b.Box(x - 0.6f, x + 0.6f, -1.2f, 1.2f, -5, -4, Style(kMetal), Style(kMetal));
  // The empty mask means no team pattern, and WriteSampleModels then writes no mask file for the
  // wall.
  return {"wall", b.Finish(kStoredScale), PaintTexture(BuildingPalette(), Look::Building), {}};
}

// A radar station: a hut and a mast holding a dish that turns. Its nine
// keyframes turn the dish (and its feed arm) a full circle about the mast,
// frame 8 standing where frame 0 stands, so a loop that returns from the last
// frame to frame 1 turns on without a jump.
SampleModel Radar() {
  ModelBuilder b;
  b.Box(-5, 5, -5, 5, -4, 0, Style(kBody), Style(kDeck));
  b.Box(-0.6f, 0.6f, -0.6f, 0.6f, -15, -4, Style(kMetal), Style(kMetal));
  // Finishes the half-built model just to count the vertices of the hut and mast. Everything added
  // later gets a higher index, so fixed divides what stands still from what turns; new still parts
  // must go above this line and turning ones below it.
  const uint32_t fixed = b.Finish(kStoredScale).VertexCount();
  b.Box(-1.4f, -0.7f, -7, 7, -20, -13, Style(kMark), Style(kMark));
  b.PrismX(-0.7f, 4.0f, 0, -16.5f, 0.3f, 0.2f, 5, Style(kMetal));
  SampleModel m{"radar", b.Finish(kStoredScale), PaintTexture(BuildingPalette(), Look::Building),
                PaintMask({kBody})};
  constexpr uint32_t kFrames = RADAR_KEYFRAMES;
  m.model.frameCount = kFrames;
  for (uint32_t f = 0; f < kFrames; ++f) {
    // Dividing by one less than the frame count makes the last frame a full turn: with nine frames
    // each step is 45 degrees.
    const double a = 2.0 * 3.14159265358979 * static_cast<double>(f) / static_cast<double>(kFrames - 1);
    const float c = static_cast<float>(std::cos(a)), sn = static_cast<float>(std::sin(a));
    for (uint32_t i = 0; i < m.model.VertexCount(); ++i) {
      const float x = m.model.vertices[i * 3], y = m.model.vertices[i * 3 + 1], z = m.model.vertices[i * 3 + 2];
      // Every frame stores all vertices, the still ones included, as x, y, z in vertex order. The
      // first and last frames copy the resting position instead of rotating it, since the sine of
      // a computed full turn is not exactly 0 and the loop's ends would differ slightly. At 90
      // degrees a dish point (x, y) moves to (-y, x); the mast stands at the origin, so no offset
      // is needed.
      if (i < fixed || f == 0 || f == kFrames - 1) m.model.keyframes.insert(m.model.keyframes.end(), {x, y, z});
      else m.model.keyframes.insert(m.model.keyframes.end(), {x * c - y * sn, x * sn + y * c, z});
    }
  }
  return m;
}

}  // namespace

// Builds and paints every model afresh on each call, so a caller that needs several should keep
// the list.
std::vector<SampleModel> SampleModels() {
  return {Tank(),  TankTurret(),   Jeep(), Truck(), Ship(), Helicopter(), Plane(), Depot(), Headquarters(),
          Wall(), Radar()};
}

// Returns a copy of the match. An unknown name ends the program instead of reporting an error, so
// pass only names that SampleModels gives.
SampleModel SampleModelNamed(const char* name) {
  for (SampleModel& m : SampleModels())
    if (std::strcmp(m.name, name) == 0) return m;
  std::fprintf(stderr, "no sample model %s\n", name);
  std::abort();
}

namespace {

// Pattern slot n: row 0 the colour table (entry 1 the team colour), below it
// a 32 x 32 tile of light and dark blotches.
std::vector<uint16_t> CammoPattern(int32_t n) {
  const uint16_t teams[4] = {Colour(96, 140, 248), Colour(248, 96, 80), Colour(240, 220, 96),
                             Colour(232, 232, 232)};
  std::vector<uint16_t> px(32 * 33, Colour(200, 200, 200));
  // The first team colour has the same channels as the riflemen's kPlayerTeam in the mission
  // parts, so change both together. Masking with 3 keeps any n inside the four entries.
  px[1] = teams[n & 3];
  for (int32_t y = 0; y < 32; ++y) {
    for (int32_t x = 0; x < 32; ++x) {
      const int32_t a = (x - 9) * (x - 9) + (y - 10) * (y - 10);
      const int32_t b = (x - 24) * (x - 24) + (y - 22) * (y - 22) * 2;
      // The tile starts one row down because row 0 is the colour table. The blotches are a circle
      // about (9, 10), a little over 6 texels in radius, and an ellipse about (24, 22), flattened
      // because its y distance counts double.
      px[(y + 1) * 32 + x] = a < 40 || b < 60 ? Colour(130, 130, 130) : Colour(230, 230, 230);
    }
  }
  return px;
}

// A soft dark ellipse; texel 0 outside it casts nothing.
std::vector<uint16_t> ShadowImage(int32_t n) {
  std::vector<uint16_t> px(kTex * kTex, 0);
  // Only the height depends on n: picture 0 is a circle of radius 60, and picture 31 is still 60
  // across but 29 high. n must stay below 60 or the height reaches zero. The centre 63.5 is the
  // middle of texels 0 to 127.
  const float rx = 60.0f, ry = 60.0f - static_cast<float>(n);
  for (int32_t y = 0; y < kTex; ++y) {
    for (int32_t x = 0; x < kTex; ++x) {
      const float dx = (static_cast<float>(x) - 63.5f) / rx, dy = (static_cast<float>(y) - 63.5f) / ry;
      if (dx * dx + dy * dy <= 1.0f) px[y * kTex + x] = Colour(16, 16, 16);
    }
  }
  return px;
}

bool Write16(const std::string& path, uint16_t w, uint16_t h, const std::vector<uint16_t>& px,
             std::string* error) {
  return WriteFileBytes(path, MakeTarga16(w, h, px, true), error);
}

}  // namespace

std::vector<SourceModelSample> SourceModelSamples() {
  // Each entry gives the file name, the model it copies and the format. The names differ from the
  // models' own because both sets go into one folder and would otherwise overwrite each other's
  // textures.
  return {{"jeeplwo", "jeep", ".LWO"}, {"chopperase", "chopper", ".ASE"}, {"truckkmd", "truck", ".KMD"}};
}

// Gives the model as its source file is meant to carry it, with the animation or rounding that
// format brings. The LWO sample passes through unchanged.
BseModel SourceSampleTwin(const SourceModelSample& sample) {
  BseModel m = SampleModelNamed(sample.twin).model;
  if (std::strcmp(sample.extension, ".ASE") == 0) {
    // Four keyframes: the chopper lifting off, a little higher each frame.
    m.frameCount = 4;
    m.keyframes.clear();
    for (uint32_t f = 0; f < m.frameCount; ++f)
      for (uint32_t i = 0; i < m.VertexCount(); ++i)
        m.keyframes.insert(m.keyframes.end(), {m.vertices[i * 3], m.vertices[i * 3 + 1],
                                               m.vertices[i * 3 + 2] - static_cast<float>(f) * 1.5f * m.scale});
  }
  // KMD stores whole texels, each 1/127 of a 128-texel texture.
  if (std::strcmp(sample.extension, ".KMD") == 0)
    for (float& uv : m.uvs) uv = static_cast<float>(std::lround(uv * 127.0f)) / 127.0f;
  return m;
}

namespace {

bool WriteSourceSample(const std::string& dir, const SourceModelSample& sample, std::string* error) {
  const SampleModel twin = SampleModelNamed(sample.twin);
  const BseModel model = SourceSampleTwin(sample);
  const std::string base = dir + sample.name;
  if (!Write16(base + ".TGA", kTex, kTex, twin.texture, error)) return false;
  if (std::strcmp(sample.extension, ".LWO") == 0) {
    // The texture coordinates go into a .uv file of their own beside the model, so the LWO sample
    // is complete only when both writes succeed.
    const std::string uv = MakeUvFile(UvFromBse(model));
    return WriteFileBytes(base + ".LWO", MakeLwobFile(LwobFromBse(model)), error) &&
           WriteFileBytes(base + ".uv", std::vector<uint8_t>(uv.begin(), uv.end()), error);
  }
  if (std::strcmp(sample.extension, ".ASE") == 0) {
    const std::string text = MakeAseFile(AseFromBse(model, sample.twin, std::string(sample.name) + ".tga"));
    return WriteFileBytes(base + ".ASE", std::vector<uint8_t>(text.begin(), text.end()), error);
  }
  // Any extension not handled above ends here and is written as KMD, so a new format needs its own
  // branch before this line.
  return WriteFileBytes(base + ".KMD", MakeKmdFile(KmdFromBse(model)), error);
}

}  // namespace

bool WriteSampleModels(const std::string& root, std::string* error) {
  const std::string dir = root + "/data/models/";
  std::error_code ec;
  // The form taking an error code does not throw, and a folder that already exists is no error. A
  // folder that could not be made shows up as the failure of the first write into it.
  std::filesystem::create_directories(dir, ec);
  for (const SampleModel& m : SampleModels()) {
    const std::string base = dir + m.name;
    if (!WriteBseFile(base + ".BSE", m.model, error)) return false;
    if (!Write16(base + ".TGA", kTex, kTex, m.texture, error)) return false;
    // The mask takes the model's name plus "a", as in tanka.TGA beside tank.TGA.
    if (!m.mask.empty() && !Write16(base + "a.TGA", kTex, kTex, m.mask, error)) return false;
  }
  for (const SourceModelSample& sample : SourceModelSamples())
    if (!WriteSourceSample(dir, sample, error)) return false;
  // The editor's menu picture, which the editor-menu stub (-E1) must find.
  std::filesystem::create_directories(root + "/data/editor", ec);
  if (!Write16(root + "/data/editor/menu.tga", 32, 16, std::vector<uint16_t>(32 * 16, Colour(40, 40, 48)), error))
    return false;
  // These four names are the ones AddCammoTextures puts into a mission's header, so the count and
  // spelling must match there.
  for (int32_t n = 0; n < 4; ++n) {
    if (!Write16(dir + "cammo" + std::to_string(n) + ".tga", 32, 33, CammoPattern(n), error)) return false;
  }
  // Thirty-two pictures keep n at 0 to 31, within what ShadowImage can draw.
  for (int32_t n = 0; n < 32; ++n) {
    if (!Write16(dir + "shadow" + std::to_string(n) + ".tga", kTex, kTex, ShadowImage(n), error)) return false;
  }
  return true;
}
