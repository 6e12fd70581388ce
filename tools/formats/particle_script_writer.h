// Particle script files (data\maps\Particle.sct): one PARTICLESTART line per
// script, then one instruction a line, keyword first, its values after it.
// The sample scripts give the sample units their fire, smoke and water
// effects.
#pragma once
#include <string>
#include <vector>

struct ParticleInstruction {
  std::string keyword;
  std::vector<std::string> values;  // as written: names, numbers
};

struct ParticleScriptSpec {
  std::string name;
  std::vector<ParticleInstruction> instructions;
};

// The file's text: a comment header, then the scripts in order.
std::string ParticleScriptText(const std::vector<ParticleScriptSpec>& scripts);
bool WriteParticleScriptFile(const std::string& path, const std::vector<ParticleScriptSpec>& scripts,
                             std::string* error);

// The sample scripts, the first a placeholder (the first slot cannot be
// started by name).
std::vector<ParticleScriptSpec> SampleParticleScripts();
bool WriteSampleParticleScripts(const std::string& root, std::string* error);
