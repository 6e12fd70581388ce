/*
 * Keeps one image record per panel picture, where null pixels mean not loaded, so loading can skip
 * filled slots and PanelImage can answer nullptr for an absent one.
 */
#include "panel_art.h"

#include "platform/memory.h"
#include "platform/graphics/targa.h"
#include "command_panel.h"
#include "deploy_panel.h"
#include "shell/mission/mission_interface.h"
#include "panel_displays.h"
#include "panel_services.h"
#include "shell/mission/waypoint_store.h"

// Indexed by PanelImageId, so the order must follow the enum: the six infocls files stand at
// PANEL_IMAGE_CLASS_0 to PANEL_IMAGE_CLASS_5.
const char* const kPanelImageFiles[PANEL_IMAGE_COUNT] = {
    "data\\tgas\\infoimag.tga", "data\\tgas\\jarrwup.tga",  "data\\tgas\\jarrwdn.tga",  "data\\tgas\\supgage.tga",
    "data\\tgas\\trgtlist.tga", "data\\tgas\\rlarrup.tga",  "data\\tgas\\rlarrdn.tga",  "data\\tgas\\infocls0.tga",
    "data\\tgas\\infocls1.tga", "data\\tgas\\infocls2.tga", "data\\tgas\\infocls3.tga", "data\\tgas\\infocls4.tga",
    "data\\tgas\\infocls5.tga", "data\\tgas\\splysld.tga",
};

namespace {

constexpr int32_t UNAVAILABLE_ICON = 14;
ImageRecord gPanelImages[PANEL_IMAGE_COUNT];

}  // namespace

ImageRecord* PanelImage(int32_t id) {
  if (id < 0 || id >= PANEL_IMAGE_COUNT) return nullptr;
  return gPanelImages[id].pixels ? &gPanelImages[id] : nullptr;
}

ImageRecord* UnavailableItemImage() { return GetCommandIcon(UNAVAILABLE_ICON); }

void LoadInterfaceImages() {
  for (int32_t i = 0; i < PANEL_IMAGE_COUNT; ++i) {
    if (gPanelImages[i].pixels) continue;
    if (TargaFileExists(kPanelImageFiles[i])) LoadTarga(kPanelImageFiles[i], &gPanelImages[i]);
  }
}

void FreeInterfaceImages() {
  for (ImageRecord& image : gPanelImages) {
    FreeMemory(image.pixels);
    // Drops the freed pointer; otherwise PanelImage would hand it out and the next
    // LoadInterfaceImages would skip the slot as already filled.
    image = ImageRecord{};
  }
  // Loaded into the mission's memory, so freed with it.
  FreeResInfoImage();
}

void ResetPanels() {
  ResetCommandPanel();
  ResetDeployPanel();
  ResetPanelDisplays();
  ClearPlacedWaypoints();
}
