/*
 * Expands run-length words into pixels through a ByteCursor, whose failure flag keeps a cut-off
 * stream from writing a value it never held.
 */
#include "rle16.h"

#include "platform/files/byte_cursor.h"

uint32_t DecodeRle16(const uint8_t* stream, uint32_t streamBytes, uint16_t* destination, uint32_t limit) {
  ByteCursor c(stream, streamBytes);
  uint32_t written = 0;
  while (written < limit) {
    uint16_t word = c.U16();
    if (c.Failed() || word == RLE16_END) break;
    if (word < RLE16_LITERAL) {
      uint16_t value = c.U16();
      if (c.Failed()) break;
      uint32_t n = word;
      // Cuts a run to the room left: with limit 10 and 8 written, a run of 5 writes 2.
      if (n > limit - written) n = limit - written;
      for (uint32_t i = 0; i < n; ++i) destination[written++] = value;
    } else {
      uint32_t n = word & 0x7FFFu;
      for (uint32_t i = 0; i < n && written < limit; ++i) {
        uint16_t value = c.U16();
        if (c.Failed()) return written;
        destination[written++] = value;
      }
    }
  }
  return written;
}
