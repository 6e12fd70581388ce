// The debriefing after a mission: a short missile-and-explosion intro, the
// score as the share of assets lost, the verdict or the network winner, the
// scrollable statistics sheet with the battle snapshot at its foot, and the
// buttons to continue the campaign, replay or go back to the menus; and the
// credits roll from data\credits.txt.
//
// State: the screen owns its images and the sheet from its start to its end;
// the score, the last unit counts and the campaign progress reach the
// settings file when it ends. RunDebriefing is declared in shell/screens/screens.h.
#pragma once
#include <cstdint>
#include <cstdio>

#include "platform/graphics/image.h"
#include "screens.h"

constexpr int32_t DEBRIEF_SHEET_WIDTH = 350;
constexpr int32_t DEBRIEF_SHEET_HEIGHT = 1040;
constexpr int32_t DEBRIEF_BOX_X = 400, DEBRIEF_BOX_Y = 150;
constexpr int32_t DEBRIEF_BOX_W = 350, DEBRIEF_BOX_H = 300;
constexpr int32_t DEBRIEF_ROW_SIZE = 64;
constexpr int32_t DEBRIEF_NET_BLOCK_STEP = 180;

extern int32_t gMissionScore;
// For tests: when set, RunDebriefing calls it with the mode instead of
// showing the screen.
using DebriefHook = void (*)(int32_t mode);
extern DebriefHook gDebriefHook;
extern ImageRecord gDebriefSheet;
extern int32_t gDebriefSheetContentHeight;

// 100 - trunc(100 L / B) of this machine's counts (B the first counts of the
// built counters, L the second counts of the lost ones), 100 when B is 0;
// 0 unless the mission was won (mode 1).
int32_t ComputeMissionScore(int32_t mode);
// The next U.S. and I.L.A. campaign missions after a mission with this score.
void ApplyCampaignProgress(int32_t score);
// The Continue/Replay block exists (not a skirmish or network mission, a
// current mission), and Continue within it.
bool DebriefButtonsShown();
bool DebriefContinueShown(int32_t mode);
// The line under the score: the verdict, or null.
const char* DebriefVerdict(int32_t mode, int32_t score);
// The best score and the last Land, Air, Sea counts of the mission fought
// into the settings record; a mission outside its tables changes nothing.
void StoreDebriefResults(int32_t mission, int32_t score);
// A name as the sheet shows it: at most 63 bytes, bytes 128 and above (the
// text drawer's escapes) left out.
void CopyShownName(char* out, const char* name);

void ComposeDebriefSheet();
void FreeDebriefImages();
// Frame + 1 when the screen's frame clock is due; at the animation's frame
// count the frame goes back to 0 and the count is returned, else 0.
int32_t AdvanceAnimFrame(const ImageRecord* animation, int32_t* frame);

// One line slot of the credits roll.
struct CreditsSlot {
  int32_t y;
  char text[DEBRIEF_ROW_SIZE];
  int32_t font, red, green, blue;
  int32_t taunt;   // 0 none
  int32_t played;  // the taunt has played
};
constexpr int32_t CREDITS_SLOTS = 17;
// The font and colour that FONTSET lines set for the lines after them.
struct CreditsStyle {
  int32_t font, red, green, blue;
};
// Fills the slot from the next lines of the file (FONTSET and SOUNDLINE lines
// are read on to the next line); false at the end of the file.
bool TakeCreditsLine(FILE* file, CreditsSlot* slot, CreditsStyle* style);
void RunCreditsRoll();
