// Save games: a small world written and read back, damaged files refused
// without touching the running game, an interrupted write, and the screen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mission/mission_loading.h"
#include "mission/scripts/vada_compiler.h"
#include "platform/command_line.h"
#include "mission/scripts/vada_slots.h"
#include "shell/mission/camera_keys.h"
#include "shell/panels/deploy_panel.h"
#include "shell/panels/panel_art.h"
#include "shell/panels/panel_displays.h"
#include "shell/mission/waypoint_store.h"
#include "formats/vada_script_writer.h"
#include "render/lights.h"
#include "render/view_transform.h"
#include "mission/skirmish_setup.h"
#include "mission/triggers/trigger_records.h"
#include "shell/game_options.h"
#include "shell/mission/mission_interface.h"
#include "units/air/runway_slots.h"
#include "world/objects/object_remove.h"
#include "world/map/sector_store.h"
#include "world/orders/selection.h"
#include "shell/mission/mission_setup.h"
#include "shell/text_line.h"
#include "shell/save_blocks.h"
#include "shell/save_games.h"
#include "shell/screens/screens.h"
#include "shell/settings.h"
#include "shell_fixture.h"
#include "units/state_dump.h"
#include "world/behaviour_table.h"
#include "world/deliveries.h"
#include "world/orders/queued_commands.h"
#include "world/objects/resource_store.h"
#include "world/paths/waypoint_lists.h"
#include "world/world_tick.h"
#include "shell/mission/mission_frame.h"
#include "platform/random.h"
#include "mission/scripts/vada_interpreter.h"
#include "world/orders/issue_order.h"
#include "world_fixture.h"

namespace {

// The using lines republish helpers of WorldFixture under the struct's public access. The empty
// TestBody makes the type concrete, so a world can sit as a plain member inside another fixture
// instead of running as a test of its own.
struct World : WorldFixture {
  using WorldFixture::AddLodgment;
  using WorldFixture::AddObject;
  using WorldFixture::AddResource;
  using WorldFixture::PlaceLodgments;
  using WorldFixture::SetUp;
  void TestBody() override {}
};

// Catches what WriteStateLines prints in a memory stream, so two states of the game can be
// compared as text and a mismatch shows up readably in the test output.
std::string Dump() {
  char* text = nullptr;
  size_t size = 0;
  FILE* f = open_memstream(&text, &size);
  WriteStateLines(f);
  // The stream must be closed before the text is read: closing flushes it and settles text and
  // size. The buffer then belongs to the caller, so it is copied into the string and freed.
  std::fclose(f);
  std::string s(text, size);
  std::free(text);
  return s;
}

std::vector<std::string> gPanels;
// Stands in for the popup through gPopupHook, so a refused load leaves its message in gPanels
// instead of on a screen. A null text is recorded as empty, since building a string from null is
// undefined.
void RecordPopup(const char* kind, const char* text) { gPanels.push_back(std::string(kind) + ": " + (text ? text : "")); }

class SaveGames : public shell_test::ShellTest {
 protected:
  World world;
  int32_t tank = 0, jeep = 0, truck = 0, link = 0;

