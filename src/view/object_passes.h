// The passes over the object table beside DrawWorldObjects: the second images
// of 2D objects laid on the ground in class order (before the objects), the
// side marks and status bars over marked units (after them), and the
// mini-map's lodgment overlays and unit dots.
//
// State: the blink counters are for the program; the lists are rebuilt by
// every call.
#pragma once
#include <cstdint>

constexpr int32_t LODGMENT_BUCKET_SLOTS = 3072;
constexpr uint16_t LODGMENT_BUCKET_EMPTY = 0xFFFF;
// The mark lies in front of every model but behind the interface.
constexpr float SELECTION_MARK_DEPTH = 3.0518044e-5f;
constexpr int32_t MARK_LIFT = 180;

extern int32_t gMarkBlinkCounter;
extern int32_t gMiniMapFrame;
extern int32_t gMiniMapBlink;
extern uint16_t gLodgmentBuckets[LODGMENT_BUCKET_SLOTS];

// What the mini-map's dots take from the mission screen, set by it before the
// mini-map draws: the side-1 balance sum (produced + balance), and whether the
// selection panel is shown in place of the resource list (the shell's T
// toggle). The target pick (world) and the script's command group (mission)
// are read where they live.
extern int32_t gMiniMapBalance;
extern int32_t gMiniMapSelectionListShown;

// The players' mini-map colours, 8-bit channels, players 1..4.
struct PlayerColour {
  int32_t r, g, b;
};
extern const PlayerColour gPlayerColours[4];

void DrawClassOrdered2DObjects(int32_t screenX, int32_t screenY, int32_t viewWidth, int32_t viewHeight,
                               int32_t scrollX, int32_t scrollY, float zoom);
void DrawSelectionMarks(int32_t screenX, int32_t screenY, int32_t viewWidth, int32_t viewHeight, int32_t scrollX,
                        int32_t scrollY, float zoom);
void DrawLodgmentOverlays(int32_t x, int32_t y, int32_t width, int32_t height, int32_t scrollX, int32_t scrollY,
                          float zoom);
void DrawMiniMapObjects(int32_t x, int32_t y, int32_t width, int32_t height, int32_t scrollX, int32_t scrollY,
                        float zoom);

// The side-mark frame of a unit: (kills + vehicle kills) / 8, at most 2.
int32_t SideMarkFrame(int32_t kills, int32_t vehicleKills);
// Whether enemy dots show this frame for a balance sum b.
int32_t EnemyDotsShown(int32_t balance, int32_t frame);
