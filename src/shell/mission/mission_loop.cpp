#include "mission_loop.h"

#include <cstring>

#include "mission/mission_loading.h"
#include "mission/triggers/mission_outcome.h"
#include "mission/blocks/mission_packages.h"
#include "mission/blocks/resource_tuning.h"
#include "mission/scripts/script_interface.h"
#include "mission/skirmish_setup.h"
#include "mission/triggers/trigger_check.h"
#include "mission/triggers/trigger_records.h"
#include "mission/scripts/vada_interpreter.h"
#include "mission/scripts/vada_slots.h"
#include "net/chat_line.h"
#include "net/net_meeting.h"
#include "net/net_messages.h"
#include "net/net_services.h"
#include "os/os_clock.h"
#include "platform/command_line.h"
#include "platform/device3d.h"
#include "platform/display.h"
#include "platform/text/fonts.h"
#include "platform/input.h"
#include "platform/text/messages.h"
#include "platform/sound/music.h"
#include "platform/profile_timers.h"
#include "platform/program_exit.h"
#include "platform/graphics/render_target.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_cues.h"
#include "platform/sound/sound_streams.h"
#include "platform/trace.h"
#include "render/lights.h"
#include "render/model_slots.h"
#include "render/view_transform.h"
#include "input_orders.h"
#include "shell/screens/loading_screen.h"
#include "shell/main_flow.h"
#include "shell/display_modes.h"
#include "camera_keys.h"
#include "mission_art.h"
#include "mission_interface.h"
#include "shell/panels/panel_art.h"
#include "shell/panels/status_gauges.h"
#include "mission_setup.h"
#include "shell/screens/popups.h"
#include "shell/screens/screens.h"
#include "shell/settings.h"
#include "shell/shell_globals.h"
#include "units/animation_rows.h"
#include "units/air/runway_slots.h"
#include "units/combat/effect_objects.h"
#include "units/groups/formations.h"
#include "units/interface_services.h"
#include "units/state_dump.h"
#include "units/motion/unit_contact.h"
#include "units/unit_services.h"
#include "units/unit_speech.h"
#include "view/clock_gauges.h"
#include "view/light_glows.h"
#include "view/mini_map.h"
#include "view/tile_map.h"
#include "view/view_art.h"
#include "world/objects/object_slots.h"
#include "world/alerts.h"
#include "world/map/ambience.h"
#include "world/map/damaged_tiles.h"
#include "world/deliveries.h"
#include "world/map/map_store.h"
#include "world/objects/object_grid.h"
#include "world/objects/object_remove.h"
#include "world/objects/objects.h"
#include "world/orders/order_lists.h"
#include "world/map/overlay_store.h"
#include "world/paths/pass_grid.h"
#include "world/orders/queued_commands.h"
#include "world/objects/resource_store.h"
#include "world/map/sector_store.h"
#include "world/orders/selection.h"
#include "world/map/tile_store.h"
#include "world/world_tick.h"

uint8_t gExitRequest = 0;
uint8_t gStandDownRequest = 0;
uint8_t gHelpRequest = 0;
uint8_t gSaveLoadRequest = 0;
uint8_t gOptionsRequest = 0;
uint32_t gLastNetTick = 0;
uint32_t gNetStartTime = 0;
MissionLoopHook gMissionLoopHook = nullptr;

