/*
 * Starts the program, then repeats one pass for ever: settle what the last screen or mission left,
 * let the front-end pages or the network choose a mission, load it, play it and empty the stores.
 * The steps talk through globals, chiefly gPageResult (what the last page decided), gShowMenus
 * (whether pages run before the mission) and gCurrentMission. Order matters: a pass frees the
 * game-tagged memory before it loads a mission header, and the back buffer is taken again as the
 * drawing target after a display change.
 */
#include "shell/main_flow.h"

#include <cstdio>
#include <optional>

#include "mission/mission_loading.h"
#include "mission/skirmish_setup.h"
#include "mission/blocks/unit_speech_table.h"
#include "net/net_services.h"
#include "os/os_paths.h"
#include "os/os_clock.h"
#include "os/os_env.h"
#include "os/os_window.h"
#include "platform/graphics/colour_tables.h"
#include "platform/command_line.h"
#include "platform/graphics/cursors.h"
#include "platform/device3d.h"
#include "platform/display.h"
#include "platform/files/files.h"
#include "platform/text/fonts.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/text/messages.h"
#include "platform/sound/music.h"
#include "platform/platform_start.h"
#include "platform/profile_timers.h"
#include "platform/program_exit.h"
#include "platform/random.h"
#include "platform/graphics/render_target.h"
#include "platform/graphics/saturate.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_cues.h"
#include "platform/sound/sound_streams.h"
#include "platform/trace.h"
#include "units/unit_speech.h"
#include "world/objects/object_grid.h"
#include "world/objects/object_slots.h"
#include "world/paths/pass_grid.h"
#include "world/objects/resource_record.h"
#include "mission/blocks/mission_packages.h"
#include "mission/triggers/trigger_records.h"
#include "mission/scripts/vada_slots.h"
#include "render/model_slots.h"
#include "render/view_transform.h"
#include "shell/game_options.h"
#include "shell/shell_globals.h"
#include "units/state_dump.h"
#include "units/unit_behaviours.h"
#include "world/objects/resource_store.h"
#include "platform/angles.h"
#include "render/soft_target.h"
#include "platform/cpu_speed.h"
#include "shell/mission/mission_art.h"
#include "shell/screens/popups.h"
#include "shell/settings.h"
#include "shell/screens/screens.h"
#include "shell/mission/mission_loop.h"
#include "shell/screens/pause_screen.h"
#include "view/light_glows.h"
#include "view/mini_map.h"
#include "view/hud.h"
#include "net/net_messages.h"
#include "units/own_assets.h"
#include "units/combat/mission_combat.h"
#include "mission/campaign.h"
#include "mission/triggers/objective_lines.h"
#include "view/tile_map.h"
#include "view/view_art.h"
#include "world/map/map_files.h"
#include "world/map/map_store.h"
#include "world/map/overlay_store.h"
#include "world/map/sector_store.h"
#include "world/map/tile_store.h"
#include "platform/sound/vag_utility.h"

