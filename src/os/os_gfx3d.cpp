// The hardware 3D layer on OpenGL 3.3 core through SDL's context and
// libepoxy's entry points.
#include "os/os_gfx3d.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "os/os_env.h"
#include "os/os_window.h"

namespace {

// This is the last resort of OsGfxFreeTextureMemory: it counts only when neither the test value
// nor DOVRAK_TEXTURE_MEMORY gives a size of 0 or more.
constexpr uint32_t kDefaultTextureMemory = 64u * 1024u * 1024u;
// One vertex is four position floats at 0, the diffuse word at 16, the specular word at 20 and two
// texture floats at 24, so 24 + 8 = 32 bytes. MakeVertexArray and the callers' vertex data must
// agree on this layout.
constexpr int32_t kVertexBytes = 32;

// The context outlives OsGfxClose, and with it the textures from OsGfxCreateTexture. Only
// OsGfxDropContext takes down a working one, so a display can be reopened at another size without
// loading its textures again.
SDL_GLContext gContext = nullptr;
// True only once OsGfxOpen has built every GL object. The drawing and state functions test it and
// do nothing while it is false; the texture functions need only gContext.
bool gOpen = false;
char gError[512] = "";
int32_t gWidth = 0, gHeight = 0;
GLuint gFrameBuffer = 0, gColour = 0, gDepth = 0;
GLuint gProgram = 0, gPictureProgram = 0, gDepthProgram = 0;
GLuint gVertexArray = 0, gVertexBuffer = 0, gEmptyArray = 0;
GLuint gPictureTexture = 0, gDepthTexture = 0;
GLuint gSamplers[4] = {};  // [point][wrap]
GLint gScreenLoc = -1, gTexturedLoc = -1, gSpecularLoc = -1, gKeyLoc = -1;
GLint gSpansLoc = -1, gHeightLoc = -1, gClipRightLoc = -1;
GLint gPictureHeightLoc = -1, gDepthHeightLoc = -1;
// These mirror what GL has been told, because point and wrap together choose one sampler and
// FullScreenPass has to put that sampler back. Change them only along with the GL binding.
int32_t gPoint = 0, gWrap = 1, gKeyOn = 1;
// The texture the caller last chose, 0 for none. Creating, uploading and full-screen passes bind
// other textures for a moment and then return to this one.
uint32_t gBound = 0;
int64_t gDraws = 0;
// Bytes allocated for gVertexBuffer at present. It must be 0 whenever the buffer is newly made, so
// that the first upload allocates a store.
GLsizeiptr gVertexCapacity = 0;
std::vector<uint16_t> gConvert;
std::vector<uint32_t> gConvert32;
// The format of every texture made, by name, for its key threshold.
std::vector<uint8_t> gFormats;

// The overrides for tests sit beside the real answers: a flag is needed because an empty list is a
// valid answer too (no devices, no formats). For the memory size, -1 means no override.
bool gTestDevices = false;
std::vector<OsGfxDevice> gTestList;
int64_t gTestMemory = -1;
bool gTestFormats = false;
std::vector<int32_t> gTestFormatList;

SDL_Window* Window() { return static_cast<SDL_Window*>(OsGetMainWindowHandle()); }

// Joins the two parts as "what: detail" and leaves the colon out when the detail is null or empty.
// Longer text is cut to fit gError, which keeps the latest message until the next failure.
void SetError(const char* what, const char* detail) {
  std::snprintf(gError, sizeof gError, "%s%s%s", what, detail && *detail ? ": " : "", detail ? detail : "");
}

// Makes the context current, creating it on the main window at first use. It has to succeed before
// any GL call here, since GL commands go to whichever context is current.
bool MakeContext() {
  if (gContext) return SDL_GL_MakeCurrent(Window(), gContext) == 0;
  SDL_Window* win = Window();
  if (!win) {
    SetError("OpenGL", "no window");
    return false;
  }
  if ((SDL_GetWindowFlags(win) & SDL_WINDOW_OPENGL) == 0) {
    SetError("OpenGL", "the window was made without OpenGL (no OpenGL on this video driver)");
    return false;
  }
  // SDL reads these attributes when the context is created, so they come before
  // SDL_GL_CreateContext; set later they would not change this context.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  gContext = SDL_GL_CreateContext(win);
  if (!gContext) {
    SetError("OpenGL 3.3 core context", SDL_GetError());
    return false;
  }
  // The version can be asked only now, with the new context current. A context that is too old is
  // deleted and cleared, or the next call would find gContext set and accept it.
  if (epoxy_gl_version() < 33) {
    SetError("OpenGL 3.3 core context", "the driver offers less than 3.3");
    SDL_GL_DeleteContext(gContext);
    gContext = nullptr;
    return false;
  }
  // Presents wait for the display only on the real clock.
  const char* clock = OsGetEnv("DOVRAK_CLOCK");
  // The swap interval belongs to the current context, so it is set once here, right after
  // creation. Without DOVRAK_CLOCK, or with any value but "virtual", presents wait for the
  // display.
  SDL_GL_SetSwapInterval(clock && std::strcmp(clock, "virtual") == 0 ? 0 : 1);
  return true;
}

void CopyText(char* out, size_t size, const char* text) {
  std::snprintf(out, size, "%s", text ? text : "");
}

// Positions arrive in back-buffer pixels with y downward and depth from 0 to 1, and are mapped to
// GL's -1 to 1. On a 640 x 480 screen, (320, 0) becomes (0, 1), the middle of the top edge. The
// output w is fixed at 1, so all values are interpolated affinely, on which the fragment shader's
// half-pixel shift relies.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec4 aDiffuse;
layout(location = 2) in vec4 aSpecular;
layout(location = 3) in vec2 aUv;
uniform vec2 uScreen;
uniform int uSpans;
out vec4 vDiffuse;
out vec4 vSpecular;
out vec2 vUv;
out vec3 vCorner;
void main() {
  // Software spans are sampled on each row's top line (the rasterizer walks
  // its edges at whole rows), so those corners move half a pixel down.
  float y = uSpans != 0 ? aPosition.y + 0.5 : aPosition.y;
  gl_Position = vec4(2.0 * aPosition.x / uScreen.x - 1.0, 1.0 - 2.0 * y / uScreen.y, 2.0 * aPosition.z - 1.0, 1.0);
  vDiffuse = aDiffuse;
  vSpecular = aSpecular;
  vUv = aUv;
  vCorner = aPosition.xyz;
}
)";

