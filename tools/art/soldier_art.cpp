#include "art/soldier_art.h"

#include <cmath>

#include "art/art_canvas.h"
#include "formats/image_writers.h"

namespace {

constexpr float kPi = 3.14159265f;

// How far each foot is ahead of the hips in a frame: level when standing,
// then one stride forward and back.
constexpr float kStride[SOLDIER_FRAMES] = {0.0f, 3.0f, 0.0f, -3.0f, 0.0f};

struct Pose {
  float cx, cy;  // the figure's centre
  float fx, fy;  // ahead, on screen (y grows downward)
  float rx, ry;  // to the figure's right
  int32_t X(float ahead, float right) const { return static_cast<int32_t>(std::lround(cx + fx * ahead + rx * right)); }
  int32_t Y(float ahead, float right) const { return static_cast<int32_t>(std::lround(cy + fy * ahead + ry * right)); }
};

Pose PoseOf(int32_t direction) {
  const float a = static_cast<float>(direction) * kPi / 4.0f;
  const float c = static_cast<float>(SOLDIER_SIZE / 2);
  const float fx = std::cos(a), fy = -std::sin(a);
  return {c, c, fx, fy, -fy, fx};
}

void Blob(Canvas* c, const Pose& p, float ahead, float right, int32_t r, uint16_t colour) {
  c->Disc(p.X(ahead, right), p.Y(ahead, right), r, colour);
}

void Bar(Canvas* c, const Pose& p, float a0, float r0, float a1, float r1, uint16_t colour) {
  c->Line(p.X(a0, r0), p.Y(a0, r0), p.X(a1, r1), p.Y(a1, r1), colour);
}

}  // namespace

std::vector<uint16_t> SoldierFrame(int32_t direction, int32_t frame, uint16_t team) {
  Canvas c(SOLDIER_SIZE, SOLDIER_SIZE, ART_KEY);
  const Pose p = PoseOf(direction);
  const float s = kStride[frame >= 0 && frame < SOLDIER_FRAMES ? frame : 0];
  const uint16_t boots = ArtRgb(40, 34, 24), pack = ArtShade(team, -6), helmet = ArtRgb(74, 88, 50);
  // Feet first, so the body covers their heels; the arms swing against them.
  Blob(&c, p, 1.0f + s, -2.2f, 1, boots);
  Blob(&c, p, 1.0f - s, 2.2f, 1, boots);
  for (float a : {-0.5f, 0.5f}) Bar(&c, p, a, -4.5f, a, 4.5f, ArtShade(team, -3));  // the shoulders
  for (float r : {-1.5f, 1.5f}) Blob(&c, p, -0.5f, r, 3, team);
  Blob(&c, p, -2.5f, 0.0f, 2, pack);
  Blob(&c, p, -s * 0.6f, -4.0f, 1, ArtShade(team, 2));  // the free arm swings
  // The rifle held ahead in both hands, muzzle forward.
  for (float r : {2.5f, 3.0f}) Bar(&c, p, 0.0f, r, 8.0f, r - 1.5f, ArtRgb(30, 26, 22));
  Blob(&c, p, 2.0f, 3.0f, 1, ArtShade(team, 4));
  Blob(&c, p, 0.4f, 0.0f, 2, helmet);
  c.Put(p.X(1.2f, -0.8f), p.Y(1.2f, -0.8f), ArtShade(helmet, 6));
  c.px[0] = ART_KEY;
  return c.px;
}

std::vector<SpriteFrameSpec> SoldierSpriteSet(int32_t direction, uint16_t team) {
  std::vector<SpriteFrameSpec> frames;
  for (int32_t f = 0; f < SOLDIER_FRAMES; ++f) {
    SpriteFrameSpec picture, mask;
    picture.width = mask.width = SOLDIER_SIZE;
    picture.height = mask.height = SOLDIER_SIZE;
    picture.pixels = SoldierFrame(direction, f, team);
    // Opaque on the figure, clear around it; the clear pixels go black so a
    // filtered edge shows no key colour.
    for (uint16_t& px : picture.pixels) {
      mask.pixels.push_back(px == ART_KEY ? 0 : 0x7FFF);
      if (px == ART_KEY) px = 0;
    }
    frames.push_back(picture);
    frames.push_back(mask);
  }
  return frames;
}

bool WriteSoldierSprites(const std::string& art, const std::string& prefix, uint16_t team, std::string* error) {
  for (int32_t d = 0; d < SOLDIER_DIRECTIONS; ++d) {
    const std::string path = art + prefix + std::to_string(d) + ".spt";
    if (!WriteFileBytes(path, MakeSpriteAnimation(SoldierSpriteSet(d, team), SpriteStorage::Plain), error)) return false;
  }
  return true;
}

std::vector<std::string> SoldierResourceLines(const std::string& dataArt, const std::string& prefix,
                                              const std::string& icon) {
  std::vector<std::string> lines;
  for (int32_t d = 0; d < SOLDIER_DIRECTIONS; ++d)
    lines.push_back("2DSPTANIM " + dataArt + prefix + std::to_string(d) + ".spt " + std::to_string(d));
  lines.push_back("2DFRAMES " + std::to_string(SOLDIER_FRAMES));
  lines.push_back("ACTION 0 1 " + std::to_string(SOLDIER_FRAMES) + " 0 3");
  lines.push_back("ICON " + dataArt + icon);
  return lines;
}
