/*
 * Builds, draws and edits the table of missions a player can pick from. LoadMissionList fills
 * gMissionList from the mission files on disk, and DrawMissionList then handles mouse input and
 * drawing in one call per frame. Both screen box size and arrow pictures come from the last load,
 * so loading must come before drawing. Each entry owns its name and picture memory until
 * FreeMissionList releases it. The selection may hold a stale row number, so readers go through
 * SafeSelection.
 */
#include "mission/mission_list.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "mission/keyword_file.h"
#include "net/net_services.h"
#include "platform/graphics/blitters.h"
#include "platform/files/files.h"
#include "platform/text/fonts.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/graphics/render_target.h"
#include "platform/display.h"
#include "platform/sound/sound_cues.h"
#include "platform/graphics/targa.h"

MissionListEntry gMissionList[MISSION_LIST_LIMIT];
int32_t gMissionListCount = 0;
int32_t gMissionListScroll = 0;
int32_t gMissionListSelection = 0;
int32_t gMissionListHoverRow = -1;

namespace {

constexpr int32_t CUE_HOVER_ROW = 4;
int32_t gBoxWidth = 0, gBoxHeight = 0;
ImageRecord gArrowUp, gArrowDown, gArrowUpLit, gArrowDownLit;

// Any other net mode makes DrawMissionList ignore the mouse over rows and scroll to the selection
// instead.
bool ChoosingHere() { return gNetMode == 0 || gNetMode == 1; }

// The first MISSION_DESC line of the file: the name and the picture after it.
void ReadEntry(const char* path, MissionListEntry* e) {
  FILE* f = OpenDataFile(path, "rb");
  // The caller has already written a default name, so a file that does not open still leaves a
  // usable entry.
  if (!f) return;
  char line[256], word[64];
  while (ReadTextLine(line, sizeof line, f)) {
    if (IsKeywordComment(line)) continue;
    if (ReadFirstWord(line, word, sizeof word) == 0 || std::strcmp(word, "MISSION_DESC") != 0) continue;
    DropLineEnd(line);
    const char* open = std::strchr(line, '"');
    const char* close = open ? std::strchr(open + 1, '"') : nullptr;
    // Without both quotes the default name stays, and there is no picture.
    if (close) {
      size_t n = static_cast<size_t>(close - open - 1);
      // Longer names are cut to 127 characters to leave room for the terminator.
      if (n > MISSION_LIST_NAME_SIZE - 1) n = MISSION_LIST_NAME_SIZE - 1;
      std::memcpy(e->name, open + 1, n);
      e->name[n] = 0;
      char picture[256];
      if (ReadFirstWord(close + 1, picture, sizeof picture) > 0) LoadTarga(picture, &e->picture);  // a bad name is fatal
    }
    break;
  }
  CloseDataFile(f);
}

// Gives row 0 for a selection out of range, also when the list is empty, so a caller that indexes
// the table must check the count itself.
int32_t SafeSelection() {
  if (gMissionListSelection < 0 || gMissionListSelection >= gMissionListCount) return 0;
  return gMissionListSelection;
}

// Works on a copy, so the stored name keeps its underscores: "north_pass" shows as "> north pass
// <" when chosen. The buffer behind out needs MISSION_LIST_NAME_SIZE + 8 bytes for the added
// marks.
void ShowName(const char* name, char* out, bool chosen) {
  char text[MISSION_LIST_NAME_SIZE];
  CopyBounded(text, name, sizeof text);
  for (char* p = text; *p; ++p)
    if (*p == '_') *p = ' ';
  if (chosen)
    std::snprintf(out, MISSION_LIST_NAME_SIZE + 8, "> %s <", text);
  else
    std::snprintf(out, MISSION_LIST_NAME_SIZE + 8, "%s", text);
}

}  // namespace

// With 20 rows and a height of 200 the content is 360 high, so the scroll ends at 160. Joining
// with row 10 chosen gives 180 - 36 = 144, two rows of context above it; row 15 gives 234, cut to
// 160. The lower bound must come last: 5 rows in the same box give 90 - 200 = -110, which becomes
// 0.
int32_t ClampMissionListScroll(int32_t scroll, int32_t count, int32_t height, bool joining, int32_t selection) {
  if (joining) scroll = selection * MISSION_LIST_ROW - 36;
  if (scroll + height > count * MISSION_LIST_ROW) scroll = count * MISSION_LIST_ROW - height;
  if (scroll < 1) scroll = 0;
  return scroll;
}

