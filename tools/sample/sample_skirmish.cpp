#include "sample_skirmish.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "art/art_canvas.h"
#include "art/effect_art.h"
#include "art/unit_icon_art.h"
#include "formats/font_writers.h"
#include "formats/image_writers.h"
#include "formats/mission_lodgment_writer.h"
#include "formats/mission_writer.h"
#include "sample_mission_parts.h"
#include "formats/sound_writers.h"
#include "formats/sprite_writers.h"
#include "formats/vada_script_writer.h"

using sample_parts::Num;

namespace {

uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)); }
constexpr uint16_t KEY = 0x7C1F;  // magenta, left out by keyed blits

struct Picture {
  int w, h;
  std::vector<uint16_t> px;
  Picture(int width, int height, uint16_t c) : w(width), h(height), px(static_cast<size_t>(width) * height, c) {}
  void Fill(int x, int y, int fw, int fh, uint16_t c) {
    for (int j = y; j < y + fh; ++j)
      for (int i = x; i < x + fw; ++i)
        if (i >= 0 && j >= 0 && i < w && j < h) px[static_cast<size_t>(j) * w + i] = c;
  }
  void Frame(int x, int y, int fw, int fh, uint16_t c) {
    Fill(x, y, fw, 1, c);
    Fill(x, y + fh - 1, fw, 1, c);
    Fill(x, y, 1, fh, c);
    Fill(x + fw - 1, y, 1, fh, c);
  }
  // A right-pointing (dir 1) or left-pointing (dir -1) triangle of height s.
  void Arrow(int cx, int cy, int s, int dir, uint16_t c) {
    for (int j = -s; j <= s; ++j) {
      int len = s - (j < 0 ? -j : j);
      for (int i = 0; i <= len; ++i) Fill(cx + dir * (i - s / 2), cy + j, 1, 1, c);
    }
  }
};

bool Write(const std::string& path, const Picture& p, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  return WriteFileBytes(path, MakeTarga16(static_cast<uint16_t>(p.w), static_cast<uint16_t>(p.h), p.px, true), error);
}

// A sky-to-ground gradient with dark panels where the screen's widgets go.
Picture Backdrop(int r0, int g0, int b0, int r1, int g1, int b1) {
  Picture p(800, 600, 0);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      p.px[static_cast<size_t>(y) * 800 + x] = Rgb(r0 + (r1 - r0) * y / 600, g0 + (g1 - g0) * y / 600,
                                                   b0 + (b1 - b0) * y / 600);
  return p;
}

// The button pictures dimmed into the background, so that the unchosen
// nation shows where it can be clicked.
void StampDim(Picture* dst, const Picture& src, int x, int y) {
  for (int j = 0; j < src.h; ++j)
    for (int i = 0; i < src.w; ++i) {
      const uint16_t c = src.px[static_cast<size_t>(j) * src.w + i];
      if (c == KEY) continue;
      dst->Fill(x + i, y + j, 1, 1, static_cast<uint16_t>((c >> 1) & 0x3DEF));
    }
}

// Words in the program's glyphs on a picture: a screen's title in its top
// bar, the labels beside its panels.
void Words(Picture* p, int x, int y, const char* text, int scale, uint16_t ink) {
  Canvas c(p->w, p->h, 0);
  c.px = p->px;
  ArtText(&c, x, y, text, scale, ink, Rgb(8, 10, 14));
  p->px = c.px;
}

void Title(Picture* p, const char* text) {
  Words(p, (800 - ArtTextWidth(text, 3)) / 2, 8, text, 3, Rgb(250, 220, 120));
}

// A button's picture with its word, from the shared kit.
Picture Labelled(int w, int h, uint16_t c, const char* word, bool lit) {
  const Canvas b = ArtButton(w, h, c, word, lit);
  Picture p(w, h, c);
  p.px = b.px;
  return p;
}

void Panel(Picture* p, int x, int y, int w, int h) {
  p->Fill(x, y, w, h, Rgb(18, 26, 34));
  p->Frame(x - 2, y - 2, w + 4, h + 4, Rgb(120, 150, 170));
}

// A button: a bevelled bar in colour c with a symbol drawn by the caller.
Picture ButtonBar(int w, int h, uint16_t c, uint16_t edge) {
  Picture p(w, h, c);
  p.Frame(0, 0, w, h, edge);
  p.px[0] = KEY;
  return p;
}

