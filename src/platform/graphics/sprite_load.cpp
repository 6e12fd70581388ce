// Loading sprite animation files.
#include <cstring>

#include "platform/device3d.h"
#include "platform/files/files.h"
#include "platform/memory.h"
#include "platform/program_exit.h"
#include "sprite_animation.h"
#include "sprite_block.h"
#include "cammo.h"

namespace {

// In texture mode this small zeroed block takes the place of the frame data; only its first four
// bytes, the frame count, are filled in.
constexpr int32_t kTextureBlockBytes = 32;

// The name up to its first "." with ".S16".
void MakeS16Name(const char* name, char* out, int32_t size) {
  // Five bytes stay reserved for ".S16" and its terminator, so a long name is cut rather than
  // overrunning out; "walk.a.spr" becomes "walk.S16".
  int32_t n = 0;
  while (name[n] != 0 && name[n] != '.' && n < size - 5) out[n] = name[n], ++n;
  std::memcpy(out + n, ".S16", 5);
}

// The whole file, checked; a damaged one is fatal with the reason.
uint8_t* ReadAnimationFile(const char* name, uint32_t size) {
  auto* block = static_cast<uint8_t*>(AllocateMemory(size));
  if (ReadWholeFile(name, block, size) != size) FatalError("Bad Anim Filename\n%s", name);
  char error[160];
  if (!CheckAnimationBlock(block, size, error, sizeof error)) FatalError("Bad Anim File %s: %s", name, error);
  return block;
}

// Clears the whole record first, so a field set beforehand is lost. Afterwards pixels points at
// the start of the animation block, not at bare pixels.
void StoreBlock(ImageRecord* image, uint8_t* block) {
  std::memset(image, 0, sizeof *image);
  image->pixels = reinterpret_cast<uint16_t*>(block);
}

}  // namespace

void LoadAnimation(const char* name, ImageRecord* image, int32_t asTexture, int32_t mode) {
  const uint32_t size = name != nullptr ? GetDataFileSize(name) : 0;
  if (size == 0) FatalError("Bad Anim Filename\n%s", name != nullptr ? name : "");
  const bool texture = gHardware3D && asTexture;
  if (!texture) {
    char s16[FILE_PATH_SIZE];
    MakeS16Name(name, s16, sizeof s16);
    // A non-empty .S16 sibling wins over the named file. It gets palette tinting at most, and mode
    // is not applied to it.
    if (const uint32_t s16Size = GetDataFileSize(s16)) {
      uint8_t* block = ReadAnimationFile(s16, s16Size);
      if (gCurrentCammo >= 0) block = TintAnimationPalettes(block, CurrentCammoImage());
      return StoreBlock(image, block);
    }
  }
  uint8_t* block = ReadAnimationFile(name, size);
  if (gCurrentCammo >= 0 && CurrentCammoImage() != nullptr)
    block = ConvertAnimationFrames(block, CurrentCammoImage(), CurrentCammoAlphaImage(), 2);
  if (texture) {
    const int32_t handle = CreateSpriteSheetTexture(block, mode);
    // The count is read before the block is freed, because it is the fallback when the handle is
    // not positive.
    const uint32_t frames = AnimationFrameCount(block);
    FreeMemory(block);
    block = static_cast<uint8_t*>(AllocateMemory(kTextureBlockBytes));
    std::memset(block, 0, kTextureBlockBytes);
    PutU32(block, 0, handle > 0 ? static_cast<uint32_t>(GetSpriteFrameCount(handle)) : frames);
    StoreBlock(image, block);
    // Must follow StoreBlock, which zeroes this field.
    image->texture = handle;
    return;
  }
  if (mode != 0) {
    uint32_t frame = 0;
    uint64_t pixels = 0;
    // Checked before building, so a frame whose variants pass the pixel limit is reported by
    // number.
    if (!CheckAnimationVariants(block, mode, &frame, &pixels))
      FatalError("Bad Anim File %s: frame %u: alpha frames of %llu pixels pass the limit of %u", name, frame,
                 static_cast<unsigned long long>(pixels), SPRITE_BLOCK_PIXEL_LIMIT);
    block = BuildAnimationVariants(block, mode);
  }
  StoreBlock(image, block);
}

void LoadAnimationPlain(const char* name, ImageRecord* image) { LoadAnimation(name, image, 0, 0); }
