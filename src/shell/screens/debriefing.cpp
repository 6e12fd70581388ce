/*
 * Runs the screen after a mission: it turns the asset counters into a score, moves the campaign
 * on, plays a short missile and explosion sequence and then shows a scrollable sheet of built and
 * lost assets. RunDebriefing drives it all from one frame loop, with the pictures, row texts and
 * animation clock kept in file globals. The rows must be filled before the sheet is composed, and
 * the sheet is composed once and only copied to the screen afterwards. The buttons and exit keys
 * report their choice through gPageResult, and the results go into gSettings before the settings
 * file is saved.
 */
#include "debriefing.h"

#include <cstring>
#include <initializer_list>

#include "mission/mission_loading.h"
#include "mission/skirmish_setup.h"
#include "mission/triggers/trigger_records.h"
#include "net/net_services.h"
#include "os/os_clock.h"
#include "platform/graphics/blitters.h"
#include "platform/command_line.h"
#include "platform/graphics/cursors.h"
#include "platform/display.h"
#include "platform/files/files.h"
#include "platform/text/fonts.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/text/messages.h"
#include "platform/graphics/modal_frame.h"
#include "platform/graphics/render_target.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_cues.h"
#include "platform/graphics/sprite_animation.h"
#include "platform/graphics/targa.h"
#include "platform/trace.h"
#include "loading_screen.h"
#include "shell/pages/page_media.h"
#include "shell/pages/page_script.h"
#include "popups.h"
#include "shell/settings.h"
#include "shell/shell_globals.h"
#include "units/unit_statistics.h"

int32_t gMissionScore = 0;
DebriefHook gDebriefHook = nullptr;
ImageRecord gDebriefSheet{};
int32_t gDebriefSheetContentHeight = 0;

