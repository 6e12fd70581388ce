/*
 * Keeps the table of unit switches and the two supply settings, and copies them between the
 * players of a network game. ResetGameOptions builds the default rows, the setters change or add
 * rows by name, and IsUnitClassEnabled reads the result. A message carries values by row position
 * without names, so sender and receiver must have built the same rows in the same order before one
 * is exchanged.
 */
#include "shell/game_options.h"

#include <cstring>

#include "platform/files/byte_cursor.h"

#include "mission/scripts/vada_links.h"
#include "net/net_send.h"
#include "net/net_services.h"
#include "world/world_tick.h"

GameOptionRow gGameOptions[GAME_OPTION_ROWS];
int32_t gGameOptionCount;
int32_t gSupplyAmountOption;
int32_t gSupplyDamageOption;

int32_t GetSupplyDamageOption() { return gSupplyDamageOption; }

namespace {

struct DefaultRow {
  const char* type;
  const char* setting;
};

// The order matters: the first five rows are paired by index with kClassOfRow, and network
// messages address rows by index too.
constexpr DefaultRow kDefaultRows[GAME_OPTION_DEFAULT_ROWS] = {
    {"AllLand", "Land_Resources."},     {"AllAir", "Air_Resources."},
    {"AllSea", "Sea_Resources."},       {"Allspecops", "Special_Ops."},
    {"AllLargeMissiles", "Large_Missiles."}, {"ILA_Volcano", "Land_mines."},
    {"ILA_Mine_Layer", "Sea_mines."},   {"US_NukeSiloB", "US_Nukes."},
    {"ILA_NukeSiloB", "ILA_Nukes."},    {"ILA_SCUD", "ILA_SCUDS."},
};

// The class each of the first five rows switches, by position.
constexpr int32_t kClassOfRow[GAME_OPTION_CLASS_ROWS] = {1, 3, 2, 4, 9};

// Names come from mission files: a longer name is cut to the field.
void CopyName(char* dst, const char* src) {
  // strncpy writes no terminator when the source fills the count, so the last byte is set by hand.
  // A null name is stored as an empty one.
  std::strncpy(dst, src != nullptr ? src : "", GAME_OPTION_NAME_SIZE - 1);
  dst[GAME_OPTION_NAME_SIZE - 1] = '\0';
}

// A null name matches nothing, not even a row whose field is empty.
bool NameIs(const char* field, const char* name) { return name != nullptr && std::strcmp(field, name) == 0; }

int32_t FindRowByType(const char* type) {
  for (int32_t i = 0; i < gGameOptionCount; ++i)
    if (NameIs(gGameOptions[i].typeName, type)) return i;
  return -1;
}

// True means the name was a supply setting and has been dealt with, so the setters stop there and
// no table row is touched or added for it.
bool SetSupplySetting(const char* name, int32_t value) {
  if (name == nullptr) return false;
  if (std::strcmp(name, "SUPPLY_AMOUNT") == 0) {
    gSupplyAmountOption = ClampSupplyAmount(value);
    return true;
  }
  if (std::strcmp(name, "SUPPLY_DAMAGE") == 0) {
    gSupplyDamageOption = ClampSupplyDamage(value);
    return true;
  }
  return false;
}

}  // namespace

// A damage setting above 100 would turn the supply units' damage into
// healing, and a payload above 4 is more than the slider offers.
int32_t ClampSupplyAmount(int32_t v) { return v < 0 ? 0 : v > SUPPLY_AMOUNT_MAX ? SUPPLY_AMOUNT_MAX : v; }
int32_t ClampSupplyDamage(int32_t v) { return v < 0 ? 0 : v > SUPPLY_DAMAGE_MAX ? SUPPLY_DAMAGE_MAX : v; }

void ResetGameOptions() {
  // Also wipes the rows that SetGameOption added since the last reset.
  std::memset(gGameOptions, 0, sizeof gGameOptions);
  for (int32_t i = 0; i < GAME_OPTION_DEFAULT_ROWS; ++i) {
    gGameOptions[i].value = 1;
    CopyName(gGameOptions[i].typeName, kDefaultRows[i].type);
    CopyName(gGameOptions[i].settingName, kDefaultRows[i].setting);
  }
  gGameOptionCount = GAME_OPTION_DEFAULT_ROWS;
  gSupplyAmountOption = 0;
  gSupplyDamageOption = 0;
}

void SetGameOption(const char* setting, const char* type, int32_t value) {
  if (SetSupplySetting(type, value)) return;
  // The type is looked up first, then the setting name, and only then is a row added. The first
  // match wins.
  int32_t row = FindRowByType(type);
  if (row < 0) {
    for (int32_t i = 0; i < gGameOptionCount && row < 0; ++i)
      if (NameIs(gGameOptions[i].settingName, setting)) row = i;
  }
  if (row < 0) {
    // The table holds 310 rows: a further new row is refused.
    if (gGameOptionCount >= GAME_OPTION_ROWS) return;
    row = gGameOptionCount++;
  }
  GameOptionRow& r = gGameOptions[row];
  // Both names are rewritten along with the value. After a reset, the setting "Land_mines." with a
  // new type finds row 5 by its setting and replaces the type ILA_Volcano there.
  r.value = value;
  CopyName(r.typeName, type);
  CopyName(r.settingName, setting);
}

