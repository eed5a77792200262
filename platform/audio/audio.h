// Audio sources and the sink a backend plays them through.
#pragma once

#include <string>
#include <vector>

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
    // One looping music clip at a time; asking for the one already playing keeps its place.
    virtual void PlayMusic(ClipId, float) {}
    virtual void StopMusic() {}
    // The player's settings: effects volume 0..1, music on or off. They apply at once.
    virtual void SetEffectsVolume(float) {}
    virtual void SetMusicOn(bool) {}
};

// No device: counts what would have played, for tests and the driver.
class NullAudio : public AudioSink {
  public:
    void Play(const void*, ClipId c, float) override {
        ++plays;
        Count(c);
    }
    void PlayOneShot(ClipId c, float) override {
        ++oneShots;
        Count(c);
    }
    void PlayMusic(ClipId c, float) override { music = c; }
    void StopMusic() override { music = -1; }
    void SetEffectsVolume(float v) override { effectsVolume = v; }
    void SetMusicOn(bool on) override { musicOn = on; }
    int Played(ClipId c) const {
        return c >= 0 && std::size_t(c) < perClip.size() ? perClip[std::size_t(c)] : 0;
    }

    int plays = 0, oneShots = 0;
    ClipId music = -1;
    float effectsVolume = 1;
    bool musicOn = true;
    std::vector<int> perClip;  // one counter per clip id, so it stays as small as the bank

  private:
    void Count(ClipId c) {
        if (c < 0 || c > 4096) return;
        if (std::size_t(c) >= perClip.size()) perClip.resize(std::size_t(c) + 1);
        ++perClip[std::size_t(c)];
    }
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
