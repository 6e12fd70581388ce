/*
 * Turns the running game into a save file and back. EncodeSaveGame builds the header and the
 * chunks RESC, COMD, DATA and SUMS in memory, and WriteSaveGame puts them on disk through a
 * temporary file that is renamed over the old save. Loading has two stages: ParseSave fills a
 * SaveImage with checked values and pointers into the file's bytes, then ApplyImage overwrites the
 * global tables from it. The byte buffer must therefore stay alive and unchanged until ApplyImage
 * returns. The mission has to be loaded beforehand, because saved resource names are looked up in
 * its resource table.
 */
#include "shell/save_games.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "mission/mission_loading.h"
#include "mission/skirmish_setup.h"
#include "mission/scripts/vada_compiler.h"
#include "mission/scripts/vada_slots.h"
#include "os/os_clock.h"
#include "os/os_paths.h"
#include "platform/files/byte_cursor.h"
#include "platform/files/byte_writer.h"
#include "platform/display.h"
#include "platform/files/files.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/random.h"
#include "platform/text/messages.h"
#include "platform/sound/sound.h"
#include "platform/trace.h"
#include "mission/shell_services.h"
#include "shell/screens/popups.h"
#include "shell/save_blocks.h"
#include "shell/settings.h"
#include "shell/shell_globals.h"
#include "shell/text_line.h"
#include "units/state_dump.h"
#include "world/behaviour_table.h"
#include "world/objects/object_grid.h"
#include "world/objects/object_links.h"
#include "world/objects/object_slots.h"
#include "world/objects/objects.h"
#include "world/orders/queued_commands.h"
#include "world/orders/queued_commands_chunk.h"
#include "world/objects/resource_record.h"
#include "world/objects/resource_store.h"

// A nonzero value below the encoded size cuts WriteSaveGame short after that many bytes, so the
// save counts as failed and the old file stays. While it is nonzero a failed save shows no warning
// panel. 0 writes everything.
size_t gSaveWriteStopAfter = 0;

