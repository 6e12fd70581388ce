/*
 * Gives a parent object one extra slot for each graphic link of its resource and records those
 * slots in the parent's links. The parent's records must be filled first, because the children
 * copy its heading, attitude and altitude. LinkSlotOf later checks a stored link before anyone
 * follows it.
 */
#include "object_links.h"

#include <cstring>

#include "resource_record.h"
#include "object_create.h"
#include "object_slots.h"
#include "objects.h"
#include "resource_store.h"

namespace {

constexpr int16_t kCrewedLauncherLinkAltitude = 90;

void FillLinkSubObject(int32_t child, int32_t parent, int32_t k) {
  const PlacementRecord& pp = gPlacements[parent];
  int32_t resource = gObjects[parent].resourceIndex;
  ObjectRecord& c = gObjects[child];
  PlacementRecord& cp = gPlacements[child];
  std::memset(&c, 0, sizeof c);
  // Zero would name a real resource; -1 also keeps the part out of the object grid.
  c.resourceIndex = -1;
  c.cellX = -1;
  c.cellY = -1;
  cp.heading = pp.heading;
  cp.desiredHeading = pp.heading;
  c.drawHeading = pp.heading;
  c.drawPitch = pp.pitch;
  c.drawBank = pp.bank;
  c.drawAltitude = pp.altitude;
  if (gResources[resource].armor == ARMOR_CREWED_LAUNCHER_HIGH) {
    cp.altitude = kCrewedLauncherLinkAltitude;
    c.drawAltitude = kCrewedLauncherLinkAltitude;
  }
  c.imageRef = LinkImageRef(k);
  c.linkParentResource = resource;
  // Counted from 1, so the 0 that an ordinary object is cleared to means no link.
  c.linkNumber = k + 1;
}

}  // namespace

int32_t ClampedLinkCount(int32_t count) {
  if (count < 0) return 0;
  return count > OBJECT_LINKS ? OBJECT_LINKS : count;
}

void CreateLinkSubObjects(int32_t parent, int32_t x, int32_t y) {
  ObjectRecord& o = gObjects[parent];
  const ResourceRecord& r = gResources[o.resourceIndex];
  int32_t count = ClampedLinkCount(r.linkCount);
  ProtectSlotFromTakeOver(parent);
  for (int32_t k = 0; k < count; ++k) {
    // The parent's own hint is still in the global and must not steer its parts.
    gCreateSlotHint = 0;
    int32_t child = AllocateObjectSlot(r.linkGraphics[k], static_cast<float>(x), static_cast<float>(y));
    if (child < 0 || child >= OBJECT_SLOTS) {
      // Slot 0 is a lodgment; a link that could not be had names nothing.
      o.links[k] = -1;
      continue;
    }
    o.links[k] = child;
    FillLinkSubObject(child, parent, k);
  }
  ProtectSlotFromTakeOver(-1);
}

int32_t LinkSlotOf(int32_t parent, int32_t k) {
  if (!IsValidSlot(parent) || k < 0 || k >= OBJECT_LINKS) return -1;
  int32_t link = gObjects[parent].links[k];
  // A link equal to the parent is rejected, so destroying the links cannot destroy the parent
  // early.
  if (link < FirstDynamicSlot() || link >= ObjectLoopEnd() || link == parent) return -1;
  return link;
}
