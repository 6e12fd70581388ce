// A building site: the construction at the rate its side's power allows, then
// the part sequence of its type, worked by the builder's passengers, then the
// site takes itself away and the workers drive back aboard.
#include <algorithm>
#include <cstring>

#include "mission/blocks/mission_packages.h"
#include "mission/scripts/vada_interpreter.h"
#include "net/net_services.h"
#include "platform/command_line.h"
#include "units/animation_rows.h"
#include "units/behaviour_program.h"
#include "build_sites.h"
#include "construction.h"
#include "units/combat/effect_objects.h"
#include "units/groups/packages.h"
#include "units/statistics.h"
#include "units/motion/travel_moves.h"
#include "units/unit_classes.h"
#include "world/behaviour_table.h"
#include "world/objects/graphic_word.h"
#include "world/orders/issue_order.h"
#include "world/map/map_store.h"
#include "world/mission_services.h"
#include "world/objects/object_create.h"
#include "world/objects/object_remove.h"
#include "world/objects/object_slots.h"
#include "world/objects/objects.h"
#include "world/orders/order_codes.h"
#include "world/orders/order_lists.h"
#include "world/objects/resource_record.h"
#include "world/objects/resource_store.h"
#include "world/unit_services.h"
#include "world/world_tick.h"
#include "world/objects/world_units.h"

