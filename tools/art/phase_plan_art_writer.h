// The phase plan's art: the screen's background, its exit button (plain and
// lit) with the alpha picture both are blended through, the page the
// phase-plan warning offers and the warning's voice.
#pragma once
#include <cstdint>
#include <string>

constexpr int32_t PHASE_EXIT_WIDTH = 60;
constexpr int32_t PHASE_EXIT_HEIGHT = 30;

bool WritePhasePlanArt(const std::string& root, std::string* error);
