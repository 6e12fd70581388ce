#include "resource_record.h"

#include <algorithm>
#include <cstring>

ResourceRecord gResources[RESOURCE_SLOTS];
int32_t gResourceCount = 0;

const float kDefaultTerrainFactors[TERRAIN_TYPES] = {
    1.0f, 0.0f, 1.0f, 1.0f, 0.5f, 0.5f, 1.0f, 0.9f, 0.85f, 0.0f, 0.0f, 0.0f, 0.16f, 0.95f, 0.8f, 0.0f,
};

namespace {

// The TYPE words in the order they are tested: the longer words that contain
// LAND or BARRIER come before them, and SEA before AIR.
struct TypeWord {
  const char* word;
  int32_t type;
};
constexpr TypeWord kTypeWords[] = {
    {"GENERIC", RESOURCE_GENERIC},         {"LANDBARRIER", RESOURCE_LANDBARRIER},
    {"LANDBASE", RESOURCE_LANDBASE},       {"LAND", RESOURCE_LAND},
    {"SEA", RESOURCE_SEA},                 {"AIR", RESOURCE_AIR},
    {"SPECOPS", RESOURCE_SPECOPS},         {"BUILDING", RESOURCE_BUILDING},
    {"SATELLITE", RESOURCE_SATELLITE},     {"PROJECTILE", RESOURCE_PROJECTILE},
    {"BRIDGE", RESOURCE_BRIDGE},           {"LARGEMISSILE", RESOURCE_LARGEMISSILE},
    {"GUIDEDMISSILE", RESOURCE_GUIDEDMISSILE}, {"SUPPLY", RESOURCE_SUPPLY},
    {"LODGETRANSPORT", RESOURCE_LODGETRANSPORT}, {"TRANSPORT", RESOURCE_TRANSPORT},
    {"BARRIER", RESOURCE_BARRIER},         {"ELECWAR", RESOURCE_ELECWAR},
    {"MORALE", RESOURCE_MORALE},           {"SMALLBULLET", RESOURCE_SMALLBULLET},
};

constexpr int32_t kFirstAllPassTerrain = TERRAIN_PAVEMENT;

bool IsUsableName(const char* name) { return name != nullptr && name[0] != '\0'; }

// The root of a copy chain; guards against a chain that loops or leaves the table.
int32_t FindLinkRoot(int32_t index) {
  for (int32_t steps = 0; steps < RESOURCE_SLOTS; ++steps) {
    int32_t from = gResources[index].linkedFrom;
    if (from < 1 || from > gResourceCount) return index;
    index = from - 1;
  }
  return index;
}

// Records below this may have been written; those above are as the program
// started (zero). Every record is begun by SetResourceDefaults, so a clear
// need not touch (and the first one not fault in) the table's unused pages.
int32_t sRecordsWritten = 0;

}  // namespace

void ClearResourceTable() {
  // The record at the count is covered too: a loader fills it before counting it.
  int32_t used = std::clamp(std::max(sRecordsWritten, gResourceCount + 1), 0, RESOURCE_SLOTS);
  std::memset(gResources, 0, sizeof(ResourceRecord) * static_cast<size_t>(used));
  sRecordsWritten = 0;
  gResourceCount = 0;
}

void SetResourceDefaults(ResourceRecord* r, const char* name, int32_t ownerPlayer) {
  if (r >= gResources && r < gResources + RESOURCE_SLOTS)
    sRecordsWritten = std::max(sRecordsWritten, static_cast<int32_t>(r - gResources) + 1);
  std::memset(r, 0, sizeof *r);
  if (name != nullptr && std::strlen(name) < static_cast<size_t>(RESOURCE_NAME_SIZE)) std::strcpy(r->name, name);
  r->buildingList = -1;
  r->altDeltaA = 6;
  r->visualRange = 128;
  r->stealthFactor = 100;
  r->objZoom = 1.0f;
  for (int32_t& shots : r->shotCount) shots = 1;
  r->resourceFlag = 1;
  r->ownerPlayer = ownerPlayer;
  std::memcpy(r->terrainFactors, kDefaultTerrainFactors, sizeof r->terrainFactors);
}

