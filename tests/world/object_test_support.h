// The world fixture with the slot policy, creation context, lights, network
// and selection state reset for each test.
#pragma once
#include <cstring>

#include "mission/skirmish_setup.h"
#include "net/net_services.h"
#include "platform/random.h"
#include "render/lights.h"
#include "render/view_transform.h"
#include "world/behaviour_table.h"
#include "world/objects/object_create.h"
#include "world/objects/object_remove.h"
#include "world/objects/object_slots.h"
#include "world/orders/selection.h"
#include "world_fixture.h"

class ObjectWorld : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    gReuseFreeSlots = 1;
    gEditorMode = 0;
    gLodgmentEditorMode = 0;
    gMissionObjectCount = 0;
    gNetGameActive = 0;
    gNetMode = 0;
    gLocalPlayerId = 0;
    std::memset(gPlayerIds, 0, sizeof gPlayerIds);
    ClearCreationContext();
    ClearPackageIdList();
    ClearLightTable();
    gLightsEnabled = 1;
    gSelectedObject = -1;
    gMultiSelection = 0;
    gDeployChoice = -1;
    gCameraTargetObject = -1;
    gCameraMode = 0;
    gSkirmishGame = 0;
    ClearKilledStructureRing();
    SeedRandom(7);
  }
  void TearDown() override {
    gNetGameActive = 0;
    gNetMode = 0;
    gReuseFreeSlots = 0;
  }

  // A network game of four players; this machine is player slot `local`.
  void StartNetworkGame(int32_t local) {
    gNetGameActive = 1;
    gNetMode = local == 0 ? 1 : 2;
    for (int32_t i = 0; i < MAX_NET_PLAYERS; ++i) gPlayerIds[i] = 101 + i;
    gLocalPlayerId = 101 + local;
  }

  // n lodgment slots placed as mission start does.
  void PlaceLodgmentCount(int32_t n) {
    for (int32_t i = 0; i < n; ++i) AddLodgment(static_cast<uint32_t>(i), 32.0f * static_cast<float>(i), 0.0f);
    PlaceLodgments();
  }

  int32_t Create(int32_t resource, int32_t side = SIDE_LOCAL, BehaviourHandlerId handler = HANDLER_WAIT_FOR_ORDERS,
                 int32_t x = 100, int32_t y = 100) {
    return CreateObject(resource, x, y, 0, handler, 0, side);
  }
};
