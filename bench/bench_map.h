// Maps for the benchmarks: each writes its map project into a fresh folder
// of its own under the temporary folder and plays on it from there.
#pragma once
#include <cstdint>
#include <string>

#include "tools/formats/map_writer.h"

// A square map of open ground, CELLS cells a side.
MapDescription FlatBenchMap(const char* name, int32_t cells);
// Writes MAP as a map project into a fresh temporary folder named FOLDER,
// makes that the working folder, loads the project and prepares the map
// grids. False when the files could not be built or written (ERROR says
// why when given); nothing is loaded then.
bool LoadBenchMap(const MapDescription& map, const std::string& folder, std::string* error = nullptr);
// From the sample data set in the working folder, on the null display with
// the window active: the angle tables, the unit behaviours, the sound cues,
// the first font, default settings at 1024 x 768, and the first sample
// mission's triggers, header and types, with the tile tables allocated
// afresh. The map project is the caller's to load.
void LoadFirstSampleMissionAt1024();
// Ends what a mission set up after LoadFirstSampleMissionAt1024 leaves: the
// mission's tables, its display mode and the null display, and blocks are
// tagged as the program's own again. A later benchmark that loads a mission
// would otherwise draw and present its loading screens at 1024 x 768 inside
// the load it times.
void EndFirstSampleMissionAt1024();
