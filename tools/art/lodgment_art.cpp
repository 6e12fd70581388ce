#include "art/lodgment_art.h"

#include "art/art_canvas.h"

namespace {

constexpr uint16_t CONCRETE = ArtRgb(150, 148, 138), ROOF_TIN = ArtRgb(118, 124, 112), WALL = ArtRgb(170, 158, 130),
                   TIMBER = ArtRgb(120, 84, 48), OLIVE = ArtRgb(84, 96, 52), SHADOW = ArtRgb(40, 44, 30),
                   DOOR = ArtRgb(58, 50, 40), WINDOW = ArtRgb(70, 90, 110);

// A fuel and ammunition depot: a walled concrete yard with two fuel tanks,
// stacked crates and a gate in the south wall.
void DrawDepot(Canvas* c) {
  const int32_t w = c->w, h = c->h;
  c->Fill(2, 3, w - 3, h - 3, SHADOW);
  c->Bevel(0, 0, w - 2, h - 3, CONCRETE);
  c->Grain(1, 1, w - 4, h - 5, 6, 41);
  c->Frame(0, 0, w - 2, h - 3, ArtShade(CONCRETE, -9));
  c->Fill(w / 2 - 5, h - 4, 10, 1, DOOR);  // the gate
  for (int32_t k = 0; k < 2; ++k) {  // the fuel tanks
    const int32_t cx = 9 + k * 12, cy = 10;
    c->Disc(cx + 1, cy + 1, 5, SHADOW);
    c->Disc(cx, cy, 5, ArtRgb(196, 196, 188));
    c->Disc(cx - 1, cy - 1, 2, ArtRgb(232, 232, 224));
    c->Frame(cx - 1, cy - 1, 3, 3, ArtRgb(150, 40, 30));
  }
  for (int32_t k = 0; k < 3; ++k)  // the crates
    for (int32_t j = 0; j < 2; ++j) c->Bevel(w - 18 + k * 5, h - 20 + j * 6, 5, 5, OLIVE);
  c->Bevel(4, h - 15, 14, 7, ArtRgb(96, 100, 90));  // the guard hut
  c->Fill(7, h - 10, 2, 2, WINDOW);
}

// A timber watch tower: four legs, cross braces and a roofed lookout on top.
void DrawWatchTower(Canvas* c) {
  const int32_t w = c->w, h = c->h;
  const int32_t top = h / 3;
  c->Fill(5, h - 4, w - 6, 3, SHADOW);
  for (int32_t x : {4, w - 6}) c->Fill(x, top, 2, h - top - 2, TIMBER);
  for (int32_t k = 0; k < 3; ++k) {
    const int32_t y0 = top + 2 + k * ((h - top - 4) / 3), y1 = y0 + (h - top - 4) / 3;
    c->Line(5, y0, w - 6, y1, ArtShade(TIMBER, -4));
    c->Line(w - 6, y0, 5, y1, ArtShade(TIMBER, -4));
  }
  c->Bevel(1, top - 7, w - 2, 8, ArtShade(TIMBER, 3));  // the lookout
  c->Fill(3, top - 5, w - 6, 3, DOOR);
  c->Fill(0, top - 13, w, 7, ArtRgb(96, 110, 70));  // its roof
  c->Fill(1, top - 14, w - 2, 1, ArtRgb(120, 136, 86));
  c->Line(0, top - 7, w - 1, top - 7, ArtShade(TIMBER, -6));
}

// A supply shed: a long corrugated roof over a plank wall with a wide door,
// a pallet of sacks by it.
void DrawSupplyShed(Canvas* c) {
  const int32_t w = c->w, h = c->h;
  const int32_t eaves = h * 3 / 5;
  c->Fill(3, 3, w - 3, h - 4, SHADOW);
  c->Fill(1, 0, w - 4, eaves, ROOF_TIN);
  for (int32_t x = 2; x < w - 4; x += 3) c->Fill(x, 0, 1, eaves, ArtShade(ROOF_TIN, -4));  // corrugations
  c->Fill(1, eaves / 2, w - 4, 1, ArtShade(ROOF_TIN, 5));  // the ridge
  c->Fill(1, eaves, w - 4, h - eaves - 3, WALL);
  for (int32_t y = eaves + 2; y < h - 3; y += 3) c->Fill(1, y, w - 4, 1, ArtShade(WALL, -3));
  c->Fill(w / 2 - 7, eaves + 2, 14, h - eaves - 5, DOOR);
  c->Fill(w / 2, eaves + 2, 1, h - eaves - 5, ArtShade(DOOR, 4));
  c->Fill(5, eaves + 3, 4, 3, WINDOW);
  c->Bevel(w - 10, h - 8, 8, 6, ArtRgb(150, 130, 90));  // sacks
  c->Fill(w - 10, h - 5, 8, 1, ArtRgb(110, 90, 60));
}

}  // namespace

std::vector<uint16_t> LodgmentPicture(LodgmentLook look, int32_t w, int32_t h) {
  Canvas c(w, h, ART_KEY);
  if (look == LodgmentLook::DEPOT) DrawDepot(&c);
  if (look == LodgmentLook::WATCH_TOWER) DrawWatchTower(&c);
  if (look == LodgmentLook::SUPPLY_SHED) DrawSupplyShed(&c);
  // The overlay file keys out black: the canvas's key becomes it, and a
  // drawn pixel that happens to be black is lifted a step so it shows.
  for (uint16_t& p : c.px) p = p == ART_KEY ? 0 : p == 0 ? 0x0421 : p;
  return c.px;
}
