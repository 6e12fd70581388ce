/*
 * Defines the network state shared by the rest of the program, all zero at start;
 * StartNetworkServices only records the host option and registers the release, leaving gNetMode at
 * 0.
 */
#include "net/net_services.h"

#include "platform/program_exit.h"

int32_t gNetMode;
int32_t gNetHost;
// The program's own session identifier; any fixed value of ours.
const NetGuid gApplicationGuid = {{0x44, 0x6F, 0x76, 0x72, 0x61, 0x6B, 0x2D, 0x47, 0x61, 0x6D, 0x65, 0x2D,
                                   0x31, 0x39, 0x39, 0x38}};
// Null until StartNetworkServices has run.
const NetGuid* gNetApplicationId;
int32_t gLocalPlayerId;
int32_t gPlayerIds[MAX_NET_PLAYERS];
NetPlayer gNetPlayers[MAX_NET_PLAYERS];
int32_t gNetSuppressSend;
int32_t gApplyingStateBatch;
int32_t gChatLineOpen;
int32_t gNetWinner;

void StartNetworkServices(int32_t netHost) {
  gNetHost = netHost;
  gNetApplicationId = &gApplicationGuid;
  RegisterQuitStep(ReleaseNetwork);
}

