// A world and a picture for the mission-view tests: an empty world with
// resources that carry flat-coloured pictures, a render target that the 2D
// blits and the software rasterizer share, the tile map's records at the
// origin, fog that shows everything and lights on.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/graphics/image.h"
#include "world_fixture.h"

class ViewFixture : public WorldFixture {
 protected:
  static constexpr int32_t kWidth = 160;
  static constexpr int32_t kHeight = 120;
  static constexpr uint16_t kGround = 0x0421;  // (1, 1, 1)

  void SetUp() override;
  void TearDown() override;

  // A w x h picture of one colour (no key pixel), owned by the fixture.
  ImageRecord FlatImage(uint32_t w, uint32_t h, uint16_t colour);
  // A still-image resource drawing a w x h picture of that colour.
  int32_t AddImageResource(const char* name, uint32_t w, uint32_t h, uint16_t colour, int32_t armor = 0);
  // A live object of a resource at a world point, its image reference set.
  int32_t AddDrawnObject(int32_t resource, int32_t x, int32_t y, int16_t altitude = 0);
  // DrawWorldObjects over the whole picture at zoom 1, scroll 0.
  void DrawFrame();
  uint16_t At(int32_t x, int32_t y) const { return picture[static_cast<size_t>(y) * kWidth + x]; }
  int32_t CountColour(uint16_t colour) const;

  std::vector<uint16_t> picture;
  ImageRecord target{};
  std::deque<std::vector<uint16_t>> pixels;  // stable storage for the pictures
};
