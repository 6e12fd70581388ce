// Model textures (Targa or 8-bit bitmap, always 128 wide), the team pattern
// painted into them, and the shadow images laid under models.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics/blitters.h"
#include "platform/files/byte_cursor.h"
#include "platform/device3d.h"
#include "platform/display.h"
#include "platform/files/files.h"
#include "platform/memory.h"
#include "platform/graphics/render_target.h"
#include "platform/graphics/targa.h"
#include "platform/graphics/cammo.h"
#include "render/model_slots.h"
#include "render/texture_keys.h"
#include "render/texture_pages.h"

ImageRecord gShadowImages[SHADOW_IMAGES];
uint32_t gShadowImageKeys[SHADOW_IMAGES];
int32_t gShadowsLoaded = 0;

namespace {

constexpr int32_t kImageNameSize = 64;
constexpr uint32_t kBmpHeaderSize = 54;
constexpr uint32_t kBmpPaletteBytes = 256 * 4;
// Taller textures than this are no model's.
constexpr int32_t kMaxTextureHeight = 4096;

// The text after the name's first "." holds "TGA".
bool NamesTarga(const char* name) {
  const char* dot = std::strchr(name, '.');
  return dot != nullptr && std::strstr(dot + 1, "TGA") != nullptr;
}

void UpperCase(char* s) {
  for (; *s; ++s)
    if (*s >= 'a' && *s <= 'z') *s = static_cast<char>(*s - 'a' + 'A');
}

// The mask: the name up to its first "." followed by "a.TGA".
void MaskName(const char* name, char* out, size_t size) {
  const char* dot = std::strchr(name, '.');
  const int32_t n = static_cast<int32_t>(dot != nullptr ? dot - name : static_cast<ptrdiff_t>(std::strlen(name)));
  std::snprintf(out, size, "%.*sa.TGA", n < 255 ? n : 255, name);
}

uint16_t* LoadTargaTexture(const char* name, ImageRecord* image) {
  if (LoadTarga(name, image) == nullptr) return nullptr;
  ResampleImageTo128Wide(image);
  image->keyColour = 0;
  image->texture = 0;
  if (gCurrentCammo >= 0) {
    char mask[FILE_PATH_SIZE];
    MaskName(name, mask, sizeof mask);
    ImageRecord maskImage{};
    if (TargaFileExists(mask) != 0) {
      LoadTarga(mask, &maskImage);
      if (maskImage.pixels != nullptr) ResampleImageTo128Wide(&maskImage);
    }
    PaintCammoPattern(image, &maskImage, CurrentCammoImage(), CurrentCammoAlphaImage());
    FreeMemory(maskImage.pixels);
  }
  return image->pixels;
}

// An 8-bit bitmap exactly 128 wide, bottom row first; index 0 is
// transparent, and a black palette colour becomes 1 so it stays opaque.
uint16_t* LoadBitmapTexture(const char* name, ImageRecord* image) {
  uint32_t size = 0;
  uint8_t* bytes = ReadWholeFileAllocated(name, &size);
  if (bytes == nullptr) return nullptr;
  ByteCursor in(bytes, size);
  in.Seek(10);
  const uint32_t offset = in.U32();  // the whole field: a u16 would lose offsets past 64 KB
  in.Seek(18);
  const int32_t width = in.I32();
  const int32_t height = in.I32();
  in.Seek(28);
  const uint16_t bits = in.U16();
  const bool sound = !in.Failed() && size >= kBmpHeaderSize + kBmpPaletteBytes && bits == 8 &&
                     width == MODEL_TEXTURE_WIDTH && height > 0 && height <= kMaxTextureHeight &&
                     offset <= size && uint64_t{MODEL_TEXTURE_WIDTH} * static_cast<uint32_t>(height) <= size - offset;
  if (!sound) {
    FreeMemory(bytes);
    return nullptr;
  }
  uint8_t palette[768];
  for (int32_t i = 0; i < 256; ++i) {
    const uint8_t* e = bytes + kBmpHeaderSize + i * 4;
    palette[i * 3] = e[2];
    palette[i * 3 + 1] = e[1];
    palette[i * 3 + 2] = e[0];
  }
  ConvertPaletteTo555(palette);
  uint16_t colours[256];
  std::memcpy(colours, palette, sizeof colours);
  auto* pixels = static_cast<uint16_t*>(AllocateMemory(static_cast<uint32_t>(MODEL_TEXTURE_WIDTH * height * 2)));
  for (int32_t r = 0; r < height; ++r) {
    const uint8_t* row = bytes + offset + static_cast<size_t>(r) * MODEL_TEXTURE_WIDTH;
    uint16_t* out = pixels + static_cast<size_t>(height - 1 - r) * MODEL_TEXTURE_WIDTH;
    for (int32_t x = 0; x < MODEL_TEXTURE_WIDTH; ++x) {
      const uint8_t index = row[x];
      const uint16_t c = colours[index];
      out[x] = index == 0 ? 0 : c == 0 ? 1 : c;
    }
  }
  FreeMemory(bytes);
  image->pixels = pixels;
  image->width = MODEL_TEXTURE_WIDTH;
  image->height = static_cast<uint32_t>(height);
  image->keyColour = 0;
  image->texture = 0;
  return pixels;
}

// The tile of a pattern image: the image without its first row (the colour table).
ImageRecord PatternTile(const ImageRecord& pattern) {
  ImageRecord tile = pattern;
  tile.pixels = pattern.pixels + pattern.width;
  tile.height = pattern.height - 1;
  return tile;
}

// A model file used by several resources is loaded once for each, and each
// load would read, widen and paint the same texture again. While the data
// files stand still (one DataFilesSerial) a texture made from the same name
// with the same pattern images is the same pixels, so the first one made is
// kept and copied for the others.
struct PatternCopy {
  bool present = false;
  uint32_t width = 0, height = 0;
  std::vector<uint16_t> pixels;
};

PatternCopy CopyOfPattern(const ImageRecord* image) {
  PatternCopy c;
  if (image == nullptr || image->pixels == nullptr) return c;
  c.present = true;
  c.width = image->width;
  c.height = image->height;
  c.pixels.assign(image->pixels, image->pixels + static_cast<size_t>(image->width) * image->height);
  return c;
}

bool SamePattern(const PatternCopy& c, const ImageRecord* image) {
  if (image == nullptr || image->pixels == nullptr) return !c.present;
  return c.present && c.width == image->width && c.height == image->height &&
         std::memcmp(c.pixels.data(), image->pixels, c.pixels.size() * sizeof(uint16_t)) == 0;
}

struct MadeTexture {
  std::string name;  // upper-cased, as loaded
  bool painted;      // with gCurrentCammo's pattern and companion
  PatternCopy pattern, companion;
  ImageRecord image;  // all but the pixels
  std::vector<uint16_t> pixels;
};

std::vector<MadeTexture> sMadeTextures;
uint64_t sMadeTexturesSerial = 0;

// What gets painted into a Targa texture loaded now, or nullptr.
const ImageRecord* PaintedPattern(bool targa) { return targa && gCurrentCammo >= 0 ? CurrentCammoImage() : nullptr; }
const ImageRecord* PaintedCompanion(bool targa) {
  return targa && gCurrentCammo >= 0 ? CurrentCammoAlphaImage() : nullptr;
}

// The kept texture for these inputs, or nullptr; forgets every kept one when
// the files may have changed.
const MadeTexture* FindMadeTexture(const char* upper, bool targa) {
  const uint64_t serial = DataFilesSerial();
  if (serial != sMadeTexturesSerial) {
    sMadeTextures.clear();
    sMadeTexturesSerial = serial;
  }
  if (serial == 0) return nullptr;
  const bool painted = targa && gCurrentCammo >= 0;
  for (const MadeTexture& t : sMadeTextures)
    if (t.painted == painted && t.name == upper && SamePattern(t.pattern, PaintedPattern(targa)) &&
        SamePattern(t.companion, PaintedCompanion(targa)))
      return &t;
  return nullptr;
}

void KeepMadeTexture(const char* upper, bool targa, const ImageRecord& image) {
  if (sMadeTexturesSerial == 0) return;
  MadeTexture t;
  t.name = upper;
  t.painted = targa && gCurrentCammo >= 0;
  t.pattern = CopyOfPattern(PaintedPattern(targa));
  t.companion = CopyOfPattern(PaintedCompanion(targa));
  t.image = image;
  t.image.pixels = nullptr;
  t.pixels.assign(image.pixels, image.pixels + static_cast<size_t>(image.width) * image.height);
  sMadeTextures.push_back(std::move(t));
}

// The fields a fresh load sets, from a kept texture; its own block of pixels.
uint16_t* CopyMadeTexture(const MadeTexture& t, ImageRecord* image) {
  const uint32_t bytes = static_cast<uint32_t>(t.pixels.size() * sizeof(uint16_t));
  auto* pixels = static_cast<uint16_t*>(AllocateMemory(bytes));
  std::memcpy(pixels, t.pixels.data(), bytes);
  image->pixels = pixels;
  image->width = t.image.width;
  image->height = t.image.height;
  image->keyColour = t.image.keyColour;
  image->texture = 0;
  return pixels;
}

}  // namespace

