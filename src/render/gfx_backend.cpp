/*
 * Binds the device table to the OpenGL layer, so calls through gGfx3dBackend reach it until the
 * pointer is changed.
 */
#include "render/gfx_backend.h"

#include "render/triangle_queue.h"

namespace {

void UploadVertices(const QueueVertex* vertices, int32_t count) { OsGfxUploadVertices(vertices, count); }

}  // namespace

// Entries go by position and must follow the member order of Gfx3dBackend.
const Gfx3dBackend gOpenGlBackend = {OsGfxOpen,          OsGfxClose,   OsGfxCreateTexture, OsGfxUploadTexture,
                                     OsGfxDeleteTexture, OsGfxUploadDepth, OsGfxSetState,  OsGfxSetClip,
                                     OsGfxBindTexture,   UploadVertices, OsGfxDrawTriangles};
const Gfx3dBackend* gGfx3dBackend = &gOpenGlBackend;
