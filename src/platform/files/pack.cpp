// The data pack's directory: loading it with every count, name and range
// checked against the file, and looking names up in it.
#include <algorithm>
#include <cinttypes>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#include "os/os_paths.h"
#include "byte_cursor.h"
#include "files.h"
#include "platform/memory.h"
#include "platform/program_exit.h"

PackState gPack;
ReadWindow gReadWindows[READ_WINDOW_COUNT];

namespace {

char UpperCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// The pack's size and its first bytes (count + directory), read whole.
bool ReadPackHead(FILE* f, uint64_t* fileSize, std::vector<uint8_t>* head, char* error, int32_t size,
                  const char* path) {
  long end = std::fseek(f, 0, SEEK_END) == 0 ? std::ftell(f) : -1;
  if (end < 0) {
    std::snprintf(error, static_cast<size_t>(size), "data pack %s: cannot find its size", path);
    return false;
  }
  *fileSize = static_cast<uint64_t>(end);
  std::fseek(f, 0, SEEK_SET);
  uint8_t countBytes[4] = {};
  if (*fileSize < 4 || std::fread(countBytes, 1, 4, f) != 4) {
    std::snprintf(error, static_cast<size_t>(size), "data pack %s: %" PRIu64 " bytes, too short for its entry count",
                  path, *fileSize);
    return false;
  }
  ByteCursor c(countBytes, 4);
  uint64_t count = c.U32();
  uint64_t needed = 4 + count * PACK_ENTRY_SIZE;
  // Checked before anything is allocated: a hostile count would overflow 32 bits.
  if (needed > *fileSize || count * PACK_ENTRY_SIZE > 0xFFFFFFFFull) {
    std::snprintf(error, static_cast<size_t>(size),
                  "data pack %s: entry count %" PRIu64 " needs %" PRIu64 " bytes of directory but the file holds %" PRIu64,
                  path, count, needed, *fileSize);
    return false;
  }
  head->resize(static_cast<size_t>(needed));
  std::memcpy(head->data(), countBytes, 4);
  if (count && std::fread(head->data() + 4, 1, needed - 4, f) != needed - 4) {
    std::snprintf(error, static_cast<size_t>(size), "data pack %s: the directory cannot be read", path);
    return false;
  }
  return true;
}

bool DecodeEntry(ByteCursor* c, int32_t i, uint64_t fileSize, PackEntry* e, char* error, int32_t size,
                 const char* path) {
  c->Bytes(e->name, PACK_NAME_SIZE);
  e->hash = c->U32();
  e->offset = c->U32();
  e->size = c->U32();
  if (c->Failed()) {
    std::snprintf(error, static_cast<size_t>(size), "data pack %s: entry %d is cut short", path, i);
    return false;
  }
  if (!std::memchr(e->name, 0, PACK_NAME_SIZE)) {
    std::snprintf(error, static_cast<size_t>(size), "data pack %s: entry %d has no NUL in its %d-byte name", path, i,
                  PACK_NAME_SIZE);
    return false;
  }
  if (static_cast<uint64_t>(e->offset) + e->size > fileSize) {
    std::snprintf(error, static_cast<size_t>(size),
                  "data pack %s: entry %d (%s): offset %u + size %u runs past the end of the file (%" PRIu64 " bytes)",
                  path, i, e->name, e->offset, e->size, fileSize);
    return false;
  }
  for (char* p = e->name; *p; ++p) *p = UpperCase(*p);
  return true;
}

}  // namespace

uint32_t HashFileName(const char* name) {
  uint32_t hash = 0;
  size_t length = std::strlen(name);
  for (size_t group = 0; group < length; group += 4) {
    uint32_t c[4];
    for (size_t j = 0; j < 4; ++j) {
      char ch = group + j < length ? UpperCase(name[group + j]) : 0;
      if (ch == '\\' || ch == '/') ch = ':';
      // Each character is a signed byte widened to 32 bits before it is or-ed in.
      c[j] = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(ch)));
    }
    hash ^= ((c[3] << 8 | c[2]) << 8 | c[1]) << 8 | c[0];
  }
  return hash;
}

