#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace sd {
namespace {

float Sane(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 4.0f) : 0.0f;
}

// Adds `frames` samples of a clip of `n` into `mono`, read by `at`, from `pos` on by `step`,
// with linear interpolation between neighbours; a loop wraps to its start. False once ended.
template <class At>
bool Resample(double& pos, double step, bool loop, std::size_t n, float k, At at, float* mono,
              int frames) {
    const double len = double(n);
    const std::size_t last = n - 1;
    for (int i = 0; i < frames; ++i) {
        if (pos >= len) {
            if (!loop) return false;
            pos -= len;
        }
        std::size_t a = std::size_t(pos);
        std::size_t b = a < last ? a + 1 : (loop ? 0 : last);
        float f = float(pos - double(a));
        mono[i] += (float(at(a)) * (1.0f - f) + float(at(b)) * f) * k;
        pos += step;
    }
    return loop || pos < len;
}

}  // namespace

void Mixer::Configure(const ClipBank* clips, int rate, int channels) {
    clips_ = clips;
    rate_ = rate > 0 ? rate : 44100;
    channels_ = channels == 1 ? 1 : 2;
    StopAll();
    StopMusic();
    limit_ = 1.0f;
    limited_ = 0;
}

bool Mixer::Start(Voice& v, ClipId clip, float gain, bool loop) {
    const SoundClip* c = clips_ ? clips_->Get(clip) : nullptr;
    if (!c || c->empty() || c->rate <= 0) return false;
    v.clip = clip;
    v.pos = 0;
    v.step = double(c->rate) / double(rate_);
    v.gain = Sane(gain);
    v.loop = loop;
    v.started = ++tick_;
    return true;
}

void Mixer::Play(const void* source, ClipId clip, float gain) {
    // The source's own voice, else a silent one, else the one started longest ago.
    Voice* pick = nullptr;
    for (Voice& v : sources_)
        if (v.source == source) pick = &v;
    if (!pick)
        for (Voice& v : sources_)
            if (v.clip < 0 && !pick) pick = &v;
    if (!pick) {
        pick = &sources_[0];
        for (Voice& v : sources_)
            if (v.started < pick->started) pick = &v;
    }
    pick->clip = -1;
    pick->source = source;
    Start(*pick, clip, gain, false);
}

void Mixer::PlayOneShot(ClipId clip, float gain) {
    Voice* pick = nullptr;
    for (Voice& v : oneShots_)
        if (v.clip < 0) {
            pick = &v;
            break;
        }
    if (!pick) {
        pick = &oneShots_[0];
        for (Voice& v : oneShots_)
            if (v.started < pick->started) pick = &v;
    }
    pick->clip = -1;
    Start(*pick, clip, gain, false);
}

void Mixer::StopAll() {
    for (Voice& v : sources_)
        v = Voice{};
    for (Voice& v : oneShots_)
        v = Voice{};
}

void Mixer::PlayMusic(ClipId clip, float gain) {
    if (music_.clip == clip && clip >= 0) {
        music_.gain = Sane(gain);
        return;
    }
    music_ = Voice{};
    Start(music_, clip, gain, true);
}

void Mixer::StopMusic() {
    music_ = Voice{};
}

void Mixer::SetEffectsVolume(float v) {
    effects_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

int Mixer::ActiveVoices() const {
    int n = music_.clip >= 0 ? 1 : 0;
    for (const Voice& v : sources_)
        n += v.clip >= 0;
    for (const Voice& v : oneShots_)
        n += v.clip >= 0;
    return n;
}

bool Mixer::Render(Voice& v, float gain, float* mono, int frames) {
    const SoundClip* c = clips_ ? clips_->Get(v.clip) : nullptr;
    if (!c || c->empty()) return false;
    const std::size_t n = c->size();
    const float k = gain / 32768.0f;
    if (!c->maker) {
        const std::int16_t* s = c->samples.data();
        return Resample(
            v.pos, v.step, v.loop, n, k, [s](std::size_t x) { return s[x]; }, mono, frames);
    }
    // A clip made as it plays: the stretch this block reads, from the voice's place to one past
    // its end, round a loop's end to its start.
    const double len = double(n);
    if (v.pos >= len && !v.loop) return false;
    const std::size_t from = std::size_t(v.pos >= len ? v.pos - len : v.pos) % n;
    const std::size_t span = std::size_t(v.step * double(frames)) + 3;
    if (window_.size() < span) window_.resize(span);  // once, to the device's block size
    std::int16_t* w = window_.data();
    std::size_t got = c->Read(from, span, w);
    if (v.loop && got < span) got += c->Read(0, std::min(span - got, n), w + got);
    std::fill(w + got, w + span, std::int16_t(0));
    return Resample(
        v.pos, v.step, v.loop, n, k,
        [w, from, n](std::size_t x) { return w[x >= from ? x - from : x + n - from]; }, mono,
        frames);
}

void Mixer::MixFloat(float* out, int frames) {
    if (frames <= 0) return;
    // Buffers grow once to the device's block size; the audio thread allocates no more.
    if (mono_.size() < std::size_t(frames)) mono_.resize(std::size_t(frames));
    std::fill(mono_.begin(), mono_.begin() + frames, 0.0f);
    float* m = mono_.data();
    for (Voice& v : sources_)
        if (v.clip >= 0 && !Render(v, v.gain * effects_, m, frames)) v = Voice{};
    for (Voice& v : oneShots_)
        if (v.clip >= 0 && !Render(v, v.gain * effects_, m, frames)) v = Voice{};
    if (music_.clip >= 0) {
        if (musicOn_) {
            if (!Render(music_, music_.gain, m, frames)) music_ = Voice{};
        } else {
            // Muted music keeps time, so turning it back on resumes mid-phrase.
            const SoundClip* c = clips_ ? clips_->Get(music_.clip) : nullptr;
            if (c && !c->empty())
                music_.pos = std::fmod(music_.pos + music_.step * frames, double(c->size()));
        }
    }
    // The limiter: never above the ceiling; it drops at once and recovers over ~50 ms.
    const float release = 1.0f - std::exp(-1.0f / (0.05f * float(rate_)));
    for (int i = 0; i < frames; ++i) {
        float x = m[i];
        float y = x * limit_;
        float a = std::fabs(y);
        if (a > kCeiling) {
            limit_ = kCeiling / std::fabs(x);
            y = y > 0 ? kCeiling : -kCeiling;
            ++limited_;
        }
        limit_ += (1.0f - limit_) * release;
        for (int ch = 0; ch < channels_; ++ch)
            out[i * channels_ + ch] = y;
    }
}

void Mixer::Mix(std::int16_t* out, int frames) {
    if (frames <= 0) return;
    const std::size_t n = std::size_t(frames) * std::size_t(channels_);
    if (wide_.size() < n) wide_.resize(n);
    MixFloat(wide_.data(), frames);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = std::int16_t(std::lround(std::clamp(wide_[i], -1.0f, 1.0f) * 32767.0f));
}

}  // namespace sd
