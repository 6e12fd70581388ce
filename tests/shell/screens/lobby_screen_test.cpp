// The lobby screen driven through the input path: the name edit over the own
// player line, the host's game options and mission list (a joining machine's
// only show them), the address prompt of a join, and the notices of a
// release and of a lost connection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "net/fake_net.h"
#include "art/lobby_art_writer.h"
#include "mission/mission_header.h"
#include "mission/mission_list.h"
#include "mission/mission_loading.h"
#include "mission/parse_context.h"
#include "platform/graphics/cammo.h"
#include "net/chat_line.h"
#include "net/lobby_state.h"
#include "net/net_services.h"
#include "net/net_session.h"
#include "net/net_wire.h"
#include "os/os_net.h"
#include "platform/input.h"
#include "platform/command_line.h"
#include "platform/graphics/blitters.h"
#include "platform/text/fonts.h"
#include "platform/graphics/render_target.h"
#include "sample/sample_front_end.h"
#include "sample/sample_skirmish.h"
#include "shell/game_options.h"
#include "shell/screens/lobby.h"
#include "shell/screens/screens.h"
#include "shell/shell_fixture.h"
#include "formats/sprite_writers.h"

namespace {

using namespace shell_test;

std::vector<std::string>& Panels() {
  static std::vector<std::string> panels;
  return panels;
}
void KeepPanels(const char* kind, const char* text) {
  if (std::strcmp(kind, "panel") == 0) Panels().push_back(text != nullptr ? text : "");
}

bool SentHolding(const char* text) {
  for (const FakeDatagram& d : gFakeNet.sent) {
    std::string bytes(d.bytes.begin(), d.bytes.end());
    if (bytes.find(text) != std::string::npos) return true;
  }
  return false;
}

class LobbyScreen : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    std::string error;
    ASSERT_TRUE(WriteSampleSkirmish(folder.str(), &error)) << error;
    ASSERT_TRUE(WriteSampleFrontEnd(folder.str(), &error)) << error;
    ASSERT_TRUE(WriteSpriteSamples(folder.str(), &error)) << error;
    ASSERT_TRUE(WriteLobbyArt(folder.str(), &error)) << error;
    OsForgetFolderListings();
    // The built-in sheet in the lobby's font slots, so that texts have widths.
    LoadFontLookup();
    for (int32_t slot : {4, 5, 10, 12}) ASSERT_NE(LoadFont(slot, nullptr), nullptr);
    Panels().clear();
    gPopupHook = KeepPanels;
    ClearChat();
  }
  void TearDown() override {
    gPopupHook = nullptr;
    FreeAllFonts();
    FreeOptionsPanelImages();
    FreeMissionList();
    FreeLobbyImages();
    EndFakeSession();
    gSessionOption = 0;
    gNetHost = 0;
    std::memset(gNetAddress, 0, sizeof gNetAddress);
    std::memset(gPlayerName, 0, sizeof gPlayerName);
    ShellTest::TearDown();
  }
  // A lobby of two on the fake transport, this machine in the slot, the
  // server's record naming mission 50, the panels loaded as joining and
  // hosting load them.
  void StartLobby(int32_t localSlot) {
    StartFakeSession(2, localSlot);
    gNetHost = localSlot == 0 ? 1 : 0;
    std::snprintf(gPlayerNames[0], NET_PLAYER_NAME_SIZE, "Host");
    std::snprintf(gPlayerNames[1], NET_PLAYER_NAME_SIZE, "P2");
    gNetPlayers[0].mission = SAMPLE_SKIRMISH_FIRST;
    gSelectedMission = SAMPLE_SKIRMISH_FIRST;
    ResetGameOptions();
    LoadOptionsPanelImages(LOBBY_OPTIONS_W, LOBBY_OPTIONS_H);
    LoadMissionList(LOBBY_MISSIONS_W, LOBBY_MISSIONS_H);
    LoadLobbyImages();
    gLobbyCountdown = -1;
    gLobbyStarting = 0;
    gLobbyNameEdit = 0;
  }
  // Escape at the pump: the lobby is left, and the loop returns.
  int32_t RunUntilEscape(uint32_t pump) {
    Press(pump, VK_ESCAPE);
    return RunLobbyLoop();
  }
};

