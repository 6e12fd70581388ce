/*
 * Draws the supply blocks, the power balance with its travelling pulse, the health bar at the
 * pointer and the edge arrow toward the followed unit. DrawStatusGauges runs them in order, and
 * each call moves the shown values a step toward the real ones, so the motion is paced by calls
 * and not by time. The two warnings share their counters: when one sounds it restarts the other's,
 * which keeps the cues apart. ResetStatusGauges sets this state back to zero.
 */
#include "status_gauges.h"

#include <cstdio>
#include <cstdlib>

#include "os/os_clock.h"
#include "platform/graphics/blitters.h"
#include "platform/command_line.h"
#include "platform/text/fonts.h"
#include "platform/input.h"
#include "platform/graphics/render_target.h"
#include "platform/sound/sound_cues.h"
#include "render/view_transform.h"
#include "shell/mission/mission_interface.h"
#include "shell/shell_globals.h"
#include "view/status_bars.h"
#include "view/view_gauges.h"
#include "world/objects/objects.h"
#include "world/world_tick.h"

// The value the blocks show, which trails the real supply and is stored by DrawSupplyGauge after
// each step.
int32_t gSupplyShown = 0;
int32_t gLowSupplyFrames = 0;
uint32_t gLowSupplyTime = 0;
// A signed number of columns from the gauge's middle: negative to the left, positive to the right.
int32_t gBalanceShown = 0;
// The pulse's distance from the middle, without a sign; the side comes from gBalanceShown.
int32_t gBalancePulse = 0;
int32_t gBalanceWarnFrames = 0;

