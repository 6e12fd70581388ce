// The server role and the links: every player's address (needed for the
// server to move), the bandwidth probes of the lobby and the budget chosen
// from them at the start, the departure of players with host migration, and
// the election of the fastest machine as server at every mission start.
//
// Every player's address is gathered and sent to all players every 3 s:
// the migration needs it.
//
// State: for a session; join and host clear the samples and the addresses.
#pragma once
#include <cstdint>

#include "net/net_services.h"

constexpr int32_t NET_ADDRESS_TEXT_SIZE = 256;
constexpr int32_t PROBE_SIZE = 548;
constexpr int32_t SERVER_CHANGED_SIZE = 1072;
constexpr int32_t BANDWIDTH_SIZE = 56;

extern char gPlayerAddresses[MAX_NET_PLAYERS][NET_ADDRESS_TEXT_SIZE];
extern float gPlayerRates[MAX_NET_PLAYERS];
extern int32_t gProbeCounts[MAX_NET_PLAYERS];
extern float gProbeSums[MAX_NET_PLAYERS];

void ResetBandwidthSamples();
void ResetBandwidthSamplesOf(int32_t slot);
void ClearPlayerAddresses();
// 1 when the player's address was found (only ids of the slot table have one).
int32_t FetchPlayerAddress(int32_t playerId);
void SendBandwidthProbe(int32_t value, int32_t slot);
// One probe answer of the slot, its echo sent at 'sent' and read at 'now'.
void AddProbeSample(int32_t slot, uint32_t sent, uint32_t now);
void SendServerChangedMessage();
// A server that took over repeats its announcement for a few seconds (the
// tick keeping calls this at every check); a new session forgets them.
void RepeatServerAnnouncement();
void ForgetServerAnnouncements();
// The records per batch and the bundle budget for the lowest rate.
void BudgetForRate(int32_t rate, int32_t* records, int32_t* budget);
void ChooseBandwidthBudget();
void SendBandwidthSettings();
