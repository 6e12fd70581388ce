// The frame step of a modal screen that runs its own loop over whatever the
// game was doing (the phase plan, boxes over a mission): the frame is paced,
// presented, the sound streams are serviced and a full message pump refreshes
// the mouse and keys for the next frame.
#pragma once
#include <cstdint>

constexpr uint32_t MODAL_FRAME_MS = 32;

// Waits until ms have passed since *lastPresent, presents, services sound and
// pumps messages; *lastPresent becomes the present's time.
void PresentModalFrame(uint32_t* lastPresent, uint32_t ms = MODAL_FRAME_MS);
// Presents and pumps while held() answers nonzero (a key or key pair still down).
void WaitWhileHeld(int32_t (*held)());
