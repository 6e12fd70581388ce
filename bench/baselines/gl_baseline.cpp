// Mesa's llvmpipe as a baseline for the software rasterizer: EGL without a
// surface, a desktop GL context, and a framebuffer object of 5-6-5 colour
// and 16-bit depth. Asked for one thread before the driver loads.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/baselines/baselines.h"

namespace {

// These two values mark how far an open got; BaselineGlClose reads them to decide what there is to
// undo.
EGLDisplay gDisplay = EGL_NO_DISPLAY;
EGLContext gContext = EGL_NO_CONTEXT;
GLuint gFramebuffer, gColour, gDepth, gTexture;
int32_t gWidth, gHeight;
std::string gRenderer;

// Framebuffer calls fetched at run time. They stay null until LoadFunctions has run, which is why
// the close tests the two delete pointers before using them.
PFNGLGENFRAMEBUFFERSPROC pGenFramebuffers;
PFNGLBINDFRAMEBUFFERPROC pBindFramebuffer;
PFNGLGENRENDERBUFFERSPROC pGenRenderbuffers;
PFNGLBINDRENDERBUFFERPROC pBindRenderbuffer;
PFNGLRENDERBUFFERSTORAGEPROC pRenderbufferStorage;
PFNGLFRAMEBUFFERRENDERBUFFERPROC pFramebufferRenderbuffer;
PFNGLCHECKFRAMEBUFFERSTATUSPROC pCheckFramebufferStatus;
PFNGLDELETEFRAMEBUFFERSPROC pDeleteFramebuffers;
PFNGLDELETERENDERBUFFERSPROC pDeleteRenderbuffers;

// F is deduced from the variable passed in, so the cast takes that pointer's own type.
template <typename F>
bool Load(F* f, const char* name) {
  *f = reinterpret_cast<F>(eglGetProcAddress(name));
  return *f != nullptr;
}

bool LoadFunctions() {
  return Load(&pGenFramebuffers, "glGenFramebuffers") && Load(&pBindFramebuffer, "glBindFramebuffer") &&
         Load(&pGenRenderbuffers, "glGenRenderbuffers") && Load(&pBindRenderbuffer, "glBindRenderbuffer") &&
         Load(&pRenderbufferStorage, "glRenderbufferStorage") &&
         Load(&pFramebufferRenderbuffer, "glFramebufferRenderbuffer") &&
         Load(&pCheckFramebufferStatus, "glCheckFramebufferStatus") &&
         Load(&pDeleteFramebuffers, "glDeleteFramebuffers") && Load(&pDeleteRenderbuffers, "glDeleteRenderbuffers");
}

// Leaves a current context with no surface behind it, so drawing needs a framebuffer object. When
// a step after eglInitialize fails, gDisplay stays set so that the caller's BaselineGlClose can
// terminate it; when eglInitialize itself fails, it is put back so nothing is terminated.
bool OpenDisplay() {
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) return false;
  gDisplay = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (gDisplay == EGL_NO_DISPLAY) return false;
  EGLint major = 0, minor = 0;
  if (!eglInitialize(gDisplay, &major, &minor)) {
    gDisplay = EGL_NO_DISPLAY;
    return false;
  }
  // EGL creates contexts for OpenGL ES unless told otherwise, so this must come before
  // eglCreateContext. The context is asked for without attributes, as the drawing relies on the
  // old fixed-function calls (matrices, alpha test, client arrays).
  if (!eglBindAPI(EGL_OPENGL_API)) return false;
  gContext = eglCreateContext(gDisplay, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, nullptr);
  if (gContext == EGL_NO_CONTEXT) return false;
  return eglMakeCurrent(gDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, gContext) == EGL_TRUE;
}

}  // namespace