// Hands each pixel the whole triangle, for the software spans: the corners
// on whole pixels, their whole texels and their depth steps from corner 0.
const char* kGeometryShader = R"(#version 330 core
layout(triangles) in;
layout(triangle_strip, max_vertices = 3) out;
in vec4 vDiffuse[];
in vec4 vSpecular[];
in vec2 vUv[];
in vec3 vCorner[];
uniform sampler2D uTexture;
uniform int uTextured;
uniform int uSpans;
uniform vec2 uScreen;
out vec4 gDiffuse;
out vec4 gSpecular;
out vec2 gUv;
flat out ivec3 gCornerX, gCornerY, gCornerU, gCornerV, gCornerDepth;
flat out float gDepth0;
void main() {
  ivec2 size = uTextured != 0 ? textureSize(uTexture, 0) : ivec2(2);
  ivec3 x, y, u, v, d;
  for (int i = 0; i < 3; ++i) {
    x[i] = int(floor(vCorner[i].x + 0.5));
    y[i] = int(floor(vCorner[i].y + 0.5));
    u[i] = int(floor(vUv[i].x * float(size.x - 1)));
    v[i] = int(floor(vUv[i].y * float(size.y - 1)));
    d[i] = int(floor((vCorner[i].z - vCorner[0].z) * 32768.0 + 0.5));
  }
  // GL leaves out samples on an edge above the triangle, where the
  // rasterizer keeps a flat top row: such an edge is lifted by 1/256 pixel.
  int top = min(y[0], min(y[1], y[2]));
  int atTop = int(y[0] == top) + int(y[1] == top) + int(y[2] == top);
  for (int i = 0; i < 3; ++i) {
    gl_Position = gl_in[i].gl_Position;
    if (uSpans != 0 && atTop == 2 && y[i] == top) gl_Position.y += 2.0 / (256.0 * uScreen.y);
    gDiffuse = vDiffuse[i];
    gSpecular = vSpecular[i];
    gUv = vUv[i];
    gCornerX = x, gCornerY = y, gCornerU = u, gCornerV = v, gCornerDepth = d;
    gDepth0 = vCorner[0].z;
    EmitVertex();
  }
  EndPrimitive();
}
)";

// Texels are sampled where the screen's own pixel centres lie (on whole
// pixel positions, half a pixel up and left of GL's): the mapping is affine,
// so the derivatives move the coordinate exactly. y runs upward here.
//
// With uSpans, a pixel is drawn as the software rasterizer draws it: the
// row's left and right crossings of the three edges in 22.10 (x exact, the
// other values stepped by truncated quotients, edges in order from the top
// corner, a later crossing winning a tie), the span from (left + 511) >> 10
// to (right + 511) >> 10, values stepped from the left crossing, the last
// pixel with the right crossing's texel unless the clip cuts it, the texel
// held to the page and depth whole steps of 1 / 32768.
const char* kFragmentShader = R"(#version 330 core
in vec4 gDiffuse;
in vec4 gSpecular;
in vec2 gUv;
flat in ivec3 gCornerX, gCornerY, gCornerU, gCornerV, gCornerDepth;
flat in float gDepth0;
uniform sampler2D uTexture;
uniform int uTextured;
uniform int uSpecular;
uniform float uKey;
uniform int uSpans;
uniform int uHeight;
uniform int uClipRight;
out vec4 outColour;

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((b - 1 - a) / b); }
ivec3 TruncDiv(ivec3 a, int b) {
  ivec3 q;
  for (int i = 0; i < 3; ++i) q[i] = a[i] >= 0 ? a[i] / b : -((-a[i]) / b);
  return q;
}

bool haveLeft = false, haveRight = false;
ivec4 left, right;  // x, depth, u, v

void Take(ivec4 c) {
  if (!haveLeft || c.x <= left.x) left = c, haveLeft = true;
  if (!haveRight || c.x >= right.x) right = c, haveRight = true;
}

void Walk(int a, int b, int row) {
  if (gCornerY[a] > gCornerY[b]) {
    int c = a;
    a = b;
    b = c;
  }
  if (row < gCornerY[a] || row > gCornerY[b]) return;
  ivec3 va = ivec3(gCornerDepth[a], gCornerU[a], gCornerV[a]) << 10;
  ivec3 vb = ivec3(gCornerDepth[b], gCornerU[b], gCornerV[b]) << 10;
  int dy = gCornerY[b] - gCornerY[a];
  if (dy == 0) {
    Take(ivec4(gCornerX[a] << 10, va));
    Take(ivec4(gCornerX[b] << 10, vb));
    return;
  }
  int span = (gCornerX[b] - gCornerX[a]) << 10;
  int q = FloorDiv(span, dy);
  int rem = span - q * dy;
  int k = row - gCornerY[a];
  Take(ivec4((gCornerX[a] << 10) + q * k + rem * k / dy, va + TruncDiv(vb - va, dy) * k));
}