namespace {

constexpr const char* SAVE_FOLDER = "data\\gamesave";
constexpr int32_t HANDLER_FIELDS = 4;
constexpr uint32_t RECORD_PLACEMENT_AT = SAVE_TYPE_NAME_SIZE;
constexpr uint32_t RECORD_OBJECT_AT = RECORD_PLACEMENT_AT + sizeof(PlacementRecord);
constexpr uint32_t RECORD_HANDLERS_AT = RECORD_OBJECT_AT + sizeof(ObjectRecord);
// Both structs go into the file byte for byte, so a field added to either would change the format;
// these asserts stop the build instead. The object record takes 1256 - 108 = 1148 bytes, and four
// handler indexes of 4 bytes bring the whole record to 1272.
static_assert(RECORD_OBJECT_AT == 108 && RECORD_HANDLERS_AT == 1256);
static_assert(RECORD_HANDLERS_AT + 4 * HANDLER_FIELDS == SAVE_OBJECT_RECORD_SIZE);
// The largest file the reader takes: every slot, the command limit and DATA.
constexpr size_t SAVE_FILE_LIMIT = SAVE_HEADER_SIZE + 8 + 8 + size_t{OBJECT_SLOTS} * SAVE_OBJECT_RECORD_SIZE + 12 +
                                   size_t{SAVE_COMMAND_LIMIT} * SAVE_COMMAND_SIZE + 8 + SAVE_DATA_SIZE + 16;

// Names for slots that have no resource name to go by: the first for a free slot, the second for
// one in use.
const char* const kDeadObject = "DeadObject";
const char* const kMapObject = "MapObject";

// The order of the cases is the order of the four indexes in the file. Saving and loading both go
// through here, so a swapped case would load old saves with their handlers exchanged.
BehaviourHandlerId* HandlerField(ObjectRecord& o, int32_t k) {
  switch (k) {
    case 0: return &o.behaviourHandler;
    case 1: return &o.savedHandler;
    case 2: return &o.secondHandler;
    default: return &o.resumeHandler;
  }
}

// Tests against the loaded count and the table size both, so a count larger than the array still
// cannot lead to a read outside it.
bool ValidResource(int32_t r) { return r >= 0 && r < gResourceCount && r < RESOURCE_SLOTS; }

// The type name a slot is saved under.
const char* TypeName(int32_t slot) {
  const PlacementRecord& p = gPlacements[slot];
  const ObjectRecord& o = gObjects[slot];
  const char* plain = p.graphicWord == GRAPHIC_FREE ? kDeadObject : kMapObject;
  // Lodgment slots take a plain name even when they have a resource; ParseObjects does no name
  // lookup for them.
  if (slot < gLodgmentCount) return plain;
  if (o.resourceIndex != -1) {
    if (ValidResource(o.resourceIndex) && gResources[o.resourceIndex].name[0]) return gResources[o.resourceIndex].name;
    return plain;
  }
  // A link part has no resource of its own (resourceIndex is -1), so it is saved under its
  // parent's name, and its linkNumber tells on loading which part of that parent it is.
  if (o.linkParentResource >= 1 && o.linkNumber >= 1 && ValidResource(o.linkParentResource) &&
      gResources[o.linkParentResource].name[0])
    return gResources[o.linkParentResource].name;
  return plain;
}

// The message panel without its OK button for a second, then closed.
void ShowTimedPanel(const char* text) {
  // The state and the no-OK flag are set before the panel is shown and put back after it is
  // closed, so a later panel gets its button again.
  gMessagePanelState = PANEL_REQUESTED;
  gPanelNoOk = 1;
  ShowMessagePanel(text, 1);
  PresentFrame();
  uint32_t until = OsGetTickCount() + 1000;
  // The signed difference keeps working when the tick count wraps. Started at 4294967040, until
  // becomes 744, and 744 - 4294967040 wraps to 1000, still positive; 5 ms past the end it is -5
  // and the loop stops. A plain comparison of the two counts would end at once.
  while (static_cast<int32_t>(until - OsGetTickCount()) > 0) {
    // The caller is blocked for the whole second, so messages and sound are served from here.
    PumpMessages();
    UpdateSounds();
    OsSleep(10);
  }
  gPanelNoOk = 0;
  ShowMessagePanel(nullptr, 0);
  gMessagePanelState = PANEL_NONE;
}

// Reports one refusal in three places: stderr, the trace and a panel. Only the first line of the
// panel comes from the message lookup; the path and the reason follow as they are.
void Refuse(const char* name, const char* error) {
  std::fprintf(stderr, "dovrak: save game %s refused: %s\n", name, error);
  TraceEvent("save-refused %s: %s", name, error);
  std::string text = LookUpMessage("Load File Is Bad or Damaged.", 0);
  text += "\n";
  text += name;
  text += ": ";
  text += error;
  ShowTimedPanel(text.c_str());
}

// ---- reading: every part is located and checked before anything is applied

struct SaveImage {
  SaveFileHeader header;
  // After a successful parse lodgments <= objects <= OBJECT_SLOTS, which ApplyImage relies on when
  // it indexes the tables.
  uint32_t lodgments = 0, objects = 0;
  // Points into the caller's bytes, as do commands and data; nothing is copied.
  const uint8_t* records = nullptr;
  const uint8_t* commands = nullptr;  // the COMD body (length onward), or null
  uint32_t commandBytes = 0;
  const uint8_t* data = nullptr;
  // The generator's state when saved, from the closing "SUMS" chunk; a save
  // without one leaves the generator as it is.
  bool haveRandom = false;
  // Has a meaning only while haveRandom is true.
  uint32_t randomState = 0;
  // The resource every slot is re-derived from: -1 none.
  int32_t resource[OBJECT_SLOTS];
};

// The attribute lets the compiler check the arguments of each call against its format string.
bool Fail(char* error, int32_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
// The result is false in every case, so a check can report and leave in one return statement. A
// message longer than the buffer is cut and still terminated.
bool Fail(char* error, int32_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(error, size, format, args);
  va_end(args);
  return false;
}

bool KnownResource(const char* name, int32_t* out) {
  int32_t r = FindResourceByName(name);
  // 0 is also the answer for a name that is not there.
  if (r == 0 && (gResourceCount < 1 || std::strcmp(gResources[0].name, name) != 0)) return false;
  // out is written only after this test, so a caller's value survives a failed lookup.
  if (!ValidResource(r)) return false;
  *out = r;
  return true;
}

// Folds ASCII letters only, independent of the locale. A shorter string differs at its terminator,
// so neither string is read past its end even when n is larger than its length.
bool SameNoCase(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    char x = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 32) : a[i];
    char y = b[i] >= 'a' && b[i] <= 'z' ? static_cast<char>(b[i] - 32) : b[i];
    if (x != y) return false;
    if (x == 0) return true;
  }
  return true;
}

// Handlers that live outside the behaviour table are known by fixed ids in this half-open range.
// Those ids stay in the saved record, while other handlers are saved as an index alone.
bool IsExtraHandler(BehaviourHandlerId id) {
  return id >= FIRST_EXTRA_HANDLER_ID && id < FIRST_EXTRA_HANDLER_ID + EXTRA_HANDLERS;
}

// -1 stands for no object and is accepted along with the real slots.
bool InSlots(int32_t v) { return v >= -1 && v < OBJECT_SLOTS; }

