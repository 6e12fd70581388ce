#include "platform/cursors.h"

void SetCursorVisible(int32_t) {}
void LoadAllCursors() {}

// Until the cursor pictures exist nothing is drawn, but the saved-background
// flag follows the drawing so that presentation keeps its pairing.
namespace {
int32_t gBackgroundSaved = 0;
}  // namespace

int32_t GetCursorVisible() { return 1; }
void FreeAllCursors() {}
void DrawMouseCursor() { gBackgroundSaved = 1; }
void RestoreCursorBackground() { gBackgroundSaved = 0; }
void ForgetCursorBackground() { gBackgroundSaved = 0; }
int32_t IsCursorBackgroundSaved() { return gBackgroundSaved; }
void SelectCursorSet(int32_t) {}

void ShowLoadingScreen(const char*) {}
