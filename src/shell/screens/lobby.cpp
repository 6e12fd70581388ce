// Hosting and joining a network session, the session list, the lobby loop
// and the start of a network game.
#include "lobby.h"

#include <cstdio>
#include <cstring>

#include "mission/mission_list.h"
#include "mission/mission_loading.h"
#include "mission/shell_services.h"
#include "net/chat_line.h"
#include "net/lobby_state.h"
#include "net/net_lists.h"
#include "net/net_messages.h"
#include "net/net_migration.h"
#include "net/net_receive.h"
#include "net/net_send.h"
#include "net/net_services.h"
#include "net/net_session.h"
#include "net/net_transport.h"
#include "net/net_wire.h"
#include "os/os_env.h"
#include "os/os_events.h"
#include "os/os_net.h"
#include "platform/graphics/blitters.h"
#include "platform/command_line.h"
#include "platform/cpu_speed.h"
#include "platform/display.h"
#include "platform/text/fonts.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/text/messages.h"
#include "platform/sound/music.h"
#include "platform/program_exit.h"
#include "platform/graphics/targa.h"
#include "platform/trace.h"
#include "shell/game_options.h"
#include "loading_screen.h"
#include "shell/pages/page_media.h"
#include "popups.h"
#include "screens.h"
#include "shell/settings.h"
#include "shell/shell_globals.h"
#include "shell/text_line.h"
#include "world/world_tick.h"

char gSessionName[SESSION_NAME_SIZE] = "Dovrak";
char gSessionNames[SESSION_LIST_LIMIT][SESSION_NAME_SIZE];
int32_t gSessionCount = 0;
int32_t gLobbyCountdown = -1;
int32_t gLobbyStarting = 0;
int32_t gLobbyNameEdit = 0;

