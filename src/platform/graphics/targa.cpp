#include "targa.h"

#include <cstdio>
#include <cstring>

#include "os/os_paths.h"
#include "platform/files/byte_cursor.h"
#include "platform/files/files.h"
#include "platform/files/folder_settings.h"
#include "platform/memory.h"
#include "platform/program_exit.h"
#include "rle16.h"

namespace {

constexpr const char* kNot16BitRaw = "Must be 16 Bit Uncompressed";
constexpr const char* kBuiltInPicture = "(built-in picture)";

struct TargaHeader {
  uint8_t type;
  uint32_t width;
  uint32_t height;
  uint8_t bitsPerPixel;
  uint8_t descriptor;
};

// Reads the header fields the readers use, byte by byte; false when the bytes
// are shorter than a header.
bool ReadTargaHeader(const uint8_t* bytes, uint32_t size, TargaHeader* h) {
  ByteCursor c(bytes, size);
  c.Skip(2);
  h->type = c.U8();
  c.Skip(9);
  h->width = c.U16();
  h->height = c.U16();
  h->bitsPerPixel = c.U8();
  h->descriptor = c.U8();
  return !c.Failed();
}

// A picture must have pixels and its 16-bit block must be addressable.
bool SizeIsUsable(uint64_t width, uint64_t height) {
  return width > 0 && height > 0 && width * height * 2 <= 0xFFFFFFFFull;
}

void Refuse(const char* name, const char* what, uint32_t value) {
  std::fprintf(stderr, "Targa %s refused: %s %u\n", name, what, value);
}

void FillRecord(ImageRecord* image, uint16_t* pixels, uint32_t width, uint32_t height, uint16_t key) {
  if (!image) return;
  image->pixels = pixels;
  image->width = width;
  image->height = height;
  image->keyColour = key;
  image->texture = 0;
}

// Copies the rows of a raw 16-bit Targa into a new block, top row first.
// The caller has checked that the bytes hold width x height pixels.
uint16_t* CopyRows16(const uint8_t* bytes, uint32_t size, const TargaHeader& h) {
  uint16_t* out = static_cast<uint16_t*>(AllocateMemory(h.width * h.height * 2));
  const bool topDown = (h.descriptor & TARGA_TOP_TO_BOTTOM) != 0;
  ByteCursor c(bytes, size);
  c.Seek(TARGA_HEADER_SIZE);
  for (uint32_t row = 0; row < h.height; ++row) {
    uint32_t outRow = topDown ? row : h.height - 1 - row;
    c.U16s(out + static_cast<size_t>(outRow) * h.width, h.width);
  }
  return out;
}

// Checks a 16-bit Targa: raw type (fatal otherwise, as the format demands),
// a usable size and all its pixel bytes present.
bool Check16Bit(const char* name, const TargaHeader& h, uint32_t size) {
  if (h.type != TARGA_TYPE_RAW) FatalError("%s %s %d", kNot16BitRaw, name, 0);
  if (!SizeIsUsable(h.width, h.height)) {
    Refuse(name, "width x height", h.width * h.height);
    return false;
  }
  uint64_t need = TARGA_HEADER_SIZE + static_cast<uint64_t>(h.width) * h.height * 2;
  if (need > size) {
    Refuse(name, "pixel bytes missing, file size", size);
    return false;
  }
  return true;
}

uint16_t* LoadTgc(const char* tgcName, uint32_t size, ImageRecord* image) {
  uint8_t* scratch = static_cast<uint8_t*>(AllocateMemory(size));
  uint32_t got = ReadWholeFile(tgcName, scratch);
  uint16_t* pixels = ParseTgcInMemory(scratch, got < size ? got : size, image);
  if (!pixels) Refuse(tgcName, "damaged header, size", size);
  FreeMemory(scratch);
  return pixels;
}

// The most pixels a Targa run-length stream of n bytes can describe: one packet
// byte and one pixel give at most 128 pixels.
uint64_t MaxRlePixels(uint32_t n, uint32_t bytesPerPixel) {
  return static_cast<uint64_t>(n / (1 + bytesPerPixel)) * 128 + 128;
}

// Expands a type-10 pixel stream into w x h raw pixels; stops at w x h pixels
// and at the end of the input (pixels not covered stay 0).
void ExpandTargaRle(const uint8_t* bytes, uint32_t size, uint32_t bpp, uint8_t* raw, uint32_t pixelCount) {
  ByteCursor c(bytes, size);
  c.Seek(TARGA_HEADER_SIZE);
  uint32_t done = 0;
  while (done < pixelCount) {
    uint8_t packet = c.U8();
    if (c.Failed()) return;
    uint32_t n = (packet & 0x7Fu) + 1;
    if (n > pixelCount - done) n = pixelCount - done;
    if (packet & 0x80) {
      if (c.Remaining() < bpp) return;
      const uint8_t* pixel = c.Take(bpp);
      for (uint32_t i = 0; i < n; ++i, ++done) std::memcpy(raw + static_cast<size_t>(done) * bpp, pixel, bpp);
    } else {
      uint32_t whole = static_cast<uint32_t>(c.Remaining() / bpp);
      uint32_t take = n < whole ? n : whole;
      c.Bytes(raw + static_cast<size_t>(done) * bpp, static_cast<size_t>(take) * bpp);
      done += take;
      if (take < n) return;
    }
  }
}

}  // namespace

