// Clicks on the map turned into orders, and the target pick.
#include "mouse_orders.h"

#include "platform/input.h"
#include "mission_frame.h"
#include "mission_interface.h"
#include "mouse_selection.h"
#include "mouse_selection_internal.h"
#include "shell/shell_globals.h"
#include "units/unit_classes.h"
#include "units/unit_services.h"
#include "world/orders/issue_order.h"
#include "world/objects/objects.h"
#include "world/orders/order_codes.h"
#include "world/orders/order_interface.h"
#include "world/orders/selection.h"
#include "world/unit_queries.h"
#include "units/statistics.h"

// Turns left clicks on the map into orders for the single selected unit or the marked group.
// HandleOrderInput reads the hover words that PickObjectUnderMouse fills, so the pick has to run
// earlier in the frame. A click on open ground is held until the button is released and then
// becomes a move or a waypoint. A click on a target raises gTargetPickMode, and
// UpdateSelectionState resolves the target and issues the attack while the click is still in
// gMouseClicks.
int32_t gStickyTargetFrames = 0;
uint32_t gStickyTargetId = 0;
int32_t gPickTarget = 0;
int32_t gTargetOrderMode = 0;
int32_t gPendingGroundClick = 0;
int32_t gLastPanelCommand = -1;
int32_t gAttackOrdered = 0;
int32_t gAttackGroupKey = 1;
int32_t gGroupOrderCount = 0;

using namespace sel;

