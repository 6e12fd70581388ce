// The test input file of DOVRAK_INPUT: loaded whole, then every event taken.
#include "fuzz_support.h"
#include "os/os_input_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzFile("input.txt", data, size);
  std::string path = FuzzFolder() + "/input.txt";
  RunRejecting([&] {
    char error[256];
    if (LoadInputFile(path.c_str(), error, sizeof error)) {
      OsEvent event;
      while (TakeInputFileEvent(0xFFFFFFFFu, &event)) {
      }
    }
  });
  UnloadInputFile();
  EndFuzzRun();
  return 0;
}
