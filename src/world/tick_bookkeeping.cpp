// The first object pass of the tick: power and supply-cap totals, fog
// reveal, timers, class fix-ups, smoke, the stealth cycle and sightings.
#include "world/alerts.h"
#include "world/combat.h"
#include "world/deliveries.h"
#include "world/effects.h"
#include "world/fog.h"
#include "world/paths/path_requests.h"
#include "world/objects/resource_record.h"
#include "net/net_services.h"
#include "platform/text/messages.h"
#include "platform/graphics/saturate.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_cues.h"
#include "world/behaviour_table.h"
#include "world/map/map_store.h"
#include "world/objects/objects.h"
#include "world/unit_groups.h"
#include "world/unit_queries.h"
#include "world/world_tick.h"
#include "world/world_trace.h"

namespace {

constexpr int32_t MEDIUM_SEA = 2;
constexpr float SEA_MARGIN = 36.0f;

const ResourceRecord& ResourceOf(int32_t obj) { return gResources[gObjects[obj].resourceIndex]; }
bool IsSide12(int32_t side) { return side == SIDE_LOCAL || side == SIDE_OTHER; }

// A positive margin shrinks the accepted area and a negative one widens it: -10 still accepts a
// point 10 units beyond an edge. Points exactly on the limit count as inside.
bool InsideMap(int32_t obj, float margin) {
  float w = static_cast<float>(gMapWidth * MAP_CELL_UNITS);
  float h = static_cast<float>(gMapHeight * MAP_CELL_UNITS);
  const PlacementRecord& p = gPlacements[obj];
  return p.x >= margin && p.y >= margin && p.x <= w - margin && p.y <= h - margin;
}

bool IsDying(int32_t obj) {
  return RunsBehaviour(obj, EXPLODE_ON_DEATH) || RunsBehaviour(obj, COUNT_DOWN_THEN_KILL) || RunsBehaviour(obj, END);
}

// gPowerOk must be taken before the reset, as it judges the totals left by the previous pass. The
// balance is produced less consumed, so power holds up to roughly twice the production: 10
// produced and 21 consumed give -11 + 10 = -1, which passes, while 22 consumed gives -2, which
// fails. Production restarts at 1, not 0.
void ResetTotals() {
  gPowerOk = gPowerBalance[0] + gPowerProduced[0] > -2;
  for (int32_t s = 0; s < 2; ++s) {
    gPowerProduced[s] = 1;
    gPowerConsumed[s] = 0;
    gPowerBalance[s] = 1;
    gSupplyCap[s] = 6000;
  }
  int32_t pending = CountPendingSide1Deliveries();
  gPowerConsumed[0] += pending;
  gPowerBalance[0] -= pending;
}

// A positive fuelBurn is production and a negative one consumption. Each branch changes the
// balance along with its total, which keeps the balance equal to produced less consumed.
void AddPower(int32_t obj) {
  int32_t side = gPlacements[obj].side;
  if (!IsSide12(side)) return;
  const ResourceRecord& r = ResourceOf(obj);
  int32_t i = side - 1;
  int32_t v = r.fuelBurn;
  if (v > 0) {
    // Whole-number halving: an output of 5 counts as 2.
    if (r.armor == 32 && (gWeather[0] != 0 || gNightMission != 0)) v /= 2;
    gPowerProduced[i] += v;
    gPowerBalance[i] += v;
  } else if (v < 0) {
    gPowerConsumed[i] -= v;
    gPowerBalance[i] += v;
  }
  if (side == SIDE_LOCAL && gPlacements[obj].state == STATE_UNDER_CONSTRUCTION && r.fuelBurn < 1) {
    gPowerConsumed[0] += 2;
    gPowerBalance[0] -= 2;
  }
  int32_t cap = gSupplyCap[i] + r.supplyStorage;
  gSupplyCap[i] = cap > 100000 ? 100000 : cap;
}

void RevealFog(int32_t obj) {
  const PlacementRecord& p = gPlacements[obj];
  const ObjectRecord& o = gObjects[obj];
  const ResourceRecord& r = ResourceOf(obj);
  if (gFogMode == 0 || !IsSide12(p.side)) return;
  if (p.side != SIDE_OTHER && r.armor == 36 && !gPowerOk) return;
  if (RunsBehaviour(obj, RUN_PARTICLE_SCRIPT) || !InsideMap(obj, -10.0f) || (o.flags & OBJ_FLAG_NO_SUPPLY_OR_FOG)) return;
  // Spreads the work over 30 ticks: object 65 is due when the phase is 5. In the first 20 ticks
  // every object that gets this far is due.
  bool due = gTickCount <= 20 || obj % 30 == gFogRevealPhase;
  if (!due && p.side == SIDE_LOCAL && IsObjectInView(obj)) {
    bool moves = o.velocityX != 0.0f || o.velocityY != 0.0f;
    // A local object in view may reveal before its turn if it is moving or cannot move at all, but
    // only where the fog value at its cell is below 10.
    due = (moves || o.maxSpeed <= 0.0f) && GetFogValue(o.cellX, o.cellY) < 10;
  }
  if (!due) return;
  int32_t radius = o.detectionRange;
  if (r.type == RESOURCE_BUILDING || r.type == RESOURCE_LANDBASE) radius *= 4;
  if (p.side == SIDE_OTHER && r.armor == 36 && gNetMode == 0) radius = 100000;
  // The sign of the strength tells the two sides apart.
  RevealFogCircle(o.cellX, o.cellY, p.side == SIDE_LOCAL ? 254 : -254, radius);
}

// Coming back inside the margin clears the flag and sets pathAllowance to 2, which
// CountForStatistics requires of a ship. The flag makes this happen once per entry, not on every
// tick inside.
void UpdateSeaState(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  if (o.medium != MEDIUM_SEA) return;
  if (InsideMap(obj, SEA_MARGIN)) {
    if (o.flags & OBJ_FLAG_SEA_OUTSIDE_MAP) {
      o.flags &= ~OBJ_FLAG_SEA_OUTSIDE_MAP;
      o.pathAllowance = 2;
    }
  } else {
    o.flags |= OBJ_FLAG_SEA_OUTSIDE_MAP;
  }
}

// The counted mark keeps an object from entering the statistics twice. Buildings still being built
// and objects outside the map are left unmarked, so they are tried again on later ticks.
void CountForStatistics(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  if (o.counted || RunsBehaviour(obj, BUILD_BUILDING)) return;
  bool inside = o.medium == MEDIUM_SEA ? InsideMap(obj, SEA_MARGIN) && o.pathAllowance == 2 : InsideMap(obj, 0.0f);
  if (!inside) return;
  IncrementUnitCount(o.resourceIndex, gPlacements[obj].side);
  o.counted = 1;
}

void LevelPitch(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  PlacementRecord& p = gPlacements[obj];
  if (o.homeBehaviour == 1 && p.altitude > 1 && !RunsBehaviour(obj, LOOPING) && !RunsBehaviour(obj, LOOP_AND_FOLLOW) &&
      !RunsBehaviour(obj, ROLL_AND_FIRE) && o.targetPitch == 0 && p.state == 0) {
    p.pitch = 0;
  }
  // Pitch moves at most 30 a tick and lands exactly on the target: from 20 toward 100 it reads 50,
  // 80, 100. A target of 0 means no target, so nothing is stepped toward it.
  if (o.targetPitch != 0 && o.targetPitch != p.pitch) {
    int32_t d = o.targetPitch - p.pitch;
    int32_t step = d > 30 ? 30 : d < -30 ? -30 : d;
    p.pitch = static_cast<int16_t>(p.pitch + step);
  }
}

// Runs on every tick, so a handler assigned without a guard overrides whatever other code chose
// since the last pass. The RunsBehaviour and homeBehaviour tests let a behaviour already under way
// continue.
void FixUpClass(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  PlacementRecord& p = gPlacements[obj];
  const ResourceRecord& r = ResourceOf(obj);
  int32_t armor = r.armor;
  if (p.side <= SIDE_OTHER) {
    if (r.supplyLine != 0 && (gNetMode == 0 || p.side == SIDE_LOCAL) &&
        !RunsBehaviour(obj, TRAVEL_TO_BUILD_SITE) && !RunsBehaviour(obj, LAUNCH_SUPPLY_RUN)) {
      o.behaviourHandler = HandlerIdOf(LAUNCH_SUPPLY_RUN);
      p.defaultBehaviour = 0;
      o.homeBehaviour = 0;
    }
    if (armor == 33 && !IsDying(obj) && o.homeBehaviour != 19) {
      o.behaviourHandler = HandlerIdOf(OPEN_SILO_AND_FIRE);
      p.defaultBehaviour = 19;
      o.homeBehaviour = 19;
    }
    if (armor == 28 && !RunsBehaviour(obj, ENGAGE_NEARBY_ENEMIES)) {
      o.behaviourHandler = HandlerIdOf(WAIT_AND_DEFEND);
      p.altitude = 0;
    }
    if (armor == 98) {
      o.behaviourHandler = HandlerIdOf(LOOP_ANIMATION);
      p.altitude = 1;
    }
  }
  // Starts the script from its beginning. Without the test for a script already running, the wait
  // and position would go back to 0 on every tick.
  if (armor == 100 && r.particleScript > 0 && !IsDying(obj) && !RunsBehaviour(obj, RUN_PARTICLE_SCRIPT) &&
      !RunsBehaviour(obj, SPAWN_IMPACT_EFFECT) && p.state != 9) {
    o.behaviourHandler = HandlerIdOf(RUN_PARTICLE_SCRIPT);
    o.particleWait = 0;
    o.particlePc = 0;
    o.cellX = static_cast<int32_t>(p.x);
    o.cellY = static_cast<int32_t>(p.y);
  }
  if (armor == 21) o.behaviourHandler = HandlerIdOf(CAPTURE_SUPPLY_STATION);
  if (armor == 30 || armor == 69 || (armor >= 91 && armor <= 95)) p.altitude = -3;
  if (armor == 18) {
    p.altitude = -3;
    // The heading snaps to one of two values: 2048 gives 1720 and 2049 gives 3780.
    int16_t heading = p.heading > 2048 ? 3780 : 1720;
    p.heading = heading;
    p.desiredHeading = heading;
  }
}

void StepJamming(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  if (o.jamTicks == 0) return;
  if (o.jamTicks % 30 == 0) SpawnJamDevice(obj);
  // The range is rebuilt from the resource before it is quartered, so the division does not
  // compound. A visual range of 80 reads 20 while ticks remain and is 80 again on the tick that
  // reaches 0.
  o.detectionRange = ResourceOf(obj).visualRange;
  --o.jamTicks;
  if (o.jamTicks > 0) o.detectionRange /= 4;
}

// Below -100 the counter climbs by one a tick and smokes at -120, -116, -112, -108 and -104. From
// -100 to -81 it climbs without smoke, and -80 ends the cycle at 0. The first stretch pauses while
// the object's carrier has a nonzero counter between -29 and 29.
void StepDamageSmoke(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  int32_t& c = o.smokeCounter;
  if (c < -100) {
    int32_t carrier = SlotFromIndexPlusOne(o.carrier);
    bool carrierSmokes = IsValidSlot(carrier) && gObjects[carrier].smokeCounter != 0 &&
                         gObjects[carrier].smokeCounter >= -29 && gObjects[carrier].smokeCounter <= 29;
    if (o.carrier == 0 || !carrierSmokes) {
      if (c > -121 && c % 4 == 0) SpawnDamageSmoke(obj);
      ++c;
    }
  } else if (c >= -100 && c <= -81) {
    ++c;
  } else if (c == -80) {
    c = 0;
  }
}

// Completed damage stages and the points of the current one are both taken off: 200 in total, 50
// per stage, stage 2 and 40 points leave 60, or 30 percent. The total must not be 0;
// StepStealthCycle tests that before calling.
int32_t HealthPercent(const ObjectRecord& o) {
  // In 64 bits: hit points from files may sit near the 32-bit limits.
  const int64_t left = int64_t{o.totalHitPoints} - int64_t{o.pointsPerStage} * o.damageStage - o.damagePoints;
  return SaturateInt32(left * 100 / o.totalHitPoints);
}

// Intended: a low-health stealthy unit counts 1..79 and loses the flag; a
// recovered one counts on to 80, runs from -79 back to 0 and starts again.
void StepStealthCycle(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  int32_t& c = o.smokeCounter;
  if (!(o.flags & OBJ_FLAG_STEALTHY)) return;
  if (o.terrainType != TERRAIN_ICEPACK && o.totalHitPoints != 0 && HealthPercent(o) < 31) {
    if (c == 0) c = 1;
    if (c > 78) o.flags &= ~OBJ_FLAG_STEALTHY;
  }
  if (!(o.flags & OBJ_FLAG_STEALTHY)) return;
  if (c > 0) {
    ++c;
    if (c > 79) c = -c;
  }
  // Also runs in the call that flips the sign: 79 becomes 80, then -80, then -79. StepDamageSmoke,
  // which resets -80 to 0, therefore does not cut this cycle short.
  if (c < 0) ++c;
}

void StepTimers(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  if (gPlacements[obj].altitude > 0 && o.headingHold > 0) --o.headingHold;
  if (o.detonationTicks > 0) {
    --o.detonationTicks;
    if (o.detonationTicks == 0) {
      // Only positive values count down, so -1 keeps the charge from going off again on the next
      // tick.
      o.detonationTicks = -1;
      ApplyAreaDamage(obj, 32, 1000);
    }
  }
  if (o.threatState > 0) --o.threatState;
  if (o.carrier != 0) o.homeBase = o.carrier;
  // Has to run before CheckSighting, which sets the flag again for an object still in sight.
  if (o.spottedTimer < 1) o.flags &= ~OBJ_FLAG_SPOTTED;
}

void CheckSighting(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  const PlacementRecord& p = gPlacements[obj];
  bool missile = ResourceOf(obj).type == RESOURCE_LARGEMISSILE;
  bool cycling = (o.flags & OBJ_FLAG_STEALTHY) && o.smokeCounter != 0;
  if (p.side == SIDE_OTHER && !cycling && o.carrier == 0 && (p.state == 0 || missile) && InsideMap(obj, 10.0f) &&
      GetFogValue(o.cellX, o.cellY) != 0) {
    o.flags |= OBJ_FLAG_SPOTTED;
    // The timer drops by one below, so a sighting leaves at least 9. Once out of sight, the object
    // stays marked for nine more passes and loses the flag on the tenth.
    if (o.spottedTimer < 10) o.spottedTimer = 10;
    // Repeats the warning on every 32nd tick for as long as the missile stays visible.
    if (missile && gTickCount % 32 == 0) {
      PlaySoundCue(5, SOUND_FULL_VOLUME, SOUND_FULL_VOLUME);
      PostAlert(LookUpMessage("Long Range Missile\nLaunch Detected...", 0));
      SetAlertPosition(o.cellX, o.cellY);
    }
  }
  if (o.spottedTimer != 0) --o.spottedTimer;
}

void KeepObject(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  PlacementRecord& p = gPlacements[obj];
  const ResourceRecord& r = ResourceOf(obj);
  RevealFog(obj);
  if (o.reloadTicks != 0) --o.reloadTicks;
  if (p.altitude < 1 && o.altDelta < 0) p.altitude = static_cast<int16_t>(o.altDelta);
  o.damageThisTick = 0;
  o.flags &= ~(OBJ_FLAG_TICK_MARK_A | OBJ_FLAG_TICK_MARK_B);
  AddPower(obj);
  UpdateSeaState(obj);
  CountForStatistics(obj);
  // On the ground the air ammunition is refilled in full on every tick.
  if (p.altitude < 1 && obj >= gLodgmentCount) o.airAmmo = r.airAmmo;
  if (RunsBehaviour(obj, RUN_PARTICLE_SCRIPT)) o.homeBehaviour = RUN_PARTICLE_SCRIPT;
  LevelPitch(obj);
  if (r.terrainFactors[TERRAIN_OCEAN] > 0.0f && r.terrainFactors[TERRAIN_HARD_DIRT] <= 0.15f) o.medium = MEDIUM_SEA;
  if (o.medium == MEDIUM_SEA && IsInfantry(obj)) o.medium = 1;
  FixUpClass(obj);
  StepJamming(obj);
  StepDamageSmoke(obj);
  StepStealthCycle(obj);
  StepTimers(obj);
  CheckSighting(obj);
}

}  // namespace

void RunBookkeepingPass() {
  TraceWorldStep("BookkeepingPass");
  ResetTotals();
  SumAttackGroupDistances();
  gFogRevealPhase = (gFogRevealPhase + 1) % 30;
  // The count is read again each time: objects made during the pass are visited.
  for (int32_t obj = gLodgmentCount < 0 ? 0 : gLodgmentCount; obj < ObjectLoopEnd(); ++obj) {
    ObjectRecord& o = gObjects[obj];
    if (o.resourceIndex == -1) continue;
    // Path use and the supply counter are handled before the drawn test, so they also advance for
    // objects that are not drawn.
    CountPathUse(obj);
    if (o.supplyCounter > 0) StepSupplyCounter(obj, 0);
    if (!IsDrawnObject(obj) || RunsBehaviour(obj, END)) continue;
    KeepObject(obj);
  }
  UpdateCalmMusicHold();
}
