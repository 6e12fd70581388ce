// The page engine: the front-end screens written as page scripts (.swt and
// .dkt text files under the page folder, "data\idc\" unless DIRTREE names
// another folder inside the data folder).
//
// A page file is read line by line in reading passes (ParsePageScript) that
// build the element and link tables; between passes the page's frame loop
// runs until a wait ends, a link is followed or Escape leaves the run
// (RunPageScript, page_run.cpp).
//
// Tables: gPageElements and gPageLinks are zeroed when a run starts and by
// every FreePage (a page change, CLEAR_PAGE, the end of the run). The page
// font, the link colours, the background and gPageEscapeDisabled are set by
// pages and never reset by the engine; gTickerPosition lives for the program.
#pragma once
#include <cstdint>
#include <cstdio>

#include "platform/text/fonts.h"
#include "platform/graphics/image.h"

constexpr int32_t PAGE_ELEMENT_LIMIT = 200;
constexpr int32_t PAGE_LINK_LIMIT = 200;
constexpr int32_t PAGE_NAME_SIZE = 32;
constexpr int32_t PAGE_PATH_SIZE = 256;
constexpr int32_t PAGE_TARGET_SIZE = 148;
constexpr int32_t PAGE_SAVE_TARGET_SIZE = 128;
constexpr int32_t PAGE_LINE_SIZE = 512;
constexpr int32_t PAGE_TEXT_BLOCK_SIZE = 8192;
constexpr int32_t PAGE_SWITCH_LIMIT = 16;
constexpr int32_t PAGE_NO_ITEM = 255;  // gHoveredItem when nothing is under the pointer

// What a page element is.
enum PageElementKind : int32_t {
  PAGE_FREE = 0,
  PAGE_TEXT = 2,
  PAGE_IMAGE = 3,
  PAGE_TRANSLUCENT_IMAGE = 4,
  PAGE_KEYED_IMAGE = 5,
  PAGE_VIDEO = 6,
  PAGE_KEYED_VIDEO = 7,
  PAGE_DIM_BOX = 8,
  PAGE_QUEUED_SOUND = 9,
  PAGE_PLAYING_SOUND = 10,
  PAGE_LINK_SOUND = 11,
  PAGE_ANIM = 12,
  PAGE_KEYED_ANIM = 13,
  PAGE_MASKED_ANIM = 14,
  PAGE_HALF_ANIM = 15,
  PAGE_GRID = 16,
  PAGE_COLOUR_FADE = 17,
  PAGE_TICKER = 18,
  PAGE_FULLSCREEN_VIDEO = 20,
};

// Element flag bits.
constexpr uint32_t PAGE_FLAG_MOVING = 1;
constexpr uint32_t PAGE_FLAG_SELECTION = 2;
constexpr uint32_t PAGE_FLAG_HIGHLIGHT = 4;
constexpr uint32_t PAGE_FLAG_PLAYING = 8;
constexpr uint32_t PAGE_FLAG_LOOPS = 16;
constexpr uint32_t PAGE_FLAG_PAUSED = 32;
constexpr uint32_t PAGE_FLAG_KEYED = 2048;

// What a click on a link does (the link action of an element or a text link).
enum PageLinkAction : int32_t {
  LINK_DEAD = -1,
  LINK_OPEN_PAGE = 0,
  LINK_BASE_PAGE = 1,
  LINK_LEAVE = 2,
  LINK_JUMP = 3,
  LINK_QUIT = 4,
  LINK_TEST = 5,
  LINK_HOST_GAME = 6,
  LINK_JOIN_GAME = 7,
  LINK_PHASE_PLAN = 8,
  LINK_MAIN_MENU = 9,
  LINK_SKIRMISH = 10,
  LINK_LOAD_GAME = 11,
  LINK_OPTIONS = 12,
  LINK_RANDOM_SKIRMISH = 13,
  LINK_MISSION_BASE = 20,  // 20 + n: start mission n
};

using PageHook = void (*)(int32_t element);
struct VideoRecord;

