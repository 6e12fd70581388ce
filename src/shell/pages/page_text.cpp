// Page text: the font rows, text elements and their escapes, text links,
// the timed switching between texts and the ticker.
#include <cstring>
#include <vector>

#include "mission/keyword_file.h"
#include "mission/triggers/trigger_records.h"
#include "platform/graphics/blitters.h"
#include "platform/display.h"
#include "platform/files/files.h"
#include "platform/text/fonts.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/graphics/render_target.h"
#include "platform/sound/sound_cues.h"
#include "platform/graphics/targa.h"
#include "page_script.h"
#include "shell/settings.h"

// Turns page script text into drawable elements. A text row gathers raw text from a block or a
// file, and MakeTextElement runs it through ProcessPageEscapes, which writes plain characters
// mixed with font and colour codes and records text links in gPageLinks as it goes. Drawing then
// uses the stored bytes, patching link colours in place for hovered links. The ticker is instead
// painted once into an image and scrolled, its position kept in gTickerPosition. Code that
// measures or paints text sets the shared font itself, so it saves the font before and restores it
// after.
int32_t gPageFontSlot = 4, gPageFontR = 255, gPageFontG = 0, gPageFontB = 0;
// Stored in the form the text codes use: 128 plus the font slot, then red, green and blue. 132 is
// slot 4, so this is slot 4 in full green. The bytes are kept raw here and pass through
// OperandByte when they are written into a text.
uint8_t gLinkFontCode[4] = {132, 0, 255, 0};
uint8_t gLinkHighlightCode[4] = {132, 255, 0, 255};
int32_t gTickerX = 0, gTickerY = 0, gTickerWidth = 0;
int32_t gTickerPosition = 0;
int32_t gTickerTextWidth = 0;
// Written by the \f escape and read by \v, which changes the colour but keeps the font. While it
// is -1, \v falls back to gPageFontSlot.
int32_t gPageTextFontEscape = -1;

namespace {

constexpr int32_t TICKER_HEIGHT = 18;
constexpr int32_t NEXT_BUTTON_X = 480, NEXT_BUTTON_Y = 572;
ImageRecord gNextButton;

// A colour operand byte of a text code. The text is a C string, so an
// operand of 0 (which would end it) is written as 1: a multiplier of 1/256
// draws as black all the same.
uint8_t OperandByte(int32_t v) {
  uint8_t b = static_cast<uint8_t>(v);
  return b == 0 ? 1 : b;
}

int32_t Score(int32_t mission) {
  // Escape numbers come from page text: outside the table the score is 0.
  return mission >= 0 && mission < SETTINGS_MISSION_COUNT ? gSettings.score[mission] : 0;
}

struct FontState {
  int32_t slot, r, g, b;
};
FontState SaveFont() {
  FontState s{};
  int32_t h = 0;
  GetFontState(&s.slot, &s.r, &s.g, &s.b, &h);
  return s;
}
void RestoreFont(const FontState& s) { SetFont(s.slot, s.r, s.g, s.b); }

// Reads the escape's numbers: digits after the letter, one separator
// between two numbers.
struct EscapeReader {
  const uint8_t* p;
  const uint8_t* end;
  // Moves p only when at least one digit is found, so a lone minus sign or a letter stays in the
  // text. Digits stop being added once v reaches 100,000,000, which keeps the value below
  // 1,000,000,000 and inside int32_t, but the remaining digits are still consumed so they don't
  // show up as text.
  bool Number(int32_t* out) {
    const uint8_t* q = p;
    bool negative = false;
    if (q < end && *q == '-') negative = true, ++q;
    if (q >= end || *q < '0' || *q > '9') return false;
    int64_t v = 0;
    while (q < end && *q >= '0' && *q <= '9') {
      if (v < 100000000) v = v * 10 + (*q - '0');
      ++q;
    }
    p = q;
    *out = static_cast<int32_t>(negative ? -v : v);
    return true;
  }
  // Skips one character whatever it is, so a space works as well as a comma.
  void Separator() {
    if (p < end) ++p;
  }
  // n numbers separated by one character each; missing ones are 0.
  void Numbers(int32_t* out, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
      out[i] = 0;
      if (i > 0) Separator();
      Number(&out[i]);
    }
  }
};

