// The particle script file (data\maps\Particle.sct): scripts, instructions,
// their operands and the names they refer to.
#include <cstring>

#include "fuzz_support.h"
#include "../../src/units/combat/particle_scripts.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzFile("data/maps/Particle.sct", data, size);
  RunRejecting([] { LoadParticleScripts(); });
  std::memset(gParticleScripts, 0, sizeof gParticleScripts);
  gParticleScriptCount = 0;
  EndFuzzRun();
  return 0;
}
