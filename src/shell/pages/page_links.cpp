// Page links: the link rows, hover and click handling each frame, and what
// each link action does.
#include <cstring>

#include "mission/keyword_file.h"
#include "mission/mission_loading.h"
#include "mission/skirmish_setup.h"
#include "net/net_services.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/text/messages.h"
#include "platform/program_exit.h"
#include "platform/trace.h"
#include "shell/screens/front_end_screens.h"
#include "shell/mission/mission_setup.h"
#include "page_media.h"
#include "page_script.h"
#include "shell/screens/popups.h"
#include "shell/screens/screens.h"
#include "shell/settings.h"
#include "shell/shell_globals.h"
#include "view/hud.h"

namespace {

// The link fields of an element or of a text link, by FindPageElement's index.
struct LinkFields {
  // FieldsOf leaves every pointer null when a row names nothing usable, so callers test action
  // before they write. The pointers lead into gPageElements or gPageLinks, and a write through
  // them changes the page itself.
  int32_t* action = nullptr;
  int32_t* value = nullptr;
  int32_t* saveFlag = nullptr;
  char* saveTarget = nullptr;
  // At most one of element and link is set, and SetTarget chooses by them how the target is
  // stored.
  PageElement* element = nullptr;
  PageLink* link = nullptr;
};

// Indexes below gPageElementCount are elements and those from 256 up are text links, so 259 means
// gPageLinks[3]. With linksAccepted false a text link gives the empty result, as an unknown name
// does.
LinkFields FieldsOf(int32_t index, bool linksAccepted) {
  LinkFields f;
  if (index >= 0 && index < gPageElementCount) {
    PageElement& e = gPageElements[index];
    f = LinkFields{&e.linkAction, &e.linkValue, &e.saveFlag, e.saveTarget, &e, nullptr};
  } else if (linksAccepted && index >= 256 && index - 256 < gPageLinkCount) {
    PageLink& l = gPageLinks[index - 256];
    f = LinkFields{&l.linkAction, &l.value, &l.saveFlag, l.saveTarget, nullptr, &l};
  }
  return f;
}

// An element owns its target on the heap, so the old string is freed before the new one is
// allocated at its exact length. A text link has no such pointer: its item.text is the target that
// HandleTextLinks passes on. Both are cut to fit PAGE_TARGET_SIZE with the terminator.
void SetTarget(const LinkFields& f, const char* target) {
  if (f.element) {
    FreeMemory(f.element->target);
    size_t n = strnlen(target, PAGE_TARGET_SIZE - 1);
    f.element->target = static_cast<char*>(AllocateMemory(static_cast<uint32_t>(n + 1)));
    std::memcpy(f.element->target, target, n);
    f.element->target[n] = 0;
  } else if (f.link) {
    CopyBounded(f.link->item.text, target, PAGE_TARGET_SIZE);
  }
}

void OpenPage(const char* path, PageFrame* f) {
  // The current path has to be saved before the next line overwrites it.
  CopyBounded(gPreviousPagePath, gCurrentPagePath, PAGE_PATH_SIZE);
  CopyBounded(gCurrentPagePath, path, PAGE_PATH_SIZE);
  gPageReload = 1;
  f->returnZero = true;
}

void Leave(PageFrame* f) {
  gPageReload = 0;
  f->leave = true;
}

// Runs before RunLinkAction for two reasons. OpenPage then records the save target, not the page
// being left, as the previous page, and its gPageReload = 1 is not cleared again here.
void TakeSaveTarget(int32_t saveFlag, const char* saveTarget) {
  if (!saveFlag) return;
  PageFolderPath(saveTarget, false, gCurrentPagePath);
  gPageReload = 0;
}

void RectOf(const PageLink& l, int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2) {
  *x1 = l.item.x;
  *y1 = l.item.y;
  *x2 = l.item.x + l.item.width;
  *y2 = l.item.y + l.item.height;
}

void Hover(int32_t item, PageFrame* f) {
  f->somethingHot = true;
  // The sound plays only when the hovered item changes, not on each frame the mouse rests on it.
  if (item != gHoveredItem) PlayHoverSound();
  gHoveredItem = item;
}

// Nothing plays here: the changed kind makes StepPageMedia start the sound when it next reaches
// that element. Index 0 stands for no sound.
void QueueLinkSound(int32_t soundElement) {
  if (soundElement > 0 && soundElement < gPageElementCount) gPageElements[soundElement].kind = PAGE_QUEUED_SOUND;
}

}  // namespace