TEST_F(LobbyScreen, AClickOnTheOwnLineAsksANameThatEveryoneIsTold) {
  StartLobby(0);
  ClickAt(4, 560, 497);
  Press(12, 'B');
  Press(16, 'O');
  Press(20, 'B');
  Press(26, VK_RETURN);
  EXPECT_EQ(RunUntilEscape(40), 0);
  EXPECT_STREQ(gPlayerNames[0], "bob");
  EXPECT_STREQ(gPlayerName, "bob");
  EXPECT_NE(std::string(gSessionName).find("bob"), std::string::npos) << "the host's session takes the name";
  EXPECT_TRUE(SentHolding("bob")) << "the other players are told";
  EXPECT_EQ(gChatEntryLength, 0) << "the typed keys do not reach the chat line";
}

TEST_F(LobbyScreen, ANameIsRefusedWhenBlankOrAnotherPlayers) {
  StartLobby(1);
  const struct {
    const char* name;
    bool taken;
  } cases[] = {{"", false}, {" lead", false}, {"Host", false}, {"Ann", true}, {"Ann", true}};
  for (const auto& c : cases) {
    EXPECT_EQ(RenameOwnPlayer(c.name), c.taken) << '"' << c.name << '"';
    EXPECT_STREQ(gPlayerNames[1], c.taken ? c.name : "P2") << c.name;
  }
  EXPECT_STREQ(gPlayerNames[0], "Host");
}

TEST_F(LobbyScreen, TheHostsOptionClickGoesToThePlayersAJoinersChangesNothing) {
  for (int32_t local : {0, 1}) {
    StartLobby(local);
    const int32_t before = gGameOptions[0].value;
    ClickAt(4, 320, 195);  // the first row of the options panel
    EXPECT_EQ(RunUntilEscape(12), 0) << local;
    bool options = CountSent(MSG_GAME_OPTIONS) > 0;
    if (local == 0) {
      EXPECT_NE(gGameOptions[0].value, before);
      EXPECT_TRUE(options) << "the host sends its options";
    } else {
      EXPECT_EQ(gGameOptions[0].value, before);
      EXPECT_FALSE(options);
    }
    FreeOptionsPanelImages();
    FreeMissionList();
    FreeLobbyImages();
  }
}

TEST_F(LobbyScreen, TheHostPicksANetworkMissionAndACampaignMissionJoinsTheList) {
  StartLobby(0);
  // The second listed mission: row 1 of the list at (248, 75).
  ClickAt(4, 320, 75 + 4 + MISSION_LIST_ROW + 8);
  EXPECT_EQ(RunUntilEscape(12), 0);
  EXPECT_EQ(gNetPlayers[0].mission, SAMPLE_SKIRMISH_FIRST + 1);
  EXPECT_EQ(gSelectedMission, SAMPLE_SKIRMISH_FIRST + 1);
  // A game started with -M1 plays mission 0: it heads the list.
  WriteFile("data/missions/miss00.mis", {'M', 'I', 'S', 'S', 'I', 'O', 'N', '_', 'D', 'E', 'S', 'C', ' ', '"',
                                         'C', 'a', 'm', 'p', '"', '\r', '\n'});
  StartLobby(1);
  gNetPlayers[0].mission = 0;
  PumpMessages();
  DrawLobbyScreen(0);
  ASSERT_GE(gMissionListCount, 3);
  EXPECT_EQ(gMissionList[0].mission, 0);
  EXPECT_STREQ(gMissionList[0].name, "Camp");
  EXPECT_EQ(gMissionList[1].mission, SAMPLE_SKIRMISH_FIRST);
  EXPECT_EQ(gNetPlayers[0].mission, 0) << "a joining machine only follows";
}

TEST_F(LobbyScreen, TheAddressPromptTakesAnAddressSearchesOnEmptyAndEndsOnEscape) {
  setenv("DOVRAK_NET_PORT", "47991", 1);
  setenv("DOVRAK_NET_SEARCH_ADDRESS", "127.255.255.255", 1);
  // Escape: no join, back to the menus, the address as it was.
  Press(8, VK_ESCAPE);
  EXPECT_EQ(StartNetworkGame(0), 0);
  EXPECT_EQ(gPageResult, 2);
  EXPECT_EQ(gNetMode, 0);
  EXPECT_STREQ(gNetAddress, "");
  // A typed address is the one joined; nobody answers there, and Escape
  // leaves the session list.
  const char* typed = "127.0.0.9";
  uint32_t pump = 8;
  for (const char* c = typed; *c != 0; ++c, pump += 4) Press(pump, *c == '.' ? VK_OEM_PERIOD : *c);
  Press(pump, VK_RETURN);
  Press(pump + 12, VK_ESCAPE);
  EXPECT_EQ(StartNetworkGame(0), 0);
  EXPECT_STREQ(gNetAddress, typed);
  EXPECT_EQ(gPageResult, 2);
  // The next join asks again, and Return on the empty line searches the
  // local network.
  Press(8, VK_RETURN);
  Press(24, VK_ESCAPE);
  EXPECT_EQ(StartNetworkGame(0), 0);
  EXPECT_STREQ(gNetAddress, "") << "an empty address is the local search";
  unsetenv("DOVRAK_NET_PORT");
  unsetenv("DOVRAK_NET_SEARCH_ADDRESS");
}

