/*
 * Checks how mission text becomes package records and build lists, and how the names in them
 * become references. The first test calls the word tables directly; the others assemble a
 * MissionFile from blocks, load it and look at the global tables. Packages and resources are
 * numbered separately, so a reference to a package carries PACKAGE_REFERENCE_FLAG. Build lists
 * share one entry array, each with a first entry and a count. A single-player load resolves the
 * names itself, while a network game needs ResolveBuildLists after the players' passes.
 */
#include <cstring>

#include "mission_test_support.h"
#include "shell/game_options.h"

namespace {

// Some longer words contain shorter ones, so the choice matters: SUBPCKCHILD is not taken for
// CHILD, and PRIMARYCHILD counts as PRIMARY. Build modes must match exactly, case included, so
// REPAIRS falls back to BUILD. An unknown word gives each table's own default: no role, order 1,
// carrier 0, kind -1 or BUILD. SUPPLY is both a role and an order, with separate values.
TEST(PackageWords, RolesOrdersCarriersAndModes) {
  struct Case {
    const char* word;
    int32_t (*table)(const char*);
    int32_t want;
  } cases[] = {
      {"SUBPCKCHILD", PackageRoleFromWord, PACKAGE_ROLE_PCKCHILD},
      {"CHILDLODGE", PackageRoleFromWord, PACKAGE_ROLE_CHILDLODGE},
      {"PCKLODGE", PackageRoleFromWord, PACKAGE_ROLE_PCKLODGE},
      {"CHILD", PackageRoleFromWord, PACKAGE_ROLE_CHILD},
      {"PRIMARYCHILD", PackageRoleFromWord, PACKAGE_ROLE_PRIMARY},
      {"SUPPLY", PackageRoleFromWord, PACKAGE_ROLE_SUPPLY},
      {"nothing", PackageRoleFromWord, PACKAGE_ROLE_NONE},
      {"AIRSUPPLY", PackageOrderFromWord, 3},
      {"SUPPLY", PackageOrderFromWord, 18},
      {"PROTECT", PackageOrderFromWord, 6},
      {"ASSIGNLODGMENT", PackageOrderFromWord, 32},
      {"", PackageOrderFromWord, 1},
      {"GROUND", PackageCarrierFromWord, 0},
      {"GROUNDPLANE", PackageCarrierFromWord, 1},
      {"BIGHELI", PackageCarrierFromWord, 2},
      {"", PackageCarrierFromWord, 0},
      {"AIRLAND", PackageKindFromWord, 1},
      {"BUILDING", PackageKindFromWord, 18},
      {"NAVY", PackageKindFromWord, -1},
      {"SPAWNED", BuildModeFromWord, BUILD_MODE_SPAWNED},
      {"spawned", BuildModeFromWord, BUILD_MODE_BUILD},
      {"W_SPAWNED", BuildModeFromWord, BUILD_MODE_W_SPAWNED},
      {"A_BUILD", BuildModeFromWord, BUILD_MODE_A_BUILD},
      {"REPAIR", BuildModeFromWord, BUILD_MODE_REPAIR},
      {"REPAIRS", BuildModeFromWord, BUILD_MODE_BUILD},
  };
  for (const Case& c : cases) EXPECT_EQ(c.table(c.word), c.want) << c.word;
}

TEST_F(MissionTest, PackagesAreNumberedFromThreeAndStoredWithMembers) {
  MissionFile m;
  m.header = {"ENEMY_PACKAGES"};
  m.blocks.push_back({"UNIQUE_RESOURCE", "Base", "", {"2DFILE data\\art\\a.tga"}});
  m.blocks.push_back({"PACKAGE_RESOURCE", "Empty_One", "LAND", {"DESC \"lost\"", "ICON data\\art\\a.tga"}});
  m.blocks.push_back({"PACKAGE_RESOURCE", "Scout_Team", "AIRLAND",
                      {"TERRAIN LANDORSEA", "DESC \"Two\\nlines\"", "SHORTNAME \"Scouts\"", "ICON data\\art\\b.tga",
                       "ENTRY Jeep 5 PRIMARY GROUND ATTACK", "ENTRY Heli 2 TRANSPORT HELI AIRSUPPLY",
                       "ENTRY Other_Team 1 SUBPCKCHILD"}});
  Load(m);
  EXPECT_EQ(gEnemyPackageStart, 3);
  // The count includes the three slots below the first package, so 4 means one stored package.
  // Empty_One has no ENTRY line and is not kept.
  ASSERT_EQ(gPackageCount, 4);
  const PackageRecord& p = gPackages[3];
  // Underscores become spaces in the package's own name, but member names and option rows keep
  // them.
  EXPECT_STREQ(p.name, "Scout Team");
  EXPECT_EQ(p.kind, 1);
  EXPECT_EQ(p.terrain, PACKAGE_TERRAIN_LANDORSEA);
  // The file holds a backslash and an n, which become one line break.
  EXPECT_STREQ(p.description, "Two\nlines");
  EXPECT_STREQ(p.shortName, "Scouts");
  EXPECT_NE(p.icon.pixels, nullptr);
  ASSERT_EQ(p.memberCount, 3);
  // The line asks for 5, but a PRIMARY member is held to one.
  EXPECT_EQ(p.members[0].count, 1);  // PRIMARY
  EXPECT_EQ(p.members[0].order, 1);
  EXPECT_EQ(p.members[1].carrier, 2);
  EXPECT_EQ(p.members[1].order, 3);
  EXPECT_EQ(p.members[2].role, PACKAGE_ROLE_PCKCHILD);
  EXPECT_EQ(p.members[2].carrier, 0);
  // The type stays -1 for a member that is itself a package; its name is kept beside it.
  EXPECT_EQ(p.members[2].type, -1);
  EXPECT_STREQ(p.memberNames[2], "Other_Team");
  EXPECT_EQ(FindPackageByName("Scout Team"), 3);
  // Packages start at 3, so 0 is free to mean not found.
  EXPECT_EQ(FindPackageByName("Empty One"), 0);
  // A single-player mission file starts from the ten default option rows and
  // adds a row, enabled, for each package it defines.
  ASSERT_EQ(gGameOptionCount, GAME_OPTION_DEFAULT_ROWS + 2);
  // The row is added even for the package that was dropped for having no members.
  EXPECT_STREQ(gGameOptions[GAME_OPTION_DEFAULT_ROWS].typeName, "Empty_One");
  EXPECT_STREQ(gGameOptions[GAME_OPTION_DEFAULT_ROWS + 1].typeName, "Scout_Team");
  EXPECT_EQ(gGameOptions[GAME_OPTION_DEFAULT_ROWS + 1].value, 1);
}

// Both limits are passed: 25 entries in one package and 111 packages. Big takes slot 3 and P0 slot
// 4, so P95 lands in slot 99, the last one. What comes after is dropped without disturbing the
// records already stored.
TEST_F(MissionTest, PackageCapacities) {
  MissionFile m;
  MissionBlock big{"PACKAGE_RESOURCE", "Big", "LAND", {}};
  for (int i = 0; i < 25; ++i) big.lines.push_back("ENTRY Jeep 1 CHILD");
  m.blocks.push_back(big);
  for (int i = 0; i < 110; ++i)
    m.blocks.push_back({"PACKAGE_RESOURCE", std::string("P").append(std::to_string(i)), "SEA", {"ENTRY Boat 1 PRIMARY"}});
  Load(m);
  EXPECT_EQ(gPackages[3].memberCount, PACKAGE_MEMBERS);
  EXPECT_EQ(gPackageCount, PACKAGE_SLOTS);
  EXPECT_STREQ(gPackages[PACKAGE_SLOTS - 1].name, "P95");
}

// The resources are numbered Base 0, Jeep 1, Men 2 and Lone 3. After the mode an entry has a
// number and then pairs of value and name: Jeep has 100, then -4 with Jeep and 2 with Men.
TEST_F(MissionTest, BuildListsResolveToResourcesAndPackages) {
  MissionFile m;
  m.blocks.push_back({"UNIQUE_RESOURCE", "Base", "", {"2DFILE data\\art\\a.tga"}});
  m.blocks.push_back({"UNIQUE_RESOURCE", "Jeep", "", {"2DFILE data\\art\\b.tga", "BUILDING_LIST Second"}});
  m.blocks.push_back({"UNIQUE_RESOURCE", "Men", "", {"2DSPTANIM data\\art\\set.spt 0"}});
  m.blocks.push_back({"UNIQUE_RESOURCE", "Lone", "", {"2DSPTANIM data\\art\\set.spt 0"}});
  m.blocks.push_back({"PACKAGE_RESOURCE", "Men", "LAND", {"ENTRY Jeep 1 PRIMARY"}});
  m.blocks.push_back({"BUILD_LIST", "First", "",
                      {"BUILDRESOURCE Jeep SPAWNED 100 -4 Jeep 2 Men", "BUILDRESOURCE ArtilleryB BUILD 5",
                       "BUILDRESOURCE Men T_SPAWNED 7", "NOTE ignored", "BUILDRESOURCE Lone REPAIR"}});
  m.blocks.push_back({"BUILD_LIST", "Second", "", {"BUILDRESOURCE Base BUILD 1 3 Nowhere"}});
  Load(m);
  ASSERT_EQ(gBuildListCount, 2);
  ASSERT_EQ(gBuildEntryCount, 4);
  EXPECT_EQ(gBuildLists[0].firstEntry, 0);
  // Five lines give three entries: neither the ArtilleryB line nor the NOTE line makes one. The
  // second list therefore starts at entry 3.
  EXPECT_EQ(gBuildLists[0].entryCount, 3);
  EXPECT_EQ(gBuildLists[1].firstEntry, 3);
  EXPECT_EQ(FindBuildListByName("Second"), 1);
  // Names are compared with case. The miss is -1 because 0 is a valid list.
  EXPECT_EQ(FindBuildListByName("second"), -1);
  EXPECT_EQ(Named("Jeep").buildingList, -1);  // read before the list existed
  const BuildEntryRecord& jeep = gBuildEntries[0];
  EXPECT_EQ(jeep.mode, BUILD_MODE_SPAWNED);
  EXPECT_EQ(jeep.number, 100);
  EXPECT_EQ(jeep.requirementValues[0], -4);
  EXPECT_EQ(jeep.resolvedType, 1);
  EXPECT_EQ(jeep.resolved[0].index, 1);
  // Men is a sprite set (frame mode 0) and a package: the package wins.
  EXPECT_EQ(jeep.resolved[1].index, 3 | PACKAGE_REFERENCE_FLAG);
  EXPECT_EQ(jeep.resolved[2].index, 0);
  EXPECT_EQ(gBuildEntries[1].resolvedType, 3 | PACKAGE_REFERENCE_FLAG);
  EXPECT_EQ(gBuildEntries[2].resolvedType, 0);  // a sprite set and no package
  EXPECT_EQ(gBuildEntries[2].mode, BUILD_MODE_REPAIR);
  EXPECT_EQ(gBuildEntries[3].resolvedType, 0);  // resource 0 is none
  // An unknown name also ends as 0, just like resource 0.
  EXPECT_EQ(gBuildEntries[3].resolved[0].index, 0);
}

// A clear leaves no list behind: a list filled afterwards starts from its own
// first entry, not the one an earlier mission gave it.
TEST_F(MissionTest, ClearingBuildListsForgetsTheirRecords) {
  MissionFile m;
  m.blocks.push_back({"UNIQUE_RESOURCE", "Jeep", "", {"2DFILE data\\art\\b.tga"}});
  m.blocks.push_back({"BUILD_LIST", "First", "", {"BUILDRESOURCE Jeep SPAWNED 100"}});
  m.blocks.push_back({"BUILD_LIST", "Second", "", {"BUILDRESOURCE Jeep BUILD 1", "BUILDRESOURCE Jeep BUILD 2"}});
  Load(m);
  // Before the clear the second list starts at entry 1 and has two entries, so the zeros checked
  // below can only come from the clear.
  ASSERT_EQ(gBuildLists[1].entryCount, 2);
  ClearBuildLists();
  EXPECT_EQ(gBuildListCount, 0);
  EXPECT_EQ(gBuildEntryCount, 0);
  // The counts alone would not show this: the records past the count have to be emptied as well.
  EXPECT_EQ(gBuildLists[1].firstEntry, 0);
  EXPECT_EQ(gBuildLists[1].entryCount, 0);
  EXPECT_EQ(gBuildEntries[1].number, 0);
}

// The 215 lines are named T0 to T214, and the last of the 210 stored entries is T209.
TEST_F(MissionTest, BuildEntriesStopAt210AndAListCutOffIsNotCounted) {
  MissionFile m;
  MissionBlock list{"BUILD_LIST", "Many", "", {}};
  for (int i = 0; i < 215; ++i) list.lines.push_back("BUILDRESOURCE T" + std::to_string(i) + " BUILD 1");
  m.blocks.push_back(list);
  Load(m);
  EXPECT_EQ(gBuildEntryCount, BUILD_ENTRY_SLOTS);
  EXPECT_EQ(gBuildLists[0].entryCount, BUILD_ENTRY_SLOTS);
  EXPECT_STREQ(gBuildEntries[BUILD_ENTRY_SLOTS - 1].typeName, "T209");
  // The same text is written again without its last 14 bytes, so the list's block is cut off
  // before its end. A list is counted when its block is complete, which leaves the count at 0.
  std::string text = BuildMissionText(m);
  // Empties what the first load stored; its list would otherwise still be counted below.
  ResetTables();
  std::string error;
  ASSERT_TRUE(WriteFileBytes(folder.Path("data/missions/miss02.mis"),
                             std::vector<uint8_t>(text.begin(), text.end() - 14), &error));
  ParseMissionFile("data\\missions\\miss02.mis", MISSION_PARSE_DEFINITIONS);
  EXPECT_EQ(gBuildListCount, 0);
}

TEST_F(MissionTest, NetworkResolutionLooksUpThePlayersResources) {
  gNetMode = 1;
  MissionFile m;
  m.blocks.push_back({"WORLD_RESOURCE", "Base", "", {"2DFILE data\\art\\a.tga"}});
  m.blocks.push_back({"WORLD_RESOURCE", "Tank", "US_SIDE", {"2DFILE data\\art\\b.tga"}});
  m.blocks.push_back({"BUILD_LIST", "Yard", "", {"BUILDRESOURCE Tank BUILD 1 1 Tank"}});
  Load(m);
  EXPECT_EQ(gBuildEntries[0].resolvedType, 0);  // network passes resolve after the players'
  // Each pass reads the file again for one player and adds that player's own Tank. With Base at 0,
  // player 1's Tank is resource 1 and player 2's is resource 2, three in all.
  for (int32_t player : {1, 2}) {
    gParsePlayer = player;
    gParseSide = 0;
    ParseMissionFile("data\\missions\\miss01.mis", MISSION_PARSE_DEFINITIONS);
  }
  ASSERT_EQ(gResourceCount, 3);
  EXPECT_EQ(ResolveBuildLists(2), 1);
  EXPECT_EQ(gBuildEntries[0].resolvedType, 2);
  // Owners are numbered from 0, so player 2 is stored as 1.
  EXPECT_EQ(gResources[2].ownerPlayer, 1);
  // Resolving again for the other player replaces the earlier result: the same name now leads to
  // resource 1 instead of 2.
  ResolveBuildLists(1);
  EXPECT_EQ(gBuildEntries[0].resolved[0].index, 1);
}

}  // namespace
