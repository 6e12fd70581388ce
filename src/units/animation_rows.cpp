#include "units/animation_rows.h"

#include <cstdint>

#include "units/effect_objects.h"
#include "units/unit_classes.h"
#include "world/behaviour_table.h"
#include "world/combat.h"
#include "world/graphic_word.h"
#include "world/objects.h"

int32_t gTickRanThisFrame = 1;

namespace {

constexpr int32_t ARMOR_SCUD_LAUNCHER = 68;

struct Row {
  int32_t a, b, c, d, e;
};

// The rows of a type: only row 0 exists.
bool RowOf(const ResourceRecord& r, int32_t row, Row* out) {
  *out = {r.actionA, r.actionB, r.actionC, r.actionD, r.actionE};
  return row == 0;
}

bool IsSprite(int32_t unit) { return (gPlacements[unit].graphicWord & GRAPHIC_2DSPTANIM) != 0 &&
                                      (gPlacements[unit].graphicWord & GRAPHIC_3D) == 0; }

const ResourceRecord* RowsOf(int32_t unit) {
  const ObjectRecord& o = gObjects[unit];
  if (IsSprite(unit) && o.animationResource > 0 && o.animationResource < gResourceCount)
    return &gResources[o.animationResource];
  return ClassRecordOfObject(unit);
}

}  // namespace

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

int32_t StepAnimation(int32_t unit, int32_t row) {
  if (unit < 0 || unit >= gObjectCount) return 0;
  ObjectRecord& o = gObjects[unit];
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
  if (r->actionE >= 2 || gTickRanThisFrame != 0) --o.animationTimer;
  if (r->armor == ARMOR_SCUD_LAUNCHER) AnimateScudLaunch(unit);
  int32_t cycle = StepAnimation(unit, o.animationRow);
  if (cycle == 0 || o.animationTimer <= 0) {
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
    StepAnimation(unit, 0);
    o.rowBlendTicks = 0;
    o.blendRow = 0;
    ReloadScudLauncher(unit);
  }
  return 1;
}