namespace {

constexpr uint32_t FRAME_CLOCK_MS = 33;
constexpr int32_t CONTINUE_X = 416, CONTINUE_Y = 554;
constexpr int32_t REPLAY_X = 416, REPLAY_Y = 578;
constexpr int32_t BACK_X = 0, BACK_Y = 578;
constexpr int32_t ARROW_X = 730, ARROW_UP_Y = 160, ARROW_DOWN_Y = 420;
constexpr int32_t CREDITS_X1 = 93, CREDITS_Y1 = 210, CREDITS_X2 = 175, CREDITS_Y2 = 273;
// Counted in passes of the frame loop, not in ticks of the 33 ms animation clock, so these moments
// do not depend on how far the animations have come.
constexpr int32_t VERDICT_FRAME = 98, SCORE_MOVE_FRAME = 100;
constexpr int32_t CUE_SCORE = 3, CUE_EXPLOSION = 6, CUE_MISSILE = 37;
constexpr int32_t FULL_VOLUME = 16384;
constexpr int32_t US_CAMPAIGN_FIRST = 11, US_CAMPAIGN_LAST = 22;
constexpr int32_t ILA_CAMPAIGN_FIRST = 31, ILA_CAMPAIGN_LAST = 42;
// A marker value of gNextMission, not a mission number: the mission just fought was the last of
// its campaign.
constexpr int32_t LAST_CAMPAIGN_MISSION = -2;

struct Button {
  ImageRecord normal, over, clicked;
};

struct DebriefImages {
  ImageRecord background;
  Button continueButton, backButton, replayButton;
  ImageRecord arrowUp, arrowDown, arrowUpLit, arrowDownLit, arrowNew, slider, window;
  ImageRecord smoke, explosion, missile;
};

DebriefImages gImages{};
uint32_t gFrameClock = 0;
// Set once at the top of each frame and read by AdvanceAnimFrame, so animations running side by
// side step in the same frame.
bool gFrameDue = false;

// The rows of the sheet.
struct SheetRows {
  char title[DEBRIEF_ROW_SIZE];
  char enemy[DEBRIEF_ROW_SIZE];
  char heading[DEBRIEF_ROW_SIZE];
  char labels[ASSET_CLASS_COUNT][DEBRIEF_ROW_SIZE];
};
SheetRows gRows;

// A missing file leaves the record as it was, with null pixels after FreeDebriefImages. The
// drawing code tests for that and skips the picture or uses a plain substitute.
void Load(const char* name, ImageRecord* image) {
  if (TargaFileExists(name)) LoadTarga(name, image);
}

void LoadButton(const char* a, const char* b, const char* c, Button* button) {
  Load(a, &button->normal);
  Load(b, &button->over);
  Load(c, &button->clicked);
}

// A damaged or missing animation is left out rather than ending the program.
void LoadAnim(const char* name, ImageRecord* image) {
  if (GetDataFileSize(name) > 0) LoadAnimationPlain(name, image);
}

void LoadImages() {
  DebriefImages& im = gImages;
  Load("data\\tgas\\blnkback.tga", &im.background);
  LoadButton("data\\idc\\buttons\\cntbutt.tga", "data\\idc\\buttons\\cntbutt2.tga", "data\\idc\\buttons\\cntbutth.tga",
             &im.continueButton);
  LoadButton("data\\idc\\buttons\\bmbutt.tga", "data\\idc\\buttons\\bmbutt2.tga", "data\\idc\\buttons\\bmbutth.tga",
             &im.backButton);
  LoadButton("data\\idc\\buttons\\repbutt.tga", "data\\idc\\buttons\\repbutt2.tga",
             "data\\idc\\buttons\\repbutth.tga", &im.replayButton);
  Load("data\\tgas\\arrowup.tga", &im.arrowUp);
  Load("data\\tgas\\arrowdn.tga", &im.arrowDown);
  Load("data\\tgas\\arrowups.tga", &im.arrowUpLit);
  Load("data\\tgas\\arrowdns.tga", &im.arrowDownLit);
  Load("data\\tgas\\arrownw.tga", &im.arrowNew);
  Load("data\\tgas\\slidr2al.tga", &im.slider);
  Load("data\\tgas\\ewind2.tga", &im.window);
  LoadAnim("data\\idc\\idd\\spts\\anismk2.spt", &im.smoke);
  LoadAnim("data\\explodes\\bigbomb.spt", &im.explosion);
  LoadAnim("data\\idc\\idd\\spts\\animis.spt", &im.missile);
}

// The first index picks the counter, one per asset class, with the lost counters starting at
// ASSET_LOST_FIRST. Pair 0 is used for the player's own mission and pair slot + 1 for a network
// player.
uint32_t Count(int32_t counter, int32_t pair, int32_t element) {
  return gAssetCounts[counter].pair[pair][element];
}

bool MissionInTables(int32_t mission) { return mission >= 0 && mission < SETTINGS_MISSION_COUNT; }

int32_t Width(const ImageRecord& image) { return static_cast<int32_t>(image.width); }
int32_t Height(const ImageRecord& image) { return static_cast<int32_t>(image.height); }

// Draws a button; true when it was clicked this frame.
bool RunButton(Button* b, int32_t x, int32_t y) {
  if (b->normal.pixels == nullptr) {
    // Without its picture the button is a plain labelled box.
    FillRectColour(x, y, 120, 20, MakePixel(6, 8, 12));
    // The mouse rectangle includes its last pixel, hence 119 and 19 for a box of 120 by 20.
    const bool over = IsMouseInRect(x, y, x + 119, y + 19) != 0;
    if (over) AdjustRectRGB(x, y, 120, 20, 6, 6, 6);
    return over && (gMouseClicks & MOUSE_LEFT) != 0;
  }
  const bool over = IsMouseInRect(x, y, x + Width(b->normal) - 1, y + Height(b->normal) - 1) != 0;
  const bool click = over && (gMouseClicks & MOUSE_LEFT) != 0;
  ImageRecord* shown = click && b->clicked.pixels != nullptr ? &b->clicked
                       : over && b->over.pixels != nullptr  ? &b->over
                                                            : &b->normal;
  BlitImageKeyedClipped(shown, x, y);
  return click;
}

void FormatNumber(char* out, uint32_t value) {
  std::snprintf(out, DEBRIEF_ROW_SIZE, "%3u", static_cast<unsigned>(value));
}

void DrawRight(const char* text, int32_t right, int32_t y) { DrawTextAt(text, right - TextWidth(text), y); }

// One block of the sheet at y: the title, the heading, the five labels and
// the built and lost numbers.
int32_t DrawBlock(const char* title, int32_t y, int32_t titleR, int32_t titleG, int32_t titleB, int32_t pair,
                  int32_t builtElement, int32_t lostElement) {
  SetFont(4, titleR, titleG, titleB);
  DrawTextAt(title, 10, y);
  SetFont(4, 190, 190, 190);
  DrawTextAt(gRows.heading, 10, y + 20);
  int32_t row = y + 40;
  // The trace gets the block's numbers as drawn: built/lost per class.
  char shown[160];
  int32_t n = std::snprintf(shown, sizeof shown, "debriefing block %d", y);
  for (int32_t c = 0; c < ASSET_CLASS_COUNT; ++c, row += 20) {
    DrawTextAt(gRows.labels[c], 10, row);
    char number[DEBRIEF_ROW_SIZE];
    // The caller picks the elements because they swap between the sides: the player's block reads
    // built from element 0 and lost from element 1, the enemy's block of a single-player mission
    // the other way round.
    const uint32_t built = Count(c, pair, builtElement), lost = Count(ASSET_LOST_FIRST + c, pair, lostElement);
    FormatNumber(number, built);
    DrawRight(number, 200, row);
    FormatNumber(number, lost);
    DrawRight(number, 300, row);
    // snprintf returns the length it wanted to write, so n can pass the buffer size once the text
    // is cut; from then on nothing more is appended and the size left cannot underflow.
    if (n > 0 && n < static_cast<int32_t>(sizeof shown))
      n += std::snprintf(shown + n, sizeof shown - static_cast<size_t>(n), " %u/%u", static_cast<unsigned>(built),
                         static_cast<unsigned>(lost));
  }
  TraceEvent("%s", shown);
  // Gives the y of the last label row, from which the caller places what follows. A block at y 20
  // has its five rows at 60 to 140 and returns 140.
  return row - 20;
}

void FillRows() {
  if (gNetworkMission != 0 || gNetMode != 0) CopyShownName(gRows.title, gPlayerName);
  else CopyShownName(gRows.title, LookUpMessage("Friendly"));
  CopyShownName(gRows.enemy, LookUpMessage("Enemy"));
  std::snprintf(gRows.heading, sizeof gRows.heading, "%s", LookUpMessage("             Built/Deployed    Lost\n"));
  // The order must follow the asset class values, since DrawBlock uses one index for both the
  // label and its counters.
  const char* labels[ASSET_CLASS_COUNT] = {"Air Assets:  ", "Land Assets: ", "Sea Assets:  ", "Spec. Assets:",
                                           "Built Assets:"};
  for (int32_t c = 0; c < ASSET_CLASS_COUNT; ++c)
    std::snprintf(gRows.labels[c], sizeof gRows.labels[c], "%s", LookUpMessage(labels[c]));
}

// The sheet into the box at its scroll position, keyed, within its real rows.
void DrawSheet(int32_t top) {
  const RenderTarget& t = SyncRenderTarget();
  if (gDebriefSheet.pixels == nullptr || t.pixels == nullptr) return;
  const uint16_t key = gDebriefSheet.keyColour;
  for (int32_t y = DEBRIEF_BOX_Y; y < DEBRIEF_BOX_Y + DEBRIEF_BOX_H && y < t.height; ++y) {
    // top is the screen row where sheet row 0 lies. With top 10 above the box, the first line of
    // the box shows sheet row 10. Rows outside the sheet are skipped, which leaves the darkened
    // box visible there.
    const int32_t row = y - top;
    if (row < 0 || row >= DEBRIEF_SHEET_HEIGHT) continue;
    const uint16_t* from = gDebriefSheet.pixels + static_cast<size_t>(row) * DEBRIEF_SHEET_WIDTH;
    uint16_t* to = t.pixels + static_cast<size_t>(y) * static_cast<size_t>(t.pitch);
    // The pixels are written straight into the target, past any clip rectangle, so the loop itself
    // has to stop at the target's width. The pitch is counted in pixels.
    for (int32_t x = 0; x < DEBRIEF_SHEET_WIDTH && DEBRIEF_BOX_X + x < t.pitch; ++x)
      if (from[x] != key) to[DEBRIEF_BOX_X + x] = from[x];
  }
}

void DrawArrow(ImageRecord* normal, ImageRecord* lit, int32_t x, int32_t y) {
  ImageRecord* image = lit->pixels != nullptr && IsMouseInRect(x, y, x + Width(*normal) - 1, y + Height(*normal) - 1)
                           ? lit
                           : normal;
  if (image->pixels != nullptr) BlitImageKeyedClipped(image, x, y);
}

// A mask of 0 asks whether the left button is being held on the arrow, any other value whether it
// was clicked there. The caller uses the click for the sound and the hold for scrolling. Without
// its picture the arrow still answers in a 16 by 16 square.
bool ArrowHeld(const ImageRecord& arrow, int32_t x, int32_t y, uint32_t mask) {
  const int32_t w = arrow.pixels != nullptr ? Width(arrow) : 16, h = arrow.pixels != nullptr ? Height(arrow) : 16;
  return mask == 0 ? IsMouseDownInRect(x, y, x + w - 1, y + h - 1, MOUSE_LEFT) != 0
                   : IsMouseClickInRect(x, y, x + w - 1, y + h - 1, MOUSE_LEFT) != 0;
}

// Direction 1 moves the sheet down towards its start, -1 moves it up. The limit is tested before
// the step, so the last move may overshoot by less than one step. With a content height of 330 the
// sheet goes up by 80 pixels, eight wheel steps of 10, before its end reaches the limit at 250.
void ScrollSheet(int32_t* top, int32_t direction, int32_t step) {
  if (direction > 0 && *top < DEBRIEF_BOX_Y) *top += step;
  if (direction < 0 && *top + gDebriefSheetContentHeight > DEBRIEF_BOX_Y + 250) *top -= step;
}

int32_t ExitKeysHeld() { return IsKeyDown(VK_ESCAPE) || IsKeyDown(VK_RETURN); }

// Used on the way in and on the way out: a key still held from the mission would close the screen
// at once, and one that closed it would reach whatever runs next.
void WaitForExitKeys() {
  uint32_t last = OsGetTickCount();
  while (ExitKeysHeld()) PresentModalFrame(&last);
}

void GoBackToMenus() {
  gPageResult = PAGE_RESULT_SECOND_MENU;
  gSkirmishGame = 0;
  gNetWinner = 0;
  // The network mode survives while a session option is set; the winner and the skirmish flag are
  // cleared in either case.
  if (gSessionOption == 0) gNetMode = 0;
}

// The winner's name, or null without a network winner.
const char* WinnerName() {
  // gNetWinner counts from 1 and 0 means no winner, so winner 3 is gPlayerNames[2]. The range test
  // also keeps the index inside the table.
  if (gNetWinner < 1 || gNetWinner > MAX_NET_PLAYERS) return nullptr;
  return gPlayerNames[gNetWinner - 1];
}

void DrawTexts(int32_t mode, int32_t frame) {
  SetFont(4, 245, 200, 40);
  char line[2 * DEBRIEF_ROW_SIZE];
  if (mode == 1) {
    // The score is the share kept, so the line shows its complement: a score of 75 reads as 25
    // percent lost.
    std::snprintf(line, sizeof line, "%d %s", 100 - gMissionScore, LookUpMessage("percent of assets lost."));
    // From frame 100 a score above 0 moves the line from y 80 to 104, which frees the upper row
    // for the player's name in a network mission.
    const bool moved = frame >= SCORE_MOVE_FRAME && gMissionScore > 0;
    DrawTextAt(line, 250, moved ? 104 : 80);
    if (moved && gNetworkMission != 0) {
      char name[DEBRIEF_ROW_SIZE];
      CopyShownName(name, gPlayerName);
      std::snprintf(line, sizeof line, "%s %s!!", LookUpMessage("Winner:"), name);
      DrawTextAt(line, 250, 80);
    }
  }
  if (frame < VERDICT_FRAME) return;
  if (const char* winner = WinnerName()) {
    char name[DEBRIEF_ROW_SIZE];
    CopyShownName(name, winner);
    std::snprintf(line, sizeof line, "%s %s!!", LookUpMessage("Winner:"), name);
    DrawTextAt(line, 250, 128);
  } else if (const char* verdict = DebriefVerdict(mode, gMissionScore)) {
    DrawTextAt(LookUpMessage(verdict), 250, 128);
  }
}

}  // namespace

