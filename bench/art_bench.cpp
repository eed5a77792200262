// Start-up cost of the painted pictures and synthesised clips.
#include <benchmark/benchmark.h>

#include "art/art.h"

namespace {

void BM_PaintAll(benchmark::State& state) {
    for (auto _ : state) {
        // A fresh bank each pass means painting starts from empty; building and freeing the bank
        // fall inside the timed loop and count too.
        sd::ImageBank images;
        sd::art::PaintAll(images);
        benchmark::DoNotOptimize(images.size());
    }
}
BENCHMARK(BM_PaintAll)->Unit(benchmark::kMillisecond);

void BM_SynthAll(benchmark::State& state) {
    for (auto _ : state) {
        sd::ClipBank clips;
        sd::art::SynthAll(clips);
        // Using the size keeps the compiler from dropping the result as unused.
        benchmark::DoNotOptimize(clips.size());
    }
}
BENCHMARK(BM_SynthAll)->Unit(benchmark::kMillisecond);

// What start-up pays before the first frame.
void BM_PaintAndSynth(benchmark::State& state) {
    for (auto _ : state) {
        sd::ImageBank images;
        sd::ClipBank clips;
        // Both banks live until the pass ends, so pictures and clips are held in memory together
        // here.
        sd::art::PaintAll(images);
        sd::art::SynthAll(clips);
        benchmark::DoNotOptimize(images.size() + clips.size());
    }
}
BENCHMARK(BM_PaintAndSynth)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