namespace {

constexpr uint32_t kTickEveryMs = 1000;
constexpr uint32_t kProbeEveryMs = 1000;
constexpr uint32_t kAddressesEveryMs = 3000;
constexpr uint32_t kSearchEveryMs = 2000;
constexpr uint32_t kUnattendedSearchMs = 20000;
constexpr int32_t kListX1 = 344, kListX2 = 692, kListTop = 184, kListRow = 32;

const char* const kNoConnection = "No Connection Established.\nWould you like to try again?";

int32_t sAddressTyped = 0;
// Why the host at the address cannot be joined, when it said so.
char sSearchRefusal[120];

bool NetworkAvailable() { return OsGetEnvInt("DOVRAK_NET_NO_TCPIP", 0) == 0; }

void CopyText(char* out, size_t size, const char* in) {
  size_t n = strnlen(in, size - 1);
  std::memcpy(out, in, n);
  out[n] = 0;
}

void SetOwnCpuFigure() {
  int32_t s = GetOwnSlot();
  if (s >= MAX_NET_PLAYERS) return;
  uint32_t figure = static_cast<uint32_t>(static_cast<int64_t>(gCpuScore)) & 0xFFFFFFu;
  gNetPlayers[s].cpu = figure | NET_VERSION_INDEX << 24;
}

void Fail(const char* why) {
  std::fprintf(stderr, "dovrak: %s\n", why);
  TraceEvent("network-start refused: %s", why);
}

// A refusal the player must read; an unattended machine only logs it.
void TellRefusal(const char* text) {
  Fail(text);
  if (gSessionOption == 0) ShowPopupMessage(text);
}

void LeaveLobbyResources() {
  FreeOptionsPanelImages();
  FreeMissionList();
  FreeLobbyImages();
  FreeCamouflageTextures();
}

// Leaving the lobby: back to the menus (with -S the program ends).
int32_t LeaveLobby() {
  if (gSessionOption != 0) QuitProgram();
  ReleaseNetwork();
  gNetMode = 0;
  gPageResult = 2;
  LeaveLobbyResources();
  TraceEvent("lobby left");
  return 0;
}

// No network to play on: the players are told, and the menus come back.
int32_t NoNetwork() {
  ShowPopupMessage(LookUpMessage("TCP/IP Support is Not Available.\nPlease check your network connections.", 0));
  TraceEvent("network-start refused: no TCP/IP");
  gNetMode = 0;
  gPageResult = 2;
  return 0;
}

void CommonPreparation() {
  PrepareNetworkSession(gNetKeepSession);
  gUnitStateRate = 10;
  gBundleBudget = 1600;
  ResetBandwidthSamples();
  if (gNetKeepSession == 0) ClearPlayerAddresses();
  LoadCamouflageTextures();
  LoadLobbyImages();
  gLobbyCountdown = -1;
  gLobbyStarting = 0;
}

// The host's game options and the missions 50-99 the host chooses from.
void LoadLobbyPanels() {
  ResetGameOptions();
  LoadOptionsPanelImages(LOBBY_OPTIONS_W, LOBBY_OPTIONS_H);
  LoadMissionList(LOBBY_MISSIONS_W, LOBBY_MISSIONS_H);
}

void DefaultName(char* name, size_t size, int32_t slot, int32_t limit) {
  if (static_cast<signed char>(name[0]) < limit) std::snprintf(name, size, "Player #%d", slot + 1);
}

// The start of the game: everyone passes the lobby's barrier together.
void StartGame() {
  CopyText(gSettings.playerName, sizeof gSettings.playerName, gPlayerName);
  // Unattended machines may share one installation: a failed save would
  // stop this one at a popup while the others start.
  if (gSessionOption == 0) SaveSettingsFile();
  gTickCount = 0;
  int32_t own = GetOwnSlot();
  int32_t server = FindPlayerSlot(gServerPlayerId);
  int32_t mission = server < MAX_NET_PLAYERS ? gNetPlayers[server].mission : gSelectedMission;
  if (!IsNetServer() && own < MAX_NET_PLAYERS && gNetPlayers[own].state == RECORD_PLAYING)
    mission = gNetPlayers[own].mission;
  if (!HaveMission(mission)) mission = gSelectedMission;
  gSelectedMission = mission;
  gMissionNumber = mission + 1;
  gCurrentMission = mission;
  gNetUnitCap = gLobbyUnitCap;
  if (IsNetServer()) {
    int32_t starting = 0;
    if (own < MAX_NET_PLAYERS) gNetPlayers[own].phase = 0;
    for (int32_t s = 0; s < MAX_NET_PLAYERS; ++s) {
      if (gPlayerIds[s] == 0 || gNetPlayers[s].state < RECORD_READY) continue;
      gNetPlayers[s].state = RECORD_PLAYING;
      gNetPlayers[s].mission = mission;
      gNetPlayers[s].phase = 0;
      ++starting;
    }
    // Nobody joins a game under way.
    OsNetSetSessionLimit(starting, true);
    SendLobbyState();
    SendQueuedMessages();
    ChooseBandwidthBudget();
    SendBandwidthSettings();
    SendQueuedMessages();
  }
  TraceEvent("lobby start mission %d players %d", mission, CountPresentPlayers());
  gTickCount = 2;
  SendQueuedMessages();
  WaitForPhase(2);
  LeaveLobbyResources();
  gTickCount = 0;
}

// The sessions found, in the order of the list (address and port are a
// session's identity).
OsNetSession sSessions[SESSION_LIST_LIMIT];

void NameSession(int32_t k, const char* host) {
  std::snprintf(gSessionNames[k], SESSION_NAME_SIZE, "%s%s", LookUpMessage("Dovrak With Host: ", 0), host);
}

// The session at the typed address; the session layer answers for one host
// per address.
void SearchAtAddress(const char* address) {
  gSessionCount = 0;
  int32_t members = 0;
  char error[120] = {};
  char host[OS_NET_NAME_SIZE] = {};
  if (!OsNetDiscover(address, SessionPort(), 300, &members, error, sizeof error, host)) {
    if (std::strstr(error, "in progress") != nullptr || std::strstr(error, "version") != nullptr)
      CopyText(sSearchRefusal, sizeof sSearchRefusal, error);
    return;
  }
  sSessions[0] = OsNetSession{};
  CopyText(sSessions[0].hostName, sizeof sSessions[0].hostName, host);
  NameSession(0, host);
  gSessionCount = 1;
}

void SearchLocalNetwork() {
  OsNetSession found[SESSION_LIST_LIMIT];
  int32_t answered = OsNetSearch(SessionPort(), 300, found, SESSION_LIST_LIMIT);
  ListSessionAnswers(found, answered);
}

void SearchSessions(const char* address) {
  if (address[0] == 0)
    SearchLocalNetwork();
  else
    SearchAtAddress(address);
  TraceEvent("session search %s found %d", address[0] != 0 ? address : "LAN", gSessionCount);
}

// The prompt of a join: true with gNetAddress set (empty: search the local
// network), false when Escape ended it.
bool PromptForAddress() {
  StopMenuMusic();
  ClearBackBuffer();
  DrawLobbyBackground();
  FillRectColour(228, 196, 344, 112, MakePixel(3, 4, 6));
  DrawBracketFrame(228, 196, 344, 112, 200, 190, 60);
  SetTextShading(0);
  SetFont(4, 232, 200, 60);
  DrawTextAt(LookUpMessage("Type in the host's IP address\nor press return to automatically\nsearch your local network.", 0),
             244, 220);
  FillRectColour(380, 270, 138, 20, MakePixel(1, 1, 2));
  PresentFrame();
  FlushKeyPresses();
  char typed[ADDRESS_PROMPT_LENGTH] = {};
  SetFont(4, 240, 240, 240);
  char* entry = PromptTextLine(384, 285, 130, 16, typed, ADDRESS_PROMPT_LENGTH);
  // The prompt answers nothing both for Return on an empty line and for
  // Escape; the key press queue tells them apart.
  bool escaped = false;
  for (uint32_t key = GetNextKeyPress(); key != 0; key = GetNextKeyPress()) escaped = escaped || key == VK_ESCAPE;
  if (entry == nullptr && escaped) return false;
  CopyText(gNetAddress, sizeof gNetAddress, entry != nullptr ? entry : "");
  sAddressTyped = 1;
  TraceEvent("join address \"%s\"", gNetAddress);
  return true;
}

}  // namespace

