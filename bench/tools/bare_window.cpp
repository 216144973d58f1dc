// The floor for start-up: a program that only opens an SDL window with a GL ES 3.0 context the
// way the game does (the game's own attribute and window-flag requests, so the same GLX or EGL
// path and visual; same size), clears it and presents one frame.
// The game's start-up is compared with this one's, measured the same way.
//   bench_bare_window [--size WxH]
#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>

#include "platform/app/gl_context_request.h"

int main(int argc, char** argv) {
  int width = 1280, height = 720;
  if (argc == 3 && std::strcmp(argv[1], "--size") == 0)
    std::sscanf(argv[2], "%dx%d", &width, &height);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "bench_bare_window: %s\n", SDL_GetError());
    return 1;
  }
  qm::requestGlEsContext();
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width, height, qm::glWindowFlags());
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "bench_bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(1);
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
  glViewport(0, 0, width, height);
  glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
