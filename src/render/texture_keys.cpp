/*
 * Hands out keys from a fixed table and turns them back into image entries. Registering takes the
 * lowest free slot, and both look-up and release go through one check that rejects stale keys. The
 * table stores the pixel pointer without copying the pixels, so they must outlive the key.
 */
#include "render/texture_keys.h"

namespace {

// A key is (generation << 12) | (entry + 1): never 0, and a stale key's
// generation no longer matches its entry's.
constexpr int32_t kIndexBits = 12;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
static_assert(TEXTURE_KEY_SLOTS < (1 << kIndexBits));
constexpr uint32_t kGenerationLimit = 1u << (32 - kIndexBits);

struct KeySlot {
  TextureKeyEntry entry;
  uint32_t generation;
  bool live;
};
KeySlot gKeySlots[TEXTURE_KEY_SLOTS];

uint32_t MakeKey(int32_t index, uint32_t generation) {
  return (generation << kIndexBits) | static_cast<uint32_t>(index + 1);
}

KeySlot* SlotOfKey(uint32_t key) {
  // Entry bits of 0 wrap to a huge index here; the test below rejects them.
  uint32_t index = (key & kIndexMask) - 1;
  if ((key & kIndexMask) == 0 || index >= static_cast<uint32_t>(TEXTURE_KEY_SLOTS)) return nullptr;
  KeySlot& slot = gKeySlots[index];
  if (!slot.live || MakeKey(static_cast<int32_t>(index), slot.generation) != key) return nullptr;
  return &slot;
}

}  // namespace

uint32_t RegisterTextureKey(const uint16_t* pixels, int32_t rowLength, int32_t height) {
  if (pixels == nullptr || rowLength <= 0 || height <= 0) return 0;
  for (int32_t i = 0; i < TEXTURE_KEY_SLOTS; ++i) {
    KeySlot& slot = gKeySlots[i];
    if (slot.live) continue;
    // Slot 0 first gives key 0x1001, and after a release 0x2001. Release must therefore leave the
    // generation alone.
    slot.generation = (slot.generation + 1) % kGenerationLimit;
    slot.entry = {pixels, rowLength, height};
    slot.live = true;
    return MakeKey(i, slot.generation);
  }
  return 0;
}

void ReleaseTextureKey(uint32_t key) {
  KeySlot* slot = SlotOfKey(key);
  if (slot == nullptr) return;
  slot->live = false;
  slot->entry = {};
}

// The pointer leads into the table, so release clears what it shows.
const TextureKeyEntry* LookUpTextureKey(uint32_t key) {
  KeySlot* slot = SlotOfKey(key);
  return slot ? &slot->entry : nullptr;
}

void ReleaseAllTextureKeys() {
  for (KeySlot& slot : gKeySlots) {
    slot.live = false;
    slot.entry = {};
  }
}