void main() {
  vec4 t = vec4(1.0);
  float depth = gl_FragCoord.z;
  if (uSpans != 0) {
    int px = int(gl_FragCoord.x), row = uHeight - 1 - int(gl_FragCoord.y);
    int top = 0, bottom = 0;
    for (int i = 1; i < 3; ++i) {
      if (gCornerY[i] < gCornerY[top]) top = i;
      if (gCornerY[i] > gCornerY[bottom]) bottom = i;
    }
    if (row < gCornerY[top] || row >= gCornerY[bottom]) discard;
    for (int e = 0; e < 3; ++e) Walk((top + e) % 3, (top + e + 1) % 3, row);
    if (!haveLeft || !haveRight) discard;
    int x0 = (left.x + 511) >> 10, x1 = (right.x + 511) >> 10;
    int n = x1 - x0;
    if (n <= 0 || px < x0 || px >= x1) discard;
    ivec3 a = left.yzw + TruncDiv(right.yzw - left.yzw, n) * (px - x0);
    if (px == x1 - 1 && x1 <= uClipRight) a.yz = right.zw;
    depth = gDepth0 + float(a.x >> 10) / 32768.0;
    if (uTextured != 0) {
      ivec2 size = textureSize(uTexture, 0);
      t = texelFetch(uTexture, clamp(ivec2(a.y >> 10, a.z >> 10), ivec2(0), size - 1), 0);
      if (t.a < uKey) discard;
    }
  } else if (uTextured != 0) {
    vec2 uv = gUv - 0.5 * dFdx(gUv) + 0.5 * dFdy(gUv);
    t = texture(uTexture, uv);
    if (t.a < uKey) discard;
  }
  vec4 c = t * gDiffuse;
  if (uSpecular != 0) c.rgb += gSpecular.rgb;
  outColour = clamp(c, 0.0, 1.0);
  gl_FragDepth = depth;
}
)";

// Makes one triangle covering the whole target from the vertex number alone, with no vertex data:
// numbers 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), and the parts outside the screen are
// clipped away.
const char* kFullScreenVertex = R"(#version 330 core
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The picture's first row is its top one while GL's window y starts at the bottom, so rows are
// read in reverse: at height 480, fragment row 0 takes texel row 479. Alpha is written as 1, so
// the top bit of the source pixels has no effect.
const char* kPictureFragment = R"(#version 330 core
uniform sampler2D uPicture;
uniform int uHeight;
out vec4 outColour;
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  outColour = vec4(texelFetch(uPicture, ivec2(p.x, uHeight - 1 - p.y), 0).rgb, 1.0);
}
)";

// Writes depth only, one texel for each pixel with the same row reversal as the picture. It has an
// effect only while the depth test is enabled, as GL writes no depth otherwise; OsGfxUploadDepth
// sees to that.
const char* kDepthFragment = R"(#version 330 core
uniform sampler2D uDepths;
uniform int uHeight;
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  gl_FragDepth = texelFetch(uDepths, ivec2(p.x, uHeight - 1 - p.y), 0).r;
}
)";

// Returns 0 on failure, with the compiler's log in gError and the shader object already deleted.
// On success the caller owns the shader.
GLuint Compile(GLenum kind, const char* source) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[400] = "";
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    SetError("shader", log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Builds a program from two or three shaders. If one of them fails, those that did compile are
// deleted and 0 is returned; with several failures gError holds the log of the last.
GLuint Link(const char* vertex, const char* fragment, const char* geometry = nullptr) {
  GLuint v = Compile(GL_VERTEX_SHADER, vertex);
  GLuint f = Compile(GL_FRAGMENT_SHADER, fragment);
  GLuint g = geometry ? Compile(GL_GEOMETRY_SHADER, geometry) : 0;
  if (!v || !f || (geometry && !g)) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    if (g) glDeleteShader(g);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  if (g) glAttachShader(p, g);
  glLinkProgram(p);
  // Deleting a shader that is attached only marks it: it lives on until the program goes. Done
  // before the link check, this covers both outcomes.
  glDeleteShader(v);
  glDeleteShader(f);
  if (g) glDeleteShader(g);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[400] = "";
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    SetError("shader program", log);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// One level and no mipmap filter, or the texture is incomplete and reads black.
void SingleLevel() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
}

// Makes the off-screen target in which the whole frame is built, at back-buffer size whatever the
// window's size. On failure the objects stay in the globals, and OsGfxOpen releases them through
// FreeObjects.
bool MakeFrameBuffer(int32_t w, int32_t h) {
  glGenTextures(1, &gColour);
  glBindTexture(GL_TEXTURE_2D, gColour);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenRenderbuffers(1, &gDepth);
  glBindRenderbuffer(GL_RENDERBUFFER, gDepth);
  // A float depth buffer: the z-mask's 16-bit values arrive as v / 65535 and
  // stay exact, and a depth is never rounded up onto the stamp in front of
  // it (the cursor at 0.00001 must pass the interface's 1 / 65535).
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT32F, w, h);
  glGenFramebuffers(1, &gFrameBuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, gFrameBuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gColour, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gDepth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    SetError("frame buffer", "incomplete");
    return false;
  }
  return true;
}

// A sampler object overrides the filter and wrap settings of the texture bound to its unit. With
// all four combinations ready, one texture can be drawn in any of them and a state change is a
// single bind.
void MakeSamplers() {
  glGenSamplers(4, gSamplers);
  for (int32_t point = 0; point < 2; ++point)
    for (int32_t wrap = 0; wrap < 2; ++wrap) {
      // The index gives 0 for linear and clamped, 1 for linear and repeated, 2 for nearest and
      // clamped, 3 for nearest and repeated. Every glBindSampler of gSamplers uses this same
      // formula.
      GLuint s = gSamplers[point * 2 + wrap];
      GLint filter = point ? GL_NEAREST : GL_LINEAR;
      GLint address = wrap ? GL_REPEAT : GL_CLAMP_TO_EDGE;
      glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, filter);
      glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, filter);
      glSamplerParameteri(s, GL_TEXTURE_WRAP_S, address);
      glSamplerParameteri(s, GL_TEXTURE_WRAP_T, address);
    }
}

