// Time: the clocks every component reads.
//
// All values are written by the engine at the start of each frame (and around fixed steps) and
// only read by the game, except `timeScale`, which the game sets (0 stops game time: waits on
// game time, tweens on game time, fixed steps and physics).
#pragma once

namespace tw {

struct Time {
  // Seconds of game time since the previous frame (timeScale applied). Inside FixedUpdate and
  // the physics step it equals fixedDeltaTime.
  static inline float deltaTime = 0.0f;
  // Seconds of real time since the previous frame, timeScale not applied.
  static inline float unscaledDeltaTime = 0.0f;
  // The game clock: seconds of game time since the engine started.
  static inline float time = 0.0f;
  // Seconds of real time since the engine started (in headless runs, the sum of frame times).
  static inline float unscaledTime = 0.0f;
  static inline float realtimeSinceStartup = 0.0f;
  // Length of one physics step, in game seconds.
  static inline float fixedDeltaTime = 0.02f;
  // The game clock at the current (or last) fixed step.
  static inline float fixedTime = 0.0f;
  // Multiplier from real to game time; 0 pauses game time.
  static inline float timeScale = 1.0f;
  // A frame never advances game time by more than this (a long stall does not explode physics).
  static inline float maximumDeltaTime = 1.0f / 3.0f;
  // Frames begun since the engine started; the first frame is 1.
  static inline int frameCount = 0;
  // True while FixedUpdate callbacks and the physics step run.
  static inline bool inFixedTimeStep = false;

  // Back to the values at start-up (used when an engine is created).
  static void reset();
};

}  // namespace tw
