// The mission's trigger tables: how the mission is won and lost (win and lose
// triggers in groups 0..4), its phase objectives, the timers that count their
// words down, and the mission settings the trigger file carries.
//
// Tables: everything here is cleared by ClearMissionTriggerTables before each
// read of a trigger file (the loading road reads it twice) and for a mission
// that has none; LoadMissionTriggerFile then fills it. During play only the
// trigger check and the script commands change the records.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t TRIGGER_TABLE_SIZE = 10;    // win, lose and objective tables
constexpr int32_t TRIGGER_GROUPS = 5;         // groups 0..4
constexpr int32_t TRIGGER_TIMER_LIMIT = 25;
constexpr int32_t OBJECTIVE_COUNT_LIMIT = 9;  // the count stops here; entry 9 is reused
constexpr int32_t OBJECTIVE_TEXT_KINDS = 6;
constexpr int32_t OBJECTIVE_TEXT_SIZE = 1024;
constexpr int32_t PHASE_LIMIT = 20;           // phases 0..19
constexpr int32_t PHASE_NAME_SIZE = 64;
constexpr int32_t PHASE_TEXT_SIZE = 255;
constexpr int32_t OBJECTIVE_LINE_LIMIT = 256;
constexpr int32_t OBJECTIVE_LINE_SIZE = 640;  // a 255-character line wrapped with indents
constexpr int32_t TRANSPORT_LOCATION_LIMIT = 64;
constexpr int32_t TRIGGER_NAME_SIZE = 256;

// Condition codes of trigger records (word 0). 40, 43 and 46 are only made
// by the evaluation, which rewrites 41, 42 and 45 into them.
enum TriggerCondition : int32_t {
  TRIG_NONE = 0,
  TRIG_ATTACKED = 1,
  TRIG_DESTROYED = 2,
  TRIG_LOCATION = 3,
  TRIG_DESTROYED_IN_LOCATION = 4,
  TRIG_KEYTARGET = 5,
  TRIG_ENEMYFORCES = 6,
  TRIG_FRIENDLYFORCES = 7,
  TRIG_ATTACKED_ALS = 8,
  TRIG_DESTROYED_ALS = 9,
  TRIG_PICKEDUP = 10,
  TRIG_ALSFORCES = 12,
  TRIG_ATTACKED_ALSINORDER = 13,
  TRIG_DESTROYED_ALSINORDER = 14,
  TRIG_RECONTARGET = 15,
  TRIG_AIRATTACKAIRDEF = 16,
  TRIG_JOINTFIRE = 17,
  TRIG_COORDINATEFIRELINES = 18,
  TRIG_SATELLITE_MOVE = 19,
  TRIG_PSYOPS = 20,
  TRIG_FRATRISIDE = 21,
  TRIG_WRONG_TARGET = 22,
  TRIG_INTERDICT = 23,
  TRIG_TARGET_FORCE_IN_AREA = 24,
  TRIG_PSYOPS_COUNT = 25,
  TRIG_MORALTARGET = 26,
  TRIG_MPW = 27,
  TRIG_TARGET_UNIT = 28,
  TRIG_TIMER = 29,
  TRIG_PATROL_IN_AREA = 30,
  TRIG_UNITS_ARE_LODGED = 31,
  TRIG_UNITS_IN_AREA = 35,
  TRIG_MAINCLOCKAT = 39,
  TRIG_BASE_FOUND = 40,
  TRIG_BASEINAREA = 41,
  TRIG_CAPTURE = 42,
  TRIG_CAPTURE_ARMED = 43,
  TRIG_BRIDGE_IN_AREA = 44,
  TRIG_ECAPTURE = 45,
  TRIG_ECAPTURE_ARMED = 46,
  TRIG_SELECTED = 47,
  TRIG_NOOP = 48,
  TRIG_TRAP = 49,
  TRIG_AIRDEFENSEINAREA = 50,
  TRIG_FLAGSOWNED = 51,
  TRIG_JAMMED = 52,
};

// One trigger or objective. The objective table is saved whole, so the
// layout is fixed: fourteen little-endian i32 words.
struct TriggerRecord {
  int32_t condition;      // +0 TriggerCondition; 0 never met
  int32_t args[8];        // +4 w1..w8, the first eight numbers of the line
  int32_t group;          // +36 win and lose triggers: group 0..4
  int32_t reserved;       // +40 always 0
  int32_t alternateOf;    // +44 objectives: 1 + index of the base of an alternate
  int32_t pointsOrPhase;  // +48 objectives: points, or the phase a doctrine task is due in
  int32_t satisfied;      // +52 set by the evaluation
};
static_assert(sizeof(TriggerRecord) == 56);
static_assert(offsetof(TriggerRecord, args) == 4 && offsetof(TriggerRecord, group) == 36 &&
              offsetof(TriggerRecord, alternateOf) == 44 && offsetof(TriggerRecord, pointsOrPhase) == 48 &&
              offsetof(TriggerRecord, satisfied) == 52);

