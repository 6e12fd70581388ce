// The save-game form of the queued commands (chunk "COMD", after its tag):
// u32 length (= count x 28 + 4), u32 count, then the 28-byte records.
#pragma once
#include <cstdint>
#include <vector>

// Appends the chunk body for the current queue.
void WriteQueuedCommandsChunk(std::vector<uint8_t>* out);
// Replaces the queue with the chunk at bytes; size is what is there. On a bad
// chunk the queue is left empty, error names the bad value, and false is
// returned. *used is the number of bytes the chunk took.
bool ReadQueuedCommandsChunk(const uint8_t* bytes, uint32_t size, uint32_t* used, char* error,
                             uint32_t errorSize);
