/*
 * Plays long sounds by keeping the whole ADPCM file in memory and decoding it piece by piece into
 * a pair of device buffers per stream. OpenStream and PlayStream load and decode the first part,
 * but the sound starts at the next ServiceStream call. That call must then come regularly: it
 * compares the play position with the phase, refills the half that is not being heard and stops
 * the stream at its end. Decoded samples pass through gStaging on their way to the device. The
 * state tells whether a stream is idle, playing or paused, and the phase what the next service has
 * to do.
 */
#include "sound_streams.h"

#include <cstdio>
#include <cstring>

#include "platform/files/files.h"
#include "platform/memory.h"
#include "sound.h"
#include "sound_device.h"
#include "zeru.h"

SoundStream gSoundStreams[2];

namespace {

constexpr uint32_t kHalfSamples = STREAM_HALF_BYTES / 2;
constexpr uint32_t kBufferSamples = STREAM_BUFFER_BYTES / 2;

// The whole buffer's PCM per stream and channel.
int16_t gStaging[2][2][kBufferSamples];

bool ValidStream(int32_t stream) { return stream >= 0 && stream < SOUND_STREAM_COUNT; }
SoundSlot& SlotOf(int32_t stream) { return gSoundSlots[SOUND_SLOT(stream)]; }

// Positions are left alone, which lets ResumeStream go on where PauseStream stopped.
void StopBuffers(int32_t stream) {
  StopSoundBuffer(SlotOf(stream).firstBuffer);
  StopSoundBuffer(SlotOf(stream).secondBuffer);
}

void RewindBuffers(int32_t stream) {
  SetSoundBufferPosition(SlotOf(stream).firstBuffer, 0);
  SetSoundBufferPosition(SlotOf(stream).secondBuffer, 0);
}

void WriteStaging(int32_t stream, uint32_t offsetSamples, uint32_t samples) {
  for (int32_t c = 0; c < 2; ++c) {
    int32_t buffer = c == 0 ? SlotOf(stream).firstBuffer : SlotOf(stream).secondBuffer;
    // Staging is indexed in samples and the device in bytes, hence the doubling.
    WriteSoundBufferAt(buffer, offsetSamples * 2, &gStaging[stream][c][offsetSamples], samples * 2);
  }
}

void ClearStaging(int32_t stream, uint32_t offsetSamples, uint32_t samples) {
  for (int32_t c = 0; c < 2; ++c)
    std::memset(&gStaging[stream][c][offsetSamples], 0, samples * 2);
}

// PCM bytes per channel that n ADPCM bytes become: the end position is
// compared with the play position, which counts PCM bytes.
uint32_t PcmBytesOf(const SoundStream& s, uint32_t adpcmBytes) {
  // A mono byte holds two samples, 4 PCM bytes; a stereo byte yields one sample, 2 bytes, per
  // channel. So 8,192 mono or 16,384 stereo bytes both make one half of 32,768.
  return s.stereo ? adpcmBytes * 2 : adpcmBytes * 4;
}

// Refills one half of the buffer: the next chunk, or the rest with silence
// after it, noting where the sound ends.
void RefillHalf(int32_t stream, uint32_t half) {
  SoundStream& s = gSoundStreams[stream];
  uint32_t offset = half * kHalfSamples;
  // The test is strict, so a remainder of exactly one chunk takes the last branch, where the end
  // gets noted.
  if (s.decoded + s.chunk < s.total) {
    StreamAdpcmChunk(stream, &gStaging[stream][0][offset], &gStaging[stream][1][offset], s.chunk);
  } else {
    // The decoder fills just the part that is left; without clearing, sound from the previous pass
    // would follow the end.
    ClearStaging(stream, offset, kHalfSamples);
    uint32_t left = s.total > s.decoded ? s.total - s.decoded : 0;
    StreamAdpcmChunk(stream, &gStaging[stream][0][offset], &gStaging[stream][1][offset], left);
    // With a mono total of 20,000, two chunks leave 3,616 bytes; in the first half the end becomes
    // 14,464. If the next refill comes before that end is reached, it finds nothing left, writes
    // silence and moves the end to the start of its own half, where playing then stops.
    s.endPosition = PcmBytesOf(s, left) + half * STREAM_HALF_BYTES;
  }
  WriteStaging(stream, offset, kHalfSamples);
}

// Starts the stream's copy from its beginning: the first chunk, or all of a
// sound that fits the buffer.
void StartFromBeginning(int32_t stream) {
  SoundStream& s = gSoundStreams[stream];
  RewindBuffers(stream);
  // Decoder state carries over from chunk to chunk, so it must go back to zero together with the
  // read position.
  s.decoder[0] = AdpcmState{0, 0};
  s.decoder[1] = AdpcmState{0, 0};
  s.chunk = STREAM_MONO_CHUNK * (s.stereo ? 2 : 1);
  s.decoded = 0;
  s.readPosition = ZERU_HEADER_SIZE;
  s.endPosition = STREAM_BUFFER_BYTES;
  // A sound of at most one chunk, 8,192 bytes mono or 16,384 stereo, is decoded at once and played
  // without looping.
  if (s.chunk < s.total) {
    StreamAdpcmChunk(stream, gStaging[stream][0], gStaging[stream][1], s.chunk);
    // Just the first half is decoded so far; the service call after the one that starts playing
    // refills the second.
    s.phase = STREAM_STARTED;
    s.looped = 1;
  } else {
    ClearStaging(stream, 0, kBufferSamples);
    StreamAdpcmChunk(stream, gStaging[stream][0], gStaging[stream][1], s.total);
    s.phase = STREAM_WHOLE;
    s.looped = 0;
  }
  WriteStaging(stream, 0, kBufferSamples);
  s.state = STREAM_PLAYING;
}

// A mono stream leaves its second buffer silent and still.
void PlayBuffers(int32_t stream, bool looping) {
  PlaySoundBuffer(SlotOf(stream).firstBuffer, looping);
  if (gSoundStreams[stream].stereo) PlaySoundBuffer(SlotOf(stream).secondBuffer, looping);
}

bool EndReached(const SoundStream& s, uint32_t p) {
  if (s.decoded < s.total) return false;
  // The phase names the half to refill next, so the newest data lies in the other one. The
  // position wraps, so the half must be checked too: with an end of 14,464, a position of 40,000
  // is still in the older half and must not stop the sound.
  if (s.phase == STREAM_REFILL_SECOND) return s.endPosition <= p && p < STREAM_HALF_BYTES;
  return p >= s.endPosition && p >= STREAM_HALF_BYTES;
}

// Buffers exist once per stream; a missing one is made at the default rate.
bool EnsureBuffers(int32_t stream) {
  if (!SlotOf(stream).firstBuffer || !SlotOf(stream).secondBuffer) CreateStreamBuffers(stream, 0);
  // Creation can fail when the sound is off or the pool is full, so the handles are checked again.
  return SlotOf(stream).firstBuffer && SlotOf(stream).secondBuffer;
}

}  // namespace

