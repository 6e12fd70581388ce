// The chat of a network game: the entry line and the history ring, in the
// lobby and over a mission (the mission frame runs the line between its
// steps). Lines travel as MSG_CHAT; a line that is only a number plays that
// taunt, and "R" with a digit is never shown.
//
// State: for the program; join and host clear the ring (ClearChat), the
// mission loop closes the line and hides the history at each mission start.
#pragma once
#include <cstdint>

#include "net/net_services.h"  // gChatLineOpen

constexpr int32_t CHAT_LINES = 32;
constexpr int32_t CHAT_TEXT_SIZE = 256;
constexpr int32_t CHAT_NAME_LIMIT = 127;

extern int32_t gChatShown;      // the history is shown
extern int32_t gChatInMission;  // the chat runs over a mission (1), or the lobby (0)
extern char gChatHistory[CHAT_LINES][CHAT_TEXT_SIZE];
extern int32_t gChatSenders[CHAT_LINES];     // 0: the line is not shown
extern int32_t gChatRecipients[CHAT_LINES];  // 0: to everybody
extern int32_t gChatWriteIndex;
extern char gChatEntry[CHAT_TEXT_SIZE];
extern int32_t gChatEntryLength;
extern int32_t gChatWrapLines;
// The mission view the panel sits over (the shell keeps them in step).
extern int32_t gChatViewWidth, gChatViewHeight, gChatPanelSlide;

// What a line does on the machine that sends it or receives it.
enum ChatEcho : int32_t { CHAT_HIDDEN = 0, CHAT_TAUNT = 1, CHAT_SHOWN = 2 };
// sender: the rule of the sending machine (taunts only for short texts).
ChatEcho ClassifyChatText(const char* text, bool sender, int32_t* taunt);

void ClearChat();
void AddChatLine(const char* text, int32_t sender, int32_t recipient);
int32_t FindPlayerIdByName(const char* name);
void SendChatMessage(const char* text, const char* recipientName, int32_t recipientId);
// Sends the entry as Enter does: "<name>text" goes to that player alone
// when one has the name, anything else to everybody.
void SendChatEntry(const char* entry);
// The slot's lines lose their sender (a departed player's lines are not shown).
void ForgetChatSender(int32_t playerId);
// The name of the player with that id, nullptr when no slot holds it.
const char* ChatSenderName(int32_t playerId);

// drawn: the frame is drawn; mode 1 reads the keys only, 2 draws the line too.
void UpdateChatPanel(int32_t drawn, int32_t mode);
// A new text (AllocateMemory; FreeMemory it) broken into lines of at most
// width columns; sets gChatWrapLines.
char* WrapText(const char* text, int32_t length, int32_t width, int32_t indent);
