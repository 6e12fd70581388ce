#include "platform/cursors.h"

void SetCursorVisible(int32_t) {}
void LoadAllCursors() {}
void ShowLoadingScreen(const char*) {}