int32_t LoadPackDirectory(const char* path, PackEntry** entries, int32_t* count, char* error, int32_t size) {
  *entries = nullptr;
  *count = 0;
  error[0] = 0;
  FILE* f = OsOpenFile(path, "rb");
  if (!f) return 0;
  uint64_t fileSize = 0;
  std::vector<uint8_t> head;
  bool ok = ReadPackHead(f, &fileSize, &head, error, size, path);
  std::fclose(f);
  if (!ok) return -1;
  ByteCursor c(head.data(), head.size());
  uint32_t n = c.U32();
  // A pack without entries is no pack: every name is then read as a loose file.
  if (n == 0) return 0;
  uint32_t tag = GetAllocTag();
  SetAllocTag(ALLOC_TAG_PERMANENT);  // the directory outlives every game
  PackEntry* e = static_cast<PackEntry*>(AllocateMemory(n * PACK_ENTRY_SIZE));
  SetAllocTag(tag);
  for (uint32_t i = 0; i < n; ++i) {
    if (!DecodeEntry(&c, static_cast<int32_t>(i), fileSize, &e[i], error, size, path)) {
      FreeMemory(e);
      return -1;
    }
  }
  *entries = e;
  *count = static_cast<int32_t>(n);
  return 1;
}

namespace {
void ForgetEntriesByHash();
}  // namespace

namespace {
// Moves on with every change of the directory, for DataFilesSerial.
uint32_t sPackSerial = 0;
}  // namespace

uint32_t PackDirectorySerial() { return sPackSerial; }

void ClosePackFile() {
  ++sPackSerial;
  ForgetEntriesByHash();
  FreeMemory(gPack.entries);
  gPack.open = 0;
  gPack.count = 0;
}

void OpenPackFile(const char* name) {
  for (ReadWindow& w : gReadWindows) w = ReadWindow{nullptr, -1, -1, -1};
  // A failed open leaves no pack rather than the old directory over a new path.
  ClosePackFile();
  std::snprintf(gPack.path, sizeof gPack.path, "%s", name ? name : "");
  MapDataPathToRoot(gPack.path, sizeof gPack.path);
  char error[FILE_PATH_SIZE + 200];
  int32_t result = LoadPackDirectory(gPack.path, &gPack.entries, &gPack.count, error, sizeof error);
  if (result < 0) FatalError("%s", error);
  gPack.open = result;
}

namespace {

bool IsNameEnd(char c) { return c == ' ' || c == '\t' || c == '.'; }

// The name as the pack stores it: either slash finds the entry, as it finds
// the loose file (the hash already folds both), upper case, and each
// component without the blanks and dots at its end, as the loose file is
// found (a component of dots alone keeps them).
void PackLookupName(const char* name, char* out, size_t size) {
  size_t n = 0, start = 0;
  for (const char* p = name;; ++p) {
    const bool end = *p == 0 || *p == '/' || *p == '\\';
    if (end) {
      bool dotsOnly = n > start;
      for (size_t k = start; k < n; ++k) dotsOnly = dotsOnly && (out[k] == '.' || out[k] == ' ' || out[k] == '\t');
      while (n > start && (dotsOnly ? out[n - 1] != '.' && IsNameEnd(out[n - 1]) : IsNameEnd(out[n - 1]))) --n;
      if (*p == 0 || n + 1 >= size) break;
      out[n++] = '\\';
      start = n;
    } else if (n + 1 < size) {
      out[n++] = UpperCase(*p);
    }
  }
  out[n] = 0;
}

}  // namespace

namespace {

// The entries by hash, then by place: a lookup reads the few entries of its
// hash, the first in the directory first, instead of the whole directory.
// Built again whenever the directory is another one.
std::vector<std::pair<uint32_t, int32_t>> sByHash;
const PackEntry* sIndexedEntries = nullptr;
int32_t sIndexedCount = -1;

void ForgetEntriesByHash() {
  sByHash.clear();
  sIndexedEntries = nullptr;
  sIndexedCount = -1;
}

const std::vector<std::pair<uint32_t, int32_t>>& EntriesByHash() {
  if (sIndexedEntries == gPack.entries && sIndexedCount == gPack.count) return sByHash;
  sByHash.clear();
  for (int32_t i = 0; i < gPack.count; ++i) sByHash.emplace_back(gPack.entries[i].hash, i);
  std::sort(sByHash.begin(), sByHash.end());
  sIndexedEntries = gPack.entries;
  sIndexedCount = gPack.count;
  return sByHash;
}

}  // namespace

int32_t FindPackEntry(const char* name) {
  if (!gPack.open || !name) return -1;
  char copy[FILE_PATH_SIZE];
  PackLookupName(name, copy, sizeof copy);
  uint32_t hash = HashFileName(copy);
  const std::vector<std::pair<uint32_t, int32_t>>& index = EntriesByHash();
  for (auto it = std::lower_bound(index.begin(), index.end(), std::make_pair(hash, INT32_MIN));
       it != index.end() && it->first == hash; ++it)
    if (std::strcmp(gPack.entries[it->second].name, copy) == 0) return it->second;
  return -1;
}
