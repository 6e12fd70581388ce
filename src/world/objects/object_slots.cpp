#include "object_slots.h"

#include <cstring>

#include "net/net_services.h"
#include "render/lights.h"
#include "world/behaviour_table.h"
#include "objects.h"

uint32_t gReuseFreeSlots = 0;
uint32_t gEditorMode = 0;
uint32_t gLodgmentEditorMode = 0;
uint32_t gMissionObjectCount = 0;
uint32_t gNetGameActive = 0;
int32_t gCreateMode = 0;
int32_t gCreateLocalOnly = 0;
int32_t gCreateSlotHint = 0;
int32_t gCreateOwner = 0;
uint32_t gCreateRemoteId = 0;
int32_t gCreateTag = 0;
uint32_t gCreatingBuilderId = 0;
uint32_t gRemoteIdParam = 0;
uint32_t gCreateReplacesId = 0;
PackageIdList gPackageIdList;

namespace {

int32_t sProtectedSlot = -1;

int32_t SearchStart() { return gLodgmentCount > 1 ? gLodgmentCount : 1; }

int32_t SkipNetRange(int32_t slot) { return IsInNetRange(slot) ? NET_RANGE_END : slot; }

// Single player: the first free slot among those in use, else the next one.
int32_t SearchSinglePlayer() {
  int32_t end = ObjectLoopEnd();
  for (int32_t s = SearchStart(); s < end; ++s) {
    if (IsFreeSlot(s)) return s;
  }
  return end > SearchStart() ? end : SearchStart();
}

// Network, ordinary: any free slot outside the players' ranges.
int32_t SearchOutsideNetRanges(int32_t limit) {
  int32_t s = SkipNetRange(SearchStart());
  for (; s < limit; s = SkipNetRange(s + 1)) {
    if (IsFreeSlot(s)) return s;
  }
  return s;
}

int32_t SearchOwnRange(int32_t owner) {
  for (int32_t s = OwnerRangeFirst(owner); s < OwnerRangeEnd(owner); ++s) {
    if (IsFreeSlot(s)) return s;
  }
  // The range is full: the object takes an ordinary slot instead of one
  // already held by another of the player's objects.
  return SearchOutsideNetRanges(OBJECT_SLOTS);
}

// A slot chosen by the creating machine is taken only when it is free and
// lies in that machine's own range; a peer never overwrites a live object here.
bool IsAcceptableHint(int32_t hint) {
  int32_t owner = gCreateOwner;
  if (owner < 1 || owner > MAX_NET_OWNER) return false;
  return hint >= OwnerRangeFirst(owner) && hint < OwnerRangeEnd(owner) && IsFreeSlot(hint);
}

int32_t SearchNetwork() {
  int32_t hint = gCreateSlotHint;
  if (hint == CREATE_HINT_OWN_RANGE && gCreateOwner == LocalOwner() && gCreateOwner > 0) {
    return SearchOwnRange(gCreateOwner);
  }
  if (hint >= NET_RANGE_FIRST) {
    return IsAcceptableHint(hint) ? hint : SearchOutsideNetRanges(OBJECT_SLOTS);
  }
  // Any other hint: a free slot among those in use, else where the search stopped.
  if (hint >= 2) return SearchOutsideNetRanges(ObjectLoopEnd());
  return SearchOutsideNetRanges(OBJECT_SLOTS);
}

bool IsTakeOverCandidate(int32_t s) {
  const PlacementRecord& p = gPlacements[s];
  if (p.side == SIDE_LOCAL || p.side == SIDE_OTHER) return false;
  BehaviourHandlerId h = gObjects[s].behaviourHandler;
  return p.state == STATE_EFFECT || h == HANDLER_RUN_PARTICLE_SCRIPT || h == HANDLER_EXPLODE_ON_DEATH ||
         h == HANDLER_BURN_WRECK;
}

// The old effect gives up its light and its link sub-objects before its slot
// is reused, so neither is left behind without an owner.
void ReleaseTakenOverSlot(int32_t s) {
  ObjectRecord& o = gObjects[s];
  FreeLight(o.lightIndex);
  int32_t links = o.linkCount < 0 ? 0 : (o.linkCount > 4 ? 4 : o.linkCount);
  for (int32_t k = 0; k < links; ++k) {
    int32_t link = o.links[k];
    if (link >= FirstDynamicSlot() && link < ObjectLoopEnd() && link != s && IsLinkSubObject(link)) {
      ClearObjectSlot(link);
    }
  }
  ClearObjectSlot(s);
}

int32_t TakeOverEffectSlot() {
  int32_t end = ObjectLoopEnd();
  for (int32_t s = 1; s < end; ++s) {
    if (s == sProtectedSlot || (gNetGameActive != 0 && IsInNetRange(s))) continue;
    if (IsTakeOverCandidate(s)) {
      ReleaseTakenOverSlot(s);
      return s;
    }
  }
  return end < OBJECT_SLOTS ? end : OBJECT_SLOTS;
}

void PrepareSlot(int32_t slot, uint32_t graphicWord, float x, float y) {
  std::memset(&gPlacements[slot], 0, sizeof(PlacementRecord));
  gPlacements[slot].graphicWord = graphicWord;
  gPlacements[slot].x = x;
  gPlacements[slot].y = y;
  if (slot >= gObjectCount) gObjectCount = slot + 1;
}

}  // namespace

