#include "sample_front_end.h"

#include "sample_campaign.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "formats/image_writers.h"
#include "formats/sprite_writers.h"

namespace {

constexpr uint16_t KEY = 0x7C1F;  // magenta: the top-left pixel, so the key colour
constexpr int32_t W = 800, H = 600, HORIZON = 430;

uint16_t Rgb(int r, int g, int b) {
  auto c = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
  return static_cast<uint16_t>((c(r) >> 3) << 10 | (c(g) >> 3) << 5 | (c(b) >> 3));
}

int Mix(int a, int b, int t, int range) { return a + (b - a) * t / range; }

std::string Num(int32_t v) { return std::to_string(v); }

// The height of the far ridge at column x (pixels above the horizon).
int Ridge(int x) {
  double h = 46 + 22 * std::sin(x * 0.011) + 14 * std::sin(x * 0.031 + 1.3) + 6 * std::sin(x * 0.083 + 0.4);
  return static_cast<int>(h);
}

// A radar scope 64 x 64: rings and a sweep at angle a (radians), keyed black.
SpriteFrameSpec RadarFrame(double a) {
  SpriteFrameSpec f;
  f.width = f.height = 64;
  f.pixels.assign(64 * 64, 0);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      double dx = x - 31.5, dy = y - 31.5, r = std::sqrt(dx * dx + dy * dy);
      if (r > 31) continue;
      uint16_t c = Rgb(8, 40, 16);
      if (std::fabs(r - 30) < 1.0 || std::fabs(r - 20) < 0.6 || std::fabs(r - 10) < 0.6) c = Rgb(40, 160, 70);
      if (std::fabs(dx) < 0.6 || std::fabs(dy) < 0.6) c = Rgb(30, 110, 50);
      double ang = std::atan2(dy, dx), behind = std::fmod(a - ang + 4 * M_PI, 2 * M_PI);
      if (behind < 0.9) c = Rgb(60 + static_cast<int>(120 * (0.9 - behind)), 230 - static_cast<int>(80 * behind), 90);
      f.pixels[static_cast<size_t>(y) * 64 + x] = c;
    }
  // A blip the sweep lights.
  for (int y = 18; y < 21; ++y)
    for (int x = 40; x < 43; ++x) f.pixels[static_cast<size_t>(y) * 64 + x] = Rgb(250, 250, 160);
  return f;
}

// The sample mission's map in small: land, the river, the cliff.
std::vector<uint16_t> MapPreview() {
  std::vector<uint16_t> px(160 * 120);
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x) {
      uint16_t c = Rgb(70 + (x * 7 + y * 3) % 12, 110 + (x * 5 + y * 11) % 14, 50);
      if (std::abs(x - 60 - static_cast<int>(6 * std::sin(y * 0.08))) < 5) c = Rgb(40, 80, 170);
      if (y > 36 && y < 41 && x > 90) c = Rgb(120, 100, 80);
      px[static_cast<size_t>(y) * 160 + x] = c;
    }
  // The two sides' bases.
  for (int y = 90; y < 100; ++y)
    for (int x = 20; x < 30; ++x) px[static_cast<size_t>(y) * 160 + x] = Rgb(60, 120, 230);
  for (int y = 14; y < 24; ++y)
    for (int x = 130; x < 140; ++x) px[static_cast<size_t>(y) * 160 + x] = Rgb(220, 60, 50);
  return px;
}

// The sounds every menu page shares: the menu music and the hover and click sounds.
// The last rows of a page with a video opened by SETPLAYONCE_VIDEO: the
// video plays once and is hidden when it ends, so the page's own art shows
// where it was instead of its stopped picture. Last, because reading waits
// here until the video has played: every link is read and live before.
void PlayVideoOnceThenHide(PageScriptSpec* p, const std::string& element) {
  AddPageRow(p, "PLAYONCE_VIDEO", {element, "0"});
}

