// Page pictures: image rows, sprite animations, grids, dim boxes, the
// background, moves and overlays, and how each is drawn.
#include <cstring>

#include "mission/keyword_file.h"
#include "mission/mission_loading.h"
#include "os/os_clock.h"
#include "platform/graphics/blitters.h"
#include "platform/display.h"
#include "platform/files/files.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/graphics/render_target.h"
#include "platform/graphics/rle16.h"
#include "platform/graphics/targa.h"
#include "page_script.h"

PageBackground gPageBackground = {0, 0, 255, 0};

namespace {

// The header word of an animation file: the frame count in the low 30 bits, format flags in the
// top two.
constexpr uint32_t ANIM_COUNT_MASK = 0x3FFFFFFFu;
constexpr uint32_t ANIM_PALETTED = 1u << 30;
constexpr uint32_t ANIM_RUN_LENGTH = 1u << 31;

// Low byte first, one byte at a time, so p needs no alignment.
uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// The element named by the row's first word, when it is an element below limit.
PageElement* NamedElement(const char* name, int32_t limit) {
  int32_t i = FindPageElement(name);
  // Slots at or past gPageElementCount may be half filled or left over, so a match there counts as
  // no match. Callers treat null as a row to skip.
  if (i < 0 || i >= limit || i >= gPageElementCount) return nullptr;
  return &gPageElements[i];
}

// Image files: a dash name lies in the page folder (dash dropped), any other
// is a data path as given.
bool ImagePath(const char* name, bool dropDash, char* out) {
  // The test looks past the leading dash, which marks the page folder and is not part of the way
  // to the file.
  if (PageNameLeavesDataFolder(name[0] == '-' ? name + 1 : name)) {
    RefusePageLine("%s leaves the data folder", name);
    return false;
  }
  if (name[0] == '-')
    PageFolderPath(name, dropDash, out);
  else
    CopyBounded(out, name, PAGE_PATH_SIZE);
  return true;
}

// HIGHLIGHT_IMAGE and SELECTION_IMAGE take their file as written: a leading
// dash is part of the name, not the page folder.
bool PathAsWritten(const char* name, char* out) {
  if (PageNameLeavesDataFolder(name)) {
    RefusePageLine("%s leaves the data folder", name);
    return false;
  }
  CopyBounded(out, name, PAGE_PATH_SIZE);
  return true;
}

// Only for pictures that own their pixels, since the old ones are freed. The record is cleared
// before loading so no old size or pointer is left in it.
void LoadImageInto(ImageRecord* image, const char* path) {
  FreeMemory(image->pixels);
  *image = ImageRecord{};
  LoadTarga(path, image);  // a missing picture is fatal, naming the file
}

// The target page makes the element a link when it exists.
void TakeTarget(PageElement* e, const char* target) {
  FreeMemory(e->target);
  if (PageNameLeavesDataFolder(target)) return;
  char path[PAGE_PATH_SIZE];
  PageFolderPath(target, false, path);
  // An empty name or a page file that is missing makes no link.
  if (target[0] == 0 || GetDataFileSize(path) == 0) return;
  // Cut to leave room for the closing zero. The name is stored as the row gives it, not as the
  // path tested above.
  size_t n = strnlen(target, PAGE_TARGET_SIZE - 1);
  e->target = static_cast<char*>(AllocateMemory(static_cast<uint32_t>(n + 1)));
  std::memcpy(e->target, target, n);
  e->target[n] = 0;
}

// Reads the whole row into the scratch first, then takes a slot, fills it and counts it. A refused
// path returns before a slot is taken, so it leaves the page unchanged.
void RunImageRow(int32_t k, const char* line, PageScratch* s) {
  KeywordValues v = ValuesAfterKeyword(line);
  char* file = s->word1;
  char* mask = s->word2;
  char* target = s->word3;
  if (!ReadValueWord(&v, file, PAGE_PATH_SIZE)) v.failed = true;
  if (k == PK_TRANSLUCENT_IMAGE) ReadValueWord(&v, mask, PAGE_PATH_SIZE);
  for (int32_t i = 0; i < 4; ++i) ReadValueInt(&v, &s->n[i]);
  ReadValueWord(&v, target, PAGE_PATH_SIZE);
  if (k == PK_STANDARD_IMAGE) ReadValueInt(&v, &s->n[4]);  // read and unused
  char path[PAGE_PATH_SIZE];
  if (!ImagePath(file, true, path)) return;
  PageElement* e = TakePageElementSlot();
  if (!e) return;
  LoadImageInto(&e->image, path);
  e->x = PageCoordinate(s->n[0]);
  e->y = PageCoordinate(s->n[1]);
  e->width = PageCoordinate(s->n[2]);
  e->height = PageCoordinate(s->n[3]);
  // RunPageImageRow sends only three keywords here, so what is neither standard nor transparent is
  // translucent.
  e->kind = k == PK_STANDARD_IMAGE ? PAGE_IMAGE : k == PK_TRANSPARENT_IMAGE ? PAGE_KEYED_IMAGE : PAGE_TRANSLUCENT_IMAGE;
  if (k == PK_TRANSLUCENT_IMAGE) {
    FreeMemory(e->image2.pixels);
    e->image2 = ImageRecord{};
    char maskPath[PAGE_PATH_SIZE];
    // A mask word that begins with 0 means no mask. A mask file that is missing is passed over,
    // whereas a missing picture is fatal.
    if (mask[0] != '0' && ImagePath(mask, true, maskPath) && TargaFileExists(maskPath)) LoadTarga(maskPath, &e->image2);
  }
  TakeTarget(e, target);
  // Counted last, once the slot is complete, because NamedElement and the drawing of overlays go
  // by this count.
  ++gPageElementCount;
}

// Checks an animation file: the offset table and every frame within the
// file, sizes above 0, plain frames whole, mask pairs complete.
bool CheckPageAnimation(const uint8_t* data, uint32_t size, bool pairs, const char* name) {
  if (size < 4) {
    RefusePageLine("animation %s: %u bytes, no header", name, size);
    return false;
  }
  // The tests run from the header outward, as each one relies on the sizes the one before it has
  // accepted.
  const uint32_t header = ReadU32(data);
  const uint32_t count = header & ANIM_COUNT_MASK;
  if (header & ANIM_PALETTED) {
    RefusePageLine("animation %s: paletted frames are not shown on pages", name);
    return false;
  }
  // Worked in 64 bits, since count * 4 + 4 can reach 0x100000000 and would wrap to 0.
  if (count == 0 || static_cast<uint64_t>(count) * 4 + 4 > size) {
    RefusePageLine("animation %s: %u frames do not fit %u bytes", name, count, size);
    return false;
  }
  // StepPageAnimation takes frame and frame + 1 together for a masked animation; an odd count
  // would leave the last colour frame without its mask.
  if (pairs && count % 2 != 0) {
    RefusePageLine("animation %s: %u frames, not colour and mask pairs", name, count);
    return false;
  }
  for (uint32_t f = 0; f < count; ++f) {
    const uint32_t offset = ReadU32(data + 4 + f * 4);
    // The offset must be even because plain frames are read in place as 16-bit pixels. The 8 bytes
    // are the frame's width and height.
    if (offset % 2 != 0 || static_cast<uint64_t>(offset) + 8 > size) {
      RefusePageLine("animation %s: frame %u at offset %u outside %u bytes", name, f, offset, size);
      return false;
    }
    const uint32_t w = ReadU32(data + offset), h = ReadU32(data + offset + 4);
    // Also bounds a decoded frame to 4096 x 4096 x 2 = 33,554,432 bytes, which fits the 32-bit
    // size used when it is allocated.
    if (w == 0 || h == 0 || w > 4096 || h > 4096) {
      RefusePageLine("animation %s: frame %u is %u x %u", name, f, w, h);
      return false;
    }
    // Only plain frames can be measured here; for a run-length frame the decoder is told how many
    // bytes are left in the file.
    if (!(header & ANIM_RUN_LENGTH) && static_cast<uint64_t>(offset) + 8 + uint64_t{w} * h * 2 > size) {
      RefusePageLine("animation %s: frame %u runs past %u bytes", name, f, size);
      return false;
    }
  }
  return true;
}

void RunAnimRow(int32_t k, const char* word, const char* line, PageScratch* s) {
  KeywordValues v = ValuesAfterKeyword(line);
  ReadValueWord(&v, s->word1, PAGE_PATH_SIZE);
  for (int32_t i = 0; i < 6; ++i) ReadValueInt(&v, &s->n[i]);
  ReadValueWord(&v, s->word3, PAGE_PATH_SIZE);
  char path[PAGE_PATH_SIZE];
  // The dash stays in an animation's name.
  if (!ImagePath(s->word1, false, path)) return;
  int32_t kind = k == PK_STANDARD_ANIM ? PAGE_ANIM : k == PK_TRANSPARENT_ANIM ? PAGE_KEYED_ANIM : PAGE_MASKED_ANIM;
  // Both spellings arrive under one keyword number, so the row's own word has to tell them apart.
  if (k == PK_TRANSLUCENT_ANIM && std::strstr(word, "TRANSLUCENT_ANIM2")) kind = PAGE_HALF_ANIM;
  // Tested before the file is read, so a full page does not load a file it has no slot for. A
  // missing file is skipped without a message.
  if (GetDataFileSize(path) == 0 || gPageElementCount >= PAGE_ELEMENT_LIMIT) {
    if (gPageElementCount >= PAGE_ELEMENT_LIMIT) RefusePageLine("more than %d elements", PAGE_ELEMENT_LIMIT);
    return;
  }
  uint32_t size = 0;
  uint8_t* data = ReadWholeFileAllocated(path, &size);
  if (!data) return;
  if (!CheckPageAnimation(data, size, kind == PAGE_MASKED_ANIM, s->word1)) {
    FreeMemory(data);
    return;
  }
  PageElement* e = TakePageElementSlot();
  // The element now owns the block, and plain frames will point straight into it, so it must stay
  // in memory as long as the element shows them.
  e->data = data;
  e->dataSize = size;
  e->kind = kind;
  e->frame = 0;
  e->framesLeft = 0;
  e->x = PageCoordinate(s->n[0]);
  e->y = PageCoordinate(s->n[1]);
  e->width = PageCoordinate(s->n[2]);
  e->height = PageCoordinate(s->n[3]);
  e->frameTime = s->n[4];
  e->flags = PAGE_FLAG_PLAYING;
  // The sixth number is a set of bits: 1 loops, 2 starts paused, 3 does both.
  if (s->n[5] & 1) e->flags |= PAGE_FLAG_LOOPS;
  if (s->n[5] & 2) e->flags |= PAGE_FLAG_PAUSED;
  TakeTarget(e, s->word3);
  // Dated back by one frame time so that a frame is due at the first step: at tick 5000 with a
  // frame time of 100 this stores 4900.
  e->lastFrameTime = OsGetTickCount() - static_cast<uint32_t>(e->frameTime);
  ++gPageElementCount;
}

// Sets up a move of n frames that StepElementMove carries out. A negative width or height means
// that side keeps its size.
void StartMove(PageElement* e, int32_t x1, int32_t y1, int32_t w1, int32_t h1, int32_t n) {
  e->targetX = x1;
  e->targetY = y1;
  e->targetW = w1;
  e->targetH = h1;
  if (n <= 0) {
    // No frames to move over: the element goes there at once.
    e->x = x1;
    e->y = y1;
    if (w1 >= 0) e->width = w1;
    if (h1 >= 0) e->height = h1;
    return;
  }
  e->flags |= PAGE_FLAG_MOVING;
  e->framesLeft = n;
  // Positions are summed in thousandths so the fractions of a step are not lost: going from 10 to
  // 20 in 3 frames adds 3333 each time and shows 13, 16 and then 20.
  e->accX = e->x * 1000;
  e->accY = e->y * 1000;
  e->accW = e->width * 1000;
  e->accH = e->height * 1000;
  // The difference is widened before it is multiplied by 1000, which could overflow 32 bits.
  e->stepX = static_cast<int32_t>((int64_t{x1} - e->x) * 1000 / n);
  e->stepY = static_cast<int32_t>((int64_t{y1} - e->y) * 1000 / n);
  e->stepW = w1 >= 0 ? static_cast<int32_t>((int64_t{w1} - e->width) * 1000 / n) : 0;
  e->stepH = h1 >= 0 ? static_cast<int32_t>((int64_t{h1} - e->height) * 1000 / n) : 0;
}

// Text links hold screen positions of their own, so they must be shifted along with the element or
// clicks would land where the text used to be. linkEnd is one past the last link.
void MoveTextLinks(const PageElement& e, int32_t dx, int32_t dy) {
  if (e.kind != PAGE_TEXT) return;
  for (int32_t j = e.firstLink; j < e.linkEnd && j < PAGE_LINK_LIMIT; ++j) {
    gPageLinks[j].item.x += dx;
    gPageLinks[j].item.y += dy;
  }
}

// The rectangle a picture is chosen and scaled by.
void HotRect(const PageElement& e, int32_t* w, int32_t* h) {
  // Both sides must be set: with either one 0, the picture's own size is used for the two.
  if (e.width && e.height) {
    *w = e.width;
    *h = e.height;
  } else {
    *w = static_cast<int32_t>(e.image.width);
    *h = static_cast<int32_t>(e.image.height);
  }
}

const ImageRecord* MaskFor(const ImageRecord* picture, const ImageRecord& mask) {
  // A mask is used only over a picture of its own size.
  if (!mask.pixels || mask.width != picture->width || mask.height != picture->height) return nullptr;
  return &mask;
}

}  // namespace

