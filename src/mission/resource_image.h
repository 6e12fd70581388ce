// The image descriptor a resource holds for each of its pictures. Its pixels
// are process-local; copies made by LINKEDRESOURCE share them with their root,
// so only roots ever free or repaint them.
#pragma once
#include <cstdint>

struct ResourceImage {
  uint16_t* pixels;  // width x height X1R5G5B5 pixels; nullptr = none
  uint32_t width;
  uint32_t height;
  uint16_t keyColour;
  int32_t lastX;
  int32_t lastY;
  int32_t texture;   // 3D texture handle, 0 = none
};
