// The state dump of headless runs. With DOVRAK_DUMP=FILE the program writes
// the world to FILE at exit, and with DOVRAK_DUMP_EVERY=N also after every
// N-th world tick: one line per live object, whitespace-separated:
//   tick slot unique-id resource side x y z heading health behaviour order
// (tick the world tick count, resource the resource name with blanks as "_",
// x y z the position and altitude as integers, health the hit points left,
// behaviour the name of the current behaviour handler, order the current
// order code). End-to-end tests compare dumps of runs that must agree.
// DOVRAK_MAX_TICKS=N ends the run through the normal quit path once world
// tick N is reached: runs that wait on peers take frames unevenly, ticks not.
// In a network game DOVRAK_NET_SETTLE_MS=M (at most 60000) first keeps the
// network going, the world standing at tick N, until the machines met there
// with every reliable message delivered (net/net_meeting.h), or for M ms of
// real time at the most, so that the events still on the way arrive before
// the last dump.
//
// State: the switches are read once, at StartStateDump; the file is emptied then.
#pragma once
#include <cstdio>

// Reads the switches, empties the file and registers the quit step that
// writes the last dump (before the step that frees the game's data).
void StartStateDump();
// The mission loop calls this after its ticks: dumps when an N-th tick
// passed, and quits at the last tick of DOVRAK_MAX_TICKS.
void DumpStateAfterTicks();
// One line per live object, for the current tick.
void WriteStateLines(FILE* out);
// The dump of this moment into FILE.suffix (emptied first) when DOVRAK_DUMP
// is set: save games write FILE.saved as they save and FILE.loaded once a
// save has been read, so a test can compare the two.
void WriteStateDumpCopy(const char* suffix);