// The words of a saved object record that play uses as slots, indexes or
// counts, each with the values it may sound hold. Play indexes the tables with
// them on the first tick (an "index + 1" word of INT32_MIN overflows when the
// slot is taken from it), so each is bounded here, before anything changes.
struct IndexField {
  const char* name;
  // A pointer to member, so that one loop in CheckObjectIndexes can read each of these words from
  // a record.
  int32_t ObjectRecord::*field;
  // Both ends are inclusive.
  int32_t low, high;
};
// Two conventions show in the ranges. Words kept as index + 1 run from 0 to OBJECT_SLOTS with 0
// for none; plain slots run from -1 to OBJECT_SLOTS - 1. A new entry must use the range that fits
// its word, or sound saves are refused. animationResource is bounded only from above, since
// INT32_MIN lets all negative values through.
const IndexField kIndexFields[] = {
    {"assignedTransport", &ObjectRecord::assignedTransport, 0, OBJECT_SLOTS},
    {"carrier", &ObjectRecord::carrier, 0, OBJECT_SLOTS},
    {"homeBase", &ObjectRecord::homeBase, 0, OBJECT_SLOTS},
    {"contactObject", &ObjectRecord::contactObject, 0, OBJECT_SLOTS},
    {"standingBehaviour", &ObjectRecord::standingBehaviour, 0, 256},
    {"launcher", &ObjectRecord::launcher, -1, OBJECT_SLOTS - 1},
    {"threatSource", &ObjectRecord::threatSource, -1, OBJECT_SLOTS - 1},
    {"nearestAirContact", &ObjectRecord::nearestAirContact, -1, OBJECT_SLOTS - 1},
    {"taskForceLeader", &ObjectRecord::taskForceLeader, -1, OBJECT_SLOTS - 1},
    {"taskForceNext", &ObjectRecord::taskForceNext, -1, OBJECT_SLOTS - 1},
    {"constructionLink", &ObjectRecord::constructionLink, -1, OBJECT_SLOTS - 1},
    {"replacedBy", &ObjectRecord::replacedBy, -1, OBJECT_SLOTS - 1},
    {"previousTarget", &ObjectRecord::previousTarget, -1, OBJECT_SLOTS - 1},
    {"orderState", &ObjectRecord::orderState, -1, OBJECT_SLOTS - 1},
    {"ownerPlayer", &ObjectRecord::ownerPlayer, 0, MAX_NET_OWNER},
    {"taskForce", &ObjectRecord::taskForce, 0, 8},
    {"linkNumber", &ObjectRecord::linkNumber, -1, OBJECT_LINKS},
    {"linkParentResource", &ObjectRecord::linkParentResource, -1, RESOURCE_SLOTS - 1},
    {"animationResource", &ObjectRecord::animationResource, INT32_MIN, RESOURCE_SLOTS - 1},
};

bool CheckObjectIndexes(const ObjectRecord& o, uint32_t slot, char* error, int32_t size) {
  for (const IndexField& f : kIndexFields) {
    const int32_t v = o.*f.field;
    if (v < f.low || v > f.high) return Fail(error, size, "chunk RESC: slot %u has %s %d", slot, f.name, v);
  }
  if (o.gridNext < -1 || o.gridNext >= OBJECT_SLOTS)
    return Fail(error, size, "chunk RESC: slot %u has gridNext %d", slot, o.gridNext);
  // Each of the ten program steps is -1 or a behaviour number from 0 to 255.
  for (int32_t k = 0; k < 10; ++k)
    if (o.behaviourProgram[k] < -1 || o.behaviourProgram[k] > 255)
      return Fail(error, size, "chunk RESC: slot %u has program behaviour %d", slot, o.behaviourProgram[k]);
  return true;
}

// The fields of a saved object record that others use as indexes.
bool CheckObjectFields(const PlacementRecord& p, const ObjectRecord& o, uint32_t slot, char* error, int32_t size) {
  // A free slot may hold leftover words from an earlier object, so its fields are not held against
  // the file.
  if (p.graphicWord == GRAPHIC_FREE) return true;
  // linkCount may equal OBJECT_LINKS because it is a count. The loop below checks the whole links
  // array, including entries past linkCount.
  if (o.linkCount < 0 || o.linkCount > OBJECT_LINKS)
    return Fail(error, size, "chunk RESC: slot %u has %d links", slot, o.linkCount);
  for (int32_t k = 0; k < OBJECT_LINKS; ++k)
    if (!InSlots(o.links[k])) return Fail(error, size, "chunk RESC: slot %u links slot %d", slot, o.links[k]);
  if (!InSlots(o.target) || !InSlots(o.engagedTarget) || !InSlots(o.formationLeader) || !InSlots(o.lastTarget))
    return Fail(error, size, "chunk RESC: slot %u names a target outside the table", slot);
  if (o.passengerCount > 8) return Fail(error, size, "chunk RESC: slot %u has %u passengers", slot, o.passengerCount);
  for (int32_t k = 0; k < 8; ++k)
    if (!InSlots(o.passengers[k])) return Fail(error, size, "chunk RESC: slot %u carries slot %d", slot, o.passengers[k]);
  // Unlike the object references above, -1 is refused here: the word must name a real script slot.
  if (o.vadaSlot < 0 || o.vadaSlot >= VADA_SLOT_COUNT)
    return Fail(error, size, "chunk RESC: slot %u has script slot %d", slot, o.vadaSlot);
  if (o.lightIndex < 0 || o.lightIndex > 255)
    return Fail(error, size, "chunk RESC: slot %u has light %d", slot, o.lightIndex);
  // A cursor of 10 stands one past the last of the ten steps and is accepted.
  if (o.programCursor > 10) return Fail(error, size, "chunk RESC: slot %u has program step %u", slot, o.programCursor);
  return CheckObjectIndexes(o, slot, error, size);
}

