// The save and load screen: the list of save files, scrolled by the wheel or
// the arrows; a click on the empty row (or S, or the save button) saves into
// a new file after the description is typed; L or the load button chooses a
// saved row to load, which the mission start then reads.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "mission/mission_loading.h"
#include "mission/skirmish_setup.h"
#include "os/os_clock.h"
#include "os/os_keys.h"
#include "platform/graphics/blitters.h"
#include "platform/command_line.h"
#include "platform/display.h"
#include "platform/files/files.h"
#include "platform/text/fonts.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/text/messages.h"
#include "platform/graphics/modal_frame.h"
#include "platform/graphics/render_target.h"
#include "platform/sound/sound.h"
#include "platform/graphics/targa.h"
#include "platform/trace.h"
#include "shell/mission/mission_setup.h"
#include "shell/pages/page_media.h"
#include "popups.h"
#include "shell/save_games.h"
#include "screens.h"
#include "shell/shell_globals.h"
#include "shell/text_line.h"

// Lists the save files and lets the player write one or choose one to load, returning 0 or the
// chosen slot plus 2. RunSaveLoadScreen owns the loop: each frame it scrolls, draws the rows,
// notes clicks, then handles Back, Save and Load for the selected row. BuildList reads the
// headers, and a row's index is also its slot number, which SaveIntoRow and the return value rely
// on. The game is not loaded here: the choice is passed on in the result, gSkirmishGame and this
// variable, which takes the mission from the chosen header.
int32_t gChosenSaveMission = 0;

