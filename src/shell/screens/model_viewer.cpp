/*
 * Runs an interactive viewer that draws one model over a grid and changes it from the mouse and
 * keys. RunModelViewer owns the ViewerState and repeats ViewerFrame until that returns false; a
 * frame draws and presents first and applies input after its wait, so a change shows on the next
 * frame. Position, angles, zoom and light type live in ViewerState, while scaling, shifting and
 * turning rewrite the vertices and keyframes in the shared gModelSlots, so a later save writes
 * them too. ViewerLoad replaces the slot and the displayed scale and centre, and gViewerModelName
 * carries the model's name over to a later texture load.
 */
#include "model_viewer.h"

#include <cstdio>
#include <cstring>

#include "os/os_clock.h"
#include "os/os_window.h"
#include "platform/angles.h"
#include "platform/graphics/blitters.h"
#include "platform/graphics/cammo.h"
#include "platform/command_line.h"
#include "platform/graphics/cursors.h"
#include "platform/device3d.h"
#include "platform/display.h"
#include "platform/files/file_dialogs.h"
#include "platform/files/files.h"
#include "platform/text/fonts.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/graphics/render_target.h"
#include "platform/graphics/targa.h"
#include "platform/trace.h"
#include "render/bse_model.h"
#include "render/model_frames.h"
#include "render/model_records.h"
#include "render/model_slots.h"
#include "render/model_sources.h"
#include "render/view_transform.h"
#include "screens.h"
#include "shell/shell_globals.h"
#include "world/objects/object_slots.h"

// Product of the factors applied since the last load, for the on-screen text; the vertices already
// hold the scaling. Two steps of 1.01 show 1.0201. F1 does not reset it.
float gViewerScale = 1.0f;
float gViewerCentre = 0.0f;
char gViewerModelName[256];
const char gViewerLightNames[3][16] = {"None", "Face", "Vertex"};

