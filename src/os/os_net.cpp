/*
 * Runs a small UDP session in which one host keeps the member list and the others copy it. A
 * joiner repeats its request until the host answers with an id and the roster, which carries a
 * token for each member; from then on datagrams are matched by address, port and token, and data
 * goes straight between members. One session at a time lives in the variables below, with no
 * thread of its own: the game must keep calling OsNetService, directly or through the pending
 * count. Hosting, joining, discovering and searching end the session that was open.
 */
#include "os/os_net.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

#include "os/os_clock.h"
#include "os/os_env.h"

namespace {

constexpr int32_t kHeader = 8;
// A roster entry is id, address and port (12 bytes with padding), the name, then the token: 48
// bytes leave the name at most 32.
constexpr int32_t kRosterEntry = 48;
constexpr int32_t kToken = 4;  // the sender's session token after the header
constexpr int32_t kReplyRoom = 256;
constexpr int32_t kReceiveSlots = 256;
constexpr int32_t kDelaySlots = 512;
constexpr int32_t kMaxDrainPerService = 1024;
constexpr uint32_t kJoinRetryMs = 200;

// A slot of either ring. due is used in the delayed ring alone; a size of -1 in the received ring
// marks a datagram that was too long.
struct Datagram {
  uint32_t peer;  // sender (received) or destination (delayed)
  uint32_t due;
  int32_t size;
  uint8_t bytes[OS_NET_MAX_DATAGRAM];
};

int sSocket = -1;
bool sIsHost = false;
uint32_t sLocalId = 0;
// This machine's session token, and the host's (the host's own on the host).
uint32_t sLocalToken = 0;
uint32_t sHostToken = 0;
uint32_t sHostAddress = 0;
uint16_t sHostPort = 0;
// Ids count up and skip 0, which means no member; short of a wrap, the id of a member that left is
// not handed out again.
uint32_t sNextId = 0;
int32_t sMaxPlayers = OS_NET_MAX_PLAYERS;
bool sStarted = false;
OsNetMember sRoster[OS_NET_MAX_PLAYERS];
int32_t sRosterCount = 0;
char sLocalName[OS_NET_NAME_SIZE];

Datagram sReceived[kReceiveSlots];
// Both rings keep the oldest slot and a count, and the next free slot is head plus count, wrapped.
// With head 250 and 10 waiting, the next datagram goes to (250 + 10) % 256 = 4.
int32_t sReceivedHead = 0, sReceivedCount = 0;
Datagram sDelayed[kDelaySlots];
int32_t sDelayedHead = 0, sDelayedCount = 0;

uint32_t sDropPercent = 0;
uint32_t sDelayMs = 0;
uint32_t sDropState = 0x2545F491u;

// The drop switch's own sequence, apart from the game's generator so that a
// loss test does not change what the world does.
uint32_t NextDropValue() {
  sDropState ^= sDropState << 13;
  sDropState ^= sDropState >> 17;
  sDropState ^= sDropState << 5;
  return sDropState;
}

// Read again at each socket opening. Values out of range are clamped: a drop of 150 becomes 100
// percent, a delay of -5 becomes none. The same seed repeats the same pattern of losses.
void ReadTestSwitches() {
  int64_t drop = OsGetEnvInt("DOVRAK_NET_DROP", 0);
  int64_t delay = OsGetEnvInt("DOVRAK_NET_DELAY", 0);
  sDropPercent = drop < 0 ? 0 : drop > 100 ? 100 : static_cast<uint32_t>(drop);
  sDelayMs = delay < 0 ? 0 : delay > 10000 ? 10000 : static_cast<uint32_t>(delay);
  int64_t seed = OsGetEnvInt("DOVRAK_NET_SEED", 0);
  sDropState = 0x2545F491u ^ static_cast<uint32_t>(seed);
}

// Eight bytes: the four-letter mark, the version, the kind and two zeros. The version is a
// parameter so that a join can claim another one.
void PutHeader(uint8_t* b, OsNetKind kind, uint8_t version = OS_NET_PROTOCOL_VERSION) {
  b[0] = 'D';
  b[1] = 'V';
  b[2] = 'R';
  b[3] = 'K';
  b[4] = version;
  b[5] = kind;
  b[6] = 0;
  b[7] = 0;
}

// A token no one outside the session can guess: from the system's random
// source, never from the game's generator (whose sequence the world shares).
uint32_t NewToken() {
  uint32_t t = 0;
  // 0 means no token yet, and ReadRoster refuses a roster that holds one, so a zero draw is
  // repeated.
  while (t == 0) {
    if (getrandom(&t, sizeof t, 0) != static_cast<ssize_t>(sizeof t)) {
      FILE* f = std::fopen("/dev/urandom", "rb");
      if (f == nullptr || std::fread(&t, sizeof t, 1, f) != 1) t = static_cast<uint32_t>(OsGetRealTickCount()) * 2654435761u;
      if (f != nullptr) std::fclose(f);
    }
  }
  return t;
}

// Low byte first on any machine: 0x01020304 is written as 04 03 02 01.
void Put32(uint8_t* b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t Get32(const uint8_t* b) {
  return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
         static_cast<uint32_t>(b[3]) << 24;
}

void CopyName(char* out, const char* in) {
  std::memset(out, 0, OS_NET_NAME_SIZE);
  if (in == nullptr) return;
  size_t n = strnlen(in, OS_NET_NAME_SIZE - 1);
  std::memcpy(out, in, n);
}

void SendDatagram(uint32_t address, uint16_t port, const uint8_t* bytes, int32_t n) {
  if (sSocket < 0 || n <= 0) return;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(address);
  to.sin_port = htons(port);
  // A full socket buffer drops the datagram: the game resends what matters.
  (void)sendto(sSocket, bytes, static_cast<size_t>(n), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&to), sizeof to);
}

// The pointer leads into sRoster and is good only until the roster next changes, since a removal
// shifts entries and a new roster overwrites them.
const OsNetMember* MemberById(uint32_t id) {
  for (int32_t i = 0; i < sRosterCount; ++i)
    if (sRoster[i].id == id) return &sRoster[i];
  return nullptr;
}

// The member a datagram came from; the host's own entry carries address 0
// on the host and the address the joiners used elsewhere.
uint32_t MemberIdAt(uint32_t address, uint16_t port) {
  for (int32_t i = 0; i < sRosterCount; ++i) {
    if (sRoster[i].id == sLocalId) continue;
    if (sRoster[i].address == address && sRoster[i].port == port) return sRoster[i].id;
  }
  return 0;
}

// Writes the count, three zeros and the entries, and returns the length: two members take 4 + 2 x
// 48 = 100 bytes. The caller must provide room for a full roster.
int32_t WriteRoster(uint8_t* b) {
  b[0] = static_cast<uint8_t>(sRosterCount);
  b[1] = b[2] = b[3] = 0;
  int32_t at = 4;
  for (int32_t i = 0; i < sRosterCount; ++i) {
    uint8_t* e = b + at;
    std::memset(e, 0, kRosterEntry);
    Put32(e, sRoster[i].id);
    Put32(e + 4, sRoster[i].address);
    e[8] = static_cast<uint8_t>(sRoster[i].port);
    e[9] = static_cast<uint8_t>(sRoster[i].port >> 8);
    std::memcpy(e + 12, sRoster[i].name, OS_NET_NAME_SIZE);
    e[12 + OS_NET_NAME_SIZE - 1] = 0;
    Put32(e + 12 + OS_NET_NAME_SIZE, sRoster[i].token);
    at += kRosterEntry;
  }
  return at;
}

// A roster from the host replaces ours whole, or is refused whole.
bool ReadRoster(const uint8_t* b, int32_t n) {
  if (n < 4) return false;
  int32_t count = b[0];
  if (count < 1 || count > OS_NET_MAX_PLAYERS || n < 4 + count * kRosterEntry) return false;
  // Built aside and copied once all checks have passed, so a refusal halfway leaves the current
  // roster as it was.
  OsNetMember next[OS_NET_MAX_PLAYERS];
  uint32_t hostToken = 0;
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* e = b + 4 + i * kRosterEntry;
    next[i].id = Get32(e);
    if (next[i].id == 0) return false;
    for (int32_t k = 0; k < i; ++k)
      if (next[k].id == next[i].id) return false;
    next[i].address = Get32(e + 4);
    next[i].port = static_cast<uint16_t>(e[8] | e[9] << 8);
    std::memcpy(next[i].name, e + 12, OS_NET_NAME_SIZE);
    next[i].name[OS_NET_NAME_SIZE - 1] = 0;
    next[i].token = Get32(e + 12 + OS_NET_NAME_SIZE);
    if (next[i].token == 0) return false;
    // The host lists itself with address 0, as it can't tell how others reach it. The joiner puts
    // in the address it used, which MemberIdAt then matches.
    if (next[i].address == 0) {  // the host itself
      next[i].address = sHostAddress;
      next[i].port = sHostPort;
      hostToken = next[i].token;
    }
  }
  // The host's entry must be there, and once its token is known it must stay the same. During a
  // join sHostToken is still 0, so the first one is taken.
  if (hostToken == 0 || (sHostToken != 0 && hostToken != sHostToken)) return false;
  std::memcpy(sRoster, next, sizeof(OsNetMember) * static_cast<size_t>(count));
  sRosterCount = count;
  sHostToken = hostToken;
  return true;
}

