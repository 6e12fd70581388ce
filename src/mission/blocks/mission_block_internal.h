// What the keyword lines of one resource block share (mission-private).
#pragma once
#include <cstdint>

#include "mission/keyword_file.h"

struct ResourceBlock {
  char name[KEYWORD_LINE_SIZE];  // the block name as the header gave it
  int32_t record;                // the current record, -1 none
  int32_t graphics;              // graphics the block has made (main + links)
  bool refused;                  // the table was full: the block defines nothing
  bool trail;                    // a TRAIL_RESOURCE block
};

void BeginResourceBlock(ResourceBlock* b, const char* name, bool trail);

// Graphic keywords (block_graphics.cpp).
// One graphic of the kind: the block's first creates the record, later ones
// add graphic links to it.
void AddBlockGraphic(ResourceBlock* b, const char* file, int32_t kind, int32_t frameArg, float scale);
void Read3dFileLine(ResourceBlock* b, const char* line);
void Read3dChildLine(ResourceBlock* b, const char* line);
void Read3dMipsLine(ResourceBlock* b, const char* line);
void Read3dsFramesLine(ResourceBlock* b, const char* line);
void ReadSpriteSetLine(ResourceBlock* b, const char* line);
void ReadDirectionFileLine(ResourceBlock* b, const char* line);
void ReadDirectionShadowLine(ResourceBlock* b, const char* line);
void ReadShadowImageLine(ResourceBlock* b, const char* line);
void ReadActionLine(ResourceBlock* b, const char* line);
// At the end of a full block: a record with key frames (3DSFRAMES) and
// animation rows becomes an animated model, its sequences taken from its
// ACTION row.
void FinishAnimatedModel(ResourceBlock* b);
void ReadToleranceLine(ResourceBlock* b, const char* line);
void ReadIconLine(ResourceBlock* b, const char* line);
// 2DFILE, 2DANIM and the 2DTRANS kinds: "%s %s" (alpha file for 2DTRANSFILE).
void ReadPlainGraphicLine(ResourceBlock* b, const char* line, int32_t kind, int32_t frameArg, float scale);
// LINKEDRESOURCE: copies the named resource's root; nothing for an undefined name.
void ReadLinkedResourceLine(ResourceBlock* b, const char* line);

// Value keywords shared by full and trail blocks (block_values.cpp).
void ReadCenterLine(ResourceBlock* b, const char* line);
void ReadArmorLine(ResourceBlock* b, const char* line);
void ReadMoveSoundLine(ResourceBlock* b, const char* line);
void ReadAnimSpawnLine(ResourceBlock* b, const char* line);
void ReadParticleLine(ResourceBlock* b, const char* line);
void ReadObjZoomLine(ResourceBlock* b, const char* line);
// The other keywords of a full block; id is the keyword's table id.
void ReadFullBlockValueLine(ResourceBlock* b, int32_t id, const char* line);

// Lookups with the pass's player rule: in network and skirmish games a name is
// looked up for player gParsePlayer - 1.
int32_t FindBlockResource(const char* name);
// The same rule for network games only: SUPPLYLINE, SWIMMEROBJECT and
// CLIMBEROBJECT name the shared resource in skirmish games.
int32_t FindNetworkBlockResource(const char* name);
// The first word after the keyword, or "" when the line has none.
void ReadLineWord(const char* line, char* out, int32_t size);

// Keywords of a full resource block, in the order they are tested.
enum BlockKeyword : int32_t {
  BK_NONE,
  BK_END_RESOURCE,
  BK_MODELCAMMOTEXTURE,
  BK_LINKEDRESOURCE,
  BK_BUILDING_LIST,
  BK_FIRE_EFFECT,
  BK_TYPE,
  BK_OBJALIAS,
  BK_PARTICLE,
  BK_ALTDELTA,
  BK_SPEED,
  BK_OBJZOOM,
  BK_OBJECTMASK,
  BK_BUILDPOS,
  BK_SHIELD,
  BK_MOVESOUND,
  BK_RESPONSE,
  BK_AIR_AMMO,
  BK_FUELBURN,
  BK_ROEFLAG,
  BK_SUPPLIES,
  BK_SUPPLY_STORAGE,
  BK_SUPPLYLINE,
  BK_ROTATELINK,
  BK_LIGHT,
  BK_PRIMARY_COMMAND,
  BK_COUNTER_UNIT,
  BK_VECTORS,
  BK_VISUAL_RANGE,
  BK_STEALTH_FACTOR,
  BK_DESC,
  BK_SHOTCOUNT,
  BK_ARMOR,
  BK_BUILD_TERRAIN,
  BK_ORDINANCE,
  BK_LINKTO,
  BK_ALLPASS,
  BK_TERRAIN_FIRST,  // + terrain type 0..15 (PAVEMENT and ROAD both 3)
  BK_TERRAIN_LAST = BK_TERRAIN_FIRST + 15,
  BK_TOLORANCESHADOW,
  BK_SWIMMEROBJECT,
  BK_CLIMBEROBJECT,
  BK_3DFILE,
  BK_2DSPTANIM,
  BK_2DFRAMES,
  BK_3DCHILD,
  BK_3DMIPS,
  BK_ACTION,
  BK_ANIMSPAWN,
  BK_3DSFRAMES,
  BK_2DANIM,
  BK_2DFILE,
  BK_2DDIRFILE,
  BK_2DTRANSANIM,
  BK_2DTRANS2ANIM,
  BK_2DTRANS3ANIM,
  BK_2DTRANSFILE,
  BK_DIRSHADOWIMAGE,
  BK_SHADOWIMAGE,
  BK_DEPLOYMENT,
  BK_CENTER,
  BK_GROUNDTRAILONLY,
  BK_GROUNDTRAIL,
  BK_WAKETRAIL,
  BK_AIRTRAIL,
  BK_FRAGFLAGS,
  BK_FIREDAMAGE,
  BK_DAMAGELINK,
  BK_ICON,
};

// The keyword a full block's line selects (table order decides); BK_NONE.
int32_t FindFullBlockKeyword(const char* word);
// The keyword a trail block's line selects; BK_NONE.
int32_t FindTrailBlockKeyword(const char* word);