void MenuSounds(PageScriptSpec* p) {
  AddPageRow(p, "MENUMUSIC", {"data\\idc\\sounds\\menu.vag"});
  AddPageRow(p, "HIGHLIGHTBELL", {"1", "data\\idc\\sounds\\hover.vag"});
  AddPageRow(p, "SELECTION_SOUND", {"1", "data\\idc\\sounds\\click.vag"});
}

void Button(PageScriptSpec* p, const std::string& name, int32_t x, int32_t y, const std::string& target) {
  AddPageName(p, name);
  AddPageRow(p, "TRANSPARENT_IMAGE", {"-art\\button.tga", Num(x), Num(y), "0", "0", target});
  AddPageRow(p, "HIGHLIGHT_IMAGE", {name, "data\\idc\\art\\buttonlit.tga"});
}

// A page video plays on a screen set in a steel rim: the screen stays when
// the video has ended and the page has hidden it, and the dark frames of its
// end read as the screen going dark. w x h is the video's size on the page.
constexpr int32_t SCREEN_RIM = 6;

std::vector<uint16_t> MakeVideoScreen(int32_t w, int32_t h) {
  const int32_t fw = w + 2 * SCREEN_RIM, fh = h + 2 * SCREEN_RIM;
  std::vector<uint16_t> px(static_cast<size_t>(fw) * fh);
  for (int32_t y = 0; y < fh; ++y)
    for (int32_t x = 0; x < fw; ++x) {
      const bool rim = x < SCREEN_RIM || y < SCREEN_RIM || x >= fw - SCREEN_RIM || y >= fh - SCREEN_RIM;
      uint16_t c;
      if (rim) {
        // Lit from the top left: light outer edges above and left, dark below and right.
        const bool outerLight = x == 0 || y == 0, outerDark = x == fw - 1 || y == fh - 1;
        const bool innerDark = x == SCREEN_RIM - 1 || y == SCREEN_RIM - 1;
        const int v = outerLight ? 150 : outerDark || innerDark ? 30 : 84 + (x + y) % 3 * 6;
        c = Rgb(v, v + 6, v + 14);
      } else {
        // A dark screen with a faint glare across its upper left.
        const int sx = x - SCREEN_RIM, sy = y - SCREEN_RIM;
        const int glare = sx + sy < (w + h) / 3 && (sx + 2 * sy) % 23 < 2 ? 10 : 0;
        c = Rgb(18 + glare, 18 + glare, 26 + glare);
      }
      px[static_cast<size_t>(y) * fw + x] = c;
    }
  // The power light, green, on the lower rim.
  for (int32_t x = fw - 14; x < fw - 10; ++x) px[static_cast<size_t>(fh - 3) * fw + x] = Rgb(60, 220, 90);
  return px;
}

// The screen for a video of w x h at (x, y), drawn before the video element.
void VideoScreen(PageScriptSpec* p, const std::string& name, const std::string& file, int32_t x, int32_t y) {
  AddPageName(p, name);
  AddPageRow(p, "STANDARD_IMAGE", {"-art\\" + file, Num(x - SCREEN_RIM), Num(y - SCREEN_RIM), "0", "0", "none", "0"});
}

// The frame every page shares: the picture, the title, a dark panel.
void PageFrame(PageScriptSpec* p, const std::string& subtitle, int32_t panelX, int32_t panelY, int32_t panelW,
               int32_t panelH) {
  AddPageRow(p, "ENABLE_E");
  // The link colours set the page font too, so FONTSET comes after them.
  AddPageRow(p, "LINKFONT", {"4", "140", "215", "255"});
  AddPageRow(p, "LINK_HIGHLIGHT", {"4", "255", "215", "100"});
  AddPageRow(p, "FONTSET", {"4", "255", "255", "255"});
  AddPageName(p, "backdrop");
  AddPageRow(p, "STANDARD_IMAGE", {"-art\\menuback.tga", "0", "0", "0", "0", "none", "0"});
  AddPageName(p, "panel");
  AddPageRow(p, "DIM_PAGE", {Num(panelX), Num(panelY), Num(panelW), Num(panelH), "-5", "-5", "-4"});
  AddPageText(p, "title", 304, 96, {PageFontEscape(6, 255, 205, 90) + "DOVRAK"});
  AddPageText(p, "subtitle", 400 - static_cast<int32_t>(subtitle.size()) * 7, 136,
              {PageFontEscape(4, 170, 200, 230) + subtitle});
}

}  // namespace