namespace {

constexpr int32_t START_SUPPLY = 960;
constexpr int32_t TRACE_TICK_EVERY = 100;

bool Campaign() { return gNetMode == 0 && gNetworkMission == 0 && gSkirmishGame == 0; }

void ResetSelectionWords() {
  gSelectedObject = -1;
  gLastSpokenSelection = -1;
  gLastAttackTarget = -1;
  gMultiSelection = 0;
  gLastMultiSelection = 0;
  gTargetPickMode = 0;
  gUnitPick = 0;
  gPendingCommand = 0;
  gDragActive = 0;
  gHotRectCount = 0;
  gUnitPortrait = 0;
  gHoverTextShown = 0;
}

void ResetLoopWords() {
  gGamePaused = gPauseShown = 0;
  gPaused = 0;
  gMissionTicks = 0;
  gMissionOutcome = MISSION_RUNNING;
  gEliminationFrames = 0;
  gExitRequest = gStandDownRequest = gHelpRequest = gSaveLoadRequest = gOptionsRequest = 0;
  gSlowFrameCounter = 0;
  gNetWinner = 0;
  gFrameDrawn = 1;
  gImpactFade = 0;
  gTauntFrames = 0;
}

void ResetCameraWords() {
  gCameraZoom = 1.0f;
  gPointerOverMap = gBaseLeftHeld = gFormationMenuShown = gFormationMenuOpen = gReconTargetClick = 0;
  gMouseWorldX = gMouseWorldY = gPointerWorldX = gPointerWorldY = 0;
}

void ResetMusicWords() {
  gMusicState = 1;
  gMusicFadeIn = MUSIC_FADE_FULL;
  gMusicFadeOut = 0;
  gMusicStarted = 0;
}

void ResetSupply() {
  for (int32_t& s : gSideSupply) s = START_SUPPLY;
}

void ResetOrderLists() { FillOrderListSteps(100); }

// A panel flag a script left in the last mission does not hold the next one.
void ResetScriptPanelFlags() { gScriptInterface.panelInactive[0] = gScriptInterface.panelInactive[1] = 0; }

void ResetChat() {
  gChatInMission = 1;
  gChatLineOpen = 0;
  gChatShown = 0;
}

}  // namespace

// In the order SetUpMission runs them; each puts its module's per-mission
// words back to their start values.
const MissionReset kMissionResets[] = {
    {"selection", ResetSelectionWords}, {"world tick", ResetWorldTick}, {"supply", ResetSupply},
    {"runway slots", ClearRunwaySlots}, {"order lists", ResetOrderLists}, {"loop", ResetLoopWords},
    {"camera", ResetCameraWords},       {"music", ResetMusicWords},     {"chat", ResetChat},
    {"queued commands", ClearQueuedCommands}, {"alerts", ClearAlertTicker},
    {"terrain changes", ResetTerrainChanges}, {"script panel flags", ResetScriptPanelFlags},
    {"mouse selection", ResetMouseSelection}, {"mouse orders", ResetMouseOrders}, {"panels", ResetPanels},
    {"kill table", ClearKilledStructureRing}, {"unit services", ResetUnitServices},
    // The shore side a script set for the computer's next shoreside building,
    // and the build-site search's flags, do not outlive their mission.
    {"script run state", ResetVadaRunState},
    // The ambient sounds' every-30th-frame count starts again, so a mission's
    // draws do not depend on how many frames the one before it ran.
    {"ambient sounds", ResetAmbientSounds},
};
const int32_t kMissionResetCount = sizeof kMissionResets / sizeof kMissionResets[0];

namespace {

// The start view: the last own builder of the mission puts the camera on
// itself and is selected.
void ChooseStartView() {
  if (gCameraX != 0 || gCameraY != 0) return;
  for (int32_t i = FirstDynamicSlot(); i < ObjectLoopEnd(); ++i) {
    if (gObjects[i].resourceIndex < 0 || gObjects[i].primaryCommand != 11 || gPlacements[i].side != 1) continue;
    gCameraX = static_cast<int32_t>(gPlacements[i].x);
    gCameraY = static_cast<int32_t>(gPlacements[i].y);
    gSelectedObject = i;
  }
}

void StartTicks() {
  if (gNetMode == 0) {
    gTickCount = 4;
    return;
  }
  ShowLoadingScreen("Waiting For All Players..");
  gTickCount = 3;
  WaitForPhase(3);
  FindSlowestPlayer();
  ElectFastestServer();
  ResetPlayerSilenceTimers();
  gNetStartTime = gLastNetTick = OsGetTickCount();
  gTickCount = 4;
  // From the first tick on, what a player's machine makes is his (his id
  // range and owner bit) and is reported to the others; what the mission's
  // set-up made before is made alike on every machine.
  gNetGameActive = 1;
  if (gNetMode != 0) SendTickMessage(4);
}

void EnterMissionScreen() { SetGameScreenMode(); }
void LeaveMissionScreen() { RestoreGameDisplay(); }

void ResetPopupBox() {
  gPopupBoxX = gRenderTarget.pitch / 2 - 160 + gPanelOffsetX;
  gPopupBoxY = gPanelOffsetY + 160;
}

}  // namespace

