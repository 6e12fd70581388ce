// The single unit's command panel, run once per frame by the mission frame
// (drawn) and again without drawing right after a map click, so that a
// waiting command is completed in the frame of the click.
#include "command_panel.h"

#include <cstdio>
#include <cstring>

#include "mission/blocks/mission_packages.h"
#include "net/net_services.h"
#include "platform/graphics/blitters.h"
#include "platform/text/fonts.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/text/messages.h"
#include "platform/graphics/render_target.h"
#include "platform/sound/sound_cues.h"
#include "platform/graphics/targa.h"
#include "render/view_transform.h"
#include "shell/mission/mission_frame.h"
#include "shell/mission/mission_interface.h"
#include "shell/mission/mouse_orders.h"
#include "shell/mission/mouse_selection.h"
#include "shell/mission/mouse_selection_internal.h"
#include "panel_services.h"
#include "production_rules.h"
#include "shell/shell_globals.h"
#include "shell/mission/waypoint_store.h"
#include "units/unit_classes.h"
#include "units/unit_services.h"
#include "view/status_bars.h"
#include "view/view_requests.h"
#include "world/deliveries.h"
#include "world/orders/issue_order.h"
#include "world/objects/objects.h"
#include "world/orders/order_codes.h"
#include "world/orders/order_interface.h"
#include "world/objects/resource_record.h"
#include "world/orders/selection.h"

using namespace sel;

// The column is the slot, which decides the action; the value is the command code, which picks
// icon, name and hotkey. A value of zero or less hides the button. Row 0 shows slots 1, 3, 4, 5, 6
// and 8, so six buttons. Slot 6 runs the same action whether it carries code 5 or code 19. Column
// 0 must stay hidden, because a pending slot of 0 means that no command waits.
const int32_t kCommandLayouts[PANEL_LAYOUT_ROWS][PANEL_SLOTS] = {
    {-1, 22, -23, 1, 2, 3, 5, -4, 6, -7},     {-1, 22, -23, -1, -2, 3, 5, -4, -6, 12},
    {-1, 22, -23, -1, -2, 3, 5, -4, -6, -7},  {-1, 22, -23, -1, -2, 3, 5, -4, -6, 12},
    {-1, 22, -23, -1, -2, 3, 5, -4, -6, 12},  {-1, 22, -23, 1, 2, 3, 5, -4, -6, -7},
    {-1, 22, -23, 1, 2, 3, 5, -4, -6, 12},    {-1, 22, -23, 1, 2, 3, 5, -4, -6, 12},
    {-1, 22, -23, -1, -2, 3, 5, -4, -6, -7},  {-1, 22, -23, -1, -2, 3, 5, -4, -6, 12},
    {-1, 22, -23, -1, -2, 3, 5, -4, -6, 12},  {-1, 22, -23, 1, 2, 3, 5, -4, -6, -7},
    {-1, 22, -23, 1, 2, 3, 5, -4, -6, 12},    {-1, 22, -23, 1, 2, 3, 5, -4, -6, 12},
    {-1, 22, -23, -1, -2, 3, -5, 18, 21, -7}, {-1, 22, -23, -1, -2, -3, 19, -4, -6, -7},
    {-1, 22, -23, -1, -2, 3, -5, -4, -6, -7}, {-1, 22, -23, 1, -2, 3, 5, 4, -6, -7},
    {-1, 22, -23, -1, -2, 3, 5, -4, -6, -11}, {-1, 22, -23, -1, -2, -3, -5, -4, -6, -11},
    {-1, 22, -23, -1, -2, 3, 5, -4, -6, -24}, {-1, 22, -23, -1, -2, -3, -5, -4, -6, -24},
    {-1, 22, -23, -1, 2, 3, 5, -4, -6, -7},   {-1, 22, -23, -1, 2, -3, -5, -4, -6, -7},
    {-1, 22, -23, 1, -2, -3, -5, -4, -6, -7}, {-1, 22, -23, 1, -2, 3, 5, -4, -6, 12},
    {-1, 22, -23, 1, 2, 3, 5, 4, 6, -7},      {-1, 22, -23, -1, 2, 3, 5, 13, 6, -7},
};

