/*
 * Plays MPEG and .dod videos into a record's 16-bit picture at the pace of the system clock.
 * OpenVideo finds the file, takes one of two slots and decodes the first frame; repeated
 * UpdateVideo calls then compare the counter in the low bits of state with the time passed, fetch
 * the frames that are due, and run a short blank end phase before setting VIDEO_FINISHED. The slot
 * number also picks the sound stream and the kept block planes. Frame time, frame limit and the
 * MPEG decoder are shared by all records. CloseVideo gives back what a record holds.
 */
#include "video.h"

#include <cmath>
#include <cstring>

#include "os/os_clock.h"
#include "os/os_mpeg.h"
#include "dod_codec.h"
#include "platform/files/files.h"
#include "platform/files/folder_settings.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/profile_timers.h"
#include "platform/program_exit.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_cues.h"
#include "platform/sound/sound_streams.h"
#include "platform/trace.h"

// Read for MPEG videos only; 0 means no limit. CloseVideo sets it back to 0, so it has to be set
// again for each video.
int32_t gVideoFrameLimit = 0;
// Bit n is set while slot n is taken.
uint32_t gVideoSlotMask = 0;
float gVideoFrameMs = 1000.0f / 24.0f;
char gVideoDamage[512];

namespace {

// One pair per slot, so two block videos playing together do not overwrite each other's kept
// bytes.
DodPlanes gSlotPlanes[VIDEO_SLOT_COUNT];
// One palette serves both slots because it is read from the file again just before each palette
// frame is decoded.
uint16_t gPalette[DOD_PALETTE_COLOURS];
const uint8_t* gMpegFrame = nullptr;
int32_t gMpegWidth = 0, gMpegHeight = 0;

constexpr const char* NO_SLOT_TEXT = "No Vid Buffers Available here...\nVids Must Be Closed.";

void CopyName(char* out, const char* name) {
  // A longer name is cut to fit with its NUL; out must hold VIDEO_NAME_SIZE bytes.
  size_t n = strnlen(name, VIDEO_NAME_SIZE - 1);
  std::memcpy(out, name, n);
  out[n] = 0;
}

// The name with its extension replaced (or added when it has none).
void WithExtension(const char* name, const char* extension, char* out) {
  CopyName(out, name);
  char* dot = std::strrchr(out, '.');
  char* slash = std::strrchr(out, '\\');
  // A dot before the last backslash belongs to a folder: "vids.old\intro" gains the extension and
  // keeps its folder.
  if (dot && (!slash || dot > slash)) *dot = 0;
  size_t n = std::strlen(out), e = std::strlen(extension);
  // When the result would not fit, the extension is left off and the bare name remains.
  if (n + e < static_cast<size_t>(VIDEO_NAME_SIZE)) std::memcpy(out + n, extension, e + 1);
}

bool IsMpegName(const char* name) {
  // The match is by exact case and anywhere in the path; a name that fails it is played as a .dod
  // file.
  return std::strstr(name, ".MPG") || std::strstr(name, ".mpg") || std::strstr(name, ".mpl");
}

int32_t TakeSlot() {
  if ((gVideoSlotMask & 3u) == 3u) FatalError("%s", NO_SLOT_TEXT);
  // Slot 0 is preferred. The bit is not set here but by the caller, so OpenVideo can still give up
  // on a missing file with nothing to undo.
  return (gVideoSlotMask & 1u) ? 1 : 0;
}

void FreeSlot(VideoRecord* v) {
  // Slot -1 means none, so freeing a record twice does not touch a slot that another video has
  // taken since.
  if (v->slot >= 0 && v->slot < VIDEO_SLOT_COUNT) gVideoSlotMask &= ~(1u << v->slot);
  v->slot = -1;
}

void ServiceSound(const VideoRecord* v) {
  if (v->slot >= 0) ServiceStreamIfSoundOn(v->slot);
}

void StopSound(const VideoRecord* v) {
  // Has to run before FreeSlot, which sets the slot to -1 and would leave the stream playing.
  if (v->slot >= 0 && v->soundName[0]) {
    StopStream(v->slot);
    ServiceStreamIfSoundOn(v->slot);
  }
}

void StartSound(const VideoRecord* v) {
  if (v->slot >= 0 && v->soundName[0]) PlayStreamIfIdle(v->soundName, v->slot);
}

// Replaces the counter and keeps the flags. The counter is not masked, so it must fit into
// VIDEO_COUNTER_MASK or it would set flag bits.
void SetCounter(VideoRecord* v, uint32_t counter) { v->state = (v->state & ~VIDEO_COUNTER_MASK) | counter; }

// A damaged video stops where it is: the reason goes to the error stream and the trace.
void ReportDamage(const VideoRecord* v, const char* reason) {
  std::snprintf(gVideoDamage, sizeof gVideoDamage, "%s: %s", v->fileName, reason);
  std::fprintf(stderr, "video ended early: %s\n", gVideoDamage);
  TraceEvent("video-damaged %s", gVideoDamage);
}

uint32_t BytesLeft(const VideoRecord* v) {
  long at = std::ftell(v->file);
  if (at < 0 || static_cast<uint32_t>(at) > v->fileSize) return 0;
  return v->fileSize - static_cast<uint32_t>(at);
}

bool ReadU32(FILE* f, uint32_t* out) {
  uint8_t b[4];
  // A short read leaves *out unchanged. The low byte comes first: 10 02 00 00 is 528.
  if (std::fread(b, 1, 4, f) != 4) return false;
  *out = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
         static_cast<uint32_t>(b[3]) << 24;
  return true;
}

// The palette (palette codec) and the size of the next frame; false at the
// end of the file or when the size is more than the file holds.
bool ReadDodFrameHead(VideoRecord* v, uint32_t* size, bool* endOfFile) {
  *endOfFile = false;
  if (!(v->state & VIDEO_BLOCK_CODEC)) {
    uint8_t bytes[DOD_PALETTE_BYTES];
    size_t got = std::fread(bytes, 1, sizeof bytes, v->file);
    // Palette frames start with their palette, so the file's normal end shows here as a read of
    // nothing.
    if (got == 0) {
      *endOfFile = true;
      return false;
    }
    if (got != sizeof bytes) {
      ReportDamage(v, "the file ends inside a palette");
      return false;
    }
    for (int32_t i = 0; i < DOD_PALETTE_COLOURS; ++i)
      gPalette[i] = static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  }
  if (!ReadU32(v->file, size)) {
    // Block frames have no palette, so their normal end is met at the size instead. In a palette
    // video the same failure means a palette without its frame, which is damage.
    if ((v->state & VIDEO_BLOCK_CODEC) && std::feof(v->file) && BytesLeft(v) == 0) {
      *endOfFile = true;
    } else {
      ReportDamage(v, "the file ends inside a frame size");
    }
    return false;
  }
  uint32_t left = BytesLeft(v);
  // Tested before memory is asked for or the frame is passed over, so a damaged size can neither
  // ask for more than the file holds nor move the position past its end.
  if (*size > left) {
    char reason[96];
    std::snprintf(reason, sizeof reason, "a frame of %u bytes where %u are left", *size, left);
    ReportDamage(v, reason);
    return false;
  }
  return true;
}

bool DecodeDodFrameData(VideoRecord* v, uint32_t size) {
  // An empty frame is good and leaves the picture as it is.
  if (size == 0) return true;
  auto* data = static_cast<uint8_t*>(AllocateMemory(size));
  bool good = std::fread(data, 1, size, v->file) == size;
  DodError error{};
  const uint32_t w = v->image.width, h = v->image.height;
  if (!good) {
    ReportDamage(v, "a frame could not be read whole");
  } else if (v->state & VIDEO_BLOCK_CODEC) {
    good = DecodeDodBlockFrame(data, size, &gSlotPlanes[v->slot], v->image.pixels, w, h, &error);
  } else {
    good = DecodeDodPaletteFrame(data, size, gPalette, v->image.pixels, w * h, &error);
  }
  // After a failed read no decoder has run and the text is still empty, so the damage is not
  // reported twice.
  if (!good && error.text[0]) ReportDamage(v, error.text);
  FreeMemory(data);
  if (good) v->image.keyColour = v->image.pixels[0];
  return good;
}

// The next frame, decoded or passed over.
bool NextDodFrame(VideoRecord* v, bool decode, bool* endOfFile) {
  uint32_t size = 0;
  if (!ReadDodFrameHead(v, &size, endOfFile)) return false;
  // A frame passed over still has its head read, since that is where its size stands.
  if (!decode) return std::fseek(v->file, static_cast<long>(size), SEEK_CUR) == 0;
  return DecodeDodFrameData(v, size);
}

// Header and first frame of an open .dod file; false when the file is unusable.
bool StartDod(VideoRecord* v) {
  uint32_t word = 0, height = 0;
  // Seeks to the start because RewindVideo calls this on a file already read.
  if (std::fseek(v->file, 0, SEEK_SET) != 0 || !ReadU32(v->file, &word) || !ReadU32(v->file, &height)) {
    ReportDamage(v, "the file is shorter than its head");
    return false;
  }
  uint32_t width = word & DOD_WIDTH_MASK;
  // The limit also keeps width * height * 2 at 8388608 or less, well inside 32 bits.
  if (width == 0 || height == 0 || width > DOD_MAX_SIDE || height > DOD_MAX_SIDE) {
    char reason[96];
    std::snprintf(reason, sizeof reason, "a picture of %u x %u (1..%u either way)", width, height, DOD_MAX_SIDE);
    ReportDamage(v, reason);
    return false;
  }
  // Takes the codec flags from the file, clears VIDEO_FINISHED and sets the counter to 1: first
  // frame ready, clock not started.
  v->state = (word & (VIDEO_EVERY_FRAME | VIDEO_BLOCK_CODEC)) | 1u;
  // A picture of the same size is reused, so rewinding keeps its address. The sizes must be set
  // before NextDodFrame, whose decoders test against them.
  if (!v->image.pixels || v->image.width != width || v->image.height != height) {
    FreeMemory(v->image.pixels);
    v->image.pixels = static_cast<uint16_t*>(AllocateMemory(width * height * 2));
  }
  std::memset(v->image.pixels, 0, static_cast<size_t>(width) * height * 2);
  v->image.width = width;
  v->image.height = height;
  bool endOfFile = false;
  if (!NextDodFrame(v, true, &endOfFile)) {
    // Other failures have already reported their own reason.
    if (endOfFile) ReportDamage(v, "the file holds no frame");
    return false;
  }
  return true;
}

void ConvertMpegFrame(VideoRecord* v) {
  ConvertBgrx32To555(gMpegFrame, v->image.pixels, v->image.width, v->image.height);
  v->image.keyColour = v->image.pixels[0];
}

// Opens the decoder on the record's file; fatal when it will not open.
void StartMpeg(VideoRecord* v) {
  if (!v->file) v->file = OpenDataFile(v->fileName, "rb");
  if (!v->file) FatalError("Failed MPG open");
  OsMpegSetOption(0, 7);
  if (!OsMpegOpen(v->file, v->fileSize, &gMpegWidth, &gMpegHeight, &gMpegFrame)) FatalError("Failed MPG open");
  const uint32_t w = static_cast<uint32_t>(gMpegWidth), h = static_cast<uint32_t>(gMpegHeight);
  if (!v->image.pixels || v->image.width != w || v->image.height != h) {
    FreeMemory(v->image.pixels);
    v->image.pixels = static_cast<uint16_t*>(AllocateMemory(w * h * 2));
  }
  std::memset(v->image.pixels, 0, static_cast<size_t>(w) * h * 2);
  v->image.width = w;
  v->image.height = h;
}

void CloseMpeg(VideoRecord* v) {
  // The decoder was opened on v->file, so it is closed before the file.
  OsMpegClose();
  gMpegFrame = nullptr;
  if (v->file) CloseDataFile(v->file);
  v->file = nullptr;
}

// The frame at which a limited MPEG video ends. The product is made in double
// from the single-precision frame time and 1/24, which gives 99 at 24 frames
// a second, so a limit of 100 ends at frame 98 as the page scripts expect.
int32_t MpegLimitFrame(int32_t limit) {
  float third = 1.0f / 24.0f;
  double p = (1000.0 / static_cast<double>(gVideoFrameMs)) * static_cast<double>(third) * 100.0;
  int32_t percent = static_cast<int32_t>(p);
  // At 12 frames a second the percentage comes to 49, so a limit of 100 ends at frame 48.
  return static_cast<int32_t>(percent * 0.01 * limit) - 1;
}

int32_t FramesSince(uint32_t start) {
  // The unsigned difference stays right when the tick count wraps round. At 24 frames a second 100
  // ms count as 2 frames.
  float elapsed = static_cast<float>(OsGetTickCount() - start) / gVideoFrameMs;
  // The cap keeps the conversion to int32_t in range after a very long pause.
  return elapsed > 1.0e9f ? 1000000000 : static_cast<int32_t>(elapsed);
}

// How far back the end phase's start tick is put so that the frames counted
// from it reach 4096 at once. 4096 frame times truncated to whole milliseconds
// count as 4095 frames, so the counter would stay at 4096 and the start tick be
// put back again on every call: the last frame would hold until a clock tick
// happened to fall between two reads. Rounding up keeps the count at 4096 and
// the end about 7 frame times after the last frame.
uint32_t EndPhaseLead() {
  return static_cast<uint32_t>(std::ceil(static_cast<double>(VIDEO_END_PHASE) * static_cast<double>(gVideoFrameMs)));
}

void BeginEndPhase(VideoRecord* v) {
  // The last picture stays until RunEndPhase clears it; the planes can go now because no further
  // frame will be decoded.
  SetCounter(v, VIDEO_END_PHASE);
  if (v->slot >= 0) FreeDodPlanes(&gSlotPlanes[v->slot]);
}

int32_t RunEndPhase(VideoRecord* v) {
  uint32_t counter = VideoFrameCounter(*v);
  // At 24 frames a second the lead is 170667 ms, which counts as 4096 frames. The target is then
  // 4097, so the counter moves on in this same call and the start tick is not set again.
  if (counter == VIDEO_END_PHASE) v->startTick = OsGetTickCount() - EndPhaseLead();
  const int64_t target = static_cast<int64_t>(FramesSince(v->startTick)) + 1;
  while (static_cast<int64_t>(counter) < target) {
    ++counter;
    SetCounter(v, counter);
    if (v->image.pixels) std::memset(v->image.pixels, 0, static_cast<size_t>(v->image.width) * v->image.height * 2);
    v->image.keyColour = 0xFFFF;
    if (counter >= VIDEO_END) {
      v->state |= VIDEO_FINISHED;
      StopSound(v);
      TraceEvent("video-end %s", v->fileName);
      return 1;
    }
  }
  return 0;
}

int32_t UpdateMpeg(VideoRecord* v) {
  const int64_t target = static_cast<int64_t>(FramesSince(v->startTick)) + 1;
  // -1 stands for no limit in the test below.
  const int32_t limitFrame = gVideoFrameLimit > 0 ? MpegLimitFrame(gVideoFrameLimit) : -1;
  bool ended = false;
  // The cap bounds the work of one call; a video further behind catches up over the next calls.
  for (int32_t n = 0; n < VIDEO_FRAMES_PER_CALL && static_cast<int64_t>(VideoFrameCounter(*v)) < target; ++n) {
    if (n == 0) StartTimer(6, "Get Mpeg");
    // A decoder closed by CloseMpegDecoder counts as having no more frames, so the video goes to
    // its end phase.
    int32_t got = OsMpegIsOpen() ? OsMpegNextFrame() : 0;
    if (n == 0) StopTimer(6);
    if (got <= 0) {
      ended = true;
      break;
    }
    ConvertMpegFrame(v);
    SetCounter(v, VideoFrameCounter(*v) + 1);
    if (limitFrame >= 0 && static_cast<int32_t>(VideoFrameCounter(*v)) >= limitFrame) {
      ended = true;
      break;
    }
    // Keeps the sound stream fed while several late frames are decoded in one call.
    if (static_cast<int64_t>(VideoFrameCounter(*v)) < target) ServiceSound(v);
    UpdateSounds();
  }
  if (ended) {
    OsMpegRewind();
    BeginEndPhase(v);
  }
  return 0;
}

int32_t UpdateDod(VideoRecord* v) {
  const int64_t target = FramesSince(v->startTick);
  for (int32_t n = 0; n < VIDEO_FRAMES_PER_CALL && static_cast<int64_t>(VideoFrameCounter(*v)) < target; ++n) {
    SetCounter(v, VideoFrameCounter(*v) + 1);
    ServiceSound(v);
    // Asked after the counter has moved, so it is true when yet another frame is due. With the
    // counter at 5 and a target of 8, frames 6 and 7 are passed over and 8 is decoded, if the cap
    // allows three. Files marked VIDEO_EVERY_FRAME have the late ones decoded as well.
    const bool late = static_cast<int64_t>(VideoFrameCounter(*v)) < target;
    const bool decode = !late || (v->state & VIDEO_EVERY_FRAME);
    bool endOfFile = false;
    // The end of the file and damage are treated alike here; a later call reports the finish
    // through RunEndPhase.
    if (!NextDodFrame(v, decode, &endOfFile)) {
      BeginEndPhase(v);
      return 0;
    }
  }
  return 0;
}

}  // namespace

