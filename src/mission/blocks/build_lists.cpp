/*
 * Keeps build lists in two flat tables: a list is a name with a first index and a count into one
 * shared entry table. ReadBuildListBlock appends a block's entries and then the list that covers
 * them, still holding names as text. ResolveBuildLists later turns those names into resource or
 * package indices, so it has to run after both are defined and before the resolved values are
 * used. Reading only appends, so ClearBuildLists must come before a new mission's blocks.
 */
#include "build_lists.h"

#include <cstring>

#include "mission/keyword_file.h"
#include "mission/mission_header.h"
#include "mission_packages.h"
#include "world/build_entries.h"
#include "world/objects/resource_record.h"
#include "net/net_services.h"
#include "mission/shell_services.h"

BuildListRecord gBuildLists[BUILD_LIST_SLOTS];
int32_t gBuildListCount;
BuildEntryRecord gBuildEntries[BUILD_ENTRY_SLOTS];
int32_t gBuildEntryCount;

namespace {

const struct {
  const char* word;
  int32_t mode;
} kModes[] = {
    {"SPAWNED", BUILD_MODE_SPAWNED},     {"T_SPAWNED", BUILD_MODE_T_SPAWNED}, {"C_SPAWNED", BUILD_MODE_C_SPAWNED},
    {"P_SPAWNED", BUILD_MODE_P_SPAWNED}, {"W_SPAWNED", BUILD_MODE_W_SPAWNED}, {"A_BUILD", BUILD_MODE_A_BUILD},
    {"REPLACE", BUILD_MODE_REPLACE},     {"BUILD", BUILD_MODE_BUILD},         {"REPAIR", BUILD_MODE_REPAIR},
};

// Reads one BUILDRESOURCE line into the next entry; false when it is not kept.
bool ReadBuildEntry(const char* line, BuildEntryRecord* e) {
  // A line that is not kept leaves gBuildEntryCount alone, so the next line reuses this slot and
  // must not inherit its contents.
  std::memset(e, 0, sizeof *e);
  char type[KEYWORD_LINE_SIZE] = "";
  char mode[KEYWORD_LINE_SIZE] = "";
  KeywordValues v = ValuesAfterKeyword(line);
  ReadValueWord(&v, type, sizeof type);
  ReadValueWord(&v, mode, sizeof mode);
  ReadValueInt(&v, &e->number);
  for (int32_t i = 0; i < BUILD_REQUIREMENTS; ++i) {
    char name[KEYWORD_LINE_SIZE] = "";
    ReadValueInt(&v, &e->requirementValues[i]);
    ReadValueWord(&v, name, sizeof name);
    CopyBounded(e->requirementNames[i], name, BUILD_NAME_SIZE);
  }
  // This is a substring test, so a longer type name holding the word is dropped too. Leaving here
  // also skips the game option below.
  if (std::strstr(type, "ArtilleryB") != nullptr) return false;
  if (IsSinglePlayerGame()) SetGameOption(type, type, 1);
  CopyBounded(e->typeName, type, BUILD_NAME_SIZE);
  e->mode = BuildModeFromWord(mode);
  return true;
}

}  // namespace

void ClearBuildLists() {
  // The records go too: a list filled after a clear must not start from an
  // earlier mission's first entry and count.
  std::memset(gBuildLists, 0, sizeof gBuildLists);
  std::memset(gBuildEntries, 0, sizeof gBuildEntries);
  gBuildListCount = 0;
  gBuildEntryCount = 0;
}

int32_t BuildModeFromWord(const char* word) {
  for (const auto& m : kModes)
    if (std::strcmp(word, m.word) == 0) return m.mode;
  return BUILD_MODE_BUILD;
}

int32_t FindBuildListByName(const char* name) {
  for (int32_t i = 0; i < gBuildListCount && i < BUILD_LIST_SLOTS; ++i)
    if (std::strcmp(gBuildLists[i].name, name) == 0) return i;
  return -1;
}

