/*
 * Runs the panel of the selected producer. UpdateDeployPanel picks one of three views (formation
 * menu, unit information, production grid) and handles input and drawing in the same pass, so
 * clicks and hotkeys work even when drawn is 0. For the grid it bounds the build list, tests each
 * cell for availability, supply and queue room, and hands a click or hotkey to OrderDeployItem.
 * Deliveries stay in gDeliveries; ListProducerDeliveries only gathers the record numbers of one
 * producer into gProducerDeliveries, and each call overwrites the last result. Scroll, hover slot
 * and last unit persist between passes so that changes can be noticed.
 */
#include "deploy_panel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "mission/blocks/build_lists.h"
#include "mission/blocks/mission_packages.h"
#include "net/net_services.h"
#include "platform/graphics/blitters.h"
#include "platform/text/fonts.h"
#include "platform/input.h"
#include "platform/text/messages.h"
#include "platform/sound/sound_cues.h"
#include "platform/graphics/targa.h"
#include "platform/trace.h"
#include "shell/mission/camera_keys.h"
#include "command_panel.h"
#include "shell/mission/mission_frame.h"
#include "shell/mission/mission_interface.h"
#include "shell/mission/mouse_selection.h"
#include "shell/mission/mouse_selection_internal.h"
#include "panel_art.h"
#include "panel_displays.h"
#include "panel_services.h"
#include "production_rules.h"
#include "shell/shell_globals.h"
#include "unit_counts.h"
#include "units/groups/formations.h"
#include "units/unit_services.h"
#include "view/clock_gauges.h"
#include "view/formation_menu.h"
#include "view/view_requests.h"
#include "world/orders/issue_order.h"
#include "world/map/map_bounds.h"
#include "world/objects/objects.h"
#include "world/orders/order_codes.h"
#include "world/objects/resource_record.h"
#include "world/orders/selection.h"
#include "world/map/terrain_query.h"
#include "world/world_tick.h"

using namespace sel;

// Fifteen letters and the closing null fill the array, which is why the hotkey loop stops at 15.
const char kDeployHotkeys[16] = "QWERTASDFGZXCVB";

int32_t gDeployScroll = 0;
int32_t gDeployLastUnit = -1;
// A position in the visible grid, not in the build list; -1 when no available cell is under the
// mouse.
int32_t gDeployHoverSlot = -1;
// Indices into gDeliveries, of which only the first gProducerDeliveryCount are valid.
int32_t gProducerDeliveries[DELIVERY_SLOTS];
int32_t gProducerDeliveryCount = 0;

