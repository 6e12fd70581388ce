// The lobby screen: mission, players, sides, camouflage, the unit limit
// slider and the exit and ready buttons.
#include <cstdio>
#include <cstring>

#include "mission/mission_list.h"
#include "net/lobby_state.h"
#include "net/net_migration.h"
#include "net/net_send.h"
#include "net/net_services.h"
#include "net/net_wire.h"
#include "platform/graphics/blitters.h"
#include "platform/files/files.h"
#include "platform/text/fonts.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/text/messages.h"
#include "platform/sound/sound_cues.h"
#include "platform/graphics/targa.h"
#include "platform/trace.h"
#include "shell/game_options.h"
#include "lobby.h"

// Draws the lobby and turns mouse clicks into lobby changes, one pass at a time. DrawLobbyScreen
// runs the mission, options, player, side and camouflage parts; they edit the shared player
// records in place and raise one changed flag, which is sent at the end of the pass. The options
// panel and the unit limit slider send their own changes at once. The images must be loaded
// beforehand, though most drawing copes with a missing one, and the two button functions only
// report clicks to their caller.
LobbyImages gLobbyImages;

namespace {

// The order must match LobbyButtonImage, whose values index the loaded images: entry 6,
// "gameover", is LOBBY_READY_OVER.
const char* const kButtonFiles[8] = {"usdown", "iladown", "gmready", "backdown",
                                     "usover", "ilaover", "gameover", "backover"};
// Runs parallel to kUnitCaps; gUnitCapIndex selects from both.
const char* const kSliderNames[UNIT_CAP_CHOICES] = {"Modem", "DSL", "LAN"};

constexpr int32_t kButtonW = 120, kButtonH = 22;
constexpr int32_t kSideX = 362, kUsY = 362, kIlaY = 382, kSideW = 120, kSideH = 18;
constexpr int32_t kCamX = 544, kCamY = 413, kCamStep = 39, kCamSize = 32;
constexpr int32_t kLineX = 538, kOwnY = 502, kOthersY = 519;
constexpr int32_t kFont = 10;
constexpr int32_t kSelectCue = 11;

int32_t sFrame = 0;

// A missing or empty file leaves the record as it was, so callers free it first and then test
// pixels for null.
void LoadOptional(const char* name, ImageRecord* image) {
  if (GetDataFileSize(name) > 0) LoadTarga(name, image);
}

// Resetting the record makes null pixels mean "not loaded", so a second call frees nothing.
void FreeImage(ImageRecord* image) {
  if (image->pixels != nullptr) FreeMemory(image->pixels);
  *image = ImageRecord{};
}

// The rectangle helpers take inclusive corners, hence the - 1: x 0 with width 120 covers 0 to 119.
bool Clicked(int32_t x, int32_t y, int32_t w, int32_t h) {
  return IsMouseClickInRect(x, y, x + w - 1, y + h - 1, MOUSE_LEFT) != 0;
}

bool Over(int32_t x, int32_t y, int32_t w, int32_t h) { return IsMouseInRect(x, y, x + w - 1, y + h - 1) != 0; }

// Falls back to a filled box with a label when the image is not loaded, so a control stays visible
// and usable without its file.
void DrawImageOr(ImageRecord* image, int32_t x, int32_t y, int32_t w, int32_t h, int32_t r, int32_t g, int32_t b,
                 const char* label) {
  if (image->pixels != nullptr) {
    BlitImageKeyedClipped(image, x, y);
    return;
  }
  // MakePixel gets five bits a channel, so 0 to 255 becomes 0 to 31; 140 gives 17.
  FillRectColour(x, y, w, h, MakePixel(r >> 3, g >> 3, b >> 3));
  SetFont(4, 240, 240, 240);
  DrawTextAt(label, x + 8, y + h - 5);
}

// Any side other than 1 reads as U.S. Forces.
const char* SideName(int32_t side) { return LookUpMessage(side == 1 ? "I.L.A. Forces" : "U.S. Forces", 0); }

// Only the low 24 bits count, as hundredths: 2650 shows as 26.5.
float CpuShown(uint32_t cpu) { return static_cast<float>(cpu & 0xFFFFFFu) * 0.01f; }

// Shows the mission held in the server player's record. The host edits that record directly
// through the reference; on other machines a pick in the list is ignored, and the next pass
// selects the host's mission again.
void DrawMission(bool* changed) {
  int32_t server = FindPlayerSlot(gServerPlayerId);
  if (server >= MAX_NET_PLAYERS) return;
  int32_t& mission = gNetPlayers[server].mission;
  bool have = HaveMission(mission);
  if (have) AddMissionToList(mission);
  // The host gets the list even when it lacks the current mission, so that it can choose another;
  // a joining machine without it gets the text below instead.
  if (gMissionListCount > 0 && (have || IsNetServer())) {
    // The selection is set before the list is drawn and read back after, so a difference means the
    // player picked another row during this pass.
    SelectMissionNumber(mission);
    DrawMissionList(248, 75);
    int32_t chosen = GetSelectedMission();
    if (IsNetServer() && chosen != mission && HaveMission(chosen)) {
      mission = chosen;
      gSelectedMission = chosen;
      TraceEvent("lobby mission %d", chosen);
      *changed = true;
    }
    return;
  }
  char text[160];
  // Mission numbers are stored from 0 and shown from 1.
  std::snprintf(text, sizeof text, "%s %d", LookUpMessage("Mission", 0), mission + 1);
  SetFont(4, 232, 200, 60);
  DrawTextAt(text, 248, 95);
  if (gLobbyMissingMission != 0) {
    SetFont(kFont, 240, 80, 80);
    DrawTextAt(LookUpMessage("The host chose a mission this machine does not have.", 0), 248, 115);
  }
}

// The host's options; a joining machine's panel only shows them.
void DrawOptions() {
  // The panel is drawn before the server test, because the other machines must show it too.
  if (DrawGameOptionsPanel(248, 181) == 0 || !IsNetServer()) return;
  TraceEvent("lobby options changed");
  SendGameOptions();
  SendQueuedMessages();
}

void DrawPlayerLines() {
  int32_t own = GetOwnSlot();
  // The host alternates the figure on the lines: for 15 of every 32 passes the others show their
  // rate and its own line shows none; otherwise the figure comes from the cpu field.
  bool rateFrame = IsNetServer() && sFrame % 32 < 15;
  int32_t y = kOthersY;
  char text[256];
  for (int32_t s = 0; s < MAX_NET_PLAYERS; ++s) {
    const NetPlayer& p = gNetPlayers[s];
    if (gPlayerIds[s] == 0) continue;
    bool ready = p.state >= RECORD_READY;
    if (s == own) {
      if (rateFrame)
        std::snprintf(text, sizeof text, "%.*s as %.60s", NET_PLAYER_NAME_SIZE - 1, gPlayerNames[s], SideName(p.faction));
      else
        std::snprintf(text, sizeof text, "%.*s as %.60s, %02.1f", NET_PLAYER_NAME_SIZE - 1, gPlayerNames[s],
                      SideName(p.faction), CpuShown(p.cpu));
      // The last SetFont wins: the pointer's colour overrides the ready colour, which overrides
      // the plain red.
      SetFont(kFont, 220, 60, 60);
      if (ready) SetFont(kFont, 180, 220, 40);
      if (Over(kLineX, kOwnY - 13, TextWidth(text), 18)) SetFont(kFont, 220, 160, 160);
      if (Clicked(kLineX, kOwnY - 13, TextWidth(text), 18)) gLobbyNameEdit = 1;
      DrawTextAt(text, kLineX, kOwnY);
      continue;
    }
    // A slot without a filled record is skipped before y moves on, so the list has no gaps. The
    // own line is drawn even in that state, at its fixed place.
    if (p.state <= RECORD_EMPTY) continue;
    float figure = rateFrame ? gPlayerRates[s] / 1024.0f : CpuShown(p.cpu);
    std::snprintf(text, sizeof text, "%.*s as %.60s, %02.1f", NET_PLAYER_NAME_SIZE - 1, gPlayerNames[s], SideName(p.faction),
                  figure);
    if (ready)
      SetFont(kFont, 40, 220, 40);
    else
      SetFont(kFont, 220, 220, 220);
    DrawTextAt(text, kLineX, y);
    y += 17;
  }
}

void DrawSideButtons(bool* changed) {
  int32_t own = GetOwnSlot();
  if (own >= MAX_NET_PLAYERS) return;
  // Read once before the loop, so a click shows its new highlight from the next pass.
  int32_t side = gNetPlayers[own].faction;
  const struct {
    int32_t y, side, down, over;
    const char* label;
  } rows[] = {{kUsY, 0, LOBBY_US_DOWN, LOBBY_US_OVER, "U.S. Forces"},
              {kIlaY, 1, LOBBY_ILA_DOWN, LOBBY_ILA_OVER, "I.L.A. Forces"}};
  for (const auto& r : rows) {
    bool over = Over(kSideX, r.y, kSideW, kSideH);
    ImageRecord* image = &gLobbyImages.buttons[side == r.side ? r.down : r.over];
    if (side == r.side || over) {
      DrawImageOr(image, kSideX, r.y, kSideW, kSideH, side == r.side ? 60 : 90, 90, 140, LookUpMessage(r.label, 0));
    } else {
      SetFont(4, 200, 200, 200);
      DrawTextAt(LookUpMessage(r.label, 0), kSideX + 8, r.y + kSideH - 5);
    }
    // ChooseOwnSide refuses the side already held, so clicking it again sends nothing.
    if (Clicked(kSideX, r.y, kSideW, kSideH) && ChooseOwnSide(r.side)) *changed = true;
  }
}

void DrawCamouflageIcons(bool* changed) {
  int32_t own = GetOwnSlot();
  if (own >= MAX_NET_PLAYERS) return;
  for (int32_t c = 0; c < CAMOUFLAGE_COUNT; ++c) {
    // The frame is 36 wide and the step 39, leaving 3 pixels between icons; icon 2 starts at 544 +
    // 78 = 622.
    int32_t x = kCamX + kCamStep * c;
    FillRectColour(x - 2, kCamY - 2, kCamSize + 4, kCamSize + 4, MakePixel(2, 2, 3));
    if (gLobbyImages.camouflage[c].pixels != nullptr)
      BlitImageScaledClipped(&gLobbyImages.camouflage[c], x, kCamY, kCamSize, kCamSize);
    // The order of the tests ranks the frames: taken (red), own choice (white), then under the
    // pointer (green).
    bool taken = IsCamouflageTaken(c, own);
    if (taken) {
      DrawBracketFrame(x - 2, kCamY - 2, kCamSize + 4, kCamSize + 4, 240, 40, 40);
    } else if (gNetPlayers[own].camouflage == c) {
      DrawBracketFrame(x - 2, kCamY - 2, kCamSize + 4, kCamSize + 4, 250, 250, 250);
    } else if (Over(x, kCamY, kCamSize, kCamSize)) {
      DrawBracketFrame(x - 2, kCamY - 2, kCamSize + 4, kCamSize + 4, 140, 180, 140);
    }
    if (Clicked(x, kCamY, kCamSize, kCamSize) && ChooseOwnCamouflage(c)) *changed = true;
  }
}

}  // namespace

