/*
 * Packs a data folder into one file: a count, a directory of fixed-size entries, then the file
 * contents in the same order. The folder walk collects and sorts the names, reads the files it
 * keeps and passes the list to WritePack, which builds the whole pack in memory before it opens
 * the output. A refused list therefore leaves a pack already on disk untouched. PackEntryName
 * folds the names both for the leave-out test and for the directory.
 */
#include "pack_writer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

#include "platform/files/byte_writer.h"
#include "platform/files/files.h"

namespace fs = std::filesystem;

namespace {

bool ReadHostFile(const fs::path& path, std::vector<uint8_t>* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Folding first lets one test cover either slash and any case: gamesave/a.sav becomes
// GAMESAVE\A.SAV and is skipped. A bigfile.dat in a deeper folder does not match and is packed.
bool IsLeftOut(const std::string& relative) {
  std::string upper = PackEntryName(relative);
  return upper == "BIGFILE.DAT" || upper.rfind("GAMESAVE\\", 0) == 0;
}

}  // namespace

std::string PackEntryName(const std::string& name) {
  std::string s = name;
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c == '/') c = '\\';
  }
  return s;
}

bool WritePack(const std::string& hostPath, const std::vector<PackSource>& files, std::string* error) {
  if (files.empty()) {
    *error = "a pack needs at least one file";
    return false;
  }
  // Contents start after the count and all the entries, and each file moves the offset on by its
  // size: if the first has 10 bytes, the second starts 10 further. The 64-bit sum cannot wrap
  // before the 4 GB test sees it.
  uint64_t offset = 4 + static_cast<uint64_t>(files.size()) * PACK_ENTRY_SIZE;
  std::vector<uint8_t> out;
  ByteWriter w(&out);
  w.U32(static_cast<uint32_t>(files.size()));
  std::set<std::string> seen;
  for (const PackSource& f : files) {
    std::string name = PackEntryName(f.name);
    if (name.empty() || name.size() >= PACK_NAME_SIZE) {
      *error = "pack name \"" + f.name + "\" must have 1 to 63 characters";
      return false;
    }
    if (!seen.insert(name).second) {
      *error = "pack name \"" + name + "\" given twice";
      return false;
    }
    if (offset + f.bytes.size() > 0xFFFFFFFFull) {
      *error = "the pack would reach 4 GB at \"" + name + "\"";
      return false;
    }
    char field[PACK_NAME_SIZE] = {};
    std::copy(name.begin(), name.end(), field);
    w.Bytes(field, PACK_NAME_SIZE);
    w.U32(HashFileName(name.c_str()));
    w.U32(static_cast<uint32_t>(offset));
    w.U32(static_cast<uint32_t>(f.bytes.size()));
    offset += f.bytes.size();
  }
  for (const PackSource& f : files) w.Bytes(f.bytes.data(), f.bytes.size());
  std::ofstream file(hostPath, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  // Closing flushes what is still buffered, so a late write error shows in the test below.
  file.close();
  if (!file) {
    *error = "cannot write " + hostPath;
    return false;
  }
  return true;
}

bool WritePackOfDataFolder(const std::string& hostFolder, std::string* error) {
  fs::path data = fs::path(hostFolder) / "data";
  std::vector<std::string> names;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(data, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file()) names.push_back(fs::relative(it->path(), data).generic_string());
  if (ec) {
    *error = "cannot list " + data.string() + ": " + ec.message();
    return false;
  }
  // The directory walk has no specified order; sorting makes the entry order repeatable.
  std::sort(names.begin(), names.end());
  std::vector<PackSource> files;
  for (const std::string& relative : names) {
    if (IsLeftOut(relative)) continue;
    PackSource s{"data\\" + relative, {}};
    if (!ReadHostFile(data / relative, &s.bytes)) {
      *error = "cannot read " + (data / relative).string();
      return false;
    }
    files.push_back(std::move(s));
  }
  if (files.empty()) return true;  // nothing to pack: the game reads the loose folder
  return WritePack((data / "bigfile.dat").string(), files, error);
}

bool WriteSamplePack(const std::string& root, std::string* error) { return WritePackOfDataFolder(root, error); }
