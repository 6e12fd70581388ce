// Message and interface commands.
#include <cstdio>

#include "mission/keyword_file.h"
#include "script_interface.h"
#include "vada_code.h"
#include "vada_interpreter.h"
#include "vada_links.h"
#include "vada_run_internal.h"
#include "vada_slots.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/sound/sound_cues.h"
#include "platform/sound/sound_streams.h"
#include "render/view_transform.h"
#include "shell/screens/popups.h"
#include "world/objects/objects.h"
#include "world/orders/selection.h"
#include "world/unit_queries.h"

namespace {

// Counts from the opcode, so operand 1 is the word after it. There is no bounds check: the whole
// instruction must lie inside the code.
int32_t Operand(const VadaStep* s, int32_t i) { return s->code[s->pc + i]; }
// Reads the opcode at pc again, so it must run before that instruction is overwritten. Popup
// returns a fixed pc + 6 for this reason.
int32_t Advance(const VadaStep* s) { return s->pc + VadaInstructionWords(s->code[s->pc]); }

// A string operand that names no stored text reads as an empty text.
const char* Text(int32_t index) {
  const char* t = GetVadaString(index);
  return t ? t : "";
}

// The page and sound operands are one-based string indices, which leaves 0 to mean none: a page
// operand of 3 copies string 2.
void SetPopupInputs(const VadaStep* s) {
  ScriptInterfaceState& ui = gScriptInterface;
  gPopupBoxX = Operand(s, 2);
  gPopupBoxY = Operand(s, 3);
  int32_t page = Operand(s, 4), sound = Operand(s, 5);
  gPopupMode = page != 0 ? 1 : 0;
  if (sound != 0) gPopupSoundPending = 1;
  if (page != 0) CopyBounded(gPopupPageName, Text(page - 1), sizeof gPopupPageName);
  std::snprintf(gPopupSoundName, sizeof gPopupSoundName, "data\\%s", sound != 0 ? Text(sound - 1) : "");
  ui.selectionDragLatch = 0;
}

int32_t Popup(VadaStep* s) {
  if (gPopupMessagePending) return s->pc;  // wait for the trigger file's start popup
  int32_t op = s->code[s->pc];
  const char* text = Text(Operand(s, 1));
  SetPopupInputs(s);
  ScriptInterfaceState& ui = gScriptInterface;
  // The two panel commands are used up on their first run. Their six words become NOOP, so a
  // script that loops back over them does not request the panel again.
  if (op == VADA_ACTIVE_POPUP || op == VADA_INACTIVE_POPUP) {
    gMessagePanelState = PANEL_REQUESTED;
    gPanelOwnerSlot = s->slot;
    if (op == VADA_INACTIVE_POPUP) ui.panelInactive[0] = ui.panelInactive[1] = 1;
    ShowMessagePanel(text, 0);
    OverwriteWithNoop(s->code, s->pc, 6);
    return s->pc + 6;
  }
  PauseStreams();
  PumpMessagesWithCursor(0);
  ShowPopupMessage(text);
  // Puts the box back at its usual place, so this command's coordinates do not carry over to a
  // later popup that sets none. On a screen 640 wide, x becomes 320 - 160 = 160.
  gPopupBoxX = gScreenWidth / 2 - 160;
  gPopupBoxY = 160;
  if (op == VADA_POPUP_ONCE) OverwriteWithNoop(s->code, s->pc, 6);
  return s->pc + 6;
}

// Only stores what dismisses the panel and the area that goes with it. Operand 1 of 0 stands for a
// left click; other values are stored unchanged.
int32_t PopupTrigger(VadaStep* s) {
  gPanelDismissTrigger = Operand(s, 1) == 0 ? PANEL_TRIGGER_LEFT_CLICK : Operand(s, 1);
  gPanelTriggerCx = Operand(s, 2);
  gPanelTriggerCy = Operand(s, 3);
  gPanelTriggerW = Operand(s, 4);
  gPanelTriggerH = Operand(s, 5);
  return Advance(s);
}

void DeselectAll() {
  gMultiSelection = -1;
  gSelectedObject = -1;
  ClearSelectionMarks(1);
}

// A first operand of 0 or more is a map position. Of the negative ones, -1 takes the object in
// register A and the rest take register B. The second operand then chooses between a single jump
// and following: (-1, 0) centres on A's object once, while (-2, -1) centres on B's object, selects
// it and keeps it as the camera target.
int32_t CameraPos(VadaStep* s) {
  // Following ends before the operands are examined, so it also ends when the register names no
  // object.
  gCameraMode = 0;
  int32_t a = Operand(s, 1), b = Operand(s, 2);
  if (a >= 0) {
    gCameraX = a;
    gCameraY = b;
    return Advance(s);
  }
  int32_t id = a == -1 ? gVadaSlots.registerA[s->slot] : gVadaSlots.registerB[s->slot];
  int32_t o = FindVadaObject(id);
  if (o < 0) return Advance(s);
  // Must come before the new selection below, because it would wipe that selection and its mark.
  DeselectAll();
  gCameraX = static_cast<int32_t>(gPlacements[o].x);
  gCameraY = static_cast<int32_t>(gPlacements[o].y);
  if (b < 0) {
    gCameraMode = 1;
    gCameraTargetObject = o;
    gSelectedObject = o;
    gObjects[o].selectionMark = 1;
  }
  return Advance(s);
}

int32_t SelectMarker(VadaStep* s) {
  ScriptInterfaceState& ui = gScriptInterface;
  if (ui.filterPanelOpen) {
    ui.filterPanelSlideStep = -32;
    if (ui.filterPanelPosition > 227) PlaySoundCue(53, gEffectsVolume, gEffectsVolume);
  }
  int32_t x = Operand(s, 1), y = Operand(s, 2);
  ui.selectMarkerX = x;
  ui.selectMarkerY = y;
  // SELECTMARKER and ARROWMARKER share markerKind, so the later command wins. Kind 0 is no marker,
  // requested by position (0, 0); the + 1 keeps operand 0 apart from it, giving kind 1, the value
  // ARROWMARKER sets.
  ui.markerKind = x == 0 && y == 0 ? 0 : Operand(s, 3) + 1;
  return Advance(s);
}

}  // namespace

