// The software rasterizer on screen polygons made of arbitrary bytes: corner
// positions, depths, texel coordinates, colours, flags and the clip
// rectangle as a model file or a bad transform could leave them.
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "platform/device3d.h"
#include "../../src/platform/graphics/render_target.h"
#include "render/depth_layers.h"
#include "render/rasterizer.h"
#include "render/soft_target.h"
#include "render/texture_keys.h"

namespace {

constexpr int32_t kW = 64, kH = 48;
std::vector<uint16_t> gTarget(kW * kH);
std::vector<uint16_t> gTexture(128 * 8, 0x1234);
uint32_t gKey;

using RasterFn = void (*)(const PolygonRecord*, int32_t);
// Indexed by the first input byte modulo 8, so 10 picks RasterShadedZ; reordering the list changes
// what saved inputs exercise.
const RasterFn kMembers[] = {RasterTexturedZ, RasterTexturedShadedZ, RasterShadedZ, RasterFlatZ,
                             RasterFlat,      RasterShaded,          RasterTextured, RasterTexturedShaded};

// Advances data and size past what it takes. When fewer bytes are left than T needs, the rest of
// the value stays zero, so an input of any length, even empty, fills a whole polygon.
template <typename T>
T Take(const uint8_t*& data, size_t& size) {
  T v{};
  size_t n = size < sizeof v ? size : sizeof v;
  std::memcpy(&v, data, n);
  data += n;
  size -= n;
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFuzzProcess();
  SetSoftwareRenderTarget(gTarget.data(), kW, kH);
  gHardware3D = 0;
  SetZBufferEnabled(1);
  ResetFrameDepth();
  gKey = RegisterTextureKey(gTexture.data(), 128, 8);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint8_t member = Take<uint8_t>(data, size);
  int8_t shadow = Take<int8_t>(data, size);
  // Left and top span -128 to 127, right and bottom 0 to 255, so the rectangle can be inverted or
  // reach outside the 64 x 48 target.
  gClipRect.left = Take<int8_t>(data, size);
  gClipRect.top = Take<int8_t>(data, size);
  gClipRect.right = Take<uint8_t>(data, size);
  gClipRect.bottom = Take<uint8_t>(data, size);
  gSoftShadeBase = Take<int8_t>(data, size);
  PolygonRecord p{};
  p.countAndStep = Take<uint8_t>(data, size);
  p.flags = Take<uint16_t>(data, size);
  p.textureHeight = Take<uint16_t>(data, size);
  // An odd byte selects the registered texture; an even one takes four more bytes as an arbitrary
  // key, which shifts every later field by four.
  p.textureKey = (Take<uint8_t>(data, size) & 1) ? gKey : Take<uint32_t>(data, size);
  for (int32_t i = 0; i < 3; ++i) {
    // Raw bit patterns, so NaN, infinities and huge coordinates occur too.
    p.screenX[i] = Take<float>(data, size);
    p.screenY[i] = Take<float>(data, size);
    p.screenZ[i] = Take<float>(data, size);
    p.u[i] = Take<int32_t>(data, size);
    p.v[i] = Take<int32_t>(data, size);
    p.red[i] = Take<int16_t>(data, size);
    p.green[i] = Take<int16_t>(data, size);
    p.blue[i] = Take<int16_t>(data, size);
  }
  ResetFrameDepth();
  kMembers[member % 8](&p, shadow);
  // The tables are empty again after every triangle.
  for (int32_t row = 0; row < EDGE_TABLE_ROWS; ++row) {
    // A row left filled would leak into the next triangle, so it is turned into a crash here, at
    // the input that caused it.
    if (gLeftEdges[row].x != EDGE_ROW_EMPTY || gRightEdges[row].x != EDGE_ROW_EMPTY) __builtin_trap();
  }
  gSoftShadeBase = 0;
  return 0;
}
