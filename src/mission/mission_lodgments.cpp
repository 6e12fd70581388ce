/*
 * Turns the placing lines of a mission file into live objects and then settles what depends on all
 * of them. A LODGE line creates an object and makes it current; the COGS, EXTRA and PARENT lines
 * after it fill in that object through sCurrent. Work that needs other objects, such as boarding a
 * carrier, waits for FinishLodgmentPass. The pass must run as begin, lines, finish, because the
 * first and last stages switch the global creation settings on and back.
 */
#include "mission/mission_lodgments.h"

#include <cstring>

#include "mission/blocks/build_lists.h"
#include "mission/headquarters.h"
#include "mission/keyword_file.h"
#include "mission/mission_header.h"
#include "mission/blocks/mission_packages.h"
#include "mission/mission_sides.h"
#include "world/loading_progress.h"
#include "world/objects/resource_record.h"
#include "mission/skirmish_setup.h"
#include "platform/graphics/cursors.h"
#include "platform/graphics/saturate.h"
#include "platform/graphics/cammo.h"
#include "render/lights.h"
#include "world/behaviour_table.h"
#include "world/air_parks.h"
#include "world/combat.h"
#include "world/effects.h"
#include "world/map/map_store.h"
#include "world/unit_groups.h"
#include "world/objects/object_create.h"
#include "world/objects/object_remove.h"
#include "world/map/terrain_query.h"
#include "world/objects/object_slots.h"
#include "world/objects/objects.h"

StartPosition gStartPositions[START_POSITION_SLOTS];
int32_t gStartPositionCount = 0;

