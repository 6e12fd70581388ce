// The graphic keywords of a resource block: the first creates the record,
// later ones add graphic links, direction images, shadows and model values.
#include <cstring>

#include "mission_block_internal.h"
#include "mission/parse_context.h"
#include "render/model_lines.h"
#include "world/objects/resource_record.h"
#include "platform/memory.h"
#include "platform/graphics/targa.h"
#include "render/model_slots.h"
#include "world/objects/graphic_word.h"
#include "world/objects/resource_store.h"

namespace {

// Direction images 0..7; entries 8..15 of the main graphic hold their shadows.
constexpr int32_t kDirections = 8;
constexpr float kDefaultModelScale = 2.0f;
constexpr float kDefaultShadowTolerance = 50.0f;

ResourceRecord& Current(const ResourceBlock* b) { return gResources[b->record]; }

int32_t SlotOfWord(uint32_t word) {
  if ((word & GRAPHIC_3D) == 0) return -1;
  uint32_t slot = word & GRAPHIC_SLOT_MASK;
  return slot < static_cast<uint32_t>(MODEL_SLOTS) ? static_cast<int32_t>(slot) : -1;
}

int32_t MainModelSlot(const ResourceBlock* b) { return SlotOfWord(Current(b).graphicWord); }

// The model slot of the block's newest graphic: the main one while the block
// has one graphic, else the newest link.
int32_t NewestModelSlot(const ResourceBlock* b) {
  const ResourceRecord& r = Current(b);
  if (b->graphics <= 1 || r.linkCount < 1 || r.linkCount > RESOURCE_LINKS) return SlotOfWord(r.graphicWord);
  return SlotOfWord(r.linkGraphics[r.linkCount - 1]);
}

// Loads a picture into an image entry, freeing what the entry held.
void LoadImageInto(const char* file, ImageRecord* image) {
  if (image->pixels != nullptr) FreeMemory(image->pixels);
  std::memset(image, 0, sizeof *image);
  LoadTarga(file, image);
}

// One more direction image of a set whose count is *count: a set is full at
// eight, and further lines are ignored rather than written over the shadows
// (or past the table).
void AddDirectionImage(const char* file, ImageRecord* set, int32_t* count) {
  if (*count < 0 || *count >= kDirections) return;
  LoadImageInto(file, &set[*count]);
  ApplySideColourImage(file, &set[*count]);
  ++*count;
}

}  // namespace

void AddBlockGraphic(ResourceBlock* b, const char* file, int32_t kind, int32_t frameArg, float scale) {
  if (b->refused) return;
  if (b->record < 0 || b->trail) {
    int32_t r = CreateResource(file, kind, 0, b->name, frameArg, scale, CurrentGraphicContext());
    if (r < 0 || r >= RESOURCE_SLOTS) {
      b->refused = true;
      return;
    }
    b->record = r;
    b->graphics = 1;
    return;
  }
  CreateResource(file, kind, static_cast<uint32_t>(b->record) | RESOURCE_LINK_FLAG, b->name, frameArg, scale,
                 CurrentGraphicContext());
  ++b->graphics;
}

void ReadPlainGraphicLine(ResourceBlock* b, const char* line, int32_t kind, int32_t frameArg, float scale) {
  char file[KEYWORD_LINE_SIZE] = "";
  char alpha[KEYWORD_LINE_SIZE] = "";
  KeywordValues v = ValuesAfterKeyword(line);
  ReadValueWord(&v, file, sizeof file);
  // Only 2DTRANSFILE (and a trail block's pictures) name an alpha file; a stray
  // word after another graphic must not become the next picture's mask.
  bool takesAlpha = kind == GRAPHIC_KIND_TRANS_FILE || b->trail;
  if (ReadValueWord(&v, alpha, sizeof alpha) && takesAlpha) CopyBounded(gResourceMaskFile, alpha, PARSE_NAME_SIZE);
  AddBlockGraphic(b, file, kind, frameArg, scale);
}

