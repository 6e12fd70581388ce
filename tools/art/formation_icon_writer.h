// The formation menu's icons under data/cmdicons: for each formation kind a
// picture of its slots seen from above, the leader bright and ahead upward,
// on a dark panel with cut (key-coloured) corners; the "None" icon is the
// empty panel.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t FORMATION_ICON_SIZE = 32;

// The icon of a formation kind, FORMATION_ICON_SIZE square, rows top to bottom.
std::vector<uint16_t> FormationIconPicture(int32_t kind);
bool WriteFormationIcons(const std::string& root, std::string* error);
