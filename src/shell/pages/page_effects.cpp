// The page's two effects of their own: the laser drawing (a pointer sprite
// flies in, frame pairs play over the element while it is revealed from the
// top down, the pointer flies out) and the colour fade (an animation's frames
// cross-faded channel by channel over 32 drawn frames, for ever).
#include <cstring>

#include "mission/keyword_file.h"
#include "os/os_clock.h"
#include "platform/graphics/blitters.h"
#include "platform/cpu_speed.h"
#include "platform/display.h"
#include "platform/files/files.h"
#include "platform/memory.h"
#include "platform/program_exit.h"
#include "platform/graphics/render_target.h"
#include "platform/graphics/rle16.h"
#include "page_effects.h"
#include "page_media.h"
#include "page_script.h"

namespace {

// The first word of an animation file holds the frame count in its low 30 bits and two format
// flags in the top two.
constexpr uint32_t ANIM_COUNT_MASK = 0x3FFFFFFFu;
constexpr uint32_t ANIM_PALETTED = 1u << 30;
constexpr uint32_t ANIM_RUN_LENGTH = 1u << 31;
constexpr uint32_t LASER_STEP_MS = 10;
// The element size at which laser frames keep their own size: on an element 272 wide a frame 100
// wide is drawn 200 wide.
constexpr float LASER_REFERENCE_W = 136.0f, LASER_REFERENCE_H = 140.0f;
constexpr float FADE_SCORE = 266.0f;

// A view of a whole file in memory. The laser globals own their data and release it through
// FreeAnim; for a colour fade the element owns the block and this only points at it.
struct AnimFile {
  uint8_t* data = nullptr;
  uint32_t size = 0;
  uint32_t count = 0;
  bool runLength = false;
};

// One pair of files serves all laser elements of the page, and is usable only while
// gLaserFilesLoaded is set.
AnimFile gLaserPicture, gLaserPointer;
int32_t gLaserFilesLoaded = 0;

// What the laser step of this frame hands to the pointer drawing.
struct LaserFrame {
  // 0 means nothing is waiting to be drawn, which is why StepLaserDrawing never hands over a step
  // 0.
  int32_t step = 0;
  int32_t w = 0, h = 0, x = 0, y = 0;
  uint32_t colourFrame = 0, maskFrame = 0;
} gLaser;

// Put together byte by byte, low byte first, so neither the alignment of p nor the machine's byte
// order matters.
uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// Checks an animation file: its offset table and every frame inside the file.
bool CheckAnimFile(uint8_t* data, uint32_t size, AnimFile* out) {
  // A failed read arrives here as null and is refused like a broken file. *out is written only on
  // success.
  if (!data || size < 4) return false;
  const uint32_t header = ReadU32(data), count = header & ANIM_COUNT_MASK;
  // The sum is done in 64 bits: a count of 0x3FFFFFFF gives 0x100000000, which would wrap to 0 in
  // 32 bits and pass.
  if ((header & ANIM_PALETTED) || count == 0 || static_cast<uint64_t>(count) * 4 + 4 > size) return false;
  for (uint32_t f = 0; f < count; ++f) {
    const uint32_t offset = ReadU32(data + 4 + f * 4) & ~1u;  // offsets are cut down to an even number
    if (static_cast<uint64_t>(offset) + 8 > size) return false;
    const uint32_t w = ReadU32(data + offset), h = ReadU32(data + offset + 4);
    // The limit also keeps w * h * 2 at 33,554,432 bytes or less, so the 32-bit allocation sizes
    // below cannot wrap.
    if (w == 0 || h == 0 || w > 4096 || h > 4096) return false;
    // A plain 10 x 4 frame at offset 100 needs the file to reach byte 188 (100 + 8 + 80). The
    // packed length of a run-length frame is not known here; its decoder is given the bytes that
    // remain.
    if (!(header & ANIM_RUN_LENGTH) && static_cast<uint64_t>(offset) + 8 + uint64_t{w} * h * 2 > size) return false;
  }
  *out = AnimFile{data, size, count, (header & ANIM_RUN_LENGTH) != 0};
  return true;
}

// These three trust CheckAnimFile to have passed the file and frame to be below count. The offset
// is cut to even exactly as in the check, so both look at the same bytes.
uint32_t FrameOffset(const AnimFile& a, uint32_t frame) { return ReadU32(a.data + 4 + frame * 4) & ~1u; }
uint32_t FrameWidth(const AnimFile& a, uint32_t frame) { return ReadU32(a.data + FrameOffset(a, frame)); }
uint32_t FrameHeight(const AnimFile& a, uint32_t frame) { return ReadU32(a.data + FrameOffset(a, frame) + 4); }

// The frame as a picture of w x h (its own size when w is 0); decoded into
// a block of its own (*owned) when the file is run-length, else in place
// when it holds the whole w x h.
ImageRecord FramePicture(const AnimFile& a, uint32_t frame, uint32_t w, uint32_t h, bool* owned) {
  const uint32_t offset = FrameOffset(a, frame);
  const uint32_t fw = ReadU32(a.data + offset), fh = ReadU32(a.data + offset + 4);
  if (w == 0) w = fw, h = fh;
  ImageRecord image{};
  image.width = w;
  image.height = h;
  *owned = a.runLength || uint64_t{fw} * fh < uint64_t{w} * h;
  // A plain frame with fewer pixels than asked for is copied into a zeroed block, so the blitter
  // can read all of w x h: a 10 x 4 frame asked for as 10 x 6 fills 40 pixels and leaves 20 at 0.
  if (*owned) {
    image.pixels = static_cast<uint16_t*>(AllocateZeroedMemory(w * h * 2));
    if (a.runLength) {
      DecodeRle16(a.data + offset + 8, a.size - offset - 8, image.pixels, w * h);
    } else {
      std::memcpy(image.pixels, a.data + offset + 8, static_cast<size_t>(fw) * fh * 2);
    }
  } else {
    // Borrowed from the file's block, so the picture must not outlive the file.
    image.pixels = reinterpret_cast<uint16_t*>(a.data + offset + 8);
  }
  // Laser frames are keyed by the last pixel of their first row.
  image.keyColour = image.pixels[w - 1];
  return image;
}

// owned must be the flag FramePicture set for this picture; a borrowed pointer lies inside the
// file's block and cannot be freed by itself.
void FreeFramePicture(ImageRecord* image, bool owned) {
  if (owned) FreeMemory(image->pixels);
}

void LoadAnimWhole(const char* name, AnimFile* out, const char* fatalText) {
  uint32_t size = 0;
  uint8_t* data = nullptr;
  // A name outside the data folder leaves data null and so ends in the same fatal error as a
  // missing file.
  if (!PageNameLeavesDataFolder(name)) data = ReadWholeFileAllocated(name, &size);
  if (!CheckAnimFile(data, size, out)) {
    FreeMemory(data);
    FatalError("%s", fatalText);
  }
}

void FreeAnim(AnimFile* a) {
  FreeMemory(a->data);
  *a = AnimFile{};
}

// The frames are stored as colour and mask in turn, so 40 frames make 20 pairs; an odd last frame
// belongs to none.
int32_t LaserPairs() { return static_cast<int32_t>(gLaserPicture.count / 2); }

void LaserDrawRow(const char* line) {
  KeywordValues v = ValuesAfterKeyword(line);
  char name[PAGE_PATH_SIZE] = "", picture[PAGE_PATH_SIZE] = "", pointer[PAGE_PATH_SIZE] = "";
  ReadValueWord(&v, name, PAGE_PATH_SIZE);
  ReadValueWord(&v, picture, PAGE_PATH_SIZE);
  ReadValueWord(&v, pointer, PAGE_PATH_SIZE);
  const int32_t i = FindPageElement(name);
  // Tested before the files are loaded, so a row with a wrong element name costs no load and no
  // fatal error.
  if (i < 0 || i >= gPageElementCount) {
    RefusePageLine("LASER_DRAW: no element %s", name);
    return;
  }
  LoadLaserFiles(picture, pointer);
  // The countdown of the pointer's flight in: steps -20 to -1 come before the first frame pair,
  // and 0 would mean no laser at all.
  gPageElements[i].laserStep = -20;
  gPageElements[i].laserReveal = 0;
  gPageElements[i].laserTick = OsGetTickCount();
}

void ColourFadeRow(const char* line) {
  KeywordValues v = ValuesAfterKeyword(line);
  char file[PAGE_PATH_SIZE] = "", target[PAGE_PATH_SIZE] = "";
  int32_t n[4] = {}, fromBlack = 0;
  ReadValueWord(&v, file, PAGE_PATH_SIZE);
  for (int32_t& value : n) ReadValueInt(&v, &value);
  ReadValueWord(&v, target, PAGE_PATH_SIZE);
  ReadValueInt(&v, &fromBlack);
  // A missing file drops the row without a message, while a broken one is refused by name below.
  if (PageNameLeavesDataFolder(file) || GetDataFileSize(file) == 0) return;
  uint32_t size = 0;
  uint8_t* data = ReadWholeFileAllocated(file, &size);
  AnimFile anim;
  if (!CheckAnimFile(data, size, &anim)) {
    FreeMemory(data);
    RefusePageLine("COLORFADE_ANIM %s is not a whole animation file", file);
    return;
  }
  // Every frame is read for frame 0's size: a smaller one would be read past its end.
  const uint32_t w = FrameWidth(anim, 0), h = FrameHeight(anim, 0);
  for (uint32_t f = 1; f < anim.count; ++f)
    if (FrameWidth(anim, f) != w || FrameHeight(anim, f) != h) {
      FreeMemory(data);
      RefusePageLine("COLORFADE_ANIM %s: frame %u is not %u x %u", file, f, w, h);
      return;
    }
  // The slot is taken after all checks on the file, so until here a refusal has only data to free.
  PageElement* e = TakePageElementSlot();
  if (!e) {
    FreeMemory(data);
    return;
  }
  e->kind = PAGE_COLOUR_FADE;
  // From here the element owns the file's block; StepColourFade reads its frames from it on each
  // drawn frame.
  e->data = data;
  e->dataSize = size;
  // -1 stands for a black picture before frame 0, so the first fade rises out of black.
  e->fadeFrame = fromBlack ? -1 : 0;
  e->fadeStep = 0;
  // The element's own picture, into which each step writes the blend; zeroed, it is black until
  // the first one.
  e->image.pixels = static_cast<uint16_t*>(AllocateZeroedMemory(w * h * 2));
  e->image.width = w;
  e->image.height = h;
  e->x = PageCoordinate(n[0]);
  e->y = PageCoordinate(n[1]);
  e->width = PageCoordinate(n[2]);
  e->height = PageCoordinate(n[3]);
  SetPageElementTarget(e, target);
  // Raised last, when the element is filled in.
  ++gPageElementCount;
}

// Moves one element's laser on by the clock and leaves in gLaser what DrawLaserPointer needs after
// the element itself has been drawn.
void StepLaserDrawing(PageElement& e) {
  const int32_t pairs = LaserPairs();
  int32_t s = e.laserStep;
  // With 20 pairs, steps 1 to 20 show the pairs and 21 to 50 the flight out; step 51 ends the
  // effect and gives the full screen back to the clip.
  if (s - 1 >= pairs + 30) {
    SetClipRect(0, 0, gScreenWidth, gScreenHeight);
    e.laserStep = 0;
    return;
  }
  const LaserFrames frames = LaserFramesForStep(s, pairs, gLaserPicture.count);
  const uint32_t fw = FrameWidth(gLaserPicture, frames.colour), fh = FrameHeight(gLaserPicture, frames.colour);
  const uint32_t now = OsGetTickCount();
  const bool sized = e.width > 0 && e.height > 0;
  const int32_t shownW = sized ? e.width : static_cast<int32_t>(e.image.width);
  const int32_t shownH = sized ? e.height : static_cast<int32_t>(e.image.height);
  const float sx = static_cast<float>(shownW) / LASER_REFERENCE_W, sy = static_cast<float>(shownH) / LASER_REFERENCE_H;
  const uint32_t since = now - e.laserTick;
  // From step 10 on, each due step uncovers a fifth of the height: 100 rows take five steps of 20.
  // Exactly 10 ms is enough for an element without a size, while a sized one needs more.
  if (s >= 10 && (sized ? since > LASER_STEP_MS : since >= LASER_STEP_MS)) e.laserReveal += shownH / 5;
  // The bottom of the clip is what reveals the picture: the element, drawn next, shows only the
  // rows above it. DrawLaserPointer lifts it again.
  SetClipRect(0, 0, gScreenWidth, e.y + (e.laserReveal < shownH ? e.laserReveal : shownH));
  // The step drawn this frame, stored before s moves on below.
  gLaser.step = s;
  gLaser.w = static_cast<int32_t>(static_cast<float>(fw) * sx);
  gLaser.h = static_cast<int32_t>(static_cast<float>(fh) * sy);
  gLaser.x = e.x;
  gLaser.y = e.y;
  gLaser.colourFrame = frames.colour;
  gLaser.maskFrame = frames.mask;
  if (since >= LASER_STEP_MS) {
    ++s;
    // -1 is followed by 1, because a stored 0 would switch the effect off.
    if (s == 0) s = 1;
    e.laserStep = s;
    e.laserTick = now;
  }
}

void DrawLaserPointer() {
  // The clip still cuts the element at its revealed height, which would cut the pointer too.
  SetClipRect(0, 0, gScreenWidth, gScreenHeight);
  const int32_t pairs = LaserPairs(), s = gLaser.step;
  const LaserPointerPlace place = LaserPointerFor(s, pairs, gLaserPointer.count, gLaser.w, gLaser.h);
  bool owned = false;
  ImageRecord pointer = FramePicture(gLaserPointer, place.frame, 0, 0, &owned);
  BlitImageKeyedClipped(&pointer, gLaser.x - 36 + place.dx, gLaser.y - 68 + place.dy);
  FreeFramePicture(&pointer, owned);
  // Only steps 1 to pairs show a frame pair; during the flights in and out the pointer is drawn
  // alone.
  if (s >= 1 && s <= pairs && gLaser.w > 0 && gLaser.h > 0) {
    bool ownedColour = false, ownedMask = false;
    ImageRecord colour = FramePicture(gLaserPicture, gLaser.colourFrame, 0, 0, &ownedColour);
    // Asked for at the colour frame's size, so a smaller mask is padded with zeros and the two
    // match pixel for pixel.
    ImageRecord mask = FramePicture(gLaserPicture, gLaser.maskFrame, colour.width, colour.height, &ownedMask);
    BlitImageScaledMasked(&colour, &mask, gLaser.x, gLaser.y, gLaser.w, gLaser.h);
    FreeFramePicture(&colour, ownedColour);
    FreeFramePicture(&mask, ownedMask);
  }
  gLaser.step = 0;
}

void StepColourFade(PageElement& e) {
  AnimFile anim;
  // Rebuilds the view of the file from the element's raw block, as the element keeps only the
  // bytes and their size.
  if (!CheckAnimFile(e.data, e.dataSize, &anim)) return;
  if (!anim.runLength) {
    const int32_t n = static_cast<int32_t>(anim.count);
    const uint32_t pixels = e.image.width * e.image.height;
    const int32_t from = e.fadeFrame < 0 ? -1 : (e.fadeFrame >= n ? 0 : e.fadeFrame);
    // With three frames, fadeFrame runs -1, 0, 1, 2 and the goals are 0, 1, 2, 0; black is left
    // once and does not come back in the cycle.
    const int32_t to = e.fadeFrame + 1 >= n ? 0 : e.fadeFrame + 1;
    auto frame = [&](int32_t f) {
      return reinterpret_cast<const uint16_t*>(anim.data + FrameOffset(anim, static_cast<uint32_t>(f)) + 8);
    };
    const uint16_t* fromPixels = from < 0 ? nullptr : frame(from);
    // A slower machine gets the copying form, where each frame appears at once and stays for the
    // 32 steps.
    if (gCpuScore >= FADE_SCORE)
      FadeFrameStep(frame(to), fromPixels, e.fadeStep, e.image.pixels, pixels);
    else
      CopyFadeFrame(frame(to), fromPixels, e.fadeStep, e.image.pixels, pixels);
    // Steps 0 to 31 are enough, since two 5-bit channels differ by at most 31 and step 31
    // therefore reaches the goal.
    if (++e.fadeStep > 31) {
      e.fadeStep = 0;
      e.fadeFrame = e.fadeFrame + 1 >= n ? 0 : e.fadeFrame + 1;
    }
  }
  if (e.width > 0 && e.height > 0)
    BlitImageScaledClipped(&e.image, e.x, e.y, e.width, e.height);
  else
    BlitImageClipped(&e.image, e.x, e.y);
}

}  // namespace

