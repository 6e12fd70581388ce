// The script searches: FINDARESOURCEID's match modes, its candidate tests
// and which register it fills, CLEARARESOURCEID, and the id stack.
#include "units/script_world.h"

#include "world/fog.h"

namespace {

class ScriptSearches : public ScriptWorld {
 protected:
  void SetUp() override {
    ScriptWorld::SetUp();
    self = Unit(tank, 600, 600);
    nearTank = Unit(tank, 900, 600);     // 300 away
    farTank = Unit(tank, 1600, 600);     // 1000 away
    jet = Unit(plane, 600, 1100, SIDE_OTHER, 300);  // 500 away
    theirs = Unit(tank, 650, 600, SIDE_LOCAL);  // nearest, but of the other side
    gObjects[jet].homeBehaviour = 1;  // a plane: it counts in the air
  }
  int32_t RegisterA() const { return gVadaSlots.registerA[S]; }
  int32_t RegisterB() const { return gVadaSlots.registerB[S]; }
  int32_t self = 0, nearTank = 0, farTank = 0, jet = 0, theirs = 0;
};

TEST_F(ScriptSearches, AllFindsTheNearestFreeObjectOfTheSide) {
  RunOnce(self, {"FINDARESOURCEID ALL 2 -2 0 0 0 0"});
  EXPECT_EQ(RegisterA(), Id(nearTank));
  EXPECT_EQ(gVadaSlots.registerASide[S], SIDE_OTHER);
  // A unit in an order list, or with a queued command, is not free.
  gObjects[nearTank].flags |= OBJ_FLAG_IN_ORDER_LIST;
  RunOnce(self, {"FINDARESOURCEID ALL 2 -2 0 0 0 0"});
  EXPECT_EQ(RegisterA(), Id(jet));
  gObjects[jet].orderState = 5;
  RunOnce(self, {"FINDARESOURCEID ALL 2 -2 0 0 0 0"});
  EXPECT_EQ(RegisterA(), Id(farTank));
}

TEST_F(ScriptSearches, NothingFoundClearsRegisterAButKeepsRegisterB) {
  SetRegisterA(farTank);
  SetRegisterB(farTank);
  RunOnce(self, {"FINDARESOURCEID ALLSEA 2 -2 0 0 0 0", "FINDARESOURCEID ALLSEA 2 -2 0 0 1 0"});
  EXPECT_EQ(RegisterA(), 0);
  EXPECT_EQ(RegisterB(), Id(farTank));
}

TEST_F(ScriptSearches, RegisterBTakesTheFoundPoint) {
  RunOnce(self, {"FINDARESOURCEID ALL 2 -2 0 0 1 0"});
  EXPECT_EQ(RegisterB(), Id(nearTank));
  EXPECT_EQ(gVadaSlots.registerBSide[S], SIDE_OTHER);
  EXPECT_EQ(gVadaSlots.foundX[S], 900);
  EXPECT_EQ(gVadaSlots.foundY[S], 600);
  EXPECT_EQ(RegisterA(), 0);
}

// Register 2 skips what is already on the stack and pushes what it finds, so
// repeated searches walk outward.
TEST_F(ScriptSearches, RegisterTwoPushesAndSkipsStackedIds) {
  RunOnce(self, {"FINDARESOURCEID Tank 2 -2 0 0 2 0", "FINDARESOURCEID Tank 2 -2 0 0 2 0",
                 "FINDARESOURCEID Tank 2 -2 0 0 2 0"});
  EXPECT_EQ(gVadaSlots.idStack[S][0], Id(nearTank));
  EXPECT_EQ(gVadaSlots.idStack[S][1], Id(farTank));
  EXPECT_EQ(gVadaSlots.idStackTop[S], 2) << "the third search found nothing new";
  EXPECT_EQ(RegisterB(), Id(farTank));
}

struct NameCase {
  const char* line;
  char expect;  // 'n' near tank, 'j' jet, 'f' far tank, '0' nothing
};

TEST_F(ScriptSearches, NamesSelectTheMatchMode) {
  const NameCase cases[] = {
      {"FINDARESOURCEID ALLAIR 2 -2 0 0 0 0", 'j'},
      {"FINDARESOURCEID ALLGROUND 2 -2 0 0 0 0", 'n'},
      {"FINDARESOURCEID Jet 2 -2 0 0 0 0", 'j'},
      {"FINDARESOURCEID Tank 2 1600 600 0 0 0", 'f'},
      {"FINDARESOURCEID Tank 2 -2 0 200 0 0", '0'},       // the range is 200
      {"FINDARESOURCEID Tank 2 -2 0 301 0 0", 'n'},
      {"FINDARESOURCEID Nothing_Here 2 -2 0 0 0 0", '0'},  // no resource, no package
      {"FINDARESOURCEID ALLORDINANCE 2 -2 0 0 0 0", '0'},
      {"FINDARESOURCEID ALL 1 -2 0 0 0 0", 't'},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.line);
    SetRegisterA(farTank);
    RunOnce(self, {c.line});
    int32_t want = c.expect == 'n' ? Id(nearTank) : c.expect == 'j' ? Id(jet) : c.expect == 'f' ? Id(farTank)
                 : c.expect == 't' ? Id(theirs) : 0;
    EXPECT_EQ(RegisterA(), want);
  }
}

