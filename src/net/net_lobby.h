// Receivers of the messages that belong to the lobby, chat, host migration,
// unit-state batches, group orders and the supply counter. The receiver has
// checked each message's size against the type table and its author before
// the call; message points at the whole message (size bytes).
// The lobby state is net/lobby_state.cpp, the chat net/chat.cpp, the unit-state
// batch net/unit_state_batch.cpp, the group order net/group_order.cpp and the
// supply counter net/supply_counter.cpp.
#pragma once
#include <cstdint>

void ReceiveChatMessage(const uint8_t* message, int32_t size);
void ReceiveLobbyState(const uint8_t* message, int32_t size);
// The game options of the host (shell/game_options.cpp): applied when the
// message comes from hostId and its row count fits; 1 applied, 0 ignored.
int32_t ReceiveGameOptions(const uint8_t* message, int32_t size, uint32_t hostId);
void ReceiveBandwidthProbe(const uint8_t* message, int32_t size, int32_t slot);
void ReceiveServerChanged(const uint8_t* message, int32_t size);
// The records the batch held; 0 when it was refused whole (too old, a count
// outside 1..50 or past the bytes received).
int32_t ApplyUnitStateBatch(const uint8_t* message, int32_t size);
// The units ordered; units this machine does not hold are skipped, and the
// message is never retried.
int32_t ApplyGroupOrderMessage(const uint8_t* message, int32_t size);
// NET_EVENT_DEFER while the unit is not here yet (net/net_events.h).
int32_t ApplySupplyCounterMessage(const uint8_t* message, int32_t size);
