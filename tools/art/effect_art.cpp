#include "effect_art.h"

#include "art_canvas.h"

namespace {

// Keeps about keep / 16 of the pixels, in a fixed scatter: how a keyed
// sprite fades.
bool Kept(int32_t x, int32_t y, int32_t f, int32_t keep) {
  return static_cast<int32_t>(ArtGrain(x, y, 100 + static_cast<uint32_t>(f)) & 15) < keep;
}

// A fireball: a white-hot core in orange flame with a ragged red rim; as it
// ages the core shrinks and cools and the rim turns to dark smoke that thins
// out, so the last frames are a sooty ring breaking up.
Canvas Blast(int32_t s, int32_t f, int32_t n) {
  Canvas c(s, s, ART_KEY);
  const int32_t r = s / 2 - 1, cx = s / 2, cy = s / 2;
  const int32_t age = n > 1 ? f * 16 / (n - 1) : 0;  // 0 new .. 16 spent
  for (int32_t y = 0; y < s; ++y)
    for (int32_t x = 0; x < s; ++x) {
      const int32_t dx = x - cx, dy = y - cy, d2 = dx * dx + dy * dy;
      const int32_t wobble = static_cast<int32_t>(ArtGrain(x / 2, y / 2, 7) % 4);
      const int32_t edge = r - wobble / 2;
      if (d2 > edge * edge + r) continue;
      const int32_t t = r > 0 ? d2 * 16 / (r * r + 1) : 0;  // 0 centre .. 16 rim
      // Only the outer part is ragged; the spent frames thin out all over.
      if (t > 11 && !Kept(x, y, f, 16 - (t - 11) * 2)) continue;
      if (age > 9 && !Kept(x, y, f + 8, 16 - (age - 9) * 2)) continue;
      const int32_t heat = t + age;  // 0 white .. 32 soot
      uint16_t col;
      if (heat < 8) col = ArtMix(ArtRgb(255, 252, 220), ArtRgb(255, 210, 80), heat * 2);
      else if (heat < 16) col = ArtMix(ArtRgb(255, 210, 80), ArtRgb(240, 110, 20), (heat - 8) * 2);
      else if (heat < 22) col = ArtMix(ArtRgb(240, 110, 20), ArtRgb(150, 40, 15), (heat - 16) * 16 / 6);
      else col = ArtMix(ArtRgb(110, 50, 30), ArtRgb(55, 50, 48), (heat - 22) * 16 / 10);
      c.Put(x, y, ArtShade(col, static_cast<int32_t>(ArtGrain(x, y, 9) % 3) - 1));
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

// Flames at the foot of a picture twice their height, and above them dark
// smoke rising and drifting off to the right, puff by puff, thinning as it
// climbs; the frames loop, so the smoke keeps coming while the fire burns.
Canvas Fire(int32_t s, int32_t f, int32_t n) {
  const int32_t span = 2 * s;  // how high the smoke climbs above the flames
  const int32_t w = 2 * s, h = span + s;
  Canvas c(w, h, ART_KEY);
  const int32_t frames = n > 0 ? n : 1;
  for (int32_t k = 0; k < 3; ++k) {
    const int32_t rise = (k * span / 3 + f * span / (3 * frames)) % span;  // 0 at the flames
    const int32_t pr = 2 + rise * 4 / span;
    const int32_t px = s / 2 + rise / 3, py = span + s / 3 - rise;
    for (int32_t y = py - pr; y <= py + pr; ++y)
      for (int32_t x = px - pr; x <= px + pr; ++x) {
        const int32_t d2 = (x - px) * (x - px) + (y - py) * (y - py);
        if (d2 > pr * pr || !Kept(x, y, f + k, 16 - rise * 5 / span)) continue;
        c.Put(x, y, ArtShade(ArtRgb(64, 62, 60), (y < py ? 3 : 0) + static_cast<int32_t>(ArtGrain(x, y, 43) % 3) - 1));
      }
  }
  for (int32_t x = 1; x < s - 1; ++x) {
    const int32_t top = s / 3 + static_cast<int32_t>(ArtGrain(x, f, 41) % static_cast<uint32_t>(s / 2 + 1));
    const int32_t edge = x < s / 2 ? x : s - 1 - x;
    for (int32_t y = top + (s / 2 - edge) / 2; y < s; ++y) {
      const int32_t t = (y - top) * 16 / (s - top + 1);
      c.Put(x, span + y, ArtMix(ArtRgb(255, 240, 120), ArtRgb(220, 60, 10), 16 - t));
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

// A burnt-out tank seen from above: a black scorch on the ground, the hull
// charred dark with rust showing, its two tracks with their links, the turret
// knocked askew with its gun, and embers still glowing.
Canvas Wreck(int32_t s) {
  Canvas c(s, s, ART_KEY);
  const int32_t r = s / 2 - 1;
  for (int32_t y = 0; y < s; ++y)
    for (int32_t x = 0; x < s; ++x) {
      const int32_t dx = x - s / 2, dy = y - s / 2, d2 = dx * dx + dy * dy;
      if (d2 > r * r) continue;
      const int32_t t = d2 * 16 / (r * r + 1);
      if (t > 10 && !Kept(x, y, 0, 16 - (t - 10) * 2)) continue;  // a soft edge
      c.Put(x, y, ArtMix(ArtRgb(28, 24, 20), ArtRgb(70, 58, 36), t));
    }
  const int32_t hw = s * 11 / 16, hh = s * 7 / 16, hx = (s - hw) / 2, hy = (s - hh) / 2;
  for (int32_t side : {hy - 1, hy + hh - 3}) {  // the tracks, their links in lighter steel
    c.Fill(hx - 1, side, hw + 2, 4, ArtRgb(22, 22, 22));
    for (int32_t x = hx; x < hx + hw; x += 3) c.Fill(x, side + 1, 1, 2, ArtRgb(70, 68, 64));
  }
  c.Fill(hx + 1, hy + 3, hw - 2, hh - 6, ArtRgb(78, 68, 60));  // the hull
  c.Frame(hx + 1, hy + 3, hw - 2, hh - 6, ArtRgb(30, 26, 24));
  c.Fill(hx + 2, hy + 3, hw - 4, 1, ArtRgb(104, 94, 84));  // its lit edge
  c.Fill(hx + 3, hy + 5, hw / 3, 2, ArtRgb(120, 64, 30));  // rust
  const int32_t tx = s / 2 + 1, ty = s / 2, tr = hh / 3 + 1;
  for (int32_t k = 0; k < 2; ++k)  // the gun, knocked askew, reaching past the hull
    c.Line(tx, ty + k, tx + hw / 2 + 3, ty - hh / 2 - 4 + k, k == 0 ? ArtRgb(112, 104, 96) : ArtRgb(40, 36, 34));
  c.Disc(tx, ty, tr, ArtRgb(24, 22, 20));  // the turret, a dark rim round a lit top
  c.Disc(tx, ty, tr - 1, ArtRgb(92, 84, 76));
  c.Disc(tx - 1, ty - 1, tr / 2, ArtRgb(120, 110, 98));
  c.Grain(0, 0, s, s, 2, 71);
  for (int32_t k = 0; k < 5; ++k) {
    const int32_t ex = hx + 2 + static_cast<int32_t>(ArtGrain(k, 0, 72) % static_cast<uint32_t>(hw - 4));
    const int32_t ey = hy + 3 + static_cast<int32_t>(ArtGrain(k, 1, 72) % static_cast<uint32_t>(hh - 6));
    c.Put(ex, ey, ArtRgb(255, 140, 40));
    c.Put(ex + 1, ey, ArtRgb(180, 60, 20));
  }
  c.px[0] = ART_KEY;
  return c;
}

// A destroyed building seen from above: a scorch wider than the building,
// the stubs of its walls still standing along the outline with breaches
// blown in them, broken blocks and roof tiles strewn about, a fallen beam
// across the floor and embers among the ruins.
Canvas Rubble(int32_t s, int32_t sh) {
  Canvas c(s, sh, ART_KEY);
  const int32_t r = s / 2 - 1;
  for (int32_t y = 0; y < sh; ++y)
    for (int32_t x = 0; x < s; ++x) {
      const int32_t dx = x - s / 2, dy = (y - sh / 2) * s / sh, d2 = dx * dx + dy * dy;
      if (d2 > r * r) continue;
      const int32_t t = d2 * 16 / (r * r + 1);
      if (t > 9 && !Kept(x, y, 1, 16 - (t - 9) * 2)) continue;  // ash thinning out at the edge
      c.Put(x, y, ArtMix(ArtRgb(30, 27, 24), ArtRgb(84, 72, 52), t));
    }
  const int32_t m = s / 5, w = s - 2 * m, my = sh / 5, wh = sh - 2 * my;  // the outline of the walls
  const uint16_t wall = ArtRgb(176, 168, 150), shade = ArtRgb(64, 58, 52);
  for (int32_t k = 0; k < (w > wh ? w : wh); k += 3) {
    for (int32_t side = 0; side < 4; ++side) {
      if (ArtGrain(k / 6, side, 81) % 3 == 0 || k >= (side < 2 ? w : wh)) continue;  // a breach blown in the wall
      const int32_t x = side < 2 ? m + k : side == 2 ? m : m + w - 4;
      const int32_t y = side < 2 ? (side == 0 ? my : my + wh - 4) : my + k;
      const int32_t h = 3 + static_cast<int32_t>(ArtGrain(k, side, 82) % 2);
      const int32_t fw = side < 2 ? 3 : h, fh = side < 2 ? h : 3;
      c.Fill(x + 1, y + 1, fw, fh, shade);  // the shadow it casts
      c.Fill(x, y, fw, fh, ArtShade(wall, -static_cast<int32_t>(ArtGrain(k, side, 86) % 3)));
    }
  }
  for (int32_t k = 0; k < 16; ++k) {  // broken blocks and roof tiles fallen inside and out
    const int32_t bx = m / 2 + static_cast<int32_t>(ArtGrain(k, 3, 83) % static_cast<uint32_t>(w + m));
    const int32_t by = my / 2 + static_cast<int32_t>(ArtGrain(k, 4, 83) % static_cast<uint32_t>(wh + my));
    const int32_t bs = 2 + static_cast<int32_t>(ArtGrain(k, 5, 83) % 3);
    const uint16_t col = k % 3 == 0 ? ArtRgb(150, 60, 40) : ArtShade(wall, -2 - static_cast<int32_t>(k % 4) * 2);
    c.Fill(bx, by, bs, bs - 1, col);
    c.Fill(bx, by + bs - 1, bs, 1, shade);
  }
  for (int32_t k = 0; k < 3; ++k)  // a charred beam across the floor
    c.Line(m + 3, sh / 2 + sh / 12 + k, s - m - 4, sh / 2 - sh / 12 + k, k < 2 ? ArtRgb(66, 44, 28) : ArtRgb(24, 18, 14));
  c.Grain(0, 0, s, sh, 2, 84);
  for (int32_t k = 0; k < 8; ++k) {
    const int32_t ex = m + 3 + static_cast<int32_t>(ArtGrain(k, 6, 85) % static_cast<uint32_t>(w > 7 ? w - 6 : 1));
    const int32_t ey = my + 3 + static_cast<int32_t>(ArtGrain(k, 7, 85) % static_cast<uint32_t>(wh > 7 ? wh - 6 : 1));
    c.Put(ex, ey, ArtRgb(255, 170, 50));
    c.Put(ex + 1, ey, ArtRgb(230, 90, 20));
    c.Put(ex, ey + 1, ArtRgb(150, 50, 20));
  }
  c.px[0] = ART_KEY;
  return c;
}

// Where a ship went down, seen from above: a dark oil slick spreading on
// the water with a rainbow sheen at its rim, a ring of white foam, planks
// and a life raft afloat, and a last flame on the oil.
Canvas Slick(int32_t s) {
  Canvas c(s, s, ART_KEY);
  const int32_t r = s / 2 - 1;
  for (int32_t y = 0; y < s; ++y)
    for (int32_t x = 0; x < s; ++x) {
      const int32_t dx = x - s / 2, dy = (y - s / 2) * 4 / 3, d2 = dx * dx + dy * dy;
      const int32_t wobble = static_cast<int32_t>(ArtGrain(x / 3, y / 3, 91) % 5);
      const int32_t edge = r - wobble;
      if (d2 > edge * edge) {
        if (d2 <= (edge + 2) * (edge + 2) && Kept(x, y, 2, 9)) c.Put(x, y, ArtRgb(220, 235, 245));  // foam
        continue;
      }
      const int32_t t = d2 * 16 / (edge * edge + 1);
      uint16_t col = ArtMix(ArtRgb(12, 14, 18), ArtRgb(40, 44, 52), t);
      if (t > 12) col = ArtMix(ArtRgb(70, 60, 90), ArtRgb(60, 96, 80), static_cast<int32_t>(ArtGrain(x, y, 92) % 16));
      c.Put(x, y, col);
    }
  for (int32_t k = 0; k < 6; ++k) {  // planks
    const int32_t px = s / 5 + static_cast<int32_t>(ArtGrain(k, 1, 93) % static_cast<uint32_t>(s * 3 / 5));
    const int32_t py = s / 4 + static_cast<int32_t>(ArtGrain(k, 2, 93) % static_cast<uint32_t>(s / 2));
    const int32_t len = 3 + static_cast<int32_t>(ArtGrain(k, 3, 93) % 4);
    if (k % 2) c.Fill(px, py, len, 1, ArtRgb(120, 84, 44));
    else c.Fill(px, py, 1, len, ArtRgb(104, 72, 38));
  }
  c.Fill(s / 2 + 3, s / 2 - 4, 4, 3, ArtRgb(240, 120, 30));  // the raft
  c.Frame(s / 2 + 3, s / 2 - 4, 4, 3, ArtRgb(150, 60, 20));
  c.Put(s / 2 - 5, s / 2 + 2, ArtRgb(255, 220, 90));  // a flame on the oil
  c.Put(s / 2 - 5, s / 2 + 1, ArtRgb(255, 140, 40));
  c.Put(s / 2 - 4, s / 2 + 2, ArtRgb(220, 70, 20));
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
      case EffectLook::FIRE: c = Fire(s, f, frames); break;
      case EffectLook::CRATER: c = Crater(s); break;
      case EffectLook::SPLASH: c = Splash(s, f, frames); break;
      case EffectLook::WRECK: c = Wreck(s); break;
      case EffectLook::RUBBLE: c = Rubble(s, s); break;
      case EffectLook::SLICK: c = Slick(s); break;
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
