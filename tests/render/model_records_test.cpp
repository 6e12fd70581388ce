/*
 * Checks the ownership and validity rules of three small stores: a mesh's buffers, the texture key
 * table and the model slots. The mesh test compares the allocator's in-use total before and after
 * a free, so a leaked buffer or a wrongly freed texture shows as a difference. The key and slot
 * tests work on global tables, so each one clears its table on entry and again on exit to stay
 * independent of test order.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/memory.h"
#include "render/model_lines.h"
#include "render/model_records.h"
#include "render/texture_keys.h"

namespace {

// Blocks come from the tracked allocator because FreeMeshBuffers hands them back to it and
// GetMemoryInUse counts them.
template <typename T>
T* Block(int32_t count) {
  return static_cast<T*>(AllocateZeroedMemory(static_cast<uint32_t>(count * sizeof(T))));
}

TEST(ModelRecords, FreeMeshBuffersFreesWhatTheMeshOwnsAndLeavesTheTexture) {
  uint16_t* texture = Block<uint16_t>(128 * 4);
  // Read after the texture is allocated and before any mesh buffer is, so returning to this figure
  // means the owned buffers went and the texture stayed.
  uint32_t inUseBefore = GetMemoryInUse();
  MeshRecord mesh{};
  mesh.polygonCount = 2;
  mesh.vertexCount = 4;
  mesh.vertices = Block<float>(12);
  mesh.vertexNormals = Block<float>(12);
  mesh.transformed = Block<float>(12);
  mesh.turnedVertexNormals = Block<float>(12);
  mesh.polygons = Block<MeshPolygon>(2);
  mesh.faceNormals = Block<float>(6);
  mesh.turnedFaceNormals = Block<float>(6);
  mesh.colours = Block<uint8_t>(2 * MESH_COLOUR_BYTES);
  mesh.uvs = Block<float>(2 * MESH_UV_FLOATS);
  mesh.polygonFlags = Block<uint32_t>(2);
  // Three frames of UVs for both polygons, laid end to end in a single block.
  mesh.animatedUvs = Block<float>(3 * 2 * MESH_UV_FLOATS);
  mesh.texturePixels = texture;
  mesh.textureWidth = 128;
  mesh.textureHeight = 4;
  FreeMeshBuffers(&mesh);
  EXPECT_EQ(GetMemoryInUse(), inUseBefore);
  const void* owned[] = {mesh.vertices, mesh.vertexNormals, mesh.transformed, mesh.turnedVertexNormals,
                         mesh.polygons, mesh.faceNormals, mesh.turnedFaceNormals, mesh.colours,
                         mesh.uvs, mesh.polygonFlags, mesh.animatedUvs};
  for (const void* p : owned) EXPECT_EQ(p, nullptr);
  EXPECT_EQ(mesh.texturePixels, texture);
  EXPECT_EQ(mesh.polygonCount, 2);
  EXPECT_EQ(mesh.vertexCount, 4);
  EXPECT_EQ(mesh.textureHeight, 4);
  texture[128 * 4 - 1] = 7;  // still a live block (ASan)
  // A mesh with nothing set, or freed twice, is left as it is.
  FreeMeshBuffers(&mesh);
  FreeMeshBuffers(nullptr);
  FreeMemory(texture);
}

TEST(TextureKeys, AReleasedKeyNeverFindsTheNextImageOfItsEntry) {
  ReleaseAllTextureKeys();
  uint16_t a[128 * 2] = {}, b[128 * 3] = {};
  uint32_t keyA = RegisterTextureKey(a, 128, 2);
  ASSERT_NE(keyA, 0u);
  const TextureKeyEntry* e = LookUpTextureKey(keyA);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->pixels, a);
  EXPECT_EQ(e->rowLength, 128);
  EXPECT_EQ(e->height, 2);
  ReleaseTextureKey(keyA);
  EXPECT_EQ(LookUpTextureKey(keyA), nullptr);
  uint32_t keyB = RegisterTextureKey(b, 128, 3);  // takes the same entry
  ASSERT_NE(keyB, 0u);
  // The entry is reused but the key must differ, otherwise a holder of keyA would draw b's pixels.
  EXPECT_NE(keyB, keyA);
  EXPECT_EQ(LookUpTextureKey(keyA), nullptr);
  ASSERT_NE(LookUpTextureKey(keyB), nullptr);
  EXPECT_EQ(LookUpTextureKey(keyB)->pixels, b);
  ReleaseTextureKey(keyA);  // a stale key releases nothing
  EXPECT_NE(LookUpTextureKey(keyB), nullptr);
  EXPECT_EQ(LookUpTextureKey(0), nullptr);
  // Zero is what a failed registration returns, so it must find nothing, and neither may a key
  // with every bit set.
  EXPECT_EQ(LookUpTextureKey(0xFFFFFFFFu), nullptr);
  EXPECT_EQ(RegisterTextureKey(nullptr, 128, 2), 0u);
  EXPECT_EQ(RegisterTextureKey(a, 0, 2), 0u);
  EXPECT_EQ(RegisterTextureKey(a, 128, -1), 0u);
  ReleaseAllTextureKeys();
  EXPECT_EQ(LookUpTextureKey(keyB), nullptr);
}

TEST(TextureKeys, AFullTableAnswersZero) {
  ReleaseAllTextureKeys();
  uint16_t texel = 1;
  // The same texel is registered each time, so this also shows that a repeated image takes a new
  // entry instead of sharing one.
  for (int32_t i = 0; i < TEXTURE_KEY_SLOTS; ++i) ASSERT_NE(RegisterTextureKey(&texel, 1, 1), 0u);
  EXPECT_EQ(RegisterTextureKey(&texel, 1, 1), 0u);
  ReleaseAllTextureKeys();
}

TEST(ModelLines, SettersWriteTheSlotAndIgnoreFreeOrOutsideSlots) {
  std::memset(gModelSlots, 0, sizeof gModelSlots);
  gModelSlots[3].inUse = 1;
  ModelLineValues values = {LIGHT_VERTEX, {0.5f, 0.25f, 2.0f}, {100.0f, 200.0f, 300.0f}, 7};
  // -1 and MODEL_SLOTS lie just outside the array, 2 is free and 3 is in use, so only slot 3 may
  // change.
  for (int32_t slot : {-1, 2, 3, MODEL_SLOTS}) {
    SetModelLineValues(slot, values);
    SetModelShadowTolerance(slot, 12.5f);
    SetModelActionValue(slot, 6);
    SetModelTweenSteps(slot, 4);
  }
  const ModelSlot& m = gModelSlots[3];
  EXPECT_EQ(m.lightType, LIGHT_VERTEX);
  EXPECT_FLOAT_EQ(m.lightColour[1], 0.25f);
  EXPECT_FLOAT_EQ(m.lightDivisors[2], 300.0f);
  EXPECT_EQ(m.shadowImage, 7);
  EXPECT_FLOAT_EQ(m.shadowTolerance, 12.5f);
  EXPECT_EQ(m.actionValue, 6);
  EXPECT_EQ(m.tweenSteps, 4);
  EXPECT_EQ(gModelSlots[2].lightType, 0);
  EXPECT_EQ(gModelSlots[2].actionValue, 0);
  // Clearing the slots outright loses no memory here, since slot 3 was never given mesh buffers.
  std::memset(gModelSlots, 0, sizeof gModelSlots);
}

}  // namespace
