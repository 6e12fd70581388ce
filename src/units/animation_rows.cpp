/*
 * Moves units through their animation rows and picks the row by the terrain under them. Row values
 * come from a resource record: the unit's class, or for a sprite the record that animationResource
 * names. Selecting puts the unit on the row's first frame; stepping advances it and answers 0 when
 * the row wraps, which the firing and back-to-idle steps act on. The terrain updates set
 * animationResource before they step a row, because it decides which record is read. Sprites keep
 * their place in frame and frameTicks, models in animationTicks.
 */
#include "units/animation_rows.h"

#include <cstdint>

#include "units/combat/effect_objects.h"
#include "units/unit_classes.h"
#include "world/behaviour_table.h"
#include "world/combat.h"
#include "world/objects/graphic_word.h"
#include "world/objects/objects.h"
#include "world/objects/resource_record.h"
#include "world/map/terrain_query.h"
#include "world/objects/world_units.h"

// While this is 0, a model whose e is below 2 holds its frame; sprites step regardless.
int32_t gTickRanThisFrame = 1;

namespace {

constexpr int32_t ARMOR_SCUD_LAUNCHER = 68;

// a is the frame a row starts on and b the one it wraps to. A model shows frames up to and
// including c, a sprite stops at c - 1. With e = 3 a sprite frame lasts 3 steps, a model frame 4.
// d only goes into SelectAnimation's answer.
struct Row {
  int32_t a, b, c, d, e;
};

// The rows of a type: only row 0 exists.
bool RowOf(const ResourceRecord& r, int32_t row, Row* out) {
  *out = {r.actionA, r.actionB, r.actionC, r.actionD, r.actionE};
  // The values of row 0 are filled in even when this is false, so the caller can fall back on
  // them.
  return row == 0;
}

// With both bits set the unit counts as a model.
bool IsSprite(int32_t unit) { return (gPlacements[unit].graphicWord & GRAPHIC_2DSPTANIM) != 0 &&
                                      (gPlacements[unit].graphicWord & GRAPHIC_3D) == 0; }

const ResourceRecord* RowsOf(int32_t unit) {
  const ObjectRecord& o = gObjects[unit];
  // 0 means no borrowed rows. Models skip this test, so animationResource never changes their rows
  // here.
  if (IsSprite(unit) && o.animationResource > 0 && o.animationResource < gResourceCount)
    return &gResources[o.animationResource];
  return ClassRecordOfObject(unit);
}

}  // namespace

// Answers the row's length: with d = 8 and e = 1, 8 for a sprite and 16 for a model. A row that is
// not found also answers 0, though row 0 has been selected in its place.
int32_t SelectAnimation(int32_t unit, int32_t row) {
  if (unit < 0 || unit >= gObjectCount) return 0;
  const ResourceRecord* r = RowsOf(unit);
  if (r == nullptr || r->frameCount == 0) return 0;
  ObjectRecord& o = gObjects[unit];
  Row w{};
  bool found = RowOf(*r, row, &w) && (row == 0 || w.a != 0);
  if (!found) row = 0;
  if (w.e < 0) w.e = 0;  // ticks per frame - 1 from data; -1 would divide by zero
  o.animationRow = row;
  if (IsSprite(unit)) {
    o.frame = w.a;
    o.frameTicks = 0;
    if (!found) return 0;
    return w.d != 0 ? w.d * w.e : 1;
  }
  o.animationTicks = w.a * (w.e + 1);
  if (!found) return 0;
  return w.d != 0 ? w.d * (w.e + 1) : 1;
}

// Answers 0 on the step that wraps the row, else 1.
int32_t StepAnimation(int32_t unit, int32_t row) {
  if (unit < 0 || unit >= gObjectCount) return 0;
  ObjectRecord& o = gObjects[unit];
  // A change of row only selects it; the first advance comes with the next call. The answer is 0
  // when the selection fell back to another row.
  if (row != o.animationRow) {
    SelectAnimation(unit, row);
    return o.animationRow == row ? 1 : 0;
  }
  const ResourceRecord* r = RowsOf(unit);
  if (r == nullptr) return 1;
  Row w{};
  RowOf(*r, row, &w);
  if (w.e < 0) w.e = 0;
  if (IsSprite(unit)) {
    if (++o.frameTicks >= w.e) {
      o.frameTicks = 0;
      if (++o.frame >= w.c) {
        o.frame = w.b;
        return 0;
      }
    }
    return 1;
  }
  if (w.e >= 2 || gTickRanThisFrame != 0) ++o.animationTicks;
  // With b = 0, c = 3 and e = 1, ticks 0 to 7 show frames 0 to 3; at 8, 8 / 2 reaches 4 and the
  // count returns to 0.
  if (o.animationTicks / (w.e + 1) >= w.c + 1) {
    o.animationTicks = w.b * (w.e + 1);
    return 0;
  }
  return 1;
}

