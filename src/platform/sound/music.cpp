/*
 * Keeps the two tracks of the selected set open on streams 0 and 1 and lets the one that
 * gMusicState picks be heard. UpdateMusic opens the pair through StartMusicPair whenever
 * gMusicStarted is 0, and after that pauses, resumes or restarts the streams. SelectMusicSet must
 * run before the pair is opened to affect which tracks it gets.
 */
#include "music.h"

#include <cstdio>

#include "sound.h"
#include "sound_cues.h"
#include "sound_streams.h"

int32_t gMusicState;
int32_t gMusicFadeIn;
int32_t gMusicFadeOut;
int32_t gMusicSet;
int32_t gMusicStarted;
int32_t gCurrentMusicVolume;
char gCalmTrackName[MUSIC_TRACK_NAME_SIZE];
char gAttackTrackName[MUSIC_TRACK_NAME_SIZE];

namespace {

const char* const kMusicTracks[2][2] = {
    {"data\\sounds\\mull1.vag", "data\\sounds\\attk1.vag"},
    {"data\\sounds\\mull2.vag", "data\\sounds\\attk2.vag"},
};

bool FadeRunning() { return gMusicFadeIn != 0 || gMusicFadeOut != 0; }

}  // namespace

void SelectMusicSet(int32_t ilaSide) { gMusicSet = ilaSide ? 1 : 0; }

void StartMusicPair() {
  int32_t set = gMusicSet == 1 ? 1 : 0;
  std::snprintf(gCalmTrackName, sizeof gCalmTrackName, "%s", kMusicTracks[set][0]);
  std::snprintf(gAttackTrackName, sizeof gAttackTrackName, "%s", kMusicTracks[set][1]);
  OpenStream(gCalmTrackName, 1, 0);
  OpenStream(gAttackTrackName, 1, 1);
  SetStreamVolume(0, 0, 0);
  SetStreamVolume(0, 0, 1);
  PauseStream(1);
  gMusicStarted = 1;
}

void UpdateMusic() {
  if (!gMusicStarted) StartMusicPair();
  if (gMusicState != 1 && gMusicState != 2) return;
  int32_t chosen = gMusicState == 1 ? 0 : 1;
  // While either fade counter is nonzero the other stream is left alone, so that both tracks can
  // sound during the cross-fade.
  if (!FadeRunning()) PauseStream(1 - chosen);
  ResumeStream(chosen);
  if (gSoundStreams[chosen].state == STREAM_PLAYING) return;
  // The track has ended: it starts again at the music volume.
  PlayStream(chosen == 0 ? gCalmTrackName : gAttackTrackName, 1, chosen);
  ServiceStream(chosen);
  SetStreamVolume(gMusicVolume, gMusicVolume, chosen);
  SetStreamPan(SOUND_FULL_VOLUME, SOUND_FULL_VOLUME, chosen);
  gCurrentMusicVolume = gMusicVolume;
}