// Gives the percentage of the player's own assets that survived, for a won mission only. With 40
// built and 10 lost it is 100 - 1000 / 40 = 75. The division drops its fraction, so 3 built and 1
// lost gives 67. Nothing built counts as 100, which also avoids dividing by zero. More lost than
// built gives a negative score, which the rest of the screen treats like 0.
int32_t ComputeMissionScore(int32_t mode) {
  if (mode != 1) return 0;
  int64_t built = 0, lost = 0;
  for (int32_t c = 0; c < ASSET_CLASS_COUNT; ++c) {
    built += Count(c, 0, 0);
    lost += Count(ASSET_LOST_FIRST + c, 0, 1);
  }
  if (built == 0) return 100;
  return static_cast<int32_t>(100 - (100 * lost) / built);
}

void ApplyCampaignProgress(int32_t score) {
  if (score <= 0) return;
  const int32_t m = gCurrentMission;
  // After the last mission gNextMission no longer tells which campaign was played, so the current
  // mission decides it. This has to run before Continue changes gCurrentMission.
  if (gNextMission == LAST_CAMPAIGN_MISSION) {
    if (m >= US_CAMPAIGN_FIRST && m <= US_CAMPAIGN_LAST) gSettings.nextUsMission = 0;
    if (m >= ILA_CAMPAIGN_FIRST && m <= ILA_CAMPAIGN_LAST) gSettings.nextIlaMission = 0;
  } else if (gNextMission >= 0) {
    if (gNextMission >= US_CAMPAIGN_FIRST && gNextMission < US_CAMPAIGN_LAST) gSettings.nextUsMission = gNextMission;
    if (gNextMission >= ILA_CAMPAIGN_FIRST && gNextMission < ILA_CAMPAIGN_LAST)
      gSettings.nextIlaMission = gNextMission;
  }
}

