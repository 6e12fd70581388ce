/*
 * Reads the mission view's pictures from Targa files into global image records, and frees a
 * record's texture page and pixels together. A colour picture and its mask are joined either in
 * memory, as an alpha picture, or with hardware 3D as a texture page whose handle is kept in one
 * of the records. The set loaders free their records before reading, because the helpers that load
 * one picture overwrite a record without freeing it.
 */
#include "view/view_art.h"

#include "platform/graphics/blitters.h"
#include "platform/device3d.h"
#include "platform/memory.h"
#include "platform/graphics/targa.h"

ImageRecord gGlowImage;
ImageRecord gNightGlowImage;
ImageRecord gGlowColourImage;
ImageRecord gGlowAlphaImage;
ImageRecord gSideMarks[SIDE_MARK_FRAMES];
ImageRecord gSideMarkStrip;
ImageRecord gEdgeArrows[EDGE_ARROWS];

namespace {

void FreeImage(ImageRecord* image) {
  // A handle of 0 means no page, which is what AlphaPage returns when the sizes differ.
  if (image->texture > 0) ReleaseTexture(image->texture);
  if (image->pixels) FreeMemory(image->pixels);
  *image = ImageRecord{};
}

void Load(const char* name, ImageRecord* image) {
  *image = ImageRecord{};
  LoadTarga(name, image);
}

// A picture that is not there leaves the record empty.
void LoadIfPresent(const char* name, ImageRecord* image) {
  *image = ImageRecord{};
  if (TargaFileExists(name)) LoadTarga(name, image);
}

// Two empty records do not match although both measure 0 x 0, since the callers go on to read the
// pixels.
bool SameSize(const ImageRecord& a, const ImageRecord& b) {
  return a.pixels && b.pixels && a.width == b.width && a.height == b.height;
}

// The picture made into an alpha picture through its mask (freed at once); a
// mask of another size leaves it a plain picture.
void LoadWithAlpha(const char* name, const char* maskName, ImageRecord* image) {
  Load(name, image);
  ImageRecord mask{};
  Load(maskName, &mask);
  if (SameSize(*image, mask)) ApplyAlphaMask(image, &mask);
  FreeImage(&mask);
}

int32_t AlphaPage(const ImageRecord& colour, const ImageRecord& alpha) {
  // The alpha pixels are read with the colour picture's width and height, so a smaller alpha
  // picture would be read past its end.
  if (!SameSize(colour, alpha)) return 0;
  return CreateAlphaTexturePage(colour.pixels, alpha.pixels, static_cast<int32_t>(colour.width),
                                static_cast<int32_t>(colour.height), 0);
}

}  // namespace

void LoadSideMarks() {
  FreeSideMarks();
  const uint32_t tag = GetAllocTag();
  // The previous tag is put back at the end, so later allocations do not become permanent blocks
  // too.
  SetAllocTag(ALLOC_TAG_PERMANENT);
  static const char* const kMarks[SIDE_MARK_FRAMES][2] = {
      {"data\\tgas\\usmark.tga", "data\\tgas\\usmarka.tga"},
      {"data\\tgas\\usmark1.tga", "data\\tgas\\usmark1a.tga"},
      {"data\\tgas\\usmark2.tga", "data\\tgas\\usmark2a.tga"},
      {"data\\tgas\\ilamark.tga", "data\\tgas\\ilamarka.tga"},
  };
  for (int32_t i = 0; i < SIDE_MARK_FRAMES; ++i) LoadWithAlpha(kMarks[i][0], kMarks[i][1], &gSideMarks[i]);
  if (gHardware3D) {
    ImageRecord alpha{};
    Load("data\\tgas\\marks.tga", &gSideMarkStrip);
    Load("data\\tgas\\marksa.tga", &alpha);
    gSideMarkStrip.texture = AlphaPage(gSideMarkStrip, alpha);
    FreeImage(&alpha);
  }
  SetAllocTag(tag);
}

void FreeSideMarks() {
  for (ImageRecord& mark : gSideMarks) FreeImage(&mark);
  FreeImage(&gSideMarkStrip);
}

void LoadLightFilters() {
  FreeLightFilters();
  Load("data\\tgas\\lgtfilt.tga", &gNightGlowImage);
  Load("data\\tgas\\lgtfilta.tga", &gGlowImage);
  Load("data\\tgas\\lgtfilth.tga", &gGlowColourImage);
  Load("data\\tgas\\lgtfiltb.tga", &gGlowAlphaImage);
  // The page is built from the other two pictures, but its handle belongs to gNightGlowImage, so
  // freeing that record releases it.
  if (gHardware3D) gNightGlowImage.texture = AlphaPage(gGlowColourImage, gGlowAlphaImage);
}

void FreeLightFilters() {
  FreeImage(&gGlowImage);
  FreeImage(&gNightGlowImage);
  FreeImage(&gGlowColourImage);
  FreeImage(&gGlowAlphaImage);
}

void LoadMissionViewArt() {
  LoadSideMarks();
  LoadLightFilters();
  static const char* const kArrows[EDGE_ARROWS] = {"data\\tgas\\arrown.tga", "data\\tgas\\arrows.tga",
                                                   "data\\tgas\\arroww.tga", "data\\tgas\\arrowe.tga"};
  for (int32_t i = 0; i < EDGE_ARROWS; ++i) {
    FreeImage(&gEdgeArrows[i]);
    LoadIfPresent(kArrows[i], &gEdgeArrows[i]);
  }
}

void FreeMissionViewArt() {
  FreeSideMarks();
  FreeLightFilters();
  for (ImageRecord& arrow : gEdgeArrows) FreeImage(&arrow);
}
