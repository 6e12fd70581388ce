/*
 * Defines the model slot table and frees the buffers a mesh owns, nulling each pointer so that
 * later null checks see the mesh as empty.
 */
#include "render/model_records.h"

#include "platform/memory.h"

// Static storage starts zeroed, so inUse is 0 and every slot is free before the first load.
ModelSlot gModelSlots[MODEL_SLOTS];

void FreeMeshBuffers(MeshRecord* mesh) {
  if (mesh == nullptr) return;
  FreeMemory(mesh->vertices);
  FreeMemory(mesh->polygons);
  FreeMemory(mesh->vertexNormals);
  FreeMemory(mesh->faceNormals);
  FreeMemory(mesh->colours);
  FreeMemory(mesh->uvs);
  FreeMemory(mesh->polygonFlags);
  FreeMemory(mesh->animatedUvs);
  FreeMemory(mesh->transformed);
  FreeMemory(mesh->turnedFaceNormals);
  FreeMemory(mesh->turnedVertexNormals);
  // FreeMemory leaves a pointer it does not know alone; a mesh must not keep one.
  mesh->vertices = nullptr;
  mesh->polygons = nullptr;
  mesh->vertexNormals = nullptr;
  mesh->faceNormals = nullptr;
  mesh->colours = nullptr;
  mesh->uvs = nullptr;
  mesh->polygonFlags = nullptr;
  mesh->animatedUvs = nullptr;
  mesh->transformed = nullptr;
  mesh->turnedFaceNormals = nullptr;
  mesh->turnedVertexNormals = nullptr;
}
