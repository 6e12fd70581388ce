// Reading data files from the pack or the data folder, and writing the
// program's own files; every open goes through the path resolver.
#include "files.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "os/os_paths.h"
#include "platform/memory.h"
#include "platform/trace.h"

namespace {

const PackEntry* PackedEntry(const char* name) {
  int32_t i = FindPackEntry(name);
  return i < 0 ? nullptr : &gPack.entries[i];
}

// Every packed read opens the pack afresh. A read that comes up short reads
// nothing, so a caller never takes part of a file for the whole.
uint32_t ReadPackBytes(const PackEntry* e, void* destination, uint32_t n) {
  if (n == 0) return 0;
  // Never past the entry, as a stream over its range would not read.
  if (n > e->size) return 0;
  int64_t got = OsReadFileRange(gPack.path, e->offset, destination, n);
  return got == static_cast<int64_t>(n) ? n : 0;
}

// The name, cut to FILE_PATH_SIZE - 1 bytes.
void CopyName(const char* name, char* out) {
  const size_t n = name ? strnlen(name, FILE_PATH_SIZE - 1) : 0;
  if (n > 0) std::memcpy(out, name, n);
  out[n] = 0;
}

FILE* OpenLoose(const char* name, const char* mode) {
  char path[FILE_PATH_SIZE];
  CopyName(name, path);
  MapDataPath(path, sizeof path);
  return OsOpenFile(path, mode);
}

uint64_t StreamSize(FILE* f) {
  if (std::fseek(f, 0, SEEK_END) != 0) return 0;
  long n = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  return n > 0 ? static_cast<uint64_t>(n) : 0;
}

uint32_t ReadLoose(const char* name, void* destination, uint64_t capacity, bool head) {
  if (!head) {
    // One open for size and bytes (and none inside a file batch that read
    // the file already).
    char path[FILE_PATH_SIZE];
    CopyName(name, path);
    MapDataPath(path, sizeof path);
    uint64_t keptSize = 0;
    if (const uint8_t* kept = OsKeptWholeFile(path, &keptSize)) {
      // The batch's copy, straight to the caller.
      if (keptSize > capacity || keptSize > 0xFFFFFFFFull) return 0;
      std::memcpy(destination, kept, static_cast<size_t>(keptSize));
      return static_cast<uint32_t>(keptSize);
    }
    std::vector<uint8_t> whole;
    int64_t size = OsReadWholeFile(path, capacity < 0xFFFFFFFFull ? capacity : 0xFFFFFFFFull, &whole);
    if (size <= 0 || whole.size() != static_cast<uint64_t>(size)) return 0;
    std::memcpy(destination, whole.data(), whole.size());
    return static_cast<uint32_t>(size);
  }
  FILE* f = OpenLoose(name, "rb");
  if (!f) return 0;
  uint64_t size = StreamSize(f);
  uint32_t got = 0;
  uint64_t n = size < capacity ? size : capacity;
  got = static_cast<uint32_t>(std::fread(destination, 1, n, f));
  std::fclose(f);
  return got;
}

FILE* OpenPackedStream(const PackEntry* e) {
  FILE* f = OsOpenByteRange(gPack.path, e->offset, e->size);
  if (!f) return nullptr;
  // With all windows in use the stream goes without one; it is bounded by
  // its entry all the same.
  for (ReadWindow& w : gReadWindows) {
    if (w.stream) continue;
    w = ReadWindow{f, 0, static_cast<int32_t>(e->size), static_cast<int32_t>(e->offset)};
    break;
  }
  return f;
}

ReadWindow* WindowOf(FILE* f) {
  for (ReadWindow& w : gReadWindows)
    if (w.stream == f) return &w;
  return nullptr;
}

// A "\r" before "\n" is dropped, also when the line filled the buffer just
// before its "\n".
void DropCarriageReturn(char* buffer, FILE* file) {
  size_t n = std::strlen(buffer);
  if (n >= 2 && buffer[n - 2] == '\r' && buffer[n - 1] == '\n') {
    buffer[n - 2] = '\n';
    buffer[n - 1] = 0;
  } else if (n >= 1 && buffer[n - 1] == '\r') {
    int c = std::fgetc(file);
    if (c == '\n')
      buffer[n - 1] = '\n';
    else if (c != EOF)
      std::ungetc(c, file);
  }
}

}  // namespace

uint64_t DataFilesSerial() {
  const uint32_t batch = OsFileBatchSerial();
  return batch == 0 ? 0 : static_cast<uint64_t>(PackDirectorySerial()) << 32 | batch;
}

