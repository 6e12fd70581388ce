// Start-up, the command line and shutdown: the program's entry and its only exit.
#pragma once
#include <cstdint>

constexpr int COMMAND_LINE_BUFFER = 512;
constexpr int COMMAND_TOKEN_SIZE = 256;
constexpr int MAX_COMMAND_TOKENS = 19;
constexpr int PLAYER_NAME_SIZE = 64;
constexpr int NET_ADDRESS_SIZE = 64;

// Option globals, set once by WinMain from the command line.
extern int32_t gMissionNumber;
extern int32_t gOptModelViewer;
extern int32_t gOptVagUtility;
extern int32_t gOptShowTimers;
extern int32_t gOptWindowed;
extern int32_t gOptToolMode;
extern int32_t gOptHardware3D;
extern int32_t gOptSourceModels;
extern int32_t gSessionOption;
extern char gNetAddress[NET_ADDRESS_SIZE];
extern char gPlayerName[PLAYER_NAME_SIZE];

// Read by the unit collision check; WinMain sets it to 1 and nothing changes it.
extern int32_t gUnitCollisionSwitch;

// The parsed form of a command line, kept apart from the globals so that the
// parser is a pure function.
struct CommandLineOptions {
  int32_t missionNumber = 0;
  int32_t modelViewer = 0;
  int32_t vagUtility = 0;
  int32_t showTimers = 0;
  int32_t windowed = 0;
  int32_t toolMode = 0;
  int32_t hardware3D = 0;
  int32_t sourceModels = 1;
  int32_t sessionOption = 0;
  int32_t netHost = 0;
  char netAddress[NET_ADDRESS_SIZE] = {};
  char playerName[PLAYER_NAME_SIZE] = {};
  int32_t tokenCount = 1;  // counts the program name
  int32_t registryFolderCount = 0;
  char registryFolders[MAX_COMMAND_TOKENS][COMMAND_TOKEN_SIZE] = {};
};

// Rewrites and splits a Windows-style command line (program name first) into options.
void ParseCommandLine(const char* commandLine, CommandLineOptions* out);
// argv[0], then the arguments joined by blanks; an argument holding a blank is quoted.
// Writes at most size - 1 characters.
void BuildWindowsCommandLine(int argc, char** argv, char* out, int size);

int32_t WinMain(const char* commandLine);
int32_t InitPlatform();
int32_t CreateMainWindow();
int32_t TryInitDirect3D();

[[noreturn]] void QuitProgram();
// A step QuitProgram runs first, before anything is torn down (the state dump
// of headless runs registers itself here); nullptr for none.
void SetQuitDumpStep(void (*step)());
[[noreturn]] void FatalError(const char* format, ...) __attribute__((format(printf, 1, 2)));
int32_t ShowMessageBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
int32_t AskYesNoMessageBox(const char* text);

// The exit code QuitProgram ends with: 0 after a normal quit, 1 after FatalError.
extern int32_t gExitCode;
