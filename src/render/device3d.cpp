// The 3D device on OpenGL: the driver probe and its acceptance rules, the
// texture-memory check and tier, device creation with its default states,
// and the teardown.
#include <cstdio>
#include <cstring>

#include "os/os_clock.h"
#include "os/os_gfx3d.h"
#include "platform/device3d.h"
#include "platform/display.h"
#include "platform/program_exit.h"
#include "render/device3d_state.h"
#include "render/gfx_backend.h"
#include "render/texture_pages.h"
#include "render/triangle_queue.h"
#include "render/z_mask.h"

// Finds usable drivers, judges texture memory, and opens and closes the drawing device behind
// gGfx3dBackend. InitDirect3D refills the driver table through EnumerateD3DDrivers and
// RecordD3DDriver, and QueryDirect3D answers from a new memory check. CreateDirect3DDevice opens
// the backend first, then derives page limits, texture format and memory tier from what the device
// reports. gD3DDeviceOpen ties the steps together: a probe empties the texture table only while it
// is 0, and ShutdownDirect3D uses it to tell whether there is a device to close.
D3DDriverRecord gD3DDrivers[D3D_DRIVER_LIMIT];
int32_t gD3DDriverCount;
int32_t gTextureFormat;
int32_t gMaxPageWidth = 128, gMaxPageHeight = 256, gMinPageWidth = 128, gMinPageHeight = 128;
uint32_t gFreeTextureMemory;
int32_t gTextureMemoryTier = 1;
int32_t gD3DDeviceOpen;

namespace {

constexpr int32_t kEnumerationLimit = 16;
constexpr uint32_t kShutdownWaitMs = 128;

bool HasDepth16(const OsGfxCaps& caps) { return (caps.renderDepths & OS_GFX_DEPTH_16) != 0; }

// The driver texts are cut to the table's fields.
void CopyCut(char* out, size_t size, const char* text) {
  // The precision leaves one byte for the terminator, so a 60-character name keeps its first 49
  // characters in the 50-byte field.
  std::snprintf(out, size, "%.*s", static_cast<int>(size - 1), text);
}

// Gives the driver time to finish what it was still drawing: a sleep on the
// program's clock rather than a spinning wait.
void WaitForDriver() {
  // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 is 32
  // ms. The loop sleeps again if a sleep returns early.
  const uint32_t start = OsGetTickCount();
  while (OsGetTickCount() - start < kShutdownWaitMs) OsSleep(static_cast<int32_t>(kShutdownWaitMs));
}

bool EnumerateD3DDrivers() {
  OsGfxDevice devices[kEnumerationLimit];
  const int32_t n = OsGfxListDevices(devices, kEnumerationLimit);
  // Shared by all calls of this enumeration, so a hardware device met early also counts for those
  // after it.
  bool hardwareMet = false;
  for (int32_t i = 0; i < n; ++i)
    if (!RecordD3DDriver(devices[i], &hardwareMet)) break;
  if (gD3DDriverCount > 0) return true;
  // The system's error text is added only when the list came back empty; devices that were listed
  // but turned down get the plain message.
  if (n == 0 && OsGfxError()[0] != '\0')
    ShowMessageBox("Could not find a D3D driver that is compatible with this program.\n%s", OsGfxError());
  else
    ShowMessageBox("Could not find a D3D driver that is compatible with this program.");
  return false;
}

void ApplyDefaultStates() {
  const Gfx3dBackend& b = *gGfx3dBackend;
  b.setState(OS_GFX_DEPTH_TEST, gHasZBuffer ? 1 : 0);
  b.setState(OS_GFX_DEPTH_FUNC, OS_GFX_LESS);
  // Anisotropic filters become linear; perspective, antialiasing and
  // dithering have no meaning for these flat, pretransformed triangles.
  b.setState(OS_GFX_POINT, 0);
  b.setState(OS_GFX_WRAP, 1);
  b.setState(OS_GFX_SPECULAR, 1);
  b.setState(OS_GFX_CULL, 1);
  b.setState(OS_GFX_COLOUR_KEY, 1);
}

}  // namespace

int32_t RecordD3DDriver(const OsGfxDevice& device, bool* hardwareMet) {
  const bool hardware = device.hardware.colourModel != 0;
  // A colour model of 0 in the hardware caps means the software caps are the ones tested for
  // 16-bit depth.
  const OsGfxCaps& working = hardware ? device.hardware : device.software;
  if (!HasDepth16(working)) return 1;
  if (std::strstr(device.name, "Emulation") != nullptr) return 1;
  if (hardware) *hardwareMet = true;
  // The record is written before the device is accepted. Only the count makes it valid, so the
  // next candidate overwrites one that was turned down. The count must be below D3D_DRIVER_LIMIT
  // on entry.
  D3DDriverRecord& d = gD3DDrivers[gD3DDriverCount];
  std::memcpy(d.guid, device.guid, sizeof d.guid);
  CopyCut(d.name, sizeof d.name, device.name);
  CopyCut(d.description, sizeof d.description, device.description);
  const OsGfxCaps& h = device.hardware;
  if (*hardwareMet && (h.deviceCaps & OS_GFX_CAP_TL_VERTEX) != 0 && h.srcBlendCaps != 0 && h.dstBlendCaps != 0 &&
      h.zBufferDepths != 0)
    ++gD3DDriverCount;
  // Returning 0 at the tenth acceptance ends the enumeration before index 10 of the table could be
  // written.
  return gD3DDriverCount >= D3D_DRIVER_LIMIT ? 0 : 1;
}

