#include <gtest/gtest.h>

#include <vector>

#include "platform/memory.h"
#include "platform/text/messages.h"

namespace {

// Every block goes, so what holds blocks lets them go first through its owner:
// the message table is loaded by the first lookup of any earlier test (the
// fatal-error boxes here look up their texts) and would be read after it is freed.
class Memory : public ::testing::Test {
 protected:
  void SetUp() override {
    FreeMessageTable();
    FreeAllMemory();
    ClearMemoryTables();
    SetAllocTag(0);
  }
  void TearDown() override {
    FreeMessageTable();
    FreeAllMemory();
    SetAllocTag(0);
  }
};

TEST_F(Memory, BackendFollowsTheFourMegabyteLine) {
  struct { uint32_t size; int backend; } cases[] = {
      {1, 1}, {PAGE_ALLOC_THRESHOLD - 1, 1}, {PAGE_ALLOC_THRESHOLD, 2}, {PAGE_ALLOC_THRESHOLD * 3, 2}};
  for (auto& c : cases) {
    void* p = AllocateMemory(c.size);
    EXPECT_EQ(GetMemoryBackend(p), c.backend) << c.size;
    static_cast<uint8_t*>(p)[c.size - 1] = 7;  // the whole block is usable
    EXPECT_EQ(GetMemoryInUse(), c.size);
    FreeMemory(p);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(GetMemoryInUse(), 0u);
  }
}

TEST_F(Memory, ZeroedBlocksAreZeroOnBothBackends) {
  for (uint32_t size : {64u, PAGE_ALLOC_THRESHOLD - 8, PAGE_ALLOC_THRESHOLD, PAGE_ALLOC_THRESHOLD * 5}) {
    // A freed block of the same size first, so a reused heap chunk would show.
    auto* dirty = static_cast<uint8_t*>(AllocateMemory(size));
    for (uint32_t i = 0; i < size; i += 61) dirty[i] = 0xA5;
    FreeMemory(dirty);
    auto* p = static_cast<uint8_t*>(AllocateZeroedMemory(size));
    bool zero = true;
    for (uint32_t i = 0; i < size && zero; i += 61) zero = p[i] == 0;
    EXPECT_TRUE(zero) << size;
    EXPECT_EQ(p[size - 1], 0) << size;
    EXPECT_EQ(GetMemoryInUse(), size);
    FreeMemory(p);
  }
}

TEST_F(Memory, FreeingZeroUnknownAndTwice) {
  int* none = nullptr;
  FreeMemory(none);
  EXPECT_EQ(none, nullptr);

  int local = 5;
  int* unknown = &local;
  FreeMemory(unknown);
  EXPECT_EQ(unknown, &local);  // not ours: left as it was

  void* p = AllocateMemory(16);
  void* copy = p;
  FreeMemory(p);
  FreeMemory(p);  // already zeroed
  FreeMemory(copy);  // no longer recorded: ignored
  EXPECT_EQ(GetMemoryInUse(), 0u);
}

TEST_F(Memory, FreeWithTagLeavesOtherTags) {
  SetAllocTag(ALLOC_TAG_PERMANENT);
  void* a = AllocateMemory(8);
  SetAllocTag(ALLOC_TAG_GAME);
  void* b = AllocateMemory(8);
  void* b2 = AllocateMemory(PAGE_ALLOC_THRESHOLD);
  SetAllocTag(ALLOC_TAG_RESOURCES);
  void* c = AllocateMemory(8);
  FreeMemoryWithTag(ALLOC_TAG_GAME);
  EXPECT_EQ(GetMemoryBackend(a), 1);
  EXPECT_EQ(GetMemoryBackend(b), 0);
  EXPECT_EQ(GetMemoryBackend(b2), 0);
  EXPECT_EQ(GetMemoryBackend(c), 1);
  EXPECT_EQ(GetMemoryInUse(), 16u);
}

// A new block takes the lowest free slot of the table, whatever was freed
// before it, and every block is found again by its pointer.
TEST_F(Memory, ANewBlockTakesTheLowestFreeSlot) {
  auto slotOf = [](const void* p) {
    for (int i = 0; i < MEMORY_BLOCK_SLOTS; ++i)
      if (gMemoryBlocks.pointer[i] == p) return i;
    return -1;
  };
  std::vector<void*> blocks;
  for (int i = 0; i < 40; ++i) blocks.push_back(AllocateMemory(16));
  for (int i = 0; i < 40; ++i) ASSERT_EQ(slotOf(blocks[i]), i);
  for (int freed : {30, 7, 39, 8}) FreeMemory(blocks[freed]);
  for (int expected : {7, 8, 30, 39, 40}) {
    void* p = AllocateMemory(16);
    EXPECT_EQ(slotOf(p), expected);
    EXPECT_EQ(GetMemoryBackend(p), 1);
  }
  FreeMemory(blocks[0]);
  EXPECT_EQ(slotOf(AllocateMemory(16)), 0);
  SetAllocTag(3);
  void* tagged = AllocateMemory(16);
  EXPECT_EQ(slotOf(tagged), 41);
  FreeMemoryWithTag(3);
  EXPECT_EQ(slotOf(nullptr), 41);
  EXPECT_EQ(GetMemoryBackend(tagged), 0) << "freed with its tag";
  FreeAllMemory();
  ClearMemoryTables();
  EXPECT_EQ(slotOf(AllocateMemory(16)), 0);
}

TEST_F(Memory, FillsAndCopies) {
  uint32_t d[4] = {0xA5A5A5A5u, 0xA5A5A5A5u, 0xA5A5A5A5u, 0};
  uint16_t w[4] = {};
  FillWords(w, 0x7FFF, 2);
  FillWords(w, 1, 0);
  FillWords(w, 1, -3);
  EXPECT_EQ(w[1], 0x7FFF);
  EXPECT_EQ(w[2], 0);
  uint32_t e[4] = {};
  CopyDwords(e, d, 4);
  CopyDwords(e, d, -1);
  EXPECT_EQ(e[0], 0xA5A5A5A5u);
}

using MemoryDeath = Memory;

TEST_F(MemoryDeath, ZeroBytesIsFatal) {
  EXPECT_EXIT(AllocateMemory(0), ::testing::ExitedWithCode(1), "Trying to Allocate 0 Bytes.");
}

TEST_F(MemoryDeath, TheBlock8193IsFatal) {
  EXPECT_EXIT(
      {
        for (int i = 0; i <= MEMORY_BLOCK_SLOTS; ++i) AllocateMemory(1);
      },
      ::testing::ExitedWithCode(1), "No Memory Buffers Left For Allocation.");
}

TEST_F(Memory, HeapAllocateRefusesSizesBelowOne) {
  EXPECT_EQ(HeapAllocate(0), nullptr);
  EXPECT_EQ(HeapAllocate(-5), nullptr);
  void* p = HeapAllocate(10);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(GetMemoryBackend(p), 0);  // not recorded
  HeapFree(p);
}

}  // namespace
