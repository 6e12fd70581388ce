// Page videos, sounds and the menu music: the rows that make them, their step
// in each frame of the page, the full-screen video that takes the display over.
#include <cstdio>
#include <cstring>

#include "mission/keyword_file.h"
#include "os/os_clock.h"
#include "platform/graphics/blitters.h"
#include "platform/command_line.h"
#include "platform/cpu_speed.h"
#include "platform/graphics/cursors.h"
#include "platform/display.h"
#include "platform/files/files.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/sound/music.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_cues.h"
#include "platform/sound/sound_streams.h"
#include "platform/trace.h"
#include "platform/video/video.h"
#include "platform/sound/zeru.h"
#include "shell/main_flow.h"
#include "page_media.h"
#include "page_script.h"

// Turns media rows of a page script into page elements, then steps those elements once per frame.
// RunPageMediaRow fills slots with videos, sounds or full-screen requests, and StepPageMedia later
// updates, draws or plays them by their kind. Queued sounds and queued videos measure their delays
// from gPageLoopStart, while gPlayOnceElement and gPlayOnceActive decide which video may advance
// and whether its end finishes the frame loop's pass. Videos belong to their elements until
// FreePageMedia closes them. Hover sound, selection sound and menu music are held in globals,
// outside the elements.
int32_t gHoverSoundMode = 0;
uint8_t* gHoverSound = nullptr;
int32_t gSelectionSoundMode = 0;
uint8_t* gSelectionSound = nullptr;
char gMenuMusicName[PAGE_PATH_SIZE];
// Set when the last MENUMUSIC row named an existing file; StartMenuMusic does nothing without it.
int32_t gMenuMusicAvailable = 0;
int32_t gMenuMusicPlaying = 0;
// While this is 1, videos ignore clicks and the end of the chosen video hides it and sets
// returnZero. StepVideoElement clears it at that end but leaves gPlayOnceElement set, so the other
// videos stay held.
int32_t gPlayOnceActive = 0;
uint32_t gPageLoopStart = 0;