void LoadLobbyImages() {
  // Frees first, since loading over a filled record would lose its pixels.
  FreeLobbyImages();
  LoadTarga(gNetHost == 1 ? "data\\tgas\\servrbck.tga" : "data\\tgas\\clientbk.tga", &gLobbyImages.background);
  char name[64];
  for (int32_t i = 0; i < 8; ++i) {
    std::snprintf(name, sizeof name, "data\\buttons\\%s.tga", kButtonFiles[i]);
    LoadOptional(name, &gLobbyImages.buttons[i]);
  }
  LoadOptional("data\\tgas\\unitslid.tga", &gLobbyImages.slider);
  LoadOptional("data\\tgas\\splysld.tga", &gLobbyImages.knob);
}

// Leaves the camouflage images alone; they have their own load and free pair.
void FreeLobbyImages() {
  FreeImage(&gLobbyImages.background);
  for (ImageRecord& b : gLobbyImages.buttons) FreeImage(&b);
  FreeImage(&gLobbyImages.slider);
  FreeImage(&gLobbyImages.knob);
}

void LoadCamouflageTextures() {
  FreeCamouflageTextures();
  char pattern[64], companion[64];
  for (int32_t i = 0; i < CAMOUFLAGE_COUNT; ++i) {
    // One size is passed for both buffers, so pattern and companion must stay equally long.
    CamouflageFileNames(i, pattern, companion, sizeof pattern);
    LoadOptional(pattern, &gLobbyImages.camouflage[i]);
    LoadOptional(companion, &gLobbyImages.companions[i]);
  }
}

