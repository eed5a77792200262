// Sound on SDL's plain audio device: the game's own mixer runs in the device's callback. With
// no audio device the game goes on in silence.
#pragma once

#include <SDL.h>

#include "platform/audio/audio.h"
#include "platform/audio/mixer.h"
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
    bool open() const { return device_ != 0; }

    void Play(const void* source, ClipId clip, float volume) override;
    void PlayOneShot(ClipId clip, float volume) override;
    void StopAll() override;
    void PlayMusic(ClipId clip, float volume) override;
    void StopMusic() override;
    void SetEffectsVolume(float v) override;
    void SetMusicOn(bool on) override;

  private:
    static void Callback(void* self, Uint8* stream, int len);
    // Settings and music asked for before the device opened carry over to it.
    ClipId music_ = -1;
    float musicGain_ = 0;
    float effects_ = 1;
    bool musicOn_ = true;

    Mixer mixer_;
    SDL_AudioDeviceID device_ = 0;
    int channels_ = 2;
    bool subsystem_ = false;
};

}  // namespace sd