// Indexed by command code, not by slot. The texts double as lookup keys for LookUpMessage, so
// changing one here also changes the key.
const char kCommandNames[PANEL_COMMAND_CODES][PANEL_COMMAND_NAME_SIZE] = {
    "No Command", "Attack", "Patrol in Location", "Move/Base", "Sabotage", "Return To Base", "Support/Protect",
    "Search and Destroy", "Move", "Patrol", "Move", "Build", "Drop", "Suicide Attack", "Move Supply", "Stage",
    "Sabotage", "Drop Supply", "Supply Location", "Quit Supply", "", "Supply A Unit", "Track", "Locate",
    "Deploy a unit", "Locate", "Locate", "Locate", "Locate",
};

// Sized for every code: 25..28 read the terminating zero, never past it.
const char kCommandHotkeys[PANEL_COMMAND_CODES] = " APMSROS   BDS        FLD";

// Holds a slot of the current row, not a command code, and keeps its value between frames until
// the command completes or is cancelled.
int32_t gPendingCommand = 0;
int32_t gPromptBlinkCounter = 0;
int32_t gBuildOrderGiven = 0;
ImageRecord gResInfoImage;

namespace {

// One blink cycle is 16 counts: phases 0 to 6 are blank, 7 to 15 show the text, and the cue sounds
// at phase 7 as the text appears.
constexpr int32_t BLINK_MASK = 15;
constexpr int32_t BLINK_CUE_PHASE = 7;
constexpr int32_t PROMPT_CUE = 5;
constexpr int32_t PROMPT_CUE_VOLUME = 16384;
constexpr int32_t CUE_CANCEL = 26;
constexpr int32_t CUE_BUTTON = 27;
constexpr int32_t CUE_PICTURE = 31;
constexpr int32_t CUE_PROTECT = 32;
constexpr int32_t VK_P = 'P';
constexpr int32_t ARMOR_DROP_LAYER = 46;
constexpr int32_t ARMOR_SABOTEUR = 37;
constexpr int32_t ROLE_FIRE = 30;
constexpr int32_t ROLE_SILO_LAUNCH = 19;
constexpr int32_t STATE_SUPPLYING = 2;
constexpr int32_t STATE_UNLOADING = 4;
constexpr float MOBILE_BUILDER_SPEED = 0.05f;

// Remembers the attempt, not its success, so a missing file is not looked for again on every drawn
// frame.
bool gResInfoTried = false;

const ResourceRecord* TypeRecord(int32_t r) { return r >= 0 && r < gResourceCount ? &gResources[r] : nullptr; }

bool ShiftHeld() { return IsKeyDown(VK_SHIFT) != 0; }

void ClearMouseWorldPoint() { gMouseWorldX = gMouseWorldY = 0; }

// The prompt format: font and colour switch 133 with 192, 1, 1, then the text.
void DrawPromptText(const char* key) {
  char line[160];
  // The percent sign ends the last hex escape. Literal text starting with a hex digit there would
  // be swallowed into the escape.
  std::snprintf(line, sizeof line, "\x85\xC0\x01\x01%s", LookUpMessage(key));
  SetTextShading(1);
  SetTextShadow(1, 1, 1);
  DrawTextAt(line, gRenderTarget.pitch / 2 - 100, 32);
}

// Takes the unit out of its move group, and by default its attack group, before the order is
// issued. The builder's calls pass false because the key has already been cleared by then.
void Order(int32_t unit, int32_t x, int32_t y, int32_t target, int32_t code, bool dropAttackGroup = true) {
  ObjectRecord& o = gObjects[unit];
  if (dropAttackGroup) o.attackGroupKey = -1;
  o.moveGroup = 0;
  IssueOrder(unit, x, y, target, code);
}

// Looks at the first weapon slot only; a layer carried in a later slot does not count.
bool DropsBarriers(const ObjectRecord& o) {
  const ResourceRecord* r = TypeRecord(o.slotWeapon[0]);
  if (r == nullptr) return false;
  return r->type == RESOURCE_BARRIER || r->type == RESOURCE_MORALE || r->armor == ARMOR_DROP_LAYER;
}

bool Armed(const ObjectRecord& o) {
  for (int32_t w : o.slotWeapon)
    if (w > 0) return true;
  return false;
}

// Handles the right click on the picture before the drawn test, so the pass without drawing can
// centre the camera too. Everything after that test is output only.
void HeaderAndPicture(int32_t unit, int32_t drawn) {
  const int32_t X = gPanelOffsetX, Y = gPanelOffsetY;
  const ObjectRecord& o = gObjects[unit];
  SetTextShading(1);
  if (drawn) {
    LoadResInfoImage();
    if (gResInfoImage.pixels) BlitImage(&gResInfoImage, X + 504, Y + 482);
    DrawPanelPicture(o.resourceIndex, unit, X + 507, Y + 484, 32, 24);
    DrawAirAmmoBar(unit, X + 510, Y + 505, 28);
    DrawPassengerIcons(unit, X + 543, Y + 484, 1);
  }
  if (IsMouseClickInRect(X + 507, Y + 484, X + 539, Y + 508, MOUSE_RIGHT)) {
    gCameraX = Trunc(gPlacements[unit].x);
    gCameraY = Trunc(gPlacements[unit].y);
    Cue(CUE_PICTURE);
  }
  if (!drawn) return;
  DrawPanelStatusBars(unit, X + 720, Y + 490);
  SetFont(0, 40, 115, 190);
  // Keeps long names inside the text area. The full-screen clip at the end must be restored, or
  // later drawing would be cut to this rectangle.
  SetClipRect(X + 539, Y + 476, 176, 64);
  char line[200];
  if (o.carrier == 0) {
    std::snprintf(line, sizeof line, "%s:", GetObjectInfoRecord(unit));
    DrawTextAt(line, X + 543, Y + 504);
  } else {
    char name[96];
    // Copied before the carrier's text is fetched, so the line stays right even if both functions
    // were to hand back the same buffer.
    std::snprintf(name, sizeof name, "%s", GetObjectInfoRecord(unit));
    std::snprintf(line, sizeof line, "%s:\n\x80\xE8\x28\x28(%s)", name, GetTopCarrierInfoRecord(unit));
    DrawTextAt(line, X + 543, Y + 492);
  }
  SetClipRect(0, 0, gRenderTarget.pitch, gRenderTarget.height);
}

// While Shift is held, the last command is armed again after it completes. A builder's map click
// clears the pending slot 9, but the last command is still 9, so the next frame sets it pending
// again. Track, patrol, move, return and protect are not repeated, nor is a last value of -1.
void ShiftRearm() {
  const int32_t p = gPendingCommand, last = gLastPanelCommand;
  const bool pendingKeeps = p == SLOT_PATROL || p == SLOT_MOVE || p == SLOT_RETURN || p == SLOT_PROTECT;
  const bool lastKeeps = last == SLOT_TRACK || last == SLOT_PATROL || last == SLOT_MOVE || last == SLOT_RETURN ||
                         last == SLOT_PROTECT || last == PENDING_DESELECT;
  if (ShiftHeld() && !pendingKeeps && !lastKeeps) gPendingCommand = last;
  gLastPanelCommand = gPendingCommand;
}

// Step 14: the preview of the building under the mouse; the state, or -1
// when the side can no longer pay (the pending command is then dropped).
int32_t PlacementPreview(int32_t unit, int32_t entry, int32_t drawn) {
  const BuildEntryRecord& e = gBuildEntries[entry];
  // A delivery package has no resource record, so its size, object mask and build terrain all
  // count as 0 below.
  const ResourceRecord* r = (e.resolvedType & DELIVERY_PACKAGE_FLAG) ? nullptr : TypeRecord(e.resolvedType);
  const int32_t size = r ? r->visualRange : 0;
  gPlacingResource = r ? r->objectMask : 0;
  BlinkPrompt(e.mode == BUILD_MODE_REPAIR ? "Select Unit!" : "Select Location!", drawn, false);
  const int32_t mx = gMouseWorldX, my = gMouseWorldY;
  int32_t state = 0;
  // The first three cases accept only the answer 1, while the ordinary building case accepts any
  // nonzero answer. The cases are tried in order and the first match wins.
  const int32_t req = CheckBuildRequirements(unit, entry, mx, my);
  if (e.mode == BUILD_MODE_REPLACE && req == 1) {
    state = PLACEMENT_REPLACE;
  } else if (e.requirementValues[0] == 10 && req == 1) {
    state = PLACEMENT_ALLOWED;
  } else if (gHoverIdleObject > 0 && e.mode == BUILD_MODE_REPAIR && req == 1) {
    state = PLACEMENT_REPAIR;
  } else if (e.mode != BUILD_MODE_REPLACE && e.mode != BUILD_MODE_REPAIR &&
             CanPlaceSelectedBuilding(unit, mx, my, size, r ? r->buildTerrain : 0) != 0 &&
             CheckBuildRequirements(unit, entry, mx, my) != 0) {
    state = PLACEMENT_ALLOWED;
  } else if (GetSideSupply(unit) < e.number) {
    gTargetPickMode = 0;
    gPendingCommand = 0;
    // With -1 as the last command, ShiftRearm will not bring the dropped command back while Shift
    // is held.
    gLastPanelCommand = -1;
    return -1;
  } else {
    state = PLACEMENT_REFUSED;
  }
  gPlacementState = state;
  gPlacementX = mx;
  gPlacementY = my;
  gSiteMarkerSize = size;
  return state;
}

// Each click adds a point. With P or Shift held and fewer than 16 points the command keeps
// waiting; otherwise the route closes. If the closing click brings the count to 4, the route keeps
// 3 points, while a count of 1 stays 1. Reaching 16 closes the route even with the key held, and
// leaves 15.
void PatrolClick(int32_t unit) {
  AddPlacedWaypoint(gMouseWorldX, gMouseWorldY);
  if ((IsKeyDown(VK_P) || ShiftHeld()) && gWaypointCount < PATROL_POINTS_MAX) {
    gTargetPickMode = 0;
    return;
  }
  // The closing click only ends a route of several points.
  if (gWaypointCount > 1) --gWaypointCount;
  // The x argument carries the waypoint list number plus one, not a map coordinate. The index is
  // read before StoreWaypointList runs; keep that order.
  Order(unit, gWaypointListWriteIndex + 1, 0, 0, ORDER_PATROL);
  StoreWaypointList();
  gPendingCommand = 0;
  gWaypointCount = 0;
  gTargetPickMode = 0;
}

}  // namespace

