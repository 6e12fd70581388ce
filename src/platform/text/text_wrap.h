// Word wrapping of the texts shown in boxes and of the objective lines.
// Texts are 8-bit bytes; "~" and four following characters stand for one
// character of the message table and take one column.
#pragma once
#include <cstdint>

// Breaks text (length bytes, changed in place) into lines of at most width
// columns by turning blanks into line feeds, and returns a new zero-terminated
// block (AllocateMemory; the caller frees it) with indent blanks after every
// line feed and runs of blanks shrunk to one. Bytes 123..255 other than "~"
// become blanks. A word longer than the line stays whole.
char* WrapTextInPlace(char* text, int32_t length, int32_t width, int32_t indent);
// The same, but line feeds already in the text count as blanks: the text is
// reflowed.
char* WrapTextReflow(char* text, int32_t length, int32_t width, int32_t indent);
