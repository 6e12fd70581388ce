/*
 * Reads package blocks, from a mission file or a global resource file, into gPackages. The header
 * line gives the name and kind, then the lines up to END_RESOURCE fill the terrain, texts, icon
 * and members, with words turned into numbers by the tables below. gPackageCount is the slot being
 * filled and moves on only when the block gave a member. FreePackageTables sets it back to 3 and
 * frees what the records own, so it must run before another mission's blocks are read.
 */
#include "mission_packages.h"

#include <cstring>

#include "mission/keyword_file.h"
#include "mission/mission_header.h"
#include "platform/memory.h"
#include "platform/graphics/targa.h"
#include "mission/shell_services.h"

PackageRecord gPackages[PACKAGE_SLOTS];
int32_t gPackageCount = PACKAGE_RESERVED;
int32_t gEnemyPackageStart;

namespace {

struct WordValue {
  const char* word;
  int32_t value;
};

// The first listed word that word contains; fallback when none.
int32_t FirstContained(const char* word, const WordValue* table, int32_t count, int32_t fallback) {
  // Table order decides when a word contains several entries, so a longer entry must stand before
  // one it contains.
  for (int32_t i = 0; i < count; ++i)
    if (std::strstr(word, table[i].word) != nullptr) return table[i].value;
  return fallback;
}

// The first listed word equal to word; fallback when none.
int32_t FirstEqual(const char* word, const WordValue* table, int32_t count, int32_t fallback) {
  for (int32_t i = 0; i < count; ++i)
    if (std::strcmp(word, table[i].word) == 0) return table[i].value;
  return fallback;
}

// CHILDLODGE and PCKCHILD stand before CHILD: tested after it, CHILDLODGE would give 8 instead of
// 13.
const WordValue kRoles[] = {
    {"PRIMARY", PACKAGE_ROLE_PRIMARY},     {"SUBORDINATE", PACKAGE_ROLE_SUBORDINATE},
    {"PROTECTOR", PACKAGE_ROLE_PROTECTOR}, {"SUPPLY", PACKAGE_ROLE_SUPPLY},
    {"FOLLOWER", PACKAGE_ROLE_FOLLOWER},   {"COMLINK", PACKAGE_ROLE_COMLINK},
    {"PCKLODGE", PACKAGE_ROLE_PCKLODGE},   {"CHILDLODGE", PACKAGE_ROLE_CHILDLODGE},
    {"PCKCHILD", PACKAGE_ROLE_PCKCHILD},   {"CHILD", PACKAGE_ROLE_CHILD},
    {"TRANSPORT", PACKAGE_ROLE_TRANSPORT},
};
// AIRSUPPLY stands before SUPPLY, which it contains; the other way round it would give 18 instead
// of 3.
const WordValue kOrders[] = {
    {"ATTACK", 1}, {"RECON", 4},      {"MOVE", 3}, {"DROP", 12}, {"PICKUP", 13},         {"PROTECT", 6},
    {"BUILD", 11}, {"AIRSUPPLY", 3}, {"SUPPLY", 18}, {"FIRE", 30}, {"ASSIGNLODGMENT", 32},
};
const WordValue kKinds[] = {
    {"LAND", 1}, {"AIR", 3}, {"SEA", 2}, {"SPECOPS", 4}, {"SUPPLY", 13}, {"BUILDING", 18},
};
// Matched as whole words, because LANDORSEA contains LAND and a search by content would stop
// there.
const WordValue kTerrains[] = {
    {"LAND", PACKAGE_TERRAIN_LAND},
    {"WATER", PACKAGE_TERRAIN_WATER},
    {"BASE", PACKAGE_TERRAIN_BASE},
    {"LANDORSEA", PACKAGE_TERRAIN_LANDORSEA},
};
// A global resource file's words: no lodgment roles, orders or building kind.
const WordValue kGlobalRoles[] = {
    {"PRIMARY", PACKAGE_ROLE_PRIMARY},     {"SUBORDINATE", PACKAGE_ROLE_SUBORDINATE},
    {"PROTECTOR", PACKAGE_ROLE_PROTECTOR}, {"SUPPLY", PACKAGE_ROLE_SUPPLY},
    {"FOLLOWER", PACKAGE_ROLE_FOLLOWER},   {"COMLINK", PACKAGE_ROLE_COMLINK},
    {"PCKCHILD", PACKAGE_ROLE_PCKCHILD},   {"CHILD", PACKAGE_ROLE_CHILD},
    {"TRANSPORT", PACKAGE_ROLE_TRANSPORT},
};
// ASSIGNLODGMENT matches nothing here and so becomes the fallback order, 1.
const WordValue kGlobalOrders[] = {
    {"ATTACK", 1}, {"RECON", 4},      {"MOVE", 3},    {"DROP", 12}, {"PICKUP", 13}, {"PROTECT", 6},
    {"BUILD", 11}, {"AIRSUPPLY", 3}, {"SUPPLY", 18}, {"FIRE", 30},
};
const WordValue kGlobalKinds[] = {
    {"LAND", 1}, {"AIR", 3}, {"SEA", 2}, {"SPECOPS", 4}, {"SUPPLY", 13},
};
template <typename T, int32_t N>
constexpr int32_t CountOf(const T (&)[N]) {
  return N;
}

void ReplaceUnderscores(char* text) {
  for (; *text; ++text)
    if (*text == '_') *text = ' ';
}

// Frees the texts and icon of a record and empties it.
void ClearPackage(PackageRecord& p) {
  // The record owns these three allocations. The memset then nulls the pointers, so clearing a
  // record twice frees nothing twice.
  if (p.description != nullptr) FreeMemory(p.description);
  if (p.shortName != nullptr) FreeMemory(p.shortName);
  if (p.icon.pixels != nullptr) FreeMemory(p.icon.pixels);
  std::memset(&p, 0, sizeof p);
  p.kind = -1;
}

// The quoted text of the line in a new allocation; the old one is freed.
void SetQuotedText(char** field, const char* line) {
  char text[KEYWORD_LINE_SIZE];
  // A line without quoted text stores an allocated empty string, not nullptr.
  if (!CopyQuotedText(line, KEYWORD_LINE_SIZE, text, sizeof text, nullptr)) text[0] = '\0';
  if (*field != nullptr) FreeMemory(*field);
  size_t n = std::strlen(text) + 1;
  *field = static_cast<char*>(AllocateMemory(static_cast<uint32_t>(n)));
  std::memcpy(*field, text, n);
}

// Returns false when the package already holds all its members.
bool ReadEntryLine(PackageRecord& p, const char* line, bool global) {
  // The check comes before any parsing, so a line past the twentieth member leaves the record
  // unchanged.
  if (p.memberCount < 0 || p.memberCount >= PACKAGE_MEMBERS) return false;
  char name[KEYWORD_LINE_SIZE] = "";
  char role[KEYWORD_LINE_SIZE] = "";
  char carrier[KEYWORD_LINE_SIZE] = "";
  char order[KEYWORD_LINE_SIZE] = "";
  int32_t count = 0;
  // Values are taken in file order: name, count, role, carrier, order. One that is missing keeps
  // the empty or zero start value and ends in its table's fallback.
  KeywordValues v = ValuesAfterKeyword(line);
  ReadValueWord(&v, name, sizeof name);
  ReadValueInt(&v, &count);
  ReadValueWord(&v, role, sizeof role);
  ReadValueWord(&v, carrier, sizeof carrier);
  ReadValueWord(&v, order, sizeof order);
  PackageMember& m = p.members[p.memberCount];
  m.type = -1;
  m.role = global ? FirstContained(role, kGlobalRoles, CountOf(kGlobalRoles), PACKAGE_ROLE_NONE)
                  : PackageRoleFromWord(role);
  // A leader is single whatever the line says: a count of 5 with PRIMARY is stored as 1.
  m.count = m.role == PACKAGE_ROLE_PRIMARY ? 1 : count;
  m.carrier = PackageCarrierFromWord(carrier);
  m.order = global ? FirstContained(order, kGlobalOrders, CountOf(kGlobalOrders), 1) : PackageOrderFromWord(order);
  // Shares its index with members, and keeps its underscores, unlike the package name of a mission
  // file.
  CopyBounded(p.memberNames[p.memberCount], name, PACKAGE_MEMBER_NAME_SIZE);
  ++p.memberCount;
  return true;
}

void ReadTerrainLine(PackageRecord& p, const char* line) {
  char word[KEYWORD_LINE_SIZE] = "";
  KeywordValues v = ValuesAfterKeyword(line);
  ReadValueWord(&v, word, sizeof word);
  // An unknown word leaves the terrain as it was, which is land unless an earlier line changed it.
  p.terrain = static_cast<uint8_t>(FirstEqual(word, kTerrains, CountOf(kTerrains), p.terrain));
}

void ReadIconLine(PackageRecord& p, const char* line) {
  char file[KEYWORD_LINE_SIZE] = "";
  KeywordValues v = ValuesAfterKeyword(line);
  // Without a file name the icon already loaded stays.
  if (!ReadValueWord(&v, file, sizeof file)) return;
  if (p.icon.pixels != nullptr) FreeMemory(p.icon.pixels);
  LoadTarga(file, &p.icon);
}

// Reads the block's lines into p; the number of ENTRY lines p had no room for.
int32_t ReadPackageLines(KeywordFile* kf, PackageRecord* p, bool global) {
  char line[KEYWORD_LINE_SIZE];
  char word[KEYWORD_LINE_SIZE];
  int32_t dropped = 0;
  // With p null the lines are still consumed, so the caller's next read starts after this block
  // and not inside it.
  while (ReadKeywordStatement(kf, line, sizeof line, word, sizeof word)) {
    if (std::strstr(word, "END_RESOURCE") != nullptr) break;
    if (p == nullptr) continue;
    // The first keyword contained in the word wins. In a global file an ICON line falls through to
    // the ENTRY test and is ignored.
    if (std::strstr(word, "TERRAIN") != nullptr) ReadTerrainLine(*p, line);
    else if (std::strstr(word, "DESC") != nullptr) SetQuotedText(&p->description, line);
    else if (std::strstr(word, "SHORTNAME") != nullptr) SetQuotedText(&p->shortName, line);
    else if (!global && std::strstr(word, "ICON") != nullptr) ReadIconLine(*p, line);
    else if (std::strstr(word, "ENTRY") != nullptr && !ReadEntryLine(*p, line, global)) ++dropped;
  }
  return dropped;
}

}  // namespace

