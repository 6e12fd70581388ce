// Folder settings: where the program is installed, where its loose data files
// lie and where its videos lie. Stored as the string values DirTree, DataTree
// and VidTree of the key Software\Dovrak in the key store (the registry of the
// Windows build); missing values leave the defaults in force.
//
// Tables: the three folders hold their defaults from program start (and after
// ResetFolderSettings); LoadFolderSettings replaces them once at start-up.
// The video name slots are rewritten by every MakeVideoPath.
#pragma once
#include <cstdint>

constexpr int32_t FOLDER_SETTING_SIZE = 256;
constexpr int32_t VIDEO_NAME_SLOTS = 2;  // 0 a video file, 1 its sound file

extern char gRootFolder[FOLDER_SETTING_SIZE];   // default ""
extern char gDataFolder[FOLDER_SETTING_SIZE];   // default "data\"
extern char gVideoFolder[FOLDER_SETTING_SIZE];  // default "vids\"
extern char gVideoNames[VIDEO_NAME_SLOTS][FOLDER_SETTING_SIZE];

// Reads DIRTREE, DATATREE and VIDTREE; each one found replaces its folder.
void LoadFolderSettings();
// 1 and the text (at most 255 characters, NUL-terminated) in out[256] when the
// value exists under Software\Dovrak as a string; else 0 with out unchanged.
// Creates the key when it is missing.
int32_t ReadRegistryString(const char* valueName, char* out);
// Stores the text as a string value and reports the outcome in a message box:
// "Couldn't Open Registry!", "Couldn't Create Key %s", "Created Key %s" or
// "Found Key %s".
void WriteRegistryPath(const char* valueName, const char* text);
// The video folder followed by the file name without its directory part, in
// name slot slot (0 or 1).
const char* MakeVideoPath(const char* fileName, int32_t slot);

// When a folder setting was read from the key file: a sentence for a message
// about files not found, naming the settings and their file, so that a player
// whose -R folder was wrong knows what to remove; else "".
const char* FolderSettingsNote();
// Hands the three folders to the path resolver as roots paths may lie below.
void RegisterFolderRoots();
// Puts the defaults back (test hook) and registers them.
void ResetFolderSettings();