// Expects the cursor just behind the chunk's length word and leaves it at the next chunk's tag. On
// success resource[] is filled for slots 0 to objects - 1.
bool ParseObjects(ByteCursor* in, uint32_t length, SaveImage* im, char* error, int32_t size) {
  if (length < 8) return Fail(error, size, "chunk RESC: length %u", length);
  im->lodgments = in->U32();
  im->objects = in->U32();
  if (in->Failed()) return Fail(error, size, "chunk RESC: cut short");
  // Bounded before use, since the count sizes the multiplication below and is the limit for writes
  // to resource[].
  if (im->objects > static_cast<uint32_t>(OBJECT_SLOTS))
    return Fail(error, size, "chunk RESC: %u objects, more than the %d slots", im->objects, OBJECT_SLOTS);
  if (im->lodgments > im->objects)
    return Fail(error, size, "chunk RESC: %u lodgments among %u objects", im->lodgments, im->objects);
  // The 8 bytes are the two counts. Three objects give 3 * 1272 + 8 = 3824, and a different length
  // is refused, so the next chunk's tag is looked for in the right place.
  if (length != im->objects * SAVE_OBJECT_RECORD_SIZE + 8)
    return Fail(error, size, "chunk RESC: length %u for %u objects", length, im->objects);
  size_t bytes = size_t{im->objects} * SAVE_OBJECT_RECORD_SIZE;
  if (in->Remaining() < bytes) return Fail(error, size, "chunk RESC: cut short");
  im->records = in->Take(bytes);
  for (uint32_t slot = 0; slot < im->objects; ++slot) {
    const uint8_t* r = im->records + size_t{slot} * SAVE_OBJECT_RECORD_SIZE;
    im->resource[slot] = -1;
    char name[SAVE_TYPE_NAME_SIZE];
    std::memcpy(name, r, sizeof name);
    // The name is used as a C string in the lookup and in the messages below, so it needs its
    // terminator inside the field.
    if (!std::memchr(name, 0, sizeof name)) return Fail(error, size, "chunk RESC: slot %u has no type name end", slot);
    PlacementRecord p;
    ObjectRecord o;
    // Copied out instead of read through a cast pointer, because a record may lie at an unaligned
    // address in the buffer.
    std::memcpy(&p, r + RECORD_PLACEMENT_AT, sizeof p);
    std::memcpy(&o, r + RECORD_OBJECT_AT, sizeof o);
    ByteCursor h(r + RECORD_HANDLERS_AT, 4 * HANDLER_FIELDS);
    for (int32_t k = 0; k < HANDLER_FIELDS; ++k) {
      int32_t index = h.I32();
      if (index < -1 || index > 254) return Fail(error, size, "chunk RESC: slot %u has handler index %d", slot, index);
    }
    if (!CheckObjectFields(p, o, slot, error, size)) return false;
    // Lodgments and free slots keep resource -1, which makes ApplyImage leave their image
    // references at none.
    if (slot < im->lodgments || p.graphicWord == GRAPHIC_FREE) continue;
    // The saved number only tells that the slot has a resource; which one is decided by the name.
    // A resource saved as number 12 that now stands at 15 loads as 15.
    if (o.resourceIndex != -1) {
      if (!KnownResource(name, &im->resource[slot]))
        return Fail(error, size, "chunk RESC: slot %u names unknown resource \"%s\"", slot, name);
    } else if (o.linkParentResource >= 0 && o.linkNumber >= 1) {
      int32_t r2 = -1;
      if (!KnownResource(name, &r2))
        return Fail(error, size, "chunk RESC: link slot %u names unknown resource \"%s\"", slot, name);
      // linkNumber counts from 1, so a parent with 4 links accepts parts 1 to 4. ApplyImage
      // subtracts 1 when it asks for the part's image.
      if (o.linkNumber > gResources[r2].linkCount)
        return Fail(error, size, "chunk RESC: link slot %u is part %d of \"%s\", which has %d", slot, o.linkNumber, name,
                    gResources[r2].linkCount);
      im->resource[slot] = r2;
    }
  }
  return true;
}

// base must be the start of the bytes the cursor in runs over, since the body's address is worked
// out from the cursor's position.
bool ParseCommands(ByteCursor* in, const uint8_t* base, uint32_t length, SaveImage* im, char* error, int32_t size) {
  const uint8_t* body = base + in->Tell() - 4;  // the length word belongs to the body
  uint32_t count = in->U32();
  if (in->Failed()) return Fail(error, size, "chunk COMD: cut short");
  if (count > SAVE_COMMAND_LIMIT) return Fail(error, size, "chunk COMD: %u queued commands", count);
  // The 4 bytes are the count word. An empty queue has length 4, and its body with the length word
  // in front is 8 bytes, which is what commandBytes then holds.
  if (length != count * SAVE_COMMAND_SIZE + 4) return Fail(error, size, "chunk COMD: length %u for %u commands", length, count);
  size_t bytes = size_t{count} * SAVE_COMMAND_SIZE;
  if (in->Remaining() < bytes) return Fail(error, size, "chunk COMD: cut short");
  in->Skip(bytes);
  im->commands = body;
  im->commandBytes = length + 4;
  return true;
}

// A script path the loader will open: under the data folder's script tree,
// a .kws file, with no step out of it.
bool SafeScriptPath(const char* path) {
  if (path[0] == 0) return true;
  // The closing backslash is part of the ten characters compared, so a neighbouring folder such as
  // DATA\SBMSX differs at the tenth and is refused.
  if (!SameNoCase(path, "DATA\\SBMS\\", 10)) return false;
  size_t n = std::strlen(path);
  if (n < 4 || !SameNoCase(path + n - 4, ".kws", 4)) return false;
  // Two dots are refused anywhere, even inside a file name such as a..kws. The backslash is the
  // one separator accepted.
  if (std::strstr(path, "..") || std::strchr(path, '/') || std::strchr(path, ':')) return false;
  for (const char* p = path; *p; ++p)
    if (static_cast<uint8_t>(*p) < 32) return false;
  return true;
}

