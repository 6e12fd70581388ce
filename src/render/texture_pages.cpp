/*
 * Keeps 16-bit images as device textures in a fixed table, each with a copy of its texels in
 * memory. Creating a page claims the lowest free record, scales or copies the image into its
 * surface and uploads it. Releasing frees the surface but leaves the key and sizes behind. For a
 * display change the order is save, release the surfaces, then recreate, and the saved pixels hold
 * each record's place in between.
 */
#include "render/texture_pages.h"

#include <cstring>

#include "os/os_clock.h"
#include "platform/display.h"
#include "platform/memory.h"
#include "platform/program_exit.h"
#include "render/device3d_state.h"
#include "render/gfx_backend.h"
#include "render/triangle_queue.h"

TextureRecord gTextures[TEXTURE_RECORDS];
int32_t gTexturesSaved;

namespace {

constexpr uint32_t kReleaseWaitMs = 128;

// Saved pixels count as occupied. Otherwise a new image could take a record whose surface is gone
// during a display change, and the old handle would then show the wrong picture.
bool IsFree(const TextureRecord& r) { return r.surface == nullptr && r.savedPixels == nullptr; }

int32_t RoundUp(int32_t v, int32_t granule) {
  if (granule <= 0) return v;
  return (v + granule - 1) / granule * granule;
}

// False means an open device refused the texture. The surface is set either way, so callers report
// the failure and go on filling; the page stays live and uploads skip it.
bool MakeSurface(TextureRecord& r, int32_t pageW, int32_t pageH, int32_t format) {
  const int32_t bytes = pageW * pageH * 2;
  r.surface = static_cast<uint16_t*>(HeapAllocateZeroed(bytes));
  r.format = format;
  r.texture = gGfx3dBackend->createTexture(pageW, pageH, format);
  // Without a device the page keeps only its pixels, and says nothing.
  return r.texture != 0 || !gD3DDeviceOpen;
}

// Clearing both fields makes a second call harmless, which matters because a tiled atlas can list
// the same page more than once.
void DropSurface(TextureRecord& r) {
  if (r.texture) gGfx3dBackend->deleteTexture(r.texture);
  r.texture = 0;
  if (r.surface) HeapFree(r.surface);
  r.surface = nullptr;
}

void DropSaved(TextureRecord& r) {
  if (r.savedPixels) HeapFree(r.savedPixels);
  r.savedPixels = nullptr;
}

// Nearest-pixel scaling in 8.8 steps: one source pixel per page pixel, or
// w x 256 / page width when the image is wider than the page.
struct Steps {
  int32_t stepX, stepY, copyW, copyH;
};
// An image 300 wide on a 256 page gets a step of 300, so column 255 reads source column 298. A
// smaller image is not stretched: it fills the top left corner, and the rest of the page stays 0
// from the clearing before the fill.
Steps PageSteps(int32_t w, int32_t h, int32_t pageW, int32_t pageH) {
  Steps s{256, 256, w, h};
  if (w > pageW) s.stepX = w * 256 / pageW, s.copyW = pageW;
  if (h > pageH) s.stepY = h * 256 / pageH, s.copyH = pageH;
  return s;
}

void FillOpaque(TextureRecord& r, const uint16_t* pixels, int32_t w, int32_t h) {
  std::memset(r.surface, 0, static_cast<size_t>(r.pageWidth) * r.pageHeight * 2);
  const Steps s = PageSteps(w, h, r.pageWidth, r.pageHeight);
  for (int32_t row = 0; row < s.copyH; ++row) {
    const uint16_t* src = pixels + static_cast<size_t>((row * s.stepY) >> 8) * w;
    uint16_t* dst = r.surface + static_cast<size_t>(row) * r.pageWidth;
    for (int32_t c = 0; c < s.copyW; ++c) {
      const uint16_t p = src[(c * s.stepX) >> 8];
      dst[c] = gTextureFormat == 1 ? p : gRgb555To565[p];
    }
  }
}

// One index reads both images, so the alpha image must have the same w x h as the colour image.
void FillAlpha(TextureRecord& r, const uint16_t* colour, const uint16_t* alpha, int32_t w, int32_t h) {
  std::memset(r.surface, 0, static_cast<size_t>(r.pageWidth) * r.pageHeight * 2);
  const Steps s = PageSteps(w, h, r.pageWidth, r.pageHeight);
  for (int32_t row = 0; row < s.copyH; ++row) {
    const size_t at = static_cast<size_t>((row * s.stepY) >> 8) * w;
    uint16_t* dst = r.surface + static_cast<size_t>(row) * r.pageWidth;
    for (int32_t c = 0; c < s.copyW; ++c) {
      const size_t i = at + static_cast<size_t>((c * s.stepX) >> 8);
      dst[c] = AlphaPageTexel(colour[i], alpha[i]);
    }
  }
}

// Leaves surface, texture, format and saved pixels alone, so it is only for free records, where
// MakeSurface sets the first three next.
void ResetRecord(TextureRecord& r, uintptr_t key, int32_t w, int32_t h, int32_t pageW, int32_t pageH) {
  r.key = key;
  r.sourceWidth = w, r.sourceHeight = h;
  r.pageWidth = pageW, r.pageHeight = pageH;
  r.cellWidth = r.cellHeight = 0.0f;
  r.frameWidth = r.frameHeight = r.frameCount = 0;
  r.alpha = 0;
  r.tilesAcross = r.tilesDown = 0;
  std::memset(r.tiles, 0, sizeof r.tiles);
}

// The upper bound also keeps the 8.8 steps within 32 bits: 65536 x 256 is 16777216.
bool ValidImage(const uint16_t* pixels, int32_t w, int32_t h) {
  return pixels != nullptr && w > 0 && h > 0 && w <= 65536 && h <= 65536;
}

void ReleaseAllWith(void (*release)(int32_t)) {
  // Unsigned subtraction gives the right elapsed time even when the tick counter wraps, and the
  // loop sleeps again if a sleep ends early. The queue is emptied after the releases so that no
  // queued triangle still names a released page.
  const uint32_t start = OsGetTickCount();
  while (OsGetTickCount() - start < kReleaseWaitMs) OsSleep(static_cast<int32_t>(kReleaseWaitMs));
  for (int32_t h = 1; h <= TEXTURE_RECORDS; ++h) release(h);
  ResetTriangleQueue();
}

}  // namespace

