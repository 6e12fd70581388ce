/*
 * Draws still pictures for panel entries, and type portraits that turn and animate.
 * DrawPanelPicture goes down a chain of cases and blits the first image that applies.
 * DrawResourceInBox and DrawResourceAtPoint look up a type's record, move the shared counters, set
 * the clip, draw a model, an image or a sprite animation by the graphic word, then draw the type's
 * linked models on top. The counters step per portrait drawn and not by time, so several portraits
 * in one frame speed each other up.
 */
#include "portraits.h"

#include <cstdio>

#include "mission/blocks/mission_packages.h"
#include "platform/graphics/blitters.h"
#include "platform/text/fonts.h"
#include "platform/input.h"
#include "platform/graphics/render_target.h"
#include "platform/graphics/sprite_animation.h"
#include "render/model_frames.h"
#include "render/model_lines.h"
#include "render/model_records.h"
#include "render/view_transform.h"
#include "shell/mission/mission_interface.h"
#include "panel_services.h"
#include "world/objects/graphic_word.h"
#include "world/objects/objects.h"
#include "world/map/overlay_store.h"
#include "world/objects/resource_record.h"
#include "world/orders/selection.h"

int32_t gPortraitSpin = 0;

namespace {

// One step turns the heading by 4 x 8 = 32 of 4096, so a full turn takes 128 portraits drawn in
// boxes.
constexpr int32_t SPIN_STEP = 4;
constexpr int32_t POINT_SPIN = 1440;  // heading 3328
constexpr int32_t LINK_LIMIT = 4;
// Shared by the sprite animations of different types, so a value left by a longer animation can
// lie past the end of a shorter one; DrawAnimation then puts it back to 0.
int32_t gPortraitAnimFrame = 0;

bool IsModel(uint32_t word) { return (word & GRAPHIC_3D) != 0; }

int32_t SlotOf(uint32_t word) { return static_cast<int32_t>(word & GRAPHIC_SLOT_MASK); }

bool UsableSlot(int32_t slot) { return slot >= 0 && slot < MODEL_SLOTS && gModelSlots[slot].inUse != 0; }

// The model frame counter of the portraits: one step per portrait drawn.
int32_t gPortraitModelFrame = 0;

// The key frames a portrait of the type poses its model with: the slot's
// own (a BSE or KMD model that holds them), else the type's 3DSFRAMES block.
const float* PortraitKeyframes(const ModelSlot& m, const ResourceRecord& r, int32_t* frames) {
  if (m.frameCount > 0 && m.keyframes != nullptr) {
    *frames = m.frameCount;
    return m.keyframes;
  }
  const KeyframeBlock* k = LookUpKeyframeBlock(r.animFrames[0]);
  // A block made for another vertex count does not fit this mesh; it is refused and the model
  // keeps the pose it has.
  if (k == nullptr || k->frames <= 0 || k->vertexCount != m.mesh.vertexCount) return nullptr;
  *frames = k->frames;
  return k->keys;
}

// A model with animation frames is posed at the portrait counter, stepping
// by the type's tween value, before it is drawn.
void PoseModelForPortrait(int32_t slot, const ResourceRecord& r) {
  ModelSlot& m = gModelSlots[slot];
  int32_t frames = 0;
  const float* keys = PortraitKeyframes(m, r, &frames);
  if (keys == nullptr || m.mesh.polygonCount <= 0) return;
  // A negative tween value counts as 0 and frames is above 0 here, so the cycle below cannot be
  // zero when the counter is taken modulo it.
  const int32_t tween = r.sequences[0].tweenSteps > 0 ? r.sequences[0].tweenSteps : 0;
  // Each key frame takes one step plus its tween steps: 10 frames with a tween value of 3 repeat
  // after 40 counter values.
  const int32_t cycle = frames * (tween + 1);
  SetModelFrame(&m.mesh, keys, gPortraitModelFrame % cycle, frames, tween, 0, 0, frames);
  m.dirty = 1;
  // The slot is shared with the objects of the world: the pose they expect
  // is no longer the one the mesh holds.
  m.appliedFrame = -1;
}

// Linked models come through here with the record of the type that owns them, so one without keys
// of its own is posed from that type's block if the vertex counts agree.
void DrawModelGraphic(uint32_t word, const ResourceRecord& r, int32_t cx, int32_t cy, int32_t heading,
                      float scale) {
  const int32_t slot = SlotOf(word);
  if (!UsableSlot(slot)) return;
  PoseModelForPortrait(slot, r);
  DrawModel(slot, cx, cy, 0, heading, 0, scale, 0, 0);
}

// A sprite animation's frame, scaled to fit the box when a box is given.
void DrawAnimation(ResourceRecord& r, int32_t cx, int32_t cy, int32_t w, int32_t h) {
  if (r.image.pixels == nullptr) return;
  const uint32_t count = AnimationFrameCount(r.image.pixels) & SPRITE_COUNT_MASK;
  if (count == 0) return;
  if (gPortraitAnimFrame < 0 || static_cast<uint32_t>(gPortraitAnimFrame) >= count) gPortraitAnimFrame = 0;
  const uint32_t mode = r.graphicWord & GRAPHIC_TRANS3 ? 3 : r.graphicWord & GRAPHIC_TRANS2 ? 2
                        : r.graphicWord & GRAPHIC_TRANS                                   ? 1
                                                                                          : 0;
  float scale = 1.0f;
  if (w > 0 && h > 0) {
    // The first frame's size decides the fit.
    const uint8_t* block = reinterpret_cast<const uint8_t*>(r.image.pixels);
    // The first frame's offset is a little-endian 32-bit value at byte 4; the frame's width and
    // height are 16-bit values at its own bytes 0 and 4.
    const uint32_t offset = block[4] | block[5] << 8 | block[6] << 16 | static_cast<uint32_t>(block[7]) << 24;
    const uint32_t fw = block[offset] | block[offset + 1] << 8, fh = block[offset + 4] | block[offset + 5] << 8;
    if (fw > 0 && fh > 0) {
      // The smaller ratio fits both sides and keeps the proportions: a 128 x 32 frame in a 64 x 64
      // box gives 0.5 and 2, so it is drawn at 0.5.
      const float sx = static_cast<float>(w) / static_cast<float>(fw);
      const float sy = static_cast<float>(h) / static_cast<float>(fh);
      scale = sx < sy ? sx : sy;
    }
  }
  if (DrawSpriteFrame2D(r.image.pixels, cx, cy, gPortraitAnimFrame, scale, static_cast<int32_t>(mode)))
    gPortraitAnimFrame = 0;
  else
    ++gPortraitAnimFrame;
}

void DrawImage(ResourceRecord& r, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (r.image.pixels == nullptr || w <= 0 || h <= 0) return;
  if (r.graphicWord & GRAPHIC_TRANS) BlitImageAlphaScaled(&r.image, x, y, w, h);
  else BlitImageScaledKeyedClipped(&r.image, x, y, w, h);
}

ResourceRecord* ResourceAt(int32_t resource) {
  if (resource <= 0 || resource >= gResourceCount || resource >= RESOURCE_SLOTS) return nullptr;
  return &gResources[resource];
}

int32_t Links(const ResourceRecord& r) { return r.linkCount < 0 ? 0 : r.linkCount > LINK_LIMIT ? LINK_LIMIT : r.linkCount; }

constexpr int32_t GROUP_FONT = 10;

ImageRecord* PackageImage(int32_t package) {
  if (package < 0 || package >= gPackageCount || package >= PACKAGE_SLOTS) return nullptr;
  return gPackages[package].icon.pixels ? &gPackages[package].icon : nullptr;
}

ImageRecord* TypePicture(int32_t resource) {
  if (resource < 0 || resource >= gResourceCount || resource >= RESOURCE_SLOTS) return nullptr;
  return gResources[resource].icon.pixels ? &gResources[resource].icon : nullptr;
}

// A lodgment's overlay, keyed into the box; false when it has none to show.
bool DrawLodgmentPicture(int32_t obj, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (obj < 0 || obj >= gLodgmentCount || obj >= OBJECT_SLOTS || w <= 0 || h <= 0) return false;
  const int32_t index = LodgmentOverlayIndex(gPlacements[obj].graphicWord & 0x7FFFu);
  if (index < 0 || gOverlayPixels == nullptr || gOverlayPixels[index] == nullptr) return false;
  const OverlayRecord& ov = gOverlays[index];
  // A temporary record over the overlay store's pixels; they are not copied.
  ImageRecord image{gOverlayPixels[index], ov.width, ov.height, ov.keyColour, 0, 0, 0};
  BlitImageScaledKeyedClipped(&image, x, y, w, h);
  return true;
}

void DrawScaledOrAsIs(ImageRecord* image, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (static_cast<uint32_t>(w) != image->width || static_cast<uint32_t>(h) != image->height)
    BlitImageScaled(image, x, y, w, h);
  else
    BlitImage(image, x, y);
}

void DrawIconZero(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (ImageRecord* icon = GetCommandIcon(0)) BlitImageScaled(icon, x, y, w, h);
}

}  // namespace

