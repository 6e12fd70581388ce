// Dust, wake, snow-track and air-trail effects behind moving units. They are
// local-only objects on side 3 and are made only for units in view, so what
// is on screen decides how many random numbers the dust draws.
#include <cmath>
#include <cstdint>

#include "net/net_services.h"
#include "platform/angles.h"
#include "platform/random.h"
#include "render/view_transform.h"
#include "units/combat/effect_objects.h"
#include "world/behaviour_table.h"
#include "world/effects.h"
#include "world/map/map_store.h"
#include "world/objects/object_motion.h"
#include "world/objects/objects.h"
#include "world/objects/resource_record.h"
#include "world/unit_queries.h"

namespace {

constexpr int32_t ARMOR_SWIMMER = 37;
constexpr int32_t ARMOR_DETECTOR = 66;
constexpr int32_t ARMOR_JET = 29;
constexpr uint32_t FLAG_STEALTHY = OBJ_FLAG_STEALTHY;
constexpr uint32_t FLAG_TRAIL_MARK = 0x10;
// The test is trailValue >= 10, so 10 already counts as long. In MakeGroundTrails a trailValue
// below 10 also lifts the wait for every eighth wakeCounter.
constexpr int32_t LONG_BODY = 10;  // trailValue from which a ship's wake leaves its stern alone
constexpr float WAKE_DRIFT = 0.25f;
constexpr float SMALL_WAKE_SCALE = 0.3f;
constexpr int32_t WAKE_LAST_FRAME = 30;
constexpr float MIN_TRAIL_ZOOM = 0.1f;
constexpr int32_t TRACK_SIDE = 1024;
constexpr float MIN_TRACK_GAUGE = 4.0f;

// Null for an index outside the table. Both public functions return on null, so the helpers below
// can take a reference.
const ResourceRecord* ResourceOf(int32_t obj) {
  int32_t r = gObjects[obj].resourceIndex;
  return r >= 0 && r < RESOURCE_SLOTS ? &gResources[r] : nullptr;
}

// Beach counts as water here but not in IsOpenWater. On a beach a unit with a wake link passes the
// early tests of MakeGroundTrails, yet DropWake is not reached.
bool IsWater(int32_t t) {
  return t == TERRAIN_OCEAN_BEACH || t == TERRAIN_OCEAN || t == TERRAIN_RIVER || t == TERRAIN_STREAM;
}
bool IsOpenWater(int32_t t) { return t == TERRAIN_OCEAN || t == TERRAIN_RIVER || t == TERRAIN_STREAM; }
bool IsSnow(int32_t t) { return t == TERRAIN_HARD_SNOW || t == TERRAIN_SOFT_SNOW; }

bool TrailsShown(int32_t obj) {
  return gApplyingStateBatch == 0 && gTrailsEnabled != 0 && IsObjectInView(obj) != 0;
}

// The point `behind` units behind the unit along its body axes.
void TailPoint(int32_t obj, float behind, float* x, float* y) {
  // The offset (-behind, 0, 0) is turned by pitch, heading and bank, so the tail shifts on the map
  // as the body tilts. The turned oz is dropped; callers pass their own altitude.
  const PlacementRecord& p = gPlacements[obj];
  float ox = -behind, oy = 0.0f, oz = 0.0f;
  TransformOffsetToView(&ox, &oy, &oz, p.pitch, p.heading, p.bank);
  *x = static_cast<float>(gObjects[obj].cellX) + ox;
  *y = static_cast<float>(gObjects[obj].cellY) + oy;
}

// Casting a float outside the int32_t range is undefined, so such values become 0. NaN fails both
// comparisons and gives 0 as well.
int32_t Whole(float v) { return v > -1.0e9f && v < 1.0e9f ? static_cast<int32_t>(v) : 0; }

// A trail object of the 1-based resource link.
int32_t MakeMark(int32_t link, float x, float y, int32_t heading, int32_t handlerSlot, int32_t altitude, uint8_t state) {
  // Links count from 1 and CreateEffect takes the index from 0. Each caller tests its link for
  // being above 0 first, so -1 is not passed. A failed creation gives 0, which callers must check
  // before writing to the object.
  int32_t e = CreateEffect(link - 1, Whole(x), Whole(y), heading, handlerSlot, altitude, state);
  if (e <= 0) return 0;
  if (state == STATE_GROUND_MARK) gObjects[e].flags |= FLAG_TRAIL_MARK;
  return e;
}

// Chooses between two kinds of wake. A long body that is not small gets one growing mark that
// drifts astern; everything else gets one mark, or two when small, laid from the tail back along
// the path just travelled.
void DropWake(int32_t obj, const ResourceRecord& r, float nx, float ny) {
  const ObjectRecord& o = gObjects[obj];
  const PlacementRecord& p = gPlacements[obj];
  bool small = r.armor == ARMOR_DETECTOR || IsInfantry(obj) != 0;
  float tx, ty;
  TailPoint(obj, static_cast<float>(r.trailValue), &tx, &ty);
  if (r.trailValue >= LONG_BODY && !small) {
    int32_t e = MakeMark(r.wakeTrail, tx, ty, p.heading, PLAY_EFFECT_GROWING, -1, STATE_GROUND_MARK);
    if (e <= 0) return;
    SetCurrentAngle(p.heading);
    // Forward is (cos, -sin) because y grows down the map, so astern is (-cos, +sin). With a
    // cosine of 1 the mark drifts at velocityX -0.25.
    gObjects[e].velocityX = -std::cos(gCurrentAngleRadians) * WAKE_DRIFT;
    gObjects[e].velocityY = std::sin(gCurrentAngleRadians) * WAKE_DRIFT;
    gObjects[e].medium = 2;
    return;
  }
  int32_t count = small ? 2 : 1;
  // (bx, by) points from the new position back to the present cell. Its unit vector is scaled by
  // count: from cell (100, 50) to (103, 54) d is 5, and with count 2 the step is (-1.2, -1.6), so
  // the second mark lies 2 units behind the first. Without movement d is 0, the division is
  // skipped and both marks share one point.
  float bx = static_cast<float>(o.cellX) - nx, by = static_cast<float>(o.cellY) - ny;
  float d = std::sqrt(bx * bx + by * by);
  float ux = d > 0.0f ? bx / d * static_cast<float>(count) : 0.0f;
  float uy = d > 0.0f ? by / d * static_cast<float>(count) : 0.0f;
  for (int32_t k = 0; k < count; ++k) {
    float x = tx + ux * static_cast<float>(k), y = ty + uy * static_cast<float>(k);
    int32_t e = MakeMark(r.wakeTrail, x, y, p.heading, small ? PLAY_EFFECT_GROWING : PLAY_ANIMATION_FAST_GROWING, -1,
                         STATE_GROUND_MARK);
    if (e <= 0) continue;
    gObjects[e].medium = 2;
    if (small) {
      // The two small marks begin on frames 28 and 29, just short of frame 30, rather than at the
      // start of the animation.
      gObjects[e].frame = WAKE_LAST_FRAME - count + k;
      if (o.smokeCounter == 0) gObjects[e].scale = SMALL_WAKE_SCALE;
    }
  }
}

void DropDust(int32_t obj, const ResourceRecord& r) {
  const ObjectRecord& o = gObjects[obj];
  // On average one call in four makes dust. A skipped call draws one random number and a
  // successful one draws three, so adding or moving a draw shifts the sequence for whatever uses
  // Random next.
  if ((Random() & 3) != 0) return;
  // 3 - (0..7) spreads the point from -4 to +3 around its base on each axis.
  float x = static_cast<float>(o.cellX) - o.velocityX + static_cast<float>(3 - (Random() & 7));
  float y = static_cast<float>(o.cellY) + o.velocityY + static_cast<float>(3 - (Random() & 7));
  MakeMark(r.groundTrail, x, y, gPlacements[obj].heading, PLAY_ANIMATION_EACH_TICK, o.drawAltitude - 1,
           STATE_GROUND_MARK);
}

// Lays one mark on each side of the tail, a quarter turn (1024) left and right of the heading.
// Both marks face backwards, half a turn (2048) from the heading.
void DropTracks(int32_t obj, const ResourceRecord& r) {
  const ObjectRecord& o = gObjects[obj];
  const PlacementRecord& p = gPlacements[obj];
  float tx, ty;
  TailPoint(obj, static_cast<float>(r.trailValue), &tx, &ty);
  // A quarter of the length, but at least 4: length 24 puts each track 6 units from the centre
  // line, while length 12 would give 3 and is raised to 4.
  float gauge = o.length * 0.25f > MIN_TRACK_GAUGE ? o.length * 0.25f : MIN_TRACK_GAUGE;
  int32_t facing = WrapAngle(p.heading + 2048);
  for (int32_t side : {TRACK_SIDE, -TRACK_SIDE}) {
    SetCurrentAngle(WrapAngle(p.heading + side));
    float x = tx + std::cos(gCurrentAngleRadians) * gauge, y = ty - std::sin(gCurrentAngleRadians) * gauge;
    MakeMark(r.groundTrail2, x, y, facing, PLAY_ANIMATION_EVERY_2_TICKS, o.drawAltitude - 1, STATE_GROUND_MARK);
  }
}

}  // namespace

