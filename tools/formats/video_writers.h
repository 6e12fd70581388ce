// Writers of the video formats: .dod files in either codec (palette, its CO2
// form, block) and MPEG-1 program streams through libavcodec's encoder.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Frames of 16-bit X1R5G5B5 pixels, width x height each, rows top to bottom.
using VideoFrames = std::vector<std::vector<uint16_t>>;

enum class DodCodec { Palette, PaletteCO2, Block };

struct DodOptions {
  DodCodec codec = DodCodec::Palette;
  // Bit 31 of the head: every frame is decoded, none skipped when late. Our
  // files are inter-frame (skips keep the last frame), so it is on unless a
  // test wants a file a player may skip through.
  bool everyFrame = true;
  int32_t blockSize = 8;  // block codec: blocks of this many pixels a side
};

// A whole .dod file. Palette frames carry up to 256 colours each (pictures
// with more are mapped to their 256 most common); block frames up to 16 a block.
std::vector<uint8_t> MakeDodVideo(int32_t width, int32_t height, const VideoFrames& frames, const DodOptions& options);

// The pieces, for tests that build frames by hand.
std::vector<uint8_t> DodHead(uint32_t width, uint32_t height, bool blockCodec, bool everyFrame);
// One palette frame as stored: 512 bytes of palette, u32 size, the data.
std::vector<uint8_t> DodPaletteFrame(const std::vector<uint16_t>& palette, const std::vector<uint8_t>& data);
// One block frame as stored: u32 size, the data.
std::vector<uint8_t> DodBlockFrame(const std::vector<uint8_t>& data);
// Packs a plane against the previous one (empty: none) with the plane packing.
std::vector<uint8_t> PackDodPlane(const std::vector<uint8_t>& plane, const std::vector<uint8_t>& previous);

// An MPEG-1 program stream of the frames at fps frames a second (width and
// height even). False with the reason when the encoder could not run.
bool WriteMpegVideo(const std::string& path, int32_t width, int32_t height, const VideoFrames& frames, int32_t fps,
                    std::string* error);

// The sample videos (vids\): the title intro, the map fly-over of the
// campaign page, the briefing, their sounds, and the front end's sounds.
bool WriteSampleVideos(const std::string& root, std::string* error);
// The intro's half-size twin (vids\intro.mpl), for tests of slow machines.
bool WriteHalfSizeIntro(const std::string& root, std::string* error);