namespace {

constexpr int32_t LIST_X = 400, LIST_Y = 118, LIST_W = 370, LIST_H = 289;
constexpr int32_t ROW_HEIGHT = 16, TEXT_X = 404, TEXT_Y = 134, SCROLL_STEP = 8;
constexpr int32_t UP_X = 764, UP_Y = 122, DOWN_X = 764, DOWN_Y = 370;
constexpr int32_t BACK_X = 0, BACK_Y = 578, SAVE_X = 410, SAVE_Y = 578, LOAD_X = 410, LOAD_Y = 557;

struct ScreenImages {
  ImageRecord background, up, down, upLit, downLit, load, save, backLit, loadDown, saveDown, backDown;
};

// The screen's pictures are optional: each is loaded only when present.
void LoadImage(const char* name, ImageRecord* image) {
  if (GetDataFileSize(name) != 0) LoadTarga(name, image);
}

void LoadImages(ScreenImages* im) {
  LoadImage("data\\tgas\\saveback.tga", &im->background);
  LoadImage("data\\tgas\\arrowup.tga", &im->up);
  LoadImage("data\\tgas\\arrowdn.tga", &im->down);
  LoadImage("data\\tgas\\arrowups.tga", &im->upLit);
  LoadImage("data\\tgas\\arrowdns.tga", &im->downLit);
  LoadImage("data\\buttons\\ldbutt2.tga", &im->load);
  LoadImage("data\\buttons\\svbutt2.tga", &im->save);
  LoadImage("data\\buttons\\backover.tga", &im->backLit);
  LoadImage("data\\buttons\\ldbutth.tga", &im->loadDown);
  LoadImage("data\\buttons\\svbutth.tga", &im->saveDown);
  LoadImage("data\\buttons\\backdown.tga", &im->backDown);
}

void FreeImages(ScreenImages* im) {
  for (ImageRecord* r : {&im->background, &im->up, &im->down, &im->upLit, &im->downLit, &im->load, &im->save,
                         &im->backLit, &im->loadDown, &im->saveDown, &im->backDown}) {
    FreeMemory(r->pixels);
    r->pixels = nullptr;
  }
}

// A button's box: the picture's size, or a usual button's without it.
struct Box {
  int32_t x, y, w, h;
  bool Over() const { return IsMouseInRect(x, y, x + w - 1, y + h - 1) != 0; }
  bool Clicked() const { return IsMouseClickInRect(x, y, x + w - 1, y + h - 1, MOUSE_LEFT) != 0; }
};
Box BoxOf(const ImageRecord& image, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (image.pixels) return {x, y, static_cast<int32_t>(image.width), static_cast<int32_t>(image.height)};
  return {x, y, w, h};
}

void Draw(ImageRecord* image, int32_t x, int32_t y) {
  if (image->pixels) BlitImageKeyedClipped(image, x, y);
}

struct Row {
  SaveFileHeader header;
  bool saved;  // false: the empty row
};

// The files game01.sav, game02.sav, ... up to the first missing one, then the
// empty row (none in load-only mode, and none once all 99 slots are taken).
std::vector<Row> BuildList(bool loadOnly) {
  std::vector<Row> rows;
  for (int32_t slot = 0; slot < SAVE_SLOT_COUNT; ++slot) {
    Row r{};
    // Stopping at the first gap keeps index and slot equal: with slots 0, 1 and 3 on disk, two
    // rows are read and the empty row stands for slot 2.
    if (!ReadSaveFileHeader(slot, &r.header)) break;
    r.saved = true;
    rows.push_back(r);
  }
  if (!loadOnly && rows.size() < static_cast<size_t>(SAVE_SLOT_COUNT)) {
    Row r{};
    // The empty row carries the current version so that it is drawn in the normal colours and
    // without the version note.
    r.header.version = SAVE_VERSION;
    std::snprintf(r.header.description, sizeof r.header.description, "%s", LookUpMessage("Empty Save File", 0));
    rows.push_back(r);
  }
  return rows;
}

void PumpFor(uint32_t ms) {
  uint32_t until = OsGetTickCount() + ms;
  // The signed difference keeps this right when the tick counter wraps: with until at 5 and the
  // clock at 0xFFFFFFFB, ten milliseconds remain.
  while (static_cast<int32_t>(until - OsGetTickCount()) > 0) {
    PumpMessages();
    UpdateSounds();
    OsSleep(10);
  }
}

// Gives the y at which the row's text is drawn, not its upper edge: the row covers y - 14 to y +
// 1, sixteen pixels, so neighbours meet without overlap. Row 3 with scroll 8 is at 134 + 48 - 8 =
// 174.
int32_t RowTop(int32_t row, int32_t scroll) { return TEXT_Y + ROW_HEIGHT * row - scroll; }

// The description step: the text typed over the row; a text of two
// characters or more, not ended with Escape, is saved at once.
void SaveIntoRow(int32_t row, const Row& r, int32_t scroll) {
  PlaySelectionSound();
  // Works on a copy of the header, so giving up before the write leaves the file and the list as
  // they were.
  SaveFileHeader header = r.header;
  header.mission = static_cast<uint8_t>(gCurrentMission);
  SetFont(4, 220, 200, 60);
  char text[SAVE_DESCRIPTION_CHARS] = "";
  if (r.saved) std::snprintf(text, sizeof text, "%.*s", SAVE_DESCRIPTION_CHARS - 1, r.header.description);
  const int32_t y = RowTop(row, scroll);
  AdjustRectRGBClipped(402, y - 14, 294, 20, 20, 8, 8);
  AdjustRectRGBClipped(404, y - 12, 290, 16, -31, -31, -31);
  char* typed = PromptTextLine(404, y, 130, 16, text, SAVE_DESCRIPTION_CHARS);
  if (!typed) return;
  // Clears the old description first, so that a shorter one leaves no remains of it after the
  // terminator.
  std::memset(header.description, 0, sizeof header.description);
  std::snprintf(header.description, sizeof header.description, "%s", typed);
  if (std::strlen(header.description) < 2 || IsKeyDown(VK_ESCAPE)) return;
  // The panel is not modal: it is set up, drawn and presented, stays for the second that PumpFor
  // runs, and is still open during the write. It has no OK button, so a click on OK cannot dismiss
  // it meanwhile.
  gMessagePanelState = PANEL_REQUESTED;
  gPanelNoOk = 1;
  std::string panel = LookUpMessage("Saving File:\n", 0);
  panel += header.description;
  ShowMessagePanel(panel.c_str(), 1);
  PresentFrame();
  PumpFor(1000);
  // These fields are set afresh for a replaced file too, so overwriting a save of another version
  // makes it one that the Load button accepts.
  header.headerLength = SAVE_HEADER_SIZE;
  header.eight = 8;
  header.version = SAVE_VERSION;
  header.skirmish = gSkirmishGame != 0 ? 1 : 0;
  WriteSaveGame(row, header);
  gPanelNoOk = 0;
  ShowMessagePanel(nullptr, 0);
  gMessagePanelState = PANEL_NONE;
  PresentFrame();
}

bool AskAbout(const char* question, const Row& r) {
  // Held in a string of its own, since AskYesNo does another lookup and the lookup's buffer is
  // shared.
  std::string text = LookUpMessage(question, 0);
  text += r.header.description;
  return AskYesNo(text.c_str()) == 1;
}

}  // namespace