namespace {

constexpr int32_t CUE_HOVER = 30;
constexpr int32_t CUE_SELECTION = 33;
constexpr int32_t MENU_MUSIC_STREAM = 1;
// Two path fields back to back: the video name at offset 0 and the sound name at PAGE_PATH_SIZE.
// FullScreenVideoRow writes this layout and StepPageMedia reads it.
constexpr int32_t FULL_SCREEN_DATA = 2 * PAGE_PATH_SIZE;
constexpr float HALF_SIZE_SCORE = 600.0f;

bool IsVideoKind(int32_t kind) { return kind == PAGE_VIDEO || kind == PAGE_KEYED_VIDEO; }

// Caps one wait so that the playback loop gets back to PumpMessages even when the next frame is
// far off.
constexpr uint32_t VIDEO_WAIT_LIMIT_MS = 100;

// A full-screen video shows a new picture only when its next frame is due:
// until then the loop waits instead of presenting the same picture again (a
// display without vsync would otherwise spin a core). On the virtual clock a
// wait would move the clock and change what a test run sees, so it does not
// wait there.
void WaitForNextVideoFrame(const VideoRecord& video) {
  if (OsClockIsVirtual() || !(gVideoFrameMs > 0.0f)) return;
  // Frame times count from startTick: with 40 ms per frame, counter 10 is due at 400 ms, so at 385
  // ms the wait is 15 ms.
  const float due = static_cast<float>(VideoFrameCounter(video)) * gVideoFrameMs;
  const float now = static_cast<float>(OsGetTickCount() - video.startTick);
  if (!(due > now)) return;
  const float wait = due - now;
  // The cap is compared as a float before the cast, so a very long wait never has to fit into the
  // integer.
  OsSleep(wait >= static_cast<float>(VIDEO_WAIT_LIMIT_MS) ? VIDEO_WAIT_LIMIT_MS : static_cast<uint32_t>(wait));
}

// A sound channel from a page line; one outside the 16 takes the first idle one.
int32_t PageChannel(int32_t channel) {
  return channel >= 0 && channel < SAMPLE_SLOT_COUNT ? channel : FindIdleSoundChannel();
}

// Loads a sound a page names (nullptr when missing, refused or sound is off).
uint8_t* LoadPageSound(const char* file) {
  if (PageNameLeavesDataFolder(file)) {
    RefusePageLine("sound %s leaves the data folder", file);
    return nullptr;
  }
  return LoadVagFile(file);
}

// A null sample is silently skipped, so elements whose sound failed to load need no check by the
// caller.
void PlayOnChannel(const uint8_t* sample, int32_t channel) {
  if (sample) PlaySample(sample, channel, gEffectsVolume, gEffectsVolume, SOUND_UNCHANGED_PITCH, 0);
}

// A sound element: the sample in data, the delay and channel in frameTime and frame.
PageElement* MakeSoundElement(const char* file, int32_t delay, int32_t channel, int32_t kind) {
  PageElement* e = TakePageElementSlot();
  if (!e) return nullptr;
  e->kind = kind;
  // A sound that cannot be loaded still takes its slot, with null data, and the row's element is
  // counted as usual.
  e->data = LoadPageSound(file);
  e->frameTime = delay;
  e->frame = PageChannel(channel);
  ++gPageElementCount;
  return e;
}

// The element a video row names (0..255 and in use), else -1.
int32_t NamedVideoElement(const char* name) {
  int32_t i = FindPageElement(name);
  // Indexes from 256 up are text links, which hold no video, so they are refused like unknown
  // names.
  if (i < 0 || i >= 256 || i >= gPageElementCount) {
    RefusePageLine("no element %s", name);
    return -1;
  }
  return i;
}

void LoadSelectableSound(const char* line, int32_t* mode, uint8_t** sample) {
  KeywordValues v = ValuesAfterKeyword(line);
  char file[PAGE_PATH_SIZE] = "";
  int32_t m = 0;
  ReadValueInt(&v, &m);
  ReadValueWord(&v, file, PAGE_PATH_SIZE);
  // The old sample goes first, whatever the row says. If the new file is refused, missing or
  // empty, or the mode is 0, mode becomes 0 and the play functions use the built-in cue instead of
  // the sample.
  FreeMemory(*sample);
  if (m != 0 && file[0] && !PageNameLeavesDataFolder(file) && GetDataFileSize(file) > 0) {
    *mode = m;
    *sample = LoadVagFile(file);
  } else {
    *mode = 0;
  }
}

// SETPLAYONCE_VIDEO, IMMEDIATE_VIDEO, QUE_VIDEO and STATIC_VIDEO.
void OpenVideoElement(int32_t k, const char* line) {
  KeywordValues v = ValuesAfterKeyword(line);
  char video[PAGE_PATH_SIZE] = "", sound[PAGE_PATH_SIZE] = "";
  int32_t n[6] = {};
  ReadValueWord(&v, video, PAGE_PATH_SIZE);
  ReadValueWord(&v, sound, PAGE_PATH_SIZE);
  // Values 0 and 1 are the position, 2 and 3 the drawn size, and 4 selects the keyed kind. Only
  // QUE_VIDEO has the sixth, its delay in milliseconds; missing numbers start from 0.
  for (int32_t i = 0; i < (k == PK_QUE_VIDEO ? 6 : 5); ++i) ReadValueInt(&v, &n[i]);
  // Checked before the video is opened, so that no open video is left without an element to own
  // it. It also stands in for a null check on the slot taken below.
  if (gPageElementCount >= PAGE_ELEMENT_LIMIT) {
    RefusePageLine("more than %d elements", PAGE_ELEMENT_LIMIT);
    return;
  }
  auto* record = static_cast<VideoRecord*>(AllocateMemory(sizeof(VideoRecord)));
  std::memset(record, 0, sizeof *record);
  // The memset would leave slot 0, so -1 is set explicitly before OpenVideo, as
  // PlayFullScreenVideo does for its own record.
  record->slot = -1;
  if (!OpenVideo(video, sound, record, PageCoordinate(n[0]), PageCoordinate(n[1]))) {
    FreeMemory(record);
    return;
  }
  PageElement* e = TakePageElementSlot();
  // From here the element owns the record, and FreeElementVideo closes and frees it.
  e->video = record;
  e->x = record->x;
  e->y = record->y;
  e->width = PageCoordinate(n[2]);
  e->height = PageCoordinate(n[3]);
  e->kind = n[4] ? PAGE_KEYED_VIDEO : PAGE_VIDEO;
  // Only IMMEDIATE_VIDEO is left as OpenVideo set it up; the other three are stopped at once.
  if (k != PK_IMMEDIATE_VIDEO) StopVideo(record);
  // For a queued video lastFrameTime holds the delay until its restart, and 0 means no restart. A
  // negative delay becomes 0.
  if (k == PK_QUE_VIDEO) e->lastFrameTime = static_cast<uint32_t>(n[5] > 0 ? n[5] : 0);
  e->hidden = k == PK_SETPLAYONCE_VIDEO ? 1 : 0;
  ++gPageElementCount;
}

// Only the names, position and last frame are stored here. The video is opened and played when
// StepPageMedia reaches the element.
void FullScreenVideoRow(const char* line) {
  KeywordValues v = ValuesAfterKeyword(line);
  char video[PAGE_PATH_SIZE] = "", sound[PAGE_PATH_SIZE] = "";
  int32_t n[3] = {};
  ReadValueWord(&v, video, PAGE_PATH_SIZE);
  ReadValueWord(&v, sound, PAGE_PATH_SIZE);
  for (int32_t& value : n) ReadValueInt(&v, &value);
  PageElement* e = TakePageElementSlot();
  if (!e) return;
  e->kind = PAGE_FULLSCREEN_VIDEO;
  e->data = static_cast<uint8_t*>(AllocateMemory(FULL_SCREEN_DATA));
  std::memset(e->data, 0, FULL_SCREEN_DATA);
  CopyBounded(reinterpret_cast<char*>(e->data), video, PAGE_PATH_SIZE);
  CopyBounded(reinterpret_cast<char*>(e->data) + PAGE_PATH_SIZE, sound, PAGE_PATH_SIZE);
  e->dataSize = FULL_SCREEN_DATA;
  e->x = PageCoordinate(n[0]);
  e->y = PageCoordinate(n[1]);
  e->frame = n[2];
  ++gPageElementCount;
}

// VID_OFF, VID_PAUSE, SET_VIDEO and PLAYONCE_VIDEO.
bool ElementVideoRow(int32_t k, const char* line) {
  KeywordValues v = ValuesAfterKeyword(line);
  char name[PAGE_PATH_SIZE] = "";
  int32_t count = 0;
  ReadValueWord(&v, name, PAGE_PATH_SIZE);
  if (k == PK_PLAYONCE_VIDEO) {
    ReadValueInt(&v, &count);
    // Set before the name is looked up, so the limit applies even if the element is unknown.
    gVideoFrameLimit = count;
  }
  const int32_t i = NamedVideoElement(name);
  // PLAYONCE_VIDEO returns true even for an unknown element, so the result tells which row ran and
  // not whether it worked.
  if (i < 0) return k == PK_PLAYONCE_VIDEO;
  PageElement& e = gPageElements[i];
  switch (k) {
    case PK_VID_OFF:
    case PK_VID_PAUSE:
      if (e.video) {
        if (k == PK_VID_OFF) CloseVideo(e.video); else StopVideo(e.video);
      }
      // Ends the play-once hold whichever element it was for, so the remaining videos advance
      // again.
      gPlayOnceElement = -1;
      gPlayOnceActive = 0;
      e.hidden = 1;
      return false;
    default:
      // SET_VIDEO and PLAYONCE_VIDEO both start here from the first frame and hold back the other
      // videos; they differ in the frame limit and the return value.
      gPlayOnceElement = i;
      gPlayOnceActive = 1;
      if (e.video && VideoIsOpen(*e.video)) RewindVideo(e.video);
      e.hidden = 0;
      return k == PK_PLAYONCE_VIDEO;
  }
}

void SoundLinkRow(const char* line) {
  KeywordValues v = ValuesAfterKeyword(line);
  char link[PAGE_PATH_SIZE] = "", file[PAGE_PATH_SIZE] = "";
  int32_t channel = 0;
  ReadValueWord(&v, link, PAGE_PATH_SIZE);
  ReadValueWord(&v, file, PAGE_PATH_SIZE);
  ReadValueInt(&v, &channel);
  // Taken before MakeSoundElement raises the count, so it is the index of the new sound element.
  const int32_t index = gPageElementCount;
  // The PAGE_LINK_SOUND kind keeps the sound silent until a click makes QueueLinkSound change it.
  if (!MakeSoundElement(file, 0, channel, PAGE_LINK_SOUND)) return;
  const int32_t target = FindPageElement(link);
  if (target >= 0 && target < gPageElementCount) {
    gPageElements[target].soundElement = index;
  } else if (target >= 256 && target - 256 < gPageLinkCount) {
    gPageLinks[target - 256].soundElement = index;
  }
}

void MenuMusicRow(const char* line) {
  KeywordValues v = ValuesAfterKeyword(line);
  char file[PAGE_PATH_SIZE] = "";
  ReadValueWord(&v, file, PAGE_PATH_SIZE);
  CopyBounded(gMenuMusicName, file, PAGE_PATH_SIZE);
  if (file[0] && !PageNameLeavesDataFolder(file) && GetDataFileSize(file) > 0) {
    // Only marks the music as available; nothing plays until StartMenuMusic is called.
    gMenuMusicAvailable = 1;
  } else {
    if (gMenuMusicAvailable) StopMenuMusic();
    gMenuMusicAvailable = 0;
  }
}

void DrawVideoElement(PageElement& e) {
  ImageRecord* image = &e.video->image;
  // There may be no decoded picture yet, and then nothing is drawn.
  if (!image->pixels || image->width == 0) return;
  // Both sizes must be positive; with either at 0 the picture is drawn at its own size.
  const bool scaled = e.width > 0 && e.height > 0;
  if (e.kind == PAGE_VIDEO) {
    if (scaled) BlitImageScaledClipped(image, e.x, e.y, e.width, e.height);
    else BlitImageClipped(image, e.x, e.y);
  } else if (scaled) {
    BlitImageScaledKeyedClipped(image, e.x, e.y, e.width, e.height);
  } else {
    BlitImageKeyedClipped(image, e.x, e.y);
  }
}

void VideoClicks(int32_t i, PageFrame* f) {
  PageElement& e = gPageElements[i];
  // The clickable area follows the size of the video image, also when the element is drawn scaled.
  const int32_t x2 = e.x + static_cast<int32_t>(e.video->image.width);
  const int32_t y2 = e.y + static_cast<int32_t>(e.video->image.height);
  if (!IsMouseInRect(e.x, e.y, x2, y2)) return;
  SetPageCursor(f, 1);
  f->somethingHot = true;
  if (gHoveredItem != i) PlayHoverSound();
  gHoveredItem = i;
  if (!IsLinkClicked(e.x, e.y, x2, y2, MOUSE_LEFT)) return;
  SetPageCursor(f, 10);
  // Only the low 16 bits of state count: 0x10001 gives 1 and rewinds the video, while other values
  // stop it.
  if ((e.video->state & 0xFFFF) == 1) RewindVideo(e.video); else StopVideo(e.video);
}

bool StepVideoElement(int32_t i, PageFrame* f) {
  PageElement& e = gPageElements[i];
  bool advanced = false;
  // With gPlayOnceElement at -1 every open video advances, otherwise only the chosen one. The
  // return value reports whether this video was updated.
  if (VideoIsOpen(*e.video) && (gPlayOnceElement == -1 || gPlayOnceElement == i)) {
    advanced = true;
    if (UpdateVideo(e.video)) {
      if (gPlayOnceActive) {
        gPlayOnceActive = 0;
        StopVideo(e.video);
        e.hidden = 1;
        UpdateSounds();
        f->returnZero = true;
      } else {
        StopVideo(e.video);
        // A queued video restarts once its delay has passed: with 5000, an update at 4990 ms
        // leaves it stopped and one at 5010 ms rewinds it. Clearing lastFrameTime makes this
        // happen only once.
        if (e.lastFrameTime && OsGetTickCount() - gPageLoopStart >= e.lastFrameTime) {
          RewindVideo(e.video);
          e.lastFrameTime = 0;
        }
      }
    }
  }
  // Tested after the update, so a play-once video that has just ended is hidden and not drawn
  // again.
  if (f->drawn && !e.hidden && VideoIsOpen(*e.video)) DrawVideoElement(e);
  if (!e.hidden && !gPlayOnceActive && VideoIsOpen(*e.video)) VideoClicks(i, f);
  return advanced;
}

void StepQueuedSound(PageElement& e) {
  // With a delay of 2000 and a loop start of 10000, tick 11999 still returns and tick 12000 plays.
  // The unsigned difference stays right when the tick counter wraps. A link sound has delay 0 and
  // plays at the first step after its click.
  if (OsGetTickCount() - gPageLoopStart < static_cast<uint32_t>(e.frameTime > 0 ? e.frameTime : 0)) return;
  int32_t channel = e.frame;
  if (IsSoundPlaying(channel)) channel = FindIdleSoundChannel();
  PlayOnChannel(e.data, channel);
  // The new kind stops the sound from starting again on the next frame; QueueLinkSound can queue
  // it anew.
  e.kind = PAGE_PLAYING_SOUND;
  UpdateSounds();
}

// The display for the video, and back: a window when asked for, else full
// screen with the window as the fall-back.
void SetVideoDisplayMode(int32_t width, int32_t height) {
  if (gOptWindowed) {
    SetWindowedMode(width, height, 16);
  } else if (!SetScreenMode(width, height, 16) && SetWindowedMode(width, height, 16)) {
    // Remembers that only the window worked, so later calls go straight to windowed mode.
    gOptWindowed = 1;
  }
}

}  // namespace