// Tests run from general to specific: a usable link for this terrain, then visibility, then the
// timing, then the kind of trail. Nothing is drawn from Random before the visibility test has
// passed.
void MakeGroundTrails(int32_t obj, int32_t terrainUnder, float newX, float newY) {
  if (obj < 0 || obj >= OBJECT_SLOTS) return;
  const ResourceRecord* res = ResourceOf(obj);
  if (!res || res->armor == ARMOR_SWIMMER) return;
  const ResourceRecord& r = *res;
  const ObjectRecord& o = gObjects[obj];
  bool water = IsWater(terrainUnder) && r.wakeTrail > 0, snow = IsSnow(terrainUnder) && r.groundTrail2 > 0;
  if (r.groundTrail <= 0 && !water && !snow) return;
  if (!TrailsShown(obj) || !(gCameraZoom > MIN_TRAIL_ZOOM) || gNightMission != 0) return;
  // Ordinary dust is considered on every eighth wakeCounter. Short bodies, stealthy units, and
  // units on water or snow with a matching link are let through each time; snow tracks have their
  // own interval further down.
  bool due = o.wakeCounter % 8 == 0 || r.trailValue < LONG_BODY || (o.flags & FLAG_STEALTHY) || water || snow;
  if (!due) return;
  // Open water ends the function here, so a wake is never combined with dust or tracks.
  if (IsOpenWater(terrainUnder) && r.wakeTrail > 0) {
    DropWake(obj, r, newX, newY);
    return;
  }
  if (terrainUnder == TERRAIN_HARD_DIRT && r.groundTrail > 0) DropDust(obj, r);
  if (IsSnow(terrainUnder) && o.wakeCounter % 4 == 0 && r.groundTrail2 > 1) DropTracks(obj, r);
}

