// The English texts the game looks up in the message table. Each module that
// shows a text to the player adds it to the list in sample_messages.cpp.
#pragma once
#include <cstddef>

extern const char* const kSampleMessages[];
extern const size_t kSampleMessageCount;