void FreeElementVideo(PageElement* e) {
  if (!e->video) return;
  // The video must be closed while its record still exists, so the memory is freed second.
  CloseVideo(e->video);
  FreeMemory(e->video);
}

// Returns true only for PLAYONCE_VIDEO; the other rows, known or not, return false.
bool RunPageMediaRow(int32_t k, const char* line) {
  switch (k) {
    case PK_MENUMUSIC: MenuMusicRow(line); return false;
    case PK_CLEAR_SOUNDS: StopAllSamples(); return false;
    case PK_CLEAR_STREAMS: StopAllStreams(); return false;
    case PK_HIGHLIGHTBELL: LoadSelectableSound(line, &gHoverSoundMode, &gHoverSound); return false;
    case PK_SELECTION_SOUND: LoadSelectableSound(line, &gSelectionSoundMode, &gSelectionSound); return false;
    case PK_SETVIDEO_TIMER: {
      KeywordValues v = ValuesAfterKeyword(line);
      float fps = 0.0f;
      // A row without a readable number leaves the frame rate unchanged.
      if (ReadValueFloat(&v, &fps)) SetVideoFrameRate(fps);
      return false;
    }
    case PK_SETPLAYONCE_VIDEO: case PK_IMMEDIATE_VIDEO: case PK_QUE_VIDEO: case PK_STATIC_VIDEO:
      OpenVideoElement(k, line);
      return false;
    case PK_FULLSCREEN_VID: FullScreenVideoRow(line); return false;
    case PK_VID_OFF: case PK_VID_PAUSE: case PK_SET_VIDEO: case PK_PLAYONCE_VIDEO: return ElementVideoRow(k, line);
    case PK_QUE_SOUND: {
      KeywordValues v = ValuesAfterKeyword(line);
      char file[PAGE_PATH_SIZE] = "";
      int32_t delay = 0, channel = 0;
      ReadValueWord(&v, file, PAGE_PATH_SIZE);
      ReadValueInt(&v, &delay);
      ReadValueInt(&v, &channel);
      MakeSoundElement(file, delay, channel, PAGE_QUEUED_SOUND);
      return false;
    }
    case PK_SOUNDLINK: SoundLinkRow(line); return false;
    default: return false;
  }
}