Picture UsButton(bool lit) {
  Picture p = ButtonBar(140, 18, lit ? Rgb(70, 90, 190) : Rgb(30, 50, 140), Rgb(230, 230, 240));
  for (int k = 0; k < 4; ++k) p.Fill(40, 3 + 4 * k, 96, 2, Rgb(200, 40, 40));
  for (int k = 0; k < 3; ++k) p.Fill(8 + 9 * k, 6, 5, 5, Rgb(250, 250, 250));
  return p;
}

Picture IlaButton(bool lit) {
  Picture p = ButtonBar(140, 18, lit ? Rgb(60, 150, 70) : Rgb(30, 100, 40), Rgb(230, 230, 240));
  p.Fill(8, 4, 30, 10, Rgb(220, 200, 40));
  p.Fill(46, 8, 88, 3, Rgb(200, 40, 40));
  return p;
}

Picture StartButton(bool lit) { return Labelled(120, 22, lit ? Rgb(60, 190, 80) : Rgb(30, 120, 50), "START", lit); }

Picture BackButton(bool lit) { return Labelled(120, 22, lit ? Rgb(170, 170, 180) : Rgb(100, 100, 110), "BACK", lit); }

// The save and load screen's buttons, 100 x 22: save is an arrow down into a
// tray, load an arrow up out of it; pressed, the bar lights up.
Picture TrayButton(bool save, bool pressed) {
  Picture p = Labelled(100, 22, pressed ? Rgb(200, 170, 60) : Rgb(40, 70, 110), "", pressed);
  const uint16_t ink = Rgb(250, 250, 250);
  p.Fill(10, 16, 20, 2, ink);  // the tray
  p.Fill(10, 12, 2, 4, ink);
  p.Fill(28, 12, 2, 4, ink);
  p.Fill(19, save ? 3 : 7, 2, 7, ink);  // the arrow's shaft
  for (int k = 0; k < 4; ++k) p.Fill(20 - k, save ? 10 + k : 6 - k, 2 * k, 1, ink);
  Words(&p, 40, 7, save ? "SAVE" : "LOAD", 1, ink);
  return p;
}

// The save and load screen: its background with a title bar and the framed
// list on the right, and the load and save buttons.
bool WriteSaveScreenArt(const std::string& root, std::string* error) {
  Picture back = Backdrop(16, 24, 40, 40, 44, 36);
  back.Fill(0, 0, 800, 40, Rgb(12, 18, 28));
  back.Fill(0, 38, 800, 2, Rgb(200, 170, 60));
  Panel(&back, 400, 118, 370, 289);  // the list of save files
  Title(&back, "SAVE AND LOAD");
  Words(&back, 400, 100, "SAVED GAMES", 1, Rgb(200, 210, 220));
  back.Fill(410, 556, 100, 44, Rgb(18, 26, 34));  // under the buttons
  const std::string buttons = root + "/data/buttons/";
  return Write(root + "/data/tgas/saveback.tga", back, error) &&
         Write(buttons + "svbutt2.tga", TrayButton(true, false), error) &&
         Write(buttons + "svbutth.tga", TrayButton(true, true), error) &&
         Write(buttons + "ldbutt2.tga", TrayButton(false, false), error) &&
         Write(buttons + "ldbutth.tga", TrayButton(false, true), error);
}

// The team patterns 4 to 6 (1 to 3 come with the models).
Picture Cammo(int n) {
  static const uint16_t kBase[3] = {Rgb(150, 130, 90), Rgb(90, 100, 110), Rgb(170, 60, 50)};
  static const uint16_t kSpot[3] = {Rgb(90, 70, 40), Rgb(40, 50, 60), Rgb(240, 200, 60)};
  Picture p(32, 33, kBase[n - 4]);
  for (int y = 0; y < 33; ++y)
    for (int x = 0; x < 32; ++x)
      if (((x / 6) + (y / 5) * (n - 2)) % 3 == 0) p.px[static_cast<size_t>(y) * 32 + x] = kSpot[n - 4];
  return p;
}

std::vector<uint8_t> Animation(int frames, uint32_t first, uint32_t grow, uint16_t a, uint16_t b) {
  std::vector<SpriteFrameSpec> v;
  for (int f = 0; f < frames; ++f) {
    uint32_t s = first + grow * static_cast<uint32_t>(f);
    v.push_back(MakeFlatFrame(s, f < 2 ? s / 3 + 2 : s, f % 2 ? b : a, b));
  }
  return MakeSpriteAnimation(v, SpriteStorage::Plain);
}

