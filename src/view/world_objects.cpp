/*
 * Draws the world's objects over the tile map in back-to-front order. A first pass over the object
 * slots drops what is not to be seen and chains the rest into row buckets by ground row, height
 * and kind; a second pass walks the buckets upwards and draws each object with its links as a
 * model, picture, sprite or overlay. Foreground rows of the tile map are laid between the last
 * buckets, so they cover objects standing behind them. The tile map must be drawn first, because
 * its scroll, origin and foreground layer are used here. Each object's screen box is recorded
 * along the way.
 */
#include "view/world_objects.h"

#include <cmath>

#include "platform/angles.h"
#include "platform/graphics/blitters.h"
#include "platform/device3d.h"
#include "platform/profile_timers.h"
#include "platform/graphics/render_target.h"
#include "platform/graphics/sprite_animation.h"
#include "render/depth_layers.h"
#include "render/lights.h"
#include "render/model_draw.h"
#include "render/model_frames.h"
#include "render/model_lines.h"
#include "render/model_records.h"
#include "render/triangle_queue.h"
#include "render/view_transform.h"
#include "render/z_mask.h"
#include "view/light_glows.h"
#include "view/object_markers.h"
#include "view/view_art.h"
#include "view/view_requests.h"
#include "world/behaviour_table.h"
#include "world/fog.h"
#include "world/map/map_store.h"
#include "world/objects/graphic_word.h"
#include "world/objects/objects.h"
#include "world/map/overlay_store.h"
#include "world/objects/resource_record.h"
#include "world/objects/resource_store.h"
#include "world/map/tile_drawing.h"

// The first object index of each bucket, or -1 when it is empty; the chain goes on through the
// objects' drawBucketLink. The table is refilled on each drawing.
int32_t gRowBuckets[ROW_BUCKET_SLOTS];

