// The page file's reader: the keyword order, the skip and naming rules, the
// jump search and the element lookup.
#include "page_script.h"

#include <cctype>
#include <cstdarg>
#include <cstring>
#include <initializer_list>

#include "mission/keyword_file.h"
#include "platform/files/files.h"
#include "platform/memory.h"
#include "platform/trace.h"
#include "page_media.h"

// Reads the open page file line by line and hands each keyword row to the function that carries it
// out. ParsePageScript drives it: a line is tried as a comment, then against a pending jump, then
// as text for an open block, then as a naming line, and only then goes to RunRow by its keyword.
// The file position, line number and last words live between passes, so a new pass goes on after
// the row that ended the last one. OpenPageFile has to succeed first; without a file a pass reads
// nothing.
PageElement gPageElements[PAGE_ELEMENT_LIMIT];
PageLink gPageLinks[PAGE_LINK_LIMIT];
int32_t gPageElementCount = 0;
int32_t gPageLinkCount = 0;

char gPageFolder[PAGE_PATH_SIZE] = "data\\idc\\";
char gCurrentPagePath[PAGE_PATH_SIZE] = "noname";
char gPreviousPagePath[PAGE_PATH_SIZE] = "noname";
int32_t gPageReload = 0;
char gJumpLabel[PAGE_NAME_SIZE];
int32_t gJumpSearching = 0;
char gBasePageFolder[PAGE_PATH_SIZE];
char gBasePageName[PAGE_PATH_SIZE];
int32_t gBasePageSet = 0;
FILE* gPageFile = nullptr;
int32_t gPageLineNumber = 0;

char gPageRefusal[PAGE_REFUSAL_SIZE];
int32_t gPageRefusalCount = 0;

