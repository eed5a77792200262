// The game's sound effects and music loops, synthesised in code and identical on every run
// (the noise comes from a fixed-seed generator).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "art/art.h"

namespace sd::art {
namespace {

constexpr int kRate = 22050;
// The music holds nothing above 1.6 kHz (notes to 784 Hz and their octaves, pads far lower), so
// half the effects' rate keeps every partial and halves the work of making it as it plays.
constexpr int kMusicRate = kRate / 2;
constexpr float kTwoPi = 6.28318531f;
// Peaks of full scale, before the player's volume. The loudest effect sits near -6 dBFS so two
// at once stay clear of the limiter; the music sits well under the effects.
constexpr float kLoud = 0.50f;   // -6 dBFS: the explosion, a sale, a delivery
constexpr float kPeak = 0.40f;   // -8 dBFS: the everyday effects
constexpr float kMusic = 0.13f;  // -18 dBFS: a bed under everything

// A sine table and a noise source: std::sin per sample would cost most of start-up.
class Synth {
  public:
    Synth() {
        for (int i = 0; i < kTable; ++i)
            table_[i] = std::sin(kTwoPi * float(i) / float(kTable));
    }
    // Sine of a phase given in turns.
    float Sin(float turns) const {
        // Phases here are never negative, so truncation is the floor.
        float f = (turns - float(int(turns))) * float(kTable);
        int i = int(f);
        float frac = f - float(i);
        return table_[i & (kTable - 1)] * (1.0f - frac) + table_[(i + 1) & (kTable - 1)] * frac;
    }
    // White noise in -1..1 from a xorshift generator.
    float Noise() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return float(std::int32_t(state_)) / 2147483648.0f;
    }

  private:
    static constexpr int kTable = 2048;
    float table_[kTable];
    std::uint32_t state_ = 0x9e3779b9u;
};

// A sine of fixed frequency, made by turning a phasor: two multiplies a sample.
class Osc {
  public:
    explicit Osc(float freq, int rate = kRate)
        : c_(std::cos(kTwoPi * freq / float(rate))), s_(std::sin(kTwoPi * freq / float(rate))) {}
    float Next() {
        float v = x_;
        float nx = x_ * c_ + y_ * s_;
        y_ = y_ * c_ - x_ * s_;
        x_ = nx;
        return v;
    }

  private:
    float c_, s_, x_ = 0.0f, y_ = 1.0f;
};

// exp(-rate * t), stepped one sample at a time.
class Decay {
  public:
    explicit Decay(float perSecond, int rate = kRate) : k_(std::exp(-perSecond / float(rate))) {}
    float Next() {
        float v = v_;
        v_ *= k_;
        return v;
    }

