// The drag box: a selection box, a Ctrl box that inverts membership, and the
// A/S target box that collects enemy targets for the selection.
#include <cmath>
#include <cstdlib>

#include "platform/input.h"
#include "platform/graphics/render_target.h"
#include "render/view_transform.h"
#include "mission_frame.h"
#include "mission_interface.h"
#include "mouse_orders.h"
#include "mouse_selection.h"
#include "mouse_selection_internal.h"
#include "shell/shell_globals.h"
#include "units/groups/formations.h"
#include "units/groups/task_forces.h"
#include "units/unit_classes.h"
#include "world/fog.h"
#include "world/objects/objects.h"
#include "world/objects/resource_record.h"
#include "world/orders/selection.h"

using namespace sel;

namespace {

constexpr uint16_t BOX_COLOUR = 0x03C0;
constexpr uint16_t TARGET_BOX_COLOUR = 0x7000;
constexpr uint16_t ATTACK_BOX_COLOUR = 0x000C;
constexpr uint16_t TRAVEL_BOX_COLOUR = 0x001C;
constexpr int32_t PENDING_TARGET_BOX = 3;
constexpr int32_t ROLE_LEADER = 1;
constexpr int32_t ARMOR_NOT_TARGETED = 36;
constexpr uint32_t FLAG_CLOAKED = 0x80;
constexpr int32_t TYPE_SEA = 2, TYPE_LANDBASE = 18;
constexpr int32_t CLICK_CAP_AREA = 1024;

uint16_t gBoxColour = BOX_COLOUR;

// Keeps the key valid for TARGET_KEY_FRAMES frames after it was last seen down, so letting go of
// it shortly before the mouse button still counts in TargetOrderModeFromKeys.
void RememberKey(int32_t key) {
  gTargetKey = key;
  gTargetKeyFrames = TARGET_KEY_FRAMES;
}

// Pick mode and pending command are set together: the first makes the box collect enemies, the
// second stops ChooseColourAndKeys from starting another box on top. Release clears both once the
// order is given.
void StartTargetBox(uint16_t colour, int32_t key) {
  gDragTargetCount = 0;
  gBoxColour = colour;
  gPendingCommand = PENDING_TARGET_BOX;
  gTargetPickMode = 1;
  RememberKey(key);
}

void ChooseColourAndKeys() {
  gBoxColour = BOX_COLOUR;
  if (gTargetPickMode) {
    // Emptied every frame while picking, before Release can run in the same frame, so the list
    // holds just what the final box collects.
    gDragTargetCount = 0;
    if (IsOrderKeyDown('A')) {
      gBoxColour = ATTACK_BOX_COLOUR;
      RememberKey('A');
    } else if (IsOrderKeyDown('S')) {
      gBoxColour = TRAVEL_BOX_COLOUR;
      RememberKey('S');
    } else {
      gBoxColour = TARGET_BOX_COLOUR;
    }
    return;
  }
  // The A box serves one mobile unit or a group, the S box only a group, and neither starts while
  // another command is pending.
  const bool group = gMultiSelection > 0;
  const bool mobile = SingleSelected() && IsLandSeaOrAirUnit(gSelectedObject);
  if (!(mobile || group) || gPendingCommand) return;
  if (IsOrderKeyDown('A')) StartTargetBox(ATTACK_BOX_COLOUR, 'A');
  else if (IsOrderKeyDown('S') && group) StartTargetBox(TRAVEL_BOX_COLOUR, 'S');
}

// The camera is the centre of the view, hence the half size: world 600, camera 500, zoom 2, view
// start 0 and size 800 give 200 + 0 + 400 = 600.
int32_t ToScreen(int32_t world, int32_t camera, int32_t viewStart, int32_t viewSize, float zoom) {
  return static_cast<int32_t>(static_cast<float>(world - camera) * zoom) + viewStart + viewSize / 2;
}

void PutPixel(int32_t x, int32_t y, uint16_t colour) {
  if (!gRenderTarget.pixels || x < 0 || y < 0 || x >= gRenderTarget.pitch || y >= gRenderTarget.height) return;
  gRenderTarget.pixels[static_cast<int64_t>(y) * gRenderTarget.pitch + x] = colour;
}

// A one-pixel outline straight into the render target, clipped pixel by pixel.
void DrawBoxOutline() {
  // A zoom that is zero, negative or not finite would spoil the conversions below, so 1 stands in.
  const float zoom = gCameraZoom > 0.0f && std::isfinite(gCameraZoom) ? gCameraZoom : 1.0f;
  const int32_t minX = std::min(gDragStartX, gDragEndX), minY = std::min(gDragStartY, gDragEndY);
  const int32_t left = ToScreen(minX, gCameraX, gMapViewLeft, gMapViewWidth, zoom);
  const int32_t top = ToScreen(minY, gCameraY, gMapViewTop, gMapViewHeight, zoom);
  const int32_t w = static_cast<int32_t>(static_cast<float>(std::abs(gDragEndX - gDragStartX)) * zoom);
  const int32_t h = static_cast<int32_t>(static_cast<float>(std::abs(gDragEndY - gDragStartY)) * zoom);
  // The upper limit bounds the two loops, which step through every pixel of the sides even when it
  // lies off the screen.
  if (w <= 0 || h <= 0 || w > 1 << 16 || h > 1 << 16) return;
  for (int32_t x = left; x <= left + w; ++x) {
    PutPixel(x, top, gBoxColour);
    PutPixel(x, top + h, gBoxColour);
  }
  for (int32_t y = top; y <= top + h; ++y) {
    PutPixel(left, y, gBoxColour);
    PutPixel(left + w, y, gBoxColour);
  }
}

// Both axes must pass the threshold: a long but level drag is not a box.
bool Far(int32_t x, int32_t y) {
  return std::abs(x - gDragStartX) > DRAG_THRESHOLD && std::abs(y - gDragStartY) > DRAG_THRESHOLD;
}

bool OnDeckIfCarried(const ObjectRecord& o) { return o.carrier == 0 || o.onDeck != 0; }

// One match is enough: the command, the sea type or one of the two armor values.
bool SelectableCommand(int32_t i) {
  const int32_t c = gObjects[i].primaryCommand, armor = ArmorOf(i);
  return c == 0 || c == 1 || c == 3 || c == 12 || c == 13 || c == 30 || TypeOf(i) == TYPE_SEA || armor == 33 ||
         armor == 68;
}

// The membership test of the box (it grows by 10 on its low sides only).
bool Boxed(int32_t i, bool targets) {
  const ObjectRecord& o = gObjects[i];
  const PlacementRecord& p = gPlacements[i];
  if (!Used(i)) return false;
  const int32_t x = Trunc(p.x), y = Trunc(p.y);
  const int32_t minX = std::min(gDragStartX, gDragEndX), maxX = std::max(gDragStartX, gDragEndX);
  const int32_t minY = std::min(gDragStartY, gDragEndY), maxY = std::max(gDragStartY, gDragEndY);
  if (x < minX - DRAG_LOW_SIDE_MARGIN || x > maxX || y < minY - DRAG_LOW_SIDE_MARGIN || y > maxY) return false;
  // State 1 passes, because MarkTaker then hands the mark to the passenger.
  if (o.transportState > 1) return false;
  if (targets && ArmorOf(i) == ARMOR_NOT_TARGETED) return false;
  if (GetShownFogValue(x, y) == 0) return false;
  if (!targets && !SelectableCommand(i)) return false;
  if (p.side != (targets ? SIDE_OTHER : SIDE_LOCAL)) return false;
  // A unit that cannot move (no full speed) is not boxed into a selection.
  if (!targets && o.maxSpeed == 0.0f) return false;
  if (targets && (o.flags & FLAG_CLOAKED)) return false;
  const int32_t type = TypeOf(i);
  // Types 1 to 4 can be boxed either way, a land base only as a target.
  if (!((type >= 1 && type <= 4) || (targets && type == TYPE_LANDBASE))) return false;
  return OnDeckIfCarried(o);
}

// The object that takes the mark: the tested one, its task-force leader, or
// the first passenger of a carrying transport.
int32_t MarkTaker(int32_t i) {
  // The passenger is looked at last and so wins over the leader.
  int32_t m = i;
  const int32_t leader = GetTaskForceLeader(i);
  if (leader > 0 && leader != i) m = leader;
  // This also corrects the object: state 1 without a passenger is set back to 0, and the mark
  // stays with the transport or its leader.
  if (gObjects[i].transportState == 1) {
    const int32_t p = FirstPassenger(i);
    if (p >= 0) m = p;
    else gObjects[i].transportState = 0;
  }
  return m;
}

bool AlreadyTargeted(int32_t obj) {
  for (int32_t k = 0; k < gDragTargetCount; ++k)
    if (gDragTargets[k] == obj) return true;
  return false;
}

void AddTarget(int32_t obj) {
  // The list holds DRAG_TARGET_SLOTS: a task force added whole stops there.
  if (gDragTargetCount >= DRAG_TARGET_SLOTS || AlreadyTargeted(obj)) return;
  gDragTargets[gDragTargetCount++] = obj;
  // Only objects that got a place are marked, so the count Settle takes from the marks agrees with
  // the list.
  gObjects[obj].selectionMark = MARK_TARGET;
}

void CollectTarget(int32_t m) {
  if (gDragTargetCount >= DRAG_TARGET_SLOTS - 1) return;
  const int32_t leader = GetTaskForceLeader(m);
  if (leader <= 0) {
    AddTarget(m);
    return;
  }
  int32_t member = leader;
  // The chain runs from the leader through taskForceNext and ends at 0; the step limit stops a
  // chain that loops back on itself.
  for (int32_t steps = 0; InTable(member) && steps < ObjectLoopEnd(); ++steps) {
    AddTarget(member);
    member = gObjects[member].taskForceNext;
    if (member == 0) break;
  }
}

// Several boxed members can lead to the same leader, so this may run more than once for one
// object. With Ctrl, a selected unit becomes MARK_UNBOXED and others MARK_BOXED, and a repeat
// changes neither back.
void MarkBoxed(int32_t m) {
  const int32_t mark = gObjects[m].selectionMark;
  if (gDragToggle && mark > 0 && mark != MARK_BOXED) SetMark(m, MARK_UNBOXED);
  else if (mark != MARK_UNBOXED) SetMark(m, MARK_BOXED);
}

// The formation kind of the first dynamic object with a positive mark, 0 none.
int32_t FirstMarkedFormationKind() {
  for (int32_t i = FirstDynamicSlot(); i < ObjectLoopEnd(); ++i)
    if (gObjects[i].selectionMark > 0) return gObjects[i].formationKind;
  return 0;
}

void SettleCarrier(const ObjectRecord& o, int32_t mark) {
  const int32_t c = LinkedSlot(o.carrier);
  if (c >= 0) gObjects[c].selectionMark = mark;
}

// A unit outside a task force counts for itself; inside one, only the leader counts.
bool CountsAsOne(const ObjectRecord& o) { return o.taskForceId == 0 || o.packageRole == ROLE_LEADER; }

// The box's marks become the selection; answers how many units (task forces
// by their leaders) it holds, and the last of them.
int32_t Settle(bool targets, int32_t* last) {
  // The temporary box marks must all be turned into final ones here, since later code reads the
  // marks as the selection.
  int32_t count = 0;
  for (int32_t i = FirstDynamicSlot(); i < ObjectLoopEnd(); ++i) {
    ObjectRecord& o = gObjects[i];
    if (o.resourceIndex == -1) continue;
    if (o.selectionMark == MARK_UNBOXED) {
      o.selectionMark = 0;
      SettleCarrier(o, 0);
    } else if (o.selectionMark == MARK_BOXED) {
      o.selectionMark = MARK_SELECTED;
      // A unit inside its carrier shares its mark with it; one standing on deck does not.
      if (o.onDeck == 0) SettleCarrier(o, MARK_SELECTED);
    } else if (o.selectionMark == MARK_BOXED_MEMBER) {
      o.selectionMark = MARK_SELECTED + MARK_TASK_FORCE_MEMBER;
    }
    // Units marked before the drag count too, so a Ctrl box that adds one unit to a group of three
    // gives 4.
    const bool counted = targets ? o.selectionMark == MARK_TARGET : o.selectionMark > 0;
    if (counted && CountsAsOne(o)) {
      ++count;
      *last = i;
    }
  }
  return count;
}

int32_t TargetOrderModeFromKeys() {
  // Both keys together set both bits.
  int32_t mode = 0;
  if (IsOrderKeyDown('A') || gTargetKey == 'A') mode |= TARGET_ORDER_ALL_ON_FIRST;
  if (IsOrderKeyDown('S') || gTargetKey == 'S') mode |= TARGET_ORDER_TRAVEL;
  return mode;
}

void Release() {
  // Cleared before the distance test, so a plain click ends the drag as well.
  gDragActive = 0;
  if (!Far(gPointerWorldX, gPointerWorldY)) return;
  const bool targets = gTargetPickMode != 0;
  const bool bigBox = std::abs(gDragEndX - gDragStartX) >= DRAG_THRESHOLD &&
                      std::abs(gDragEndY - gDragStartY) >= DRAG_THRESHOLD;
  // A fresh box replaces the old selection. A Ctrl box changes it, and a target box needs it
  // untouched, because the order goes to it.
  if (bigBox && !targets && !gDragToggle) {
    gSelectedObject = -1;
    ClearGroupMarks(MARK_SELECTED);
  }
  for (int32_t i = FirstDynamicSlot(); i < ObjectLoopEnd(); ++i) {
    if (!Boxed(i, targets)) continue;
    const int32_t m = MarkTaker(i);
    if (targets) CollectTarget(m);
    else MarkBoxed(m);
  }
  int32_t last = -1;
  const int32_t count = Settle(targets, &last);
  if (count >= 2) {
    gSelectedObject = -1;
    // A boxed group takes the formation its first member already keeps.
    if (!targets) SetFormation(FirstMarkedFormationKind());
  }
  if (targets) {
    // A box that caught no target leaves pick mode on, so the player can draw another.
    if (count >= 1 && gDragTargetCount >= 1) {
      // The mode is set for the length of the order call and cleared with the pick state right
      // after it.
      gTargetOrderMode = TargetOrderModeFromKeys();
      OrderSelectionOnTarget(gMultiSelection != 0 ? gMultiSelection : 1, -1);
      gTargetOrderMode = gTargetPickMode = gPendingCommand = 0;
    }
    return;
  }
  // A single unit is held in gSelectedObject instead of by group marks; a group is the reverse,
  // with gSelectedObject at -1.
  if (count == 1) {
    gMultiSelection = 0;
    gSelectedObject = last;
    ClearGroupMarks(MARK_SELECTED);
  } else if (count > 1) {
    KeepFirstSelected();
    gMultiSelection = 1;
    gSelectedObject = -1;
  }
}

}  // namespace

