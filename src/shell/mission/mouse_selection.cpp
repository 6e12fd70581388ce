// Hover picking and clicks on own units.
#include "mouse_selection.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "net/net_services.h"
#include "platform/input.h"
#include "platform/graphics/render_target.h"
#include "platform/sound/sound_cues.h"
#include "shell/panels/lower_panel.h"
#include "mission_frame.h"
#include "mission_interface.h"
#include "mouse_orders.h"
#include "mouse_selection_internal.h"
#include "shell/shell_globals.h"
#include "shell/panels/unit_counts.h"
#include "units/groups/task_forces.h"
#include "units/unit_classes.h"
#include "units/unit_services.h"
#include "world/orders/issue_order.h"
#include "world/objects/objects.h"
#include "world/orders/order_codes.h"
#include "world/paths/pass_grid.h"
#include "world/paths/path_following.h"
#include "world/objects/resource_record.h"
#include "world/orders/selection.h"
#include "world/unit_queries.h"

// Finds the object under the pointer and turns left clicks on own units into selecting, joining,
// leaving or boarding. PickObjectUnderMouse clears and refills the hover words, which hold slot +
// 1 with 0 for none; HandleUnitSelectionClick and HandleTargetPickClick then act on them, so they
// must run after it. The selection is spread over gSelectedObject, gMultiSelection and each
// object's selectionMark, which have to change together. A moving unit stays clickable for some
// frames after the pointer loses it, remembered by unique id.
int32_t gHoverOwnObject = 0;
int32_t gHoverTarget = 0;
int32_t gHoverNeutral = 0;
int32_t gHoverPairTarget = 0;
int32_t gHoverIdleObject = 0;
int32_t gStickyHoverFrames = 0;
uint32_t gStickyHoverId = 0;
int32_t gTargetKey = 0;
int32_t gTargetKeyFrames = 0;
int32_t gDragStartX = 0, gDragStartY = 0, gDragEndX = 0, gDragEndY = 0;
int32_t gDragToggle = 0;
int32_t gDragTargets[DRAG_TARGET_SLOTS];
int32_t gDragTargetCount = 0;
int32_t gLocalObjectCount = 0;
int32_t gLocalUnitCount = 0;

