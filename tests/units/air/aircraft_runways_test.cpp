#include <cmath>
#include <string>
#include <vector>

#include "formats/sound_writers.h"
#include "net/net_services.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_cues.h"
#include "platform/sound/sound_device.h"
#include "render/view_transform.h"
#include "shell/game_options.h"
#include "units/air/flight.h"
#include "world/orders/order_codes.h"
#include "world/orders/order_lists.h"
#include "units/air/aircraft.h"
#include "units/air/runway_slots.h"
#include "units/unit_behaviours.h"
#include "world/behaviour_table.h"
#include "world/objects/object_record.h"
#include "world/objects/objects.h"
#include "world/map/terrain_test_support.h"
#include "world/world_tick.h"

namespace {

constexpr int32_t FRAG_PAD = 0x8;

// A 10 x 10 cell field with a river band at x 2240..2560; an airfield at
// (1000, 1000) facing heading 0, so its runway starts at (1204, 1000).
class AircraftRunways : public TerrainTest {
 protected:
  void SetUp() override {
    TerrainTest::SetUp();
    RegisterUnitBehaviours();
    LoadFilled(10, 10, [](int32_t x, int32_t) { return x >= 70 && x < 80 ? 'r' : '.'; });
    gNetMode = 0;
    gTickCount = 100;
    ClearRunwaySlots();
    filler_ = AddResource("Rock", "BUILDING");
    while (gObjectCount < 2) Place(filler_, 3000.0f, 3000.0f);
    int32_t r = AddResource("Airfield", "BUILDING");
    gResources[r].fragFlags = FRAG_PAD;
    base_ = Place(r, 1000.0f, 1000.0f);
    plane_ = AddResource("Fighter", "AIR", 3);
  }
  void TearDown() override {
    gNetMode = 0;
    TerrainTest::TearDown();
  }
  int32_t Plane(float x, float y, int16_t altitude = 0, uint8_t side = SIDE_LOCAL) {
    int32_t a = AddObject({plane_, x, y, 0, side, 0, altitude});
    ObjectRecord& o = gObjects[a];
    o.homeBehaviour = 1;
    o.speed = o.maxSpeed = 18.0f;
    o.altDelta = 2;
    o.behaviourHandler = HandlerIdOf(PLANE_TAKE_OFF);
    return a;
  }
  // One tick of the handler, then the motion the tick's motion step makes.
  static void Step(BehaviourHandler h, int32_t a) {
    h(a);
    gPlacements[a].x += gObjects[a].velocityX;
    gPlacements[a].y += gObjects[a].velocityY;
    ++gTickCount;
  }
  int32_t filler_ = 0, base_ = 0, plane_ = 0;
};

// The first plane takes the entry and may go 10 ticks later; the second is
// refused while the first holds it, and takes it over 100 ticks after the
// first one's start tick once that one is neither taking off nor landing.
TEST_F(AircraftRunways, TwoPlanesShareOneRunway) {
  const int32_t a = Plane(900.0f, 900.0f), b = Plane(900.0f, 950.0f);
  EXPECT_EQ(ReserveRunwaySlot(a, base_), 0) << "the first ask only reserves";
  EXPECT_EQ(gRunwaySlots.aircraft[0], a);
  EXPECT_EQ(gRunwaySlots.base[0], base_);
  EXPECT_EQ(gRunwaySlots.tick[0], 110);
  EXPECT_EQ(ReserveRunwaySlot(b, base_), 0);
  EXPECT_EQ(gRunwaySlots.aircraft[0], a) << "the second plane does not take the entry";
  EXPECT_EQ(gRunwaySlots.aircraft[1], 0) << "nor a second one";
  gTickCount = 109;
  EXPECT_EQ(ReserveRunwaySlot(a, base_), 0);
  gTickCount = 110;
  EXPECT_EQ(ReserveRunwaySlot(a, base_), 1) << "granted 10 ticks after the reservation";
  EXPECT_EQ(ReserveRunwaySlot(b, base_), 0);
  gTickCount = 209;
  EXPECT_EQ(ReserveRunwaySlot(b, base_), 0) << "held until its start tick + 100";
  gTickCount = 210;
  EXPECT_EQ(ReserveRunwaySlot(b, base_), 0) << "the holder is still taking off";
  gObjects[a].behaviourHandler = HANDLER_WAIT_FOR_ORDERS;
  EXPECT_EQ(ReserveRunwaySlot(b, base_), 0) << "taken over, with its own wait";
  EXPECT_EQ(gRunwaySlots.aircraft[0], b);
  EXPECT_EQ(gRunwaySlots.tick[0], 220);
  gTickCount = 220;
  EXPECT_EQ(ReserveRunwaySlot(b, base_), 1);
  EXPECT_EQ(ReserveRunwaySlot(a, base_), 0);

  // Released entries are free again; a new reservation still waits 10 ticks.
  ReleaseRunwaySlots(b);
  EXPECT_EQ(gRunwaySlots.aircraft[0], 0);
  EXPECT_EQ(ReserveRunwaySlot(a, base_), 0);
  EXPECT_EQ(gRunwaySlots.aircraft[0], a);
  EXPECT_TRUE(HoldsRunwaySlot(a, base_));
  EXPECT_FALSE(HoldsRunwaySlot(b, base_));
}

// With all 512 entries in use the last one is given up.
TEST_F(AircraftRunways, AFullTableGivesUpItsLastEntry) {
  for (int32_t i = 0; i < RUNWAY_SLOT_COUNT; ++i) {
    gRunwaySlots.aircraft[i] = 5000 + i;
    gRunwaySlots.base[i] = 6000 + i;
    gRunwaySlots.tick[i] = 1;
  }
  const int32_t a = Plane(900.0f, 900.0f);
  EXPECT_EQ(ReserveRunwaySlot(a, base_), 0);
  EXPECT_EQ(gRunwaySlots.aircraft[RUNWAY_SLOT_COUNT - 1], a);
  EXPECT_EQ(gRunwaySlots.base[RUNWAY_SLOT_COUNT - 1], base_);
  EXPECT_EQ(gRunwaySlots.aircraft[RUNWAY_SLOT_COUNT - 2], 5000 + RUNWAY_SLOT_COUNT - 2);
}

// In a network game another machine's aircraft only reads the table; the
// entries come from that machine's messages, whose ids are checked here.
TEST_F(AircraftRunways, ARemoteAircraftNeverWritesTheTable) {
  gNetMode = 2;
  const int32_t remote = Plane(900.0f, 900.0f, 0, 2);
  for (int32_t t = 0; t < 150; ++t, ++gTickCount) EXPECT_EQ(ReserveRunwaySlot(remote, base_), 0);
  for (int32_t i = 0; i < RUNWAY_SLOT_COUNT; ++i) ASSERT_EQ(gRunwaySlots.aircraft[i], 0) << i;

  const uint32_t idA = gObjects[remote].uniqueId, idB = gObjects[base_].uniqueId;
  const int32_t sent = gTickCount;
  EXPECT_FALSE(ApplyRunwayReservation(idA, 0x7fff1234u, sent)) << "an unknown base is dropped";
  EXPECT_FALSE(ApplyRunwayReservation(0x7fff1234u, idB, sent)) << "an unknown aircraft is dropped";
  EXPECT_FALSE(ApplyRunwayReservation(0, idB, sent));
  EXPECT_EQ(gRunwaySlots.base[0], 0);
  EXPECT_TRUE(ApplyRunwayReservation(idA, idB, sent));
  EXPECT_EQ(gRunwaySlots.aircraft[0], remote);
  EXPECT_EQ(gRunwaySlots.tick[0], sent + 10);
  EXPECT_EQ(ReserveRunwaySlot(remote, base_), 0) << "its own machine's wait holds here too";
  gTickCount = sent + 10;
  EXPECT_EQ(ReserveRunwaySlot(remote, base_), 1);

  // A peer repeating itself, or naming other bases, keeps one entry.
  const int32_t other = Place(filler_, 1500.0f, 1500.0f);
  EXPECT_TRUE(ApplyRunwayReservation(idA, idB, sent + 5));
  EXPECT_EQ(gRunwaySlots.tick[0], sent + 10) << "the pair is already there";
  for (int32_t k = 0; k < 2000; ++k) ApplyRunwayReservation(idA, gObjects[k % 2 ? other : base_].uniqueId, k);
  int32_t held = 0;
  for (int32_t i = 0; i < RUNWAY_SLOT_COUNT; ++i) held += gRunwaySlots.aircraft[i] == remote ? 1 : 0;
  EXPECT_EQ(held, 1);
  EXPECT_FALSE(ApplyRunwayReservation(idA, idB, 0x7fffffff) && gRunwaySlots.tick[0] < 0) << "no overflow";
  EXPECT_EQ(gRunwaySlots.aircraft[0], remote);
}

// From its waiting place the plane taxis to the runway start at 6, lines up,
// spools up, rolls for 10 ticks gaining 2 a tick up to its top speed, climbs
// out (the runway is free again at altitude 20) and hands over to its program
// at cruise altitude (64 x ALTDELTA).
TEST_F(AircraftRunways, TakeOffTimeline) {
  const int32_t a = Plane(1120.0f, 1000.0f);
  ObjectRecord& o = gObjects[a];
  PlacementRecord& p = gPlacements[a];
  Step(PlaneTakeOff, a);
  EXPECT_EQ(o.velocityX, 0.0f) << "waits for its reservation";
  EXPECT_TRUE(HoldsRunwaySlot(a, base_));
  EXPECT_EQ(o.homeBase, base_ + 1);
  int32_t t = 0;
  while (gTickCount < 110) Step(PlaneTakeOff, a), ++t;
  EXPECT_NEAR(p.x, 1120.0f, 0.01f) << "nothing moves before the runway is granted";
  float lastX = p.x;
  for (t = 0; t < 40 && p.altitude == 0; ++t) {
    Step(PlaneTakeOff, a);
    if (p.altitude == 0) {
      EXPECT_LE(p.x - lastX, 6.01f) << "taxi speed";
      lastX = p.x;
    }
  }
  ASSERT_EQ(p.altitude, 1) << "lined up on the runway start";
  EXPECT_NEAR(p.x, 1204.0f, 0.01f);
  EXPECT_EQ(o.runwayPointX, 1332);
  EXPECT_EQ(o.phaseCounter, 64) << "spool-up skipped from phase 0";

  std::vector<float> roll;
  while (o.phaseCounter < 120) {
    Step(PlaneTakeOff, a);
    roll.push_back(std::hypot(o.velocityX, o.velocityY));
  }
  const std::vector<float> want = {0, 2, 4, 6, 8, 10, 12, 14, 16, 18};
  ASSERT_EQ(roll.size(), want.size()) << "phases 64, 70, ..., 118";
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(roll[i], want[i], 0.01f) << i;
  EXPECT_EQ(p.altitude, 2);
  EXPECT_EQ(p.pitch, -250);
  EXPECT_EQ(o.homeBase, 0);
  EXPECT_TRUE(HoldsRunwaySlot(a, base_));

  int32_t releasedAt = -1;
  while (RunsBehaviour(a, PLANE_TAKE_OFF) && o.phaseCounter < 200) {
    Step(PlaneTakeOff, a);
    if (releasedAt < 0 && !HoldsRunwaySlot(a, base_)) releasedAt = p.altitude;
  }
  // Released by the tick that began at altitude 22 (then climbed by 4).
  EXPECT_EQ(releasedAt, 26);
  EXPECT_EQ(o.behaviourHandler, HANDLER_ADVANCE_PROGRAM);
  EXPECT_EQ(p.altitude, 130) << "2 + 4 a tick, first at or past 128";
  EXPECT_EQ(o.cruiseAltitude, 128);
  EXPECT_EQ(o.phaseCounter, 0);
}

// Lined up on the runway (altitude 1) and still, a jet starts its roll with
// its type's move sound: the take-off asks for the sound of a still unit at
// any altitude, not only on the ground.
TEST_F(AircraftRunways, TheRollStartsWithTheMoveSoundOffTheGround) {
  constexpr int32_t MOVE_CUE = 20;
  std::filesystem::create_directories("data/sounds");
  std::string error;
  ASSERT_TRUE(WriteBytesFile("data/sounds/engine.vag", BuildZeruBytes(MakeSine(4000, 11025, 300, 9000), 1, 11025),
                             &error))
      << error;
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  InitSound();
  SetSoundDeviceManual(true);
  LoadSoundCue("data\\sounds\\engine.vag", MOVE_CUE);
  const int32_t savedPositional = gPositionalSoundOn, savedVolume = gEffectsVolume;
  gPositionalSoundOn = 1;
  gEffectsVolume = SOUND_FULL_VOLUME;  // as the mission's cue loading leaves it
  gResources[plane_].moveSound = MOVE_CUE;
  const int32_t a = Plane(1120.0f, 1000.0f);
  ObjectRecord& o = gObjects[a];
  PlacementRecord& p = gPlacements[a];
  while (gTickCount < 110) Step(PlaneTakeOff, a);
  for (int32_t t = 0; t < 40 && p.altitude == 0; ++t) Step(PlaneTakeOff, a);
  ASSERT_EQ(p.altitude, 1);
  ASSERT_EQ(o.phaseCounter, 64);
  gViewCentreX = p.x;
  gViewCentreY = p.y;
  gCameraZoom = 1.0f;
  auto playing = [] {
    int32_t n = 0;
    for (const SoundSlot& slot : gSoundSlots) n += slot.kind == SOUND_SLOT_SAMPLE;
    return n;
  };
  ASSERT_EQ(playing(), 0);
  Step(PlaneTakeOff, a);  // the roll's first tick, still standing
  EXPECT_EQ(playing(), 1) << "the move sound at altitude 1";
  gPositionalSoundOn = savedPositional;
  gEffectsVolume = savedVolume;
  FreeSoundCue(MOVE_CUE);
  ShutdownSound();
}

// A helicopter climbs ALTDELTA a tick from phase 64 and reaches 128 at phase
// 128, then flies forward until phase 160.
TEST_F(AircraftRunways, HelicopterClimbsThenFliesOn) {
  const int32_t h = Plane(1500.0f, 1500.0f);
  gObjects[h].homeBehaviour = 2;
  gObjects[h].speed = 5.0f;
  gObjects[h].behaviourHandler = HandlerIdOf(HELI_TAKE_OFF);
  Step(HeliTakeOff, h);
  EXPECT_EQ(gObjects[h].phaseCounter, 64);
  while (gObjects[h].phaseCounter < 128) Step(HeliTakeOff, h);
  EXPECT_EQ(gPlacements[h].altitude, 128);
  EXPECT_EQ(gObjects[h].velocityX, 0.0f);
  int32_t forward = 0;
  while (RunsBehaviour(h, HELI_TAKE_OFF) && forward < 100) Step(HeliTakeOff, h), ++forward;
  EXPECT_EQ(forward, 32);
  EXPECT_NEAR(gObjects[h].velocityX, 5.0f, 0.01f);
}

// Touching down on a river, a stream or the ocean ends the aircraft; on
// ground it rolls out, slowing, and parks in its waiting behaviour.
TEST_F(AircraftRunways, LandingOnARiverDestroysTheAircraft) {
  struct Row {
    float x;
    bool lost;
  } rows[] = {{2300.0f, true}, {1600.0f, false}};
  for (const Row& r : rows) {
    const int32_t a = Plane(r.x, 1300.0f);
    ObjectRecord& o = gObjects[a];
    o.behaviourHandler = HandlerIdOf(LAND_AT_BASE);
    o.phaseCounter2 = 0;
    o.destinationX = static_cast<int32_t>(r.x) + 400;
    o.destinationY = 1300;
    o.runwayPointX = 900;
    o.runwayPointY = 1300;
    o.velocityX = 18.0f;
    Step(LandAtBase, a);
    EXPECT_EQ(o.behaviourHandler == HANDLER_END, r.lost) << r.x;
    if (r.lost) continue;
    EXPECT_NEAR(o.velocityX, 64.0f / 7.0f, 0.01f);
    for (int32_t t = 0; t < 40 && RunsBehaviour(a, LAND_AT_BASE); ++t) Step(LandAtBase, a);
    EXPECT_TRUE(RunsBehaviour(a, PLANE_WAITING)) << "parked at phase 64";
    EXPECT_EQ(o.phaseCounter2, 65);
    EXPECT_EQ(o.destinationX, 900) << "then taxis to the runway point";
    EXPECT_EQ(o.velocityX, 0.0f);
  }
}

// A landed plane taxis to its parking place, slowing near it, turns and parks.
TEST_F(AircraftRunways, WaitingPlaneTaxisAndParks) {
  const int32_t a = Plane(1400.0f, 1100.0f);
  ObjectRecord& o = gObjects[a];
  o.behaviourHandler = HandlerIdOf(PLANE_WAITING);
  o.destinationX = 1300;
  o.destinationY = 1100;
  o.speed = 9.0f;
  gPlacements[a].heading = 2048;
  gPlacements[a].desiredHeading = 2048;
  for (int32_t t = 0; t < 400 && (o.flags & 0x200) == 0; ++t) Step(PlaneWaiting, a);
  EXPECT_NE(o.flags & 0x200, 0u) << "parked";
  EXPECT_LE(std::fabs(gPlacements[a].x - 1300.0f), 4.0f);
  EXPECT_EQ(o.velocityX, 0.0f);
  EXPECT_EQ(o.behaviourProgram[0], 0);
  const float x = gPlacements[a].x;
  Step(PlaneWaiting, a);
  EXPECT_EQ(gPlacements[a].x, x) << "a parked plane stays";
}

// A carrier at (1500, 2000), bow to the north, with a plane on its deck.
class CarrierDeck : public AircraftRunways {
 protected:
  void SetUp() override {
    AircraftRunways::SetUp();
    int32_t r = AddResource("Carrier", "SEA");
    gResources[r].fragFlags = FRAG_PAD;
    carrier_ = Place(r, 1500.0f, 2000.0f);
    gPlacements[carrier_].heading = gPlacements[carrier_].desiredHeading = 1024;
    gObjects[carrier_].drawHeading = 1024;
  }
  int32_t OnDeck() {
    const int32_t a = Plane(1500.0f, 2000.0f);
    gObjects[a].assignedTransport = carrier_ + 1;
    gObjects[a].carrier = carrier_ + 1;
    gObjects[a].homeBase = carrier_ + 1;
    gObjects[a].scale = 0.5f;
    return a;
  }
  // The carrier's position plus the offset turned by its angles.
  void Turned(float ox, float oy, float oz, float* x, float* y) const {
    const PlacementRecord& c = gPlacements[carrier_];
    TransformOffsetToView(&ox, &oy, &oz, c.pitch, c.heading, c.bank);
    *x = c.x + ox;
    *y = c.y + oy;
  }
  int32_t carrier_ = 0;
};

// Aboard without the deck: it waits, motionless, still aboard. Granted 10
// ticks later it leaves at the catapult point facing the carrier's heading
// + 128, rolls off at once and climbs; the deck is free again at altitude 30.
TEST_F(CarrierDeck, CatapultLaunch) {
  const int32_t a = OnDeck();
  ObjectRecord& o = gObjects[a];
  PlacementRecord& p = gPlacements[a];
  Step(PlaneTakeOff, a);
  EXPECT_TRUE(HoldsRunwaySlot(a, carrier_));
  while (gTickCount < 110) {
    Step(PlaneTakeOff, a);
    ASSERT_EQ(o.carrier, carrier_ + 1) << "aboard until the deck is granted";
    ASSERT_EQ(o.velocityX, 0.0f);
    ASSERT_EQ(o.phaseCounter, 0);
    ASSERT_EQ(p.heading, 1024) << "it takes the carrier's heading";
  }
  PlaneTakeOff(a);
  float cx = 0, cy = 0;
  Turned(-160.0f, 10.0f, -30.0f, &cx, &cy);
  EXPECT_NEAR(p.x, cx, 0.01f) << "at the catapult point";
  EXPECT_NEAR(p.y, cy, 0.01f);
  EXPECT_EQ(o.carrier, 0);
  EXPECT_EQ(o.medium, 0);
  EXPECT_EQ(p.heading, 1152);
  EXPECT_EQ(p.desiredHeading, 1152);
  EXPECT_EQ(o.drawHeading, 1152);
  EXPECT_EQ(p.altitude, 2) << "the catapult's phase 110 is already the roll";
  EXPECT_EQ(o.phaseCounter, 116);
  EXPECT_NEAR(std::hypot(o.velocityX, o.velocityY), 46.0f / 3.0f, 0.01f);
  EXPECT_LT(o.velocityY, 0.0f) << "off the bow, northward";
  EXPECT_GT(o.scale, 0.5f) << "it grows to its flying size";
  ++gTickCount;
  int32_t releasedAt = -1;
  while (RunsBehaviour(a, PLANE_TAKE_OFF) && o.phaseCounter < 250) {
    Step(PlaneTakeOff, a);
    if (releasedAt < 0 && !HoldsRunwaySlot(a, carrier_)) releasedAt = p.altitude;
  }
  EXPECT_EQ(releasedAt, 34) << "released by the tick that began at altitude 30";
  EXPECT_EQ(o.behaviourHandler, HANDLER_ADVANCE_PROGRAM);
  EXPECT_EQ(p.altitude, 130);
  EXPECT_EQ(o.homeBase, 0);
}

// A plane on its final leg to a carrier steaming north: it aims at the deck
// spot as the carrier moves, sets down on it, takes the carrier's heading and
// is aboard and parked there.
TEST_F(CarrierDeck, DeckLanding) {
  const int32_t a = OnDeck();
  ObjectRecord& o = gObjects[a];
  PlacementRecord& p = gPlacements[a];
  o.carrier = 0;
  o.homeBase = 0;
  o.speed = o.maxSpeed = 10.0f;
  o.scale = 1.0f;
  p.x = 1500.0f;
  p.y = 2600.0f;
  p.altitude = 40;
  p.heading = p.desiredHeading = 1024;
  gObjects[carrier_].velocityY = -1.0f;
  o.behaviourHandler = HandlerIdOf(LAND_AT_BASE);
  o.phaseCounter2 = 0;
  o.runwayPointX = 1400;
  o.runwayPointY = 2000;
  int32_t t = 0;
  for (; t < 200 && RunsBehaviour(a, LAND_AT_BASE); ++t) {
    Step(LandAtBase, a);
    gPlacements[carrier_].y += gObjects[carrier_].velocityY;
  }
  ASSERT_TRUE(RunsBehaviour(a, PLANE_WAITING)) << "landed in " << t << " ticks";
  EXPECT_TRUE(IsLiveObject(a));
  EXPECT_EQ(p.altitude, 0);
  EXPECT_EQ(o.carrier, carrier_ + 1) << "aboard";
  EXPECT_EQ(p.heading, 1024) << "the carrier's heading";
  EXPECT_EQ(o.velocityX, 0.0f);
  EXPECT_EQ(o.velocityY, 0.0f);
  EXPECT_EQ(o.phaseCounter2, 1);
  EXPECT_EQ(o.destinationX, 1400) << "the runway point is its way out";
  float dx = 0, dy = 0;
  Turned(60.0f, 10.0f, -30.0f, &dx, &dy);
  EXPECT_LT(std::hypot(p.x - dx, p.y - dy), 2.0f * o.speed) << "on the deck spot of the moved carrier";
  EXPECT_LT(gPlacements[carrier_].y, 1990.0f) << "the carrier did move";
  Step(PlaneWaiting, a);
  EXPECT_NE(o.flags & 0x200, 0u) << "parked aboard at once";
  EXPECT_EQ(o.behaviourProgram[0], 0);
}

// A helicopter sent over the river cannot set down there: it asks for the
// nearest helipad, comes in over its approach point and sinks onto the pad,
// then waits there on the ground where it set down.
TEST_F(AircraftRunways, HelicopterLandsOnItsPad) {
  int32_t r = AddResource("Helipad", "BUILDING");
  gResources[r].fragFlags = FRAG_PAD;
  const int32_t pad = Place(r, 2000.0f, 1700.0f);
  const int32_t h = Plane(2400.0f, 1900.0f, 100);
  ObjectRecord& o = gObjects[h];
  PlacementRecord& p = gPlacements[h];
  o.homeBehaviour = 2;
  o.speed = o.maxSpeed = 6.0f;
  o.behaviourHandler = HANDLER_WAIT_FOR_ORDERS;
  o.destinationX = 2400;  // where it was sent: the river
  o.destinationY = 1700;
  int32_t asked = 0;
  for (; asked < 20 && !RunsBehaviour(h, LAND_AT_BASE); ++asked, ++gTickCount) ReturnToNearestBase(h, 300.0f);
  ASSERT_TRUE(RunsBehaviour(h, LAND_AT_BASE)) << "the pad was granted";
  EXPECT_EQ(o.homeBase, pad + 1);
  EXPECT_EQ(o.phaseCounter2, -1);
  int32_t t = 0, down = -1;
  for (; t < 400 && RunsBehaviour(h, LAND_AT_BASE); ++t) {
    Step(LandAtBase, h);
    if (down < 0 && p.altitude == 0) down = t;
  }
  ASSERT_TRUE(IsLiveObject(h));
  ASSERT_TRUE(RunsBehaviour(h, HELI_WAITING)) << "after " << t << " ticks";
  EXPECT_GE(down, 0);
  EXPECT_EQ(p.altitude, 0);
  EXPECT_LT(std::hypot(p.x - 2000.0f, p.y - 1700.0f), 64.0f) << "on the pad, at " << p.x << " " << p.y;
  EXPECT_EQ(o.phaseCounter2, 1) << "parked where it set down, no rollout";
  const float x = p.x, y = p.y;
  Step(HeliWaiting, h);
  EXPECT_EQ(p.x, x) << "it stands";
  EXPECT_EQ(p.y, y);
}

// The order-list entry that sends the unit home (order 5), if any.
bool OrderedHome(int32_t u) {
  for (int32_t l = 0; l < ORDER_LISTS; ++l) {
    if (gOrderListStep[l] >= ORDER_STEP_FINISHED) continue;
    for (const auto& step : gOrderLists[l].steps)
      for (const CommandRecord& c : step)
        if (c.unitId == gObjects[u].uniqueId && c.orderCode == ORDER_RETURN_TO_BASE && c.x == 400 && c.y == 400)
          return true;
  }
  return false;
}

// A supply plane that has rolled out delivers SUPPLIES x (option + 1), held
// to the cap, and is sent home at once; another machine's only stops.
TEST_F(AircraftRunways, ASupplyPlaneUnloadsAndIsSentHome) {
  struct Row {
    int32_t netMode;
    uint8_t side;
    int32_t before, cap, after;
    bool sentHome;
  } rows[] = {
      {0, SIDE_LOCAL, 100, 10000, 100 + 30 * 3, true},
      {0, SIDE_LOCAL, 9950, 10000, 10000, true},
      {0, SIDE_LOCAL, 10000, 10000, 10000, true},
      {0, SIDE_OTHER, 100, 10000, 100, true},
      {2, SIDE_OTHER, 100, 10000, 100, false},
  };
  const int32_t savedOption = gSupplyAmountOption;
  gSupplyAmountOption = 2;
  gResources[plane_].supplies = 30;
  FillOrderListSteps(0x64);
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.before << " side " << int32_t{r.side} << " net " << r.netMode);
    gNetMode = r.netMode;
    gSideSupply[0] = r.before;
    gSupplyCap[0] = r.cap;
    const int32_t a = Plane(1600.0f, 1300.0f, 0, r.side);
    ObjectRecord& o = gObjects[a];
    o.flags |= 0x800;
    o.homeX = 400;
    o.homeY = 400;
    o.behaviourHandler = HandlerIdOf(LAND_AT_BASE);
    o.phaseCounter2 = 64;  // rolled out
    o.runwayPointX = 1700;
    o.runwayPointY = 1300;
    Step(LandAtBase, a);
    EXPECT_EQ(gSideSupply[0], r.after);
    EXPECT_EQ(o.velocityX, 0.0f);
    if (r.sentHome) {
      EXPECT_FALSE(RunsBehaviour(a, LAND_AT_BASE));
      EXPECT_TRUE(OrderedHome(a)) << "ordered home";
    } else {
      EXPECT_TRUE(RunsBehaviour(a, LAND_AT_BASE)) << "it keeps its handler";
      EXPECT_FALSE(OrderedHome(a));
    }
    FillOrderListSteps(0x64);
  }
  gSupplyAmountOption = savedOption;
  gSideSupply[0] = 0;
}

}  // namespace
