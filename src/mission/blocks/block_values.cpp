// The value keywords of a resource block: each fills fields of the current
// record from the line, leaving a field as it was when the line omits it.
#include <cstring>

#include "build_lists.h"
#include "mission_block_internal.h"
#include "mission/mission_header.h"
#include "mission/parse_context.h"
#include "net/net_services.h"
#include "world/objects/resource_record.h"
#include "unit_speech_table.h"
#include "world/effects.h"

namespace {

// Marks a damageLink that holds a particle script instead of a resource index. It is the top bit,
// so a marked link is negative as int32_t: script 5 is stored as 0x80000005.
constexpr uint32_t kParticleLinkFlag = 0x80000000u;

// There is no range check, so the block must already have a record when a value line is read; a
// record of -1 would index before the table.
ResourceRecord& Current(const ResourceBlock* b) { return gResources[b->record]; }

// Pairs a word of the mission text with the number stored for it. The comparison is by whole word
// and respects case, unlike the substring matching of the keywords themselves.
struct WordValue {
  const char* word;
  int32_t value;
};

// The value of the first listed word equal to word; keep when none.
int32_t ExactWordValue(const char* word, const WordValue* table, int32_t count, int32_t keep) {
  for (int32_t i = 0; i < count; ++i)
    if (std::strcmp(word, table[i].word) == 0) return table[i].value;
  // Callers pass the field's present value as keep, so an unknown or absent word changes nothing.
  return keep;
}

const WordValue kRoeWords[] = {{"LAND", 1}, {"AIR", 3}, {"SEA", 2}, {"SPECOPS", 4}, {"LARGEMISSILE", 9}};
// PATROL and DEFEND share the value 2, so the record cannot tell afterwards which of them was
// written.
const WordValue kCommandWords[] = {{"ATTACK", 1}, {"RECON", 4},  {"DROP", 12}, {"PICKUP", 13}, {"PATROL", 2},
                                   {"DEFEND", 2}, {"BUILD", 11}, {"MOVE", 3},  {"FIRE", 30}};
const WordValue kBuildTerrainWords[] = {{"BRIDGETERRAIN", 1}, {"SHORESIDETERRAIN", 2}};

template <int32_t N>
constexpr int32_t CountOf(const WordValue (&)[N]) {
  return N;
}

// Fills the fields in the order in which the numbers stand on the line, all from one cursor. With
// FUELBURN 3, fuelBurn becomes 3 and fuelBurn2 keeps its value. Fields that need checking first
// are passed as locals and copied by the caller.
void ReadInts(const char* line, int32_t* const* fields, int32_t count) {
  KeywordValues v = ValuesAfterKeyword(line);
  for (int32_t i = 0; i < count; ++i) ReadValueInt(&v, fields[i]);
}

void ReadInt(const char* line, int32_t* field) { ReadInts(line, &field, 1); }

void ReadFloat(const char* line, float* field) {
  KeywordValues v = ValuesAfterKeyword(line);
  ReadValueFloat(&v, field);
}

// Index of a name, 0 none; a record's field takes it only when the line has a name.
int32_t NameIndex(const char* line) {
  char name[KEYWORD_LINE_SIZE] = "";
  ReadLineWord(line, name, sizeof name);
  return FindResourceByName(name);
}

void ReadAltDelta(ResourceRecord& r, const char* line) {
  // Cleared before reading, so a line with a single number sets altDeltaA and leaves altDelta at 0
  // rather than at an earlier line's value.
  r.altDelta = 0;
  int32_t* fields[] = {&r.altDeltaA, &r.altDelta};
  ReadInts(line, fields, 2);
}

void ReadBuildPos(ResourceRecord& r, const char* line) {
  // The index starts at -1 so that a line without numbers is refused below. The coordinates start
  // at 0, so those the line omits are stored as 0 and do not keep their old values.
  int32_t n = -1, a = 0, bb = 0, c = 0;
  int32_t* fields[] = {&n, &a, &bb, &c};
  ReadInts(line, fields, 4);
  if (n < 0 || n >= BUILD_POSITIONS) return;
  r.buildPositions[n][0] = a;
  r.buildPositions[n][1] = bb;
  r.buildPositions[n][2] = c;
}

// The line mixes kinds: two numbers, two resource names, then two more numbers. One cursor walks
// them all, so these reads must stay in this order.
void ReadSupplyLine(ResourceRecord& r, const char* line) {
  char first[KEYWORD_LINE_SIZE] = "";
  char second[KEYWORD_LINE_SIZE] = "";
  KeywordValues v = ValuesAfterKeyword(line);
  ReadValueInt(&v, &r.supplyLine);
  ReadValueInt(&v, &r.supplyLineValue2);
  // The lookup runs only when a word was read, so a shorter line keeps the resource set before.
  if (ReadValueWord(&v, first, sizeof first)) r.supplyLineResource = FindNetworkBlockResource(first);
  if (ReadValueWord(&v, second, sizeof second)) r.supplyLineResource2 = FindNetworkBlockResource(second);
  ReadValueInt(&v, &r.supplyLineValueA);
  ReadValueInt(&v, &r.supplyLineValueB);
}

void ReadLight(ResourceRecord& r, const char* line) {
  int32_t* fields[] = {&r.lightRed, &r.lightGreen, &r.lightBlue, &r.lightSize, &r.lightValue5, &r.lightKind};
  ReadInts(line, fields, 6);
}

void ReadCounterUnit(ResourceRecord& r, const char* line) {
  char name[KEYWORD_LINE_SIZE];
  KeywordValues v = ValuesAfterKeyword(line);
  // The name buffer is not preset, so nothing may read it unless a word was found; without one the
  // value is left alone too.
  if (!ReadValueWord(&v, name, sizeof name)) return;
  CopyBounded(r.counterUnit, name, sizeof r.counterUnit);
  ReadValueInt(&v, &r.counterValue);
}

void ReadVectors(ResourceRecord& r, const char* line) {
  KeywordValues v = ValuesAfterKeyword(line);
  for (float& f : r.vectors) ReadValueFloat(&v, &f);
}

void ReadDescription(ResourceRecord& r, const char* line) {
  char text[KEYWORD_LINE_SIZE];
  ReadLineWord(line, text, sizeof text);
  if (text[0] == '\0') return;
  CopyBounded(r.description, text, sizeof r.description);
  // The text is read as a single word, so the mission writes underscores for spaces: Heavy_Tank
  // becomes Heavy Tank.
  for (char* p = r.description; *p; ++p)
    if (*p == '_') *p = ' ';
}

void ReadShotCount(ResourceRecord& r, const char* line) {
  KeywordValues v = ValuesAfterKeyword(line);
  for (int32_t& n : r.shotCount) ReadValueInt(&v, &n);
}

void ReadOrdnance(ResourceRecord& r, const char* line) {
  char name[KEYWORD_LINE_SIZE] = "";
  // The slot comes last on the line, so everything is held in locals until it is known. A line
  // with a name and only 50 10 goes to slot 0 with value 50, damage 10, sound and range 0, and
  // cost 100.
  int32_t a = 0, bb = 0, c = 0, d = 0, cost = 100, slot = 0;
  KeywordValues v = ValuesAfterKeyword(line);
  ReadValueWord(&v, name, sizeof name);
  int32_t* fields[] = {&a, &bb, &c, &d, &cost, &slot};
  for (int32_t* f : fields) ReadValueInt(&v, f);
  if (slot < 0 || slot >= ORDNANCE_SLOTS) return;
  CopyBounded(r.ordnanceNames[slot], name, ORDNANCE_NAME_SIZE);
  r.ordnanceValue[slot] = a;
  r.ordnanceDamage[slot] = bb;
  r.ordnanceSound[slot] = c;
  r.ordnanceRange[slot] = d;
  r.ordnanceCost[slot] = cost;
}

// Writes into the same ordnanceNames array as ReadOrdnance, but with the slot straight after the
// name and with its own limit. Naming a slot that an ordnance line filled replaces the name and
// leaves that line's values.
void ReadLinkTo(ResourceRecord& r, const char* line) {
  char name[KEYWORD_LINE_SIZE] = "";
  int32_t slot = 0, x = 0, y = 0;
  KeywordValues v = ValuesAfterKeyword(line);
  ReadValueWord(&v, name, sizeof name);
  int32_t* fields[] = {&slot, &x, &y};
  for (int32_t* f : fields) ReadValueInt(&v, f);
  if (slot < 0 || slot >= ORDNANCE_NAME_SLOTS) return;
  CopyBounded(r.ordnanceNames[slot], name, ORDNANCE_NAME_SIZE);
  r.linkToX[slot] = x;
  r.linkToY[slot] = y;
}

void ReadGroundTrail(ResourceRecord& r, const char* line) {
  char first[KEYWORD_LINE_SIZE] = "";
  char second[KEYWORD_LINE_SIZE] = "";
  KeywordValues v = ValuesAfterKeyword(line);
  ReadValueWord(&v, first, sizeof first);
  ReadValueWord(&v, second, sizeof second);
  ReadValueInt(&v, &r.trailValue);
  // Both trails are cleared, so a name that is missing or not found leaves no trail instead of an
  // older one.
  r.groundTrail = 0;
  r.groundTrail2 = 0;
  int32_t a = FindResourceByName(first);
  int32_t bb = FindResourceByName(second);
  // Stored as the index plus one, so that 0 can mean no trail: resource 7 is kept as 8, and
  // readers must subtract one.
  if (a > 0) r.groundTrail = a + 1;
  if (bb > 0) r.groundTrail2 = bb + 1;
}

// Uses the same plus-one form as the ground trail and also writes trailValue, so when a block has
// both keywords the later number stands for both.
void ReadAirTrail(ResourceRecord& r, const char* line) {
  char name[KEYWORD_LINE_SIZE] = "";
  KeywordValues v = ValuesAfterKeyword(line);
  ReadValueWord(&v, name, sizeof name);
  r.airTrail = 1 + FindResourceByName(name);
  ReadValueInt(&v, &r.trailValue);
}

void ReadFireDamage(ResourceRecord& r, const char* line) {
  char first[KEYWORD_LINE_SIZE] = "";
  char second[KEYWORD_LINE_SIZE] = "";
  int32_t n = 0, a = 0, bb = 0, c = 0, d = 0;
  KeywordValues v = ValuesAfterKeyword(line);
  ReadValueInt(&v, &n);
  ReadValueWord(&v, first, sizeof first);
  int32_t* fields[] = {&a, &bb, &c, &d};
  for (int32_t* f : fields) ReadValueInt(&v, f);
  ReadValueWord(&v, second, sizeof second);
  int32_t named = FindResourceByName(first);
  if (named <= 0) return;
  // A negative number names a stage too: -1 is stage 0 and -3 is stage 2. Counting from -1 gives
  // stage 0 a negative form, and the subtraction cannot overflow even for the lowest integer.
  int32_t stage = n >= 0 ? n : -1 - n;
  if (stage < 0 || stage >= DAMAGE_STAGES) return;
  // The sign of the line's number is carried over to the stored index, so 2 with resource 7 stores
  // 7 in stage 2, while -3 stores -7 there. The index has to fit in 16 bits.
  r.damageStageResource[stage] = static_cast<int16_t>(n < 0 ? -named : named);
  // The four numbers are dealt out alternately: the first and third go to the A pair, the second
  // and fourth to the B pair.
  r.damageStageValuesA[stage][0] = a;
  r.damageStageValuesA[stage][1] = c;
  r.damageStageValuesB[stage][0] = bb;
  r.damageStageValuesB[stage][1] = d;
  int32_t last = FindResourceByName(second);
  r.damageStageResource2[stage] = static_cast<int16_t>(last > 0 ? last : 0);
  // The count follows the line just read, not the highest stage so far, so stages are expected in
  // rising order.
  r.damageStageCount = stage + 1;
}

void ReadDamageLink(ResourceRecord& r, const char* line) {
  char name[KEYWORD_LINE_SIZE] = "";
  ReadLineWord(line, name, sizeof name);
  int32_t index = FindResourceByName(name);
  // Resources are tried first, so a name that is both a resource and a particle script links to
  // the resource. A name that is neither stores 0 and drops any earlier link.
  if (index == 0) {
    int32_t script = FindParticleScript(name);
    index = script != 0 ? static_cast<int32_t>(static_cast<uint32_t>(script) | kParticleLinkFlag) : 0;
  }
  r.damageLink = index;
  // The stage arrays hold six: the count stops there, so no reader indexes past them.
  if (r.damageStageCount < DAMAGE_STAGES) ++r.damageStageCount;
}

void ReadNamedWordValue(const char* line, int32_t* field, const WordValue* table, int32_t count) {
  char word[KEYWORD_LINE_SIZE] = "";
  ReadLineWord(line, word, sizeof word);
  *field = ExactWordValue(word, table, count, *field);
}

void ReadSwimmerOrClimber(const ResourceBlock* b, int32_t* field, const char* line) {
  // Ignored for the mission's first resource.
  if (b->record == 0) return;
  char name[KEYWORD_LINE_SIZE] = "";
  ReadLineWord(line, name, sizeof name);
  *field = FindNetworkBlockResource(name);
}

}  // namespace

