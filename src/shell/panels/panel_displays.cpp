/*
 * Rebuilds two unit grids from the live object table on each run, hit-tests their entries while
 * drawing them, and turns a click into a selection, a pick or an attack. The drawn argument gates
 * the painting only, so a run with 0 still collects, scrolls and reacts to the mouse. The displays
 * work together through globals: the resource list leaves its hovered entry for the information
 * page, which in turn sets the package and class that filter the list. Objects kept in the hover
 * globals are stored as slot plus one, with 0 for none.
 */
#include "panel_displays.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "mission/blocks/mission_packages.h"
#include "platform/graphics/blitters.h"
#include "platform/text/fonts.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/text/messages.h"
#include "platform/graphics/render_target.h"
#include "platform/device3d.h"
#include "platform/sound/sound_cues.h"
#include "platform/text/text_wrap.h"
#include "render/view_transform.h"
#include "render/z_mask.h"
#include "shell/mission/camera_keys.h"
#include "command_panel.h"
#include "shell/mission/mission_frame.h"
#include "shell/mission/mission_interface.h"
#include "shell/mission/mouse_orders.h"
#include "shell/mission/mouse_selection.h"
#include "shell/mission/mouse_selection_internal.h"
#include "panel_art.h"
#include "panel_services.h"
#include "shell/shell_globals.h"
#include "units/statistics.h"
#include "units/groups/task_forces.h"
#include "units/unit_services.h"
#include "view/view_requests.h"
#include "world/behaviour_table.h"
#include "world/orders/issue_order.h"
#include "world/map/map_bounds.h"
#include "world/orders/order_codes.h"
#include "world/orders/order_interface.h"
#include "world/map/overlay_store.h"
#include "world/objects/resource_record.h"
#include "world/orders/selection.h"
#include "world/world_tick.h"

using namespace sel;

int32_t gResourceListPackage = 0;
int32_t gTargetListScroll = 0;
int32_t gResourceList[OBJECT_SLOTS];
int32_t gResourceListCount = 0;

