#include "shell/settings.h"

#include <cstring>

#include "os/os_paths.h"
#include "platform/files/byte_cursor.h"
#include "platform/files/byte_writer.h"
#include "platform/command_line.h"
#include "platform/device3d.h"
#include "platform/files/files.h"
#include "platform/input.h"
#include "platform/sound/sound.h"
#include "platform/text/messages.h"
#include "platform/sound/sound_cues.h"
#include "platform/trace.h"
#include "render/lights.h"
#include "platform/cpu_speed.h"
#include "shell/screens/popups.h"
#include "units/combat/effect_objects.h"
#include "os/os_clock.h"
#include "world/effects.h"
#include "world/map/map_store.h"
#include "world/fog.h"
#include "world/objects/object_grid.h"

GameSettings gSettings;
static_assert(sizeof gPlayerName == sizeof gSettings.playerName);

namespace {

constexpr const char* SETTINGS_TEMP_NAME = "data\\gamesave\\config.gam.new";

void WriteOptions(ByteWriter& w, const OptionsRecord& o) {
  const uint32_t fields[14] = {o.effectsVolume, o.speechVolume, o.musicVolume, o.lights,     o.trails,
                               o.unused14,      o.kept18,       o.resolution,  o.phasePopups, o.hardware3D,
                               o.shadows,       o.detail,       o.fogDisplay,  o.detailCopy};
  for (uint32_t f : fields) w.U32(f);
}

void ReadOptions(ByteCursor& r, OptionsRecord* o) {
  uint32_t* fields[14] = {&o->effectsVolume, &o->speechVolume, &o->musicVolume, &o->lights,
                          &o->trails,        &o->unused14,     &o->kept18,      &o->resolution,
                          &o->phasePopups,   &o->hardware3D,   &o->shadows,     &o->detail,
                          &o->fogDisplay,    &o->detailCopy};
  for (uint32_t* f : fields) *f = r.U32();
}

uint32_t DefaultResolution() { return gCpuScore > 400.0f ? RESOLUTION_800 : RESOLUTION_640; }

int32_t FogModeFromSettings() { return static_cast<int32_t>(((gSettings.options.fogDisplay & 1) * 2) | 1); }

void ApplyDetail() {
  // The detail option also switches the burning smoke of wrecks and bombs.
  gSmokeDetail = static_cast<int32_t>(gSettings.options.detail);
  gSettings.options.detailCopy = gSettings.options.detail;
  gMapWaterFlag = static_cast<int32_t>(gSettings.options.detail);
}

}  // namespace

void EncodeSettings(const GameSettings& s, uint8_t* out) {
  ByteWriter w(out, SETTINGS_FILE_SIZE);
  for (int32_t v : s.score) w.I32(v);
  for (int32_t v : s.won) w.I32(v);
  for (int32_t v : s.endedWithoutVictory) w.I32(v);
  WriteOptions(w, s.options);
  for (const auto& pair : s.keyPairs.keys) w.U8(pair[0]), w.U8(pair[1]);
  w.U8(s.unused666[0]), w.U8(s.unused666[1]);
  for (const auto& counts : s.lastUnitCounts)
    for (int32_t v : counts) w.I32(v);
  w.I32(s.nextUsMission);
  w.I32(s.nextIlaMission);
  for (char c : s.playerName) w.U8(static_cast<uint8_t>(c));
}

// The bytes given replace the start of the record's image, so a short file
// leaves the rest of the record as it was, even within a field it cuts.
void DecodeSettings(const uint8_t* bytes, uint32_t n, GameSettings* out) {
  uint8_t image[SETTINGS_FILE_SIZE];
  EncodeSettings(*out, image);
  if (n > SETTINGS_FILE_SIZE) n = SETTINGS_FILE_SIZE;
  if (n) std::memcpy(image, bytes, n);
  ByteCursor r(image, SETTINGS_FILE_SIZE);
  for (int32_t& v : out->score) v = r.I32();
  for (int32_t& v : out->won) v = r.I32();
  for (int32_t& v : out->endedWithoutVictory) v = r.I32();
  ReadOptions(r, &out->options);
  for (auto& pair : out->keyPairs.keys) pair[0] = r.U8(), pair[1] = r.U8();
  out->unused666[0] = r.U8(), out->unused666[1] = r.U8();
  for (auto& counts : out->lastUnitCounts)
    for (int32_t& v : counts) v = r.I32();
  out->nextUsMission = r.I32();
  out->nextIlaMission = r.I32();
  r.Bytes(out->playerName, sizeof out->playerName);
  out->playerName[sizeof out->playerName - 1] = 0;
}

void SetDefaultSettings() {
  std::memset(&gSettings, 0, sizeof gSettings);
  OptionsRecord& o = gSettings.options;
  o.phasePopups = 0;
  o.lights = 0;
  o.trails = 1;
  o.detail = 0;
  o.unused14 = 0;
  o.kept18 = 0;
  o.shadows = 1;
  o.resolution = DefaultResolution();
  o.effectsVolume = 1024;
  o.speechVolume = 1024;
  o.musicVolume = 625;
  o.fogDisplay = 1;
  o.hardware3D = static_cast<uint32_t>(gHardware3D);
  o.detailCopy = 0;
  gMapWaterFlag = 0;
}

// Reads at most the record's size: a longer file does not write past it.
int32_t ReadSettingsFile() {
  uint32_t size = GetDataFileSize(SETTINGS_FILE_NAME);
  if (size == 0) return 0;
  uint8_t bytes[SETTINGS_FILE_SIZE];
  uint32_t n = ReadFileHead(SETTINGS_FILE_NAME, bytes, SETTINGS_FILE_SIZE);
  DecodeSettings(bytes, n, &gSettings);
  return 1;
}

