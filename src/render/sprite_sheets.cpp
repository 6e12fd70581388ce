// Sprite-sheet atlases: a sprite animation packed once into texture pages,
// eight frames to a row, and its frames queued as screen rectangles.
#include <cstring>
#include <vector>

#include "platform/device3d.h"
#include "platform/display.h"
#include "platform/graphics/sprite_animation.h"
#include "platform/graphics/sprite_block.h"
#include "render/device3d_state.h"
#include "render/sprite_sheets.h"
#include "render/texture_pages.h"
#include "render/triangle_queue.h"

namespace {

constexpr int32_t kPage = 128;
constexpr int32_t kFramesPerRow = 8;

// Works for positive granules: 341 with a granule of 128 becomes 384, and 256 stays 256.
int32_t RoundUp(int32_t v, int32_t granule) { return (v + granule - 1) / granule * granule; }

// One atlas frame's colour and alpha pixels, W x H, from frames that may be
// of other sizes: what lies outside a frame reads as 0.
struct FramePixels {
  // ReadAtlasFrame fills both for kinds 2 and 3, and leaves alpha empty for kind 1.
  std::vector<uint16_t> colour, alpha;
};

// The result is W x H even when the frame has no pixels, so callers can index it without checking.
// A larger frame is cropped at the right and bottom. Source rows are fw apart and output rows W
// apart, which is why the copy goes pixel by pixel.
void ReadFrame(const uint8_t* block, uint32_t frame, int32_t W, int32_t H, std::vector<uint16_t>* out) {
  out->assign(static_cast<size_t>(W) * H, 0);
  const SpriteFrameView v = GetSpriteFrame(block, frame);
  const uint16_t* p = SpriteFramePixels(v);
  if (!p) return;
  const int32_t fw = static_cast<int32_t>(v.width), fh = static_cast<int32_t>(v.height);
  for (int32_t y = 0; y < H && y < fh; ++y)
    for (int32_t x = 0; x < W && x < fw; ++x) (*out)[static_cast<size_t>(y) * W + x] = p[static_cast<size_t>(y) * fw + x];
}

// Kind 2 stores colour and alpha in turn, so atlas frame 3 comes from block frames 6 and 7. Kind 3
// has one colour image, block frame 0, shared by all atlas frames, and frame 3 takes its alpha
// from block frame 4. For kind 1 block and atlas frames match one to one.
void ReadAtlasFrame(const uint8_t* block, int32_t kind, int32_t k, int32_t W, int32_t H, FramePixels* f) {
  if (kind == 2) {
    ReadFrame(block, static_cast<uint32_t>(2 * k), W, H, &f->colour);
    ReadFrame(block, static_cast<uint32_t>(2 * k + 1), W, H, &f->alpha);
  } else if (kind == 3) {
    ReadFrame(block, 0, W, H, &f->colour);
    ReadFrame(block, static_cast<uint32_t>(k + 1), W, H, &f->alpha);
  } else {
    ReadFrame(block, static_cast<uint32_t>(k), W, H, &f->colour);
    f->alpha.clear();
  }
}

// The key test has to come first: a black key then gives 0, while black in a sheet with another
// key gives 1 and stays distinct from the keyed-out texels. Both tests use the source value,
// before conversion to the page format.
uint16_t OpaqueSheetTexel(uint16_t p, uint16_t key) {
  if (p == key) return 0;
  if (p == 0) return 1;
  return gTextureFormat == 1 ? p : gRgb555To565[p];
}

// Converts one atlas frame in place into page texels (kind 1: opaque, the
// colour of the frame's first pixel the key; else A4R4G4B4).
void ConvertFrame(int32_t kind, FramePixels* f) {
  if (f->colour.empty()) return;
  if (kind == 1) {
    // Copied before the loop, because the loop's first step overwrites this pixel with 0.
    const uint16_t key = f->colour[0];
    for (uint16_t& p : f->colour) p = OpaqueSheetTexel(p, key);
    return;
  }
  // Both vectors are W x H from ReadFrame, so one index serves for colour and alpha.
  for (size_t i = 0; i < f->colour.size(); ++i) f->colour[i] = AtlasAlphaTexel(f->colour[i], f->alpha[i]);
}

// Turns block frames into atlas frames: 7 frames of kind 2 give 3, the odd one being left out, and
// 5 frames of kind 3 give 4 because the first is the shared colour.
int32_t AtlasFrames(int32_t kind, int32_t n) {
  if (kind == 2) return n / 2;
  if (kind == 3) return n > 0 ? n - 1 : 0;
  return n;
}

// Zero tile counts mark a single page, and QueueSpriteFrame picks its branch by them. BuildTiled
// sets them afterwards, on its main page only.
void FillCommon(TextureRecord& r, uintptr_t key, int32_t W, int32_t H, int32_t frames, int32_t kind) {
  r.key = key;
  r.frameWidth = W, r.frameHeight = H;
  r.frameCount = frames;
  r.alpha = kind == 1 ? 0 : 1;
  r.tilesAcross = r.tilesDown = 0;
  std::memset(r.tiles, 0, sizeof r.tiles);
}

// Shrinks or stretches each frame to fill its cell on one page. Nothing is taken from the texture
// table until the layout has proved usable, so the early return leaves no record behind.
int32_t BuildSinglePage(const uint8_t* block, int32_t kind, int32_t frames, int32_t W, int32_t H, int32_t limit) {
  // Must stay the same formula as in SinglePageLayout. A frame count that is a multiple of eight
  // gets one spare row: 16 frames make 3 rows.
  const int32_t rows = frames / kFramesPerRow + 1;
  AtlasLayout l = SinglePageLayout(W, H, frames, limit);
  if (l.cellWidth <= 0 || l.cellHeight <= 0) return 0;
  const int32_t format = kind == 1 ? OpaquePageFormat() : OS_GFX_FORMAT_4444;
  const int32_t index = TakeTextureRecord(l.pageWidth, l.pageHeight, format);
  if (index < 0) return 0;
  TextureRecord& r = gTextures[index];
  FillCommon(r, reinterpret_cast<uintptr_t>(block), W, H, frames, kind);
  r.sourceWidth = kFramesPerRow * W, r.sourceHeight = rows * H;
  r.pageWidth = l.pageWidth, r.pageHeight = l.pageHeight;
  r.cellWidth = static_cast<float>(l.cellWidth), r.cellHeight = static_cast<float>(l.cellHeight);
  FramePixels f;
  for (int32_t k = 0; k < frames; ++k) {
    ReadAtlasFrame(block, kind, k, W, H, &f);
    ConvertFrame(kind, &f);
    const int32_t ox = (k % kFramesPerRow) * l.cellWidth, oy = (k / kFramesPerRow) * l.cellHeight;
    for (int32_t y = 0; y < l.cellHeight && oy + y < l.pageHeight; ++y) {
      // Picks the nearest source row in hundredths. With a stepY of 200, page row 5 reads source
      // row 10; with 56 it reads row 2. The steps are rounded down, so the last row of a cell
      // still samples inside the frame.
      const int32_t sy = y * l.stepY / 100;
      if (sy >= H) continue;
      for (int32_t x = 0; x < l.cellWidth && ox + x < l.pageWidth; ++x) {
        const int32_t sx = x * l.stepX / 100;
        if (sx < W) r.surface[static_cast<size_t>(oy + y) * l.pageWidth + ox + x] = f.colour[static_cast<size_t>(sy) * W + sx];
      }
    }
  }
  UploadTextureSurface(index);
  return index + 1;
}

// Draws all frames unscaled on one sheet in memory, then cuts it into 128 x 128 pages. It relies
// on ChooseAtlasBuilder having turned away frames over 128 pixels and sheets of more than
// TEXTURE_TILES pages, since the tiles array below is indexed by page without a check.
int32_t BuildTiled(const uint8_t* block, int32_t kind, int32_t frames, int32_t W, int32_t H) {
  const AtlasLayout l = TiledLayout(W, H, frames);
  std::vector<uint16_t> sheet(static_cast<size_t>(l.sheetWidth) * l.sheetHeight, 0);
  FramePixels f;
  for (int32_t k = 0; k < frames; ++k) {
    ReadAtlasFrame(block, kind, k, W, H, &f);
    ConvertFrame(kind, &f);
    int32_t px, py;
    TiledFramePosition(l, k, &px, &py);
    for (int32_t y = 0; y < H && py + y < l.sheetHeight; ++y)
      for (int32_t x = 0; x < W && px + x < l.sheetWidth; ++x)
        sheet[static_cast<size_t>(py + y) * l.sheetWidth + px + x] = f.colour[static_cast<size_t>(y) * W + x];
  }
  const int32_t format = kind == 1 ? OpaquePageFormat() : OS_GFX_FORMAT_4444;
  const int32_t pages = l.tilesAcross * l.tilesDown;
  int32_t main = -1;
  int32_t tiles[TEXTURE_TILES] = {};
  for (int32_t p = 0; p < pages; ++p) {
    const int32_t index = TakeTextureRecord(kPage, kPage, format);
    tiles[p] = index;
    if (index < 0) continue;
    // The first page made stands for the whole atlas: its handle is the one returned, and drawing
    // and releasing reach the other pages through its tile list.
    if (main < 0) main = index;
    TextureRecord& r = gTextures[index];
    FillCommon(r, reinterpret_cast<uintptr_t>(block), W, H, frames, kind);
    r.sourceWidth = r.sourceHeight = kPage;
    r.pageWidth = r.pageHeight = kPage;
    r.cellWidth = l.cellWidthF, r.cellHeight = l.cellHeightF;
    r.tiles[0] = index;
    const int32_t tx = (p % l.tilesAcross) * kPage, ty = (p / l.tilesAcross) * kPage;
    // The sheet's sides are multiples of 128, so each page is a full block of it. Rows are copied
    // singly because the sheet is wider than a page, at two bytes a texel.
    for (int32_t y = 0; y < kPage; ++y)
      std::memcpy(r.surface + static_cast<size_t>(y) * kPage, sheet.data() + static_cast<size_t>(ty + y) * l.sheetWidth + tx,
                  kPage * 2);
    UploadTextureSurface(index);
  }
  if (main < 0) return 0;
  TextureRecord& m = gTextures[main];
  m.tilesAcross = l.tilesAcross, m.tilesDown = l.tilesDown;
  // A page that could not be made falls back on the main page.
  for (int32_t p = 0; p < pages; ++p) m.tiles[p] = tiles[p] >= 0 ? tiles[p] : main;
  return main + 1;
}

}  // namespace