// Both limits are inclusive, and the range between them is tier 0: 24000000 bytes free gives 0,
// 19922944 gives 2.
int32_t TextureMemoryTier(uint32_t freeBytes) {
  if (freeBytes >= TEXTURE_MEMORY_TIER1) return 1;
  if (freeBytes <= TEXTURE_MEMORY_TIER2) return 2;
  return 0;
}

bool TooLittleTextureMemory(uint32_t freeBytes) { return freeBytes <= TEXTURE_MEMORY_MINIMUM; }

// The maximum width is 128 whatever the device says. The maximum height is clamped to 128..256, so
// 4096 becomes 256 and 64 becomes 128; the minimums are only raised to 128.
void SetPageLimits(int32_t minWidth, int32_t minHeight, int32_t, int32_t maxHeight) {
  gMaxPageWidth = 128;
  gMaxPageHeight = maxHeight < 128 ? 128 : maxHeight > 256 ? 256 : maxHeight;
  gMinPageWidth = minWidth < 128 ? 128 : minWidth;
  gMinPageHeight = minHeight < 128 ? 128 : minHeight;
}

// The device's order decides, not a preference here: a list of 565 then 1555 gives 2. Other
// formats are passed over.
int32_t ChooseTextureFormat(const int32_t* formats, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    if (formats[i] == OS_GFX_FORMAT_1555) return 1;
    if (formats[i] == OS_GFX_FORMAT_565) return 2;
  }
  return 0;
}

int32_t InitDirect3D() {
  // Pages still held without a device are given back before the table is
  // emptied, so no texture object is lost.
  // While a device exists its pages stay as they are.
  if (!gD3DDeviceOpen) {
    ReleaseAllTexturesNow();
    ClearTextureTable();
  }
  std::memset(gD3DDrivers, 0, sizeof gD3DDrivers);
  gD3DDriverCount = 0;
  return EnumerateD3DDrivers() ? 1 : 0;
}

void CheckTextureMemory() {
  // Cleared first so that each check gives its own answer. gHardware3D, in contrast, is only ever
  // switched off here.
  g3DUnavailable = 0;
  gFreeTextureMemory = OsGfxFreeTextureMemory();
  if (!TooLittleTextureMemory(gFreeTextureMemory)) return;
  gHardware3D = 0;
  NoteHardware3DSwitchedOff();
  g3DUnavailable = 1;
}

int32_t QueryDirect3D() {
  CheckTextureMemory();
  return g3DUnavailable ? 0 : 1;
}

int32_t CreateDirect3DDevice() {
  ResetTriangleQueue();
  CreateZBuffer();
  if (!gGfx3dBackend->open(gScreenWidth, gScreenHeight)) {
    ShowMessageBox("Failed on Create 3D\n%s", OsGfxError());
    return 0;
  }
  OsGfxDevice devices[kEnumerationLimit];
  const int32_t n = OsGfxListDevices(devices, kEnumerationLimit);
  // An empty list gives all-zero caps, which SetPageLimits turns into 128 for all four limits.
  const OsGfxCaps caps = n > 0 ? devices[0].hardware : OsGfxCaps{};
  SetPageLimits(caps.minTextureWidth, caps.minTextureHeight, caps.maxTextureWidth, caps.maxTextureHeight);
  gD3DDeviceOpen = 1;
  gGfx3dBackend->setClip(0, 0, gScreenWidth, gScreenHeight);
  ApplyDefaultStates();
  int32_t formats[4];
  // The format list is filled while the arguments are evaluated, before ChooseTextureFormat reads
  // it.
  gTextureFormat = ChooseTextureFormat(formats, OsGfxTextureFormats(formats, 4));
  gFreeTextureMemory = OsGfxFreeTextureMemory();
  gTextureMemoryTier = TextureMemoryTier(gFreeTextureMemory);
  return 1;
}

void ShutdownDirect3D() {
  // With no device and hardware 3D off, only the mask and the queue need attention. A device still
  // open after CheckTextureMemory cleared gHardware3D takes the full path below.
  if (!gD3DDeviceOpen && !gHardware3D) {
    FreeZMask();
    ResetTriangleQueue();
    return;
  }
  WaitForDriver();
  if (gHardware3D)
    ReleaseAllTextureSurfaces();
  else
    ReleaseAllTexturesNow();
  FreeZMask();
  ResetTriangleQueue();
  // The device closes only after the textures, mask and queue are dealt with.
  gGfx3dBackend->close();
  gD3DDeviceOpen = 0;
}

// Allocates nothing: it only accepts a positive size, and the depths themselves arrive through
// DeviceUploadDepth.
int32_t DeviceCreateDepthBuffer(int32_t width, int32_t height) { return width > 0 && height > 0 ? 1 : 0; }

void DeviceUploadDepth(const uint16_t* mask, int32_t width, int32_t height) {
  gGfx3dBackend->uploadDepth(mask, width, height);
}
