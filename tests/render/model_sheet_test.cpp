// Every sample model drawn into one sheet for a person to look at: one column
// per model, the top row at heading 700 and the bottom row at heading 2500,
// each with its team pattern, face lighting and shadow, by the software
// rasterizer with the depth buffer. The sheet is written as model-sheet.tga in
// the folder the tests run in. The test checks that every model loads, draws a
// good part of its cell and stays inside it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/image_writers.h"
#include "platform/angles.h"
#include "platform/graphics/cammo.h"
#include "platform/device3d.h"
#include "platform/image_test_support.h"
#include "platform/graphics/render_target.h"
#include "platform/graphics/targa_writer.h"
#include "render/depth_layers.h"
#include "render/model_draw.h"
#include "render/model_slots.h"
#include "render/model_test_support.h"
#include "render/soft_target.h"
#include "render/view_transform.h"
#include "sample/sample_models.h"

namespace {

constexpr int32_t kCell = 160;
constexpr int32_t kRows = 2;
constexpr int32_t kHeadings[kRows] = {700, 2500};

struct Sheet {
  int32_t width = 0, height = 0;
  std::vector<uint16_t> px;
  uint16_t ground = MakePixel(9, 12, 6);
  uint16_t At(int32_t x, int32_t y) const { return px[static_cast<size_t>(y) * width + x]; }
};

// Draws the named models (a name followed by "+" draws the next one on the
// same spot: the tank and its turret) into a sheet.
Sheet DrawSheet(const std::vector<std::string>& cells, float zoom) {
  Sheet s;
  s.width = kCell * static_cast<int32_t>(cells.size());
  s.height = kCell * kRows;
  s.px.assign(static_cast<size_t>(s.width) * s.height, s.ground);
  ScratchFolder folder;
  std::string error;
  EXPECT_TRUE(WriteSampleModels(folder.Path(""), &error)) << error;
  InitAngleMath();
  ResetModelStoreForTest();
  LoadTeamPattern0();
  std::vector<std::vector<int32_t>> cellSlots;
  for (size_t c = 0; c < cells.size(); ++c) {
    std::vector<int32_t>& slots = cellSlots.emplace_back();
    size_t start = 0;
    const std::string& cell = cells[c];
    while (start <= cell.size()) {
      size_t end = cell.find('+', start);
      if (end == std::string::npos) end = cell.size();
      const std::string name = "data\\models\\" + cell.substr(start, end - start) + ".BSE";
      gCurrentCammo = 0;
      const int32_t slot = LoadModel(name.c_str(), 2.0f, 0, 0);
      gCurrentCammo = -1;
      EXPECT_GE(slot, 0) << name << ": " << gModelLoadError;
      if (slot >= 0) {
        gModelSlots[slot].lightType = LIGHT_FACE;
        gModelSlots[slot].shadowImage = slots.empty() ? 0 : -1;
        gModelSlots[slot].shadowTolerance = 50.0f;
        slots.push_back(slot);
      }
      start = end + 1;
    }
  }
  {
    SoftwareModelCanvas canvas(s.px.data(), s.width, s.height);
    for (size_t c = 0; c < cells.size(); ++c) {
      const std::vector<int32_t>& slots = cellSlots[c];
      for (int32_t row = 0; row < kRows; ++row) {
        const int32_t x = static_cast<int32_t>(c) * kCell + kCell / 2, y = row * kCell + kCell / 2;
        for (size_t k = 0; k < slots.size(); ++k) {
          gShadowCaster = k == 0 ? 1 : 0;
          DrawModel(slots[k], x, y, 0, kHeadings[row], 0, zoom, 0, 0);
        }
      }
    }
  }
  ResetModelStoreForTest();
  UnloadTeamPattern();
  return s;
}

struct Box {
  int32_t x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, count = 0;
};

Box DrawnBox(const Sheet& s, int32_t cx, int32_t cy, int32_t size) {
  Box b;
  for (int32_t y = cy; y < cy + size; ++y)
    for (int32_t x = cx; x < cx + size; ++x)
      if (s.At(x, y) != s.ground) {
        ++b.count;
        b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y), b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
      }
  return b;
}

TEST(ModelSheet, EverySampleModelDrawsInsideItsCell) {
  std::vector<std::string> cells;
  for (const SampleModel& m : SampleModels()) {
    if (std::strcmp(m.name, "tankturret") == 0) continue;
    cells.push_back(std::strcmp(m.name, "tank") == 0 ? "tank+tankturret" : m.name);
  }
  const Sheet sheet = DrawSheet(cells, 1.5f);
  const std::string drawn = (std::filesystem::current_path() / "model-sheet.tga").string();
  ASSERT_EQ(WriteTarga16File(drawn.c_str(), sheet.px.data(), sheet.width, sheet.height), 1);
  for (size_t c = 0; c < cells.size(); ++c) {
    for (int32_t row = 0; row < kRows; ++row) {
      const Box b = DrawnBox(sheet, static_cast<int32_t>(c) * kCell, row * kCell, kCell);
      SCOPED_TRACE(cells[c] + " at heading " + std::to_string(kHeadings[row]) + ", see " + drawn);
      EXPECT_GT(b.count, 400) << "the model covers a good part of its cell";
      EXPECT_GT(b.x0, static_cast<int32_t>(c) * kCell) << "inside its cell";
      EXPECT_LT(b.x1, static_cast<int32_t>(c + 1) * kCell - 1);
      EXPECT_GT(b.y0, row * kCell);
      EXPECT_LT(b.y1, (row + 1) * kCell - 1);
    }
  }
}

}  // namespace
