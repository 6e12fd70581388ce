// Shared by the picture tests: images over vectors, a redirected render target
// and a scratch data folder made current for the file layer.
#pragma once
#include "test_paths.h"
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/graphics/image.h"
#include "platform/graphics/render_target.h"

// An image whose pixels live in a vector the test owns.
struct TestImage {
  std::vector<uint16_t> px;
  ImageRecord rec{};
  TestImage(uint32_t w, uint32_t h, std::vector<uint16_t> pixels, uint16_t key = 0) : px(std::move(pixels)) {
    px.resize(static_cast<size_t>(w) * h);
    rec = ImageRecord{px.data(), w, h, key, 0, 0, 0};
  }
  ImageRecord* operator->() { return &rec; }
  ImageRecord* get() { return &rec; }
};

// Draws into a w x h buffer filled with a start colour; the clip rectangle is
// the whole buffer. The target follows the back buffer again afterwards.
class TargetTest : public ::testing::Test {
 protected:
  void UseTarget(int32_t w, int32_t h, uint16_t fill = 0) {
    buffer.assign(static_cast<size_t>(w) * h, fill);
    width = w;
    height = h;
    image = ImageRecord{buffer.data(), static_cast<uint32_t>(w), static_cast<uint32_t>(h), 0, 0, 0, 0};
    SetRenderTargetToImage(&image);
    SetClipRect(0, 0, w, h);
    redirected = true;
  }
  void TearDown() override {
    if (redirected) FollowBackBuffer();
    redirected = false;
    gBlendMask = nullptr;
    gBlendAlternate = 0;
  }
  uint16_t At(int32_t x, int32_t y) const { return buffer[static_cast<size_t>(y) * width + x]; }
  std::vector<uint16_t> Row(int32_t y) const {
    return std::vector<uint16_t>(buffer.begin() + y * width, buffer.begin() + (y + 1) * width);
  }

  std::vector<uint16_t> buffer;
  ImageRecord image{};
  int32_t width = 0, height = 0;
  bool redirected = false;
};

// Makes a fresh folder current for the test (the file layer reads relative to
// it) and returns to the previous one afterwards.
class ScratchFolder {
 public:
  // Named for the running test, so that tests run in parallel never share a folder.
  ScratchFolder() : previous_(std::filesystem::current_path()) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = TestScratchPath(std::string("dovrak-") + info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "data" / "tgas");
    std::filesystem::current_path(root_);
  }
  ~ScratchFolder() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(root_);
  }
  std::string Path(const std::string& relative) const { return (root_ / relative).string(); }

 private:
  std::filesystem::path previous_;
  std::filesystem::path root_;
};