// Sends the full list instead of the change, so a member that missed one roster is put right by
// the next. Nothing resends it by itself.
void BroadcastRoster() {
  uint8_t b[kHeader + kToken + 4 + OS_NET_MAX_PLAYERS * kRosterEntry];
  PutHeader(b, OS_NET_ROSTER);
  Put32(b + kHeader, sLocalToken);
  int32_t n = kHeader + kToken + WriteRoster(b + kHeader + kToken);
  for (int32_t i = 0; i < sRosterCount; ++i)
    if (sRoster[i].id != sLocalId) SendDatagram(sRoster[i].address, sRoster[i].port, b, n);
}

void Refuse(uint32_t address, uint16_t port, uint8_t reason, const char* text) {
  uint8_t b[kHeader + 100];
  PutHeader(b, OS_NET_JOIN_REFUSED);
  std::memset(b + kHeader, 0, 100);
  b[kHeader] = reason;
  std::snprintf(reinterpret_cast<char*>(b + kHeader + 4), 96, "%s", text);
  SendDatagram(address, port, b, kHeader + 100);
}

// All refusals come before the roster is touched, so a refused joiner leaves no trace. The version
// is checked first, because the body of another version may be laid out differently.
void HostAnswerJoin(uint32_t address, uint16_t port, uint8_t version, const uint8_t* body, int32_t n) {
  if (version != OS_NET_PROTOCOL_VERSION) {
    char text[96];
    std::snprintf(text, sizeof text, "the host speaks session protocol version %u, the joiner %u",
                  OS_NET_PROTOCOL_VERSION, version);
    Refuse(address, port, 1, text);
    return;
  }
  // A joiner repeats its request until it is answered. One whose address and port are already
  // listed skips the checks below and gets the same id again, even after the game has started, so
  // a lost answer costs no second seat.
  uint32_t id = MemberIdAt(address, port);
  if (id == 0) {
    if (sStarted) {
      Refuse(address, port, 3, "the game is already in progress");
      return;
    }
    if (sRosterCount >= OS_NET_MAX_PLAYERS || sRosterCount >= sMaxPlayers) {
      Refuse(address, port, 2, "the session is full");
      return;
    }
    char name[OS_NET_NAME_SIZE] = {};
    if (n >= OS_NET_NAME_SIZE) std::memcpy(name, body, OS_NET_NAME_SIZE - 1);
    for (int32_t i = 0; i < sRosterCount; ++i) {
      if (name[0] != 0 && std::strncmp(sRoster[i].name, name, OS_NET_NAME_SIZE) == 0) {
        Refuse(address, port, 4, "a player of that name is already in the session");
        return;
      }
    }
    OsNetMember& m = sRoster[sRosterCount++];
    id = ++sNextId;
    if (id == 0) id = ++sNextId;
    m.id = id;
    m.address = address;
    m.port = port;
    m.token = NewToken();
    CopyName(m.name, name);
  }
  // The joiner learns its own token here (its roster entry), and every
  // member's, which each datagram of theirs must carry from now on.
  uint8_t b[kHeader + 4 + 4 + OS_NET_MAX_PLAYERS * kRosterEntry];
  // WaitForHost keeps at most kReplyRoom bytes of an answer, so a full roster must fit: 16 + 48 x
  // players stays within 256 for up to 5 players.
  static_assert(sizeof b <= kReplyRoom);
  PutHeader(b, OS_NET_JOIN_ACCEPT);
  Put32(b + kHeader, id);
  int32_t len = kHeader + 4 + WriteRoster(b + kHeader + 4);
  SendDatagram(address, port, b, len);
  // The others learn of the newcomer here. The newcomer is sent this too, and WaitForHost passes
  // over it while it still waits for the accept.
  BroadcastRoster();
}

