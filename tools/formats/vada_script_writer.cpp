#include "vada_script_writer.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

bool WriteVadaScript(const std::string& path, const std::vector<std::string>& lines,
                     std::string* error) {
  std::error_code ec;
  fs::path p(path);
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    *error = "cannot write " + path;
    return false;
  }
  bool ok = true;
  for (const std::string& line : lines) {
    ok = ok && std::fwrite(line.data(), 1, line.size(), f) == line.size();
    ok = ok && std::fwrite("\r\n", 1, 2, f) == 2;
  }
  ok = std::fclose(f) == 0 && ok;
  if (!ok) *error = "cannot write " + path;
  return ok;
}

namespace {

// The headquarters script of the first mission: a greeting, a short wait,
// then a watch loop that warns of low supply and starts the second script
// on its own object; when the main clock runs out the mission is lost.
const std::vector<std::string> kHeadquarters = {
    "; First mission: headquarters script",
    "POPUP 220 173 \"Welcome, commander.\\nHold the valley.\" NOPAGE NOSOUND",
    "WAITFORTIME 40",
    "SET_MAIN_CLOCK 6000",
    "TURN_MISSION_ON RUN_SECC2 2 2",  // the map's second lodgment runs the markers
    "! WATCH",
    "IF FRIENDLY_SUPPLY_LESS 100 THEN POPUP_ONCE 220 173 \"Supplies are running low.\" NOPAGE NOSOUND",
    "IF MAIN_CLOCK_AT 0 THEN GOTO DONE",
    "WAITFORTIME 20",
    "GOTO WATCH",
    "! DONE",
    "EXIT_SCENERIO 2",
    "END",
};

// The second script: marks the objective once, in one tick.
const std::vector<std::string> kMarkers = {
    "; First mission: objective markers",
    "BEGINSTREAM",
    "ARROWMARKER 1600 1600",
    "NAVMAPON",
    "CAMERAPOS 1600 1600",
    "ENDSTREAM",
    "ACTIVE_POPUP 220 173 \"The bridge must not fall.\" NOPAGE NOSOUND",
    "END",
};

// A question to the player, then a counted loop.
const std::vector<std::string> kBriefing = {
    "; First mission: a question and a counted loop",
    "QABOX 1",
    "QAMSG1 \"Ready\"",
    "QAMSG2 \"Not yet\"",
    "LOOPCOUNT 0",
    "! AGAIN",
    "LOOPCOUNT 1",
    "WAITFORTIME 10",
    "IF LOOPCOUNT_LESSEQUAL 3 THEN GOTO AGAIN",
    "END",
};

// The enemy patrol south of the river: a three-point route that passes the
// player's tanks and the depot, flown round and round.
const std::vector<std::string> kPatrol = {
    "; First mission: the enemy patrol's route",
    "MAKE_PATROL_PATH 2 760 780",
    "MAKE_PATROL_PATH 2 380 600",
    "MAKE_PATROL_PATH 2 420 860",
    "ADD_UNIT_TO_PATROL -2",
    "END",
};

}  // namespace

bool WriteSampleVadaScripts(const std::string& root, std::string* error) {
  const std::string folder = root + "/data/SBMS/LEVEL00/";
  return WriteVadaScript(folder + "VADA0001.kws", kHeadquarters, error) &&
         WriteVadaScript(folder + "VADA0002.kws", kMarkers, error) &&
         WriteVadaScript(folder + "VADA0003.kws", kBriefing, error) &&
         WriteVadaScript(folder + "VADA0004.kws", kPatrol, error);
}
