// The test input file of DOVRAK_INPUT: one event per line,
//   <frame> key-down|key-up <vk>      <frame> move <x> <y>
//   <frame> button-down|button-up left|right
//   <frame> wheel <delta>             <frame> char <code>
//   <frame> close
//   <frame> save <slot>               <frame> load <slot>
//   <frame> answer yes|no
// (slot 0..98 is game01.sav..game99.sav, -1 tempsave.sav; a save is written
// at once, a load ends the mission and starts the saved one, as the save and
// load screen does)
// (an answer is not dispatched: the first yes/no box shown headless once its
// frame has begun takes it instead of its default No; answers are taken in order)
// where <frame> counts full message pumps: an event of frame F is taken by the
// first dispatch once F full pumps have begun (frame 0: the very first
// dispatch). Blank lines and lines starting with "#" are skipped; frames may
// not go backwards. The shutdown waits while F4 is held and only dispatches,
// so a file that holds F4 must release it in the frame that ends the run.
#pragma once
#include <cstdint>
#include <cstdio>

#include "os/os_events.h"

constexpr int32_t INPUT_FILE_LINE_SIZE = 256;
constexpr uint32_t INPUT_FILE_MAX_EVENTS = 1u << 20;

struct InputFileEvent {
  uint32_t frame;
  OsEvent event;
};

// Reads one line. Returns 1 with *out filled, 0 for a blank or comment line,
// -1 with the reason in error for a malformed one.
int32_t ParseInputLine(const char* line, InputFileEvent* out, char* error, int32_t errorSize);

// Reads the whole file; false with the reason (file name and line) in error.
bool LoadInputFile(const char* path, char* error, int32_t errorSize);
bool InputFileLoaded();
// The next event of the file whose frame is at most fullPumps; false when none is due.
bool TakeInputFileEvent(uint32_t fullPumps, OsEvent* out);
// The next answer of the file whose frame is at most fullPumps: *yes is 1 or 0.
bool TakeInputFileAnswer(uint32_t fullPumps, int32_t* yes);
void UnloadInputFile();
