// Window: the desktop game's one window (SDL), resizable, with a full-screen switch.
//
// Opening it starts SDL's video and event subsystems; closing it stops them. Events are read
// by the window loop (app/), which hands them to the input module and reacts to resizes and
// the close button; this class only owns the window itself.
#pragma once

#include <string>

struct SDL_Window;

namespace tw {

class Window {
 public:
  // Throws std::runtime_error with SDL's message when no window can be opened (no display).
  Window(const std::string& title, int width, int height);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Full screen at the desktop's resolution, and back.
  void toggleFullscreen();
  bool fullscreen() const;

  SDL_Window* sdlWindow() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
};

}  // namespace tw
