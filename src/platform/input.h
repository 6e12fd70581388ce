// Window messages, message pumps, keyboard and mouse state.
//
// Tables: cleared by WinMain at start-up; refreshed by every PumpMessages.
#pragma once
#include <cstdint>

constexpr int32_t VK_BACK = 0x08;
constexpr int32_t VK_TAB = 0x09;
constexpr int32_t VK_RETURN = 0x0D;
constexpr int32_t VK_SHIFT = 0x10;
constexpr int32_t VK_CONTROL = 0x11;
constexpr int32_t VK_MENU = 0x12;
constexpr int32_t VK_ESCAPE = 0x1B;
constexpr int32_t VK_SPACE = 0x20;
constexpr int32_t VK_LEFT = 0x25;
constexpr int32_t VK_UP = 0x26;
constexpr int32_t VK_RIGHT = 0x27;
constexpr int32_t VK_DOWN = 0x28;
constexpr int32_t VK_F1 = 0x70;
constexpr int32_t VK_F4 = 0x73;

extern uint8_t gKeyDown[256];
extern uint8_t gKeyPressed[256];
extern int32_t gMouseX, gMouseY, gMouseButtons;
extern int32_t gAppActive;
extern int32_t gQuitRequested;

void ClearKeyTables();
// Dispatches pending window messages and refreshes the input state once.
void PumpMessages();
// Dispatches pending window messages without refreshing the input state.
void DispatchMessages();
void ResetMouse();
int32_t IsKeyDown(int32_t vk);
