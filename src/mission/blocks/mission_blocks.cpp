/*
 * Reads the mission file's full and trail resource blocks into resource records. Each reader sets
 * up a ResourceBlock, turns every line's first word into a keyword id and passes the line to the
 * handler for that id; graphic lines make the records that value lines then fill. A block that is
 * not wanted, or that the table refused, is still read to its END_RESOURCE so the caller continues
 * at the right line. Which full blocks count depends on the name, the game type and the player and
 * side of the current parse pass.
 */
#include "mission_blocks.h"

#include <cstring>

#include "mission_block_internal.h"
#include "mission/mission_header.h"
#include "mission/parse_context.h"
#include "world/objects/resource_record.h"
#include "platform/graphics/cammo.h"
#include "world/objects/graphic_word.h"

namespace {

// Blocks of these names are never defined.
const char* const kSkippedNames[] = {"SU-152B", "M-109B", "A_BigShell2"};

// Has to list the same ids as ReadFullGraphicLine: one found only here would be dropped there
// without effect, and one found only there would never reach it. 3DSFRAMES and 3DMIPS are left out
// because they need a record that already exists.
bool IsGraphicKeyword(int32_t id) {
  switch (id) {
    case BK_3DFILE: case BK_2DSPTANIM: case BK_3DCHILD: case BK_2DANIM: case BK_2DFILE: case BK_2DDIRFILE:
    case BK_2DTRANSANIM: case BK_2DTRANS2ANIM: case BK_2DTRANS3ANIM: case BK_2DTRANSFILE:
      return true;
    default:
      return false;
  }
}

void ReadModelCammoLine(const char* line) {
  int32_t slot = -1;
  KeywordValues v = ValuesAfterKeyword(line);
  ReadValueInt(&v, &slot);
  // In a player's pass the slot follows the player and the number on the line is ignored: player 3
  // gets slot 2.
  if (gParsePlayer > 0) slot = gParsePlayer - 1;
  // Only the four pattern slots can be painted; any other number paints none.
  gCurrentCammo = slot >= 0 && slot < CAMMO_SLOTS ? slot : -1;
}

void ReadFullGraphicLine(ResourceBlock* b, int32_t id, const char* line) {
  switch (id) {
    case BK_3DFILE: Read3dFileLine(b, line); break;
    case BK_2DSPTANIM: ReadSpriteSetLine(b, line); break;
    case BK_3DCHILD: Read3dChildLine(b, line); break;
    case BK_2DANIM: ReadPlainGraphicLine(b, line, GRAPHIC_KIND_ANIM, 1, 1.0f); break;
    case BK_2DFILE: ReadPlainGraphicLine(b, line, GRAPHIC_KIND_FILE, 1, 1.0f); break;
    case BK_2DDIRFILE: ReadDirectionFileLine(b, line); break;
    case BK_2DTRANSANIM: ReadPlainGraphicLine(b, line, GRAPHIC_KIND_TRANS_ANIM, 1, 1.0f); break;
    case BK_2DTRANS2ANIM: ReadPlainGraphicLine(b, line, GRAPHIC_KIND_TRANS2_ANIM, 1, 1.0f); break;
    case BK_2DTRANS3ANIM: ReadPlainGraphicLine(b, line, GRAPHIC_KIND_TRANS3_ANIM, 1, 1.0f); break;
    case BK_2DTRANSFILE: ReadPlainGraphicLine(b, line, GRAPHIC_KIND_TRANS_FILE, 1, 1.0f); break;
    default: break;
  }
}

// Sorts a line by what it needs. Camouflage, linked resource and graphic lines may come before any
// record exists, so they are handled ahead of the record check.
void ReadFullBlockLine(ResourceBlock* b, int32_t id, const char* line) {
  if (id == BK_MODELCAMMOTEXTURE) {
    ReadModelCammoLine(line);
    return;
  }
  if (id == BK_LINKEDRESOURCE) {
    ReadLinkedResourceLine(b, line);
    return;
  }
  if (IsGraphicKeyword(id)) {
    ReadFullGraphicLine(b, id, line);
    return;
  }
  // Everything else needs the record the block's graphic made.
  if (b->record < 0 || b->record >= gResourceCount) return;
  switch (id) {
    case BK_GROUNDTRAILONLY: gGroundTrailOnly = 1; break;
    case BK_3DMIPS: Read3dMipsLine(b, line); break;
    case BK_3DSFRAMES: Read3dsFramesLine(b, line); break;
    case BK_ACTION: ReadActionLine(b, line); break;
    case BK_TOLORANCESHADOW: ReadToleranceLine(b, line); break;
    case BK_DIRSHADOWIMAGE: ReadDirectionShadowLine(b, line); break;
    case BK_SHADOWIMAGE: ReadShadowImageLine(b, line); break;
    case BK_ICON: ReadIconLine(b, line); break;
    default: ReadFullBlockValueLine(b, id, line); break;
  }
}

void ReadTrailBlockLine(ResourceBlock* b, int32_t id, const char* line) {
  // A trail block's graphics each make a record of their own, frame mode 1, scale 0.
  switch (id) {
    case BK_LINKEDRESOURCE: ReadLinkedResourceLine(b, line); return;
    case BK_2DFILE: ReadPlainGraphicLine(b, line, GRAPHIC_KIND_FILE, 1, 0.0f); return;
    case BK_2DTRANSFILE: ReadPlainGraphicLine(b, line, GRAPHIC_KIND_TRANS_FILE, 1, 0.0f); return;
    case BK_GROUNDTRAILONLY: gGroundTrailOnly = 1; return;
    case BK_2DANIM: ReadPlainGraphicLine(b, line, GRAPHIC_KIND_ANIM, 1, 0.0f); return;
    case BK_2DTRANSANIM: ReadPlainGraphicLine(b, line, GRAPHIC_KIND_TRANS_ANIM, 1, 0.0f); return;
    case BK_2DTRANS2ANIM: ReadPlainGraphicLine(b, line, GRAPHIC_KIND_TRANS2_ANIM, 1, 0.0f); return;
    case BK_2DTRANS3ANIM: ReadPlainGraphicLine(b, line, GRAPHIC_KIND_TRANS3_ANIM, 1, 0.0f); return;
    default: break;
  }
  // Only the lines above can do without a record; a value line that comes before one exists is
  // ignored.
  if (b->record < 0 || b->record >= gResourceCount) return;
  switch (id) {
    case BK_CENTER: ReadCenterLine(b, line); break;
    case BK_ARMOR: ReadArmorLine(b, line); break;
    case BK_MOVESOUND: ReadMoveSoundLine(b, line); break;
    case BK_ANIMSPAWN: ReadAnimSpawnLine(b, line); break;
    case BK_PARTICLE: ReadParticleLine(b, line); break;
    case BK_OBJZOOM: ReadObjZoomLine(b, line); break;
    default: break;
  }
}

// Sets every terrain factor to 1 and the type to 0 at the end of the block, so these replace
// whatever the block's lines, such as LINKEDRESOURCE, left there.
void FinishTrailRecord(const ResourceBlock* b) {
  if (b->record < 0 || b->record >= gResourceCount) return;
  ResourceRecord& r = gResources[b->record];
  for (float& f : r.terrainFactors) f = 1.0f;
  r.type = 0;
}

}  // namespace