// The lowest MAX_SELECTION slots with a positive mark keep it; those after them lose it.
void KeepFirstSelected() {
  int32_t kept = 0;
  for (int32_t i = 0; i < ObjectLoopEnd(); ++i) {
    if (gObjects[i].selectionMark <= 0) continue;
    if (kept < MAX_SELECTION) ++kept;
    else gObjects[i].selectionMark = 0;
  }
}

// One step of the drag per frame: a press outside the interface starts it, holding moves the end,
// and letting go runs Release. The key countdown and colour choice come first, since the outline
// and the release use their results.
void HandleDragSelection(int32_t drawn) {
  if (gTargetKeyFrames > 0 && --gTargetKeyFrames == 0) gTargetKey = 0;
  ChooseColourAndKeys();
  if (SingleSelected() && !gDragActive && !(gMouseButtons & MOUSE_LEFT)) {
    gDragActive = 0;
    gDragStartX = gDragStartY = gDragEndX = gDragEndY = 0;
    return;
  }
  if (gUnitPick) return;
  if (FindUiHotRectUnderMouse() == 0 && !gDragActive && (gMouseClicks & MOUSE_LEFT)) {
    gDragActive = 1;
    gDragStartX = gDragEndX = gMouseWorldX;
    gDragStartY = gDragEndY = gMouseWorldY;
    // Ctrl is read at the press and kept for the whole drag; pressing or releasing it later
    // changes nothing.
    gDragToggle = IsKeyDown(VK_CONTROL) ? 1 : 0;
  }
  if (!gDragActive) return;
  if (gMouseButtons & MOUSE_LEFT) {
    // Near the start, the end stays at its last far position. Once the drag is a real box, the
    // waiting ground click is dropped, so the release does not count as a click too.
    if (Far(gPointerWorldX, gPointerWorldY)) {
      gDragEndX = gPointerWorldX;
      gDragEndY = gPointerWorldY;
      gPendingGroundClick = 0;
    }
    // An undrawn frame skips just the outline; the drag itself goes on.
    if (drawn) DrawBoxOutline();
    return;
  }
  Release();
}

void CapSelectionSize() {
  if (gMultiSelection <= 0) return;
  // The cap is applied only in a frame with a click, and then only for a pointer within the top
  // left 1024 by 1024 pixels.
  if (!(gMouseClicks & (MOUSE_LEFT | MOUSE_RIGHT))) return;
  if (gMouseX < 0 || gMouseY < 0 || gMouseX >= CLICK_CAP_AREA || gMouseY >= CLICK_CAP_AREA) return;
  KeepFirstSelected();
}
