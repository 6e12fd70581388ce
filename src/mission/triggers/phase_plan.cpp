// The phase plan's handling of objectives, its popups and the phase-complete
// message.
#include "phase_plan.h"

#include <cstdio>
#include <cstring>

#include "mission_outcome.h"
#include "phase_popups.h"
#include "trigger_records.h"
#include "net/net_services.h"
#include "platform/graphics/cursors.h"
#include "platform/sound/sound_streams.h"
#include "platform/trace.h"
#include "world/objects/objects.h"
#include "world/world_tick.h"

// CheckPhaseObjective sets these two flags and the popup step that follows reads them, so no other
// objective may be checked in between.
int32_t gPhaseViolationPending = 0;
int32_t gPhaseCompletePending = 0;
int32_t gRecentObjectiveConditions[OBJECTIVE_FILTER_LIMIT];
int32_t gRecentObjectiveConditionCount = 0;
int32_t gObjectiveFilterStart = 0;

const PhasePopupService kShellPhasePopups = {ShowPhasePopup, PhaseMessagesWanted};
const PhasePopupService* gPhasePopupService = &kShellPhasePopups;

namespace {

constexpr int32_t PSYOPS_TEXT_SIZE = 1024;

const char* Text(int32_t kind, int32_t i) { return gObjectiveTexts[kind][i]; }
bool HasText(int32_t kind, int32_t i) { return gObjectiveTexts[kind][i][0] != 0; }
bool ValidObjective(int32_t i) { return i >= 0 && i < TRIGGER_TABLE_SIZE; }

// Phase 0 and numbers from PHASE_LIMIT up give an empty name, so callers may ask for the phase
// after the last one.
const char* PhaseName(int32_t phase) { return phase >= 1 && phase < PHASE_LIMIT ? gPhaseNames[phase] : ""; }

// Modal popups stop this machine's frame loop, and they come from inside the
// world tick (an event reported by a unit). In a network game the other
// machines would wait for it, so nothing is shown there and every question
// takes its No answer.
int32_t ShowModal(const PhasePopup& popup) {
  if (gNetMode != 0) return popup.mode >= PHASE_POPUP_YES_NO ? PHASE_POPUP_NO : popup.mode;
  return gPhasePopupService->show(popup);
}

// Step 9: the same condition twice within one window shows one popup; the
// second is taken as answered No.
bool PassesRepetitionFilter(int32_t i) {
  const int32_t condition = gPhaseObjectives[i].condition;
  // A window opened at tick 100 still covers tick 109, and tick 110 opens a new one. The second
  // test handles a clock that has gone back, which would otherwise keep the old window open until
  // the clock caught up.
  if (gMissionTicks - gObjectiveFilterStart >= OBJECTIVE_FILTER_TICKS ||
      gMissionTicks < gObjectiveFilterStart) {
    gObjectiveFilterStart = gMissionTicks;
    gRecentObjectiveConditions[0] = condition;
    gRecentObjectiveConditionCount = 1;
    return true;
  }
  for (int32_t k = 0; k < gRecentObjectiveConditionCount; ++k) {
    if (gRecentObjectiveConditions[k] != condition) continue;
    // The repeat is never shown, yet it is settled like an answered one, so it does not come back
    // on the next check.
    ApplyObjectiveAnswer(i, 0);
    return false;
  }
  // With the list full, a further condition still passes but is not remembered, so its repeat in
  // the same window passes too.
  if (gRecentObjectiveConditionCount < OBJECTIVE_FILTER_LIMIT)
    gRecentObjectiveConditions[gRecentObjectiveConditionCount++] = condition;
  return true;
}

void TracePhase(int32_t from, int32_t to) { TraceEvent("phase %d -> %d", from, to); }

}  // namespace

void ClearPhasePlanFilter() {
  std::memset(gRecentObjectiveConditions, 0, sizeof gRecentObjectiveConditions);
  gRecentObjectiveConditionCount = 0;
  gObjectiveFilterStart = 0;
  gPhaseViolationPending = gPhaseCompletePending = 0;
}