  private:
    float v_ = 1.0f, k_;
};

std::vector<float> Buffer(float seconds, int rate = kRate) {
    return std::vector<float>(std::size_t(seconds * float(rate)));
}

// Short fades at both ends so no clip starts or stops with a click.
void Fade(std::vector<float>& s, float inSeconds, float outSeconds) {
    const std::size_t in = std::size_t(inSeconds * kRate), out = std::size_t(outSeconds * kRate);
    for (std::size_t i = 0; i < in && i < s.size(); ++i)
        s[i] *= float(i) / float(in);
    for (std::size_t i = 0; i < out && i < s.size(); ++i)
        s[s.size() - 1 - i] *= float(i) / float(out);
}

SoundClip ToClip(const std::vector<float>& s, float peak, int rate = kRate) {
    float top = 0.0f;
    for (float v : s) {
        const float a = v < 0.0f ? -v : v;
        top = a > top ? a : top;
    }
    const float gain = top > 0.0f ? peak * 32767.0f / top : 0.0f;
    SoundClip clip;
    clip.rate = rate;
    clip.samples.resize(s.size());
    // The gain keeps every sample far inside the int16 range; rounding by an offset keeps
    // the loop simple enough to vectorise.
    for (std::size_t i = 0; i < s.size(); ++i)
        clip.samples[i] = std::int16_t(int(s[i] * gain + 32768.5f) - 32768);
    return clip;
}

// A bubble: a sine sweeping up, quickly gone.
std::vector<float> Bubble(Synth& syn) {
    auto s = Buffer(0.16f);
    float phase = 0.0f, f = 380.0f;
    const float rise = std::exp2(14.0f / kRate);
    Decay env(22.0f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kRate;
        f *= rise;
        phase += f / kRate;
        s[i] = syn.Sin(phase) * std::min(1.0f, t * 400.0f) * env.Next();
    }
    Fade(s, 0.002f, 0.01f);
    return s;
}

// The drill: a gritty low buzz, loud enough to loop under movement.
std::vector<float> Drill(Synth& syn) {
    auto s = Buffer(0.4f);
    float p1 = 0.0f, p2 = 0.0f, grit = 0.0f;
    Osc tremolo(31.0f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        p1 += 92.0f / kRate;
        p2 += 46.5f / kRate;
        float saw = 2.0f * (p1 - std::floor(p1)) - 1.0f;
        float square = (p2 - std::floor(p2)) < 0.5f ? 0.6f : -0.6f;
        grit += (syn.Noise() - grit) * 0.35f;
        float wobble = 0.8f + 0.2f * tremolo.Next();
        s[i] = (saw * 0.55f + square * 0.35f + grit * 0.5f) * wobble;
    }
    Fade(s, 0.01f, 0.04f);
    return s;
}

// A block breaking: a crunch of filtered noise, crackles and a dull thump.
std::vector<float> Break(Synth& syn) {
    auto s = Buffer(0.26f);
    float low = 0.0f, phase = 0.0f;
    Decay thumpEnv(30.0f), crunchEnv(16.0f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kRate;
        float n = syn.Noise();
        low += (n - low) * 0.25f;
        float crackle = syn.Noise() > 0.94f ? syn.Noise() : 0.0f;
        phase += (90.0f - t * 120.0f) / kRate;
        float thump = syn.Sin(phase) * thumpEnv.Next();
        s[i] = (low * 0.9f + crackle * 0.6f) * crunchEnv.Next() + thump * 0.7f;
    }
    Fade(s, 0.001f, 0.02f);
    return s;
}

// A two-tone chime: a bell-like note, then one a fourth lower.
std::vector<float> Alert() {
    auto s = Buffer(0.55f);
    const float notes[2][2] = {{0.0f, 880.0f}, {0.16f, 659.25f}};
    for (const auto& n : notes) {
        Decay decay(7.0f);
        Osc h1(n[1]), h2(n[1] * 2.0f), h3(n[1] * 3.01f);
        for (std::size_t i = std::size_t(n[0] * kRate); i < s.size(); ++i) {
            float t = float(i) / kRate - n[0];
            float env = std::min(1.0f, t * 300.0f) * decay.Next();
            s[i] += (h1.Next() + 0.3f * h2.Next() + 0.1f * h3.Next()) * env;
        }
    }
    Fade(s, 0.001f, 0.05f);
    return s;
}

// The bomb's tick.
std::vector<float> Tick(Synth& syn, float seconds, float freq) {
    auto s = Buffer(seconds);
    Decay env(160.0f);
    Osc tone(freq);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = (tone.Next() * 0.8f + syn.Noise() * 0.35f) * env.Next();
    Fade(s, 0.0005f, 0.005f);
    return s;
}

// The explosion: a low noise boom whose brightness and pitch fall as it dies away.
std::vector<float> Explosion(Synth& syn) {
    auto s = Buffer(0.8f);
    float low = 0.0f, low2 = 0.0f, phase = 0.0f;
    Decay darken(6.0f), drop(2.0f), boomEnv(5.0f), decay(4.2f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kRate;
        float cut = 0.02f + 0.3f * darken.Next();
        low += (syn.Noise() - low) * cut;
        low2 += (low - low2) * cut;
        phase += (62.0f * drop.Next() + 28.0f) / kRate;
        float boom = syn.Sin(phase) * boomEnv.Next();
        float env = std::min(1.0f, t * 200.0f) * decay.Next();
        s[i] = (low2 * 2.2f + boom * 0.8f) * env;
    }
    Fade(s, 0.002f, 0.08f);
    return s;
}

// A UI click: a tiny, dry blip.
std::vector<float> Click() {
    auto s = Buffer(0.035f);
    Decay env(120.0f);
    Osc tone(1250.0f), over(2500.0f);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = (tone.Next() + 0.4f * over.Next()) * env.Next();
    Fade(s, 0.0005f, 0.005f);
    return s;
}

// A sale: two bright notes, the second higher and ringing.
std::vector<float> Coin() {
    auto s = Buffer(0.38f);
    const float notes[2][2] = {{0.0f, 987.77f}, {0.075f, 1318.51f}};
    for (int k = 0; k < 2; ++k) {
        std::size_t start = std::size_t(notes[k][0] * kRate);
        std::size_t end = k == 0 ? std::size_t(notes[1][0] * kRate) : s.size();
        Decay decay(k ? 9.0f : 4.0f);
        Osc tone(notes[k][1]), third(notes[k][1] * 3.0f);
        for (std::size_t i = start; i < end; ++i) {
            float t = float(i) / kRate - notes[k][0];
            float env = std::min(1.0f, t * 500.0f) * decay.Next();
            s[i] += (tone.Next() + 0.35f * third.Next()) * env;
        }
    }
    Fade(s, 0.001f, 0.04f);
    return s;
}

// The delivery: a helicopter passing, rotor chops over a wash of wind.
std::vector<float> Delivery(Synth& syn) {
    auto s = Buffer(1.0f);
    float band = 0.0f, low = 0.0f;
    Osc rotor(13.0f), hum(55.0f), pass(0.5f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        float n = syn.Noise();
        low += (n - low) * 0.12f;
        band += ((n - low) - band) * 0.3f;
        float chop = rotor.Next();
        chop = chop > 0.0f ? chop * chop : 0.0f;
        // Comes closer and goes away again: half a turn of a slow sine.
        float near = pass.Next();
        s[i] = (low * 1.4f * (0.35f + chop) + band * 0.25f + hum.Next() * 0.15f) * near;
    }
    Fade(s, 0.02f, 0.05f);
    return s;
}

// The music as a score: notes and pads placed in a loop and made a block at a time as it
// plays, so a loop of many seconds keeps no samples. Tails past the loop's end wrap round to its
// start, so the loop is seamless.
class Score final : public SampleMaker {
  public:
    explicit Score(float seconds) : n_(std::size_t(seconds * kMusicRate)) {}