// How far a tank sees, and where the guards stand beside their start
// position (west of it: the eastern positions stand on the coast).
constexpr int32_t TANK_SIGHT = 480;
constexpr int32_t GUARD_DX = -120;

std::string Block(const std::string& name, const std::string& side, const std::string& type, const char* model,
                  int cammo, const std::vector<std::string>& extra) {
  std::string t = "UNIQUE_RESOURCE " + name + " " + side + "\r\n";
  t += "MODELCAMMOTEXTURE " + std::to_string(cammo) + "\r\n";
  t += std::string("3DFILE data\\models\\") + model + ".BSE 2.0 0 1 1.0 1.0 1.0 512 400 640 0\r\n";
  if (std::string(model) == "tank") t += "3DCHILD data\\models\\tankturret.BSE 2.0\r\n";
  // The production icon and portrait of the model, written with the maps.
  t += std::string("ICON data\\missions\\art\\icon_") + model + ".tga\r\n";
  t += "TYPE " + type + "\r\n";
  for (const std::string& e : extra) t += e + "\r\n";
  return t + "END_RESOURCE\r\n";
}

std::string SkirmishMissionText(const char* name, const char* picture) {
  std::string t;
  t += "; Sample skirmish map: both nations, the computer on the other side\r\n";
  t += std::string("MISSION_DESC \"") + name + "\" " + picture + "\r\n";
  t += "PROJECT data\\maps\\sample.prj\r\nNIGHTMISSION 0\r\nTILESET 1\r\n";
  // The team patterns of a game on this map outside a skirmish; a skirmish
  // puts the chosen colours into slots 0 and 1.
  for (int slot = 0; slot < 4; ++slot)
    t += "CAMMOTEXTURE data\\models\\cammo" + std::to_string(slot) + ".tga data\\models\\nocompanion.tga " +
         std::to_string(slot) + "\r\n";
  t += "UNIQUE_RESOURCE Placeholder\r\n2DFILE data\\missions\\art\\Placeholder.tga\r\nTYPE GENERIC\r\nEND_RESOURCE\r\n";
  t += "UNIQUE_RESOURCE Signal_Post\r\n2DFILE data\\missions\\art\\Placeholder.tga\r\nTYPE GENERIC\r\nEND_RESOURCE\r\n";
  t += "UNIQUE_RESOURCE Start_Marker\r\n2DFILE data\\missions\\art\\Placeholder.tga\r\nTYPE GENERIC\r\n"
       "ARMOR 128\r\nEND_RESOURCE\r\n";
  for (const char* trail : {"GrndBomb", "Frag2", "Fire", "TankWreck", sample_parts::RUBBLE})
    t += std::string("TRAIL_RESOURCE ") + trail + "\r\n2DANIM data\\missions\\art\\" + trail + ".spt\r\nEND_RESOURCE\r\n";
  t += "UNIQUE_RESOURCE Tank_Shell\r\n2DFILE data\\missions\\art\\Shell.tga\r\nTYPE PROJECTILE\r\nSPEED 4.0\r\n"
       "ORDINANCE GrndBomb 1 0 10 24 0 0\r\nEND_RESOURCE\r\n";
  const std::vector<std::string> tank = {"SPEED 1.5", "VISUAL_RANGE " + Num(TANK_SIGHT), "ARMOR 0",
                                         "ORDINANCE Tank_Shell 1 30 10 360 2 0", "FRAGFLAGS 3",
                                         "DAMAGELINK TankWreck"};
  // Where the computer's ordered tanks come in: the neutral delivery marker
  // nearest its headquarters, one beside each start position.
  t += "UNIQUE_RESOURCE Landing_Zone\r\n2DFILE data\\missions\\art\\Placeholder.tga\r\nTYPE GENERIC\r\n"
       "ARMOR 81\r\nEND_RESOURCE\r\n";
  // What a headquarters can order: its nation's tank, delivered at the zone.
  for (const char* nation : {"US", "ILA"})
    t += std::string("BUILD_LIST ") + nation + "_Forces\r\nBUILDRESOURCE " + nation + "_Tank SPAWNED " +
         std::to_string(SAMPLE_SKIRMISH_TANK_COST) + "\r\nEND_RESOURCE\r\n";
  // The headquarters is each side's builder: a side keeps playing while it
  // stands, so neither is out before its first units are made.
  // It falls in a blast and leaves its rubble.
  std::vector<std::string> hq = sample_parts::RuinLines();
  hq.insert(hq.end(), {"ARMOR 0", "SHIELD 40 2", "PRIMARY_COMMAND BUILD", "BUILDING_LIST US_Forces"});
  t += Block("US_Headquarters", "US_SIDE", "LANDBASE", "headquarters", 0, hq);
  t += Block("US_Tank", "US_SIDE", "LAND", "tank", 0, tank);
  hq.back() = "BUILDING_LIST ILA_Forces";
  t += Block("ILA_Headquarters", "ILA_SIDE", "LANDBASE", "headquarters", 1, hq);
  t += Block("ILA_Tank", "ILA_SIDE", "LAND", "tank", 1, tank);
  return t;
}

