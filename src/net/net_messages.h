// Game messages kept for later sending and the resend list, and the
// announcement to the other players. Stand-in until its owner lands
// (net/net_messages_standin.cpp): no-ops.
#pragma once
#include <cstdint>

void ClearDeferredGameMessages();
void ClearResendList();
void SendAnnouncement(const char* text);