void Read3dFileLine(ResourceBlock* b, const char* line) {
  char file[KEYWORD_LINE_SIZE] = "";
  float scale = kDefaultModelScale;
  float belowGround = 0.0f;
  ModelLineValues values = {0, {1.0f, 1.0f, 1.0f}, {512.0f, 400.0f, 640.0f}, 0};
  KeywordValues v = ValuesAfterKeyword(line);
  ReadValueWord(&v, file, sizeof file);
  ReadValueFloat(&v, &scale);
  ReadValueFloat(&v, &belowGround);
  ReadValueInt(&v, &values.lightType);
  for (float& c : values.lightColour) ReadValueFloat(&v, &c);
  for (float& d : values.lightDivisors) ReadValueFloat(&v, &d);
  ReadValueInt(&v, &values.shadowImage);
  gPendingShadowBelowGround = belowGround;
  AddBlockGraphic(b, file, GRAPHIC_KIND_MODEL, 1, scale);
  gPendingShadowBelowGround = 0.0f;
  if (b->record < 0 || b->refused) return;
  int32_t slot = NewestModelSlot(b);
  if (slot < 0) return;
  SetModelLineValues(slot, values);
  SetModelShadowTolerance(slot, kDefaultShadowTolerance);
}

void Read3dChildLine(ResourceBlock* b, const char* line) {
  char file[KEYWORD_LINE_SIZE] = "";
  float scale = kDefaultModelScale;
  KeywordValues v = ValuesAfterKeyword(line);
  ReadValueWord(&v, file, sizeof file);
  ReadValueFloat(&v, &scale);
  gPendingChildModel = 1;
  AddBlockGraphic(b, file, GRAPHIC_KIND_MODEL, 1, scale);
  gPendingChildModel = 0;
}

void Read3dMipsLine(ResourceBlock* b, const char* line) {
  char file[KEYWORD_LINE_SIZE] = "";
  float scale = kDefaultModelScale;
  int32_t level = 0;
  KeywordValues v = ValuesAfterKeyword(line);
  ReadValueWord(&v, file, sizeof file);
  ReadValueFloat(&v, &scale);
  ReadValueInt(&v, &level);
  int32_t slot = NewestModelSlot(b);
  // A detail level the model store has no entry for is refused.
  if (slot < 0 || level < 0 || level >= MODEL_DETAIL_LEVELS) return;
  LoadModel(file, scale, level, slot);
}

void Read3dsFramesLine(ResourceBlock* b, const char* line) {
  char file[KEYWORD_LINE_SIZE] = "";
  int32_t frames = 0;
  int32_t sequence = 0;
  int32_t tween = 0;
  KeywordValues v = ValuesAfterKeyword(line);
  ReadValueWord(&v, file, sizeof file);
  ReadValueInt(&v, &frames);
  ReadValueInt(&v, &sequence);
  ReadValueInt(&v, &tween);
  ResourceRecord& r = Current(b);
  r.frameCount = frames;
  r.actionA = 0;
  r.actionB = 1;
  r.actionC = frames - 1;
  r.animFrameCount = frames;
  int32_t slot = MainModelSlot(b);
  if (slot < 0) return;
  SetModelTweenSteps(slot, tween);
  // The key frames belong to one animation of the record; another number
  // names no entry and loads nothing.
  if (sequence < 0 || sequence >= MODEL_DETAIL_LEVELS || frames <= 0) return;
  r.animFrames[sequence] = LoadModelKeyframes(file, slot, frames);
}

void ReadSpriteSetLine(ResourceBlock* b, const char* line) {
  char file[KEYWORD_LINE_SIZE] = "";
  int32_t frame = 0;
  KeywordValues v = ValuesAfterKeyword(line);
  ReadValueWord(&v, file, sizeof file);
  ReadValueInt(&v, &frame);
  if (b->refused) return;
  if (b->record < 0) {
    AddBlockGraphic(b, file, GRAPHIC_KIND_DIRECTION_SET, 0, 1.0f);
  } else {
    // The frame number names a direction set of the record; the store keeps it in range.
    CreateResource(file, GRAPHIC_KIND_DIRECTION_SET, static_cast<uint32_t>(b->record) | RESOURCE_LINK_FLAG,
                   b->name, frame, 1.0f, CurrentGraphicContext());
  }
  if (b->record >= 0) b->graphics = 1;
}