void RemoveMember(uint32_t id) {
  for (int32_t i = 0; i < sRosterCount; ++i) {
    if (sRoster[i].id != id) continue;
    // Closing the gap keeps the join order; pointers from MemberById may then name another member.
    for (int32_t k = i + 1; k < sRosterCount; ++k) sRoster[k - 1] = sRoster[k];
    --sRosterCount;
    return;
  }
}

void QueueReceived(uint32_t from, const uint8_t* bytes, int32_t n) {
  if (sReceivedCount >= kReceiveSlots) return;  // the game reads too slowly: lost like any datagram
  Datagram& d = sReceived[(sReceivedHead + sReceivedCount) % kReceiveSlots];
  d.peer = from;
  d.size = n;
  if (n > 0) std::memcpy(d.bytes, bytes, static_cast<size_t>(n));
  ++sReceivedCount;
}

// One datagram read from the socket. Answers the kind for the joiner's wait.
void HandleDatagram(const uint8_t* b, int32_t n, bool truncated, uint32_t address, uint16_t port) {
  if (n < kHeader || std::memcmp(b, "DVRK", 4) != 0) return;
  uint8_t version = b[4];
  uint8_t kind = b[5];
  const uint8_t* body = b + kHeader;
  int32_t len = n - kHeader;
  // Joins and discovery are answered before the version and token checks below: these senders have
  // no token yet, and one of another version should still learn why it can't join.
  if (sIsHost && kind == OS_NET_JOIN) {
    HostAnswerJoin(address, port, version, body, len);
    return;
  }
  if (sIsHost && kind == OS_NET_DISCOVER) {
    uint8_t r[kHeader + 4 + OS_NET_NAME_SIZE] = {};
    PutHeader(r, OS_NET_DISCOVER_REPLY);
    r[kHeader] = static_cast<uint8_t>(sRosterCount);
    r[kHeader + 1] = static_cast<uint8_t>(sMaxPlayers);
    r[kHeader + 2] = sStarted ? 1 : 0;
    CopyName(reinterpret_cast<char*>(r + kHeader + 4), sLocalName);
    SendDatagram(address, port, r, sizeof r);
    return;
  }
  if (version != OS_NET_PROTOCOL_VERSION) return;
  // A member's address and port are no proof: anyone can write them on a
  // datagram. After the join every datagram carries its sender's token, and
  // one without the right token is dropped here.
  if (len < kToken) return;
  const uint32_t token = Get32(body);
  body += kToken;
  len -= kToken;
  uint32_t from = MemberIdAt(address, port);
  const OsNetMember* sender = from != 0 ? MemberById(from) : nullptr;
  // A wrong token makes the sender a stranger although its address matches.
  if (sender != nullptr && sender->token != token) from = 0;
  bool fromHost = address == sHostAddress && port == sHostPort && sHostToken != 0 && token == sHostToken;
  switch (kind) {
    case OS_NET_ROSTER:
      if (!sIsHost && fromHost) ReadRoster(body, len);
      break;
    case OS_NET_LEAVE:
      if (from == 0) break;
      // Only the host edits the list on a leave; a joiner keeps its copy until a roster arrives.
      if (sIsHost) {
        RemoveMember(from);
        BroadcastRoster();
      }
      break;
    case OS_NET_DATA:
      if (from == 0 || len < 1) break;  // not a member: never reaches the game
      // Too long for the game's buffer: removed here, reported once as -1.
      QueueReceived(from, body, truncated || len > OS_NET_MAX_DATAGRAM ? -1 : len);
      break;
    default: break;
  }
}

