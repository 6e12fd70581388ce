#include "effect_art.h"

#include "art_canvas.h"

namespace {

// Keeps about keep / 16 of the pixels, in a fixed scatter: how a keyed
// sprite fades.
bool Kept(int32_t x, int32_t y, int32_t f, int32_t keep) {
  return static_cast<int32_t>(ArtGrain(x, y, 100 + static_cast<uint32_t>(f)) & 15) < keep;
}

Canvas Blast(int32_t s, int32_t f, int32_t n) {
  Canvas c(s, s, ART_KEY);
  const int32_t r = s / 2 - 1, cx = s / 2, cy = s / 2;
  const int32_t age = n > 1 ? f * 16 / (n - 1) : 0;  // 0 new .. 16 spent
  for (int32_t y = 0; y < s; ++y)
    for (int32_t x = 0; x < s; ++x) {
      const int32_t dx = x - cx, dy = y - cy, d2 = dx * dx + dy * dy;
      const int32_t wobble = static_cast<int32_t>(ArtGrain(x / 2, y / 2, 7) % 4);
      if (d2 > (r - wobble / 2) * (r - wobble / 2) + r) continue;
      if (!Kept(x, y, f, 16 - age * 3 / 4)) continue;
      const int32_t t = r > 0 ? d2 * 16 / (r * r + 1) : 0;  // 0 centre .. 16 rim
      uint16_t col = ArtMix(ArtRgb(255, 250, 200), ArtRgb(250, 140, 30), t + age / 2);
      if (t + age > 20) col = ArtMix(ArtRgb(200, 60, 20), ArtRgb(60, 50, 45), (t + age - 20) * 2);
      c.Put(x, y, col);
    }
  return c;
}

Canvas Smoke(int32_t s, int32_t f, int32_t n, uint16_t grey) {
  Canvas c(s, s, ART_KEY);
  const int32_t age = n > 1 ? f * 16 / (n - 1) : 0;
  // Three puffs that rise and drift right as the frames go by.
  for (int32_t k = 0; k < 3; ++k) {
    const int32_t pr = s / 4 + k % 2 + 1;
    const int32_t px = s / 3 + k * s / 6 + f * s / (4 * (n + 1));
    const int32_t py = s - pr - 1 - k * s / 5 - f * s / (3 * (n + 1));
    for (int32_t y = py - pr; y <= py + pr; ++y)
      for (int32_t x = px - pr; x <= px + pr; ++x) {
        const int32_t d2 = (x - px) * (x - px) + (y - py) * (y - py);
        if (d2 > pr * pr || !Kept(x, y, f, 15 - age / 2)) continue;
        c.Put(x, y, ArtShade(grey, (y < py ? 2 : -1) + static_cast<int32_t>(ArtGrain(x, y, 3) % 3) - 1));
      }
  }
  return c;
}

Canvas Fire(int32_t s, int32_t f) {
  Canvas c(s, s, ART_KEY);
  for (int32_t x = 1; x < s - 1; ++x) {
    const int32_t top = s / 3 + static_cast<int32_t>(ArtGrain(x, f, 41) % static_cast<uint32_t>(s / 2 + 1));
    const int32_t edge = x < s / 2 ? x : s - 1 - x;
    for (int32_t y = top + (s / 2 - edge) / 2; y < s; ++y) {
      const int32_t t = (y - top) * 16 / (s - top + 1);
      c.Put(x, y, ArtMix(ArtRgb(255, 240, 120), ArtRgb(220, 60, 10), 16 - t));
    }
  }
  return c;
}

Canvas Debris(int32_t s, int32_t f) {
  Canvas c(s, s, ART_KEY);
  for (int32_t k = 0; k < 6; ++k) {
    const int32_t x = static_cast<int32_t>(ArtGrain(k, f, 51) % static_cast<uint32_t>(s));
    const int32_t y = static_cast<int32_t>(ArtGrain(k, f, 52) % static_cast<uint32_t>(s));
    c.Put(x, y, k % 2 ? ArtRgb(90, 80, 70) : ArtRgb(160, 150, 130));
  }
  return c;
}

Canvas Crater(int32_t s) {
  Canvas c(s, s, ART_KEY);
  const int32_t r = s / 2 - 1;
  c.Disc(s / 2, s / 2, r, ArtRgb(70, 55, 35));
  c.Disc(s / 2, s / 2, r * 2 / 3, ArtRgb(40, 30, 20));
  c.Disc(s / 2 - 1, s / 2 - 1, r / 3, ArtRgb(25, 20, 15));
  c.Grain(0, 0, s, s, 2, 61);
  c.px[0] = ART_KEY;
  return c;
}

Canvas Splash(int32_t s, int32_t f, int32_t n) {
  Canvas c(s, s, ART_KEY);
  const int32_t r = s / 2 - 1, ring = r * (f + 1) / (n + 1) + 1;
  for (int32_t y = 0; y < s; ++y)
    for (int32_t x = 0; x < s; ++x) {
      const int32_t dx = x - s / 2, dy = y - s / 2, d2 = dx * dx + dy * dy;
      const bool onRing = d2 <= ring * ring + ring && d2 >= (ring - 2) * (ring - 2);
      const bool spray = f < n / 2 + 1 && d2 <= (r / 3) * (r / 3) && Kept(x, y, f, 9);
      if ((onRing && Kept(x, y, f, 14 - 2 * f)) || spray) c.Put(x, y, spray ? ArtRgb(250, 250, 255) : ArtRgb(190, 220, 250));
    }
  return c;
}

// A burnt-out tank seen from above: a blackened hull with its tracks, the
// turret knocked askew, a scorch about it.
Canvas Wreck(int32_t s) {
  Canvas c(s, s, ART_KEY);
  for (int32_t y = 0; y < s; ++y)
    for (int32_t x = 0; x < s; ++x) {
      const int32_t dx = x - s / 2, dy = y - s / 2;
      if (dx * dx + dy * dy <= (s / 2 - 1) * (s / 2 - 1) && Kept(x, y, 0, 9)) c.Put(x, y, ArtRgb(35, 30, 25));
    }
  const int32_t hw = s * 5 / 8, hh = s * 3 / 8, hx = (s - hw) / 2, hy = (s - hh) / 2;
  c.Fill(hx, hy - 1, hw, 2, ArtRgb(30, 30, 30));       // the tracks
  c.Fill(hx, hy + hh - 1, hw, 2, ArtRgb(30, 30, 30));
  c.Fill(hx + 1, hy + 1, hw - 2, hh - 2, ArtRgb(60, 55, 50));  // the hull
  c.Disc(s / 2 + 1, s / 2 - 1, hh / 3, ArtRgb(45, 40, 38));   // the turret, askew
  c.Line(s / 2 + 1, s / 2 - 1, s / 2 + hw / 2 + 1, s / 2 - hh / 2 - 1, ArtRgb(40, 38, 36));
  c.Grain(0, 0, s, s, 2, 71);
  for (int32_t k = 0; k < 4; ++k)
    c.Put(hx + 2 + static_cast<int32_t>(ArtGrain(k, 0, 72) % static_cast<uint32_t>(hw - 4)),
          hy + 2 + static_cast<int32_t>(ArtGrain(k, 1, 72) % static_cast<uint32_t>(hh - 3)), ArtRgb(200, 90, 30));
  c.px[0] = ART_KEY;
  return c;
}

// The world draws effects without keying plain frames, so they are stored
// paletted, the clear pixels on palette entry 0 (the key); a picture of more
// than 255 colours loses the lowest bit of each channel until it fits.
SpriteFrameSpec KeyedFrame(const Canvas& c) {
  SpriteFrameSpec spec;
  spec.width = static_cast<uint32_t>(c.w);
  spec.height = static_cast<uint32_t>(c.h);
  spec.keyFirst = true;
  for (uint16_t mask = 0x7FFF;; mask = static_cast<uint16_t>(mask & (mask << 1) & 0x7BDE)) {
    spec.palette.assign(1, 0);
    spec.indexes.clear();
    bool fits = true;
    for (uint16_t p : c.px) {
      if (p == ART_KEY) {
        spec.indexes.push_back(0);
        continue;
      }
      const uint16_t q = static_cast<uint16_t>(p & mask);
      size_t i = 1;
      while (i < spec.palette.size() && spec.palette[i] != q) ++i;
      if (i == spec.palette.size()) spec.palette.push_back(q);
      if (spec.palette.size() > 255) {
        fits = false;
        break;
      }
      spec.indexes.push_back(static_cast<uint8_t>(i));
    }
    if (fits) break;
  }
  spec.alpha.assign(spec.indexes.size(), 31);
  for (size_t i = 0; i < spec.indexes.size(); ++i)
    if (spec.indexes[i] == 0) spec.alpha[i] = 0;
  return spec;
}

}  // namespace