void ApplySettingsAtStartUp(int32_t hadFile) {
  InitKeyPairMap();
  OptionsRecord& o = gSettings.options;
  if (hadFile) {
    if (gHardware3D == 0) gHardware3D = static_cast<int32_t>(o.hardware3D);
    gLightsEnabled = static_cast<int32_t>(o.lights);
    gTrailsEnabled = static_cast<int32_t>(o.trails);
    ApplyDetail();
  } else {
    // Intended: both switches on while the stored light field stays 0, so
    // impact lights stay off until the options are applied.
    gLightsEnabled = 1;
    gTrailsEnabled = 1;
    gSmokeDetail = 0;
    o.detailCopy = 0;
    gMapWaterFlag = 0;
    o.resolution = DefaultResolution();
  }
  gFogMode = FogModeFromSettings();
}

void LoadSettingsAtStartUp() {
  int32_t hadFile = ReadSettingsFile();
  // A name given with -P stays in use.
  if (hadFile && gPlayerName[0] == 0) std::memcpy(gPlayerName, gSettings.playerName, sizeof gSettings.playerName);
  ApplySettingsAtStartUp(hadFile);
  TraceEvent("settings %s", hadFile ? "file" : "defaults");
}

void ApplySettingsAfterOptions() {
  gTrailsEnabled = static_cast<int32_t>(gSettings.options.trails);
  gFogMode = FogModeFromSettings();
  gLightsEnabled = static_cast<int32_t>(gSettings.options.lights);
  ApplyDetail();
  InitMapGrids();
  ApplySettingsVolumes();
}

void ApplySettingsVolumes() {
  gMusicVolumeSetting = SliderToVolume(static_cast<int32_t>(gSettings.options.musicVolume));
  gSpeechVolumeSetting = SliderToVolume(static_cast<int32_t>(gSettings.options.speechVolume));
  gEffectsVolumeSetting = SliderToVolume(static_cast<int32_t>(gSettings.options.effectsVolume));
  RestoreSoundVolumes();
}

int32_t SliderToVolume(int32_t value) {
  double v = value * 3.1 + 13000.0;
  if (v <= 13000.0) return 0;
  // A slider past its end in a damaged settings file gives full volume
  // instead of a conversion out of the integer range.
  if (v >= SOUND_FULL_VOLUME) return SOUND_FULL_VOLUME;
  return static_cast<int32_t>(v);
}

// Written to a temporary file and renamed, so a failed write never leaves a
// cut record behind; the failure is shown instead of passing silently.
void SaveSettingsFile() {
  uint8_t bytes[SETTINGS_FILE_SIZE];
  EncodeSettings(gSettings, bytes);
  OsMakeFolders(SETTINGS_FOLDER_NAME);
  bool ok = WriteWholeFile(SETTINGS_TEMP_NAME, bytes, SETTINGS_FILE_SIZE) == SETTINGS_FILE_SIZE &&
            OsRenameFile(SETTINGS_TEMP_NAME, SETTINGS_FILE_NAME);
  OsForgetFolderListings();
  if (ok) {
    TraceEvent("settings-saved");
    return;
  }
  TraceEvent("settings-save-failed");
  gPopupMode = POPUP_OK;
  ShowPopupMessage(LookUpMessage("The settings file could not be saved.", 0));
}

void SetDefaultKeyPairs(KeyPairMap* map) {
  auto set = [map](int32_t action, int32_t a, int32_t b) {
    map->keys[action][0] = static_cast<uint8_t>(a);
    map->keys[action][1] = static_cast<uint8_t>(b);
  };
  set(0, VK_CONTROL, 'H');
  for (int32_t k = 1; k <= 8; ++k) set(k, VK_CONTROL, '0' + k);
  for (int32_t k = 1; k <= 8; ++k) set(8 + k, '0' + k, '0' + k);
  set(17, VK_ESCAPE, VK_ESCAPE);
  set(18, VK_F1, VK_F1);
  set(19, 'L', 'L');
  set(20, 'F', 'F');
  set(21, 'T', 'T');
  set(22, VK_MENU, 'C');
}

int32_t InitKeyPairMap() {
  if (gSettings.keyPairs.keys[0][0] != 0 || gSettings.keyPairs.keys[0][1] != 0) return 0;
  SetDefaultKeyPairs(&gSettings.keyPairs);
  return 1;
}

int32_t BoundMissionIndex(int32_t mission) {
  return mission >= 0 && mission < SETTINGS_MISSION_COUNT ? mission : 0;
}

int32_t IsActionKeyDown(int32_t action) {
  if (action < 0 || action >= KEY_PAIR_ACTION_COUNT) return 0;
  const uint8_t* pair = gSettings.keyPairs.keys[action];
  for (int32_t check = 0; check < 10; ++check) {
    if (!IsKeyDown(pair[0]) || !IsKeyDown(pair[1])) return 0;
    for (int32_t vk = 5; vk < 255; ++vk)
      if (vk != pair[0] && vk != pair[1] && IsKeyDown(vk)) return 0;
    PumpMessages();
    OsSleep(30);
  }
  return 1;
}


// Too little texture memory switches hardware 3D off for good: the stored
// option goes too, so the next start does not ask for it again.
void NoteHardware3DSwitchedOff() { gSettings.options.hardware3D = 0; }