void SendDueDelayed() {
  uint32_t now = OsGetRealTickCount();
  while (sDelayedCount > 0) {
    Datagram& d = sDelayed[sDelayedHead];
    // The signed difference lets the tick counter wrap: due 5 with now 0xFFFFFFFE gives -7, still
    // waiting. Looking at the head is enough, as one delay applies to all and due times are queued
    // in order.
    if (static_cast<int32_t>(now - d.due) < 0) break;
    // Looked up at sending time: a member that left meanwhile gets nothing.
    const OsNetMember* m = MemberById(d.peer);
    if (m != nullptr) {
      uint8_t b[kHeader + kToken + OS_NET_MAX_DATAGRAM];
      PutHeader(b, OS_NET_DATA);
      Put32(b + kHeader, sLocalToken);
      std::memcpy(b + kHeader + kToken, d.bytes, static_cast<size_t>(d.size));
      SendDatagram(m->address, m->port, b, kHeader + kToken + d.size);
    }
    sDelayedHead = (sDelayedHead + 1) % kDelaySlots;
    --sDelayedCount;
  }
}

bool OpenSocket(uint16_t port) {
  // Must run first: it sends the leave of a session still open over the old socket and roster.
  OsNetClose();
  ReadTestSwitches();
  sSocket = socket(AF_INET, SOCK_DGRAM, 0);
  if (sSocket < 0) return false;
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_ANY);
  at.sin_port = htons(port);
  if (bind(sSocket, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
    close(sSocket);
    sSocket = -1;
    return false;
  }
  // Asks for 1 MiB each way to ride out bursts between service calls; the kernel may grant less,
  // which is accepted.
  int size = 1 << 20;
  (void)setsockopt(sSocket, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
  (void)setsockopt(sSocket, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
  sRosterCount = 0;
  sReceivedHead = sReceivedCount = 0;
  sDelayedHead = sDelayedCount = 0;
  return true;
}

bool ParseAddress(const char* text, uint32_t* out) {
  in_addr a{};
  if (text == nullptr || inet_pton(AF_INET, text, &a) != 1) return false;
  *out = ntohl(a.s_addr);
  return true;
}

void SetError(char* error, size_t size, const char* text) {
  if (error != nullptr && size > 0) std::snprintf(error, size, "%s", text);
}

}  // namespace

// The host is member 1 and enters itself with address 0, the mark by which joiners find its entry.
// The player limit and started flag are reset here, so OsNetSetSessionLimit has to be called
// afterwards.
bool OsNetHost(uint16_t port, const char* name, uint32_t* localId) {
  if (!OpenSocket(port)) return false;
  sIsHost = true;
  sMaxPlayers = OS_NET_MAX_PLAYERS;
  sStarted = false;
  sHostAddress = 0;
  sHostPort = port;
  sNextId = 0;
  sLocalId = ++sNextId;
  CopyName(sLocalName, name);
  OsNetMember& me = sRoster[0];
  me.id = sLocalId;
  me.address = 0;
  me.port = port;
  CopyName(me.name, name);
  sLocalToken = sHostToken = me.token = NewToken();
  sRosterCount = 1;
  if (localId != nullptr) *localId = sLocalId;
  return true;
}

// Waits for the host's answer to a join or discovery request, repeating the
// request every 200 ms.
static int32_t WaitForHost(const uint8_t* request, int32_t n, OsNetKind want, uint32_t waitMs, uint8_t* reply,
                           int32_t* replySize) {
  uint32_t start = OsGetRealTickCount();
  // Backdated by one interval so that the first request goes out at once; with waitMs 1000 further
  // ones follow at about 200, 400, 600 and 800 ms.
  uint32_t lastSend = start - kJoinRetryMs;
  uint8_t b[kHeader + OS_NET_MAX_DATAGRAM + 1];
  while (static_cast<int32_t>(OsGetRealTickCount() - start) < static_cast<int32_t>(waitMs)) {
    if (OsGetRealTickCount() - lastSend >= kJoinRetryMs) {
      SendDatagram(sHostAddress, sHostPort, request, n);
      lastSend = OsGetRealTickCount();
    }
    sockaddr_in src{};
    socklen_t srcSize = sizeof src;
    ssize_t got = recvfrom(sSocket, b, sizeof b, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&src), &srcSize);
    if (got < 0) {
      OsSleepReal(5);
      continue;
    }
    if (ntohl(src.sin_addr.s_addr) != sHostAddress || ntohs(src.sin_port) != sHostPort) continue;
    if (got < kHeader || std::memcmp(b, "DVRK", 4) != 0) continue;
    if (b[5] == want || b[5] == OS_NET_JOIN_REFUSED) {
      // The copy is cut to the reply buffer while *replySize keeps the received length, so callers
      // must clip it before they use it as a bound.
      int32_t len = static_cast<int32_t>(got) > kReplyRoom ? kReplyRoom : static_cast<int32_t>(got);
      std::memcpy(reply, b, static_cast<size_t>(len));
      *replySize = static_cast<int32_t>(got);
      return b[5];
    }
  }
  return 0;
}

