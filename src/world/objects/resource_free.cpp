// Releasing the pictures and models of every resource.
#include "platform/memory.h"
#include "render/model_slots.h"
#include "graphic_word.h"
#include "resource_record.h"
#include "resource_store.h"

namespace {

void ReleaseModelOfWord(uint32_t graphicWord) {
  ReleaseModelSlot(static_cast<int32_t>(graphicWord & GRAPHIC_MODEL_RELEASE_MASK));
}

void FreeDirectionImages(ResourceRecord& r) {
  for (ImageRecord& image : r.directionImages) FreeMemory(image.pixels);
  for (auto& set : r.linkDirectionImages) {
    for (ImageRecord& image : set) FreeMemory(image.pixels);
  }
}

void FreeMainGraphic(ResourceRecord& r, const uint16_t* directionSetPixels) {
  if (r.graphicKind == GRAPHIC_KIND_MODEL) {
    ReleaseModelOfWord(r.graphicWord);
    return;
  }
  // A 2DSPTANIM main image shares the pixels of direction set 0, freed above.
  if (r.image.pixels != directionSetPixels) FreeMemory(r.image.pixels);
  FreeMemory(r.companionImage.pixels);
}

void FreeLinks(ResourceRecord& r) {
  int32_t count = r.linkCount < 0 ? 0 : (r.linkCount > RESOURCE_LINKS ? RESOURCE_LINKS : r.linkCount);
  for (int32_t k = 0; k < count; ++k) {
    if ((r.linkGraphics[k] & GRAPHIC_3D) != 0) ReleaseModelOfWord(r.linkGraphics[k]);
  }
  // Links dropped by a later direction set still hold their pictures.
  for (ImageRecord& image : r.linkAnimations) FreeMemory(image.pixels);
}

}  // namespace

void FreeResourceGraphics(ResourceRecord& r) {
  const uint16_t* directionSetPixels = r.directionImages[0].pixels;
  FreeDirectionImages(r);
  FreeMemory(r.shadowImage.pixels);
  FreeMemory(r.icon.pixels);
  FreeMainGraphic(r, directionSetPixels);
  FreeLinks(r);
}

void FreeAllResources() {
  int32_t count = gResourceCount < 0 ? 0 : (gResourceCount > RESOURCE_SLOTS ? RESOURCE_SLOTS : gResourceCount);
  for (int32_t i = 0; i < count; ++i) {
    // Copies made by LINKEDRESOURCE hold their root's pixels.
    if (gResources[i].linkedFrom < 1) FreeResourceGraphics(gResources[i]);
  }
  // The copies' pointers now name freed blocks; nothing may keep them.
  ClearResourceTable();
}