bool IsVadaMessageOpcode(int32_t op) {
  switch (op) {
    case VADA_POPUP: case VADA_POPUP_ONCE: case VADA_ACTIVE_POPUP: case VADA_INACTIVE_POPUP:
    case VADA_POPUP_TRIGGER: case VADA_QABOX: case VADA_PTIMER: case VADA_PDOCTRINE:
      return true;
    default: return false;
  }
}

// The default case takes the four popup opcodes, so an opcode added to IsVadaMessageOpcode without
// a case here would run as a popup. A closed gate skips the instruction before Popup can make it
// wait.
int32_t RunVadaMessageCommand(VadaStep* s) {
  if (!s->gate) return Advance(s);
  switch (s->code[s->pc]) {
    case VADA_POPUP_TRIGGER: return PopupTrigger(s);
    case VADA_QABOX: ChooseActionBox(Text(Operand(s, 2)), Text(Operand(s, 3)), Operand(s, 1)); break;
    case VADA_PTIMER: gPopupCountdown = Operand(s, 1); break;
    case VADA_PDOCTRINE: gPopupZoom = 1; break;
    default: return Popup(s);
  }
  return Advance(s);
}

bool IsVadaInterfaceOpcode(int32_t op) {
  switch (op) {
    case VADA_SETPOSITION: case VADA_CAMERAPOS: case VADA_ARROWMARKER: case VADA_SELECTMARKER:
    case VADA_NAVMAPON: case VADA_NAVMAPOFF: case VADA_TARGET_BOARD_OFF: case VADA_TARGET_BOARD_ON:
    case VADA_SET_UNITMENU: case VADA_CURRENT_COG: case VADA_SELECT_OBJECT: case VADA_DESELECT_ALL:
    case VADA_DESELECT_UNIT:
      return true;
    default: return false;
  }
}

int32_t RunVadaInterfaceCommand(VadaStep* s) {
  if (!s->gate) return Advance(s);
  ScriptInterfaceState& ui = gScriptInterface;
  switch (s->code[s->pc]) {
    case VADA_SETPOSITION:
      gCameraX = Operand(s, 1);
      gCameraY = Operand(s, 2);
      // The zoom operand is in hundredths: 150 gives 1.5.
      gCameraZoom = static_cast<float>(Operand(s, 3)) * 0.01f;
      break;
    case VADA_CAMERAPOS: return CameraPos(s);
    case VADA_ARROWMARKER:
      ui.arrowMarkerX = Operand(s, 1);
      ui.arrowMarkerY = Operand(s, 2);
      ui.markerKind = Operand(s, 1) == 0 && Operand(s, 2) == 0 ? 0 : 1;
      break;
    case VADA_SELECTMARKER: return SelectMarker(s);
    case VADA_NAVMAPON: ui.navigationMap = 1; break;
    case VADA_NAVMAPOFF: ui.navigationMap = 0; break;
    case VADA_TARGET_BOARD_OFF: ui.targetBoard = 0; break;
    case VADA_TARGET_BOARD_ON: ui.targetBoard = 1; break;
    case VADA_SET_UNITMENU: ui.unitMenuClass = Operand(s, 1); break;
    case VADA_CURRENT_COG: ui.currentCog = Operand(s, 1); break;
    case VADA_SELECT_OBJECT:
      // Clears first, since DeselectAll also resets gMultiSelection, which the next line sets.
      DeselectAll();
      gMultiSelection = FindObjectByUniqueId(static_cast<uint32_t>(Operand(s, 1)));
      break;
    case VADA_DESELECT_ALL: DeselectAll(); break;
    case VADA_DESELECT_UNIT: {
      int32_t o = FindVadaObject(Operand(s, 1));
      if (o >= 0) {
        gObjects[o].selectionMark = 0;
        gSelectedObject = -1;
      }
      break;
    }
    default: break;
  }
  return Advance(s);
}
