// The tracked memory manager: every dynamic block of the program is recorded
// with its size and owner tag so that whole groups can be freed at once.
//
// Tables: cleared once at start-up (ClearMemoryTables); blocks live until freed
// by owner, by tag at the end of a game, or by FreeAllMemory at shutdown.
#pragma once
#include <cstdint>

constexpr int MEMORY_BLOCK_SLOTS = 8192;
constexpr uint32_t PAGE_ALLOC_THRESHOLD = 4u * 1024u * 1024u;

// Owner tags.
constexpr uint32_t ALLOC_TAG_PERMANENT = 0;
constexpr uint32_t ALLOC_TAG_GAME = 128;
constexpr uint32_t ALLOC_TAG_RESOURCES = 152;

struct MemoryBlockTable {
  void* pointer[MEMORY_BLOCK_SLOTS];
  uint32_t size[MEMORY_BLOCK_SLOTS];
  uint32_t tag[MEMORY_BLOCK_SLOTS];
};
extern MemoryBlockTable gMemoryBlocks;

// A new block of exactly size bytes, not cleared. Never returns null: a failure is fatal.
void* AllocateMemory(uint32_t size);
// The same, all bytes 0. Large blocks are fresh pages, which the system
// hands out zeroed, so a big table that is mostly never touched costs only
// the pages that are.
void* AllocateZeroedMemory(uint32_t size);
// Frees the block *p points to and sets *p to 0; an unknown pointer is left alone.
void FreeMemoryRaw(void** p);
template <typename T>
inline void FreeMemory(T*& p) {
  void* v = static_cast<void*>(p);
  FreeMemoryRaw(&v);
  p = static_cast<T*>(v);
}
void FreeAllMemory();
void SetAllocTag(uint32_t tag);
uint32_t GetAllocTag();
void FreeMemoryWithTag(uint32_t tag);
void ClearMemoryTables();
uint32_t GetMemoryInUse();

// Test hook: 1 when the block is recorded and came from the C heap, 2 when from
// the page allocator, 0 when it is not recorded.
int GetMemoryBackend(const void* p);

// Untracked blocks from the C heap (scratch buffers).
void* HeapAllocate(int32_t size);
// The same, all bytes 0 (large blocks are fresh pages); null for a size below 1.
void* HeapAllocateZeroed(int32_t size);
void HeapFree(void* p);

void CopyDwords(void* destination, const void* source, int32_t count);
void FillWords(void* destination, uint16_t value, int32_t count);
