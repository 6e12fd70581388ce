#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/image_test_support.h"
#include "render/cammo.h"
#include "render/model_slots.h"

namespace {

void Touch(const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << "model";
}

class ModelSlots : public ::testing::Test {
 protected:
  void SetUp() override { std::memset(gModelSlots, 0, sizeof gModelSlots); }
  void TearDown() override { std::memset(gModelSlots, 0, sizeof gModelSlots); }
};

TEST(ModelBaseName, CutsAtTheFirstDotFromPositionTwoOrAControlByte) {
  struct Case {
    const char* file;
    const char* base;
  } cases[] = {
      {"tank.lwo", "tank"},
      {"..\\models\\jeep.bse", "..\\models\\jeep"},
      {"a.b", "a.b"},
      {".x.bse", ".x"},
      {"tank bse", "tank"},
      {"tank\xa0x", "tank"},
      {"", ""},
  };
  for (const Case& c : cases) {
    char out[300];
    ModelBaseName(c.file, out, sizeof out);
    EXPECT_STREQ(out, c.base) << c.file;
  }
}

TEST_F(ModelSlots, ASlotForEveryBaseNameWithAModelFile) {
  ScratchFolder folder;
  Touch(folder.Path("data/models/tank.BSE"));
  Touch(folder.Path("data/models/jeep.LWO"));
  Touch(folder.Path("data/models/old.KMD"));
  EXPECT_EQ(LoadModel("data/models/tank.lwo", 2.0f, 0, 0), 0);
  EXPECT_FLOAT_EQ(gModelSlots[0].scale, 2.7f);
  EXPECT_STREQ(gModelSlots[0].fileName, "data/models/tank.BSE");
  EXPECT_EQ(gModelSlots[0].fromBse, 1u);
  EXPECT_EQ(LoadModel("data/models/jeep.bse", 1.0f, 0, 0), 1);
  EXPECT_STREQ(gModelSlots[1].fileName, "data/models/jeep.BSE");
  EXPECT_EQ(LoadModel("data/models/old", 1.0f, 0, 0), 2);
  EXPECT_STREQ(gModelSlots[2].fileName, "data/models/old.KMD");
  EXPECT_EQ(LoadModel("data/models/none.bse", 1.0f, 0, 0), -1);
  EXPECT_EQ(LoadModel(nullptr, 1.0f, 0, 0), -1);
  ReleaseModelSlot(1);
  EXPECT_EQ(gModelSlots[1].inUse, 0u);
  ReleaseModelSlot(-1);
  ReleaseModelSlot(MODEL_SLOTS);
  EXPECT_EQ(LoadModel("data/models/tank.bse", 1.0f, 0, 0), 1) << "the first free slot";
}

TEST_F(ModelSlots, NoFreeSlotAndReleaseAll) {
  ScratchFolder folder;
  Touch(folder.Path("data/models/tank.ASE"));
  for (int32_t i = 0; i < MODEL_SLOTS; ++i) ASSERT_EQ(LoadModel("data/models/tank", 1.0f, 0, 0), i);
  EXPECT_EQ(LoadModel("data/models/tank", 1.0f, 0, 0), -1);
  gCurrentCammo = 2;
  ReleaseAllModels();
  EXPECT_EQ(gCurrentCammo, -1);
  for (const ModelSlot& m : gModelSlots) EXPECT_EQ(m.inUse, 0u);
}

}  // namespace