bool IsInNetRange(int32_t slot) { return slot >= NET_RANGE_FIRST && slot < NET_RANGE_END; }

int32_t OwnerRangeFirst(int32_t owner) { return NET_RANGE_FIRST + NET_RANGE_SLOTS * (owner - 1); }

int32_t OwnerRangeEnd(int32_t owner) { return OwnerRangeFirst(owner) + NET_RANGE_SLOTS; }

int32_t LocalOwner() {
  if (gNetGameActive == 0) return 0;
  int32_t slot = FindPlayerSlot(gLocalPlayerId);
  return slot >= 0 && slot < MAX_NET_PLAYERS ? slot + 1 : 0;
}

void ClearCreationContext() {
  gCreateMode = 0;
  gCreateLocalOnly = 0;
  gCreateSlotHint = 0;
  gCreateOwner = 0;
  gCreateRemoteId = 0;
  gCreateTag = 0;
  gRemoteIdParam = 0;
  gCreateReplacesId = 0;
}

void ProtectSlotFromTakeOver(int32_t slot) { sProtectedSlot = slot; }

void ClearPackageIdList() { std::memset(&gPackageIdList, 0, sizeof gPackageIdList); }

int32_t ClaimFreeObjectSlot(uint32_t graphicWord, float x, float y) {
  int32_t slot = gNetGameActive == 0 ? SearchSinglePlayer() : SearchNetwork();
  if (slot >= OBJECT_SLOTS) slot = TakeOverEffectSlot();
  if (slot < 0 || slot >= OBJECT_SLOTS) return OBJECT_SLOTS;
  PrepareSlot(slot, graphicWord, x, y);
  return slot;
}

int32_t AllocateObjectSlot(uint32_t graphicWord, float x, float y) {
  if (gReuseFreeSlots != 0 && gEditorMode == 0 && gLodgmentEditorMode == 0) {
    return ClaimFreeObjectSlot(graphicWord, x, y);
  }
  if (gObjectCount < 0 || gObjectCount >= OBJECT_SLOTS) return OBJECT_SLOTS;
  PrepareSlot(gObjectCount, graphicWord, x, y);
  return gObjectCount - 1;
}

int32_t AddLodgment(uint32_t graphicWord, int32_t x, int32_t y) {
  // A full table says so instead of handing back the last record to be overwritten.
  if (gLodgmentCount < 0 || gLodgmentCount >= MAX_APPENDED_LODGMENTS) return -1;
  int32_t i = gLodgmentCount++;
  std::memset(&gLodgments[i], 0, sizeof(PlacementRecord));
  gLodgments[i].graphicWord = graphicWord;
  gLodgments[i].x = static_cast<float>(x);
  gLodgments[i].y = static_cast<float>(y);
  return i;
}