// The closing chunk "SUMS" follows DATA, outside the chunks the game's own
// readers know (they stop at DATA): the generator's state, so a loaded game
// draws the numbers the saved one would have drawn, and a checksum over every
// byte before it, so a file damaged on the disk is refused rather than played.
constexpr size_t SUMS_CHUNK_SIZE = 16;

// The product wraps at 32 bits, which belongs to the hash. Saving and loading must run it over the
// same bytes in the same order.
uint32_t SaveChecksum(const uint8_t* bytes, size_t size) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 16777619u;
  return h;
}

bool ParseSums(const uint8_t* bytes, size_t size, size_t at, SaveImage* im, char* error, int32_t errorSize) {
  im->haveRandom = false;
  // A save that ends right after DATA is accepted without a checksum test, and haveRandom stays
  // false.
  if (at == size) return true;
  ByteCursor in(bytes + at, size - at);
  // The 16 bytes are the tag, the length, the generator's state and the checksum, 4 bytes each.
  // The length word counts only the last two, hence the 8 tested below.
  if (size - at != SUMS_CHUNK_SIZE || !in.TagIs("SUMS"))
    return Fail(error, errorSize, "chunk DATA: %zu bytes after it", size - at);
  const uint32_t length = in.U32();
  const uint32_t random = in.U32();
  const uint32_t sum = in.U32();
  if (length != 8) return Fail(error, errorSize, "chunk SUMS: length %u", length);
  // Leaves out the last 4 bytes, the checksum itself, but takes in the SUMS tag, its length and
  // the generator's state, just as EncodeSaveGame does.
  const uint32_t want = SaveChecksum(bytes, size - 4);
  if (sum != want) return Fail(error, errorSize, "chunk SUMS: checksum %08x, the bytes give %08x", sum, want);
  im->haveRandom = true;
  im->randomState = random;
  return true;
}

// Changes no game table: its results go to im and error, so after a false the game can go on as it
// was. The size limit comes first and the checksum last.
bool ParseSave(const uint8_t* bytes, size_t size, SaveImage* im, char* error, int32_t errorSize) {
  if (size > SAVE_FILE_LIMIT) return Fail(error, errorSize, "the file is %zu bytes", size);
  if (size < SAVE_HEADER_SIZE) return Fail(error, errorSize, "header: cut short");
  std::memcpy(&im->header, bytes, SAVE_HEADER_SIZE);
  const SaveFileHeader& h = im->header;
  if (h.headerLength != SAVE_HEADER_SIZE) return Fail(error, errorSize, "header: length %u", h.headerLength);
  if (h.version != SAVE_VERSION) return Fail(error, errorSize, "header: version %u", h.version);
  if (h.skirmish > 1) return Fail(error, errorSize, "header: skirmish flag %u", h.skirmish);
  if (!std::memchr(h.description, 0, sizeof h.description)) return Fail(error, errorSize, "header: description has no end");
  // The save is laid over the mission already loaded, so its objects fit only that mission's
  // resources.
  if (h.mission != static_cast<uint8_t>(gCurrentMission))
    return Fail(error, errorSize, "header: saved in mission %u, not mission %d", h.mission, gCurrentMission);
  ByteCursor in(bytes + SAVE_HEADER_SIZE, size - SAVE_HEADER_SIZE);
  bool haveObjects = false, haveCommands = false;
  // RESC and COMD may come in either order, but each at most once: a second one matches no branch
  // and is refused as an unknown chunk. DATA ends the loop, so a chunk between DATA and SUMS is
  // not looked for.
  for (;;) {
    char tag[5] = {};
    in.Bytes(tag, 4);
    uint32_t length = in.U32();
    if (in.Failed()) return Fail(error, errorSize, "chunk after %s: cut short", haveCommands ? "COMD" : "RESC");
    if (std::memcmp(tag, "RESC", 4) == 0 && !haveObjects) {
      if (!ParseObjects(&in, length, im, error, errorSize)) return false;
      haveObjects = true;
    } else if (std::memcmp(tag, "COMD", 4) == 0 && !haveCommands) {
      if (!ParseCommands(&in, bytes + SAVE_HEADER_SIZE, length, im, error, errorSize)) return false;
      haveCommands = true;
    } else if (std::memcmp(tag, "DATA", 4) == 0) {
      if (length != SAVE_DATA_SIZE) return Fail(error, errorSize, "chunk DATA: length %u", length);
      if (in.Remaining() < SAVE_DATA_SIZE) return Fail(error, errorSize, "chunk DATA: cut short");
      im->data = in.Take(SAVE_DATA_SIZE);
      break;
    } else {
      // An unknown tag may be arbitrary bytes; the unprintable ones become question marks so the
      // message stays readable.
      for (char& c : tag)
        if (c && (c < 32 || c > 126)) c = '?';
      return Fail(error, errorSize, "chunk \"%s\": not a chunk of a save game", tag);
    }
  }
  if (!haveObjects) return Fail(error, errorSize, "chunk RESC: missing");
  // The cursor started behind the header, so the header size turns its position into an offset in
  // the file.
  const size_t dataEnd = SAVE_HEADER_SIZE + in.Tell();
  char why[200];
  if (!CheckSaveBlocks(im->data, why, sizeof why)) return Fail(error, errorSize, "chunk DATA: %s", why);
  // The script paths the loader will compile again.
  const uint8_t* paths = im->data;
  const uint8_t* flags = im->data;
  // Adds up the sizes of blocks 0 to 73, which puts paths at block 74 and, one block further,
  // flags at block 75. These numbers are tied to the order of gSaveBlocks and must move with it.
  for (int32_t i = 0; i < 74; ++i) paths += gSaveBlocks[i].size;
  flags = paths + gSaveBlocks[74].size;
  // Only slots flagged as used are tested, the same ones ApplyImage compiles again; a leftover
  // path in an unused slot refuses nothing.
  for (int32_t s = 0; s < VADA_SLOT_COUNT; ++s) {
    uint32_t used;
    std::memcpy(&used, flags + 4 * s, 4);
    const char* path = reinterpret_cast<const char*>(paths + s * VADA_PATH_SIZE);
    if (used && !SafeScriptPath(path))
      return Fail(error, errorSize, "chunk DATA: block 74: script path of slot %d lies outside the script folders", s);
  }
  // Last, so a file changed on purpose is refused for what it holds.
  return ParseSums(bytes, size, dataEnd, im, error, errorSize);
}

