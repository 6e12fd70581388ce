/*
 * Paints the map interface's pictures (command icons, mini-map and panel buttons, pause boxes and
 * the options screen) and writes them as 16-bit Targa files, with a text file of hints beside
 * them. Everything is drawn from constants on a small clipped canvas, using shared helpers for
 * bevelled frames, vertical gradients, soft masks and text in the built-in font.
 * WriteMapInterfaceArt creates the folders, then writes the icons, the fixed list of pictures, the
 * resolution buttons and last the hints; the first failure ends the run and leaves earlier files
 * in place.
 */
#include "map_ui_art_writer.h"

#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

#include "formats/image_writers.h"
#include "platform/text/font_glyphs.h"
#include "platform/graphics/image.h"

namespace {

constexpr uint16_t kKey = 0x7C1F;  // magenta

// A canvas of 16-bit pixels stored row by row from the top, so (x, y) lies at y * w + x.
// Rectangles are given as a corner and a size, not as two corners.
struct Picture {
  int32_t w, h;
  std::vector<uint16_t> px;
  Picture(int32_t width, int32_t height, uint16_t fill)
      : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}
  void Set(int32_t x, int32_t y, uint16_t c) {
    // Clipping here lets text, shadows and shapes run past the border without writing outside px.
    if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y) * w + x] = c;
  }
  void Fill(int32_t x, int32_t y, int32_t fw, int32_t fh, uint16_t c) {
    for (int32_t j = y; j < y + fh; ++j)
      for (int32_t i = x; i < x + fw; ++i) Set(i, j, c);
  }
  void Frame(int32_t x, int32_t y, int32_t fw, int32_t fh, uint16_t light, uint16_t dark) {
    for (int32_t i = x; i < x + fw; ++i) {
      Set(i, y, light);
      Set(i, y + fh - 1, dark);
    }
    // The columns are drawn after the rows and so decide the shared corners: top right ends dark,
    // bottom left light. Callers swap the two colours to make a box look sunk instead of raised.
    for (int32_t j = y; j < y + fh; ++j) {
      Set(x, j, light);
      Set(x + fw - 1, j, dark);
    }
  }
};

// Takes 8-bit channels and cuts them to the five bits used in a pixel, so 255 becomes 31 and steps
// smaller than 8 may vanish.
uint16_t Rgb(int32_t r, int32_t g, int32_t b) { return MakePixel(r >> 3, g >> 3, b >> 3); }

int32_t TextWidth(const char* text, int32_t scale) {
  int32_t w = 0;
  for (const char* c = text; *c; ++c) w += (BuiltinGlyphWidth(static_cast<int32_t>(BuiltinLookupGlyph(*c))) + 1) * scale;
  // Each glyph was counted with a gap after it, and the last gap is not part of the visible width.
  // Two glyphs 5 wide at scale 2 add up to 24 and give 22; empty text gives 0.
  return w > 0 ? w - scale : 0;
}

// Built-in font text with its top row at y, scaled, a drop shadow below right.
void Text(Picture* p, const char* text, int32_t x, int32_t y, uint16_t ink, uint16_t shadow, int32_t scale = 1) {
  // The whole shadow goes down first and the ink second, so that the shadow of one letter cannot
  // darken its neighbour's ink. The shadow is offset by one pixel at any scale.
  for (int32_t pass = 0; pass < 2; ++pass) {
    int32_t pen = x;
    for (const char* c = text; *c; ++c) {
      const int32_t g = static_cast<int32_t>(BuiltinLookupGlyph(*c));
      const int32_t gw = BuiltinGlyphWidth(g);
      for (int32_t row = 0; row < FONT_SHAPE_ROWS; ++row)
        for (int32_t col = 0; col < gw; ++col)
          if (BuiltinGlyphInk(g, col, row))
            for (int32_t dy = 0; dy < scale; ++dy)
              for (int32_t dx = 0; dx < scale; ++dx) {
                // Each font pixel becomes a block of scale x scale pixels.
                const int32_t px = pen + col * scale + dx, py = y + row * scale + dy;
                if (pass == 0) p->Set(px + 1, py + 1, shadow);
                else p->Set(px, py, ink);
              }
      pen += (gw + 1) * scale;
    }
  }
}

