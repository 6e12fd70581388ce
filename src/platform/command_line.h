// The command line: a Windows-style line built from argv, split into options
// by a pure parser, and the option globals the rest of the program reads.
//
// State: the option globals are for the program, set once by ApplyCommandLine.
#pragma once
#include <cstdint>

constexpr int COMMAND_LINE_BUFFER = 512;
constexpr int COMMAND_TOKEN_SIZE = 256;
constexpr int MAX_COMMAND_TOKENS = 19;
constexpr int PLAYER_NAME_SIZE = 64;
constexpr int NET_ADDRESS_SIZE = 64;

// Option globals, set once by ApplyCommandLine.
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

// Read by the unit collision check; ApplyCommandLine sets it to 1 and nothing
// changes it.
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
  int32_t netHost = 0;  // -1 join, -2 host at the first front-end pass, 0 neither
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
// Sets the option globals from the options and writes the folder settings of
// every -R folder.
void ApplyCommandLine(const CommandLineOptions& options);
