/*
 * Feeds hand-built gate instructions straight to EvaluateVadaCondition, without compiler or
 * interpreter, and checks the truth value that comes back. The fixture places three units and
 * points the running object and register A of slot S at two of them, so operands can name them
 * indirectly. A test then changes globals or object fields, calls Eval, and compares the result.
 * Because conditions read global state, the world has to be set up before the change and the
 * change made before the call. Some conditions also write state, which the last two tests check by
 * evaluating twice in a row.
 */
#include <functional>

#include "mission/triggers/mission_outcome.h"
#include "mission/skirmish_setup.h"
#include "mission/vada_test_world.h"
#include "world/world_tick.h"

namespace {

constexpr int32_t S = 5;  // the script slot of these tests
// Must be a number that no row uses as a real operand, since each gate word equal to it is
// overwritten. The value is 24301 in decimal.
constexpr int32_t b_placeholder = 0x5EED;  // replaced by object b's id

// The positions matter to the area rows: self at 100,100 and a at 200,200 are on the side that
// gates write as 2, and b at 300,300 is on side 1.
class VadaConditions : public VadaFixture {
 public:
  // Also called by hand for each row of the condition table, so it has to give the same starting
  // world however often it runs.
  void SetUp() override {
    VadaFixture::SetUp();
    self = Unit(100, 100, SIDE_OTHER);
    a = Unit(200, 200, SIDE_OTHER);
    b = Unit(300, 300, SIDE_LOCAL);
    // Operand -2 stands for this object in the conditions that accept it, such as FORCESINAREA.
    // DESTROYED does not, and looks for an object whose id is -2.
    gVadaSelf = self;
    // Operand -1 reads this register, so a gate such as {12, 2, -1} asks about a. It holds an id,
    // not an index, and is kept together with the side the object had.
    gVadaSlots.registerA[S] = Id(a);
    gVadaSlots.registerASide[S] = SIDE_OTHER;
  }
  // The vector is taken by value so that it can be padded here without changing the caller's gate.
  // The flag is the result so far, which a condition such as VALUE hands back unchanged.
  bool Eval(std::vector<int32_t> g, bool current = true) {
    // A gate is seven words: opcode, condition and five operands. {12, 1} becomes {12, 1, 0, 0, 0,
    // 0, 0}, so operands left out read as 0 and the evaluator has a whole instruction to read.
    g.resize(7, 0);
    return EvaluateVadaCondition(S, g.data(), current);
  }
  // Indexes into gObjects and gPlacements. Gates need ids instead, which Id() gives.
  int32_t self = 0, a = 0, b = 0;
};

// The area rows pin down the edges. IN_AREA with centre 150 and half size 50 spans 100 to 200 with
// both ends included, so it counts self and a; with centre x 149 it ends at 199 and loses a.
// UNIT_IN_AREA takes corners and leaves out the upper edge: a at x 200 is outside a limit of 200
// and inside one of 201.
TEST_F(VadaConditions, TableOfConditions) {
  struct Row {
    const char* what;
    // Receives the fixture instead of capturing indexes, so it reads a and b when it is called,
    // after the units have been made anew for the row.
    std::function<void(VadaConditions*)> setUp;
    // Side words are packed. Plain 2 is a side, and 2 + 4 * 1 adds a type filter above the two
    // side bits. In FORCESINAREA bit 31 marks a typed word with the type from bit 2 up: side 1
    // with package selector 0x8004 gives 0x80000001 | 0x20010 = 0x80020011.
    std::vector<int32_t> gate;  // opcode, condition, a..e
    bool expected;
  };
  auto none = [](VadaConditions*) {};
  // An id that no object has. The conditions do not agree on what it means: DESTROYED and ATTACKED
  // hold, PATHOK and UNIT_NOTIN_AREA fail, and SELECTED and TARGETED look at object slot 0
  // instead.
  const int32_t missing = 0x7654321;
  std::vector<Row> rows = {
      {"VALUE keeps true", none, {12, 1}, true},
      {"DESTROYED of a live A", none, {12, 2, -1}, false},
      {"DESTROYED of a missing id", none, {12, 2, missing}, true},
      {"DESTROYED -2 is an id, not self", none, {12, 2, -2}, true},
      {"DESTROYED on side 3", [](VadaConditions* t) { gPlacements[t->a].side = 3; }, {12, 2, -1}, true},
      {"NOT_DESTROYED live", none, {12, 51, -1}, true},
      {"NOT_DESTROYED -2 not self", none, {12, 51, -2}, false},
      {"SHOT_DOWN state 1", [](VadaConditions* t) { gPlacements[t->a].state = 1; }, {12, 14, -1}, true},
      {"SHOT_DOWN live", none, {12, 14, -1}, false},
      {"ATTACKED damage", [](VadaConditions* t) { gObjects[t->a].damageStage = 1; }, {12, 5, -1}, true},
      {"ATTACKED air contact", [](VadaConditions* t) { gObjects[t->a].nearestAirContact = 9; }, {12, 5, -1}, true},
      {"ATTACKED untouched", none, {12, 5, -2}, false},
      {"ATTACKED gone", none, {12, 5, missing}, true},
      // FLAG_OWNER reads inverted: true when the side differs.
      {"FLAG_OWNER same side", none, {12, 17, -1, 2}, false},
      {"FLAG_OWNER other side", none, {12, 17, -1, 1}, true},
      {"NOT_FLAG_OWNER same side", none, {12, 18, -1, 2}, true},
      {"NOT_FLAG_OWNER other side", none, {12, 18, -1, 1}, false},
      // INMAP reads inverted: true outside the map grown by 32.
      {"INMAP inside", none, {12, 20, -1}, false},
      {"INMAP just outside the margin", [](VadaConditions* t) { gPlacements[t->a].x = 3232; }, {12, 20, -1}, true},
      {"INMAP within the margin", [](VadaConditions* t) { gPlacements[t->a].x = -31; }, {12, 20, -1}, false},
      {"NOTONPARENT", none, {12, 21, -1}, true},
      {"NOTONPARENT carried", [](VadaConditions* t) { gObjects[t->a].carrier = 3; }, {12, 21, -1}, false},
      {"JAMMED", [](VadaConditions* t) { gObjects[t->a].jamTicks = 4; }, {12, 24, -1}, true},
      {"JAMMED not", none, {12, 24, -1}, false},
      {"RECONNED", [](VadaConditions* t) { gObjects[t->a].detonationTicks = 1; }, {12, 32, -1}, true},
      {"NOT_RECONNED", none, {12, 33, -1}, true},
      {"MFP", [](VadaConditions* t) { gObjects[t->a].behaviourHandler = HandlerIdOf(MOVE_FROM_PARENT); }, {12, 22, -1}, true},
      {"MFP other behaviour", none, {12, 22, -1}, false},
      {"NOTMFP leaving its parent", [](VadaConditions* t) { gObjects[t->a].behaviourHandler = HandlerIdOf(MOVE_FROM_PARENT); }, {12, 23, -1}, false},
      {"NOTMFP", none, {12, 23, -1}, true},
      {"SELECTED", [](VadaConditions* t) { gObjects[t->a].selectionMark = 1; }, {12, 28, 0}, false},
      {"SELECTED unknown id reads slot 0", [](VadaConditions*) { gObjects[0].selectionMark = 1; }, {12, 28, missing}, true},
      {"NOT_SELECTED unknown id", none, {12, 29, missing}, true},
      {"TARGETED", [](VadaConditions* t) { gObjects[t->b].selectionMark = -64; }, {12, 30, 0}, false},
      {"TARGETED unknown id reads slot 0", [](VadaConditions*) { gObjects[0].selectionMark = -64; }, {12, 30, missing}, true},
      {"NOT_TARGETED", none, {12, 31, missing}, true},
      {"BUILDLAST never", none, {12, 35, 1}, false},
      {"NOT_BUILDLAST never", none, {12, 34, 1}, false},
      {"HEADTOHEAD single", none, {12, 38}, false},
      {"HEADTOHEAD network", [](VadaConditions*) { gNetMode = 1; }, {12, 38}, true},
      {"BUILDING_OK", [](VadaConditions*) { gVadaSlots.slotFlags[S] = VADA_SLOT_SITE_FOUND; }, {12, 39}, true},
      {"BUILDING_NOT_OK", none, {12, 40}, true},
      {"ENEMY_SUPPLIES_LESS", [](VadaConditions*) { gSideSupply[1] = 99; }, {12, 41, 100}, true},
      {"ENEMY_SUPPLIES_LESS equal", [](VadaConditions*) { gSideSupply[1] = 100; }, {12, 41, 100}, false},
      {"FRIENDLY_SUPPLIES_LESS", [](VadaConditions*) { gSideSupply[0] = 5; }, {12, 42, 10}, true},
      {"LOOPCOUNT_LESSEQUAL", [](VadaConditions*) { gVadaSlots.loopCounter[S] = 3; }, {12, 43, 3}, true},
      {"LOOPCOUNT_GREATER", [](VadaConditions*) { gVadaSlots.loopCounter[S] = 3; }, {12, 44, 3}, false},
      {"LOOPCOUNT_EQUAL", [](VadaConditions*) { gVadaSlots.loopCounter[S] = 3; }, {12, 59, 3}, true},
      {"PATHOK", none, {12, 45, -1, 0, 0}, true},
      {"PATHOK gone", none, {12, 45, missing, 0, 0}, false},
      {"PATROLREADY", [](VadaConditions*) { gVadaSlots.patrolPath[S][VADA_PATROL_KIND] = 2; gVadaSlots.patrolPath[S][VADA_PATROL_STARTED] = 1; }, {12, 47}, true},
      {"PATROLREADY failed", [](VadaConditions*) { gVadaSlots.patrolPath[S][VADA_PATROL_KIND] = 4; gVadaSlots.patrolPath[S][VADA_PATROL_STARTED] = 1; }, {12, 47}, false},
      {"NOT_PATROLREADY", none, {12, 48}, true},
      {"NOT_PATROLREADY kind 5 started", [](VadaConditions*) { gVadaSlots.patrolPath[S][VADA_PATROL_KIND] = 5; gVadaSlots.patrolPath[S][VADA_PATROL_STARTED] = 1; }, {12, 48}, false},
      {"CLOCK_GREATER", [](VadaConditions*) { gMissionTicks = 11; }, {12, 49, 10}, true},
      {"CLOCK_LESS", [](VadaConditions*) { gMissionTicks = 11; }, {12, 50, 10}, false},
      {"MAIN_CLOCK_AT", [](VadaConditions*) { gStartClock = 10; }, {12, 12, 10}, true},
      {"MAIN_CLOCK_AT later", [](VadaConditions*) { gStartClock = 11; }, {12, 12, 10}, false},
      {"KEY_PRESSED", [](VadaConditions*) { PressKey(32); }, {12, 13, 32}, true},
      {"KEY_PRESSED up", none, {12, 13, 32}, false},
      {"KEY_PRESSED out of range", none, {12, 13, 100000}, false},
      {"NOT_ENEMYISBUILDING", none, {12, 52}, true},
      {"ENEMYISBUILDING", [](VadaConditions*) { gBuildSearchRunning = 1; }, {12, 53}, true},
      {"FOUND_RESOURCE", none, {12, 54}, true},
      {"NOT_RESOURCE", none, {12, 15}, false},
      {"NOT_RESOURCE empty", [](VadaConditions*) { gVadaSlots.registerA[S] = 0; }, {12, 15}, true},
      {"NOT_TARGET", none, {12, 16}, true},
      {"NOT_TARGET with B", [](VadaConditions* t) { gVadaSlots.registerB[S] = t->Id(t->b); }, {12, 16}, false},
      {"KILLED_RESOURCE placeholder", none, {12, 55, 1}, false},
      {"NOTKILLED_RESOURCE placeholder", none, {12, 56, 1}, true},
      {"SKIRMISH_DIFFICULTY", [](VadaConditions*) { gSkirmishDifficulty = 2; }, {12, 57, 2}, true},
      {"NOT_SKIRMISH_DIFFICULTY", [](VadaConditions*) { gSkirmishDifficulty = 2; }, {12, 58, 2}, false},
      {"WON_BY group", [](VadaConditions*) { gScriptOutcome = 1; gWinGroupDone = 2; }, {12, 10, 2}, true},
      {"WON_BY other group", [](VadaConditions*) { gScriptOutcome = 1; gWinGroupDone = 2; }, {12, 10, 1}, false},
      {"LOSE_BY", [](VadaConditions*) { gScriptOutcome = 2; gLoseGroupDone = 0; }, {12, 11, 0}, true},
      {"unknown code keeps the result", none, {12, 7}, true},
      // Area rectangles include all four edges.
      {"IN_AREA edge", none, {12, 3, 2, 1, 150, 150, 50}, true},
      {"IN_AREA one short", none, {12, 3, 2, 1, 149, 150, 50}, true},
      {"IN_AREA both side-2 units", none, {12, 3, 2, 2, 150, 150, 50}, true},
      {"IN_AREA not three", none, {12, 3, 2, 3, 150, 150, 50}, false},
      {"IN_AREA four zeros is the map", none, {12, 3, 1, 1, 0, 0, 0}, true},
      {"IN_AREA TYPE filter LAND", none, {12, 3, 2 + 4 * 1, 2, 150, 150, 50}, true},
      {"IN_AREA TYPE filter SEA", none, {12, 3, 2 + 4 * 2, 1, 150, 150, 50}, false},
      {"IN_AREA below ground", [](VadaConditions* t) { gPlacements[t->a].altitude = -1; }, {12, 3, 2, 2, 150, 150, 50}, false},
      {"IN_AREA a flagged shell", [](VadaConditions* t) { gObjects[t->a].flags = 4; }, {12, 3, 2, 2, 150, 150, 50}, false},
      {"NOTIN_AREA", none, {12, 19, 1, 1, 150, 150, 50}, true},
      {"UNIT_IN_AREA half-open", none, {12, 36, -1, 0, 0, 200, 300}, false},
      {"UNIT_IN_AREA inside", none, {12, 36, -1, 0, 0, 201, 300}, true},
      {"UNIT_IN_AREA whole map", none, {12, 36, -1, 0, 0, 0, 0}, true},
      {"UNIT_IN_AREA riding", [](VadaConditions* t) { gObjects[t->a].assignedTransport = 2; }, {12, 36, -1, 0, 0, 0, 0}, false},
      {"UNIT_NOTIN_AREA", none, {12, 37, -1, 0, 0, 200, 300}, true},
      {"UNIT_NOTIN_AREA gone", none, {12, 37, missing, 0, 0, 200, 300}, false},
      {"FORCESINAREA side", none, {12, 46, 150, 150, 50, 2, 2}, true},
      {"FORCESINAREA around self", none, {12, 46, -2, 0, 100, 2, 2}, true},
      {"FORCESINAREA around A", none, {12, 46, -1, 0, 10, 2, 1}, true},
      {"FORCESINAREA typed resource", none, {12, 46, 150, 150, 200, static_cast<int32_t>(0x80000002u | (1u << 2)), 2}, true},
      {"FORCESINAREA typed other resource", none, {12, 46, 150, 150, 200, static_cast<int32_t>(0x80000002u | (7u << 2)), 1}, false},
      {"FORCESINAREA typed around self counts nothing", none, {12, 46, -2, 0, 500, static_cast<int32_t>(0x80000002u | (1u << 2)), 1}, false},
      {"FORCESINAREA package", [](VadaConditions* t) { gObjects[t->b].packageIndex = 4; }, {12, 46, 300, 300, 1, static_cast<int32_t>(0x80000001u | (0x8004u << 2)), 1}, true},
      // COUNT_* with c = 0: only when the running side equals object a's side.
      {"COUNT_EQUAL same side", none, {12, 27, -1, 3, 0}, true},
      {"COUNT_EQUAL other side counts 0", none, {12, 27, b_placeholder, 0, 0}, true},
      {"COUNT_GREATER", none, {12, 25, -2, 2, 0}, true},
      {"COUNT_LESS", none, {12, 26, -2, 3, 0}, false},
      {"COUNT PHASE greater", [](VadaConditions*) { gCurrentPhase = 3; }, {12, 25, 2, 0, 1}, true},
      {"COUNT PHASE less", [](VadaConditions*) { gCurrentPhase = 3; }, {12, 26, 4, 0, 1}, true},
      {"COUNT PHASE equal", [](VadaConditions*) { gCurrentPhase = 3; }, {12, 27, 3, 0, 1}, true},
  };
  // Not const, because the placeholder is replaced inside the row's own gate.
  for (Row& r : rows) {
    // The test framework runs SetUp once per test, not per row. Without this call a change such as
    // moving a to side 3 would carry over into the following rows.
    SetUp();
    // Has to follow SetUp, which makes b again; an id taken while the table was being built could
    // be out of date.
    for (int32_t& w : r.gate)
      if (w == b_placeholder) w = Id(b);
    // Runs last before the evaluation so that it can override what SetUp stored, for instance by
    // emptying register A.
    r.setUp(this);
    EXPECT_EQ(Eval(r.gate), r.expected) << r.what;
    // Only SetUp is repeated within the loop, so script slots are released here before the next
    // row.
    FreeAllVadaScripts();
  }
}

// INMAP and the whole-map areas read the loaded map's size: 320 world units
// a cell, width and height each their own.
TEST_F(VadaConditions, MapConditionsReadTheMapSize) {
  // A width of 10 cells ends at 3200, and INMAP allows 32 more: x 3231 is off the whole-map area
  // yet not outside, while 3232 is outside. The 4 by 12 cases end at 1280 and 3840, so they would
  // fail if width and height were swapped.
  struct Case {
    uint32_t w, h;
    float x, y;
    bool outside, inWholeMap;
  } cases[] = {
      {10, 10, 3000, 3000, false, true}, {10, 10, 3231, 100, false, false},
      {10, 10, 3232, 100, true, false},  {10, 10, 100, 3232, true, false},
      {4, 12, 1300, 3000, false, false}, {4, 12, 1352, 3000, true, false},
      {4, 12, 1200, 3800, false, true},
  };
  for (const Case& c : cases) {
    SetMapSize(c.w, c.h);
    gPlacements[a].x = c.x;
    gPlacements[a].y = c.y;
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " at " << c.x << ", " << c.y);
    // INMAP is true when the object is outside, so the expected value is the outside flag itself.
    EXPECT_EQ(Eval({12, VADA_COND_INMAP, -1}), c.outside);
    // Four zero corners select the whole map, here without the margin that INMAP grants.
    EXPECT_EQ(Eval({12, VADA_COND_UNIT_IN_AREA, -1, 0, 0, 0, 0}), c.inWholeMap);
  }
}

// The table passes true as the earlier result, so it can't tell keeping a result from returning
// true; VALUE is given false here. For WON_BY nothing changes between the two calls, so the second
// one is false only because the first used up the outcome.
TEST_F(VadaConditions, ValueKeepsAFalseResultAndOutcomesAreConsumed) {
  EXPECT_FALSE(Eval({12, 1}, false));
  gScriptOutcome = 1;
  gWinGroupDone = 0;
  EXPECT_TRUE(Eval({12, 10, 0}));
  EXPECT_FALSE(Eval({12, 10, 0}));
}

// The threshold is stored only when the condition holds: 10 is below 250, so 250 is kept, and the
// failed test against 5 leaves it alone. It is the same global that the REPEATIFEASY test presets,
// so evaluating this condition can affect a later command.
TEST_F(VadaConditions, EnemySupplyRemembersTheThreshold) {
  gSideSupply[1] = 10;
  EXPECT_TRUE(Eval({12, 41, 250}));
  EXPECT_EQ(gLastEnemySupplyThreshold, 250);
  EXPECT_FALSE(Eval({12, 41, 5}));
  EXPECT_EQ(gLastEnemySupplyThreshold, 250);
}

}  // namespace
