// The chat line and chat history of a game: the mission frame runs the line
// between its steps. Stand-in until its owner lands (net/chat_line_standin.cpp):
// the line never opens.
//
// State: for the program; the mission loop closes the line and hides the
// history at each mission start.
#pragma once
#include <cstdint>

#include "net/net_services.h"  // gChatLineOpen

extern int32_t gChatShown;      // the history is shown
extern int32_t gChatInMission;  // the chat runs over a mission (1), or the lobby (0)

// drawn: the frame is drawn; mode 1 reads the keys only, 2 draws the line too.
void UpdateChatPanel(int32_t drawn, int32_t mode);
