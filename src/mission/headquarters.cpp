#include "mission/headquarters.h"

#include "mission/mission_lodgments.h"
#include "world/objects/resource_record.h"
#include "mission/skirmish_setup.h"
#include "net/lobby_state.h"
#include "net/net_services.h"
#include "platform/random.h"
#include "mission/shell_services.h"
#include "world/objects/object_create.h"
#include "world/objects/object_slots.h"
#include "world/objects/objects.h"

namespace {

const char* HeadquartersOfSide(int32_t nation) { return nation == 0 ? US_HEADQUARTERS : ILA_HEADQUARTERS; }

int32_t AtStart(const char* name, int32_t index, int32_t side) {
  const StartPosition& s = gStartPositions[index];
  return CreateHeadquarters(name, s.x, s.y, side);
}

// The marker of a player's start position (1..4, 0 none) when the map has
// that many; without one the marker of the player's slot, else the first.
int32_t PlayerStartIndex(int32_t slot, int32_t count) {
  const int32_t chosen = gNetPlayers[slot].startPosition - 1;
  if (chosen >= 0 && chosen < count) return chosen;
  return slot < count ? slot : 0;
}

// Every present player's headquarters, on every machine, in slot order: each
// under the id its owner's machine gives it (the owner's bit and the first
// id of that owner, the same everywhere since no machine has made an object
// of any player yet) and of the owner's own type variant, on the own side for
// this machine's player and on the other side for the rest. Each machine
// placing only its own, under an owner of none, would leave every machine
// with one headquarters, its own, under the same id as every other's.
void PlaceNetworkHeadquarters(int32_t count) {
  if (count < 1) return;
  const int32_t own = GetOwnSlot();
  // Made alike on every machine, so none is reported to the others.
  const uint32_t active = gNetGameActive;
  gNetGameActive = 0;
  for (int32_t slot = 0; slot < MAX_NET_PLAYERS; ++slot) {
    if (gPlayerIds[slot] == 0) continue;
    const char* name = HeadquartersOfSide(gNetPlayers[slot].faction == 1 ? 1 : 0);
    const int32_t owner = slot + 1;
    const int32_t side = slot == own ? SIDE_LOCAL : SIDE_OTHER;
    const StartPosition& at = gStartPositions[PlayerStartIndex(slot, count)];
    const uint32_t id = NextDynamicObjectId(owner);
    const int32_t obj = CreateObject(FindResourceByNameForPlayer(name, slot), at.x, at.y, 0, HANDLER_NONE, 0, side);
    if (obj <= 0) continue;
    gPlacements[obj].side = static_cast<uint8_t>(side);
    gObjects[obj].counted = 0;
    gObjects[obj].ownerPlayer = owner;
    gObjects[obj].uniqueId = id;
    gPlacements[obj].uniqueId = id;
  }
  gNetGameActive = active;
}

void PlaceSkirmishHeadquarters(int32_t count) {
  if (count < 1) return;
  int32_t r1 = DrawStartIndex(count);
  AtStart(HeadquartersOfSide(GetPlayerSide(0)), r1, SIDE_OTHER);
  ChooseSkirmishScriptSet(gStartPositions[r1].x, gStartPositions[r1].y);
  if (count < 2) return;
  AtStart(HeadquartersOfSide(GetPlayerSide(1)), DrawOtherStartIndex(count, r1), SIDE_LOCAL);
}

void PlaceSinglePlayerHeadquarters(int32_t count) {
  if (count < 1) return;
  int32_t r1 = DrawStartIndex(count);
  AtStart(US_HEADQUARTERS, r1, SIDE_LOCAL);
  if (count < 2) return;
  AtStart(ILA_HEADQUARTERS, DrawOtherStartIndex(count, r1), SIDE_OTHER);
}

}  // namespace

int32_t DrawStartIndex(int32_t count) {
  return count > 1 ? static_cast<int32_t>(static_cast<uint32_t>(Random()) % static_cast<uint32_t>(count)) : 0;
}

// One draw over the other count - 1 positions instead of drawing until the
// two differ: the same uniform choice, and it always ends.
int32_t DrawOtherStartIndex(int32_t count, int32_t first) {
  int32_t other = DrawStartIndex(count - 1);
  return other >= first ? other + 1 : other;
}

int32_t CreateHeadquarters(const char* name, int32_t x, int32_t y, int32_t side) {
  int32_t obj = CreateObject(FindResourceByName(name), x, y, 0, HANDLER_NONE, 0, side);
  if (obj <= 0) return 0;
  gPlacements[obj].side = static_cast<uint8_t>(side);
  gObjects[obj].counted = 0;
  return obj;
}

void PlaceHeadquarters() {
  int32_t count = gStartPositionCount < START_POSITION_SLOTS ? gStartPositionCount : START_POSITION_SLOTS;
  if (gNetMode != 0) PlaceNetworkHeadquarters(count);
  else if (gSkirmishGame != 0) PlaceSkirmishHeadquarters(count);
  else PlaceSinglePlayerHeadquarters(count);
}
