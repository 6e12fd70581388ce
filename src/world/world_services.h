// The object fields other subsystems read, as calls. Stand-ins until the
// object table lands; the setters let tests place objects.
#pragma once
#include <cstdint>

constexpr int32_t WORLD_OBJECT_SLOTS = 3096;

// The side that owns or held the object (holderSide); 0 for a bad index.
int32_t GetObjectHolderSide(int32_t object);
// The object's resource index; 0 (none) for a bad index.
int32_t GetObjectResourceIndex(int32_t object);
// The object's placement position in world units.
void GetObjectPosition(int32_t object, float* x, float* y);
void SetObjectStandIn(int32_t object, int32_t holderSide, int32_t resourceIndex, float x, float y);
