#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tools/formats/message_table_writer.h"
#include "src/platform/text/messages.h"

namespace fs = std::filesystem;

// Lookups scan the records in order: measure the worst case, the last key of
// a 2,000-entry table, and a key that is not there.
static void LookUpIn2000(benchmark::State& state, const char* key) {
  const fs::path old = fs::current_path();
  const fs::path root = fs::temp_directory_path() / "dovrak-msg-bench";
  fs::create_directories(root / "data");
  std::vector<MessageEntry> entries;
  for (int i = 0; i < 2000; ++i) entries.push_back(SameTextEntry("Message number " + std::to_string(i) + "."));
  std::string error;
  WriteMessageTable(root.string(), entries, &error);
  fs::current_path(root);
  FreeMessageTable();
  LookUpMessage("load", 0);
  for (auto _ : state) benchmark::DoNotOptimize(LookUpMessage(key, 0));
  FreeMessageTable();
  fs::current_path(old);
  fs::remove_all(root);
}
BENCHMARK_CAPTURE(LookUpIn2000, LastKey, "Message number 1999.");
BENCHMARK_CAPTURE(LookUpIn2000, Missing, "No such message.");
