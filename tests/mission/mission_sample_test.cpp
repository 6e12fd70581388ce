/*
 * Writes the sample data into the fixture's scratch folder and reads it back: the mission through
 * the parser, the sound through its header and ADPCM decoder, the full set by a look on disk.
 * Parsed results land in global tables, so the assertions read those and rely on the fixture to
 * empty them around each test. The last test loads a small mission of its own and compares the
 * memory counter before loading and after freeing its packages.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "mission_test_support.h"
#include "platform/sound/adpcm.h"
#include "platform/memory.h"
#include "platform/sound/zeru.h"
#include "render/model_records.h"
#include "art/unit_icon_art.h"
#include "sample/sample_data.h"
#include "sample/sample_models.h"
#include "world/objects/graphic_word.h"

namespace {

TEST_F(MissionTest, TheSampleMissionLoadsEveryUnitType) {
  std::string error;
  ASSERT_TRUE(WriteSampleMissions(folder.Path(""), &error)) << error;
  ASSERT_TRUE(WriteSampleModels(folder.Path(""), &error)) << error;
  ParseMissionFile("data\\missions\\miss00.mis", MISSION_PARSE_DEFINITIONS);
  ASSERT_EQ(gResourceCount, 30);  // 16 units, the trail, 13 effects
  // The table is built after the parse because its initialisers look up indexes by name.
  // groundTrail holds the index plus one: a Dust at index 16 would be expected as 17.
  struct Case {
    const char* name;
    const char* field;
    int32_t value;
  } cases[] = {
      {"Placeholder", "type", RESOURCE_GENERIC}, {"Jeep", "type", RESOURCE_LAND},
      {"Gunboat", "type", RESOURCE_SEA},         {"Fighter", "type", RESOURCE_AIR},
      {"Commando", "type", RESOURCE_SPECOPS},    {"Depot", "type", RESOURCE_BUILDING},
      {"Shell", "type", RESOURCE_PROJECTILE},    {"Bridge", "type", RESOURCE_BRIDGE},
      {"Missile", "type", RESOURCE_GUIDEDMISSILE}, {"Chopper", "type", RESOURCE_TRANSPORT},
      {"Truck", "type", RESOURCE_SUPPLY},        {"Wall", "type", RESOURCE_BARRIER},
      {"Bullet", "type", RESOURCE_SMALLBULLET},  {"Headquarters", "type", RESOURCE_LANDBASE},
      {"Fence", "type", RESOURCE_LANDBARRIER},   {"Dust", "type", RESOURCE_GENERIC},
      {"Jeep", "responseClass", SPEECH_LAND},    {"Fighter", "responseClass", SPEECH_AIR},
      {"Jeep", "armor", 3},                      {"Jeep", "visualRange", 256},
      {"Jeep", "ordnanceResources[0]", FindResourceByName("Bullet")},      {"Jeep", "ordnanceCost[0]", 50},
      {"Jeep", "groundTrail", FindResourceByName("Dust") + 1},               {"Depot", "buildingList", 0},
      {"Depot", "iconWidth", UNIT_ICON_WIDTH},   {"Jeep", "frameMode", 1},
      {"Dust", "graphicWord", static_cast<int32_t>(GRAPHIC_2DANIM)},
      {"GrndBomb", "graphicWord", static_cast<int32_t>(GRAPHIC_2DANIM)},
      {"Crater", "moveSound", 8},
      {"Tank", "damageStageCount", 2},
      {"Tank", "damageStageResource[0]", FindResourceByName("Fire")},
      {"Tank", "damageLink", FindResourceByName("TankWreck")},
      {"Tank", "fragFlags", 3},
      // A destroyed building blows up and leaves its rubble behind.
      {"Headquarters", "damageStageCount", 1},
      {"Headquarters", "damageLink", FindResourceByName("Rubble")},
      {"Depot", "fragFlags", 1},
  };
  for (const Case& c : cases) {
    const ResourceRecord& r = Named(c.name);
    std::string f = c.field;
    // The field string picks the member, and anything not listed falls through to graphicWord, so
    // a new field needs its own arm here.
    int32_t got = f == "type"                   ? r.type
                  : f == "responseClass"        ? r.responseClass
                  : f == "armor"                ? r.armor
                  : f == "visualRange"          ? r.visualRange
                  : f == "ordnanceResources[0]" ? r.ordnanceResources[0]
                  : f == "ordnanceCost[0]"      ? r.ordnanceCost[0]
                  : f == "groundTrail"          ? r.groundTrail
                  : f == "buildingList"         ? r.buildingList
                  : f == "iconWidth"            ? static_cast<int32_t>(r.icon.width)
                  : f == "frameMode"            ? r.frameMode
                  : f == "moveSound"            ? r.moveSound
                  : f == "damageStageCount"     ? r.damageStageCount
                  : f == "damageStageResource[0]" ? r.damageStageResource[0]
                  : f == "damageLink"           ? r.damageLink
                  : f == "fragFlags"            ? r.fragFlags
                                                : static_cast<int32_t>(r.graphicWord);
    EXPECT_EQ(got, c.value) << c.name << " " << c.field;
  }
  // The vehicles and buildings are models with their texture and team
  // pattern; the tank carries its turret as a child model.
  for (const char* name : {"Jeep", "Tank", "Depot", "Chopper"}) {
    // One word holds flag bits and a slot number: the 3D flag is checked before the masked rest
    // counts as a model slot, and its range before it indexes gModelSlots.
    const uint32_t word = Named(name).graphicWord;
    ASSERT_NE(word & GRAPHIC_3D, 0u) << name;
    const uint32_t slot = word & GRAPHIC_SLOT_MASK;
    ASSERT_LT(slot, static_cast<uint32_t>(MODEL_SLOTS)) << name;
    EXPECT_GT(gModelSlots[slot].mesh.polygonCount, 10) << name;
    EXPECT_EQ(gModelSlots[slot].textures[0].width, 128u) << name;
    EXPECT_EQ(gModelSlots[slot].lightType, LIGHT_FACE) << name;
  }
  EXPECT_EQ(Named("Tank").linkCount, 1);
  EXPECT_FLOAT_EQ(Named("Jeep").speed, 2.5f);
  EXPECT_STREQ(Named("Jeep").description, "A sample Jeep");
  EXPECT_STREQ(gMissionPictureName, "data\\maps\\sample.TGA");
  // The cues lie in one flat array, SPEECH_EVENT_COUNT entries to a class, so this product is the
  // first event of the land class.
  EXPECT_EQ(gUnitSpeechCues[SPEECH_LAND * SPEECH_EVENT_COUNT].count, 1);
  EXPECT_EQ(gPackageCount, 4);
  // Build entries resolve in different forms: a plain resource index, an index in the resolved
  // list, or package number 3 with a flag bit that tells it from a resource.
  EXPECT_EQ(gBuildEntries[0].resolvedType, FindResourceByName("Jeep"));
  EXPECT_EQ(gBuildEntries[1].resolved[0].index, FindResourceByName("Depot"));
  EXPECT_EQ(gBuildEntries[2].resolvedType, 3 | PACKAGE_REFERENCE_FLAG);
}

// The unit-select sound is a tone at about a third of full scale, not silence.
TEST_F(MissionTest, TheSampleUnitSelectSoundIsHeard) {
  std::string error;
  ASSERT_TRUE(WriteSampleMissions(folder.Path(""), &error)) << error;
  std::ifstream in(folder.Path("data/missions/art/select.vag"), std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ZeruHeader h{};
  ASSERT_TRUE(ParseZeruHeader(bytes.data(), static_cast<uint32_t>(bytes.size()), &h));
  ASSERT_EQ(h.stereo, 0);
  // Four bits make one sample, so each data byte yields two: 100 bytes decode to 200 samples.
  std::vector<int16_t> pcm(2 * h.dataBytes);
  AdpcmState state{};
  DecodeImaAdpcmMono(bytes.data() + ZERU_HEADER_SIZE, pcm.data(), static_cast<uint32_t>(pcm.size()), &state);
  int32_t peak = 0;
  // Widened before abs because -32768 has no positive counterpart in 16 bits.
  for (int16_t v : pcm) peak = std::max(peak, std::abs(static_cast<int32_t>(v)));
  // A third of 32767 is about 10922; the band from 8000 to 12000 allows for coding loss and still
  // fails on silence or a full-scale tone.
  EXPECT_GT(peak, 8000);
  EXPECT_LT(peak, 12000);
}

TEST_F(MissionTest, TheSampleDataSetHoldsTheFirstMission) {
  std::string error;
  ASSERT_TRUE(WriteSampleData(folder.Path("set"), &error)) << error;
  EXPECT_TRUE(std::filesystem::exists(folder.Path("set/data/missions/miss00.mis")));
}

TEST_F(MissionTest, AMemberlessPackageGivesBackWhatItTook) {
  MissionFile m;
  m.blocks.push_back({"PACKAGE_RESOURCE", "Nobody", "LAND", {"DESC \"text\"", "SHORTNAME \"t\"", "ICON data\\art\\a.tga"}});
  // Taken before the first load, so the final comparison covers both loads: anything kept for the
  // memberless package would still show at the end.
  uint32_t before = GetMemoryInUse();
  Load(m);
  // Without an ENTRY line the package is not kept, and the count stays at the reserved ones.
  EXPECT_EQ(gPackageCount, PACKAGE_RESERVED);
  m.blocks[0].name = "Someone";
  m.blocks[0].lines.push_back("ENTRY Jeep 1 PRIMARY");
  Load(m);
  uint32_t withOne = GetMemoryInUse();
  FreePackageTables();
  EXPECT_EQ(GetMemoryInUse(), before);
  // Shows that the kept package did take memory; otherwise the equality above could hold with
  // nothing ever counted.
  EXPECT_GT(withOne, before);
}

}  // namespace
