/*
 * Turns the mission's state into one fixed-size run of bytes and back. gSaveBlocks lists the
 * blocks in their stored order; each is either a table copied as raw bytes or a write and read
 * pair, and many carry a check. Writing, checking and reading walk the same list, so a block's
 * offset is the sum of the sizes before it, and resizing or moving one entry shifts all that
 * follow. ReadSaveBlocks tests nothing and writes straight into the live tables, so
 * CheckSaveBlocks has to pass on the same bytes first.
 */
#include "shell/save_blocks.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "mission/blocks/build_lists.h"
#include "mission/blocks/mission_packages.h"
#include "mission/skirmish_setup.h"
#include "mission/triggers/trigger_records.h"
#include "mission/scripts/vada_code.h"
#include "mission/scripts/vada_interpreter.h"
#include "mission/scripts/vada_slots.h"
#include "net/net_services.h"
#include "render/lights.h"
#include "render/view_transform.h"
#include "shell/mission/camera_keys.h"
#include "shell/panels/deploy_panel.h"
#include "shell/game_options.h"
#include "shell/mission/mission_frame.h"
#include "shell/mission/mission_interface.h"
#include "shell/panels/panel_displays.h"
#include "shell/settings.h"
#include "shell/shell_globals.h"
#include "shell/mission/waypoint_store.h"
#include "units/air/runway_slots.h"
#include "units/statistics.h"
#include "units/unit_services.h"
#include "world/map/damaged_tiles.h"
#include "world/deliveries.h"
#include "world/objects/objects.h"
#include "world/objects/object_remove.h"
#include "world/orders/issue_order.h"
#include "world/orders/order_interface.h"
#include "world/orders/order_lists.h"
#include "world/objects/resource_record.h"
#include "world/map/sector_store.h"
#include "world/orders/selection.h"
#include "world/map/tile_store.h"
#include "world/paths/waypoint_lists.h"
#include "world/world_tick.h"

// Raw blocks are the tables' own bytes, which are the file's little-endian
// layout only on a little-endian machine.
static_assert(std::endian::native == std::endian::little);

// Filled by ReadCodeFlags with one word per script slot; the 256 words are exactly the block's
// 1024 bytes.
uint32_t gSavedScriptSlots[256];