uint16_t* LoadModelTexture(const char* name, ImageRecord* image) {
  // The caller's name stays as it is: an upper-cased copy is what is probed.
  char upper[kImageNameSize];
  std::snprintf(upper, sizeof upper, "%s", name);
  UpperCase(upper);
  const bool targa = NamesTarga(upper);
  uint16_t* pixels = nullptr;
  if (const MadeTexture* kept = FindMadeTexture(upper, targa)) {
    pixels = CopyMadeTexture(*kept, image);
  } else {
    pixels = targa ? LoadTargaTexture(upper, image) : LoadBitmapTexture(upper, image);
    if (pixels != nullptr) KeepMadeTexture(upper, targa, *image);
  }
  // With hardware 3D the texture is drawn from a page of its own.
  if (pixels != nullptr && gHardware3D)
    image->texture = CreateTexturePage(upper, image->pixels, static_cast<int32_t>(image->width),
                                       static_cast<int32_t>(image->height), 0);
  return pixels;
}

void ConvertPaletteTo555(uint8_t* palette) {
  uint16_t words[256];
  for (int32_t i = 0; i < 256; ++i) {
    const uint8_t* c = palette + i * 3;
    words[i] = static_cast<uint16_t>((c[0] >> 3) << 10 | (c[1] >> 3) << 5 | (c[2] >> 3));
  }
  std::memcpy(palette, words, sizeof words);
}

