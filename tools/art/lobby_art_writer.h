// The lobby's art: the host's and the joiner's lobby backgrounds, the
// session list background, the side, ready and exit buttons, the unit limit
// slider with its knob, and the six camouflage patterns with their
// companions, as 16-bit Targa files.
#pragma once
#include <string>

bool WriteLobbyArt(const std::string& root, std::string* error);