void ResetCommandPanel() {
  gPromptBlinkCounter = 0;
  gBuildOrderGiven = 0;
}

void LoadResInfoImage() {
  // A missing frame leaves the panel undrawn rather than ending the game.
  if (gResInfoTried) return;
  gResInfoTried = true;
  if (TargaFileExists("data\\tgas\\resinfo.tga")) LoadTarga("data\\tgas\\resinfo.tga", &gResInfoImage);
}

void FreeResInfoImage() {
  FreeMemory(gResInfoImage.pixels);
  // Blanking the record removes the freed pixel pointer, which the header drawing tests before
  // use. Clearing the flag below lets the next LoadResInfoImage read the file again.
  gResInfoImage = ImageRecord{};
  gResInfoTried = false;
}

// Pass count as false when the frame has already been counted, as UpdateCommandPanel does before
// its location prompts. Counting twice would double the speed, and from an even count the phase
// would step from 6 to 8 and never sound the cue.
void BlinkPrompt(const char* key, int32_t drawn, bool count) {
  if (count) ++gPromptBlinkCounter;
  const int32_t phase = gPromptBlinkCounter & BLINK_MASK;
  if (phase == BLINK_CUE_PHASE) PlaySoundCue(PROMPT_CUE, PROMPT_CUE_VOLUME, PROMPT_CUE_VOLUME);
  if (drawn && phase >= BLINK_CUE_PHASE) DrawPromptText(key);
}