  // Builds the small game that the tests save. World is a member, so the test framework does not
  // run its SetUp and it is called by hand here. Globals outlive a test, which is why so many are
  // set back before the objects are made. One test calls this a second time to get its objects
  // back after clearing them.
  void SetUp() override {
    ShellTest::SetUp();
    gPopupHook = RecordPopup;
    gPanels.clear();
    world.SetUp();
    ClearQueuedCommands();
    FreeAllVadaScripts();
    ClearVadaTables();
    std::memset(gDeliveries, 0, sizeof gDeliveries);
    // The tables whose values the reader checks start as a mission leaves them.
    std::memset(gSectorTilePool, 0, sizeof gSectorTilePool);
    std::memset(gLights, 0, sizeof gLights);
    std::memset(gObjectiveTexts, 0, sizeof gObjectiveTexts);
    std::memset(&gRunwaySlots, 0, sizeof gRunwaySlots);
    std::memset(gKilledStructureRing.resources, 0, sizeof gKilledStructureRing.resources);
    ResetGameOptions();
    gWaypointCount = gWaypointListWriteIndex = 0;
    gSelectedObject = -1;
    gMultiSelection = 0;
    gPhaseObjectiveCount = gLoseTriggerCount = gWinTriggerCount = 0;
    gSkirmishScriptSet = gSkirmishDifficulty = 0;
    gSupplyDamageOption = gSupplyAmountOption = 0;
    gStartClock = 0;
    // Header copies this number into the file and the reader compares it, so changing it in the
    // middle of a test makes a save look like one of another mission. It also decides the LEVEL03
    // folder in the script test.
    gCurrentMission = 3;
    gSaveWriteStopAfter = 0;
    const int32_t rTank = world.AddResource("Tank", "LAND");
    world.AddResource("Jeep", "LAND");
    const int32_t rTruck = world.AddResource("Supply Truck", "LAND");
    // Gives the tank resource one link part, so part 0 is the highest valid one. The turret below
    // uses it, and the damage that asks for part 3 has to be refused.
    gResources[rTank].linkCount = 1;
    world.AddLodgment(5, 100, 100);
    // A freed lodgment between two live ones. It still takes a slot and is written as
    // "DeadObject", where its neighbour in slot 0 is written as "MapObject".
    world.AddLodgment(GRAPHIC_FREE, 0, 0);
    world.AddLodgment(7, 300, 120);
    world.PlaceLodgments();
    // The order of these calls fixes the slots: the lodgments take 0 to 2, then tank 3, jeep 4,
    // truck 5 and link 6. The offsets in kDamages are built on these numbers, so a new object
    // belongs after the link.
    tank = world.AddObject({rTank, 400, 500, 256, SIDE_LOCAL});
    jeep = world.AddObject({rTank + 1, 420, 510, 0, SIDE_LOCAL});
    truck = world.AddObject({rTruck, 900, 800, 1024, SIDE_OTHER});
    link = world.AddObject({rTank, 400, 500});
    // The turret: a link sub-object of the tank, its first graphic link.
    gObjects[link].resourceIndex = -1;
    gObjects[link].linkParentResource = rTank;
    gObjects[link].linkNumber = 1;
    gObjects[link].imageRef = LinkImageRef(0);
    gObjects[tank].links[0] = link;
    gObjects[tank].linkCount = 1;
    for (int32_t s : {tank, jeep, truck}) {
      gObjects[s].imageRef = IMAGE_REF_MAIN;
      gObjects[s].companionRef = IMAGE_REF_COMPANION;
    }
    // The handlers cover different cases on purpose: ids that come from the behaviour table
    // through HandlerIdOf, and special ids such as HANDLER_ADVANCE_PROGRAM that lie outside it and
    // must survive a save as well.
    gObjects[tank].behaviourHandler = HandlerIdOf(PATROL_AROUND);
    gObjects[tank].savedHandler = HandlerIdOf(MOVE_TO_TARGET);
    gObjects[jeep].behaviourHandler = HANDLER_ADVANCE_PROGRAM;
    gObjects[truck].behaviourHandler = HANDLER_WAIT_FOR_ORDERS;
    gObjects[truck].secondHandler = HandlerIdOf(ENGAGE_NEARBY_ENEMIES);
    gObjects[truck].damagePoints = 17;
    // Two commands, one with a target slot and one with -1 for none. The layout test counts on
    // exactly these two when it computes where DATA begins.
    QueueCommand(tank, 3, 640, 480, truck);
    QueueCommand(jeep, 5, 10, 20, -1);
    gDeliveries[3].item = rTruck;
    gDeliveries[3].carrierSlot = -1;
    // From here on, various tables get values unlike their cleared state, so a block that is lost
    // or read at the wrong place shows up as a wrong number.
    gWaypointLists[5].words[3] = 777;
    gLights[2].state = LIGHT_STEADY;
    gLights[2].x = 55;
    gMissionTicks = 1234;
    gCameraX = 321;
    gCameraZoom = 1.0f;
    gZoomTarget = 1.0f;
    gVadaSlots.registerA[7] = 42;
    gSettings.score[0] = 5;
    std::snprintf(gSettings.playerName, sizeof gSettings.playerName, "Saved Name");
  }
  // Undoes what a load may have put into the interface globals as well as what SetUp made. Without
  // it a restored task force or list scroll would leak into whichever test runs next.
  void TearDown() override {
    gPopupHook = nullptr;
    gSaveWriteStopAfter = 0;
    ClearQueuedCommands();
    FreeAllVadaScripts();
    ClearVadaTables();
    // The interface words a load restores go back to a mission's start.
    ResetPanels();
    ResetGameOptions();
    ClearWaypointLists();
    std::memset(gDeliveries, 0, sizeof gDeliveries);
    gCurrentTaskForce = 0;
    gSelectionListShown = 0;
    gSelectionCycleType = 0;
    gResourceListScroll = 0;
    gMissionNumber = 0;
    gSkirmishGame = 0;
    ShellTest::TearDown();
  }
  // Makes a header that the reader accepts for the running mission. The braces zero the fields not
  // set here, and snprintf cuts a long description so that it still ends in a zero, which the
  // reader insists on.
  SaveFileHeader Header(const char* text) {
    SaveFileHeader h{};
    h.mission = static_cast<uint8_t>(gCurrentMission);
    h.headerLength = SAVE_HEADER_SIZE;
    h.eight = 8;
    h.version = SAVE_VERSION;
    std::snprintf(h.description, sizeof h.description, "%s", text);
    return h;
  }
  // Encodes the present game in memory without touching the disk, giving the damage tests a good
  // image to spoil.
  std::vector<uint8_t> Image() {
    std::vector<uint8_t> bytes;
    EncodeSaveGame(Header("test"), &bytes);
    return bytes;
  }
};

// A copy of the game state taken at construction, for asking later whether anything moved. Objects
// and placements are copied over all OBJECT_SLOTS, so a stray write into an unused slot is noticed
// too, while commands are copied up to the current count.
struct Snapshot {
  std::vector<uint8_t> objects, placements, commands;
  int32_t count, lodgments;
  std::string dump;
  Snapshot()
      : objects(reinterpret_cast<uint8_t*>(gObjects), reinterpret_cast<uint8_t*>(gObjects + OBJECT_SLOTS)),
        placements(reinterpret_cast<uint8_t*>(gPlacements), reinterpret_cast<uint8_t*>(gPlacements + OBJECT_SLOTS)),
        commands(reinterpret_cast<uint8_t*>(gQueuedCommands),
                 reinterpret_cast<uint8_t*>(gQueuedCommands + gQueuedCommandCount)),
        count(gObjectCount),
        lodgments(gLodgmentCount),
        dump(Dump()) {}
  // Compares raw bytes, so two states are equal only if every byte of the copied tables agrees.
  // The text dump is included to catch state that WriteStateLines prints from outside those
  // tables.
  bool operator==(const Snapshot& o) const {
    return objects == o.objects && placements == o.placements && commands == o.commands && count == o.count &&
           lodgments == o.lodgments && dump == o.dump;
  }
};

TEST_F(SaveGames, ARoundTripGivesBackObjectsHandlersReferencesCommandsAndTables) {
  ASSERT_TRUE(WriteSaveGame(0, Header("Before the bridge")));
  const Snapshot saved;
  std::vector<uint8_t> blocks(SAVE_DATA_SIZE);
  WriteSaveBlocks(blocks.data());
  // Play on a little, and change what the reader must put back or keep.
  ClearObjectTables();
  ClearQueuedCommands();
  gWaypointLists[5].words[3] = 0;
  gMissionTicks = 9;
  // These settings test both directions. The score and the 3D option belong to the machine and
  // must keep 99 and 7 through the load, while the player's name travels with the save and must
  // turn from "Other" back into "Saved Name".
  gSettings.score[0] = 99;
  gSettings.options.hardware3D = 7;
  std::snprintf(gSettings.playerName, sizeof gSettings.playerName, "Other");
  ASSERT_TRUE(ReadSaveGame(0)) << (gPanels.empty() ? "" : gPanels.back());
  EXPECT_TRUE(Snapshot() == saved);
  EXPECT_EQ(Dump(), saved.dump);
  EXPECT_EQ(gObjects[jeep].behaviourHandler, HANDLER_ADVANCE_PROGRAM) << "a handler outside the table";
  EXPECT_EQ(gObjects[link].imageRef, LinkImageRef(0));
  EXPECT_EQ(gObjects[tank].companionRef, IMAGE_REF_COMPANION);
  ASSERT_EQ(gQueuedCommandCount, 2);
  EXPECT_EQ(gQueuedCommands[1].orderCode, 5);
  std::vector<uint8_t> again(SAVE_DATA_SIZE);
  WriteSaveBlocks(again.data());
  // The settings block differs only in the fields the machine keeps.
  EXPECT_EQ(gSettings.score[0], 99);
  EXPECT_EQ(gSettings.options.hardware3D, 7u);
  EXPECT_STREQ(gSettings.playerName, "Saved Name");
  gSettings.score[0] = 5;
  gSettings.options.hardware3D = saved.dump.empty() ? 0 : gSettings.options.hardware3D;
  EXPECT_EQ(gWaypointLists[5].words[3], 777);
  EXPECT_EQ(gMissionTicks, 1234);
  EXPECT_EQ(gLights[2].x, 55);
  EXPECT_EQ(gVadaSlots.registerA[7], 42);
}

// Declared ahead because the test of bad block values uses both before their definitions beside
// the damage table.
void PutU32(std::vector<uint8_t>* b, size_t at, uint32_t v);
size_t BlockAt(const SaveChunkOffsets& at, int32_t block);

// The six values that were once written as zeros travel with the game: the
// last order of each order path, the group-order counter, the landing
// heading a script left, the skirmish flag and the player's nation; and the
// generator goes on with the numbers the saved game would have drawn.
TEST_F(SaveGames, TheOrderBuffersCountersScriptSkirmishAndSideValuesAndTheGeneratorTravel) {
  gOrderBuffer = OrderSteps{};
  gTransportOrderBuffer = OrderSteps{};
  gOrderBuffer.steps[0][0].x = 4321;
  gTransportOrderBuffer.steps[1][0].orderCode = 12;
  gGroupOrderSeq = 77;
  gShoreLandingHeading = 1024;
  gSkirmishGame = 1;
  gOwnNation = 1;
  SeedRandom(99);
  // One number is drawn so that the state saved is that of a generator in use, not one that
  // seeding with 99 alone would reproduce.
  Random();
  const uint32_t generator = gRandomState;
  ASSERT_TRUE(WriteSaveGame(0, Header("values")));
  // Drawn after the write and compared with the first draw after the load. The two agree only if
  // writing a save takes no numbers from the generator itself.
  const int32_t next = Random();
  gOrderBuffer = OrderSteps{};
  gTransportOrderBuffer = OrderSteps{};
  gGroupOrderSeq = 0;
  gShoreLandingHeading = -1;
  gSkirmishGame = 0;
  gOwnNation = 0;
  // Another seed moves the generator away, so a load that forgot to restore it would fail both
  // checks below.
  SeedRandom(5);
  ASSERT_TRUE(ReadSaveGame(0)) << (gPanels.empty() ? "" : gPanels.back());
  EXPECT_EQ(gOrderBuffer.steps[0][0].x, 4321);
  EXPECT_EQ(gTransportOrderBuffer.steps[1][0].orderCode, 12);
  EXPECT_EQ(gGroupOrderSeq, 77);
  EXPECT_EQ(gShoreLandingHeading, 1024);
  EXPECT_EQ(gSkirmishGame, 1u);
  EXPECT_EQ(gOwnNation, 1);
  EXPECT_EQ(gRandomState, generator);
  EXPECT_EQ(Random(), next);
  // Put back by hand, since the TearDown above does not itself reset the nation or the landing
  // heading.
  gSkirmishGame = 0;
  gOwnNation = 0;
  gShoreLandingHeading = -1;
}

// A value a block cannot hold is refused with its block.
TEST_F(SaveGames, BadValuesOfTheKeptBlocksAreRefused) {
  const std::vector<uint8_t> good = Image();
  SaveChunkOffsets at{};
  ASSERT_TRUE(FindSaveChunks(good.data(), good.size(), &at));
  // Each value goes into the first word of its block. For instance, 0x10000 is 65536, one more
  // than 16 bits can hold. The message must name the block although the checksum no longer fits
  // either, so the value check has to report first.
  struct Case {
    int32_t block;
    uint32_t value;
    const char* says;
  } cases[] = {{11, 0x1000000u, "block 11"}, {57, 0x10000u, "block 57"}, {59, 2, "block 59"}, {86, 7, "block 86"}};
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = good;
    PutU32(&bad, BlockAt(at, c.block), c.value);
    char error[256] = "";
    EXPECT_FALSE(ApplySaveGame(bad.data(), bad.size(), "game01.sav", error, sizeof error)) << c.block;
    EXPECT_NE(std::string(error).find(c.says), std::string::npos) << error;
  }
  // A byte changed where no check looks is caught by the checksum.
  std::vector<uint8_t> bad = good;
  // Flipping one bit 100 bytes into block 19 breaks no range or length, which leaves the checksum
  // in SUMS as the check that can notice it.
  bad[BlockAt(at, 19) + 100] ^= 1;
  char error[256] = "";
  EXPECT_FALSE(ApplySaveGame(bad.data(), bad.size(), "game01.sav", error, sizeof error));
  EXPECT_NE(std::string(error).find("chunk SUMS: checksum"), std::string::npos) << error;
}