uint16_t* ResampleImageTo128Wide(ImageRecord* image) {
  const uint32_t w = image->width, h = image->height;
  if (w == MODEL_TEXTURE_WIDTH || image->pixels == nullptr) return image->pixels;
  auto* out = static_cast<uint16_t*>(AllocateZeroedMemory(MODEL_TEXTURE_WIDTH * h * 2));
  for (uint32_t row = 0; row < h; ++row) {
    const uint16_t* in = image->pixels + static_cast<size_t>(row) * w;
    uint16_t* o = out + static_cast<size_t>(row) * MODEL_TEXTURE_WIDTH;
    if (w > MODEL_TEXTURE_WIDTH) {
      for (int32_t x = 0; x < MODEL_TEXTURE_WIDTH; ++x)
        o[x] = in[static_cast<uint32_t>(static_cast<float>(w) * 0.0078125f * static_cast<float>(x))];
    } else {
      std::memcpy(o, in, w * 2);  // the rest of the row stays 0: narrower textures are padded, not stretched
    }
  }
  FreeMemory(image->pixels);
  image->pixels = out;
  image->width = MODEL_TEXTURE_WIDTH;
  return out;
}

namespace {

// A pattern tile laid over a w x h picture as the painting lays it: copy
// after copy, each scaled from the tile's size to pw x ph, the last ones cut
// at the picture's edges. The last one made is kept, as the textures of one
// load are nearly all painted with the same pattern at the same size.
struct TiledPattern {
  uint32_t width = 0, height = 0;
  int32_t pw = 0, ph = 0;
  std::vector<uint16_t> tile, tileCompanion;  // what it was made from
  uint32_t tileWidth = 0, tileHeight = 0;
  bool hasCompanion = false;
  std::vector<uint16_t> pixels, companion;
};
TiledPattern sTiled;

void LayTiles(const uint16_t* source, uint32_t tw, uint32_t th, int32_t pw, int32_t ph, uint32_t w, uint32_t h,
              std::vector<uint16_t>* out) {
  out->resize(static_cast<size_t>(w) * h);
  // The rows and columns a scaled blit of the tile to pw x ph takes, from the same steps.
  const int64_t xStep = (static_cast<int64_t>(tw) << 8) / pw, yStep = (static_cast<int64_t>(th) << 8) / ph;
  for (uint32_t y = 0; y < h; ++y) {
    const int64_t sy = (static_cast<int64_t>(y % static_cast<uint32_t>(ph)) * yStep) >> 8;
    const uint16_t* in = source + static_cast<size_t>(sy) * tw;
    uint16_t* row = out->data() + static_cast<size_t>(y) * w;
    for (uint32_t x = 0; x < w; ++x) row[x] = in[(static_cast<int64_t>(x % static_cast<uint32_t>(pw)) * xStep) >> 8];
  }
}

bool SameTile(const std::vector<uint16_t>& kept, const ImageRecord* tile) {
  return kept.size() == static_cast<size_t>(tile->width) * tile->height &&
         std::memcmp(kept.data(), tile->pixels, kept.size() * sizeof(uint16_t)) == 0;
}

const TiledPattern& TilePattern(const ImageRecord& tile, const ImageRecord* companion, int32_t pw, int32_t ph,
                                int32_t w, int32_t h) {
  TiledPattern& t = sTiled;
  if (t.width == static_cast<uint32_t>(w) && t.height == static_cast<uint32_t>(h) && t.pw == pw && t.ph == ph &&
      t.tileWidth == tile.width && t.tileHeight == tile.height && t.hasCompanion == (companion != nullptr) &&
      SameTile(t.tile, &tile) && (!companion || SameTile(t.tileCompanion, companion)))
    return t;
  t.width = static_cast<uint32_t>(w);
  t.height = static_cast<uint32_t>(h);
  t.pw = pw;
  t.ph = ph;
  t.tileWidth = tile.width;
  t.tileHeight = tile.height;
  t.hasCompanion = companion != nullptr;
  t.tile.assign(tile.pixels, tile.pixels + static_cast<size_t>(tile.width) * tile.height);
  LayTiles(tile.pixels, tile.width, tile.height, pw, ph, t.width, t.height, &t.pixels);
  t.tileCompanion.clear();
  t.companion.clear();
  if (companion) {
    const size_t n = static_cast<size_t>(companion->width) * companion->height;
    t.tileCompanion.assign(companion->pixels, companion->pixels + n);
    LayTiles(companion->pixels, companion->width, companion->height, pw, ph, t.width, t.height, &t.companion);
  }
  return t;
}

}  // namespace

