// Running a page: reading passes alternate with the page's frame loop; a page
// change reloads within the same run; FreePage empties everything.
#include <cstring>

#include "mission/keyword_file.h"
#include "mission/mission_loading.h"
#include "mission/scripts/script_interface.h"
#include "os/os_clock.h"
#include "platform/graphics/blitters.h"
#include "platform/graphics/cursors.h"
#include "platform/display.h"
#include "platform/files/files.h"
#include "platform/text/fonts.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/sound/music.h"
#include "platform/profile_timers.h"
#include "platform/graphics/render_target.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_streams.h"
#include "platform/trace.h"
#include "page_effects.h"
#include "page_media.h"
#include "page_script.h"
#include "shell/screens/screens.h"
#include "shell/shell_globals.h"

// Runs a page by turns: a reading pass carries out rows until one ends it, then the frame loop
// draws, steps elements and checks links until a wait runs out or the page is left. RunPageFlowRow
// stores waits, jumps and page changes in globals, which the reader, the frame loop and
// RunPageScript act on afterwards. A result of 0 hands control back to the reader, which goes on
// after the row where it stopped; 1 ends the run. On a reload the old page is freed and its file
// closed before the new one is opened.
int32_t gPageWaitMode = PAGE_WAIT_NONE;
int32_t gPageWaitValue = 0;
uint32_t gPageWaitStart = 0;
int32_t gPageWaitFrames = 0;
uint32_t gSoundWaitEnd = 0;
int32_t gLinksEnabled = 1;
int32_t gHoveredItem = PAGE_NO_ITEM;
int32_t gCampaignChoice = 0;
int32_t gPlayOnceElement = -1;
PageRunHook gPageRunHook = nullptr;

namespace {

constexpr float PAGE_FRAME_MS = 41.666668f;
constexpr int32_t SOUND_CHANNELS = 16;
constexpr uint32_t PAGE_CHANGE_HOLD_MS = 500;

void ClearWholeScreen() {
  const RenderTarget& t = SyncRenderTarget();
  ClearRect(0, 0, t.pitch, t.height);
}

// Pumps until the key is up; time passes while it waits.
void WaitForKeyUp(int32_t vk) {
  while (IsKeyDown(vk)) {
    OsSleep(10);
    PumpMessages();
  }
}

void WaitForLeftButtonUp() {
  for (int32_t pass = 0; pass < 2; ++pass)
    while (IsMouseDownInRect(0, 0, 800, 600, MOUSE_LEFT)) {
      OsSleep(10);
      PumpMessages();
    }
}

// The last frame stays on the screen while the next page is read.
void HoldLastFrame() {
  uint32_t start = OsGetTickCount();
  while (OsGetTickCount() - start < PAGE_CHANGE_HOLD_MS) {
    UpdateSounds();
    PumpMessages();
    PresentFrame();
    OsSleep(20);
  }
}

// A finished wait ends the frame loop at the end of its frame.
bool WaitHasEnded(uint32_t now) {
  switch (gPageWaitMode) {
    case PAGE_WAIT_AUDIO:
      // With the sound off PageChannelPlaying gives 0, so this wait ends at once instead of
      // hanging; the space bar cuts it short.
      return !PageChannelPlaying(gPageWaitValue) || IsKeyDown(VK_SPACE);
    case PAGE_WAIT_TIME:
      return static_cast<int32_t>(now - gPageWaitStart) > gPageWaitValue;
    case PAGE_WAIT_SOUND_DONE:
      if (PageChannelPlaying(gPageWaitValue)) return false;
      // The first silent frame stamps the time and the wait lasts 2 seconds more: stamped at
      // 10000, it ends on the first frame past 12000.
      if (gSoundWaitEnd == 0) gSoundWaitEnd = now;
      return now - gSoundWaitEnd > 2000;
    default:
      return false;
  }
}

bool IsDrawnKind(int32_t kind) {
  return kind == PAGE_IMAGE || kind == PAGE_ANIM || kind == PAGE_KEYED_IMAGE || kind == PAGE_KEYED_ANIM ||
         kind == PAGE_TRANSLUCENT_IMAGE || kind == PAGE_MASKED_ANIM || kind == PAGE_HALF_ANIM;
}

bool IsAnimKind(int32_t kind) { return kind >= PAGE_ANIM && kind <= PAGE_HALF_ANIM; }

// One element of the frame, steps a to l. False when the frame loop is to
// return at once (the result in *ret).
bool RunElementSteps(int32_t i, PageFrame* f, uint32_t* frameStart, int32_t* ret) {
  PageElement& e = gPageElements[i];
  // The video takes over, so the rest of the frame is dropped and 0 sends the run back to the
  // reader. Hiding the element keeps the next frame loop from playing it again.
  if (e.kind == PAGE_FULLSCREEN_VIDEO && !e.hidden) {
    StopMenuMusic();
    StepPageMedia(i, f);
    e.hidden = 1;
    PumpMessages();
    *ret = 0;
    return false;
  }
  UpdateSounds();
  if ((e.kind == PAGE_GRID || e.kind == PAGE_DIM_BOX) && f->drawn && !e.hidden) {
    DrawPageBox(i);
  } else if (IsAnimKind(e.kind)) {
    StepPageAnimation(i);
  }
  SetClipRect(0, 0, gScreenWidth, gScreenHeight);
  // Hooks run for hidden elements and on undrawn frames as well; a hook that draws has to allow
  // for that.
  if (e.underDraw) e.underDraw(i);
  if (e.kind == PAGE_TICKER && f->drawn && !e.hidden) DrawPageTicker(i);
  if (StepPageMedia(i, f)) f->videoPlayed = true;
  if (f->drawn && e.kind == PAGE_TEXT && e.switchCount > 0) RunTextSwitch(i);
  if (f->drawn && !e.hidden) {
    if (e.kind == PAGE_TEXT) {
      uint32_t t0 = OsGetTickCount();
      DrawPageText(i);
      *frameStart += OsGetTickCount() - t0;  // delays do not count the text drawing
    } else if (IsDrawnKind(e.kind)) {
      DrawPageImage(i);
    }
    PumpMessagesNoInput();
  }
  DrawPageEffectsAfter(i, f->drawn);
  if (e.overDraw) e.overDraw(i);
  if (e.flags & PAGE_FLAG_MOVING) StepElementMove(i);
  HandleElementLink(i, f);
  if (f->leave) {
    *ret = 1;
    return false;
  }
  return true;
}

}  // namespace

