#include "platform/angles.h"
#include "render/view_transform.h"
#include "units/air/flight.h"
#include "units/unit_behaviours.h"
#include "world/behaviour_table.h"
#include "world/map/map_store.h"
#include "world/objects/object_grid.h"
#include "world/objects/object_record.h"
#include "world/map/terrain_test_support.h"
#include "world/world_tick.h"

namespace {

constexpr int32_t FRAG_PAD = 0x8;            // a place aircraft land on
constexpr int32_t FRAG_TAKES_IN = 0x10;      // takes its aircraft in at once
constexpr int32_t FRAG_HELI_TAKES_IN = 0x20;  // the same for helicopters

// A 10 x 10 cell land map with an ocean square around (1200, 1200), where a
// helicopter cannot set down and so looks for a pad; bases at (1000, 1000)
// facing heading 0 (level), the aircraft 100 units up beside them.
class LandingRequest : public TerrainTest {
 protected:
  void SetUp() override {
    TerrainTest::SetUp();
    RegisterUnitBehaviours();
    LoadFilled(10, 10, [](int32_t x, int32_t y) { return x >= 34 && x < 42 && y >= 34 && y < 42 ? '~' : '.'; });
    gWeather[1] = 0;
    filler_ = AddResource("Rock", "BUILDING");
  }
  int32_t filler_ = 0;
  // Slots 0 and 1 hold other objects: a landing place's answer 1 means
  // "right here", so a base is never in slot 1 in a mission.
  int32_t Base(const char* type, int32_t armor, int32_t frag) {
    while (gObjectCount < 2) Place(filler_, 3000.0f, 3000.0f);
    int32_t r = AddResource("Base", type, armor);
    gResources[r].fragFlags = frag;
    return Place(r, 1000.0f, 1000.0f);
  }
  int32_t Aircraft(int32_t home, int16_t altitude = 100) {
    int32_t r = AddResource(home == 2 ? "Heli" : "Plane", "AIR");
    int32_t a = Place(r, 1100.0f, 1050.0f);
    ObjectRecord& o = gObjects[a];
    o.homeBehaviour = static_cast<uint8_t>(home);
    gPlacements[a].altitude = altitude;
    o.destinationX = o.destinationY = 1200;
    o.maxSpeed = o.speed = 10.0f;
    return a;
  }
  // Asks until the runway is granted (a reservation may make it wait).
  static int32_t Ask(int32_t a, float d) {
    for (int32_t t = 0; t < 20; ++t, ++gTickCount)
      if (ReturnToNearestBase(a, d) == 1) return 1;
    return 0;
  }
  static void ExpectAt(int32_t x, int32_t y, int32_t ex, int32_t ey, const char* what) {
    EXPECT_EQ(x, ex) << what;
    EXPECT_EQ(y, ey) << what;
  }
  // The base's position plus the offset turned by its angles, cut to integers.
  static void Turned(int32_t b, float ox, float oy, float oz, int32_t* x, int32_t* y) {
    TransformOffsetToView(&ox, &oy, &oz, gPlacements[b].pitch, gPlacements[b].heading, gPlacements[b].bank);
    *x = static_cast<int32_t>(gPlacements[b].x + ox);
    *y = static_cast<int32_t>(gPlacements[b].y + oy);
  }
};

// The approach each kind of base gives (altitude 100, base heading 0): points
// at angle A, distance r from the base lie at (x + cos A r, y - sin A r).
TEST_F(LandingRequest, ApproachGeometryPerBaseKind) {
  struct Row {
    const char* name;
    int32_t home;
    const char* type;
    int32_t armor, frag;
    float tdX, tdY, tdZ;  // touchdown offset turned by the base's angles; tdZ 99 = the short form
    int32_t runwayX, runwayY, destX, destY, nextX, nextY;  // next -1: left as it was
    int32_t phase, phase2;
    bool takenIn;
  };
  const Row rows[] = {
      // helicopter: runway 50 out at H + 512, destination 80 out behind
      {"helipad", 2, "BUILDING", 0, FRAG_PAD, 60, 10, -30, 1035, 964, 920, 1000, -1, -1, -1, -1, false},
      {"helipad taking it in", 2, "BUILDING", 0, FRAG_PAD | FRAG_HELI_TAKES_IN, 60, 10, -30, 1035, 964, 920,
       1000, -1, -1, -1, -1, true},
      // carrier: the runway point is the old destination; 3 x and 2 x altitude out
      {"carrier", 1, "SEA", 0, FRAG_PAD, 60, -10, -30, 1200, 1200, 700, 1000, 858, 1141, -1, -2, false},
      // land base: 4 x and 3 x altitude out behind
      {"airfield", 1, "BUILDING", 0, FRAG_PAD, 80, 0, 0, 1200, 1200, 600, 1000, 700, 1000, -1, -2, false},
      // a base that takes planes in: the approach starts at the base itself
      {"short field", 1, "BUILDING", 0, FRAG_PAD | FRAG_TAKES_IN, 0, 0, 99, 1000, 1000, 600, 1000, 700, 1000, -1,
       -2, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClearObjectTables();
    int32_t b = Base(row.type, row.armor, row.frag);
    int32_t a = Aircraft(row.home);
    ObjectRecord& o = gObjects[a];
    o.nextWaypointX = o.nextWaypointY = -7;
    ASSERT_EQ(Ask(a, 500.0f), 1);
    EXPECT_EQ(o.behaviourHandler, HandlerIdOf(LAND_AT_BASE));
    EXPECT_EQ(o.homeBase, b + 1);
    int32_t tx, ty;
    if (row.tdZ == 99) {
      tx = 871;  // 130 out at H + 1950
      ty = 980;
    } else {
      Turned(b, row.tdX, row.tdY, row.tdZ, &tx, &ty);
    }
    ExpectAt(o.touchdownX, o.touchdownY, tx, ty, "touchdown");
    ExpectAt(o.runwayPointX, o.runwayPointY, row.runwayX, row.runwayY, "runway point");
    ExpectAt(o.destinationX, o.destinationY, row.destX, row.destY, "destination");
    if (row.nextX == -1)
      ExpectAt(o.nextWaypointX, o.nextWaypointY, -7, -7, "next waypoint");
    else
      ExpectAt(o.nextWaypointX, o.nextWaypointY, row.nextX, row.nextY, "next waypoint");
    EXPECT_EQ(o.phaseCounter, row.phase);
    EXPECT_EQ(o.phaseCounter2, row.phase2);
    EXPECT_EQ(gObjects[b].passengerCount, row.takenIn ? 1 : 0);
    if (row.takenIn) { EXPECT_EQ(o.carrier, 0) << "taken in, but not carried yet"; }
    EXPECT_EQ(o.headingHold, 0);
  }
}

// No free parking marker on an airfield (ARMOR 18): the plane keeps circling
// and nothing of its approach changes; a field that takes planes in needs no
// marker. A base with 7 passengers refuses a plane that does not belong to it.
TEST_F(LandingRequest, AirfieldWithoutMarkerOrFullBaseKeepsCircling) {
  Base("BUILDING", 18, FRAG_PAD);
  int32_t a = Aircraft(1);
  const BehaviourHandlerId before = gObjects[a].behaviourHandler;
  // The runway is granted after its wait (0 while waiting); with no marker free
  // the plane circles all the same.
  int32_t answer = 0;
  for (int32_t t = 0; t < 15; ++t, ++gTickCount) {
    answer = ReturnToNearestBase(a, 500.0f);
    EXPECT_EQ(gObjects[a].headingHold, 32) << t;
  }
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(gObjects[a].behaviourHandler, before);
  EXPECT_EQ(gObjects[a].destinationX, 1200);
  EXPECT_EQ(gPlacements[a].altitude, 100) << "no descent while circling";

  // A free marker below ground: the plane takes it as its destination and home.
  int32_t marker = Place(AddResource("Marker", "BUILDING", 16), 900.0f, 1100.0f);
  gPlacements[marker].altitude = -3;
  ASSERT_EQ(Ask(a, 500.0f), 1);
  EXPECT_EQ(gObjects[a].behaviourHandler, HandlerIdOf(LAND_AT_BASE));
  EXPECT_EQ(gObjects[marker].parkedAircraft, a);
  EXPECT_EQ(gObjects[a].homeX, 900);
  EXPECT_EQ(gObjects[a].homeY, 1100);
  EXPECT_EQ(gObjects[a].runwayPointX, 900) << "the approach ends at the marker";

  ClearObjectTables();
  Base("BUILDING", 18, FRAG_PAD | FRAG_TAKES_IN);
  a = Aircraft(1);
  ASSERT_EQ(Ask(a, 500.0f), 1);
  EXPECT_EQ(gObjects[a].behaviourHandler, HandlerIdOf(LAND_AT_BASE)) << "a field that takes planes in needs no marker";
  EXPECT_EQ(gObjects[a].headingHold, 0);

  ClearObjectTables();
  int32_t full = Base("BUILDING", 0, FRAG_PAD);
  gObjects[full].passengerCount = 7;
  int32_t b = Aircraft(1);
  for (int32_t t = 0; t < 15; ++t, ++gTickCount) ReturnToNearestBase(b, 500.0f);
  EXPECT_EQ(gObjects[b].headingHold, 32);
  EXPECT_NE(gObjects[b].behaviourHandler, HandlerIdOf(LAND_AT_BASE));
  gObjects[b].assignedTransport = full + 1;  // its own carrier takes it
  ASSERT_EQ(Ask(b, 500.0f), 1);
  EXPECT_EQ(gObjects[b].behaviourHandler, HandlerIdOf(LAND_AT_BASE));
}

// The descent once the approach is set (nothing to choose: the aircraft
// already lands). A plane 100 from touchdown at speed 10 has n = 10 calls
// left: altitude 90 sinks by 90 / 10 = 9; at 10 or below it sets down at once.
// A plane that has stopped (speed 0) does not sink and nothing divides by 0.
TEST_F(LandingRequest, PlaneSinkRate) {
  int32_t a = Aircraft(1, 90);
  gObjects[a].behaviourHandler = HandlerIdOf(LAND_AT_BASE);
  ReturnToNearestBase(a, 100.0f);
  EXPECT_EQ(gPlacements[a].altitude, 81);
  EXPECT_EQ(gObjects[a].velocityZ, -9.0f);
  EXPECT_TRUE(gObjects[a].controlFlags & CONTROL_VERTICAL_MANOEUVRE);
  EXPECT_FLOAT_EQ(gObjects[a].velocityX, 10.0f) << "flies on along its heading";
  gPlacements[a].altitude = 10;
  ReturnToNearestBase(a, 100.0f);
  EXPECT_EQ(gPlacements[a].altitude, 0);
  EXPECT_FALSE(gObjects[a].controlFlags & CONTROL_VERTICAL_MANOEUVRE);
  gPlacements[a].altitude = 50;
  gObjects[a].speed = 0.0f;
  ReturnToNearestBase(a, 100.0f);
  EXPECT_EQ(gPlacements[a].altitude, 50);
  EXPECT_EQ(gObjects[a].velocityZ, 0.0f);
  // Not yet facing the runway: no descent step.
  gObjects[a].speed = 10.0f;
  gPlacements[a].desiredHeading = 1024;
  ReturnToNearestBase(a, 100.0f);
  EXPECT_EQ(gPlacements[a].altitude, 50);
}

// A helicopter 3 units from its pad stops moving and sinks 10 a call (5 in
// the mission's second weather) to 0; far out it does not sink.
TEST_F(LandingRequest, HelicopterSinksOnItsPad) {
  int32_t h = Aircraft(2, 25);
  gObjects[h].behaviourHandler = HandlerIdOf(LAND_AT_BASE);
  gObjects[h].velocityX = 4.0f;
  ReturnToNearestBase(h, 300.0f);
  EXPECT_EQ(gPlacements[h].altitude, 25) << "beyond 6 x maxSpeed";
  ReturnToNearestBase(h, 3.0f);
  EXPECT_EQ(gObjects[h].velocityX, 0.0f);
  EXPECT_EQ(gObjects[h].velocityY, 0.0f);
  EXPECT_EQ(gPlacements[h].altitude, 15);
  gWeather[1] = 1;
  ReturnToNearestBase(h, 3.0f);
  EXPECT_EQ(gPlacements[h].altitude, 10);
  gWeather[1] = 0;
  ReturnToNearestBase(h, 3.0f);
  EXPECT_EQ(gPlacements[h].altitude, 0);
  EXPECT_FALSE(gObjects[h].controlFlags & CONTROL_VERTICAL_MANOEUVRE);
}

}  // namespace
