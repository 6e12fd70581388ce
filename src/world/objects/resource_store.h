// The resource store: resource records made by the graphic keywords of a
// resource block, the pictures they are drawn with, and their release.
//
// The records live in gResources (mission/resource_record.h); FreeAllResources
// empties them when the mission's data is freed.
#pragma once
#include <cstdint>

#include "platform/graphics/image.h"
#include "object_record.h"

struct ResourceRecord;

// linkTo of a call that adds a graphic link: the resource with this bit set.
constexpr uint32_t RESOURCE_LINK_FLAG = 0x80000000u;
// The key colour of companion layers, and the companion pixel that draws nothing.
constexpr uint16_t COMPANION_KEY = 0x7C1F;
constexpr uint16_t COMPANION_MARK_BIT = 0x8000;
constexpr int32_t RESOURCE_FILE_NAME_LIMIT = 255;

// What the parser of a resource block knows around a graphic line; the
// readers take it as given and read no parser state.
struct GraphicLoadContext {
  // The side slot a new record belongs to: -1 in the definitions pass and in
  // single player, the player slot in a player pass.
  int32_t side = -1;
  // GROUNDTRAILONLY: sprite animations load as plain pictures, not as 3D textures.
  bool plainAnimations = false;
  // The alpha-mask file named on the last 2DTRANSFILE line (nullptr or "" none),
  // at least RESOURCE_FILE_NAME_LIMIT + 1 bytes; a 2DTRANSFILE graphic empties
  // it once it has used it.
  char* maskFile = nullptr;
};

// linkTo 0: a new record with its defaults and its main graphic; returns its
// index, RESOURCE_SLOTS when the table is full. Otherwise adds one graphic
// link to resource linkTo & ~RESOURCE_LINK_FLAG and returns that resource
// (RESOURCE_SLOTS when it names none). A fifth link is fatal.
int32_t CreateResource(const char* file, int32_t kind, uint32_t linkTo, const char* displayName, int32_t frameArg,
                       float scale, const GraphicLoadContext& context = GraphicLoadContext{});
// Paints the current team pattern into the image through the file's a-companion.
void ApplySideColourImage(const char* file, ImageRecord* image);
// Frees every picture and model of the records (copies share their root's)
// and empties the table.
void FreeAllResources();
// Frees the pictures and models one record holds (its fields keep the stale
// pointers; the caller empties the record).
void FreeResourceGraphics(ResourceRecord& record);

// Companion names: the file name up to the first "." of its last path
// component (at most 255 characters), then the letter and ".TGA".
void MakeCompanionName(const char* file, char letter, char* out, int32_t outSize);
// The c-companion split: the part of the picture that is drawn over the
// side colour moves into the companion layer (same size as the image).
void SplitCompanionImage(ImageRecord* image, ImageRecord* companion);
// Marks every companion pixel whose mark pixel differs from the mark
// picture's first pixel (same size as the companion).
void ApplyCompanionMarks(ImageRecord* companion, const ImageRecord* marks);

// Image references of objects: which picture of the object's resource (a link
// sub-object's reference names a picture of its linkParentResource).
constexpr ImageRef IMAGE_REF_MAIN = 1;
constexpr ImageRef IMAGE_REF_COMPANION = 2;
constexpr ImageRef IMAGE_REF_FIRST_LINK = 3;  // + link number 0..3
ImageRef LinkImageRef(int32_t link);
// The picture a reference names in the resource; nullptr for none or a bad one.
ImageRecord* ResolveImageRef(int32_t resource, ImageRef ref);
