/*
 * Maps anonymous, zero-filled pages straight from the kernel and tunes glibc's malloc to keep up
 * to sixteen largest blocks' worth of freed heap.
 */
#include "os/os_memory.h"

#include <malloc.h>
#include <sys/mman.h>

void* OsPageAlloc(size_t size) {
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

bool OsPageFree(void* p, size_t size) { return munmap(p, size) == 0; }

void OsKeepFreedMemory(size_t largestHeapBlock) {
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(largestHeapBlock));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(largestHeapBlock * 16));
}
