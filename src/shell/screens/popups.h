// Boxes of text over whatever is on screen: the modal popup with its button
// layouts, the yes/no question, the scripted two-answer question, the mission
// outcome popup and the non-modal message panel, with the popup images they
// share.
//
// Lifetime: the popup images are loaded by the mission loop for a whole
// mission, or by a box shown while they are not loaded (which frees them when
// it closes). The flags below marked "next box" are read and cleared by the
// next ShowPopupMessage or ShowMessagePanel. The panel's image lives from the
// call that opens the panel until it closes.
#pragma once
#include <cstdint>

#include "mission/shell_services.h"
#include "platform/graphics/image.h"

// gPopupMode on entry: the buttons; afterwards: the answer.
constexpr int32_t POPUP_NO = -1;
constexpr int32_t POPUP_OK = 0;
constexpr int32_t POPUP_PAGE_OK = 1;
constexpr int32_t POPUP_PAGE_KEYS_OK = 2;
constexpr int32_t POPUP_TUTORIAL_OK = 3;  // the left button answers 3: the tutorial start page
constexpr int32_t POPUP_YES_NO = 4;
constexpr int32_t POPUP_YES_NO_PAGE = 5;
constexpr int32_t POPUP_YES_NO_PLAN_PAGE = 6;

constexpr int32_t POPUP_TEXT_SIZE = 1024;
constexpr int32_t POPUP_WRAP_COLUMNS = 34;
constexpr int32_t POPUP_IMAGE_COUNT = 9;

// Message panel states.
constexpr int32_t PANEL_NONE = 0;
constexpr int32_t PANEL_REQUESTED = 1;
constexpr int32_t PANEL_SHOWING = 2;
constexpr int32_t PANEL_SHOWING_PAUSED = 3;
constexpr int32_t PANEL_CLOSING = 4;

// Dismissal triggers of the panel (values of 3 and up are an object's unique id).
constexpr int32_t PANEL_TRIGGER_NONE = 0;
constexpr int32_t PANEL_TRIGGER_AT_ONCE = -1;
constexpr int32_t PANEL_TRIGGER_NORMAL = -3;
constexpr int32_t PANEL_TRIGGER_LEFT_CLICK = 1;
constexpr int32_t PANEL_TRIGGER_RIGHT_CLICK = 2;

// The sound cues the boxes play.
constexpr int32_t CUE_POPUP_OPEN = 4;
constexpr int32_t CUE_POPUP_ZOOM = 11;
constexpr int32_t CUE_POPUP_CLOSE = 27;
constexpr int32_t CUE_ACTION_REFUSED = 33;

// The popup images, in this order.
enum PopupImage : int32_t {
  POPUP_IMAGE_BOX = 0,
  POPUP_IMAGE_PAGE,
  POPUP_IMAGE_YES,
  POPUP_IMAGE_NO,
  POPUP_IMAGE_OK,
  POPUP_IMAGE_PAGE_LIT,
  POPUP_IMAGE_YES_LIT,
  POPUP_IMAGE_NO_LIT,
  POPUP_IMAGE_OK_LIT,
};
extern ImageRecord gPopupImages[POPUP_IMAGE_COUNT];
extern int32_t gPopupImagesLoaded;
// Set by a screen that loaded the images only for itself (the pause screen):
// the next popup or message panel frees them when it closes.
extern int32_t gPopupImagesOnDemand;

extern int32_t gPopupMode;
extern int32_t gPopupBoxX, gPopupBoxY;  // shared by the popup and the panel
extern char gPopupPageName[256];        // the page the page buttons run
// Next box: text shown as it stands; a voice file instead of cue 4; the box
// grows and shrinks; frames after which the popup closes by itself (0 none).
extern int32_t gPopupPreformatted;
extern int32_t gPopupSoundPending;
extern char gPopupSoundName[256];
extern int32_t gPopupZoom;
extern int32_t gPopupCountdown;
// A message-table text the mission loop shows after its next frame (the
// trigger file's start popup); scripts' popups wait while it is pending.
extern char gPopupMessage[512];
extern int32_t gPopupMessagePending;

// The message panel. The owner is the script slot that opened it (-1 none):
// that script waits while the panel is open with a dismissal trigger.
extern int32_t gMessagePanelState;
extern int32_t gPanelOwnerSlot;
extern int32_t gPanelDismissTrigger;
extern int32_t gPanelTriggerCx, gPanelTriggerCy, gPanelTriggerW, gPanelTriggerH;
extern int32_t gPanelNoOk;  // no OK button and no OK click

// The number of ShowPopupMessage calls so far (tests of the scripts count them).
extern int32_t gPopupsShown;
// Test hook: while set, ShowPopupMessage, ShowMessagePanel, ChooseActionBox and
// ShowMissionResultPopup only call it (kind "popup", "panel", "action-box" or
// "result-popup", and the text or the outcome number) and
// return at once: gPopupMode stays as it was, the two-answer box answers its
// expected answer (1 when any will do).
using PopupHook = void (*)(const char* kind, const char* text);
extern PopupHook gPopupHook;

// The modal popup; the answer is left in gPopupMode. Texts under 3 characters
// show nothing and leave gPopupMode as it was.
void ShowPopupMessage(const char* text);
// Looks the text up and asks it as Yes/No; 1 only for Yes.
int32_t AskYesNo(const char* text);
// While Escape is held: asks "Exit Program?" and ends the program on Yes.
void HandleEscapeExit();
// The two-answer question; answer 1 or 2 is the only acceptable option, 0
// accepts either. Returns 1 or 2.
int32_t ChooseActionBox(const char* textA, const char* textB, int32_t answer);
// Outcome 1 won, 2 won (other picture), else lost; returns 1 when closed.
int32_t ShowMissionResultPopup(int32_t outcome);
// Opens (text) or keeps (nullptr) the non-modal panel; draw 1 draws it too.
void ShowMessagePanel(const char* text, int32_t draw);
void SetPopupTextFromMessage(const char* key);
// The mission frame's pending popup: shows gPopupMessage modally, puts the
// box back to its resting place and clears the pending flag; nothing when
// none is pending. The frame resumes the music itself.
void ShowPendingPopupMessage();

void LoadPopupImages();
void FreePopupImages();
void RegisterPopupHotRect();
// The box's resting place: top centre of the render target.
void ResetPopupBoxPosition();
// Moves the box so that a w x h box lies inside the render target.
void ClampPopupBox(int32_t w, int32_t h);
// The y of the button row of the popup image in use.
int32_t PopupButtonRow();
