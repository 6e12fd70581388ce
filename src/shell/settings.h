// The settings record: the player's options, the campaign results per mission,
// the next campaign missions and the player name. It is stored whole, as its
// 3248 little-endian bytes, in data\gamesave\config.gam and as one block of
// every save game.
//
// Table: gSettings lives for the program. The main flow fills it with the
// defaults at start-up, then reads config.gam over them; nothing clears it.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t SETTINGS_MISSION_COUNT = 128;
constexpr int32_t KEY_PAIR_ACTION_COUNT = 23;
constexpr uint32_t SETTINGS_FILE_SIZE = 3248;
constexpr const char* SETTINGS_FILE_NAME = "data\\gamesave\\config.gam";
constexpr const char* SETTINGS_FOLDER_NAME = "data\\gamesave";

// Resolution bits of OptionsRecord::resolution.
constexpr uint32_t RESOLUTION_640 = 1;
constexpr uint32_t RESOLUTION_800 = 2;
constexpr uint32_t RESOLUTION_1024 = 4;
constexpr uint32_t RESOLUTION_1280 = 8;

struct OptionsRecord {
  uint32_t effectsVolume;  // slider value: 0, 11, ... 968, or 1024
  uint32_t speechVolume;
  uint32_t musicVolume;
  uint32_t lights;          // impact lights only while this stored field is 1
  uint32_t trails;          // particle scripts only while this stored field is 1
  uint32_t unused14;
  uint32_t kept18;          // carried through the options screen, no effect
  uint32_t resolution;      // RESOLUTION_*
  uint32_t phasePopups;
  uint32_t hardware3D;
  uint32_t shadows;
  uint32_t detail;          // animated water, wreck and bomb effects
  uint32_t fogDisplay;
  uint32_t detailCopy;      // always a copy of detail
};
static_assert(sizeof(OptionsRecord) == 56);
static_assert(offsetof(OptionsRecord, resolution) == 0x1C && offsetof(OptionsRecord, hardware3D) == 0x24);
static_assert(offsetof(OptionsRecord, detail) == 0x2C && offsetof(OptionsRecord, detailCopy) == 0x34);

// Two virtual-key codes per action; a single-key action holds its key twice.
struct KeyPairMap {
  uint8_t keys[KEY_PAIR_ACTION_COUNT][2];
};
static_assert(sizeof(KeyPairMap) == 46);

struct GameSettings {
  int32_t score[SETTINGS_MISSION_COUNT];  // best score of each mission
  int32_t won[SETTINGS_MISSION_COUNT];    // single-player campaign wins
  int32_t endedWithoutVictory[SETTINGS_MISSION_COUNT];
  OptionsRecord options;
  KeyPairMap keyPairs;
  uint8_t unused666[2];
  int32_t lastUnitCounts[SETTINGS_MISSION_COUNT][3];  // land, air, sea
  int32_t nextUsMission;   // 0 none
  int32_t nextIlaMission;  // 0 none
  char playerName[64];     // zero-terminated
};
static_assert(sizeof(GameSettings) == SETTINGS_FILE_SIZE);
static_assert(offsetof(GameSettings, won) == 0x200 && offsetof(GameSettings, endedWithoutVictory) == 0x400);
static_assert(offsetof(GameSettings, options) == 0x600 && offsetof(GameSettings, keyPairs) == 0x638);
static_assert(offsetof(GameSettings, unused666) == 0x666 && offsetof(GameSettings, lastUnitCounts) == 0x668);
static_assert(offsetof(GameSettings, nextUsMission) == 0xC68 && offsetof(GameSettings, nextIlaMission) == 0xC6C);
static_assert(offsetof(GameSettings, playerName) == 0xC70);

extern GameSettings gSettings;

// Zeroes the record and sets the default options (the resolution from
// gCpuScore, hardware 3D from gHardware3D).
void SetDefaultSettings();
// Reads config.gam over the record: at most the record's 3248 bytes, a shorter
// file leaving the rest as it was. The stored name is always terminated.
// Returns 1 when the file exists.
int32_t ReadSettingsFile();
// Start-up: fills the key map when it is empty, then the live switches from the
// stored options (hadFile 1) or from the defaults (hadFile 0).
void ApplySettingsAtStartUp(int32_t hadFile);
// Start-up after the defaults: config.gam when it exists (its player name
// taken when the command line gave none), then applied as above.
void LoadSettingsAtStartUp();
// After the options screen during a mission: the live switches again, the map
// grids rebuilt and the volumes taken from the sliders.
void ApplySettingsAfterOptions();
// The three volume settings from the sliders, then copied into the volumes in use.
void ApplySettingsVolumes();
// Writes the record to config.gam (through a temporary file and a rename, the
// folder made when missing). A failed write shows a warning panel.
void SaveSettingsFile();
// A slider value as a volume 0..16384.
int32_t SliderToVolume(int32_t value);
// Fills an empty key map (first two bytes 0) with the defaults; 1 when it did.
int32_t InitKeyPairMap();
// Key pairs of the options screen: both keys of the action held and no other.
int32_t IsActionKeyDown(int32_t action);
void SetDefaultKeyPairs(KeyPairMap* map);

// The record as the file holds it, and back; the decode reads n bytes over
// what *out already holds. Shared by the settings file and save games.
void EncodeSettings(const GameSettings& settings, uint8_t* out);
void DecodeSettings(const uint8_t* bytes, uint32_t n, GameSettings* out);

// A mission number that indexes the per-mission tables: 0..127, anything else 0.
int32_t BoundMissionIndex(int32_t mission);