TEST_F(SaveGames, TheFileIsLaidOutByteForByte) {
  // With no objects and no commands, RESC and COMD shrink to their fixed parts, so the size is a
  // constant: 64 + 16 + 12 + 1540158 + 16 = 1540266. A block that changes size moves this number.
  ClearObjectTables();
  ClearQueuedCommands();
  std::vector<uint8_t> bytes = Image();
  EXPECT_EQ(bytes.size(), 1540266u) << "header, RESC (8 + 8), COMD (8 + 4), DATA (8 + 1540150), SUMS (8 + 8)";
  // SUMS closes the file with 16 bytes: a 4-byte tag, a 4-byte length and 8 bytes of content. Its
  // tag therefore starts 16 bytes before the end.
  EXPECT_EQ(std::string(bytes.end() - 16, bytes.end() - 12), "SUMS");
  world.SetUp();
  SetUp();
  bytes = Image();
  SaveChunkOffsets at{};
  ASSERT_TRUE(FindSaveChunks(bytes.data(), bytes.size(), &at));
  EXPECT_EQ(at.resc, 64u);
  EXPECT_EQ(std::string(bytes.begin() + 64, bytes.begin() + 68), "RESC");
  // RESC has 8 bytes of tag and length, 8 of counts, then 1272 for each object. With a count of 7,
  // COMD starts at 64 + 16 + 8904 = 8984, and DATA at 8984 + 12 + 56 = 9052 after two commands of
  // 28 bytes.
  EXPECT_EQ(at.comd, 64u + 8 + 8 + size_t(gObjectCount) * 1272);
  EXPECT_EQ(at.data, at.comd + 8 + 4 + 2 * 28);
  // A slot's record: the type name, then the handler indexes at 1256.
  const uint8_t* tankRecord = bytes.data() + 64 + 16 + size_t(tank) * 1272;
  EXPECT_STREQ(reinterpret_cast<const char*>(tankRecord), "Tank");
  EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 64 + 16 + 1 * 1272), "DeadObject");
  EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 64 + 16), "MapObject");
  EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 64 + 16 + size_t(link) * 1272), "Tank");
  int32_t handler;
  // Copied out rather than read through a cast pointer, because a record in the byte vector need
  // not be aligned for an int32_t. The file holds an index into the behaviour table, and -1 stands
  // for no handler.
  std::memcpy(&handler, tankRecord + 1256, 4);
  EXPECT_EQ(handler, PATROL_AROUND);
  std::memcpy(&handler, tankRecord + 1256 + 8, 4);
  EXPECT_EQ(handler, -1);
}

