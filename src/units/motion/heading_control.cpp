/*
 * Steers objects round a circle of 4096 units by stepping the heading in gPlacements toward the
 * desired heading. SetDesiredHeading chooses the direction; TurnTowardDesiredHeading then takes a
 * rate from GetTurnRate, adjusts it, applies it through TurnStep and finishes with LevelOutBank.
 * NormaliseTurn has to run before the two headings are compared, since it shifts the desired one
 * by a full turn where needed so that plain subtraction gives the shorter way round.
 */
#include "heading_control.h"

#include "net/net_services.h"
#include "platform/angles.h"
#include "units/unit_classes.h"
#include "world/objects/objects.h"
#include "world/objects/resource_record.h"
#include "world/map/terrain_query.h"
#include "world/objects/world_units.h"

namespace {

constexpr uint8_t HOME_PLANE = 1;
constexpr uint8_t HOME_HELICOPTER = 2;
constexpr int32_t ARMOR_FIXED_TURNER = 50;
constexpr int32_t ARMOR_NEVER_TURNS = 67;
constexpr int32_t ROTATE_LINK_TURRET = 256;
constexpr int32_t BANK_SLOW_ZONE = 32;

// Turn rates come from speeds that files and peers set: far too large a
// value turns as the largest rate rather than reaching an undefined conversion.
int32_t TruncRate(float v) {
  // Written as a negated test so that NaN is caught here too and never reaches the cast.
  if (!(v > -1.0e9f)) return -1000000000;
  if (!(v < 1.0e9f)) return 1000000000;
  return static_cast<int32_t>(v);
}

bool IsAircraft(const ObjectRecord& o) { return o.homeBehaviour == HOME_PLANE || o.homeBehaviour == HOME_HELICOPTER; }

// Normalises the heading and unwraps the desired heading toward it.
void NormaliseTurn(int32_t obj) {
  PlacementRecord& p = gPlacements[obj];
  p.heading = static_cast<int16_t>(NormaliseHeading(p.heading));
  // Heading 4000 and desired 100 differ by -3900, so desired becomes 4196 and the turn is 196
  // upward across the wrap.
  int32_t d = p.desiredHeading - p.heading;
  if (d > 2048) p.desiredHeading -= 4096;
  if (d < -2048) p.desiredHeading += 4096;
}

int32_t HeadingError(const PlacementRecord& p) {
  int32_t d = p.desiredHeading - p.heading;
  return d < 0 ? -d : d;
}

// Keeps the sum within 16 bits, so a huge bank step cannot flip the sign when it is stored.
int32_t ClampBank(int32_t bank) { return bank > 32767 ? 32767 : bank < -32768 ? -32768 : bank; }

// One step toward a larger (dir 1) or smaller (dir -1) desired heading.
void TurnStep(int32_t obj, int32_t rate, int32_t bankStep, int32_t dir) {
  PlacementRecord& p = gPlacements[obj];
  const ObjectRecord& o = gObjects[obj];
  bool inAir = p.altitude >= 1;
  // Held in 64 bits because the rate may be as large as a billion.
  int64_t heading = p.heading;
  if (inAir && (o.homeBehaviour == HOME_HELICOPTER || o.homeBehaviour == HOME_PLANE)) {
    if (dir > 0 ? p.bank < MAX_BANK : p.bank > -MAX_BANK) p.bank = static_cast<int16_t>(ClampBank(p.bank + dir * bankStep));
  }
  // With a rate of 30 a plane turns 1 unit a step until its bank reaches MAX_BANK on the side of
  // the turn, then 31.
  if (inAir && o.homeBehaviour == HOME_PLANE) {
    // A plane barely turns until it is banked over: (bank + 350) / 700 is 0
    // below full bank (integer division).
    if (dir > 0) heading += static_cast<int64_t>((p.bank + MAX_BANK) / (2 * MAX_BANK)) * rate + 1;
    else heading += -1 - static_cast<int64_t>((MAX_BANK - p.bank) / (2 * MAX_BANK)) * rate;
  } else {
    heading += static_cast<int64_t>(dir) * rate;
  }
  // Stops exactly on the desired heading, so the object does not swing back and forth around it.
  if (dir > 0 ? heading > p.desiredHeading : heading < p.desiredHeading) heading = p.desiredHeading;
  p.heading = static_cast<int16_t>(heading);
}

}  // namespace

int32_t FindObjectByUniqueId(uint32_t id) {
  // Id 0 would otherwise match the first record that has none.
  if (id == 0) return 0;
  int32_t end = ObjectLoopEnd();
  for (int32_t slot = 0; slot < end; ++slot) {
    if (gObjects[slot].uniqueId == id) return slot;
  }
  return 0;
}

int32_t NormaliseHeading(int32_t heading) {
  if (heading >= 4096) return heading & 4095;
  // Widened before negating, since the lowest 32-bit value has no positive counterpart. -100 gives
  // 3996.
  if (heading < 0) return 4096 - static_cast<int32_t>((-static_cast<int64_t>(heading)) % 4096);
  return heading;
}

int32_t SetDesiredHeading(int32_t obj, float dx, float dy) {
  if (!IsValidSlot(obj)) return 0;
  PlacementRecord& p = gPlacements[obj];
  ObjectRecord& o = gObjects[obj];
  p.heading = static_cast<int16_t>(NormaliseHeading(p.heading));
  // From altitude 2 up, a set headingHold keeps the desired heading and dx, dy are ignored; lower
  // down the hold is dropped. The error returned is measured against whichever heading results.
  if (p.altitude < 2 || o.headingHold == 0) {
    o.headingHold = 0;
    p.desiredHeading = AngleFromVector(dx, dy);
  }
  NormaliseTurn(obj);
  return HeadingError(p);
}

