/*
 * Builds source model files in memory, as bytes or text; nothing here touches the disk. The Make*
 * functions write out a model struct in the order its arrays hold, with indices as given. The
 * *FromBse functions fill those structs by running a reader's steps backwards: they divide by the
 * scale and undo rotations, flips and corner order. A LightWave model needs both LwobFromBse and
 * UvFromBse, whose polygons and corners must stay in the same order.
 */
#include "source_model_writers.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <tuple>

#include "platform/angles.h"

namespace {

void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
  for (int32_t shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
void PutBig16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}
void PutBigFloat(std::vector<uint8_t>& out, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  PutBig32(out, bits);
}
// Writes the low `bytes` bytes of v and drops the rest. bytes must be 4 at most, since a shift by
// 32 is undefined.
void PutLittle(std::vector<uint8_t>& out, uint32_t v, int32_t bytes) {
  for (int32_t i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutLittleFloat(std::vector<uint8_t>& out, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  PutLittle(out, bits, 4);
}

// A float that reads back bit for bit.
std::string Num(float f) {
  char text[32];
  // Nine significant digits are enough to tell any two floats apart: 0.1f becomes 0.100000001. The
  // longest result is well below 32 characters.
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(f));
  return text;
}

Matrix3 Rotation(int32_t axis, int32_t angle) {
  Matrix3 m;
  GetRotationMatrix(&m, axis, angle);
  return m;
}

Matrix3 Product(std::initializer_list<Matrix3> factors) {
  // The list must not be empty, since its first matrix seeds the product. Order matters, because
  // rotations about different axes do not commute.
  Matrix3 out = *factors.begin();
  for (auto it = factors.begin() + 1; it != factors.end(); ++it) MultiplyMatrixInPlace(&out, *it);
  return out;
}

// A transpose is the inverse only of a pure rotation, which is why callers divide by the scale
// apart from the matrix. m is a copy, so the argument stays as it was.
Matrix3 Inverse(Matrix3 m) {
  TransposeMatrix(&m);
  return m;
}

void Apply(const Matrix3& m, float* p) { RotateVector(m, &p[0], &p[1], &p[2]); }

}  // namespace

std::vector<uint8_t> IffChunk(const char* tag, const std::vector<uint8_t>& payload) {
  std::vector<uint8_t> out(tag, tag + 4);
  // The size leaves out both header and pad byte. Payloads of 5 and 6 bytes both make chunks of
  // 14, with sizes 5 and 6.
  PutBig32(out, static_cast<uint32_t>(payload.size()));
  out.insert(out.end(), payload.begin(), payload.end());
  if (payload.size() % 2 != 0) out.push_back(0);
  return out;
}

std::vector<uint8_t> MakeLwobFile(const LwobModel& model) {
  // The one surface name, with its closing zero and a second zero to reach an even length. Surface
  // number 1 in POLS refers to it, as LightWave counts surfaces from 1.
  std::vector<uint8_t> surfaces = {'B', 'o', 'd', 'y', 0, 0};
  std::vector<uint8_t> points;
  for (float f : model.points) PutBigFloat(points, f);
  std::vector<uint8_t> polygons;
  for (size_t i = 0; i < model.polygons.size(); ++i) {
    PutBig16(polygons, static_cast<uint16_t>(model.polygons[i].size()));
    for (uint16_t index : model.polygons[i]) PutBig16(polygons, index);
    PutBig16(polygons, static_cast<uint16_t>(i < model.surfaces.size() ? model.surfaces[i] : 1));
  }
  std::vector<uint8_t> body(model.formType.begin(), model.formType.end());
  // The form type must fill exactly four bytes: a shorter one is padded with spaces, a longer one
  // is cut.
  body.resize(4, ' ');
  for (const auto& chunk : {IffChunk("SRFS", surfaces), IffChunk("PNTS", points), IffChunk("POLS", polygons)})
    body.insert(body.end(), chunk.begin(), chunk.end());
  std::vector<uint8_t> out = {'F', 'O', 'R', 'M'};
  PutBig32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

std::string MakeUvFile(const std::vector<UvPolygon>& polygons) {
  std::string out = "POLY_COUNT " + std::to_string(polygons.size()) + "\nVERT_PER_POLY 3\n";
  for (size_t i = 0; i < polygons.size(); ++i) {
    out += "POLY " + std::to_string(i) + "\n";
    for (int32_t c = 0; c < 3; ++c) {
      out += "VERT " + std::to_string(c) + "\n";
      out += "VERT_CUV 0 " + Num(polygons[i].uv[c][0]) + " " + Num(polygons[i].uv[c][1]) + "\n";
    }
    // Translucency travels as an extra VERT_CUV line numbered 1 under the last corner; an opaque
    // polygon has none.
    if (polygons[i].translucent) out += "VERT_CUV 1 0 0\n";
  }
  return out;
}

std::string MakeAseFile(const AseScene& scene) {
  std::string o = "*3DSMAX_ASCIIEXPORT\t200\n*COMMENT \"dovrak sample scene\"\n*SCENE {\n\t*SCENE_FIRSTFRAME 0\n"
                  "\t*SCENE_LASTFRAME 100\n\t*SCENE_TICKSPERFRAME 160\n}\n";
  if (!scene.submaterials.empty()) {
    o += "*MATERIAL_LIST {\n\t*MATERIAL_COUNT 1\n\t*MATERIAL 0 {\n\t\t*MATERIAL_NAME \"Multi\"\n"
         "\t\t*MATERIAL_CLASS \"Multi/Sub-Object\"\n\t\t*NUMSUBMTLS " +
         std::to_string(scene.submaterials.size()) + "\n";
    for (size_t i = 0; i < scene.submaterials.size(); ++i) {
      const AseSubmaterial& m = scene.submaterials[i];
      o += "\t\t*SUBMATERIAL " + std::to_string(i) + " {\n\t\t\t*MATERIAL_NAME \"Sub" + std::to_string(i) +
           "\"\n\t\t\t*MATERIAL_SHINE 0.1000\n\t\t\t*MATERIAL_TRANSPARENCY " + Num(m.transparency) +
           "\n\t\t\t*MATERIAL_SELFILLUM " + Num(m.selfIllumination) + "\n";
      if (!m.bitmap.empty())
        o += "\t\t\t*MAP_DIFFUSE {\n\t\t\t\t*MAP_NAME \"Map\"\n\t\t\t\t*BITMAP \"C:\\art\\" + m.bitmap +
             "\"\n\t\t\t\t*BITMAP_FILTER Pyramidal\n\t\t\t}\n";
      o += "\t\t}\n";
    }
    o += "\t}\n}\n";
  }
  for (const AseObject& ob : scene.objects) {
    const size_t v = ob.vertices.size() / 3, f = ob.faces.size() / 3;
    o += "*GEOMOBJECT {\n\t*NODE_NAME \"" + ob.name + "\"\n\t*NODE_TM {\n\t\t*NODE_NAME \"" + ob.name +
         "\"\n\t\t*TM_ROW0 1.0000\t0.0000\t0.0000\n\t\t*TM_SCALEAXISANG 0.0000\n\t}\n";
    o += "\t*MESH {\n\t\t*TIMEVALUE 0\n\t\t*MESH_NUMVERTEX " + std::to_string(v) + "\n\t\t*MESH_NUMFACES " +
         std::to_string(f) + "\n\t\t*MESH_VERTEX_LIST {\n";
    for (size_t i = 0; i < v; ++i)
      o += "\t\t\t*MESH_VERTEX " + std::to_string(i) + "\t" + Num(ob.vertices[i * 3]) + "\t" +
           Num(ob.vertices[i * 3 + 1]) + "\t" + Num(ob.vertices[i * 3 + 2]) + "\n";
    o += "\t\t}\n\t\t*MESH_FACE_LIST {\n";
    for (size_t i = 0; i < f; ++i) {
      o += "\t\t\t*MESH_FACE " + std::to_string(i) + ":    A: " + std::to_string(ob.faces[i * 3]) +
           " B: " + std::to_string(ob.faces[i * 3 + 1]) + " C: " + std::to_string(ob.faces[i * 3 + 2]) +
           " AB:    1 BC:    1 CA:    1\t *MESH_SMOOTHING 1";
      // materials may be shorter than the face list; faces past its end get no id, just like those
      // with -1.
      if (i < ob.materials.size() && ob.materials[i] >= 0) o += " \t*MESH_MTLID " + std::to_string(ob.materials[i]);
      o += "\n";
    }
    o += "\t\t}\n";
    const size_t t = ob.textureVertices.size() / 3;
    // Texture faces depend on texture vertices being present: without any, both lists are left
    // out. The colour block below works the same way.
    if (t > 0) {
      o += "\t\t*MESH_NUMTVERTEX " + std::to_string(t) + "\n\t\t*MESH_TVERTLIST {\n";
      for (size_t i = 0; i < t; ++i)
        o += "\t\t\t*MESH_TVERT " + std::to_string(i) + "\t" + Num(ob.textureVertices[i * 3]) + "\t" +
             Num(ob.textureVertices[i * 3 + 1]) + "\t" + Num(ob.textureVertices[i * 3 + 2]) + "\n";
      o += "\t\t}\n\t\t*MESH_NUMTVFACES " + std::to_string(ob.textureFaces.size() / 3) + "\n\t\t*MESH_TFACELIST {\n";
      for (size_t i = 0; i < ob.textureFaces.size() / 3; ++i)
        o += "\t\t\t*MESH_TFACE " + std::to_string(i) + "\t" + std::to_string(ob.textureFaces[i * 3]) + "\t" +
             std::to_string(ob.textureFaces[i * 3 + 1]) + "\t" + std::to_string(ob.textureFaces[i * 3 + 2]) + "\n";
      o += "\t\t}\n";
    }
    const size_t c = ob.colourVertices.size() / 3;
    if (c > 0) {
      o += "\t\t*MESH_NUMCVERTEX " + std::to_string(c) + "\n\t\t*MESH_CVERTLIST {\n";
      for (size_t i = 0; i < c; ++i)
        o += "\t\t\t*MESH_VERTCOL " + std::to_string(i) + "\t" + Num(ob.colourVertices[i * 3]) + "\t" +
             Num(ob.colourVertices[i * 3 + 1]) + "\t" + Num(ob.colourVertices[i * 3 + 2]) + "\n";
      o += "\t\t}\n\t\t*MESH_NUMCVFACES " + std::to_string(ob.colourFaces.size() / 3) + "\n\t\t*MESH_CFACELIST {\n";
      for (size_t i = 0; i < ob.colourFaces.size() / 3; ++i)
        o += "\t\t\t*MESH_CFACE " + std::to_string(i) + "\t" + std::to_string(ob.colourFaces[i * 3]) + "\t" +
             std::to_string(ob.colourFaces[i * 3 + 1]) + "\t" + std::to_string(ob.colourFaces[i * 3 + 2]) + "\n";
      o += "\t\t}\n";
    }
    o += "\t\t*MESH_NORMALS {\n\t\t\t*MESH_FACENORMAL 0\t0.0000\t0.0000\t-1.0000\n"
         "\t\t\t\t*MESH_VERTEXNORMAL 0\t0.0000\t0.0000\t-1.0000\n\t\t}\n\t}\n";
    o += "\t*PROP_MOTIONBLUR 0\n\t*PROP_CASTSHADOW 1\n\t*PROP_RECVSHADOW 1\n\t*MATERIAL_REF 0\n";
    if (!ob.frames.empty()) {
      o += "\t*MESH_ANIMATION {\n";
      for (size_t k = 0; k < ob.frames.size(); ++k) {
        // Keyframe k sits at k * 160 ticks, one frame apart by the SCENE_TICKSPERFRAME in the
        // header: the third one is at 320. Each frame needs at least V x 3 floats, as the counts
        // come from the base mesh.
        o += "\t\t*MESH {\n\t\t\t*TIMEVALUE " + std::to_string(k * 160) + "\n\t\t\t*MESH_NUMVERTEX " +
             std::to_string(v) + "\n\t\t\t*MESH_NUMFACES " + std::to_string(f) + "\n\t\t\t*MESH_VERTEX_LIST {\n";
        for (size_t i = 0; i < v; ++i)
          o += "\t\t\t\t*MESH_VERTEX " + std::to_string(i) + "\t" + Num(ob.frames[k][i * 3]) + "\t" +
               Num(ob.frames[k][i * 3 + 1]) + "\t" + Num(ob.frames[k][i * 3 + 2]) + "\n";
        o += "\t\t\t}\n\t\t\t*MESH_FACE_LIST {\n";
        for (size_t i = 0; i < f; ++i)
          o += "\t\t\t\t*MESH_FACE " + std::to_string(i) + ":    A: " + std::to_string(ob.faces[i * 3]) +
               " B: " + std::to_string(ob.faces[i * 3 + 1]) + " C: " + std::to_string(ob.faces[i * 3 + 2]) + "\n";
        o += "\t\t\t}\n\t\t}\n";
      }
      o += "\t}\n";
    }
    o += "}\n";
  }
  return o;
}

std::vector<uint8_t> MakeKmdFile(const std::vector<KmdPolygon>& polygons, uint32_t countOverride) {
  std::vector<uint8_t> out;
  // The override changes the stated count alone; the polygons given are still written in full, so
  // a file can claim more or fewer than it holds.
  PutLittle(out, countOverride != ~0u ? countOverride : static_cast<uint32_t>(polygons.size()), 4);
  for (const KmdPolygon& p : polygons) {
    const size_t start = out.size();
    out.push_back(p.countAndStep);
    out.push_back(p.textured);
    // Pads the record to offset 50. From there u ends at 58, v at 66, a zero pair at 68, x, y and
    // z at 116, four 16-bit fields at 124 and the key at 128.
    out.resize(start + 50, 0);
    for (int16_t u : p.u) PutLittle(out, static_cast<uint16_t>(u), 2);
    for (int16_t v : p.v) PutLittle(out, static_cast<uint16_t>(v), 2);
    PutLittle(out, 0, 2);
    for (float x : p.x) PutLittleFloat(out, x);
    for (float y : p.y) PutLittleFloat(out, y);
    for (float z : p.z) PutLittleFloat(out, z);
    PutLittle(out, p.textureWidth, 2);
    PutLittle(out, p.textureHeight, 2);
    PutLittle(out, p.textureWidth, 2);
    PutLittle(out, 0, 2);
    PutLittle(out, 0, 4);  // the texture key: a pointer once, replaced by the reader
  }
  return out;
}

// The readers' vertex maps, undone: each reader turns a stored point into
// the mesh by rotations (and LightWave also by a flip of y); the twin stores
// the point that lands on the BSE vertex, divided by the BSE file's scale
// (the readers multiply by the slot's scale as the BSE reader rescales).
LwobModel LwobFromBse(const BseModel& model) {
  InitAngleMath();
  // The inverse of the reader's last turn. Each point below is scaled and has its y flipped first,
  // then goes through back and untip, the reverse of the reader's order; swapping the two would
  // give another point.
  const Matrix3 back =
      Inverse(Product({Rotation(AXIS_Y, 2048), Rotation(AXIS_Z, -1024)}));
  const Matrix3 untip = Inverse(Rotation(AXIS_X, -1024));
  LwobModel out;
  for (uint32_t i = 0; i < model.VertexCount(); ++i) {
    float p[3] = {model.vertices[i * 3] / model.scale, -model.vertices[i * 3 + 1] / model.scale,
                  model.vertices[i * 3 + 2] / model.scale};
    Apply(back, p);
    Apply(untip, p);
    out.points.insert(out.points.end(), {p[0], p[1], p[2]});
  }
  for (uint32_t i = 0; i < model.PolygonCount(); ++i) {
    // Corner words are offsets into the float array, three per vertex: a word of 9 means vertex 3.
    // The indices are cut to 16 bits, so a model must have at most 65536 vertices.
    const int32_t* w = &model.polygons[i * BSE_POLYGON_WORDS];
    // The reader reverses the winding.
    out.polygons.push_back({static_cast<uint16_t>(w[2] / 3), static_cast<uint16_t>(w[1] / 3),
                            static_cast<uint16_t>(w[0] / 3)});
    out.surfaces.push_back(1);
  }
  return out;
}

std::vector<UvPolygon> UvFromBse(const BseModel& model) {
  std::vector<UvPolygon> out;
  for (uint32_t i = 0; i < model.PolygonCount(); ++i) {
    UvPolygon p;
    // Six floats per polygon, a pair per corner. The reversal matches the winding LwobFromBse
    // writes: file corner 0 of polygon 0 takes floats 4 and 5.
    for (int32_t c = 0; c < 3; ++c) {
      // File corner c is mesh corner 2 - c.
      p.uv[c][0] = model.uvs[i * 6 + (2 - c) * 2];
      p.uv[c][1] = model.uvs[i * 6 + (2 - c) * 2 + 1];
    }
    p.translucent = i < model.flags.size() && (model.flags[i] & 0x02) != 0;
    out.push_back(p);
  }
  return out;
}

AseScene AseFromBse(const BseModel& model, const std::string& objectName, const std::string& bitmap) {
  InitAngleMath();
  const Matrix3 forward = Product({Rotation(AXIS_X, 1024), Rotation(AXIS_Y, -1024)});
  const Matrix3 turn = Product({Rotation(AXIS_X, -1024), Rotation(AXIS_Y, 2048), Rotation(AXIS_Z, -1024)});
  const Matrix3 back = Inverse(Product({forward, turn}));
  auto unmap = [&](const float* w, float* p) {
    p[0] = w[0] / model.scale;
    p[1] = w[1] / model.scale;
    p[2] = w[2] / model.scale;
    Apply(back, p);
  };
  AseScene scene;
  AseObject ob;
  ob.name = objectName;
  for (uint32_t i = 0; i < model.VertexCount(); ++i) {
    float p[3];
    unmap(&model.vertices[i * 3], p);
    ob.vertices.insert(ob.vertices.end(), {p[0], p[1], p[2]});
  }
  // One submaterial per combination of the flags ASE can say; submaterial 0
  // always names the bitmap, so an untextured material stays untextured.
  std::map<std::tuple<bool, int, bool>, int32_t> ids;
  // Returns the submaterial id for a set of flags, adding one on first use. Bit 0x10 wins over
  // 0x02, so 0x12 gives transparency 0.75, not 0.5. If the first flags seen are 0x03, submaterial
  // 0 is seeded and they get id 1; a later 0x03 finds 1 again.
  auto material = [&](uint32_t flags) {
    const bool textured = (flags & 0x01) != 0, lit = (flags & 0x04) != 0;
    const int transparency = (flags & 0x10) != 0 ? 2 : (flags & 0x02) != 0 ? 1 : 0;
    auto key = std::make_tuple(textured, transparency, lit);
    // Seeded on the first call rather than up front, so a model whose flags are all 0 has no
    // submaterials and MakeAseFile writes no material list.
    if (scene.submaterials.empty()) {
      scene.submaterials.push_back({bitmap, 0.0f, 0.0f});
      ids[std::make_tuple(true, 0, false)] = 0;
    }
    auto it = ids.find(key);
    if (it != ids.end()) return it->second;
    AseSubmaterial m{textured ? bitmap : "", transparency == 2 ? 0.75f : transparency == 1 ? 0.5f : 0.0f,
                     lit ? 1.0f : 0.0f};
    scene.submaterials.push_back(m);
    return ids[key] = static_cast<int32_t>(scene.submaterials.size() - 1);
  };
  for (uint32_t i = 0; i < model.PolygonCount(); ++i) {
    const int32_t* w = &model.polygons[i * BSE_POLYGON_WORDS];
    const uint32_t flags = i < model.flags.size() ? model.flags[i] : 0;
    for (int32_t k = 0; k < 3; ++k) {
      ob.faces.push_back(w[k] / 3);
      // The reader flips v: the file holds -v.
      ob.textureVertices.insert(ob.textureVertices.end(),
                                {model.uvs[i * 6 + k * 2], -model.uvs[i * 6 + k * 2 + 1], 0.0f});
      // Corners do not share texture vertices: corner 1 of polygon 2 has its own, number 7.
      // Colours are numbered alike.
      ob.textureFaces.push_back(static_cast<int32_t>(i * 3 + k));
      for (int32_t j = 0; j < 3; ++j) {
        const uint8_t byte = model.colours.empty() ? 255 : model.colours[i * 9 + k * 3 + j];
        // The half step guards against rounding: 128 becomes 128.5 / 255, and multiplying by 255
        // and truncating gives 128 again.
        ob.colourVertices.push_back((static_cast<float>(byte) + 0.5f) / 255.0f);
      }
      ob.colourFaces.push_back(static_cast<int32_t>(i * 3 + k));
    }
    // With no flags the lambda is not called and the face gets no material id. Flags outside the
    // tested bits, such as 0x08, still get an untextured submaterial.
    ob.materials.push_back(flags == 0 ? -1 : material(flags));
  }
  for (uint32_t k = 0; k < model.frameCount; ++k) {
    std::vector<float> frame;
    for (uint32_t i = 0; i < model.VertexCount(); ++i) {
      float p[3];
      // All frames lie in one flat array: with 4 vertices, vertex 1 of frame 2 starts at float (8
      // + 1) * 3 = 27.
      unmap(&model.keyframes[(k * model.VertexCount() + i) * 3], p);
      frame.insert(frame.end(), {p[0], p[1], p[2]});
    }
    ob.frames.push_back(frame);
  }
  scene.objects.push_back(ob);
  return scene;
}

std::vector<KmdPolygon> KmdFromBse(const BseModel& model) {
  InitAngleMath();
  const Matrix3 back = Inverse(Product({Rotation(AXIS_Y, 1024), Rotation(AXIS_Z, 1024)}));
  std::vector<KmdPolygon> out;
  for (uint32_t i = 0; i < model.PolygonCount(); ++i) {
    const int32_t* w = &model.polygons[i * BSE_POLYGON_WORDS];
    KmdPolygon p;
    p.countAndStep = 3;
    p.textured = i < model.flags.size() && (model.flags[i] & 0x01) != 0 ? 0xFF : 0x00;
    for (int32_t j = 0; j < 3; ++j) {
      // The reader mirrors x and swaps vertices 0 and 2: file vertex j is mesh corner 2 - j.
      const int32_t k = 2 - j;
      // w[k] is already an offset in floats, so it is used undivided; LwobFromBse divides it by 3
      // because it needs a vertex number.
      float q[3] = {model.vertices[w[k]] / model.scale, model.vertices[w[k] + 1] / model.scale,
                    model.vertices[w[k] + 2] / model.scale};
      Apply(back, q);
      // The mirror comes after the rotation because the reader does it before its own; negating x
      // earlier would undo the steps in the wrong order.
      p.x[j] = -q[0];
      p.y[j] = q[1];
      p.z[j] = q[2];
      // A UV of 1.0 becomes 127, and 0.5 becomes 63.5, rounded to 64. The fourth slot of each
      // array keeps its 0, as only three corners are filled.
      p.u[j] = static_cast<int16_t>(std::lround(model.uvs[i * 6 + k * 2] * 127.0f));
      p.v[j] = static_cast<int16_t>(std::lround(model.uvs[i * 6 + k * 2 + 1] * 127.0f));
    }
    out.push_back(p);
  }
  return out;
}
