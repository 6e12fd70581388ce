/*
 * Draws one small panel picture per formation kind and saves each as a 16-bit Targa.
 * FormationSlotOffset supplies where the leader and its members stand, the picture centres the box
 * around those offsets on the panel, and each slot becomes a dot. The writer makes the folder
 * first, then goes through the kinds and stops at the first file that fails.
 */
#include "formation_icon_writer.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "formats/image_writers.h"
#include "platform/graphics/image.h"
#include "units/groups/formations.h"

namespace {

constexpr uint16_t kKey = 0x7C1F;  // magenta corners, left out by the keyed blit
constexpr int32_t kMembers = 9;
// A dot is 3 pixels wide, so dots whose centres lie 4 pixels apart still show a one-pixel gap.
constexpr float kIconSpacing = 4.0f;
constexpr int32_t kNorth = 1024;  // the leader faces up

// Paints a 3 by 3 square clipped to 2..s-3, so a slot far out can neither cover the border nor
// write outside the vector.
void Dot(std::vector<uint16_t>* px, int32_t cx, int32_t cy, uint16_t colour) {
  const int32_t s = FORMATION_ICON_SIZE;
  for (int32_t y = cy - 1; y <= cy + 1; ++y)
    for (int32_t x = cx - 1; x <= cx + 1; ++x)
      if (x >= 2 && y >= 2 && x < s - 2 && y < s - 2) (*px)[y * s + x] = colour;
}

}  // namespace

std::vector<uint16_t> FormationIconPicture(int32_t kind) {
  const int32_t s = FORMATION_ICON_SIZE;
  std::vector<uint16_t> px(static_cast<size_t>(s) * s, MakePixel(3, 7, 4));
  for (int32_t i = 0; i < s; ++i) {
    px[i] = px[(s - 1) * s + i] = px[i * s] = px[i * s + s - 1] = MakePixel(14, 20, 12);
  }
  for (int32_t c : {0, s - 1, s * (s - 1), s * s - 1}) px[c] = kKey;
  if (kind == FORMATION_NONE) return px;
  // The slots of a leader and its members: the leader where the icon's
  // formation has room behind (and beside) it.
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  float ox[kMembers + 1], oy[kMembers + 1];
  for (int32_t i = 0; i <= kMembers; ++i) {
    FormationSlotOffset(kind, i, kIconSpacing, kNorth, &ox[i], &oy[i]);
    minX = std::fmin(minX, ox[i]);
    maxX = std::fmax(maxX, ox[i]);
    minY = std::fmin(minY, oy[i]);
    maxY = std::fmax(maxY, oy[i]);
  }
  // With s = 32 and x offsets from 0 to 12, cx is (31 - 12) / 2 = 9.5, so the slots span 9.5 to
  // 21.5, equally far from both sides.
  float cx = (static_cast<float>(s) - 1.0f - (maxX + minX)) * 0.5f;
  float cy = (static_cast<float>(s) - 1.0f - (maxY + minY)) * 0.5f;
  // Counts down so that the leader, slot 0, is painted last and stays on top where dots overlap.
  for (int32_t i = kMembers; i >= 0; --i) {
    uint16_t colour = i == 0 ? MakePixel(31, 30, 8) : MakePixel(10, 26, 10);
    Dot(&px, static_cast<int32_t>(std::lround(cx + ox[i])), static_cast<int32_t>(std::lround(cy + oy[i])), colour);
  }
  return px;
}

bool WriteFormationIcons(const std::string& root, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(root) / "data/cmdicons", ec);
  if (ec) {
    *error = "cannot create data/cmdicons: " + ec.message();
    return false;
  }
  for (int32_t k = 0; k < FORMATION_KINDS; ++k) {
    // The game's names use backslashes and lower case; the file is written as named.
    std::string name = kFormationIconFiles[k] + std::string("data\\cmdicons\\").size();
    const auto s = static_cast<uint16_t>(FORMATION_ICON_SIZE);
    if (!WriteFileBytes(root + "/data/cmdicons/" + name, MakeTarga16(s, s, FormationIconPicture(k), true), error))
      return false;
  }
  return true;
}
