#include "hud_art_writer.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "formats/image_writers.h"
#include "platform/text/font_glyphs.h"
#include "platform/graphics/image.h"

namespace {

constexpr uint16_t kKey = 0x7C1F;  // magenta
constexpr int32_t kArrowSize = 16;

struct Picture {
  int32_t w, h;
  std::vector<uint16_t> px;
  Picture(int32_t width, int32_t height, uint16_t fill) : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}
  void Set(int32_t x, int32_t y, uint16_t c) {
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
    for (int32_t j = y; j < y + fh; ++j) {
      Set(x, j, light);
      Set(x + fw - 1, j, dark);
    }
  }
  // The corner pixels key-coloured, so the keyed blit rounds the box off.
  void CutCorners(int32_t x, int32_t y, int32_t fw, int32_t fh) {
    Set(x, y, kKey);
    Set(x + fw - 1, y, kKey);
    Set(x, y + fh - 1, kKey);
    Set(x + fw - 1, y + fh - 1, kKey);
  }
};

int32_t TextWidth(const char* text) {
  int32_t w = 0;
  for (const char* c = text; *c; ++c) w += BuiltinGlyphWidth(static_cast<int32_t>(BuiltinLookupGlyph(*c))) + 1;
  return w > 0 ? w - 1 : 0;
}

// Text in the built-in font with its top row at y, a dark drop shadow below right.
void Text(Picture* p, const char* text, int32_t x, int32_t y, uint16_t ink, uint16_t shadow) {
  for (int32_t pass = 0; pass < 2; ++pass) {
    int32_t pen = x;
    for (const char* c = text; *c; ++c) {
      const int32_t g = static_cast<int32_t>(BuiltinLookupGlyph(*c));
      const int32_t gw = BuiltinGlyphWidth(g);
      for (int32_t row = 0; row < FONT_SHAPE_ROWS; ++row)
        for (int32_t col = 0; col < gw; ++col)
          if (BuiltinGlyphInk(g, col, row)) {
            if (pass == 0)
              p->Set(pen + col + 1, y + row + 1, shadow);
            else
              p->Set(pen + col, y + row, ink);
          }
      pen += gw + 1;
    }
  }
}

void CentredText(Picture* p, const char* text, int32_t x, int32_t y, int32_t w, uint16_t ink, uint16_t shadow) {
  Text(p, text, x + (w - TextWidth(text)) / 2, y, ink, shadow);
}

// A vertical gradient between two colours over rows y0..y1.
uint16_t Mix(int32_t r0, int32_t g0, int32_t b0, int32_t r1, int32_t g1, int32_t b1, int32_t i, int32_t n) {
  auto lerp = [&](int32_t a, int32_t b) { return a + (b - a) * i / (n > 1 ? n - 1 : 1); };
  return MakePixel(lerp(r0, r1), lerp(g0, g1), lerp(b0, b1));
}

const uint16_t kSteelLight = MakePixel(18, 20, 24);
const uint16_t kSteelDark = MakePixel(2, 3, 5);
const uint16_t kInk = MakePixel(30, 30, 28);
const uint16_t kLitInk = MakePixel(31, 29, 10);
const uint16_t kShadow = MakePixel(1, 1, 2);

void SteelBox(Picture* p, int32_t x, int32_t y, int32_t w, int32_t h) {
  for (int32_t j = 0; j < h; ++j)
    for (int32_t i = 0; i < w; ++i) p->Set(x + i, y + j, Mix(9, 11, 14, 4, 5, 8, j, h));
  p->Frame(x, y, w, h, kSteelLight, kSteelDark);
}

// The title: "MENU" on a steel plate; lit under the pointer, amber while open.
Picture Title() {
  Picture p(HUD_TITLE_WIDTH, HUD_TITLE_HEIGHT, kKey);
  SteelBox(&p, 0, 0, HUD_TITLE_WIDTH, HUD_TITLE_HEIGHT);
  p.CutCorners(0, 0, HUD_TITLE_WIDTH, HUD_TITLE_HEIGHT);
  p.Frame(6, 6, 52, 16, kSteelDark, kSteelLight);
  CentredText(&p, "MENU", 8, 10, 48, kInk, kShadow);
  return p;
}

Picture TitleLit(uint16_t fill, uint16_t ink) {
  Picture p(48, 12, kKey);
  p.Fill(0, 0, 48, 12, fill);
  p.CutCorners(0, 0, 48, 12);
  CentredText(&p, "MENU", 0, 2, 48, ink, kShadow);
  return p;
}

