/*
 * Stores named keys with typed values in one settings.ini, in the manner of the Windows registry.
 * No parsed data is kept between calls: a handle only remembers a key path, a query reads the file
 * again, and a set loads, changes and rewrites all of it. OsKeyOpenOrCreate has to come first,
 * since it chooses the folder and hands out the handles the other calls check.
 */
#include "os/os_keystore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "os/os_env.h"
#include "os/os_paths.h"

namespace {

// bytes is a plain byte container and may hold zeros; a value stored by OsKeySetString includes
// its terminator.
struct KeyValue {
  std::string name;
  int32_t type;
  std::string bytes;
};

struct Key {
  std::string path;
  std::vector<KeyValue> values;
};

struct Store {
  std::vector<Key> keys;
};

std::string gFolder;
// Handle h uses index h - 1 here and in gKeyInUse, which leaves 0 free to mean failure.
std::string gOpenKeys[OS_KEY_HANDLES];
bool gKeyInUse[OS_KEY_HANDLES];

// Folds only ASCII letters, whatever the locale; other bytes must match exactly.
bool SameFolded(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

std::string FilePath() { return gFolder + "/settings.ini"; }

void ChooseFolder() {
  if (const char* d = OsGetEnv("DOVRAK_CONFIG_DIR"))
    gFolder = d;
  else if (const char* x = OsGetEnv("XDG_CONFIG_HOME"))
    gFolder = std::string(x) + "/dovrak";
  else
    gFolder = std::string(OsGetEnv("HOME") ? OsGetEnv("HOME") : ".") + "/.config/dovrak";
  OsSetPathRoot(OS_ROOT_CONFIG, gFolder.c_str());
}

// scratch needs 16 bytes and is used only for types without a name; the result then lasts until
// scratch is next written.
const char* TypeName(int32_t type, char* scratch) {
  if (type == OS_KEY_STRING) return "sz";
  if (type == OS_KEY_BINARY) return "bin";
  if (type == OS_KEY_DWORD) return "dword";
  std::snprintf(scratch, 16, "%d", type);
  return scratch;
}

bool ParseType(const std::string& s, int32_t* type) {
  if (s == "sz") *type = OS_KEY_STRING;
  else if (s == "bin") *type = OS_KEY_BINARY;
  else if (s == "dword") *type = OS_KEY_DWORD;
  else if (!s.empty() && s.size() < 9 && s.find_first_not_of("0123456789") == std::string::npos)
    *type = std::stoi(s);
  else
    return false;
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A '%' without two hex digits rejects the whole value. "a%00" becomes two bytes, 'a' and 0; the
// size limit applies to the decoded bytes.
bool Unescape(const std::string& s, std::string* out) {
  out->clear();
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      *out += s[i];
      continue;
    }
    int hi = i + 1 < s.size() ? HexDigit(s[i + 1]) : -1;
    int lo = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
    if (hi < 0 || lo < 0) return false;
    *out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out->size() <= OS_KEY_VALUE_MAX;
}

void WriteEscaped(FILE* f, const std::string& bytes) {
  for (char ch : bytes) {
    // As a signed char, a byte from 0x80 up would be negative and pass for a control byte.
    // Escaping line feeds keeps a value on one line, and escaping '%' keeps it from being read as
    // an escape: "50%" is written as "50%25".
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == '%' || c == 0x7F)
      std::fprintf(f, "%%%02X", c);
    else
      std::fputc(c, f);
  }
}

// A line "name=type:bytes" under the current key; anything else is not a value.
void ParseValueLine(const std::string& line, Key* key) {
  size_t eq = line.find('=');
  if (eq == std::string::npos || eq == 0) return;
  // Only the first '=' and the first ':' after it separate, so "a=sz:b=c:d" gives the name a and
  // the bytes "b=c:d".
  size_t colon = line.find(':', eq);
  if (colon == std::string::npos) return;
  KeyValue v;
  v.name = line.substr(0, eq);
  if (!ParseType(line.substr(eq + 1, colon - eq - 1), &v.type)) return;
  if (!Unescape(line.substr(colon + 1), &v.bytes)) return;
  for (KeyValue& old : key->values)
    if (SameFolded(old.name, v.name.c_str())) return;  // the first of two equal names holds
  key->values.push_back(v);
}

// Reads the store; a missing file is an empty store. Lines that are neither a
// key nor a value, and overlong lines, are skipped.
bool Load(Store* store) {
  store->keys.clear();
  FILE* f = OsOpenFile(FilePath().c_str(), "rb");
  // Only a file that is not there is an empty store; one that cannot be read
  // must not be overwritten.
  if (!f) return errno == ENOENT;
  std::string line;
  Key* current = nullptr;
  bool overlong = false;
  // The end of the file passes through the body like a line feed, so a last line without one is
  // still parsed.
  for (int c = std::fgetc(f);; c = std::fgetc(f)) {
    if (c != EOF && c != '\n') {
      // An escaped byte takes three characters; the other 512 leave room for the name and type.
      // Reading goes on to the line's end so its tail isn't taken for a new line.
      if (line.size() > OS_KEY_VALUE_MAX * 3 + 512) overlong = true;
      else line += static_cast<char>(c);
      continue;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!overlong && line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      std::string path = line.substr(1, line.size() - 2);
      current = nullptr;
      // A repeated header continues the key already read. Adding a key may move the vector's
      // elements, so current is taken again after the push.
      for (Key& k : store->keys)
        if (SameFolded(k.path, path.c_str())) current = &k;
      if (!current) {
        store->keys.push_back(Key{path, {}});
        current = &store->keys.back();
      }
    } else if (!overlong && current && !line.empty() && line[0] != ';') {
      ParseValueLine(line, current);
    }
    line.clear();
    overlong = false;
    if (c == EOF) break;
  }
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool Save(const Store& store) {
  if (!OsMakeFolders(gFolder.c_str())) return false;
  // The old settings stay in place until the new file is completely written, then the rename swaps
  // them.
  std::string temporary = FilePath() + ".tmp";
  FILE* f = OsOpenFile(temporary.c_str(), "wb");
  if (!f) return false;
  std::fprintf(f, "; Dovrak folder settings. Values: name=type:bytes, control bytes as %%HH.\n");
  char scratch[16];
  for (const Key& k : store.keys) {
    std::fprintf(f, "[%s]\n", k.path.c_str());
    for (const KeyValue& v : k.values) {
      std::fprintf(f, "%s=%s:", v.name.c_str(), TypeName(v.type, scratch));
      WriteEscaped(f, v.bytes);
      std::fputc('\n', f);
    }
  }
  bool written = !std::ferror(f);
  // Buffered bytes may reach the disk only at the close, so its failure counts as a failed write.
  if (std::fclose(f) != 0) written = false;
  if (!written) {
    std::remove(temporary.c_str());
    return false;
  }
  return OsRenameFile(temporary.c_str(), FilePath().c_str());
}

// The pointer holds only until a key is added to the store.
Key* FindKey(Store* store, const std::string& path) {
  for (Key& k : store->keys)
    if (SameFolded(k.path, path.c_str())) return &k;
  return nullptr;
}

bool ValidHandle(int32_t key) { return key >= 1 && key <= OS_KEY_HANDLES && gKeyInUse[key - 1]; }

}  // namespace

int32_t OsKeyOpenOrCreate(const char* keyPath, bool* createdNow) {
  *createdNow = false;
  // Must precede Load, which builds its path from gFolder.
  ChooseFolder();
  int32_t slot = 0;
  while (slot < OS_KEY_HANDLES && gKeyInUse[slot]) ++slot;
  if (slot == OS_KEY_HANDLES) return 0;
  Store store;
  if (!Load(&store)) return 0;
  if (!FindKey(&store, keyPath)) {
    store.keys.push_back(Key{keyPath, {}});
    if (!Save(store)) return 0;
    *createdNow = true;
  }
  // The slot is taken only after loading and saving succeeded, so a failed open uses up no handle.
  gKeyInUse[slot] = true;
  gOpenKeys[slot] = keyPath;
  return slot + 1;
}

int32_t OsKeyQueryValue(int32_t key, const char* name, uint8_t* buffer, uint32_t capacity, uint32_t* size) {
  *size = 0;
  if (!ValidHandle(key)) return OS_KEY_MISSING;
  Store store;
  Load(&store);
  Key* k = FindKey(&store, gOpenKeys[key - 1]);
  if (!k) return OS_KEY_MISSING;
  for (const KeyValue& v : k->values) {
    if (!SameFolded(v.name, name)) continue;
    *size = static_cast<uint32_t>(v.bytes.size());
    // *size is already set, so the caller learns the length needed; the buffer is left untouched.
    if (v.bytes.size() > capacity) return OS_KEY_TOO_LONG;
    std::memcpy(buffer, v.bytes.data(), v.bytes.size());
    return v.type;
  }
  return OS_KEY_MISSING;
}

bool OsKeySetValue(int32_t key, const char* name, int32_t type, const uint8_t* bytes, uint32_t size) {
  // These characters would break the line format: '=' would end the name early, a line break would
  // split the entry, and brackets could make it look like a key header. An empty name would be
  // dropped on loading.
  if (!ValidHandle(key) || !*name || std::strpbrk(name, "=[]\n\r") || size > OS_KEY_VALUE_MAX) return false;
  Store store;
  if (!Load(&store)) return false;
  Key* k = FindKey(&store, gOpenKeys[key - 1]);
  // The key may have left the file since it was opened; it is then created again.
  if (!k) {
    store.keys.push_back(Key{gOpenKeys[key - 1], {}});
    k = &store.keys.back();
  }
  std::string data(reinterpret_cast<const char*>(bytes), size);
  bool replaced = false;
  for (KeyValue& v : k->values)
    if (SameFolded(v.name, name)) {
      v.type = type;
      v.bytes = data;
      replaced = true;
    }
  if (!replaced) k->values.push_back(KeyValue{name, type, data});
  return Save(store);
}

bool OsKeySetString(int32_t key, const char* name, const char* text) {
  return OsKeySetValue(key, name, OS_KEY_STRING, reinterpret_cast<const uint8_t*>(text),
                       static_cast<uint32_t>(std::strlen(text) + 1));
}

// Nothing is written here, because each successful set has already saved the file.
void OsKeyClose(int32_t key) {
  if (!ValidHandle(key)) return;
  gKeyInUse[key - 1] = false;
  gOpenKeys[key - 1].clear();
}

// Chooses the folder itself, so it also works before a key is opened. A path longer than size - 1
// is cut.
void OsKeyFilePath(char* out, uint32_t size) {
  if (size == 0) return;
  ChooseFolder();
  std::snprintf(out, size, "%s", FilePath().c_str());
}
