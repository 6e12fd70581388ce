// Selection by mouse: what lies under the pointer after each frame's drawing,
// clicks on own units (Ctrl to add and remove, boarding onto carriers), the
// "Select Unit!" pick of the command panel, and the drag box that selects
// own units or, with A or S held, collects enemy targets.
//
// The hover state is written by PickObjectUnderMouse after the world is drawn
// and read by the handlers of the next frame; the mission frame clears it
// before drawing. Objects are named as index + 1 (0 none) so that a zeroed
// word means "nothing".
//
// State: for a mission; ResetMouseSelection (a mission reset) clears it.
#pragma once
#include <cstdint>

// Cursor sets of the selection and order handlers.
constexpr int32_t CURSOR_SELECT = 4;
constexpr int32_t CURSOR_TARGET = 5;
constexpr int32_t CURSOR_HOVER = 6;
constexpr int32_t CURSOR_LOAD = 8;
constexpr int32_t CURSOR_PROTECT = 9;

// Selection marks (ObjectRecord.selectionMark).
constexpr int32_t MARK_SELECTED = 1;
constexpr int32_t MARK_TASK_FORCE_MEMBER = 1024;  // added to the leader's mark
constexpr int32_t MARK_BOXED = 512;               // boxed this frame, 1 at the release
constexpr int32_t MARK_BOXED_MEMBER = 1536;       // a boxed leader's member, 1025 at the release
constexpr int32_t MARK_UNBOXED = -4096;           // dropped by a Ctrl box, 0 at the release
constexpr int32_t MARK_TARGET = -64;              // taken by a target box

constexpr int32_t MAX_SELECTION = 256;
constexpr int32_t DRAG_TARGET_SLOTS = 512;
// A drag box follows the pointer, and is acted on at the release, only once
// it is more than this far from its start on both axes (world units).
constexpr int32_t DRAG_THRESHOLD = 16;
constexpr int32_t DRAG_LOW_SIDE_MARGIN = 10;
constexpr int32_t TARGET_KEY_FRAMES = 10;
constexpr int32_t SELECTION_CANCEL_CUE = 26;

// Written after drawing, read by the next frame (index + 1, 0 none).
extern int32_t gHoverOwnObject;
extern int32_t gHoverTarget;
extern int32_t gHoverNeutral;
extern int32_t gHoverPairTarget;
extern int32_t gHoverIdleObject;

// A moving own unit stays clickable for a few frames after the pointer left it.
extern int32_t gStickyHoverFrames;
extern uint32_t gStickyHoverId;

// The target key last held ('A', 'S' or 0), remembered for 10 frames.
extern int32_t gTargetKey;
extern int32_t gTargetKeyFrames;

// The drag box in world units; gDragActive is the shell's.
extern int32_t gDragStartX, gDragStartY, gDragEndX, gDragEndY;
extern int32_t gDragToggle;  // Ctrl was held at the press
// Objects collected by a target box; at most DRAG_TARGET_SLOTS.
extern int32_t gDragTargets[DRAG_TARGET_SLOTS];
extern int32_t gDragTargetCount;

void ResetMouseSelection();

// After the world is drawn: the right-click deselect and the hover state.
void PickObjectUnderMouse();
void HandleUnitSelectionClick();
// The command panel's "Select Unit!" wait (gUnitPick 1).
void HandleTargetPickClick();
// drawn 1 also draws the box outline.
void HandleDragSelection(int32_t drawn);
// After the mini-map: no more than MAX_SELECTION positive marks survive a click.
void CapSelectionSize();

// Helpers the panels use too.
// Every used slot whose mark is mark or mark + 100, except gSelectedObject,
// gets 0 and passes it to its task force; the group and task-force number
// are then cleared.
void ClearGroupMarks(int32_t mark);
int32_t IsObjectOffScreen(int32_t obj);
// Frames a unit stays clickable after the pointer leaves it: 0 at rest,
// else trunc(speed / 3 + 1), the speed being the length of its horizontal
// velocity.
int32_t StickyHoverFrames(int32_t obj);
// Held, Ctrl not held and the chat line closed.
int32_t IsOrderKeyDown(int32_t vk);
int32_t IsGroupSelected(int32_t obj);
// 0 only when open water lies within 128 units of the carrier and the carrier
// stands on a blocked pass cell (it cannot come closer); else 1.
int32_t CarrierShouldFetch(int32_t carrier, int32_t x, int32_t y);
// Keeps the first MAX_SELECTION positive marks in slot order.
void KeepFirstSelected();