// Packs 0 to 255 values into five bits per channel, red highest: 255, 128, 0 becomes 31, 16, 0,
// which is 0x7E00. Only the low 8 bits count, so 256 acts as 0.
uint16_t PageBackgroundColour(int32_t r, int32_t g, int32_t b) {
  return static_cast<uint16_t>((((r & 255) >> 3) << 10) | (((g & 255) >> 3) << 5) | ((b & 255) >> 3));
}

void DrawPageBackground() {
  if (!gPageBackground.on) return;
  const RenderTarget& t = SyncRenderTarget();
  FillRectColour(0, 0, t.pitch, t.height, PageBackgroundColour(gPageBackground.r, gPageBackground.g, gPageBackground.b));
}

// Works in two stages. Rows that create an element or set the background are finished in the first
// switch; the rest fall through to have their first word read as an element name and are carried
// out on that element.
void RunPageImageRow(int32_t k, const char* word, const char* line, PageScratch* s) {
  KeywordValues v = ValuesAfterKeyword(line);
  switch (k) {
    case PK_STANDARD_IMAGE:
    case PK_TRANSPARENT_IMAGE:
    case PK_TRANSLUCENT_IMAGE: RunImageRow(k, line, s); return;
    case PK_STANDARD_ANIM:
    case PK_TRANSPARENT_ANIM:
    case PK_TRANSLUCENT_ANIM: RunAnimRow(k, word, line, s); return;
    case PK_BACKGROUND:
      for (int32_t i = 0; i < 4; ++i) ReadValueInt(&v, &s->n[i]);
      gPageBackground = PageBackground{s->n[0], s->n[1], s->n[2], s->n[3]};
      return;
    case PK_GRID:
    case PK_DIM_PAGE: {
      // A grid has a size and a colour; a dim box has a position, a size and three channel
      // amounts.
      const int32_t count = k == PK_GRID ? 5 : 7;
      for (int32_t i = 0; i < count; ++i) ReadValueInt(&v, &s->n[i]);
      PageElement* e = TakePageElementSlot();
      if (!e) return;
      if (k == PK_GRID) {
        e->kind = PAGE_GRID;
        e->width = PageCoordinate(s->n[0]);
        e->height = PageCoordinate(s->n[1]);
        e->gridR = s->n[2];
        e->gridG = s->n[3];
        e->gridB = s->n[4];
      } else {
        e->kind = PAGE_DIM_BOX;
        e->x = PageCoordinate(s->n[0]);
        e->y = PageCoordinate(s->n[1]);
        // The box keeps its size in the target fields, where DrawPageBox looks for it; width and
        // height are not set.
        e->targetW = PageCoordinate(s->n[2]);
        e->targetH = PageCoordinate(s->n[3]);
        e->gridR = PageCoordinate(s->n[4]);
        e->gridG = PageCoordinate(s->n[5]);
        e->gridB = PageCoordinate(s->n[6]);
      }
      ++gPageElementCount;
      return;
    }
    default: break;
  }
  // The rows that act on a named element.
  ReadValueWord(&v, s->word1, PAGE_PATH_SIZE);
  switch (k) {
    case PK_PLAY_ANIM:
    case PK_PAUSE_ANIM:
    case PK_RATIO_LINK:
    case PK_IMAGE_OFF:
    case PK_IMAGE_ON: {
      PageElement* e = NamedElement(s->word1, PAGE_ELEMENT_LIMIT);
      if (!e) return;
      // Playing also shows the element again, so it undoes IMAGE_OFF as well as PAUSE_ANIM.
      if (k == PK_PLAY_ANIM) e->flags &= ~PAGE_FLAG_PAUSED, e->hidden = 0;
      if (k == PK_PAUSE_ANIM) e->flags |= PAGE_FLAG_PAUSED;
      // Hides the element from mission 10 on and leaves it as it is in earlier ones.
      if (k == PK_RATIO_LINK && gCurrentMission >= 10) e->hidden = 1;
      if (k == PK_IMAGE_OFF) e->hidden = 1;
      if (k == PK_IMAGE_ON) e->hidden = 0;
      return;
    }
    case PK_OVERLAYIMAGE: {
      ReadValueWord(&v, s->word2, PAGE_PATH_SIZE);
      ReadValueWord(&v, s->word3, PAGE_PATH_SIZE);
      PageElement* e = NamedElement(s->word1, PAGE_ELEMENT_LIMIT);
      if (!e) return;
      char path[PAGE_PATH_SIZE];
      // Picture and mask are taken independently, and a file that is missing keeps whatever the
      // element had before.
      if (ImagePath(s->word2, true, path) && TargaFileExists(path)) LoadImageInto(&e->overlayImage, path);
      if (ImagePath(s->word3, true, path) && TargaFileExists(path)) LoadImageInto(&e->overlayMask, path);
      return;
    }
    case PK_MERGEOVERLAY: {
      // Emptied first so a row without a second word is not paired with one left in the scratch by
      // an earlier row.
      s->word2[0] = 0;
      ReadValueWord(&v, s->word2, PAGE_PATH_SIZE);
      PageElement* e = NamedElement(s->word1, 256);
      if (!e) return;
      const int32_t other = s->word2[0] ? FindPageElement(s->word2) : -1;
      // Element 0 cannot be an overlay, because 0 in overlayElement means none. A valid partner is
      // only noted here; without one, the element's own overlay picture is merged at once.
      if (other >= 1 && other <= 255 && other < gPageElementCount) {
        e->overlayElement = other;
      } else {
        MergeElementOverlay(static_cast<int32_t>(e - gPageElements));
      }
      return;
    }
    case PK_SET_TRANSTOTRANSPARENT:
    case PK_SET_IMAGETOTRANS: {
      PageElement* e = NamedElement(s->word1, 256);
      if (!e) return;
      // The flag makes DrawPageImage draw a translucent kind with its key colour instead of
      // blending it.
      if (k == PK_SET_TRANSTOTRANSPARENT) e->flags |= PAGE_FLAG_KEYED;
      // An animation keeps its kind: its frames point into its file.
      else if (e->kind < PAGE_ANIM || e->kind > PAGE_HALF_ANIM) e->kind = PAGE_TRANSLUCENT_IMAGE;
      return;
    }
    case PK_MANIPULATE_IMAGE: {
      for (int32_t i = 0; i < 5; ++i) ReadValueInt(&v, &s->n[i]);
      PageElement* e = NamedElement(s->word1, PAGE_ELEMENT_LIMIT);
      // The fifth number is the count of frames the move takes, and 0 or less jumps there at once.
      if (e) StartMove(e, PageCoordinate(s->n[0]), PageCoordinate(s->n[1]), PageCoordinate(s->n[2]),
                          PageCoordinate(s->n[3]), PageCoordinate(s->n[4]));
      return;
    }
    case PK_HIGHLIGHT_IMAGE:
    case PK_SELECTION_IMAGE: {
      ReadValueWord(&v, s->word2, PAGE_PATH_SIZE);
      PageElement* e = NamedElement(s->word1, PAGE_ELEMENT_LIMIT);
      char path[PAGE_PATH_SIZE];
      if (!e || !PathAsWritten(s->word2, path)) return;
      if (k == PK_HIGHLIGHT_IMAGE) {
        LoadImageInto(&e->highlight, path);
        // Set after the load, so the flag goes with a picture that is present.
        e->flags |= PAGE_FLAG_HIGHLIGHT;
      } else {
        LoadImageInto(&e->selection, path);
        e->flags |= PAGE_FLAG_SELECTION;
      }
      return;
    }
    case PK_PHOTO: {
      PageElement* e = NamedElement(s->word1, PAGE_ELEMENT_LIMIT);
      if (e) e->underDraw = DrawPhotoFrame;
      return;
    }
    default: return;
  }
}

