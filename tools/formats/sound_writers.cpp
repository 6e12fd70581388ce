/*
 * Turns cue ids into 16-bit PCM and stores the result as ZERU files. For each cue file
 * SynthesiseCue tries the weapon sounds, then the named ones, then a generic sound worked out from
 * the id. WriteZeru wraps the samples as a WAV in memory, has that converted and writes the bytes.
 * WriteSampleSounds drives this and stops at the first failure, with the reason in *error and the
 * files written so far left in place.
 */
#include "sound_writers.h"

#include "sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <set>

#include "platform/files/byte_writer.h"
#include "platform/memory.h"
#include "platform/sound/sound_cues.h"
#include "platform/sound/wav.h"
#include "platform/sound/zeru.h"

namespace {

constexpr float kPi = 3.14159265f;

// A fixed hash of the sample index: noise without a random generator.
float NoiseAt(uint32_t i, uint32_t seed) {
  // The + 1 keeps sample 0 of seed 0 from hashing to plain zero. The low 16 bits map to -1 up to
  // just under 1: 0 gives -1, 32768 gives 0.
  uint32_t h = (i + 1) * 2654435761u ^ (seed * 40503u);
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return static_cast<float>(h & 0xFFFF) / 32768.0f - 1.0f;
}

int16_t ToSample(float v) {
  v = v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : v);
  return static_cast<int16_t>(std::lround(v * 30000.0f));
}

// Attack and release ramps so that no cue starts or ends with a click.
float Envelope(uint32_t i, uint32_t n) {
  // The + 1 keeps the divisor above zero for cues under ten frames. With n = 3307 the ramp is 331:
  // frame 0 gives 0, frame 331 gives 1 and the last frame, 3306, gives 1/331.
  uint32_t ramp = n / 10 + 1;
  if (i < ramp) return static_cast<float>(i) / ramp;
  if (i + ramp > n) return static_cast<float>(n - i) / ramp;
  return 1.0f;
}

std::string Local(const std::string& root, const char* dataPath) {
  std::string s = root + "/" + dataPath;
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

bool WriteZeru(const std::string& path, const std::vector<int16_t>& pcm, uint16_t channels, uint32_t rate,
               std::string* error) {
  std::vector<uint8_t> bytes = BuildZeruBytes(pcm, channels, rate);
  if (bytes.empty()) return (*error = "cannot encode " + path), false;
  return WriteBytesFile(path, bytes, error);
}

}  // namespace

std::vector<uint8_t> BuildWavBytes(const std::vector<int16_t>& pcm, uint16_t channels, uint32_t rate,
                                   bool listChunk) {
  // An INFO list with one ISFT entry: 4 + 4 + 4 + 6 = 18 bytes, an even count, so no pad byte is
  // needed. The length below drops the literal's closing zero.
  static const char kList[] = "INFOISFT\x06\0\0\0dovrak";
  uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
  uint32_t listBytes = listChunk ? sizeof kList - 1 : 0;
  std::vector<uint8_t> bytes;
  ByteWriter out(&bytes);
  out.Bytes("RIFF", 4);
  // The RIFF size leaves out its own 8 byte header. 100 mono samples without LIST give 4 + 24 + 8
  // + 200 = 236 in a 244 byte file.
  out.U32(4 + 24 + (listChunk ? 8 + listBytes : 0) + 8 + dataBytes);
  out.Bytes("WAVE", 4);
  out.Bytes("fmt ", 4);
  out.U32(16);
  out.U16(1);
  out.U16(channels);
  out.U32(rate);
  out.U32(rate * channels * 2);
  out.U16(static_cast<uint16_t>(channels * 2));
  out.U16(16);
  if (listChunk) {
    out.Bytes("LIST", 4);
    out.U32(listBytes);
    out.Bytes(kList, listBytes);
  }
  out.Bytes("data", 4);
  out.U32(dataBytes);
  for (int16_t s : pcm) out.I16(s);
  return bytes;
}

std::vector<uint8_t> BuildZeruBytes(const std::vector<int16_t>& pcm, uint16_t channels, uint32_t rate) {
  std::vector<uint8_t> wav = BuildWavBytes(pcm, channels, rate);
  const char* why = "";
  uint8_t* block = ConvertWavBytesToZeru(wav.data(), static_cast<uint32_t>(wav.size()), &why);
  if (!block) return {};
  // The converter returns a bare pointer, so the length comes from the block's own header. The
  // copy must be made before FreeMemory releases the block.
  uint32_t size = ZERU_HEADER_SIZE + ReadVagHeader(block).dataBytes;
  std::vector<uint8_t> out(block, block + size);
  FreeMemory(block);
  return out;
}

bool WriteBytesFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  std::ofstream f(path, std::ios::binary);
  // A failed open leaves the stream in a failed state and turns this write into a no-op, so the
  // one test below catches both cases. Missing directories are not created.
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!f) return (*error = "cannot write " + path), false;
  return true;
}

std::vector<int16_t> MakeSine(uint32_t frames, uint32_t rate, float hz, float amplitude) {
  std::vector<int16_t> pcm(frames);
  for (uint32_t i = 0; i < frames; ++i)
    pcm[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * kPi * hz * i / rate)));
  return pcm;
}