void RunPageLinkRow(int32_t k, const char* line, PageScratch* s) {
  KeywordValues v = ValuesAfterKeyword(line);
  ReadValueWord(&v, s->word1, PAGE_PATH_SIZE);
  const int32_t index = FindPageElement(s->word1);
  // TESTLINK refuses text links, which is why its case below can use f.element without a check.
  LinkFields f = FieldsOf(index, k != PK_TESTLINK);
  if (!f.action) return;
  switch (k) {
    // The choice between base page and leaving is made when the row is read, so a later change of
    // gBasePageSet does not alter the link.
    case PK_BASE_LINK: *f.action = gBasePageSet == 1 ? LINK_BASE_PAGE : LINK_LEAVE; break;
    case PK_QUIT_LINK: *f.action = LINK_QUIT; break;
    // The mission number is folded into the action: mission 7 is stored as LINK_MISSION_BASE + 7,
    // and RunLinkAction subtracts the base again. A number out of range or without a mission file
    // gives LINK_DEAD, which the handlers skip.
    case PK_LINKTOMISSION: {
      ReadValueInt(&v, &s->n[0]);
      const int32_t n = s->n[0];
      *f.action = n >= 0 && n < SETTINGS_MISSION_COUNT && MissionFileExists(n) ? LINK_MISSION_BASE + n : LINK_DEAD;
      break;
    }
    case PK_LINKTOEDIT: *f.action = LINK_HOST_GAME; break;
    case PK_LINKTOPHASE: *f.action = LINK_PHASE_PLAN; break;
    case PK_TESTLINK: {
      ReadValueInt(&v, &s->n[0]);
      // The mission number comes from the page: one past the score table is no mission.
      const int32_t n = s->n[0];
      // The range test must come first because n indexes the score table. With a score of 75 or
      // more the element keeps whatever action it had.
      if (n >= 0 && n < SETTINGS_MISSION_COUNT && gSettings.score[n] < 75) {
        *f.action = LINK_TEST;
        f.element->flags &= ~(PAGE_FLAG_SELECTION | PAGE_FLAG_HIGHLIGHT);
      }
      break;
    }
    case PK_GOTOLINK:
      ReadValueWord(&v, s->word2, PAGE_PATH_SIZE);
      // The word is a label to search for, not a path, so it gets no data folder check.
      SetTarget(f, s->word2);
      *f.action = LINK_JUMP;
      break;
    case PK_LINKTOMAIN:
      ReadValueWord(&v, s->word2, PAGE_PATH_SIZE);
      // The target later becomes gCurrentPagePath, so it is checked before anything is stored; a
      // refused row leaves the earlier action and target as they were.
      if (PageNameLeavesDataFolder(s->word2)) {
        RefusePageLine("LINKTOMAIN %s leaves the data folder", s->word2);
        break;
      }
      SetTarget(f, s->word2);
      *f.action = LINK_MAIN_MENU;
      break;
    // Sets no action of its own: the saved path takes effect when the link's other action is
    // clicked.
    case PK_LINKSAVE:
      ReadValueWord(&v, s->word2, PAGE_PATH_SIZE);
      if (PageNameLeavesDataFolder(s->word2)) {
        RefusePageLine("LINKSAVE %s leaves the data folder", s->word2);
        break;
      }
      *f.saveFlag = 1;
      CopyBounded(f.saveTarget, s->word2, PAGE_SAVE_TARGET_SIZE);
      break;
    case PK_HEADTOHEADS: *f.action = LINK_HOST_GAME; break;
    case PK_HEADTOHEAD: *f.action = LINK_JOIN_GAME; break;
    case PK_F_SKIRMISH:
      ReadValueInt(&v, &s->n[0]);
      *f.action = LINK_RANDOM_SKIRMISH;
      *f.value = s->n[0];
      break;
    case PK_SKIRMISH: *f.action = LINK_SKIRMISH; break;
    case PK_CONFIGURATION: *f.action = LINK_OPTIONS; break;
    case PK_LOADSAVE: *f.action = LINK_LOAD_GAME; break;
    default: break;
  }
}