// One element of a page. Every pointer field says who owns it: the element
// owns image, image2, highlight, selection, overlay pixels, data and target
// (FreePage gives them back), except the frame pictures of an animation,
// which point into data unless ownsFrame says they were decoded for it.
struct PageElement {
  char name[PAGE_NAME_SIZE];
  int32_t kind;
  uint8_t* data;  // animation file or text bytes (NUL-terminated)
  uint32_t dataSize;
  char* target;  // the page or label a click leads to; nullptr = none
  ImageRecord image, image2, highlight, selection;
  int32_t x, y;
  int32_t width, height;  // display size (0 = the image's own); grid spacing
  int32_t firstLink, linkEnd;
  int32_t stepX, stepY, stepW, stepH;  // move steps in thousandths
  int32_t gridR, gridG, gridB;         // grid colour; dim box amounts
  int32_t targetX, targetY, targetW, targetH;
  int32_t accX, accY, accW, accH;
  uint32_t flags;
  int32_t framesLeft;
  int32_t frame;
  int32_t soundElement;
  uint32_t lastFrameTime;
  int32_t frameTime;
  int32_t linkAction;
  int32_t linkValue;
  int32_t saveFlag;
  char saveTarget[PAGE_SAVE_TARGET_SIZE];
  int32_t hidden;
  int32_t ownsFrame;   // image pixels are a decoded frame this element frees
  int32_t ownsFrame2;  // likewise for the mask frame in image2
  PageHook underDraw;
  PageHook overDraw;
  int32_t switchCounter, switchPeriod;
  int32_t switchList[PAGE_SWITCH_LIMIT];
  int32_t switchCount, switchPosition;
  ImageRecord overlayImage, overlayMask;
  int32_t overlayElement;  // element k (1..255) merged as the overlay; 0 none
  int32_t textDrawn;       // the text link hovered in this frame, for the highlight swap (-1 none)
  VideoRecord* video;      // a video element's record (AllocateMemory), nullptr for others
  int32_t laserStep;       // LASER_DRAW: -20 up to the end; 0 none
  int32_t laserReveal;     // pixels revealed from the top
  uint32_t laserTick;      // tick count of the last laser step
  int32_t fadeFrame;       // COLORFADE_ANIM: the frame faded from (-1 black)
  int32_t fadeStep;        // 0..31
};

// One text link, made by the link escape of a text element. The item holds
// the hot rectangle (width, height, x, y), the kind and the target.
struct PageLink {
  TextItem item;
  int32_t soundElement;
  int32_t linkAction;
  int32_t saveFlag;
  char saveTarget[PAGE_SAVE_TARGET_SIZE];
  int32_t textPosition;  // where its four colour bytes stand in the element's text
  int32_t element;
  int32_t value;
  char name[PAGE_NAME_SIZE];
  int32_t highlighted;  // the pointer is over it in this frame
};

extern PageElement gPageElements[PAGE_ELEMENT_LIMIT];
extern PageLink gPageLinks[PAGE_LINK_LIMIT];
extern int32_t gPageElementCount;
extern int32_t gPageLinkCount;

// Page state shared by the page files (one page runs at a time).
extern char gPageFolder[PAGE_PATH_SIZE];
extern char gCurrentPagePath[PAGE_PATH_SIZE];
extern char gPreviousPagePath[PAGE_PATH_SIZE];
extern int32_t gPageReload;
extern char gJumpLabel[PAGE_NAME_SIZE];
extern int32_t gJumpSearching;
extern char gBasePageFolder[PAGE_PATH_SIZE];
extern char gBasePageName[PAGE_PATH_SIZE];
extern int32_t gBasePageSet;
extern FILE* gPageFile;
extern int32_t gPageLineNumber;  // of the line last read, from 1

// The wait state.
enum PageWaitMode : int32_t {
  PAGE_WAIT_NONE = 0,
  PAGE_WAIT_FOREVER = -1,
  PAGE_WAIT_TIME = 1,
  PAGE_WAIT_AUDIO = 2,
  PAGE_WAIT_SOUND_DONE = 2000,
};
extern int32_t gPageWaitMode;
extern int32_t gPageWaitValue;
extern uint32_t gPageWaitStart;
extern int32_t gPageWaitFrames;
extern uint32_t gSoundWaitEnd;
extern int32_t gLinksEnabled;
extern int32_t gHoveredItem;
extern int32_t gCampaignChoice;
extern int32_t gPlayOnceElement;

// The page font (slot and colour) and the link colour codes.
extern int32_t gPageFontSlot, gPageFontR, gPageFontG, gPageFontB;
extern uint8_t gLinkFontCode[4];
extern uint8_t gLinkHighlightCode[4];
// The font of the last font escape of this reading pass (-1 none yet).
extern int32_t gPageTextFontEscape;

// The full-screen background colour.
struct PageBackground {
  int32_t on, r, g, b;
};
extern PageBackground gPageBackground;

// The ticker: its clip rectangle (height 50) and the scroll position, which
// carries from page to page (0: start at the right edge).
constexpr int32_t TICKER_STEP = 2;
constexpr int32_t TICKER_CLIP_HEIGHT = 50;
extern int32_t gTickerX, gTickerY, gTickerWidth;
extern int32_t gTickerPosition;
extern int32_t gTickerTextWidth;

// ---------------------------------------------------------------- keywords

