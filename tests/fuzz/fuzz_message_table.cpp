// The message table: data\msglook.bin (keys and texts) and data\msgtable.bin
// (the index), as "pool@@FUZZ@@index"; then lookups in every mode.
#include "fuzz_support.h"
#include "../../src/platform/text/messages.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string_view> parts = SplitFuzzParts(data, size, 2);
  WriteFuzzFile("data/msglook.bin", parts[0]);
  if (parts.size() > 1)
    WriteFuzzFile("data/msgtable.bin", parts[1]);
  else
    RemoveFuzzFile("data/msgtable.bin");
  FreeMessageTable();
  RunRejecting([] {
    for (const char* key : {"Hello", "Two\nlines", "none", ""})
      for (int32_t mode : {MESSAGE_MODE_ESCAPED, MESSAGE_MODE_NARROW, MESSAGE_MODE_WIDE}) LookUpMessage(key, mode);
  });
  FreeMessageTable();
  EndFuzzRun();
  RemoveFuzzFile("data/msglook.bin");
  RemoveFuzzFile("data/msgtable.bin");
  return 0;
}
