/*
 * Draws images and the border frame into the 16-bit render target and writes matching depth values
 * into a parallel mask. A drawing function first opens a StampScope, which points the cursor at
 * the mask; StampBounds then reads that cursor to learn whether stamps may be written and how far
 * they may reach, so the scope has to come first. Pixels and stamps are clipped separately, and
 * drawing goes on when there is no mask. A stamp overwrites the old value without comparing
 * depths, so the last one drawn stays. Uploading leaves the mask as it is; ClearZMask resets it in
 * a separate step.
 */
#include "render/z_mask.h"

#include "platform/graphics/blitters.h"
#include "platform/display.h"
#include "platform/memory.h"
#include "platform/graphics/render_target.h"
#include "platform/graphics/targa.h"

int32_t gHasZBuffer;
uint16_t* gZMask;
int32_t gZMaskWidth, gZMaskHeight;
uint16_t* gZMaskTarget;
uint16_t* gZMaskRow;
int32_t gZMaskPitch;

namespace {

constexpr const char* kBorderFile = "data\\tgas\\border.tga";
constexpr int32_t kQuarter = 16;

// Set only when BeginZMaskDrawing found a mask to point at; while it is set, further opens return
// early.
bool gBracketOpen = false;
// Filled by the first border box that needs it and kept until FreeZMask.
ImageRecord gBorderImage = {};

// Opens the bracket for one blit unless a caller holds it open; closes it
// again only when it opened it.
class StampScope {
 public:
  // opened_ is initialised before the body runs, so it records whether a bracket was open before
  // this scope. An inner scope gets false and leaves the outer bracket open when it ends.
  StampScope() : opened_(!gBracketOpen) { BeginZMaskDrawing(); }
  ~StampScope() {
    if (opened_) EndZMaskDrawing();
  }
  StampScope(const StampScope&) = delete;
  StampScope& operator=(const StampScope&) = delete;

