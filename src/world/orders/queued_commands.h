// Queued commands: orders that wait until their unit is idle, in order of
// arrival. The block grows and shrinks by one record per append and removal.
//
// Tables: cleared by ClearQueuedCommands at mission start and load.
#pragma once
#include <cstdint>

#include "command_record.h"

extern CommandRecord* gQueuedCommands;
extern int32_t gQueuedCommandCount;

void ClearQueuedCommands();
// Appends {id, order, x, y, target's id or 0, buildMenuItem, moveGroup}.
void QueueCommand(int32_t obj, int32_t order, int32_t x, int32_t y, int32_t target);
// Appends a record as it stands.
void QueueRecord(const CommandRecord& record);
// Replaces the queue by count records at once (save games).
void ReplaceQueuedCommands(const CommandRecord* records, int32_t count);
void RemoveQueuedCommand(int32_t k);
int32_t HasQueuedCommand(int32_t obj);
// Removes the unit's records, then every record that targets it.
void PurgeQueuedCommands(int32_t obj);
// Issues the unit's first queued command once it is idle; 1 when a record
// was used or removed.
int32_t TryQueuedCommand(int32_t obj);
