// The hostile inputs kept under tests/repro/ (one folder per reader): each is
// a file that once crashed or misled its reader, read back as bytes.
#pragma once
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::vector<uint8_t> ReproBytes(const std::string& name) {
  std::ifstream in(std::string(DOVRAK_REPRO_DIR) + "/" + name, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return bytes;
}
