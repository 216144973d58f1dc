// Preloaded into a program (LD_PRELOAD) to time its start-up from outside: at its first
// SDL_GL_SwapWindow, once the real swap returned, it writes CLOCK_MONOTONIC in nanoseconds to
// the file named by QM_FIRST_PRESENT_FILE and ends the process at once, so that what is timed is
// exec to the first frame on screen and nothing after. The same probe times the game and the
// bare window, so both pay the same for it.
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

struct SDL_Window;

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
  using Swap = void (*)(SDL_Window*);
  static Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
  if (real) real(window);
  const char* path = std::getenv("QM_FIRST_PRESENT_FILE");
  if (!path) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  char text[32];
  int length = std::snprintf(text, sizeof text, "%lld\n",
                             static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd >= 0) {
    if (write(fd, text, static_cast<size_t>(length)) < 0) {
      // Nothing to do: the driver reports a missing time.
    }
    close(fd);
  }
  _exit(0);
}