// Where the computer's ordered tanks come in: beside each start
// position, landward (the eastern positions stand on the coast, so a zone
// east of them would lie in the sea and its tanks never reach the fight),
// north of the guard tank so that it is not in the way.
constexpr int32_t GATHER_DX = -60, GATHER_DY = -150;
std::pair<int, int> GatherPoint(const std::pair<int, int>& start) {
  return {start.first + GATHER_DX, start.second + GATHER_DY};
}

// The start markers, and the opponent's signal post whose script keeps the
// reinforcement clock, with its commander 40 south, at posts: a corner out
// of the sight of the tanks at either start (the tanks of each side go with
// the start its headquarters is drawn for, and would shoot the posts down).
std::vector<MissionLodgment> Markers(const std::vector<std::pair<int, int>>& at, std::pair<int, int> posts) {
  std::vector<MissionLodgment> v;
  MissionLodgment post;
  post.resource = "Signal_Post";
  post.x = posts.first;
  post.y = posts.second;
  post.extra = true;
  post.side = 2;
  post.uniqueId = 5001;
  post.triggerKind = 3;  // its script is active from the start
  post.script = 1;
  post.behaviour = 17;   // run its script
  post.name = "Signal Post";
  v.push_back(post);
  for (const auto& p : at) {
    MissionLodgment o;
    o.resource = "Start_Marker";
    o.x = p.first;
    o.y = p.second;
    o.extra = true;  // the marker's EXTRA line makes it a start position
    v.push_back(o);
  }
  // Tanks beside the first two start positions, so both sides have a unit
  // in the field from the start (a side without one is out at once); on the
  // landward side, as the second positions stand on the coast. The player
  // (side 1) has two against the computer's one: the computer's tank holds
  // its ground and sees the player's coming, so one against one is a toss.
  struct TankPlace {
    size_t marker;
    const char* resource;
    int32_t side, dx, dy;
  };
  const TankPlace tanks[] = {{0, "US_Tank", 2, GUARD_DX, 0}, {1, "ILA_Tank", 1, GUARD_DX, 0},
                            {1, "ILA_Tank", 1, GUARD_DX, 40}};
  uint32_t id = 5101;
  for (const TankPlace& k : tanks) {
    if (k.marker >= at.size()) continue;
    MissionLodgment t;
    t.resource = k.resource;
    t.side = k.side;
    t.x = at[k.marker].first + k.dx;
    t.y = at[k.marker].second + k.dy;
    t.behaviour = 14;  // wait and defend from the start
    // ... and again when an order is done (the COGS seventh value is the
    // standing behaviour + 1), as the campaign's tanks do: a tank left
    // waiting for orders would not shoot back at the tank that hunts it.
    t.cogs = true;
    t.cogsValues[3] = 1;  // primary command, as the campaign's tanks have it
    t.cogsValues[6] = SAMPLE_GUARD_STANDING;
    t.extra = true;  // its side and id are on the EXTRA line
    t.uniqueId = id++;
    v.push_back(t);
  }
  // The computer's commander: its script orders the waves. After the
  // tanks, so that the objects of a game before it keep their slots.
  post.y = posts.second + 40;
  post.uniqueId = SAMPLE_SKIRMISH_COMMANDER_ID;
  post.script = 2;
  post.name = "Commander";
  v.push_back(post);
  uint32_t zoneId = 5201;
  for (size_t k = 0; k < at.size() && k < 2; ++k) {
    MissionLodgment z;
    z.resource = "Landing_Zone";
    z.side = 3;  // neutral: the computer's orders come to the one nearest its headquarters
    z.x = GatherPoint(at[k]).first;
    z.y = GatherPoint(at[k]).second;
    z.extra = true;
    z.uniqueId = zoneId++;
    v.push_back(z);
  }
  return v;
}