void ElementLinkRect(const PageElement& e, int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2) {
  // The image as loaded, also when the drawing is scaled.
  *x1 = e.x;
  *y1 = e.y;
  *x2 = e.x + static_cast<int32_t>(e.image.width);
  *y2 = e.y + static_cast<int32_t>(e.image.height);
}

void RunLinkAction(int32_t action, const char* target, int32_t value, PageFrame* f) {
  const char* t = target ? target : "";
  TraceEvent("page-link %d %s", action, t);
  char path[PAGE_PATH_SIZE];
  // Mission actions are a range, not single values, so they are split off before the switch.
  if (action >= LINK_MISSION_BASE) {
    gCurrentMission = action - LINK_MISSION_BASE;
    gTickerPosition = 0;
    Leave(f);
    return;
  }
  switch (action) {
    case LINK_BASE_PAGE:
      // A path too long for the buffer names no page: nothing opens.
      if (std::snprintf(path, sizeof path, "%s%s", gBasePageFolder, gBasePageName) < static_cast<int>(sizeof path))
        OpenPage(path, f);
      return;
    case LINK_LEAVE: Leave(f); return;
    case LINK_JUMP:
      gJumpSearching = 1;
      CopyBounded(gJumpLabel, t, PAGE_NAME_SIZE);
      gPageReload = 0;
      f->returnZero = true;
      return;
    case LINK_QUIT:
      if (AskYesNo(LookUpMessage("Exit Program?", 0))) QuitProgram();
      return;
    case LINK_HOST_GAME:
    case LINK_JOIN_GAME:
      gNetHost = action == LINK_HOST_GAME ? 1 : 0;
      // A game that fails to start, or ends up with gNetMode 0, leaves the player on the page.
      if (StartNetworkGame(gNetHost) && gNetMode != 0) Leave(f);
      return;
    case LINK_PHASE_PLAN:
      RunPhasePlanScreen(0);
      f->skipRest = true;
      return;
    case LINK_MAIN_MENU:
      // Keeps the same order as OpenPage, but ends through Leave, so gPageReload becomes 0 and the
      // caller finds the reason in gPageResult.
      CopyBounded(gPreviousPagePath, gCurrentPagePath, PAGE_PATH_SIZE);
      CopyBounded(gCurrentPagePath, t, PAGE_PATH_SIZE);
      CopyBounded(gPageFolder, "data\\idc\\", PAGE_PATH_SIZE);
      gPageResult = PAGE_RESULT_LINK_TO_MAIN;
      Leave(f);
      return;
    case LINK_SKIRMISH:
    case LINK_RANDOM_SKIRMISH: {
      int32_t r = action == LINK_SKIRMISH ? RunSkirmishSetup() : SetupRandomSkirmish(value);
      if (r && gSkirmishGame) Leave(f);
      return;
    }
    case LINK_LOAD_GAME:
      gLoadRequest = -1;  // the screen offers loading only
      gLoadRequest = RunSaveLoadScreen();
      // Results below 2 keep the page open, and gCurrentMission is then untouched.
      if (gLoadRequest >= 2) {
        gPageResult = PAGE_RESULT_LOAD_GAME;
        gCurrentMission = gChosenSaveMission;
        Leave(f);
      }
      return;
    case LINK_OPTIONS: RunOptionsScreen(); return;
    // An action below LINK_MISSION_BASE with no case of its own ends here, and its target is taken
    // as the name of a page to open.
    default:
      PageFolderPath(t, false, path);
      OpenPage(path, f);
      return;
  }
}

