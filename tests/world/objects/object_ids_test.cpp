/*
 * Checks how ids are handed out and looked up, what the slot predicates answer, how angles wrap,
 * and which loaded records are refused. Lodgments fill the slots below gLodgmentCount and dynamic
 * objects follow them, so the id tests set that count before adding objects. Ids are derived from
 * what the tables hold, which is why the fixture empties them before each test. The angle and
 * record tests need no tables.
 */
#include <gtest/gtest.h>

#include "world/objects/object_checks.h"
#include "world/objects/objects.h"
#include "platform/angles.h"

namespace {

class ObjectIds : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearObjectTables();
    ClearLodgmentTable();
  }
  // A dynamic object of the owner holding the id, in the next slot.
  int32_t AddDynamic(int32_t owner, uint32_t id) {
    int32_t slot = gObjectCount++;
    gObjects[slot].resourceIndex = 1;
    gObjects[slot].ownerPlayer = owner;
    gObjects[slot].uniqueId = id;
    gPlacements[slot].graphicWord = 0x40000000u;
    // The object and its placement each carry the id, so both are set to keep the two records in
    // agreement.
    gPlacements[slot].uniqueId = id;
    return slot;
  }
};

TEST_F(ObjectIds, NextLodgmentIdIsOnePastTheLargest) {
  uint32_t ids[] = {0, 5, 0};
  for (uint32_t id : ids) gLodgments[gLodgmentCount++].uniqueId = id;
  // The largest id is 5, so 6 follows, and the zeros of lodgments without an id do not matter.
  // With no lodgments the numbering starts at 1.
  EXPECT_EQ(NextLodgmentId(), 6u);
  ClearLodgmentTable();
  EXPECT_EQ(NextLodgmentId(), 1u);
}

TEST_F(ObjectIds, FirstDynamicIdPerOwner) {
  // Each owner has its own range above 0x800000. Owner 0 adds nothing and owner n adds 0x1000000
  // shifted left by n - 1, so owner 3 starts at 0x800000 + 0x4000000 + 1.
  struct { int32_t owner; uint32_t id; } cases[] = {
      {0, 0x800001u}, {1, 0x1800001u}, {2, 0x2800001u}, {3, 0x4800001u}, {4, 0x8800001u},
  };
  for (auto& c : cases) {
    ClearObjectTables();
    EXPECT_EQ(NextDynamicObjectId(c.owner), c.id) << c.owner;
  }
}

TEST_F(ObjectIds, DynamicIdsCountOnlyTheOwnersObjects) {
  gLodgmentCount = gObjectCount = 2;  // lodgment ids never count
  // This is larger than owner 0's 0x800009, so counting it would give 0x900001 below where
  // 0x80000A is expected.
  gObjects[0].uniqueId = 0x900000u;
  AddDynamic(2, 0x2800005u);
  AddDynamic(0, 0x800009u);
  EXPECT_EQ(NextDynamicObjectId(2), 0x2800006u);
  EXPECT_EQ(NextDynamicObjectId(0), 0x80000Au);
  EXPECT_EQ(NextDynamicObjectId(1), 0x1800001u);
}

TEST_F(ObjectIds, IdOfADeadObjectIsNotHandedOutAgain) {
  int32_t slot = AddDynamic(0, NextDynamicObjectId(0));
  EXPECT_EQ(gObjects[slot].uniqueId, 0x800001u);
  ClearObjectSlot(slot);
  // The cleared object's id still counts as used, so a reference that still holds it cannot come
  // to mean a newer object.
  EXPECT_EQ(NextDynamicObjectId(0), 0x800002u);
}

TEST_F(ObjectIds, FindDynamicObjectByIdTakesTheLastDynamicMatch) {
  gLodgmentCount = gObjectCount = 1;
  gObjects[0].uniqueId = 0x800001u;  // a lodgment is never found
  AddDynamic(0, 0x800001u);
  AddDynamic(0, 0x800002u);
  AddDynamic(0, 0x800001u);
  // The answer is the slot plus one, with 0 for not found. The matches sit in slots 1 and 3, and
  // the later one gives 4.
  EXPECT_EQ(FindDynamicObjectById(0x800001u), 4);
  EXPECT_EQ(FindDynamicObjectById(0x800002u), 3);
  EXPECT_EQ(FindDynamicObjectById(0x800003u), 0);
  AddDynamic(0, 0);  // local-only objects share id 0 and are never named by it
  EXPECT_EQ(FindDynamicObjectById(0), 0);
}

