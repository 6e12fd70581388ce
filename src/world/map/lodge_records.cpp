/*
 * Decodes lodgment records from a byte cursor into gLodgments, checking each one before storing
 * it, and sets gLodgmentCount only once the whole run has passed.
 */
#include "lodge_records.h"

#include "map_files.h"
#include "map_store.h"
#include "world/objects/object_checks.h"
#include "world/objects/objects.h"

namespace {

// The reads follow the file's field order and must keep it: 12 bytes of graphic word and position,
// four 16-bit values, four single bytes and five 32-bit values make the 44 bytes of a record.
PlacementRecord DecodeLodgment(ByteCursor* b) {
  PlacementRecord r{};
  r.graphicWord = b->U32();
  r.x = b->F32();
  r.y = b->F32();
  r.pitch = b->I16();
  r.heading = b->I16();
  r.bank = b->I16();
  r.altitude = b->I16();
  r.side = b->U8();
  r.triggerKind = b->I8();
  r.scriptNumber = b->I8();
  r.state = b->U8();
  r.lodgmentData = b->U32();
  r.defaultBehaviour = b->I32();
  r.selectable = b->U32();
  r.uniqueId = b->U32();
  r.desiredHeading = b->I32();
  return r;
}

}  // namespace

int32_t ReadLodgmentRecords(ByteCursor* bytes, uint32_t count, const char* path) {
  ClearLodgmentTable();
  if (count > static_cast<uint32_t>(OBJECT_SLOTS)) count = OBJECT_SLOTS;
  for (uint32_t i = 0; i < count; ++i) {
    PlacementRecord r = DecodeLodgment(bytes);
    // The cursor is asked first, since values decoded past the end mean nothing to the record
    // check.
    const char* bad = bytes->Failed() ? "size" : CheckLodgmentRecord(r);
    if (bad) {
      SetMapLoadError("%s: lodgment record %u has a bad %s.", path, i, bad);
      ClearLodgmentTable();
      return 0;
    }
    gLodgments[i] = r;
  }
  gLodgmentCount = static_cast<int32_t>(count);
  return 1;
}
