// Baselines the benchmarks measure the project against, behind a small shim
// so the benchmark sources include no SDL or FFmpeg headers themselves.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// SDL: a 5-5-5 streaming texture of w x h on the main window's renderer (the
// one the display device draws with). False when there is none.
bool BaselineSdlOpen(int32_t w, int32_t h);
// SDL_UpdateTexture of a whole frame.
void BaselineSdlUpload(const uint16_t* pixels, int32_t pitch);
// The same, then the texture drawn over the whole output and presented.
void BaselineSdlUploadAndShow(const uint16_t* pixels, int32_t pitch);
// The same path as the display device with no game code: a streaming
// texture of the format the device uses (bits per pixel and masks of its
// lock), the frame uploaded ready-made, the window cleared, the texture drawn
// into the device's letterboxed rectangle, presented.
bool BaselineSdlOpenLike(int32_t w, int32_t h, int32_t bytesPerPixel, uint32_t red, uint32_t green, uint32_t blue);
void BaselineSdlShowLike(const void* pixels, int32_t pitch);
// Waits until the renderer has drawn everything asked of it (one pixel read
// back). A GPU-style renderer finishes a present while the next frame has
// begun; fenced on both sides, each pays for its own drawing.
void BaselineSdlFinish();
void BaselineSdlClose();
// The renderer's name and the texture formats it lists, for the report.
const char* BaselineSdlRendererName();
const char* BaselineSdlFormats();

// FFmpeg's adpcm_ima_ssi decoder through libavcodec. Open once; each decode
// starts from a reset state, as every sound of the game does.
bool BaselineSsiOpen(int32_t channels, int32_t rate);
// Decodes bytes of data into interleaved 16-bit samples; returns the samples
// written (all channels), -1 on failure.
int64_t BaselineSsiDecode(const uint8_t* data, size_t bytes, int16_t* out, size_t capacity);
void BaselineSsiClose();

// FFmpeg's own decoding of an MPEG-1 file, picture by picture, with no
// conversion (the pictures stay planar YUV); it starts over at the end.
bool BaselineMpegOpen(const char* path);
bool BaselineMpegNextFrame();
void BaselineMpegClose();

// Mesa's llvmpipe on one thread (LP_NUM_THREADS=0) through EGL without a
// surface: a w x h frame of 5-6-5 colour and 16-bit depth, and the texture
// (1-5-5-5 texels, 0 transparent) drawn point-sampled, keyed and depth-tested.
// False when EGL, a GL context or llvmpipe itself is not there.
bool BaselineGlOpen(int32_t w, int32_t h, const uint16_t* texels, int32_t texW, int32_t texH);
const char* BaselineGlRenderer();
// Clears colour and depth, draws the triangles (per vertex x, y in pixels,
// depth 0..1, u, v in texels) and waits until they are drawn.
void BaselineGlDraw(const float* vertices, int32_t triangleCount);
// Pixels of the last frame that are not the clear colour.
int64_t BaselineGlCoveredPixels();
void BaselineGlClose();

// zlib at level 1 in its own stream format (2-byte header, Adler-32 at the
// end). The streams are made once and reset for each block, as a game that
// packed every bundle with zlib would keep them.
bool BaselineZlibOpen();
// Answers the bytes written, -1 when out (cap bytes) was too small.
int32_t BaselineZlibCompress(const uint8_t* in, int32_t n, uint8_t* out, int32_t cap);
int32_t BaselineZlibDecompress(const uint8_t* in, int32_t n, uint8_t* out, int32_t cap);
// The most n bytes can pack to.
int32_t BaselineZlibBound(int32_t n);
void BaselineZlibClose();

// Two UDP sockets on the loopback interface, one sending to the other: what
// the kernel costs to carry the same datagrams, with no game code.
bool BaselineUdpOpen();
bool BaselineUdpSend(const uint8_t* bytes, int32_t n);
// The next datagram's size; -1 when none waits.
int32_t BaselineUdpReceive(uint8_t* buf, int32_t cap);
void BaselineUdpClose();

// Child processes, for the start-up benchmark: the folder this program lies
// in, and a program run to its end in folder with this process's environment
// changed by env ("NAME=value" each). Answers its exit code, -1 when it could
// not run or ended on a signal.
std::string BaselineProgramFolder();
int32_t BaselineRunProgram(const std::string& program, const std::vector<std::string>& args,
                           const std::vector<std::string>& env, const std::string& folder);
