#include "sample_data.h"

#include "formats/message_table_writer.h"
#include "formats/mission_writer.h"
#include "formats/map_writer.h"
#include "formats/mission_lodgment_writer.h"
#include "formats/pack_writer.h"
#include "formats/trigger_writer.h"
#include "formats/vada_script_writer.h"

#include <filesystem>
#include <system_error>

#include "formats/sound_writers.h"
#include "formats/image_writers.h"
#include "formats/font_writers.h"
#include "art/gauge_art_writer.h"
#include "art/hud_art_writer.h"
#include "art/view_art_writer.h"
#include "formats/sprite_writers.h"
#include "art/popup_art_writer.h"
#include "art/shell_font_sheets.h"
#include "sample_models.h"
#include "art/fog_art_writer.h"
#include "sample_front_end.h"
#include "art/formation_icon_writer.h"
#include "art/panel_art_writer.h"
#include "sample_panel_mission.h"
#include "sample_reinforcement_mission.h"
#include "art/map_ui_art_writer.h"
#include "art/phase_plan_art_writer.h"
#include "art/lobby_art_writer.h"
#include "sample_campaign.h"
#include "sample_air_sea_mission.h"
#include "sample_building_mission.h"
#include "sample_doctrine_mission.h"
#include "sample_skirmish.h"
#include "formats/video_writers.h"
#include "formats/global_resource_writer.h"
#include "sample_sound_list.h"
#include "formats/particle_script_writer.h"

namespace fs = std::filesystem;

namespace {

const char* const kFolders[] = {
    "data",          "data/maps",   "data/missions", "data/sounds", "data/fonts", "data/cursor",
    "data/gamesave", "data/idc",    "data/SBMS",     "data/taunts",   "data/models",   "vids",
};

bool WriteFolders(const std::string& root, std::string* error) {
  for (const char* folder : kFolders) {
    std::error_code ec;
    fs::create_directories(fs::path(root) / folder, ec);
    if (ec) {
      *error = std::string("cannot create ") + folder + ": " + ec.message();
      return false;
    }
  }
  return true;
}

// Each format's writer adds its sample files; they run in this order.
using SampleWriter = bool (*)(const std::string& root, std::string* error);
const SampleWriter kWriters[] = {
    WriteFolders,
    WriteSampleMessageTable,
    WriteSampleVadaScripts,
    WriteSampleMissions,
    WriteSampleMaps,
    WriteSampleSounds,
    WriteSampleVideos,
    WriteImageSamples,
    WriteFogArt,
    WriteFontSamples,
    WriteSpriteSamples,
    WritePopupArt,
    WriteShellFontSheets,
    WriteSampleTriggers,
    WriteSampleModels,
    WriteViewArt,
    WriteSampleFrontEnd,
    WriteGaugeArt,
    WriteHudArt,
    WriteFormationIcons,
    WritePanelArt,
    WritePhasePlanArt,
    WriteSampleParticleScripts,
    WriteMapInterfaceArt,
    WriteLobbyArt,
    // Appends to the first mission file, so it runs after the writer of the
    // mission definitions.
    WriteSampleMissionLodgments,
    WriteSampleDoctrineMission,
    WriteSampleAirSeaMission,
    WriteSampleBuildingMission,
    WriteSamplePanelMission,
    WriteSampleReinforcementMission,
    WriteSampleSkirmish,
    // Copies of the finished first mission for the campaign menu.
    WriteSampleCampaign,
    // Names the first mission's pictures and the sample models.
    WriteSampleGlobalResources,
    WriteSampleSoundList,
};

}  // namespace

bool WriteSampleData(const std::string& root, std::string* error) {
  for (SampleWriter w : kWriters)
    if (!w(root, error)) return false;
  // The pack holds copies of the finished data folder, so it is written last.
  return WriteSamplePack(root, error);
}