namespace {

constexpr int32_t PENDING_WAYPOINT = 4;
constexpr int32_t PENDING_MOVE = 5;
constexpr int32_t PENDING_RECON = 7;
constexpr int32_t PENDING_ATTACK = 20;
constexpr int32_t ATTACK_REPEAT_TICKS = 48;
constexpr uint32_t CONTROL_LIFTED = 0x4;

bool Paired() { return SingleSelected() && IsPairedWithArmorClass47(gSelectedObject); }

void CallSelectionPanel() {
  if (gMultiSelection > 0) UpdateTaskForcePanel(0);
  else UpdateCommandPanel(0);
}

void NoteMapClick() {
  gMapClickFlag = 1;
  if (!IsKeyDown(VK_SHIFT)) gLastPanelCommand = -1;
}

// Tab or an already placed waypoint wins over both kinds of move. gPendingCommand is set only
// around the call that needs it, because HandleOrderInput ignores the mouse while it is nonzero.
void GroundOrder() {
  if (IsKeyDown(VK_TAB) || gWaypointCount >= 1) {
    gPendingCommand = PENDING_WAYPOINT;
    CallSelectionPanel();
    gPendingCommand = 0;
    return;
  }
  if (gMultiSelection > 0) {
    gPendingCommand = PENDING_MOVE;
    MoveSelectionInFormation(gMultiSelection, gMouseWorldX, gMouseWorldY, FORMATION_MODE_MOVE);
    gPendingCommand = 0;
    return;
  }
  if (!SingleSelected() || !Used(gSelectedObject)) return;
  const int32_t unit = gSelectedObject;
  ObjectRecord& o = gObjects[unit];
  o.moveGroup = 0;
  // D changes the order only for a pickup unit with a passenger aboard or a unit in the drop role;
  // for others it stays a plain move.
  const bool drops = (o.primaryCommand == ROLE_PICKUP && FirstPassenger(unit) >= 0) || o.primaryCommand == ROLE_DROP;
  const int32_t order = IsOrderKeyDown('D') && drops ? ORDER_BUILD : ORDER_MOVE;
  IssueOrder(unit, gMouseWorldX, gMouseWorldY, 0, order);
}

// Raises the pick mode and then runs UpdateSelectionState at once, so the attack goes out in the
// frame of the click. The early returns come before gPendingCommand is set, so they leave nothing
// to undo.
void TargetClick(int32_t target) {
  NoteMapClick();
  if (gMultiSelection > 0) {
    gPendingCommand = PENDING_ATTACK;
    gTargetPickMode = 1;
    UpdateTaskForcePanel(0);
  } else {
    if (!SingleSelected() || !Used(gSelectedObject)) return;
    const ObjectRecord& o = gObjects[gSelectedObject];
    if (o.primaryCommand == ORDER_SUPPLY_ROLE && o.transportState == 2) return;
    if (o.primaryCommand == ROLE_RECON || Paired()) {
      gPendingCommand = PENDING_RECON;
      // A recon order goes to a place, not an object: the target's position replaces the pointer's
      // before the panel is called, and this branch does not raise the pick mode.
      gMouseWorldX = Trunc(gPlacements[target].x);
      gMouseWorldY = Trunc(gPlacements[target].y);
      gReconTargetClick = 1;
      UpdateCommandPanel(0);
    } else if (o.primaryCommand == ROLE_DROP && GetAttackRange(gSelectedObject, target) == 0) {
      return;
    } else {
      gPendingCommand = PENDING_ATTACK;
      gTargetPickMode = 1;
      UpdateCommandPanel(0);
    }
  }
  UpdateSelectionState();
  CallSelectionPanel();
  gPendingCommand = 0;
  Cue(TARGET_CLICK_CUE);
  PumpMessages();
}

// The object a target pick names: a unit on a carrier's deck is attacked
// through its carrier, an object without id through its transport.
int32_t PickedTarget(int32_t t) {
  const ObjectRecord& o = gObjects[t];
  if (o.carrier != 0 && o.onDeck != 0) {
    const int32_t c = LinkedSlot(o.carrier);
    if (c >= 0) t = c;
  }
  // Tests the result of the carrier step, so a target can be redirected twice. A link that leads
  // to no slot in the table leaves t as it was.
  if (gObjects[t].uniqueId == 0 && gObjects[t].assignedTransport != 0) {
    const int32_t tr = LinkedSlot(gObjects[t].assignedTransport);
    if (tr >= 0) t = tr;
  }
  return t;
}

// A hit under the pointer restarts the sticky count; without one the last target is found again by
// unique id, as its slot may have changed hands. UpdateSelectionState counts down first, so a
// start of 10 holds the target for nine more calls.
int32_t TargetUnderPointer() {
  int32_t t = gHoverTarget > 0 ? gHoverTarget - 1 : gHoverNeutral - 1;
  if (Used(t)) {
    t = PickedTarget(t);
    gStickyTargetFrames = STICKY_TARGET_FRAMES;
    gStickyTargetId = gObjects[t].uniqueId;
    return t;
  }
  if (gStickyTargetFrames <= 0) return -1;
  t = FindObjectByUniqueId(gStickyTargetId);
  if (t < 1 || !Used(t)) {
    gStickyTargetFrames = 0;
    gStickyTargetId = 0;
    return -1;
  }
  return t;
}

void AttackWithUnit(int32_t unit, int32_t target) {
  ObjectRecord& o = gObjects[unit];
  const int32_t tx = Trunc(gPlacements[target].x), ty = Trunc(gPlacements[target].y);
  if (gOrderPlanRecording) {
    // The command panel is building a multi-step order: the attack is a step.
    gSpeakOnNextOrder = 1;
    o.attackGroupKey = o.moveGroup = 0;
    gTargetPickMode = 0;
    IssueOrder(unit, tx, ty, target, ORDER_ATTACK);
    return;
  }
  // A lifted unit is put back at its cruise altitude with no vertical speed before it gets the
  // attack order.
  if (o.controlFlags & CONTROL_LIFTED) {
    o.controlFlags &= ~CONTROL_LIFTED;
    o.velocityZ = 0.0f;
    gPlacements[unit].altitude = static_cast<int16_t>(o.cruiseAltitude);
  }
  // Repeating the click on the target the unit already has is ignored while that target's repeat
  // count runs. A unit with another target still gets its order.
  if (gTargetPickMode == 1 && !(o.target == target && gObjects[target].attackRepeatTicks > 0)) {
    gObjects[target].attackRepeatTicks = ATTACK_REPEAT_TICKS;
    o.attackGroupKey = o.moveGroup = 0;
    gAttackOrdered = gSpeakOnNextOrder = 1;
    IssueOrder(unit, tx, ty, target, ORDER_ATTACK);
  }
  gTargetPickMode = 0;
}

}  // namespace

