/*
 * Draws small worlds into the fixture's picture and checks the pixels, the screen boxes and the
 * draw order that come out. A test adds resources, places objects of them, changes the fields its
 * rule depends on and calls DrawFrame. The pass sorts objects into row buckets and draws them from
 * the lowest bucket up, leaving the screen position and drawn size in each object's record.
 * Resources, objects, lights and the model store are global tables, so tests that load models
 * reset the store before and after. No helper here repaints the ground between frames, so a test
 * that looks for missing pixels must start from a clean picture.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/angles.h"
#include "platform/device3d.h"
#include "platform/image_test_support.h"
#include "platform/memory.h"
#include "render/depth_layers.h"
#include "render/lights.h"
#include "render/model_draw.h"
#include "render/model_lines.h"
#include "render/model_records.h"
#include "render/model_slots.h"
#include "render/model_test_support.h"
#include "render/triangle_queue.h"
#include "render/view_transform.h"
#include "sample/sample_models.h"
#include "formats/sprite_writers.h"
#include "view/view_requests.h"
#include "view/view_test_support.h"
#include "view/world_objects.h"
#include "world/behaviour_table.h"
#include "world/objects/graphic_word.h"
#include "world/objects/objects.h"
#include "world/objects/resource_store.h"
#include "world/map/map_store.h"
#include "world/map/tile_drawing.h"

namespace {

// Colours have five bits per channel with red in bits 10 to 14, green in 5 to 9 and blue in 0 to
// 4. They differ from the ground colour and from each other, so one pixel tells which object was
// drawn last at that point.
constexpr uint16_t kRed = 0x7C00;
constexpr uint16_t kGreen = 0x03E0;
constexpr uint16_t kBlue = 0x001F;
constexpr uint16_t kYellow = 0x7FE0;
// A grey of 21 in each channel. Bit 15 is clear, which lets the foreground test set it as a mark
// and see it removed.
constexpr uint16_t kTerrain = 0x56B5;

class WorldObjects : public ViewFixture {};

// One case for RowBucketOf. The row gy is passed to the function directly, not taken from the
// object's position, so it can lie far outside the view. The armor value only chooses between the
// two resources of the test.
struct BucketRow {
  const char* what;
  uint8_t drawClass;
  int32_t altitude;
  uint8_t medium;
  int32_t armor;
  bool cloaked;
  bool secondImage;
  float gy;
  int32_t bucket;
};

// Pins the bucket ranges for a view of N = 120 rows. Ground objects go to N + row + 3, so row 100
// gives 223, while airborne ones go to 2N + row, so row 50 gives 290. Any airborne object is
// thereby drawn after a ground unit of the same row. Ships stay below N, and flat marks share
// bucket 1 under nearly everything.
TEST_F(WorldObjects, RowBucketsFollowClassAltitudeAndMedium) {
  constexpr int32_t N = kHeight, H = kHeight;
  // Some edges: altitude 49 still counts as ground and 60 as airborne. Altitudes -1, -2 and -5 at
  // row 40 give the fixed buckets 122, 121 and 120 whatever the row, except that ARMOR 91 keeps
  // its row, 120 + 10 + 3 = 133. Rows -500 and 1000 are held to the ends of the range, 0 and 359.
  const BucketRow rows[] = {
      {"ground unit at row 100", 0, 0, 0, 0, false, false, 100.0f, N + 103},
      {"aircraft at row 50", 0, 60, 0, 0, false, false, 50.0f, 2 * N + 50},
      {"ground object with a second image", 0, 0, 0, 0, false, true, 50.0f, 2 * N + 50},
      {"ground unit at altitude 49", 0, 49, 0, 0, false, false, 10.0f, N + 13},
      {"crater on the ground", 10, 0, 0, 0, false, false, 90.0f, 1},
      {"ground mark below ground", 11, -2, 0, 0, false, false, 90.0f, 1},
      {"linked part on the ground", 1, 0, 0, 0, false, false, 90.0f, 1},
      {"effect at row 100", 2, 0, 0, 0, false, false, 100.0f, 25 + 3 * H - H / 4},
      {"ship at row 40", 0, 0, 2, 0, false, false, 40.0f, 41},
      {"sunk ship", 0, -1, 2, 0, false, false, 40.0f, 1},
      {"deep below ground", 0, -5, 0, 0, false, false, 40.0f, N},
      {"two below ground", 0, -2, 0, 0, false, false, 40.0f, N + 1},
      {"one below ground", 0, -1, 0, 0, false, false, 40.0f, N + 2},
      {"ARMOR 91 below ground", 0, -1, 0, 91, false, false, 10.0f, N + 13},
      {"cloaked", 0, 60, 0, 0, true, false, 50.0f, 0},
      {"far above the view", 0, 60, 0, 0, false, false, -500.0f, 0},
      {"far below the view", 0, 60, 0, 0, false, false, 1000.0f, 3 * N - 1},
  };
  int32_t res = AddImageResource("Thing", 4, 4, kRed);
  int32_t armoured = AddImageResource("Armoured", 4, 4, kRed, 91);
  for (const BucketRow& row : rows) {
    int32_t obj = AddDrawnObject(row.armor == 91 ? armoured : res, 10, 10, static_cast<int16_t>(row.altitude));
    gPlacements[obj].state = row.drawClass;
    gObjects[obj].medium = row.medium;
    if (row.cloaked) gObjects[obj].flags |= 0x80;
    // The second image takes both a picture in the resource and a reference in the object.
    if (row.secondImage) {
      gResources[res].companionImage = FlatImage(4, 4, kBlue);
      gObjects[obj].companionRef = IMAGE_REF_COMPANION;
    }
    EXPECT_EQ(RowBucketOf(obj, row.gy, N, H), row.bucket) << row.what;
    // The resource is shared by the later rows, so the second image is taken away again before the
    // next case.
    gResources[res].companionImage = ImageRecord{};
  }
}

// An object's bucket, not its table index or its screen row alone, decides what covers what. The
// aircraft has the lower index and stands farther up, yet it must hide the part of the tank it
// overlaps.
TEST_F(WorldObjects, AnAircraftFartherUpTheScreenStillCoversAGroundUnit) {
  int32_t plane = AddImageResource("Plane", 60, 90, kBlue);
  int32_t tank = AddImageResource("Tank", 60, 60, kRed);
  // The aircraft takes the lower slot: the order comes from the buckets, not the table.
  int32_t a = AddDrawnObject(plane, 80, 50, 60);
  int32_t g = AddDrawnObject(tank, 80, 100, 0);
  // Sets the lift and scale for altitude 60 by hand, so the test can work out where the aircraft's
  // lower edge will land before the frame is drawn.
  SetDrawAltitude(60, 1.0f, 0);
  const int32_t lift = gDrawLift;
  // The picture is centred on its lifted point, so the lower edge is that point plus half of the
  // scaled height of 90. The tank is 60 high around row 100 and starts near row 70; an edge below
  // row 75 therefore leaves row 73 inside both pictures.
  const int32_t planeBottom = gObjects[a].cellY - lift + static_cast<int32_t>(90 * gDrawScale) / 2;
  ASSERT_GT(planeBottom, 75) << "the pictures must overlap for the test";
  DrawFrame();
  EXPECT_EQ(At(80, 73), kBlue) << "the aircraft (bucket 2N + 50) is drawn after the ground unit (N + 103)";
  EXPECT_EQ(At(80, 110), kRed);
  // With scroll 0, zoom 1 and altitude 0 the tank's screen point equals its world point and its
  // width is unscaled.
  EXPECT_EQ(gObjects[g].screenCellX, 80);
  EXPECT_EQ(gObjects[g].screenCellY, 100);
  EXPECT_EQ(gObjects[g].drawnWidth, 60);
}

// Both objects stand on row 60 and share bucket 120 + 60 + 3 = 183. The bucket holds the index of
// its first object and each object links to the next, so the chain here runs 0, then 1. Column 52
// lies in both pictures, which span about 40 to 60 and 45 to 65.
TEST_F(WorldObjects, ObjectsOfOneBucketDrawInIncreasingIndexOrder) {
  int32_t first = AddImageResource("First", 20, 20, kRed);
  int32_t second = AddImageResource("Second", 20, 20, kGreen);
  AddDrawnObject(first, 50, 60);
  AddDrawnObject(second, 55, 60);
  DrawFrame();
  EXPECT_EQ(At(52, 60), kGreen) << "the higher index is drawn last";
  EXPECT_EQ(gRowBuckets[kHeight + 63], 0);
  EXPECT_EQ(gObjects[0].drawBucketLink, 1);
}

// The right limit is the view width plus 300, and it is exclusive: 459 is kept and 460 is culled.
// A culled object gets the screen column -200 and a width of 1, so its box lies off the picture.
TEST_F(WorldObjects, CullingKeepsAMarginOfThreeHundredPixels) {
  int32_t res = AddImageResource("Thing", 4, 4, kRed);
  int32_t kept = AddDrawnObject(res, kWidth + 299, 60);
  int32_t culled = AddDrawnObject(res, kWidth + 300, 60);
  DrawFrame();
  EXPECT_NE(gObjects[kept].screenCellX, -200);
  EXPECT_EQ(gObjects[culled].screenCellX, -200);
  EXPECT_EQ(gObjects[culled].drawnWidth, 1);
  // At zoom 0.5 the screen point is (x - scroll) x zoom: 919 is 459.5 < 460.
  int32_t near = AddDrawnObject(res, 2 * (kWidth + 300) - 1, 60);
  DrawWorldObjects(0, 0, kWidth, kHeight, 0, 0, 0.5f);
  EXPECT_NE(gObjects[near].screenCellX, -200);
}

// Objects the pass leaves out still have their screen boxes rewritten, so no box from an earlier
// frame remains. The cloaked enemy is the exception in size: it keeps a width of 16 although no
// pixel of it is drawn.
TEST_F(WorldObjects, LeftOutObjectsGetAHiddenBoxAndNoPixels) {
  struct Rule {
    const char* what;
    void (*apply)(int32_t obj);
    int32_t boxWidth;
  };
  const Rule rules[] = {
      {"hidden flag", [](int32_t o) { gObjects[o].flags |= 0x2; }, 1},
      {"being destroyed", [](int32_t o) { gObjects[o].behaviourHandler = HANDLER_END; }, 1},
      {"carried out of sight", [](int32_t o) { gObjects[o].carrier = 1; }, 1},
      {"cloaked enemy", [](int32_t o) { gObjects[o].flags |= 0x80, gPlacements[o].side = SIDE_OTHER; }, 16},
  };
  int32_t res = AddImageResource("Thing", 10, 10, kRed);
  for (const Rule& rule : rules) {
    // Each rule starts with a single object and a repainted picture, so a red pixel can only come
    // from the object under test.
    ClearObjectTables();
    std::fill(picture.begin(), picture.end(), kGround);
    int32_t obj = AddDrawnObject(res, 40, 40);
    rule.apply(obj);
    DrawFrame();
    EXPECT_EQ(CountColour(kRed), 0) << rule.what;
    EXPECT_EQ(gObjects[obj].drawnWidth, rule.boxWidth) << rule.what;
  }
  // The visible ones of the same kind draw.
  ClearObjectTables();
  int32_t seen = AddDrawnObject(res, 40, 40);
  // Being carried hides an object unless it is also on deck. All 100 pixels of the 10 x 10 picture
  // must then appear.
  gObjects[seen].carrier = 1;
  gObjects[seen].onDeck = 1;
  DrawFrame();
  EXPECT_EQ(CountColour(kRed), 100) << "a carried object on deck is drawn";
  int32_t never = AddImageResource("Never", 10, 10, kGreen, 18);
  AddDrawnObject(never, 100, 40);
  DrawFrame();
  EXPECT_EQ(CountColour(kGreen), 0) << "ARMOR 18 is never drawn";
}

// The foreground layer is laid row by row between the objects, so terrain hides what stands behind
// it and not what stands in front. Both pictures are 40 high and cross row 60, one centred on row
// 55 and the other on row 65, so only their ground rows can decide the result.
TEST_F(WorldObjects, ForegroundRowsCoverWhatStandsBehindThem) {
  std::vector<uint16_t> layer(static_cast<size_t>(kWidth) * kHeight, 0);
  std::vector<uint8_t> dirty(kHeight, 0);
  constexpr int32_t kRow = 60;
  // A zero in the layer means no terrain pixel, so only this row has something to lay. Its dirty
  // flag tells the pass to look at it.
  for (int32_t x = 0; x < kWidth; ++x) layer[kRow * kWidth + x] = kTerrain;
  dirty[kRow] = 1;
  gForegroundLayer = layer.data();
  gForegroundRowDirty = dirty.data();
  gForegroundPitch = kWidth;
  gForegroundHeight = kHeight;
  int32_t tall = AddImageResource("Tall", 10, 40, kRed);
  int32_t low = AddImageResource("Low", 10, 40, kBlue);
  // Airborne-class objects (a second image puts them in the last band) whose
  // ground rows lie above and below the terrain row.
  gResources[tall].companionImage = FlatImage(10, 40, kRed);
  gResources[low].companionImage = FlatImage(10, 40, kBlue);
  int32_t behind = AddDrawnObject(tall, 30, kRow - 5);
  int32_t front = AddDrawnObject(low, 90, kRow + 5);
  gObjects[behind].companionRef = gObjects[front].companionRef = IMAGE_REF_COMPANION;
  DrawFrame();
  EXPECT_EQ(At(30, kRow), kTerrain) << "the object whose ground row is above the terrain row lies under it";
  EXPECT_EQ(At(90, kRow), kBlue) << "the object standing in front covers the terrain";
  EXPECT_EQ(At(10, kRow), kTerrain);
  EXPECT_EQ(layer[kRow * kWidth + 10], 0) << "copied pixels leave the layer";
  EXPECT_EQ(dirty[kRow], 0);
  // A layer laid out for another target size is left alone rather than read past.
  dirty[kRow] = 1;
  // The first frame consumed this pixel and the row's flag, so both are set again before the
  // refusal of a short layer can be tested.
  layer[kRow * kWidth + 10] = kTerrain | 0x8000;
  gForegroundHeight = kHeight / 2;
  DrawFrame();
  EXPECT_EQ(dirty[kRow], 1) << "a layer shorter than the target is not laid";
  gForegroundHeight = kHeight;
  DrawFrame();
  EXPECT_EQ(At(10, kRow), kTerrain) << "bit 15 marks the layer's pixels and is not drawn";
  // The layer and its flags are locals of this test, so the globals must stop pointing at them
  // before it ends. The fixture's SetUp clears the two pointers but not the pitch and height.
  gForegroundLayer = nullptr;
  gForegroundRowDirty = nullptr;
  gForegroundPitch = gForegroundHeight = 0;
}

// Sends the three kinds of graphic through one pass on the software path, all on row 70 and far
// enough apart to be checked separately. The model also needs the depth buffer, which is on for
// this test only and switched off at the end.
TEST_F(WorldObjects, AnImageAnAnimationAndAModelInOneFrame) {
  ScratchFolder folder;
  std::string error;
  ASSERT_TRUE(WriteSampleModels(folder.Path(""), &error)) << error;
  ResetModelStoreForTest();
  int32_t slot = LoadModel("data\\models\\tank.BSE", 2.0f, 0, 0);
  ASSERT_GE(slot, 0) << gModelLoadError;
  gModelSlots[slot].shadowImage = -1;
  gShadowsLoaded = 1;
  gRetransformModels = 1;
  SetZBufferEnabled(1);
  ResetFrameDepth();

  int32_t still = AddImageResource("Still", 20, 20, kYellow);
  int32_t anim = AddResource("Anim");
  std::vector<uint8_t> block = MakeSpriteAnimation({MakeFlatFrame(16, 16, kGreen, kGreen)}, SpriteStorage::Plain);
  gResources[anim].graphicWord = GRAPHIC_2DANIM;
  // The image pointer leads to a whole animation block rather than to plain pixels, and the sizes
  // stay zero because the drawn width of 16 comes from the frame inside. The block is local, so it
  // must live until the frame has been drawn.
  gResources[anim].image = ImageRecord{reinterpret_cast<uint16_t*>(block.data()), 0, 0, 0, 0, 0, 0};
  gResources[anim].objZoom = 1.0f;
  int32_t model = AddResource("Tank");
  // The graphic word carries the kind of graphic and the model slot together, so the slot must be
  // loaded before the resource can name it.
  gResources[model].graphicWord = GRAPHIC_3D | static_cast<uint32_t>(slot);
  gResources[model].objZoom = 1.0f;

  int32_t m = AddDrawnObject(model, 120, 70);
  int32_t s = AddDrawnObject(still, 30, 70);
  int32_t a = AddDrawnObject(anim, 75, 70);
  gObjects[a].frame = 0;
  // Taken just before the frame, so the later comparison shows the layers this one frame used.
  const int32_t layersBefore = gDepthLayersTaken;
  DrawFrame();

  EXPECT_EQ(At(30, 70), kYellow);
  EXPECT_EQ(At(75, 70), kGreen);
  int32_t modelPixels = 0;
  // The still ends at about column 40 and the animation at about 83, so from column 100 on a
  // changed pixel belongs to the model.
  for (int32_t y = 40; y < kHeight; ++y)
    for (int32_t x = 100; x < kWidth; ++x) modelPixels += At(x, y) != kGround;
  EXPECT_GT(modelPixels, 100) << "the tank's faces reach the picture";
  EXPECT_EQ(gObjects[a].animDone, 1) << "a one-frame animation has drawn its last frame";
  EXPECT_EQ(gObjects[a].drawnWidth, 16);
  EXPECT_EQ(gObjects[s].drawnWidth, 20);
  EXPECT_EQ(gObjects[m].screenCellX, 120);
  EXPECT_GT(gObjects[m].drawnWidth, 4) << "the model's extent is its screen box";
  EXPECT_GT(gDepthLayersTaken, layersBefore) << "the model takes a depth layer";

  SetZBufferEnabled(0);
  ResetFrameDepth();
  gRetransformModels = 0;
  ResetModelStoreForTest();
}

// A link has no picture or place of its own while drawn. Its image comes from the parent
// resource's link images, its place from the object that carries it, and its heading and tilts are
// copied from that object under the conditions tested here.
TEST_F(WorldObjects, LinksFollowTheirObjectsHeadingUnlessTheyTurnThemselves) {
  int32_t res = AddImageResource("Hull", 10, 10, kRed);
  int32_t turretRes = AddImageResource("Turret", 4, 4, kGreen);
  gResources[res].linkAnimations[0] = FlatImage(4, 4, kGreen);
  int32_t hull = AddDrawnObject(res, 60, 60);
  // Placed at the map's origin on purpose: green near (63, 60) then shows that the position was
  // taken from the hull.
  int32_t turret = AddDrawnObject(turretRes, 0, 0);
  gObjects[turret].linkParentResource = res;
  gObjects[turret].imageRef = LinkImageRef(0);
  gObjects[hull].linkCount = 1;
  gObjects[hull].links[0] = turret;
  gObjects[hull].drawHeading = 700;
  gPlacements[hull].heading = 700;
  gObjects[hull].drawPitch = 30;
  gObjects[turret].velocityX = 3.0f;  // the link sits 3 units ahead
  gObjects[turret].resourceIndex = -1;  // a link sub-object has no resource of its own
  DrawFrame();
  EXPECT_EQ(gObjects[turret].drawHeading, 700);
  EXPECT_EQ(gPlacements[turret].heading, 700);
  EXPECT_EQ(gObjects[turret].drawPitch, 30) << "tilts too while not firing";
  EXPECT_EQ(At(63, 60), kGreen) << "the link is drawn over its object at its offset";

  // The turret still holds 700 and 30 from the first frame. The hull now gets other values, so an
  // unchanged turret proves that nothing was copied. The heading is held back by the turning link
  // and the pitch by the running animation timer, two separate conditions.
  gResources[res].rotateLink = 256;
  gObjects[hull].drawHeading = 1200;
  gObjects[hull].animationTimer = 5;
  gObjects[hull].drawPitch = 90;
  DrawFrame();
  EXPECT_EQ(gObjects[turret].drawHeading, 700) << "a turning link keeps its own heading";
  EXPECT_EQ(gObjects[turret].drawPitch, 30) << "a firing object's tilts are not copied";
}

// A full turn is 4096 heading units, so four images take 1024 each and the index is rounded down:
// 1023 still gives image 0 and 1024 gives image 1. Headings wrap in both directions: 5120 acts as
// 1024, and -1 as 4095, which gives image 3.
TEST_F(WorldObjects, DirectionalImagesPickTheirImageByHeading) {
  int32_t res = AddImageResource("Arrowed", 8, 8, kRed);
  ResourceRecord& r = gResources[res];
  r.directionCount = 4;
  const uint16_t colours[4] = {kRed, kGreen, kBlue, kYellow};
  for (int32_t d = 0; d < 4; ++d) r.directionImages[d] = FlatImage(8, 8, colours[d]);
  int32_t obj = AddDrawnObject(res, 40, 40);
  const int32_t headings[] = {0, 1023, 1024, 2100, 3100, 4096 + 1024, -1};
  const uint16_t expected[] = {kRed, kRed, kGreen, kBlue, kYellow, kGreen, kYellow};
  for (size_t i = 0; i < sizeof headings / sizeof headings[0]; ++i) {
    gObjects[obj].drawHeading = headings[i];
    DrawFrame();
    EXPECT_EQ(At(40, 40), expected[i]) << "heading " << headings[i];
  }
  // The last heading was -1, which drew yellow, so red can only come from the resource's plain
  // image.
  r.directionCount = 9;  // out of range from a file: drawn as a plain image
  DrawFrame();
  EXPECT_EQ(At(40, 40), kRed);
}

// The attached field tells an object whether its light is still there. A negative value means the
// light has expired, and drawing then clears the object's index; otherwise drawing sets the field
// to 1 and the index stays.
TEST_F(WorldObjects, AnExpiredAttachedLightIsDroppedByItsObject) {
  int32_t res = AddImageResource("Lamp", 4, 4, kRed);
  int32_t obj = AddDrawnObject(res, 40, 40);
  int32_t slot = AddLight(40, 40, LIGHT_STEADY, 100, 100, 100, 20, 0);
  gObjects[obj].lightIndex = slot;
  gLights[slot].attached = -1;
  DrawFrame();
  EXPECT_EQ(gObjects[obj].lightIndex, 0);
  int32_t lit = AddLight(40, 40, LIGHT_STEADY, 100, 100, 100, 20, 0);
  gObjects[obj].lightIndex = lit;
  gLights[lit].attached = 0;
  DrawFrame();
  EXPECT_EQ(gObjects[obj].lightIndex, lit);
  EXPECT_EQ(gLights[lit].attached, 1) << "drawn with its object";
}

// A keyframe-animated model is posed from its type's key frames (the
// 3DSFRAMES block, not the model's own) at the object's frame counter before
// each draw: the sequence's tween steps interpolate between frames, and the
// last frame blends toward the sequence's loop frame.
TEST_F(WorldObjects, AnAnimatedModelIsPosedFromItsTypesKeyFrames) {
  ScratchFolder folder;
  WriteTestModel(folder.Path("data/models/spin.BSE"), true);
  ResetModelStoreForTest();
  const int32_t slot = LoadModel("data\\models\\spin.BSE", 2.0f, 0, 0);
  ASSERT_GE(slot, 0) << gModelLoadError;
  gModelSlots[slot].shadowImage = -1;
  gShadowsLoaded = 1;
  const int32_t vertices = gModelSlots[slot].mesh.vertexCount;
  // The handle is the block's index plus one, which leaves 0 free to mean that loading failed.
  const uint32_t handle = LoadModelKeyframes("data\\models\\spin.BSE", slot, 2);
  ASSERT_NE(handle, 0u);
  // The type's frames: frame 0 the model, frame 1 three times its size (the
  // model's own frame 1 is twice its size).
  float* keys = gKeyframeBlocks[handle - 1].keys;
  std::vector<float> base(keys, keys + vertices * 3);
  for (int32_t i = 0; i < vertices * 3; ++i) keys[vertices * 3 + i] = base[i] * 3.0f;
  const int32_t type = AddResource("Spinner");
  ResourceRecord& r = gResources[type];
  r.graphicWord = GRAPHIC_3D | static_cast<uint32_t>(slot);
  r.objZoom = 1.0f;
  r.animatedModel = 1;
  r.animFrames[0] = handle;
  r.frameCount = 2;
  const int32_t obj = AddDrawnObject(type, 80, 70);
  struct Case {
    int32_t tween, ticks;
    float factor;
  };
  // With no tween steps the counter is the frame; with one, a frame lasts two
  // counts and the second lies halfway to the next frame; frame 1 (the last)
  // blends toward the loop frame, 1 itself.
  const Case cases[] = {{0, 0, 1.0f}, {0, 1, 3.0f}, {1, 0, 1.0f}, {1, 1, 2.0f}, {1, 2, 3.0f}, {1, 3, 3.0f}};
  for (const Case& c : cases) {
    // Every sequence gets the same values, so the case does not depend on which one the object's
    // row selects.
    for (AnimationSequence& s : r.sequences) s = AnimationSequence{1, 1, c.tween};
    gObjects[obj].animationTicks = c.ticks;
    gObjects[obj].animationRow = 0;
    gObjects[obj].blendRow = 0;
    DrawFrame();
    // Posing writes into the slot's own mesh, which every object of that model shares. The
    // vertices therefore show the pose of the last object drawn, here the only one.
    const float* v = gModelSlots[slot].mesh.vertices;
    for (int32_t i = 0; i < vertices * 3; ++i)
      ASSERT_NEAR(v[i], base[i] * c.factor, 1e-3f) << "tween " << c.tween << ", counter " << c.ticks << ", value " << i;
    EXPECT_EQ(gModelSlots[slot].tweenSteps, c.tween);
    EXPECT_EQ(gObjects[obj].drawnAnimationTicks, c.ticks);
  }
  ResetModelStoreForTest();
}

// On the hardware path a night mission's models are queued darkened: the
// night tint takes 0.6 from red, 0.4 from green and 0.1 from blue, and only
// while the model is drawn.
TEST_F(WorldObjects, ANightMissionsModelsAreQueuedNightTinted) {
  ScratchFolder folder;
  std::string error;
  ASSERT_TRUE(WriteSampleModels(folder.Path(""), &error)) << error;
  ResetModelStoreForTest();
  const int32_t slot = LoadModel("data\\models\\depot.BSE", 2.0f, 0, 0);
  ASSERT_GE(slot, 0) << gModelLoadError;
  gModelSlots[slot].shadowImage = -1;
  gShadowsLoaded = 1;
  const int32_t type = AddResource("Depot");
  gResources[type].graphicWord = GRAPHIC_3D | static_cast<uint32_t>(slot);
  gResources[type].objZoom = 1.0f;
  AddDrawnObject(type, 80, 70);
  const int32_t savedHardware = gHardware3D, savedNight = gNightMission;
  // Draws one frame into an emptied queue and adds up each channel over three vertices per
  // triangle. The shift runs 16, 8, 0, so sums[0] is red, sums[1] green and sums[2] blue.
  auto channelSums = [&](int32_t night, int64_t sums[3]) {
    gHardware3D = 1;
    gNightMission = night;
    gRetransformModels = 1;
    ResetTriangleQueue();
    DrawFrame();
    const int32_t n = QueuedTriangleCount();
    sums[0] = sums[1] = sums[2] = 0;
    for (int32_t v = 0; v < n * 3; ++v)
      for (int32_t ch = 0; ch < 3; ++ch) sums[ch] += (gQueueVertices[v].diffuse >> (16 - 8 * ch)) & 0xFF;
    return n;
  };
  int64_t day[3], night[3];
  const int32_t dayCount = channelSums(0, day);
  const int32_t nightCount = channelSums(1, night);
  EXPECT_EQ(gNightTint, 0) << "the tint lasts only while a model is drawn";
  // The globals go back before the assertions, because a failing ASSERT leaves the test at once
  // and would skip anything after it.
  gHardware3D = savedHardware;
  gNightMission = savedNight;
  gRetransformModels = 0;
  ResetTriangleQueue();
  ASSERT_GT(dayCount, 0);
  ASSERT_EQ(nightCount, dayCount);
  EXPECT_LT(night[0], day[0] * 6 / 10) << "red loses most";
  EXPECT_LT(night[1], day[1] * 9 / 10) << "green loses some";
  EXPECT_GT(night[2], night[0]) << "blue keeps the most";
  ResetModelStoreForTest();
}

// With an empty object table the pass returns before it handles the marker and placement requests,
// so they stay pending. One object is enough for the next frame to consume both and set them to 0.
TEST_F(WorldObjects, NothingIsDrawnWithoutObjects) {
  gShowDeployMarker = 1;
  gPlacementState = 2;
  DrawFrame();
  EXPECT_EQ(gShowDeployMarker, 1) << "not even the one-frame requests are looked at";
  AddDrawnObject(AddImageResource("Thing", 4, 4, kRed), 10, 10);
  DrawFrame();
  EXPECT_EQ(gShowDeployMarker, 0);
  EXPECT_EQ(gPlacementState, 0);
}

}  // namespace