// The signal post's script: the reinforcement clock, shorter on Hard where
// the map names a hard clock.
std::vector<std::string> ClockScript(int ticks, int hardTicks) {
  return {
    "; Skirmish: the enemy's reinforcements arrive when the clock runs out",
    "SET_MAIN_CLOCK " + std::to_string(ticks),
    hardTicks > 0 ? "IF SKIRMISH_DIFFICULTY 2 THEN SET_MAIN_CLOCK " + std::to_string(hardTicks) : "NOOP",
    // Centred on the 800 x 600 screen (the message panel's box is 360 x 254).
    "ACTIVE_POPUP 220 173 \"Destroy the enemy headquarters\\nbefore its reinforcements arrive.\" NOPAGE NOSOUND",
    "! WATCH",
    "IF MAIN_CLOCK_AT 0 THEN GOTO LATE",
    "WAITFORTIME 20",
    "GOTO WATCH",
    "! LATE",
    "EXIT_SCENERIO 2",
    "END",
  };
}

// The commander's waves when its headquarters stands at home (the nation's
// HQ type, tanks of its tank type) and the player's at target: a wave is
// ordered at the headquarters, comes in at the landing zone beside it and
// drives on to the headquarters' rally point, which the commander sets on the
// player's headquarters. The first wave of two arrives at about tick 2400;
// each later one has three (four on Hard), paid partly from supply the side
// earns while its order waits, so it comes sooner the harder the game.
void AddWaves(std::vector<std::string>* s, const std::string& p, const char* hq, const char* tank,
              std::pair<int, int> home, std::pair<int, int> target) {
  const std::string find = "FINDARESOURCEID " + std::string(hq) + " 2 -2 0 0 0 0";
  const std::string build = "IF FOUND_RESOURCE THEN BUILD -1 0 -1 " + std::string(tank);
  // The rally order takes each tank on from the landing zone as soon as it
  // is delivered, so a wave leaves as it is made.
  const std::string rally = "IF FOUND_RESOURCE THEN MOVEDEPLOYMENT -1 " + Num(target.first) + " " +
                            Num(target.second) + " 0";
  const std::string supply = "SET_SUPPLY " + Num(static_cast<int>(SAMPLE_SKIRMISH_COMMANDER_ID)) + " " +
                             Num(2 * SAMPLE_SKIRMISH_TANK_COST);
  // Between waves the commander looks over its tanks every 120 ticks (see
  // EngageScript): each that sees one of the player's units attacks it, so a
  // wave fights what it meets on the way and at the base. A tank left
  // without an order by a won fight drives on to the player's headquarters;
  // one as far from it as the guard at home stays and guards.
  std::vector<std::string> wait;
  for (int k = 0; k < 10; ++k) wait.insert(wait.end(), {"WAITFORTIME 120", "GOSUB " + p + "HIT"});
  const double gx = home.first + GUARD_DX - target.first, gy = home.second - target.second;
  const int32_t reach = static_cast<int32_t>(std::sqrt(gx * gx + gy * gy));
  const std::string idle = "FINDARESOURCEID ALLGROUND 2 " + Num(target.first) + " " + Num(target.second) + " " +
                           Num(reach - 100) + " 0 0";
  const std::string onward = "IF FOUND_RESOURCE THEN SAD_UNIT -1 " + Num(target.first) + " " + Num(target.second);
  std::vector<std::string> hit = {"! " + p + "HIT"};
  for (int k = 0; k < 4; ++k) hit.insert(hit.end(), {idle, onward});
  hit.push_back("GOTO ENGAGE");
  const std::vector<std::string> lines = {
      "! " + p,
      "WAITFORTIME " + Num(SAMPLE_SKIRMISH_FIRST_ORDER),
      supply,
      find,
      rally,
      build,
      build,
      "! " + p + "WAVE",
      "GOTO " + p + "WAIT",
      "! " + p + "WAITED",
      "IF SKIRMISH_DIFFICULTY 0 THEN WAITFORTIME 600",
      supply,
      find,
      rally,
      build,
      build,
      build,
      "IF SKIRMISH_DIFFICULTY 2 THEN GOSUB " + p + "MORE",
      "GOTO " + p + "WAVE",
      "! " + p + "MORE",
      find,
      build,
      "RETURN",
      "! " + p + "WAIT",
  };
  // The wait is written out in line (a script has one return address, so
  // the look for the headquarters cannot be a subroutine of a subroutine).
  s->insert(s->end(), lines.begin(), lines.end());
  s->insert(s->end(), wait.begin(), wait.end());
  s->push_back("GOTO " + p + "WAITED");
  s->insert(s->end(), hit.begin(), hit.end());
}

