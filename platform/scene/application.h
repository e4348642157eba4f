// Application: process-wide switches and notifications that are not tied to one scene.
#pragma once

namespace tw {

struct Application {
  // Frames per second the windowed loop aims for; -1 means the display's rate. Headless runs
  // ignore it and step at a fixed frame time.
  static inline int targetFrameRate = -1;
  // True between a pause notification and the matching resume (the app in the background).
  static inline bool isPaused = false;
  // True for the headless runner and tests: no window, no audio device, fixed frame time.
  static inline bool isHeadless = true;

  // Asks the frame loop to end after the current frame.
  static void Quit();
  static bool quitRequested();
  static void clearQuitRequest();
};

}  // namespace tw
