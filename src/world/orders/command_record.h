// The 28-byte order entry of order lists, queued commands and save games.
#pragma once
#include <cstddef>
#include <cstdint>

struct CommandRecord {
  uint32_t unitId;      // +0 UniqueId of the unit; 0 = empty entry
  int32_t orderCode;    // +4 OrderCode; 0 = no order
  int32_t x;            // +8 order point
  int32_t y;            // +12
  uint32_t targetId;    // +16 UniqueId of the target, 0 none; builders: the build-list entry number
  int32_t speedOrView;  // +20 lists: < 0 speed -v/100, 0 full speed, > 0 camera view mode; queue: buildMenuItem
  uint32_t secondId;    // +24 lists: UniqueId of a second object (build site); queue: moveGroup
};
static_assert(sizeof(CommandRecord) == 28);
static_assert(offsetof(CommandRecord, targetId) == 16);
static_assert(offsetof(CommandRecord, secondId) == 24);

constexpr int32_t ORDER_STEPS = 10;
constexpr int32_t ORDER_ENTRIES = 16;

// Ten steps of sixteen entries: one order list, or the interface's order plan.
struct OrderSteps {
  CommandRecord steps[ORDER_STEPS][ORDER_ENTRIES];
};
static_assert(sizeof(OrderSteps) == 4480);