    // A soft mallet (sine plus a little octave) with a quick attack and a long decay.
    void Note(float start, float freq, float length, float level) {
        Add({At(start), Len(length), freq, freq * 2.0f, 0.25f, level,
             std::exp(-3.0f / length / float(kMusicRate)), false});
    }
    // A pad: two detuned sines for each note of a chord, swelling in and out over its length.
    void Pad(float start, float length, const float* freqs, int count, float level) {
        for (int k = 0; k < count; ++k)
            Add({At(start), Len(length), freqs[k], freqs[k] * 1.003f, 1.0f, 0.5f * level, 1.0f,
                 true});
    }
    // Sets the gain that brings the loop's peak to `peak` of full scale.
    void Finish(float peak) {
        float top = 0.0f, block[kBlock];
        for (std::size_t b = 0; b * kBlock < n_; ++b) {
            const std::size_t count = Block(b, block);
            for (std::size_t i = 0; i < count; ++i)
                top = std::max(top, std::fabs(block[i]));
        }
        gain_ = top > 0.0f ? peak * 32767.0f / top : 0.0f;
    }

    std::size_t size() const override { return n_; }
    void Make(std::size_t from, std::size_t count, std::int16_t* out) const override {
        float block[kBlock];
        while (count > 0) {
            const std::size_t b = from / kBlock, skip = from - b * kBlock;
            const std::size_t made = Block(b, block);
            const std::size_t take = std::min(count, made - skip);
            for (std::size_t i = 0; i < take; ++i)  // as a kept clip rounds, by an offset
                out[i] = std::int16_t(int(block[skip + i] * gain_ + 32768.5f) - 32768);
            out += take;
            from += take;
            count -= take;
        }
    }