void MakeTgcName(const char* name, char* out, int32_t outSize) {
  if (outSize < 1) return;
  int32_t n = 0;
  if (name) {
    while (n < TARGA_NAME_LIMIT && n < outSize - 5 && name[n] != '\0' && name[n] != '.' &&
           static_cast<unsigned char>(name[n]) >= 32)
      ++n;
  }
  if (n > outSize - 5) n = outSize - 5 > 0 ? outSize - 5 : 0;
  if (n > 0) std::memcpy(out, name, static_cast<size_t>(n));
  std::snprintf(out + n, static_cast<size_t>(outSize - n), ".TGC");
}

uint32_t TargaFileExists(const char* name) {
  char tgc[TARGA_NAME_LIMIT + 8];
  MakeTgcName(name, tgc, sizeof tgc);
  uint32_t size = GetDataFileSize(tgc);
  if (size) return size;
  return GetDataFileSize(name);
}

uint16_t* LoadTarga(const char* name, ImageRecord* image) {
  if (!name) name = "";
  char tgc[TARGA_NAME_LIMIT + 8];
  MakeTgcName(name, tgc, sizeof tgc);
  uint32_t tgcSize = GetDataFileSize(tgc);
  if (tgcSize) return LoadTgc(tgc, tgcSize, image);

  // One open: the size and the bytes come from the same read. A file the
  // batch holds already (its size was asked first) is read where it lies.
  uint32_t size = 0;
  const uint8_t* kept = PeekWholeFile(name, &size);
  uint8_t* owned = kept ? nullptr : ReadWholeFileAllocated(name, &size);
  const uint8_t* scratch = kept ? kept : owned;
  // The game runs from its installation folder: the message says where it looked.
  if (!size)
    FatalError("Bad Targa Filename %s (looked in %s; start the game from its installation folder%s)", name,
               OsSearchFolder().c_str(), FolderSettingsNote());
  uint32_t got = scratch ? size : 0;
  uint16_t* pixels = nullptr;
  TargaHeader h{};
  if (got == 0) {
    // An empty read is not fatal: the caller gets no picture.
  } else if (!ReadTargaHeader(scratch, got, &h)) {
    Refuse(name, "file shorter than its header, size", got);
  } else if (h.bitsPerPixel == 16) {
    if (Check16Bit(name, h, got)) {
      pixels = CopyRows16(scratch, got, h);
      FillRecord(image, pixels, h.width, h.height, pixels[0]);
    }
  } else if (h.bitsPerPixel == 24) {
    pixels = ConvertTargaTo555(scratch, got, static_cast<int32_t>(h.width), static_cast<int32_t>(h.height));
    if (pixels)
      FillRecord(image, pixels, h.width, h.height, pixels[0]);
    else
      Refuse(name, "damaged 24-bit picture, size", got);
  }
  FreeMemory(owned);
  return pixels;
}

