// AudioSwitches: the Gibbet game's sound and music switches (GlobalValue::isSound, isMusic) as
// its main menu and its pause panel work them. The two are independent: the sound switch gives
// the effects' volume 1 or 0 and leaves the music alone; the music switch gives the music's
// volume (SoundManager's music source and MusicManager's track) 1 or 0 and leaves the effects
// alone. Neither pauses the listener. Each flip stores its new value (StoredKeys::gibbetSound,
// gibbetMusic: int 1 on, 0 off) and returns it; load() reads both back at launch, on when absent.
#pragma once

namespace AudioSwitches {

bool flipSound();
bool flipMusic();

// Sets GlobalValue::isSound and isMusic from the store (true for a key not yet written).
void load();

}  // namespace AudioSwitches