// A damaged file: a change to the image that the reader must refuse, and
// what its message names.
struct Damage {
  const char* what;
  // A plain function pointer, so the lambdas in the table cannot capture anything. The offsets are
  // those of the undamaged image; they still hold because the damage is applied to a fresh copy of
  // it.
  void (*apply)(std::vector<uint8_t>* bytes, const SaveChunkOffsets& at);
  const char* says;
};

// Writes four bytes in the machine's own byte order at any alignment. Nothing checks the range, so
// the caller must make sure that at + 4 lies within the vector.
void PutU32(std::vector<uint8_t>* b, size_t at, uint32_t v) { std::memcpy(b->data() + at, &v, 4); }

// Where DATA block i begins in the file.
size_t BlockAt(const SaveChunkOffsets& at, int32_t block) {
  // Skips the 8 bytes of tag and length, then adds the sizes of the blocks before the wanted one.
  // Block 2 thus begins at at.data + 8 plus the sizes of blocks 0 and 1.
  size_t o = at.data + 8;
  for (int32_t i = 0; i < block; ++i) o += gSaveBlocks[i].size;
  return o;
}

// From the start of RESC, +4 is the length, +8 the lodgment count, +12 the object count and +16
// the first record. Inside a record the type name is at 0, the object's fields begin at 108 and
// the handler indexes at 1256. The tank's carrier is thus at 64 + 16 + 3 * 1272 + 108 + 296 =
// 4300. A carrier is stored as index + 1, so its first bad value is 3097, where a plain slot such
// as launcher already fails at 3096.
const Damage kDamages[] = {
    {"bad tag", [](auto* b, auto& at) { std::memcpy(b->data() + at.comd, "CMDX", 4); }, "chunk \"CMDX\""},
    {"object count 4000", [](auto* b, auto& at) { PutU32(b, at.resc + 12, 4000); }, "chunk RESC"},
    {"lodgments past the objects", [](auto* b, auto& at) { PutU32(b, at.resc + 8, 100); }, "chunk RESC"},
    {"RESC length", [](auto* b, auto& at) { PutU32(b, at.resc + 4, 9); }, "chunk RESC"},
    {"command count past the chunk", [](auto* b, auto& at) { PutU32(b, at.comd + 8, 3); }, "chunk COMD"},
    {"command count past its bound", [](auto* b, auto& at) { PutU32(b, at.comd + 8, 0x10000000); }, "chunk COMD"},
    {"DATA length", [](auto* b, auto& at) { PutU32(b, at.data + 4, 100); }, "chunk DATA"},
    {"truncated DATA", [](auto* b, auto&) { b->resize(b->size() - 1); }, "chunk DATA"},
    {"bytes after DATA", [](auto* b, auto&) { b->push_back(0); }, "chunk DATA"},
    {"wrong mission", [](auto* b, auto&) { (*b)[0] = 9; }, "header"},
    {"version", [](auto* b, auto&) { (*b)[3] = 13; }, "header"},
    {"description without end", [](auto* b, auto&) { std::memset(b->data() + 8, 'x', 56); }, "header"},
    {"unknown resource",
     [](auto* b, auto& at) { std::memcpy(b->data() + at.resc + 16 + 3 * 1272, "Hovercraft", 11); },
     "unknown resource \"Hovercraft\""},
    {"type name without end",
     [](auto* b, auto& at) { std::memset(b->data() + at.resc + 16 + 4 * 1272, 'T', 64); }, "chunk RESC"},
    {"handler index 300", [](auto* b, auto& at) { PutU32(b, at.resc + 16 + 3 * 1272 + 1256, 300); }, "handler index"},
    {"link part past the resource's links",
     [](auto* b, auto& at) { PutU32(b, at.resc + 16 + 6 * 1272 + 108 + 156, 3); }, "part 3"},
    {"link slot outside the table",
     [](auto* b, auto& at) { PutU32(b, at.resc + 16 + 3 * 1272 + 108 + 128, 5000); }, "chunk RESC"},
    // The "index + 1" words and the slot words that play indexes with on its first tick.
    {"assignedTransport INT32_MIN",
     [](auto* b, auto& at) { PutU32(b, at.resc + 16 + 3 * 1272 + 108 + 292, 0x80000000u); },
     "assignedTransport -2147483648"},
    {"carrier past the table", [](auto* b, auto& at) { PutU32(b, at.resc + 16 + 3 * 1272 + 108 + 296, 3097); },
     "carrier 3097"},
    {"homeBase below none", [](auto* b, auto& at) { PutU32(b, at.resc + 16 + 3 * 1272 + 108 + 300, 0xFFFFFFFFu); },
     "homeBase -1"},
    {"contactObject INT32_MIN",
     [](auto* b, auto& at) { PutU32(b, at.resc + 16 + 3 * 1272 + 108 + 896, 0x80000000u); }, "contactObject"},
    {"launcher past the table", [](auto* b, auto& at) { PutU32(b, at.resc + 16 + 3 * 1272 + 108 + 312, 3096); },
     "launcher 3096"},
    {"task-force chain past the table",
     [](auto* b, auto& at) { PutU32(b, at.resc + 16 + 3 * 1272 + 108 + 284, 0x7FFFFFFF); }, "taskForceNext"},
    {"owner past the players", [](auto* b, auto& at) { PutU32(b, at.resc + 16 + 3 * 1272 + 108 + 4, 5); },
     "ownerPlayer 5"},
    {"script slot outside the table",
     [](auto* b, auto& at) { PutU32(b, at.resc + 16 + 3 * 1272 + 108 + 832, 256); }, "script slot"},
    {"waypoint count past its table",
     [](auto* b, auto& at) {
       // The same walk as BlockAt, ending at the first word of block 16. The 17 written there is a
       // waypoint count larger than its table.
       size_t o = at.data + 8;
       for (int32_t i = 0; i < 16; ++i) o += gSaveBlocks[i].size;
       PutU32(b, o, 17);
     },
     "block 16"},
    {"script path out of the script folders",
     [](auto* b, auto& at) {
       size_t o = at.data + 8;
       for (int32_t i = 0; i < 74; ++i) o += gSaveBlocks[i].size;
       // The 24 bytes are the 23 characters of the path and its closing zero. They go into row 4
       // of the path table, whose rows are 512 bytes long.
       std::memcpy(b->data() + o + 512 * 4, "DATA\\SBMS\\..\\..\\etc.kws", 24);
       // Word 4 of block 75, the next block, is the code flag of the same slot. Setting it to 1
       // marks the slot as holding a script, so the path in row 4 matters to the reader.
       PutU32(b, o + gSaveBlocks[74].size + 16, 1);
     },
     "block 74"},
    {"supply damage past 100", [](auto* b, auto& at) { PutU32(b, BlockAt(at, 81), 101); }, "block 81"},
    {"supply payload past 4", [](auto* b, auto& at) { PutU32(b, BlockAt(at, 82), 5); }, "block 82"},
    {"a task force past Hotel", [](auto* b, auto& at) { PutU32(b, BlockAt(at, 73) + 4, 9); }, "task force 9"},
    {"game-option rows past the table",
     [](auto* b, auto& at) { PutU32(b, BlockAt(at, 73) + 8, 311); }, "game-option rows 311"},
    {"panel words of an unknown version", [](auto* b, auto& at) { PutU32(b, BlockAt(at, 73), 2); }, "block 73"},
    {"a delivered package past the package table",
     [](auto* b, auto& at) { PutU32(b, BlockAt(at, 15) + 5 * 72, 0x8000 | 100); }, "block 15"},
    {"code flag that is no flag",
     [](auto* b, auto& at) {
       size_t o = at.data + 8;
       for (int32_t i = 0; i < 75; ++i) o += gSaveBlocks[i].size;
       // Word 2 of block 75 is the code flag of slot 2, and a value that is neither set nor clear
       // must be refused rather than taken as true.
       PutU32(b, o + 8, 0xDEADBEEF);
     },
     "block 75"},
};