namespace {

constexpr int32_t CUE_SUPPLY_RISE = 31, CUE_SUPPLY_FALL = 32;
constexpr int32_t CUE_PULSE_RIGHT = 44, CUE_PULSE_LEFT = 45;
constexpr int32_t CUE_BALANCE_WARN = 46, CUE_LOW_SUPPLY = 47;
constexpr int32_t SUPPLY_X = 74, SUPPLY_Y = 4, SUPPLY_TEXT_Y = 12;
constexpr int32_t BALANCE_Y = 5, BALANCE_MARGIN = 16, BALANCE_MIDDLE = 8;
constexpr int32_t BALANCE_STEP = 2;
constexpr int32_t ARROW_TOP = 18;  // below the top border

ImageRecord& Image(int32_t which) { return gStatusImages[which]; }
// A picture without pixels measures 0, so the layout sums still work without it.
int32_t Width(int32_t which) { return Image(which).pixels ? static_cast<int32_t>(Image(which).width) : 0; }
int32_t Height(int32_t which) { return Image(which).pixels ? static_cast<int32_t>(Image(which).height) : 0; }

void ResetClip() {
  const RenderTarget& t = SyncRenderTarget();
  SetClipRect(0, 0, t.pitch, t.height);
}

// Columns [c0, c0 + n) of a keyed picture drawn at (x, y), so that only they
// land at x + c0 ...
void DrawKeyedColumns(int32_t which, int32_t x, int32_t y, int32_t c0, int32_t n) {
  if (n <= 0 || !Image(which).pixels) return;
  // The clip does the cutting while the picture keeps its origin: x = 500, c0 = 56 and n = 8 paint
  // screen columns 556 to 563. The full clip has to be put back, or later drawing would be cut to
  // this strip.
  SetClipRect(x + c0, y, n, Height(which));
  BlitImageKeyedClipped(&Image(which), x, y);
  ResetClip();
}

// The shown supply moves toward the real one by a block a frame; a step that
// would pass it shows the real value.
int32_t StepSupplyShown(int32_t v) {
  // The answer starts as v, so when less than a block is missing the real value shows at once,
  // without a cue.
  int32_t s = gSupplyShown, d = v;
  if (s < v) {
    s += SUPPLY_BLOCK;
    if (s <= v) {
      PlaySoundCue(CUE_SUPPLY_RISE, gEffectsVolume, gEffectsVolume);
      d = s;
    }
  } else if (s > v) {
    s -= SUPPLY_BLOCK;
    if (v <= s) {
      PlaySoundCue(CUE_SUPPLY_FALL, gEffectsVolume, gEffectsVolume);
      d = s;
    }
  }
  return d;
}

// Tested before counting, so the cue sounds in the first low frame and then
// every LOW_SUPPLY_PERIOD frames.
void WarnLowSupply() {
  // While the game is paused the count runs on, so a cue that falls due then is skipped until the
  // next multiple of the period.
  if (gLowSupplyFrames % LOW_SUPPLY_PERIOD == 0 && !gGamePaused) {
    PlaySoundCue(CUE_LOW_SUPPLY, gEffectsVolume, gEffectsVolume);
    gLowSupplyTime = OsGetTickCount();
    gLowSupplyFrames = 1;
    // A count of 1 is no longer due, so the balance warning has to wait out its period after this
    // cue.
    gBalanceWarnFrames = 1;
    return;
  }
  ++gLowSupplyFrames;
}

void WarnBalance() {
  // DrawBalanceGauge runs before DrawSupplyGauge, so when both become low in the same frame this
  // cue sounds and the supply cue is put off.
  if (gBalanceWarnFrames % BALANCE_WARN_PERIOD == 0 && !gGamePaused) {
    PlaySoundCue(CUE_BALANCE_WARN, gEffectsVolume, gEffectsVolume);
    gLowSupplyFrames = 1;
    gBalanceWarnFrames = 2;
    return;
  }
  ++gBalanceWarnFrames;
}

void DrawSupplyText(int32_t x) {
  char line[32];
  // The text shows a fifth of the real supply, so 1000 prints as 200. It uses neither the cap nor
  // the trailing value of the blocks.
  const int32_t shown = static_cast<int32_t>(static_cast<float>(gSideSupply[0]) * 0.002f * 100.0f);
  std::snprintf(line, sizeof line, " = %d", shown);
  SetFont(0, 230, 230, 230);
  SetTextShadow(1, 1, 1);
  DrawTextAt(line, x, SUPPLY_TEXT_Y);
  if (gOptShowTimers) {
    std::snprintf(line, sizeof line, "F=%d, E=%d", gSideSupply[0], gSideSupply[1]);
    SetFont(0, 240, 1, 1);
    SetTextShadow(1, 1, 1);
    DrawTextAt(line, 400, 80);
  }
}

void DrawBalancePulse(int32_t centre, int32_t w) {
  const int32_t shown = gBalanceShown;
  // A larger balance makes a faster pulse: 40 columns give 40 / 16 + 1 = 3 per call.
  const int32_t step = std::abs(shown) / 16 + 1;
  gBalancePulse += step;
  // The pulse rests one call at the edge before it starts again: with w = 100 and step 3 it goes
  // 48, 50 (cut from 51), then 53 reaches the limit and becomes 0.
  if (gBalancePulse >= w / 2 + step)
    gBalancePulse = 0;
  else if (gBalancePulse > w / 2)
    gBalancePulse = w / 2;
  const int32_t p = gBalancePulse;
  // Past the shown bar the pulse is not drawn but its count runs on, which leaves a pause before
  // the next one.
  if (shown == 0 || p > std::abs(shown) || !Image(STATUS_BALANCE_PULSE).pixels) return;
  // The pulse grows as it moves out: at 36 columns it has a quarter of the picture's size, at 18
  // an eighth, and it is kept at 2 pixels or more.
  const float grow = static_cast<float>(p) / 36.0f;
  int32_t pw = static_cast<int32_t>(static_cast<float>(Width(STATUS_BALANCE_PULSE) / 4) * grow);
  int32_t ph = static_cast<int32_t>(static_cast<float>(Height(STATUS_BALANCE_PULSE) / 4) * grow);
  if (pw < 2) pw = 2;
  if (ph < 2) ph = 2;
  const int32_t px = shown < 0 ? centre - p : centre + p;
  const int32_t py = BALANCE_Y + Height(STATUS_BALANCE) / 2;
  BlitImageScaledBright(&Image(STATUS_BALANCE_PULSE), px - pw / 2, py - ph / 2, pw, ph, p / 12 + 4);
  // The pulse equals the step just after it has started from 0, so the cue sounds once per run.
  if (p == step) {
    if (shown < 0)
      PlaySoundCue(CUE_PULSE_LEFT, 0, gEffectsVolume / 2);
    else
      PlaySoundCue(CUE_PULSE_RIGHT, gEffectsVolume / 2, 0);
  }
}

// The carrier the unit rides in, and its carrier, to the outermost; the walk
// stops after a table's worth of steps in case saved links make a ring.
int32_t OutermostCarrier(int32_t obj) {
  for (int32_t steps = 0; steps < OBJECT_SLOTS; ++steps) {
    // The link holds the carrier's index plus 1, so 0 becomes -1 and ends the walk.
    const int32_t c = gObjects[obj].carrier - 1;
    if (c < 0 || c >= OBJECT_SLOTS || c == obj) break;
    obj = c;
  }
  return obj;
}

struct ArrowPlace {
  int32_t x, y;
};

ArrowPlace PlaceArrow(int32_t arrow, int32_t viewW, int32_t viewH) {
  const int32_t w = Width(STATUS_ARROW_FIRST + arrow), h = Height(STATUS_ARROW_FIRST + arrow);
  // The middle of the area below the top border: a view 618 high gives 600 / 2 + 18 = 318.
  const int32_t midY = (viewH - ARROW_TOP) / 2 + ARROW_TOP;
  switch (arrow) {
    case STATUS_ARROW_N: return {viewW / 2 - w / 2, ARROW_TOP};
    case STATUS_ARROW_S: return {viewW / 2 - w / 2, viewH - h};
    case STATUS_ARROW_E: return {viewW - w, midY};
    case STATUS_ARROW_W: return {0, midY};
    case STATUS_ARROW_NE: return {viewW - w, ARROW_TOP};
    case STATUS_ARROW_SE: return {viewW - w, viewH - h};
    case STATUS_ARROW_SW: return {0, viewH - h};
    default: return {0, ARROW_TOP};  // north-west
  }
}

void DrawHoverHealthBar() {
  // The hover words hold index + 1, 0 none.
  int32_t hover = gHoverOwnObject;
  // An own object under the pointer comes before a neutral one, and that before a target.
  if (hover <= 0) hover = gHoverNeutral;
  if (hover <= 0) hover = gHoverTarget;
  const int32_t obj = hover - 1;
  if (obj < 0 || obj >= OBJECT_SLOTS || gObjects[obj].selectionMark >= 1) return;
  DrawUnitStatusBar(obj, gMouseX - 16, gMouseY - 24);
}

}  // namespace

