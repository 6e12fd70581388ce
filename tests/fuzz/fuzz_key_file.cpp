// The key file settings.ini: the folder settings read from it, every value
// queried, then one value written back (which rewrites the whole file).
#include <string>

#include "fuzz_support.h"
#include "os/os_keystore.h"
#include "../../src/platform/files/folder_settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzFile("config/settings.ini", data, size);
  RunRejecting([] {
    LoadFolderSettings();
    bool created = false;
    int32_t key = OsKeyOpenOrCreate("Software\\Dovrak", &created);
    if (key > 0) {
      uint8_t buffer[OS_KEY_VALUE_MAX];
      uint32_t n = 0;
      for (const char* name : {"DirTree", "DataTree", "VidTree", "Level", "x", ""})
        OsKeyQueryValue(key, name, buffer, sizeof buffer, &n);
      OsKeySetString(key, "DirTree", "fuzz\\");
      OsKeyClose(key);
    }
  });
  ResetFolderSettings();
  EndFuzzRun();
  return 0;
}
