#include "file_dialogs.h"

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

std::vector<std::string> MatchingNames(const std::string& folder, const FileFilter* filters, int32_t count) {
  std::string path = folder.empty() ? std::string(".") : folder;
  for (char& c : path)
    if (c == '\\') c = '/';
  std::vector<std::string> names, out;
  if (!OsListFolder(path.c_str(), &names)) return out;
  for (const std::string& n : names) {
    bool take = false;
    for (int32_t f = 0; f < count && !take; ++f) take = NameMatchesPatterns(n.c_str(), filters[f].patterns);
    if (take) out.push_back(n);
  }
  return out;
}

void WaitForRelease(int32_t vk) {
  while (IsKeyDown(vk)) PumpMessages();
}

bool RunPicker(bool save, const FileFilter* filters, int32_t count, const char* title, char* out, int32_t size) {
  std::string typed = gLastFolder;
  FlushKeyPresses();
  for (;;) {
    const uint32_t t0 = OsGetTickCount();
    PumpMessages();
    const std::string folder = FolderOf(typed);
    const std::vector<std::string> names = MatchingNames(folder, filters, count);
    for (uint32_t k = GetNextKeyPress(); k != 0; k = GetNextKeyPress()) {
      if (k == VK_ESCAPE) {
        WaitForRelease(VK_ESCAPE);
        return false;
      }
      if (k == VK_RETURN) {
        WaitForRelease(VK_RETURN);
        if (typed.empty() || typed.back() == '\\' || typed.back() == '/') continue;
        if (save && GetDataFileSize(typed.c_str()) != 0) {
          char question[300];
          std::snprintf(question, sizeof question, "%s already exists.\nDo you want to replace it?", typed.c_str());
          if (AskToolYesNo(question) == 0) continue;
        }
        std::snprintf(out, static_cast<size_t>(size), "%s", typed.c_str());
        gLastFolder = FolderOf(typed);
        TraceEvent("file-dialog %s %s", save ? "save" : "open", out);
        return true;
      }
      if (k == VK_BACK) {
        if (!typed.empty()) typed.pop_back();
        continue;
      }
      const char c = CharOfKey(k, IsKeyDown(VK_SHIFT) != 0);
      if (c != 0 && typed.size() < static_cast<size_t>(FILE_PATH_SIZE - 1)) typed += c;
    }
    for (size_t i = 0; i < names.size() && i < static_cast<size_t>(kMaxRows); ++i) {
      const int32_t y = kListTop + static_cast<int32_t>(i) * kRowHeight;
      if (IsMouseClickInRect(16, y - kRowHeight + 2, 400, y + 1, MOUSE_LEFT)) typed = folder + names[i];
    }

    ClearBackBuffer();
    DrawTextAt(title, 16, 24);
    std::string filter;
    for (int32_t f = 0; f < count; ++f) filter += std::string(f ? "  " : "") + filters[f].description;
    DrawTextAt(filter.c_str(), 16, 40);
    DrawTextAt((typed + "_").c_str(), 16, 64);
    DrawTextAt("Enter = OK   Escape = Cancel   Click a name to take it", 16, 78);
    for (size_t i = 0; i < names.size() && i < static_cast<size_t>(kMaxRows); ++i)
      DrawTextAt(names[i].c_str(), 16, kListTop + static_cast<int32_t>(i) * kRowHeight);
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
