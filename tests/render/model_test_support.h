// Model fixtures: an in-code tetrahedron (optionally with two keyframes and
// animated UVs) in the BSE writer's shape, written where a test needs a model
// file, and a clean model store around each test.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "bse_writer.h"

// Four vertices, four outward faces; corner colours, UVs and flags differ per
// face; link and reserved words set so a round trip can tell them apart.
BseModel TestTetrahedron(bool animated);
// Writes the tetrahedron as a BSE file (folders made as needed).
void WriteTestModel(const std::string& path, bool animated = false);
// The bytes of a file, empty when it is missing.
std::vector<uint8_t> ReadTestFile(const std::string& path);
// Frees every slot, shadow image and texture key, and clears the tables.
void ResetModelStoreForTest();
