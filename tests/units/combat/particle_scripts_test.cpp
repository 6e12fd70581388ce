// The particle script reader on files the writer made (the instruction and
// operand layout, names resolved) and on hostile ones (each refused line
// named by file and line), and the interpreter: waits, motion, ground
// friction, the water skip and sink, and the frame-ending rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/particle_script_writer.h"
#include "platform/file_test_support.h"
#include "world/map/terrain_test_support.h"
#include "units/combat/particle_run.h"
#include "units/combat/particle_scripts.h"
#include "units/unit_behaviours.h"
#include "world/behaviour_table.h"
#include "world/objects/object_create.h"
#include "world/objects/objects.h"

namespace {

namespace fs = std::filesystem;

ParticleInstruction I(const std::string& k, std::vector<std::string> v = {}) { return {k, std::move(v)}; }

class ParticleScripts : public TerrainTest {
 protected:
  void SetUp() override {
    TerrainTest::SetUp();
    RegisterUnitBehaviours();
    // Water in the columns from x 1920 to 2240.
    LoadFilled(10, 10, [](int32_t x, int32_t) { return x >= 60 && x < 70 ? '~' : '.'; });
    fire = AddResource("Fire");
    smoke = AddResource("SmokePuf");
    splash = AddResource("Splash");
    old = fs::current_path();
    fs::current_path(folder.path);
  }
  void TearDown() override {
    fs::current_path(old);
    std::memset(gParticleScripts, 0, sizeof gParticleScripts);
    gParticleScriptCount = 0;
    TerrainTest::TearDown();
  }
  // Writes the scripts as the game's Particle.sct and reads it.
  void Load(const std::vector<ParticleScriptSpec>& scripts) { LoadText(ParticleScriptText(scripts)); }
  void LoadText(const std::string& text) {
    file_test::WriteHostFile(folder.path / "data" / "maps" / "Particle.sct", text);
    LoadParticleScripts();
  }
  int32_t Particle(int32_t script, float x = 1000.0f, int16_t altitude = 0) {
    int32_t p = AddObject({fire, x, 1000.0f, 0, SIDE_NEUTRAL, 0, altitude});
    gPlacements[p].state = STATE_EFFECT;
    StartParticleMotion(p, script);
    return p;
  }
  static void Run(int32_t p, int32_t ticks = 1) {
    for (int32_t i = 0; i < ticks && gObjects[p].behaviourHandler == HANDLER_RUN_PARTICLE_SCRIPT; ++i)
      RunParticleScript(p);
  }
  file_test::TempFolder folder;
  fs::path old;
  int32_t fire = 0, smoke = 0, splash = 0;
};

// Writer -> reader: names in slot order, each instruction at its counter
// with its operands after it, names resolved to resources and scripts.
TEST_F(ParticleScripts, TheWritersFileReadsBackSlotForSlot) {
  Load({{"First", {I("PARTICLE_END", {"0"})}},
        {"Puff", {I("ZOOM", {"0.5"}), I("WAIT", {"12"}), I("PARTICLE_END", {"1"})}},
        {"Fountain",
         {I("SPAWN", {"Fire", "1024", "6", "0.7", "-1", "Puff", "3", "4"}), I("SMOKEEFFECT", {"SmokePuf", "0.4", "10"}),
          I("RANDOMSCRIPT", {"Puff", "Nobody", "First", "Puff"}), I("WATER_EFFECT", {"Splash"}), I("SPEED")}}});
  EXPECT_EQ(gParticleScriptRefusals, 0) << gParticleScriptError;
  EXPECT_EQ(gParticleScriptCount, 3);
  EXPECT_STREQ(gParticleScripts[1].name, "Puff");
  EXPECT_EQ(FindParticleScript("Puff"), 1);
  EXPECT_EQ(FindParticleScript("First"), 0) << "the first script cannot be named";
  EXPECT_EQ(FindParticleScript("Nobody"), 0);
  const ParticleScriptRecord& puff = gParticleScripts[1];
  EXPECT_EQ(puff.opcode[0], POP_ZOOM);
  EXPECT_FLOAT_EQ(puff.operand[0], 0.5f);
  EXPECT_EQ(puff.opcode[1], POP_WAIT);
  EXPECT_EQ(puff.opcode[2], POP_PARTICLE_END);
  EXPECT_EQ(puff.opcode[3], POP_NOTHING);
  const ParticleScriptRecord& f = gParticleScripts[2];
  const std::vector<float> spawn = {static_cast<float>(fire), 1024, 6, 0.7f, -1, 1, 3, 4};
  EXPECT_EQ(f.opcode[0], POP_SPAWN);
  for (int32_t i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(f.operand[i], spawn[i]) << i;
  for (int32_t i = 1; i < 8; ++i) EXPECT_EQ(f.opcode[i], 0u) << "operand slots hold no opcode";
  EXPECT_EQ(f.opcode[8], POP_SMOKEEFFECT);
  EXPECT_FLOAT_EQ(f.operand[8], static_cast<float>(smoke));
  EXPECT_FLOAT_EQ(f.operand[10], 10.0f);
  EXPECT_EQ(f.opcode[11], POP_RANDOMSCRIPT);
  EXPECT_FLOAT_EQ(f.operand[11], 1.0f);
  EXPECT_FLOAT_EQ(f.operand[12], 0.0f) << "an unknown script is none";
  EXPECT_EQ(f.opcode[15], POP_WATER_EFFECT);
  EXPECT_FLOAT_EQ(f.operand[15], static_cast<float>(splash));
  EXPECT_EQ(f.opcode[16], POP_SPEED);
  EXPECT_FLOAT_EQ(f.operand[16], 0.0f) << "a missing number is 0";
}

// The sample file reads without a refusal and names its effects.
TEST_F(ParticleScripts, TheSampleScriptsReadClean) {
  Load(SampleParticleScripts());
  EXPECT_EQ(gParticleScriptRefusals, 0) << gParticleScriptError;
  for (const char* name : {"SmokeColumn", "Ember", "FireFountain", "WaterSpout"})
    EXPECT_GT(FindParticleScript(name), 0) << name;
}

struct Hostile {
  const char* name;
  std::string text;
  int32_t line;  // of the first refusal
  const char* why;
};

// Each hostile line is left out and named with the file and its line; the
// lines around it are read.
TEST_F(ParticleScripts, HostileLinesAreRefusedByFileAndLine) {
  const std::string head = "; hostile\nPARTICLESTART A\n";
  const Hostile cases[] = {
      {"unknown keyword", head + "SPEED 2\nFLY_AWAY 3\nWAIT 5\n", 4, "unknown keyword \"FLY_AWAY\""},
      {"before the first script", "WAIT 3\nPARTICLESTART A\nSPEED 2\nWAIT 5\n", 1, "before the first PARTICLESTART"},
      {"negative zoom", head + "SPEED 2\nZOOM -1\nWAIT 5\n", 4, "negative value"},
      {"negative spawn size", head + "SPEED 2\nSPAWN Fire 0 0 -3 1 A 0 0\nWAIT 5\n", 4, "negative size"},
      {"negative trail spacing", head + "SPEED 2\nSMOKEEFFECT SmokePuf 1 -5\nWAIT 5\n", 4, "negative size"},
      {"script past the table", head + "SPEED 2\nSCRIPT 5000\nWAIT 5\n", 4, "names no script"},
      {"an endless speed", head + "SPEED 2\nSPEED 1e39\nWAIT 5\n", 4, "not a finite number"},
      {"an endless resource", head + "SPEED 2\nORDSPAWN 1e39\nWAIT 5\n", 4, "not a finite number"},
      {"negative resource", head + "SPEED 2\nORDSPAWN -4\nWAIT 5\n", 4, "names no resource"},
      {"wait past its range", head + "SPEED 2\nWAIT -2\nWAIT 5\n", 4, "outside 0..8191"},
  };
  for (const Hostile& c : cases) {
    SCOPED_TRACE(c.name);
    LoadText(c.text);
    EXPECT_EQ(gParticleScriptRefusals, 1);
    const std::string expected = std::string("data\\maps\\Particle.sct line ") + std::to_string(c.line) + ": ";
    EXPECT_EQ(std::string(gParticleScriptError).rfind(expected, 0), 0u) << gParticleScriptError;
    EXPECT_NE(std::string(gParticleScriptError).find(c.why), std::string::npos) << gParticleScriptError;
    const ParticleScriptRecord& a = gParticleScripts[0];
    EXPECT_EQ(a.opcode[0], POP_SPEED);
    EXPECT_EQ(a.opcode[1], POP_WAIT) << "the refused line took no slot";
    EXPECT_FLOAT_EQ(a.operand[1], 5.0f);
  }
}

// Counts past the data: an instruction whose operands pass the last slot is
// left out; a script that reaches the last slot ends the file; beyond 127
// scripts the last slot is reused; overlong names are cut.
TEST_F(ParticleScripts, CountsPastTheDataStopAtTheTables) {
  std::string text = "PARTICLESTART Long\n";
  for (int32_t i = 0; i < PARTICLE_SCRIPT_WORDS - 2; ++i) text += "SPEED 1\n";
  text += "SPAWN Fire 0 0 1 1 Long 0 0\n";  // 8 slots, 2 left
  text += "WAIT 3\nWAIT 4\nPARTICLESTART Later\nWAIT 1\n";
  LoadText(text);
  EXPECT_EQ(gParticleScriptRefusals, 2);
  EXPECT_NE(std::string(gParticleScriptError).find("line 1496: SPAWN needs 8 slots, 2 are left"), std::string::npos)
      << gParticleScriptError;
  EXPECT_EQ(gParticleScripts[0].opcode[PARTICLE_SCRIPT_WORDS - 2], POP_WAIT);
  EXPECT_EQ(gParticleScripts[0].opcode[PARTICLE_SCRIPT_WORDS - 1], POP_WAIT);
  EXPECT_EQ(FindParticleScript("Later"), 0) << "the reading stopped at the full script";

  text.clear();
  for (int32_t i = 0; i < 130; ++i) text += "PARTICLESTART S" + std::to_string(i) + "\nWAIT " + std::to_string(i) + "\n";
  text += "PARTICLESTART " + std::string(100, 'N') + "\nWAIT 1\n";
  LoadText(text);
  EXPECT_EQ(gParticleScriptCount, 127);
  EXPECT_EQ(FindParticleScript("S126"), 126);
  EXPECT_EQ(FindParticleScript("S127"), 0) << "overwritten by the later ones";
  EXPECT_STREQ(gParticleScripts[127].name, std::string(63, 'N').c_str());
  EXPECT_EQ(gParticleScriptRefusals, 4);
}

TEST_F(ParticleScripts, AMissingFileLeavesNoScripts) {
  Load({{"A", {}}, {"B", {}}});
  std::filesystem::remove(folder.path / "data" / "maps" / "Particle.sct");
  LoadParticleScripts();
  EXPECT_EQ(gParticleScriptCount, 0);
  EXPECT_EQ(FindParticleScript("B"), 0);
}

// WAIT n gives n ticks of motion; a frame that ends on Nothing or a SCRIPT
// jump moves nothing; on the ground friction stops the particle.
TEST_F(ParticleScripts, WaitsMotionAndFriction) {
  Load({{"None", {}},
        {"Slide", {I("SPEED", {"4"}), I("WAIT", {"3"}), I("SCRIPT", {"2"})}},
        {"Stop", {I("SPEED", {"1"})}}});
  int32_t p = Particle(1);
  Run(p);  // SPEED, WAIT 3: moves this tick
  EXPECT_EQ(gObjects[p].particleWait, 2);
  EXPECT_NEAR(gObjects[p].speed, 3.9f, 1e-4) << "friction on the ground: -0.1";
  EXPECT_NEAR(gObjects[p].velocityX, 3.9f, 1e-4);
  Run(p, 2);
  EXPECT_EQ(gObjects[p].particleWait, 0);
  const float vx = gObjects[p].velocityX;
  const float speed = gObjects[p].speed;
  Run(p);  // SCRIPT 2: ends the frame, no motion
  EXPECT_EQ(gObjects[p].particleScript, 2);
  EXPECT_EQ(gObjects[p].particlePc, 0);
  EXPECT_FLOAT_EQ(gObjects[p].speed, speed);
  EXPECT_FLOAT_EQ(gObjects[p].velocityX, vx);
  Run(p);  // SPEED 1 then Nothing: no motion either
  EXPECT_FLOAT_EQ(gObjects[p].speed, 1.0f);
  EXPECT_EQ(gObjects[p].particlePc, 1);
}

// A thrown particle rises, falls and waits for the ground; PARTICLE_END 0
// removes it; PARTICLE_END 1 hands it to the out-of-view removal.
TEST_F(ParticleScripts, AFlightToTheGroundAndTheEnd) {
  Load({{"None", {}},
        {"Throw", {I("ALTITUDE_DELTA", {"6"}), I("ALTITUDE_RATE", {"-1"}), I("WAITFORGROUND"), I("PARTICLE_END", {"0"})}},
        {"Linger", {I("PARTICLE_END", {"1"})}}});
  int32_t p = Particle(1, 1000.0f, 1);
  std::vector<int32_t> heights;
  for (int32_t t = 0; t < 20 && gObjects[p].behaviourHandler == HANDLER_RUN_PARTICLE_SCRIPT; ++t) {
    RunParticleScript(p);
    heights.push_back(gPlacements[p].altitude);
  }
  ASSERT_GE(heights.size(), 12u);
  EXPECT_EQ(heights[0], 7);
  EXPECT_EQ(heights[1], 12);
  EXPECT_EQ(heights[5], 22) << "the top";
  EXPECT_EQ(gObjects[p].behaviourHandler, HANDLER_END) << "removed once it came down";
  int32_t q = Particle(2);
  Run(q);
  EXPECT_EQ(gObjects[q].behaviourHandler, HANDLER_STOP_AND_KILL_OUT_OF_VIEW);
}

// On water a fast particle skips (losing 0.25 of its speed change), a slow
// one sinks with the splash.
TEST_F(ParticleScripts, TheWaterSkipAgainstTheSink) {
  Load({{"None", {}},
        {"Skim", {I("SPEED", {"6"}), I("ALTITUDE_DELTA", {"-3"}), I("WAITFORGROUND"), I("PARTICLE_END", {"0"})}},
        {"Drop", {I("SPEED", {"1"}), I("ALTITUDE_DELTA", {"-3"}), I("WAITFORGROUND"), I("PARTICLE_END", {"0"})}}});
  int32_t fast = Particle(1, 2000.0f, 2);
  Run(fast);
  EXPECT_EQ(gObjects[fast].behaviourHandler, HANDLER_RUN_PARTICLE_SCRIPT) << "skipped, not sunk";
  EXPECT_EQ(gPlacements[fast].altitude, 0);
  EXPECT_FLOAT_EQ(gObjects[fast].verticalAccel, -1.0f);
  EXPECT_FLOAT_EQ(gObjects[fast].verticalSpeed, 24.0f);
  EXPECT_NEAR(gObjects[fast].speedDelta, -0.35f, 1e-5) << "-0.25 for the skip, -0.1 at the surface";
  int32_t slow = Particle(2, 2000.0f, 2);
  const int32_t before = gObjectCount;
  Run(slow);
  EXPECT_EQ(gObjects[slow].behaviourHandler, HANDLER_END) << "sunk";
  EXPECT_GT(gObjectCount, before) << "with a splash";
}

// A script filled to its last slot runs off the end as Nothing.
TEST_F(ParticleScripts, ACounterPastTheEndIsNothing) {
  Load({{"None", {}}, {"A", {I("SPEED", {"1"})}}});
  int32_t p = Particle(1);
  gObjects[p].particlePc = PARTICLE_SCRIPT_WORDS + 40;
  Run(p);
  EXPECT_EQ(gObjects[p].behaviourHandler, HANDLER_RUN_PARTICLE_SCRIPT);
  gObjects[p].particleScript = 999;
  Run(p);
  EXPECT_EQ(gObjects[p].behaviourHandler, HANDLER_RUN_PARTICLE_SCRIPT);
}

}  // namespace