// The look over the computer's tanks, shared by the waves of every start
// (it ends in the RETURN of the caller's GOSUB): each of up to six of its
// ground units in turn (the stack keeps those already looked at) attacks
// the nearest unit of the player's that it sees within its sight.
void EngageScript(std::vector<std::string>* s) {
  constexpr int kLooks = 6;
  s->push_back("! ENGAGE");
  for (int k = 0; k < kLooks; ++k)
    s->insert(s->end(), {"CLEARARESOURCEID 1", "FINDARESOURCEID ALLGROUND 2 -2 0 0 2 0",
                         "IF NOT_TARGET THEN GOTO ENGAGED" + Num(k), "PUSH_ID 1", "POP_ID 0", "CLEARARESOURCEID 1",
                         "FINDARESOURCEID ALL 1 -3 0 " + Num(TANK_SIGHT) + " 1 0",
                         "IF NOT_TARGET THEN GOTO ENGAGE" + Num(k + 1), "ATKUNIT -1 -1", "! ENGAGE" + Num(k + 1)});
  // Each tank looked at left its id on the stack: take them off again, as
  // many as were found, so that the next look sees them all.
  for (int k = kLooks; k > 0; --k) s->insert(s->end(), {"! ENGAGED" + Num(k), "POP_ID 0"});
  s->insert(s->end(), {"! ENGAGED0", "RETURN"});
}

// The commander's script: it finds which nation it plays and where its
// headquarters was put, then runs the waves for that.
std::vector<std::string> CommanderScript(const std::vector<std::pair<int, int>>& at) {
  // It looks once the side's first sight of the map is drawn.
  std::vector<std::string> s = {"; Skirmish: the computer's commander orders tanks and sends them in waves",
                                "WAITFORTIME 20"};
  const char* const hqs[2] = {"US_Headquarters", "ILA_Headquarters"};
  for (int nation = 0; nation < 2; ++nation)
    for (int k = 0; k < 2; ++k) {
      s.push_back("FINDARESOURCEID " + std::string(hqs[nation]) + " 2 " + Num(at[k].first) + " " + Num(at[k].second) +
                  " 100 0 0");
      s.push_back("IF FOUND_RESOURCE THEN GOTO AT" + Num(nation) + Num(k));
    }
  // Nothing found: it idles (an END here would end the labels too).
  s.insert(s.end(), {"! IDLE", "WAITFORTIME 1000", "GOTO IDLE"});
  for (int nation = 0; nation < 2; ++nation)
    for (int k = 0; k < 2; ++k)
      AddWaves(&s, "AT" + Num(nation) + Num(k), hqs[nation], nation == 0 ? "US_Tank" : "ILA_Tank", at[k], at[1 - k]);
  EngageScript(&s);
  s.push_back("END");
  return s;
}

const char* const kCredits[] = {
    "FONTSET 14 250 220 120",
    "DOVRAK",
    "BLANKLINE",
    "FONTSET 14 170 200 230",
    "Design and programming",
    "FONTSET 14 250 250 250",
    "The Dovrak team",
    "BLANKLINE",
    "FONTSET 14 170 200 230",
    "Maps, models and sounds",
    "FONTSET 14 250 250 250",
    "made by the sample data tools",
    "SOUNDLINE 1003",
    "Thank you for playing!",
    "BLANKLINE",
    "BLANKLINE",
};

}  // namespace

