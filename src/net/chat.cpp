// The chat line and history of network games.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "net/chat_line.h"
#include "net/net_lobby.h"
#include "net/net_messages.h"
#include "net/net_send.h"
#include "net/net_wire.h"
#include "platform/graphics/blitters.h"
#include "platform/text/fonts.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/text/messages.h"
#include "platform/sound/sound_cues.h"
#include "platform/trace.h"
#include "units/unit_speech.h"

// Runs the chat of a network game: typing, sending, receiving, history and drawing.
// UpdateChatPanel feeds key presses into gChatEntry, and Return hands that text to SendChatEntry,
// which picks the recipient and goes on to SendChatMessage. Sent and received texts both pass
// through ClassifyChatText, and those to be shown enter the history ring through AddChatLine, from
// which DrawPanel draws the newest first. WrapText leaves its line count in gChatWrapLines, so a
// caller must read it before the next wrap.
int32_t gChatShown = 0;
int32_t gChatInMission = 0;
char gChatHistory[CHAT_LINES][CHAT_TEXT_SIZE];
// A sender of 0 marks a line that DrawPanel passes over.
int32_t gChatSenders[CHAT_LINES];
int32_t gChatRecipients[CHAT_LINES];
// The slot the next line goes to; the newest line is the one before it, modulo CHAT_LINES.
int32_t gChatWriteIndex = 0;
char gChatEntry[CHAT_TEXT_SIZE];
int32_t gChatEntryLength = 0;
int32_t gChatWrapLines = 0;
int32_t gChatViewWidth = 800, gChatViewHeight = 600, gChatPanelSlide = 0;