// gParsePlayer counts from 1 and the per-player lookup from 0, so player 3 searches as 2. With
// gParsePlayer at 0, or in a single-player game, the search is by name alone.
int32_t FindBlockResource(const char* name) {
  if (!IsSinglePlayerGame() && gParsePlayer - 1 >= 0) return FindResourceByNameForPlayer(name, gParsePlayer - 1);
  return FindResourceByName(name);
}

// Differs from FindBlockResource only in its condition, which tests gNetMode directly.
int32_t FindNetworkBlockResource(const char* name) {
  if (gNetMode != 0 && gParsePlayer - 1 >= 0) return FindResourceByNameForPlayer(name, gParsePlayer - 1);
  return FindResourceByName(name);
}

void ReadLineWord(const char* line, char* out, int32_t size) {
  // Emptied first, so a line without a word yields an empty string and callers need not preset
  // their buffers. The size must be at least 1.
  out[0] = '\0';
  KeywordValues v = ValuesAfterKeyword(line);
  ReadValueWord(&v, out, size);
}

void ReadCenterLine(ResourceBlock* b, const char* line) {
  ResourceRecord& r = Current(b);
  // Number 0 is the main graphic's centre and 1 up to RESOURCE_LINKS - 1 are those of links. The
  // start value -1 matches neither, so a bare line changes nothing, while coordinates left out
  // after a valid number become 0.
  int32_t n = -1, x = 0, y = 0, z = 0;
  int32_t* fields[] = {&n, &x, &y, &z};
  ReadInts(line, fields, 4);
  if (n == 0) {
    r.centerX = x;
    r.centerY = y;
    r.centerZ = z;
  } else if (n >= 1 && n < RESOURCE_LINKS) {
    r.linkCenterX[n] = x;
    r.linkCenterY[n] = y;
    r.linkCenterZ[n] = z;
  }
}