namespace {

constexpr const char* MAIN_PAGE = "gamesel\\page1.swt";
constexpr const char* SECOND_PAGE = "gamesel\\page1b.swt";
constexpr const char* BACK_OUT_PAGE = "gamesel\\page1a.swt";
constexpr const char* TUTORIAL_PAGE = "gamesel\\tutst.swt";

struct FontSheet {
  int32_t slot;
  const char* file;
};
const FontSheet kFontSheets[] = {
    {1, "data\\fonts\\font2.tga"},   {2, "data\\fonts\\fontk8.tga"},   {3, "data\\fonts\\fontk8i.tga"},
    {4, "data\\fonts\\fontk16.tga"}, {5, "data\\fonts\\fontk16i.tga"}, {6, "data\\fonts\\fontk32.tga"},
    {7, "data\\fonts\\stats.tga"},   {10, "data\\fonts\\font10.tga"},  {11, "data\\fonts\\fontk20.tga"},
    {12, "data\\fonts\\font12.tga"},
};

void EmptyMap(int32_t keep) {
  SetMapSize(0, 0);
  ResetSectorTable(keep);
  ResetTileTables(keep);
}

// The 1 travels through RunStartUp to RunGame, which then returns without entering the outer loop.
int32_t RunTool(void (*tool)()) {
  gViewWidth = 800;
  gViewHeight = 600;
  SetZBufferEnabled(1);
  ReleaseAllModels();
  tool();
  return 1;
}

// Never returns, unlike RunTool: the game's cursor gives way to the system's, and the program
// quits when the tool ends.
[[noreturn]] void RunToolAndQuit(void (*tool)()) {
  SetCursorVisible(0);
  OsShowSystemCursor(true);
  tool();
  QuitProgram();
}


// -M<n> (or the skirmish screen's choice) plays the mission of files n - 1.
void ApplyMissionNumberOption() {
  if (gMissionNumber) {
    gShowMenus = 0;
    // Widened to 64 bits before the subtraction, so that the smallest 32-bit number cannot
    // overflow.
    gCurrentMission = BoundMissionIndex(SaturateInt32(int64_t{gMissionNumber} - 1));
  }
  gCameraX = gCameraY = 0;
  ShellLoadMissionHeaderAndClearMap(gCurrentMission);
}

// -M<n> is the user's own choice: a mission the data set does not have is
// said so at once (exit 1), not started as an empty map without an end.
// Missing files named by data files keep defining nothing. Numbers above 100
// are campaign placeholders, resolved later.
void CheckCommandLineMission() {
  // Numbers 1 to 101 are checked against files 0 to 100. So -M101 needs its file, while -M111
  // (mission 110) passes unchecked.
  if (gMissionNumber <= 0 || gMissionNumber - 1 > 100) return;
  char path[MISSION_PATH_SIZE];
  MissionFilePath(gMissionNumber - 1, "mis", path);
  if (GetDataFileSize(path) == 0) FatalError("-M%d: there is no mission %s", gMissionNumber, path);
}

// The 3D drivers are probed at every pass while hardware 3D is on. A probe
// that fails switches hardware 3D off, so the frame never takes the 3D path
// without a device.
void ReprobeHardware3D() {
  // A flag that a failed probe cleared is taken from the settings again, so the device gets
  // another try at the next pass.
  if (gHardware3D == 0) gHardware3D = static_cast<int32_t>(gSettings.options.hardware3D);
  if (gHardware3D && !TryInitDirect3D()) gHardware3D = 0;
}

// Turns the last page's result into this pass's route. A loaded game is cleared to 0 with the
// menus off, which makes RunInnerLoop skip the briefing page; CONTINUE keeps its value, which
// RunInnerLoop tests before it shows one.
void TakeLastScreenResult() {
  if (gPageResult == -1) {
    gPageResult = PAGE_RESULT_NO_PAGE;
    gShowMenus = 1;
  } else if (gPageResult == PAGE_RESULT_LOAD_GAME || gPageResult == PAGE_RESULT_CONTINUE) {
    ShellLoadMissionHeaderAndClearMap(gCurrentMission);
    gShowMenus = 0;
    if (gPageResult == PAGE_RESULT_LOAD_GAME) gPageResult = 0;
  }
}

void EndFinishedNetworkGame() {
  if (!gNetMode || gNetKeepSession) return;
  gShowMenus = 1;
  // The message queues are cleared and flushed while the network still exists; ReleaseNetwork
  // comes after them.
  ClearDeferredGameMessages();
  ClearResendList();
  FlushOutgoingQueue();
  ReleaseNetwork();
  ShellLoadMissionHeaderAndClearMap(gCurrentMission);
}

// A negative gNetHost asks for a start: -1 becomes 0 and any other negative value becomes 1.
// RunOuterLoopPass writes these values for a kept session, so a 1 goes to -2 there and back to 1
// here.
void StartAutomaticNetworkGame() {
  if (gNetHost >= 0) return;
  gNetHost = gNetHost == -1 ? 0 : 1;
  if (StartNetworkGame(gNetHost)) {
    gShowMenus = 0;
  } else {
    if (gSessionOption) QuitProgram();
    gShowMenus = 1;
  }
  ShellLoadMissionHeaderAndClearMap(gCurrentMission);
}

void RunMainMenu() {
  gPageEscapeDisabled = 1;
  FrontEndDisplayStep();
  RunPageScript(MAIN_PAGE);
  // Answering no to the question shows the second page, and the question comes back each time that
  // page is left with Escape.
  while (gPageLeftWithEscape) {
    if (AskYesNo(LookUpMessage("Exit Program?", 0))) QuitProgram();
    RunPageScript(SECOND_PAGE);
  }
}

// Picks the page from the result the last pass left. Each branch clears gPageResult before its
// page runs, so the load-game test at the end sees this page's answer and not an old one.
void RunFrontEnd() {
  if (gPageResult == PAGE_RESULT_SECOND_MENU) {
    gPageResult = 0;
    FrontEndDisplayStep();
    PumpMessages();
    RunPageScript(SECOND_PAGE);
  } else if (gPageResult == PAGE_RESULT_NO_PAGE) {
    gPageResult = 0;
    return;
  } else {
    gPageResult = 0;
    if (gPopupMode == POPUP_TUTORIAL_OK) {
      FrontEndDisplayStep();
      RunPageScript(TUTORIAL_PAGE);
      gPopupMode = 0;
    } else {
      RunMainMenu();
    }
  }
  if (gPageResult == PAGE_RESULT_LOAD_GAME) {
    ShellLoadMissionHeaderAndClearMap(gCurrentMission);
    gShowMenus = 0;
    gPageResult = 0;
  }
}

// The combat tables of the last mission (the kill table, the nuclear strikes)
// go back with the mission loop's set-up resets, kMissionResets.
void ResetPerMissionState() {
  ClearOwnAssetCounters();
  gPopupMessagePending = 0;
  gStartClock = 0;
  gEliminationFrames = 0;
  gSelectionListShown = 0;
  gMaxResourcePoints = 25000;
  FreeHintLines();
  FreeObjectiveLines();
  FreeHintText();
  ReleaseAllModels();
  gResourceCount = 0;
  // Emptied before the triggers are loaded; otherwise a mission without a briefing page could show
  // the last mission's.
  gBriefingPageName[0] = 0;
  ResetMiniMapZoom(&gZoomTarget);
}

// LINKTOMAIN on a briefing page: the mission is freed and the menu shown.
void BackOutToMainMenu() {
  StopAllStreams();
  gMusicFadeIn = 8000;
  ReleaseAllModels();
  SetMapSize(0, 0);
  for (int32_t i = 0; i < 2; ++i) {
    ResetSectorTable(0);
    ResetTileTables(0);
  }
  FreeOverlays();
  FreeMapGrids();
  FreeMissionArt();
  FreeMissionViewArt();
  FreeLightGrid();
  FreeMiniMap();
  FreeAllVadaScripts();
  FreeAllResources();
  gMusicVolumeSetting = SliderToVolume(static_cast<int32_t>(gSettings.options.musicVolume));
  FreePackageTables();
  // The mission is chosen again only after the old one's data is gone. RunInnerLoop then starts
  // over with the gCurrentMission that the page below leaves.
  ApplyMissionNumberOption();
  // If LINK_TO_MAIN stayed set, RunInnerLoop could skip the load and back out again for a mission
  // without a briefing page.
  gPageResult = 0;
  FrontEndDisplayStep();
  RunPageScript(BACK_OUT_PAGE);
}

// Returns only with a mission loaded. LINK_TO_MAIN is tested before and after the load, so a
// back-out asked for at either point frees the data and goes round again.
void RunInnerLoop() {
  for (;;) {
    // Resolved on each turn, because a page shown by BackOutToMainMenu may have chosen another
    // mission.
    gCurrentMission = ResolveCampaignPlaceholder(gCurrentMission);
    ResetPerMissionState();
    ShellLoadMissionTriggersAndHeader(gCurrentMission);
    // Network games go straight to the load, without a briefing page.
    if ((gShowMenus || gPageResult) && gBriefingPageName[0] && gNetMode == 0) {
      if (gPageResult) gShowMenus = 1;
      gPageResult = 0;
      FrontEndDisplayStep();
      RunPageScript(gBriefingPageName);
    }
    if (gPageResult != PAGE_RESULT_LINK_TO_MAIN) {
      ShellLoadMission(gCurrentMission);
      if (gPageResult != PAGE_RESULT_LINK_TO_MAIN) return;
    }
    BackOutToMainMenu();
  }
}

void StartMissionSound() {
  StopMenuMusic();
  StopAllStreams();
  UpdateSounds();
  CreateStreamBuffers(0, 22050, 0);
  CreateStreamBuffers(1, 22050, 0);
  UpdateSounds();
  SelectMusicSet(gIlaSpeech);
  StartMusicPair();
}

void PlayMission() {
  // Kept here because the next line overwrites gShowMenus.
  gLodgmentMenusFlag = gShowMenus;
  gShowMenus = 1;
  gEditorMode = 0;  // a mission's paths are mapped as data paths, whatever ran before
  // The tile tables are made afresh before a map project is loaded, as the project would be lost
  // if they were replaced after it.
  FreeTileTables();
  AllocateTileTables();
  if (gMissionMapProject[0]) {
    LoadMapProject(gMissionMapProject);
    TraceEvent("mission-map %s", gMissionMapProject);
  }
  SetAllocTag(ALLOC_TAG_GAME);
  InitMapGrids();
  ClearMissionCombatState();
  ApplySettingsVolumes();
  gInMission = 1;
  StartMissionSound();
  gNetworkMission = gNetMode != 0;
  ShowPauseScreen(0);
  gHintIndex = 0;
  gPauseFrameCounter = 0;
  if (gHintCount > 0) gHintIndex = (gCurrentMission - 10) % gHintCount;
  PlayRandomTaunt(0);
  UpdateSounds();
  gPopupMode = POPUP_OK;
  gPopupSoundPending = 0;
  gPanelDismissTrigger = PANEL_TRIGGER_NONE;
  gPanelNoOk = 0;
  gMessagePanelState = PANEL_NONE;
  TraceEvent("mission-start %d", gCurrentMission);
  int32_t outcome = RunMission();
  TraceEvent("mission-end %d %d", gCurrentMission, outcome);
  gInMission = 0;
  // A kept network session goes into its next pass without menus; any other mission ends with them
  // on.
  gShowMenus = gNetKeepSession && gNetMode ? 0 : 1;
}

void EmptyAfterMission() {
  EmptyMap(1);
  FreeOverlays();
  FreeMapBackBuffer();
  FreePassGrid();
  // The tag changes before the free, so that what the display step allocates is not counted as
  // mission memory, which the next pass frees again.
  SetAllocTag(ALLOC_TAG_PERMANENT);
  FreeMemoryWithTag(ALLOC_TAG_GAME);
  FrontEndDisplayStep();
}

}  // namespace