// The keywords in the order they are tested: the first whose text occurs
// anywhere in a line's first word wins.
enum PageKeyword : int32_t {
  PK_NONE = -1,
  PK_TEXTEND_IN_BLOCK,
  PK_JUMP, PK_BASE_PAGE, PK_ANTIALIAS_FONTS, PK_DROPSHADOW_FONTS, PK_LASER_DRAW, PK_MENUMUSIC,
  PK_ENABLE_E, PK_DISABLE_E, PK_MISSION_NUMBER, PK_PLAY_ANIM, PK_PAUSE_ANIM, PK_BASE_LINK,
  PK_RATIO_LINK, PK_OVERLAYIMAGE, PK_MERGEOVERLAY, PK_QUIT_LINK, PK_CLEAR_SOUNDS, PK_CLEAR_STREAMS,
  PK_DIRTREE, PK_HIGHLIGHTBELL, PK_SELECTION_SOUND, PK_FONTSET, PK_LINKTOMISSION, PK_LINKTOEDIT,
  PK_LINKTOPHASE, PK_LINKFONT, PK_LINK_HIGHLIGHT, PK_FONTLOAD, PK_BACKGROUND, PK_TEXTSTART,
  PK_TEXTFILE, PK_TEXTEND, PK_WAIT_FOREVER, PK_WAIT_FRAMES, PK_WAIT_AUDIO, PK_PLAY_SOUND_WAIT,
  PK_WAIT, PK_TESTLINK, PK_SETVIDEO_TIMER, PK_SETPLAYONCE_VIDEO, PK_FULLSCREEN_VID, PK_VID_OFF,
  PK_VID_PAUSE, PK_SET_VIDEO, PK_SET_TRANSTOTRANSPARENT, PK_SET_IMAGETOTRANS, PK_PLAYONCE_VIDEO,
  PK_IMMEDIATE_VIDEO, PK_QUE_VIDEO, PK_QUE_SOUND, PK_MANIPULATE_IMAGE, PK_HIGHLIGHT_IMAGE,
  PK_SELECTION_IMAGE, PK_GOTOLINK, PK_LINKTOMAIN, PK_SOUNDLINK, PK_GRID, PK_STATIC_VIDEO,
  PK_CLEAR_PAGE, PK_DIM_PAGE, PK_IMAGE_OFF, PK_IMAGE_ON, PK_TEXT_SWITCH, PK_LINKS_OFF, PK_LINKS_ON,
  PK_CLEAR_LAST, PK_STANDARD_IMAGE, PK_PHOTO, PK_CAMPAIGN_MENU, PK_COLORFADE_ANIM,
  PK_TRANSPARENT_IMAGE, PK_TRANSLUCENT_IMAGE, PK_NEXTPAGE, PK_LASTPAGE, PK_TO_SIM,
  PK_LINKSAVE_EXECUTE, PK_LINKSAVE, PK_ENDALL, PK_HEADTOHEADS, PK_HEADTOHEAD, PK_F_SKIRMISH,
  PK_SKIRMISH, PK_CONFIGURATION, PK_LOADSAVE, PK_STANDARD_ANIM, PK_TRANSPARENT_ANIM,
  PK_TRANSLUCENT_ANIM, PK_RESET_TICKER, PK_TICKER,
  PK_COUNT
};

// The keyword a first word stands for (PK_NONE when none); TEXTEND is tested
// first only while a text block is open.
int32_t RecognisePageKeyword(const char* word, bool textBlockOpen);
// A line the reader skips: its first byte is ';', '/', below 32 or 128 and up.
bool IsPageCommentLine(const char* line);

// ---------------------------------------------------------------- reading

// Reads lines of the open page file from where the last pass stopped until a
// row ends the pass or the file ends. 1 when the page run is over (TO_SIM,
// ENDALL), else 0.
int32_t ParsePageScript();
// The first element named name, else 256 + the first text link so named, else -1.
int32_t FindPageElement(const char* name);
// Opens gCurrentPagePath as the page file (closing the one open); false when missing.
bool OpenPageFile();
void ClosePageFile();

// A page line that is refused (a count past the tables, a name leaving the
// data folder, a block not closed): the file and line and the reason go to
// standard error and the trace; the last message is kept for tests.
void RefusePageLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Room for a whole page path, its line number and a whole reason.
constexpr int32_t PAGE_REFUSAL_SIZE = PAGE_PATH_SIZE + 32 + 256;
extern char gPageRefusal[PAGE_REFUSAL_SIZE];
extern int32_t gPageRefusalCount;