void AppendText(std::vector<uint8_t>* out, const char* text) {
  while (*text) out->push_back(static_cast<uint8_t>(*text++));
}

// Pads to three columns: 70 comes out as a blank and "70", while a larger number such as 1250
// simply takes more room.
void AppendScore(std::vector<uint8_t>* out, int32_t value) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%3d", value);
  AppendText(out, digits);
}

// The pen position reached by drawing the output so far from 0, 0 in the
// page font.
void PenPosition(std::vector<uint8_t>* out, int32_t* x, int32_t* y) {
  FontState saved = SaveFont();
  SetFont(gPageFontSlot, gPageFontR, gPageFontG, gPageFontB);
  // MeasureText needs a C string, so a NUL is added for the call and removed again below; left in,
  // it would cut the text short at this point.
  out->push_back(0);
  int32_t last = 0, lines = 1;
  MeasureText(reinterpret_cast<const char*>(out->data()), -1, &last, nullptr, &lines);
  int32_t slot, r, g, b, lineHeight = 0;
  GetFontState(&slot, &r, &g, &b, &lineHeight);
  out->pop_back();
  *x = last;
  *y = (lines - 1) * lineHeight;
  RestoreFont(saved);
}

// State between the opening and the closing \l of one text. It lives for one ProcessPageEscapes
// call, so a link cannot run on into another element.
struct OpenLink {
  bool open = false;
  int32_t startX = 0, startY = 0;
  size_t visibleFrom = 0;  // output position of the visible text
};

// The l escape at p (just past the letter).
void RunLinkEscape(EscapeReader* r, std::vector<uint8_t>* out, OpenLink* link, int32_t element) {
  PageLink* l = gPageLinkCount < PAGE_LINK_LIMIT ? &gPageLinks[gPageLinkCount] : nullptr;
  if (!link->open) {
    if (!l) {
      RefusePageLine("more than %d text links", PAGE_LINK_LIMIT);
      return;
    }
    // An offset and not a pointer, because out may move as it grows. It stays valid in the
    // finished element, since the block is a byte for byte copy of out.
    l->textPosition = static_cast<int32_t>(out->size());
    l->element = element;
    for (uint8_t c : gLinkFontCode) out->push_back(OperandByte(c));
    // The target between the next two quotes, taken raw: its backslashes
    // are path separators, not escapes.
    const uint8_t* q = r->p;
    while (q < r->end && *q != '"') ++q;
    char target[PAGE_TARGET_SIZE] = {};
    if (q < r->end) {
      ++q;
      int32_t n = 0;
      while (q < r->end && *q != '"') {
        if (n < PAGE_TARGET_SIZE - 1) target[n++] = static_cast<char>(*q);
        ++q;
      }
      if (q < r->end) ++q;
    }
    r->p = q;
    // item.text holds the target while the link is open; the closing escape reads it back from
    // there.
    CopyBounded(l->item.text, target, PAGE_TARGET_SIZE);
    PenPosition(out, &link->startX, &link->startY);
    const PageElement& e = gPageElements[element];
    // PenPosition measures from 0, 0, so the element's own position is added to get screen
    // coordinates. The element's x and y must therefore be set before its escapes are run.
    link->startX += e.x;
    link->startY += e.y;
    link->visibleFrom = out->size();
    link->open = true;
    return;
  }
  // Closing: the visible text measured in the link's font at the start point.
  char target[PAGE_TARGET_SIZE];
  // Copied out first because FormatTextItem is handed this same item to fill in, and its target
  // argument must not point into it.
  CopyBounded(target, l->item.text, PAGE_TARGET_SIZE);
  // Starts after the four colour bytes, so the hot rectangle is measured from the link's visible
  // text alone, in the font set just below.
  std::vector<uint8_t> visible(out->begin() + static_cast<std::ptrdiff_t>(link->visibleFrom), out->end());
  visible.push_back(0);
  FontState saved = SaveFont();
  SetFont(gLinkFontCode[0] - 128, gLinkFontCode[1], gLinkFontCode[2], gLinkFontCode[3]);
  FormatTextItem(0, reinterpret_cast<const char*>(visible.data()), link->startX, link->startY, target, 1, &l->item);
  RestoreFont(saved);
  ++gPageLinkCount;
  link->open = false;
}