int32_t RunGame() {
  StartStateDump();
  if (RunStartUp()) return 1;
  gShowMenus = 1;
  for (;;) RunOuterLoopPass();
}

int32_t RunStartUp() {
  // Registered first, so that a quit during start-up, such as the one in RunToolAndQuit, already
  // has this step.
  RegisterQuitStep(FreeAllGameData);
  RegisterUnitBehaviours();
  InitAngleMath();
  SetShellStartValues();
  // DOVRAK_SEED fixes the seed for a repeatable run; otherwise the clock picks one of five: 0, 13,
  // 26, 39 or 52.
  SeedRandom(static_cast<uint32_t>(OsGetEnvInt("DOVRAK_SEED", (OsGetTickCount() % 5) * 13)));
  // The start-up reads a few hundred files from a handful of folders: each
  // folder is listed once for all of them, and a file asked for twice (its
  // size, then its bytes) is read once.
  std::optional<OsFileBatch> batch(std::in_place);
  OpenPackFile("data\\bigfile.dat");
  SetFrontEndDisplayMode();
  gFontLookupPresent = GetDataFileSize("data\\fonts\\fontlook.bin") != 0;
  BuildRotationTables();
  BuildColourTables();
  LoadHudButtonImages();
  EmptyMap(1);
  FreeOverlays();
  FreeAllFonts();
  BuildCampaignMissionNames();
  MeasureCpuSpeed();
  InitProfileTimers();
  gProfileTimersOn = gOptShowTimers != 0;  // measured only for the -T report
  ResetMouse();
  PumpMessages();
  TakeBackBufferAsTargets();
  LoadFont(0, "data\\fonts\\font10.tga");
  SetFont(0, 0, 255, 0);
  SetTextShading(0);
  SetTextShadow(0, 2, 2);
  LoadSoundCues();
  // The batch ends before a tool can run, so a long tool session does not work from listings made
  // at start-up. A second batch serves the remaining fonts and settings.
  batch.reset();
  if (gOptModelViewer) return RunTool(RunModelViewer);
  if (gOptVagUtility) return RunTool(RunVagUtility);
  batch.emplace();
  InitMapGrids();
  SetDefaultSettings();
  for (const FontSheet& f : kFontSheets) LoadFont(f.slot, f.file);
  batch.reset();
  if (gOptToolMode == 1) RunToolAndQuit(RunEditorMenuStub);
  if (gOptToolMode == 2) {
    gTileSet = 1;  // the desert set: the tool reads data\maps\desert.res
    RunToolAndQuit(RunResourceCheckTool);
  }
  gMapViewWidth = gScreenWidth;
  // The top 18 rows stay outside the map view: a 600-row screen leaves a view of 582 rows that
  // starts at y 18.
  gMapViewHeight = gScreenHeight - 18;
  gMapViewLeft = 0;
  gMapViewTop = 18;
  // Must follow SetDefaultSettings, which would otherwise overwrite the loaded values.
  LoadSettingsAtStartUp();
  CheckCommandLineMission();
  OsSetLoopName("main");
  return 0;
}