void PlayPageSoundNow(const char* file, int32_t delay, int32_t channel) {
  // The delay is stored but not waited for: the kind is already PAGE_PLAYING_SOUND, so
  // StepQueuedSound never handles it. The element keeps the sample for as long as it plays.
  PageElement* e = MakeSoundElement(file, delay, channel, PAGE_PLAYING_SOUND);
  if (e) PlayOnChannel(e->data, e->frame);
}

void StartMenuMusic() {
  if (!gMenuMusicAvailable) return;
  PlayStreamIfIdle(gMenuMusicName, MENU_MUSIC_STREAM);
  gMenuMusicPlaying = 1;
}

void StopMenuMusic() {
  // The stream is stopped only if StartMenuMusic marked it as playing, so repeated calls do
  // nothing.
  if (gMenuMusicPlaying) StopStream(MENU_MUSIC_STREAM);
  gMenuMusicPlaying = 0;
}

void PlayHoverSound() {
  int32_t channel = FindIdleSoundChannel();
  // Any mode besides 1 and 2 plays the cue. If the mode is set but the sample failed to load, the
  // result is silence, not the cue.
  if (gHoverSoundMode == 1 || gHoverSoundMode == 2)
    PlayOnChannel(gHoverSound, channel);
  else
    PlaySoundCue(CUE_HOVER, gEffectsVolume, gEffectsVolume);
}