void LoadMissionList(int32_t width, int32_t height) {
  // Releases what an earlier load still holds before its pointers are overwritten.
  FreeMissionList();
  gBoxWidth = width;
  gBoxHeight = height;
  LoadTarga("data\\tgas\\arrowup.tga", &gArrowUp);
  LoadTarga("data\\tgas\\arrowdn.tga", &gArrowDown);
  LoadTarga("data\\tgas\\arrowups.tga", &gArrowUpLit);
  LoadTarga("data\\tgas\\arrowdns.tga", &gArrowDownLit);
  gMissionListCount = 0;
  gMissionListScroll = 0;
  // 50 numbers less the 4 skipped ones make 46, exactly MISSION_LIST_LIMIT.
  for (int32_t n = 50; n <= 99 && gMissionListCount < MISSION_LIST_LIMIT; ++n) {
    if (n >= 60 && n <= 63) continue;
    char path[64];
    std::snprintf(path, sizeof path, "data\\missions\\miss%02d.mis", n);
    // An empty file counts as missing.
    if (GetDataFileSize(path) == 0) continue;
    MissionListEntry& e = gMissionList[gMissionListCount];
    e = MissionListEntry{};
    e.mission = n;
    e.name = static_cast<char*>(AllocateMemory(MISSION_LIST_NAME_SIZE));
    std::snprintf(e.name, MISSION_LIST_NAME_SIZE, "Mission %d", n);
    ReadEntry(path, &e);
    // Counted only once the entry is filled, since FreeMissionList goes by this count.
    ++gMissionListCount;
  }
}

void FreeMissionList() {
  // The records are emptied after freeing, so a second call finds no old pointers.
  for (ImageRecord* image : {&gArrowUp, &gArrowDown, &gArrowUpLit, &gArrowDownLit}) {
    FreeMemory(image->pixels);
    *image = ImageRecord{};
  }
  for (int32_t i = 0; i < gMissionListCount; ++i) {
    FreeMemory(gMissionList[i].name);
    FreeMemory(gMissionList[i].picture.pixels);
    gMissionList[i] = MissionListEntry{};
  }
  gMissionListCount = 0;
}