void RunOuterLoopPass() {
  if (gNetKeepSession) {
    gPageResult = 0;
    gShowMenus = 0;
    if (gNetHost == 0) gNetHost = -1;
    else if (gNetHost == 1) gNetHost = -2;
  }
  ReprobeHardware3D();
  // Both supply settings fall back to 0 at each pass, so one game's choice does not reach the
  // next: a supply run then brings SUPPLIES x 1 and no damage is taken off.
  SetGameOptionValue("SUPPLY_AMOUNT", 0);
  SetGameOptionValue("SUPPLY_DAMAGE", 0);
  // Sweeps what an earlier pass left under the game tag before new allocations take that tag; in
  // the other order the sweep could free this pass's own data.
  FreeMemoryWithTag(ALLOC_TAG_GAME);
  SetAllocTag(ALLOC_TAG_GAME);
  TakeLastScreenResult();
  gMusicVolumeSetting = SliderToVolume(static_cast<int32_t>(gSettings.options.musicVolume));
  FreePackageTables();
  ApplyMissionNumberOption();
  EndFinishedNetworkGame();
  // Comes after EndFinishedNetworkGame, which may have turned the menus on; a skirmish goes past
  // them to its mission.
  if (gSkirmishGame) {
    gShowMenus = 0;
    ShellLoadMissionHeaderAndClearMap(gCurrentMission);
  }
  StartAutomaticNetworkGame();
  if (gShowMenus && gPageResult != PAGE_RESULT_LOAD_GAME) {
    RunFrontEnd();
  } else {
    FrontEndDisplayStep();
    PumpMessages();
  }
  RunInnerLoop();
  PlayMission();
  EmptyAfterMission();
}