namespace {

constexpr int32_t kBoxWidth = 533;
constexpr int32_t kChatFont = 10;
constexpr int32_t kChatCue = 11;
constexpr int32_t kTauntLimit = 999;

// The players' colours by slot.
constexpr uint8_t kPlayerColours[MAX_NET_PLAYERS][3] = {{120, 40, 250}, {240, 50, 50}, {220, 190, 0}, {0, 240, 0}};

struct ChatLayout {
  int32_t lines, columns, x, y, boxHeight;
};

// Outside a mission the panel has a fixed place. In a mission it follows the view: at 800 by 600
// with no slide, x is 400 - 286 = 114 and y is 600 - 260 = 340. The slide counts by half.
ChatLayout Layout() {
  if (gChatInMission == 0) return {9, 30, 24, 374, 163};
  return {5, 40, gChatViewWidth / 2 - 286, gChatPanelSlide / 2 - 260 + gChatViewHeight, 82};
}

int32_t ReadNumber(const char* text, bool* ok) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  *ok = end != text;
  // Clamping comes before the narrowing cast, so a very long number can't wrap round to a small
  // one and pass for a taunt.
  if (v > 1000000) v = 1000000;
  if (v < -1000000) v = -1000000;
  return static_cast<int32_t>(v);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The character of a key press on a US keyboard, 0 for none.
char KeyCharacter(uint32_t vk, bool shift) {
  // Indexed by the digit itself, so it starts with the shifted 0: shift and 2 give '@'.
  static const char kShiftedDigits[] = ")!@#$%^&*(";
  if (vk >= 'A' && vk <= 'Z') return static_cast<char>(shift ? vk : vk + 32);
  if (vk >= '0' && vk <= '9') return shift ? kShiftedDigits[vk - '0'] : static_cast<char>(vk);
  if (vk == VK_SPACE) return ' ';
  // The digits of the numeric keypad, which ignore shift.
  if (vk >= 0x60 && vk <= 0x69) return static_cast<char>('0' + vk - 0x60);
  switch (vk) {
    case 0xBA: return shift ? ':' : ';';
    case 0xBB: return shift ? '+' : '=';
    case 0xBC: return shift ? '<' : ',';
    case 0xBD: return shift ? '_' : '-';
    case 0xBE: return shift ? '>' : '.';
    case 0xBF: return shift ? '?' : '/';
    case 0xDE: return shift ? '"' : '\'';
    default: return 0;
  }
}

// Stops silently when the buffer is full, always leaving room for the closing zero.
void AppendEntry(const char* text) {
  for (const char* p = text; *p != 0 && gChatEntryLength < CHAT_TEXT_SIZE - 1; ++p)
    gChatEntry[gChatEntryLength++] = *p;
  gChatEntry[gChatEntryLength] = 0;
}

void CloseLine() {
  gChatLineOpen = 0;
  gChatShown = 0;
}

void ReadKeys(const ChatLayout& l) {
  for (uint32_t key = GetNextKeyPress(); key != 0; key = GetNextKeyPress()) {
    // In a mission with the line closed, Return opens it and other presses are dropped. Presses
    // that follow Return in the same loop already count as typing.
    if (gChatInMission != 0 && gChatLineOpen == 0) {
      if (key == VK_RETURN) {
        gChatLineOpen = 1;
        gChatShown = 1;
      }
      continue;
    }
    // Tab with 1 to 4 appends that player's name in angle brackets, the form SendChatEntry reads
    // as a recipient. It only acts as one at the very start of the entry.
    if (IsKeyDown(VK_TAB) && key >= '1' && key <= '4') {
      int32_t slot = static_cast<int32_t>(key - '1');
      if (gPlayerIds[slot] != 0) {
        char name[CHAT_NAME_LIMIT + 3];
        std::snprintf(name, sizeof name, "<%s>", gPlayerNames[slot]);
        AppendEntry(name);
      }
      continue;
    }
    if (key == VK_BACK) {
      if (gChatEntryLength > 0) --gChatEntryLength;
      if (gChatEntryLength > 0 && gChatEntryLength % l.columns == 0) --gChatEntryLength;
      gChatEntry[gChatEntryLength] = 0;
      continue;
    }
    if (key == VK_RETURN) {
      // Return on an empty entry closes the line. After sending, the line stays open, so a second
      // Return is needed to leave it.
      if (gChatEntryLength == 0) {
        CloseLine();
      } else {
        SendChatEntry(gChatEntry);
      }
      gChatEntryLength = 0;
      gChatEntry[0] = 0;
      continue;
    }
    char c = KeyCharacter(key, IsKeyDown(VK_SHIFT) != 0);
    // The typing limit follows the layout: 3 * 30 - 12 = 78 characters outside a mission, 3 * 40 -
    // 12 = 108 in one.
    if (c == 0 || gChatEntryLength >= 3 * l.columns - 12) continue;
    // The wrapped text itself is not wanted here; the call is made for the line count it leaves in
    // gChatWrapLines.
    char* wrapped = WrapText(gChatEntry, gChatEntryLength, l.columns, 0);
    FreeMemory(wrapped);
    if (gChatWrapLines >= 4) continue;
    gChatEntry[gChatEntryLength++] = c;
    gChatEntry[gChatEntryLength] = 0;
  }
}

// Draws text broken into lines upwards from y (its last line at y); answers
// the lines used.
int32_t DrawWrapped(const char* text, int32_t x, int32_t y, int32_t columns) {
  char* wrapped = WrapText(text, static_cast<int32_t>(strnlen(text, CHAT_TEXT_SIZE - 1)), columns, 0);
  int32_t lines = gChatWrapLines;
  // Lines are 10 apart, so three lines ending at y = 100 start at 80.
  DrawTextAt(wrapped, x, y - 10 * (lines - 1));
  FreeMemory(wrapped);
  return lines;
}

void DrawPanel(const ChatLayout& l) {
  if (gChatInMission != 0) {
    if (gChatLineOpen == 0 && gChatShown == 0) return;
    AdjustRectRGBClipped(l.x, l.y, kBoxWidth, l.boxHeight, -16, -16, -16);
    // The entry line sits under the box, over the map: it gets a dark strip
    // of its own, or it cannot be read on grass.
    if (gChatLineOpen != 0) AdjustRectRGBClipped(l.x, l.y + l.boxHeight, kBoxWidth, 12, -16, -16, -16);
  }
  SetTextShadow(0, 0, 0);
  SetFont(kChatFont, 0, 99, 172);
  if (gChatInMission == 0 || gChatLineOpen != 0) {
    char entry[CHAT_TEXT_SIZE + 2];
    // The underscore serves as the cursor; the buffer has two extra bytes for it and the closing
    // zero.
    std::snprintf(entry, sizeof entry, "%s_", gChatEntry);
    char* wrapped = WrapText(entry, static_cast<int32_t>(std::strlen(entry)), l.columns, 0);
    DrawTextAt(wrapped, l.x + 10, l.y + l.boxHeight);
    FreeMemory(wrapped);
  }
  int32_t used = 0;
  int32_t y = l.y + l.boxHeight - 14;
  // A message uses its wrapped lines plus one for the label. The limit is tested only between
  // messages, so a message is never cut in the middle.
  for (int32_t k = 0; k < CHAT_LINES && used < l.lines; ++k) {
    // Walks back from the newest line. Adding 2 * CHAT_LINES keeps the dividend positive: with
    // write index 0 and k = 0 the result is CHAT_LINES - 1.
    int32_t i = (gChatWriteIndex - 1 - k + 2 * CHAT_LINES) % CHAT_LINES;
    if (gChatHistory[i][0] == 0 || gChatSenders[i] == 0) continue;
    // A departed sender's line keeps its text but has no name any more.
    const char* who = ChatSenderName(gChatSenders[i]);
    if (who == nullptr) who = "?";
    char label[CHAT_TEXT_SIZE];
    bool priv = gChatRecipients[i] != 0;
    if (priv && gChatSenders[i] == gLocalPlayerId) {
      const char* to = ChatSenderName(gChatRecipients[i]);
      std::snprintf(label, sizeof label, "<%s To %s>", who, to != nullptr ? to : "?");
    } else if (priv) {
      std::snprintf(label, sizeof label, "<%s --->", who);
    } else {
      std::snprintf(label, sizeof label, "<%s>", who);
    }
    int32_t slot = FindPlayerSlot(gChatSenders[i]);
    const uint8_t* c = kPlayerColours[slot < MAX_NET_PLAYERS ? slot : 0];
    if (priv)
      SetFont(kChatFont, 222, 240, 40);
    else
      SetFont(kChatFont, 0, 99, 172);
    used += DrawWrapped(gChatHistory[i], l.x + 10, y, l.columns);
    // Relies on DrawWrapped having made the last wrap. A two-line message ending at y = 100 starts
    // at 90, its label goes to 80 and the next message ends at 70.
    y -= 10 * gChatWrapLines;
    SetTextShadow(1, 1, 1);
    SetFont(kChatFont, c[0], c[1], c[2]);
    DrawTextAt(label, l.x + 10, y);
    SetTextShadow(0, 0, 0);
    y -= 10;
    ++used;
  }
}

}  // namespace

