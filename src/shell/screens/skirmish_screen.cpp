/*
 * Runs the skirmish set-up as a modal loop in which drawing and input are one step: each frame the
 * draw functions paint a control, test the mouse over it and write the choice straight into
 * gNetPlayers or the game globals. Start runs through a short countdown, and both the screen and
 * the random set-up end in StartOnMission, which publishes the mission and the player's nation.
 * The loader's services at the end read those records back, so they need the sides and the current
 * mission set first. The screen's images belong to RunSkirmishSetup and are reached by the
 * difficulty selector through gShownImages.
 */
#include "skirmish_screen.h"

#include <cstdio>
#include <initializer_list>

#include "mission/mission_file.h"
#include "mission/mission_header.h"
#include "mission/mission_list.h"
#include "mission/mission_loading.h"
#include "mission/parse_context.h"
#include "mission/shell_services.h"
#include "mission/skirmish_setup.h"
#include "net/net_services.h"
#include "os/os_clock.h"
#include "platform/graphics/blitters.h"
#include "platform/graphics/cammo.h"
#include "platform/command_line.h"
#include "platform/graphics/cursors.h"
#include "platform/display.h"
#include "platform/text/fonts.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/text/messages.h"
#include "platform/graphics/modal_frame.h"
#include "platform/random.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_cues.h"
#include "platform/graphics/targa.h"
#include "platform/trace.h"
#include "shell/game_options.h"
#include "shell/pages/page_media.h"
#include "shell/shell_globals.h"
#include "world/paths/path_following.h"

