/*
 * Moves the camera and changes the selection from the player's keys and panel clicks.
 * FollowSelectedUnit rewrites the camera position it is given, first from the followed object's id
 * and then by gCameraMode; ClampCameraToMap shifts a position back from the map's edges. The class
 * tabs and their keys choose the type held in gSelectionCycleType, while Ctrl with a digit builds
 * a task force that the digit alone recalls. Object slots are checked for life before their
 * records are read.
 */
#include "camera_keys.h"

#include <cstdio>

#include "net/net_services.h"
#include "platform/graphics/blitters.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/text/messages.h"
#include "platform/sound/sound_cues.h"
#include "platform/graphics/targa.h"
#include "render/view_transform.h"
#include "shell/shell_globals.h"
#include "units/groups/task_forces.h"
#include "units/unit_classes.h"
#include "world/alerts.h"
#include "world/map/map_bounds.h"
#include "world/map/map_store.h"
#include "world/objects/objects.h"
#include "world/orders/selection.h"
#include "world/unit_queries.h"

int32_t gSelectionCycleType = 0;
int32_t gResourceListScroll = 0;
int32_t gResourceListHover = -1;
ImageRecord gRecordButtons[RECORD_BUTTONS];

namespace {

constexpr int32_t CUE_TAB = 27;
constexpr int32_t TASK_FORCES = 8;
constexpr int32_t TAB_TOP = 466;
constexpr int32_t TAB_HEIGHT = 12;

// 16-byte rows looked up in the message table; "Alpha." keeps its own period
// before the alert's, as the game always showed it.
const char kTaskForceNames[TASK_FORCES + 1][16] = {"Non Assigned.", "Alpha.",   "Bravo.", "Charlie.", "Delta.",
                                                   "Echo.",         "Foxtrot.", "Golf",   "Hotel"};

}  // namespace

// A number outside 0 to 8 gets the name of row 0 instead of reading past the table.
const char* TaskForceName(int32_t n) { return n >= 0 && n <= TASK_FORCES ? kTaskForceNames[n] : kTaskForceNames[0]; }

