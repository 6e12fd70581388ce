/*
 * Fills the global tables directly, without loading a map or a mission. SetUp empties them, then
 * resources come first, because AddObject copies speed, range and other values from the resource
 * record at the moment of the call. PlaceLodgments writes from slot 0 and sets gObjectCount to the
 * lodgment count, so it belongs before any AddObject.
 */
#include "../src/world/objects/object_slots.h"
#include "world_fixture.h"

#include <cstring>

#include "platform/angles.h"
#include "world/objects/object_grid.h"

// The throwaway resource must be added after the tables are cleared, so that it takes index 0.
void WorldFixture::SetUp() {
  InitAngleMath();
  ClearObjectTables();
  ClearLodgmentTable();
  ClearResourceTable();
  AddResource("Unused");
}

int32_t WorldFixture::AddResource(const char* name, const char* typeWord, int32_t armor) {
  int32_t index = AddResourceRecord(name, -1);
  EXPECT_LT(index, RESOURCE_SLOTS) << "resource table full";
  // EXPECT_LT records a failure but does not stop, so this return is what prevents a write past
  // the table.
  if (index >= RESOURCE_SLOTS) return 0;
  ResourceRecord& r = gResources[index];
  r.graphicWord = 0x40000000u;
  r.frameMode = 1;
  if (typeWord != nullptr) ApplyResourceTypeWord(&r, typeWord);
  // Set after the type word, so the caller's value stands whatever that word applied.
  r.armor = armor;
  return index;
}

int32_t WorldFixture::AddLodgment(uint32_t overlay, float x, float y, uint32_t uniqueId) {
  int32_t index = gLodgmentCount++;
  PlacementRecord& p = gLodgments[index];
  std::memset(&p, 0, sizeof p);
  p.graphicWord = overlay;
  p.x = x;
  p.y = y;
  p.uniqueId = uniqueId;
  return index;
}

void WorldFixture::PlaceLodgments() {
  for (int32_t i = 0; i < gLodgmentCount; ++i) {
    // The id is settled before the copies below, so lodgment, placement and object all carry the
    // same one. An id of 0 means not yet given.
    if (gLodgments[i].uniqueId == 0) gLodgments[i].uniqueId = NextLodgmentId();
    ClearObjectSlot(i);
    gPlacements[i] = gLodgments[i];
    ObjectRecord& o = gObjects[i];
    o.resourceIndex = 0;
    o.uniqueId = gLodgments[i].uniqueId;
    o.cellX = static_cast<int32_t>(gLodgments[i].x);
    o.cellY = static_cast<int32_t>(gLodgments[i].y);
    o.lodgmentGraphic = gLodgments[i].graphicWord;
  }
  gObjectCount = gLodgmentCount;
}

int32_t WorldFixture::AddObject(const ObjectSpec& spec) {
  int32_t slot = gObjectCount;
  EXPECT_LT(slot, OBJECT_SLOTS) << "object table full";
  if (slot >= OBJECT_SLOTS) return -1;
  ClearObjectSlot(slot);
  ++gObjectCount;
  const ResourceRecord& r = gResources[spec.resource];
  PlacementRecord& p = gPlacements[slot];
  ObjectRecord& o = gObjects[slot];
  uint32_t id = NextDynamicObjectId(spec.owner);
  p.graphicWord = r.graphicWord;
  p.x = spec.x;
  p.y = spec.y;
  p.heading = static_cast<int16_t>(spec.heading);
  p.desiredHeading = spec.heading;
  p.altitude = spec.altitude;
  p.side = spec.side;
  p.uniqueId = id;
  o.resourceIndex = spec.resource;
  o.ownerPlayer = spec.owner;
  o.uniqueId = id;
  // The cast drops the fraction, so 10.9 becomes cell 10.
  o.cellX = static_cast<int32_t>(spec.x);
  o.cellY = static_cast<int32_t>(spec.y);
  o.drawHeading = spec.heading;
  o.drawAltitude = spec.altitude;
  o.speed = o.maxSpeed = o.baseSpeed = r.speed;
  o.scale = r.objZoom;
  // Slot 0 is a real object, so "none" has to be -1 in these links; the cleared slot alone will
  // not do.
  o.target = -1;
  o.replacedBy = -1;
  o.engagedTarget = -1;
  SetObjectGridNext(slot, -1);
  o.morale = 8;
  o.drawnWidth = 1;
  o.drawnHeight = 1;
  o.drawnAnimationTicks = 1;
  o.detectionRange = r.visualRange;
  o.visibility = r.stealthFactor;
  o.primaryCommand = r.primaryCommand == 0 ? 1 : r.primaryCommand;
  return slot;
}