namespace {

constexpr int32_t TIMER_MODELS = 16;
constexpr int32_t TIMER_IMAGES = 17;
constexpr int32_t TIMER_ANIMATIONS = 18;
constexpr int32_t TIMER_OVERLAYS = 19;
constexpr int32_t ARMOR_DROPPED_MUNITION = 44;
constexpr int32_t ARMOR_NEVER_DRAWN = 18;
constexpr int32_t ARMOR_UNDER_GROUND_LAYER = 91;
constexpr int32_t ARMOR_TRANSLUCENT_MODEL = 36;
constexpr int32_t ARMOR_NO_IMAGE = 69;
constexpr int32_t TYPE_BARRIER = 14;
constexpr uint32_t FLAG_HIDDEN = 0x2;
constexpr uint32_t FLAG_CLOAKED = 0x80;
// A rotateLink of this value leaves the link its own heading; see CopyPoseToLink.
constexpr int32_t LINK_KEEPS_HEADING = 256;
constexpr uint8_t MEDIUM_SEA = 2;
constexpr uint8_t CLASS_NO_SHADOW_BLOB = 2;
constexpr int32_t MAIN_DIRECTIONS = 8;
constexpr int32_t LINK_DIRECTIONS = 16;
// A graphic word with none of these bits set names an overlay, which DispatchPart tests last.
constexpr uint32_t GRAPHIC_KIND_BITS = GRAPHIC_3D | GRAPHIC_2DFILE | GRAPHIC_2DANIM | GRAPHIC_2DSPTANIM;

// What one frame's drawing works with.
struct ViewFrame {
  int32_t screenX, screenY, width, height;  // the view rectangle (arguments)
  int32_t scrollX, scrollY;                 // argument scroll
  float zoom;
};

bool HasResource(const ObjectRecord& o) { return o.resourceIndex >= 0 && o.resourceIndex < gResourceCount; }
bool CarriedUnseen(const ObjectRecord& o) { return o.carrier != 0 && o.onDeck == 0; }

void SetBox(ObjectRecord& o, int32_t x, int32_t y, int32_t altitude, int32_t w, int32_t h) {
  o.screenCellX = x;
  o.screenCellY = y;
  o.drawnAltitude = altitude;
  o.drawnWidth = w;
  o.drawnHeight = h;
}

// A 1 x 1 box at (-200, -200) lies off the screen, so an object that is not drawn does not keep
// the box of an earlier frame.
void HideBox(ObjectRecord& o) { SetBox(o, -200, -200, o.drawAltitude, 1, 1); }

const ImageRecord* SecondImage(int32_t obj) {
  const ObjectRecord& o = gObjects[obj];
  const ImageRecord* image = ResolveImageRef(o.resourceIndex, o.companionRef);
  return image && image->pixels ? image : nullptr;
}

// A float from the world (saves, peers) before it is truncated.
int32_t TruncOrZero(float v) {
  // Converting NaN or an out-of-range float to an integer is undefined in C++. The limit of 2.0e9
  // stays below 2147483647, so 2.5e9 gives 0 while 1.9e9 is converted.
  if (!std::isfinite(v) || v > 2.0e9f || v < -2.0e9f) return 0;
  return static_cast<int32_t>(v);
}

// The view-margin test: sx, sy from the scroll given, lifted by gDrawLift.
bool InsideMargins(const ObjectRecord& o, int32_t scrollX, int32_t scrollY, const ViewFrame& f, float* gyOut) {
  float sx = static_cast<float>(o.cellX - scrollX) * f.zoom;
  float gy = static_cast<float>(o.cellY - scrollY) * f.zoom;
  // gDrawLift must already be set for this object by SetDrawAltitude. The lifted row decides
  // whether the object is in view, while the unlifted one goes out through gyOut, so a high-flying
  // object is still sorted by the ground under it.
  float sy = gy - static_cast<float>(gDrawLift);
  if (gyOut) *gyOut = gy;
  return !(sx < -VIEW_MARGIN || sy < -VIEW_MARGIN || sx >= static_cast<float>(f.width) + VIEW_MARGIN ||
           sy >= static_cast<float>(f.height) + VIEW_MARGIN);
}

// Step 3's rules: objects that are not drawn this frame.
bool LeftOut(int32_t obj) {
  const ObjectRecord& o = gObjects[obj];
  const PlacementRecord& p = gPlacements[obj];
  const ResourceRecord& r = gResources[o.resourceIndex];
  if (GetFogValue(o.cellX, o.cellY) == 0) return true;
  if (CarriedUnseen(o)) return true;
  if ((o.flags & FLAG_CLOAKED) && p.side != SIDE_LOCAL && o.smokeCounter == 0 && !(o.flags & OBJ_FLAG_SPOTTED))
    return true;
  if (o.behaviourHandler == HANDLER_END) return true;
  if (r.armor == ARMOR_DROPPED_MUNITION && o.holderSide != SIDE_LOCAL && !(o.flags & OBJ_FLAG_FALLING_MUNITION))
    return true;
  if (r.armor == ARMOR_NEVER_DRAWN) return true;
  return (o.flags & FLAG_HIDDEN) != 0;
}

// 1 for the fixed buckets, which the clamp leaves alone.
int32_t BucketRule(int32_t obj, float gy, int32_t n, int32_t h, bool* fixed) {
  const ObjectRecord& o = gObjects[obj];
  const PlacementRecord& p = gPlacements[obj];
  int32_t cls = p.state;
  int32_t altitude = o.drawAltitude;
  *fixed = true;
  if (o.flags & FLAG_CLOAKED) return 0;
  if ((cls == STATE_CRATER || cls == STATE_GROUND_MARK || cls == STATE_PROJECTILE) && altitude <= 0) return 1;
  *fixed = false;
  // Other states share the last quarter of the third band: with h = 480 the base is 1440 - 120 =
  // 1320, and gy = 100 gives 1345. They are still ordered among themselves, four rows to a bucket.
  if (cls != 0 && cls != 1) return static_cast<int32_t>(gy * 0.25f + static_cast<float>(3 * h - h / 4));
  if (o.medium == MEDIUM_SEA && altitude <= 0) {
    if (altitude < 0) {
      *fixed = true;
      return 1;
    }
    return static_cast<int32_t>(gy + 1.0f);
  }
  if (altitude < 0) {
    if (gResources[o.resourceIndex].armor == ARMOR_UNDER_GROUND_LAYER)
      return static_cast<int32_t>(static_cast<float>(n + 3) + gy);
    *fixed = true;
    // The deeper, the earlier: with n = 480, altitude -3 or less gives 480, -2 gives 481 and -1
    // gives 482, all before the ground rows that start at 483.
    if (altitude <= -3) return n;
    return altitude == -2 ? n + 1 : n + 2;
  }
  if (cls == 0 && altitude <= 49 && !SecondImage(obj)) return static_cast<int32_t>(static_cast<float>(n + 3) + gy);
  return static_cast<int32_t>(static_cast<float>(2 * n) + gy);
}

// The screen point of a world point in the draw pass (the tile map's recorded
// scroll and origin), rounded; anchor and scale in image pixels.
int32_t DrawX(int32_t wx, float zoom, float anchor, float s) {
  // For example, a point 100 units right of the scroll at zoom 1.5, with anchor 16 and scale 1.5,
  // gives 150 - 24 + 0.5 = 126.5, cut to 126, plus the map's screen origin.
  return TruncOrZero(static_cast<float>(wx - gTileMapScrollX) * zoom - anchor * s + 0.5f) + gTileMapScreenX;
}
int32_t DrawY(int32_t wy, float zoom, float anchor, float s) {
  return TruncOrZero(static_cast<float>(wy - gTileMapScrollY) * zoom - anchor * s + 0.5f) + gTileMapScreenY;
}

bool OutsideView(int32_t x, int32_t y, int32_t w, int32_t h, const ViewFrame& f) {
  // An empty size counts as outside. TruncOrZero returns 0 for an unusable scale, so such a part
  // is skipped here instead of reaching a blitter.
  if (w <= 0 || h <= 0) return true;
  return x >= f.screenX + f.width || x + w <= f.screenX || y >= f.screenY + f.height || y + h <= f.screenY;
}

// One part of an object: the object itself (link -1) or one of its links.
struct Part {
  int32_t main;    // the object being drawn
  int32_t obj;     // the part's own slot
  int32_t link;    // -1 the object itself
  int32_t x, y;    // integer world point
  // 0 when the part has no direction pictures; above 0 it makes DispatchPart draw a picture even
  // if the word says 3D.
  int32_t directions;
  int32_t anchorX, anchorY;
  int32_t darken;
  // The graphic word of the part's own slot, which selects the drawing path and holds the model
  // slot or overlay index.
  uint32_t word;
};

void Anchor(const Part& part, const ImageRecord& image, float* ax, float* ay) {
  // One coordinate of 0 is enough to fall back to the picture's centre, so an anchor of (12, 0) is
  // not used. The centre is cut to whole pixels: a width of 33 gives 16.
  if (part.anchorX == 0 || part.anchorY == 0) {
    *ax = static_cast<float>(static_cast<int32_t>(static_cast<float>(image.width) * 0.5f));
    *ay = static_cast<float>(static_cast<int32_t>(static_cast<float>(image.height) * 0.5f));
  } else {
    *ax = static_cast<float>(part.anchorX);
    *ay = static_cast<float>(part.anchorY);
  }
}

// The picture the part's image reference names (a link's in its parent's resource).
ImageRecord* PartImage(const Part& part) {
  const ObjectRecord& q = gObjects[part.obj];
  int32_t resource = part.link < 0 ? q.resourceIndex : q.linkParentResource;
  // A link whose parent resource is out of range borrows the main object's resource, which
  // DrawObject has already checked. For a link the result can still be nullptr; the main object
  // falls back to its resource's base picture.
  if (part.link >= 0 && (resource < 0 || resource >= gResourceCount)) resource = gObjects[part.main].resourceIndex;
  ImageRecord* image = ResolveImageRef(resource, q.imageRef);
  if (!image && part.link < 0) image = &gResources[q.resourceIndex].image;
  return image;
}

void DrawGroundShadow(const Part& part, const ViewFrame& f) {
  const ObjectRecord& o = gObjects[part.main];
  ResourceRecord& r = gResources[o.resourceIndex];
  ImageRecord& shadow = r.shadowImage;
  if (!shadow.pixels) return;
  // Neutral objects resting on the ground cast no such shadow, nor do those whose word has
  // GRAPHIC_TRANS.
  if (gPlacements[part.main].side == SIDE_NEUTRAL && o.drawAltitude <= 0) return;
  if (part.word & GRAPHIC_TRANS) return;
  float ax = static_cast<float>(r.shadowOffsetX), ay = static_cast<float>(r.shadowOffsetY);
  // Unlike in Anchor, both offsets must be 0 before the centre is taken, so (12, 0) is used as it
  // stands.
  if (r.shadowOffsetX == 0 && r.shadowOffsetY == 0) {
    ax = static_cast<float>(shadow.width / 2);
    ay = static_cast<float>(shadow.height / 2);
  }
  float s = gDrawScale * o.scale;
  int32_t x = DrawX(part.x, f.zoom, ax, s);
  int32_t y = DrawY(part.y, f.zoom, ay, s);  // on the ground: not lifted
  int32_t w = TruncOrZero(static_cast<float>(shadow.width) * s);
  int32_t h = TruncOrZero(static_cast<float>(shadow.height) * s);
  if (OutsideView(x, y, w, h, f)) return;
  BlitImageScaledBrightClipped(&shadow, x, y, w, h, -4);
}

// The resource's key frames of a detail level (3DSFRAMES), else those of
// level 0; nullptr when it has none that fit the slot's mesh.
const KeyframeBlock* ResourceKeyframes(const ResourceRecord& r, int32_t level, const MeshRecord& mesh) {
  const KeyframeBlock* k = level >= 0 && level < MODEL_DETAIL_LEVELS ? LookUpKeyframeBlock(r.animFrames[level]) : nullptr;
  if (k == nullptr) k = LookUpKeyframeBlock(r.animFrames[0]);
  // Key frames are applied to the slot's mesh vertex by vertex, so the counts must agree. A block
  // found for the wanted level that does not fit gives nullptr; level 0 is not tried after it.
  if (k == nullptr || k->frames <= 0 || k->vertexCount != mesh.vertexCount) return nullptr;
  return k;
}

void StepModelAnimation(int32_t obj, int32_t slot, float zoom) {
  ObjectRecord& o = gObjects[obj];
  const ResourceRecord& r = gResources[o.resourceIndex];
  ModelSlot& m = gModelSlots[slot];
  int32_t s = o.animationRow;
  if (s < 0 || s >= ANIMATION_SEQUENCES) s = 0;  // a sequence from a save or a peer
  const AnimationSequence& seq = r.sequences[s];
  // Negative steps become 0, which keeps the divisor t + 1 below at 1 or more.
  int32_t t = seq.tweenSteps < 0 ? 0 : seq.tweenSteps;
  m.tweenSteps = t;
  (void)zoom;
  const int32_t level = GetModelDetailLevel(slot, 0);
  // The mesh already holds this pose when the tick matches both the object's last drawn tick and
  // the slot's applied frame, with no blend running and the same sequence. Clearing dirty then
  // spares the work; gRetransformModels overrides the shortcut.
  if (!gRetransformModels && o.animationTicks == o.drawnAnimationTicks && o.animationTicks == m.appliedFrame &&
      o.rowBlendTicks < 1 && o.blendRow == s) {
    m.dirty = 0;
    return;
  }
  if (o.rowBlendTicks > 0) --o.rowBlendTicks;
  m.appliedFrame = o.animationTicks;
  m.dirty = 1;
  // Steady playing: the key frame reached is remembered so that a later change of sequence can
  // blend from it. With t = 3 a key frame lasts 4 ticks, so tick 13 gives frame 3.
  if ((o.blendRow < 0 || o.blendRow == s) && o.rowBlendTicks < 1) {
    o.drawStartFrame = 0;
    o.drawSwitchFrame = o.animationTicks / (t + 1);
  } else if (o.blendRow != s && o.blendRow >= 0) {
    // A change of sequence starts from the frame last remembered and blends for one drawing:
    // rowBlendTicks is 1 now, and the next call counts it down to 0 and returns to steady playing.
    o.blendRow = s;
    o.drawStartFrame = o.drawSwitchFrame;
    o.rowBlendTicks = 1;
    // An applied frame of -1 matches no normal tick, so the next call cannot take the shortcut and
    // leave the blended pose standing.
    m.appliedFrame = -1;
  }
  const KeyframeBlock* keys = ResourceKeyframes(r, level, m.mesh);
  if (m.mesh.polygonCount > 0 && keys != nullptr) {
    if (o.rowBlendTicks < 1) {
      SetModelFrame(&m.mesh, keys->keys, o.animationTicks, seq.frameCount + 1, t, seq.firstFrame, o.drawStartFrame,
                    keys->frames);
    } else {
      SetModelFrame(&m.mesh, keys->keys, o.animationTicks / (t + 1), o.rowBlendTicks, 2, seq.firstFrame,
                    o.drawStartFrame, keys->frames);
      m.appliedFrame = -1;
    }
  }
  o.drawnAnimationTicks = o.animationTicks;
}

void DrawModelPart(const Part& part, const ViewFrame& f) {
  ObjectRecord& o = gObjects[part.main];
  ObjectRecord& q = gObjects[part.obj];
  const ResourceRecord& r = gResources[o.resourceIndex];
  uint32_t slot = part.word & GRAPHIC_SLOT_MASK;
  // The slot number comes out of the graphic word, so it is checked before it indexes the model
  // slots.
  if (slot >= static_cast<uint32_t>(MODEL_SLOTS)) return;
  gModelDrawScale = o.scale;
  gTranslucencyLevel = 0;
  if (o.flags & FLAG_CLOAKED) {
    // The size of smokeCounter sets how translucent a cloaked model is, whatever its sign: -5 and
    // 5 both give 5. At 0 the level is raised to 1, since 0 is the level of a model that is not
    // translucent.
    gTranslucencyLevel = o.smokeCounter < 0 ? -o.smokeCounter : o.smokeCounter;
    if (gTranslucencyLevel == 0) gTranslucencyLevel = 1;
  } else if (r.armor == ARMOR_TRANSLUCENT_MODEL) {
    gTranslucencyLevel = 8;
  }
  // Only the main object is stepped; doing it for links as well would count the blend down several
  // times in one drawing.
  if (r.animatedModel && part.link < 0) StepModelAnimation(part.main, static_cast<int32_t>(slot), f.zoom);
  int32_t x = DrawX(part.x, f.zoom, 0.0f, 0.0f);
  int32_t y = DrawY(part.y, f.zoom, 0.0f, 0.0f);
  float savedBase = gDepthBase;
  int32_t savedBaseInt = gDepthBaseInt;
  // Airborne models in front of the ground ones. On the software scale
  // (about 32685) the 0.7 changes nothing, as it always did there.
  if (o.drawAltitude > 10) {
    gDepthBase -= 0.7f;
    // The depth base must stay above zero: 0.5 - 0.7 would be -0.2 and becomes 0.0001.
    if (gDepthBase <= 0.0f) gDepthBase = 0.0001f;
  }
  // The queued colours of a night mission's models are darkened.
  gNightTint = gNightMission != 0 ? 1 : 0;
  DrawModel(static_cast<int32_t>(slot), x, y, q.drawPitch, q.drawHeading, q.drawBank, f.zoom, q.drawAltitude,
            o.groundHeight);
  gNightTint = 0;
  gModelDrawScale = 1.0f;
  // Both bases are put back before the next layer is taken, so the airborne offset ends with this
  // model.
  gDepthBase = savedBase;
  gDepthBaseInt = savedBaseInt;
  NextDepthLayer();
  if (part.link < 0) SetBox(o, x, y - gDrawLift, o.drawAltitude, gModelExtentX, gModelExtentY);
}

int32_t DirectionOf(int32_t heading, int32_t d) {
  // A full turn is 4096 units. With 8 directions a step is 512 and heading 1500 gives 2. With 3
  // directions a step is 1365, so heading 4095 gives 3, which the loops below bring back to 0.
  int32_t dir = WrapAngle(heading) / (4096 / d);
  while (dir >= d) dir -= d;
  while (dir < 0) dir += d;
  return dir;
}

void DrawImagePart(const Part& part, const ViewFrame& f) {
  ObjectRecord& o = gObjects[part.main];
  ObjectRecord& q = gObjects[part.obj];
  ResourceRecord& r = gResources[o.resourceIndex];
  if (r.armor == ARMOR_NO_IMAGE) return;
  float s = gDrawScale * o.scale;
  ImageRecord* image = nullptr;
  ImageRecord* shadow = nullptr;
  if (part.directions > 0) {
    int32_t dir = DirectionOf(q.drawHeading, part.directions);
    if (part.link < 0) {
      image = &r.directionImages[dir];
      // With fewer than 8 directions, the entries from 8 up hold the matching shadows: direction 2
      // has its shadow at 10. With all 8 in use no shadow is looked up.
      if (part.directions < MAIN_DIRECTIONS && r.directionImages[MAIN_DIRECTIONS + dir].pixels)
        shadow = &r.directionImages[MAIN_DIRECTIONS + dir];
    } else {
      image = &r.linkDirectionImages[part.link][dir];
    }
  } else {
    image = PartImage(part);
  }
  if (!image || !image->pixels) return;
  float ax, ay;
  Anchor(part, *image, &ax, &ay);
  int32_t x = DrawX(part.x, f.zoom, ax, s);
  int32_t y = DrawY(part.y, f.zoom, ay, s) - gDrawLift;
  int32_t w = TruncOrZero(static_cast<float>(image->width) * s);
  int32_t h = TruncOrZero(static_cast<float>(image->height) * s);
  if (!OutsideView(x, y, w, h, f)) {
    gNightTint = gNightMission != 0 ? 1 : 0;  // what of the image is queued is darkened at night
    if (part.directions > 0) {
      // The shadow goes first and into the same rectangle as the picture, so the picture covers it
      // where they overlap.
      if (shadow) BlitImageScaledBrightClipped(shadow, x, y, w, h, -4);
      BlitImageScaledKeyedClipped(image, x, y, w, h);
    } else if (part.darken) {
      // Darkening is tested before GRAPHIC_TRANS, so a part with both is drawn darkened and not
      // alpha-blended.
      BlitImageScaledBrightClipped(image, x, y, w, h, -4);
    } else if (part.word & GRAPHIC_TRANS) {
      BlitImageAlphaScaled(image, x, y, w, h);
    } else if (gHardware3D && q.drawAltitude >= 0 && SecondImage(part.main)) {
      BlitImageScaledWithDepth(image, x, y, w, h);
    } else {
      BlitImageScaledKeyedClipped(image, x, y, w, h);
    }
    gNightTint = 0;
  }
  // The box is set even when the picture was outside the view and not drawn. It holds the centre,
  // not the top left corner, and links leave it alone.
  if (part.link < 0) SetBox(o, x + w / 2, y + h / 2, o.drawAltitude, w, h);
}

// The round shadow under a lifted sprite, made from the glow picture.
void DrawShadowBlob(int32_t altitude, int32_t x, int32_t y, ImageRecord* glow) {
  // The blob shrinks with height: altitude 200 gives (100 - 20) * 10 / 100 = 8, so 16 x 32 pixels,
  // and at 910 it reaches 0. Adding gDrawLift back to y puts it on the ground below the lifted
  // sprite.
  int32_t b = (100 - altitude / 10) * 10 / 100;
  BlitImageScaledSkewed(glow, x - b / 2, y + gDrawLift - b / 2, 2 * b, 4 * b, gShadowShade, gShadowShade,
                        gShadowShade);
}

int32_t SpriteMode(uint32_t word) {
  // When several bits are set, the highest mode wins.
  if (word & GRAPHIC_TRANS3) return 3;
  if (word & GRAPHIC_TRANS2) return 2;
  if (word & GRAPHIC_TRANS) return 1;
  return 0;
}

void DrawSpritePart(const Part& part, const ViewFrame& f, bool directional) {
  ObjectRecord& o = gObjects[part.main];
  ObjectRecord& q = gObjects[part.obj];
  PlacementRecord& qp = gPlacements[part.obj];
  int32_t resource = o.resourceIndex;
  ImageRecord* animation = nullptr;
  if (directional) {
    // An animationResource of 0 counts as unset, so the object's own resource is kept.
    if (o.animationResource > 0 && o.animationResource < gResourceCount) resource = o.animationResource;
    PlacementRecord& mp = gPlacements[part.main];
    // The wrapped headings are written back to the records, so the direction lookup and later
    // readers get them in range.
    mp.heading = static_cast<int16_t>(WrapAngle(mp.heading));
    o.drawHeading = WrapAngle(o.drawHeading);
    ResourceRecord& r = gResources[resource];
    animation = &r.directionImages[HeadingToDirectionFrame(mp.heading)];
    if (!animation->pixels) animation = &r.directionImages[0];
  } else {
    animation = PartImage(part);
  }
  if (!animation || !animation->pixels) return;
  // The sprite's anchor travels in these globals, which is why DrawX and DrawY are given an anchor
  // of 0. They must be set before DrawSpriteFrame.
  gSpriteAnchorX = part.anchorX;
  gSpriteAnchorY = part.anchorY;
  int32_t x = DrawX(part.x, f.zoom, 0.0f, 0.0f);
  int32_t y = DrawY(part.y, f.zoom, 0.0f, 0.0f) - gDrawLift;
  if (gDrawLift != 0 && qp.state != CLASS_NO_SHADOW_BLOB) {
    ImageRecord* glow = (!directional && gNightMission) ? &gNightGlowImage : &gGlowImage;
    DrawShadowBlob(q.drawAltitude, x, y, glow);
  }
  gBlendAlternate = (gResources[o.resourceIndex].blendFlags & RESOURCE_BLEND_FLAG) ? 1 : 0;
  int32_t mode = directional ? 2 : SpriteMode(part.word);
  int32_t texture = gHardware3D ? animation->texture : 0;
  int32_t last = DrawSpriteFrame(animation->pixels, x, y, q.frame, gDrawScale * o.scale, mode, texture);
  gBlendAlternate = 0;
  bool particleUntextured = o.behaviourHandler == HANDLER_RUN_PARTICLE_SCRIPT && texture == 0;
  // animDone belongs to the main object even when a link is drawn, so the last part drawn decides
  // it. A particle object drawn without a texture leaves it unchanged, unless the sprite is
  // directional.
  if (directional || !particleUntextured) o.animDone = last;
  if (part.link < 0) SetBox(o, x, y, o.drawAltitude, gSpriteDrawnWidth, gSpriteDrawnHeight);
}

// The record only borrows the overlay's pixels for one blit and must not be freed as an image.
// Without a pixel table its pixels are nullptr, which the caller tests.
ImageRecord OverlayImage(int32_t index) {
  const OverlayRecord& ov = gOverlays[index];
  ImageRecord image{};
  image.pixels = gOverlayPixels ? gOverlayPixels[index] : nullptr;
  image.width = ov.width;
  image.height = ov.height;
  image.keyColour = ov.keyColour;
  return image;
}

void DrawOverlayPart(const Part& part, const ViewFrame& f) {
  ObjectRecord& o = gObjects[part.main];
  int32_t index = LodgmentOverlayIndex(part.word);
  if (index <= 0) return;
  const OverlayRecord& ov = gOverlays[index];
  ImageRecord image = OverlayImage(index);
  int32_t gx = static_cast<int32_t>(static_cast<float>(part.x - gTileMapScrollX) * f.zoom);
  int32_t gy = static_cast<int32_t>(static_cast<float>(part.y - gTileMapScrollY) * f.zoom);
  int32_t x = gx - static_cast<int32_t>(ov.anchorX * gDrawScale) + gTileMapScreenX;
  int32_t y = gy - static_cast<int32_t>(ov.anchorY * gDrawScale) - static_cast<int32_t>(ov.heightOffset * gDrawScale) -
              gDrawLift + gTileMapScreenY;
  int32_t w = static_cast<int32_t>(static_cast<float>(ov.width) * gDrawScale + 0.5f);
  int32_t h = static_cast<int32_t>(static_cast<float>(ov.height) * gDrawScale + 0.5f);
  if (image.pixels && w != 0 && h != 0) {
    if (ov.blendMode == OVERLAY_BRIGHTENED) {
      BlitImageScaledBrightClipped(&image, x, y, w, h, ov.brightness);
    } else {
      // The underlay is stored as index + 1, so 0 means none and 5 names overlay 4. It is drawn
      // before the overlay so that it shows through the keyed pixels, and it is not raised by
      // gDrawLift.
      int32_t base = static_cast<int32_t>(ov.underlay) - 1;
      if (base >= 0 && static_cast<uint32_t>(base) < gOverlayCount) {
        const OverlayRecord& bo = gOverlays[base];
        ImageRecord baseImage = OverlayImage(base);
        int32_t bx = gx - static_cast<int32_t>(bo.anchorX * gDrawScale) + gTileMapScreenX;
        int32_t by = gy - static_cast<int32_t>(bo.heightOffset * gDrawScale) + gTileMapScreenY;
        int32_t bw = static_cast<int32_t>(static_cast<float>(bo.width) * gDrawScale + 0.5f);
        int32_t bh = static_cast<int32_t>(static_cast<float>(bo.height) * gDrawScale + 0.5f);
        if (baseImage.pixels) {
          if (bo.brightness != 0)
            BlitImageScaledBrightClipped(&baseImage, bx, by, bw, bh, bo.brightness);
          else
            BlitImageScaledKeyedClipped(&baseImage, bx, by, bw, bh);
        }
      }
      BlitImageScaledKeyedClipped(&image, x, y, w, h);
    }
  }
  if (part.link < 0) SetBox(o, x + w / 2, y + h / 2, o.drawAltitude, w, h);
}

void DispatchPart(const Part& part, const ViewFrame& f) {
  uint32_t w = part.word;
  // The order of these tests matters: direction pictures win over a 3D word, and a word without
  // kind bits falls through to the overlays.
  if ((w & GRAPHIC_3D) && part.directions == 0) {
    StartTimer(TIMER_MODELS, "3D Objects+Animation");
    DrawModelPart(part, f);
    StopTimer(TIMER_MODELS);
  } else if ((w & GRAPHIC_2DFILE) || part.directions > 0) {
    StartTimer(TIMER_IMAGES, "2D Objects");
    DrawImagePart(part, f);
    StopTimer(TIMER_IMAGES);
  } else if (w & GRAPHIC_2DANIM) {
    StartTimer(TIMER_ANIMATIONS, "2D Anim Objects");
    DrawSpritePart(part, f, false);
    StopTimer(TIMER_ANIMATIONS);
  } else if (w & GRAPHIC_2DSPTANIM) {
    StartTimer(TIMER_ANIMATIONS, "2D Anim Objects");
    DrawSpritePart(part, f, true);
    StopTimer(TIMER_ANIMATIONS);
  } else if ((w & GRAPHIC_KIND_BITS) == 0) {
    StartTimer(TIMER_OVERLAYS, "2D Base Objects");
    DrawOverlayPart(part, f);
    StopTimer(TIMER_OVERLAYS);
  }
}

void DrawAttachedLight(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  int32_t l = o.lightIndex;
  // Index 0 means no light, so slot 0 of the table is not drawn from here.
  if (l < 1 || l >= LIGHT_TABLE_SLOTS) return;
  // A carried object shows its light only while it stands on deck and is not lifted.
  if (o.carrier != 0 && !(o.onDeck != 0 && o.drawAltitude <= 0)) return;
  LightRecord& light = gLights[l];
  if (light.state <= LIGHT_OFF || light.attached < 0) {
    o.lightIndex = 0;  // an expired light is switched off by the next UpdateLights
    return;
  }
  DrawLightGlow(l, o.scale);
  light.attached = 1;
}

// The link takes over the main object's heading and, while the object is not
// firing, its tilts.
void CopyPoseToLink(int32_t main, int32_t link, const ResourceRecord& r) {
  ObjectRecord& o = gObjects[main];
  PlacementRecord& p = gPlacements[main];
  ObjectRecord& q = gObjects[link];
  PlacementRecord& qp = gPlacements[link];
  // Called before the link is drawn, so it turns with its object in the same frame. A nonzero
  // animationTimer leaves the link's pitch and bank as they were.
  if (r.rotateLink != LINK_KEEPS_HEADING) {
    q.drawHeading = o.drawHeading;
    qp.heading = p.heading;
    qp.desiredHeading = p.desiredHeading;
  }
  if (o.animationTimer == 0) {
    q.drawPitch = o.drawPitch;
    q.drawBank = o.drawBank;
    qp.pitch = p.pitch;
    qp.bank = p.bank;
  }
}

void DrawObject(int32_t obj, const ViewFrame& f) {
  ObjectRecord& o = gObjects[obj];
  PlacementRecord& p = gPlacements[obj];
  if (!HasResource(o) || CarriedUnseen(o)) return;
  ResourceRecord& r = gResources[o.resourceIndex];
  DrawAttachedLight(obj);
  // The side is remembered only while it is one of these two. LeftOut reads holderSide to decide
  // who sees a dropped munition.
  if (p.side == SIDE_LOCAL || p.side == SIDE_OTHER) o.holderSide = p.side;
  SetDrawAltitude(o.drawAltitude, f.zoom, o.groundHeight);
  if (!InsideMargins(o, gTileMapScrollX, gTileMapScrollY, f, nullptr)) {
    HideBox(o);
    return;
  }
  bool caster = obj >= gLodgmentCount && r.type != TYPE_BARRIER;
  // The count is held to the size of the link tables, because k indexes both the object's links
  // and the resource's link arrays.
  int32_t links = o.linkCount < 0 ? 0 : (o.linkCount > RESOURCE_LINKS ? RESOURCE_LINKS : o.linkCount);
  // Pass -1 draws the object itself, then its links follow in order, so each link is laid over
  // what came before.
  for (int32_t k = -1; k < links; ++k) {
    Part part{};
    part.main = obj;
    part.link = k;
    if (k < 0) {
      part.obj = obj;
      part.x = o.cellX;
      part.y = o.cellY;
      part.directions = r.directionCount >= 1 && r.directionCount <= MAIN_DIRECTIONS ? r.directionCount : 0;
      part.anchorX = r.centerX;
      part.anchorY = r.centerY;
      part.darken = r.darken;
    } else {
      int32_t j = o.links[k];
      if (j < 0 || j >= gObjectCount || j == obj) continue;
      bool last = k == links - 1;
      bool marked = o.salvoCount == -1;
      // With a salvoCount of -1 the last link is drawn only if the object has passengers, a weapon
      // type and an animationTimer that is not negative.
      if (last && marked && !(o.passengerCount > 0 && o.weaponType > 0 && o.animationTimer >= 0)) continue;
      CopyPoseToLink(obj, j, r);
      part.obj = j;
      // A link's velocity fields serve as its offset from the main object: cell 500 with an offset
      // of 12.6 gives 512.
      part.x = TruncOrZero(static_cast<float>(o.cellX) + gObjects[j].velocityX);
      part.y = TruncOrZero(static_cast<float>(o.cellY) + gObjects[j].velocityY);
      int32_t d = r.linkDirectionCount[k];
      part.directions = d >= 1 && d <= LINK_DIRECTIONS ? d : 0;
      part.anchorX = r.linkCenterX[k];
      part.anchorY = r.linkCenterY[k];
      part.darken = r.linkDarken[k];
      uint32_t w = gPlacements[j].graphicWord;
      // This sets the heading even where rotateLink told CopyPoseToLink to keep the link's own.
      if (last && marked && ((w & GRAPHIC_3D) || (w & GRAPHIC_2DFILE) || part.directions > 0)) {
        gObjects[j].drawHeading = o.drawHeading;
        gPlacements[j].heading = p.heading;
      }
    }
    part.word = gPlacements[part.obj].graphicWord;
    gShadowCaster = caster ? 1 : 0;
    // The lift is global and each part has its own altitude, so it is set again per part;
    // otherwise a link would be drawn at the height of the part before it.
    SetDrawAltitude(gObjects[part.obj].drawAltitude, f.zoom, o.groundHeight);
    if (k < 0) DrawGroundShadow(part, f);
    DispatchPart(part, f);
    DrawObjectGauges(obj, f.screenX, f.screenY, f.scrollX, f.scrollY, f.zoom);
    gShadowCaster = 0;
    if (gPlacements[obj].graphicWord == GRAPHIC_FREE) return;  // the site was removed
  }
}

// The foreground layer's row laid over what is drawn so far.
void LayForegroundRow(int32_t row) {
  const RenderTarget& target = SyncRenderTarget();
  // The layer was laid out for the target the tile map drew into; another
  // size would read past it.
  if (!target.pixels || target.pitch != gForegroundPitch || target.height > gForegroundHeight) return;
  if (row < 0 || row >= target.height || !gForegroundRowDirty[row]) return;
  uint16_t* layer = gForegroundLayer + static_cast<size_t>(row) * target.pitch;
  uint16_t* out = target.pixels + static_cast<size_t>(row) * target.pitch;
  // The depth base becomes a 16-bit mask value: 0.5 gives 32768. It is taken when the row is laid,
  // so the row gets the depth reached by the drawing so far.
  uint16_t stamp = static_cast<uint16_t>(static_cast<int32_t>(gDepthBase * 65536.0f));
  uint16_t* mask = gZMaskTarget ? gZMaskTarget + static_cast<size_t>(row) * gZMaskPitch : nullptr;
  for (int32_t x = 0; x < target.pitch; ++x) {
    // 0 means nothing to lay. A black foreground pixel is stored as 0x8000, so it passes this test
    // and is written as 0.
    if (layer[x] == 0) continue;
    out[x] = layer[x] & 0x7FFF;  // bit 15 only marks the layer's pixels
    // Clearing the pixel and then the row's flag leaves the row empty, so the same pixels are not
    // laid again in a later frame.
    layer[x] = 0;
    if (mask && x < gZMaskPitch) mask[x] = stamp;
  }
  gForegroundRowDirty[row] = 0;
}

}  // namespace