void ClearSoundStreams() {
  // The copies are freed before the memset wipes the pointers to them.
  for (int32_t i = 0; i < SOUND_STREAM_COUNT; ++i)
    if (gSoundStreams[i].memoryCopy) FreeMemory(gSoundStreams[i].memoryCopy);
  std::memset(gSoundStreams, 0, sizeof gSoundStreams);
  std::memset(gStaging, 0, sizeof gStaging);
}

void CreateStreamBuffers(int32_t stream, uint32_t rate, int32_t /*stereo*/) {
  if (!gSoundOn || !ValidStream(stream)) return;
  if (rate == 0) rate = STREAM_DEFAULT_RATE;
  SoundSlot& slot = SlotOf(stream);
  for (int32_t c = 0; c < 2; ++c) {
    int32_t& buffer = c == 0 ? slot.firstBuffer : slot.secondBuffer;
    // Buffers that exist are kept and just stopped, silenced and given the new rate.
    if (!buffer) buffer = CreateSoundBuffer(STREAM_BUFFER_BYTES, rate);
    StopSoundBuffer(buffer);
    SetSoundBufferFrequency(buffer, rate);
  }
  ClearStaging(stream, 0, kBufferSamples);
  WriteStaging(stream, 0, kBufferSamples);
  slot.kind = SOUND_SLOT_STREAM;
  slot.rate = rate;
  // Opening a sound passes through here, so a volume set before OpenStream is lost; set it
  // afterwards. The pan is not touched.
  SetStreamVolume(SOUND_FULL_VOLUME, SOUND_FULL_VOLUME, stream);
}

