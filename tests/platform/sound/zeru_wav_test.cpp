/*
 * Checks the 14-byte ZERU header, the loading of VAG files and the conversion of WAV to ZERU at
 * byte level. Inputs are built in memory, by Header or BuildWavBytes, and damaged by changing
 * single bytes at known header offsets. The parsers are given plain buffers, while the VagFiles
 * tests go through files in the fixture's folder. Blocks returned by LoadVagFile and
 * ConvertWavBytesToZeru belong to the caller and are released with FreeMemory; their ADPCM data
 * starts at byte 14.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/sound/adpcm.h"
#include "platform/memory.h"
#include "platform/sound/wav.h"
#include "platform/sound/zeru.h"
#include "sound_fixture.h"

namespace {

std::vector<uint8_t> Header(const char* magic, uint32_t n, uint32_t rate, uint16_t stereo) {
  std::vector<uint8_t> b(14);
  std::memcpy(b.data(), magic, 4);
  // Length and rate are stored low byte first, at bytes 4 and 8: 22,050 is 0x5622, so its bytes
  // are 22 56 00 00 in hex.
  for (int i = 0; i < 4; ++i) b[4 + i] = uint8_t(n >> (8 * i)), b[8 + i] = uint8_t(rate >> (8 * i));
  b[12] = uint8_t(stereo);
  return b;
}

TEST(Zeru, HeaderChecksAgainstTheBytesThere) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool ok;
  };
  std::vector<uint8_t> good = Header("ZERU", 4, 22050, 1);
  // 14 header bytes and the 4 data bytes the header promises, an exact fit.
  good.resize(18);
  std::vector<uint8_t> past = Header("ZERU", 5, 0, 0);
  past.resize(18);
  // In 32 bits, 14 + 0xFFFFFFFF wraps round to 13, so a bounds check that adds the two would
  // accept this 14-byte buffer.
  std::vector<uint8_t> huge = Header("ZERU", 0xFFFFFFFFu, 0, 0);
  std::vector<uint8_t> cut(good.begin(), good.begin() + 13);
  const Case cases[] = {
      {"good", good, true},
      {"length one past the end", past, false},
      {"length near 2^32", huge, false},
      {"header cut short", cut, false},
      {"other magic", Header("RIFF", 0, 0, 0), false},
  };
  for (const Case& c : cases) {
    ZeruHeader h{};
    EXPECT_EQ(ParseZeruHeader(c.bytes.data(), uint32_t(c.bytes.size()), &h), c.ok) << c.what;
  }
  ZeruHeader h{};
  ASSERT_TRUE(ParseZeruHeader(good.data(), 18, &h));
  EXPECT_EQ(h.dataBytes, 4u);
  EXPECT_EQ(h.rate, 22050u);
  EXPECT_EQ(h.stereo, 1);
}

using VagFiles = SoundTest;

TEST_F(VagFiles, ARawFileGetsAMonoHeaderAtTheDefaultRate) {
  Write("data/sounds/raw.vag", {0x12, 0x34, 0x56, 0x78, 0x9A});
  // Without the ZERU magic the whole file counts as sound data. The loader puts a header in front
  // of it, so all five bytes move to 14 and up.
  uint8_t* block = LoadVagFile("data\\sounds\\raw.vag");
  ASSERT_NE(block, nullptr);
  ZeruHeader h = ReadVagHeader(block);
  EXPECT_EQ(h.dataBytes, 5u);
  // A rate of 0 stands for the default, which PlaySample turns into 11,025 below.
  EXPECT_EQ(h.rate, 0u);
  EXPECT_EQ(h.stereo, 0);
  EXPECT_EQ(std::memcmp(block, "\x12\x34\x56\x78", 4), 0);  // the file's own first bytes
  EXPECT_EQ(block[14], 0x12);
  EXPECT_EQ(block[18], 0x9A);
  ASSERT_EQ(PlaySample(block, 0, 16384, 16384, 1024, 0), 0);
  EXPECT_EQ(gSoundSlots[0].kind, SOUND_SLOT_SAMPLE);
  EXPECT_EQ(gSoundSlots[0].rate, 11025u);
  EXPECT_EQ(IsSoundPlaying(0), 1);
  FreeMemory(block);
}

TEST_F(VagFiles, AZeruFileIsTakenWhole) {
  std::vector<uint8_t> f = Header("ZERU", 3, 8000, 0);
  f.insert(f.end(), {1, 2, 3});
  Write("data/sounds/a.vag", f);
  uint8_t* block = LoadVagFile("data\\sounds\\a.vag");
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(ReadVagHeader(block).dataBytes, 3u);
  EXPECT_EQ(ReadVagHeader(block).rate, 8000u);
  // The file's own header is kept and not wrapped in a second one, so the third data byte sits at
  // 14 + 2.
  EXPECT_EQ(block[16], 3);
  FreeMemory(block);
}

TEST_F(VagFiles, ADamagedZeruFileIsRefusedWithItsValue) {
  std::vector<uint8_t> f = Header("ZERU", 1000, 0, 0);
  f.insert(f.end(), {1, 2, 3});
  Write("data/sounds/bad.vag", f);
  EXPECT_EQ(LoadVagFile("data\\sounds\\bad.vag"), nullptr);
  // The problem text must quote the length the header claims, 1,000, though only three bytes
  // follow.
  EXPECT_NE(std::strstr(GetVagLoadProblem(), "1000"), nullptr) << GetVagLoadProblem();
  // Nine bytes: the magic is right, but the header ends inside the rate.
  Write("data/sounds/short.vag", {'Z', 'E', 'R', 'U', 1, 0, 0, 0, 0});
  EXPECT_EQ(LoadVagFile("data\\sounds\\short.vag"), nullptr);
  EXPECT_EQ(LoadVagFile("data\\sounds\\missing.vag"), nullptr);
}

ZeruHeader Convert(const std::vector<uint8_t>& wav) {
  const char* why = "";
  uint8_t* block = ConvertWavBytesToZeru(wav.data(), uint32_t(wav.size()), &why);
  EXPECT_NE(block, nullptr) << why;
  // A failed conversion gives a zeroed header, so the caller's checks fail on their values instead
  // of reading through a null block.
  if (!block) return ZeruHeader{};
  ZeruHeader h = ReadVagHeader(block);
  FreeMemory(block);
  return h;
}

TEST(Wav, ConversionSizesFollowTheFrames) {
  std::vector<int16_t> mono = MakeSine(1000, 11025, 300, 8000);
  // Mono packs two samples into a byte, so 1,000 samples make 500 bytes; stereo packs one frame
  // into a byte, so 1,000 frames make 1,000.
  EXPECT_EQ(Convert(BuildWavBytes(mono, 1, 11025)).dataBytes, 500u);
  std::vector<int16_t> stereo(2000, 100);
  ZeruHeader h = Convert(BuildWavBytes(stereo, 2, 22050));
  EXPECT_EQ(h.dataBytes, 1000u);
  EXPECT_EQ(h.stereo, 1);
  EXPECT_EQ(h.rate, 22050u);
  // An odd stereo frame count loses its last frame, and the header says so.
  std::vector<int16_t> odd(2002, 100);
  // 2,002 samples are 1,001 frames, and 1,000 of them are kept.
  EXPECT_EQ(Convert(BuildWavBytes(odd, 2, 22050)).dataBytes, 1000u);
}

TEST(Wav, StereoInterleavesTheSecondChannelHigh) {
  // Frames of (first, second) = (0, 3000): the first channel never moves, so
  // every low nibble is 0; the second starts with the code 7.
  std::vector<int16_t> pcm;
  for (int i = 0; i < 4; ++i) pcm.insert(pcm.end(), {0, 3000});
  std::vector<uint8_t> wav = BuildWavBytes(pcm, 2, 11025);
  const char* why = "";
  uint8_t* block = ConvertWavBytesToZeru(wav.data(), uint32_t(wav.size()), &why);
  ASSERT_NE(block, nullptr);
  ASSERT_EQ(ReadVagHeader(block).dataBytes, 4u);
  // The first step is 7, far too small for a jump to 3,000, so the encoder picks the largest
  // positive code.
  EXPECT_EQ(block[14] >> 4, 7);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(block[14 + k] & 0x0F, 0) << k;
  int16_t first[4], second[4];
  AdpcmState state[2] = {{0, 0}, {0, 0}};
  DecodeImaAdpcmStereo(block + 14, first, second, 4, state);
  // The decoder's first output takes the high nibbles, so the WAV's second channel comes out in
  // first and its silent channel in second. Code 0 adds step >> 3, and 7 >> 3 is 0, so the silent
  // channel stays at exactly 0.
  EXPECT_GT(first[3], 0);
  EXPECT_EQ(second[3], 0);
  FreeMemory(block);
}

TEST(Wav, AListChunkBeforeTheDataIsWalkedOver) {
  std::vector<int16_t> pcm = MakeSine(1000, 11025, 300, 8000);
  std::vector<uint8_t> plain = BuildWavBytes(pcm, 1, 11025);
  std::vector<uint8_t> listed = BuildWavBytes(pcm, 1, 11025, true);
  WavInfo a{}, b{};
  const char* why = "";
  ASSERT_TRUE(ParseWavFile(plain.data(), uint32_t(plain.size()), &a, &why));
  ASSERT_TRUE(ParseWavFile(listed.data(), uint32_t(listed.size()), &b, &why));
  EXPECT_EQ(a.dataBytes, 2000u);
  EXPECT_EQ(b.dataBytes, 2000u);
  // The data offsets differ by the extra chunk, so each file is compared from its own offset.
  EXPECT_EQ(std::memcmp(plain.data() + a.dataOffset, listed.data() + b.dataOffset, 2000), 0);
}

TEST(Wav, BadFilesAreRefused) {
  std::vector<int16_t> pcm(100, 5);
  std::vector<uint8_t> good = BuildWavBytes(pcm, 1, 11025);
  std::vector<uint8_t> eightBit = good;
  // Byte 34 is the low byte of the bits per sample.
  eightBit[34] = 8;
  std::vector<uint8_t> threeChannels = good;
  threeChannels[22] = 3;
  // The format chunk's body runs from byte 20 to 35, so 30 bytes end inside it.
  std::vector<uint8_t> cutFormat(good.begin(), good.begin() + 30);
  std::vector<uint8_t> noRiff = good;
  noRiff[0] = 'X';
  const std::vector<uint8_t>* bad[] = {&eightBit, &threeChannels, &cutFormat, &noRiff};
  for (const std::vector<uint8_t>* b : bad) {
    const char* why = "";
    EXPECT_EQ(ConvertWavBytesToZeru(b->data(), uint32_t(b->size()), &why), nullptr);
    // Each refusal must also replace the empty reason with a text.
    EXPECT_STRNE(why, "");
  }
}

TEST(Wav, ADataLengthPastTheEndIsCutToTheFile) {
  std::vector<int16_t> pcm(100, 5);
  std::vector<uint8_t> wav = BuildWavBytes(pcm, 1, 11025);
  // Bytes 40 to 43 hold the data length, here set to 0x7FFFFFFF. Only 100 samples of two bytes
  // follow, so the parser must settle on 200.
  wav[40] = 0xFF, wav[41] = 0xFF, wav[42] = 0xFF, wav[43] = 0x7F;
  WavInfo w{};
  const char* why = "";
  ASSERT_TRUE(ParseWavFile(wav.data(), uint32_t(wav.size()), &w, &why));
  EXPECT_EQ(w.dataBytes, 200u);
}

TEST_F(VagFiles, ConvertWavToVagWritesAZeruFile) {
  Write("data/in.wav", BuildWavBytes(MakeSine(1000, 11025, 300, 8000), 1, 11025));
  ASSERT_TRUE(ConvertWavToVag("data\\in.wav", "data\\out.vag"));
  // 14 header bytes and 1,000 / 2 data bytes.
  EXPECT_EQ(std::filesystem::file_size(folder_ / "data" / "out.vag"), 514u);
  std::vector<uint8_t> eight = BuildWavBytes(std::vector<int16_t>(10, 0), 1, 11025);
  eight[34] = 8;
  Write("data/eight.wav", eight);
  EXPECT_FALSE(ConvertWavToVag("data\\eight.wav", "data\\eight.vag"));
  // The format is refused before an output file is left on disk.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "data" / "eight.vag"));
}

}  // namespace