// The order matters: x and y are needed by the link escape, firstLink is taken before the escapes
// add links and linkEnd after, so the element owns the range firstLink up to but not including
// linkEnd. The count rises last, once the element is complete. The caller keeps ownership of text,
// as the element gets a new block.
void MakeTextElement(const uint8_t* text, uint32_t size, int32_t x, int32_t y) {
  PageElement* e = TakePageElementSlot();
  if (!e) return;
  const int32_t i = gPageElementCount;
  e->kind = PAGE_TEXT;
  e->x = x;
  e->y = y;
  e->firstLink = gPageLinkCount;
  e->data = ProcessPageEscapes(text, size, i, &e->dataSize);
  e->linkEnd = gPageLinkCount;
  ++gPageElementCount;
}

enum TextFileName { TEXT_FILE_NAMED, TEXT_FILE_NONE, TEXT_FILE_LEAVES_FOLDER, TEXT_FILE_TOO_LONG };

// The text file a TEXTFILE row names. Any name with OBJ in it stands for the
// current mission's objectives text, whose name the trigger file gave (none
// before a mission has named one); that name comes from a mission file, so it
// is checked as a page name is, and one too long for a path is refused rather
// than cut into another file's name.
TextFileName TextFilePath(const char* name, char* out) {
  out[0] = 0;
  if (std::strstr(name, "OBJ")) {
    const char* objectives = gObjectivesPageName;
    const size_t length = strnlen(objectives, TRIGGER_NAME_SIZE);
    if (length == 0) return TEXT_FILE_NONE;
    // A length equal to TRIGGER_NAME_SIZE means no NUL was found within the field, so the name
    // must not be used as a C string by the calls below.
    if (length == TRIGGER_NAME_SIZE || std::strlen(gPageFolder) + length >= PAGE_PATH_SIZE) return TEXT_FILE_TOO_LONG;
    if (PageNameLeavesDataFolder(objectives)) return TEXT_FILE_LEAVES_FOLDER;
    PageFolderPath(objectives, false, out);
    return TEXT_FILE_NAMED;
  }
  // A leading backslash selects the text folder here and is not an absolute path, so it is left
  // out of the check.
  if (PageNameLeavesDataFolder(name[0] == '\\' ? name + 1 : name)) return TEXT_FILE_LEAVES_FOLDER;
  // "data\idc\text" is 13 characters and the NUL one more, hence the 14 taken off the room for the
  // name. The name's own backslash serves as the separator: "\a.txt" becomes
  // "data\idc\text\a.txt".
  if (name[0] == '\\')
    std::snprintf(out, PAGE_PATH_SIZE, "data\\idc\\text%.*s", PAGE_PATH_SIZE - 14, name);
  else
    PageFolderPath(name, false, out);
  return TEXT_FILE_NAMED;
}

