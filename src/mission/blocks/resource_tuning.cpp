// The resource tuning file.
#include "resource_tuning.h"

#include <cstdio>
#include <cstring>

#include "mission/keyword_file.h"
#include "platform/files/byte_cursor.h"
#include "platform/files/files.h"
#include "platform/graphics/saturate.h"
#include "world/objects/objects.h"

namespace {

void TakeName(ByteCursor* b, char* out) {
  char raw[32];
  b->Bytes(raw, sizeof raw);
  // A name that fills its 32 bytes has no terminator of its own.
  std::memcpy(out, raw, 31);
  out[31] = 0;
}

bool SameName(const char* a, const char* b) { return std::strncmp(a, b, RESOURCE_NAME_SIZE) == 0; }

// The file is read as a loose file under the data folder, never from the pack.
FILE* OpenLooseTuningFile() {
  char path[FILE_PATH_SIZE];
  CopyBounded(path, kResourceTuningFile, sizeof path);
  MapDataPath(path, sizeof path);
  return OpenOwnFile(path, "rb");
}

}  // namespace

ResourceTuningRecord DecodeTuningRecord(const uint8_t* bytes) {
  ByteCursor b(bytes, TUNING_RECORD_SIZE);
  ResourceTuningRecord r = {};
  TakeName(&b, r.name);
  TakeName(&b, r.counterUnit);
  r.counterValue = b.I32();
  r.shield0 = b.I32();
  r.shield1 = b.I32();
  for (int32_t& d : r.ordnanceDamage) d = b.I32();
  return r;
}

void ApplyTuningRecord(const ResourceTuningRecord& t) {
  for (int32_t i = 1; i < gResourceCount && i < RESOURCE_SLOTS; ++i) {
    ResourceRecord& r = gResources[i];
    if (!SameName(r.name, t.name)) continue;
    for (int32_t k = 0; k < ORDNANCE_SLOTS; ++k) r.ordnanceDamage[k] = t.ordnanceDamage[k];
    r.shield[0] = t.shield0;
    r.shield[1] = t.shield1;
    r.counterValue = t.counterValue;
    CopyBounded(r.counterUnit, t.counterUnit, sizeof r.counterUnit);
  }
}

void RetuneObjects() {
  const int32_t end = ObjectLoopEnd();
  for (int32_t i = 0; i < end; ++i) {
    ObjectRecord& o = gObjects[i];
    if (o.resourceIndex < 1 || o.resourceIndex >= gResourceCount) continue;
    const ResourceRecord& r = gResources[o.resourceIndex];
    for (int32_t k = 0; k < ORDNANCE_SLOTS; ++k) o.slotDamage[k] = static_cast<int16_t>(r.ordnanceDamage[k] & 0xFFFF);
    // Unlike object creation, no factor for crewed launchers here.
    // Values near the 32-bit limits stick at the limit instead of wrapping.
    int64_t points = int64_t{r.shield[0]} + 10;
    if (r.type == RESOURCE_BUILDING || r.type == RESOURCE_LANDBASE) points *= 10;
    o.pointsPerStage = SaturateInt32(points);
    o.shield = r.shield[1];
    o.totalHitPoints = SaturateInt32(r.damageStageCount != 0 ? r.damageStageCount * points : points);
  }
}

void ApplyResourceTuningFile() {
  if (GetDataFileSize(kResourceTuningFile) == 0) return;
  if (FILE* f = OpenLooseTuningFile()) {
    uint8_t bytes[TUNING_RECORD_SIZE];
    while (std::fread(bytes, 1, sizeof bytes, f) == sizeof bytes) ApplyTuningRecord(DecodeTuningRecord(bytes));
    CloseDataFile(f);
  }
  RetuneObjects();
}
