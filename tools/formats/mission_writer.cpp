/*
 * Lays a mission out as text, header first and then the blocks in order, and writes it in binary
 * mode so that no line end is translated.
 */
#include "mission_writer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

std::string MissionFilePath(const std::string& root, int mission) {
  char name[32];
  std::snprintf(name, sizeof name, "miss%02d.mis", mission);
  return root + "/data/missions/" + name;
}

std::string BuildMissionText(const MissionFile& mission) {
  std::string text;
  for (const std::string& line : mission.header) text += line + "\r\n";
  for (const MissionBlock& b : mission.blocks) {
    text += "\r\n" + b.word + " " + b.name + (b.extra.empty() ? "" : " " + b.extra) + "\r\n";
    for (const std::string& line : b.lines) text += line + "\r\n";
    text += "END_RESOURCE\r\n";
  }
  return text;
}

bool WriteMissionFile(const std::string& path, const MissionFile& mission, std::string* error) {
  std::error_code ec;
  // A failure here needs no check of its own: if the folder is missing, the stream does not open
  // and the test after the write reports it.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::ofstream out(path, std::ios::binary);
  std::string text = BuildMissionText(mission);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!out) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}