namespace {

constexpr int32_t CUE_UNMARK = 26;
constexpr int32_t CUE_LIST = 27;
constexpr int32_t CUE_TARGET = 52;
constexpr int32_t ARMOR_PAIRED = 47;
constexpr int32_t ARMOR_HIDDEN_A = 24;
constexpr int32_t ARMOR_HIDDEN_B = 25;
constexpr int32_t ARMOR_PASSENGER_GUN = 12;
constexpr int32_t STATE_SUPPLYING = 2;
constexpr int32_t STATE_UNLOADING = 4;
constexpr uint32_t CONTROL_LIFTED = 0x4;

// Refilled by CollectListTargets on each run of the target list; only the first gTargetCount
// entries are current.
int32_t gTargets[OBJECT_SLOTS];
int32_t gTargetCount = 0;

bool CtrlHeld() { return IsKeyDown(VK_CONTROL) != 0; }

// Negative when there is no usable carrier, so callers test for >= 0 before indexing gObjects with
// it.
int32_t CarrierOf(int32_t obj) { return LinkedSlot(gObjects[obj].carrier); }

// A leader of 0 or less counts as no task force. The resource list uses this to show a force once,
// through its leader.
bool IsLeaderOrFree(int32_t obj) {
  const int32_t leader = GetTaskForceLeader(obj);
  return leader <= 0 || leader == obj;
}

// Fills the grid column by column, three rows deep: entry 4 is column 1, row 1, at offsets 543,
// 514. The 21 shown entries make seven columns.
void EntryRect(int32_t e, int32_t* x, int32_t* y) {
  *x = gPanelOffsetX + 507 + (e / 3) * 36;
  *y = gPanelOffsetY + 484 + (e % 3) * 30;
}

void Glyph(const char* letter, int32_t x, int32_t y) {
  SetFont(7, 256, 256, 256);
  DrawTextTranslucent(letter, x, y);
}

// An object that is carried gets its top carrier's name after its own. The first name is copied
// before the second lookup, so the result holds even if both lookups share a buffer.
void NameText(int32_t obj, char* out, int32_t size) {
  char name[96];
  std::snprintf(name, sizeof name, "%s", GetObjectInfoRecord(obj));
  if (gObjects[obj].carrier == 0) {
    std::snprintf(out, static_cast<size_t>(size), "\x80\xE0\xE0\xE0%s:", name);
  } else {
    std::snprintf(out, static_cast<size_t>(size), "%s:\x80\xE8\xE8\xE8 %s", name, GetTopCarrierInfoRecord(obj));
  }
}

// The first matching state wins: unloading hides a take-off, and a take-off hides a landing. With
// none of them the plain name is shown.
void StatusText(int32_t obj, char* out, int32_t size) {
  const char* key = nullptr;
  if (gObjects[obj].transportState == STATE_UNLOADING) key = "Unloading:";
  else if (RunsBehaviour(obj, PLANE_TAKE_OFF) || RunsBehaviour(obj, HELI_TAKE_OFF)) key = "Taking Off";
  else if (RunsBehaviour(obj, LAND_AT_BASE)) key = "Landing:";
  if (key == nullptr) {
    NameText(obj, out, size);
    return;
  }
  char label[64];
  std::snprintf(label, sizeof label, "%s", LookUpMessage(key));
  std::snprintf(out, static_cast<size_t>(size), "%s\x80\xE8\xE8\xE8 %s", label, GetObjectInfoRecord(obj));
}

// Draws at most one letter per entry, so the order of the tests is the priority: a paired
// passenger or its carrier, then anything loaded, unloading or carried, then a busy unit. An idle
// unit gets no letter, only the ammunition bar if its homeBehaviour is 1 or 2.
void DrawEntryGlyphs(int32_t obj, int32_t x, int32_t y) {
  const ObjectRecord& o = gObjects[obj];
  const ResourceRecord* r = Res(obj);
  const int32_t carrier = CarrierOf(obj);
  const bool pickup = o.primaryCommand == ROLE_PICKUP;
  // May be negative, so it is tested before ArmorOf uses it as an index.
  const int32_t first = FirstPassenger(obj);
  if ((pickup && o.passengerCount == 1 && first >= 0 && ArmorOf(first) == ARMOR_PAIRED) ||
      (r && r->armor == ARMOR_PAIRED && carrier >= 0 && gObjects[carrier].passengerCount == 1)) {
    Glyph("C", x + 12, y + 24);
    return;
  }
  if ((pickup && o.passengerCount > 0) || o.transportState == STATE_UNLOADING || o.carrier != 0) {
    Glyph("B", x + 12, y + 24);
    return;
  }
  if (!IsUnitIdle(obj) || o.transportState == STATE_SUPPLYING) {
    // With airAmmo at 0 or above 30 a busy unit gets neither the bar nor the patrol letter, and
    // falls back to F or A.
    const bool armedAirborne = gPlacements[obj].altitude >= 1 && o.airAmmo >= 1 && o.airAmmo <= 30 &&
                               o.buildType != 0 && o.primaryCommand != ROLE_BUILD;
    if (armedAirborne && RunsBehaviour(obj, PATROL_AROUND)) Glyph("E", x + 12, y + 24);
    else Glyph((o.flags & OBJ_FLAG_TICK_MARK_B) ? "F" : "A", x + 12, y + 24);
    if (armedAirborne && o.transportState == 0) DrawAirAmmoBar(obj, x + 3, y + 21, 28);
    return;
  }
  if (o.homeBehaviour == 1 || o.homeBehaviour == 2) DrawAirAmmoBar(obj, x + 3, y + 21, 28);
}

// Derives the selection mode from the marks that remain, so it must run after the marks change. If
// two units are marked and a click unmarks one, the count is 1 and the other becomes the single
// selection. With two or more, gMultiSelection stays as ClickEntry left it and only target picking
// ends.
void CountMarksAfterClick() {
  int32_t marked = 0, last = -1;
  for (int32_t i = FirstDynamicSlot(); i < ObjectLoopEnd(); ++i)
    if (gObjects[i].resourceIndex >= 0 && gObjects[i].selectionMark > 0) {
      ++marked;
      last = i;
    }
  if (marked == 0) {
    gSelectedObject = -1;
    gMultiSelection = 0;
    gTargetPickMode = 0;
  } else if (marked == 1) {
    gMultiSelection = 0;
    gSelectedObject = last;
    SetMark(last, MARK_SELECTED);
  } else {
    gTargetPickMode = 0;
  }
}

void ClickEntry(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  // While a unit is being picked, the click only answers the pick; marks and selection stay as
  // they are.
  if (gUnitPick) {
    gUnitPick = obj + 1;
    UpdateCommandPanel(0);
    return;
  }
  if (o.selectionMark <= 0) {
    if (!CtrlHeld()) {
      MakeSingleSelection(obj, true);
    } else {
      // Only these commands may join a multiple selection, a pickup unit only with something in
      // weapon slot 3 or 4. For other units a Ctrl click adds no mark.
      const int32_t c = o.primaryCommand;
      const bool joins = c == 0 || c == ORDER_ATTACK || c == ORDER_MOVE || c == 30 ||
                         (c == ROLE_PICKUP && (o.slotWeapon[3] > 0 || o.slotWeapon[4] > 0));
      if (joins) {
        // Provisional: if this turns out to be the only marked unit, CountMarksAfterClick changes
        // it back to a single selection.
        gMultiSelection = MARK_SELECTED;
        gSelectedObject = -1;
        SetMark(obj, MARK_SELECTED);
      }
    }
  } else {
    SetMark(obj, 0);
    if (gSelectedObject == obj) gSelectedObject = -1;
    Cue(CUE_UNMARK);
  }
  CountMarksAfterClick();
}

// Each arrow works, and is drawn, only under the mouse and while there is more to show on its
// side. That keeps the scroll between 0 and count - 21: with 30 entries the down arrow stops at 9.
// The button is read as held, so the list moves one entry per run while it stays down.
void ListArrows(int32_t* scroll, int32_t count, int32_t drawn) {
  const int32_t X = gPanelOffsetX, Y = gPanelOffsetY;
  ImageRecord* up = PanelImage(PANEL_IMAGE_LIST_UP);
  ImageRecord* down = PanelImage(PANEL_IMAGE_LIST_DOWN);
  // Without its picture an arrow still has a 16 by 16 area that scrolls.
  const int32_t w = up ? static_cast<int32_t>(up->width) : 16, h = up ? static_cast<int32_t>(up->height) : 16;
  const bool held = (gMouseButtons & MOUSE_LEFT) != 0;
  if (*scroll > 0 && IsMouseInRect(X + 764, Y + 499, X + 764 + w - 1, Y + 499 + h - 1)) {
    if (drawn && up) BlitImageKeyed(up, X + 764, Y + 499);
    if (held) --*scroll;
  }
  if (*scroll + LIST_SHOWN_ENTRIES < count && IsMouseInRect(X + 764, Y + 552, X + 764 + w - 1, Y + 552 + h - 1)) {
    if (drawn && down) BlitImageKeyed(down, X + 764, Y + 552);
    if (held) ++*scroll;
  }
}

// The spotted enemies the single selection may attack, in slot order.
int32_t CollectListTargets() {
  // Stays -1 without a usable single selection, so no attacker is passed to the collection.
  const int32_t attacker = SingleSelected() && Used(gSelectedObject) ? gSelectedObject : -1;
  gTargetCount = CollectSpottedEnemies(gTargets, OBJECT_SLOTS, SPOTTED_LEADERS_BY_LOOKUP, attacker);
  return gTargetCount;
}

void TargetClicked(int32_t entry) {
  int32_t target = entry;
  const ObjectRecord& t = gObjects[entry];
  // An object standing on a carrier's deck is not attacked itself; the order goes to the carrier.
  if (t.carrier != 0 && t.onDeck != 0 && CarrierOf(entry) >= 0) target = CarrierOf(entry);
  Cue(CUE_TARGET);
  gLastAttackTarget = target;
  if (gMultiSelection > 0) {
    OrderMultiSelectionAttack(target);
    UpdateTaskForcePanel(0);
  }
  if (!SingleSelected() || !Used(gSelectedObject)) return;
  ObjectRecord& u = gObjects[gSelectedObject];
  // A lifted unit is put at its cruise altitude with no vertical speed before the order is issued,
  // so that it does not start from the lifted state.
  if (u.controlFlags & CONTROL_LIFTED) {
    u.controlFlags &= ~CONTROL_LIFTED;
    u.velocityZ = 0.0f;
    gPlacements[gSelectedObject].altitude = static_cast<int16_t>(u.cruiseAltitude);
  }
  // Only an armed target pick turns the click into an attack by the single unit. Any other click
  // on a target drops the selection.
  if (gTargetPickMode == 1) {
    u.moveGroup = 0;
    gSpeakOnNextOrder = 1;
    IssueOrder(gSelectedObject, Trunc(gPlacements[target].x), Trunc(gPlacements[target].y), target, ORDER_ATTACK);
    gAttackOrdered = 1;
  } else {
    gSelectedObject = -1;
    ClearSelectionMarks(MARK_SELECTED);
    Cue(CUE_TARGET);
  }
  gTargetPickMode = 0;
  UpdateCommandPanel(0);
}

}  // namespace