// Nothing below fails: the image has been checked whole.
void ApplyImage(const SaveImage& im) {
  // Copied before ReadSaveBlocks overwrites the settings, so the fields to keep can be put back
  // afterwards.
  const GameSettings kept = gSettings;
  ClearQueuedCommands();
  FreeAllVadaScripts();
  // The loop below writes slots 0 to objects - 1 only; the slots after them keep what this call
  // leaves there.
  ClearObjectTables();
  for (uint32_t slot = 0; slot < im.objects; ++slot) {
    const uint8_t* r = im.records + size_t{slot} * SAVE_OBJECT_RECORD_SIZE;
    PlacementRecord& p = gPlacements[slot];
    ObjectRecord& o = gObjects[slot];
    std::memcpy(&p, r + RECORD_PLACEMENT_AT, sizeof p);
    std::memcpy(&o, r + RECORD_OBJECT_AT, sizeof o);
    SyncObjectGridNext(static_cast<int32_t>(slot));
    // Handlers travel as table indexes and references are re-derived, in
    // every slot: the saved words of the record mean nothing here.
    ByteCursor h(r + RECORD_HANDLERS_AT, 4 * HANDLER_FIELDS);
    for (int32_t k = 0; k < HANDLER_FIELDS; ++k) {
      // Read before any of the branches, so the continue below cannot leave the cursor one index
      // behind for the next handler.
      int32_t index = h.I32();
      BehaviourHandlerId* field = HandlerField(o, k);
      // A handler outside the table keeps its fixed id in the record's word,
      // taken only when the saved index is the one that handler travels as.
      if (p.graphicWord == GRAPHIC_FREE) *field = HANDLER_NONE;
      else if (IsExtraHandler(*field) && FindHandlerIndex(*field) == index) continue;
      else *field = HandlerFromSavedIndex(index);
    }
    // Starts from none for each slot; the end of the loop sets real references where a resource
    // was found.
    o.imageRef = IMAGE_REF_NONE;
    o.companionRef = IMAGE_REF_NONE;
    // The path cache and its requests are not saved: a unit that followed a
    // cached path or waited for one plans again rather than take whatever
    // path later lands in that cache slot.
    o.pathState = 0;
    const int32_t res = im.resource[slot];
    if (res < 0) continue;
    // This word still holds the saved number, and only whether it is -1 counts: a slot with its
    // own resource gets the main and companion images, a link part gets its image from the parent.
    if (o.resourceIndex != -1) {
      o.resourceIndex = res;
      o.imageRef = IMAGE_REF_MAIN;
      o.companionRef = IMAGE_REF_COMPANION;
    } else {
      o.linkParentResource = res;
      o.imageRef = LinkImageRef(o.linkNumber - 1);
    }
  }
  gPopupMessagePending = 0;
  gCreateMode = 0;
  if (im.commands) {
    uint32_t used = 0;
    char why[160];
    ReadQueuedCommandsChunk(im.commands, im.commandBytes, &used, why, sizeof why);
  }
  // Must come before the loop over the scripts, as it fills gSavedScriptSlots. The object counts
  // are set after it, so the values from RESC stand whatever the blocks wrote.
  ReadSaveBlocks(im.data);
  if (im.haveRandom) gRandomState = im.randomState;
  gLodgmentCount = static_cast<int32_t>(im.lodgments);
  gObjectCount = static_cast<int32_t>(im.objects);
  // What belongs to this machine and this player, not to the saved game.
  std::memcpy(gSettings.score, kept.score, sizeof kept.score);
  std::memcpy(gSettings.won, kept.won, sizeof kept.won);
  std::memcpy(gSettings.endedWithoutVictory, kept.endedWithoutVictory, sizeof kept.endedWithoutVictory);
  gSettings.nextUsMission = kept.nextUsMission;
  gSettings.nextIlaMission = kept.nextIlaMission;
  gSettings.options.hardware3D = kept.options.hardware3D;
  gSettings.options.resolution = kept.options.resolution;
  // Each script goes back into its own slot, compiled again from its file.
  for (int32_t s = 0; s < VADA_SLOT_COUNT; ++s) {
    if (gSavedScriptSlots[s] == 0) continue;
    // Holds the slot plus 1, so slot 0 is forced with 1 and 0 means no forcing. It is cleared
    // after each compile so that later compiles are not steered into this slot.
    gVadaForcedSlot = s + 1;
    CompileVadaScript(OBJECT_SLOTS - 1);
    gVadaForcedSlot = 0;
  }
}

}  // namespace

