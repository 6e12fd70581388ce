// Save games: a snapshot of a running single-player mission in
// data\gamesave\game01.sav .. game99.sav (slot 0..98) or tempsave.sav (a
// negative slot). The file is a 64-byte header, then the chunks "RESC" (every
// object slot with its placement, object record and handler indexes), "COMD"
// (the queued commands) and "DATA" (the 90 global tables of gSaveBlocks,
// shell/save_blocks.h), closed by "SUMS": the random generator's state and a
// checksum of every byte before it. A file without "SUMS" is still read (the
// generator then runs on as it is); one whose checksum fails is refused.
//
// A save is written to a temporary file in the same folder and renamed over
// the old one only once every byte has reached the disk, so a failed or
// interrupted save leaves the previous file as it was (the file is flushed to
// the disk before the rename, the folder after it). A save is read whole
// and checked field by field before anything of the running game changes: a
// damaged file is refused with a message naming the file and the chunk.
//
// Tables: none of its own; the screen's list (shell/screens/save_load_screen.cpp)
// lives while the screen runs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int32_t SAVE_SLOT_COUNT = 99;  // game01.sav .. game99.sav
constexpr int32_t SAVE_HEADER_SIZE = 64;
constexpr uint8_t SAVE_VERSION = 14;
constexpr int32_t SAVE_DESCRIPTION_SIZE = 56;
constexpr int32_t SAVE_DESCRIPTION_CHARS = 32;  // the text entry's limit
constexpr uint32_t SAVE_OBJECT_RECORD_SIZE = 1272;
constexpr uint32_t SAVE_TYPE_NAME_SIZE = 64;
constexpr uint32_t SAVE_COMMAND_SIZE = 28;
// More queued commands than any play leaves; a larger count is a damaged file.
constexpr uint32_t SAVE_COMMAND_LIMIT = 65536;
constexpr int32_t SAVE_PATH_SIZE = 64;

struct SaveFileHeader {
  uint8_t mission;       // +0 gCurrentMission when saved
  uint8_t headerLength;  // +1 64: how many header bytes are written
  uint8_t eight;         // +2 8
  uint8_t version;       // +3 14
  uint8_t skirmish;      // +4 gSkirmishGame of the saved game
  uint8_t kept[3];       // +5 kept from the slot's old header
  char description[SAVE_DESCRIPTION_SIZE];  // +8 zero-terminated
};
static_assert(sizeof(SaveFileHeader) == SAVE_HEADER_SIZE);

// "data\gamesave\game%02d.sav" with slot + 1, or "data\gamesave\tempsave.sav"
// for a negative slot, into out. FormatSaveFileName writes it into the shared
// text line (gTextLine, shell/text_line.h).
void SaveFilePath(int32_t slot, char* out, int32_t size);
void FormatSaveFileName(int32_t slot);

// Writes the running game to the slot's file; the header's byte 1 says how
// many header bytes are written (at most 64). On failure the warning panel is
// shown for a second, the old file is left whole and false is returned.
bool WriteSaveGame(int32_t slot, const SaveFileHeader& header);
// Reads the slot's file into the running mission. A missing, damaged or
// foreign file is refused with a message and leaves the game as it was;
// returns true when the save was applied.
bool ReadSaveGame(int32_t slot);
// The 64-byte header of the slot's file; false when missing or short.
bool ReadSaveFileHeader(int32_t slot, SaveFileHeader* header);

// The file image of the running game, and the checked reader over one (name
// is the file named in messages). The reader changes nothing unless the whole
// image is sound; error then says which chunk and value failed.
void EncodeSaveGame(const SaveFileHeader& header, std::vector<uint8_t>* out);
bool ApplySaveGame(const uint8_t* bytes, size_t size, const char* name, char* error, int32_t errorSize);

// The file offsets where each part begins (header, RESC, COMD, DATA, end),
// for tests that cut a file at every boundary.
struct SaveChunkOffsets {
  size_t resc, comd, data, end;
};
bool FindSaveChunks(const uint8_t* bytes, size_t size, SaveChunkOffsets* out);

// Test hook: when nonzero, the next writes stop after that many bytes as if
// the program had been killed mid-save (the temporary file is left behind,
// the old save untouched).
extern size_t gSaveWriteStopAfter;
