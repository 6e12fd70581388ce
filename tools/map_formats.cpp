/*
 * Serializes map, sector, tile, mask, overlay and lodgment records into the byte images of their
 * files. The encoders append through a ByteSink, which stores fields low byte first, so the order
 * of its calls is the file layout. Nothing is validated or saved to disk; the caller gets the
 * bytes. The last function derives a tile's mask from its pixels, in the form the mask encoder
 * takes.
 */
#include "map_formats.h"

#include <cstring>

namespace {

// Appends little-endian fields; mirrors the readers' MapBytes.
struct ByteSink {
  Bytes* out;
  void U8(uint8_t v) { out->push_back(v); }
  void U16(uint16_t v) {
    U8(static_cast<uint8_t>(v));
    U8(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    U16(static_cast<uint16_t>(v));
    U16(static_cast<uint16_t>(v >> 16));
  }
  void I8(int8_t v) { U8(static_cast<uint8_t>(v)); }
  void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void F32(float f) {
    uint32_t bits;
    // Copies the bit pattern, not the converted value: 1.0 becomes 0x3F800000, stored as 00 00 80
    // 3F.
    std::memcpy(&bits, &f, 4);
    U32(bits);
  }
  void Raw(const uint8_t* p, size_t n) { out->insert(out->end(), p, p + n); }
};

// Emits 44 bytes field by field, so struct padding can't reach the file; moving or resizing one
// field shifts the rest.
void PutLodgment(ByteSink* s, const PlacementRecord& r) {
  s->U32(r.graphicWord);
  s->F32(r.x);
  s->F32(r.y);
  s->I16(r.pitch);
  s->I16(r.heading);
  s->I16(r.bank);
  s->I16(r.altitude);
  s->U8(r.side);
  s->I8(r.triggerKind);
  s->I8(r.scriptNumber);
  s->U8(r.state);
  s->U32(r.lodgmentData);
  s->I32(r.defaultBehaviour);
  s->U32(r.selectable);
  s->U32(r.uniqueId);
  s->I32(r.desiredHeading);
}

void PutOverlay(ByteSink* s, const OverlayRecord& r) {
  s->U32(r.pixels);
  s->U32(r.width);
  s->U32(r.height);
  s->U16(r.keyColour);
  s->Raw(r.stored14, sizeof r.stored14);
  s->U8(r.bucketLift);
  s->U8(r.animationKind);
  s->U8(r.blendMode);
  s->Raw(r.stored28, sizeof r.stored28);
  s->U8(r.heightOffset);
  s->U8(r.anchorX);
  s->U8(r.anchorY);
  s->Raw(r.stored33, sizeof r.stored33);
  s->I8(r.brightness);
  s->U8(r.underlay);
  s->Raw(r.stored37, sizeof r.stored37);
  s->U16(r.next);
}

}  // namespace

Bytes EncodeMapFile(uint32_t width, uint32_t height, const std::vector<uint32_t>& cells,
                    const std::vector<PlacementRecord>& lodgments) {
  Bytes out;
  ByteSink s{&out};
  s.U32(width);
  s.U32(height);
  // No count precedes the cells or the lodgments, which start right after the last cell.
  for (uint32_t c : cells) s.U32(c);
  for (const PlacementRecord& r : lodgments) PutLodgment(&s, r);
  return out;
}

Bytes EncodeSectorFile(const std::vector<SectorFileRecord>& sectors, uint32_t across, uint32_t down) {
  Bytes out;
  ByteSink s{&out};
  s.U32(across);
  s.U32(down);
  for (const SectorFileRecord& r : sectors) {
    for (uint16_t h : r.header) s.U16(h);
    for (uint16_t t : r.tiles) s.U16(t);
  }
  return out;
}

Bytes EncodeTileFile(const std::vector<TileFileEntry>& tiles, uint32_t width, uint32_t height) {
  Bytes out;
  // 8 bytes of head, then per tile 2048 for 32 x 32 pixels and 12 for the words; a capacity hint,
  // not a limit.
  out.reserve(8 + tiles.size() * 2060);
  ByteSink s{&out};
  s.U32(width);
  s.U32(height);
  for (const TileFileEntry& t : tiles) {
    for (uint16_t w : t.words) s.U16(w);
    for (uint16_t p : t.pixels) s.U16(p);
  }
  return out;
}

Bytes EncodeMaskFile(const std::vector<TileMask>& masks) {
  Bytes out;
  ByteSink s{&out};
  for (const TileMask& m : masks)
    for (uint32_t row : m.rows) s.U32(row);
  return out;
}

Bytes EncodeOverlayFile(const std::vector<OverlayFileEntry>& overlays) {
  Bytes out;
  ByteSink s{&out};
  s.U32(static_cast<uint32_t>(overlays.size()));
  for (const OverlayFileEntry& o : overlays) PutOverlay(&s, o.record);
  // Pictures follow all the records, in the same order and with no offsets; a record whose pixels
  // field is 0 adds none.
  for (const OverlayFileEntry& o : overlays)
    if (o.record.pixels)
      for (uint16_t p : o.pixels) s.U16(p);
  return out;
}

Bytes EncodeLodgmentFile(const std::vector<PlacementRecord>& lodgments) {
  Bytes out;
  ByteSink s{&out};
  for (const PlacementRecord& r : lodgments) PutLodgment(&s, r);
  return out;
}

TileMask ComputeTileFileMask(const TileFileEntry& tile) {
  TileMask mask{};
  uint16_t word = tile.words[0];
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      bool b = tile.pixels[y * 32 + x] & 0x8000;
      // Bit 15 of the pixel picks which flag of word 0 decides. The leftmost pixel is the top bit,
      // so x = 3 sets 0x10000000.
      if (b ? (word & TERRAIN_B_MASKED) : (word & TERRAIN_A_MASKED)) mask.rows[y] |= 0x80000000u >> x;
    }
  return mask;
}