void RunTextFile(const char* line, PageScratch* s) {
  KeywordValues v = ValuesAfterKeyword(line);
  // The numbers are read only when the word before them was found; whatever is missing keeps the
  // value left in s by an earlier line.
  if (ReadValueWord(&v, s->word1, PAGE_PATH_SIZE) && ReadValueInt(&v, &s->n[0])) ReadValueInt(&v, &s->n[1]);
  char path[PAGE_PATH_SIZE];
  const bool objectives = std::strstr(s->word1, "OBJ") != nullptr;
  switch (TextFilePath(s->word1, path)) {
    case TEXT_FILE_NAMED: break;
    case TEXT_FILE_NONE: return;  // as a missing file: the line has no effect
    case TEXT_FILE_LEAVES_FOLDER:
      if (objectives)
        RefusePageLine("TEXTFILE %s: the objectives text %.200s leaves the data folder", s->word1,
                       gObjectivesPageName);
      else
        RefusePageLine("TEXTFILE %s leaves the data folder", s->word1);
      return;
    case TEXT_FILE_TOO_LONG:
      RefusePageLine("TEXTFILE %s: the objectives text %.200s is too long a name", s->word1, gObjectivesPageName);
      return;
  }
  uint32_t size = 0;
  uint8_t* bytes = ReadWholeFileAllocated(path, &size);
  if (!bytes) return;
  MakeTextElement(bytes, size, PageCoordinate(s->n[0]), PageCoordinate(s->n[1]));
  FreeMemory(bytes);
}

// Reached only while a block is open. The element is built from a processed copy, so the raw block
// is freed here and the pointer cleared, which lets the next TEXTSTART allocate a fresh one.
void RunTextEnd(const char* line, PageScratch* s) {
  KeywordValues v = ValuesAfterKeyword(line);
  if (ReadValueWord(&v, s->word1, PAGE_PATH_SIZE) && ReadValueInt(&v, &s->n[0])) ReadValueInt(&v, &s->n[1]);
  MakeTextElement(s->block, static_cast<uint32_t>(s->blockSize), PageCoordinate(s->n[0]),
                  PageCoordinate(s->n[1]));
  FreeMemory(s->block);
  s->block = nullptr;
  s->blockSize = 0;
}

// Each row adds one more text to the cycle of the first element, so several rows naming the same
// first element build a longer list. The period and the restart apply to the whole cycle, which
// means the last row's period is the one used.
void RunTextSwitchRow(const char* line, PageScratch* s) {
  KeywordValues v = ValuesAfterKeyword(line);
  if (ReadValueWord(&v, s->word1, PAGE_PATH_SIZE) && ReadValueWord(&v, s->word2, PAGE_PATH_SIZE))
    ReadValueInt(&v, &s->n[0]);
  const int32_t first = FindPageElement(s->word1);
  const int32_t second = FindPageElement(s->word2);
  // FindPageElement gives -1 for an unknown name and 256 or more for a text link; neither can be
  // switched, and the row is then dropped silently. Element 0 may lead a cycle but is not accepted
  // as the second text.
  if (first < 0 || first > 255 || first >= gPageElementCount) return;
  if (second <= 0 || second >= gPageElementCount) return;
  PageElement& e = gPageElements[first];
  if (e.switchCount >= PAGE_SWITCH_LIMIT) {
    RefusePageLine("more than %d texts switched by %s", PAGE_SWITCH_LIMIT, s->word1);
    return;
  }
  e.switchList[e.switchCount++] = second;
  e.switchCounter = 0;
  e.switchPosition = 0;
  // Counted in calls of RunTextSwitch, two for each unit on the page: a value of 100 switches
  // after 200 calls. PageCoordinate bounds the value first, so doubling it cannot overflow.
  e.switchPeriod = 2 * PageCoordinate(s->n[0]);
}

void RunTicker(const char* line, PageScratch* s) {
  KeywordValues v = ValuesAfterKeyword(line);
  if (ReadValueInt(&v, &s->n[0]) && ReadValueInt(&v, &s->n[1])) ReadValueInt(&v, &s->n[2]);
  const char* quote = std::strchr(line, '"');
  if (!quote) return;  // no text, no ticker
  char text[PAGE_LINE_SIZE];
  // Works on a copy because unescaping writes into the text and cutting it at the closing quote
  // does too, while line is const.
  CopyBounded(text, quote + 1, sizeof text);
  int32_t end = UnescapeQuotedText(text, PAGE_LINE_SIZE - 1);
  text[end] = 0;
  gTickerX = PageCoordinate(s->n[0]);
  gTickerY = PageCoordinate(s->n[1]);
  gTickerWidth = PageCoordinate(s->n[2]);
  BuildTickerImage(text, gPageElementCount, gTickerX, gTickerY);
}

