#include "net/net_wire.h"

#include "net/net_services.h"
#include "world/world_tick.h"

uint8_t gNetMessage[NET_MESSAGE_CAP];
uint8_t gShortMessage[NET_SHORT_SIZE];
int32_t gServerPlayerId;

// size, minimum received, declared length, reliable, at once
const NetTypeInfo kNetTypes[NET_TYPE_LIMIT] = {
    {0, 0, -1, 0, 0},           // 0 unused
    {16, 16, -1, 0, 1},         // 1 MSG_TICK
    {16, 16, -1, 0, 1},         // 2 MSG_LEAVING
    {5168, 5168, 256, 0, 0},    // 3 MSG_CHAT
    {5168, 5168, 128, 1, 0},    // 4 MSG_LOBBY_STATE (128 server, 32 client)
    {200, 200, 128, 0, 0},      // 5 MSG_PLAYER_NAME
    {80, 80, 4, 1, 0},          // 6 MSG_GAME_OPTIONS, + 4 per option row
    {16, 16, -1, 0, 1},         // 7 MSG_PHASE
    {56, 56, 8, 1, 0},          // 8 MSG_OBJECT_REMOVED
    {108, 108, 60, 1, 0},       // 9 MSG_OBJECT_CREATED
    {128, 128, 80, 1, 0},       // 10 MSG_UNIT_ORDER, 256 with a waypoint list
    {0, 0, -1, 0, 0},           // 11 never sent
    {0, 0, -1, 0, 0},           // 12 never sent
    {84, 84, 36, 1, 0},         // 13 MSG_DAMAGE
    {96, 96, 48, 1, 0},         // 14 MSG_PACKAGE_SPAWNED
    {36, 36, -1, 0, 1},         // 15 MSG_ACK
    {124, 124, 76, 1, 0},       // 16 MSG_UNIT_STATE
    {128, 128, 80, 1, 0},       // 17 MSG_ENGAGE_TARGET
    {64, 64, 16, 1, 0},         // 18 MSG_MORALE_CHANGE
    {52, 52, 0, 1, 0},          // 19 MSG_FIRE_EVENTS, + 36 per record
    {64, 64, 16, 1, 0},         // 20 MSG_KILL_NEAR
    {52, 52, 4, 0, 0},          // 21 MSG_STATE_BATCH, + 44 per record
    {48, 48, 0, 0, 0},          // 22 MSG_BUNDLE, + gathered bytes
    {52, 52, 4, 0, 1},          // 23 MSG_VICTORY
    {52, 52, 4, 1, 0},          // 24 MSG_GROUP_ORDER, + 4 per payload word
    {60, 60, 4, 1, 0},          // 25 MSG_SUPPLY_COUNTER
    {64, 64, 16, 1, 0},         // 26 MSG_RUNWAY_RESERVED
    {548, 548, 500, 0, 1},      // 27 MSG_PROBE
    {1072, 1072, 1024, 0, 1},   // 28 MSG_SERVER_CHANGED
    {56, 56, 8, 0, 1},          // 29 MSG_BANDWIDTH
    {60, 60, 12, 1, 0},         // 30 MSG_ID_REPLACED
    {128, 128, 80, 0, 1},       // 31 MSG_STATISTICS
    {48, 50, 0, 0, 0},          // 32 MSG_PACKED_BUNDLE, + packed bytes
    {56, 56, 8, 1, 0},          // 33 MSG_UNIT_SPOTTED
    {56, 56, 8, 1, 0},          // 34 MSG_PATH, + 8 per point
    {72, 72, 24, 1, 0},         // 35 MSG_WEAPON_FIRED
};

const NetTypeInfo* GetNetTypeInfo(int32_t type) {
  if (type < 1 || type >= NET_TYPE_LIMIT || type == 11 || type == 12) return nullptr;
  return &kNetTypes[type];
}

bool IsShortFormType(int32_t type) {
  return type == MSG_TICK || type == MSG_LEAVING || type == MSG_PHASE || type == MSG_ACK;
}

bool IsSentAtOnce(int32_t type) {
  const NetTypeInfo* t = GetNetTypeInfo(type);
  return t != nullptr && t->atOnce != 0;
}

void BeginNetMessage(int32_t type, int32_t payloadLength, int32_t size) {
  if (size < NET_HEADER_SIZE) size = NET_HEADER_SIZE;
  if (size > NET_MESSAGE_CAP) size = NET_MESSAGE_CAP;
  std::memset(gNetMessage, 0, static_cast<size_t>(size));
  NetPutI(gNetMessage, NH_TICK, gTickCount);
  NetPutI(gNetMessage, NH_TYPE, type);
  NetPutI(gNetMessage, NH_ORIGIN, gLocalPlayerId);
  NetPutI(gNetMessage, NH_PAYLOAD_LENGTH, payloadLength);
}

void BeginShortMessage(int32_t type, int32_t tick) {
  std::memset(gShortMessage, 0, sizeof gShortMessage);
  NetPutI(gShortMessage, NH_TICK, tick);
  NetPutI(gShortMessage, NH_TYPE, type);
  NetPutI(gShortMessage, NH_ORIGIN, gLocalPlayerId);
}
