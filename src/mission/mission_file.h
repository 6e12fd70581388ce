// The mission file data\missions\miss%02d.mis: header keywords, resource
// blocks, packages and build lists (mode 0, the definitions), then the lines
// that place the mission's objects (mode 1, read by the lodgment loader).
#pragma once
#include <cstdint>

constexpr int32_t MISSION_PARSE_DEFINITIONS = 0;
constexpr int32_t MISSION_PARSE_LODGMENTS = 1;

// Reads the file in the mode; 0. A file that cannot be opened defines nothing.
// gParsePlayer 0 runs a definitions pass, 1..4 that player's pass.
int32_t ParseMissionFile(const char* path, int32_t mode);
// The resets before the first line of a definitions pass.
void BeginDefinitionsPass();
