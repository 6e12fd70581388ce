#include "units/state_dump.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "net/net_meeting.h"
#include "net/net_services.h"
#include "net/net_session.h"
#include "os/os_clock.h"
#include "os/os_env.h"
#include "platform/input.h"
#include "platform/program_exit.h"
#include "world/behaviour_table.h"
#include "world/objects/objects.h"
#include "world/objects/resource_record.h"
#include "world/world_tick.h"

namespace {

const char* gPath = nullptr;
int64_t gEvery = 0;
int32_t gLastDumpedTick = 0;
int32_t gStopTick = 0;
uint32_t gSettleMs = 0;

// A name as one field: blanks (and other controls) become "_", an empty one "-".
void PutName(FILE* out, const char* name, size_t size) {
  size_t n = 0;
  for (; n < size && name[n] != 0; ++n) std::fputc(static_cast<unsigned char>(name[n]) <= ' ' ? '_' : name[n], out);
  if (n == 0) std::fputc('-', out);
}

void PutBehaviour(FILE* out, BehaviourHandlerId id) {
  const int32_t slot = static_cast<int32_t>(id) - 1;
  if (slot >= 0 && slot < BEHAVIOUR_SLOTS) return PutName(out, gBehaviourNames[slot].data(), BEHAVIOUR_NAME_SIZE);
  std::fputs(id == HANDLER_ADVANCE_PROGRAM ? "ADVANCE_PROGRAM" : "-", out);
}

int64_t Whole(float v) { return std::isfinite(v) ? static_cast<int64_t>(std::floor(v)) : 0; }

void AppendDump() {
  if (gPath == nullptr) return;
  if (FILE* out = std::fopen(gPath, "a")) {
    WriteStateLines(out);
    std::fclose(out);
  }
}

}  // namespace

void WriteStateLines(FILE* out) {
  for (int32_t s = 0; s < ObjectLoopEnd(); ++s) {
    if (!IsLiveObject(s)) continue;
    const ObjectRecord& o = gObjects[s];
    const PlacementRecord& p = gPlacements[s];
    std::fprintf(out, "%d %d %u ", gTickCount, s, o.uniqueId);
    if (o.resourceIndex >= 0 && o.resourceIndex < gResourceCount)
      PutName(out, gResources[o.resourceIndex].name, sizeof gResources[o.resourceIndex].name);
    else
      std::fputc('-', out);
    const int64_t health = int64_t{o.totalHitPoints} - int64_t{o.pointsPerStage} * o.damageStage - o.damagePoints;
    std::fprintf(out, " %d %lld %lld %d %d %lld ", p.side, static_cast<long long>(Whole(p.x)),
                 static_cast<long long>(Whole(p.y)), p.altitude, p.heading, static_cast<long long>(health));
    PutBehaviour(out, o.behaviourHandler);
    std::fprintf(out, " %d\n", o.currentOrder);
  }
}

namespace {

// The world stands at its last tick while the machines meet (net/net_meeting.h)
// for at most gSettleMs of real time: the peers' events of the ticks before,
// still on the way (a delay, a resend), arrive and are applied, and this
// machine's reach the others, so that the last dumps of the machines can be
// compared. A machine a catch-up took past the last tick is met there.
void DumpAfterMeetingTicks() {
  if (gPath != nullptr && gEvery > 0) {
    gLastDumpedTick = gTickCount;
    AppendDump();
  }
}

void SettleNetwork() {
  if (gSettleMs == 0 || gNetMode == 0) return;
  NetMeeting meeting{};
  meeting.limitMs = gSettleMs;
  meeting.afterTicks = DumpAfterMeetingTicks;
  MeetPlayersAtOneTick(meeting);
}

}  // namespace

void StartStateDump() {
  gPath = OsGetEnv("DOVRAK_DUMP");
  gEvery = OsGetEnvInt("DOVRAK_DUMP_EVERY", 0);
  gStopTick = OsGetEnvInt("DOVRAK_MAX_TICKS", 0);
  int64_t settle = OsGetEnvInt("DOVRAK_NET_SETTLE_MS", 0);
  gSettleMs = settle < 0 ? 0 : settle > 60000 ? 60000 : static_cast<uint32_t>(settle);
  gLastDumpedTick = 0;
  if (gPath == nullptr) return;
  if (FILE* out = std::fopen(gPath, "w")) std::fclose(out);
  RegisterQuitStep(AppendDump);  // before the game's data is freed
}

void DumpStateAfterTicks() {
  if (gPath != nullptr && gEvery > 0 && gTickCount / gEvery != gLastDumpedTick / gEvery) {
    gLastDumpedTick = gTickCount;
    AppendDump();
  }
  // The quit path writes the last dump and tells the peers of a network game.
  if (gStopTick > 0 && gTickCount >= gStopTick) {
    SettleNetwork();
    QuitProgram();
  }
}

void WriteStateDumpCopy(const char* suffix) {
  if (gPath == nullptr) return;
  char path[1024];
  std::snprintf(path, sizeof path, "%s.%s", gPath, suffix);
  if (FILE* out = std::fopen(path, "w")) {
    WriteStateLines(out);
    std::fclose(out);
  }
}
