// Placeholders for what scripts need from modules that are not built yet.
#include "mission/vada_links.h"

#include <cstring>

#include "mission/vada_code.h"
#include "world/objects.h"

VadaLinkLog gVadaLinkLog = {};
int32_t gVadaLinkMapWidth = 0;
int32_t gVadaLinkMapHeight = 0;
int32_t gVadaLinkSupply[3] = {};
int32_t gVadaLinkSupplyOption = 0;

void ResetVadaLinks() {
  gVadaLinkLog = {};
  gVadaLinkMapWidth = 0;
  gVadaLinkMapHeight = 0;
  std::memset(gVadaLinkSupply, 0, sizeof gVadaLinkSupply);
  gVadaLinkSupplyOption = 0;
}

int32_t VadaFindPackageByName(const char*) { return 0; }

int32_t VadaFindBuildEntryResource(const char*) { return -1; }

int32_t VadaFindObjectByUniqueId(int32_t id) {
  if (id == 0) return 0;
  int32_t end = ObjectLoopEnd();
  for (int32_t i = 0; i < end; ++i)
    if (IsLiveObject(i) && gObjects[i].uniqueId == static_cast<uint32_t>(id)) return i;
  return 0;
}

void VadaKillObject(int32_t object) {
  ++gVadaLinkLog.killedObjects;
  gVadaLinkLog.lastKilledObject = object;
}

bool VadaRunsMoveFromParent(int32_t) { return false; }

void VadaInstallRunC2(int32_t object, bool second) {
  ++gVadaLinkLog.runC2Installs;
  gVadaLinkLog.lastRunC2Object = object;
  gVadaLinkLog.lastRunC2Second = second ? 1 : 0;
}

int32_t VadaMapWidthUnits() { return gVadaLinkMapWidth; }
int32_t VadaMapHeightUnits() { return gVadaLinkMapHeight; }
bool VadaPathIsOpen(int32_t, int32_t, int32_t) { return true; }

bool VadaTakeKilledResource(int32_t) { return false; }

int32_t VadaGetSideSupply(int32_t side) { return side == 1 || side == 2 ? gVadaLinkSupply[side] : 0; }

void VadaAddSideSupply(int32_t side, int32_t amount) {
  if (side == 1 || side == 2) gVadaLinkSupply[side] += amount;
}

int32_t VadaSupplyAmountOption() { return gVadaLinkSupplyOption; }


int32_t VadaRunUnitCommand(int32_t, const int32_t* code, int32_t pc, bool, bool* stepAgain) {
  ++gVadaLinkLog.unitCommands;
  gVadaLinkLog.lastUnitOpcode = code[pc];
  *stepAgain = false;
  return VadaInstructionWords(code[pc]);
}
