// The session layer of network games: unguaranteed datagrams between up to
// four players over UDP, one socket per machine, every machine sending
// straight to every other (a full mesh). One machine hosts: it answers
// discovery and join requests, hands out the player ids (nonzero 32-bit;
// 0 means none or everyone) and sends the roster to every member whenever it
// changes. Ordering, reliability, acknowledgement and time-outs are the
// game's own; this layer only carries bytes and says who sent them, taken
// from the datagram's source address and the roster, never from its bytes.
//
// Every datagram starts with the 8-byte session header: "DVRK", the protocol
// version, the kind, and two bytes 0 (the README gives the layout of each kind).
// The host gives each member a random session token in the join accept (the
// roster carries every member's); every roster, data and leave datagram
// carries its sender's token after the header, and one whose token is not
// its sender's is dropped, so a datagram forged with a member's address and
// port cannot speak for him.
//
// Test switches: DOVRAK_NET_DROP=P drops P per cent of the outgoing game
// datagrams, DOVRAK_NET_DELAY=MS holds each one back MS milliseconds,
// DOVRAK_NET_TEST_VERSION=V makes a joiner ask in protocol version V.
//
// State: one session per process, opened by OsNetHost or OsNetJoin, closed by
// OsNetClose.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint8_t OS_NET_PROTOCOL_VERSION = 2;
constexpr int32_t OS_NET_MAX_PLAYERS = 4;
constexpr int32_t OS_NET_MAX_DATAGRAM = 6192;  // game bytes of one datagram
constexpr uint16_t OS_NET_DEFAULT_PORT = 47810;
constexpr int32_t OS_NET_NAME_SIZE = 32;

enum OsNetResult : int32_t { OS_NET_OK = 0, OS_NET_BUSY = 1, OS_NET_ERROR = 2 };

enum OsNetKind : uint8_t {
  OS_NET_DISCOVER = 1,
  OS_NET_DISCOVER_REPLY = 2,
  OS_NET_JOIN = 3,
  OS_NET_JOIN_ACCEPT = 4,
  OS_NET_JOIN_REFUSED = 5,
  OS_NET_ROSTER = 6,
  OS_NET_DATA = 7,
  OS_NET_LEAVE = 8,
};

struct OsNetMember {
  uint32_t id;
  uint32_t address;  // IPv4, host order
  uint16_t port;
  char name[OS_NET_NAME_SIZE];
  uint32_t token;  // the member's session token (the session layer's own)
};

// Opens the session on the port as its host; *localId is the host's id.
bool OsNetHost(uint16_t port, const char* name, uint32_t* localId);
// Joins the host at address:port (dotted IPv4), retrying for up to waitMs.
// On refusal or silence answers false with the reason in error.
bool OsNetJoin(const char* address, uint16_t port, const char* name, uint32_t waitMs, uint32_t* localId,
               char* error, size_t errorSize);
// Asks the host at address:port whether it runs a session this version can
// join; true with the member count and the host's name (OS_NET_NAME_SIZE
// bytes, may be nullptr) when it answered in time and its game has not started.
bool OsNetDiscover(const char* address, uint16_t port, uint32_t waitMs, int32_t* members, char* error,
                   size_t errorSize, char* hostName = nullptr);
// Host: joins beyond maxPlayers are refused as a full session, and every
// join once started as a game in progress. A join under a name a member
// already has is refused too.
void OsNetSetSessionLimit(int32_t maxPlayers, bool started);
// The member's name as later joins are checked against (the host tells the
// others); its own name also answers discovery.
void OsNetSetMemberName(uint32_t id, const char* name);
// One session a search found: the host's address and port, its name and
// member count, and whether its game has started. The address and port are
// the session's identity (two hosts may carry one name).
struct OsNetSession {
  uint32_t address;  // IPv4, host order
  uint16_t port;
  uint8_t version;
  uint8_t started;
  int32_t members;
  char hostName[OS_NET_NAME_SIZE];
};
// Asks the local network for sessions on the port: one discovery datagram to
// the broadcast address (DOVRAK_NET_SEARCH_ADDRESS, default 255.255.255.255),
// then the answers of waitMs. Keeps at most max sessions, one per host, and
// answers how many hosts answered (which may be more than max).
int32_t OsNetSearch(uint16_t port, uint32_t waitMs, OsNetSession* out, int32_t max);
// Drops a member from this machine's roster (the host tells the others).
void OsNetDropMember(uint32_t id);
// The member's address as "a.b.c.d:port" (the host's own reads 0.0.0.0);
// false and an empty text when the id is no member.
bool OsNetMemberAddress(uint32_t id, char* out, size_t size);
// Tells the others this machine leaves, and closes the socket.
void OsNetClose();
bool OsNetIsOpen();
// The members as the host last gave them, in joining order (the host first).
int32_t OsNetRoster(OsNetMember* out, int32_t max);

// Sends n game bytes to the member 'to'. Never blocks; a datagram that cannot
// go now is dropped and counts as sent (the game's resends make good).
int32_t OsNetSendTo(uint32_t from, uint32_t to, const uint8_t* bytes, int32_t n);
// Game datagrams waiting for the local player.
int32_t OsNetPendingCount(uint32_t local);
// The next waiting datagram: its size, with the sender's id in *from; 0 when
// none waits. A datagram longer than cap is removed and answers -1.
int32_t OsNetReceive(uint32_t local, uint32_t* from, uint8_t* buf, int32_t cap);
// Reads the socket and answers the session traffic (joins, rosters, leaves);
// the calls above run it themselves.
void OsNetService();