// An R followed by a number below 999 is hidden, and a leading number below 999 is a taunt: "r12"
// is hidden, "12" is taunt 12 and "999" is shown. For the sender a taunt must also be shorter than
// five characters, so "12 men" is shown to its sender but is taunt 12 to a receiver.
ChatEcho ClassifyChatText(const char* text, bool sender, int32_t* taunt) {
  if (taunt != nullptr) *taunt = -1;
  if (text == nullptr || text[0] == 0) return CHAT_HIDDEN;
  bool ok = false;
  if ((text[0] == 'R' || text[0] == 'r') && IsDigit(text[1]) && ReadNumber(text + 1, &ok) < kTauntLimit)
    return CHAT_HIDDEN;
  if (IsDigit(text[0])) {
    int32_t p = ReadNumber(text, &ok);
    if (p < kTauntLimit && (!sender || strnlen(text, 5) < 5)) {
      if (taunt != nullptr) *taunt = p;
      return CHAT_TAUNT;
    }
  }
  return CHAT_SHOWN;
}

void ClearChat() {
  std::memset(gChatHistory, 0, sizeof gChatHistory);
  std::memset(gChatSenders, 0, sizeof gChatSenders);
  std::memset(gChatRecipients, 0, sizeof gChatRecipients);
  gChatWriteIndex = 0;
  gChatEntry[0] = 0;
  gChatEntryLength = 0;
  gChatLineOpen = 0;
  gChatShown = 0;
}

