// The art of the map interface: the command icons and their border mask
// (data/cmdicons), the mini-map window's handle, the zoom knob and the three
// HUD toggle buttons with their blend mask (data/tgas), the pause boxes
// (data/tgas/pause1, pause2 and their "b" forms), the options screen's 24
// pictures (data/config) and the hints file (data/hints.txt). Keyed pictures
// have magenta in their top-left pixel.
#pragma once
#include <cstdint>
#include <string>

constexpr int32_t MAP_UI_ICON_WIDTH = 32, MAP_UI_ICON_HEIGHT = 24;
constexpr int32_t MAP_UI_PAUSE_WIDTH = 440, MAP_UI_PAUSE_HEIGHT = 300;

bool WriteMapInterfaceArt(const std::string& root, std::string* error);