uint16_t* ConvertTargaTo555(const uint8_t* bytes, uint32_t size, int32_t outWidth, int32_t outHeight) {
  TargaHeader h{};
  if (!bytes || !ReadTargaHeader(bytes, size, &h)) return nullptr;
  if (h.bitsPerPixel != 24 && h.bitsPerPixel != 32) return nullptr;
  if (outWidth < 1 || outHeight < 1 || !SizeIsUsable(h.width, h.height) ||
      !SizeIsUsable(static_cast<uint32_t>(outWidth), static_cast<uint32_t>(outHeight)))
    return nullptr;
  const uint32_t bpp = h.bitsPerPixel / 8;
  const uint64_t rawBytes = static_cast<uint64_t>(h.width) * h.height * bpp;
  const uint8_t* raw = bytes + TARGA_HEADER_SIZE;
  uint8_t* expanded = nullptr;
  if (h.type == TARGA_TYPE_RLE) {
    if (static_cast<uint64_t>(h.width) * h.height > MaxRlePixels(size - TARGA_HEADER_SIZE, bpp) ||
        rawBytes > 0xFFFFFFFFull)
      return nullptr;
    expanded = static_cast<uint8_t*>(AllocateMemory(static_cast<uint32_t>(rawBytes)));
    std::memset(expanded, 0, static_cast<size_t>(rawBytes));
    ExpandTargaRle(bytes, size, bpp, expanded, h.width * h.height);
    raw = expanded;
  } else if (TARGA_HEADER_SIZE + rawBytes > size) {
    return nullptr;
  }

  const uint32_t ow = static_cast<uint32_t>(outWidth), oh = static_cast<uint32_t>(outHeight);
  const uint64_t xStep = (static_cast<uint64_t>(h.width) << 8) / ow;
  const uint64_t yStep = (static_cast<uint64_t>(h.height) << 8) / oh;
  const bool topDown = (h.descriptor & TARGA_TOP_TO_BOTTOM) != 0;
  uint16_t* out = static_cast<uint16_t*>(AllocateMemory(ow * oh * 2));
  for (uint32_t r = 0; r < oh; ++r) {
    uint64_t sy = (r * yStep) >> 8;
    const uint8_t* srcRow = raw + sy * h.width * bpp;
    uint16_t* d = out + static_cast<size_t>(topDown ? r : oh - 1 - r) * ow;
    for (uint32_t col = 0; col < ow; ++col) {
      const uint8_t* p = srcRow + ((col * xStep) >> 8) * bpp;
      d[col] = static_cast<uint16_t>((p[0] >> 3) | ((p[1] & 0xF8) << 2) | ((p[2] & 0xF8) << 7));
    }
  }
  FreeMemory(expanded);
  return out;
}

uint16_t* ParseTargaInMemory(const uint8_t* bytes, uint32_t size, ImageRecord* image) {
  if (!bytes) FatalError("No Targa Buffer Memory");
  TargaHeader h{};
  if (!ReadTargaHeader(bytes, size, &h) || h.bitsPerPixel != 16) return nullptr;
  if (!Check16Bit(kBuiltInPicture, h, size)) return nullptr;
  uint16_t* pixels = CopyRows16(bytes, size, h);
  // The key is the first pixel as stored: for a bottom-to-top picture, its bottom-left pixel.
  ByteCursor first(bytes, size);
  first.Seek(TARGA_HEADER_SIZE);
  uint16_t key = first.U16();
  FillRecord(image, pixels, h.width, h.height, key);
  return pixels;
}

uint16_t* ParseTgcInMemory(const uint8_t* bytes, uint32_t size, ImageRecord* image) {
  ByteCursor c(bytes, size);
  uint32_t width = c.U16();
  uint32_t height = c.U16();
  if (c.Failed() || !SizeIsUsable(width, height)) return nullptr;
  uint32_t count = width * height;
  // A stream too short to cover the picture even with the longest runs is damaged.
  if (count > static_cast<uint64_t>((size - TGC_HEADER_SIZE) / 4) * 0x7FFF + 0x7FFF) return nullptr;
  uint16_t* pixels = static_cast<uint16_t*>(AllocateMemory(count * 2));
  uint32_t got = DecodeRle16(bytes + TGC_HEADER_SIZE, size - TGC_HEADER_SIZE, pixels, count);
  std::memset(pixels + got, 0, static_cast<size_t>(count - got) * 2);
  FillRecord(image, pixels, width, height, pixels[0]);
  return pixels;
}
