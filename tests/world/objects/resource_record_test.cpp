/*
 * Checks how resource records are made, looked up by name, copied and linked, and how the shared
 * fixture places objects. Records live in one global table, gResources, with gResourceCount as its
 * length, and an index returned by one call is used by later ones. Index 0 holds a record but
 * counts as none in name lookups, so a lookup can answer 0 for a miss.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "world/objects/object_slots.h"
#include "world/objects/resource_record.h"
#include "world_fixture.h"

namespace {

class Resources : public WorldFixture {};

// Words are matched by containment, so the order of the tests decides the mixed ones. AIRSEA gives
// 2 because SEA is tried before AIR, LANDBASE gives 18 because it is tried before LAND. Matching
// is case-sensitive, and a word with no match gives 0, the same as GENERIC.
TEST_F(Resources, TypeWordsTakeTheFirstContainedWordInOrder) {
  struct { const char* word; int32_t type; } cases[] = {
      {"GENERIC", 0},        {"LAND", 1},          {"XLAND", 1},          {"SEA", 2},
      {"AIR", 3},            {"AIRSEA", 2},        {"SPECOPS", 4},        {"BUILDING", 5},
      {"SATELLITE", 6},      {"PROJECTILE", 7},    {"BRIDGE", 8},         {"LARGEMISSILE", 9},
      {"GUIDEDMISSILE", 10}, {"TRANSPORT", 11},    {"LODGETRANSPORT", 12}, {"SUPPLY", 13},
      {"BARRIER", 14},       {"ELECWAR", 15},      {"MORALE", 16},        {"SMALLBULLET", 17},
      {"LANDBASE", 18},      {"LANDBARRIER", 24},  {"GENERICLAND", 0},    {"TANK", 0},
      {"land", 0},           {"", 0},
  };
  for (auto& c : cases) EXPECT_EQ(ResourceTypeFromWord(c.word), c.type) << c.word;
}

TEST_F(Resources, TypeSetsTheVoiceClassOnlyForThePlainTypes) {
  // The 5 in the last three rows is the value planted before the call, so there it means the field
  // was left alone.
  struct { const char* word; int32_t responseClass; } cases[] = {
      {"LAND", SPEECH_LAND}, {"SEA", SPEECH_SEA}, {"AIR", SPEECH_AIR},
      {"LANDBASE", 5},       {"LANDBARRIER", 5},  {"BUILDING", 5},
  };
  for (auto& c : cases) {
    ResourceRecord r{};
    r.responseClass = 5;  // a RESPONSE line read earlier
    ApplyResourceTypeWord(&r, c.word);
    EXPECT_EQ(r.responseClass, c.responseClass) << c.word;
  }
}

TEST_F(Resources, DefaultsBeforeAnyKeyword) {
  int32_t i = AddResourceRecord("Tank", 1);
  const ResourceRecord& r = gResources[i];
  EXPECT_STREQ(r.name, "Tank");
  EXPECT_EQ(r.buildingList, -1);
  EXPECT_EQ(r.altDeltaA, 6);
  EXPECT_EQ(r.visualRange, 128);
  EXPECT_EQ(r.stealthFactor, 100);
  EXPECT_EQ(r.objZoom, 1.0f);
  EXPECT_EQ(r.resourceFlag, 1);
  EXPECT_EQ(r.ownerPlayer, 1);
  for (int32_t shots : r.shotCount) EXPECT_EQ(shots, 1);
  for (int32_t t = 0; t < TERRAIN_TYPES; ++t) EXPECT_EQ(r.terrainFactors[t], kDefaultTerrainFactors[t]) << t;
  EXPECT_EQ(r.terrainFactors[TERRAIN_STREAM], 0.16f);
  EXPECT_EQ(r.type, 0);
  EXPECT_EQ(r.armor, 0);
  EXPECT_EQ(r.linkedFrom, 0);
  EXPECT_EQ(GetPassengerCapacity(r), 7);
}

TEST_F(Resources, LongNamesAreNotStoredAndCannotBeFound) {
  // The name field holds 31 characters and a terminator. A longer name is dropped, not cut, yet
  // the record is still added, with an empty name.
  const char* longName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";  // 32 characters
  int32_t i = AddResourceRecord(longName, -1);
  EXPECT_STREQ(gResources[i].name, "");
  EXPECT_EQ(FindResourceByName(longName), 0);
  int32_t j = AddResourceRecord("ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", -1);  // 31 fit
  EXPECT_EQ(FindResourceByName("ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"), j);
}

TEST_F(Resources, AllPassLeavesTheFirstThreeFactors) {
  int32_t i = AddResource("Jeep");
  ApplyAllPass(&gResources[i], 0.5f);
  EXPECT_EQ(gResources[i].terrainFactors[TERRAIN_PASSABLE], 1.0f);
  EXPECT_EQ(gResources[i].terrainFactors[TERRAIN_NOPASS], 0.0f);
  EXPECT_EQ(gResources[i].terrainFactors[TERRAIN_AIRPASS], 1.0f);
  for (int32_t t = TERRAIN_PAVEMENT; t < TERRAIN_TYPES; ++t) EXPECT_EQ(gResources[i].terrainFactors[t], 0.5f) << t;
}

TEST_F(Resources, FindByNameIsExactAndZeroForNone) {
  int32_t tank = AddResource("Tank");
  AddResource("Tank");  // the first of two equal names wins
  EXPECT_EQ(FindResourceByName("Tank"), tank);
  EXPECT_EQ(FindResourceByName("tank"), 0);
  EXPECT_EQ(FindResourceByName("Tan"), 0);
  EXPECT_EQ(FindResourceByName(""), 0);
  EXPECT_EQ(FindResourceByName("Unused"), 0);  // resource 0 reads as none
  // The lookup for a player prefers that player's own record; player 3 has none and gets the first
  // Tank.
  int32_t mine = AddResourceRecord("Tank", 2);
  EXPECT_EQ(FindResourceByNameForPlayer("Tank", 2), mine);
  EXPECT_EQ(FindResourceByNameForPlayer("Tank", 3), tank);
  gResources[tank].frameMode = 0;
  EXPECT_EQ(HasSpriteAnimation("Tank"), 0);
  // HasSpriteAnimation does not treat index 0 as none: Unused answers 1 here, though
  // FindResourceByName gives 0 for it.
  EXPECT_EQ(HasSpriteAnimation("Unused"), 1);
  EXPECT_EQ(HasSpriteAnimation("Nothing"), 0);
}

// linkedFrom holds the root's index plus one, so 0 can mean not linked. C is requested from B but
// copied from A: its speed is 3.5, not the 9.0 set on B. Passing true zeroes the armor and
// particle fields of the copy; passing false keeps the root's values, here armor 12 and script 4.
TEST_F(Resources, LinkedResourceChainCopiesItsRoot) {
  int32_t a = AddResource("A", "LAND", 12);
  gResources[a].particleScript = 4;
  gResources[a].particleResource = 9;
  gResources[a].speed = 3.5f;
  int32_t b = CopyLinkedResource("A", "B", true);
  ASSERT_EQ(b, a + 1);
  gResources[b].speed = 9.0f;  // a change to the copy does not pass down the chain
  int32_t c = CopyLinkedResource("B", "C", true);
  ASSERT_EQ(c, b + 1);
  EXPECT_EQ(gResourceCount, c + 1);
  EXPECT_STREQ(gResources[c].name, "C");
  EXPECT_EQ(gResources[c].linkedFrom, a + 1);
  EXPECT_EQ(gResources[c].speed, 3.5f);
  EXPECT_EQ(gResources[c].type, RESOURCE_LAND);
  EXPECT_EQ(gResources[c].armor, 0);
  EXPECT_EQ(gResources[c].particleScript, 0);
  EXPECT_EQ(gResources[c].particleResource, 0);
  int32_t trail = CopyLinkedResource("C", "Trail", false);  // a trail block keeps them
  EXPECT_EQ(gResources[trail].linkedFrom, a + 1);
  EXPECT_EQ(gResources[trail].armor, 12);
  EXPECT_EQ(gResources[trail].particleScript, 4);
}

TEST_F(Resources, TableLimitsRefuseQuietly) {
  while (gResourceCount < RESOURCE_SLOTS) AddResourceRecord("Filler", -1);
  // The two calls report a full table differently: AddResourceRecord returns RESOURCE_SLOTS, one
  // past the last valid index, and CopyLinkedResource returns -1. A caller has to check for the
  // right one before indexing.
  EXPECT_EQ(AddResourceRecord("One too many", -1), RESOURCE_SLOTS);
  EXPECT_EQ(CopyLinkedResource("Filler", "Copy", true), -1);
  EXPECT_EQ(gResourceCount, RESOURCE_SLOTS);
}

TEST_F(Resources, ResolveLinksTurnsNamesIntoIndexes) {
  int32_t gun = AddResource("Shell");
  int32_t tank = AddResource("Tank");
  std::strcpy(gResources[tank].ordnanceNames[0], "Shell");
  std::strcpy(gResources[tank].ordnanceNames[1], "Unused");  // resource 0 resolves to none
  std::strcpy(gResources[tank].ordnanceNames[23], "Missing");
  std::memset(gResources[tank].ordnanceNames[5], 'X', ORDNANCE_NAME_SIZE);  // no terminator
  ResolveResourceLinks();
  EXPECT_EQ(gResources[tank].ordnanceResources[0], gun);
  EXPECT_EQ(gResources[tank].ordnanceResources[1], 0);
  EXPECT_EQ(gResources[tank].ordnanceResources[5], 0);
  EXPECT_EQ(gResources[tank].ordnanceResources[23], 0);
}

TEST_F(Resources, FixtureMakesObjectsAndLodgments) {
  int32_t tank = AddResource("Tank", "LAND");
  AddLodgment(3, 100, 200);
  AddLodgment(4, 300, 200, 9);
  PlaceLodgments();
  EXPECT_EQ(gPlacements[0].uniqueId, 10u);
  // The two lodgments take slots 0 and 1, so the first unit lands in slot 2. The lookup by id
  // answers slot plus one, here 3.
  int32_t slot = AddObject({.resource = tank, .x = 640, .y = 320, .heading = 1024});
  EXPECT_EQ(slot, 2);
  EXPECT_EQ(gObjects[slot].uniqueId, 0x800001u);
  EXPECT_EQ(FindDynamicObjectById(0x800001u), slot + 1);
  EXPECT_TRUE(IsLiveObject(slot));
  EXPECT_TRUE(IsLodgmentGraphic(gPlacements[0].graphicWord));
  EXPECT_FALSE(IsLodgmentGraphic(gPlacements[slot].graphicWord));
}

}  // namespace
