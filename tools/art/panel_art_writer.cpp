/*
 * Paints small 16-bit pictures in memory with a few shape tools and saves them as Targa files
 * under a root folder. Each drawing function returns a finished Canvas, built from back to front
 * because a later shape overwrites what lies under it. WritePanelArt makes the folders, writes the
 * icons whose order codes have a file name, then the frames, arrows, knob and class pictures, and
 * stops at the first failed write. CommandIconPicture hands out the same icon pixels without
 * touching the disk, so both must pick the picture for a code in the same way.
 */
#include "panel_art_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "formats/image_writers.h"
#include "platform/graphics/image.h"

namespace {

constexpr uint16_t kKey = 0x7C1F;  // magenta, left out by keyed blits

// A 3 x 5 letter set for the hotkeys and labels: rows of three bits, high bit left.
struct Letter {
  char c;
  // The top row comes first. A row of 5 is binary 101: the left and right columns are inked and
  // the middle one stays empty.
  uint8_t rows[5];
};
// A character with no entry here draws nothing but still takes up its width, so a new hotkey or
// label letter needs its entry first.
constexpr Letter kLetters[] = {
    {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}},
    {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}}, {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}},
    {'I', {7, 2, 2, 2, 7}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}},
    {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}}, {'R', {6, 5, 6, 5, 5}}, {'S', {3, 4, 2, 1, 6}},
    {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}}, {'?', {6, 1, 2, 0, 2}},
};

// A picture stored row by row in px, which is sized once by the constructor, so w and h must not
// change afterwards. The shape methods all end in Set and may therefore hang over the edges.
struct Canvas {
  int32_t w, h;
  std::vector<uint16_t> px;
  Canvas(int32_t width, int32_t height, uint16_t fill) : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}
  void Set(int32_t x, int32_t y, uint16_t c) {
    // The test keeps the index inside px and stops a shape from wrapping into the next row. In a
    // 32 x 24 icon (31, 23) is entry 767, the last one, and x = 32 is dropped.
    if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y) * w + x] = c;
  }
  void Fill(int32_t x, int32_t y, int32_t fw, int32_t fh, uint16_t c) {
    for (int32_t j = y; j < y + fh; ++j)
      for (int32_t i = x; i < x + fw; ++i) Set(i, j, c);
  }
  void Frame(int32_t x, int32_t y, int32_t fw, int32_t fh, uint16_t c) {
    Fill(x, y, fw, 1, c);
    Fill(x, y + fh - 1, fw, 1, c);
    Fill(x, y, 1, fh, c);
    Fill(x + fw - 1, y, 1, fh, c);
  }
  // Stamps a square at each step along the longer axis, so the line has no gaps at any slope. A
  // line from (5, 18) to (15, 10) takes 10 steps and 11 stamps.
  void Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t c, int32_t thick = 1) {
    const int32_t n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int32_t k = 0; k <= n; ++k) {
      // When both ends are the same point n is 0; this avoids the division and leaves a single
      // stamp.
      const float t = n == 0 ? 0.0f : static_cast<float>(k) / static_cast<float>(n);
      const int32_t x = static_cast<int32_t>(std::lround(x0 + (x1 - x0) * t));
      const int32_t y = static_cast<int32_t>(std::lround(y0 + (y1 - y0) * t));
      // An even thickness leans up and to the left: 2 covers x - 1 and x, while 3 covers x - 1 to
      // x + 1.
      Fill(x - thick / 2, y - thick / 2, thick, thick, c);
    }
  }
  void Disc(int32_t cx, int32_t cy, int32_t r, uint16_t c) {
    for (int32_t j = -r; j <= r; ++j)
      for (int32_t i = -r; i <= r; ++i)
        if (i * i + j * j <= r * r) Set(cx + i, cy + j, c);
  }
  void Ring(int32_t cx, int32_t cy, int32_t r, uint16_t c) {
    for (int32_t j = -r - 1; j <= r + 1; ++j)
      for (int32_t i = -r - 1; i <= r + 1; ++i) {
        const int32_t d = i * i + j * j;
        // The limits are close to the squares of r - 0.5 and r + 0.5, which gives an outline about
        // one pixel wide without square roots. For r = 7 the squared distance must lie between 42
        // and 56.
        if (d <= r * r + r && d >= r * r - r) Set(cx + i, cy + j, c);
      }
  }
  // A filled triangle by scanning its box.
  void Triangle(int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t cx, int32_t cy, uint16_t c) {
    // The sign tells on which side of the edge from (x0, y0) to (x1, y1) the point lies; 0 means
    // on it.
    auto edge = [](int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x, int32_t y) {
      return (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0);
    };
    for (int32_t y = std::min(ay, std::min(by, cy)); y <= std::max(ay, std::max(by, cy)); ++y)
      for (int32_t x = std::min(ax, std::min(bx, cx)); x <= std::max(ax, std::max(bx, cx)); ++x) {
        const int32_t e0 = edge(ax, ay, bx, by, x, y), e1 = edge(bx, by, cx, cy, x, y), e2 = edge(cx, cy, ax, ay, x, y);
        // Both sign patterns count as inside, so the corners may be given in either turning order.
        // Points on an edge are painted, and two triangles sharing an edge leave no seam.
        if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0)) Set(x, y, c);
      }
  }
  void Text(const char* s, int32_t x, int32_t y, uint16_t c, int32_t scale = 1) {
    // Each cell is three columns and one blank column wide, times the scale. TARGETS at scale 2
    // therefore moves on 8 pixels a letter.
    for (; *s; ++s, x += 4 * scale) {
      for (const Letter& l : kLetters) {
        if (l.c != *s) continue;
        for (int32_t r = 0; r < 5; ++r)
          for (int32_t b = 0; b < 3; ++b)
            if (l.rows[r] & (4 >> b)) Fill(x + b * scale, y + r * scale, scale, scale, c);
      }
    }
  }
};