void FreeCamouflageTextures() {
  for (int32_t i = 0; i < CAMOUFLAGE_COUNT; ++i) {
    FreeImage(&gLobbyImages.camouflage[i]);
    FreeImage(&gLobbyImages.companions[i]);
  }
}

void DrawLobbyBackground() {
  if (gLobbyImages.background.pixels != nullptr) BlitImageClipped(&gLobbyImages.background, 0, 0);
}

// Changes only the local record; true tells the caller that it must be sent. A missing own slot, a
// side out of range or the present side returns false without a sound.
bool ChooseOwnSide(int32_t side) {
  int32_t own = GetOwnSlot();
  if (own >= MAX_NET_PLAYERS || side < 0 || side > 1 || gNetPlayers[own].faction == side) return false;
  gNetPlayers[own].faction = side;
  TraceEvent("lobby side %d", side);
  PlaySoundCue(kSelectCue, gEffectsVolume, gEffectsVolume);
  return true;
}

bool ChooseOwnCamouflage(int32_t camouflage) {
  int32_t own = GetOwnSlot();
  // The range is checked before the number is used to ask whether it is taken.
  if (own >= MAX_NET_PLAYERS || camouflage < 0 || camouflage >= CAMOUFLAGE_COUNT) return false;
  if (IsCamouflageTaken(camouflage, own) || gNetPlayers[own].camouflage == camouflage) return false;
  gNetPlayers[own].camouflage = camouflage;
  TraceEvent("lobby camouflage %d", camouflage);
  PlaySoundCue(kSelectCue, gEffectsVolume, gEffectsVolume);
  return true;
}

