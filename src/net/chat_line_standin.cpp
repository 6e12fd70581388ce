/*
 * Defines the panel's two flags and an update that does nothing.
 */
#include "net/chat_line.h"

int32_t gChatShown = 0;
int32_t gChatInMission = 0;

void UpdateChatPanel(int32_t, int32_t) {}
