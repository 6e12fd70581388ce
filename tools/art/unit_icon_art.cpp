/*
 * Draws a small icon from simple shapes at fixed pixel positions and writes it to a file.
 * WriteUnitIcon lays a shaded plate, has Draw put the figure chosen by the model's name on it,
 * then frames the result. Everything paints on one canvas, so later shapes cover earlier ones and
 * the order of calls matters within a figure.
 */
#include "unit_icon_art.h"

#include <cctype>

#include "art_canvas.h"

namespace {

constexpr uint16_t kBody = ArtRgb(150, 160, 110), kDark = ArtRgb(60, 64, 44), kGlass = ArtRgb(140, 190, 220);

// Wheels stand 3 * r apart from x0, and x1 is only a limit: the jeep's 9..24 with r = 2 gives
// wheels at 9, 15 and 21. A radius of 0 would never end the loop.
void Wheels(Canvas* c, int32_t y, int32_t x0, int32_t x1, int32_t r) {
  for (int32_t x = x0; x <= x1; x += 3 * r) {
    c->Disc(x, y, r, ArtRgb(25, 25, 25));
    c->Put(x, y, ArtRgb(150, 150, 150));
  }
}

void Draw(Canvas* c, const std::string& m) {
  if (m == "tank") {
    c->Fill(4, 14, 24, 5, kBody);
    c->Fill(10, 9, 12, 5, ArtShade(kBody, 2));
    c->Fill(21, 10, 9, 2, kDark);  // the gun
    c->Fill(3, 18, 26, 3, kDark);  // the tracks
    Wheels(c, 19, 6, 26, 1);
  } else if (m == "jeep") {
    c->Fill(5, 12, 22, 5, kBody);
    c->Fill(9, 8, 9, 4, kGlass);
    c->Frame(9, 8, 9, 4, kDark);
    Wheels(c, 18, 9, 24, 2);
  } else if (m == "truck") {
    c->Fill(4, 7, 16, 10, ArtShade(kBody, -2));
    c->Fill(20, 10, 8, 7, kBody);
    c->Fill(22, 11, 4, 3, kGlass);
    Wheels(c, 18, 8, 26, 2);
  } else if (m == "gunboat") {
    // The hull narrows by a pixel a side on each row down: 28 wide from x = 2 at y = 12, 18 wide
    // from x = 7 at y = 17.
    for (int32_t y = 12; y < 18; ++y) c->Fill(2 + (y - 12), y, 28 - 2 * (y - 12), 1, ArtRgb(120, 125, 135));
    c->Fill(12, 8, 8, 4, ArtRgb(160, 165, 175));
    c->Fill(20, 9, 7, 1, kDark);
    c->Fill(0, 19, 32, 2, ArtRgb(60, 110, 190));
  } else if (m == "fighter") {
    c->Fill(3, 11, 26, 3, ArtRgb(170, 175, 185));
    for (int32_t k = 0; k < 6; ++k) c->Fill(12 - k, 13 + k, 8, 1, ArtRgb(140, 145, 155));  // the wing
    for (int32_t k = 0; k < 5; ++k) c->Fill(3, 6 + k, 3 + k / 2, 1, ArtRgb(140, 145, 155));  // the fin
    c->Fill(21, 10, 4, 1, kGlass);
  } else if (m == "chopper") {
    c->Disc(14, 13, 5, kBody);
    c->Fill(18, 12, 11, 2, kBody);
    c->Fill(27, 9, 2, 5, kBody);
    c->Fill(2, 6, 26, 1, kDark);  // the rotor
    c->Fill(14, 6, 1, 3, kDark);
    c->Disc(11, 12, 2, kGlass);
    c->Fill(9, 19, 12, 1, kDark);
  } else if (m == "depot" || m == "headquarters") {
    const bool hq = m == "headquarters";
    c->Fill(4, 10, 24, 10, hq ? ArtRgb(170, 160, 130) : ArtRgb(150, 120, 80));
    for (int32_t k = 0; k < 5; ++k) c->Fill(4 + k, 10 - k, 24 - 2 * k, 1, ArtRgb(120, 60, 40));  // the roof
    c->Fill(13, 14, 6, 6, kDark);  // the door
    if (hq) {
      c->Fill(24, 2, 1, 8, ArtRgb(200, 200, 200));
      c->Fill(25, 2, 5, 3, ArtRgb(200, 40, 40));
    }
  } else if (m == "wall") {
    for (int32_t row = 0; row < 4; ++row)
      for (int32_t k = 0; k < 5; ++k)
        c->Bevel(3 + k * 6 - (row % 2) * 3, 7 + row * 3, 6, 3, ArtRgb(150, 140, 130));
    // The shifted rows start at x = 0 and the others run past x = 31, so these strips, painted
    // after the bricks, trim the wall to a straight 3..28.
    c->Fill(0, 7, 3, 12, ArtRgb(20, 24, 18));
    c->Fill(29, 7, 3, 12, ArtRgb(20, 24, 18));
  } else if (m == "soldier") {
    c->Disc(16, 6, 2, ArtRgb(90, 100, 60));
    c->Fill(14, 9, 5, 7, kBody);
    c->Fill(14, 16, 2, 5, kDark);
    c->Fill(17, 16, 2, 5, kDark);
    c->Line(19, 10, 25, 6, ArtRgb(50, 40, 30));
  } else {
    // The cast to unsigned char is needed because toupper is undefined for most negative values,
    // which a plain char may hold.
    const std::string initial(1, static_cast<char>(std::toupper(static_cast<unsigned char>(m.empty() ? '?' : m[0]))));
    ArtTextCentred(c, 0, 0, UNIT_ICON_WIDTH, UNIT_ICON_HEIGHT, initial, 2, ArtRgb(220, 220, 200));
  }
}

}  // namespace

bool WriteUnitIcon(const std::string& path, const std::string& model, std::string* error) {
  Canvas c(UNIT_ICON_WIDTH, UNIT_ICON_HEIGHT, ArtRgb(24, 34, 28));
  for (int32_t y = 0; y < UNIT_ICON_HEIGHT; ++y) c.Fill(0, y, UNIT_ICON_WIDTH, 1, ArtShade(ArtRgb(40, 56, 44), -y / 4));
  Draw(&c, model);
  // Framed last, as the gunboat's water and the wall's strips reach the plate's sides.
  c.Frame(0, 0, UNIT_ICON_WIDTH, UNIT_ICON_HEIGHT, ArtRgb(110, 130, 100));
  return WriteCanvas(path, c, error);
}