// Reduces 5-bit channels to 4 bits, with more contrast than AlphaPageTexel: values above 20 are
// raised by 4 and colour values below 6 lowered by 2 before halving. Alpha channels of 22 become
// 26, then 13; colour channels 22, 10 and 4 become 13, 5 and 1; the texel is 0xDD51.
uint16_t AtlasAlphaTexel(uint16_t colour, uint16_t alpha) {
  if (alpha == 0) return 0;
  int32_t grey = (((alpha >> 10) & 31) + ((alpha >> 5) & 31) + (alpha & 31)) / 3;
  if (grey > 20) grey += 4;
  if (grey > 31) grey = 31;
  int32_t a = grey / 2;
  // A pixel whose alpha is not 0 keeps at least the faintest step, even when its average rounds
  // down to 0.
  if (a == 0) a = 1;
  int32_t rgb = 1;
  if (colour != 0) {
    int32_t n[3];
    const int32_t c[3] = {(colour >> 10) & 31, (colour >> 5) & 31, colour & 31};
    for (int32_t i = 0; i < 3; ++i) {
      int32_t v = c[i] > 20 ? c[i] + 4 : c[i] < 6 ? c[i] - 2 : c[i];
      v = v < 0 ? 0 : v > 31 ? 31 : v;
      n[i] = v / 2;
    }
    rgb = (n[0] << 8) | (n[1] << 4) | n[2];
    // Dark colours can round to nothing, for example channels of 1, 1, 1. They get the same lowest
    // blue as a black pixel, so a visible texel never has empty colour bits.
    if (rgb == 0) rgb = 1;
  }
  return static_cast<uint16_t>((a << 12) | rgb);
}

