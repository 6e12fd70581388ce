// Network sessions as the player meets them: hosting or joining a session by
// address, the session list, the lobby where the players choose sides,
// camouflage and mission, chat and get ready, and the start of the game.
// StartNetworkGame (shell/screens/screens.h) runs it all.
//
// The host opens the session layer's UDP port (DOVRAK_NET_PORT, default
// 47810) and answers discovery; anyone who can reach the port may join the
// lobby, as on any LAN game. A joining machine asks the address of -N, or
// prompts for one (again at every later join); an empty address searches the
// local network by broadcast, and the sessions found are told apart by the
// address and port they answered from, never by name. With -S it runs
// unattended: no prompt, the first session found is joined, and leaving the
// lobby ends the program.
//
// Test switch: DOVRAK_NET_NO_TCPIP=1 makes the network unavailable (the
// session layer then finds no provider).
//
// State: for a session; the lobby and camouflage images live while the lobby
// runs (LoadLobbyImages / FreeLobbyImages).
#pragma once
#include <cstdint>

#include "platform/graphics/image.h"

struct OsNetSession;

constexpr int32_t LOBBY_COUNTDOWN_PASSES = 10;
constexpr int32_t LOBBY_LOGIN_PASSES = 120;
constexpr uint32_t LOBBY_PASS_MS = 32;
constexpr int32_t SESSION_LIST_LIMIT = 16;
constexpr int32_t SESSION_NAME_SIZE = 128;
// The lobby's panels: the mission list at (248, 75), the game options at
// (248, 181), and the name prompt over the own player line.
constexpr int32_t LOBBY_MISSIONS_W = 428, LOBBY_MISSIONS_H = 74;
constexpr int32_t LOBBY_OPTIONS_W = 510, LOBBY_OPTIONS_H = 118;
constexpr int32_t LOBBY_NAME_X = 538, LOBBY_NAME_Y = 502;
constexpr int32_t LOBBY_NAME_LENGTH = 14;  // the prompt's buffer: 13 characters
// The address prompt of a join: at most 31 characters.
constexpr int32_t ADDRESS_PROMPT_LENGTH = 32;

int32_t HostNetworkGame();
int32_t JoinNetworkGame();
// Index of the chosen session; gSessionCount or more: none.
int32_t ChooseNetworkSession();
// The session list from a local search's answers (answered may be more than
// the 16 kept): games under way and other versions are left out, as they
// cannot be joined.
void ListSessionAnswers(const OsNetSession* found, int32_t answered);
// One pass of the session list screen: the first 16 names and "Exit Without
// Selection" under them; a click on a name sets chosen to its row, on the
// exit line to SESSION_LIST_LIMIT.
void DrawSessionList(ImageRecord* background, int32_t* chosen);
// The lobby's passes until the game starts (1) or the player leaves (0).
int32_t RunLobbyLoop();

extern char gSessionName[SESSION_NAME_SIZE];
extern char gSessionNames[SESSION_LIST_LIMIT][SESSION_NAME_SIZE];
extern int32_t gSessionCount;  // may count beyond the names kept
// The lobby's countdown (-1 none) and whether this machine is starting.
extern int32_t gLobbyCountdown;
extern int32_t gLobbyStarting;
// Set by a click on the own player line: the lobby loop prompts for a name.
extern int32_t gLobbyNameEdit;
// A new name for this machine's player (a first byte above 32, not another
// player's): every player is told, and the host's session takes it.
bool RenameOwnPlayer(const char* name);

// The lobby screen (shell/screens/lobby_screen.cpp).
struct LobbyImages {
  ImageRecord background;
  ImageRecord buttons[8];  // usdown, iladown, gmready, backdown, usover, ilaover, gameover, backover
  ImageRecord slider, knob;
  ImageRecord camouflage[6], companions[6];
};
extern LobbyImages gLobbyImages;
enum LobbyButtonImage : int32_t {
  LOBBY_US_DOWN = 0,
  LOBBY_ILA_DOWN = 1,
  LOBBY_READY = 2,
  LOBBY_EXIT_DOWN = 3,
  LOBBY_US_OVER = 4,
  LOBBY_ILA_OVER = 5,
  LOBBY_READY_OVER = 6,
  LOBBY_EXIT_OVER = 7,
};
void LoadLobbyImages();
void FreeLobbyImages();
void LoadCamouflageTextures();
void FreeCamouflageTextures();
void DrawLobbyBackground();
// One pass of the screen: the mission, the player lines, the side and
// camouflage choices; sends the lobby state or the own record on a change.
void DrawLobbyScreen(int32_t starting);
void DrawConnectionTypeSlider(int32_t x, int32_t y);
// The exit (0, 578) and ready (400, 578) buttons: 1 when clicked.
int32_t DrawExitButton(int32_t live);
int32_t DrawReadyButton(int32_t live, int32_t countdown);
// The side and camouflage choices of a click, refused when taken (tests).
bool ChooseOwnSide(int32_t side);
bool ChooseOwnCamouflage(int32_t camouflage);
