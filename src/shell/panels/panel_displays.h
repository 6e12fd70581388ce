// The three displays of the lower-right panel besides the command panels:
// the resource list (the player's own units of one class as a grid of
// icons, to find, select and pick units), the target list (the spotted
// enemies the selection may attack) and the unit information page.
//
// State: for a mission; ResetPanelDisplays clears it. The list's class,
// scroll and hovered entry are the class tabs' (shell/mission/camera_keys.h).
#pragma once
#include <cstdint>

#include "world/objects/objects.h"

constexpr int32_t LIST_SHOWN_ENTRIES = 21;
constexpr int32_t LIST_OUTSIDE_MAP_MARGIN = 200;

// A package index of 3 or more restricts the resource list to its members.
extern int32_t gResourceListPackage;
extern int32_t gTargetListScroll;
// Every qualifying unit of the last collection, in the order shown.
extern int32_t gResourceList[OBJECT_SLOTS];
extern int32_t gResourceListCount;

void ResetPanelDisplays();
// The collection rules of the resource list, for one object.
bool QualifiesForResourceList(int32_t obj);
// The two bubble-sort passes of the list, exactly as shown.
void SortResourceList(int32_t* list, int32_t count);
// The first shown entry of a list of count entries at the scroll (clamped
// into place and written back).
int32_t ListFirstShown(int32_t count, int32_t* scroll);
// The title of a picture split into lines: before an upper-case letter that
// follows a lower-case one, and at ' ', '_' and '-'. Writes at most size
// bytes; the number of lines.
int32_t SplitTitle(const char* name, char* out, int32_t size);
// The kill rank 0 Veteran, 1 Killer, 2 Warrior from the two kill counters.
int32_t KillRank(int16_t kills, int16_t vehicleKills);
const char* KillRankName(int32_t rank);
void DrawUnitInfoPanel(int32_t drawn);