namespace sel {

// Null for a slot outside the table or a resource index out of range; TypeOf and ArmorOf turn that
// into -1, which matches none of the type or armor constants here.
const ResourceRecord* Res(int32_t obj) {
  if (obj < 0 || obj >= OBJECT_SLOTS) return nullptr;
  const int32_t r = gObjects[obj].resourceIndex;
  return r >= 0 && r < RESOURCE_SLOTS ? &gResources[r] : nullptr;
}
int32_t TypeOf(int32_t obj) {
  const ResourceRecord* r = Res(obj);
  return r ? r->type : -1;
}
int32_t ArmorOf(int32_t obj) {
  const ResourceRecord* r = Res(obj);
  return r ? r->armor : -1;
}
bool InTable(int32_t obj) { return obj >= 0 && obj < ObjectLoopEnd(); }
// The range test must come first, since it guards the read of gObjects.
bool Used(int32_t obj) { return InTable(obj) && gObjects[obj].resourceIndex != -1 && Res(obj) != nullptr; }
int32_t LinkedSlot(int32_t indexPlusOne) {
  const int32_t s = SlotFromIndexPlusOne(indexPlusOne);
  return InTable(s) ? s : -1;
}
int32_t FirstPassenger(int32_t obj) {
  const ObjectRecord& o = gObjects[obj];
  // The count comes from saves and peers: only 0..8 index the table.
  if (o.passengerCount < 1 || o.passengerCount > 8) return -1;
  return InTable(o.passengers[0]) ? o.passengers[0] : -1;
}
int32_t Capacity(int32_t obj) {
  const ResourceRecord* r = Res(obj);
  return r ? GetPassengerCapacity(*r) : DEFAULT_PASSENGER_CAPACITY;
}
// Converting a float that does not fit an int32_t is undefined in C++, so NaN, infinities and
// values beyond 2.0e9 either way become 0.
int32_t Trunc(float v) {
  if (!std::isfinite(v) || v > 2.0e9f || v < -2.0e9f) return 0;
  return static_cast<int32_t>(v);
}
bool SomethingSelected() { return gSelectedObject >= 0 || gMultiSelection > 0; }
bool SingleSelected() { return gSelectedObject >= 0 && gSelectedObject < OBJECT_SLOTS; }
void Cursor(int32_t set) { PumpMessagesWithCursor(set); }
void Cue(int32_t cue) { PlaySoundCue(cue, gEffectsVolume, gEffectsVolume); }

// The mark is written before PropagateGroupNumber runs for the object, so code that changes a mark
// should go through here or make the same call.
void SetMark(int32_t obj, int32_t mark) {
  gObjects[obj].selectionMark = mark;
  PropagateGroupNumber(obj);
}

// The transport a unit is assigned to, when that transport carries it now
// (state 1): its mark follows the unit's.
int32_t CarryingTransport(int32_t obj) {
  const int32_t t = LinkedSlot(gObjects[obj].assignedTransport);
  return t >= 0 && gObjects[t].transportState == 1 ? t : -1;
}

void MakeSingleSelection(int32_t obj, bool markTransport) {
  // ClearGroupMarks skips the selected object, so without this the previously selected unit would
  // keep its mark.
  gSelectedObject = -1;
  ClearGroupMarks(MARK_SELECTED);
  gSelectedObject = obj;
  if (markTransport) {
    // Done after the clearing, which would otherwise wipe the transport's new mark again.
    const int32_t t = CarryingTransport(obj);
    if (t >= 0) gObjects[t].selectionMark = MARK_SELECTED;
  }
  ObjectRecord& o = gObjects[obj];
  // A unit selected on its own leaves its formation.
  o.formationId = o.formationKind = o.formationRank = o.formationLeader = 0;
  SetMark(obj, MARK_SELECTED);
  gMultiSelection = 0;
}

}  // namespace sel

using namespace sel;