void SetVideoFrameRate(float framesPerSecond) {
  // A rate of 0 or below would stop time; such a line keeps the rate in force.
  if (framesPerSecond > 0.0f) gVideoFrameMs = 1000.0f / framesPerSecond;
}

void ConvertBgrx32To555(const uint8_t* frame, uint16_t* picture, uint32_t width, uint32_t height) {
  const size_t n = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* px = frame + i * 4;
    // Keeps the top five bits of three bytes and ignores the fourth: 255, 128, 8 becomes 31, 16,
    // 1, or 7E01. Bit 15 stays 0.
    picture[i] = static_cast<uint16_t>((px[0] >> 3) << 10 | (px[1] >> 3) << 5 | (px[2] >> 3));
  }
}

namespace {

// The file a video name stands for: under the video folder, the .MPG twin
// before the .dod one, a ".mpl" name as it is.
void ResolveVideoPath(const char* videoName, char* path) {
  char other[VIDEO_NAME_SIZE];
  CopyName(path, MakeVideoPath(videoName, 0));
  if (std::strstr(path, ".mpl")) return;
  WithExtension(path, ".dod", other);
  if (GetDataFileSize(other) > 0) CopyName(path, other);
  // Tried last so that it wins over the .dod file. When neither exists, path keeps the name as
  // MakeVideoPath gave it.
  WithExtension(path, ".MPG", other);
  if (GetDataFileSize(other) > 0) CopyName(path, other);
}

}  // namespace