bool DebriefButtonsShown() { return gSkirmishGame == 0 && gNetworkMission == 0 && gCurrentMission >= 0; }

bool DebriefContinueShown(int32_t mode) { return DebriefButtonsShown() && mode == 1 && gNextMission >= 0; }

const char* DebriefVerdict(int32_t mode, int32_t score) {
  if (mode == 0) return "All objectives were NOT completed!!!";
  if (mode == 1 && score <= 0) return "All objectives were NOT met!!!";
  return nullptr;
}

void StoreDebriefResults(int32_t mission, int32_t score) {
  if (!MissionInTables(mission)) return;
  const int32_t m = mission;
  // Only the best score is kept, while the unit counts below are replaced after every debriefing,
  // even a lost one.
  if (score > gSettings.score[m]) gSettings.score[m] = score;
  // These are stored as land, air, sea, which is not the order of the rows on the sheet.
  gSettings.lastUnitCounts[m][0] = static_cast<int32_t>(Count(ASSET_CLASS_LAND, 0, 0));
  gSettings.lastUnitCounts[m][1] = static_cast<int32_t>(Count(ASSET_CLASS_AIR, 0, 0));
  gSettings.lastUnitCounts[m][2] = static_cast<int32_t>(Count(ASSET_CLASS_SEA, 0, 0));
}

