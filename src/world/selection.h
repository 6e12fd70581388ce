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

// Clears the selection mark mark (and mark + 100) of every used slot except
// the single selected object, and the group selection (gMultiSelection 0).
void ClearSelectionMarks(int32_t mark);