int32_t VideoFileExists(const char* videoName) {
  char path[VIDEO_NAME_SIZE];
  ResolveVideoPath(videoName, path);
  return GetDataFileSize(path) > 0;
}

// Returns 0 when the file is missing or empty, with the record untouched, and 1 otherwise, even
// for a damaged .dod. The record must be zeroed or closed beforehand: its file and slot are
// overwritten, while its pixel block is looked at for reuse.
int32_t OpenVideo(const char* videoName, const char* soundName, VideoRecord* v, int32_t x, int32_t y) {
  gMusicVolume = SOUND_FULL_VOLUME;
  // Every open goes back to 24 frames a second, so another rate has to be set after this call.
  SetVideoFrameRate(24.0f);
  char path[VIDEO_NAME_SIZE], sound[VIDEO_NAME_SIZE];
  ResolveVideoPath(videoName, path);
  CopyName(sound, MakeVideoPath(soundName, 1));
  const int32_t slot = TakeSlot();
  const uint32_t size = GetDataFileSize(path);
  if (size == 0) return 0;
  CopyName(v->fileName, path);
  v->soundName[0] = 0;
  v->slot = slot;
  v->file = nullptr;
  v->fileSize = size;
  v->x = x;
  v->y = y;
  v->image.lastX = x;
  v->image.lastY = y;
  gVideoDamage[0] = 0;
  // Drops planes a former video left in this slot, since block frames build on them.
  FreeDodPlanes(&gSlotPlanes[slot]);
  if (soundName[0] && GetDataFileSize(sound) > 0) {
    CopyName(v->soundName, sound);
    StartSound(v);
  }
  gVideoSlotMask |= 1u << slot;
  TraceEvent("video-start %s", v->fileName);
  if (!IsMpegName(path)) {
    v->file = OpenDataFile(path, "rb");
    if (!v->file || !StartDod(v)) {
      // Found but unusable: it opened, and is over at once.
      v->state = VIDEO_FINISHED | 1u;
      StopSound(v);
      FreeSlot(v);
    }
    return 1;
  }
  v->state = VIDEO_MPEG | 1u;
  StartMpeg(v);
  if (OsMpegNextFrame() > 0) ConvertMpegFrame(v);
  return 1;
}