void ResetMouseOrders() {
  gStickyTargetFrames = 0;
  gStickyTargetId = 0;
  gPickTarget = 0;
  gTargetOrderMode = 0;
  gPendingGroundClick = 0;
  gLastPanelCommand = -1;
  gAttackOrdered = 0;
  gAttackGroupKey = 1;
  gGroupOrderCount = 0;
  gGroupOrderActive = 0;
}

// Clicks over an own object are left to HandleUnitSelectionClick, and a running pick or pending
// command also keeps the click from becoming a new order.
void HandleOrderInput() {
  if (gTargetPickMode || gUnitPick || gPendingCommand || gHoverOwnObject != 0) return;
  if (IsKeyDown(VK_CONTROL) || IsKeyDown(VK_MENU) || IsKeyDown(VK_DELETE) || !SomethingSelected()) return;
  int32_t target = gHoverTarget > 0 ? gHoverTarget - 1 : -1;
  // NoteHit keeps the pair target even when the selected unit has no attack range to it, so a
  // paired unit can still be sent there.
  if (target < 0 && gHoverPairTarget > 0 && Paired()) target = gHoverPairTarget - 1;
  if (!Used(target)) target = -1;
  if (target >= 0 && SingleSelected() && !Paired()) {
    const int32_t c = gObjects[gSelectedObject].primaryCommand;
    if (c == ORDER_MOVE || c == ROLE_BUILD) {
      // Movers and builders do not attack: the click is a ground click.
      gHoverTarget = 0;
      target = -1;
    }
  }
  Cursor(target >= 0 ? CURSOR_TARGET : CURSOR_HOVER);
  NoteMapClick();
  bool click = (gMouseClicks & MOUSE_LEFT) != 0;
  const bool atOnce = IsKeyDown(VK_TAB) || gWaypointCount >= 1;
  if (click && target < 0 && !atOnce) {
    // Only remembered: a press that grows into a box orders nothing.
    gPendingGroundClick = 1;
    return;
  }
  // The target was looked up again this frame, so what lies under the pointer at the release
  // decides between a ground order and a target click.
  if (!(gMouseButtons & MOUSE_LEFT) && gPendingGroundClick) {
    gPendingGroundClick = 0;
    // The release counts as this frame's click for the later handlers too.
    InjectMouseButtons(MOUSE_LEFT);
    InjectMouseClick(MOUSE_LEFT);
    click = true;
  }
  if (!click) return;
  if (target < 0) {
    // While a moving own unit is still held as hovered, the click belongs to that unit and orders
    // no move.
    if (gStickyHoverFrames == 0) GroundOrder();
    return;
  }
  TargetClick(target);
}

void UpdateSelectionState() {
  gPickTarget = 0;
  if (gStickyTargetFrames > 0) --gStickyTargetFrames;
  if (!SomethingSelected()) gUnitPick = gTargetPickMode = 0;
  if (!gTargetPickMode || gUnitPick) return;
  const int32_t target = TargetUnderPointer();
  if (target < 0) return;
  // A nonzero value also stops SetHoverText from replacing the hover text.
  gPickTarget = target + 1;
  if (gTargetPickMode == 1) Cursor(CURSOR_TARGET);
  if (!(gMouseClicks & MOUSE_LEFT)) return;
  // Ends the hold on this target, so that the next pick cannot fall back on it.
  gStickyTargetFrames = 0;
  gLastAttackTarget = target;
  if (gMultiSelection > 0) {
    OrderMultiSelectionAttack(target);
    return;
  }
  if (SingleSelected() && Used(gSelectedObject)) AttackWithUnit(gSelectedObject, target);
}

void OrderMultiSelectionAttack(int32_t target) {
  gAttackOrdered = 1;
  int32_t mode = 0;
  if (IsOrderKeyDown('A') || gTargetKey == 'A') mode |= TARGET_ORDER_ALL_ON_FIRST;
  if (IsOrderKeyDown('S') || gTargetKey == 'S') mode |= TARGET_ORDER_TRAVEL;
  gTargetOrderMode = mode;
  OrderSelectionOnTarget(gMultiSelection, target);
  // The mode bits are valid only during the group order; A and S together give 3.
  gTargetOrderMode = 0;
  gTargetPickMode = 0;
}
