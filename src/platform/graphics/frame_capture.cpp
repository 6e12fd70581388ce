/*
 * Counts shown frames and writes the chosen ones as Targa pictures. FrameCaptureWanted must run
 * before CaptureFrame, because it reads the switches and advances the number used in the file
 * name.
 */
#include "frame_capture.h"

#include <cstdio>

#include "os/os_env.h"
#include "targa_writer.h"

namespace {

bool gRead = false;
const char* gFolder = nullptr;
int64_t gEvery = 1;
int64_t gShown = -1;  // index of the frame counted last

void ReadSwitches() {
  if (gRead) return;
  gRead = true;
  gFolder = OsGetEnv("DOVRAK_CAPTURE");
  gEvery = OsGetEnvInt("DOVRAK_CAPTURE_EVERY", 1);
  // Zero would make the remainder in FrameCaptureWanted divide by zero.
  if (gEvery < 1) gEvery = 1;
}

}  // namespace

bool FrameCaptureWanted() {
  ReadSwitches();
  if (!gFolder) return false;
  ++gShown;
  return gShown % gEvery == 0;
}

void CaptureFrame(const uint16_t* pixels, int32_t w, int32_t h) {
  if (!gFolder || !pixels) return;
  char path[4096];
  int n = std::snprintf(path, sizeof path, "%s/frame-%06lld.tga", gFolder, static_cast<long long>(gShown));
  // A path cut short by the buffer is not written.
  if (n <= 0 || n >= static_cast<int>(sizeof path)) return;
  if (!WriteTarga16File(path, pixels, w, h)) std::fprintf(stderr, "capture: could not write %s\n", path);
}

void ResetFrameCaptureForTest() {
  gRead = false;
  gFolder = nullptr;
  gEvery = 1;
  gShown = -1;
}
