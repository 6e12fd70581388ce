/*
 * Reads the current tile set's resource file into the global resource records and the package
 * tables. LoadGlobalResourceFile releases the earlier data and opens the file, and ReadFile sends
 * each top-level word to a reader that takes its block from the same KeywordFile. Inside a
 * resource block the first graphic line creates the record, later graphics link to it, and value
 * lines write into it. NoteLine keeps the current file and line as text, which the error messages
 * append.
 */
#include "global_resource_file.h"

#include <cstdio>
#include <cstring>

#include "mission/keyword_file.h"
#include "mission_packages.h"
#include "platform/graphics/cammo.h"
#include "platform/memory.h"
#include "platform/program_exit.h"
#include "platform/graphics/targa.h"
#include "world/objects/global_resources.h"
#include "world/objects/graphic_word.h"
#include "world/loading_progress.h"
#include "world/objects/resource_record.h"
#include "world/objects/resource_store.h"
#include "world/map/tile_store.h"
#include "world/unit_groups.h"

namespace {

const char* const kFileNames[] = {
    "data\\maps\\global.res",
    "data\\maps\\desert.res",
    "data\\maps\\snow.res",
    "data\\maps\\jungle.res",
};

// TOP_SKIPPED differs from TOP_NONE in that its word opens a block whose body has to be read past;
// a TOP_NONE line stands alone.
enum TopWord : int32_t {
  TOP_NONE = 0,
  TOP_ENEMY_PACKAGES,
  TOP_BASE_PACKAGES,
  TOP_CAMMOTEXTURE,
  TOP_PACKAGE,
  TOP_SKIPPED,
  TOP_RESOURCE,
};

const KeywordEntry kTopWords[] = {
    {"ENEMY_PACKAGES", KEYWORD_EXACT, TOP_ENEMY_PACKAGES},
    {"BASE_PACKAGES", KEYWORD_EXACT, TOP_BASE_PACKAGES},
    {"CAMMOTEXTURE", KEYWORD_EXACT, TOP_CAMMOTEXTURE},
    {"PACKAGE_RESOURCE", KEYWORD_SUBSTRING, TOP_PACKAGE},
    {"GENERIC_RESOURCE", KEYWORD_SUBSTRING, TOP_SKIPPED},
    {"TRAIL_RESOURCE", KEYWORD_SUBSTRING, TOP_SKIPPED},
    {"SMOKE_RESOURCE", KEYWORD_SUBSTRING, TOP_SKIPPED},
    {"WORLD_RESOURCE", KEYWORD_SUBSTRING, TOP_RESOURCE},
    {"UNIQUE_RESOURCE", KEYWORD_SUBSTRING, TOP_RESOURCE},
    {"BARRIER_RESOURCE", KEYWORD_SUBSTRING, TOP_RESOURCE},
};

// Terrain words use their factor index 0..15 as id, so the other ids start at 100 and "no match"
// is -1, because 0 is a real id. In the table below, a word that contains another stands before
// it, as VISUAL_RANGE before RANGE and OCEAN_BEACH before OCEAN.
enum BlockWord : int32_t {
  BW_NONE = -1,
  BW_LINKEDRESOURCE = 100,
  BW_TYPE,
  BW_SPEED,
  BW_VISUAL_RANGE,
  BW_STEALTH_FACTOR,
  BW_RANGE,
  BW_ORDINANCE,
  BW_ALLPASS,
  BW_THERMOFIELD,
  BW_ICON,
  BW_GRAPHIC_3DFILE,
  BW_GRAPHIC_2DSPTANIM,
  BW_GRAPHIC_2DANIM,
  BW_GRAPHIC_2DFILE,
  BW_GRAPHIC_2DDIRFILE,
  BW_GRAPHIC_2DTRANS2ANIM,
  BW_GRAPHIC_2DTRANSANIM,
  BW_GRAPHIC_2DTRANSFILE,
  // 0..15: the terrain factor of that index.
};

// The file's own terrain words: GRAVEL at 4 and OILFIELD at 15, where the
// mission file has other words.
const KeywordEntry kBlockWords[] = {
    {"LINKEDRESOURCE", KEYWORD_EXACT, BW_LINKEDRESOURCE},
    {"TYPE", KEYWORD_SUBSTRING, BW_TYPE},
    {"SPEED", KEYWORD_SUBSTRING, BW_SPEED},
    {"VISUAL_RANGE", KEYWORD_SUBSTRING, BW_VISUAL_RANGE},
    {"STEALTH_FACTOR", KEYWORD_SUBSTRING, BW_STEALTH_FACTOR},
    {"RANGE", KEYWORD_SUBSTRING, BW_RANGE},
    {"ORDINANCE", KEYWORD_SUBSTRING, BW_ORDINANCE},
    {"ALLPASS", KEYWORD_SUBSTRING, BW_ALLPASS},
    {"PASSABLE", KEYWORD_SUBSTRING, 0},
    {"NOPASS", KEYWORD_SUBSTRING, 1},
    {"AIRPASS", KEYWORD_SUBSTRING, 2},
    {"PAVEMENT", KEYWORD_SUBSTRING, 3},
    {"GRAVEL", KEYWORD_SUBSTRING, 4},
    {"ROCKS", KEYWORD_SUBSTRING, 5},
    {"HARD_DIRT", KEYWORD_SUBSTRING, 6},
    {"SOFT_DIRT", KEYWORD_SUBSTRING, 7},
    {"SOFT_SAND", KEYWORD_SUBSTRING, 8},
    {"OCEAN_BEACH", KEYWORD_SUBSTRING, 9},
    {"OCEAN", KEYWORD_SUBSTRING, 10},
    {"RIVER", KEYWORD_SUBSTRING, 11},
    {"STREAM", KEYWORD_SUBSTRING, 12},
    {"HARD_SNOW", KEYWORD_SUBSTRING, 13},
    {"SOFT_SNOW", KEYWORD_SUBSTRING, 14},
    {"OILFIELD", KEYWORD_SUBSTRING, 15},
    {"THERMOFIELD", KEYWORD_SUBSTRING, BW_THERMOFIELD},
    {"3DFILE", KEYWORD_SUBSTRING, BW_GRAPHIC_3DFILE},
    {"2DSPTANIM", KEYWORD_SUBSTRING, BW_GRAPHIC_2DSPTANIM},
    {"2DANIM", KEYWORD_SUBSTRING, BW_GRAPHIC_2DANIM},
    {"2DFILE", KEYWORD_SUBSTRING, BW_GRAPHIC_2DFILE},
    {"2DDIRFILE", KEYWORD_SUBSTRING, BW_GRAPHIC_2DDIRFILE},
    {"2DTRANS2ANIM", KEYWORD_SUBSTRING, BW_GRAPHIC_2DTRANS2ANIM},
    {"2DTRANSANIM", KEYWORD_SUBSTRING, BW_GRAPHIC_2DTRANSANIM},
    {"2DTRANSFILE", KEYWORD_SUBSTRING, BW_GRAPHIC_2DTRANSFILE},
    {"ICON", KEYWORD_SUBSTRING, BW_ICON},
};

// The words are searched for as substrings and the first hit wins, so order matters:
// LODGETRANSPORT must stand before TRANSPORT, which it contains.
struct TypeWord {
  const char* word;
  int32_t type;
};

// The file's TYPE words in the order they are tried: no LANDBASE or
// LANDBARRIER, so "LANDBASE" is LAND here.
const TypeWord kTypeWords[] = {
    {"GENERIC", RESOURCE_GENERIC},
    {"LAND", RESOURCE_LAND},
    {"SEA", RESOURCE_SEA},
    {"AIR", RESOURCE_AIR},
    {"SPECOPS", RESOURCE_SPECOPS},
    {"BUILDING", RESOURCE_BUILDING},
    {"SATELLITE", RESOURCE_SATELLITE},
    {"PROJECTILE", RESOURCE_PROJECTILE},
    {"BRIDGE", RESOURCE_BRIDGE},
    {"LARGEMISSILE", RESOURCE_LARGEMISSILE},
    {"GUIDEDMISSILE", RESOURCE_GUIDEDMISSILE},
    {"SUPPLY", RESOURCE_SUPPLY},
    {"LODGETRANSPORT", RESOURCE_LODGETRANSPORT},
    {"TRANSPORT", RESOURCE_TRANSPORT},
    {"BARRIER", RESOURCE_BARRIER},
    {"ELECWAR", RESOURCE_ELECWAR},
    {"MORALE", RESOURCE_MORALE},
    {"SMALLBULLET", RESOURCE_SMALLBULLET},
};

constexpr int32_t kNoRecord = -1;

// What the lines of one block share while it is read. The record is held as an index, and graphics
// together with record tells a block that has no graphic yet (0, none) from one that was refused
// (above 0, none).
struct ResourceBlock {
  char name[KEYWORD_LINE_SIZE] = "";
  int32_t record = kNoRecord;  // gGlobalResources index once the first graphic made one
  int32_t graphics = 0;        // graphic lines tried
  char maskFile[RESOURCE_FILE_NAME_LIMIT + 1] = "";
};

const char* gFileName = "";

void NoteLine(const KeywordFile& kf) {
  char where[GLOBAL_RESOURCE_SOURCE_SIZE];
  std::snprintf(where, sizeof where, "\n(%s, line %d)", gFileName, kf.lineNumber);
  SetGlobalResourceSource(where);
}

bool IsEnd(const char* word) { return std::strstr(word, "END_RESOURCE") != nullptr; }

// Consumes the body up to END_RESOURCE so that its lines are not taken for top-level words; the
// end of the file stops it as well.
void SkipBlock(KeywordFile* kf) {
  char line[KEYWORD_LINE_SIZE], word[KEYWORD_LINE_SIZE];
  while (ReadKeywordStatement(kf, line, sizeof line, word, sizeof word))
    if (IsEnd(word)) return;
}

// Takes the first table word found anywhere in the text; a word that matches none becomes GENERIC.
int32_t TypeOfWord(const char* word) {
  for (const TypeWord& t : kTypeWords)
    if (std::strstr(word, t.word) != nullptr) return t.type;
  return RESOURCE_GENERIC;
}

void ReadOrdnanceLine(ResourceRecord& r, const char* line) {
  char name[KEYWORD_LINE_SIZE] = "";
  int32_t a = 0, b = 0, c = 0, d = 0, cost = 100, slot = 0;
  KeywordValues v = ValuesAfterKeyword(line);
  ReadValueWord(&v, name, sizeof name);
  // This array is the order of the numbers on the line: value, damage, sound, range, cost, slot.
  // As the slot comes last, the others wait in locals until it is known.
  int32_t* fields[] = {&a, &b, &c, &d, &cost, &slot};
  for (int32_t* f : fields) ReadValueInt(&v, f);
  // The slot comes from the file and indexes six arrays of the record, so a bad one is reported
  // and the whole line is left out, with the record unchanged.
  if (slot < 0 || slot >= ORDNANCE_SLOTS) {
    ShowMessageBox("Ordinance %s: slot %d is not 0..%d.%s", name, slot, ORDNANCE_SLOTS - 1,
                   GlobalResourceSource());
    return;
  }
  CopyBounded(r.ordnanceNames[slot], name, ORDNANCE_NAME_SIZE);
  r.ordnanceValue[slot] = a;
  r.ordnanceDamage[slot] = b;
  r.ordnanceSound[slot] = c;
  r.ordnanceRange[slot] = d;
  r.ordnanceCost[slot] = cost;
}

// Applies one value line to an existing record; the caller checks that the block has made one.
void ReadRecordLine(ResourceRecord& r, int32_t id, const char* line) {
  KeywordValues v = ValuesAfterKeyword(line);
  char word[KEYWORD_LINE_SIZE] = "";
  float f = 0.0f;
  // The id is itself the array index here: GRAVEL has id 4, so its number goes to
  // terrainFactors[4]. A line without a readable number keeps the old factor.
  if (id >= 0 && id < TERRAIN_TYPES) {
    if (ReadValueFloat(&v, &f)) r.terrainFactors[id] = f;
    return;
  }
  switch (id) {
    case BW_LINKEDRESOURCE: r.linkedFrom = 1; break;
    case BW_TYPE:
      r.type = RESOURCE_GENERIC;
      if (ReadValueWord(&v, word, sizeof word)) r.type = TypeOfWord(word);
      break;
    case BW_SPEED: ReadValueFloat(&v, &r.speed); break;
    case BW_VISUAL_RANGE: ReadValueInt(&v, &r.visualRange); break;
    case BW_STEALTH_FACTOR: ReadValueInt(&v, &r.stealthFactor); break;
    case BW_RANGE:
      // RANGE covers slots 0 to 3 in one line. ORDINANCE writes the range of its own slot too, so
      // whichever line comes later in the block decides.
      for (int32_t slot = 0; slot < 4; ++slot) ReadValueInt(&v, &r.ordnanceRange[slot]);
      break;
    case BW_ORDINANCE: ReadOrdnanceLine(r, line); break;
    case BW_ALLPASS:
      // This overwrites all the factors, so a single terrain line takes effect only when it stands
      // after ALLPASS.
      if (ReadValueFloat(&v, &f))
        for (float& factor : r.terrainFactors) factor = f;
      break;
    // A seventeenth factor that nothing reads: read and dropped, as the
    // record holds sixteen.
    case BW_THERMOFIELD: break;
    default: break;
  }
}

// The -1 result is also how ReadResourceBlock tells graphic lines from the rest: a graphic keyword
// missing here would be handed on as a value line.
int32_t GraphicKindOf(int32_t id) {
  switch (id) {
    case BW_GRAPHIC_3DFILE: return GRAPHIC_KIND_MODEL;
    case BW_GRAPHIC_2DSPTANIM: return GRAPHIC_KIND_DIRECTION_SET;
    case BW_GRAPHIC_2DANIM: return GRAPHIC_KIND_ANIM;
    case BW_GRAPHIC_2DFILE:
    case BW_GRAPHIC_2DDIRFILE: return GRAPHIC_KIND_FILE;
    case BW_GRAPHIC_2DTRANS2ANIM: return GRAPHIC_KIND_TRANS2_ANIM;
    case BW_GRAPHIC_2DTRANSANIM: return GRAPHIC_KIND_TRANS_ANIM;
    case BW_GRAPHIC_2DTRANSFILE: return GRAPHIC_KIND_TRANS_FILE;
    default: return -1;
  }
}

// The first graphic of a block makes its record and later ones are attached to that record as
// links.
void ReadGraphicLine(ResourceBlock* b, int32_t id, const char* line) {
  // A second 2DDIRFILE, or any graphic after the table refused the block.
  if (id == BW_GRAPHIC_2DDIRFILE && b->graphics > 0) return;
  if (b->graphics > 0 && b->record == kNoRecord) return;
  char file[KEYWORD_LINE_SIZE] = "";
  int32_t frame = 1;
  KeywordValues v = ValuesAfterKeyword(line);
  // A line without a file name returns before the count goes up, so the next graphic can still be
  // the block's first.
  if (!ReadValueWord(&v, file, sizeof file)) return;
  if (id == BW_GRAPHIC_2DSPTANIM) ReadValueInt(&v, &frame);
  if (id == BW_GRAPHIC_2DTRANSFILE) ReadValueWord(&v, b->maskFile, sizeof b->maskFile);
  const int32_t kind = GraphicKindOf(id);
  // The count rises even if no record comes back. That marks the block as refused, and its later
  // graphics are dropped instead of one of them becoming the main record.
  if (b->graphics++ == 0) {
    const int32_t r = AddGlobalResource(file, kind, 0, b->name, frame, b->maskFile);
    b->record = r >= 0 && r < GLOBAL_RESOURCE_SLOTS ? r : kNoRecord;
  } else {
    // The owner's index travels with the flag in one argument: for record 12 it is 12 |
    // RESOURCE_LINK_FLAG, where a main graphic passes 0.
    AddGlobalResource(file, kind, static_cast<uint32_t>(b->record) | RESOURCE_LINK_FLAG, b->name, frame, b->maskFile);
  }
}

void ReadIconLine(ResourceBlock* b, const char* line) {
  // The icon is stored in the record, so an ICON line has to follow a graphic line that made one.
  if (b->record == kNoRecord) {
    ShowMessageBox("Resource Must Be Generated First.%s", GlobalResourceSource());
    return;
  }
  char file[KEYWORD_LINE_SIZE] = "";
  KeywordValues v = ValuesAfterKeyword(line);
  if (!ReadValueWord(&v, file, sizeof file)) return;
  if (TargaFileExists(file) == 0) FatalError("Bad Targa Filename %s%s", file, GlobalResourceSource());
  ResourceRecord& r = gGlobalResources[b->record];
  // A second ICON line replaces the first, so the old pixels are released before the load fills
  // the image again.
  FreeMemory(r.icon.pixels);
  LoadTarga(file, &r.icon);
}

void ReadResourceBlock(KeywordFile* kf, const char* headerLine) {
  ResourceBlock b;
  KeywordValues v = ValuesAfterKeyword(headerLine);
  ReadValueWord(&v, b.name, sizeof b.name);
  // Starts the block with no camouflage slot chosen, whatever was selected before it.
  gCurrentCammo = -1;
  char line[KEYWORD_LINE_SIZE], word[KEYWORD_LINE_SIZE];
  while (ReadKeywordStatement(kf, line, sizeof line, word, sizeof word)) {
    if (IsEnd(word)) return;
    NoteLine(*kf);
    // Lines are sorted by id: graphics, then the icon, then values. Values that stand before the
    // block's first graphic have no record to go to and are ignored.
    const int32_t id = FindKeyword(word, kBlockWords, sizeof kBlockWords / sizeof kBlockWords[0], BW_NONE);
    if (id == BW_NONE) continue;
    if (GraphicKindOf(id) >= 0) ReadGraphicLine(&b, id, line);
    else if (id == BW_ICON) ReadIconLine(&b, line);
    else if (b.record != kNoRecord) ReadRecordLine(gGlobalResources[b.record], id, line);
  }
}

// The name is read here only for the messages; ReadGlobalPackageBlock gets the same header line
// and does the reading. Both limits are reported and the file goes on.
void ReadPackage(KeywordFile* kf, const char* headerLine) {
  char name[KEYWORD_LINE_SIZE] = "";
  KeywordValues v = ValuesAfterKeyword(headerLine);
  ReadValueWord(&v, name, sizeof name);
  const PackageBlockResult result = ReadGlobalPackageBlock(kf, headerLine);
  if (result.tableFull)
    ShowMessageBox("Package %s: the file holds more than %d packages.%s", name, PACKAGE_SLOTS - PACKAGE_RESERVED,
                   GlobalResourceSource());
  if (result.droppedMembers > 0)
    ShowMessageBox("Package %s: more than %d entries, %d left out.%s", name, PACKAGE_MEMBERS, result.droppedMembers,
                   GlobalResourceSource());
}

// The line holds two file words and then the slot number, in that order.
void ReadCammoLine(const char* line) {
  char pattern[KEYWORD_LINE_SIZE] = "", companion[KEYWORD_LINE_SIZE] = "";
  int32_t slot = 0;
  KeywordValues v = ValuesAfterKeyword(line);
  ReadValueWord(&v, pattern, sizeof pattern);
  ReadValueWord(&v, companion, sizeof companion);
  ReadValueInt(&v, &slot);
  SetCammoTextureNames(pattern, companion, slot);
}

// Each block reader moves kf past its own END_RESOURCE, so the loop always resumes at a top-level
// line.
void ReadFile(KeywordFile* kf) {
  char line[KEYWORD_LINE_SIZE], word[KEYWORD_LINE_SIZE];
  while (ReadKeywordStatement(kf, line, sizeof line, word, sizeof word)) {
    NoteLine(*kf);
    switch (FindKeyword(word, kTopWords, sizeof kTopWords / sizeof kTopWords[0], TOP_NONE)) {
      // Marks where the enemy packages begin: if gPackageCount is 30 at this line, the start is 30
      // and the packages before it lie below that index.
      case TOP_ENEMY_PACKAGES: gEnemyPackageStart = gPackageCount; break;
      case TOP_CAMMOTEXTURE: ReadCammoLine(line); break;
      case TOP_PACKAGE: ReadPackage(kf, line); break;
      case TOP_SKIPPED:
        gCurrentCammo = -1;
        SkipBlock(kf);
        break;
      case TOP_RESOURCE: ReadResourceBlock(kf, line); break;
      default: break;  // BASE_PACKAGES and every other line
    }
  }
}

}  // namespace