// With a granule of 64 and a limit of 256, a width of 130 gives 192, while 300 rounds up to 320
// and is lowered to 256; the fill then shrinks the image. A granule of 0 or less leaves the size
// unrounded.
void TexturePageSize(int32_t w, int32_t h, int32_t* pageW, int32_t* pageH) {
  int32_t pw = RoundUp(w, gMinPageWidth), ph = RoundUp(h, gMinPageHeight);
  if (pw > gMaxPageWidth) pw = gMaxPageWidth;
  if (ph > gMaxPageHeight) ph = gMaxPageHeight;
  *pageW = pw;
  *pageH = ph;
}

// Plain halving without the contrast change of AtlasAlphaTexel: alpha channels of 22 and colour
// channels 22, 10 and 4 give 0xBB52. Alpha above 0 keeps at least 1.
uint16_t AlphaPageTexel(uint16_t colour, uint16_t alpha) {
  if (alpha == 0) return 0;
  const int32_t grey = (((alpha >> 10) & 31) + ((alpha >> 5) & 31) + (alpha & 31)) / 3;
  int32_t a = grey / 2;
  if (a == 0) a = 1;
  int32_t rgb = ((((colour >> 10) & 31) / 2) << 8) | ((((colour >> 5) & 31) / 2) << 4) | ((colour & 31) / 2);
  // No visible texel may equal the key.
  if (rgb == 0) rgb = 1;
  return static_cast<uint16_t>((a << 12) | rgb);
}

int32_t OpaquePageFormat() { return gTextureFormat == 1 ? OS_GFX_FORMAT_1555 : OS_GFX_FORMAT_565; }

// Wipes the whole record, so the caller must fill in key, source size and the rest afterwards. The
// surface marks it as taken at once, and a tiled atlas can therefore call this repeatedly and get
// a different record each time.
int32_t TakeTextureRecord(int32_t pageW, int32_t pageH, int32_t format) {
  for (int32_t i = 0; i < TEXTURE_RECORDS; ++i) {
    if (!IsFree(gTextures[i])) continue;
    TextureRecord& r = gTextures[i];
    r = TextureRecord{};
    r.pageWidth = pageW, r.pageHeight = pageH;
    if (!MakeSurface(r, pageW, pageH, format)) ShowMessageBox("could not create object texture..");
    return i;
  }
  ShowMessageBox("No more Texture pages available.");
  return -1;
}

void UploadTextureSurface(int32_t index) {
  if (index < 0 || index >= TEXTURE_RECORDS) return;
  TextureRecord& r = gTextures[index];
  if (r.surface && r.texture) gGfx3dBackend->uploadTexture(r.texture, r.pageWidth, r.pageHeight, r.format, r.surface);
}

