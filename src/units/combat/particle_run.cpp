// RunParticleScript (behaviour handler 131): a particle runs its script until
// an instruction ends the frame, then moves by the motion the script set:
// turning, rising and falling, growing, animating, trailing smoke, skipping
// on or sinking into water, and sliding to a stop on the ground.
#include <cmath>
#include <cstdint>

#include "platform/angles.h"
#include "platform/profile_timers.h"
#include "platform/random.h"
#include "platform/sound/sound_cues.h"
#include "render/lights.h"
#include "damage.h"
#include "death.h"
#include "effect_objects.h"
#include "particle_run.h"
#include "particle_scripts.h"
#include "units/unit_classes.h"
#include "units/unit_services.h"
#include "weapons.h"
#include "world/behaviour_table.h"
#include "world/effects.h"
#include "world/objects/object_create.h"
#include "world/objects/object_remove.h"
#include "world/objects/object_slots.h"
#include "world/objects/objects.h"
#include "world/orders/selection.h"
#include "world/map/terrain_query.h"
#include "world/transports.h"
#include "world/unit_queries.h"
#include "world/world_tick.h"

// Advances one scripted particle by a tick, with its progress kept in its object and placement
// slots. RunParticleScript first lets CheckHeightWait end a height wait, calls RunScript only when
// no wait remains, and calls Move only when a wait is set afterwards. A script therefore
// alternates between setting motion fields and waiting while they take effect. The field
// particleWait holds each kind of wait: 1 to 8191 are ticks, 16384 waits for the animation and
// negative values wait for a height. Particles made by Spawn enter the same loop with their own
// script and counter.
int32_t gTrailsEnabled = 1;

