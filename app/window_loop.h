// The desktop player's frame loop: a window, SDL's events, one engine step per displayed frame.
#pragma once

#include "platform/system/screen.h"

#include <optional>

namespace tw {
class Engine;
}

namespace tw::app {

struct WindowLoopOptions {
  int width = 1280;
  int height = 720;
  // SDL tells of no notch or cutout: the window's safe area is the whole window, less these
  // insets when a run asks to preview a device's (--safe-insets).
  ScreenInsets safeInsets{};
  // Close after this many frames (smoke tests under a virtual display); none: until closed.
  std::optional<int> maxFrames;
};

// Opens the window (throws std::runtime_error when there is no display), draws `engine`'s scene
// into it and steps the engine by the real time each frame took, until the window is closed or
// the game quits. Each frame: every pending SDL event goes to the input module (Escape is the
// back key there); F11 switches full screen; a resize updates the Screen size (the safe-area insets stay); minimising the
// window pauses the application and restoring it resumes. The frame rate is the display's
// (vsync), or Application::targetFrameRate when that is set. Returns the exit status.
int runWindowLoop(Engine& engine, const WindowLoopOptions& options = {});

}  // namespace tw::app