// The palette shared by the pictures below. Channels are five bits wide, so each value must stay
// within 0 to 31.
uint16_t Olive() { return MakePixel(5, 7, 3); }
uint16_t OliveDark() { return MakePixel(3, 4, 2); }
uint16_t Rim() { return MakePixel(16, 19, 10); }
uint16_t Ink() { return MakePixel(29, 29, 24); }
uint16_t Red() { return MakePixel(30, 8, 6); }
uint16_t Green() { return MakePixel(10, 27, 10); }
uint16_t Blue() { return MakePixel(10, 18, 30); }
uint16_t Yellow() { return MakePixel(30, 27, 6); }

// A raised panel: dark fill, a light rim and a shaded inner line.
Canvas Panel(int32_t w, int32_t h) {
  Canvas c(w, h, Olive());
  c.Frame(0, 0, w, h, Rim());
  c.Frame(1, 1, w - 2, h - 2, OliveDark());
  return c;
}

// The head's base sits a third of the way from the centre to the tip, and its two corners lie at
// right angles to the direction. For the move icon, centre (13, 12) and step (8, -6), the shaft
// runs from (5, 18) to (15, 10), the tip is (21, 6) and the base corners are (18, 14) and (12, 6).
void Arrow(Canvas* c, int32_t cx, int32_t cy, int32_t dx, int32_t dy, uint16_t colour) {
  // A shaft from (cx - dx, cy - dy) with the head at (cx + dx, cy + dy).
  c->Line(cx - dx, cy - dy, cx + dx / 3, cy + dy / 3, colour, 2);
  const int32_t px = -dy / 2, py = dx / 2;
  c->Triangle(cx + dx, cy + dy, cx + dx / 3 + px, cy + dy / 3 + py, cx + dx / 3 - px, cy + dy / 3 - py, colour);
}

// The background, rim and hotkey box that the icon shapes are drawn over. A null or empty hotkey
// leaves the box out, while a single space gives the dark box with no letter in it.
Canvas IconBase(const char* hotkey) {
  Canvas c(32, 24, MakePixel(4, 6, 3));
  c.Frame(0, 0, 32, 24, Rim());
  if (hotkey && *hotkey) {
    // The box covers x 24 to 30 and y 15 to 22, just inside the rim. Shapes come later and would
    // cover the letter, so they should stay clear of this corner.
    c.Fill(24, 15, 7, 8, MakePixel(2, 3, 1));
    c.Text(hotkey, 26, 17, Yellow());
  }
  return c;
}

