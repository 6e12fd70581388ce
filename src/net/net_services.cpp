#include "net/net_services.h"

int32_t gNetMode;
int32_t gNetHost;
// The program's own session identifier; any fixed value of ours.
const NetGuid gApplicationGuid = {{0x44, 0x6F, 0x76, 0x72, 0x61, 0x6B, 0x2D, 0x47, 0x61, 0x6D, 0x65, 0x2D,
                                   0x31, 0x39, 0x39, 0x38}};
const NetGuid* gNetApplicationId;

void ReleaseNetwork() {}
