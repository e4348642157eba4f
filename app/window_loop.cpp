/*
 * Plays an engine's scene in a window until the player closes it, the game asks to quit or a frame
 * limit is reached. The engine borrows the render device and the SDL input for the length of the
 * loop and gives both up at the end. Each pass drains the events, steps by the time measured since
 * the previous pass, then sleeps off what is left of the frame.
 */
#include "app/window_loop.h"

#include "platform/input/input_system.h"
#include "platform/input/sdl_input.h"
#include "platform/render/render_device.h"
#include "platform/render/render_system.h"
#include "platform/render/window.h"
#include "platform/scene/application.h"
#include "platform/scene/engine.h"
#include "platform/system/log.h"
#include "platform/system/screen.h"

#include <SDL.h>

#include <memory>

namespace tw::app {
namespace {

// Frames per second to hold to when presenting does not wait for the display by itself.
int frameRateOf(SDL_Window* window) {
  // A positive target set by the game wins; SDL reports a refresh rate of 0 when it is unknown,
  // hence the fallback.
  if (Application::targetFrameRate > 0) return Application::targetFrameRate;
  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0)
    return mode.refresh_rate;
  return 60;
}

void updateScreenSize(RenderDevice& device) {
  // A zero side is ignored, so Screen keeps its last usable size.
  const int w = device.width(), h = device.height();
  if (w > 0 && h > 0 && (w != Screen::width() || h != Screen::height())) Screen::setSize(w, h);
}

}  // namespace

int runWindowLoop(Engine& engine, const WindowLoopOptions& options) {
  Window window("Tarnwick", options.width, options.height);
  std::unique_ptr<RenderDevice> device = RenderDevice::createForWindow(window, true);
  updateScreenSize(*device);
  Screen::setSafeAreaInsets(options.safeInsets);
  Application::isHeadless = false;

  RenderSystem* render = engine.system<RenderSystem>();
  InputSystem* inputs = engine.system<InputSystem>();
  if (render) render->setDevice(device.get());
  // The input system takes ownership; this pointer only borrows the object, until detach below.
  SdlInput* input = inputs ? &inputs->attach(std::make_unique<SdlInput>()) : nullptr;

  const Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  int frames = 0;
  bool running = true;
  while (running && !Application::quitRequested()) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) {
        running = false;
      } else if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 &&
                 !event.key.repeat) {
        window.toggleFullscreen();
      } else if (event.type == SDL_WINDOWEVENT) {
        switch (event.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateScreenSize(*device);
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            if (!Application::isPaused) engine.setApplicationPaused(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
            if (Application::isPaused) engine.setApplicationPaused(false);
            break;
          default:
            break;
        }
      }
      if (input) input->processEvent(event);
    }
    // Closing the window ends the loop before another step, once the pending events are drained.
    if (!running) break;

    const Uint64 now = SDL_GetPerformanceCounter();
    const float seconds =
        static_cast<float>(static_cast<double>(now - last) / static_cast<double>(frequency));
    last = now;
    engine.step(seconds);  // draws and presents in its render phase

    if (options.maxFrames && ++frames >= *options.maxFrames) break;
    // Presenting waits for the display when vsync works; where it does not (a software
    // renderer, a minimised window) hold the frame rate here instead of spinning.
    const double budget = 1.0 / frameRateOf(window.sdlWindow());
    const double spent =
        static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(frequency);
    // At 60 frames per second the budget is 16.67 ms: after 5 ms of work this sleeps 11 ms, the
    // fraction cut off. With 1 ms or less to spare it does not sleep.
    if (spent + 0.001 < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
  }

  // The engine outlives this function but the device does not, so the pointer must be cleared
  // before returning.
  if (render) render->setDevice(nullptr);
  if (input) inputs->detach(*input);
  return 0;
}

}  // namespace tw::app