void DrawLobbyScreen(int32_t starting) {
  ++sFrame;
  bool changed = false;
  DrawMission(&changed);
  DrawOptions();
  DrawPlayerLines();
  // Once the game is starting, side and camouflage can no longer be changed here.
  if (starting == 0) {
    DrawSideButtons(&changed);
    DrawCamouflageIcons(&changed);
  }
  int32_t own = GetOwnSlot();
  char text[NET_ADDRESS_TEXT_SIZE + 64];
  std::snprintf(text, sizeof text, "(IP #: %s)   F1 = %s", own < MAX_NET_PLAYERS ? gPlayerAddresses[own] : "",
                LookUpMessage("Game Options.", 0));
  SetFont(12, 200, 190, 60);
  DrawTextAt(text, 90, 420);
  if (!changed) return;
  // The host sends the whole lobby state, while a joining machine sends only its own record.
  if (IsNetServer())
    SendLobbyState();
  else
    SendOwnPlayerRecord();
  SendQueuedMessages();
}

void DrawConnectionTypeSlider(int32_t x, int32_t y) {
  // Tests for a held button, so the knob can be dragged; a message goes out only when the index
  // changes.
  if (IsNetServer() && IsMouseDownInRect(x + 10, y + 8, x + 108, y + 32, MOUSE_LEFT)) {
    // Rounds to the nearest of the stops 51 pixels apart: offsets 10 to 31 give 0, 32 to 82 give
    // 1, and 83 to 108 give 2.
    int32_t index = (gMouseX - x + 19) / 51;
    index = index < 0 ? 0 : index >= UNIT_CAP_CHOICES ? UNIT_CAP_CHOICES - 1 : index;
    if (index != gUnitCapIndex) {
      gUnitCapIndex = index;
      gLobbyUnitCap = kUnitCaps[index];
      SendLobbyState();
      SendQueuedMessages();
    }
  }
  if (gUnitCapIndex < 0 || gUnitCapIndex >= UNIT_CAP_CHOICES) gUnitCapIndex = 0;
  // The cap is derived from the index on every pass, on every machine, so setting gLobbyUnitCap
  // alone does not last.
  gLobbyUnitCap = kUnitCaps[gUnitCapIndex];
  if (gLobbyImages.slider.pixels != nullptr) BlitImageKeyedClipped(&gLobbyImages.slider, x, y);
  char text[64];
  std::snprintf(text, sizeof text, "%s = %d", LookUpMessage(kSliderNames[gUnitCapIndex], 0), gLobbyUnitCap);
  SetTextShading(0);
  SetFont(4, 232, 200, 60);
  DrawTextAt(text, x + 6, y + 38);
  if (gLobbyImages.knob.pixels != nullptr) BlitImageKeyedClipped(&gLobbyImages.knob, x + 2 + 51 * gUnitCapIndex, y + 7);
}

