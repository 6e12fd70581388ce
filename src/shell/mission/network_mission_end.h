// The end of a network mission. Each machine finds its mission over on its
// own (the elimination test, a victory message), at its own tick, while the
// others' last events (the removal of the last enemy, a resend) are still
// on their way. So a machine whose mission ended does not leave at once: it
// keeps the network going, runs its world on to the tick of the most
// advanced player (never past it), repeats its victory message (which goes
// once and unacknowledged), and leaves when every player stands at its
// tick, nothing of its own is unacknowledged and no peer's event has come
// for a while; or at the silence limit. Every machine then ends at the same
// world tick with the same events applied, and what a peer killed meanwhile
// is removed as a tick would.
//
// State: none beyond one call (MissionEndWatch is the caller's).
#pragma once
#include <cstdint>

// How long everything must stay still before the mission ends, and the
// limit of the whole wait (past the 20 s in which a silent player is dropped).
constexpr uint32_t MISSION_END_QUIET_MS = 1500;
constexpr uint32_t MISSION_END_LIMIT_MS = 30000;
constexpr uint32_t MISSION_END_VICTORY_EVERY_MS = 1000;

// What the wait watches between its passes.
struct MissionEndWatch {
  uint32_t stillSince;  // when the machines last stood as they stand now
  int32_t tick;         // this machine's tick then
  int32_t events;       // the peers' events taken by then
};

// What one pass of the wait saw.
struct MissionEndView {
  uint32_t now;
  int32_t tick;     // this machine's tick count
  int32_t lowest;   // the lowest and highest tick of the present players
  int32_t highest;
  int32_t pending;  // NetworkWorkPending
  int32_t events;   // GetReceivedEventCount
};

void StartMissionEndWatch(MissionEndWatch* w, const MissionEndView& v);
// True when the machines have stood met and still for MISSION_END_QUIET_MS:
// every player at this machine's tick, nothing pending, no new event.
bool MachinesMetAtMissionEnd(MissionEndWatch* w, const MissionEndView& v);
// The wait itself (nothing in single player); won: this machine's mission
// ended in victory, so its victory message goes out again now and then.
void MeetPlayersAtMissionEnd(bool won);