namespace {

constexpr int32_t START_X = 400, START_Y = 578;
constexpr int32_t BACK_X = 0, BACK_Y = 578;
constexpr int32_t NATION_X = 362, US_Y = 362, ILA_Y = 382;
constexpr int32_t SWATCH_LEFT = 544, SWATCH_SPAN = 236;
constexpr int32_t DIFFICULTY_X = 659, DIFFICULTY_Y = 308;
constexpr int32_t DIFFICULTY_STEP = 51;
constexpr int32_t CHOICE_CUE = 11;
constexpr int32_t SEA_SCRIPT_SET = 3;
const char* const kDifficultyNames[3] = {"Easy", "Medium", "Hard"};

struct SkirmishImages {
  ImageRecord background, usDown, ilaDown, ready, backDown, usOver, ilaOver, readyOver, backOver, slider, knob;
  ImageRecord swatches[SKIRMISH_CAMMO_COUNT];
};

// A missing file leaves the record untouched, so the caller must pass a zeroed one; null pixels
// then mark the image as absent for Blit, Width and Height.
void LoadIfPresent(const char* name, ImageRecord* image) {
  if (TargaFileExists(name)) LoadTarga(name, image);
}

// File numbers start at 1: index 0 gives cammo1.tga and cammo1a.tga, index 5 gives cammo6. An
// index outside the range falls back to the first pattern. Both buffers must hold size bytes.
void CammoNames(int32_t index, char* pattern, char* companion, int32_t size) {
  const int32_t n = index >= 0 && index < SKIRMISH_CAMMO_COUNT ? index + 1 : 1;
  std::snprintf(pattern, static_cast<size_t>(size), "data\\models\\cammo%d.tga", n);
  std::snprintf(companion, static_cast<size_t>(size), "data\\models\\cammo%da.tga", n);
}

void LoadImages(SkirmishImages* im) {
  LoadIfPresent("data\\tgas\\skirmbck.tga", &im->background);
  LoadIfPresent("data\\buttons\\usdown.tga", &im->usDown);
  LoadIfPresent("data\\buttons\\iladown.tga", &im->ilaDown);
  LoadIfPresent("data\\buttons\\gmready.tga", &im->ready);
  LoadIfPresent("data\\buttons\\backdown.tga", &im->backDown);
  LoadIfPresent("data\\buttons\\usover.tga", &im->usOver);
  LoadIfPresent("data\\buttons\\ilaover.tga", &im->ilaOver);
  LoadIfPresent("data\\buttons\\gameover.tga", &im->readyOver);
  LoadIfPresent("data\\buttons\\backover.tga", &im->backOver);
  LoadIfPresent("data\\tgas\\unitslid.tga", &im->slider);
  LoadIfPresent("data\\tgas\\splysld.tga", &im->knob);
  // The swatches are the team patterns themselves.
  for (int32_t i = 0; i < SKIRMISH_CAMMO_COUNT; ++i) {
    char pattern[64], companion[64];
    CammoNames(i, pattern, companion, sizeof pattern);
    LoadIfPresent(pattern, &im->swatches[i]);
  }
}

void FreeImages(SkirmishImages* im) {
  for (ImageRecord* r : {&im->background, &im->usDown, &im->ilaDown, &im->ready, &im->backDown, &im->usOver,
                         &im->ilaOver, &im->readyOver, &im->backOver, &im->slider, &im->knob})
    FreeMemory(r->pixels);
  for (ImageRecord& r : im->swatches) FreeMemory(r.pixels);
}

void Blit(ImageRecord* image, int32_t x, int32_t y) {
  if (image->pixels != nullptr) BlitImageKeyedClipped(image, x, y);
}

// The fallback keeps a button clickable when its image is missing.
int32_t Width(const ImageRecord& image, int32_t fallback) {
  return image.pixels != nullptr ? static_cast<int32_t>(image.width) : fallback;
}
int32_t Height(const ImageRecord& image, int32_t fallback) {
  return image.pixels != nullptr ? static_cast<int32_t>(image.height) : fallback;
}

// The far edges passed on are the last pixels inside: x 400 with width 120 tests 400 to 519.
bool Over(int32_t x, int32_t y, int32_t w, int32_t h) { return IsMouseInRect(x, y, x + w - 1, y + h - 1) != 0; }

void PlayChoiceCue() { PlaySoundCue(CHOICE_CUE, gEffectsVolume, gEffectsVolume); }

// The chosen nation shows its down image and ignores the mouse; only the other one reacts. Both
// rows use the size of the US image. A click is stored after the row is drawn, so the newly chosen
// button appears pressed from the next frame on.
void DrawNationButtons(SkirmishImages* im) {
  const int32_t w = Width(im->usDown, 120), h = Height(im->usDown, 18);
  NetPlayer& player = gNetPlayers[SKIRMISH_PLAYER_SLOT];
  struct Button {
    int32_t nation, y;
    ImageRecord *down, *over;
  } buttons[2] = {{0, US_Y, &im->usDown, &im->usOver}, {1, ILA_Y, &im->ilaDown, &im->ilaOver}};
  for (const Button& b : buttons) {
    if (player.faction == b.nation) {
      Blit(b.down, NATION_X, b.y);
    } else if (Over(NATION_X, b.y, w, h)) {
      Blit(b.over, NATION_X, b.y);
      if (gMouseClicks & MOUSE_LEFT) {
        player.faction = b.nation;
        PlayChoiceCue();
      }
    }
  }
}

void DrawSwatches(SkirmishImages* im) {
  NetPlayer& player = gNetPlayers[SKIRMISH_PLAYER_SLOT];
  NetPlayer& computer = gNetPlayers[SKIRMISH_COMPUTER_SLOT];
  for (int32_t i = 0; i < SKIRMISH_CAMMO_COUNT; ++i) {
    const int32_t x = SkirmishSwatchX(i);
    AdjustRectRGB(x, SKIRMISH_SWATCH_Y, SKIRMISH_SWATCH_SIZE, SKIRMISH_SWATCH_SIZE, 16, 16, 16);
    if (im->swatches[i].pixels != nullptr)
      BlitImageScaled(&im->swatches[i], x, SKIRMISH_SWATCH_Y, SKIRMISH_SWATCH_SIZE, SKIRMISH_SWATCH_SIZE);
    const int32_t hovered = Over(x, SKIRMISH_SWATCH_Y, SKIRMISH_SWATCH_SIZE, SKIRMISH_SWATCH_SIZE) ? i : -1;
    // Only a swatch that neither side holds can come out as hovered, so a click can't give both
    // sides the same pattern. The left button picks for the player, the right one for the
    // computer, and left wins if both are clicked.
    switch (SkirmishSwatchLook(i, player.camouflage, computer.camouflage, hovered)) {
      // The frame lies one pixel outside the swatch on each side: 412 is SKIRMISH_SWATCH_Y - 1 and
      // 34 is the swatch size plus 2. These literals must follow if the swatch constants change.
      case SWATCH_PLAYER: DrawBracketFrame(x - 1, 412, 34, 34, 27, 27, 16); break;
      case SWATCH_COMPUTER:
        DrawBracketFrame(x - 1, 412, 34, 34, 31, 6, 6);
        AdjustRectRGB(x, SKIRMISH_SWATCH_Y, SKIRMISH_SWATCH_SIZE, SKIRMISH_SWATCH_SIZE, -2, -12, -12);
        break;
      case SWATCH_HOVERED:
        DrawBracketFrame(x - 1, 412, 34, 34, 0, 12, 21);
        if (gMouseClicks & MOUSE_LEFT) {
          player.camouflage = i;
          PlayChoiceCue();
        } else if (gMouseClicks & MOUSE_RIGHT) {
          computer.camouflage = i;
          PlayChoiceCue();
        }
        break;
      case SWATCH_OTHER:
        AdjustRectRGB(x, SKIRMISH_SWATCH_Y, SKIRMISH_SWATCH_SIZE, SKIRMISH_SWATCH_SIZE, -8, -8, -8);
        break;
    }
  }
}

SkirmishImages* gShownImages = nullptr;  // the screen's images while it runs

void FreeScreen(SkirmishImages* im) {
  FreeOptionsPanelImages();
  FreeMissionList();
  FreeImages(im);
  PumpMessages();
}

int32_t EscapeHeld() { return IsKeyDown(VK_ESCAPE); }

void SetPlayerIds() {
  gPlayerIds[SKIRMISH_COMPUTER_SLOT] = SKIRMISH_COMPUTER_ID;
  gPlayerIds[SKIRMISH_PLAYER_SLOT] = SKIRMISH_PLAYER_ID;
  // The loader asks for the own player's slot by this id.
  gLocalPlayerId = SKIRMISH_PLAYER_ID;
}

// The player's faction must be final before this call, since gOwnNation is copied from it.
// gCurrentMission counts from 0 and gMissionNumber is one above it. The script set starts at 0 and
// may be replaced later by ChooseSkirmishScriptSet.
void StartOnMission(int32_t map) {
  gSkirmishGame = 1;
  gCurrentMission = map;
  gMissionNumber = map + 1;
  gSkirmishScriptSet = 0;
  gOwnNation = gNetPlayers[SKIRMISH_PLAYER_SLOT].faction;
}

}  // namespace

