/*
 * Paints the lobby's pictures in memory from constants alone and saves them as 16-bit Targa files
 * under the given root. The drawing functions build on one another through a small clipped canvas:
 * a backdrop takes panels on top to become a lobby or list background, and buttons, slider parts
 * and camouflage start from a plain fill. WriteLobbyArt makes the folders first, then paints and
 * writes in turn, and stops at the first failure with the files already written left in place.
 */
#include "lobby_art_writer.h"

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "formats/image_writers.h"

namespace {

constexpr uint16_t KEY = 0x7C1F;

// Packs 8-bit channels into five bits each, red highest and the top bit clear: (250, 210, 90)
// becomes 31, 26, 11. Arguments must stay within 0..255, since 256 >> 3 is 32 and would spill into
// the neighbouring field.
uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)); }

struct Picture {
  int w, h;
  std::vector<uint16_t> px;
  Picture(int width, int height, uint16_t fill) : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}
  void Set(int x, int y, uint16_t c) {
    // Pixels outside the picture are dropped, so shapes may run over an edge without writing
    // outside px.
    if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y) * w + x] = c;
  }
  // x1 and y1 are exclusive here, as in Frame and Panel, so two rectangles sharing a coordinate
  // touch without overlapping.
  void Fill(int x0, int y0, int x1, int y1, uint16_t c) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) Set(x, y, c);
  }
  void Frame(int x0, int y0, int x1, int y1, uint16_t c) {
    for (int x = x0; x < x1; ++x) {
      Set(x, y0, c);
      Set(x, y1 - 1, c);
    }
    for (int y = y0; y < y1; ++y) {
      Set(x0, y, c);
      Set(x1 - 1, y, c);
    }
  }
  // A darker inset panel with a light rim.
  void Panel(int x0, int y0, int x1, int y1) {
    Fill(x0, y0, x1, y1, Rgb(18, 26, 36));
    Frame(x0, y0, x1, y1, Rgb(120, 140, 160));
    Frame(x0 + 1, y0 + 1, x1 - 1, y1 - 1, Rgb(50, 64, 80));
  }
};

bool Write(const std::string& path, const Picture& p, std::string* error) {
  return WriteFileBytes(path, MakeTarga16(static_cast<uint16_t>(p.w), static_cast<uint16_t>(p.h), p.px, true), error);
}

// A steel-blue backdrop that darkens downwards, with a thin top band.
Picture Backdrop(uint16_t band) {
  Picture p(800, 600, 0);
  for (int y = 0; y < 600; ++y) {
    // The shade drops by one every 12 rows, from 70 at the top to 21 at row 599 (599 / 12 is 49),
    // so it never turns negative before Rgb shifts it.
    int v = 70 - y / 12;
    p.Fill(0, y, 800, y + 1, Rgb(v / 2, v * 2 / 3, v));
  }
  p.Fill(0, 0, 800, 40, band);
  p.Fill(0, 40, 800, 42, Rgb(200, 180, 90));
  return p;
}

Picture LobbyBackground(bool host) {
  Picture p = Backdrop(host ? Rgb(70, 40, 30) : Rgb(30, 50, 70));
  p.Panel(240, 70, 690, 154);   // the mission list and its arrows
  p.Panel(690, 74, 778, 154);   // the mission's picture
  p.Panel(240, 176, 778, 302);  // the game options
  p.Panel(240, 304, 646, 352);  // the two supply sliders under them
  p.Panel(650, 304, 780, 352);  // the unit limit slider
  p.Panel(354, 354, 492, 406);  // the sides
  p.Panel(536, 405, 780, 453);  // camouflage
  p.Panel(530, 482, 796, 576);  // the players
  p.Panel(18, 368, 352, 545);   // the chat
  // The bottom strip starts at row 576, exactly where the players' panel ends, so it covers none
  // of that panel's rim.
  p.Fill(0, 576, 800, 600, Rgb(12, 16, 22));
  return p;
}

Picture Button(int w, int h, uint16_t fill, uint16_t rim) {
  Picture p(w, h, fill);
  p.Frame(0, 0, w, h, rim);
  p.Frame(1, 1, w - 1, h - 1, rim);
  // A small chevron on the left marks the button.
  for (int i = 0; i < h / 3; ++i) {
    // The two arms part from a tip at (6, h / 2) and open to the right: at h = 18 six steps end at
    // (11, 4) and (11, 14).
    p.Set(6 + i, h / 2 - i, rim);
    p.Set(6 + i, h / 2 + i, rim);
  }
  return p;
}

