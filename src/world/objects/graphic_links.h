// Graphic links: the separately drawn parts of a resource (turrets, rotors,
// wheels), each of which becomes a link sub-object of every object made from
// it; and the directional sprite sets, which load the same way but are no links.
#pragma once
#include <cstdint>

#include "resource_store.h"

// Adds one graphic of the kind to resource r and returns r (RESOURCE_SLOTS
// when r names no record). A fifth link is fatal: "Object has Too Many Links...".
int32_t AddGraphicLink(const char* file, int32_t kind, int32_t r, int32_t frameArg, float scale,
                       const GraphicLoadContext& context);
// The graphic word of a model slot (a slot that names no model gives a word
// that draws nothing).
uint32_t ModelGraphicWord(int32_t slot);
