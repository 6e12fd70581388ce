// The sample models: low-poly vehicles, a tank with a turret sub-model, a
// ship, a helicopter, a plane and buildings (a radar station among them,
// whose dish turns through its keyframes), each a BSE file with a 128 x 128
// Targa texture and a team-pattern mask (<name>a.TGA), plus the team patterns
// and the 32 shadow images, under data/models.
#pragma once
#include <string>
#include <vector>

#include "formats/bse_writer.h"

// The radar station's keyframes: its dish turns a full circle over them,
// the last standing where the first does.
constexpr uint32_t RADAR_KEYFRAMES = 9;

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

// A sample model stored in a source format, the twin of a BSE sample of
// the same shape: jeeplwo.LWO with jeeplwo.uv (the jeep), chopperase.ASE
// with four keyframes of the chopper climbing, and truckkmd.KMD (the truck),
// each with its own copy of the twin's texture.
struct SourceModelSample {
  const char* name;      // file base name under data/models
  const char* twin;      // the BSE sample it is made from
  const char* extension; // ".LWO", ".ASE" or ".KMD"
};
std::vector<SourceModelSample> SourceModelSamples();
// The BSE model a source sample loads into (for the ASE sample, with its
// keyframes; for KMD, with its UVs on whole texels).
BseModel SourceSampleTwin(const SourceModelSample& sample);

// data/models/*.BSE, *.TGA, *a.TGA, the source-format samples, the patterns
// cammo0..3.tga with their companions, and shadow0..31.tga.
bool WriteSampleModels(const std::string& root, std::string* error);