// All three rows set the page font; LINKFONT and LINK_HIGHLIGHT also store the same four values as
// their colour code. Reading stops at the first missing number, and the rest keep what earlier
// lines of the pass left in s->n.
void RunFontRow(int32_t k, const char* line, PageScratch* s) {
  KeywordValues v = ValuesAfterKeyword(line);
  for (int32_t i = 0; i < 4 && ReadValueInt(&v, &s->n[i]); ++i) {}
  gPageFontSlot = s->n[0];
  gPageFontR = s->n[1];
  gPageFontG = s->n[2];
  gPageFontB = s->n[3];
  uint8_t* code = k == PK_LINKFONT ? gLinkFontCode : k == PK_LINK_HIGHLIGHT ? gLinkHighlightCode : nullptr;
  if (!code) return;
  code[0] = static_cast<uint8_t>(128 + (s->n[0] & 255));
  code[1] = static_cast<uint8_t>(s->n[1]);
  code[2] = static_cast<uint8_t>(s->n[2]);
  code[3] = static_cast<uint8_t>(s->n[3]);
}

}  // namespace

// Replaces in place, two characters for two, so the text keeps its length and nothing has to be
// moved.
int32_t UnescapeQuotedText(char* text, int32_t limit) {
  int32_t i = 0;
  for (; i < limit && text[i] && text[i] != '"'; ++i)
    if (text[i] == '\\' && text[i + 1] == 'n') {
      text[i] = ' ';
      text[i + 1] = '\n';
      ++i;
    }
  return i;
}

