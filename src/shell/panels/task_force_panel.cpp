// The task-force panel: the command panel of a group selection. It always
// shows layout row 0 and gives each order to the whole group; it never
// re-arms with Shift and never writes gLastPanelCommand.
#include <cstdio>

#include "platform/graphics/blitters.h"
#include "platform/text/fonts.h"
#include "platform/input.h"
#include "platform/text/messages.h"
#include "platform/sound/sound_cues.h"
#include "render/view_transform.h"
#include "shell/mission/camera_keys.h"
#include "command_panel.h"
#include "shell/mission/mission_frame.h"
#include "shell/mission/mission_interface.h"
#include "shell/mission/mouse_orders.h"
#include "shell/mission/mouse_selection.h"
#include "shell/mission/mouse_selection_internal.h"
#include "panel_services.h"
#include "shell/shell_globals.h"
#include "shell/mission/waypoint_store.h"
#include "world/objects/objects.h"
#include "world/orders/selection.h"
#include "world/paths/waypoint_lists.h"

using namespace sel;

namespace {

constexpr int32_t CUE_CANCEL = 26;
constexpr int32_t CUE_PROTECT = 32;

// Draws only on drawn frames and while no unit pick runs. A missing image is skipped, and the text
// is drawn either way.
void Header(int32_t drawn) {
  if (!drawn || gUnitPick != 0) return;
  const int32_t X = gPanelOffsetX, Y = gPanelOffsetY;
  LoadResInfoImage();
  if (gResInfoImage.pixels) BlitImage(&gResInfoImage, X + 504, Y + 482);
  if (ImageRecord* icon = GetCommandIcon(0)) BlitImage(icon, X + 507, Y + 484);
  SetFont(0, 40, 115, 190);
  char line[160];
  char joint[64];
  // The first lookup is copied before the second call, so the line never needs both returned
  // strings to be valid at once.
  std::snprintf(joint, sizeof joint, "%s", LookUpMessage("Joint Task Force:"));
  std::snprintf(line, sizeof line, "%s %s", joint, LookUpMessage(TaskForceName(gCurrentTaskForce)));
  DrawTextAt(line, X + 543, Y + 504);
}

// Slots are tried in ascending order, so the lowest marked slot wins. A slot with a negative
// resourceIndex is skipped even if its mark matches.
int32_t FirstMarked(int32_t mark) {
  for (int32_t i = FirstDynamicSlot(); i < ObjectLoopEnd(); ++i)
    if (gObjects[i].resourceIndex >= 0 && gObjects[i].selectionMark == mark) return i;
  return -1;
}

}  // namespace

// Hotkeys and buttons set the pending command, and the switch below carries it out on this or a
// later call. Input is handled even when drawn is 0.
void UpdateTaskForcePanel(int32_t drawn) {
  if (gUnitPick == 1 || gTargetPickMode || gMultiSelection <= 0 || gSelectedObject >= 0) return;
  // The destructor turns text shading off again on each of the returns below.
  struct ShadingOff {
    ~ShadingOff() { SetTextShading(0); }
  } shadingOff;
  SetTextShading(1);
  Header(drawn);
  const int32_t* row = kCommandLayouts[0];
  CheckCommandHotkeys(row);

  if (RunCommandButtons(row, drawn) != BUTTON_NONE) return;
  if (gPendingCommand == PENDING_NONE) return;
  ++gPromptBlinkCounter;
  const int32_t pending = gPendingCommand;
  if (pending > 0) {
    // SLOT_ATTACK turns into PENDING_TARGET_PICK once the pick starts, so that state is mapped
    // back to the attack button for the highlight and the cancel click.
    const int32_t slot = pending == PENDING_TARGET_PICK ? SLOT_ATTACK : pending;
    int32_t bx, by;
    CommandButtonRect(CommandButtonPosition(row, slot), &bx, &by);
    if (drawn) AdjustRectRGB(bx, by, 32, 24, -4, 8, -4);
    if (IsMouseClickInRect(bx, by, bx + 31, by + 23, MOUSE_LEFT | MOUSE_RIGHT)) {
      Cue(CUE_CANCEL);
      gPendingCommand = gTargetPickMode = gUnitPick = 0;
      return;
    }
  }
  // The value of gMultiSelection is also the selectionMark by which the group's objects are found.
  const int32_t mark = gMultiSelection;
  switch (pending) {
    case PENDING_DESELECT:
      gPendingCommand = gTargetPickMode = gUnitPick = 0;
      gSelectedObject = -1;
      ClearSelectionMarks(MARK_SELECTED);
      return;
    case SLOT_ATTACK:
      gTargetPickMode = 1;
      gPendingCommand = PENDING_TARGET_PICK;
      return;
    case PENDING_TARGET_PICK:
      // The command stays pending until gTargetPickMode has gone back to 0.
      if (gTargetPickMode == 0) gPendingCommand = 0;
      return;
    case SLOT_RETURN:
      ReturnSelectionToBase(mark);
      gPendingCommand = gTargetPickMode = 0;
      return;
    case SLOT_PROTECT:
      // Setting gUnitPick to 1 makes the test at the top skip the panel until the value changes. A
      // picked unit arrives as its slot plus one, so 41 protects object 40.
      if (gUnitPick <= 0) {
        gUnitPick = 1;
      } else if (gUnitPick > 1) {
        OrderSelectionToProtect(mark, gUnitPick - 1);
        Cue(CUE_PROTECT);
        gUnitPick = gTargetPickMode = gPendingCommand = 0;
      }
      return;
    case SLOT_TRACK: {
      const int32_t first = FirstMarked(mark);
      if (first >= 0) gCameraTargetObject = first;
      // Any mode other than 1 becomes 1.
      gCameraMode = gCameraMode == 1 ? 0 : 1;
      gPendingCommand = 0;
      return;
    }
    case SLOT_PATROL:
    case SLOT_MOVE:
    case SLOT_SPECIAL:
    case SLOT_BUILD: break;
    default: return;
  }
  BlinkPrompt("Select Location!", drawn, false);
  Cursor(CURSOR_HOVER);
  // Without a click the command stays pending and the prompt goes on blinking.
  if (!gReconTargetClick) return;
  if (pending == SLOT_PATROL) {
    AddPlacedWaypoint(gMouseWorldX, gMouseWorldY);
    // Holding P or Shift collects more points; reaching PATROL_POINTS_MAX sends the patrol even
    // with the key down.
    if ((IsKeyDown('P') || IsKeyDown(VK_SHIFT)) && gWaypointCount < PATROL_POINTS_MAX) return;
    if (gWaypointCount > 1) --gWaypointCount;
    PatrolSelection(mark);
    StoreWaypointList();
    gTargetPickMode = gPendingCommand = 0;
    // Cleared only after the patrol is ordered and the list stored, so the next patrol starts
    // empty.
    gWaypointCount = 0;
    return;
  }
  MoveSelectionInFormation(mark, gMouseWorldX, gMouseWorldY, pending);
  gPendingCommand = 0;
}
