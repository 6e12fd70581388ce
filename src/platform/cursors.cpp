#include "platform/cursors.h"

void SetCursorVisible(int32_t) {}
void LoadAllCursors() {}
void SelectCursorSet(int32_t) {}