void DrawSessionList(ImageRecord* background, int32_t* chosen) {
  ClearBackBuffer();
  if (background->pixels != nullptr) BlitImage(background, 0, 0);
  int32_t n = gSessionCount < SESSION_LIST_LIMIT ? gSessionCount : SESSION_LIST_LIMIT;
  SetFont(4, 240, 240, 240);
  for (int32_t k = 0; k <= n; ++k) {
    int32_t y = kListTop + kListRow * k;
    bool over = IsMouseInRect(kListX1, y, kListX2, y + 24) != 0;
    bool click = IsMouseClickInRect(kListX1, y, kListX2, y + 24, MOUSE_LEFT) != 0;
    if (click)
      SetFont(4, 240, 100, 100);
    else if (over)
      SetFont(4, 100, 240, 100);
    else
      SetFont(4, 240, 240, 240);
    DrawTextAt(k < n ? gSessionNames[k] : LookUpMessage("Exit Without Selection", 0), 392, y + 16);
    if (click) *chosen = k < n ? k : SESSION_LIST_LIMIT;
  }
  PresentFrame();
}

namespace {

// The login: the host's lobby state must name this machine.
bool WaitForLogin() {
  int32_t passes = 0;
  for (;;) {
    PumpMessages();
    PollNetworkMessages();
    ResendUnackedMessages();
    if (gLobbyStateReceived != 0) SendQueuedMessages();
    int32_t own = GetOwnSlot();
    if (gLobbyStateReceived != 0 && own < MAX_NET_PLAYERS && gNetPlayers[own].state != RECORD_EMPTY) return true;
    if (gNetMode == 0) return false;
    // The loading screen's strip takes a few hundred frames; it is shown
    // again only every ten seconds or so, so that a slow login does not
    // run the frame count far ahead of the lobby's.
    if (passes % 300 == 0) ShowLoadingScreenNet(LookUpMessage("Waiting For Login:", 0));
    NetIdleWait(LOBBY_PASS_MS);
    if (++passes % LOBBY_LOGIN_PASSES == 0 && !AskYesNo(kNoConnection)) return false;
  }
}

void ToggleReady() {
  int32_t own = GetOwnSlot();
  if (own >= MAX_NET_PLAYERS) return;
  PlaySelectionSound();
  if (gLobbyCountdown < 0) {
    gNetPlayers[own].state = RECORD_READY;
    gLobbyCountdown = LOBBY_COUNTDOWN_PASSES;
  } else {
    gNetPlayers[own].state = RECORD_JOINED;
    gLobbyCountdown = -1;
  }
  TraceEvent("lobby ready %d frame %u", gNetPlayers[own].state == RECORD_READY ? 1 : 0, OsGetFullPumpCount());
  if (IsNetServer()) {
    SendLobbyState();
    SendQueuedMessages();
  } else {
    SendOwnPlayerRecord();
    SendQueuedMessages();
  }
}

void StepCountdown() {
  if (gLobbyCountdown < 0) return;
  if (CountPresentPlayers() < 2) {
    gLobbyCountdown = -1;
    return;
  }
  if (AllPlayersReady() == 0) return;
  if (gLobbyCountdown > 0) --gLobbyCountdown;
  if (gLobbyCountdown == 0) gLobbyStarting = 1;
}

// Whether this machine may start: the host when its countdown ended; a
// client when the server has marked it playing, or has gone to the start
// barrier already (its marking may have been lost on the way).
bool MayStart() {
  if (gLobbyStarting == 0) {
    if (IsNetServer()) return false;
    int32_t server = FindPlayerSlot(gServerPlayerId);
    int32_t own = GetOwnSlot();
    return server < MAX_NET_PLAYERS && own < MAX_NET_PLAYERS && gNetPlayers[server].phase >= 2 &&
           gNetPlayers[own].state >= RECORD_READY;
  }
  if (gNetHost == 1 || IsNetServer()) return true;
  int32_t own = GetOwnSlot();
  return own < MAX_NET_PLAYERS && gNetPlayers[own].state == RECORD_PLAYING;
}

void EditOwnName() {
  char text[LOBBY_NAME_LENGTH] = {};
  SetTextShading(0);
  SetFont(10, 220, 160, 160);
  PromptTextLine(LOBBY_NAME_X, LOBBY_NAME_Y, 130, 16, text, LOBBY_NAME_LENGTH);
  // The typed keys are the prompt's, not the chat line's.
  FlushKeyPresses();
  RenameOwnPlayer(text);
}

}  // namespace

