// Page allocation for very large blocks.
#pragma once
#include <cstddef>

// Committed read-write pages, every byte 0; nullptr on failure.
void* OsPageAlloc(size_t size);
// Releases pages from OsPageAlloc; false when the system refuses.
bool OsPageFree(void* p, size_t size);

// Blocks below the page threshold come from the C heap. Loading frees and
// takes many blocks of a few hundred kilobytes (a picture read, then copied);
// by default each would be fresh pages from the system, faulted in again on
// every load. After this call they come from the heap, and the heap keeps
// what is freed for the next block.
void OsKeepFreedMemory(size_t largestHeapBlock);
