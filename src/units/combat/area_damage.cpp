// The area walks: every object-grid cell the blast square meets, every object
// in each cell's list, the skip rules, then the delivery of the damage.
#include <cstdint>
#include <cstdlib>

#include "net/net_services.h"
#include "damage.h"
#include "units/build/dependents.h"
#include "units/unit_classes.h"
#include "world/behaviour_table.h"
#include "world/objects/object_create.h"
#include "world/objects/object_grid.h"
#include "world/objects/objects.h"
#include "world/objects/threat_marks.h"
#include "world/target_finding.h"

namespace {

constexpr int32_t LOW_FLYER_ALTITUDE = 11;
constexpr int32_t GROUND_REACH_CEILING = 50;
constexpr int32_t HEIGHT_WINDOW = 100;
constexpr int32_t HIGH_BLAST_ALTITUDE = 300;
constexpr int32_t HIGH_HEIGHT_WINDOW = 200;
constexpr int32_t STEALTH_REVEAL_COUNT = 10;
constexpr int32_t NET_CLIENT = 2;
constexpr int32_t NET_SERVER = 1;

int32_t ArmorOf(int32_t obj) {
  const ResourceRecord* r = ClassRecordOfObject(obj);
  return r != nullptr ? r->armor : 0;
}

bool IsBridge(int32_t obj) {
  const ResourceRecord* r = ClassRecordOfObject(obj);
  return r != nullptr && r->type == RESOURCE_BRIDGE;
}

bool IsLiveSlot(int32_t obj) { return obj > 0 && obj < gObjectCount && gObjects[obj].resourceIndex >= 0; }

// Calls visit(o) for each object listed in the grid cells that the square
// of half-size reach around (x, y) meets (plus one cell all round), rows
// outer, columns inner; visit answers false to stop the walk. Each cell is
// walked once, and the range is cut to the grid, so a huge radius costs no
// more than the map. The next slot is read before the visit, because a
// visit may create objects (which join the front of a list).
template <typename Visit>
void WalkGridSquare(int32_t x, int32_t y, int32_t reach, Visit visit) {
  if (gObjectGrid == nullptr || gObjectGridWidth <= 0 || gObjectGridHeight <= 0) return;
  auto cellOf = [](int64_t v, int32_t cells) {
    int64_t c = v / OBJECT_GRID_CELL_UNITS;  // truncation, as the grid takes a point
    if (c < 0) c = 0;
    if (c >= cells) c = cells - 1;
    return static_cast<int32_t>(c);
  };
  int64_t span = static_cast<int64_t>(reach) + OBJECT_GRID_CELL_UNITS;
  int32_t c0 = cellOf(x - span, gObjectGridWidth), c1 = cellOf(x + span, gObjectGridWidth);
  int32_t r0 = cellOf(y - span, gObjectGridHeight), r1 = cellOf(y + span, gObjectGridHeight);
  for (int32_t row = r0; row <= r1; ++row) {
    for (int32_t col = c0; col <= c1; ++col) {
      int32_t guard = OBJECT_SLOTS;
      for (int32_t o = gObjectGrid[row * gObjectGridWidth + col]; o > 0 && o < OBJECT_SLOTS && guard-- > 0;) {
        int32_t next = ObjectGridNext(o);
        if (o < gObjectCount && !visit(o)) return;
        if (next == o) break;
        o = next;
      }
    }
  }
}

bool InSquare(int32_t x, int32_t y, int32_t radius, int32_t o) {
  const PlacementRecord& p = gPlacements[o];
  int64_t dx = static_cast<int64_t>(static_cast<float>(x) - p.x);
  int64_t dy = static_cast<int64_t>(static_cast<float>(y) - p.y);
  return std::llabs(dx) <= radius && std::llabs(dy) <= radius;
}

// The 12 reasons a blast from source passes over o.
bool IsSkippedBy(int32_t source, int32_t o, int32_t h) {
  const ObjectRecord& s = gObjects[source];
  const ObjectRecord& v = gObjects[o];
  const PlacementRecord& vp = gPlacements[o];
  if (o == source && s.detonationTicks >= 0) return true;
  if (v.resourceIndex < 0) return true;
  if (s.launcher > 0 && o == s.launcher) return true;
  if (gNetMode == NET_CLIENT && v.uniqueId != 0) return true;
  if (s.launcher > 0 && v.launcher == s.launcher) return true;  // a sibling round
  if (IsInFlightManoeuvre(o)) return true;
  int32_t armor = ArmorOf(o);
  if (armor == ARMOR_SUPPLY_STATION || armor == ARMOR_LANDING_MARKER || armor == ARMOR_AIR_PARK_MARKER ||
      armor == ARMOR_AIRFIELD_PART)
    return true;
  int32_t sourceArmor = ArmorOf(source);
  bool stealthy = (v.flags & OBJ_FLAG_STEALTHY) != 0;
  if (sourceArmor == ARMOR_SINKING_SHELL && !stealthy) return true;
  if (stealthy && v.smokeCounter <= STEALTH_REVEAL_COUNT && sourceArmor != ARMOR_SINKING_SHELL &&
      sourceArmor != ARMOR_SURFACE_RUNNER)
    return true;
  if (h > 0 && vp.altitude <= 0 && h >= GROUND_REACH_CEILING) return true;
  if (v.behaviourHandler == HANDLER_END) return true;
  return vp.side == SIDE_NEUTRAL;
}

}  // namespace