void ResetPanelDisplays() {
  gResourceListPackage = 0;
  gTargetListScroll = 0;
  gResourceListCount = 0;
  gTargetCount = 0;
}

// Each test can only reject, so a unit is listed when it passes them all. Ctrl relaxes the
// package, flying carrier and assigned transport tests, but it also hides passenger guns.
bool QualifiesForResourceList(int32_t i) {
  const ObjectRecord& o = gObjects[i];
  if (i < gLodgmentCount || o.resourceIndex < 0 || gPlacements[i].side != SIDE_LOCAL) return false;
  const ResourceRecord* r = Res(i);
  if (r == nullptr) return false;
  const int32_t cls = gSelectionCycleType;
  // Lodge transports count as air units, but only while the game is paused.
  if (!(r->type == cls || (cls == RESOURCE_AIR && r->type == RESOURCE_LODGETRANSPORT && gPaused != 0))) return false;
  const int32_t state = o.transportState;
  if (!(state == 0 || state == STATE_UNLOADING || (state == STATE_SUPPLYING && o.primaryCommand == ROLE_SUPPLY)))
    return false;
  const bool ctrl = CtrlHeld();
  const int32_t carrier = CarrierOf(i);
  // The unit that is picking, and any marked unit, cannot be picked. A pickup unit cannot pick one
  // that is already aboard something.
  if (gUnitPick) {
    if (o.selectionMark > 0 || i == gSelectedObject) return false;
    if (Used(gSelectedObject) && gObjects[gSelectedObject].primaryCommand == ROLE_PICKUP && o.carrier != 0) return false;
  } else {
    if (gResourceListPackage >= 3 && o.packageIndex != gResourceListPackage && !ctrl) return false;
    // Passengers of a carrier in flight are hidden unless Ctrl is held. In pick mode this test and
    // the package filter are skipped.
    if (carrier >= 0 && gPlacements[carrier].altitude > 1 && gObjects[carrier].transportState == 0 && !ctrl)
      return false;
  }
  // Ctrl does not lift this one: passengers stay hidden while their carrier's transport state is 3
  // or more, unloading included.
  if (carrier >= 0 && gObjects[carrier].transportState >= 3) return false;
  if (!IsLeaderOrFree(i)) return false;
  if (RunsBehaviour(i, GLIDE_TO_REST_POINT)) return false;
  if (r->armor == ARMOR_HIDDEN_A || r->armor == ARMOR_HIDDEN_B) return false;
  if (r->armor == ARMOR_PASSENGER_GUN && ctrl) return false;
  // Units with homeBehaviour 1 or 2 stay listed even when they are beyond the margin outside the
  // map.
  if (IsObjectOutsideMap(i, LIST_OUTSIDE_MAP_MARGIN) && o.homeBehaviour != 1 && o.homeBehaviour != 2) return false;
  // Without Ctrl, a unit with an assigned transport is left out in pick mode, and so is a lodge
  // transport that got in under the air class.
  if (o.assignedTransport != 0 && !ctrl) {
    const bool chosen = gResourceListPackage < 3 || o.packageIndex == gResourceListPackage;
    if (!(gPlacements[i].side == SIDE_LOCAL && gUnitPick == 0 && r->type == cls && chosen)) return false;
  }
  return true;
}