void CentredText(Picture* p, const char* text, int32_t x, int32_t y, int32_t w, uint16_t ink, uint16_t shadow,
                 int32_t scale = 1) {
  // Text wider than w gets a negative offset and sticks out on both sides; only the canvas edge
  // cuts it off.
  Text(p, text, x + (w - TextWidth(text, scale)) / 2, y, ink, shadow, scale);
}

void Gradient(Picture* p, int32_t x, int32_t y, int32_t w, int32_t h, int32_t r0, int32_t g0, int32_t b0, int32_t r1,
              int32_t g1, int32_t b1) {
  for (int32_t j = 0; j < h; ++j) {
    // Dividing by h - 1 makes the last row reach the second colour exactly; a single row divides
    // by 1 instead of 0 and keeps the first colour.
    const int32_t n = h > 1 ? h - 1 : 1;
    const uint16_t c = Rgb(r0 + (r1 - r0) * j / n, g0 + (g1 - g0) * j / n, b0 + (b1 - b0) * j / n);
    for (int32_t i = 0; i < w; ++i) p->Set(x + i, y + j, c);
  }
}

// A grey mask: white inside, falling to black over edge pixels at the border.
Picture SoftMask(int32_t w, int32_t h, int32_t edge) {
  Picture p(w, h, 0);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      // d becomes the distance to the nearest of the four sides, 0 on the outermost pixels.
      int32_t d = x;
      if (y < d) d = y;
      if (w - 1 - x < d) d = w - 1 - x;
      if (h - 1 - y < d) d = h - 1 - y;
      // The ramp starts above zero and stays below full white until d reaches edge: with edge 3
      // the levels are 7, 15, 23 and then 31.
      const int32_t v = d >= edge ? 31 : 31 * (d + 1) / (edge + 1);
      p.Set(x, y, MakePixel(v, v, v));
    }
  return p;
}

// --- Command icons ----------------------------------------------------------

struct IconSpec {
  const char* file;
  // Drawn only when symbol is 0; the entries with a symbol leave it empty.
  const char* label;
  // The icon's middle tone in 8-bit channels, which Icon brightens for the top and halves for the
  // bottom.
  int32_t r, g, b;
  int32_t symbol;  // 0 label only, 1 crosshair, 2 arrow, 3 loop
};

const IconSpec kIcons[] = {
    {"question.tga", "?", 90, 90, 110, 0},     {"ATTACK.tga", "", 190, 40, 30, 1},
    {"patrol.tga", "", 40, 90, 190, 3},        {"move.tga", "", 40, 150, 60, 2},
    {"recon.tga", "REC", 120, 80, 160, 0},     {"return.tga", "RTB", 70, 110, 150, 0},
    {"protect.tga", "DEF", 40, 130, 130, 0},   {"search.tga", "SRCH", 150, 120, 40, 0},
    {"build.tga", "BLD", 170, 120, 30, 0},     {"deploy1.tga", "DROP", 110, 120, 60, 0},
    {"suicide.tga", "LOAD", 140, 70, 40, 0},   {"bigquest.tga", "??", 100, 100, 130, 0},
    {"supply.tga", "SUP", 60, 140, 90, 0},     {"quitsply.tga", "STOP", 140, 60, 60, 0},
    {"supplyu.tga", "SUP+", 60, 160, 110, 0},  {"follow.tga", "FOL", 60, 120, 170, 0},
    {"locate.tga", "LOC", 150, 100, 150, 0},   {"depicn.tga", "DPL", 120, 130, 60, 0},
};