namespace {

constexpr int32_t ARMOR_NOT_PICKED_A = 21;
constexpr int32_t ARMOR_NOT_PICKED_B = 36;
constexpr int32_t ARMOR_OPEN_CARRIER = 28;
constexpr int32_t ARMOR_BOAT_CARRIER = 4;
constexpr int32_t MIN_HALF_SIZE = 8;
constexpr int32_t TYPE_GENERIC = 0, TYPE_BUILDING = 5, TYPE_BRIDGE = 8, TYPE_TRANSPORT = 11;
constexpr int32_t TYPE_SUPPLY = 13, TYPE_LANDBASE = 18, TYPE_LANDBARRIER = 24;
constexpr uint8_t MEDIUM_SEA = 2;
constexpr int32_t FETCH_DISTANCE = 128;
constexpr int32_t NET_PLAYER_FIRST_SLOT = 256, NET_PLAYER_SLOTS = 200;

// Despite the name this tests the placement's state, not the object's selectionMark.
bool PickableMark(uint8_t state) { return state == 0 || state == 3 || state == 4 || state == 5 || state == 13; }

// Which objects the pointer can pick: lodgments always, of the dynamic
// objects bridges, barriers, buildings, the two sides' objects, neutral
// generic objects and supply points.
bool PickableKind(int32_t i) {
  if (i < FirstDynamicSlot()) return true;
  const int32_t type = TypeOf(i), side = gPlacements[i].side;
  if (type == TYPE_BRIDGE || type == TYPE_LANDBARRIER || type == TYPE_BUILDING) return true;
  if (side == SIDE_LOCAL || side == SIDE_OTHER) return true;
  if (type == TYPE_GENERIC && side == SIDE_NONE) return true;
  const int32_t command = gObjects[i].primaryCommand;
  return type == TYPE_SUPPLY && (command == ORDER_SUPPLY_ROLE || command == ORDER_MOVE || ArmorOf(i) == 21);
}

// Tests a box centred on the object's screen cell, edges included. An object whose cell lies
// outside the render target cannot be hit.
bool UnderPointer(int32_t i) {
  const ObjectRecord& o = gObjects[i];
  if (o.screenCellX < 0 || o.screenCellY < 0 || o.screenCellX >= gRenderTarget.pitch ||
      o.screenCellY >= gRenderTarget.height)
    return false;
  // Slots below the first dynamic one are hit over their whole drawn size, dynamic objects only
  // over the middle half. A dynamic object drawn 40 wide reaches 10 pixels to each side; one drawn
  // 20 wide would reach 5 and is raised to 8.
  const int32_t divisor = i < FirstDynamicSlot() ? 2 : 4;
  int32_t hw = o.drawnWidth / divisor, hh = o.drawnHeight / divisor;
  if (hw < MIN_HALF_SIZE) hw = MIN_HALF_SIZE;
  if (hh < MIN_HALF_SIZE) hh = MIN_HALF_SIZE;
  const int32_t dx = gMouseX - o.screenCellX, dy = gMouseY - o.screenCellY;
  return dx >= -hw && dx <= hw && dy >= -hh && dy <= hh;
}

void SetHoverText(int32_t i, uint8_t r, uint8_t g, uint8_t b) {
  if (gPickTarget != 0) return;
  const char* name = GetObjectInfoRecord(i);
  // The three colour values must not be 0, since a zero byte would end the string before the name.
  // A name too long for the buffer is cut off.
  std::snprintf(gHoverText, sizeof gHoverText, "%c%c%c%c%s", 0x84, r, g, b, name ? name : "");
  gHoverTextShown = 1;
}

// False without a single selection, so a group keeps its hover target whatever the ranges of its
// units.
bool CannotEngage(int32_t i) { return SingleSelected() && GetAttackRange(gSelectedObject, i) == 0; }

// Sorts the hit into the hover words by side. Words set by an earlier hit below the ground stay
// unless this side's case overwrites them, so one frame can hold both an own object and a target.
void NoteHit(int32_t i) {
  const bool paired = SingleSelected() && IsPairedWithArmorClass47(gSelectedObject);
  switch (gPlacements[i].side) {
    case SIDE_NONE:
      SetHoverText(i, 64, 64, 232);
      gHoverNeutral = gHoverTarget = i + 1;
      if (paired) gHoverPairTarget = i + 1;
      // Clears the attack words but not gHoverPairTarget, which HandleOrderInput uses for a paired
      // unit.
      if (CannotEngage(i)) gHoverNeutral = gHoverTarget = 0;
      // While a unit pick runs, a neutral dynamic object is offered like an own one.
      if (gUnitPick && i >= FirstDynamicSlot()) gHoverOwnObject = i + 1;
      break;
    case SIDE_OTHER:
      SetHoverText(i, 232, 64, 64);
      gHoverPairTarget = gHoverTarget = i + 1;
      if (CannotEngage(i)) gHoverNeutral = gHoverTarget = 0;
      break;
    case SIDE_LOCAL: {
      SetHoverText(i, 24, 128, 192);
      gHoverOwnObject = i + 1;
      const int32_t type = TypeOf(i);
      const bool idleUnit = type >= 1 && type <= 3 && IsUnitIdle(i);
      // Only buildings, bases and idle units of types 1 to 3 qualify, and only with a supply
      // counter below 1.
      if (gObjects[i].supplyCounter < 1 && (IsBuildingOrBase(i) || idleUnit)) gHoverIdleObject = i + 1;
      break;
    }
    default:
      SetHoverText(i, 192, 192, 192);
      break;
  }
}

bool OverLowerRightPanel() {
  return gMouseX >= gPanelOffsetX + 508 && gMouseY >= gPanelOffsetY + 486 && gMouseX <= gViewWidth &&
         gMouseY <= gViewHeight + gLowerPanelSlide;
}

// Works in two stages: the first right click drops the selection with its pending command, picks
// and waypoints, and only a click with nothing selected resets the deploy choice. The cue sounds
// for both.
void RightClickDeselect() {
  if (!(gMouseClicks & MOUSE_RIGHT)) return;
  if (IsKeyDown(VK_MENU) || IsKeyDown(VK_CONTROL) || gMiniMapBusy || OverLowerRightPanel()) return;
  if (SomethingSelected()) {
    gPendingCommand = gTargetPickMode = gUnitPick = gMultiSelection = 0;
    // Must precede ClearGroupMarks, which leaves the selected object's mark alone.
    gSelectedObject = -1;
    ClearGroupMarks(MARK_SELECTED);
    gWaypointCount = 0;
  } else {
    // The unit information page and the resource list's package choice are
    // the panels'; the choice is the one word of theirs kept here.
    gDeployChoice = -1;
  }
  Cue(SELECTION_CANCEL_CUE);
}

bool HandledKind(int32_t obj) {
  const int32_t command = gObjects[obj].primaryCommand, type = TypeOf(obj);
  if (gObjects[obj].transportState == 3) return false;
  return command == ORDER_SUPPLY_ROLE || command == ORDER_MOVE || (type >= 0 && type < TYPE_BUILDING) ||
         type == TYPE_TRANSPORT || type == TYPE_LANDBASE || ArmorOf(obj) == ARMOR_OPEN_CARRIER;
}

// An own carrier the selection could board.
bool BoardingTest(int32_t obj) {
  const ObjectRecord& o = gObjects[obj];
  // Ctrl is kept for joining and leaving a group. A carrier above the ground or already marked
  // cannot be boarded.
  if (IsKeyDown(VK_CONTROL) || gPlacements[obj].altitude >= 1 || o.selectionMark >= 1) return false;
  if (o.primaryCommand != ROLE_PICKUP && ArmorOf(obj) != ARMOR_OPEN_CARRIER) return false;
  if (o.passengerCount >= Capacity(obj)) return false;
  // The argument is ignored by IsGroupSelected: any multi-selection may board, and only a single
  // unit is checked for its kind below.
  if (IsGroupSelected(obj)) return true;
  if (!SingleSelected()) return false;
  const int32_t s = gSelectedObject;
  return IsInfantry(s) || (IsArmorClass2Or45OrStatic(s) && ArmorOf(obj) == ARMOR_BOAT_CARRIER);
}

// 0 cursor only (not handled), 1 handled.
bool ChooseCursor(int32_t obj, bool* boards) {
  *boards = BoardingTest(obj);
  if (*boards) {
    Cursor(CURSOR_LOAD);
    return true;
  }
  // With false the callers skip ClickOn, so an open carrier that cannot be boarded is not selected
  // by this click.
  if (ArmorOf(obj) == ARMOR_OPEN_CARRIER) return false;
  Cursor(CURSOR_SELECT);
  return true;
}

bool CanJoin(int32_t obj) {
  const ObjectRecord& o = gObjects[obj];
  const int32_t c = o.primaryCommand;
  if (c == 1 || c == 3 || c == 0) return true;
  // A pickup unit joins a group only when it has a weapon in slot 3 or 4.
  return c == ROLE_PICKUP && (o.slotWeapon[3] > 0 || o.slotWeapon[4] > 0);
}

void JoinOrLeave(int32_t obj, bool join) {
  // The selection turns from single to multiple. A unit chosen by MakeSingleSelection already has
  // its mark, so it stays in as a member.
  gSelectedObject = -1;
  gMultiSelection = 1;
  const int32_t mark = join ? MARK_SELECTED : 0;
  gObjects[obj].selectionMark = mark;
  const int32_t t = CarryingTransport(obj);
  if (t >= 0) gObjects[t].selectionMark = mark;
  PropagateGroupNumber(obj);
}

void BoardSingleUnit(int32_t carrier, bool checkFetch) {
  const int32_t unit = gSelectedObject;
  const int32_t cx = Trunc(gPlacements[carrier].x), cy = Trunc(gPlacements[carrier].y);
  gObjects[unit].attackGroupKey = 0;
  gObjects[unit].moveGroup = 0;
  IssueOrder(unit, cx, cy, carrier, ORDER_MOVE);
  // Only a sea carrier comes to meet the unit. For a hovered carrier CarrierShouldFetch decides;
  // one clicked through the sticky hover always comes.
  if (gObjects[carrier].medium == MEDIUM_SEA && (!checkFetch || CarrierShouldFetch(carrier, cx, cy))) {
    // The ship comes to fetch the unit after what it is doing now.
    gQueueNextOrder = 1;
    IssueOrder(carrier, Trunc(gPlacements[unit].x), Trunc(gPlacements[unit].y), 0, ORDER_MOVE);
    // The queue flag covers this one order; left set, it could make a later, unrelated order wait
    // too.
    gQueueNextOrder = 0;
  }
}

void Board(int32_t carrier, bool hovered) {
  if (IsGroupSelected(carrier)) {
    BoardSelectionOntoCarrier(gMultiSelection, Trunc(gPlacements[carrier].x), Trunc(gPlacements[carrier].y),
                              carrier);
  } else if (SingleSelected()) {
    BoardSingleUnit(carrier, hovered);
  }
  // After boarding by a direct click the carrier becomes the selected object. With an open
  // carrier, or a click through the sticky hover, the selection stays with the units.
  if (!hovered || ArmorOf(carrier) == ARMOR_OPEN_CARRIER) return;
  gSelectedObject = -1;
  ClearGroupMarks(MARK_SELECTED);
  gSelectedObject = carrier;
}

void ClickOn(int32_t obj, bool boards, bool hovered) {
  if (!(gMouseClicks & MOUSE_LEFT)) return;
  if (IsKeyDown(VK_CONTROL) && SomethingSelected()) {
    if (gObjects[obj].selectionMark == 0) {
      // A hovered unit must pass CanJoin, while one held by the sticky hover joins without that
      // test. Leaving is always allowed.
      if (!hovered || CanJoin(obj)) JoinOrLeave(obj, true);
    } else {
      JoinOrLeave(obj, false);
    }
    if (hovered) gStickyHoverFrames = 0;
    return;
  }
  if (!boards) {
    MakeSingleSelection(obj, hovered);
    // The click is used up; a remaining count would let the next click select this unit again and
    // would hold back ground orders in HandleOrderInput.
    gStickyHoverFrames = 0;
    return;
  }
  Board(obj, hovered);
}

void HoveredUnit(int32_t obj) {
  // A click on a task force member counts for its leader, and the later tests and the cursor apply
  // to the leader.
  const int32_t leader = GetTaskForceLeader(obj);
  if (leader > 0) obj = leader;
  if (!HandledKind(obj)) return;
  bool boards = false;
  if (!ChooseCursor(obj, &boards)) return;
  // A loaded transport stands for its first passenger, which becomes the object remembered and
  // clicked. If no valid passenger is found, the loaded state is taken back to 0.
  if (gObjects[obj].transportState == 1) {
    const int32_t p = FirstPassenger(obj);
    if (p >= 0) obj = p;
    else gObjects[obj].transportState = 0;
  }
  gStickyHoverFrames = StickyHoverFrames(obj);
  gStickyHoverId = gObjects[obj].uniqueId;
  ClickOn(obj, boards, true);
}

void StickyUnit() {
  --gStickyHoverFrames;
  // Looked up by id because the slot may hold another object by now. When the id is gone, the hold
  // ends at once.
  const int32_t u = FindObjectByUniqueId(gStickyHoverId);
  if (u < 1 || u >= ObjectLoopEnd() || !Used(u)) {
    gStickyHoverFrames = 0;
    gStickyHoverId = 0;
    return;
  }
  bool boards = false;
  if (ChooseCursor(u, &boards)) ClickOn(u, boards, false);
  if (gStickyHoverFrames <= 0) {
    gStickyHoverFrames = 0;
    gStickyHoverId = 0;
  }
}

}  // namespace

