// Command statements: the keyword table in test order and each keyword's
// operand reading.
#include <cstdio>
#include <cstring>

#include "mission/blocks/build_lists.h"
#include "mission/keyword_file.h"
#include "vada_code.h"
#include "vada_compile_internal.h"
#include "vada_compiler.h"
#include "world/objects/resource_record.h"
#include "vada_links.h"
#include "vada_slots.h"
#include "platform/files/files.h"
#include "platform/program_exit.h"

namespace {

// Selects how a statement's operands are read. CMD_NUMBERS covers the plain rows of the table; the
// other kinds need words, texts, labels or a choice of opcode, or write no instruction of their
// own.
enum CommandKind {
  CMD_NUMBERS,  // opcode and numbers read as "%s %d ..."
  CMD_WAITFORTIME,
  CMD_SEARCHTOBUILD,
  CMD_BUILD,
  CMD_SELECTMARKER,
  CMD_FINDARESOURCEID,
  CMD_TURN_MISSION_ON,
  CMD_LABEL,
  CMD_GOTO,
  CMD_GOSUB,
  CMD_QAMSG,
  CMD_POPUP,
  CMD_END,
};

// One row of the keyword table. The read count can exceed keep: STOP_UNIT takes two numbers from
// its line but writes only the first. Neither may exceed the 8 entries of the arrays in
// CompileNumbers.
struct CommandWord {
  const char* keyword;
  KeywordMatch match;
  CommandKind kind;
  int32_t opcode;
  int8_t read;  // numbers read from the line
  int8_t keep;  // of those, the ones written
};

constexpr KeywordMatch SUB = KEYWORD_SUBSTRING;
constexpr KeywordMatch EXACT = KEYWORD_EXACT;

// Tested in this order; the first match is compiled.
const CommandWord kCommandWords[] = {
    {"EXIT_SCENERIO", SUB, CMD_NUMBERS, VADA_EXIT_SCENERIO, 1, 1},
    {"BEGINSTREAM", EXACT, CMD_NUMBERS, VADA_BEGINSTREAM, 0, 0},
    {"ENDSTREAM", EXACT, CMD_NUMBERS, VADA_ENDSTREAM, 0, 0},
    {"PUSH_ID", EXACT, CMD_NUMBERS, VADA_PUSH_ID, 1, 1},
    {"POP_ID", EXACT, CMD_NUMBERS, VADA_POP_ID, 1, 1},
    {"SETPOSITION", SUB, CMD_NUMBERS, VADA_SETPOSITION, 3, 3},
    {"SEARCHTOBUILD", SUB, CMD_SEARCHTOBUILD, VADA_SEARCHTOBUILD, 0, 0},
    {"BUILD", SUB, CMD_BUILD, VADA_BUILD, 0, 0},
    {"SETSKIRMPTR", SUB, CMD_NUMBERS, VADA_SETSKIRMPTR, 1, 1},
    {"LOOPCOUNT", SUB, CMD_NUMBERS, VADA_LOOPCOUNT, 1, 1},
    {"REPEATIFEASY", SUB, CMD_NUMBERS, VADA_REPEATIFEASY, 1, 1},
    {"REPEAT", SUB, CMD_NUMBERS, VADA_REPEAT, 1, 1},
    {"RANDOM_SAD", SUB, CMD_NUMBERS, VADA_RANDOM_SAD, 1, 1},
    {"PTRLUNIT", SUB, CMD_NUMBERS, VADA_PTRLUNIT, 1, 1},
    {"PRTCTUNIT", SUB, CMD_NUMBERS, VADA_PRTCTUNIT, 2, 2},
    {"LOADUNIT", SUB, CMD_NUMBERS, VADA_LOADUNIT, 2, 2},
    {"DRPUNIT", SUB, CMD_NUMBERS, VADA_DRPUNIT, 3, 3},
    {"QTSPLYUNIT", SUB, CMD_NUMBERS, VADA_QTSPLYUNIT, 1, 1},
    {"SPLYUNIT", SUB, CMD_NUMBERS, VADA_SPLYUNIT, 3, 3},
    {"ATKUNIT", SUB, CMD_NUMBERS, VADA_ATKUNIT, 2, 2},
    {"RCNUNIT", SUB, CMD_NUMBERS, VADA_RCNUNIT, 2, 2},  // the retry counter starts at 0
    {"PCKUNIT", SUB, CMD_NUMBERS, VADA_PCKUNIT, 2, 2},
    {"SAD_UNIT", SUB, CMD_NUMBERS, VADA_SAD_UNIT, 3, 3},
    {"MOVE_UNIT", SUB, CMD_NUMBERS, VADA_MOVE_UNIT, 4, 4},
    {"MOVEDEPLOYMENT", SUB, CMD_NUMBERS, VADA_MOVEDEPLOYMENT, 4, 4},
    {"MOVEDEPLOYSTART", SUB, CMD_NUMBERS, VADA_MOVEDEPLOYSTART, 4, 4},
    {"MAKE_PATROL_PATH", SUB, CMD_NUMBERS, VADA_MAKE_PATROL_PATH, 4, 4},
    {"ADD_UNIT_TO_PATROL", SUB, CMD_NUMBERS, VADA_ADD_UNIT_TO_PATROL, 4, 1},
    {"STOP_UNIT", SUB, CMD_NUMBERS, VADA_STOP_UNIT, 2, 1},
    {"RETURN_TO_BASE", SUB, CMD_NUMBERS, VADA_RETURN_TO_BASE, 1, 1},
    {"CLEAR_VECHICLE_MISSION", SUB, CMD_NUMBERS, VADA_CLEAR_VECHICLE_MISSION, 2, 1},
    {"SET_SUPPLY", SUB, CMD_NUMBERS, VADA_SET_SUPPLY, 2, 2},
    {"ARROWMARKER", SUB, CMD_NUMBERS, VADA_ARROWMARKER, 2, 2},
    {"SELECTMARKER", SUB, CMD_SELECTMARKER, VADA_SELECTMARKER, 0, 0},
    {"FINDARESOURCEID", SUB, CMD_FINDARESOURCEID, VADA_FINDARESOURCEID, 0, 0},
    {"CLEARARESOURCEID", SUB, CMD_NUMBERS, VADA_CLEARARESOURCEID, 1, 1},
    {"MULTICOMMANDS", SUB, CMD_NUMBERS, VADA_MULTICOMMANDS, 1, 1},
    {"RANDOMSEED", SUB, CMD_NUMBERS, VADA_RANDOMSEED, 1, 1},
    {"CAMERAPOS", SUB, CMD_NUMBERS, VADA_CAMERAPOS, 2, 2},
    {"CLEARTARGETS", SUB, CMD_NUMBERS, VADA_CLEARTARGETS, 1, 1},
    {"WAITFORTIME", SUB, CMD_WAITFORTIME, VADA_WAITFORTIME, 1, 1},
    {"CLEAR_WINSET", SUB, CMD_NUMBERS, VADA_CLEAR_WINSET, 1, 1},
    {"SET_MAIN_CLOCK", SUB, CMD_NUMBERS, VADA_SET_MAIN_CLOCK, 1, 1},
    {"CLEAR_LOSESET", SUB, CMD_NUMBERS, VADA_CLEAR_LOSESET, 1, 1},
    {"DISABLE_TRIGCHECK", SUB, CMD_NUMBERS, VADA_DISABLE_TRIGCHECK, 0, 0},
    {"ENABLE_TRIGCHECK", SUB, CMD_NUMBERS, VADA_ENABLE_TRIGCHECK, 0, 0},
    {"DISABLE_WINSET", SUB, CMD_NUMBERS, VADA_DISABLE_WINSET, 1, 1},
    {"DISABLE_LOSESET", SUB, CMD_NUMBERS, VADA_DISABLE_LOSESET, 1, 1},
    {"TURN_MISSION_ON", SUB, CMD_TURN_MISSION_ON, VADA_TURN_MISSION_ON, 0, 0},
    {"!", SUB, CMD_LABEL, 0, 0, 0},
    {"RETURN", SUB, CMD_NUMBERS, VADA_RETURN, 0, 0},
    {"GOTO", SUB, CMD_GOTO, VADA_GOTO, 0, 0},
    {"GOSUB", SUB, CMD_GOSUB, VADA_GOSUB, 0, 0},
    {"QABOX", SUB, CMD_NUMBERS, VADA_QABOX, 1, 1},
    {"QAMSG", SUB, CMD_QAMSG, 0, 0, 0},
    {"POPUP_TRIGGER", SUB, CMD_NUMBERS, VADA_POPUP_TRIGGER, 5, 5},
    {"POPUP", SUB, CMD_POPUP, VADA_POPUP, 0, 0},
    {"NAVMAPON", SUB, CMD_NUMBERS, VADA_NAVMAPON, 0, 0},
    {"NAVMAPOFF", SUB, CMD_NUMBERS, VADA_NAVMAPOFF, 0, 0},
    {"NOOP", SUB, CMD_NUMBERS, VADA_NOOP, 0, 0},
    {"SHORESIDE", SUB, CMD_NUMBERS, VADA_SHORESIDE, 1, 1},
    {"PRINT_FOUND_ID", SUB, CMD_NUMBERS, VADA_PRINT_FOUND_ID, 1, 1},
    {"DELETE_OBJECT", SUB, CMD_NUMBERS, VADA_DELETE_OBJECT, 1, 1},
    {"DESELECT_UNIT", SUB, CMD_NUMBERS, VADA_DESELECT_UNIT, 1, 1},
    {"TARGET_BOARD_OFF", SUB, CMD_NUMBERS, VADA_TARGET_BOARD_OFF, 0, 0},
    {"TARGET_BOARD_ON", SUB, CMD_NUMBERS, VADA_TARGET_BOARD_ON, 0, 0},
    {"VADA_IN_USE", SUB, CMD_NUMBERS, VADA_VADA_IN_USE, 0, 0},
    {"VADA_FREE", SUB, CMD_NUMBERS, VADA_VADA_FREE, 0, 0},
    {"PDOCTRINE", SUB, CMD_NUMBERS, VADA_PDOCTRINE, 0, 0},
    {"CURRENT_COG", SUB, CMD_NUMBERS, VADA_CURRENT_COG, 1, 1},
    {"PTIMER", SUB, CMD_NUMBERS, VADA_PTIMER, 1, 1},
    {"DESELECT_ALL", SUB, CMD_NUMBERS, VADA_DESELECT_ALL, 1, 0},
    {"SET_UNITMENU", SUB, CMD_NUMBERS, VADA_SET_UNITMENU, 1, 1},
    {"SELECT_OBJECT", SUB, CMD_NUMBERS, VADA_SELECT_OBJECT, 1, 1},
    {"END", SUB, CMD_END, VADA_END, 0, 0},
};
// 74 keywords; GOTO and GOSUB share one place in the order.
static_assert(sizeof kCommandWords / sizeof kCommandWords[0] == 75);

// As large as a whole source line, so a word taken from one line fits.
constexpr int32_t kWordSize = VADA_LINE_SIZE;

// Writes the opcode and as many operands as the length table gives it, so the caller's array must
// hold at least that many. The longest instruction is 7 words, within the 8 here. RCNUNIT has 4
// words but reads 2 numbers, so its third operand comes from the zeroed rest of the caller's
// array.
void EmitInstruction(VadaEmitter* e, int32_t opcode, const int32_t* operands) {
  int32_t words[8] = {opcode};
  int32_t n = VadaInstructionWords(opcode);
  for (int32_t i = 1; i < n; ++i) words[i] = operands[i - 1];
  EmitVadaWords(e, words, n);
}

// Reads up to n numbers after the keyword; a missing number stays 0.
void ReadNumbers(KeywordValues* v, int32_t* out, int32_t n) {
  for (int32_t i = 0; i < n; ++i) ReadValueInt(v, &out[i]);
}

// A text from the script into the slot's pool. A full pool ends the program
// with a message naming the file, instead of writing past the pool.
int32_t StoreText(VadaEmitter* e, const char* text) {
  // The index of a stored text is 0 or more; a negative one means that the pool has no room.
  int32_t index = StoreVadaString(e->slot, text);
  if (index < 0) FatalError("Too many script texts in %s (line %d)", e->path, e->line);
  return index;
}

// A page or sound name from a script names a file under the data folder only.
bool IsDataRelativeName(const char* name) {
  // An empty name, a leading separator and a colon anywhere (a drive letter) are refused before
  // the parts are looked at.
  if (!name[0] || name[0] == '\\' || name[0] == '/' || std::strchr(name, ':')) return false;
  for (const char* p = name; *p; ++p) {
    // A ".." counts only as a whole part of the path: "a\..\b" is refused, while "a..b" and "..x"
    // pass.
    bool start = p == name || p[-1] == '\\' || p[-1] == '/';
    if (start && p[0] == '.' && p[1] == '.' && (p[2] == 0 || p[2] == '\\' || p[2] == '/'))
      return false;
  }
  return true;
}

// Operand 4 or 5 of a popup: index + 1 of the stored name when the file exists.
int32_t PopupFileOperand(VadaEmitter* e, const char* folder, const char* name, const char* none) {
  // An operand of 0 means no file, which is why the stored index is raised by one: the text at
  // index 0 becomes operand 1. The name is checked before the path is built, so a refused name is
  // not looked up on disk.
  if (!IsDataRelativeName(name)) return 0;
  char path[kWordSize + 16];
  std::snprintf(path, sizeof path, "%s%s", folder, name);
  // The placeholder word is looked for anywhere in the path, so a name that merely contains it
  // also counts as none. A file of size 0 is treated like a missing one.
  if (std::strstr(path, none) || GetDataFileSize(path) == 0) return 0;
  // Only the name goes into the pool, without the folder, so whoever opens the file has to add the
  // folder again.
  return StoreText(e, name) + 1;
}

// The resource of the build-list entry named by the word, or by the word
// with "_" read as blank; -1 when neither names one.
int32_t BuildItemResource(const char* word) {
  // The word is tried as written first, so an entry whose own name contains "_" is found before
  // the blanks are put in. A name of several words has to be written with "_" because an operand
  // is read as a single word.
  int32_t r = FindBuildEntryResource(word);
  if (r >= 0) return r;
  char blanks[kWordSize];
  CopyBounded(blanks, word, kWordSize);
  for (char* p = blanks; *p; ++p)
    if (*p == '_') *p = ' ';
  return FindBuildEntryResource(blanks);
}

// The line holds two numbers, the item and two more numbers, and must be read in that order
// because each read moves v forward. The item's place, ops[2], is filled in afterwards with its
// resource.
void CompileSearchToBuild(VadaEmitter* e, KeywordValues* v) {
  int32_t ops[5] = {};
  char item[kWordSize] = {};
  ReadNumbers(v, ops, 2);
  ReadValueWord(v, item, kWordSize);
  ReadNumbers(v, ops + 3, 2);
  int32_t resource = BuildItemResource(item);
  if (resource < 0) return;  // an unknown item compiles to nothing
  ops[2] = resource;
  EmitInstruction(e, VADA_SEARCHTOBUILD, ops);
}

// Unlike SEARCHTOBUILD, the item is kept as text and is not looked up here, so an unknown item
// still produces an instruction.
void CompileBuild(VadaEmitter* e, KeywordValues* v) {
  int32_t ops[4] = {};
  char item[kWordSize] = {};
  ReadNumbers(v, ops, 3);
  ReadValueWord(v, item, kWordSize);
  ops[3] = StoreText(e, item);
  EmitInstruction(e, VADA_BUILD, ops);
}

void CompileSelectMarker(VadaEmitter* e, KeywordValues* v) {
  int32_t ops[3] = {};
  char name[kWordSize] = {};
  ReadNumbers(v, ops, 2);
  ReadValueWord(v, name, kWordSize);
  ops[2] = FindResourceByName(name);
  // Resource 0 is refused along with the negative results, so the statement then writes no code.
  if (ops[2] <= 0) return;
  EmitInstruction(e, VADA_SELECTMARKER, ops);
}

// The operands are not in line order: the name comes first on the line, but its text index is
// operand 5, after side, x, y and range, with the register as operand 6.
void CompileFindResourceId(VadaEmitter* e, KeywordValues* v) {
  char name[kWordSize] = {};
  int32_t side = 0, x = 0, y = 0, range = 0, reg = 0, mode = 0;
  ReadValueWord(v, name, kWordSize);
  ReadValueInt(v, &side);
  ReadValueInt(v, &x);
  ReadValueInt(v, &y);
  ReadValueInt(v, &range);
  ReadValueInt(v, &reg);
  ReadValueInt(v, &mode);  // read and not kept: the register word selects the mode
  int32_t ops[6] = {side, x, y, range, StoreText(e, name), reg};
  EmitInstruction(e, VADA_FINDARESOURCEID, ops);
}

// The result is the first operand of TURN_MISSION_ON. An unknown word gives 0, which is also the
// value of IN_AREA, so the two cannot be told apart in the code. The count passed to FindKeyword
// must follow the table when a row is added.
int32_t TriggerKind(const char* word) {
  static const KeywordEntry kKinds[] = {
      {"IN_AREA", SUB, VADA_TRIGGER_IN_AREA},     {"ON_ATTACK", SUB, VADA_TRIGGER_ON_ATTACK},
      {"ON_DESTROY", SUB, VADA_TRIGGER_ON_DESTROY}, {"RUN_C2", SUB, VADA_TRIGGER_RUN_C2},
      {"RUN_SECC2", SUB, VADA_TRIGGER_RUN_SECC2},   {"RUN_GENC2", SUB, VADA_TRIGGER_RUN_GENC2},
  };
  // An unknown kind word leaves the operand as the zeroed buffer has it.
  return FindKeyword(word, kKinds, 6, 0);
}

void CompileTurnMissionOn(VadaEmitter* e, const char* keyword, KeywordValues* v) {
  char kind[kWordSize] = {};
  int32_t ops[3] = {};
  ReadValueWord(v, kind, kWordSize);
  ReadNumbers(v, ops + 1, 2);
  ops[0] = TriggerKind(kind);
  // The table has one row for both spellings, since the longer keyword contains the shorter one.
  // The keyword as written therefore decides the opcode here.
  int32_t op = std::strstr(keyword, "TURN_MISSION_ON_ONCE") ? VADA_TURN_MISSION_ON_ONCE
                                                            : VADA_TURN_MISSION_ON;
  EmitInstruction(e, op, ops);
}

// The operand is the label's table number for now; ResolveVadaLabels turns it into a word position
// after the last line. That lets a jump name a label that is defined further down.
void CompileJump(VadaEmitter* e, int32_t opcode, KeywordValues* v) {
  char name[VADA_LABEL_NAME_SIZE] = {};
  ReadValueWord(v, name, sizeof name);
  int32_t ops[1] = {ReferenceVadaLabel(name)};
  EmitInstruction(e, opcode, ops);
}

// QAMSG1 and QAMSG2 fill the text operands of the QABOX just before them.
void CompileQaMessage(VadaEmitter* e, const char* keyword, const char* statement) {
  // QABOX writes 4 words, of which the last two are still 0. QAMSG1 fills the word 2 back from the
  // end of the code and QAMSG2 the word 1 back. Neither adds words, so the second message still
  // counts from the same end. An instruction between QABOX and its messages would shift the
  // target.
  char text[VADA_QAMSG_TEXT_SIZE];
  CopyQuotedText(statement, 256, text, sizeof text, nullptr);
  int32_t index = StoreText(e, text);
  int32_t back = std::strstr(keyword, "QAMSG1") ? 2 : std::strstr(keyword, "QAMSG2") ? 1 : 0;
  // Written only when the word lies inside the code: a QAMSG1 at the start
  // of a script has no QABOX before it.
  if (back > 0 && e->count - back >= 0) e->code[e->count - back] = index;
}

int32_t PopupOpcode(const char* keyword) {
  if (std::strstr(keyword, "POPUP_ONCE")) return VADA_POPUP_ONCE;
  // INACTIVE_POPUP contains ACTIVE_POPUP, so it has to be tested first.
  if (std::strstr(keyword, "INACTIVE_POPUP")) return VADA_INACTIVE_POPUP;
  if (std::strstr(keyword, "ACTIVE_POPUP")) return VADA_ACTIVE_POPUP;
  return VADA_POPUP;
}

// The line holds two numbers, a quoted text, a page and a sound. The instruction holds the text
// index, the two numbers, then the page and sound operands. All popup opcodes have the same 6
// words, so only the opcode differs between them.
void CompilePopup(VadaEmitter* e, const char* keyword, const char* statement, KeywordValues* v) {
  int32_t ops[5] = {};
  ReadNumbers(v, ops + 1, 2);
  char text[VADA_POPUP_TEXT_SIZE];
  const char* after = nullptr;
  CopyQuotedText(statement, 512, text, sizeof text, &after);
  char page[kWordSize] = {}, sound[kWordSize] = {};
  // Page and sound are read from behind the closing quote, so words inside the text are not taken
  // for file names.
  KeywordValues names = ValuesFrom(after);
  ReadValueWord(&names, page, kWordSize);
  ReadValueWord(&names, sound, kWordSize);
  // The text index is stored as it is, without the added 1 of the page and sound operands, since a
  // popup always has a text, even an empty one.
  ops[0] = StoreVadaString(e->slot, text);
  if (ops[0] < 0) FatalError("Too Many Popups in the mission files...");
  ops[3] = PopupFileOperand(e, "data\\idc\\", page, "NOPAGE");
  ops[4] = PopupFileOperand(e, "data\\", sound, "NOSOUND");
  EmitInstruction(e, PopupOpcode(keyword), ops);
}

// Numbers go through two arrays so that those read but not kept leave zeros behind. WAITFORTIME 30
// becomes the words 2, 30, 30.
void CompileNumbers(VadaEmitter* e, const CommandWord& c, KeywordValues* v) {
  int32_t read[8] = {};
  ReadNumbers(v, read, c.read);
  int32_t ops[8] = {};
  for (int32_t i = 0; i < c.keep; ++i) ops[i] = read[i];
  if (c.kind == CMD_WAITFORTIME) ops[1] = ops[0];  // the second keeps the compiled value
  EmitInstruction(e, c.opcode, ops);
}

// Order matters because most rows match as a substring: SEARCHTOBUILD must come before BUILD,
// REPEATIFEASY before REPEAT, QTSPLYUNIT before SPLYUNIT and POPUP_TRIGGER before POPUP. END
// stands last for the same reason. A new keyword has to go above any row whose word it contains.
const CommandWord* FindCommandWord(const char* word) {
  for (const CommandWord& c : kCommandWords)
    if (KeywordMatches(word, c.keyword, c.match)) return &c;
  return nullptr;
}

}  // namespace

