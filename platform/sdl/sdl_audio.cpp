/*
 * Plays the game's sound through one SDL audio device: SDL calls back for samples, and the mixer
 * fills them in. The playing and setting methods change that same mixer under the device lock, so
 * a change never lands in the middle of a callback. Music and volume settings are also kept in
 * fields, so those made while no device is open reach the mixer in Open; effects asked for then
 * are dropped.
 */
#include "platform/sdl/sdl_audio.h"

#include <cstdint>

namespace sd {

SdlAudio::~SdlAudio() {
    Close();
}

void SdlAudio::Callback(void* self, Uint8* stream, int len) {
    auto* a = static_cast<SdlAudio*>(self);
    // SDL counts bytes, the mixer frames: 4096 bytes of 16-bit stereo are 4096 / 2 / 2 = 1024
    // frames.
    const int frames = len / int(sizeof(std::int16_t)) / a->channels_;
    a->mixer_.Mix(reinterpret_cast<std::int16_t*>(stream), frames);
}

bool SdlAudio::Open(const ClipBank& clips, Log& log) {
    if (device_) return true;
    if (!subsystem_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log.Warn(std::string("seadig: no audio (") + SDL_GetError() + "); playing in silence");
            return false;
        }
        subsystem_ = true;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudio::Callback;
    want.userdata = this;
    // The rate and channel count may follow the device; the sample format is always ours.
    device_ =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (!device_) {
        log.Warn(std::string("seadig: no audio device (") + SDL_GetError() +
                 "); playing in silence");
        // Undone here so that a later Open starts the subsystem afresh.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
        return false;
    }
    channels_ = have.channels == 1 ? 1 : 2;
    if (have.channels != 1 && have.channels != 2) {
        // A device that insists on more channels: ask SDL to convert from stereo.
        SDL_CloseAudioDevice(device_);
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (!device_) return false;
        channels_ = 2;
    }
    // No lock is needed up to the unpause: SDL opens a device paused, so the callback does not run
    // yet. The rate is the one obtained, which may differ from the 44100 asked for.
    mixer_.Configure(&clips, have.freq, channels_);
    mixer_.SetEffectsVolume(effects_);
    mixer_.SetMusicOn(musicOn_);
    if (music_ >= 0) mixer_.PlayMusic(music_, musicGain_);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::Close() {
    if (device_) {
        SDL_CloseAudioDevice(device_);
        // Zeroed so that closing twice is harmless: the app closes before SDL_Quit, and the
        // destructor calls Close again afterwards.
        device_ = 0;
    }
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }
}

void SdlAudio::Play(const void* source, ClipId clip, float volume) {
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    mixer_.Play(source, clip, volume);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::PlayOneShot(ClipId clip, float volume) {
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    mixer_.PlayOneShot(clip, volume);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::StopAll() {
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    mixer_.StopAll();
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::PlayMusic(ClipId clip, float volume) {
    // Kept before the device test, so music chosen during silence starts in Open.
    music_ = clip;
    musicGain_ = volume;
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    mixer_.PlayMusic(clip, volume);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::StopMusic() {
    // Open starts music only for an id of 0 or more.
    music_ = -1;
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    mixer_.StopMusic();
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::SetEffectsVolume(float v) {
    effects_ = v;
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    mixer_.SetEffectsVolume(v);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::SetMusicOn(bool on) {
    musicOn_ = on;
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    mixer_.SetMusicOn(on);
    SDL_UnlockAudioDevice(device_);
}

}  // namespace sd