Picture Icon(const IconSpec& s) {
  Picture p(MAP_UI_ICON_WIDTH, MAP_UI_ICON_HEIGHT, 0);
  // The top is the base colour plus 50, capped at 255 so that a channel still fits five bits, and
  // the bottom is half the base. ATTACK.tga runs from (240, 90, 80) down to (95, 20, 15).
  Gradient(&p, 0, 0, p.w, p.h, s.r + 50 > 255 ? 255 : s.r + 50, s.g + 50 > 255 ? 255 : s.g + 50,
           s.b + 50 > 255 ? 255 : s.b + 50, s.r / 2, s.g / 2, s.b / 2);
  p.Frame(1, 1, p.w - 2, p.h - 2, Rgb(240, 240, 230), Rgb(20, 20, 24));
  const uint16_t ink = Rgb(250, 250, 240), shadow = Rgb(10, 10, 16);
  switch (s.symbol) {
    case 1:  // crosshair
      // The cross is centred on (16, 12) and left open in the middle: the horizontal arms cover
      // columns 6..12 and 19..25, the vertical ones rows 3..8 and 15..20.
      for (int32_t i = 6; i < 26; ++i) {
        if (i < 13 || i > 18) p.Set(i, 12, ink);
      }
      for (int32_t j = 3; j < 21; ++j)
        if (j < 9 || j > 14) p.Set(16, j, ink);
      for (int32_t a = 0; a < 40; ++a) {
        // Offsets of a ring about six pixels from the centre, paired by index. Both tables hold 24
        // entries, and the test on a keeps the index within them.
        const int32_t dx[] = {6, 6, 5, 4, 3, 2, 0, -2, -3, -4, -5, -6, -6, -6, -5, -4, -3, -2, 0, 2, 3, 4, 5, 6};
        const int32_t dy[] = {0, 2, 3, 4, 5, 6, 6, 6, 5, 4, 3, 2, 0, -2, -3, -4, -5, -6, -6, -6, -5, -4, -3, -2};
        if (a < 24) p.Set(16 + dx[a], 12 + dy[a], ink);
      }
      break;
    case 2:  // arrow to the right
      p.Fill(6, 10, 14, 4, ink);
      // The head is built of columns that shrink by two pixels a step, from rows 5..18 at x 20 to
      // rows 11..12 at x 26, centred on the shaft's rows 10..13.
      for (int32_t i = 0; i < 7; ++i) p.Fill(20 + i, 5 + i, 1, 14 - 2 * i, ink);
      break;
    case 3:  // a loop of two arrows
      p.Frame(8, 6, 16, 12, ink, ink);
      // The heads are a five-pixel column beside a three-pixel one: on the top edge the narrow
      // side faces left, on the bottom edge right, so the loop turns anticlockwise.
      p.Fill(22, 4, 1, 5, ink);
      p.Fill(21, 5, 1, 3, ink);
      p.Fill(9, 15, 1, 5, ink);
      p.Fill(10, 16, 1, 3, ink);
      break;
    default: CentredText(&p, s.label, 0, 8, p.w, ink, shadow); break;
  }
  return p;
}

// --- HUD and mini-map -------------------------------------------------------

Picture HudButton(int32_t look) {  // 0 normal, 1 pressed, 2 under the pointer
  Picture p(16, 16, 0);
  // The gradient adds up to 70 to this base and takes off up to 30, so the three values keep every
  // channel between 30 and 220.
  const int32_t base = look == 1 ? 60 : (look == 2 ? 150 : 100);
  Gradient(&p, 0, 0, 16, 16, base + 40, base + 50, base + 70, base - 30, base - 25, base - 10);
  // Dark above and light below makes the pressed button look sunk; the other looks use the
  // reverse.
  if (look == 1) p.Frame(0, 0, 16, 16, Rgb(20, 24, 30), Rgb(200, 210, 230));
  else p.Frame(0, 0, 16, 16, Rgb(220, 230, 245), Rgb(20, 24, 30));
  // A small diamond in the middle, lit amber while pressed.
  const uint16_t dot = look == 1 ? Rgb(255, 200, 60) : Rgb(230, 235, 245);
  for (int32_t j = -3; j <= 3; ++j)
    for (int32_t i = -3 + (j < 0 ? -j : j); i <= 3 - (j < 0 ? -j : j); ++i) p.Set(8 + i, 8 + j, dot);
  return p;
}

Picture Handle() {
  Picture p(10, 10, kKey);
  p.Fill(1, 1, 8, 8, Rgb(150, 160, 175));
  p.Frame(1, 1, 8, 8, Rgb(230, 235, 245), Rgb(40, 45, 55));
  // Two grip grooves, at rows 3 and 6, each a dark line with a light one directly under it.
  for (int32_t k = 3; k <= 6; k += 3) {
    p.Fill(3, k, 4, 1, Rgb(40, 45, 55));
    p.Fill(3, k + 1, 4, 1, Rgb(230, 235, 245));
  }
  p.Set(0, 0, kKey);
  return p;
}

