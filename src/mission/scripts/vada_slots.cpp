/*
 * Keeps the slots of compiled scripts and their strings, along with a private record of which
 * object owns each slot. A non-null pointer is what marks a slot or string entry as taken, so the
 * allocators only search and the entry stays free until a block is stored in it. Freeing a script
 * releases its code, its owner record and the strings tagged with its slot.
 */
#include "vada_slots.h"

#include <cstring>

#include "platform/memory.h"
#include "world/objects/objects.h"

VadaSlotTable gVadaSlots;
VadaStringPool gVadaStrings;
int32_t gVadaSelf = 0;
int32_t gVadaForcedSlot = 0;

namespace {
struct SlotOwner {
  int32_t object;
  uint32_t uniqueId;
};
SlotOwner sOwners[VADA_SLOT_COUNT];

// No owner is -1, because a zero-filled record would name object 0.
void ForgetOwners() {
  for (SlotOwner& o : sOwners) o = {-1, 0};
}
}  // namespace

int32_t VadaSlotOwner(int32_t slot) {
  if (slot < 0 || slot >= VADA_SLOT_COUNT) return -1;
  const SlotOwner& o = sOwners[slot];
  if (!IsValidSlot(o.object) || gObjects[o.object].uniqueId != o.uniqueId) return -1;
  return o.object;
}

void SetVadaSlotOwner(int32_t slot, int32_t object) {
  if (slot < 0 || slot >= VADA_SLOT_COUNT) return;
  sOwners[slot] = {object, IsValidSlot(object) ? gObjects[object].uniqueId : 0};
}

void ClearVadaTables() {
  std::memset(&gVadaSlots, 0, sizeof gVadaSlots);
  std::memset(&gVadaStrings, 0, sizeof gVadaStrings);
  gVadaSelf = 0;
  gVadaForcedSlot = 0;
  ForgetOwners();
}

int32_t AllocVadaSlot() {
  // The forced value is slot + 1, so 1 asks for slot 0 and 0 means no request. It is cleared at
  // once so that the next allocation searches again, and the slot is returned without checking
  // whether it is in use.
  if (gVadaForcedSlot != 0) {
    int32_t slot = gVadaForcedSlot - 1;
    gVadaForcedSlot = 0;
    // A forced slot from a save game is checked like any other index read from a file.
    return slot >= 0 && slot < VADA_SLOT_COUNT ? slot : VADA_SLOT_COUNT;
  }
  for (int32_t s = 0; s < VADA_SLOT_COUNT; ++s)
    if (!gVadaSlots.code[s]) return s;
  return VADA_SLOT_COUNT;
}

int32_t AllocVadaString() {
  for (int32_t i = 0; i < VADA_STRING_COUNT; ++i)
    if (!gVadaStrings.text[i]) return i;
  return VADA_STRING_COUNT;
}

int32_t StoreVadaString(int32_t slot, const char* text) {
  int32_t i = AllocVadaString();
  if (i >= VADA_STRING_COUNT) return -1;
  // The count includes the terminating zero, which memcpy then copies too.
  uint32_t n = static_cast<uint32_t>(std::strlen(text)) + 1;
  char* copy = static_cast<char*>(AllocateMemory(n));
  std::memcpy(copy, text, n);
  gVadaStrings.text[i] = copy;
  gVadaStrings.owner[i] = slot;
  return i;
}

const char* GetVadaString(int32_t index) {
  if (index < 0 || index >= VADA_STRING_COUNT) return nullptr;
  return gVadaStrings.text[index];
}

// Registers, flags and length keep their old values; only the null code pointer marks the slot
// free.
void FreeVadaScript(int32_t slot) {
  if (slot < 0 || slot >= VADA_SLOT_COUNT) return;
  FreeMemory(gVadaSlots.code[slot]);
  gVadaSlots.code[slot] = nullptr;
  sOwners[slot] = {-1, 0};
  // The text is tested as well as the owner, because a freed entry keeps its old owner number and
  // an unused one holds 0, which would match slot 0.
  for (int32_t i = 0; i < VADA_STRING_COUNT; ++i)
    if (gVadaStrings.text[i] && gVadaStrings.owner[i] == slot) {
      FreeMemory(gVadaStrings.text[i]);
      gVadaStrings.text[i] = nullptr;
    }
}

void FreeAllVadaScripts() {
  ForgetOwners();
  for (int32_t s = 0; s < VADA_SLOT_COUNT; ++s) {
    FreeMemory(gVadaSlots.code[s]);
    gVadaSlots.code[s] = nullptr;
  }
  for (int32_t i = 0; i < VADA_STRING_COUNT; ++i) {
    FreeMemory(gVadaStrings.text[i]);
    gVadaStrings.text[i] = nullptr;
  }
}
