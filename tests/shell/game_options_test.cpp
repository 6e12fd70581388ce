// The game-option rows: class switches by position, type switches by name,
// the supply settings and the row table's bound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mission/scripts/vada_links.h"
#include "shell/game_options.h"

namespace {

// The rows and supply settings are globals that outlive a test, so the ten default rows are put
// back before each one. A row switched off by one test would otherwise change the answers in the
// next.
class GameOptions : public ::testing::Test {
 protected:
  void SetUp() override { ResetGameOptions(); }
};

TEST_F(GameOptions, TheTenDefaultRows) {
  ASSERT_EQ(gGameOptionCount, 10);
  EXPECT_STREQ(gGameOptions[0].typeName, "AllLand");
  EXPECT_STREQ(gGameOptions[0].settingName, "Land_Resources.");
  EXPECT_STREQ(gGameOptions[4].typeName, "AllLargeMissiles");
  EXPECT_STREQ(gGameOptions[9].typeName, "ILA_SCUD");
  EXPECT_STREQ(gGameOptions[9].settingName, "ILA_SCUDS.");
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(gGameOptions[i].value, 1) << i;
  EXPECT_EQ(gSupplyAmountOption, 0);
  EXPECT_EQ(gSupplyDamageOption, 0);
}

TEST_F(GameOptions, ClassAndTypeSwitches) {
  struct Case {
    const char* what;
    int32_t disabledRow;  // -1 none
    const char* type;
    int32_t unitClass;
    int32_t enabled;
  };
  // Rows 0 to 4 answer for classes 1, 3, 2, 4 and 9, so a row's index is not the class number:
  // switching off row 1 refuses Heli of class 3. Row 9 works by type name instead.
  const Case cases[] = {
      {"all enabled", -1, "Jeep", 1, 1},
      {"land switched off refuses a land item", 0, "Jeep", 1, 0},
      {"land switched off leaves air", 0, "Heli", 3, 1},
      {"air row", 1, "Heli", 3, 0},
      {"sea row", 2, "Boat", 2, 0},
      {"special ops row", 3, "Seals", 4, 0},
      {"large missiles row", 4, "Scud", 9, 0},
      {"class 5 is never switched by class", 0, "Barracks", 5, 1},
      // Refused by its own row although its class is allowed.
      {"ILA_SCUD by name", 9, "ILA_SCUD", 1, 0},
      {"a name matches exactly", 9, "ILA_SCUD2", 1, 1},
      {"unknown type", -1, "Nothing_Like_It", 7, 1},
  };
  for (const Case& c : cases) {
    ResetGameOptions();
    if (c.disabledRow >= 0) gGameOptions[c.disabledRow].value = 0;
    EXPECT_EQ(IsUnitClassEnabled(c.type, c.unitClass), c.enabled) << c.what;
  }
}

TEST_F(GameOptions, SettingRowsAndSupplySettings) {
  // A new type appends a row; the same type again updates it.
  SetGameOption("Heavy_Tanks.", "US_Abrams", 0);
  ASSERT_EQ(gGameOptionCount, 11);
  EXPECT_EQ(IsUnitClassEnabled("US_Abrams", 1), 0);
  SetGameOption("Other.", "US_Abrams", 1);
  EXPECT_EQ(gGameOptionCount, 11);
  // The update matched on the type name and replaced the setting name too; the row was appended as
  // Heavy_Tanks.
  EXPECT_STREQ(gGameOptions[10].settingName, "Other.");
  EXPECT_EQ(IsUnitClassEnabled("US_Abrams", 1), 1);
  // A setting name matches when no type name does, and takes the new type.
  SetGameOption("Land_mines.", "ILA_Volcano2", 0);
  // No row has the type ILA_Volcano2 yet, so the search falls to the setting name and reuses row 5
  // instead of appending.
  EXPECT_EQ(gGameOptionCount, 11);
  EXPECT_STREQ(gGameOptions[5].typeName, "ILA_Volcano2");
  // The supply settings change no row.
  SetGameOption("Supply", "SUPPLY_DAMAGE", 40);
  SetGameOption("Supply", "SUPPLY_AMOUNT", 3);
  EXPECT_EQ(gGameOptionCount, 11);
  EXPECT_EQ(gSupplyDamageOption, 40);
  EXPECT_EQ(gSupplyAmountOption, 3);
  EXPECT_EQ(VadaSupplyAmountOption(), 3);
  SetGameOptionValue("SUPPLY_AMOUNT", 0);
  EXPECT_EQ(gSupplyAmountOption, 0);
  SetGameOptionValue("AllAir", 0);
  EXPECT_EQ(IsUnitClassEnabled("Heli", 3), 0);
  ResetGameOptions();
  EXPECT_EQ(gGameOptionCount, 10);
  EXPECT_EQ(gSupplyDamageOption, 0);
}

// The ten default rows plus Type_0 to Type_299 fill rows 0 to 309. The names from Type_300 on are
// dropped, and a type without a row counts as enabled.
TEST_F(GameOptions, TheTableHoldsThreeHundredTenRows) {
  for (int32_t i = 0; i < 400; ++i) {
    std::string name = "Type_" + std::to_string(i);
    SetGameOption(name.c_str(), name.c_str(), 0);
  }
  EXPECT_EQ(gGameOptionCount, GAME_OPTION_ROWS);
  EXPECT_EQ(IsUnitClassEnabled("Type_299", 1), 0);
  EXPECT_EQ(IsUnitClassEnabled("Type_300", 1), 1);  // refused, so unknown
  // A name longer than the field is cut and never matches in full.
  std::string longName(100, 'x');
  ResetGameOptions();
  SetGameOption(longName.c_str(), longName.c_str(), 0);
  EXPECT_EQ(std::string(gGameOptions[10].typeName).size(), 63u);
}

TEST_F(GameOptions, SupplySettingsAreClampedFromFilesToo) {
  SetGameOption("Supply", "SUPPLY_DAMAGE", 250);  // would heal supply units
  SetGameOption("Supply", "SUPPLY_AMOUNT", 9);
  // Damage is held to 0 to 100 and the amount to at most 4: 250 becomes 100, 9 becomes 4 and,
  // below, -5 becomes 0.
  EXPECT_EQ(gSupplyDamageOption, 100);
  EXPECT_EQ(gSupplyAmountOption, 4);
  SetGameOption("Supply", "SUPPLY_DAMAGE", -5);
  EXPECT_EQ(gSupplyDamageOption, 0);
}

TEST_F(GameOptions, TheMessageRoundTripsFromTheHostOnly) {
  constexpr uint32_t kHost = 0x1234, kClient = 0x5678;
  gGameOptions[3].value = 0;
  gGameOptions[9].value = 0;
  gSupplyAmountOption = 2;
  gSupplyDamageOption = 60;
  std::vector<uint8_t> msg(GAME_OPTIONS_MESSAGE_BASE + 4 * GAME_OPTION_ROWS);
  const int32_t size = EncodeGameOptionsMessage(msg.data(), static_cast<int32_t>(msg.size()), 77, kHost, 5);
  // The message grows with the rows in use, not with the table: 80 bytes plus 4 for each of 10
  // rows, 120 in all.
  ASSERT_EQ(size, 80 + 4 * 10);
  EXPECT_EQ(msg[4], MSG_GAME_OPTIONS);
  // Puts the rows back to 1 and the supply settings to 0, so the changed values checked below can
  // only come out of the message.
  ResetGameOptions();
  // A client's copy changes nothing.
  EXPECT_EQ(ReceiveGameOptions(msg.data(), size, kClient), 0);
  EXPECT_EQ(gGameOptions[3].value, 1);
  EXPECT_EQ(ReceiveGameOptions(msg.data(), size, kHost), 1);
  EXPECT_EQ(gGameOptions[3].value, 0);
  EXPECT_EQ(gGameOptions[9].value, 0);
  EXPECT_EQ(gGameOptions[4].value, 1);
  EXPECT_EQ(gSupplyAmountOption, 2);
  EXPECT_EQ(gSupplyDamageOption, 60);
  // Class 9 belongs to row 4, which is still on, so this refusal comes from row 9, matched by
  // name.
  EXPECT_EQ(IsUnitClassEnabled("ILA_SCUD", 9), 0);
}

TEST_F(GameOptions, ABadCountOrAShortMessageIsRefused) {
  constexpr uint32_t kHost = 7;
  std::vector<uint8_t> msg(GAME_OPTIONS_MESSAGE_BASE + 4 * GAME_OPTION_ROWS);
  const int32_t size = EncodeGameOptionsMessage(msg.data(), static_cast<int32_t>(msg.size()), 1, kHost, 0);
  // Overwrites one 32-bit field, lowest byte first. The unsigned cast turns a count of -3 into the
  // bytes FD FF FF FF without shifting a negative number.
  auto setWord = [&](int32_t at, int32_t v) {
    for (int32_t b = 0; b < 4; ++b) msg[at + b] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * b));
  };
  struct Case {
    const char* what;
    int32_t count, declaredTotal, given;
  };
  // The length given counts as well as the fields inside. Ten rows need 120 bytes, so 80 leaves no
  // room for a single value, and 40 ends before the count at offset 48.
  const Case cases[] = {
      {"more rows than the table", 400, size, static_cast<int32_t>(msg.size())},
      {"a negative count", -3, size, size},
      {"more values than the message", 10, 80, 80},
      {"cut short", 10, size, 40},
  };
  for (const Case& c : cases) {
    ResetGameOptions();
    // The cases share one buffer, so both fields are rewritten for each; otherwise the count of
    // 400 would carry over into later cases.
    setWord(48, c.count);
    setWord(40, c.declaredTotal);
    EXPECT_EQ(ReceiveGameOptions(msg.data(), c.given, kHost), 0) << c.what;
    EXPECT_EQ(gGameOptionCount, 10) << c.what;
  }
  // Values out of range arrive clamped.
  ResetGameOptions();
  setWord(48, 10);
  setWord(40, size);
  // Offset 52 holds the supply amount and 56 the supply damage, cut to 4 and 100 below.
  setWord(52, 99);
  setWord(56, 1000);
  ASSERT_EQ(ReceiveGameOptions(msg.data(), size, kHost), 1);
  EXPECT_EQ(gSupplyAmountOption, 4);
  EXPECT_EQ(gSupplyDamageOption, 100);
}

}  // namespace
