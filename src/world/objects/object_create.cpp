/*
 * Turns a resource index and a position into a filled slot of gObjects and gPlacements.
 * CreateObject first folds the creation globals and its arguments into one CreateRequest, settles
 * the owner, side and resource variant there, and then asks for a slot. FillObject and its helpers
 * fill the two records in a fixed order, since later steps read fields that earlier ones wrote.
 * The globals last for one creation: they are cleared on success and on failure alike, so a caller
 * sets them again before the next call.
 */
#include "object_create.h"

#include <cmath>
#include <cstring>

#include "world/orders/issue_order.h"
#include "object_grid.h"
#include "world/paths/pass_grid.h"
#include "resource_record.h"
#include "net/net_services.h"
#include "platform/graphics/saturate.h"
#include "world/behaviour_table.h"
#include "object_links.h"
#include "world/unit_queries.h"
#include "world/unit_services.h"
#include "object_slots.h"
#include "objects.h"
#include "resource_store.h"
#include "world/map/terrain_query.h"
#include "platform/angles.h"

namespace {

constexpr int32_t kRallyAngleA = 2560;
constexpr int32_t kRallyAngleOther = 3584;
constexpr int32_t kOrderPatrol = 2;
constexpr int32_t kHighOrbitRange = 2000;
constexpr int16_t kHighOrbitAltitude = 400;
constexpr int32_t kScreenCellUnset = -200;
constexpr int32_t kTerrainForEffects = 3;
constexpr int32_t kPassGridMargin = 32;
constexpr uint32_t kOwnerBitsMask = 0xFF000000u;

// The settled answers to who creates what, and under which id. The resource may still be swapped
// for the owner's variant before allocation; after that the request is read-only. A refused
// request gets no slot at all.
struct CreateRequest {
  int32_t resource;
  int32_t side;
  int32_t owner;
  int32_t hint;
  int32_t localOnly;
  uint32_t uniqueId;
  bool refused;
};

bool IsBuildingType(int32_t type) { return type == RESOURCE_BUILDING || type == RESOURCE_LANDBASE; }

bool IsNeutralOrNone(int32_t side) { return side == -1 || side == SIDE_NEUTRAL; }

// Owners are numbered one above the player slot, so that 0 can mean nobody; player slot 2 gives
// owner 3.
int32_t OwnerOfPlayerId(int32_t playerId) {
  int32_t slot = FindPlayerSlot(playerId);
  return slot >= 0 && slot < MAX_NET_PLAYERS ? slot + 1 : 0;
}

// An id from a peer must carry that peer's owner bit and no other.
bool IsOwnersId(uint32_t id, int32_t owner) {
  // Owner 3 needs 1 << 26, so its ids look like 0x04xxxxxx with a low part that is not zero. The
  // range test comes first because owner 0 would shift to bit 23, outside the mask.
  if (owner < 1 || owner > MAX_NET_OWNER) return false;
  return (id & kOwnerBitsMask) == (1u << (23 + owner)) && (id & UNIQUE_ID_LOW_MASK) != 0;
}

// Gives this object the next id and slot hint of the package, in the order in which SetIdentity
// lists them. An exhausted list refuses the object.
void TakeRemotePackageEntry(CreateRequest& q) {
  PackageIdList& list = gPackageIdList;
  if (list.cursor < 0 || list.cursor >= list.count || list.cursor >= PACKAGE_ID_SLOTS) {
    q.refused = true;
    return;
  }
  q.hint = list.slots[list.cursor];
  q.uniqueId = list.ids[list.cursor];
  // The cursor moves on even when the id is then refused, so the next object still meets its own
  // entry.
  ++list.cursor;
  if (!IsOwnersId(q.uniqueId, q.owner)) q.refused = true;
}

// Here q.side does not hold a side yet: for a package it is a player id, otherwise an owner
// number. It must be turned into the owner before the last line replaces it with a real side.
void ApplyRemoteMode(CreateRequest& q, int32_t callerHint) {
  q.localOnly = 0;
  if (gCreateMode == CREATE_REMOTE_PACKAGE) {
    q.owner = OwnerOfPlayerId(q.side);
    TakeRemotePackageEntry(q);
  } else {
    q.owner = q.side >= 1 && q.side <= MAX_NET_OWNER ? q.side : 0;
    q.hint = IsInNetRange(callerHint) ? callerHint : 0;
    q.uniqueId = gCreateRemoteId;
    // A peer names objects only with ids of its own.
    if (!IsOwnersId(q.uniqueId, q.owner)) q.refused = true;
  }
  // Without a known owner the object could belong to no peer, so it is refused.
  if (q.owner == 0) q.refused = true;
  q.side = q.owner == LocalOwner() ? SIDE_LOCAL : SIDE_OTHER;
}

// Step 1 of creation: the slot hint, the owner and the side.
CreateRequest ReadCreationContext(int32_t resource, int32_t side) {
  CreateRequest q{resource, side, 0, 0, gCreateLocalOnly, 0, false};
  // This hint counts for CREATE_REMOTE alone. In the other modes, and outside a network game, the
  // request keeps hint 0 or gets one of its own.
  int32_t callerHint = gCreateSlotHint;
  if (gNetGameActive == 0) return q;
  bool ordinary = gCreateMode == CREATE_ORDINARY || gCreateMode == CREATE_PACKAGE;
  // What the local player makes gets the local owner and the hint for his own range. Ordinary
  // creations for other sides stay at owner 0 and hint 0.
  if (side == SIDE_LOCAL && ordinary && q.localOnly == 0) {
    q.hint = CREATE_HINT_OWN_RANGE;
    q.owner = LocalOwner();
  }
  if (gCreateMode == CREATE_REMOTE || gCreateMode == CREATE_REMOTE_PACKAGE) ApplyRemoteMode(q, callerHint);
  return q;
}

// Each player's units use his own variants of the types.
int32_t OwnersVariant(int32_t resource, int32_t owner) {
  // The lookup wants the player counted from 0, hence owner - 1. A nameless resource, or a lookup
  // that gives 0 or less, keeps the shared resource.
  const char* name = gResources[resource].name;
  if (name[0] == '\0') return resource;
  int32_t variant = FindResourceByNameForPlayer(name, owner - 1);
  return variant > 0 ? variant : resource;
}

void CopyWeaponColumn(ObjectRecord& o, const ResourceRecord& r, int32_t slot, int32_t column) {
  o.slotWeapon[slot] = r.ordnanceResources[column];
  o.slotRange[slot] = r.ordnanceRange[column];
  o.slotSound[slot] = static_cast<int16_t>(r.ordnanceSound[column]);
  o.slotDamage[slot] = static_cast<int16_t>(r.ordnanceDamage[column]);
  o.slotFlags[slot] = r.ordnanceValue[column];
  o.slotCost[slot] = static_cast<int16_t>(r.ordnanceCost[column]);
}

// Column 0 decides whether the object is armed; a resource number below 1 means no weapon. An
// empty column of an armed object repeats the weapon of column 0 but keeps its own shot count:
// with weapons 12, 0, 7 in columns 0 to 2, slot 1 fires weapon 12 shotCount[1] times. The last
// slot is never filled this way and gets -1 and no shots.
void SetWeapons(ObjectRecord& o, const ResourceRecord& r) {
  bool armed = r.ordnanceResources[0] >= 1;
  o.weaponType = armed ? r.ordnanceResources[0] : -1;
  o.weaponRange = r.ordnanceRange[0];
  o.salvoCount = r.shotCount[0];
  if (armed) {
    o.weaponSound = static_cast<int16_t>(r.ordnanceSound[0]);
    o.weaponFlags = static_cast<uint32_t>(r.ordnanceValue[0]);
    o.weaponDamage = static_cast<int16_t>(r.ordnanceDamage[0]);
    o.weaponCost = r.ordnanceCost[0];
  }
  for (int32_t k = 0; k < ORDNANCE_SLOTS; ++k) {
    if (r.ordnanceResources[k] >= 1) {
      CopyWeaponColumn(o, r, k, k);
      o.slotShots[k] = static_cast<int16_t>(r.shotCount[k]);
    } else if (armed && k < ORDNANCE_SLOTS - 1) {
      CopyWeaponColumn(o, r, k, 0);
      o.slotShots[k] = static_cast<int16_t>(r.shotCount[k]);
    } else {
      o.slotWeapon[k] = -1;
      o.slotShots[k] = armed ? 0 : static_cast<int16_t>(r.shotCount[k]);
    }
  }
}

// A shield[0] of 40 gives 50 points a stage, or 500 for a building; with 4 damage stages the
// building totals 2000. A stage count of 0 counts as one stage. Both factors apply before the
// results are narrowed to 32 bits.
void SetHitPoints(ObjectRecord& o, const ResourceRecord& r) {
  // A SHIELD value near the 32-bit limits sticks at the limit instead of wrapping.
  int64_t points = int64_t{r.shield[0]} + 10;
  if (r.armor == ARMOR_CREWED_LAUNCHER) points *= 3;
  if (IsBuildingType(r.type)) points *= 10;
  o.pointsPerStage = SaturateInt32(points);
  o.shield = r.shield[1];
  o.totalHitPoints = SaturateInt32(r.damageStageCount == 0 ? points : r.damageStageCount * points);
}

bool IsShotResource(int32_t resource) {
  if (resource < 0 || resource >= RESOURCE_SLOTS) return false;
  int32_t type = gResources[resource].type;
  return type == RESOURCE_PROJECTILE || type == RESOURCE_SMALLBULLET || type == RESOURCE_GUIDEDMISSILE ||
         type == RESOURCE_LARGEMISSILE;
}

// Gives both records the same id. It stays 0 for local-only and neutral objects, and a remote
// creation takes the peer's id instead of drawing a new number.
void SetIdentity(int32_t slot, const CreateRequest& q) {
  uint32_t id = 0;
  bool ordinary = gCreateMode == CREATE_ORDINARY || gCreateMode == CREATE_PACKAGE;
  // In play in a network game, a shot no player made (the mission's own
  // units' shots, a peer's shot made here) is each machine's own, made when
  // each machine's fight or message says: numbered by each machine for
  // itself, its id would name different objects on the machines, so it
  // carries none and no message names it. Shots take no number either, so
  // what the mission's scripts make in play (made alike on every machine)
  // is numbered alike and the server's reports reach it.
  bool ownerlessShot = gNetGameActive != 0 && q.owner == 0 && IsShotResource(q.resource);
  if (q.localOnly == 0 && !IsNeutralOrNone(q.side) && ordinary && !ownerlessShot) {
    id = NextDynamicObjectId(q.owner);
    PackageIdList& list = gPackageIdList;
    // When the package list is full the object still gets its id and is merely not listed.
    if (gCreateMode == CREATE_PACKAGE && list.count >= 0 && list.count < PACKAGE_ID_SLOTS) {
      list.ids[list.count] = id;
      list.slots[list.count] = slot;
      ++list.count;
    }
  }
  if (gNetGameActive != 0 && (gCreateMode == CREATE_REMOTE || gCreateMode == CREATE_REMOTE_PACKAGE)) {
    id = q.uniqueId;
  }
  gObjects[slot].uniqueId = id;
  gPlacements[slot].uniqueId = id;
}

// Puts the rally point at distance vectors[0] from the centre. The angle must be set first, as the
// sine and cosine read it back from a global. The sine is subtracted because y grows downwards.
void SetRallyPoint(ObjectRecord& o, const ResourceRecord& r, int32_t x, int32_t y, const CreateRequest& q) {
  if (q.localOnly != 0 || q.side == SIDE_NEUTRAL) return;
  float d = r.vectors[0];
  SetCurrentAngle(r.deploymentA == 1 ? kRallyAngleA : kRallyAngleOther);
  o.rallyX = static_cast<int32_t>(static_cast<float>(x) + std::cos(gCurrentAngleRadians) * d);
  o.rallyY = static_cast<int32_t>(static_cast<float>(y) - std::sin(gCurrentAngleRadians) * d);
  o.rallyOffsetX = r.deploymentB;
  o.rallyOffsetY = r.deploymentC;
}

void SetPlainCopies(int32_t slot, const ResourceRecord& r, const CreateRequest& q, int32_t heading,
                    BehaviourHandlerId handler, int32_t altitude) {
  ObjectRecord& o = gObjects[slot];
  PlacementRecord& p = gPlacements[slot];
  o.target = -1;
  o.replacedBy = -1;
  o.engagedTarget = -1;
  o.attackGroupKey = -1;
  // FillObject's memset cleared the link in the record but not its copy in gObjectGridNext; going
  // through the setter makes both -1.
  SetObjectGridNext(slot, -1);
  o.morale = 8;
  o.drawnAnimationTicks = 1;
  o.creationTag = gCreateTag;
  o.ownerPlayer = q.owner;
  o.objAlias = r.objAlias;
  o.scale = r.objZoom;
  // A cap at 7: 8 x 64 is 512 and becomes 7, while 7 x 64 is 448 and stays. Negative values pass
  // unchanged.
  o.altDelta = r.altDeltaA * 64 > 500 ? 7 : r.altDeltaA;
  p.side = static_cast<uint8_t>(q.side);
  p.altitude = static_cast<int16_t>(altitude);
  o.airAmmo = r.airAmmo;
  p.heading = static_cast<int16_t>(heading);
  p.desiredHeading = heading;
  o.resourceIndex = q.resource;
  InstallBehaviourHandler(slot, handler);
  o.detectionRange = r.visualRange;
  o.visibility = r.stealthFactor;
}

// Runs after SetPlainCopies, whose detectionRange it tests and whose altitude it replaces, and
// before SetDrawingDefaults, which copies that altitude. A range of 2000 or more lifts the object
// to 400.
void SetSpecialClasses(int32_t slot, const ResourceRecord& r) {
  ObjectRecord& o = gObjects[slot];
  if (r.type != RESOURCE_SATELLITE && r.armor != ARMOR_IMMUNE_SATELLITE) return;
  if (r.armor != ARMOR_IMMUNE_SATELLITE) o.flags |= OBJ_FLAG_RADAR_SCAN;
  if (o.detectionRange >= kHighOrbitRange) gPlacements[slot].altitude = kHighOrbitAltitude;
}

void SetSpeed(ObjectRecord& o, int32_t resource, const ResourceRecord& r) {
  float speed = r.speed;
  // Speeds below 1 are kept as they stand. A speed of 4 becomes 12, or 10 for infantry.
  if (speed >= 1.0f) speed *= IsInfantryType(resource) ? 2.5f : 3.0f;
  o.speed = o.maxSpeed = o.baseSpeed = speed;
}

void SetDrawingDefaults(int32_t slot, const ResourceRecord& r) {
  ObjectRecord& o = gObjects[slot];
  PlacementRecord& p = gPlacements[slot];
  o.linkCount = ClampedLinkCount(r.linkCount);
  o.imageRef = IMAGE_REF_MAIN;
  o.companionRef = IMAGE_REF_COMPANION;
  o.screenCellX = kScreenCellUnset;
  o.screenCellY = kScreenCellUnset;
  o.drawnAltitude = p.altitude;
  o.drawnWidth = 1;
  o.drawnHeight = 1;
  o.length = r.vectors[0];
  o.width = r.vectors[1];
  o.muzzleOffsetX = r.vectors[2];
  o.muzzleOffsetY = r.vectors[3];
  o.animationRow = 0;
  if (r.armor == ARMOR_CLASS_3) o.flags |= OBJ_FLAG_ARMOR_CLASS_3;
  if (r.armor == ARMOR_DETECTOR) o.flags |= OBJ_FLAG_STEALTHY;
  if (r.armor == ARMOR_AIR_PARK_MARKER) o.objAlias = 1;
  // This comes after drawnAltitude was taken and before drawAltitude is, so for a marker the two
  // differ.
  if (r.armor == ARMOR_AIR_PARK_MARKER || r.armor == ARMOR_LANDING_MARKER) p.altitude = -1;
  o.cellX = -1;
  o.cellY = -1;
  o.drawHeading = p.heading;
  o.drawPitch = p.pitch;
  o.drawBank = p.bank;
  o.drawAltitude = p.altitude;
}

// Most creations start with a box of 4 by 4 units round the point, so x = 100 gives 98 to 102.
// Neutral and exact-bounds objects are measured at once.
void SetBounds(int32_t slot, const CreateRequest& q, int32_t x, int32_t y) {
  if (q.side == SIDE_NEUTRAL || q.localOnly == LOCAL_ONLY_EXACT_BOUNDS) {
    ComputeObjectBounds(slot);
    return;
  }
  float* b = gObjects[slot].bounds;
  b[0] = static_cast<float>(x - 2);
  b[1] = static_cast<float>(y - 2);
  b[2] = static_cast<float>(x + 2);
  b[3] = static_cast<float>(y + 2);
}

// A message goes out for ordinary creations with an owner. Package members travel in the id list
// instead, and remote creations came from a peer, so sending them again would echo them.
// Local-only, neutral and sideless objects lose their id here.
void ReportCreation(int32_t slot, const CreateRequest& q, int32_t x, int32_t y, int32_t heading, int32_t altitude) {
  if (q.localOnly == 0 && !IsNeutralOrNone(q.side)) {
    if (gNetGameActive != 0 && q.owner != 0 && gCreateMode == CREATE_ORDINARY) {
      SendObjectCreatedMessage(q.resource, static_cast<float>(x), static_cast<float>(y), heading, altitude, slot,
                               q.owner);
    }
    return;
  }
  gObjects[slot].uniqueId = 0;
  gPlacements[slot].uniqueId = 0;
}

// The object grid is rebuilt first, so the new structure is on its lists when the pass grid is
// refreshed. The rectangle reaches 32 units past the image: a width of 200 gives 132 units to
// either side of x.
void UpdateStructureGrids(const ResourceRecord& r, int32_t x, int32_t y) {
  if (gEditorMode != 0 || gLodgmentEditorMode != 0) return;
  if (r.type != RESOURCE_BRIDGE && !IsBuildingType(r.type)) return;
  RebuildObjectGrid();
  int32_t halfW = static_cast<int32_t>(r.image.width / 2) + kPassGridMargin;
  int32_t halfH = static_cast<int32_t>(r.image.height / 2) + kPassGridMargin;
  UpdatePassGridRect(x - halfW, y - halfH, x + halfW, y + halfH);
}

// The memset must come first, as the helpers set just the fields they care about. SetPlainCopies
// must precede CreateLinkSubObjects, which reads the parent's resourceIndex, heading and altitude
// from the records.
void FillObject(int32_t slot, const CreateRequest& q, int32_t x, int32_t y, int32_t heading,
                BehaviourHandlerId handler, int32_t altitude) {
  const ResourceRecord& r = gResources[q.resource];
  ObjectRecord& o = gObjects[slot];
  std::memset(&o, 0, sizeof o);
  SetWeapons(o, r);
  o.primaryCommand = r.primaryCommand == 0 ? 1 : r.primaryCommand;
  SetHitPoints(o, r);
  SetIdentity(slot, q);
  SetRallyPoint(o, r, x, y, q);
  SetPlainCopies(slot, r, q, heading, handler, altitude);
  bool neutralOrLocal = q.localOnly != 0 || q.side == SIDE_NEUTRAL;
  o.terrainType = neutralOrLocal ? kTerrainForEffects : GetTerrainTypeAt(x, y);
  if (r.type == RESOURCE_BUILDING && o.primaryCommand == kOrderPatrol) IssueOrder(slot, 0, 0, 0, kOrderPatrol);
  SetSpecialClasses(slot, r);
  SetSpeed(o, q.resource, r);
  SetDrawingDefaults(slot, r);
  CreateLinkSubObjects(slot, x, y);
  SetBounds(slot, q, x, y);
  ReportCreation(slot, q, x, y, heading, altitude);
  if (r.type == RESOURCE_BRIDGE && handler == HANDLER_NONE) gPlacements[slot].side = SIDE_NONE;
  UpdateStructureGrids(r, x, y);
}

}  // namespace

