// Range checks for records that come from outside (lodgment records of map
// files, whole object records of save games): every index field is checked
// before anything is indexed with it. Each returns the name of the first bad
// field, or nullptr when the record is sound.
#pragma once
#include <cstdint>

#include "object_record.h"

constexpr int32_t LODGMENT_BEHAVIOUR_SLOTS = 9;
constexpr int32_t BUILDING_NAME_SLOTS = 16;
constexpr int32_t BEHAVIOUR_PROGRAM_LENGTH = 10;
constexpr int32_t MAX_PASSENGERS = 8;
constexpr int32_t MAX_LINKS = 4;
constexpr int32_t PATH_STATE_MIN = -127;
constexpr int32_t PATH_STATE_MAX = 800;
constexpr int32_t SCRIPT_SLOTS = 256;
constexpr int32_t LIGHT_SLOTS = 256;

const char* CheckObjectRecordIndexes(const ObjectRecord& record, int32_t resourceCount);
const char* CheckLodgmentRecord(const PlacementRecord& record);
