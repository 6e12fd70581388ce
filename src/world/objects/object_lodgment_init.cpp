// The map's lodgments become objects at mission start: ids, names, script
// fields, overlay settings and the random selection of lodgment groups.
#include <cstring>

#include "platform/random.h"
#include "world/behaviour_table.h"
#include "world/map/map_store.h"
#include "object_create.h"
#include "objects.h"
#include "world/map/overlay_store.h"
#include "world/unit_services.h"

namespace {

constexpr int32_t kTriggerActivates = 3;
constexpr uint32_t kScriptActive = 1;
constexpr int32_t kLodgmentDetectionRange = 128;
constexpr int32_t kLodgmentVisibility = 100;
// Offsets 39 and 40 of the overlay record: its first and last value.
constexpr int32_t kOverlayFirstValue = 2;
constexpr int32_t kOverlayLastValue = 3;

// Per mission start: lodgments whose random selection an earlier member of
// their group has decided.
bool sSelectionDecided[OBJECT_SLOTS];

// Byte 0 of lodgmentData is the name index, byte 1 the group, byte 2 the random mode and byte 3
// the starting flags. So 0x04020305 means name 5, group 3, mode 2 and flags 4.
uint8_t DataByte(uint32_t data, int32_t n) { return static_cast<uint8_t>(data >> (8 * n)); }

uint32_t WithByte1(uint32_t data, uint8_t value) { return (data & 0xFFFF00FFu) | (uint32_t{value} << 8); }

OverlayRecord* OverlayOf(int32_t i) {
  int32_t index = LodgmentOverlayIndex(gPlacements[i].graphicWord);
  return index >= 0 && gOverlays != nullptr ? &gOverlays[index] : nullptr;
}

// Runs over all lodgments before the main loop. A group draw sets flags on members further on, and
// clearing the flags inside the loop would wipe that choice.
void ResetHitPoints(int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    ObjectRecord& o = gObjects[i];
    o.flags = 0;
    o.pointsPerStage = 10;
    o.damagePoints = 0;
    o.damageStage = 0;
    o.totalHitPoints = 40;
  }
}

// A lodgment that already has an id keeps it; a new one is written to the map's record as well as
// the placement. The flags are added with |= because an earlier group draw may have marked this
// object.
void AssignIdentity(int32_t i) {
  if (gLodgments[i].uniqueId == 0) {
    gLodgments[i].uniqueId = NextLodgmentId();
    gPlacements[i].uniqueId = gLodgments[i].uniqueId;
  }
  ObjectRecord& o = gObjects[i];
  o.uniqueId = gPlacements[i].uniqueId;
  o.flags |= DataByte(gPlacements[i].lodgmentData, 3);
  o.holderSide = gPlacements[i].side;
}

// For a width of 8 the half is 4, so first is held to 3 at most. A first of 5 with a last of 2
// becomes 3, the range is then empty, and it is reset to 0 to 3. A width below 2 is left alone.
void ClampOverlayRange(OverlayRecord* overlay) {
  int32_t h = static_cast<int32_t>(overlay->width / 2);
  if (h < 1) return;
  uint8_t& first = overlay->stored37[kOverlayFirstValue];
  uint8_t& last = overlay->stored37[kOverlayLastValue];
  if (first >= h) first = static_cast<uint8_t>(h - 1);
  if (last <= first) {
    first = 0;
    last = static_cast<uint8_t>(h - 1);
  }
}

// Names of 33 characters are cut to the 31 that the object's name field holds
// with its terminator; an index past the name table leaves the name empty.
void CopyBuildingName(ObjectRecord& o, uint8_t index) {
  std::memset(o.name, 0, sizeof o.name);
  if (index >= BUILDING_NAME_SLOTS) return;
  std::strncpy(o.name, gBuildingNames[index], sizeof o.name - 1);
}

void SetScriptAndName(int32_t i) {
  ObjectRecord& o = gObjects[i];
  PlacementRecord& p = gPlacements[i];
  ComputeObjectBounds(i);
  o.lodgmentGraphic = p.graphicWord;
  o.vadaTriggerKind = p.triggerKind;
  o.vadaScript = p.scriptNumber;
  if (p.triggerKind == kTriggerActivates) o.vadaFlags |= kScriptActive;
  o.behaviourHandler = p.defaultBehaviour != 0 ? LodgmentHandlerId(p.defaultBehaviour) : HANDLER_NONE;
  CopyBuildingName(o, DataByte(p.lodgmentData, 0));
  o.buildingNameIndex = DataByte(p.lodgmentData, 0);
  o.lodgmentGroup = DataByte(p.lodgmentData, 1);
  o.passengerCount = 0;
}