// Moves the animation on when its time has come, then points image (and image2 for a mask) at the
// current frame. The frame is fetched again on each call, even when it has not changed.
void StepPageAnimation(int32_t i) {
  PageElement& e = gPageElements[i];
  if (!e.data || e.dataSize < 8) return;
  const uint32_t header = ReadU32(e.data);
  int32_t n = static_cast<int32_t>(header & ANIM_COUNT_MASK);
  // Makes the last colour frame the end: with 10 frames n is 9, so frame stops at 8 and its mask
  // is 9.
  if (e.kind == PAGE_MASKED_ANIM) n -= 1;
  const uint32_t now = OsGetTickCount();
  // The unsigned difference stays right when the tick counter wraps past zero.
  if ((e.flags & PAGE_FLAG_PLAYING) && now - e.lastFrameTime >= static_cast<uint32_t>(e.frameTime)) {
    e.lastFrameTime = now;
    if (e.frame < n - 1) {
      // A paused animation keeps its frame but still uses up the time, so it does not rush ahead
      // when it is played again.
      if (!(e.flags & PAGE_FLAG_PAUSED)) e.frame += e.kind == PAGE_MASKED_ANIM ? 2 : 1;
    } else if (e.flags & PAGE_FLAG_LOOPS) {
      e.frame = 0;
    } else {
      // Without looping it stops on its last frame, which stays on show.
      e.flags &= ~PAGE_FLAG_PLAYING;
      e.hidden = 0;
    }
  }
  // Only decoded frames were allocated; a plain frame's pixels lie inside e.data and must not be
  // freed here.
  if (e.ownsFrame) FreeMemory(e.image.pixels);
  if (e.ownsFrame2) FreeMemory(e.image2.pixels);
  // Cleared before the fetch because takeFrame writes nothing for a frame past the count, and the
  // old pointer may just have been freed.
  e.image.pixels = nullptr;
  e.image2.pixels = nullptr;
  e.ownsFrame = e.ownsFrame2 = 0;
  const uint32_t count = header & ANIM_COUNT_MASK;
  auto takeFrame = [&](uint32_t frame, ImageRecord* out, int32_t* owns) {
    if (frame >= count) return;
    const uint32_t offset = ReadU32(e.data + 4 + frame * 4);
    const uint32_t w = ReadU32(e.data + offset), h = ReadU32(e.data + offset + 4);
    out->width = w;
    out->height = h;
    if (header & ANIM_RUN_LENGTH) {
      auto* pixels = static_cast<uint16_t*>(AllocateZeroedMemory(w * h * 2));
      DecodeRle16(e.data + offset + 8, e.dataSize - offset - 8, pixels, w * h);
      out->pixels = pixels;
      *owns = 1;
    } else {
      out->pixels = reinterpret_cast<uint16_t*>(e.data + offset + 8);
    }
  };
  const uint32_t frame = static_cast<uint32_t>(e.frame < 0 ? 0 : e.frame);
  takeFrame(frame, &e.image, &e.ownsFrame);
  // The first pixel of the colour frame is the key, and the mask is given the same one.
  if (e.image.pixels) e.image.keyColour = e.image.pixels[0];
  if (e.kind == PAGE_MASKED_ANIM) {
    takeFrame(frame + 1, &e.image2, &e.ownsFrame2);
    e.image2.keyColour = e.image.keyColour;
  }
}