namespace {

// The size from the file system, without opening a stream: companion and
// .TGC probes ask for many files that are not there.
uint32_t LookUpDataFileSize(const char* name) {
  if (const PackEntry* e = PackedEntry(name)) return e->size;
  char path[FILE_PATH_SIZE];
  CopyName(name, path);
  MapDataPath(path, sizeof path);
  int64_t size = OsFileSize(path);
  if (size <= 0) return 0;
  return size > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<uint32_t>(size);
}

// The sizes asked for under one DataFilesSerial, by name as asked: a model
// load probes each of its files several times over (its formats, the .TGC
// beside each picture, the mask), and a mission loads many models.
std::unordered_map<std::string, uint32_t, OsNameHash, std::equal_to<>> sKnownSizes;
uint64_t sKnownSizesSerial = 0;

}  // namespace

uint32_t GetDataFileSize(const char* name) {
  const uint64_t serial = DataFilesSerial();
  if (serial != sKnownSizesSerial) {
    sKnownSizes.clear();
    sKnownSizesSerial = serial;
  }
  if (serial == 0) return LookUpDataFileSize(name);
  const std::string_view key = name ? name : "";
  auto kept = sKnownSizes.find(key);
  if (kept != sKnownSizes.end()) return kept->second;
  const uint32_t size = LookUpDataFileSize(name);
  sKnownSizes.emplace(std::string(key), size);
  return size;
}

uint32_t ReadWholeFile(const char* name, void* destination) {
  return ReadWholeFile(name, destination, 0xFFFFFFFFu);
}

uint32_t ReadWholeFile(const char* name, void* destination, uint32_t capacity) {
  if (const PackEntry* e = PackedEntry(name)) return e->size <= capacity ? ReadPackBytes(e, destination, e->size) : 0;
  return ReadLoose(name, destination, capacity, false);
}

uint8_t* ReadWholeFileAllocated(const char* name, uint32_t* size) {
  *size = 0;
  if (const PackEntry* e = PackedEntry(name)) {
    *size = e->size;
    if (e->size == 0) return nullptr;
    auto* bytes = static_cast<uint8_t*>(AllocateMemory(e->size));
    if (ReadPackBytes(e, bytes, e->size) == e->size) return bytes;
    FreeMemory(bytes);
    return nullptr;
  }
  char path[FILE_PATH_SIZE];
  CopyName(name, path);
  MapDataPath(path, sizeof path);
  uint8_t* bytes = nullptr;
  bool complete = false;
  auto place = [](uint64_t n, void*) { return static_cast<uint8_t*>(AllocateMemory(static_cast<uint32_t>(n))); };
  int64_t length = OsReadWholeFileInto(path, 0xFFFFFFFFull, place, nullptr, &bytes, &complete);
  if (length >= 0) *size = length > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<uint32_t>(length);
  if (length > 0 && complete) return bytes;
  FreeMemory(bytes);
  return nullptr;
}

const uint8_t* PeekWholeFile(const char* name, uint32_t* size) {
  *size = 0;
  if (PackedEntry(name)) return nullptr;
  char path[FILE_PATH_SIZE];
  CopyName(name, path);
  MapDataPath(path, sizeof path);
  uint64_t n = 0;
  const uint8_t* kept = OsKeptWholeFile(path, &n);
  if (!kept || n > 0xFFFFFFFFu) return nullptr;
  *size = static_cast<uint32_t>(n);
  return kept;
}

uint32_t ReadFileHead(const char* name, void* destination, uint32_t n) {
  if (const PackEntry* e = PackedEntry(name)) return ReadPackBytes(e, destination, n < e->size ? n : e->size);
  return ReadLoose(name, destination, n, true);
}

FILE* OpenDataFile(const char* name, const char* mode) {
  if (const PackEntry* e = PackedEntry(name)) return OpenPackedStream(e);
  return OpenLoose(name, mode);
}

FILE* OpenPackedFile(const char* name, const char* mode) {
  if (const PackEntry* e = PackedEntry(name)) return OpenPackedStream(e);
  return OpenOwnFile(name, mode);
}

FILE* OpenOwnFile(const char* name, const char* mode) {
  char path[FILE_PATH_SIZE];
  CopyName(name, path);
  return OsOpenFile(path, mode);
}

char* ReadTextLine(char* buffer, int32_t n, FILE* file) {
  if (!file || !buffer || n <= 0) return nullptr;
  if (!std::fgets(buffer, n, file)) return nullptr;
  DropCarriageReturn(buffer, file);
  if (ReadWindow* w = WindowOf(file)) w->consumed = static_cast<int32_t>(std::ftell(file));
  return buffer;
}

void CloseDataFile(FILE* file) {
  if (!file) return;
  if (ReadWindow* w = WindowOf(file)) *w = ReadWindow{nullptr, -1, -1, -1};
  std::fclose(file);
}

uint32_t WriteWholeFile(const char* name, const void* data, uint32_t n) {
  if (n == 0) return 0;
  FILE* f = OpenOwnFile(name, "wb");
  if (!f) return 0;
  bool ok = std::fwrite(data, 1, n, f) == n;
  // A write is only reported once it has reached the file.
  if (std::fclose(f) != 0) ok = false;
  if (!ok) return 0;
  TraceEvent("file-saved %s", name);
  return n;
}