LaserFrames LaserFramesForStep(int32_t step, int32_t pairs, uint32_t count) {
  if (step < 0) return {0, 1};
  if (step >= 1 && step <= pairs) return {static_cast<uint32_t>(2 * (step - 1)), static_cast<uint32_t>(2 * (step - 1) + 1)};
  // Past the pairs: the frames at count - 3 and count - 2, as the files were made for.
  return {count - 3, count - 2};
}

// The pointer comes in from the lower left, rests at the frame's lower right corner (w, h) while
// the pairs play, then leaves to the lower right. For w = h = 100, step -20 gives dx -140 and dy
// 260.
LaserPointerPlace LaserPointerFor(int32_t step, int32_t pairs, uint32_t count, int32_t w, int32_t h) {
  LaserPointerPlace p{};
  const int32_t last = static_cast<int32_t>(count) - 1;
  // Steps up to -15 show frame 0, -14 shows frame 1 and so on, held at the last frame when the
  // file is short.
  if (step < -15) p.frame = 0;
  else if (step < 0) p.frame = static_cast<uint32_t>(step + 15 < last ? step + 15 : last);
  else p.frame = static_cast<uint32_t>(last);
  if (step < 0) {
    p.dx = w + 12 * step;
    p.dy = h - 8 * step;
  } else if (step < pairs) {
    p.dx = w;
    p.dy = h;
  } else {
    p.dx = w + 12 * (step - pairs);
    p.dy = h + 8 * (step - pairs);
  }
  return p;
}