int32_t PageChannelPlaying(int32_t channel) {
  // A page row can name any channel; one outside 0..15 counts as silent, so a wait on it ends.
  if (channel < 0 || channel >= SOUND_CHANNELS) return 0;
  if (!gSoundOn) return 0;
  return IsSoundPlaying(channel);
}

int32_t IsLinkClicked(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t mask) {
  return gLinksEnabled ? IsMouseClickInRect(x1, y1, x2, y2, mask) : 0;
}

// The first shape asked for in a frame wins, except that 10 replaces whatever came before: 2 then
// 3 leaves 2, 2 then 10 leaves 10. cursorSet is cleared for each new frame.
void SetPageCursor(PageFrame* f, int32_t shape) {
  if (f->cursorSet && shape != 10) return;
  f->cursorSet = true;
  f->cursor = shape;
  PumpMessagesWithCursor(shape);
}

void FreePageElement(PageElement* e) {
  FreeElementVideo(e);
  if (e->kind >= PAGE_ANIM && e->kind <= PAGE_HALF_ANIM) {
    // Plain frames point into the file block; decoded ones are the element's.
    if (e->ownsFrame) FreeMemory(e->image.pixels);
    if (e->ownsFrame2) FreeMemory(e->image2.pixels);
    // Both pointers are cleared so that the general frees below neither free a decoded frame twice
    // nor free a plain one that lies inside the file block.
    e->image.pixels = nullptr;
    e->image2.pixels = nullptr;
  }
  FreeMemory(e->image.pixels);
  FreeMemory(e->image2.pixels);
  FreeMemory(e->highlight.pixels);
  FreeMemory(e->selection.pixels);
  FreeMemory(e->overlayImage.pixels);
  FreeMemory(e->overlayMask.pixels);
  FreeMemory(e->data);
  FreeMemory(e->target);
  std::memset(e, 0, sizeof *e);
}

