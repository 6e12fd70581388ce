#include "sprite_writers.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "image_writers.h"
#include "platform/files/byte_writer.h"

namespace {

void PutFrameData(ByteWriter& out, const SpriteFrameSpec& f, SpriteStorage storage) {
  const uint32_t n = f.width * f.height;
  if (storage == SpriteStorage::Plain) {
    for (uint32_t i = 0; i < n; ++i) out.U16(i < f.pixels.size() ? f.pixels[i] : 0);
  } else if (storage == SpriteStorage::RunLength) {
    std::vector<uint16_t> px(f.pixels);
    px.resize(n);
    std::vector<uint8_t> stream = EncodeRle16(px.data(), n);
    out.Bytes(stream.data(), stream.size());
  } else {
    std::vector<uint16_t> palette(f.palette);
    if (palette.empty()) palette.push_back(0);
    if (f.keyFirst) {
      // The key is the count; a drawn colour that happens to equal it moves by one blue step.
      const uint16_t count = static_cast<uint16_t>(palette.size());
      palette[0] = count;
      for (size_t i = 1; i < palette.size(); ++i)
        if (palette[i] == count) palette[i] ^= 1;
    }
    while (!f.keyFirst &&
           std::find(palette.begin(), palette.end(), static_cast<uint16_t>(palette.size())) != palette.end())
      palette.push_back(palette[0]);
    out.U16(static_cast<uint16_t>(palette.size()));
    for (uint16_t c : palette) out.U16(c);
    for (uint32_t i = 0; i < n; ++i) out.U8(i < f.indexes.size() ? f.indexes[i] : 0);
    for (uint32_t i = 0; i < n; ++i) out.U8(i < f.alpha.size() ? f.alpha[i] : 31);
  }
}

bool Folder(const std::string& root, const char* folder, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(root) / folder, ec);
  if (ec) *error = std::string("cannot create ") + folder + ": " + ec.message();
  return !ec;
}

// A 32 x 32 sheet holding a pointer arrow whose point is the sheet's centre
// (or a ring about it for the targeting sets) in the set's colour with a dark
// rim, and its mask: white where the picture shows. The arrow fills the lower
// right quadrant, the only one the point leaves it.
bool CursorPixelOn(bool ring, int32_t k, int32_t dx, int32_t dy) {
  if (ring) {
    const int32_t r = dx * dx + dy * dy, inner = 7 - k, outer = 11 - k;
    const bool tick = (dx == 0 || dy == 0) && r >= (outer - 1) * (outer - 1) && r <= (outer + 3) * (outer + 3);
    return (r >= inner * inner && r <= outer * outer) || tick;
  }
  if (dx < 0 || dy < 0) return false;
  const bool body = dy <= 12 - k / 2 && dx * 10 <= dy * 7;
  const bool tail = dy >= 8 && dy <= 15 && dx >= dy / 2 - 1 && dx <= dy / 2 + 1;
  return body || tail;
}

bool WriteCursorSet(const std::string& root, const char* name, int32_t frames, uint16_t colour,
                    std::string* error) {
  const bool ring = name[0] == 't' || name[0] == 's';
  constexpr int32_t S = 32, C = 16;
  for (int32_t k = 0; k < frames; k += 2) {
    std::vector<uint16_t> picture(S * S, 0), mask(S * S, 0);
    for (int32_t y = 0; y < S; ++y)
      for (int32_t x = 0; x < S; ++x) {
        const int32_t dx = x - C, dy = y - C;
        if (!CursorPixelOn(ring, k, dx, dy)) continue;
        const bool rim = !CursorPixelOn(ring, k, dx - 1, dy) || !CursorPixelOn(ring, k, dx + 1, dy) ||
                         !CursorPixelOn(ring, k, dx, dy - 1) || !CursorPixelOn(ring, k, dx, dy + 1);
        // The point itself is white, so it reads on any ground.
        picture[y * S + x] = (dx == 0 && dy == 0 && !ring) ? 0x7FFF : rim ? 0x0421 : colour;
        mask[y * S + x] = 0x7FFF;
      }
    char file[96];
    std::snprintf(file, sizeof file, "/data/cursor/%s%02d.tga", name, k + 1);
    if (!WriteFileBytes(root + file, MakeTarga16(S, S, picture, true), error)) return false;
    std::snprintf(file, sizeof file, "/data/cursor/%s%02d.tga", name, k + 2);
    if (!WriteFileBytes(root + file, MakeTarga16(S, S, mask, true), error)) return false;
  }
  return true;
}

bool WriteCursors(const std::string& root, std::string* error) {
  return WriteCursorSet(root, "cursor", 2, 0x03E0, error) && WriteCursorSet(root, "select", 6, 0x7FE0, error) &&
         WriteCursorSet(root, "target", 6, 0x7C00, error) && WriteCursorSet(root, "hover", 2, 0x03FF, error) &&
         WriteCursorSet(root, "load", 6, 0x7E00, error) && WriteCursorSet(root, "prot", 2, 0x001F, error);
}

// A dark blue field with a lighter frame and bands; stored as .TGC (the
// picture readers take it for the .tga of the same name).
std::vector<uint8_t> LoadingPicture(uint16_t w, uint16_t h) {
  std::vector<uint16_t> px(static_cast<size_t>(w) * h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const bool frame = x < 8 || y < 8 || x >= w - 8 || y >= h - 8;
      const int32_t band = (y * 8 / h);
      px[static_cast<size_t>(y) * w + x] = frame ? 0x294A : static_cast<uint16_t>((band << 5) | (4 + band));
    }
  return MakeTgc(w, h, px);
}