void CommandButtonRect(int32_t p, int32_t* x, int32_t* y) {
  *x = gPanelOffsetX + 507 + (p % 7) * 36;
  *y = gPanelOffsetY + 514 + (p / 7) * 30;
}

// Drawing and mouse handling share one loop so that the picture and the clickable area agree.
// Icons are still drawn while a command is pending, but then the result is BUTTON_NONE.
int32_t RunCommandButtons(const int32_t* row, int32_t drawn) {
  int32_t result = BUTTON_NONE;
  int32_t p = 0;
  for (int32_t s = 0; s < PANEL_SLOTS; ++s) {
    const int32_t c = row[s];
    // A hidden slot does not advance p, so the shown buttons close up without gaps.
    if (c <= 0) continue;
    int32_t bx, by;
    CommandButtonRect(p++, &bx, &by);
    if (drawn) {
      ImageRecord* icon = GetCommandIcon(c);
      if (icon == nullptr) icon = GetCommandIcon(0);
      if (icon) BlitImageScaled(icon, bx, by, 32, 24);
    }
    if (gPendingCommand != PENDING_NONE || !IsMouseInRect(bx, by, bx + 31, by + 23)) continue;
    result = BUTTON_HOVERED;
    if (IsMouseClickInRect(bx, by, bx + 31, by + 23, MOUSE_LEFT)) {
      Cue(CUE_BUTTON);
      if (drawn) AdjustRectRGB(bx, by, 32, 24, -4, 8, -4);
      gPendingCommand = s;
      // The click was spent on the button. Clearing the map click state and point keeps
      // UpdateCommandPanel from also taking it as the target of the new command.
      gReconTargetClick = 0;
      gBaseLeftHeld = 0;
      ClearMouseWorldPoint();
      return BUTTON_CLICKED;
    }
    if (drawn) {
      AdjustRectRGB(bx, by, 32, 24, 8, -4, -4);
      std::snprintf(gHoverText, sizeof gHoverText, "\x84\x28\x96\xC0%s", LookUpMessage(kCommandNames[c]));
      gHoverTextShown = 1;
    }
  }
  return result;
}