Picture Border() {
  Picture p(HUD_BORDER_WIDTH, HUD_BORDER_HEIGHT, 0);
  for (int32_t y = 0; y < HUD_BORDER_HEIGHT; ++y)
    for (int32_t x = 0; x < HUD_BORDER_WIDTH; ++x) p.Set(x, y, Mix(7, 8, 11, 3, 4, 6, y, HUD_BORDER_HEIGHT));
  for (int32_t x = 0; x < HUD_BORDER_WIDTH; ++x) {
    p.Set(x, 0, kSteelLight);
    p.Set(x, HUD_BORDER_HEIGHT - 2, MakePixel(14, 16, 20));
    p.Set(x, HUD_BORDER_HEIGHT - 1, kSteelDark);
  }
  p.Set(HUD_BORDER_WIDTH - 1, 8, kSteelDark);  // a rivet line every tile
  p.Set(HUD_BORDER_WIDTH - 1, 9, kSteelDark);
  return p;
}

struct Item {
  const char* label;
  int32_t y0, y1;  // screen rows of the item, the open panel's top at 27
};
// The items' rows as the menu tests them; the panel hangs from row 27.
const Item kItems[5] = {
    {"STAND DOWN", 35, 49}, {"SAVE/LOAD", 53, 79}, {"OPTIONS", 83, 97}, {"HELP", 101, 115}, {"EXIT", 119, 133},
};
constexpr int32_t kPanelTop = 27;
// The lit pictures reach a little past the 53 clickable columns, so that the
// longest label fits.
constexpr int32_t kItemX = 8, kItemWidth = 60;

Picture PullDown() {
  Picture p(HUD_PULL_DOWN_WIDTH, HUD_PULL_DOWN_HEIGHT, kKey);
  SteelBox(&p, 0, 0, HUD_PULL_DOWN_WIDTH, HUD_PULL_DOWN_HEIGHT);
  p.CutCorners(0, 0, HUD_PULL_DOWN_WIDTH, HUD_PULL_DOWN_HEIGHT);
  for (const Item& it : kItems) {
    const int32_t y = it.y0 - kPanelTop, h = it.y1 - it.y0 + 1;
    p.Fill(kItemX, y, kItemWidth, h, MakePixel(3, 5, 9));
    p.Frame(kItemX, y, kItemWidth, h, kSteelDark, MakePixel(12, 14, 18));
    CentredText(&p, it.label, kItemX, y + (h - FONT_SHAPE_ROWS) / 2, kItemWidth, kInk, kShadow);
  }
  return p;
}

Picture ItemLit(const Item& it) {
  const int32_t h = it.y1 - it.y0 + 1;
  Picture p(kItemWidth, h, kKey);
  for (int32_t j = 0; j < h; ++j)
    for (int32_t i = 0; i < kItemWidth; ++i) p.Set(i, j, Mix(10, 16, 26, 4, 8, 16, j, h));
  p.Frame(0, 0, kItemWidth, h, MakePixel(24, 26, 31), MakePixel(2, 4, 10));
  p.CutCorners(0, 0, kItemWidth, h);
  CentredText(&p, it.label, 0, (h - FONT_SHAPE_ROWS) / 2, kItemWidth, kLitInk, kShadow);
  return p;
}

// The lower-left panel frame. The game takes clicks off the map only in the
// corner left of the frame picture's width less 156, and draws the strip
// over the frame, the strip's bottom on the frame's top row; so the frame is
// one row of the width that makes that corner, and the plate itself is
// painted in the strip, which may reach across the middle of the lower panel
// with the map still answering under it.
constexpr int32_t kFrameSolid = HUD_PANEL_FRAME_WIDTH - 156;

Picture PanelFrame() {
  Picture p(HUD_PANEL_FRAME_WIDTH, HUD_PANEL_FRAME_HEIGHT, kKey);
  for (int32_t x = 1; x < HUD_PANEL_FRAME_WIDTH; ++x) p.Set(x, 0, kSteelDark);
  return p;
}

// The rows of the strip the plate fills (the lower panels' backdrop, down
// to the screen's bottom row): from the tab's foot down.
constexpr int32_t kPlateTop = 23, kPlateHeight = HUD_STRIP_HEIGHT - kPlateTop;
// Where the lower panels lie on the plate, in strip pixels: the unit
// information page from x 10, the resource list and command panel from x
// 348 (its picture at 348, its list arrows to 624, the mission clock below).
constexpr int32_t kInfoRight = 300, kWellLeft = 342, kWellRight = 630, kWellTop = 27, kWellBottom = 141;

