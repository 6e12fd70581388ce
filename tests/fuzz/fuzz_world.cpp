/*
 * Builds the fuzz world by writing straight into the global tables, with no mission file read.
 * SetUpFuzzWorld has to come first: it empties the tables and leaves gObjectCount at 1.
 * AddFuzzResource then gives an index, from which AddFuzzUnit copies speed, ranges and command
 * into a new object. A unit is a pair of records, gPlacements and gObjects, at the same slot.
 */
#include "fuzz_world.h"

#include <cstring>

#include "fuzz_map_store.h"
#include "../../src/world/objects/resource_record.h"
#include "net/net_services.h"
#include "platform/angles.h"
#include "../../src/world/orders/order_interface.h"
#include "../../src/world/map/map_store.h"
#include "../../src/world/objects/object_grid.h"
#include "../../src/world/objects/objects.h"
#include "../../src/world/orders/order_lists.h"
#include "../../src/world/orders/queued_commands.h"
#include "world/world_switches.h"
#include "units/unit_behaviours.h"
#include "world/world_tick.h"

void SetUpFuzzWorld() {
  static bool angles = false;
  // The angle set-up is needed once per process, so later inputs skip it.
  if (!angles) InitAngleMath(), angles = true;
  ResetFuzzMapStore();
  ClearResourceTable();
  AddFuzzResource("Unused", nullptr);
  ResetWorldSwitches();
  ResetShellState();
  ResetWorldTick();
  RegisterUnitBehaviours();  // as the start-up does
  ClearQueuedCommands();
  FillOrderListSteps(0x64);
  gNetMode = 0;
  SetMapSize(10, 10);
  // Slot 0 is a lodgment, as in play.
  PlacementRecord& p = gLodgments[gLodgmentCount++];
  std::memset(&p, 0, sizeof p);
  p.graphicWord = 1;
  p.x = p.y = 50.0f;
  p.uniqueId = NextLodgmentId();
  ClearObjectSlot(0);
  // Copied only after the id is drawn, so that the lodgment, placement and object records of slot
  // 0 agree on it.
  gPlacements[0] = gLodgments[0];
  gObjects[0].uniqueId = gLodgments[0].uniqueId;
  gObjects[0].cellX = gObjects[0].cellY = 50;
  gObjectCount = 1;
}

int32_t AddFuzzResource(const char* name, const char* typeWord) {
  int32_t index = AddResourceRecord(name, -1);
  // With no room left the caller gets the throwaway resource 0, which is still a valid index for
  // AddFuzzUnit.
  if (index >= RESOURCE_SLOTS) return 0;
  ResourceRecord& r = gResources[index];
  r.graphicWord = 0x40000000u;
  r.frameMode = 1;
  if (typeWord != nullptr) ApplyResourceTypeWord(&r, typeWord);
  return index;
}

int32_t AddFuzzUnit(int32_t resource, float x, float y, uint8_t side) {
  int32_t slot = gObjectCount;
  // A full table gives -1 and changes nothing.
  if (slot >= OBJECT_SLOTS) return -1;
  ClearObjectSlot(slot);
  ++gObjectCount;
  const ResourceRecord& r = gResources[resource];
  PlacementRecord& p = gPlacements[slot];
  ObjectRecord& o = gObjects[slot];
  uint32_t id = NextDynamicObjectId(0);
  p.graphicWord = r.graphicWord;
  p.x = x;
  p.y = y;
  p.side = side;
  p.uniqueId = id;
  o.resourceIndex = resource;
  o.uniqueId = id;
  o.cellX = static_cast<int32_t>(x);
  o.cellY = static_cast<int32_t>(y);
  o.speed = o.maxSpeed = o.baseSpeed = r.speed;
  o.scale = r.objZoom;
  // -1 stands for no object in these fields, because 0 is a real slot, the lodgment's.
  o.target = -1;
  o.replacedBy = -1;
  o.engagedTarget = -1;
  SetObjectGridNext(slot, -1);
  o.morale = 8;
  o.drawnWidth = o.drawnHeight = o.drawnAnimationTicks = 1;
  o.detectionRange = r.visualRange;
  o.visibility = r.stealthFactor;
  // A resource without a primary command gives its units command 1, never 0.
  o.primaryCommand = r.primaryCommand == 0 ? 1 : r.primaryCommand;
  return slot;
}

void TearDownFuzzWorld() {
  ClearQueuedCommands();
  ResetFuzzMapStore();
  ClearResourceTable();
}