  private:
    struct Part {
        std::size_t at, len;
        float freqA, freqB, levelB, level;
        float decay;  // per sample, for a note
        bool pad;
    };
    // Blocks at fixed places, so a sample is the same whichever read made it.
    static constexpr std::size_t kBlock = 128;

    std::size_t At(float seconds) const { return n_ ? std::size_t(seconds * kMusicRate) % n_ : 0; }
    static std::size_t Len(float seconds) { return std::size_t(seconds * kMusicRate); }
    void Add(const Part& p) {
        if (p.len > 0 && p.len < n_) parts_.push_back(p);
    }

    // Block b into `out` (zeroed first); returns its length, shorter at the loop's end.
    std::size_t Block(std::size_t b, float* out) const {
        const std::size_t p = b * kBlock, count = std::min(kBlock, n_ - p);
        std::fill(out, out + count, 0.0f);
        for (const Part& part : parts_) {
            // Its samples in this block: where it lies, and where its tail wraps to the start.
            AddPart(part, p, count, part.at, out);
            if (part.at + part.len > n_) AddPart(part, p, count, part.at - n_, out);
        }
        return count;
    }
    // The part, begun at `at` (negative: wrapped, as an unsigned offset), into [p, p + count).
    static void AddPart(const Part& part, std::size_t p, std::size_t count, std::size_t at,
                        float* out) {
        const auto sat = std::ptrdiff_t(at), sp = std::ptrdiff_t(p);
        const std::ptrdiff_t lo = std::max(sp, sat);
        const std::ptrdiff_t hi =
            std::min(sp + std::ptrdiff_t(count), sat + std::ptrdiff_t(part.len));
        if (lo >= hi) return;
        const std::size_t i0 = std::size_t(lo - sat);
        const double wa = double(kTwoPi) * part.freqA / kMusicRate;
        const double wb = double(kTwoPi) * part.freqB / kMusicRate;
        // Two phasors set at the block's first sample, then turned a sample at a time.
        float ax = float(std::sin(wa * double(i0))), ay = float(std::cos(wa * double(i0)));
        float bx = float(std::sin(wb * double(i0))), by = float(std::cos(wb * double(i0)));
        const float ac = float(std::cos(wa)), as = float(std::sin(wa));
        const float bc = float(std::cos(wb)), bs = float(std::sin(wb));
        float decay = part.pad ? 1.0f : float(std::pow(double(part.decay), double(i0)));
        const float len = float(part.len);
        for (std::ptrdiff_t x = lo; x < hi; ++x) {
            const float i = float(x - sat);
            float env;
            if (part.pad) {
                const float f = i / len;
                env = f < 0.3f ? f / 0.3f : (f > 0.7f ? (1.0f - f) / 0.3f : 1.0f);
            } else {
                env = std::min(1.0f, i / float(kMusicRate) * 80.0f) * decay;
                decay *= part.decay;
            }
            out[std::size_t(x - sp)] += (ax + part.levelB * bx) * env * part.level;
            const float nax = ax * ac + ay * as, nbx = bx * bc + by * bs;
            ay = ay * ac - ax * as;
            by = by * bc - bx * bs;
            ax = nax;
            bx = nbx;
        }
    }