int32_t CreateObject(int32_t resource, int32_t x, int32_t y, int32_t heading, BehaviourHandlerId handler,
                     int32_t altitude, int32_t side) {
  if (resource < 0 || resource >= gResourceCount) {
    ClearCreationContext();
    return 0;
  }
  CreateRequest q = ReadCreationContext(resource, side);
  // The variant is chosen before the type test and the allocation because both of them read
  // q.resource.
  if (gNetGameActive != 0 && q.owner != 0 && !q.refused) q.resource = OwnersVariant(q.resource, q.owner);
  if (IsUnitOrBuildingType(q.resource) == 0) q.hint = 0;
  // The settled hint and owner go back into the globals before the slot is asked for.
  gCreateSlotHint = q.hint;
  gCreateOwner = q.owner;
  // A refusal borrows the out-of-range value OBJECT_SLOTS, so it leaves by the same exit as a full
  // table.
  int32_t slot = q.refused ? OBJECT_SLOTS : AllocateObjectSlot(gResources[q.resource].graphicWord,
                                                               static_cast<float>(x), static_cast<float>(y));
  if (slot < 0 || slot >= OBJECT_SLOTS) {
    ClearCreationContext();
    return 0;
  }
  FillObject(slot, q, x, y, heading, handler, altitude);
  ClearCreationContext();
  return slot;
}
