/*
 * Plays voices through a pool of OpenAL sources. start() finds or makes the clip's buffer, takes a
 * slot, sets it up and hands out an id; the other calls look the slot up by that id and do nothing
 * if it is no longer there. Two kinds of pause meet here, one per voice and one for the whole
 * output, and a source should sound only when neither is set. Methods that talk to OpenAL first
 * make this backend's context current.
 */
#include "platform/audio/openal_backend.h"

#include "platform/system/log.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace tw {

struct OpenAlBackend::Impl {
  // One OpenAL source, kept after its voice ends so that another can use it. `paused` is the
  // voice's own pause; Impl::paused is that of the whole output.
  struct Slot {
    ALuint source = 0;
    VoiceId voice = 0;  // 0: free
    bool paused = false;
  };
  struct Buffer {
    AudioClip clip;  // holds the clip's data alive, so its address names only this clip
    ALuint buffer = 0;
  };

  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::string deviceName;
  std::vector<Slot> slots;
  std::map<const AudioClipData*, Buffer> buffers;
  VoiceId next = 1;
  bool paused = false;
  bool warnedFull = false;

  // OpenAL calls act on whichever context is current, so with a second context about they would
  // reach the wrong sources.
  void makeCurrent() const {
    if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
  }

  Slot* find(VoiceId voice) {
    // Free slots carry voice 0, so a search for 0 would hit one of them.
    if (voice == 0) return nullptr;
    for (Slot& s : slots) {
      if (s.voice == voice) return &s;
    }
    return nullptr;
  }
  const Slot* find(VoiceId voice) const { return const_cast<Impl*>(this)->find(voice); }

  bool ended(const Slot& s) const {
    // Starts as stopped, so a query that fails counts as ended. Paused and not yet started sources
    // do not.
    ALint state = AL_STOPPED;
    alGetSourcei(s.source, AL_SOURCE_STATE, &state);
    return state == AL_STOPPED;
  }

  void release(Slot& s) {
    // The stop must come first: OpenAL refuses to change the buffer of a source that is playing or
    // paused.
    alSourceStop(s.source);
    alSourcei(s.source, AL_BUFFER, 0);
    s.voice = 0;
    s.paused = false;
  }

  // A source for a new voice: a free one, one whose voice has ended, or a new one.
  Slot* freeSlot() {
    for (Slot& s : slots) {
      if (s.voice == 0) return &s;
    }
    // A voice that ran out on the device keeps its slot and id until the slot is wanted here. From
    // then on the old id finds nothing.
    for (Slot& s : slots) {
      if (ended(s)) {
        release(s);
        return &s;
      }
    }
    if (slots.size() >= static_cast<std::size_t>(kMaxVoices)) return nullptr;
    // Clears any earlier error, so that the check below speaks for alGenSources alone. The device
    // may run out of sources before kMaxVoices is reached.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return nullptr;
    // Every source plays at the listener: no attenuation, no panning.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    slots.push_back(Slot{source, 0, false});
    return &slots.back();
  }

  ALuint bufferFor(const AudioClip& clip) {
    auto it = buffers.find(clip.data());
    if (it != buffers.end()) return it->second.buffer;
    std::vector<ALshort> pcm(clip.sampleCount());
    const auto& samples = clip.samples();
    for (std::size_t i = 0; i < pcm.size(); ++i) {
      // Clamping first keeps the product within 16 bits: 1.0 gives 32767, -1.0 gives -32767 and
      // 0.5 gives 16384.
      pcm[i] = static_cast<ALshort>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    }
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(ALshort)), clip.frequency());
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &buffer);
      log::error("audio: OpenAL refused the samples of sound '{}'", clip.name());
      // A failure is not stored in `buffers`, so the next start of the clip tries again.
      return 0;
    }
    buffers.emplace(clip.data(), Buffer{clip, buffer});
    return buffer;
  }

  static void apply(ALuint source, const VoiceSettings& settings) {
    alSourcef(source, AL_GAIN, std::clamp(settings.gain, 0.0f, 1.0f));
    // OpenAL takes no pitch of 0; the smallest rate it takes is as good as standing still.
    alSourcef(source, AL_PITCH, std::clamp(settings.pitch, 1e-4f, 3.0f));
    alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
  }
};

OpenAlBackend::OpenAlBackend(const std::string& device) : impl_(std::make_unique<Impl>()) {
  impl_->device = alcOpenDevice(device.empty() ? nullptr : device.c_str());
  if (!impl_->device) {
    throw AudioDeviceError("OpenAL could not open " + (device.empty()
                                                           ? std::string("the default device")
                                                           : "device '" + device + "'"));
  }
  impl_->context = alcCreateContext(impl_->device, nullptr);
  if (!impl_->context || alcMakeContextCurrent(impl_->context) != ALC_TRUE) {
    // The destructor does not run when the constructor throws, so what was opened has to be closed
    // by hand.
    if (impl_->context) alcDestroyContext(impl_->context);
    alcCloseDevice(impl_->device);
    throw AudioDeviceError("OpenAL opened the device but could not make a context on it");
  }
  if (const ALCchar* name = alcGetString(impl_->device, ALC_DEVICE_SPECIFIER)) {
    impl_->deviceName = name;
  }
  alListenerf(AL_GAIN, 1.0f);
}

