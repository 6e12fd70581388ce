#include "global_resources.h"

#include <cstdio>
#include <cstring>

#include "platform/graphics/blitters.h"
#include "platform/files/files.h"
#include "platform/memory.h"
#include "platform/program_exit.h"
#include "platform/graphics/sprite_animation.h"
#include "platform/graphics/targa.h"
#include "render/model_slots.h"
#include "graphic_links.h"
#include "graphic_word.h"
#include "resource_store.h"

ResourceRecord gGlobalResources[GLOBAL_RESOURCE_SLOTS];
int32_t gGlobalResourceCount;

namespace {

char gSource[GLOBAL_RESOURCE_SOURCE_SIZE];

bool IsTargaKind(int32_t kind) { return kind == GRAPHIC_KIND_FILE || kind == GRAPHIC_KIND_TRANS_FILE; }

int32_t AnimationMode(int32_t kind) {
  switch (kind) {
    case GRAPHIC_KIND_TRANS_ANIM: return 1;
    case GRAPHIC_KIND_TRANS2_ANIM: return 2;
    case GRAPHIC_KIND_TRANS3_ANIM: return 3;
    default: return 0;
  }
}

// The loaders' own fatal texts, with the line that named the file: the tool
// exists to find such lines.
void CheckGraphicFile(const char* file, int32_t kind) {
  if (kind == GRAPHIC_KIND_MODEL) return;  // a model is looked for under several extensions
  if (IsTargaKind(kind)) {
    if (TargaFileExists(file) == 0) FatalError("Bad Targa Filename %s%s", file, gSource);
  } else if (GetDataFileSize(file) == 0) {
    FatalError("Bad Anim Filename\n%s%s", file, gSource);
  }
}

// The mask named on the 2DTRANSFILE line when it is there and fits, else the
// image itself.
void ApplyTransMask(ImageRecord* image, char* maskFile) {
  if (image->pixels == nullptr) return;
  ImageRecord mask{};
  if (maskFile != nullptr && maskFile[0] != '\0' && TargaFileExists(maskFile) != 0) LoadTarga(maskFile, &mask);
  const bool fits = mask.pixels != nullptr && mask.width == image->width && mask.height == image->height;
  ApplyAlphaMask(image, fits ? &mask : image);
  FreeMemory(mask.pixels);
}

uint32_t LoadModelWord(const char* file) {
  const int32_t slot = LoadModel(file, 2.0f, 0, 0);
  if (slot < 0) ShowMessageBox("Model %s could not be loaded. %s%s", file, gModelLoadError, gSource);
  return ModelGraphicWord(slot);
}

// A picture, an animation or a model into image; returns the graphic word.
uint32_t LoadGraphic(const char* file, int32_t kind, ImageRecord* image, char* maskFile) {
  switch (kind) {
    case GRAPHIC_KIND_MODEL: return LoadModelWord(file);
    case GRAPHIC_KIND_FILE: LoadTarga(file, image); break;
    case GRAPHIC_KIND_TRANS_FILE:
      LoadTarga(file, image);
      ApplyTransMask(image, maskFile);
      break;
    default: LoadAnimation(file, image, 1, AnimationMode(kind)); break;
  }
  return GraphicWordOfKind(kind);
}

int32_t AddNewRecord(const char* file, int32_t kind, const char* name, int32_t frame, char* maskFile) {
  if (gGlobalResourceCount < 0 || gGlobalResourceCount >= GLOBAL_RESOURCE_SLOTS) {
    ShowMessageBox("Maximum Global Resources loaded. %s, %s%s", file, name, gSource);
    return GLOBAL_RESOURCE_SLOTS;
  }
  const bool tooLong = std::strlen(name) >= static_cast<size_t>(RESOURCE_NAME_SIZE);
  if (tooLong)
    ShowMessageBox("Resource Name:%s is to long\nMust Be %d characters or Less.%s", name, RESOURCE_NAME_SIZE,
                   gSource);
  CheckGraphicFile(file, kind);
  const int32_t index = gGlobalResourceCount;
  ResourceRecord& r = gGlobalResources[index];
  SetResourceDefaults(&r, tooLong ? "" : name, -1);
  r.frameMode = frame;
  r.graphicKind = kind;
  r.linkCount = 0;
  if (kind == GRAPHIC_KIND_DIRECTION_SET) {
    // The frame comes from the file: one outside the sixteen direction images loads nothing.
    if (frame >= 0 && frame < RESOURCE_DIRECTION_IMAGES) {
      LoadAnimation(file, &r.directionImages[frame], 0, 2);
      if (frame == 0) r.image = r.directionImages[0];  // shares the set's pixels
    }
    r.graphicWord = GRAPHIC_2DSPTANIM;
  } else {
    r.graphicWord = LoadGraphic(file, kind, &r.image, maskFile);
  }
  ++gGlobalResourceCount;
  return index;
}

int32_t AddLink(const char* file, int32_t kind, int32_t index, int32_t frame, char* maskFile) {
  if (index < 0 || index >= gGlobalResourceCount) return GLOBAL_RESOURCE_SLOTS;
  ResourceRecord& r = gGlobalResources[index];
  CheckGraphicFile(file, kind);
  if (kind == GRAPHIC_KIND_DIRECTION_SET) {
    if (frame >= 0 && frame < RESOURCE_DIRECTION_IMAGES) {
      // A frame named twice: the first set goes (and the main image, when it shared it).
      if (r.image.pixels == r.directionImages[frame].pixels) r.image = ImageRecord{};
      FreeMemory(r.directionImages[frame].pixels);
      r.directionImages[frame] = ImageRecord{};
      LoadAnimation(file, &r.directionImages[frame], 0, 2);
    }
    if (r.linkCount >= 0 && r.linkCount < RESOURCE_LINKS) r.linkGraphics[r.linkCount] = 0;
    r.linkCount = 0;
    r.frameMode = 1;
    return index;
  }
  // Checked before anything loads: a fifth graphic would have no entry to go to.
  if (r.linkCount < 0 || r.linkCount >= RESOURCE_LINKS) FatalError("Object has Too Many Links...%s", gSource);
  ImageRecord& image = r.linkAnimations[r.linkCount];
  FreeMemory(image.pixels);  // left by links a direction set dropped
  image = ImageRecord{};
  r.linkGraphics[r.linkCount] = LoadGraphic(file, kind, &image, maskFile);
  ++r.linkCount;
  return index;
}

}  // namespace