bool RenameOwnPlayer(const char* name) {
  int32_t own = GetOwnSlot();
  if (own >= MAX_NET_PLAYERS || name == nullptr || static_cast<unsigned char>(name[0]) <= 32) return false;
  // Names stay apart: a private line finds its player by name.
  int32_t holder = FindPlayerSlot(FindPlayerIdByName(name));
  if (holder < MAX_NET_PLAYERS && holder != own) return false;
  CopyText(gPlayerNames[own], NET_PLAYER_NAME_SIZE, name);
  CopyText(gPlayerName, sizeof gPlayerName, name);
  TraceEvent("lobby name %s", gPlayerNames[own]);
  SendPlayerNameMessage(own);
  SendQueuedMessages();
  OsNetSetMemberName(static_cast<uint32_t>(gLocalPlayerId), gPlayerName);
  if (gNetHost == 1)
    std::snprintf(gSessionName, sizeof gSessionName, "%s%s", LookUpMessage("Dovrak With Host: ", 0), gPlayerName);
  return true;
}

void ShowNetworkNotice(const char* text) {
  if (text != nullptr) {
    ShowMessagePanel(LookUpMessage(text, 0), 1);
    TraceEvent("network notice %s", text);
  } else {
    gMessagePanelState = PANEL_NONE;
  }
  PresentFrame();
}

int32_t StartNetworkGame(int32_t host) {
  for (int32_t i = 0; i < 3; ++i) PumpMessages();
  TraceEvent("network-start %d", host);
  if (host != 1) return JoinNetworkGame();
  gSelectedMission = gCurrentMission;
  DefaultName(gPlayerName, sizeof gPlayerName, 0, 33);
  CopyText(gPlayerNames[0], NET_PLAYER_NAME_SIZE, gPlayerName);
  std::snprintf(gSessionName, sizeof gSessionName, "%s%s", LookUpMessage("Dovrak With Host: ", 0), gPlayerName);
  return HostNetworkGame();
}

