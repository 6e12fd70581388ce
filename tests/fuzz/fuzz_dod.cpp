// The .dod video reader: the head, each frame's size against the file, the
// palette and block codecs, played through as the player plays them.
#include "fuzz_support.h"
#include "os/os_clock.h"
#include "../../src/platform/video/video.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzFile("vids/f.dod", data, size);
  VideoRecord video{};
  video.slot = -1;
  const bool returned = RunRejecting([&] {
    if (!OpenVideo("f.dod", "", &video, 0, 0)) return;
    for (int32_t i = 0; i < 300 && !UpdateVideo(&video); ++i) OsSleep(42);
  });
  // A refused file ended the program: its exit path closed every stream.
  if (!returned) video.file = nullptr;
  CloseVideo(&video);
  ResetVideoState();
  EndFuzzRun();
  return 0;
}