TEST_F(SaveGames, DamagedFilesAreRefusedAndTheGameIsLeftAsItWas) {
  const std::vector<uint8_t> good = Image();
  SaveChunkOffsets at{};
  ASSERT_TRUE(FindSaveChunks(good.data(), good.size(), &at));
  // The damage table spells out slots 3, 4 and 6 as numbers. If SetUp ever hands out other slots,
  // this stops the test before damage lands in the wrong record.
  ASSERT_EQ(link, 6) << "the offsets of the table count on the slots";
  const Snapshot before;
  for (const Damage& d : kDamages) {
    std::vector<uint8_t> bad = good;
    d.apply(&bad, at);
    char error[256] = "";
    EXPECT_FALSE(ApplySaveGame(bad.data(), bad.size(), "game01.sav", error, sizeof error)) << d.what;
    EXPECT_NE(std::string(error).find(d.says), std::string::npos) << d.what << ": " << error;
    // Checked after each damage, not just at the end, so a failure names the case that leaked. It
    // holds the reader to checking the whole file before it changes the game, even when the fault
    // sits in a late block of DATA.
    EXPECT_TRUE(Snapshot() == before) << d.what;
  }
  char error[256] = "";
  // The untouched image must still load, which shows that the refusals came from the damage and
  // not from something in the fixture.
  EXPECT_TRUE(ApplySaveGame(good.data(), good.size(), "game01.sav", error, sizeof error)) << error;
}

