/*
 * Holds the skirmish settings and gives the computer's side something to run its scripts on. The
 * carriers are ordinary objects made at negative map coordinates; each gets its trigger kind,
 * script number and flags before its runner is installed.
 */
#include "mission/skirmish_setup.h"

#include "mission/mission_sides.h"
#include "mission/scripts/vada_interpreter.h"
#include "world/objects/resource_record.h"
#include "mission/scripts/vada_links.h"
#include "world/objects/object_create.h"
#include "world/objects/objects.h"

namespace {

constexpr int32_t kCarrierX = -200;
constexpr int32_t kCarrierFirstY = -200;
constexpr int32_t kCarrierStepY = -10;
constexpr int32_t kCarrierAltitude = -20;
constexpr int32_t kTriggerRunC2 = 1;
// Active, and taken from the skirmish main folder.
constexpr uint32_t kCarrierScriptFlags = 9;

}  // namespace

uint32_t gSkirmishGame = 0;
int32_t gSkirmishScriptSet = 0;
int32_t gSkirmishDifficulty = 0;
int32_t gOwnNation = 0;

bool IsSkirmishGame() { return gSkirmishGame != 0; }

int32_t CreateSkirmishScriptCarriers() {
  if (gSkirmishGame == 0 || AnySideObjectHasScript(SIDE_OTHER) != 0) return 0;
  int32_t resource = FindResourceByName(SKIRMISH_CARRIER_RESOURCE);
  int32_t made = 0;
  for (int32_t k = 0; k < SKIRMISH_SCRIPT_CARRIERS; ++k) {
    // The carriers stand in a column: k = 0 to 3 gives y = -200, -210, -220 and -230.
    int32_t y = kCarrierFirstY + kCarrierStepY * k;
    int32_t obj = CreateObject(resource, kCarrierX, y, 0, HANDLER_NONE, kCarrierAltitude, SIDE_OTHER);
    // A failed creation costs only that carrier; the later ones keep their own script numbers.
    if (obj <= 0) continue;
    ObjectRecord& o = gObjects[obj];
    o.vadaTriggerKind = kTriggerRunC2;
    o.vadaScript = k + 1;
    o.vadaFlags |= kCarrierScriptFlags;
    InstallScriptRunner(obj, false);
    ++made;
  }
  return made;
}
