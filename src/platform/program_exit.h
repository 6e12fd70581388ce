// The program's only exit and its message boxes. Modules above the platform
// that hold something to release at exit (the network session, the game's
// data) register a quit step when they start; QuitProgram runs the steps in
// the order they were registered and then shuts the platform down itself, so
// the platform never calls game code by name.
//
// State: the quit steps and the exit code are for the program.
#pragma once
#include <cstdint>

using QuitStep = void (*)();
constexpr int32_t MAX_QUIT_STEPS = 16;

// Appends the step to the list QuitProgram runs; a step already listed is not
// added twice. More than MAX_QUIT_STEPS is a fatal error.
void RegisterQuitStep(QuitStep step);
// Empties the list (tests).
void ClearQuitSteps();

// Once: waits for a held Alt+F4 to be released, runs the quit steps, shuts
// down video, sound, textures and the display; then closes the trace and the
// streams, frees all memory and ends the process with gExitCode.
[[noreturn]] void QuitProgram();
[[noreturn]] void FatalError(const char* format, ...) __attribute__((format(printf, 1, 2)));
int32_t ShowMessageBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
int32_t AskYesNoMessageBox(const char* text);

// The exit code QuitProgram ends with: 0 after a normal quit, 1 after FatalError.
extern int32_t gExitCode;