namespace {

constexpr int32_t RATE_NO_POWER = 10;
constexpr int32_t RATE_STOPPED = 30;
constexpr int32_t RATE_SLOWEST = 20;
constexpr int32_t ARMOR_FULL_SPEED = 32;
constexpr int32_t FUELBURN_FULL_SPEED = 128;
constexpr int32_t ARMOR_MARKER_NEUTRAL = 34;
constexpr int32_t ARMOR_SILO = 19;
constexpr int32_t ARMOR_TURNED_PART = 33;
constexpr int32_t ARMOR_AIRFIELD_PART = 35;
constexpr int32_t TURNED_PART_HEADING = 3776;
constexpr int32_t MARKER_HEADING = 3790;
constexpr int32_t kShoreHeadings[4] = {0, 1034, 2058, 3082};
constexpr int32_t HELICOPTER_SLOTS_FROM = 10;
constexpr int32_t WORKER_STATE = 7;
constexpr int32_t WALK_BACK = 88;
constexpr int32_t HOME_SENT = 89;
constexpr int32_t ANIM_DIVISOR = 40;
constexpr int32_t ANIM_DIVISOR_MIN = 10;
constexpr int32_t BRIDGE_ANIM_DIVISOR = 10;
constexpr int32_t OFF_MAP_OFFSET = -4095;
constexpr int32_t OFF_MAP_MARGIN = 20;
constexpr int32_t MAP_CELL = 320;
constexpr uint8_t SITE_ENDED_STATE = 12;

const ResourceRecord* SiteType(int32_t site) { return ClassRecordOfObject(site); }

// Index into the power tables. Any side but these two gets -1, which callers must test before
// indexing.
int32_t SideIndex(int32_t side) { return side == SIDE_LOCAL ? 0 : side == SIDE_OTHER ? 1 : -1; }

// Answers -1 when the builder is gone; the site then works on without workers, because WorkerCount
// answers 0 for -1. Slot 0 counts as no builder.
int32_t BuilderOf(int32_t site) {
  int32_t b = gObjects[site].launcher;
  return b >= 1 && IsLiveObject(b) ? b : -1;
}

int32_t WorkerCount(int32_t builder) {
  if (builder < 0) return 0;
  return std::clamp<int32_t>(gObjects[builder].passengerCount, 0, MAX_PASSENGERS);
}

int32_t Worker(int32_t builder, int32_t i) {
  int32_t w = gObjects[builder].passengers[i];
  return IsValidSlot(w) && IsLiveObject(w) ? w : -1;
}

void StandStill(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  o.velocityX = o.velocityY = o.velocityZ = 0.0f;
}

void SendHome(int32_t w) {
  SetTargetToHome(w);
  InstallBehaviourHandler(w, GetHandler(TO_BASE));
  SelectAnimation(w, 0);
}

void SendWorkersHome(int32_t builder) {
  for (int32_t i = 0, n = WorkerCount(builder); i < n; ++i)
    if (int32_t w = Worker(builder, i); w >= 0) SendHome(w);
}

bool IsStructurePart(const ResourceRecord& r) {
  return r.armor == ARMOR_AIR_PARK_MARKER || r.armor == ARMOR_LANDING_MARKER || r.type == RESOURCE_BUILDING ||
         r.type == RESOURCE_BRIDGE || r.type == RESOURCE_LANDBASE;
}

// The cursor's next usable slot from `from`, BUILD_PART_SLOTS when none.
int32_t NextUsableSlot(int32_t site, int32_t from) {
  const ResourceRecord* r = SiteType(site);
  if (!r) return BUILD_PART_SLOTS;
  int32_t first = 0, last = BUILD_PART_SLOTS - 1;
  // Shoreside types keep four parts for each of four water sides, with slot 0 left out:
  // landingHeading 2 searches slots 9 to 12 only. A start beyond them finds nothing, which ends
  // the site.
  if (r->buildTerrain == BUILD_TERRAIN_SHORE) {
    int32_t h = std::clamp(gObjects[site].landingHeading, 0, 3);
    first = 4 * h + 1;
    last = 4 * h + 4;
  }
  for (int32_t s = std::max(from, first); s <= last; ++s) {
    // The stored name may fill its whole field without a closing zero; the zeroed extra byte
    // supplies it.
    char name[ORDNANCE_NAME_SIZE + 1] = {};
    std::memcpy(name, r->ordnanceNames[s], ORDNANCE_NAME_SIZE);
    if (IsUsablePartName(name)) return s;
  }
  return BUILD_PART_SLOTS;
}

void PartName(const ResourceRecord& r, int32_t slot, char (&name)[ORDNANCE_NAME_SIZE + 1]) {
  std::memset(name, 0, sizeof name);
  std::memcpy(name, r.ordnanceNames[slot], ORDNANCE_NAME_SIZE);
}

// The builder is looked up before the site is removed, since the link stands in the site's record,
// and the removal is reported while uniqueId still belongs to it. In a network game only the owner
// removes the site. The builder is set waiting before the workers are sent home, so that
// WaitForBuildersAboard can see them return.
void EndSite(int32_t site) {
  ObjectRecord& o = gObjects[site];
  int32_t builder = BuilderOf(site);
  o.phaseCounter = 0;
  o.phaseCounter2 = 0;
  o.behaviourHandler = HANDLER_NONE;
  gPlacements[site].state = SITE_ENDED_STATE;
  if (builder >= 0 && WorkerCount(builder) > 0) gObjects[builder].behaviourHandler = HANDLER_WAIT_FOR_BUILDERS;
  if (gNetMode != 0 && gPlacements[site].side != SIDE_LOCAL) {
    o.constructionLink = 0;
  } else {
    SendObjectRemovedMessage(static_cast<int32_t>(o.uniqueId));
    KillObject(site);
    RemoveDependentObjects(site);
  }
  SendWorkersHome(builder);
}

// Needs a live builder, which Produce ensures by coming here only with a worker count above 0.
void StartWorkers(int32_t site, int32_t builder, const ResourceRecord& type) {
  gObjects[builder].behaviourHandler = HANDLER_WAIT_FOR_BUILDERS;
  const PlacementRecord& sp = gPlacements[site];
  const PlacementRecord& bp = gPlacements[builder];
  for (int32_t i = 0, n = std::min(WorkerCount(builder), BUILD_WORKERS); i < n; ++i) {
    int32_t w = Worker(builder, i);
    if (w < 0) continue;
    ObjectRecord& wo = gObjects[w];
    gPlacements[w].state = WORKER_STATE;
    // A worker still aboard is set down at the builder; one already out for an earlier part walks
    // on from where it stands.
    if (wo.carrier != 0) {
      wo.carrier = 0;
      gPlacements[w].x = bp.x;
      gPlacements[w].y = bp.y;
    }
    // Staggers the workers: the first gets speed 1, the second 1.5, the third about 1.67, and none
    // reaches 2.
    float speed = 2.0f - 1.0f / static_cast<float>(i + 1);
    wo.speed = wo.maxSpeed = wo.baseSpeed = speed;
    SelectAnimation(w, 0);
    RemoveFromOrderLists(w);
    IssueOrderLocal(w, TruncateWorldUnits(sp.x) + type.buildPositions[i][0],
                    TruncateWorldUnits(sp.y) + type.buildPositions[i][1], 0, ORDER_MOVE);
  }
}

bool WorkerStillWalking(int32_t w) {
  const ObjectRecord& o = gObjects[w];
  return RunsBehaviour(w, TO_BASE_2) || (o.flags & OBJ_FLAG_IN_ORDER_LIST) != 0 || IsInOrderList(w);
}

// Workers walking to their places: ready once all stand there and the builder waits.
void WatchWorkers(int32_t site, int32_t builder, const ResourceRecord& type) {
  ObjectRecord& s = gObjects[site];
  // Ready is assumed and then taken back by anything that still has to happen, so a site without a
  // builder is ready at once. WALK_BACK lies in the range for which Produce calls this again next
  // tick.
  s.engageTicks = PART_WORKERS_READY;
  if (builder < 0) return;
  BehaviourHandlerId bh = gObjects[builder].behaviourHandler;
  bool builderWaits = bh == HANDLER_WAIT_FOR_BUILDERS || bh == HANDLER_NONE || bh == HandlerIdOf(DO_NO_PROC) ||
                      bh == HandlerIdOf(WAIT_FOR_ORDERS);
  if (!builderWaits) s.engageTicks = WALK_BACK;
  for (int32_t i = 0, n = std::min(WorkerCount(builder), BUILD_WORKERS); i < n; ++i) {
    int32_t w = Worker(builder, i);
    if (w < 0 || gObjects[w].carrier != 0) continue;
    if (WorkerStillWalking(w)) {
      s.engageTicks = WALK_BACK;
      continue;
    }
    // An arrived worker is put exactly on its place, as its walk may end a little off it, and is
    // held there while the others come.
    gPlacements[w].x = gPlacements[site].x + static_cast<float>(type.buildPositions[i][0]);
    gPlacements[w].y = gPlacements[site].y + static_cast<float>(type.buildPositions[i][1]);
    StandStill(w);
    SelectAnimation(w, 0);
  }
}

void HomeHere(int32_t part) {
  ObjectRecord& o = gObjects[part];
  o.homeX = o.destinationX = TruncateWorldUnits(gPlacements[part].x);
  o.homeY = o.destinationY = TruncateWorldUnits(gPlacements[part].y);
}

// Sets up four kinds of part: markers, bridges, buildings and units. The first three start with
// animDone 0 so that AnimatePart can play them; units start with 1, so nothing is waited for. Each
// ends as the site's constructionLink, which AnimatePart and Produce read.
void SetUpPart(int32_t site, int32_t builder, int32_t part, int32_t slot, const ResourceRecord& siteType) {
  ObjectRecord& s = gObjects[site];
  ObjectRecord& o = gObjects[part];
  PlacementRecord& p = gPlacements[part];
  const ResourceRecord& r = gResources[o.resourceIndex];
  int32_t siteSide = gPlacements[site].side;
  bool marker = r.armor == ARMOR_AIR_PARK_MARKER || r.armor == ARMOR_LANDING_MARKER;
  if (marker || r.armor == ARMOR_MARKER_NEUTRAL) {
    if (marker) o.holderSide = siteSide;
    p.state = STATE_ORDINARY;
    p.altitude = -1;
    p.side = SIDE_NONE;
    p.heading = MARKER_HEADING;
    p.desiredHeading = MARKER_HEADING;
    o.behaviourHandler = HANDLER_NONE;
    o.homeBehaviour = 0;
    o.objAlias = 1;
    o.animDone = 0;
    if (gNetMode != 0) SendUnitStateMessage(part);
  } else if (r.type == RESOURCE_BRIDGE) {
    p.state = STATE_ORDINARY;
    o.detectionRange = 10;
    o.objAlias = 1;
    HomeHere(part);
    o.scale = 1.0f;
    o.animDone = 0;
    p.altitude = -1;
    o.behaviourHandler = HandlerIdOf(DO_NO_PROC);
  } else if (r.type == RESOURCE_BUILDING || r.type == RESOURCE_LANDBASE) {
    for (int32_t i = 0, n = std::min(WorkerCount(builder), BUILD_WORKERS); i < n; ++i) {
      int32_t w = Worker(builder, i);
      if (w < 0 || gObjects[w].carrier != 0) continue;
      gObjects[w].constructionLink = part;
      gObjects[w].behaviourHandler = HandlerIdOf(DO_NO_PROC);
      gObjects[w].phaseCounter = -1;
      // The third value of a build position is a heading; the mask wraps it into one turn, so 4100
      // becomes 4.
      gPlacements[w].heading = static_cast<int16_t>(siteType.buildPositions[i][2] & 4095);
      gPlacements[w].desiredHeading = gPlacements[w].heading;
    }
    if (r.armor != ARMOR_SILO) p.state = STATE_ORDINARY;
    o.objAlias = 1;
    HomeHere(part);
    o.animDone = 0;
    p.altitude = 0;
    if (r.armor == ARMOR_SILO) o.behaviourHandler = HandlerIdOf(WAIT_WITH_RADAR);
  } else {
    o.packageIndex = 2;
    p.altitude = 0;
    if (r.type == RESOURCE_SUPPLY) {
      o.animDone = 1;
      o.primaryCommand = ORDER_SUPPLY_ROLE;
      o.standingBehaviour = WAIT_FOR_ORDERS_AND_SCAN + 1;
      o.behaviourHandler = HandlerIdOf(WAIT_FOR_ORDERS_AND_SCAN);
      if (siteType.linkToX[slot] < OFF_MAP_OFFSET && siteType.linkToY[slot] < OFF_MAP_OFFSET) {
        // Arrives from just outside the map edge nearest to the site.
        float w = static_cast<float>(gMapWidth) * MAP_CELL, h = static_cast<float>(gMapHeight) * MAP_CELL;
        // On a map 20 cells wide, 6400 units, a site at x 4000 lies past the middle of 3200 and
        // brings the part in at 6420; a site at x 3000 brings it in at -20. Each axis is decided
        // on its own.
        p.x = gPlacements[site].x > w / 2 ? w + OFF_MAP_MARGIN : -OFF_MAP_MARGIN;
        p.y = gPlacements[site].y > h / 2 ? h + OFF_MAP_MARGIN : -OFF_MAP_MARGIN;
        o.transportState = 2;
        o.primaryCommand = 0;
      }
    } else {
      o.primaryCommand = 0;
      o.standingBehaviour = WAIT_AND_DEFEND + 1;
      o.behaviourHandler = HandlerIdOf(WAIT_FOR_ORDERS_AND_SCAN);
      o.animDone = 1;
    }
    HomeHere(part);
    p.state = STATE_ORDINARY;
    // Back to just before a multiple of 20: 137 becomes 119, and the next AnimatePart counts it up
    // to 120.
    s.phaseCounter = (s.phaseCounter / 20) * 20 - 1;
    if (slot >= HELICOPTER_SLOTS_FROM) {
      o.homeBehaviour = 2;
      p.defaultBehaviour = 2;
      o.behaviourHandler = HandlerIdOf(HELI_WAITING);
    }
  }
  if (siteType.buildTerrain == BUILD_TERRAIN_SHORE) SetShoreRally(part, s.landingHeading);
  if (!marker) {
    StandStill(part);
    p.side = static_cast<uint8_t>(siteSide);
    ComputeObjectBounds(part);
  }
  s.constructionLink = part;
}

// Network games: the new building takes over what named the building it
// replaces, and its rally point, as the peers do on the creation's report.
void TakeOverReplacedBuilding(int32_t part, uint32_t replacedId) {
  if (replacedId == 0 || !IsBuildingOrBase(part)) return;
  ObjectRecord& o = gObjects[part];
  // References go over by id, so this step does not need the old building to be there still. The
  // rally point stands in the old record and is copied only while that object lives.
  ReplaceObjectReferences(replacedId, o.uniqueId);
  int32_t old = FindObjectByUniqueId(replacedId);
  if (old >= 1 && old != part && IsLiveObject(old)) {
    o.rallyX = gObjects[old].rallyX;
    o.rallyY = gObjects[old].rallyY;
  }
}

// Creates the part of the cursor's slot; answers the part (0 none).
int32_t CreatePart(int32_t site, int32_t builder, const ResourceRecord& siteType) {
  ObjectRecord& s = gObjects[site];
  int32_t slot = s.phaseCounter2;
  // The link names the part of this slot only: a slot that makes nothing (a
  // package name without the mark, a full table) must not animate, and spawn
  // the follow-up of, the part before it again.
  s.constructionLink = 0;
  s.engageTicks = PART_CREATED;
  s.pointsPerStage += 10;
  s.totalHitPoints = s.pointsPerStage;
  char name[ORDNANCE_NAME_SIZE + 1];
  PartName(siteType, slot, name);
  int32_t dx = siteType.linkToX[slot], dy = siteType.linkToY[slot];
  // A link x at or below PART_MARK carries a flag besides the offset; adding PART_MARK_OFFSET
  // gives back the x to use. The y is used as stored.
  bool marked = dx <= PART_MARK;
  if (marked) dx += PART_MARK_OFFSET;
  int32_t x = TruncateWorldUnits(gPlacements[site].x + static_cast<float>(dx));
  int32_t y = TruncateWorldUnits(gPlacements[site].y + static_cast<float>(dy));
  int32_t side = builder >= 0 ? gPlacements[builder].side : gPlacements[site].side;
  int32_t type = FindResourceByName(name);
  // A name counts as a resource only with a nonzero frameMode; otherwise it is tried as a package,
  // which is spawned only for a marked slot. Its leader is finished from the start, so AnimatePart
  // goes straight on.
  if (type <= 0 || gResources[type].frameMode == 0) {
    int32_t package = FindPackageByName(name);
    if (marked && package > 0) {
      SpawnPackageNetworked(package, x, y, side, 0);
      s.constructionLink = gSpawnLeader > 0 && IsLiveObject(gSpawnLeader) ? gSpawnLeader : 0;
      if (s.constructionLink > 0) gObjects[s.constructionLink].animDone = 1;
    }
    return 0;
  }
  const ResourceRecord& r = gResources[type];
  int32_t heading = s.landingHeading >= 1 && s.landingHeading <= 3 ? kShoreHeadings[s.landingHeading] : 0;
  if (r.armor == ARMOR_TURNED_PART) heading = TURNED_PART_HEADING;
  if (r.armor == ARMOR_AIRFIELD_PART && slot > 1) {
    int32_t marker = FindResourceByName("AirParkMarker");
    if (marker > 0) CreateObject(marker, x, y, 0, HandlerIdOf(DO_NO_PROC), -1, side);
  }
  // The first part made gives the site its tag, unless the site inherited one from the building it
  // replaces. Later parts are created with that tag, so the parts of one site share it.
  if (s.creationTag != 0) gCreateTag = s.creationTag;
  // A site that replaces a building names it with every part it reports.
  if (gNetMode != 0) gCreateReplacesId = s.remoteId;
  int32_t part = CreateObject(type, x, y, heading, HandlerIdOf(DO_NO_PROC), 0, side);
  if (part <= 0) return 0;
  if (gNetMode != 0) TakeOverReplacedBuilding(part, s.remoteId);
  if (s.creationTag == 0) s.creationTag = static_cast<int32_t>(gObjects[part].uniqueId);
  SetUpPart(site, builder, part, slot, siteType);
  return part;
}

// Ticks per animation frame: 100 consumed of 400 produced gives 23, 10 of 100 gives 9 and is
// raised to 10. Without a known side, or with either figure 0, it stays 40; bridges take 10 in any
// case.
int32_t AnimationDivisor(int32_t site, int32_t part) {
  int32_t side = SideIndex(gPlacements[site].side);
  int32_t d = ANIM_DIVISOR;
  if (side >= 0 && gPowerConsumed[side] != 0 && gPowerProduced[side] != 0)
    d = std::clamp(static_cast<int32_t>(95.0 * gPowerConsumed[side] / gPowerProduced[side]), ANIM_DIVISOR_MIN,
                   ANIM_DIVISOR);
  const ResourceRecord* r = ClassRecordOfObject(part);
  if (r && r->type == RESOURCE_BRIDGE) d = BRIDGE_ANIM_DIVISOR;
  return d;
}

void AnimatePart(int32_t site, int32_t builder) {
  ObjectRecord& s = gObjects[site];
  int32_t part = s.constructionLink;
  s.phaseCounter += 1;
  bool done = true;
  // Parts are dynamic objects: 0 is none (slot 0 holds a lodgment).
  if (part >= 1 && IsLiveObject(part)) {
    ObjectRecord& o = gObjects[part];
    const ResourceRecord* r = ClassRecordOfObject(part);
    if (r && r->graphicKind == GRAPHIC_KIND_ANIM && o.animDone == 0) {
      done = false;
      // A frame is advanced only when the phase is a multiple of the divisor. A nonzero answer is
      // taken as the end of the run, and the last frame is then held; the max keeps an empty
      // animation at frame 0.
      if (s.phaseCounter % AnimationDivisor(site, part) == 0 && AdvanceAnimationFrame(part) != 0) {
        o.frame = std::max(0, EffectFrameCount(part) - 1);
        done = true;
      }
    }
    if (done) {
      o.animDone = 1;
      o.behaviourHandler = HandlerIdOf(DO_NO_PROC);
    }
  }
  if (!done) return;
  s.engageTicks = PART_CHOOSE;
  for (int32_t i = 0, n = WorkerCount(builder); i < n; ++i) {
    int32_t w = Worker(builder, i);
    if (w < 0 || gObjects[w].carrier != 0) continue;
    gObjects[w].behaviourHandler = HandlerIdOf(DO_NO_PROC);
    SelectAnimation(w, 0);
  }
  if (part >= 1 && IsLiveObject(part)) SpawnFollowUpObject(part);
}

void LayBridge(int32_t site, int32_t builder, const ResourceRecord& r) {
  // The span's pieceOffset picks three neighbouring names: offset 3 uses slots 3, 4 and 5, and the
  // step comes from slot 4, the middle piece. All of this must be set before LayBridgeSections.
  // Without a span no bridge is laid, but the site ends all the same.
  if (FindBridgeSpan(TruncateWorldUnits(gPlacements[site].x), TruncateWorldUnits(gPlacements[site].y))) {
    int32_t v = gBridgeSpan.pieceOffset;
    char name[ORDNANCE_NAME_SIZE + 1];
    int32_t* pieces[3] = {&gBridgeSpan.endPiece, &gBridgeSpan.middlePiece, &gBridgeSpan.otherEndPiece};
    for (int32_t k = 0; k < 3; ++k) {
      PartName(r, v + k, name);
      *pieces[k] = FindResourceByName(name);
    }
    gBridgeSpan.stepX = static_cast<float>(r.linkToX[v + 1]);
    gBridgeSpan.stepY = static_cast<float>(r.linkToY[v + 1]);
    LayBridgeSections(builder >= 0 ? builder : site);
  }
  EndSite(site);
}

// phaseCounter2 counts ticks here and becomes the part cursor in Produce, so it is cleared at the
// change. It is incremented below the first block, which therefore runs on the first tick only.
void Construct(int32_t site, int32_t builder, const ResourceRecord& r) {
  ObjectRecord& s = gObjects[site];
  PlacementRecord& p = gPlacements[site];
  if (s.phaseCounter2 == 0) {
    // The site's first tick: a shoreside building learns its water side.
    if (r.buildTerrain == BUILD_TERRAIN_SHORE) {
      // The computer's site takes the side its script's search left; without
      // one (-1) it looks for itself rather than face no side at all.
      if (p.side == SIDE_OTHER && gNetMode == 0 && gShoreLandingHeading >= 0) {
        s.landingHeading = gShoreLandingHeading;
      } else {
        FindShoreOrientation(TruncateWorldUnits(p.x), TruncateWorldUnits(p.y));
        s.landingHeading = std::max(0, gShoreOrientation);
      }
      // Every shoreside placement uses the preset up.
      gShoreLandingHeading = -1;
    } else if (r.buildTerrain == BUILD_TERRAIN_BRIDGE) {
      FindBridgeSpan(TruncateWorldUnits(p.x), TruncateWorldUnits(p.y));
    }
  }
  s.cellX = TruncateWorldUnits(p.x);
  s.cellY = TruncateWorldUnits(p.y);
  StandStill(site);
  if (builder >= 0) StandStill(builder);
  s.engageTicks = 0;
  s.constructionLink = 0;
  s.phaseCounter2 += 1;
  int32_t rate = ConstructionRateDivisor(site);
  // With rate 3 the phase moves on every third tick, with rate 0 it stands still; the test for
  // above 0 also keeps the modulo from dividing by zero.
  if (rate > 0 && s.phaseCounter2 % rate == 0) s.phaseCounter += 1;
  if (s.phaseCounter < CONSTRUCTION_LAST_WAIT && !(gNetMode != 0 && gOptShowTimers != 0)) {
    s.buildType = r.objectMask;
    return;
  }
  s.phaseCounter = CONSTRUCTION_COMPLETE;
  s.phaseCounter2 = 0;
  s.buildType = 0;
  // A bridge is laid whole and its site ended in this same tick, so it does not go through the
  // part slots of Produce.
  if (r.buildTerrain == BUILD_TERRAIN_BRIDGE) LayBridge(site, builder, r);
}

// Works one slot at a time, steered by engageTicks: choose a slot, wait for the workers, create
// the part, animate it, choose again. A stage reached in one branch can be carried on further down
// in the same tick; when the last worker arrives, the part is made at once.
void Produce(int32_t site, int32_t builder, const ResourceRecord& r) {
  ObjectRecord& s = gObjects[site];
  if (s.engageTicks == PART_CHOOSE) {
    int32_t slot = NextUsableSlot(site, s.phaseCounter2);
    if (slot >= BUILD_PART_SLOTS) {
      EndSite(site);
      return;
    }
    s.phaseCounter2 = slot;
    char name[ORDNANCE_NAME_SIZE + 1];
    PartName(r, slot, name);
    int32_t type = FindResourceByName(name);
    bool structure = type > 0 && IsStructurePart(gResources[type]);
    // Workers go out only for a structure in a slot without the mark. HOME_SENT becomes 90 below,
    // outside the watched range of 1 to 89; with workers sent out the stage starts at 2, inside
    // it.
    if (r.linkToX[slot] <= PART_MARK || !structure || WorkerCount(builder) == 0) {
      // Parts that need no workers: with none out, they are made at once.
      SendWorkersHome(builder);
      s.engageTicks = HOME_SENT;
    } else {
      StartWorkers(site, builder, r);
      s.engageTicks = 1;
    }
    s.engageTicks += 1;
    s.phaseCounter += 1;
  } else if (s.engageTicks >= 1 && s.engageTicks <= HOME_SENT) {
    if (s.engageTicks == PART_WORKERS_READY) return;
    WatchWorkers(site, builder, r);
  }
  if (s.engageTicks == PART_CREATED) {
    AnimatePart(site, builder);
    return;
  }
  if (s.engageTicks != PART_WORKERS_READY) return;
  CreatePart(site, builder, r);
  // The cursor moves on; with no slot left the site ends now.
  int32_t next = NextUsableSlot(site, s.phaseCounter2 + 1);
  if (next >= BUILD_PART_SLOTS) {
    EndSite(site);
    return;
  }
  s.phaseCounter2 = next;
  // CreatePart left the stage at PART_CREATED. With nothing linked there is nothing to animate, so
  // the next tick goes straight to choosing.
  if (s.constructionLink == 0) s.engageTicks = PART_CHOOSE;
}

}  // namespace

