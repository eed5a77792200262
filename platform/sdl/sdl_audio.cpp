#include "platform/sdl/sdl_audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sd {

SdlAudio::~SdlAudio() {
    Close();
}

bool SdlAudio::Open(const ClipBank& clips, Log& log) {
    clips_ = &clips;
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.Warn(std::string("seadig: no audio (") + SDL_GetError() + "); playing in silence");
        return false;
    }
    subsystem_ = true;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        log.Warn(std::string("seadig: no audio device (") + Mix_GetError() +
                 "); playing in silence");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
        return false;
    }
    int freq = 0, ch = 0;
    Uint16 fmt = 0;
    Mix_QuerySpec(&freq, &fmt, &ch);
    rate_ = freq;
    format_ = fmt;
    channels_ = ch;
    Mix_AllocateChannels(kVoices + kOneShots);
    Mix_ReserveChannels(kVoices);  // one-shots never take a source's voice
    Mix_GroupChannels(kVoices, kVoices + kOneShots - 1, 1);
    open_ = true;
    return true;
}

void SdlAudio::Close() {
    if (open_) {
        Mix_HaltChannel(-1);
        for (Converted& c : chunks_)
            if (c.chunk) Mix_FreeChunk(c.chunk);
        Mix_CloseAudio();
        open_ = false;
    }
    chunks_.clear();
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }
}

Mix_Chunk* SdlAudio::Chunk(ClipId clip) {
    if (!open_ || !clips_ || clip < 0) return nullptr;
    const SoundClip* src = clips_->Get(clip);
    if (!src || src->samples.empty() || src->rate <= 0) return nullptr;
    if (std::size_t(clip) >= chunks_.size()) chunks_.resize(std::size_t(clip) + 1);
    Converted& c = chunks_[std::size_t(clip)];
    if (c.tried) return c.chunk;
    c.tried = true;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, src->rate, format_, std::uint8_t(channels_),
                          rate_) < 0)
        return nullptr;
    std::size_t len = src->samples.size() * sizeof(std::int16_t);
    c.bytes.assign(len * std::size_t(std::max(1, cvt.len_mult)), 0);
    std::memcpy(c.bytes.data(), src->samples.data(), len);
    cvt.len = int(len);
    cvt.buf = c.bytes.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
    c.bytes.resize(std::size_t(cvt.needed ? cvt.len_cvt : cvt.len));
    c.chunk = Mix_QuickLoad_RAW(c.bytes.data(), std::uint32_t(c.bytes.size()));
    return c.chunk;
}

int SdlAudio::Volume(float v) const {
    if (!std::isfinite(v)) v = 0;
    return int(std::lround(std::clamp(v * masterVolume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void SdlAudio::Play(const void* source, ClipId clip, float volume) {
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return;
    ++tick_;
    // The source's own voice, else a silent one, else the one used longest ago.
    int pick = -1;
    for (int i = 0; i < kVoices; ++i)
        if (voices_[i].source == source) pick = i;
    if (pick < 0)
        for (int i = 0; i < kVoices && pick < 0; ++i)
            if (!Mix_Playing(i)) pick = i;
    if (pick < 0) {
        pick = 0;
        for (int i = 1; i < kVoices; ++i)
            if (voices_[i].lastUse < voices_[pick].lastUse) pick = i;
    }
    voices_[pick] = {source, tick_};
    Mix_HaltChannel(pick);
    Mix_Volume(pick, Volume(volume));
    Mix_PlayChannel(pick, chunk, 0);
}

void SdlAudio::PlayOneShot(ClipId clip, float volume) {
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return;
    int ch = Mix_GroupAvailable(1);
    if (ch < 0) ch = Mix_GroupOldest(1);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    Mix_Volume(ch, Volume(volume));
    Mix_PlayChannel(ch, chunk, 0);
}

void SdlAudio::StopAll() {
    if (open_) Mix_HaltChannel(-1);
}

}  // namespace sd
