/*
 * Runs a tool screen that lists the sounds named in a text file, plays them and converts WAV files
 * into VAG files. RunVagUtility reads the list into gVagEntries, then in its frame loop draws the
 * rows, collects a click, and acts on the click and the keys. VAG files are played through cue
 * 255, while a WAV is converted in memory and kept in gPlayedWave until the next one replaces it.
 * Picked paths go through GetFileTypeIndex, which also rewrites them. Files that cannot be used
 * are refused with a message box, and the tool goes on.
 */
#include "vag_utility.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "os/os_clock.h"
#include "os/os_window.h"
#include "platform/graphics/blitters.h"
#include "platform/graphics/cursors.h"
#include "platform/display.h"
#include "platform/files/file_dialogs.h"
#include "platform/files/files.h"
#include "platform/text/fonts.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/program_exit.h"
#include "platform/graphics/render_target.h"
#include "sound.h"
#include "sound_cues.h"
#include "platform/trace.h"
#include "wav.h"
#include "zeru.h"

// One block holding the entries, allocated by ReadSoundList and given back by FreeSoundList;
// gVagEntryCount bounds every access.
VagEntry* gVagEntries = nullptr;
int32_t gVagEntryCount = 0;

namespace {

constexpr uint32_t kFrameMs = 32;
constexpr int32_t kListX = 20;
constexpr int32_t kListTop = 64;
constexpr int32_t kRowHeight = 18;
// Rows moved per frame with wheel motion; just the direction of gMouseWheel is used.
constexpr int32_t kWheelStep = 9;
constexpr int32_t kListFont = 4;
constexpr const char* kListFile = "sounds.lst";

// GetFileTypeIndex returns the index here plus one, so WAV is 12 and VAG 13. The order must agree
// with the FILE_TYPE constants, and the length with the 14 in its loop.
const char* const kTypeNames[] = {"TGA", "MAP", "OCT", "TIL", "OVL", "PRJ", "MIS",
                                  "KWT", "KWS", "LOD", "MMS", "WAV", "VAG", "LST"};

const FileFilter kWavFilters[] = {{"Wav Files: *.wav", "*.wav"}};
const FileFilter kVagFilters[] = {{"VAG Files: *.VAG", "*.VAG"}};

struct HelpLine {
  const char* text;
  int32_t y;
};
const HelpLine kHelp[] = {
    {"P = Play A Vag.", 16},
    {"W = Play A Wave.", 32},
    {"C = Convert a Wave to a VAG.", 48},
    {"UP = Scroll Menu", 64},
    {"DOWN = Scroll Menu", 80},
    {"Mouse Wheel = Scroll Menu", 96},
    {"Left Mouse = Play this VAG.", 124},
    {"Right Mouse = Convert Wave to this VAG.", 140},
    {"Escape = Exit.", 160},
};

// The WAV played last by PlayWaveFile, in ZERU form; replaced by the next.
uint8_t* gPlayedWave = nullptr;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Where the file name of a path starts (after its last separator).
size_t FileNameStart(const char* path) {
  size_t start = 0;
  for (size_t i = 0; path[i] != 0; ++i)
    if (IsSeparator(path[i])) start = i + 1;
  return start;
}

// The first "." of the file name itself: dots in "./" or in folder names do
// not count. npos for none.
size_t ExtensionDot(const char* path) {
  // The search starts at the file name and takes its first dot, so "a.b.wav" is cut to "a".
  const char* dot = std::strchr(path + FileNameStart(path), '.');
  return dot == nullptr ? std::string_view::npos : static_cast<size_t>(dot - path);
}

// A folder named "data" (any case) as a whole path component: only there does
// the path turn relative to the working folder, so "metadata\x.wav" stays.
size_t DataFolderStart(const char* path) {
  for (size_t i = 0; path[i] != 0; ++i) {
    // A match may start only at the beginning of a path component.
    if (i > 0 && !IsSeparator(path[i - 1])) continue;
    bool named = true;
    // The loop ends at the first mismatch, the terminator included, so nothing past the end of a
    // short path is read. "C:\game\Data\x.wav" gives 8.
    for (size_t k = 0; k < 4 && named; ++k)
      named = std::tolower(static_cast<unsigned char>(path[i + k])) == "data"[k];
    if (named && IsSeparator(path[i + 4])) return i;
  }
  return std::string_view::npos;
}

bool IsListComment(const char* line) {
  const unsigned char c = static_cast<unsigned char>(line[0]);
  // The test below 32 also covers empty lines, whose first character is a line end or the
  // terminator.
  return c == ';' || c == '/' || c < 32;
}

// The .VAG name of a list line: the line without its end, cut at the file
// name's first "." and at VAG_LIST_NAME_LIMIT characters, then ".VAG".
void VagNameOfLine(const char* line, char* out) {
  char name[VAG_ENTRY_NAME_SIZE];
  std::snprintf(name, sizeof name, "%.*s", VAG_ENTRY_NAME_SIZE - 1, line);  // a longer line is cut
  size_t n = std::strcspn(name, "\r\n");
  while (n > 0 && (name[n - 1] == ' ' || name[n - 1] == '\t')) --n;
  name[n] = 0;
  // The extension is looked for after the line end and trailing blanks are gone, so "sfx\boom.wav"
  // becomes "sfx\boom.VAG" if it is within the limit.
  const size_t dot = ExtensionDot(name);
  if (dot != std::string_view::npos) name[dot] = 0;
  name[VAG_LIST_NAME_LIMIT] = 0;
  std::snprintf(out, VAG_ENTRY_NAME_SIZE, "%.*s.VAG", VAG_LIST_NAME_LIMIT, name);
}

// Reads the list's lines; with entries null only counts the names.
int32_t ScanList(FILE* f, VagEntry* entries, int32_t capacity) {
  char line[512];
  int32_t count = 0;
  // ReadSoundList runs this twice, to count and then to fill. The capacity check keeps the second
  // pass inside the block even if more files exist by then.
  while (ReadTextLine(line, sizeof line, f) != nullptr && (entries == nullptr || count < capacity)) {
    if (IsListComment(line)) continue;
    char vag[VAG_ENTRY_NAME_SIZE];
    VagNameOfLine(line, vag);
    // Names whose VAG file is missing or empty are left out of the list.
    if (GetDataFileSize(vag) == 0) continue;
    if (entries != nullptr) {
      std::memset(&entries[count], 0, sizeof entries[count]);
      std::snprintf(entries[count].vagName, VAG_ENTRY_NAME_SIZE, "%s", vag);
    }
    ++count;
  }
  return count;
}

// Loads a ZERU file as cue 255; a missing or damaged file is refused with a
// message box (the game's cue loader would end the program).
bool LoadToolCue(const char* path) {
  if (GetDataFileSize(path) == 0) {
    ShowMessageBox("Sound File %s Not There..", path);
    return false;
  }
  const uint32_t tag = GetAllocTag();
  // The permanent tag covers just this load; the caller's tag is put back at once, also when
  // loading fails.
  SetAllocTag(ALLOC_TAG_PERMANENT);
  uint8_t* block = LoadVagFile(path);
  SetAllocTag(tag);
  if (block == nullptr) {
    if (gSoundOn) ShowMessageBox("Sound File %s is damaged: %s.", path, GetVagLoadProblem());
    return false;
  }
  // The old cue is freed only after the new one has loaded, so a refused file leaves it in place.
  FreeSoundCue(SOUND_CUE_TAUNT);
  gSoundCues[SOUND_CUE_TAUNT] = block;
  return true;
}

void PlayToolCue(const char* path) {
  if (!LoadToolCue(path)) return;
  TraceEvent("vag-play %s", path);
  PlaySoundCue(SOUND_CUE_TAUNT, gEffectsVolume, gEffectsVolume);
}

void RefuseWave(const char* path, const char* why) {
  TraceEvent("wav-refused %s: %s", path, why);
  ShowMessageBox("%s could not be converted:\n%s.", path, why);
}

// The WAV's own name with ".VAG" in place of its extension.
void OwnVagName(const char* wav, char* out, int32_t size) {
  char base[FILE_PATH_SIZE];
  std::snprintf(base, sizeof base, "%s", wav);
  const size_t dot = ExtensionDot(base);
  if (dot != std::string_view::npos) base[dot] = 0;
  // The folder stays in the name, so "data\sfx\hit.wav" gives "data\sfx\hit.VAG" beside it; a path
  // longer than the limit is cut.
  base[VAG_LIST_NAME_LIMIT] = 0;
  std::snprintf(out, static_cast<size_t>(size), "%.*s.VAG", VAG_LIST_NAME_LIMIT, base);
}

// Asks for a file of one type; false when cancelled or of another type.
bool AskForType(const FileFilter* filter, const char* title, int32_t type, char* path) {
  if (!AskOpenFileName(filter, 1, title, path, FILE_PATH_SIZE)) return false;
  // This check also changes the path: "C:\game\Data\Hit.wav" comes back as "data\hit.WAV".
  return GetFileTypeIndex(path, FILE_PATH_SIZE) == type;
}

void WaitForRelease(int32_t vk) {
  while (IsKeyDown(vk)) PumpMessages();
}

// The last scroll value that still fills the page, or 0 when the whole list fits.
int32_t ScrollLimit() { return gVagEntryCount > VAG_LIST_ROWS ? gVagEntryCount - VAG_LIST_ROWS : 0; }

// The text of an entry: its name, and "<<" with the WAV last converted into it.
void EntryText(const VagEntry& e, char* out, size_t size) {
  if (e.lastWav[0] != 0) std::snprintf(out, size, "%s << %s", e.vagName, e.lastWav);
  else std::snprintf(out, size, "%s", e.vagName);
}

struct ListClick {
  // An entry of -1 means that no row was clicked; RunClick ignores it.
  int32_t entry = -1;
  uint32_t button = 0;
};

ListClick DrawList(int32_t scroll) {
  ListClick click;
  for (int32_t row = 0; row < VAG_LIST_ROWS && scroll + row < gVagEntryCount; ++row) {
    const int32_t index = scroll + row;
    const int32_t y = kListTop + row * kRowHeight;
    char text[2 * VAG_ENTRY_NAME_SIZE + 8];
    EntryText(gVagEntries[index], text, sizeof text);
    // The font is set before the text is measured, since the width sets the right edge of the
    // clickable area.
    SetFont(kListFont, 200, 200, 200);
    const int32_t right = kListX + TextWidth(text);
    // The area is 16 high in rows 18 apart, so neighbouring rows do not overlap and at most one is
    // hit.
    const bool over = IsMouseInRect(kListX, y - 13, right, y + 3) != 0;
    if (over) {
      SetFont(kListFont, 220, 190, 60);
      if (IsMouseClickInRect(kListX, y - 13, right, y + 3, MOUSE_LEFT)) click = {index, MOUSE_LEFT};
      else if (IsMouseClickInRect(kListX, y - 13, right, y + 3, MOUSE_RIGHT)) click = {index, MOUSE_RIGHT};
    }
    DrawTextAt(text, kListX, y);
  }
  return click;
}

void DrawHelp() {
  SetFont(0, 240, 0, 0);
  for (const HelpLine& h : kHelp) DrawTextAt(h.text, 500, h.y);
}

int32_t Scroll(int32_t scroll) {
  if (gMouseWheel > 0) scroll -= kWheelStep;
  else if (gMouseWheel < 0) scroll += kWheelStep;
  // A held key moves one row per frame.
  if (IsKeyDown(VK_UP)) --scroll;
  if (IsKeyDown(VK_DOWN)) ++scroll;
  const int32_t limit = ScrollLimit();
  // Clamping here keeps the first drawn index from being negative and the page from running past
  // the list.
  return scroll < 0 ? 0 : scroll > limit ? limit : scroll;
}

void RunKeys() {
  // Held keys, tried in this order; each waits for its key to be let go so
  // one press opens one picker.
  if (IsKeyDown('P')) {
    PlayVagFileDialog();
    WaitForRelease('P');
  } else if (IsKeyDown('W')) {
    PlayWaveFileDialog();
    WaitForRelease('W');
  } else if (IsKeyDown('C')) {
    ConvertWaveFileDialog(nullptr);
    WaitForRelease('C');
  }
}

void RunClick(const ListClick& click) {
  if (click.entry < 0 || click.entry >= gVagEntryCount) return;
  VagEntry& e = gVagEntries[click.entry];
  // DrawList reports just the left and right buttons, so the other case is the right one: convert
  // into this entry.
  if (click.button == MOUSE_LEFT) PlayToolCue(e.vagName);
  else ConvertWaveFileDialog(&e);
}

void WaitForFrame(uint32_t t0) {
  // The unsigned difference stays right across a tick wrap, and the loop sleeps again if a sleep
  // ends early. At 32 ms a frame the screen runs at about 31 frames a second.
  for (uint32_t now = OsGetTickCount(); now - t0 < kFrameMs; now = OsGetTickCount()) OsSleep(kFrameMs - (now - t0));
}

}  // namespace

