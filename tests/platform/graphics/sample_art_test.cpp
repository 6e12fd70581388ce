// The sample data set's pictures read as what they are: the popups carry
// their words, the ocean's crests never land on a frame's key pixel, the
// pointer is a full-sized arrow, and the effects of a fight are drawn on
// their key so that only the drawing shows, the blasts fading as they go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "art/art_canvas.h"
#include "art/popup_art_writer.h"
#include "formats/mission_writer.h"
#include "formats/sprite_writers.h"
#include "platform/file_test_support.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return at + 4 <= b.size() ? b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24 : 0;
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(at + 2 <= b.size() ? b[at] | b[at + 1] << 8 : 0);
}

// A 16-bit Targa the writers made (top row first), as width, height, pixels.
struct Picture {
  int w = 0, h = 0;
  std::vector<uint16_t> px;
  uint16_t At(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
  int Count(int x0, int y0, int x1, int y1, uint16_t c) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += At(x, y) == c;
    return n;
  }
};

Picture ReadTarga(const std::string& path) {
  const std::vector<uint8_t> b = Bytes(path);
  Picture p;
  if (b.size() < 18) return p;
  p.w = U16(b, 12), p.h = U16(b, 14);
  const bool topFirst = (b[17] & 0x20) != 0;
  for (int y = 0; y < p.h; ++y) {
    const int row = topFirst ? y : p.h - 1 - y;
    for (int x = 0; x < p.w; ++x) p.px.push_back(U16(b, 18 + b[0] + 2 * (static_cast<size_t>(row) * p.w + x)));
  }
  return p;
}

class SampleArtTest : public ::testing::Test {
 protected:
  file_test::TempFolder folder;
  std::string Path(const std::string& name) const { return folder.str() + "/" + name; }
};

TEST_F(SampleArtTest, TheResultPlatesAndPopupButtonsCarryTheirWords) {
  std::string error;
  ASSERT_TRUE(WritePopupArt(folder.str(), &error)) << error;
  // The outcome's word across the top in gold, at four times the glyphs' size.
  for (const char* plate : {"popupw", "popupl", "popupn"}) {
    const Picture p = ReadTarga(Path(std::string("data/popups/") + plate + ".tga"));
    ASSERT_EQ(p.w, 344) << plate;
    EXPECT_GT(p.Count(0, 14, 344, 64, ArtRgb(255, 240, 160)), 300) << plate << " has no word";
    EXPECT_EQ(p.At(0, 0), ART_KEY) << plate;
  }
  // The buttons' words in white on the part of the picture that is drawn.
  const struct {
    const char* name;
    int x0, least;
  } buttons[] = {{"tbutyes", 121, 20}, {"tbutok", 121, 12}, {"tbutno", 0, 12}, {"tbut1", 0, 20}, {"pops", 0, 40}};
  for (const auto& b : buttons) {
    const Picture p = ReadTarga(Path(std::string("data/popups/") + b.name + ".tga"));
    ASSERT_GT(p.w, b.x0) << b.name;
    EXPECT_GT(p.Count(b.x0, 0, p.w, p.h, ArtRgb(245, 245, 245)), b.least) << b.name << " is unlabelled";
    EXPECT_EQ(p.At(0, 0), ART_KEY) << b.name;
  }
}

TEST_F(SampleArtTest, NoOceanCrestLandsOnItsFramesKeyPixel) {
  std::string error;
  ASSERT_TRUE(WriteSpriteSamples(folder.str(), &error)) << error;
  // The plain-stored animations: frame k at its offset, width, height, pixels.
  for (const char* name : {"data/ambient/ocean.spt", "data/ambient/oceans.spt"}) {
    const std::vector<uint8_t> b = Bytes(Path(name));
    const uint32_t frames = U32(b, 0) & 0x3FFFFFFF;
    ASSERT_EQ(frames, 4u) << name;
    for (uint32_t k = 0; k < frames; ++k) {
      const uint32_t at = U32(b, 4 + 4 * k), w = U32(b, at), h = U32(b, at + 4);
      const uint16_t key = U16(b, at + 8);
      EXPECT_EQ(key, 0x7C1F) << name << " frame " << k << ": a crest is the key colour";
      int crest = 0;
      for (uint32_t p = 0; p < w * h; ++p) crest += U16(b, at + 8 + 2 * p) != key;
      EXPECT_GT(crest, 4) << name << " frame " << k;
    }
  }
}

