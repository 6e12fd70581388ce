#include "os/os_paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <time.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// The bytes of kept files the batch has forgotten are marked unusable, so a
// reader that holds on to them past the batch is caught as a read of freed memory.
#define KEPT_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define KEPT_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define KEPT_POISON(p, n) ((void)(p), (void)(n))
#define KEPT_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

// A program path cut into components: "\" and "/" separate, blanks at a
// component's end are dropped, empty and "." components vanish.
struct SplitPath {
  bool absolute = false;
  std::vector<std::string> parts;
};

std::string gBase;
SplitPath gRoots[OS_ROOT_SLOTS];
bool gRootSet[OS_ROOT_SLOTS];
// Folder listings by host folder path, each sorted byte by byte, with the
// folder's state when it was listed.
struct FolderStamp {
  dev_t dev;
  ino_t ino;
  int64_t mtimeNs, ctimeNs, size;
};
struct FolderListing {
  std::vector<std::string> names;
  // The names upper-cased, each with its place in names, sorted by folded
  // name and then by place: the first of a run is the first name that
  // differs only in case.
  std::vector<std::pair<std::string, uint32_t>> folded;
  FolderStamp stamp{};
  bool stamped = false;  // the folder could be looked at when listed
  bool settled = false;  // listed well after its last change
  bool listed = false;   // the folder could be read
  bool checked = false;  // its stamp was compared since the outermost batch began
};
std::map<std::string, FolderListing> gListings;
OsOpenObserver gOpenObserver = nullptr;
int32_t gFileBatchDepth = 0;
// Inside a file batch: sizes and whole contents of files already asked for,
// by host path (files up to kKeptFileBytes), and the files opened for writing
// during the batch, which are never kept.
constexpr int64_t kKeptFileBytes = 1 << 20;
std::unordered_map<std::string, int64_t> gBatchSizes;
// Kept bytes live in chunks that stay allocated from batch to batch, so a
// load of many files makes no allocation for each file's bytes; they stay
// where they are until the batch forgets them. A file of up to
// kKeptFileBytes fits one chunk.
constexpr size_t kKeptChunkBytes = static_cast<size_t>(kKeptFileBytes);
// Chunks beyond these few are given back when a batch forgets its files.
constexpr size_t kKeptChunksKept = 4;
struct KeptChunk {
  std::unique_ptr<uint8_t[]> bytes;
  size_t used = 0;
};
std::vector<KeptChunk> gKeptChunks;
size_t gKeptChunk = 0;  // the chunk new bytes go to

// Room for n bytes (at most kKeptChunkBytes), 16-byte aligned.
uint8_t* KeptRoom(size_t n) {
  while (true) {
    if (gKeptChunk == gKeptChunks.size()) {
      gKeptChunks.push_back(KeptChunk{std::make_unique_for_overwrite<uint8_t[]>(kKeptChunkBytes), 0});
      KEPT_POISON(gKeptChunks.back().bytes.get(), kKeptChunkBytes);
    }
    KeptChunk& c = gKeptChunks[gKeptChunk];
    if (kKeptChunkBytes - c.used >= n) {
      uint8_t* room = c.bytes.get() + c.used;
      KEPT_UNPOISON(room, n);
      c.used += (n + 15) & ~size_t{15};
      if (c.used > kKeptChunkBytes) c.used = kKeptChunkBytes;
      return room;
    }
    ++gKeptChunk;
  }
}

void ForgetKeptRoom() {
  for (KeptChunk& c : gKeptChunks) {
    KEPT_POISON(c.bytes.get(), kKeptChunkBytes);
    c.used = 0;
  }
  // Unpoisoned again before they go back to the allocator.
  for (size_t i = kKeptChunksKept; i < gKeptChunks.size(); ++i)
    KEPT_UNPOISON(gKeptChunks[i].bytes.get(), kKeptChunkBytes);
  if (gKeptChunks.size() > kKeptChunksKept) gKeptChunks.resize(kKeptChunksKept);
  gKeptChunk = 0;
}

