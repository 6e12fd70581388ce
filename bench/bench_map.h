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