// The surface decides, so a page with only saved pixels is not live until it is recreated.
TextureRecord* LiveTexture(int32_t handle) {
  if (handle < 1 || handle > TEXTURE_RECORDS) return nullptr;
  TextureRecord& r = gTextures[handle - 1];
  return r.surface ? &r : nullptr;
}

int32_t CreateTexturePage(const char* name, const uint16_t* pixels, int32_t w, int32_t h, int32_t handle) {
  if (!ValidImage(pixels, w, h)) return 0;
  if (handle > 0) {
    // A refill takes an image of the size its page was made for.
    TextureRecord* r = LiveTexture(handle);
    // A refused refill also returns the handle, so the result does not tell whether the pixels
    // changed. Alpha pages are refused because their texels have another layout.
    if (!r || r->alpha || w != r->sourceWidth || h != r->sourceHeight) return handle;
    FillOpaque(*r, pixels, w, h);
    UploadTextureSurface(handle - 1);
    return handle;
  }
  int32_t pageW, pageH;
  TexturePageSize(w, h, &pageW, &pageH);
  for (int32_t i = 0; i < TEXTURE_RECORDS; ++i) {
    if (!IsFree(gTextures[i])) continue;
    TextureRecord& r = gTextures[i];
    // The address serves as the key for FindTextureByKey; the pixels themselves are copied into
    // the surface below.
    ResetRecord(r, reinterpret_cast<uintptr_t>(pixels), w, h, pageW, pageH);
    if (!MakeSurface(r, pageW, pageH, OpaquePageFormat()))
      ShowMessageBox("could not create %s texture..", name ? name : "");
    FillOpaque(r, pixels, w, h);
    UploadTextureSurface(i);
    return i + 1;
  }
  ShowMessageBox("No more Texture pages available.");
  return 0;
}

int32_t CreateAlphaTexturePage(const uint16_t* colour, const uint16_t* alpha, int32_t w, int32_t h, int32_t handle) {
  if (!ValidImage(colour, w, h) || alpha == nullptr) return 0;
  if (handle > 0) {
    TextureRecord* r = LiveTexture(handle);
    if (!r || !r->alpha || w != r->sourceWidth || h != r->sourceHeight) return handle;
    FillAlpha(*r, colour, alpha, w, h);
    UploadTextureSurface(handle - 1);
    return handle;
  }
  int32_t pageW, pageH;
  TexturePageSize(w, h, &pageW, &pageH);
  for (int32_t i = 0; i < TEXTURE_RECORDS; ++i) {
    if (!IsFree(gTextures[i])) continue;
    TextureRecord& r = gTextures[i];
    ResetRecord(r, reinterpret_cast<uintptr_t>(colour), w, h, pageW, pageH);
    // Must follow ResetRecord, which clears it. Refills and RecreateTexturePage read this flag to
    // choose the texel format.
    r.alpha = 1;
    if (!MakeSurface(r, pageW, pageH, OS_GFX_FORMAT_4444)) ShowMessageBox("could not create alpha object texture..");
    FillAlpha(r, colour, alpha, w, h);
    UploadTextureSurface(i);
    return i + 1;
  }
  ShowMessageBox("No more Texture pages available.");
  return 0;
}

// For a tiled atlas, pass the main page's handle: only that record has tile counts, and the others
// are reached through its list. Entry 0 is the record itself and is already done, as are entries
// that fell back on it.
void ReleaseTextureSurfaces(int32_t handle) {
  if (handle < 1 || handle > TEXTURE_RECORDS) return;
  TextureRecord& r = gTextures[handle - 1];
  DropSurface(r);
  const int32_t n = r.tilesAcross * r.tilesDown;
  for (int32_t k = 1; k < n && k < TEXTURE_TILES; ++k) {
    const int32_t t = r.tiles[k];
    if (t >= 0 && t < TEXTURE_RECORDS && t != handle - 1) DropSurface(gTextures[t]);
  }
}

// Drops the saved copies as well, which is what makes the records free again;
// ReleaseTextureSurfaces alone keeps a saved page reserved.
void ReleaseTexture(int32_t handle) {
  if (handle < 1 || handle > TEXTURE_RECORDS) return;
  TextureRecord& r = gTextures[handle - 1];
  DropSaved(r);
  const int32_t n = r.tilesAcross * r.tilesDown;
  for (int32_t k = 1; k < n && k < TEXTURE_TILES; ++k) {
    const int32_t t = r.tiles[k];
    if (t >= 0 && t < TEXTURE_RECORDS && t != handle - 1) DropSaved(gTextures[t]);
  }
  ReleaseTextureSurfaces(handle);
}

