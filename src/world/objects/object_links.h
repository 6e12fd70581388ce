// Link sub-objects: the separately drawn parts of an object (turrets, rotors,
// wheels), one drawn slot per graphic link of its resource. They have no
// resource of their own and live and die with their parent.
#pragma once
#include <cstdint>

constexpr int32_t OBJECT_LINKS = 4;

int32_t ClampedLinkCount(int32_t count);
// Makes the parent's link sub-objects at (x, y); a link whose slot cannot be
// had is skipped and its entry holds -1.
void CreateLinkSubObjects(int32_t parent, int32_t x, int32_t y);
// The parent's link slot k when it names a dynamic slot in use, else -1.
int32_t LinkSlotOf(int32_t parent, int32_t k);
