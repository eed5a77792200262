// Sound through SDL2_mixer: the engine's synthesised clips become mixer chunks the first time
// they play. With no audio device the game goes on in silence.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"

namespace sd {

class SdlAudio : public AudioSink {
  public:
    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the device; false (and silence from then on) when there is none.
    bool Open(const ClipBank& clips, Log& log);
    void Close();
    bool open() const { return open_; }

    void Play(const void* source, ClipId clip, float volume) override;
    void PlayOneShot(ClipId clip, float volume) override;
    void StopAll() override;

    float masterVolume = 0.35f;  // the effects are mixed quietly

  private:
    static constexpr int kVoices = 8;     // channels kept for sources (Play restarts there)
    static constexpr int kOneShots = 16;  // channels for overlapping one-shots
    struct Voice {
        const void* source = nullptr;
        std::uint64_t lastUse = 0;
    };
    Mix_Chunk* Chunk(ClipId clip);
    int Volume(float v) const;

    const ClipBank* clips_ = nullptr;
    bool open_ = false;
    bool subsystem_ = false;
    int rate_ = 0, channels_ = 0;
    std::uint16_t format_ = 0;
    struct Converted {
        std::vector<std::uint8_t> bytes;
        Mix_Chunk* chunk = nullptr;
        bool tried = false;
    };
    std::vector<Converted> chunks_;
    Voice voices_[kVoices];
    std::uint64_t tick_ = 0;
};

}  // namespace sd
