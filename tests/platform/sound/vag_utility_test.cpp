/*
 * Covers the path from a WAV or a sound list to a playable VAG. It checks how file names are
 * classified and rewritten, which list lines become entries, and how WAVs are converted, either to
 * a file or in memory. Converted sound is decoded again nibble by nibble and held against the PCM
 * it came from, so encoder and decoder are tested together. VagUtilityTest adds text and byte
 * helpers to the sound fixture and releases the list and the taunt cue, which outlive a single
 * call.
 */
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sound/adpcm.h"
#include "platform/memory.h"
#include "platform/sound/sound_cues.h"
#include "platform/sound/vag_utility.h"
#include "platform/sound/zeru.h"
#include "sample/sample_sound_list.h"
#include "sound_fixture.h"

namespace {

TEST(FileTypeIndex, ExtensionsAndTheDataRewrite) {
  const struct {
    const char* path;
    int32_t type;
    const char* rewritten;
  } cases[] = {
      {"data\\sounds\\explode.wav", FILE_TYPE_WAV, "data\\sounds\\explode.WAV"},
      {"explode.vag", FILE_TYPE_VAG, "explode.VAG"},
      {"sounds.lst", FILE_TYPE_LST, "sounds.LST"},
      {"pic.tga", FILE_TYPE_TGA, "pic.TGA"},
      {"m.Mis", 7, "m.MIS"},
      {"x.wavs", FILE_TYPE_WAV, "x.WAVs"},  // the first three letters count
      {"x.wa", FILE_TYPE_NONE, "x.WA"},
      {"noextension", FILE_TYPE_NONE, "noextension"},
      // From a folder named data on, relative to the working folder, in lower case.
      {"/home/U/Game/Data/Sounds/Boom.wav", FILE_TYPE_WAV, "data/sounds/boom.WAV"},
      {"C:\\Game\\DATA\\x.vag", FILE_TYPE_VAG, "data\\x.VAG"},
      // "data" inside a name is no data folder, and a dot in a folder no extension.
      {"/home/u/metadata/x.wav", FILE_TYPE_WAV, "/home/u/metadata/x.WAV"},
      {"./snd/x.wav", FILE_TYPE_WAV, "./snd/x.WAV"},
      {"../a.wav/x", FILE_TYPE_NONE, "../a.wav/x"},
  };
  for (const auto& c : cases) {
    // GetFileTypeIndex rewrites the path in place, so it gets a writable copy rather than the
    // literal.
    char path[256];
    std::snprintf(path, sizeof path, "%s", c.path);
    EXPECT_EQ(GetFileTypeIndex(path, sizeof path), c.type) << c.path;
    EXPECT_STREQ(path, c.rewritten) << c.path;
  }
}

class VagUtilityTest : public SoundTest {
 protected:
  void TearDown() override {
    // The list and the cue are released before the base class shuts the sound down and removes the
    // folder.
    FreeSoundList();
    FreeSoundCue(SOUND_CUE_TAUNT);
    SoundTest::TearDown();
  }
  void WriteText(const std::string& name, const std::string& text) {
    // Binary mode keeps the \r\n line ends exactly as given. The temporary stream closes at the
    // end of the statement, so the file is complete when the reader opens it.
    std::ofstream(folder_ / name, std::ios::binary) << text;
  }
  std::vector<uint8_t> Bytes(const std::string& name) {
    // A file that cannot be opened yields an empty vector, which the size check in
    // ExpectWithinAdpcmBound then reports.
    std::ifstream in(folder_ / name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(VagUtilityTest, OnlyListedNamesWhoseVagExistsBecomeEntries) {
  Write("data/sounds/explode.VAG", BuildZeruBytes(MakeSine(100, 11025, 300, 8000), 1, 11025));
  const std::string longName = "data\\sounds\\" + std::string(300, 'x') + ".wav";
  WriteText("sounds.lst", "; a comment\r\n/ another\r\n\tcontrol\r\ndata\\sounds\\explode.wav\r\n"
                          "data\\sounds\\missing.wav\r\n" + longName + "\r\n\r\n./data/sounds/explode\r\n");
  // Two lines survive: explode.wav and the last one, which has no extension and gets .VAG added.
  // The comments, the line with a tab, the name without a VAG, the 316-character name and the
  // blank line add nothing.
  ASSERT_EQ(ReadSoundList("sounds.lst"), 2);
  EXPECT_STREQ(gVagEntries[0].vagName, "data\\sounds\\explode.VAG");
  EXPECT_STREQ(gVagEntries[0].lastWav, "");
  EXPECT_STREQ(gVagEntries[1].vagName, "./data/sounds/explode.VAG");
  FreeSoundList();
  EXPECT_EQ(gVagEntries, nullptr);
  EXPECT_EQ(ReadSoundList("nothere.lst"), 0);
}

// Decodes a ZERU file and checks every sample against the PCM it was made
// from: within an eighth of the quantiser's step (plus rounding) wherever the
// step had room for the change; the samples of a jump larger than the step
// can follow (the step is still growing) are counted, and the whole stays
// above 15 dB signal to noise.
void ExpectWithinAdpcmBound(const std::vector<uint8_t>& vag, const std::vector<int16_t>& pcm, int channels) {
  ASSERT_GE(vag.size(), 14u);
  ZeruHeader h{};
  ASSERT_TRUE(ParseZeruHeader(vag.data(), static_cast<uint32_t>(vag.size()), &h));
  EXPECT_EQ(h.stereo, channels - 1);
  // Each channel has its own predictor and step index, both starting from zero, and every nibble
  // depends on the ones before it, so the codes must be decoded in order with none left out.
  AdpcmState state[2] = {{0, 0}, {0, 0}};
  size_t checked = 0, overloaded = 0;
  double signal = 0, noise = 0;
  auto one = [&](AdpcmState* s, uint32_t nibble, int16_t want) {
    // Step and predictor are read before decoding, because DecodeAdpcmNibble moves both on to the
    // next sample.
    const int32_t step = kAdpcmStepTable[s->stepIndex];
    const int32_t before = s->predictor;
    const int32_t got = DecodeAdpcmNibble(s, nibble);
    ++checked;
    signal += double(want) * want;
    // Summed as double: a difference can reach 65,535, whose square no longer fits 32 bits.
    noise += double(want - got) * (want - got);
    // The largest code moves the predictor by step x (1 + 1/2 + 1/4 + 1/8), or 15/8 of the step.
    // With a step of 16 that is 30, so a change of 30 or more is counted here and a smaller one
    // must land within 16 / 8 + 2 = 4.
    if (std::abs(want - before) >= step * 15 / 8) {
      ++overloaded;
      return;
    }
    // A failed ASSERT leaves only this lambda, so the loop below still decodes the remaining
    // samples.
    ASSERT_LE(std::abs(want - got), step / 8 + 2) << "sample " << checked << " step " << step;
  };
  const uint8_t* data = vag.data() + 14;
  for (uint32_t k = 0; k < h.dataBytes; ++k) {
    if (channels == 1) {
      // In mono the high nibble is the earlier sample: byte k holds samples 2k and 2k + 1.
      one(&state[0], data[k] >> 4, pcm[2 * k]);
      one(&state[0], data[k] & 15, pcm[2 * k + 1]);
    } else {
      // The high nibble holds the second WAV channel, the low one the first.
      one(&state[1], data[k] >> 4, pcm[2 * k + 1]);
      one(&state[0], data[k] & 15, pcm[2 * k]);
    }
  }
  // Only whole bytes, and in stereo only pairs of frames, are encoded: 101 mono samples give 100,
  // and 2,002 stereo samples give 2,000.
  EXPECT_EQ(checked, pcm.size() & ~size_t{channels == 1 ? 1u : 3u});
  EXPECT_LT(overloaded * 10, checked) << overloaded << " of " << checked << " samples outran the step";
  // A power ratio of 30 is 10 x log10(30), roughly 15 dB.
  EXPECT_LT(noise * 30, signal) << "under 15 dB signal to noise";
}

TEST_F(VagUtilityTest, ConvertedWavsDecodeBackWithinTheAdpcmBound) {
  const std::vector<int16_t> chime = MakeChime(11025);
  const std::vector<int16_t> engine = MakeEnginePass(22050);
  Write("data/chime.wav", BuildWavBytes(chime, 1, 11025));
  Write("data/engine.wav", BuildWavBytes(engine, 2, 22050));
  ASSERT_TRUE(ConvertAndPlay("data\\chime.wav", "data\\chime.VAG"));
  ASSERT_TRUE(ConvertAndPlay("data\\engine.wav", "data\\engine.VAG"));
  ExpectWithinAdpcmBound(Bytes("data/chime.VAG"), chime, 1);
  ExpectWithinAdpcmBound(Bytes("data/engine.VAG"), engine, 2);
  EXPECT_NE(gSoundCues[SOUND_CUE_TAUNT], nullptr);  // the last one converted is played as cue 255
}

TEST_F(VagUtilityTest, WavsTheConverterCannotTakeAreRefusedWithAMessage) {
  std::vector<uint8_t> good = BuildWavBytes(MakeSine(200, 11025, 440, 8000), 1, 11025);
  std::vector<uint8_t> threeChannels = good;
  // Byte 22 is the low byte of the channel count in a plain WAV header.
  threeChannels[22] = 3;
  std::vector<uint8_t> noData = good;
  // The data chunk's tag stands at byte 36; renamed, it is just another chunk to walk over and the
  // search runs off the end.
  std::memcpy(noData.data() + 36, "junk", 4);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* why;
  } cases[] = {
      {"8-bit mono", BuildWav8Bytes(std::vector<uint8_t>(300, 128), 1, 11025), "not 16-bit"},
      {"8-bit stereo", BuildWav8Bytes(std::vector<uint8_t>(300, 128), 2, 11025), "not 16-bit"},
      {"no RIFF", std::vector<uint8_t>(good.begin() + 4, good.end()), "no RIFF tag"},
      {"format cut short", std::vector<uint8_t>(good.begin(), good.begin() + 30), "format chunk cut short"},
      {"no data chunk", noData, "no data chunk"},
      {"three channels", threeChannels, "not mono or stereo"},
      {"empty", {}, "the file is missing or empty"},
  };
  for (const auto& c : cases) {
    Write("data/bad.wav", c.bytes);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(ConvertAndPlay("data\\bad.wav", "data\\bad.VAG")) << c.what;
    EXPECT_FALSE(PlayWaveFile("data\\bad.wav")) << c.what;
    const std::string said = ::testing::internal::GetCapturedStderr();
    // The message names the file as the caller spelled it, then gives the reason on its own line
    // with a full stop.
    EXPECT_NE(said.find(std::string("data\\bad.wav could not be converted:\n") + c.why + "."), std::string::npos)
        << c.what << ": " << said;
    // A refused WAV must not leave an output behind, since ReadSoundList takes a VAG's existence
    // as reason enough to list it.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "data" / "bad.VAG")) << c.what;
  }
}

TEST_F(VagUtilityTest, PlayingAWaveConvertsItInMemory) {
  Write("data/chime.wav", BuildWavBytes(MakeChime(11025), 1, 11025));
  ASSERT_TRUE(PlayWaveFile("data\\chime.wav"));
  EXPECT_EQ(IsSoundPlaying(0), 1);
  // PlayWaveFile goes through the same conversion but keeps the result off the disk.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "data" / "chime.VAG"));
}

}  // namespace