// Works in place on a path buffer of the given size: it cuts the path to start at a "data" folder,
// lower-cases it in that case, and upper-cases the first three letters of the extension.
int32_t GetFileTypeIndex(char* path, int32_t size) {
  if (path == nullptr || size <= 0) return FILE_TYPE_NONE;
  path[size - 1] = 0;
  const size_t data = DataFolderStart(path);
  if (data != std::string_view::npos) {
    // Source and target overlap, hence memmove; the extra byte moves the terminator.
    std::memmove(path, path + data, std::strlen(path + data) + 1);
    for (char* p = path; *p; ++p) *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  }
  const size_t dot = ExtensionDot(path);
  if (dot == std::string_view::npos) return FILE_TYPE_NONE;
  char* ext = path + dot + 1;
  for (int32_t i = 0; i < 3 && ext[i] != 0; ++i)
    if (ext[i] >= 'a' && ext[i] <= 'z') ext[i] = static_cast<char>(ext[i] - 'a' + 'A');
  for (int32_t t = 0; t < 14; ++t)
    if (std::strncmp(ext, kTypeNames[t], 3) == 0) return t + 1;
  return FILE_TYPE_NONE;
}

int32_t ReadSoundList(const char* path) {
  // The old list goes first, so a file that cannot be opened leaves an empty list, not the
  // previous one.
  FreeSoundList();
  FILE* f = OpenOwnFile(path, "rb");
  if (f == nullptr) return 0;
  const int32_t count = ScanList(f, nullptr, 0);
  if (count > 0) {
    std::rewind(f);
    gVagEntries = static_cast<VagEntry*>(AllocateZeroedMemory(static_cast<uint32_t>(count) * sizeof(VagEntry)));
    // The count comes from the second pass, in case fewer of the files are found than in the
    // first.
    gVagEntryCount = ScanList(f, gVagEntries, count);
  }
  CloseDataFile(f);
  return gVagEntryCount;
}