// A negative slot names the temporary save. Slots count from 0 but files from 1: slot 0 is
// game01.sav and slot 11 is game12.sav.
void SaveFilePath(int32_t slot, char* out, int32_t size) {
  if (slot < 0) std::snprintf(out, size, "%s\\tempsave.sav", SAVE_FOLDER);
  else std::snprintf(out, size, "%s\\game%02d.sav", SAVE_FOLDER, slot + 1);
}

// Leaves the path in the shared line gTextLine, where the next text written there replaces it.
void FormatSaveFileName(int32_t slot) { SaveFilePath(slot, gTextLine, sizeof gTextLine); }

void EncodeSaveGame(const SaveFileHeader& header, std::vector<uint8_t>* out) {
  out->clear();
  const int32_t objects = ObjectLoopEnd();
  // Capped so that lodgments never exceed objects; ParseObjects refuses a file where they do.
  const int32_t lodgments = std::min(FirstDynamicSlot(), objects);
  out->reserve(SAVE_HEADER_SIZE + 16 + size_t(objects) * SAVE_OBJECT_RECORD_SIZE + 12 +
               size_t(gQueuedCommandCount > 0 ? gQueuedCommandCount : 0) * SAVE_COMMAND_SIZE + 8 + SAVE_DATA_SIZE);
  const uint8_t* head = reinterpret_cast<const uint8_t*>(&header);
  // Writes no more than the header's own length says, but the reader accepts only the full
  // SAVE_HEADER_SIZE, so headerLength must be set to that before the call.
  out->insert(out->end(), head, head + std::min<int32_t>(header.headerLength, SAVE_HEADER_SIZE));
  ByteWriter w(out);
  w.Bytes("RESC", 4);
  w.U32(static_cast<uint32_t>(objects) * SAVE_OBJECT_RECORD_SIZE + 8);
  w.U32(static_cast<uint32_t>(lodgments));
  w.U32(static_cast<uint32_t>(objects));
  for (int32_t slot = 0; slot < objects; ++slot) {
    // Zeroed first, so the bytes after a short name are the same in each save. A name too long for
    // the field is cut and keeps its terminator.
    char name[SAVE_TYPE_NAME_SIZE] = {};
    std::snprintf(name, sizeof name, "%s", TypeName(slot));
    w.Bytes(name, sizeof name);
    w.Bytes(&gPlacements[slot], sizeof(PlacementRecord));
    // Works on a copy, because the handler words and image references are blanked for the file
    // while the live object still needs them.
    ObjectRecord o = gObjects[slot];
    const bool free = gPlacements[slot].graphicWord == GRAPHIC_FREE;
    int32_t index[HANDLER_FIELDS];
    for (int32_t k = 0; k < HANDLER_FIELDS; ++k) {
      // The index is taken before the word is blanked below; the other way round each handler
      // would be looked up as 0. Free slots get -1.
      index[k] = free ? -1 : FindHandlerIndex(*HandlerField(o, k));
      // Only the fixed ids of the handlers outside the table stay in the word.
      if (free || !IsExtraHandler(*HandlerField(o, k))) *HandlerField(o, k) = 0;
    }
    o.imageRef = o.companionRef = 0;
    w.Bytes(&o, sizeof o);
    for (int32_t v : index) w.I32(v);
  }
  // Only the tag is written here; the call after it supplies the length word and the count.
  w.Bytes("COMD", 4);
  WriteQueuedCommandsChunk(out);
  ByteWriter d(out);
  d.Bytes("DATA", 4);
  d.U32(SAVE_DATA_SIZE);
  size_t at = out->size();
  // Growing the vector can move its bytes, so the position is kept as an offset and the pointer is
  // taken after the resize.
  out->resize(at + SAVE_DATA_SIZE);
  WriteSaveBlocks(out->data() + at);
  ByteWriter sums(out);
  sums.Bytes("SUMS", 4);
  sums.U32(8);
  sums.U32(gRandomState);
  // The checksum is worked out before its own 4 bytes are appended, so it covers everything from
  // the header through the generator's state.
  sums.U32(SaveChecksum(out->data(), out->size()));
}

