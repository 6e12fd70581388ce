#include "image_writers.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/files/byte_writer.h"

namespace {

constexpr uint8_t kTypeRaw = 2;
constexpr uint8_t kTypeRle = 10;
constexpr uint8_t kTopToBottom = 0x20;

// The 18-byte header: no ID field, no colour map.
void PutTargaHeader(ByteWriter& out, uint8_t type, uint16_t width, uint16_t height, uint8_t bpp,
                    bool topToBottom) {
  out.U8(0);  // ID length
  out.U8(0);  // no colour map
  out.U8(type);
  out.Zeros(5);  // colour map fields
  out.U16(0);                             // x origin
  out.U16(0);                             // y origin
  out.U16(width);
  out.U16(height);
  out.U8(bpp);
  out.U8(topToBottom ? kTopToBottom : 0);
}

// The stored row for output row r.
uint32_t StoredRow(uint32_t r, uint16_t height, bool topToBottom) { return topToBottom ? r : height - 1u - r; }

void PutTrueColour(ByteWriter& out, Argb p, int bytes) {
  out.U8(static_cast<uint8_t>(p & 0xFF));
  out.U8(static_cast<uint8_t>((p >> 8) & 0xFF));
  out.U8(static_cast<uint8_t>((p >> 16) & 0xFF));
  if (bytes == 4) out.U8(static_cast<uint8_t>(p >> 24));
}

// Truevision packets over the pixels in stored order: runs of two or more equal
// pixels become run packets, the rest raw packets, at most 128 pixels each.
void PutTargaRle(ByteWriter& out, const std::vector<Argb>& stored, int bytes) {
  size_t i = 0;
  while (i < stored.size()) {
    size_t run = 1;
    while (i + run < stored.size() && run < 128 && stored[i + run] == stored[i]) ++run;
    if (run >= 2) {
      out.U8(static_cast<uint8_t>(0x80 | (run - 1)));
      PutTrueColour(out, stored[i], bytes);
      i += run;
      continue;
    }
    size_t n = 1;
    while (i + n < stored.size() && n < 128 && (i + n + 1 >= stored.size() || stored[i + n] != stored[i + n + 1])) ++n;
    out.U8(static_cast<uint8_t>(n - 1));
    for (size_t k = 0; k < n; ++k) PutTrueColour(out, stored[i + k], bytes);
    i += n;
  }
}

std::vector<uint8_t> MakeTrueColour(uint16_t width, uint16_t height, const std::vector<Argb>& pixels,
                                    const TargaOptions& options, int bytes) {
  std::vector<uint8_t> file;
  ByteWriter out(&file);
  PutTargaHeader(out, options.runLength ? kTypeRle : kTypeRaw, width, height, static_cast<uint8_t>(bytes * 8),
                 options.topToBottom);
  std::vector<Argb> stored;
  stored.reserve(pixels.size());
  for (uint32_t r = 0; r < height; ++r) {
    uint32_t src = StoredRow(r, height, options.topToBottom);
    for (uint32_t x = 0; x < width; ++x) stored.push_back(pixels[src * width + x]);
  }
  if (options.runLength)
    PutTargaRle(out, stored, bytes);
  else
    for (Argb p : stored) PutTrueColour(out, p, bytes);
  return file;
}

}  // namespace

std::vector<uint8_t> MakeTarga16(uint16_t width, uint16_t height, const std::vector<uint16_t>& pixels,
                                 bool topToBottom) {
  std::vector<uint8_t> bytes;
  ByteWriter out(&bytes);
  PutTargaHeader(out, kTypeRaw, width, height, 16, topToBottom);
  for (uint32_t r = 0; r < height; ++r) {
    uint32_t src = StoredRow(r, height, topToBottom);
    for (uint32_t x = 0; x < width; ++x) out.U16(pixels[src * width + x]);
  }
  return bytes;
}

std::vector<uint8_t> MakeTarga24(uint16_t width, uint16_t height, const std::vector<Argb>& pixels,
                                 const TargaOptions& options) {
  return MakeTrueColour(width, height, pixels, options, 3);
}

std::vector<uint8_t> MakeTarga32(uint16_t width, uint16_t height, const std::vector<Argb>& pixels,
                                 const TargaOptions& options) {
  return MakeTrueColour(width, height, pixels, options, 4);
}

std::vector<uint8_t> EncodeRle16(const uint16_t* pixels, uint32_t count) {
  std::vector<uint8_t> bytes;
  ByteWriter out(&bytes);
  uint32_t i = 0;
  while (i < count) {
    uint32_t run = 1;
    while (i + run < count && run < 0x7FFF && pixels[i + run] == pixels[i]) ++run;
    if (run >= 3) {
      out.U16(static_cast<uint16_t>(run));
      out.U16(pixels[i]);
      i += run;
      continue;
    }
    // A literal block until the next run of three, at most 0x7FFE words.
    uint32_t n = 0;
    while (i + n < count && n < 0x7FFE &&
           !(i + n + 2 < count && pixels[i + n] == pixels[i + n + 1] && pixels[i + n] == pixels[i + n + 2]))
      ++n;
    out.U16(static_cast<uint16_t>(0x8000 | n));
    for (uint32_t k = 0; k < n; ++k) out.U16(pixels[i + k]);
    i += n;
  }
  out.U16(0xFFFF);
  return bytes;
}

std::vector<uint8_t> MakeTgc(uint16_t width, uint16_t height, const std::vector<uint16_t>& pixels) {
  std::vector<uint8_t> bytes;
  ByteWriter out(&bytes);
  out.U16(width);
  out.U16(height);
  std::vector<uint8_t> stream = EncodeRle16(pixels.data(), static_cast<uint32_t>(width) * height);
  out.Bytes(stream.data(), stream.size());
  return bytes;
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    *error = "cannot create " + path;
    return false;
  }
  size_t n = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), f);
  bool ok = std::fclose(f) == 0 && n == bytes.size();
  if (!ok) *error = "cannot write " + path;
  return ok;
}

namespace {

// The border picture: a key-coloured field with a two-tone bevelled band in
// each 16 x 16 quarter, so that corners and stretched edges are easy to see.
std::vector<uint16_t> BorderPixels() {
  constexpr uint16_t kKey = 0x7C1F;  // magenta, the key (top-left pixel)
  constexpr uint16_t kLight = 0x5294, kDark = 0x2108, kGold = 0x6A40;
  std::vector<uint16_t> px(32 * 32, kKey);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Distance from the outer edge of the frame, measured inward from each side.
      int dx = x < 16 ? x : 31 - x, dy = y < 16 ? y : 31 - y;
      int d = dx < dy ? dx : dy;
      if (d == 0) continue;  // outermost ring stays key so the frame sits 7 pixels out
      if (d <= 2) px[y * 32 + x] = kLight;
      else if (d <= 5) px[y * 32 + x] = kGold;
      else if (d <= 7) px[y * 32 + x] = kDark;
    }
  return px;
}

}  // namespace

bool WriteImageSamples(const std::string& root, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(root) / "data" / "tgas", ec);
  if (ec) {
    *error = "cannot create data/tgas: " + ec.message();
    return false;
  }
  return WriteFileBytes(root + "/data/tgas/border.tga", MakeTarga16(32, 32, BorderPixels(), false), error);
}
