#include "platform/cursors.h"

namespace {
int32_t gCursorVisible = 0;
int32_t gBackgroundSaved = 0;
}  // namespace

void SetCursorVisible(int32_t visible) { gCursorVisible = visible; }
void LoadAllCursors() {}

// Until the cursor pictures exist nothing is drawn, but the saved-background
// flag follows the drawing so that presentation keeps its pairing.
int32_t GetCursorVisible() { return gCursorVisible; }
void FreeAllCursors() {}
void DrawMouseCursor() {
  gBackgroundSaved = 0;
  if (gCursorVisible) gBackgroundSaved = 1;
}
void RestoreCursorBackground() {
  if (gBackgroundSaved && gCursorVisible) gBackgroundSaved = 0;
}
void ForgetCursorBackground() { gBackgroundSaved = 0; }
int32_t IsCursorBackgroundSaved() { return gBackgroundSaved; }
