// The shell's side of the phase plan's popups: the popup inputs are set from
// the request, the modal popup runs and its answer goes back.
#include "mission/triggers/phase_popups.h"

#include <cstdio>

#include "popups.h"
#include "shell/settings.h"

static_assert(PHASE_POPUP_NO == POPUP_NO && PHASE_POPUP_OK == POPUP_OK && PHASE_POPUP_PAGE_OK == POPUP_PAGE_OK &&
              PHASE_POPUP_YES_NO == POPUP_YES_NO && PHASE_POPUP_YES_NO_PAGE == POPUP_YES_NO_PAGE &&
              PHASE_POPUP_YES_NO_PLAN_PAGE == POPUP_YES_NO_PLAN_PAGE);

int32_t ShowPhasePopup(const PhasePopup& popup) {
  gPopupMode = popup.mode;
  if (popup.page && popup.page[0]) std::snprintf(gPopupPageName, sizeof gPopupPageName, "%s", popup.page);
  gPopupSoundPending = popup.sound && popup.sound[0] ? 1 : 0;
  if (gPopupSoundPending) std::snprintf(gPopupSoundName, sizeof gPopupSoundName, "%s", popup.sound);
  gPopupZoom = popup.zoom;
  ShowPopupMessage(popup.text);
  const int32_t answer = gPopupMode;
  gPopupZoom = 0;
  gPopupSoundPending = 0;
  gPopupMode = 0;
  return answer;
}

int32_t PhaseMessagesWanted() { return gSettings.options.phasePopups != 0 ? 1 : 0; }