// Which table a timer reference points into.
enum TriggerTable : int32_t {
  TRIGGER_TABLE_WIN = 0,
  TRIGGER_TABLE_LOSE = 1,
  TRIGGER_TABLE_OBJECTIVES = 2,
};
struct TriggerTimerRef {
  int32_t table;  // TriggerTable
  int32_t index;
};

// Objective text kinds, in the order of gObjectiveTexts.
enum ObjectiveTextKind : int32_t {
  OBJ_TEXT_WIN = 0,
  OBJ_TEXT_LOSE = 1,
  OBJ_TEXT_YES = 2,
  OBJ_TEXT_NO = 3,
  OBJ_TEXT_PAGE = 4,
  OBJ_TEXT_SOUND = 5,
};
// Values of gObjectiveFlags.
constexpr int32_t OBJECTIVE_CHECK_CHILD = 1;
constexpr int32_t OBJECTIVE_FORCE_ON = 2;

extern TriggerRecord gWinTriggers[TRIGGER_TABLE_SIZE];
extern TriggerRecord gLoseTriggers[TRIGGER_TABLE_SIZE];
extern TriggerRecord gPhaseObjectives[TRIGGER_TABLE_SIZE];
extern int32_t gWinTriggerCount;
extern int32_t gLoseTriggerCount;
extern int32_t gPhaseObjectiveCount;
extern TriggerTimerRef gTriggerTimers[TRIGGER_TIMER_LIMIT];
extern int32_t gTriggerTimerCount;
extern int32_t gWinGroupCounts[TRIGGER_GROUPS];
extern int32_t gLoseGroupCounts[TRIGGER_GROUPS];
extern int32_t gWinCheckChild[TRIGGER_TABLE_SIZE];
extern int32_t gLoseCheckChild[TRIGGER_TABLE_SIZE];
extern int32_t gObjectiveFlags[TRIGGER_TABLE_SIZE];
extern int32_t gDoctrineFlags[TRIGGER_TABLE_SIZE];
extern char gObjectiveTexts[OBJECTIVE_TEXT_KINDS][TRIGGER_TABLE_SIZE][OBJECTIVE_TEXT_SIZE];
extern char gPhaseNames[PHASE_LIMIT][PHASE_NAME_SIZE];
extern char gPhaseTexts[PHASE_LIMIT][PHASE_TEXT_SIZE];
extern char gObjectiveLines[OBJECTIVE_LINE_LIMIT][OBJECTIVE_LINE_SIZE];
extern int32_t gObjectiveLineCount;
extern int32_t gTransportLocations[4][TRANSPORT_LOCATION_LIMIT];
extern int32_t gTransportLocationCount;

// Mission settings from the trigger file.
extern int32_t gNextMission;         // -1 none, -2 the last mission of a campaign
// The page script shown when the last mission of a campaign is won; "" none.
constexpr int32_t CAMPAIGN_END_PAGE_SIZE = 64;
extern char gCampaignEndPage[CAMPAIGN_END_PAGE_SIZE];
extern int32_t gCurrentPhase;        // at least 1 after a read
extern int32_t gLastPhase;
extern int32_t gLodgePhase;
// MAXRESPOINTS: the main flow sets 25000 at every mission start, before the
// trigger file is read; clearing the tables leaves it.
extern int32_t gMaxResourcePoints;
extern int32_t gSkirmishAiMode;      // 0 standard, 1 land, 2 air, 3 sea
extern int32_t gEndByVada;           // groups only tell the scripts; they end the mission
extern int32_t gPlayPastEnd;
extern int32_t gTriggerCheckEnabled;
extern int32_t gTriggerFixupPending; // the next check resolves CHECK_CHILD and FORCE_ON
extern int32_t gObjectivePointsTotal;
// The main clock (START_CLOCK, SET_MAIN_CLOCK): a countdown in ticks that the
// mission loop lowers by 1 per unpaused tick while above 0, shown on screen.
extern int32_t gStartClock;
extern int32_t gGameStartX;          // camera start of the mission view
extern int32_t gGameStartY;
extern char gPhasePageName[TRIGGER_NAME_SIZE];
extern char gObjectivesPageName[TRIGGER_NAME_SIZE];
extern char gWinScriptsName[TRIGGER_NAME_SIZE];
extern char gLoseScriptsName[TRIGGER_NAME_SIZE];

// Empties every table above and resets the settings to a mission without a
// trigger file: no triggers, checking on, no script ending, phase 1 of 1.
void ClearMissionTriggerTables();
// The record a timer reference names; nullptr for a reference outside its table.
TriggerRecord* TimerRecord(const TriggerTimerRef& ref);