// Answers true for a package whether or not its slot carries the mark, so a usable slot can still
// produce nothing in CreatePart.
bool IsUsablePartName(const char* name) {
  if (!name || name[0] == 0) return false;
  int32_t r = FindResourceByName(name);
  if (r > 0 && gResources[r].frameMode != 0) return true;
  return FindPackageByName(name) > 0;
}

// Answers how many ticks one construction phase takes; 0 stops the site. Consumed 150 of 100
// produced gives 3, 1000 of 100 gives 20, 1500 of 100 gives 30 and so 0. Results from 20 to 29 are
// held at 20, and a side with no production starts from 10.
int32_t ConstructionRateDivisor(int32_t site) {
  const PlacementRecord& p = gPlacements[site];
  int32_t side = SideIndex(p.side);
  int32_t r = 1;
  if (side >= 0) {
    int32_t produced = gPowerProduced[side], consumed = gPowerConsumed[side];
    if (produced == 0) r = RATE_NO_POWER;
    else if (consumed == 0) r = 1;
    else r = static_cast<int32_t>(2.0 * consumed / produced);
  }
  const ResourceRecord* t = SiteType(site);
  if (t && (t->armor == ARMOR_FULL_SPEED || t->fuelBurn2 == FUELBURN_FULL_SPEED)) r = 1;
  // Halved and capped at 20, the value cannot reach RATE_STOPPED, so these sites go on however
  // short the power is: 60 becomes 20. A 1 halved to 0 is brought back to 1 at the end.
  if (p.side == SIDE_OTHER && IsSkirmishGame()) r = std::min(r / 2, RATE_SLOWEST);
  if (r >= RATE_STOPPED) return 0;
  if (r >= RATE_SLOWEST) return RATE_SLOWEST;
  return r < 2 ? 1 : r;
}

