// The pause screen over the mission view: the mission title, a hint from
// "data\hints.txt" (a new one every 640 frames or on Space), the objective
// lines and an OK button; Enter or the button resumes the game. It also keeps
// the hint lines.
//
// State: the hints from their first reading until FreeHintLines (the main
// flow at mission start, the mission art freed); the pause image from the
// first pause of a mission until FreePauseImage (mission art freed); the
// counters for the program (the main flow and the mission frame set them).
#pragma once
#include <cstdint>
#include <cstdio>

constexpr int32_t HINT_LIMIT = 256;
constexpr int32_t HINT_WRAP_COLUMNS = 60;
constexpr int32_t HINT_LINE_BUFFER = 256;
constexpr int32_t HINT_ROTATE_FRAMES = 640;
constexpr int32_t PAUSE_TITLE_LIMIT = 256;
constexpr const char* HINTS_FILE_NAME = "data\\hints.txt";

extern char* gHintLines[HINT_LIMIT];  // wrapped texts (tracked blocks)
extern int32_t gHintCount;
extern int32_t gHintIndex;
extern int32_t gPauseFrameCounter;

// One frame of the pause screen; 1 when the player resumes this frame. With
// draw 0 it only loads the images and the hints.
int32_t ShowPauseScreen(int32_t draw);
void FreePauseImage();
void FreeHintLines();
// The pause screen's art (the pause image), freed with the mission art.
void FreeHintText();

// The hint lines of an open hints file appended to gHintLines (comment and
// blank lines skipped, the rest wrapped; at most HINT_LIMIT).
void ReadHintLines(FILE* file);
// The title of a MISSION_DESC line: the text between its first two double
// quotes (the rest of the line after a single one), at most 256 characters;
// empty without quotes.
void ExtractMissionTitle(const char* description, char* out, int32_t size);
// The pause image file for the current state: pause2 while objective lines
// exist, the "b" variants with the font look-up.
const char* PauseImageName(int32_t haveObjectives, int32_t fontLookup);