namespace {

struct ClassTab {
  int32_t type;
  int32_t x1, x2;  // from gPanelOffsetX
  int32_t chosen, hovered;  // gRecordButtons index
};
// In the order the clicks are tested.
constexpr ClassTab kTabs[] = {
    {3, 611, 649, 2, 7}, {1, 507, 545, 0, 5}, {2, 559, 597, 1, 6}, {4, 664, 702, 3, 8}, {18, 715, 753, 4, 9},
};

bool ValidObject(int32_t obj) { return obj >= 0 && obj < OBJECT_SLOTS && IsLiveObject(obj); }

// The camera on the object as it is drawn: lifted by its altitude.
void LookAtLifted(int32_t obj, int32_t* x, int32_t* y) {
  const ObjectRecord& o = gObjects[obj];
  // Must run before gDrawLift is read below. The lift is in screen pixels, so it is divided by the
  // zoom to give map units: a lift of 40 at zoom 0.5 moves the view 80 units up.
  SetDrawAltitude(o.drawAltitude, gCameraZoom, o.groundHeight);
  const int32_t px = static_cast<int32_t>(gPlacements[obj].x);
  const int32_t py = static_cast<int32_t>(gPlacements[obj].y);
  *x = px;
  // A zoom a script set to 0 would divide by zero; the lift is then left out.
  *y = gCameraZoom > 0.0f ? static_cast<int32_t>(static_cast<float>(py) - static_cast<float>(gDrawLift) / gCameraZoom)
                          : py;
}

void FollowObjectById(int32_t* x, int32_t* y) {
  // A live selection takes over the following; with none, the earlier id stays. The id is looked
  // up afresh each time, so a slot reused by another object is not followed by mistake.
  if (ValidObject(gSelectedObject) && gObjects[gSelectedObject].uniqueId != gFollowObjectId)
    gFollowObjectId = gObjects[gSelectedObject].uniqueId;
  const int32_t obj = FindObjectByUniqueId(gFollowObjectId);
  if (obj < 1 || !ValidObject(obj)) {
    gFollowObjectId = 0;  // the followed object is gone: stop following
    return;
  }
  LookAtLifted(obj, x, y);
}

// Jumps to the target only while the frame count is 0, and only if one of its screen cells is
// below 1. After that it just counts, and the mode ends when the count is full or nothing is
// selected.
void Glance(int32_t target, int32_t* x, int32_t* y) {
  if (gCameraGlanceFrames == 0 && (gObjects[target].screenCellX < 1 || gObjects[target].screenCellY < 1)) {
    *x = static_cast<int32_t>(gPlacements[target].x);
    *y = static_cast<int32_t>(gPlacements[target].y);
  }
  if (gSelectedObject >= 0 && gCameraGlanceFrames < CAMERA_GLANCE_FRAMES) ++gCameraGlanceFrames;
  else gCameraMode = 0;
}

// Works over several frames: the first call lowers the zoom target to fit the map, and once
// gCameraZoom has come down to the target, the target returns to 1 and mode 1 takes over.
void ZoomOutToMap() {
  const float z = ZoomToSeeMap();
  if (z <= 0.0f) return;
  if (z < gZoomTarget) {
    gZoomTarget = z;
  } else if (gCameraZoom <= gZoomTarget) {
    gZoomTarget = 1.0f;
    gCameraMode = 1;
  }
}

bool CtrlHeld() { return IsKeyDown(VK_CONTROL) != 0; }
// Letters and digits are left alone while the chat line is open or Alt is held.
bool HotkeysOpen() { return !gChatLineOpen && !IsKeyDown(VK_MENU); }

// The class key pressed in this frame, tested L, I, S, E, B; 0 none.
int32_t ClassKey() {
  static const int32_t kKeys[][2] = {{'L', 1}, {'I', 3}, {'S', 2}, {'E', 4}, {'B', 18}};
  for (const auto& k : kKeys)
    if (WasKeyPressed(k[0])) return k[1];
  return 0;
}

bool UnitOrGroupSelected() {
  return (ValidObject(gSelectedObject) && IsLandSeaOrAirUnit(gSelectedObject)) || gMultiSelection != 0;
}

// With drawn other than 1 the tabs still take clicks but nothing is painted.
void DrawTab(int32_t button, int32_t x, int32_t y, int32_t drawn) {
  if (drawn == 1) BlitImageKeyed(&gRecordButtons[button], x, y);
}

// The task force alert: the looked-up lead line and name, then the period.
void PostTaskForceAlert(const char* lead, int32_t n) {
  char first[256];
  std::snprintf(first, sizeof first, "%s", LookUpMessage(lead));  // both lookups share one buffer
  char text[512];
  std::snprintf(text, sizeof text, "%s%s.", first, LookUpMessage(kTaskForceNames[n]));
  PostAlert(text);
}

void RecallTaskForce(int32_t n) {
  gSelectedObject = -1;
  gMultiSelection = 0;
  ClearSelectionMarks(1);
  PostTaskForceAlert("Selecting\nTask Force\n", n);
  bool found = false;
  int32_t kind = 0;
  const int32_t end = ObjectLoopEnd();
  for (int32_t i = FirstDynamicSlot(); i < end; ++i) {
    if (!IsLiveObject(i) || gObjects[i].taskForce != n) continue;
    // The member in the lowest slot sets the formation for the rest.
    if (!found) kind = gObjects[i].formationKind;
    found = true;
    gObjects[i].selectionMark = 1;
    gObjects[i].formationKind = kind;  // the group shares the first member's formation
    PropagateGroupNumber(i);
  }
  gCurrentTaskForce = n;
  // The old selection was cleared before the search, so recalling an empty task force leaves
  // nothing selected.
  if (found) gMultiSelection = 1;
}

void BuildTaskForce(int32_t n) {
  PostTaskForceAlert("Building\nTask Force\n", n);
  const int32_t end = ObjectLoopEnd();
  for (int32_t i = FirstDynamicSlot(); i < end; ++i) {
    if (!IsLiveObject(i)) continue;
    ObjectRecord& o = gObjects[i];
    // Such a unit is not added even when marked, and loses the number n if it had it.
    const bool packageFollower = o.packageIndex > 2 && o.packageRole != 1;
    if (o.selectionMark > 0 && IsCarrierOrArmedUnit(i) && !packageFollower) {
      // A unit holds one number, so joining this task force takes it out of any other.
      o.taskForce = n;
      gCurrentTaskForce = n;
    } else if (o.taskForce == n) {
      o.taskForce = 0;  // the new group replaces the old one
    }
  }
}

}  // namespace

void LoadRecordButtons() {
  // Frees the old images first, so loading twice does not leak them. Index 0 comes from
  // recbut01.tga.
  FreeRecordButtons();
  for (int32_t i = 0; i < RECORD_BUTTONS; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "data\\tgas\\recbut%02d.tga", i + 1);
    LoadTarga(name, &gRecordButtons[i]);
  }
}

