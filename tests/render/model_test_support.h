// Model fixtures: an in-code tetrahedron (optionally with two keyframes and
// animated UVs) in the BSE writer's shape, written where a test needs a model
// file, and a clean model store around each test.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "formats/bse_writer.h"
#include "platform/graphics/render_target.h"

// Four vertices, four outward faces; corner colours, UVs and flags differ per
// face; link and reserved words set so a round trip can tell them apart.
BseModel TestTetrahedron(bool animated);
// Writes the tetrahedron as a BSE file (folders made as needed).
void WriteTestModel(const std::string& path, bool animated = false);
// The bytes of a file, empty when it is missing.
std::vector<uint8_t> ReadTestFile(const std::string& path);
// Frees every slot, shadow image and texture key, and clears the tables.
void ResetModelStoreForTest();

// The sample team pattern 0 loaded as camouflage slot 0 (the sample models
// must be written in the working folder first); UnloadTeamPattern empties it.
void LoadTeamPattern0();
void UnloadTeamPattern();

// While it lives, models draw by the software rasterizer with the depth buffer
// into pixels (width x height), clipped to the whole target, shadows on and
// transforms redone; the clip, depth buffer and target are put back after.
class SoftwareModelCanvas {
 public:
  SoftwareModelCanvas(uint16_t* pixels, int32_t width, int32_t height);
  ~SoftwareModelCanvas();
  SoftwareModelCanvas(const SoftwareModelCanvas&) = delete;
  SoftwareModelCanvas& operator=(const SoftwareModelCanvas&) = delete;

 private:
  ClipRect savedClip_;
};
