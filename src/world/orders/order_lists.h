// Order lists: every order reaches its unit through one. A list has up to ten
// steps of up to sixteen entries; a step is dispatched once every unit of the
// previous step has finished its behaviour program.
//
// Tables: gOrderLists and the step, wait and owner tables have room for 130
// lists (save games keep all 130); only 0..127 are stepped or taken. Filled
// by FillOrderListSteps at map load (byte 0x7F) and mission start (0x64),
// which the first stepping turns into "free".
#pragma once
#include <cstdint>

#include "command_record.h"

constexpr int32_t ORDER_LISTS = 128;
constexpr int32_t ORDER_LIST_ROOM = 130;
constexpr int32_t ORDER_LIST_TABLES = 5;
constexpr int32_t ORDER_STEP_FINISHED = 10;
constexpr int32_t ORDER_STEP_CANCELLED = 20;

extern OrderSteps gOrderLists[ORDER_LIST_ROOM];
extern int32_t gOrderListStep[ORDER_LIST_ROOM];
// Ticks before a list is looked at again (at most 100, saved as bytes).
extern int32_t gOrderListWait[ORDER_LIST_ROOM];
// Five further per-list tables kept by save games; nothing here sets them.
extern int32_t gOrderListTables[ORDER_LIST_TABLES][ORDER_LIST_ROOM];
extern int32_t gOrderFirstStep;

// Entries and tables to 0; every step word to the byte fill (all lists free
// after the next stepping).
void FillOrderListSteps(uint8_t fill);
// The first of lists 0..127 whose step is 10 or more; 128 when none is free.
int32_t FindFreeOrderList();

void StepOrderLists();
int32_t ExecuteOrderStep(int32_t list, int32_t step, int32_t entry);
int32_t ListsShareUnits(int32_t list);
void RemoveUnitFromOrderLists(int32_t obj);
void RemoveFromOrderLists(int32_t obj);
int32_t IsInOrderList(int32_t obj);
// Sets flag 0x10000 on every unit named by an active list (once per tick).
void MarkOrderListMembers();
void FaceTargetPoint(int32_t obj);