namespace {

enum LodgmentWord : int32_t { WORD_NONE, WORD_COGS, WORD_EXTRA, WORD_PARENT, WORD_LODGE };

// Tested in this order, each as a substring of the first word.
const KeywordEntry kLodgmentWords[] = {
    {"COGS", KEYWORD_SUBSTRING, WORD_COGS},
    {"EXTRA", KEYWORD_SUBSTRING, WORD_EXTRA},
    {"PARENT", KEYWORD_SUBSTRING, WORD_PARENT},
    {"LODGE", KEYWORD_SUBSTRING, WORD_LODGE},
};

constexpr int32_t kTriggerActivates = 3;
constexpr int32_t kTriggerSkirmishSet = 5;
constexpr uint32_t kFlagsActivates = 1;
constexpr uint32_t kFlagsSkirmishSet = 5;
constexpr int32_t kSatelliteHighRange = 2000;
constexpr int16_t kSatelliteHighAltitude = 1000;
constexpr float kAfloatMaxHardDirt = 0.15f;
constexpr uint8_t kMediumAfloat = 2;
constexpr int32_t kBuildTerrainShoreside = 2;

// The slot that COGS, EXTRA and PARENT lines apply to; at -1 they are skipped.
int32_t sCurrent = -1;
// Objects that had a PARENT line; they board once the whole file is read.
bool sHasParentLine[OBJECT_SLOTS];

// Gives null for an index outside the resource table, and callers leave such objects alone.
const ResourceRecord* ResourceOf(int32_t obj) {
  int32_t r = gObjects[obj].resourceIndex;
  return r >= 0 && r < gResourceCount ? &gResources[r] : nullptr;
}

bool IsWaterTerrain(int32_t t) { return t == TERRAIN_OCEAN || t == TERRAIN_RIVER || t == TERRAIN_STREAM; }

// Water below is not enough: the unit must be able to move on ocean and be poor on hard dirt. A
// factor of 0.1 there counts as afloat, 0.5 does not. Bridges and buildings never do.
bool FloatsOn(const ResourceRecord& r, int32_t x, int32_t y) {
  if (r.type == RESOURCE_BRIDGE || r.type == RESOURCE_BUILDING) return false;
  return IsWaterTerrain(GetTerrainTypeAtPoint(x, y)) && r.terrainFactors[TERRAIN_OCEAN] != 0.0f &&
         r.terrainFactors[TERRAIN_HARD_DIRT] <= kAfloatMaxHardDirt;
}

// The quoted name ends at the next quote, a control character or 31 characters.
void CopyLodgmentName(const char* line, char* name) {
  // Clearing the whole buffer first means the name is terminated at whichever return is taken.
  std::memset(name, 0, LODGMENT_NAME_CHARS + 1);
  const char* q = std::strchr(line, '"');
  if (q == nullptr) return;
  ++q;
  for (int32_t n = 0; n < LODGMENT_NAME_CHARS; ++n) {
    // Read as unsigned so that characters above 127 are not taken for negative control codes.
    auto c = static_cast<unsigned char>(q[n]);
    if (c == '"' || c < 32) return;
    name[n] = static_cast<char>(c);
  }
}

void SetLodgedPlacementValues(int32_t obj, const ResourceRecord& r, int32_t x, int32_t y) {
  ObjectRecord& o = gObjects[obj];
  PlacementRecord& p = gPlacements[obj];
  o.medium = FloatsOn(r, x, y) ? kMediumAfloat : 0;
  if (r.type == RESOURCE_SATELLITE) {
    o.flags |= OBJ_FLAG_RADAR_SCAN;
    // This must precede the onGround test below: a satellite with range 2500 gets altitude 1000,
    // so its home and destination become 0 instead of its position.
    if (o.detectionRange >= kSatelliteHighRange) p.altitude = kSatelliteHighAltitude;
  }
  // Lights are added only in night missions, and a resource whose three colours are all zero gets
  // none.
  if (gNightMission != 0 && (r.lightRed != 0 || r.lightGreen != 0 || r.lightBlue != 0)) {
    o.lightIndex = AddLight(x, y, r.lightKind, r.lightRed, r.lightGreen, r.lightBlue, r.lightSize, -1);
  }
  bool onGround = p.altitude == 0;
  o.destinationX = o.homeX = onGround ? x : 0;
  o.destinationY = o.homeY = onGround ? y : 0;
}

void ReadLodgeLine(const char* line) {
  char resourceName[RESOURCE_NAME_SIZE] = "";
  int32_t v[8] = {};  // a, x, y, altitude, heading, behaviour, lodgment data, selectable
  KeywordValues in = ValuesAfterKeyword(line);
  ReadValueWord(&in, resourceName, sizeof resourceName);
  for (int32_t& value : v) ReadValueInt(&in, &value);
  char name[LODGMENT_NAME_CHARS + 1];
  CopyLodgmentName(line, name);
  int32_t resource = FindResourceByName(resourceName);
  // The file gives altitude before heading, while the call takes heading first, hence v[4] ahead
  // of v[3].
  int32_t obj = CreateObject(resource, v[1], v[2], v[4], GetHandler(v[5]), v[3], -1);
  // Slot 0 is never a dynamic slot, so 0 is the failure answer alone. The
  // lines after a LODGE that made nothing are ignored, not given to the
  // object of an earlier line.
  sCurrent = -1;
  if (obj <= 0) return;
  sCurrent = obj;
  // Cleared for each new object, so boarding depends only on PARENT lines that follow this LODGE.
  sHasParentLine[obj] = false;
  ObjectRecord& o = gObjects[obj];
  PlacementRecord& p = gPlacements[obj];
  o.lodgeValue = o.lodgeValue2 = v[0];
  p.defaultBehaviour = v[5];
  o.homeBehaviour = static_cast<uint8_t>(v[5]);
  p.lodgmentData = static_cast<uint32_t>(v[6]);
  p.selectable = static_cast<uint32_t>(v[7]);
  // Without a quoted name the object keeps the name it was created with.
  if (name[0] != '\0') CopyBounded(o.name, name, sizeof o.name);
  SetLodgedPlacementValues(obj, gResources[resource], v[1], v[2]);
}

// A package number outside the mission's table means no package: the number
// is later used to index that table.
int32_t CheckedPackage(int32_t value) {
  // With 5 packages, 3 stays 3, while 0, 5 and -1 all become PACKAGE_NONE.
  if (value == 0) return PACKAGE_NONE;
  return value >= 0 && value < gPackageCount ? value : PACKAGE_NONE;
}

void ReadCogsLine(const char* line) {
  int32_t v[8] = {};
  KeywordValues in = ValuesAfterKeyword(line);
  // All eight numbers are read to keep their positions, though the first and fifth are not used.
  for (int32_t& value : v) ReadValueInt(&in, &value);
  ObjectRecord& o = gObjects[sCurrent];
  o.transportState = static_cast<uint8_t>(v[1]);
  o.strengthSetting = v[2];
  // A setting of 20 gives 30 points per stage; 0 and 1 keep the value from creation. The sum is
  // made in 64 bits so a huge setting is capped instead of overflowing.
  if (v[2] > 1) o.pointsPerStage = SaturateInt32(int64_t{v[2]} + 10);
  o.primaryCommand = v[3];
  // Task forces are rebuilt when the packages expand.
  o.taskForceId = 0;
  o.packageIndex = CheckedPackage(v[5]);
  o.standingBehaviour = v[6];
  o.lodgeFlags = static_cast<uint32_t>(v[7]);
  // Added to the flags already set, so the radar flag of a satellite is kept.
  o.flags |= o.lodgeFlags;
}

uint32_t VadaFlagsOfTrigger(int32_t kind) {
  if (kind == kTriggerActivates) return kFlagsActivates;
  if (kind == kTriggerSkirmishSet) return kFlagsSkirmishSet;
  return 0;
}

void AddStartPosition(int32_t obj) {
  // Markers beyond the sixteenth are ignored.
  if (gStartPositionCount >= START_POSITION_SLOTS) return;
  gStartPositions[gStartPositionCount].x = static_cast<int32_t>(gPlacements[obj].x);
  gStartPositions[gStartPositionCount].y = static_cast<int32_t>(gPlacements[obj].y);
  ++gStartPositionCount;
}

void ReadExtraLine(const char* line) {
  int32_t v[6] = {};  // package role, side, unique id, trigger kind, script, creation tag
  char particle[KEYWORD_LINE_SIZE] = "";
  KeywordValues in = ValuesAfterKeyword(line);
  for (int32_t& value : v) ReadValueInt(&in, &value);
  ReadValueWord(&in, particle, sizeof particle);
  int32_t obj = sCurrent;
  ObjectRecord& o = gObjects[obj];
  PlacementRecord& p = gPlacements[obj];
  o.packageRole = v[0];
  // Only the four sides exist; another number leaves the side as created.
  if (v[1] >= SIDE_NONE && v[1] <= SIDE_NEUTRAL) {
    p.side = static_cast<uint8_t>(v[1]);
    o.holderSide = v[1];
  }
  o.uniqueId = p.uniqueId = static_cast<uint32_t>(v[2]);
  o.vadaTriggerKind = v[3];
  o.vadaScript = v[4];
  o.creationTag = v[5];
  o.vadaFlags = VadaFlagsOfTrigger(v[3]);
  o.particleScript = FindParticleScript(particle);
  const ResourceRecord* r = ResourceOf(obj);
  // The fields above are already stored; only the resource-dependent steps are left out.
  if (r == nullptr) return;
  if (r->armor == ARMOR_START_MARKER) AddStartPosition(obj);
  if (r->armor == ARMOR_SCUD_LAUNCHER) ReloadScudLauncher(obj);
}

void ReadParentLine(const char* line) {
  int32_t v[4] = {};  // carrier id, destination x, y, on deck
  KeywordValues in = ValuesAfterKeyword(line);
  for (int32_t& value : v) ReadValueInt(&in, &value);
  ObjectRecord& o = gObjects[sCurrent];
  // Only the id is noted here, because the carrier may stand on a later line of the file.
  o.carrierId = static_cast<uint32_t>(v[0]);
  // Replaces the destination that the LODGE line derived from the object's position.
  o.destinationX = v[1];
  o.destinationY = v[2];
  o.onDeck = v[3];
  sHasParentLine[sCurrent] = true;
}

// Step 2: placeholders expand, hit points are set, passengers board.
void SettlePlacedObjects() {
  // The end is asked for anew in each round, so slots added by an expansion are visited as well.
  for (int32_t obj = FirstDynamicSlot(); obj < ObjectLoopEnd(); ++obj) {
    const ResourceRecord* r = ResourceOf(obj);
    if (r == nullptr) continue;
    ObjectRecord& o = gObjects[obj];
    if (o.packageIndex >= PACKAGE_RESERVED && o.taskForceId == 0) ExpandPackageObject(obj);
    // An object with 3 damage stages and 30 points per stage gets (3 + 1) * 30 = 120 hit points.
    // COGS lines change the points, so this waits until all lines are read.
    o.totalHitPoints = SaturateInt32((int64_t{r->damageStageCount} + 1) * o.pointsPerStage);
    if (sHasParentLine[obj]) BoardLodgedPassenger(obj, o.carrierId);
  }
}

// Step 3: removal compacts the table, so the scan restarts after each one.
void RemoveEndedObjects() {
  // The bound ends the loop even if a removal should leave its object in place.
  for (int32_t removals = 0; removals <= OBJECT_SLOTS; ++removals) {
    int32_t found = -1;
    for (int32_t obj = 0; obj < ObjectLoopEnd() && found < 0; ++obj) {
      if (IsLiveObject(obj) && gObjects[obj].behaviourHandler == HANDLER_END) found = obj;
    }
    if (found < 0) return;
    DestroyObjectAndLinks(found);
  }
}

void SetShoresideRallyPoints() {
  for (int32_t obj = 0; obj < ObjectLoopEnd(); ++obj) {
    const ResourceRecord* r = ResourceOf(obj);
    if (r != nullptr && r->buildTerrain == kBuildTerrainShoreside) SetShoresideRallyPoint(obj);
  }
}

}  // namespace

