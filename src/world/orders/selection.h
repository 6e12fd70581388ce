// The selection as the world keeps it: the selected object, the group
// selection's marks on the objects, and the interface switches that object
// removal resets when what they name goes away.
//
// State: for the program; SetShellStartValues gives the start values.
#pragma once
#include <cstdint>

extern int32_t gSelectedObject;  // -1 none
extern int32_t gMultiSelection;
extern int32_t gPreviousSelection;  // -1 none
extern int32_t gDeployChoice;       // -1 none
extern int32_t gPanelMode;
extern int32_t gTargetPickMode;
// A unit pick (a command waiting for the unit it applies to) is waiting; 0 none.
extern int32_t gUnitPick;
// The task force last built or recalled with the digit keys, 0 none.
extern int32_t gCurrentTaskForce;

// Clears the selection mark mark (and mark + 100) of every used slot except
// the single selected object, and with it the marks of each cleared object's
// task-force members; then the group selection (gMultiSelection 0) and the
// current task force.
void ClearSelectionMarks(int32_t mark);