int32_t UpdateVideo(VideoRecord* v) {
  if (v->slot < 0 || (v->state & VIDEO_FINISHED) || v->state == 0) return 1;
  if (IsKeyDown(VK_SPACE)) {
    v->state |= VIDEO_FINISHED;
    StopSound(v);
    TraceEvent("video-skipped %s", v->fileName);
    return 1;
  }
  // The clock starts with the first update, not with the open, so loading time between the two
  // does not make the video late.
  if (VideoFrameCounter(*v) == 1) {
    SetCounter(v, 2);
    v->startTick = OsGetTickCount();
  }
  ServiceSound(v);
  if (VideoFrameCounter(*v) >= VIDEO_END_PHASE) return RunEndPhase(v);
  if (v->state & VIDEO_MPEG) return UpdateMpeg(v);
  return UpdateDod(v);
}

void StopVideo(VideoRecord* v) {
  if (v->state == 0) return;
  // Sets the counter back to 1 and keeps the codec flags, so RewindVideo can start the video
  // again. A .dod file stays open for that; an MPEG file is closed and opened anew.
  v->state = (v->state & ~(VIDEO_COUNTER_MASK & ~1u)) | 1u | VIDEO_FINISHED;
  if (v->state & VIDEO_MPEG) CloseMpeg(v);
  StopSound(v);
  if (v->slot >= 0) FreeDodPlanes(&gSlotPlanes[v->slot]);
  FreeSlot(v);
}

