// The interface state that script commands write and the shell's screens
// read: the panels the scripts switch off, the selection and marker switches.
//
// State: for the program, cleared at program start.
#pragma once
#include <cstdint>

struct ScriptInterfaceState {
  int32_t panelInactive[2];
  int32_t selectionDragLatch;
  int32_t filterPanelOpen, filterPanelSlideStep, filterPanelPosition;
  int32_t markerKind, arrowMarkerX, arrowMarkerY, selectMarkerX, selectMarkerY;
  int32_t navigationMap, targetBoard, unitMenuClass, currentCog;
};
extern ScriptInterfaceState gScriptInterface;
