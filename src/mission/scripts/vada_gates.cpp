// Gate lines: "IF <condition> <operands...> THEN <statement>".
#include <cstring>

#include "mission/keyword_file.h"
#include "vada_code.h"
#include "vada_compile_internal.h"
#include "vada_compiler.h"
#include "mission/blocks/mission_packages.h"
#include "world/objects/resource_record.h"
#include "vada_links.h"

namespace {

// How a condition takes its operands from words w2..w7.
enum GateOperands {
  OPS_NONE,
  OPS_A,
  OPS_A_SUPPLY,    // a = number x 5
  OPS_A_RESOURCE,  // a = resource index of the name
  OPS_AB,
  OPS_ABC,
  OPS_COUNT,       // a, b, c = the kind word
  OPS_AREA,        // a..e
  OPS_UNIT_IN_AREA,
  OPS_FORCES,
};

// One row of the table below. A word that contains another must stand above it: NOT_DESTROYED
// contains DESTROYED, so with those rows swapped it would compile to the opposite condition. A new
// row needs the same check against the words around it.
struct ConditionWord {
  const char* word;
  int32_t code;
  GateOperands operands;
};

// Tested in this order, each as a substring; the first match decides.
const ConditionWord kConditionWords[] = {
    {"VALUE", VADA_COND_VALUE, OPS_NONE},
    {"NOT_PATROLREADY", VADA_COND_NOT_PATROLREADY, OPS_NONE},
    {"PATROLREADY", VADA_COND_PATROLREADY, OPS_NONE},
    {"PATHOK", VADA_COND_PATHOK, OPS_ABC},
    {"FORCESINAREA", VADA_COND_FORCESINAREA, OPS_FORCES},
    {"LOOPCOUNT_LESSEQUAL", VADA_COND_LOOPCOUNT_LESSEQUAL, OPS_A},
    {"LOOPCOUNT_GREATER", VADA_COND_LOOPCOUNT_GREATER, OPS_A},
    {"LOOPCOUNT_EQUAL", VADA_COND_LOOPCOUNT_EQUAL, OPS_A},
    {"NOT_DESTROYED", VADA_COND_NOT_DESTROYED, OPS_A},
    {"NOT_ENEMYISBUILDING", VADA_COND_NOT_ENEMYISBUILDING, OPS_A},
    {"ENEMYISBUILDING", VADA_COND_ENEMYISBUILDING, OPS_A},
    {"DESTROYED", VADA_COND_DESTROYED, OPS_A},
    {"SHOT_DOWN", VADA_COND_SHOT_DOWN, OPS_A},
    {"ENEMY_SUPPLIES_LESS", VADA_COND_ENEMY_SUPPLIES_LESS, OPS_A_SUPPLY},
    {"FRIENDLY_SUPPLIES_LESS", VADA_COND_FRIENDLY_SUPPLIES_LESS, OPS_A_SUPPLY},
    {"ENEMY_SUPPLY_LESS", VADA_COND_ENEMY_SUPPLIES_LESS, OPS_A_SUPPLY},
    {"FRIENDLY_SUPPLY_LESS", VADA_COND_FRIENDLY_SUPPLIES_LESS, OPS_A_SUPPLY},
    {"UNIT_NOTIN_AREA", VADA_COND_UNIT_NOTIN_AREA, OPS_AREA},
    {"UNIT_IN_AREA", VADA_COND_UNIT_IN_AREA, OPS_UNIT_IN_AREA},
    {"NOTIN_AREA", VADA_COND_NOTIN_AREA, OPS_AREA},
    {"IN_AREA", VADA_COND_IN_AREA, OPS_AREA},
    {"NOT_RESOURCE", VADA_COND_NOT_RESOURCE, OPS_NONE},
    {"FOUND_RESOURCE", VADA_COND_FOUND_RESOURCE, OPS_NONE},
    {"NOT_SKIRMISH_DIFFICULTY", VADA_COND_NOT_SKIRMISH_DIFFICULTY, OPS_A},
    {"SKIRMISH_DIFFICULTY", VADA_COND_SKIRMISH_DIFFICULTY, OPS_A},
    {"NOTKILLED_RESOURCE", VADA_COND_NOTKILLED_RESOURCE, OPS_A_RESOURCE},
    {"KILLED_RESOURCE", VADA_COND_KILLED_RESOURCE, OPS_A_RESOURCE},
    {"BUILDING_NOT_OK", VADA_COND_BUILDING_NOT_OK, OPS_NONE},
    {"BUILDING_OK", VADA_COND_BUILDING_OK, OPS_NONE},
    {"HEADTOHEAD", VADA_COND_HEADTOHEAD, OPS_NONE},
    {"NOT_TARGETED", VADA_COND_NOT_TARGETED, OPS_AB},
    {"NOT_TARGET", VADA_COND_NOT_TARGET, OPS_NONE},
    {"NOTONPARENT", VADA_COND_NOTONPARENT, OPS_A},
    {"INMAP", VADA_COND_INMAP, OPS_A},
    {"NOTMFP", VADA_COND_NOTMFP, OPS_A},
    {"MFP", VADA_COND_MFP, OPS_A},
    {"NOT_SELECTED", VADA_COND_NOT_SELECTED, OPS_AB},
    {"SELECTED", VADA_COND_SELECTED, OPS_AB},
    {"TARGETED", VADA_COND_TARGETED, OPS_AB},
    {"NOT_FLAG_OWNER", VADA_COND_NOT_FLAG_OWNER, OPS_AB},
    {"FLAG_OWNER", VADA_COND_FLAG_OWNER, OPS_AB},
    {"ATTACKED", VADA_COND_ATTACKED, OPS_A},
    {"JAMMED", VADA_COND_JAMMED, OPS_A},
    {"NOT_RECONNED", VADA_COND_NOT_RECONNED, OPS_A},
    {"RECONNED", VADA_COND_RECONNED, OPS_A},
    {"NOT_BUILDLAST", VADA_COND_NOT_BUILDLAST, OPS_A},
    {"BUILDLAST", VADA_COND_BUILDLAST, OPS_A},
    {"WON_BY", VADA_COND_WON_BY, OPS_A},
    {"KEY_PRESSED", VADA_COND_KEY_PRESSED, OPS_A},
    {"MAIN_CLOCK_AT", VADA_COND_MAIN_CLOCK_AT, OPS_A},
    {"LOSE_BY", VADA_COND_LOSE_BY, OPS_A},
    {"CLOCK_LESS", VADA_COND_CLOCK_LESS, OPS_A},
    {"CLOCK_GREATER", VADA_COND_CLOCK_GREATER, OPS_A},
    {"COUNT_GREATER", VADA_COND_COUNT_GREATER, OPS_COUNT},
    {"COUNT_LESS", VADA_COND_COUNT_LESS, OPS_COUNT},
    {"COUNT_EQUAL", VADA_COND_COUNT_EQUAL, OPS_COUNT},
};
constexpr int32_t kConditionWordCount = sizeof kConditionWords / sizeof kConditionWords[0];
// Adding or removing a row needs this number changed as well, or the build stops.
static_assert(kConditionWordCount == 56);

const ConditionWord* FindConditionWord(const char* word) {
  for (const ConditionWord& c : kConditionWords)
    if (std::strstr(word, c.word)) return &c;
  return nullptr;
}

// A single word can be as long as the whole line, so each of the eight buffers has the full line
// size, 4096 bytes together.
constexpr int32_t kGateWordSize = VADA_LINE_SIZE;
struct GateWords {
  char w[8][kGateWordSize];
};

// After five operands w7 is either a type name or already the THEN of the gate. A type name that
// contains THEN is therefore taken as no type.
bool HasTypeWord(const char* w7) { return w7[0] != 0 && !std::strstr(w7, "THEN"); }

// d of FORCESINAREA with a type: bit 31, the side in bits 0..1, the selector above.
int32_t TypedForcesSide(int32_t d, const char* name) {
  // Side 2 with resource 5 packs to 0x80000016: bit 31, then 5 << 2 = 20, then 2. d must lie in 0
  // to 3, or its higher bits would mix with the selector. An unknown name gives selector 0, which
  // still marks the word as typed and counts objects of any type.
  uint32_t t = static_cast<uint32_t>(VadaTypeSelector(name));
  return static_cast<int32_t>(static_cast<uint32_t>(d) | VADA_FORCES_TYPED | (t << 2));
}

void GateOperandsFor(const ConditionWord* c, const GateWords& g, int32_t* gate) {
  int32_t n[6];
  for (int i = 0; i < 6; ++i) n[i] = LeadingNumber(g.w[2 + i]);
  int32_t* op = gate + 2;  // a..e
  switch (c->operands) {
    case OPS_NONE: break;
    case OPS_A: op[0] = n[0]; break;
    // A script's 40 is stored as 200, and the supply conditions compare with that figure directly.
    case OPS_A_SUPPLY: op[0] = n[0] * 5; break;
    case OPS_A_RESOURCE: op[0] = FindResourceByName(g.w[2]); break;
    case OPS_AB: op[0] = n[0], op[1] = n[1]; break;
    case OPS_ABC: op[0] = n[0], op[1] = n[1], op[2] = n[2]; break;
    case OPS_COUNT:
      op[0] = n[0], op[1] = n[1];
      // The kind is looked for in w4 alone, so PHASE needs a filler for b: "COUNT_EQUAL 3 0 PHASE"
      // stores 3, 0, 1 and compares the current phase with 3.
      op[2] = std::strstr(g.w[4], "PHASE") ? 1 : std::strstr(g.w[4], "POWER") ? 2 : 0;
      break;
    case OPS_AREA:
      for (int i = 0; i < 5; ++i) op[i] = n[i];
      break;
    case OPS_UNIT_IN_AREA:
      if (!HasTypeWord(g.w[7])) {
        for (int i = 0; i < 5; ++i) op[i] = n[i];
        break;
      }
      // With a type name it is FORCESINAREA: side, count, x, y, half-size, type.
      gate[1] = VADA_COND_FORCESINAREA;
      // The words come in another order than FORCESINAREA stores them. For "2 3 100 200 50" and a
      // type, a, b and c become 100, 200 and 50, e becomes the count 3, and d packs side 2 with
      // the type.
      op[0] = n[2], op[1] = n[3], op[2] = n[4], op[4] = n[1];
      op[3] = TypedForcesSide(n[0], g.w[7]);
      break;
    case OPS_FORCES:
      for (int i = 0; i < 5; ++i) op[i] = n[i];
      // Without a type d stays the plain side and ForcesInArea counts through CountSideInArea;
      // with one it turns negative, which sends it to CountTypeInArea.
      if (HasTypeWord(g.w[7])) op[3] = TypedForcesSide(op[3], g.w[7]);
      break;
  }
}

// The statement after the first "THEN" that a blank or the line end follows;
// the THEN and the one character after it are dropped.
const char* AfterThen(const char* line) {
  for (const char* p = std::strstr(line, "THEN"); p; p = std::strstr(p + 1, "THEN")) {
    char next = p[4];
    // A THEN that ends the line gives an empty statement, not null; null is kept for a line
    // without a usable THEN.
    if (next == 0) return p + 4;
    if (next == ' ' || next == '\t') return p + 5;
  }
  return nullptr;
}

}  // namespace

