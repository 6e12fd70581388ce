/*
 * Turns a unit's current order and its queued ones into dashed lines and icons on the map, and
 * draws the patrol waypoints as a closed loop. DrawQueuedCommandLines walks from the unit to each
 * end in turn: world points become screen points in ToScreen, then DrawAcceptedLine and
 * DrawEndIcon put them through the memos, so units sharing a route or an end draw it once. The
 * memos must be emptied by ResetCommandLineMemo before each frame's lines, or the lines of the
 * frame before would be refused. The icons come from LoadCommandIcons; until it has run, the
 * records are empty and the lines appear without pictures.
 */
#include "command_lines.h"

#include <cmath>
#include <cstdio>

#include "platform/graphics/blitters.h"
#include "units/build/construction.h"
#include "platform/device3d.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/profile_timers.h"
#include "platform/graphics/render_target.h"
#include "platform/sound/sound_cues.h"
#include "platform/graphics/targa.h"
#include "render/view_transform.h"
#include "mission_interface.h"
#include "shell/panels/panel_services.h"
#include "units/unit_classes.h"
#include "world/alerts.h"
#include "world/map/map_store.h"
#include "world/objects/objects.h"
#include "world/orders/order_codes.h"
#include "world/orders/queued_commands.h"
#include "world/unit_queries.h"
#include "world/world_tick.h"

ImageRecord gCommandIcons[COMMAND_ICON_RECORDS];

const char* const kCommandIconFiles[COMMAND_ICON_FILES] = {
    "question.tga", "ATTACK.tga",  "patrol.tga",  "move.tga",     "recon.tga",   "return.tga",   "protect.tga",
    "search.tga",   "question.tga", "question.tga", "question.tga", "build.tga",  "deploy1.tga",  "suicide.tga",
    "bigquest.tga", "move.tga",    "recon.tga",   "question.tga", "supply.tga",  "quitsply.tga", "question.tga",
    "supplyu.tga",  "follow.tga",  "locate.tga",  "depicn.tga",
};

