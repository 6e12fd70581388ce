// Video playback: the .dod codecs against their encoder and against hand-made
// and hostile frames, the wall-clock state machine, MPEG through the decoder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "os/os_clock.h"
#include "os/os_events.h"
#include "platform/video/dod_codec.h"
#include "platform/files/folder_settings.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/video/video.h"
#include "test_paths.h"
#include "formats/video_writers.h"

namespace {

// The MPEG test tells by the picture size which of two files was opened, so this must stay unlike
// its 64 x 48.
constexpr int32_t W = 48, H = 32;

// Red takes bits 10 to 14, green 5 to 9 and blue 0 to 4. Nothing is masked, so each part must be 0
// to 31 or it spills into its neighbour.
uint16_t Rgb5(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }

// A few flat colours: a bar that moves over stripes, a square that changes colour.
VideoFrames StripeFrames(int32_t count, int32_t w = W, int32_t h = H) {
  // In frame f the bar covers columns 3f to 3f + 5; the square is drawn last and hides the bar
  // where they meet. At the default size the square's colour differs between neighbouring frames,
  // so a comparison notices a frame that is one too early or too late.
  VideoFrames frames;
  for (int32_t f = 0; f < count; ++f) {
    std::vector<uint16_t> px(static_cast<size_t>(w) * h);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        uint16_t c = (y / 4) % 2 ? Rgb5(4, 8, 20) : Rgb5(2, 4, 12);
        if (x >= f * 3 && x < f * 3 + 6) c = Rgb5(31, 28, 4);
        if (x >= 30 && x < 38 && y >= 10 && y < 18) c = Rgb5(f % 32, 31 - f % 32, 16);
        px[static_cast<size_t>(y) * w + x] = c;
      }
    frames.push_back(px);
  }
  return frames;
}