void SetDesiredHeadingToward(int32_t obj, int32_t x, int32_t y) {
  if (!IsValidSlot(obj)) return;
  const PlacementRecord& p = gPlacements[obj];
  SetDesiredHeading(obj, static_cast<float>(x) - p.x, static_cast<float>(y) - p.y);
}

// Not a pure read: it also rewrites the stored headings into their normalised form.
int32_t GetHeadingError(int32_t obj) {
  if (!IsValidSlot(obj)) return 0;
  NormaliseTurn(obj);
  return HeadingError(gPlacements[obj]);
}

// Answers heading units per step and, through bankStep, the roll per step. At speed 5 in the air a
// helicopter gets 80 and 16, a plane 30 and 31.
int32_t GetTurnRate(int32_t obj, int32_t* bankStep) {
  int32_t unusedStep = 0;
  // A caller that does not want the bank step passes null, and the writes below go to a local.
  if (bankStep == nullptr) bankStep = &unusedStep;
  *bankStep = 0;
  if (!IsValidSlot(obj)) return 0;
  const PlacementRecord& p = gPlacements[obj];
  const ObjectRecord& o = gObjects[obj];
  float s = o.speed;
  if (p.altitude != 0) {
    if (o.homeBehaviour == HOME_HELICOPTER) {
      *bankStep = TruncRate(s * 3.0f + 1.0f);
      return TruncRate(s * 4.0f + 60.0f);
    }
    *bankStep = TruncRate(s * 6.0f + 1.0f);
    return TruncRate(s * 4.0f + 10.0f);
  }
  const ResourceRecord* r = ClassRecordOfObject(obj);
  if (s < 1.0f) return r && r->rotateLink == ROTATE_LINK_TURRET ? 0 : 20;
  if (r && o.resourceIndex > 0 && r->armor == ARMOR_FIXED_TURNER) {
    *bankStep = 40;
    return 10;
  }
  // Water makes for wider turns: speed 5 gives 24 there and 61 on other ground.
  int32_t t = GetTerrainTypeAt(TruncateWorldUnits(p.x), TruncateWorldUnits(p.y));
  if (t == TERRAIN_OCEAN || t == TERRAIN_RIVER || t == TERRAIN_STREAM) return TruncRate(s * 4.85f + 0.7f);
  return TruncRate(s * 12.0f + 1.0f);
}

void TurnTowardDesiredHeading(int32_t obj) {
  const ResourceRecord* r = ClassRecordOfObject(obj);
  if (!r) return;
  PlacementRecord& p = gPlacements[obj];
  ObjectRecord& o = gObjects[obj];
  NormaliseTurn(obj);
  // The boost only grows in single player, so every machine of a network game
  // turns alike.
  if (gNetMode == 0 && p.heading != p.desiredHeading) o.turnBoost += p.altitude < 1 ? 2.0f : 1.0f;
  else o.turnBoost = 0.0f;
  if (r->armor == ARMOR_NEVER_TURNS) return;
  if (IsInfantry(obj)) {
    o.turnSlowdown = 0;
    // Infantry on the ground faces its goal at once, which leaves nothing for the stepped turn
    // below.
    if (!IsAircraft(o) && p.altitude < 2) p.heading = static_cast<int16_t>(p.desiredHeading);
  }
  if (o.maxSpeed > 0.0f && o.maxSpeed <= 1.0f && p.altitude < 2 && r->rotateLink != ROTATE_LINK_TURRET)
    p.heading = static_cast<int16_t>(p.desiredHeading);
  int32_t bankStep = 0;
  int32_t rate = TruncRate(static_cast<float>(GetTurnRate(obj, &bankStep)) + o.turnBoost);
  // Slow vehicles turn on the spot, fast.
  if (o.speed <= 1.5f && o.maxSpeed >= 1.0f && p.altitude < 1) rate = TruncRate(static_cast<float>(rate < 10 ? 10 : rate) * 6.0f);
  // Close to the goal no more roll is added.
  if (HeadingError(p) < BANK_SLOW_ZONE) bankStep = 0;
  if (p.heading < p.desiredHeading) TurnStep(obj, rate, bankStep, 1);
  else if (p.heading > p.desiredHeading) TurnStep(obj, rate, bankStep, -1);
  LevelOutBank(obj);
}

void LevelOutBank(int32_t obj) {
  if (!IsValidSlot(obj)) return;
  PlacementRecord& p = gPlacements[obj];
  // Roll is only taken out once the turn is complete, and only from altitude 2 up.
  if (p.heading != p.desiredHeading || p.altitude < 2) return;
  int32_t bank = p.bank;
  while (bank > 4095) bank -= 4096;
  while (bank < -4095) bank += 4096;
  // Takes the shorter way to level: 3000 becomes -1096.
  if (bank > 2048) bank -= 4096;
  if (bank < -2048) bank += 4096;
  // The last step lands on 0 instead of passing it.
  if (bank > 0) bank = bank > BANK_EASING ? bank - BANK_EASING : 0;
  else if (bank < 0) bank = bank < -BANK_EASING ? bank + BANK_EASING : 0;
  p.bank = static_cast<int16_t>(bank);
}