bool OsNetJoin(const char* address, uint16_t port, const char* name, uint32_t waitMs, uint32_t* localId,
               char* error, size_t errorSize) {
  uint32_t host = 0;
  if (!ParseAddress(address, &host)) {
    SetError(error, errorSize, "the host address is not a dotted IPv4 address");
    return false;
  }
  // Port 0 lets the system pick a free one; the host answers to wherever the request came from.
  if (!OpenSocket(0)) {
    SetError(error, errorSize, "no UDP socket could be opened");
    return false;
  }
  sIsHost = false;
  sHostAddress = host;
  sHostPort = port;
  CopyName(sLocalName, name);
  uint8_t request[kHeader + OS_NET_NAME_SIZE];
  // Test switch: a joiner of another protocol version.
  int64_t version = OsGetEnvInt("DOVRAK_NET_TEST_VERSION", OS_NET_PROTOCOL_VERSION);
  PutHeader(request, OS_NET_JOIN, static_cast<uint8_t>(version > 0 && version < 256 ? version : OS_NET_PROTOCOL_VERSION));
  CopyName(reinterpret_cast<char*>(request + kHeader), name);
  uint8_t reply[kReplyRoom];
  int32_t replySize = 0;
  sHostToken = 0;
  int32_t kind = WaitForHost(request, sizeof request, OS_NET_JOIN_ACCEPT, waitMs, reply, &replySize);
  if (kind == OS_NET_JOIN_REFUSED) {
    char text[160];
    char said[97] = {};
    // The text field is 96 bytes and said has 97, so it ends in a NUL even when the host sent
    // none. The version is not checked here: a host of another version can still give its reason.
    if (replySize >= kHeader + 4) std::memcpy(said, reply + kHeader + 4, replySize - kHeader - 4 > 96 ? 96 : replySize - kHeader - 4);
    std::snprintf(text, sizeof text, "the host refused the join: %s", said);
    SetError(error, errorSize, text);
    OsNetClose();
    return false;
  }
  if (kind != OS_NET_JOIN_ACCEPT || reply[4] != OS_NET_PROTOCOL_VERSION || replySize < kHeader + 8 ||
      !ReadRoster(reply + kHeader + 4, (replySize > kReplyRoom ? kReplyRoom : replySize) - kHeader - 4)) {
    SetError(error, errorSize, "no session answered at that address");
    OsNetClose();
    return false;
  }
  sLocalId = Get32(reply + kHeader);
  // The id must name an entry in the roster, because our own token is taken from that entry and
  // goes into the datagrams we send.
  if (sLocalId == 0 || MemberById(sLocalId) == nullptr) {
    SetError(error, errorSize, "the host sent a roster without this player");
    OsNetClose();
    return false;
  }
  sLocalToken = MemberById(sLocalId)->token;
  if (localId != nullptr) *localId = sLocalId;
  return true;
}