TEST_F(SaveGames, AFileCutAtAnyChunkBoundaryIsRefused) {
  const std::vector<uint8_t> good = Image();
  SaveChunkOffsets at{};
  ASSERT_TRUE(FindSaveChunks(good.data(), good.size(), &at));
  std::vector<size_t> cuts = {0, 1, 63, 64};
  for (size_t c : {at.resc, at.comd, at.data}) {
    // Each chunk is cut before its tag, after the tag, after the length and a little way into the
    // content. The line after adds a cut one byte short of the chunk's start.
    for (size_t d : {size_t{0}, size_t{4}, size_t{8}, size_t{12}, size_t{20}}) cuts.push_back(c + d);
    cuts.push_back(c - 1);
  }
  size_t block = at.data + 8;
  // Adds the running end of each block until the entry of size 0 that closes the table.
  for (int32_t i = 0; gSaveBlocks[i].size != 0; ++i) cuts.push_back(block += gSaveBlocks[i].size);
  // The last cut added is the end of DATA, and a file ending there is accepted as one without a
  // checksum. It is replaced by a cut one byte short of the full file, which falls inside SUMS.
  cuts.back() = good.size() - 1;
  const Snapshot before;
  for (size_t cut : cuts) {
    char error[256] = "";
    // The pointer still leads to the whole image and only the length is cut, so the reader has to
    // go by the length and not by what it finds behind it.
    EXPECT_FALSE(ApplySaveGame(good.data(), cut, "game01.sav", error, sizeof error)) << cut;
    EXPECT_NE(error[0], 0) << cut;
  }
  EXPECT_TRUE(Snapshot() == before);
}

TEST_F(SaveGames, AReadOfADamagedFileShowsWhichFileAndChunk) {
  std::vector<uint8_t> bad = Image();
  // The header is 64 bytes and the object count sits 12 bytes into RESC, so this claims 4000
  // objects. The file goes in as game02.sav because save index 1 reads that name.
  PutU32(&bad, 64 + 12, 4000);
  WriteFile("data/gamesave/game02.sav", bad);
  const Snapshot before;
  EXPECT_FALSE(ReadSaveGame(1));
  EXPECT_TRUE(Snapshot() == before);
  std::string shown;
  for (const std::string& p : gPanels) shown += p + "|";
  EXPECT_NE(shown.find("game02.sav: chunk RESC"), std::string::npos) << shown;
}

TEST_F(SaveGames, AWriteStoppedHalfWayLeavesThePreviousSaveLoadable) {
  ASSERT_TRUE(WriteSaveGame(4, Header("first")));
  const std::vector<uint8_t> first = ReadFile("data/gamesave/game05.sav");
  const Snapshot saved;
  // The game is changed before the second write, so the two saves differ and the load below shows
  // which of them survived.
  gObjects[tank].damagePoints = 999;
  gPlacements[tank].x = 1.0f;
  // Stops the write after 700000 bytes, a little under half of a file of about 1.5 million. The
  // call must report failure and leave the bytes already on disk alone.
  gSaveWriteStopAfter = 700000;
  EXPECT_FALSE(WriteSaveGame(4, Header("second")));
  gSaveWriteStopAfter = 0;
  EXPECT_EQ(ReadFile("data/gamesave/game05.sav"), first);
  ASSERT_TRUE(ReadSaveGame(4));
  EXPECT_TRUE(Snapshot() == saved);
  SaveFileHeader h{};
  ASSERT_TRUE(ReadSaveFileHeader(4, &h));
  EXPECT_STREQ(h.description, "first");
}

// The number in the name is the index plus one in two digits, so 0 gives game01 and 98 gives
// game99. A negative index gives the temporary save. The name is left in gTextLine, where the next
// call overwrites it.
TEST_F(SaveGames, FileNames) {
  FormatSaveFileName(0);
  EXPECT_STREQ(gTextLine, "data\\gamesave\\game01.sav");
  FormatSaveFileName(98);
  EXPECT_STREQ(gTextLine, "data\\gamesave\\game99.sav");
  FormatSaveFileName(-3);
  EXPECT_STREQ(gTextLine, "data\\gamesave\\tempsave.sav");
}

// The screen: with game01 and game02 there and game03 missing, the third row
// is the empty one, and saving there writes game03; game04 is not listed.
TEST_F(SaveGames, TheScreenSavesIntoTheEmptyRowAfterTheFilesInARow) {
  ASSERT_TRUE(WriteSaveGame(0, Header("one")));
  ASSERT_TRUE(WriteSaveGame(1, Header("two")));
  ASSERT_TRUE(WriteSaveGame(3, Header("four")));
  gLoadRequest = 0;
  // Row 2 is at y 134 + 32: a click there starts saving; the text is typed.
  ClickAt(3, 450, 162);
  Press(10, 'B');
  Press(16, 'X');
  Press(22, VK_RETURN);
  Press(200, VK_ESCAPE);
  EXPECT_EQ(RunSaveLoadScreen(), 0);
  SaveFileHeader h{};
  ASSERT_TRUE(ReadSaveFileHeader(2, &h));
  // The keys B and X arrive without Shift, so the description is stored in lower case.
  EXPECT_STREQ(h.description, "bx");
  EXPECT_EQ(h.mission, 3);
  EXPECT_EQ(h.version, SAVE_VERSION);
}

TEST_F(SaveGames, AOneCharacterDescriptionIsNotSaved) {
  gLoadRequest = 0;
  // No file: the empty row is selected, S saves into it.
  Press(3, 'S');
  Press(10, 'B');
  // Return with just "b" typed must not write a file, so reading the header of index 0 fails
  // below.
  Press(16, VK_RETURN);
  Press(200, VK_ESCAPE);
  EXPECT_EQ(RunSaveLoadScreen(), 0);
  SaveFileHeader h{};
  EXPECT_FALSE(ReadSaveFileHeader(0, &h));
}