Picture Knob() {
  // The body fills columns 1..5 only, so a key-coloured column remains on either side.
  Picture p(7, 13, kKey);
  p.Fill(1, 0, 5, 13, Rgb(220, 200, 90));
  p.Frame(1, 0, 5, 13, Rgb(255, 245, 180), Rgb(90, 70, 20));
  p.Fill(3, 3, 1, 7, Rgb(90, 70, 20));
  p.Set(0, 0, kKey);
  return p;
}

// --- Pause boxes ------------------------------------------------------------

Picture PauseBox(bool objectives, bool fontLookup) {
  Picture p(MAP_UI_PAUSE_WIDTH, MAP_UI_PAUSE_HEIGHT, kKey);
  Gradient(&p, 2, 2, p.w - 4, p.h - 4, 40, 60, 96, 14, 22, 40);
  p.Frame(2, 2, p.w - 4, p.h - 4, Rgb(170, 200, 240), Rgb(8, 12, 24));
  // The inner frame has its dark side at the top left, the reverse of the outer one, so the border
  // reads as a raised rim around a sunken field.
  p.Frame(5, 5, p.w - 10, p.h - 10, Rgb(20, 30, 50), Rgb(110, 140, 190));
  const uint16_t ink = Rgb(240, 210, 110), shadow = Rgb(6, 8, 16);
  Text(&p, "GAME PAUSED", 18, 16, ink, shadow, 2);
  p.Fill(16, 40, p.w - 32, 1, Rgb(110, 140, 190));
  if (objectives) {
    // fontLookup only moves the objectives heading and its rule down by 32 rows. Without
    // objectives it changes nothing, so pause1.tga and pause1b.tga come out the same.
    const int32_t y = fontLookup ? 152 : 120;
    p.Fill(16, y - 4, p.w - 32, 1, Rgb(110, 140, 190));
    Text(&p, "OBJECTIVES", 18, y, Rgb(170, 200, 240), shadow);
  }
  Text(&p, "ENTER RESUMES    SPACE: NEXT HINT", 18, p.h - 26, Rgb(150, 170, 200), shadow);
  p.Set(0, 0, kKey);
  return p;
}

// --- Options screen ---------------------------------------------------------

constexpr int32_t kSwitchLabelX = 392;
// The rows of the switch captions; they share one left edge, kSwitchLabelX.
const struct {
  int32_t y;
  const char* label;
} kSwitchLabels[] = {
    {93, "HARDWARE 3D"},       {115, "SHADOWS"},         {136, "LIGHTS AND GLOWS"},
    {157, "PARTICLES AND TRAILS"}, {178, "ANIMATED WATER"}, {200, "FOG OF WAR"},
};

Picture Backdrop() {
  Picture p(800, 600, 0);
  Gradient(&p, 0, 0, 800, 600, 26, 40, 66, 6, 10, 20);
  const uint16_t head = Rgb(240, 210, 110), label = Rgb(215, 225, 240), shadow = Rgb(2, 4, 8);
  CentredText(&p, "OPTIONS", 0, 24, 800, head, shadow, 4);
  // The panel behind the widgets.
  Gradient(&p, 372, 70, 424, 420, 40, 58, 92, 22, 32, 54);
  // The panel has to be painted before the captions below, which lie on top of it.
  p.Frame(372, 70, 424, 420, Rgb(150, 180, 220), Rgb(10, 14, 26));
  Text(&p, "DISPLAY AND GAME", 392, 76, head, shadow);
  for (const auto& s : kSwitchLabels) Text(&p, s.label, kSwitchLabelX, s.y, label, shadow);
  Text(&p, "MISSION SCREEN", 392, 222, head, shadow);
  Text(&p, "VOLUME", 392, 318, head, shadow);
  Text(&p, "MUSIC", 392, 342, label, shadow);
  Text(&p, "EFFECTS", 392, 363, label, shadow);
  Text(&p, "SPEECH", 392, 385, label, shadow);
  Text(&p, "Changes are kept when you choose APPLY.", 392, 430, Rgb(160, 175, 200), shadow);
  // The left side: a quiet emblem.
  for (int32_t r = 60; r <= 130; r += 35)
    for (int32_t a = 0; a < 720; ++a) {
      // Half-degree steps, 720 to the full circle; on the largest ring, radius 130, neighbouring
      // points are a little over one pixel apart.
      const float t = static_cast<float>(a) * 3.14159265f / 360.0f;
      p.Set(180 + static_cast<int32_t>(static_cast<float>(r) * std::cos(t)),
            300 + static_cast<int32_t>(static_cast<float>(r) * std::sin(t)), Rgb(70, 100, 150));
    }
  // The cross lines run through the rings' centre (180, 300) and reach about ten pixels beyond the
  // outer ring.
  p.Fill(40, 300, 280, 1, Rgb(70, 100, 150));
  p.Fill(180, 160, 1, 280, Rgb(70, 100, 150));
  return p;
}

