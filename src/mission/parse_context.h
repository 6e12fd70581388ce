// The parse context that the mission and resource parsers set around their
// keyword lines and that resource creation reads.
//
// State: for a mission load; the parsers set each value before the lines
// that use it.
#pragma once
#include <cstdint>

#include "world/objects/resource_store.h"

constexpr int32_t PARSE_NAME_SIZE = 256;

// 0 in the definitions pass and in single player, player slot + 1 in a player pass.
extern int32_t gParsePlayer;
// GROUNDTRAILONLY: the next sprite animations of the block load as plain
// pictures, not as 3D textures.
extern int32_t gGroundTrailOnly;
// The alpha-mask file named on the last 2DTRANSFILE line ("" none); cleared
// once a graphic has used it.
extern char gResourceMaskFile[PARSE_NAME_SIZE];
static_assert(PARSE_NAME_SIZE > RESOURCE_FILE_NAME_LIMIT, "a mask name fits the readers' limit");

// The context the graphic readers (world/objects/resource_store.h) are given: the
// side of this pass, GROUNDTRAILONLY and the pending mask file, which the
// reader empties once a 2DTRANSFILE graphic used it.
GraphicLoadContext CurrentGraphicContext();
