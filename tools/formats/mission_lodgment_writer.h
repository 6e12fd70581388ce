// Writer of the lodgment lines of a mission file (.mis): one LODGE line per
// object, followed by its optional COGS, EXTRA and PARENT lines. The text
// mirrors what the lodgment pass reads, all numbers written out.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct MissionLodgment {
  std::string resource;
  int32_t value = 0;  // the LODGE line's first number
  int32_t x = 0, y = 0, altitude = 0, heading = 0;
  int32_t behaviour = 0, lodgmentData = 0, selectable = 0;
  std::string name;  // quoted when not empty
  bool cogs = false;
  int32_t cogsValues[8] = {};
  bool extra = false;
  int32_t packageRole = 0, side = 0;
  uint32_t uniqueId = 0;
  int32_t triggerKind = 0, script = 0, creationTag = 0;
  std::string particle = "NONE";
  bool parent = false;
  uint32_t carrierId = 0;
  int32_t destinationX = 0, destinationY = 0, onDeck = 0;
};

// The lines of the objects, CR LF after each.
std::string FormatLodgmentLines(const std::vector<MissionLodgment>& objects);
// Appends text to the file (created when missing, folders too).
bool AppendMissionText(const std::string& path, const std::string& text, std::string* error);

// A minimal full resource block (the 2DFILE picture, or with a model name
// that sample model painted with the team pattern; TYPE, ARMOR, optional
// extra keyword lines) for fixtures and the sample mission.
std::string FormatSimpleResourceBlock(const std::string& name, const std::string& type, int32_t armor,
                                      const std::vector<std::string>& extraLines = {},
                                      const char* model = nullptr, int32_t cammo = 0);

// The first sample mission's objects: start markers, headquarters scripts,
// the enemy target group, a carrier with a passenger named before it, a
// shoreside building, and one side-1 unit of each class (infantry, wheeled
// and tracked vehicle, hovercraft, boat, ship, submarine, helicopter, plane,
// building, supply unit) with ids SAMPLE_CLASS_FIRST_ID.. in that order,
// the enemy patrol and guard, and the radar station.
// Every object a script or trigger names has an EXTRA id.
constexpr uint32_t SAMPLE_CLASS_FIRST_ID = 501;
// After them, south of the river: an enemy tank on patrol (it runs script 4,
// which puts it on its route) and one guarding the ford, standing behaviour Wait And Defend.
constexpr uint32_t SAMPLE_PATROL_ID = 601;
constexpr uint32_t SAMPLE_GUARD_ID = 602;
constexpr int32_t SAMPLE_PATROL_SCRIPT = 4;
constexpr int32_t SAMPLE_GUARD_STANDING = 15;  // behaviour index 14 + 1
constexpr int32_t SAMPLE_PATROL_BEHAVIOUR = 17;  // Run C&C: the tank runs its script
constexpr int32_t SAMPLE_CLASS_COUNT = 11;
// The last object: the player's radar station, its dish turning (a model
// animated by its keyframes), in view at the start.
constexpr uint32_t SAMPLE_RADAR_ID = 701;
constexpr int32_t SAMPLE_RADAR_X = 420;
constexpr int32_t SAMPLE_RADAR_Y = 400;
std::vector<MissionLodgment> SampleMissionLodgments();
// Appends the sample objects (and the resource blocks they need that the
// file does not define yet) to root/data/missions/miss00.mis.
bool WriteSampleMissionLodgments(const std::string& root, std::string* error);
