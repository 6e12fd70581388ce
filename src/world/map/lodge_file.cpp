// The .LOD file: nothing but lodgment records.
#include "platform/files/byte_cursor.h"
#include "lodge_records.h"
#include "map_file_io.h"
#include "map_files.h"
#include "world/objects/objects.h"

// The count is cleared before the read, so a missing or empty file succeeds with no lodgments. The
// division drops a partial last record.
int32_t LoadLodgmentFile(const char* path) {
  gLodgmentCount = 0;
  WholeFile file = ReadOptionalMapFile(path);
  if (!file.bytes) return 1;
  ByteCursor b(file.bytes, file.size);
  int32_t ok = ReadLodgmentRecords(&b, file.size / LODGMENT_RECORD_BYTES, path);
  FreeWholeFile(&file);
  return ok;
}
