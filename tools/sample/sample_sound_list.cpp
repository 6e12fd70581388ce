#include "sample_sound_list.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/files/byte_writer.h"
#include "formats/sound_writers.h"

namespace {

constexpr float kPi = 3.14159265f;

// The list the converter reads from the working folder: the game's cue files
// by the names of the WAVs they were made from, with comments, and one name
// whose sound was never made (it is left out of the menu).
const char* const kListLines[] = {
    "; Sounds of the game, by the WAV each is made from.",
    "/ A line starting with ';' or '/' is a comment.",
    "data\\sounds\\explode.wav",
    "data\\sounds\\gunfire.wav",
    "data\\sounds\\tankfire.wav",
    "data\\sounds\\missile.wav",
    "data\\sounds\\splash.wav",
    "data\\sounds\\launch.wav",
    "data\\sounds\\dialog.wav",
    "data\\sounds\\honk2.wav",
    "data\\sounds\\notmade.wav",
};

int16_t Clip(float v) {
  if (v > 32767.0f) return 32767;
  if (v < -32768.0f) return -32768;
  return static_cast<int16_t>(std::lround(v));
}

}  // namespace

std::vector<uint8_t> BuildWav8Bytes(const std::vector<uint8_t>& pcm, uint16_t channels, uint32_t rate) {
  const uint32_t dataBytes = static_cast<uint32_t>(pcm.size());
  std::vector<uint8_t> bytes;
  ByteWriter out(&bytes);
  out.Bytes("RIFF", 4);
  out.U32(4 + 24 + 8 + dataBytes);
  out.Bytes("WAVE", 4);
  out.Bytes("fmt ", 4);
  out.U32(16);
  out.U16(1);
  out.U16(channels);
  out.U32(rate);
  out.U32(rate * channels);
  out.U16(channels);
  out.U16(8);
  out.Bytes("data", 4);
  out.U32(dataBytes);
  for (uint8_t s : pcm) out.U8(s);
  return bytes;
}

// A bell: a 660 Hz tone with its bright partials, struck and dying away.
std::vector<int16_t> MakeChime(uint32_t rate) {
  const uint32_t frames = rate * 8 / 10;
  std::vector<int16_t> pcm(frames);
  for (uint32_t i = 0; i < frames; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    const float decay = std::exp(-4.0f * t);
    const float v = std::sin(2 * kPi * 660.0f * t) + 0.5f * std::sin(2 * kPi * 1320.0f * t) +
                    0.25f * std::sin(2 * kPi * 1980.0f * t);
    pcm[i] = Clip(14000.0f * decay * v);
  }
  return pcm;
}

// An engine drone passing from left to right, its pitch falling as it goes by.
std::vector<int16_t> MakeEnginePass(uint32_t rate) {
  const uint32_t frames = rate;
  std::vector<int16_t> pcm(frames * 2);
  float phase = 0.0f;
  for (uint32_t i = 0; i < frames; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(frames);
    phase += 2 * kPi * (140.0f - 50.0f * t) / static_cast<float>(rate);
    // A buzzing saw-like tone: a fundamental and its odd harmonics.
    const float v = std::sin(phase) + 0.4f * std::sin(3 * phase) + 0.2f * std::sin(5 * phase);
    const float loud = 9000.0f * (0.4f + 0.6f * std::sin(kPi * t));
    pcm[2 * i] = Clip(loud * (1.0f - t) * v);  // first channel: left
    pcm[2 * i + 1] = Clip(loud * t * v);       // second channel: right
  }
  return pcm;
}

bool WriteSampleSoundList(const std::string& root, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(root + "/data/wavs", ec);
  const std::string dir = root + "/data/wavs/";
  if (!WriteBytesFile(dir + "chime.wav", BuildWavBytes(MakeChime(11025), 1, 11025), error)) return false;
  if (!WriteBytesFile(dir + "engine.wav", BuildWavBytes(MakeEnginePass(22050), 2, 22050), error)) return false;
  // A referee's whistle in 8 bits: the converter takes 16-bit WAVs only.
  std::vector<uint8_t> whistle(11025 / 2);
  for (size_t i = 0; i < whistle.size(); ++i) {
    const float t = static_cast<float>(i) / 11025.0f;
    const float trill = 1.0f + 0.03f * std::sin(2 * kPi * 25.0f * t);
    whistle[i] = static_cast<uint8_t>(128 + std::lround(90.0f * std::sin(2 * kPi * 2800.0f * trill * t)));
  }
  if (!WriteBytesFile(dir + "whistle8.wav", BuildWav8Bytes(whistle, 1, 11025), error)) return false;
  std::ofstream list(root + "/sounds.lst", std::ios::binary);
  for (const char* line : kListLines) list << line << "\r\n";
  if (!list) return (*error = "cannot write sounds.lst"), false;
  return true;
}
