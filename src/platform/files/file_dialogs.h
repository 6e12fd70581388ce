// The file pickers of the tool modes and their yes/no question: an in-window
// modal screen drawn with the program's own 2D routines (the folder's names
// that match the filter, and a typed path), or a scripted provider for tests.
//
// A picker lists the names of the typed path's folder that match any of the
// filter's ";"-separated patterns ("*.ASE;*.KMD;"), case-insensitively; a
// click on a name takes it, the keys type a path (any name, so LightWave
// models load though no filter lists them), Enter accepts and Escape cancels.
// A picker starts in the folder of the name chosen last (data\maps\ at
// first; a path without a folder lists the base folder). The list shows 36
// names at a time and scrolls with the wheel, the arrow keys and Page Up/Down.
// The open picker takes only a file that exists; the save picker needs the
// folder to exist and asks before it replaces a file and before it creates
// one. Paths are returned as typed: data-relative ("data\models\tank.ASE") or
// host paths.
#pragma once
#include <cstdint>

struct FileFilter {
  const char* description;
  const char* patterns;
};

// What tests put in place of the screens: the name chosen (false: cancelled)
// and the answer to a question (1 yes).
struct DialogScript {
  bool (*fileName)(bool save, const char* title, char* out, int32_t size);
  int32_t (*yesNo)(const char* text);
};
// nullptr: the real screens again.
void SetDialogScript(const DialogScript* script);

// True with the name in out when one was chosen.
bool AskOpenFileName(const FileFilter* filters, int32_t count, const char* title, char* out, int32_t size);
bool AskSaveFileName(const FileFilter* filters, int32_t count, const char* title, char* out, int32_t size);
// The script's answer, else the message box's (AskYesNoMessageBox).
int32_t AskToolYesNo(const char* text);

// Case-insensitive: does name match one of the ";"-separated "*.EXT" or
// "*.*" patterns?
bool NameMatchesPatterns(const char* name, const char* patterns);
// The character a key press types (letters lower case, upper with Shift;
// digits; . \ / : - _ and blank), 0 for none.
char CharOfKey(uint32_t vk, bool shift);