void CloseStreamSource(int32_t stream) {
  if (!ValidStream(stream)) return;
  SoundStream& s = gSoundStreams[stream];
  FreeMemory(s.memoryCopy);
  // The emptied name keeps PlayStream from taking the closed sound for one it can restart.
  s.name[0] = 0;
}

void OpenStream(const char* name, int32_t /*fromMemory*/, int32_t stream) {
  if (!gSoundOn || !ValidStream(stream) || !name) return;
  SoundStream& s = gSoundStreams[stream];
  // The old sound goes first, whether or not the new one loads.
  CloseStreamSource(stream);
  // If loading fails below, the idle state makes ServiceStream leave the stream alone.
  s.state = STREAM_IDLE;
  if (!EnsureBuffers(stream)) return;
  StopBuffers(stream);
  if (GetDataFileSize(name) == 0) return;
  uint32_t tag = GetAllocTag();
  SetAllocTag(ALLOC_TAG_PERMANENT);
  uint8_t* copy = LoadVagFile(name);
  SetAllocTag(tag);
  if (!copy) return;
  s.memoryCopy = copy;
  std::snprintf(s.name, sizeof s.name, "%s", name);
  ZeruHeader h = ReadVagHeader(copy);
  s.total = h.dataBytes;
  s.stereo = h.stereo ? 1 : 0;
  CreateStreamBuffers(stream, h.rate);
  StartFromBeginning(stream);
}

void PlayStream(const char* name, int32_t fromMemory, int32_t stream) {
  if (!gSoundOn || !ValidStream(stream) || !name) return;
  SoundStream& s = gSoundStreams[stream];
  // The same name restarts from the copy in memory without reading the file, and keeps the volume,
  // unlike OpenStream.
  if (s.memoryCopy && std::strcmp(s.name, name) == 0 && EnsureBuffers(stream)) {
    StopBuffers(stream);
    StartFromBeginning(stream);
    return;
  }
  OpenStream(name, fromMemory, stream);
}

uint32_t StreamAdpcmChunk(int32_t stream, int16_t* first, int16_t* second, uint32_t bytes) {
  SoundStream& s = gSoundStreams[stream];
  // A caller may pass the mono chunk for a stereo stream; it is doubled so that it still fills one
  // half.
  if (s.stereo && bytes == STREAM_MONO_CHUNK) bytes = 2 * STREAM_MONO_CHUNK;
  uint32_t left = s.total > s.decoded ? s.total - s.decoded : 0;
  if (bytes > left) bytes = left;
  // A half holds 16,384 samples: 8,192 mono bytes or 16,384 stereo frames.
  uint32_t room = s.stereo ? kHalfSamples : kHalfSamples / 2;
  if (bytes > room) bytes = room;
  if (bytes == 0 || !s.memoryCopy) return 0;
  const uint8_t* data = s.memoryCopy + s.readPosition;
  if (s.stereo)
    DecodeImaAdpcmStereo(data, first, second, bytes, s.decoder);
  else
    DecodeImaAdpcmMono(data, first, bytes * 2, &s.decoder[0]);
  s.decoded += bytes;
  s.readPosition += bytes;
  return bytes;
}

void ServiceStream(int32_t stream) {
  if (!ValidStream(stream)) return;
  SoundStream& s = gSoundStreams[stream];
  if (s.state != STREAM_PLAYING) return;
  SoundSlot& slot = SlotOf(stream);
  // The first service after loading starts the loop and moves to the refill phases, so the second
  // half is decoded on the next call.
  if (s.phase == STREAM_STARTED) {
    RewindBuffers(stream);
    PlayBuffers(stream, true);
    s.phase = STREAM_REFILL_SECOND;
    return;
  }
  if (s.phase == STREAM_WHOLE) {
    RewindBuffers(stream);
    s.phase = STREAM_REFILL_FIRST;
    // From here GetPlayingStreamsMask does not report the sound and PauseStream passes it by,
    // though its buffers play on.
    s.state = STREAM_IDLE;  // counts as finished at once, as it needs no refill
    PlayBuffers(stream, false);
    return;
  }
  // The first buffer's position stands for both, as they start together at the same rate.
  uint32_t p = GetSoundBufferPosition(slot.firstBuffer);
  if (EndReached(s, p)) {
    StopBuffers(stream);
    s.state = STREAM_IDLE;
    return;
  }
  // A half is refilled once, after the play position has left it. At 22,050 Hz a half lasts about
  // 743 ms; if no service comes in that time, old sound is heard again.
  if (p >= STREAM_HALF_BYTES && s.phase == STREAM_REFILL_FIRST) {
    RefillHalf(stream, 0);
    s.phase = STREAM_REFILL_SECOND;
  } else if (p < STREAM_HALF_BYTES && s.phase == STREAM_REFILL_SECOND) {
    RefillHalf(stream, 1);
    s.phase = STREAM_REFILL_FIRST;
  }
}