// Besides the block itself this resets two globals, gGroundTrailOnly and gCurrentCammo, which
// block lines set and which would otherwise carry over into the next block.
void BeginResourceBlock(ResourceBlock* b, const char* name, bool trail) {
  CopyBounded(b->name, name, sizeof b->name);
  b->record = -1;
  b->graphics = 0;
  b->refused = false;
  b->trail = trail;
  gGroundTrailOnly = 0;
  gCurrentCammo = -1;
}

// The whole word must match, including case; a longer word that merely contains one of these is
// not a block header here.
bool IsFullBlockWord(const char* word) {
  static const char* const kWords[] = {"UNIQUE_RESOURCE", "WORLD_RESOURCE", "BARRIER_RESOURCE",
                                       "GENERIC_RESOURCE", "NUKE_RESOURCE", "SMOKE_RESOURCE"};
  for (const char* w : kWords)
    if (std::strcmp(word, w) == 0) return true;
  return false;
}

// Decides whether this pass defines the block. Single-player games take every block but the
// skipped names. Otherwise the pass with gParsePlayer 0 takes the blocks without a side, and a
// player's pass takes only those of its side, where gParseSide 0 is US and 1 is ILA. A US_SIDE
// block is thus read for player 2 with side 0 and passed over with side 1.
bool IsFullBlockRead(const char* name, const char* sideWord) {
  // A skipped name also matches inside a longer one, so "M-109B2" would be left out as well.
  for (const char* skipped : kSkippedNames)
    if (std::strstr(name, skipped) != nullptr) return false;
  if (IsSinglePlayerGame()) return true;
  bool ila = std::strstr(sideWord, "ILA_SIDE") != nullptr;
  bool us = std::strstr(sideWord, "US_SIDE") != nullptr;
  if (gParsePlayer == 0) return !ila && !us;
  if (!ila && !us) return false;
  if (ila && gParseSide != 1) return false;
  if (us && gParseSide != 0) return false;
  return true;
}

void ReadFullResourceBlock(KeywordFile* kf, const char* headerLine) {
  char name[KEYWORD_LINE_SIZE] = "";
  char side[KEYWORD_LINE_SIZE] = "";
  KeywordValues v = ValuesAfterKeyword(headerLine);
  ReadValueWord(&v, name, sizeof name);
  ReadValueWord(&v, side, sizeof side);
  ResourceBlock b;
  BeginResourceBlock(&b, name, false);
  // Decided once from the header; an unwanted block still runs through the loop below, which then
  // only looks for its end.
  bool read = IsFullBlockRead(name, side);
  char line[KEYWORD_LINE_SIZE];
  char word[KEYWORD_LINE_SIZE];
  while (ReadKeywordStatement(kf, line, sizeof line, word, sizeof word)) {
    int32_t id = FindFullBlockKeyword(word);
    // Leaves the loop instead of the function, so the animated model is finished here and also
    // when the file ends without END_RESOURCE.
    if (id == BK_END_RESOURCE) break;
    // A graphic line can set refused partway through, and from then on the remaining lines are
    // only read past.
    if (read && !b.refused) ReadFullBlockLine(&b, id, line);
  }
  // ACTION may stand before or after 3DSFRAMES: the sequences are taken
  // once the whole block is read.
  if (read && !b.refused) FinishAnimatedModel(&b);
}

// Unlike a full block, a trail block is not tested for name or side, so each call reads it. Its
// final values are set only when END_RESOURCE is reached.
void ReadTrailResourceBlock(KeywordFile* kf, const char* headerLine) {
  char name[KEYWORD_LINE_SIZE] = "";
  ReadLineWord(headerLine, name, sizeof name);
  ResourceBlock b;
  BeginResourceBlock(&b, name, true);
  char line[KEYWORD_LINE_SIZE];
  char word[KEYWORD_LINE_SIZE];
  while (ReadKeywordStatement(kf, line, sizeof line, word, sizeof word)) {
    int32_t id = FindTrailBlockKeyword(word);
    if (id == BK_END_RESOURCE) {
      FinishTrailRecord(&b);
      return;
    }
    if (!b.refused) ReadTrailBlockLine(&b, id, line);
  }
}
