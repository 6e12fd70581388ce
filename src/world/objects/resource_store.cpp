/*
 * Turns the graphic keywords of a resource block into records in gResources. CreateResource either
 * opens a new record and loads its main graphic, or hands the file on as an extra link of an
 * existing resource. The graphic word stored with each new record says how it is drawn, and for
 * models it also carries the model slot. RESOURCE_SLOTS, one past the last index, is the failure
 * result. Objects later reach the loaded pictures through ResolveImageRef.
 */
#include "resource_store.h"

#include <cstring>

#include "platform/memory.h"
#include "platform/graphics/sprite_animation.h"
#include "render/model_slots.h"
#include "graphic_links.h"
#include "graphic_word.h"
#include "resource_pictures.h"
#include "resource_record.h"

namespace {

// A model that could not be had names a slot no model table holds, so nothing
// draws it and releasing it does nothing (slot + GRAPHIC_3D of -1 would carry
// the picture kind bits instead).
constexpr uint32_t kMissingModelWord = GRAPHIC_3D | GRAPHIC_SLOT_MASK;

int32_t AnimationMode(int32_t kind) {
  switch (kind) {
    case GRAPHIC_KIND_TRANS_ANIM: return 1;
    case GRAPHIC_KIND_TRANS2_ANIM: return 2;
    case GRAPHIC_KIND_TRANS3_ANIM: return 3;
    default: return 0;
  }
}

void LoadMainGraphic(ResourceRecord& r, const char* file, int32_t kind, float scale,
                     const GraphicLoadContext& context) {
  switch (kind) {
    case GRAPHIC_KIND_FILE:
      LoadResourcePicture(file, &r.image, &r.companionImage);
      break;
    case GRAPHIC_KIND_TRANS_FILE:
      LoadResourceTransPicture(file, &r.image, true, context.maskFile);
      break;
    case GRAPHIC_KIND_MODEL:
      r.graphicWord = ModelGraphicWord(LoadModel(file, scale, 0, 0));
      // Returns early because a model's word holds its slot; the shared assignment below would
      // overwrite it with the bare kind.
      return;
    case GRAPHIC_KIND_DIRECTION_SET:
      LoadAnimation(file, &r.directionImages[0], 0, 2);
      r.image = r.directionImages[0];  // shares the set's pixels
      break;
    default:
      LoadAnimation(file, &r.image, context.plainAnimations ? 0 : 1, AnimationMode(kind));
      break;
  }
  r.graphicWord = GraphicWordOfKind(kind);
}

int32_t CreateNewResource(const char* file, int32_t kind, const char* displayName, int32_t frameArg, float scale,
                          const GraphicLoadContext& context) {
  if (gResourceCount < 0 || gResourceCount >= RESOURCE_SLOTS) return RESOURCE_SLOTS;
  int32_t index = gResourceCount;
  ResourceRecord& r = gResources[index];
  SetResourceDefaults(&r, displayName, context.side);
  r.frameMode = frameArg;
  r.graphicKind = kind;
  LoadMainGraphic(r, file, kind, scale, context);
  // Counted only once the graphic is loaded, so until then gResourceCount is still the index of
  // the record being filled.
  ++gResourceCount;
  return index;
}

}  // namespace

uint32_t GraphicWordOfKind(int32_t kind) {
  // Indexed by kind, so the entries must stay in the order of the GRAPHIC_KIND_ values.
  static const uint32_t kWords[GRAPHIC_KIND_COUNT] = {
      GRAPHIC_2DFILE, GRAPHIC_2DANIM, GRAPHIC_3D, GRAPHIC_2DFILE | GRAPHIC_TRANS,
      GRAPHIC_2DANIM | GRAPHIC_TRANS, GRAPHIC_2DANIM | GRAPHIC_TRANS | GRAPHIC_TRANS2,
      GRAPHIC_2DANIM | GRAPHIC_TRANS | GRAPHIC_TRANS3, GRAPHIC_2DSPTANIM,
  };
  return kind >= 0 && kind < GRAPHIC_KIND_COUNT ? kWords[kind] : GRAPHIC_2DFILE;
}

uint32_t ModelGraphicWord(int32_t slot) {
  if (slot < 0 || slot >= MODEL_SLOTS) return kMissingModelWord;
  return GRAPHIC_3D + static_cast<uint32_t>(slot);
}

int32_t CreateResource(const char* file, int32_t kind, uint32_t linkTo, const char* displayName, int32_t frameArg,
                       float scale, const GraphicLoadContext& context) {
  if (file == nullptr || kind < 0 || kind >= GRAPHIC_KIND_COUNT) return RESOURCE_SLOTS;
  if (linkTo == 0) return CreateNewResource(file, kind, displayName, frameArg, scale, context);
  // The flag bit keeps resource 0 linkable: 0x80000000 means link to resource 0, while a plain 0
  // asks for a new record. 0x80000003 becomes 3.
  return AddGraphicLink(file, kind, static_cast<int32_t>(linkTo & ~RESOURCE_LINK_FLAG), frameArg, scale, context);
}

ImageRef LinkImageRef(int32_t link) { return IMAGE_REF_FIRST_LINK + static_cast<ImageRef>(link); }

ImageRecord* ResolveImageRef(int32_t resource, ImageRef ref) {
  if (resource < 0 || resource >= RESOURCE_SLOTS) return nullptr;
  ResourceRecord& r = gResources[resource];
  if (ref == IMAGE_REF_MAIN) return &r.image;
  if (ref == IMAGE_REF_COMPANION) return &r.companionImage;
  // References 3 to 6 map to links 0 to 3, so 5 yields linkAnimations[2]. Zero and anything above
  // 6 give nullptr.
  if (ref >= IMAGE_REF_FIRST_LINK && ref < IMAGE_REF_FIRST_LINK + RESOURCE_LINKS) {
    return &r.linkAnimations[ref - IMAGE_REF_FIRST_LINK];
  }
  return nullptr;
}