// Widens the cells so that a whole number of them spans a page and frames need not straddle an
// edge. For W = 40, three cells fit, each 42.67 wide; eight take 341 pixels, rounded up to 384, or
// 3 pages across. With H = 64 and 20 frames, 3 rows take 192 pixels, rounded up to 256, or 2 pages
// down.
AtlasLayout TiledLayout(int32_t W, int32_t H, int32_t frames) {
  AtlasLayout l{};
  // Sizes over 128 would make the integer divisions below give 0, and that 0 would then be a
  // divisor.
  if (W <= 0 || H <= 0 || W > kPage || H > kPage) return l;
  const int32_t rows = frames / kFramesPerRow + 1;
  l.cellWidthF = 128.0f / static_cast<float>(kPage / W);
  l.cellHeightF = 128.0f / static_cast<float>(kPage / H);
  l.sheetWidth = RoundUp(static_cast<int32_t>(8.0f * l.cellWidthF), kPage);
  l.sheetHeight = RoundUp(static_cast<int32_t>(static_cast<float>(rows) * l.cellHeightF), kPage);
  l.tilesAcross = l.sheetWidth / kPage;
  l.tilesDown = l.sheetHeight / kPage;
  return l;
}

// QueueSpriteFrame repeats this multiplication and truncation to find a frame again, so the two
// must change together.
void TiledFramePosition(const AtlasLayout& l, int32_t k, int32_t* x, int32_t* y) {
  *x = static_cast<int32_t>(static_cast<float>(k % kFramesPerRow) * l.cellWidthF);
  *y = static_cast<int32_t>(static_cast<float>(k / kFramesPerRow) * l.cellHeightF);
}