void SetFrontEndDisplayMode() {
  if (gOptWindowed) {
    SetWindowedMode(800, 600, 16);
  } else if (!SetScreenMode(800, 600, 16) && SetWindowedMode(800, 600, 16)) {
    gOptWindowed = 1;  // every later mode change uses the window
  }
}

void FrontEndDisplayStep() {
  SetFrontEndDisplayMode();
  TakeBackBufferAsTargets();
}

// The pixel pointer belongs to the back buffer of the current mode, so this has to run again after
// a mode change, before anything draws in software.
void TakeBackBufferAsTargets() {
  int32_t w = 0, h = 0;
  uint16_t* pixels = GetBackBuffer(&w, &h);
  FollowBackBuffer();
  SyncRenderTarget();
  SetSoftwareRenderTarget(pixels, w, h);
  SetZBufferEnabled(0);
}

int32_t ResolveCampaignPlaceholder(int32_t mission) {
  // Numbers up to 100 only get the bounds check, so a mission that is already resolved comes
  // through unchanged when RunInnerLoop resolves it again.
  if (mission <= 100) return BoundMissionIndex(mission);
  if (mission == 110) {
    int32_t next = BoundMissionIndex(gSettings.nextUsMission);
    // A stored mission that is out of range is bounded to 0 and so counts as none stored: the
    // campaign starts at 10.
    return next ? next : 10;
  }
  if (mission == 130) {
    int32_t next = BoundMissionIndex(gSettings.nextIlaMission);
    return next ? next : 30;
  }
  // A value still past the tables after losing 100 (such as 250) becomes 0.
  return BoundMissionIndex(mission - 100);
}

