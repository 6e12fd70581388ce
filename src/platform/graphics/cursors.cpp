/*
 * Loads the animated cursor sets and draws the selected one centred on the pointer. Files come in
 * pairs, a picture and then its mask, which loading merges into the picture, so the animation
 * advances two frames at a time. In software rendering DrawMouseCursor first copies the screen
 * under the cursor, and RestoreCursorBackground later blits that copy back; the saved flag in
 * gCursor links the two. With hardware 3D nothing is saved.
 */
#include "cursors.h"

#include <cstdio>
#include <cstring>

#include "os/os_clock.h"
#include "blitters.h"
#include "platform/device3d.h"
#include "platform/memory.h"
#include "render_target.h"
#include "screen_rect.h"
#include "targa.h"
#include "platform/window_state.h"

CursorSet gCursorSets[CURSOR_SETS];

namespace {

struct CursorSetName {
  const char* name;
  int32_t frames;
};
// Row i is set i. The count includes masks, so 6 means three pictures in turn and 2 a still
// cursor.
const CursorSetName kCursorSetNames[CURSOR_SETS] = {
    {"cursor", 2}, {"cursor", 2}, {"cursor", 2}, {"cursor", 2}, {"select", 6}, {"target", 6},
    {"hover", 2},  {"cursor", 2}, {"load", 6},   {"prot", 2},   {"cursor", 2}, {"cursor", 2},
};

struct CursorState {
  int32_t visible;
  int32_t set;
  int32_t saved;
  // Set and position at the moment of saving, since the selection or pointer may change before the
  // restore.
  int32_t savedSet, savedX, savedY;
  uint32_t lastChange;
};
CursorState gCursor = {0, 0, 0, 0, 0, 0, 0};

bool IsSet(int32_t set) { return set >= 0 && set < CURSOR_SETS; }

void FreeImage(ImageRecord* image) {
  if (image->texture != 0) ReleaseTexture(image->texture);
  FreeMemory(image->pixels);
  // Clearing the texture handle keeps a second call from releasing it again.
  std::memset(image, 0, sizeof *image);
}

void LoadFrame(CursorSet& s, int32_t k, const char* file) {
  // Loading frame 0 here only gives the background a pixel block of the right size;
  // DrawMouseCursor replaces its contents with the screen.
  if (!gHardware3D && k == 0) LoadTarga(file, &s.background);
  LoadTarga(file, &s.frames[k]);
  if (k % 2 == 0) return;
  ImageRecord& picture = s.frames[k - 1];
  if (gHardware3D) {
    picture.texture = CreateAlphaTexturePage(picture.pixels, s.frames[k].pixels, static_cast<int32_t>(picture.width),
                                             static_cast<int32_t>(picture.height), 0);
    return;
  }
  // A changed block address shows that the mask was applied and an alpha plane now follows the
  // pixels.
  uint16_t* before = picture.pixels;
  ApplyAlphaMask(&picture, &s.frames[k]);
  s.alphaMade[k - 1] = picture.pixels != before ? 1 : 0;
}

void DrawFrame(ImageRecord& frame, int32_t alphaMade, int32_t x, int32_t y) {
  // A picture 32 pixels wide drawn at x = 100 starts at column 84.
  const int32_t w = static_cast<int32_t>(frame.width), h = static_cast<int32_t>(frame.height);
  if (gHardware3D && frame.texture != 0) {
    QueueScreenQuad(frame.texture, static_cast<float>(x - w / 2), static_cast<float>(y - h / 2), static_cast<float>(w),
                    static_cast<float>(h), 0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h));
  } else if (frame.pixels != nullptr && alphaMade) {
    BlitImageAlpha(&frame, x - w / 2, y - h / 2);
  } else if (frame.pixels != nullptr) {
    // A picture whose mask is missing has no alpha plane to read: drawn keyed.
    BlitImageKeyedClipped(&frame, x - w / 2, y - h / 2);
  }
}

}  // namespace

void FreeCursorSet(int32_t set) {
  if (!IsSet(set)) return;
  CursorSet& s = gCursorSets[set];
  for (ImageRecord& f : s.frames) FreeImage(&f);
  FreeImage(&s.background);
  // frameCount and currentFrame are kept; the emptied frames simply draw nothing.
  std::memset(s.alphaMade, 0, sizeof s.alphaMade);
}