// The weapon cues sound like what they stand for: a rattle of short cracks
// (gunfire, 9), a low boom (tank gun, 10), a rising hiss (missile, 37) and a
// falling wash (splash, 39). Empty for every other cue.
static std::vector<int16_t> SynthesiseWeaponCue(int32_t id, uint32_t rate) {
  uint32_t frames = 0;
  if (id == 9) frames = rate * 30 / 100;
  else if (id == 10) frames = rate * 45 / 100;
  else if (id == 37) frames = rate * 60 / 100;
  else if (id == 39) frames = rate * 50 / 100;
  std::vector<int16_t> pcm(frames);
  // Running state of a one-pole low-pass filter over the noise: each frame moves it a fraction of
  // the way to the new value, and a smaller fraction sounds duller.
  float low = 0.0f;
  for (uint32_t i = 0; i < frames; ++i) {
    float t = static_cast<float>(i) / rate, fall = 1.0f - static_cast<float>(i) / frames;
    float noise = NoiseAt(i, static_cast<uint32_t>(id));
    float v;
    if (id == 9) {
      uint32_t crack = rate / 12;  // three cracks
      float k = 1.0f - static_cast<float>(i % crack) / crack;
      v = 0.8f * noise * k * k * k;
    } else if (id == 10) {
      low += 0.08f * (noise - low);
      v = (2.5f * low + 0.6f * std::sin(2 * kPi * 55.0f * t)) * fall * fall;
    } else if (id == 37) {
      // The filter opens with time, from 0.05 at the start to 0.29 at 0.6 s, which brightens the
      // hiss.
      low += (0.05f + 0.4f * t) * (noise - low);
      v = 0.9f * low * std::min(1.0f, 8.0f * t) * fall;
    } else {
      low += 0.2f * (noise - low);
      v = 0.7f * low * fall;
    }
    // Well under full scale: a fight plays many of these at once.
    pcm[i] = ToSample(0.6f * std::max(-1.0f, std::min(1.0f, v)) * Envelope(i, frames));
  }
  return pcm;
}

std::vector<int16_t> SynthesiseCue(int32_t id, uint32_t rate, bool* stereo) {
  // Ambience cues (55 and up) are stereo; the rest mono.
  *stereo = id >= 55;
  std::vector<int16_t> weapon = SynthesiseWeaponCue(id, rate);
  if (!weapon.empty()) return weapon;
  std::vector<int16_t> named = SynthesiseNamedCue(id, rate, stereo);
  if (!named.empty()) return named;
  // Lengths lie between 0.15 and 0.44 s, pitches between 180 and 994 Hz. Id 3 gives 15 + 21 = 36
  // hundredths, 3969 frames at 11025 Hz, and a base of 291 Hz.
  uint32_t frames = rate * (15 + (id * 7) % 30) / 100;
  float base = 180.0f + 37.0f * static_cast<float>(id % 23);
  std::vector<int16_t> pcm(frames * (*stereo ? 2 : 1));
  for (uint32_t i = 0; i < frames; ++i) {
    float t = static_cast<float>(i) / rate;
    float v;
    switch (id % 3) {
      case 0:  // a tone sliding by the id
        // The phase grows with t + t * t, so the pitch heard is base * (1 + 2t): a base of 291 Hz
        // climbs to about 500 Hz in 0.36 s.
        v = 0.6f * std::sin(2 * kPi * base * (1.0f + t) * t);
        break;
      case 1:  // a noise burst, falling away
        v = 0.6f * NoiseAt(i, static_cast<uint32_t>(id)) * (1.0f - static_cast<float>(i) / frames);
        break;
      default:  // a short major chord
        v = 0.25f * (std::sin(2 * kPi * base * t) + std::sin(2 * kPi * base * 1.26f * t) +
                     std::sin(2 * kPi * base * 1.5f * t));
        break;
    }
    v *= Envelope(i, frames);
    if (*stereo) {
      pcm[2 * i] = ToSample(v);
      pcm[2 * i + 1] = ToSample(v * 0.5f);
    } else {
      pcm[i] = ToSample(v);
    }
  }
  return pcm;
}

bool WriteSampleSounds(const std::string& root, std::string* error) {
  std::set<std::string> written;
  for (int32_t i = 0; gSoundCueFiles[i][0] != '$'; ++i) {
    // When cues share a file, the first id that names it decides its sound. The set holds
    // std::string, so paths are compared by text, not by pointer.
    if (!written.insert(gSoundCueFiles[i]).second) continue;
    bool stereo = false;
    std::vector<int16_t> pcm = SynthesiseCue(i + 1, 11025, &stereo);
    if (!WriteZeru(Local(root, gSoundCueFiles[i]), pcm, stereo ? 2 : 1, 11025, error)) return false;
  }
  static const char* const kMusic[4] = {"data\\sounds\\mull1.vag", "data\\sounds\\attk1.vag",
                                        "data\\sounds\\mull2.vag", "data\\sounds\\attk2.vag"};
  for (int32_t k = 0; k < 4; ++k) {
    // Odd k are attack tracks and k / 2 is the set, so the order of kMusic matters: k = 3 is
    // attk2, attack with set 1.
    bool attack = k % 2 == 1;
    std::vector<int16_t> pcm = SynthesiseLoopingMusic(attack, k / 2, 22050, 8);
    if (!WriteZeru(Local(root, kMusic[k]), pcm, attack ? 2 : 1, 22050, error)) return false;
  }
  for (int32_t n = 1000; n <= 1013; ++n) {
    std::vector<int16_t> pcm = MakeSine(11025 * 3 / 10, 11025, 300.0f + 40.0f * (n - 1000), 12000.0f);
    std::string path = root + "/data/taunts/" + std::to_string(n) + ".vag";
    if (!WriteZeru(path, pcm, 1, 11025, error)) return false;
  }
  return true;
}