// Up to 16 sessions are listed, with "Exit Without Selection" under the
// last; a click on a row answers that row, on the exit line none. Games that
// cannot be joined leave no empty rows behind, so no click can reach a
// session that is not there.
TEST_F(LobbyScreen, TheSessionListShowsSixteenAndNoRowWithoutASession) {
  struct Case {
    const char* what;
    int32_t answered;        // hosts that answered (the first 16 are kept)
    int32_t unjoinable[3];   // kept answers that are under way or of another version (-1 none)
    int32_t count, listed;   // gSessionCount, rows holding a name
  };
  const Case cases[] = {
      {"twenty joinable hosts", 20, {-1, -1, -1}, 20, 16},
      {"sixteen exactly", 16, {-1, -1, -1}, 16, 16},
      {"twenty, three of the kept not joinable", 20, {2, 7, 15}, 13, 13},
      {"five, one under way", 5, {0, -1, -1}, 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OsNetSession found[SESSION_LIST_LIMIT] = {};
    for (int32_t k = 0; k < SESSION_LIST_LIMIT; ++k) {
      found[k].address = 0x7F000001u;
      found[k].port = static_cast<uint16_t>(40000 + k);
      found[k].version = OS_NET_PROTOCOL_VERSION;
      std::snprintf(found[k].hostName, sizeof found[k].hostName, "H%d", k);
    }
    for (int32_t u : c.unjoinable) {
      if (u < 0) continue;
      if (u % 2 == 0) found[u].started = 1; else found[u].version = OS_NET_PROTOCOL_VERSION + 1;
    }
    // Stale names from an earlier search must never show through.
    for (auto& name : gSessionNames) std::snprintf(name, SESSION_NAME_SIZE, "stale");
    ListSessionAnswers(found, c.answered);
    EXPECT_EQ(gSessionCount, c.count);
    int32_t next = 0;
    for (int32_t row = 0; row < c.listed; ++row, ++next) {
      while (std::find(std::begin(c.unjoinable), std::end(c.unjoinable), next) != std::end(c.unjoinable)) ++next;
      std::string name = gSessionNames[row];
      EXPECT_NE(name.find("H" + std::to_string(next)), std::string::npos) << "row " << row << ": " << name;
    }
    // A click on every row the screen draws, and one below the exit line.
    ImageRecord background{};
    for (int32_t row = 0; row <= c.listed + 1; ++row) {
      int32_t chosen = -1;
      ClickAt(2, 500, 184 + 32 * row + 12);
      for (int32_t pass = 0; pass < 12 && chosen < 0; ++pass) {
        PumpMessages();
        DrawSessionList(&background, &chosen);
      }
      if (row < c.listed)
        EXPECT_EQ(chosen, row);
      else if (row == c.listed)
        EXPECT_EQ(chosen, SESSION_LIST_LIMIT) << "the exit line";
      else
        EXPECT_EQ(chosen, -1) << "below the list";
      for (int32_t pass = 0; pass < 4; ++pass) PumpMessages();
    }
  }
  gSessionCount = 0;
}

TEST_F(LobbyScreen, AReleaseSaysSoUnlessTheConnectionWasLost) {
  StartFakeSession(3, 1);
  ReleaseNetwork();
  ASSERT_FALSE(Panels().empty());
  EXPECT_EQ(Panels().front(), "Releasing Network Connections:");
  EXPECT_EQ(gNetMode, 0);
  Panels().clear();
  StartFakeSession(3, 1);
  HandlePlayerLeft(1);  // this machine was dropped
  ASSERT_EQ(Panels().size(), 1u) << "one notice, not the release's own as well";
  EXPECT_EQ(Panels().front(), "Connection Lost.\nReleasing Network Connections:");
  EXPECT_EQ(gNetMode, 0);
  EXPECT_EQ(gPlayerIds[1], 0);
}

TEST_F(LobbyScreen, EachPlayersCamouflageAndSideAreLoadedForItsSlot) {
  StartFakeSession(3, 1);
  const int32_t camouflage[3] = {2, 4, 0}, side[3] = {0, 1, 0};
  for (int32_t k = 0; k < 3; ++k) {
    gNetPlayers[k].camouflage = camouflage[k];
    gNetPlayers[k].faction = side[k];
  }
  char path[MISSION_PATH_SIZE];
  MissionFilePath(SAMPLE_SKIRMISH_FIRST, "mis", path);
  std::snprintf(gMissionPath, MISSION_TEXT_SIZE, "%s", path);
  ApplyPlayerCamouflage();
  EXPECT_STREQ(gCammoImageNames[0], "data\\models\\cammo8.tga");
  EXPECT_STREQ(gCammoImageNames[1], "data\\models\\cammo9.tga");
  EXPECT_STREQ(gCammoAlphaImageNames[1], "data\\models\\cammo9a.tga");
  EXPECT_STREQ(gCammoImageNames[2], "data\\models\\cammo7.tga");
  EXPECT_STREQ(gMissionPath, path);
  EXPECT_EQ(gParsePlayer, 0) << "the passes leave the parser as they found it";
  EXPECT_EQ(gParseSide, 0);
}

TEST_F(LobbyScreen, OverAMissionEnterOpensTheChatLineItsBoxAndSendsTheLine) {
  StartFakeSession(2, 0);
  std::snprintf(gPlayerNames[0], NET_PLAYER_NAME_SIZE, "Host");
  gChatInMission = 1;
  gChatViewWidth = 800;
  gChatViewHeight = 582;
  gChatPanelSlide = 0;
  const uint16_t grass = MakePixel(8, 20, 8);
  SetClipRect(0, 0, 800, 600);
  // Closed, the line draws nothing and letters are not its own.
  Press(2, 'G');
  for (int32_t i = 0; i < 6; ++i) PumpMessages();
  FillRectColour(0, 0, 800, 600, grass);
  UpdateChatPanel(1, 2);
  const int32_t x = 800 / 2 - 286 + 20, y = 582 - 260 + 20;
  RenderTarget& t = gRenderTarget;
  auto at = [&](int32_t px, int32_t py) { return t.pixels[static_cast<size_t>(py) * t.pitch + px]; };
  EXPECT_EQ(at(x, y), grass);
  EXPECT_EQ(gChatLineOpen, 0);
  EXPECT_EQ(gChatEntryLength, 0);
  // Enter opens it; the letters go into the entry; the box darkens the view.
  Press(2, VK_RETURN);
  Press(6, 'G');
  Press(10, 'O');
  for (int32_t i = 0; i < 16; ++i) PumpMessages();
  FillRectColour(0, 0, 800, 600, grass);
  UpdateChatPanel(1, 2);
  EXPECT_EQ(gChatLineOpen, 1);
  EXPECT_STREQ(gChatEntry, "go");
  EXPECT_NE(at(x, y), grass) << "the box is drawn at its place over the view";
  EXPECT_NE(at(x, 582 - 260 + 82 + 6), grass) << "and the entry line under it";
  Press(2, VK_RETURN);
  for (int32_t i = 0; i < 6; ++i) PumpMessages();
  UpdateChatPanel(1, 2);
  EXPECT_STREQ(gChatHistory[0], "go");
  EXPECT_EQ(gChatSenders[0], gLocalPlayerId);
  EXPECT_TRUE(SentHolding("go"));
  gChatInMission = 0;
}

TEST(MissionOpponent, PlaysUnlessThePlayersTookBothSides) {
  const struct {
    int32_t players;
    int32_t sides[4];
    int32_t emptySlot;  // a slot whose record is empty, -1 none
    int32_t plays;
  } cases[] = {
      {2, {0, 0}, -1, 1},    {2, {1, 1}, -1, 1}, {2, {0, 1}, -1, 0},
      {4, {0, 0, 0, 1}, -1, 0}, {3, {0, 0, 1}, 2, 1},
  };
  for (const auto& c : cases) {
    StartFakeSession(c.players, 0);
    for (int32_t k = 0; k < c.players; ++k) gNetPlayers[k].faction = c.sides[k];
    if (c.emptySlot >= 0) gNetPlayers[c.emptySlot].state = RECORD_EMPTY;
    EXPECT_EQ(MissionOpponentPlays(), c.plays) << c.players << " players, case " << (&c - cases);
  }
  EndFakeSession();
}

}  // namespace