void PaintCammoPattern(ImageRecord* texture, const ImageRecord* mask, const ImageRecord* pattern,
                       const ImageRecord* companion) {
  if (texture == nullptr || texture->pixels == nullptr || pattern == nullptr || pattern->pixels == nullptr) return;
  if (pattern->width == 0 || pattern->height < 2) return;
  // The mask is read laid out like the texture: one of another size would be
  // read past its end, so the pattern is not painted at all.
  const bool hasMask = mask != nullptr && mask->pixels != nullptr;
  if (hasMask && (mask->width != texture->width || mask->height != texture->height)) return;
  SaveRenderTarget();
  gRenderTarget = {texture->pixels, static_cast<int32_t>(texture->width), static_cast<int32_t>(texture->height)};
  const uint16_t* savedMask = gBlendMask;
  gBlendMask = hasMask ? mask->pixels : nullptr;
  const int32_t w = static_cast<int32_t>(texture->width), h = static_cast<int32_t>(texture->height);
  SetClipRect(0, 0, w, h);
  ImageRecord tile = PatternTile(*pattern);
  ImageRecord companionTile{};
  const bool hasCompanion = companion != nullptr && companion->pixels != nullptr &&
                            companion->width == pattern->width && companion->height == pattern->height;
  if (hasCompanion) companionTile = PatternTile(*companion);
  const int32_t pw = static_cast<int32_t>(pattern->width), ph = static_cast<int32_t>(pattern->height);
  // The colour table is the pattern's first 32 pixels (its first row, and on
  // into the next ones when that is narrower); a pattern of fewer pixels
  // gives 0 (no tint) past its end rather than a read past its pixels.
  uint16_t table[32] = {};
  const uint32_t patternPixels = pattern->width * pattern->height;
  std::memcpy(table, pattern->pixels, sizeof(uint16_t) * (patternPixels < 32 ? patternPixels : 32));
  // The tile (one row shorter) is drawn scaled to the whole pattern's size
  // at every multiple of that size. The copies never overlap and cover the
  // texture, so the texture is blended once, unscaled, with a picture of
  // them all laid side by side: the same source pixel, companion pixel and
  // light for every texel, without a blit (and its set-up) per copy.
  const TiledPattern& tiled = TilePattern(tile, hasCompanion ? &companionTile : nullptr, pw, ph, w, h);
  ImageRecord whole{const_cast<uint16_t*>(tiled.pixels.data()), tiled.width, tiled.height, tile.keyColour, 0, 0, 0};
  ImageRecord wholeCompanion{const_cast<uint16_t*>(tiled.companion.data()), tiled.width, tiled.height, 0, 0, 0, 0};
  BlitImageScaledPaletteBlend(&whole, hasCompanion ? &wholeCompanion : nullptr, 0, 0, w, h, table, 0);
  // The mask's pixels are freed by the caller: the blit must not keep them.
  gBlendMask = savedMask;
  RestoreRenderTarget();
  SetClipRect(0, 0, gScreenWidth, gScreenHeight);
}

