// Placeholders for what scripts need from modules that are not built yet.
#include "mission/vada_links.h"

#include "mission/vada_code.h"
#include "mission/vada_links_standin.h"

VadaLinkLog gVadaLinkLog = {};

void ResetVadaLinks() {
  gVadaLinkLog = {};
}


int32_t VadaRunUnitCommand(int32_t, const int32_t* code, int32_t pc, bool, bool* stepAgain) {
  ++gVadaLinkLog.unitCommands;
  gVadaLinkLog.lastUnitOpcode = code[pc];
  *stepAgain = false;
  return VadaInstructionWords(code[pc]);
}