namespace {

// Least length of a frame, so at most about 31 frames a second. Held keys act once a frame, so
// this also sets how fast scaling, shifting and animation run.
constexpr uint32_t kFrameMs = 32;
constexpr int32_t kAnimationLimit = 2048;

const char* const kHelpLines[] = {
    "'P'   = Change Light Type.",       "'L'   = Load A Model or Stock Texture File.",
    "Up    = Adjust interpolation.",    "Down  = Adjust interpolation.",
    "'A'   = Animate to next frame.",   "'F'   = Flip the Model 90'",
    "'R'   = Rotate the Model 90'",     "'+'   = UP Scale The Model'",
    "'-'   = Down Scale The Model'",    "Left  = ReCenter The Model'",
    "Right = ReCenter The Model'",      "F1 = Reset display.'",
    "Mouse with 'Control' adjusts model.",
};

// The number of entries is passed by hand, as 5, where ViewerFrame opens the picker; keep the two
// in step.
const FileFilter kOpenFilters[] = {
    {"ALL Model Files", "*.ASE;*.KMD;*.BSE;*.TGA;"}, {"ASE Model File: *.ASE", "*.ASE"},
    {"KMD Model File: *.KMD", "*.KMD"},               {"BSE Model File *.BSE", "*.BSE"},
    {"Stock Texture: *.TGA", "*.TGA"},
};
const FileFilter kSaveFilters[] = {{"BSE Files .BSE", "*.BSE"}};

// The one test for a usable slot: -1, an index out of range and a slot not in use all give null.
// The pointer goes into gModelSlots and must not be freed.
ModelSlot* Slot(int32_t slot) {
  if (slot < 0 || slot >= MODEL_SLOTS || gModelSlots[slot].inUse == 0) return nullptr;
  return &gModelSlots[slot];
}

// f over every vertex of the mesh and of every keyframe.
template <typename F>
void EachVertex(int32_t slot, F f) {
  ModelSlot* m = Slot(slot);
  if (m == nullptr || m->mesh.vertices == nullptr) return;
  for (int32_t i = 0; i < m->mesh.vertexCount; ++i) f(m->mesh.vertices + i * 3);
  // Keyframes lie one after another, each with vertexCount triples of floats: 2 frames of 100
  // vertices are 200 triples, or 600 floats. The count is made in 64 bits so that a long animation
  // cannot overflow it.
  if (m->keyframes != nullptr)
    for (int64_t i = 0; i < int64_t{m->frameCount} * m->mesh.vertexCount; ++i) f(m->keyframes + i * 3);
}

// Rotates the stored geometry itself, not the view, so the turn survives F1 and goes into a saved
// file. The keyframes turn with the mesh; otherwise the next animation step would bring the old
// orientation back.
void Turn(int32_t slot, int32_t axis) {
  Matrix3 r;
  GetRotationMatrix(&r, axis, -1024);
  EachVertex(slot, [&](float* v) { RotateVector(r, &v[0], &v[1], &v[2]); });
  // The lighting turns with the model: the normals are made again.
  if (ModelSlot* m = Slot(slot)) {
    // Scaling and shifting do without this step, because a uniform positive factor or an offset
    // leaves the direction of a normal unchanged.
    ComputeFaceNormals(&m->mesh);
    ComputeVertexNormals(&m->mesh);
  }
}

// Matches either spelling anywhere in the name and is case-sensitive. ViewerLoad treats a name
// that matches neither TGA nor BSE as a source model.
bool Contains(const char* name, const char* a, const char* b) {
  return std::strstr(name, a) != nullptr || std::strstr(name, b) != nullptr;
}

// Makes a key act once per press: without it a held P would change the light type on every 32 ms
// frame. Messages are pumped because this loop blocks the frame loop.
void WaitForRelease(int32_t vk) {
  while (IsKeyDown(vk)) PumpMessages();
}

bool Held(int32_t vk) { return IsKeyDown(vk) != 0; }

// The keyframes of an ASE model: counted, then read into a new buffer.
void LoadAseKeyframes(int32_t slot, const char* name) {
  ModelSlot& m = gModelSlots[slot];
  // The first pass has no buffer and serves to get gAseFrameCount, from which the buffer is sized;
  // the second pass fills it.
  ReadAseAnimation(name, nullptr, m.mesh.vertexCount, m.scale, kAnimationLimit, m.mesh.polygonCount,
                   &m.mesh.animatedUvs, slot);
  if (gAseFrameCount <= 0) return;
  // One local number sizes the buffer, sets frameCount and limits the second read, so the three
  // agree even if the global changes in between.
  const int32_t frames = gAseFrameCount;
  FreeMemory(m.keyframes);
  // 12 bytes are the three floats of a vertex: 100 vertices over 20 frames take 24000 bytes.
  m.keyframes = static_cast<float*>(AllocateMemory(static_cast<uint32_t>(m.mesh.vertexCount) *
                                                   static_cast<uint32_t>(frames) * 12u));
  m.frameCount = frames;
  ReadAseAnimation(name, m.keyframes, m.mesh.vertexCount, m.scale, frames, m.mesh.polygonCount,
                   &m.mesh.animatedUvs, slot);
}

void DrawTexts(const ViewerState& s) {
  char text[256];
  // The counter runs in interpolated steps, so dividing gives the keyframe: counter 7 with
  // interpolation 2 shows key frame 2. A light type outside 0 to 2 shows the first name instead of
  // reading past the table.
  std::snprintf(text, sizeof text, "Key Frame = %d\nZOOM = %.02f\nInterpolation = %d\nLight Type = %s",
                s.counter / (s.interpolation + 1), static_cast<double>(s.zoom), s.interpolation,
                gViewerLightNames[s.lightType >= 0 && s.lightType < 3 ? s.lightType : 0]);
  DrawTextAt(text, 16, 32);
  if (const ModelSlot* m = Slot(s.slot)) {
    std::snprintf(text, sizeof text, "Frames Loaded = %d", m->frameCount);
    DrawTextAt(text, 16, 88);
    std::snprintf(text, sizeof text, "Scale = %f", static_cast<double>(gViewerScale));
    DrawTextAt(text, 16, 102);
    std::snprintf(text, sizeof text, "Center = %f", static_cast<double>(gViewerCentre));
    DrawTextAt(text, 16, 112);
  }
  int32_t y = 12;
  for (const char* line : kHelpLines) {
    DrawTextAt(line, 400, y);
    y += 12;
  }
}

// Drags use the pointer's movement since the previous frame, which ViewerFrame records after each
// call. P, R, F and S wait for release and act once a press; the other keys repeat on each frame
// they are held.
void ApplyInput(ViewerState* s) {
  const int32_t w = gViewWidth, h = gViewHeight;
  const bool left = IsMouseDownInRect(0, 0, w, h, MOUSE_LEFT) != 0;
  const bool right = IsMouseDownInRect(0, 0, w, h, MOUSE_RIGHT) != 0;
  if (Held(VK_CONTROL)) {
    if (left) {
      s->tilt2 += 4 * (s->previousX - gMouseX);
    } else if (right) {
      // Float division: a drag of under 64 pixels still zooms; the zoom stays above 0.
      s->zoom += static_cast<float>(s->previousX - gMouseX) / 64.0f;
      if (s->zoom < 0.05f) s->zoom = 0.05f;
    }
  } else if (left) {
    s->x += gMouseX - s->previousX;
    s->y += gMouseY - s->previousY;
  } else if (right) {
    s->heading += 4 * (s->previousX - gMouseX);
    s->tilt1 += 4 * (s->previousY - gMouseY);
  }
  if (Held(VK_F1)) ResetViewerDisplay(s);
  if (Held('P')) {
    s->lightType = (s->lightType + 1) % 3;
    WaitForRelease('P');
  }
  if (Held(VK_LEFT)) {
    ShiftViewerModel(s->slot, -0.01f);
    gViewerCentre -= 0.001f;
  }
  if (Held(VK_RIGHT)) {
    ShiftViewerModel(s->slot, 0.01f);
    gViewerCentre += 0.001f;
  }
  if (Held('R')) {
    TurnViewerModelZ(s->slot);
    WaitForRelease('R');
  }
  if (Held('F')) {
    TurnViewerModelX(s->slot);
    WaitForRelease('F');
  }
  if (Held(VK_ADD)) ScaleViewerModel(s->slot, 1.01f);
  if (Held(VK_SUBTRACT)) ScaleViewerModel(s->slot, 0.99f);
  if (Held('S')) {
    SaveModelAsBse(s->slot);
    WaitForRelease('S');
  }
  ModelSlot* m = Slot(s->slot);
  // Zero without a model, so the frames > 0 tests below also guard the uses of m.
  const int32_t frames = m != nullptr ? m->frameCount : 0;
  if (Held(VK_UP) && frames > 0) {
    if (s->interpolation > 0) --s->interpolation;
  } else if (Held(VK_DOWN) && frames > 0) {
    ++s->interpolation;
  }
  if (Held('A') && frames > 0 && m->keyframes != nullptr) {
    ++s->counter;
    // One full cycle in interpolated steps: 10 keyframes with interpolation 3 make 40, so counter
    // 40 goes back to 0. More interpolation therefore means a slower animation.
    const int32_t cycle = (s->interpolation + 1) * frames;
    if (s->counter >= cycle) s->counter -= cycle;
    SetModelFrame(&m->mesh, m->keyframes, s->counter, frames, s->interpolation, 0, 0, frames);
  }
}

}  // namespace

