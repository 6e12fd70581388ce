// The mission screen mode and the battle snapshot.
//
// Missions run full screen at the resolution of the options (or 800 x 600 in
// the window); the front end and every screen shown over a mission use the
// 800 x 600 front-end display. SetGameScreenMode and RestoreGameDisplay switch
// between the two and rebuild what depends on the screen size.
//
// The battle snapshot writes a 320 x 256 picture of the battle to
// "data\gamesave\scrnshot.tga" from time to time while the fighting is lively.
//
// State: gViewWidth and gViewHeight (shell/shell_globals.h) hold the mission
// mode's size. The snapshot state is for one mission (ResetBattleSnapshot at
// mission start).
#pragma once
#include <cstdint>

constexpr const char* BATTLE_SNAPSHOT_FOLDER = "data\\gamesave";
constexpr const char* BATTLE_SNAPSHOT_FILE = "data\\gamesave\\scrnshot.tga";
constexpr int32_t SNAPSHOT_WIDTH = 320;
constexpr int32_t SNAPSHOT_HEIGHT = 256;
constexpr int32_t SNAPSHOT_TOP = 20;             // below the top menu bar
constexpr uint32_t SNAPSHOT_INTERVAL_MS = 4000;  // at most one snapshot per 4 s
constexpr int32_t SNAPSHOT_DELAY_FRAMES = 4;
constexpr int32_t SNAPSHOT_PERIOD_FRAMES = 8;
constexpr int32_t SNAPSHOT_LIVELY = 8;  // battle events within one period

// 1 after the first SetGameScreenMode and after one that changed the width:
// the panels that lay themselves out by the screen (the mini-map window) do
// so again and clear it.
extern int32_t gScreenLayoutChanged;

// Frees the map's back buffer; sets the mode (640 x 480, or 800 x 600 with
// resolution bit 2, else 1024 x 768 with bit 4, else 1280 x 960 with bit 8,
// tested in that order; 1280 x 960 falls back to 1280 x 1024, any other
// failure to the size before the call); the window keeps 800 x 600 with no
// mode change. Then the back buffer becomes the 2D and software target, the
// map view is laid out below the top menu bar, the popup box is placed and the
// colour tables and the software z-buffer are made again.
void SetGameScreenMode();
// Back to the 800 x 600 front-end display (full screen, or the window), the
// back buffer as the targets and the z-buffer off; stops the streams and
// dispatches window messages.
void RestoreGameDisplay();

// The snapshot's schedule: the time of the last one (0: none yet, which the
// uptime-like clock puts far in the past), the snapshots of this mission, the
// delay before the next one (frames) and the eight-frame period.
struct BattleSnapshotState {
  uint32_t lastTime;
  int32_t count;
  int32_t delay;
  int32_t period;
};
extern BattleSnapshotState gBattleSnapshot;

// Mission start: no snapshot yet (the first is taken in the fifth drawn frame).
void ResetBattleSnapshot();
// Once per drawn mission frame, after the world is drawn.
void UpdateBattleSnapshot();
// Writes a w x h 16-bit Targa (first row at the top) of the screen from
// (x0, y0) to the bottom-right corner, sampled at the nearest pixel; the
// displayed frame with hardware 3D, the back buffer otherwise. A file that
// cannot be written is skipped.
void SaveScreenThumbnail(const char* path, int32_t x0, int32_t y0, int32_t w, int32_t h);