int32_t PackageRoleFromWord(const char* word) {
  return FirstContained(word, kRoles, CountOf(kRoles), PACKAGE_ROLE_NONE);
}

// An unknown or missing order word gives 1, the same as ATTACK.
int32_t PackageOrderFromWord(const char* word) { return FirstContained(word, kOrders, CountOf(kOrders), 1); }

// Anything that is neither a plane nor a helicopter counts as ground, an empty word included.
int32_t PackageCarrierFromWord(const char* word) {
  if (std::strcmp(word, "GROUND") == 0) return 0;
  if (std::strstr(word, "PLANE") != nullptr) return 1;
  if (std::strstr(word, "HELI") != nullptr) return 2;
  return 0;
}

int32_t PackageKindFromWord(const char* word) { return FirstContained(word, kKinds, CountOf(kKinds), -1); }

void FreePackageTables() {
  // Goes over all slots, not just those below gPackageCount: a memberless block can leave texts
  // and an icon in the slot at the count.
  for (PackageRecord& p : gPackages) ClearPackage(p);
  gPackageCount = PACKAGE_RESERVED;
}

// Stored names have blanks where the file had "_"; a name asked for is read
// the same way (on a copy: callers pass texts they still use).
int32_t FindPackageByName(const char* name) {
  // 0 can mean "none" because it is a reserved slot, which the search below skips.
  if (name == nullptr || name[0] == '\0') return 0;
  char wanted[PACKAGE_NAME_SIZE];
  CopyBounded(wanted, name, sizeof wanted);
  // Without this test, the cut copy of a longer name could match a stored name of 47 characters.
  if (std::strlen(name) >= sizeof wanted) return 0;  // longer than any stored name
  for (char* p = wanted; *p; ++p)
    if (*p == '_') *p = ' ';
  for (int32_t i = PACKAGE_RESERVED; i < gPackageCount && i < PACKAGE_SLOTS; ++i)
    if (std::strcmp(gPackages[i].name, wanted) == 0) return i;
  return 0;
}