void ScaleViewerModel(int32_t slot, float factor) {
  // Checked before the factor is multiplied in, so the displayed scale does not move when there is
  // no model.
  if (Slot(slot) == nullptr) return;
  gViewerScale *= factor;
  EachVertex(slot, [&](float* v) {
    v[0] *= factor;
    v[1] *= factor;
    v[2] *= factor;
  });
}

void ShiftViewerModel(int32_t slot, float dx) {
  EachVertex(slot, [&](float* v) { v[0] += dx; });
}

void TurnViewerModelZ(int32_t slot) { Turn(slot, AXIS_Z); }
void TurnViewerModelX(int32_t slot) { Turn(slot, AXIS_X); }

void SaveModelAsBse(int32_t slot) {
  ModelSlot* m = Slot(slot);
  if (m == nullptr) return;
  char name[FILE_PATH_SIZE];
  if (!AskSaveFileName(kSaveFilters, 1, "Save A BSE Model File.", name, sizeof name)) return;
  // Writes the vertices as they stand, edits included. The slot's own scale goes with them, not
  // gViewerScale, whose factor the vertices already carry.
  WriteBseModel(&m->mesh, name, m->frameCount, m->keyframes, m->scale);
}

void ResetViewerDisplay(ViewerState* s) {
  // The defaults come from the member initialisers of ViewerState, so changing one there changes
  // F1 as well. The slot is left alone: setting it to -1 would lose the loaded model without
  // releasing it.
  const ViewerState start;
  s->lightType = start.lightType;
  s->x = start.x;
  s->y = start.y;
  s->tilt1 = start.tilt1;
  s->heading = start.heading;
  s->tilt2 = start.tilt2;
  s->zoom = start.zoom;
  s->counter = start.counter;
  s->interpolation = start.interpolation;
}