bool OsNetDiscover(const char* address, uint16_t port, uint32_t waitMs, int32_t* members, char* error,
                   size_t errorSize, char* hostName) {
  uint32_t host = 0;
  if (!ParseAddress(address, &host) || !OpenSocket(0)) {
    SetError(error, errorSize, "no UDP socket for that address");
    return false;
  }
  sIsHost = false;
  sHostAddress = host;
  sHostPort = port;
  uint8_t request[kHeader];
  PutHeader(request, OS_NET_DISCOVER);
  uint8_t reply[kReplyRoom];
  int32_t replySize = 0;
  int32_t kind = WaitForHost(request, sizeof request, OS_NET_DISCOVER_REPLY, waitMs, reply, &replySize);
  bool found = kind == OS_NET_DISCOVER_REPLY && replySize >= kHeader + 2;
  if (found && reply[4] != OS_NET_PROTOCOL_VERSION) {
    char text[96];
    std::snprintf(text, sizeof text, "the host speaks session protocol version %u, this program %u", reply[4],
                  OS_NET_PROTOCOL_VERSION);
    SetError(error, errorSize, text);
    found = false;
  } else if (!found) {
    SetError(error, errorSize, "no session answered at that address");
  }
  if (found && members != nullptr) *members = reply[kHeader];
  if (found && hostName != nullptr) {
    char name[OS_NET_NAME_SIZE] = {};
    if (replySize >= kHeader + 4 + OS_NET_NAME_SIZE) std::memcpy(name, reply + kHeader + 4, OS_NET_NAME_SIZE - 1);
    CopyName(hostName, name);
  }
  // A running game counts as not found, yet the member count and host name have already been
  // filled in for the caller.
  if (found && replySize >= kHeader + 3 && reply[kHeader + 2] != 0) {
    SetError(error, errorSize, "the game is already in progress");
    found = false;
  }
  OsNetClose();
  return found;
}