namespace {

constexpr int32_t CUE_CANCEL = 26;
constexpr int32_t CUE_SCROLL = 28;
constexpr int32_t CUE_ORDER = 29;
// The answer of CheckBuildRequirements that lets a replacement be ordered at the producer's own
// position.
constexpr int32_t REPLACE_NEAR = 5;

bool Delivered(int32_t kind) { return DeliveryModeOfKind(kind) >= 0; }

// An item reference is a package index in the low 15 bits when the flag is set, and a resource
// index otherwise. Package 0 is valid but resource 0 is not. Indexing gPackages or gResources
// needs this check first, because the number may lie outside the tables.
bool ValidRef(int32_t t) {
  if (t & DELIVERY_PACKAGE_FLAG) {
    const int32_t p = t & 0x7FFF;
    return p < gPackageCount && p < PACKAGE_SLOTS;
  }
  return t > 0 && t < gResourceCount;
}

const char* ItemName(int32_t t) {
  if (!ValidRef(t)) return "";
  if (t & DELIVERY_PACKAGE_FLAG) return gPackages[t & 0x7FFF].name;
  return gResources[t].description;
}

// The second argument tells DrawPanelPicture which kind of number the first one is: -2 goes with a
// package index, -1 with a resource index.
void DrawItemPicture(int32_t t, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (!ValidRef(t)) return;
  if (t & DELIVERY_PACKAGE_FLAG) {
    DrawPanelPicture(t & 0x7FFF, -2, x, y, w, h);
  } else {
    DrawPanelPicture(t, -1, x, y, w, h);
  }
}

// A record with item 0 is free, so it is not counted even if its side still matches.
int32_t DeliveriesOfSide(int32_t side) {
  int32_t n = 0;
  for (const DeliveryRecord& d : gDeliveries) n += d.item != 0 && d.side == side;
  return n;
}

// 1 when the item may be ordered now: available, room in the queue, and the
// side can pay (or, with Shift, a built item that is paid for as it rises).
bool Orderable(int32_t unit, int32_t entry, int32_t queued, bool available) {
  if (!available || queued >= DEPLOY_QUEUE_LIMIT) return false;
  const BuildEntryRecord& e = gBuildEntries[entry];
  if (e.number <= GetSideSupply(unit)) return true;
  return IsKeyDown(VK_SHIFT) && !Delivered(e.mode);
}

// Build terrain 0 accepts terrain codes 3 to 8, 13 and 14, and build terrain 2 accepts only 10.
// For any other build terrain the deployment point cannot be moved.
bool SuitsDeployTerrain(int32_t buildTerrain, int32_t terrain) {
  if (buildTerrain == 0) return (terrain >= 3 && terrain <= 8) || terrain == 13 || terrain == 14;
  if (buildTerrain == 2) return terrain == 10;
  return false;
}

// The rally point moves only on a left click with Ctrl or Shift down, over suitable ground with no
// object there, and with no command pending or build order just given. Otherwise the stored point
// is simply shown again.
void DeploymentPoint(int32_t unit, const ResourceRecord& r) {
  ObjectRecord& o = gObjects[unit];
  gShowDeployMarker = 1;
  if (gBaseLeftHeld && (IsKeyDown(VK_CONTROL) || IsKeyDown(VK_SHIFT)) &&
      IsPointOverObject(gMouseWorldX, gMouseWorldY, 32, 0) == 0 &&
      SuitsDeployTerrain(r.buildTerrain, GetTerrainTypeAt(gMouseWorldX, gMouseWorldY)) &&
      (gMouseClicks & MOUSE_LEFT) && gPendingCommand == 0 && gBuildOrderGiven == 0) {
    o.rallyX = gMouseWorldX;
    o.rallyY = gMouseWorldY;
  }
  gDeployPointX = o.rallyX;
  gDeployPointY = o.rallyY;
}

// Without an image an arrow keeps a 16 x 16 click area. One step is 5 items, a full grid row, and
// the offset must stay below itemCount: with 12 items it goes 0, 5, 10 and then stops, since 15 is
// past the end.
void Arrows(int32_t itemCount, int32_t drawn) {
  const int32_t X = gPanelOffsetX, Y = gPanelOffsetY;
  ImageRecord* up = PanelImage(PANEL_IMAGE_DEPLOY_UP);
  ImageRecord* down = PanelImage(PANEL_IMAGE_DEPLOY_DOWN);
  const int32_t uw = up ? static_cast<int32_t>(up->width) : 16, uh = up ? static_cast<int32_t>(up->height) : 16;
  const int32_t dw = down ? static_cast<int32_t>(down->width) : 16, dh = down ? static_cast<int32_t>(down->height) : 16;
  const bool click = (gMouseClicks & MOUSE_LEFT) != 0;
  if (IsMouseInRect(X + 432, Y + 505, X + 432 + uw - 1, Y + 505 + uh - 1)) {
    if (drawn && up) BlitImageKeyed(up, X + 432, Y + 505);
    if (click && gDeployScroll - DEPLOY_SCROLL_STEP >= 0) {
      gDeployScroll -= DEPLOY_SCROLL_STEP;
      Cue(CUE_SCROLL);
    }
  }
  if (IsMouseInRect(X + 432, Y + 559, X + 432 + dw - 1, Y + 559 + dh - 1)) {
    if (drawn && down) BlitImageKeyed(down, X + 432, Y + 559);
    if (click && gDeployScroll + DEPLOY_SCROLL_STEP < itemCount) {
      gDeployScroll += DEPLOY_SCROLL_STEP;
      Cue(CUE_SCROLL);
    }
  }
}

void DrawDeliveries(int32_t unit, int32_t drawn) {
  const int32_t X = gPanelOffsetX, Y = gPanelOffsetY;
  // Listed before the early return, so gProducerDeliveries is refreshed even while a target is
  // being picked.
  const int32_t n = ListProducerDeliveries(unit);
  if (gTargetPickMode) return;
  for (int32_t k = 0; k < n && k < DEPLOY_QUEUE_LIMIT; ++k) {
    const int32_t rec = gProducerDeliveries[k];
    const DeliveryRecord& d = gDeliveries[rec];
    const int32_t x = X + 507 + 36 * k, y = Y + 544;
    if (drawn) {
      DrawItemPicture(d.item, x, y, 32, 24);
      // The clock frame grows as the delivery nears: with delay 10 and remaining 5 it is 17 - 8.5,
      // cut to 8. A delivery still waiting behind others (remaining above delay) stays at frame 0,
      // and the delay test also prevents a division by 0.
      int32_t f = 0;
      if (d.delay > 0 && d.remaining <= d.delay)
        f = static_cast<int32_t>(17.0f - static_cast<float>(d.remaining) / static_cast<float>(d.delay) * 17.0f);
      if (f < 0) f = 0;
      DrawClockFrame(f, x + 16, Y + 556, 0.5f);
    }
    if (!IsMouseInRect(x, y, x + 31, y + 23)) continue;
    std::snprintf(gHoverText, sizeof gHoverText, "%s\x80\xE8\xE8\xE8 %s", LookUpMessage("Deploying:"), ItemName(d.item));
    gHoverTextShown = 1;
    if (gMouseClicks & MOUSE_RIGHT) {
      Cue(CUE_CANCEL);
      CancelDelivery(rec);
      // Stops here because the cancellation has freed a record and shifted times, so the rest of
      // the list gathered above is out of date.
      return;
    }
  }
}

}  // namespace