void ViewerLoad(ViewerState* s, const char* name) {
  ReleaseModelSlot(s->slot);
  // Stays -1 when the load below fails or is skipped; the frame then draws just the grid and
  // texts, and L still works.
  s->slot = -1;
  ReleaseAllTextures();
  if (Contains(name, ".TGA", ".tga")) {
    if (AskToolYesNo("Set Cammo Image") != 0) {
      char base[256];
      size_t n = 0;
      while (name[n] != 0 && name[n] != '.' && n < 255) ++n;
      // The second name is the part before the first dot with an a added: tank.TGA gives
      // tanka.TGA. The limit of 250 characters leaves room for the five of a.TGA and the
      // terminator in 256.
      std::snprintf(base, sizeof base, "%.*sa.TGA", static_cast<int>(n < 250 ? n : 250), name);
      SetCammoTextureNames(name, base, 0);
      gCurrentCammo = 0;
    }
    for (int32_t c = 0; c < CAMMO_SLOTS; ++c) LoadCammoTexture(c);
    // A texture has no model of its own, so the last model is loaded again, unless its file size
    // reads as 0.
    if (GetDataFileSize(gViewerModelName) != 0) s->slot = LoadModel(gViewerModelName, 1.0f, 0, 0);
    gViewerScale = 1.0f;
    gViewerCentre = 0.0f;
  } else if (Contains(name, ".BSE", ".bse")) {
    s->slot = LoadModel(name, 1.0f, 0, 0);
    std::snprintf(gViewerModelName, sizeof gViewerModelName, "%s", name);
    gViewerScale = 1.0f;
    gViewerCentre = 0.0f;
  } else {
    // A source model is read from its own file even where a BSE of the same name exists.
    gOptSourceModels = 0;
    s->slot = LoadModel(name, 1.0f, 0, 0);
    gViewerScale = 1.0f;
    gViewerCentre = 0.0f;
    if (s->slot >= 0) {
      if (Contains(name, ".ASE", ".ase")) {
        std::snprintf(gViewerModelName, sizeof gViewerModelName, "none.non");
        LoadAseKeyframes(s->slot, name);
        gOptSourceModels = 1;
      }
      ModelSlot& m = gModelSlots[s->slot];
      char question[300];
      std::snprintf(question, sizeof question, "Do you want to save\n%s?", m.fileName);
      if (AskToolYesNo(question) != 0) {
        WriteBseModel(&m.mesh, m.fileName, m.frameCount, m.keyframes, m.scale);
        // After an accepted save this replaces the none.non that an ASE load set above.
        std::snprintf(gViewerModelName, sizeof gViewerModelName, "%s", name);
      }
    }
  }
  // A step left from the previous model could lie beyond the new model's cycle.
  s->counter = 0;
}