int32_t StepFiringAnimation(int32_t unit) {
  if (unit < 0 || unit >= gObjectCount) return 1;
  ObjectRecord& o = gObjects[unit];
  const ResourceRecord* r = ClassRecordOfObject(unit);
  if (r == nullptr) return 1;
  // The same condition as a model's step in StepAnimation, so its timer and frames pause together.
  if (r->actionE >= 2 || gTickRanThisFrame != 0) --o.animationTimer;
  if (r->armor == ARMOR_SCUD_LAUNCHER) AnimateScudLaunch(unit);
  int32_t cycle = StepAnimation(unit, o.animationRow);
  if (cycle == 0 || o.animationTimer <= 0) {
    // Set before the handler runs, so a timer set by the handler is not overwritten.
    o.animationTimer = -1;
    RunBehaviourHandler(HandlerIdOf(FIRE_WEAPON_HANDLER), unit);
  }
  return 1;
}

int32_t StepAnimationToIdle(int32_t unit) {
  if (unit < 0 || unit >= gObjectCount) return 1;
  ObjectRecord& o = gObjects[unit];
  int32_t row = o.animationRow;
  int32_t cycle = StepAnimation(unit, row);
  if (cycle == 0 || o.animationRow != row) {
    o.animationTimer = 0;
    SelectAnimation(unit, 0);
    // The idle row takes its first step in this same call, so no call is spent on the change.
    StepAnimation(unit, 0);
    o.rowBlendTicks = 0;
    o.blendRow = 0;
    ReloadScudLauncher(unit);
  }
  return 1;
}

namespace {

constexpr int32_t ROW_CLIMB_START = 4;
constexpr int32_t ROW_CLIMB = 5;
constexpr int32_t ROW_SWIM = 6;
constexpr int32_t ROW_LEAVE_WATER = 9;
constexpr int32_t ROW_CLIMB_OFF_START = 10;
constexpr int32_t ROW_CLIMB_OFF = 11;
constexpr int32_t WAKE_EVERY_MOVING = 8;
constexpr int32_t WAKE_EVERY_STANDING = 32;
constexpr uint32_t WAKE_FLAG = 0x10;
constexpr float WAKE_SCALE = 0.1f;

struct TerrainRows {
  int32_t unit;
  const ResourceRecord* r;
  int32_t terrain;
};

bool OnWater(int32_t t) { return t == TERRAIN_OCEAN || t == TERRAIN_RIVER; }

// A type's CLIMBEROBJECT or SWIMMEROBJECT (resource indexes from the mission
// file): one outside the table animates with the unit's own rows.
int32_t RowResource(int32_t index) { return index > 0 && index < gResourceCount ? index : 0; }

void StepRow(int32_t unit, int32_t row) {
  if (unit < 0 || unit >= gObjectCount) return;  // no object: nothing to play
  ObjectRecord& o = gObjects[unit];
  if (o.animationRow != row) o.frame = 0;
  StepAnimation(unit, row);
  o.rowBlendTicks = 0;
  // Keeps the row that was asked for, even where animationRow fell back to 0.
  o.blendRow = row;
}

// Plays the row to its end, then the unit is itself again on its idle row.
void FinishRow(int32_t unit, int32_t row) {
  if (unit < 0 || unit >= gObjectCount) return;  // no object: nothing to play
  ObjectRecord& o = gObjects[unit];
  int32_t cycle = StepAnimation(unit, row);
  o.rowBlendTicks = 0;
  o.blendRow = row;
  if (cycle != 0 && o.animationRow == row) return;
  // Cleared before row 0 is stepped; otherwise a sprite would read it from the climber's or
  // swimmer's record.
  o.animationResource = 0;
  if (o.animationRow != 0) o.frame = 0;
  StepRow(unit, 0);
}

// The wake of an own swimmer: a growing puff at its cell position.
void DropWake(int32_t unit, const ResourceRecord& r) {
  // wakeTrail is a resource index plus one: 5 creates resource 4, and 0 means no wake.
  if (gPlacements[unit].side != SIDE_LOCAL || r.wakeTrail <= 0) return;
  const ObjectRecord& o = gObjects[unit];
  int32_t e = CreateEffect(r.wakeTrail - 1, o.cellX, o.cellY, 0, PLAY_EFFECT_GROWING, -1, STATE_EFFECT);
  if (e <= 0) return;
  ObjectRecord& w = gObjects[e];
  w.medium = 2;
  w.flags |= WAKE_FLAG;
  w.speed = w.maxSpeed = 0.0f;
  w.scale = WAKE_SCALE;
}

bool TerrainUnder(int32_t unit, TerrainRows* t) {
  if (!IsLiveObject(unit)) return false;
  t->unit = unit;
  t->r = ClassRecordOfObject(unit);
  if (t->r == nullptr) return false;
  const PlacementRecord& p = gPlacements[unit];
  t->terrain = GetTerrainTypeAt(TruncateWorldUnits(p.x), TruncateWorldUnits(p.y));
  return true;
}

// The rows that bring a unit off a cliff, the same moving or standing: a
// climbing row plays its climbing-off row, which then ends. True when one of
// them took the unit.
bool StepOffCliff(int32_t unit, int32_t row, int32_t climber) {
  if (row == ROW_CLIMB_START || row == ROW_CLIMB) {
    gObjects[unit].animationResource = climber;
    StepRow(unit, row == ROW_CLIMB_START ? ROW_CLIMB_OFF_START : ROW_CLIMB_OFF);
    return true;
  }
  if (row == ROW_CLIMB_OFF_START || row == ROW_CLIMB_OFF) {
    gObjects[unit].animationResource = climber;
    FinishRow(unit, row);
    return true;
  }
  return false;
}

// Out of the water likewise: the swimming row plays the leaving row, which
// then ends.
bool StepOutOfWater(int32_t unit, int32_t row, int32_t swimmer) {
  if (row == ROW_SWIM) {
    gObjects[unit].animationResource = swimmer;
    StepRow(unit, ROW_LEAVE_WATER);
    return true;
  }
  if (row == ROW_LEAVE_WATER) {
    gObjects[unit].animationResource = swimmer;
    FinishRow(unit, row);
    return true;
  }
  return false;
}

}  // namespace

