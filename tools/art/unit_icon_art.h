// The production icons and portraits of the sample unit types: one small
// picture per kind (tank, jeep, truck, gunboat, fighter, chopper, depot,
// headquarters, wall, soldier), seen from the side on a dark plate, 32 x 24.
#pragma once
#include <string>

constexpr int UNIT_ICON_WIDTH = 32, UNIT_ICON_HEIGHT = 24;

// Writes the icon of the kind named by model (a sample model's name, or
// "soldier") to path; an unknown kind gets a plate with its initial.
bool WriteUnitIcon(const std::string& path, const std::string& model, std::string* error);
