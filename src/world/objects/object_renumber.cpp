// Stored object indexes after a removal, each field by its form: plain
// indexes with -1 for none, plain indexes with 0 for none, and index + 1.
#include "object_links.h"
#include "object_remove_internal.h"
#include "object_grid.h"
#include "objects.h"

namespace {

// -1 = none: the removed object becomes none, later ones move down.
void RenumberMinusOneNone(int32_t& field, int32_t obj) {
  // With obj 5, a stored 5 becomes -1 and 7 becomes 6, while 3 and -1 stay as they are.
  if (field == obj) {
    field = -1;
  } else if (field > obj) {
    --field;
  }
}

// 0 = none.
void RenumberZeroNone(int32_t& field, int32_t obj) {
  if (field == obj) {
    field = 0;
  } else if (field > obj) {
    --field;
  }
}

// Index + 1, 0 = none.
void RenumberPlusOne(int32_t& field, int32_t obj) {
  // With obj 5, a stored 6 names slot 5 and becomes 0; 7 names slot 6 and becomes 6, and 5 names
  // slot 4 and stays.
  if (field == obj + 1) {
    field = 0;
  } else if (field > obj + 1) {
    --field;
  }
}

// The cursor and counter go back to 0 with the order, so no progress of the dropped order carries
// over into the next one.
void DropOrderTarget(ObjectRecord& o) {
  o.orderState = 0;
  o.programCursor = 0;
  o.phaseCounter = 0;
}

void RenumberGridNext(int32_t s, int32_t obj, int32_t removedGridNext) {
  const int32_t link = gObjects[s].gridNext;
  // Unlinks the removed object from the chain first. removedGridNext is still in the old
  // numbering, so it must pass through the shift below too: with obj 5 and removedGridNext 9, a
  // link of 5 ends as 8.
  int32_t next = link == obj ? removedGridNext : link;
  if (next > obj) --next;
  SetObjectGridNext(s, next);
}

void RenumberObject(int32_t s, int32_t obj, int32_t removedGridNext) {
  ObjectRecord& o = gObjects[s];
  for (int32_t& link : o.links) RenumberMinusOneNone(link, obj);
  RenumberPlusOne(o.homeBase, obj);
  RenumberZeroNone(o.launcher, obj);
  RenumberZeroNone(o.nearestAirContact, obj);
  RenumberZeroNone(o.threatSource, obj);
  RenumberZeroNone(o.constructionLink, obj);
  RenumberGridNext(s, obj, removedGridNext);
  if (o.taskForceLeader > obj) --o.taskForceLeader;
  if (o.taskForceNext > obj) --o.taskForceNext;
  RenumberMinusOneNone(o.target, obj);
  RenumberMinusOneNone(o.lastTarget, obj);
  RenumberMinusOneNone(o.replacedBy, obj);
  RenumberMinusOneNone(o.previousTarget, obj);
  RenumberMinusOneNone(o.engagedTarget, obj);
  RenumberPlusOne(o.contactObject, obj);
  // An orderState of 0 also means no order, so a match with slot 0 can't be told from that and is
  // left alone.
  if (o.orderState == obj && obj != 0) {
    DropOrderTarget(o);
  } else if (o.orderState > obj) {
    --o.orderState;
  }
  RenumberPlusOne(o.carrier, obj);
  RenumberPlusOne(o.assignedTransport, obj);
  for (int32_t& passenger : o.passengers) {
    if (passenger > obj) --passenger;
  }
}

}  // namespace

void RenumberAfterCompaction(int32_t obj, int32_t removedGridNext) {
  for (int32_t s = 0; s < ObjectLoopEnd(); ++s) RenumberObject(s, obj, removedGridNext);
}

// For a slot freed in place: no other object moves, so only exact matches are reset and larger
// indexes keep their values.
void ClearReferencesTo(int32_t obj, int32_t removedGridNext) {
  for (int32_t s = 0; s < ObjectLoopEnd(); ++s) {
    if (s == obj || !IsLiveObject(s)) continue;
    ObjectRecord& o = gObjects[s];
    if (o.homeBase == obj + 1) o.homeBase = 0;
    if (o.launcher == obj) o.launcher = 0;
    if (o.nearestAirContact == obj) o.nearestAirContact = 0;
    if (o.threatSource == obj) o.threatSource = 0;
    if (o.constructionLink == obj) o.constructionLink = 0;
    // The successor is stored as it is, without the shift RenumberGridNext makes.
    if (o.gridNext == obj) SetObjectGridNext(s, removedGridNext);
    if (o.target == obj) o.target = -1;
    if (o.lastTarget == obj) o.lastTarget = -1;
    if (o.replacedBy == obj) o.replacedBy = -1;
    if (o.previousTarget == obj) o.previousTarget = -1;
    // Also cleared: a freed slot is soon handed to a new object.
    if (o.engagedTarget == obj) o.engagedTarget = -1;
    if (o.contactObject == obj + 1) o.contactObject = 0;
    if (o.orderState == obj && obj != 0) DropOrderTarget(o);
  }
}