OpenAlBackend::~OpenAlBackend() {
  impl_->makeCurrent();
  // Sources go before buffers, because OpenAL will not delete a buffer that is still attached to a
  // source. The context then goes before its device.
  for (auto& s : impl_->slots) {
    alSourceStop(s.source);
    alSourcei(s.source, AL_BUFFER, 0);
    alDeleteSources(1, &s.source);
  }
  for (auto& [data, b] : impl_->buffers) alDeleteBuffers(1, &b.buffer);
  if (alcGetCurrentContext() == impl_->context) alcMakeContextCurrent(nullptr);
  alcDestroyContext(impl_->context);
  alcCloseDevice(impl_->device);
}

const std::string& OpenAlBackend::deviceName() const {
  return impl_->deviceName;
}

AudioBackend::VoiceId OpenAlBackend::start(const AudioClip& clip, const VoiceSettings& settings,
                                           double offset) {
  if (!clip || clip.sampleCount() == 0) return 0;
  impl_->makeCurrent();
  ALuint buffer = impl_->bufferFor(clip);
  if (!buffer) return 0;
  Impl::Slot* slot = impl_->freeSlot();
  if (!slot) {
    if (!impl_->warnedFull) {
      log::warn("audio: all {} OpenAL voices are busy; sounds beyond them are not heard",
                kMaxVoices);
      // Logged once per backend; a busy scene would otherwise fill the log.
      impl_->warnedFull = true;
    }
    return 0;
  }
  alGetError();
  alSourcei(slot->source, AL_BUFFER, static_cast<ALint>(buffer));
  Impl::apply(slot->source, settings);
  // OpenAL rejects an offset beyond the clip's end, and that error would make the check below drop
  // the voice. Such an offset is left out, and the clip starts from its beginning.
  const double length = clip.length();
  if (offset > 0 && offset < length)
    alSourcef(slot->source, AL_SEC_OFFSET, static_cast<float>(offset));
  if (!impl_->paused) alSourcePlay(slot->source);
  if (alGetError() != AL_NO_ERROR) {
    impl_->release(*slot);
    return 0;
  }
  // The slot gets its id only after OpenAL has accepted everything, so a failed start leaves it
  // free.
  slot->voice = impl_->next++;
  if (impl_->next == 0) impl_->next = 1;
  return slot->voice;
}

void OpenAlBackend::update(VoiceId voice, const VoiceSettings& settings) {
  impl_->makeCurrent();
  if (Impl::Slot* s = impl_->find(voice)) Impl::apply(s->source, settings);
}

void OpenAlBackend::setVoicePaused(VoiceId voice, bool paused) {
  impl_->makeCurrent();
  Impl::Slot* s = impl_->find(voice);
  if (!s || s->paused == paused) return;
  // Noted even while the whole output is held, so that setPaused(false) knows which voices to
  // leave alone.
  s->paused = paused;
  if (impl_->paused) return;  // the whole output is held; it resumes what is not paused
  if (paused) {
    alSourcePause(s->source);
  } else if (!impl_->ended(*s)) {
    // Reached only if the voice has not ended: playing a stopped source would start the clip over.
    alSourcePlay(s->source);
  }
}

void OpenAlBackend::stop(VoiceId voice) {
  impl_->makeCurrent();
  if (Impl::Slot* s = impl_->find(voice)) impl_->release(*s);
}

void OpenAlBackend::setMasterGain(float gain) {
  impl_->makeCurrent();
  alListenerf(AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
}

void OpenAlBackend::setPaused(bool paused) {
  if (impl_->paused == paused) return;
  impl_->makeCurrent();
  impl_->paused = paused;
  for (Impl::Slot& s : impl_->slots) {
    if (s.voice == 0 || s.paused) continue;
    ALint state = AL_STOPPED;
    alGetSourcei(s.source, AL_SOURCE_STATE, &state);
    // A voice started while the output was held has not begun yet (AL_INITIAL).
    if (paused && state == AL_PLAYING) alSourcePause(s.source);
    if (!paused && (state == AL_PAUSED || state == AL_INITIAL)) alSourcePlay(s.source);
  }
}

// Paused voices count, as they have not ended; voices that ran out do not, even if their slot is
// still taken.
std::size_t OpenAlBackend::activeVoices() const {
  impl_->makeCurrent();
  std::size_t n = 0;
  for (const Impl::Slot& s : impl_->slots) {
    if (s.voice != 0 && !impl_->ended(s)) ++n;
  }
  return n;
}

bool OpenAlBackend::deviceIsPlaying(VoiceId voice) const {
  impl_->makeCurrent();
  const Impl::Slot* s = impl_->find(voice);
  if (!s) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(s->source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

}  // namespace tw
