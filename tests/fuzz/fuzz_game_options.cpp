// The game options message of a peer: header, row count, the two supply
// settings and the row values.
#include "fuzz_support.h"
#include "shell/game_options.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ResetGameOptions();
  // The origin word of the message itself is taken as the host, so the
  // checks past the origin run too.
  uint32_t host = size >= 12 ? static_cast<uint32_t>(data[8]) | static_cast<uint32_t>(data[9]) << 8 |
                                   static_cast<uint32_t>(data[10]) << 16 | static_cast<uint32_t>(data[11]) << 24
                             : 0;
  RunRejecting([&] { ReceiveGameOptions(data, static_cast<int32_t>(size > 0x7FFFFFFF ? 0x7FFFFFFF : size), host); });
  if (gGameOptionCount < 0 || gGameOptionCount > GAME_OPTION_ROWS || gSupplyDamageOption > SUPPLY_DAMAGE_MAX) __builtin_trap();
  EndFuzzRun();
  return 0;
}
