// Mission state other subsystems read; the speech tables live in
// mission/unit_speech_table.h, kept under this name for their readers.
#pragma once
#include "mission/unit_speech_table.h"
