// Helpers shared by the boxes of the popup module (not for other modules).
#pragma once
#include <cstdint>

#include "platform/graphics/image.h"

// Waits until ms have passed since *lastPresent, presents, services sound and
// keeps a network game alive; *lastPresent becomes the present's time.
void PresentPopupFrame(uint32_t* lastPresent, uint32_t ms = 32);
// Pumps until none of the keys (0-terminated list) is held.
void WaitForKeysReleased(const int32_t* keys);
// Text style of the boxes: shading, shadow (1, 2, 2), font 4 in light grey.
void SetPopupTextStyle();
void ClearPopupTextStyle();
// Copies text into out (size bytes): wrapped at columns unless preformatted.
void FormatPopupText(const char* text, int32_t columns, int32_t preformatted, char* out, int32_t size);
// The popup's sound: the pending voice file on an idle channel (returned, to
// be freed by the caller; *slot set) or cue 4.
uint8_t* PlayPopupSound(int32_t* slot);
// One line for the trace: control bytes and runs of blanks as one blank.
void TracePopup(const char* kind, const char* text, int32_t answer);
// Keeps the whole-screen copy of a popup page run and puts it back.
void RunPopupPage();
void RunPopupPhasePlan();
// The composition image keeps the popup image's shape: its key-coloured pixels
// are key-coloured in the composition.
void CopyPopupShape(const ImageRecord& popup, ImageRecord* composition);
