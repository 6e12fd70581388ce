/*
 * Adds a further graphic to a resource that already exists. AddGraphicLink checks the index, then
 * either fills a direction image or loads the graphic into the next free link entry. The loader
 * puts pictures and animations into that entry's image and returns the graphic word stored beside
 * it, so both arrays share one subscript, linkCount.
 */
#include "graphic_links.h"

#include "resource_record.h"
#include "platform/program_exit.h"
#include "platform/graphics/sprite_animation.h"
#include "render/model_slots.h"
#include "graphic_word.h"
#include "resource_pictures.h"

namespace {

int32_t LinkAnimationMode(int32_t kind) {
  if (kind == GRAPHIC_KIND_TRANS_ANIM) return 1;
  if (kind == GRAPHIC_KIND_TRANS2_ANIM) return 2;
  if (kind == GRAPHIC_KIND_TRANS3_ANIM) return 3;
  return 0;
}

// 2DSPTANIM lines after the first graphic fill direction sets; they end any
// links the block had and switch the resource to frame mode 1.
int32_t AddDirectionSet(ResourceRecord& r, int32_t index, const char* file, int32_t frameArg) {
  // A frame outside the direction images loads nothing, yet the links are still dropped and the
  // index returned as usual.
  if (frameArg >= 0 && frameArg < RESOURCE_DIRECTION_IMAGES) {
    LoadAnimation(file, &r.directionImages[frameArg], 0, 2);
  }
  if (r.linkCount >= 0 && r.linkCount < RESOURCE_LINKS) r.linkGraphics[r.linkCount] = 0;
  r.linkCount = 0;
  r.frameMode = 1;
  return index;
}

uint32_t LoadLinkGraphic(ImageRecord* image, const char* file, int32_t kind, float scale,
                         const GraphicLoadContext& context) {
  switch (kind) {
    case GRAPHIC_KIND_MODEL:
      // A model leaves the image untouched, since its word carries the slot; scale matters to this
      // kind alone.
      return ModelGraphicWord(LoadModel(file, scale, 0, 0));
    case GRAPHIC_KIND_FILE:
      LoadResourcePicture(file, image, nullptr);
      break;
    case GRAPHIC_KIND_TRANS_FILE:
      LoadResourceTransPicture(file, image, false, context.maskFile);
      break;
    default:
      LoadAnimation(file, image, context.plainAnimations ? 0 : 1, LinkAnimationMode(kind));
      break;
  }
  return GraphicWordOfKind(kind);
}

}  // namespace

int32_t AddGraphicLink(const char* file, int32_t kind, int32_t index, int32_t frameArg, float scale,
                       const GraphicLoadContext& context) {
  if (index < 0 || index >= gResourceCount) return RESOURCE_SLOTS;
  ResourceRecord& r = gResources[index];
  if (kind == GRAPHIC_KIND_DIRECTION_SET) return AddDirectionSet(r, index, file, frameArg);
  // Checked before anything loads: the fifth graphic would have no entry to go to.
  if (r.linkCount < 0 || r.linkCount >= RESOURCE_LINKS) FatalError("Object has Too Many Links...");
  r.linkGraphics[r.linkCount] = LoadLinkGraphic(&r.linkAnimations[r.linkCount], file, kind, scale, context);
  // Raised only after loading: with linkCount 2, entry 2 is filled and the count becomes 3.
  ++r.linkCount;
  return index;
}