namespace {

constexpr const char* kIconFolder = "data\\cmdicons\\";
constexpr const char* kBorderMask = "data\\cmdicons\\iborder.tga";
constexpr uint16_t kWaypointDash = 0x7FE0;  // yellow (X1R5G5B5)

// Screen pixels, with a direction: the same line from the other end counts as a different segment.
struct Segment {
  int32_t x0, y0, x1, y1;
};
struct Point {
  int32_t x, y;
};
Segment gSegmentMemo[COMMAND_MEMO_ENTRIES];
int32_t gSegmentMemoCount = 0;
Point gIconMemo[COMMAND_MEMO_ENTRIES];
int32_t gIconMemoCount = 0;
// The tick of the last removal sound; -1 lets a removal in tick 0 sound too.
int32_t gRemovalCueTick = -1;

// Clears the record after freeing, so a second call finds texture 0 and null pixels and does
// nothing.
void FreeIcon(ImageRecord* icon) {
  if (icon->texture != 0) ReleaseTexture(icon->texture);
  if (icon->pixels) FreeMemory(icon->pixels);
  *icon = ImageRecord{};
}

int32_t MapExtentX() { return static_cast<int32_t>(gMapWidth * MAP_CELL_UNITS); }
int32_t MapExtentY() { return static_cast<int32_t>(gMapHeight * MAP_CELL_UNITS); }

// The clip box may reach past the render target, so both are tested before a pixel is written. The
// pitch is the right limit here and the row stride of the writes, both in pixels.
bool InClip(int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t cw, int32_t ch, const RenderTarget& t) {
  return x >= cx && y >= cy && x < cx + cw && y < cy + ch && x >= 0 && y >= 0 && x < t.pitch && y < t.height;
}

int32_t Clamp255(int32_t v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

bool ValidUnit(int32_t obj) { return obj >= 0 && obj < OBJECT_SLOTS && gObjects[obj].resourceIndex >= 0; }

// The world-to-screen step of the lines; an airborne point is raised by the
// drawing lift of its object.
struct View {
  int32_t clipX, clipY, clipW, clipH, viewX, viewY;
  float zoom;
};
// With viewX 400, zoom 0.5 and clipX 10, world x 500 gives (500 - 400) * 0.5 + 10 = 60. Pass -1 as
// liftObj for a point on the ground.
Point ToScreen(const View& v, int32_t wx, int32_t wy, int32_t liftObj) {
  Point p{static_cast<int32_t>(static_cast<float>(wx - v.viewX) * v.zoom) + v.clipX,
          static_cast<int32_t>(static_cast<float>(wy - v.viewY) * v.zoom) + v.clipY};
  if (liftObj >= 0 && ValidUnit(liftObj) && gObjects[liftObj].drawAltitude > 0) {
    // The lift comes back through the global gDrawLift, so it must be read right after this call.
    // It is subtracted because screen y grows downwards.
    SetDrawAltitude(gObjects[liftObj].drawAltitude, v.zoom, gObjects[liftObj].groundHeight);
    p.y -= gDrawLift;
  }
  return p;
}

Point ObjectPoint(const View& v, int32_t obj) {
  return ToScreen(v, static_cast<int32_t>(gPlacements[obj].x), static_cast<int32_t>(gPlacements[obj].y), obj);
}

// Step 5 of a line: the acceptance tests and the clamp to the map's extent
// (in screen pixels, faithful), then the dashes.
void DrawAcceptedLine(const View& v, Point a, Point b) {
  const int32_t dx = b.x - a.x, dy = b.y - a.y;
  if (dx == 0 && dy == 0) return;
  // Remembered before the extent tests, so a rejected line also takes a memo entry.
  if (RememberLineSegment(a.x, a.y, b.x, b.y)) return;
  const int32_t W = MapExtentX(), H = MapExtentY();
  // Only a line with both ends beyond the same edge is dropped; one that crosses an edge goes on
  // to the clamp.
  if (a.x < 0 && b.x < 0) return;
  if (a.y < 0 && b.y < 0) return;
  if (a.x >= W && b.x >= W) return;
  if (a.y >= H && b.y >= H) return;
  auto clamp = [](int32_t c, int32_t size) { return c < 0 ? 0 : (c > size - 1 ? size - 1 : c); };
  // Each coordinate is clamped on its own: an end at (-50, 120) becomes (0, 120).
  a = {clamp(a.x, W), clamp(a.y, H)};
  b = {clamp(b.x, W), clamp(b.y, H)};
  DrawDashedCommandLine(a.x, a.y, b.x, b.y, v.clipX, v.clipY, v.clipW, v.clipH);
}

// The first icon at a point wins: a later unit ending on the same pixel draws none, even for
// another order code.
void DrawEndIcon(int32_t code, int32_t unit, Point p) {
  if (RememberIconPoint(p.x - 16, p.y - 16)) return;  // keyed 4 pixels above the drawn box (faithful)
  DrawCommandIcon(code, unit, p.x - 16, p.y - 12, COMMAND_ICON_WIDTH, COMMAND_ICON_HEIGHT);
}

// Delete held and button 1 held over the icon box removes the queued record.
bool RemovedByClick(int32_t k, Point p) {
  // Tests held states, not a fresh click, so holding both over a stack of icons goes on removing
  // records frame after frame.
  if (!IsKeyDown(VK_DELETE) || !(gMouseButtons & MOUSE_LEFT)) return false;
  if (gMouseX < p.x - 16 || gMouseX >= p.x + 16 || gMouseY < p.y - 12 || gMouseY >= p.y + 12) return false;
  RemoveQueuedCommand(k);
  // Several removals within one tick make one sound.
  if (gRemovalCueTick != gTickCount) {
    gRemovalCueTick = gTickCount;
    PlaySoundCue(CUE_COMMAND_REMOVED, gEffectsVolume, gEffectsVolume);
  }
  return true;
}

// The end of a queued record's line in world units, and the object whose
// lift raises it (-1 none).
Point QueuedEnd(const CommandRecord& c, int32_t unit, Point previousWorld, int32_t* liftObj) {
  *liftObj = -1;
  const int32_t code = c.orderCode;
  // The record names its target by unique id, not by slot, so the slot is looked up each time. A
  // target no longer found falls through to the record's own x and y.
  if ((code == ORDER_ATTACK || code == ORDER_PROTECT) && c.targetId != 0) {
    const int32_t t = FindObjectByUniqueId(c.targetId);
    if (ValidUnit(t)) {
      *liftObj = t;
      return {static_cast<int32_t>(gPlacements[t].x), static_cast<int32_t>(gPlacements[t].y)};
    }
  }
  // A patrol record's own point is not used. Its icon sits a little off the previous end, so after
  // (300, 200) it is placed at (312, 212) and does not cover the icon before it.
  if (code == ORDER_PATROL) return {previousWorld.x + 12, previousWorld.y + 12};
  if (code == ORDER_RETURN_TO_BASE) {
    // assignedTransport holds the slot plus 1: 5 means slot 4, and 0 gives -1, which ValidUnit
    // refuses, so the unit's home point is used.
    const int32_t tr = gObjects[unit].assignedTransport - 1;
    if (ValidUnit(tr)) {
      *liftObj = tr;
      return {static_cast<int32_t>(gPlacements[tr].x), static_cast<int32_t>(gPlacements[tr].y)};
    }
    return {gObjects[unit].homeX, gObjects[unit].homeY};
  }
  return {c.x, c.y};
}

}  // namespace

void LoadCommandIcons() {
  // Frees what an earlier load left, so loading twice does not leak pixels or textures.
  FreeCommandIcons();
  ImageRecord mask{};
  if (TargaFileExists(kBorderMask)) LoadTarga(kBorderMask, &mask);
  char name[64];
  for (int32_t i = 0; i < COMMAND_ICON_FILES; ++i) {
    std::snprintf(name, sizeof name, "%s%s", kIconFolder, kCommandIconFiles[i]);
    ImageRecord* icon = &gCommandIcons[i];
    if (!TargaFileExists(name) || !LoadTarga(name, icon)) {
      *icon = ImageRecord{};
      continue;
    }
    // The blits read an alpha plane behind the pixels: an icon the mask does
    // not fit exactly stays empty and is drawn as the fallback record.
    if (!mask.pixels || mask.width != icon->width || mask.height != icon->height) {
      FreeIcon(icon);
      continue;
    }
    // The texture is built from pixels and mask as two separate planes, so this comes before
    // ApplyAlphaMask works on the icon.
    if (gHardware3D)
      icon->texture = CreateAlphaTexturePage(icon->pixels, mask.pixels, static_cast<int32_t>(icon->width),
                                             static_cast<int32_t>(icon->height), 0);
    ApplyAlphaMask(icon, &mask);
  }
  // The one mask serves every icon and can go only after the loop.
  if (mask.pixels) FreeMemory(mask.pixels);
}

void FreeCommandIcons() {
  for (ImageRecord& icon : gCommandIcons) FreeIcon(&icon);
}

// The plain lookup, without the role changes and the fallback of CommandIconRecord; an empty
// record gives null, so callers must test the result.
ImageRecord* GetCommandIcon(int32_t code) {
  if (code < 0 || code >= COMMAND_ICON_RECORDS) return nullptr;
  return gCommandIcons[code].pixels ? &gCommandIcons[code] : nullptr;
}

// Picks by role first, then checks that the picture is there. ORDER_BUILD gives record 12
// (deploy1.tga) for a pickup or drop unit and 11 (build.tga) for a builder; other roles keep the
// code itself as record number.
int32_t CommandIconRecord(int32_t code, int32_t unit) {
  if (code == 0) return -1;
  const int32_t role = ValidUnit(unit) ? gObjects[unit].primaryCommand : 0;
  int32_t r = code;
  if (code == ORDER_PROTECT && role == ROLE_PICKUP) r = 13;
  else if (code == ORDER_BUILD && (role == ROLE_PICKUP || role == ROLE_DROP)) r = 12;
  else if (code == ORDER_BUILD && role == ROLE_BUILD) r = 11;
  else if (code == ORDER_CONVERGE || code == ORDER_STAGE) r = 1;
  // Codes from saves and peers: anything without a loaded record (negative
  // codes too) is drawn with the fallback.
  if (r < 0 || r >= COMMAND_ICON_FILES || !gCommandIcons[r].pixels) r = COMMAND_ICON_FALLBACK;
  // The fallback picture may be missing as well; then nothing is drawn.
  return gCommandIcons[r].pixels ? r : -1;
}

void DrawCommandIcon(int32_t code, int32_t unit, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (code == 0 || x < 0 || y < 0 || x >= MapExtentX() || y >= MapExtentY()) return;
  const int32_t r = CommandIconRecord(code, unit);
  if (r < 0) return;
  ImageRecord* icon = &gCommandIcons[r];
  if (gHardware3D && icon->texture != 0) {
    // The quad is queued at its own depth, and the old base is put back so that later drawing
    // keeps its depth.
    const float depth = gDepthBase;
    gDepthBase = 0.01f;
    QueueScreenQuad(icon->texture, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                    static_cast<float>(h), 0.0f, 0.0f, static_cast<float>(icon->width),
                    static_cast<float>(icon->height));
    gDepthBase = depth;
    return;
  }
  BlitImageAlphaScaled(icon, x, y, w, h);
}

void ResetCommandLineMemo() { gSegmentMemoCount = gIconMemoCount = 0; }

// Once the memo is full, new segments still return 0: they are drawn, but their repeats are no
// longer caught.
int32_t RememberLineSegment(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  for (int32_t i = 0; i < gSegmentMemoCount; ++i) {
    const Segment& s = gSegmentMemo[i];
    if (s.x0 == x0 && s.y0 == y0 && s.x1 == x1 && s.y1 == y1) return 1;
  }
  if (gSegmentMemoCount < COMMAND_MEMO_ENTRIES) gSegmentMemo[gSegmentMemoCount++] = {x0, y0, x1, y1};
  return 0;
}

int32_t RememberIconPoint(int32_t x, int32_t y) {
  for (int32_t i = 0; i < gIconMemoCount; ++i)
    if (gIconMemo[i].x == x && gIconMemo[i].y == y) return 1;
  if (gIconMemoCount < COMMAND_MEMO_ENTRIES) gIconMemo[gIconMemoCount++] = {x, y};
  return 0;
}

// Colour and dash pattern are independent: the gaps stay fixed to the start point, while the
// colours slide along the line as gCommandLineDash changes.
void DrawDashedCommandLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t clipX, int32_t clipY,
                           int32_t clipW, int32_t clipH) {
  const float dx = static_cast<float>(x1 - x0), dy = static_cast<float>(y1 - y0);
  const float L = std::sqrt(dx * dx + dy * dy);
  // Integer ends make every line of some length at least 1 long; a shorter
  // one would divide by its length.
  if (!(L >= 1.0f)) return;
  const int32_t n = static_cast<int32_t>(L);
  // Colour change per pixel in 1/256 units, spread over the whole length. From (198, 180, 40) at p
  // = 0, a line of length 100 has dr = -445, dg = -166, db = 404 and reaches (25, 116, 197) at p =
  // 100.
  const int32_t dr = static_cast<int32_t>(-44544.0f / L);
  const int32_t dg = static_cast<int32_t>(-16640.0f / L);
  const int32_t db = static_cast<int32_t>(40448.0f / L);
  // Steps in 1/256 pixel, truncated, so the last pixel can fall one short: from x 10 with dx 30
  // and length 50 the step is 153, and k = 50 gives 10210 >> 8 = 39.
  const int32_t stepX = static_cast<int32_t>(dx * 256.0f / L), stepY = static_cast<int32_t>(dy * 256.0f / L);
  int32_t p = gCommandLineDash % n;
  // The remainder of a negative phase is negative in C++; p must start within 0..n-1.
  if (p < 0) p += n;
  const RenderTarget& t = SyncRenderTarget();
  for (int32_t k = 0; k <= n; ++k) {
    const int32_t px = ((x0 << 8) + k * stepX) >> 8, py = ((y0 << 8) + k * stepY) >> 8;
    // Of every ten pixels the first five stay open. The end pixel is written even inside a gap,
    // and in black.
    const bool write = k == n || k % 10 >= 5;
    if (write && InClip(px, py, clipX, clipY, clipW, clipH, t)) {
      uint16_t c = 0;
      if (k != n) {
        const int32_t r = Clamp255(p * dr / 256 + 198), g = Clamp255(p * dg / 256 + 180),
                      b = Clamp255(p * db / 256 + 40);
        c = MakePixel(r >> 3, g >> 3, b >> 3);
      }
      t.pixels[static_cast<size_t>(py) * static_cast<size_t>(t.pitch) + static_cast<size_t>(px)] = c;
    }
    // Counts down on skipped pixels too, so the colours run on evenly across the gaps.
    if (--p == -1) p = n;
  }
}