std::vector<uint8_t> StripPicture() {
  std::vector<uint16_t> px(800 * 24);
  for (int32_t y = 0; y < 24; ++y)
    for (int32_t x = 0; x < 800; ++x) px[y * 800 + x] = ((x / 20) % 2) ? 0x7E00 : 0x4A52;
  return MakeTarga16(800, 24, px, true);
}

bool WriteLoadingScreens(const std::string& root, std::string* error) {
  const std::string dir = root + "/data/tgas/";
  return WriteFileBytes(dir + "load640.TGC", LoadingPicture(640, 480), error) &&
         WriteFileBytes(dir + "jfldng.TGC", LoadingPicture(800, 600), error) &&
         WriteFileBytes(dir + "load1024.TGC", LoadingPicture(1024, 768), error) &&
         WriteFileBytes(dir + "strip.tga", StripPicture(), error);
}

// Waves in the tile set's sea colour: a grain of lighter and darker swell
// that repeats every 64 pixels both ways, so the seams between copies do not
// show.
std::vector<uint8_t> OceanPicture(uint16_t deep, uint16_t light) {
  std::vector<uint16_t> px(64 * 64);
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) {
      // Two slanted swells whose periods divide 64.
      const int32_t a = (x + 2 * y) & 15, b = (3 * x - y + 64) & 31;
      uint16_t c = deep;
      if (a == 0 && b < 20) c = light;
      else if (a == 1 || b == 7) c = static_cast<uint16_t>(deep + 0x0021 > 0x7FFF ? deep : deep + 0x0021);
      px[y * 64 + x] = c;
    }
  return MakeTarga16(64, 64, px, true);
}

// A small animation of light crests that roll across the frame. The first
// pixel of each frame is its key colour, so it stays key-coloured: a crest
// never passes through (0, 0).
std::vector<uint8_t> OceanAnimation(uint16_t light, SpriteStorage storage) {
  std::vector<SpriteFrameSpec> frames;
  for (int32_t k = 0; k < 4; ++k) {
    SpriteFrameSpec f = MakeFlatFrame(16, 16, 0x7C1F, 0x7C1F);
    const int32_t row = 3 + k * 3;
    for (int32_t x = 3 + k; x < 11 + k; ++x) {
      const int32_t lift = (x - 3 - k == 0 || x - 3 - k == 7) ? 1 : 0;
      f.pixels[static_cast<size_t>(row + lift) * 16 + x] = light;
    }
    frames.push_back(f);
  }
  return MakeSpriteAnimation(frames, storage);
}

bool WriteOcean(const std::string& root, std::string* error) {
  const std::string dir = root + "/data/ambient/";
  const char* sets[] = {"o", "d", "s", "j"};
  const uint16_t deep[] = {0x0010, 0x0092, 0x2110, 0x00CC}, light[] = {0x1DFF, 0x2A5F, 0x5EFF, 0x1F78};
  for (int32_t i = 0; i < 4; ++i) {
    const std::string set = sets[i];
    if (!WriteFileBytes(dir + "ocean" + set + ".tga", OceanPicture(deep[i], light[i]), error)) return false;
    const std::string anim = i == 0 ? "ocean.spt" : "ocean" + set + ".spt";
    SpriteStorage storage = i % 2 ? SpriteStorage::RunLength : SpriteStorage::Plain;
    if (!WriteFileBytes(dir + anim, OceanAnimation(light[i], storage), error)) return false;
  }
  return true;
}

}  // namespace

std::vector<uint8_t> MakeSpriteAnimation(const std::vector<SpriteFrameSpec>& frames, SpriteStorage storage) {
  std::vector<uint8_t> bytes;
  ByteWriter out(&bytes);
  uint32_t header = static_cast<uint32_t>(frames.size());
  if (storage == SpriteStorage::RunLength) header |= 0x80000000u;
  if (storage == SpriteStorage::Paletted) header |= 0x40000000u;
  out.U32(header);
  out.Zeros(4 * frames.size());  // the frame offsets, filled in below
  for (size_t i = 0; i < frames.size(); ++i) {
    out.Zeros((4 - out.Tell() % 4) % 4);
    const size_t at = out.Tell();
    out.Seek(4 + 4 * i);
    out.U32(static_cast<uint32_t>(at));
    out.Seek(at);
    out.U32(frames[i].width);
    out.U32(frames[i].height);
    PutFrameData(out, frames[i], storage);
  }
  return bytes;
}

SpriteFrameSpec MakeFlatFrame(uint32_t width, uint32_t height, uint16_t colour, uint16_t stripe) {
  SpriteFrameSpec f;
  f.width = width, f.height = height;
  f.pixels.assign(static_cast<size_t>(width) * height, colour);
  for (uint32_t y = 0; y < height; ++y) f.pixels[y * width + (y % width)] = stripe;
  return f;
}

bool WriteSpriteSamples(const std::string& root, std::string* error) {
  return Folder(root, "data/cursor", error) && Folder(root, "data/tgas", error) &&
         Folder(root, "data/ambient", error) && WriteCursors(root, error) && WriteLoadingScreens(root, error) &&
         WriteOcean(root, error);
}