TEST_F(SaveGames, InLoadOnlyModeAClickOnASavedRowChoosesIt) {
  ASSERT_TRUE(WriteSaveGame(0, Header("one")));
  gLoadRequest = -1;
  gSkirmishGame = 0;
  // The rows are 16 pixels apart: 130 hits row 0, while the other tests click at 146 for row 1 and
  // 162 for row 2.
  ClickAt(3, 450, 130);  // a click on a saved row starts loading in this mode
  Press(12, 'Y');        // the question is answered Yes
  const int32_t result = RunSaveLoadScreen();
  // The result is the row plus 2, which keeps it apart from the 0 of a screen that was left: 2 for
  // row 0 here, and 1 + 2 for row 1 in the next test.
  EXPECT_EQ(result, 2);
  EXPECT_EQ(gLoadRequest, 0);
  EXPECT_EQ(gChosenSaveMission, 3);
}


// Outside load-only mode the list keeps its empty row; a saved row is only
// selected by a click, and L (with Yes to the question) chooses it to load.
TEST_F(SaveGames, OutsideLoadOnlyModeLLoadsTheSelectedSavedRow) {
  ASSERT_TRUE(WriteSaveGame(0, Header("one")));
  SaveFileHeader two = Header("two");
  // The flag is set in the header alone while the running game is no skirmish, so the 1 expected
  // in gSkirmishGame below can come only from the chosen file.
  two.skirmish = 1;
  ASSERT_TRUE(WriteSaveGame(1, two));
  gLoadRequest = 0;
  gMissionNumber = 5;
  gSkirmishGame = 0;
  gChosenSaveMission = 0;
  Press(3, 'L');          // nothing selected yet: nothing to load
  ClickAt(8, 450, 146);   // row 1, at y 134 + 16
  Press(16, 'L');
  Press(24, 'Y');
  EXPECT_EQ(RunSaveLoadScreen(), 1 + 2);
  EXPECT_EQ(gLoadRequest, 0) << "the caller keeps the choice";
  EXPECT_EQ(gMissionNumber, 0);
  EXPECT_EQ(gSkirmishGame, 1);
  EXPECT_EQ(gChosenSaveMission, 3);
  std::string asked;
  for (const std::string& p : gPanels) asked += p + "|";
  EXPECT_NE(asked.find("Load Game File?"), std::string::npos) << asked;
  EXPECT_NE(asked.find("two"), std::string::npos) << asked;
  EXPECT_EQ(asked.find("one"), std::string::npos) << "only the selected row is asked about: " << asked;
}

// Each script goes back into the slot it had, compiled again from its file,
// with the registers the save kept; the code pointers themselves are never
// read from the file.
TEST_F(SaveGames, ScriptsAreCompiledBackIntoTheirOwnSlots) {
  std::string error;
  ASSERT_TRUE(WriteVadaScript((folder.path / "data/sbms/level03/vada0005.kws").string(),
                              {"; the tank", "NAVMAPON", "WAITFORTIME 3"}, &error)) << error;
  ASSERT_TRUE(WriteVadaScript((folder.path / "data/sbms/level03/vada0006.kws").string(),
                              {"; the truck", "WAITFORTIME 9", "WAITFORTIME 2", "NAVMAPON"}, &error)) << error;
  // The two files have just been created, so folder listings taken earlier must be dropped before
  // the compiler looks for them.
  OsForgetFolderListings();
  // The truck compiles first, so the tank's script is in slot 1.
  gObjects[truck].vadaScript = 6;
  gObjects[truck].vadaFlags = VADA_FLAG_ACTIVE;
  // The truck has the higher object slot but gets script slot 0. A loader that compiled in object
  // order into the first free slot would swap the two scripts, and the differing code below would
  // show it.
  CompileVadaScript(truck);
  gObjects[tank].vadaScript = 5;
  gObjects[tank].vadaFlags = VADA_FLAG_ACTIVE;
  CompileVadaScript(tank);
  ASSERT_EQ(gObjects[truck].vadaSlot, 0);
  ASSERT_EQ(gObjects[tank].vadaSlot, 1);
  // Copies the code words out of a slot, because FreeAllVadaScripts is called before they are
  // compared. A slot without code gives an empty vector.
  auto words = [](int32_t slot) {
    return gVadaSlots.code[slot] ? std::vector<int32_t>(gVadaSlots.code[slot], gVadaSlots.code[slot] + gVadaSlots.length[slot])
                                 : std::vector<int32_t>{};
  };
  const std::vector<int32_t> truckCode = words(0), tankCode = words(1);
  ASSERT_FALSE(truckCode.empty());
  ASSERT_NE(truckCode, tankCode);
  gVadaSlots.registerA[1] = 71;
  // A script position and a register away from their starting values, so a recompile that began
  // the script afresh would be noticed.
  gObjects[tank].vadaPc = 2;
  ASSERT_TRUE(WriteSaveGame(2, Header("scripts")));
  FreeAllVadaScripts();
  ClearVadaTables();
  ASSERT_TRUE(ReadSaveGame(2)) << (gPanels.empty() ? "" : gPanels.back());
  EXPECT_EQ(words(0), truckCode);
  EXPECT_EQ(words(1), tankCode);
  // Two scripts were saved, so a third filled slot would mean that one had been compiled twice.
  EXPECT_EQ(gVadaSlots.code[2], nullptr);
  EXPECT_EQ(gObjects[truck].vadaSlot, 0);
  EXPECT_EQ(gObjects[tank].vadaSlot, 1);
  EXPECT_EQ(gObjects[tank].vadaPc, 2);
  EXPECT_EQ(gVadaSlots.registerA[1], 71);
  EXPECT_STREQ(gVadaSlots.sourcePath[1], "DATA\\SBMS\\LEVEL03\\VADA0005.kws");
}

