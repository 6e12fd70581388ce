// The pictures of the lower-right panels, loaded with the mission art
// (LoadInterfaceImages) and freed with it (FreeInterfaceImages). A missing
// picture leaves its part of the panel undrawn. The command panel's frame
// (resinfo.tga) is loaded on first use.
//
// Files, all under data\tgas\: infoimag.tga (unit information and formation
// frame), jarrwup.tga / jarrwdn.tga (deploy grid arrows), supgage.tga (the
// supply mark of an item's cost), trgtlist.tga (target list frame),
// rlarrup.tga / rlarrdn.tga (resource and target list arrows), infocls0.tga
// .. infocls5.tga (class pictures: no class, land, sea, air, special
// operations, any other class) and splysld.tga (the options panel's slider
// knob).
#pragma once
#include <cstdint>

#include "platform/graphics/image.h"

enum PanelImageId : int32_t {
  PANEL_IMAGE_INFO,
  PANEL_IMAGE_DEPLOY_UP,
  PANEL_IMAGE_DEPLOY_DOWN,
  PANEL_IMAGE_SUPPLY_GAUGE,
  PANEL_IMAGE_TARGET_FRAME,
  PANEL_IMAGE_LIST_UP,
  PANEL_IMAGE_LIST_DOWN,
  PANEL_IMAGE_CLASS_0,
  PANEL_IMAGE_CLASS_5 = PANEL_IMAGE_CLASS_0 + 5,
  PANEL_IMAGE_SLIDER_KNOB,
  PANEL_IMAGE_COUNT,
};

extern const char* const kPanelImageFiles[PANEL_IMAGE_COUNT];

// The picture, nullptr when it is not loaded.
ImageRecord* PanelImage(int32_t id);
// The unavailable-item picture of the deploy grid (command icon 14).
ImageRecord* UnavailableItemImage();
// Resets what every panel keeps for a mission.
void ResetPanels();
