// Video playback: .dod files in the program's own codecs (platform/video/dod_codec.h)
// and MPEG-1 files through the decoder of src/os, played by wall-clock time
// at 24 frames a second into a 16-bit picture the caller draws each frame.
// A video in slot s (0 or 1) plays its sound on stream s; Space held ends it.
//
// State: the slot mask, the frame time, the per-slot planes of the block
// codec and gVideoFrameLimit live for the program; CloseVideo frees what one
// video holds and clears the frame limit.
#pragma once
#include <cstdint>
#include <cstdio>

#include "platform/graphics/image.h"

constexpr int32_t VIDEO_NAME_SIZE = 256;  // a whole video-folder path fits
constexpr int32_t VIDEO_SLOT_COUNT = 2;
constexpr uint32_t VIDEO_COUNTER_MASK = 0x07FFFFFF;  // frame counter: 0 not open, 1 first frame shown
constexpr uint32_t VIDEO_MPEG = 1u << 28;
constexpr uint32_t VIDEO_FINISHED = 1u << 29;
constexpr uint32_t VIDEO_BLOCK_CODEC = 1u << 30;
constexpr uint32_t VIDEO_EVERY_FRAME = 1u << 31;
constexpr uint32_t VIDEO_END_PHASE = 4096;  // the counter from which the picture goes black
constexpr uint32_t VIDEO_END = 4104;        // ... and at which the video is over
constexpr int32_t VIDEO_FRAMES_PER_CALL = 60;

// One video. image holds the current frame (key colour = its first pixel);
// x, y are where the caller draws it. Memory only: pointers and a stream.
struct VideoRecord {
  ImageRecord image;
  int32_t x, y;
  char fileName[VIDEO_NAME_SIZE];
  char soundName[VIDEO_NAME_SIZE];
  uint32_t state;
  int32_t slot;  // -1 none
  uint32_t startTick;
  FILE* file;
  uint32_t fileSize;
};

// MPEG videos end after this many frames while it is above 0 (set by page
// scripts, cleared by CloseVideo).
extern int32_t gVideoFrameLimit;
extern uint32_t gVideoSlotMask;  // bit s: slot s in use
extern float gVideoFrameMs;

// 1 when the video opened (or when its .dod was found but could not be
// read: it is then finished at once); 0 when no file of that name exists.
int32_t OpenVideo(const char* videoName, const char* soundName, VideoRecord* video, int32_t x, int32_t y);
// 1 when OpenVideo would find a file for the name.
int32_t VideoFileExists(const char* videoName);
// 1 when the video is finished (ended, skipped, stopped or not open), else 0.
int32_t UpdateVideo(VideoRecord* video);
void RewindVideo(VideoRecord* video);
// Finished, its last frame kept, its decoder, sound and slot given back.
void StopVideo(VideoRecord* video);
void CloseVideo(VideoRecord* video);
void SetVideoFrameRate(float framesPerSecond);
void CloseMpegDecoder();
// 32-bit pixels, red in the low byte, to X1R5G5B5.
void ConvertBgrx32To555(const uint8_t* frame, uint16_t* picture, uint32_t width, uint32_t height);
// A record that was opened and not closed since.
inline bool VideoIsOpen(const VideoRecord& video) { return video.state != 0; }
inline uint32_t VideoFrameCounter(const VideoRecord& video) { return video.state & VIDEO_COUNTER_MASK; }
// Why the last video ended early ("" when none did), for tests.
extern char gVideoDamage[512];
// Puts the slots, the frame time and the planes back as at start (tests).
void ResetVideoState();