void MakeVertexArray() {
  glGenVertexArrays(1, &gVertexArray);
  // The core profile refuses to draw without a vertex array bound, even when the shader reads no
  // attributes; this empty one serves the full-screen passes.
  glGenVertexArrays(1, &gEmptyArray);
  glGenBuffers(1, &gVertexBuffer);
  glBindVertexArray(gVertexArray);
  // Each glVertexAttribPointer call records the buffer bound at that moment, so the bind must come
  // first. Later glBufferData calls keep the same buffer name, and the layout stays valid when the
  // store is replaced.
  glBindBuffer(GL_ARRAY_BUFFER, gVertexBuffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, kVertexBytes, reinterpret_cast<void*>(0));
  // The colours are A8R8G8B8 words: bytes B, G, R, A in memory.
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, kVertexBytes, reinterpret_cast<void*>(16));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, kVertexBytes, reinterpret_cast<void*>(20));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, kVertexBytes, reinterpret_cast<void*>(24));
  gVertexCapacity = 0;
}

// The triangle program and its array are to be current between calls, because glUniform acts on
// the program in use and OsGfxBindTexture and most cases of OsGfxSetState set uniforms without
// choosing one. Code that switches programs must end with this.
void UseTriangleProgram() {
  glUseProgram(gProgram);
  glBindVertexArray(gVertexArray);
}

void DefaultStates() {
  // With depth clamping, GL does not cut triangles at the near and far planes; depths beyond the
  // range are held to its ends instead.
  glEnable(GL_DEPTH_CLAMP);
  glFrontFace(GL_CCW);
  // GL's window y runs upward, but the picture is not mirrored: what winds
  // clockwise on the screen winds clockwise here too, a back face.
  glCullFace(GL_BACK);
  glEnable(GL_CULL_FACE);
  glDepthFunc(GL_LESS);
  glEnable(GL_DEPTH_TEST);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_BLEND);
  gPoint = 0, gWrap = 1, gKeyOn = 1, gBound = 0;
  // The uniforms below go to the program in use, so this comes first. The values match the
  // mirrored states set above: no texture, point sampling off, wrap on and the key at the opaque
  // formats' threshold.
  glUseProgram(gProgram);
  glUniform2f(gScreenLoc, static_cast<float>(gWidth), static_cast<float>(gHeight));
  glUniform1i(gTexturedLoc, 0);
  glUniform1i(gSpecularLoc, 1);
  glUniform1f(gKeyLoc, 0.5f);
  glUniform1i(gSpansLoc, 0);
  glUniform1i(gHeightLoc, gHeight);
  glUniform1i(gClipRightLoc, gWidth);
  glUniform1i(glGetUniformLocation(gProgram, "uTexture"), 0);
  glBindSampler(0, gSamplers[gPoint * 2 + gWrap]);
}

// Needs the context current. Each name is tested, so a half-built display can be released, and all
// are zeroed so that a second call does nothing. Textures made by OsGfxCreateTexture are not
// touched; they belong to the caller.
void FreeObjects() {
  if (gFrameBuffer) glDeleteFramebuffers(1, &gFrameBuffer);
  if (gColour) glDeleteTextures(1, &gColour);
  if (gDepth) glDeleteRenderbuffers(1, &gDepth);
  if (gPictureTexture) glDeleteTextures(1, &gPictureTexture);
  if (gDepthTexture) glDeleteTextures(1, &gDepthTexture);
  if (gProgram) glDeleteProgram(gProgram);
  if (gPictureProgram) glDeleteProgram(gPictureProgram);
  if (gDepthProgram) glDeleteProgram(gDepthProgram);
  if (gVertexBuffer) glDeleteBuffers(1, &gVertexBuffer);
  if (gVertexArray) glDeleteVertexArrays(1, &gVertexArray);
  if (gEmptyArray) glDeleteVertexArrays(1, &gEmptyArray);
  // The four samplers are generated in one call, so the first stands for all.
  if (gSamplers[0]) glDeleteSamplers(4, gSamplers);
  gFrameBuffer = gColour = gDepth = gPictureTexture = gDepthTexture = 0;
  gProgram = gPictureProgram = gDepthProgram = gVertexBuffer = gVertexArray = gEmptyArray = 0;
  std::memset(gSamplers, 0, sizeof gSamplers);
}

// The shader drops a texel whose alpha is below this value. A 4444 texel has alpha in steps of
// 1/15, so its lowest step, about 0.067, passes 1/32 (about 0.031) and only 0 is dropped. For the
// others, 0.5 also decides where linear filtering blends kept texels with key texels.
float KeyThreshold(int32_t format) {
  // Alpha pages keep every texel with some alpha; the opaque formats carry
  // only the key's on/off bit.
  return format == OS_GFX_FORMAT_4444 ? 1.0f / 32.0f : 0.5f;
}

void SetDrawTarget() {
  glBindFramebuffer(GL_FRAMEBUFFER, gFrameBuffer);
  glViewport(0, 0, gWidth, gHeight);
}

// Draws one texture over the whole of the bound target. The caller sets depth, blend, cull and
// scissor; the pass itself puts back the texture, the sampler, the program and the vertex array.
void FullScreenPass(GLuint program, GLuint texture, GLint heightLoc) {
  glUseProgram(program);
  glUniform1i(heightLoc, gHeight);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  // No sampler object here, so the texture's own settings from SingleLevel apply.
  glBindSampler(0, 0);
  glBindVertexArray(gEmptyArray);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindTexture(GL_TEXTURE_2D, gBound);
  glBindSampler(0, gSamplers[gPoint * 2 + gWrap]);
  UseTriangleProgram();
}

}  // namespace