// The division comes first and drops the remainder: 236 / 6 is 39, so the swatches start at 544,
// 583 and so on up to 739.
int32_t SkirmishSwatchX(int32_t swatch) { return SWATCH_LEFT + SWATCH_SPAN / SKIRMISH_CAMMO_COUNT * swatch; }

SwatchLook SkirmishSwatchLook(int32_t swatch, int32_t player, int32_t computer, int32_t hovered) {
  if (swatch == player) return SWATCH_PLAYER;
  if (swatch == computer) return SWATCH_COMPUTER;
  if (swatch == hovered) return SWATCH_HOVERED;
  return SWATCH_OTHER;
}

// A click at rest sets the count to 10 and returns false; the next ten calls without a click count
// it down, and the tenth returns true. A click while counting sets it back to 0 without a sound.
bool StepSkirmishStart(int32_t* countdown, bool clicked, bool* sound) {
  *sound = false;
  if (clicked) {
    if (*countdown > 0) {
      *countdown = 0;
      return false;
    }
    *sound = true;
    *countdown = SKIRMISH_START_FRAMES;
    return false;
  }
  if (*countdown <= 0) return false;
  return --*countdown == 0;
}

int32_t SkirmishDifficultyAt(int32_t mouseX, int32_t x0) {
  // The added 19 puts the borders between the knob's three stops: offsets up to 31 from x0 give 0,
  // 32 to 82 give 1, and 83 upwards give 2. The clamp covers positions outside the selector.
  int32_t d = (mouseX - x0 + 19) / DIFFICULTY_STEP;
  return d < 0 ? 0 : d > 2 ? 2 : d;
}