// For 20 frames of 64 x 48 and a limit of 256, the row needs 512 pixels and is cut to 256, while 3
// rows need 144 and are rounded up to 256. Cells are then 32 x 85 with steps of 200 and 56: width
// is halved and height stretched.
AtlasLayout SinglePageLayout(int32_t W, int32_t H, int32_t frames, int32_t limit) {
  AtlasLayout l{};
  if (W <= 0 || H <= 0) return l;
  const int32_t rows = frames / kFramesPerRow + 1;
  const int64_t pw = RoundUp(kFramesPerRow * W, kPage), ph = static_cast<int64_t>(rows) * H;
  l.pageWidth = static_cast<int32_t>(pw > limit ? limit : pw);
  const int64_t phr = (ph + kPage - 1) / kPage * kPage;
  l.pageHeight = static_cast<int32_t>(phr > limit ? limit : phr);
  l.cellWidth = l.pageWidth / kFramesPerRow;
  // Comes to 0 when there are more rows than page lines. The step then stays 0 too, and
  // BuildSinglePage gives up on such a layout.
  l.cellHeight = l.pageHeight / rows;
  if (l.cellWidth > 0) l.stepX = W * 100 / l.cellWidth;
  if (l.cellHeight > 0) l.stepY = H * 100 / l.cellHeight;
  return l;
}

// The order matters: tier 2 takes the small page whatever the frame size, and the size test must
// precede TiledLayout, whose all-zero answer for large frames would otherwise pass as few pages.
// Frames of 128 x 128 can be tiled up to 31 at a time (4 rows, 32 pages); 32 frames need 40 pages
// and go onto one page.
int32_t ChooseAtlasBuilder(int32_t tier, int32_t W, int32_t H, int32_t maxW, int32_t maxH, int32_t frames) {
  if (tier == 2) return 128;
  if (tier == 0 && (maxW >= 64 || maxH >= 64)) return 256;
  // Frames a 128-pixel page cannot hold, and sheets of more pages than the
  // tile list keeps, go onto one page too.
  if (W > kPage || H > kPage || maxW > kPage || maxH > kPage) return 256;
  const AtlasLayout l = TiledLayout(W, H, frames);
  if (l.tilesAcross * l.tilesDown > TEXTURE_TILES) return 256;
  return 0;
}

int32_t CreateSpriteSheetTexture(const void* animation, int32_t kind) {
  if (!animation) return 0;
  const auto* block = static_cast<const uint8_t*>(animation);
  // The helpers compare kind with 1, 2 and 3 in different ways, so other values are made 1 here,
  // before any of them runs.
  if (kind != 2 && kind != 3) kind = 1;
  const int32_t n = static_cast<int32_t>(AnimationFrameCount(block));
  const int32_t frames = AtlasFrames(kind, n);
  if (frames <= 0) return 0;
  const SpriteFrameView first = GetSpriteFrame(block, 0);
  const int32_t W = static_cast<int32_t>(first.width), H = static_cast<int32_t>(first.height);
  if (W <= 0 || H <= 0) return 0;
  // The builder is chosen once, from the largest frame, before packing.
  int32_t maxW = W, maxH = H;
  // Runs over the block's frames, alpha frames included, rather than the atlas's. The maximum only
  // affects the choice of builder; the atlas frame keeps the first frame's size.
  for (int32_t i = 0; i < n; ++i) {
    const SpriteFrameView v = GetSpriteFrame(block, static_cast<uint32_t>(i));
    if (static_cast<int32_t>(v.width) > maxW) maxW = static_cast<int32_t>(v.width);
    if (static_cast<int32_t>(v.height) > maxH) maxH = static_cast<int32_t>(v.height);
  }
  const int32_t limit = ChooseAtlasBuilder(gTextureMemoryTier, W, H, maxW, maxH, frames);
  if (limit > 0) return BuildSinglePage(block, kind, frames, W, H, limit);
  return BuildTiled(block, kind, frames, W, H);
}

