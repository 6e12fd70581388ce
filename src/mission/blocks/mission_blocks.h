// Resource blocks of the mission file: the six full-block words (UNIQUE_,
// WORLD_, BARRIER_, GENERIC_, NUKE_ and SMOKE_RESOURCE) and TRAIL_RESOURCE.
// Each block defines one resource: its first graphic keyword creates the
// record, the keyword lines after it fill it.
#pragma once
#include <cstdint>

struct KeywordFile;

// True when word is one of the six full-block words (exact).
bool IsFullBlockWord(const char* word);
// Whether a full block with this name and side word is read in the pass now
// running (gParsePlayer, gParseSide and the kind of game decide).
bool IsFullBlockRead(const char* name, const char* sideWord);
// A full block from its header line to END_RESOURCE (or the end of the file).
void ReadFullResourceBlock(KeywordFile* kf, const char* headerLine);
// A trail block from its header line to the line holding END_RESOURCE.
void ReadTrailResourceBlock(KeywordFile* kf, const char* headerLine);