// Lets rows read elsewhere, such as ColourFadeRow, give their element a link by the same rules.
void SetPageElementTarget(PageElement* e, const char* target) { TakeTarget(e, target); }

void StepElementMove(int32_t i) {
  PageElement& e = gPageElements[i];
  if (e.framesLeft == 0) return;
  const int32_t oldX = e.x, oldY = e.y;
  // The last frame takes the target itself instead of the sum, so rounding in the steps leaves no
  // error at the end.
  if (--e.framesLeft == 0) {
    e.flags &= ~PAGE_FLAG_MOVING;
    e.x = e.targetX;
    e.y = e.targetY;
    if (e.targetW >= 0) e.width = e.targetW;
    if (e.targetH >= 0) e.height = e.targetH;
  } else {
    e.accX += e.stepX;
    e.accY += e.stepY;
    e.accW += e.stepW;
    e.accH += e.stepH;
    e.x = e.accX / 1000;
    e.y = e.accY / 1000;
    // Held at 1 or more, since a width of 0 means unsized and the element would spring to its
    // picture's own size. A step of 0 leaves the width untouched.
    if (e.stepW != 0) e.width = e.accW / 1000 < 1 ? 1 : e.accW / 1000;
    if (e.stepH != 0) e.height = e.accH / 1000 < 1 ? 1 : e.accH / 1000;
  }
  // Uses the whole pixels the element really moved, so the links cannot drift away from the text.
  MoveTextLinks(e, e.x - oldX, e.y - oldY);
}

