/*
 * Checks how lodgments become objects at the start of a map. Lodge fills gLodgments,
 * PlaceLodgments carries the entries into the placement and object tables, and InitLodgmentObjects
 * then gives ids, names, scripts and overlay settings and draws which members of a random group
 * stay active. The calls must come in that order. Edits meant for the placed copies are made
 * between the last two.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "world/object_test_support.h"
#include "world/map/map_store.h"
#include "world/objects/object_slots.h"
#include "world/map/overlay_store.h"

namespace {

class LodgmentInit : public ObjectWorld {
 protected:
  void SetUp() override {
    ObjectWorld::SetUp();
    std::memset(overlays, 0, sizeof overlays);
    gOverlays = overlays;
    gOverlayCount = 2;
  }
  void TearDown() override {
    // The overlay array is a member of the fixture, so the global pointer must be dropped before
    // the fixture goes away.
    gOverlays = nullptr;
    gOverlayCount = 0;
    ObjectWorld::TearDown();
  }
  // A lodgment of overlay 1 with its data bytes (name, group, mode).
  int32_t Lodge(uint8_t name, uint8_t group, uint8_t mode, uint32_t selectable = 1) {
    int32_t i = AddLodgment(1, 10.0f, 20.0f);
    // The name index is in the low byte, the group in the second and the mode in the third.
    gLodgments[i].lodgmentData = uint32_t{name} | uint32_t{group} << 8 | uint32_t{mode} << 16;
    gLodgments[i].selectable = selectable;
    gLodgments[i].defaultBehaviour = 1;
    gLodgments[i].state = 5;
    return i;
  }
  OverlayRecord overlays[2];
};

TEST_F(LodgmentInit, IdsNamesScriptsAndOverlaySettings) {
  overlays[1].width = 40;
  overlays[1].anchorX = 7;
  overlays[1].anchorY = 2;
  overlays[1].stored37[2] = 30;  // byte 39, past half the width
  overlays[1].stored37[3] = 10;  // byte 40, not above the clamped byte 39
  std::strcpy(gBuildingNames[3], "A name of thirty-three characters");
  ASSERT_EQ(std::strlen(gBuildingNames[3]), 33u);
  int32_t a = Lodge(3, 0, 0);
  int32_t b = Lodge(20, 0, 0);
  gLodgments[a].uniqueId = 4;
  gLodgments[a].triggerKind = 3;
  gLodgments[a].scriptNumber = 12;
  gLodgments[a].lodgmentData |= 0x40000000u;
  PlaceLodgments();
  // The id is cleared in both tables after placing, so InitLodgmentObjects itself has to supply
  // it. The largest id in use is 4, so it gives 5.
  gLodgments[b].uniqueId = 0;
  gPlacements[b].uniqueId = 0;
  InitLodgmentObjects();
  EXPECT_EQ(gObjects[a].uniqueId, 4u);
  EXPECT_EQ(gObjects[b].uniqueId, 5u) << "a lodgment without an id gets the next one";
  // Bit 30 of the data word arrives as 0x40, the same bit moved down by 24.
  EXPECT_EQ(gObjects[a].flags, 0x40u);
  // 31 of the 33 characters are kept, and the copy still ends in a terminator.
  EXPECT_STREQ(gObjects[a].name, "A name of thirty-three characte");
  EXPECT_STREQ(gObjects[b].name, "") << "an index past the name table names nothing";
  EXPECT_EQ(gObjects[a].vadaScript, 12);
  EXPECT_EQ(gObjects[a].vadaFlags, 1u);
  EXPECT_EQ(overlays[1].stored37[2], 0);
  // With a width of 40, 19 is half the width less one.
  EXPECT_EQ(overlays[1].stored37[3], 19);
  EXPECT_EQ(gObjects[a].strengthSetting, 7);
  EXPECT_EQ(gObjects[a].primaryCommand, 2);
  EXPECT_EQ(gObjects[a].totalHitPoints, 40);
  EXPECT_EQ(gObjects[a].detectionRange, 128);
  EXPECT_EQ(gPlacements[a].state, 0);
  // Lodgment behaviour 1 is "Run C2": the lodgment runs its script.
  EXPECT_EQ(gObjects[a].behaviourHandler, HandlerIdOf(RUN_C2));
}

TEST_F(LodgmentInit, ModeThreeWithFourCandidatesKeepsExactlyTwo) {
  for (uint32_t seed : {1u, 2u, 3u, 99u}) {
    // Each seed needs a fresh world, as the draw changes the placements. The other lodgment then
    // takes slot 0 and the candidates slots 1 to 4.
    SetUp();
    int32_t other = Lodge(9, 6, 0);
    for (int32_t i = 0; i < 4; ++i) Lodge(static_cast<uint8_t>(i), 5, 3);
    PlaceLodgments();
    SeedRandom(seed);
    InitLodgmentObjects();
    int32_t kept = 0;
    for (int32_t i = 1; i <= 4; ++i) {
      bool chosen = (gObjects[i].flags & OBJ_FLAG_RANDOM_CHOSEN) != 0;
      kept += chosen ? 1 : 0;
      if (!chosen) {
        EXPECT_EQ(gObjects[i].behaviourHandler, HANDLER_NONE);
        EXPECT_EQ(gPlacements[i].defaultBehaviour, 0);
        // A candidate that is not chosen gets its name index as its group number. Slot i was given
        // name i - 1, so that value replaces group 5.
        EXPECT_EQ((gPlacements[i].lodgmentData >> 8) & 0xFF, static_cast<uint32_t>(i - 1)) << "left the group";
      }
    }
    EXPECT_EQ(kept, 2) << "seed " << seed;
    EXPECT_EQ(gObjects[other].behaviourHandler, HandlerIdOf(RUN_C2));
  }
}

TEST_F(LodgmentInit, ModeTwoKeepsOneAndModeOneMakesMostInert) {
  for (int32_t i = 0; i < 3; ++i) Lodge(static_cast<uint8_t>(i), 5, 2);
  for (int32_t i = 0; i < 100; ++i) Lodge(0, 0, 1);
  PlaceLodgments();
  InitLodgmentObjects();
  int32_t kept = 0;
  for (int32_t i = 0; i < 3; ++i) kept += (gObjects[i].flags & OBJ_FLAG_RANDOM_CHOSEN) != 0 ? 1 : 0;
  EXPECT_EQ(kept, 1);
  int32_t inert = 0;
  for (int32_t i = 3; i < 103; ++i) inert += gPlacements[i].selectable == 0 ? 1 : 0;
  // Mode 1 is drawn for each lodgment on its own, so the count is only held between bounds: most
  // become inert, but not all.
  EXPECT_GT(inert, 75);
  EXPECT_LT(inert, 100);
}

}  // namespace
