// The messages between machines: a 48-byte header of twelve little-endian
// words, then a payload whose layout depends on the type. The header is
// never overlaid on received bytes; every field goes through NetGet/NetPut.
//
// State: gNetMessage and gShortMessage are scratch records shared by every
// sender and the receiver; gServerPlayerId is set by the session set-up.
#pragma once
#include <cstdint>
#include <cstring>

constexpr int32_t NET_HEADER_SIZE = 48;
constexpr int32_t NET_SHORT_SIZE = 16;   // tick, leaving, phase: the first four words
constexpr int32_t NET_ACK_SIZE = 36;     // up to and including the reliable id
constexpr int32_t NET_MESSAGE_CAP = 6192;
constexpr int32_t NET_BUNDLE_CAP = 5120;  // the largest bundle budget
constexpr int32_t NET_NO_SLOT = 4;

// Byte offsets of the header words.
enum NetHeaderField : int32_t {
  NH_TICK = 0,
  NH_TYPE = 4,
  NH_ORIGIN = 8,
  NH_DESTINATION = 12,
  NH_PAYLOAD_LENGTH = 16,
  NH_RECIPIENT = 20,
  NH_SEND_COUNT = 24,
  NH_ACKED_ID = 28,
  NH_RELIABLE_ID = 32,
  NH_SEND_TIME = 36,
  NH_TOTAL_SIZE = 40,
  NH_LINK = 44,
};

enum NetMessageType : int32_t {
  MSG_DUPLICATE = -1,
  MSG_TICK = 1,
  MSG_LEAVING = 2,
  MSG_CHAT = 3,
  MSG_LOBBY_STATE = 4,
  MSG_PLAYER_NAME = 5,
  MSG_GAME_OPTIONS = 6,
  MSG_PHASE = 7,
  MSG_OBJECT_REMOVED = 8,
  MSG_OBJECT_CREATED = 9,
  MSG_UNIT_ORDER = 10,
  MSG_DAMAGE = 13,
  MSG_PACKAGE_SPAWNED = 14,
  MSG_ACK = 15,
  MSG_UNIT_STATE = 16,
  MSG_ENGAGE_TARGET = 17,
  MSG_MORALE_CHANGE = 18,
  MSG_FIRE_EVENTS = 19,
  MSG_KILL_NEAR = 20,
  MSG_STATE_BATCH = 21,
  MSG_BUNDLE = 22,
  MSG_VICTORY = 23,
  MSG_GROUP_ORDER = 24,
  MSG_SUPPLY_COUNTER = 25,
  MSG_RUNWAY_RESERVED = 26,
  MSG_PROBE = 27,
  MSG_SERVER_CHANGED = 28,
  MSG_BANDWIDTH = 29,
  MSG_ID_REPLACED = 30,
  MSG_STATISTICS = 31,
  MSG_PACKED_BUNDLE = 32,
  MSG_UNIT_SPOTTED = 33,
  MSG_PATH = 34,
  MSG_WEAPON_FIRED = 35,
};
constexpr int32_t NET_TYPE_LIMIT = 36;

// One row of the type table. size: the total size as sent (the fixed part for
// the types that grow per record); minSize: the fewest bytes a receiver needs
// before it reads the message; declared: the payload-length word (-1 none).
struct NetTypeInfo {
  int32_t size;
  int32_t minSize;
  int32_t declared;
  uint8_t reliable;
  uint8_t atOnce;
};
extern const NetTypeInfo kNetTypes[NET_TYPE_LIMIT];

// The row of a type, nullptr for 11, 12, -1 and anything outside 1..35.
const NetTypeInfo* GetNetTypeInfo(int32_t type);
// Types that carry no send count, send time or total size (1, 2, 7 and 15).
bool IsShortFormType(int32_t type);
bool IsSentAtOnce(int32_t type);

inline uint32_t NetGetU32(const uint8_t* m, int32_t at) {
  return static_cast<uint32_t>(m[at]) | static_cast<uint32_t>(m[at + 1]) << 8 |
         static_cast<uint32_t>(m[at + 2]) << 16 | static_cast<uint32_t>(m[at + 3]) << 24;
}
inline int32_t NetGet(const uint8_t* m, int32_t at) { return static_cast<int32_t>(NetGetU32(m, at)); }
inline void NetPut(uint8_t* m, int32_t at, uint32_t v) {
  m[at] = static_cast<uint8_t>(v);
  m[at + 1] = static_cast<uint8_t>(v >> 8);
  m[at + 2] = static_cast<uint8_t>(v >> 16);
  m[at + 3] = static_cast<uint8_t>(v >> 24);
}
inline void NetPutI(uint8_t* m, int32_t at, int32_t v) { NetPut(m, at, static_cast<uint32_t>(v)); }
inline float NetGetF(const uint8_t* m, int32_t at) {
  uint32_t bits = NetGetU32(m, at);
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}
inline void NetPutF(uint8_t* m, int32_t at, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  NetPut(m, at, bits);
}

extern uint8_t gNetMessage[NET_MESSAGE_CAP];
extern uint8_t gShortMessage[NET_SHORT_SIZE];
extern int32_t gServerPlayerId;

// Starts a message in gNetMessage: the header in the senders' order (tick,
// type, origin = this player, payload length, recipient 0, reliable id 0) and
// the rest of its size zeroed, so unset words go out as 0.
void BeginNetMessage(int32_t type, int32_t payloadLength, int32_t size);
// The same for the three 16-byte types, in gShortMessage.
void BeginShortMessage(int32_t type, int32_t tick);
