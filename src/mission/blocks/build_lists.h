// Build lists: what a factory building may produce, each entry with a
// production mode and up to eight requirements, read from the mission file's
// BUILD_LIST blocks. Resources name their list by BUILDING_LIST.
//
// Tables: emptied (counts 0) at the start of every mission definitions pass;
// the resolved entries are filled by ResolveBuildLists after it.
#pragma once
#include <cstdint>

constexpr int32_t BUILD_LIST_SLOTS = 64;
constexpr int32_t BUILD_ENTRY_SLOTS = 210;
constexpr int32_t BUILD_REQUIREMENTS = 8;
constexpr int32_t BUILD_NAME_SIZE = 32;

enum BuildMode : int32_t {
  BUILD_MODE_BUILD = 0,
  BUILD_MODE_SPAWNED = 1,
  BUILD_MODE_T_SPAWNED = 2,
  BUILD_MODE_C_SPAWNED = 3,
  BUILD_MODE_P_SPAWNED = 4,
  BUILD_MODE_A_BUILD = 5,
  BUILD_MODE_W_SPAWNED = 6,
  BUILD_MODE_REPLACE = 7,
  BUILD_MODE_REPAIR = 8,
};

struct BuildListRecord {
  char name[BUILD_NAME_SIZE];
  uint16_t firstEntry;
  uint16_t entryCount;
};

struct ResolvedRequirement {
  int32_t index;  // resource index, package | 0x8000, or 0
  int32_t state;  // 0: not met
};

struct BuildEntryRecord {
  char typeName[BUILD_NAME_SIZE];
  int32_t mode;    // BuildMode
  int32_t number;  // third word of the line
  int32_t requirementValues[BUILD_REQUIREMENTS];
  char requirementNames[BUILD_REQUIREMENTS][BUILD_NAME_SIZE];
  int32_t resolvedType;  // resource index, package | 0x8000, or 0
  ResolvedRequirement resolved[BUILD_REQUIREMENTS];
};

extern BuildListRecord gBuildLists[BUILD_LIST_SLOTS];
extern int32_t gBuildListCount;
extern BuildEntryRecord gBuildEntries[BUILD_ENTRY_SLOTS];
extern int32_t gBuildEntryCount;

void ClearBuildLists();
// BuildMode of a mode word (exact, case-sensitive); 0 for any other word.
int32_t BuildModeFromWord(const char* word);
// The index of the first list of exactly that name; -1 none.
int32_t FindBuildListByName(const char* name);
// A name as a build entry refers to it: a resource with a nonzero frameMode
// (looked up for the player in a network game), else a package | 0x8000, else 0.
int32_t ResolveBuildName(const char* name, int32_t player);
// Resolves every entry's type and requirement names; returns the entry count.
int32_t ResolveBuildLists(int32_t player);
// The resolved type of the first entry whose type name is exactly name; -1
// when no entry has that name.
int32_t FindBuildEntryResource(const char* name);
// The world reads entries through BuildEntryCount, GetBuildEntry and
// BuildListEntryNumber (world/build_entries.h); this file answers them.

struct KeywordFile;
// A BUILD_LIST block from its header line to the line holding END_RESOURCE.
void ReadBuildListBlock(KeywordFile* kf, const char* headerLine);