std::vector<uint16_t> MakeMenuBackground() {
  std::vector<uint16_t> px(static_cast<size_t>(W) * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      uint16_t c;
      if (y < HORIZON) {
        // Night sky to a warm dusk at the horizon, a low sun on the right.
        int r = Mix(6, 120, y, HORIZON), g = Mix(12, 70, y, HORIZON), b = Mix(38, 70, y, HORIZON);
        double dx = x - 610, dy = y - (HORIZON - 6), d = std::sqrt(dx * dx + dy * dy);
        if (d < 150) {
          int glow = static_cast<int>(110 * (1 - d / 150));
          r += glow, g += glow / 2;
        }
        if (d < 34) r = 255, g = 200, b = 110;
        if (y > HORIZON - Ridge(x)) r = 22 + r / 8, g = 26 + g / 8, b = 34 + b / 8;
        // A few stars high up.
        if (y < 200 && ((x * 7919 + y * 104729) % 1201) == 0) r = g = b = 220;
        c = Rgb(r, g, b);
      } else {
        // The plain in perspective: bands that darken towards the viewer and
        // a grid that runs to the sun.
        int depth = y - HORIZON;
        int r = 34 - depth / 12, g = 46 - depth / 14, b = 30 - depth / 16;
        double t = 1.0 / (depth + 6.0);
        bool row = std::fmod(1800.0 * t, 1.0) < 0.06 * (1 + depth / 60.0);
        bool column = std::fmod((x - 400) * t * 6.0 + 100.0, 8.0) < 0.12 + depth * 0.0008;
        if (row || column) r += 8, g += 30, b += 10;
        c = Rgb(r, g, b);
      }
      px[static_cast<size_t>(y) * W + x] = c;
    }
  return px;
}

std::vector<uint16_t> MakeMenuButton(bool lit) {
  const int w = MENU_BUTTON_WIDTH, h = MENU_BUTTON_HEIGHT;
  std::vector<uint16_t> px(static_cast<size_t>(w) * h, KEY);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Cut corners, a two-pixel frame, a fill that darkens downwards.
      int cut = 6;
      if (x + y < cut || (w - 1 - x) + y < cut || x + (h - 1 - y) < cut || (w - 1 - x) + (h - 1 - y) < cut) continue;
      bool frame = x < 2 || y < 2 || x >= w - 2 || y >= h - 2 || x + y < cut + 2 || (w - 1 - x) + y < cut + 2 ||
                   x + (h - 1 - y) < cut + 2 || (w - 1 - x) + (h - 1 - y) < cut + 2;
      uint16_t c;
      if (frame)
        c = lit ? Rgb(255, 214, 96) : Rgb(150, 170, 190);
      else if (lit)
        c = Rgb(Mix(90, 50, y, h), Mix(140, 80, y, h), Mix(200, 130, y, h));
      else
        c = Rgb(Mix(46, 22, y, h), Mix(62, 32, y, h), Mix(88, 50, y, h));
      // A light line under the top edge.
      if (!frame && y == 3) c = lit ? Rgb(170, 210, 255) : Rgb(80, 100, 130);
      px[static_cast<size_t>(y) * w + x] = c;
    }
  px[0] = KEY;
  return px;
}

