/*
 * Returns the pointer it is given, whatever the mode says.
 */
#include "platform/messages.h"

const char* LookUpMessage(const char* text, int32_t) { return text; }