    std::size_t n_;
    std::vector<Part> parts_;
    float gain_ = 0.0f;
};

SoundClip Played(std::shared_ptr<Score> score, float peak) {
    score->Finish(peak);
    SoundClip clip;
    clip.rate = kMusicRate;
    clip.maker = std::move(score);
    return clip;
}

constexpr float kBeat = 0.375f;  // the dive's eighth: unhurried
constexpr float kMenuBeat = 0.25f;

// The menu's loop: a bright arpeggio over four pad chords, played twice, 16 s.
std::shared_ptr<Score> MenuMusic() {
    auto s = std::make_shared<Score>(2 * 4 * 8 * kMenuBeat);
    // C major pentatonic, one arpeggio pattern per chord.
    const float chords[4][3] = {{261.63f, 329.63f, 392.0f},
                                {220.0f, 261.63f, 329.63f},
                                {174.61f, 220.0f, 261.63f},
                                {196.0f, 246.94f, 293.66f}};
    const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
    const float barLen = 8 * kMenuBeat;
    for (int rep = 0; rep < 2; ++rep)
        for (int c = 0; c < 4; ++c) {
            float bar = float(rep * 4 + c) * barLen;
            float low[2] = {chords[c][0] * 0.5f, chords[c][2] * 0.5f};
            s->Pad(bar, barLen, low, 2, 0.35f);
            for (int i = 0; i < 8; ++i) {
                if (rep == 1 && (i == 3 || i == 7)) continue;  // the second time, a little space
                s->Note(bar + float(i) * kMenuBeat, chords[c][pattern[i]] * 2.0f, 0.9f, 0.45f);
            }
        }
    return s;
}

// The dive's loop: slower and lower, a dark pad with sparse echoing notes, 12 s.
std::shared_ptr<Score> DiveMusic() {
    auto s = std::make_shared<Score>(32 * kBeat);
    const float chords[2][3] = {{110.0f, 130.81f, 164.81f}, {98.0f, 123.47f, 146.83f}};
    const float barLen = 16 * kBeat;
    const int steps[2][4] = {{0, 5, 9, 12}, {2, 7, 10, 14}};  // eighths into the bar
    for (int c = 0; c < 2; ++c) {
        float bar = float(c) * barLen;
        s->Pad(bar, barLen, chords[c], 3, 0.3f);
        for (int i = 0; i < 4; ++i) {
            float f = chords[c][i % 3] * 4.0f;
            float at = bar + float(steps[c][i]) * kBeat;
            s->Note(at, f, 1.6f, 0.35f);
            s->Note(at + 3 * kBeat, f, 1.6f, 0.12f);  // its echo
        }
    }
    return s;
}

}  // namespace

namespace {
constexpr const char* kClipNames[] = {"bubble", "drill",     "break",      "alert",
                                      "bomb",   "explosion", "click",      "type",
                                      "coin",   "delivery",  "music/menu", "music/dive"};
}  // namespace

void SynthLater(ClipBank& clips) {
    clips.AddLater(std::vector<std::string>(std::begin(kClipNames), std::end(kClipNames)),
                   [](ClipBank& now) { SynthAll(now); });
}

void SynthAll(ClipBank& clips) {
    Synth syn;
    clips.Add("bubble", ToClip(Bubble(syn), kPeak * 0.7f));
    clips.Add("drill", ToClip(Drill(syn), kPeak * 0.8f));
    clips.Add("break", ToClip(Break(syn), kPeak));
    clips.Add("alert", ToClip(Alert(), kPeak));
    clips.Add("bomb", ToClip(Tick(syn, 0.06f, 1900.0f), kPeak * 0.8f));
    clips.Add("explosion", ToClip(Explosion(syn), kLoud));
    clips.Add("click", ToClip(Click(), kPeak * 0.6f));
    clips.Add("type", ToClip(Tick(syn, 0.02f, 3200.0f), kPeak * 0.25f));
    clips.Add("coin", ToClip(Coin(), kLoud * 0.9f));
    clips.Add("delivery", ToClip(Delivery(syn), kLoud * 0.9f));
    clips.Add("music/menu", Played(MenuMusic(), kMusic));
    clips.Add("music/dive", Played(DiveMusic(), kMusic));
}

}  // namespace sd::art
