// The trigger check on a small world: every condition met and not met, the
// events that evaluate them, the outcome countdown and the script outcome.
#include <functional>

#include "mission/triggers/mission_outcome.h"
#include "mission/triggers/trigger_areas.h"
#include "world/behaviour_table.h"
#include "mission/trigger_fixture.h"
#include "world/objects/object_slots.h"
#include "world/world_tick.h"

namespace {

// Drives the trigger code on hand-built records and checks how a mission reaches its end. Some
// tests pass one record straight to EvaluateTrigger; others put records in the global win, lose
// and objective tables and go through CheckMissionTriggers for events, Frames for polls and the
// end countdown, and TickTriggerTimers for timers. Frames gives 0 while the mission runs on, 1 for
// a win and 2 for a loss. The tables, counts, clocks and flags are globals, so each test sets up
// what it needs before the first check.
class TriggerCheck : public TriggerFixture {
 public:
  // Missing words stay 0 and any past the eighth are dropped. Word numbers in the test names start
  // at 1, so "w5" is args[4].
  TriggerRecord Rec(int32_t condition, std::vector<int32_t> w) {
    TriggerRecord r = {};
    r.condition = condition;
    for (size_t k = 0; k < w.size() && k < 8; ++k) r.args[k] = w[k];
    return r;
  }
  // Three things must agree for a group to complete: the record, its group number and the group's
  // count. The group argument replaces the one in r, and the table count goes up only in the
  // second statement, so both writes reach the same entry. The group must be a valid index of
  // gWinGroupCounts.
  void AddWin(const TriggerRecord& r, int32_t group = 0) {
    gWinTriggers[gWinTriggerCount] = r;
    gWinTriggers[gWinTriggerCount++].group = group;
    ++gWinGroupCounts[group];
  }
  // The same bookkeeping for the lose table. Win and lose groups are numbered apart, so group 2
  // may exist in both.
  void AddLose(const TriggerRecord& r, int32_t group = 0) {
    gLoseTriggers[gLoseTriggerCount] = r;
    gLoseTriggers[gLoseTriggerCount++].group = group;
    ++gLoseGroupCounts[group];
  }
};

// One row: a record, what the world looks like, and how it is evaluated.
struct ConditionCase {
  const char* what;
  // Built by a function and not stored as a value, because the ids of a and b exist only once the
  // row's world has been populated.
  std::function<TriggerRecord(TriggerCheck*, int32_t a, int32_t b)> record;
  // Runs after the record is built and just before the evaluation, to change the state that the
  // row is about.
  std::function<void(int32_t a, int32_t b)> world;
  int32_t code;
  bool withObject;  // evaluate with object a (an event) or 0 (a poll)
  // Passed through as the last argument of EvaluateTrigger. The rows that count the units of a
  // side by this argument, codes 4 and 6, give 2; the others give 0.
  int32_t side;
  bool satisfied;
};

TEST_F(TriggerCheck, EveryConditionMetAndNotMet) {
  auto none = [](int32_t, int32_t) {};
  const std::vector<ConditionCase> cases = {
      {"ATTACKED listed", [](TriggerCheck* t, int32_t a, int32_t) { return t->Rec(1, {0, Id(a)}); }, none, 1, true, 0, true},
      {"ATTACKED not listed", [](TriggerCheck* t, int32_t, int32_t b) { return t->Rec(1, {Id(b)}); }, none, 1, true, 0, false},
      {"LOCATION near", [](TriggerCheck* t, int32_t a, int32_t) { return t->Rec(3, {Id(a), 105, 195, 10}); }, none, 3, true, 0, true},
      {"LOCATION far", [](TriggerCheck* t, int32_t a, int32_t) { return t->Rec(3, {Id(a), 120, 200, 10}); }, none, 3, true, 0, false},
      {"DESTROYED_IN_LOCATION empty", [](TriggerCheck* t, int32_t, int32_t) { return t->Rec(4, {500, 500, 600, 600}); }, none, 4, false, 2, true},
      {"DESTROYED_IN_LOCATION occupied", [](TriggerCheck* t, int32_t, int32_t) { return t->Rec(4, {50, 150, 150, 250}); }, none, 4, false, 2, false},
      {"KEYTARGET chosen", [](TriggerCheck* t, int32_t a, int32_t) { return t->Rec(5, {Id(a)}); },
       [](int32_t a, int32_t) { gObjects[a].flags |= OBJ_FLAG_RANDOM_CHOSEN; }, 5, true, 0, true},
      {"KEYTARGET not chosen", [](TriggerCheck* t, int32_t a, int32_t) { return t->Rec(5, {Id(a)}); }, none, 5, true, 0, false},
      {"KEYTARGET w5 wants unchosen", [](TriggerCheck* t, int32_t a, int32_t) { return t->Rec(5, {Id(a), 0, 0, 0, 1}); }, none, 5, true, 0, true},
      {"ENEMYFORCES three of three", [](TriggerCheck* t, int32_t, int32_t) { return t->Rec(6, {3, 0, 0, 0, 0, 0}); }, none, 6, false, 2, true},
      {"ENEMYFORCES four", [](TriggerCheck* t, int32_t, int32_t) { return t->Rec(6, {4, 0, 0, 0, 0, 0}); }, none, 6, false, 2, false},
      {"ALS attacker type", [](TriggerCheck* t, int32_t a, int32_t) { return t->Rec(8, {Id(a), 0, 0, 0, RESOURCE_AIR}); },
       [](int32_t a, int32_t b) { gObjects[a].attackerId = gObjects[b].uniqueId; }, 8, true, 0, true},
      {"ALS wrong type", [](TriggerCheck* t, int32_t a, int32_t) { return t->Rec(8, {Id(a), 0, 0, 0, RESOURCE_SEA}); },
       [](int32_t a, int32_t b) { gObjects[a].attackerId = gObjects[b].uniqueId; }, 8, true, 0, false},
      {"PICKEDUP last", [](TriggerCheck* t, int32_t a, int32_t) { return t->Rec(10, {Id(a)}); }, none, 10, true, 0, true},
      {"PICKEDUP more", [](TriggerCheck* t, int32_t a, int32_t b) { return t->Rec(10, {Id(a), Id(b)}); }, none, 10, true, 0, false},
      {"ALSFORCES at most three", [](TriggerCheck* t, int32_t, int32_t) { return t->Rec(12, {0, 2, 3}); }, none, 12, false, 0, true},
      {"ALSFORCES at most two", [](TriggerCheck* t, int32_t, int32_t) { return t->Rec(12, {0, 2, 2}); }, none, 12, false, 0, false},
      {"TIMER run out", [](TriggerCheck* t, int32_t, int32_t) { return t->Rec(29, {0}); }, none, 29, false, 0, true},
      {"TIMER running", [](TriggerCheck* t, int32_t, int32_t) { return t->Rec(29, {3}); }, none, 29, false, 0, false},
      {"UNITS_IN_AREA inside", [](TriggerCheck* t, int32_t a, int32_t) { return t->Rec(35, {100, 200, 100, 200, Id(a)}); }, none, 35, false, 0, true},
      {"UNITS_IN_AREA carried", [](TriggerCheck* t, int32_t a, int32_t) { return t->Rec(35, {0, 0, 900, 900, Id(a)}); },
       [](int32_t a, int32_t) { gObjects[a].carrier = 5; }, 35, false, 0, false},
      {"PATROL_IN_AREA defending", [](TriggerCheck* t, int32_t a, int32_t) { return t->Rec(30, {0, 0, 900, 900, Id(a)}); },
       [](int32_t a, int32_t) { InstallBehaviourHandler(a, HandlerIdOf(WAIT_AND_DEFEND)); }, 30, false, 0, true},
      {"PATROL_IN_AREA idle", [](TriggerCheck* t, int32_t a, int32_t) { return t->Rec(30, {0, 0, 900, 900, Id(a)}); }, none, 30, false, 0, false},
      {"UNITS_ARE_LODGED none alive", [](TriggerCheck* t, int32_t, int32_t) { return t->Rec(31, {0x7FFFFF}); }, none, 31, false, 0, true},
      {"UNITS_ARE_LODGED transport", [](TriggerCheck* t, int32_t a, int32_t) { return t->Rec(31, {Id(a)}); },
       [](int32_t a, int32_t) { gObjects[a].assignedTransport = 3; }, 31, false, 0, false},
      {"MAINCLOCKAT reached", [](TriggerCheck* t, int32_t, int32_t) { return t->Rec(39, {100}); }, [](int32_t, int32_t) { gStartClock = 90; }, 39, false, 0, true},
      {"MAINCLOCKAT not yet", [](TriggerCheck* t, int32_t, int32_t) { return t->Rec(39, {100}); }, [](int32_t, int32_t) { gStartClock = 500; }, 39, false, 0, false},
      {"BRIDGE_IN_AREA", [](TriggerCheck* t, int32_t, int32_t) { return t->Rec(44, {SIDE_OTHER, 0, 0, 0, 0}); }, none, 44, false, 0, true},
      {"SELECTED all", [](TriggerCheck* t, int32_t a, int32_t) { return t->Rec(47, {Id(a)}); },
       [](int32_t a, int32_t) { gObjects[a].selectionMark = 1; }, 47, false, 0, true},
      {"SELECTED not", [](TriggerCheck* t, int32_t a, int32_t) { return t->Rec(47, {Id(a)}); }, none, 47, false, 0, false},
      {"NOOP", [](TriggerCheck* t, int32_t, int32_t) { return t->Rec(48, {}); }, none, 48, false, 0, false},
      {"AIRDEFENSEINAREA at least one", [](TriggerCheck* t, int32_t, int32_t) { return t->Rec(50, {SIDE_OTHER, 1}); }, none, 50, false, 0, true},
      {"AIRDEFENSEINAREA at most zero", [](TriggerCheck* t, int32_t, int32_t) { return t->Rec(50, {SIDE_OTHER, 0}); }, none, 50, false, 0, true},
      {"AIRDEFENSEINAREA at least three", [](TriggerCheck* t, int32_t, int32_t) { return t->Rec(50, {SIDE_OTHER, 3}); }, none, 50, false, 0, false},
      {"FLAGSOWNED", [](TriggerCheck* t, int32_t, int32_t) { return t->Rec(51, {SIDE_LOCAL, 1}); }, none, 51, false, 0, true},
      {"FLAGSOWNED too far", [](TriggerCheck* t, int32_t, int32_t) { return t->Rec(51, {SIDE_LOCAL, 1, 0, 0, 10}); }, none, 51, false, 0, false},
      {"PSYOPS_COUNT", [](TriggerCheck* t, int32_t, int32_t) { return t->Rec(25, {2, 0}); }, none, 25, false, 0, true},
      {"PSYOPS_COUNT too few", [](TriggerCheck* t, int32_t, int32_t) { return t->Rec(25, {2, 1}); }, none, 25, false, 0, false},
  };
  // The rows leave marks behind, such as object flags, a carrier or a handler, so the world is
  // built afresh for each one. A new row can then go anywhere in the table.
  for (const ConditionCase& c : cases) {
    WorldFixture::SetUp();
    // The MAINCLOCKAT rows change this clock, so it is put back by hand for the rows after them.
    // That condition is met once the clock is at or below its word: 90 meets 100, 500 does not.
    gStartClock = 0;
    tank = AddResource("Tank", "LAND");
    const int32_t flag = AddResource("Flag", "GENERIC", ARMOR_FLAG);
    const int32_t bridge = AddResource("Bridge", "BRIDGE");
    const int32_t plane = AddResource("Plane", "AIR");
    AddLodgment(5, 16.0f, 16.0f, 1);
    PlaceLodgments();
    // The positions decide many rows. For LOCATION, (105, 195) is 5 away on each axis and within
    // the distance 10, while (120, 200) is 20 away in x. The UNITS_IN_AREA row uses the rectangle
    // 100, 200, 100, 200, so it also shows that this condition includes all of its edges, unlike
    // the side count with its exclusive low edges.
    int32_t a = Unit(100, 200);
    int32_t b = Unit(300, 300);
    // Together with a and b this makes three units of the other side, the number on which the
    // ENEMYFORCES and ALSFORCES rows turn. Another such unit here would change their results.
    int32_t p = Unit(310, 310, SIDE_OTHER, plane);
    gObjects[p].slotWeapon[0] = 1;
    // At 50 on both axes the flag is outside the distance 10 around the origin, so "FLAGSOWNED too
    // far" fails, while the row with a zero distance counts it anywhere on the map.
    Unit(50, 50, SIDE_LOCAL, flag);
    Unit(400, 400, SIDE_OTHER, bridge);
    // Relies on the bridge being the last unit created, so add further units above it. The
    // negative altitude also keeps the bridge out of the ordinary unit counts, which therefore
    // stay at three.
    gPlacements[ObjectLoopEnd() - 1].altitude = -5;  // bridges lie below ground
    // b stands in for an aircraft when the attacker is asked for.
    gObjects[b].resourceIndex = plane;
    TriggerRecord r = c.record(this, a, b);
    c.world(a, b);
    // The object argument 0 means that no object caused the evaluation, as in a poll.
    EvaluateTrigger(&r, c.code, c.withObject ? a : 0, c.side);
    EXPECT_EQ(r.satisfied, c.satisfied ? 1 : 0) << c.what;
  }
}

// With args[4] set, one attacked unit is not enough: the record has to remember b until a is
// attacked too. The destroyed event for b in between must neither complete nor undo that progress.
TEST_F(TriggerCheck, AttackedWithW5NeedsEveryListedUnitInAnyOrder) {
  int32_t a = Unit(100, 100), b = Unit(200, 200);
  AddWin(Rec(TRIG_ATTACKED, {Id(a), Id(b), 0, 0, 1}));
  CheckMissionTriggers(b, TRIGGER_EVENT_ATTACKED);
  EXPECT_EQ(gWinTriggers[0].satisfied, 0);
  CheckMissionTriggers(b, TRIGGER_EVENT_DESTROYED);  // another event does not count
  CheckMissionTriggers(a, TRIGGER_EVENT_ATTACKED);
  EXPECT_EQ(gWinTriggers[0].satisfied, 1);
}

// The record lists no units, so all its words are 0. An object id of 0 would equal those empty
// words, which is why the evaluation has to stop before it compares ids.
TEST_F(TriggerCheck, AnObjectWithoutAnIdIsNeverEvaluated) {
  int32_t a = Unit(100, 100);
  gObjects[a].uniqueId = 0;
  TriggerRecord r = Rec(TRIG_PICKEDUP, {});
  EXPECT_EQ(EvaluateTrigger(&r, TRIG_PICKEDUP, a, 0), 0);
  EXPECT_EQ(r.satisfied, 0);
}

// Each target in args[0], args[1] is paired with an attacker type in args[4], args[5]. The
// launcher has the right type for both pairs, so only the order can hold back the first
// evaluation: b stays listed because a is still open. After a is met, the same attack on b
// completes the record.
TEST_F(TriggerCheck, AlsInOrderStopsAtTheFirstOpenPair) {
  const int32_t plane = AddResource("Plane", "AIR");
  int32_t a = Unit(100, 100), b = Unit(200, 200), launcher = Unit(300, 300, SIDE_LOCAL, plane);
  gObjects[a].attackerId = gObjects[b].attackerId = gObjects[launcher].uniqueId;
  TriggerRecord r = Rec(TRIG_ATTACKED_ALSINORDER, {Id(a), Id(b), 0, 0, RESOURCE_AIR, RESOURCE_AIR});
  EvaluateTrigger(&r, r.condition, b, 0);  // b is second in order
  EXPECT_EQ(r.args[1], Id(b));
  EvaluateTrigger(&r, r.condition, a, 0);
  EvaluateTrigger(&r, r.condition, b, 0);
  EXPECT_EQ(r.satisfied, 1);
}

TEST_F(TriggerCheck, PsyopsCountsPerSideAndADivisorOfZeroNeverDivides) {
  int32_t a = Unit(100, 100);
  gDoctrineFlags[0] = 1;
  TriggerRecord r = Rec(TRIG_PSYOPS, {SIDE_OTHER, 0});
  for (int32_t i = 1; i <= 3; ++i) {
    // Set again on each round because the evaluation uses it up and leaves -1 behind.
    gPsyopsSide = SIDE_OTHER;
    EvaluateTrigger(&r, TRIG_PSYOPS, a, 0);
    EXPECT_EQ(r.args[3], i);
    EXPECT_EQ(r.satisfied, i == 1 ? 1 : 0) << i;  // met only at the first count
  }
  EXPECT_EQ(gPsyopsSide, -1);
  // The record keeps the object's slot here, not its unique id.
  EXPECT_EQ(r.args[4], a);
  // A new record, yet it sees the fourth count, because counts are held per side and not in the
  // record. The three rounds above made 3; this one makes 4, which 2 divides, so it is met.
  TriggerRecord every2 = Rec(TRIG_PSYOPS, {SIDE_OTHER, 2});
  gPsyopsSide = SIDE_OTHER;
  EvaluateTrigger(&every2, TRIG_PSYOPS, a, 0);
  EXPECT_EQ(every2.satisfied, 1);  // the fourth count
  // Side 9 is out of range and must be refused before it can serve as an index.
  TriggerRecord badSide = Rec(TRIG_PSYOPS, {9, 1});
  gPsyopsSide = 9;
  EXPECT_EQ(EvaluateTrigger(&badSide, TRIG_PSYOPS, a, 0), 0);
}

TEST_F(TriggerCheck, BaseInAreaRewritesAndDelays) {
  int32_t a = Unit(100, 100);
  gPlacements[a].state = 4;
  // The all-zero rectangle takes in the whole map. With args[5] set, a find rewrites the record
  // itself: the condition becomes TRIG_BASE_FOUND and args[0] receives the slot of the base. Code
  // that holds such a record must therefore read its condition again after evaluating it.
  TriggerRecord found = Rec(TRIG_BASEINAREA, {0, 0, 0, 0, 0, 1});
  EvaluateTrigger(&found, TRIG_BASEINAREA, 0, 0);
  EXPECT_EQ(found.condition, TRIG_BASE_FOUND);
  EXPECT_EQ(found.args[0], a);
  // args[6] is a delay counted in evaluations: with 2, the first two finds only use up the delay
  // and the third meets the trigger.
  TriggerRecord delayed = Rec(TRIG_BASEINAREA, {0, 0, 0, 0, 0, 0, 2});
  EvaluateTrigger(&delayed, TRIG_BASEINAREA, 0, 0);
  EvaluateTrigger(&delayed, TRIG_BASEINAREA, 0, 0);
  EXPECT_EQ(delayed.satisfied, 0);
  EvaluateTrigger(&delayed, TRIG_BASEINAREA, 0, 0);
  EXPECT_EQ(delayed.satisfied, 1);
  TriggerRecord edge = Rec(TRIG_BASEINAREA, {0, 0, 100, 100});  // x < w3 excludes 100
  EvaluateTrigger(&edge, TRIG_BASEINAREA, 0, 0);
  EXPECT_EQ(edge.satisfied, 0);
}

// The first poll only prepares the record. It takes the guard's position less half the size, 300 -
// 40 / 2 = 280, as the corner of the area and changes the condition to the armed form. Later polls
// test the prisoner against that area; 310 lies inside it, but a prisoner with an assigned
// transport does not count yet.
TEST_F(TriggerCheck, CaptureIsArmedAtTheFirstPollAndTestedAfterIt) {
  int32_t prisoner = Unit(100, 100), guard = Unit(300, 300);
  AddWin(Rec(TRIG_CAPTURE, {Id(prisoner), Id(guard), 40}));
  Frames(TRIGGER_POLL_INTERVAL);
  EXPECT_EQ(gWinTriggers[0].condition, TRIG_CAPTURE_ARMED);
  EXPECT_EQ(gWinTriggers[0].args[3], 280);
  EXPECT_EQ(gWinTriggers[0].args[4], 280);
  EXPECT_EQ(gWinTriggers[0].satisfied, 0);
  gPlacements[prisoner].x = gPlacements[prisoner].y = 310;
  gObjects[prisoner].assignedTransport = 2;
  Frames(TRIGGER_POLL_INTERVAL);
  EXPECT_EQ(gWinTriggers[0].satisfied, 0);  // still on its transport
  gObjects[prisoner].assignedTransport = 0;
  Frames(TRIGGER_POLL_INTERVAL);
  EXPECT_EQ(gWinTriggers[0].satisfied, 1);
}

TEST_F(TriggerCheck, AWinGroupEndsTheMissionAfterTheCountdown) {
  Unit(100, 100);
  AddWin(Rec(TRIG_TIMER, {0}));
  // Set by hand so that the countdown starts with the first frame and does not wait for a poll.
  gWinTriggers[0].satisfied = 1;
  EXPECT_EQ(Frames(MISSION_END_COUNTDOWN - 1), 0);
  // Names the completed group, here 0, already during the countdown. -1 stands for none, so 0 must
  // not be read as "not done".
  EXPECT_EQ(gWinGroupDone, 0);
  EXPECT_EQ(Frames(1), 1);
}

// Both groups complete in the same frame and both are recorded, but the result is the win. A
// countdown of 1 makes the very next frame the deciding one.
TEST_F(TriggerCheck, WinBeatsLoseInTheSameCheck) {
  AddWin(Rec(TRIG_TIMER, {0}), 1);
  AddLose(Rec(TRIG_TIMER, {0}), 3);
  gWinTriggers[0].satisfied = gLoseTriggers[0].satisfied = 1;
  gMissionEndCountdown = 1;
  EXPECT_EQ(Frames(1), 1);
  EXPECT_EQ(gWinGroupDone, 1);
  EXPECT_EQ(gLoseGroupDone, 3);
}

TEST_F(TriggerCheck, AGroupNeedsAllItsTriggers) {
  AddLose(Rec(TRIG_TIMER, {0}), 2);
  AddLose(Rec(TRIG_TIMER, {5}), 2);
  // Only the second record needs a timer reference, since the first starts at 0 and is met at the
  // first poll. Without the reference the 5 would never count down and the group would stay open.
  gTriggerTimers[0] = TriggerTimerRef{TRIGGER_TABLE_LOSE, 1};
  gTriggerTimerCount = 1;
  gMissionEndCountdown = 1;
  // The countdown stands at 1, so a group wrongly taken as complete would end the mission here. It
  // is not spent while the group is open, and the poll after five ticks ends the mission at once.
  EXPECT_EQ(Frames(TRIGGER_POLL_INTERVAL), 0);
  EXPECT_EQ(gLoseTriggers[0].satisfied, 1);
  EXPECT_EQ(gLoseGroupDone, -1);
  for (int32_t i = 0; i < 5; ++i) TickTriggerTimers();
  EXPECT_EQ(gLoseTriggers[1].args[0], 0);
  EXPECT_EQ(Frames(TRIGGER_POLL_INTERVAL), 2);
}

TEST_F(TriggerCheck, DestroyedInLocationFlipsBackAndTheCountdownKeepsItsProgress) {
  AddWin(Rec(TRIG_DESTROYED_IN_LOCATION, {500, 500, 900, 900}));
  // Polls come every 8 frames, and the frame of a successful poll already counts. Of the 80 frames
  // the first 7 are lost, which leaves frames 8 to 80, or 73.
  Frames(TRIGGER_POLL_INTERVAL * 10);  // empty area: met, 73 frames counted
  EXPECT_EQ(gWinTriggers[0].satisfied, 1);
  const int32_t left = gMissionEndCountdown;
  EXPECT_LT(left, MISSION_END_COUNTDOWN);
  int32_t enemy = Unit(600, 600);
  Frames(TRIGGER_POLL_INTERVAL * 2);
  EXPECT_EQ(gWinTriggers[0].satisfied, 0);
  const int32_t paused = gMissionEndCountdown;
  gPlacements[enemy].x = 100;
  // Running exactly the remaining number of frames is not enough: the trigger is met again only at
  // the eighth frame, so 7 of them do not count. The further 8 frames make up for those 7. A
  // countdown that started over would not finish in that time.
  EXPECT_EQ(Frames(paused), 0);  // re-polled at the next eighth frame only
  EXPECT_EQ(Frames(TRIGGER_POLL_INTERVAL), 1);
}

// With gEndByVada set, a completed group leaves the countdown at its full value and Frames at 0,
// and posts an outcome instead. TakeScriptOutcome must match both the win or lose kind and the
// group; a mismatch leaves the outcome in place, and a match removes it, so it is delivered once.
TEST_F(TriggerCheck, EndByVadaTellsTheScriptsInstead) {
  gEndByVada = 1;
  AddWin(Rec(TRIG_TIMER, {0}), 2);
  gWinTriggers[0].satisfied = 1;
  EXPECT_EQ(Frames(MISSION_END_COUNTDOWN + 5), 0);
  EXPECT_EQ(gScriptOutcome, 1);
  EXPECT_EQ(gMissionEndCountdown, MISSION_END_COUNTDOWN);
  EXPECT_FALSE(TakeScriptOutcome(true, 1));
  EXPECT_FALSE(TakeScriptOutcome(false, 2));
  EXPECT_TRUE(TakeScriptOutcome(true, 2));
  EXPECT_FALSE(TakeScriptOutcome(true, 2));  // consumed
}

// Each switch is tested with the other one open, so either alone must stop the check. Events sent
// meanwhile are dropped, not queued: the trigger is met only when the event is sent again.
TEST_F(TriggerCheck, PausedOrDisabledChecksDoNothing) {
  int32_t a = Unit(100, 100);
  AddWin(Rec(TRIG_ATTACKED, {Id(a)}));
  gTriggerCheckEnabled = 0;
  CheckMissionTriggers(a, TRIGGER_EVENT_ATTACKED);
  gTriggerCheckEnabled = 1;
  gPaused = 1;
  CheckMissionTriggers(a, TRIGGER_EVENT_ATTACKED);
  EXPECT_EQ(gWinTriggers[0].satisfied, 0);
  gPaused = 0;
  CheckMissionTriggers(a, TRIGGER_EVENT_ATTACKED);
  EXPECT_EQ(gWinTriggers[0].satisfied, 1);
}

// Two ticks turn 2, 0, 1, 7 into 0, 0, 0, 5: a word stops at 0 and does not go negative. The fifth
// word is not a timer and keeps its 9.
TEST_F(TriggerCheck, TimersCountWordsOneToFourDownToZero) {
  gPhaseObjectives[0] = Rec(TRIG_TIMER, {2, 0, 1, 7, 9});
  gPhaseObjectiveCount = 1;
  gTriggerTimers[0] = TriggerTimerRef{TRIGGER_TABLE_OBJECTIVES, 0};
  gTriggerTimers[1] = TriggerTimerRef{TRIGGER_TABLE_WIN, 99};  // a bad reference is passed over
  gTriggerTimerCount = 2;
  TickTriggerTimers();
  TickTriggerTimers();
  EXPECT_EQ(gPhaseObjectives[0].args[0], 0);
  EXPECT_EQ(gPhaseObjectives[0].args[1], 0);
  EXPECT_EQ(gPhaseObjectives[0].args[2], 0);
  EXPECT_EQ(gPhaseObjectives[0].args[3], 5);
  EXPECT_EQ(gPhaseObjectives[0].args[4], 9);
}

// The pending flag makes the next check resolve the records before use, even without an object or
// event. The carrier's id is replaced by that of passengers[0], and the forced objective gets 1 in
// pointsOrPhase. The check-child mark and the pending flag are then cleared, so the replacement is
// not repeated with the rider as the carrier.
TEST_F(TriggerCheck, CheckChildTakesTheFirstPassengerAndForceOnSetsThePhase) {
  int32_t carrier = Unit(100, 100), rider = Unit(100, 100);
  gObjects[carrier].passengerCount = 1;
  gObjects[carrier].passengers[0] = rider;
  AddWin(Rec(TRIG_DESTROYED, {Id(carrier)}));
  gWinCheckChild[0] = 1;
  gPhaseObjectives[1] = Rec(TRIG_TIMER, {1});
  gPhaseObjectiveCount = 2;
  gObjectiveFlags[1] = OBJECTIVE_FORCE_ON;
  gTriggerFixupPending = 1;
  CheckMissionTriggers(0, 0);
  EXPECT_EQ(gWinTriggers[0].args[0], Id(rider));
  EXPECT_EQ(gPhaseObjectives[1].pointsOrPhase, 1);
  EXPECT_EQ(gWinCheckChild[0], 0);
  EXPECT_EQ(gTriggerFixupPending, 0);
}

// Entries 1 and 2 belong to the base before them, entry 0; entry 3 has no alternateOf and begins a
// new group. Meeting entry 1 clears the condition of the others in its group, the base included,
// and the base also loses its 10 points. The scan must stop at entry 3.
TEST_F(TriggerCheck, AMetAlternateCancelsTheRestOfItsGroup) {
  int32_t a = Unit(100, 100);
  gPhaseObjectives[0] = Rec(TRIG_DESTROYED, {7});
  gPhaseObjectives[0].pointsOrPhase = 10;
  gPhaseObjectives[1] = Rec(TRIG_DESTROYED, {Id(a)});
  gPhaseObjectives[1].alternateOf = 1;
  gPhaseObjectives[2] = Rec(TRIG_DESTROYED, {8});
  gPhaseObjectives[2].alternateOf = 1;
  gPhaseObjectives[3] = Rec(TRIG_DESTROYED, {9});  // the next group's base
  gPhaseObjectiveCount = 4;
  CheckMissionTriggers(a, TRIGGER_EVENT_DESTROYED);
  EXPECT_EQ(gPhaseObjectives[1].satisfied, 1);
  EXPECT_EQ(gPhaseObjectives[0].condition, 0);
  EXPECT_EQ(gPhaseObjectives[0].pointsOrPhase, 0);
  EXPECT_EQ(gPhaseObjectives[2].condition, 0);
  EXPECT_EQ(gPhaseObjectives[3].condition, TRIG_DESTROYED);
}

// The last argument chooses the kind of reset. False clears only the satisfied mark, so the
// trigger can be met again; true turns the record into TRIG_NOOP, which the condition table above
// shows as not met.
TEST_F(TriggerCheck, ScriptCommandsResetGroups) {
  AddWin(Rec(TRIG_TIMER, {0}), 2);
  AddWin(Rec(TRIG_TIMER, {0}), 1);
  gWinTriggers[0].satisfied = gWinTriggers[1].satisfied = 1;
  ResetTriggerGroup(true, 2, false);
  EXPECT_EQ(gWinTriggers[0].satisfied, 0);
  EXPECT_EQ(gWinTriggers[1].satisfied, 1);
  ResetTriggerGroup(true, 1, true);
  EXPECT_EQ(gWinTriggers[1].condition, TRIG_NOOP);
}

}  // namespace

