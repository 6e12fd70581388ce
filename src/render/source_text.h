// What the text model readers (the .uv companion of LightWave objects and
// ASE scenes) share: the values after a line's first word, read as scanf's
// "%s %d ..." / "%s %f ..." would read them but with no buffer to overflow,
// the coordinate wraps, and bounded copies of quoted names.
#pragma once
#include <cstdint>

// The integers after the first word of line (and after that many values), at
// most n; the number read. A value out of the 32-bit range is clamped.
int32_t ReadSourceInts(const char* line, int32_t* out, int32_t n);
// The same for floats (as strtof reads them: "inf" and "nan" included).
int32_t ReadSourceFloats(const char* line, float* out, int32_t n);
// One integer read with "%d" at text (leading blanks skipped); false when
// none is there.
bool ReadIntAt(const char* text, int32_t* out);

// The .uv wrap of a texture coordinate: brought into -1..1 by whole steps
// (1.5 -> 0.5, 2 -> 1, -1.5 -> -0.5), then a negative value gets 1 added
// (-0.25 -> 0.75, -1 -> 0). The steps are taken at once, so a huge value
// ends like any other. The value must be finite.
float WrapUnitCoordinate(float u);
// The ASE texture-vertex wrap of one coordinate, before the edge inset:
// while <= -1 add 1; a negative value gets 1 added; while > 1 subtract 1.
// The value must be finite.
float WrapAseCoordinate(float u);

// The text between the first two double quotes of line into out (at most
// size - 1 bytes); without two quotes, the text after the first word with its
// trailing blanks and line end dropped. false when nothing is there.
bool ReadQuotedName(const char* line, char* out, int32_t size);