 private:
  bool opened_;
};

// The area stamps may reach: the render target's, and never past the mask
// (a target redirected to a larger image must not carry stamps out of it).
struct StampArea {
  int32_t width, height;
};
bool StampBounds(StampArea* a) {
  // A null cursor means stamping is off, which callers treat as nothing to stamp and not as an
  // error.
  if (gZMaskRow == nullptr) return false;
  const RenderTarget& t = SyncRenderTarget();
  // The target's pitch serves as its width here, since rows are addressed by pitch.
  a->width = t.pitch < gZMaskPitch ? t.pitch : gZMaskPitch;
  a->height = t.height < gZMaskHeight ? t.height : gZMaskHeight;
  return a->width > 0 && a->height > 0;
}

inline void Stamp(const StampArea& a, int64_t x, int64_t y, uint16_t value) {
  if (x < 0 || y < 0 || x >= a.width || y >= a.height) return;
  gZMaskRow[y * gZMaskPitch + x] = value;
}

// Stamps where the image has a non-key pixel (keyed) or everywhere (opaque),
// over the image placed at (x, y).
void StampImage(const ImageRecord* image, int32_t x, int32_t y, bool keyed, uint16_t value) {
  StampArea a;
  if (image == nullptr || image->pixels == nullptr || !StampBounds(&a)) return;
  // The edges are 64-bit so that a position near the int32 limit plus the image size cannot
  // overflow.
  int64_t x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
  int64_t x1 = static_cast<int64_t>(x) + image->width, y1 = static_cast<int64_t>(y) + image->height;
  if (x1 > a.width) x1 = a.width;
  if (y1 > a.height) y1 = a.height;
  for (int64_t py = y0; py < y1; ++py) {
    // Source rows and columns are measured from the unclipped corner, so a cut edge skips source
    // pixels: with x = -5 the first stamped column is 0 and it tests src[5].
    const uint16_t* src = image->pixels + (py - y) * image->width;
    uint16_t* row = gZMaskRow + py * gZMaskPitch;
    for (int64_t px = x0; px < x1; ++px) {
      if (!keyed || src[px - x] != image->keyColour) row[px] = value;
    }
  }
}

struct ClipBox {
  int32_t left, top, right, bottom;
  uint16_t* pixels;
  int32_t pitch;
};
bool ClipBoxOfTarget(ClipBox* b) {
  const RenderTarget& t = SyncRenderTarget();
  if (t.pixels == nullptr || t.pitch <= 0 || t.height <= 0) return false;
  b->pixels = t.pixels;
  b->pitch = t.pitch;
  // The clip rectangle may reach outside the target, so each side is held to it. Right and bottom
  // are exclusive, and an empty result returns false.
  b->left = gClipRect.left < 0 ? 0 : gClipRect.left;
  b->top = gClipRect.top < 0 ? 0 : gClipRect.top;
  b->right = gClipRect.right > t.pitch ? t.pitch : gClipRect.right;
  b->bottom = gClipRect.bottom > t.height ? t.height : gClipRect.bottom;
  return b->left < b->right && b->top < b->bottom;
}

// A scaled keyed blit with fixed-point steps of the given shift, each drawn
// pixel passed through colour() and stamped with the depth base.
template <typename Colour>
void ScaledWithDepth(ImageRecord* image, int32_t x, int32_t y, int32_t w, int32_t h, int32_t shift, Colour colour) {
  if (image == nullptr || image->pixels == nullptr || image->width == 0 || image->height == 0 || w <= 0 || h <= 0) {
    return;
  }
  ClipBox b;
  if (!ClipBoxOfTarget(&b)) return;
  // Must precede StampBounds, which would otherwise see the cursor as it was before this blit.
  StampScope scope;
  StampArea area{};
  bool stamping = StampBounds(&area);
  const uint16_t stamp = DepthBaseStamp();
  // Source pixels per drawn pixel in fixed point. With shift 12, a 64-wide image drawn 128 wide
  // steps 2048, half a pixel, so each source column is drawn twice. The division rounds down,
  // which keeps the last sample inside the image.
  const int64_t xStep = (static_cast<int64_t>(image->width) << shift) / w;
  const int64_t yStep = (static_cast<int64_t>(image->height) << shift) / h;
  int64_t dx0 = x, dy0 = y, dx1 = static_cast<int64_t>(x) + w, dy1 = static_cast<int64_t>(y) + h;
  // A left or top cut starts the source that many steps in.
  int64_t fx0 = 0, fy = 0;
  if (dx0 < b.left) {
    // With that step of 2048, x = -10 and a clip edge at 0, the source starts at 10 * 2048 =
    // 20480, which is column 5. Without this the sprite would slide along the clip edge instead of
    // being cut by it.
    fx0 = (b.left - dx0) * xStep;
    dx0 = b.left;
  }
  if (dy0 < b.top) {
    fy = (b.top - dy0) * yStep;
    dy0 = b.top;
  }
  if (dx1 > b.right) dx1 = b.right;
  if (dy1 > b.bottom) dy1 = b.bottom;
  // The key loses its top bit just as the pixels do, or a key with that bit set would never match.
  const uint16_t key = image->keyColour & 0x7FFF;
  for (int64_t py = dy0; py < dy1; ++py, fy += yStep) {
    int64_t sy = fy >> shift;
    if (sy >= image->height) break;
    const uint16_t* src = image->pixels + sy * image->width;
    uint16_t* d = b.pixels + py * b.pitch;
    int64_t fx = fx0;
    for (int64_t px = dx0; px < dx1; ++px, fx += xStep) {
      int64_t sx = fx >> shift;
      if (sx >= image->width) break;
      uint16_t p = src[sx] & 0x7FFF;
      // A key pixel leaves both the target and the mask alone, so the depth already stamped behind
      // a hole in the sprite stays.
      if (p == key) continue;
      d[px] = colour(p);
      if (stamping) Stamp(area, px, py, stamp);
    }
  }
}

// Holds what the corner and edge loops share: the whole target as clip box, the stamp area and the
// picture. Its clip box starts at 0, so pitch and bottom are the only far limits that Put needs.
struct BorderPainter {
  ClipBox t;
  StampArea area;
  bool stamping;
  const ImageRecord* image;

