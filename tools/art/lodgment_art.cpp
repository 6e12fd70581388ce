#include "lodgment_art.h"

#include "art_canvas.h"

std::vector<uint16_t> LodgedBuildingPicture(int32_t w, int32_t h, uint16_t roof, bool damaged) {
  Canvas c(w, h, ART_KEY);
  // The ridge runs along the longer side; the half away from the light is darker.
  const bool across = w >= h;
  c.Fill(1, 1, w - 1, h - 1, ArtRgb(20, 22, 18));  // the shadow the walls cast
  c.Fill(0, 0, w - 1, h - 1, roof);
  for (int32_t y = 0; y < h - 1; ++y)
    for (int32_t x = 0; x < w - 1; ++x) {
      const bool far = across ? y >= (h - 1) / 2 : x >= (w - 1) / 2;
      // Roof sheets: a light seam every four pixels across the ridge.
      const bool seam = (across ? x : y) % 4 == 0;
      c.Put(x, y, ArtShade(roof, (far ? -4 : 2) + (seam ? 2 : 0)));
    }
  if (across)
    c.Fill(0, (h - 1) / 2, w - 1, 1, ArtShade(roof, 6));
  else
    c.Fill((w - 1) / 2, 0, 1, h - 1, ArtShade(roof, 6));
  c.Frame(0, 0, w - 1, h - 1, ArtShade(roof, -8));
  c.Fill(w / 5, h / 5, 3, 3, ArtRgb(60, 56, 52));  // a chimney
  c.Grain(0, 0, w - 1, h - 1, 1, 95);
  if (damaged) {
    // Soot where the shells struck, and a hole with fire inside it.
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t sx = w / 4 + static_cast<int32_t>(ArtGrain(k, 1, 96) % static_cast<uint32_t>(w / 2));
      const int32_t sy = h / 4 + static_cast<int32_t>(ArtGrain(k, 2, 96) % static_cast<uint32_t>(h / 2));
      const int32_t r = 3 + k;
      for (int32_t y = sy - r; y <= sy + r; ++y)
        for (int32_t x = sx - r; x <= sx + r; ++x)
          if ((x - sx) * (x - sx) + (y - sy) * (y - sy) <= r * r && c.At(x, y) != ART_KEY)
            c.Put(x, y, ArtMix(c.At(x, y), ArtRgb(20, 18, 16), 15 - ((x - sx) * (x - sx) + (y - sy) * (y - sy)) * 8 / (r * r)));
    }
    const int32_t hx = w / 2 + 1, hy = h / 2 + 2;
    c.Disc(hx, hy, 3, ArtRgb(16, 12, 10));
    c.Put(hx, hy, ArtRgb(255, 160, 40));
    c.Put(hx - 1, hy + 1, ArtRgb(220, 80, 20));
    c.Put(hx + 1, hy - 1, ArtRgb(255, 210, 90));
  }
  c.px[0] = ART_KEY;
  return c.px;
}