void ReleaseAllTextures() { ReleaseAllWith(ReleaseTexture); }

void ReleaseAllTextureSurfaces() { ReleaseAllWith(ReleaseTextureSurfaces); }

void ReleaseAllTexturesNow() {
  for (int32_t h = 1; h <= TEXTURE_RECORDS; ++h) ReleaseTexture(h);
  ResetTriangleQueue();
}

void ClearTextureTable() {
  std::memset(gTextures, 0, sizeof gTextures);
  gTexturesSaved = 0;
}

// Returns a record index, not a handle. If the key is in live record 3 and released record 7, the
// search passes 7 and returns 3; with no live match, the highest released one is returned.
int32_t FindTextureByKey(uintptr_t key) {
  int32_t released = -1;
  for (int32_t i = TEXTURE_RECORDS - 1; i >= 0; --i) {
    if (gTextures[i].key != key) continue;
    if (gTextures[i].surface) return i;
    if (released < 0) released = i;
  }
  return released;
}

// The caller owns the copy; in a record's savedPixels it is freed by DropSaved.
uint16_t* SaveTexturePixels(int32_t index) {
  if (index < 0 || index >= TEXTURE_RECORDS || !gTextures[index].surface) return nullptr;
  const TextureRecord& r = gTextures[index];
  const int32_t bytes = r.pageWidth * r.pageHeight * 2;
  auto* copy = static_cast<uint16_t*>(HeapAllocate(bytes));
  std::memcpy(copy, r.surface, static_cast<size_t>(bytes));
  return copy;
}

// The flag makes further calls do nothing until RecreateSavedTextures clears it. With no live
// surface it is not set at all. The surfaces stay in place here; releasing them is a separate
// step.
void SaveAllTextures() {
  if (gTexturesSaved || !gHardware3D) return;
  bool any = false;
  for (const TextureRecord& r : gTextures) any = any || r.surface != nullptr;
  if (!any) return;
  ResetTriangleQueue();
  gTexturesSaved = 1;
  for (int32_t i = 0; i < TEXTURE_RECORDS; ++i)
    if (gTextures[i].surface && !gTextures[i].savedPixels) gTextures[i].savedPixels = SaveTexturePixels(i);
}

void RecreateTexturePage(int32_t index) {
  if (index < 0 || index >= TEXTURE_RECORDS) return;
  // Expects the old surface to be dropped already, since MakeSurface overwrites both the pointer
  // and the texture. The page size must be unchanged since saving, because the copy below uses it
  // for both buffers.
  TextureRecord& r = gTextures[index];
  if (!r.savedPixels) return;
  // Opaque pages keep the texel format they were saved in: a device that
  // chose another format gets them in the saved one.
  const int32_t format = r.alpha ? OS_GFX_FORMAT_4444 : r.format ? r.format : OpaquePageFormat();
  if (!MakeSurface(r, r.pageWidth, r.pageHeight, format)) ShowMessageBox("could not create object texture..");
  std::memcpy(r.surface, r.savedPixels, static_cast<size_t>(r.pageWidth) * r.pageHeight * 2);
  UploadTextureSurface(index);
}

void RecreateSavedTextures() {
  for (int32_t i = 0; i < TEXTURE_RECORDS; ++i) {
    TextureRecord& r = gTextures[i];
    if (!r.savedPixels) continue;
    // The order is fixed: free the old surface, rebuild from the saved pixels, then free those.
    // Without hardware 3D nothing is rebuilt, and dropping the saved pixels frees the record, so
    // its handle stops being live.
    DropSurface(r);
    if (gHardware3D) RecreateTexturePage(i);
    DropSaved(r);
  }
  gTexturesSaved = 0;
}

int32_t CountLiveTexturePages() {
  int32_t n = 0;
  for (const TextureRecord& r : gTextures) n += r.surface ? 1 : 0;
  return n;
}

// Counts two bytes per surface texel, 131072 for a 256 x 256 page, including pages for which the
// device made no texture.
uint32_t GetTextureMemoryInUse() {
  uint32_t sum = 0;
  for (const TextureRecord& r : gTextures)
    if (r.surface) sum += static_cast<uint32_t>(r.pageWidth * r.pageHeight * 2);
  return sum;
}

// Gives the page's size, which can differ from the image's, or 0 x 0 for a handle that is not
// live.
void GetTexturePageSize(int32_t handle, int32_t* width, int32_t* height) {
  const TextureRecord* r = LiveTexture(handle);
  *width = r ? r->pageWidth : 0;
  *height = r ? r->pageHeight : 0;
}
