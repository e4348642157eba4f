// AudioListener: the ear of the game, shared by every source.
//
// `pause` holds all sound where it is: no source advances, delayed plays wait, and a source
// started meanwhile begins when the pause ends. Sources keep reporting isPlaying() while held.
// `volume` (0..1) scales everything heard. The game writes both at any time; the audio system
// applies them within the same frame. A new engine starts with both at their defaults.
#pragma once

namespace tw {

struct AudioListener {
  static inline bool pause = false;
  static inline float volume = 1.0f;
};

}  // namespace tw
