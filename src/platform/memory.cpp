/*
 * Hands out blocks from two sources, the C heap below PAGE_ALLOC_THRESHOLD and the page allocator
 * from there up, and records them in slots of gMemoryBlocks. Freeing finds the slot by pointer,
 * and the recorded size picks the matching release. The byte total changes together with the
 * slots, and the tag lets a group be freed by a walk over the table. HeapAllocate and
 * HeapAllocateZeroed bypass the table, so their blocks are not counted and go back through
 * HeapFree.
 */
#include "platform/memory.h"

#include <cstdlib>
#include <cstring>

#include "os/os_memory.h"
#include "platform/program_exit.h"

MemoryBlockTable gMemoryBlocks;

namespace {

// Stamped on new blocks only: changing it leaves recorded blocks with the tag they got.
uint32_t gCurrentTag = 0;
uint32_t gBytesInUse = 0;

// Every slot below sFirstFree holds a block, and none at or above sUsedEnd
// does: a block is found, and a slot for a new one (the lowest free, as
// always), without a walk over the whole table.
int sFirstFree = 0;
int sUsedEnd = 0;

// Null would match an empty slot, so the callers rule it out first.
int FindSlot(const void* p) {
  for (int i = 0; i < sUsedEnd; ++i)
    if (gMemoryBlocks.pointer[i] == p) return i;
  return -1;
}

int FindFreeSlot() {
  for (int i = sFirstFree; i < MEMORY_BLOCK_SLOTS; ++i)
    if (!gMemoryBlocks.pointer[i]) return i;
  return -1;
}

// The recorded size must be the one asked for, as it alone tells the allocators apart: 4194303
// bytes go to free, 4194304 to OsPageFree. The slot is emptied even when the page release fails.
void ReleaseSlot(int slot) {
  void* p = gMemoryBlocks.pointer[slot];
  uint32_t size = gMemoryBlocks.size[slot];
  if (size < PAGE_ALLOC_THRESHOLD) {
    std::free(p);
  } else if (!OsPageFree(p, size)) {
    ShowMessageBox("Virtual Free Failed");
  }
  gBytesInUse -= size;
  gMemoryBlocks.pointer[slot] = nullptr;
  gMemoryBlocks.size[slot] = 0;
  gMemoryBlocks.tag[slot] = 0;
  if (slot < sFirstFree) sFirstFree = slot;
}

}  // namespace

namespace {

void* AllocateBlock(uint32_t size, bool zeroed) {
  if (size == 0) FatalError("Trying to Allocate 0 Bytes.");
  int slot = FindFreeSlot();
  if (slot < 0) FatalError("No Memory Buffers Left For Allocation.");
  void* p;
  if (size < PAGE_ALLOC_THRESHOLD) {
    p = zeroed ? std::calloc(size, 1) : std::malloc(size);
    if (!p) FatalError("No Memory left For Allocation.");
  } else {
    p = OsPageAlloc(size);
    if (!p) {
      ShowMessageBox("Virtual Alloc Failed..");
      FatalError("No Memory left For Allocation.");
    }
  }
  gMemoryBlocks.pointer[slot] = p;
  gMemoryBlocks.size[slot] = size;
  gMemoryBlocks.tag[slot] = gCurrentTag;
  gBytesInUse += size;
  // The search took the lowest free slot, so every slot up to this one is now full and the next
  // search can start behind it.
  sFirstFree = slot + 1;
  if (slot >= sUsedEnd) sUsedEnd = slot + 1;
  return p;
}

}  // namespace

void* AllocateMemory(uint32_t size) { return AllocateBlock(size, false); }
void* AllocateZeroedMemory(uint32_t size) { return AllocateBlock(size, true); }

void FreeMemoryRaw(void** p) {
  if (!p || !*p) return;
  int slot = FindSlot(*p);
  if (slot < 0) return;  // not ours: leave the caller's pointer as it was
  ReleaseSlot(slot);
  *p = nullptr;
}

void FreeAllMemory() {
  for (int i = 0; i < sUsedEnd; ++i)
    if (gMemoryBlocks.pointer[i]) ReleaseSlot(i);
}

void SetAllocTag(uint32_t tag) { gCurrentTag = tag; }
uint32_t GetAllocTag() { return gCurrentTag; }

void FreeMemoryWithTag(uint32_t tag) {
  for (int i = 0; i < sUsedEnd; ++i)
    if (gMemoryBlocks.pointer[i] && gMemoryBlocks.tag[i] == tag) ReleaseSlot(i);
}

// Forgets the records without freeing the blocks, so anything still allocated could no longer be
// found by FreeMemoryRaw. The current tag is kept.
void ClearMemoryTables() {
  OsKeepFreedMemory(PAGE_ALLOC_THRESHOLD);
  std::memset(gMemoryBlocks.pointer, 0, sizeof gMemoryBlocks.pointer);
  std::memset(gMemoryBlocks.tag, 0, sizeof gMemoryBlocks.tag);
  std::memset(gMemoryBlocks.size, 0, sizeof gMemoryBlocks.size);
  gBytesInUse = 0;
  sFirstFree = sUsedEnd = 0;
}

uint32_t GetMemoryInUse() { return gBytesInUse; }

int GetMemoryBackend(const void* p) {
  if (!p) return 0;
  int slot = FindSlot(p);
  if (slot < 0) return 0;
  return gMemoryBlocks.size[slot] < PAGE_ALLOC_THRESHOLD ? 1 : 2;
}

void* HeapAllocate(int32_t size) {
  if (size < 1) {
    // The heap would be asked for a negative size turned huge; give no block instead.
    ShowMessageBox("Tried to allocate 0 bytes.");
    return nullptr;
  }
  void* p = std::malloc(static_cast<size_t>(size));
  if (!p) FatalError("No Memory left For Allocation.");
  return p;
}

void* HeapAllocateZeroed(int32_t size) {
  if (size < 1) return nullptr;
  void* p = std::calloc(static_cast<size_t>(size), 1);
  if (!p) FatalError("No Memory left For Allocation.");
  return p;
}

void HeapFree(void* p) { std::free(p); }

void CopyDwords(void* destination, const void* source, int32_t count) {
  // A negative count would turn into a huge size_t below. A count of 3 moves 12 bytes, and memmove
  // lets the two ranges overlap.
  if (count <= 0) return;
  std::memmove(destination, source, static_cast<size_t>(count) * 4);
}

void FillWords(void* destination, uint16_t value, int32_t count) {
  auto* d = static_cast<uint8_t*>(destination);
  for (int32_t i = 0; i < count; ++i) std::memcpy(d + static_cast<size_t>(i) * 2, &value, 2);
}
