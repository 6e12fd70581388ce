// The sample set's music loops without a seam or a silence, and its cues
// sound like what they stand for: explosions last by their size, engines
// differ by kind, speech is voiced.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "formats/sound_synth.h"

namespace {

int32_t LargestStep(const std::vector<int16_t>& pcm, int32_t channels) {
  int32_t most = 0;
  for (size_t i = static_cast<size_t>(channels); i < pcm.size(); ++i)
    most = std::max(most, std::abs(pcm[i] - pcm[i - static_cast<size_t>(channels)]));
  return most;
}

// The longest run of frames whose first channel stays within +-quiet.
size_t LongestQuiet(const std::vector<int16_t>& pcm, int32_t channels, int32_t quiet) {
  size_t run = 0, longest = 0;
  for (size_t i = 0; i < pcm.size(); i += static_cast<size_t>(channels)) {
    run = std::abs(pcm[i]) <= quiet ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

TEST(SampleSoundsTest, TheMusicJoinsItsEndToItsStartAndNeverFallsSilent) {
  const uint32_t rate = 22050;
  for (bool attack : {false, true})
    for (int32_t set : {0, 1}) {
      const int32_t channels = attack ? 2 : 1;
      const std::vector<int16_t> pcm = SynthesiseLoopingMusic(attack, set, rate, 8);
      ASSERT_EQ(pcm.size(), static_cast<size_t>(rate) * 8 * channels);
      // From the last frame to the first is no bigger a step than any within the track.
      const int32_t seam = std::abs(pcm.front() - pcm[pcm.size() - static_cast<size_t>(channels)]);
      EXPECT_LE(seam, LargestStep(pcm, channels)) << attack << set;
      // No gap between notes: never 30 ms at near silence.
      EXPECT_LT(LongestQuiet(pcm, channels, 200), rate * 3 / 100) << attack << set;
    }
}

TEST(SampleSoundsTest, ExplosionsLastByTheirSizeAndEnginesDifferByKind) {
  bool stereo = false;
  const int32_t bySize[] = {35, 8, 7, 6, 23};  // being hit, small, medium, big, huge
  for (size_t k = 1; k < sizeof bySize / sizeof bySize[0]; ++k)
    EXPECT_GT(SynthesiseNamedCue(bySize[k], 11025, &stereo).size(),
              SynthesiseNamedCue(bySize[k - 1], 11025, &stereo).size())
        << bySize[k];
  const int32_t engines[] = {12, 13, 15, 16, 17, 18, 19, 24};
  for (int32_t a : engines)
    for (int32_t b : engines)
      if (a < b) {
        EXPECT_NE(SynthesiseNamedCue(a, 11025, &stereo), SynthesiseNamedCue(b, 11025, &stereo)) << a << b;
      }
}

TEST(SampleSoundsTest, TheCuesStayUnderFullScaleAndTheAmbiencesAreStereo) {
  for (int32_t id = 1; id <= 67; ++id) {
    bool stereo = false;
    const std::vector<int16_t> pcm = SynthesiseNamedCue(id, 11025, &stereo);
    if (pcm.empty()) continue;
    EXPECT_EQ(stereo, id >= 55) << id;
    int32_t peak = 0;
    for (int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int32_t>(s)));
    EXPECT_GT(peak, 1000) << id << " is silent";
    EXPECT_LT(peak, 30000) << id << " clips";
  }
}

}  // namespace