void ApplyAreaDamage(int32_t source, int32_t radius, int32_t damage) {
  if (source < 0 || source >= gObjectCount) return;
  const PlacementRecord& sp = gPlacements[source];
  int32_t x = static_cast<int32_t>(sp.x);
  int32_t y = static_cast<int32_t>(sp.y);
  int32_t h = sp.altitude < 0 ? 0 : sp.altitude;
  int32_t window = h >= HIGH_BLAST_ALTITUDE ? HIGH_HEIGHT_WINDOW : HEIGHT_WINDOW;
  int32_t launcher = gObjects[source].launcher;
  bool oneVictim = ArmorOf(source) == ARMOR_SURFACE_RUNNER;
  WalkGridSquare(x, y, radius, [&](int32_t o) {
    if (IsSkippedBy(source, o, h) || !InSquare(x, y, radius, o)) return true;
    if (gDamageIgnoresHeight == 0 && std::abs(h - gPlacements[o].altitude) > window) return true;
    ObjectRecord& v = gObjects[o];
    bool enemyLauncher = launcher >= gLodgmentCount && launcher < gObjectCount &&
                         gObjects[launcher].resourceIndex >= 0 &&
                         AreEnemySides(gPlacements[launcher].side, gObjects[launcher].ownerPlayer,
                                       gPlacements[o].side, gObjects[o].ownerPlayer);
    v.attackerId = enemyLauncher ? gObjects[launcher].uniqueId : 0;
    v.nearestAirContact = enemyLauncher ? launcher : 0;
    MarkThreatOnRecord(o);
    int32_t attacker = IsLiveSlot(launcher) ? launcher : 0;
    // The server tells the clients and applies it too; a client only reaches
    // id-less objects here.
    if (gNetMode == NET_SERVER && v.uniqueId != 0)
      SendDamageMessage(o, damage, gDamageIgnoresHeight, static_cast<int32_t>(v.attackerId), v.nearestAirContact, x, y);
    DamageDependentObjects(o, damage, attacker, x, y);
    ApplyDamage(o, damage, attacker, x, y);
    return !(oneVictim || IsBridge(o));
  });
}

void ApplyAreaDamageAtPoint(int32_t x, int32_t y, int32_t radius, int32_t damage) {
  WalkGridSquare(x, y, radius, [&](int32_t o) {
    const ObjectRecord& v = gObjects[o];
    const PlacementRecord& vp = gPlacements[o];
    if (v.resourceIndex < 0 || vp.altitude >= LOW_FLYER_ALTITUDE || v.behaviourHandler == HANDLER_END ||
        vp.side == SIDE_NEUTRAL)
      return true;
    if (gNetMode == NET_CLIENT && v.uniqueId != 0) return true;
    if (!InSquare(x, y, radius, o)) return true;
    if (gNetMode == NET_SERVER && v.uniqueId != 0)
      SendDamageMessage(o, damage, gDamageIgnoresHeight, static_cast<int32_t>(v.attackerId), v.nearestAirContact, x, y);
    DamageDependentObjects(o, damage, 0, x, y);
    ApplyDamage(o, damage, 0, x, y);
    return true;
  });
}