void SetGameOptionValue(const char* name, int32_t value) {
  if (SetSupplySetting(name, value)) return;
  int32_t row = FindRowByType(name);
  // Unlike SetGameOption, this never adds a row: an unknown name is ignored.
  if (row >= 0) gGameOptions[row].value = value;
}

// A class switch outranks the unit's own row: with row 1 (AllAir) at 0, every type passed with
// class 3 is off even if its own row is on. A type without a row counts as enabled.
int32_t IsUnitClassEnabled(const char* typeName, int32_t unitClass) {
  for (int32_t i = 0; i < GAME_OPTION_CLASS_ROWS && i < gGameOptionCount; ++i)
    if (kClassOfRow[i] == unitClass && gGameOptions[i].value == 0) return 0;
  int32_t row = FindRowByType(typeName);
  return row >= 0 ? (gGameOptions[row].value != 0 ? 1 : 0) : 1;
}

// The scripts' supply command reads the payload multiplier.
int32_t VadaSupplyAmountOption() { return gSupplyAmountOption; }

int32_t EncodeGameOptionsMessage(uint8_t* out, int32_t capacity, int32_t tick, uint32_t origin, uint32_t reliableId) {
  const int32_t n = gGameOptionCount < 0 ? 0 : gGameOptionCount > GAME_OPTION_ROWS ? GAME_OPTION_ROWS : gGameOptionCount;
  const int32_t total = GAME_OPTIONS_MESSAGE_BASE + 4 * n;
  // 0 tells the caller that nothing was written; a message is never cut short to fit.
  if (out == nullptr || capacity < total) return 0;
  // Offsets that are not filled below, such as 12 and 20 to 31, go out as zero and not as leftover
  // stack bytes.
  std::memset(out, 0, static_cast<size_t>(total));
  // Writes the low byte first whatever the machine's byte order: 0x01020304 goes out as 04 03 02
  // 01.
  auto put = [out](int32_t at, uint32_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
    out[at + 2] = static_cast<uint8_t>(v >> 16);
    out[at + 3] = static_cast<uint8_t>(v >> 24);
  };
  put(0, static_cast<uint32_t>(tick));
  put(4, MSG_GAME_OPTIONS);
  put(8, origin);
  put(16, 4);
  put(32, reliableId);
  put(40, static_cast<uint32_t>(total));
  put(48, static_cast<uint32_t>(n));
  put(52, static_cast<uint32_t>(gSupplyAmountOption));
  put(56, static_cast<uint32_t>(gSupplyDamageOption));
  // Values follow the head from offset 60, four bytes each, so ten rows fill bytes 60 to 99.
  for (int32_t i = 0; i < n; ++i) put(60 + 4 * i, static_cast<uint32_t>(gGameOptions[i].value));
  return total;
}

void SendGameOptions() {
  if (gNetMode == 0) return;
  uint8_t message[GAME_OPTIONS_MESSAGE_BASE + 4 * GAME_OPTION_ROWS];
  const int32_t size = EncodeGameOptionsMessage(message, static_cast<int32_t>(sizeof message), gTickCount,
                                                static_cast<uint32_t>(gLocalPlayerId), 0);
  if (size == 0) return;
  // Runs on the finished message, which was encoded with 0 as its id, and before it is sent.
  AssignReliableId(message);
  SendNetMessage(message, size);
}

// All checks come before the first write to a global, so a refused message leaves the current
// options as they were.
int32_t ReceiveGameOptions(const uint8_t* message, int32_t size, uint32_t hostId) {
  if (message == nullptr || size < GAME_OPTIONS_MESSAGE_HEAD) return 0;
  ByteCursor c(message, static_cast<size_t>(size));
  c.U32();  // tick
  const int32_t type = c.I32();
  const uint32_t origin = c.U32();
  // Only the session's host sets the rules; a client's copy is ignored.
  if (type != MSG_GAME_OPTIONS || origin != hostId) return 0;
  c.Seek(40);
  int32_t total = c.I32();
  // The length stated in the message is not believed beyond what arrived. A total of the head plus
  // 40 bytes allows at most 10 values; dividing the room by 4 below avoids the overflow that 4 * n
  // could have.
  if (total > size) total = size;
  c.Seek(48);
  const int32_t n = c.I32();
  const int32_t amount = c.I32();
  const int32_t damage = c.I32();
  // The count must fit both the table and the values the message holds.
  if (n < 0 || n > GAME_OPTION_ROWS || total < GAME_OPTIONS_MESSAGE_HEAD || n > (total - GAME_OPTIONS_MESSAGE_HEAD) / 4)
    return 0;
  if (c.Failed()) return 0;
  // Reading goes on from offset 60, right after the damage setting. Any nonzero value is stored as
  // 1, and the row names stay as they are locally.
  for (int32_t i = 0; i < n; ++i) gGameOptions[i].value = c.I32() != 0 ? 1 : 0;
  gGameOptionCount = n;
  // The sender's supply values are held to the same limits as local ones.
  gSupplyAmountOption = ClampSupplyAmount(amount);
  gSupplyDamageOption = ClampSupplyDamage(damage);
  return 1;
}
