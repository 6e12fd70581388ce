// Particle scripts: the small programs that debris, fire fountains, flying
// bodies and smoke columns run (behaviour handler 131, RunParticleScript).
// They are read from the keyword file data\maps\Particle.sct when a mission
// is loaded (LoadParticleScripts and FindParticleScript are declared in
// world/effects.h and answered by units/combat/particle_scripts.cpp).
//
// An instruction at slot p keeps its operands in operand[p], operand[p+1],
// ...; the next instruction follows them. Slots used by operands hold opcode
// 0. Resource and script references are floats holding the index (0 none).
//
// State: gParticleScripts and gParticleScriptCount are cleared and filled by
// LoadParticleScripts at every mission load.
#pragma once
#include <cstdint>

#include "world/effects.h"  // LoadParticleScripts, FindParticleScript, answered here

constexpr int32_t PARTICLE_SCRIPT_SLOTS = 128;
constexpr int32_t PARTICLE_SCRIPT_WORDS = 1496;
constexpr int32_t PARTICLE_NAME_SIZE = 64;

enum ParticleOpcode : uint32_t {
  POP_NOTHING = 0, POP_SPAWN, POP_OBJECTSPAWN, POP_SELFSPAWN, POP_RANDOMSPAWN, POP_ORDSPAWN, POP_RANDOMSCRIPT,
  POP_SCRIPT, POP_SPEED, POP_SPEED_RATE, POP_SPEED_DELTA, POP_ZOOM, POP_ZOOM_RATE, POP_ZOOM_DELTA, POP_YAW,
  POP_YAWOFFSET, POP_YAW_RATE, POP_YAW_DELTA, POP_PITCH, POP_PITCHOFFSET, POP_PITCH_RATE, POP_PITCH_DELTA,
  POP_ROLL, POP_ROLLOFFSET, POP_ROLL_RATE, POP_ROLL_DELTA, POP_ALTITUDE, POP_ALTITUDE_RATE, POP_ALTITUDE_DELTA,
  POP_ANIMATE, POP_ANIMATETOLAST, POP_ANIMATE_RATE, POP_ANIMATE_DELTA, POP_WAIT, POP_PARTICLE_END,
  POP_RANDOM_SPEED, POP_RANDOM_ALTITUDE, POP_RANDOM_YAW, POP_WAITFORGROUND, POP_EXPLODE, POP_RANDOM_OFFSETS,
  POP_WATER_EFFECT, POP_WAITFORALTITUDELESS, POP_WAITFORALTITUDEMORE, POP_YAWMOVEONLY, POP_SMOKEEFFECT,
  POP_TESTFORGROUND, POP_MOVEBACKWARDS, POP_GROUNDOBJECT,
  PARTICLE_OPCODES
};

// Operands an instruction keeps after its own slot's operand: SPAWN-like 7,
// RANDOMSPAWN 10, RANDOMSCRIPT 3, SMOKEEFFECT 2, the rest 0.
int32_t ParticleExtraOperands(uint32_t opcode);

struct ParticleScriptRecord {
  char name[PARTICLE_NAME_SIZE];
  uint32_t opcode[PARTICLE_SCRIPT_WORDS];
  float operand[PARTICLE_SCRIPT_WORDS];
};
static_assert(sizeof(ParticleScriptRecord) == 64 + 8 * PARTICLE_SCRIPT_WORDS);

extern ParticleScriptRecord gParticleScripts[PARTICLE_SCRIPT_SLOTS];
extern int32_t gParticleScriptCount;

// The file the loader reads.
inline constexpr const char* PARTICLE_SCRIPT_FILE = "data\\maps\\Particle.sct";

// Reads a particle script file into the table (after clearing it). A line
// that cannot be taken (before the first script, an unknown keyword, a
// number that is not finite or names no script or resource, a negative
// size, operands past the script's end) is left out, and the first such
// line is named in gParticleScriptError ("<file> line <n>: <why>"), with
// each one also written to stderr. A script that reaches its last slot ends
// the reading of the file. False when the file cannot be opened.
bool ReadParticleScriptFile(const char* path);
extern char gParticleScriptError[256];
extern int32_t gParticleScriptRefusals;  // lines left out by the last read