void SetUpMission(MissionLoopState* s) {
  gNetGameActive = 0;
  ResetMissionLoopState(s, gCurrentMission);
  PumpMessagesWithCursor(10);
  for (int32_t i = 0; i < kMissionResetCount; ++i) kMissionResets[i].reset();
  CreatePassGrid();
  SetTextShadow(0, 0, 0);
  PumpMessagesWithCursor(10);
  SetShadowsEnabled(static_cast<int32_t>(gSettings.options.shadows));
  ShowLoadingScreen("Loading Art Data...");
  LoadMissionArt();
  ResetStatusGauges();
  ResetBattleSnapshot();
  // The lodgments become the first objects, the mission's own follow; no
  // light of the last mission stays.
  ClearLightTable();
  StartMissionObjects();
  ResetPopupBox();
  gMissionEndCountdown = MISSION_END_COUNTDOWN;
  gWorldRunning = 1;
  PumpMessagesWithCursor(0);
  StopAllStreams();
  CreateStreamBuffers(0, STREAM_DEFAULT_RATE, 0);
  CreateStreamBuffers(1, STREAM_DEFAULT_RATE, 0);
  UpdateSounds();
  StartMusicPair();
  ClearBackBuffer();
  ChooseStartView();
  PumpMessages();
  ClearDeliveries();
  if (gLoadRequest != 0) {
    ReadSaveGame(gLoadRequest > 0 ? gLoadRequest - 2 : gLoadRequest);
    gLoadRequest = 0;
  }
  RebuildObjectGrid();
  RefreshPassGrid();
  FreeLightGrid();
  ApplyResourceTuningFile();
  gSmokeDetail = static_cast<int32_t>(gSettings.options.detail);
  StartTicks();
  gChatLineOpen = 0;
  gChatShown = 0;
  gViewWidth = 640;
  gViewHeight = 480;
  EnterMissionScreen();
  SetZBufferEnabled(1);
  s->lastTick = s->lastFrame = OsGetTickCount();
  TraceEvent("mission-setup %d objects %d", gCurrentMission, gObjectCount);
}

bool RunMissionTiming(MissionLoopState* s, uint32_t now) {
  if (now - s->lastFrame > SLOW_FRAME_MS) gSlowFrameCounter = SLOW_FRAME_COUNT;
  s->lastFrame = now;
  if (gSlowFrameCounter > 0) --gSlowFrameCounter;
  // The world's rule (50 ms, or every frame in single-player -T), then in a
  // network game also the network interval.
  const bool due = IsWorldTickDue(now, s->lastTick) && (gNetMode == 0 || now - gLastNetTick >= gNetTickInterval);
  gTickRanThisFrame = due ? 1 : 0;  // the faster animation rows and the alert ticker count ticks
  // Effect animations advance with the running world, not while paused.
  gAnimationStep = due && !gPaused ? 1 : 0;
  if (due) {
    s->lastTick = now;
    gLastNetTick = now;
    if (gStartClock != 0 && !gPaused) --gStartClock;
    if (!gPaused) ++gMissionTicks;
    RunGameFrameTicks();
    DumpStateAfterTicks();
    if (gTickCount % TRACE_TICK_EVERY == 0) TraceEvent("world-ticks %d", gTickCount);
    PumpMessagesNoInput();
  } else if (gNetMode != 0) {
    RetryDeferredGameMessages();
    PollNetworkMessages();
    ResendUnackedMessages();
    CheckPlayerTimeouts();
    PumpMessagesNoInput();
  }
  PumpMessagesNoInput();
  UpdateChatPanel(0, 1);
  if (!gPaused) StepAllObjectMotion();
  return due;
}

