#include "file_dialogs.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "os/os_clock.h"
#include "os/os_paths.h"
#include "platform/display.h"
#include "files.h"
#include "platform/text/fonts.h"
#include "platform/input.h"
#include "platform/program_exit.h"
#include "platform/trace.h"

namespace {

const DialogScript* gScript = nullptr;
// Where the next picker starts: the folder of the last name chosen.
std::string gLastFolder = "data\\maps\\";

constexpr int32_t kListTop = 96;
constexpr int32_t kRowHeight = 12;
constexpr int32_t kMaxRows = 36;
constexpr uint32_t kFrameMs = 32;

bool EndsWithNoCase(const std::string& name, const std::string& tail) {
  if (tail.size() > name.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(name[name.size() - tail.size() + i])) !=
        std::tolower(static_cast<unsigned char>(tail[i])))
      return false;
  return true;
}

// The folder part of a typed path, with its separator ("" for none).
std::string FolderOf(const std::string& typed) {
  const size_t cut = typed.find_last_of("\\/:");
  return cut == std::string::npos ? std::string() : typed.substr(0, cut + 1);
}

// The folder part as the path layer takes it: "" (no folder typed) is the
// base folder itself.
std::string HostFolder(const std::string& folder) {
  std::string path = folder;
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

bool FolderExists(const std::string& folder) {
  std::vector<std::string> names;
  return OsListFolder(HostFolder(folder).c_str(), &names);
}

// A file is there when the data layer (pack or data folder) or the path layer
// finds it under the name as typed.
bool FileExists(const std::string& typed) {
  return GetDataFileSize(typed.c_str()) > 0 || OsFileSize(typed.c_str()) >= 0;
}

std::vector<std::string> MatchingNames(const std::string& folder, const FileFilter* filters, int32_t count) {
  std::vector<std::string> names, out;
  if (!OsListFolder(HostFolder(folder).c_str(), &names)) return out;
  for (const std::string& n : names) {
    bool take = false;
    for (int32_t f = 0; f < count && !take; ++f) take = NameMatchesPatterns(n.c_str(), filters[f].patterns);
    if (take) out.push_back(n);
  }
  return out;
}

// A frame's sleep per look, so a key held for a long time neither spins a
// core nor stops the clock that notices a loop left without presents.
void WaitForRelease(int32_t vk) {
  while (IsKeyDown(vk)) {
    PumpMessages();
    OsSleep(kFrameMs);
  }
}

// Enter on a typed name: the open picker takes only a file that exists; the
// save picker needs the folder to exist and asks before it replaces a file
// and before it creates one. An empty string accepts; else it is the note
// shown under the typed path.
std::string CheckChoice(bool save, const std::string& typed, bool* cancelled) {
  *cancelled = false;
  const bool exists = FileExists(typed);
  char text[FILE_PATH_SIZE + 64];
  if (!save) {
    if (exists) return std::string();
    std::snprintf(text, sizeof text, "%s: file not found.", typed.c_str());
    return text;
  }
  if (!FolderExists(FolderOf(typed))) {
    std::snprintf(text, sizeof text, "%s: the folder does not exist.", typed.c_str());
    return text;
  }
  if (exists)
    std::snprintf(text, sizeof text, "%s already exists.\nDo you want to replace it?", typed.c_str());
  else
    std::snprintf(text, sizeof text, "%s does not exist.\nDo you want to create it?", typed.c_str());
  *cancelled = AskToolYesNo(text) == 0;
  return std::string();
}

// The first listed name shown, kept inside the list.
int32_t ClampTop(int32_t top, size_t count) {
  const int32_t last = count > static_cast<size_t>(kMaxRows) ? static_cast<int32_t>(count) - kMaxRows : 0;
  return top < 0 ? 0 : top > last ? last : top;
}

bool RunPicker(bool save, const FileFilter* filters, int32_t count, const char* title, char* out, int32_t size) {
  std::string typed = gLastFolder;
  std::string shownFolder = "\x01";  // no folder listed yet
  std::vector<std::string> names;
  std::string note;
  int32_t top = 0;
  FlushKeyPresses();
  for (;;) {
    const uint32_t t0 = OsGetTickCount();
    PumpMessages();
    const std::string folder = FolderOf(typed);
    if (folder != shownFolder) {
      names = MatchingNames(folder, filters, count);
      shownFolder = folder;
      top = 0;
    }
    for (uint32_t k = GetNextKeyPress(); k != 0; k = GetNextKeyPress()) {
      if (k == VK_ESCAPE) {
        WaitForRelease(VK_ESCAPE);
        return false;
      }
      if (k == VK_RETURN) {
        WaitForRelease(VK_RETURN);
        if (typed.empty() || typed.back() == '\\' || typed.back() == '/') continue;
        bool cancelled = false;
        note = CheckChoice(save, typed, &cancelled);
        if (!note.empty()) TraceEvent("file-dialog refused %s", note.c_str());
        if (!note.empty() || cancelled) continue;
        std::snprintf(out, static_cast<size_t>(size), "%s", typed.c_str());
        gLastFolder = FolderOf(typed);
        TraceEvent("file-dialog %s %s", save ? "save" : "open", out);
        return true;
      }
      if (k == VK_UP || k == VK_DOWN || k == VK_PRIOR || k == VK_NEXT) {
        const int32_t step = k == VK_UP ? -1 : k == VK_DOWN ? 1 : k == VK_PRIOR ? -kMaxRows : kMaxRows;
        top = ClampTop(top + step, names.size());
        continue;
      }
      if (k == VK_BACK) {
        if (!typed.empty()) typed.pop_back();
        continue;
      }
      const char c = CharOfKey(k, IsKeyDown(VK_SHIFT) != 0);
      if (c != 0 && typed.size() < static_cast<size_t>(FILE_PATH_SIZE - 1)) typed += c;
    }
    if (gMouseWheel != 0) top = ClampTop(top + (gMouseWheel > 0 ? -3 : 3), names.size());
    const size_t shown = std::min(names.size() - static_cast<size_t>(top), static_cast<size_t>(kMaxRows));
    for (size_t i = 0; i < shown; ++i) {
      const int32_t y = kListTop + static_cast<int32_t>(i) * kRowHeight;
      if (IsMouseClickInRect(16, y - kRowHeight + 2, 400, y + 1, MOUSE_LEFT)) typed = folder + names[top + i];
    }

    ClearBackBuffer();
    DrawTextAt(title, 16, 24);
    std::string filter;
    for (int32_t f = 0; f < count; ++f) filter += std::string(f ? "  " : "") + filters[f].description;
    DrawTextAt(filter.c_str(), 16, 40);
    DrawTextAt((typed + "_").c_str(), 16, 64);
    DrawTextAt(note.empty() ? "Enter = OK   Escape = Cancel   Click a name to take it   Wheel, Page Up/Down = scroll"
                            : note.c_str(),
               16, 78);
    for (size_t i = 0; i < shown; ++i)
      DrawTextAt(names[top + i].c_str(), 16, kListTop + static_cast<int32_t>(i) * kRowHeight);
    if (names.size() > static_cast<size_t>(kMaxRows)) {
      char more[64];
      std::snprintf(more, sizeof more, "%d-%d of %d", top + 1, top + static_cast<int32_t>(shown),
                    static_cast<int32_t>(names.size()));
      DrawTextAt(more, 420, kListTop);
    }
    PresentFrame();
    for (uint32_t now = OsGetTickCount(); now - t0 < kFrameMs; now = OsGetTickCount()) OsSleep(kFrameMs - (now - t0));
  }
}

bool AskFileName(bool save, const FileFilter* filters, int32_t count, const char* title, char* out, int32_t size) {
  if (out == nullptr || size <= 0) return false;
  out[0] = 0;
  if (gScript != nullptr && gScript->fileName != nullptr) {
    const bool chosen = gScript->fileName(save, title, out, size);
    if (chosen) TraceEvent("file-dialog %s %s", save ? "save" : "open", out);
    return chosen && out[0] != 0;
  }
  // The picker draws in the first font in light grey, whatever the tool drew
  // with; the tool's font comes back afterwards.
  int32_t font, r, g, b, lineHeight;
  GetFontState(&font, &r, &g, &b, &lineHeight);
  SetFont(0, 220, 220, 220);
  const bool chosen = RunPicker(save, filters, count, title, out, size);
  SetFont(font, r, g, b);
  return chosen;
}

}  // namespace