int32_t DeliveryModeOfKind(int32_t kind) {
  switch (kind) {
    case BUILD_MODE_SPAWNED: return 0;
    case BUILD_MODE_T_SPAWNED: return 1;
    case BUILD_MODE_P_SPAWNED: return 2;
    case BUILD_MODE_C_SPAWNED: return 3;
    case BUILD_MODE_W_SPAWNED: return 4;
    default: return -1;
  }
}

// The tests run from special to general and the first match wins, so their order is part of the
// rule. Row 0 is the fallback, also for an unused object.
int32_t ChooseCommandLayout(int32_t unit) {
  if (!Used(unit)) return 0;
  const ObjectRecord& o = gObjects[unit];
  const ResourceRecord* r = Res(unit);
  const int32_t cmd = o.primaryCommand;
  if (cmd == ROLE_BUILD) {
    const int32_t n = SelectedBuildEntry(unit);
    const bool spawned = n >= 0 && gBuildEntries[n].mode == BUILD_MODE_SPAWNED;
    // Rows 18 and 20 show move and return, while 19 and 21 hide them for builders that hardly
    // move. The build code in slot 9 is negative in all four, so that slot has no button here.
    if (o.maxSpeed > MOBILE_BUILDER_SPEED) return spawned ? 20 : 18;
    return spawned ? 21 : 19;
  }
  if ((o.buildType >= 1 || cmd == ROLE_DROP) && DropsBarriers(o)) {
    // A second, different weapon adds the attack button. Weapons 40 and 40 give row 1, while 40
    // and 52 give row 25.
    for (int32_t k = 1; k < 5; ++k)
      if (o.slotWeapon[k] > 0 && o.slotWeapon[k] != o.slotWeapon[0]) return 25;
    return 1;
  }
  if (cmd == ROLE_RECON) return 17;
  if (r && r->armor == ARMOR_SABOTEUR) return 26;
  if (IsPairedWithArmorClass47(unit)) return 27;
  if ((r && r->primaryCommand == ROLE_FIRE) || cmd == ROLE_FIRE) return 24;
  if (cmd == ROLE_SILO_LAUNCH) return 23;
  if (cmd == ROLE_PICKUP) {
    const bool armed = Armed(o);
    const int32_t n = static_cast<int8_t>(o.passengerCount);
    const int32_t capacity = r ? GetPassengerCapacity(*r) : DEFAULT_PASSENGER_CAPACITY;
    // Rows 8 to 13 currently repeat rows 2 to 7, and the rows within and over capacity are equal
    // too. What the player sees depends on being armed, which adds attack and patrol, and on being
    // loaded, which adds drop. An armed carrier with 2 passengers and room for 4 gets row 13 here,
    // or row 7 below.
    if (o.homeBehaviour == 1) {
      if (n == 0) return armed ? 11 : 8;
      return n <= capacity ? (armed ? 13 : 10) : (armed ? 12 : 9);
    }
    if (n == 0) return armed ? 5 : 2;
    return n <= capacity ? (armed ? 7 : 4) : (armed ? 6 : 3);
  }
  if (cmd == ROLE_DROP) return 1;
  if (cmd == ORDER_MOVE) return 22;
  if (cmd == ROLE_SUPPLY) return o.transportState == STATE_SUPPLYING ? 15 : 14;
  if (o.transportState == STATE_UNLOADING) return 16;
  return 0;
}