void FadeFrameStep(const uint16_t* to, const uint16_t* from, int32_t step, uint16_t* out, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) {
    const uint16_t a = from ? from[i] : 0, b = to[i];
    int32_t channels[3];
    for (int32_t c = 0; c < 3; ++c) {
      const int32_t shift = 10 - 5 * c;
      // step counts from the from frame, not from the last output: a channel going from 10 to 25
      // is 18 at step 8 and stays at 25 from step 15.
      int32_t v = (a >> shift) & 31;
      const int32_t goal = (b >> shift) & 31;
      if (v < goal) v = v + step < goal ? v + step : goal;
      else if (v > goal) v = v - step > goal ? v - step : goal;
      channels[c] = v;
    }
    out[i] = static_cast<uint16_t>(channels[0] << 10 | channels[1] << 5 | channels[2]);
  }
}

void CopyFadeFrame(const uint16_t* to, const uint16_t*, int32_t step, uint16_t* out, uint32_t n) {
  // The other steps write nothing, so out must keep its pixels between calls.
  if (step == 0) std::memcpy(out, to, static_cast<size_t>(n) * 2);
}

void LoadLaserFiles(const char* picture, const char* pointer) {
  // The first LASER_DRAW row of a page decides the files; names in later rows are not looked at
  // until FreeLaserFiles has run.
  if (gLaserFilesLoaded) return;
  LoadAnimWhole(picture, &gLaserPicture, "Laser Filename is Bad");
  // Fewer than three frames would make the frames past the pairs negative.
  if (gLaserPicture.count < 3) {
    FreeAnim(&gLaserPicture);
    FatalError("Laser Filename is Bad");
  }
  LoadAnimWhole(pointer, &gLaserPointer, "Laser Filename2 is Bad");
  gLaserFilesLoaded = 1;
}