// A file's kept bytes, in a chunk.
struct KeptBytes {
  const uint8_t* bytes = nullptr;
  size_t count = 0;
  const uint8_t* data() const { return bytes; }
  size_t size() const { return count; }
  bool empty() const { return count == 0; }
  const uint8_t* begin() const { return bytes; }
  const uint8_t* end() const { return bytes + count; }
};
std::unordered_map<std::string, KeptBytes> gBatchContents;
std::set<std::string> gBatchWritten;
// Inside a file batch the listings stand still, so a program path resolves
// the same each time it is asked: its host path, and whether it is missing.
// Looked up by the caller's text without making a string of it first.
using NameMap = std::unordered_map<std::string, std::pair<std::string, bool>, OsNameHash, std::equal_to<>>;
NameMap gBatchResolved;
// Names what the batch has read as one unchanged whole: a new number each
// time something kept may no longer hold (a batch opened, a file written, a
// root moved), so callers may keep what they made from the files under it.
uint32_t gBatchSerial = 0;
uint32_t gLastBatchSerial = 0;

void NewBatchSerial() { gBatchSerial = ++gLastBatchSerial == 0 ? ++gLastBatchSerial : gLastBatchSerial; }

// Inside a file batch, likewise for the folder of a path: the host folder a
// program folder ("data/models/") resolves to, and whether a component of it
// is missing, so the many files of one folder look up their folder once.
NameMap gBatchFolders;

void ForgetBatchFiles() {
  NewBatchSerial();
  gBatchResolved.clear();
  gBatchFolders.clear();
  gBatchSizes.clear();
  gBatchContents.clear();
  ForgetKeptRoom();
}