void PlaySelectionSound() {
  int32_t channel = FindIdleSoundChannel();
  if (gSelectionSoundMode == 1 || gSelectionSoundMode == 2)
    PlayOnChannel(gSelectionSound, channel);
  else
    PlaySoundCue(CUE_SELECTION, gEffectsVolume, gEffectsVolume);
}

bool StepPageMedia(int32_t i, PageFrame* f) {
  PageElement& e = gPageElements[i];
  // Video elements return here and so skip StepPageEffects, which the other kinds all reach.
  if (IsVideoKind(e.kind) && e.video) return StepVideoElement(i, f);
  if (e.kind == PAGE_QUEUED_SOUND) StepQueuedSound(e);
  if (e.kind == PAGE_FULLSCREEN_VIDEO && !e.hidden && e.data) {
    const char* name = reinterpret_cast<const char*>(e.data);
    // Plays the whole video within this call, so the page stands still until it ends.
    PlayFullScreenVideo(name, name + PAGE_PATH_SIZE, e.x, e.y, e.frame);
  }
  StepPageEffects(i, f->drawn);
  return false;
}

void FreePageMedia() {
  gVideoFrameLimit = 0;
  gPlayOnceActive = 0;
  // Walks all slots and not just the counted ones, so it does not depend on gPageElementCount;
  // slots without a video are skipped.
  for (int32_t i = 0; i < PAGE_ELEMENT_LIMIT; ++i) FreeElementVideo(&gPageElements[i]);
  FreePageEffects();
}

