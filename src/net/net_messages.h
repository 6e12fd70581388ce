// The deferred events, the resend list and the announcement to the other
// players (the announcement goes out as a chat line, net/chat.cpp).
#pragma once
#include <cstdint>

void ClearDeferredGameMessages();
// Frees the resend list and the outgoing queue.
void ClearResendList();
void SendAnnouncement(const char* text);