bool WriteSaveGame(int32_t slot, const SaveFileHeader& header) {
  char path[SAVE_PATH_SIZE], temp[SAVE_PATH_SIZE + 8];
  SaveFilePath(slot, path, sizeof path);
  // The temporary file lies beside the save, in the same folder, so the rename does not have to
  // cross to another drive.
  std::snprintf(temp, sizeof temp, "%s.new", path);
  std::vector<uint8_t> bytes;
  EncodeSaveGame(header, &bytes);
  OsMakeFolders(SAVE_FOLDER);
  bool ok = false;
  if (FILE* f = OpenOwnFile(temp, "wb")) {
    size_t n = bytes.size();
    if (gSaveWriteStopAfter != 0 && gSaveWriteStopAfter < n) n = gSaveWriteStopAfter;
    // The second comparison makes a deliberately shortened write fail even when all the requested
    // bytes arrived.
    ok = std::fwrite(bytes.data(), 1, n, f) == n && n == bytes.size();
    // Every byte on the disk before the rename, so a crash leaves either
    // the old save or the whole new one.
    if (!OsFlushFileToDisk(f)) ok = false;
    // Closed whatever happened before, and ahead of the rename, since Windows as a rule will not
    // rename a file that is still open. Buffered data can still fail to be written here, so the
    // result counts too.
    if (std::fclose(f) != 0) ok = false;
    // Only a whole file replaces the old save.
    if (ok) ok = OsRenameFile(temp, path);
  }
  // Runs after failures as well, because the temporary file may have changed the folder by then.
  OsForgetFolderListings();
  if (!ok) {
    TraceEvent("save-failed %s", path);
    if (gSaveWriteStopAfter == 0)
      ShowTimedPanel(LookUpMessage("Warning:\nDovrak encountered an error while trying to save the file.", 0));
    return false;
  }
  TraceEvent("file-saved %s objects %d", path, ObjectLoopEnd());
  WriteStateDumpCopy("saved");
  return true;
}

// On false the game's tables are as they were and error holds the reason. On true the whole saved
// state is in place, scripts compiled again included.
bool ApplySaveGame(const uint8_t* bytes, size_t size, const char* name, char* error, int32_t errorSize) {
  static SaveImage im;
  (void)name;
  if (!ParseSave(bytes, size, &im, error, errorSize)) return false;
  ApplyImage(im);
  return true;
}

bool ReadSaveGame(int32_t slot) {
  char path[SAVE_PATH_SIZE];
  SaveFilePath(slot, path, sizeof path);
  // Kept from one load to the next: a buffer grown afresh for every load
  // costs more in new pages than the whole parse.
  static std::vector<uint8_t> bytes;
  bytes.clear();
  bool read = false;
  if (FILE* f = OpenOwnFile(path, "rb")) {
    uint8_t buffer[65536];
    size_t n;
    // Stops soon after the limit is passed, so a huge file costs at most the limit plus one
    // 65536-byte buffer. What was read is then over the limit and ParseSave refuses it by its
    // size.
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0 && bytes.size() <= SAVE_FILE_LIMIT)
      bytes.insert(bytes.end(), buffer, buffer + n);
    // An empty file counts as read; ParseSave then refuses it as having its header cut short. The
    // warning below is for files that could not be opened or read, and Refuse is for those with
    // bad contents.
    read = !std::ferror(f);
    std::fclose(f);
  }
  if (!read) {
    TraceEvent("load-failed %s", path);
    ShowTimedPanel(LookUpMessage("Warning:\nDovrak encountered an error while trying to load the file.", 0));
    return false;
  }
  char error[256];
  if (!ApplySaveGame(bytes.data(), bytes.size(), path, error, sizeof error)) {
    Refuse(path, error);
    return false;
  }
  TraceEvent("file-loaded %s objects %d", path, gObjectCount);
  WriteStateDumpCopy("loaded");
  return true;
}

// Reads the header alone and checks neither version nor mission, so true means no more than that
// enough bytes were there. A missing file leaves the header all zero.
bool ReadSaveFileHeader(int32_t slot, SaveFileHeader* header) {
  char path[SAVE_PATH_SIZE];
  SaveFilePath(slot, path, sizeof path);
  std::memset(header, 0, sizeof *header);
  FILE* f = OpenOwnFile(path, "rb");
  if (!f) return false;
  bool ok = std::fread(header, 1, SAVE_HEADER_SIZE, f) == SAVE_HEADER_SIZE;
  std::fclose(f);
  // Ends the description even when the file is damaged or short, so it can be shown as a string.
  header->description[SAVE_DESCRIPTION_SIZE - 1] = 0;
  return ok;
}

// Takes the chunks in the fixed order RESC, COMD, DATA that EncodeSaveGame writes and does not
// look at their tags, so it suits files written in that order. The offsets point at the tags and
// count from the start of the file.
bool FindSaveChunks(const uint8_t* bytes, size_t size, SaveChunkOffsets* out) {
  ByteCursor in(bytes, size);
  in.Skip(SAVE_HEADER_SIZE);
  size_t* where[3] = {&out->resc, &out->comd, &out->data};
  for (size_t* w : where) {
    *w = in.Tell();
    in.Skip(4);
    uint32_t length = in.U32();
    in.Skip(length);
    if (in.Failed()) return false;
  }
  out->end = in.Tell();
  // True when nothing follows DATA or exactly one SUMS chunk does. The size is compared first, so
  // the tag is read only when its bytes exist.
  return out->end == size || (out->end + SUMS_CHUNK_SIZE == size && std::memcmp(bytes + out->end, "SUMS", 4) == 0);
}

void ReadPendingSaveGame() {
  // 0 means no request. Positive requests are the slot plus 2: 2 loads slot 0 (game01.sav), and 1
  // gives -1, the temporary save. Negative values pass through unchanged and also name the
  // temporary save.
  if (gLoadRequest != 0) ReadSaveGame(gLoadRequest > 0 ? gLoadRequest - 2 : gLoadRequest);
}