void PlayFullScreenVideo(const char* name, const char* sound, int32_t x, int32_t y, int32_t lastFrame) {
  const bool half = gCpuScore <= HALF_SIZE_SCORE;
  char file[PAGE_PATH_SIZE];
  CopyBounded(file, name, PAGE_PATH_SIZE);
  if (half) {
    // The half-size twin: the name up to its first "." and ".mpl".
    char* dot = std::strchr(file, '.');
    // The 5 bytes are ".mpl" and its terminator, which cuts off the rest: "intro.v2.mpg" becomes
    // "intro.mpl". If they do not fit, or there is no dot, the name stays as it is.
    if (dot && static_cast<size_t>(dot - file) + 5 < sizeof file) std::memcpy(dot, ".mpl", 5);
  }
  // Without the file the display is left alone: no black screens, no wait.
  if (!VideoFileExists(file)) return;
  ClearBackBuffer();
  PresentFrame();
  SetVideoDisplayMode(640, 480);
  SetCursorVisible(0);
  // The targets are taken again after each change of display mode, here and once more on the way
  // back, before anything is drawn.
  TakeBackBufferAsTargets();
  ClearBackBuffer();
  PresentFrame();
  OsSleep(1000);
  VideoRecord video{};
  video.slot = -1;
  // If the video cannot be opened, the loop is skipped but the display and cursor are still
  // restored below.
  if (OpenVideo(file, sound, &video, x, y)) {
    for (;;) {
      ClearBackBuffer();
      if (video.image.pixels && video.image.width) {
        const int32_t w = static_cast<int32_t>(video.image.width), h = static_cast<int32_t>(video.image.height);
        // The half-size picture is doubled and centred, ignoring x and y: 320 by 240 on a 640 by
        // 480 screen is drawn at 0, 0 with 640 by 480.
        if (half)
          BlitImageScaled(&video.image, gScreenWidth / 2 - w, gScreenHeight / 2 - h, 2 * w, 2 * h);
        else
          BlitImageScaled(&video.image, x, y, w, h);
      }
      PresentFrame();
      PumpMessages();
      if (UpdateVideo(&video)) break;
      // Ends at the row's last frame even if the file goes on: with 120, playback stops once the
      // counter reaches 120.
      if (static_cast<int64_t>(VideoFrameCounter(video)) >= lastFrame) break;
      WaitForNextVideoFrame(video);
    }
  }
  CloseVideo(&video);
  // The front end draws without depth layers, so the z-buffer stays off.
  SetFrontEndDisplayMode();
  TakeBackBufferAsTargets();
  SetCursorVisible(1);
}