void NoteOpened(const std::string& host) {
  if (gOpenObserver) gOpenObserver(host.c_str());
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Blanks and dots at the end of a name are not part of it ("EXbUtt.tga " and
// "readme." name "EXbUtt.tga" and "readme"), as on the file system the data
// was made for. A name of dots alone ("." and "..") keeps them.
void TrimComponentEnd(std::string* part) {
  if (part->find_first_not_of(". \t") == std::string::npos) {
    while (!part->empty() && (part->back() == ' ' || part->back() == '\t')) part->pop_back();
    return;
  }
  while (!part->empty() && (part->back() == ' ' || part->back() == '\t' || part->back() == '.')) part->pop_back();
}

SplitPath Split(const char* path) {
  SplitPath p;
  p.absolute = IsSeparator(path[0]);
  std::string part;
  for (const char* s = path;; ++s) {
    if (*s == 0 || IsSeparator(*s)) {
      TrimComponentEnd(&part);
      if (!part.empty() && part != ".") p.parts.push_back(part);
      part.clear();
      if (*s == 0) break;
    } else {
      part += *s;
    }
  }
  return p;
}

char FoldCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string Folded(const std::string& name) {
  std::string f = name;
  for (char& c : f) c = FoldCase(c);
  return f;
}

bool SameNameFolded(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  return true;
}

bool IsDriveLetter(const std::string& part) {
  char c = FoldCase(part[0]);
  return part.size() >= 2 && c >= 'A' && c <= 'Z' && part[1] == ':';
}

bool HasParentStep(const SplitPath& p, size_t from) {
  for (size_t i = from; i < p.parts.size(); ++i)
    if (p.parts[i] == "..") return true;
  return false;
}

// Number of components of p that the root covers, or -1 when p is not below it.
int32_t MatchRoot(const SplitPath& root, const SplitPath& p) {
  if (root.absolute != p.absolute || root.parts.size() > p.parts.size()) return -1;
  if (!root.parts.empty() && IsDriveLetter(root.parts[0])) return -1;
  for (size_t i = 0; i < root.parts.size(); ++i)
    if (!SameNameFolded(root.parts[i], p.parts[i])) return -1;
  return static_cast<int32_t>(root.parts.size());
}

bool StaysInsideARoot(const SplitPath& p) {
  if (p.parts.empty()) return false;
  if (!p.absolute && IsDriveLetter(p.parts[0])) return false;
  if (!p.absolute && !HasParentStep(p, 0)) return true;  // below the base folder
  for (int32_t slot = 0; slot < OS_ROOT_SLOTS; ++slot) {
    if (!gRootSet[slot]) continue;
    int32_t covered = MatchRoot(gRoots[slot], p);
    if (covered >= 0 && !HasParentStep(p, static_cast<size_t>(covered))) return true;
  }
  return false;
}

std::string Join(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// A folder's listing is good for as long as the folder is unchanged: any
// entry made, removed or renamed in it moves its modification and change
// times. Those times come from a coarse clock, so a listing taken within a
// moment of the folder's last change may miss an entry made in the same tick;
// such a listing is "unsettled" and a miss in it lists the folder again.
constexpr int64_t kSettledNs = 2'000'000'000;

int64_t StatNs(const struct timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

bool SameFolderState(const struct stat& a, const FolderStamp& b) {
  return a.st_dev == b.dev && a.st_ino == b.ino && StatNs(a.st_mtim) == b.mtimeNs && StatNs(a.st_ctim) == b.ctimeNs &&
         static_cast<int64_t>(a.st_size) == b.size;
}

FolderListing& ListAndKeep(const std::string& folder, const struct stat* st) {
  FolderListing listing;
  if (DIR* d = opendir(folder.c_str())) {
    listing.listed = true;
    while (struct dirent* e = readdir(d))
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) listing.names.push_back(e->d_name);
    closedir(d);
  }
  std::sort(listing.names.begin(), listing.names.end());
  listing.folded.reserve(listing.names.size());
  for (uint32_t i = 0; i < listing.names.size(); ++i) listing.folded.emplace_back(Folded(listing.names[i]), i);
  std::sort(listing.folded.begin(), listing.folded.end());
  listing.checked = true;
  if (st) {
    listing.stamped = true;
    listing.stamp = {st->st_dev, st->st_ino, StatNs(st->st_mtim), StatNs(st->st_ctim), static_cast<int64_t>(st->st_size)};
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    listing.settled = StatNs(now) - std::max(listing.stamp.mtimeNs, listing.stamp.ctimeNs) >= kSettledNs;
  }
  return gListings[folder] = std::move(listing);
}

const FolderListing& ListHostFolder(const std::string& folder, bool refresh) {
  auto it = gListings.find(folder);
  if (it != gListings.end() && !refresh) return it->second;
  struct stat st;
  return ListAndKeep(folder, stat(folder.c_str(), &st) == 0 ? &st : nullptr);
}

// The listing of a host folder as it stands: the kept one while the folder is
// unchanged, else a fresh one. nullptr when the folder is not there.
const FolderListing* CurrentListing(const std::string& folder) {
  struct stat st;
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
  auto it = gListings.find(folder);
  if (it != gListings.end() && it->second.stamped && SameFolderState(st, it->second.stamp)) {
    it->second.checked = true;
    return &it->second;
  }
  return &ListAndKeep(folder, &st);
}


// The name in a listing: the exact one, else the first that differs only in
// case; nullptr when neither is there.
const std::string* FindInListing(const FolderListing& listing, const std::string& name) {
  const std::vector<std::string>& names = listing.names;
  auto exact = std::lower_bound(names.begin(), names.end(), name);
  if (exact != names.end() && *exact == name) return &*exact;
  // The name folded into a buffer kept between calls, so a miss makes no copy.
  static std::string folded;
  folded.assign(name);
  for (char& c : folded) c = FoldCase(c);
  auto f = std::lower_bound(listing.folded.begin(), listing.folded.end(), folded,
                            [](const std::pair<std::string, uint32_t>& entry, const std::string& n) { return entry.first < n; });
  if (f != listing.folded.end() && f->first == folded) return &names[f->second];
  return nullptr;
}

// Inside a file batch: the same answer from the folder's listing alone;
// *missing is set when the listing has no such name. A listing kept from
// before the batch is compared with the folder once in the batch.
std::string ResolveFromListing(const std::string& folder, const std::string& name, bool* missing) {
  auto it = gListings.find(folder);
  const FolderListing* listing = it != gListings.end() && it->second.checked ? &it->second : CurrentListing(folder);
  if (listing)
    if (const std::string* n = FindInListing(*listing, name)) return Join(folder, *n);
  *missing = true;
  return Join(folder, name);
}

// The host name of one component in a host folder: the exact name when it
// exists, else the first name that differs only in case, else the name as
// given. One look at the folder's state stands in for listing it again, so a
// name asked for many times (or missing many times) costs one call each.
std::string ResolveComponent(const std::string& folder, const std::string& name, bool* missing) {
  if (gFileBatchDepth > 0) return ResolveFromListing(folder, name, missing);
  const FolderListing* listing = CurrentListing(folder);
  if (!listing) {
    *missing = true;  // no such folder: nothing below it is there
    return Join(folder, name);
  }
  if (!listing->listed) return Join(folder, name);  // a folder that may be entered but not read
  if (const std::string* n = FindInListing(*listing, name)) return Join(folder, *n);
  // A miss in a listing taken just after a change may be stale: list once more.
  if (!listing->settled) {
    struct stat st;
    if (stat(folder.c_str(), &st) == 0)
      if (const std::string* n = FindInListing(ListAndKeep(folder, &st), name)) return Join(folder, *n);
  }
  *missing = true;
  return Join(folder, name);
}

void ForgetListingOf(const std::string& hostPath) {
  ForgetBatchFiles();
  size_t slash = hostPath.rfind('/');
  gListings.erase(slash == std::string::npos ? std::string(".") : hostPath.substr(0, slash == 0 ? 1 : slash));
}

bool IsWriteMode(const char* mode) { return std::strpbrk(mode, "wa+") != nullptr; }

// Streams over a byte range of a file (fopencookie). They hold a descriptor
// rather than a second stream, so closing every stream at exit closes each
// of them once.
struct ByteRange {
  int fd;
  uint64_t offset;
  uint64_t size;
  uint64_t position;  // within the range
  FILE* stream;
};

// The open ranges: the C library's closing of every stream at exit does not
// close cookie streams, so OsCloseByteRanges closes these itself.
std::vector<ByteRange*> gOpenRanges;

ssize_t ReadByteRange(void* cookie, char* buffer, size_t n) {
  ByteRange* r = static_cast<ByteRange*>(cookie);
  if (r->position >= r->size) return 0;
  uint64_t left = r->size - r->position;
  if (n > left) n = static_cast<size_t>(left);
  ssize_t got = pread(r->fd, buffer, n, static_cast<off_t>(r->offset + r->position));
  if (got > 0) r->position += static_cast<uint64_t>(got);
  return got;
}

int SeekByteRange(void* cookie, off64_t* where, int whence) {
  ByteRange* r = static_cast<ByteRange*>(cookie);
  int64_t base = whence == SEEK_SET ? 0
                 : whence == SEEK_CUR ? static_cast<int64_t>(r->position)
                                      : static_cast<int64_t>(r->size);
  int64_t to = base + static_cast<int64_t>(*where);
  if (to < 0) return -1;
  r->position = static_cast<uint64_t>(to);
  *where = to;
  return 0;
}

int CloseByteRange(void* cookie) {
  ByteRange* r = static_cast<ByteRange*>(cookie);
  int result = close(r->fd);
  gOpenRanges.erase(std::remove(gOpenRanges.begin(), gOpenRanges.end(), r), gOpenRanges.end());
  delete r;
  return result;
}

bool IsFolder(const std::string& host) {
  struct stat st;
  return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

void OsSetPathRoot(int32_t slot, const char* folder) {
  if (slot < 0 || slot >= OS_ROOT_SLOTS) return;
  NewBatchSerial();
  gBatchResolved.clear();
  gBatchFolders.clear();
  gRootSet[slot] = folder && *folder;
  gRoots[slot] = gRootSet[slot] ? Split(folder) : SplitPath{};
}

void OsSetPathBase(const char* folder) {
  gBase = folder ? folder : "";
  gListings.clear();
  ForgetBatchFiles();
}

std::string OsSearchFolder() {
  std::string folder = gBase.empty() ? "." : gBase;
  char* real = realpath(folder.c_str(), nullptr);
  if (real != nullptr) {
    folder = real;
    free(real);
  }
  return folder;
}

namespace {

// A write that finds no file of the name creates it as given, so reads and
// writes resolve alike. *missing is set when a component is not in its
// folder's listing: the file is not there, and a read need not try.
bool ResolveAnew(const char* path, std::string* out, bool* missing);

bool Resolve(const char* path, std::string* out, bool* missing) {
  out->clear();
  if (!path) return false;
  if (gFileBatchDepth == 0) return ResolveAnew(path, out, missing);
  auto kept = gBatchResolved.find(path);
  if (kept != gBatchResolved.end()) {
    *out = kept->second.first;
    *missing = *missing || kept->second.second;
    return true;
  }
  bool missed = false;
  if (!ResolveAnew(path, out, &missed)) return false;
  gBatchResolved.emplace(path, std::make_pair(*out, missed));
  *missing = *missing || missed;
  return true;
}

// Inside a batch, a plain relative path ("data\\models\\x.tga": no "..", no
// drive letter) whose folder was resolved before in the batch: its folder's
// key and its last component, cut as Split cuts them, without the copies.
// False when the path needs the whole resolution.
bool ResolveInKnownFolder(const char* path, std::string* out, bool* missing) {
  static std::string folder;
  folder.clear();
  std::string_view last;
  const char* s = path;
  if (IsSeparator(*s)) return false;
  bool first = true;
  while (true) {
    const char* e = s;
    while (*e && !IsSeparator(*e)) ++e;
    std::string_view part(s, static_cast<size_t>(e - s));
    // TrimComponentEnd on the view.
    const bool dotsAndBlanks = part.find_first_not_of(". \t") == std::string_view::npos;
    while (!part.empty() && (part.back() == ' ' || part.back() == '\t' || (!dotsAndBlanks && part.back() == '.')))
      part.remove_suffix(1);
    if (part == "..") return false;
    if (!part.empty() && part != ".") {
      if (first && part.size() >= 2 && FoldCase(part[0]) >= 'A' && FoldCase(part[0]) <= 'Z' && part[1] == ':')
        return false;
      first = false;
      if (!last.empty()) {
        folder.append(last);
        folder += '/';
      }
      last = part;
    }
    if (*e == 0) break;
    s = e + 1;
  }
  if (last.empty()) return false;
  auto kept = gBatchFolders.find(folder);
  if (kept == gBatchFolders.end()) return false;
  if (kept->second.second) *missing = true;
  *out = ResolveComponent(kept->second.first, std::string(last), missing);
  return true;
}

bool ResolveAnew(const char* path, std::string* out, bool* missing) {
  if (gFileBatchDepth > 0 && ResolveInKnownFolder(path, out, missing)) return true;
  SplitPath p = Split(path);
  if (!StaysInsideARoot(p)) {
    if (*path) std::fprintf(stderr, "dovrak: refused the path \"%s\": it leaves its folder\n", path);
    return false;
  }
  auto resolvePart = [](const std::string& host, const std::string& part, bool* missed) {
    return part == ".." ? Join(host, "..") : ResolveComponent(host, part, missed);
  };
  const size_t last = p.parts.size() - 1;  // a path that stays inside a root has a part
  std::string host;
  bool folderMissing = false;
  if (gFileBatchDepth > 0) {
    std::string folder = p.absolute ? "/" : "";
    for (size_t i = 0; i < last; ++i) folder += p.parts[i] + "/";
    auto kept = gBatchFolders.find(folder);
    if (kept != gBatchFolders.end()) {
      host = kept->second.first;
      folderMissing = kept->second.second;
    } else {
      host = p.absolute ? "/" : (gBase.empty() ? "." : gBase);
      for (size_t i = 0; i < last; ++i) host = resolvePart(host, p.parts[i], &folderMissing);
      gBatchFolders.emplace(std::move(folder), std::make_pair(host, folderMissing));
    }
  } else {
    host = p.absolute ? "/" : (gBase.empty() ? "." : gBase);
    for (size_t i = 0; i < last; ++i) host = resolvePart(host, p.parts[i], &folderMissing);
  }
  if (folderMissing) *missing = true;
  *out = resolvePart(host, p.parts[last], missing);
  return true;
}

// A folder is not a file (Windows would not open one either); its "size"
// could be anything. Asked of the open descriptor, so the path is looked up once.
bool IsOpenFolder(int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool OsResolvePath(const char* path, std::string* out) {
  bool missing = false;
  return Resolve(path, out, &missing);
}

FILE* OsOpenFile(const char* path, const char* mode) {
  bool write = IsWriteMode(mode), missing = false;
  static std::string host;  // kept between calls: no allocation for each
  if (!Resolve(path, &host, &missing)) {
    errno = EACCES;
    return nullptr;
  }
  // A name missing from the listings is not asked for.
  if (missing && !write) {
    errno = ENOENT;
    return nullptr;
  }
  FILE* f = fopen(host.c_str(), mode);
  if (f && IsOpenFolder(fileno(f))) {
    std::fclose(f);
    errno = EISDIR;
    return nullptr;
  }
  if (f && write) {
    ForgetListingOf(host);
    if (gFileBatchDepth > 0) gBatchWritten.insert(host);
  }
  if (f) NoteOpened(host);
  return f;
}

namespace {

bool KeepsBatchFile(const std::string& host) { return gFileBatchDepth > 0 && gBatchWritten.count(host) == 0; }

// The batch's copy of a file it read whole before, or null.
const KeptBytes* KeptContents(const std::string& host) {
  auto kept = gBatchContents.find(host);
  return kept == gBatchContents.end() ? nullptr : &kept->second;
}

// After a read inside a batch: its size is kept, and its bytes when they
// were read whole, are small and fit the reader's limit.
void KeepRead(const std::string& host, int64_t size, bool whole, uint64_t limit, const uint8_t* bytes) {
  gBatchSizes[host] = size;
  if (whole && size <= kKeptFileBytes && static_cast<uint64_t>(size) <= limit) {
    uint8_t* room = KeptRoom(static_cast<size_t>(size));
    if (size > 0) std::memcpy(room, bytes, static_cast<size_t>(size));
    gBatchContents[host] = KeptBytes{room, static_cast<size_t>(size)};
  }
}

}  // namespace

namespace {

// Reads size bytes from an open descriptor into out; false when it came up short.
bool ReadDescriptorInto(int fd, uint8_t* out, size_t size) {
  size_t got = 0;
  while (got < size) {
    ssize_t n = read(fd, out + got, size - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  return got == size;
}

// Reads the whole file behind an open descriptor; false when it came up short.
template <typename Bytes>
bool ReadDescriptor(int fd, int64_t size, Bytes* out) {
  out->resize(static_cast<size_t>(size));
  if (ReadDescriptorInto(fd, out->data(), out->size())) return true;
  out->clear();
  return false;
}

}  // namespace

// Inside a batch the size is nearly always asked just before the file is
// read, so a small file is read whole here and kept: one open serves both.
int64_t OsFileSize(const char* path) {
  bool missing = false;
  static std::string host;  // kept between calls: no allocation for each
  if (!Resolve(path, &host, &missing) || missing) return -1;
  bool keep = KeepsBatchFile(host);
  if (keep) {
    auto kept = gBatchSizes.find(host);
    if (kept != gBatchSizes.end()) return kept->second;
  }
  int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  int64_t size = fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode) ? static_cast<int64_t>(st.st_size) : -1;
  if (size >= 0) NoteOpened(host);
  if (keep && size >= 0) {
    gBatchSizes[host] = size;
    if (size <= kKeptFileBytes) {
      uint8_t* room = KeptRoom(static_cast<size_t>(size));
      if (ReadDescriptorInto(fd, room, static_cast<size_t>(size)))
        gBatchContents[host] = KeptBytes{room, static_cast<size_t>(size)};
    }
  }
  close(fd);
  return size;
}

namespace {

// Opens a file (not a folder) for a whole read and notes it opened; -1 when
// it cannot be opened or is a folder.
int OpenFileForReading(const std::string& host, int64_t* size) {
  int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(fd);
    return -1;
  }
  NoteOpened(host);
  *size = static_cast<int64_t>(st.st_size);
  return fd;
}

}  // namespace

int64_t OsReadWholeFile(const char* path, uint64_t limit, std::vector<uint8_t>* out) {
  out->clear();
  bool missing = false;
  static std::string host;  // kept between calls: no allocation for each
  if (!Resolve(path, &host, &missing) || missing) return -1;
  bool keep = KeepsBatchFile(host);
  if (const KeptBytes* kept = keep ? KeptContents(host) : nullptr) {
    if (kept->size() <= limit) out->assign(kept->begin(), kept->end());
    return static_cast<int64_t>(kept->size());
  }
  int64_t size = 0;
  int fd = OpenFileForReading(host, &size);
  if (fd < 0) return -1;
  bool whole = true;
  if (size > 0 && static_cast<uint64_t>(size) <= limit) whole = ReadDescriptor(fd, size, out);
  close(fd);
  if (keep) KeepRead(host, size, whole, limit, out->data());
  return size;
}

int64_t OsReadWholeFileInto(const char* path, uint64_t limit, OsPlaceBytes place, void* context, uint8_t** placed,
                            bool* complete) {
  *placed = nullptr;
  *complete = false;
  bool missing = false;
  static std::string host;  // kept between calls: no allocation for each
  if (!Resolve(path, &host, &missing) || missing) return -1;
  bool keep = KeepsBatchFile(host);
  if (const KeptBytes* kept = keep ? KeptContents(host) : nullptr) {
    if (!kept->empty() && kept->size() <= limit && (*placed = place(kept->size(), context)) != nullptr) {
      std::memcpy(*placed, kept->data(), kept->size());
      *complete = true;
    }
    return static_cast<int64_t>(kept->size());
  }
  int64_t size = 0;
  int fd = OpenFileForReading(host, &size);
  if (fd < 0) return -1;
  // An empty file is read whole with nothing placed.
  bool whole = size == 0;
  if (size > 0 && static_cast<uint64_t>(size) <= limit && (*placed = place(static_cast<uint64_t>(size), context)))
    whole = *complete = ReadDescriptorInto(fd, *placed, static_cast<size_t>(size));
  close(fd);
  if (keep) KeepRead(host, size, whole, limit, *placed);
  return size;
}

const uint8_t* OsKeptWholeFile(const char* path, uint64_t* size) {
  *size = 0;
  if (gFileBatchDepth == 0) return nullptr;
  bool missing = false;
  static std::string host;  // kept between calls: no allocation for each
  if (!Resolve(path, &host, &missing) || missing || !KeepsBatchFile(host)) return nullptr;
  const KeptBytes* kept = KeptContents(host);
  if (!kept || kept->empty()) return nullptr;
  *size = kept->size();
  return kept->data();
}

FILE* OsOpenByteRange(const char* path, uint32_t offset, uint32_t size) {
  std::string host;
  if (!OsResolvePath(path, &host) || IsFolder(host)) return nullptr;
  int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  NoteOpened(host);
  ByteRange* r = new ByteRange{fd, offset, size, 0, nullptr};
  cookie_io_functions_t io = {ReadByteRange, nullptr, SeekByteRange, CloseByteRange};
  FILE* stream = fopencookie(r, "rb", io);
  if (!stream) {
    close(fd);
    delete r;
    return nullptr;
  }
  r->stream = stream;
  gOpenRanges.push_back(r);
  return stream;
}

int64_t OsReadFileRange(const char* path, uint64_t offset, void* out, uint32_t n) {
  bool missing = false;
  static std::string host;  // kept between calls: no allocation for each
  if (!Resolve(path, &host, &missing) || missing) return -1;
  int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (IsOpenFolder(fd)) {
    close(fd);
    return -1;
  }
  NoteOpened(host);
  uint32_t got = 0;
  while (got < n) {
    ssize_t r = pread(fd, static_cast<uint8_t*>(out) + got, n - got, static_cast<off_t>(offset + got));
    if (r <= 0) break;
    got += static_cast<uint32_t>(r);
  }
  close(fd);
  return got;
}

void OsCloseByteRanges() {
  while (!gOpenRanges.empty()) std::fclose(gOpenRanges.back()->stream);
}

bool OsRenameFile(const char* from, const char* to) {
  std::string a, b;
  if (!OsResolvePath(from, &a) || !OsResolvePath(to, &b)) return false;
  if (std::rename(a.c_str(), b.c_str()) != 0) return false;
  ForgetListingOf(a);
  ForgetListingOf(b);
  // The new name must reach the disk too, or a crash can bring back the old file.
  const std::string folder = std::filesystem::path(b).parent_path().string();
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool OsFlushFileToDisk(FILE* f) {
  if (std::fflush(f) != 0) return false;
  return ::fsync(::fileno(f)) == 0;
}

bool OsMakeFolders(const char* path) {
  std::string host;
  if (!OsResolvePath(path, &host)) return false;
  std::error_code ec;
  std::filesystem::create_directories(host, ec);
  gListings.clear();
  ForgetBatchFiles();
  return !ec && std::filesystem::is_directory(host, ec);
}

bool OsListFolder(const char* path, std::vector<std::string>* names) {
  names->clear();
  std::string host = gBase.empty() ? "." : gBase;  // "" lists the base folder itself
  if (path && *path && !OsResolvePath(path, &host)) return false;
  struct stat st;
  if (stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  *names = ListHostFolder(host, true).names;
  return true;
}

void OsForgetFolderListings() {
  gListings.clear();
  ForgetBatchFiles();
}

void OsSetOpenObserver(OsOpenObserver observer) { gOpenObserver = observer; }

// The outermost batch compares each kept listing with its folder once before
// trusting it for the batch, so files written behind the program's back before the load
// are seen.
void OsBeginFileBatch() {
  if (gFileBatchDepth++ == 0) {
    // A listing taken just after its folder changed may be stale though its
    // stamp matches: only settled ones are kept.
    for (auto it = gListings.begin(); it != gListings.end();) {
      it->second.checked = false;
      it = it->second.settled ? std::next(it) : gListings.erase(it);
    }
    ForgetBatchFiles();
    gBatchWritten.clear();
  }
}
uint32_t OsFileBatchSerial() { return gFileBatchDepth > 0 ? gBatchSerial : 0; }

void OsEndFileBatch() {
  if (gFileBatchDepth > 0 && --gFileBatchDepth == 0) {
    ForgetBatchFiles();
    gBatchWritten.clear();
  }
}
