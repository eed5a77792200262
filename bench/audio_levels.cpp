// The mix, measured: each effect and music loop through the game's own mixer at full effects
// volume (peak in dBFS, samples the limiter held back), and, given --raw FILE, a recording of
// the game (SDL's disk audio driver: interleaved signed 16-bit stereo) with its peak, loudness
// and clipped samples.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "art/art.h"
#include "platform/audio/mixer.h"

namespace {

double Db(double peak) {
    return peak > 0 ? 20.0 * std::log10(peak) : -999.0;
}

int Clips() {
    sd::ClipBank clips;
    sd::art::SynthAll(clips);
    const char* names[] = {"bubble", "drill", "break", "alert",    "bomb",       "explosion",
                           "click",  "type",  "coin",  "delivery", "music/menu", "music/dive"};
    std::printf("%-11s %9s %9s %8s\n", "clip", "peak dBFS", "rms dBFS", "limited");
    for (const char* name : names) {
        sd::Mixer m;
        m.Configure(&clips, 44100, 2);
        const sd::ClipId id = clips.Find(name);
        const bool music = std::strncmp(name, "music/", 6) == 0;
        // The gains the game plays them at: effects at 1 (the alert at its 0.6), music at 1.
        if (music)
            m.PlayMusic(id, 1.0f);
        else
            m.PlayOneShot(id, std::strcmp(name, "alert") == 0 ? 0.6f : 1.0f);
        const sd::SoundClip* c = clips.Get(id);
        const int frames = int(double(c->size()) * 44100.0 / c->rate) + 64;
        std::vector<float> out(std::size_t(frames) * 2);
        m.MixFloat(out.data(), frames);
        double peak = 0, sum = 0;
        for (float v : out) {
            peak = std::fmax(peak, std::fabs(v));
            sum += double(v) * v;
        }
        std::printf("%-11s %9.1f %9.1f %8lld\n", name, Db(peak), Db(std::sqrt(sum / out.size())),
                    (long long)m.limitedSamples());
    }
    return 0;
}

int Raw(const char* path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return 1;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const std::size_t n = bytes.size() / 2;
    long long clipped = 0, loud = 0;
    double peak = 0, sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        std::int16_t s;
        std::memcpy(&s, bytes.data() + 2 * i, 2);
        const double v = std::fabs(double(s)) / 32768.0;
        peak = std::fmax(peak, v);
        sum += v * v;
        if (s == 32767 || s == -32768) ++clipped;
        if (v >= 0.5) ++loud;
    }
    std::printf("%s: %.1f s of stereo at 44100 Hz\n", path, double(n) / 2 / 44100);
    std::printf(
        "peak %.1f dBFS, rms %.1f dBFS, samples at full scale (clipped) %lld, at or over "
        "-6 dBFS %lld\n",
        Db(peak), Db(n ? std::sqrt(sum / double(n)) : 0), clipped, loud);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--raw") return Raw(argv[2]);
    if (argc != 1) {
        std::fprintf(stderr, "usage: audio_levels [--raw FILE]\n");
        return 2;
    }
    return Clips();
}
