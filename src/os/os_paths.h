// The one path resolver: every file the program opens, for reading or
// writing, is opened here.
//
// A program path is written the Windows way ("data\MAPS\X.MAP"). It becomes a
// host path by turning "\" into "/", trimming trailing blanks and dots from each
// component and matching each component case-insensitively against what
// exists (for writes too: an existing file that differs only in case is
// reused, otherwise the name is created as given).
//
// A path may not leave its root. Relative paths lie under the base folder (the
// working folder, which is the installation folder); absolute paths and paths
// that climb with ".." are accepted only below a registered root folder (the
// folder settings and the key file folder), and what follows the root may
// hold no ".." component and no drive letter.
//
// State: the roots and the base are set at start-up (and by tests); the cache
// of folder listings lives for the run and is refreshed on a miss.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

constexpr int32_t OS_ROOT_INSTALL = 0;  // the root folder setting (the pack lies under it)
constexpr int32_t OS_ROOT_DATA = 1;     // the data folder setting
constexpr int32_t OS_ROOT_VIDEO = 2;    // the video folder setting
constexpr int32_t OS_ROOT_CONFIG = 3;   // the folder of the key file
constexpr int32_t OS_ROOT_SLOTS = 4;

// Registers a root folder (a program path, trusted: it comes from the user's
// own settings). nullptr or "" clears the slot.
void OsSetPathRoot(int32_t slot, const char* folder);
// The host folder relative paths start from; nullptr or "" is the working folder.
void OsSetPathBase(const char* folder);

// Turns a program path into the host path to open. Returns false, leaving
// *out empty, when the path leaves its roots or is empty.
bool OsResolvePath(const char* path, std::string* out);

// fopen through the resolver. Returns nullptr when the path is refused, names
// a folder, or the open fails.
FILE* OsOpenFile(const char* path, const char* mode);

// The size in bytes of the file a program path names, looked up as OsOpenFile
// would open it for reading; -1 when it cannot be opened or is a folder.
int64_t OsFileSize(const char* path);
// The whole file a program path names, as OsOpenFile would open it for
// reading: returns its size (-1 when it cannot be opened or is a folder) and
// fills *out when the size is at most limit and every byte was read (else
// *out is empty). Inside a file batch sizes and contents are kept by host path
// until the outermost batch closes or the program writes a file, so a file
// named many times is read from the system once.
int64_t OsReadWholeFile(const char* path, uint64_t limit, std::vector<uint8_t>* out);

// The same read with the bytes going straight to memory the caller gives
// (no copy between): place(size, context) is asked once, when the file holds
// 1 .. limit bytes, and *placed is what it gave (null when it was not asked
// or gave null); *complete is set when every byte landed there. The caller
// owns *placed in either case.
using OsPlaceBytes = uint8_t* (*)(uint64_t size, void* context);
int64_t OsReadWholeFileInto(const char* path, uint64_t limit, OsPlaceBytes place, void* context, uint8_t** placed,
                            bool* complete);

// Inside a file batch, the bytes of a whole file the batch read before (by
// OsFileSize or a whole read) and may still hand out, without a copy, and
// their count in *size; null when it holds none (or an empty file). They
// stay valid until the next call into this file layer.
const uint8_t* OsKeptWholeFile(const char* path, uint64_t* size);

// The hash of a table keyed by names that is looked up by a caller's text
// (a string_view or a C string) without making a string of it first; with
// std::equal_to<> as the table's key test.
struct OsNameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// A read-only stream over bytes offset .. offset + size - 1 of a file: reads,
// seeks and the end of file all stay inside that range, and positions count
// from its start. nullptr when the file cannot be opened.
FILE* OsOpenByteRange(const char* path, uint32_t offset, uint32_t size);

// Reads bytes offset .. offset + n - 1 of a file straight into out, with no
// stream between; returns the bytes read (fewer at the file's end), -1 when
// the file cannot be opened or is a folder.
int64_t OsReadFileRange(const char* path, uint64_t offset, void* out, uint32_t n);

// The absolute host folder a relative program path is looked up in (the base
// folder, else the working folder), for messages that say where a missing
// file was looked for.
std::string OsSearchFolder();

// Closes every byte-range stream still open (the exit path).
void OsCloseByteRanges();

// Renames a file (both program paths); replaces the target and flushes the
// folder's entry to the disk. False on failure.
bool OsRenameFile(const char* from, const char* to);
// Flushes an open file's written bytes through to the disk (fflush, then
// fsync). False when either fails.
bool OsFlushFileToDisk(FILE* f);
// Creates a folder and its parents (a program path). False on failure.
bool OsMakeFolders(const char* path);
// The names in a folder (program path), sorted byte by byte; false when it
// cannot be listed.
bool OsListFolder(const char* path, std::vector<std::string>* names);

// Forgets the cached folder listings (after files were changed behind the
// program's back).
void OsForgetFolderListings();

// While a file batch is open (a load of many files), folder listings are
// read once (afresh when the outermost batch opens) and taken as they are: a name is looked up in its folder's listing
// without asking the system whether it exists, and a name missing from it is
// missing. Files the program writes update the listings as always; files
// changed behind its back during the batch are not seen. Batches nest.
void OsBeginFileBatch();
void OsEndFileBatch();
// 0 outside a file batch. Inside one, a number that stays the same for as
// long as the files read in the batch are taken as unchanged, and changes
// (never to an earlier value) when a file is written or a root is moved:
// what a caller made from files under one number it may reuse under it.
uint32_t OsFileBatchSerial();
struct OsFileBatch {
  OsFileBatch() { OsBeginFileBatch(); }
  ~OsFileBatch() { OsEndFileBatch(); }
  OsFileBatch(const OsFileBatch&) = delete;
  OsFileBatch& operator=(const OsFileBatch&) = delete;
};

// Called with the host path of every file opened for reading or writing
// (benchmarks and tests count what a load opens); nullptr for none.
using OsOpenObserver = void (*)(const char* hostPath);
void OsSetOpenObserver(OsOpenObserver observer);