// The order matters: environment first, then display and functions, then the driver check, then
// the framebuffer and fixed state. Every failure goes through BaselineGlClose, so false leaves
// nothing open.
bool BaselineGlOpen(int32_t w, int32_t h, const uint16_t* texels, int32_t texW, int32_t texH) {
  // A second benchmark opening its own frame takes over from the first.
  BaselineGlClose();
  // One thread, and the software driver whatever the machine has.
  setenv("LP_NUM_THREADS", "0", 1);
  // These settings stay in the process's environment after the close.
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  setenv("GALLIUM_DRIVER", "llvmpipe", 1);
  if (!OpenDisplay() || !LoadFunctions()) {
    BaselineGlClose();
    return false;
  }
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  gRenderer = renderer ? renderer : "";
  // The driver is judged by the name it reports, not by the settings asked for. gRenderer keeps
  // that name after a refusal or a close, so a report can still show it.
  if (gRenderer.find("llvmpipe") == std::string::npos) {
    BaselineGlClose();
    return false;
  }
  gWidth = w;
  gHeight = h;
  pGenFramebuffers(1, &gFramebuffer);
  pBindFramebuffer(GL_FRAMEBUFFER, gFramebuffer);
  pGenRenderbuffers(1, &gColour);
  pBindRenderbuffer(GL_RENDERBUFFER, gColour);
  pRenderbufferStorage(GL_RENDERBUFFER, GL_RGB565, w, h);
  pFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, gColour);
  pGenRenderbuffers(1, &gDepth);
  pBindRenderbuffer(GL_RENDERBUFFER, gDepth);
  pRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, w, h);
  pFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gDepth);
  if (pCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    BaselineGlClose();
    return false;
  }
  glViewport(0, 0, w, h);
  // The texels as 1-5-5-5 with the key texel 0 transparent, point sampled,
  // drawn as they are; the alpha test leaves the key out as the rasterizer does.
  std::vector<uint16_t> keyed(static_cast<size_t>(texW) * texH);
  // The top bit is alpha: 0x7C00 (red) becomes 0xFC00 and is drawn, 0 stays 0 and fails the alpha
  // test. 0x8000 is not the key and comes out as opaque black.
  for (size_t i = 0; i < keyed.size(); ++i) keyed[i] = texels[i] == 0 ? 0 : (texels[i] | 0x8000);
  glGenTextures(1, &gTexture);
  glBindTexture(GL_TEXTURE_2D, gTexture);
  // Rows are packed two-byte texels. With the default alignment of 4, a texture 5 texels wide
  // would be read as 12 bytes a row instead of 10.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB5_A1, texW, texH, 0, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, keyed.data());
  // The default minifying filter wants mipmaps, and with only level 0 loaded the texture would
  // count as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0.0f);
  glEnable(GL_DEPTH_TEST);
  // At equal depth the triangle drawn first keeps the pixel.
  glDepthFunc(GL_LESS);
  // Dithering is on by default in GL and could change colours on their way into 5-6-5.
  glDisable(GL_DITHER);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // With near 0 and far -1 the projection is 2z - 1: a depth of 0.25 becomes -0.5, which the
  // default depth range maps back to 0.25.
  glOrtho(0.0, w, h, 0.0, 0.0, -1.0);  // pixels, y down; z 0 near, 1 far
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  // With a texture 64 texels wide, u = 32 becomes 0.5.
  glScalef(1.0f / static_cast<float>(texW), 1.0f / static_cast<float>(texH), 1.0f);  // texel coordinates
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClearDepth(1.0);
  // Set-up work is finished here so that it does not fall into the first timed draw.
  glFinish();
  return true;
}

const char* BaselineGlRenderer() { return gRenderer.c_str(); }

void BaselineGlDraw(const float* vertices, int32_t triangleCount) {
  // Another context (the game's own device) may have been current since.
  eglMakeCurrent(gDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, gContext);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // A vertex is five floats, 20 bytes, with u and v starting 12 bytes in. The arrays are read from
  // the caller's memory, which has to stay valid until this call returns.
  glVertexPointer(3, GL_FLOAT, 5 * sizeof(float), vertices);
  glTexCoordPointer(2, GL_FLOAT, 5 * sizeof(float), vertices + 3);
  glDrawArrays(GL_TRIANGLES, 0, triangleCount * 3);
  glFinish();
}

// Reads the framebuffer of the context that is current, so call it right after BaselineGlDraw. The
// clear colour is black, 0 in 5-6-5, so a pixel drawn in pure black is not counted.
int64_t BaselineGlCoveredPixels() {
  std::vector<uint16_t> pixels(static_cast<size_t>(gWidth) * gHeight);
  glPixelStorei(GL_PACK_ALIGNMENT, 2);
  glReadPixels(0, 0, gWidth, gHeight, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, pixels.data());
  int64_t n = 0;
  for (uint16_t p : pixels) n += p != 0;
  return n;
}

// Can be called at any stage and twice in a row. The context is made current first because GL
// deletes names in the current context, and released before it is destroyed because EGL puts off
// destroying a current one. Afterwards the names are zeroed for the next open.
void BaselineGlClose() {
  if (gDisplay != EGL_NO_DISPLAY && gContext != EGL_NO_CONTEXT) {
    eglMakeCurrent(gDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, gContext);
    if (gTexture) glDeleteTextures(1, &gTexture);
    if (gFramebuffer && pDeleteFramebuffers) pDeleteFramebuffers(1, &gFramebuffer);
    if (gColour && pDeleteRenderbuffers) pDeleteRenderbuffers(1, &gColour);
    if (gDepth && pDeleteRenderbuffers) pDeleteRenderbuffers(1, &gDepth);
    eglMakeCurrent(gDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(gDisplay, gContext);
  }
  if (gDisplay != EGL_NO_DISPLAY) eglTerminate(gDisplay);
  gDisplay = EGL_NO_DISPLAY;
  gContext = EGL_NO_CONTEXT;
  gTexture = gFramebuffer = gColour = gDepth = 0;
}