namespace {

// Always returns false, so a check can be written as "test || Why(...)" and the text is made only
// when the test fails. The format must take exactly one int; a text too long for the buffer is
// cut.
bool Why(char* why, int32_t size, const char* format, int32_t value) {
  std::snprintf(why, size, format, value);
  return false;
}

// k counts four-byte words, so k = 3 reads bytes 12 to 15. The copy through memcpy lets the input
// start at any address, which a cast to int32_t* would not.
int32_t Word(const uint8_t* in, int32_t k) {
  int32_t v;
  std::memcpy(&v, in + 4 * k, 4);
  return v;
}

// ---- explicit serialisers

// The skirmish flag of the saved game. The header carries it too and the
// load screen sets the game from there; a zero block (a save that kept none)
// leaves the flag as the header set it.
void WriteSkirmishValue(uint8_t* out) { std::memcpy(out, &gSkirmishGame, 4); }
void ReadSkirmishValue(const uint8_t* in) {
  uint32_t v;
  std::memcpy(&v, in, 4);
  if (v != 0) gSkirmishGame = v;
}

// One byte per list: the waits never exceed 100.
void WriteOrderWaits(uint8_t* out) {
  for (int32_t i = 0; i < ORDER_LIST_ROOM; ++i) {
    int32_t w = gOrderListWait[i];
    // Clamped because a plain cast would wrap: a wait of 300 would be stored as 44.
    out[i] = static_cast<uint8_t>(w < 0 ? 0 : w > 255 ? 255 : w);
  }
}
void ReadOrderWaits(const uint8_t* in) {
  // The bytes are unsigned, so a restored wait lies between 0 and 255 whatever the block holds.
  for (int32_t i = 0; i < ORDER_LIST_ROOM; ++i) gOrderListWait[i] = in[i];
}

// The two arrays of gRunwaySlots are kept in separate blocks. Its tick array has no block of its
// own, which is why ReadRunwayBases also has to set it.
void WriteRunwayAircraft(uint8_t* out) { std::memcpy(out, gRunwaySlots.aircraft, sizeof gRunwaySlots.aircraft); }
void ReadRunwayAircraft(const uint8_t* in) { std::memcpy(gRunwaySlots.aircraft, in, sizeof gRunwaySlots.aircraft); }
void WriteRunwayBases(uint8_t* out) { std::memcpy(out, gRunwaySlots.base, sizeof gRunwaySlots.base); }
// The reservation ticks are not kept: a restored reservation may be used at once.
void ReadRunwayBases(const uint8_t* in) {
  std::memcpy(gRunwaySlots.base, in, sizeof gRunwaySlots.base);
  std::memset(gRunwaySlots.tick, 0, sizeof gRunwaySlots.tick);
}

// The fifth 256-byte block after the four transport-location tables holds
// the last dynamic ids handed out, so that ids of objects dead before the save
// are not handed out again after it.
void WriteDynamicIds(uint8_t* out) { std::memcpy(out, gLastDynamicIds, sizeof gLastDynamicIds); }
// Copies the table's own size, which may be less than the 256-byte block; the rest of the block is
// the zero fill from WriteSaveBlocks.
void ReadDynamicIds(const uint8_t* in) { std::memcpy(gLastDynamicIds, in, sizeof gLastDynamicIds); }

// The MULTICOMMANDS switch of each slot, one bit per slot.
void WriteQueueOrders(uint8_t* out) {
  // Slot 10 is bit 2 of byte 1. Bits are only ever set here, so the result relies on
  // WriteSaveBlocks having zeroed the block beforehand.
  for (int32_t s = 0; s < VADA_SLOT_COUNT; ++s)
    if (gVadaSlots.queueOrders[s] != 0) out[s / 8] |= static_cast<uint8_t>(1u << (s % 8));
}
void ReadQueueOrders(const uint8_t* in) {
  // A switch comes back as 0 or 1, even if it held another nonzero value when it was written.
  for (int32_t s = 0; s < VADA_SLOT_COUNT; ++s) gVadaSlots.queueOrders[s] = (in[s / 8] >> (s % 8)) & 1;
}

// One u32 flag per slot: 1 where the slot held code. Never read back into
// the code pointers; the loader compiles those slots again.
void WriteCodeFlags(uint8_t* out) {
  for (int32_t s = 0; s < VADA_SLOT_COUNT; ++s) {
    // The address itself would mean nothing in another run of the program, so only whether there
    // was one is kept.
    uint32_t flag = gVadaSlots.code[s] != nullptr ? 1u : 0u;
    std::memcpy(out + 4 * s, &flag, 4);
  }
}
void ReadCodeFlags(const uint8_t* in) { std::memcpy(gSavedScriptSlots, in, sizeof gSavedScriptSlots); }

// The encoder decides the layout inside this block. What it writes must fit in the 3248 bytes
// given in gSaveBlocks, since the next block starts right after them and is zeroed next.
void WriteSettings(uint8_t* out) { EncodeSettings(gSettings, out); }
void ReadSettings(const uint8_t* in) { DecodeSettings(in, SETTINGS_FILE_SIZE, &gSettings); }

// The selection panels' words, which the object records do not hold: the
// task force whose name the group panel shows, the class and package the
// resource list shows and its scroll, the target list's scroll and toggle,
// the deploy grid's scroll and the producer it belongs to, and the count of
// game-option rows (block 83 holds all 310 rows, not how many are in use).
// The first word is 1; a block of zeros (a save that kept none of this)
// leaves the words as the mission start set them.
constexpr int32_t PANEL_WORDS_VERSION = 1;
// The order is the stored layout: a word's value times 4 is its byte offset, so PW_LIST_SCROLL,
// with value 5, lies at byte 20. Inserting a word in the middle would make existing saves read
// into the wrong variables.
enum PanelWord : int32_t {
  PW_VERSION, PW_TASK_FORCE, PW_OPTION_ROWS, PW_CYCLE_TYPE, PW_LIST_PACKAGE, PW_LIST_SCROLL,
  PW_TARGET_SCROLL, PW_TARGET_LIST_SHOWN, PW_DEPLOY_SCROLL, PW_DEPLOY_UNIT, PW_COUNT
};
void PutWord(uint8_t* out, int32_t k, int32_t v) { std::memcpy(out + 4 * k, &v, 4); }
// The ten words take 40 of the block's 4096 bytes; the rest stays zero. Each word written here
// needs its line in ReadPanelWords and its range in CheckPanelWords.
void WritePanelWords(uint8_t* out) {
  PutWord(out, PW_VERSION, PANEL_WORDS_VERSION);
  PutWord(out, PW_TASK_FORCE, gCurrentTaskForce);
  PutWord(out, PW_OPTION_ROWS, gGameOptionCount);
  PutWord(out, PW_CYCLE_TYPE, gSelectionCycleType);
  PutWord(out, PW_LIST_PACKAGE, gResourceListPackage);
  PutWord(out, PW_LIST_SCROLL, gResourceListScroll);
  PutWord(out, PW_TARGET_SCROLL, gTargetListScroll);
  PutWord(out, PW_TARGET_LIST_SHOWN, gSelectionListShown);
  PutWord(out, PW_DEPLOY_SCROLL, gDeployScroll);
  PutWord(out, PW_DEPLOY_UNIT, gDeployLastUnit);
}
// The words are assigned as they stand; their ranges are tested only in CheckPanelWords.
void ReadPanelWords(const uint8_t* in) {
  if (Word(in, PW_VERSION) != PANEL_WORDS_VERSION) return;
  gCurrentTaskForce = Word(in, PW_TASK_FORCE);
  gGameOptionCount = Word(in, PW_OPTION_ROWS);
  gSelectionCycleType = Word(in, PW_CYCLE_TYPE);
  gResourceListPackage = Word(in, PW_LIST_PACKAGE);
  gResourceListScroll = Word(in, PW_LIST_SCROLL);
  gTargetListScroll = Word(in, PW_TARGET_SCROLL);
  gSelectionListShown = Word(in, PW_TARGET_LIST_SHOWN);
  gDeployScroll = Word(in, PW_DEPLOY_SCROLL);
  gDeployLastUnit = Word(in, PW_DEPLOY_UNIT);
}

// The players' last reported ticks, factions, phases, states, processor
// figures, missions, colours and start positions, eight words each.
void WriteNetPlayers(uint8_t* out) { std::memcpy(out, gNetPlayers, sizeof gNetPlayers); }
void ReadNetPlayers(const uint8_t* in) { std::memcpy(gNetPlayers, in, sizeof gNetPlayers); }
// Eight four-byte words make 32 bytes a player, so the 128-byte block has room for four players.
static_assert(sizeof(NetPlayer) == 32 && sizeof gNetPlayers <= 128);

// The upgrade levels of sides (players) 1 to 4.
void WriteStrikeLevels(uint8_t* out) { std::memcpy(out, gNuclearStrikes + 1, 16); }
// The 16 bytes are entries 1 to 4, so the copy ends with the table's fifth and last entry. Entry 0
// is neither saved nor changed by a load.
void ReadStrikeLevels(const uint8_t* in) { std::memcpy(gNuclearStrikes + 1, in, 16); }
static_assert(NUCLEAR_STRIKE_ENTRIES == 5);

// ---- checks of the values other code uses as indexes or lengths

bool CheckCount10(const uint8_t* in, char* why, int32_t n) {
  // A count may equal the table size because it is a length; the checks of indexes, such as
  // CheckWaypointListIndex, stop one short of it.
  int32_t v = Word(in, 0);
  return (v >= 0 && v <= TRIGGER_TABLE_SIZE) || Why(why, n, "count %d", v);
}
bool CheckWaypointCount(const uint8_t* in, char* why, int32_t n) {
  int32_t v = Word(in, 0);
  return (v >= 0 && v <= WAYPOINT_LIST_POINTS) || Why(why, n, "count %d", v);
}
bool CheckWaypointListIndex(const uint8_t* in, char* why, int32_t n) {
  int32_t v = Word(in, 0);
  return (v >= 0 && v < WAYPOINT_LIST_SLOTS) || Why(why, n, "index %d", v);
}
// -1 passes as "no object"; any other value must be a real slot.
bool CheckSlotOrNone(const uint8_t* in, char* why, int32_t n) {
  int32_t v = Word(in, 0);
  return (v >= -1 && v < OBJECT_SLOTS) || Why(why, n, "slot %d", v);
}
// Unlike a slot, this value may equal OBJECT_SLOTS.
bool CheckSelectionCount(const uint8_t* in, char* why, int32_t n) {
  int32_t v = Word(in, 0);
  return (v >= -1 && v <= OBJECT_SLOTS) || Why(why, n, "count %d", v);
}
bool CheckScriptSet(const uint8_t* in, char* why, int32_t n) {
  int32_t v = Word(in, 0);
  return (v >= 0 && v < 8) || Why(why, n, "script set %d", v);
}
bool CheckSmallValue(const uint8_t* in, char* why, int32_t n) {
  int32_t v = Word(in, 0);
  return (v >= -1 && v <= 255) || Why(why, n, "value %d", v);
}
bool CheckSupplyAmount(const uint8_t* in, char* why, int32_t n) {
  int32_t v = Word(in, 0);
  return (v >= 0 && v <= SUPPLY_AMOUNT_MAX) || Why(why, n, "value %d", v);
}
// A value past 100 would turn supply damage into healing.
bool CheckSupplyDamage(const uint8_t* in, char* why, int32_t n) {
  int32_t v = Word(in, 0);
  return (v >= 0 && v <= SUPPLY_DAMAGE_MAX) || Why(why, n, "value %d", v);
}
// Accepts two forms: version 0 with the other nine words zero, or the current version with each
// word in its range. Bytes past the last word are not looked at.
bool CheckPanelWords(const uint8_t* in, char* why, int32_t n) {
  const int32_t version = Word(in, PW_VERSION);
  if (version == 0) {
    // With version 0 ReadPanelWords ignores the block, so a nonzero word here would be lost
    // without notice; the block is refused instead.
    for (int32_t k = 1; k < PW_COUNT; ++k)
      if (Word(in, k) != 0) return Why(why, n, "word %d set without a version", k);
    return true;
  }
  if (version != PANEL_WORDS_VERSION) return Why(why, n, "version %d", version);
  struct Range {
    int32_t word, low, high;
    const char* what;
  };
  // Both ends are inclusive. The deploy unit is a slot index and so stops at OBJECT_SLOTS - 1,
  // while the number of option rows may equal GAME_OPTION_ROWS. Each text is used as the format
  // for Why and needs its one %d.
  const Range ranges[] = {
      {PW_TASK_FORCE, 0, 8, "task force %d"},
      {PW_OPTION_ROWS, 0, GAME_OPTION_ROWS, "game-option rows %d"},
      {PW_CYCLE_TYPE, 0, 255, "listed class %d"},
      {PW_LIST_PACKAGE, -1, PACKAGE_SLOTS, "listed package %d"},
      {PW_LIST_SCROLL, 0, OBJECT_SLOTS, "resource-list scroll %d"},
      {PW_TARGET_SCROLL, 0, OBJECT_SLOTS, "target-list scroll %d"},
      {PW_TARGET_LIST_SHOWN, 0, 1, "target-list toggle %d"},
      {PW_DEPLOY_SCROLL, 0, BUILD_ENTRY_SLOTS, "deploy scroll %d"},
      {PW_DEPLOY_UNIT, -1, OBJECT_SLOTS - 1, "deploy unit %d"},
  };
  for (const Range& r : ranges) {
    const int32_t v = Word(in, r.word);
    if (v < r.low || v > r.high) return Why(why, n, r.what, v);
  }
  return true;
}
// The sequence stamped into the low 24 bits of a group order's move group.
bool CheckOrderCounter(const uint8_t* in, char* why, int32_t n) {
  int32_t v = Word(in, 0);
  // 0xFFFFFF is the largest value that fits in 24 bits; one more would reach bit 24, outside the
  // sequence's part of the move group.
  return (v >= 0 && v <= 0xFFFFFF) || Why(why, n, "sequence %d", v);
}
// The landing heading a script left for the next shoreside building, -1 none.
bool CheckScriptValue(const uint8_t* in, char* why, int32_t n) {
  int32_t v = Word(in, 0);
  return (v >= -1 && v <= 0xFFFF) || Why(why, n, "heading %d", v);
}
bool CheckSkirmishValue(const uint8_t* in, char* why, int32_t n) {
  int32_t v = Word(in, 0);
  return (v == 0 || v == 1) || Why(why, n, "skirmish flag %d", v);
}
// The player's nation: 0 U.S., 1 I.L.A.
bool CheckOwnSide(const uint8_t* in, char* why, int32_t n) {
  int32_t v = Word(in, 0);
  return (v == 0 || v == 1) || Why(why, n, "nation %d", v);
}
bool CheckNonNegative(const uint8_t* in, char* why, int32_t n) {
  int32_t v = Word(in, 0);
  return v >= 0 || Why(why, n, "value %d", v);
}
// Works on the stored float itself. Infinity and not-a-number fail, and so do the two bounds. The
// message shows the zoom cut to a whole number, so a refused 0.005 is reported as 0.
bool CheckZoom(const uint8_t* in, char* why, int32_t n) {
  float z;
  std::memcpy(&z, in, 4);
  return (std::isfinite(z) && z > 0.01f && z < 100.0f) || Why(why, n, "zoom %d", static_cast<int32_t>(z));
}
// The values are used as indexes into a slot's own stack, so VADA_ID_STACK_SIZE itself is already
// out of range. One bad slot refuses the whole block.
bool CheckIdStackTops(const uint8_t* in, char* why, int32_t n) {
  for (int32_t s = 0; s < VADA_SLOT_COUNT; ++s) {
    int32_t v = Word(in, s);
    if (v < 0 || v >= VADA_ID_STACK_SIZE) return Why(why, n, "stack index %d", v);
  }
  return true;
}
// A return position must lie inside the slot's code words; 0 passes, so a slot whose entry is
// still zero does too.
bool CheckGosubReturns(const uint8_t* in, char* why, int32_t n) {
  for (int32_t s = 0; s < VADA_SLOT_COUNT; ++s) {
    int32_t v = Word(in, s);
    if (v < 0 || v >= VADA_CODE_WORDS) return Why(why, n, "return position %d", v);
  }
  return true;
}
bool CheckPatrolPaths(const uint8_t* in, char* why, int32_t n) {
  for (int32_t s = 0; s < VADA_SLOT_COUNT; ++s) {
    // The count sits at a fixed word inside each slot's part of VADA_PATROL_WORDS words. It counts
    // words, two to a point, so a path of three points has a count of 6 and the limit is twice the
    // number of points.
    int32_t count = Word(in, s * VADA_PATROL_WORDS + VADA_PATROL_COUNT);
    if (count < 0 || count > 2 * VADA_PATROL_POINTS) return Why(why, n, "patrol path words %d", count);
  }
  return true;
}
// Each path must be terminated; the loader rebuilds the path from the
// object's script number and only compares.
bool CheckScriptPaths(const uint8_t* in, char* why, int32_t n) {
  // Each search stays within the slot's own VADA_PATH_SIZE bytes, so a zero in the next slot's
  // path does not count as this one's end.
  for (int32_t s = 0; s < VADA_SLOT_COUNT; ++s)
    if (std::memchr(in + s * VADA_PATH_SIZE, 0, VADA_PATH_SIZE) == nullptr)
      return Why(why, n, "script path of slot %d has no end", s);
  return true;
}
bool CheckCodeFlags(const uint8_t* in, char* why, int32_t n) {
  for (int32_t s = 0; s < VADA_SLOT_COUNT; ++s) {
    int32_t v = Word(in, s);
    // WriteCodeFlags writes nothing but 0 and 1, so any other value means the block is damaged.
    if (v != 0 && v != 1) return Why(why, n, "flag %d", v);
  }
  return true;
}
bool CheckGameOptions(const uint8_t* in, char* why, int32_t n) {
  // All rows are tested, used or not, because the number in use is kept in another block, the
  // panel words. The 40920 bytes are 310 rows of 132, so row 2 starts at byte 264.
  for (int32_t r = 0; r < GAME_OPTION_ROWS; ++r) {
    const uint8_t* row = in + r * sizeof(GameOptionRow);
    if (!std::memchr(row + offsetof(GameOptionRow, typeName), 0, GAME_OPTION_NAME_SIZE) ||
        !std::memchr(row + offsetof(GameOptionRow, settingName), 0, GAME_OPTION_NAME_SIZE))
      return Why(why, n, "row %d has an unterminated name", r);
  }
  return true;
}
bool CheckObjectiveTexts(const uint8_t* in, char* why, int32_t n) {
  // Serves the six objective-text blocks alike; each holds TRIGGER_TABLE_SIZE texts of
  // OBJECTIVE_TEXT_SIZE bytes, and each text must end within its own room.
  for (int32_t k = 0; k < TRIGGER_TABLE_SIZE; ++k)
    if (!std::memchr(in + k * OBJECTIVE_TEXT_SIZE, 0, OBJECTIVE_TEXT_SIZE))
      return Why(why, n, "text %d has no end", k);
  return true;
}
bool CheckDeliveries(const uint8_t* in, char* why, int32_t n) {
  for (int32_t k = 0; k < DELIVERY_SLOTS; ++k) {
    DeliveryRecord d;
    // Copied into a local record so that the fields can be read by name wherever the block starts
    // in memory.
    std::memcpy(&d, in + k * sizeof d, sizeof d);
    // An item of 0 marks an empty record, whose other fields are not looked at.
    if (d.item == 0) continue;
    const bool package = (d.item & DELIVERY_PACKAGE_FLAG) != 0;
    // The flag selects the table and the remaining bits are the index: 12 with the flag is package
    // 12 and is held against PACKAGE_SLOTS, a plain 12 is held against RESOURCE_SLOTS.
    const int32_t index = d.item & ~DELIVERY_PACKAGE_FLAG;
    if (d.item < 0 || index >= (package ? PACKAGE_SLOTS : RESOURCE_SLOTS))
      return Why(why, n, "record %d names a bad item", k);
    // -1 passes as a delivery without a carrier.
    if (d.carrierSlot < -1 || d.carrierSlot >= OBJECT_SLOTS) return Why(why, n, "record %d names a bad carrier", k);
  }
  return true;
}
// Serves both the aircraft and the base block. Here -1 is refused, unlike in CheckSlotOrNone, and
// 0 is accepted. The message gives the position of the entry, not its value.
bool CheckRunwaySlots(const uint8_t* in, char* why, int32_t n) {
  for (int32_t k = 0; k < RUNWAY_SLOT_COUNT; ++k) {
    int32_t v = Word(in, k);
    if (v < 0 || v >= OBJECT_SLOTS) return Why(why, n, "entry %d names a bad slot", k);
  }
  return true;
}
bool CheckKillRing(const uint8_t* in, char* why, int32_t n) {
  for (int32_t k = 0; k < KILLED_STRUCTURE_RING_SLOTS; ++k) {
    int32_t v = Word(in, k);
    // Entries are resource indexes; -1 passes as an entry that names none.
    if (v < -1 || v >= RESOURCE_SLOTS) return Why(why, n, "resource %d", v);
  }
  return true;
}
bool CheckLights(const uint8_t* in, char* why, int32_t n) {
  for (int32_t k = 0; k < LIGHT_TABLE_SLOTS; ++k) {
    // The state is the first word of a light's record. A record is 15 words, or 60 bytes, so the
    // state of light 2 is word 30, and the 15360 bytes hold 256 lights. Changing the record means
    // changing this 15 too.
    int32_t state = Word(in, k * 15);
    if (state < 0 || state > LIGHT_FADE_IN) return Why(why, n, "light state %d", state);
  }
  return true;
}
// The lists of the map's sectors name tiles of the map's own tile set (the
// lists past the sector count are not used).
bool CheckTilePool(const uint8_t* in, char* why, int32_t n) {
  // Reads the current map's sector and tile counts, so the map the save belongs to must be loaded
  // before the check runs. The clamp keeps the loop inside the block whatever gSectorCount holds.
  const int32_t sectors = gSectorCount < 0 ? 0 : gSectorCount > SECTOR_CAPACITY ? SECTOR_CAPACITY : gSectorCount;
  for (int32_t k = 0; k < sectors * SECTOR_TILE_COUNT; ++k) {
    uint16_t t;
    std::memcpy(&t, in + 2 * k, 2);
    // Tile 0 passes even when the tile set is empty; any other number must be below gTileCount.
    if (t != 0 && static_cast<int32_t>(t) >= gTileCount) return Why(why, n, "tile %d outside the tile set", t);
  }
  return true;
}

// Blocks of one table each. A raw block is the table itself, exactly as
// large; the static_assert keeps the two in step.
#define RAW(table, bytes, label) {bytes, static_cast<void*>(&(table)), nullptr, nullptr, nullptr, label}
// The same raw copy as RAW, with a check that looks at the stored bytes before they reach the
// table.
#define RAW_CHECKED(table, bytes, check, label) \
  {bytes, static_cast<void*>(&(table)), nullptr, nullptr, check, label}
// The table pointer is null, which is how the walks know to call the write and read functions. The
// size is the block's room in the file, and a writer may fill less of it.
#define SERIAL(bytes, write, read, check, label) {bytes, nullptr, write, read, check, label}

// These sizes repeat the byte counts given in gSaveBlocks. If one fails, a table's layout has
// changed, and with it the stored format.
static_assert(sizeof gOrderPlan == 4480);
// 582400 is 130 lists of 4480 bytes each, matching the 130 one-byte waits.
static_assert(sizeof gOrderLists == 582400);
// 520 is 130 four-byte words, one for each order list.
static_assert(sizeof gOrderListStep == 520 && sizeof gOrderListTables[0] == 520);
static_assert(sizeof gRunwaySlots.aircraft == 2048 && sizeof gRunwaySlots.base == 2048);
static_assert(sizeof gDeliveries == 73728);
static_assert(sizeof gWaypoints == 128 && sizeof gWaypointLists == 131072);
static_assert(sizeof gSideSupply == 8 && sizeof gSupplyCap == 8 && sizeof gPowerBalance == 8);
static_assert(sizeof gPowerConsumed == 8 && sizeof gPowerProduced == 8);
// The id table may be smaller than its block because it goes through a serialiser; a raw table
// must match its block exactly.
static_assert(sizeof gTransportLocations[0] == 256 && sizeof gLastDynamicIds <= 256);
static_assert(sizeof gPhaseObjectives == 560 && sizeof gDoctrineFlags == 40);
static_assert(sizeof gObjectiveTexts[0] == 10240);
static_assert(sizeof gVadaSlots.registerA == 1024 && sizeof gVadaSlots.idStack == 16384);
static_assert(sizeof gVadaSlots.patrolPath == 35840 && sizeof gVadaSlots.sourcePath == 131072);
static_assert(sizeof gAssetCounts == 400);
static_assert(sizeof gLights == 15360);
static_assert(sizeof gSectorTilePool == 409600);
static_assert(sizeof gGameOptions == 40920);
static_assert(sizeof gKilledStructureRing.resources == 128);
static_assert(sizeof gCameraZoom == 4 && sizeof gZoomTarget == 4 && sizeof gTileAnimationFrames == 4);

}  // namespace