int32_t RunSaveLoadScreen() {
  // In this mode there is no empty row and no Save button, and a click on a saved row asks at once
  // whether to load it.
  const bool loadOnly = gLoadRequest == -1;
  TraceEvent("screen save-load%s", loadOnly ? " load-only" : "");
  ScreenImages im{};
  LoadImages(&im);
  int32_t scroll = 0, selected = -1, result = 0;
  std::vector<Row> rows = BuildList(loadOnly);
  // With nothing saved yet, the empty row is selected from the start so that the Save button and S
  // work without a click on it.
  if (rows.size() == 1 && !rows[0].saved) selected = 0;
  int32_t shading = 0, shadow = 0, dx = 0, dy = 0;
  GetTextEffects(&shading, &shadow, &dx, &dy);
  SetTextShading(1);
  SetTextShadow(1, 1, 1);
  uint32_t lastPresent = OsGetTickCount();
  PumpMessages();
  // Each frame ends with the modal frame's present and full pump.
  for (bool leave = false; !leave;) {
    if (im.background.pixels) BlitImage(&im.background, 0, 0);
    else ClearBackBuffer();
    const int32_t count = static_cast<int32_t>(rows.size());
    // Scrolling.
    if (gMouseWheel != 0 && IsMouseInRect(LIST_X, LIST_Y, LIST_X + LIST_W, LIST_Y + LIST_H))
      scroll -= gMouseWheel / 120 * SCROLL_STEP;
    const Box up = BoxOf(im.up, UP_X, UP_Y, 16, 16), down = BoxOf(im.down, DOWN_X, DOWN_Y, 16, 16);
    const bool held = (gMouseButtons & MOUSE_LEFT) != 0;
    if (up.Over()) {
      Draw(&im.upLit, UP_X, UP_Y);
      if (held) scroll -= SCROLL_STEP;
    } else {
      Draw(&im.up, UP_X, UP_Y);
    }
    if (down.Over()) {
      Draw(&im.downLit, DOWN_X, DOWN_Y);
      if (held) scroll += SCROLL_STEP;
    } else {
      Draw(&im.down, DOWN_X, DOWN_Y);
    }
    const int32_t maxScroll = count < 18 ? 0 : count * ROW_HEIGHT - LIST_H;
    scroll = scroll < 0 ? 0 : scroll > maxScroll ? maxScroll : scroll;
    // The rows.
    bool startSave = false, startLoad = false;
    SetClipRect(LIST_X, LIST_Y, LIST_W, LIST_H);
    for (int32_t r = 0; r < count; ++r) {
      const int32_t y = RowTop(r, scroll);
      if (y < LIST_Y - 4 || y - ROW_HEIGHT > LIST_Y + LIST_H) continue;
      // A save of another version is drawn dimmer with its version number; it can be replaced but
      // not loaded.
      const bool current = rows[r].header.version == SAVE_VERSION;
      // The second test matters for a row partly scrolled out: its strip reaches past the list's
      // edge, where the mouse must not pick it.
      const bool over = IsMouseInRect(LIST_X, y - 14, LIST_X + LIST_W - 1, y + 1) &&
                        IsMouseInRect(LIST_X, LIST_Y, LIST_X + LIST_W - 1, LIST_Y + LIST_H - 1);
      if (over) SetFont(4, current ? 240 : 120, current ? 40 : 20, current ? 40 : 20);
      else if (r == selected) SetFont(4, current ? 220 : 120, current ? 200 : 100, current ? 60 : 30);
      else SetFont(4, current ? 220 : 120, current ? 220 : 120, current ? 220 : 120);
      char line[96];
      if (current) std::snprintf(line, sizeof line, "%s", rows[r].header.description);
      else std::snprintf(line, sizeof line, "%s (Ver:%d)", rows[r].header.description, rows[r].header.version);
      DrawTextInClipRect(line, TEXT_X, y);
      if (over && IsMouseClickInRect(LIST_X, y - 14, LIST_X + LIST_W - 1, y + 1, MOUSE_LEFT)) {
        selected = r;
        PlaySelectionSound();
        // Outside load-only mode a click on a saved row just selects it, leaving Save or Load to
        // decide what is done.
        if (!rows[r].saved) startSave = true;
        else if (loadOnly) startLoad = true;
      }
    }
    // The buttons lie outside the list, so the clip rectangle has to be opened again before they
    // are drawn.
    SetClipRect(0, 0, gScreenWidth, gScreenHeight);
    // Back.
    const Box back = BoxOf(im.backLit, BACK_X, BACK_Y, 100, 22);
    if (back.Over()) {
      Draw(&im.backLit, BACK_X, BACK_Y);
      if (back.Clicked()) {
        Draw(&im.backDown, BACK_X, BACK_Y);
        PlaySelectionSound();
        leave = true;
      }
    }
    // Save.
    const bool keyS = WasKeyPressed('S') != 0, keyL = WasKeyPressed('L') != 0;
    if (!leave && !loadOnly && selected >= 0 && selected < count) {
      const Box save = BoxOf(im.save, SAVE_X, SAVE_Y, 100, 22);
      // The picture is drawn only while the mouse is over it or a key or row click triggers the
      // save.
      if (save.Over() || startSave || keyS) {
        Draw(&im.save, SAVE_X, SAVE_Y);
        if (save.Clicked() || startSave || keyS) {
          Draw(&im.saveDown, SAVE_X, SAVE_Y);
          const Row r = rows[selected];
          if (!r.saved || AskAbout("Replace Game File?\n\n ", r)) {
            SaveIntoRow(selected, r, scroll);
            // Reading the list again picks up the new file and the next empty row: saving into the
            // empty row 4 gives six rows if slot 5 is free, with row 4 still selected and now
            // loadable.
            rows = BuildList(loadOnly);
            if (selected >= static_cast<int32_t>(rows.size())) selected = -1;
          }
        }
      }
    }
    // Load.
    if (!leave && selected >= 0 && selected < static_cast<int32_t>(rows.size()) && rows[selected].saved &&
        rows[selected].header.version == SAVE_VERSION) {
      const Box load = BoxOf(im.load, LOAD_X, LOAD_Y, 100, 22);
      if (load.Over() || startLoad || keyL) {
        Draw(&im.load, LOAD_X, LOAD_Y);
        if (load.Clicked() || startLoad || keyL) {
          Draw(&im.loadDown, LOAD_X, LOAD_Y);
          const Row r = rows[selected];
          if (AskAbout("Load Game File?\n\n ", r)) {
            PlaySelectionSound();
            gMissionNumber = 0;
            // Two is added so that slot 0 differs from 0, which means nothing was chosen:
            // game01.sav gives 2 and game03.sav gives 4.
            result = selected + 2;
            gSkirmishGame = r.header.skirmish;
            gChosenSaveMission = r.header.mission;
            leave = true;
          }
        }
      }
    }
    if (IsKeyDown(VK_ESCAPE)) leave = true;
    PresentModalFrame(&lastPresent);
  }
  PumpFor(1000);
  // Until Escape and both buttons are up (at most ten seconds).
  for (uint32_t start = OsGetTickCount(); OsGetTickCount() - start < 10000;) {
    PumpMessages();
    // Without this wait a key or button still held could carry over to the next screen.
    if (!IsKeyDown(VK_ESCAPE) && (gMouseButtons & (MOUSE_LEFT | MOUSE_RIGHT)) == 0) break;
    OsSleep(10);
  }
  FreeImages(&im);
  SetTextEffects(shading, shadow, dx, dy);
  if (loadOnly) gLoadRequest = 0;
  TraceEvent("screen save-load closed %d", result);
  return result;
}
