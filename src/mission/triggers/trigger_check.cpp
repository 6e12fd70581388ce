// The event and per-frame passes of the trigger check.
#include "trigger_check.h"

#include "mission_outcome.h"
#include "phase_plan.h"
#include "trigger_areas.h"
#include "trigger_links.h"
#include "world/objects/objects.h"
#include "world/world_tick.h"

namespace {

struct CodeList {
  const int32_t* codes;
  int32_t count;
};

const int32_t kAttacked[] = {TRIG_ATTACKED, TRIG_ATTACKED_ALS, TRIG_ATTACKED_ALSINORDER};
const int32_t kDestroyed[] = {TRIG_KEYTARGET, TRIG_DESTROYED, TRIG_DESTROYED_ALS, TRIG_DESTROYED_ALSINORDER};
const int32_t kMoved[] = {TRIG_LOCATION};
const int32_t kPsyops[] = {TRIG_PSYOPS, TRIG_PSYOPS_COUNT};
const int32_t kPickedUp[] = {TRIG_PICKEDUP};
const int32_t kTick[] = {TRIG_FLAGSOWNED};
const int32_t kJammed[] = {TRIG_JAMMED};

template <int32_t N>
constexpr CodeList List(const int32_t (&codes)[N]) {
  return CodeList{codes, N};
}

CodeList EventCodes(int32_t event) {
  switch (event) {
    case TRIGGER_EVENT_ATTACKED: return List(kAttacked);
    case TRIGGER_EVENT_DESTROYED: return List(kDestroyed);
    case TRIGGER_EVENT_MOVED: return List(kMoved);
    case TRIGGER_EVENT_PSYOPS: return List(kPsyops);
    case TRIGGER_EVENT_PICKED_UP: return List(kPickedUp);
    case TRIGGER_EVENT_TICK: return List(kTick);
    case TRIGGER_EVENT_JAMMED: return List(kJammed);
    default: return CodeList{nullptr, 0};
  }
}

// The polled codes in order; the last six get the objective index.
const int32_t kPolled[] = {
    TRIG_DESTROYED_IN_LOCATION, TRIG_AIRDEFENSEINAREA, TRIG_ENEMYFORCES, TRIG_FRIENDLYFORCES, TRIG_ALSFORCES,
    TRIG_MAINCLOCKAT, TRIG_BASEINAREA, TRIG_TIMER, TRIG_PATROL_IN_AREA, TRIG_UNITS_IN_AREA,
    TRIG_UNITS_ARE_LODGED, TRIG_BRIDGE_IN_AREA, TRIG_CAPTURE, TRIG_CAPTURE_ARMED, TRIG_ECAPTURE,
    TRIG_ECAPTURE_ARMED, TRIG_NOOP, TRIG_SELECTED,
};
constexpr int32_t kPolledCount = static_cast<int32_t>(sizeof kPolled / sizeof kPolled[0]);
constexpr int32_t kPolledWithIndex = kPolledCount - 6;

enum PassTable { PASS_OBJECTIVES, PASS_LOSE, PASS_WIN };

int32_t PolledSide(int32_t code, PassTable table, int32_t index, int32_t k) {
  if (table == PASS_OBJECTIVES && k >= kPolledWithIndex) return index;
  switch (code) {
    case TRIG_DESTROYED_IN_LOCATION: return table == PASS_LOSE ? 1 : 2;
    case TRIG_ENEMYFORCES: return 2;
    case TRIG_FRIENDLYFORCES: return 1;
    default: return 0;
  }
}

// The answer to the phase-plan warning. Yes ("reconsider", or the phase-plan
// button) ends the mission as lost, from an event report as from the
// per-frame check; No lets the player go on with the plan broken. The
// warning's own answer for No is 1, which the per-frame caller would take as
// a won mission, so it never leaves here.
int32_t AnswerPhasePlanWarning() {
  if (WarnPhasePlanViolation() != 2) return 0;
  gMissionOutcome = MISSION_LOST;
  return MISSION_LOST;
}

// The phase plan's handling of objective i after its evaluation; a result
// above 0 ends the check with it.
int32_t HandlePhaseObjective(int32_t i) {
  int32_t result = 0;
  if (CheckPhaseObjective(i) == 1) {
    if (gPhaseViolationPending) {
      gPhaseViolationPending = 0;
      result = AnswerPhasePlanWarning();
    } else {
      result = ShowPhaseObjectivePopup(i);
    }
  }
  if (result > 0) return result;
  if (gDoctrineFlags[i] == 0) CancelAlternateObjectives(i);
  return 0;
}

int32_t RunEventPass(int32_t object, int32_t event) {
  const CodeList list = EventCodes(event);
  for (int32_t i = 0; i < gPhaseObjectiveCount; ++i) {
    for (int32_t k = 0; k < list.count; ++k) EvaluateTrigger(&gPhaseObjectives[i], list.codes[k], object, i);
    if (int32_t r = HandlePhaseObjective(i)) return r;
  }
  for (int32_t i = 0; i < gLoseTriggerCount; ++i)
    for (int32_t k = 0; k < list.count; ++k) EvaluateTrigger(&gLoseTriggers[i], list.codes[k], object, 0);
  for (int32_t i = 0; i < gWinTriggerCount; ++i)
    for (int32_t k = 0; k < list.count; ++k) EvaluateTrigger(&gWinTriggers[i], list.codes[k], object, 0);
  return 0;
}

void PollRecord(TriggerRecord* r, PassTable table, int32_t index) {
  for (int32_t k = 0; k < kPolledCount; ++k)
    EvaluateTrigger(r, kPolled[k], 0, PolledSide(kPolled[k], table, index, k));
}

int32_t RunPollPass() {
  for (int32_t i = 0; i < gPhaseObjectiveCount; ++i) {
    PollRecord(&gPhaseObjectives[i], PASS_OBJECTIVES, i);
    if (int32_t r = HandlePhaseObjective(i)) return r;
  }
  for (int32_t i = 0; i < gLoseTriggerCount; ++i) PollRecord(&gLoseTriggers[i], PASS_LOSE, i);
  for (int32_t i = 0; i < gWinTriggerCount; ++i) PollRecord(&gWinTriggers[i], PASS_WIN, i);
  return 0;
}

TriggerRecord* RecordOfTable(int32_t table, int32_t i) { return TimerRecord(TriggerTimerRef{table, i}); }

// Each listed unit that carries passengers stands for its first passenger.
void ReplaceCarriersByPassengers(TriggerRecord* r) {
  for (int32_t k = 0; k < 7; ++k) {
    int32_t obj = FindTriggerObject(r->args[k]);
    if (obj < 0 || gObjects[obj].passengerCount == 0) continue;
    int32_t first = gObjects[obj].passengers[0];
    if (IsValidSlot(first) && IsLiveObject(first)) r->args[k] = static_cast<int32_t>(gObjects[first].uniqueId);
  }
}

}  // namespace

