// Placeholders for what scripts need from modules that are not built yet.
#include "mission/vada_links.h"

#include "mission/vada_code.h"
#include "mission/vada_links_standin.h"
#include "world/objects.h"

VadaLinkLog gVadaLinkLog = {};

void ResetVadaLinks() {
  gVadaLinkLog = {};
}

int32_t VadaFindObjectByUniqueId(int32_t id) {
  if (id == 0) return 0;
  int32_t end = ObjectLoopEnd();
  for (int32_t i = 0; i < end; ++i)
    if (IsLiveObject(i) && gObjects[i].uniqueId == static_cast<uint32_t>(id)) return i;
  return 0;
}

bool VadaCanPlanPath(int32_t, int32_t, int32_t) { return false; }

bool VadaTakeKilledResource(int32_t) { return false; }

int32_t VadaRunUnitCommand(int32_t, const int32_t* code, int32_t pc, bool, bool* stepAgain) {
  ++gVadaLinkLog.unitCommands;
  gVadaLinkLog.lastUnitOpcode = code[pc];
  *stepAgain = false;
  return VadaInstructionWords(code[pc]);
}
