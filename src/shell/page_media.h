// What pages play and the page rows of the screens built apart: videos,
// sounds and the menu music, the laser drawing and colour fades, the campaign
// mission menu. Stand-ins until their owners land (shell/page_media_standin.cpp):
// the rows are read and do nothing, no video or sound plays, so every sound
// channel a page waits on is silent. Test counters: shell/page_media_standin.h.
#pragma once
#include <cstdint>

// The video, sound and music rows; true when the row ends the reading pass.
bool RunPageMediaRow(int32_t keyword, const char* line);
// LASER_DRAW and COLORFADE_ANIM.
void RunPageEffectRow(int32_t keyword, const char* line);
// CAMPAIGN_MENU.
void RunCampaignMenuRow(const char* line);
// Plays a sound file at once as a sound element on channel (PLAY_SOUND_WAIT).
void PlayPageSoundNow(const char* file, int32_t delay, int32_t channel);
// Once per page frame: the menu music keeps playing.
void StartMenuMusic();
// The pointer came onto another link.
void PlayHoverSound();
// Element i's video, laser, colour-fade and sound steps of one frame (drawn
// says whether the frame is drawn); true when a video was advanced.
bool StepPageMedia(int32_t element, bool drawn);
// The page's videos are closed and its samples freed (FreePage).
void FreePageMedia();