// Copies text to the output, swapping each escape for its code bytes. "\f4,255,0,0" becomes 132,
// 255, 1, 1: slot 4, red, with the zeros raised to 1 by OperandByte. The returned block belongs to
// the caller, and *outSize leaves out the final NUL.
uint8_t* ProcessPageEscapes(const uint8_t* text, uint32_t size, int32_t element, uint32_t* outSize) {
  std::vector<uint8_t> out;
  out.reserve(size + 64);
  EscapeReader r{text, text + size};
  OpenLink link;
  while (r.p < r.end) {
    const uint8_t c = *r.p++;
    if (c != '\\') {
      // Bytes from 128 up are codes in the output, so they may come only from escapes. Control
      // characters go too, including the line ends of a text file: a line break needs \n.
      if (c >= 32 && c < 128) out.push_back(c);
      continue;
    }
    if (r.p >= r.end) break;
    const uint8_t letter = *r.p++;
    int32_t n[4] = {};
    switch (letter) {
      case '\\': out.push_back('\\'); break;
      case 'n': out.push_back(10); break;
      case 'r':
        r.Number(&n[0]);
        AppendScore(&out, Score(n[0]));
        break;
      case 'k': {
        r.Number(&n[0]);
        int32_t sum = 0;
        for (int32_t m = 0; m < SETTINGS_MISSION_COUNT; ++m) sum += gSettings.score[m];
        AppendScore(&out, sum);
        break;
      }
      case 'o': {
        r.Number(&n[0]);
        int32_t sum = 0, count = 0;
        for (int32_t m = 0; m < SETTINGS_MISSION_COUNT; ++m)
          if (gSettings.score[m] != 0) sum += gSettings.score[m], ++count;
        AppendScore(&out, count ? sum / count : 0);
        break;
      }
      case 'v':
        // The numbers are a mission and a colour. The colour code is written only from a score of
        // 75 up; below that the text carries on in the colour it had.
        r.Numbers(n, 4);
        if (Score(n[0]) >= 75) {
          const int32_t font = gPageTextFontEscape >= 0 ? gPageTextFontEscape : gPageFontSlot;
          out.push_back(static_cast<uint8_t>(128 + font));
          for (int32_t i = 1; i < 4; ++i) out.push_back(OperandByte(n[i]));
        }
        break;
      case 't':
        r.Number(&n[0]);
        out.push_back(n[0] == 0 ? 160 : 161);
        out.push_back(OperandByte(n[0]));
        break;
      case 'f':
        r.Numbers(n, 4);
        out.push_back(static_cast<uint8_t>(128 + n[0]));
        for (int32_t i = 1; i < 4; ++i) out.push_back(OperandByte(n[i]));
        gPageTextFontEscape = n[0];
        break;
      case 'a':
        r.Number(&n[0]);
        out.push_back(static_cast<uint8_t>(180 + n[0]));
        break;
      case 's':
        r.Numbers(n, 3);
        out.push_back(static_cast<uint8_t>(170 + n[0]));
        out.push_back(OperandByte(n[1]));
        out.push_back(OperandByte(n[2]));
        break;
      case '!': {
        char name[PAGE_NAME_SIZE] = {};
        int32_t k = 0;
        // The name goes into the slot of the next link to be completed, so it has to come before
        // that link's closing \l. A second name before then replaces the first, and one longer
        // than 31 characters is cut.
        while (r.p < r.end && *r.p != '!') {
          if (k < PAGE_NAME_SIZE - 1) name[k++] = static_cast<char>(*r.p);
          ++r.p;
        }
        if (r.p < r.end) ++r.p;
        if (gPageLinkCount < PAGE_LINK_LIMIT) CopyBounded(gPageLinks[gPageLinkCount].name, name, PAGE_NAME_SIZE);
        break;
      }
      case 'l': RunLinkEscape(&r, &out, &link, element); break;
      default: break;  // an unknown escape is dropped
    }
  }
  out.push_back(0);
  auto* block = static_cast<uint8_t*>(AllocateMemory(static_cast<uint32_t>(out.size())));
  std::memcpy(block, out.data(), out.size());
  *outSize = static_cast<uint32_t>(out.size() - 1);
  return block;
}

// Values are read in order and each read depends on the one before, so a short line changes just
// the leading values and the rest carry over in s->n.
void RunPageTextRow(int32_t k, const char* word, const char* line, PageScratch* s) {
  (void)word;
  KeywordValues v = ValuesAfterKeyword(line);
  switch (k) {
    case PK_ANTIALIAS_FONTS:
      ReadValueInt(&v, &s->n[0]);
      SetTextShading(s->n[0]);
      break;
    case PK_DROPSHADOW_FONTS:
      if (ReadValueInt(&v, &s->n[0]) && ReadValueInt(&v, &s->n[1])) ReadValueInt(&v, &s->n[2]);
      SetTextShadow(s->n[0], s->n[1], s->n[2]);
      break;
    case PK_FONTSET:
    case PK_LINKFONT:
    case PK_LINK_HIGHLIGHT: RunFontRow(k, line, s); break;
    case PK_FONTLOAD:
      if (ReadValueWord(&v, s->word1, PAGE_PATH_SIZE)) ReadValueInt(&v, &s->n[0]);
      if (PageNameLeavesDataFolder(s->word1)) {
        RefusePageLine("FONTLOAD %s leaves the data folder", s->word1);
      } else if (s->n[0] < 0 || s->n[0] >= FONT_SLOTS) {
        RefusePageLine("FONTLOAD slot %d outside 0..%d", s->n[0], FONT_SLOTS - 1);
      } else {
        LoadFont(s->n[0], s->word1);
      }
      break;
    case PK_TEXTSTART:
      // A TEXTSTART inside an open block is ignored, which keeps the text gathered so far and
      // avoids losing the block's pointer.
      if (!s->block) {
        s->block = static_cast<uint8_t*>(AllocateZeroedMemory(PAGE_TEXT_BLOCK_SIZE));
        s->blockSize = 0;
      }
      break;
    case PK_TEXTFILE: RunTextFile(line, s); break;
    case PK_TEXTEND_IN_BLOCK: RunTextEnd(line, s); break;
    case PK_TEXTEND: break;  // outside a text block: nothing to close
    case PK_TEXT_SWITCH: RunTextSwitchRow(line, s); break;
    case PK_RESET_TICKER: gTickerPosition = 0; break;
    case PK_TICKER: RunTicker(line, s); break;
    default: break;
  }
}

