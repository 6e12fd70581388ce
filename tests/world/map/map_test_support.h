// Shared by the map tests: a scratch data folder that the test runs in, the
// small fixture map, and a clean map store before and after each test.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "formats/map_writer.h"

// Runs the test inside a fresh folder, so that "data\maps\..." names resolve there.
class MapTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes the set under the folder; fails the test when it cannot.
  void Write(const MapFileSet& set);
  void WriteRaw(const std::string& path, const Bytes& bytes);
  void WriteText(const std::string& path, const std::string& text);
  MapFileSet Build(const MapDescription& map);

  std::filesystem::path folder_;
  std::filesystem::path previous_;
};

void ResetMapStore();
// Four cells across and three down, two painted sectors (land with a road and
// a cliff; water with a coast), seven tile kinds (land, two water frames, a
// damageable road and its damaged version, a masked cliff, a mixed coast),
// two overlays and three lodgments.
MapDescription FixtureMap();
