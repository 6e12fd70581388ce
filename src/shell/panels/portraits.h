// The pictures of unit types in interface boxes: a slowly turning 3D model,
// an image or a sprite animation, whichever the type's graphic word names;
// and the type being dragged out of the deploy panel, drawn at the pointer.
//
// State: gPortraitSpin turns every portrait drawn; for the program.
#pragma once
#include <cstdint>

// +4 per portrait drawn; the model heading is (gPortraitSpin x 8) AND 4095.
extern int32_t gPortraitSpin;
// The heading of the portrait at this spin.
int32_t PortraitHeading(int32_t spin);

// The portrait of a unit type fitted into the box (w x h at x, y).
void DrawResourceInBox(int32_t x, int32_t y, int32_t w, int32_t h, int32_t resource);
// The graphic of a unit type centred on a screen point at its natural size,
// heading 3328.
void DrawResourceAtPoint(int32_t x, int32_t y, int32_t resource);
// DrawUnitPortrait (shell/mission/mission_interface.h): gUnitPortrait at the pointer.
