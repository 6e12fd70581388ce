// Lodgment records as the .MAP and .LOD files hold them.
#pragma once
#include <cstdint>

#include "platform/files/byte_cursor.h"

// Clears gLodgments and decodes count whole records from the cursor into it,
// cut to the table. Returns 0 (with the map load error set) when a record is
// unsound; the records are then left cleared.
int32_t ReadLodgmentRecords(ByteCursor* bytes, uint32_t count, const char* path);
