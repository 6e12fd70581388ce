// Page allocation for very large blocks.
#pragma once
#include <cstddef>

// Committed read-write pages, every byte 0; nullptr on failure.
void* OsPageAlloc(size_t size);
// Releases pages from OsPageAlloc; false when the system refuses.
bool OsPageFree(void* p, size_t size);
