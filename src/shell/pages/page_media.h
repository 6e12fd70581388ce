// What pages play: videos (in a rectangle of the page or full screen),
// one-shot sounds, hover and click sounds and the menu music, which plays on
// across pages (shell/pages/page_media.cpp); the laser drawing and colour fades
// (shell/page_effects*.cpp); the campaign mission menu (shell/pages/page_campaign.cpp).
//
// State: the hover and selection samples, the menu music and the play-once
// state live for the program; gPageLoopStart is set by each frame-loop call.
#pragma once
#include <cstdint>

#include "page_script.h"

extern int32_t gHoverSoundMode;  // 1 or 2: gHoverSound plays, else the default cue
extern uint8_t* gHoverSound;
extern int32_t gSelectionSoundMode;
extern uint8_t* gSelectionSound;
extern char gMenuMusicName[PAGE_PATH_SIZE];
extern int32_t gMenuMusicAvailable;  // the MENUMUSIC file exists
extern int32_t gMenuMusicPlaying;    // started on stream 1
extern int32_t gPlayOnceActive;      // a video plays once on demand
// When the running frame-loop call began: queued sounds and videos count their delays from it.
extern uint32_t gPageLoopStart;

// The video, sound and music rows; true when the row ends the reading pass.
bool RunPageMediaRow(int32_t keyword, const char* line);
// LASER_DRAW and COLORFADE_ANIM.
void RunPageEffectRow(int32_t keyword, const char* line);
// CAMPAIGN_MENU, and the menu it installs as the element's over-draw hook.
void RunCampaignMenuRow(const char* line);
void DrawCampaignMenu(int32_t element);
extern int32_t gCampaignHoverRow;  // 0..11 left, 12..23 right, -1 none
// Plays a sound file at once as a sound element on channel (PLAY_SOUND_WAIT).
void PlayPageSoundNow(const char* file, int32_t delay, int32_t channel);
// Once per page frame: the menu music keeps playing.
void StartMenuMusic();
// The pointer came onto another link.
void PlayHoverSound();
void PlaySelectionSound();
// Element i's video, full-screen video, sound and effect steps of one frame;
// true when a video was advanced. A play-once video that ended sets
// f->returnZero.
bool StepPageMedia(int32_t element, PageFrame* f);
// The laser and colour-fade steps of element i in one frame.
void StepPageEffects(int32_t element, bool drawn);
// The page's videos are closed and its effect files freed (FreePage).
void FreePageMedia();
void FreePageEffects();
// Closes and frees an element's video, if it has one.
void FreeElementVideo(PageElement* e);
// Takes the display to 640 x 480 and plays the video (at half size, doubled,
// on a slow machine) until its frame counter reaches lastFrame or it ends.
void PlayFullScreenVideo(const char* name, const char* sound, int32_t x, int32_t y, int32_t lastFrame);