void DrawMissionList(int32_t x, int32_t y) {
  const int32_t w = gBoxWidth, h = gBoxHeight, n = gMissionListCount, rows = n * MISSION_LIST_ROW;
  AdjustRectRGBClipped(x, y, w + 16, h, -10, -10, -10);
  if (IsMouseInRect(x, y + 2, x + w + 12, y + h - 2)) {
    // A step is 9, half a row. Wheel and arrows may push the scroll past either end here;
    // ClampMissionListScroll below brings it back before a row is drawn.
    if (gMouseWheel >= 1 && gMissionListScroll != 0) gMissionListScroll -= MISSION_LIST_STEP;
    if (gMouseWheel < 0 && gMissionListScroll < rows) gMissionListScroll += MISSION_LIST_STEP;
  }
  const bool overUp = IsMouseInRect(x + w, y + 2, x + w + 12, y + 14);
  if (gArrowUp.pixels) BlitImageKeyedClipped(overUp ? &gArrowUpLit : &gArrowUp, x + w, y + 2);
  if (IsMouseDownInRect(x + w, y + 2, x + w + 12, y + 14, MOUSE_LEFT) && gMissionListScroll != 0)
    gMissionListScroll -= MISSION_LIST_STEP;
  const bool overDown = IsMouseInRect(x + w, y + h - 32, x + w + 12, y + h - 8);
  if (gArrowDown.pixels) BlitImageKeyedClipped(overDown ? &gArrowDownLit : &gArrowDown, x + w, y + h - 32);
  if (IsMouseDownInRect(x + w, y + h - 32, x + w + 12, y + h - 8, MOUSE_LEFT) && gMissionListScroll < rows)
    gMissionListScroll += MISSION_LIST_STEP;
  // The rows are clipped to the box so that half-scrolled ones are cut at its edges; the arrows,
  // drawn earlier, lie outside it.
  SetClipRect(x, y, w, h);
  const bool joining = !ChoosingHere();
  gMissionListScroll = ClampMissionListScroll(gMissionListScroll, n, h, joining, SafeSelection());
  SetTextShading(1);
  SetTextShadow(1, 2, 2);
  bool hovered = false;
  // Read before the loop, so a click in this frame moves the highlight in the next one.
  const int32_t chosen = SafeSelection();
  for (int32_t i = 0; i < n; ++i) {
    const int32_t textY = y - gMissionListScroll + 16 + MISSION_LIST_ROW * i;
    const int32_t top = y - gMissionListScroll + 4 + MISSION_LIST_ROW * i;
    SetFont(4, 230, 230, 230);
    // The first rectangle keeps rows scrolled out of the box from reacting; the second finds the
    // row. Its strip is 16 high in a pitch of 18, so two rows never react at once.
    if (!joining && IsMouseInRect(x + 10, y + 2, x + w - 10, y + h - 2) && IsMouseInRect(x, top, x + w, top + 16)) {
      SetFont(4, 240, 50, 50);
      hovered = true;
      // The cue sounds once on entering a row, not in each frame the mouse rests there.
      if (i != gMissionListHoverRow) {
        PlaySoundCue(CUE_HOVER_ROW, gEffectsVolume, gEffectsVolume);
        gMissionListHoverRow = i;
      }
      if (IsMouseClickInRect(x, top, x + w, top + 16, MOUSE_LEFT)) {
        gMissionListSelection = i;
        PlaySelectionSound();
      }
    }
    char text[MISSION_LIST_NAME_SIZE + 8];
    if (i == chosen) {
      SetFont(5, 24, 115, 198);
      ShowName(gMissionList[i].name, text, true);
      if (gMissionList[i].picture.pixels) {
        // The picture lies to the right of the box, so the clip is opened to the whole screen and
        // then set back for the remaining rows.
        SetClipRect(0, 0, gScreenWidth, gScreenHeight);
        BlitImageScaledClipped(&gMissionList[i].picture, x + w + 18, y + 4, 80, 70);
        SetClipRect(x, y, w, h);
      }
    } else {
      ShowName(gMissionList[i].name, text, false);
    }
    DrawTextAt(text, x + 10, textY);
  }
  if (!hovered) gMissionListHoverRow = -1;
  SetClipRect(0, 0, gScreenWidth, gScreenHeight);
}

int32_t GetSelectedMission() { return gMissionListCount > 0 ? gMissionList[SafeSelection()].mission : 0; }

void SelectMissionNumber(int32_t mission) {
  // A mission that is not listed leaves the first row selected.
  gMissionListSelection = 0;
  for (int32_t i = 0; i < gMissionListCount; ++i)
    if (gMissionList[i].mission == mission) gMissionListSelection = i;
}

bool IsMissionListed(int32_t mission) {
  for (int32_t i = 0; i < gMissionListCount; ++i)
    if (gMissionList[i].mission == mission) return true;
  return false;
}

void AddMissionToList(int32_t mission) {
  // The full-list test also protects the shift below, which writes one entry past the present
  // count.
  if (IsMissionListed(mission) || gMissionListCount >= MISSION_LIST_LIMIT || mission < 0 || mission > 99) return;
  char path[64];
  std::snprintf(path, sizeof path, "data\\missions\\miss%02d.mis", mission);
  if (GetDataFileSize(path) == 0) return;
  // Runs from the end so no entry is overwritten before it is copied. The name and picture
  // pointers move along, so entry 0 is then reset without freeing anything.
  for (int32_t i = gMissionListCount; i > 0; --i) gMissionList[i] = gMissionList[i - 1];
  MissionListEntry& e = gMissionList[0];
  e = MissionListEntry{};
  e.mission = mission;
  e.name = static_cast<char*>(AllocateMemory(MISSION_LIST_NAME_SIZE));
  std::snprintf(e.name, MISSION_LIST_NAME_SIZE, "Mission %d", mission + 1);
  ReadEntry(path, &e);
  ++gMissionListCount;
  // Keeps the same mission selected after the shift: row 2 becomes row 3. In a list that was empty
  // the selection stays at 0, the new entry.
  if (gMissionListSelection >= 0 && gMissionListSelection < gMissionListCount - 1) ++gMissionListSelection;
}