// The record numbers in gProducerDeliveries may stay, since a count of 0 hides them. A last unit
// of -1 makes the next grid update start at scroll 0.
void ResetDeployPanel() {
  gDeployScroll = 0;
  gDeployLastUnit = -1;
  gDeployHoverSlot = -1;
  gProducerDeliveryCount = 0;
}

int32_t ListProducerDeliveries(int32_t producer) {
  gProducerDeliveryCount = 0;
  if (!Used(producer)) return 0;
  // Deliveries are tied to the producer's uniqueId, not to its slot number.
  const uint32_t id = gObjects[producer].uniqueId;
  const int32_t side = gPlacements[producer].side;
  for (int32_t i = 0; i < DELIVERY_SLOTS; ++i) {
    DeliveryRecord& d = gDeliveries[i];
    if (d.item == 0 || d.remaining == 0 || d.producerKey != id) continue;
    if (d.side != side && side < 3) d.side = side;
    gProducerDeliveries[gProducerDeliveryCount++] = i;
  }
  // By remaining time, equal times in record order: what a stable exchange
  // sort gives, in n log n.
  std::stable_sort(gProducerDeliveries, gProducerDeliveries + gProducerDeliveryCount,
                   [](int32_t a, int32_t b) { return gDeliveries[a].remaining < gDeliveries[b].remaining; });
  return gProducerDeliveryCount;
}

void CancelDelivery(int32_t record) {
  if (record < 0 || record >= DELIVERY_SLOTS) return;
  DeliveryRecord& d = gDeliveries[record];
  if (d.item == 0) return;
  // Supply goes back only for the local side; another side's delivery is dropped without a refund
  // here.
  if (d.side == SIDE_LOCAL) gSideSupply[0] += d.cost;
  const int32_t remaining = d.remaining;
  // With delay 10, a delivery at remaining 25 shifts the later ones by 10, but one at remaining 4
  // shifts them by only 4, the time it would still have taken.
  const int32_t shift = remaining < d.delay ? remaining : d.delay;
  const uint32_t producer = d.producerKey;
  // The record is emptied before the shift, so remaining and producerKey had to be copied first.
  d.item = 0;
  d.remaining = 0;
  ShiftDeliveryTimes(producer, remaining, shift);
}

// Does not test supply, availability or queue room; both callers in the panel do that first.
// Delivered items are ordered at once, replacement and repair become orders when their conditions
// hold, and everything else, including a replacement or repair whose condition fails, leaves
// SLOT_BUILD pending.
void OrderDeployItem(int32_t unit, int32_t entry, int32_t item) {
  ObjectRecord& o = gObjects[unit];
  const BuildEntryRecord& e = gBuildEntries[entry];
  Cue(CUE_ORDER);
  o.buildMenuItem = item;
  const int32_t mode = DeliveryModeOfKind(e.mode);
  const int32_t ux = Trunc(gPlacements[unit].x), uy = Trunc(gPlacements[unit].y);
  if (mode >= 0) {
    const int32_t answer = OrderUnitDelivery(unit, e.resolvedType, e.number, mode);
    TraceEvent("delivery ordered: %s from slot %d, cost %d, mode %d, answer %d", e.typeName, unit, e.number, mode,
               answer);
  } else if (e.mode == BUILD_MODE_REPLACE && CheckBuildRequirements(unit, entry, ux, uy) == REPLACE_NEAR) {
    IssueOrder(unit, ux, uy, unit, ORDER_BUILD);
  } else if (e.mode == BUILD_MODE_REPAIR && gHoverIdleObject > 0 && Used(gHoverIdleObject - 1)) {
    IssueOrder(unit, ux, uy, gHoverIdleObject - 1, ORDER_CHOOSE_PRODUCTION);
  } else {
    gPendingCommand = SLOT_BUILD;
  }
}