void SetDialogScript(const DialogScript* script) { gScript = script; }

bool AskOpenFileName(const FileFilter* filters, int32_t count, const char* title, char* out, int32_t size) {
  return AskFileName(false, filters, count, title, out, size);
}

bool AskSaveFileName(const FileFilter* filters, int32_t count, const char* title, char* out, int32_t size) {
  return AskFileName(true, filters, count, title, out, size);
}

int32_t AskToolYesNo(const char* text) {
  if (gScript != nullptr && gScript->yesNo != nullptr) {
    const int32_t answer = gScript->yesNo(text);
    TraceEvent("yes-no %s -> %d", text, answer);
    return answer;
  }
  return AskYesNoMessageBox(text);
}

bool NameMatchesPatterns(const char* name, const char* patterns) {
  const std::string n = name;
  std::string p = patterns;
  size_t start = 0;
  while (start <= p.size()) {
    const size_t end = p.find(';', start);
    const std::string one = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (one == "*.*" || one == "*") return true;
    if (one.size() > 1 && one[0] == '*' && EndsWithNoCase(n, one.substr(1))) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

char CharOfKey(uint32_t vk, bool shift) {
  if (vk >= 'A' && vk <= 'Z') return static_cast<char>(shift ? vk : vk - 'A' + 'a');
  if (vk >= '0' && vk <= '9') return static_cast<char>(vk);
  switch (vk) {
    case VK_OEM_PERIOD: return '.';
    case VK_OEM_5: return '\\';
    case VK_OEM_2: return '/';
    case VK_OEM_1: return shift ? ':' : ';';
    case VK_OEM_MINUS: return shift ? '_' : '-';
    case VK_SPACE: return ' ';
    default: return 0;
  }
}
