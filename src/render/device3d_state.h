// The 3D device's own state: the accepted drivers, the page-size limits and
// texture format chosen at device creation, and the texture-memory tier that
// picks the layout of sprite-sheet atlases.
//
// State: the driver table is filled by each probe (InitDirect3D); the rest
// is set by each device creation and CheckTextureMemory, and cleared by
// ShutdownDirect3D where it describes the device.
#pragma once
#include <cstdint>

#include "os/os_gfx3d.h"

constexpr int32_t D3D_DRIVER_LIMIT = 10;
constexpr int32_t D3D_NAME_SIZE = 50;
constexpr int32_t D3D_DESCRIPTION_SIZE = 256;

struct D3DDriverRecord {
  uint8_t guid[16];
  char name[D3D_NAME_SIZE];
  char description[D3D_DESCRIPTION_SIZE];
};

// Free texture memory at or below which hardware 3D is switched off for good.
constexpr uint32_t TEXTURE_MEMORY_MINIMUM = 12582912;
// Tier 1 (plenty) from this much free texture memory; tier 2 (little) at or below the second.
constexpr uint32_t TEXTURE_MEMORY_TIER1 = 32500000;
constexpr uint32_t TEXTURE_MEMORY_TIER2 = 19922944;

extern D3DDriverRecord gD3DDrivers[D3D_DRIVER_LIMIT];
extern int32_t gD3DDriverCount;
extern int32_t gTextureFormat;     // 0 none, 1 A1R5G5B5, 2 R5G6B5
extern int32_t gMaxPageWidth, gMaxPageHeight, gMinPageWidth, gMinPageHeight;
extern uint32_t gFreeTextureMemory;
extern int32_t gTextureMemoryTier;  // 0, 1 or 2
extern int32_t gD3DDeviceOpen;      // 1 between CreateDirect3DDevice and ShutdownDirect3D

// One enumerated device offered to the driver table; 0 stops the
// enumeration (ten accepted), else 1. hardwareMet carries over between the
// calls of one enumeration.
int32_t RecordD3DDriver(const OsGfxDevice& device, bool* hardwareMet);
// The tier of a free amount, and whether it is too little for hardware 3D.
int32_t TextureMemoryTier(uint32_t freeBytes);
bool TooLittleTextureMemory(uint32_t freeBytes);
// The page-size limits from the device's texture sizes.
void SetPageLimits(int32_t minWidth, int32_t minHeight, int32_t maxWidth, int32_t maxHeight);
// The first of A1R5G5B5 (1) and R5G6B5 (2) in the device's list, else 0.
int32_t ChooseTextureFormat(const int32_t* formats, int32_t count);