namespace {

constexpr int32_t TIMER_PARTICLES = 14;
// Lies above MAX_TIMED_WAIT, so a timed wait from a script can never be mistaken for it and the
// tick countdown leaves it alone.
constexpr int32_t WAIT_ANIMATION = 16384;
constexpr int32_t WAIT_HEIGHT = -1, WAIT_HEIGHT_STOP = -2;
constexpr int32_t MAX_TIMED_WAIT = 8191;
constexpr int32_t MAX_ANIMATE_STEPS = 8;
constexpr int32_t CUE_SPLASH = 39;
constexpr int32_t QUARTER_TURN = 1024;
constexpr float MIN_TRAIL_SPACING = 2.0f;
constexpr int32_t MAX_TRAIL_PUFFS = 32;  // per tick: a particle that jumps far lays no carpet of smoke
constexpr int32_t EXPLODE_UNIT_RADIUS = 96, EXPLODE_UNIT_DAMAGE = 20;
constexpr uint8_t STATE_GROUND_PARTICLE = 11;
constexpr uint32_t WEAPON_FIRES_ALONG_DESIRED = 0x4;

// Float to int without undefined behaviour: NaN is 0, the rest is held
// within a billion either way, then truncated.
int32_t ToInt(float f) {
  // NaN is the one value that differs from itself. It has to be caught here, since it would pass
  // both range tests below.
  if (!(f == f)) return 0;
  if (f > 1.0e9f) return 1000000000;
  if (f < -1.0e9f) return -1000000000;
  return static_cast<int32_t>(f);
}
int16_t ToAngleField(int32_t v) { return static_cast<int16_t>(v & ANGLE_MASK); }
// Saturates instead of wrapping: 40000 becomes 32767, where a bare cast would put a high particle
// below the ground.
int16_t ToAltitude(int32_t v) {
  if (v > INT16_MAX) return INT16_MAX;
  if (v < INT16_MIN) return INT16_MIN;
  return static_cast<int16_t>(v);
}
int32_t X(int32_t obj) { return static_cast<int32_t>(gPlacements[obj].x); }
int32_t Y(int32_t obj) { return static_cast<int32_t>(gPlacements[obj].y); }
bool OnWater(int32_t obj) {
  const int32_t t = GetTerrainTypeAt(X(obj), Y(obj));
  return t == TERRAIN_OCEAN || t == TERRAIN_RIVER || t == TERRAIN_STREAM;
}
bool ValidResource(int32_t r) { return r > 0 && r < gResourceCount; }
// Zero is answered without the modulo, which would divide by zero. A negative bound counts by its
// size, so -5 and 5 draw alike; values that come through ToInt are small enough to negate.
int32_t RandomMod(int32_t v) {
  if (v < 0) v = -v;
  return v == 0 ? 0 : Random() % v;
}

// Resets motion, animation, trail and water settings but leaves scale, heading, altitude and
// script alone. Callers must set their own values afterwards, or they would be wiped out.
void ClearMotion(ObjectRecord& o) {
  o.speed = o.speedDelta = o.speedRate = 0.0f;
  o.yawDelta = o.yawRate = o.rollDelta = o.rollRate = o.pitchDelta = o.pitchRate = 0.0f;
  o.verticalSpeed = o.verticalAccel = 0.0f;
  o.zoomDelta = o.zoomRate = 0.0f;
  o.moveMode = 0;
  o.animateRate = o.animateDelta = 0;
  o.frameTicks = 0;
  o.animDone = 0;
  o.waterEffect = o.trailEffect = 0;
  o.trailScale = o.trailSpacing = 0.0f;
  o.velocityX = o.velocityY = o.velocityZ = 0.0f;
}

void AttachLight(int32_t obj, int32_t lightResource) {
  if (!ValidResource(lightResource)) return;
  const ResourceRecord& r = gResources[lightResource];
  if (r.lightSize > 0)
    gObjects[obj].lightIndex =
        AddLight(0, 0, r.lightKind, r.lightRed, r.lightGreen, r.lightBlue, r.lightSize, gPlacements[obj].altitude);
}

struct SpawnSpec {
  int32_t resource;
  // A negative angle leaves the child with its parent's heading, and a negative speed gives it the
  // parent's speed.
  float angle, distance, scale, speed;
  int32_t script;
  float xOffset, altitudeOffset;
  int32_t lightResource;
  bool ordinary;  // OBJECTSPAWN: not local-only, state 0
};

void Spawn(int32_t p, const SpawnSpec& s) {
  if (!ValidResource(s.resource)) return;
  const PlacementRecord& pp = gPlacements[p];
  const ObjectRecord& po = gObjects[p];
  const int32_t angle = ToInt(s.angle);
  // Only the heading ignores a negative angle; the position still uses it. With a parent heading
  // of 1000 and an angle of -256, the child faces 1000 but is placed along 744.
  const int32_t heading = s.angle < 0.0f ? pp.heading : (pp.heading + angle) & ANGLE_MASK;
  const float r = AngleToRadians((pp.heading + angle) & ANGLE_MASK);
  const int32_t x = ToInt(pp.x + s.distance * std::cos(r) + s.xOffset);
  // Map y grows downwards while angles turn the other way, hence the minus sign.
  const int32_t y = ToInt(pp.y - s.distance * std::sin(r));
  const int32_t altitude = ToInt(static_cast<float>(pp.altitude) + s.altitudeOffset);
  if (!s.ordinary) gCreateLocalOnly = LOCAL_ONLY_EXACT_BOUNDS;
  const int32_t c = CreateObject(s.resource, x, y, heading, HANDLER_RUN_PARTICLE_SCRIPT, altitude, SIDE_NEUTRAL);
  if (c <= 0) return;
  ObjectRecord& co = gObjects[c];
  PlacementRecord& cp = gPlacements[c];
  // Cleared before the fields below are filled in; done later, it would erase the speed and the
  // inherited values.
  ClearMotion(co);
  cp.altitude = ToAltitude(altitude);
  AttachLight(c, s.lightResource);
  PlayTypeSound(c);
  co.phaseCounter = 1;
  co.scale = s.scale;
  co.speed = co.baseSpeed = s.speed < 0.0f ? po.speed : s.speed;
  cp.state = s.ordinary ? STATE_ORDINARY : STATE_EFFECT;
  if (!s.ordinary) cp.desiredHeading = heading;
  // A script number outside the table becomes 0, so the child's script index is valid from the
  // start.
  co.particleScript = s.script >= 0 && s.script < PARTICLE_SCRIPT_SLOTS ? s.script : 0;
  co.particlePc = 0;
  co.particleWait = 0;
  co.behaviourHandler = HANDLER_RUN_PARTICLE_SCRIPT;
  // The child inherits the water effect, the vertical motion and the change of speed, but no
  // turning, rolling, growth or trail.
  co.waterEffect = po.waterEffect;
  co.verticalSpeed = po.verticalSpeed;
  co.verticalAccel = po.verticalAccel;
  co.speedDelta = po.speedDelta;
  co.speedRate = po.speedRate;
}

void OrdnanceSpawn(int32_t p, int32_t resource) {
  ObjectRecord& po = gObjects[p];
  // Cleared ahead of the resource test, so the pending salvo is dropped even when nothing can be
  // fired.
  po.salvoCount = 0;
  if (!ValidResource(resource)) return;
  const int32_t l = po.launcher;
  // The launcher may be gone, or be the particle itself; then the particle's own position, target
  // and speed are used, without a muzzle offset.
  const bool hasLauncher = l > 0 && IsValidSlot(l) && !IsFreeSlot(l) && l != p;
  const int32_t from = hasLauncher ? l : p;
  const PlacementRecord& fp = gPlacements[from];
  const ObjectRecord& fo = gObjects[from];
  float x = fp.x, y = fp.y;
  if (hasLauncher) {
    const int32_t along = (fo.weaponFlags & WEAPON_FIRES_ALONG_DESIRED) != 0 ? fp.desiredHeading : fp.heading;
    const float r = AngleToRadians(along & ANGLE_MASK);
    // Turns the muzzle offset from the launcher's frame into map axes with y pointing down. An
    // offset of 10,0 at a quarter turn moves the start by 10 towards smaller y.
    x += fo.muzzleOffsetX * std::cos(r) + fo.muzzleOffsetY * std::sin(r);
    y += -fo.muzzleOffsetX * std::sin(r) + fo.muzzleOffsetY * std::cos(r);
  }
  const int32_t s = CreateObject(resource, ToInt(x), ToInt(y), fp.heading, HandlerIdOf(FLY_SHELL), fp.altitude,
                                 hasLauncher ? fp.side : static_cast<int32_t>(SIDE_NEUTRAL));
  if (s <= 0) return;
  ObjectRecord& so = gObjects[s];
  so.target = fo.target;
  so.targetX = fo.targetX;
  so.targetY = fo.targetY;
  so.speed = so.baseSpeed = fo.speed;
  // Records the source that was really used, so this falls back to the particle when there is no
  // launcher.
  so.launcher = from;
  gPlacements[s].state = STATE_PROJECTILE;
  gPlacements[s].altitude = fp.altitude;
  PlayTypeSound(s);
  SpawnFireEffect(s, ToInt(x), ToInt(y));
}

// A combat unit uses the fixed radius and damage; another particle uses its own weapon values,
// provided both are positive. The impact effect follows in either case, and removal is left to the
// caller, since the effect reads the slot.
void Explode(int32_t p) {
  const ObjectRecord& o = gObjects[p];
  if (IsCombatUnit(p)) ApplyAreaDamage(p, EXPLODE_UNIT_RADIUS, EXPLODE_UNIT_DAMAGE);
  else if (o.weaponRange > 0 && o.weaponDamage > 0) ApplyAreaDamage(p, o.weaponRange, o.weaponDamage);
  SpawnImpactEffect(p);
}

// After Removed the slot no longer belongs to the particle, so the caller must not move it. Ended
// leaves it alive, with or without a wait.
enum class Frame { Running, Ended, Removed };

// Runs instructions from the particle's counter until one ends the frame.
Frame RunScript(int32_t p) {
  ObjectRecord& o = gObjects[p];
  PlacementRecord& pl = gPlacements[p];
  const int32_t script = o.particleScript;
  if (script < 0 || script >= PARTICLE_SCRIPT_SLOTS) return Frame::Ended;
  const ParticleScriptRecord& s = gParticleScripts[script];
  for (;;) {
    const int32_t pc = o.particlePc;
    if (pc < 0 || pc >= PARTICLE_SCRIPT_WORDS) return Frame::Ended;  // run past the end: Nothing
    const uint32_t op = s.opcode[pc];
    // Opcodes and operands share one index, and the further operands of an instruction take up the
    // words after its first. The test below keeps them all inside the script.
    const int32_t extra = ParticleExtraOperands(op);
    if (pc + extra >= PARTICLE_SCRIPT_WORDS) return Frame::Ended;
    const float* a = &s.operand[pc];
    const float v = a[0];
    // The counter moves on before the instruction runs, so one that ends the frame resumes behind
    // itself. An instruction at 5 with 7 extra operands continues at 13.
    o.particlePc = pc + 1 + extra;
    switch (op) {
      case POP_SPAWN:
      case POP_OBJECTSPAWN:
        // The first operand serves as both the resource to spawn and the source of its light.
        Spawn(p, {ToInt(a[0]), a[1], a[2], a[3], a[4], ToInt(a[5]), a[6], a[7], ToInt(a[0]), op == POP_OBJECTSPAWN});
        break;
      case POP_SELFSPAWN: {
        const ResourceRecord* r = ClassRecordOfObject(p);
        // Uses the class's particle resource if it has a valid one, otherwise the particle's own
        // resource; the first operand is then free to name the light.
        int32_t own = r != nullptr && ValidResource(r->particleResource) ? r->particleResource : o.resourceIndex;
        Spawn(p, {own, a[1], a[2], a[3], a[4], ToInt(a[5]), 0.0f, 0.0f, ToInt(a[0]), false});
        break;
      }
      case POP_RANDOMSPAWN: {
        const int32_t pick = ToInt(a[Random() % 4]);
        // A zero among the four choices is allowed and means that nothing is spawned this time.
        if (pick > 0) Spawn(p, {pick, a[4], a[5], a[6], a[7], ToInt(a[8]), 0.0f, 0.0f, ToInt(a[0]), false});
        break;
      }
      case POP_ORDSPAWN: OrdnanceSpawn(p, ToInt(v)); break;
      case POP_RANDOMSCRIPT: {
        const int32_t next = ToInt(a[Random() % 4]);
        if (next > 0 && next < PARTICLE_SCRIPT_SLOTS) {
          o.particleScript = next;
          o.particlePc = 0;
          // The new script starts on the next tick. As no wait is set, the particle also does not
          // move on this one.
          return Frame::Ended;
        }
        // An unusable pick changes nothing, and the script goes on behind its four choices.
        o.particlePc = pc + 4;
        break;
      }
      case POP_SCRIPT: {
        const int32_t next = ToInt(v);
        o.particleScript = next >= 0 && next < PARTICLE_SCRIPT_SLOTS ? next : 0;
        o.particlePc = 0;
        return Frame::Ended;
      }
      case POP_SPEED: o.speed = o.baseSpeed = v; break;
      case POP_SPEED_RATE: o.speedRate = v; break;
      case POP_SPEED_DELTA: o.speedDelta = v; break;
      case POP_ZOOM: o.scale = v; break;
      case POP_ZOOM_RATE: o.zoomRate = v; break;
      case POP_ZOOM_DELTA: o.zoomDelta = v; break;
      case POP_YAW: pl.heading = ToAngleField(ToInt(v)); break;
      case POP_YAWOFFSET: pl.heading = ToAngleField(pl.heading + ToInt(v)); break;
      case POP_YAW_RATE: o.yawRate = v; break;
      case POP_YAW_DELTA: o.yawDelta = v; break;
      case POP_PITCH:
        pl.pitch = ToAngleField(ToInt(v));
        // An absolute pitch sets the target as well; the offset instruction leaves targetPitch
        // unchanged.
        o.targetPitch = pl.pitch;
        break;
      case POP_PITCHOFFSET: pl.pitch = ToAngleField(pl.pitch + ToInt(v)); break;
      case POP_PITCH_RATE: o.pitchRate = v; break;
      case POP_PITCH_DELTA: o.pitchDelta = v; break;
      case POP_ROLL: pl.bank = ToAngleField(ToInt(v)); break;
      case POP_ROLLOFFSET: pl.bank = ToAngleField(pl.bank + ToInt(v)); break;
      case POP_ROLL_RATE: o.rollRate = v; break;
      case POP_ROLL_DELTA: o.rollDelta = v; break;
      case POP_ALTITUDE: pl.altitude = ToAltitude(ToInt(v)); break;
      case POP_ALTITUDE_RATE: o.verticalAccel = v; break;
      case POP_ALTITUDE_DELTA: o.verticalSpeed = v; break;
      case POP_ANIMATE:
        o.frame = ToInt(v);
        o.frameTicks = 0;
        break;
      case POP_ANIMATETOLAST: o.particleWait = WAIT_ANIMATION; return Frame::Ended;
      case POP_ANIMATE_RATE:
        o.animateRate = ToInt(v);
        o.frameTicks = 0;
        break;
      case POP_ANIMATE_DELTA:
        o.animateDelta = ToInt(v);
        o.frameTicks = 0;
        break;
      case POP_WAIT: {
        const int32_t w = ToInt(v);
        // The limit keeps long waits below WAIT_ANIMATION. A wait of 0 ends the frame without
        // motion, and the script goes on next tick.
        o.particleWait = w < 0 ? 0 : (w > MAX_TIMED_WAIT ? MAX_TIMED_WAIT : w);
        return Frame::Ended;
      }
      case POP_PARTICLE_END:
        o.targetPitch = 0;
        if (ToInt(v) == 0) {
          KillObject(p);
          return Frame::Removed;
        }
        // A nonzero operand keeps the object but hands it to another handler, so the script is not
        // run for it again.
        o.behaviourHandler = HANDLER_STOP_AND_KILL_OUT_OF_VIEW;
        return Frame::Ended;
      // Adds to the current speed and leaves baseSpeed as it was, unlike POP_SPEED.
      case POP_RANDOM_SPEED: o.speed += static_cast<float>(RandomMod(ToInt(v))); break;
      case POP_RANDOM_ALTITUDE: pl.altitude = ToAltitude(pl.altitude + RandomMod(ToInt(v))); break;
      case POP_RANDOM_YAW: pl.heading = ToAngleField(pl.heading + RandomMod(ToInt(v))); break;
      case POP_WAITFORGROUND:
        o.particleWait = WAIT_HEIGHT;
        o.cruiseAltitude = 0;
        return Frame::Ended;
      case POP_EXPLODE:
        Explode(p);
        KillObject(p);
        return Frame::Removed;
      case POP_RANDOM_OFFSETS: {
        const int32_t w = ToInt(v);
        // With w = 10 a draw of 0 gives +10 and a draw of 19 gives -9. ToInt's limit of a billion
        // keeps the doubled value inside 32 bits.
        pl.x += static_cast<float>(w - RandomMod(2 * (w < 0 ? -w : w)));
        pl.y += static_cast<float>(w - RandomMod(2 * (w < 0 ? -w : w)));
        break;
      }
      case POP_WATER_EFFECT: o.waterEffect = ToInt(v); break;
      case POP_WAITFORALTITUDELESS:
        o.particleWait = WAIT_HEIGHT;
        o.cruiseAltitude = ToInt(v);
        return Frame::Ended;
      case POP_WAITFORALTITUDEMORE:
        o.particleWait = WAIT_HEIGHT;
        // The sign tells CheckHeightWait the direction: 50 waits for a fall to 50 or lower, -50
        // for a climb to 50 or higher, and 0 for the ground.
        o.cruiseAltitude = -ToInt(v);
        return Frame::Ended;
      case POP_YAWMOVEONLY: o.moveMode = ToInt(v); break;
      case POP_SMOKEEFFECT:
        o.trailEffect = ToInt(a[0]);
        o.trailScale = a[1];
        o.trailSpacing = a[2];
        // The trail starts from here; without these the first stretch would run from an old or
        // unset point.
        o.trailX = X(p);
        o.trailY = Y(p);
        o.previousAltitude = pl.altitude;
        break;
      case POP_TESTFORGROUND:
        o.particleWait = WAIT_HEIGHT_STOP;
        o.cruiseAltitude = 0;
        return Frame::Ended;
      case POP_MOVEBACKWARDS: o.moveMode = -1; break;
      case POP_GROUNDOBJECT: pl.state = STATE_GROUND_PARTICLE; break;
      default:  // Nothing, and values outside the table: the script stops here
        // Pointing back at this instruction makes the script stop here again on each later tick,
        // and with no wait set the particle stays without further motion updates.
        o.particlePc = pc;
        return Frame::Ended;
    }
  }
}

void LayTrail(int32_t p) {
  ObjectRecord& o = gObjects[p];
  const PlacementRecord& pl = gPlacements[p];
  // Leaving here keeps the old trail point, so the distance missed on a skipped frame is covered
  // by the next trail laid.
  if (!ValidResource(o.trailEffect) || gTrailsEnabled == 0 || gSlowFrameCounter != 0) return;
  // Written as a negation so that NaN is replaced too. The minimum keeps the loop advancing and
  // the division by spacing valid.
  if (!(o.trailSpacing >= MIN_TRAIL_SPACING)) o.trailSpacing = MIN_TRAIL_SPACING;
  const int32_t spacing = ToInt(o.trailSpacing);
  const float dx = static_cast<float>(o.trailX) - pl.x, dy = static_cast<float>(o.trailY) - pl.y;
  const float dz = static_cast<float>(o.previousAltitude - pl.altitude);
  const int32_t d = ToInt(std::sqrt(dx * dx + dy * dy + dz * dz));
  // The start point stays put on short moves, so a slow particle still drops a puff once enough
  // distance has added up.
  if (d < spacing) return;
  int32_t made = 0;
  // Puffs run from the present position back towards the last trail point. With d = 10 and spacing
  // 4 they lie at 0, 4 and 8.
  for (int32_t at = 0; at < d && made < MAX_TRAIL_PUFFS; at += spacing, ++made) {
    const float f = static_cast<float>(at) / static_cast<float>(d);
    gCreateLocalOnly = LOCAL_ONLY_EXACT_BOUNDS;
    const int32_t e = CreateObject(o.trailEffect, ToInt(pl.x + dx * f), ToInt(pl.y + dy * f), pl.heading,
                                   HandlerIdOf(PLAY_ANIMATION_THEN_REMOVE),
                                   ToInt(static_cast<float>(pl.altitude) + dz * f), SIDE_NEUTRAL);
    if (e <= 0) break;
    gPlacements[e].state = STATE_EFFECT;
    gObjects[e].scale = o.trailScale;
    // Puffs farther back start on later frames, so the older end of the trail looks further along.
    gObjects[e].frame = at / spacing;
  }
  o.trailX = X(p);
  o.trailY = Y(p);
  o.previousAltitude = pl.altitude;
}

void MakeSplash(int32_t p, int32_t resource) {
  const int32_t e = CreateEffect(resource, X(p), Y(p), 0, PLAY_EFFECT_ONCE, -2, STATE_EFFECT);
  if (e > 0) gObjects[e].scale = 1.0f;
}

void StepAnimation(int32_t p) {
  ObjectRecord& o = gObjects[p];
  if (o.frameTicks >= o.animateRate) {
    // With no frame step the last frame would never be reached, so the wait is released instead of
    // holding the script for good.
    if (o.particleWait == WAIT_ANIMATION && o.animateDelta == 0) o.particleWait = 0;
    const int32_t steps = o.animateDelta > MAX_ANIMATE_STEPS ? MAX_ANIMATE_STEPS : o.animateDelta;
    for (int32_t i = 0; i < steps && o.animDone == 0; ++i) {
      const int32_t before = o.frame;
      AdvanceAttackAnimation(p);
      // A frame number that failed to rise means the animation wrapped: stepping from 7 to 0 puts
      // 7 back and ends the wait.
      if (o.particleWait == WAIT_ANIMATION && o.frame <= before) {
        o.frame = before;  // held on the last frame
        o.animDone = 1;
        o.particleWait = 0;
      }
    }
    o.frameTicks = 0;
  }
  // Counting after the reset leaves 1, so a rate of 3 gives a step every third tick.
  ++o.frameTicks;
  // animDone may already be set when the wait begins, in which case the wait ends here at once.
  if (o.particleWait == WAIT_ANIMATION && o.animDone != 0) o.particleWait = 0;
}

// The motion of one tick; false when the particle was removed.
bool Move(int32_t p, bool waterWait, int16_t altitudeBefore) {
  ObjectRecord& o = gObjects[p];
  PlacementRecord& pl = gPlacements[p];
  if (o.particleWait == WAIT_HEIGHT_STOP && pl.altitude <= 0) o.speed = o.speedDelta = o.speedRate = 0.0f;
  // Each delta is applied before its rate is added: a yawDelta of 10 with a yawRate of 2 turns the
  // particle by 10, then 12, then 14.
  pl.heading = static_cast<int16_t>(ToInt(static_cast<float>(pl.heading) + o.yawDelta) & ANGLE_MASK);
  o.yawDelta += o.yawRate;
  pl.bank = static_cast<int16_t>(ToInt(static_cast<float>(pl.bank) + o.rollDelta) & ANGLE_MASK);
  o.rollDelta += o.rollRate;
  pl.pitch = static_cast<int16_t>(ToInt(static_cast<float>(pl.pitch) + o.pitchDelta) & ANGLE_MASK);
  o.pitchDelta += o.pitchRate;
  pl.altitude = ToAltitude(ToInt(static_cast<float>(pl.altitude) + o.verticalSpeed));
  o.verticalSpeed += o.verticalAccel;
  LayTrail(p);
  // True just on the tick that crosses the ground, as altitudeBefore was taken before the script
  // and the height check ran.
  const bool landed = pl.altitude <= 0 && altitudeBefore > 0;
  if ((landed || waterWait) && OnWater(p)) {
    // A slow particle, or one falling at 20 or more a tick, sinks and is removed; a faster one
    // coming in less steeply skips on.
    if (o.speed <= 2.0f || o.verticalSpeed <= -20.0f) {
      PlaySoundCueAt(CUE_SPLASH, X(p), Y(p));
      MakeSplash(p, ValidResource(o.waterEffect) ? o.waterEffect : FindResourceByName("Splash"));
      KillObject(p);
      return false;
    }
    MakeSplash(p, FindResourceByName("Splash"));
    PlaySoundCueAt(CUE_SPLASH, X(p), Y(p));
    o.verticalAccel = -1.0f;
    pl.altitude = 0;
    // The skip goes up in proportion to the forward speed, so 5 gives 20, and the pull of -1
    // brings it down again. The cut to speedDelta slows it until a later contact sinks it.
    o.verticalSpeed = 4.0f * o.speed;
    o.speedDelta -= 0.25f;
    o.speedRate = 0.0f;
  }
  if (pl.altitude <= 0) {
    // Ground drag drops any acceleration and grows by 0.1 a tick: a speed of 1 with no delta goes
    // to about 0.9, 0.7, 0.4 and then to rest.
    o.speedDelta = (o.speedDelta < 0.0f ? o.speedDelta : 0.0f) - 0.1f;
    o.speedRate = 0.0f;
  }
  o.speed += o.speedDelta;
  o.speedDelta += o.speedRate;
  // The negated test also turns NaN into a stop, and clearing the delta and rate keeps the
  // particle from starting backwards.
  if (!(o.speed > 0.0f)) o.speed = o.speedDelta = o.speedRate = 0.0f;
  o.scale += o.zoomDelta;
  o.zoomDelta += o.zoomRate;
  if (!(o.scale >= 0.0f)) o.scale = 0.0f;
  StepAnimation(p);
  const float s = o.moveMode < 0 ? -o.speed : o.speed;
  int32_t direction = pl.heading;
  // A rolling particle travels sideways to its heading, on the side given by the roll's sign. A
  // positive moveMode, set by POP_YAWMOVEONLY, turns this off.
  if (o.moveMode <= 0) {
    if (o.rollDelta < 0.0f) direction -= QUARTER_TURN;
    else if (o.rollDelta > 0.0f) direction += QUARTER_TURN;
  }
  const float r = AngleToRadians(direction & ANGLE_MASK);
  o.velocityX = s * std::cos(r);
  o.velocityY = -s * std::sin(r);
  // Counted after the motion, so a wait of 3 gives three ticks of motion, including the one that
  // set it, before the script resumes.
  if (o.particleWait >= 1 && o.particleWait <= MAX_TIMED_WAIT) --o.particleWait;
  return true;
}

// Step 2: a height wait ends, or, over water at the ground, goes on; true
// when the water rule applies this tick.
bool CheckHeightWait(int32_t p) {
  ObjectRecord& o = gObjects[p];
  PlacementRecord& pl = gPlacements[p];
  if (o.particleWait >= 0) return false;
  const int32_t threshold = o.cruiseAltitude;
  if (threshold == 0) {
    if (pl.altitude >= 1) return false;
    pl.altitude = 0;
    // Over water the wait is kept and Move decides between sinking and skipping. Ending it here
    // would let the script go on as if the particle had reached solid ground.
    if (OnWater(p)) return true;
    if (o.particleWait == WAIT_HEIGHT_STOP) o.speed = o.speedDelta = o.speedRate = 0.0f;
    o.particleWait = 0;
  } else if (threshold > 0 ? pl.altitude <= threshold : pl.altitude >= -threshold) {
    o.particleWait = 0;
  }
  return false;
}

bool AnyDynamicObjectSelected() {
  for (int32_t s = FirstDynamicSlot(); s < ObjectLoopEnd(); ++s)
    if (!IsFreeSlot(s) && gObjects[s].selectionMark != 0) return true;
  return false;
}

}  // namespace

