/*
 * Owns the SDL side of one window: starts the video and event subsystems, opens the window, and
 * switches it between windowed and desktop full screen. The destructor undoes the constructor's
 * steps in reverse order.
 */
#include "platform/render/window.h"

#include "platform/system/log.h"

#include <SDL.h>

#include <stdexcept>

namespace tw {

Window::Window(const std::string& title, int width, int height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
  }
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    // The message is copied first, because stopping the subsystems may overwrite SDL's error text.
    // They must be stopped here, since a constructor that throws gets no destructor call.
    std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error("cannot open a window: " + why);
  }
  SDL_SetWindowMinimumSize(window_, 320, 180);
}

Window::~Window() {
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Window::fullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::toggleFullscreen() {
  // Flags of 0 mean windowed. A failed switch is logged and leaves the game running.
  if (SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    log::warn("Window: cannot switch full screen: {}", SDL_GetError());
  }
}

}  // namespace tw