int32_t ResolveBuildName(const char* name, int32_t player) {
  // Players count from 1 here and from 0 in the lookup: player 3 searches as 2. Player 0, or a
  // game with gNetMode 0, uses the shared lookup.
  int32_t resource = player > 0 && gNetMode != 0 ? FindResourceByNameForPlayer(name, player - 1)
                                                 : FindResourceByName(name);
  // Index 0 counts as not found, and a resource whose frameMode is 0 falls through to the package
  // lookup.
  if (resource > 0 && resource < gResourceCount && gResources[resource].frameMode != 0) return resource;
  int32_t package = FindPackageByName(name);
  // The flag keeps package numbers apart from resource indices in one integer: package 5 becomes
  // 0x8005.
  return package > 0 ? package | PACKAGE_REFERENCE_FLAG : 0;
}

int32_t ResolveBuildLists(int32_t player) {
  for (int32_t i = 0; i < gBuildEntryCount && i < BUILD_ENTRY_SLOTS; ++i) {
    BuildEntryRecord& e = gBuildEntries[i];
    e.resolvedType = ResolveBuildName(e.typeName, player);
    for (int32_t k = 0; k < BUILD_REQUIREMENTS; ++k) {
      e.resolved[k].index = ResolveBuildName(e.requirementNames[k], player);
      // Resolving again sets every requirement back to not met.
      e.resolved[k].state = 0;
    }
  }
  return gBuildEntryCount;
}

int32_t FindBuildEntryResource(const char* name) {
  // A match can still return 0, when the entry is unresolved or its name fits nothing; only -1
  // means there is no such entry.
  for (int32_t i = 0; i < BuildEntryCount(); ++i)
    if (std::strncmp(gBuildEntries[i].typeName, name, BUILD_NAME_SIZE) == 0) return gBuildEntries[i].resolvedType;
  return -1;
}

int32_t BuildEntryCount() {
  return gBuildEntryCount < 0 ? 0 : gBuildEntryCount < BUILD_ENTRY_SLOTS ? gBuildEntryCount : BUILD_ENTRY_SLOTS;
}

bool GetBuildEntry(int32_t n, int32_t* resource, int32_t* cost) {
  // On false the two outputs are left untouched.
  if (n < 0 || n >= BuildEntryCount()) return false;
  *resource = gBuildEntries[n].resolvedType;
  *cost = gBuildEntries[n].number;
  return true;
}

// An item past its own list's end would read the next list's entries; it
// names no entry instead.
int32_t BuildListEntryNumber(int32_t list, int32_t item) {
  if (list < 0 || list >= gBuildListCount || list >= BUILD_LIST_SLOTS) return -1;
  const BuildListRecord& l = gBuildLists[list];
  if (item < 0 || item >= l.entryCount) return -1;
  // With firstEntry 12 and entryCount 3, item 2 gives entry 14, while item 3 was already turned
  // away above.
  int32_t n = l.firstEntry + item;
  return n < BuildEntryCount() ? n : -1;
}

void ReadBuildListBlock(KeywordFile* kf, const char* headerLine) {
  char name[KEYWORD_LINE_SIZE] = "";
  KeywordValues v = ValuesAfterKeyword(headerLine);
  ReadValueWord(&v, name, sizeof name);
  // Lists beyond the table are read past and kept nowhere.
  bool keep = gBuildListCount >= 0 && gBuildListCount < BUILD_LIST_SLOTS;
  int32_t first = gBuildEntryCount;
  int32_t count = 0;
  char line[KEYWORD_LINE_SIZE];
  char word[KEYWORD_LINE_SIZE];
  // If the file ends before END_RESOURCE, the entries read so far stay in the table but no list
  // refers to them.
  while (ReadKeywordStatement(kf, line, sizeof line, word, sizeof word)) {
    if (std::strstr(word, "END_RESOURCE") != nullptr) {
      if (!keep) return;
      BuildListRecord& list = gBuildLists[gBuildListCount];
      CopyBounded(list.name, name, BUILD_NAME_SIZE);
      list.firstEntry = static_cast<uint16_t>(first);
      list.entryCount = static_cast<uint16_t>(count);
      ++gBuildListCount;
      return;
    }
    if (!keep || std::strstr(word, "BUILDRESOURCE") == nullptr) continue;
    // A full entry table drops the line but not the list: a block of five lines starting at entry
    // 208 keeps 208 and 209 and records a count of 2.
    if (gBuildEntryCount < 0 || gBuildEntryCount >= BUILD_ENTRY_SLOTS) continue;
    if (!ReadBuildEntry(line, &gBuildEntries[gBuildEntryCount])) continue;
    ++gBuildEntryCount;
    ++count;
  }
}