TEST_F(SampleArtTest, ThePointerIsAFullSizedArrowWithItsPointAtTheCentre) {
  std::string error;
  ASSERT_TRUE(WriteSpriteSamples(folder.str(), &error)) << error;
  const Picture mask = ReadTarga(Path("data/cursor/cursor02.tga"));
  ASSERT_EQ(mask.w, 32);
  int x0 = 99, x1 = -1, y0 = 99, y1 = -1;
  for (int y = 0; y < mask.h; ++y)
    for (int x = 0; x < mask.w; ++x)
      if (mask.At(x, y)) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  EXPECT_EQ(x0, mask.w / 2);
  EXPECT_EQ(y0, mask.h / 2) << "the point is the sheet's centre, where the pointer is";
  EXPECT_GE(x1 - x0 + 1, 9);
  EXPECT_GE(y1 - y0 + 1, 14) << "the arrow is as small as before";
}

// A paletted effect frame as the game reads it.
struct EffectFrame {
  uint32_t w = 0, h = 0, colours = 0, drawn = 0;
  uint16_t key = 0, first = 0;
  uint8_t corner = 255;
};

std::vector<EffectFrame> ReadEffect(const std::string& path) {
  const std::vector<uint8_t> b = Bytes(path);
  std::vector<EffectFrame> out;
  const uint32_t header = U32(b, 0);
  if (!(header & 0x40000000u)) return out;  // not paletted
  for (uint32_t k = 0; k < (header & 0x3FFFFFFF); ++k) {
    const uint32_t at = U32(b, 4 + 4 * k);
    EffectFrame f;
    f.w = U32(b, at), f.h = U32(b, at + 4), f.colours = U16(b, at + 8), f.key = U16(b, at + 10);
    const size_t indexes = at + 10 + 2 * f.colours;
    f.corner = indexes < b.size() ? b[indexes] : 255;
    for (uint32_t p = 0; p < f.w * f.h && indexes + p < b.size(); ++p) f.drawn += U16(b, at + 10 + 2 * b[indexes + p]) != f.colours;
    out.push_back(f);
  }
  return out;
}

TEST_F(SampleArtTest, TheEffectsOfAFightShowOnlyTheirDrawingAndTheBlastsFade) {
  std::string error;
  ASSERT_TRUE(WriteSampleMissions(folder.str(), &error)) << error;
  for (const char* name : {"GrndBomb", "SmokePuf", "BigBillow", "Fire", "Crater", "Splash", "TankWreck", "Rubble", "ShipSlick", "dust"}) {
    const std::vector<EffectFrame> frames = ReadEffect(Path(std::string("data/missions/art/") + name + ".spt"));
    ASSERT_FALSE(frames.empty()) << name << " is not stored paletted";
    for (const EffectFrame& f : frames) {
      // The keyed blit leaves out the colour equal to the palette's count.
      EXPECT_EQ(f.key, f.colours) << name << ": entry 0 is not the key";
      EXPECT_EQ(f.corner, 0) << name << ": the corner is drawn";
      EXPECT_GT(f.drawn, 0u) << name;
      EXPECT_LT(f.drawn, f.w * f.h) << name << " is a square";
    }
  }
  // A blast grows, and the last frame covers less of its square than the first.
  const std::vector<EffectFrame> blast = ReadEffect(Path("data/missions/art/GrndBomb.spt"));
  ASSERT_GE(blast.size(), 3u);
  EXPECT_GT(blast.back().w, blast.front().w);
  EXPECT_LT(blast.back().drawn * blast.front().w * blast.front().h,
            blast.front().drawn * blast.back().w * blast.back().h / 2);
  // The wreck is a picture of several colours, not a flat square.
  EXPECT_GE(ReadEffect(Path("data/missions/art/TankWreck.spt")).front().colours, 8u);
  EXPECT_GE(ReadEffect(Path("data/missions/art/Rubble.spt")).front().colours, 8u);
}

}  // namespace
