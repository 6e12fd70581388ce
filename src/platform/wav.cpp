/*
 * Turns 16-bit mono or stereo WAV bytes into a Zeru block of 4-bit ADPCM. The parser walks the
 * chunks to find the format and the sample data, an encoder packs the samples into a scratch
 * buffer, and the block is built from that buffer with a header giving the encoded size, rate and
 * channel count. The file-level functions wrap this with reading and writing, and a null block
 * means failure throughout.
 */
#include "platform/wav.h"

#include <cstring>

#include "platform/adpcm.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/sound_bytes.h"
#include "platform/zeru.h"

namespace {

// The cursor is a copy, so the caller's position does not move and it still skips the whole chunk
// by its length, extra format bytes included.
bool ReadFormatChunk(SoundByteCursor c, WavInfo* out) {
  out->formatTag = ReadSoundU16(&c);
  out->channels = ReadSoundU16(&c);
  out->rate = ReadSoundU32(&c);
  ReadSoundU32(&c);  // bytes per second
  ReadSoundU16(&c);  // block align
  out->bitsPerSample = ReadSoundU16(&c);
  return !c.failed;
}

int16_t SampleAt(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }

// Mono: two samples per byte through one encoder.
uint32_t EncodeMono(const uint8_t* pcm, uint32_t frames, uint8_t* out) {
  AdpcmState state{0, 0};
  uint32_t written = 0;
  int16_t pair[2];
  // An odd last sample has no partner and is dropped: 5 frames encode samples 0 to 3.
  for (uint32_t k = 0; k + 1 < frames; k += 2) {
    pair[0] = SampleAt(pcm + 2 * k);
    pair[1] = SampleAt(pcm + 2 * k + 2);
    written += ImaAdpcmEncode(pair, out + written, 2, &state);
  }
  return written;
}

// Stereo: each channel through its own encoder, then one frame per byte, the
// second WAV channel in the high nibble.
uint32_t EncodeStereo(const uint8_t* pcm, uint32_t frames, uint8_t* out) {
  AdpcmState firstState{0, 0}, secondState{0, 0};
  uint32_t written = 0;
  int16_t first[2], second[2];
  uint8_t a, b;
  for (uint32_t k = 0; k + 1 < frames; k += 2) {
    for (int j = 0; j < 2; ++j) {
      first[j] = SampleAt(pcm + 4 * (k + j));
      second[j] = SampleAt(pcm + 4 * (k + j) + 2);
    }
    ImaAdpcmEncode(first, &a, 2, &firstState);
    ImaAdpcmEncode(second, &b, 2, &secondState);
    // Regroups the nibbles from by channel to by frame: a = 0x12 and b = 0x34 give 0x31, then
    // 0x42.
    out[written++] = static_cast<uint8_t>((b & 0xF0) | (a >> 4));
    out[written++] = static_cast<uint8_t>(((b << 4) & 0xFF) | (a & 0x0F));
  }
  return written;
}

}  // namespace

bool ParseWavFile(const uint8_t* bytes, uint32_t size, WavInfo* out, const char** why) {
  *out = WavInfo{};
  SoundByteCursor c = MakeSoundCursor(bytes, size);
  if (!ReadSoundTag(&c, "RIFF")) return (*why = "no RIFF tag"), false;
  ReadSoundU32(&c);
  if (!ReadSoundTag(&c, "WAVE")) return (*why = "no WAVE tag"), false;
  bool haveFormat = false, haveData = false;
  while (SoundBytesLeft(&c) >= 8 && !(haveFormat && haveData)) {
    const uint8_t* id = c.data + c.position;
    SkipSoundBytes(&c, 4);
    uint32_t length = ReadSoundU32(&c);
    uint32_t left = SoundBytesLeft(&c);
    if (std::memcmp(id, "fmt ", 4) == 0) {
      // Unlike sample data, a format chunk running past the end is refused, since its fields could
      // not all be read.
      if (length > left || !ReadFormatChunk(MakeSoundCursor(c.data + c.position, length), out))
        return (*why = "format chunk cut short"), false;
      haveFormat = true;
    } else if (std::memcmp(id, "data", 4) == 0) {
      out->dataOffset = c.position;
      out->dataBytes = length < left ? length : left;  // a data length past the end is cut to the file
      haveData = true;
    }
    if (length >= left) break;
    SkipSoundBytes(&c, length);
    // RIFF pads chunks to an even size without counting the pad byte, so a length of 5 advances 6.
    if ((length & 1) && SoundBytesLeft(&c) > 0) SkipSoundBytes(&c, 1);
  }
  if (!haveFormat) return (*why = "no format chunk"), false;
  if (!haveData) return (*why = "no data chunk"), false;
  return true;
}

uint8_t* ConvertWavBytesToZeru(const uint8_t* bytes, uint32_t size, const char** why) {
  WavInfo w;
  if (!ParseWavFile(bytes, size, &w, why)) return nullptr;
  if (w.bitsPerSample != 16) return (*why = "not 16-bit"), nullptr;
  if (w.channels != 1 && w.channels != 2) return (*why = "not mono or stereo"), nullptr;
  // Rounds down to whole frames: 4410 stereo bytes give 1102.
  uint32_t frames = w.dataBytes / (2u * w.channels);
  // The header counts the bytes actually written: a stereo sound of an odd
  // frame count loses its last frame and the header says so.
  uint8_t* adpcm = static_cast<uint8_t*>(HeapAllocate(static_cast<int32_t>(frames + 2)));
  const uint8_t* pcm = bytes + w.dataOffset;
  uint32_t n = w.channels == 1 ? EncodeMono(pcm, frames, adpcm) : EncodeStereo(pcm, frames, adpcm);
  ZeruHeader h{n, w.rate, static_cast<uint16_t>(w.channels - 1)};
  uint8_t* block = BuildZeruBlock(h, adpcm);
  HeapFree(adpcm);
  return block;
}

uint8_t* LoadWavAsZeru(const char* wavPath) {
  uint32_t size = GetDataFileSize(wavPath);
  // The upper limit keeps the size positive in the signed cast below.
  if (size == 0 || size > 0x7FFFFFF0u) return nullptr;
  uint8_t* bytes = static_cast<uint8_t*>(HeapAllocate(static_cast<int32_t>(size)));
  uint8_t* block = nullptr;
  const char* why = "";
  if (ReadWholeFile(wavPath, bytes) == size) block = ConvertWavBytesToZeru(bytes, size, &why);
  HeapFree(bytes);
  return block;
}

// The caller of LoadWavAsZeru owns the block, so it is freed here whether or not the write
// succeeded.
bool ConvertWavToVag(const char* wavPath, const char* zeruPath) {
  uint8_t* block = LoadWavAsZeru(wavPath);
  if (!block) return false;
  uint32_t bytes = ZERU_HEADER_SIZE + ReadVagHeader(block).dataBytes;
  bool ok = WriteWholeFile(zeruPath, block, bytes) == bytes;
  FreeMemory(block);
  return ok;
}
