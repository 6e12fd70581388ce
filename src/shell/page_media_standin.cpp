/*
 * Stands in for page media and effects by counting the row, sound and hover calls while playing
 * nothing. RunPageMediaRow and RunPageEffectRow also leave their keyword in one shared field,
 * which therefore tells of the later of the two calls.
 */
#include "shell/page_media.h"
#include "shell/page_media_standin.h"

#include "platform/trace.h"

const char* const kPageMediaStandIns[] = {
    "RunPageMediaRow", "RunPageEffectRow", "RunCampaignMenuRow", "PlayPageSoundNow",
    "StartMenuMusic",  "PlayHoverSound",   "StepPageMedia",      "FreePageMedia",
};
const int32_t kPageMediaStandInCount = sizeof kPageMediaStandIns / sizeof kPageMediaStandIns[0];

PageMediaStandInCalls gPageMediaStandIn;

bool RunPageMediaRow(int32_t keyword, const char*) {
  ++gPageMediaStandIn.mediaRows;
  gPageMediaStandIn.lastKeyword = keyword;
  // False lets the reading pass go on to the next row.
  return false;
}
void RunPageEffectRow(int32_t keyword, const char*) {
  ++gPageMediaStandIn.effectRows;
  gPageMediaStandIn.lastKeyword = keyword;
}
void RunCampaignMenuRow(const char*) { ++gPageMediaStandIn.campaignRows; }
void PlayPageSoundNow(const char*, int32_t, int32_t) { ++gPageMediaStandIn.soundsPlayed; }
void StartMenuMusic() {}
void PlayHoverSound() { ++gPageMediaStandIn.hoverSounds; }
// Reports that no video was advanced.
bool StepPageMedia(int32_t, bool) { return false; }
void FreePageMedia() {}