const char* GlobalResourceFileName(int32_t tileSet) {
  return kFileNames[tileSet >= 0 && tileSet < 4 ? tileSet : 0];
}

// The order matters: old allocations with the tag go first, then the tag is set so that whatever
// is allocated during the read can be released the same way next time. Both ways out restore the
// caller's tag.
int32_t LoadGlobalResourceFile() {
  FreeMemoryWithTag(ALLOC_TAG_RESOURCES);
  const uint32_t previousTag = GetAllocTag();
  SetAllocTag(ALLOC_TAG_RESOURCES);
  gCurrentCammo = -1;
  ShowLoadingScreen("Loading Global Resources....");
  // A file without an ENEMY_PACKAGES line leaves the start at 0.
  gEnemyPackageStart = 0;
  FreePackageTables();
  // NoteLine prints this name, so it has to be set before any line is read.
  gFileName = GlobalResourceFileName(gTileSet);
  SetGlobalResourceSource("");
  KeywordFile kf;
  if (!OpenKeywordFile(&kf, gFileName)) {
    ShowMessageBox("No Global Resource File Found!");
    SetAllocTag(previousTag);
    return 1;
  }
  ReadFile(&kf);
  CloseKeywordFile(&kf);
  // Without this, later messages would still name the last line read from the file.
  SetGlobalResourceSource("");
  // Waits for the end of the file, when all the resources and packages it defines are in place.
  ResolvePackageMemberTypes();
  SetAllocTag(previousTag);
  return 0;
}
