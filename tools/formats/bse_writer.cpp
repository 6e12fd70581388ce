/*
 * Serialises a model held in memory into one byte buffer, chunk after chunk, and hands it to the
 * file writer. The vectors go out as they stand, so for a well-formed file their lengths must
 * agree with the header's counts.
 */
#include "bse_writer.h"

#include "image_writers.h"
#include "platform/files/byte_writer.h"

namespace {

// Four characters go out, without the terminator, so a tag must not be shorter.
void PutTag(ByteWriter& out, const char* tag) { out.Bytes(tag, 4); }

void PutFloats(ByteWriter& out, const std::vector<float>& values) {
  for (float f : values) out.F32(f);
}

}  // namespace

std::vector<uint8_t> MakeBseFile(const BseModel& model, const BseWriteOptions& options) {
  const uint32_t p = model.PolygonCount();
  std::vector<uint8_t> bytes;
  ByteWriter out(&bytes);
  PutTag(out, "BSE1");
  out.U32(options.polygonCount != ~0u ? options.polygonCount : p);
  out.U32(options.vertexCount != ~0u ? options.vertexCount : model.VertexCount());
  out.U32(model.frameCount);
  PutTag(out, options.vertexTag);
  PutFloats(out, model.vertices);
  PutTag(out, "POLY");
  for (int32_t word : model.polygons) out.I32(word);
  PutTag(out, "COLR");
  if (model.colours.empty()) {
    // Nine bytes for each polygon, without padding: 3 polygons give 27 bytes and the next tag
    // follows directly.
    for (uint32_t i = 0; i < p * 9; ++i) out.U8(0xFF);
  } else {
    out.Bytes(model.colours.data(), model.colours.size());
  }
  PutTag(out, "UVS0");
  PutFloats(out, model.uvs);
  PutTag(out, "FLAG");
  for (uint32_t f : model.flags) out.U32(f);
  // The frame count decides this chunk, whereas AUVS below depends on its vector having contents.
  if (model.frameCount != 0) {
    PutTag(out, "FRMS");
    PutFloats(out, model.keyframes);
  }
  if (options.writeScale) {
    PutTag(out, "SCAL");
    out.F32(model.scale);
  }
  if (!model.animatedUvs.empty()) {
    PutTag(out, "AUVS");
    PutFloats(out, model.animatedUvs);
  }
  return bytes;
}

bool WriteBseFile(const std::string& path, const BseModel& model, std::string* error) {
  return WriteFileBytes(path, MakeBseFile(model), error);
}