std::vector<SpriteFrameSpec> EffectFrames(EffectLook look, uint32_t first, uint32_t grow, int32_t frames) {
  std::vector<SpriteFrameSpec> out;
  for (int32_t f = 0; f < frames; ++f) {
    int32_t s = static_cast<int32_t>(first + grow * static_cast<uint32_t>(f));
    if (s < 3) s = 3;
    Canvas c(1, 1, ART_KEY);
    switch (look) {
      case EffectLook::BLAST: c = Blast(s, f, frames); break;
      case EffectLook::DEBRIS: c = Debris(s, f); break;
      case EffectLook::SMOKE: c = Smoke(s, f, frames, ArtRgb(150, 150, 150)); break;
      case EffectLook::BILLOW: c = Smoke(s, f, frames, ArtRgb(70, 68, 66)); break;
      case EffectLook::FIRE: c = Fire(s, f); break;
      case EffectLook::CRATER: c = Crater(s); break;
      case EffectLook::SPLASH: c = Splash(s, f, frames); break;
      case EffectLook::WRECK: c = Wreck(s); break;
    }
    c.px[0] = ART_KEY;  // the corner stays clear whatever the drawing reaches
    out.push_back(KeyedFrame(c));
  }
  return out;
}

std::vector<uint16_t> ProjectilePicture(int32_t w, uint16_t colour) {
  Canvas c(w, w, ART_KEY);
  c.Disc(w / 2, w / 2, w / 2, ArtShade(colour, -4));
  c.Disc(w / 2, w / 2, w / 3, colour);
  c.Disc(w / 2, w / 2, w / 6, ArtRgb(255, 255, 230));
  c.px[0] = ART_KEY;
  return c.px;
}
