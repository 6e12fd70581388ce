#include "trigger_writer.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/files/byte_writer.h"

namespace fs = std::filesystem;

namespace {

bool WriteBytes(const std::string& path, const std::string& bytes, std::string* error) {
  std::error_code ec;
  fs::path p(path);
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  FILE* f = std::fopen(path.c_str(), "wb");
  bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (f) ok = std::fclose(f) == 0 && ok;
  if (!ok) *error = "cannot write " + path;
  return ok;
}

void PutName(ByteWriter* out, const std::string& name) {
  std::string field = name.substr(0, 32);
  field.resize(32, '\0');
  out->Bytes(field.data(), field.size());
}

}  // namespace

std::string FormatTriggerLine(const TriggerLineSpec& spec) {
  std::string line = spec.keyword + " " + spec.condition;
  for (int32_t n : spec.numbers) line.append(" ").append(std::to_string(n));
  return line;
}

std::string FormatQuotedLine(const std::string& keyword, const std::string& word, const std::string& text) {
  std::string line = keyword;
  if (!word.empty()) line += " " + word;
  line += " \"";
  for (char c : text) {
    if (c == '\n')
      line += "\\n";
    else if (c == '\\')
      line += "\\\\";
    else
      line += c;
  }
  return line + "\"";
}

bool WriteTriggerFile(const std::string& path, const std::vector<std::string>& lines, std::string* error) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return WriteBytes(path, text, error);
}

std::string EncodeTuningRecords(const std::vector<TuningSpec>& records) {
  std::vector<uint8_t> bytes;
  ByteWriter out(&bytes);
  for (const TuningSpec& r : records) {
    PutName(&out, r.name);
    PutName(&out, r.counterUnit);
    out.I32(r.counterValue);
    out.I32(r.shield0);
    out.I32(r.shield1);
    for (int32_t d : r.ordnanceDamage) out.I32(d);
  }
  return std::string(bytes.begin(), bytes.end());
}

bool WriteTuningFile(const std::string& path, const std::vector<TuningSpec>& records, std::string* error) {
  return WriteBytes(path, EncodeTuningRecords(records), error);
}

namespace {

// Unique ids of the first mission's objects that the triggers name: the
// enemy target group (201, 202) and the player's lead tank (101).
const std::vector<std::string> kFirstMissionTriggers = {
    "; First mission: how it is won and lost",
    // The view opens on the player's tanks and the headquarters depot, in
    // view at 640 x 480 as at 800 x 600 (and on tile edges at 800 x 600).
    "GAME_STARTPOS 464 547 0",
    "NEXTMISSION 2",
    "INITIAL_PHASE 1",
    "LAST_PHASE 2",
    "PHASE_NAME 1 \"Hold the valley\"",
    "PHASE_TXT 1 \"Keep the headquarters standing.\"",
    "PHASE_NAME 2 \"Strike\"",
    "PHASE_TXT 2 \"Destroy the enemy tanks.\"",
    "START_CLOCK 6000",
    "START_POPUP \"Destroy both enemy tanks.\\nDo not lose the headquarters.\"",
    "OBJECTIVETEXT",
    "Destroy both enemy tanks, north-east over the bridge,\\nbefore the clock runs out.\\nDo not lose the headquarters.",
    "OBJECTIVETEXTEND",
    // Won when both enemy tanks are destroyed, in any order: by playing. The
    // headquarters script loses the mission when its clock runs out.
    "WIN_TRIGGER DESTROYED 201 202 0 0 1 0 0 0 0",
    // Lost when side 1 has no BUILDING left: the headquarters is the first to go.
    "LOSE_TRIGGER ALSFORCES 5 1 0 0 0 0 0 0 0",
    // Scoring: the first enemy tank, worth 100 points.
    "SCORING_MESSAGE WIN \"First enemy tank destroyed.\"",
    "SCORING_TRIGGER DESTROYED 201 0 0 0 0 0 0 0 100",
    // A doctrine task of phase 1 on a timer: hold out for 600 frames.
    "DOCTRINE_TRIGGER TIMER 600 0 0 0 0 0 0 0 1",
};

std::vector<TuningSpec> SampleTuning() {
  TuningSpec tank;
  tank.name = "US_Tank";
  tank.counterUnit = "ILA_Tank";
  tank.counterValue = 2;
  tank.shield0 = 90;  // 100 points a damage stage; two stages (burning, then the wreck)
  tank.shield1 = 2;
  // The file sets every slot's damage: the gun serves the first four attack
  // cases, the machine gun the fifth (infantry).
  for (int32_t k = 0; k < 4; ++k) tank.ordnanceDamage[k] = 50;
  tank.ordnanceDamage[4] = 8;
  TuningSpec enemy = tank;
  enemy.name = "ILA_Tank";
  enemy.counterUnit = "US_Tank";
  for (int32_t k = 0; k < 4; ++k) enemy.ordnanceDamage[k] = 25;
  return {tank, enemy};
}

}  // namespace

bool WriteSampleTriggers(const std::string& root, std::string* error) {
  return WriteTriggerFile(root + "/data/missions/miss00.trg", kFirstMissionTriggers, error) &&
         WriteTuningFile(root + "/data/missions/resource.tun", SampleTuning(), error);
}