void ResetMouseSelection() {
  gHoverOwnObject = gHoverTarget = gHoverNeutral = gHoverPairTarget = gHoverIdleObject = 0;
  gStickyHoverFrames = 0;
  gStickyHoverId = 0;
  gTargetKey = gTargetKeyFrames = 0;
  gDragStartX = gDragStartY = gDragEndX = gDragEndY = 0;
  gDragToggle = 0;
  gDragTargetCount = 0;
  std::memset(gDragTargets, 0, sizeof gDragTargets);
}

void ClearGroupMarks(int32_t mark) {
  for (int32_t i = 0; i < ObjectLoopEnd(); ++i) {
    // The selected object is left out, so callers who want its mark cleared must set
    // gSelectedObject to -1 first.
    if (i == gSelectedObject || gObjects[i].resourceIndex == -1) continue;
    const int32_t m = gObjects[i].selectionMark;
    // Two values belong to each mark: clearing 1 also clears 101.
    if (m == mark || m == mark + 100) SetMark(i, 0);
  }
  gCurrentTaskForce = 0;
  gMultiSelection = 0;
}

int32_t IsObjectOffScreen(int32_t obj) {
  const ObjectRecord& o = gObjects[obj];
  // The top 18 pixel rows count as off screen: y 17 is out, y 18 is in.
  return o.screenCellX < 0 || o.screenCellY < 18 || o.screenCellX > gViewWidth || o.screenCellY > gViewHeight;
}