// What the panels show and use lives partly outside the object records: the
// task force's name, the stored and half-placed routes, the deliveries on
// their way, the option rows and supply settings, and the lists' words.
TEST_F(SaveGames, ThePanelsComeBackAsTheyWereSaved) {
  gObjects[tank].taskForce = gObjects[jeep].taskForce = 3;
  gObjects[tank].selectionMark = gObjects[jeep].selectionMark = 1;
  gMultiSelection = 1;
  gSelectedObject = -1;
  gCurrentTaskForce = 3;
  SetGameOption("Heavy_Tanks.", "US_Abrams", 0);
  gGameOptions[1].value = 0;
  gSupplyAmountOption = 3;
  gSupplyDamageOption = 40;
  gSelectionCycleType = RESOURCE_AIR;
  gResourceListPackage = 4;
  gResourceListScroll = 6;
  gTargetListScroll = 2;
  gSelectionListShown = 1;
  gDeployScroll = 5;
  gDeployLastUnit = truck;
  // A route being placed, and one stored that a patrol order names.
  gWaypoints[0] = {500, 600};
  gWaypoints[1] = {900, 600};
  gWaypointCount = 2;
  int32_t route[WAYPOINT_LIST_WORDS] = {1200, 300, 1500, 300, 1500, 700};
  // Starting at 40 makes the next store move the index to 41, a value that the cleared table would
  // not have by chance after the load.
  gWaypointListWriteIndex = 40;
  const int32_t stored = InternWaypointList(route);
  // Two deliveries of the truck's on their way.
  std::memset(gDeliveries, 0, sizeof gDeliveries);
  for (int32_t k = 0; k < 2; ++k) {
    gDeliveries[k].item = 1;
    // Both deliveries carry the truck's unique id as their producer, which is how
    // ListProducerDeliveries finds them again after the load. Their remaining times are 90 and 50.
    gDeliveries[k].producerId = gDeliveries[k].producerKey = gObjects[truck].uniqueId;
    gDeliveries[k].side = SIDE_OTHER;
    gDeliveries[k].remaining = 90 - 40 * k;
    gDeliveries[k].delay = 100;
    gDeliveries[k].carrierSlot = -1;
  }
  ASSERT_EQ(gGameOptionCount, 11);
  ASSERT_TRUE(WriteSaveGame(6, Header("panels")));
  // The next mission start clears all of it.
  ResetPanels();
  ResetGameOptions();
  ClearWaypointLists();
  std::memset(gDeliveries, 0, sizeof gDeliveries);
  gCurrentTaskForce = 0;
  gSelectionListShown = 0;
  gSelectionCycleType = 0;
  gResourceListScroll = 0;
  ASSERT_TRUE(ReadSaveGame(6)) << (gPanels.empty() ? "" : gPanels.back());
  EXPECT_EQ(gCurrentTaskForce, 3);
  // Task forces count from 1 in this name table, with 0 for none: 3 is Charlie and Hotel is 8,
  // which is why the damage table uses 9 as the first bad value.
  EXPECT_STREQ(TaskForceName(gCurrentTaskForce), "Charlie.");
  EXPECT_EQ(gMultiSelection, 1);
  EXPECT_EQ(gObjects[jeep].taskForce, 3);
  EXPECT_EQ(gGameOptionCount, 11);
  EXPECT_EQ(IsUnitClassEnabled("US_Abrams", RESOURCE_LAND), 0);
  EXPECT_EQ(IsUnitClassEnabled("Heli", RESOURCE_AIR), 0);
  EXPECT_EQ(gSupplyAmountOption, 3);
  EXPECT_EQ(gSupplyDamageOption, 40);
  EXPECT_EQ(gSelectionCycleType, RESOURCE_AIR);
  EXPECT_EQ(gResourceListPackage, 4);
  EXPECT_EQ(gResourceListScroll, 6);
  EXPECT_EQ(gTargetListScroll, 2);
  EXPECT_EQ(gSelectionListShown, 1);
  EXPECT_EQ(gDeployScroll, 5);
  EXPECT_EQ(gDeployLastUnit, truck);
  ASSERT_EQ(gWaypointCount, 2);
  EXPECT_EQ(gWaypoints[1].x, 900);
  EXPECT_EQ(gWaypointListWriteIndex, 41);
  // The stored route is found again rather than stored twice.
  EXPECT_EQ(InternWaypointList(route), stored);
  EXPECT_EQ(gWaypointListWriteIndex, 41);
  ASSERT_EQ(ListProducerDeliveries(truck), 2);
  // The delivery due sooner is listed first, although it was stored second.
  EXPECT_EQ(gDeliveries[gProducerDeliveries[0]].remaining, 50);
}

// A save that kept none of the panel words (a block of zeros) leaves them as
// the mission start set them, the option count among them.
TEST_F(SaveGames, ASaveWithoutPanelWordsKeepsTheMissionsOwn) {
  gCurrentTaskForce = 2;
  std::vector<uint8_t> bytes = Image();
  SaveChunkOffsets at{};
  ASSERT_TRUE(FindSaveChunks(bytes.data(), bytes.size(), &at));
  // The first word of block 73 is its version. Zero there means that no panel words were kept,
  // unlike the unknown version 2 in the damage table, which is refused.
  std::memset(bytes.data() + BlockAt(at, 73), 0, gSaveBlocks[73].size);
  // Zeroing the block makes the stored checksum wrong, so SUMS has to go as well. The reader
  // accepts a file that ends right after DATA.
  bytes.resize(at.end);  // a save of the time before the closing checksum
  SetGameOption("Heavy_Tanks.", "US_Abrams", 0);
  gCurrentTaskForce = 5;
  char error[256] = "";
  ASSERT_TRUE(ApplySaveGame(bytes.data(), bytes.size(), "game01.sav", error, sizeof error)) << error;
  // The image was made with task force 2 and the game now has 5. Getting 5 shows that neither the
  // saved value nor the zeros of the block were applied.
  EXPECT_EQ(gCurrentTaskForce, 5);
  EXPECT_EQ(gGameOptionCount, 11);
}

}  // namespace