int32_t DrawExitButton(int32_t live) {
  const int32_t x = 0, y = 578;
  bool over = Over(x, y, kButtonW, kButtonH);
  bool down = over && IsMouseDownInRect(x, y, x + kButtonW - 1, y + kButtonH - 1, MOUSE_LEFT) != 0;
  ImageRecord* image = &gLobbyImages.buttons[down ? LOBBY_EXIT_DOWN : LOBBY_EXIT_OVER];
  // With its image loaded the button is drawn only under the pointer; without it, the labelled box
  // is drawn on every pass.
  if (over || gLobbyImages.buttons[LOBBY_EXIT_OVER].pixels == nullptr)
    DrawImageOr(image, x, y, kButtonW, kButtonH, 140, 50, 50, LookUpMessage("Exit", 0));
  return live != 0 && Clicked(x, y, kButtonW, kButtonH) ? 1 : 0;
}

// Reports the click only; the caller has to change the ready state. When not live, the button is
// still drawn if the own player is ready, but it neither highlights nor reports clicks.
int32_t DrawReadyButton(int32_t live, int32_t countdown) {
  const int32_t x = 400, y = 578;
  bool over = live != 0 && Over(x, y, kButtonW, kButtonH);
  int32_t own = GetOwnSlot();
  bool ready = own < MAX_NET_PLAYERS && gNetPlayers[own].state >= RECORD_READY;
  ImageRecord* image = &gLobbyImages.buttons[over ? LOBBY_READY_OVER : LOBBY_READY];
  if (live != 0 || ready) DrawImageOr(image, x, y, kButtonW, kButtonH, ready ? 40 : 60, ready ? 160 : 100, 60,
                                      LookUpMessage("Ready", 0));
  // A negative countdown means none is running. While one runs, the number is shown only if all
  // players are ready.
  if (countdown >= 0) {
    char text[64];
    if (AllPlayersReady() != 0)
      std::snprintf(text, sizeof text, "%s %d", LookUpMessage("Starting in", 0), countdown);
    else
      std::snprintf(text, sizeof text, "%s", LookUpMessage("Waiting for the others", 0));
    SetFont(4, 240, 240, 140);
    DrawTextAt(text, x + kButtonW + 12, y + 17);
  }
  return live != 0 && Clicked(x, y, kButtonW, kButtonH) ? 1 : 0;
}