Picture WideButton(const char* text, int32_t look) {  // 0 normal, 1 under the pointer, 2 chosen, 3 greyed
  Picture p(390, 21, kKey);
  int32_t r = 50, g = 70, b = 110;
  // The commas join the three assignments into one statement, so the condition governs all of
  // them.
  if (look == 1) r = 80, g = 110, b = 170;
  if (look == 2) r = 150, g = 120, b = 40;
  if (look == 3) r = 60, g = 60, b = 60;
  Gradient(&p, 0, 0, 390, 21, r + 40, g + 40, b + 40, r / 2, g / 2, b / 2);
  p.Frame(0, 0, 390, 21, Rgb(200, 215, 240), Rgb(10, 14, 24));
  CentredText(&p, text, 0, 7, 390, look == 3 ? Rgb(140, 140, 140) : Rgb(245, 245, 250), Rgb(4, 6, 12));
  // The gradient and frame cover the whole picture, so this line is what puts the key colour into
  // the top-left pixel.
  p.Set(0, 0, kKey);
  return p;
}

Picture Switch(int32_t look) {  // 0 off, 1 under the pointer, 2 on
  Picture p(35, 20, kKey);
  const uint16_t fill = look == 2 ? Rgb(60, 170, 80) : (look == 1 ? Rgb(120, 140, 170) : Rgb(70, 76, 88));
  p.Fill(1, 1, 33, 18, fill);
  p.Frame(1, 1, 33, 18, Rgb(220, 225, 235), Rgb(16, 18, 24));
  // The caption reads ON for look 2 alone; the picture under the pointer says OFF like the normal
  // one.
  CentredText(&p, look == 2 ? "ON" : "OFF", 1, 6, 33, Rgb(245, 245, 250), Rgb(4, 6, 12));
  p.Set(0, 0, kKey);
  return p;
}

Picture Bar(bool filled) {
  Picture p(94, 7, 0);
  // The filled bar is brightest at the top and looks rounded, while the empty one is darkest there
  // and looks hollow. Size and frame are the same for both.
  if (filled) Gradient(&p, 0, 0, 94, 7, 140, 230, 120, 40, 120, 40);
  else Gradient(&p, 0, 0, 94, 7, 12, 16, 24, 40, 48, 64);
  p.Frame(0, 0, 94, 7, Rgb(10, 12, 20), Rgb(160, 170, 190));
  return p;
}

Picture SliderKnob() {
  Picture p(6, 19, kKey);
  // Starting at row 1 leaves the top row key-coloured, including the top-left pixel.
  p.Fill(0, 1, 6, 18, Rgb(230, 230, 235));
  p.Frame(0, 1, 6, 18, Rgb(255, 255, 255), Rgb(60, 60, 70));
  p.Set(0, 0, kKey);
  return p;
}

// One string joined from the pieces below; every piece needs its own newline, or two hints would
// run together on one line.
const char* const kHints =
    "; Hints shown on the pause screen, one a line. Lines starting with ';' or '/' are comments.\n"
    "Right-drag inside the mini-map to scroll the view; a left click there sends the selection.\n"
    "Hold Shift while giving orders to queue them: the dashed lines show the route.\n"
    "Hold Delete and press on a queued order's icon to take it off the route.\n"
    "Turn the mouse wheel to zoom the view in and out.\n"
    "Press T to show the list of the units you have selected.\n"
    "/ Supply is the life of an army.\n"
    "Keep your supply trucks behind the front: a tank without supply cannot fire.\n"
    "Press F1 to pause the game and read your objectives again.\n"
    "\n"
    "Press C to open the options: volumes, display and game switches.\n";

