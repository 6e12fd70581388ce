// The light table: coloured lights made by weapons, impacts, effects and the
// mission file. An attached light is drawn with the object that keeps its slot
// in lightIndex; a free-standing one is drawn by itself. Animation and glow
// drawing come with the world drawing; this is the table and its lifecycle.
//
// Table: cleared for every mission (ClearLightTable, called when a map
// project loads); a removed object switches its light off (FreeLight).
#pragma once
#include <cstdint>

constexpr int32_t LIGHT_TABLE_SLOTS = 256;
constexpr int32_t FIRST_LIGHT_SLOT = 1;
constexpr int32_t LAST_LIGHT_SLOT = 254;
// Overwritten whenever 1..254 are all in use.
constexpr int32_t OVERFLOW_LIGHT_SLOT = 255;
// Added to a kind: the light stands by itself instead of following an object.
constexpr int32_t LIGHT_FREE_STANDING = 128;

enum LightState : int32_t {
  LIGHT_OFF = 0,
  LIGHT_STEADY = 1,
  LIGHT_FLICKER = 2,
  LIGHT_FADE_OUT = 3,
  LIGHT_FADE_IN = 4,
};

struct LightRecord {
  int32_t state;      // LightState; 0 or below = slot free
  int32_t red, green, blue;
  int32_t size;
  int32_t x, y, z;    // world position, altitude
  int32_t fadeLevel;
  int32_t attached;   // 1 drawn with its object, 0 free-standing, -1 expired
  int32_t spare;
  int32_t currentRed, currentGreen, currentBlue, currentSize;
};
static_assert(sizeof(LightRecord) == 15 * 4);

extern LightRecord gLights[LIGHT_TABLE_SLOTS];
// Copy of the lights option; while 0 no light is made.
extern int32_t gLightsEnabled;

// The slot used (1..254, 255 when all are taken), 0 while lights are off.
int32_t AddLight(int32_t x, int32_t y, int32_t kind, int32_t red, int32_t green, int32_t blue, int32_t size,
                 int32_t z);
// Switches a light off; slots outside 1..255 are ignored.
void FreeLight(int32_t slot);
void ClearLightTable();