  void Put(int64_t x, int64_t y, int32_t sx, int32_t sy) const {
    uint16_t p = image->pixels[sy * image->width + sx];
    if (p == image->keyColour) return;
    // The target and the mask are tested apart because the mask may be smaller than the target; a
    // pixel past the mask is still drawn.
    if (x >= 0 && y >= 0 && x < t.pitch && y < t.bottom) t.pixels[y * t.pitch + x] = p;
    if (stamping) Stamp(area, x, y, ZMASK_INTERFACE);
  }
  void Quarter(int64_t x, int64_t y, int32_t sx0, int32_t sy0) const {
    for (int32_t r = 0; r < kQuarter; ++r)
      for (int32_t c = 0; c < kQuarter; ++c) Put(x + c, y + r, sx0 + c, sy0 + r);
  }
};

}  // namespace

uint16_t DepthBaseStamp() {
  // Truncated, not rounded: a base of 0.5 gives 32767.5 and so 32767. The negated test below also
  // sends a NaN to 1.
  float v = gDepthBase * 65535.0f;
  // Held to 1..0xFFFF: a base past 0 would otherwise wrap to a far stamp.
  if (!(v >= 1.0f)) return 1;
  // Tested before the cast, because a float too large for the integer type has no defined
  // conversion.
  if (v >= 65535.0f) return 0xFFFF;
  return static_cast<uint16_t>(static_cast<int32_t>(v));
}

void AllocateZMask(int32_t width, int32_t height) {
  // The old mask goes first and every pointer and size is reset, so a size of zero or less leaves
  // a complete "no mask" state. FreeZMask relies on this by asking for 0 x 0.
  FreeMemory(gZMask);
  gZMask = nullptr;
  gZMaskWidth = gZMaskHeight = 0;
  gZMaskTarget = gZMaskRow = nullptr;
  gZMaskPitch = 0;
  gBracketOpen = false;
  if (width <= 0 || height <= 0) return;
  // The caller's tag is put back right after the allocation, so its later allocations are not
  // marked permanent.
  uint32_t saved = GetAllocTag();
  SetAllocTag(ALLOC_TAG_PERMANENT);
  gZMask = static_cast<uint16_t*>(AllocateMemory(static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 2u));
  SetAllocTag(saved);
  gZMaskWidth = width;
  gZMaskHeight = height;
  // Comes last because the fill length is taken from the two sizes just set.
  ClearZMask();
}

void FreeZMask() {
  AllocateZMask(0, 0);
  gHasZBuffer = 0;
  FreeMemory(gBorderImage.pixels);
  gBorderImage = {};
}

void CreateZBuffer() {
  gHasZBuffer = DeviceCreateDepthBuffer(gScreenWidth, gScreenHeight) ? 1 : 0;
  if (gHasZBuffer) AllocateZMask(gScreenWidth, gScreenHeight);
}

void ClearZMask() {
  if (gZMask) FillWords(gZMask, ZMASK_CLEAR, gZMaskWidth * gZMaskHeight);
}

void UploadZMask() {
  if (gZMask && gHasZBuffer && gHardware3D) DeviceUploadDepth(gZMask, gZMaskWidth, gZMaskHeight);
}

void BeginZMaskDrawing() {
  if (gBracketOpen) return;
  // Without a mask or hardware 3D the cursor becomes null and the flag stays false, so StampBounds
  // fails and only the plain drawing happens.
  if (gZMask && gHardware3D) {
    gZMaskTarget = gZMaskRow = gZMask;
    gZMaskPitch = gZMaskWidth;
    gBracketOpen = true;
  } else {
    gZMaskTarget = gZMaskRow = nullptr;
    gZMaskPitch = 0;
  }
}

void EndZMaskDrawing() { gBracketOpen = false; }

void BlitImageWithZMask(ImageRecord* image, int32_t x, int32_t y) {
  StampScope scope;
  BlitImage(image, x, y);
  // Opaque: the whole image rectangle is stamped, key-coloured pixels included.
  StampImage(image, x, y, false, ZMASK_INTERFACE);
}

void BlitImageKeyedWithZMask(ImageRecord* image, int32_t x, int32_t y) {
  StampScope scope;
  BlitImageKeyed(image, x, y);
  // Keyed: holes in the image keep their earlier depth, so what lies behind can still show through
  // them.
  StampImage(image, x, y, true, ZMASK_INTERFACE);
}

