// The mixer on its own: gains, the effects volume, the music loop and the limiter, rendered
// into buffers with no device.
#include "platform/audio/mixer.h"
#include "platform/sdl/sdl_audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

namespace sd {
namespace {

// A clip holding one value throughout, so every output sample is predictable.
SoundClip Flat(float level, int samples, int rate = 22050) {
    SoundClip c;
    c.rate = rate;
    c.samples.assign(std::size_t(samples), std::int16_t(std::lround(level * 32767.0f)));
    return c;
}

struct Bench {
    ClipBank clips;
    Mixer mixer;
    ClipId flat, loud, loop;
    Bench() {
        flat = clips.Add("flat", Flat(0.5f, 2205));   // 0.1 s
        loud = clips.Add("loud", Flat(1.0f, 22050));  // full scale, 1 s
        loop = clips.Add("loop", Flat(0.25f, 441));   // 20 ms
        mixer.Configure(&clips, 44100, 2);
    }
    std::vector<float> Render(int frames) {
        std::vector<float> out(std::size_t(frames) * 2);
        mixer.MixFloat(out.data(), frames);
        return out;
    }
};

float Peak(const std::vector<float>& v) {
    float p = 0;
    for (float x : v)
        p = std::max(p, std::fabs(x));
    return p;
}

TEST(Mixer, GainTimesEffectsVolumeOnBothChannelsAtTheDeviceRate) {
    struct Case {
        float gain, effects, expect;
    } cases[] = {{1.0f, 1.0f, 0.5f}, {0.5f, 1.0f, 0.25f}, {1.0f, 0.4f, 0.2f}, {0.5f, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gain << " x " << c.effects);
        Bench b;
        b.mixer.SetEffectsVolume(c.effects);
        b.mixer.PlayOneShot(b.flat, c.gain);
        std::vector<float> out = b.Render(100);
        EXPECT_NEAR(out[100], c.expect, 1e-3);
        EXPECT_FLOAT_EQ(out[100], out[101]);  // left and right alike
        // 0.1 s at 22050 lasts 0.1 s at 44100 too: 4410 frames, then silence.
        b.Render(4300);
        EXPECT_EQ(b.mixer.ActiveVoices(), 1);  // a silent effect still keeps its time
        b.Render(200);
        EXPECT_EQ(b.mixer.ActiveVoices(), 0);
        EXPECT_EQ(Peak(b.Render(64)), 0.0f);
    }
}

TEST(Mixer, OverlappingLoudEffectsNeverClip) {
    Bench b;
    for (int i = 0; i < 30; ++i)
        b.mixer.PlayOneShot(b.loud, 1.0f);
    for (int i = 0; i < 8; ++i)
        b.mixer.Play(&b.clips + i, b.loud, 1.0f);
    std::vector<std::int16_t> out(44100 * 2);
    b.mixer.Mix(out.data(), 44100);
    int peak = 0;
    for (std::int16_t s : out)
        peak = std::max(peak, std::abs(int(s)));
    EXPECT_LE(peak, int(Mixer::kCeiling * 32767.0f) + 1);
    EXPECT_GT(peak, int(0.9f * 32767.0f));  // held at the ceiling, not squashed to nothing
    EXPECT_GT(b.mixer.limitedSamples(), 0);
    // Sixteen one-shot voices: the oldest make way, the count never grows.
    EXPECT_LE(b.mixer.ActiveVoices(), Mixer::kSourceVoices + Mixer::kOneShotVoices);
}

TEST(Mixer, QuietSoundsPassTheLimiterUntouched) {
    Bench b;
    b.mixer.PlayOneShot(b.flat, 1.0f);
    b.mixer.PlayOneShot(b.flat, 0.8f);  // 0.5 + 0.4: under the ceiling
    std::vector<float> out = b.Render(1000);
    EXPECT_NEAR(out[500], 0.9f, 1e-3);
    EXPECT_EQ(b.mixer.limitedSamples(), 0);
}

TEST(Mixer, MusicLoopsIgnoresTheEffectsVolumeAndMutesInPlace) {
    Bench b;
    b.mixer.SetEffectsVolume(0.1f);
    b.mixer.PlayMusic(b.loop, 0.5f);
    // Ten times the clip's length and still playing, at the music's own gain.
    std::vector<float> out = b.Render(8820);
    EXPECT_NEAR(out[2 * 8000], 0.125f, 1e-3);
    EXPECT_EQ(b.mixer.music(), b.loop);
    b.mixer.SetMusicOn(false);
    EXPECT_EQ(Peak(b.Render(500)), 0.0f);
    EXPECT_EQ(b.mixer.music(), b.loop);
    b.mixer.SetMusicOn(true);
    EXPECT_NEAR(b.Render(10)[0], 0.125f, 1e-3);
    // The same clip again keeps playing; a stop ends it.
    b.mixer.PlayMusic(b.loop, 0.5f);
    EXPECT_EQ(b.mixer.music(), b.loop);
    b.mixer.StopMusic();
    EXPECT_EQ(b.mixer.music(), -1);
    EXPECT_EQ(Peak(b.Render(100)), 0.0f);
}

TEST(Mixer, ASourceKeepsOneVoiceAndRestartsIt) {
    Bench b;
    int source = 0;
    b.mixer.Play(&source, b.flat, 1.0f);
    b.Render(1000);
    b.mixer.Play(&source, b.flat, 1.0f);
    EXPECT_EQ(b.mixer.ActiveVoices(), 1);
    b.Render(4000);  // the restart plays its whole length again
    EXPECT_EQ(b.mixer.ActiveVoices(), 1);
    b.mixer.StopAll();
    EXPECT_EQ(b.mixer.ActiveVoices(), 0);
}

TEST(Mixer, OddInputsPlaySilence) {
    Bench b;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    b.mixer.PlayOneShot(-1, 1.0f);
    b.mixer.PlayOneShot(999, 1.0f);
    b.mixer.PlayOneShot(b.flat, nan);
    b.mixer.PlayOneShot(b.flat, -3.0f);
    b.mixer.SetEffectsVolume(std::numeric_limits<float>::infinity());
    b.mixer.PlayMusic(12345, 1.0f);
    EXPECT_EQ(Peak(b.Render(256)), 0.0f);
    b.mixer.MixFloat(nullptr, 0);
    ClipBank empty;
    empty.Add("nothing", SoundClip{});
    Mixer m;
    m.Configure(&empty, 0, 7);
    m.PlayOneShot(0, 1.0f);
    std::vector<std::int16_t> out(64 * 2);
    m.Mix(out.data(), 64);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int16_t s) { return s == 0; }));
}