TEST_F(ScriptSearches, BuildingNamesMatchPartOfTheNameOverAllSlots) {
  std::strcpy(gObjects[farTank].name, "North Radar Hill");
  RunOnce(self, {"FINDARESOURCEID Radar 2 -2 0 0 3 0"});
  EXPECT_EQ(RegisterB(), Id(farTank));
}

TEST_F(ScriptSearches, OnlyWhatTheSideCanSeeIsFound) {
  gFogMode = FOG_ON;
  PrepareFogGrid();
  RunOnce(self, {"FINDARESOURCEID ALL 2 -2 0 0 0 0"});
  EXPECT_EQ(RegisterA(), 0) << "side 2 has seen nothing";
  RevealFogCircle(1600, 600, -5, 64);
  RunOnce(self, {"FINDARESOURCEID ALL 2 -2 0 0 0 0"});
  EXPECT_EQ(RegisterA(), Id(farTank));
  gFogMode = 0;
  FreeFogGrid();
}

TEST_F(ScriptSearches, ClearEmptiesOneRegister) {
  SetRegisterA(nearTank);
  SetRegisterB(farTank);
  RunOnce(self, {"CLEARARESOURCEID 1"});
  EXPECT_EQ(RegisterA(), Id(nearTank));
  EXPECT_EQ(RegisterB(), 0);
  RunOnce(self, {"CLEARARESOURCEID 0"});
  EXPECT_EQ(RegisterA(), 0);
}

TEST_F(ScriptSearches, PushBThenPopIntoA) {
  SetRegisterB(farTank);
  RunOnce(self, {"PUSH_ID 1", "POP_ID 0"});
  EXPECT_EQ(RegisterA(), Id(farTank));
  EXPECT_EQ(gVadaSlots.registerASide[S], SIDE_OTHER);
  EXPECT_EQ(gVadaSlots.idStackTop[S], 0);
}

TEST_F(ScriptSearches, TheStackIsARingOfSixteen) {
  std::vector<std::string> lines;
  for (int32_t i = 0; i < 17; ++i) lines.push_back("PUSH_ID " + N(i == 15 ? Id(farTank) : 100 + i));
  RunOnce(self, lines);
  EXPECT_EQ(gVadaSlots.idStackTop[S], 1);
  EXPECT_EQ(gVadaSlots.idStack[S][0], 116);
  // A damaged top from a save game is brought back into the ring.
  gVadaSlots.idStackTop[S] = 4000;
  SetRegisterB(nearTank);
  RunOnce(self, {"POP_ID 2"});
  EXPECT_EQ(RegisterB(), Id(farTank));
  EXPECT_EQ(gVadaSlots.idStackTop[S], 15);
}

}  // namespace
