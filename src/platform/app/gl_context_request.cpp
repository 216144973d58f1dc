/*
 * Sets SDL's process-wide GL attributes and supplies the matching window flags; SdlWindow::open
 * needs both before SDL_CreateWindow, which settles the pixel format.
 */
#include "platform/app/gl_context_request.h"

#include <SDL2/SDL.h>

namespace qm {

void requestGlEsContext() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // SDL asks for 16 bits by default, so zero has to be set explicitly.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

std::uint32_t glWindowFlags() {
  // SDL_GL_CreateContext fails on a window made without SDL_WINDOW_OPENGL.
  return SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
}

}  // namespace qm