// Fills at most max entries and returns how many. Without a test list there is one device,
// described by a live GL context; if none can be made the answer is 0, with the reason for a
// failed creation in gError.
int32_t OsGfxListDevices(OsGfxDevice* out, int32_t max) {
  if (gTestDevices) {
    int32_t n = 0;
    for (const OsGfxDevice& d : gTestList) {
      if (n >= max) break;
      out[n++] = d;
    }
    return n;
  }
  if (max <= 0) return 0;
  const bool had = gContext != nullptr;
  if (!MakeContext()) return 0;
  OsGfxDevice& d = out[0];
  std::memset(&d, 0, sizeof d);
  // The text has 15 characters, so with its terminating zero it fills exactly the 16 bytes copied.
  std::memcpy(d.guid, "OpenGL-3.3-core", 16);
  CopyText(d.name, sizeof d.name, "OpenGL");
  char text[OS_GFX_DESCRIPTION_SIZE];
  std::snprintf(text, sizeof text, "%s %s", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  CopyText(d.description, sizeof d.description, text);
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  OsGfxCaps caps{};
  caps.colourModel = 1;
  caps.renderDepths = OS_GFX_DEPTH_16 | OS_GFX_DEPTH_32;
  caps.deviceCaps = OS_GFX_CAP_TL_VERTEX;
  caps.srcBlendCaps = caps.dstBlendCaps = 0xFFF;
  caps.zBufferDepths = OS_GFX_DEPTH_16;
  caps.minTextureWidth = caps.minTextureHeight = 1;
  caps.maxTextureWidth = caps.maxTextureHeight = maxSize;
  d.hardware = caps;
  d.software = caps;
  // The probe leaves no context behind that the display does not use.
  if (!had && !gOpen) OsGfxDropContext();
  return 1;
}

// A negative count returns to the real device, while 0 makes the list empty, as on a machine
// without 3D hardware. The list is copied, and is not read when the count is 0 or less.
void OsGfxSetTestDevices(const OsGfxDevice* list, int32_t count) {
  gTestDevices = count >= 0;
  gTestList.assign(list, list + (count > 0 ? count : 0));
}

// The driver is not asked: the size is the test value, else the environment's, else the default.
// Sizes beyond 32 bits are held at 0xFFFFFFFF rather than wrapping to a small number.
uint32_t OsGfxFreeTextureMemory() {
  if (gTestMemory >= 0) return static_cast<uint32_t>(gTestMemory > 0xFFFFFFFFll ? 0xFFFFFFFFll : gTestMemory);
  int64_t v = OsGetEnvInt("DOVRAK_TEXTURE_MEMORY", -1);
  if (v >= 0) return static_cast<uint32_t>(v > 0xFFFFFFFFll ? 0xFFFFFFFFll : v);
  return kDefaultTextureMemory;
}

void OsGfxSetTestTextureMemory(int64_t bytes) { gTestMemory = bytes; }

// Both opaque formats are always offered outside tests; DOVRAK_TEXTURE_FORMATS set to "565" only
// puts that one first. The result is the number written, not the number known, when max is
// smaller. The 4444 format is not listed here, though OsGfxCreateTexture accepts it.
int32_t OsGfxTextureFormats(int32_t* out, int32_t max) {
  std::vector<int32_t> list;
  if (gTestFormats) {
    list = gTestFormatList;
  } else {
    const char* order = OsGetEnv("DOVRAK_TEXTURE_FORMATS");
    if (order && std::strcmp(order, "565") == 0)
      list = {OS_GFX_FORMAT_565, OS_GFX_FORMAT_1555};
    else
      list = {OS_GFX_FORMAT_1555, OS_GFX_FORMAT_565};
  }
  int32_t n = 0;
  for (int32_t f : list)
    if (n < max) out[n++] = f;
  return n;
}

void OsGfxSetTestTextureFormats(const int32_t* formats, int32_t count) {
  gTestFormats = count >= 0;
  gTestFormatList.assign(formats, formats + (count > 0 ? count : 0));
}

// Builds the display for a back buffer of w by h pixels. An open display is closed first, which
// keeps the context and the caller's textures. On failure everything made so far is released,
// gOpen stays false and OsGfxError has the reason for a bad size, shader or frame buffer.
bool OsGfxOpen(int32_t w, int32_t h) {
  if (gOpen) OsGfxClose();
  if (w <= 0 || h <= 0) {
    SetError("OpenGL", "no screen size");
    return false;
  }
  if (!MakeContext()) return false;
  // Set before the rest because SetDrawTarget and DefaultStates below take the size from these.
  gWidth = w, gHeight = h;
  gProgram = Link(kVertexShader, kFragmentShader, kGeometryShader);
  gPictureProgram = Link(kFullScreenVertex, kPictureFragment);
  gDepthProgram = Link(kFullScreenVertex, kDepthFragment);
  if (!gProgram || !gPictureProgram || !gDepthProgram || !MakeFrameBuffer(w, h)) {
    FreeObjects();
    return false;
  }
  // Locations belong to one linked program, and each open links new ones, so they are looked up
  // again every time.
  gScreenLoc = glGetUniformLocation(gProgram, "uScreen");
  gTexturedLoc = glGetUniformLocation(gProgram, "uTextured");
  gSpecularLoc = glGetUniformLocation(gProgram, "uSpecular");
  gKeyLoc = glGetUniformLocation(gProgram, "uKey");
  gSpansLoc = glGetUniformLocation(gProgram, "uSpans");
  gHeightLoc = glGetUniformLocation(gProgram, "uHeight");
  gClipRightLoc = glGetUniformLocation(gProgram, "uClipRight");
  gPictureHeightLoc = glGetUniformLocation(gPictureProgram, "uHeight");
  gDepthHeightLoc = glGetUniformLocation(gDepthProgram, "uHeight");
  glUseProgram(gPictureProgram);
  // A sampler uniform holds a texture unit number, not a texture name; all the passes use unit 0.
  glUniform1i(glGetUniformLocation(gPictureProgram, "uPicture"), 0);
  glUseProgram(gDepthProgram);
  glUniform1i(glGetUniformLocation(gDepthProgram, "uDepths"), 0);
  glGenTextures(1, &gPictureTexture);
  glBindTexture(GL_TEXTURE_2D, gPictureTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB5_A1, w, h, 0, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, nullptr);
  SingleLevel();
  glGenTextures(1, &gDepthTexture);
  glBindTexture(GL_TEXTURE_2D, gDepthTexture);
  // Sixteen bits, normalised: a stored v reads back in the shader as v / 65535, so 65535 becomes
  // 1.0, the far end.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R16, w, h, 0, GL_RED, GL_UNSIGNED_SHORT, nullptr);
  SingleLevel();
  glBindTexture(GL_TEXTURE_2D, 0);
  MakeSamplers();
  MakeVertexArray();
  SetDrawTarget();
  glClearColor(0, 0, 0, 1);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DefaultStates();
  gOpen = true;
  gDraws = 0;
  return true;
}

// Releases the display's objects but not the context. The context is made current first because GL
// deletes names in the current one; without a context there is nothing to release.
void OsGfxClose() {
  if (!gContext) {
    gOpen = false;
    return;
  }
  SDL_GL_MakeCurrent(Window(), gContext);
  FreeObjects();
  gOpen = false;
}

bool OsGfxIsOpen() { return gOpen; }

const char* OsGfxError() { return gError; }

// The display is closed first, while its context still exists. Deleting the context ends every
// texture in it, so the format table is emptied and texture names held by callers are no longer
// valid.
void OsGfxDropContext() {
  OsGfxClose();
  if (gContext) SDL_GL_DeleteContext(gContext);
  gContext = nullptr;
  gFormats.clear();
}

void OsGfxMakeCurrent() {
  if (gContext) SDL_GL_MakeCurrent(Window(), gContext);
}

// Allocates storage without contents and returns the GL name, or 0 on failure. It works before
// OsGfxOpen as long as a context exists. A 565 texture is kept as RGBA8, as 565 has no bit to hold
// the colour key.
uint32_t OsGfxCreateTexture(int32_t w, int32_t h, int32_t format) {
  if (!gContext || w <= 0 || h <= 0) return 0;
  GLuint t = 0;
  glGenTextures(1, &t);
  if (t == 0) return 0;
  glBindTexture(GL_TEXTURE_2D, t);
  if (format == OS_GFX_FORMAT_4444)
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA4, w, h, 0, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, nullptr);
  else if (format == OS_GFX_FORMAT_565)
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB5_A1, w, h, 0, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, nullptr);
  SingleLevel();
  glBindTexture(GL_TEXTURE_2D, gBound);
  // The table is indexed by GL name and grows as needed: name 5 in a table of 3 resizes it to 6,
  // with 0 in the gaps.
  if (gFormats.size() <= t) gFormats.resize(t + 1, 0);
  gFormats[t] = static_cast<uint8_t>(format);
  return t;
}

