// The packer of message bundles: a greedy LZ coder over one block, copies
// naming absolute offsets in the block. Tokens: 0x80 0x00 ends the stream;
// 0x80 n (1..255) is followed by n literal bytes; any other first byte starts
// a 4-byte copy, a 23-bit big-endian offset then a length byte.
#pragma once
#include <cstdint>

// The most a block of n bytes can pack to. Not the all-literal size: a
// copy of 5 between single literals costs 7 bytes for 6, so every copy
// (at most n / 5 of them) may add a byte and a run header of its own.
constexpr int32_t LzWorstCase(int32_t n) { return n + n / 5 + 2 * ((n + 254) / 255) + 4; }

// Packs n source bytes into out (room for LzWorstCase(n)); answers the packed
// length, end mark included.
int32_t LzCompress(const uint8_t* source, uint8_t* out, int32_t n);
// Unpacks packedSize bytes into out, which holds cap bytes. Answers the bytes
// written, or -1 for a malformed stream: a token cut short, a copy from bytes
// not yet written, a run or copy past cap, a copy of length 0, or no end mark.
int32_t LzDecompress(const uint8_t* packed, int32_t packedSize, uint8_t* out, int32_t cap);