// Stamps a rectangle as interface without drawing a pixel, for an area whose picture is drawn by
// other means.
void ReserveZMaskRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  StampScope scope;
  StampArea a;
  if (w <= 0 || h <= 0 || !StampBounds(&a)) return;
  int64_t x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
  int64_t x1 = static_cast<int64_t>(x) + w, y1 = static_cast<int64_t>(y) + h;
  if (x1 > a.width) x1 = a.width;
  if (y1 > a.height) y1 = a.height;
  for (int64_t py = y0; py < y1; ++py) {
    for (int64_t px = x0; px < x1; ++px) gZMaskRow[py * gZMaskPitch + px] = ZMASK_INTERFACE;
  }
}

void DrawBorderBoxWithZMask(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (!gBorderImage.pixels) LoadTarga(kBorderFile, &gBorderImage);
  // A picture smaller than the frame's quarters would be read past its end.
  if (!gBorderImage.pixels || gBorderImage.width < 2 * kQuarter || gBorderImage.height < 2 * kQuarter) return;
  StampScope scope;
  BorderPainter p{};
  p.image = &gBorderImage;
  const RenderTarget& t = SyncRenderTarget();
  if (t.pixels == nullptr) return;
  // The whole target is the limit here; unlike the scaled sprites, the frame is not cut by
  // gClipRect.
  p.t = {0, 0, t.pitch, t.height, t.pixels, t.pitch};
  p.stamping = StampBounds(&p.area);
  // Each 16-pixel corner is centred on a corner of the box, 8 pixels outside and 8 inside. For x =
  // 100 and w = 200 the left corners cover columns 92 to 107 and the right ones 292 to 307.
  const int64_t left = static_cast<int64_t>(x) - 8, top = static_cast<int64_t>(y) - 8;
  const int64_t right = static_cast<int64_t>(x) + w - 8, bottom = static_cast<int64_t>(y) + h - 8;
  p.Quarter(left, top, 0, 0);
  p.Quarter(right, top, kQuarter, 0);
  p.Quarter(left, bottom, 0, kQuarter);
  p.Quarter(right, bottom, kQuarter, kQuarter);
  // The sides repeat source row 16 between the corners. For h = 100 that is 84 rows, y + 8 to y +
  // 91, and the bottom corners start at y + 92. A height of 16 or less has no side rows.
  for (int64_t r = 0; r < static_cast<int64_t>(h) - 16; ++r) {
    for (int32_t c = 0; c < kQuarter; ++c) {
      p.Put(left + c, y + 8 + r, c, kQuarter);
      p.Put(right + c, y + 8 + r, kQuarter + c, kQuarter);
    }
  }
  // The top and bottom edges run w - 8 columns from x + 8, so their last eight
  // columns lie over the right-hand corners, as the frame has always been drawn.
  for (int64_t c = 0; c < static_cast<int64_t>(w) - 8; ++c) {
    for (int32_t r = 0; r < kQuarter; ++r) p.Put(x + 8 + c, top + r, kQuarter, r);
  }
  for (int64_t c = 0; c < static_cast<int64_t>(w) - 8; ++c) {
    for (int32_t r = 0; r < kQuarter; ++r) p.Put(x + 8 + c, bottom + r, kQuarter, kQuarter + r);
  }
}

void BlitImageScaledWithDepth(ImageRecord* image, int32_t x, int32_t y, int32_t w, int32_t h) {
  ScaledWithDepth(image, x, y, w, h, 12, [](uint16_t p) { return p; });
  // The position is recorded even when the sprite was clipped away entirely.
  if (image) {
    image->lastX = x;
    image->lastY = y;
  }
}

void BlitImageScaledTintedWithDepth(ImageRecord* image, int32_t x, int32_t y, int32_t w, int32_t h, int32_t dr,
                                    int32_t dg, int32_t db) {
  // Channels are held to five bits before packing, so one cannot spill into its neighbour. Red 31
  // with dr = -10 becomes 21, turning 0x7C00 into 0x5400.
  auto clamp = [](int32_t c) { return c < 0 ? 0 : (c > 31 ? 31 : c); };
  ScaledWithDepth(image, x, y, w, h, 8, [&](uint16_t p) {
    return static_cast<uint16_t>((clamp(((p >> 10) & 31) + dr) << 10) | (clamp(((p >> 5) & 31) + dg) << 5) |
                                 clamp((p & 31) + db));
  });
}