namespace {

// Words at the ends of the 32-bit range, as a hostile file may give them:
// every test and the timers stay defined (the sanitizers watch this).
TEST_F(TriggerCheck, ExtremeWordsStayDefined) {
  const int32_t lo = INT32_MIN, hi = INT32_MAX;
  int32_t a = Unit(100, 100);
  // Gives the TRIG_BASEINAREA records a base to find, as in the test of that condition, so their
  // later steps run too.
  gPlacements[a].state = 4;
  for (int32_t code : {TRIG_LOCATION, TRIG_AIRDEFENSEINAREA, TRIG_BASEINAREA, TRIG_CAPTURE, TRIG_CAPTURE_ARMED,
                       TRIG_TIMER, TRIG_ENEMYFORCES, TRIG_PSYOPS, TRIG_PSYOPS_COUNT, TRIG_FLAGSOWNED}) {
    TriggerRecord r = Rec(code, {Id(a), lo, lo, hi, lo, 0, lo, lo});
    EvaluateTrigger(&r, code, a, lo);
    // Uses r.condition and not code, because the first evaluation may have rewritten it, as with
    // TRIG_CAPTURE and its armed form. Both steps then meet the extreme words. No result is
    // compared in this loop; it is there to run the arithmetic.
    EvaluateTrigger(&r, r.condition, a, hi);
    TriggerRecord s = Rec(code, {Id(a), hi, hi, lo, hi, 1, hi, hi});
    EvaluateTrigger(&s, code, a, 0);
    EvaluateTrigger(&s, s.condition, 0, 0);
  }
  // Words at or below 0 must end as 0 without being decremented, since INT32_MIN - 1 would
  // overflow. Only positive words go down by one: INT32_MAX to INT32_MAX - 1, and 1 to 0.
  gPhaseObjectives[0] = Rec(TRIG_TIMER, {lo, hi, -1, 1});
  gPhaseObjectiveCount = 1;
  gTriggerTimers[0] = TriggerTimerRef{TRIGGER_TABLE_OBJECTIVES, 0};
  gTriggerTimerCount = 1;
  TickTriggerTimers();
  EXPECT_EQ(gPhaseObjectives[0].args[0], 0);
  EXPECT_EQ(gPhaseObjectives[0].args[1], hi - 1);
  EXPECT_EQ(gPhaseObjectives[0].args[2], 0);
  EXPECT_EQ(gPhaseObjectives[0].args[3], 0);
}

}  // namespace
