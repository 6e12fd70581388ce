/*
 * Turns the program's arguments into settings in stages that meet only in a CommandLineOptions.
 * BuildWindowsCommandLine joins argv into one line; ParseCommandLine rewrites a private copy so
 * that blanks inside values survive, splits it at the remaining blanks and hands the stored tokens
 * to ApplyOption. ApplyCommandLine then copies option values into the globals and writes the
 * folder settings, so no global changes before it runs.
 */
#include "platform/command_line.h"

#include <cstdio>
#include <cstring>

#include "platform/files/folder_settings.h"
#include "platform/graphics/saturate.h"

int32_t gMissionNumber;
int32_t gOptModelViewer;
int32_t gOptVagUtility;
int32_t gOptShowTimers;
int32_t gOptWindowed;
int32_t gOptToolMode;
int32_t gOptHardware3D;
int32_t gOptSourceModels = 1;
int32_t gSessionOption;
char gNetAddress[NET_ADDRESS_SIZE];
char gPlayerName[PLAYER_NAME_SIZE];
int32_t gUnitCollisionSwitch;

namespace {

// scanf "%d" on the value text: leading blanks, an optional sign, digits.
// Returns false, leaving *out alone, when no number is there.
bool ReadDecimal(const char* s, int32_t* out) {
  while (*s == ' ' || *s == '\t') ++s;
  bool negative = false;
  if (*s == '+' || *s == '-') negative = (*s++ == '-');
  if (*s < '0' || *s > '9') return false;
  int64_t v = 0;
  while (*s >= '0' && *s <= '9') {
    // Accumulation stops once the value passes the 32-bit range, so a long digit string cannot
    // overflow v. The limit below then applies: 3000000000 becomes 2147483647, and with a minus
    // sign -2147483648.
    if (v < 0x80000000LL) v = v * 10 + (*s - '0');
    ++s;
  }
  if (v > 0x7FFFFFFFLL) v = negative ? 0x80000000LL : 0x7FFFFFFFLL;
  *out = static_cast<int32_t>(negative ? -v : v);
  return true;
}

// scanf "%s" bounded to the destination: skips leading blanks, copies one word.
bool ReadWord(const char* s, char* out, int size) {
  while (*s == ' ' || *s == '\t' || *s == '\n') ++s;
  if (!*s) return false;
  int n = 0;
  while (s[n] && s[n] != ' ' && s[n] != '\t' && s[n] != '\n' && n < size - 1) {
    out[n] = s[n];
    ++n;
  }
  out[n] = 0;
  return true;
}

// Blanks not followed by - or / become +, which keeps a value in one token: "-PJohn Smith -M3"
// becomes "-PJohn+Smith -M3". Decisions read the untouched copy, so a replaced character cannot
// affect the next one. The buffer must hold COMMAND_LINE_BUFFER bytes, as all are copied.
void RewriteCommandLine(char* buf) {
  char original[COMMAND_LINE_BUFFER];
  std::memcpy(original, buf, sizeof original);
  for (int i = 0; original[i]; ++i) {
    char c = original[i];
    char next = original[i + 1];
    if (c == '#') {
      buf[i] = ' ';
    } else if (c == '-' && next == 'P') {
      // A player-name option always starts a new token.
      if (i > 0) buf[i - 1] = ' ';
    } else if (c == '"') {
      buf[i] = ' ';
    } else if (c == ' ' && next != '-' && next != '/') {
      buf[i] = '+';
    }
  }
}

void ApplyOption(const char* token, CommandLineOptions* o) {
  if (token[0] != '-') return;
  // The value follows the letter directly, as in -M12. A value that cannot be read leaves the
  // field as it was, normally its default.
  const char* value = token + 2;
  int32_t n;
  switch (token[1]) {
    case 'M': ReadDecimal(value, &o->missionNumber); break;
    case 'L': ReadDecimal(value, &o->modelViewer); break;
    case 'V': ReadDecimal(value, &o->vagUtility); break;
    case 'T': ReadDecimal(value, &o->showTimers); break;
    case 'G': ReadDecimal(value, &o->windowed); break;
    case 'E': ReadDecimal(value, &o->toolMode); break;
    case 'H': ReadDecimal(value, &o->hardware3D); break;
    case 'B': ReadDecimal(value, &o->sourceModels); break;
    case 'F': ReadDecimal(value, &n); break;
    case 'S':
      if (ReadDecimal(value, &n)) {
        // The sum is made in 64 bits so that 2147483647 + 1 cannot overflow before it is
        // saturated. -S0 gives session option 1 and netHost -1; -S3 gives 4 and -2.
        o->sessionOption = SaturateInt32(int64_t{n} + 1);
        o->netHost = n == 0 ? -1 : -2;
      }
      break;
    case 'N':
      // The address ends at the first character that is neither digit nor dot, so a name starting
      // with a letter leaves it empty.
      if (ReadWord(value, o->netAddress, NET_ADDRESS_SIZE)) {
        char* p = o->netAddress;
        while ((*p >= '0' && *p <= '9') || *p == '.') ++p;
        *p = 0;
      }
      break;
    case 'P':
      // Undoes the joining done by RewriteCommandLine; a + typed in the name becomes a blank too.
      if (ReadWord(value, o->playerName, PLAYER_NAME_SIZE))
        for (char* p = o->playerName; *p; ++p)
          if (*p == '+') *p = ' ';
      break;
    case 'R':
      if (o->registryFolderCount < MAX_COMMAND_TOKENS) {
        std::snprintf(o->registryFolders[o->registryFolderCount], COMMAND_TOKEN_SIZE, "%s", value);
        o->registryFolderCount++;
      }
      break;
    default: break;
  }
}

// A folder given without a trailing separator gets one: the data and video
// folders are the installation folder's name with "data\" and "vids\" added.
void WriteFolderSettingsFrom(const char* given) {
  // Room for 255 characters, an added separator and the terminator; path below adds room for the
  // five-character subfolder.
  char folder[COMMAND_TOKEN_SIZE + 2];
  std::snprintf(folder, sizeof folder, "%s", given);
  const size_t n = std::strlen(folder);
  if (n > 0 && folder[n - 1] != '\\' && folder[n - 1] != '/') std::strcat(folder, "\\");
  char path[COMMAND_TOKEN_SIZE + 8];
  WriteRegistryPath("DirTree", folder);
  std::snprintf(path, sizeof path, "%sdata\\", folder);
  WriteRegistryPath("DataTree", path);
  std::snprintf(path, sizeof path, "%svids\\", folder);
  WriteRegistryPath("VidTree", path);
}

}  // namespace