// With the warning counts at 0, the next low frame is due for its cue at once.
void ResetStatusGauges() {
  gSupplyShown = gLowSupplyFrames = 0;
  gLowSupplyTime = 0;
  gBalanceShown = gBalancePulse = gBalanceWarnFrames = 0;
}

void DrawSupplyGauge() {
  const int32_t cap = gSupplyCap[0] > 0 ? gSupplyCap[0] : 0;
  int32_t v = gSideSupply[0];
  if (v > cap) v = cap;
  if (v < 0) v = 0;
  // The gauge has room for whole blocks alone, so a cap that ends within a block loses the rest,
  // and the supply is cut to match.
  const int32_t n = cap / SUPPLY_BLOCK;
  if (v > n * SUPPLY_BLOCK) v = n * SUPPLY_BLOCK;
  // Tested after the supply was cut to the cap, so a cap below LOW_SUPPLY warns however much is in
  // store.
  if (v < LOW_SUPPLY) WarnLowSupply();
  const int32_t d = StepSupplyShown(v);
  gSupplyShown = d;
  const int32_t bw = Width(STATUS_SUPPLY_EMPTY);
  // The empty blocks go first; the full ones are painted over them from the left.
  for (int32_t i = 0; i < n; ++i) BlitImageKeyed(&Image(STATUS_SUPPLY_EMPTY), SUPPLY_X + i * bw, SUPPLY_Y);
  DrawSupplyText(SUPPLY_X + n * bw + 2);
  const int32_t fw = Width(STATUS_SUPPLY_FULL);
  const int32_t whole = d / SUPPLY_BLOCK;
  for (int32_t i = 0; i < whole; ++i) BlitImageKeyed(&Image(STATUS_SUPPLY_FULL), SUPPLY_X + i * fw, SUPPLY_Y);
  if (d % SUPPLY_BLOCK != 0) {
    int32_t cols = static_cast<int32_t>(static_cast<float>(fw) * 0.002f * static_cast<float>(d % SUPPLY_BLOCK));
    // A small rest would round down to no columns, so at least one is shown.
    if (cols < 1) cols = 1;
    DrawKeyedColumns(STATUS_SUPPLY_FULL, SUPPLY_X + whole * fw, SUPPLY_Y, 0, cols);
  }
}

int32_t BalanceTarget(int32_t gain, int32_t load, int32_t w) {
  // A load of -1 or less would divide by zero or flip the gauge; count it as 0.
  const int32_t divisor = load + 1 > 0 ? load + 1 : 1;
  int32_t g = gain < 0 ? 0 : gain;
  if (g > divisor) g = divisor;
  return static_cast<int32_t>(static_cast<float>(g) / static_cast<float>(divisor) * static_cast<float>(w) -
                              static_cast<float>(w / 2));
}

