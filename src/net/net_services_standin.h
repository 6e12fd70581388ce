// What the network stand-ins count and answer, for tests; reset by
// ResetNetServicesStandIn. Included only by the stand-ins and tests.
#pragma once
#include <cstdint>

struct NetServicesStandIn {
  int32_t sent;          // every message sent (GetSentMessageCount)
  int32_t sendsPerPoll;  // messages each PollNetworkMessages sends
  int32_t tickMessages;  // SendTickMessage calls
  int32_t lastTick;      // the tick of the last one
};
extern NetServicesStandIn gNetServicesStandIn;
void ResetNetServicesStandIn();