void FreeSoundList() {
  FreeMemory(gVagEntries);
  gVagEntryCount = 0;
}

bool ConvertAndPlay(const char* wavPath, const char* vagPath) {
  const char* why = "";
  if (!ConvertWavToVag(wavPath, vagPath, &why)) {
    RefuseWave(wavPath, why);
    return false;
  }
  TraceEvent("wav-convert %s -> %s", wavPath, vagPath);
  // The file just written is loaded back, so what is heard is the converted result. True tells
  // that the conversion worked, even if playing is then refused.
  PlayToolCue(vagPath);
  return true;
}

void ConvertWaveFileDialog(VagEntry* entry) {
  char wav[FILE_PATH_SIZE];
  if (!AskForType(kWavFilters, "Convert A Wave File.", FILE_TYPE_WAV, wav)) return;
  char vag[FILE_PATH_SIZE];
  // A list entry has its own VAG file as the target; without one the name is derived from the WAV.
  if (entry != nullptr) std::snprintf(vag, sizeof vag, "%s", entry->vagName);
  else OwnVagName(wav, vag, sizeof vag);
  // The WAV's name is noted on the entry only after a successful conversion, and the list then
  // shows it after "<<".
  if (ConvertAndPlay(wav, vag) && entry != nullptr) std::snprintf(entry->lastWav, sizeof entry->lastWav, "%s", wav);
}

