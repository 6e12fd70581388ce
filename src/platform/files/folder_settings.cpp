#include "folder_settings.h"

#include <cstdio>
#include <cstring>

#include "os/os_keystore.h"
#include "os/os_paths.h"
#include "platform/program_exit.h"

char gRootFolder[FOLDER_SETTING_SIZE] = "";
char gDataFolder[FOLDER_SETTING_SIZE] = "data\\";
char gVideoFolder[FOLDER_SETTING_SIZE] = "vids\\";
char gVideoNames[VIDEO_NAME_SLOTS][FOLDER_SETTING_SIZE];

namespace {

constexpr const char* kParentKey = "Software";
constexpr const char* kKey = "Software\\Dovrak";
bool sFolderSettingsRead = false;  // a folder came from the key file at start-up

// Opens Software, then Software\Dovrak, creating each when missing.
bool OpenSettingsKey(int32_t* parent, int32_t* key, bool* createdNow) {
  bool parentCreated = false;
  *key = 0;
  *parent = OsKeyOpenOrCreate(kParentKey, &parentCreated);
  if (!*parent) return false;
  *key = OsKeyOpenOrCreate(kKey, createdNow);
  return *key != 0;
}

// The value as text when it is a string, cut to 255 characters when it holds
// no NUL within the buffer.
bool QueryString(int32_t key, const char* name, char* out) {
  uint8_t buffer[FOLDER_SETTING_SIZE];
  uint32_t size = 0;
  int32_t type = OsKeyQueryValue(key, name, buffer, sizeof buffer, &size);
  if (type != OS_KEY_STRING) return false;
  if (size == sizeof buffer) buffer[sizeof buffer - 1] = 0;
  else buffer[size] = 0;
  std::memcpy(out, buffer, std::strlen(reinterpret_cast<char*>(buffer)) + 1);
  return true;
}

void StoreAndReport(int32_t key, const char* name, const char* text) {
  if (OsKeySetString(key, name, text))
    ShowMessageBox("Created Key %s", text);
  else
    ShowMessageBox("Couldn't Create Key %s", text);
}

}  // namespace

int32_t ReadRegistryString(const char* valueName, char* out) {
  int32_t parent, key;
  bool createdNow = false;
  bool opened = OpenSettingsKey(&parent, &key, &createdNow);
  int32_t found = opened && !createdNow && QueryString(key, valueName, out);
  OsKeyClose(key);
  OsKeyClose(parent);
  return found;
}

void WriteRegistryPath(const char* valueName, const char* text) {
  int32_t parent, key;
  bool createdNow = false;
  if (!OpenSettingsKey(&parent, &key, &createdNow)) {
    if (!parent)
      ShowMessageBox("Couldn't Open Registry!");
    else
      ShowMessageBox("Couldn't Create Key %s", text);
    OsKeyClose(parent);
    return;
  }
  char stored[FOLDER_SETTING_SIZE];
  if (createdNow || !QueryString(key, valueName, stored) || std::strcmp(stored, text) != 0)
    StoreAndReport(key, valueName, text);
  else
    ShowMessageBox("Found Key %s", text);
  OsKeyClose(key);
  OsKeyClose(parent);
}

void LoadFolderSettings() {
  char text[FOLDER_SETTING_SIZE];
  sFolderSettingsRead = false;
  struct Setting {
    const char* name;
    char* folder;
  };
  for (const Setting& s : {Setting{"DIRTREE", gRootFolder}, Setting{"DATATREE", gDataFolder}, Setting{"VIDTREE", gVideoFolder}})
    if (ReadRegistryString(s.name, text)) {
      std::memcpy(s.folder, text, sizeof text);
      sFolderSettingsRead = true;
    }
  RegisterFolderRoots();
}

const char* FolderSettingsNote() {
  static char note[FOLDER_SETTING_SIZE * 3 + 200];
  if (!sFolderSettingsRead) return "";
  char file[FOLDER_SETTING_SIZE * 2];
  OsKeyFilePath(file, sizeof file);
  std::snprintf(note, sizeof note,
                "; the folder settings DirTree=%.*s, DataTree and VidTree come from %s: remove them from [Software\\Dovrak] there, or run once with -R<installation folder>",
                FOLDER_SETTING_SIZE - 1, gRootFolder, file);
  return note;
}

const char* MakeVideoPath(const char* fileName, int32_t slot) {
  // Only the two slots exist; any other number writes slot 0.
  if (slot < 0 || slot >= VIDEO_NAME_SLOTS) slot = 0;
  // The directory part ends at the last "\" before the first "."; a name
  // without a "." is searched up to its end instead of past it.
  const char* base = fileName;
  for (const char* p = fileName; *p && *p != '.'; ++p)
    if (*p == '\\') base = p + 1;
  std::snprintf(gVideoNames[slot], FOLDER_SETTING_SIZE, "%s%s", gVideoFolder, base);
  return gVideoNames[slot];
}

// The folders may lie anywhere the user chose; the resolver lets paths below them pass.
void RegisterFolderRoots() {
  OsSetPathRoot(OS_ROOT_INSTALL, gRootFolder);
  OsSetPathRoot(OS_ROOT_DATA, gDataFolder);
  OsSetPathRoot(OS_ROOT_VIDEO, gVideoFolder);
}

void ResetFolderSettings() {
  sFolderSettingsRead = false;
  std::snprintf(gRootFolder, FOLDER_SETTING_SIZE, "%s", "");
  std::snprintf(gDataFolder, FOLDER_SETTING_SIZE, "%s", "data\\");
  std::snprintf(gVideoFolder, FOLDER_SETTING_SIZE, "%s", "vids\\");
  RegisterFolderRoots();
}
