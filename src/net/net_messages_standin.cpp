/*
 * Gives the three calls empty bodies, for programs linked without net_receive.cpp and
 * net_send.cpp, which define the first two.
 */
#include "net/net_messages.h"

void ClearDeferredGameMessages() {}
void ClearResendList() {}
void SendAnnouncement(const char*) {}