// Draws the icon for an order code; a code without a case gets the question mark. Several codes
// share a letter, such as S for 4, 7 and 13, so the letter alone does not identify an icon. Code
// 14 has its own picture, which the callers choose before coming here.
Canvas Icon(int32_t code) {
  switch (code) {
    case 1: {  // Attack: crosshair
      Canvas c = IconBase("A");
      c.Ring(14, 12, 7, Red());
      c.Line(14, 2, 14, 22, Red());
      c.Line(4, 12, 24, 12, Red());
      return c;
    }
    case 2: {  // Patrol: a loop of arrows between two flags
      Canvas c = IconBase("P");
      c.Ring(14, 12, 7, Green());
      // The heads sit on the ring's outermost points, x = 21 pointing up and x = 7 pointing down,
      // so the loop reads as turning one way.
      c.Triangle(21, 9, 24, 14, 18, 14, Green());
      c.Triangle(7, 15, 4, 10, 10, 10, Green());
      return c;
    }
    case 3: {  // Move: an arrow to the upper right
      Canvas c = IconBase("M");
      Arrow(&c, 13, 12, 8, -6, Green());
      return c;
    }
    case 4: {  // Recon / sabotage: an eye
      Canvas c = IconBase("S");
      c.Ring(14, 12, 6, Ink());
      c.Disc(14, 12, 3, Blue());
      return c;
    }
    case 5: {  // Return: a house with an arrow home
      Canvas c = IconBase("R");
      c.Triangle(6, 10, 14, 3, 22, 10, Ink());
      c.Fill(8, 10, 12, 9, Ink());
      c.Fill(12, 14, 4, 5, MakePixel(6, 4, 2));
      return c;
    }
    case 6: {  // Protect: a shield
      Canvas c = IconBase("O");
      c.Fill(8, 4, 12, 9, Blue());
      c.Triangle(8, 12, 20, 12, 14, 21, Blue());
      c.Line(14, 5, 14, 18, Ink());
      return c;
    }
    case 7: {  // Search and destroy: a magnifier
      Canvas c = IconBase("S");
      c.Ring(12, 10, 5, Ink());
      c.Line(16, 14, 21, 20, Ink(), 3);
      return c;
    }
    case 11: {  // Build: a hammer
      Canvas c = IconBase("B");
      c.Fill(7, 5, 12, 5, Ink());
      c.Line(13, 9, 13, 21, MakePixel(20, 13, 6), 3);
      return c;
    }
    case 12: {  // Drop: a crate falling onto a line
      Canvas c = IconBase("D");
      c.Fill(9, 4, 10, 8, MakePixel(22, 15, 6));
      c.Frame(9, 4, 10, 8, MakePixel(10, 6, 2));
      Arrow(&c, 14, 16, 0, 4, Ink());
      // The ground line ends at x = 23, one pixel short of the hotkey box.
      c.Fill(4, 21, 20, 1, Ink());
      return c;
    }
    case 13: {  // Suicide attack: a burst
      Canvas c = IconBase("S");
      for (int32_t k = 0; k < 8; ++k) {
        // 0.785 is about a quarter of pi, so the eight rays stand 45 degrees apart. Ray 1 ends at
        // (20, 18), since 9 times the cosine rounds to 6.
        const float a = static_cast<float>(k) * 0.785f;
        c.Line(14, 12, 14 + static_cast<int32_t>(std::lround(9 * std::cos(a))),
               12 + static_cast<int32_t>(std::lround(9 * std::sin(a))), Red(), 2);
      }
      // Drawn after the rays to hide the point where they meet.
      c.Disc(14, 12, 3, Yellow());
      return c;
    }
    case 18: {  // Supply location: a crate on a flag
      Canvas c = IconBase(" ");
      c.Line(7, 3, 7, 21, Ink());
      c.Triangle(8, 3, 16, 6, 8, 9, Yellow());
      c.Fill(12, 13, 10, 8, MakePixel(22, 15, 6));
      return c;
    }
    case 19: {  // Quit supply: a crossed crate
      Canvas c = IconBase(" ");
      c.Fill(8, 5, 12, 12, MakePixel(22, 15, 6));
      c.Line(6, 3, 22, 19, Red(), 2);
      c.Line(22, 3, 6, 19, Red(), 2);
      return c;
    }
    case 21: {  // Supply a unit: a crate with an arrow
      Canvas c = IconBase(" ");
      c.Fill(4, 8, 10, 9, MakePixel(22, 15, 6));
      Arrow(&c, 19, 12, 4, 0, Green());
      return c;
    }
    case 22: {  // Track: a camera eye following
      Canvas c = IconBase("F");
      c.Fill(5, 7, 14, 10, Ink());
      c.Triangle(19, 12, 24, 7, 24, 17, Ink());
      c.Disc(12, 12, 3, Blue());
      return c;
    }
    case 23: {  // Locate: a pin
      Canvas c = IconBase("L");
      c.Disc(14, 8, 5, Red());
      c.Triangle(10, 10, 18, 10, 14, 21, Red());
      c.Disc(14, 8, 2, Ink());
      return c;
    }
    case 24: {  // Deploy a unit: a box with an arrow out
      Canvas c = IconBase("D");
      c.Frame(4, 6, 12, 12, Ink());
      Arrow(&c, 19, 12, 5, 0, Green());
      return c;
    }
    default: {  // question mark
      Canvas c = IconBase(nullptr);
      c.Text("?", 10, 4, Ink(), 3);
      return c;
    }
  }
}

