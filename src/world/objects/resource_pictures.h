// Loading the pictures of resources (world-private).
#pragma once

#include "platform/graphics/image.h"

// The Targa with the team pattern painted through its a-companion; with a
// companion record, the c- and m-companions split into it.
void LoadResourcePicture(const char* file, ImageRecord* image, ImageRecord* companion);
// A 2DTRANSFILE picture: as above (no companion layer), then its alpha mask,
// as a 3D texture page when allowed and hardware 3D is on. The mask is the
// file named in maskFile when it exists (nullptr or "" none); maskFile is
// emptied, as the mask belongs to one graphic.
void LoadResourceTransPicture(const char* file, ImageRecord* image, bool allowTexture, char* maskFile);