namespace {

struct KeywordText {
  const char* text;
  int32_t id;
};

// The test order. Longer keywords that hold shorter ones come first.
const KeywordText kKeywords[] = {
    {"JUMP", PK_JUMP}, {"BASE_PAGE", PK_BASE_PAGE}, {"ANTIALIAS_FONTS", PK_ANTIALIAS_FONTS},
    {"DROPSHADOW_FONTS", PK_DROPSHADOW_FONTS}, {"LASER_DRAW", PK_LASER_DRAW}, {"MENUMUSIC", PK_MENUMUSIC},
    {"ENABLE_E", PK_ENABLE_E}, {"DISABLE_E", PK_DISABLE_E}, {"MISSION_NUMBER", PK_MISSION_NUMBER},
    {"PLAY_ANIM", PK_PLAY_ANIM}, {"PAUSE_ANIM", PK_PAUSE_ANIM}, {"BASE_LINK", PK_BASE_LINK},
    {"RATIO_LINK", PK_RATIO_LINK}, {"OVERLAYIMAGE", PK_OVERLAYIMAGE}, {"MERGEOVERLAY", PK_MERGEOVERLAY},
    {"QUIT_LINK", PK_QUIT_LINK}, {"CLEAR_SOUNDS", PK_CLEAR_SOUNDS}, {"CLEAR_STREAMS", PK_CLEAR_STREAMS},
    {"DIRTREE", PK_DIRTREE}, {"HIGHLIGHTBELL", PK_HIGHLIGHTBELL}, {"SELECTION_SOUND", PK_SELECTION_SOUND},
    {"FONTSET", PK_FONTSET}, {"LINKTOMISSION", PK_LINKTOMISSION}, {"LINKTOEDIT", PK_LINKTOEDIT},
    {"LINKTOPHASE", PK_LINKTOPHASE}, {"LINKFONT", PK_LINKFONT}, {"LINK_HIGHLIGHT", PK_LINK_HIGHLIGHT},
    {"FONTLOAD", PK_FONTLOAD}, {"BACKGROUND", PK_BACKGROUND}, {"TEXTSTART", PK_TEXTSTART},
    {"TEXTFILE", PK_TEXTFILE}, {"TEXTEND", PK_TEXTEND}, {"WAIT_FOREVER", PK_WAIT_FOREVER},
    {"WAIT_FRAMES", PK_WAIT_FRAMES}, {"WAIT_AUDIO", PK_WAIT_AUDIO}, {"PLAY_SOUND_WAIT", PK_PLAY_SOUND_WAIT},
    {"WAIT", PK_WAIT}, {"TESTLINK", PK_TESTLINK}, {"SETVIDEO_TIMER", PK_SETVIDEO_TIMER},
    {"SETPLAYONCE_VIDEO", PK_SETPLAYONCE_VIDEO}, {"FULLSCREEN_VID", PK_FULLSCREEN_VID},
    {"VID_OFF", PK_VID_OFF}, {"VID_PAUSE", PK_VID_PAUSE}, {"SET_VIDEO", PK_SET_VIDEO},
    {"SET_TRANSTOTRANSPARENT", PK_SET_TRANSTOTRANSPARENT}, {"SET_IMAGETOTRANS", PK_SET_IMAGETOTRANS},
    {"PLAYONCE_VIDEO", PK_PLAYONCE_VIDEO}, {"IMMEDIATE_VIDEO", PK_IMMEDIATE_VIDEO},
    {"QUE_VIDEO", PK_QUE_VIDEO}, {"QUE_SOUND", PK_QUE_SOUND}, {"MANIPULATE_IMAGE", PK_MANIPULATE_IMAGE},
    {"HIGHLIGHT_IMAGE", PK_HIGHLIGHT_IMAGE}, {"SELECTION_IMAGE", PK_SELECTION_IMAGE},
    {"GOTOLINK", PK_GOTOLINK}, {"LINKTOMAIN", PK_LINKTOMAIN}, {"SOUNDLINK", PK_SOUNDLINK},
    {"GRID", PK_GRID}, {"STATIC_VIDEO", PK_STATIC_VIDEO}, {"CLEAR_PAGE", PK_CLEAR_PAGE},
    {"DIM_PAGE", PK_DIM_PAGE}, {"IMAGE_OFF", PK_IMAGE_OFF}, {"IMAGE_ON", PK_IMAGE_ON},
    {"TEXT_SWITCH", PK_TEXT_SWITCH}, {"LINKS_OFF", PK_LINKS_OFF}, {"LINKS_ON", PK_LINKS_ON},
    {"CLEAR_LAST", PK_CLEAR_LAST}, {"STANDARD_IMAGE", PK_STANDARD_IMAGE}, {"PHOTO", PK_PHOTO},
    {"CAMPAIGN_MENU", PK_CAMPAIGN_MENU}, {"COLORFADE_ANIM", PK_COLORFADE_ANIM},
    {"TRANSPARENT_IMAGE", PK_TRANSPARENT_IMAGE}, {"TRANSLUCENT_IMAGE", PK_TRANSLUCENT_IMAGE},
    {"NEXTPAGE", PK_NEXTPAGE}, {"LASTPAGE", PK_LASTPAGE}, {"TO_SIM", PK_TO_SIM},
    {"LINKSAVE_EXECUTE", PK_LINKSAVE_EXECUTE}, {"LINKSAVE", PK_LINKSAVE}, {"ENDALL", PK_ENDALL},
    {"HEADTOHEADS", PK_HEADTOHEADS}, {"HEADTOHEAD", PK_HEADTOHEAD}, {"F_SKIRMISH", PK_F_SKIRMISH},
    {"SKIRMISH", PK_SKIRMISH}, {"CONFIGURATION", PK_CONFIGURATION}, {"LOADSAVE", PK_LOADSAVE},
    {"STANDARD_ANIM", PK_STANDARD_ANIM}, {"TRANSPARENT_ANIM", PK_TRANSPARENT_ANIM},
    {"TRANSLUCENT_ANIM", PK_TRANSLUCENT_ANIM}, {"RESET_TICKER", PK_RESET_TICKER}, {"TICKER", PK_TICKER},
};
// An id added before PK_COUNT without a row here, or a row without its id, stops the build; the
// order of the rows is not checked.
static_assert(sizeof kKeywords / sizeof kKeywords[0] == PK_COUNT - 1);

// The word scratch keeps its values from pass to pass.
char gWords[3][PAGE_PATH_SIZE];
bool gLastReadEndedLine = true;
int32_t gJumpWraps = 0;

// Reads the next line into line; a line longer than the buffer is read in
// pieces, each taken as a line of its own.
bool ReadPageLine(char* line) {
  if (!gPageFile) return false;
  if (!ReadTextLine(line, PAGE_LINE_SIZE, gPageFile)) return false;
  // Counts only reads that begin a line: a line read in three pieces raises the number once, so
  // refusals still name the right line.
  if (gLastReadEndedLine) ++gPageLineNumber;
  size_t n = std::strlen(line);
  gLastReadEndedLine = n > 0 && line[n - 1] == '\n';
  if (gLastReadEndedLine) line[n - 1] = 0;
  return true;
}

bool IsFamily(int32_t k, std::initializer_list<int32_t> list) {
  for (int32_t x : list)
    if (x == k) return true;
  return false;
}

bool StartsWithDataFolder(const char* name) {
  const char* d = "data";
  for (int32_t i = 0; i < 4; ++i)
    if (std::tolower(static_cast<unsigned char>(name[i])) != d[i]) return false;
  return name[4] == '\\' || name[4] == '/';
}

void RunDirTree(const char* line, PageScratch* s) {
  KeywordValues v = ValuesAfterKeyword(line);
  if (!ReadValueWord(&v, s->word1, PAGE_PATH_SIZE)) return;
  if (PageNameLeavesDataFolder(s->word1)) {
    RefusePageLine("DIRTREE %s leaves the data folder", s->word1);
    return;
  }
  // The folder always lies inside the data folder: "data\" is put in front
  // of a name that does not begin with it.
  char folder[PAGE_PATH_SIZE];
  // A name idc\menus becomes data\idc\menus and gets its closing separator below. The 7 bytes held
  // back are the five of data\, that separator and the closing zero.
  if (StartsWithDataFolder(s->word1))
    CopyBounded(folder, s->word1, sizeof folder);
  else
    std::snprintf(folder, sizeof folder, "data\\%.*s", static_cast<int>(sizeof folder) - 7, s->word1);
  size_t n = std::strlen(folder);
  if (n > 0 && folder[n - 1] != '\\' && folder[n - 1] != '/' && n + 1 < sizeof folder) {
    folder[n] = '\\';
    folder[n + 1] = 0;
  }
  CopyBounded(gPageFolder, folder, PAGE_PATH_SIZE);
}

// Appends a line to the open text block: its characters up to the first byte
// outside 32..127, then two zero bytes.
void AppendBlockLine(PageScratch* s, const char* line) {
  // A line takes its length plus 2: HELLO moves blockSize from 10 to 17. One that does not fit
  // whole is refused, and the block stays open and unchanged.
  int32_t n = 0;
  while (line[n] && static_cast<uint8_t>(line[n]) >= 32 && static_cast<uint8_t>(line[n]) < 128) ++n;
  if (s->blockSize + n + 2 > PAGE_TEXT_BLOCK_SIZE) {
    RefusePageLine("text block longer than %d bytes", PAGE_TEXT_BLOCK_SIZE);
    return;
  }
  std::memcpy(s->block + s->blockSize, line, static_cast<size_t>(n));
  s->blockSize += n;
  s->block[s->blockSize++] = 0;
  s->block[s->blockSize++] = 0;
}

void DropTextBlock(PageScratch* s) {
  if (s->block) FreeMemory(s->block);
  s->block = nullptr;
  s->blockSize = 0;
}

// A naming line: the word after the mark names the next element.
void NameNextElement(const char* line) {
  // The next slot is not taken yet; TakePageElementSlot keeps the name when a row claims it. With
  // a full table there is no next slot, and the name would be written past the array.
  if (gPageElementCount >= PAGE_ELEMENT_LIMIT) return;
  char name[PAGE_NAME_SIZE];
  KeywordValues v = ValuesFrom(line + 1);
  if (ReadValueWord(&v, name, sizeof name)) CopyBounded(gPageElements[gPageElementCount].name, name, PAGE_NAME_SIZE);
}

// 1 ends the run, 0 ends the pass, -1 goes on.
int32_t RunRow(int32_t k, const char* word, const char* line, PageScratch* s) {
  // Each family goes to one function, and a keyword missing from the lists falls to the image
  // rows. Only flow and media rows can end the pass, and only a flow row can end the run.
  int32_t result = 0;
  bool endPass = false;
  if (k == PK_DIRTREE) {
    RunDirTree(line, s);
  } else if (IsFamily(k, {PK_JUMP, PK_BASE_PAGE, PK_ENABLE_E, PK_DISABLE_E, PK_MISSION_NUMBER, PK_WAIT_FOREVER,
                          PK_WAIT_FRAMES, PK_WAIT_AUDIO, PK_PLAY_SOUND_WAIT, PK_WAIT, PK_CLEAR_PAGE, PK_CLEAR_LAST,
                          PK_LINKS_OFF, PK_LINKS_ON, PK_NEXTPAGE, PK_LASTPAGE, PK_TO_SIM, PK_LINKSAVE_EXECUTE,
                          PK_ENDALL})) {
    RunPageFlowRow(k, line, s, &result, &endPass);
  } else if (IsFamily(k, {PK_BASE_LINK, PK_QUIT_LINK, PK_LINKTOMISSION, PK_LINKTOEDIT, PK_LINKTOPHASE, PK_TESTLINK,
                          PK_GOTOLINK, PK_LINKTOMAIN, PK_LINKSAVE, PK_HEADTOHEADS, PK_HEADTOHEAD, PK_F_SKIRMISH,
                          PK_SKIRMISH, PK_CONFIGURATION, PK_LOADSAVE})) {
    RunPageLinkRow(k, line, s);
  } else if (IsFamily(k, {PK_TEXTSTART, PK_TEXTFILE, PK_TEXTEND, PK_TEXTEND_IN_BLOCK, PK_TEXT_SWITCH, PK_FONTSET,
                          PK_LINKFONT, PK_LINK_HIGHLIGHT, PK_FONTLOAD, PK_ANTIALIAS_FONTS, PK_DROPSHADOW_FONTS,
                          PK_TICKER, PK_RESET_TICKER})) {
    RunPageTextRow(k, word, line, s);
  } else if (IsFamily(k, {PK_LASER_DRAW, PK_COLORFADE_ANIM})) {
    RunPageEffectRow(k, line);
  } else if (k == PK_CAMPAIGN_MENU) {
    RunCampaignMenuRow(line);
  } else if (IsFamily(k, {PK_SETVIDEO_TIMER, PK_SETPLAYONCE_VIDEO, PK_FULLSCREEN_VID, PK_VID_OFF, PK_VID_PAUSE,
                          PK_SET_VIDEO, PK_PLAYONCE_VIDEO, PK_IMMEDIATE_VIDEO, PK_QUE_VIDEO, PK_STATIC_VIDEO,
                          PK_QUE_SOUND, PK_SOUNDLINK, PK_HIGHLIGHTBELL, PK_SELECTION_SOUND, PK_MENUMUSIC,
                          PK_CLEAR_SOUNDS, PK_CLEAR_STREAMS})) {
    endPass = RunPageMediaRow(k, line);
  } else {
    RunPageImageRow(k, word, line, s);
  }
  if (result) return 1;
  return endPass ? 0 : -1;
}

}  // namespace