void ReadDirectionFileLine(ResourceBlock* b, const char* line) {
  char file[KEYWORD_LINE_SIZE] = "";
  KeywordValues v = ValuesAfterKeyword(line);
  ReadValueWord(&v, file, sizeof file);
  if (b->refused) return;
  if (b->record < 0) {
    AddBlockGraphic(b, file, GRAPHIC_KIND_FILE, 1, 1.0f);
    if (b->record < 0) return;
    ResourceRecord& r = Current(b);
    r.directionImages[0] = r.image;  // shares the main image's pixels
    r.directionCount = 1;
    return;
  }
  ResourceRecord& r = Current(b);
  if (b->graphics <= 1 || r.linkCount < 1 || r.linkCount > RESOURCE_LINKS) {
    AddDirectionImage(file, r.directionImages, &r.directionCount);
    return;
  }
  int32_t link = r.linkCount - 1;
  AddDirectionImage(file, r.linkDirectionImages[link], &r.linkDirectionCount[link]);
}

void ReadDirectionShadowLine(ResourceBlock* b, const char* line) {
  char file[KEYWORD_LINE_SIZE] = "";
  KeywordValues v = ValuesAfterKeyword(line);
  ReadValueWord(&v, file, sizeof file);
  ResourceRecord& r = Current(b);
  // Only the eight direction images have shadow entries.
  if (r.directionCount < 1 || r.directionCount > kDirections) return;
  LoadImageInto(file, &r.directionImages[kDirections + r.directionCount - 1]);
}

void ReadShadowImageLine(ResourceBlock* b, const char* line) {
  char file[KEYWORD_LINE_SIZE] = "";
  ResourceRecord& r = Current(b);
  KeywordValues v = ValuesAfterKeyword(line);
  if (!ReadValueWord(&v, file, sizeof file)) return;
  LoadImageInto(file, &r.shadowImage);
  ReadValueInt(&v, &r.shadowOffsetX);
  ReadValueInt(&v, &r.shadowOffsetY);
}

void ReadIconLine(ResourceBlock* b, const char* line) {
  // The mission's first resource has no icon.
  if (b->record == 0) return;
  char file[KEYWORD_LINE_SIZE] = "";
  KeywordValues v = ValuesAfterKeyword(line);
  if (ReadValueWord(&v, file, sizeof file)) LoadImageInto(file, &Current(b).icon);
}

void ReadActionLine(ResourceBlock* b, const char* line) {
  ResourceRecord& r = Current(b);
  KeywordValues v = ValuesAfterKeyword(line);
  int32_t* fields[] = {&r.actionA, &r.actionB, &r.actionC, &r.actionD, &r.actionE};
  for (int32_t* f : fields) ReadValueInt(&v, f);
  int32_t sixth = 0;
  if (!ReadValueInt(&v, &sixth)) return;
  int32_t slot = MainModelSlot(b);
  if (slot >= 0) SetModelActionValue(slot, sixth);
}

void FinishAnimatedModel(ResourceBlock* b) {
  if (b->record < 0) return;
  ResourceRecord& r = Current(b);
  bool keys = false;
  for (uint32_t handle : r.animFrames) keys = keys || LookUpKeyframeBlock(handle) != nullptr;
  r.animatedModel = keys && r.frameCount > 0 ? 1 : 0;
  if (!r.animatedModel) return;
  // The type keeps one ACTION row, row 0, and the sequencer falls back to it
  // for every other row, so every sequence is that row: its last frame as the
  // count, the frame its loop returns to as the frame the last one blends
  // toward (so a loop through the last frame turns on without a jump), and
  // its ticks per frame - 1 as the tween steps, so the drawn frame is the
  // sequencer's counter / (actionE + 1).
  const AnimationSequence row{r.actionB, r.actionC, r.actionE < 0 ? 0 : r.actionE};
  for (AnimationSequence& s : r.sequences) s = row;
}

void ReadToleranceLine(ResourceBlock* b, const char* line) {
  float tolerance = kDefaultShadowTolerance;
  KeywordValues v = ValuesAfterKeyword(line);
  ReadValueFloat(&v, &tolerance);
  int32_t slot = MainModelSlot(b);
  if (slot >= 0) SetModelShadowTolerance(slot, tolerance);
}

void ReadLinkedResourceLine(ResourceBlock* b, const char* line) {
  if (b->refused) return;
  char root[KEYWORD_LINE_SIZE] = "";
  ReadLineWord(line, root, sizeof root);
  // Tested by name: index 0 is both the first resource and "none".
  if (root[0] == '\0') return;
  int32_t found = FindResourceByName(root);
  if (found == 0 && (gResourceCount < 1 || std::strcmp(gResources[0].name, root) != 0)) return;
  int32_t copy = CopyLinkedResource(root, b->name, !b->trail);
  if (copy < 0) return;
  b->record = copy;
  b->graphics = 1;
}