// Sorts a satisfied objective by its phase p against the current phase c. One from a past phase is
// ignored; a task of the current phase counts toward completing it; a message goes on to the
// repetition filter. Doctrine flag 0 or 2 keeps an objective out altogether, and 3 marks one that
// has already carried the phase-complete message.
int32_t CheckPhaseObjective(int32_t i) {
  gPhaseViolationPending = 0;
  gPhaseCompletePending = 0;
  if (!ValidObjective(i)) return 0;
  TriggerRecord& r = gPhaseObjectives[i];
  if (r.satisfied == 0 || gDoctrineFlags[i] == 0 || gDoctrineFlags[i] == 2) return 0;
  const int32_t p = r.pointsOrPhase, c = gCurrentPhase;
  const bool message = HasText(OBJ_TEXT_WIN, i);
  if (p >= 1 && p < c) return 0;
  if (p >= 1 && p > c) {
    if (!message) {
      r.satisfied = 0;  // a task met before its phase is open again
      return 0;
    }
    // A message due in a later phase is not dropped: it goes on with the violation flag set, which
    // makes the caller warn the player instead of showing the popup.
    gPhaseViolationPending = 1;
  }
  if (message) r.satisfied = 0;  // re-armed every time it is met
  if (p >= 1 && p == c && !message) {
    // A task is marked 2 once it has been counted, so it cannot complete its phase a second time.
    if (r.satisfied == 2) return 0;
    // This task is already satisfied and so is not in the count: with three tasks in the phase and
    // the other two met, open is 0 and the phase is complete.
    const int32_t open = CountOpenPhaseObjectives(p);
    r.satisfied = 2;
    if (open == 0) {
      gPhaseCompletePending = 1;
      return 1;
    }
    gDoctrineFlags[i] = 2;
    return 0;
  }
  if (gDoctrineFlags[i] == 3) return 0;
  // With 0 in this argument the message is presented whenever it passes the filter; with any other
  // value only when it violates the plan. A message with a phase and -1 here skips the filter as
  // well.
  const int32_t w8 = r.args[7];
  if (p >= 1 && w8 == -1) return gPhaseViolationPending;
  if (!PassesRepetitionFilter(i)) return 0;
  return w8 == 0 ? 1 : gPhaseViolationPending;
}

int32_t CountOpenPhaseObjectives(int32_t phase) {
  if (phase == 0) return 0;
  int32_t n = 0;
  for (int32_t i = 0; i < TRIGGER_TABLE_SIZE; ++i) {
    const TriggerRecord& r = gPhaseObjectives[i];
    // Objectives with a win text are messages and never hold a phase open.
    if (gDoctrineFlags[i] != 0 && r.pointsOrPhase == phase && !HasText(OBJ_TEXT_WIN, i) && r.satisfied == 0) ++n;
  }
  return n;
}

void FormatPsyopsText(int32_t i, char* out, int32_t size) {
  if (size <= 0) return;
  out[0] = 0;
  if (!ValidObjective(i)) return;
  const TriggerRecord& r = gPhaseObjectives[i];
  // The condition's own arguments name the unit's slot and the side whose count is shown; a bad
  // slot gives an empty name and a bad side a count of 0.
  const int32_t slot = r.args[4], side = r.args[0];
  const char* name = IsValidSlot(slot) ? gObjects[slot].name : "";
  const int32_t count = side >= 0 && side < PSYOPS_SIDES ? gPsyopsCounts[side] : 0;
  // Five texts of up to a kilobyte each meet in one popup: the name is
  // bounded by its field, the whole by the buffer.
  std::snprintf(out, static_cast<size_t>(size), "%s %.*s %s %d %s", Text(OBJ_TEXT_WIN, i),
                static_cast<int>(sizeof gObjects[0].name), name, Text(OBJ_TEXT_LOSE, i), count, Text(OBJ_TEXT_YES, i));
}