bool WriteSampleSkirmish(const std::string& root, std::string* error) {
  std::error_code made;
  for (const char* dir : {"/data/fonts", "/data/sounds", "/data/missions/art", "/data/idc/idd/spts", "/data/explodes"})
    std::filesystem::create_directories(root + dir, made);
  // The maps. Their names are written with blanks: the mission list shows a
  // '_' as a blank, but the pause screen shows the quoted name as it stands.
  const struct {
    const char* name;
    const char* picture;
    std::vector<std::pair<int, int>> markers;
    std::pair<int, int> posts;
  } maps[] = {{"Border Clash", "data\\missions\\art\\skirm50.tga", {{300, 300}, {1000, 700}}, {1400, 60}},
              {"River Raid", "data\\missions\\art\\skirm51.tga", {{300, 760}, {1000, 220}}, {60, 60}}};
  for (const char* model : {"tank", "headquarters"})
    if (!WriteUnitIcon(root + "/data/missions/art/icon_" + model + ".tga", model, error)) return false;
  for (int k = 0; k < 2; ++k) {
    Picture pic(80, 70, Rgb(60, 110, 60));
    pic.Fill(0, 30 + 10 * k, 80, 8, Rgb(60, 100, 190));
    pic.Fill(14, 12, 8, 8, Rgb(40, 60, 200));
    pic.Fill(58, 50, 8, 8, Rgb(200, 40, 40));
    if (!Write(root + "/data/missions/art/skirm5" + std::to_string(k) + ".tga", pic, error)) return false;
    const std::string path = MissionFilePath(root, SAMPLE_SKIRMISH_FIRST + k);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (!WriteFileBytes(path, {}, error)) return false;
    std::string text = SkirmishMissionText(maps[k].name, maps[k].picture);
    text += "; The start positions\r\n" + FormatLodgmentLines(Markers(maps[k].markers, maps[k].posts));
    if (!AppendMissionText(path, text, error)) return false;
  }
  const int clocks[2] = {SAMPLE_SKIRMISH_CLOCK, SAMPLE_SKIRMISH_QUICK_CLOCK};
  const int hardClocks[2] = {0, SAMPLE_SKIRMISH_QUICK_HARD_CLOCK};
  for (int k = 0; k < 2; ++k) {
    const std::string folder = root + "/data/SBMS/LEVEL5" + std::to_string(k);
    if (!WriteVadaScript(folder + "/VADA0001.kws", ClockScript(clocks[k], hardClocks[k]), error) ||
        !WriteVadaScript(folder + "/VADA0002.kws", CommanderScript(maps[k].markers), error))
      return false;
  }

  // The skirmish screen.
  Picture back = Backdrop(20, 36, 60, 50, 60, 40);
  Panel(&back, 248, 75, 444, 74);   // the map list and its arrows
  Panel(&back, 694, 79, 80, 70);    // the map's picture
  // The game options; the list's seventh row and its arrows need the room.
  Panel(&back, 248, 181, 530, 126);
  Panel(&back, 360, 360, 144, 42);  // the nations
  StampDim(&back, UsButton(false), 362, 362);
  StampDim(&back, IlaButton(false), 362, 382);
  Panel(&back, 540, 409, 234, 40);  // the team colours
  back.Fill(0, 0, 800, 40, Rgb(12, 18, 28));
  back.Fill(0, 38, 800, 2, Rgb(200, 170, 60));
  Title(&back, "SKIRMISH");
  const uint16_t label = Rgb(200, 210, 220);
  Words(&back, 248, 58, "MAP", 1, label);
  Words(&back, 694, 62, "PREVIEW", 1, label);
  Words(&back, 248, 164, "GAME OPTIONS", 1, label);
  Words(&back, 318, 377, "SIDE", 1, label);
  Words(&back, 486, 425, "COLOUR", 1, label);
  Words(&back, 665, 360, "DIFFICULTY", 1, label);
  // Back shows where it is before the pointer finds it (the screen draws
  // its own picture only under the pointer).
  StampDim(&back, BackButton(false), 0, 578);
  if (!Write(root + "/data/tgas/skirmbck.tga", back, error)) return false;
  const std::string buttons = root + "/data/buttons/";
  if (!Write(buttons + "usdown.tga", UsButton(false), error) || !Write(buttons + "usover.tga", UsButton(true), error) ||
      !Write(buttons + "iladown.tga", IlaButton(false), error) ||
      !Write(buttons + "ilaover.tga", IlaButton(true), error) ||
      !Write(buttons + "gmready.tga", StartButton(false), error) ||
      !Write(buttons + "gameover.tga", StartButton(true), error) ||
      !Write(buttons + "backdown.tga", BackButton(false), error) ||
      !Write(buttons + "backover.tga", BackButton(true), error) || !WriteSaveScreenArt(root, error))
    return false;
  Picture slider(120, 40, Rgb(30, 36, 44));
  slider.Frame(0, 0, 120, 40, Rgb(200, 170, 60));
  slider.Fill(10, 19, 100, 2, Rgb(160, 160, 160));
  for (int k = 0; k < 3; ++k) slider.Fill(12 + 51 * k, 14, 2, 12, Rgb(200, 200, 200));
  Picture knob(12, 22, Rgb(230, 200, 70));
  knob.Frame(0, 0, 12, 22, Rgb(120, 90, 20));
  knob.px[0] = KEY;
  if (!Write(root + "/data/tgas/unitslid.tga", slider, error) || !Write(root + "/data/tgas/splysld.tga", knob, error))
    return false;
  for (int n = 4; n <= 6; ++n)
    if (!Write(root + "/data/models/cammo" + std::to_string(n) + ".tga", Cammo(n), error)) return false;

  // The debriefing.
  Picture brief = Backdrop(14, 20, 30, 40, 30, 24);
  Panel(&brief, 400, 150, 350, 300);
  brief.Fill(93, 210, 83, 64, Rgb(30, 40, 60));  // the credits hotspot: a radar dish
  brief.Frame(93, 210, 83, 64, Rgb(200, 170, 60));
  brief.Fill(110, 225, 50, 34, Rgb(80, 160, 90));
  brief.Fill(0, 60, 800, 2, Rgb(200, 170, 60));
  Title(&brief, "DEBRIEFING");
  Words(&brief, 93 + (83 - ArtTextWidth("CREDITS", 1)) / 2, 278, "CREDITS", 1, Rgb(200, 210, 220));
  if (!Write(root + "/data/tgas/blnkback.tga", brief, error)) return false;
  const std::string idc = root + "/data/idc/buttons/";
  for (const char* b : {"cntbutt", "bmbutt", "repbutt"}) {
    const std::string s = b;
    const uint16_t c = s == "cntbutt" ? Rgb(30, 120, 50) : s == "repbutt" ? Rgb(150, 110, 30) : Rgb(100, 100, 110);
    const char* word = s == "cntbutt" ? "CONTINUE" : s == "repbutt" ? "REPLAY" : "BACK";
    for (int v = 0; v < 3; ++v) {
      // Plain, pointed at, pressed.
      Picture p = Labelled(120, 22, v == 2 ? ArtShade(c, -5) : c, word, v != 0);
      const char* suffix = v == 0 ? "" : v == 1 ? "2" : "h";
      if (!Write(idc + s + suffix + ".tga", p, error)) return false;
    }
  }
  if (!WriteFileBytes(root + "/data/idc/idd/spts/animis.spt", Animation(12, 24, 0, Rgb(200, 200, 210), Rgb(250, 120, 40)), error) ||
      !WriteFileBytes(root + "/data/idc/idd/spts/anismk2.spt", Animation(8, 10, 3, Rgb(120, 120, 120), Rgb(160, 160, 160)), error) ||
      !WriteFileBytes(root + "/data/explodes/bigbomb.spt",
                      MakeSpriteAnimation(EffectFrames(EffectLook::BLAST, 20, 8, 10), SpriteStorage::Paletted), error))
    return false;

  // The credits.
  std::string credits;
  for (const char* line : kCredits) credits += std::string(line) + "\r\n";
  std::vector<uint8_t> bytes(credits.begin(), credits.end());
  if (!WriteFileBytes(root + "/data/credits.txt", bytes, error)) return false;
  if (!WriteFileBytes(root + "/data/fonts/graphs.tga", MakeFontSheetTarga(MakeBuiltinFontSheet(2, 0x7FFF)), error))
    return false;
  Picture field = Backdrop(30, 50, 30, 80, 90, 50);
  field.Fill(0, 420, 800, 180, Rgb(50, 70, 40));
  field.Fill(100, 400, 600, 10, Rgb(120, 120, 120));  // the runway
  if (!Write(root + "/data/tgas/jfldng.tga", field, error)) return false;
  return WriteBytesFile(root + "/data/sounds/credits.vag",
                        BuildZeruBytes(MakeSine(22050, 22050, 330.0f, 0.25f * 32767.0f), 1, 22050), error);
}