// The order of the cases matters. Entries -2 and -3 return even when their image is missing, while
// a used object without a package image goes on to the type's picture.
void DrawPanelPicture(int32_t resource, int32_t obj, int32_t x, int32_t y, int32_t w, int32_t h) {
  // A lodgment without an overlay to show takes the later cases.
  if (DrawLodgmentPicture(obj, x, y, w, h)) return;
  if (obj == -2) {
    if (ImageRecord* image = PackageImage(resource)) BlitImageScaled(image, x, y, w, h);
    return;
  }
  if (obj == -3) {
    if (ImageRecord* image = TypePicture(resource)) BlitImage(image, x, y);
    return;
  }
  if (resource == 0) {
    DrawIconZero(x, y, w, h);
    // The selection mark of the group (normally 1), as the panels always
    // printed it, not the number of units in the group.
    int32_t slot = 0, r = 0, g = 0, b = 0, lineHeight = 0;
    // The font slot and colour in use are read first and put back after the mark, so text printed
    // later keeps its look.
    GetFontState(&slot, &r, &g, &b, &lineHeight);
    SetFont(GROUP_FONT, 230, 230, 230);
    char text[16];
    std::snprintf(text, sizeof text, "%2d", gMultiSelection);
    // For a 40 x 40 box at (100, 50) the mark goes to (128, 92).
    DrawTextAt(text, x - 12 + w, y + 2 + h);
    SetFont(slot, r, g, b);
    return;
  }
  if (obj >= 0 && obj < gObjectCount && obj < OBJECT_SLOTS && gObjects[obj].resourceIndex != -1 &&
      gObjects[obj].packageIndex > 2) {
    if (ImageRecord* image = PackageImage(gObjects[obj].packageIndex)) {
      BlitImageScaled(image, x, y, w, h);
      return;
    }
  }
  if (resource <= 0) return;
  if (ImageRecord* image = TypePicture(resource)) DrawScaledOrAsIs(image, x, y, w, h);
  else DrawIconZero(x, y, w, h);
}

