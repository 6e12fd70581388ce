// The lobby's table of players: one record per slot, the ids and the names,
// kept by the server and sent whole to everyone (the lobby state); a client
// sends back only its own record. Everything a peer's state or record holds
// is checked before it replaces anything here.
//
// State: for a session; join and host clear the records (ResetLobbyState).
// gUnitCapIndex is for the program: the last lobby's choice carries over.
#pragma once
#include <cstdint>

#include "net/net_services.h"

constexpr int32_t NET_RECORD_SIZE = 32;
constexpr int32_t LOBBY_STATE_SIZE = 5168;
constexpr int32_t LOBBY_SERVER_LENGTH = 128;
constexpr int32_t LOBBY_CLIENT_LENGTH = 32;
constexpr int32_t LOBBY_RECORDS_AT = 52;
constexpr int32_t LOBBY_IDS_AT = 180;
constexpr int32_t LOBBY_NAMES_AT = 196;
constexpr int32_t LOBBY_SERVER_BYTES = LOBBY_NAMES_AT + MAX_NET_PLAYERS * NET_PLAYER_NAME_SIZE;
constexpr int32_t LOBBY_CLIENT_BYTES = LOBBY_RECORDS_AT + NET_RECORD_SIZE;
constexpr int32_t CAMOUFLAGE_COUNT = 6;
constexpr int32_t UNIT_CAP_CHOICES = 3;
constexpr uint32_t NET_VERSION_INDEX = 2;
static_assert(LOBBY_SERVER_BYTES == 708 && LOBBY_SERVER_BYTES <= LOBBY_STATE_SIZE);

enum NetRecordState : int32_t { RECORD_EMPTY = 0, RECORD_JOINED = 1, RECORD_READY = 2, RECORD_PLAYING = 3 };

extern const int32_t kUnitCaps[UNIT_CAP_CHOICES];  // 75, 100, 150
extern int32_t gUnitCapIndex;
extern int32_t gLobbyUnitCap;    // the limit the lobby chose (the shell copies it to gNetUnitCap)
extern int32_t gSelectedMission;  // the lobby's mission (the server record's)
extern int32_t gPresentPlayerCount;
// Slot + 1 of the player the lobby last added (CheckForNewPlayers), 0 none.
extern int32_t gLobbyNewSlot;
// Set when a lobby state named a mission this machine does not have.
extern int32_t gLobbyMissingMission;

void ResetLobbyState();
// The 32 bytes of a record, and back. Decoding checks every field: state
// 0..3, side 0..1, camouflage 0..5, start position 0..4; false leaves out
// untouched.
void EncodePlayerRecord(const NetPlayer& p, uint8_t* out);
bool DecodePlayerRecord(const uint8_t* in, NetPlayer* out);
// The own slot, NET_NO_SLOT (4) when this machine holds none.
int32_t GetOwnSlot();
int32_t CountPresentPlayers();
int32_t AllPlayersReady();
int32_t PickStartPosition();
// True when a present player other than the slot's uses the camouflage.
bool IsCamouflageTaken(int32_t camouflage, int32_t slot);
// The first camouflage from the record's own that no other present player uses.
int32_t FreeCamouflageFor(int32_t slot);
// The pattern and companion image paths of a lobby camouflage 0..5
// (net/player_camouflage.cpp).
void CamouflageFileNames(int32_t index, char* pattern, char* companion, int32_t size);
// Whether a mission exists on this machine (its mission file is there).
bool HaveMission(int32_t mission);

void SendLobbyState();
void SendOwnPlayerRecord();
// Host lobby: the session's members that hold no slot yet take the first
// free one; answers the number added.
int32_t CheckForNewPlayers();