// The first test that matches ends the update. Two branches are empty because their step functions
// do the work inside the test.
void UpdateAmphibiousAnimation(int32_t unit) {
  TerrainRows t{};
  if (!TerrainUnder(unit, &t)) return;
  ObjectRecord& o = gObjects[unit];
  // Cleared on each call, so a unit on plain ground uses its own rows again; the other branches
  // set it anew.
  o.animationResource = 0;
  o.scale = 1.0f;
  int32_t row = o.animationRow;
  int32_t climber = RowResource(t.r->climberResource), swimmer = RowResource(t.r->swimmerResource);
  if (t.terrain == TERRAIN_CLIFF) {
    o.animationResource = climber;
    StepRow(unit, ROW_CLIMB);
  } else if (StepOffCliff(unit, row, climber)) {
  } else if (OnWater(t.terrain)) {
    o.animationResource = swimmer;
    StepRow(unit, ROW_SWIM);
    // The counter is raised first, so from 0 the first wake comes on the 8th call over water. The
    // standing update shares the counter.
    if (++o.wakeCounter % WAKE_EVERY_MOVING == 0) DropWake(unit, *t.r);
  } else if (StepOutOfWater(unit, row, swimmer)) {
  } else {
    if (row != 0) o.frame = 0;
    StepRow(unit, 0);
  }
}

// Unlike the moving update, this does not step a row on a cliff or on water: it only sets the
// record and the frame stays.
void UpdateHoverAnimation(int32_t unit) {
  TerrainRows t{};
  if (!TerrainUnder(unit, &t)) return;
  ObjectRecord& o = gObjects[unit];
  o.animationResource = 0;
  o.scale = 1.0f;
  int32_t row = o.animationRow;
  int32_t climber = RowResource(t.r->climberResource), swimmer = RowResource(t.r->swimmerResource);
  if (t.terrain == TERRAIN_CLIFF) {
    o.animationResource = climber;
  } else if (StepOffCliff(unit, row, climber)) {
  } else if (OnWater(t.terrain)) {
    o.animationResource = swimmer;
    if (++o.wakeCounter % WAKE_EVERY_STANDING == 0) DropWake(unit, *t.r);
  } else if (StepOutOfWater(unit, row, swimmer)) {
  } else {
    if (row != 0) o.frame = 0;
    // Selecting without stepping puts the unit back on its first idle frame each call, so it
    // stands still.
    SelectAnimation(unit, 0);
  }
}

void StepMovingAnimationRows(int32_t obj) {
  if (IsArmorClass37(obj)) UpdateAmphibiousAnimation(obj);
}

void StepIdleAnimationRows(int32_t obj) {
  if (IsArmorClass37(obj)) UpdateHoverAnimation(obj);
}
