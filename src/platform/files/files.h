// The data pack and the file layer: every data file is read through here,
// from the pack "data\bigfile.dat" first and then the data folder.
//
// Names are Windows-style paths that begin with the data folder's name
// ("data\maps\x.map"). A packed name is read straight from the pack, bounded
// by its entry; other names are mapped onto the data folder (MapDataPath) and
// opened through the path resolver of src/os.
//
// Tables: the pack directory is loaded by OpenPackFile (once, at the start of
// the main flow) and freed by ClosePackFile; the read windows are cleared by
// OpenPackFile and taken and given back by OpenDataFile / CloseDataFile.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

constexpr int32_t FILE_PATH_SIZE = 256;
constexpr int32_t PACK_NAME_SIZE = 64;
constexpr int32_t PACK_ENTRY_SIZE = 76;
constexpr int32_t READ_WINDOW_COUNT = 32;

// One directory entry, as laid out in the pack after its u32 count.
struct PackEntry {
  char name[PACK_NAME_SIZE];  // NUL-terminated, upper-cased on load
  uint32_t hash;              // HashFileName of the name, not recomputed on load
  uint32_t offset;            // from the start of the pack
  uint32_t size;
};
static_assert(sizeof(PackEntry) == PACK_ENTRY_SIZE);
static_assert(offsetof(PackEntry, hash) == 64 && offsetof(PackEntry, offset) == 68 &&
              offsetof(PackEntry, size) == 72);

// The open pack: its directory and the mapped path it is reopened by.
struct PackState {
  int32_t open;
  int32_t count;
  PackEntry* entries;  // AllocateMemory block of count entries
  char path[FILE_PATH_SIZE];
};
extern PackState gPack;

// A read window ties an open stream on the pack to one packed entry.
struct ReadWindow {
  FILE* stream;  // nullptr when free
  int32_t consumed;
  int32_t size;
  int32_t offset;
};
extern ReadWindow gReadWindows[READ_WINDOW_COUNT];

// The 32-bit name hash of the pack directory.
uint32_t HashFileName(const char* name);

// Opens the pack at the name mapped with MapDataPathToRoot. A missing pack, or
// one that holds no entries, leaves every name to the loose files; a damaged
// directory is a fatal error naming the pack, the entry and the bad value.
void OpenPackFile(const char* name);
// Frees the directory; every name is read as a loose file afterwards.
void ClosePackFile();
// Reads and checks a pack directory without touching gPack. Returns 1 with
// *entries (AllocateMemory) and *count, 0 for "no pack" (missing or empty), or
// -1 with the reason in error[size].
int32_t LoadPackDirectory(const char* path, PackEntry** entries, int32_t* count, char* error, int32_t size);
// Index of the entry, or -1 when the pack is not open or the name is not in it.
int32_t FindPackEntry(const char* name);
// A number that changes each time the pack is closed or opened.
uint32_t PackDirectorySerial();
// 0 outside a file batch. Inside one, a value that stays the same while the
// data files may be taken as unchanged (the batch's files and the pack's
// directory) and changes, never back to an earlier value, when either may
// have changed: what was made from data files under one value may be reused
// under it.
uint64_t DataFilesSerial();

// Size in bytes; 0 when the file is missing (also the existence test).
uint32_t GetDataFileSize(const char* name);
// Reads the whole file into destination, which must hold GetDataFileSize
// bytes; returns the bytes read, 0 when the file is missing or cannot be read
// whole.
uint32_t ReadWholeFile(const char* name, void* destination);
// The same, but reads nothing (returns 0) when the file holds more than capacity bytes.
uint32_t ReadWholeFile(const char* name, void* destination, uint32_t capacity);
// Opens the file once and reads it whole into a new block (AllocateMemory)
// of *size bytes. nullptr with *size 0 when it is missing or empty; nullptr
// with *size set when it could not be read whole.
uint8_t* ReadWholeFileAllocated(const char* name, uint32_t* size);
// The whole file's bytes without a copy when a file batch already holds them
// (a loose file it sized or read before): valid until the next call into the
// file layer. nullptr otherwise (then ReadWholeFileAllocated reads it).
const uint8_t* PeekWholeFile(const char* name, uint32_t* size);
// Reads the first n bytes (fewer when the file is shorter); returns the count.
uint32_t ReadFileHead(const char* name, void* destination, uint32_t n);

// A packed name: a read-only stream over its entry, with a read window;
// otherwise the loose file at the mapped path, opened with mode.
FILE* OpenDataFile(const char* name, const char* mode);
FILE* OpenPackedFile(const char* name, const char* mode);
// Opens a file under its own name (no mapping, never the pack), for the
// program's own files: save games, settings, converted sounds.
FILE* OpenOwnFile(const char* name, const char* mode);
// One line of at most n - 1 characters, the newline kept and a "\r" before it
// dropped; nullptr at the end of the file (or of the packed entry).
char* ReadTextLine(char* buffer, int32_t n, FILE* file);
// Frees the stream's read window, if it has one, and closes it.
void CloseDataFile(FILE* file);
// Creates or truncates the file under its own name and writes n bytes.
// Returns n, or 0 when the file cannot be created, n is 0 or the write fails.
uint32_t WriteWholeFile(const char* name, const void* data, uint32_t n);

// Rewrite a path in place onto the data folder / onto the root folder's data
// folder (the pack only). size is the buffer's size; longer results are cut.
void MapDataPath(char* path, int32_t size = FILE_PATH_SIZE);
void MapDataPathToRoot(char* path, int32_t size = FILE_PATH_SIZE);