// Hands out the slot at gPageElementCount without raising the count, so until the count goes up
// the next call gives the same slot. The name is carried across the wipe because a naming line has
// stored it there beforehand. Returns null when the table is full.
PageElement* TakePageElementSlot() {
  if (gPageElementCount >= PAGE_ELEMENT_LIMIT) {
    RefusePageLine("more than %d elements", PAGE_ELEMENT_LIMIT);
    return nullptr;
  }
  PageElement* e = &gPageElements[gPageElementCount];
  char name[PAGE_NAME_SIZE];
  std::memcpy(name, e->name, PAGE_NAME_SIZE);
  FreePageElement(e);
  std::memcpy(e->name, name, PAGE_NAME_SIZE);
  return e;
}

void FreePage() {
  gSoundWaitEnd = 0;
  PumpMessagesWithCursor(10);
  FreeTextSwitchButton();
  gHoveredItem = PAGE_NO_ITEM;
  FreePageMedia();
  for (int32_t i = 0; i < PAGE_ELEMENT_LIMIT; ++i)
    if (gPageElements[i].kind != PAGE_FREE || gPageElements[i].image.pixels || gPageElements[i].data)
      FreePageElement(&gPageElements[i]);
  gScriptInterface.currentCog = 0;
  gJumpSearching = 0;
  gPageLinkCount = 0;
  gPageWaitMode = PAGE_WAIT_NONE;
  gPageWaitFrames = 0;
  gPageElementCount = 0;
  gPlayOnceElement = -1;
  // Also wipes a name set for an element that was not made, which the loop above passes over.
  std::memset(gPageElements, 0, sizeof gPageElements);
  std::memset(gPageLinks, 0, sizeof gPageLinks);
  StopAllSamples();
  // Holding here until the button, space and Escape are up keeps the press that left this page
  // from acting on the next one.
  WaitForLeftButtonUp();
  WaitForKeyUp(VK_SPACE);
  WaitForKeyUp(VK_ESCAPE);
}