// Blotches from a fixed hash: the same file on every machine.
Picture Camouflage(const uint16_t colours[3]) {
  Picture p(64, 64, colours[0]);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // Two block patterns of different cell sizes choose the colour: a (0..6) below 3 gives the
      // base, otherwise b (0..8) below 4 gives the second colour and the rest the third. At (16,
      // 8) a is 39 % 7 = 4 and b is 38 % 9 = 2, so the second colour is used.
      int a = ((x / 8) * 7 + (y / 8) * 13 + ((x + y) / 5) * 3) % 7;
      int b = ((x / 5) * 11 + (y / 6) * 5) % 9;
      p.Set(x, y, colours[a < 3 ? 0 : b < 4 ? 1 : 2]);
    }
  return p;
}

}  // namespace

bool WriteLobbyArt(const std::string& root, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (const char* folder : {"data/tgas", "data/buttons", "data/idc/tgas", "data/models"}) {
    // A folder that already exists is no error, so the writer can run again over an earlier
    // result.
    fs::create_directories(fs::path(root) / folder, ec);
    if (ec) {
      *error = std::string("cannot create ") + folder + ": " + ec.message();
      return false;
    }
  }
  const std::string d = root + "/data/";
  if (!Write(d + "tgas/servrbck.tga", LobbyBackground(true), error)) return false;
  if (!Write(d + "tgas/clientbk.tga", LobbyBackground(false), error)) return false;
  Picture list = Backdrop(Rgb(30, 50, 70));
  list.Panel(336, 170, 700, 560);
  if (!Write(d + "idc/tgas/backbl.tga", list, error)) return false;
  const uint16_t lit = Rgb(250, 210, 90), rim = Rgb(190, 200, 210);
  const struct {
    const char* name;
    int w, h;
    uint16_t fill, rim;
  } buttons[] = {
      {"usdown", 120, 18, Rgb(40, 70, 150), lit},   {"usover", 120, 18, Rgb(50, 60, 90), rim},
      {"iladown", 120, 18, Rgb(150, 50, 40), lit},  {"ilaover", 120, 18, Rgb(90, 55, 50), rim},
      {"gmready", 120, 22, Rgb(40, 120, 60), rim},  {"gameover", 120, 22, Rgb(60, 170, 80), lit},
      {"backdown", 120, 22, Rgb(150, 40, 40), lit}, {"backover", 120, 22, Rgb(110, 50, 50), rim},
  };
  for (const auto& b : buttons)
    if (!Write(d + "buttons/" + b.name + ".tga", Button(b.w, b.h, b.fill, b.rim), error)) return false;
  Picture slider(120, 40, KEY);
  slider.Fill(8, 16, 112, 22, Rgb(60, 70, 80));
  slider.Frame(8, 16, 112, 22, rim);
  // Three tick marks two pixels wide, at x 8, 59 and 110; the last ends at 112, flush with the
  // groove's right end.
  for (int k = 0; k < 3; ++k) slider.Fill(8 + 51 * k, 10, 10 + 51 * k, 28, rim);
  if (!Write(d + "tgas/unitslid.tga", slider, error)) return false;
  Picture knob(14, 24, Rgb(230, 190, 70));
  knob.Frame(0, 0, 14, 24, Rgb(90, 70, 20));
  if (!Write(d + "tgas/splysld.tga", knob, error)) return false;
  const struct {
    const char* name;
    uint16_t colours[3];
  } patterns[] = {
      {"cammo7", {Rgb(60, 80, 40), Rgb(40, 52, 30), Rgb(96, 88, 56)}},     // woodland
      {"cammo2", {Rgb(190, 160, 110), Rgb(150, 120, 80), Rgb(210, 190, 150)}},  // desert
      {"cammo8", {Rgb(220, 224, 228), Rgb(160, 168, 176), Rgb(110, 116, 124)}},  // winter
      {"cammo4", {Rgb(50, 64, 96), Rgb(30, 40, 64), Rgb(90, 100, 130)}},     // navy
      {"cammo9", {Rgb(120, 120, 120), Rgb(80, 80, 84), Rgb(170, 170, 170)}},  // urban
      {"cammo6", {Rgb(30, 60, 30), Rgb(20, 36, 20), Rgb(70, 90, 40)}},       // jungle
  };
  for (const auto& c : patterns) {
    // The picture is written before it is darkened in place. Shifting the whole pixel halves all
    // three channels at once, and the mask 0x3DEF clears the bit each channel would drop into the
    // one below: 27, 28, 28 becomes 13, 14, 14.
    Picture p = Camouflage(c.colours);
    if (!Write(d + "models/" + c.name + ".tga", p, error)) return false;
    // The companion: the same pattern a shade darker, for the shadowed faces.
    for (uint16_t& px : p.px) px = static_cast<uint16_t>((px >> 1) & 0x3DEF);
    if (!Write(d + "models/" + c.name + "a.tga", p, error)) return false;
  }
  return true;
}
