#include "shell/game_options.h"

#include <cstring>

#include "mission/vada_links.h"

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
  std::strncpy(dst, src != nullptr ? src : "", GAME_OPTION_NAME_SIZE - 1);
  dst[GAME_OPTION_NAME_SIZE - 1] = '\0';
}

bool NameIs(const char* field, const char* name) { return name != nullptr && std::strcmp(field, name) == 0; }

int32_t FindRowByType(const char* type) {
  for (int32_t i = 0; i < gGameOptionCount; ++i)
    if (NameIs(gGameOptions[i].typeName, type)) return i;
  return -1;
}

bool SetSupplySetting(const char* name, int32_t value) {
  if (name == nullptr) return false;
  if (std::strcmp(name, "SUPPLY_AMOUNT") == 0) {
    gSupplyAmountOption = value;
    return true;
  }
  if (std::strcmp(name, "SUPPLY_DAMAGE") == 0) {
    gSupplyDamageOption = value;
    return true;
  }
  return false;
}

}  // namespace

void ResetGameOptions() {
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
  r.value = value;
  CopyName(r.typeName, type);
  CopyName(r.settingName, setting);
}

void SetGameOptionValue(const char* name, int32_t value) {
  if (SetSupplySetting(name, value)) return;
  int32_t row = FindRowByType(name);
  if (row >= 0) gGameOptions[row].value = value;
}

int32_t IsUnitClassEnabled(const char* typeName, int32_t unitClass) {
  for (int32_t i = 0; i < GAME_OPTION_CLASS_ROWS && i < gGameOptionCount; ++i)
    if (kClassOfRow[i] == unitClass && gGameOptions[i].value == 0) return 0;
  int32_t row = FindRowByType(typeName);
  return row >= 0 ? gGameOptions[row].value : 1;
}

// The scripts' supply command reads the payload multiplier.
int32_t VadaSupplyAmountOption() { return gSupplyAmountOption; }
