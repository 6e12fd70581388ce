#include "particle_script_writer.h"

#include <fstream>

namespace {

ParticleInstruction I(const std::string& keyword, std::vector<std::string> values = {}) {
  return {keyword, std::move(values)};
}

}  // namespace

std::string ParticleScriptText(const std::vector<ParticleScriptSpec>& scripts) {
  std::string text = "; Particle scripts: PARTICLESTART <name>, then one instruction a line\n";
  for (const ParticleScriptSpec& s : scripts) {
    text += "\nPARTICLESTART " + s.name + "\n";
    for (const ParticleInstruction& i : s.instructions) {
      text += i.keyword;
      for (const std::string& v : i.values) text += " " + v;
      text += "\n";
    }
  }
  return text;
}

bool WriteParticleScriptFile(const std::string& path, const std::vector<ParticleScriptSpec>& scripts,
                             std::string* error) {
  std::ofstream out(path, std::ios::binary);
  const std::string text = ParticleScriptText(scripts);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!out) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

// Scripts name resources of the sample missions (Fire, SmokePuf, Splash,
// BigBillow) and each other; a script is named before it is used by a later
// one, since names are looked up as the file is read.
std::vector<ParticleScriptSpec> SampleParticleScripts() {
  return {
      {"Unused", {I("PARTICLE_END", {"0"})}},
      // A puff of smoke that rises, drifts, grows and thins away.
      {"SmokeColumn",
       {I("ZOOM", {"0.5"}), I("ZOOM_DELTA", {"0.01"}), I("ALTITUDE_DELTA", {"1.5"}), I("SPEED", {"0.5"}),
        I("YAW_DELTA", {"4"}), I("ANIMATE_RATE", {"6"}), I("ANIMATE_DELTA", {"1"}), I("WAIT", {"48"}),
        I("PARTICLE_END", {"0"})}},
      // A burning piece thrown up; it trails smoke, falls, and on water
      // skips or sinks with a splash.
      {"Ember",
       {I("WATER_EFFECT", {"Splash"}), I("ALTITUDE_DELTA", {"7"}), I("ALTITUDE_RATE", {"-0.6"}),
        I("RANDOM_SPEED", {"3"}), I("SMOKEEFFECT", {"SmokePuf", "0.4", "10"}), I("ANIMATE_RATE", {"2"}),
        I("ANIMATE_DELTA", {"1"}), I("WAITFORGROUND"), I("WAIT", {"10"}), I("PARTICLE_END", {"0"})}},
      // A fountain of fire: embers thrown three ways, twice, then smoke.
      {"FireFountain",
       {I("SPAWN", {"Fire", "0", "6", "0.7", "2", "Ember", "0", "4"}),
        I("SPAWN", {"Fire", "1365", "6", "0.7", "2", "Ember", "0", "4"}),
        I("SPAWN", {"Fire", "2730", "6", "0.7", "2", "Ember", "0", "4"}), I("WAIT", {"6"}),
        I("RANDOM_YAW", {"600"}), I("SPAWN", {"Fire", "0", "4", "0.5", "3", "Ember", "0", "2"}),
        I("SPAWN", {"BigBillow", "2048", "2", "0.6", "0", "SmokeColumn", "0", "8"}), I("WAIT", {"8"}),
        I("PARTICLE_END", {"0"})}},
      // A spout of water thrown up where something falls in.
      {"WaterSpout",
       {I("WATER_EFFECT", {"Splash"}), I("ZOOM", {"0.8"}), I("ALTITUDE_DELTA", {"9"}), I("ALTITUDE_RATE", {"-1"}),
        I("SPEED", {"1"}), I("WAITFORGROUND"), I("PARTICLE_END", {"0"})}},
  };
}

bool WriteSampleParticleScripts(const std::string& root, std::string* error) {
  return WriteParticleScriptFile(root + "/data/maps/Particle.sct", SampleParticleScripts(), error);
}
