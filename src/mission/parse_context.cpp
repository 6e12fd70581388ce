// Owner of the parse context the mission reader and its per-player passes share.
#include "mission/parse_context.h"

int32_t gParsePlayer = 0;
int32_t gGroundTrailOnly = 0;
char gResourceMaskFile[PARSE_NAME_SIZE] = {};

GraphicLoadContext CurrentGraphicContext() {
  GraphicLoadContext c;
  c.side = gParsePlayer - 1;
  c.plainAnimations = gGroundTrailOnly != 0;
  c.maskFile = gResourceMaskFile;
  return c;
}