// The mark for code 14, larger than the other icons. At scale 6 the question mark is 18 pixels
// wide, which leaves 15 on either side.
Canvas Unavailable() {
  Canvas c(48, 48, MakePixel(6, 6, 6));
  c.Frame(0, 0, 48, 48, MakePixel(14, 14, 14));
  c.Text("?", 15, 7, MakePixel(18, 18, 18), 6);
  return c;
}

// Draws a 48 x 36 picture for classes 1 to 5; any other number, 0 included, gets the question
// mark.
Canvas ClassPicture(int32_t k) {
  Canvas c(48, 36, MakePixel(2, 4, 7));
  c.Frame(0, 0, 48, 36, Rim());
  const uint16_t body = MakePixel(20, 24, 16);
  switch (k) {
    case 1:  // land: a tank
      c.Fill(8, 20, 32, 8, body);
      c.Fill(15, 13, 16, 7, body);
      c.Line(30, 15, 42, 12, body, 2);
      // Five wheels, at x = 10, 16, 22, 28 and 34, overlapping the lower edge of the hull.
      for (int32_t x = 10; x < 40; x += 6) c.Disc(x, 28, 2, OliveDark());
      break;
    case 2:  // sea: a ship
      // Two triangles split along a diagonal make the hull, wide at the deck and narrow at the
      // keel.
      c.Triangle(4, 20, 44, 20, 38, 28, body);
      c.Triangle(4, 20, 10, 28, 38, 28, body);
      c.Fill(18, 12, 10, 8, body);
      c.Fill(6, 29, 36, 2, Blue());
      break;
    case 3:  // air: a plane from above
      c.Fill(22, 4, 4, 28, body);
      c.Triangle(24, 12, 6, 22, 42, 22, body);
      c.Triangle(24, 26, 16, 32, 32, 32, body);
      break;
    case 4:  // special operations: a star
      // One triangle points up and the other down; their overlap makes a six-pointed star.
      c.Triangle(24, 4, 16, 28, 32, 28, Yellow());
      c.Triangle(8, 13, 40, 13, 24, 26, Yellow());
      break;
    case 5:  // buildings and others: a factory
      c.Fill(8, 16, 32, 14, body);
      c.Triangle(8, 16, 16, 9, 16, 16, body);
      c.Triangle(16, 16, 24, 9, 24, 16, body);
      c.Fill(32, 6, 4, 10, body);
      break;
    default:
      c.Text("?", 17, 6, Ink(), 5);
      break;
  }
  return c;
}

// The shape starts at x = 2 and y = 3, so the corners keep the key colour. The down arrow is the
// up arrow mirrored, row 3 becoming row 16.
Canvas GridArrow(bool up) {
  Canvas c(20, 20, kKey);
  if (up) c.Triangle(10, 3, 2, 16, 18, 16, Yellow());
  else c.Triangle(10, 16, 2, 3, 18, 3, Yellow());
  return c;
}

Canvas ListArrow(bool up) {
  Canvas c(12, 16, kKey);
  if (up) c.Triangle(6, 2, 1, 13, 11, 13, Ink());
  else c.Triangle(6, 13, 1, 2, 11, 2, Ink());
  return c;
}