void BuildTickerImage(const char* text, int32_t element, int32_t x, int32_t y) {
  (void)x;
  // The picture always goes into the next free slot, so a call naming another element does
  // nothing.
  if (element != gPageElementCount) return;
  FontState saved = SaveFont();
  SetFont(4, 220, 220, 220);
  // Measured before a slot is taken, so an empty text leaves the element table untouched. Each way
  // out from here on has to restore the font.
  const int32_t width = TextWidth(text);
  if (width <= 0) {
    RestoreFont(saved);
    return;  // an empty text makes no picture
  }
  PageElement* e = TakePageElementSlot();
  if (!e) {
    RestoreFont(saved);
    return;
  }
  gTickerTextWidth = width;
  e->kind = PAGE_TICKER;
  e->image.width = static_cast<uint32_t>(gTickerTextWidth);
  e->image.height = TICKER_HEIGHT;
  // Two bytes a pixel: a text 300 wide takes 300 * 18 * 2 = 10,800 bytes. Zeroed memory matters,
  // as 0 is the key colour and every pixel the letters leave alone stays see-through.
  e->image.pixels = static_cast<uint16_t*>(AllocateZeroedMemory(e->image.width * TICKER_HEIGHT * 2));
  e->image.keyColour = 0;
  e->x = gTickerPosition != 0 ? gTickerPosition : gTickerX + gTickerWidth;
  e->y = y;
  // DrawTextAt paints to the current render target, so that is pointed at the new image for this
  // one call and then put back; otherwise later drawing would land in the ticker.
  SaveRenderTarget();
  SetRenderTargetToImage(&e->image);
  DrawTextAt(text, 0, 12);
  RestoreRenderTarget();
  RestoreFont(saved);
  ++gPageElementCount;
}

// Each call moves the ticker, so its speed follows the number of draws. With gTickerX 100, width
// 400 and a text 150 wide it starts at 500 and wraps once x reaches -50, after 275 draws. The
// position is stored after the wrap, so the next ticker built starts from where this one stands.
void DrawPageTicker(int32_t i) {
  PageElement& e = gPageElements[i];
  e.x -= TICKER_STEP;
  SetClipRect(gTickerX, gTickerY, gTickerWidth, TICKER_CLIP_HEIGHT);
  e.image.keyColour = 0;
  BlitImageKeyedClipped(&e.image, e.x, e.y);
  // The clip rectangle is shared by all drawing, so it goes back to the full screen before
  // anything else is drawn.
  SetClipRect(0, 0, gScreenWidth, gScreenHeight);
  if (e.x <= gTickerX - gTickerTextWidth) e.x = gTickerX + gTickerWidth;
  gTickerPosition = e.x;
}