// The device side on SDL's dummy driver (the test environment sets it): opens, takes every
// call before and after opening, and closes cleanly.
// A clip made as it plays sounds exactly as the same samples kept whole, however the device
// cuts its blocks, across the loop's wrap, at rates that read it slower and faster than its
// own, and as a one-shot that ends.
TEST(Mixer, AMadeClipPlaysAsTheSameSamplesKeptWhole) {
    struct Saw : SampleMaker {
        std::size_t size() const override { return 1000; }
        void Make(std::size_t from, std::size_t count, std::int16_t* out) const override {
            for (std::size_t i = 0; i < count; ++i)
                out[i] = std::int16_t(int((from + i) * 37 % 20000) - 10000);
        }
    };
    struct Case {
        int rate, block;
    } cases[] = {{44100, 1024}, {44100, 7}, {48000, 333}, {8000, 4096}, {11025, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, blocks of " << c.block);
        ClipBank clips;
        SoundClip made;
        made.rate = 11025;
        made.maker = std::make_shared<Saw>();
        SoundClip kept = made;
        kept.maker = nullptr;
        kept.samples = made.All();
        const ClipId a = clips.Add("kept", kept), b = clips.Add("made", made);
        Mixer ma, mb;
        ma.Configure(&clips, c.rate, 1);
        mb.Configure(&clips, c.rate, 1);
        ma.PlayMusic(a, 0.8f);
        mb.PlayMusic(b, 0.8f);
        ma.PlayOneShot(a, 0.5f);
        mb.PlayOneShot(b, 0.5f);
        std::vector<float> oa(std::size_t(c.block)), ob(std::size_t(c.block));
        const int frames = 3 * 1000 * c.rate / 11025;  // three times round the loop
        for (int done = 0; done < frames; done += c.block) {
            ma.MixFloat(oa.data(), c.block);
            mb.MixFloat(ob.data(), c.block);
            ASSERT_EQ(oa, ob) << "at frame " << done;
            ASSERT_EQ(ma.ActiveVoices(), mb.ActiveVoices()) << "at frame " << done;
        }
        EXPECT_EQ(mb.ActiveVoices(), 1);  // the one-shot ended, the loop goes on
    }
}

TEST(SdlAudio, OpensOnTheDummyDriverAndKeepsSettingsAcrossOpen) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // run alone, too, on a machine with no sound card
    ClipBank clips;
    ClipId c = clips.Add("flat", Flat(0.5f, 2205));
    Log log;
    SdlAudio audio;
    audio.SetEffectsVolume(0.5f);
    audio.PlayMusic(c, 0.2f);  // before the device: remembered
    ASSERT_TRUE(audio.Open(clips, log));
    EXPECT_TRUE(audio.open());
    audio.PlayOneShot(c, 1.0f);
    audio.Play(&audio, c, 1.0f);
    audio.SetMusicOn(false);
    audio.StopMusic();
    audio.StopAll();
    audio.Close();
    EXPECT_FALSE(audio.open());
    audio.PlayOneShot(c, 1.0f);  // after closing: silence, no crash
}

}  // namespace
}  // namespace sd