int32_t CheckMissionTriggers(int32_t object, int32_t event) {
  if (gPaused != 0 || gTriggerCheckEnabled == 0) return 0;
  if (gTriggerFixupPending) {
    ResolveCheckChildTriggers();
    gTriggerFixupPending = 0;
  }
  if (object != 0) return RunEventPass(object, event);
  ++gTriggerPollCounter;
  if (gTriggerPollCounter % TRIGGER_POLL_INTERVAL == 0)
    if (int32_t r = RunPollPass()) return r;
  return DecideMissionOutcome();
}

void TickTriggerTimers() {
  for (int32_t t = 0; t < gTriggerTimerCount && t < TRIGGER_TIMER_LIMIT; ++t) {
    TriggerRecord* r = TimerRecord(gTriggerTimers[t]);
    if (!r) continue;
    // A nonzero word counts down by one; a negative result becomes 0.
    for (int32_t k = 0; k < 4; ++k) r->args[k] = r->args[k] > 0 ? r->args[k] - 1 : 0;
  }
}

void ResolveCheckChildTriggers() {
  for (int32_t i = 0; i < TRIGGER_TABLE_SIZE; ++i) {
    if (gWinCheckChild[i]) ReplaceCarriersByPassengers(RecordOfTable(TRIGGER_TABLE_WIN, i));
    if (gLoseCheckChild[i]) ReplaceCarriersByPassengers(RecordOfTable(TRIGGER_TABLE_LOSE, i));
    if (gObjectiveFlags[i] == OBJECTIVE_CHECK_CHILD) ReplaceCarriersByPassengers(&gPhaseObjectives[i]);
    if (gObjectiveFlags[i] == OBJECTIVE_FORCE_ON) gPhaseObjectives[i].pointsOrPhase = 1;
    gWinCheckChild[i] = gLoseCheckChild[i] = gObjectiveFlags[i] = 0;
  }
}

void CancelAlternateObjectives(int32_t i) {
  if (i < 0 || i >= TRIGGER_TABLE_SIZE || !gPhaseObjectives[i].satisfied) return;
  int32_t base = gPhaseObjectives[i].alternateOf - 1;
  if (base < 0) {
    // A base objective: it has a group only when an alternate follows it.
    if (i + 1 >= TRIGGER_TABLE_SIZE || gPhaseObjectives[i + 1].alternateOf != i + 1) return;
    base = i;
  }
  if (base >= TRIGGER_TABLE_SIZE) return;
  if (base != i) {
    TriggerRecord& b = gPhaseObjectives[base];
    b.condition = b.alternateOf = b.pointsOrPhase = b.satisfied = 0;
  }
  for (int32_t j = base + 1; j < TRIGGER_TABLE_SIZE && gPhaseObjectives[j].alternateOf != 0; ++j) {
    if (j == i) continue;
    TriggerRecord& a = gPhaseObjectives[j];
    a.condition = a.alternateOf = a.pointsOrPhase = a.satisfied = 0;
  }
}