int32_t CurrentLodgmentObject() { return sCurrent; }

// Empties what an earlier pass left, including the parent marks, since slots are used again. The
// creation mode set here holds until FinishLodgmentPass puts back CREATE_ORDINARY.
void BeginLodgmentPass() {
  ShowLoadingScreen("Loading Mission Lodgments...");
  ResolvePackageMemberTypes();
  ResetTaskForceNumbers();
  gCreateMode = CREATE_LODGMENT_PASS;
  gStartPositionCount = 0;
  std::memset(gStartPositions, 0, sizeof gStartPositions);
  gCreateTag = 0;
  gCreateReplacesId = 0;
  sCurrent = -1;
  std::memset(sHasParentLine, 0, sizeof sHasParentLine);
}

void ReadLodgmentLine(const char* line, const char* word) {
  int32_t kind = FindKeyword(word, kLodgmentWords, 4, WORD_NONE);
  // LODGE is handled before the test of sCurrent, as it is the line that sets it.
  if (kind == WORD_LODGE) return ReadLodgeLine(line);
  if (kind == WORD_NONE || sCurrent < 0 || !IsLiveObject(sCurrent)) return;
  if (kind == WORD_COGS) ReadCogsLine(line);
  else if (kind == WORD_EXTRA) ReadExtraLine(line);
  else ReadParentLine(line);
}

