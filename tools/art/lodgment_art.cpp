#include "lodgment_art.h"

#include "art_canvas.h"

std::vector<uint16_t> LodgedBuildingPicture(int32_t w, int32_t h, uint16_t roof, LodgmentLook look) {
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
  if (look != LODGMENT_INTACT) {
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
  if (look == LODGMENT_BURNING) {
    // Flames licking out of the hole and a second one, smoke drifting off.
    const int32_t fires[2][2] = {{w / 2 + 1, h / 2 + 2}, {w / 3, h * 2 / 3}};
    for (const auto& f : fires) {
      for (int32_t j = 0; j < 8; ++j)
        for (int32_t i = -3 + j / 2; i <= 3 - j / 2; ++i)
          c.Put(f[0] + i, f[1] - j, j < 3 && i > -2 && i < 2 ? ArtRgb(255, 230, 120)
                                    : j < 5               ? ArtRgb(250, 150, 30)
                                                          : ArtRgb(220, 70, 20));
      c.Disc(f[0] + 3, f[1] - 10, 3, ArtRgb(70, 68, 66));
      c.Disc(f[0] + 6, f[1] - 14, 3, ArtRgb(104, 102, 100));
    }
  }
  c.px[0] = ART_KEY;
  return c.px;
}