// Spreads puffs along the movement (vx, vy) of this step, so that a fast unit leaves a line
// instead of separate dots. Units on the ground, and those with a nonzero factor for
// TERRAIN_NOPASS, leave none.
void MakeAirTrails(int32_t obj, float vx, float vy) {
  if (obj < 0 || obj >= OBJECT_SLOTS) return;
  const ResourceRecord* res = ResourceOf(obj);
  if (!res) return;
  const ResourceRecord& r = *res;
  const ObjectRecord& o = gObjects[obj];
  const PlacementRecord& p = gPlacements[obj];
  if (r.airTrail <= 0 || p.altitude < 1 || r.terrainFactors[TERRAIN_NOPASS] != 0.0f || !TrailsShown(obj)) return;
  float tx, ty;
  TailPoint(obj, static_cast<float>(r.trailValue), &tx, &ty);
  // Objects run by a particle script get a single rising puff on every third wakeCounter and skip
  // the spacing below.
  if (o.behaviourHandler == HANDLER_RUN_PARTICLE_SCRIPT) {
    if (o.wakeCounter % 3 != 0) return;
    int32_t e = MakeMark(r.airTrail, tx, ty, p.heading, PLAY_EFFECT_ONCE, p.altitude, STATE_EFFECT);
    if (e > 0) gObjects[e].velocityZ = 2.0f;
    return;
  }
  float move = std::sqrt(vx * vx + vy * vy);
  // One puff per 3 units of movement for jets and per 8 for others, plus one, so n is at least 1
  // and the division below cannot be by zero. A movement of 20 gives 7 puffs for a jet and 3 for
  // others.
  int32_t n = Whole(move / (r.armor == ARMOR_JET ? 3.0f : 8.0f)) + 1;
  // The start altitude is the one StepAllObjectMotion saved, so a climbing unit leaves a sloping
  // trail. From 10 to 17 with 3 puffs the altitudes are 10, 12 and 14; f stays below 1, so 17
  // itself gets no puff.
  int32_t from = gPreviousDrawAltitude[obj], to = o.drawAltitude;
  int32_t handler = r.armor == ARMOR_JET ? PLAY_ANIMATION_EVERY_2_TICKS : PLAY_ANIMATION_FAST;
  for (int32_t k = 0; k < n; ++k) {
    float f = static_cast<float>(k) / static_cast<float>(n);
    int32_t altitude = from + Whole(static_cast<float>(to - from) * f);
    MakeMark(r.airTrail, tx + vx * f, ty + vy * f, p.heading, handler, altitude, STATE_EFFECT);
  }
}
