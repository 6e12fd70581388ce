#include <gtest/gtest.h>

#include "mission/parse_context.h"

namespace {

// The graphic readers get the parse state as their context: the side of the
// pass (player slot, -1 in the definitions pass), GROUNDTRAILONLY and the
// pending mask, which they empty in the parser's own buffer.
TEST(ParseContext, GraphicContextCarriesThePassState) {
  struct Case { int32_t player, groundTrailOnly, side; bool plain; };
  const Case cases[] = {{0, 0, -1, false}, {1, 0, 0, false}, {4, 1, 3, true}};
  for (const Case& c : cases) {
    gParsePlayer = c.player;
    gGroundTrailOnly = c.groundTrailOnly;
    GraphicLoadContext context = CurrentGraphicContext();
    EXPECT_EQ(context.side, c.side) << c.player;
    EXPECT_EQ(context.plainAnimations, c.plain) << c.player;
    EXPECT_EQ(context.maskFile, gResourceMaskFile);
  }
  gParsePlayer = 0;
  gGroundTrailOnly = 0;
}

}  // namespace