void ReadArmorLine(ResourceBlock* b, const char* line) { ReadInt(line, &Current(b).armor); }
void ReadMoveSoundLine(ResourceBlock* b, const char* line) { ReadInt(line, &Current(b).moveSound); }
void ReadAnimSpawnLine(ResourceBlock* b, const char* line) { Current(b).animSpawn = NameIndex(line); }
void ReadObjZoomLine(ResourceBlock* b, const char* line) { ReadFloat(line, &Current(b).objZoom); }

void ReadParticleLine(ResourceBlock* b, const char* line) {
  ResourceRecord& r = Current(b);
  char script[KEYWORD_LINE_SIZE] = "";
  char object[KEYWORD_LINE_SIZE] = "";
  KeywordValues v = ValuesAfterKeyword(line);
  ReadValueWord(&v, script, sizeof script);
  ReadValueWord(&v, object, sizeof object);
  r.particleScript = FindParticleScript(script);
  r.particleResource = FindResourceByName(object);
  // A particle line also sets the armor, overriding an ARMOR line above it; one below it still
  // takes effect.
  r.armor = 100;
}

// The caller passes an id from FindFullBlockKeyword and the whole line; each reader then skips the
// keyword itself. The record must exist by then, since r is bound before the id is looked at.
void ReadFullBlockValueLine(ResourceBlock* b, int32_t id, const char* line) {
  ResourceRecord& r = Current(b);
  if (id >= BK_TERRAIN_FIRST && id <= BK_TERRAIN_LAST) {
    // The id's distance from the first terrain id is the array index: RIVER, at plus 11, fills
    // terrainFactors[11].
    ReadFloat(line, &r.terrainFactors[id - BK_TERRAIN_FIRST]);
    return;
  }
  char word[KEYWORD_LINE_SIZE] = "";
  switch (id) {
    case BK_BUILDING_LIST:
      ReadLineWord(line, word, sizeof word);
      r.buildingList = FindBuildListByName(word);
      break;
    case BK_FIRE_EFFECT: r.fireEffect = NameIndex(line); break;
    case BK_TYPE:
      ReadLineWord(line, word, sizeof word);
      ApplyResourceTypeWord(&r, word);
      break;
    case BK_OBJALIAS: ReadInt(line, &r.objAlias); break;
    case BK_PARTICLE: ReadParticleLine(b, line); break;
    case BK_ALTDELTA: ReadAltDelta(r, line); break;
    case BK_SPEED: ReadFloat(line, &r.speed); break;
    case BK_OBJZOOM: ReadFloat(line, &r.objZoom); break;
    case BK_OBJECTMASK: {
      ReadLineWord(line, word, sizeof word);
      int32_t mask = FindBlockResource(word);
      // A name that finds nothing, or the resource at index 0, keeps the mask already set.
      if (mask > 0) r.objectMask = mask;
      break;
    }
    case BK_BUILDPOS: ReadBuildPos(r, line); break;
    case BK_SHIELD: {
      int32_t* fields[] = {&r.shield[0], &r.shield[1]};
      ReadInts(line, fields, 2);
      break;
    }
    case BK_MOVESOUND: ReadInt(line, &r.moveSound); break;
    case BK_RESPONSE:
      ReadLineWord(line, word, sizeof word);
      r.responseClass = SpeechClassFromName(word);
      break;
    case BK_AIR_AMMO: ReadInt(line, &r.airAmmo); break;
    case BK_FUELBURN: {
      int32_t* fields[] = {&r.fuelBurn, &r.fuelBurn2};
      ReadInts(line, fields, 2);
      break;
    }
    case BK_ROEFLAG: ReadNamedWordValue(line, &r.roeClass, kRoeWords, CountOf(kRoeWords)); break;
    case BK_SUPPLIES: ReadInt(line, &r.supplies); break;
    case BK_SUPPLY_STORAGE: ReadInt(line, &r.supplyStorage); break;
    case BK_SUPPLYLINE: ReadSupplyLine(r, line); break;
    case BK_ROTATELINK: ReadInt(line, &r.rotateLink); break;
    case BK_LIGHT: ReadLight(r, line); break;
    case BK_PRIMARY_COMMAND:
      ReadNamedWordValue(line, &r.primaryCommand, kCommandWords, CountOf(kCommandWords));
      break;
    case BK_COUNTER_UNIT: ReadCounterUnit(r, line); break;
    case BK_VECTORS: ReadVectors(r, line); break;
    case BK_VISUAL_RANGE: ReadInt(line, &r.visualRange); break;
    case BK_STEALTH_FACTOR: ReadInt(line, &r.stealthFactor); break;
    case BK_DESC: ReadDescription(r, line); break;
    case BK_SHOTCOUNT: ReadShotCount(r, line); break;
    case BK_ARMOR: ReadInt(line, &r.armor); break;
    case BK_BUILD_TERRAIN:
      ReadNamedWordValue(line, &r.buildTerrain, kBuildTerrainWords, CountOf(kBuildTerrainWords));
      break;
    case BK_ORDINANCE: ReadOrdnance(r, line); break;
    case BK_LINKTO: ReadLinkTo(r, line); break;
    case BK_ALLPASS: {
      float value = 0.0f;
      KeywordValues v = ValuesAfterKeyword(line);
      // Applied only when a number was read, so a bare ALLPASS does not pass on the 0 that value
      // starts with.
      if (ReadValueFloat(&v, &value)) ApplyAllPass(&r, value);
      break;
    }
    case BK_SWIMMEROBJECT: ReadSwimmerOrClimber(b, &r.swimmerResource, line); break;
    case BK_CLIMBEROBJECT: ReadSwimmerOrClimber(b, &r.climberResource, line); break;
    case BK_2DFRAMES: ReadInt(line, &r.frameCount); break;
    case BK_ANIMSPAWN: r.animSpawn = NameIndex(line); break;
    case BK_DEPLOYMENT: {
      int32_t* fields[] = {&r.deploymentA, &r.deploymentB, &r.deploymentC};
      ReadInts(line, fields, 3);
      break;
    }
    case BK_CENTER: ReadCenterLine(b, line); break;
    case BK_GROUNDTRAIL: ReadGroundTrail(r, line); break;
    case BK_WAKETRAIL: r.wakeTrail = 1 + NameIndex(line); break;
    case BK_AIRTRAIL: ReadAirTrail(r, line); break;
    case BK_FRAGFLAGS: ReadInt(line, &r.fragFlags); break;
    case BK_FIREDAMAGE: ReadFireDamage(r, line); break;
    case BK_DAMAGELINK: ReadDamageLink(r, line); break;
    // Ids without a case here, such as those of the graphic keywords, leave the record unchanged.
    default: break;
  }
}