void DrawPageBox(int32_t i) {
  const PageElement& e = gPageElements[i];
  if (e.kind == PAGE_GRID)
    DrawGridLines(e.width, e.height, e.gridR, e.gridG, e.gridB);
  else
    AdjustRectRGB(e.x, e.y, e.targetW, e.targetH, e.gridR, e.gridG, e.gridB);
}

void DrawPageImage(int32_t i) {
  PageElement& e = gPageElements[i];
  int32_t w, h;
  HotRect(e, &w, &h);
  ImageRecord* picture = &e.image;
  // Tested before the highlight, because a clicked element also has the pointer on it and would
  // otherwise show only its highlight.
  if ((e.flags & PAGE_FLAG_SELECTION) && e.selection.pixels && IsLinkClicked(e.x, e.y, e.x + w, e.y + h, MOUSE_LEFT))
    picture = &e.selection;
  else if ((e.flags & PAGE_FLAG_HIGHLIGHT) && e.highlight.pixels && IsMouseInRect(e.x, e.y, e.x + w, e.y + h))
    picture = &e.highlight;
  const bool scaled = e.width && e.height;
  switch (e.kind) {
    case PAGE_IMAGE:
    case PAGE_ANIM:
      if (scaled) BlitImageScaledClipped(picture, e.x, e.y, e.width, e.height);
      else BlitImageClipped(picture, e.x, e.y);
      break;
    case PAGE_KEYED_IMAGE:
    case PAGE_KEYED_ANIM:
      if (scaled) BlitImageScaledKeyedClipped(picture, e.x, e.y, e.width, e.height);
      else BlitImageKeyedClipped(picture, e.x, e.y);
      break;
    // These use the size from HotRect, so an element without a size is drawn at its picture's own.
    // The key colour applies to the element's base picture only; a highlight or selection picture
    // is blended.
    default:  // the translucent kinds
      if ((e.flags & PAGE_FLAG_KEYED) && picture == &e.image)
        BlitImageScaledKeyedClipped(picture, e.x, e.y, w, h);
      else
        BlitImageScaledBlended(picture, MaskFor(picture, e.image2), e.x, e.y, w, h);
      break;
  }
}