class VideoTest : public ::testing::Test {
 protected:
  // Folder settings, video state, events and focus are shared by the tests of one process, so each
  // test resets them. The test folder must be current before OpenVideo is given a bare file name.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = TestScratchPath(std::string("dovrak-video-") + info->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "vids");
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    ResetFolderSettings();
    ResetVideoState();
    OsResetEventsForTest();
    OsSetFocusForTest(1);
    gAppActive = 1;
    // Value-initialised records hold slot 0, while -1 is what StopVideo leaves in a record that
    // owns no slot. TearDown closes all three records, opened or not.
    for (VideoRecord& v : records_) v.slot = -1;
  }
  // Videos are closed while their files still exist, and the folder is left before it is removed.
  void TearDown() override {
    for (VideoRecord& v : records_) CloseVideo(&v);
    ResetVideoState();
    OsResetEventsForTest();
    OsSetFocusForTest(-1);
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(folder_ / "vids" / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  VideoRecord* Record(int32_t i) { return &records_[i]; }
  // Waits one frame time and updates; the result of UpdateVideo.
  int32_t Step(VideoRecord* v, float frames = 1.0f) {
    // The cast drops the fraction, so 1 ms is added to get past the frame time: a product of 41.7
    // is cut to 41 and the sleep becomes 42.
    OsSleep(static_cast<uint32_t>(gVideoFrameMs * frames) + 1);
    return UpdateVideo(v);
  }
  // Returns a copy, so a test can still compare a frame after later updates have drawn over the
  // image.
  std::vector<uint16_t> Picture(const VideoRecord& v) {
    return std::vector<uint16_t>(v.image.pixels, v.image.pixels + v.image.width * v.image.height);
  }

  std::filesystem::path folder_, previous_;
  // One record more than the two slots, which the test of the third video needs.
  VideoRecord records_[3]{};
};

struct CodecCase {
  const char* name;
  DodCodec codec;
};

class DodRoundTrip : public VideoTest, public ::testing::WithParamInterface<CodecCase> {};

TEST_P(DodRoundTrip, EveryFrameComesBackAsEncoded) {
  const VideoFrames frames = StripeFrames(12);
  DodOptions options;
  options.codec = GetParam().codec;
  Write("clip.dod", MakeDodVideo(W, H, frames, options));
  VideoRecord* v = Record(0);
  ASSERT_EQ(OpenVideo("clip.dod", "", v, 10, 20), 1);
  ASSERT_EQ(v->image.width, static_cast<uint32_t>(W));
  ASSERT_EQ(v->image.height, static_cast<uint32_t>(H));
  EXPECT_EQ(Picture(*v), frames[0]);
  // The key colour is the top left pixel of the first frame. The bar starts at column 0 there, so
  // it is Rgb5(31, 28, 4) = 0x7F84.
  EXPECT_EQ(v->image.keyColour, frames[0][0]);
  EXPECT_EQ((v->state & VIDEO_BLOCK_CODEC) != 0, GetParam().codec == DodCodec::Block);
  // The default options set this bit. Without it a late update may pass over frames, and the check
  // of seen below could fail on a slow machine.
  EXPECT_TRUE(v->state & VIDEO_EVERY_FRAME);
  std::vector<bool> seen(frames.size(), false);
  seen[0] = true;
  // From 3 on the counter runs two ahead of the frame index: 3 shows frames[1] and 13 shows
  // frames[11]. Frame 0 was compared right after opening, so seen[0] is set by hand. From
  // VIDEO_END_PHASE on the counter names a phase and no frame. The limit of 40 rounds keeps a
  // video that never ends from hanging the test.
  for (int32_t i = 0; i < 40 && !UpdateVideo(v); ++i) {
    uint32_t counter = VideoFrameCounter(*v);
    if (counter >= 3 && counter < VIDEO_END_PHASE) {
      ASSERT_LT(counter - 2, frames.size());
      EXPECT_EQ(Picture(*v), frames[counter - 2]) << "frame " << counter - 2;
      seen[counter - 2] = true;
    }
    OsSleep(static_cast<uint32_t>(gVideoFrameMs) + 1);
  }
  for (size_t f = 0; f < frames.size(); ++f) EXPECT_TRUE(seen[f]) << "frame " << f << " never shown";
  EXPECT_STREQ(gVideoDamage, "");
}

INSTANTIATE_TEST_SUITE_P(Codecs, DodRoundTrip,
                         ::testing::Values(CodecCase{"Palette", DodCodec::Palette},
                                           CodecCase{"CO2", DodCodec::PaletteCO2}, CodecCase{"Block", DodCodec::Block}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DodPalette, RunsCopiesSkipsAndLiterals) {
  uint16_t palette[256] = {};
  for (int i = 0; i < 256; ++i) palette[i] = static_cast<uint16_t>(i * 3);
  // The largest palette colour is 255 * 3 = 765, so 0x7777 can only be a pixel that no operation
  // coloured.
  std::vector<uint16_t> picture(16, 0x7777);
  // Run of 0 (nothing, two bytes), run 3 of colour 5, skip 2, literal 2,
  // copy 5 from 1 back (overlapping: repeats the last pixel), end.
  const std::vector<uint8_t> data = {0x00, 0x09, 0x03, 0x05, 0xFF, 0x02, 0x82, 0x07, 0x08,
                                     0xFE, 0x05, 0x01, 0x00, 0xFF, 0x00};
  // A first byte below 0x80 is a run length, 0x80 + n opens n literal indexes, 0xFE copies by a
  // count and a 16-bit distance, and 0xFF skips, where a skip of 0 ends the frame.
  DodError error{};
  ASSERT_TRUE(DecodeDodFrame(data.data(), static_cast<uint32_t>(data.size()), palette, picture.data(), 16, &error))
      << error.text;
  // The pairs of a copy one back each read a pixel not yet written, so only
  // the first repeats: the copy is word by word, as the file's writer meant.
  const std::vector<uint16_t> want = {15, 15, 15, 0x7777, 0x7777, 21, 24, 24, 0x7777, 0x7777, 0x7777, 0x7777,
                                      0x7777, 0x7777, 0x7777, 0x7777};
  // The operations cover 3 + 2 + 2 + 5 = 12 pixels, so the last four are beyond the end mark and
  // keep their fill.
  EXPECT_EQ(picture, want);
  // A copy two back over four pixels moves pairs: the pair read before it is written.
  std::vector<uint16_t> pairs = {1, 2, 0, 0, 0, 0};
  const std::vector<uint8_t> copy = {0xFF, 0x02, 0xFE, 0x04, 0x02, 0x00, 0xFF, 0x00};
  ASSERT_TRUE(DecodeDodFrame(copy.data(), static_cast<uint32_t>(copy.size()), palette, pairs.data(), 6, &error));
  EXPECT_EQ(pairs, (std::vector<uint16_t>{1, 2, 1, 2, 1, 2}));
  // CO2: 16-bit counts; an unknown byte ends the frame.
  std::vector<uint16_t> co2(8, 0);
  // After the tag, 0x01 is a run (3 of colour 2, value 6), 0xFF a skip (1) and 0x80 a literal
  // (indexes 4 and 5, values 12 and 15). The byte 0x42 ends the frame at pixel 6. The run of 7
  // behind it would reach past the 8 pixels and be refused, so success proves that it is not read.
  const std::vector<uint8_t> second = {'C', 'O', '2', 0x01, 0x03, 0x00, 0x02, 0xFF, 0x01, 0x00,
                                       0x80, 0x02, 0x00, 0x04, 0x05, 0x42, 0x01, 0x07, 0x00, 0x09};
  ASSERT_TRUE(DecodeDodPaletteFrame(second.data(), static_cast<uint32_t>(second.size()), palette, co2.data(), 8,
                                    &error));
  EXPECT_EQ(co2, (std::vector<uint16_t>{6, 6, 6, 0, 12, 15, 0, 0}));
}

TEST(DodBlock, PixelsTakeTheirBlocksColoursAndTheIndexPlaneCarriesOver) {
  // 4 x 2 pixels in blocks of 2: two blocks, 2 colours each.
  std::vector<uint8_t> dictionary = {0x11, 0x00, 0x22, 0x00, 0x33, 0x00, 0x44, 0x00};
  // Each byte holds two pixels, the left one in its high four bits. An index counts within its own
  // block's colours: in the right block 1 means 0x44, not 0x22.
  std::vector<uint8_t> index = {0x01, 0x10, 0x10, 0x01};  // rows: 0 1 | 1 0 ; 1 0 | 0 1
  // Builds a head of ten 16-bit values, low byte first: width, height, block size, colours per
  // block, then as 32-bit pairs the unpacked sizes of both planes and the offset of the packed
  // index plane. That offset counts from the end of the head, so it equals the size of the packed
  // dictionary.
  auto frame = [](const std::vector<uint8_t>& packedDictionary, const std::vector<uint8_t>& packedIndex) {
    std::vector<uint8_t> d;
    auto u16 = [&](uint32_t v) { d.push_back(static_cast<uint8_t>(v)), d.push_back(static_cast<uint8_t>(v >> 8)); };
    u16(4), u16(2), u16(2), u16(2);
    u16(8), u16(0), u16(4), u16(0);
    u16(static_cast<uint32_t>(packedDictionary.size())), u16(0);
    d.insert(d.end(), packedDictionary.begin(), packedDictionary.end());
    d.insert(d.end(), packedIndex.begin(), packedIndex.end());
    return d;
  };
  // The planes must outlive a frame, since the next one stores only what changed. They start
  // zeroed and are freed once at the end.
  DodPlanes planes{};
  std::vector<uint16_t> picture(8, 0);
  DodError error{};
  std::vector<uint8_t> first = frame(PackDodPlane(dictionary, {}), PackDodPlane(index, {}));
  ASSERT_TRUE(DecodeDodBlockFrame(first.data(), static_cast<uint32_t>(first.size()), &planes, picture.data(), 4, 2,
                                  &error))
      << error.text;
  EXPECT_EQ(picture, (std::vector<uint16_t>{0x11, 0x22, 0x44, 0x33, 0x22, 0x11, 0x33, 0x44}));
  // The next frame changes the second block's colours and skips the whole index plane.
  std::vector<uint8_t> second = frame({0x7E, 0x04, 0x00, 0x84, 0x55, 0x00, 0x66, 0x00, 0x80, 0x00},
                                      {0x7E, 0x04, 0x00, 0x80, 0x00});
  // In a plane 0x7E skips a 16-bit count: four bytes keep 0x11 and 0x22, then the literal 0x84
  // puts 0x55 and 0x66 over the second pair. With the old indexes the right half turns from 0x44,
  // 0x33 into 0x66, 0x55.
  ASSERT_TRUE(DecodeDodBlockFrame(second.data(), static_cast<uint32_t>(second.size()), &planes, picture.data(), 4, 2,
                                  &error))
      << error.text;
  EXPECT_EQ(picture, (std::vector<uint16_t>{0x11, 0x22, 0x66, 0x55, 0x22, 0x11, 0x55, 0x66}));
  // Plane fills and overlapping copies.
  std::vector<uint8_t> plane(8, 0);
  // Fill two bytes with 9, write the literals 1 and 2, then copy four bytes from one back. Unlike
  // the palette copy this one goes byte by byte, so each byte read is the one just written and the
  // 2 repeats.
  const std::vector<uint8_t> ops = {0x7F, 0x09, 0x02, 0x00, 0x82, 0x01, 0x02, 0x00, 0x01, 0x04, 0x00, 0x80, 0x00};
  ASSERT_TRUE(DecodeDodPlane(ops.data(), static_cast<uint32_t>(ops.size()), plane.data(), 8, &error));
  EXPECT_EQ(plane, (std::vector<uint8_t>{9, 9, 1, 2, 2, 2, 2, 2}));
  // A literal past the plane takes its bytes and writes nothing: the next operation still reads right.
  std::vector<uint8_t> small(2, 0);
  // The literal of three does not fit two bytes. If its bytes were not taken, the 0x7F values
  // would be read as fills; if the position had moved, the real fill of two 5s would miss the
  // start.
  const std::vector<uint8_t> past = {0x83, 0x7F, 0x7F, 0x7F, 0x7F, 0x05, 0x02, 0x00, 0x80, 0x00};
  ASSERT_TRUE(DecodeDodPlane(past.data(), static_cast<uint32_t>(past.size()), small.data(), 2, &error));
  EXPECT_EQ(small, (std::vector<uint8_t>{5, 5}));
  FreeDodPlanes(&planes);
}

// block picks the decoder: the block one if true, otherwise the palette one, which also takes the
// CO2 form.
struct HostileFrame {
  const char* what;
  bool block;
  std::vector<uint8_t> data;
};

// Each frame would step outside the picture, the planes or its own data.
TEST(DodHostile, FramesThatReachOutsideAreRefused) {
  // Writes the same 20-byte head as a real block frame, but takes both plane sizes and the offset
  // as given, so that they can contradict the picture or the data.
  auto blockHead = [](uint32_t w, uint32_t h, uint32_t b, uint32_t c, uint32_t dict, uint32_t idx, uint32_t off) {
    std::vector<uint8_t> d;
    auto u16 = [&](uint32_t v) { d.push_back(static_cast<uint8_t>(v)), d.push_back(static_cast<uint8_t>(v >> 8)); };
    u16(w), u16(h), u16(b), u16(c), u16(dict & 0xFFFF), u16(dict >> 16), u16(idx & 0xFFFF), u16(idx >> 16);
    u16(off & 0xFFFF), u16(off >> 16);
    return d;
  };
  auto with = [](std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // The picture has 16 pixels, and several cases miss by one: a skip of 17, a run of 15 with 2
  // literals, a run of 4 with a copy of 13. For 4 x 4 in blocks of 2 with 2 colours, the
  // dictionary needs 4 * 2 * 2 = 16 bytes and the index plane 16 / 2 = 8, where the small cases
  // give 4 and 2. The case with 0x55 fills the plane with index 5, though each block has only
  // colours 0 and 1.
  const std::vector<HostileFrame> cases = {
      {"run past the picture", false, {0x7F, 0x01, 0xFF, 0x00}},
      {"skip past the picture", false, {0xFF, 0x11, 0xFF, 0x00}},
      {"literal past the picture", false, {0x0F, 0x00, 0x82, 0x01, 0x02, 0xFF, 0x00}},
      {"literal indexes past the data", false, {0x85, 0x01}},
      {"copy past the picture", false, {0x04, 0x01, 0xFE, 0x0D, 0x01, 0x00, 0xFF, 0x00}},
      {"copy from before the picture", false, {0x02, 0x01, 0xFE, 0x02, 0x03, 0x00, 0xFF, 0x00}},
      {"no end mark", false, {0x02, 0x01}},
      {"operand cut off", false, {0xFE, 0x02}},
      {"CO2 run past the picture", false, {'C', 'O', '2', 0x01, 0xFF, 0xFF, 0x01}},
      {"CO2 literal past the data", false, {'C', 'O', '2', 0x80, 0x08, 0x00, 0x01}},
      {"block size 0", true, with(blockHead(4, 4, 0, 2, 0, 8, 0), {0x80, 0x00})},
      {"colours 0", true, with(blockHead(4, 4, 2, 0, 0, 8, 0), {0x80, 0x00})},
      {"frame size not the picture's", true, with(blockHead(8, 4, 2, 2, 64, 16, 2), {0x80, 0x00, 0x80, 0x00})},
      {"dictionary too small", true, with(blockHead(4, 4, 2, 2, 4, 8, 2), {0x80, 0x00, 0x80, 0x00})},
      {"index plane too small", true, with(blockHead(4, 4, 2, 2, 16, 2, 2), {0x80, 0x00, 0x80, 0x00})},
      {"index offset past the data", true, with(blockHead(4, 4, 2, 2, 16, 8, 900), {0x80, 0x00})},
      {"index past the block's colours", true,
       with(blockHead(4, 4, 2, 2, 16, 8, 2), {0x80, 0x00, 0x7F, 0x55, 0x08, 0x00, 0x80, 0x00})},
      {"head cut off", true, {0x04, 0x00, 0x04}},
      {"plane without end", true, with(blockHead(4, 4, 2, 2, 16, 8, 1), {0x7F})},
  };
  uint16_t palette[256] = {};
  for (const HostileFrame& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint16_t> picture(16, 0);
    // The data lies at the end of its own block, so a read past it is caught.
    std::vector<uint8_t> exact(c.data);
    DodError error{};
    DodPlanes planes{};
    bool good = c.block ? DecodeDodBlockFrame(exact.data(), static_cast<uint32_t>(exact.size()), &planes,
                                              picture.data(), 4, 4, &error)
                        : DecodeDodPaletteFrame(exact.data(), static_cast<uint32_t>(exact.size()), palette,
                                                picture.data(), 16, &error);
    // A refusal must also leave a text, as that is what the caller can report. The planes are
    // freed even then, since a frame may be refused after they were allocated.
    EXPECT_FALSE(good);
    EXPECT_STRNE(error.text, "");
    FreeDodPlanes(&planes);
  }
}

TEST_F(VideoTest, AFrameLargerThanTheFileEndsTheVideoWithAMessage) {
  std::vector<uint8_t> file = DodHead(4, 4, false, true);
  // A run of 16 fills the 4 x 4 picture, so opening succeeds and the damage is met only while
  // playing.
  std::vector<uint8_t> good = DodPaletteFrame({}, {0x10, 0x00, 0xFF, 0x00});
  file.insert(file.end(), good.begin(), good.end());
  std::vector<uint8_t> second = DodPaletteFrame({}, {0x10, 0x00, 0xFF, 0x00});
  // The 256 two-byte colours come first, so the size of the data is at byte 512, low byte first.
  // It now says 0x00FFFFFF, while only 4 bytes follow.
  second[512] = 0xFF, second[513] = 0xFF, second[514] = 0xFF, second[515] = 0x00;  // 16 MB
  file.insert(file.end(), second.begin(), second.end());
  Write("bad.dod", file);
  VideoRecord* v = Record(0);
  ASSERT_EQ(OpenVideo("bad.dod", "", v, 0, 0), 1);
  int32_t done = 0;
  for (int32_t i = 0; i < 30 && !done; ++i) done = Step(v);
  EXPECT_EQ(done, 1);
  EXPECT_NE(std::string(gVideoDamage).find("bytes where"), std::string::npos) << gVideoDamage;
}

TEST_F(VideoTest, LateFramesAreSkippedOnlyWithoutTheEveryFrameBit) {
  // Frame 2 of 5 is damaged: decoding it ends the video, passing over it does not.
  auto file = [](bool everyFrame) {
    std::vector<uint8_t> f = DodHead(4, 4, false, everyFrame);
    for (int32_t i = 0; i < 5; ++i) {
      // A good frame is a run of 0x10 = 16 pixels in colour i; frame 2 has a run of 0x7F = 127,
      // far past the 4 x 4 picture.
      std::vector<uint8_t> data = {static_cast<uint8_t>(i == 2 ? 0x7F : 0x10), static_cast<uint8_t>(i), 0xFF, 0x00};
      std::vector<uint16_t> palette(256);
      for (int k = 0; k < 256; ++k) palette[k] = static_cast<uint16_t>(100 + k);
      std::vector<uint8_t> stored = DodPaletteFrame(palette, data);
      f.insert(f.end(), stored.begin(), stored.end());
    }
    return f;
  };
  Write("skip.dod", file(false));
  Write("every.dod", file(true));
  VideoRecord* skip = Record(0);
  ASSERT_EQ(OpenVideo("skip.dod", "", skip, 0, 0), 1);
  UpdateVideo(skip);
  Step(skip, 5.2f);  // frames 1, 2 and 3 in one call: 1 and 2 are late
  EXPECT_EQ(VideoFrameCounter(*skip), 5u);
  // Frame 3 is drawn in colour 3 of its palette, 100 + 3 = 103. The empty damage text shows that
  // frame 2 was passed over without being decoded.
  EXPECT_EQ(skip->image.pixels[0], 103);
  EXPECT_STREQ(gVideoDamage, "");
  CloseVideo(skip);

  VideoRecord* every = Record(1);
  ASSERT_EQ(OpenVideo("every.dod", "", every, 0, 0), 1);
  UpdateVideo(every);
  Step(every, 5.2f);
  // With the bit set the same long step decodes each late frame in turn, meets the bad frame 2 and
  // goes straight to the end phase.
  EXPECT_EQ(VideoFrameCounter(*every), VIDEO_END_PHASE);
  EXPECT_NE(std::string(gVideoDamage).find("past the picture"), std::string::npos) << gVideoDamage;
}

// The end phase on both clocks: on the real one two reads of the clock in a
// call mostly fall in the same millisecond, which the virtual clock never lets
// happen (it moves on by 1 ms per read).
class VideoEndPhaseTest : public VideoTest, public ::testing::WithParamInterface<bool> {
 protected:
  // The variable is copied to a string before it is changed, because setenv may invalidate the
  // pointer from getenv. hadClock_ tells an unset variable from an empty one. The clock is reset
  // last, after the variable has its new value.
  void SetUp() override {
    VideoTest::SetUp();
    const char* clock = std::getenv("DOVRAK_CLOCK");
    savedClock_ = clock ? clock : "";
    hadClock_ = clock != nullptr;
    if (GetParam())
      unsetenv("DOVRAK_CLOCK");
    else
      setenv("DOVRAK_CLOCK", "virtual", 1);
    OsResetClockForTest();
  }
  // The base class closes the videos under the clock they were played with; then the variable and
  // the clock go back to what later tests expect.
  void TearDown() override {
    VideoTest::TearDown();
    if (hadClock_)
      setenv("DOVRAK_CLOCK", savedClock_.c_str(), 1);
    else
      unsetenv("DOVRAK_CLOCK");
    OsResetClockForTest();
  }
  std::string savedClock_;
  bool hadClock_ = false;
};

INSTANTIATE_TEST_SUITE_P(Clocks, VideoEndPhaseTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Real" : "Virtual"; });

TEST_P(VideoEndPhaseTest, TheEndPhaseClearsThePictureAndFinishesSevenFramesLater) {
  // Guards the set-up: with the wrong clock both variants could pass while testing the same thing.
  ASSERT_EQ(OsClockIsVirtual(), !GetParam());
  DodOptions options;
  Write("short.dod", MakeDodVideo(W, H, StripeFrames(2), options));
  VideoRecord* v = Record(0);
  ASSERT_EQ(OpenVideo("short.dod", "", v, 0, 0), 1);
  int32_t guard = 0;
  while (VideoFrameCounter(*v) < VIDEO_END_PHASE && guard++ < 20) Step(v);
  ASSERT_EQ(VideoFrameCounter(*v), VIDEO_END_PHASE);
  EXPECT_EQ(UpdateVideo(v), 0);  // the first call of the end phase clears the picture
  EXPECT_EQ(VideoFrameCounter(*v), VIDEO_END_PHASE + 1);
  EXPECT_EQ(v->image.keyColour, 0xFFFF);
  // ASSERT stops at the first wrong pixel instead of reporting up to 48 * 32 = 1536 of them.
  for (size_t i = 0; i < static_cast<size_t>(W * H); ++i) ASSERT_EQ(v->image.pixels[i], 0);
  uint32_t start = OsGetTickCount();
  int32_t done = 0;
  // Polls every 5 ms, and gives up after a second if the video does not finish.
  while (!done && OsGetTickCount() - start < 1000) {
    OsSleep(5);
    done = UpdateVideo(v);
  }
  EXPECT_EQ(done, 1);
  EXPECT_EQ(VideoFrameCounter(*v), VIDEO_END);
  uint32_t took = OsGetTickCount() - start;
  // start is read only after the call that cleared the picture, so part of the seven frames may
  // have passed: the lower bound allows one frame less. The upper one adds 10 ms for the polling
  // step and the clock reads.
  EXPECT_GE(took, static_cast<uint32_t>(gVideoFrameMs * 6));
  EXPECT_LE(took, static_cast<uint32_t>(gVideoFrameMs * 7) + 10);
}

TEST_F(VideoTest, SpaceHeldEndsTheVideoAndStopKeepsTheLastFrame) {
  DodOptions options;
  const VideoFrames frames = StripeFrames(8);
  Write("clip.dod", MakeDodVideo(W, H, frames, options));
  VideoRecord* v = Record(0);
  ASSERT_EQ(OpenVideo("clip.dod", "", v, 0, 0), 1);
  UpdateVideo(v);
  Step(v, 3.5f);
  std::vector<uint16_t> shown = Picture(*v);
  // Posting only queues the event; DispatchMessages must run before UpdateVideo can see the key as
  // held.
  OsPostEvent(OsEvent{OS_EVENT_KEY_DOWN, VK_SPACE, 0, 0, 0, 0});
  DispatchMessages();
  EXPECT_EQ(UpdateVideo(v), 1);
  // The key is released again, because a held space would also end the video after the rewind
  // below.
  OsPostEvent(OsEvent{OS_EVENT_KEY_UP, VK_SPACE, 0, 0, 0, 0});
  DispatchMessages();
  EXPECT_TRUE(v->state & VIDEO_FINISHED);
  StopVideo(v);
  // Stopping gives the slot back and sets the low 16 bits of the state to 1, but leaves the image
  // alone. The record stays finished, so UpdateVideo goes on returning 1.
  EXPECT_EQ(v->state & 0xFFFF, 1u);
  EXPECT_EQ(v->slot, -1);
  EXPECT_EQ(Picture(*v), shown);
  EXPECT_EQ(UpdateVideo(v), 1);
  // Rewinding works on a stopped record without a new OpenVideo: the first frame is shown and the
  // video can play again.
  RewindVideo(v);
  EXPECT_EQ(VideoFrameCounter(*v), 1u);
  EXPECT_EQ(Picture(*v), frames[0]);
  EXPECT_EQ(UpdateVideo(v), 0);
}

TEST_F(VideoTest, AThirdVideoIsFatal) {
  DodOptions options;
  Write("a.dod", MakeDodVideo(W, H, StripeFrames(2), options));
  ASSERT_EQ(OpenVideo("a.dod", "", Record(0), 0, 0), 1);
  ASSERT_EQ(OpenVideo("a.dod", "", Record(1), 0, 0), 1);
  // The slots are counted before the name is looked for.
  EXPECT_EXIT(OpenVideo("none.dod", "", Record(2), 0, 0), ::testing::ExitedWithCode(1), "No Vid Buffers Available");
  // The exit above happened in a child process, so both videos are still open here. With one slot
  // free, a missing file is no longer fatal and gives 0.
  CloseVideo(Record(1));
  EXPECT_EQ(OpenVideo("none.dod", "", Record(2), 0, 0), 0);
}

// MPEG frames: a colour that changes with the frame on the left, a fixed
// colour on the right.
VideoFrames MpegFrames(int32_t count, int32_t w, int32_t h) {
  // Large flat halves survive the lossy coding well. On the left even frames are mostly blue and
  // odd ones mostly red, so one pixel tells which kind is shown.
  VideoFrames frames;
  for (int32_t f = 0; f < count; ++f) {
    std::vector<uint16_t> px(static_cast<size_t>(w) * h);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        px[static_cast<size_t>(y) * w + x] = x < w / 2 ? Rgb5(f % 2 ? 28 : 4, 6, f % 2 ? 4 : 26) : Rgb5(6, 26, 8);
    frames.push_back(px);
  }
  return frames;
}

// Lossy coding does not give exact colours back, so each part may be off by 2 of 31. The two left
// colours are 24 apart in red and 22 in blue, so they cannot be confused.
bool Near(uint16_t got, uint16_t want) {
  auto near = [](int a, int b) { return a - b <= 2 && b - a <= 2; };
  return near(PixelRed(got), PixelRed(want)) && near(PixelGreen(got), PixelGreen(want)) &&
         near(PixelBlue(got), PixelBlue(want));
}

TEST_F(VideoTest, AnMpegVideoDecodesFrameByFrameAndWinsOverItsDod) {
  std::string error;
  ASSERT_TRUE(WriteMpegVideo((folder_ / "vids" / "clip.MPG").string(), 64, 48, MpegFrames(6, 64, 48), 24, &error))
      << error;
  DodOptions options;
  Write("clip.dod", MakeDodVideo(W, H, StripeFrames(2), options));
  VideoRecord* v = Record(0);
  // The name asks for the .dod, but the .MPG beside it is taken. The width of 64 instead of 48
  // confirms it together with the state bit.
  ASSERT_EQ(OpenVideo("clip.dod", "", v, 0, 0), 1);
  EXPECT_TRUE(v->state & VIDEO_MPEG);
  ASSERT_EQ(v->image.width, 64u);
  ASSERT_EQ(v->image.height, 48u);
  // Columns 10 and 50 lie well inside the halves, away from the edge at column 32 where coding may
  // mix the colours.
  EXPECT_TRUE(Near(v->image.pixels[20 * 64 + 10], Rgb5(4, 6, 26))) << std::hex << v->image.pixels[20 * 64 + 10];
  EXPECT_TRUE(Near(v->image.pixels[20 * 64 + 50], Rgb5(6, 26, 8))) << std::hex << v->image.pixels[20 * 64 + 50];
  UpdateVideo(v);
  Step(v, 2.0f);  // MPEG frames count one ahead of .dod frames
  ASSERT_EQ(VideoFrameCounter(*v), 3u);  // the second frame
  // The second frame has the odd index 1, so the left half must have turned from blue to red.
  EXPECT_TRUE(Near(v->image.pixels[20 * 64 + 10], Rgb5(28, 6, 4))) << std::hex << v->image.pixels[20 * 64 + 10];
  int32_t done = 0;
  for (int32_t i = 0; i < 40 && !done; ++i) done = Step(v);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(VideoFrameCounter(*v), VIDEO_END);
}

TEST_F(VideoTest, AFrameLimitOfAHundredEndsAtFrameNinetyEight) {
  std::string error;
  ASSERT_TRUE(WriteMpegVideo((folder_ / "vids" / "long.MPG").string(), 32, 32, MpegFrames(110, 32, 32), 24, &error))
      << error;
  VideoRecord* v = Record(0);
  ASSERT_EQ(OpenVideo("long.MPG", "", v, 0, 0), 1);
  // The limit is one global value, not part of the record. The clip has 110 frames, so it is the
  // limit that ends the video and not the end of the file; CloseVideo puts it back to 0.
  gVideoFrameLimit = 100;
  uint32_t last = 0;
  UpdateVideo(v);
  for (int32_t i = 0; i < 200 && VideoFrameCounter(*v) < VIDEO_END_PHASE; ++i) {
    // Read before each step, so after the loop last holds the final counter seen before the end
    // phase.
    last = VideoFrameCounter(*v);
    Step(v);
  }
  EXPECT_EQ(VideoFrameCounter(*v), VIDEO_END_PHASE);
  EXPECT_EQ(last, 97u);  // the frame that took the counter to 98 ended it
  CloseVideo(v);
  EXPECT_EQ(gVideoFrameLimit, 0);
}

TEST_F(VideoTest, ADamagedMpegEndsCleanly) {
  std::string error;
  const std::string path = (folder_ / "vids" / "hurt.MPG").string();
  ASSERT_TRUE(WriteMpegVideo(path, 64, 48, MpegFrames(30, 64, 48), 24, &error)) << error;
  std::vector<uint8_t> bytes;
  {
    std::ifstream in(path, std::ios::binary);
    // The inner block closes the input before the same file is written again.
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The scribble of 600 bytes starts at a third and the cut is at two thirds, so it lies wholly in
  // the kept part only above 1800 bytes. At 2001 it covers 667 to 1266, and the cut is at 1334.
  ASSERT_GT(bytes.size(), 2000u);
  // Scribble over the middle and cut the tail.
  for (size_t i = bytes.size() / 3; i < bytes.size() / 3 + 600; ++i) bytes[i] = static_cast<uint8_t>(i * 7);
  bytes.resize(bytes.size() * 2 / 3);
  Write("hurt.MPG", bytes);
  VideoRecord* v = Record(0);
  // The first third is untouched, so opening still works. After that the test asks only that the
  // video ends within 80 steps, whatever the decoder makes of the damage.
  ASSERT_EQ(OpenVideo("hurt.MPG", "", v, 0, 0), 1);
  int32_t done = 0;
  for (int32_t i = 0; i < 80 && !done; ++i) done = Step(v);
  EXPECT_EQ(done, 1);
}

TEST(VideoConvert, RedIsTheLowByte) {
  // Each part loses its low three bits: 0xF8 gives 31, 0x08 gives 1 and 0x10 gives 2. The first
  // byte goes to the red bits, so the first pixel is 31 << 10 = 0x7C00. The fourth byte is
  // dropped, which the 0xFF in the second pixel checks.
  const uint8_t frame[8] = {0xF8, 0x00, 0x00, 0x00, 0x08, 0x10, 0xF8, 0xFF};
  uint16_t out[2] = {};
  ConvertBgrx32To555(frame, out, 2, 1);
  EXPECT_EQ(out[0], 0x7C00);
  EXPECT_EQ(out[1], static_cast<uint16_t>(1 << 10 | 2 << 5 | 31));
}

}  // namespace