void SortResourceList(int32_t* list, int32_t n) {
  // The first bubble sort swaps neighbours when the earlier package index is
  // lower (unsigned): a full bubble sort is a stable sort, highest first.
  std::stable_sort(list, list + (n > 0 ? n : 0), [](int32_t a, int32_t b) {
    // The unsigned comparison puts a negative package index before all others.
    return static_cast<uint32_t>(gObjects[a].packageIndex) > static_cast<uint32_t>(gObjects[b].packageIndex);
  });
  // Not an ordering: a later plain object moves before any entry of a
  // higher resource index, package members included.
  bool allPlain = true;
  for (int32_t k = 0; k < n && allPlain; ++k) allPlain = gObjects[list[k]].packageIndex < 3;
  if (allPlain) {
    // With no package member the passes are a whole bubble sort on the
    // resource index, which is stable: the stable sort gives the same list
    // without its square cost (a big army lists a thousand units a frame).
    std::stable_sort(list, list + (n > 0 ? n : 0),
                     [](int32_t a, int32_t b) { return gObjects[a].resourceIndex < gObjects[b].resourceIndex; });
    return;
  }
  // Package members are never moved forward, only passed. Take P (package 5, resource 9), a
  // (plain, 4) and b (plain, 2): the first pass gives a, b, P and the second b, a, P. If P had
  // resource 1, no plain unit could pass it and the result would be P, b, a.
  for (int32_t k = 1; k < n; ++k) {
    bool swapped = false;
    for (int32_t j = 1; j <= n - k; ++j)
      if (gObjects[list[j]].packageIndex < 3 && gObjects[list[j]].resourceIndex < gObjects[list[j - 1]].resourceIndex) {
        const int32_t t = list[j];
        list[j] = list[j - 1];
        list[j - 1] = t;
        swapped = true;
      }
    // A pass that swaps nothing leaves the list as it found it, and every
    // later pass reads a part of that same list.
    if (!swapped) break;
  }
}