void UpdateDeployPanel(int32_t drawn) {
  const int32_t X = gPanelOffsetX, Y = gPanelOffsetY;
  // For a group with the menu open the formation menu takes over the whole panel. An answer of 0
  // means no choice was made, and -1 stands for formation 0, which could not be told apart from it
  // otherwise.
  if (gFormationMenuShown && gMultiSelection > 0) {
    if (drawn) {
      if (ImageRecord* frame = PanelImage(PANEL_IMAGE_INFO)) BlitImage(frame, X + 166, Y + 489);
    }
    const int32_t r = DrawFormationMenu(X + 169, Y + 491, drawn);
    if (r == -1) SetFormation(0);
    else if (r != 0) SetFormation(r);
    return;
  }
  const int32_t unit = gSelectedObject;
  const ResourceRecord* r = Used(unit) ? Res(unit) : nullptr;
  // The list index is checked against both the loaded count and the table size before gBuildLists
  // is read. A unit without a usable list gets the information page instead.
  if (r == nullptr || r->buildingList < 0 || r->buildingList >= gBuildListCount || r->buildingList >= BUILD_LIST_SLOTS) {
    DrawUnitInfoPanel(drawn);
    gBuildOrderGiven = 0;
    return;
  }
  ObjectRecord& o = gObjects[unit];
  if (!IsKeyDown(VK_CONTROL) && gUnitPick == 0 && gTargetPickMode == 0 &&
      (r->type == RESOURCE_LANDBASE || r->type == RESOURCE_BUILDING))
    gSelectionCycleType = RESOURCE_LANDBASE;
  if (r->deploymentA != 0) DeploymentPoint(unit, *r);
  // Cleared only after DeploymentPoint has read it, otherwise the click that gave a build order
  // could also move the rally point.
  gBuildOrderGiven = 0;
  if (unit != gDeployLastUnit) gDeployScroll = 0;
  gDeployLastUnit = unit;
  UpdateProductionAvailability(unit);
  const BuildListRecord& list = gBuildLists[r->buildingList];
  const int32_t count = list.entryCount;
  // The list comes from the mission file: only entries inside the table count.
  int32_t usable = 0;
  // Stops at the first entry outside the table: firstEntry 98 with 5 entries and a
  // gBuildEntryCount of 100 leaves 2 usable.
  while (usable < count && list.firstEntry + usable < gBuildEntryCount && list.firstEntry + usable < BUILD_ENTRY_SLOTS)
    ++usable;
  if (usable == 0) {
    DrawDeliveries(unit, drawn);
    return;
  }
  // The remembered choice may lie outside this list, so it is brought into 0..usable - 1.
  int32_t selection = o.buildMenuItem < 0 ? 0 : o.buildMenuItem >= usable ? usable - 1 : o.buildMenuItem;
  o.buildMenuItem = selection;
  if (gDeployScroll < 0 || gDeployScroll >= usable) gDeployScroll = 0;

  Arrows(usable, drawn);
  CountLocalPlayerUnits();
  // Deliveries under way count toward both totals, so the multiplayer limits below include what
  // has been ordered but has not arrived.
  const int32_t sideDeliveries = DeliveriesOfSide(gPlacements[unit].side);
  gObjectsPlusDeliveries = gLocalObjectCount + sideDeliveries;
  gUnitsPlusDeliveries = gLocalUnitCount + sideDeliveries;

  int32_t hoverSlot = -1;
  const bool click = (gMouseClicks & MOUSE_LEFT) != 0;
  for (int32_t pos = 0; pos < DEPLOY_GRID_ITEMS && gDeployScroll + pos < usable; ++pos) {
    const int32_t item = gDeployScroll + pos;
    const int32_t entry = list.firstEntry + item;
    const BuildEntryRecord& e = gBuildEntries[entry];
    const bool available = IsProductionItemAvailable(entry) != 0;
    const int32_t remainingCount = gRemainingBuildCount;
    // Counted anew for each cell, because an order from an earlier cell in this same pass may have
    // lengthened the queue.
    const int32_t queued = ListProducerDeliveries(unit);
    // Five cells to a row: position 7 is column 2, row 1, which gives X + 273 and Y + 544.
    const int32_t bx = X + 169 + (pos % 5) * 52, by = Y + 491 + (pos / 5) * 53;
    if (drawn) {
      ImageRecord* unknown = UnavailableItemImage();
      if (!available || !ValidRef(e.resolvedType)) {
        if (unknown) BlitImageScaled(unknown, bx, by, 48, 48);
      } else {
        if (e.resolvedType & DELIVERY_PACKAGE_FLAG) {
          DrawItemPicture(e.resolvedType, bx, by, 48, 48);
        } else if (gResources[e.resolvedType].icon.pixels) {
          DrawPanelPicture(e.resolvedType, -1, bx, by, 48, 48);
        } else if (unknown) {
          BlitImageScaled(unknown, bx, by, 48, 48);
        }
        SetFont(0, 240, 240, 240);
        SetTextShadow(1, 1, 1);
        if (ImageRecord* gauge = PanelImage(PANEL_IMAGE_SUPPLY_GAUGE)) BlitImageKeyed(gauge, bx + 4, by + 34);
        char text[32];
        // Supply cost is shown at a fifth of its stored value, so 500 reads "=100".
        std::snprintf(text, sizeof text, "=%d", static_cast<int32_t>(static_cast<float>(e.number) * 0.002f * 100.0f));
        DrawTextAt(text, bx + 12, by + 42);
        int32_t shown = remainingCount;
        // In a network game the count is cut to the room left under the player's cap: 8 with room
        // for 3 shows 3, and a negative room becomes 0, which draws no number.
        if (shown != 0 && gNetMode != 0) {
          const int32_t limit = (e.resolvedType & DELIVERY_PACKAGE_FLAG) ? gNetUnitCap - gUnitsPlusDeliveries
                                                                         : NET_PLAYER_OBJECT_CAP - gObjectsPlusDeliveries;
          if (shown > limit) shown = limit;
          if (shown < 0) shown = 0;
        }
        if (shown != 0) {
          std::snprintf(text, sizeof text, "%d", shown);
          DrawTextAt(text, bx + 44 - TextWidth(text), by + 16);
        }
      }
    }
    const bool hovered = IsMouseInRect(bx, by, bx + 47, by + 47);
    if (hovered && available) {
      std::snprintf(gHoverText, sizeof gHoverText, "\x84\x28\x96\xC0%s", ItemName(e.resolvedType));
      gHoverTextShown = 1;
      hoverSlot = pos;
      // The sound plays once on entering a cell, as gDeployHoverSlot still holds the previous
      // pass's cell until the end of this function.
      if (pos != gDeployHoverSlot) Cue(CUE_SCROLL);
    }
    const bool orderable = hovered && Orderable(unit, entry, queued, available);
    if (orderable) {
      if (drawn) AdjustRectRGB(bx, by, 48, 48, 0, -10, -10);
      if (click) {
        OrderDeployItem(unit, entry, item);
        selection = item;
      }
    } else if (drawn) {
      if (!available) AdjustRectRGB(bx, by, 48, 48, -12, -12, -12);
      else if (e.number > GetSideSupply(unit) || queued >= DEPLOY_QUEUE_LIMIT) AdjustRectRGB(bx, by, 48, 48, -10, -8, -10);
    }
  }

  // Hotkeys are ignored while the chat line is open, so typing cannot order anything. They count
  // from the start of the list, not from the scrolled grid.
  if (!gChatLineOpen && IsKeyDown(VK_MENU)) {
    for (int32_t item = 0; item < usable && item < 15; ++item) {
      if (!WasKeyPressed(kDeployHotkeys[item])) continue;
      const int32_t entry = list.firstEntry + item;
      const BuildEntryRecord& e = gBuildEntries[entry];
      const bool available = IsProductionItemAvailable(entry) != 0;
      const int32_t queued = ListProducerDeliveries(unit);
      const bool affordable = e.number <= GetSideSupply(unit) || (IsKeyDown(VK_SHIFT) && e.mode != BUILD_MODE_SPAWNED);
      if (!available || queued >= DEPLOY_QUEUE_LIMIT || !affordable) continue;
      gDeployScroll = item / 10;
      OrderDeployItem(unit, entry, item);
      selection = item;
    }
  }

  DrawDeliveries(unit, drawn);
  gDeployHoverSlot = hoverSlot;
  // Written back last so that a click or hotkey in this pass replaces the clamped value; the slot
  // is tested again before it is written.
  if (Used(unit)) gObjects[unit].buildMenuItem = selection;
}