// A third of the speed plus one, cut to a whole number, so faster units stay clickable longer.
// Velocity 3, 4 gives speed 5 and 2 frames; a standing unit gets none.
int32_t StickyHoverFrames(int32_t obj) {
  const float vx = gObjects[obj].velocityX, vy = gObjects[obj].velocityY;
  if (vx == 0.0f && vy == 0.0f) return 0;
  const float speed = std::sqrt(vx * vx + vy * vy);
  return Trunc(speed * 0.33333334f + 1.0f);
}

// Letters typed into the chat line or pressed together with Ctrl do not count as order keys.
int32_t IsOrderKeyDown(int32_t vk) { return IsKeyDown(vk) && !IsKeyDown(VK_CONTROL) && !gChatLineOpen ? 1 : 0; }

int32_t IsGroupSelected(int32_t) { return gMultiSelection > 0 ? 1 : 0; }

// Returns 0, meaning stay, only when the carrier is within 128 of the open water nearest to x, y
// and its own cell is blocked. When no open water is found the answer is 1.
int32_t CarrierShouldFetch(int32_t carrier, int32_t x, int32_t y) {
  int32_t wx = 0, wy = 0;
  if (!FindNearestOpenWater(x, y, &wx, &wy)) return 1;
  const int32_t cx = Trunc(gPlacements[carrier].x), cy = Trunc(gPlacements[carrier].y);
  // Widened to 64 bits because the squares may not fit in 32: 50000 squared is already 2500000000.
  const int64_t dx = cx - wx, dy = cy - wy;
  const int64_t d = static_cast<int64_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
  return d <= FETCH_DISTANCE && IsPassCellBlocked(cx, cy) ? 0 : 1;
}