int32_t RowBucketOf(int32_t obj, float gy, int32_t n, int32_t h) {
  bool fixed = false;
  int32_t b = BucketRule(obj, gy, n, h, &fixed);
  // Only row-sorted buckets are clamped: an object in the margin above the view can have a
  // negative row and goes to 0, and one past the last band goes to 3n - 1.
  if (fixed) return b;
  if (b < 1) return 0;
  if (b >= 3 * n) return 3 * n - 1;
  return b;
}

void DrawWorldObjects(int32_t screenX, int32_t screenY, int32_t viewWidth, int32_t viewHeight, int32_t scrollX,
                      int32_t scrollY, float zoom) {
  if (gObjectCount <= 0) return;
  const RenderTarget& target = SyncRenderTarget();
  if (!target.pixels) return;
  ViewFrame f{screenX, screenY, viewWidth, viewHeight, scrollX, scrollY, zoom};
  int32_t n = viewHeight;
  if (n < 1) n = 1;
  if (n > ROW_BUCKET_VIEW_LIMIT) n = ROW_BUCKET_VIEW_LIMIT;  // the table holds three bands of this many rows
  int32_t h = target.height;
  int32_t buckets = 3 * n;
  int32_t objects = gObjectCount > OBJECT_SLOTS ? OBJECT_SLOTS : gObjectCount;
  BeginZMaskDrawing();
  // -1 ends a chain, so the buckets must be emptied before objects are linked in; old heads would
  // bring back objects of the last frame.
  for (int32_t b = 0; b < buckets; ++b) gRowBuckets[b] = -1;

  DrawDeployMarker(f.screenX, f.screenY, f.scrollX, f.scrollY, f.zoom);

  // Each object is put at the head of its bucket, so going down through the slots leaves the
  // lowest index first and equal rows are drawn in rising slot order.
  for (int32_t i = objects - 1; i >= 0; --i) {
    ObjectRecord& o = gObjects[i];
    PlacementRecord& p = gPlacements[i];
    if (o.resourceIndex == -1 || p.graphicWord == GRAPHIC_FREE || !HasResource(o)) continue;
    if (LeftOut(i)) {
      // An unseen cloaked object still gets a 16 x 16 box at its ground position, where other
      // undrawn objects are moved off the screen.
      if ((o.flags & FLAG_CLOAKED) && p.side != SIDE_LOCAL && o.smokeCounter == 0 && !(o.flags & OBJ_FLAG_SPOTTED))
        SetBox(o, static_cast<int32_t>(static_cast<float>(o.cellX - scrollX) * zoom) + screenX,
               static_cast<int32_t>(static_cast<float>(o.cellY - scrollY) * zoom) + screenY, 0, 16, 16);
      else
        HideBox(o);
      continue;
    }
    // Must come before InsideMargins, which reads the lift this sets.
    SetDrawAltitude(o.drawAltitude, zoom, o.groundHeight);
    float gy = 0.0f;
    if (!InsideMargins(o, scrollX, scrollY, f, &gy)) {
      HideBox(o);
      continue;
    }
    int32_t b = RowBucketOf(i, gy, n, h);
    // The fixed buckets skip the clamp in RowBucketOf and can pass the end in a tiny view: with n
    // = 1 there are 3 buckets, and altitude -1 asks for bucket 3, which becomes 2.
    if (b < 0 || b >= buckets) b = b < 0 ? 0 : buckets - 1;
    o.drawBucketLink = gRowBuckets[b];
    gRowBuckets[b] = i;
  }

  int32_t foregroundRow = 0;
  for (int32_t b = 0; b < buckets; ++b) {
    for (int32_t i = gRowBuckets[b]; i >= 0 && i < objects && gPlacements[i].graphicWord != GRAPHIC_FREE;) {
      // The link is read before drawing, because drawing can remove the object and free its slot.
      int32_t next = gObjects[i].drawBucketLink;
      DrawObject(i, f);
      if (gPlacements[i].graphicWord == GRAPHIC_FREE) break;  // a removed site ends the bucket's walk
      i = next;
    }
    // When view and target are both 480 high, buckets 960 to 1439 lay rows 0 to 479, each after
    // that bucket's objects. An object at ground row 100 in the third band is drawn in bucket
    // 1060: rows 0 to 99 are already down and it covers them, while row 100 and those below are
    // laid over it.
    if (gForegroundLayer && gForegroundRowDirty && b >= 2 * h && b < 3 * h && foregroundRow < h)
      LayForegroundRow(foregroundRow++);
  }

  DrawPlacementPreview(f.screenX, f.screenY, f.scrollX, f.scrollY, f.zoom);
  // Cleared only after the preview has used the sites, so the next frame starts with none.
  gSuggestedSiteCount = 0;
  DrawTargetMarkers(f.screenX, f.screenY, f.scrollX, f.scrollY, f.zoom);
  EndZMaskDrawing();
  // The level is global, so the last model's translucency would otherwise carry over into later
  // drawing.
  gTranslucencyLevel = 0;
}