int32_t HostNetworkGame() {
  if (!NetworkAvailable()) return NoNetwork();
  CommonPreparation();
  StopMenuMusic();
  if (gNetKeepSession == 0) {
    if (gSessionOption != 0)
      ShowLoadingScreenNet(LookUpMessage("Establishing Network Connections:", 0));
    else
      ShowMessagePanel(LookUpMessage("Initializing Network Connections:", 0), 1);
    uint32_t id = 0;
    if (!OsNetHost(SessionPort(), gPlayerName, &id)) {
      Fail("no session could be hosted on the UDP port");
      ReleaseNetwork();
      gPageResult = 2;
      LeaveLobbyResources();
      return 0;
    }
    gLocalPlayerId = static_cast<int32_t>(id);
    gPlayerIds[0] = gLocalPlayerId;
    gNetPlayers[0] = NetPlayer{};
    gNetPlayers[0].state = RECORD_JOINED;
    gNetPlayers[0].startPosition = 1;
    CopyText(gPlayerNames[0], NET_PLAYER_NAME_SIZE, gPlayerName);
  } else {
    PollNetworkMessages();
    for (int32_t s = 0; s < MAX_NET_PLAYERS; ++s)
      if (gPlayerIds[s] != 0) gNetPlayers[s].state = RECORD_JOINED;
    OsNetSetSessionLimit(OS_NET_MAX_PLAYERS, false);
  }
  gLobbyStateReceived = 1;
  LoadLobbyPanels();
  // An unattended game plays the mission of its -M option; a host from the
  // menus starts at the first of the network missions.
  bool keep = HaveMission(gSelectedMission) && (gSessionOption != 0 || IsMissionListed(gSelectedMission));
  if (gMissionListCount > 0 && !keep) gSelectedMission = gMissionList[0].mission;
  gNetMode = 1;
  gNetHost = 1;
  gServerPlayerId = gLocalPlayerId;
  gNetPlayers[GetOwnSlot() < MAX_NET_PLAYERS ? GetOwnSlot() : 0].mission = gSelectedMission;
  SetOwnCpuFigure();
  FetchPlayerAddress(gLocalPlayerId);
  gNetKeepSession = 0;
  CountPresentPlayers();
  TraceEvent("lobby hosting %s frame %u", gSessionName, OsGetFullPumpCount());
  return RunLobbyLoop();
}

int32_t ChooseNetworkSession() {
  ImageRecord background{};
  LoadTarga("data\\idc\\tgas\\backbl.tga", &background);
  const char* address = gNetAddress;
  int32_t chosen = -1;
  uint32_t start = NetNow();
  uint32_t lastSearch = start - kSearchEveryMs;
  int32_t searches = 0;
  sSearchRefusal[0] = 0;
  while (chosen < 0) {
    uint32_t now = NetNow();
    if (now - lastSearch >= kSearchEveryMs) {
      lastSearch = now;
      SearchSessions(address);
      ++searches;
      if (sSearchRefusal[0] != 0) {
        char text[300];
        std::snprintf(text, sizeof text, "The session at %s cannot be joined:\n%s", address, sSearchRefusal);
        TellRefusal(text);
        chosen = SESSION_LIST_LIMIT;
        break;
      }
      if (gSessionOption == 0 && searches > 1 && gSessionCount == 0 && !AskYesNo(kNoConnection))
        chosen = SESSION_LIST_LIMIT;
    }
    if (gSessionOption != 0) {
      if (gSessionCount > 0) {
        chosen = 0;
        break;
      }
      char text[200];
      std::snprintf(text, sizeof text, "%s%s", LookUpMessage("Establishing Network Connection: ", 0),
                    address[0] != 0 ? address : "LAN");
      ShowLoadingScreenNet(text);
      PumpMessages();
      NetIdleWait(200);
      if (NetNow() - start >= kUnattendedSearchMs) {
        if (!AskYesNo(kNoConnection)) QuitProgram();
        start = NetNow();
      }
      continue;
    }
    PumpMessages();
    if (IsKeyDown(VK_ESCAPE)) chosen = SESSION_LIST_LIMIT;
    DrawSessionList(&background, &chosen);
    NetIdleWait(LOBBY_PASS_MS);
  }
  while (IsKeyDown(VK_ESCAPE)) {
    PumpMessages();
    NetIdleWait(LOBBY_PASS_MS);
  }
  FreeMemory(background.pixels);
  int32_t n = gSessionCount < SESSION_LIST_LIMIT ? gSessionCount : SESSION_LIST_LIMIT;
  return chosen < n ? chosen : gSessionCount > SESSION_LIST_LIMIT ? gSessionCount : SESSION_LIST_LIMIT;
}