// Cuts the text to CHAT_TEXT_SIZE - 1 bytes and, once the ring is full, overwrites the oldest
// line.
void AddChatLine(const char* text, int32_t sender, int32_t recipient) {
  if (text == nullptr) return;
  int32_t i = gChatWriteIndex;
  size_t n = strnlen(text, CHAT_TEXT_SIZE - 1);
  std::memcpy(gChatHistory[i], text, n);
  gChatHistory[i][n] = 0;
  gChatSenders[i] = sender;
  gChatRecipients[i] = recipient;
  gChatWriteIndex = (i + 1) % CHAT_LINES;
  const char* who = ChatSenderName(sender);
  TraceEvent("chat <%s> %s", who != nullptr ? who : "?", gChatHistory[i]);
}

// Answers nullptr for an id without a slot, so callers need a substitute. The result points into
// gPlayerNames and changes with that slot.
const char* ChatSenderName(int32_t playerId) {
  int32_t slot = FindPlayerSlot(playerId);
  return slot < MAX_NET_PLAYERS ? gPlayerNames[slot] : nullptr;
}

void ForgetChatSender(int32_t playerId) {
  // The whole ring: in a wrapped ring the older lines lie past the write index.
  for (int32_t i = 0; i < CHAT_LINES; ++i)
    if (gChatSenders[i] == playerId) gChatSenders[i] = 0;
}

// The comparison is case-sensitive and the first match wins. The answer 0 means nobody here, but
// as a recipient it means everybody.
int32_t FindPlayerIdByName(const char* name) {
  if (name == nullptr) return 0;
  for (int32_t s = 0; s < MAX_NET_PLAYERS; ++s)
    if (gPlayerIds[s] != 0 && std::strncmp(gPlayerNames[s], name, NET_PLAYER_NAME_SIZE) == 0)
      return gPlayerIds[s];
  return 0;
}

void SendChatMessage(const char* text, const char* recipientName, int32_t recipientId) {
  if (gNetMode == 0 || text == nullptr) return;
  int32_t recipient = recipientId;
  // An id given by the caller wins over the name.
  if (recipient == 0 && recipientName != nullptr && recipientName[0] != 0) recipient = FindPlayerIdByName(recipientName);
  BeginNetMessage(MSG_CHAT, CHAT_TEXT_SIZE, 5168);
  NetPutI(gNetMessage, NH_RECIPIENT, recipient);
  size_t n = strnlen(text, CHAT_TEXT_SIZE - 1);
  std::memcpy(gNetMessage + NET_HEADER_SIZE, text, n);
  SendNetMessage(gNetMessage, 5168);
  // The sender's own copy is handled here: a taunt plays, shown text enters the history, and
  // hidden text is sent without a local trace.
  int32_t taunt = -1;
  ChatEcho echo = ClassifyChatText(text, true, &taunt);
  if (echo == CHAT_TAUNT) PlayTaunt(taunt, 2000);
  if (echo == CHAT_SHOWN) AddChatLine(text, gLocalPlayerId, recipient);
}

// "<Red> hi" sends " hi" to the player Red alone, with the space kept. Without a closing bracket,
// or with a name too long or unknown, the whole entry goes to everybody, brackets included.
void SendChatEntry(const char* entry) {
  if (entry == nullptr || entry[0] == 0) return;
  if (entry[0] == '<') {
    const char* close = std::strchr(entry + 1, '>');
    if (close != nullptr && close - entry - 1 <= CHAT_NAME_LIMIT) {
      char name[CHAT_NAME_LIMIT + 1];
      size_t n = static_cast<size_t>(close - entry - 1);
      std::memcpy(name, entry + 1, n);
      name[n] = 0;
      int32_t id = FindPlayerIdByName(name);
      if (id != 0) {
        SendChatMessage(close + 1, nullptr, id);
        SendQueuedMessages();
        return;
      }
    }
  }
  SendChatMessage(entry, nullptr, 0);
  SendQueuedMessages();
}

void SendAnnouncement(const char* text) {
  int32_t slot = FindPlayerSlot(gLocalPlayerId);
  char line[CHAT_TEXT_SIZE];
  std::snprintf(line, sizeof line, "%s %s", slot < MAX_NET_PLAYERS ? gPlayerNames[slot] : "",
                text != nullptr ? text : "");
  SendChatMessage(line, nullptr, 0);
}