void CopyShownName(char* out, const char* name) {
  int32_t n = 0;
  // Bytes of 128 and above are dropped rather than replaced, so the name closes up around them. A
  // null name gives an empty text, and a long one is cut to leave room for the closing zero.
  for (int32_t i = 0; name != nullptr && name[i] != 0 && n < DEBRIEF_ROW_SIZE - 1; ++i)
    if (static_cast<uint8_t>(name[i]) < 128) out[n++] = name[i];
  out[n] = 0;
}

// Draws the whole sheet into its own image by making that image the render target for a while.
// FillRows must have run before. A sheet from an earlier call is freed first.
void ComposeDebriefSheet() {
  ImageRecord snapshot{};
  Load("data\\gamesave\\scrnshot.tga", &snapshot);
  FreeMemory(gDebriefSheet.pixels);
  gDebriefSheet = ImageRecord{};
  gDebriefSheet.pixels = static_cast<uint16_t*>(
      AllocateMemory(static_cast<uint32_t>(DEBRIEF_SHEET_WIDTH * DEBRIEF_SHEET_HEIGHT * sizeof(uint16_t))));
  gDebriefSheet.width = DEBRIEF_SHEET_WIDTH;
  gDebriefSheet.height = DEBRIEF_SHEET_HEIGHT;
  gDebriefSheet.keyColour = 0;
  // Zero is also the key colour, so every pixel the texts and the snapshot leave untouched stays
  // transparent in DrawSheet.
  std::memset(gDebriefSheet.pixels, 0, DEBRIEF_SHEET_WIDTH * DEBRIEF_SHEET_HEIGHT * sizeof(uint16_t));
  SaveRenderTarget();
  SetRenderTargetToImage(&gDebriefSheet);
  // The clip rectangle is not left to the switch of target: it is set to the sheet here and back
  // to the screen's size after the target is restored, or later drawing would be cut to the sheet.
  SetClipRect(0, 0, DEBRIEF_SHEET_WIDTH, DEBRIEF_SHEET_HEIGHT);
  int32_t end = DrawBlock(gRows.title, 20, 63, 131, 121, 0, 0, 1);
  if (gNetworkMission == 0) {
    end = DrawBlock(gRows.enemy, 200, 245, 50, 50, 0, 1, 0);
  } else {
    int32_t y = 200;
    // Only slots whose statistics arrived get a block, and the blocks close up, because y moves on
    // only after one is drawn. If none arrived, end still holds the bottom of the player's own
    // block.
    for (int32_t slot = 0; slot < MAX_NET_PLAYERS; ++slot) {
      if (!gPlayerStatsReceived[slot]) continue;
      char name[DEBRIEF_ROW_SIZE];
      CopyShownName(name, gPlayerNames[slot]);
      end = DrawBlock(name, y, 245, 50, 50, slot + 1, 0, 1);
      y += DEBRIEF_NET_BLOCK_STEP;
    }
  }
  gDebriefSheetContentHeight = end + 10;
  if (snapshot.pixels != nullptr) {
    BlitImageClipped(&snapshot, 10, end + 10);
    // The snapshot is placed at the old content height, so adding its own height gives the new
    // scroll limit. Without a snapshot the sheet ends 10 pixels below the last row's y.
    gDebriefSheetContentHeight += Height(snapshot);
  }
  RestoreRenderTarget();
  SetClipRect(0, 0, gRenderTarget.pitch, gRenderTarget.height);
  FreeMemory(snapshot.pixels);
}

