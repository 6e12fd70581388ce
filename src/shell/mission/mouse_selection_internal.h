// Small object helpers shared by the selection and order handlers
// (shell/mission/mouse_selection.cpp, drag_box.cpp, mouse_orders.cpp, group_orders.cpp).
#pragma once
#include <cstdint>

struct ResourceRecord;

namespace sel {

// The object's resource record; null for a free slot or a bad index.
const ResourceRecord* Res(int32_t obj);
int32_t TypeOf(int32_t obj);   // -1 without a resource
int32_t ArmorOf(int32_t obj);  // -1 without a resource
bool InTable(int32_t obj);     // 0 <= obj < the object loop's end
bool Used(int32_t obj);        // in the table with a resource
// A link stored as index + 1, checked: the slot or -1.
int32_t LinkedSlot(int32_t indexPlusOne);
// The first passenger, -1 when none (the count is checked against 1..8).
int32_t FirstPassenger(int32_t obj);
int32_t Capacity(int32_t obj);
// A world coordinate truncated; 0 for a value that is no finite int.
int32_t Trunc(float v);
bool SomethingSelected();
bool SingleSelected();
void Cursor(int32_t set);
void Cue(int32_t cue);
// The mark, passed on to the object's task force.
void SetMark(int32_t obj, int32_t mark);
// The unit becomes the single selection (markTransport: its carrying
// transport is marked with it).
void MakeSingleSelection(int32_t obj, bool markTransport);

}  // namespace sel
