// The text entry line: a modal one-line editor drawn over whatever the screen
// shows (player and host names, save descriptions). Keys are read as held
// virtual keys of a US keyboard; a held key repeats every 250 ms.
//
// Table: gTextLine is the edit buffer shared by every caller; the result
// points into it and stays valid until the next prompt.
#pragma once
#include <cstdint>

constexpr int32_t TEXT_LINE_SIZE = 128;
// The longest line the buffer takes: room is kept for the cursor and the
// terminating zero.
constexpr int32_t TEXT_LINE_LIMIT = TEXT_LINE_SIZE - 2;
constexpr int32_t TEXT_LINE_KEYS = 48;
constexpr uint32_t TEXT_LINE_REPEAT_MS = 250;

extern char gTextLine[TEXT_LINE_SIZE];

// The character a key of the table gives, with or without Shift; 0 for a key
// outside the table.
char TextLineCharacter(int32_t vk, int32_t shift);

// Edits a line at screen point (x, y), y the text's baseline; w x h is the
// box of the resource-check tool's editing box. text (may be null) is the
// starting text and gets the final text back, also when cancelled; it must
// hold maxLength bytes. At most maxLength - 1 characters are typed (and never
// more than TEXT_LINE_LIMIT). Returns gTextLine when accepted with at least
// one character, else null.
char* PromptTextLine(int32_t x, int32_t y, int32_t w, int32_t h, char* text, int32_t maxLength);