// Run on every collection, because the list can shrink under an old scroll: with 30 entries a
// scroll of 12 becomes 9. Up to 20 entries always start at 0.
int32_t ListFirstShown(int32_t count, int32_t* scroll) {
  if (count <= 20) {
    *scroll = 0;
    return 0;
  }
  if (*scroll > count - LIST_SHOWN_ENTRIES) *scroll = count - LIST_SHOWN_ENTRIES;
  if (*scroll < 0) *scroll = 0;
  return *scroll;
}

void DrawResourceListPanel(int32_t drawn) {
  // Cleared first, so an entry no longer under the mouse does not stay on the information page.
  gResourceListHover = 0;
  if (gSelectionCycleType == 0) gSelectionCycleType = RESOURCE_LAND;
  gResourceListCount = 0;
  for (int32_t i = FirstDynamicSlot(); i < ObjectLoopEnd(); ++i)
    if (QualifiesForResourceList(i)) gResourceList[gResourceListCount++] = i;
  SortResourceList(gResourceList, gResourceListCount);
  const int32_t first = ListFirstShown(gResourceListCount, &gResourceListScroll);
  // The click is kept until the loop ends, since ClickEntry changes the marks and selection the
  // loop reads; the whole grid is drawn from one state.
  int32_t clicked = -1;
  for (int32_t e = 0; e < LIST_SHOWN_ENTRIES && first + e < gResourceListCount; ++e) {
    const int32_t obj = gResourceList[first + e];
    const ObjectRecord& o = gObjects[obj];
    int32_t x, y;
    EntryRect(e, &x, &y);
    if (drawn) {
      DrawPanelPicture(o.resourceIndex, obj, x, y, 32, 24);
      // Reserved in the z-mask, so that with hardware 3D the models queued
      // for the frame stay behind the entry, as the software path's models,
      // drawn before it, lie under it (at 640 x 480 the list stands over the view).
      ReserveZMaskRect(x, y, 32, 24);
      DrawEntryGlyphs(obj, x, y);
      if (o.selectionMark > 0) AdjustRectRGB(x, y, 32, 24, -8, -2, -8);
    }
    const int32_t carrier = CarrierOf(obj);
    // A unit whose carrier is itself being carried is dimmed and lettered D. Skipping the rest
    // means it cannot be hovered or clicked, except in pick mode.
    if (!gUnitPick && carrier >= 0 && gObjects[carrier].carrier != 0) {
      if (drawn) {
        AdjustRectRGB(x, y, 32, 24, -8, -8, -8);
        Glyph("D", x + 12, y + 12);
      }
      continue;
    }
    if (!IsMouseInRect(x, y, x + 31, y + 23)) continue;
    gResourceListHover = gHoverOwnObject = gTargetMarkerObject = obj + 1;
    gTargetMarkerX = Trunc(gPlacements[obj].x);
    gTargetMarkerY = Trunc(gPlacements[obj].y);
    StatusText(obj, gHoverText, sizeof gHoverText);
    gHoverTextShown = 1;
    // A right click moves the camera to the unit and leaves the selection alone.
    if (gMouseClicks & MOUSE_RIGHT) {
      gCameraX = Trunc(gPlacements[obj].x);
      gCameraY = Trunc(gPlacements[obj].y);
      Cue(CUE_LIST);
    }
    if (gMouseClicks & MOUSE_LEFT) {
      Cue(CUE_LIST);
      if (drawn) AdjustRectRGB(x, y, 32, 24, -6, 12, -6);
      clicked = obj;
    } else if (drawn) {
      AdjustRectRGB(x, y, 32, 24, 12, -6, -6);
    }
  }
  if (clicked >= 0) ClickEntry(clicked);
  ListArrows(&gResourceListScroll, gResourceListCount, drawn);
}