// Leaves are sent once, before the socket and roster go, and may be lost. Delayed and unread
// datagrams are discarded. With nothing open, this just resets the state.
void OsNetClose() {
  if (sSocket >= 0) {
    uint8_t b[kHeader + kToken];
    PutHeader(b, OS_NET_LEAVE);
    Put32(b + kHeader, sLocalToken);
    for (int32_t i = 0; i < sRosterCount; ++i)
      if (sRoster[i].id != sLocalId) SendDatagram(sRoster[i].address, sRoster[i].port, b, kHeader + kToken);
    close(sSocket);
  }
  sSocket = -1;
  sIsHost = false;
  sLocalId = 0;
  sLocalToken = sHostToken = 0;
  sRosterCount = 0;
  sReceivedCount = 0;
  sDelayedCount = 0;
}

bool OsNetIsOpen() { return sSocket >= 0; }

int32_t OsNetRoster(OsNetMember* out, int32_t max) {
  int32_t n = sRosterCount < max ? sRosterCount : max;
  for (int32_t i = 0; i < n; ++i) out[i] = sRoster[i];
  return n;
}


void OsNetService() {
  if (sSocket < 0) return;
  // One spare byte beyond the largest valid datagram, while MSG_TRUNC reports the real length: a
  // payload one byte too long fills the buffer and is caught by its length, a longer one by
  // truncated.
  uint8_t b[kHeader + kToken + OS_NET_MAX_DATAGRAM + 1];
  for (int32_t i = 0; i < kMaxDrainPerService; ++i) {
    sockaddr_in src{};
    socklen_t srcSize = sizeof src;
    ssize_t got = recvfrom(sSocket, b, sizeof b, MSG_DONTWAIT | MSG_TRUNC, reinterpret_cast<sockaddr*>(&src), &srcSize);
    if (got < 0) break;
    bool truncated = got > static_cast<ssize_t>(sizeof b);
    int32_t n = truncated ? static_cast<int32_t>(sizeof b) : static_cast<int32_t>(got);
    HandleDatagram(b, n, truncated, ntohl(src.sin_addr.s_addr), ntohs(src.sin_port));
  }
  SendDueDelayed();
}

int32_t OsNetSendTo(uint32_t, uint32_t to, const uint8_t* bytes, int32_t n) {
  if (sSocket < 0 || bytes == nullptr || n < 1 || n > OS_NET_MAX_DATAGRAM) return OS_NET_ERROR;
  const OsNetMember* m = MemberById(to);
  if (m == nullptr || to == sLocalId) return OS_NET_ERROR;
  // A simulated loss reports success, since a real one would go unnoticed too. With 30 percent,
  // remainders 0 to 29 are dropped.
  if (sDropPercent > 0 && NextDropValue() % 100 < sDropPercent) return OS_NET_OK;
  if (sDelayMs > 0) {
    if (sDelayedCount >= kDelaySlots) return OS_NET_OK;
    Datagram& d = sDelayed[(sDelayedHead + sDelayedCount) % kDelaySlots];
    d.peer = to;
    d.due = OsGetRealTickCount() + sDelayMs;
    d.size = n;
    std::memcpy(d.bytes, bytes, static_cast<size_t>(n));
    ++sDelayedCount;
    return OS_NET_OK;
  }
  uint8_t b[kHeader + kToken + OS_NET_MAX_DATAGRAM];
  PutHeader(b, OS_NET_DATA);
  Put32(b + kHeader, sLocalToken);
  std::memcpy(b + kHeader + kToken, bytes, static_cast<size_t>(n));
  SendDatagram(m->address, m->port, b, kHeader + kToken + n);
  return OS_NET_OK;
}

// Services the socket first, so polling this count also keeps rosters and delayed sends moving.
// Datagrams that were too long are counted too.
int32_t OsNetPendingCount(uint32_t) {
  OsNetService();
  return sReceivedCount;
}

// Hands out the oldest datagram. 0 means none and can't be an empty one, since HandleDatagram
// drops those. A datagram that doesn't fit is removed as well and gives -1, so a second call with
// a larger buffer won't bring it back.
int32_t OsNetReceive(uint32_t, uint32_t* from, uint8_t* buf, int32_t cap) {
  if (sReceivedCount == 0) OsNetService();
  if (sReceivedCount == 0) return 0;
  Datagram& d = sReceived[sReceivedHead];
  sReceivedHead = (sReceivedHead + 1) % kReceiveSlots;
  --sReceivedCount;
  if (from != nullptr) *from = d.peer;
  if (d.size < 0 || d.size > cap || buf == nullptr) return -1;
  std::memcpy(buf, d.bytes, static_cast<size_t>(d.size));
  return d.size;
}