void DrawQueuedCommandLines(int32_t unit, int32_t clipX, int32_t clipY, int32_t clipW, int32_t clipH, int32_t viewX,
                            int32_t viewY, float zoom) {
  if (!ValidUnit(unit) || gObjects[unit].selectionMark <= 0) return;
  {
    // A loaded carrier shows the orders of its first passenger. The selection mark was tested on
    // the carrier, so the passenger needs none.
    const ObjectRecord& carrier = gObjects[unit];
    if (carrier.passengerCount > 0 && carrier.transportState != 0 && ValidUnit(carrier.passengers[0]))
      unit = carrier.passengers[0];
  }
  const ObjectRecord& o = gObjects[unit];
  // Without a queued order the line shows only on the way to a building site or while Shift is
  // held.
  if (!HasQueuedCommand(unit) && !IsTravellingToBuild(unit) && !IsKeyDown(VK_SHIFT)) return;
  if (o.uniqueId == 0 || o.primaryCommand == ROLE_BUILD) return;
  StartTimer(3, "Show Multi-Com");
  const View v{clipX, clipY, clipW, clipH, viewX, viewY, zoom};
  // Two running ends are kept: the world point places a patrol record, the screen point starts the
  // next line.
  Point previousWorld{static_cast<int32_t>(gPlacements[unit].x), static_cast<int32_t>(gPlacements[unit].y)};
  Point previous = ObjectPoint(v, unit);
  const int32_t target = o.target;
  // An attack without a target has no end to draw; the queued lines then start at the unit itself.
  if (!(o.currentOrder == ORDER_ATTACK && target <= 0)) {
    Point end, endWorld;
    if (target > 0 && ValidUnit(target)) {
      endWorld = {static_cast<int32_t>(gPlacements[target].x), static_cast<int32_t>(gPlacements[target].y)};
      end = ObjectPoint(v, target);
    } else {
      // A unit being carried by its assigned transport is heading for the touchdown point, not for
      // its own destination.
      endWorld = o.assignedTransport != 0 && o.carrier != 0 ? Point{o.touchdownX, o.touchdownY}
                                                           : Point{o.destinationX, o.destinationY};
      end = ToScreen(v, endWorld.x, endWorld.y, -1);
    }
    DrawAcceptedLine(v, previous, end);
    DrawEndIcon(o.currentOrder, unit, end);
    previous = end;
    previousWorld = endWorld;
  }
  for (int32_t k = 0; k < gQueuedCommandCount; ++k) {
    const CommandRecord& c = gQueuedCommands[k];
    // All units share one queue; a unit's records are joined in the order they stand there.
    if (c.unitId != o.uniqueId) continue;
    int32_t lift = -1;
    const Point endWorld = QueuedEnd(c, unit, previousWorld, &lift);
    const Point end = ToScreen(v, endWorld.x, endWorld.y, lift);
    DrawAcceptedLine(v, previous, end);
    DrawEndIcon(c.orderCode, unit, end);
    // The queue shifts down under a removal: the rest waits for the next frame.
    if (RemovedByClick(k, end)) break;
    previous = end;
    previousWorld = endWorld;
  }
  // The loop above is left by break, not return, so timer 3 is stopped on every path that started
  // it.
  StopTimer(3);
}