void DrawSelectionPanel(int32_t drawn, int32_t shown) {
  // An armed target pick brings the list up even when the caller does not ask for it.
  if (!gTargetPickMode && !shown) return;
  const int32_t X = gPanelOffsetX, Y = gPanelOffsetY;
  SetTextShading(1);
  const int32_t count = CollectListTargets();
  if (drawn) {
    if (ImageRecord* frame = PanelImage(PANEL_IMAGE_TARGET_FRAME)) BlitImage(frame, X + 504, Y + 463);
  }
  const int32_t first = ListFirstShown(count, &gTargetListScroll);
  int32_t clicked = -1;
  for (int32_t e = 0; e < LIST_SHOWN_ENTRIES && first + e < count; ++e) {
    const int32_t obj = gTargets[first + e];
    int32_t x, y;
    EntryRect(e, &x, &y);
    if (drawn) {
      // A lodgment shows its overlay, a unit its type's picture.
      DrawPanelPicture(gObjects[obj].resourceIndex, obj, x, y, 32, 24);
      ReserveZMaskRect(x, y, 32, 24);
      if (gObjects[obj].selectionMark > 0) AdjustRectRGB(x, y, 32, 24, -8, -2, -8);
    }
    if (!IsMouseInRect(x, y, x + 31, y + 23)) continue;
    gHoverTarget = gHighlightObject = obj + 1;
    gHighlightX = Trunc(gPlacements[obj].x);
    gHighlightY = Trunc(gPlacements[obj].y);
    NameText(obj, gHoverText, sizeof gHoverText);
    gHoverTextShown = 1;
    if (gMouseClicks & MOUSE_RIGHT) {
      gCameraX = gHighlightX;
      gCameraY = gHighlightY;
      Cue(CUE_LIST);
    }
    if (gMouseClicks & MOUSE_LEFT) clicked = obj;
    else if (drawn) AdjustRectRGB(x, y, 32, 24, 12, -6, -6);
  }
  // Handled after the loop because it may clear selection marks that the entries are drawn from.
  if (clicked >= 0) TargetClicked(clicked);
  // Holding the right button anywhere over the grid, gaps included, cancels a unit pick, a target
  // pick and the pending command.
  if ((gMouseButtons & MOUSE_RIGHT) && IsMouseInRect(X + 507, Y + 484, X + 759, Y + 574))
    gUnitPick = gTargetPickMode = gPendingCommand = 0;
  // Must come after TargetClicked, which ends the target pick: with Shift held the pick is armed
  // again at once, so several targets can be clicked in turn.
  if ((gMouseButtons & MOUSE_LEFT) && IsKeyDown(VK_SHIFT) && IsMouseInRect(X + 507, Y + 484, X + 759, Y + 574)) {
    gTargetPickMode = 1;
    gPendingCommand = PENDING_TARGET_PICK;
  }
  ListArrows(&gTargetListScroll, count, drawn);
  SetTextShading(0);
}

