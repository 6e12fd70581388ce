// The portraits' turning: a full circle every 128 portraits drawn, and the
// fixed heading of the type dragged at the pointer; a model with animation
// frames plays them in its portrait.
#include <gtest/gtest.h>

#include <vector>

#include "platform/image_test_support.h"
#include "render/model_records.h"
#include "render/model_slots.h"
#include "render/model_test_support.h"
#include "shell/panels/portraits.h"
#include "view/view_test_support.h"
#include "world/objects/graphic_word.h"
#include "world/objects/resource_record.h"

namespace {

TEST(Portraits, ATurnEvery128FramesAndAFixedHeadingAtThePointer) {
  const int32_t savedCount = gResourceCount;
  gResourceCount = 3;
  gResources[2] = ResourceRecord{};  // nothing to draw: only the spin moves
  gPortraitSpin = 0;
  int32_t last = -1;
  for (int32_t frame = 1; frame <= 128; ++frame) {
    DrawResourceInBox(10, 10, 32, 24, 2);
    const int32_t heading = PortraitHeading(gPortraitSpin);
    EXPECT_NE(heading, last);
    last = heading;
  }
  EXPECT_EQ(PortraitHeading(gPortraitSpin), 0);
  DrawResourceAtPoint(100, 100, 2);
  EXPECT_EQ(PortraitHeading(gPortraitSpin), 3328);
  // No type, or one past the table, draws nothing and does not turn.
  const int32_t spin = gPortraitSpin;
  DrawResourceInBox(10, 10, 32, 24, 0);
  DrawResourceInBox(10, 10, 32, 24, 99999);
  EXPECT_EQ(gPortraitSpin, spin);
  gResourceCount = savedCount;
}

class PortraitModels : public ViewFixture {};

// A model with key frames is posed afresh for every portrait: one frame per
// portrait drawn (no tween steps), and the slot's world pose is marked stale.
TEST_F(PortraitModels, AModelWithAnimationFramesPlaysThemInItsPortrait) {
  ScratchFolder folder;
  WriteTestModel(folder.Path("data/models/spin.BSE"), true);
  ResetModelStoreForTest();
  const int32_t slot = LoadModel("data\\models\\spin.BSE", 2.0f, 0, 0);
  ASSERT_GE(slot, 0) << gModelLoadError;
  gModelSlots[slot].shadowImage = -1;
  const ModelSlot& m = gModelSlots[slot];
  ASSERT_EQ(m.frameCount, 2);
  const int32_t n = m.mesh.vertexCount * 3;
  const std::vector<float> first(m.keyframes, m.keyframes + n), second(m.keyframes + n, m.keyframes + 2 * n);
  const int32_t type = AddResource("Spinner");
  gResources[type].graphicWord = GRAPHIC_3D | static_cast<uint32_t>(slot);
  auto pose = [&] { return std::vector<float>(m.mesh.vertices, m.mesh.vertices + n); };
  DrawResourceInBox(20, 20, 60, 60, type);
  const std::vector<float> a = pose();
  EXPECT_EQ(m.appliedFrame, -1) << "the objects sharing the slot pose it again";
  DrawResourceInBox(20, 20, 60, 60, type);
  const std::vector<float> b = pose();
  EXPECT_TRUE((a == first && b == second) || (a == second && b == first)) << "one key frame after the other";
  DrawResourceAtPoint(50, 50, type);
  EXPECT_EQ(pose(), a) << "the portrait at the pointer plays on";
  ResetModelStoreForTest();
}

}  // namespace
