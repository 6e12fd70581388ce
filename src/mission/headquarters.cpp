#include "mission/headquarters.h"

#include "mission/mission_lodgments.h"
#include "world/objects/resource_record.h"
#include "mission/skirmish_setup.h"
#include "net/lobby_state.h"
#include "net/net_services.h"
#include "platform/random.h"
#include "mission/shell_services.h"
#include "world/objects/object_create.h"
#include "world/objects/object_links.h"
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

// The start position nearest (x, y) closer than START_UNIT_REACH, -1 none.
int32_t StartPositionBeside(float x, float y, int32_t count) {
  int32_t best = -1;
  double bestSquared = static_cast<double>(START_UNIT_REACH) * START_UNIT_REACH;
  for (int32_t k = 0; k < count; ++k) {
    const double dx = static_cast<double>(x) - gStartPositions[k].x;
    const double dy = static_cast<double>(y) - gStartPositions[k].y;
    if (dx * dx + dy * dy >= bestSquared) continue;
    best = k;
    bestSquared = dx * dx + dy * dy;
  }
  return best;
}

bool IsStartUnit(int32_t obj) {
  const ObjectRecord& o = gObjects[obj];
  const int32_t side = gPlacements[obj].side;
  if (o.resourceIndex < 0 || o.resourceIndex >= gResourceCount || o.carrier != 0) return false;
  if (side != SIDE_LOCAL && side != SIDE_OTHER) return false;
  const int32_t type = gResources[o.resourceIndex].type;
  return type == RESOURCE_LAND || type == RESOURCE_SEA || type == RESOURCE_AIR;
}

// Moves the object, its home and destination, its footprint and the parts
// linked to it by (dx, dy), as if it had been placed there.
void ShiftPlacedObject(int32_t obj, float dx, float dy) {
  ObjectRecord& o = gObjects[obj];
  gPlacements[obj].x += dx;
  gPlacements[obj].y += dy;
  for (int32_t k = 0; k < 4; ++k) o.bounds[k] += (k % 2 == 0) ? dx : dy;
  if (o.homeX != 0 || o.homeY != 0) {
    o.homeX += static_cast<int32_t>(dx);
    o.homeY += static_cast<int32_t>(dy);
    o.destinationX += static_cast<int32_t>(dx);
    o.destinationY += static_cast<int32_t>(dy);
  }
  for (int32_t k = 0; k < ClampedLinkCount(o.linkCount); ++k) {
    const int32_t link = LinkSlotOf(obj, k);
    if (link == obj || !IsLinkSubObject(link)) continue;
    gPlacements[link].x += dx;
    gPlacements[link].y += dy;
  }
}

// A skirmish map places each side's start units beside one start position,
// but which start each side's headquarters gets is drawn: a unit of side 1
// or 2 that stands beside a start (within START_UNIT_REACH) moves, keeping
// where it stands from the start, to the start of its own side's
// headquarters. Left where the file puts them, in half the games each
// side's units would start at the other's headquarters. Our addition: the
// loader otherwise places the mission's objects exactly where the file says.
void MoveStartUnitsToOwnStarts(const int32_t startOfSide[3], int32_t count) {
  for (int32_t obj = FirstDynamicSlot(); obj < ObjectLoopEnd(); ++obj) {
    if (!IsStartUnit(obj)) continue;
    const int32_t from = StartPositionBeside(gPlacements[obj].x, gPlacements[obj].y, count);
    const int32_t to = startOfSide[gPlacements[obj].side];
    if (from < 0 || to < 0 || to == from) continue;
    ShiftPlacedObject(obj, static_cast<float>(gStartPositions[to].x - gStartPositions[from].x),
                      static_cast<float>(gStartPositions[to].y - gStartPositions[from].y));
  }
}

void PlaceSkirmishHeadquarters(int32_t count) {
  if (count < 1) return;
  int32_t r1 = DrawStartIndex(count);
  AtStart(HeadquartersOfSide(GetPlayerSide(0)), r1, SIDE_OTHER);
  ChooseSkirmishScriptSet(gStartPositions[r1].x, gStartPositions[r1].y);
  if (count < 2) return;
  const int32_t r2 = DrawOtherStartIndex(count, r1);
  AtStart(HeadquartersOfSide(GetPlayerSide(1)), r2, SIDE_LOCAL);
  const int32_t startOfSide[3] = {-1, r2, r1};
  MoveStartUnitsToOwnStarts(startOfSide, count);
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