// Hidden slots have no hotkey. In row 14 slots 7 and 8 both map to the Space bar, so Space arms
// slot 8. A hotkey also replaces a command that is already pending.
void CheckCommandHotkeys(const int32_t* row) {
  if (gChatLineOpen || IsKeyDown(VK_CONTROL) || IsKeyDown(VK_MENU)) return;
  for (int32_t s = 0; s < PANEL_SLOTS; ++s) {
    const int32_t c = row[s];
    if (c <= 0 || c >= PANEL_COMMAND_CODES) continue;
    const char key = kCommandHotkeys[c];
    if (key != '\0' && WasKeyPressed(static_cast<uint8_t>(key))) gPendingCommand = s;
  }
}

// Must count as RunCommandButtons does, or the lit button would not be the armed one. In row 0,
// slot 5 has slots 1, 3 and 4 shown before it, so its position is 3.
int32_t CommandButtonPosition(const int32_t* row, int32_t slot) {
  int32_t p = 0;
  for (int32_t s = 0; s < slot && s < PANEL_SLOTS; ++s) p += row[s] > 0;
  return p;
}

// Returns the first match in slot order, not the nearest. The 32 unit limits are inclusive, and
// the 64-bit differences cannot overflow.
int32_t FindGroundUnitAt(int32_t x, int32_t y, int32_t exclude) {
  for (int32_t i = FirstDynamicSlot(); i < ObjectLoopEnd(); ++i) {
    if (gObjects[i].resourceIndex < 0 || i == exclude || gPlacements[i].altitude >= 1) continue;
    const int64_t dx = static_cast<int64_t>(Trunc(gPlacements[i].x)) - x;
    const int64_t dy = static_cast<int64_t>(Trunc(gPlacements[i].y)) - y;
    if (dx <= 32 && dx >= -32 && dy <= 32 && dy >= -32) return i;
  }
  return 0;
}

// At most eight passengers are considered. Those without a usable package icon take no space, and
// the width is the same whether or not draw is set.
int32_t DrawPassengerIcons(int32_t obj, int32_t x, int32_t y, int32_t draw) {
  if (!Used(obj)) return 0;
  const ObjectRecord& o = gObjects[obj];
  const int32_t count = o.passengerCount > 8 ? 8 : o.passengerCount;
  int32_t width = 0;
  for (int32_t k = 0; k < count; ++k) {
    const int32_t p = o.passengers[k];
    if (!Used(p)) continue;
    const int32_t pkg = gObjects[p].packageIndex;
    if (pkg <= 2 || pkg >= gPackageCount || pkg >= PACKAGE_SLOTS || gPackages[pkg].icon.pixels == nullptr) continue;
    if (draw) BlitImageScaled(&gPackages[pkg].icon, x + width, y, 16, 12);
    width += 16;
  }
  return width;
}

void DrawAirAmmoBar(int32_t obj, int32_t x, int32_t y, int32_t width) {
  const ResourceRecord* r = Res(obj);
  if (r == nullptr || r->airAmmo <= 0) return;
  // Widened to 64 bits before multiplying. With 5 of 10 rounds and a width of 28 the bar is 14
  // long; the loop's second bound stops it at full width when the object holds more than its
  // type's maximum.
  const int64_t n = static_cast<int64_t>(gObjects[obj].airAmmo) * width / r->airAmmo;
  for (int64_t c = 0; c < n && c < width; ++c) {
    FillRectCentered(2, 2, x + static_cast<int32_t>(c), y, 250, 80, 80);
    FillRectCentered(2, 2, x + static_cast<int32_t>(c), y + 1, 250, 8, 8);
  }
}