// "HeavyTank_A1" becomes Heavy, Tank and A1, three lines. The A starts no further line because the
// character before it is the underscore, not a lower-case letter.
int32_t SplitTitle(const char* name, char* out, int32_t size) {
  if (size <= 0) return 0;
  int32_t n = 0, lines = 1;
  char prev = '\0';
  for (const char* c = name; *c && n < size - 1; ++c) {
    const char ch = *c;
    if (ch == ' ' || ch == '_' || ch == '-') {
      // A leading separator, or a second one in a row, adds no empty line.
      if (n > 0 && out[n - 1] != '\n') {
        out[n++] = '\n';
        ++lines;
      }
      prev = ch;
      continue;
    }
    // This branch writes two characters, so it needs one more free byte than the loop checks for,
    // to leave room for the terminator.
    if (ch >= 'A' && ch <= 'Z' && prev >= 'a' && prev <= 'z' && n < size - 2) {
      out[n++] = '\n';
      ++lines;
    }
    out[n++] = ch;
    prev = ch;
  }
  out[n] = '\0';
  // A separator at the end has opened a line that stays empty, so it is taken back. A name of
  // separators only gives 0 lines.
  if (n > 0 && out[n - 1] == '\n') {
    out[--n] = '\0';
    --lines;
  }
  return n == 0 ? 0 : lines;
}

// One rank for every eight kills of both kinds together, capped at 2: 5 and 6 make 11, which is
// rank 1, and 16 or more is rank 2. The sum is formed in 32 bits, so two large counters cannot
// overflow.
int32_t KillRank(int16_t kills, int16_t vehicleKills) {
  const int32_t sum = static_cast<int32_t>(kills) + vehicleKills;
  if (sum <= 0) return 0;
  const int32_t r = sum / 8;
  return r > 2 ? 2 : r;
}

const char* KillRankName(int32_t rank) {
  static const char* const kNames[3] = {"Veteran.", "Killer.", "Warrior."};
  return kNames[rank < 0 ? 0 : rank > 2 ? 2 : rank];
}

