// The global resource files: one per tile set, the resource and package
// definitions of every unit type of that terrain, in a keyword grammar of
// their own (close to the mission file's, with its own words). The resource
// check tool (-E2) reads the current tile set's file into gGlobalResources
// (world/objects/global_resources.h) and the package tables, which loads every
// graphic the file names and reports what the loader can see.
//
// Everything allocated while the file is read carries ALLOC_TAG_RESOURCES.
#pragma once
#include <cstdint>

// The file of a tile set: 0 "data\maps\global.res", 1 desert.res, 2 snow.res,
// 3 jungle.res; a tile set outside 0..3 reads global.res.
const char* GlobalResourceFileName(int32_t tileSet);

// Reads the file of gTileSet: 0 when it was read, 1 when it is missing ("No
// Global Resource File Found!"). The file's faults are shown in message boxes
// that name the file and line, and the reader goes on; a missing graphic or a
// fifth graphic link is fatal. The reader holds the file to its limits: at
// most 100 packages of at most 20 members, ordnance slots 0..4; what lies
// beyond them is reported and left out.
int32_t LoadGlobalResourceFile();