int32_t CountLocalPlayerUnits() {
  // Outside network games nothing is counted here; the stored number is returned as it stands.
  if (gNetMode == 0) return gLocalObjectCount;
  const int32_t slot = FindPlayerSlot(gLocalPlayerId);
  int32_t objects = 0, units = 0;
  if (slot >= 0 && slot < MAX_NET_PLAYERS) {
    // Each network player owns a run of 200 slots from 256 on: player slot 2 has 656 to 855. An
    // unknown player leaves both counts at 0.
    const int32_t first = NET_PLAYER_FIRST_SLOT + NET_PLAYER_SLOTS * slot;
    for (int32_t i = first; i < first + NET_PLAYER_SLOTS && i < OBJECT_SLOTS; ++i) {
      if (gObjects[i].resourceIndex == -1 || gPlacements[i].graphicWord == GRAPHIC_FREE) continue;
      if (gObjects[i].uniqueId == 0 || Res(i) == nullptr) continue;
      ++objects;
      const int32_t t = TypeOf(i);
      if (t != TYPE_BUILDING && t != TYPE_SUPPLY && t != 14 && t != TYPE_LANDBASE && t != TYPE_LANDBARRIER) ++units;
    }
  }
  gLocalObjectCount = objects;
  gLocalUnitCount = units;
  return objects;
}