void SetGlobalResourceSource(const char* where) {
  std::snprintf(gSource, sizeof gSource, "%s", where != nullptr ? where : "");
}

const char* GlobalResourceSource() { return gSource; }

int32_t AddGlobalResource(const char* file, int32_t kind, uint32_t link, const char* name, int32_t frame,
                          char* maskFile) {
  if (file == nullptr || name == nullptr || kind < 0 || kind >= GRAPHIC_KIND_COUNT) return GLOBAL_RESOURCE_SLOTS;
  int32_t result;
  if (link == 0) result = AddNewRecord(file, kind, name, frame, maskFile);
  else result = AddLink(file, kind, static_cast<int32_t>(link & ~RESOURCE_LINK_FLAG), frame, maskFile);
  if (maskFile != nullptr && kind == GRAPHIC_KIND_TRANS_FILE) maskFile[0] = '\0';  // the mask belongs to one graphic
  return result;
}

void FreeGlobalResources() {
  const int32_t count = gGlobalResourceCount < 0 ? 0
                        : gGlobalResourceCount > GLOBAL_RESOURCE_SLOTS ? GLOBAL_RESOURCE_SLOTS
                                                                        : gGlobalResourceCount;
  for (int32_t i = 0; i < count; ++i)
    if (gGlobalResources[i].linkedFrom < 1) FreeResourceGraphics(gGlobalResources[i]);
  std::memset(gGlobalResources, 0, sizeof gGlobalResources);
  gGlobalResourceCount = 0;
}