void DrawUnitInfoPanel(int32_t drawn) {
  const int32_t X = gPanelOffsetX, Y = gPanelOffsetY;
  if (drawn) {
    // Reserved in the z-mask like the other panels, so that with hardware 3D
    // the models queued for the frame stay behind it, as the software path's
    // models, drawn before it, lie under it.
    if (ImageRecord* frame = PanelImage(PANEL_IMAGE_INFO)) BlitImageWithZMask(frame, X + 166, Y + 489);
  }
  int32_t kills = 0;
  int32_t shownUnit = -1;
  if (SingleSelected() && Used(gSelectedObject)) {
    const ObjectRecord& o = gObjects[gSelectedObject];
    // Kept when the selection ends, so the resource list stays on the package of the unit last
    // selected.
    gResourceListPackage = o.packageIndex;
    kills = o.kills;
    shownUnit = gSelectedObject;
    const int32_t p = o.packageIndex;
    // The list's class follows the selected unit's package on each run. Ctrl or an active pick
    // suspends this, so the class shown then stays as it is.
    if (!CtrlHeld() && !gUnitPick && !gTargetPickMode && p >= 0 && p < gPackageCount && p < PACKAGE_SLOTS &&
        gPackages[p].kind > 0)
      gSelectionCycleType = gPackages[p].kind;
  }
  // The unit under the mouse in the resource list takes precedence over the selected one; the kill
  // line below still belongs to the selection.
  if (gResourceListHover > 0 && Used(gResourceListHover - 1)) shownUnit = gResourceListHover - 1;
  const int32_t p = gResourceListPackage;
  const bool package = p >= 3 && p <= 98 && p < gPackageCount && p < PACKAGE_SLOTS;
  ImageRecord* picture = nullptr;
  if (!package) {
    const int32_t cls = gSelectionCycleType;
    picture = PanelImage(cls >= 0 && cls <= 4 ? PANEL_IMAGE_CLASS_0 + cls : PANEL_IMAGE_CLASS_5);
  } else {
    picture = gPackages[p].icon.pixels ? &gPackages[p].icon : PanelImage(PANEL_IMAGE_CLASS_0);
  }
  const int32_t pictureHeight = picture ? static_cast<int32_t>(picture->height) : 0;
  // Everything above also runs undrawn, because the resource list depends on the package and class
  // set there.
  if (!drawn) return;
  SetTextShading(1);
  if (picture) BlitImage(picture, X + 171, Y + 491);
  const char* title = " ";
  if (package) title = gPackages[p].name;
  else if (shownUnit >= 0 && gObjects[shownUnit].packageIndex <= 2 && shownUnit == gResourceListHover - 1)
    title = GetObjectInfoRecord(shownUnit);
  char lines[128];
  const int32_t n = SplitTitle(title, lines, sizeof lines);
  SetFont(10, 40, 115, 190);
  int32_t ty = Y + 503 + pictureHeight;
  char* line = lines;
  for (int32_t k = 0; k < n; ++k) {
    // Cuts the buffer in place, one line at a time, each 11 pixels below the last; the final line
    // has no newline and ends the loop.
    char* end = std::strchr(line, '\n');
    if (end) *end = '\0';
    DrawTextAt(line, X + 171, ty);
    ty += 11;
    if (!end) break;
    line = end + 1;
  }
  const char* help = nullptr;
  if (package && gPackages[p].description) {
    help = gPackages[p].description;
  } else {
    switch (gSelectionCycleType) {
      case RESOURCE_LAND:
        help = "Land resources consist of vehicles and\npersonnel that are used to move over and\nattack on land surfaces.";
        break;
      case RESOURCE_AIR:
        help = "Air resources consist of vehicles and\npersonnel that are used to fly over\nand attack on all surfaces.";
        break;
      case RESOURCE_SEA:
        help = "Sea resources consist of vehicles and\npersonnel that are used to move over\nand attack on all liquid "
               "surfaces.";
        break;
      case RESOURCE_SPECOPS:
        help = "SPECOPS resources consist of vehicles and\npersonnel that are used to do\nspecial operations.";
        break;
      case RESOURCE_LANDBASE:
        help = "Building resources consist of buildings that\ngenerate or deploy energy,\nsupply or new forces.";
        break;
      default: break;
    }
    if (help && !package) help = LookUpMessage(help);
  }
  if (help) {
    char text[1024];
    // The wrapper gets a local copy, not the literal or the package's own text; anything beyond
    // 1023 bytes is cut off.
    std::snprintf(text, sizeof text, "%s", help);
    char* wrapped = WrapTextReflow(text, static_cast<int32_t>(std::strlen(text)), 36, 0);
    SetFont(0, 200, 200, 200);
    DrawTextAt(wrapped ? wrapped : text, X + 227, Y + 507);
    // The wrapped text belongs to this function and is freed after drawing. When it is null the
    // unwrapped copy was drawn.
    if (wrapped) FreeMemory(wrapped);
  }
  // The number shown is kills alone, while the rank counts both kinds: 3 kills and 6 vehicle kills
  // show 3 with the rank for 9, Killer. With kills at 0 the line is left out.
  if (kills != 0 && SingleSelected() && Used(gSelectedObject)) {
    const ObjectRecord& o = gObjects[gSelectedObject];
    char label[64];
    std::snprintf(label, sizeof label, "%s", LookUpMessage("Confirmed kills:"));
    char rank[64];
    std::snprintf(rank, sizeof rank, "%s", LookUpMessage(KillRankName(KillRank(o.kills, o.vehicleKills))));
    char text[160];
    std::snprintf(text, sizeof text, "%s %d,  %s", label, kills, rank);
    SetFont(0, 40, 115, 190);
    DrawTextAt(text, X + 171, Y + 591);
  }
  SetTextShading(0);
}
