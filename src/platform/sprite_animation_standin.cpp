// Stand-in until the sprite-animation module lands: the file is read whole
// into the record; no camouflage, sprite sheets or alpha variants yet.
#include <cstring>

#include "platform/files.h"
#include "platform/memory.h"
#include "platform/sprite_animation.h"
#include "platform/startup.h"

void LoadAnimation(const char* name, ImageRecord* image, int32_t /*asTexture*/, int32_t /*mode*/) {
  uint32_t size = name != nullptr ? GetDataFileSize(name) : 0;
  if (size == 0) FatalError("Bad Anim Filename\n%s", name != nullptr ? name : "");
  auto* block = static_cast<uint16_t*>(AllocateMemory(size));
  uint32_t read = ReadWholeFile(name, block);
  if (read < size) std::memset(reinterpret_cast<uint8_t*>(block) + read, 0, size - read);
  std::memset(image, 0, sizeof *image);
  image->pixels = block;
}
