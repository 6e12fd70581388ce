// The MPEG-1 decoder: one instance, shared by every video that plays MPEG.
// Only the MPEG program-stream demuxer and the MPEG-1 video decoder are ever
// opened, whatever the file claims to be, so an untrusted file reaches no
// other part of the decoding library.
//
// State: the one decoder, open from OsMpegOpen to OsMpegClose (or the exit).
#pragma once
#include <cstdint>
#include <cstdio>

// The largest picture accepted, either way.
constexpr int32_t OS_MPEG_MAX_SIDE = 2048;

// Opens the stream on an open file of size bytes (the caller keeps the file
// and closes it after OsMpegClose). On success returns 1 with the picture
// size and a pointer to the 32-bit frame (width x height pixels, red in the
// lowest byte, then green, blue and a fourth byte), valid until the decoder
// closes; 0 when the file holds no MPEG-1 video this decoder takes.
int32_t OsMpegOpen(FILE* file, int64_t size, int32_t* width, int32_t* height, const uint8_t** frame);
// Kept for callers that set the decoder's options before opening: it has none.
void OsMpegSetOption(int32_t option, int32_t value);
// Decodes the next picture into the frame: > 0 when one came, 0 at the end
// of the stream or when the data is damaged past decoding.
int32_t OsMpegNextFrame();
// Back to the first picture (the next OsMpegNextFrame decodes it).
void OsMpegRewind();
void OsMpegClose();
int32_t OsMpegIsOpen();
