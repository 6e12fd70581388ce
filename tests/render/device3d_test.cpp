// The driver probe's acceptance rules over made-up device lists, the
// texture-memory thresholds, the page limits and the texture-format choice,
// and device set-up and teardown on the recording device.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/device3d.h"
#include "platform/display.h"
#include "render/device3d_state.h"
#include "render/gfx_recorder.h"
#include "render/texture_pages.h"
#include "render/z_mask.h"

namespace {

// The defaults describe a device that passes the probe, and each false argument takes away one
// ability, so a case can fail for a single reason. Fields not set here stay zero, including the
// texture size limits.
OsGfxCaps Caps(bool hardware, bool depth16 = true, bool tl = true, bool blend = true, bool zbuffer = true) {
  OsGfxCaps c{};
  c.colourModel = hardware ? 1 : 0;
  c.renderDepths = depth16 ? OS_GFX_DEPTH_16 : OS_GFX_DEPTH_32;
  c.deviceCaps = tl ? OS_GFX_CAP_TL_VERTEX : 0;
  c.srcBlendCaps = c.dstBlendCaps = blend ? 1 : 0;
  c.zBufferDepths = zbuffer ? OS_GFX_DEPTH_16 : 0;
  return c;
}

// Only the first letter of the name goes into the guid, so devices with the same initial share
// one. Unless told otherwise, the software description has every ability but not the hardware
// colour model.
OsGfxDevice Device(const char* name, OsGfxCaps hw, OsGfxCaps sw = Caps(false)) {
  OsGfxDevice d{};
  std::snprintf(d.name, sizeof d.name, "%s", name);
  std::snprintf(d.description, sizeof d.description, "%s device", name);
  d.guid[0] = static_cast<uint8_t>(name[0]);
  d.hardware = hw;
  d.software = sw;
  return d;
}

struct ProbeCase {
  const char* what;
  std::vector<OsGfxDevice> devices;
  int32_t accepted;
  const char* first;  // name of entry 0 when accepted > 0
};

// The test framework builds a new fixture for each test, so each one gets its own recording
// device.
class Device3D : public ::testing::Test {
 protected:
  RecordingDevice device;
};

TEST_F(Device3D, AcceptsDriversByTheProbeRules) {
  const OsGfxCaps good = Caps(true);
  std::vector<OsGfxDevice> eleven;
  // One more than the list holds: the case below expects the first ten to be kept and the eleventh
  // dropped.
  for (int32_t i = 0; i < 11; ++i) eleven.push_back(Device(("Card" + std::to_string(i)).c_str(), good));
  // A software device with a hardware-like description of its own, met after a hardware one.
  OsGfxCaps softOnly = Caps(false);
  softOnly.deviceCaps = OS_GFX_CAP_TL_VERTEX;
  const ProbeCase cases[] = {
      {"only emulation devices", {Device("RGB Emulation", good), Device("Ramp Emulation", good)}, 0, ""},
      {"emulation is matched as written", {Device("rgb emulation", good)}, 1, "rgb emulation"},
      {"no z-buffer depth, then a qualifying device", {Device("NoZ", Caps(true, true, true, true, false)), Device("Good", good)}, 1, "Good"},
      {"no blend caps", {Device("NoBlend", Caps(true, true, true, false))}, 0, ""},
      {"no 16-bit rendering", {Device("Deep", Caps(true, false))}, 0, ""},
      {"no pretransformed vertices", {Device("NoTL", Caps(true, true, false))}, 0, ""},
      {"eleven qualifying devices", eleven, 10, "Card0"},
      {"software device with no hardware met", {Device("Soft", Caps(false), good)}, 0, ""},
      {"software device met after a hardware one", {Device("Hard", good), Device("Soft", softOnly)}, 2, "Hard"},
  };
  // The probe runs again for each case on the same globals, so it has to start its list afresh:
  // right after the case that accepts ten cards comes one that expects none.
  for (const ProbeCase& c : cases) {
    OsGfxSetTestDevices(c.devices.data(), static_cast<int32_t>(c.devices.size()));
    // The return value only says whether at least one driver was accepted; the number is in
    // gD3DDriverCount.
    EXPECT_EQ(InitDirect3D(), c.accepted > 0 ? 1 : 0) << c.what;
    EXPECT_EQ(gD3DDriverCount, c.accepted) << c.what;
    if (c.accepted > 0) { EXPECT_STREQ(gD3DDrivers[0].name, c.first) << c.what; }
  }
}

TEST_F(Device3D, HardwareMetEarlierLetsALaterDeviceIn) {
  // A hardware device that fails only the acceptance checks still counts as met;
  // a following device whose own description is software is judged by its
  // hardware description's caps.
  OsGfxDevice soft = Device("Later", Caps(false), Caps(false));
  soft.hardware.deviceCaps = OS_GFX_CAP_TL_VERTEX;
  soft.hardware.srcBlendCaps = soft.hardware.dstBlendCaps = 1;
  soft.hardware.zBufferDepths = OS_GFX_DEPTH_16;
  soft.hardware.colourModel = 0;
  // The first card lacks pretransformed vertices and is turned down, but it has been met as
  // hardware by the time the second is judged. Swapping the two would change the result.
  const std::vector<OsGfxDevice> list = {Device("Card", Caps(true, true, false)), soft};
  OsGfxSetTestDevices(list.data(), 2);
  EXPECT_EQ(InitDirect3D(), 1);
  EXPECT_STREQ(gD3DDrivers[0].name, "Later");
  OsGfxSetTestDevices(&list[1], 1);
  EXPECT_EQ(InitDirect3D(), 0) << "without a hardware device before it";
}

TEST_F(Device3D, LongDriverTextsAreCut) {
  OsGfxDevice d = Device("x", Caps(true));
  // The last byte is left at the zero it got from Device, so the text fills the whole field and is
  // still terminated.
  std::memset(d.name, 'n', sizeof d.name - 1);
  std::memset(d.description, 'd', sizeof d.description - 1);
  OsGfxSetTestDevices(&d, 1);
  ASSERT_EQ(InitDirect3D(), 1);
  EXPECT_EQ(std::strlen(gD3DDrivers[0].name), 49u);
  EXPECT_EQ(std::strlen(gD3DDrivers[0].description), 255u);
}

TEST_F(Device3D, MemoryThresholdsSwitchOffAndPickTheTier) {
  struct Row {
    uint32_t bytes;
    bool off;
    int32_t tier;
  };
  // The rows sit on both sides of each limit. Up to 12 MiB inclusive 3D is switched off, up to 19
  // MiB inclusive the tier is 2, below 32500000 bytes it is 0, and from there on it is 1. The tier
  // numbers therefore do not rise with the memory.
  const Row rows[] = {{12582912, true, 2},  {12582913, false, 2}, {19922944, false, 2}, {19922945, false, 0},
                      {32499999, false, 0}, {32500000, false, 1}, {0, true, 2},         {67108864, false, 1}};
  for (const Row& r : rows) {
    EXPECT_EQ(TooLittleTextureMemory(r.bytes), r.off) << r.bytes;
    EXPECT_EQ(TextureMemoryTier(r.bytes), r.tier) << r.bytes;
    OsGfxSetTestTextureMemory(r.bytes);
    // Switched on again for each row because the row before may have turned it off. g3DUnavailable
    // is not reset here, so the check has to write it in both directions: the second row expects 0
    // right after a row that set it to 1.
    gHardware3D = 1;
    CheckTextureMemory();
    EXPECT_EQ(gHardware3D, r.off ? 0 : 1) << r.bytes;
    EXPECT_EQ(g3DUnavailable, r.off ? 1 : 0) << r.bytes;
    EXPECT_EQ(QueryDirect3D(), r.off ? 0 : 1) << r.bytes;
  }
  gHardware3D = 1;
}

TEST_F(Device3D, PageLimitsAndTextureFormat) {
  SetPageLimits(1, 1, 64, 64);
  EXPECT_EQ(gMaxPageWidth, 128);
  EXPECT_EQ(gMaxPageHeight, 128);
  EXPECT_EQ(gMinPageWidth, 128);
  // The limits are not kept in order with each other: after this call the minimum width is 256
  // while the maximum width is 128.
  SetPageLimits(256, 1, 2048, 512);
  EXPECT_EQ(gMaxPageWidth, 128);
  EXPECT_EQ(gMaxPageHeight, 256);
  EXPECT_EQ(gMinPageWidth, 256);
  const int32_t first565[] = {OS_GFX_FORMAT_4444, OS_GFX_FORMAT_565, OS_GFX_FORMAT_1555};
  // The first usable format in the list wins. 4444 is passed over, 565 gives 2 and 1555 gives 1; a
  // list with neither, as in the last call, gives 0.
  EXPECT_EQ(ChooseTextureFormat(first565, 3), 2);
  const int32_t first1555[] = {OS_GFX_FORMAT_1555, OS_GFX_FORMAT_565};
  EXPECT_EQ(ChooseTextureFormat(first1555, 2), 1);
  EXPECT_EQ(ChooseTextureFormat(first565, 1), 0);
}

TEST_F(Device3D, CreatesWithDefaultStatesShutsDownAndCreatesAgain) {
  OsGfxDevice d = Device("OpenGL", Caps(true));
  // Caps leaves the texture sizes at zero, so a device that is really to be created needs them
  // filled in.
  d.hardware.minTextureWidth = d.hardware.minTextureHeight = 1;
  d.hardware.maxTextureWidth = d.hardware.maxTextureHeight = 4096;
  OsGfxSetTestDevices(&d, 1);
  const int32_t order[] = {OS_GFX_FORMAT_565, OS_GFX_FORMAT_1555};
  OsGfxSetTestTextureFormats(order, 2);
  // Between 19922944 and 32500000 bytes, so the device is allowed and the tier is 0.
  OsGfxSetTestTextureMemory(25000000);
  for (int32_t round = 0; round < 2; ++round) {
    // Dropping the earlier calls makes the state checks see this round only. The open and close
    // counters are separate and run on, so both are 2 at the end.
    Gfx().calls.clear();
    ASSERT_EQ(CreateDirect3DDevice(), 1);
    EXPECT_EQ(gHasZBuffer, 1);
    EXPECT_NE(gZMask, nullptr);
    EXPECT_EQ(gTextureFormat, 2) << "the format listed first";
    EXPECT_EQ(gTextureMemoryTier, 0);
    EXPECT_EQ(gMaxPageHeight, 256);
    // The position after the last recorded call, so each lookup gives the value a state finally
    // had when creation was done.
    const size_t end = Gfx().calls.size();
    EXPECT_EQ(Gfx().StateBefore(end, OS_GFX_DEPTH_TEST), 1);
    EXPECT_EQ(Gfx().StateBefore(end, OS_GFX_DEPTH_FUNC), OS_GFX_LESS);
    EXPECT_EQ(Gfx().StateBefore(end, OS_GFX_CULL), 1);
    EXPECT_EQ(Gfx().StateBefore(end, OS_GFX_COLOUR_KEY), 1);
    EXPECT_EQ(Gfx().StateBefore(end, OS_GFX_WRAP), 1);
    ShutdownDirect3D();
    EXPECT_EQ(gZMask, nullptr);
    EXPECT_EQ(gD3DDeviceOpen, 0);
  }
  EXPECT_EQ(Gfx().opens, 2);
  EXPECT_EQ(Gfx().closes, 2);
  // The shutdown leaves this global at 0, so it is set again for tests that run later in the same
  // program.
  gD3DDeviceOpen = 1;
}

TEST_F(Device3D, AFailedDeviceReportsFailure) {
  Gfx().failOpen = true;
  EXPECT_EQ(CreateDirect3DDevice(), 0);
  // Shutting down after a failed creation has to work too, although no device was opened.
  ShutdownDirect3D();
  gD3DDeviceOpen = 1;
}

}  // namespace