PageScriptSpec SampleMainMenuPage(bool intro) {
  PageScriptSpec p;
  AddPageComment(&p, "Main menu: campaign, skirmish, network, options, exit");
  if (intro) {
    // The title intro plays once, when the program starts; Space skips it.
    AddPageRow(&p, "FULLSCREEN_VID", {"intro.mpg", "intro.vag", "0", "0", "9999"});
  }
  MenuSounds(&p);
  PageFrame(&p, "DOVRAK", 220, 176, 360, 316);
  const char* labels[] = {"CAMPAIGN", "SKIRMISH", "NETWORK GAME", "OPTIONS", "EXIT"};
  const char* names[] = {"campaign", "skirmish", "network", "options", "quit"};
  for (int i = 0; i < 5; ++i)
    Button(&p, names[i], MENU_BUTTON_X, MENU_BUTTON_Y + i * MENU_BUTTON_STEP, i == 0 ? "gamesel\\campaign.swt" : "none");
  AddPageRow(&p, "SKIRMISH", {"skirmish"});
  AddPageRow(&p, "HEADTOHEAD", {"network"});
  AddPageRow(&p, "CONFIGURATION", {"options"});
  AddPageRow(&p, "QUIT_LINK", {"quit"});
  for (int i = 0; i < 5; ++i) {
    std::string label = labels[i];
    int32_t x = 400 - static_cast<int32_t>(label.size()) * 7;
    AddPageText(&p, std::string("label") + names[i], x, MENU_BUTTON_Y + i * MENU_BUTTON_STEP + 29,
                {PageFontEscape(4, 235, 240, 250) + label});
  }
  AddPageName(&p, "radar");
  AddPageRow(&p, "TRANSPARENT_ANIM", {"data\\idc\\art\\radar.spt", "40", "480", "0", "0", "120", "1", "none"});
  AddPageRow(&p, "TICKER", {"0", "556", "800", "\"Welcome, Commander.   Choose CAMPAIGN to fly to the front.   "
                                               "Escape leaves the program.\""});
  AddPageRow(&p, "WAIT_FOREVER");
  return p;
}

PageScriptSpec SampleCampaignPage() {
  PageScriptSpec p;
  AddPageComment(&p, "Campaign: the missions, each a text link, and the campaign menu");
  MenuSounds(&p);
  PageFrame(&p, "CAMPAIGN", 80, 170, 680, 330);
  // The two columns of the campaign menu draw over the panel.
  AddPageRow(&p, "CAMPAIGN_MENU", {"panel", "0"});
  // One campaign: the link opens its first mission; the menu lists them all
  // in the order they are played and opens each once the one before is won.
  AddPageText(&p, "missions", CAMPAIGN_LINK_X, CAMPAIGN_LINK_Y,
              {PageFontEscape(4, 170, 200, 230) + "Operations",
               PageLineBreak() + PageLineBreak() +
                   PageTextLink("none", std::string("1. ") + kSampleCampaign[0].name, "m1"),
               PageLineBreak() + PageLineBreak() + PageFontEscape(2, 170, 200, 230) + "The menu opens each mission",
               PageLineBreak() + "once the one before it is won."});
  AddPageRow(&p, "LINKTOMISSION", {"m1", Num(kSampleCampaign[0].number)});
  // The ground of the campaign seen from the air, with the pilot's radio.
  VideoScreen(&p, "flyscreen", "screen160.tga", 110, 306);
  AddPageName(&p, "flyover");
  // Opened on its first frame; it plays once the page is read (below).
  AddPageRow(&p, "SETPLAYONCE_VIDEO", {"flyover.dod", "flyover.vag", "110", "306", "160", "120", "0"});
  AddPageRow(&p, "QUE_SOUND", {"data\\idc\\sounds\\radio.vag", "1500", "3"});
  Button(&p, "back", MENU_BUTTON_X, 440, "gamesel\\page1.swt");
  AddPageText(&p, "backlabel", 400 - 4 * 7, 469, {PageFontEscape(4, 235, 240, 250) + "BACK"});
  // Beside BACK: the save and load screen, offering only the saved games.
  AddPageText(&p, "loadgame", CAMPAIGN_LOAD_LINK_X, 469, {PageTextLink("none", "Load a saved game", "load")});
  AddPageRow(&p, "LOADSAVE", {"load"});
  PlayVideoOnceThenHide(&p, "flyover");
  return p;
}