// Size and format must be those given to OsGfxCreateTexture, as this replaces contents and does
// not reallocate. Rows are packed without gaps. In the two opaque formats a pixel of value 0 is
// the colour key; 4444 pixels go in unchanged with their own alpha.
void OsGfxUploadTexture(uint32_t texture, int32_t w, int32_t h, int32_t format, const uint16_t* pixels) {
  if (!gContext || texture == 0 || !pixels || w <= 0 || h <= 0) return;
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  glBindTexture(GL_TEXTURE_2D, texture);
  // GL assumes rows padded to 4 bytes by default. A row of 5 texels is 10 bytes, and GL would take
  // the next one from byte 12, skewing the image; an alignment of 2 reads packed 16-bit rows of
  // any width.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
  if (format == OS_GFX_FORMAT_4444) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, pixels);
  } else if (format == OS_GFX_FORMAT_565) {
    // The key texel becomes alpha 0, every other texel opaque.
    gConvert32.resize(n);
    for (size_t i = 0; i < n; ++i) {
      uint32_t p = pixels[i];
      uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
      // The high bits are repeated in the low ones so that the full range is reached: a 5-bit 31
      // becomes 248 + 7 = 255 and 16 becomes 128 + 4 = 132. Thus 0xF800, pure red, is stored as
      // 0xFF0000FF.
      r = (r << 3) | (r >> 2), g = (g << 2) | (g >> 4), b = (b << 3) | (b >> 2);
      gConvert32[i] = r | (g << 8) | (b << 16) | (p != 0 ? 0xFF000000u : 0u);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, gConvert32.data());
  } else {
    // The page's top bit is not alpha: it is set here for every texel but the key.
    gConvert.resize(n);
    for (size_t i = 0; i < n; ++i) {
      uint16_t p = pixels[i] & 0x7FFF;
      // The test is on the whole pixel, not on the masked one: 0x8000 stays as opaque black,
      // 0x7C00 becomes 0xFC00, and only 0 turns transparent.
      gConvert[i] = pixels[i] != 0 ? static_cast<uint16_t>(p | 0x8000) : 0;
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, gConvert.data());
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, gBound);
}

