// Temporary folders and host files for the file-layer tests.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace file_test {

// A fresh folder named for the running test, removed by its destructor.
struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("dovrak-") + info->test_suite_name() + "-" + info->name() + "-";
    for (char& c : name)
      if (c == '/') c = '_';
    // Other builds may run the same test at the same time: take the first
    // serial whose folder this process creates itself.
    std::filesystem::path base(::testing::TempDir());
    for (int serial = 1;; ++serial) {
      path = base / (name + std::to_string(serial));
      std::error_code ec;
      if (std::filesystem::create_directory(path, ec)) break;
      if (ec && !std::filesystem::exists(path)) {
        ADD_FAILURE() << "cannot create " << path << ": " << ec.message();
        break;
      }
    }
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string str() const { return path.string(); }
};

inline void WriteHostFile(const std::filesystem::path& p, const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadHostFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names in a host folder, sorted.
inline std::vector<std::string> HostNames(const std::filesystem::path& p) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(p)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace file_test
