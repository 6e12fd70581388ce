// Steps shared by the two removals (world-private).
#pragma once
#include <cstdint>

void ReportRemoval(int32_t obj);
void CancelDeliveriesOf(int32_t obj);
void FreeObjectLight(int32_t obj);
// The selection loses the object; with renumber, larger stored indexes move down.
void DeselectRemovedObject(int32_t obj, bool renumber);
// The camera stops following or looking at the object; with renumber, larger
// indexes move down.
void ReleaseCameraObject(int32_t obj, bool renumber);
// Every remaining object's stored indexes after slot obj left a compacting table.
void RenumberAfterCompaction(int32_t obj, int32_t removedGridNext);
// Every live object drops its references to obj (play: the slot stays put).
void ClearReferencesTo(int32_t obj, int32_t removedGridNext);