void ReceiveChatMessage(const uint8_t* m, int32_t size) {
  if (gNetMode == 0 || m == nullptr || size < NET_HEADER_SIZE + CHAT_TEXT_SIZE) return;
  // The server passes every line on; the copy it keeps is read like any other.
  static uint8_t relay[NET_MESSAGE_CAP];
  int32_t n = size < NET_MESSAGE_CAP ? size : NET_MESSAGE_CAP;
  std::memcpy(relay, m, static_cast<size_t>(n));
  // Relaying must come before the recipient test: a server also has to pass on private lines that
  // are not for its own player.
  RelayIfServer(relay, n);
  int32_t recipient = NetGet(m, NH_RECIPIENT);
  if (recipient != 0 && recipient != gLocalPlayerId) return;
  char text[CHAT_TEXT_SIZE];
  std::memcpy(text, m + NET_HEADER_SIZE, CHAT_TEXT_SIZE - 1);
  // The end of the text is set here rather than taken from the message, so the string functions
  // below stay inside the buffer.
  text[CHAT_TEXT_SIZE - 1] = 0;
  int32_t taunt = -1;
  ChatEcho echo = ClassifyChatText(text, false, &taunt);
  if (echo == CHAT_HIDDEN) return;
  if (echo == CHAT_TAUNT) {
    PlayTaunt(taunt, 0);
    return;
  }
  // In a mission this also opens the entry line, so the player's next presses count as typing
  // until Return on an empty entry closes it.
  gChatLineOpen = 1;
  gChatShown = 1;
  AddChatLine(text, NetGet(m, NH_ORIGIN), recipient);
  PlaySoundCue(kChatCue, gEffectsVolume, gEffectsVolume);
}

void UpdateChatPanel(int32_t drawn, int32_t mode) {
  if (gNetMode == 0) {
    CloseLine();
    if (mode != 0) FlushKeyPresses();
    return;
  }
  ChatLayout l = Layout();
  // Keys are read before drawing, so a typed character shows in the same call.
  if (mode != 0) ReadKeys(l);
  if (drawn != 0) DrawPanel(l);
}

// Breaks text at the last blank that fits, or in mid-word when the line has none: at width 10
// "hello world" becomes "hello" and "world", at width 4 "abcdefgh" becomes "abcd" and "efgh". The
// caller must release the result with FreeMemory. The indent only shortens lines begun at a blank;
// no spaces are added.
char* WrapText(const char* text, int32_t length, int32_t width, int32_t indent) {
  if (length < 0) length = 0;
  if (width < 1) width = 1;
  if (indent < 0 || indent >= width) indent = 0;
  // Every break adds at most one byte per character, and the zero follows.
  char* out = static_cast<char*>(AllocateMemory(static_cast<uint32_t>(2 * length + 1)));
  int32_t n = 0, lineStart = 0, column = 0, breaks = 0;
  for (int32_t i = 0; i < length && text != nullptr && text[i] != 0; ++i) {
    char c = text[i];
    if (c == '\n') {
      out[n++] = c;
      lineStart = n;
      column = 0;
      ++breaks;
      continue;
    }
    if (column >= width) {
      int32_t at = -1;
      for (int32_t k = n - 1; k >= lineStart; --k) {
        // The cast keeps characters above 127 from turning negative and being taken for blanks.
        if (static_cast<unsigned char>(out[k]) <= 32) {
          at = k;
          break;
        }
      }
      ++breaks;
      if (at >= 0) {
        // The break replaces the blank, so the text doesn't grow; the characters after the blank
        // already belong to the new line and are counted in its column.
        out[at] = '\n';
        lineStart = at + 1;
        column = n - lineStart + indent;
      } else {
        out[n++] = '\n';
        lineStart = n;
        column = 0;
      }
    }
    out[n++] = c;
    ++column;
  }
  out[n] = 0;
  // Empty text still counts as one line.
  gChatWrapLines = 1 + breaks;
  return out;
}
