// Network play as the rest of the program sees it. In single player
// (gNetMode 0) every send returns at once.
#pragma once
#include <cstdint>

struct NetGuid {
  uint8_t bytes[16];
};

extern int32_t gNetMode;  // 0 single player, 1 server, 2 client
extern int32_t gNetHost;  // -1 join, -2 host automatically at the next front-end pass
extern const NetGuid gApplicationGuid;
extern const NetGuid* gNetApplicationId;

void ReleaseNetwork();