void ServiceStreamIfSoundOn(int32_t stream) {
  if (gSoundOn) ServiceStream(stream);
}

void PauseStream(int32_t stream) {
  if (!gSoundOn || !ValidStream(stream) || gSoundStreams[stream].state != STREAM_PLAYING) return;
  StopBuffers(stream);
  gSoundStreams[stream].state = STREAM_PAUSED;
}

void ResumeStream(int32_t stream) {
  if (!gSoundOn || !ValidStream(stream) || gSoundStreams[stream].state != STREAM_PAUSED) return;
  SoundStream& s = gSoundStreams[stream];
  // A sound that fits in one chunk can be paused only before its first service, so resuming plays
  // it once and marks it idle, as that service would have done.
  if (s.looped) {
    s.state = STREAM_PLAYING;
    PlayBuffers(stream, true);
  } else {
    s.state = STREAM_IDLE;
    PlayBuffers(stream, false);
  }
}

void PauseStreams() {
  for (int32_t i = 0; i < SOUND_STREAM_COUNT; ++i) PauseStream(i);
}

void ResumeStreams() {
  for (int32_t i = 0; i < SOUND_STREAM_COUNT; ++i) ResumeStream(i);
}

void StopStream(int32_t stream) {
  if (!gSoundOn || !ValidStream(stream)) return;
  // The device buffers are stopped but kept for the next sound; ReleaseStreamBuffers gives them
  // back.
  StopBuffers(stream);
  SlotOf(stream).kind = SOUND_SLOT_EMPTY;
  CloseStreamSource(stream);
  gSoundStreams[stream].state = STREAM_IDLE;
}

void StopAllStreams() {
  for (int32_t i = 0; i < SOUND_STREAM_COUNT; ++i) StopStream(i);
}

void ReleaseStreamBuffers() {
  for (int32_t i = 0; i < SOUND_STREAM_COUNT; ++i) {
    SoundSlot& slot = SlotOf(i);
    ReleaseSoundBuffer(slot.firstBuffer);
    ReleaseSoundBuffer(slot.secondBuffer);
    // Clearing the slot zeroes its handles, so EnsureBuffers makes new buffers when next needed.
    slot = SoundSlot{};
  }
}

int32_t GetPlayingStreamsMask() {
  int32_t mask = 0;
  for (int32_t i = 0; i < SOUND_STREAM_COUNT; ++i)
    if (gSoundStreams[i].state != STREAM_IDLE) mask |= 1 << i;
  return mask;
}

void SetStreamVolume(int32_t right, int32_t left, int32_t stream) {
  if (!gSoundOn || !ValidStream(stream)) return;
  // Both buffers get the mean, so 16,384 and 0 play at 8,192; the balance is set through
  // SetStreamPan alone.
  int32_t db = ScaleVolume((right + left) / 2);
  SetSoundBufferVolume(SlotOf(stream).firstBuffer, db);
  SetSoundBufferVolume(SlotOf(stream).secondBuffer, db);
}

void SetStreamPan(int32_t right, int32_t left, int32_t stream) {
  if (!gSoundOn || !ValidStream(stream)) return;
  int32_t pan = PanFromVolumes(right, left);
  SoundSlot& slot = SlotOf(stream);
  if (gSoundStreams[stream].stereo) {
    // Stereo is spread around the pan: at pan 0 the first buffer is 10 dB lower on the left and
    // the second 10 dB lower on the right.
    SetSoundBufferPan(slot.firstBuffer, pan + 1000);
    SetSoundBufferPan(slot.secondBuffer, pan - 1000);
  } else {
    SetSoundBufferPan(slot.firstBuffer, pan);
    SetSoundBufferPan(slot.secondBuffer, pan);
  }
}
