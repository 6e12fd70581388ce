// The radar scan: which of its enemies' objects a unit sees this tick.
#include <cstdlib>

#include "net/net_services.h"
#include "units/motion/heading_control.h"
#include "jamming.h"
#include "units/unit_classes.h"
#include "world/map/map_bounds.h"
#include "world/objects/objects.h"
#include "world/objects/resource_record.h"
#include "world/objects/world_units.h"
#include "world/objects/threat_marks.h"
#include "world/target_finding.h"

namespace {

constexpr int32_t ARMOR_STEALTH_SEER = 11;
constexpr int32_t ARMOR_STEALTH_SEER_2 = 66;
constexpr int32_t ARMOR_JAMMER = 27;
constexpr int32_t ARMOR_SPOTTER = 48;
constexpr int32_t ARMOR_CLIMBING_SPOTTER = 37;
constexpr int32_t ROLE_CARRIER_OR_ARMED = 12;
constexpr int32_t LONG_RANGE = 1000;
constexpr int32_t LOW_FLYER_RANGE = 300;
constexpr int32_t LOW_FLYER_ALTITUDE = 20;
constexpr int32_t RADAR_MAP_MARGIN = 10;
constexpr uint8_t MEDIUM_SEA = 2;

// Markers, munitions, launchers that need a crew and other classes that
// carry no radar.
bool IsBlindArmor(int32_t armor) {
  if (armor > 67) return true;
  switch (armor) {
    case 12: case 13: case 14: case 16: case 17: case 18: case 23: case 24:
    case 28: case 29: case 30: case 31: case 32: case 33: case 34: case 35:
      return true;
    default:
      return false;
  }
}

bool SeesStealth(int32_t obj, const ResourceRecord& r) {
  const ObjectRecord& o = gObjects[obj];
  if (r.armor == ARMOR_STEALTH_SEER || r.armor == ARMOR_STEALTH_SEER_2 || (o.flags & OBJ_FLAG_STEALTHY)) return true;
  if (o.primaryCommand != ROLE_CARRIER_OR_ARMED) return false;
  const ResourceRecord* weapon = ClassRecordOfType(o.slotWeapon[0]);
  return weapon && weapon->armor == ARMOR_STEALTH_SEER;
}

// Whether a slot the scan found among the scanner's enemies, and within its
// reach, is a contact to mark (those two tests come first there).
bool IsCandidate(int32_t c, bool seesStealth) {
  const PlacementRecord& p = gPlacements[c];
  const ResourceRecord* r = ClassRecordOfObject(c);
  if (!r) return false;
  const ObjectRecord& o = gObjects[c];
  bool missile = r->type == RESOURCE_LARGEMISSILE;
  if (!(p.state == 0 || p.state > 3 || missile)) return false;
  if (p.side == SIDE_NEUTRAL && !missile) return false;
  if ((o.flags & OBJ_FLAG_STEALTHY) && o.smokeCounter == 0 && !seesStealth) return false;
  if (o.carrier != 0) return false;
  return IsObjectOutsideMap(c, RADAR_MAP_MARGIN) == 0;
}

int32_t TruncRange(float v) {
  if (!(v > -1.0e9f)) return -1000000000;
  if (!(v < 1.0e9f)) return 1000000000;
  return static_cast<int32_t>(v);
}

// A spotter that sees its own target on the ground calls in a strike on it.
void CallInStrike(int32_t scanner, int32_t c) {
  ObjectRecord& s = gObjects[scanner];
  const PlacementRecord& cp = gPlacements[c];
  if (cp.altitude >= 1 || cp.side == SIDE_NEUTRAL) return;
  s.targetX = TruncateWorldUnits(cp.x);
  s.targetY = TruncateWorldUnits(cp.y);
  if (gNetMode == 0 || gPlacements[scanner].side == SIDE_LOCAL) {
    gObjects[c].detonationTicks = CALLED_STRIKE_TICKS;
    SendUnitSpottedMessage(c);
  }
}

}  // namespace

int32_t RadarScan(int32_t obj) {
  const ResourceRecord* r = ClassRecordOfObject(obj);
  if (!r) return 0;
  ObjectRecord& o = gObjects[obj];
  const PlacementRecord& p = gPlacements[obj];
  bool seesStealth = SeesStealth(obj, *r);
  if (obj >= FirstDynamicSlot() && r->type == RESOURCE_PROJECTILE) return 0;
  if ((p.state != 0 || p.side == SIDE_NEUTRAL) && r->armor != ARMOR_STEALTH_SEER) return 0;
  if (IsBlindArmor(r->armor)) return 0;
  if (r->armor == ARMOR_JAMMER) {
    JamEnemyUnits(obj);
    return 0;
  }
  bool ignoresVisibility = r->armor == ARMOR_STEALTH_SEER || seesStealth;
  bool longRange = o.detectionRange >= LONG_RANGE;
  bool spotter = (r->armor == ARMOR_SPOTTER || r->armor == ARMOR_CLIMBING_SPOTTER) && (o.controlFlags & CONTROL_RECON_TRIP);
  int32_t best = o.detectionRange;
  // Downward, so that of two contacts at the same distance the higher slot wins.
  for (int32_t c = ObjectLoopEnd() - 1; c >= 1; --c) {
    // Every test before the marks only reads, so their order changes no
    // answer: the side and the reach, which turn away nearly every
    // candidate, come before the rest of IsCandidate, which reads parts of
    // the big record the reach does not (a scan visits every slot).
    const PlacementRecord& cp = gPlacements[c];
    if (c == obj || cp.side == SIDE_NONE) continue;
    ObjectRecord& co = gObjects[c];
    if (!AreEnemySides(p.side, o.ownerPlayer, cp.side, co.ownerPlayer)) continue;
    int32_t dx = TruncateWorldUnits(cp.x - p.x);
    int32_t dy = TruncateWorldUnits(cp.y - p.y);
    if (dx == WORLD_UNITS_FAR_OUTSIDE || dy == WORLD_UNITS_FAR_OUTSIDE) continue;
    float range = static_cast<float>(o.detectionRange);
    int32_t reach = co.medium == MEDIUM_SEA ? TruncRange(co.width * 1.2f + range) : TruncRange(range + co.length);
    if (reach >= LONG_RANGE && cp.altitude <= LOW_FLYER_ALTITUDE) reach = LOW_FLYER_RANGE;
    if (!ignoresVisibility) reach = static_cast<int32_t>(static_cast<int64_t>(co.visibility) * reach / 100);
    if (std::abs(dx) > reach || std::abs(dy) > reach) continue;
    if (!IsCandidate(c, seesStealth)) continue;
    co.flags |= OBJ_FLAG_SPOTTED;
    co.spottedTimer = SPOTTED_TICKS;
    if (longRange && cp.altitude > LOW_FLYER_ALTITUDE && std::abs(dx) + std::abs(dy) < best) {
      best = std::abs(dx) + std::abs(dy);
      o.nearestAirContact = c;
      MarkThreatOnRecord(obj);
    }
    if (spotter && c == o.target) CallInStrike(obj, c);
  }
  return 0;
}