bool WritePicture(const std::string& path, const Picture& p, std::string* error) {
  // The size is narrowed to 16 bits for the Targa header, so neither side may exceed 65535.
  return WriteFileBytes(path, MakeTarga16(static_cast<uint16_t>(p.w), static_cast<uint16_t>(p.h), p.px, true), error);
}

}  // namespace

bool WriteMapInterfaceArt(const std::string& root, std::string* error) {
  std::error_code ec;
  for (const char* folder : {"data/cmdicons", "data/tgas", "data/config"}) {
    // With ec passed in, a failure is reported through it instead of thrown, and folders that
    // already exist count as success.
    std::filesystem::create_directories(std::filesystem::path(root) / folder, ec);
    if (ec) {
      *error = std::string("cannot create ") + folder + ": " + ec.message();
      return false;
    }
  }
  const std::string icons = root + "/data/cmdicons/", tgas = root + "/data/tgas/", config = root + "/data/config/";
  for (const IconSpec& s : kIcons)
    if (!WritePicture(icons + s.file, Icon(s), error)) return false;
  if (!WritePicture(icons + "iborder.tga", SoftMask(MAP_UI_ICON_WIDTH, MAP_UI_ICON_HEIGHT, 3), error)) return false;
  // The whole array is built before the loop starts, so all these pictures are painted and held in
  // memory before the first of them is written.
  const struct {
    std::string path;
    Picture picture;
  } files[] = {
      {tgas + "but1.tga", HudButton(0)},
      {tgas + "buts1.tga", HudButton(1)},
      {tgas + "buts3.tga", HudButton(2)},
      {tgas + "buts2.tga", SoftMask(16, 16, 2)},
      {tgas + "handle.tga", Handle()},
      {tgas + "navslidr.tga", Knob()},
      {tgas + "pause1.tga", PauseBox(false, false)},
      {tgas + "pause2.tga", PauseBox(true, false)},
      {tgas + "pause1b.tga", PauseBox(false, true)},
      {tgas + "pause2b.tga", PauseBox(true, true)},
      {config + "backdrop.tga", Backdrop()},
      {config + "canbutt.tga", WideButton("CANCEL", 0)},
      {config + "canbutt2.tga", WideButton("CANCEL", 1)},
      {config + "appbutt.tga", WideButton("APPLY", 0)},
      {config + "appbutt2.tga", WideButton("APPLY", 1)},
      {config + "butalpha.tga", SoftMask(35, 20, 2)},
      {config + "btnoff.tga", Switch(0)},
      {config + "btnhover.tga", Switch(1)},
      {config + "btnon.tga", Switch(2)},
      {config + "slidebar.tga", Bar(false)},
      {config + "slidebr2.tga", Bar(true)},
      {config + "slider.tga", SliderKnob()},
  };
  for (const auto& f : files)
    if (!WritePicture(f.path, f.picture, error)) return false;
  const struct {
    const char* prefix;
    const char* text;
  } resolutions[] = {{"640", "640 x 480"}, {"800", "800 x 600"}, {"102", "1024 x 768"}};
  // The index is the look given to WideButton, so the order must stay normal, under the pointer,
  // chosen, greyed. With the prefix "102" and look 2 the name is 102butth.tga.
  const char* suffixes[] = {"butt.tga", "butt2.tga", "butth.tga", "buttg.tga"};
  for (const auto& r : resolutions)
    for (int32_t look = 0; look < 4; ++look)
      if (!WritePicture(config + r.prefix + suffixes[look], WideButton(r.text, look), error)) return false;
  // The string supplies the begin and end of the bytes to write; the closing null of the literal
  // does not get into the file.
  const std::string hints = kHints;
  return WriteFileBytes(root + "/data/hints.txt", std::vector<uint8_t>(hints.begin(), hints.end()), error);
}
