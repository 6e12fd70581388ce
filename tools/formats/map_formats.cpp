/*
 * Turns map records held in memory into the bytes of the map files. Each encoder fills a fresh
 * buffer through a ByteWriter, writing fields one at a time so that struct padding never reaches
 * the file. Lodgment records share one layout whether they follow the map cells or stand in a file
 * of their own.
 */
#include "map_formats.h"

#include "platform/files/byte_writer.h"

namespace {

// One record takes 44 bytes. The order of the calls is the file layout, so a field cannot be moved
// alone.
void PutLodgment(ByteWriter* s, const PlacementRecord& r) {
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

void PutOverlay(ByteWriter* s, const OverlayRecord& r) {
  s->U32(r.pixels);
  s->U32(r.width);
  s->U32(r.height);
  s->U16(r.keyColour);
  s->U8(r.destructible);
  s->U8(r.stored15);
  s->U16(r.damagedOverlay);
  s->Bytes(r.stored18, sizeof r.stored18);
  s->U8(r.bucketLift);
  s->U8(r.animationKind);
  s->U8(r.blendMode);
  s->Bytes(r.stored28, sizeof r.stored28);
  s->U8(r.heightOffset);
  s->U8(r.anchorX);
  s->U8(r.anchorY);
  s->Bytes(r.stored33, sizeof r.stored33);
  s->I8(r.brightness);
  s->U8(r.underlay);
  s->Bytes(r.stored37, sizeof r.stored37);
  s->U16(r.next);
}

}  // namespace

// No count of lodgments is stored; they run from the last cell to the end of the bytes. The cells
// should number width x height, which is not checked.
Bytes EncodeMapFile(uint32_t width, uint32_t height, const std::vector<uint32_t>& cells,
                    const std::vector<PlacementRecord>& lodgments) {
  Bytes out;
  ByteWriter s(&out);
  s.U32(width);
  s.U32(height);
  for (uint32_t c : cells) s.U32(c);
  for (const PlacementRecord& r : lodgments) PutLodgment(&s, r);
  return out;
}

Bytes EncodeSectorFile(const std::vector<SectorFileRecord>& sectors, uint32_t across, uint32_t down) {
  Bytes out;
  ByteWriter s(&out);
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
  // A tile takes 2060 bytes: 6 words and 1024 pixels of 2 bytes each, after the 8 bytes of size.
  out.reserve(8 + tiles.size() * 2060);
  ByteWriter s(&out);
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
  ByteWriter s(&out);
  for (const TileMask& m : masks)
    for (uint32_t row : m.rows) s.U32(row);
  return out;
}

Bytes EncodeOverlayFile(const std::vector<OverlayFileEntry>& overlays) {
  Bytes out;
  ByteWriter s(&out);
  s.U32(static_cast<uint32_t>(overlays.size()));
  for (const OverlayFileEntry& o : overlays) PutOverlay(&s, o.record);
  // Pixels come after all the records and in the same order. An entry whose record.pixels is 0
  // adds nothing, even if its vector holds pixels.
  for (const OverlayFileEntry& o : overlays)
    if (o.record.pixels)
      for (uint16_t p : o.pixels) s.U16(p);
  return out;
}

Bytes EncodeLodgmentFile(const std::vector<PlacementRecord>& lodgments) {
  Bytes out;
  ByteWriter s(&out);
  for (const PlacementRecord& r : lodgments) PutLodgment(&s, r);
  return out;
}

TileMask ComputeTileFileMask(const TileFileEntry& tile) {
  TileMask mask{};
  uint16_t word = tile.words[0];
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // The top bit of a pixel selects type B. Column 0 is the highest bit of the row, so x = 3
      // sets 0x10000000.
      bool b = tile.pixels[y * 32 + x] & 0x8000;
      if (b ? (word & TERRAIN_B_MASKED) : (word & TERRAIN_A_MASKED)) mask.rows[y] |= 0x80000000u >> x;
    }
  return mask;
}
