// The tuning file data\missions\resource.tun: balance values of unit types
// that override the mission files, applied to the resources and to every live
// object of them once per mission start.
#pragma once
#include <cstddef>
#include <cstdint>

#include "world/objects/resource_record.h"

constexpr int32_t TUNING_RECORD_SIZE = 96;
constexpr const char* kResourceTuningFile = "data\\missions\\resource.tun";

// One record of the file: no header, no count, records back to back.
struct ResourceTuningRecord {
  char name[32];         // resource name, compared byte for byte
  char counterUnit[32];
  int32_t counterValue;
  int32_t shield0;
  int32_t shield1;
  int32_t ordnanceDamage[ORDNANCE_SLOTS];
};
static_assert(sizeof(ResourceTuningRecord) == TUNING_RECORD_SIZE);
static_assert(offsetof(ResourceTuningRecord, counterUnit) == 32 && offsetof(ResourceTuningRecord, counterValue) == 64 &&
              offsetof(ResourceTuningRecord, shield1) == 72 && offsetof(ResourceTuningRecord, ordnanceDamage) == 76);

// Decodes one record from exactly TUNING_RECORD_SIZE bytes; names are cut
// to 31 characters and always terminated.
ResourceTuningRecord DecodeTuningRecord(const uint8_t* bytes);
// Copies the record into every resource of its name from index 1 on.
void ApplyTuningRecord(const ResourceTuningRecord& record);
// Recomputes weapon damage, points per stage, shield and hit points of every
// live object from its resource; damage already taken stays.
void RetuneObjects();
// No file: nothing changes. Otherwise the whole records are applied (a short
// tail is ignored) and the objects recomputed.
void ApplyResourceTuningFile();