void DrawDifficultySelector(int32_t x, int32_t y) {
  // This tests the held button, not a click, so the knob follows a drag along the slider.
  if (IsMouseDownInRect(x + 10, y + 8, x + 108, y + 32, MOUSE_LEFT))
    gSkirmishDifficulty = SkirmishDifficultyAt(gMouseX, x);
  // The value indexes kDifficultyNames below, so one out of range is reset first.
  if (gSkirmishDifficulty < 0 || gSkirmishDifficulty > 2) gSkirmishDifficulty = 0;
  if (gShownImages != nullptr) Blit(&gShownImages->slider, x, y);
  SetFont(4, 232, 200, 60);
  SetTextShading(0);
  SetTextShadow(1, 1, 1);
  DrawTextAt(LookUpMessage(kDifficultyNames[gSkirmishDifficulty]), x + 6, y + 38);
  // The knob's stops lie 2, 53 and 104 pixels from x.
  if (gShownImages != nullptr && gShownImages->knob.pixels != nullptr)
    BlitImageKeyedClipped(&gShownImages->knob, x + DIFFICULTY_STEP * gSkirmishDifficulty + 2, y + 7);
  SetTextShadow(0, 0, 0);
}

int32_t RunSkirmishSetup() {
  TraceEvent("screen skirmish-setup");
  gSkirmishGame = 0;
  // The patterns must start out different, because DrawSwatches only keeps them apart from then
  // on. The faction is not reset here, so an earlier choice stays.
  gNetPlayers[SKIRMISH_COMPUTER_SLOT].camouflage = 0;
  gNetPlayers[SKIRMISH_PLAYER_SLOT].camouflage = 1;
  SetPlayerIds();
  SkirmishImages images{};
  LoadImages(&images);
  gShownImages = &images;
  ResetGameOptions();
  LoadOptionsPanelImages(510, 118);
  LoadMissionList(428, 74);
  gNetMode = 0;
  SelectCursorSet(0);
  PumpMessages();
  PumpMessages();
  // Frames are presented until the left button is up, so a press carried over from the previous
  // screen does not act on this one.
  uint32_t lastPresent = OsGetTickCount();
  while (IsMouseDownInRect(0, 0, 800, 600, MOUSE_LEFT)) PresentModalFrame(&lastPresent);

  int32_t countdown = 0;
  bool start = false, leave = false, escaped = false;
  while (!start && !leave) {
    ClearBackBuffer();
    if (images.background.pixels != nullptr) BlitImage(&images.background, 0, 0);
    // Start, with its countdown.
    const int32_t sw = Width(images.ready, 120), sh = Height(images.ready, 22);
    const bool overStart = Over(START_X, START_Y, sw, sh);
    bool sound = false;
    // Without a map to play there is nothing to start.
    const bool clicked = overStart && (gMouseClicks & MOUSE_LEFT) != 0 && gMissionListCount > 0;
    // The controls below stay live during the countdown, so choices can still change until the
    // frame in which it runs out.
    start = StepSkirmishStart(&countdown, clicked, &sound);
    if (sound) PlaySelectionSound();
    Blit(countdown > 0 || !overStart ? &images.ready : &images.readyOver, START_X, START_Y);
    // The choices.
    DrawMissionList(248, 75);
    DrawGameOptionsPanel(248, 181);
    DrawNationButtons(&images);
    DrawSwatches(&images);
    DrawDifficultySelector(DIFFICULTY_X, DIFFICULTY_Y);
    UpdateSounds();
    StartMenuMusic();
    // Back.
    const int32_t bw = Width(images.backOver, 120), bh = Height(images.backOver, 22);
    if (Over(BACK_X, BACK_Y, bw, bh)) {
      if (gMouseClicks & MOUSE_LEFT) {
        PlaySelectionSound();
        Blit(&images.backDown, BACK_X, BACK_Y);
        leave = true;
      } else {
        Blit(&images.backOver, BACK_X, BACK_Y);
      }
    }
    PresentModalFrame(&lastPresent);
    // Escape is ignored in the frame the countdown ends. A Back click in that same frame also
    // gives way, since start is tested first after the loop.
    if (!start && EscapeHeld()) leave = escaped = true;
  }
  // Waits for the key to come up, so the same press does not reach the next screen.
  if (escaped) WaitWhileHeld(EscapeHeld);
  // The pointer refers to a local of this function and must not outlive it.
  gShownImages = nullptr;
  if (!start) {
    gSkirmishGame = 0;
    gNetMode = 0;
    gPageResult = PAGE_RESULT_SECOND_MENU;
    FreeScreen(&images);
    TraceEvent("screen skirmish-setup left");
    return 0;
  }
  NetPlayer& player = gNetPlayers[SKIRMISH_PLAYER_SLOT];
  if (player.faction != 0 && player.faction != 1) player.faction = 0;
  gNetPlayers[SKIRMISH_COMPUTER_SLOT].faction = 1 - player.faction;
  // The selection is read before FreeScreen releases the mission list.
  const int32_t map = GetSelectedMission();
  FreeScreen(&images);
  StartOnMission(map);
  TraceEvent("skirmish-start %d nation %d cammo %d %d difficulty %d", map, player.faction, player.camouflage,
             gNetPlayers[SKIRMISH_COMPUTER_SLOT].camouflage, gSkirmishDifficulty);
  return 1;
}