void DrawWaypointLoop(const WaypointPoint* points, int32_t count, int32_t clipX, int32_t clipY, int32_t clipW,
                      int32_t clipH, int32_t viewX, int32_t viewY, float zoom) {
  if (count <= 0) return;
  if (count > WAYPOINT_MARKS) count = WAYPOINT_MARKS;
  const View v{clipX, clipY, clipW, clipH, viewX, viewY, zoom};
  const RenderTarget& t = SyncRenderTarget();
  // No fallback here: without the patrol picture the loop is drawn as bare lines.
  ImageRecord* icon = gCommandIcons[ORDER_PATROL].pixels ? &gCommandIcons[ORDER_PATROL] : nullptr;
  for (int32_t i = 0; i < count; ++i) {
    const Point a = ToScreen(v, points[i].x, points[i].y, -1);
    if (icon) {
      if (gHardware3D && icon->texture != 0)
        QueueScreenQuad(icon->texture, static_cast<float>(a.x - 16), static_cast<float>(a.y - 12),
                        COMMAND_ICON_WIDTH, COMMAND_ICON_HEIGHT, 0.0f, 0.0f, static_cast<float>(icon->width),
                        static_cast<float>(icon->height));
      else
        BlitImageAlpha(icon, a.x - 16, a.y - 12);
    }
    // The last point joins the first: three points give 0-1, 1-2 and 2-0.
    const int32_t j = i + 1 < count ? i + 1 : 0;
    const Point b = ToScreen(v, points[j].x, points[j].y, -1);
    const float dx = static_cast<float>(b.x - a.x), dy = static_cast<float>(b.y - a.y);
    const float L = std::sqrt(dx * dx + dy * dy);
    // One waypoint, or two on the same point: no line (its steps would
    // divide by the length 0).
    if (!(L >= 1.0f)) continue;
    const int32_t n = static_cast<int32_t>(L);
    const int32_t stepX = static_cast<int32_t>(dx * 256.0f / L), stepY = static_cast<int32_t>(dy * 256.0f / L);
    for (int32_t k = 0; k <= n; ++k) {
      // These dashes depend on k alone, so the loop stands still while the order lines move.
      if (k % 10 < 5) continue;
      const int32_t px = ((a.x << 8) + k * stepX) >> 8, py = ((a.y << 8) + k * stepY) >> 8;
      if (InClip(px, py, clipX, clipY, clipW, clipH, t))
        t.pixels[static_cast<size_t>(py) * static_cast<size_t>(t.pitch) + static_cast<size_t>(px)] = kWaypointDash;
    }
  }
}

void DrawWaypointPath(int32_t clipX, int32_t clipY, int32_t clipW, int32_t clipH, int32_t viewX, int32_t viewY,
                      float zoom) {
  DrawWaypointLoop(gWaypoints, gWaypointCount, clipX, clipY, clipW, clipH, viewX, viewY, zoom);
}