// Open unit and target picks come first and suspend the rest of the panel. After that the buttons
// or hotkeys arm a slot, the switch finishes commands that need no place on the map, and the
// remaining slots wait for a map click.
void UpdateCommandPanel(int32_t drawn) {
  // The value 1 means that a pick is awaited, and anything above 1 is the picked object's index
  // plus one.
  if (gUnitPick == 1) {
    BlinkPrompt("Select Unit!", drawn, true);
    PickObjectUnderMouse();
    HandleTargetPickClick();
    return;
  }
  if (gTargetPickMode) {
    BlinkPrompt("Select Target!", drawn, true);
    return;
  }
  if (gSelectedObject < 0 || gMultiSelection > 0 || !Used(gSelectedObject)) return;
  // The destructor turns text shading off on every return from here on.
  struct ShadingOff {
    ~ShadingOff() { SetTextShading(0); }
  } shadingOff;
  const int32_t unit = gSelectedObject;
  ObjectRecord& o = gObjects[unit];
  if (gUnitPick == 0) HeaderAndPicture(unit, drawn);

  const int32_t entry = o.primaryCommand == ROLE_BUILD ? SelectedBuildEntry(unit) : -1;
  // A builder whose side can no longer pay for the selected entry loses its pending command and
  // its selection. Setting both variables keeps ShiftRearm from reviving the command.
  if (o.primaryCommand == ROLE_BUILD && entry >= 0 && gPendingCommand > 0 &&
      GetSideSupply(unit) < gBuildEntries[entry].number)
    gPendingCommand = gLastPanelCommand = PENDING_DESELECT;
  const int32_t layout = ChooseCommandLayout(unit);
  if (o.primaryCommand == ROLE_SUPPLY && o.transportState == STATE_SUPPLYING) o.orderState = 0;
  const int32_t* row = kCommandLayouts[layout];

  // Shift comes before the hotkeys, so a key pressed in this frame overrides the repeated command.
  ShiftRearm();
  CheckCommandHotkeys(row);

  const int32_t buttons = RunCommandButtons(row, drawn);
  if (buttons == BUTTON_CLICKED) {
    gLastPanelCommand = gPendingCommand;
    return;
  }
  if (gPendingCommand == PENDING_NONE || buttons == BUTTON_HOVERED) return;
  ++gPromptBlinkCounter;
  const int32_t pending = gPendingCommand;
  if (pending > 0) {
    // The value 20 lies outside the row, so it is mapped back to the attack slot to find the
    // button that is lit.
    const int32_t slot = pending == PENDING_TARGET_PICK ? SLOT_ATTACK : pending;
    int32_t bx, by;
    CommandButtonRect(CommandButtonPosition(row, slot), &bx, &by);
    if (drawn && !(pending == SLOT_BUILD && o.primaryCommand == ROLE_BUILD)) AdjustRectRGB(bx, by, 32, 24, -2, 6, -2);
    // Clicking the armed button again, with either mouse button, cancels the command.
    if (IsMouseClickInRect(bx, by, bx + 31, by + 23, MOUSE_LEFT | MOUSE_RIGHT)) {
      Cue(CUE_CANCEL);
      gPendingCommand = gTargetPickMode = gUnitPick = 0;
      return;
    }
  }

  switch (pending) {
    case PENDING_DESELECT:
      gPendingCommand = gTargetPickMode = gUnitPick = 0;
      gSelectedObject = -1;
      ClearSelectionMarks(MARK_SELECTED);
      return;
    // The first pass opens the target pick and moves to PENDING_TARGET_PICK. Later calls return
    // near the top until gTargetPickMode is cleared; the case below then resets the order state
    // and ends the command.
    case SLOT_ATTACK:
      gTargetPickMode = 1;
      gPendingCommand = PENDING_TARGET_PICK;
      return;
    case PENDING_TARGET_PICK:
      if (gTargetPickMode == 0) {
        o.orderState = 0;
        o.controlFlags = 0;
        gPendingCommand = 0;
      }
      return;
    case SLOT_RETURN:
      gSpeakOnNextOrder = 1;
      Order(unit, o.homeX, o.homeY, 0, ORDER_RETURN_TO_BASE);
      gTargetPickMode = gPendingCommand = 0;
      return;
    case SLOT_PROTECT:
      gSpeakOnNextOrder = 1;
      if (gUnitPick <= 0) {
        gUnitPick = 1;
        return;
      }
      if (gUnitPick > 1) {
        const int32_t t = gUnitPick - 1;
        // The picked object may no longer be in use. The command then ends without an order.
        if (Used(t)) Order(unit, Trunc(gPlacements[t].x), Trunc(gPlacements[t].y), t, ORDER_PROTECT);
        gTargetPickMode = gPendingCommand = gUnitPick = 0;
        Cue(CUE_PROTECT);
      }
      return;
    case SLOT_TRACK:
      gCameraMode = gCameraMode == 1 ? 0 : 1;
      gCameraTargetObject = unit;
      gPendingCommand = 0;
      return;
    case SLOT_PATROL:
    case SLOT_MOVE:
    case SLOT_SPECIAL:
    case SLOT_BUILD: break;
    default: return;
  }

  const bool builder = pending == SLOT_BUILD && o.primaryCommand == ROLE_BUILD;
  int32_t state = 0;
  bool unpaid = false;
  if (builder) {
    if (entry < 0) {
      gPendingCommand = gTargetPickMode = 0;
      return;
    }
    const BuildEntryRecord& e = gBuildEntries[entry];
    const int32_t mode = DeliveryModeOfKind(e.mode);
    // Delivered kinds are ordered at once without a map click. BUILD_MODE_A_BUILD shares the
    // payment test but goes on to choose a site.
    if (mode >= 0 || e.mode == BUILD_MODE_A_BUILD) {
      if (CanAffordBuildItem(unit) == 0) {
        gPendingCommand = gTargetPickMode = 0;
        return;
      }
      if (mode >= 0) {
        OrderUnitDelivery(unit, e.resolvedType, e.number, mode);
        gTargetPickMode = gPendingCommand = 0;
        return;
      }
    }
    if (gPointerOverMap) {
      state = PlacementPreview(unit, entry, drawn);
      if (state < 0) {
        // The preview has already dropped the pending command; a click in this same frame then
        // becomes a plain move.
        unpaid = true;
        state = 0;
      }
    }
  } else {
    BlinkPrompt("Select Location!", drawn, false);
  }

  const bool pairTarget = pending == SLOT_SPECIAL && Used(gHoverPairTarget - 1) &&
                          (gObjects[gHoverPairTarget - 1].flags & OBJ_FLAG_SPOTTED) != 0;
  Cursor(pairTarget ? CURSOR_TARGET : CURSOR_HOVER);

  // Without a map click the command stays pending, and the next call comes back to this point.
  if (!gReconTargetClick) {
    gTargetPickMode = 0;
    return;
  }
  gSpeakOnNextOrder = 1;
  const int32_t mx = gMouseWorldX, my = gMouseWorldY;
  if (unpaid) {
    if (o.primaryCommand == ROLE_SUPPLY) {
      o.homeX = mx;
      o.homeY = my;
    }
    Order(unit, mx, my, 0, ORDER_MOVE);
  } else if (pending == SLOT_PATROL) {
    PatrolClick(unit);
    return;
  } else if (pending == SLOT_SPECIAL) {
    const int32_t t = gHoverPairTarget > 0 && Used(gHoverPairTarget - 1) ? gHoverPairTarget - 1 : 0;
    Order(unit, mx, my, t, ORDER_RECON);
  } else if (pending == SLOT_BUILD && !builder) {
    Order(unit, mx, my, 0, ORDER_BUILD);
  } else if (builder) {
    // Done for every builder click, including a refused one, which is why the orders below pass
    // false.
    o.attackGroupKey = -1;
    gBuildOrderGiven = 1;
    if (state == PLACEMENT_REPLACE) {
      const int32_t t = FindGroundUnitAt(mx, my, unit);
      // FindGroundUnitAt answers 0 for "none": slot 0 is never replaced.
      if (t == 0) return;
      Order(unit, Trunc(gPlacements[t].x), Trunc(gPlacements[t].y), t, ORDER_BUILD, false);
    } else if (state == PLACEMENT_ALLOWED) {
      Order(unit, mx, my, 0, ORDER_BUILD, false);
    } else if (state == PLACEMENT_REPAIR && gHoverIdleObject > 0 && Used(gHoverIdleObject - 1)) {
      // Returns with slot 9 still pending, so the next click can pick another unit.
      Order(unit, mx, my, gHoverIdleObject - 1, ORDER_CHOOSE_PRODUCTION, false);
      gTargetPickMode = 0;
      return;
    } else if (gPlacements[unit].side == SIDE_LOCAL) {
      return;  // a refused site: the player may click elsewhere
    }
  } else {
    // Moving a supply unit also moves its home, so a later return order leads to this point.
    if (o.primaryCommand == ROLE_SUPPLY) {
      o.homeX = mx;
      o.homeY = my;
    }
    Order(unit, mx, my, 0, ORDER_MOVE);
  }
  gPendingCommand = gTargetPickMode = 0;
}