void FreeDebriefImages() {
  DebriefImages& im = gImages;
  // Every image of DebriefImages must be listed here, since the records are wiped right afterwards
  // and an unlisted one would lose its memory. The wiping is what allows a call both before
  // loading and at the end.
  for (ImageRecord* r : {&im.background, &im.continueButton.normal, &im.continueButton.over,
                         &im.continueButton.clicked, &im.backButton.normal, &im.backButton.over,
                         &im.backButton.clicked, &im.replayButton.normal, &im.replayButton.over,
                         &im.replayButton.clicked, &im.arrowUp, &im.arrowDown, &im.arrowUpLit, &im.arrowDownLit,
                         &im.arrowNew, &im.slider, &im.window, &im.smoke, &im.explosion, &im.missile,
                         &gDebriefSheet})
    FreeMemory(r->pixels);
  im = DebriefImages{};
  gDebriefSheet = ImageRecord{};
}

// Returns 0 while the animation runs and nonzero once it has passed its last frame, with the frame
// set back to 0. A missing or empty animation counts as finished at once, so the sequence goes on
// without it.
int32_t AdvanceAnimFrame(const ImageRecord* animation, int32_t* frame) {
  if (animation == nullptr || animation->pixels == nullptr) return 1;
  const int32_t count = static_cast<int32_t>(AnimationFrameCount(animation->pixels) & SPRITE_COUNT_MASK);
  if (gFrameDue) ++*frame;
  if (*frame >= count) {
    *frame = 0;
    return count > 0 ? count : 1;
  }
  return 0;
}

