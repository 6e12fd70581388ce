// The fixed oblique view: an object-local offset turned by the object's three
// angles (the heading through the screen heading table) and the fixed tilt, and
// the scale, lift and shadow shade of an object at an altitude. World code
// uses these to place muzzles, hull probes and deck spots, so the results are
// part of the simulation and follow the same float rules as the angle math.
#pragma once
#include <cstdint>

#include "platform/angles.h"

// Rotation about X by 650 units; made on the first EnsureViewTiltMatrix call.
extern Matrix3 gViewTiltMatrix;
// Zoom of the terrain view (screen pixels per world unit); set to 1.0 at
// mission start, kept in saved games.
extern float gCameraZoom;
// Set by SetDrawAltitude just before each object, light or marker is drawn.
extern float gDrawScale;
extern int32_t gDrawLift;
extern int32_t gShadowShade;

void EnsureViewTiltMatrix();

// Turns (x, y, z) in place from the object's frame into the view's frame,
// unscaled. angleAboutY is the placement's pitch field (+12), angleAboutX its
// bank field (+16).
void TransformOffsetToView(float* x, float* y, float* z, int32_t angleAboutY, int32_t heading, int32_t angleAboutX);

// A negative altitude counts as 0.
void SetDrawAltitude(int32_t altitude, float zoom, int32_t groundOffset);

// The light type of the model being drawn (LIGHT_*), read by RenderModel;
// DrawModel sets it from the slot for the draw.
extern int32_t gCurrentLightType;
// The shadows option as the mission loop last passed it (SetShadowsEnabled);
// the options record lives above the drawing, so the drawing keeps this copy.
extern int32_t gShadowsEnabled;
void SetShadowsEnabled(int32_t flag);

// Draws the model in the slot with its own light type (RenderModel takes the
// same nine arguments); a slot whose mesh has no polygons draws nothing.
void DrawModel(int32_t slot, int32_t screenX, int32_t screenY, int32_t angleAboutY, int32_t heading,
               int32_t angleAboutX, float scale, int32_t altitude, int32_t groundOffset);
// The size in pixels of the model's bounding box on screen at that pose and
// scale (the screen point is not used): largest - smallest + 1 on each axis,
// -32767 for a model with nothing to measure.
extern int32_t gModelScreenWidth, gModelScreenHeight;
void MeasureModelScreenSize(int32_t slot, int32_t screenX, int32_t screenY, int32_t angleAboutY, int32_t heading,
                            int32_t angleAboutX, float scale);

// The scripted camera that script commands, view orders and object removal
// set and reset: the mode (0 free, 1 follow the target while it stays
// selected, 2 glance at it, 3 zoom out to see the map, then follow) and its
// target object (-1 none). Any scrolling sets the mode to 0. For the program.
extern int32_t gCameraMode;
extern int32_t gCameraTargetObject;
// The unique id of the object the camera follows, 0 none: set by the mission
// file, replaced by the selected unit's while one is selected; while it is
// nonzero the screen edges do not scroll. Frames camera mode 2 has glanced.
extern uint32_t gFollowObjectId;
extern int32_t gCameraGlanceFrames;

// The camera position (the world point the map view is centred on, where the
// tileset ambience plays) and the view centre (world units) the positional
// sound hears from. For the program.
extern int32_t gCameraX, gCameraY;
extern float gViewCentreX;
extern float gViewCentreY;