int32_t ShowPhaseObjectivePopup(int32_t i) {
  if (!ValidObjective(i) || gDoctrineFlags[i] == 3) return 0;
  // A completed phase takes precedence over the objective's own popup. Flag 3 then retires the
  // objective, so neither this method nor CheckPhaseObjective presents it again.
  if (gPhaseCompletePending) {
    ShowPhaseCompleteMessage(i);
    gDoctrineFlags[i] = 3;
    gPhaseCompletePending = 0;
    return 0;
  }
  const bool psyops = gPhaseObjectives[i].condition == TRIG_PSYOPS;
  PhasePopup popup{"", PHASE_POPUP_OK, Text(OBJ_TEXT_PAGE, i), Text(OBJ_TEXT_SOUND, i), 1};
  // The layout follows from two texts: a page alone gives mode 1, YESNO in the lose text alone
  // gives 4, both give 5, and neither leaves 0.
  if (HasText(OBJ_TEXT_PAGE, i)) popup.mode = PHASE_POPUP_PAGE_OK;
  if (HasText(OBJ_TEXT_LOSE, i) && std::strstr(Text(OBJ_TEXT_LOSE, i), "YESNO"))
    popup.mode = popup.mode == PHASE_POPUP_PAGE_OK ? PHASE_POPUP_YES_NO_PAGE : PHASE_POPUP_YES_NO;
  // The popup keeps only a pointer to its text, so this buffer must live until ShowModal returns.
  char composed[PSYOPS_TEXT_SIZE];
  if (psyops) {
    FormatPsyopsText(i, composed, sizeof composed);
    popup.text = composed;
  } else {
    popup.text = Text(OBJ_TEXT_WIN, i);
  }
  SetCursorVisible(0);
  PauseStreams();
  // An objective without a text of its own shows no first popup; it counts as
  // answered No.
  int32_t answer = popup.text[0] ? ShowModal(popup) : PHASE_POPUP_NO;
  // Yes comes back as the popup's own mode. The range test is needed because a plain OK popup has
  // mode 0 and may answer 0, which is no Yes; in mode 4 an answer of 1 counts as No.
  const bool yes = popup.mode >= PHASE_POPUP_YES_NO && answer == popup.mode;
  // A PSYOPS popup has already used its yes text as the end of the composed sentence, so it gets
  // no follow-up.
  if (!psyops) {
    const char* second = Text(yes ? OBJ_TEXT_YES : OBJ_TEXT_NO, i);
    if (second[0]) ShowModal(PhasePopup{second, PHASE_POPUP_OK, "", "", 0});
  }
  ResumeStreams();
  return ApplyObjectiveAnswer(i, yes ? 1 : 0);
}

int32_t ApplyObjectiveAnswer(int32_t i, int32_t) {
  if (!ValidObjective(i)) return 0;
  const int32_t condition = gPhaseObjectives[i].condition;
  // Clearing satisfied leaves the doctrine flag alone, so these conditions can fire again. Flag 2
  // on the others makes CheckPhaseObjective turn them away at its first test.
  if (condition == TRIG_PSYOPS || condition == TRIG_PSYOPS_COUNT)
    gPhaseObjectives[i].satisfied = 0;
  else
    gDoctrineFlags[i] = 2;
  return 0;
}

int32_t WarnPhasePlanViolation() {
  const PhasePopup popup{
      "Warning:\nThis action will\nviolate your phase plan.\nWould you like to\nreconsider this action?",
      PHASE_POPUP_YES_NO_PLAN_PAGE, "idd\\id17p001.dkt", "data\\idc\\idd\\sounds\\ids17.vag", 1};
  return ShowModal(popup) == PHASE_POPUP_YES_NO_PLAN_PAGE ? 2 : 1;
}

void FormatPhaseCompleteText(int32_t c, char* out, int32_t size) {
  if (size <= 0) return;
  const size_t n = static_cast<size_t>(size);
  const char* name = PhaseName(c);
  if (c == gLastPhase) {
    if (name[0])
      std::snprintf(out, n, "Phase %d:\n\"%s\"\nis complete\nAll phases are now\ncomplete", c, name);
    else
      std::snprintf(out, n, "Phase %d is complete\nAll phases are now\ncomplete", c);
    return;
  }
  const char* next = PhaseName(c + 1);
  // Both names are needed for the long form: if phase 2 has a name and phase 3 has none, the text
  // falls back to the numbers alone.
  if (name[0] && next[0])
    std::snprintf(out, n, "Phase %d:\n\"%s\"\nis complete\nPhase %d:\n\"%s\"\nis now in progress", c, name, c + 1, next);
  else
    std::snprintf(out, n, "Phase %d is complete\nPhase %d now in progress", c, c + 1);
}

int32_t ShowPhaseCompleteMessage(int32_t) {
  // The phase number is taken before the popup and the advance, so the text and the trace both
  // speak of the phase that has just ended.
  const int32_t c = gCurrentPhase;
  char text[PSYOPS_TEXT_SIZE];
  FormatPhaseCompleteText(c, text, sizeof text);
  if (gPhasePopupService->messagesWanted()) ShowModal(PhasePopup{text, PHASE_POPUP_OK, "", "", 1});
  if (c != gLastPhase) {
    gCurrentPhase = c + 1;
    TracePhase(c, c + 1);
  } else {
    TraceEvent("phase %d complete, all phases complete", c);
  }
  return 0;
}
