// The sample front end: the main menu page (gamesel\page1.swt and its two
// copies page1a and page1b, which the main flow shows after a mission is left
// and after "Exit Program?" is answered No), the campaign page, the sample
// mission's briefing, and their art under data\idc\art\.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "formats/page_writer.h"

// Where the main menu puts things, for the tests that look at it.
constexpr int32_t MENU_BUTTON_X = 250;
constexpr int32_t MENU_BUTTON_Y = 196;
constexpr int32_t MENU_BUTTON_STEP = 60;
constexpr int32_t MENU_BUTTON_WIDTH = 300;
constexpr int32_t MENU_BUTTON_HEIGHT = 44;
constexpr int32_t CAMPAIGN_LINK_X = 120;  // the first mission's text link
constexpr int32_t CAMPAIGN_LINK_Y = 220;
constexpr int32_t CAMPAIGN_LOAD_LINK_X = 580;  // the campaign page's "Load a saved game", beside BACK
constexpr int32_t BRIEFING_START_X = 404;  // the briefing's start button
constexpr int32_t BRIEFING_START_Y = 470;

// The pictures, 16-bit pixels rows top to bottom.
std::vector<uint16_t> MakeMenuBackground();  // 800 x 600
std::vector<uint16_t> MakeMenuButton(bool lit);  // MENU_BUTTON_WIDTH x MENU_BUTTON_HEIGHT, magenta corners

// The first main page (page1.swt) opens with the title intro.
PageScriptSpec SampleMainMenuPage(bool intro = false);
PageScriptSpec SampleCampaignPage();
PageScriptSpec SampleBriefingPage();
PageScriptSpec SampleDoctrineBriefingPage();
// A campaign mission's briefing: its title, its orders (a line each), its
// best score, the phase plan's link where it has one, START MISSION and MAIN
// MENU; with a video beside the orders where one is named.
struct CampaignBriefingSpec {
  std::string title;
  std::vector<std::string> orders;
  int32_t mission = 0;  // whose best score it shows
  std::string video;    // vids\NAME.dod and .vag; empty for none
  bool phasePlan = false;
};
PageScriptSpec SampleCampaignBriefingPage(const CampaignBriefingSpec& b);
// The mission menu's HELP page, data\idc\idd\helpmain.dkt (also the popups' page, idd\main.dkt).
PageScriptSpec SampleHelpPage();

bool WriteSampleFrontEnd(const std::string& root, std::string* error);
