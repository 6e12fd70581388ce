// The particle script file: one script per PARTICLESTART line, then one
// instruction a line, each with the operands its keyword's format reads.
#include "particle_scripts.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "mission/keyword_file.h"
#include "world/objects/resource_record.h"

// Turns the particle script text into a fixed table of opcodes and operands.
// ReadParticleScriptFile clears the table, then passes each statement to StartScript, which claims
// a slot, or to ReadInstruction, which finds the opcode and has ReadOperands fill and check a
// local buffer that is copied in only when accepted. A Reader carries the current script and the
// next free position from line to line. Refuse counts each problem and keeps the first message.
ParticleScriptRecord gParticleScripts[PARTICLE_SCRIPT_SLOTS];
int32_t gParticleScriptCount;
char gParticleScriptError[256];
int32_t gParticleScriptRefusals;

namespace {

constexpr int32_t LAST_SLOT = PARTICLE_SCRIPT_SLOTS - 1;
constexpr int32_t MAX_WAIT = 8191;


// The order must follow ParticleOpcode, because ReadInstruction uses the matching index as the
// opcode. An opcode added without its keyword would leave a null pointer at the end for strcmp to
// read.
constexpr const char* kKeywords[PARTICLE_OPCODES] = {
    "Nothing", "SPAWN", "OBJECTSPAWN", "SELFSPAWN", "RANDOMSPAWN", "ORDSPAWN", "RANDOMSCRIPT", "SCRIPT",
    "SPEED", "SPEED_RATE", "SPEED_DELTA", "ZOOM", "ZOOM_RATE", "ZOOM_DELTA", "YAW", "YAWOFFSET", "YAW_RATE",
    "YAW_DELTA", "PITCH", "PITCHOFFSET", "PITCH_RATE", "PITCH_DELTA", "ROLL", "ROLLOFFSET", "ROLL_RATE",
    "ROLL_DELTA", "ALTITUDE", "ALTITUDE_RATE", "ALTITUDE_DELTA", "ANIMATE", "ANIMATETOLAST", "ANIMATE_RATE",
    "ANIMATE_DELTA", "WAIT", "PARTICLE_END", "RANDOM_SPEED", "RANDOM_ALTITUDE", "RANDOM_YAW", "WAITFORGROUND",
    "EXPLODE", "RANDOM_OFFSETS", "WATER_EFFECT", "WAITFORALTITUDELESS", "WAITFORALTITUDEMORE", "YAWMOVEONLY",
    "SMOKEEFFECT", "TESTFORGROUND", "MOVEBACKWARDS", "GROUNDOBJECT",
};

struct Reader {
  const char* path;
  int32_t line;
  int32_t slot;     // -1 before the first script
  int32_t counter;  // next instruction slot
};

// Both buffers cut long text short rather than overflow. Refusing does not stop the read by
// itself; the callers decide that by what they return.
void Refuse(const Reader& r, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Refuse(const Reader& r, const char* format, ...) {
  char why[160];
  va_list args;
  va_start(args, format);
  std::vsnprintf(why, sizeof why, format, args);
  va_end(args);
  char message[sizeof gParticleScriptError];
  std::snprintf(message, sizeof message, "%s line %d: %s", r.path, r.line, why);
  if (gParticleScriptRefusals++ == 0) CopyBounded(gParticleScriptError, message, sizeof gParticleScriptError);
  std::fprintf(stderr, "Particle script refused: %s\n", message);
}

float ResourceRef(const char* name) { return static_cast<float>(FindResourceByName(name)); }
// The name is looked up in the table as filled so far: a script can name itself or an earlier one,
// but one that starts further down the file yields 0.
float ScriptRef(const char* name) { return static_cast<float>(FindParticleScript(name)); }

// Slots below this may hold a script; those above are as the program started
// (zero), so a reload clears only what was written and a first load touches
// none of the table's other pages.
int32_t sSlotsWritten = 0;

void StartScript(Reader* r, const char* line) {
  KeywordValues v = ValuesAfterKeyword(line);
  char name[PARTICLE_NAME_SIZE] = {};
  ReadValueWord(&v, name, sizeof name);
  int32_t slot = LAST_SLOT;
  // The first 127 scripts take slots 0 to 126. Later ones share slot 127, each replacing the one
  // before, and the count stays at 127.
  if (gParticleScriptCount < LAST_SLOT) slot = gParticleScriptCount++;
  else Refuse(*r, "more than %d scripts: \"%s\" takes the last slot", LAST_SLOT, name);
  sSlotsWritten = std::max(sSlotsWritten, slot + 1);
  ParticleScriptRecord& s = gParticleScripts[slot];
  std::memset(&s, 0, sizeof s);  // a reused slot keeps nothing of the script before
  CopyBounded(s.name, name, sizeof s.name);
  r->slot = slot;
  r->counter = 0;
}

// Reads the instruction's operands into out; false with a refusal when a
// value cannot be taken. Missing trailing values stay 0, as the formats leave them.
bool ReadOperands(const Reader& r, uint32_t op, const char* line, float* out, int32_t count) {
  KeywordValues v = ValuesAfterKeyword(line);
  char word[PARTICLE_NAME_SIZE];
  auto name = [&](float (*ref)(const char*)) -> float {
    word[0] = 0;
    return ReadValueWord(&v, word, sizeof word) ? ref(word) : 0.0f;
  };
  auto number = [&]() -> float {
    float f = 0.0f;
    ReadValueFloat(&v, &f);
    return f;
  };
  switch (op) {
    case POP_SPAWN:
    case POP_OBJECTSPAWN:
    case POP_SELFSPAWN:
      // Eight values: a resource, four numbers, a script, two numbers. This must agree with 1 +
      // ParticleExtraOperands, which decides how many values are checked and stored.
      out[0] = name(ResourceRef);
      for (int32_t i = 1; i <= 4; ++i) out[i] = number();
      out[5] = name(ScriptRef);
      out[6] = number();
      out[7] = number();
      break;
    case POP_RANDOMSPAWN:
      for (int32_t i = 0; i < 4; ++i) out[i] = name(ResourceRef);
      for (int32_t i = 4; i < 8; ++i) out[i] = number();
      out[8] = name(ScriptRef);
      out[9] = number();
      out[10] = number();
      break;
    case POP_RANDOMSCRIPT:
      for (int32_t i = 0; i < 4; ++i) out[i] = name(ScriptRef);
      break;
    case POP_SMOKEEFFECT:
      out[0] = name(ResourceRef);
      out[1] = number();
      out[2] = number();
      break;
    case POP_WATER_EFFECT:
      out[0] = name(ResourceRef);
      break;
    default:
      out[0] = number();
      break;
  }
  // Must come before the range checks: ordered comparisons with NaN are false, so NaN would pass a
  // test such as a < 0.
  for (int32_t i = 0; i < count; ++i)
    if (!std::isfinite(out[i])) {
      Refuse(r, "%s: value %d is not a finite number", kKeywords[op], i + 1);
      return false;
    }
  const float a = out[0];
  switch (op) {
    case POP_SCRIPT:
      if (a < 0.0f || a >= static_cast<float>(PARTICLE_SCRIPT_SLOTS)) {
        Refuse(r, "SCRIPT %g names no script slot", static_cast<double>(a));
        return false;
      }
      break;
    case POP_ORDSPAWN:
      if (a < 0.0f || a >= static_cast<float>(RESOURCE_SLOTS)) {
        Refuse(r, "ORDSPAWN %g names no resource", static_cast<double>(a));
        return false;
      }
      break;
    case POP_SPAWN:
    case POP_OBJECTSPAWN:
    case POP_SELFSPAWN:
    case POP_RANDOMSPAWN: {
      // The size is the third number after the resource names: index 3 after one name, index 6
      // after four.
      const float scale = out[op == POP_RANDOMSPAWN ? 6 : 3];
      if (scale < 0.0f) {
        Refuse(r, "%s with the negative size %g", kKeywords[op], static_cast<double>(scale));
        return false;
      }
      break;
    }
    case POP_ZOOM:
    case POP_ANIMATE:
    case POP_ANIMATE_RATE:
    case POP_ANIMATE_DELTA:
      if (a < 0.0f) {
        Refuse(r, "%s with the negative value %g", kKeywords[op], static_cast<double>(a));
        return false;
      }
      break;
    case POP_SMOKEEFFECT:
      if (out[1] < 0.0f || out[2] < 0.0f) {
        Refuse(r, "SMOKEEFFECT with a negative size or spacing");
        return false;
      }
      break;
    case POP_WAIT:
      if (a < 0.0f || a > static_cast<float>(MAX_WAIT)) {
        Refuse(r, "WAIT %g is outside 0..%d", static_cast<double>(a), MAX_WAIT);
        return false;
      }
      break;
    default:
      break;
  }
  return true;
}

// False when the reading of the file ends here.
bool ReadInstruction(Reader* r, const char* line, const char* word) {
  uint32_t op = PARTICLE_OPCODES;
  for (uint32_t k = 0; k < PARTICLE_OPCODES; ++k)
    if (std::strcmp(word, kKeywords[k]) == 0) {
      op = k;
      break;
    }
  if (op == PARTICLE_OPCODES) {
    Refuse(*r, "unknown keyword \"%s\"", word);
    return true;
  }
  if (r->slot < 0) {
    Refuse(*r, "%s before the first PARTICLESTART", word);
    return true;
  }
  const int32_t count = 1 + ParticleExtraOperands(op);
  // A refusal leaves the counter where it was, so a shorter instruction may still fit: at 1490 a
  // SPAWN needs 8 slots and 1498 exceeds 1496, but a WAIT needs only 1.
  if (r->counter + count > PARTICLE_SCRIPT_WORDS) {
    Refuse(*r, "%s needs %d slots, %d are left in \"%s\"", word, count, PARTICLE_SCRIPT_WORDS - r->counter,
           gParticleScripts[r->slot].name);
    return true;
  }
  float operands[11] = {};
  if (!ReadOperands(*r, op, line, operands, count)) return true;
  ParticleScriptRecord& s = gParticleScripts[r->slot];
  // Only the first slot gets the opcode; the rest keep the 0 from StartScript. A SPAWN at 20 fills
  // operands 20 to 27, and the next opcode goes to 28.
  s.opcode[r->counter] = op;
  for (int32_t i = 0; i < count; ++i) s.operand[r->counter + i] = operands[i];
  r->counter += count;
  // Only an exact fill gets here, such as 1488 + 8 = 1496. The instruction is kept, although the
  // message counts as a refusal.
  if (r->counter >= PARTICLE_SCRIPT_WORDS) {
    Refuse(*r, "\"%s\" fills its %d slots: the rest of the file is not read", s.name, PARTICLE_SCRIPT_WORDS);
    return false;
  }
  return true;
}

}  // namespace

int32_t ParticleExtraOperands(uint32_t opcode) {
  switch (opcode) {
    case POP_SPAWN:
    case POP_OBJECTSPAWN:
    case POP_SELFSPAWN: return 7;
    case POP_RANDOMSPAWN: return 10;
    case POP_RANDOMSCRIPT: return 3;
    case POP_SMOKEEFFECT: return 2;
    default: return 0;
  }
}

bool ReadParticleScriptFile(const char* path) {
  // Clearing comes before the open, so a failed open leaves an empty table, not the previous
  // scripts.
  std::memset(gParticleScripts, 0, sizeof(ParticleScriptRecord) * static_cast<size_t>(sSlotsWritten));
  sSlotsWritten = 0;
  gParticleScriptCount = 0;
  gParticleScriptError[0] = 0;
  gParticleScriptRefusals = 0;
  KeywordFile kf;
  if (!OpenKeywordFile(&kf, path)) return false;
  Reader r{path, 0, -1, 0};
  char line[KEYWORD_LINE_SIZE];
  char word[PARTICLE_NAME_SIZE];
  while (ReadKeywordStatement(&kf, line, sizeof line, word, sizeof word)) {
    r.line = kf.lineNumber;
    // Any word containing PARTICLESTART starts a script, and such a word never reaches the keyword
    // table.
    if (std::strstr(word, "PARTICLESTART") != nullptr) {
      StartScript(&r, line);
    } else if (!ReadInstruction(&r, line, word)) {
      break;
    }
  }
  CloseKeywordFile(&kf);
  // True means the file was opened, even if lines were refused or the reading stopped early.
  return true;
}

void LoadParticleScripts() { ReadParticleScriptFile(PARTICLE_SCRIPT_FILE); }

// Searches every slot rather than gParticleScriptCount of them, because slot 127 lies outside the
// count. The match is case-sensitive and the lowest slot wins among duplicates. A null or unknown
// name gives 0.
int32_t FindParticleScript(const char* name) {
  if (name == nullptr) return 0;
  for (int32_t s = 0; s < PARTICLE_SCRIPT_SLOTS; ++s)
    if (gParticleScripts[s].name[0] != 0 && std::strncmp(gParticleScripts[s].name, name, PARTICLE_NAME_SIZE) == 0)
      return s;
  return 0;
}

