// The mission music: a calm and an attack track on streams 0 and 1, one
// heard at a time, chosen by the music state of the mission loop.
//
// State: the music set and the started flag, cleared by LoadSoundCues.
#pragma once
#include <cstdint>

constexpr int32_t MUSIC_TRACK_NAME_SIZE = 64;

// The music state of the mission loop (1 calm, 2 attack) and the two
// cross-fade counters (both 0 while no fade runs); for the program.
extern int32_t gMusicState;
extern int32_t gMusicFadeIn;
extern int32_t gMusicFadeOut;
extern int32_t gMusicSet;
extern int32_t gMusicStarted;
// The music volume last applied to a (re)started track.
extern int32_t gCurrentMusicVolume;
extern char gCalmTrackName[MUSIC_TRACK_NAME_SIZE];
extern char gAttackTrackName[MUSIC_TRACK_NAME_SIZE];

// The music set of the player's side: 1 when the side speaks I.L.A., else 0.
void SelectMusicSet(int32_t ilaSide);
// Stops the front end's menu music before a mission's music starts.
void StopMenuMusic();
void StartMusicPair();
// Called each mission frame while the music state is 1 or 2.
void UpdateMusic();
