/*
 * Checks that removing an object leaves no stored index pointing at the wrong slot. With
 * gReuseFreeSlots at 0, as while loading, a removal closes the gap, so larger indices must drop by
 * one; otherwise the slot is freed in place and nothing is renumbered. In both cases references to
 * the removed object are cleared. Further tests cover KillObject, which sets the end handler but
 * leaves the slot occupied, and the release of passengers. Most tests start from MakeTen and then
 * set the references they want followed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "mission/skirmish_setup.h"
#include "world/object_test_support.h"
#include "render/view_transform.h"
#include "units/air/runway_slots.h"
#include "world/orders/selection.h"

namespace {

// Builds on ObjectWorld with a helper that fills a known set of slots. MakeTen relies on empty
// tables, so a test that needs a second set calls SetUp again first.
class ObjectRemove : public ObjectWorld {
 protected:
  // Ten live objects in slots 0..9 (lodgments 0..1).
  void MakeTen() {
    PlaceLodgmentCount(2);
    tank = AddResource("Tank", "LAND");
    for (int32_t i = 2; i < 10; ++i) Create(tank);
    // A failure here leaves only the helper, and the calling test goes on.
    ASSERT_EQ(gObjectCount, 10);
  }
  int32_t tank = 0;
};

TEST_F(ObjectRemove, LoadingCompactsAndPlayFreesInPlace) {
  MakeTen();
  gObjects[3].target = 9;
  gObjects[4].target = 5;
  gReuseFreeSlots = 0;
  // The id is kept because slot 9 will hold nothing after the move, and the id is what shows that
  // the same object arrived in slot 8.
  uint32_t idOf9 = gObjects[9].uniqueId;
  DestroyObject(5);
  EXPECT_EQ(gObjectCount, 9);
  EXPECT_EQ(gObjects[3].target, 8);
  EXPECT_EQ(gObjects[4].target, -1);
  EXPECT_EQ(gObjects[8].uniqueId, idOf9) << "later objects move down one slot";
  EXPECT_TRUE(IsFreeSlot(9));

  // The second half does not set gReuseFreeSlots, so it relies on SetUp to bring back freeing in
  // place.
  SetUp();
  MakeTen();
  gObjects[3].target = 9;
  gObjects[4].target = 5;
  DestroyObject(5);
  // The count still covers the freed slot, so slots 6 to 9 and every index naming them stay valid.
  EXPECT_EQ(gObjectCount, 10);
  EXPECT_EQ(gObjects[3].target, 9);
  EXPECT_EQ(gObjects[4].target, -1);
  EXPECT_TRUE(IsFreeSlot(5));
  EXPECT_EQ(gObjects[5].uniqueId, 0u);
}

// The runway reservations follow the objects: a compacting removal empties
// the entries naming the object, as holder or as base, and moves the larger
// indices down; a removal in play empties them and renumbers nothing.
TEST_F(ObjectRemove, RunwayReservationsFollowTheRemovedObject) {
  struct Entry {
    int32_t aircraft, base, tick;
  };
  auto fill = [] {
    ClearRunwaySlots();
    // The entries cover 5 as holder, 5 as base, a later holder, a later base, an empty entry, and
    // one where both indices are later.
    const Entry start[] = {{5, 3, 40}, {4, 5, 41}, {7, 3, 42}, {4, 8, 43}, {0, 0, 0}, {9, 6, 44}};
    for (int32_t i = 0; i < 6; ++i) {
      gRunwaySlots.aircraft[i] = start[i].aircraft;
      gRunwaySlots.base[i] = start[i].base;
      gRunwaySlots.tick[i] = start[i].tick;
    }
  };
  auto entries = [] {
    std::vector<std::vector<int32_t>> out;
    for (int32_t i = 0; i < 6; ++i) out.push_back({gRunwaySlots.aircraft[i], gRunwaySlots.base[i], gRunwaySlots.tick[i]});
    return out;
  };
  MakeTen();
  gReuseFreeSlots = 0;
  fill();
  DestroyObject(5);
  // Emptied entries stay where they are, so the table keeps its order. In the last one holder 9
  // becomes 8 and base 6 becomes 5, while ticks of surviving entries are untouched.
  EXPECT_EQ(entries(), (std::vector<std::vector<int32_t>>{{0, 0, 0}, {0, 0, 0}, {6, 3, 42}, {4, 7, 43}, {0, 0, 0}, {8, 5, 44}}));

  SetUp();
  MakeTen();
  fill();
  DestroyObject(5);  // in play: the slot is freed where it is
  EXPECT_EQ(entries(), (std::vector<std::vector<int32_t>>{{0, 0, 0}, {0, 0, 0}, {7, 3, 42}, {4, 8, 43}, {0, 0, 0}, {9, 6, 44}}));
  // The reservations are global, so the table is emptied to keep these entries out of later tests.
  ClearRunwaySlots();
}

// One stored index and the values expected around the removal of slot 5. Fields hold either the
// slot itself or the slot plus one, and the cleared value is -1 or 0 depending on the field, so
// each row spells out its own numbers.
struct IndexField {
  const char* name;
  int32_t ObjectRecord::*field;
  int32_t naming;   // value that names slot 5
  int32_t later;    // value that names slot 7
  int32_t cleared;  // after slot 5 leaves
  int32_t renumbered;
};

TEST_F(ObjectRemove, CompactionRenumbersEveryStoredIndexByItsForm) {
  // In the index + 1 rows 6 names slot 5 and 8 names slot 7, which becomes slot 6 and is stored as
  // 7. Treating such a field as a plain index would clear references to slot 6 instead.
  const IndexField fields[] = {
      {"target", &ObjectRecord::target, 5, 7, -1, 6},
      {"lastTarget", &ObjectRecord::lastTarget, 5, 7, -1, 6},
      {"replacedBy", &ObjectRecord::replacedBy, 5, 7, -1, 6},
      {"previousTarget", &ObjectRecord::previousTarget, 5, 7, -1, 6},
      {"engagedTarget", &ObjectRecord::engagedTarget, 5, 7, -1, 6},
      {"launcher", &ObjectRecord::launcher, 5, 7, 0, 6},
      {"nearestAirContact", &ObjectRecord::nearestAirContact, 5, 7, 0, 6},
      {"threatSource", &ObjectRecord::threatSource, 5, 7, 0, 6},
      {"constructionLink", &ObjectRecord::constructionLink, 5, 7, 0, 6},
      {"homeBase (index + 1)", &ObjectRecord::homeBase, 6, 8, 0, 7},
      {"carrier (index + 1)", &ObjectRecord::carrier, 6, 8, 0, 7},
      {"assignedTransport (index + 1)", &ObjectRecord::assignedTransport, 6, 8, 0, 7},
      {"contactObject (index + 1)", &ObjectRecord::contactObject, 6, 8, 0, 7},
      {"orderState", &ObjectRecord::orderState, 5, 7, 0, 6},
      {"link", nullptr, 5, 7, -1, 6},
  };
  for (const IndexField& f : fields) {
    SetUp();
    MakeTen();
    gReuseFreeSlots = 0;
    auto field = [&](int32_t slot) -> int32_t& {
      // links is an array, and a member pointer cannot name one of its elements, so the row with a
      // null pointer stands for links[0].
      return f.field != nullptr ? gObjects[slot].*f.field : gObjects[slot].links[0];
    };
    field(2) = f.naming;
    field(3) = f.later;
    // Slot 9 itself moves to slot 8, which checks that an object's own fields are corrected as
    // well when it is shifted.
    field(9) = f.later;
    gObjects[2].programCursor = 3;
    DestroyObject(5);
    EXPECT_EQ(field(2), f.cleared) << f.name;
    EXPECT_EQ(field(3), f.renumbered) << f.name;
    EXPECT_EQ(field(8), f.renumbered) << f.name << " in an object that moved down";
    if (f.field == &ObjectRecord::orderState) {
      // programCursor goes back to 0 with a cleared orderState, since it would otherwise point
      // into an order that is gone.
      EXPECT_EQ(gObjects[2].programCursor, 0);
    }
  }
}

TEST_F(ObjectRemove, CompactionMovesCountsSelectionAndGridLinks) {
  MakeTen();
  gReuseFreeSlots = 0;
  gMissionObjectCount = 10;
  gSelectedObject = 8;
  gCameraTargetObject = 5;
  gCameraMode = 1;
  // The grid list runs 2, 5, 7. Taking 5 out must join 2 to 7, and 7 is slot 6 after the shift.
  gObjects[2].gridNext = 5;
  gObjects[5].gridNext = 7;
  gObjects[3].passengers[0] = 9;
  DestroyObject(5);
  EXPECT_EQ(gMissionObjectCount, 9u);
  EXPECT_EQ(gSelectedObject, 7);
  // The camera followed the removed object, so its target is cleared and its mode returns to 0.
  // The selected object only moved, so its index follows it from 8 to 7.
  EXPECT_EQ(gCameraTargetObject, -1);
  EXPECT_EQ(gCameraMode, 0);
  EXPECT_EQ(gObjects[2].gridNext, 6) << "the removed object's successor, renumbered";
  EXPECT_EQ(gObjects[3].passengers[0], 8);
  DestroyObject(0);
  // Slot 0 was a lodgment, so the lodgment count drops too and still marks where the dynamic
  // objects begin.
  EXPECT_EQ(gLodgmentCount, 1);
}

// Marks 1 and 101 go, other marks and the single selected object's stay, and
// the group selection ends with them; so does it when removal takes the last
// marked unit of a group.
TEST_F(ObjectRemove, ClearingTheSelectionMarksEndsTheGroupSelection) {
  MakeTen();
  const int32_t marks[10] = {1, 0, 1, 101, 2, 1, 102, 0, 1, 1};
  for (int32_t i = 0; i < 10; ++i) gObjects[i].selectionMark = marks[i];
  // Slot 8 is the single selected object, which is why its mark of 1 survives while the equal
  // marks in slots 0, 2, 5 and 9 go.
  gSelectedObject = 8;
  gMultiSelection = 1;
  ClearSelectionMarks(1);
  const int32_t after[10] = {0, 0, 0, 0, 2, 0, 102, 0, 1, 0};
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(gObjects[i].selectionMark, after[i]) << i;
  EXPECT_EQ(gMultiSelection, 0);

  gSelectedObject = -1;
  // This leaves slot 3 as the only marked unit, so removing it must end the group selection and
  // reset the panel mode.
  gObjects[4].selectionMark = gObjects[6].selectionMark = gObjects[8].selectionMark = 0;
  gObjects[3].selectionMark = 1;
  gMultiSelection = 1;
  gPanelMode = 9;
  DestroyObject(3);
  EXPECT_EQ(gMultiSelection, 0);
  EXPECT_EQ(gPanelMode, 0);
}

TEST_F(ObjectRemove, EndingAnObjectWhileLoadingTakesItsLinksAndCompacts) {
  gReuseFreeSlots = 0;
  PlaceLodgmentCount(2);
  int32_t heli = AddResource("Heli", "AIR");
  int32_t tank2 = AddResource("Tank", "LAND");
  // The two links take slots 3 and 4 right behind the parent, which puts the next object in slot
  // 5.
  gResources[heli].linkCount = 2;
  gResources[heli].linkGraphics[0] = 0x20000000u;
  gResources[heli].linkGraphics[1] = 0x20000000u;
  int32_t parent = Create(heli);
  int32_t after = Create(tank2);
  ASSERT_EQ(parent, 2);
  ASSERT_EQ(after, 5);
  uint32_t afterId = gObjects[after].uniqueId;
  gObjects[after].target = parent;
  KillObject(parent);
  EXPECT_EQ(DestroyObjectAndLinks(parent), -1);
  // The parent and its two links leave, 6 - 3 = 3, and the object from slot 5 ends up in slot 2.
  EXPECT_EQ(gObjectCount, 3);
  EXPECT_EQ(gObjects[2].uniqueId, afterId);
  // The target held 2, which is now the object's own slot. It had to be cleared before the number
  // came to mean something else.
  EXPECT_EQ(gObjects[2].target, -1);
}

TEST_F(ObjectRemove, DuringPlayEveryReferenceToTheSlotIsCleared) {
  MakeTen();
  const int32_t gone = 6;
  // The reference stays good across the removal because objects are not shifted during play.
  ObjectRecord& o = gObjects[3];
  o.target = o.lastTarget = o.previousTarget = o.replacedBy = o.engagedTarget = gone;
  o.launcher = o.threatSource = o.nearestAirContact = o.constructionLink = gone;
  o.homeBase = o.contactObject = gone + 1;
  o.orderState = gone;
  o.phaseCounter = 4;
  // This names a neighbouring slot and must come through unchanged.
  gObjects[4].target = 7;
  gSelectedObject = gone;
  gObjects[gone].lightIndex = AddLight(0, 0, 1, 1, 1, 1, 10, 0);
  // The light index is read beforehand because the removal clears the object's record.
  int32_t light = gObjects[gone].lightIndex;
  RemoveObject(gone);
  EXPECT_EQ(o.target, -1);
  EXPECT_EQ(o.lastTarget, -1);
  EXPECT_EQ(o.previousTarget, -1);
  EXPECT_EQ(o.replacedBy, -1);
  EXPECT_EQ(o.engagedTarget, -1);
  EXPECT_EQ(o.launcher, 0);
  EXPECT_EQ(o.threatSource, 0);
  EXPECT_EQ(o.nearestAirContact, 0);
  EXPECT_EQ(o.constructionLink, 0);
  EXPECT_EQ(o.homeBase, 0);
  EXPECT_EQ(o.contactObject, 0);
  EXPECT_EQ(o.orderState, 0);
  EXPECT_EQ(o.phaseCounter, 0);
  EXPECT_EQ(gObjects[4].target, 7);
  EXPECT_EQ(gSelectedObject, -1);
  EXPECT_EQ(gLights[light].state, LIGHT_OFF);
  EXPECT_TRUE(IsFreeSlot(gone));
}

TEST_F(ObjectRemove, AProjectileTargetIsForgottenToo) {
  MakeTen();
  // An object in the projectile state goes through the same clearing of references as a unit.
  gPlacements[6].state = STATE_PROJECTILE;
  gObjects[3].target = 6;
  RemoveObject(6);
  EXPECT_EQ(gObjects[3].target, -1);
}

TEST_F(ObjectRemove, PassengersAreReleased) {
  MakeTen();
  const int32_t transport = 2, rider = 3, assigned = 4, boarding = 5, inner = 6;
  ObjectRecord& t = gObjects[transport];
  t.passengerCount = 4;
  t.passengers[0] = rider;
  t.passengers[1] = assigned;
  t.passengers[2] = boarding;
  // Release goes down into the lists of riders, so an entry naming the transport must not lead it
  // back into the same list without end.
  t.passengers[3] = transport;  // a damaged list naming the transport itself
  gObjects[rider].carrier = transport + 1;
  gObjects[rider].passengerCount = 1;
  gObjects[rider].passengers[0] = inner;
  gObjects[inner].carrier = rider + 1;
  // This unit has only been assigned to the transport and is not aboard, so it survives and waits
  // for orders.
  gObjects[assigned].assignedTransport = transport + 1;
  gPlacements[assigned].x = 123.0f;
  gPlacements[assigned].y = 45.0f;
  gObjects[boarding].transportState = TRANSPORT_STATE_BOARDING;
  ReleasePassengers(transport);
  EXPECT_EQ(gObjects[rider].behaviourHandler, HANDLER_END);
  EXPECT_EQ(gPlacements[rider].side, SIDE_NEUTRAL);
  EXPECT_EQ(gObjects[rider].carrier, 0);
  EXPECT_EQ(gObjects[inner].behaviourHandler, HANDLER_END) << "riders of riders go too";
  EXPECT_EQ(gObjects[assigned].behaviourHandler, HANDLER_WAIT_FOR_ORDERS);
  EXPECT_EQ(gObjects[assigned].assignedTransport, 0);
  // Destination and home are set to the unit's own position, so no earlier goal sends it off once
  // it is free.
  EXPECT_EQ(gObjects[assigned].destinationX, 123);
  EXPECT_EQ(gObjects[assigned].homeY, 45);
  EXPECT_EQ(gObjects[boarding].transportState, 0);
}

TEST_F(ObjectRemove, KillingABuilderKillsOnlyAnUnfinishedBuilding) {
  MakeTen();
  for (int32_t finished : {0, 1}) {
    const int32_t builder = 4, building = 7;
    gObjects[builder].behaviourHandler = HANDLER_BUILD_BUILDING;
    gObjects[builder].constructionLink = building;
    // The building is set up anew on each pass, since the first pass leaves it with the end
    // handler.
    gObjects[building].behaviourHandler = HANDLER_WAIT_FOR_ORDERS;
    gPlacements[building].side = SIDE_LOCAL;
    // animDone decides the building's fate: at 0 it ends with its builder, at 1 it stands on its
    // own.
    gObjects[building].animDone = finished;
    EXPECT_EQ(KillObject(builder), 1);
    EXPECT_EQ(gObjects[builder].behaviourHandler, HANDLER_END);
    EXPECT_EQ(gObjects[builder].constructionLink, 0);
    BehaviourHandlerId expected = finished ? HANDLER_WAIT_FOR_ORDERS : HANDLER_END;
    EXPECT_EQ(gObjects[building].behaviourHandler, expected) << "finished " << finished;
  }
}

TEST_F(ObjectRemove, SkirmishStructureKillsAreRecordedInTheRing) {
  MakeTen();
  int32_t depot = AddResource("Depot", "BUILDING");
  gSkirmishGame = 1;
  gObjects[5].resourceIndex = depot;
  gObjects[5].holderSide = SIDE_OTHER;
  gPlacements[5].side = SIDE_NEUTRAL;
  // The counter keeps rising and its remainder by 32 picks the entry. The first kill goes to entry
  // 31, the second to 32 % 32 = 0, and the counter ends at 33.
  gKilledStructureRing.counter = 31;
  KillObject(5);
  KillObject(5);
  EXPECT_EQ(gKilledStructureRing.resources[31], depot);
  EXPECT_EQ(gKilledStructureRing.resources[0], depot);
  EXPECT_EQ(gKilledStructureRing.counter, 33);
}

TEST_F(ObjectRemove, CountDownThenKillEndsAtZero) {
  MakeTen();
  // The first call takes the counter from 2 to 1 and the object lives on. The second reaches 0 and
  // ends it in that same call.
  gObjects[5].phaseCounter = 2;
  CountDownThenKill(5);
  EXPECT_NE(gObjects[5].behaviourHandler, HANDLER_END);
  CountDownThenKill(5);
  EXPECT_EQ(gObjects[5].behaviourHandler, HANDLER_END);
}

}  // namespace