void DispatchMissionOutcome(int32_t t) {
  // Only a mission numbered inside the tables is counted.
  const int32_t mission = gCurrentMission;
  const bool campaign = Campaign() && mission >= 0 && mission < SETTINGS_MISSION_COUNT;
  const bool single = gNetMode == 0;
  const int32_t outcome = t != 0 ? t : gMissionOutcome;
  TraceEvent("mission-outcome %d %d", gCurrentMission, outcome);
  bool debriefed = false;
  if (gMissionNumber != 0 && gNetworkMission == 0 && gSkirmishGame == 0) {
    // -M: straight back, no popup and no debriefing.
    LeaveMissionScreen();
    TearDownMission();
    return;
  }
  switch (outcome) {
    case MISSION_WON:
      if (gNetMode != 0) SendVictoryMessage();
      if (campaign) ++gSettings.won[mission];
      if (single) ShowMissionResultPopup(gCurrentMission == MISSION_RESULT_POPUP_OTHER_MISSION ? 2 : 1);
      LeaveMissionScreen();
      RunDebriefing(1);
      debriefed = true;
      break;
    case MISSION_LOST:
    case MISSION_LOST_BY_ELIMINATION:
      if (campaign) ++gSettings.endedWithoutVictory[mission];
      if (single) ShowMissionResultPopup(0);
      LeaveMissionScreen();
      RunDebriefing(0);
      debriefed = true;
      break;
    case MISSION_STOOD_DOWN:
      if (campaign) ++gSettings.endedWithoutVictory[mission];
      LeaveMissionScreen();
      RunDebriefing(2);
      debriefed = true;
      break;
    case MISSION_WON_BY_ELIMINATION:
      if (gNetMode != 0) SendVictoryMessage();
      // Counted as a mission ended without victory, as the game does: only a
      // script can end a campaign mission this way.
      if (campaign) ++gSettings.endedWithoutVictory[mission];
      if (single) ShowMissionResultPopup(1);
      LeaveMissionScreen();
      RunDebriefing(1);
      debriefed = true;
      break;
    case MISSION_LOAD_GAME:
      LeaveMissionScreen();
      ReleaseNetwork();
      gPageResult = PAGE_RESULT_LOAD_GAME;
      gCurrentMission = gChosenSaveMission;
      gShowMenus = 0;
      break;
    default:
      LeaveMissionScreen();
      break;
  }
  if (debriefed) {
    if (gSessionOption != 0 && gNetMode != 0) gNetKeepSession = 1;
    else ReleaseNetwork();
  }
  TearDownMission();
}

void TearDownMission() {
  StopAllStreams();
  gMusicFadeIn = MUSIC_FADE_FULL;
  PumpMessagesWithCursor(10);
  SetMapSize(0, 0);
  ResetSectorTable(0);
  ResetTileTables(0);
  ResetTileTables(0);
  FreeOverlays();
  FreeMapGrids();
  FreeMissionArt();
  FreeInterfaceImages();
  FreeMiniMap();
  FreeAllVadaScripts();
  FreeAllResources();
  FreePackageTables();
  gLodgmentCount = 0;
  ClearObjectTables();
  ReleaseAllModels();
  gWorldRunning = 0;
  TraceEvent("mission-teardown %d", gCurrentMission);
}

bool EndMissionIfOver(MissionLoopState* s) {
  if (gNetMode != 0 || gSkirmishGame != 0) {
    if (const int32_t gone = CheckSideEliminated()) {
      if (++gEliminationFrames == 4)
        gMissionOutcome = gone == 1 ? MISSION_WON_BY_ELIMINATION : MISSION_LOST_BY_ELIMINATION;
    }
  }
  int32_t t = 0;
  if (gMissionOutcome == MISSION_RUNNING) {
    if (gNetMode != 0 || gSkirmishGame != 0) return false;
    t = CheckMissionTriggers(0, 0);
    if (t == 0) return false;
  }
  // A network game ends for every player at once (a side is gone, a
  // victory message came): the machines first meet at one tick.
  if (gNetMode != 0 && t == 0 && gMissionOutcome != MISSION_STOOD_DOWN) {
    NetMeeting meeting{};
    meeting.limitMs = NET_MEETING_LIMIT_MS;
    meeting.won = gMissionOutcome == MISSION_WON || gMissionOutcome == MISSION_WON_BY_ELIMINATION;
    meeting.afterTicks = DumpStateAfterTicks;
    MeetPlayersAtOneTick(meeting);
  }
  PauseStreams();
  PumpMessagesWithCursor(0);
  DispatchMissionOutcome(t);
  s->ended = 1;
  return true;
}