// Compiles one statement by its first word; the operands are read from behind that word. The
// caller has already dealt with comments and gates.
void CompileVadaCommand(VadaEmitter* e, const char* statement) {
  char keyword[kWordSize];
  if (ReadFirstWord(statement, keyword, kWordSize) == 0) return;
  const CommandWord* c = FindCommandWord(keyword);
  if (!c) return;  // a word that matches no keyword is ignored
  KeywordValues v = ValuesAfterKeyword(statement);
  switch (c->kind) {
    case CMD_NUMBERS:
    case CMD_WAITFORTIME: CompileNumbers(e, *c, &v); break;
    case CMD_SEARCHTOBUILD: CompileSearchToBuild(e, &v); break;
    case CMD_BUILD: CompileBuild(e, &v); break;
    case CMD_SELECTMARKER: CompileSelectMarker(e, &v); break;
    case CMD_FINDARESOURCEID: CompileFindResourceId(e, &v); break;
    case CMD_TURN_MISSION_ON: CompileTurnMissionOn(e, keyword, &v); break;
    case CMD_LABEL: {
      char name[VADA_LABEL_NAME_SIZE] = {};
      ReadValueWord(&v, name, sizeof name);
      // A label writes no code. It marks the current word count, which is where the next
      // instruction will start, so a jump lands on the statement after the label.
      DefineVadaLabel(name, e->count);
      break;
    }
    case CMD_GOTO: CompileJump(e, VADA_GOTO, &v); break;
    case CMD_GOSUB: CompileJump(e, VADA_GOSUB, &v); break;
    case CMD_QAMSG: CompileQaMessage(e, keyword, statement); break;
    case CMD_POPUP: CompilePopup(e, keyword, statement, &v); break;
    // Only stops the reading of further lines. The END word itself is written by FinishCompile, so
    // a script without this keyword gets one too.
    case CMD_END: e->ended = true; break;
  }
}