namespace {

PackageBlockResult ReadPackageBlockAs(KeywordFile* kf, const char* headerLine, bool global) {
  PackageBlockResult result;
  char name[KEYWORD_LINE_SIZE] = "";
  char kind[KEYWORD_LINE_SIZE] = "";
  KeywordValues v = ValuesAfterKeyword(headerLine);
  ReadValueWord(&v, name, sizeof name);
  ReadValueWord(&v, kind, sizeof kind);
  // A 101st package's block is read past and stores nothing.
  if (gPackageCount < PACKAGE_RESERVED || gPackageCount >= PACKAGE_SLOTS) {
    // Reading on with no record keeps the file position right for the block that follows.
    ReadPackageLines(kf, nullptr, global);
    result.tableFull = true;
    return result;
  }
  // Runs before the underscores are replaced, so the option gets the name as the file writes it,
  // even if the package turns out to have no members.
  if (!global && IsSinglePlayerGame()) SetGameOption(name, name, 1);
  PackageRecord& p = gPackages[gPackageCount];
  // The record may hold a memberless package read before: what it allocated
  // is freed here rather than lost.
  ClearPackage(p);
  if (!global) ReplaceUnderscores(name);
  CopyBounded(p.name, name, PACKAGE_NAME_SIZE);
  p.kind = global ? FirstContained(kind, kGlobalKinds, CountOf(kGlobalKinds), -1) : PackageKindFromWord(kind);
  p.terrain = PACKAGE_TERRAIN_LAND;
  result.droppedMembers = ReadPackageLines(kf, &p, global);
  // A memberless package does not keep its number: if the first block has no ENTRY line, the next
  // block is read into slot 3 again.
  if (p.memberCount > 0) ++gPackageCount;
  return result;
}

}  // namespace

// The result is dropped, so a full table or lost members go unreported for mission files.
void ReadPackageBlock(KeywordFile* kf, const char* headerLine) { ReadPackageBlockAs(kf, headerLine, false); }

PackageBlockResult ReadGlobalPackageBlock(KeywordFile* kf, const char* headerLine) {
  return ReadPackageBlockAs(kf, headerLine, true);
}