void RewindVideo(VideoRecord* v) {
  if (v->state == 0) return;
  gMusicVolume = SOUND_FULL_VOLUME;
  // StopVideo or a failed start gave the slot back, so one is taken again before planes or sound
  // are used.
  if (v->slot < 0) {
    v->slot = TakeSlot();
    gVideoSlotMask |= 1u << v->slot;
  }
  FreeDodPlanes(&gSlotPlanes[v->slot]);
  if (v->soundName[0]) PlayStream(v->soundName, 1, v->slot);
  gVideoDamage[0] = 0;
  if (v->state & VIDEO_MPEG) {
    if (!v->file || !OsMpegIsOpen()) {
      CloseMpeg(v);
      StartMpeg(v);
    } else {
      OsMpegRewind();
    }
    // Also clears VIDEO_FINISHED, without which UpdateVideo would return at once.
    v->state = VIDEO_MPEG | 1u;
    if (OsMpegNextFrame() > 0) ConvertMpegFrame(v);
    return;
  }
  if (!v->file || !StartDod(v)) {
    v->state = VIDEO_FINISHED | 1u;
    StopSound(v);
    FreeSlot(v);
  }
}

void CloseVideo(VideoRecord* v) {
  // A record that holds nothing still clears the frame limit, so it cannot carry over to the next
  // video.
  if (v->state == 0 && !v->file && !v->image.pixels) {
    gVideoFrameLimit = 0;
    return;
  }
  if (v->state & VIDEO_MPEG) {
    CloseMpeg(v);
  } else if (v->file) {
    CloseDataFile(v->file);
    v->file = nullptr;
  }
  StopSound(v);
  if (v->slot >= 0) FreeDodPlanes(&gSlotPlanes[v->slot]);
  FreeSlot(v);
  FreeMemory(v->image.pixels);
  // Zero sizes make the next start allocate a new picture.
  v->image.width = v->image.height = 0;
  v->state = 0;
  gVideoFrameLimit = 0;
}

void CloseMpegDecoder() {
  // Leaves the records and their files alone; RewindVideo sees the closed decoder and opens it
  // again.
  if (OsMpegIsOpen()) OsMpegClose();
  gMpegFrame = nullptr;
}

// Resets the shared state but not the records: one still open keeps its file, pixels and slot
// number, so records should be closed first.
void ResetVideoState() {
  CloseMpegDecoder();
  for (DodPlanes& p : gSlotPlanes) FreeDodPlanes(&p);
  gVideoSlotMask = 0;
  gVideoFrameMs = 1000.0f / 24.0f;
  gVideoFrameLimit = 0;
  gVideoDamage[0] = 0;
}
