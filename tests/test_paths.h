// Scratch folders for tests: unique per process, so parallel runs of the same
// test (other build trees, other checkouts) never share one.
#pragma once
#include <filesystem>
#include <string>

#include "os/os_process.h"

inline std::filesystem::path TestScratchPath(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         (name + "-" + std::to_string(OsGetProcessId()));
}
