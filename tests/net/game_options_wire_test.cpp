// The game options message as it travels: what the host's SendGameOptions
// puts on the wire, and what a client's receiver makes of it and of copies
// that do not come from the host.
#include <gtest/gtest.h>

#include <vector>

#include "fake_net.h"
#include "net/lz.h"
#include "net/net_receive.h"
#include "net/net_send.h"
#include "net/net_services.h"
#include "net/net_wire.h"
#include "shell/game_options.h"
#include "world/objects/resource_record.h"
#include "world/world_tick.h"

namespace {

// Every message sent to the player, bundles unpacked.
std::vector<std::vector<uint8_t>> MessagesTo(uint32_t to) {
  std::vector<std::vector<uint8_t>> out;
  for (const FakeDatagram& d : gFakeNet.sent) {
    if (d.to != to) continue;
    std::vector<uint8_t> data;
    const int32_t length = d.Word(NH_PAYLOAD_LENGTH);
    if (d.Type() == MSG_BUNDLE) {
      data.assign(d.bytes.begin() + NET_HEADER_SIZE, d.bytes.begin() + NET_HEADER_SIZE + length);
    } else if (d.Type() == MSG_PACKED_BUNDLE) {
      data.resize(static_cast<size_t>(length));
      EXPECT_EQ(LzDecompress(d.bytes.data() + NET_HEADER_SIZE, static_cast<int32_t>(d.bytes.size()) - NET_HEADER_SIZE,
                             data.data(), length),
                length);
    } else {
      out.push_back(d.bytes);
      continue;
    }
    for (size_t at = 0; at + NET_HEADER_SIZE <= data.size();) {
      const int32_t total = NetGet(data.data() + at, NH_TOTAL_SIZE);
      if (total < NET_HEADER_SIZE) break;
      out.emplace_back(data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at) + total);
      at += static_cast<size_t>(total);
    }
  }
  return out;
}

std::vector<uint8_t> OptionsMessageTo(uint32_t to) {
  for (const std::vector<uint8_t>& m : MessagesTo(to))
    if (NetGet(m.data(), NH_TYPE) == MSG_GAME_OPTIONS) return m;
  return {};
}

class GameOptionsWire : public ::testing::Test {
 protected:
  void SetUp() override {
    gTickCount = 120;
    ResetGameOptions();
  }
  void TearDown() override {
    EndFakeSession();
    ResetGameOptions();
    gTickCount = 0;
  }
};

TEST_F(GameOptionsWire, TheHostSendsTheRowValuesAndSupplySettingsToEveryPlayer) {
  StartFakeSession(3, 0);
  SetGameOption("Heavy_Tanks.", "US_Abrams", 0);  // an eleventh row
  gGameOptions[3].value = 0;
  gGameOptions[9].value = 0;
  gSupplyAmountOption = 2;
  gSupplyDamageOption = 60;
  SendGameOptions();
  FlushOutgoingQueue();
  for (uint32_t to : {2u, 3u}) {
    SCOPED_TRACE(to);
    const std::vector<uint8_t> m = OptionsMessageTo(to);
    const int32_t n = 11;
    ASSERT_EQ(m.size(), static_cast<size_t>(80 + 4 * n));
    EXPECT_EQ(NetGet(m.data(), NH_TOTAL_SIZE), 80 + 4 * n);
    EXPECT_EQ(NetGet(m.data(), NH_TICK), 120);
    EXPECT_EQ(NetGet(m.data(), NH_ORIGIN), 1) << "the host's own id";
    EXPECT_EQ(NetGet(m.data(), NH_PAYLOAD_LENGTH), 4);
    EXPECT_EQ(NetGet(m.data(), NH_RECIPIENT), 0);
    EXPECT_NE(NetGetU32(m.data(), NH_RELIABLE_ID), 0u) << "sent reliably";
    EXPECT_EQ(NetGet(m.data(), 48), n);
    EXPECT_EQ(NetGet(m.data(), 52), 2);
    EXPECT_EQ(NetGet(m.data(), 56), 60);
    for (int32_t i = 0; i < n; ++i)
      EXPECT_EQ(NetGet(m.data(), 60 + 4 * i), i == 3 || i == 9 || i == 10 ? 0 : 1) << "row " << i;
    for (size_t k = static_cast<size_t>(60 + 4 * n); k < m.size(); ++k) EXPECT_EQ(m[k], 0) << "trailing byte " << k;
  }
  // Alone, nothing is sent.
  gFakeNet.sent.clear();
  gNetMode = 0;
  SendGameOptions();
  FlushOutgoingQueue();
  EXPECT_TRUE(gFakeNet.sent.empty());
}

TEST_F(GameOptionsWire, AClientTakesTheOptionsOnlyFromTheHostAndClampsTheSupplySettings) {
  StartFakeSession(3, 0);
  gGameOptions[2].value = 0;
  gSupplyAmountOption = 1;
  gSupplyDamageOption = 30;
  SendGameOptions();
  FlushOutgoingQueue();
  const std::vector<uint8_t> sent = OptionsMessageTo(2);
  ASSERT_FALSE(sent.empty());
  EndFakeSession();

  StartFakeSession(3, 1);  // this machine is player 2, the host is 1
  ResetGameOptions();
  uint32_t reliable = NetGetU32(sent.data(), NH_RELIABLE_ID);
  // A copy of the host's message changed as the test says, with its own id.
  auto copy = [&](uint32_t origin, int32_t amount, int32_t damage, int32_t row0) {
    std::vector<uint8_t> m = sent;
    NetPut(m.data(), NH_ORIGIN, origin);
    NetPut(m.data(), NH_RELIABLE_ID, ++reliable);
    NetPutI(m.data(), 52, amount);
    NetPutI(m.data(), 56, damage);
    NetPutI(m.data(), 60, row0);
    return m;
  };
  Deliver(1, sent);
  PollNetworkMessages();
  EXPECT_EQ(gGameOptions[2].value, 0);
  EXPECT_EQ(gSupplyAmountOption, 1);
  EXPECT_EQ(gSupplyDamageOption, 30);
  EXPECT_EQ(IsUnitClassEnabled("Boat", RESOURCE_SEA), 0);
  // Settings out of range arrive clamped: no supply damage turns to healing.
  Deliver(1, copy(1, 99, 1000, 1));
  PollNetworkMessages();
  EXPECT_EQ(gSupplyAmountOption, SUPPLY_AMOUNT_MAX);
  EXPECT_EQ(gSupplyDamageOption, SUPPLY_DAMAGE_MAX);
  Deliver(1, copy(1, -4, -7, 1));
  PollNetworkMessages();
  EXPECT_EQ(gSupplyAmountOption, 0);
  EXPECT_EQ(gSupplyDamageOption, 0);
  // Another client's options, relayed by the host or sent straight, and a
  // client posing as the host: none of them changes a row.
  Deliver(1, copy(3, 4, 100, 0));
  Deliver(3, copy(3, 4, 100, 0));
  Deliver(3, copy(1, 4, 100, 0));
  PollNetworkMessages();
  EXPECT_EQ(gGameOptions[0].value, 1);
  EXPECT_EQ(gSupplyAmountOption, 0);
  EXPECT_EQ(gSupplyDamageOption, 0);
}

}  // namespace