void PlayWaveFileDialog() {
  char wav[FILE_PATH_SIZE];
  if (AskForType(kWavFilters, "Play A Wave File.", FILE_TYPE_WAV, wav)) PlayWaveFile(wav);
}

void PlayVagFileDialog() {
  char vag[FILE_PATH_SIZE];
  if (AskForType(kVagFilters, "Play A Vag File.", FILE_TYPE_VAG, vag)) PlayToolCue(vag);
}

bool PlayWaveFile(const char* path) {
  const char* why = "";
  const uint32_t tag = GetAllocTag();
  SetAllocTag(ALLOC_TAG_PERMANENT);
  uint8_t* block = LoadWavAsZeru(path, &why);
  SetAllocTag(tag);
  if (block == nullptr) {
    RefuseWave(path, why);
    return false;
  }
  // The previous block is released only once the new one exists, so a refused WAV leaves it as it
  // was.
  FreeMemory(gPlayedWave);
  gPlayedWave = block;
  const int32_t slot = FindIdleSampleSlot();
  TraceEvent("wav-play %s", path);
  // With no slot idle the WAV is loaded but not heard, and the result is still true.
  if (slot >= 0) PlaySample(gPlayedWave, slot, gEffectsVolume, gEffectsVolume, SOUND_UNCHANGED_PITCH, 0);
  return true;
}