void FreeRecordButtons() {
  for (ImageRecord& image : gRecordButtons) {
    if (image.pixels) FreeMemory(image.pixels);
    // Clearing the record drops the freed pointer, so a second call does not free it again.
    image = ImageRecord{};
  }
}

// A map 4800 units wide gives 0.5. The 0 for an empty map avoids a division by zero and makes
// ZoomOutToMap do nothing.
float ZoomToSeeMap() {
  if (gMapWidth == 0) return 0.0f;
  return 2400.0f / static_cast<float>(gMapWidth * MAP_CELL_UNITS);
}

void FollowSelectedUnit(int32_t* x, int32_t* y) {
  if (gFollowObjectId != 0) FollowObjectById(x, y);
  if (gCameraMode < 1 || gCameraMode > 3) return;
  const int32_t target = gCameraTargetObject;
  if (!ValidObject(target)) {
    gCameraMode = 0;
    return;
  }
  // Mode 1 is the last case: the camera stays on the target only while that object is marked as
  // selected.
  if (gCameraMode == 2) Glance(target, x, y);
  else if (gCameraMode == 3) ZoomOutToMap();
  else if (gObjects[target].selectionMark < 1) gCameraMode = 0;
  else LookAtLifted(target, x, y);
}

void ClampCameraToMap(int32_t* x, int32_t* y, float zoom) {
  // Written this way round so that a NaN zoom is turned away along with 0 and negative values.
  if (!(zoom > 0.0f)) return;
  const int32_t hw = static_cast<int32_t>(static_cast<float>(gMapViewWidth) * 0.5f * (1.0f / zoom));
  const int32_t hh = static_cast<int32_t>(static_cast<float>(gMapViewHeight) * 0.5f * (1.0f / zoom));
  const int32_t x0 = *x, y0 = *y;
  const int32_t mapW = static_cast<int32_t>(gMapWidth * MAP_CELL_UNITS);
  const int32_t mapH = static_cast<int32_t>(gMapHeight * MAP_CELL_UNITS);
  // Half the view is hw map units: 800 pixels at zoom 0.5 give 800, so an x of 500 moves to 800
  // and the view's left edge lies on the map's.
  if (x0 - hw < 0) *x += hw - x0;
  if (y0 - hh < 0) *y += hh - y0;
  if (x0 + hw >= mapW) *x += mapW - (x0 + hw);
  if (y0 + hh >= mapH) *y += mapH - (y0 + hh);
}

void HandleResourceListTabs(int32_t drawn) {
  const bool ctrl = CtrlHeld();
  bool changed = false;
  // With a unit or group selected, the plain letters do not change the class; Ctrl or a pick mode
  // lets them through.
  if (HotkeysOpen() && (!UnitOrGroupSelected() || ctrl || gTargetPickMode || gUnitPick)) {
    if (int32_t type = ClassKey()) {
      gSelectionCycleType = type;
      gResourceListScroll = 0;
      changed = true;
    }
  }
  // A class chosen by key above stays chosen, but the tabs, the sound and the deselection are
  // skipped.
  if (gTargetPickMode || gSelectionListShown) return;
  const int32_t y = gPanelOffsetY + TAB_TOP;
  for (const ClassTab& t : kTabs) {
    const int32_t x1 = gPanelOffsetX + t.x1, x2 = gPanelOffsetX + t.x2;
    if (IsMouseClickInRect(x1, y, x2, y + TAB_HEIGHT - 1, MOUSE_LEFT)) {
      gSelectionCycleType = t.type;
      changed = true;
      DrawTab(t.chosen, x1, y, drawn);
    } else if (gSelectionCycleType == t.type) {
      DrawTab(t.chosen, x1, y, drawn);
    } else if (IsMouseInRect(x1, y, x2, y + TAB_HEIGHT - 1)) {
      DrawTab(t.hovered, x1, y, drawn);
    }
  }
  if (!changed || gUnitPick || gTargetPickMode) return;
  PlaySoundCue(CUE_TAB, gEffectsVolume, gEffectsVolume);
  gResourceListHover = -1;
  // Holding Ctrl changes the class and keeps the current selection.
  if ((gSelectedObject >= 0 || gMultiSelection) && !ctrl) {
    gSelectedObject = -1;
    ClearSelectionMarks(1);
  }
}

void HandleTaskForceKeys() {
  if (!HotkeysOpen()) return;
  int32_t n = 0;
  for (int32_t d = 1; d <= TASK_FORCES; ++d)
    if (WasKeyPressed('0' + d)) n = d;  // the highest digit wins
  if (n == 0) return;
  if (CtrlHeld()) BuildTaskForce(n);
  else RecallTaskForce(n);
}