// Checked when someone new joins; members beyond a lowered limit stay.
void OsNetSetSessionLimit(int32_t maxPlayers, bool started) {
  sMaxPlayers = maxPlayers < 1 ? 1 : maxPlayers > OS_NET_MAX_PLAYERS ? OS_NET_MAX_PLAYERS : maxPlayers;
  sStarted = started;
}

// The member is removed before the broadcast and so isn't told. On a joiner the removal is local
// and lasts until the host's next roster.
void OsNetDropMember(uint32_t id) {
  if (id == 0 || id == sLocalId) return;
  RemoveMember(id);
  if (sIsHost) BroadcastRoster();
}

bool OsNetMemberAddress(uint32_t id, char* out, size_t size) {
  if (out == nullptr || size == 0) return false;
  out[0] = 0;
  const OsNetMember* m = MemberById(id);
  if (m == nullptr) return false;
  // Addresses are kept in host byte order, so the first part is the top byte. On the host its own
  // entry reads as all zeros.
  uint32_t a = m->address;
  std::snprintf(out, size, "%u.%u.%u.%u:%u", a >> 24, (a >> 16) & 255u, (a >> 8) & 255u, a & 255u, m->port);
  return true;
}

// On the host the new name goes out to the others; on a joiner it stays local, and the next roster
// overwrites it.
void OsNetSetMemberName(uint32_t id, const char* name) {
  if (id == 0 || name == nullptr || sSocket < 0) return;
  for (int32_t i = 0; i < sRosterCount; ++i) {
    if (sRoster[i].id != id) continue;
    CopyName(sRoster[i].name, name);
    if (id == sLocalId) CopyName(sLocalName, name);
    if (sIsHost) {
      BroadcastRoster();
    }
    return;
  }
}

// Sends one request, by broadcast unless an address is configured, and gathers answers for the
// whole of waitMs. The result counts the hosts heard and may exceed max, though no more than max
// are stored. Running games and hosts of another version are listed too, marked by started and
// version.
int32_t OsNetSearch(uint16_t port, uint32_t waitMs, OsNetSession* out, int32_t max) {
  uint32_t target = 0xFFFFFFFFu;
  const char* configured = OsGetEnv("DOVRAK_NET_SEARCH_ADDRESS");
  if (configured != nullptr && configured[0] != 0 && !ParseAddress(configured, &target)) target = 0xFFFFFFFFu;
  if (!OpenSocket(0)) return 0;
  // Without SO_BROADCAST the kernel refuses to send to the broadcast address.
  int on = 1;
  (void)setsockopt(sSocket, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
  sIsHost = false;
  uint8_t request[kHeader];
  PutHeader(request, OS_NET_DISCOVER);
  SendDatagram(target, port, request, sizeof request);
  int32_t found = 0;
  constexpr int32_t kSeenLimit = 64;
  uint64_t seen[kSeenLimit];
  int32_t seenCount = 0;
  uint32_t start = OsGetRealTickCount();
  uint8_t b[kHeader + OS_NET_MAX_DATAGRAM + 1];
  while (static_cast<int32_t>(OsGetRealTickCount() - start) < static_cast<int32_t>(waitMs)) {
    sockaddr_in src{};
    socklen_t srcSize = sizeof src;
    ssize_t got = recvfrom(sSocket, b, sizeof b, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&src), &srcSize);
    if (got < 0) {
      OsSleepReal(5);
      continue;
    }
    if (got < kHeader + 3 || std::memcmp(b, "DVRK", 4) != 0 || b[5] != OS_NET_DISCOVER_REPLY) continue;
    uint32_t address = ntohl(src.sin_addr.s_addr);
    uint16_t from = ntohs(src.sin_port);
    // One entry per host, however often it answers.
    uint64_t key = static_cast<uint64_t>(address) << 16 | from;
    bool again = false;
    for (int32_t i = 0; i < seenCount; ++i) again = again || seen[i] == key;
    if (again) continue;
    if (seenCount < kSeenLimit) seen[seenCount++] = key;
    if (found < max && out != nullptr) {
      OsNetSession& e = out[found];
      e = OsNetSession{};
      e.address = address;
      e.port = from;
      e.version = b[4];
      e.members = b[kHeader];
      e.started = b[kHeader + 2] != 0 ? 1 : 0;
      char name[OS_NET_NAME_SIZE] = {};
      if (got >= kHeader + 4 + OS_NET_NAME_SIZE) std::memcpy(name, b + kHeader + 4, OS_NET_NAME_SIZE - 1);
      CopyName(e.hostName, name);
    }
    ++found;
  }
  OsNetClose();
  return found;
}
