// The keyword tables of the resource blocks. Most words are matched as
// substrings of the line's first word, so their order decides between words
// that contain one another (GROUNDTRAILONLY before GROUNDTRAIL, OCEAN_BEACH
// before OCEAN, DIRSHADOWIMAGE before SHADOWIMAGE).
#include "mission_block_internal.h"

namespace {

// A word matched this way must equal the table's word as a whole, so a longer word that merely
// contains it is not taken. The full table uses it for END_RESOURCE, whose name could otherwise be
// found inside another word and close the block early.
constexpr KeywordMatch E = KEYWORD_EXACT;
// A word matched this way only has to contain the table's word, so a row also takes longer
// spellings. A new row must therefore stand before every row whose word is part of its own.
constexpr KeywordMatch S = KEYWORD_SUBSTRING;

// The rows are tried from the top. With OCEAN above OCEAN_BEACH, a beach line would get terrain
// number 10 instead of 9 and so fill the wrong factor. Terrain rows carry BK_TERRAIN_FIRST plus an
// index that ReadFullBlockValueLine subtracts again to pick an entry of terrainFactors, so the
// added numbers must keep step with that array. PAVEMENT and ROAD share index 3, and a later line
// of either replaces the earlier value. ORDINANCE and ORDNANCE likewise give one id, so both
// spellings are read alike.
const KeywordEntry kFullBlockKeywords[] = {
    {"END_RESOURCE", E, BK_END_RESOURCE},
    {"MODELCAMMOTEXTURE", E, BK_MODELCAMMOTEXTURE},
    {"LINKEDRESOURCE", E, BK_LINKEDRESOURCE},
    {"BUILDING_LIST", S, BK_BUILDING_LIST},
    {"FIRE_EFFECT", S, BK_FIRE_EFFECT},
    {"TYPE", S, BK_TYPE},
    {"OBJALIAS", S, BK_OBJALIAS},
    {"PARTICLE", S, BK_PARTICLE},
    {"ALTDELTA", S, BK_ALTDELTA},
    {"SPEED", S, BK_SPEED},
    {"OBJZOOM", S, BK_OBJZOOM},
    {"OBJECTMASK", S, BK_OBJECTMASK},
    {"BUILDPOS", S, BK_BUILDPOS},
    {"SHIELD", S, BK_SHIELD},
    {"MOVESOUND", S, BK_MOVESOUND},
    {"RESPONSE", S, BK_RESPONSE},
    {"AIR_AMMO", S, BK_AIR_AMMO},
    {"FUELBURN", S, BK_FUELBURN},
    {"ROEFLAG", S, BK_ROEFLAG},
    {"SUPPLIES", S, BK_SUPPLIES},
    {"SUPPLY_STORAGE", S, BK_SUPPLY_STORAGE},
    {"SUPPLYLINE", S, BK_SUPPLYLINE},
    {"ROTATELINK", S, BK_ROTATELINK},
    {"LIGHT", S, BK_LIGHT},
    {"PRIMARY_COMMAND", S, BK_PRIMARY_COMMAND},
    {"COUNTER_UNIT", S, BK_COUNTER_UNIT},
    {"VECTORS", S, BK_VECTORS},
    {"VISUAL_RANGE", S, BK_VISUAL_RANGE},
    {"STEALTH_FACTOR", S, BK_STEALTH_FACTOR},
    {"DESC", S, BK_DESC},
    {"SHOTCOUNT", S, BK_SHOTCOUNT},
    {"ARMOR", S, BK_ARMOR},
    {"BUILD_TERRAIN", S, BK_BUILD_TERRAIN},
    {"ORDINANCE", S, BK_ORDINANCE},
    {"ORDNANCE", S, BK_ORDINANCE},
    {"LINKTO", S, BK_LINKTO},
    {"ALLPASS", S, BK_ALLPASS},
    {"PASSABLE", S, BK_TERRAIN_FIRST + 0},
    {"NOPASS", S, BK_TERRAIN_FIRST + 1},
    {"AIRPASS", S, BK_TERRAIN_FIRST + 2},
    {"PAVEMENT", S, BK_TERRAIN_FIRST + 3},
    {"ROAD", S, BK_TERRAIN_FIRST + 3},
    {"ICEPACK", S, BK_TERRAIN_FIRST + 4},
    {"ROCKS", S, BK_TERRAIN_FIRST + 5},
    {"HARD_DIRT", S, BK_TERRAIN_FIRST + 6},
    {"SOFT_DIRT", S, BK_TERRAIN_FIRST + 7},
    {"SOFT_SAND", S, BK_TERRAIN_FIRST + 8},
    {"OCEAN_BEACH", S, BK_TERRAIN_FIRST + 9},
    {"OCEAN", S, BK_TERRAIN_FIRST + 10},
    {"RIVER", S, BK_TERRAIN_FIRST + 11},
    {"STREAM", S, BK_TERRAIN_FIRST + 12},
    {"HARD_SNOW", S, BK_TERRAIN_FIRST + 13},
    {"SOFT_SNOW", S, BK_TERRAIN_FIRST + 14},
    {"CLIFF", S, BK_TERRAIN_FIRST + 15},
    {"TOLORANCESHADOW", S, BK_TOLORANCESHADOW},
    {"SWIMMEROBJECT", E, BK_SWIMMEROBJECT},
    {"CLIMBEROBJECT", E, BK_CLIMBEROBJECT},
    {"3DFILE", S, BK_3DFILE},
    {"2DSPTANIM", S, BK_2DSPTANIM},
    {"2DFRAMES", S, BK_2DFRAMES},
    {"3DCHILD", S, BK_3DCHILD},
    {"3DMIPS", S, BK_3DMIPS},
    {"ACTION", S, BK_ACTION},
    {"ANIMSPAWN", S, BK_ANIMSPAWN},
    {"3DSFRAMES", S, BK_3DSFRAMES},
    {"2DANIM", S, BK_2DANIM},
    {"2DFILE", S, BK_2DFILE},
    {"2DDIRFILE", S, BK_2DDIRFILE},
    {"2DTRANSANIM", S, BK_2DTRANSANIM},
    {"2DTRANS2ANIM", S, BK_2DTRANS2ANIM},
    {"2DTRANS3ANIM", S, BK_2DTRANS3ANIM},
    {"2DTRANSFILE", S, BK_2DTRANSFILE},
    {"DIRSHADOWIMAGE", S, BK_DIRSHADOWIMAGE},
    {"SHADOWIMAGE", S, BK_SHADOWIMAGE},
    {"DEPLOYMENT", S, BK_DEPLOYMENT},
    {"CENTER", S, BK_CENTER},
    {"GROUNDTRAILONLY", S, BK_GROUNDTRAILONLY},
    {"GROUNDTRAIL", S, BK_GROUNDTRAIL},
    {"WAKETRAIL", S, BK_WAKETRAIL},
    {"AIRTRAIL", S, BK_AIRTRAIL},
    {"FRAGFLAGS", S, BK_FRAGFLAGS},
    {"FIREDAMAGE", S, BK_FIREDAMAGE},
    {"DAMAGELINK", S, BK_DAMAGELINK},
    {"ICON", S, BK_ICON},
};

// A trail block knows fewer words, and ends at any word holding END_RESOURCE.
const KeywordEntry kTrailBlockKeywords[] = {
    {"END_RESOURCE", S, BK_END_RESOURCE},
    {"LINKEDRESOURCE", E, BK_LINKEDRESOURCE},
    {"CENTER", S, BK_CENTER},
    {"2DFILE", S, BK_2DFILE},
    {"2DTRANSFILE", S, BK_2DTRANSFILE},
    {"GROUNDTRAILONLY", S, BK_GROUNDTRAILONLY},
    {"2DANIM", S, BK_2DANIM},
    {"2DTRANSANIM", S, BK_2DTRANSANIM},
    {"2DTRANS2ANIM", S, BK_2DTRANS2ANIM},
    {"2DTRANS3ANIM", S, BK_2DTRANS3ANIM},
    {"ARMOR", S, BK_ARMOR},
    {"MOVESOUND", S, BK_MOVESOUND},
    {"ANIMSPAWN", S, BK_ANIMSPAWN},
    {"PARTICLE", S, BK_PARTICLE},
    {"OBJZOOM", S, BK_OBJZOOM},
};

// The row count is deduced from the array's type, so adding or removing a keyword needs no other
// edit. It takes a real array only: a pointer to the first row would not compile.
template <int32_t N>
constexpr int32_t CountOf(const KeywordEntry (&)[N]) {
  return N;
}

}  // namespace

// The word is the first one of a line in an ordinary resource block. The id returned is what
// ReadFullBlockValueLine switches on for value keywords.
int32_t FindFullBlockKeyword(const char* word) {
  return FindKeyword(word, kFullBlockKeywords, CountOf(kFullBlockKeywords), BK_NONE);
}

// Uses the same ids as the full table, so one id means the same keyword in both kinds of block. A
// word listed only in the full table, such as SPEED, finds no row here.
int32_t FindTrailBlockKeyword(const char* word) {
  return FindKeyword(word, kTrailBlockKeywords, CountOf(kTrailBlockKeywords), BK_NONE);
}