// Carries out one flow row. A row that sets neither output lets reading go on with the next line;
// endPass leads to the frame loop, or to a reload if gPageReload is set; passResult 1 ends the
// whole run.
void RunPageFlowRow(int32_t k, const char* line, PageScratch* s, int32_t* passResult, bool* endPass) {
  KeywordValues v = ValuesAfterKeyword(line);
  switch (k) {
    case PK_JUMP:
      if (ReadValueWord(&v, s->word1, PAGE_PATH_SIZE)) {}
      CopyBounded(gJumpLabel, s->word1, PAGE_NAME_SIZE);
      gJumpSearching = 1;
      break;
    case PK_BASE_PAGE:
      if (ReadValueWord(&v, s->word1, PAGE_PATH_SIZE)) ReadValueWord(&v, s->word2, PAGE_PATH_SIZE);
      if (PageNameLeavesDataFolder(s->word1) || PageNameLeavesDataFolder(s->word2)) {
        RefusePageLine("BASE_PAGE %s %s leaves the data folder", s->word1, s->word2);
        break;
      }
      CopyBounded(gBasePageFolder, s->word1, PAGE_PATH_SIZE);
      CopyBounded(gBasePageName, s->word2, PAGE_PATH_SIZE);
      gBasePageSet = 1;
      break;
    case PK_ENABLE_E: gPageEscapeDisabled = 0; break;
    case PK_DISABLE_E: gPageEscapeDisabled = 1; break;
    case PK_MISSION_NUMBER:
      ReadValueInt(&v, &s->n[0]);
      gCurrentMission = s->n[0];
      break;
    case PK_WAIT_FOREVER:
      gPageWaitMode = PAGE_WAIT_FOREVER;
      *endPass = true;
      break;
    // Counts rounds of the frame loop, drawn or not: with 3 the count goes 2, 1, 0 and the third
    // round returns to the reader. With 0 the pass just goes on.
    case PK_WAIT_FRAMES:
      ReadValueInt(&v, &s->n[0]);
      // A negative count would never come down to 0: taken as none.
      gPageWaitFrames = s->n[0] > 0 ? s->n[0] : 0;
      *endPass = gPageWaitFrames != 0;
      break;
    case PK_WAIT_AUDIO:
      ReadValueInt(&v, &s->n[0]);
      gPageWaitValue = s->n[0];
      gPageWaitStart = OsGetTickCount();
      gPageWaitMode = PAGE_WAIT_AUDIO;
      *endPass = true;
      break;
    case PK_PLAY_SOUND_WAIT:
      if (ReadValueWord(&v, s->word1, PAGE_PATH_SIZE) && ReadValueInt(&v, &s->n[0])) ReadValueInt(&v, &s->n[1]);
      PlayPageSoundNow(s->word1, s->n[0], s->n[1]);
      gPageWaitValue = s->n[1];
      // A stamp left from an earlier wait would make the 2 seconds look already over.
      gSoundWaitEnd = 0;
      gPageWaitStart = OsGetTickCount();
      gPageWaitMode = PAGE_WAIT_SOUND_DONE;
      *endPass = true;
      break;
    case PK_WAIT:
      ReadValueInt(&v, &s->n[0]);
      gPageWaitValue = s->n[0];
      gPageWaitStart = OsGetTickCount();
      gPageWaitMode = PAGE_WAIT_TIME;
      *endPass = true;
      break;
    case PK_CLEAR_PAGE:
      ClearWholeScreen();
      PresentFrame();
      FreePage();
      break;
    case PK_LINKS_OFF: gLinksEnabled = 0; break;
    case PK_LINKS_ON: gLinksEnabled = 1; break;
    case PK_CLEAR_LAST:
      if (gPageElementCount > 0) {
        --gPageElementCount;
        FreePageElement(&gPageElements[gPageElementCount]);
      }
      break;
    case PK_NEXTPAGE: {
      ReadValueWord(&v, s->word1, PAGE_PATH_SIZE);
      if (PageNameLeavesDataFolder(s->word1)) {
        RefusePageLine("NEXTPAGE %s leaves the data folder", s->word1);
        break;
      }
      CopyBounded(gPreviousPagePath, gCurrentPagePath, PAGE_PATH_SIZE);
      PageFolderPath(s->word1, false, gCurrentPagePath);
      gPageReload = 1;
      *endPass = true;
      break;
    }
    // Swaps rather than copies, so a second LASTPAGE comes back: on B with A before it, the first
    // opens A and remembers B.
    case PK_LASTPAGE: {
      char swap[PAGE_PATH_SIZE];
      std::memcpy(swap, gCurrentPagePath, PAGE_PATH_SIZE);
      std::memcpy(gCurrentPagePath, gPreviousPagePath, PAGE_PATH_SIZE);
      std::memcpy(gPreviousPagePath, swap, PAGE_PATH_SIZE);
      gPageReload = 1;
      *endPass = true;
      break;
    }
    case PK_TO_SIM:
      gShowMenus = 0;
      *passResult = 1;
      break;
    case PK_LINKSAVE_EXECUTE:
      gPageReload = 1;
      *endPass = true;
      break;
    case PK_ENDALL:
      gTickerPosition = 0;
      *passResult = 1;
      break;
    default: break;
  }
}

// Returns 0 to send the run back to the reader and 1 to leave it. Elements are stepped in undrawn
// rounds too, so animations keep pace on a slow machine.
int32_t RunPageFrameLoop() {
  int32_t skip = 0;
  PageFrame f{};
  gPageLoopStart = OsGetTickCount();
  for (;;) {
    // Everything starts afresh but returnZero and videoPlayed; once a video has advanced, the
    // following rounds are drawn and the pacing below is left out.
    f = PageFrame{f.returnZero, false, false, false, false, 0, false, f.videoPlayed};
    SetTimerValue(13, static_cast<uint32_t>(gMouseX));
    SetTimerValue(14, static_cast<uint32_t>(gMouseY));
    StartMenuMusic();
    uint32_t frameStart = OsGetTickCount();
    // A skip of n leaves n - 1 rounds undrawn: 2 becomes 1 here, which is not drawn, then 0, which
    // is.
    --skip;
    f.drawn = skip <= 0 || f.videoPlayed;
    uint32_t drawStart = 0;
    if (f.drawn) {
      drawStart = OsGetTickCount();
      skip = 0;
    }
    SetFont(gPageFontSlot, gPageFontR, gPageFontG, gPageFontB);
    if (f.drawn) DrawPageBackground();
    UpdateSounds();
    HandleTextLinks(&f);
    if (f.leave) return 1;
    if (!f.skipRest) {
      for (int32_t i = 0; i < gPageElementCount; ++i) {
        int32_t ret = 0;
        if (!RunElementSteps(i, &f, &frameStart, &ret)) return ret;
        if (f.skipRest) {
          ClearWholeScreen();
          f.drawn = false;
          break;
        }
      }
    }
    if (gCampaignChoice != 0) {
      gCurrentMission = gCampaignChoice;
      gTickerPosition = 0;
      gPageReload = 0;
      PresentFrame();
      HoldLastFrame();
      return 1;
    }
    if (!f.somethingHot) gHoveredItem = PAGE_NO_ITEM;
    if (f.drawn) {
      PresentFrame();
      // Turns drawing time into frames of 41.7 ms (24 a second): 100 ms gives 2.4, cut to 2. The
      // cap of 10 keeps at most 9 rounds in a row undrawn.
      int32_t late = static_cast<int32_t>(static_cast<float>(OsGetTickCount() - drawStart) * 0.024f);
      skip = late < 0 ? 0 : late > 10 ? 10 : late;
    }
    if (!f.videoPlayed)
      while (static_cast<float>(OsGetTickCount() - frameStart) < PAGE_FRAME_MS) OsSleep(1);
    if (!f.cursorSet) PumpMessagesWithCursor(0);
    PumpMessages();
    UpdateSounds();
    if (gPageWaitFrames != 0 && --gPageWaitFrames == 0) f.returnZero = true;
    if (WaitHasEnded(OsGetTickCount())) {
      gPageWaitMode = PAGE_WAIT_NONE;
      f.returnZero = true;
    }
    // Tested before returnZero, so Escape wins over a wait that ends in the same frame.
    if (!gPageEscapeDisabled && IsKeyDown(VK_ESCAPE)) {
      WaitForKeyUp(VK_ESCAPE);
      gPageWaitMode = PAGE_WAIT_NONE;
      gPageLeftWithEscape = 1;
      return 1;
    }
    if (f.returnZero) return 0;
  }
}

