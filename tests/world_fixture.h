// A headless world for tests: empty object, lodgment and resource tables, the
// angle tables built, and helpers that make resources, lodgments and objects by
// hand. Resource 0 is a throwaway, because index 0 doubles as "none" in every
// field that names a resource.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "../src/world/objects/object_slots.h"
#include "../src/world/objects/resource_record.h"
#include "../src/world/objects/objects.h"

struct ObjectSpec {
  int32_t resource = 1;
  float x = 0.0f;
  float y = 0.0f;
  int32_t heading = 0;
  uint8_t side = SIDE_LOCAL;
  int32_t owner = 0;
  int16_t altitude = 0;
};

class WorldFixture : public ::testing::Test {
 protected:
  void SetUp() override;

  // A resource with its defaults, of the TYPE word given (nullptr: GENERIC).
  int32_t AddResource(const char* name, const char* typeWord = nullptr, int32_t armor = 0);
  // A lodgment record in gLodgments with the overlay index as graphic word.
  int32_t AddLodgment(uint32_t overlay, float x, float y, uint32_t uniqueId = 0);
  // Copies the lodgment records into slots 0..n-1, as mission start does.
  void PlaceLodgments();
  // A live dynamic object in the next slot, with a fresh dynamic id.
  int32_t AddObject(const ObjectSpec& spec);
};