void OsGfxDeleteTexture(uint32_t texture) {
  if (!gContext || texture == 0) return;
  GLuint t = texture;
  if (gBound == t) {
    // Forgotten here so that later calls do not bind a deleted name when they return to gBound.
    gBound = 0;
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  glDeleteTextures(1, &t);
  if (t < gFormats.size()) gFormats[t] = 0;
}

// Starts a frame: the software-drawn picture replaces all colour and the depth buffer is cleared
// to the far end, so it must come before OsGfxUploadDepth and the triangles. A picture that is not
// exactly of back-buffer size is ignored.
void OsGfxDrawPicture(const uint16_t* pixels, int32_t w, int32_t h) {
  if (!gOpen || !pixels || w != gWidth || h != gHeight) return;
  SetDrawTarget();
  glBindTexture(GL_TEXTURE_2D, gPictureTexture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, pixels);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // The scissor would limit both the clear and the pass to the last clip. It stays off afterwards,
  // until OsGfxSetClip enables it again.
  glDisable(GL_SCISSOR_TEST);
  // glClear obeys the depth mask, so writing is enabled before the clear.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // The pass must reach every pixel unblended, whatever the caller has set; the three switches are
  // noted here and turned on again below if they were on.
  GLboolean depth = glIsEnabled(GL_DEPTH_TEST), blend = glIsEnabled(GL_BLEND), cull = glIsEnabled(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  FullScreenPass(gPictureProgram, gPictureTexture, gPictureHeightLoc);
  if (depth) glEnable(GL_DEPTH_TEST);
  if (blend) glEnable(GL_BLEND);
  if (cull) glEnable(GL_CULL_FACE);
}

// Replaces the depth of every pixel with a 16-bit mask, so that later triangles are hidden behind
// what the picture already shows: with the default test, a triangle pixel passes only if its depth
// is below v / 65535. Colour is left alone and all states changed are put back.
void OsGfxUploadDepth(const uint16_t* depths, int32_t w, int32_t h) {
  if (!gOpen || !depths || w != gWidth || h != gHeight) return;
  SetDrawTarget();
  glBindTexture(GL_TEXTURE_2D, gDepthTexture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RED, GL_UNSIGNED_SHORT, depths);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  GLboolean depth = glIsEnabled(GL_DEPTH_TEST), blend = glIsEnabled(GL_BLEND), cull = glIsEnabled(GL_CULL_FACE),
            scissor = glIsEnabled(GL_SCISSOR_TEST);
  GLint func = GL_LESS;
  glGetIntegerv(GL_DEPTH_FUNC, &func);
  glDisable(GL_SCISSOR_TEST);
  // GL writes depth only while the test is enabled, so the test is turned on and made to pass
  // always, instead of being turned off.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  // The depth program has no colour output, which leaves the colour undefined; masking it protects
  // the picture already drawn.
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  FullScreenPass(gDepthProgram, gDepthTexture, gDepthHeightLoc);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthFunc(static_cast<GLenum>(func));
  if (!depth) glDisable(GL_DEPTH_TEST);
  if (blend) glEnable(GL_BLEND);
  if (cull) glEnable(GL_CULL_FACE);
  if (scissor) glEnable(GL_SCISSOR_TEST);
}

// Takes effect at once for the draws that follow, and is ignored while no display is open. The
// settings do not survive a reopening, as DefaultStates sets them afresh. For the switches, any
// value but 0 means on.
void OsGfxSetState(OsGfxState state, int32_t value) {
  if (!gOpen) return;
  switch (state) {
    case OS_GFX_DEPTH_TEST:
      value ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
      break;
    case OS_GFX_DEPTH_FUNC:
      // Any value other than the two named ones selects the strict less-than test.
      glDepthFunc(value == OS_GFX_EQUAL ? GL_EQUAL : value == OS_GFX_LESS_EQUAL ? GL_LEQUAL : GL_LESS);
      break;
    case OS_GFX_BLEND:
      value ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
      break;
    case OS_GFX_WRAP:
      gWrap = value ? 1 : 0;
      glBindSampler(0, gSamplers[gPoint * 2 + gWrap]);
      break;
    case OS_GFX_POINT:
      gPoint = value ? 1 : 0;
      glBindSampler(0, gSamplers[gPoint * 2 + gWrap]);
      break;
    case OS_GFX_SPECULAR:
      glUniform1i(gSpecularLoc, value ? 1 : 0);
      break;
    case OS_GFX_CULL:
      value ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
      break;
    case OS_GFX_SOFTWARE_SPANS:
      UseTriangleProgram();
      glUniform1i(gSpansLoc, value ? 1 : 0);
      break;
    case OS_GFX_COLOUR_KEY:
      gKeyOn = value ? 1 : 0;
      // With the key off the threshold is 0, and since no alpha is below 0 every texel is drawn.
      // With it on, the threshold depends on the bound texture's format, so OsGfxBindTexture works
      // it out again at each bind.
      glUniform1f(gKeyLoc, gKeyOn ? KeyThreshold(gBound < gFormats.size() ? gFormats[gBound] : 0) : 0.0f);
      break;
  }
}

// Limits drawing to a rectangle given from the top left of the back buffer. Negative sizes become
// 0, which draws nothing, because glScissor rejects them.
void OsGfxSetClip(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (!gOpen) return;
  if (w < 0) w = 0;
  if (h < 0) h = 0;
  glEnable(GL_SCISSOR_TEST);
  // GL counts the scissor's y from the bottom: at height 480, y 10 and h 100 give 480 - 110 = 370.
  glScissor(x, gHeight - (y + h), w, h);
  // The software spans keep their last texel only where the clip leaves the
  // span's end, as the rasterizer's right clip column decides.
  const int32_t right = x + w < 0 ? 0 : x + w > gWidth ? gWidth : x + w;
  UseTriangleProgram();
  // The column is held to the screen: x 600 with w 100 on a 640-pixel screen gives 640. The shader
  // then compares it with each span's end, so a span ending at 200 takes its exact last texel with
  // a limit of 200 but not with 150.
  glUniform1i(gClipRightLoc, right);
}

// Texture 0 means untextured: the shader then uses white, leaving the diffuse colour alone. The
// choice is kept in gBound, so uploads and passes in between do not disturb it.
void OsGfxBindTexture(uint32_t texture) {
  if (!gOpen) return;
  gBound = texture;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glUniform1i(gTexturedLoc, texture != 0 ? 1 : 0);
  int32_t format = texture < gFormats.size() ? gFormats[texture] : 0;
  glUniform1f(gKeyLoc, gKeyOn ? KeyThreshold(format) : 0.0f);
}

// Replaces the whole vertex buffer, so the first vertex given to OsGfxDrawTriangles counts from
// the start of the latest upload. GL copies the data during the call, and the caller may reuse its
// memory at once.
void OsGfxUploadVertices(const void* vertices, int32_t count) {
  if (!gOpen || !vertices || count <= 0) return;
  const GLsizeiptr bytes = static_cast<GLsizeiptr>(count) * kVertexBytes;
  glBindBuffer(GL_ARRAY_BUFFER, gVertexBuffer);
  // The store grows to the largest upload and is not shrunk: after 100 vertices (3200 bytes), an
  // upload of 40 fills only the first 1280 bytes.
  if (bytes > gVertexCapacity) {
    glBufferData(GL_ARRAY_BUFFER, bytes, vertices, GL_STREAM_DRAW);
    gVertexCapacity = bytes;
  } else {
    // A fresh store each frame, so the driver need not wait for the last one.
    glBufferData(GL_ARRAY_BUFFER, gVertexCapacity, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices);
  }
}

// Draws with the states, clip and texture in force now. The vertices must already be uploaded, and
// every three make a triangle; one or two left over at the end are ignored by GL.
void OsGfxDrawTriangles(int32_t firstVertex, int32_t vertexCount) {
  if (!gOpen || vertexCount <= 0 || firstVertex < 0) return;
  SetDrawTarget();
  UseTriangleProgram();
  glDrawArrays(GL_TRIANGLES, firstVertex, vertexCount);
  // Counts accepted calls, not triangles; OsGfxOpen sets it back to 0.
  ++gDraws;
}

// Gives the largest centred rectangle of the picture's proportions in the window, in drawable
// pixels from the top left. Without a window or a usable size it gives the back buffer's own size
// at (0, 0).
void OsGfxPictureRect(int32_t* x, int32_t* y, int32_t* w, int32_t* h) {
  int ow = 0, oh = 0;
  if (Window()) SDL_GL_GetDrawableSize(Window(), &ow, &oh);
  if (ow <= 0 || oh <= 0 || gWidth <= 0 || gHeight <= 0) {
    *x = *y = 0, *w = gWidth, *h = gHeight;
    return;
  }
  // Full width is tried first, then full height if that is too tall. For 640 x 480 in 1920 x 1080,
  // the height would be 1440, so it becomes 1080 and the width 1440, with x at 240. The products
  // are taken in 64 bits so that they cannot overflow.
  int64_t pw = ow, ph = static_cast<int64_t>(ow) * gHeight / gWidth;
  if (ph > oh) {
    ph = oh;
    pw = static_cast<int64_t>(oh) * gWidth / gHeight;
  }
  *x = static_cast<int32_t>((ow - pw) / 2), *y = static_cast<int32_t>((oh - ph) / 2);
  *w = static_cast<int32_t>(pw), *h = static_cast<int32_t>(ph);
}

// Copies the finished off-screen frame to the window, scaled to the rectangle of OsGfxPictureRect
// with black around it, and swaps. The off-screen frame itself is not changed.
void OsGfxPresent() {
  if (!gOpen) return;
  int32_t x, y, w, h;
  OsGfxPictureRect(&x, &y, &w, &h);
  int ow = 0, oh = 0;
  SDL_GL_GetDrawableSize(Window(), &ow, &oh);
  // The scissor applies to clears and blits as well and would cut the presented picture; it stays
  // off until the next OsGfxSetClip.
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, ow, oh);
  glClearColor(0, 0, 0, 1);
  // The window's buffer is undefined after a swap, so the bars around the picture are cleared for
  // every frame.
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, gFrameBuffer);
  // The rectangle counts from the top and GL from the bottom, hence the subtraction from oh. Both
  // buffers are upright in GL, so the image itself is not flipped. At equal size nearest filtering
  // copies pixels exactly; otherwise linear filtering smooths the scaling.
  glBlitFramebuffer(0, 0, gWidth, gHeight, x, oh - (y + h), x + w, oh - y, GL_COLOR_BUFFER_BIT,
                    w == gWidth && h == gHeight ? GL_NEAREST : GL_LINEAR);
  SDL_GL_SwapWindow(Window());
  SetDrawTarget();
}