int32_t JoinNetworkGame() {
  // No address is asked for a network that is not there.
  if (!NetworkAvailable()) return NoNetwork();
  if (gSessionOption == 0 && (strnlen(gNetAddress, sizeof gNetAddress) < 3 || sAddressTyped != 0)) {
    if (!PromptForAddress()) {
      TraceEvent("network-start refused: join cancelled");
      gNetMode = 0;
      gPageResult = 2;
      return 0;
    }
  }
  CommonPreparation();
  if (gSessionOption == 0) {
    char text[200];
    if (gNetAddress[0] == 0)
      std::snprintf(text, sizeof text, "%s", LookUpMessage("Initializing Network Connections:", 0));
    else
      std::snprintf(text, sizeof text, "%s%s", LookUpMessage("Initializing Network\nConnections To:\n\n  ", 0),
                    gNetAddress);
    ShowMessagePanel(text, 1);
  }
  if (gNetKeepSession == 0) {
    int32_t choice = ChooseNetworkSession();
    if (choice >= gSessionCount || choice >= SESSION_LIST_LIMIT) {
      Fail("no session was chosen");
      gPageResult = 2;
      LeaveLobbyResources();
      return 0;
    }
    char name[PLAYER_NAME_SIZE];
    CopyText(name, sizeof name, gPlayerName);
    uint32_t id = 0;
    char error[200] = {};
    // A session of the local search is joined at the address it answered from.
    char address[32];
    uint16_t port = SessionPort();
    if (gNetAddress[0] == 0) {
      uint32_t a = sSessions[choice].address;
      std::snprintf(address, sizeof address, "%u.%u.%u.%u", a >> 24, (a >> 16) & 255u, (a >> 8) & 255u, a & 255u);
      port = sSessions[choice].port;
    } else {
      CopyText(address, sizeof address, gNetAddress);
    }
    if (!OsNetJoin(address, port, name, NET_JOIN_WAIT_MS, &id, error, sizeof error)) {
      char text[300];
      std::snprintf(text, sizeof text, "Joining %s failed:\n%s", address, error);
      TellRefusal(text);
      gNetMode = 0;
      gPageResult = 2;
      LeaveLobbyResources();
      return 0;
    }
    gLocalPlayerId = static_cast<int32_t>(id);
    OsNetMember members[OS_NET_MAX_PLAYERS];
    int32_t n = OsNetRoster(members, OS_NET_MAX_PLAYERS);
    gServerPlayerId = n > 0 ? static_cast<int32_t>(members[0].id) : 0;
  }
  LoadLobbyPanels();
  gNetMode = 2;
  gNetHost = 0;
  if (gNetKeepSession == 0) {
    gLobbyStateReceived = 0;
    gPlayerIds[0] = gLocalPlayerId;
    gNetPlayers[0] = NetPlayer{};
    if (!WaitForLogin()) {
      Fail("the host never logged this machine in");
      return LeaveLobby();
    }
  }
  int32_t own = GetOwnSlot();
  if (own >= MAX_NET_PLAYERS) return LeaveLobby();
  int32_t server = FindPlayerSlot(gServerPlayerId);
  if (server < MAX_NET_PLAYERS) gSelectedMission = gNetPlayers[server].mission;
  SetOwnCpuFigure();
  DefaultName(gPlayerName, sizeof gPlayerName, own, 33);
  CopyText(gPlayerNames[own], NET_PLAYER_NAME_SIZE, gPlayerName);
  SendPlayerNameMessage(own);
  SendQueuedMessages();
  gNetPlayers[own].camouflage = FreeCamouflageFor(own);
  gNetPlayers[own].phase = 0;
  SendOwnPlayerRecord();
  SendQueuedMessages();
  if (gNetKeepSession != 0) {
    PollNetworkMessages();
    gNetKeepSession = 0;
    for (int32_t s = 0; s < MAX_NET_PLAYERS; ++s)
      if (gPlayerIds[s] != 0) gNetPlayers[s].state = RECORD_JOINED;
  }
  ResetPlayerSilenceTimers();
  PumpMessages();
  TraceEvent("lobby joined slot %d frame %u", own, OsGetFullPumpCount());
  return RunLobbyLoop();
}