int32_t BuildBuilding(int32_t site) {
  if (!IsLiveObject(site)) return 1;
  if (gNetMode != 0 && gPlacements[site].side != SIDE_LOCAL) return 1;
  const ResourceRecord* r = SiteType(site);
  ObjectRecord& s = gObjects[site];
  // A site with no builder linked at all is removed; one whose builder has died still holds a
  // launcher number and is carried on with builder -1.
  if (s.launcher < 1 || !r) {
    s.behaviourHandler = HANDLER_NONE;
    KillObject(site);
    RemoveDependentObjects(site);
    return 1;
  }
  int32_t builder = BuilderOf(site);
  if (s.phaseCounter < CONSTRUCTION_COMPLETE) Construct(site, builder, *r);
  else Produce(site, builder, *r);
  return 1;
}

int32_t WaitForBuildersAboard(int32_t builder) {
  if (!IsLiveObject(builder)) return 1;
  ObjectRecord& o = gObjects[builder];
  if (o.primaryCommand != ROLE_BUILD || o.passengerCount == 0) return 1;
  bool aboard = true;
  for (int32_t i = 0, n = WorkerCount(builder); i < n; ++i) {
    int32_t w = Worker(builder, i);
    // carrier holds the slot plus one, as 0 means not aboard: for builder 41 it must be 42. Empty
    // seats and dead workers do not hold up the wait.
    if (w >= 0 && gObjects[w].carrier != IndexPlusOne(builder)) aboard = false;
  }
  if (aboard) {
    o.programCursor = 0;
    o.behaviourHandler = HandlerIdOf(DO_NO_PROC);
  }
  return 1;
}

int32_t IsTravellingToBuild(int32_t unit) {
  if (!IsValidSlot(unit)) return 0;
  const ObjectRecord& o = gObjects[unit];
  if (o.behaviourHandler == HandlerIdOf(TRAVEL_TO_BUILD_SITE)) return 1;
  // A builder led along a path has its travel task parked in savedHandler, and counts as
  // travelling too.
  return o.behaviourHandler == HandlerIdOf(FOLLOW_PATH_BEHAVIOUR) && o.savedHandler == HandlerIdOf(TRAVEL_TO_BUILD_SITE)
             ? 1
             : 0;
}