void OsGfxFinish() {
  if (gOpen) glFinish();
}

// Reads the off-screen frame, not the window, so window size and scaling have no effect. The
// result is top row first in 1555 layout with the top bit clear. False, with out untouched, unless
// a display of exactly this size is open.
bool OsGfxReadPicture(uint16_t* out, int32_t w, int32_t h) {
  if (!gOpen || !out || w != gWidth || h != gHeight) return false;
  gConvert32.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, gFrameBuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, gConvert32.data());
  for (int32_t row = 0; row < h; ++row) {
    // glReadPixels delivers the bottom row first, so output row 0 of a 480-row picture comes from
    // row 479.
    const uint32_t* s = gConvert32.data() + static_cast<size_t>(h - 1 - row) * w;
    uint16_t* d = out + static_cast<size_t>(row) * w;
    for (int32_t x = 0; x < w; ++x) {
      uint32_t p = s[x];
      // Red is the lowest byte of the word. Each channel keeps its upper five bits and red moves
      // to the top: 0xFF0000FF, pure red, becomes 0x7C00 and white becomes 0x7FFF.
      d[x] = static_cast<uint16_t>((((p >> 3) & 31) << 10) | (((p >> 11) & 31) << 5) | ((p >> 19) & 31));
    }
  }
  return true;
}

int64_t OsGfxDrawCount() { return gDraws; }
