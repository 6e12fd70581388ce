// The fog's cloud art: two images turned in opposite directions so the edge
// of the seen area seems to drift, or one translucent texture with hardware 3D.
#include <cstring>

#include "platform/graphics/blitters.h"
#include "platform/device3d.h"
#include "platform/memory.h"
#include "platform/graphics/targa.h"
#include "render/view_transform.h"
#include "world/fog.h"

FogArt gFogArt;

namespace {

constexpr const char* CLOUD_A_FILE = "data\\tgas\\fow1.tga";
constexpr const char* CLOUD_B_FILE = "data\\tgas\\fow2.tga";
constexpr const char* TEXTURE_COLOUR_FILE = "data\\tgas\\fow0a.tga";
constexpr const char* TEXTURE_ALPHA_FILE = "data\\tgas\\fow01.tga";
constexpr int32_t SOFTWARE_TURN_PERIOD = 20;

void FreeImage(ImageRecord* image) {
  if (image->pixels) FreeMemory(image->pixels);
  *image = ImageRecord{};
}

// The cloud and its working copy: the picture turned by 0 at scale 1.
void LoadCloud(const char* file, ImageRecord* cloud, ImageRecord* work) {
  if (!TargaFileExists(file) || !LoadTarga(file, cloud) || cloud->width == 0 || cloud->height == 0) {
    FreeImage(cloud);
    return;
  }
  RotateScaleImage(cloud, work, 0, 1.0f);
  work->keyColour = cloud->keyColour;
}

void LoadFogTexture() {
  if (!TargaFileExists(TEXTURE_COLOUR_FILE) || !TargaFileExists(TEXTURE_ALPHA_FILE)) return;
  ImageRecord colour{}, alpha{};
  if (LoadTarga(TEXTURE_COLOUR_FILE, &colour) && LoadTarga(TEXTURE_ALPHA_FILE, &alpha) &&
      colour.width == alpha.width && colour.height == alpha.height && colour.width > 0) {
    gFogArt.texture = CreateAlphaTexturePage(colour.pixels, alpha.pixels, static_cast<int32_t>(colour.width),
                                             static_cast<int32_t>(colour.height), 0);
    gFogArt.textureWidth = static_cast<int32_t>(colour.width);
    gFogArt.textureHeight = static_cast<int32_t>(colour.height);
  }
  FreeImage(&colour);
  FreeImage(&alpha);
}

}  // namespace

void LoadFogArt() {
  FreeFogArt();
  // Owner tag 0: the art lives until FreeFogGrid, whatever the game-data sweep does first.
  uint32_t tag = GetAllocTag();
  SetAllocTag(ALLOC_TAG_PERMANENT);
  if (gHardware3D == 0) {
    LoadCloud(CLOUD_A_FILE, &gFogArt.cloudA, &gFogArt.workA);
    LoadCloud(CLOUD_B_FILE, &gFogArt.cloudB, &gFogArt.workB);
  } else {
    LoadFogTexture();
  }
  SetAllocTag(tag);
}

void FreeFogArt() {
  if (gFogArt.texture) ReleaseTexture(gFogArt.texture);
  gFogArt.texture = gFogArt.textureWidth = gFogArt.textureHeight = 0;
  FreeImage(&gFogArt.cloudA);
  FreeImage(&gFogArt.cloudB);
  FreeImage(&gFogArt.workA);
  FreeImage(&gFogArt.workB);
}

void TurnFogArt() {
  if (gHardware3D != 0) {
    gFogArt.angleA = (gFogArt.angleA - 20) & 4095;
    gFogArt.angleB = (gFogArt.angleB + 10) & 4095;
    return;
  }
  if (gFogArt.calls % SOFTWARE_TURN_PERIOD != 0) return;
  gFogArt.angleA = (gFogArt.angleA - 2) & 4095;
  gFogArt.angleB = (gFogArt.angleB + 4) & 4095;
  // A zoom of 0 or less (or not a number) leaves the copies as they are.
  if (!(gCameraZoom > 0.0f)) return;
  RotateScaleImage(&gFogArt.cloudA, &gFogArt.workA, gFogArt.angleA, gCameraZoom);
  RotateScaleImage(&gFogArt.cloudB, &gFogArt.workB, gFogArt.angleB, gCameraZoom);
}
