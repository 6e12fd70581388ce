// The loading screens: a background picture chosen by the screen width, a
// one-line message and a strip that scrolls while data loads.
//
// State: the pictures are kept between calls while the screen width stays
// the same (FreeLoadingScreen drops them); the scroll offset and the last
// message shown live for the program.
#pragma once
#include <cstdint>

#include "world/loading_progress.h"

constexpr int32_t LOADING_MESSAGE_SIZE = 256;
constexpr uint32_t LOADING_PUMP_MS = 4;
constexpr uint32_t LOADING_NET_FRAME_MS = 25;

// ShowLoadingScreen, the plain form, is declared for the loaders in
// world/loading_progress.h.
// The network form: the strip scrolls by 2 pixels a frame, at least 25 ms a
// frame, until it has moved a sixth of its width.
void ShowLoadingScreenNet(const char* message);
void FreeLoadingScreen();

int32_t GetLoadingStripOffset();
const char* GetLoadingMessage();