namespace {

// Coming back from a front-end screen: the mission screen again, the music
// restarting with a fade-in.
void ComeBack(bool options) {
  ClearBackBuffer();
  PresentFrame();
  FreeMapBackBuffer();
  StopAllSamples();
  StopAllStreams();
  UpdateSounds();
  EnterMissionScreen();
  SetZBufferEnabled(1);
  if (options) ApplySettingsAfterOptions();
  RestoreSoundVolumes();
  SetStreamVolume(gMusicVolumeSetting - gMusicFadeIn, gMusicVolumeSetting - gMusicFadeIn, 0);
  ClearPumpedFlag();
  PumpMessagesWithCursor(0);
  gHelpRequest = 0;
  gMusicFadeIn = MUSIC_FADE_FULL;
  gMusicVolume = 0;
  gMusicStarted = 0;
}

void Leave(bool freeGrids) {
  gDragActive = 0;
  gMusicVolumeSetting = gMusicVolume = SOUND_FULL_VOLUME;
  StopAllStreams();
  UpdateSounds();
  if (freeGrids) FreeMapGrids();
  LeaveMissionScreen();
  gPopupBoxX = 230;
  gPopupBoxY = 160;
}

void AskStandDown() {
  gPopupSoundPending = 0;
  gPopupBoxX = gRenderTarget.pitch / 2 - 160;
  gPopupBoxY = 160;
  gPopupMode = POPUP_YES_NO;
  gPopupPreformatted = 1;
  ShowPopupMessage(LookUpMessage("\n\n  Do You Want To\n  Order Forces\n  To Stand Down?", 0));
}

void StandDownAnswered() {
  gMissionOutcome = MISSION_STOOD_DOWN;
  PlayRandomTaunt(2);
  UpdateSounds();
}

void AskExit() {
  if (gNetMode != 0) SendAnnouncement(LookUpMessage("has paused.", 0));
  if (AskYesNo(LookUpMessage("Exit Program?", 0))) QuitProgram();
}

}  // namespace

bool ServeMissionRequests(MissionLoopState* s) {
  if (gOptionsRequest) {
    Leave(true);
    RunOptionsScreen();
    gOptionsRequest = 0;
    ComeBack(true);
    return false;
  }
  const bool panelClosed = gMessagePanelState == PANEL_NONE;
  if (gExitRequest && panelClosed) {
    if (gExitRequest == EXIT_BY_ESCAPE) {
      if (gNetMode != 0) SendAnnouncement("has paused.");
      AskStandDown();
      if (gPopupMode == POPUP_YES_NO) StandDownAnswered();
      else AskExit();
    } else {
      gPopupSoundPending = 0;
      ResetPopupBox();
      AskExit();
    }
    gExitRequest = gStandDownRequest = 0;
    return false;
  }
  if (gStandDownRequest && panelClosed) {
    AskStandDown();
    if (gPopupMode == POPUP_YES_NO) StandDownAnswered();
    gExitRequest = gStandDownRequest = 0;
    return false;
  }
  if (gHelpRequest) {
    Leave(false);
    PumpMessages();
    PumpMessages();
    RunPageScript("idd\\helpmain.dkt");
    ComeBack(false);
    return false;
  }
  if (gSaveLoadRequest) {
    if (gNetMode != 0 || gNetworkMission != 0) {
      gSaveLoadRequest = 0;
      gGamePaused = 1;
      if (gNetworkMission != 0) ShowMessagePanel(LookUpMessage("This feature is not available in multiplayer mode.", 0), 0);
      return false;
    }
    Leave(false);
    gSaveLoadRequest = 0;
    gLoadRequest = RunSaveLoadScreen();
    ComeBack(false);
    if (gLoadRequest >= 2) {
      gMissionOutcome = MISSION_LOAD_GAME;
      return EndMissionIfOver(s);
    }
  }
  return false;
}

namespace {

constexpr uint32_t MISSION_FRAME_MS = 16;

// A frame that ends ahead of its time (a display without vsync, or one that
// does not wait) sleeps out the rest, so a mission does not spin a core. Only
// on the real clock: on the virtual one a frame's time is fixed and a sleep
// would change what a test run sees.
void WaitOutMissionFrame(uint32_t frameStart) {
  if (OsClockIsVirtual()) return;
  const uint32_t spent = OsGetRealTickCount() - frameStart;
  if (spent < MISSION_FRAME_MS) OsSleep(MISSION_FRAME_MS - spent);
}

}  // namespace

int32_t RunMission() {
  if (gMissionLoopHook) return gMissionLoopHook();
  OsSetLoopName("mission");
  MissionLoopState state;
  MissionLoopState* s = &state;
  SetUpMission(s);
  for (;;) {
    const uint32_t frameStart = OsGetRealTickCount();
    RunFrameStart(s);
    IssueInputFileOrders();
    HandleInputFileSaveGames();
    RunMissionTiming(s, OsGetTickCount());
    RunFrameBody(s);
    PlayAmbientSounds();
    StartTimer(26, "Total Game Time");
    if (EndMissionIfOver(s)) return -2;
    StepMissionMusic(s);
    UpdateSounds();
    PumpMessages();
    if (ServeMissionRequests(s)) return -2;
    WaitOutMissionFrame(frameStart);
  }
}