int32_t SetupRandomSkirmish(int32_t map) {
  ResetGameOptions();
  SetPlayerIds();
  NetPlayer& player = gNetPlayers[SKIRMISH_PLAYER_SLOT];
  NetPlayer& computer = gNetPlayers[SKIRMISH_COMPUTER_SLOT];
  computer.camouflage = Random() % SKIRMISH_CAMMO_COUNT;
  // The next pattern, wrapping round, always differs from the computer's: 5 gives the player 0.
  player.camouflage = (computer.camouflage + 1) % SKIRMISH_CAMMO_COUNT;
  player.faction = Random() & 1;
  computer.faction = 1 - player.faction;
  // The player's nation is set here too: the sound and damage rules read it.
  StartOnMission(map);
  TraceEvent("skirmish-random %d nation %d cammo %d %d", map, player.faction, player.camouflage,
             computer.camouflage);
  return 1;
}

int32_t GetPlayerSide(int32_t slot) {
  if (slot < 0 || slot >= MAX_NET_PLAYERS) return 0;
  return gNetPlayers[slot].faction == 1 ? 1 : 0;
}

// The mission file is parsed once for each slot, under that slot's pattern, player number (slot +
// 1) and side, so its definitions are read for both sides. The parse globals must be set before
// each pass, and they keep the values of slot 1 afterwards.
void LoadSkirmishSides() {
  char path[MISSION_PATH_SIZE];
  MissionFilePath(gCurrentMission, "mis", path);
  for (int32_t slot = 0; slot < 2; ++slot) {
    char pattern[64], companion[64];
    CammoNames(gNetPlayers[slot].camouflage, pattern, companion, sizeof pattern);
    SetCammoTextureNames(pattern, companion, slot);
    LoadCammoTexture(slot);
    gParsePlayer = slot + 1;
    gParseSide = GetPlayerSide(slot);
    ParseMissionFile(path, MISSION_PARSE_DEFINITIONS);
  }
}

void ChooseSkirmishScriptSet(int32_t x, int32_t y) {
  int32_t wx = 0, wy = 0;
  // Only whether open water was found matters; the position returned in wx and wy is dropped.
  gSkirmishScriptSet = FindNearestOpenWater(x, y, &wx, &wy) ? SEA_SCRIPT_SET : 0;
}
