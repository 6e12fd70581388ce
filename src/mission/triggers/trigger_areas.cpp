// Area counts over the dynamic objects.
#include "trigger_areas.h"

#include <cmath>

#include "world/objects/resource_record.h"
#include "trigger_links.h"
#include "world/map/map_store.h"
#include "world/objects/objects.h"

namespace {

struct AreaRect {
  int32_t x0, y0, x1, y1;
  bool wholeMap;
};

AreaRect MakeRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  // Four zeros stand for the whole map, which is how a condition without an area is counted.
  return AreaRect{x0, y0, x1, y1, x0 == 0 && y0 == 0 && x1 == 0 && y1 == 0};
}

bool InRect(const AreaRect& r, int32_t x, int32_t y) {
  // The low edges are excluded and the high edges included, so two areas sharing an edge never
  // count one object twice: from 10 to 20, x = 10 is out and x = 20 is in.
  return r.wholeMap || (r.x0 < x && x <= r.x1 && r.y0 < y && y <= r.y1);
}

const ResourceRecord* ResourceOf(int32_t slot) {
  int32_t r = gObjects[slot].resourceIndex;
  if (r < 0 || r >= gResourceCount) return nullptr;
  return &gResources[r];
}

// The common tests of every count: a dynamic object with a resource, of the
// side, ordinary state, inside the rectangle.
template <typename Extra>
int32_t CountInArea(int32_t side, const AreaRect& rect, Extra extra) {
  int32_t n = 0;
  const int32_t end = ObjectLoopEnd();
  for (int32_t i = FirstDynamicSlot(); i < end; ++i) {
    if (!IsLiveObject(i)) continue;
    const ResourceRecord* res = ResourceOf(i);
    const PlacementRecord& p = gPlacements[i];
    if (!res || p.side != side || p.state != 0) continue;
    // Positions are cut to whole units before the test, so x = 20.9 still lies within an area that
    // ends at 20.
    if (!InRect(rect, static_cast<int32_t>(p.x), static_cast<int32_t>(p.y))) continue;
    if (extra(i, *res)) ++n;
  }
  return n;
}

int32_t MapUnits(uint32_t cells) { return static_cast<int32_t>(cells * MAP_CELL_UNITS); }

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

int32_t CountSideUnitsInArea(int32_t side, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t type) {
  return CountInArea(side, MakeRect(x0, y0, x1, y1), [type](int32_t i, const ResourceRecord& res) {
    // Objects below altitude 0 are left out unless bridges are asked for.
    if (gPlacements[i].altitude < 0 && type != RESOURCE_BRIDGE) return false;
    if (res.type == RESOURCE_SATELLITE || res.type == RESOURCE_BARRIER) return false;
    if (gObjects[i].flags & OBJ_FLAG_RADAR_SCAN) return false;
    // Type 0 accepts every type that passed the tests above, so satellites and barriers are not
    // counted even then.
    return type == 0 || res.type == type;
  });
}

int32_t CountCarriersInRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t side) {
  AreaRect rect = MakeRect(x0, y0, x1, y1);
  if (!rect.wholeMap) {
    const int32_t w = MapUnits(gMapWidth), h = MapUnits(gMapHeight);
    // wholeMap is set to false by hand rather than through MakeRect: an area lying wholly at
    // negative coordinates clamps to four zeros and must count nothing, not the whole map.
    rect = AreaRect{Clamp(x0, 0, w), Clamp(y0, 0, h), Clamp(x1, 0, w), Clamp(y1, 0, h), false};
  }
  return CountInArea(side, rect, [](int32_t i, const ResourceRecord&) { return TriggerLinkIsArmedIdleUnit(i); });
}

int32_t CountFlags(int32_t side, int32_t x, int32_t y, int32_t radius) {
  // 3 - side turns 1 into 2 and 2 into 1; other sides keep their number.
  if (TriggerLinkSidesExchanged() && (side == 1 || side == 2)) side = 3 - side;
  return CountInArea(side, MakeRect(0, 0, 0, 0), [=](int32_t i, const ResourceRecord& res) {
    if (res.armor != ARMOR_FLAG) return false;
    if (radius <= 0) return true;
    const float dx = gPlacements[i].x - static_cast<float>(x);
    const float dy = gPlacements[i].y - static_cast<float>(y);
    // The distance is cut to whole units, so a flag 100.9 away is within radius 100. A radius of 0
    // or less takes flags at any distance.
    return static_cast<int32_t>(std::sqrt(dx * dx + dy * dy)) <= radius;
  });
}

int32_t FindTriggerObject(int32_t id) {
  if (id == 0) return -1;
  // The search starts at slot 0, not at the first dynamic slot as the counts do, and the lowest
  // live slot with the id wins.
  const int32_t end = ObjectLoopEnd();
  for (int32_t i = 0; i < end; ++i)
    if (IsLiveObject(i) && gObjects[i].uniqueId == static_cast<uint32_t>(id)) return i;
  return -1;
}
