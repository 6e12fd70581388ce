// Packages: named groups of units delivered or placed together (a leader and
// its members with their roles, carriers and orders), read from the mission
// file's PACKAGE_RESOURCE blocks.
//
// Tables: gPackages is reset to its three reserved blank entries by
// FreePackageTables at every mission start; the first package of a mission
// file gets number 3.
#pragma once
#include <cstdint>

#include "platform/graphics/image.h"

constexpr int32_t PACKAGE_SLOTS = 100;
constexpr int32_t PACKAGE_RESERVED = 3;
constexpr int32_t PACKAGE_MEMBERS = 20;
constexpr int32_t PACKAGE_NAME_SIZE = 48;
constexpr int32_t PACKAGE_MEMBER_NAME_SIZE = 32;
// A resolved build entry or requirement that names a package has this bit.
constexpr int32_t PACKAGE_REFERENCE_FLAG = 0x8000;

enum PackageRole : int32_t {
  PACKAGE_ROLE_NONE = 0,
  PACKAGE_ROLE_PRIMARY = 1,
  PACKAGE_ROLE_SUBORDINATE = 2,
  PACKAGE_ROLE_PROTECTOR = 3,
  PACKAGE_ROLE_SUPPLY = 4,
  PACKAGE_ROLE_FOLLOWER = 5,
  PACKAGE_ROLE_COMLINK = 6,
  PACKAGE_ROLE_PCKCHILD = 7,   // names another package
  PACKAGE_ROLE_CHILD = 8,
  PACKAGE_ROLE_TRANSPORT = 9,
  PACKAGE_ROLE_PCKLODGE = 12,  // names another package
  PACKAGE_ROLE_CHILDLODGE = 13,
};

enum PackageTerrain : uint8_t {
  PACKAGE_TERRAIN_LAND = 0,
  PACKAGE_TERRAIN_WATER = 1,
  PACKAGE_TERRAIN_BASE = 2,
  PACKAGE_TERRAIN_LANDORSEA = 3,
};

struct PackageMember {
  int32_t type;     // resource index; -1 until the package's members are resolved
  int32_t count;    // 1 for a PRIMARY member
  int32_t role;     // PackageRole
  int32_t carrier;  // 0 ground, 1 plane, 2 helicopter
  int32_t order;    // OrderCode given to the member
};

struct PackageRecord {
  char name[PACKAGE_NAME_SIZE];  // '_' turned into blanks
  int32_t kind;                  // ResourceType number, -1 none
  uint8_t terrain;               // PackageTerrain
  char* description;             // allocated, nullptr none
  char* shortName;               // allocated, nullptr none
  ImageRecord icon;
  int32_t memberCount;
  PackageMember members[PACKAGE_MEMBERS];
  char memberNames[PACKAGE_MEMBERS][PACKAGE_MEMBER_NAME_SIZE];
};

extern PackageRecord gPackages[PACKAGE_SLOTS];
// The next free package number (3 after FreePackageTables).
extern int32_t gPackageCount;
// Packages numbered from here on belong to the enemy (ENEMY_PACKAGES).
extern int32_t gEnemyPackageStart;

// Frees every package's texts and icon and leaves the three reserved entries.
void FreePackageTables();
// The number of the first package of exactly that name (3 and up), 0 none.
int32_t FindPackageByName(const char* name);

// Word tables of an ENTRY line.
int32_t PackageRoleFromWord(const char* word);
int32_t PackageOrderFromWord(const char* word);
int32_t PackageCarrierFromWord(const char* word);
int32_t PackageKindFromWord(const char* word);

struct KeywordFile;
// A PACKAGE_RESOURCE block from its header line to the line holding
// END_RESOURCE (or the end of the file).
void ReadPackageBlock(KeywordFile* kf, const char* headerLine);

// What a block could not keep: the table was full (the block stored
// nothing), or ENTRY lines past the twentieth member were dropped.
struct PackageBlockResult {
  bool tableFull = false;
  int32_t droppedMembers = 0;
};
// The same block in a global resource file: the name is kept as written
// (underscores stay), no game option row is added, no ICON line, and the
// kind, role and order words are the file's own (no lodgment words, no
// BUILDING kind).
PackageBlockResult ReadGlobalPackageBlock(KeywordFile* kf, const char* headerLine);
