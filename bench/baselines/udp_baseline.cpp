/*
 * Sends datagrams between two UDP sockets of this process over loopback. The open binds the
 * receiver to a port the kernel picks and keeps that address in gTo, where every send goes.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "bench/baselines/baselines.h"

namespace {

int gSender = -1;
int gReceiver = -1;
sockaddr_in gTo{};

}  // namespace

bool BaselineUdpOpen() {
  if (gReceiver >= 0) return true;
  gSender = socket(AF_INET, SOCK_DGRAM, 0);
  gReceiver = socket(AF_INET, SOCK_DGRAM, 0);
  if (gSender < 0 || gReceiver < 0) return false;
  gTo.sin_family = AF_INET;
  gTo.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose; getsockname below writes the real port into gTo.
  gTo.sin_port = 0;
  // Asks for 4 MiB so a burst can queue before it is read; the kernel may grant less.
  int room = 4 << 20;
  setsockopt(gReceiver, SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
  if (bind(gReceiver, reinterpret_cast<sockaddr*>(&gTo), sizeof gTo) != 0) return false;
  socklen_t length = sizeof gTo;
  return getsockname(gReceiver, reinterpret_cast<sockaddr*>(&gTo), &length) == 0;
}

bool BaselineUdpSend(const uint8_t* bytes, int32_t n) {
  return sendto(gSender, bytes, static_cast<size_t>(n), 0, reinterpret_cast<const sockaddr*>(&gTo), sizeof gTo) == n;
}

// An empty datagram gives 0, not -1. One longer than cap is cut to cap bytes.
int32_t BaselineUdpReceive(uint8_t* buf, int32_t cap) {
  sockaddr_in from{};
  socklen_t length = sizeof from;
  ssize_t n = recvfrom(gReceiver, buf, static_cast<size_t>(cap), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from),
                       &length);
  return n < 0 ? -1 : static_cast<int32_t>(n);
}

void BaselineUdpClose() {
  if (gSender >= 0) close(gSender);
  if (gReceiver >= 0) close(gReceiver);
  gSender = gReceiver = -1;
}
