/*
 * Checks how creating an object picks its slot, id, owner and starting values, and how slots are
 * cleared and reused. Each test sets the globals that steer creation, makes objects, then reads
 * gObjects and gPlacements, two tables that share one slot index. Lodgments fill the first slots,
 * so their number decides where the first ordinary object lands. In a network game each of the
 * four player slots owns 200 object slots from 256 on, and a player's ids carry a bit for the
 * owner. A returned slot of 0 means that nothing was created.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "world/object_test_support.h"
#include "world/objects/graphic_word.h"
#include "world/objects/object_grid.h"

namespace {

class ObjectCreate : public ObjectWorld {};

TEST_F(ObjectCreate, SinglePlayerTakesTheFirstFreeSlotAfterTheLodgments) {
  PlaceLodgmentCount(3);
  int32_t tank = AddResource("Tank", "LAND");
  int32_t a = Create(tank);
  int32_t b = Create(tank);
  int32_t c = Create(tank);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 4);
  EXPECT_EQ(c, 5);
  RemoveObject(b);
  EXPECT_TRUE(IsFreeSlot(4));
  // The count marks the end of the used part of the table, not the number of live objects: freeing
  // slot 4 in the middle leaves it at 6.
  EXPECT_EQ(gObjectCount, 6);
  EXPECT_EQ(Create(tank), 4) << "a freed slot is reused first";
}

// A run of slots cleared at once ends byte for byte as each cleared alone,
// and the slots either side of the run (or past the table's ends) keep theirs.
TEST_F(ObjectCreate, ARunOfSlotsClearsAsEachSlotAlone) {
  // Fills the slots that the runs below clear or border with non-zero bytes, so that a byte missed
  // by a clear shows up.
  auto scribble = [] {
    gObjectCount = OBJECT_SLOTS;  // what writes a slot counts it in use
    for (int32_t slot : {0, 1, 2, 3, 4, 5, 9, 11, 12, OBJECT_SLOTS - 2, OBJECT_SLOTS - 1}) {
      std::memset(&gObjects[slot], 0x5A, sizeof gObjects[slot]);
      std::memset(&gPlacements[slot], 0x3C, sizeof gPlacements[slot]);
      SyncObjectGridNext(slot);
    }
  };
  // Slot 3 cleared by itself supplies the expected bytes. They are copied out before the second
  // scribble overwrites it.
  scribble();
  ClearObjectSlot(3);
  const ObjectRecord object = gObjects[3];
  const PlacementRecord placement = gPlacements[3];
  scribble();
  // Slot 4 can stand for each kept slot, since scribble writes the same bytes everywhere.
  const ObjectRecord untouched = gObjects[4];
  // A run is half open: first is cleared, end is not.
  struct Run {
    int32_t first, end;
    std::vector<int32_t> cleared, kept;
  };
  // In turn: a run inside the table, one starting below slot 0, one ending past the table, and an
  // empty one. The run -3 to 2 must clear just 0 and 1.
  const Run runs[] = {{5, 12, {5, 9, 11}, {4, 12}},
                      {-3, 2, {0, 1}, {2}},
                      {OBJECT_SLOTS - 1, OBJECT_SLOTS + 5, {OBJECT_SLOTS - 1}, {OBJECT_SLOTS - 2}},
                      {9, 9, {}, {9}}};
  for (const Run& r : runs) {
    scribble();
    ClearObjectSlots(r.first, r.end);
    for (int32_t slot : r.cleared) {
      EXPECT_EQ(std::memcmp(&gObjects[slot], &object, sizeof object), 0) << "slot " << slot;
      EXPECT_EQ(std::memcmp(&gPlacements[slot], &placement, sizeof placement), 0) << "slot " << slot;
      EXPECT_EQ(ObjectGridNext(slot), 0) << "slot " << slot;
      EXPECT_TRUE(IsFreeSlot(slot)) << "slot " << slot;
    }
    for (int32_t slot : r.kept) EXPECT_EQ(std::memcmp(&gObjects[slot], &untouched, sizeof untouched), 0) << "slot " << slot;
  }
}

// The slots a count dropped (a removal pass, the lodgments placed anew) may
// hold freed records; a later run clears them though the count no longer
// covers them.
TEST_F(ObjectCreate, ARunClearsTheSlotsOfEveryCountSinceTheTablesWereCleared) {
  // used slots are filled, the count then falls to dropTo, and the clear starts at first.
  struct Case {
    int32_t used, dropTo, first;
  };
  // In the first case slots 12 to 19 lie beyond the lowered count but still hold data, and must be
  // cleared along with 5 to 11. The last case has no drop.
  const Case cases[] = {{20, 12, 5}, {20, 0, 0}, {OBJECT_SLOTS, 3, 3}, {7, 7, 2}};
  for (const Case& c : cases) {
    // Each case starts from blank tables, so slot 0 can be copied as the pattern of a cleared
    // slot.
    ClearObjectTables();
    const ObjectRecord object = gObjects[0];
    const PlacementRecord placement = gPlacements[0];
    gObjectCount = c.used;
    for (int32_t slot = 0; slot < c.used; ++slot) {
      std::memset(&gObjects[slot], 0x5A, sizeof gObjects[slot]);
      std::memset(&gPlacements[slot], 0x3C, sizeof gPlacements[slot]);
      SyncObjectGridNext(slot);
    }
    SetObjectCount(c.dropTo);
    ClearObjectSlots(c.first, OBJECT_SLOTS);
    for (int32_t slot = 0; slot < OBJECT_SLOTS; ++slot) {
      // A slot is blank if the run covered it or if it was never filled. With {20, 12, 5}, slots 0
      // to 4 must still differ from the blank pattern, 5 to 19 were cleared, and 20 onwards were
      // blank from the start.
      const bool cleared = slot >= c.first || slot >= c.used;
      EXPECT_EQ(std::memcmp(&gObjects[slot], &object, sizeof object) == 0, cleared) << "slot " << slot;
      EXPECT_EQ(std::memcmp(&gPlacements[slot], &placement, sizeof placement) == 0, cleared) << "slot " << slot;
    }
  }
}

TEST_F(ObjectCreate, UniqueIdsCountUpAndAreNeverReused) {
  PlaceLodgmentCount(2);
  int32_t tank = AddResource("Tank", "LAND");
  int32_t a = Create(tank);
  int32_t b = Create(tank);
  EXPECT_EQ(gObjects[a].uniqueId, 0x800001u);
  EXPECT_EQ(gObjects[b].uniqueId, 0x800002u);
  EXPECT_EQ(gPlacements[b].uniqueId, 0x800002u);
  RemoveObject(b);
  int32_t c = Create(tank);
  // Slot and id are separate: c gets b's old slot but the next number, so an old id can't be
  // mistaken for the new object.
  EXPECT_EQ(c, b);
  EXPECT_EQ(gObjects[c].uniqueId, 0x800003u) << "the freed id is not handed out again";
}

TEST_F(ObjectCreate, LocalOnlyAndNeutralObjectsHaveNoId) {
  PlaceLodgmentCount(1);
  int32_t puff = AddResource("Puff");
  // This flag lasts for one creation, so it covers a but not b; b goes without an id because its
  // side is neutral.
  gCreateLocalOnly = 1;
  int32_t a = Create(puff);
  int32_t b = Create(puff, SIDE_NEUTRAL);
  EXPECT_EQ(gObjects[a].uniqueId, 0u);
  EXPECT_EQ(gObjects[b].uniqueId, 0u);
  EXPECT_EQ(gObjects[a].terrainType, 3);
}

TEST_F(ObjectCreate, NetworkIdsCarryTheOwnerBitAndUseTheOwnRange) {
  PlaceLodgmentCount(2);
  StartNetworkGame(1);
  int32_t tank = AddResource("Tank", "LAND");
  int32_t a = Create(tank);
  EXPECT_EQ(a, 456) << "player slot 1 owns 456..655";
  EXPECT_EQ(gObjects[a].ownerPlayer, 2);
  // The owner bit is bit 24 plus the player slot, here 25, which makes the whole id 0x2800001.
  // ownerPlayer is the player slot plus one, leaving 0 for no player.
  EXPECT_EQ(gObjects[a].uniqueId, (1u << 25) | 0x800001u);
  int32_t b = Create(tank, SIDE_OTHER);
  EXPECT_EQ(b, 2) << "no hint: an ordinary slot outside the ranges";
  EXPECT_EQ(gObjects[b].ownerPlayer, 0);
}

// In play, what no player made (the mission's own units' shots, a peer's
// shot made here when its report arrives) is numbered by no common counter:
// each machine makes its own at its own time. An id would name different
// objects on the machines (a removal of the server's shell reaching a
// client's tank of the same number), so it carries none.
TEST_F(ObjectCreate, InANetworkGameAShotNoPlayerMakesCarriesNoId) {
  PlaceLodgmentCount(2);
  StartNetworkGame(1);
  int32_t tank = AddResource("Tank", "LAND");
  for (const char* type : {"PROJECTILE", "SMALLBULLET", "GUIDEDMISSILE", "LARGEMISSILE"}) {
    int32_t o = Create(AddResource(type, type), SIDE_OTHER);
    ASSERT_GE(o, 1);
    EXPECT_EQ(gObjects[o].ownerPlayer, 0) << type;
    EXPECT_EQ(gObjects[o].uniqueId, 0u) << type;
    EXPECT_EQ(gPlacements[o].uniqueId, 0u) << type;
  }
  // The shots took no number: what the mission makes in play is numbered
  // alike on every machine, and the player's own keep their ids.
  EXPECT_EQ(gObjects[Create(tank, SIDE_OTHER)].uniqueId, 0x800001u);
  // The player's own objects are counted apart from the mission's. Both counts give 0x800001 here,
  // and the owner bit keeps the ids distinct.
  EXPECT_EQ(gObjects[Create(tank)].uniqueId, (1u << 25) | 0x800001u);
  // Before play (the mission's set-up, alike on every machine) and in
  // single player shots are numbered as ever.
  gNetGameActive = 0;
  // The shell takes the number after the SIDE_OTHER tank's, as both draw on the common count.
  EXPECT_EQ(gObjects[Create(AddResource("Shell", "PROJECTILE"), SIDE_OTHER)].uniqueId, 0x800002u);
}

TEST_F(ObjectCreate, OrdinaryNetworkSearchSkipsEveryPlayerRange) {
  StartNetworkGame(0);
  int32_t puff = AddResource("Puff");
  for (int32_t i = 0; i < 256; ++i) ClearObjectSlot(i);
  gLodgmentCount = 1;
  gObjectCount = 256;
  // A non-zero graphicWord is enough to make a slot occupied. With 1 to 255 taken, the search has
  // to pass the four free player ranges, 256 to 1055, and land on 1056.
  for (int32_t i = 1; i < 256; ++i) gPlacements[i].graphicWord = 0x40000000u;
  gCreateLocalOnly = 1;
  EXPECT_EQ(Create(puff, SIDE_NEUTRAL), 1056);
}

// hint is the slot the sender asks for, and occupied fills slot 300 beforehand. An expected 1 is
// the first ordinary slot after the single lodgment, the fallback for a refused hint.
struct HintCase {
  const char* what;
  int32_t hint;
  bool occupied;
  int32_t expected;
};

TEST_F(ObjectCreate, RemoteSlotHintsAreHonouredOnlyWhenFreeAndInTheSendersRange) {
  const HintCase cases[] = {
      {"free slot in the sender's range", 300, false, 300},
      {"occupied slot", 300, true, 1},
      {"another player's range", 500, false, 1},
      {"outside the reserved ranges", 1200, false, 1},
  };
  for (const HintCase& c : cases) {
    // The cases share one test, so the fixture is reset by hand; otherwise objects from one case
    // would hold slots the next one expects to be free.
    SetUp();
    PlaceLodgmentCount(1);
    StartNetworkGame(1);
    int32_t tank = AddResource("Tank", "LAND");
    if (c.occupied) {
      gPlacements[300].graphicWord = 0x40000000u;
      gObjects[300].resourceIndex = tank;
      // The count has to reach past slot 300 for that slot to lie in the used part of the table.
      gObjectCount = 301;
    }
    gCreateMode = CREATE_REMOTE;
    gCreateSlotHint = c.hint;
    gCreateRemoteId = (1u << 24) | 0x800005u;
    int32_t slot = CreateObject(tank, 10, 10, 0, HANDLER_WAIT_FOR_ORDERS, 0, 1);  // owner: player slot 0
    EXPECT_EQ(slot, c.expected) << c.what;
    // The sent id is kept even when the hint is refused, so one object may sit in different slots
    // on two machines while its id still matches.
    EXPECT_EQ(gObjects[slot].uniqueId, (1u << 24) | 0x800005u) << c.what;
    EXPECT_EQ(gPlacements[slot].side, SIDE_OTHER) << c.what;
    EXPECT_EQ(gObjects[slot].ownerPlayer, 1) << c.what;
  }
}

TEST_F(ObjectCreate, ARemoteIdWithoutTheSendersBitIsRefused) {
  PlaceLodgmentCount(1);
  StartNetworkGame(1);
  int32_t tank = AddResource("Tank", "LAND");
  gCreateMode = CREATE_REMOTE;
  gCreateRemoteId = (1u << 26) | 0x800005u;  // player slot 2's bit, sent by slot 0
  EXPECT_EQ(CreateObject(tank, 10, 10, 0, HANDLER_WAIT_FOR_ORDERS, 0, 1), 0);
  // A refused creation uses up the mode too, so it can't leak into the next call.
  EXPECT_EQ(gCreateMode, 0);
}

TEST_F(ObjectCreate, ARemotePackageTakesIdsAndSlotsFromTheReceivedList) {
  PlaceLodgmentCount(1);
  StartNetworkGame(0);
  int32_t tank = AddResource("Tank", "LAND");
  gPackageIdList.count = 2;
  gPackageIdList.ids[0] = (1u << 26) | 0x800010u;  // sent by player slot 2
  gPackageIdList.slots[0] = 700;
  gPackageIdList.ids[1] = (1u << 26) | 0x800011u;
  gPackageIdList.slots[1] = 300;  // not the sender's range
  // The mode lasts for one call and is set again before each, while the list's cursor moves on: a
  // takes entry 0, b takes entry 1 and c finds none left.
  gCreateMode = CREATE_REMOTE_PACKAGE;
  // The last argument is the sender's network id here. StartNetworkGame hands out 101 to 104, so
  // 103 is player slot 2, whose range is 656 to 855.
  int32_t a = CreateObject(tank, 10, 10, 0, HANDLER_WAIT_FOR_ORDERS, 0, 103);
  gCreateMode = CREATE_REMOTE_PACKAGE;
  int32_t b = CreateObject(tank, 10, 10, 0, HANDLER_WAIT_FOR_ORDERS, 0, 103);
  gCreateMode = CREATE_REMOTE_PACKAGE;
  int32_t c = CreateObject(tank, 10, 10, 0, HANDLER_WAIT_FOR_ORDERS, 0, 103);
  EXPECT_EQ(a, 700);
  EXPECT_EQ(gObjects[a].uniqueId, (1u << 26) | 0x800010u);
  EXPECT_EQ(gObjects[a].ownerPlayer, 3);
  EXPECT_EQ(gPlacements[a].side, SIDE_OTHER);
  EXPECT_EQ(b, 1) << "a hint outside the sender's range takes an ordinary slot";
  EXPECT_EQ(gObjects[b].uniqueId, (1u << 26) | 0x800011u);
  EXPECT_EQ(c, 0) << "the list is used up";
  EXPECT_EQ(gPackageIdList.cursor, 2);
}

TEST_F(ObjectCreate, TheCreationContextIsConsumedByOneCall) {
  PlaceLodgmentCount(1);
  int32_t tank = AddResource("Tank", "LAND");
  // The test adds no resource numbered -1 or 999; the context must be used up for those calls as
  // well. Every field is set to a non-zero value first, so a missed reset shows.
  for (int32_t resource : {tank, -1, 999}) {
    gCreateMode = CREATE_PACKAGE;
    gCreateLocalOnly = 1;
    gCreateSlotHint = 300;
    gCreateOwner = 2;
    gCreateRemoteId = 77;
    gCreateTag = 55;
    gRemoteIdParam = 9;
    int32_t slot = Create(resource);
    if (resource == tank) {
      EXPECT_EQ(gObjects[slot].creationTag, 55);
    }
    EXPECT_EQ(gCreateMode, 0);
    EXPECT_EQ(gCreateLocalOnly, 0);
    EXPECT_EQ(gCreateSlotHint, 0);
    EXPECT_EQ(gCreateOwner, 0);
    EXPECT_EQ(gCreateRemoteId, 0u);
    EXPECT_EQ(gCreateTag, 0);
    EXPECT_EQ(gRemoteIdParam, 0u);
  }
  EXPECT_EQ(gObjects[Create(tank)].creationTag, 0) << "the tag does not carry over";
}

// The sending side of a package: ids and slots are parallel lists in order of creation, which a
// receiver then reads entry by entry.
TEST_F(ObjectCreate, PackageCreationsRecordTheirIdsAndSlots) {
  PlaceLodgmentCount(1);
  int32_t tank = AddResource("Tank", "LAND");
  gCreateMode = CREATE_PACKAGE;
  int32_t a = Create(tank);
  gCreateMode = CREATE_PACKAGE;
  int32_t b = Create(tank);
  ASSERT_EQ(gPackageIdList.count, 2);
  EXPECT_EQ(gPackageIdList.ids[0], gObjects[a].uniqueId);
  EXPECT_EQ(gPackageIdList.slots[1], b);
}

TEST_F(ObjectCreate, LinkSubObjectsAreMadeWithTheirParent) {
  PlaceLodgmentCount(1);
  int32_t tank = AddResource("Tank", "LAND");
  gResources[tank].linkCount = 2;
  gResources[tank].linkGraphics[0] = 0x20000000u;
  gResources[tank].linkGraphics[1] = GRAPHIC_3D + 4;
  int32_t parent = CreateObject(tank, 50, 60, 1024, HANDLER_WAIT_FOR_ORDERS, 0, SIDE_LOCAL);
  ASSERT_EQ(gObjects[parent].linkCount, 2);
  for (int32_t k = 0; k < 2; ++k) {
    int32_t link = gObjects[parent].links[k];
    EXPECT_TRUE(IsLinkSubObject(link));
    EXPECT_EQ(gPlacements[link].graphicWord, gResources[tank].linkGraphics[k]);
    EXPECT_EQ(gPlacements[link].heading, 1024);
    // Link numbers count from 1, while the links array counts from 0.
    EXPECT_EQ(gObjects[link].linkNumber, k + 1);
    EXPECT_EQ(gObjects[link].linkParentResource, tank);
    EXPECT_EQ(gPlacements[link].x, 50.0f);
  }
  // Killing marks the object with the end handler and the neutral side but leaves its slot and
  // links in place; DestroyObjectAndLinks is what frees them.
  KillObject(parent);
  EXPECT_EQ(gObjects[parent].behaviourHandler, HANDLER_END);
  EXPECT_EQ(gPlacements[parent].side, SIDE_NEUTRAL);
  // The link slots are read first, because freeing the parent clears the record that names them.
  int32_t l0 = gObjects[parent].links[0], l1 = gObjects[parent].links[1];
  EXPECT_EQ(DestroyObjectAndLinks(parent), -1);
  EXPECT_TRUE(IsFreeSlot(parent));
  EXPECT_TRUE(IsFreeSlot(l0));
  EXPECT_TRUE(IsFreeSlot(l1));
}

TEST_F(ObjectCreate, WeaponSlotsFallBackToTheFirstColumn) {
  PlaceLodgmentCount(1);
  int32_t gun = AddResource("Gun", "LAND");
  ResourceRecord& r = gResources[gun];
  r.ordnanceResources[0] = 5;
  r.ordnanceRange[0] = 300;
  r.ordnanceDamage[0] = 12;
  r.ordnanceResources[2] = 6;
  r.ordnanceRange[2] = 900;
  r.shotCount[1] = 4;
  int32_t o = Create(gun);
  const ObjectRecord& u = gObjects[o];
  EXPECT_EQ(u.weaponType, 5);
  EXPECT_EQ(u.weaponRange, 300);
  // Slots 1 and 3 have no weapon and borrow weapon and range from column 0, while slot 2 keeps its
  // own. Slot 4 doesn't borrow and stays at -1. Shot counts aren't borrowed: slot 1 keeps its 4,
  // and an unset count becomes 1.
  const int32_t weapons[] = {5, 5, 6, 5, -1};
  const int32_t ranges[] = {300, 300, 900, 300, 0};
  const int16_t shots[] = {1, 4, 1, 1, 0};
  for (int32_t k = 0; k < 5; ++k) {
    EXPECT_EQ(u.slotWeapon[k], weapons[k]) << k;
    EXPECT_EQ(u.slotRange[k], ranges[k]) << k;
    EXPECT_EQ(u.slotShots[k], shots[k]) << k;
  }
  // With column 0 empty there is nothing to fall back on, so slot 0 has no weapon, yet slot 2
  // keeps weapon 6 and the range of 300 remains.
  r.ordnanceResources[0] = 0;
  const ObjectRecord& v = gObjects[Create(gun)];
  EXPECT_EQ(v.weaponType, -1);
  EXPECT_EQ(v.weaponRange, 300);
  EXPECT_EQ(v.slotWeapon[0], -1);
  EXPECT_EQ(v.slotWeapon[2], 6);
  EXPECT_EQ(v.slotShots[4], 1) << "an unarmed type keeps each slot's shots";
}

TEST_F(ObjectCreate, SpeedHitPointsAndDefaults) {
  PlaceLodgmentCount(1);
  int32_t tank = AddResource("Tank", "LAND");
  int32_t man = AddResource("Rifleman", "LAND", 1);
  int32_t slow = AddResource("Slow", "LAND");
  int32_t depot = AddResource("Depot", "BUILDING");
  gResources[tank].speed = 2.0f;
  gResources[man].speed = 2.0f;
  gResources[slow].speed = 0.5f;
  // The other two infantry classes take the same slower step.
  int32_t climber = AddResource("Climber", "LAND", 37);
  int32_t pair = AddResource("Pair", "LAND", 47);
  gResources[climber].speed = gResources[pair].speed = 2.0f;
  EXPECT_FLOAT_EQ(gObjects[Create(climber)].maxSpeed, 5.0f);
  EXPECT_FLOAT_EQ(gObjects[Create(pair)].maxSpeed, 5.0f);
  gResources[depot].shield[0] = 5;
  gResources[depot].damageStageCount = 3;
  // The same speed of 2.0 gives 6.0 for a vehicle and 5.0 for infantry, while a slow 0.5 is taken
  // over unchanged.
  EXPECT_FLOAT_EQ(gObjects[Create(tank)].maxSpeed, 6.0f);
  EXPECT_FLOAT_EQ(gObjects[Create(man)].maxSpeed, 5.0f);
  EXPECT_FLOAT_EQ(gObjects[Create(slow)].maxSpeed, 0.5f);
  const ObjectRecord& d = gObjects[Create(depot)];
  // A shield of 5 gives 150 points for each stage, and three stages make 450 in total.
  EXPECT_EQ(d.pointsPerStage, 150);
  EXPECT_EQ(d.totalHitPoints, 450);
  EXPECT_EQ(d.target, -1);
  EXPECT_EQ(d.morale, 8);
  EXPECT_EQ(d.primaryCommand, 1);
  EXPECT_EQ(d.screenCellX, -200);
  EXPECT_EQ(d.detectionRange, 128);
}

TEST_F(ObjectCreate, AFullTableTakesOverAnEffectAndFreesItsLightAndLinks) {
  int32_t tank = AddResource("Tank", "LAND");
  int32_t flash = AddResource("Flash");
  PlaceLodgmentCount(1);
  gObjectCount = OBJECT_SLOTS;
  // Occupies every slot after the lodgment with an ordinary unit, so that creation can't find a
  // free one.
  for (int32_t s = 1; s < OBJECT_SLOTS; ++s) {
    gPlacements[s].graphicWord = 0x40000000u;
    gPlacements[s].side = SIDE_LOCAL;
    gObjects[s].resourceIndex = tank;
  }
  // Slot 40 becomes the one neutral effect in the table and so the one that may be replaced. Slot
  // 41 is its link and stays occupied until the effect goes.
  const int32_t effect = 40, link = 41;
  gPlacements[effect].side = SIDE_NEUTRAL;
  gPlacements[effect].state = STATE_EFFECT;
  gObjects[effect].resourceIndex = flash;
  gObjects[effect].lightIndex = AddLight(0, 0, 2, 10, 10, 10, 20, 0);
  gObjects[effect].linkCount = 1;
  gObjects[effect].links[0] = link;
  gObjects[link].resourceIndex = -1;
  // Copied out now, because the new tank overwrites the record in slot 40.
  int32_t light = gObjects[effect].lightIndex;
  ASSERT_GT(gLights[light].state, 0);

  int32_t slot = Create(tank);
  EXPECT_EQ(slot, effect);
  EXPECT_EQ(gObjects[slot].resourceIndex, tank);
  EXPECT_EQ(gLights[light].state, LIGHT_OFF) << "the old effect's light goes with it";
  EXPECT_TRUE(IsFreeSlot(link)) << "its link slot is freed";
  EXPECT_EQ(Create(tank), link) << "and available again";
  EXPECT_EQ(Create(tank), 0) << "no effect left: the table is full";
}

TEST_F(ObjectCreate, ABridgeWithoutAHandlerIsOnSideNone) {
  PlaceLodgmentCount(1);
  int32_t bridge = AddResource("Bridge", "BRIDGE");
  // Both calls ask for SIDE_LOCAL; the missing handler alone turns the first into SIDE_NONE.
  EXPECT_EQ(gPlacements[Create(bridge, SIDE_LOCAL, HANDLER_NONE)].side, SIDE_NONE);
  EXPECT_EQ(gPlacements[Create(bridge, SIDE_LOCAL, HANDLER_WAIT_FOR_ORDERS)].side, SIDE_LOCAL);
}

TEST_F(ObjectCreate, WhileLoadingSlotsAreAppended) {
  gReuseFreeSlots = 0;
  PlaceLodgmentCount(2);
  int32_t tank = AddResource("Tank", "LAND");
  // Slot 1 is free from here on, yet with gReuseFreeSlots at 0 the tank goes to the end of the
  // used part.
  ClearObjectSlot(1);
  EXPECT_EQ(Create(tank), 2) << "appended, not first-free";
  // With the count at its limit there is nowhere to append, so creation fails even though free
  // slots remain below.
  gObjectCount = OBJECT_SLOTS;
  EXPECT_EQ(Create(tank), 0);
}

}  // namespace