void LoadCursorSet(int32_t set, int32_t frameCount, const char* name) {
  if (!IsSet(set)) return;
  CursorSet& s = gCursorSets[set];
  FreeImage(&s.background);
  if (frameCount > CURSOR_FRAMES) frameCount = CURSOR_FRAMES;
  if (frameCount < 1) {
    s.frameCount = frameCount;
    return;
  }
  for (int32_t k = 0; k < frameCount; ++k) {
    // Freed before the file test, so a missing file leaves an empty frame and not the previous
    // picture.
    FreeImage(&s.frames[k]);
    s.alphaMade[k] = 0;
    char file[64];
    std::snprintf(file, sizeof file, "data\\cursor\\%s%02d.tga", name, k + 1);
    if (TargaFileExists(file)) LoadFrame(s, k, file);
  }
  // The saved area may have been in the background freed above, so the pending restore is dropped.
  gCursor.saved = 0;
  gCursorSets[gCursor.set].currentFrame = 0;
  s.frameCount = frameCount;
}

void LoadAllCursors() {
  const uint32_t tag = GetAllocTag();
  // The tag applies to every allocation in the loop, so it is switched around the whole loop and
  // the caller's tag put back.
  SetAllocTag(ALLOC_TAG_PERMANENT);
  for (int32_t i = 0; i < CURSOR_SETS; ++i) LoadCursorSet(i, kCursorSetNames[i].frames, kCursorSetNames[i].name);
  SetAllocTag(tag);
}

void FreeAllCursors() {
  const uint32_t tag = GetAllocTag();
  SetAllocTag(ALLOC_TAG_PERMANENT);
  for (int32_t i = 0; i < CURSOR_SETS; ++i) FreeCursorSet(i);
  gCursor.saved = 0;
  SetAllocTag(tag);
}

void SetCursorVisible(int32_t visible) { gCursor.visible = visible; }
int32_t GetCursorVisible() { return gCursor.visible; }
void SelectCursorSet(int32_t set) {
  if (IsSet(set)) gCursor.set = set;
}
int32_t GetCursorSet() { return gCursor.set; }

void DrawMouseCursor() {
  if (!gCursor.visible) return;
  const RenderTarget& t = SyncRenderTarget();
  // Opens the clip rectangle to the whole target, so that one left by earlier drawing cannot cut
  // the cursor. It is not put back.
  SetClipRect(0, 0, t.pitch, t.height);
  gCursor.saved = 0;
  CursorSet& s = gCursorSets[gCursor.set];
  const int32_t x = gWindowInput.rawX, y = gWindowInput.rawY;
  ImageRecord& bg = s.background;
  if (!gHardware3D && bg.pixels != nullptr) {
    const int32_t w = static_cast<int32_t>(bg.width), h = static_cast<int32_t>(bg.height);
    // Must come before DrawFrame, or the copy would contain the cursor itself.
    CopyScreenRect(&bg, x - w / 2, y - h / 2, w, h);
    gCursor.saved = 1;
    gCursor.savedSet = gCursor.set, gCursor.savedX = x, gCursor.savedY = y;
  }
  if (s.currentFrame >= 0 && s.currentFrame < CURSOR_FRAMES)
    DrawFrame(s.frames[s.currentFrame], s.alphaMade[s.currentFrame], x, y);
  const uint32_t now = OsGetTickCount();
  // Unsigned subtraction survives the tick count wrapping: from 4294967246 to 100 is 150 ms.
  if (now - gCursor.lastChange > CURSOR_FRAME_MS) {
    // Six frames run 0, 2, 4, 0; odd indexes are masks.
    s.currentFrame += 2;
    if (s.currentFrame >= s.frameCount) s.currentFrame = 0;
    gCursor.lastChange = now;
  }
}

void RestoreCursorBackground() {
  if (!gCursor.saved || gHardware3D || !gCursor.visible) return;
  gCursor.saved = 0;
  ImageRecord& bg = gCursorSets[gCursor.savedSet].background;
  if (bg.pixels == nullptr) return;
  // Uses the same centring as the save, and an unkeyed blit so that pixels of the key colour
  // return too.
  BlitImage(&bg, gCursor.savedX - static_cast<int32_t>(bg.width) / 2,
            gCursor.savedY - static_cast<int32_t>(bg.height) / 2);
}

void ForgetCursorBackground() { gCursor.saved = 0; }
int32_t IsCursorBackgroundSaved() { return gCursor.saved; }
