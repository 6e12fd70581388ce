// One English text per line, exactly as the code passes it to LookUpMessage
// or to the message boxes. The sample table shows each as written.
#include "sample_messages.h"

const char* const kSampleMessages[] = {
    // Start-up and the memory manager.
    "Trying to Allocate 0 Bytes.",
    "Tried to allocate 0 bytes.",
    "No Memory Buffers Left For Allocation.",
    "No Memory left For Allocation.",
    "Virtual Alloc Failed..",
    "Virtual Free Failed",
    // The exit question of the main menu and the pause menu.
    "Exit Program?",
    // Popups and the message panel.
    "has paused.",
    "Select An Action:",
    ("According to the C.A.P. module designed for this mission, the selected action would be not be appropriate at "
     "this time."),
    "The settings file could not be saved.",
};

const size_t kSampleMessageCount = sizeof kSampleMessages / sizeof kSampleMessages[0];
