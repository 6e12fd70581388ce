// The .OVL file: a count, the 44-byte overlay records, then the pixels of
// every record whose first field is nonzero, in record order.
#include <cstring>

#include "platform/files/byte_cursor.h"
#include "platform/memory.h"
#include "map_file_io.h"
#include "map_files.h"
#include "map_store.h"
#include "overlay_store.h"

namespace {

OverlayRecord DecodeOverlay(ByteCursor* b) {
  OverlayRecord r{};
  r.pixels = b->U32();
  r.width = b->U32();
  r.height = b->U32();
  r.keyColour = b->U16();
  r.destructible = b->U8();
  r.stored15 = b->U8();
  r.damagedOverlay = b->U16();
  b->Bytes(r.stored18, sizeof r.stored18);
  r.bucketLift = b->U8();
  r.animationKind = b->U8();
  r.blendMode = b->U8();
  b->Bytes(r.stored28, sizeof r.stored28);
  r.heightOffset = b->U8();
  r.anchorX = b->U8();
  r.anchorY = b->U8();
  b->Bytes(r.stored33, sizeof r.stored33);
  r.brightness = b->I8();
  r.underlay = b->U8();
  b->Bytes(r.stored37, sizeof r.stored37);
  r.next = b->U16();
  return r;
}

// Pixels of one record; a record that claims pixels of zero size has none.
uint64_t PixelCount(const OverlayRecord& r) {
  return r.pixels ? static_cast<uint64_t>(r.width) * r.height : 0;
}

// The total pixel count, or -1 (with the error set) when the pixels of some
// record are not all there.
int64_t CountOverlayPixels(const OverlayRecord* records, uint32_t count, uint32_t bytesLeft, const char* path) {
  uint64_t room = bytesLeft / 2;
  uint64_t total = 0;  // never above room, so nothing wraps
  for (uint32_t i = 0; i < count; ++i) {
    uint64_t n = PixelCount(records[i]);
    total += n <= room - total ? n : room + 1;
    if (total > room) {
      SetMapLoadError("%s: overlay %u (%u x %u) needs pixels past the end of the file.", path, i,
                      records[i].width, records[i].height);
      return -1;
    }
  }
  return static_cast<int64_t>(total);
}

void TakePixels(ByteCursor* b, uint32_t count, uint64_t total) {
  gOverlayPixels = static_cast<uint16_t**>(AllocateMemory(count * sizeof(uint16_t*)));
  if (total) gOverlayPixelBlock = static_cast<uint16_t*>(AllocateMemory(static_cast<uint32_t>(total * 2)));
  uint16_t* next = gOverlayPixelBlock;
  for (uint32_t i = 0; i < count; ++i) {
    uint64_t n = PixelCount(gOverlays[i]);
    gOverlayPixels[i] = n ? next : nullptr;
    gOverlays[i].pixels = n ? i + 1 : 0;
    if (n) b->U16s(next, static_cast<uint32_t>(n));
    next += n;
  }
}

}  // namespace

int32_t LoadOverlayFile(const char* path) {
  FreeOverlays();
  WholeFile file = ReadOptionalMapFile(path);
  if (!file.bytes) return 1;
  ByteCursor b(file.bytes, file.size);
  uint32_t count = b.U32();
  if (b.Failed() || static_cast<uint64_t>(count) * OVERLAY_RECORD_BYTES > b.Remaining()) {
    SetMapLoadError("%s: %u overlay records do not fit in %u bytes.", path, count, file.size);
    FreeWholeFile(&file);
    return 0;
  }
  // Records past what a graphic word can name are dropped with their pixels.
  uint32_t kept = count < OVERLAY_CAPACITY ? count : OVERLAY_CAPACITY;
  int32_t ok = 1;
  if (kept) {
    gOverlays = static_cast<OverlayRecord*>(AllocateMemory(kept * OVERLAY_RECORD_BYTES));
    for (uint32_t i = 0; i < kept; ++i) gOverlays[i] = DecodeOverlay(&b);
    b.Skip((count - kept) * OVERLAY_RECORD_BYTES);
    int64_t total = CountOverlayPixels(gOverlays, kept, b.Remaining(), path);
    if (total < 0) {
      FreeMemory(gOverlays);
      ok = 0;
    } else {
      TakePixels(&b, kept, static_cast<uint64_t>(total));
      gOverlayCount = kept;
    }
  }
  FreeWholeFile(&file);
  return ok;
}
