// The display pose eased toward the simulated pose, and the aircraft a
// carrier holds parked on its deck.
#include <gtest/gtest.h>

#include "net/display_pose.h"
#include "render/view_transform.h"
#include "units/unit_services.h"
#include "world/behaviour_table.h"
#include "world_fixture.h"

namespace {

class DisplayPose : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    tank_ = AddResource("Tank", "LAND", 5);
    carrierType_ = AddResource("Carrier", "SEA", 22);
    planeType_ = AddResource("Jet", "AIR", 5);
    AddObject({tank_, 1, 1});
  }
  int32_t tank_ = 0, carrierType_ = 0, planeType_ = 0;
};

TEST_F(DisplayPose, AircraftParkOnTheCarrierDeck) {
  int32_t carrier = AddObject({carrierType_, 1000.0f, 800.0f, 1024, SIDE_LOCAL});
  gObjects[carrier].medium = 2;
  int32_t planes[3];
  for (int32_t& p : planes) {
    p = AddObject({planeType_, 0, 0, 0, SIDE_LOCAL, 0, 0});
    gObjects[p].homeBehaviour = 1;
    AddPassenger(p, carrier);
    gObjects[p].homeBase = carrier + 1;
  }
  // One based elsewhere, and one standing for a package it does not lead.
  gObjects[planes[1]].homeBase = 0;
  gObjects[planes[2]].packageIndex = 4;
  gPlacements[carrier].x = 1010.0f;  // the carrier has moved on
  SyncObjectDisplayPose(carrier);
  // The carrier's display position eases toward the new one (sea: d / 6 + 1).
  const ObjectRecord& c = gObjects[carrier];
  EXPECT_EQ(c.cellY, 800);
  EXPECT_GT(c.cellX, 1000);
  EXPECT_LT(c.cellX, 1010);
  float x = 150, y = -7, z = -30;
  TransformOffsetToView(&x, &y, &z, gPlacements[carrier].pitch, gPlacements[carrier].heading, gPlacements[carrier].bank);
  const PlacementRecord& p0 = gPlacements[planes[0]];
  EXPECT_FLOAT_EQ(p0.x, static_cast<float>(c.cellX) + 0.5f + x);
  EXPECT_FLOAT_EQ(p0.y, static_cast<float>(c.cellY) + 0.5f + y);
  EXPECT_EQ(p0.altitude, 1);
  EXPECT_EQ(p0.heading, 1024);
  EXPECT_EQ(gObjects[planes[0]].onDeck, 1);
  EXPECT_FLOAT_EQ(gObjects[planes[0]].scale, 0.225f);
  for (int32_t i = 1; i < 3; ++i) {
    EXPECT_EQ(gObjects[planes[i]].onDeck, 0) << i;
    EXPECT_EQ(gPlacements[planes[i]].x, 0.0f) << i;
  }
  // The package leader is parked in its own place (the third deck slot).
  gObjects[planes[2]].packageRole = 1;
  SyncObjectDisplayPose(carrier);
  x = 120, y = -7, z = -30;
  TransformOffsetToView(&x, &y, &z, gPlacements[carrier].pitch, gPlacements[carrier].heading, gPlacements[carrier].bank);
  EXPECT_FLOAT_EQ(gPlacements[planes[2]].x, static_cast<float>(c.cellX) + 0.5f + x);
  EXPECT_EQ(gObjects[planes[2]].onDeck, 1);
}

TEST_F(DisplayPose, EasingSnappingAndTheSmallMove) {
  int32_t u = AddObject({tank_, 100.0f, 100.0f, 100, SIDE_LOCAL});
  ObjectRecord& o = gObjects[u];
  // Never set: jumps straight to the simulated pose.
  o.cellX = o.cellY = -1;
  gPlacements[u].bank = 30;
  SyncObjectDisplayPose(u);
  EXPECT_EQ(o.cellX, 100);
  EXPECT_EQ(o.cellY, 100);
  EXPECT_EQ(o.drawBank, 30);
  // The display cell is the placement's rounded position: y 99.5 puts it on
  // row 100 exactly, so the moves below are along x alone.
  gPlacements[u].y = 99.5f;
  // Less than one unit away: the position stays, the ground turn rate is 1.
  gPlacements[u].x = 100.2f;
  gPlacements[u].heading = 300;
  o.drawHeading = 100;
  SyncObjectDisplayPose(u);
  EXPECT_EQ(o.cellX, 100);
  EXPECT_EQ(o.drawHeading, 300);
  // A ground unit 60 away moves d / 6 + 1 = 11 toward it.
  gPlacements[u].x = 160.0f - 0.5f;
  SyncObjectDisplayPose(u);
  EXPECT_EQ(o.cellX, 111);
  // A heading far off eases by the error over the turn rate (|s| x 0.5 + 1).
  gPlacements[u].x = 111.0f;
  gPlacements[u].heading = 1000;
  o.drawHeading = 0;
  gPlacements[u].x = 111.0f + 20.0f - 0.5f;
  SyncObjectDisplayPose(u);
  // s = 20 / 6 + 1, rate = s / 2 + 1: the heading moves 1000 / rate.
  float s = 20.0f / 6.0f + 1.0f;
  EXPECT_EQ(o.drawHeading, static_cast<int32_t>(1000.0f / (s * 0.5f + 1.0f)));
  // Shells snap every frame.
  o.behaviourHandler = HandlerIdOf(FLY_SHELL);
  gPlacements[u].x = 400.0f;
  SyncObjectDisplayPose(u);
  EXPECT_EQ(o.cellX, 400);
  EXPECT_EQ(o.drawHeading, 1000);
  // A free slot is left alone.
  ClearObjectSlot(u);
  o.cellX = 7;
  SyncObjectDisplayPose(u);
  EXPECT_EQ(o.cellX, 7);
}

}  // namespace