// Finds the frame's rectangle on its page and queues it at x, y. The result is 0 when the texture
// is not live, the frame is negative or its tile lies outside the atlas.
int32_t QueueSpriteFrame(int32_t texture, float x, float y, float w, float h, int32_t frame) {
  const TextureRecord* r = LiveTexture(texture);
  if (!r || frame < 0) return 0;
  const int32_t column = frame % kFramesPerRow, row = frame / kFramesPerRow;
  int32_t index = texture - 1;
  float u0, v0, u1, v1, alpha = 1.0f;
  uint32_t flags = 0;
  if (r->tilesAcross > 0 || r->tilesDown > 0) {
    const int32_t ax = static_cast<int32_t>(static_cast<float>(column) * r->cellWidth);
    const int32_t ay = static_cast<int32_t>(static_cast<float>(row) * r->cellHeight);
    const int32_t tile = (ay / kPage) * r->tilesAcross + ax / kPage;
    if (tile < 0 || tile >= r->tilesAcross * r->tilesDown || tile >= TEXTURE_TILES) return 0;
    index = r->tiles[tile];
    // Position inside the page, where pixel 0 maps to 0 and pixel 127 to 1. With cells of 42.67
    // and 40-pixel frames, column 4 starts at 170: tile 1, pixel 42, so u runs from 42/127 to
    // 81/127. The frame's width is used, not the cell's, to leave out the gap beside it.
    const int32_t lx = ax % kPage, ly = ay % kPage;
    u0 = static_cast<float>(lx) / 127.0f, v0 = static_cast<float>(ly) / 127.0f;
    u1 = static_cast<float>(lx + r->frameWidth - 1) / 127.0f;
    v1 = static_cast<float>(ly + r->frameHeight - 1) / 127.0f;
    flags |= QUEUE_POINT_SAMPLED;
  } else {
    const int32_t px = static_cast<int32_t>(static_cast<float>(column) * r->cellWidth);
    const int32_t py = static_cast<int32_t>(static_cast<float>(row) * r->cellHeight);
    const float dw = static_cast<float>(r->pageWidth - 1), dh = static_cast<float>(r->pageHeight - 1);
    u0 = static_cast<float>(px) / dw, v0 = static_cast<float>(py) / dh;
    // Here the frame was scaled to fill its cell, so the cell's size sets the far edge: column 2
    // of 32-pixel cells on a 256 page covers 64/255 to 95/255.
    u1 = static_cast<float>(static_cast<int32_t>(r->cellWidth - 1.0f + static_cast<float>(px))) / dw;
    v1 = static_cast<float>(static_cast<int32_t>(r->cellHeight - 1.0f + static_cast<float>(py))) / dh;
    alpha = 0.7f;
  }
  // Asked only once the frame is known to be drawable. The factor applies to the branch's own
  // alpha, giving 0.15 for tiled atlases and 0.105 for single pages.
  if (TakeTranslucentQuadRequest()) {
    flags |= QUEUE_MODE_TRANSLUCENT;
    alpha *= 0.15f;
  }
  return QueueRectTriangles(index, x, y, w, h, u0, v0, u1, v1, alpha, flags);
}

int32_t GetSpriteFrameCount(int32_t handle) {
  const TextureRecord* r = LiveTexture(handle);
  return r ? r->frameCount : 0;
}

// In the animation's own pixels, not the cell size a single page may have scaled the frame to.
int32_t GetSpriteFrameWidth(int32_t handle) {
  const TextureRecord* r = LiveTexture(handle);
  return r ? r->frameWidth : 0;
}

int32_t GetSpriteFrameHeight(int32_t handle) {
  const TextureRecord* r = LiveTexture(handle);
  return r ? r->frameHeight : 0;
}
