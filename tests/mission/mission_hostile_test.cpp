// Lines whose numbers and names would index or overflow tables: each is
// bounded before use (the sanitizer build shows any write outside a table).
#include <cstring>
#include <string>

#include "mission_test_support.h"
#include "platform/sound/sound_cues.h"

namespace {

// The Unit block has no 2DFILE line, so its first 2DDIRFILE line supplies both the main image and
// direction 0. The directionImages array keeps the pictures of directions 0 to 7 in its first half
// and their shadows eight entries later. After twenty lines the count stands at 8, so
// DIRSHADOWIMAGE belongs to direction 7 and goes to entry 7 + 8 = 15.
TEST_F(MissionTest, DirectionImagesStopAtEightAndShadowsStayInTheirEntries) {
  std::vector<std::string> lines;
  for (int i = 0; i < 20; ++i) lines.push_back("2DDIRFILE data\\art\\c.tga");
  lines.push_back("DIRSHADOWIMAGE data\\art\\d.tga");
  MissionFile m;
  m.blocks.push_back({"UNIQUE_RESOURCE", "Base", "", {"2DFILE data\\art\\a.tga"}});
  MissionBlock unit{"UNIQUE_RESOURCE", "Unit", "", {}};
  unit.lines = lines;
  m.blocks.push_back(unit);
  // A second 2DFILE line makes link 0, and the direction lines after it count for that link
  // instead of the main graphic. The link's count has to stop at 8 as well, while directionCount
  // stays 0.
  MissionBlock linked{"UNIQUE_RESOURCE", "Linked", "", {"2DFILE data\\art\\a.tga", "2DFILE data\\art\\b.tga"}};
  for (int i = 0; i < 20; ++i) linked.lines.push_back("2DDIRFILE data\\art\\c.tga");
  m.blocks.push_back(linked);
  Load(m);
  const ResourceRecord& r = Named("Unit");
  EXPECT_EQ(r.directionCount, 8);
  EXPECT_EQ(r.directionImages[0].pixels, r.image.pixels);
  EXPECT_NE(r.directionImages[15].pixels, nullptr);  // the shadow of direction 7
  for (int i = 8; i < 15; ++i) EXPECT_EQ(r.directionImages[i].pixels, nullptr) << i;
  const ResourceRecord& l = Named("Linked");
  EXPECT_EQ(l.linkDirectionCount[0], 8);
  EXPECT_EQ(l.directionCount, 0);
}

// Each group mixes indexes just outside a table with the last valid one, so a bound that is too
// strict fails as surely as one that is too loose. For LINKTO, 24 and -1 are dropped and 23 is
// stored. The eight DAMAGELINK lines stop counting at DAMAGE_STAGES.
TEST_F(MissionTest, NumbersFromLinesAreBoundedBeforeTheyIndex) {
  Load(UnitMission({
      "DAMAGELINK Base", "DAMAGELINK Base", "DAMAGELINK Base", "DAMAGELINK Base", "DAMAGELINK Base",
      "DAMAGELINK Base", "DAMAGELINK Base", "DAMAGELINK Base",
      "CENTER 9 1 2 3", "CENTER -1 1 2 3", "CENTER 3 4 5 6",
      "BUILDPOS 6 1 2 3", "BUILDPOS -1 1 2 3", "BUILDPOS 5 7 8 9",
      "LINKTO Base 24 1 1", "LINKTO Base -1 1 1", "LINKTO Base 23 5 6",
      "FIREDAMAGE 6 Unit 1 2 3 4 Unit", "FIREDAMAGE -7 Unit 1 2 3 4 Unit", "FIREDAMAGE -6 Unit 1 2 3 4",
      "3DSFRAMES data\\models\\none.ASE 4 99 1", "3DMIPS data\\models\\none.BSE 2.0 99",
      "2DSPTANIM data\\art\\set.spt 999",
      "MODELCAMMOTEXTURE 77",
  }));
  // UnitMission puts Base at index 0 and the unit under test at index 1.
  const ResourceRecord& r = gResources[1];
  EXPECT_EQ(r.damageStageCount, DAMAGE_STAGES);
  EXPECT_EQ(r.linkCenterZ[3], 6);
  // The refused CENTER lines must not fall back to the main centre, so it stays 0.
  EXPECT_EQ(r.centerX, 0);
  EXPECT_EQ(r.buildPositions[5][2], 9);
  EXPECT_EQ(r.linkToY[23], 6);
  EXPECT_STREQ(r.ordnanceNames[23], "Base");
  EXPECT_EQ(r.damageStageResource[5], -1);  // stage -6 is stage 5, negated
  // The accepted FIREDAMAGE line ends before its second name, which leaves the second resource at
  // 0.
  EXPECT_EQ(r.damageStageResource2[5], 0);
  EXPECT_EQ(gCurrentCammo, -1);
}

// Only cue 70 is both in range and backed by a file.
TEST_F(MissionTest, HeaderNumbersAreBounded) {
  MissionFile m;
  m.header = {"SOUNDEFX data\\art\\voice.vag 9999", "SOUNDEFX data\\art\\voice.vag -3",
              "SOUNDEFX data\\art\\voice.vag 70", "SOUNDEFX data\\art\\missing.vag 71",
              "CAMMOTEXTURE data\\art\\a.tga data\\art\\b.tga 12"};
  // Cue numbers outside the cue table and slots outside the four load nothing
  // (and write nothing: the sanitizer build watches).
  Load(m);
  // Number 71 is a valid cue, but its file is missing, so the entry stays null.
  EXPECT_EQ(gSoundCues[71], nullptr);
  EXPECT_STREQ(gCammoImageNames[0], "");
  // Frees the cue that the valid line loaded, so that it does not stay in the global table after
  // this test.
  FreeSoundCue(70);
}

// Two limits apply in turn: the line is cut first, then each word or text is cut to its own field,
// leaving room for the terminating zero. Values behind an overlong word must still be read, as the
// 5 after COUNTER_UNIT and the 2 after ENTRY show.
TEST_F(MissionTest, OverlongLinesAndNamesAreCut) {
  std::string longWord(300, 'Q');
  std::string longName(40, 'N');
  MissionFile m;
  m.header = {"MENUPAGE " + longWord, "MISSION_DESC " + longWord};
  m.blocks.push_back({"UNIQUE_RESOURCE", longName, "",
                      {"2DFILE data\\art\\a.tga", "DESC " + std::string(100, 'd'),
                       "COUNTER_UNIT " + std::string(60, 'c') + " 5", "ORDINANCE " + std::string(120, 'o') + " 1",
                       "ARMOR 4"}});
  m.blocks.push_back({"PACKAGE_RESOURCE", std::string(80, 'p'), "LAND",
                      {"ENTRY " + std::string(50, 'm') + " 2 CHILD", "DESC \"" + std::string(300, 'x') + "\""}});
  m.blocks.push_back({"BUILD_LIST", std::string(50, 'l'), "",
                      {"BUILDRESOURCE " + std::string(50, 't') + " BUILD 1 2 " + std::string(50, 'r')}});
  Load(m);
  EXPECT_EQ(std::strlen(gMenuPageName), 255u - 9u);  // the line is cut at 255 characters
  // The description keeps the whole line, keyword included, so it has the full 255 characters.
  EXPECT_EQ(std::strlen(gMissionDescription), 255u);
  ASSERT_EQ(gResourceCount, 1);
  const ResourceRecord& r = gResources[0];
  EXPECT_STREQ(r.name, "");  // 32 characters or more: not stored
  EXPECT_EQ(std::strlen(r.description), 63u);
  EXPECT_EQ(std::strlen(r.counterUnit), 31u);
  EXPECT_EQ(r.counterValue, 5);
  EXPECT_EQ(std::strlen(r.ordnanceNames[0]), 95u);
  EXPECT_EQ(r.armor, 4);
  // The reserved packages come first, so the only package of this mission is at index 3.
  ASSERT_EQ(gPackageCount, 4);
  EXPECT_EQ(std::strlen(gPackages[3].name), 47u);
  EXPECT_EQ(std::strlen(gPackages[3].memberNames[0]), 31u);
  EXPECT_EQ(gPackages[3].members[0].count, 2);
  // The line cut removes the closing quote, so the text ends where the line ends.
  EXPECT_LT(std::strlen(gPackages[3].description), 256u);
  ASSERT_EQ(gBuildListCount, 1);
  EXPECT_EQ(std::strlen(gBuildLists[0].name), 31u);
  EXPECT_EQ(std::strlen(gBuildEntries[0].typeName), 31u);
  EXPECT_EQ(std::strlen(gBuildEntries[0].requirementNames[0]), 31u);
}

// Once the table is full, a refused block must also swallow its own lines. Otherwise they would
// change the last record that was accepted.
TEST_F(MissionTest, AFullTableRefusesTheBlockAndItsLines) {
  MissionFile m;
  for (int i = 0; i < RESOURCE_SLOTS + 3; ++i)
    m.blocks.push_back({"UNIQUE_RESOURCE", std::string("R").append(std::to_string(i)), "", {"2DFILE data\\art\\a.tga", "ARMOR 7"}});
  // This block has a different armour value from the others: a 9 in the last record would show
  // that its lines had leaked there.
  m.blocks.push_back({"UNIQUE_RESOURCE", "Late", "", {"LINKEDRESOURCE R0", "ARMOR 9"}});
  Load(m);
  EXPECT_EQ(gResourceCount, RESOURCE_SLOTS);
  EXPECT_EQ(gResources[RESOURCE_SLOTS - 1].armor, 7);
  // FindResourceByName returns 0 for an unknown name, the same value as for the resource at index
  // 0.
  EXPECT_EQ(FindResourceByName("Late"), 0);
}

}  // namespace
