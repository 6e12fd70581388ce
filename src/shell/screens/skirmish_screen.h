// The skirmish set-up: the map, the nations, the team colours of both sides,
// the game options and the difficulty, chosen on one screen (or at random by
// a page link). The choices live in the player records of the network lobby,
// slot 0 the computer and slot 1 the player, so that the mission loader
// treats a skirmish like a two-player game.
//
// State: the player records, the game options, the difficulty and the script
// set stay set for the mission that follows; the screen's images live while
// it runs. RunSkirmishSetup and SetupRandomSkirmish are declared in
// shell/screens/front_end_screens.h, the loader's services in mission/shell_services.h.
#pragma once
#include <cstdint>

#include "front_end_screens.h"

constexpr int32_t SKIRMISH_COMPUTER_SLOT = 0;
constexpr int32_t SKIRMISH_PLAYER_SLOT = 1;
constexpr int32_t SKIRMISH_COMPUTER_ID = 128;
constexpr int32_t SKIRMISH_PLAYER_ID = 256;
constexpr int32_t SKIRMISH_CAMMO_COUNT = 6;
constexpr int32_t SKIRMISH_START_FRAMES = 10;
constexpr int32_t SKIRMISH_SWATCH_Y = 413;
constexpr int32_t SKIRMISH_SWATCH_SIZE = 32;

// The swatch's left edge.
int32_t SkirmishSwatchX(int32_t swatch);
// How a swatch is drawn: the player's frame wins over the computer's.
enum SwatchLook : int32_t { SWATCH_PLAYER, SWATCH_COMPUTER, SWATCH_HOVERED, SWATCH_OTHER };
SwatchLook SkirmishSwatchLook(int32_t swatch, int32_t player, int32_t computer, int32_t hovered);
// One frame of the Start button's countdown: a click starts it (true in
// *sound), a click while counting cancels it; true in the frame the count
// runs out.
bool StepSkirmishStart(int32_t* countdown, bool clicked, bool* sound);
// The difficulty a press at mouse x gives on the selector at x0 (0..2).
int32_t SkirmishDifficultyAt(int32_t mouseX, int32_t x0);
void DrawDifficultySelector(int32_t x, int32_t y);