TEST_F(ObjectIds, SlotConventions) {
  EXPECT_TRUE(IsFreeSlot(0));
  // With the top bit set the slot is a link sub-object: it is drawn and not free, yet it does not
  // count as a live object.
  gPlacements[0].graphicWord = 0x80000003u;
  EXPECT_TRUE(IsLinkSubObject(0));
  EXPECT_TRUE(IsDrawnObject(0));
  EXPECT_FALSE(IsLiveObject(0));
  EXPECT_FALSE(IsFreeSlot(0));
  EXPECT_FALSE(IsLodgmentGraphic(0x80000003u));
  EXPECT_TRUE(IsLodgmentGraphic(0xFFFFu));
  EXPECT_FALSE(IsLodgmentGraphic(0x10000u));
  EXPECT_FALSE(IsValidSlot(OBJECT_SLOTS));
  EXPECT_FALSE(IsFreeSlot(-1));
}

TEST(WorldAngles, WrapAngleTable) {
  // A full circle is 4096 steps and negatives wrap upwards, so -4097 becomes 4095. INT32_MIN is an
  // exact multiple of 4096 and gives 0.
  struct { int32_t in, out; } cases[] = {
      {0, 0}, {4095, 4095}, {4096, 0}, {-1, 4095}, {-4096, 0}, {-4097, 4095}, {8191, 4095}, {INT32_MIN, 0},
  };
  for (auto& c : cases) {
    // WrapAngle also stores its result in gCurrentAngle, and the preset shows that every call
    // writes it.
    gCurrentAngle = -7;
    EXPECT_EQ(WrapAngle(c.in), c.out) << c.in;
    EXPECT_EQ(gCurrentAngle, c.out) << c.in;
  }
}

TEST(WorldAngles, SetCurrentAngleStoresSinglePrecisionRadians) {
  SetCurrentAngle(-1024);
  EXPECT_EQ(gCurrentAngle, 3072);
  // The factor is two pi over 4096. The product is formed in double and rounded to float once, and
  // the comparison is exact.
  EXPECT_EQ(gCurrentAngleRadians, static_cast<float>(3072 * 0.001533980787841797));
  SetCurrentAngle(1024);
  EXPECT_EQ(gCurrentAngleRadians, 1.5707964f);
}

TEST(ObjectChecks, LoadedRecordIndexesAreRangeChecked) {
  ObjectRecord good{};
  good.resourceIndex = 3;
  // For target and gridNext -1 means none and is accepted, while carrier uses 0 for none and is
  // refused at -1 below.
  good.target = -1;
  good.gridNext = -1;
  EXPECT_EQ(CheckObjectRecordIndexes(good, 4), nullptr);
  struct { void (*spoil)(ObjectRecord&); const char* field; } cases[] = {
      {[](ObjectRecord& r) { r.resourceIndex = 4; }, "resourceIndex"},
      {[](ObjectRecord& r) { r.links[2] = 3096; }, "links"},
      {[](ObjectRecord& r) { r.passengers[7] = -2; }, "passengers"},
      {[](ObjectRecord& r) { r.target = 5000; }, "target"},
      {[](ObjectRecord& r) { r.carrier = -1; }, "carrier"},
      {[](ObjectRecord& r) { r.pathState = 801; }, "pathState"},
      {[](ObjectRecord& r) { r.vadaSlot = 256; }, "vadaSlot"},
      {[](ObjectRecord& r) { r.programCursor = 11; }, "programCursor"},
      {[](ObjectRecord& r) { r.passengerCount = 9; }, "passengerCount"},
      {[](ObjectRecord& r) { r.linkCount = 5; }, "linkCount"},
      {[](ObjectRecord& r) { r.lightIndex = -1; }, "lightIndex"},
  };
  for (auto& c : cases) {
    // Each case starts from a fresh copy, so the spoiled field is the only one that can be
    // reported.
    ObjectRecord bad = good;
    c.spoil(bad);
    const char* field = CheckObjectRecordIndexes(bad, 4);
    ASSERT_NE(field, nullptr) << c.field;
    EXPECT_STREQ(field, c.field);
  }
  PlacementRecord lodgment{};
  EXPECT_EQ(CheckLodgmentRecord(lodgment), nullptr);
  lodgment.defaultBehaviour = 9;
  EXPECT_STREQ(CheckLodgmentRecord(lodgment), "defaultBehaviour");
  // 8 is accepted where 9 was not, which leaves lodgmentData as the field to report.
  lodgment.defaultBehaviour = 8;
  lodgment.lodgmentData = 0x0110;
  EXPECT_STREQ(CheckLodgmentRecord(lodgment), "lodgmentData");
}

}  // namespace
