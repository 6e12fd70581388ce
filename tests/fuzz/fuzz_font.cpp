// Fonts: a sheet picture, the lookup data\fonts\fontlook.bin and a text, as
// "sheet@@FUZZ@@lookup@@FUZZ@@text". The sheet is scanned into a slot, then
// the text is measured and drawn with it.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "../../src/platform/text/fonts.h"
#include "platform/memory.h"
#include "../../src/platform/graphics/render_target.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string_view> parts = SplitFuzzParts(data, size, 3);
  WriteFuzzFile("data/fonts/fuzz.tga", parts[0]);
  if (parts.size() > 1)
    WriteFuzzFile("data/fonts/fontlook.bin", parts[1]);
  else
    RemoveFuzzFile("data/fonts/fontlook.bin");
  std::string text = parts.size() > 2 ? std::string(parts[2]) : std::string("Text ~0041\n2");
  std::vector<uint16_t> screen(96 * 64);
  RunRejecting([&] {
    LoadFontLookup();
    if (!LoadFont(3, "data\\fonts\\fuzz.tga")) return;
    SetFont(3, 256, 200, 128);
    int32_t last = 0, height = 0, lines = 0;
    MeasureText(text.c_str(), -1, &last, &height, &lines);
    MeasureText(text.c_str(), 5, &last, &height, &lines);
    SaveRenderTarget();  // the target then stays on the test screen
    gRenderTarget = RenderTarget{screen.data(), 96, 64};
    DrawTextAt(text.c_str(), 4, 20);
    DrawTextPlain(text.c_str(), -10, 40);
    DrawTextTranslucent(text.c_str(), 50, 63);
    SetClipRect(8, 8, 40, 30);
    DrawTextInClipRect(text.c_str(), 2, 12);
    TextItem item{};
    FormatTextItem(0, text.c_str(), 3, 30, "source", 1, &item);
  });
  FollowBackBuffer();  // also after a rejected run, so no target outlives the screen
  FreeAllFonts();
  FreeMemory(gFontLookup);
  gFontLookupCount = 0;
  EndFuzzRun();
  return 0;
}