int32_t AddResourceRecord(const char* name, int32_t ownerPlayer) {
  if (gResourceCount < 0 || gResourceCount >= RESOURCE_SLOTS) return RESOURCE_SLOTS;
  SetResourceDefaults(&gResources[gResourceCount], name, ownerPlayer);
  return gResourceCount++;
}

int32_t FindResourceByName(const char* name) {
  if (!IsUsableName(name)) return 0;
  for (int32_t i = 0; i < gResourceCount; ++i) {
    if (std::strcmp(gResources[i].name, name) == 0) return i;
  }
  return 0;
}

int32_t FindResourceByNameForPlayer(const char* name, int32_t player) {
  if (!IsUsableName(name)) return 0;
  for (int32_t i = 0; i < gResourceCount; ++i) {
    if (gResources[i].ownerPlayer == player && std::strcmp(gResources[i].name, name) == 0) return i;
  }
  return FindResourceByName(name);
}

int32_t HasSpriteAnimation(const char* name) {
  if (!IsUsableName(name)) return 0;
  for (int32_t i = 0; i < gResourceCount; ++i) {
    if (std::strcmp(gResources[i].name, name) == 0) return gResources[i].frameMode;
  }
  return 0;
}

int32_t GetPassengerCapacity(const ResourceRecord& r) {
  return r.passengerCapacity == 0 ? DEFAULT_PASSENGER_CAPACITY : r.passengerCapacity;
}

int32_t ResourceTypeFromWord(const char* word) {
  if (word == nullptr) return RESOURCE_GENERIC;
  for (const TypeWord& t : kTypeWords) {
    if (std::strstr(word, t.word) != nullptr) return t.type;
  }
  return RESOURCE_GENERIC;
}

void ApplyResourceTypeWord(ResourceRecord* r, const char* word) {
  r->type = ResourceTypeFromWord(word);
  // Only the plain types carry a voice class; LANDBASE and LANDBARRIER do not.
  if (r->type == RESOURCE_LAND) r->responseClass = SPEECH_LAND;
  if (r->type == RESOURCE_SEA) r->responseClass = SPEECH_SEA;
  if (r->type == RESOURCE_AIR) r->responseClass = SPEECH_AIR;
}

void ApplyAllPass(ResourceRecord* r, float value) {
  for (int32_t i = kFirstAllPassTerrain; i < TERRAIN_TYPES; ++i) r->terrainFactors[i] = value;
}

int32_t CopyLinkedResource(const char* rootName, const char* newName, bool fullBlock) {
  if (gResourceCount < 1 || gResourceCount >= RESOURCE_SLOTS) return -1;
  // An unknown name finds index 0, which doubles as none: that record is copied.
  int32_t root = FindLinkRoot(FindResourceByName(rootName));
  int32_t index = gResourceCount;
  ResourceRecord& copy = gResources[index];
  copy = gResources[root];
  std::memset(copy.name, 0, sizeof copy.name);
  if (newName != nullptr && std::strlen(newName) < static_cast<size_t>(RESOURCE_NAME_SIZE)) std::strcpy(copy.name, newName);
  copy.linkedFrom = root + 1;
  if (fullBlock) {
    copy.particleScript = 0;
    copy.particleResource = 0;
    copy.armor = 0;
  }
  ++gResourceCount;
  return index;
}

void ResolveResourceLinks() {
  for (int32_t i = 0; i < gResourceCount; ++i) {
    ResourceRecord& r = gResources[i];
    for (int32_t s = 0; s < ORDNANCE_NAME_SLOTS; ++s) {
      // A name that fills its whole slot without a terminator resolves to none.
      bool terminated = std::memchr(r.ordnanceNames[s], '\0', ORDNANCE_NAME_SIZE) != nullptr;
      r.ordnanceResources[s] = terminated ? FindResourceByName(r.ordnanceNames[s]) : 0;
    }
  }
}