// The well is drawn over the panel's shaded inner line at the top. Its inside is 34 x 26, which
// holds a 32 x 24 icon with one pixel to spare all round.
Canvas CommandFrame() {
  Canvas c = Panel(264, 96);
  // The picture well and the name strip.
  c.Frame(2, 1, 36, 28, Rim());
  c.Fill(40, 3, 170, 26, MakePixel(3, 5, 2));
  c.Fill(4, 30, 256, 1, OliveDark());
  return c;
}

Canvas InfoFrame() {
  Canvas c = Panel(290, 108);
  c.Fill(3, 2, 284, 104, MakePixel(4, 6, 3));
  return c;
}

Canvas TargetFrame() {
  Canvas c = Panel(270, 115);
  c.Fill(3, 3, 264, 16, MakePixel(12, 3, 3));
  c.Text("TARGETS", 8, 7, Ink(), 2);
  return c;
}

Canvas SliderKnob() {
  Canvas c(11, 20, kKey);
  c.Fill(2, 1, 7, 18, MakePixel(22, 22, 24));
  c.Frame(2, 1, 7, 18, MakePixel(8, 8, 10));
  c.Fill(5, 4, 1, 12, MakePixel(10, 10, 12));
  return c;
}

bool Write(const std::string& path, const Canvas& c, std::string* error) {
  return WriteFileBytes(path, MakeTarga16(static_cast<uint16_t>(c.w), static_cast<uint16_t>(c.h), c.px, true), error);
}

// Indexed by order code. A null entry means that no file is written, though CommandIconPicture
// still answers such a code with the question mark.
const char* const kIconFiles[25] = {
    "question.tga", "ATTACK.tga", "patrol.tga",  "move.tga",   "recon.tga",  "return.tga",   "protect.tga",
    "search.tga",   nullptr,      nullptr,       nullptr,      "build.tga",  "deploy1.tga",  "suicide.tga",
    "bigquest.tga", nullptr,      nullptr,       nullptr,      "supply.tga", "quitsply.tga", nullptr,
    "supplyu.tga",  "follow.tga", "locate.tga",  "depicn.tga",
};

}  // namespace

// Takes any code, since unknown ones fall through to the question mark. Callers must read width
// and height, because code 14 is 48 x 48.
PanelPicture CommandIconPicture(int32_t code) {
  const Canvas c = code == 14 ? Unavailable() : Icon(code);
  PanelPicture p;
  p.width = c.w;
  p.height = c.h;
  p.pixels = c.px;
  return p;
}

// Needs a real string in error, as a folder failure is written to it directly. Files saved before
// a failure stay on the disk.
bool WritePanelArt(const std::string& root, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(root) / "data/cmdicons", ec);
  std::filesystem::create_directories(std::filesystem::path(root) / "data/tgas", ec);
  if (ec) {
    *error = "cannot create the panel art folders: " + ec.message();
    return false;
  }
  const std::string tgas = root + "/data/tgas/";
  const std::string icons = root + "/data/cmdicons/";
  for (int32_t code = 0; code < 25; ++code) {
    if (kIconFiles[code] == nullptr) continue;
    const Canvas c = code == 14 ? Unavailable() : Icon(code);
    if (!Write(icons + kIconFiles[code], c, error)) return false;
  }
  // The chain stops at the first failed write, so no later file is tried and false is returned.
  bool ok = Write(tgas + "resinfo.tga", CommandFrame(), error) && Write(tgas + "infoimag.tga", InfoFrame(), error) &&
            Write(tgas + "trgtlist.tga", TargetFrame(), error) && Write(tgas + "jarrwup.tga", GridArrow(true), error) &&
            Write(tgas + "jarrwdn.tga", GridArrow(false), error) && Write(tgas + "rlarrup.tga", ListArrow(true), error) &&
            Write(tgas + "rlarrdn.tga", ListArrow(false), error) && Write(tgas + "splysld.tga", SliderKnob(), error);
  // Numbers 0 to 5 go into the file names, with the question mark as infocls0. The test of ok
  // skips the loop if a frame, arrow or knob failed.
  for (int32_t k = 0; ok && k < 6; ++k)
    ok = Write(tgas + "infocls" + std::to_string(k) + ".tga", ClassPicture(k), error);
  return ok;
}
