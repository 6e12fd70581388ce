// The sound converter tool (-V<n>): lists the sounds named in the working
// folder's sounds.lst, plays them, plays WAV files and converts WAV files
// into ZERU (.VAG) files, to the WAV's own name or into a listed sound.
//
// Keys: P plays a .VAG, W plays a WAV, C converts a WAV to a .VAG of its own
// name (each through a file picker); Up and Down (and the wheel, by 9) scroll
// the list; a left click on a listed sound plays it, a right click converts
// a chosen WAV into it; Escape returns to the main flow.
//
// Table: gVagEntries is filled by ReadSoundList when the tool starts and
// freed when it ends.
#pragma once
#include <cstdint>

constexpr int32_t VAG_ENTRY_NAME_SIZE = 256;
constexpr int32_t VAG_LIST_ROWS = 24;
// A listed name is cut here before ".VAG" is added.
constexpr int32_t VAG_LIST_NAME_LIMIT = 251;

// One listed sound: its .VAG name and the WAV last converted into it ("" none).
struct VagEntry {
  char vagName[VAG_ENTRY_NAME_SIZE];
  char lastWav[VAG_ENTRY_NAME_SIZE];
};
static_assert(sizeof(VagEntry) == 512);

extern VagEntry* gVagEntries;
extern int32_t gVagEntryCount;

// The file types the tool tells apart, by their 3-letter extension.
enum FileTypeIndex : int32_t {
  FILE_TYPE_NONE = 0,
  FILE_TYPE_TGA = 1,
  FILE_TYPE_WAV = 12,
  FILE_TYPE_VAG = 13,
  FILE_TYPE_LST = 14,
};
// The 1-based place of the path's extension in TGA, MAP, OCT, TIL, OVL, PRJ,
// MIS, KWT, KWS, LOD, MMS, WAV, VAG, LST; 0 for none. Rewrites the path (at
// least `size` bytes) in place: from a folder named "data" on, the path
// becomes relative to the working folder in lower case, and the extension is
// upper-cased.
int32_t GetFileTypeIndex(char* path, int32_t size);

// Reads the list file: one name a line (";", "/" and control characters start
// comments), each cut at the first "." of its file name and given ".VAG";
// only names whose .VAG exists become entries. Returns the entry count; 0
// (and no table) when the file is missing.
int32_t ReadSoundList(const char* path);
void FreeSoundList();

// The dialogs: each asks for a file through the program's picker.
void ConvertWaveFileDialog(VagEntry* entry);
void PlayWaveFileDialog();
void PlayVagFileDialog();
// Converts a 16-bit WAV in memory and plays it at the sound-effects volume;
// a WAV that cannot be converted is refused with a message box. False then.
bool PlayWaveFile(const char* path);
// Converts a WAV into the .VAG and plays the result; refused with a message
// box (and false) when the WAV cannot be converted.
bool ConvertAndPlay(const char* wavPath, const char* vagPath);

void RunVagUtility();