// Clearing defaultBehaviour matters for members the main loop has not reached: SetScriptAndName
// derives their handler from it later.
void MakeInert(int32_t i) {
  gObjects[i].behaviourHandler = HANDLER_NONE;
  gPlacements[i].defaultBehaviour = 0;
  gPlacements[i].state = 0;
  gObjects[i].vadaFlags = 0;
}

// Draws one survivor from the selectable members of i's group, or two neighbours in the list from
// mode 3 on. With 3 candidates and the last one chosen, the second is (2 + 1) % 3 = 0. The rest
// become inert.
void SelectInGroup(int32_t i, int32_t count, int32_t mode) {
  uint8_t group = DataByte(gPlacements[i].lodgmentData, 1);
  int32_t candidates[OBJECT_SLOTS];
  int32_t n = 0;
  for (int32_t j = 0; j < count; ++j) {
    if (DataByte(gPlacements[j].lodgmentData, 1) == group && gPlacements[j].selectable != 0) candidates[n++] = j;
  }
  // Lodgment i itself need not be selectable, so the list can be empty, and the modulo below needs
  // at least one entry.
  if (n == 0) return;
  int32_t chosen = Random() % n;
  int32_t second = mode >= 3 && n >= 2 ? (chosen + 1) % n : chosen;
  for (int32_t c = 0; c < n; ++c) {
    int32_t j = candidates[c];
    sSelectionDecided[j] = true;
    if (c == chosen || c == second) {
      gObjects[j].flags |= OBJ_FLAG_RANDOM_CHOSEN;
      continue;
    }
    MakeInert(j);
    uint32_t data = gPlacements[j].lodgmentData;
    // The loser's group byte is replaced by its name index: 0x00020305 becomes 0x00020505.
    gPlacements[j].lodgmentData = WithByte1(data, DataByte(data, 0));
  }
}

void ApplyRandomSelection(int32_t i, int32_t count) {
  int32_t mode = DataByte(gPlacements[i].lodgmentData, 2);
  if (mode == 1) {
    // Mode 1 decides for this lodgment alone: remainders 0 to 90 make it inert. Clearing
    // selectable also keeps it out of later group draws.
    if (Random() % 100 < INERT_LODGMENT_CHANCE) {
      gPlacements[i].selectable = 0;
      MakeInert(i);
    }
    return;
  }
  // A group is drawn once, by its first member; the others were decided then.
  if (mode >= 2 && !sSelectionDecided[i]) SelectInGroup(i, count, mode);
}

// The state is reset for every lodgment, but the overlay fields keep their values when there is no
// overlay.
void CopyOverlaySettings(int32_t i, const OverlayRecord* overlay) {
  ObjectRecord& o = gObjects[i];
  gPlacements[i].state = 0;
  o.transportState = 0;
  if (overlay != nullptr) {
    // Bytes 31..36 of the overlay, one each, as they stand.
    o.strengthSetting = overlay->anchorX;
    o.primaryCommand = overlay->anchorY;
    o.taskForceId = overlay->stored33[0];
    o.packageIndex = overlay->stored33[1];
    o.standingBehaviour = static_cast<uint8_t>(overlay->brightness);
    o.lodgeFlags = overlay->underlay;
  }
  o.detectionRange = kLodgmentDetectionRange;
  o.visibility = kLodgmentVisibility;
}

}  // namespace

// Lodgments fill the slots below FirstDynamicSlot. For each one the script fields are set before
// the random selection, because MakeInert has to override the handler and flags they install. The
// overlay is looked up once and its range is corrected in place.
void InitLodgmentObjects() {
  int32_t count = FirstDynamicSlot();
  std::memset(sSelectionDecided, 0, sizeof sSelectionDecided);
  ResetHitPoints(count);
  for (int32_t i = 0; i < count; ++i) {
    AssignIdentity(i);
    OverlayRecord* overlay = OverlayOf(i);
    if (overlay != nullptr) ClampOverlayRange(overlay);
    SetScriptAndName(i);
    ApplyRandomSelection(i, count);
    CopyOverlaySettings(i, overlay);
  }
}
