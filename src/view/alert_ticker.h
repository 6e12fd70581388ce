// The alert ticker drawn on the mission screen (the state is the world's,
// world/alerts.h): once per frame while an alert is up.
#pragma once
#include <cstdint>

// Times and draws the ticker; tickRan is nonzero when a world tick ran in
// this frame (the count runs and the box is drawn only then). A click on the
// box moves the camera to the alert's jump position when one is set.
void DrawAlertTicker(int32_t tickRan);
// Registers the box drawn last as a rectangle where map clicks are ignored,
// then forgets it.
void EraseAlertBox();