// A highlight code has the same four bytes as the link's own code, so it can be written over it
// without shifting the text. The original bytes are put back after drawing, leaving the stored
// text unchanged for the next frame.
void DrawPageText(int32_t i) {
  PageElement& e = gPageElements[i];
  if (!e.data) return;
  // The hovered links draw in the highlight colour for this frame.
  uint8_t saved[PAGE_LINK_LIMIT][4];
  for (int32_t j = e.firstLink; j < e.linkEnd && j < gPageLinkCount; ++j) {
    PageLink& l = gPageLinks[j];
    if (!l.highlighted || l.textPosition < 0 || static_cast<uint32_t>(l.textPosition) + 4 > e.dataSize) continue;
    std::memcpy(saved[j], e.data + l.textPosition, 4);
    for (int32_t b = 0; b < 4; ++b) e.data[l.textPosition + b] = OperandByte(gLinkHighlightCode[b]);
  }
  DrawTextAt(reinterpret_cast<const char*>(e.data), e.x, e.y);
  for (int32_t j = e.firstLink; j < e.linkEnd && j < gPageLinkCount; ++j) {
    PageLink& l = gPageLinks[j];
    // Must be the same test as in the first loop: a link restored without having been saved would
    // get uninitialised bytes.
    if (!l.highlighted || l.textPosition < 0 || static_cast<uint32_t>(l.textPosition) + 4 > e.dataSize) continue;
    std::memcpy(e.data + l.textPosition, saved[j], 4);
  }
}

void FreeTextSwitchButton() { FreeMemory(gNextButton.pixels); gNextButton = ImageRecord{}; }

// Cycles through element i and the texts in its list, one step each period. With a list of B and
// C, element i is followed by B, then C, then element i again. switchPosition is the index of the
// next list entry to show, so the one on screen is at switchPosition - 1. The element must have at
// least one entry in its list.
void RunTextSwitch(int32_t i) {
  PageElement& e = gPageElements[i];
  // Loaded on first use and kept across calls until FreeTextSwitchButton drops it. Without the
  // picture there is no button, and the texts still switch by time.
  if (!gNextButton.pixels && TargaFileExists("data\\tgas\\nextbut.tga")) LoadTarga("data\\tgas\\nextbut.tga", &gNextButton);
  if (gNextButton.pixels) {
    BlitImageKeyedClipped(&gNextButton, NEXT_BUTTON_X, NEXT_BUTTON_Y);
    const int32_t w = static_cast<int32_t>(gNextButton.width), h = static_cast<int32_t>(gNextButton.height);
    if (IsMouseInRect(NEXT_BUTTON_X + 2, NEXT_BUTTON_Y + 2, NEXT_BUTTON_X + w - 2, NEXT_BUTTON_Y + h - 2)) {
      AdjustRectRGB(NEXT_BUTTON_X + 2, NEXT_BUTTON_Y + 2, w - 4, h - 4, 0, 3, 2);
      if (IsMouseClickInRect(NEXT_BUTTON_X, NEXT_BUTTON_Y, NEXT_BUTTON_X + w, NEXT_BUTTON_Y + h, MOUSE_LEFT)) {
        PlaySoundCue(4, 0, 16384);
        // Puts the counter at its limit, so the test below succeeds in this same call and the
        // click switches at once.
        e.switchCounter = e.switchPeriod;
      }
    }
  }
  if (++e.switchCounter < e.switchPeriod) return;
  e.switchCounter = 0;
  e.hidden = 1;
  // Writes the two bytes that \t20 produces over the start of the text. A switched text should
  // therefore begin with a \t escape, whose two bytes are replaced; otherwise its first two
  // characters are overwritten.
  auto markShown = [](PageElement& t) {
    if (t.data && t.dataSize >= 2) {
      t.data[0] = 161;
      t.data[1] = 20;
    }
    t.hidden = 0;
  };
  // The end of the list: the last entry is hidden and element i, hidden a few lines above, is
  // shown again to start a new round.
  if (e.switchPosition >= e.switchCount) {
    gPageElements[e.switchList[e.switchCount - 1]].hidden = 1;
    markShown(e);
    e.switchPosition = 0;
  } else {
    if (e.switchPosition > 0) gPageElements[e.switchList[e.switchPosition - 1]].hidden = 1;
    markShown(gPageElements[e.switchList[e.switchPosition]]);
    ++e.switchPosition;
  }
}
