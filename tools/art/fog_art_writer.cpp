#include "fog_art_writer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "formats/image_writers.h"

namespace {

struct Lump {
  float x, y, radius;
};

// Three overlapping puffs inside the square; the grey falls off toward each rim.
const Lump kLumps[2][3] = {
    {{32, 30, 22}, {20, 38, 13}, {44, 40, 12}},
    {{30, 34, 21}, {42, 24, 13}, {22, 22, 11}},
};

uint16_t Grey(int32_t g) { return static_cast<uint16_t>((g << 10) | (g << 5) | g); }

}  // namespace

std::vector<uint16_t> FogCloudPixels(int32_t variant) {
  const Lump* lumps = kLumps[variant & 1];
  std::vector<uint16_t> px(FOG_CLOUD_SIDE * FOG_CLOUD_SIDE, 0);
  for (int32_t y = 1; y + 1 < FOG_CLOUD_SIDE; ++y)
    for (int32_t x = 1; x + 1 < FOG_CLOUD_SIDE; ++x) {
      float density = 0.0f;
      for (int32_t i = 0; i < 3; ++i) {
        const float d = std::hypot(static_cast<float>(x) - lumps[i].x, static_cast<float>(y) - lumps[i].y);
        density = std::max(density, 1.0f - d / lumps[i].radius);
      }
      if (density <= 0.0f) continue;
      // Grey 2 at the rim to 7 at the heart: the ground under it loses 4 to 8
      // of its 31 steps, so where the puffs of neighbouring edge cells overlap
      // it shades rather than goes black; never 0 (the key) inside the puff.
      px[y * FOG_CLOUD_SIDE + x] = Grey(std::clamp(static_cast<int32_t>(density * 6.0f) + 2, 2, 7));
    }
  return px;
}

bool WriteFogArt(const std::string& root, std::string* error) {
  const std::string dir = root + "/data/tgas/";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::vector<uint16_t> a = FogCloudPixels(0), b = FogCloudPixels(1);
  // The hardware texture: a near-black colour whose alpha is the puff.
  const std::vector<uint16_t> colour(a.size(), static_cast<uint16_t>((2 << 10) | (2 << 5) | 3));
  return WriteFileBytes(dir + "fow1.tga", MakeTarga16(FOG_CLOUD_SIDE, FOG_CLOUD_SIDE, a, true), error) &&
         WriteFileBytes(dir + "fow2.tga", MakeTarga16(FOG_CLOUD_SIDE, FOG_CLOUD_SIDE, b, true), error) &&
         WriteFileBytes(dir + "fow0a.tga", MakeTarga16(FOG_CLOUD_SIDE, FOG_CLOUD_SIDE, colour, true), error) &&
         WriteFileBytes(dir + "fow01.tga", MakeTarga16(FOG_CLOUD_SIDE, FOG_CLOUD_SIDE, a, true), error);
}
