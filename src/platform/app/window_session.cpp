#include "platform/app/window_session.h"

#include <SDL2/SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"
#include "platform/render/gl_backend.h"

namespace qm {

namespace {

// Pictures are decoded into buffers of megabytes, on threads of their own. By default glibc
// gives every thread an arena of its own that keeps what it once held, and after the first large
// buffer is freed it serves later ones from those arenas instead of mapping them: every decode
// then leaves its size resident for good. Mapped large buffers and two arenas give it back.
// Before the first thread starts.
void keepLargeBuffersOutOfTheHeap() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_ARENA_MAX, 2);
#endif
}

}  // namespace

std::unique_ptr<WindowSession> WindowSession::open(const WindowOptions& options,
                                                   std::string& error) {
  keepLargeBuffersOutOfTheHeap();
  // Touches are read as touches; SDL's mouse copies of them would only be dropped again, and
  // mouse clicks are not to be turned into touches either.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // The phone's Back key arrives as a key instead of closing the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  auto window = SdlWindow::open(options, error);
  if (!window) return nullptr;
  return std::unique_ptr<WindowSession>(new WindowSession(std::move(window), !options.offscreen));
}

void WindowSession::present() {
  window_->swap();
  if (!padsPending_) return;
  padsPending_ = false;
  SdlGamepads::startSubsystem();
}

WindowSession::~WindowSession() = default;

std::unique_ptr<RenderBackend> WindowSession::createRenderBackend(std::string& error) {
  return GlBackend::create(error);
}

void WindowSession::pauseSoundWhileAway(AudioSystem& audio) {
  qm::pauseSoundWhileAway(focus_, audio);
}

void WindowSession::refreshViewport(Engine& engine) {
  glm::ivec2 drawable = window_->drawableSize();
  glm::ivec2 points = window_->windowSize();
  if (drawable == laidOutDrawable_ && points == laidOutPoints_) return;
  laidOutDrawable_ = drawable;
  laidOutPoints_ = points;
  // Cameras follow the screen's aspect unless told otherwise, so this is all a resize needs.
  if (drawable.x > 0 && drawable.y > 0) engine.setScreenSize(drawable);
  input_->setViewport(points, drawable);
}

bool WindowSession::pumpEvents(Engine& engine) {
  if (!input_) input_ = std::make_unique<SdlInput>(engine.input());
  refreshViewport(engine);
  bool open = true;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        open = false;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        input_->cancelAll();
        focus_.reportForeground(false);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        focus_.reportForeground(true);
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            refreshViewport(engine);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            input_->cancelAll();
            focus_.report(false);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            focus_.report(true);
            break;
          // Minimised; in a browser, the tab hidden or the phone locked: the app's background.
          case SDL_WINDOWEVENT_HIDDEN:
            input_->cancelAll();
            focus_.reportForeground(false);
            break;
          case SDL_WINDOWEVENT_SHOWN:
            focus_.reportForeground(true);
            break;
          default:
            break;
        }
        break;
      default:
        input_->handle(event);
        break;
    }
  }
  // Asked every frame, not only on a resize event: a window made full screen before the first
  // frame, or moved to a screen of another density, is not always announced by one (an X
  // server without a window manager sends none), and the size the game lays out for must be
  // the one it draws into.
  refreshViewport(engine);
  return open;
}

}  // namespace qm
