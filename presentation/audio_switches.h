// AudioSwitches: the Gibbet game's sound and music switches (GlobalValue::isSound, isMusic) as
// its main menu and its pause panel work them. Each flip inverts its setting and applies it at
// once: on gives the effects' (or the music's) volume 1 and unpauses the listener, off gives
// volume 0 and pauses the listener, which silences everything. Each returns the new value.
#pragma once

namespace AudioSwitches {

bool flipSound();
bool flipMusic();

}  // namespace AudioSwitches
