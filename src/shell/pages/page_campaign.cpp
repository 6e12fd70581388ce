// The campaign mission menu: an over-draw hook (CAMPAIGN_MENU) that lists the
// U.S. Forces missions on the left and the I.L.A. Forces missions on the
// right, unlocks each when the one before it in its column has been won (and
// its mission is in the data set), and turns a click into gCampaignChoice.
#include "mission/campaign.h"
#include "mission/keyword_file.h"
#include "platform/display.h"
#include "platform/text/fonts.h"
#include "platform/input.h"
#include "page_media.h"
#include "page_script.h"
#include "shell/settings.h"

int32_t gCampaignHoverRow = -1;

namespace {

constexpr int32_t LEFT_X = 362, RIGHT_END_X = 738, FIRST_Y = 200, ROW_STEP = 16, MENU_FONT = 4;

struct Colour {
  int32_t r, g, b;
};

// One row: drawn, and chosen when clicked while the pointer is on it.
void CampaignRow(int32_t row, int32_t mission, const char* name, bool rightAligned, bool* hovered) {
  const int32_t y = FIRST_Y + ROW_STEP * (row % CAMPAIGN_MISSIONS);
  const int32_t first = row < CAMPAIGN_MISSIONS ? CAMPAIGN_US_FIRST : CAMPAIGN_ILA_FIRST;
  SetFont(MENU_FONT, 220, 220, 220);
  const int32_t width = TextWidth(name);
  const int32_t x = rightAligned ? RIGHT_END_X - width : LEFT_X;
  // A row whose mission the data set lacks stays locked, the first of its
  // column too: chosen, it would start a mission that defines nothing and
  // never ends. A data set with every mission opens the rows as the game does.
  const bool unlocked = (mission == first || gSettings.won[mission - 1] != 0) && CampaignMissionPresent(mission);
  Colour c{60, 60, 60};
  if (unlocked) {
    c = gSettings.won[mission] ? Colour{30, 95, 145} : Colour{220, 220, 220};
    if (IsMouseInRect(x, y - 8, x + width, y + 4)) {
      if (gCampaignHoverRow != row) PlayHoverSound();
      gCampaignHoverRow = row;
      *hovered = true;
      c = Colour{232, 200, 60};
      // Any left click of the frame counts, links on or off.
      if (IsMouseClickInRect(0, 0, gScreenWidth, gScreenHeight, MOUSE_LEFT)) {
        c = Colour{10, 75, 125};
        PlaySelectionSound();
        gCampaignChoice = mission;
      }
    }
  }
  SetFont(MENU_FONT, c.r, c.g, c.b);
  DrawTextAt(name, x, y);
}

}  // namespace

void DrawCampaignMenu(int32_t) {
  BuildCampaignMissionNames();
  PumpMessagesNoInput();
  bool hovered = false;
  for (int32_t i = 0; i < CAMPAIGN_MISSIONS; ++i)
    CampaignRow(i, CAMPAIGN_US_FIRST + i, gUsMissionNames[i], false, &hovered);
  for (int32_t i = 0; i < CAMPAIGN_MISSIONS; ++i)
    CampaignRow(CAMPAIGN_MISSIONS + i, CAMPAIGN_ILA_FIRST + i, gIlaMissionNames[i], true, &hovered);
  if (IsMouseInRect(360, 120, 377, 133)) {
    SetFont(MENU_FONT, 190, 150, 20);
    DrawTextAt("V1.2", 360, 133);
  }
  if (!hovered) gCampaignHoverRow = -1;
}

void RunCampaignMenuRow(const char* line) {
  KeywordValues v = ValuesAfterKeyword(line);
  char name[PAGE_PATH_SIZE] = "";
  ReadValueWord(&v, name, PAGE_PATH_SIZE);
  const int32_t i = FindPageElement(name);
  if (i < 0 || i >= gPageElementCount) {
    RefusePageLine("CAMPAIGN_MENU: no element %s", name);
    return;
  }
  gPageElements[i].overDraw = DrawCampaignMenu;
}