bool ViewerFrame(ViewerState* s) {
  const uint32_t t0 = OsGetTickCount();
  PumpMessages();
  ClearBackBuffer();
  SetClipRect(0, 0, gViewWidth, gViewHeight);
  DrawGridLines(8, 8, 4, 24, 30);
  if (ModelSlot* m = Slot(s->slot)) {
    m->lightColour[0] = m->lightColour[1] = m->lightColour[2] = 1.0f;
    m->lightDivisors[0] = 300.0f;
    m->lightDivisors[1] = 380.0f;
    m->lightDivisors[2] = 320.0f;
    // Copied on every frame, so a newly loaded slot takes the viewer's setting at once.
    m->lightType = s->lightType;
    DrawModel(s->slot, s->x, s->y, s->tilt1, s->heading, s->tilt2, s->zoom, 0, 0);
  }
  DrawTexts(*s);
  PresentFrame();
  // Time spent drawing counts towards the frame: after 12 ms of work it sleeps 20. The unsigned
  // difference stays right when the tick count wraps, and the loop test keeps the sleep above 0.
  for (uint32_t now = OsGetTickCount(); now - t0 < kFrameMs; now = OsGetTickCount()) OsSleep(kFrameMs - (now - t0));
  if (Slot(s->slot) != nullptr) ApplyInput(s);
  s->previousX = gMouseX;
  s->previousY = gMouseY;
  if (Held(VK_ESCAPE)) {
    ReleaseModelSlot(s->slot);
    s->slot = -1;
    return false;
  }
  if (Held('L')) {
    char name[FILE_PATH_SIZE];
    if (AskOpenFileName(kOpenFilters, 5, "Open A Model File.", name, sizeof name)) ViewerLoad(s, name);
    // Without the wait, a key still down would open the picker again on the next frame.
    WaitForRelease('L');
  }
  return true;
}

void RunModelViewer() {
  TraceEvent("screen model-viewer");
  SetCursorVisible(0);
  OsShowSystemCursor(true);
  while (IsMouseDownInRect(0, 0, gViewWidth, gViewHeight, MOUSE_LEFT)) PumpMessages();
  while (IsMouseDownInRect(0, 0, gViewWidth, gViewHeight, MOUSE_RIGHT)) PumpMessages();
  ViewerState s;
  // Starting from the present pointer keeps the first drag from jumping by the whole distance from
  // 0, 0.
  s.previousX = gMouseX;
  s.previousY = gMouseY;
  while (ViewerFrame(&s)) {
  }
}

int32_t RunEditorMenuStubResult() {
  gEditorMode = 1;
  SetFont(0, 256, 256, 256);
  ImageRecord menu{};
  LoadTarga("data\\editor\\menu.tga", &menu);
  // The two small pictures the editor keeps in its own data: a blank 256 x 330
  // TGC and a blank 7 x 24 16-bit Targa, made here (nothing shows them).
  uint8_t tgc[12] = {0x00, 0x01, 0x4A, 0x01};
  ImageRecord panel{};
  uint16_t* panelPixels = ParseTgcInMemory(tgc, sizeof tgc, &panel);
  // The initialiser gives just the 18 header bytes; the language sets the other 336, the pixels,
  // to zero.
  static uint8_t tga[18 + 7 * 24 * 2] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 24, 0, 16, 0x20};
  ImageRecord marker{};
  ParseTargaInMemory(tga, sizeof tga, &marker);
  ClearBackBuffer();
  PumpMessagesWithCursor(0);
  FreeMemory(menu.pixels);
  FreeMemory(marker.pixels);
  FreeMemory(panelPixels);
  gEditorMode = 0;
  return 1;
}

void RunEditorMenuStub() { RunEditorMenuStubResult(); }