// A name from a page that may not be used as a file name: ".." components,
// absolute paths and drive letters leave the data folder.
bool PageNameLeavesDataFolder(const char* name);
// A position, size or count from a page held to +-1,000,000, so that the
// sums the drawing and the links make of them stay in range.
int32_t PageCoordinate(int32_t v);
// gPageFolder + name (a leading dash is dropped when dropDash), cut to the path size.
void PageFolderPath(const char* name, bool dropDash, char* out);

// ---------------------------------------------------------------- rows

// The values a row reads. A value missing from a line keeps what an earlier
// line left: the numbers within one reading pass (each pass starts them at
// 0), the words across passes.
struct PageScratch {
  char word1[PAGE_PATH_SIZE], word2[PAGE_PATH_SIZE], word3[PAGE_PATH_SIZE];
  int32_t n[8];
  float f;
  // The pass's text state: an open text block, the remembered font of the
  // last font escape.
  uint8_t* block;
  int32_t blockSize;
  int32_t lastFontEscape;
};

// Each family's rows; word is the keyword word, line the whole line.
void RunPageFlowRow(int32_t keyword, const char* line, PageScratch* s, int32_t* passResult, bool* endPass);
void RunPageLinkRow(int32_t keyword, const char* line, PageScratch* s);
void RunPageTextRow(int32_t keyword, const char* word, const char* line, PageScratch* s);
void RunPageImageRow(int32_t keyword, const char* word, const char* line, PageScratch* s);

// ---------------------------------------------------------------- running

// Shows the page gPageFolder + name until the run is over. Outcomes:
// gPageLeftWithEscape, gPageResult (256 after LINKTOMAIN, 4 after loading),
// gCurrentMission, gShowMenus (TO_SIM clears it), gLoadRequest, gNetHost.
void RunPageScript(const char* name);
// For tests of the screens that run pages: when set, it takes each run in
// place of the page (after the trace line and gPageLeftWithEscape = 0).
using PageRunHook = void (*)(const char* name);
extern PageRunHook gPageRunHook;
// Frames of the loaded page: 1 when the run is over, 0 when reading goes on.
int32_t RunPageFrameLoop();
// Stops and frees everything the page holds and empties the tables.
void FreePage();
// Frees one element's blocks, as FreePage does for each.
void FreePageElement(PageElement* e);
// The next free element slot with its old blocks freed but the name a naming
// line gave it kept; null (the line refused) when the table is full.
PageElement* TakePageElementSlot();
// IsMouseClickInRect while links are on, else 0.
int32_t IsLinkClicked(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t mask);

// Per-frame state the frame loop hands to the link and drawing code.
struct PageFrame {
  bool returnZero;    // the loop returns 0 at the end of this frame
  bool leave;         // the loop returns 1 at once
  bool skipRest;      // the phase plan ran: the rest of the frame is dropped
  bool somethingHot;  // something was under the pointer
  bool cursorSet;     // a cursor shape was chosen in this frame
  int32_t cursor;
  bool drawn;
  bool videoPlayed;
};
void SetPageCursor(PageFrame* f, int32_t shape);

// Links (page_links.cpp): text links before the elements, then each element's own.
void HandleTextLinks(PageFrame* f);
void HandleElementLink(int32_t i, PageFrame* f);
// The element's hot rectangle for its link: its position with the image's own size.
void ElementLinkRect(const PageElement& e, int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2);
// Carries out a link action; T is the target.
void RunLinkAction(int32_t action, const char* target, int32_t value, PageFrame* f);

// Text (page_text.cpp).
// Runs the escapes over text into out (out grows as needed; a new block of
// AllocateMemory, NUL-terminated, *outSize bytes used), making the text links
// of element. Returns the new block.
uint8_t* ProcessPageEscapes(const uint8_t* text, uint32_t size, int32_t element, uint32_t* outSize);
void DrawPageText(int32_t i);
void DrawPageTicker(int32_t i);
void RunTextSwitch(int32_t i);
void FreeTextSwitchButton();
// Scans text up to its first double quote or limit characters; each
// backslash-n there becomes a blank and a line feed. Returns where it stopped.
int32_t UnescapeQuotedText(char* text, int32_t limit);
void BuildTickerImage(const char* text, int32_t element, int32_t x, int32_t y);

// Images (page_images.cpp).
void StepPageAnimation(int32_t i);
void StepElementMove(int32_t i);
// The element leads to target when that page exists (as image rows do).
void SetPageElementTarget(PageElement* e, const char* target);
void DrawPageImage(int32_t i);
void DrawPageBox(int32_t i);
int32_t MergeElementOverlay(int32_t i);
void DrawPhotoFrame(int32_t i);
void DrawPageBackground();
uint16_t PageBackgroundColour(int32_t r, int32_t g, int32_t b);
// A sound channel still playing, as the waits see it: a machine without
// sound has channels that are always silent.
int32_t PageChannelPlaying(int32_t channel);
