/*
 * Turns 16-bit WAV samples into ZERU blocks and files. LoadWavAsZeru reads a file whole into a
 * work buffer, and ConvertWavBytesToZeru has the chunks located, encodes the samples and puts the
 * header in front; ConvertWavToVag then writes that block to disk. Work buffers are released here
 * with HeapFree, while a returned block passes to the caller, to be released with FreeMemory. A
 * failure returns null or false and leaves its reason in *why.
 */
#include "wav.h"

#include <cstring>

#include "adpcm.h"
#include "platform/files/byte_cursor.h"
#include "platform/files/files.h"
#include "platform/memory.h"
#include "zeru.h"

namespace {

// Takes 16 bytes in field order; what a longer chunk holds after them is left for the caller's
// walk to skip.
bool ReadFormatChunk(ByteCursor c, WavInfo* out) {
  out->formatTag = c.U16();
  out->channels = c.U16();
  out->rate = c.U32();
  c.U32();  // bytes per second
  c.U16();  // block align
  out->bitsPerSample = c.U16();
  return !c.Failed();
}

// Mono: two samples per byte through one encoder.
uint32_t EncodeMono(ByteCursor pcm, uint32_t frames, uint8_t* out) {
  AdpcmState state{0, 0};
  uint32_t written = 0;
  int16_t pair[2];
  // Only whole pairs are encoded: 5 frames give passes at k = 0 and 2, and the fifth is dropped.
  for (uint32_t k = 0; k + 1 < frames; k += 2) {
    pair[0] = pcm.I16();
    pair[1] = pcm.I16();
    written += ImaAdpcmEncode(pair, out + written, 2, &state);
  }
  return written;
}

// Stereo: each channel through its own encoder, then one frame per byte, the
// second WAV channel in the high nibble.
uint32_t EncodeStereo(ByteCursor pcm, uint32_t frames, uint8_t* out) {
  AdpcmState firstState{0, 0}, secondState{0, 0};
  uint32_t written = 0;
  int16_t first[2], second[2];
  uint8_t a, b;
  for (uint32_t k = 0; k + 1 < frames; k += 2) {
    for (int j = 0; j < 2; ++j) {
      first[j] = pcm.I16();
      second[j] = pcm.I16();
    }
    ImaAdpcmEncode(first, &a, 2, &firstState);
    ImaAdpcmEncode(second, &b, 2, &secondState);
    // The encoders give one byte per channel for two frames, so the nibbles are regrouped by
    // frame: a = 0x12 and b = 0x34 become 0x31, then 0x42.
    out[written++] = static_cast<uint8_t>((b & 0xF0) | (a >> 4));
    out[written++] = static_cast<uint8_t>(((b << 4) & 0xFF) | (a & 0x0F));
  }
  return written;
}

}  // namespace

bool ParseWavFile(const uint8_t* bytes, uint32_t size, WavInfo* out, const char** why) {
  *out = WavInfo{};
  ByteCursor c(bytes, size);
  if (!c.TagIs("RIFF")) return (*why = "no RIFF tag"), false;
  c.U32();
  if (!c.TagIs("WAVE")) return (*why = "no WAVE tag"), false;
  bool haveFormat = false, haveData = false;
  // An id and a length take 8 bytes, so fewer than that cannot start a chunk. A chunk repeated
  // before the other kind turns up replaces the earlier one.
  while (c.Remaining() >= 8 && !(haveFormat && haveData)) {
    char id[4];
    c.Bytes(id, 4);
    uint32_t length = c.U32();
    uint32_t left = static_cast<uint32_t>(c.Remaining());
    if (std::memcmp(id, "fmt ", 4) == 0) {
      if (length > left || !ReadFormatChunk(c.Ahead(length), out)) return (*why = "format chunk cut short"), false;
      haveFormat = true;
    } else if (std::memcmp(id, "data", 4) == 0) {
      out->dataOffset = static_cast<uint32_t>(c.Tell());
      out->dataBytes = length < left ? length : left;  // a data length past the end is cut to the file
      haveData = true;
    }
    // A chunk that reaches the end has nothing after it, and stopping here keeps Skip within the
    // bytes left.
    if (length >= left) break;
    c.Skip(length);
    // RIFF pads chunks to an even length, so a length of 5 moves the walk by 6.
    if ((length & 1) && c.Remaining() > 0) c.Skip(1);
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
  // Rounds down to whole frames: 10 stereo bytes are 2 frames, and the last 2 bytes are ignored.
  uint32_t frames = w.dataBytes / (2u * w.channels);
  // The header counts the bytes actually written: a stereo sound of an odd
  // frame count loses its last frame and the header says so.
  uint8_t* adpcm = static_cast<uint8_t*>(HeapAllocate(static_cast<int32_t>(frames + 2)));
  const ByteCursor pcm(bytes + w.dataOffset, w.dataBytes);
  uint32_t n = w.channels == 1 ? EncodeMono(pcm, frames, adpcm) : EncodeStereo(pcm, frames, adpcm);
  ZeruHeader h{n, w.rate, static_cast<uint16_t>(w.channels - 1)};
  uint8_t* block = BuildZeruBlock(h, adpcm);
  HeapFree(adpcm);
  return block;
}

uint8_t* LoadWavAsZeru(const char* wavPath, const char** why) {
  const char* unused = "";
  if (why == nullptr) why = &unused;
  *why = "";
  uint32_t size = GetDataFileSize(wavPath);
  if (size == 0) return (*why = "the file is missing or empty"), nullptr;
  if (size > 0x7FFFFFF0u) return (*why = "the file is too large"), nullptr;
  uint8_t* bytes = static_cast<uint8_t*>(HeapAllocate(static_cast<int32_t>(size)));
  uint8_t* block = nullptr;
  if (ReadWholeFile(wavPath, bytes) == size) block = ConvertWavBytesToZeru(bytes, size, why);
  else *why = "the file could not be read";
  HeapFree(bytes);
  return block;
}

bool ConvertWavToVag(const char* wavPath, const char* zeruPath, const char** why) {
  const char* unused = "";
  if (why == nullptr) why = &unused;
  uint8_t* block = LoadWavAsZeru(wavPath, why);
  if (!block) return false;
  // Leaves out the block's trailing slack: 100 data bytes make a 114-byte file.
  uint32_t bytes = ZERU_HEADER_SIZE + ReadVagHeader(block).dataBytes;
  bool ok = WriteWholeFile(zeruPath, block, bytes) == bytes;
  if (!ok) *why = "the sound file could not be written";
  FreeMemory(block);
  return ok;
}