int32_t RunLobbyLoop() {
  uint32_t lastTick = NetNow() - kTickEveryMs;
  uint32_t lastProbe = NetNow();
  uint32_t lastAddresses = NetNow();
  int32_t probeSlot = 0;
  for (;;) {
    // 1. The start test.
    if (MayStart()) {
      StartGame();
      return gNetMode != 0 ? 1 : 0;
    }
    // 2. Messages, new players, the chat's keys.
    PumpMessages();
    PollNetworkMessages();
    ResendUnackedMessages();
    if (gNetMode == 0) return LeaveLobby();
    if (IsNetServer()) {
      int32_t added = CheckForNewPlayers();
      if (added > 0 && gPresentPlayerCount > 0) {
        SendLobbyState();
        SendGameOptions();
        SendQueuedMessages();
        if (gLobbyNewSlot > 0) {
          ResetBandwidthSamplesOf(gLobbyNewSlot - 1);
          for (int32_t i = 0; i < 3; ++i) SendBandwidthProbe(0, gLobbyNewSlot - 1);
        }
      }
      SendQueuedMessages();
    }
    UpdateChatPanel(0, 1);
    // 3. A sign of life every second; the lobby's table goes with it, since
    // it travels unacknowledged before the game's fourth tick.
    uint32_t now = NetNow();
    if (now - lastTick >= kTickEveryMs) {
      lastTick = now;
      SendTickMessage(1);
      if (IsNetServer())
        SendLobbyState();
      else
        SendOwnPlayerRecord();
      SendQueuedMessages();
    }
    // 4, 5.
    CheckPlayerTimeoutsInLobby();
    if (gNetMode == 0) return LeaveLobby();
    SetOwnCpuFigure();
    // 6. The server measures the links and spreads the addresses.
    if (IsNetServer()) {
      if (now - lastProbe >= kProbeEveryMs) {
        lastProbe = now;
        for (int32_t k = 0; k < MAX_NET_PLAYERS; ++k) {
          probeSlot = (probeSlot + 1) % MAX_NET_PLAYERS;
          if (gPlayerIds[probeSlot] != 0 && gPlayerIds[probeSlot] != gLocalPlayerId) {
            SendBandwidthProbe(0, probeSlot);
            break;
          }
        }
      }
      if (now - lastAddresses >= kAddressesEveryMs) {
        lastAddresses = now;
        for (int32_t s = 0; s < MAX_NET_PLAYERS; ++s)
          if (gPlayerIds[s] != 0) FetchPlayerAddress(gPlayerIds[s]);
        SendServerChangedMessage();
        SendQueuedMessages();
      }
    }
    // 7. The screen.
    ClearBackBuffer();
    DrawLobbyBackground();
    bool live = IsNetServer() ? CountPresentPlayers() >= 2 : true;
    if (DrawReadyButton(live ? 1 : 0, gLobbyCountdown) != 0 && gLobbyStarting == 0) ToggleReady();
    StepCountdown();
    DrawLobbyScreen(gLobbyStarting);
    DrawConnectionTypeSlider(659, 308);
    gNetUnitCap = gLobbyUnitCap;
    StartMenuMusic();
    UpdateChatPanel(1, 0);
    PresentFrame();
    // 8, 9, 11: leaving, the options.
    if (DrawExitButton(gLobbyStarting == 0 ? 1 : 0) != 0) {
      if (gSessionOption != 0 && AskYesNo("Exit Dovrak?")) QuitProgram();
      if (gSessionOption == 0) return LeaveLobby();
    }
    if (WasKeyPressed(VK_F1) && gLobbyStarting == 0 && gLobbyCountdown < 0) RunOptionsScreen();
    // 10. The own name, asked over the own line (never once the countdown runs).
    if (gLobbyNameEdit != 0 && gLobbyCountdown < 0 && gLobbyStarting == 0) EditOwnName();
    gLobbyNameEdit = 0;
    if (WasKeyPressed(VK_ESCAPE)) {
      if (gSessionOption == 0) return LeaveLobby();
      if (AskYesNo("Exit Dovrak?")) QuitProgram();
    }
    NetIdleWait(LOBBY_PASS_MS);
  }
}

void ListSessionAnswers(const OsNetSession* found, int32_t answered) {
  int32_t kept = answered < SESSION_LIST_LIMIT ? answered : SESSION_LIST_LIMIT;
  gSessionCount = 0;
  for (int32_t k = 0; k < kept && found != nullptr; ++k) {
    if (found[k].started != 0 || found[k].version != OS_NET_PROTOCOL_VERSION) continue;
    sSessions[gSessionCount] = found[k];
    NameSession(gSessionCount, found[k].hostName);
    ++gSessionCount;
  }
  // Hosts beyond a full list still count (only the first 16 are shown). A
  // list with gaps left by games it cannot join takes none: the count must
  // never reach rows that hold no session.
  if (answered > SESSION_LIST_LIMIT && gSessionCount == SESSION_LIST_LIMIT)
    gSessionCount += answered - SESSION_LIST_LIMIT;
}