void RunVagUtility() {
  TraceEvent("screen vag-utility");
  LoadFont(kListFont, "data\\fonts\\fontk16.tga");
  // The message appears when the list file itself is missing or empty, not when it merely names no
  // existing sounds.
  if (ReadSoundList(kListFile) == 0 && GetDataFileSize(kListFile) == 0)
    ShowMessageBox(
        "This Utility requires 'sounds.lst' to\nbe availabe in order to generate\na full sounds conversion and "
        "playback\nmenu for Dovrak.");
  TraceEvent("vag-utility entries %d", gVagEntryCount);
  SetCursorVisible(0);
  OsShowSystemCursor(true);
  while (IsMouseDownInRect(0, 0, gScreenWidth, gScreenHeight, MOUSE_LEFT | MOUSE_RIGHT)) PumpMessages();
  int32_t scroll = 0;
  for (bool running = true; running;) {
    const uint32_t t0 = OsGetTickCount();
    ClearBackBuffer();
    SetClipRect(0, 0, gScreenWidth, gScreenHeight);
    DrawGridLines(8, 8, 4, 24, 30);
    // The click is found with the scroll value the rows were drawn with and holds a list index, so
    // scrolling on the next line does not change its target.
    const ListClick click = DrawList(scroll);
    scroll = Scroll(scroll);
    DrawHelp();
    RunClick(click);
    RunKeys();
    if (IsKeyDown(VK_ESCAPE)) running = false;
    PumpMessages();
    UpdateSounds();
    PresentFrame();
    WaitForFrame(t0);
  }
  // The list, the last WAV and the tool's cue were allocated for this screen and are released on
  // leaving it.
  FreeSoundList();
  FreeMemory(gPlayedWave);
  FreeSoundCue(SOUND_CUE_TAUNT);
  SetFont(0, 0, 255, 0);
}
