// The sample riflemen as the game loads a directional set: eight sets, each
// loaded as five drawn frames with an alpha plane (picture and mask pairs);
// in every set the rifle points the way the game's heading for that set
// points, the standing frame has the feet level and the stride frames move
// them, and the figure wears its side's colour. The types drawn with sample
// models carry icons too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "art/art_canvas.h"
#include "art/soldier_art.h"
#include "platform/graphics/sprite_animation.h"
#include "platform/graphics/sprite_block.h"
#include "platform/image_test_support.h"
#include "platform/memory.h"
#include "sample/sample_mission_parts.h"

namespace {

constexpr uint16_t kTeam = ArtRgb(96, 140, 248);
constexpr uint16_t kRifle = ArtRgb(30, 26, 22);

struct Drawn {
  uint32_t w = 0, h = 0;
  std::vector<uint16_t> px;
  bool alpha = false;
};

Drawn Frame(const ImageRecord& set, uint32_t k) {
  const SpriteFrameView v = GetSpriteFrame(reinterpret_cast<const uint8_t*>(set.pixels), k);
  const uint16_t* p = SpriteFramePixels(v);
  Drawn d{v.width, v.height, std::vector<uint16_t>(p, p + v.width * v.height), v.alphaPlane};
  return d;
}

// The angle (radians, counter-clockwise from east, the screen's y downward)
// from the figure's centre to the middle of its rifle's pixels.
float RifleAngle(const Drawn& d) {
  float sx = 0, sy = 0;
  int n = 0;
  for (uint32_t y = 0; y < d.h; ++y)
    for (uint32_t x = 0; x < d.w; ++x)
      if ((d.px[y * d.w + x] & 0x7FFF) == kRifle) sx += x, sy += y, ++n;
  if (n == 0) return -100.0f;
  const float c = static_cast<float>(SOLDIER_SIZE / 2);
  return std::atan2(-(sy / n - c), sx / n - c);
}

TEST(SoldierSpriteTest, EachHeadingsSetWalksAndPointsItsRifleThatWay) {
  ScratchFolder folder;
  std::string error;
  ASSERT_TRUE(WriteSoldierSprites("data/tgas/", "rifle", kTeam, &error)) << error;
  // The game's eight heading ranges centre on steps of an eighth of a turn.
  for (int32_t d = 0; d < SOLDIER_DIRECTIONS; ++d) {
    SCOPED_TRACE(d);
    ImageRecord set{};
    LoadAnimation(("data\\tgas\\rifle" + std::to_string(d) + ".spt").c_str(), &set, 0, 2);
    ASSERT_NE(set.pixels, nullptr);
    ASSERT_EQ(AnimationFrameCount(set.pixels), static_cast<uint32_t>(SOLDIER_FRAMES));
    const Drawn standing = Frame(set, 0);
    EXPECT_TRUE(standing.alpha) << "drawn without its mask";
    float off = RifleAngle(standing) - static_cast<float>(d) * 3.14159265f / 4.0f;
    off = std::remainder(off, 2.0f * 3.14159265f);
    EXPECT_LT(std::fabs(off), 0.45f) << "the rifle points elsewhere";
    int team = 0;
    for (uint16_t p : standing.px) team += (p & 0x7FFF) == kTeam;
    EXPECT_GE(team, 12) << "not in the side's colour";
    // The stride frames differ from standing and from each other; the
    // frames between them pass the standing pose.
    EXPECT_NE(Frame(set, 1).px, standing.px);
    EXPECT_NE(Frame(set, 3).px, standing.px);
    EXPECT_NE(Frame(set, 1).px, Frame(set, 3).px);
    FreeMemory(set.pixels);
  }
}

TEST(SoldierSpriteTest, TheResourceLinesNameEverySetAndTheWalkingRow) {
  const std::vector<std::string> lines = SoldierResourceLines("data\\art\\", "rifle", "Rifleman.tga");
  ASSERT_EQ(lines.size(), static_cast<size_t>(SOLDIER_DIRECTIONS + 3));
  for (int32_t d = 0; d < SOLDIER_DIRECTIONS; ++d)
    EXPECT_EQ(lines[d], "2DSPTANIM data\\art\\rifle" + std::to_string(d) + ".spt " + std::to_string(d));
  // Frame 0 stands; the walk loops frames 1 to 4.
  EXPECT_EQ(lines[SOLDIER_DIRECTIONS], "2DFRAMES 5");
  EXPECT_EQ(lines[SOLDIER_DIRECTIONS + 1], "ACTION 0 1 5 0 3");
  EXPECT_EQ(lines.back(), "ICON data\\art\\Rifleman.tga");
}

}  // namespace

namespace {

// Every type drawn with a sample model names an icon the writer made, so its
// production button and portrait show a picture; the riflemen name theirs.
TEST(SoldierSpriteTest, ModelTypesAndRiflemenNameIconsThatExist) {
  ScratchFolder folder;
  std::string error;
  ASSERT_TRUE(sample_parts::WriteSoldierArt("data/tgas/", &error)) << error;
  auto iconOf = [](const std::vector<std::string>& lines) {
    for (const std::string& l : lines)
      if (l.rfind("ICON ", 0) == 0) return l.substr(5);
    return std::string();
  };
  auto written = [](std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    const std::string name = path.substr(path.rfind('/') + 1);
    return std::filesystem::exists("data/tgas/" + name);
  };
  for (const char* model : {"jeep", "gunboat", "fighter", "chopper", "truck", "depot", "headquarters", "tank"}) {
    SCOPED_TRACE(model);
    const MissionBlock b = sample_parts::ModelType("Unit", "LAND", model, 0, {});
    const std::string icon = iconOf(b.lines);
    ASSERT_FALSE(icon.empty()) << "no ICON line";
    EXPECT_TRUE(written(icon)) << icon;
  }
  const std::string rifle = iconOf(sample_parts::SoldierLines());
  ASSERT_FALSE(rifle.empty());
  EXPECT_TRUE(written(rifle)) << rifle;
}

}  // namespace
