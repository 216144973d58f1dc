#include "platform/app/sdl_window.h"

#include <SDL2/SDL.h>

#include <cstdlib>

#include "platform/app/gl_context_request.h"

namespace qm {

namespace {

// A full-screen window is made at the screen's size from the start. Full screen is a request to
// the window manager; where there is none (a bare X server, a kiosk) nothing grows the window,
// and SDL would still report the screen's size while the GL surface keeps the size asked for.
glm::ivec2 desktopSizeOr(glm::ivec2 fallback) {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0) return fallback;
  return {mode.w, mode.h};
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& options, std::string& error) {
  // The offscreen driver is chosen per process through the environment, before video starts.
  if (options.offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // Mesa's software rasteriser starts a thread per core, each with its own tile buffers; a 2D
  // game gains little past four and pays for every extra one in memory. A value the user set
  // wins. Read when the GL context is created, so it must be in place before.
  setenv("LP_NUM_THREADS", "4", 0);
  // A GL ES 3.0 context, through GLX where the X server's GLX can make one (SDL falls back to
  // EGL by itself where it cannot). With a software renderer the present is a copy of the whole
  // back buffer to the X server: GLX hands it over in shared memory (MIT-SHM), while EGL on X11
  // sends it down the socket, which costs 4-10 ms a frame at 1920x1080. The calls go through the
  // libGLESv2 we link either way.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("SDL video: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlWindow> window(new SdlWindow());
  requestGlEsContext();
  Uint32 flags = glWindowFlags();
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  glm::ivec2 size = options.fullscreen ? desktopSizeOr(options.size) : options.size;
  window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
  if (!window->window_) {
    error = std::string("SDL window: ") + SDL_GetError();
    return nullptr;  // the destructor gives the video subsystem back
  }
  window->context_ = SDL_GL_CreateContext(window->window_);
  if (!window->context_) {
    error = std::string("GL ES 3.0 context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(window->window_, window->context_);
  if (options.vsync && !options.offscreen) SDL_GL_SetSwapInterval(1);
  return window;
}

SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 SdlWindow::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 SdlWindow::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

void SdlWindow::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace qm
