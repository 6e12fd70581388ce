/*
 * Loads small missions and checks what their header lines and blocks leave in the global tables.
 * Apart from the speech cue test, which calls the speech table directly, each test builds a
 * mission, passes it to Load and then reads gResources and the other globals. Those tables outlive
 * a load, so loops over cases call ResetTables first. The tests of player passes rely on the same
 * persistence: they load once for the shared pass, then set gParsePlayer and gParseSide and load
 * again to add to the same tables. The game kind has to be set before Load, because it decides
 * which blocks are read.
 */
#include <cmath>
#include <cstring>

#include "mission/mission_loading.h"
#include "mission/skirmish_setup.h"
#include "mission/blocks/unit_speech_table.h"
#include "mission_test_support.h"
#include "platform/sound/sound_cues.h"
#include "render/model_records.h"
#include "render/model_test_support.h"
#include "world/objects/graphic_word.h"
#include "world/map/tile_store.h"

namespace {

// One row of the keyword table: the line under test, the reason shown on failure, and the value
// expected in one field.
struct FieldCase {
  const char* line;
  const char* what;
  // Returning double lets integer, float, flag and pointer checks share one table; a double holds
  // any 32-bit integer exactly.
  double (*field)(const ResourceRecord&);
  double want;
};

double Speed(const ResourceRecord& r) { return r.speed; }
// Takes an index, so it does not fit the function pointer in FieldCase. The numbered readers below
// it each fix one index.
double Factor(const ResourceRecord& r, int i) { return r.terrainFactors[i]; }
double Factor2(const ResourceRecord& r) { return Factor(r, 2); }
double Factor3(const ResourceRecord& r) { return Factor(r, 3); }
double Factor9(const ResourceRecord& r) { return Factor(r, 9); }
double Factor10(const ResourceRecord& r) { return Factor(r, 10); }
double GroundTrail(const ResourceRecord& r) { return r.groundTrail; }
double TrailValue(const ResourceRecord& r) { return r.trailValue; }
double LinkCount(const ResourceRecord& r) { return r.linkCount; }
// Reads the whole graphic word of the first link, so a case can compare the kind bits together
// with the slot number.
double FirstLinkWord(const ResourceRecord& r) { return r.linkGraphics[0]; }
// Gives 1 when a shadow picture was loaded and 0 when not, since a pointer itself cannot be an
// expected value.
double ShadowPixels(const ResourceRecord& r) { return r.shadowImage.pixels != nullptr; }
double Type(const ResourceRecord& r) { return r.type; }
double Response(const ResourceRecord& r) { return r.responseClass; }
double Cost0(const ResourceRecord& r) { return r.ordnanceCost[0]; }
double Range0(const ResourceRecord& r) { return r.ordnanceRange[0]; }
double Value0(const ResourceRecord& r) { return r.ordnanceValue[0]; }
double Armor(const ResourceRecord& r) { return r.armor; }
double Command(const ResourceRecord& r) { return r.primaryCommand; }
double Roe(const ResourceRecord& r) { return r.roeClass; }
double AltDelta(const ResourceRecord& r) { return r.altDelta; }
double AltDeltaA(const ResourceRecord& r) { return r.altDeltaA; }
// Turns the text comparison into 1 or 0, so that it fits the numeric table.
double DescriptionBlank(const ResourceRecord& r) { return std::strcmp(r.description, "Big gun") == 0; }
double LightKind(const ResourceRecord& r) { return r.lightKind; }
double Shots2(const ResourceRecord& r) { return r.shotCount[2]; }

// Each line is loaded in a mission of its own, so a field can only have been set by that line or
// by its default. Several lines appear more than once because each row checks a single field.
TEST_F(MissionTest, KeywordOrderAndMatchKindDecideBetweenWords) {
  // Names are stored as resource indexes where 0 means none. In the GROUNDTRAIL rows Unit has
  // index 1, so the field becomes 1 + 1 = 2, while Base has index 0 and counts as no trail. In the
  // ORDNANCE row the fifth number, 5, is the cost and the last, 0, is the weapon slot; a line that
  // ends earlier uses slot 0 and the default cost of 100.
  const FieldCase cases[] = {
      {"MYSPEED 3.5", "a word containing SPEED sets it", Speed, 3.5},
      {"GROUNDTRAILONLY", "never taken for GROUNDTRAIL", GroundTrail, 0},
      {"GROUNDTRAIL Base Unit 4", "the first name is resource 0, so none", GroundTrail, 0},
      {"GROUNDTRAIL Unit Base 4", "1 + index", GroundTrail, 2},
      {"GROUNDTRAIL Unit Base 4", "the number", TrailValue, 4},
      {"OCEAN_BEACH 0.25", "factor 9", Factor9, 0.25},
      {"OCEAN_BEACH 0.25", "never taken for OCEAN", Factor10, 0.0},
      {"OCEAN 0.5", "factor 10", Factor10, 0.5},
      {"PAVEMENT 0.3", "factor 3", Factor3, 0.3},
      {"ROAD 0.4", "also factor 3", Factor3, 0.4},
      {"ALLPASS 0.5", "factors 3..15", Factor3, 0.5},
      {"ALLPASS 0.5", "leaves AIRPASS", Factor2, 1.0},
      {"X2DFILE data\\art\\c.tga", "a word containing 2DFILE adds a link", LinkCount, 1},
      {"2DTRANSFILE data\\art\\c.tga data\\art\\d.tga", "2DTRANSFILE is not 2DFILE", FirstLinkWord,
       static_cast<double>(GRAPHIC_2DFILE | GRAPHIC_TRANS)},
      {"DIRSHADOWIMAGE data\\art\\c.tga", "never taken for SHADOWIMAGE", ShadowPixels, 0},
      {"SHADOWIMAGE data\\art\\c.tga 1 2", "loads the shadow", ShadowPixels, 1},
      {"TYPE LANDBARRIER", "before LAND", Type, 24},
      {"TYPE LANDBASE", "before LAND", Type, 18},
      {"TYPE MYLANDUNIT", "substring", Type, 1},
      {"TYPE MYLANDUNIT", "LAND speaks as LAND", Response, 3},
      {"TYPE AIRSEA", "SEA is tested before AIR", Type, 2},
      {"ORDINANCE Unit 7 2 3", "first number", Value0, 7},
      {"ORDINANCE Unit 7 2 3", "cost defaults to 100", Cost0, 100},
      {"ORDINANCE Unit 7 2 3", "range defaults to 0", Range0, 0},
      {"ORDNANCE Unit 7 2 3 4 5 0", "ORDNANCE is ORDINANCE", Cost0, 5},
      {"ORDINANCE Unit 7 2 3 4 5 9", "slot 9 is ignored", Value0, 0},
      {"ARMOR 7", "after the graphic", Armor, 7},
      {"PARTICLE none Unit", "PARTICLE sets armour 100", Armor, 100},
      {"PRIMARY_COMMAND DEFEND", "exact word", Command, 2},
      {"PRIMARY_COMMAND DEFENDER", "other words leave it", Command, 0},
      {"PRIMARY_COMMAND PICKUP", "the carrier's word", Command, 13},
      {"PRIMARY_COMMAND 13", "a number is no word: left", Command, 0},
      {"ROEFLAG SPECOPS", "exact word", Roe, 4},
      {"ALTDELTA 9", "the second value is zeroed first", AltDelta, 0},
      {"ALTDELTA 9", "the first value", AltDeltaA, 9},
      {"DESC Big_gun", "blanks for '_'", DescriptionBlank, 1},
      {"LIGHT 1 2 3 4 5 6", "sixth value", LightKind, 6},
      {"SHOTCOUNT 4 4", "missing values keep the default 1", Shots2, 1},
  };
  for (const FieldCase& c : cases) {
    // Without this the resources of the previous case would remain, and index 1 would not be the
    // unit of this case.
    ResetTables();
    Load(UnitMission({c.line}));
    // Stops the test before index 1 is read if the unit was not defined.
    ASSERT_EQ(gResourceCount, 2) << c.line;
    // The tolerance is for values such as 0.3, which differs from its float form by about
    // 0.00000001.
    EXPECT_NEAR(c.field(gResources[1]), c.want, 1e-6) << c.line << ": " << c.what;
  }
}

// A block's keywords take effect only after a line that gives it a graphic. In Base, ARMOR 5 comes
// too early and is dropped, while SPEED 2 follows the picture and is kept.
TEST_F(MissionTest, BlockWordsAreExactAndKeywordsWaitForTheGraphic) {
  MissionFile m;
  m.blocks.push_back({"UNIQUE_RESOURCE", "Base", "", {"ARMOR 5", "2DFILE data\\art\\a.tga", "SPEED 2"}});
  m.blocks.push_back({"UNIQUE_RESOURCE2", "Nope", "", {"2DFILE data\\art\\b.tga"}});
  m.blocks.push_back({"SMOKE_RESOURCE", "Puff", "", {"2DFILE data\\art\\c.tga", "ARMOR 9"}});
  Load(m);
  // UNIQUE_RESOURCE2 starts no block, but its 2DFILE line is no header word either.
  ASSERT_EQ(gResourceCount, 2);
  EXPECT_EQ(gResources[0].armor, 0);
  EXPECT_FLOAT_EQ(gResources[0].speed, 2.0f);
  EXPECT_STREQ(gResources[1].name, "Puff");
  EXPECT_EQ(gResources[1].armor, 9);
}

// A lookup gives 0 both for Base, which really is at index 0, and for an unknown name. The loader
// therefore has to compare the name itself: Copy must be accepted, and Ghost must be refused along
// with its ARMOR line.
TEST_F(MissionTest, LinkedResourceTestsTheNameNotTheIndex) {
  MissionFile m;
  m.blocks.push_back({"UNIQUE_RESOURCE", "Base", "", {"2DFILE data\\art\\a.tga", "ARMOR 4"}});
  m.blocks.push_back({"UNIQUE_RESOURCE", "Ghost", "", {"LINKEDRESOURCE Nobody", "ARMOR 6"}});
  m.blocks.push_back({"UNIQUE_RESOURCE", "Copy", "", {"LINKEDRESOURCE Base", "SPEED 3"}});
  m.blocks.push_back({"UNIQUE_RESOURCE", "CopyOfCopy", "", {"LINKEDRESOURCE Copy"}});
  Load(m);
  ASSERT_EQ(gResourceCount, 3);
  EXPECT_EQ(FindResourceByName("Ghost"), 0);
  const ResourceRecord& copy = Named("Copy");
  // Links are stored as 1 + index, so 1 stands for Base at index 0 and 0 can mean not linked.
  EXPECT_EQ(copy.linkedFrom, 1);
  // Linking does not copy Base's armour of 4; the copy begins with its own default.
  EXPECT_EQ(copy.armor, 0);
  EXPECT_FLOAT_EQ(copy.speed, 3.0f);
  EXPECT_EQ(Named("CopyOfCopy").linkedFrom, 1);  // the root, not the copy
}

// Trail blocks share the rule that keywords wait for the graphic, but they accept a smaller set of
// words.
TEST_F(MissionTest, TrailBlocksMakeRecordsOfTheirOwn) {
  MissionFile m;
  m.blocks.push_back({"TRAIL_RESOURCE", "Smoke", "",
                      {"ARMOR 3", "2DANIM data\\art\\set.spt", "OBJZOOM 0.5", "CENTER 0 1 2 3", "SPEED 4"}});
  m.blocks.push_back({"TRAIL_RESOURCE", "Dust", "", {"2DFILE data\\art\\a.tga data\\art\\b.tga"}});
  // An empty line counts as a comment, so it must neither end the header nor upset the blocks that
  // follow.
  m.header.push_back("");
  Load(m);
  ASSERT_EQ(gResourceCount, 2);
  const ResourceRecord& smoke = gResources[0];
  EXPECT_EQ(smoke.armor, 0);  // before the graphic
  EXPECT_FLOAT_EQ(smoke.objZoom, 0.5f);
  EXPECT_EQ(smoke.centerZ, 3);
  EXPECT_FLOAT_EQ(smoke.speed, 0.0f);  // no SPEED in a trail block
  for (float f : smoke.terrainFactors) EXPECT_FLOAT_EQ(f, 1.0f);
  EXPECT_EQ(smoke.graphicWord, static_cast<uint32_t>(GRAPHIC_2DANIM));
}

// Header words are matched exactly: MENUPAGEX comes after MENUPAGE and would replace the page name
// if a substring were enough.
TEST_F(MissionTest, HeaderKeywords) {
  MissionFile m;
  m.header = {"MENUPAGE brief07",  "NIGHTMISSION 1", "TILESET 3",  "MISSION_DESC  Over the river  ",
              "FCAMERA 11",        "ECAMERA 12",     "GCAMERA",    "PROJECT maps\\map1.prj",
              "MENUPAGEX ignored", "; MENUPAGE comment"};
  // Set before loading so that a GCAMERA line without a number can be told from one that stores 0.
  gCameraStartG = 77;
  Load(m);
  EXPECT_STREQ(gMenuPageName, "brief07");
  EXPECT_EQ(gTileSet, 3);
  // The text is the line as it stands, with the keyword and the blanks at both ends.
  EXPECT_STREQ(gMissionDescription, "MISSION_DESC  Over the river  ");
  EXPECT_EQ(gHasMissionDescription, 1);
  EXPECT_EQ(gCameraStartF, 11);
  EXPECT_EQ(gCameraStartE, 12);
  EXPECT_EQ(gCameraStartG, 77);  // a missing value keeps what was there
  EXPECT_STREQ(gMapProjectName, "maps\\map1.prj");
  // The picture name comes from the project name, with the extension replaced by .TGA.
  EXPECT_STREQ(gMissionPictureName, "maps\\map1.TGA");
  SetMapProjectName("map2");
  // A name without an extension gets .TGA appended.
  EXPECT_STREQ(gMissionPictureName, "map2.TGA");
}

// Each pair of unit class and event has one cell of up to four cues, and cue numbers are handed
// out from gSpeechCueNext across all cells.
TEST_F(MissionTest, SpeechCuesSkip128To147AndHoldFourPerCell) {
  // Starts on the last number before the gap, so the first line takes 127 and the second has to
  // jump to 148.
  gSpeechCueNext = 127;
  EXPECT_TRUE(AddUnitSpeechLine("data\\art\\voice.vag", "LAND", "UNITSELECT"));
  EXPECT_TRUE(AddUnitSpeechLine("data\\art\\voice.vag", "LAND", "UNITSELECT"));
  // The table is one flat array with a row per unit class; UNITSELECT is event 0 of its row. Being
  // a reference, cell shows the later additions and the clearing too.
  const UnitSpeechEntry& cell = gUnitSpeechCues[SPEECH_LAND * SPEECH_EVENT_COUNT + 0];
  EXPECT_EQ(cell.cue[0], 127);
  EXPECT_EQ(cell.cue[1], 148);
  EXPECT_TRUE(AddUnitSpeechLine("data\\art\\voice.vag", "LAND", "UNITSELECT"));
  EXPECT_TRUE(AddUnitSpeechLine("data\\art\\voice.vag", "LAND", "UNITSELECT"));
  // The cell is full after four cues, so a fifth is refused and the count stays at 4.
  EXPECT_FALSE(AddUnitSpeechLine("data\\art\\voice.vag", "LAND", "UNITSELECT"));
  EXPECT_EQ(cell.count, 4);
  // Class words are case sensitive.
  EXPECT_FALSE(AddUnitSpeechLine("data\\art\\voice.vag", "Land", "UNITSELECT"));
  EXPECT_FALSE(AddUnitSpeechLine("data\\art\\voice.vag", "SAMS", "SHOT"));
  // A file that cannot be loaded makes the call fail even though both words are given.
  EXPECT_FALSE(AddUnitSpeechLine("data\\art\\missing.vag", "SAMS", "SUCCESS"));
  // Clearing also releases the loaded sounds and puts the next cue number back to 80.
  ClearUnitSpeechTable();
  EXPECT_EQ(cell.count, 0);
  EXPECT_EQ(gSpeechCueNext, 80);
  EXPECT_EQ(gSoundCues[148], nullptr);
}

// Both lines are in the same header, and the mission number decides which one is used: mission 1
// takes COMMANDSOUNDEFX and mission 30 takes the ILA form. The two use different unit classes, so
// the counts show which line was read. SUCCESS is event 6.
TEST_F(MissionTest, SpeechLinesFollowTheSideOfTheCampaign) {
  MissionFile m;
  m.header = {"COMMANDSOUNDEFX data\\art\\voice.vag AIR SUCCESS",
              "COMMANDSOUNDEFX_ILA data\\art\\voice.vag SEA SUCCESS"};
  for (int32_t mission : {1, 30}) {
    ResetTables();
    gCurrentMission = mission;
    Load(m);
    EXPECT_EQ(gIlaSpeech, mission == 30 ? 1 : 0);
    EXPECT_EQ(gUnitSpeechCues[SPEECH_AIR * SPEECH_EVENT_COUNT + 6].count, mission == 30 ? 0 : 1);
    EXPECT_EQ(gUnitSpeechCues[SPEECH_SEA * SPEECH_EVENT_COUNT + 6].count, mission == 30 ? 1 : 0);
  }
}

// The shared pass, player 0, defines only blocks without a side word. A player pass defines only
// blocks whose side word contains the word of its side, so MY_ILA_SIDE serves side 1.
TEST_F(MissionTest, SideWordsChooseThePass) {
  struct Case {
    int32_t player, side;
    const char* sideWord;
    bool defined;
  } cases[] = {
      {0, 0, "US_SIDE", false}, {1, 0, "US_SIDE", true},   {2, 1, "US_SIDE", false},
      {0, 0, "", true},         {1, 0, "", false},          {2, 1, "MY_ILA_SIDE", true},
      {1, 0, "ILA_SIDE", false},
  };
  // Network and skirmish games must choose blocks by the same rule.
  for (bool skirmish : {false, true}) {
    for (const Case& c : cases) {
      ResetTables();
      if (skirmish) {
        gSkirmishGame = 1;
      } else {
        gNetMode = 1;
      }
      MissionFile m;
      m.blocks.push_back({"WORLD_RESOURCE", "Tank", c.sideWord, {"2DFILE data\\art\\a.tga", "ARMOR 2"}});
      gParsePlayer = c.player;
      gParseSide = c.side;
      Load(m);
      EXPECT_EQ(gResourceCount, c.defined ? 1 : 0) << c.player << " " << c.sideWord;
      if (c.defined) {
        // Owners count from 0, so player 1 owns as 0, and a block from the shared pass gets -1.
        EXPECT_EQ(gResources[0].ownerPlayer, c.player - 1);
      }
    }
  }
  // Single player reads every block; the skipped names never.
  ResetTables();
  // With neither game kind set, the US_SIDE block is read without a player pass. The second block
  // has one of the skipped names, so only one resource remains.
  MissionFile m;
  m.blocks.push_back({"WORLD_RESOURCE", "Tank", "US_SIDE", {"2DFILE data\\art\\a.tga"}});
  m.blocks.push_back({"WORLD_RESOURCE", "XSU-152B", "", {"2DFILE data\\art\\a.tga"}});
  Load(m);
  EXPECT_EQ(gResourceCount, 1);
}

// Trails, packages and the menu page belong to the shared pass; reading them again for each player
// would define them twice. The mission description is still taken in a player pass.
TEST_F(MissionTest, PlayerPassesReadOnlyDescriptionsAndFullBlocks) {
  gNetMode = 1;
  gParsePlayer = 1;
  MissionFile m;
  m.header = {"MENUPAGE brief09", "MISSION_DESC player text"};
  m.blocks.push_back({"TRAIL_RESOURCE", "Smoke", "", {"2DFILE data\\art\\a.tga"}});
  m.blocks.push_back({"PACKAGE_RESOURCE", "Group", "LAND", {"ENTRY Tank 1 PRIMARY GROUND ATTACK"}});
  // Emptied first, so a name found afterwards could only come from this load.
  gMenuPageName[0] = '\0';
  Load(m);
  EXPECT_STREQ(gMenuPageName, "");
  EXPECT_STREQ(gMissionDescription, "MISSION_DESC player text");
  EXPECT_EQ(gResourceCount, 0);
  // Only the reserved packages are there, so the PACKAGE_RESOURCE block was passed over.
  EXPECT_EQ(gPackageCount, PACKAGE_RESERVED);
}

// A side's units are defined in its player pass, after the shared pass has
// defined the shells they fire: their weapon names still resolve, for each
// side, in a network game and in a skirmish alike.
TEST_F(MissionTest, PlayerPassUnitsGetTheirWeapons) {
  for (bool skirmish : {false, true}) {
    // The first round leaves gParsePlayer at 2, so the second relies on this to return to the
    // shared pass and to drop the other game kind.
    ResetTables();
    if (skirmish) gSkirmishGame = 1;
    else gNetMode = 1;
    MissionFile m;
    // Base takes index 0, which stands for no weapon in ordnanceResources. Shell thus gets index
    // 1, and a resolved name can be told from a failed one.
    m.blocks.push_back({"UNIQUE_RESOURCE", "Base", "", {"2DFILE data\\art\\a.tga"}});
    m.blocks.push_back({"UNIQUE_RESOURCE", "Shell", "", {"2DFILE data\\art\\b.tga", "TYPE PROJECTILE"}});
    // The last number of the ORDINANCE line is the weapon slot: 0 here and 1 for the other side's
    // tank.
    m.blocks.push_back({"UNIQUE_RESOURCE", "US_Tank", "US_SIDE",
                        {"2DFILE data\\art\\c.tga", "TYPE LAND", "ORDINANCE Shell 1 30 10 360 2 0"}});
    m.blocks.push_back({"UNIQUE_RESOURCE", "ILA_Tank", "ILA_SIDE",
                        {"2DFILE data\\art\\d.tga", "TYPE LAND", "ORDINANCE Shell 1 30 10 360 2 1"}});
    Load(m);  // the shared pass
    // The shared pass leaves out both tanks because they carry side words.
    ASSERT_EQ(gResourceCount, 2);
    // Player 1 reads side 0 and player 2 side 1. There is no reset between the loads, since the
    // tanks must find the Shell of the shared pass.
    for (int32_t player : {1, 2}) {
      gParsePlayer = player;
      gParseSide = player - 1;
      Load(m);
    }
    const int32_t shell = FindResourceByName("Shell");
    ASSERT_EQ(shell, 1);
    const int32_t us = FindResourceByName("US_Tank"), ila = FindResourceByName("ILA_Tank");
    ASSERT_GT(us, 1);
    ASSERT_GT(ila, 1);
    EXPECT_EQ(gResources[us].ordnanceResources[0], shell) << skirmish;
    EXPECT_EQ(gResources[ila].ordnanceResources[1], shell) << skirmish;
    // Slot 0 of this tank stays empty because its only weapon names slot 1.
    EXPECT_EQ(gResources[ila].ordnanceResources[0], 0) << skirmish;
  }
}

// A name in a player's block: OBJECTMASK looks it up among the player's own
// resources in network and skirmish games, SUPPLYLINE, SWIMMEROBJECT and
// CLIMBEROBJECT only in network games (a skirmish takes the shared one).
TEST_F(MissionTest, PlayerLookupsFollowTheirGameKinds) {
  // The skirmishOwn flag says whether a skirmish also looks among the player's own resources; a
  // network game does so for all four keywords.
  struct Case {
    const char* line;
    int32_t (*field)(const ResourceRecord&);
    bool skirmishOwn;
  } cases[] = {
      {"SWIMMEROBJECT Diver", [](const ResourceRecord& r) { return r.swimmerResource; }, false},
      {"CLIMBEROBJECT Diver", [](const ResourceRecord& r) { return r.climberResource; }, false},
      {"SUPPLYLINE 1 0 Diver Diver 0 0", [](const ResourceRecord& r) { return r.supplyLineResource; }, false},
      {"OBJECTMASK Diver", [](const ResourceRecord& r) { return r.objectMask; }, true},
  };
  for (const Case& c : cases) {
    for (bool skirmish : {false, true}) {
      ResetTables();
      if (skirmish) gSkirmishGame = 1;
      else gNetMode = 1;
      MissionFile m;
      m.blocks.push_back({"UNIQUE_RESOURCE", "Base", "", {"2DFILE data\\art\\a.tga"}});
      m.blocks.push_back({"UNIQUE_RESOURCE", "Diver", "", {"2DFILE data\\art\\a.tga"}});
      // Has the same name as the shared block above, but is defined only in the pass of player 1,
      // so two resources called Diver exist when Boat is read.
      m.blocks.push_back({"UNIQUE_RESOURCE", "Diver", "US_SIDE", {"2DFILE data\\art\\b.tga"}});
      m.blocks.push_back({"UNIQUE_RESOURCE", "Boat", "US_SIDE", {"2DFILE data\\art\\c.tga", c.line}});
      Load(m);  // the shared pass
      gParsePlayer = 1;
      gParseSide = 0;
      Load(m);
      const int32_t shared = FindResourceByName("Diver");
      // Player 1 owns as 0, the number passed here.
      const int32_t own = FindResourceByNameForPlayer("Diver", 0);
      const int32_t boat = FindResourceByName("Boat");
      ASSERT_GT(boat, 0);
      // If both lookups gave the same resource, the final comparison could not tell which one the
      // keyword had chosen.
      ASSERT_NE(shared, own);
      // Example: SWIMMEROBJECT wants the player's own Diver in a network game and the shared one
      // in a skirmish, while OBJECTMASK wants the own one in both.
      const bool wantOwn = !skirmish || c.skirmishOwn;
      EXPECT_EQ(c.field(gResources[boat]), wantOwn ? own : shared) << c.line << (skirmish ? " skirmish" : " network");
    }
  }
}

// The unit already has a picture as its main graphic, so the 3DFILE line adds a linked model. Its
// light and shadow values go to the model slot, and the later lines change only the resource
// record.
TEST_F(MissionTest, ModelLinesReachTheModelSlot) {
  std::string error;
  // The model file has to exist before Load, because the 3DFILE line reads it.
  WriteTestModel(folder.Path("data/models/tank.BSE"));
  Load(UnitMission({"3DFILE data\\models\\tank.BSE 3.0 0 2 0.5 0.25 0.125 100 200 300 1", "TOLORANCESHADOW 12.5",
                    "ACTION 1 2 3 4 5 6", "3DSFRAMES data\\models\\tank.ASE 10 1 7"}));
  const ResourceRecord& r = gResources[1];
  ASSERT_EQ(r.linkCount, 1);
  // A graphic word holds kind flags and a slot number together; the mask keeps the slot number,
  // which is checked before it indexes gModelSlots.
  int32_t slot = static_cast<int32_t>(r.linkGraphics[0] & GRAPHIC_SLOT_MASK);
  ASSERT_GE(slot, 0);
  ASSERT_LT(slot, MODEL_SLOTS);
  const ModelSlot& m = gModelSlots[slot];
  EXPECT_EQ(m.lightType, 2);
  EXPECT_FLOAT_EQ(m.lightColour[0], 0.5f);
  EXPECT_FLOAT_EQ(m.lightColour[2], 0.125f);
  EXPECT_FLOAT_EQ(m.lightDivisors[0], 100.0f);
  EXPECT_FLOAT_EQ(m.lightDivisors[2], 300.0f);
  EXPECT_EQ(m.shadowImage, 1);
  // The main graphic is a picture: the model-slot lines of the main graphic
  // (TOLORANCESHADOW, ACTION, 3DSFRAMES) leave the linked model alone.
  EXPECT_FLOAT_EQ(m.shadowTolerance, 50.0f);
  EXPECT_EQ(m.actionValue, 0);
  EXPECT_EQ(m.tweenSteps, 0);
  EXPECT_EQ(r.actionE, 5);
  EXPECT_EQ(r.frameCount, 10);
  // The 3DSFRAMES line comes after ACTION and leaves the last frame here: 10 frames end at 9.
  EXPECT_EQ(r.actionC, 9);
  EXPECT_EQ(r.animFrameCount, 10);
}

// A type whose model has key frames (3DSFRAMES) and an ACTION row is drawn
// as an animated model, whichever of the two lines comes first: every
// sequence is its one row (last frame, loop frame, ticks per frame - 1).
TEST_F(MissionTest, KeyFramesAndAnActionRowMakeAnAnimatedModel) {
  ResetModelStoreForTest();
  // The second argument gives the test model key frames, which an animated model needs.
  WriteTestModel(folder.Path("data/models/spin.BSE"), true);
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    int32_t animated;
  };
  const std::string model = "3DFILE data\\models\\spin.BSE 2.0";
  const Case cases[] = {
      {"ACTION after 3DSFRAMES", {model, "3DSFRAMES data\\models\\spin.BSE 2 0 0", "ACTION 0 1 1 0 3"}, 1},
      {"ACTION before 3DSFRAMES", {model, "ACTION 0 1 1 0 3", "3DSFRAMES data\\models\\spin.BSE 2 0 0"}, 1},
      {"no key frames", {model, "ACTION 0 1 1 0 3"}, 0},
      {"key frames of no model", {"2DFILE data\\art\\b.tga", "3DSFRAMES data\\models\\spin.BSE 2 0 0"}, 0},
  };
  for (const Case& c : cases) {
    ResetTables();
    // The model store is separate from the mission tables, so it is emptied for each case as well.
    ResetModelStoreForTest();
    // Built by hand because UnitMission would give the unit a picture first, and the model would
    // then be a link instead of the main graphic.
    MissionFile m;
    m.blocks.push_back({"UNIQUE_RESOURCE", "Base", "", {"2DFILE data\\art\\a.tga"}});
    m.blocks.push_back({"UNIQUE_RESOURCE", "Spinner", "", c.lines});
    Load(m);
    const ResourceRecord& r = Named("Spinner");
    EXPECT_EQ(r.animatedModel, c.animated) << c.what;
    if (!c.animated) continue;
    EXPECT_NE(r.animFrames[0], 0u) << c.what;
    // One ACTION row fills every sequence. From ACTION 0 1 1 0 3 each one gets last frame 1, loop
    // frame 1 and a tween value of 3, which means four ticks per frame.
    for (const AnimationSequence& s : r.sequences) {
      EXPECT_EQ(s.frameCount, 1) << c.what << ": the row's last frame";
      EXPECT_EQ(s.firstFrame, 1) << c.what << ": the frame the loop returns to";
      EXPECT_EQ(s.tweenSteps, 3) << c.what << ": the row's ticks per frame - 1";
    }
  }
  // Leaves no loaded model behind for the tests that run later.
  ResetModelStoreForTest();
}

}  // namespace