// The strip above the frame: a tab with the panel's 16 x 16 toggle button at
// rows 7..22 of the strip's left end, over the steel plate of the lower
// panels, which runs from the left edge in under the mini-map's frame.
Picture Strip() {
  constexpr int32_t w = HUD_STRIP_WIDTH, h = kPlateHeight, top = kPlateTop;
  Picture p(w, HUD_STRIP_HEIGHT, kKey);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 1; x < w; ++x) {
      // Brushed steel: the gradient with a faint grain along the rows.
      const int32_t grain = ((x * 7 + y * 13) % 11 == 0) ? 1 : 0;
      p.Set(x, top + y, Mix(8 + grain, 10 + grain, 13 + grain, 3, 4, 6, y, h));
    }
  p.Frame(1, top, w - 1, h, kSteelLight, kSteelDark);
  p.Frame(2, top + 1, w - 3, h - 2, MakePixel(12, 14, 18), MakePixel(3, 4, 6));
  // A seam between the information page and the list.
  for (int32_t y = top + 4; y < top + h - 3; ++y) {
    p.Set(kInfoRight + 1, y, kSteelDark);
    p.Set(kInfoRight + 2, y, MakePixel(14, 16, 20));
  }
  // The list's recessed well, dark under a shaded lip.
  p.Fill(kWellLeft, kWellTop, kWellRight - kWellLeft, kWellBottom - kWellTop, MakePixel(2, 3, 5));
  p.Frame(kWellLeft, kWellTop, kWellRight - kWellLeft, kWellBottom - kWellTop, kSteelDark, MakePixel(12, 14, 18));
  // Rivets along the top edge and down the plate's ends.
  for (int32_t x = 10; x < w - 6; x += 24) {
    if (x >= kWellLeft - 4 && x < kWellRight + 2) continue;
    p.Set(x, top + 3, MakePixel(20, 22, 26));
    p.Set(x + 1, top + 4, kSteelDark);
  }
  for (int32_t y = top + 14; y < top + h - 6; y += 24)
    for (int32_t x : {kInfoRight + 12, w - 6}) {
      p.Set(x, y, MakePixel(20, 22, 26));
      p.Set(x + 1, y + 1, kSteelDark);
    }
  constexpr int32_t tab = kFrameSolid;
  for (int32_t y = 6; y <= top; ++y)
    for (int32_t x = 0; x < tab - (top + 1 - y); ++x) p.Set(x, y, Mix(9, 11, 14, 7, 8, 11, y, top + 1));
  for (int32_t x = 0; x < tab - 18; ++x) p.Set(x, 6, kSteelLight);
  SteelBox(&p, 0, 7, 16, 16);
  for (int32_t i = 0; i < 5; ++i)  // an up-and-down mark on the button
    for (int32_t j = -i; j <= i; ++j) {
      p.Set(8 + j, 10 + i, kInk);
      p.Set(8 + j, 20 - i, kInk);
    }
  Text(&p, "FORCES", 24, 11, kInk, kShadow);
  return p;
}

// A bar: dark edges round a two-tone fill.
Picture Bar(int32_t r, int32_t g, int32_t b) {
  Picture p(HUD_BAR_WIDTH, HUD_BAR_HEIGHT, 0);
  for (int32_t y = 1; y < HUD_BAR_HEIGHT - 1; ++y)
    for (int32_t x = 1; x < HUD_BAR_WIDTH - 1; ++x) {
      const bool top = y == 1;
      p.Set(x, y, top ? MakePixel(std::min(31, r + 8), std::min(31, g + 8), std::min(31, b + 8)) : MakePixel(r, g, b));
    }
  return p;
}

Picture SupplyBlock(bool full) {
  Picture p(HUD_SUPPLY_BLOCK_WIDTH, HUD_SUPPLY_BLOCK_HEIGHT, kKey);
  const int32_t w = HUD_SUPPLY_BLOCK_WIDTH - 1;  // one key column between blocks
  for (int32_t y = 0; y < HUD_SUPPLY_BLOCK_HEIGHT; ++y)
    for (int32_t x = 0; x < w; ++x)
      p.Set(x, y, full ? Mix(31, 28, 8, 26, 14, 2, y, HUD_SUPPLY_BLOCK_HEIGHT) : MakePixel(4, 4, 5));
  p.Frame(0, 0, w, HUD_SUPPLY_BLOCK_HEIGHT, full ? MakePixel(31, 31, 20) : MakePixel(12, 12, 13),
          full ? MakePixel(14, 7, 0) : MakePixel(1, 1, 1));
  p.Set(0, 0, kKey);
  return p;
}