// The order matters. Passengers find their carriers by the ids written in the file, so boarding
// comes before RenumberDuplicateIds may change them. Ended objects are removed before rally points
// and new ids are given out. Free slots are not reused until both settling and removal are done.
void FinishLodgmentPass() {
  gCreateLocalOnly = 0;
  gReuseFreeSlots = 0;
  SettlePlacedObjects();
  RemoveEndedObjects();
  SetShoresideRallyPoints();
  gReuseFreeSlots = 1;
  RenumberDuplicateIds();
  AssignAllAirParkMarkers();
  gCreateMode = CREATE_ORDINARY;
  LoadParticleScripts();
  PlaceHeadquarters();
  CreateSkirmishScriptCarriers();
  // LoadMission resolves the lists itself in network and skirmish games, with the own player's
  // number instead of 0.
  if (IsSinglePlayerGame()) ResolveBuildLists(0);
  gCurrentCammo = -1;
  sCurrent = -1;
}

// The finishing stage runs even when the file holds no lodgment lines.
void LoadMissionLodgmentLines(KeywordFile* kf) {
  BeginLodgmentPass();
  char line[KEYWORD_LINE_SIZE];
  char word[KEYWORD_LINE_SIZE];
  while (ReadKeywordStatement(kf, line, sizeof line, word, sizeof word)) ReadLodgmentLine(line, word);
  FinishLodgmentPass();
}