// Runs the named page and the pages it leads to, until a row, a link, a mission choice, Escape or
// a page that does not open ends the run. A hook, if set, takes the whole call over.
void RunPageScript(const char* name) {
  TraceEvent("screen %s", name);
  gPageLeftWithEscape = 0;
  if (gPageRunHook) {
    gPageRunHook(name);
    return;
  }
  OsSetLoopName("page");
  SetTimerName(0, "Image Blits..");
  SetTimerName(1, "Text Blits..");
  SetTimerName(2, "Video Blits..");
  SetTimerName(3, "Video Updates..");
  SetTimerName(13, "Mouse X ---------------------------------->");
  SetTimerName(14, "Mouse Y ---------------------------------->");
  FreeAllCursors();
  LoadAllCursors();
  PumpMessagesWithCursor(0);
  gSoundWaitEnd = 0;
  gCampaignChoice = 0;
  gScriptInterface.currentCog = 0;
  gPageWaitFrames = 0;
  gBasePageSet = 0;
  gPageElementCount = 0;
  gPageReload = 1;
  gPlayOnceElement = -1;
  CopyBounded(gPageFolder, "data\\idc\\", PAGE_PATH_SIZE);
  std::snprintf(gCurrentPagePath, PAGE_PATH_SIZE, "%s%s", gPageFolder, name);
  CopyBounded(gPreviousPagePath, "noname", PAGE_PATH_SIZE);
  if (PageNameLeavesDataFolder(name) || GetDataFileSize(gCurrentPagePath) == 0) return;
  // Wipes without freeing, which works because a run that gets past this point ends in FreePage.
  std::memset(gPageElements, 0, sizeof gPageElements);
  std::memset(gPageLinks, 0, sizeof gPageLinks);
  for (;;) {
    if (gPageReload) {
      PumpMessages();
      PumpMessagesWithCursor(10);
      ClearWholeScreen();
      ClosePageFile();
      // Also drops a jump still being searched for, so it cannot carry over into the next page's
      // file.
      FreePage();
      gPageReload = 0;
      gScriptInterface.currentCog = 0;
      gLinksEnabled = 1;
      if (!OpenPageFile()) break;
      TraceEvent("page %s", gCurrentPagePath);
    }
    if (ParsePageScript() == 1) break;
    // A page change made by a row goes straight to the reload; one made during the frame loop
    // holds the last picture for 500 ms first.
    if (gPageReload) continue;
    if (RunPageFrameLoop() == 1) break;
    if (gPageReload) HoldLastFrame();
  }
  ClosePageFile();
  FreePage();
  PumpMessages();
  WaitForKeyUp(VK_ESCAPE);
}
