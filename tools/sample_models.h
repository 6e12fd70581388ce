// The sample models: low-poly vehicles, a tank with a turret sub-model, a
// ship, a helicopter, a plane and buildings, each a BSE file with a 128 x 128
// Targa texture and a team-pattern mask (<name>a.TGA), plus the team patterns
// and the 32 shadow images, under data/models.
#pragma once
#include <string>
#include <vector>

#include "bse_writer.h"

struct SampleModel {
  const char* name;  // file base name under data/models
  BseModel model;
  std::vector<uint16_t> texture;  // 128 x 128
  std::vector<uint16_t> mask;     // 128 x 128 team-pattern weights, or empty
};

// Every sample model, built in memory (tests draw them straight from here).
std::vector<SampleModel> SampleModels();
// The sample model of that name; aborts the tool when there is none.
SampleModel SampleModelNamed(const char* name);

// data/models/*.BSE, *.TGA, *a.TGA, the patterns cammo0..3.tga with their
// companions, and shadow0..31.tga.
bool WriteSampleModels(const std::string& root, std::string* error);
