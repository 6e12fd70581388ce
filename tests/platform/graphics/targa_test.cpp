/*
 * These tests write small pictures into a scratch folder, or keep them in memory, and check what
 * the readers turn them into: 16-bit pixels with five bits per channel, a size and a key colour.
 * LoadTarga takes a .TGC of the same name first and turns to the .tga when that is absent or
 * empty. Damaged pictures give a null result, while a missing file, a missing buffer or a 16-bit
 * picture that isn't raw ends the program, so those cases run as exit tests. A returned pixel
 * block belongs to the caller, and each test frees it. The last test feeds randomly altered files
 * to the in-memory readers to exercise their bounds.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/image_test_support.h"
#include "formats/image_writers.h"
#include "platform/memory.h"
#include "platform/graphics/targa.h"

namespace {

// Opaque red, with alpha in the top byte. Its red of 255 becomes 31, which gives 0x7C00 in the
// 16-bit form.
constexpr Argb kRed = 0xFFFF0000;

void Write(const ScratchFolder& f, const std::string& rel, const std::vector<uint8_t>& bytes) {
  std::string error;
  // A failed ASSERT leaves only this helper, not the test that called it, so a test whose file
  // couldn't be written goes on to its load.
  ASSERT_TRUE(WriteFileBytes(f.Path(rel), bytes, &error)) << error;
}

// The block must hold at least n pixels, as nothing here checks its length.
std::vector<uint16_t> Pixels(const uint16_t* p, size_t n) { return std::vector<uint16_t>(p, p + n); }

// A 3 x 2 picture with a distinct pixel at each place.
const std::vector<uint16_t> kSix = {0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006};

TEST(LoadTarga, A24BitPictureConvertsTo555) {
  ScratchFolder f;
  Write(f, "data/tgas/red.tga", MakeTarga24(3, 2, std::vector<Argb>(6, kRed), {}));
  ImageRecord img{};
  // A leftover value is planted so that the check below shows the load clearing it.
  img.texture = 9;
  uint16_t* px = LoadTarga("data\\tgas\\red.tga", &img);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(img.pixels, px);
  EXPECT_EQ(img.width, 3u);
  EXPECT_EQ(img.height, 2u);
  EXPECT_EQ(img.keyColour, 0x7C00);
  EXPECT_EQ(img.texture, 0);
  EXPECT_EQ(Pixels(px, 6), std::vector<uint16_t>(6, 0x7C00));
  FreeMemory(px);
}

TEST(LoadTarga, ChannelsKeepTheirTopFiveBitsInBothRowOrdersAndRunLength) {
  ScratchFolder f;
  const std::vector<Argb> colours = {0xFF0812F8, 0xFF000000, 0xFFFFFFFF, 0xFF808080, 0xFF808080, 0xFF808080};
  // Each channel loses its low three bits: 0x08 gives 1, 0x12 gives 2 and 0xF8 gives 31, while
  // 0x80 gives 16 in all three, which is 0x4210. The two rows differ, so a picture that came out
  // upside down would fail, and the three equal greys give the run-length form a run.
  const std::vector<uint16_t> expected = {(1 << 10) | (2 << 5) | 31, 0, 0x7FFF, 0x4210, 0x4210, 0x4210};
  for (bool topDown : {true, false})
    for (bool rle : {false, true}) {
      Write(f, "data/tgas/c.tga", MakeTarga24(3, 2, colours, {topDown, rle}));
      ImageRecord img{};
      uint16_t* px = LoadTarga("data\\tgas\\c.tga", &img);
      ASSERT_NE(px, nullptr);
      EXPECT_EQ(Pixels(px, 6), expected) << "top-down " << topDown << " run-length " << rle;
      FreeMemory(px);
    }
}

TEST(LoadTarga, ABottomToTop16BitPictureComesOutUprightKeyedOnItsTopLeft) {
  ScratchFolder f;
  Write(f, "data/tgas/up.tga", MakeTarga16(3, 2, kSix, false));
  ImageRecord img{};
  uint16_t* px = LoadTarga("data\\tgas\\up.tga", &img);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(Pixels(px, 6), kSix);
  // The key is taken after the rows are turned upright. The first pixel in the file is 0x0004,
  // from the bottom row, yet the key is the 0x0001 at the top left.
  EXPECT_EQ(img.keyColour, 0x0001);
  FreeMemory(px);
}

TEST(LoadTarga, KeepsBit15AsStored) {
  ScratchFolder f;
  Write(f, "data/tgas/b.tga", MakeTarga16(2, 1, {0x8001, 0x7FFF}, true));
  // The image record is optional, and a null one still yields the pixels.
  uint16_t* px = LoadTarga("data\\tgas\\b.tga", nullptr);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(Pixels(px, 2), (std::vector<uint16_t>{0x8001, 0x7FFF}));
  FreeMemory(px);
}

TEST(LoadTarga, ATgcIsReadEvenWhenTheTargaIsMissing) {
  ScratchFolder f;
  Write(f, "data/tgas/only.TGC", MakeTgc(3, 2, kSix));
  // The name asked for ends in .tga, but the size reported is that of the .TGC, the file that
  // LoadTarga will read.
  EXPECT_EQ(TargaFileExists("data\\tgas\\only.tga"), MakeTgc(3, 2, kSix).size());
  ImageRecord img{};
  uint16_t* px = LoadTarga("data\\tgas\\only.tga", &img);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(Pixels(px, 6), kSix);
  EXPECT_EQ(img.width, 3u);
  EXPECT_EQ(img.height, 2u);
  EXPECT_EQ(img.keyColour, 0x0001);
  FreeMemory(px);
}

TEST(LoadTarga, AnEmptyTgcFallsBackToTheTarga) {
  ScratchFolder f;
  // A .TGC of no bytes counts as absent, for the size query as well as for the load.
  Write(f, "data/tgas/both.TGC", {});
  std::vector<uint8_t> tga = MakeTarga16(3, 2, kSix, true);
  Write(f, "data/tgas/both.tga", tga);
  EXPECT_EQ(TargaFileExists("data\\tgas\\both.tga"), tga.size());
  uint16_t* px = LoadTarga("data\\tgas\\both.tga", nullptr);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(Pixels(px, 6), kSix);
  FreeMemory(px);
}

TEST(LoadTarga, Refuses32BitPicturesThatConvertTargaTo555Reads) {
  ScratchFolder f;
  std::vector<uint8_t> tga = MakeTarga32(3, 2, std::vector<Argb>(6, 0x00FF0000), {});
  Write(f, "data/tgas/deep.tga", tga);
  ImageRecord img{};
  // Refusing a depth is not fatal: the result is null and the record's pixel pointer stays null.
  EXPECT_EQ(LoadTarga("data\\tgas\\deep.tga", &img), nullptr);
  EXPECT_EQ(img.pixels, nullptr);
  for (bool rle : {false, true}) {
    tga = MakeTarga32(3, 2, std::vector<Argb>(6, 0x00FF0000), {true, rle});
    // The source alpha is 0 here, yet the result is plain 0x7C00, so alpha neither darkens the
    // colour nor sets bit 15.
    uint16_t* px = ConvertTargaTo555(tga.data(), static_cast<uint32_t>(tga.size()), 3, 2);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(Pixels(px, 6), std::vector<uint16_t>(6, 0x7C00));
    FreeMemory(px);
  }
}

TEST(ConvertTargaTo555, ScalesWithEightBitStepsAndKeepsThePictureUpright) {
  // 4 x 2, stored bottom to top; asked for 2 x 1: column steps of 2, row step 2.
  std::vector<Argb> px = {0xFF0000F8, 0xFF00F800, 0xFFF80000, 0xFFF8F8F8,  // top row
                          0xFF000008, 0xFF000010, 0xFF000018, 0xFF000020};
  std::vector<uint8_t> tga = MakeTarga24(4, 2, px, {false, false});
  uint16_t* out = ConvertTargaTo555(tga.data(), static_cast<uint32_t>(tga.size()), 2, 1);
  ASSERT_NE(out, nullptr);
  // Output row 0 is filled from the last upward, taking stored row 0 (the bottom row).
  EXPECT_EQ(Pixels(out, 2), (std::vector<uint16_t>{1, 3}));
  FreeMemory(out);
  // Widening from 4 to 8 steps half a column at a time, so each source pixel appears twice. With
  // both rows kept, output row 0 is the top row again.
  out = ConvertTargaTo555(tga.data(), static_cast<uint32_t>(tga.size()), 8, 2);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(Pixels(out, 8), (std::vector<uint16_t>{31, 31, 31 << 5, 31 << 5, 31 << 10, 31 << 10, 0x7FFF, 0x7FFF}));
  FreeMemory(out);
}

TEST(LoadTargaDeath, AMissingPictureIsFatal) {
  // The expected text is a regular expression, in which each plain dot stands for the backslash of
  // the path.
  EXPECT_EXIT(LoadTarga("data\\tgas\\nowhere.tga", nullptr), ::testing::ExitedWithCode(1),
              "Bad Targa Filename data.tgas.nowhere\\.tga");
}

TEST(LoadTargaDeath, A16BitPictureThatIsNotRawIsFatal) {
  ScratchFolder f;
  std::vector<uint8_t> tga = MakeTarga16(2, 1, {1, 2}, true);
  // Byte 2 of a Targa header is the image type, and 10 means run-length coded. The %s in the file
  // name has to appear unchanged in the message, which shows that the name isn't used as a format
  // string.
  tga[2] = 10;
  Write(f, "data/tgas/p%s.tga", tga);
  EXPECT_EXIT(LoadTarga("data\\tgas\\p%s.tga", nullptr), ::testing::ExitedWithCode(1),
              "Must be 16 Bit Uncompressed data.tgas.p%s\\.tga 0");
}

TEST(LoadTarga, OtherDepthsAndEmptyFilesGiveNoPicture) {
  ScratchFolder f;
  std::vector<uint8_t> tga = MakeTarga16(2, 1, {1, 2}, true);
  // Byte 16 is the number of bits per pixel. A depth of 8 gives a null result, unlike the 16-bit
  // picture of the wrong type, which is fatal.
  tga[16] = 8;
  Write(f, "data/tgas/eight.tga", tga);
  EXPECT_EQ(LoadTarga("data\\tgas\\eight.tga", nullptr), nullptr);
}

// Damaged and hostile files are refused whole: no picture, nothing read or
// written out of bounds (the sanitizer run checks the latter).
TEST(LoadTarga, RefusesDamagedFiles) {
  ScratchFolder f;
  auto header16 = [](uint16_t w, uint16_t h) { return MakeTarga16(w, h, {}, true); };
  std::vector<uint8_t> shortData = MakeTarga16(4, 4, std::vector<uint16_t>(16, 3), true);
  // One missing byte is enough for refusal, and the 24-bit file below lacks just its last pixel.
  shortData.resize(shortData.size() - 1);
  std::vector<uint8_t> short24 = MakeTarga24(4, 4, std::vector<Argb>(16, kRed), {});
  short24.resize(short24.size() - 3);
  std::vector<uint8_t> huge24 = MakeTarga24(1, 1, {kRed}, {});
  huge24[12] = huge24[13] = huge24[14] = huge24[15] = 0xFF;  // 65535 x 65535
  std::vector<uint8_t> hugeRle = MakeTarga24(2, 1, {kRed, kRed}, {true, true});
  // Bytes 12 to 15 are the width and height, low byte first. This makes 65535 x 255, over 16
  // million pixels, from a stream that codes two.
  hugeRle[12] = hugeRle[13] = hugeRle[14] = 0xFF;  // far more pixels than the stream can give
  std::vector<uint8_t> tiny = {0, 0, 2, 0, 0};
  // In the overflowing case 65535 x 65535 still fits in 32 bits as a pixel count, but not once
  // doubled into bytes.
  const std::pair<const char*, std::vector<uint8_t>> files[] = {
      {"zero-width", header16(0, 4)},
      {"zero-height", header16(4, 0)},
      {"overflowing", []() { auto t = MakeTarga16(1, 1, {1}, true); t[12] = t[13] = t[14] = t[15] = 0xFF; return t; }()},
      {"short-16", shortData},
      {"short-24", short24},
      {"huge-24", huge24},
      {"huge-rle", hugeRle},
      {"zero-24", MakeTarga24(0, 3, {}, {})},
      {"header-cut", tiny},
  };
  for (const auto& [name, bytes] : files) {
    std::string rel = std::string("data/tgas/") + name + ".tga";
    Write(f, rel, bytes);
    std::string game = std::string("data\\tgas\\") + name + ".tga";
    ImageRecord img{};
    EXPECT_EQ(LoadTarga(game.c_str(), &img), nullptr) << name;
    EXPECT_EQ(img.pixels, nullptr) << name;
  }
}

TEST(LoadTarga, ARunLengthStreamThatEndsEarlyLeavesTheRestBlack) {
  ScratchFolder f;
  std::vector<uint8_t> tga = MakeTarga24(4, 1, std::vector<Argb>(4, kRed), {true, true});
  // A small shortfall in a run-length stream is accepted and the pixels it doesn't reach are 0,
  // unlike the enormous size in the test above, which is refused.
  tga[12] = 6;  // claims 6 pixels; the stream holds 4
  Write(f, "data/tgas/rle.tga", tga);
  ImageRecord img{};
  uint16_t* px = LoadTarga("data\\tgas\\rle.tga", &img);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(Pixels(px, 6), (std::vector<uint16_t>{0x7C00, 0x7C00, 0x7C00, 0x7C00, 0, 0}));
  FreeMemory(px);
}

TEST(LoadTarga, RefusesDamagedTgcFiles) {
  ScratchFolder f;
  std::vector<uint8_t> overrun = MakeTgc(2, 2, {1, 2, 3, 4});
  // A .TGC starts directly with its width and height words, so these four bytes are its whole
  // size.
  overrun[0] = overrun[1] = overrun[2] = overrun[3] = 0xFF;  // 65535 x 65535 from a few words
  const std::pair<const char*, std::vector<uint8_t>> files[] = {
      {"zero", MakeTgc(0, 5, {})},
      {"cut", {3, 0}},
      {"overrun", overrun},
  };
  for (const auto& [name, bytes] : files) {
    Write(f, std::string("data/tgas/") + name + ".TGC", bytes);
    std::string game = std::string("data\\tgas\\") + name + ".tga";
    // No .tga lies beside these files, and a missing picture would be fatal. The null result
    // therefore shows that a damaged .TGC is refused outright and not passed over like an empty
    // one.
    EXPECT_EQ(LoadTarga(game.c_str(), nullptr), nullptr) << name;
  }
}

TEST(ParseTgcInMemory, AShortStreamDecodesWhatItHoldsAndAnOverrunStopsAtThePicture) {
  std::vector<uint8_t> tgc = MakeTgc(2, 2, {5, 5, 5, 5});
  // A run of 4 re-written as 9: must stop at 2 x 2.
  tgc[4] = 9;
  ImageRecord img{};
  uint16_t* px = ParseTgcInMemory(tgc.data(), static_cast<uint32_t>(tgc.size()), &img);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(Pixels(px, 4), std::vector<uint16_t>(4, 5));
  FreeMemory(px);
  tgc = MakeTgc(3, 1, {1, 2, 3});
  // The third pixel is lost with these bytes. The picture keeps its full size of 3 x 1 and the
  // place of the lost pixel holds 0.
  tgc.resize(tgc.size() - 4);  // drops the last literal and the end word
  px = ParseTgcInMemory(tgc.data(), static_cast<uint32_t>(tgc.size()), &img);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(Pixels(px, 3), (std::vector<uint16_t>{1, 2, 0}));
  FreeMemory(px);
}

TEST(ParseTargaInMemory, KeysOnTheFirstPixelAsStored) {
  std::vector<uint8_t> tga = MakeTarga16(3, 2, kSix, false);
  ImageRecord img{};
  uint16_t* px = ParseTargaInMemory(tga.data(), static_cast<uint32_t>(tga.size()), &img);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(Pixels(px, 6), kSix);
  // This reader takes the key before turning the rows, so the same picture gets a different key
  // here than through LoadTarga. Only the key differs, and the pixels come out upright from both.
  EXPECT_EQ(img.keyColour, 0x0004);  // the bottom-left pixel, stored first
  FreeMemory(px);
  std::vector<uint8_t> deep = MakeTarga24(1, 1, {kRed}, {});
  // Only LoadTarga and ConvertTargaTo555 take 24-bit data. This reader returns null for it.
  EXPECT_EQ(ParseTargaInMemory(deep.data(), static_cast<uint32_t>(deep.size()), &img), nullptr);
}

TEST(ParseTargaInMemoryDeath, NoBufferIsFatal) {
  EXPECT_EXIT(ParseTargaInMemory(nullptr, 0, nullptr), ::testing::ExitedWithCode(1), "No Targa Buffer Memory");
}

TEST(MakeTgcName, CutsAtTheFirstDotOfTheWholeName) {
  // The cut also falls on dots in a folder part, so a path beginning with two dots loses
  // everything before the new ending. A line break ends the name in the same way.
  const std::pair<const char*, const char*> cases[] = {
      {"data\\tgas\\border.tga", "data\\tgas\\border.TGC"},
      {"..\\x.tga", ".TGC"},
      {"data\\noext", "data\\noext.TGC"},
      {"a.b.c", "a.TGC"},
      {"ab\ncd.tga", "ab.TGC"},
  };
  for (const auto& [in, out] : cases) {
    char buf[300];
    MakeTgcName(in, buf, sizeof buf);
    EXPECT_STREQ(buf, out) << in;
  }
  std::string longName(400, 'a');
  char buf[300];
  MakeTgcName(longName.c_str(), buf, sizeof buf);
  // A long name keeps TARGA_NAME_LIMIT characters before the ending is added, even where the
  // buffer has room for more.
  EXPECT_EQ(std::string(buf), std::string(TARGA_NAME_LIMIT, 'a') + ".TGC");
  char small[8];
  MakeTgcName("abcdefgh.tga", small, sizeof small);
  // Eight bytes hold three characters, the four of the ending and the terminating zero.
  EXPECT_STREQ(small, "abc.TGC");  // the longest that fits with its end
}

TEST(TargaFileExists, IsZeroWhenNeitherFileExists) {
  ScratchFolder f;
  // Zero is an ordinary answer here, so a caller can ask first and avoid the fatal exit that
  // LoadTarga makes for a missing picture.
  EXPECT_EQ(TargaFileExists("data\\tgas\\none.tga"), 0u);
}

}  // namespace

namespace {

TEST(ImageSamples, TheBorderPictureLoadsAs32By32KeyedOnMagenta) {
  ScratchFolder f;
  std::string error;
  ASSERT_TRUE(WriteImageSamples(f.Path(""), &error)) << error;
  ImageRecord img{};
  uint16_t* px = LoadTarga("data\\tgas\\border.tga", &img);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(img.width, 32u);
  EXPECT_EQ(img.height, 32u);
  // 0x7C1F is red 31, green 0 and blue 31.
  EXPECT_EQ(img.keyColour, 0x7C1F);
  EXPECT_NE(px[16 * 32 + 4], 0x7C1F);  // the edge rows carry the frame
  FreeMemory(px);
}

}  // namespace

#include "platform/random.h"

namespace {

// Valid pictures with bytes overwritten at random: whatever the readers make
// of them, they must stay inside the bytes given and the blocks they allocate
// (the sanitizer run checks), and a picture they return has its full size.
TEST(PictureReaders, SurviveMutatedFiles) {
  std::vector<uint16_t> px16(12 * 9);
  std::vector<Argb> px24(12 * 9);
  // A fixed seed repeats the same edits on each run, so a failure can be reproduced.
  SeedRandom(7);
  // Only four values are used, so neighbouring pixels are often equal and the run-length forms
  // contain real runs as well as single pixels.
  for (auto& p : px16) p = static_cast<uint16_t>(Random() & 3);
  for (auto& p : px24) p = static_cast<Argb>(Random() & 3) * 0x404040;
  const std::vector<std::vector<uint8_t>> seeds = {
      MakeTarga16(12, 9, px16, false), MakeTarga24(12, 9, px24, {true, true}),
      MakeTarga32(12, 9, px24, {false, true}), MakeTgc(12, 9, px16)};
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> bytes = seeds[round % seeds.size()];
    const int edits = 1 + Random() % 6;
    for (int e = 0; e < edits; ++e) bytes[Random() % bytes.size()] = static_cast<uint8_t>(Random());
    // About a quarter of the files are also cut short, possibly to nothing, which exercises the
    // checks on the header and on the stream's end.
    if (Random() % 4 == 0) bytes.resize(Random() % bytes.size());
    const uint32_t n = static_cast<uint32_t>(bytes.size());
    std::vector<uint8_t> exact(bytes);  // no slack after the bytes for the sanitizer
    ImageRecord img{};
    // The bytes go to this reader whichever format they began as, so it also meets whole files of
    // another kind.
    if (uint16_t* p = ParseTgcInMemory(exact.data(), n, &img)) {
      // Reading every pixel of the block lets the sanitizer see that it is all there.
      uint32_t sum = 0;
      for (uint32_t i = 0; i < img.width * img.height; ++i) sum += p[i];
      EXPECT_EQ(img.pixels, p) << sum;
      FreeMemory(p);
    }
    // The size asked for differs from the 12 x 9 of the seeds, so the scaling steps run as well.
    if (uint16_t* p = ConvertTargaTo555(exact.data(), n, 5, 7)) FreeMemory(p);
    // The length is tested first, because bytes 16 and 2 exist only when the header is there. A
    // fatal exit would end the whole test program, so such files are left out.
    if (n >= 18 && exact[16] == 16 && exact[2] != 2) continue;  // that one is fatal by design
    // An empty vector may have a null data pointer, and a null buffer is fatal to this reader.
    if (n > 0 && exact.data() != nullptr)
      if (uint16_t* p = ParseTargaInMemory(exact.data(), n, &img)) FreeMemory(p);
  }
}

}  // namespace