void HandleTextLinks(PageFrame* f) {
  for (int32_t j = 0; j < gPageLinkCount; ++j) {
    PageLink& l = gPageLinks[j];
    // Cleared on each pass so that the highlight lasts only while the mouse is over the link.
    l.highlighted = 0;
    if (l.linkAction == LINK_DEAD) continue;
    int32_t x1, y1, x2, y2;
    RectOf(l, &x1, &y1, &x2, &y2);
    const bool test = l.linkAction == LINK_TEST;
    // A test link answers the right button only, and past LINKS_OFF.
    if (test && !IsMouseClickInRect(x1, y1, x2, y2, MOUSE_RIGHT)) continue;
    if (!IsMouseInRect(x1, y1, x2, y2)) continue;
    l.highlighted = 1;
    Hover(j, f);
    const bool clicked = test || IsLinkClicked(x1, y1, x2, y2, MOUSE_LEFT);
    // A link with a sound only queues that sound; its action and save target are not run.
    if (l.soundElement) {
      SetPageCursor(f, 3);
      if (clicked) {
        SetPageCursor(f, 10);
        QueueLinkSound(l.soundElement);
      }
      continue;
    }
    SetPageCursor(f, 2);
    if (!clicked) continue;
    SetPageCursor(f, 10);
    PlaySelectionSound();
    TakeSaveTarget(l.saveFlag, l.saveTarget);
    RunLinkAction(l.linkAction, l.item.text, l.value, f);
    // After Leave no further link may act, or it could replace the mission or page just chosen.
    if (f->leave) return;
    if (f->skipRest) {
      // The phase plan drops the text links left in this frame only.
      f->skipRest = false;
      return;
    }
  }
}

void HandleElementLink(int32_t i, PageFrame* f) {
  PageElement& e = gPageElements[i];
  int32_t x1, y1, x2, y2;
  ElementLinkRect(e, &x1, &y1, &x2, &y2);
  // A sound takes precedence over the link action, so a visible element with both never reaches
  // RunLinkAction.
  if (e.soundElement && !e.hidden) {
    if (IsMouseInRect(x1, y1, x2, y2)) {
      Hover(i, f);
      SetPageCursor(f, 3);
      if (IsLinkClicked(x1, y1, x2, y2, MOUSE_LEFT)) {
        SetPageCursor(f, 10);
        QueueLinkSound(e.soundElement);
      }
    }
    return;
  }
  // An element with a target but action 0 is still a link; only one lacking both is plain
  // decoration.
  if ((!e.target && e.linkAction == 0) || e.hidden || e.linkAction == LINK_DEAD) return;
  const bool test = e.linkAction == LINK_TEST;
  const bool rightClick = test && IsMouseClickInRect(x1, y1, x2, y2, MOUSE_RIGHT);
  if ((test && !rightClick) || !IsMouseInRect(x1, y1, x2, y2)) return;
  Hover(i, f);
  SetPageCursor(f, 2);
  // A right click on a test link has already been accepted, so IsLinkClicked is asked only for the
  // other links.
  if (!rightClick && !IsLinkClicked(x1, y1, x2, y2, MOUSE_LEFT)) return;
  SetPageCursor(f, 10);
  PlaySelectionSound();
  TakeSaveTarget(e.saveFlag, e.saveTarget);
  RunLinkAction(e.linkAction, e.target, e.linkValue, f);
}
