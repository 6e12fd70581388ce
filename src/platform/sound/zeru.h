// ZERU sound files (.vag): "ZERU", u32 ADPCM bytes n, u32 rate (0 = the
// default), u16 stereo flag, then n bytes of IMA ADPCM.
#pragma once
#include <cstdint>

constexpr uint32_t ZERU_HEADER_SIZE = 14;
// LoadVagFile's blocks are the file size plus this much.
constexpr uint32_t ZERU_BLOCK_SLACK = 16;

struct ZeruHeader {
  uint32_t dataBytes;
  uint32_t rate;
  uint16_t stereo;
};

// Reads the header from bytes; false when it is not "ZERU", is cut short, or
// claims more data bytes than follow it.
bool ParseZeruHeader(const uint8_t* bytes, uint32_t size, ZeruHeader* out);
// The header of a block from LoadVagFile or BuildZeruBlock (already checked).
ZeruHeader ReadVagHeader(const uint8_t* block);
// Writes the 14-byte header to out.
void WriteZeruHeader(uint8_t* out, const ZeruHeader& header);

// The file whole in a block of its size + 16 with a 14-byte header in front
// of the data: a file without "ZERU" is taken as raw mono ADPCM at the default
// rate. 0 when sound is off, or the file is missing, empty or damaged (then
// GetVagLoadProblem says why). The block comes from AllocateMemory.
uint8_t* LoadVagFile(const char* name);
// Why the last LoadVagFile returned 0 for a file that exists; "" otherwise.
const char* GetVagLoadProblem();
// The block form of header + data (for sounds made in memory).
uint8_t* BuildZeruBlock(const ZeruHeader& header, const uint8_t* data);