PageScriptSpec SampleDoctrineBriefingPage() {
  PageScriptSpec p;
  AddPageComment(&p, "Briefing of the second sample mission: a doctrine mission");
  PageFrame(&p, "BRIEFING", 80, 170, 640, 360);
  AddPageText(&p, "orders", 120, 220,
              {PageFontEscape(4, 255, 205, 90) + "Mission 2: Phase Line",
               // The colour switch goes before the breaks: a digit right after
               // its last number would be read as part of it.
               PageFontEscape(4, 230, 235, 240) + PageLineBreak() + PageLineBreak() + "1. Scout the ford.",
               PageLineBreak() + "2. Hold the road against their armour.",
               PageLineBreak() + "3. Strike the enemy factory.",
               PageLineBreak() + PageLineBreak() + PageFontEscape(2, 170, 200, 230) + "Keep to the phase plan."});
  AddPageName(&p, "start");
  AddPageRow(&p, "TRANSPARENT_IMAGE", {"-art\\button.tga", Num(BRIEFING_START_X), Num(BRIEFING_START_Y), "0", "0", "none"});
  AddPageRow(&p, "HIGHLIGHT_IMAGE", {"start", "data\\idc\\art\\buttonlit.tga"});
  AddPageRow(&p, "BASE_LINK", {"start"});
  AddPageName(&p, "plan");
  AddPageRow(&p, "TRANSPARENT_IMAGE", {"-art\\button.tga", "96", Num(BRIEFING_START_Y), "0", "0", "none"});
  AddPageRow(&p, "HIGHLIGHT_IMAGE", {"plan", "data\\idc\\art\\buttonlit.tga"});
  AddPageRow(&p, "LINKTOPHASE", {"plan"});
  AddPageText(&p, "startlabel", BRIEFING_START_X + 150 - 13 * 7, BRIEFING_START_Y + 29,
              {PageFontEscape(4, 235, 240, 250) + "START MISSION"});
  AddPageText(&p, "planlabel", 96 + 150 - 10 * 7, BRIEFING_START_Y + 29,
              {PageFontEscape(4, 235, 240, 250) + "PHASE PLAN"});
  return p;
}

namespace {

// START MISSION (the base link, which starts the briefed mission) and MAIN
// MENU, lit under the pointer, along the bottom of a briefing.
void AddBriefingButtons(PageScriptSpec* page) {
  PageScriptSpec& p = *page;
  AddPageName(&p, "start");
  AddPageRow(&p, "TRANSPARENT_IMAGE", {"-art\\button.tga", Num(BRIEFING_START_X), Num(BRIEFING_START_Y), "0", "0", "none"});
  AddPageRow(&p, "HIGHLIGHT_IMAGE", {"start", "data\\idc\\art\\buttonlit.tga"});
  AddPageRow(&p, "BASE_LINK", {"start"});
  AddPageName(&p, "menu");
  AddPageRow(&p, "TRANSPARENT_IMAGE", {"-art\\button.tga", "96", Num(BRIEFING_START_Y), "0", "0", "none"});
  AddPageRow(&p, "HIGHLIGHT_IMAGE", {"menu", "data\\idc\\art\\buttonlit.tga"});
  AddPageRow(&p, "LINKTOMAIN", {"menu", "gamesel\\page1a.swt"});
  AddPageText(&p, "startlabel", BRIEFING_START_X + 150 - 13 * 7, BRIEFING_START_Y + 29,
              {PageFontEscape(4, 235, 240, 250) + "START MISSION"});
  AddPageText(&p, "menulabel", 96 + 150 - 9 * 7, BRIEFING_START_Y + 29,
              {PageFontEscape(4, 235, 240, 250) + "MAIN MENU"});
}

}  // namespace