void DrawBalanceGauge() {
  const int32_t w = Width(STATUS_BALANCE);
  const RenderTarget& t = SyncRenderTarget();
  const int32_t centre = t.pitch - w / 2 - BALANCE_MARGIN;
  const int32_t target = BalanceTarget(gPowerProduced[0], gPowerConsumed[0], w);
  // The warning goes by the target and not by the trailing bar, so it does not wait for the bar to
  // get there.
  if (target < -5) WarnBalance();
  // The step is cut at the target, or the bar would swing around an odd value: from -3 toward 0 it
  // shows -1, then 0.
  if (gBalanceShown < target) {
    gBalanceShown += BALANCE_STEP;
    if (gBalanceShown > target) gBalanceShown = target;
  } else if (gBalanceShown > target) {
    gBalanceShown -= BALANCE_STEP;
    if (gBalanceShown < target) gBalanceShown = target;
  }
  const int32_t left = centre - w / 2;
  // With w = 128 and a balance of -20 this draws columns 44 to 63, ending at the middle.
  if (gBalanceShown < 0)
    DrawKeyedColumns(STATUS_BALANCE, left, BALANCE_Y, w / 2 + gBalanceShown, -gBalanceShown);
  else
    DrawKeyedColumns(STATUS_BALANCE, left, BALANCE_Y, w / 2, gBalanceShown);
  // The middle 8 columns are drawn whatever the balance is, so a balance of 0 still shows a mark.
  DrawKeyedColumns(STATUS_BALANCE, left, BALANCE_Y, w / 2 - BALANCE_MIDDLE / 2, BALANCE_MIDDLE);
  DrawBalancePulse(centre, w);
}

// Smaller y is north. A unit at (10, 5) with the camera at (4, 9) gives dx = 1 and dy = -1, the
// north-east arrow; the same cell gives -1, no arrow.
int32_t FollowArrowFor(int32_t unitX, int32_t unitY, int32_t cameraX, int32_t cameraY) {
  const int32_t dx = unitX < cameraX ? -1 : unitX > cameraX ? 1 : 0;
  const int32_t dy = unitY < cameraY ? -1 : unitY > cameraY ? 1 : 0;
  // [dy + 1][dx + 1]
  static constexpr int32_t kArrows[3][3] = {
      {STATUS_ARROW_NW, STATUS_ARROW_N, STATUS_ARROW_NE},
      {STATUS_ARROW_W, -1, STATUS_ARROW_E},
      {STATUS_ARROW_SW, STATUS_ARROW_S, STATUS_ARROW_SE},
  };
  return kArrows[dy + 1][dx + 1];
}

void DrawFollowArrow() {
  if (gCameraMode != 1 && gCameraMode != 2) return;
  int32_t obj = gCameraTargetObject;
  if (obj < 0 || obj >= OBJECT_SLOTS || gObjects[obj].resourceIndex < 0) return;
  // For a unit that is being carried, the outermost carrier's position is used for the screen test
  // and the direction.
  obj = OutermostCarrier(obj);
  const ObjectRecord& o = gObjects[obj];
  // A position on the view's edge still counts as visible, so no arrow is drawn for it.
  if (o.screenCellX >= 0 && o.screenCellY >= 0 && o.screenCellX <= gViewWidth && o.screenCellY <= gViewHeight) return;
  const int32_t arrow = FollowArrowFor(static_cast<int32_t>(gPlacements[obj].x), static_cast<int32_t>(gPlacements[obj].y),
                                       gCameraX, gCameraY);
  if (arrow < 0) return;
  const ArrowPlace p = PlaceArrow(arrow, gViewWidth, gViewHeight);
  BlitImageKeyed(&Image(STATUS_ARROW_FIRST + arrow), p.x, p.y);
}

// The balance gauge, the supply gauge, then the pointer's health bar and the
// edge arrow toward the followed unit.
void DrawStatusGauges(int32_t drawn) {
  DrawBalanceGauge();
  DrawSupplyGauge();
  // With drawn at 0 the gauges above have still moved on and may have sounded; just the health bar
  // and the arrow are left out.
  if (!drawn) return;
  DrawHoverHealthBar();
  DrawFollowArrow();
}