// A resource name wins over a package of the same name. Package 5 comes back as 0x8005, while
// packages below 3 and unknown names give 0, which the area count reads as any type.
int32_t VadaTypeSelector(const char* name) {
  int32_t t = FindResourceByName(name);
  if (t >= 1) return t;
  int32_t package = FindPackageByName(name);
  return package >= 3 ? (package | 0x8000) : 0;
}

// IF is matched anywhere in the word, which also lets IFONCE through. REPEATIFEASY is a command
// that happens to contain IF, so a new command with those letters needs an exception here too.
bool IsVadaGateWord(const char* word) {
  return std::strstr(word, "IF") != nullptr && std::strstr(word, "REPEATIFEASY") == nullptr;
}

int32_t VadaConditionCode(const char* word) {
  const ConditionWord* c = FindConditionWord(word);
  return c ? c->code : VADA_COND_VALUE;
}

// The gate is emitted before THEN is looked for, so its words are in the code even when null is
// returned. An unknown condition compiles as VALUE, which at run time keeps the result of the gate
// before it.
const char* CompileVadaGate(VadaEmitter* e, const char* line, char* rest, int32_t restSize) {
  static GateWords g;  // large; the compiler is not re-entered
  // The buffers are static, so the clear keeps the last line's words, such as a type name in w7,
  // from showing through on a shorter line.
  std::memset(&g, 0, sizeof g);
  KeywordValues v = ValuesFrom(line);
  for (int i = 0; i < 8; ++i) ReadValueWord(&v, g.w[i], kGateWordSize);

  int32_t gate[VADA_GATE_WORDS] = {};
  gate[0] = std::strstr(g.w[0], "IFONCE") ? VADA_IFONCE : VADA_IF;
  gate[1] = VADA_COND_VALUE;
  if (const ConditionWord* c = FindConditionWord(g.w[1])) {
    // Must be stored before the operands are handled, because GateOperandsFor may replace it with
    // FORCESINAREA.
    gate[1] = c->code;
    GateOperandsFor(c, g, gate);
  }
  EmitVadaWords(e, gate, VADA_GATE_WORDS);

  const char* after = AfterThen(line);
  if (!after) return nullptr;
  CopyBounded(rest, after, restSize);
  return rest;
}