PageScriptSpec SampleBriefingPage() {
  PageScriptSpec p;
  AddPageComment(&p, "Briefing of the first sample mission");
  MenuSounds(&p);
  PageFrame(&p, "BRIEFING", 80, 170, 640, 360);
  VideoScreen(&p, "briefscreen", "screen200.tga", 480, 220);
  AddPageName(&p, "briefvideo");
  AddPageRow(&p, "SETPLAYONCE_VIDEO", {"brief01.dod", "brief01.vag", "480", "220", "0", "0", "0"});
  AddPageText(&p, "orders", 120, 220,
              {PageFontEscape(4, 255, 205, 90) + "Mission 1: First Contact",
               PageLineBreak() + PageLineBreak() + PageFontEscape(4, 230, 235, 240) + "Destroy both enemy tanks.",
               PageLineBreak() + "Do not lose the headquarters.",
               PageLineBreak() + PageLineBreak() + PageFontEscape(2, 170, 200, 230) + "Best score so far:\\r0"});
  AddBriefingButtons(&p);
  PlayVideoOnceThenHide(&p, "briefvideo");
  return p;
}

PageScriptSpec SampleCampaignBriefingPage(const CampaignBriefingSpec& b) {
  PageScriptSpec p;
  AddPageComment(&p, "Briefing of the campaign's " + b.title);
  MenuSounds(&p);
  PageFrame(&p, "BRIEFING", 80, 170, 640, 360);
  if (!b.video.empty()) {
    AddPageName(&p, "briefvideo");
    AddPageRow(&p, "SETPLAYONCE_VIDEO", {b.video + ".dod", b.video + ".vag", "480", "220", "0", "0", "0"});
  }
  std::vector<std::string> text = {PageFontEscape(4, 255, 205, 90) + b.title};
  // The colour switch goes before the breaks: a digit right after its last
  // number would be read as part of it.
  for (size_t k = 0; k < b.orders.size(); ++k)
    text.push_back(k == 0 ? PageFontEscape(4, 230, 235, 240) + PageLineBreak() + PageLineBreak() + b.orders[k]
                          : PageLineBreak() + b.orders[k]);
  // The best score of the mission as the settings hold it.
  text.push_back(PageLineBreak() + PageLineBreak() + PageFontEscape(2, 170, 200, 230) + "Best score so far:\\r" +
                 Num(b.mission));
  if (b.phasePlan)
    text.push_back(PageFontEscape(4, 170, 200, 230) + PageLineBreak() + PageLineBreak() +
                   PageTextLink("none", "Open the phase plan", "plan"));
  AddPageText(&p, "orders", 120, 220, text);
  if (b.phasePlan) AddPageRow(&p, "LINKTOPHASE", {"plan"});
  AddBriefingButtons(&p);
  if (!b.video.empty()) PlayVideoOnceThenHide(&p, "briefvideo");
  return p;
}

// The mission menu's HELP page (and the page the popups' PAGE button opens):
// how to give orders, the keys, and a button back to the battle.
PageScriptSpec SampleHelpPage() {
  PageScriptSpec p;
  AddPageComment(&p, "The help page of the mission menu");
  MenuSounds(&p);
  PageFrame(&p, "HELP", 80, 170, 640, 360);
  const std::string head = PageFontEscape(4, 255, 205, 90), body = PageFontEscape(4, 230, 235, 240);
  AddPageText(&p, "orders", 110, 190,
              {head + "Giving orders", PageLineBreak() + body + "Left click a unit to select it.",
               PageLineBreak() + "Right click the ground to move there,",
               PageLineBreak() + "or an enemy to attack it.",
               PageLineBreak() + PageLineBreak() + head + "Keys",
               PageLineBreak() + body + "F1  pause        Esc  leave",
               PageLineBreak() + "H   this page    C    options",
               PageLineBreak() + "T   the selection list"});
  AddPageName(&p, "back");
  AddPageRow(&p, "TRANSPARENT_IMAGE", {"-art\\button.tga", Num(BRIEFING_START_X), Num(BRIEFING_START_Y), "0", "0", "none"});
  AddPageRow(&p, "HIGHLIGHT_IMAGE", {"back", "data\\idc\\art\\buttonlit.tga"});
  AddPageRow(&p, "BASE_LINK", {"back"});
  AddPageText(&p, "backlabel", BRIEFING_START_X + 150 - 14 * 7, BRIEFING_START_Y + 29,
              {PageFontEscape(4, 235, 240, 250) + "BACK TO BATTLE"});
  return p;
}

