// What the phase plan asks of the shell above it: one modal popup with its
// buttons, page button and voice, and whether the player wants the
// phase-complete messages. The shell implements the two functions
// (shell/screens/phase_popups.cpp); the phase plan calls them through
// gPhasePopupService, which tests point at a fake.
#pragma once
#include <cstdint>

// The button layouts and answers the phase plan uses, as the shell numbers them.
constexpr int32_t PHASE_POPUP_NO = -1;
constexpr int32_t PHASE_POPUP_OK = 0;
constexpr int32_t PHASE_POPUP_PAGE_OK = 1;
constexpr int32_t PHASE_POPUP_YES_NO = 4;
constexpr int32_t PHASE_POPUP_YES_NO_PAGE = 5;
constexpr int32_t PHASE_POPUP_YES_NO_PLAN_PAGE = 6;

struct PhasePopup {
  const char* text;
  int32_t mode;       // the button layout, PHASE_POPUP_*
  const char* page;   // the page the page button runs; "" none
  const char* sound;  // the voice played with it; "" none
  int32_t zoom;       // 1: the box grows and shrinks
};

// Shows the popup modally; the answer: the mode for Yes, -1 for No, 1 for
// Enter or Escape in mode 4 (see shell/screens/popups.h).
int32_t ShowPhasePopup(const PhasePopup& popup);
// 1 when the game settings ask for the phase-complete messages.
int32_t PhaseMessagesWanted();

struct PhasePopupService {
  int32_t (*show)(const PhasePopup& popup);
  int32_t (*messagesWanted)();
};
// The shell's two functions unless a test put its own in place.
extern const PhasePopupService* gPhasePopupService;
extern const PhasePopupService kShellPhasePopups;
