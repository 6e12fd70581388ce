// The low-supply warning of network games: cue 47 once, then silent for ten
// seconds of the system clock.
#include <gtest/gtest.h>

#include "net/net_services.h"
#include "os/os_clock.h"
#include "platform/angles.h"
#include "platform/sound/sound_cues.h"
#include "platform/sound/sound_fixture.h"
#include "units/unit_services.h"
#include "world/objects/objects.h"
#include "world/objects/resource_record.h"
#include "world/world_tick.h"

namespace {

// Spends supply for units of two sides and counts the sound samples that start, to show when the
// low-supply cue is played. SetUp writes and loads the sound, then builds three bare objects, and
// SpendSupply is given one of them by slot. The net mode, the spender's side, the amount and the
// time since the last warning decide the outcome. The virtual clock is required because the test
// sleeps past the silent period.
class SupplyWarning : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    if (!OsClockIsVirtual()) GTEST_SKIP() << "needs DOVRAK_CLOCK=virtual";
    Write("data/sounds/low.vag", BuildZeruBytes(MakeSine(200, 11025, 400, 9000), 1, 11025));
    LoadSoundCue("data\\sounds\\low.vag", LOW_SUPPLY_CUE);
    InitAngleMath();
    ClearObjectTables();
    ClearResourceTable();
    AddResourceRecord("Unused", -1);
    AddResourceRecord("Truck", -1);
    ResetUnitServices();
    for (int32_t slot = 0; slot < 3; ++slot) {
      ClearObjectSlot(slot);
      gObjects[slot].resourceIndex = 1;
      gPlacements[slot].graphicWord = 0;
    }
    gObjectCount = 3;
    gPlacements[1].side = SIDE_LOCAL;
    gPlacements[2].side = SIDE_OTHER;
  }
  void TearDown() override {
    gNetMode = 0;
    FreeSoundCue(LOW_SUPPLY_CUE);
    SoundTest::TearDown();
  }
  static int32_t SamplesPlaying() {
    int32_t n = 0;
    for (const SoundSlot& s : gSoundSlots) n += s.kind == SOUND_SLOT_SAMPLE;
    return n;
  }
};

TEST_F(SupplyWarning, OnceInTenSecondsInNetworkGamesOnly) {
  gNetMode = 0;
  gSideSupply[0] = 64;
  SpendSupply(1, 60);
  EXPECT_EQ(gSideSupply[0], 4);
  EXPECT_EQ(SamplesPlaying(), 0);  // never in single player
  gNetMode = 1;
  gSideSupply[0] = 64;
  SpendSupply(1, 50);  // below 51: no warning
  EXPECT_EQ(SamplesPlaying(), 0);
  gSideSupply[0] = 64;
  SpendSupply(1, 60);
  EXPECT_EQ(gSideSupply[0], 4);
  EXPECT_EQ(SamplesPlaying(), 1);
  // The supply is refilled first, so the silence that follows comes from the time limit and not
  // from a different starting amount.
  gSideSupply[0] = 64;
  SpendSupply(1, 60);  // within 10 s: silent
  EXPECT_EQ(SamplesPlaying(), 1);
  SpendSupply(2, 60);  // another side's spending is not this machine's
  EXPECT_EQ(SamplesPlaying(), 1);
  OsSleep(LOW_SUPPLY_WARNING_MS + 1);
  gSideSupply[0] = 64;
  SpendSupply(1, 60);
  // The first sample still occupies its slot, so this is a running total: the second warning
  // raises it from 1 to 2.
  EXPECT_EQ(SamplesPlaying(), 2);
}

}  // namespace