void PickObjectUnderMouse() {
  RightClickDeselect();
  gHoverTarget = gHoverPairTarget = gHoverNeutral = gHoverOwnObject = gHoverIdleObject = 0;
  // The hover words are already cleared here, so while a box of more than 5 pixels is being
  // dragged nothing counts as hovered.
  if (gDragActive && (std::abs(gDragEndX - gDragStartX) > 5 || std::abs(gDragEndY - gDragStartY) > 5)) return;
  // Runs downwards, so of overlapping objects on or above the ground the highest slot wins. Slot 0
  // is left out.
  for (int32_t i = ObjectLoopEnd() - 1; i >= 1; --i) {
    const ObjectRecord& o = gObjects[i];
    // The box test first: it rejects nearly every slot, and the rules after
    // it only narrow the hits down.
    if (o.resourceIndex == -1 || !UnderPointer(i) || Res(i) == nullptr) continue;
    const int32_t armor = ArmorOf(i);
    if (armor == ARMOR_NOT_PICKED_A || armor == ARMOR_NOT_PICKED_B) continue;
    if (IsObjectOffScreen(i) || !PickableMark(gPlacements[i].state) || !PickableKind(i)) continue;
    // An object on a carrier can be picked only while it stands on the deck.
    if (o.carrier != 0 && o.onDeck == 0) continue;
    NoteHit(i);
    // A hit below the ground lets a lower slot take the hover over.
    if (gPlacements[i].altitude >= 0) break;
  }
}

void HandleUnitSelectionClick() {
  if (gPendingCommand && SomethingSelected()) return;
  if (gTargetPickMode || gUnitPick) return;
  const int32_t own = gHoverOwnObject - 1;
  // Objects below the first dynamic slot are not selected by a click; over them a moving unit
  // still held by the sticky hover can take it.
  if (own >= FirstDynamicSlot() && Used(own)) {
    HoveredUnit(own);
  } else if (gStickyHoverFrames > 0) {
    StickyUnit();
  }
}

void HandleTargetPickClick() {
  int32_t obj = gHoverOwnObject > 0 ? gHoverOwnObject - 1 : gHoverNeutral - 1;
  if (!Used(obj)) return;
  Cursor(CURSOR_PROTECT);
  if (obj >= FirstDynamicSlot()) {
    const int32_t type = TypeOf(obj);
    const bool accepted = gPlacements[obj].state == 3 || gObjects[obj].primaryCommand == ORDER_SUPPLY_ROLE ||
                          (type >= 0 && type <= TYPE_BUILDING) || type == TYPE_TRANSPORT ||
                          type == TYPE_LANDBARRIER || type == TYPE_LANDBASE;
    if (!accepted) return;
  }
  // The value 1 means the pick is waiting for its click. The answer is slot + 1, and as slot 0 is
  // not hovered it is at least 2, so the two cannot be confused.
  if (!(gMouseClicks & MOUSE_LEFT) || gUnitPick != 1) return;
  const int32_t leader = GetTaskForceLeader(obj);
  if (leader > 0) obj = leader;
  // The selected unit cannot be picked for itself, nor can a member of the selected group. This is
  // tested after the leader has replaced the clicked unit.
  if (obj == gSelectedObject) return;
  if (gMultiSelection > 0 && gObjects[obj].selectionMark == gMultiSelection) return;
  gUnitPick = obj + 1;
}
