/*
 * Checks the table that links slot numbers, handler ids and handler bodies, in both directions and
 * at its edges. A slot number becomes an id through GetHandler, the id runs a body through
 * RunBehaviourHandler, and a saved index leads back to an id. Several slots repeat an earlier,
 * canonical one, and lookups by id report that one. The bodies sit in global arrays, so a test
 * that replaces one must put it back or later tests would run it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "units/behaviour_program.h"
#include "units/unit_behaviours.h"
#include "world/behaviour_table.h"
#include "world/objects/object_remove.h"
#include "world_fixture.h"

namespace {

// A duplicate gives the same id as its canonical slot, so the way back cannot return the number it
// started from: 15 becomes the id of 7, and that id gives 7.
TEST(BehaviourTable, DuplicateSlotsMapToTheirFirstSlot) {
  struct Case { int32_t slot, canonical; };
  const Case cases[] = {
      {15, 7},   {23, 0},   {50, 45},  {66, 18},  {68, 6},   {84, 41},  {85, 0},   {86, 0},
      {87, 26},  {88, 57},  {90, 42},  {91, 27},  {94, 36},  {95, 34},  {96, 48},  {102, 22},
      {108, 0},  {109, 0},  {110, 0},  {111, 0},  {113, 0},  {114, 0},  {115, 0},  {118, 53},
      {119, 54}, {120, 52}, {121, 56}, {122, 29}, {129, 60}, {140, 78},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetHandler(c.slot), GetHandler(c.canonical)) << c.slot;
    EXPECT_EQ(GetHandlerIndex(GetHandler(c.slot)), c.canonical) << c.slot;
    EXPECT_EQ(gBehaviourHandlers[c.slot], gBehaviourHandlers[c.canonical]) << c.slot;
  }
  // Counting the slots that are not their own canonical slot makes the list above complete as well
  // as correct: a duplicate missing from it would raise the count.
  int32_t duplicates = 0;
  for (int32_t s = 0; s < BEHAVIOUR_FILLED_SLOTS; ++s) duplicates += gBehaviourCanonical[s] != s;
  EXPECT_EQ(duplicates, static_cast<int32_t>(std::size(cases)));
  EXPECT_EQ(GetHandlerIndex(GetHandler(65)), 65);
}

// A bad index is never an error; it gives the handler of slot 0. The checks sit on both sides of
// the edge, with 141 as the last index that has its own handler and 142 as the first that falls
// back.
TEST(BehaviourTable, IndexesOutsideTheFilledSlotsGiveWaitForOrders) {
  const BehaviourHandlerId wait = HandlerIdOf(WAIT_FOR_ORDERS);
  EXPECT_EQ(GetHandler(0), wait);
  EXPECT_EQ(GetHandler(-1), wait);
  EXPECT_EQ(GetHandler(-100000), wait);
  EXPECT_EQ(GetHandler(255), wait);
  EXPECT_EQ(GetHandler(1 << 30), wait);
  for (int32_t i = 142; i <= 254; ++i) EXPECT_EQ(GetHandler(i), wait) << i;
  EXPECT_EQ(GetHandler(141), HandlerIdOf(141));
  EXPECT_EQ(GetHandlerIndex(GetHandler(141)), 141);
  EXPECT_NE(GetHandler(141), wait);
}

// The two lookups differ only in how they report an unknown id. FindHandlerIndex returns -1, so a
// caller can tell; GetHandlerIndex returns 0, which is also the index of a real slot.
TEST(BehaviourTable, LookupsOfHandlersOutsideTheTable) {
  EXPECT_EQ(FindHandlerIndex(HANDLER_NONE), -1);
  EXPECT_EQ(GetHandlerIndex(HANDLER_NONE), 0);
  EXPECT_EQ(FindHandlerIndex(9999), -1);
  EXPECT_EQ(GetHandlerIndex(9999), 0);
  // Saved and sent as the step loader, which acts the same when installed.
  EXPECT_EQ(FindHandlerIndex(HANDLER_ADVANCE_PROGRAM), LOAD_NEXT_BEHAVIOUR_STEP);
  EXPECT_EQ(GetHandlerIndex(HANDLER_ADVANCE_PROGRAM), LOAD_NEXT_BEHAVIOUR_STEP);
}

// A handler field survives saving if its id is in the table. An unknown id such as 9999 is saved
// as -1 and comes back as no handler, and the program-advancing id comes back as the step loader.
TEST(BehaviourTable, SavedHandlerFieldsRoundTrip) {
  const BehaviourHandlerId fields[] = {HANDLER_NONE, HandlerIdOf(0), HandlerIdOf(65), HandlerIdOf(141),
                                       HANDLER_ADVANCE_PROGRAM, 9999};
  const BehaviourHandlerId expected[] = {HANDLER_NONE, HandlerIdOf(0), HandlerIdOf(65), HandlerIdOf(141),
                                         HandlerIdOf(LOAD_NEXT_BEHAVIOUR_STEP), HANDLER_NONE};
  for (size_t i = 0; i < std::size(fields); ++i) {
    EXPECT_EQ(HandlerFromSavedIndex(FindHandlerIndex(fields[i])), expected[i]) << i;
  }
  // 255 is what -1 becomes in an unsigned byte, and it also means no handler. 200 is merely an
  // unfilled slot, so it falls back to waiting for orders.
  EXPECT_EQ(HandlerFromSavedIndex(255), HANDLER_NONE);
  EXPECT_EQ(HandlerFromSavedIndex(200), HandlerIdOf(WAIT_FOR_ORDERS));
}

// Behaviours 1 and 2 are followed by 8 and 9, and those two are the one-shot ones. The loop runs
// past both ends to show that indexes outside the table give 0 and false.
TEST(BehaviourTable, AttributeTablesAndLodgmentHandlers) {
  for (int32_t i = -2; i < 300; ++i) {
    int32_t expected = i == 1 ? 8 : i == 2 ? 9 : 0;
    EXPECT_EQ(GetFollowUpBehaviour(i), expected) << i;
    EXPECT_EQ(IsOneShotBehaviour(i), i == 8 || i == 9) << i;
  }
  EXPECT_EQ(GetLodgmentHandler(1), HandlerIdOf(RUN_C2));
  for (int32_t n : {0, 2, 8, 9, -1}) EXPECT_EQ(GetLodgmentHandler(n), HandlerIdOf(WAIT_FOR_ORDERS)) << n;
  EXPECT_EQ(std::memcmp(gBehaviourNames[42].data(), "travel to pickup", 16), 0);
  // The length of 4 takes in the terminating zero, so a longer name that merely starts with these
  // letters would fail.
  EXPECT_EQ(std::memcmp(gBehaviourNames[63].data(), "END\0", 4), 0);
  EXPECT_EQ(gBehaviourNames[64][0], 0);
  EXPECT_EQ(std::memcmp(gLodgmentBehaviourNames[1].data(), "Run C2\0", 7), 0);
}

TEST(BehaviourTable, DispatchCallsTheSlotAndIgnoresUnknownIds) {
  // The table holds plain function pointers, so the lambda cannot capture. A static counter is
  // reachable without a capture.
  static int32_t calls = 0;
  BehaviourHandler saved = gBehaviourHandlers[5];
  gBehaviourHandlers[5] = [](int32_t obj) { calls += obj; return 7; };
  EXPECT_EQ(RunBehaviourHandler(HandlerIdOf(5), 3), 7);
  EXPECT_EQ(calls, 3);
  gBehaviourHandlers[5] = saved;
  // An id without a body runs nothing and returns 1, which differs from the 7 of the test's own
  // handler.
  EXPECT_EQ(RunBehaviourHandler(HANDLER_NONE, 3), 1);
  EXPECT_EQ(RunBehaviourHandler(70000, 3), 1);
}

// Puts the whole table back after a test that registers into it.
class BehaviourRegistration : public ::testing::Test {
 protected:
  void SetUp() override {
    std::copy(std::begin(gBehaviourHandlers), std::end(gBehaviourHandlers), saved_);
    std::copy(std::begin(gExtraBehaviourHandlers), std::end(gExtraBehaviourHandlers), savedExtra_);
  }
  void TearDown() override {
    std::copy(std::begin(saved_), std::end(saved_), gBehaviourHandlers);
    std::copy(std::begin(savedExtra_), std::end(savedExtra_), gExtraBehaviourHandlers);
  }
  // The copies are also the reference values for the tests: a refused registration must leave a
  // slot equal to its copy.
  BehaviourHandler saved_[BEHAVIOUR_SLOTS] = {};
  BehaviourHandler savedExtra_[EXTRA_HANDLERS] = {};
};

// The world's own bodies are in the table from the start; the units' arrive
// with their registration, and dispatch then reaches them.
TEST_F(BehaviourRegistration, UnitsRegisterTheirBodiesAtStartUp) {
  EXPECT_EQ(gBehaviourHandlers[END], DestroyObjectAndLinks);
  EXPECT_EQ(gBehaviourHandlers[COUNT_DOWN_THEN_KILL], CountDownThenKill);
  EXPECT_EQ(gBehaviourHandlers[STOP_AND_KILL_OUT_OF_VIEW], StopAndKillWhenOutOfView);
  // Other tests may already have registered the units' bodies, so the slots are emptied by hand.
  // Otherwise the checks after registration could pass without it doing anything.
  gBehaviourHandlers[SET_OLD_BASE] = BehaviourPlaceholder;
  gBehaviourHandlers[LOAD_NEXT_BEHAVIOUR_STEP] = BehaviourPlaceholder;
  gExtraBehaviourHandlers[0] = nullptr;
  EXPECT_TRUE(IsPlaceholderSlot(SET_OLD_BASE));
  EXPECT_EQ(RunBehaviourHandler(HANDLER_ADVANCE_PROGRAM, 0), 1) << "an empty extra slot does nothing";
  RegisterUnitBehaviours();
  EXPECT_EQ(gBehaviourHandlers[SET_OLD_BASE], SetOldBaseHandler);
  EXPECT_EQ(gBehaviourHandlers[LOAD_NEXT_BEHAVIOUR_STEP], LoadNextBehaviourStep);
  EXPECT_EQ(gExtraBehaviourHandlers[0], AdvanceBehaviourProgram);
  EXPECT_FALSE(IsPlaceholderSlot(SET_OLD_BASE));
  EXPECT_FALSE(IsPlaceholderSlot(LOAD_NEXT_BEHAVIOUR_STEP));
  RegisterUnitBehaviours();  // again: the same bodies
  EXPECT_EQ(gBehaviourHandlers[SET_OLD_BASE], SetOldBaseHandler);
}

// A body registered for a canonical slot also fills the slots that duplicate
// it (so an id read from any of them runs it); nothing else moves, and
// registrations outside the table are refused.
TEST_F(BehaviourRegistration, RegistrationFillsDuplicatesAndRefusesBadSlots) {
  static int32_t calls = 0;
  BehaviourHandler body = [](int32_t) { ++calls; return 5; };
  ASSERT_TRUE(RegisterBehaviourHandler(WAIT_FOR_ORDERS, body));
  // The comparison works both ways: each slot whose canonical slot is this one must hold the body,
  // and no other slot may.
  for (int32_t s = 0; s < BEHAVIOUR_FILLED_SLOTS; ++s) {
    EXPECT_EQ(gBehaviourHandlers[s] == body, gBehaviourCanonical[s] == WAIT_FOR_ORDERS) << s;
  }
  for (int32_t s = BEHAVIOUR_FILLED_SLOTS; s < BEHAVIOUR_SLOTS; ++s) EXPECT_EQ(gBehaviourHandlers[s], nullptr) << s;
  // Slot 85 duplicates slot 0, so its id reaches the body just registered there.
  EXPECT_EQ(RunBehaviourHandler(GetHandler(85), 0), 5);
  EXPECT_EQ(calls, 1);
  // Only the canonical slot accepts a body. To change what 15 runs, register for 7, and the
  // duplicate follows.
  EXPECT_FALSE(RegisterBehaviourHandler(15, body)) << "15 duplicates 7";
  EXPECT_EQ(gBehaviourHandlers[15], saved_[15]);
  EXPECT_FALSE(RegisterBehaviourHandler(-1, body));
  EXPECT_FALSE(RegisterBehaviourHandler(BEHAVIOUR_FILLED_SLOTS, body));
  EXPECT_FALSE(RegisterBehaviourHandler(BEHAVIOUR_SLOTS, body));
  EXPECT_FALSE(RegisterBehaviourHandler(3, nullptr));
  EXPECT_EQ(gBehaviourHandlers[3], saved_[3]);
  // These ids lie one before the first extra handler and one past the last, so both ends of the
  // range are tested.
  EXPECT_FALSE(RegisterExtraBehaviourHandler(FIRST_EXTRA_HANDLER_ID - 1, body));
  EXPECT_FALSE(RegisterExtraBehaviourHandler(FIRST_EXTRA_HANDLER_ID + EXTRA_HANDLERS, body));
  EXPECT_FALSE(RegisterExtraBehaviourHandler(HANDLER_ADVANCE_PROGRAM, nullptr));
  EXPECT_EQ(gExtraBehaviourHandlers[0], savedExtra_[0]);
}

// Once start-up registered every body, no slot of the table is left with a
// placeholder: every handler id a save, a script or the data can name runs a body.
TEST(BehaviourTable, NoPlaceholderSlotRemains) {
  RegisterUnitBehaviours();
  std::vector<int32_t> left;
  for (int32_t s = 0; s < BEHAVIOUR_FILLED_SLOTS; ++s)
    if (IsPlaceholderSlot(s)) left.push_back(s);
  // The message is built only when the check fails, so front() is read only when the list has an
  // element.
  EXPECT_TRUE(left.empty()) << "first placeholder slot: " << left.front();
  // The casts give every element the same type, which the braced list needs for its type to be
  // deduced.
  for (int32_t s : {int32_t{TRAVEL_AT_TARGET}, 129, int32_t{ANIMATE_DESTROYED_WRECK}, int32_t{DESCEND_BY_PARACHUTE}})
    EXPECT_NE(gBehaviourHandlers[s], nullptr) << s;
  EXPECT_EQ(gBehaviourHandlers[129], gBehaviourHandlers[TRAVEL_AT_TARGET]);
  for (int32_t s = BEHAVIOUR_FILLED_SLOTS; s < BEHAVIOUR_SLOTS; ++s) EXPECT_EQ(gBehaviourHandlers[s], nullptr);
}

}  // namespace