// Paints an overlay into the element's own pixels for good and returns 1, or 0 when there is
// nothing to paint. A partner noted in overlayElement goes before the element's own overlay
// picture.
int32_t MergeElementOverlay(int32_t i) {
  PageElement& e = gPageElements[i];
  ImageRecord* source = nullptr;
  const ImageRecord* mask = nullptr;
  PageElement* other = nullptr;
  if (e.overlayElement > 0 && e.overlayElement < gPageElementCount) {
    other = &gPageElements[e.overlayElement];
    source = &other->image;
    mask = other->image2.pixels ? &other->image2 : nullptr;
  } else if (e.overlayImage.pixels) {
    source = &e.overlayImage;
    mask = e.overlayMask.pixels ? &e.overlayMask : nullptr;
  }
  if (!source || !source->pixels || !e.image.pixels) return 0;
  // A mask of another size is dropped, and the overlay is then painted by its key colour.
  if (mask && (mask->width != source->width || mask->height != source->height)) mask = nullptr;
  // The blitters draw only to the current target within the clip, so both are turned to the
  // element's image for the painting. They must be put back before returning, or later drawing
  // would go into that image.
  const ClipRect savedClip = gClipRect;
  SaveRenderTarget();
  SetRenderTargetToImage(&e.image);
  SetClipRect(0, 0, static_cast<int32_t>(e.image.width), static_cast<int32_t>(e.image.height));
  const int32_t w = static_cast<int32_t>(e.image.width), h = static_cast<int32_t>(e.image.height);
  if (mask)
    BlitImageScaledBlended(source, mask, 0, 0, w, h);
  else
    BlitImageScaledKeyedClipped(source, 0, 0, w, h);
  RestoreRenderTarget();
  gClipRect = savedClip;
  if (other) {
    // The partner is now part of this picture and would show twice; clearing the number keeps it
    // from being painted in again.
    other->hidden = 1;
    e.overlayElement = 0;
  } else {
    // The overlay's pixels are in the image now, and with the records emptied a second call finds
    // nothing to paint.
    FreeMemory(e.overlayImage.pixels);
    FreeMemory(e.overlayMask.pixels);
    e.overlayImage = ImageRecord{};
    e.overlayMask = ImageRecord{};
  }
  return 1;
}

// Hooked in by the PHOTO row as the element's underDraw; it frames the same rectangle
// DrawPageImage uses for the pointer.
void DrawPhotoFrame(int32_t i) {
  const PageElement& e = gPageElements[i];
  int32_t w, h;
  HotRect(e, &w, &h);
  DrawBorderFrame(e.x, e.y, w, h);
}
