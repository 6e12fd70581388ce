/*
 * Builds a small model in code, writes it as a BSE file, and brings the global model store and the
 * software drawing state to a known start. Tests write the model, load it through the store and
 * reset the store before and after. The drawing canvas sets its globals in the constructor and
 * lets go of the target in the destructor, so its lifetime must enclose the draw calls.
 */
#include "render/model_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "formats/image_writers.h"
#include "platform/graphics/cammo.h"
#include "platform/device3d.h"
#include "platform/graphics/render_target.h"
#include "render/depth_layers.h"
#include "render/model_draw.h"
#include "render/model_records.h"
#include "render/model_lines.h"
#include "render/model_slots.h"
#include "render/soft_target.h"
#include "render/texture_keys.h"
#include "render/view_transform.h"

BseModel TestTetrahedron(bool animated) {
  BseModel m;
  m.vertices = {0, 0, -10, 10, 0, 0, -5, 8, 0, -5, -8, 0};
  const int32_t faces[4][3] = {{0, 2, 1}, {0, 3, 2}, {0, 1, 3}, {1, 2, 3}};
  for (int32_t i = 0; i < 4; ++i) {
    // Corners are stored as offsets into the flat vertex array, three floats each: vertex 2
    // becomes 6. With the five words that follow, a face takes eight entries.
    for (int32_t k : faces[i]) m.polygons.push_back(k * 3);
    m.polygons.insert(m.polygons.end(), {7 + i, 99, 42, 100 + i, 0x5EED0000 + i});
    for (int32_t k = 0; k < 9; ++k) m.colours.push_back(static_cast<uint8_t>(20 * i + k));
    for (int32_t k = 0; k < 6; ++k) m.uvs.push_back(0.1f * static_cast<float>(k) + 0.01f * static_cast<float>(i));
    m.flags.push_back(i == 3 ? 0x02u : 0x01u);
  }
  m.scale = 1.35f;
  if (animated) {
    m.frameCount = 2;
    // Frame 0 equals the base mesh and frame 1 doubles it, so an x of 10 becomes 20.
    for (int32_t f = 0; f < 2; ++f)
      for (float c : m.vertices) m.keyframes.push_back(c * static_cast<float>(f + 1));
    for (int32_t f = 0; f < 2; ++f)
      for (size_t k = 0; k < m.uvs.size(); ++k) m.animatedUvs.push_back(m.uvs[k] + 0.5f * static_cast<float>(f));
  }
  return m;
}

void WriteTestModel(const std::string& path, bool animated) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::string error;
  // A failure returns from this function only; the calling test runs on.
  ASSERT_TRUE(WriteBseFile(path, TestTetrahedron(animated), &error)) << error;
}

// The slots are released before the table is zeroed, because zeroing first would lose the pointers
// to the blocks they own.
void ResetModelStoreForTest() {
  for (int32_t s = 0; s < MODEL_SLOTS; ++s) ReleaseModelSlot(s);
  ReleaseShadowTextures();
  ReleaseAllTextureKeys();
  ReleaseKeyframeBlocks();
  std::memset(gModelSlots, 0, sizeof gModelSlots);
  gDepthBucketsDirty = 1;
}

std::vector<uint8_t> ReadTestFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void LoadTeamPattern0() {
  SetCammoTextureNames("data\\models\\cammo0.tga", "data\\models\\nocompanion.tga", 0);
  LoadCammoTexture(0);
}

void UnloadTeamPattern() {
  SetCammoTextureNames("", "", 0);
  LoadCammoTexture(0);
}

SoftwareModelCanvas::SoftwareModelCanvas(uint16_t* pixels, int32_t width, int32_t height)
    : savedClip_(gClipRect) {
  SetSoftwareRenderTarget(pixels, width, height);
  gClipRect = {0, 0, width, height};
  gHardware3D = 0;
  SetZBufferEnabled(1);
  ResetFrameDepth();
  gRetransformModels = 1;
  gShadowsEnabled = 1;
}

// Only the clip gets its earlier value back; the target becomes null and the depth buffer is
// switched off, so two canvases must not be alive together.
SoftwareModelCanvas::~SoftwareModelCanvas() {
  gShadowCaster = 0;
  gClipRect = savedClip_;
  SetZBufferEnabled(0);
  ResetFrameDepth();
  SetSoftwareRenderTarget(nullptr, 0, 0);
}
