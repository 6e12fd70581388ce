#include "view/view_art.h"

#include "platform/blitters.h"
#include "platform/device3d.h"
#include "platform/memory.h"
#include "platform/targa.h"

ImageRecord gGlowImage;
ImageRecord gNightGlowImage;
ImageRecord gSideMarks[SIDE_MARK_FRAMES];
ImageRecord gSideMarkStrip;
ImageRecord gEdgeArrows[EDGE_ARROWS];

namespace {

void FreeImage(ImageRecord* image) {
  if (image->texture > 0) ReleaseTexture(image->texture);
  if (image->pixels) FreeMemory(image->pixels);
  *image = ImageRecord{};
}

// A picture that is not there leaves the record empty.
void LoadIfPresent(const char* name, ImageRecord* image) {
  *image = ImageRecord{};
  if (TargaFileExists(name)) LoadTarga(name, image);
}

// The picture made into an alpha picture through its mask; without the mask
// it stays a plain picture.
void LoadWithAlpha(const char* name, const char* maskName, ImageRecord* image) {
  LoadIfPresent(name, image);
  if (!image->pixels) return;
  ImageRecord mask{};
  LoadIfPresent(maskName, &mask);
  if (mask.pixels && mask.width == image->width && mask.height == image->height) ApplyAlphaMask(image, &mask);
  FreeImage(&mask);
}

void LoadGlowTexture() {
  ImageRecord colour{}, alpha{};
  LoadIfPresent("data\\tgas\\lgtfilth.tga", &colour);
  LoadIfPresent("data\\tgas\\lgtfiltb.tga", &alpha);
  if (colour.pixels && alpha.pixels && colour.width == alpha.width && colour.height == alpha.height)
    gNightGlowImage.texture = CreateAlphaTexturePage(colour.pixels, alpha.pixels, static_cast<int32_t>(colour.width),
                                                     static_cast<int32_t>(colour.height), 0);
  FreeImage(&colour);
  FreeImage(&alpha);
}

}  // namespace

void LoadMissionViewArt() {
  FreeMissionViewArt();
  LoadIfPresent("data\\tgas\\lgtfilta.tga", &gGlowImage);
  LoadIfPresent("data\\tgas\\lgtfilt.tga", &gNightGlowImage);
  if (gHardware3D) LoadGlowTexture();
  static const char* const kMarks[SIDE_MARK_FRAMES][2] = {
      {"data\\tgas\\usmark.tga", "data\\tgas\\usmarka.tga"},
      {"data\\tgas\\usmark1.tga", "data\\tgas\\usmark1a.tga"},
      {"data\\tgas\\usmark2.tga", "data\\tgas\\usmark2a.tga"},
      {"data\\tgas\\ilamark.tga", "data\\tgas\\ilamarka.tga"},
  };
  for (int32_t i = 0; i < SIDE_MARK_FRAMES; ++i) LoadWithAlpha(kMarks[i][0], kMarks[i][1], &gSideMarks[i]);
  if (gHardware3D) {
    ImageRecord alpha{};
    LoadIfPresent("data\\tgas\\marks.tga", &gSideMarkStrip);
    LoadIfPresent("data\\tgas\\marksa.tga", &alpha);
    if (gSideMarkStrip.pixels && alpha.pixels && alpha.width == gSideMarkStrip.width &&
        alpha.height == gSideMarkStrip.height)
      gSideMarkStrip.texture =
          CreateAlphaTexturePage(gSideMarkStrip.pixels, alpha.pixels, static_cast<int32_t>(alpha.width),
                                 static_cast<int32_t>(alpha.height), 0);
    FreeImage(&alpha);
  }
  static const char* const kArrows[EDGE_ARROWS] = {"data\\tgas\\arrown.tga", "data\\tgas\\arrows.tga",
                                                   "data\\tgas\\arroww.tga", "data\\tgas\\arrowe.tga"};
  for (int32_t i = 0; i < EDGE_ARROWS; ++i) LoadIfPresent(kArrows[i], &gEdgeArrows[i]);
}

void FreeMissionViewArt() {
  FreeImage(&gGlowImage);
  FreeImage(&gNightGlowImage);
  for (ImageRecord& mark : gSideMarks) FreeImage(&mark);
  FreeImage(&gSideMarkStrip);
  for (ImageRecord& arrow : gEdgeArrows) FreeImage(&arrow);
}