// The mask keeps the heading in 0..4095: spin 1440 gives 11520, which wraps to 3328.
int32_t PortraitHeading(int32_t spin) { return (spin * 8) & 4095; }

void DrawResourceInBox(int32_t x, int32_t y, int32_t w, int32_t h, int32_t resource) {
  ResourceRecord* r = ResourceAt(resource);
  if (r == nullptr) return;
  float scale = 2.0f;
  if (IsModel(r->graphicWord) && UsableSlot(SlotOf(r->graphicWord))) {
    // The size is measured at scale 1 and read back from gModelScreenWidth and gModelScreenHeight.
    // The larger of the two is fitted to 70% of the box's matching side: a model 50 wide and 100
    // high in a box 60 high gets 0.7 x 60 / 100 = 0.42. The 2.0 above stays when there is no size
    // to go by.
    MeasureModelScreenSize(SlotOf(r->graphicWord), 0, 0, 0, 0, 0, 1.0f);
    if (gModelScreenWidth > 0 && gModelScreenHeight > 0)
      scale = 0.7f * (gModelScreenWidth < gModelScreenHeight ? static_cast<float>(h) / gModelScreenHeight
                                                              : static_cast<float>(w) / gModelScreenWidth);
  }
  gPortraitSpin += SPIN_STEP;
  // The mask wraps the counter to 0 before it can turn negative, which the modulo in
  // PoseModelForPortrait relies on.
  gPortraitModelFrame = (gPortraitModelFrame + 1) & 0x3FFFFFFF;
  const int32_t heading = PortraitHeading(gPortraitSpin);
  // The clip leaves 32 pixels on each side of the box for parts that stand out of it. It is set
  // back to the whole target at the end, or later drawing would be cut to this box.
  SetClipRect(x - 32, y - 32, w + 64, h + 64);
  const int32_t cx = x + w / 2, cy = y + h / 2;
  if (IsModel(r->graphicWord)) DrawModelGraphic(r->graphicWord, *r, cx, cy, heading, scale);
  else if (r->graphicWord & GRAPHIC_2DFILE) DrawImage(*r, x + 4, y + 4, w - 8, h - 8);
  else if (r->graphicWord & GRAPHIC_2DANIM) DrawAnimation(*r, cx, cy, w, h);
  for (int32_t k = 0; k < Links(*r); ++k)
    if (IsModel(r->linkGraphics[k])) DrawModelGraphic(r->linkGraphics[k], *r, cx, cy, heading, scale);
  SetClipRect(0, 0, gRenderTarget.pitch, gRenderTarget.height);
}

void DrawResourceAtPoint(int32_t x, int32_t y, int32_t resource) {
  ResourceRecord* r = ResourceAt(resource);
  if (r == nullptr) return;
  // This overwrites the shared spin, so portraits drawn in boxes afterwards turn on from here.
  gPortraitSpin = POINT_SPIN;
  gPortraitModelFrame = (gPortraitModelFrame + 1) & 0x3FFFFFFF;
  const int32_t heading = PortraitHeading(gPortraitSpin);
  SetClipRect(0, 0, gRenderTarget.pitch, gRenderTarget.height);
  if (IsModel(r->graphicWord)) {
    DrawModelGraphic(r->graphicWord, *r, x, y, heading, 1.0f);
  } else if (r->graphicWord & GRAPHIC_2DFILE) {
    const int32_t w = static_cast<int32_t>(r->image.width), h = static_cast<int32_t>(r->image.height);
    DrawImage(*r, x - w / 2, y - h / 2, w, h);
  } else if (r->graphicWord & GRAPHIC_2DANIM) {
    // A box of 0 x 0 turns the fitting off, so the frame is drawn at scale 1.
    DrawAnimation(*r, x, y, 0, 0);
  }
  for (int32_t k = 0; k < Links(*r); ++k)
    if (IsModel(r->linkGraphics[k])) DrawModelGraphic(r->linkGraphics[k], *r, x, y, heading, 1.0f);
}

// A value of 0 draws nothing, since ResourceAt refuses it.
int32_t gUnitPortrait = 0;

void DrawUnitPortrait() { DrawResourceAtPoint(gMouseX, gMouseY, gUnitPortrait); }
