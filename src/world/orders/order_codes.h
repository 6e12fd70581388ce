// The order codes shared by IssueOrder, the order lists, the resources'
// PRIMARY_COMMAND and the network order message.
#pragma once
#include <cstdint>

enum OrderCode : int32_t {
  ORDER_NONE = 0,
  ORDER_ATTACK = 1,
  ORDER_PATROL = 2,
  ORDER_MOVE = 3,
  ORDER_RECON = 4,
  ORDER_RETURN_TO_BASE = 5,
  ORDER_PROTECT = 6,
  ORDER_BUILD = 7,
  ORDER_LEAVE_TRANSPORT = 8,
  ORDER_PATROL_LEAVING_TRANSPORT = 9,
  ORDER_MOVE_WITH_CARRIER = 10,
  ORDER_BUILD_ROLE = 11,
  ORDER_DROP_ROLE = 12,
  ORDER_PICK_UP = 13,
  ORDER_STAGE = 15,
  ORDER_RECON_NEW_BASE = 16,
  ORDER_SUPPLY_DROP = 17,
  ORDER_SUPPLY_ROLE = 18,
  ORDER_SILO_ROLE = 19,
  ORDER_STOP = 20,
  ORDER_FOLLOW = 28,
  ORDER_STAGE_WITH_TARGET = 31,
  ORDER_PICK_UP_AIR_FIRST = 33,
  ORDER_RIDE_TRANSPORT = 34,
  ORDER_CONVERGE = 37,
  ORDER_RALLY = 38,
  ORDER_CHOOSE_PRODUCTION = 39,
};

// Roles (primaryCommand) with rules of their own.
constexpr int32_t ROLE_RECON = 4;
constexpr int32_t ROLE_BUILD = 11;
constexpr int32_t ROLE_DROP = 12;
constexpr int32_t ROLE_PICKUP = 13;
constexpr int32_t ROLE_SUPPLY = 18;
constexpr int32_t ROLE_MARK_LINKS = 19;