void FreeLaserFiles() {
  FreeAnim(&gLaserPicture);
  FreeAnim(&gLaserPointer);
  gLaserFilesLoaded = 0;
  // Drops a pending pointer drawing, which would otherwise read the freed files.
  gLaser = LaserFrame{};
}

void RunPageEffectRow(int32_t keyword, const char* line) {
  if (keyword == PK_LASER_DRAW) LaserDrawRow(line);
  else if (keyword == PK_COLORFADE_ANIM) ColourFadeRow(line);
}

void StepPageEffects(int32_t i, bool drawn) {
  PageElement& e = gPageElements[i];
  // The laser moves on even when the frame is not drawn, being timed by the clock; the fade below
  // counts drawn frames.
  if (e.laserStep != 0 && gLaserFilesLoaded) StepLaserDrawing(e);
  if (e.kind == PAGE_COLOUR_FADE && drawn && !e.hidden) StepColourFade(e);
}

void DrawPageEffectsAfter(int32_t, bool drawn) {
  if (drawn && gLaser.step != 0 && gLaserFilesLoaded) DrawLaserPointer();
  // Cleared without drawing as well, so one element's laser state does not reach the drawing of
  // the next.
  gLaser.step = 0;
}

void FreePageEffects() { FreeLaserFiles(); }
