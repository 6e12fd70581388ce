// The two sound streams (music, video sound): a long sound played through a
// 64 KB buffer refilled by halves from the frame loops.
//
// Tables: gSoundStreams is cleared by InitSound and ShutdownSound; a stream's
// memory copy lives until the stream is stopped or opened again.
#pragma once
#include <cstdint>

#include "adpcm.h"

constexpr uint32_t STREAM_BUFFER_BYTES = 65536;
constexpr uint32_t STREAM_HALF_BYTES = 32768;
constexpr uint32_t STREAM_DEFAULT_RATE = 22050;
constexpr uint32_t STREAM_MONO_CHUNK = 8192;
constexpr int32_t STREAM_NAME_SIZE = 256;

enum StreamState : int32_t { STREAM_IDLE = 0, STREAM_PLAYING = 1, STREAM_PAUSED = 2 };
// 3 started (to be set playing, looped); 4 whole sound in the buffer (to be
// played once); 1 the second half is to be refilled next; 0 the first half.
enum StreamPhase : int32_t {
  STREAM_REFILL_FIRST = 0,
  STREAM_REFILL_SECOND = 1,
  STREAM_STARTED = 3,
  STREAM_WHOLE = 4,
};

struct SoundStream {
  int32_t state;
  int32_t phase;
  int32_t looped;
  uint32_t decoded;      // ADPCM bytes decoded so far
  uint32_t total;        // ADPCM bytes of the sound
  uint32_t endPosition;  // buffer byte position where playing stops once all is decoded
  uint8_t* memoryCopy;   // the whole ZERU file
  uint32_t readPosition; // offset of the next ADPCM byte in the memory copy
  int32_t stereo;
  AdpcmState decoder[2];
  char name[STREAM_NAME_SIZE];
  uint32_t chunk;        // ADPCM bytes per buffer half
};

extern SoundStream gSoundStreams[2];

void ClearSoundStreams();
// Makes (or stops, silences and re-rates) the stream's two 64 KB buffers at
// full volume; rate 0 is 22,050 Hz. Both buffers always exist, so stereo
// changes nothing.
void CreateStreamBuffers(int32_t stream, uint32_t rate, int32_t stereo = 0);
// Loads name whole and starts it on the stream (always from memory).
void OpenStream(const char* name, int32_t fromMemory, int32_t stream);
// As OpenStream, but a stream already holding name restarts its copy.
void PlayStream(const char* name, int32_t fromMemory, int32_t stream);
void ServiceStream(int32_t stream);
void ServiceStreamIfSoundOn(int32_t stream);
void PauseStream(int32_t stream);
void ResumeStream(int32_t stream);
void PauseStreams();
void ResumeStreams();
void StopStream(int32_t stream);
void StopAllStreams();
void ReleaseStreamBuffers();
void CloseStreamSource(int32_t stream);
// Bit s set while stream s is not idle.
int32_t GetPlayingStreamsMask();
void SetStreamVolume(int32_t right, int32_t left, int32_t stream);
void SetStreamPan(int32_t right, int32_t left, int32_t stream);
// Decodes up to bytes ADPCM bytes of the stream into first (and second for
// stereo); returns the ADPCM bytes consumed.
uint32_t StreamAdpcmChunk(int32_t stream, int16_t* first, int16_t* second, uint32_t bytes);