void RunDebriefing(int32_t mode) {
  if (gDebriefHook != nullptr) {
    gDebriefHook(mode);
    return;
  }
  TraceEvent("screen debriefing %d", mode);
  // The statistics are exchanged before anything is composed, because the sheet shows only the
  // players marked in gPlayerStatsReceived. A player who stood down (mode 2) still sends his own
  // but does not wait for the others.
  if (gNetMode != 0) {
    SendStatisticsMessage();
    if (mode != 2) {
      ShowLoadingScreenNet(LookUpMessage("Waiting for all players to finish:"));
      WaitForPlayerStatistics();
      FreeLoadingScreen();
    }
  }
  FreeDebriefImages();
  WaitForExitKeys();
  LoadImages();
  gFrameClock = OsGetTickCount();
  SetTextShading(1);
  SetTextShadow(1, 1, 1);
  gMissionScore = ComputeMissionScore(mode);
  // Continue makes the next mission the current one before the screen ends;
  // the results belong to the mission fought, so it is kept here. Stored
  // under the current mission, as the screen's end would read it, a won
  // mission's best score went to the mission after it and stayed 0 itself.
  const int32_t fought = gCurrentMission;
  if (gNextMission == LAST_CAMPAIGN_MISSION && gMissionScore > 0 && gCampaignEndPage[0] != 0) {
    // The page name is copied first, so the running script works on a text that does not change
    // with the global.
    char page[CAMPAIGN_END_PAGE_SIZE];
    std::snprintf(page, sizeof page, "%s", gCampaignEndPage);
    RunPageScript(page);
  }
  gMissionNumber = 0;
  ApplyCampaignProgress(gMissionScore);
  FillRows();
  TraceEvent("debriefing score %d", gMissionScore);

  // The phases go from 1 (missile sound) to 2 (missile and smoke), 3 (explosion) and then 0, where
  // the sheet stays until the screen ends.
  int32_t phase = 1, missileFrame = 0, smokeFrame = 0, explosionFrame = 0;
  bool smokeDone = false, composed = false;
  int32_t sheetTop = DEBRIEF_BOX_Y;
  uint32_t lastPresent = OsGetTickCount();
  bool done = false;
  for (int32_t frame = 1; !done; ++frame) {
    gFrameDue = OsGetTickCount() - gFrameClock > FRAME_CLOCK_MS;
    ClearBackBuffer();
    if (gImages.background.pixels != nullptr) BlitImage(&gImages.background, 0, 0);
    if (IsMouseInRect(CREDITS_X1, CREDITS_Y1, CREDITS_X2, CREDITS_Y2)) {
      SelectCursorSet(1);
      if (gMouseClicks & MOUSE_LEFT) RunCreditsRoll();
    }
    if (DebriefButtonsShown()) {
      if (DebriefContinueShown(mode) && RunButton(&gImages.continueButton, CONTINUE_X, CONTINUE_Y)) {
        PlaySelectionSound();
        gPageResult = PAGE_RESULT_CONTINUE;
        // Continue and Replay report the same page result; only the current mission tells them
        // apart. With a score of 0 or less Continue leaves it alone and so leads to the same
        // mission again.
        if (gMissionScore > 0) gCurrentMission = gNextMission;
        done = true;
      }
      if (!done && RunButton(&gImages.replayButton, REPLAY_X, REPLAY_Y)) {
        gPageResult = PAGE_RESULT_CONTINUE;
        done = true;
      }
    }
    // Unlike the two buttons above, this one is also offered in skirmish and network games. The
    // test of done keeps a second button from overwriting the first one's result in the same
    // frame.
    if (!done && RunButton(&gImages.backButton, BACK_X, BACK_Y)) {
      GoBackToMenus();
      done = true;
    }
    DrawTexts(mode, frame);
    if (frame == SCORE_MOVE_FRAME) PlaySoundCue(CUE_SCORE, FULL_VOLUME, FULL_VOLUME);
    if (phase == 1) {
      SetClipRect(0, 0, gRenderTarget.pitch, gRenderTarget.height);
      PlaySoundCue(CUE_MISSILE, gEffectsVolume, 0);
      phase = 2;
    } else if (phase == 2) {
      if (gImages.missile.pixels != nullptr)
        DrawSpriteFrame2D(gImages.missile.pixels, 700 - 8 * missileFrame, 420, missileFrame, 1.0f, 0);
      if (!smokeDone && gImages.smoke.pixels != nullptr)
        DrawSpriteFrame2D(gImages.smoke.pixels, 720, 460, smokeFrame, 1.0f, 0);
      // The flag is needed because AdvanceAnimFrame sets the frame back to 0 at the end; without
      // it the smoke would start again while the missile still flies.
      if (!smokeDone && AdvanceAnimFrame(&gImages.smoke, &smokeFrame)) smokeDone = true;
      if (AdvanceAnimFrame(&gImages.missile, &missileFrame)) {
        PlaySoundCue(CUE_EXPLOSION, FULL_VOLUME, FULL_VOLUME);
        phase = 3;
      }
    } else if (phase == 3) {
      if (gImages.explosion.pixels != nullptr)
        DrawSpriteFrame2D(gImages.explosion.pixels, 570, 250, explosionFrame, 2.0f, 0);
      if (AdvanceAnimFrame(&gImages.explosion, &explosionFrame)) phase = 0;
    } else {
      // Darkens the box by a little each frame, but the background is drawn afresh before it, so
      // the effect does not build up.
      AdjustRectRGB(DEBRIEF_BOX_X, DEBRIEF_BOX_Y, DEBRIEF_BOX_W, DEBRIEF_BOX_H, -1, -2, -2);
      if (!composed) {
        ComposeDebriefSheet();
        composed = true;
        TraceEvent("debriefing sheet %d", gDebriefSheetContentHeight);
      }
      DrawSheet(sheetTop);
      if (gMouseWheel > 0) ScrollSheet(&sheetTop, 1, 10);
      if (gMouseWheel < 0) ScrollSheet(&sheetTop, -1, 10);
      DrawArrow(&gImages.arrowUp, &gImages.arrowUpLit, ARROW_X, ARROW_UP_Y);
      DrawArrow(&gImages.arrowDown, &gImages.arrowDownLit, ARROW_X, ARROW_DOWN_Y);
      if (ArrowHeld(gImages.arrowUp, ARROW_X, ARROW_UP_Y, MOUSE_LEFT) ||
          ArrowHeld(gImages.arrowDown, ARROW_X, ARROW_DOWN_Y, MOUSE_LEFT))
        PlaySelectionSound();
      if (ArrowHeld(gImages.arrowUp, ARROW_X, ARROW_UP_Y, 0)) ScrollSheet(&sheetTop, 1, 2);
      if (ArrowHeld(gImages.arrowDown, ARROW_X, ARROW_DOWN_Y, 0)) ScrollSheet(&sheetTop, -1, 2);
    }
    HandleEscapeExit();
    // Restarted only after all animations have read gFrameDue, and only when a step was due, so
    // faster frames add up until 33 ms have passed.
    if (gFrameDue) gFrameClock = OsGetTickCount();
    PresentModalFrame(&lastPresent);
    // Escape and Return act like the back button. They are ignored once a button has set done, so
    // a held key cannot replace the chosen result.
    if (!done && ExitKeysHeld()) {
      GoBackToMenus();
      done = true;
    }
  }
  // Comes before SaveSettingsFile, so that the score and counts reach the disk together with the
  // campaign progress noted earlier.
  StoreDebriefResults(fought, gMissionScore);
  WaitForExitKeys();
  SaveSettingsFile();
  SetTextShading(0);
  SetTextShadow(0, 0, 0);
  FreeDebriefImages();
  SelectCursorSet(10);
  TraceEvent("screen debriefing closed %d", gPageResult);
  if (gNextMission == LAST_CAMPAIGN_MISSION) RunCreditsRoll();
}
