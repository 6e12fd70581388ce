// The command line, as the program receives it (program name first).
#include <string>

#include "fuzz_support.h"
#include "platform/command_line.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text = FuzzText(data, size);
  CommandLineOptions options;
  ParseCommandLine(text.c_str(), &options);
  return 0;
}