bool WriteSampleFrontEnd(const std::string& root, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(fs::path(root) / "data/idc/art", ec);
  fs::create_directories(fs::path(root) / "data/idc/gamesel", ec);
  if (ec) {
    *error = "cannot create data/idc: " + ec.message();
    return false;
  }
  const std::string art = root + "/data/idc/art/";
  std::vector<SpriteFrameSpec> radar;
  for (int i = 0; i < 12; ++i) radar.push_back(RadarFrame(i * 2 * M_PI / 12));
  if (!WriteFileBytes(art + "menuback.tga", MakeTarga16(W, H, MakeMenuBackground(), true), error) ||
      !WriteFileBytes(art + "button.tga", MakeTarga16(MENU_BUTTON_WIDTH, MENU_BUTTON_HEIGHT, MakeMenuButton(false), true), error) ||
      !WriteFileBytes(art + "buttonlit.tga", MakeTarga16(MENU_BUTTON_WIDTH, MENU_BUTTON_HEIGHT, MakeMenuButton(true), true), error) ||
      !WriteFileBytes(art + "preview.tga", MakeTarga16(160, 120, MapPreview(), true), error) ||
      !WriteFileBytes(art + "screen160.tga", MakeTarga16(160 + 2 * SCREEN_RIM, 120 + 2 * SCREEN_RIM, MakeVideoScreen(160, 120), true), error) ||
      !WriteFileBytes(art + "screen200.tga", MakeTarga16(200 + 2 * SCREEN_RIM, 150 + 2 * SCREEN_RIM, MakeVideoScreen(200, 150), true), error) ||
      !WriteFileBytes(art + "radar.spt", MakeSpriteAnimation(radar, SpriteStorage::RunLength), error))
    return false;
  // The mission list's arrows (12 x 12, the lit ones for the pointer).
  fs::create_directories(fs::path(root) / "data/tgas", ec);
  for (int lit = 0; lit < 2; ++lit)
    for (int down = 0; down < 2; ++down) {
      std::vector<uint16_t> px(12 * 12, KEY);
      for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
          int row = down ? 11 - y : y;
          if (row >= 2 && row <= 9 && std::abs(x * 2 - 11) <= (row - 2) * 3 / 2 + 1)
            px[static_cast<size_t>(y) * 12 + x] = lit ? Rgb(255, 214, 96) : Rgb(150, 170, 190);
        }
      std::string name = std::string(down ? "arrowdn" : "arrowup") + (lit ? "s" : "") + ".tga";
      if (!WriteFileBytes(root + "/data/tgas/" + name, MakeTarga16(12, 12, px, true), error)) return false;
    }
  const std::string pages = root + "/data/idc/gamesel/";
  for (const char* name : {"page1.swt", "page1a.swt", "page1b.swt"})
    if (!WritePageScript(pages + name, SampleMainMenuPage(std::string(name) == "page1.swt"), error)) return false;
  fs::create_directories(fs::path(root) / "data/idc/idd", ec);
  const std::string idd = root + "/data/idc/idd/";
  return WritePageScript(idd + "helpmain.dkt", SampleHelpPage(), error) &&
         WritePageScript(idd + "main.dkt", SampleHelpPage(), error) &&
         WritePageScript(pages + "campaign.swt", SampleCampaignPage(), error) &&
         WritePageScript(pages + "brief01.swt", SampleBriefingPage(), error) &&
         WritePageScript(pages + "brief02.swt", SampleDoctrineBriefingPage(), error);
}