// The order is the layout of the saved data, and a block's position, counted from 0, is the number
// CheckSaveBlocks reports. The walks stop at the first size of 0, so the closing entry must stay
// last and no real block may be empty.
constexpr SaveBlock gSaveBlocks[SAVE_BLOCK_COUNT + 1] = {
    RAW(gOrderPlan, 4480, "order plan"),
    RAW(gTransportOrderBuffer, 4480, "order buffer of the transport orders"),
    RAW(gOrderBuffer, 4480, "order buffer of the orders"),
    RAW(gOrderLists, 582400, "order lists"),
    RAW(gOrderListStep, 520, "order-list steps"),
    RAW(gOrderListTables[0], 520, "order-list table 1"),
    SERIAL(130, WriteOrderWaits, ReadOrderWaits, nullptr, "order-list waits"),
    RAW(gOrderListTables[1], 520, "order-list table 2"),
    RAW(gOrderListTables[2], 520, "order-list table 3"),
    RAW(gOrderListTables[3], 520, "order-list table 4"),
    RAW(gOrderListTables[4], 520, "order-list table 5"),
    RAW_CHECKED(gGroupOrderSeq, 4, CheckOrderCounter, "order counter"),
    RAW(gTileAnimationFrames, 4, "tile-animation frames"),
    SERIAL(2048, WriteRunwayAircraft, ReadRunwayAircraft, CheckRunwaySlots, "runway aircraft"),
    SERIAL(2048, WriteRunwayBases, ReadRunwayBases, CheckRunwaySlots, "runway bases"),
    RAW_CHECKED(gDeliveries, 73728, CheckDeliveries, "deliveries"),
    RAW_CHECKED(gWaypointCount, 4, CheckWaypointCount, "waypoint count"),
    RAW(gWaypoints, 128, "waypoints"),
    RAW_CHECKED(gWaypointListWriteIndex, 4, CheckWaypointListIndex, "waypoint-list index"),
    RAW(gWaypointLists, 131072, "waypoint lists"),
    RAW(gSideSupply, 8, "side supply"),
    RAW(gSupplyCap, 8, "supply cap"),
    RAW(gPowerBalance, 8, "balance"),
    RAW(gPowerConsumed, 8, "balance load"),
    RAW(gPowerProduced, 8, "balance gain"),
    RAW(gTransportLocations[0], 256, "transport locations 1"),
    RAW(gTransportLocations[1], 256, "transport locations 2"),
    RAW(gTransportLocations[2], 256, "transport locations 3"),
    RAW(gTransportLocations[3], 256, "transport locations 4"),
    SERIAL(256, WriteDynamicIds, ReadDynamicIds, nullptr, "dynamic ids"),
    RAW(gPhaseObjectives, 560, "phase objectives"),
    RAW(gDoctrineFlags, 40, "doctrine flags"),
    RAW_CHECKED(gObjectiveTexts[0], 10240, CheckObjectiveTexts, "objective texts 1"),
    RAW_CHECKED(gObjectiveTexts[1], 10240, CheckObjectiveTexts, "objective texts 2"),
    RAW_CHECKED(gObjectiveTexts[2], 10240, CheckObjectiveTexts, "objective texts 3"),
    RAW_CHECKED(gObjectiveTexts[3], 10240, CheckObjectiveTexts, "objective texts 4"),
    RAW_CHECKED(gObjectiveTexts[4], 10240, CheckObjectiveTexts, "objective texts 5"),
    RAW_CHECKED(gObjectiveTexts[5], 10240, CheckObjectiveTexts, "objective texts 6"),
    RAW_CHECKED(gCameraZoom, 4, CheckZoom, "camera zoom"),
    RAW_CHECKED(gZoomTarget, 4, CheckZoom, "zoom target"),
    RAW(gCameraX, 4, "camera x"),
    RAW(gCameraY, 4, "camera y"),
    RAW_CHECKED(gPhaseObjectiveCount, 4, CheckCount10, "phase objective count"),
    RAW_CHECKED(gLoseTriggerCount, 4, CheckCount10, "lose trigger count"),
    RAW_CHECKED(gWinTriggerCount, 4, CheckCount10, "win trigger count"),
    RAW(gVadaSlots.loopCounter, 1024, "script loop counters"),
    RAW(gVadaSlots.registerA, 1024, "script registers A"),
    RAW(gVadaSlots.registerB, 1024, "script registers B"),
    RAW(gVadaSlots.registerASide, 1024, "sides of registers A"),
    RAW(gVadaSlots.registerBSide, 1024, "sides of registers B"),
    RAW(gVadaSlots.foundX, 1024, "script found x"),
    RAW(gVadaSlots.foundY, 1024, "script found y"),
    RAW_CHECKED(gVadaSlots.gosubReturn, 1024, CheckGosubReturns, "script GOSUB returns"),
    RAW(gVadaSlots.idStack, 16384, "script ID stacks"),
    RAW_CHECKED(gVadaSlots.idStackTop, 1024, CheckIdStackTops, "script ID stack indexes"),
    RAW_CHECKED(gVadaSlots.patrolPath, 35840, CheckPatrolPaths, "script patrol paths"),
    SERIAL(128, WriteQueueOrders, ReadQueueOrders, nullptr, "script MULTICOMMANDS switches"),
    RAW_CHECKED(gShoreLandingHeading, 4, CheckScriptValue, "script value"),
    RAW_CHECKED(gSkirmishScriptSet, 4, CheckScriptSet, "skirmish script set"),
    SERIAL(4, WriteSkirmishValue, ReadSkirmishValue, CheckSkirmishValue, "skirmish value"),
    RAW(gAssetCounts[0], 40, "asset counter 1"),
    RAW(gAssetCounts[1], 40, "asset counter 2"),
    RAW(gAssetCounts[2], 40, "asset counter 3"),
    RAW(gAssetCounts[3], 40, "asset counter 4"),
    RAW(gAssetCounts[4], 40, "asset counter 5"),
    RAW(gAssetCounts[5], 40, "asset counter 6"),
    RAW(gAssetCounts[6], 40, "asset counter 7"),
    RAW(gAssetCounts[7], 40, "asset counter 8"),
    RAW(gAssetCounts[8], 40, "asset counter 9"),
    RAW(gAssetCounts[9], 40, "asset counter 10"),
    RAW_CHECKED(gLights, 15360, CheckLights, "lights"),
    RAW_CHECKED(gSectorTilePool, 409600, CheckTilePool, "sector tile lists"),
    RAW(gMissionTicks, 4, "mission ticks"),
    SERIAL(4096, WritePanelWords, ReadPanelWords, CheckPanelWords, "selection panel words"),
    RAW_CHECKED(gVadaSlots.sourcePath, 131072, CheckScriptPaths, "script source paths"),
    SERIAL(1024, WriteCodeFlags, ReadCodeFlags, CheckCodeFlags, "script slots in use"),
    SERIAL(3248, WriteSettings, ReadSettings, nullptr, "settings"),
    RAW_CHECKED(gMultiSelection, 4, CheckSelectionCount, "multiple selection"),
    RAW_CHECKED(gSelectedObject, 4, CheckSlotOrNone, "selected object"),
    RAW_CHECKED(gLocalPlayerId, 4, nullptr, "local player id"),
    SERIAL(128, WriteNetPlayers, ReadNetPlayers, nullptr, "network players"),
    RAW_CHECKED(gSupplyDamageOption, 4, CheckSupplyDamage, "SUPPLY_DAMAGE"),
    RAW_CHECKED(gSupplyAmountOption, 4, CheckSupplyAmount, "SUPPLY_AMOUNT"),
    RAW_CHECKED(gGameOptions, 40920, CheckGameOptions, "game options"),
    RAW_CHECKED(gStartClock, 4, CheckNonNegative, "mission countdown"),
    RAW(gVadaSlots.slotFlags, 1024, "script slot flags"),
    RAW_CHECKED(gOwnNation, 4, CheckOwnSide, "own side"),
    RAW_CHECKED(gKilledStructureRing.resources, 128, CheckKillRing, "kill table"),
    SERIAL(16, WriteStrikeLevels, ReadStrikeLevels, nullptr, "side upgrade levels"),
    RAW_CHECKED(gSkirmishDifficulty, 4, CheckSmallValue, "difficulty"),
    {0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

namespace {

// Summed at compile time over the real blocks, without the closing entry.
constexpr uint32_t SumOfBlocks() {
  uint32_t total = 0;
  for (int32_t i = 0; i < SAVE_BLOCK_COUNT; ++i) total += gSaveBlocks[i].size;
  return total;
}
// A block that is added, dropped or resized without changing SAVE_DATA_SIZE stops the build here.
// Two changes that cancel out, or a new order of the same blocks, would still pass.
static_assert(SumOfBlocks() == SAVE_DATA_SIZE);

}  // namespace

// The buffer must have room for SAVE_DATA_SIZE bytes; no length is passed or tested.
void WriteSaveBlocks(uint8_t* out) {
  for (int32_t i = 0; gSaveBlocks[i].size != 0; ++i) {
    const SaveBlock& b = gSaveBlocks[i];
    // The writers depend on this: WriteQueueOrders only sets bits, and others, such as
    // WritePanelWords, fill just the start of their block. Without it old bytes of the buffer
    // would get into the save.
    std::memset(out, 0, b.size);
    // An entry has either a table or a pair of functions, so a null table means that write is
    // there to be called.
    if (b.table) std::memcpy(out, b.table, b.size);
    else b.write(out);
    out += b.size;
  }
}

// Changes no game state, so a refused save leaves the running mission as it was. Stops at the
// first bad block; error is written only then.
bool CheckSaveBlocks(const uint8_t* in, char* error, int32_t errorSize) {
  for (int32_t i = 0; gSaveBlocks[i].size != 0; ++i) {
    const SaveBlock& b = gSaveBlocks[i];
    char why[128] = "";
    // A block without a check passes with any content.
    if (b.check && !b.check(in, why, sizeof why)) {
      // Gives, for example, "block 11 (order counter): sequence -1".
      std::snprintf(error, errorSize, "block %d (%s): %s", i, b.name, why);
      return false;
    }
    in += b.size;
  }
  return true;
}

// Expects SAVE_DATA_SIZE bytes that CheckSaveBlocks has accepted. The live tables are overwritten
// block by block in list order, and there is no way back once it has started.
void ReadSaveBlocks(const uint8_t* in) {
  for (int32_t i = 0; gSaveBlocks[i].size != 0; ++i) {
    const SaveBlock& b = gSaveBlocks[i];
    // The size is the table's own, held equal by the static_asserts above, so the copy replaces
    // the whole table.
    if (b.table) std::memcpy(b.table, in, b.size);
    else b.read(in);
    in += b.size;
  }
}