// Red on the left (load above gain), green on the right, a white mark in the middle.
Picture BalanceGauge() {
  Picture p(HUD_BALANCE_WIDTH, HUD_BALANCE_HEIGHT, kKey);
  const int32_t half = HUD_BALANCE_WIDTH / 2;
  for (int32_t y = 1; y < HUD_BALANCE_HEIGHT - 1; ++y)
    for (int32_t x = 0; x < HUD_BALANCE_WIDTH; ++x) {
      const int32_t d = std::abs(x - half) * 31 / half;
      uint16_t c = x < half ? MakePixel(12 + d * 19 / 31, 4, 3) : MakePixel(3, 12 + d * 19 / 31, 4);
      if (y == 1) c = MakePixel(28, 28, 28);
      if (y == HUD_BALANCE_HEIGHT - 2) c = MakePixel(2, 2, 2);
      p.Set(x, y, c);
    }
  p.Fill(half - 4, 0, 8, HUD_BALANCE_HEIGHT, MakePixel(6, 6, 8));
  p.Fill(half - 1, 0, 2, HUD_BALANCE_HEIGHT, MakePixel(31, 31, 31));
  return p;
}

Picture Pulse() {
  constexpr int32_t s = 32;
  Picture p(s, s, kKey);
  for (int32_t y = 0; y < s; ++y)
    for (int32_t x = 0; x < s; ++x) {
      const float dx = x - 15.5f, dy = y - 15.5f;
      const float r = std::sqrt(dx * dx + dy * dy) / 16.0f;
      if (r < 1.0f) {
        const int32_t v = static_cast<int32_t>((1.0f - r) * 24.0f);
        p.Set(x, y, MakePixel(v, v, v / 2 + 4));
      }
    }
  return p;
}

// A triangle pointing toward the corner (dx, dy) in the straight arrows' style.
Picture DiagonalArrow(int32_t dx, int32_t dy) {
  Picture p(kArrowSize, kArrowSize, kKey);
  const float c = (kArrowSize - 1) * 0.5f;
  for (int32_t y = 1; y < kArrowSize - 1; ++y)
    for (int32_t x = 1; x < kArrowSize - 1; ++x) {
      const float u = (dx * (x - c) + dy * (y - c)) * 0.7071f;  // along
      const float v = (-dy * (x - c) + dx * (y - c)) * 0.7071f;  // across
      const float tip = 9.0f, along = tip - u;
      if (u < -5.0f || along < 0.0f || std::fabs(v) * 2.0f > along) continue;
      const bool edge = std::fabs(v) * 2.0f > along - 1.5f || u < -4.0f;
      p.Set(x, y, edge ? 0x0842 : MakePixel(31, 28, 4));
    }
  p.Set(0, 0, kKey);
  return p;
}

bool Write(const std::string& root, const char* name, const Picture& p, std::string* error) {
  return WriteFileBytes(root + "/data/tgas/" + name,
                        MakeTarga16(static_cast<uint16_t>(p.w), static_cast<uint16_t>(p.h), p.px, true), error);
}

}  // namespace

bool WriteHudArt(const std::string& root, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(root) / "data/tgas", ec);
  if (ec) {
    *error = "cannot create data/tgas: " + ec.message();
    return false;
  }
  const struct {
    const char* name;
    Picture picture;
  } files[] = {
      {"jmenu1c.tga", Title()},
      {"jmenuH2.tga", TitleLit(MakePixel(8, 12, 20), MakePixel(31, 31, 31))},
      {"jmenuH1.tga", TitleLit(MakePixel(20, 12, 2), MakePixel(31, 30, 16))},
      {"bordert.tga", Border()},
      {"jmenu2d.tga", PanelFrame()},
      {"jmenu1.tga", Strip()},
      {"jpopdwn.tga", PullDown()},
      {"popdwn1.tga", ItemLit(kItems[0])},
      {"popdwn2.tga", ItemLit(kItems[1])},
      {"popdwn3.tga", ItemLit(kItems[2])},
      {"popdwn4.tga", ItemLit(kItems[3])},
      {"popdwn5.tga", ItemLit(kItems[4])},
      {"statim1.tga", Bar(4, 26, 6)},
      {"statim2.tga", Bar(14, 2, 2)},
      {"statim5.tga", Bar(6, 14, 30)},
      {"statim6.tga", Bar(3, 4, 9)},
      {"supgage.tga", SupplyBlock(true)},
      {"supgager.tga", SupplyBlock(false)},
      {"airgage.tga", BalanceGauge()},
      {"airgager.tga", Pulse()},
      {"arrowne.tga", DiagonalArrow(1, -1)},
      {"arrowse.tga", DiagonalArrow(1, 1)},
      {"arrowsw.tga", DiagonalArrow(-1, 1)},
      {"arrownw.tga", DiagonalArrow(-1, -1)},
  };
  for (const auto& f : files)
    if (!Write(root, f.name, f.picture, error)) return false;
  return true;
}
