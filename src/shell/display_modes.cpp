#include "shell/display_modes.h"

#include "os/os_clock.h"
#include "os/os_paths.h"
#include "platform/graphics/colour_tables.h"
#include "platform/command_line.h"
#include "platform/device3d.h"
#include "platform/display.h"
#include "platform/files/files.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/graphics/render_target.h"
#include "platform/sound/sound_streams.h"
#include "platform/graphics/targa_writer.h"
#include "render/soft_target.h"
#include "shell/screens/popups.h"
#include "shell/settings.h"
#include "shell/shell_globals.h"
#include "view/tile_map.h"
#include "world/battle_activity.h"

int32_t gScreenLayoutChanged = 0;
BattleSnapshotState gBattleSnapshot;

namespace {

constexpr int32_t TOP_MENU_HEIGHT = 18;
int32_t gLaidOutWidth = 0;  // the width of the last SetGameScreenMode, 0 before the first

struct ModeSize {
  int32_t w, h;
};

// The resolution bits are tested from the smallest up, so the lowest set bit
// above the first wins: 3 gives 800 x 600, 12 gives 1024 x 768.
ModeSize ChosenMode(uint32_t bits) {
  if (bits & RESOLUTION_800) return {800, 600};
  if (bits & RESOLUTION_1024) return {1024, 768};
  if (bits & RESOLUTION_1280) return {1280, 960};
  return {640, 480};
}

void SetFullScreenMode() {
  const ModeSize before = {gViewWidth, gViewHeight};
  const ModeSize want = ChosenMode(gSettings.options.resolution);
  gViewWidth = want.w;
  gViewHeight = want.h;
  if (SetScreenMode(want.w, want.h, 16) == 1) return;
  if (want.w == 1280 && SetScreenMode(1280, 1024, 16) == 1) {
    gViewHeight = 1024;
    return;
  }
  gViewWidth = before.w;
  gViewHeight = before.h;
  SetScreenMode(before.w, before.h, 16);  // its own result is not looked at
}

void TakeBackBufferAsSoftTarget() {
  int32_t w = 0, h = 0;
  uint16_t* pixels = GetBackBuffer(&w, &h);
  FollowBackBuffer();
  SyncRenderTarget();
  SetSoftwareRenderTarget(pixels, w, h);
}

// The source pixel of a thumbnail sample, inside the screen whatever the steps.
int32_t SampleIndex(float step, int32_t i, int32_t origin, int32_t limit) {
  int32_t v = static_cast<int32_t>(static_cast<float>(i) * step + static_cast<float>(origin));
  if (v < 0) v = 0;
  if (v >= limit) v = limit - 1;
  return v;
}

void TakeSnapshot(uint32_t now) {
  // The folder is made as the save games make it: a start from a folder
  // without one still leaves the debriefing its picture.
  OsMakeFolders(BATTLE_SNAPSHOT_FOLDER);
  SaveScreenThumbnail(BATTLE_SNAPSHOT_FILE, 0, SNAPSHOT_TOP, SNAPSHOT_WIDTH, SNAPSHOT_HEIGHT);
  gBattleSnapshot.lastTime = now;
  ++gBattleSnapshot.count;
  gBattleActivity = 0;
}

void StepPeriod() {
  if (--gBattleSnapshot.period > 0) return;
  if (gBattleActivity < 2) gBattleActivity = 0;
  gBattleSnapshot.period = SNAPSHOT_PERIOD_FRAMES;
}

}  // namespace

void SetGameScreenMode() {
  FreeMapBackBuffer();
  if (gOptWindowed) {
    gViewWidth = 800;
    gViewHeight = 600;
  } else {
    SetFullScreenMode();
  }
  TakeBackBufferAsSoftTarget();
  gMapViewWidth = gViewWidth;
  gMapViewHeight = gViewHeight - TOP_MENU_HEIGHT;
  gMapViewLeft = 0;
  gMapViewTop = TOP_MENU_HEIGHT;
  gPopupBoxX = gRenderTarget.pitch / 2 - 160;
  gPopupBoxY = 160;
  if (gLaidOutWidth == 0 || gLaidOutWidth != gViewWidth) gScreenLayoutChanged = 1;
  gLaidOutWidth = gViewWidth;
  FreeSoftwareZBuffer();  // made again at the new size by the first depth layer
  FreeColourTables();
  BuildColourTables();
  BuildMultiplyTable();
}

void RestoreGameDisplay() {
  if (gOptWindowed) SetWindowedMode(800, 600, 16);
  else SetScreenMode(800, 600, 16);
  TakeBackBufferAsSoftTarget();
  // The screens that follow are the front end's, which draw without depth
  // layers; the mission set-up switches it on again.
  SetZBufferEnabled(0);
  StopAllStreams();
  PumpMessagesWithCursor(0);
}

void ResetBattleSnapshot() { gBattleSnapshot = BattleSnapshotState{}; }

void UpdateBattleSnapshot() {
  const uint32_t now = OsGetTickCount();
  if (now - gBattleSnapshot.lastTime < SNAPSHOT_INTERVAL_MS) {
    gBattleActivity = 0;
    return;
  }
  if (gBattleActivity < SNAPSHOT_LIVELY && gBattleSnapshot.count > 0) {
    // Quiet, and a picture already taken: only a running delay goes on.
    if (gBattleSnapshot.delay <= 0) {
      StepPeriod();
      return;
    }
  } else if (gBattleSnapshot.delay <= 0) {
    gBattleSnapshot.delay = SNAPSHOT_DELAY_FRAMES;
    StepPeriod();
    return;
  }
  if (--gBattleSnapshot.delay <= 0) TakeSnapshot(now);
  StepPeriod();
}

void SaveScreenThumbnail(const char* path, int32_t x0, int32_t y0, int32_t w, int32_t h) {
  const uint32_t fileBytes = Targa16Size(w, h);
  const int32_t sw = gScreenWidth, sh = gScreenHeight;
  if (!path || fileBytes == 0 || !gBackBuffer || sw < 1 || sh < 1) return;
  const uint16_t* source = gBackBuffer;
  uint16_t* copy = nullptr;
  if (gHardware3D) {
    copy = static_cast<uint16_t*>(AllocateMemory(static_cast<uint32_t>(sw) * static_cast<uint32_t>(sh) * 2u));
    if (CaptureScreen555(copy)) source = copy;
  }
  const float sx = static_cast<float>(sw - x0) / static_cast<float>(w);
  const float sy = static_cast<float>(sh - y0) / static_cast<float>(h);
  auto* pixels = static_cast<uint16_t*>(AllocateMemory(static_cast<uint32_t>(w) * static_cast<uint32_t>(h) * 2u));
  for (int32_t r = 0; r < h; ++r) {
    const uint16_t* row = source + static_cast<size_t>(SampleIndex(sy, r, y0, sh)) * static_cast<size_t>(sw);
    for (int32_t c = 0; c < w; ++c) pixels[static_cast<size_t>(r) * w + c] = row[SampleIndex(sx, c, x0, sw)];
  }
  auto* bytes = static_cast<uint8_t*>(AllocateMemory(fileBytes));
  if (EncodeTarga16(pixels, w, h, bytes, fileBytes) == fileBytes) WriteWholeFile(path, bytes, fileBytes);
  FreeMemory(bytes);
  FreeMemory(pixels);
  if (copy) FreeMemory(copy);
}
