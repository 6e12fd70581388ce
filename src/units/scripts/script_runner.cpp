#include "script_runner.h"

#include "mission/scripts/vada_compiler.h"
#include "mission/scripts/vada_interpreter.h"
#include "mission/scripts/vada_slots.h"
#include "platform/profile_timers.h"
#include "world/behaviour_table.h"
#include "world/objects/objects.h"

namespace {

constexpr int32_t C2_TIMER = 8;

}  // namespace

int32_t RunC2(int32_t obj) {
  if (!IsValidSlot(obj)) return 1;
  StartTimer(C2_TIMER, "C2 Time");
  ObjectRecord& o = gObjects[obj];
  if (o.vadaFlags & VADA_FLAG_ACTIVE) {
    gVadaSelf = obj;
    // A missing script file is not remembered: the compile is tried again on
    // every tick until the file can be read (intended).
    if (o.vadaFlags & VADA_FLAG_COMPILED)
      RunVadaScript(obj);
    else
      CompileVadaScript(obj);
  } else {
    const BehaviourHandlerId runner = HandlerIdOf(RUN_C2);
    if (o.secondHandler == runner) o.secondHandler = HANDLER_NONE;
    if (o.behaviourHandler == runner) o.behaviourHandler = HANDLER_NONE;
  }
  StopTimer(C2_TIMER);
  return 1;
}
