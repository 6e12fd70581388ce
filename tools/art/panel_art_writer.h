// The pictures of the lower-right panels and their buttons: the command
// panel and target list frames, the information frame, the list and grid
// arrows, the six class pictures, the options slider knob (data/tgas) and the
// command icons (data/cmdicons). Flat shapes on dark olive panels, with the
// hotkey letter in the corner of each command icon.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A picture: width x height, rows top to bottom.
struct PanelPicture {
  int32_t width = 0, height = 0;
  std::vector<uint16_t> pixels;
};
// The command icon of an order code (32 x 24; the unavailable mark 48 x 48).
PanelPicture CommandIconPicture(int32_t code);
bool WritePanelArt(const std::string& root, std::string* error);
