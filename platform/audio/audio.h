// Audio sources and the sink a backend plays them through.
#pragma once

#include <string>

#include "platform/core/object.h"

namespace sd {

using ClipId = int;  // index into the engine's clip bank; -1 for none

// What a backend offers for sound. The headless one only counts.
class AudioSink {
  public:
    virtual ~AudioSink() = default;
    // Plays a clip on the voice of `source`, cutting off what that voice played.
    virtual void Play(const void* source, ClipId clip, float volume) = 0;
    // Plays a clip on a free voice; one-shots overlap.
    virtual void PlayOneShot(ClipId clip, float volume) = 0;
    virtual void StopAll() {}
};

class NullAudio : public AudioSink {
  public:
    void Play(const void*, ClipId, float) override { ++plays; }
    void PlayOneShot(ClipId, float) override { ++oneShots; }
    int plays = 0, oneShots = 0;
};

class AudioSource : public Component {
  public:
    ClipId clip = -1;
    float volume = 1;
    void Play();
    void PlayOneShot(ClipId c, float vol);
    int playCount = 0;  // plays and one-shots started, for tests and the driver
    ClipId lastClip = -1;
    float lastVolume = 0;
};

}  // namespace sd
