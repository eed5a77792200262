// The game's own mixer: voices for sources and one-shots, a looping music channel, an effects
// volume, and a limiter that keeps the sum inside full scale. It knows no device, so it runs
// the same in a test as on the audio thread; the backend locks around calls.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/resources.h"

namespace sd {

class Mixer {
  public:
    static constexpr int kSourceVoices = 8;  // one per audio source; a new Play restarts it
    static constexpr int kOneShotVoices = 16;
    // Peak the limiter allows: just under full scale.
    static constexpr float kCeiling = 0.97f;

    // rate: output frames per second; channels: 1 or 2 (interleaved).
    void Configure(const ClipBank* clips, int rate, int channels);

    void Play(const void* source, ClipId clip, float gain);
    void PlayOneShot(ClipId clip, float gain);
    void StopAll();

    // The music loops until stopped or replaced; the same clip again keeps its place.
    void PlayMusic(ClipId clip, float gain);
    void StopMusic();
    ClipId music() const { return music_.clip; }

    void SetEffectsVolume(float v);  // 0..1, applied to every effect
    float effectsVolume() const { return effects_; }
    void SetMusicOn(bool on) { musicOn_ = on; }
    bool musicOn() const { return musicOn_; }

    // Fills `frames` frames of interleaved 16-bit output.
    void Mix(std::int16_t* out, int frames);
    // Same, in floats in -1..1 (what Mix converts).
    void MixFloat(float* out, int frames);

    int ActiveVoices() const;
    // Samples the limiter had to hold back since Configure: over the ceiling before limiting.
    std::int64_t limitedSamples() const { return limited_; }

  private:
    struct Voice {
        ClipId clip = -1;
        const void* source = nullptr;
        double pos = 0;  // in the clip's own samples
        double step = 1;
        float gain = 0;
        bool loop = false;
        std::uint64_t started = 0;
    };
    bool Start(Voice& v, ClipId clip, float gain, bool loop);
    // Adds the voice's next `frames` samples into the mono buffer; false once it has ended.
    bool Render(Voice& v, float gain, float* mono, int frames);

    const ClipBank* clips_ = nullptr;
    int rate_ = 44100, channels_ = 2;
    float effects_ = 1.0f;
    bool musicOn_ = true;
    Voice sources_[kSourceVoices];
    Voice oneShots_[kOneShotVoices];
    Voice music_;
    std::uint64_t tick_ = 0;
    float limit_ = 1.0f;  // the limiter's current gain
    std::int64_t limited_ = 0;
    std::vector<float> mono_, wide_;
    std::vector<std::int16_t> window_;  // a made clip's stretch for one block
};

}  // namespace sd