// Matches a keyword anywhere in the word and takes the first row that fits, so table order
// decides: RESET_TICKER also holds TICKER, and PLAY_SOUND_WAIT holds WAIT. With a text block open,
// a word holding TEXTEND gets its own id, which is how ParsePageScript knows the closing row.
int32_t RecognisePageKeyword(const char* word, bool textBlockOpen) {
  if (textBlockOpen && std::strstr(word, "TEXTEND")) return PK_TEXTEND_IN_BLOCK;
  for (const KeywordText& k : kKeywords)
    if (std::strstr(word, k.text)) return k.id;
  return PK_NONE;
}

bool IsPageCommentLine(const char* line) {
  uint8_t c = static_cast<uint8_t>(line[0]);
  return c == ';' || c == '/' || c < 32 || c >= 128;
}

// Records the refusal and returns; reading goes on, and the caller has to drop the row itself.
// gPageRefusal keeps the latest one, while gPageRefusalCount counts them all.
void RefusePageLine(const char* format, ...) {
  char reason[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(reason, sizeof reason, format, args);
  va_end(args);
  std::snprintf(gPageRefusal, sizeof gPageRefusal, "%s line %d: %s", gCurrentPagePath, gPageLineNumber, reason);
  ++gPageRefusalCount;
  std::fprintf(stderr, "page refused: %s\n", gPageRefusal);
  TraceEvent("page-refused %s", gPageRefusal);
}

// Looks at the text alone: a leading separator, a drive such as c: or a .. standing as a whole
// component is refused. So menus\..\x is caught, while a..b and ..x pass.
bool PageNameLeavesDataFolder(const char* name) {
  if (name[0] == '\\' || name[0] == '/') return true;
  if (std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') return true;
  // A ".." component anywhere.
  for (const char* p = name; *p; ++p) {
    bool atStart = p == name || p[-1] == '\\' || p[-1] == '/';
    if (atStart && p[0] == '.' && p[1] == '.' && (p[2] == 0 || p[2] == '\\' || p[2] == '/')) return true;
  }
  return false;
}

// Clamps to a million either way: 2000000 becomes 1000000, and sums of a few coordinates stay far
// inside 32 bits.
int32_t PageCoordinate(int32_t v) {
  constexpr int32_t LIMIT = 1000000;
  return v < -LIMIT ? -LIMIT : v > LIMIT ? LIMIT : v;
}

// Joins without checking, so a name from a page has to go through PageNameLeavesDataFolder first.
// dropDash takes off one leading dash; out needs PAGE_PATH_SIZE bytes, and a longer path is cut.
void PageFolderPath(const char* name, bool dropDash, char* out) {
  if (dropDash && name[0] == '-') ++name;
  std::snprintf(out, PAGE_PATH_SIZE, "%s%s", gPageFolder, name);
}

// Starts the current page from its top, for a reload or for a jump that searches again. The line
// state is reset so that the first line counts as 1.
bool OpenPageFile() {
  ClosePageFile();
  gPageLineNumber = 0;
  gLastReadEndedLine = true;
  if (PageNameLeavesDataFolder(gCurrentPagePath)) return false;
  gPageFile = OpenDataFile(gCurrentPagePath, "rb");
  return gPageFile != nullptr;
}

void ClosePageFile() {
  if (gPageFile) CloseDataFile(gPageFile);
  gPageFile = nullptr;
}

// Reads from where the file stands until a row ends the pass or the file ends. Returns 1 to end
// the run, 0 to go on to the frames or a page change. The numbers in the scratch start at 0 each
// pass; the three words come from gWords.
int32_t ParsePageScript() {
  PageScratch s{};
  std::memcpy(s.word1, gWords[0], PAGE_PATH_SIZE);
  std::memcpy(s.word2, gWords[1], PAGE_PATH_SIZE);
  std::memcpy(s.word3, gWords[2], PAGE_PATH_SIZE);
  s.lastFontEscape = -1;
  gPageTextFontEscape = -1;
  // Kept so that a block still open at the end of the file is reported at its opening line and not
  // at the last one.
  int32_t blockLine = 0;
  char line[PAGE_LINE_SIZE];
  char word[PAGE_PATH_SIZE];
  int32_t result = 0;
  for (;;) {
    if (!ReadPageLine(line)) {
      if (gJumpSearching && gJumpWraps == 0) {
        // The label may stand above the jump: search again from the top.
        ++gJumpWraps;
        if (OpenPageFile()) continue;
      }
      if (gJumpSearching) {
        RefusePageLine("label %s not found", gJumpLabel);
        gJumpSearching = 0;
      }
      if (s.block) {
        gPageLineNumber = blockLine;
        RefusePageLine("text block not closed");
      }
      break;
    }
    // Stands before the block test, so empty lines and lines starting with ; or / are left out of
    // a text block too.
    if (IsPageCommentLine(line)) continue;
    if (ReadFirstWord(line, word, sizeof word) == 0) continue;
    // While a jump is pending no row runs and no element is named. Reading resumes on the line
    // after the label, which must match in full and in case.
    if (gJumpSearching) {
      if (word[0] == '!' && std::strcmp(word + 1, gJumpLabel) == 0) {
        gJumpSearching = 0;
        gJumpWraps = 0;
      }
      continue;
    }
    int32_t k = RecognisePageKeyword(word, s.block != nullptr);
    // Inside a block a line is text whatever keyword or ! it holds, until a first word with
    // TEXTEND comes.
    if (s.block && k != PK_TEXTEND_IN_BLOCK) {
      AppendBlockLine(&s, line);
      continue;
    }
    // Labels and element names share the ! form, so a label read in the normal course also names
    // the next element.
    if (line[0] == '!') {
      NameNextElement(line);
      continue;
    }
    if (k == PK_NONE) continue;
    if (k == PK_TEXTSTART && !s.block) blockLine = gPageLineNumber;
    int32_t r = RunRow(k, word, line, &s);
    if (r >= 0) {
      result = r;
      break;
    }
  }
  DropTextBlock(&s);
  std::memcpy(gWords[0], s.word1, PAGE_PATH_SIZE);
  std::memcpy(gWords[1], s.word2, PAGE_PATH_SIZE);
  std::memcpy(gWords[2], s.word3, PAGE_PATH_SIZE);
  return result;
}

// Links answer as 256 plus their index, so link 3 gives 259. Elements are searched first and win
// when a link has the same name. A name waiting for an element not yet made is not found, since
// the search stops at the count.
int32_t FindPageElement(const char* name) {
  for (int32_t i = 0; i < gPageElementCount; ++i)
    if (std::strcmp(gPageElements[i].name, name) == 0) return i;
  for (int32_t j = 0; j < gPageLinkCount; ++j)
    if (std::strcmp(gPageLinks[j].name, name) == 0) return 256 + j;
  return -1;
}