void ParseCommandLine(const char* commandLine, CommandLineOptions* out) {
  *out = CommandLineOptions{};
  // Zero-filled because RewriteCommandLine copies the whole array, not just the text.
  char buf[COMMAND_LINE_BUFFER] = {};
  // An overlong line is cut to the buffer.
  std::snprintf(buf, sizeof buf, "%s", commandLine ? commandLine : "");
  RewriteCommandLine(buf);

  char tokens[MAX_COMMAND_TOKENS + 1][COMMAND_TOKEN_SIZE];
  int count = 0;  // tokens seen, the program name included
  const char* p = buf;
  while (*p) {
    while (*p == ' ' || *p == '\t') ++p;
    if (!*p) break;
    const char* start = p;
    while (*p && *p != ' ' && *p != '\t') ++p;
    // Token 0, the program name, is counted but not stored, and so are tokens past the limit.
    if (count > 0 && count <= MAX_COMMAND_TOKENS) {
      int len = static_cast<int>(p - start);
      if (len > COMMAND_TOKEN_SIZE - 1) len = COMMAND_TOKEN_SIZE - 1;  // overlong tokens are cut
      std::memcpy(tokens[count], start, static_cast<size_t>(len));
      tokens[count][len] = 0;
    }
    ++count;
  }
  int stored = count - 1;
  if (stored > MAX_COMMAND_TOKENS) stored = MAX_COMMAND_TOKENS;
  // An empty line has no tokens, which would give -1 here; tokenCount still comes out as 1.
  if (stored < 0) stored = 0;
  out->tokenCount = stored + 1;
  // Options apply in order, so a later -M with a number replaces an earlier one, while -R folders
  // add up.
  for (int i = 1; i <= stored; ++i) ApplyOption(tokens[i], out);
}

void BuildWindowsCommandLine(int argc, char** argv, char* out, int size) {
  if (size <= 0) return;
  int n = 0;
  out[0] = 0;
  for (int i = 0; i < argc && n < size - 1; ++i) {
    const char* arg = argv[i] ? argv[i] : "";
    bool quote = std::strchr(arg, ' ') != nullptr;
    int w = std::snprintf(out + n, static_cast<size_t>(size - n), i == 0 ? (quote ? "\"%s\"" : "%s")
                                                                         : (quote ? " \"%s\"" : " %s"),
                          arg);
    if (w < 0) break;
    n += w;
    // snprintf returns the length it wanted, not what fitted, so n is pulled back to the last
    // byte, which also ends the loop.
    if (n >= size) n = size - 1;
  }
  out[n] = 0;
}

void ApplyCommandLine(const CommandLineOptions& o) {
  gUnitCollisionSwitch = 1;
  gMissionNumber = o.missionNumber;
  gOptModelViewer = o.modelViewer;
  gOptVagUtility = o.vagUtility;
  gOptShowTimers = o.showTimers;
  gOptWindowed = o.windowed;
  gOptToolMode = o.toolMode;
  gOptHardware3D = o.hardware3D;
  gOptSourceModels = o.sourceModels;
  gSessionOption = o.sessionOption;
  std::memcpy(gNetAddress, o.netAddress, sizeof gNetAddress);
  std::memcpy(gPlayerName, o.playerName, sizeof gPlayerName);
  // Each folder writes the same three setting names, in command-line order.
  for (int i = 0; i < o.registryFolderCount; ++i) WriteFolderSettingsFrom(o.registryFolders[i]);
}
