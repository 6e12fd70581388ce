// The pictures of resources: the Targa with its companions, alpha masks and
// the team pattern painted in.
#include <cstdio>
#include <cstring>

#include "platform/graphics/blitters.h"
#include "platform/device3d.h"
#include "platform/memory.h"
#include "platform/graphics/targa.h"
#include "platform/graphics/cammo.h"
#include "resource_pictures.h"
#include "resource_store.h"

namespace {

bool SameSize(const ImageRecord& a, const ImageRecord& b) {
  return a.pixels != nullptr && b.pixels != nullptr && a.width == b.width && a.height == b.height;
}

uint32_t PixelCount(const ImageRecord& image) { return image.width * image.height; }

// Loads the companion with that letter when its file exists; only a picture of
// the image's size is kept.
bool LoadCompanion(const char* file, char letter, const ImageRecord& image, ImageRecord* out) {
  std::memset(out, 0, sizeof *out);
  char name[RESOURCE_FILE_NAME_LIMIT + 8];
  MakeCompanionName(file, letter, name, sizeof name);
  if (TargaFileExists(name) == 0) return false;
  LoadTarga(name, out);
  if (SameSize(image, *out)) return true;
  FreeMemory(out->pixels);
  return false;
}

void PaintCammoThroughMask(ImageRecord* image, const ImageRecord& mask) {
  ImageRecord* pattern = CurrentCammoImage();
  if (pattern == nullptr) return;
  TileImageIntoImage(image, mask.pixels, pattern, CurrentCammoAlphaImage());
}

void ApplyCammoMask(const char* file, ImageRecord* image) {
  ImageRecord mask;
  if (!LoadCompanion(file, 'a', *image, &mask)) return;
  PaintCammoThroughMask(image, mask);
  FreeMemory(mask.pixels);
}

void LoadSideLayers(const char* file, ImageRecord* image, ImageRecord* companion) {
  if (!LoadCompanion(file, 'c', *image, companion)) return;
  companion->keyColour = COMPANION_KEY;
  SplitCompanionImage(image, companion);
  ImageRecord marks;
  if (!LoadCompanion(file, 'm', *image, &marks)) return;
  ApplyCompanionMarks(companion, &marks);
  FreeMemory(marks.pixels);
}

// The mask named on the keyword line when it exists, else the image itself.
void ApplyTransMask(ImageRecord* image, bool allowTexture, char* maskFile) {
  ImageRecord mask{};
  bool ownMask = maskFile != nullptr && maskFile[0] != '\0' && TargaFileExists(maskFile) != 0;
  if (ownMask) LoadTarga(maskFile, &mask);
  if (maskFile != nullptr) maskFile[0] = '\0';
  // A mask of another size would be read past its end; the image stands in.
  const ImageRecord& alpha = ownMask && SameSize(*image, mask) ? mask : *image;
  if (allowTexture && gHardware3D != 0) {
    image->texture = CreateAlphaTexturePage(image->pixels, alpha.pixels, static_cast<int32_t>(image->width),
                                            static_cast<int32_t>(image->height), 0);
  } else {
    ApplyAlphaMask(image, &alpha);
  }
  FreeMemory(mask.pixels);
}

}  // namespace

void MakeCompanionName(const char* file, char letter, char* out, int32_t outSize) {
  int32_t start = 0;
  for (int32_t i = 0; file[i] != '\0' && i < RESOURCE_FILE_NAME_LIMIT; ++i) {
    if (file[i] == '\\' || file[i] == '/') start = i + 1;
  }
  // The base ends at the first dot of the file name itself, so a dot in a
  // folder name does not cut the path short.
  int32_t end = start;
  while (file[end] != '\0' && file[end] != '.' && end < RESOURCE_FILE_NAME_LIMIT) ++end;
  std::snprintf(out, static_cast<size_t>(outSize), "%.*s%c.TGA", end, file, letter);
}

void SplitCompanionImage(ImageRecord* image, ImageRecord* companion) {
  if (!SameSize(*image, *companion)) return;
  uint16_t key = image->keyColour;
  for (uint32_t i = 0; i < PixelCount(*image); ++i) {
    uint16_t p = image->pixels[i];
    if (IsMagentaKey(p) || p == key) {
      image->pixels[i] = key;
      companion->pixels[i] = COMPANION_KEY;
    } else if (companion->pixels[i] == 0) {
      companion->pixels[i] = p;
      image->pixels[i] = key;
    } else {
      companion->pixels[i] = COMPANION_KEY;
    }
  }
}

void ApplyCompanionMarks(ImageRecord* companion, const ImageRecord* marks) {
  if (!SameSize(*companion, *marks)) return;
  uint16_t first = marks->pixels[0];
  for (uint32_t i = 0; i < PixelCount(*companion); ++i) {
    if (marks->pixels[i] != first) companion->pixels[i] |= COMPANION_MARK_BIT;
  }
}

void LoadResourcePicture(const char* file, ImageRecord* image, ImageRecord* companion) {
  std::memset(image, 0, sizeof *image);
  LoadTarga(file, image);
  if (image->pixels == nullptr) return;
  ApplyCammoMask(file, image);
  if (companion != nullptr) LoadSideLayers(file, image, companion);
}

void LoadResourceTransPicture(const char* file, ImageRecord* image, bool allowTexture, char* maskFile) {
  LoadResourcePicture(file, image, nullptr);
  if (image->pixels == nullptr) {
    if (maskFile != nullptr) maskFile[0] = '\0';
    return;
  }
  ApplyTransMask(image, allowTexture, maskFile);
}

void ApplySideColourImage(const char* file, ImageRecord* image) {
  if (file == nullptr || image == nullptr || image->pixels == nullptr) return;
  ApplyCammoMask(file, image);
}