namespace {

// Shadow image n's pixels, key and texture given back.
void ReleaseShadowImage(int32_t n) {
  ImageRecord& image = gShadowImages[n];
  FreeMemory(image.pixels);
  ReleaseTextureKey(gShadowImageKeys[n]);
  gShadowImageKeys[n] = 0;
  if (image.texture != 0) ReleaseTexture(image.texture);
  image.texture = 0;
}

}  // namespace

void LoadShadowTextures() {
  gShadowsLoaded = 1;
  for (int32_t n = 0; n < SHADOW_IMAGES; ++n) {
    ReleaseShadowImage(n);
    ImageRecord& image = gShadowImages[n];
    std::memset(&image, 0, sizeof image);
    char name[FILE_PATH_SIZE];
    std::snprintf(name, sizeof name, "data\\models\\shadow%d.tga", n);
    if (TargaFileExists(name) == 0) continue;
    if (LoadModelTexture(name, &image) != nullptr)
      gShadowImageKeys[n] = RegisterTextureKey(image.pixels, static_cast<int32_t>(image.width),
                                               static_cast<int32_t>(image.height));
  }
}

void ReleaseShadowTextures() {
  gShadowsLoaded = 0;
  for (int32_t n = 0; n < SHADOW_IMAGES; ++n) ReleaseShadowImage(n);
}
