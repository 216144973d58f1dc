#pragma once
// An SDL window with an OpenGL ES 3.0 context, current on the calling thread for the window's
// life. `offscreen` uses SDL's offscreen video driver (an EGL pbuffer, no display needed), for
// headless screenshots and tests. The size the game sees is the drawable size in pixels, which
// on a high-DPI screen is larger than the window's size in points.
#include <glm/glm.hpp>
#include <memory>
#include <string>

struct SDL_Window;

namespace qm {

struct WindowOptions {
  glm::ivec2 size{1280, 720};
  bool fullscreen = false;
  bool offscreen = false;
  bool vsync = true;
  std::string title = "quillmarsh";
};

class SdlWindow {
 public:
  // Nullptr with `error` set when no window or no GL ES 3.0 context can be made.
  static std::unique_ptr<SdlWindow> open(const WindowOptions& options, std::string& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  glm::ivec2 drawableSize() const;
  glm::ivec2 windowSize() const;  // points
  void swap();
  SDL_Window* handle() const { return window_; }

 private:
  SdlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace qm