void StartParticleMotion(int32_t obj, int32_t script) {
  if (!IsValidSlot(obj)) return;
  ObjectRecord& o = gObjects[obj];
  ClearMotion(o);
  // The number is stored unchecked; RunScript tests its range before using it.
  o.particleScript = script;
  o.particlePc = 0;
  o.particleWait = 0;
  o.behaviourHandler = HANDLER_RUN_PARTICLE_SCRIPT;
}

int32_t RunParticleScript(int32_t p) {
  if (!IsValidSlot(p) || IsFreeSlot(p)) return 1;
  // The timer runs from here, so each later return needs its own StopTimer.
  StartTimer(TIMER_PARTICLES, "Particle Scripts");
  ObjectRecord& o = gObjects[p];
  if (o.carrier != 0) RemovePassenger(p);
  if (o.selectionMark != 0) {
    o.selectionMark = 0;
    // Once the last selected dynamic object is gone, multiple selection has nothing left to hold
    // and is cleared as well.
    if (!AnyDynamicObjectSelected() && gMultiSelection != 0) ClearSelectionMarks(1);
  }
  ++o.phaseCounter;
  if (o.phaseCounter % 4 == 0 && o.salvoCount > 1) {
    o.weaponType &= 0xFFF;
    const int32_t l = o.launcher;
    // The launcher must still exist and have a target; otherwise this salvo is dropped, because
    // the count below is cleared either way.
    if (l > 0 && IsValidSlot(l) && !IsFreeSlot(l) && gObjects[l].target >= 0) FireWeapon(p);
    o.salvoCount = 0;
  }
  // Read before the height check, which can set the altitude to 0, and before the script, which
  // can change it; Move needs the old value to recognise a landing.
  const int16_t altitudeBefore = gPlacements[p].altitude;
  const bool waterWait = CheckHeightWait(p);
  if (o.particleWait == 0) {
    const Frame f = RunScript(p);
    if (f == Frame::Removed) {
      StopTimer(TIMER_PARTICLES);
      return 1;
    }
    if (o.particleWait == 0) {  // the frame ended without a wait: no motion this tick
      StopTimer(TIMER_PARTICLES);
      return 1;
    }
  }
  Move(p, waterWait, altitudeBefore);
  StopTimer(TIMER_PARTICLES);
  return 1;
}
